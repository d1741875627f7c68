// The game's keys: the walk through the own units, the reinforcement with L
// and the keys that open dialogs.
#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "units/unit.h"

namespace vsk::test {
namespace {

class GameKeys : public ::testing::Test {
 protected:
  // Two countries at war on a 6x3 map. Country 1 is human and has the turn, and the game is in the
  // state that waits for a player's input.
  GameKeys() {
    addCountries(game, {{.alliance = 4, .human = true}, {.alliance = 5}});
    game.relations.reset(2);
    game.relations.setWar(1, 2, true);
    game.relations.setWar(2, 1, true);
    game.setMap(makeMap(6, 3));
    for (cCountry* c : game.countries) {
      // The common rules go in first and set() then changes the country's own; in the other order
      // this assignment would overwrite those changes.
      c->rules = game.rules;
      set(*c, "MaxStrengthOfLandUnitsOnLevels/UnitType0[1]", "10");
      set(*c, "CostOfRepairingOneStrengthPointInLandUnit/UnitType0", "10");  // 1 PP a point
      set(*c, "SupplyLevels/LandUnitMaxSupplyAtEnemyTerritory", "30");
      set(*c, "UnitExperience/ExpCostForOneReinforcementPoint_Land", "0.5");
      for (int level = 0; level <= 50; ++level) c->rules.setIntAt(cConsts::supplySlot(4, level), 100);
    }
    game.temp.currentCountry = game.countries[0];
    game.setGameState(game_state::kHumanInput);
  }
  static void set(cCountry& c, const char* key, const char* value) { c.rules.setFromText(key, value); }
  // Puts the unit in both places that must agree, its hex and landUnits. With 0 points it is one
  // that Tab passes over.
  cJednostkaLadowa* unit(int x, int y, int country = 1, int points = 4) {
    auto* u = new cJednostkaLadowa();
    u->setType(unit_type::kInfantryDivision);
    u->countryId = country;
    u->hexX = x;
    u->hexY = y;
    u->actionPoints = u->startingActionPoints = points;
    u->strength = 100;
    u->supplyLevel = 10;
    u->turnsWithoutSupply = 0;
    game.map->getHex(x, y)->unit = u;
    game.landUnits.push_back(u);
    return u;
  }
  cUnit* selected() const { return game.temp.selectedUnit; }

  // Members are destroyed in reverse order, so the log and the screen outlive the game that uses
  // them.
  LogCapture log;
  RecordingPresentation screen;
  cGra game;
};

TEST_F(GameKeys, TabWrapsAndNeverPicksTheStart) {
  cJednostkaLadowa* a = unit(0, 0);
  unit(1, 0, 2);          // enemy: skipped
  unit(2, 0, 1, 0);       // no points: skipped
  cJednostkaLadowa* d = unit(3, 0);
  // Key 9 is Tab. With nothing selected the walk counts from the first unit, a, and passes the
  // enemy and the unit without points, which gives d.
  game.onKey(9, true);
  EXPECT_EQ(selected(), d) << "from no selection the walk starts after the first";
  game.onKey(9, true);
  EXPECT_EQ(selected(), a) << "wraps";
  game.selectNextUnit(true);
  EXPECT_EQ(selected(), d) << "backwards wraps too";

  // Now only a can act: the walk goes round, comes back to where it began and leaves the selection
  // alone.
  d->actionPoints = 0;
  game.temp.selectHex(0, 0);
  game.onKey(9, true);
  EXPECT_EQ(selected(), a) << "only the start qualifies: nothing changes";
  EXPECT_EQ(game.temp.selectedHex, game.map->getHex(0, 0));
}

// The points added are the least of three limits: what is missing to 100, 30 outside the country's
// own territory, and the whole points the treasury can pay. With 7.9 PP at 1 PP a point, 7 are
// bought and 0.9 PP stay. At a cost of 0 money sets no limit, so 50 rises to 100.
TEST_F(GameKeys, ReinforcementTable) {
  struct Case {
    const char* what;
    int strength;
    int hexOwner;
    double pp;
    const char* cost;
    int wantStrength;
    double wantPp;
  };
  const Case cases[] = {
      {"strength 95: at most 5", 95, 1, 100, "10", 100, 95},
      {"enemy territory: its cap", 50, 2, 100, "10", 80, 70},
      {"a hex without an owner is enemy territory", 50, 0, 100, "10", 80, 70},
      {"cannot pay one point", 50, 1, 0.5, "10", 50, 0.5},
      {"pays 7 points", 50, 1, 7.9, "10", 57, 7.9 - 7},
      {"a free point never divides", 50, 1, 0, "0", 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.landUnits.clear();
    for (int x = 0; x < 6; ++x) game.map->getHex(x, 1)->unit = nullptr;
    cJednostkaLadowa* u = unit(2, 1);
    u->strength = c.strength;
    u->experience = 50;
    game.map->getHex(2, 1)->owner = static_cast<std::uint8_t>(c.hexOwner);
    game.countries[0]->productionPoints = c.pp;
    set(*game.countries[0], "CostOfRepairingOneStrengthPointInLandUnit/UnitType0", c.cost);
    game.temp.selectHex(2, 1);
    game.onKey('L', true);
    EXPECT_EQ(u->strength, c.wantStrength);
    EXPECT_NEAR(game.countries[0]->productionPoints, c.wantPp, 1e-4);
    const int added = c.wantStrength - c.strength;
    // Half a point of experience goes for each strength point, and the loss is rounded down: 5
    // points cost 2, 7 cost 3 and 30 cost 15.
    EXPECT_EQ(u->experience, 50 - added / 2);
    EXPECT_EQ(u->actionPoints, added > 0 ? 0 : 4);
    EXPECT_FALSE(log.contains(L"ERROR")) << "an owner of 0 is never asked about";
    delete u;
  }
}

TEST_F(GameKeys, DialogKeysAndButtons) {
  game.onKey('C', true);
  EXPECT_TRUE(screen.has(L"toggle 940 0")) << "the convoys dialog";
  game.pbemGame = true;
  screen.calls.clear();
  game.onKey('C', true);
  EXPECT_TRUE(screen.has(L"toggle 940 0")) << "without Ctrl, PBEM or not";
  // Ctrl (17) counts as held from its press to its release, so C is read as Ctrl+C only in
  // between.
  game.onKey(17, true);
  game.onKey('C', true);
  EXPECT_TRUE(screen.has(L"game dialog 5 0")) << "Ctrl+C in a PBEM game: the chat box";
  game.onKey(17, false);
  screen.calls.clear();
  game.onKey(123, true);
  EXPECT_TRUE(screen.calls.empty()) << "F12 in a PBEM game does nothing";
  game.pbemGame = false;
  game.onKey(123, true);
  EXPECT_TRUE(screen.has(L"game dialog 4 0")) << "the cheats dialog";

  game.onKey('P', true);
  game.onKey('P', true);
  EXPECT_EQ(std::count(screen.calls.begin(), screen.calls.end(), L"toggle 740 0"), 2);
  game.onKey('U', true);
  EXPECT_TRUE(screen.has(L"toggle 480 1"));
  // A window ends a map action under way: a bomber's strike waits no more
  // for a click on the map behind it.
  for (const int key : {'R', 'T', 'P', 'U', 'C'}) {
    game.temp.mapActionMode = 8;
    game.onKey(key, true);
    EXPECT_EQ(game.temp.mapActionMode, 0) << static_cast<char>(key);
    EXPECT_EQ(game.temp.selectedUnit, nullptr);
  }
  game.onKey(38, true);
  game.onKey(40, true);
  // Each of these arrow keys has its own bit: 38 sets 2 and 40 sets 8, and releasing 38 leaves the
  // 8.
  EXPECT_EQ(game.arrowKeysHeld, 0b1010);
  game.onKey(38, false);
  EXPECT_EQ(game.arrowKeysHeld, 0b1000);
}

// Ctrl+digit stores the hex at the view's centre, the digit alone glides
// back to it; an unset slot does nothing. Numpad +/- and the buttons 316/317
// zoom, 1070 toggles the panel buttons.
TEST_F(GameKeys, CameraSlotsZoomAndPanelButtons) {
  game.onKey('6', true);
  EXPECT_FALSE(log.contains(L"CenterAtHex")) << "slot 6 holds (-1, -1)";
  // The view at (206, 195) has hex (2, 1) at its centre, which is what Ctrl+5 must store.
  game.map->viewX = 2 * 83 + 40;
  game.map->viewY = 98 + 97;
  game.onKey(17, true);
  game.onKey('5', true);
  game.onKey(17, false);
  int column = -1, row = -1;
  ASSERT_TRUE(game.map->getSavedView(5, column, row));
  EXPECT_EQ(column, 2);
  EXPECT_EQ(row, 1);
  EXPECT_FALSE(log.contains(L"CenterAtHex")) << "storing does not move";
  game.onKey('5', true);
  EXPECT_TRUE(log.contains(L" (2,1) 0"));

  // Both are globals, so they are kept here and put back after the loop for the tests that follow.
  const float savedFactor = mapZoomFactor;
  const float savedTarget = mapTargetScale;
  struct Case {
    int key, button;
    bool in;
  };
  for (const Case c : {Case{107, 0, true}, Case{109, 0, false}, Case{0, 316, true}, Case{0, 317, false}}) {
    // Each case starts from the same factor, and a smaller one means zoomed in. The second check
    // below is needed because an unchanged 0.5 would pass the first as zooming out.
    mapZoomFactor = 0.5f;
    if (c.key)
      game.onKey(c.key, true);
    else
      game.onInfoPanelEvent(0x101, c.button);
    EXPECT_EQ(mapZoomFactor < 0.5f, c.in) << c.key << " " << c.button;
    EXPECT_NE(mapZoomFactor, 0.5f);
  }
  mapZoomFactor = savedFactor;
  mapTargetScale = savedTarget;
  game.onInfoPanelEvent(0x101, 1070);
  EXPECT_TRUE(screen.has(L"panel buttons"));
}

}  // namespace
}  // namespace vsk::test
