// The menu base and the loading screen, driven through the frame loop.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "framework/framework.h"
#include "framework/log_capture.h"
#include "framework/textures.h"
#include "menus/menu.h"
#include "support/ui_driver.h"

namespace {

using vsk::testing::LogCapture;
using vsk::test::UiDriver;

int g_alive = 0;

// A menu with one button; a click on it replaces the menu by another and
// then reads the old menu's own members.
class ReplacingMenu : public cMenu {
 public:
  explicit ReplacingMenu(std::wstring name) : name_(std::move(name)) {
    ++g_alive;
    dialog_.addButton(10, L"Next", 100, 100, 120, 30);
    dialog_.setVisible(true);
  }
  ~ReplacingMenu() override { --g_alive; }
  void onGuiEvent(int, int controlId, void*) override {
    if (controlId != 10) return;
    vsk::setCurrentMenu(new ReplacingMenu(name_ + L"+"));
    seen = name_;  // the old menu, still alive until the pass ends
    vsk::logLine(L"handled by " + seen);
  }
  void onFrameMove(double, float) override { ++frameMoves; }
  void onRender(float elapsed) override { dialog_.onRender(elapsed); }
  std::wstring name_, seen;
  int frameMoves = 0;
};

TEST(MenuBase, AHandlerThatReplacesItsMenuGoesOnSafely) {
  UiDriver ui;
  g_alive = 0;
  LogCapture log;
  vsk::setCurrentMenu(new ReplacingMenu(L"first"));
  EXPECT_EQ(LogCapture::count(log.take(), "-- Deleting old menu"), 0);
  ui.runFrames(1);

  ASSERT_TRUE(ui.click(10));
  const auto lines = log.take();
  EXPECT_EQ(LogCapture::count(lines, "-- Deleting old menu"), 1);
  EXPECT_EQ(LogCapture::count(lines, "-- Setting callbacks"), 1);
  EXPECT_EQ(LogCapture::count(lines, "handled by first"), 1);
  EXPECT_EQ(g_alive, 1) << "one menu after the pass: the old one was deleted between passes";
  EXPECT_EQ(vsk::retiredMenuCount(), 0);

  ASSERT_TRUE(ui.click(10));
  ASSERT_TRUE(ui.click(10));
  EXPECT_EQ(LogCapture::count(log.take(), "-- Deleting old menu"), 2);
  EXPECT_EQ(g_alive, 1);
  EXPECT_EQ(static_cast<ReplacingMenu*>(vsk::currentMenu())->name_, L"first+++");
}

// A derived menu dies as itself (its own members with it) when the
// framework retires it, and clearing the current menu retires it too.
TEST(MenuBase, RetiredMenusDieAsTheirOwnClassAfterThePass) {
  UiDriver ui;
  g_alive = 0;
  vsk::setCurrentMenu(new ReplacingMenu(L"a"));
  vsk::setCurrentMenu(nullptr);
  EXPECT_EQ(g_alive, 1);
  EXPECT_EQ(vsk::retiredMenuCount(), 1);
  ui.runFrames(1);
  EXPECT_EQ(g_alive, 0);
}

struct CountingLoadingMenu : cLoadingMenu {
  void onFrameMove(double, float) override { ++frameMoves; }
  int frameMoves = 0;
};

TEST(MenuBase, LoadingScreenProgressDrawsOneFrameOnly) {
  UiDriver ui;
  vsk::installMenuHooks();
  g_alive = 0;
  vsk::setCurrentMenu(new ReplacingMenu(L"before"));
  auto* loading = new CountingLoadingMenu();  // retires the menu before it
  vsk::setCurrentMenu(loading);
  EXPECT_EQ(vsk::sharedTexture(10).path(), L"data\\gfx\\wallpaper_loading.png");
  ui.runFrames(1);
  EXPECT_EQ(g_alive, 0);
  vsk::setCurrentMenu(new ReplacingMenu(L"retired during the load"));
  vsk::setCurrentMenu(loading);
  ui.app().post(vsk::Message{vsk::msg::KeyDown, 'X', 1});  // waits for the next pass
  ui.advanceMs(16);
  loading->frameMoves = 0;
  ui.clearDrawn();
  const long framesBefore = ui.app().frameCount();
  LogCapture log;

  vsk::presentation().progress(75);

  EXPECT_EQ(loading->progress(), 75);
  EXPECT_EQ(log.take(), (std::vector<std::string>{" Progress = 75%"}));
  EXPECT_EQ(ui.app().frameCount(), framesBefore + 1);
  const auto sprites = ui.drawn(L"sprite data\\gfx\\wallpaper_loading.png");
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_NE(sprites[0].find(L"src 0,0-1024,768 scale 1,1"), std::wstring::npos) << sprites[0];
  EXPECT_FALSE(ui.drawn(L"sprite data\\gfx\\GUI.png at 262,").empty()) << "the bar at its layout rectangle";
  EXPECT_FALSE(ui.app().isKeyDown('X')) << "no input in the nested frame";
  EXPECT_EQ(loading->frameMoves, 0) << "no frame move in the nested frame";
  EXPECT_EQ(g_alive, 1) << "nothing retired dies in the nested frame";
  ui.runFrames(1);
  EXPECT_EQ(g_alive, 0);
  EXPECT_TRUE(ui.app().isKeyDown('X'));
  vsk::releaseGameTextures();
}

}  // namespace

namespace {

// The start of a game as the loader asks for it: the pause wallpaper replaces
// the loading one, then the loading screen goes and the game takes the input.
TEST(MenuBase, EnteringTheGameScreenRetiresTheLoadingScreen) {
  UiDriver ui;
  vsk::installMenuHooks();
  vsk::setCurrentMenu(new cLoadingMenu());
  vsk::presentation().reloadPauseWallpaper();
  EXPECT_EQ(vsk::sharedTexture(10).path(), L"data\\gfx\\wallpaper_pause.png");
  LogCapture log;
  vsk::presentation().enterGameScreen();
  EXPECT_EQ(vsk::currentMenu(), nullptr);
  ui.runFrames(1);
  EXPECT_EQ(vsk::retiredMenuCount(), 0);
  EXPECT_EQ(LogCapture::count(log.take(), ">GameFrameMoveCallback end"), 1) << "the game's phase runs";
  vsk::releaseGameTextures();
}

}  // namespace

namespace {

// A loader on another thread moves the bar; only the main loop draws.
TEST(MenuBase, LoadingScreenProgressFromAnotherThreadDrawsNothing) {
  UiDriver ui;
  vsk::installMenuHooks();
  auto* loading = new cLoadingMenu();
  vsk::setCurrentMenu(loading);
  const long frames = ui.app().frameCount();
  LogCapture log;
  std::thread loader([] { vsk::presentation().progress(30); });
  loader.join();
  EXPECT_EQ(loading->progress(), 30);
  EXPECT_EQ(ui.app().frameCount(), frames);
  EXPECT_EQ(log.take(), (std::vector<std::string>{" Progress = 30%"}));
  vsk::releaseGameTextures();
}

}  // namespace
