// The scenario settings over the bundled scenario, as the loader puts them up.
#include <algorithm>
#include <chrono>
#include <thread>

#include "framework/framework.h"
#include "game/gra.h"
#include "gui/control.h"
#include "gui/list_box.h"
#include "gui/tab_frame.h"
#include "menus/list_menus.h"
#include "menus/scenario_settings_menu.h"
#include "screen_fixture.h"
#include "support/europe1939.h"
#include "world/country/country.h"
#include "game/pbem_data.h"
#include "gui/edit_box.h"
#include "gui/scroll_bar.h"
#include <fstream>

namespace {

using namespace vsk;
namespace fs = std::filesystem;
using Menu = cScenarioSettingsMenu;

// Runs the loader and the menu over the real scenario in a folder private to the running test.
// Tests reach the menu through load(), then read and drive its controls by id, and compare the
// result with gGra, the game that the loader filled.
struct ScenarioSettings : vsk::test::ScreenTest {
  // As a member it changes the working folder before SetUp runs and restores it after TearDown, so
  // the relative paths "data" and "user" below stay inside the test's own folder.
  vsk::test::InFolder folder{std::string("scenario_settings_") +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name()};
  // A plain pointer refreshed by load(). A test that puts another menu up assigns it in the same
  // call, because control(), countries() and selectCountry() go through this pointer.
  cScenarioSettingsMenu* menu = nullptr;

  void SetUp() override {
    ScreenTest::SetUp();
    fs::create_directories(fs::path("data") / "scenarios");
    // A link instead of a copy: the scenario's files are the shared originals, so a test must not
    // write below this path. The parent folder has to exist first, hence the line above.
    fs::create_directory_symlink(test::europe1939Folder(), fs::path("data") / "scenarios" / "Europe1939");
  }
  void TearDown() override {
    // The menu goes before the game, because its list rows hold pointers to the game's countries.
    // The base class then drops the UI driver and the shared textures.
    setCurrentMenu(nullptr);
    endGameAndReleaseTextures();
    ScreenTest::TearDown();
  }
  // Calls the loader's thread procedure directly on the test's thread, so the game and its menu
  // are ready when it returns. It can be called again once a test has left the menu or ended the
  // game.
  void load(int mode = load_mode::kNewGame) {
    loadGameThreadProc({fs::path("data") / "scenarios" / "Europe1939", mode}, nullptr);
    setCurrentGame(gGra);
    menu = current<Menu>();
    ASSERT_NE(menu, nullptr);
    ui->runFrames(1);
  }
  template <class T = CDXUTControl>
  T* control(int id) const {
    // The cast is unchecked: the caller must name the class that the control with this id really
    // has.
    return static_cast<T*>(menu->dialog().getControlById(id));
  }
  CDXUTListBox* countries() const { return control<CDXUTListBox>(Menu::kCountries); }
  // Sets the row and then sends the selection event through the dialog by hand, so that the menu
  // reacts as it does to a user's choice.
  void selectCountry(int row) const {
    countries()->selectItem(row, false);
    menu->dialog().sendEvent(EVENT_LISTBOX_SELECTION, true, countries());
  }
  // Joins the columns with '|', for example " <name>|Human|Easy". An empty later column still
  // shows as "||", while an empty first column leaves no separator.
  std::wstring row(int i) const {
    std::wstring out;
    for (const std::wstring& t : countries()->getItem(i)->texts) out += (out.empty() ? L"" : L"|") + t;
    return out;
  }
  bool checked(int id) const { return control<CDXUTRadioButton>(id)->getChecked(); }
};

TEST_F(ScenarioSettings, ListsThePlayableCountriesByName) {
  load();
  const std::vector<cCountry*> listed = Menu::listedCountries(*gGra);
  ASSERT_EQ(countries()->getSize(), static_cast<int>(listed.size()));
  int left = 0;
  // Counts the countries the list has to leave out. The conditions are joined by ||, so a country
  // that meets two of them still adds one, and the sum checked below comes out exact.
  for (const cCountry* c : gGra->countries) left += !c->isActive || c->isDummy() || c->politicalStrength == -1;
  EXPECT_GT(left, 0);  // the dummy at least
  EXPECT_EQ(listed.size() + static_cast<std::size_t>(left), gGra->countries.size());
  for (std::size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(countries()->getItem(static_cast<int>(i))->data, listed[i]);
    if (i > 0) {
      const std::wstring a = listed[i - 1]->getLocalizedName(), b = listed[i]->getLocalizedName();
      // Asks that the later name is not smaller than the earlier one, so equal names pass. The
      // comparison goes by character value, not by the rules of a language.
      EXPECT_FALSE(std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end())) << i;
    }
  }
  // No row has been chosen yet: the menu must come up with the first country selected and its name
  // shown.
  EXPECT_EQ(menu->selectedCountry(), listed.front());
  EXPECT_EQ(control<CDXUTStatic>(Menu::kCountryName)->getText(), listed.front()->getLocalizedName());
}

TEST_F(ScenarioSettings, RadiosFollowTheCountryAndRewriteItsRow) {
  load();
  cCountry* second = static_cast<cCountry*>(countries()->getItem(1)->data);
  // Written straight into the game after the menu was filled, so the radio checked below has to
  // come from the country at selection time, not from an earlier copy.
  second->difficulty = 0;
  // Packs both settings into one number per country: difficulty 3 under a human gives 3 * 2 + 1 =
  // 7. The flag is 0 or 1, so two different pairs cannot give the same number.
  const std::vector<int> before = [&] {
    std::vector<int> v;
    for (const cCountry* c : gGra->countries) v.push_back(c->difficulty * 2 + c->humanControlled);
    return v;
  }();
  selectCountry(1);
  EXPECT_EQ(menu->selectedCountry(), second);
  EXPECT_TRUE(checked(Menu::kComputer));
  EXPECT_TRUE(checked(Menu::kVeryHard));
  for (std::size_t i = 0; i < gGra->countries.size(); ++i)  // looking changes nothing
    EXPECT_EQ(gGra->countries[i]->difficulty * 2 + gGra->countries[i]->humanControlled, before[i]);

  ASSERT_TRUE(ui->click(Menu::kHuman));
  // The difficulty radios have consecutive ids starting at very hard, so the offset is the
  // difficulty itself: 0 is very hard, 3 easy and 4 very easy.
  ASSERT_TRUE(ui->click(Menu::kVeryHard + 3));
  EXPECT_TRUE(second->humanControlled);
  EXPECT_EQ(second->difficulty, 3);
  EXPECT_EQ(row(1), L" " + second->getLocalizedName() + L"|Human|Easy");
  ASSERT_TRUE(ui->click(Menu::kVeryEasy));
  EXPECT_EQ(second->difficulty, 4);
}

TEST_F(ScenarioSettings, AStatisticsTabRefillsOnlyTheStatistics) {
  load();
  // A row other than the first, so that a refill of the country list, which would put the
  // selection back to the top, shows up in the checks at the end.
  selectCountry(2);
  cCountry* chosen = menu->selectedCountry();
  const int rows = countries()->getSize();
  auto* stats = control<CDXUTListBox>(Menu::kStats);
  EXPECT_EQ(stats->getSize(), 8);
  control<CDXUTTabFrame>(Menu::kStatsTabs)->setSelectedTab(2, true);
  EXPECT_EQ(stats->getSize(), 16);
  EXPECT_EQ(stats->columns().size(), 3u);
  control<CDXUTTabFrame>(Menu::kStatsTabs)->setSelectedTab(3, true);
  EXPECT_EQ(stats->getSize(), 6);
  EXPECT_EQ(menu->selectedCountry(), chosen);
  EXPECT_EQ(countries()->getSize(), rows);
  EXPECT_EQ(countries()->getSelectedIndex(), 2);
}

TEST_F(ScenarioSettings, StartChecksInOrder) {
  load();
  // With no human country the later check would fail as well, so the version message in the first
  // two answers proves that the version is tested first.
  for (cCountry* c : gGra->countries) c->humanControlled = false;
  const float version = gGra->gameVersion;
  gGra->gameVersion = 1.0f;  // older than the program: refused for a new game
  ui->click(Menu::kOk);
  // The second click shows that a refusal leaves the menu usable and gives the same answer again.
  ui->click(Menu::kOk);
  gGra->gameVersion = version;
  ui->click(Menu::kOk);
  EXPECT_EQ(presentation.textDialogs,
            (std::vector<std::wstring>{L"684 " + std::wstring(textBase().getText("save_incompatible_version")),
                                       L"684 " + std::wstring(textBase().getText("save_incompatible_version")),
                                       L"684 " + std::wstring(textBase().getText("one_country_must_be_human_controlled"))}));
  EXPECT_EQ(current<Menu>(), menu);

  // A saved game is not held to the version.
  gGra->gameVersion = 1.0f;
  // Another menu over the same loaded game. The mode given here, not the one used for loading,
  // decides whether the version is checked.
  setCurrentMenu(menu = new Menu(load_mode::kSavedGame));
  presentation.textDialogs.clear();
  ui->click(Menu::kOk);
  EXPECT_EQ(presentation.textDialogs,
            std::vector<std::wstring>{L"684 " + std::wstring(textBase().getText("one_country_must_be_human_controlled"))});

  selectCountry(0);
  ui->click(Menu::kHuman);
  ui->click(Menu::kOk);
  EXPECT_EQ(currentMenu(), nullptr);
  // With a human country the start goes through: the menu is gone, the game has left its loaded
  // state and the menu's texture has been released.
  EXPECT_NE(gGra->getGameState(), game_state::kLoaded);
  EXPECT_FALSE(sharedTexture(9).isLoaded());
}

// A finished game whose player's country left the war (the reason it
// ended) still starts, to be looked at: the start hands nobody a turn.
TEST_F(ScenarioSettings, AFinishedGameWithoutAHumanCountryInTheWarStarts) {
  load();
  setCurrentMenu(menu = new Menu(load_mode::kSavedGame));
  for (cCountry* c : gGra->countries) c->humanControlled = false;
  // The one human country is also out of the war, so nobody is left who could take a turn. Without
  // gameOver this would not be the finished game under test.
  gGra->countries[0]->humanControlled = true;
  gGra->countries[0]->isActive = false;
  gGra->gameOver = true;
  gGra->gameOverReason = "game_over:_all_human-controlled_countries_annexed";
  presentation.textDialogs.clear();
  ui->click(Menu::kOk);
  EXPECT_TRUE(presentation.textDialogs.empty());
  EXPECT_EQ(currentMenu(), nullptr);
  // The worker hands the finished game back: the box again, and no turn.
  for (int waited = 0; waited < 5000 && gGra->getGameState() != game_state::kHumanInput; waited += 5)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(gGra->getGameState(), game_state::kHumanInput);
  EXPECT_FALSE(gGra->humanTurnInHand());
  EXPECT_FALSE(gGra->gameOverBoxDue) << "the box was shown";
}

TEST_F(ScenarioSettings, BackLeadsToTheListTheGameCameFrom) {
  load();
  // Esc over a message box is the box's, not the menu's.
  struct Box : StackDialog {
    std::vector<unsigned> keys;
    using StackDialog::StackDialog;
    void onKey(unsigned vk, bool down, bool) override {
      if (down) keys.push_back(vk);
    }
  };
  auto* box = new Box(684);
  pushDialog(box);
  ui->pressKey(27);
  // The keys are read before popDialogs, after which the box is not touched again.
  EXPECT_EQ(box->keys, std::vector<unsigned>{27});
  EXPECT_EQ(current<Menu>(), menu);
  popDialogs(1);
  ui->click(Menu::kBack);
  EXPECT_EQ(gGra, nullptr);
  EXPECT_EQ(currentGame(), nullptr);
  EXPECT_NE(current<cScenarioMenu>(), nullptr);

  // Built over a game loaded as a tutorial, Esc leads to the tutorial list.
  load();
  // The game itself was loaded as a new game. The mode handed to the menu is what selects the list
  // that Esc returns to.
  setCurrentMenu(menu = new Menu(load_mode::kTutorial));
  ui->pressKey(27);
  EXPECT_EQ(gGra, nullptr);
  EXPECT_NE(current<cTutorialMenu>(), nullptr);
  EXPECT_FALSE(sharedTexture(9).isLoaded());
}

}  // namespace

namespace {

using namespace vsk;
namespace fs = std::filesystem;
using Menu = cScenarioSettingsMenu;

// Adds what a PBEM game needs: the program's PBEM data, a user folder inside the test folder, and
// helpers that work the players' tab. SetUp already loads the game, so tests start with the menu
// up.
struct PbemSetup : ScenarioSettings {
  std::string oldXdg;
  sPBEMGameData data;
  void SetUp() override {
    ScenarioSettings::SetUp();
    // Copied at once, because the pointer from getenv may become invalid when the variable is set
    // on the next line. An empty copy stands for a variable to be unset again.
    if (const char* x = std::getenv("XDG_DATA_HOME")) oldXdg = x;
    setenv("XDG_DATA_HOME", fs::absolute("user").c_str(), 1);
    presentation.pbem = &data;
    // Comes last, so that the loader and the menu already find the redirected user folder and the
    // PBEM data.
    load();
  }
  void TearDown() override {
    // The menu and the game are closed while the variable still points into the test folder, and
    // the user's own setting is put back afterwards.
    ScenarioSettings::TearDown();
    if (oldXdg.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
  }
  // Sets the box and then calls the menu's handler itself, without going through the dialog's
  // routing.
  void check(int id, bool on) const {
    control<CDXUTCheckBox>(id)->setChecked(on);
    menu->onGuiEvent(EVENT_CHECKBOX_CHANGED, id, control(id));
  }
  // Saving with the last row selected appends a player: after three players the next one gets id
  // 4. The name is set after the selection event, as a user would type it.
  void addPlayer(const std::wstring& name) const {
    auto* list = control<CDXUTListBox>(Menu::kPlayers);
    list->selectItem(list->getSize() - 1, false);
    menu->onGuiEvent(EVENT_LISTBOX_SELECTION, Menu::kPlayers, list);
    control<CDXUTEditBox>(Menu::kPlayerName)->setText(name);
    menu->onGuiEvent(EVENT_BUTTON_CLICKED, Menu::kSavePlayer, nullptr);
  }
  // The row counts from 0 while player ids count from 1, so row 1 removes the player with id 2.
  void removePlayer(int row) const {
    auto* list = control<CDXUTListBox>(Menu::kPlayers);
    list->selectItem(row, false);
    menu->onGuiEvent(EVENT_LISTBOX_SELECTION, Menu::kPlayers, list);
    menu->onGuiEvent(EVENT_BUTTON_CLICKED, Menu::kRemovePlayer, nullptr);
  }
  std::vector<std::wstring> players() const {
    std::vector<std::wstring> out;
    for (const sPBEMPlayer& p : gGra->pbemPlayers) out.push_back(std::to_wstring(p.id) + L" " + p.name);
    return out;
  }
  // Countries of an alliance (a neutral country has no human player in a
  // PBEM game), in list order.
  std::vector<cCountry*> listed() const {
    std::vector<cCountry*> out;
    for (cCountry* c : Menu::listedCountries(*gGra))
      if (c->alliance != 0) out.push_back(c);
    return out;
  }
  // Finds the row by the country pointer stored in it. The result is -1 for a country that the
  // list leaves out.
  int rowOf(const cCountry* c) const {
    for (int i = 0; i < countries()->getSize(); ++i)
      if (countries()->getItem(i)->data == c) return i;
    return -1;
  }
  // Keeps the two fields in step: a player above 0 makes the country human, and 0 hands it back to
  // the computer. It writes to the game alone, so rows already in the list keep their old text.
  void give(cCountry* c, int player) const {
    c->humanControlled = player > 0;
    c->pbemPlayerId = player;
  }
  void start(const std::wstring& name) {
    control<CDXUTEditBox>(Menu::kPbemName)->setText(name);
    // Cleared so that the dialogs compared afterwards come from this start and not from an earlier
    // one.
    presentation.textDialogs.clear();
    menu->onGuiEvent(EVENT_BUTTON_CLICKED, Menu::kOk, nullptr);
  }
  // Builds the text in the form in which the presentation records it: the layout id, a blank and
  // the message.
  std::wstring said(const char* key) const { return L"684 " + std::wstring(textBase().getText(key)); }
  // Compares the country's own name, not the localized one shown in the list. A miss is reported
  // as a test failure before null is returned.
  cCountry* named(const wchar_t* name) const {
    for (cCountry* c : gGra->countries)
      if (c->name == name) return c;
    ADD_FAILURE() << "no country " << vsk::toUtf8(name);
    return nullptr;
  }
  cCountry* dummy() const {
    for (cCountry* c : gGra->countries)
      if (c->isDummy()) return c;
    return nullptr;
  }
  // The loaded game as a saved PBEM game "Duel": Germany plays for Ann (1),
  // the United Kingdom for Bob (2); the menu is made again over it.
  void openAsPbemSave() {
    gGra->pbemGame = true;
    gGra->pbemGameName = L"Duel";
    gGra->pbemPlayers = {{1, L"Ann", L"ann@example.org"}, {2, L"Bob", L"bob@example.org"}};
    give(named(L"Germany"), 1);
    give(named(L"United Kingdom"), 2);
    // A started PBEM game has its dummy under human control, as the test of a new game's start
    // checks, so the imitated save has it too.
    dummy()->humanControlled = true;
    // The menu decides on its PBEM controls when it is made, so the game's fields must be set
    // before this line.
    setCurrentMenu(menu = new Menu(load_mode::kSavedGame));
    ui->runFrames(1);
  }
  bool shown(int id) const { return control(id)->getVisible(); }
  std::wstring label(int id) const { return control<CDXUTStatic>(id)->getText(); }
};

TEST_F(PbemSetup, ThePbemBoxHandsEveryCountryBackToTheComputer) {
  listed()[0]->humanControlled = true;
  listed()[3]->humanControlled = true;
  // One human country with a player and one without: the box has to clear both fields, whichever
  // were set.
  listed()[3]->pbemPlayerId = 2;
  check(Menu::kPbemGame, true);
  EXPECT_TRUE(gGra->pbemGame);
  for (const cCountry* c : gGra->countries) {
    EXPECT_FALSE(c->humanControlled);
    EXPECT_EQ(c->pbemPlayerId, 0);
  }
}

// The player column of a PBEM game names the country's player: a human
// country whose player is unknown shows no name, not "human controlled".
TEST_F(PbemSetup, TheControllerColumnNamesThePlayerOrNone) {
  // openAsPbemSave defines players 1 and 2 and does not touch France, so the 7 is still there when
  // the list is filled.
  give(named(L"France"), 7);  // no such player
  openAsPbemSave();
  const auto starts = [&](const wchar_t* country, const std::wstring& controller) {
    // The closing '|' makes the match cover the whole column: for France the row must begin with "
    // <name>||", so a controller text of any kind would fail.
    const std::wstring want = L" " + named(country)->getLocalizedName() + L"|" + controller + L"|";
    return row(rowOf(named(country))).substr(0, want.size()) == want;
  };
  EXPECT_TRUE(starts(L"Germany", L"Ann"));
  EXPECT_TRUE(starts(L"France", L"")) << vsk::toUtf8(row(rowOf(named(L"France"))));
  EXPECT_TRUE(starts(L"Italy", textBase().getText("scenario_settings_ai_controlled")));
}

// A PBEM save's player names come from someone else's Info.ini: a ';' stays
// in its column (the countries' and the players' lists), control characters
// show escaped.
TEST_F(PbemSetup, PlayerTextsStayInTheirColumns) {
  openAsPbemSave();
  gGra->pbemPlayers[0] = {1, L"A;nn|\x01", L"a;b@example.org"};
  // The menu is made again because the player's name was changed after the first one had filled
  // its lists.
  setCurrentMenu(menu = new Menu(load_mode::kSavedGame));
  ui->runFrames(1);
  // The one control character becomes the four visible characters \x01, while ';' and '|' pass
  // unchanged. The column is read directly, since row() itself uses '|' as its separator.
  EXPECT_EQ(countries()->getItem(rowOf(named(L"Germany")))->texts[1], L"A;nn|\\x01");
  auto* list = control<CDXUTListBox>(Menu::kPlayers);
  ASSERT_GE(list->getSize(), 1);
  EXPECT_EQ(list->getItem(0)->texts, (std::vector<std::wstring>{L"A;nn|\\x01", L"a;b@example.org"}));
}

TEST_F(PbemSetup, PlayerIdsStayPositionsAndCountriesFollow) {
  check(Menu::kPbemGame, true);
  for (const wchar_t* n : {L"Ann", L"Bob", L"Cy"}) addPlayer(n);
  EXPECT_EQ(players(), (std::vector<std::wstring>{L"1 Ann", L"2 Bob", L"3 Cy"}));
  cCountry* a = listed()[0];
  cCountry* b = listed()[1];
  cCountry* c = listed()[2];
  give(a, 1);
  give(b, 2);
  give(c, 3);
  removePlayer(1);  // Bob
  EXPECT_EQ(players(), (std::vector<std::wstring>{L"1 Ann", L"2 Cy"}));
  // Cy moved up from id 3 to 2 when Bob left, and Cy's country must follow. Without that it would
  // point to a player who no longer exists.
  EXPECT_EQ(c->pbemPlayerId, 2);
  // The removed player's country goes back to the computer, with both fields cleared.
  EXPECT_EQ(b->pbemPlayerId, 0);
  EXPECT_FALSE(b->humanControlled);
  EXPECT_EQ(a->pbemPlayerId, 1);
  addPlayer(L"Dee");
  EXPECT_EQ(players(), (std::vector<std::wstring>{L"1 Ann", L"2 Cy", L"3 Dee"}));
  // A human country of a PBEM game shows its player.
  EXPECT_EQ(countries()->getItem(rowOf(c))->texts[1], L"Cy");
  // At most eight players.
  for (int i = 0; i < 10; ++i) addPlayer(L"More");
  EXPECT_EQ(gGra->pbemPlayers.size(), static_cast<std::size_t>(cGra::kMaxPbemPlayers));
}

TEST_F(PbemSetup, StartChecks) {
  check(Menu::kPbemGame, true);
  for (const wchar_t* n : {L"Ann", L"Bob", L"Cy"}) addPlayer(n);
  // One player with a country is not enough for a start. The second one, given below, is what
  // makes the settings acceptable.
  give(listed()[0], 1);
  start(L"Duel");
  EXPECT_EQ(presentation.textDialogs, std::vector<std::wstring>{said("pbem_settings_incorrect")});
  give(listed()[1], 2);  // player 3 without a country is fine
  const fs::path saves = fs::path("user") / "Voskara" / "PBEM Saves";
  fs::create_directories(saves / "Taken");
  // A folder of that name holding an Info.ini counts as an existing game, so a new game must not
  // reuse the name.
  std::ofstream(saves / "Taken" / "Info.ini") << "[Save]\n";
  struct Case {
    const wchar_t* name;
    const char* refusal;
  };
  // The first two names would lead out of the saves folder or into a nested one. They must be
  // refused before a folder is made, which the check for "a" after the loop confirms.
  for (const Case& c : {Case{L"..", "pbem_problems_directory"}, Case{L"a/b", "pbem_problems_directory"},
                        Case{L"Taken", "pbem_game_name_taken"}}) {
    start(c.name);
    EXPECT_EQ(presentation.textDialogs, std::vector<std::wstring>{said(c.refusal)}) << c.name;
    EXPECT_EQ(current<Menu>(), menu);
  }
  EXPECT_FALSE(fs::exists(saves / "a"));
  start(L"Duel");
  EXPECT_TRUE(presentation.textDialogs.empty());
  EXPECT_TRUE(fs::is_directory(saves / "Duel"));
  EXPECT_EQ(gGra->pbemGameName, L"Duel");
  EXPECT_EQ(currentMenu(), nullptr);
}

TEST_F(PbemSetup, AnUnwritableUserFolderStopsTheStart) {
  check(Menu::kPbemGame, true);
  for (const wchar_t* n : {L"Ann", L"Bob"}) addPlayer(n);
  give(listed()[0], 1);
  give(listed()[1], 2);
  fs::create_directories(fs::path("user") / "Voskara");
  // A plain file where the folder should be makes creating it fail whatever rights the user has,
  // so the test does not depend on permissions.
  std::ofstream(fs::path("user") / "Voskara" / "PBEM Saves") << "a file in the way";
  start(L"Duel");
  EXPECT_EQ(presentation.textDialogs, std::vector<std::wstring>{said("pbem_problems_directory")});
  EXPECT_EQ(current<Menu>(), menu);
}

TEST_F(PbemSetup, StartingANewGameRecordsTheFirstPlayerToMove) {
  check(Menu::kPbemGame, true);
  for (const wchar_t* n : {L"Ann", L"Bob"}) addPlayer(n);
  // Planted so that the empty list below proves that a start clears the messages of the previous
  // game.
  data.messages.push_back({2, 0, "left from an earlier game"});
  // The Axis moves first: this user is Germany's player, here number 2.
  give(named(L"Germany"), 2);
  give(named(L"France"), 1);
  start(L"Duel");
  ASSERT_EQ(currentMenu(), nullptr);
  EXPECT_EQ(data.myPlayerId, 2);
  // The player's number must also be recorded under the game's name, not just kept in the data in
  // memory, so that a later opening can recognise this user.
  EXPECT_EQ(pbemPlayerIdForGame(L"Duel", -5), 2);
  EXPECT_EQ(data.players, (std::vector<sPBEMDataPlayer>{{1, "Ann"}, {2, "Bob"}}));
  EXPECT_TRUE(data.messages.empty());
  EXPECT_TRUE(dummy()->humanControlled);
}

TEST_F(PbemSetup, SlidersOfAPbemGame) {
  // Not a PBEM game when the menu was made: no sliders, even once the box is checked.
  check(Menu::kPbemGame, true);
  for (int id : {265, 266, 267, 284, 285, 286}) EXPECT_FALSE(shown(id)) << id;

  data.fogOfWarRange = 0;
  openAsPbemSave();
  // Making the menu over a PBEM save brings up the setup information once. The menu made earlier
  // over the plain game did not.
  EXPECT_EQ(presentation.setupInfoShown, 1);
  for (int id : {265, 266, 267, 284, 285, 286}) EXPECT_TRUE(shown(id)) << id;
  for (int id = Menu::kVeryHard; id <= Menu::kVeryEasy; ++id) EXPECT_FALSE(shown(id)) << id;
  // The range belongs to the game as a whole and is shown here without being changeable, unlike
  // the difficulty slider.
  EXPECT_FALSE(control(Menu::kPbemRange)->getEnabled());
  EXPECT_EQ(label(Menu::kPbemRangeText), L"No fog of war");
  EXPECT_EQ(label(Menu::kDifficultyLabel), L"Fog of war");
  data.fogOfWarRange = 5;
  // Choosing a country refreshes the range text as well, so the new value in the data shows
  // without making the menu again.
  selectCountry(0);
  EXPECT_EQ(label(Menu::kPbemRangeText), L"5 hexes");

  auto* slider = control<CDXUTSlider>(Menu::kPbemDifficulty);
  cCountry* uk = named(L"United Kingdom");
  const int ukRow = rowOf(uk);
  struct Case {
    int difficulty, value;
    const wchar_t* text;
  };
  // The slider runs against the difficulty: value = 4 - difficulty, so 0 gives 4 and 4 gives 0. A
  // difficulty of 7 would give -3 and is held at 0, with the text of the easiest level.
  for (const Case& c : {Case{0, 4, L"Very hard"}, Case{2, 2, L"Normal"}, Case{4, 0, L"Very easy"}, Case{7, 0, L"Very easy"}}) {
    uk->difficulty = c.difficulty;
    selectCountry(ukRow);
    EXPECT_EQ(slider->getValue(), c.value) << c.difficulty;
    EXPECT_EQ(label(Menu::kPbemDifficultyText), c.text) << c.difficulty;
  }
  // Moving the slider sets the difficulty; the country stays its player's.
  slider->setValueInternal(1, true);
  EXPECT_EQ(uk->difficulty, 3);
  EXPECT_EQ(label(Menu::kPbemDifficultyText), L"Easy");
  EXPECT_TRUE(uk->humanControlled);
  EXPECT_EQ(uk->pbemPlayerId, 2);
  EXPECT_EQ(row(ukRow), L" " + uk->getLocalizedName() + L"|Bob|Easy");

  // A player added on the other tab lists the countries again from the
  // first: back on the countries tab the slider is that country's.
  uk->difficulty = 0;
  selectCountry(ukRow);
  control<CDXUTTabFrame>(Menu::kTabs)->setSelectedTab(1, true);
  for (int id : {265, 267, 284, 286}) EXPECT_FALSE(shown(id)) << id;
  addPlayer(L"Cy");
  control<CDXUTTabFrame>(Menu::kTabs)->setSelectedTab(0, true);
  for (int id : {265, 267, 284, 286}) EXPECT_TRUE(shown(id)) << id;
  ASSERT_EQ(countries()->getSelectedIndex(), 0);
  EXPECT_EQ(menu->selectedCountry(), countries()->getItem(0)->data);
  EXPECT_EQ(slider->getValue(), 4 - menu->selectedCountry()->difficulty);
  EXPECT_NE(slider->getValue(), 4);
}

TEST_F(PbemSetup, ASavedGameRefusesThePlayerWhoHasMoved) {
  struct Case {
    const char* what;
    int recorded;          // this user's record in "repo.dat"; 0: none
    bool germanyMoved;     // then the United Kingdom (Bob, 2) is to move
    bool dummyToMove;
    bool refused;
    // The player id expected in the data and in the record after the start; 0 where the start is
    // refused and the data must stay untouched.
    int me;
  };
  for (const Case& c : {Case{"Ann's turn, Ann opens", 1, false, false, false, 1},
                        Case{"Bob's turn, Ann opens", 1, true, false, true, 0},
                        Case{"the dummy's turn, Ann opens", 1, true, true, false, 1},
                        Case{"a first opening is the player to move", 0, true, false, false, 2}}) {
    SCOPED_TRACE(c.what);
    // Removes the record that the previous case left, so that "none" really means none.
    fs::remove_all("user");
    if (c.recorded) {
      // The name must equal the one openAsPbemSave gives the game, since the record is looked up
      // by it.
      ASSERT_TRUE(writeRepoRecord(c.recorded, L"Duel"));
    }
    data.myPlayerId = 0;
    openAsPbemSave();
    // Germany's finished turn passes the move to the United Kingdom. A user recorded as player 1
    // is then refused, while one without a record is taken to be player 2.
    named(L"Germany")->finishedTurn = c.germanyMoved;
    // When the dummy is to move, the recorded player is let in although Germany's turn is over.
    if (c.dummyToMove) gGra->temp.currentCountry = dummy();
    presentation.textDialogs.clear();
    ui->click(Menu::kOk);
    if (c.refused) {
      EXPECT_EQ(presentation.textDialogs, std::vector<std::wstring>{said("pbem_already_played_turn")});
      EXPECT_EQ(current<Menu>(), menu);
      EXPECT_EQ(data.myPlayerId, 0);
      // Leaves the refused game through the menu; the started one is ended directly in the other
      // branch. Both make way for the fresh load after them.
      ui->click(Menu::kBack);
    } else {
      EXPECT_TRUE(presentation.textDialogs.empty());
      EXPECT_EQ(currentMenu(), nullptr);
      EXPECT_EQ(data.myPlayerId, c.me);
      EXPECT_EQ(pbemPlayerIdForGame(L"Duel", -5), c.me);
      endGameAndReleaseTextures();
    }
    // The case changed turns, players and countries, so the next one needs a newly loaded game.
    load();
  }
}

}  // namespace
