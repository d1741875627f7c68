#include "framework/framework.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/paths.h"
#include "core/services.h"
#include "core/text.h"
#include "framework/dialog_stack.h"
#include "framework/frame_presentation.h"
#include "framework/game_lock.h"
#include "framework/gui_layout.h"
#include "framework/log_capture.h"
#include "support/game_lock.h"
#include "support/game_work_folder.h"
#include "framework/settings.h"
#include "platform/app.h"
#include "platform/clock.h"

using namespace vsk;
using vsk::testing::LogCapture;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> g_calls;

class StubGame : public GameHooks {
 public:
  int state = 7;
  int mode = 0;
  TutorialHooks* tut = nullptr;
  int gameState() const override { return state; }
  int gameMode() const override { return mode; }
  TutorialHooks* tutorial() override { return tut; }
  void render(float) override { g_calls.push_back("game render lock " + std::to_string(gameLockCount())); }
  void onKey(unsigned vk, bool down, bool) override { g_calls.push_back("game key " + std::to_string(vk) + (down ? "" : " up")); }
  void onMapMouse(bool click, bool, bool, bool, bool, int, int, int) override {
    g_calls.push_back(std::string("map ") + (click ? "click" : "-"));
  }
  void onInfoPanelEvent(int, int id, void*) override { g_calls.push_back("info event " + std::to_string(id)); }
  void scrollMap(float dx, float dy) override { scrolls.push_back({dx, dy}); }
  std::vector<std::pair<float, float>> scrolls;
  double changeIn = 0.0;  // the next frame the game asks for
  double nextChangeIn() const override { return changeIn; }
};

class StubDialog : public HudPanel {
 public:
  StubDialog(int id, std::string name, bool visible = true, bool consumes = false)
      : HudPanel(id), name_(std::move(name)), visible_(visible), consumes_(consumes) {}
  bool isVisible() const override { return visible_; }
  void render(float) override { g_calls.push_back(name_ + " render"); }
  bool handleMessage(const Message&) override {
    g_calls.push_back(name_ + " message");
    return consumes_;
  }
  void onKey(unsigned, bool, bool) override { g_calls.push_back(name_ + " key"); }
  void onMouse(bool click, bool, bool, bool, bool, int, int, int) override {
    g_calls.push_back(name_ + (click ? " click" : " -"));
  }
  void onGUIEvent(int, int id, void*) override { g_calls.push_back(name_ + " event " + std::to_string(id)); }
  bool hasControlAt(int, int) const override { return hasControl; }
  bool hasControl = false;

 private:
  std::string name_;
  bool visible_, consumes_;
};

class StubMenu : public ScreenMenu {
 public:
  void onRender(float) override { g_calls.push_back("menu render"); }
  void onGuiEvent(int, int id, void*) override { g_calls.push_back("menu event " + std::to_string(id)); }
  void onKeyboard(unsigned vk, bool down, bool) override {
    if (down) g_calls.push_back("menu key " + std::to_string(vk));
  }
};

class StubTutorial : public TutorialHooks {
 public:
  std::set<int> allowed{272}, expected{272};
  bool isActive() const override { return true; }
  bool isControlAllowed(int id) const override { return allowed.count(id) > 0; }
  bool isExpectedControl(int id) const override { return expected.count(id) > 0; }
  void nextStep() override { g_calls.push_back("next step"); }
  void render() override { g_calls.push_back("tutorial render"); }
  void escapeDialog(const std::function<void()>& deliver) override {
    deliver();
    g_calls.push_back(retiredDialogCount() == 0 ? "lesson looks" : "lesson looks while a closed dialog remains");
  }
};

class Frame : public ::testing::Test {
 protected:
  vsk::test::GameLockOn lockOn_;
  void SetUp() override {
    g_calls.clear();
    clearDialogStack();
    clearPanels();
    setCurrentMenu(nullptr);
    setCurrentGame(nullptr);
    setApp(&app_);
    app_.createWindow(L"t");
    app_.createDevice(true, 1024, 768);
    settings() = sSettings{};
    settings().resolutionX = 1024;
    settings().resolutionY = 768;
  }
  void TearDown() override {
    clearDialogStack();
    clearPanels();
    setCurrentMenu(nullptr);
    deleteRetiredMenus();
    setCurrentGame(nullptr);  // the stub game lives on the test's stack
    onGameMouse(false, false, false, false, false, 0, 0, 0);  // no button stays held for the next test
    setApp(nullptr);
    settings() = savedSettings_;
  }
  HeadlessApp app_;
  const sSettings savedSettings_ = settings();
};

}  // namespace

TEST(StartUp, WindowTitle) {
  EXPECT_EQ(windowTitle(), L"Voskara v1.08");
  EXPECT_EQ(windowTitle(101), L"Voskara v1.08 [build 101]");
  EXPECT_EQ(windowTitle(7), L"Voskara v1.08 [build   7]");
}

TEST(StartUp, SeedFile) {
  const fs::path file = fs::absolute("seed-test.txt");
  fs::remove(file);
  Seeds s{11, 22};
  readSeedFile(file, s);
  EXPECT_EQ(s.game, 11);
  EXPECT_EQ(s.second, 22);
  EXPECT_FALSE(fs::exists(file)) << "without the file nothing is written";

  ASSERT_TRUE(writeWholeFile(file, std::string("\x78\x56\x34\x12", 4)));  // four bytes: the game seed only
  readSeedFile(file, s);
  EXPECT_EQ(s.game, 0x12345678);
  EXPECT_EQ(s.second, 22);
  std::string bytes;
  ASSERT_TRUE(readWholeFile(file, bytes));
  EXPECT_EQ(bytes, std::string("\x78\x56\x34\x12\x16\0\0\0", 8));

  ASSERT_TRUE(writeWholeFile(file, std::string("\xFF\xFF\xFF\xFF\x02\0\0\0", 8)));
  readSeedFile(file, s);
  EXPECT_EQ(s.game, -1);
  EXPECT_EQ(s.second, 2);
  fs::remove(file);
}

// A start-up in its own folder: the user folder, the working folder and the
// log are the run's own, and the process gets its own back afterwards.
class StartUpRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* x = std::getenv("XDG_DATA_HOME")) oldXdg_ = x;
    oldCwd_ = fs::current_path();
    stopCoreServices();  // the run opens its log in its own user folder
  }
  void TearDown() override {
    fs::current_path(oldCwd_);
    stopCoreServices();
    if (oldXdg_.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", oldXdg_.c_str(), 1);
  }
  std::string oldXdg_;
  fs::path oldCwd_;
};

TEST_F(StartUpRun, RunsTheLoopAndLogsInOrder) {
  const fs::path root = fs::absolute("startup-test");
  fs::remove_all(root);
  fs::create_directories(root / "home");
  vsk::test::linkGameFiles(root);
  setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
  const fs::path old = fs::current_path();
  fs::current_path(root);
  HeadlessApp a;
  a.framesToRun = 3;
  int code = gameMain(a);
  fs::current_path(old);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(a.title(), L"Voskara v1.08");
  EXPECT_EQ(a.frameCount(), 3);
  EXPECT_EQ(a.width(), 1024);
  EXPECT_FALSE(gameLockOn());

  std::string bytes;
  ASSERT_TRUE(readWholeFile(root / "home" / "Voskara" / "ConsoleOut.txt", bytes));
  const std::string log = toUtf8(fromUtf16le(bytes));
  size_t at = 0;
  for (const char* line : {"Running Voskara v1.08", "Seed: ", "Loading settings...",
                           "Loading GUI coordinates nad fonts from \"data\\GUI_1024x768.csv\"... OK", "Device create",
                           "Device create end", "Device reset", "Device reset end", "Loaded string base", "Device lost",
                           "Device lost end", "Device destroy", "Device destroy end"}) {
    size_t found = log.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << log;
    at = found + 1;
  }
}

// No Settings.ini on a 1280 x 720 desktop: the window is made at the largest
// layout inside it, and the file remembers it.
TEST_F(StartUpRun, AFirstStartFitsTheDesktop) {
  const fs::path root = fs::absolute("startup-fit-test");
  fs::remove_all(root);
  fs::create_directories(root / "home");
  vsk::test::linkGameFiles(root);
  setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
  const fs::path old = fs::current_path();
  fs::current_path(root);
  HeadlessApp a;
  a.framesToRun = 1;
  a.desktop = {1280, 720, 60};
  EXPECT_EQ(gameMain(a), 0);
  fs::current_path(old);
  EXPECT_EQ(a.width(), 1280);
  EXPECT_EQ(a.height(), 720);
  std::string ini;
  ASSERT_TRUE(readWholeFile(root / "home" / "Voskara" / "Settings.ini", ini));
  EXPECT_NE(ini.find("ResolutionY = 720"), std::string::npos) << ini;
}

namespace {
class LoggingGame : public StubGame {
 public:
  ~LoggingGame() override { logLine(L"test game deleted"); }
};
}  // namespace

TEST_F(StartUpRun, ClosingTheWindowEndsTheGameFirst) {
  const fs::path root = fs::absolute("startup-close-test");
  fs::remove_all(root);
  fs::create_directories(root / "home");
  vsk::test::linkGameFiles(root);
  setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
  const fs::path old = fs::current_path();
  fs::current_path(root);
  // The intro hook always runs; here it starts a game for the test.
  frameworkHooks().playIntroMovies = [] { setCurrentGame(new LoggingGame()); };
  frameworkHooks().releaseGameTextures = [] { logLine(L"test textures released"); };
  HeadlessApp a;
  a.framesToRun = 2;
  EXPECT_EQ(gameMain(a), 0);
  fs::current_path(old);
  frameworkHooks() = FrameworkHooks{};
  EXPECT_EQ(currentGame(), nullptr);

  std::string bytes;
  ASSERT_TRUE(readWholeFile(root / "home" / "Voskara" / "ConsoleOut.txt", bytes));
  const std::string log = toUtf8(fromUtf16le(bytes));
  const size_t deleted = log.find("test game deleted"), released = log.find("test textures released"),
               lost = log.find("Device lost");
  ASSERT_NE(deleted, std::string::npos);
  EXPECT_LT(deleted, released);
  EXPECT_LT(released, lost);
}

// A start whose string base is missing, unreadable or damaged ends before the
// sounds and the intro, with the message in the window naming the file and
// why, on standard error too, and exit code 1: never a game of raw keys.
TEST(DamagedInput, AStartWithoutItsTextsEndsNamingTheStringBase) {
  std::string built;
  ASSERT_TRUE(readWholeFile(vsk::test::builtStringBase(), built));
  const struct {
    const char* what;
    std::string bytes;  // empty: no file; "/": a folder
    std::string message;
  } cases[] = {
      {"missing", "", "ERROR: cannot open the string base lang_ENG.db (is it missing?)"},
      {"a folder", "/", "ERROR: cannot open the string base lang_ENG.db: it is a folder, not a file"},
      {"cut in the middle", built.substr(0, built.size() / 2), "ERROR: the string base lang_ENG.db is damaged: "},
      {"bytes after its records", built + "\x01\x02\x03",
       "ERROR: the string base lang_ENG.db is damaged: 3 bytes follow the last of its "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path root = fs::absolute("startup-texts-test");
    fs::remove_all(root);
    fs::create_directories(root / "home");
    vsk::test::linkGameFiles(root, false);
    if (c.bytes == "/") {
      fs::create_directories(root / "lang_ENG.db");
    } else if (!c.bytes.empty()) {
      ASSERT_TRUE(writeWholeFile(root / "lang_ENG.db", c.bytes));
    }
    const fs::path dump = root / "dump.txt";
    EXPECT_EXIT(
        {
          setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
          setenv("VSK_UI_DUMP", dump.c_str(), 1);
          fs::current_path(root);
          frameworkHooks().loadSounds = [] { std::fputs("sounds loaded\n", stderr); };
          frameworkHooks().playIntroMovies = [] { std::fputs("intro played\n", stderr); };
          HeadlessApp a;
          a.framesToRun = 5;
          gameMain(a);
        },
        ::testing::ExitedWithCode(1),
        ::testing::AllOf(::testing::HasSubstr(c.message), ::testing::Not(::testing::HasSubstr("sounds loaded")),
                         ::testing::Not(::testing::HasSubstr("intro played"))));
    std::string text;
    ASSERT_TRUE(readWholeFile(dump, text));
    EXPECT_NE(text.find("fatal\t" + c.message), std::string::npos) << text;
    fs::remove_all(root);
  }
}

TEST_F(Frame, RenderDrawsInOrderUnderTheGameLock) {
  StubGame game;
  StubTutorial tutorial;
  game.tut = &tutorial;
  setCurrentGame(&game);
  setCurrentMenu(new StubMenu);
  pushDialog(new StubDialog(10, "lower"));
  pushDialog(new StubDialog(11, "hidden", false));
  pushDialog(new StubDialog(12, "upper"));
  onFrameRender(0, 0.016f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"game render lock 1", "menu render", "lower render", "upper render",
                                               "tutorial render"}));
  EXPECT_EQ(gameLockCount(), 0);

  g_calls.clear();
  game.state = 5;  // the sea-battle screen: no game drawn
  onFrameRender(0, 0.016f);
  EXPECT_EQ(g_calls.front(), "menu render");
  EXPECT_EQ(g_calls.back(), "tutorial render");
}

TEST_F(Frame, FailedSceneBeginIsLoggedAndDrawsNothing) {
  setCurrentMenu(new StubMenu);  // the framework owns it
  app_.sceneResult = -3;
  LogCapture log;
  onFrameRender(0, 0.016f);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(LogCapture::count(log.take(), "-- Begin scene problem (-3)"), 1);
  EXPECT_EQ(gameLockCount(), 0);
}

TEST_F(Frame, KeysOfTheGamePhase) {
  StubGame game;
  setCurrentGame(&game);
  auto* hidden = new StubDialog(20, "hidden", false);
  pushDialog(hidden);
  onGameKeyboard(vk::Escape, true, false);
  pushDialog(new StubDialog(21, "dialog"));
  onGameKeyboard(vk::Escape, true, false);
  onGameKeyboard('A', false, false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"game key 27", "dialog key", "dialog key"}));
}

TEST_F(Frame, KeysOfTheMenuPhaseReachTheDialogOnTopFirst) {
  StubGame game;
  game.state = 2;
  setCurrentGame(&game);
  installPausedCallbacks();
  onMenuKeyboard(vk::Escape, true, false);  // nothing on screen takes keys
  pushDialog(new StubDialog(22, "save"));
  onMenuKeyboard(vk::Escape, true, false);
  setCurrentMenu(new StubMenu);  // a question over the menu answers its keys
  onMenuKeyboard(vk::Escape, true, false);
  popDialogs(1);
  onMenuKeyboard(vk::Escape, true, false);  // then the menu has them
  EXPECT_EQ(g_calls, (std::vector<std::string>{"save key", "save key", "menu key 27"}));
}

// In a running tutorial Esc over a dialog is that dialog's own Esc and
// nothing else, whether the dialog closes or stays (it never reaches the
// game's pause menu); the lesson looks at its step afterwards, with a dialog
// that Esc closed gone already. Other keys go to the dialog.
TEST_F(Frame, InATutorialEscOverADialogIsThatDialogsEscAlone) {
  struct ClosingDialog : StubDialog {
    using StubDialog::StubDialog;
    void onKey(unsigned vk, bool down, bool alt) override {
      StubDialog::onKey(vk, down, alt);
      if (vk == vk::Escape && down) popDialogs(1);
    }
  };
  StubGame game;
  StubTutorial tutorial;
  game.tut = &tutorial;
  setCurrentGame(&game);
  pushDialog(new StubDialog(21, "dialog"));
  onGameKeyboard(vk::Escape, true, false);
  onGameKeyboard('A', true, false);
  popDialogs(1);
  pushDialog(new ClosingDialog(22, "closing"));
  onGameKeyboard(vk::Escape, true, false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"dialog key", "lesson looks", "dialog key", "closing key", "lesson looks"}));
}

TEST_F(Frame, AHeldLeftButtonIsOneClick) {
  StubGame game;
  setCurrentGame(&game);
  onGameMouse(true, false, false, false, false, 0, 5, 5);
  onGameMouse(true, false, false, false, false, 0, 6, 5);
  onGameMouse(true, false, false, false, false, 0, 7, 5);
  pushDialog(new StubDialog(30, "dialog"));
  onGameMouse(false, false, false, false, false, 0, 7, 5);
  onGameMouse(true, false, false, false, false, 0, 7, 5);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"map click", "map -", "map -", "dialog -", "dialog click"}));
}

// A click that brings up a dialog (a tutorial step ended by it shows the
// next text) is not also a press on that dialog: its messages up to the
// release pass it by, the next press reaches it.
TEST_F(Frame, ADialogThatComesUpDuringAPressGetsNoneOfThatPress) {
  struct OpeningGame : StubGame {
    void onMapMouse(bool click, bool, bool, bool, bool, int, int, int) override {
      if (click) pushDialog(new StubDialog(31, "text"));
    }
  } game;
  setCurrentGame(&game);
  const auto send = [](std::uint32_t message, bool held) {
    const Message m{message, held ? msg::MkLButton : 0u, msg::makeLParam(7, 5)};
    onGameMouse(held, false, false, false, false, 0, 7, 5);
    bool noFurther = false;
    mainMsgProc(m, noFurther);
  };
  send(msg::LButtonDown, true);
  send(msg::MouseMove, true);
  send(msg::LButtonUp, false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"text -", "text -"})) << "the opening press reached the new dialog";
  g_calls.clear();
  send(msg::LButtonDown, true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"text click", "text message"}));
}

TEST_F(Frame, MessageRouting) {
  StubGame game;
  setCurrentGame(&game);
  StubDialog diplomacy(600, "diplomacy"), hex(400, "hex", true, true), unit(350, "unit");
  setPanel(Panel::Diplomacy, &diplomacy);
  setPanel(Panel::Hex, &hex);
  setPanel(Panel::Unit, &unit);
  const Message click{msg::LButtonDown, msg::MkLButton, 0};
  bool noFurther = false;

  game.state = 1;  // loaded, not started: no GUI dialog sees messages
  mainMsgProc(click, noFurther);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(noFurther);

  game.state = 7;  // panels in their order; the first that consumes ends it
  mainMsgProc(click, noFurther);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"diplomacy message", "hex message"}));
  EXPECT_TRUE(noFurther);

  g_calls.clear();
  setCurrentMenu(new StubMenu);  // the framework owns it
  mainMsgProc(click, noFurther);  // a menu takes every message from the panels
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(noFurther);

  pushDialog(new StubDialog(40, "dialog", true, true));
  mainMsgProc(click, noFurther);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"dialog message"}));
  EXPECT_TRUE(noFurther);
}

TEST_F(Frame, EdgeScrollingOverAHudControl) {
  guiLayout().rects[291] = {4, 4, 1019, 763};
  StubGame game;
  setCurrentGame(&game);
  StubDialog info(-1, "info");
  info.hasControl = true;  // the pointer is over a HUD control
  setPanel(Panel::Info, &info);
  onGameMouse(false, false, false, false, false, 0, 0, 300);  // at the left edge

  settings().fullscreen = false;
  onGameFrameMove(1.0, 0.016f);
  onGameFrameMove(1.1, 0.1f);
  EXPECT_TRUE(game.scrolls.empty()) << "in a window a hovered control stops the scroll";

  settings().fullscreen = true;
  onGameFrameMove(1.2, 0.1f);
  ASSERT_EQ(game.scrolls.size(), 1u);
  EXPECT_NEAR(game.scrolls[0].first, -1000.0f * AppFramework::kStepAfterRest, 0.5f);  // a scroll's first step
  EXPECT_EQ(game.scrolls[0].second, 0.0f);

  info.hasControl = false;
  settings().fullscreen = false;
  onGameFrameMove(1.3, 0.1f);
  EXPECT_EQ(game.scrolls.size(), 2u);
}

// The pointer's last place inside lies at an edge when it leaves the window
// (for the title bar, another window): the map stops there, and scrolls
// again only when the pointer comes back to an edge, not when the window
// regains the focus.
TEST_F(Frame, EdgeScrollStopsWhenThePointerLeavesTheWindow) {
  guiLayout().rects[291] = {4, 4, 1019, 763};
  StubGame game;
  setCurrentGame(&game);
  for (const bool fullScreen : {false, true}) {
    SCOPED_TRACE(fullScreen ? "full screen" : "windowed");
    settings().fullscreen = fullScreen;
    game.scrolls.clear();
    onGameMouse(false, false, false, false, false, 0, 512, 0);  // at the top edge
    onGameFrameMove(2.0, 0.1f);
    ASSERT_EQ(game.scrolls.size(), 1u);
    bool noFurther = false;
    mainMsgProc(Message{msg::MouseLeave, 0, 0}, noFurther);
    app_.dispatch(Message{msg::ActivateApp, 0, 0});
    app_.dispatch(Message{msg::ActivateApp, 1, 0});
    onGameFrameMove(2.1, 0.1f);
    onGameFrameMove(2.2, 0.1f);
    EXPECT_EQ(game.scrolls.size(), 1u) << "the map moved with the pointer outside";
    onGameMouse(false, false, false, false, false, 0, 1023, 300);  // back, at the right edge
    onGameFrameMove(2.3, 0.1f);
    ASSERT_EQ(game.scrolls.size(), 2u);
    EXPECT_GT(game.scrolls[1].first, 0.0f);
  }
}

// The loop rests on a still map, waking for the frame the game asked for a
// second on (the counters' blinking markers). The pointer then comes to the
// edge: the first scroll step moves as one frame does, not by the time since
// the frame before (900 pixels at once); a scroll that goes on steps by its
// frames' time, on either axis.
TEST_F(Frame, TheFirstScrollStepAfterARestMovesAsOneFrame) {
  guiLayout().rects[291] = {4, 4, 1019, 763};
  StubGame game;
  game.changeIn = 1.0;
  setCurrentGame(&game);
  installGameCallbacks();
  app_.setRestEnabled(true);
  app_.framesToRun = 1000;
  struct ManualClock {
    ~ManualClock() { clearManualClock(); }
  } manualClock;
  double clock = 50.0;
  const auto pass = [&](double seconds) {
    clock += seconds;
    setManualClock(clock);
    app_.runPass();
  };
  const auto pointer = [&](int x, int y) { app_.post(Message{msg::MouseMove, 0, msg::makeLParam(x, y)}); };
  pointer(512, 384);
  pass(0.0);
  pass(0.6);  // settled: the loop rests
  pass(0.5);  // the frame asked for
  pass(0.6);  // rests again
  const long frames = app_.frameCount();
  pointer(1023, 384);  // at the right edge, 0.9 s after the last frame
  pass(0.3);
  ASSERT_EQ(app_.frameCount(), frames + 1);
  ASSERT_EQ(game.scrolls.size(), 1u);
  const float oneFrame = 1000.0f * AppFramework::kStepAfterRest;
  EXPECT_NEAR(game.scrolls[0].first, oneFrame, 0.5f);
  pass(0.016);
  ASSERT_EQ(game.scrolls.size(), 2u);
  EXPECT_NEAR(game.scrolls[1].first, 16.0f, 0.5f) << "the scroll goes on by the frame's time";
  pass(0.1);
  ASSERT_EQ(game.scrolls.size(), 3u);
  EXPECT_NEAR(game.scrolls[2].first, 100.0f, 0.5f) << "a slow frame keeps the scroll's pace";
  pointer(1023, 767);  // into the corner: the vertical scroll starts
  pass(0.1);
  ASSERT_EQ(game.scrolls.size(), 4u);
  EXPECT_NEAR(game.scrolls[3].first, 100.0f, 0.5f);
  EXPECT_NEAR(game.scrolls[3].second, oneFrame, 0.5f);
}

TEST_F(Frame, TutorialGatesGuiEvents) {
  StubGame game;
  StubTutorial tutorial;
  tutorial.allowed = {272, 300};
  tutorial.expected = {272};
  game.tut = &tutorial;
  setCurrentGame(&game);
  setCurrentMenu(new StubMenu);  // the framework owns it
  onMenuGuiEvent(0x101, 999, nullptr);  // refused: dropped
  onMenuGuiEvent(0x101, 300, nullptr);  // passes, not the step's control
  onMenuGuiEvent(0x101, 272, nullptr);  // the step's control
  onGameGuiEvent(0x101, 300, nullptr);  // the info panel advances on every passed event
  EXPECT_EQ(g_calls, (std::vector<std::string>{"menu event 300", "menu event 272", "next step", "info event 300",
                                               "next step"}));
  g_calls.clear();
  StubDialog unit(350, "unit"), hex(400, "hex");
  setPanel(Panel::Unit, &unit);
  setPanel(Panel::Hex, &hex);
  game.tut = nullptr;
  onPanelGuiEvent(0x101, 351, nullptr);  // every panel gets it
  EXPECT_EQ(g_calls, (std::vector<std::string>{"unit event 351", "hex event 351"}));
}

TEST_F(Frame, AHexStepsClickReachesTheMapWhenTheNextStepShowsItsText) {
  // The step ends on the click and puts up the next step's text dialog.
  struct ShowingTutorial : StubTutorial {
    StubDialog* text = nullptr;
    bool onMouse(bool, bool, bool, bool, bool, int, int, int) override {
      if (text && !currentDialog()) pushDialog(text, 0);
      return true;
    }
  } tutorial;
  StubGame game;
  game.tut = &tutorial;
  setCurrentGame(&game);
  tutorial.text = new StubDialog(8000, "text");  // the stack owns it once pushed
  onGameMouse(true, false, false, false, false, 0, 500, 400);
  onGameMouse(false, false, false, false, false, 0, 500, 400);
  onGameMouse(true, false, false, false, false, 0, 500, 400);
  onGameMouse(false, false, false, false, false, 0, 500, 400);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"map click", "text -", "text click", "text -"}));
}

TEST_F(Frame, NoAutomaticSeaBattlesInATutorial) {
  settings().autoSeaBattle = true;
  EXPECT_TRUE(isAutoSeaBattle());
  StubGame game;
  setCurrentGame(&game);
  EXPECT_TRUE(isAutoSeaBattle());
  game.mode = 1;
  EXPECT_FALSE(isAutoSeaBattle());
}

TEST_F(Frame, PhaseCallbackSets) {
  StubGame game;
  setCurrentGame(&game);
  class KeyMenu : public StubMenu {
   public:
    void onKeyboard(unsigned, bool, bool) override { g_calls.push_back("menu key"); }
    void onFrameMove(double, float) override { g_calls.push_back("menu move"); }
  };
  setCurrentMenu(new KeyMenu);
  const Message esc{msg::KeyDown, vk::Escape, 0};

  installMenuCallbacks();
  app_.dispatch(esc);
  app_.renderStep();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"menu key", "menu move", "game render lock 1", "menu render"}));

  g_calls.clear();
  installPausedCallbacks();  // menu input, no frame move, the same render
  app_.dispatch(esc);
  app_.renderStep();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"menu key", "game render lock 1", "menu render"}));

  g_calls.clear();
  setCurrentMenu(nullptr);
  installGameCallbacks();
  app_.dispatch(esc);
  app_.dispatch({msg::LButtonDown, msg::MkLButton, msg::makeLParam(3, 3)});
  EXPECT_EQ(g_calls, (std::vector<std::string>{"game key 27", "map click"}));

  g_calls.clear();
  int logoFrames = 0;
  installLogoCallbacks([&](double, float) { ++logoFrames; }, [&](double, float) { g_calls.push_back("logo render"); },
                       nullptr, nullptr);
  app_.dispatch(esc);
  app_.renderStep();
  EXPECT_EQ(logoFrames, 1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"logo render"}));
}

// The computer's pause, as the round's parts count it: a pause of the delay
// it was given, to the clock (not lengthened by its short steps' late
// wake-ups), counted with the pauses; a pause of 0 is none.
TEST(FramePresentationPause, LastsItsTimeAndCountsInTheRoundsParts) {
  const fs::path file = fs::temp_directory_path() / ("vsk-pause-" + std::to_string(::getpid()) + ".tsv");
  fs::remove(file);
  HeadlessApp frame;
  setApp(&frame);
  frame.roundTimes().start(file);
  frame.roundTimes().beginRound();
  FramePresentation screen;
  screen.pause(0);
  const auto began = std::chrono::steady_clock::now();
  screen.pause(260);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  frame.roundTimes().endRound("pause");
  setApp(nullptr);
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  in.close();
  fs::remove(file);
  EXPECT_GE(took, 0.260);
  EXPECT_NE((line + "\t").find("\tpauses=1\t"), std::string::npos) << line;
  const auto at = line.find("\tdelays=");
  ASSERT_NE(at, std::string::npos) << line;
  const double delays = std::stod(line.substr(at + 8));
  EXPECT_GE(delays, 0.260);
  // The file gives the part in milliseconds, rounded to the nearest.
  EXPECT_LE(delays, took + 0.0005);
}
