// A PBEM game passed between two users through the menus: each user has a
// folder of their own (XDG_DATA_HOME) and a program of their own (the PBEM
// data record); only the game's folder goes from one to the other.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/text.h"
#include "framework/framework.h"
#include "game/gra.h"
#include "game/pbem_data.h"
#include "gui/control.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "gui/scroll_bar.h"
#include "gui/tab_frame.h"
#include "menus/list_menus.h"
#include "menus/scenario_settings_menu.h"
#include "screen_fixture.h"
#include "support/europe1939.h"
#include "world/country/country.h"

namespace {

using namespace vsk;
namespace fs = std::filesystem;
using Settings = cScenarioSettingsMenu;

constexpr const char* kExchangeGame = "e2e-pbem";

struct PbemSetupTwoFolders : vsk::test::ScreenTest {
  vsk::test::InFolder folder{"pbem_exchange"};
  std::string oldXdg;
  // One program per user.
  sPBEMGameData programA, programB;

  void SetUp() override {
    ScreenTest::SetUp();
    if (const char* x = std::getenv("XDG_DATA_HOME")) oldXdg = x;
    menusState() = {};
    fs::create_directories(fs::path("data") / "scenarios");
    fs::create_directory_symlink(test::europe1939Folder(), fs::path("data") / "scenarios" / "Europe1939");
  }
  void TearDown() override {
    quit();
    if (oldXdg.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    ScreenTest::TearDown();
  }

  void asUser(const char* user, sPBEMGameData& program) {
    setenv("XDG_DATA_HOME", fs::absolute(user).c_str(), 1);
    presentation.pbem = &program;
  }
  static fs::path gameFolder(const char* user) { return fs::path(user) / "Voskara" / "PBEM Saves" / kExchangeGame; }
  void quit() {
    setCurrentMenu(nullptr);
    endGameAndReleaseTextures();
  }

  template <class T = CDXUTControl>
  T* control(int id) const {
    return static_cast<T*>(dynamic_cast<cMenu*>(currentMenu())->dialog().getControlById(id));
  }
  void select(int listId, int row) const {
    auto* list = control<CDXUTListBox>(listId);
    list->selectItem(row, false);
    list->dialog()->sendEvent(EVENT_LISTBOX_SELECTION, true, list);
  }

  // The scenario list on a tab, its row of `entry` (a folder name) started.
  void startFromList(int tab, const std::string& entry) {
    auto* list = new cScenarioMenu();
    setCurrentMenu(list);
    list->fillList();
    ui->runFrames(1);
    control<CDXUTTabFrame>(cListMenu::kTabs)->setSelectedTab(tab, true);
    bool found = false;
    for (int row = 0; row < control<CDXUTListBox>(cListMenu::kList)->getSize() && !found; ++row) {
      select(cListMenu::kList, row);
      found = list->selectedFolder().filename() == entry;
    }
    ASSERT_TRUE(found) << entry;
    ASSERT_TRUE(ui->click(cListMenu::kStart));
    ASSERT_NE(current<Settings>(), nullptr);
    ui->runFrames(1);
  }

  cCountry* named(const wchar_t* name) const {
    for (cCountry* c : gGra->countries)
      if (c->name == name) return c;
    return nullptr;
  }
  // On the countries tab: the country played by the combo's player `index`.
  void give(const wchar_t* country, int index) {
    auto* list = control<CDXUTListBox>(Settings::kCountries);
    int row = 0;
    while (row < list->getSize() && list->getItem(row)->data != named(country)) ++row;
    ASSERT_LT(row, list->getSize());
    select(Settings::kCountries, row);
    // The player's combo comes up once the country is human.
    auto* combo = control<CDXUTComboBox>(Settings::kPbemPlayer);
    EXPECT_FALSE(combo->getVisible());
    ASSERT_TRUE(ui->click(Settings::kHuman));
    ui->runFrames(1);
    ASSERT_TRUE(combo->getVisible());
    combo->setSelectedByIndex(index);
    combo->dialog()->sendEvent(EVENT_COMBOBOX_SELECTION_CHANGED, true, combo);
  }
  void addPlayer(const wchar_t* name, const wchar_t* mail) {
    select(Settings::kPlayers, control<CDXUTListBox>(Settings::kPlayers)->getSize() - 1);
    control<CDXUTEditBox>(Settings::kPlayerName)->setText(name);
    control<CDXUTEditBox>(Settings::kPlayerMail)->setText(mail);
    ASSERT_TRUE(ui->click(Settings::kSavePlayer));
  }

  // Frames run while the worker plays, until a human country has the input.
  bool waitForHumanTurn() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
      const cCountry* c = gGra ? gGra->temp.currentCountry : nullptr;
      if (gGra && gGra->getGameState() == game_state::kHumanInput && c && c->isHumanControlled()) return true;
      ui->runFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // The hand-over messages shown so far.
  std::vector<std::wstring> handOvers() const {
    std::vector<std::wstring> out;
    for (const std::wstring& t : presentation.textDialogs)
      if (t.find(L"Send the game's folder to") != std::wstring::npos) out.push_back(t);
    return out;
  }
  // Ends human turns until one hands the game over; the countries that
  // ended theirs.
  std::vector<std::wstring> playUntilHandOver() {
    std::vector<std::wstring> played;
    const std::size_t before = handOvers().size();
    for (int turns = 0; turns < 8 && handOvers().size() == before; ++turns) {
      if (!waitForHumanTurn()) {
        ADD_FAILURE() << "no human turn came";
        break;
      }
      played.push_back(gGra->temp.currentCountry->name);
      endHumanTurn();
      ui->runFrames(1);
    }
    return played;
  }
};

TEST_F(PbemSetupTwoFolders, TheGameGoesBackAndForthWithItsChat) {
  // User A sets the game up and plays Germany's turn.
  asUser("userA", programA);
  startFromList(0, "Europe1939");
  control<CDXUTTabFrame>(Settings::kTabs)->setSelectedTab(1, true);
  ASSERT_TRUE(ui->click(Settings::kPbemGame));
  ASSERT_TRUE(gGra->pbemGame);
  control<CDXUTEditBox>(Settings::kPbemName)->setText(vsk::fromUtf8(kExchangeGame));
  addPlayer(L"Anna", L"anna@example.org");
  addPlayer(L"Bruno", L"bruno@example.org");
  control<CDXUTTabFrame>(Settings::kTabs)->setSelectedTab(0, true);
  give(L"Germany", 0);
  give(L"United Kingdom", 1);
  give(L"France", 1);
  EXPECT_EQ(named(L"Germany")->pbemPlayerId, 1);
  EXPECT_EQ(named(L"France")->pbemPlayerId, 2);
  ASSERT_TRUE(ui->click(Settings::kOk));
  ASSERT_EQ(currentMenu(), nullptr) << (presentation.textDialogs.empty() ? "" : toUtf8(presentation.textDialogs.back()));
  EXPECT_EQ(programA.myPlayerId, 1);

  ASSERT_TRUE(waitForHumanTurn());
  EXPECT_EQ(gGra->temp.currentCountry, named(L"Germany"));
  const int firstTurn = gGra->turnCounter;
  programA.messages.push_back({programA.myPlayerId, 0, "Greetings from Berlin"});
  EXPECT_EQ(playUntilHandOver(), std::vector<std::wstring>{L"Germany"});
  ASSERT_EQ(handOvers().size(), 1u);
  EXPECT_NE(handOvers()[0].find(L"to Bruno (bruno@example.org)"), std::wstring::npos) << toUtf8(handOvers()[0]);
  quit();

  // A's own save is refused to A: Bruno is to move.
  presentation.textDialogs.clear();
  startFromList(2, kExchangeGame);
  ui->click(Settings::kOk);
  EXPECT_EQ(presentation.textDialogs,
            std::vector<std::wstring>{L"684 " + std::wstring(textBase().getText("pbem_already_played_turn"))});
  EXPECT_NE(current<Settings>(), nullptr);
  quit();

  // The folder alone goes to user B, who reads A's line and plays both
  // Allied countries.
  fs::create_directories(gameFolder("userB").parent_path());
  fs::copy(gameFolder("userA"), gameFolder("userB"), fs::copy_options::recursive);
  asUser("userB", programB);
  startFromList(2, kExchangeGame);
  ui->click(Settings::kOk);
  ASSERT_EQ(currentMenu(), nullptr) << (presentation.textDialogs.empty() ? "" : toUtf8(presentation.textDialogs.back()));
  EXPECT_EQ(programB.myPlayerId, 2);
  EXPECT_EQ(presentation.chatShown, std::vector<std::string>{"1 Greetings from Berlin"});
  programB.messages.push_back({programB.myPlayerId, 0, "Greetings from London"});
  presentation.textDialogs.clear();
  EXPECT_EQ(playUntilHandOver(), (std::vector<std::wstring>{L"United Kingdom", L"France"}));
  ASSERT_EQ(handOvers().size(), 1u);
  EXPECT_NE(handOvers()[0].find(L"to Anna (anna@example.org), who plays Germany"), std::wstring::npos)
      << toUtf8(handOvers()[0]);
  quit();

  // Back to A, a new run of A's program: A moves again and reads B's line.
  fs::remove_all(gameFolder("userA"));
  fs::copy(gameFolder("userB"), gameFolder("userA"), fs::copy_options::recursive);
  programA = sPBEMGameData();
  asUser("userA", programA);
  presentation.chatShown.clear();
  startFromList(2, kExchangeGame);
  ui->click(Settings::kOk);
  ASSERT_EQ(currentMenu(), nullptr) << (presentation.textDialogs.empty() ? "" : toUtf8(presentation.textDialogs.back()));
  EXPECT_EQ(programA.myPlayerId, 1);
  EXPECT_EQ(presentation.chatShown, (std::vector<std::string>{"1 Greetings from Berlin", "2 Greetings from London"}));
  ASSERT_TRUE(waitForHumanTurn());
  EXPECT_EQ(gGra->temp.currentCountry, named(L"Germany"));
  EXPECT_EQ(gGra->turnCounter, firstTurn + 1) << "the computer played the rest of the impulse on A's side";
}

}  // namespace
