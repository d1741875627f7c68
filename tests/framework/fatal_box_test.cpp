// The fatal message box in the game's own window: what it draws, what ends
// it, what the screen dump shows, and the whole way from fatalError.
#include "framework/fatal_box.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/paths.h"
#include "core/text.h"
#include "framework/framework.h"
#include "framework/ui_dump_file.h"
#include "platform/app.h"
#include "platform/messages.h"
#include "platform/recording_renderer.h"
#include "support/game_work_folder.h"

using namespace vsk;
namespace fs = std::filesystem;

namespace {

// One line without tabs, so the screen dump can hold it as a single tab-separated record. The
// layout depends on it too: a test must ask fatalBoxLayout about the same text the box is given.
constexpr const wchar_t* kMessage = L"ERROR: /saves/duel/map.ksx: the map is cut short after 12 of 40 rows";

// Sets the global renderer before the device is created and clears it in the destructor body,
// which runs before the members are destroyed, so the global pointer never outlives the renderer
// it points to.
struct Window {
  HeadlessApp app;
  gfx::RecordingRenderer renderer;
  Window() {
    gfx::setRenderer(&renderer);
    app.framesToRun = 50;  // a box nobody closes ends with the window
    app.createWindow(L"test");
    app.createDevice(true, 1024, 768);
  }
  ~Window() { gfx::setRenderer(nullptr); }
  // Only queues the press and the release; nothing reacts until a loop takes the messages, so a
  // test posts its input before it runs the box.
  void clickAt(int x, int y) {
    const auto at = msg::makeLParam(x, y);
    app.post(Message{msg::LButtonDown, msg::MkLButton, at});
    app.post(Message{msg::LButtonUp, 0, at});
  }
  // Works out the button from the window's current size, so the device must have been created
  // first.
  void clickOk() {
    const gfx::Rect ok = fatalBoxLayout(app.width(), app.height(), kMessage).ok;
    clickAt((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
  }
  // Matches the start of a recorded call, so a caller may leave off the end, such as the rectangle
  // of a text.
  bool drew(const std::wstring& prefix) const {
    for (const auto& c : renderer.calls)
      if (c.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

TEST(FatalMessageBox, DrawsTheMessageAndAnOkButtonInTheWindow) {
  Window w;
  // Queued first because runFatalMessageBox returns only when the box has ended.
  w.clickOk();
  runFatalMessageBox(w.app, kMessage);
  EXPECT_FALSE(w.app.windowGone());  // closed by OK, not by the window's end
  EXPECT_LE(w.app.frameCount(), 2);
  const gfx::Rect ok = fatalBoxLayout(1024, 768, kMessage).ok;
  EXPECT_TRUE(w.drew(std::wstring(L"text f") + std::to_wstring(kBoldArialFont) + L" \"" + kMessage + L"\""));
  EXPECT_TRUE(w.drew(format(L"text f%d \"OK\" %d,%d-%d,%d", kBoldArialFont, ok.left, ok.top, ok.right, ok.bottom)));
  // Inside the screen, the button below the text.
  const FatalBoxLayout l = fatalBoxLayout(1024, 768, kMessage);
  EXPECT_GE(l.box.left, 0);
  EXPECT_LE(l.box.right, 1024);
  EXPECT_GE(l.ok.top, l.text.bottom);
  EXPECT_LE(l.ok.bottom, l.box.bottom);
}

TEST(FatalMessageBox, EndsOnOkEnterSpaceEscOrTheCloseButtonOnly) {
  struct Case {
    const char* what;
    std::function<void(Window&)> act;
    // False means the box stays up until the window runs out of its 50 frames.
    bool closesBeforeTheWindowEnds;
  };
  const Case cases[] = {
      {"OK", [](Window& w) { w.clickOk(); }, true},
      {"Enter", [](Window& w) { w.app.post(Message{msg::KeyDown, vk::Return, 1}); }, true},
      {"Space", [](Window& w) { w.app.post(Message{msg::KeyDown, vk::Space, 1}); }, true},
      {"Esc", [](Window& w) { w.app.post(Message{msg::KeyDown, vk::Escape, 1}); }, true},
      {"close button", [](Window& w) { w.app.post(Message{msg::Close, 0, 0}); }, true},
      {"a click beside the button", [](Window& w) { w.clickAt(2, 2); }, false},
      {"another key", [](Window& w) { w.app.post(Message{msg::KeyDown, 'A', 1}); }, false},
      {"pressed on OK, released beside it",
       [](Window& w) {
         const gfx::Rect ok = fatalBoxLayout(w.app.width(), w.app.height(), kMessage).ok;
         // Pressed 2 pixels inside the button's top left corner and released 20 pixels past its
         // right edge at the same height: a press on OK alone must not close the box.
         w.app.post(Message{msg::LButtonDown, msg::MkLButton, msg::makeLParam(ok.left + 2, ok.top + 2)});
         w.app.post(Message{msg::LButtonUp, 0, msg::makeLParam(ok.right + 20, ok.top + 2)});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new window for each case, so neither queued messages nor the frame count carry over.
    Window w;
    c.act(w);
    runFatalMessageBox(w.app, kMessage);
    // Compared with == so that both directions are checked: a closing input must end the box
    // before frame 50, and any other must leave it up until then.
    EXPECT_EQ(w.app.frameCount() < 50, c.closesBeforeTheWindowEnds) << w.app.frameCount();
  }
}

TEST(FatalMessageBox, TheScreenDumpShowsOnlyTheBox) {
  Window w;
  std::vector<std::string> dumps;
  // Collects a dump at the end of each pass, while the box is still up. The hook holds a reference
  // to the local vector, so it must be cleared before the test returns.
  frameworkHooks().passEnded = [&dumps] { dumps.push_back(collectUiDump()); };
  w.app.post(Message{msg::KeyDown, vk::Return, 1});
  runFatalMessageBox(w.app, kMessage);
  frameworkHooks().passEnded = nullptr;
  ASSERT_FALSE(dumps.empty());
  const std::string& dump = dumps.front();
  const FatalBoxLayout l = fatalBoxLayout(1024, 768, kMessage);
  EXPECT_NE(dump.find("fatal\t" + toUtf8(kMessage) + "\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("dialog\t0\t9001\t1\n"), std::string::npos) << dump;
  // The dump gives the button as left, top, width and height, while the recorded draw call gives
  // left, top, right and bottom.
  EXPECT_NE(dump.find(toUtf8(format("control\tdialog\t9001\t1\t0\t%d\t%d\t%d\t%d\t1\t-1\tOK\n", l.ok.left,
                                    l.ok.top, l.ok.width(), l.ok.height()))),
            std::string::npos)
      << dump;
  EXPECT_EQ(dump.find("panel"), std::string::npos);
  // Once the box has ended, its record is gone from the dump.
  EXPECT_EQ(collectUiDump().find("fatal"), std::string::npos);
}

// The whole way: a fatal error in the running window shows the box (the
// screen dump has it) and the process still ends with code 1, the message on
// standard error.
TEST(FatalMessageDeath, AFatalErrorInTheWindowShowsTheBoxThenEndsWithCodeOne) {
  // Absolute, because the child process makes this folder its current one, and the dump path built
  // from it must still name the same file there.
  const fs::path root = fs::absolute("fatal-box-test");
  // A dump left by an earlier run would otherwise satisfy the checks below.
  fs::remove_all(root);
  fs::create_directories(root / "home");
  vsk::test::linkGameFiles(root);
  const fs::path dump = root / "dump.txt";
  // Fails from inside the frame loop, so the error is raised while the window is running.
  struct FailingMenu : ScreenMenu {
    void onFrameMove(double, float) override { fatalError(kMessage, 1); }
  };
  // The statement runs in a child process: its environment, current folder and hook leave this
  // process untouched, and the dump file is what carries the screen's content back. The last
  // argument is a pattern looked for in the child's standard error.
  EXPECT_EXIT(
      {
        setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
        setenv("VSK_UI_DUMP", dump.c_str(), 1);
        fs::current_path(root);
        frameworkHooks().showFirstScreen = [] { setCurrentMenu(new FailingMenu()); };
        HeadlessApp a;
        a.framesToRun = 5;
        gameMain(a);
      },
      ::testing::ExitedWithCode(1), "map is cut short");
  std::string text;
  ASSERT_TRUE(readWholeFile(dump, text));
  EXPECT_NE(text.find("fatal\t" + toUtf8(kMessage)), std::string::npos) << text;
  fs::remove_all(root);
}

}  // namespace
