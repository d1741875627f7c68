// The scenario, quick-game and tutorial lists over a tree of entries on disk,
// and the start of a game from them.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "core/paths.h"
#include "core/save_folder.h"
#include "framework/dialog_stack.h"
#include "framework/framework.h"
#include "game/gra.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "gui/tab_frame.h"
#include "menus/list_menus.h"
#include "menus/main_menu.h"
#include "menus/scenario_settings_menu.h"
#include "screen_fixture.h"
#include "support/europe1939.h"

namespace {

using namespace vsk;
using vsk::testing::LogCapture;
namespace fs = std::filesystem;

void writeFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

struct ScenarioList : vsk::test::ScreenTest {
  // A folder per test: ctest runs them side by side.
  vsk::test::InFolder folder{std::string("scenario_list_") +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name()};
  std::string oldXdg;
  fs::path saves, pbemSaves;

  void SetUp() override {
    ScreenTest::SetUp();
    if (const char* x = std::getenv("XDG_DATA_HOME")) oldXdg = x;
    setenv("XDG_DATA_HOME", fs::absolute("user").c_str(), 1);
    menusState() = {};
    const fs::path scenarios = fs::path("data") / "scenarios";
    writeFile(scenarios / "Alpha" / "Info.ini",
              "[General_ENG]\nName = Alpha\nDescriptionLine1 = First\nDescriptionLine2 = Second\n"
              "DescriptionLine4 = After the gap\nObjectivesLine1 = Win\n"
              "[Duration]\nTurns = 12\nStartDate = 1 May 1940\nEndDate = 1 June 1940\n"
              "[Map]\nSizeX = 30\nSizeY = 20\n"
              "[Misc]\nAuthor = Someone\nVersion = 2.5\nAxis = true\nAllies = true\n"
              "DisabledPurchase = true\nDisabledResearch = true\n");
    writeFile(scenarios / "50%_done" / "Info.ini",
              "[General_ENG]\nName = Half %s done\nLoadDescFromDb = scenario_goals\nDescriptionLine1 = Ignored\n");
    writeFile(scenarios / "50%_done" / "image.png", "picture");
    writeFile(scenarios / "NoEnglish" / "Info.ini", "[General_GER]\nName = Nur deutsch\n");
    writeFile(scenarios / "NoInfo" / "map.ksx", "x");
    writeFile(scenarios / ".hidden" / "Info.ini", "[General_ENG]\nName = Hidden\n");
    // A scenario's own Info.ini holds a turn 0 and no date.
    writeFile(scenarios / "Lesson" / "Info.ini", "[General_ENG]\nName = Lesson one\n[Save]\nTurn = 0\n");
    writeFile(scenarios / "Lesson" / "tutorial.csv", "");
    writeFile(scenarios / "loose_file", "not a folder");
    saves = fs::path("user") / "Voskara" / "Saves";
    pbemSaves = fs::path("user") / "Voskara" / "PBEM Saves";
    writeFile(saves / "Evening" / "Info.ini",
              "[General_ENG]\nName = Alpha\n[Save]\nDate = 01.02.03 04:05\nTurn = 7\nGameYearDisplayed = 1940\n"
              "GameMonthDisplayed = 5\nGameDayDisplayed = 9\nScenarioName = 50%_done\n");
    writeFile(saves / "Quick" / "Info.ini",
              "[General_ENG]\nName = Alpha\n[Save]\nDate = 02.02.03 04:05\nQuickGame = true\nScenarioName = ../x\n");
    writeFile(pbemSaves / "Duel" / "Info.ini", "[General_ENG]\nName = Alpha\n");
  }
  void TearDown() override {
    setCurrentMenu(nullptr);
    endGameAndReleaseTextures();
    if (oldXdg.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    ScreenTest::TearDown();
  }

  // Opens a list the way the main menu does.
  template <class T>
  T* open() {
    auto* m = new T();
    setCurrentMenu(m);
    m->fillList();
    ui->runFrames(1);
    return m;
  }
  // A control of the current list, shown or not.
  CDXUTControl* control(int id) const {
    auto* m = current<cListMenu>();
    return m ? m->dialog().getControlById(id) : nullptr;
  }
  CDXUTListBox* list() const { return static_cast<CDXUTListBox*>(control(cListMenu::kList)); }
  void selectTab(int tab) const {
    static_cast<CDXUTTabFrame*>(control(cListMenu::kTabs))->setSelectedTab(tab, true);
  }
  void selectRow(int row) const {
    list()->selectItem(row, false);
    list()->dialog()->sendEvent(EVENT_LISTBOX_SELECTION, true, list());
  }
  std::vector<std::wstring> rows() const {
    std::vector<std::wstring> out;
    for (int i = 0; i < list()->getSize(); ++i) {
      std::wstring row;
      for (const std::wstring& t : list()->getItem(i)->texts) row += (row.empty() ? L"" : L";") + t;
      out.push_back(row);
    }
    return out;
  }
  std::wstring edit(int id) const { return static_cast<CDXUTEditBox*>(control(id))->getText(); }
  std::wstring memo(int id) const { return static_cast<CDXUTMemo*>(control(id))->getText(); }
  std::wstring label(int id) const { return static_cast<CDXUTStatic*>(control(id))->getText(); }
  bool enabled(int id) const { return control(id)->getEnabled(); }
  bool visible(int id) const { return control(id)->getVisible(); }
};

TEST_F(ScenarioList, RowsPerKindAndTab) {
  using Rows = std::vector<std::wstring>;
  open<cScenarioMenu>();
  EXPECT_EQ(rows(), (Rows{L"Half %s done;0;0x0", L"Alpha;12;30x20", L"Unknown name;0;0x0"}));
  selectTab(1);
  // The time of a save reads year first, in full; a folder without one has an empty cell.
  EXPECT_EQ(rows(), (Rows{L"Evening;Alpha;2001-02-03 04:05", L"Quick;Alpha;2002-02-03 04:05"}));
  selectTab(2);
  EXPECT_EQ(rows(), (Rows{L"Duel;Alpha;"}));

  open<cTutorialMenu>();
  EXPECT_EQ(rows(), (Rows{L"Lesson one;0;0x0"}));

  auto* quick = open<cQuickGameMenu>();
  EXPECT_EQ(quick->listMode(), cListMenu::kQuickGames);
  EXPECT_EQ(rows().size(), 3u);
  EXPECT_FALSE(visible(cListMenu::kStart));
  EXPECT_TRUE(visible(cListMenu::kStartAxis));
  selectTab(1);
  EXPECT_EQ(rows().size(), 2u);
  EXPECT_TRUE(visible(cListMenu::kStart));
  EXPECT_FALSE(visible(cListMenu::kStartAxis));
}

// Info.ini comes from someone else: a separator or a control character in
// its texts (or in a save's folder name) stays in its own column, shown
// escaped, and the entry is still found again by its name.
TEST_F(ScenarioList, InfoTextsStayInTheirOwnColumns) {
  using Texts = std::vector<std::wstring>;
  writeFile(fs::path("data") / "scenarios" / "Semi" / "Info.ini",
            "[General_ENG]\nName = A;B|C\x01\n[Duration]\nTurns = 3\n");
  writeFile(saves / "Odd;name" / "Info.ini", "[General_ENG]\nName = X;Y\n[Save]\nDate = 1|2\x1b\n");
  open<cScenarioMenu>();
  ASSERT_EQ(list()->getSize(), 4);
  EXPECT_EQ(list()->getItem(3)->texts, (Texts{L"A;B|C\\x01", L"3", L"0x0"}));
  selectRow(3);
  open<cScenarioMenu>();
  EXPECT_EQ(list()->getSelectedIndex(), 3);

  selectTab(1);
  ASSERT_EQ(list()->getSize(), 3);
  EXPECT_EQ(list()->getItem(0)->texts, (Texts{L"Evening", L"Alpha", L"2001-02-03 04:05"}));
  EXPECT_EQ(list()->getItem(1)->texts, (Texts{L"Odd;name", L"X;Y", L"1|2\\x1b"}));
}

TEST_F(ScenarioList, DetailsOfTheSelectedEntry) {
  open<cScenarioMenu>();
  selectRow(1);  // Alpha
  EXPECT_EQ(edit(cListMenu::kAuthor), L"Someone");
  EXPECT_EQ(edit(cListMenu::kVersion), L"2.5");
  EXPECT_EQ(edit(cListMenu::kDuration), L"1 May 1940 to 1 June 1940, 12 turns");
  EXPECT_EQ(edit(cListMenu::kMapSize), L"30x20");
  EXPECT_EQ(memo(cListMenu::kDescription), L"First\nSecond\n");  // a gap ends the lines
  EXPECT_EQ(memo(cListMenu::kGoals), L"Win\n");
  EXPECT_EQ(label(cListMenu::kDisabledFeatures),
            L"Switched off in this scenario: \n -purchases \n -research");
  EXPECT_FALSE(visible(cListMenu::kPreview));  // Alpha has no picture
  EXPECT_EQ(menusState().scenarioSelection, L"Alpha");

  selectRow(0);  // "50%_done": the description comes from the text base, the name is no format
  EXPECT_EQ(memo(cListMenu::kDescription), L"Objectives");
  EXPECT_EQ(edit(cListMenu::kAuthor), L"unknown");
  EXPECT_EQ(edit(cListMenu::kVersion), L"1.0");
  EXPECT_EQ(label(cListMenu::kDisabledFeatures), L"");
  EXPECT_TRUE(visible(cListMenu::kPreview));
  EXPECT_EQ(sharedTexture(3).path(), widePath(fs::path("data") / "scenarios" / "50%_done" / "image.png"));
  EXPECT_EQ(menusState().scenarioSelection, L"Half %s done");
  // A new game shows no save fields.
  EXPECT_EQ(edit(cListMenu::kSaveTurn), L"-");
}

TEST_F(ScenarioList, SavedGamesShowTheirSaveAndTheScenarioPicture) {
  open<cScenarioMenu>();
  selectTab(1);
  selectRow(0);  // Evening: picture of its scenario
  // The game date reads as the map's date label shows it.
  EXPECT_EQ(edit(cListMenu::kSaveDate), L"2001-02-03 04:05");
  EXPECT_EQ(edit(cListMenu::kSaveTurn), L"9-May-1940, turn 7");
  EXPECT_TRUE(visible(cListMenu::kPreview));
  EXPECT_EQ(sharedTexture(3).path(), widePath(fs::path("data") / "scenarios" / "50%_done" / "image.png"));
  selectRow(1);  // Quick: no turn (not the last one's), and an unsafe scenario name gives no picture
  EXPECT_EQ(edit(cListMenu::kSaveDate), L"2002-02-03 04:05");
  EXPECT_EQ(edit(cListMenu::kSaveTurn), L"-");
  EXPECT_FALSE(visible(cListMenu::kPreview));
  EXPECT_FALSE(sharedTexture(3).isLoaded());

  // Shown first, the save without a turn keeps "-".
  open<cScenarioMenu>();
  menusState().scenarioSelection = L"Quick";
  selectTab(1);
  ASSERT_EQ(list()->getSelectedIndex(), 1);
  EXPECT_EQ(edit(cListMenu::kSaveTurn), L"-");

  // The tutorial list shows save fields, "-" while its Info.ini has none:
  // its turn 0 without a date is no zero date.
  open<cTutorialMenu>();
  EXPECT_TRUE(visible(cListMenu::kSaveDate));
  EXPECT_EQ(edit(cListMenu::kSaveDate), L"-");
  EXPECT_EQ(edit(cListMenu::kSaveTurn), L"-");
}

TEST_F(ScenarioList, TheRememberedEntryIsSelectedAgain) {
  open<cScenarioMenu>();
  selectRow(2);
  // Esc over a message box is the box's.
  pushDialog(new StackDialog(684));
  ui->pressKey(27);
  EXPECT_NE(current<cScenarioMenu>(), nullptr);
  popDialogs(1);
  ui->pressKey(27);
  ASSERT_NE(current<cMainMenu>(), nullptr);
  EXPECT_FALSE(sharedTexture(8).isLoaded());
  open<cScenarioMenu>();
  EXPECT_EQ(list()->getSelectedIndex(), 2);
  // On the saved tabs the folder name is compared: "Unknown name" names no folder.
  selectTab(1);
  EXPECT_EQ(list()->getSelectedIndex(), 0);
  menusState().scenarioSelection = L"Quick";
  selectTab(1);
  EXPECT_EQ(list()->getSelectedIndex(), 1);
  // Each list remembers its own.
  open<cQuickGameMenu>();
  EXPECT_EQ(list()->getSelectedIndex(), 0);
}

TEST_F(ScenarioList, QuickGameButtonsFollowTheScenario) {
  open<cQuickGameMenu>();
  selectRow(1);  // Alpha: Axis and Allies
  EXPECT_FALSE(enabled(cListMenu::kStartComintern));
  EXPECT_TRUE(enabled(cListMenu::kStartAxis));
  selectRow(0);
  EXPECT_FALSE(enabled(cListMenu::kStartAxis));
  // Alpha has no country of the Axis: the list stays and says so.
  selectRow(1);
  ui->click(cListMenu::kStartAxis);
  EXPECT_NE(current<cQuickGameMenu>(), nullptr);
  EXPECT_EQ(presentation.textDialogs, std::vector<std::wstring>{L"684 " + std::wstring(textBase().getText("wrong_alliance"))});
}

TEST_F(ScenarioList, AnEmptyListIsInert) {
  fs::remove_all(saves);
  auto* menu = open<cQuickGameMenu>();
  selectTab(1);
  EXPECT_TRUE(fs::is_directory(saves));  // created again
  EXPECT_EQ(list()->getSize(), 0);
  EXPECT_FALSE(enabled(cListMenu::kStart));
  menu->onGuiEvent(EVENT_BUTTON_CLICKED, cListMenu::kStart, nullptr);
  menu->onGuiEvent(EVENT_BUTTON_CLICKED, cListMenu::kStartAxis, nullptr);
  EXPECT_EQ(current<cQuickGameMenu>(), menu);
  EXPECT_EQ(gGra, nullptr);
}

// A save that is no game: the loader stops on its missing files, after the
// loading screen came up with the mode the list chose.
TEST_F(ScenarioList, SavesStartAsSavedOrSavedQuickGames) {
  FatalErrorsThrow throws;
  for (int row : {0, 1}) {
    auto* menu = open<cQuickGameMenu>();
    selectTab(1);
    selectRow(row);
    EXPECT_THROW(menu->onGuiEvent(EVENT_BUTTON_CLICKED, cListMenu::kStart, nullptr), FatalError);
    auto* loading = current<cLoadingMenu>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(loading->value()),
              row == 0 ? load_mode::kSavedGame : load_mode::kSavedQuickGame);
    ui->runFrames(1);
  }
}

// A saved game holding a link (symbolic or hard), or being one, is damaged:
// the list leaves it out (the loader would refuse it) and says why in the log
// and, naming each, in a notice to the player. What an interrupted save left
// is mended first and never listed.
using HostileFolderList = ScenarioList;

// A save of `target` that stops dead at `step`, as a crash stops it: what it
// leaves is the game's own, for recovery to mend.
void saveStoppedAt(const fs::path& target, const char* step) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(60);  // never outlives the test
    SaveFolderTransaction t(target, [step](std::string_view at) {
      if (at == step) ::_exit(0);
      return 0;
    });
    writeWholeFile(t.folder() / "Info.ini", "[General_ENG]\nName = Unfinished\n");
    writeWholeFile(t.folder() / "units.csv", "");
    t.commit();
    ::_exit(1);  // the step never came
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(HostileFolderList, ASavedGameWithALinkIsLeftOut) {
  writeFile(fs::path(".") / "outside.ini", "[General_ENG]\nName = Outside\n");
  writeFile(pbemSaves / "Hard" / "Info.ini", "[General_ENG]\nName = Alpha\n");
  fs::create_hard_link("outside.ini", pbemSaves / "Hard" / "ai_memory.csv");
  saveStoppedAt(pbemSaves / "Half", "units.csv");
  writeFile(pbemSaves / "Aside" / "Info.ini", "[General_ENG]\nName = Put back\n");
  saveStoppedAt(pbemSaves / "Aside", "swap");  // the old save stood aside, the new one unfinished
  fs::create_directories(pbemSaves / "Linked");
  fs::create_symlink(fs::absolute("outside.ini"), pbemSaves / "Linked" / "Info.ini");
  writeFile(pbemSaves / "Names" / "Info.ini", "[General_ENG]\nName = Alpha\n");
  fs::create_symlink(fs::absolute("outside.ini"), pbemSaves / "Names" / "unit_names.csv");
  fs::create_directory_symlink(fs::absolute(saves / "Evening"), pbemSaves / "Elsewhere");
  LogCapture log;
  open<cScenarioMenu>();
  selectTab(2);
  EXPECT_EQ(rows(), (std::vector<std::wstring>{L"Aside;Put back;", L"Duel;Alpha;"}));
  EXPECT_FALSE(fs::exists(pbemSaves / ".Half.new"));
  ASSERT_EQ(presentation.textDialogs.size(), 1u);
  const std::wstring notice = presentation.textDialogs.back();
  for (const wchar_t* named : {L"\"Elsewhere\" is a link", L"\"Hard\": its file \"ai_memory.csv\" is a link",
                               L"\"Linked\": its file \"Info.ini\" is a link",
                               L"\"Names\": its file \"unit_names.csv\" is a link"})
    EXPECT_NE(notice.find(named), std::wstring::npos) << vsk::toUtf8(notice);
  const std::vector<std::string> lines = log.take();
  for (const fs::path& link : {pbemSaves / "Linked" / "Info.ini", pbemSaves / "Names" / "unit_names.csv",
                              pbemSaves / "Elsewhere", pbemSaves / "Hard" / "ai_memory.csv"}) {
    const std::string end = " is damaged and left out: " + vsk::getMyGamesFolder().string() + "/PBEM Saves/" +
                            link.lexically_relative(pbemSaves).string() + " is a link";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(end) != std::string::npos; }))
        << end;
  }
}

// A save killed between its two renames, then the user folder copied to a
// fresh one (a backup put back, a new machine: every inode new): the list
// puts the save back and shows it.
TEST_F(HostileFolderList, AKilledSaveInACopiedUserFolderIsListed) {
  const fs::path before = fs::path("before") / "Voskara" / "PBEM Saves";
  writeFile(before / "Aside" / "Info.ini", "[General_ENG]\nName = Put back\n");
  saveStoppedAt(before / "Aside", "swap");
  ASSERT_FALSE(fs::exists(before / "Aside"));
  fs::remove_all(pbemSaves);
  fs::copy(before, pbemSaves, fs::copy_options::recursive);
  LogCapture log;
  open<cScenarioMenu>();
  selectTab(2);
  EXPECT_EQ(rows(), (std::vector<std::wstring>{L"Aside;Put back;"}));
  EXPECT_FALSE(fs::exists(pbemSaves / ".Aside.new"));
  EXPECT_FALSE(fs::exists(pbemSaves / ".Aside.old"));
}

struct ScenarioListStart : ScenarioList {
  void SetUp() override {
    ScenarioList::SetUp();
    fs::create_directory_symlink(test::europe1939Folder(), fs::path("data") / "scenarios" / "Europe1939");
  }
};

TEST_F(ScenarioListStart, ANewScenarioLoadsToTheSettings) {
  open<cScenarioMenu>();
  selectRow(2);
  ASSERT_EQ(rows()[2], L"Europe 1939;229;100x80");
  LogCapture log;
  ui->click(cListMenu::kStart);
  ASSERT_NE(gGra, nullptr);
  EXPECT_EQ(currentGame(), gGra);
  EXPECT_EQ(gGra->loadMode, load_mode::kNewGame);
  EXPECT_EQ(gGra->getGameState(), game_state::kLoaded);
  EXPECT_NE(current<cScenarioSettingsMenu>(), nullptr);
  const auto lines = log.take();
  for (const char* line : {"sp34", "sp34a", "Creating next menu", "sp45"}) EXPECT_EQ(LogCapture::count(lines, line), 1) << line;
  EXPECT_FALSE(sharedTexture(8).isLoaded());
}

TEST_F(ScenarioListStart, AQuickGameGoesIntoPlayWithItsEvents) {
  open<cQuickGameMenu>();
  selectRow(2);
  ui->click(cListMenu::kStartAxis);
  ASSERT_NE(gGra, nullptr);
  EXPECT_EQ(currentGame(), gGra);
  EXPECT_EQ(gGra->loadMode, load_mode::kQuickAxis);
  EXPECT_EQ(currentMenu(), nullptr);  // the game screen
  EXPECT_NE(gGra->eventsOwner, nullptr);
  EXPECT_TRUE(presentation.textDialogs.empty());
}

// Fifty entries, each with a full Info.ini and a preview: the list fills and
// a row's details come up well within a frame budget. The times are printed
// for the record; the bounds only catch work that grows out of hand.
TEST_F(ScenarioList, FiftyEntriesFillAndShowTheirDetails) {
  const fs::path scenarios = fs::path("data") / "scenarios";
  std::string info = "[General_ENG]\nName = Entry\n";
  for (int line = 1; line <= 20; ++line) info += "DescriptionLine" + std::to_string(line) + " = A line of the story\n";
  for (int line = 1; line <= 10; ++line) info += "ObjectivesLine" + std::to_string(line) + " = Hold the line\n";
  info += "[Duration]\nTurns = 60\nStartDate = 1 Sep 1939\nEndDate = 1 Sep 1945\n[Map]\nSizeX = 100\nSizeY = 80\n"
          "[Misc]\nAuthor = Someone\nVersion = 1.0\nDisabledResearch = true\n";
  for (int i = 0; i < 50; ++i) {
    const fs::path entry = scenarios / ("Entry" + std::to_string(100 + i));
    writeFile(entry / "Info.ini", info);
    writeFile(entry / "image.png", std::string(512 * 512 / 8, 'x'));
  }
  auto* menu = open<cScenarioMenu>();
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  menu->fillList();
  const auto t1 = Clock::now();
  ASSERT_EQ(list()->getSize(), 53);
  selectRow(40);
  const auto t2 = Clock::now();
  EXPECT_EQ(edit(cListMenu::kMapSize), L"100x80");
  const double fillMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
  const double detailsMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
  std::printf("list of 53 entries filled in %.1f ms; details in %.2f ms\n", fillMs, detailsMs);
  RecordProperty("fill_ms", std::to_string(fillMs));
  RecordProperty("details_ms", std::to_string(detailsMs));
  EXPECT_LT(fillMs, 2000.0);
  EXPECT_LT(detailsMs, 1000.0);
}

}  // namespace
