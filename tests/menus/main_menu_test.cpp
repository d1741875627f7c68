// The main menu: its buttons, its title and the credits.
#include "core/text.h"
#include "framework/framework.h"
#include "menus/list_menus.h"
#include "menus/main_menu.h"
#include "menus/pause_menu.h"
#include "platform/messages.h"
#include "screen_fixture.h"

namespace {

using namespace vsk;
using vsk::testing::LogCapture;

struct MainMenu : vsk::test::ScreenTest {
  void SetUp() override {
    ScreenTest::SetUp();
    setCurrentMenu(new cMainMenu());
    ui->runFrames(1);
  }
  // The click's messages with more queued behind them, in one pass.
  void clickThen(int id, const std::vector<Message>& after) {
    CDXUTControl* c = vsk::test::UiDriver::findControl(id);
    ASSERT_NE(c, nullptr);
    const GuiRect r = c->dialog()->toScreen(c->boundingBox());
    const auto at = msg::makeLParam((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ui->post(Message{msg::MouseMove, 0, at});
    ui->post(Message{msg::LButtonDown, msg::MkLButton, at});
    ui->post(Message{msg::LButtonUp, 0, at});
    for (const Message& m : after) ui->post(m);
    ui->runFrames(1);
  }
};

TEST_F(MainMenu, EachButtonLeadsWhereItSays) {
  struct Case {
    int id;
    const char* next;    // the class of the current menu afterwards
    bool wallpaperKept;  // slot 6
  };
  const Case cases[] = {{71, "scenario list", false}, {72, "quick-game list", false}, {74, "tutorial list", false},
                        {75, "preferences", true},     {873, "main menu", true},       {876, "main menu", true}};
  for (const Case& c : cases) {
    setCurrentMenu(new cMainMenu());
    ui->runFrames(1);
    LogCapture log;
    ASSERT_TRUE(ui->click(c.id)) << c.id;
    ScreenMenu* m = currentMenu();
    const std::string next = dynamic_cast<cScenarioMenu*>(m)    ? "scenario list"
                             : dynamic_cast<cQuickGameMenu*>(m) ? "quick-game list"
                             : dynamic_cast<cTutorialMenu*>(m)  ? "tutorial list"
                             : dynamic_cast<cSettingsMenu*>(m)  ? "preferences"
                             : dynamic_cast<cMainMenu*>(m)      ? "main menu"
                                                                : "?";
    EXPECT_EQ(next, c.next) << c.id;
    EXPECT_EQ(sharedTexture(6).isLoaded(), c.wallpaperKept) << c.id;
    if (c.id >= 873) {
      EXPECT_EQ(LogCapture::count(log.take(), toUtf8(format("-- no page behind button %i", c.id))), 1);
    }
  }
}

TEST_F(MainMenu, ExitEndsTheLoop) {
  ui->click(77);
  EXPECT_TRUE(ui->app().windowGone());
  EXPECT_FALSE(sharedTexture(6).isLoaded());
}

TEST_F(MainMenu, TheTitleNamesTheProgramAndVersion) {
  ui->clearDrawn();
  ui->runFrames(1);
  int titles = 0;  // at the bottom left, across the screen
  for (const auto& c : ui->drawn(L"text "))
    titles += c.find(L"\"" + windowTitle() + L"\" 30,738-1054,768") != std::wstring::npos;
  EXPECT_EQ(titles, 1);
  EXPECT_EQ(windowTitle(), L"Voskara v1.08");  // build 100: no build number
}

TEST_F(MainMenu, CreditsPlayWithTheirMusicThenTheMenuMusicOnce) {
  videos.lengths = {{L"data\\credits.avi", 3}};
  musicManager()->playSpecificFile("data/music/MainMenuMusicLoop.wav", true);
  audio.calls.clear();
  ui->click(76);
  EXPECT_EQ(videos.calls, (std::vector<std::wstring>{L"play data\\credits.avi"}));
  EXPECT_EQ(musicCalls(), (std::vector<std::wstring>{
                              L"stop data/Music/MainMenuMusicLoop.wav (whole)",
                              L"close data/Music/MainMenuMusicLoop.wav (whole)",
                              L"play data/Music/credits.ogg (whole)",
                              L"stop data/Music/credits.ogg (whole)",
                              L"close data/Music/credits.ogg (whole)",
                              L"play data/Music/MainMenuMusicLoop.wav (whole)",  // once, not repeating
                          }));
  EXPECT_TRUE(current<cMainMenu>()->dialog().getVisible());
}

TEST_F(MainMenu, EscStopsTheCreditsVideoAndMusic) {
  videos.lengths = {{L"data\\credits.avi", -1}};
  clickThen(76, {Message{msg::KeyDown, 0x1B, 1}});
  EXPECT_EQ(videos.calls, (std::vector<std::wstring>{L"play data\\credits.avi", L"stop data\\credits.avi"}));
  const auto music = musicCalls();
  ASSERT_GE(music.size(), 2u);
  EXPECT_EQ(music.back(), L"play data/Music/MainMenuMusicLoop.wav (whole)");
  EXPECT_TRUE(current<cMainMenu>()->dialog().getVisible());
}

TEST_F(MainMenu, ACloseDuringTheCreditsEndsTheProgram) {
  videos.lengths = {{L"data\\credits.avi", -1}};
  clickThen(76, {Message{msg::Close, 0, 0}});
  EXPECT_TRUE(ui->app().windowGone());
  EXPECT_EQ(videos.calls, (std::vector<std::wstring>{L"play data\\credits.avi", L"stop data\\credits.avi"}));
  EXPECT_FALSE(ui->runFrames(1));
}

TEST_F(MainMenu, AMissingCreditsVideoIsLoggedAndTheMenuComesBack) {
  LogCapture log;
  ui->click(76);
  EXPECT_EQ(LogCapture::count(log.take(), "Loading credits movie from data\\credits.avi [FAILED]"), 1);
  EXPECT_TRUE(current<cMainMenu>()->dialog().getVisible());
}

}  // namespace
