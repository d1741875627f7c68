// Which hex lies under a screen point, and the landing failure bands.
#include <gtest/gtest.h>

#include "game/input/map_actions.h"
#include "rules/consts.h"

namespace {

// A 1024 x 768 screen at zoom 1 with the view at (542, 420): the screen
// point (x, y) is the map pixel (x + 0, y + 0), so pixel arithmetic below is
// in map coordinates: column c spans x 83c .. 83c + 82, even columns start
// 49 pixels lower.
sHexUnderCursor at(int mapX, int mapY) { return cursorToHex(mapX, mapY, 1024, 768, 1.0f, 542.0f, 420.0f, 10, 10); }

TEST(MapClick, CursorToHexTable) {
  struct Case {
    const char* what;
    int x, y;
    bool valid;
    int column, row;
  };
  const Case cases[] = {
      {"odd column centre", 83 + 50, 98 + 49, true, 1, 1},
      {"even column centre (half a hex lower)", 2 * 83 + 50, 98 + 49 + 49, true, 2, 1},
      {"odd column, upper-left slant", 83 + 5, 98 + 10, true, 0, 0},
      {"odd column, lower-left slant", 83 + 5, 98 + 90, true, 0, 1},
      {"even column, upper-left slant", 2 * 83 + 5, 98 + 49 + 10, true, 1, 1},
      {"even column, lower-left slant", 2 * 83 + 5, 98 + 49 + 90, true, 1, 2},
      {"slant but shallow: stays", 83 + 20, 98 + 40, true, 1, 1},
      {"left edge fx = 0 above the middle", 83, 98 + 10, true, 0, 0},
      {"left edge fx = 0 below the middle", 83, 98 + 60, true, 0, 1},
      {"left edge fx = 0 at the middle (fy = 49)", 83, 98 + 49, true, 1, 1},
      {"left of the map", -5, 98 + 49, false, -1, 1},
      {"far left of the map, in a slant", -82, 98 + 49 + 49, false, -2, 1},
      {"above the map", 83 + 50, -3, false, 1, -1},
      {"past the right edge", 10 * 83 + 40, 98 + 49, false, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const sHexUnderCursor h = at(c.x, c.y);
    EXPECT_EQ(h.valid, c.valid);
    EXPECT_EQ(h.column, c.column);
    EXPECT_EQ(h.row, c.row);
  }
  // Zoom and the screen centre: at zoom 2 a point 166 pixels right of the
  // centre is 83 map pixels further.
  const sHexUnderCursor zoomed = cursorToHex(512 + 166, 384, 1024, 768, 2.0f, 30.0f + 83.0f + 50.0f - 83.0f,
                                             36.0f + 98.0f + 49.0f, 10, 10);
  EXPECT_TRUE(zoomed.valid);
  EXPECT_EQ(zoomed.column, 1);
  EXPECT_EQ(zoomed.row, 1);
  EXPECT_FALSE(cursorToHex(0, 0, 1024, 768, 0.0f, 0, 0, 10, 10).valid) << "no zoom, no hex";
}

// The screen offset over the zoom is taken in single precision: 100 / 0.4f
// is 250 there, where a double quotient lies just below and would fall into
// the column to the left.
TEST(CursorToHex, SinglePrecisionAtFractionalZooms) {
  const struct {
    float zoom;
    int x, y;
    float viewX, viewY;
    int column, row;
  } cases[] = {
      {0.4f, 612, 396, 610.0f, 300.0f, 10, 2},  // x: 250 + 610 - 30 = 830 = 10 x 83
      {0.4f, 512, 424, 900.0f, 181.0f, 10, 2},  // y: 100 + 181 - 36 - 49 = 196 = 2 x 98
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zoom << " at " << c.x << "," << c.y);
    const sHexUnderCursor h = cursorToHex(c.x, c.y, 1024, 768, c.zoom, c.viewX, c.viewY, 50, 50);
    EXPECT_EQ(h.column, c.column);
    EXPECT_EQ(h.row, c.row);
  }
}

// The screen point the dump gives for a hex is inside that hex whatever the
// zoom, the view and the screen: a script clicking there clicks the hex.
// At zoom 1 with the view of the table above it is the hex's middle in map
// pixels.
TEST(CursorToHex, TheMiddleOfAHexOnTheScreenLiesInIt) {
  EXPECT_EQ(hexMiddleOnScreen(1, 1, 1024, 768, 1.0f, 542.0f, 420.0f).x, 83 + 53);
  EXPECT_EQ(hexMiddleOnScreen(2, 1, 1024, 768, 1.0f, 542.0f, 420.0f).y, 98 + 49 + 49) << "even columns lie lower";
  const struct {
    float zoom;
    float viewX, viewY;
    int width, height;
  } views[] = {{1.0f, 542.0f, 420.0f, 1024, 768}, {0.4f, 610.0f, 300.0f, 1024, 768},
               {0.73f, 2001.5f, 1333.25f, 1366, 768}, {2.0f, 3000.0f, 2500.0f, 1920, 1080}};
  for (const auto& v : views)
    for (int column : {0, 1, 2, 17, 38, 39})
      for (int row : {0, 1, 12, 25}) {
        SCOPED_TRACE(testing::Message() << "zoom " << v.zoom << ", hex " << column << "," << row);
        const sScreenPoint p = hexMiddleOnScreen(column, row, v.width, v.height, v.zoom, v.viewX, v.viewY);
        const sHexUnderCursor h = cursorToHex(p.x, p.y, v.width, v.height, v.zoom, v.viewX, v.viewY, 40, 30);
        EXPECT_TRUE(h.valid);
        EXPECT_EQ(h.column, column);
        EXPECT_EQ(h.row, row);
      }
}

TEST(MapClick, LandingFailureBands) {
  cConsts rules;
  const int chances[10] = {95, 80, 70, 50, 40, 30, 20, 10, 5, 1};
  const char* names[10] = {"25", "50", "60", "70", "80", "90", "100", "125", "150", "200"};
  for (int i = 0; i < 10; ++i)
    rules.setFromText(std::string("ChanceForFailedDisembark/AttackerStrength") + names[i], std::to_string(chances[i]));
  struct Case {
    float allied, enemy;
    int chance;
  };
  const Case cases[] = {
      {25, 100, 95}, {26, 100, 80}, {50, 100, 80}, {60, 100, 70}, {100, 100, 20}, {125, 100, 10},
      {150, 100, 5}, {151, 100, 1}, {10, 0, 1},    {0, 0, 0},     {0, 10, 95},
  };
  for (const Case& c : cases) EXPECT_EQ(landingFailureChance(c.allied, c.enemy, rules), c.chance) << c.allied << "/" << c.enemy;
}

}  // namespace


#include "framework/settings.h"
#include "game/actions.h"
#include "game/game_fixture.h"
#include "support/scoped_texts.h"
#include "units/attack_plan.h"
#include "units/unit.h"
#include "world/map.h"
#include "world/sea_graph.h"

namespace vsk::test {
namespace {

// Country 1 (human, current) at war with country 2. Own units around an
// enemy at (2, 2) (an even column, half a hex lower than its neighbours):
// north (2, 1) in slot 0, south-west (1, 3) in slot 4, north-west (1, 2) in
// slot 5.
class MapClickGame : public ::testing::Test {
 protected:
  MapClickGame() {
    addCountries(game, {{.alliance = 4, .human = true}, {.alliance = 5}});
    game.relations.reset(2);
    game.relations.setWar(1, 2, true);
    game.relations.setWar(2, 1, true);
    game.setMap(makeMap(5, 5));
    for (cCountry* c : game.countries) c->rules = game.rules;
    game.temp.currentCountry = game.countries[0];
    enemy = unit(2, 2, 2);
    north = unit(2, 1, 1);
    southWest = unit(1, 3, 1);
    northWest = unit(1, 2, 1);
    game.setGameState(game_state::kHumanInput);
  }
  cJednostkaLadowa* unit(int x, int y, int country) {
    auto* u = new cJednostkaLadowa();
    u->setType(unit_type::kInfantryDivision);
    u->countryId = country;
    u->hexX = x;
    u->hexY = y;
    u->actionPoints = u->startingActionPoints = 4;
    u->strength = 100;
    game.map->getHex(x, y)->unit = u;
    game.landUnits.push_back(u);
    return u;
  }
  int mode() const { return game.temp.mapActionMode; }
  sAttackPlan* plan() const { return game.temp.attackPlan; }

  LogCapture log;
  RecordingPresentation screen;
  cGra game;
  cJednostkaLadowa *enemy, *north, *southWest, *northWest;
};

TEST_F(MapClickGame, PlanFromTheEnemySideAddRemoveAndCancel) {
  game.onMapClick(2, 2);  // the enemy
  EXPECT_EQ(game.temp.selectedUnit, enemy);
  EXPECT_EQ(mode(), 0);
  screen.hidden[static_cast<int>(Panel::Attack)] = true;
  game.onMapClick(2, 1);  // an own neighbour: a new plan, its odds shown
  ASSERT_NE(plan(), nullptr);
  EXPECT_TRUE(log.contains(L"Player action: new assault plan created"));
  EXPECT_FALSE(screen.isPanelHidden(Panel::Attack));
  EXPECT_EQ(plan()->defender, enemy);
  EXPECT_EQ(plan()->attackers[0], north);
  EXPECT_EQ(mode(), 7);

  game.onMapClick(1, 3);  // add
  EXPECT_TRUE(log.contains(L"Player action: Unit added to assault plan"));
  EXPECT_EQ(plan()->attackers[4], southWest);
  EXPECT_EQ(mode(), 7);
  game.onMapClick(1, 3);  // remove again, one is left
  EXPECT_TRUE(log.contains(L"Player action: Unit removed from assault"));
  ASSERT_NE(plan(), nullptr);
  EXPECT_EQ(plan()->attackers[0], north);
  EXPECT_EQ(plan()->attackers[4], nullptr);
  EXPECT_EQ(mode(), 7);
  game.onMapClick(2, 1);  // the last one: the plan goes
  EXPECT_TRUE(log.contains(L"Player action: Last unit removed from assault plan / assault plan canceled"));
  EXPECT_EQ(plan(), nullptr);
  EXPECT_EQ(mode(), 0);
}

TEST_F(MapClickGame, PlanFromTheOwnSideAndACancellingClick) {
  game.onMapClick(1, 2);  // own unit: move mode
  EXPECT_EQ(mode(), 4);
  // The attack panel opens with a new plan unless the player keeps the
  // panels himself.
  settings().autoShowingPanels = false;
  screen.hidden[static_cast<int>(Panel::Attack)] = true;
  game.onMapClick(2, 2);  // the adjacent enemy
  settings().autoShowingPanels = true;
  ASSERT_NE(plan(), nullptr);
  EXPECT_TRUE(screen.isPanelHidden(Panel::Attack));
  EXPECT_EQ(plan()->defender, enemy);
  EXPECT_EQ(plan()->attackers[5], northWest) << "the slot of the direction from the target";
  EXPECT_EQ(mode(), 7);
  game.onMapClick(4, 4);  // anything else
  EXPECT_TRUE(log.contains(L"Player action: assault plan canceled"));
  EXPECT_EQ(plan(), nullptr);
  EXPECT_EQ(mode(), 0);
}

// Who may join an attack is the attack's own rule, whichever side the
// player clicks first: a unit without action points or that attacked this
// turn opens no plan.
TEST_F(MapClickGame, TheAttacksOwnTestSaysWhoMayOpenAPlan) {
  struct Case {
    const char* what;
    int actionPoints;
    bool attacked;
    vsk::Refusal reason;
  };
  const Case cases[] = {
      {"ready", 4, false, vsk::Refusal::kNone},
      {"no action points", 0, false, vsk::Refusal::kAttackNoActionPoints},
      {"attacked this turn", 4, true, vsk::Refusal::kAttackAttackedThisTurn},
  };
  for (const Case& c : cases)
    for (const bool ownFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (ownFirst ? ", own unit first" : ", enemy first"));
      actions::clearAttackPlan(game.temp);
      actions::deselect(game.temp);
      game.temp.mapActionMode = 0;
      northWest->actionPoints = c.actionPoints;
      northWest->attacked = c.attacked;
      EXPECT_EQ(actions::joinAttack(game, *northWest, *enemy, 2, 2).reason, c.reason);
      game.onMapClick(ownFirst ? 1 : 2, 2);
      game.onMapClick(ownFirst ? 2 : 1, 2);
      EXPECT_EQ(plan() != nullptr, c.reason == vsk::Refusal::kNone);
    }
}

// A defender already hit by a combined assault: the second attacker deletes
// the plan without a line, and the mode stays 7.
TEST_F(MapClickGame, CombinedAssaultRuleDeletesThePlanSilently) {
  enemy->wasAttacked = true;
  game.onMapClick(1, 2);
  game.onMapClick(2, 2);
  ASSERT_NE(plan(), nullptr);
  game.onMapClick(2, 1);
  EXPECT_EQ(plan(), nullptr);
  EXPECT_EQ(mode(), 7);
  EXPECT_FALSE(log.contains(L"assault plan canceled"));
}

// Own air units enter their modes, and the range preview keeps its mode
// while shift is held.
TEST_F(MapClickGame, ModesThatSurviveTheirClick) {
  struct Case {
    int type, wantMode;
  };
  for (const Case c : {Case{unit_type::kFighter, 9}, Case{unit_type::kTacticalBomber, 8},
                       Case{unit_type::kStrategicBomber, 8}}) {
    SCOPED_TRACE(c.type);
    auto* air = new cJednostkaLotnicza();
    air->setType(c.type);
    air->countryId = 1;
    air->hexX = 4;
    air->hexY = 4;
    game.map->getHex(4, 4)->unit = air;
    game.airUnits.push_back(air);
    game.temp.mapActionMode = 0;
    game.onMapClick(4, 4);
    EXPECT_EQ(mode(), c.wantMode);
    EXPECT_EQ(game.temp.selectedUnit, air);
    game.map->getHex(4, 4)->unit = nullptr;
    game.airUnits.remove(air);
    delete air;
  }
  game.onMapClick(2, 1);  // an own land unit
  game.temp.mapActionMode = 22;
  game.map->getHex(3, 3)->addMark(0x20, -1);
  screen.shift = true;
  game.onMapClick(3, 3);
  EXPECT_EQ(mode(), 22) << "the preview keeps its mode";
  EXPECT_EQ(game.temp.selectedUnit, north) << "and its unit selected";
  screen.shift = false;
  game.map->getHex(3, 3)->addMark(0x20, -1);
  game.onMapClick(3, 3);
  EXPECT_EQ(mode(), 0);
}

TEST_F(MapClickGame, ClicksOutsideStateSevenOrTheMapDoNothing) {
  game.setGameState(game_state::kComputerTurn);
  game.onMapClick(1, 2);
  EXPECT_EQ(game.temp.selectedUnit, nullptr);
  game.setGameState(game_state::kHumanInput);
  game.onMapClick(-1, 2);
  game.onMapClick(5, 0);
  EXPECT_EQ(game.temp.selectedUnit, nullptr);
  EXPECT_EQ(mode(), 0);
}

// The mouse: the hex under the pointer is the pointed hex; only a left
// click in state 7 clicks it.
TEST_F(MapClickGame, MouseClicksTheHexUnderThePointer) {
  const float savedScale = mapScale;
  mapScale = 1.0f;
  game.map->viewX = 542;  // screen point = map pixel (see the cursor table)
  game.map->viewY = 420;
  const int x = 83 + 50, y = 2 * 98 + 49;  // hex (1, 2)
  game.onMapMouse(false, true, false, false, false, 0, x, y);
  EXPECT_EQ(game.temp.pointedHex, game.map->getHex(1, 2));
  EXPECT_EQ(game.temp.selectedUnit, nullptr) << "the right button alone does nothing";
  game.setGameState(game_state::kComputerTurn);
  game.onMapMouse(true, false, false, false, false, 0, x, y);
  EXPECT_EQ(game.temp.selectedUnit, nullptr) << "outside state 7";
  game.setGameState(game_state::kHumanInput);
  game.onMapMouse(true, false, false, false, false, 0, x, y);
  EXPECT_EQ(game.temp.selectedUnit, northWest);
  EXPECT_EQ(mode(), 4);
  game.onMapMouse(true, false, false, false, false, 0, -5, y);
  EXPECT_EQ(game.temp.pointedHex, nullptr) << "left of the map";
  EXPECT_EQ(game.temp.selectedUnit, northWest);
  mapScale = savedScale;
}

// Convoy ports: the departure port leads to mode 15 whatever was clicked,
// the destination port ends the action; both go to the convoys dialog.
TEST_F(MapClickGame, ConvoyPortsPickDepartureThenDestination) {
  for (int i = 0; i < 2; ++i) {
    sWezelGrafuMorz node;
    node.kind = sWezelGrafuMorz::kPort;
    node.mainX = node.playerUnitX = 4;
    node.mainY = node.playerUnitY = 4 - i;
    game.seaGraph.addNode(node);
  }
  game.map->getHex(4, 4)->seaNodeId = 1;
  game.map->getHex(4, 3)->seaNodeId = 2;
  screen.selection.dialogId = 940;
  screen.selection.convoyCountryId = 1;
  game.temp.mapActionMode = 14;
  game.onMapClick(0, 0);  // no port: the pick ends, the dialog comes back
  EXPECT_TRUE(screen.has(L"convoy port 0 0"));
  EXPECT_EQ(mode(), 0);
  screen.calls.clear();
  game.temp.mapActionMode = 14;
  game.map->getHex(4, 4)->addMark(0x8000, -1);
  game.onMapClick(4, 4);
  EXPECT_TRUE(screen.has(L"convoy port 1 1"));
  if (mode() == 15) {  // a destination is open
    game.map->getHex(4, 3)->addMark(0x8000, -1);
    game.onMapClick(4, 3);
    EXPECT_TRUE(screen.has(L"convoy port 2 0"));
    EXPECT_EQ(game.map->getHex(4, 3)->marks & 0x8000u, 0u);
    EXPECT_EQ(mode(), 0);
  }
  // A destination click beside every port still ends the pick, so the
  // hidden dialog comes back.
  screen.calls.clear();
  game.temp.mapActionMode = 15;
  game.onMapClick(0, 0);
  EXPECT_TRUE(screen.has(L"convoy port 0 0"));
  EXPECT_EQ(mode(), 0);
}

}  // namespace
}  // namespace vsk::test

namespace vsk::test {
namespace {

// Air units move only by Rebase. During a rebase, a hex that is no
// destination says why on the status line, which keeps the reason; the unit
// stays selected with its destinations marked, and a click on one of them
// rebases it. After selecting an air unit, a click inside its range says
// how it moves.
TEST_F(MapClickGame, AirClicksThatMoveNothingSayWhy) {
  vsk::test::ScopedTexts texts({{"air_rebase_refused_occupied_%s", L"occupied %s"},
                                {"air_rebase_refused_not_friendly_%s", L"not friendly %s"},
                                {"air_rebase_refused_range_%s", L"range %s"},
                                {"air_unit_moves_by_rebase_%s", L"rebase %s"}});
  // Attack range 3, rebase range 2.
  cConsts& rules = game.countries[0]->rules;
  const auto setRule = [&](const std::string& key, float value) {
    auto ref = rules.find(key);
    ASSERT_TRUE(ref) << key;
    if (ref->type == cConsts::kFloat) ref->slot.setFloat(value);
    else ref->slot.setInt(static_cast<int>(value));
  };
  for (int level = 1; level <= 5; ++level)
    setRule("RangesMultiplierOfAirUnits/OnTechnologyLevels[" + std::to_string(level) + "]", 1.0f);
  setRule("RangesBasicValue/FightersIntercept", 3);
  setRule("RangesBasicValue/FightersRebase", 2);
  setRule("SupplyLevels/MaximumSupply", 50);
  setRule("AirUnitsRebase/SupplyToRebaseUnitType20", 10);
  auto* air = new cJednostkaLotnicza();
  air->setType(unit_type::kFighter);
  air->setName(L"JG 1");
  air->countryId = 1;
  air->hexX = 4;
  air->hexY = 0;
  air->actionPoints = air->startingActionPoints = 4;
  air->supplyLevel = 50;
  game.map->getHex(4, 0)->unit = air;
  game.airUnits.push_back(air);
  game.map->getHex(4, 4)->controller = 2;
  const auto rebaseMarked = [&](int x, int y) { return (game.map->getHex(x, y)->marks & mark::kRebase) != 0; };
  struct Case {
    int column, row;
    const wchar_t* status;
  };
  const Case cases[] = {{2, 1, L"occupied JG 1"}, {4, 4, L"not friendly JG 1"}, {0, 0, L"range JG 1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    game.onMapClick(4, 0);
    game.temp.mapActionMode = map_action::kRebase;
    air->markRebaseHexes(true);
    game.onMapClick(c.column, c.row);
    EXPECT_EQ(screen.statusLine(), c.status);
    EXPECT_EQ(game.temp.selectedUnit, air) << "the panel keeps the unit";
    EXPECT_EQ(mode(), map_action::kRebase) << "the rebase goes on";
    EXPECT_TRUE(rebaseMarked(3, 0)) << "its destinations stay marked";
    EXPECT_FALSE(rebaseMarked(c.column, c.row));
  }
  // The next click on a destination rebases it.
  game.onMapClick(3, 0);
  EXPECT_EQ(game.map->getHex(3, 0)->unit, air);
  EXPECT_EQ(air->hexX, 3);
  EXPECT_EQ(mode(), map_action::kNone);

  // Selected, not rebasing: a click on an empty hex in range only explains.
  air->actionPoints = 4;
  game.onMapClick(3, 0);
  ASSERT_EQ(air->getRange(), 3);
  ASSERT_EQ(air->getRebaseRange(), 2);
  game.onMapClick(4, 0);
  EXPECT_EQ(screen.statusLine(), L"rebase JG 1");
  EXPECT_EQ(game.map->getHex(3, 0)->unit, air) << "nothing moved";
}

}  // namespace
}  // namespace vsk::test

namespace vsk::test {
namespace {

// A hex marked for a move by rail that a unit took since it was marked, or
// one off the line (a stale mark), is refused: the unit stays, the one
// there keeps its hex, and the status line says why; a free hex on the line
// takes the unit, which leaves its trenches.
TEST_F(MapClickGame, ARailMoveOntoAHexAUnitTookMeanwhileIsRefused) {
  vsk::test::ScopedTexts texts({{"unitpanel_strategic_move_hint_not_a_destination", L"not free"}});
  north->supplySourceX = north->supplySourceY = 0;
  north->supplyLevel = 10;
  north->turnsWithoutSupply = 0;
  north->trenchBonusMultiplier = 2;
  cCountry& me = *game.countries[0];
  me.strategicMovePoints = north->strategicMovePrice() + 5;
  for (int x = 0; x < 5; ++x) game.map->setRailroad(x, 1, 1);
  const auto railTo = [&](int x, int y) {
    game.onMapClick(2, 1);
    ASSERT_EQ(game.temp.selectedUnit, north);
    game.temp.mapActionMode = map_action::kStrategicMove;
    game.map->getHex(x, y)->addMark(mark::kStrategicMove, -1);
    game.onMapClick(x, y);
  };
  cJednostkaLadowa* there = unit(0, 1, 1);
  railTo(0, 1);
  EXPECT_EQ(game.map->getHex(2, 1)->unit, north);
  EXPECT_EQ(north->hexX, 2);
  EXPECT_EQ(game.map->getHex(0, 1)->unit, there);
  EXPECT_EQ(north->trenchBonusMultiplier, 2);
  EXPECT_EQ(screen.statusLine(), L"not free");

  railTo(0, 4);  // off the line
  EXPECT_EQ(game.map->getHex(2, 1)->unit, north);
  railTo(4, 1);
  EXPECT_EQ(game.map->getHex(4, 1)->unit, north);
  EXPECT_EQ(game.map->getHex(2, 1)->unit, nullptr);
  EXPECT_EQ(north->actionPoints, 0);
  EXPECT_EQ(north->trenchBonusMultiplier, 0);
  EXPECT_EQ(me.strategicMovePoints, 5) << "paid once";
}

}  // namespace
}  // namespace vsk::test
