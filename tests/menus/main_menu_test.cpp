// The main menu: its buttons, its title and the credits.
#include <filesystem>
#include <set>

#include "core/paths.h"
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

// Fixture that starts with the main menu current and one frame run, so its controls can be found
// and clicked.
struct MainMenu : vsk::test::ScreenTest {
  void SetUp() override {
    ScreenTest::SetUp();
    setCurrentMenu(new cMainMenu());
    ui->runFrames(1);
  }
  // The click's messages with more queued behind them, in one pass.
  void clickThen(int id, const std::vector<Message>& after) {
    CDXUTControl* c = vsk::test::UiDriver::findControl(id);
    // A failed ASSERT leaves just this helper; the calling test goes on with its next line.
    ASSERT_NE(c, nullptr);
    // The bounding box is relative to the dialog while mouse messages carry screen positions,
    // hence the conversion before the centre is taken.
    const GuiRect r = c->dialog()->toScreen(c->boundingBox());
    const auto at = msg::makeLParam((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ui->post(Message{msg::MouseMove, 0, at});
    ui->post(Message{msg::LButtonDown, msg::MkLButton, at});
    ui->post(Message{msg::LButtonUp, 0, at});
    // The credits play inside the click's handler, so a key or close meant for them must already
    // be queued when the click is handled.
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
    // A click may have led away from the main menu, so every case starts from a fresh one.
    setCurrentMenu(new cMainMenu());
    ui->runFrames(1);
    LogCapture log;
    ASSERT_TRUE(ui->click(c.id)) << c.id;
    ScreenMenu* m = currentMenu();
    // The first cast that fits names the class; with no current menu every cast gives null and the
    // result is "?".
    const std::string next = dynamic_cast<cScenarioMenu*>(m)    ? "scenario list"
                             : dynamic_cast<cQuickGameMenu*>(m) ? "quick-game list"
                             : dynamic_cast<cTutorialMenu*>(m)  ? "tutorial list"
                             : dynamic_cast<cSettingsMenu*>(m)  ? "preferences"
                             : dynamic_cast<cMainMenu*>(m)      ? "main menu"
                                                                : "?";
    EXPECT_EQ(next, c.next) << c.id;
    EXPECT_EQ(sharedTexture(6).isLoaded(), c.wallpaperKept) << c.id;
  }
}

// Each picture button opens its page of the guide shipped in data/docs (the
// application frame hands it to the browser; here it only notes it) and
// has a hint of its own.
using MainMenuLinks = MainMenu;

TEST_F(MainMenuLinks, EachPictureOpensItsGuidePageAndHasAHint) {
  vsk::test::EnglishTexts english;
  {
    // A game folder without its guide: a log line, no browser.
    vsk::test::InFolder empty("main-menu-links-no-guide");
    LogCapture log;
    // This menu is never made current; the page is asked for directly, without a click.
    cMainMenu menu;
    menu.openGuidePage("keys.html");
    EXPECT_TRUE(app().openedPages().empty());
    EXPECT_EQ(LogCapture::count(log.take(), "ERROR: the guide's page data/docs/keys.html is missing"), 1);
  }
  // The repository is the game folder from here on.
  struct InRepository {
    // Initialised before the constructor's body changes the folder, so it holds the folder to go
    // back to. The destructor restores it even when an ASSERT leaves the test early.
    std::filesystem::path old = std::filesystem::current_path();
    InRepository() { std::filesystem::current_path(VSK_SOURCE_DIR); }
    ~InRepository() { std::filesystem::current_path(old); }
  } inRepository;
  setCurrentMenu(new cMainMenu());
  ui->runFrames(1);
  const struct {
    int id;
    const char* page;
  } cases[] = {{873, "guide.html"}, {874, "keys.html"}, {875, "pbem.html"}, {876, "about.html"}};
  std::set<std::wstring> hints;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    // The list of opened pages keeps growing through the loop, so one more entry than before shows
    // that this click opened exactly one page.
    const std::size_t before = app().openedPages().size();
    ASSERT_TRUE(ui->click(c.id));
    ASSERT_EQ(app().openedPages().size(), before + 1);
    const std::filesystem::path opened = app().openedPages().back();
    EXPECT_TRUE(opened.is_absolute());
    EXPECT_EQ(opened.filename(), c.page);
    EXPECT_EQ(opened.parent_path().filename(), "docs");
    std::string text;
    ASSERT_TRUE(readWholeFile(opened, text));
    // Searching backwards from position 0 can match at the very start only, so this tests how the
    // page begins.
    EXPECT_EQ(text.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(dynamic_cast<cMainMenu*>(currentMenu()), nullptr);
    const std::wstring hint = vsk::test::UiDriver::findControl(c.id)->getTooltip();
    EXPECT_FALSE(hint.empty());
    EXPECT_EQ(hint.find(L"mainmenu_"), std::wstring::npos) << "a text, not its key";
    // Equal hints collapse into one entry, so a size of 4 after the loop means that no two buttons
    // share a hint.
    hints.insert(hint);
  }
  EXPECT_EQ(hints.size(), 4u);
  // Without a program that opens pages, the status line names the page.
  auto status = [] { return dynamic_cast<CDXUTStatic*>(vsk::test::UiDriver::findControl(cMainMenu::kStatus))->getText(); };
  EXPECT_EQ(status(), L"");
  app().pageOpenerPresent = false;
  ASSERT_TRUE(ui->click(874));
  // Put back before the checks, so a failing one cannot leave the opener switched off.
  app().pageOpenerPresent = true;
  EXPECT_NE(status().find(L"xdg-open"), std::wstring::npos) << status();
  EXPECT_NE(status().find(vsk::widePath(app().openedPages().back())), std::wstring::npos) << status();
}

TEST_F(MainMenu, ExitEndsTheLoop) {
  ui->click(cMainMenu::kExit);
  EXPECT_TRUE(ui->app().windowGone());
  EXPECT_FALSE(sharedTexture(6).isLoaded());
}

TEST_F(MainMenu, TheTitleNamesTheProgramAndVersion) {
  ui->clearDrawn();
  ui->runFrames(1);
  int titles = 0;  // at the bottom left, across the screen up to its right edge
  // Title and rectangle must stand in the same call, and each match adds 1, so a title drawn twice
  // there would fail too.
  for (const auto& c : ui->drawn(L"text "))
    titles += c.find(L"\"" + windowTitle() + L"\" 30,738-1024,768") != std::wstring::npos;
  EXPECT_EQ(titles, 1);
  EXPECT_EQ(windowTitle(), L"Voskara v1.08");  // build 100: no build number
}

TEST_F(MainMenu, CreditsPlayWithTheirMusicThenTheMenuMusicOnce) {
  videos.lengths = {{L"data\\credits.avi", 3}};
  // The menu music has to be playing already, or there would be nothing for the credits to stop
  // and close.
  musicManager()->playSpecificFile("data/music/MainMenuMusicLoop.wav", true);
  // Forgets the play call just made, so the list below starts with what the click caused.
  audio.calls.clear();
  ui->click(cMainMenu::kCredits);
  // With a length of 3 the video ends by itself and no stop call follows, unlike in the next two
  // tests.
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
  // Esc goes in together with the click, because the endless video would keep a plain click from
  // returning.
  clickThen(cMainMenu::kCredits, {Message{msg::KeyDown, 0x1B, 1}});
  EXPECT_EQ(videos.calls, (std::vector<std::wstring>{L"play data\\credits.avi", L"stop data\\credits.avi"}));
  const auto music = musicCalls();
  // Stops the test here if too few calls were recorded, since back() on an empty list is
  // undefined.
  ASSERT_GE(music.size(), 2u);
  EXPECT_EQ(music.back(), L"play data/Music/MainMenuMusicLoop.wav (whole)");
  EXPECT_TRUE(current<cMainMenu>()->dialog().getVisible());
}

TEST_F(MainMenu, ACloseDuringTheCreditsEndsTheProgram) {
  videos.lengths = {{L"data\\credits.avi", -1}};
  clickThen(cMainMenu::kCredits, {Message{msg::Close, 0, 0}});
  EXPECT_TRUE(ui->app().windowGone());
  EXPECT_EQ(videos.calls, (std::vector<std::wstring>{L"play data\\credits.avi", L"stop data\\credits.avi"}));
  // The close was taken by the credits' playback, yet it must also end the main loop, which
  // reports that by returning false.
  EXPECT_FALSE(ui->runFrames(1));
}

TEST_F(MainMenu, AMissingCreditsVideoIsLoggedAndTheMenuComesBack) {
  // No length is set for the credits video in this test, so it cannot be opened. The menu must
  // still become visible again, or the player would be left without a way on.
  LogCapture log;
  ui->click(cMainMenu::kCredits);
  EXPECT_EQ(LogCapture::count(log.take(), "Loading credits movie from data\\credits.avi [FAILED]"), 1);
  EXPECT_TRUE(current<cMainMenu>()->dialog().getVisible());
}

}  // namespace
