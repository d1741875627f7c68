// A game of the bundled data played through the real dialogs and menus: Esc
// leads back from every dialog and menu, abandoning a game asks first, and
// between two players of one screen the turn passes behind a covering banner.
#include <algorithm>
#include <functional>
#include <string>

#include "content/content_fixture.h"
#include "core/format.h"
#include "game/temp.h"
#include "dialogs/game_presentation.h"
#include "dialogs/save_dialog.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/text_dialog.h"
#include "gui/list_box.h"
#include "framework/dialog_stack.h"
#include "game/gra.h"
#include "menus/main_menu.h"
#include "menus/pause_menu.h"
#include "menus/scenario_settings_menu.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

using namespace vsk;
namespace fs = std::filesystem;

constexpr unsigned kEsc = 0x1B, kEnter = 0x0D, kF1 = 0x70, kF12 = 0x7B;

struct PlayedGame : vsk::test::ContentTest {
  // The Polish campaign's scenario as an ordinary game (not the tutorial),
  // with these countries human, at the first human turn.
  bool startGame(std::initializer_list<const wchar_t*> humans) {
    loadGameThreadProc({fs::path("data") / "scenarios" / "Tutorial", load_mode::kNewGame});
    if (!gGra || !current<cScenarioSettingsMenu>()) return false;
    setCurrentGame(gGra);
    for (cCountry* c : gGra->countries)
      if (!c->isDummy())
        c->humanControlled = std::find_if(humans.begin(), humans.end(), [&](const wchar_t* n) { return c->name == n; }) !=
                             humans.end();
    ui->click(cScenarioSettingsMenu::kOk);
    return gGra && waitFor([] { return gGra->getGameState() == game_state::kHumanInput; });
  }
  bool paused() const { return current<cPauseMenu>() != nullptr; }
  bool pause() {
    ui->pressKey(kEsc);
    return waitFor([&] { return paused(); }, 5000);
  }
  cDialogNowejTury* banner() const { return dynamic_cast<cDialogNowejTury*>(currentDialog()); }
};

struct EscKey : PlayedGame {};

TEST_F(EscKey, LeadsBackFromEveryDialogAndMenuAsItsCloseOrNoButtonDoes) {
  ASSERT_TRUE(startGame({L"Germany"}));
  if (banner()) ui->pressKey(kEnter);
  ASSERT_EQ(currentDialog(), nullptr);
  const cCountry* player = gGra->temp.currentCountry;
  struct Case {
    const char* what;
    std::function<void()> open;
    int dialog;           // the dialog that comes up; 0: the pause menu itself
    bool pauseMenuAfter;  // Esc leads back to the pause menu, not to the map
  };
  auto key = [&](unsigned vk) { return [this, vk] { ui->pressKey(vk); }; };
  auto fromPause = [&](int button) {
    return [this, button] {
      ASSERT_TRUE(pause());
      ui->click(button);
    };
  };
  const Case cases[] = {
      {"convoys (C)", key('C'), 940, false},
      {"purchase (P)", key('P'), 740, false},
      {"research (T)", key('T'), 790, false},
      {"reports (R)", key('R'), 810, false},
      {"units manager (U)", key('U'), 480, false},
      {"hotkeys (I)", key('I'), 667, false},
      {"end-turn question (Q)", key('Q'), 701, false},
      {"settings (F1)", key(kF1), 82, false},
      {"cheats (F12)", key(kF12), 630, false},
      {"pause menu", [this] { ASSERT_TRUE(pause()); }, 0, false},
      {"save dialog of the pause menu", fromPause(273), 254, true},
      {"settings of the pause menu", fromPause(274), 82, true},
      {"abandon question", fromPause(275), 8000, true},
      {"exit question", fromPause(276), 8000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.open();
    if (c.dialog != 0) {
      ASSERT_NE(findDialogOnStack(c.dialog), nullptr) << "it did not open";
    }
    ui->pressKey(kEsc);
    ui->runFrames(1);
    EXPECT_EQ(currentDialog(), nullptr);
    EXPECT_EQ(paused(), c.pauseMenuAfter);
    if (c.pauseMenuAfter) ui->pressKey(kEsc);  // and from the pause menu back to the map
    EXPECT_EQ(currentMenu(), nullptr);
    ASSERT_NE(gGra, nullptr);
    EXPECT_EQ(gGra->getGameState(), game_state::kHumanInput);
    EXPECT_EQ(gGra->temp.currentCountry, player) << "the turn went on";
  }
}

// What the pause menu opens leads back to it: the preferences (their screen,
// titled as from the main menu) on OK, the save dialog on Back and once the
// game is saved.
TEST_F(PlayedGame, ThePauseMenusPreferencesAndSaveLeadBackToIt) {
  ASSERT_TRUE(startGame({L"Germany"}));
  if (banner()) ui->pressKey(kEnter);
  const auto titleShown = [&] {
    for (const std::wstring& c : ui->drawn(L"text "))
      if (c.find(L"\"Preferences\"") != std::wstring::npos) return true;
    return false;
  };
  ASSERT_TRUE(pause());
  ui->click(274);
  ASSERT_NE(findDialogOnStack(82), nullptr);
  ui->runFrames(1);
  EXPECT_TRUE(titleShown());
  ui->click(181);  // OK
  ui->runFrames(1);
  EXPECT_EQ(currentDialog(), nullptr);
  EXPECT_TRUE(paused()) << "OK leads back to the pause menu";
  EXPECT_EQ(gGra->getGameState(), game_state::kPaused);

  ui->click(273);
  ASSERT_NE(findDialogOnStack(254), nullptr);
  ui->click(259);  // Back
  ui->runFrames(1);
  EXPECT_EQ(currentDialog(), nullptr);
  EXPECT_TRUE(paused()) << "Back leads back to the pause menu";

  ui->click(273);
  ASSERT_NE(findDialogOnStack(254), nullptr);
  ui->click(260);  // Save, under the name the box offers
  ui->runFrames(1);
  // The message that the game was saved, over the dialog; its OK closes both.
  auto* saved = dynamic_cast<cDialogTekstowy*>(currentDialog());
  ASSERT_NE(saved, nullptr);
  ui->pressKey(kEnter);
  ui->runFrames(1);
  EXPECT_EQ(currentDialog(), nullptr) << "the dialog closes once the game is saved";
  EXPECT_TRUE(paused());
  // The save is in the list the next time the dialog opens.
  ui->click(273);
  auto* save = dynamic_cast<cDialogZapisuGry*>(currentDialog());
  ASSERT_NE(save, nullptr);
  auto* list = save->gui().get<CDXUTListBox>(cDialogZapisuGry::kSaveList, DXUT_CONTROL_LISTBOX);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getSize(), 1);
  ui->click(cDialogZapisuGry::kSaveExit);
  ASSERT_TRUE(paused());
  ui->pressKey(kEsc);
  EXPECT_EQ(gGra->getGameState(), game_state::kHumanInput);
}

TEST_F(EscKey, LeavesThePreferencesOfTheMainMenu) {
  setCurrentMenu(new cSettingsMenu());
  ui->runFrames(1);
  ASSERT_NE(findDialogOnStack(82), nullptr);
  ui->pressKey(kEsc);
  ui->runFrames(1);
  EXPECT_EQ(currentDialog(), nullptr);
  EXPECT_NE(current<cMainMenu>(), nullptr);
}

// The preferences screen hosts the settings dialog: when another menu takes
// the screen's place, the dialog goes with it instead of staying over the
// new menu.
TEST_F(PlayedGame, AMenuChangeClosesTheSettingsDialogOfThePreferences) {
  setCurrentMenu(new cSettingsMenu());
  ui->runFrames(1);
  ASSERT_NE(findDialogOnStack(82), nullptr);
  open<cScenarioMenu>();
  EXPECT_EQ(currentDialog(), nullptr);
  EXPECT_NE(current<cScenarioMenu>(), nullptr);
}

struct Abandon : PlayedGame {};

TEST_F(Abandon, AsksFirstAndOnlyYesEndsTheGame) {
  ASSERT_TRUE(startGame({L"Germany"}));
  if (banner()) ui->pressKey(kEnter);
  ASSERT_TRUE(pause());
  for (int answer : {0, 764}) {  // Esc, then the no button
    ui->click(275);
    ASSERT_NE(findDialogOnStack(8000), nullptr) << "no question";
    if (answer) ui->click(answer);
    else ui->pressKey(kEsc);
    EXPECT_EQ(currentDialog(), nullptr);
    EXPECT_TRUE(paused());
    ASSERT_NE(gGra, nullptr);
  }
  ui->click(275);
  ui->click(763);
  EXPECT_EQ(gGra, nullptr);
  EXPECT_EQ(currentGame(), nullptr);
  EXPECT_EQ(currentDialog(), nullptr);
  EXPECT_NE(current<cScenarioMenu>(), nullptr);
}

struct Hotseat : PlayedGame {};

// Germany and Poland on one screen: each turn, the first one's included,
// begins behind a banner that covers the map and the panels; the next
// player's view shows once the banner is closed.
TEST_F(Hotseat, EachPlayersTurnBeginsBehindACoverTheyClose) {
  ASSERT_TRUE(startGame({L"Germany", L"Poland"}));
  const auto coveredFor = [&](const cCountry* c) {
    cDialogNowejTury* b = banner();
    return b && b->coversScreen() && c && b->countryId == c->id;
  };
  const auto coverDrawn = [&] {
    ui->clearDrawn();
    ui->runFrames(1);
    const auto fills = ui->drawn(vsk::format(L"fill 0,0-1024,768 %08X", kHandOverCoverColour));
    return !fills.empty();
  };
  const cCountry* first = gGra->temp.currentCountry;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(coveredFor(first)) << "no cover before the first player's first turn";
  EXPECT_TRUE(coverDrawn());
  ui->clickAt(10, 10);  // anywhere: the map behind takes no click
  ASSERT_EQ(currentDialog(), nullptr);
  EXPECT_FALSE(coverDrawn());

  ui->pressKey('Q');
  if (findDialogOnStack(701)) ui->click(705);  // the end-turn question's yes
  ASSERT_TRUE(waitFor([&] {
    return gGra->getGameState() == game_state::kHumanInput && gGra->temp.currentCountry != first;
  }));
  const cCountry* second = gGra->temp.currentCountry;
  EXPECT_TRUE(second->isHumanControlled());
  EXPECT_TRUE(coveredFor(second)) << "the next player's turn showed without the cover";
  EXPECT_TRUE(coverDrawn());
  ui->pressKey(kEnter);
  EXPECT_EQ(currentDialog(), nullptr);

  // The second player's own unit, clicked on the map, opens the unit panel.
  ui->runFrames(30);  // the camera's glide to the player's country
  const cUnit* own = nullptr;
  int x = 0, y = 0;
  for (const cJednostkaLadowa* u : gGra->landUnits) {
    if (u->countryId != second->id || u->hexX < 0) continue;
    const float px = 83.0f * static_cast<float>(u->hexX) + 53.0f;
    const float py = 98.0f * static_cast<float>(u->hexY) + 49.0f + (u->hexX % 2 == 0 ? 49.0f : 0.0f);
    x = static_cast<int>((px + 30.0f - gGra->map->viewX) * mapScale) + 512;
    y = static_cast<int>((py + 36.0f - gGra->map->viewY) * mapScale) + 384;
    if (x > 300 && x < 800 && y > 150 && y < 600) {
      own = u;
      break;
    }
  }
  ASSERT_NE(own, nullptr) << "no unit of the second player in sight";
  ASSERT_TRUE(presentation.isPanelHidden(vsk::Panel::Unit));
  ui->clickAt(x, y);
  ui->runFrames(2);
  EXPECT_EQ(gGra->temp.selectedUnit, own);
  EXPECT_FALSE(presentation.isPanelHidden(vsk::Panel::Unit)) << "the unit panel stays closed on selection";
}

}  // namespace
