#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <set>

#include "core/delays.h"
#include "dialog_fixture.h"
#include "game/actions.h"
#include "dialogs/dialog_state.h"
#include "dialogs/units_dialog.h"
#include "game/input/map_actions.h"
#include "game/actions.h"
#include "gui/list_box.h"
#include "gui/tab_frame.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/map.h"
#include "world/sea_graph.h"

using namespace vsk;
using namespace vsk::test;

namespace {

// A reserve unit whose deploy hexes are granted, so the pick can be followed
// without the deploy rules.
struct DeployableLand : cJednostkaLadowa {
  int markAttackableHexes(bool mark) override {
    if (mark) ++marked;
    return 1;
  }
  int marked = 0;
};

class UnitsManager : public GameDialogFixture {
 protected:
  void SetUp() override {
    GameDialogFixture::SetUp();
    addCountries(game, {{.alliance = 1, .human = true}, {.alliance = 2}});
    game.temp.currentCountry = game.countries[0];
    sWezelGrafuMorz n;
    n.id = 1;
    n.name = L"Baltic";
    n.mainX = 4;
    n.mainY = 2;
    game.seaGraph.nodes().push_back(n);
    savedState = dialogState();
    savedDelay = getDelay(kDelayHumanDeployAfter);
  }
  void TearDown() override {
    dialogState() = savedState;
    setDelay(kDelayHumanDeployAfter, savedDelay);
    GameDialogFixture::TearDown();
  }
  cJednostkaLadowa* addLand(int type, int x, int y, int country = 1) {
    auto* u = new cJednostkaLadowa();
    u->id = ++nextId;
    u->type = type;
    u->countryId = country;
    u->name = format("Land %d", u->id);
    u->hexX = x;
    u->hexY = y;
    game.landUnits.push_back(u);
    return u;
  }
  template <class T = cJednostkaLadowa>
  T* addReserve(int type, int availableIn) {
    auto* u = new T();
    u->id = ++nextId;
    u->type = type;
    u->countryId = 1;
    u->name = format("Reserve %d", u->id);
    u->availableInTurns = availableIn;
    u->inReserve = true;
    game.reservePool.push_back(u);
    return u;
  }
  cJednostkaMorska* addShip() {
    auto* f = new cFleet();
    f->id = ++game.fleetIdCounter;
    f->countryId = 1;
    f->seaNodeId = 1;
    f->name = L"Home Fleet";
    game.fleets.push_back(f);
    return shipIn(f, ++nextId, 41, L"Hood");
  }
  void open(bool toDeploy) { pushDialog(new cDialogJednostek(1, toDeploy)); }
  CDXUTListBox* list() const { return static_cast<CDXUTListBox*>(control(cDialogJednostek::kList)); }
  CDXUTTabFrame* tabs(int id) const { return static_cast<CDXUTTabFrame*>(control(id)); }
  bool checked(int id) const { return static_cast<CDXUTCheckBox*>(control(id))->getChecked(); }
  cUnit* selected() const { return dialogState().unitsSelectedUnit; }

  int nextId = 0;
  sDialogState savedState;
  float savedDelay = 0;
};

TEST_F(UnitsManager, FiltersModeAndAutoCentreSurviveClosingAndReopening) {
  addLand(0, 1, 1);
  addLand(2, 2, 1);
  addLand(0, 3, 1, 2);  // another country's
  open(false);
  ASSERT_EQ(list()->getSize(), 2);
  key('0');  // every land box off: nothing listed
  EXPECT_EQ(list()->getSize(), 0);
  EXPECT_EQ(dialogState().unitFilterLand & 0x7Fu, 0u);
  key('3');  // the third box: type 2
  ASSERT_EQ(list()->getSize(), 1);
  EXPECT_EQ(selected()->type, 2);
  key('A');
  key('D');
  EXPECT_EQ(dialogState().unitsListMode, 1);
  EXPECT_FALSE(control(cDialogJednostek::kAutoCenter)->getEnabled());
  key(27);
  ASSERT_EQ(currentDialog(), nullptr);

  open(false);  // the manager's own button: the mode last used
  EXPECT_EQ(tabs(cDialogJednostek::kModeTabs)->getSelectedTab(), 1);
  EXPECT_FALSE(checked(484));
  EXPECT_TRUE(checked(486));
  EXPECT_FALSE(checked(cDialogJednostek::kAutoCenter));
  EXPECT_FALSE(control(cDialogJednostek::kAutoCenter)->getVisible()) << "opened in the reserve list";
  key('M');
  key(13);  // the reserve is empty, but M switched back to the map: Select works
  EXPECT_EQ(currentDialog(), nullptr);
}

// The one-letter marks and the strength figure are explained below the list,
// for the kind of units listed; the reserve lists need no legend.
TEST_F(UnitsManager, TheLegendFollowsTheTabAndTheMode) {
  addLand(0, 1, 1);
  open(false);
  const auto legend = [&] { return static_cast<CDXUTStatic*>(control(cDialogJednostek::kLegend))->getText(); };
  EXPECT_EQ(legend(), L"units_mgr_legend_land");
  key(39);  // Right: the air tab
  EXPECT_EQ(legend(), L"units_mgr_legend_air");
  key(39);
  EXPECT_EQ(legend(), L"units_mgr_legend_naval");
  key('D');
  EXPECT_EQ(legend(), L"");
  key('M');
  EXPECT_EQ(legend(), L"units_mgr_legend_naval");
}

TEST_F(UnitsManager, KeyTable) {
  for (int t = 0; t < 3; ++t) addLand(t, t, 0);
  open(false);
  CDXUTTabFrame* types = tabs(cDialogJednostek::kTypeTabs);
  struct Case {
    const char* what;
    unsigned key;
    int tab;            // expected tab afterwards
    int row;            // expected selected row afterwards
    unsigned landBits;  // expected low bits of the land filter
  };
  const Case cases[] = {
      {"Up at the first row stays", 38, 0, 0, 0x7F},
      {"Down moves one row", 40, 0, 1, 0x7F},
      {"Down again", 40, 0, 2, 0x7F},
      {"Down at the last row stays", 40, 0, 2, 0x7F},
      {"8 does nothing", '8', 0, 2, 0x7F},
      {"keypad 2 toggles the second box", 98, 0, 0, 0x7D},
      {"7 toggles the seventh box", '7', 0, 0, 0x3D},
      {"9 checks every box", '9', 0, 0, 0x7F},
      {"keypad 0 unchecks every box", 96, 0, -1, 0x00},
      {"9 again", 105, 0, 0, 0x7F},
      {"Left at the first tab stays", 37, 0, 0, 0x7F},
      {"Right to air", 39, 1, -1, 0x7F},
      {"Right to naval", 39, 2, -1, 0x7F},
      {"Right at the last tab stays", 39, 2, -1, 0x7F},
      {"7 on the naval tab has no box", '7', 2, -1, 0x7F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    key(c.key);
    EXPECT_EQ(types->getSelectedTab(), c.tab);
    EXPECT_EQ(list()->getSize() > 0 ? list()->getSelectedIndex() : -1, c.row);
    EXPECT_EQ(dialogState().unitFilterLand & 0x7Fu, c.landBits);
  }
  EXPECT_EQ(dialogState().unitFilterNaval & 0x3Fu, 0x3Fu);
}

TEST_F(UnitsManager, ReserveUnitNotYetAvailableCannotBeDeployed) {
  dialogState().unitsListMode = 0;
  addReserve(0, 2);
  open(true);  // the units-ready indicator opens the reserve even after the map list
  EXPECT_EQ(dialogState().unitsListMode, 1);
  ASSERT_EQ(list()->getSize(), 1);
  EXPECT_EQ(list()->getItem(0)->texts.back(), L"units_mgr_units_list_avail_in_2_turns");
  EXPECT_FALSE(control(cDialogJednostek::kAction)->getEnabled());
  EXPECT_EQ(control(cDialogJednostek::kAction)->getTooltip(), L"units_mgr_deploy_hint_not_ready_to_deploy");
  key(13);  // Enter only clicks an enabled button
  EXPECT_TRUE(top()->isVisible());
  EXPECT_EQ(game.temp.mapActionMode, map_action::kNone);
}

// The Deploy button is the deployment's test before a hex is picked, on a
// table of the reserve unit's states; Enter starts the pick only where it
// allows one.
TEST_F(UnitsManager, TheDeployButtonIsItsActionsTest) {
  using vsk::Refusal;
  struct Case {
    const char* what;
    bool deployable;  // a hex granted
    int availableIn;
    void (*set)(cGra& game);
    Refusal reason;
  };
  const auto none = [](cGra&) {};
  const Case cases[] = {
      {"ready", true, 0, none, Refusal::kNone},
      {"not ready", true, 2, none, Refusal::kDeployNotReady},
      {"no hex for it", false, 0, none, Refusal::kDeployNoDestination},
      {"the game over", true, 0, [](cGra& g) { g.gameOver = true; }, Refusal::kDeployGameOver},
      {"another country's turn", true, 0, [](cGra& g) { g.temp.currentCountry = g.countries[1]; },
       Refusal::kNotOwnedUnit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.gameOver = false;
    game.temp.currentCountry = game.countries[0];
    game.temp.mapActionMode = map_action::kNone;
    cJednostkaLadowa* unit = c.deployable ? addReserve<DeployableLand>(0, c.availableIn) : addReserve(0, c.availableIn);
    c.set(game);
    const actions::Result test =
        actions::deployNear(game, *unit, actions::kAnyHex, actions::kAnyHex, actions::Actor::kPlayer, actions::Mode::kTest);
    EXPECT_EQ(test.reason, c.reason);
    open(true);
    expectButtonIsTheTest(control(cDialogJednostek::kAction), test);
    key(13);
    EXPECT_EQ(game.temp.mapActionMode, test ? map_action::kDeployLand : map_action::kNone);
    clearDialogStack();
    dialogState().unitsSelectedUnit = nullptr;
    std::erase(game.reservePool, unit);
    delete unit;
  }
}

// The deployment refuses a hex a unit holds (the two would share it) and a
// unit already on the map (which would stand twice in the lists); a free
// hex beside an own city takes the reserve unit.
TEST_F(UnitsManager, ADeploymentTakesOnlyAReserveUnitToAFreeHex) {
  using vsk::Refusal;
  addCity(game, 1, 1, cCity::kNormal, 0, 0.0f);
  cJednostkaLadowa* there = addLand(0, 2, 1);
  game.map->getHex(2, 1)->unit = there;
  cJednostkaLadowa* reserve = addReserve(0, 0);
  EXPECT_EQ(actions::deployNear(game, *reserve, 2, 1, actions::Actor::kPlayer).reason, Refusal::kDeployNotADestination);
  EXPECT_EQ(game.map->getHex(2, 1)->unit, there);
  EXPECT_TRUE(reserve->inReserve);
  EXPECT_EQ(actions::deployNear(game, *reserve, 3, 3, actions::Actor::kPlayer).reason, Refusal::kDeployNotADestination) << "no city beside";
  there->availableInTurns = 0;
  EXPECT_EQ(actions::deployNear(game, *there, 1, 2, actions::Actor::kPlayer).reason, Refusal::kDeployNotInReserve);
  EXPECT_EQ(there->hexX, 2);

  ASSERT_TRUE(actions::deployNear(game, *reserve, 1, 2, actions::Actor::kPlayer));
  EXPECT_FALSE(reserve->inReserve);
  EXPECT_EQ(game.map->getHex(1, 2)->unit, reserve);
  EXPECT_EQ(std::count(game.landUnits.begin(), game.landUnits.end(), reserve), 1);
}

// The deployed unit's visibility follows who orders it, not who controls
// the country: the player's comes onto the map in sight, the computer's
// keeps the visibility it had in the reserve.
TEST_F(UnitsManager, WhoDeploysNotWhoControlsTheCountryChoosesTheUnitsVisibility) {
  using actions::Actor;
  addCity(game, 1, 1, cCity::kNormal, 0, 0.0f);
  for (const bool human : {true, false})
    for (const Actor who : {Actor::kPlayer, Actor::kComputer}) {
      SCOPED_TRACE(std::string(human ? "human country, " : "computer country, ") +
                   (who == Actor::kPlayer ? "player" : "computer"));
      game.countries[0]->humanControlled = human;
      cJednostkaLadowa* reserve = addReserve(0, 0);
      reserve->visibility = 2;
      ASSERT_TRUE(actions::deployNear(game, *reserve, 1, 2, who));
      EXPECT_EQ(reserve->visibility, who == Actor::kPlayer ? 6 : 2);
      game.map->getHex(1, 2)->unit = nullptr;  // free for the next (the unit stays the game's)
    }
}

TEST_F(UnitsManager, DeployHidesThenReappearsAfterTheDeployDelay) {
  setDelay(kDelayHumanDeployAfter, 500.0f);
  auto* unit = addReserve<DeployableLand>(0, 0);
  step();
  open(true);
  EXPECT_TRUE(control(cDialogJednostek::kAction)->getEnabled());
  key(13);
  ASSERT_NE(top(), nullptr);
  EXPECT_FALSE(top()->isVisible());
  EXPECT_EQ(game.temp.mapActionMode, map_action::kDeployLand);
  EXPECT_EQ(unit->marked, 1);
  EXPECT_EQ(presentation.topDialogSelection().unitToDeploy, unit);

  presentation.refreshDialog(cDialogJednostek::kId);  // the map's pick is done
  step(0.3f);
  EXPECT_FALSE(top()->isVisible());
  step(0.3f);
  EXPECT_TRUE(top()->isVisible());
}

TEST_F(UnitsManager, SelectClosesAndANavalUnitCentresWithoutChangingTheSelection) {
  cJednostkaLadowa* land = addLand(0, 2, 3);
  addShip();
  game.temp.selectHex(0, 0);
  open(false);
  key(39);
  key(39);  // naval tab
  ASSERT_EQ(list()->getSize(), 1);
  EXPECT_EQ(list()->getItem(0)->texts[3], L"Home Fleet");
  EXPECT_EQ(list()->getItem(0)->texts[4], L"Baltic");
  list()->selectItem(0, false);
  top()->gui().enableNonUserEvents(true);
  list()->selectItem(0, true);
  const float shipTargetX = game.map->targetX, shipTargetY = game.map->targetY;
  EXPECT_EQ(game.temp.selectedHex, game.map->getHex(0, 0)) << "centring on a ship keeps the selection";

  key(37);
  key(37);  // land tab
  ASSERT_EQ(selected(), land);
  top()->gui().enableNonUserEvents(true);
  list()->selectItem(0, true);
  EXPECT_EQ(game.temp.selectedHex, game.map->getHex(2, 3));
  EXPECT_TRUE(game.map->targetX != shipTargetX || game.map->targetY != shipTargetY);

  click(cDialogJednostek::kAction);
  EXPECT_EQ(currentDialog(), nullptr);
  EXPECT_EQ(game.temp.mapActionMode, map_action::kMove);
}

// Select on a bomber selects it as a click on it does: its strike targets
// are marked, and a click on an empty hex in its range moves nothing (air
// units move only by the unit panel's Rebase).
TEST_F(UnitsManager, SelectOnABomberArmsItsStrikeAsAMapClickDoes) {
  game.relations.reset(2);
  game.relations.setWar(1, 2, true);
  game.relations.setWar(2, 1, true);
  bombersReachTwoHexes();
  cJednostkaLotnicza* bomber = bomberAt(++nextId, L"KG 1", 1, 1);
  cJednostkaLadowa* enemy = addLand(0, 2, 1, 2);
  enemy->placeOnHex(2, 1);
  enemy->visibility = 6;
  game.setGameState(game_state::kHumanInput);
  open(false);
  key(39);  // the air tab
  ASSERT_EQ(list()->getSize(), 1);
  list()->selectItem(0, false);
  top()->gui().enableNonUserEvents(true);
  list()->selectItem(0, true);
  ASSERT_EQ(selected(), bomber);

  click(cDialogJednostek::kAction);
  EXPECT_EQ(currentDialog(), nullptr);
  EXPECT_EQ(game.temp.selectedUnit, bomber);
  EXPECT_EQ(game.temp.mapActionMode, map_action::kAirStrike);
  EXPECT_TRUE(game.map->getHex(2, 1)->marks & mark::kBombardment) << "the enemy in reach is its target";
  EXPECT_FALSE(game.map->getHex(0, 1)->marks & mark::kRebase) << "no rebase destination";

  game.onMapClick(0, 1);  // an empty own hex in its range
  EXPECT_EQ(game.map->getHex(1, 1)->unit, bomber) << "nothing rebased";
  EXPECT_EQ(bomber->actionPoints, 2);
}

// The strength column of a division of 2.0 at most: a unit still standing
// never reads as 0.0 or as a share its figures do not show.
// The level-up column marks what the level-up action's test run allows: the
// same answer as the unit panel's icon, the player in turn included.
TEST_F(UnitsManager, TheLevelUpMarkIsTheActionsTest) {
  cCountry* me = game.countries[0];
  me->rules.setFromText("CostOfNewStrengthPointForLandUnit/UnitType0", "1");
  me->rules.setFromText("MaxStrengthOfLandUnitsOnLevels/UnitType0[1]", "10");
  me->rules.setFromText("MaxStrengthOfLandUnitsOnLevels/UnitType0[2]", "12");
  me->rules.setFromText("AdditionalCostOfStrengthPointsPerUnitLevel/LandUnits", "0");
  struct Case {
    const char* what;
    void (*set)(cGra& game, cJednostka& unit);
    const wchar_t* mark;
  };
  const Case cases[] = {
      {"a level to buy", [](cGra&, cJednostka&) {}, L"+"},
      {"moved", [](cGra&, cJednostka& u) { u.actionPoints = 1; }, L" "},
      {"another player in turn", [](cGra& g, cJednostka&) { g.temp.currentCountry = g.countries[1]; }, L" "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.temp.currentCountry = me;
    me->productionPoints = 100;
    me->techLevel[kTechArtillery] = 3;
    cJednostkaLadowa* u = addLand(0, 1, 1);
    u->level = 1;
    u->actionPoints = u->startingActionPoints = 4;
    c.set(game, *u);
    open(false);
    ASSERT_EQ(list()->getSize(), 1);
    EXPECT_EQ(list()->getItem(0)->texts[7], c.mark);
    EXPECT_EQ(c.mark == std::wstring(L"+"),
              actions::levelUp(game, *u, actions::Actor::kPlayer, actions::Mode::kTest).done());
    clearDialogStack();
    game.landUnits.remove(u);
    delete u;
  }
  game.temp.currentCountry = me;
}

TEST_F(UnitsManager, StrengthColumnOfAWeakDivision) {
  game.countries[0]->rules.setFromText("MaxStrengthOfLandUnitsOnLevels/UnitType0[1]", "2");
  struct Case {
    const char* what;
    int strength, effectiveness;
    const wchar_t* shown;
  };
  const Case cases[] = {
      {"half", 50, 100, L"50% (1.0/2.0)"},
      {"at 1 per cent", 1, 100, L"1% (0.1/2.0)"},
      {"at 1 per cent and a fifth of its effectiveness", 1, 20, L"1% (0.1/2.0)"},
      {"nothing left", 0, 100, L"0% (0.0/2.0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cJednostkaLadowa* u = addLand(0, 1, 1);
    u->level = 1;
    u->strength = c.strength;
    u->effectiveness = c.effectiveness;
    open(false);
    ASSERT_EQ(list()->getSize(), 1);
    EXPECT_EQ(list()->getItem(0)->texts[1], c.shown);
    clearDialogStack();
    game.landUnits.remove(u);
    delete u;
  }
}

TEST_F(UnitsManager, ToggleOpensAndClosesAndTheTutorialResetListsEveryType) {
  presentation.toggleDialog(cDialogJednostek::kId, 1);
  ASSERT_NE(topAs<cDialogJednostek>(), nullptr);
  presentation.toggleDialog(cDialogJednostek::kId, 1);
  EXPECT_EQ(currentDialog(), nullptr);
  dialogState().unitFilterLand = 0;
  dialogState().unitFilterAir = 0;
  dialogState().unitsListMode = 1;  // left on "to deploy" by an earlier game
  presentation.resetUnitsManager();
  EXPECT_EQ(dialogState().unitFilterLand & 0x7Fu, 0x7Fu);
  EXPECT_EQ(dialogState().unitFilterAir & 0x7u, 0x7u);
  EXPECT_EQ(dialogState().unitsListMode, 0);
}

}  // namespace

namespace {

// The land boxes name the types as the list below them does, whatever the
// country calls its new units ("Dywizja Piechoty" for Poland), with the
// counts on the map and in the reserve.
TEST_F(UnitsManager, LandBoxesNameTheTypesAsTheListDoes) {
  game.countries[0]->setUnitTypeName(cCountry::unitTypeSlot(0), L"Dywizja Piechoty");
  addLand(0, 1, 1);
  addLand(0, 2, 1);
  addReserve(0, 0);
  open(false);
  auto* box = static_cast<CDXUTCheckBox*>(control(484));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getText(), unitTypeName(0) + L" (2+[1])");
  ASSERT_GT(list()->getSize(), 0);
  const std::vector<std::wstring>& row = list()->getItem(0)->texts;
  EXPECT_NE(std::find(row.begin(), row.end(), unitTypeName(0)), row.end());
}

}  // namespace

// A unit's, a fleet's or a sea zone's name from a saved game may hold the
// list's separators: each stays in its own column, its control characters
// escaped, on every tab.
TEST_F(UnitsManager, NamesKeepTheirColumnsOnEveryTab) {
  addLand(0, 1, 1)->name = L"1;2|3\n";
  cJednostkaMorska* ship = addShip();
  ship->name = L"Hood;";
  ship->fleet->name = L"Home|Fleet";
  game.seaGraph.nodes().back().name = L"Baltic;Sea";
  addReserve(0, 2)->name = L"Reserve;A";
  open(false);
  ASSERT_EQ(list()->getSize(), 1);
  EXPECT_EQ(list()->getItem(0)->texts.size(), 14u);
  EXPECT_EQ(list()->getItem(0)->texts[0], L"1;2|3\\n");
  key(39);
  key(39);  // naval tab
  ASSERT_EQ(list()->getSize(), 1);
  const std::vector<std::wstring>& naval = list()->getItem(0)->texts;
  ASSERT_EQ(naval.size(), 7u);
  EXPECT_EQ(naval[0], L"Hood;");
  EXPECT_EQ(naval[1], L"100% (10/10)");
  EXPECT_EQ(naval[3], L"Home|Fleet");
  EXPECT_EQ(naval[4], L"Baltic;Sea");
  key(37);
  key(37);  // back to land, then the reserve
  key('D');
  ASSERT_EQ(list()->getSize(), 1);
  EXPECT_EQ(list()->getItem(0)->texts.size(), 4u);
  EXPECT_EQ(list()->getItem(0)->texts[0], L"Reserve;A");
}

// Down past the last row in sight scrolls the list one row at a time, the
// row it reaches drawn highlighted, whether the player clicked a row first
// (the list has the focus) or only pressed keys; Select then takes the unit
// the player sees.
TEST_F(UnitsManager, ArrowKeysKeepTheSelectedRowInSight) {
  game.setMap(makeMap(8, 5));
  for (int i = 0; i < 40; ++i) addLand(0, i % 8, i / 8)->placeOnHex(i % 8, i / 8);
  game.setGameState(game_state::kHumanInput);
  for (const bool clickFirst : {true, false}) {
    SCOPED_TRACE(clickFirst ? "a row clicked first" : "keys only");
    game.temp.deselectUnit();
    open(false);
    CDXUTListBox* rows = list();
    const int page = rows->scrollBar().getPageSize();
    ASSERT_GT(page, 5);
    ASSERT_LT(page + 5, rows->getSize());
    if (clickFirst) {
      const GuiBox last = rows->getRowRect(page - 1);
      clickAt(last.x + 20, last.y + last.h / 2);
      ASSERT_EQ(rows->getSelectedIndex(), page - 1);
    } else {
      for (int i = 0; i < page - 1; ++i) key(40);
    }
    for (int i = 0; i < 5; ++i) key(40);
    EXPECT_EQ(rows->getSelectedIndex(), page + 4) << "one row a key";
    EXPECT_EQ(rows->scrollBar().getTrackPos(), 5) << "the first row in sight";
    driver.clearDrawn();
    step();
    const cUnit* chosen = selected();
    ASSERT_NE(chosen, nullptr);
    const std::wstring name = L"\"" + chosen->name + L"\"";
    const auto texts = drawn(L"text ");
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::wstring& t) { return t.find(name) != std::wstring::npos; }))
        << "the selected unit is drawn";
    key(13);  // Select
    EXPECT_EQ(currentDialog(), nullptr);
    EXPECT_EQ(game.temp.selectedUnit, chosen);
  }
}

// The list scrolled by keys under a resting pointer lights the selected row
// alone; the row the pointer found before stays dark until it moves again.
TEST_F(UnitsManager, KeysThatScrollTheListLightTheSelectedRowAlone) {
  game.setMap(makeMap(8, 5));
  for (int i = 0; i < 40; ++i) addLand(0, i % 8, i / 8)->placeOnHex(i % 8, i / 8);
  game.setGameState(game_state::kHumanInput);
  open(false);
  CDXUTListBox* rows = list();
  const int page = rows->scrollBar().getPageSize();
  const GuiBox first = rows->getRowRect(0);
  clickAt(first.x + 20, first.y + first.h / 2);  // the pointer rests on the first row
  ASSERT_EQ(rows->getSelectedIndex(), 0);
  const GuiRect left = rows->dialog()->toScreen(rows->selectionRect());
  // The heights of the bands lit, from the sprites drawn at the list's left.
  const auto litRows = [&] {
    driver.clearDrawn();
    step();
    std::set<int> ys;
    for (const std::wstring& s : drawn(L"sprite ")) {
      // A sprite is placed before its scale: "at x,y ... scale sx,sy".
      float x = 0, y = 0, sx = 1, sy = 1;
      const std::size_t at = s.find(L" at "), scale = s.find(L" scale ");
      if (at == std::wstring::npos || std::swscanf(s.c_str() + at, L" at %f,%f", &x, &y) != 2) continue;
      if (scale != std::wstring::npos) std::swscanf(s.c_str() + scale, L" scale %f,%f", &sx, &sy);
      const int px = static_cast<int>(std::lround(x * sx)), py = static_cast<int>(std::lround(y * sy));
      if (px == left.left && py >= left.top && py < left.bottom) ys.insert(py);
    }
    return ys;
  };
  ASSERT_EQ(litRows().size(), 1u) << "the row clicked, under the pointer";
  for (int i = 0; i < page + 2; ++i) key(40);
  ASSERT_EQ(rows->scrollBar().getTrackPos(), 3);
  EXPECT_EQ(rows->hoveredRow(), -1);
  const GuiBox chosen = rows->getRowRect(rows->getSelectedIndex());
  EXPECT_EQ(litRows(), (std::set<int>{rows->dialog()->toScreen(GuiRect{0, chosen.y, 1, chosen.y + 1}).top}));
  driver.post(Message{msg::MouseMove, 0, msg::makeLParam(first.x + 21, first.y + first.h / 2)});
  EXPECT_EQ(litRows().size(), 2u) << "the pointer moved: the row under it is lit again";
}
