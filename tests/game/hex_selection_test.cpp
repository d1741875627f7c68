// Selecting a hex (description, marks, the unit, the fleets dialog) and the
// undo of the last move.
#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "units/unit.h"
#include "world/sea_graph.h"

namespace vsk::test {
namespace {

// Exercises hex selection and move undo on a 5 by 3 map whose column 4 is one sea zone. Each test
// sets game state directly, calls into `game.temp`, then checks both the resulting state and what
// the recording screen and log captured. The undo test performs no move: it places the unit at its
// destination and fills in the undo record by hand.
class HexSelect : public ::testing::Test {
 protected:
  HexSelect() {
    addCountries(game, {{.alliance = 4, .human = true}, {.alliance = 5}});
    game.relations.reset(2);
    game.setMap(makeMap(5, 3, 1, {4}));  // column 4 is sea
    sWezelGrafuMorz zone;
    zone.id = 1;
    zone.name = L"North Sea";
    game.seaGraph.nodes().push_back(zone);
    // Ties all three hexes of column 4 to the zone, so selecting one of them can be checked to
    // mark the whole column.
    for (int y = 0; y < 3; ++y) game.map->getHex(4, y)->seaNodeId = 1;
    game.temp.currentCountry = game.countries[0];
  }
  // Keeps both sides of a position in step: the unit's own coordinates and the hex's `unit`
  // pointer. The undo test checks both sides.
  cJednostkaLadowa* unit(int x, int y) {
    auto* u = new cJednostkaLadowa();
    u->setType(unit_type::kInfantryDivision);
    u->countryId = 1;
    u->hexX = x;
    u->hexY = y;
    game.map->getHex(x, y)->unit = u;
    game.landUnits.push_back(u);
    return u;
  }
  // Members are built in declaration order and destroyed in reverse, so the log and screen exist
  // before `game` and outlast it.
  LogCapture log;
  RecordingPresentation screen;
  cGra game;
};

TEST_F(HexSelect, LandHexDescriptionMarkAndUnit) {
  addCity(game, 1, 0, 1, 1, 1.0f);
  cHex* hex = game.map->getHex(1, 0);
  hex->weather = 1;
  hex->fortLevel = 2;
  cJednostkaLadowa* u = unit(1, 0);
  game.temp.selectHex(1, 0);
  EXPECT_EQ(game.temp.selectedHex, hex);
  EXPECT_EQ(game.temp.selectedUnit, u);
  EXPECT_TRUE(screen.has(L"status hex_desc_1|0,_terrain_plain,_City1_0,_weather_snow,fortification_2"));
  EXPECT_TRUE(hex->marks & 0x1);
  EXPECT_TRUE(screen.has(L"refresh 1")) << "the unit panel";

  // A plain hex: no place (left out, no bare "-"), fair weather, no fort;
  // the unit is deselected.
  // A land hex on the coast knows its sea zone (for landings) but is not in it.
  game.map->getHex(0, 2)->seaNodeId = 1;
  screen.calls.clear();
  game.temp.selectHex(0, 2);
  EXPECT_EQ(game.temp.selectedUnit, nullptr);
  EXPECT_FALSE(hex->marks & 0x1) << "every mark cleared";
  EXPECT_TRUE(screen.has(L"status hex_desc_0|2,_terrain_plain,_weather_good,fortification_no"));
}

TEST_F(HexSelect, SeaZoneMarksTheZoneAndOpensTheFleetsDialogWhenItMay) {
  struct Case {
    const char* what;
    int ownShips, mode, dialogs;
    bool fleets;
  };
  const Case cases[] = {
      {"no own ships", 0, 0, 0, false},
      {"own ships", 2, 0, 0, true},
      {"own ships in air-strike mode", 2, 8, 0, false},
      {"own ships under an open dialog", 2, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, the dialog call recorded for "own ships" would still be found in the two later
    // cases, which expect none.
    screen.calls.clear();
    game.seaGraph.node(1).shipCounts[0][1] = c.ownShips;
    game.temp.mapActionMode = c.mode;
    screen.dialogs = c.dialogs;
    // Starts each case with a unit selected, so the null check below shows a real deselection.
    // Only the first pass creates the unit; later passes reuse it.
    game.temp.selectedUnit = game.landUnits.empty() ? unit(0, 0) : game.landUnits.front();
    game.temp.selectHex(4, 1);
    EXPECT_TRUE(screen.has(L"status hex_desc_sea_4|1,_terrain_water,_North Sea"));
    for (int y = 0; y < 3; ++y) EXPECT_TRUE(game.map->getHex(4, y)->marks & 0x4000);
    EXPECT_EQ(game.temp.selectedUnit, nullptr);
    EXPECT_TRUE(screen.has(L"refresh 1")) << "the unit panel shows that no unit is selected";
    EXPECT_EQ(screen.has(L"game dialog 2 1"), c.fleets);
  }
}

// The unit moved from (0,1) to (3,1) taking three hexes of country 2; the
// middle one had its railroad cut.
TEST_F(HexSelect, UndoRestoresTheCapturedHexesAndOnlyForTheLastMover) {
  cJednostkaLadowa* mover = unit(3, 1);
  cJednostkaLadowa* other = unit(0, 0);
  mover->startingActionPoints = 6;
  mover->actionPoints = 1;
  mover->specialMoveUsed = true;
  game.temp.undo.unit = mover;
  game.temp.undo.actionPoints = 6;
  game.temp.undo.hexX = 0;
  game.temp.undo.hexY = 1;
  // Gives x = 1, 2, 3 on row 1, each with country 2 as the controller to restore. The fourth value
  // is 1 only at x = 2, the hex whose railroad must return.
  for (int x = 1; x <= 3; ++x) game.temp.undo.hexes.push_back({x, 1, 2, x == 2 ? 1 : 0, 0});
  // Starts above zero so that the later check for 0 shows the undo reset it.
  game.map->getHex(2, 1)->railRepairCounter = 4;

  // Refused while the record still belongs to `mover`; the refusal must leave that record intact,
  // because the next call depends on it.
  game.temp.undoLastMove(other);
  EXPECT_TRUE(log.contains(L"undo_impossible._only_last_unit_moved_may_undo_its_movement."));
  EXPECT_EQ(mover->hexX, 3);

  game.temp.undoLastMove(mover);
  EXPECT_TRUE(log.contains(L"conducting_undo_movement._hexes_to_change:3,_start_coords(0,1)"));
  EXPECT_EQ(mover->hexX, 0);
  EXPECT_EQ(game.map->getHex(0, 1)->unit, mover);
  EXPECT_EQ(game.map->getHex(3, 1)->unit, nullptr);
  EXPECT_EQ(mover->actionPoints, 6);
  EXPECT_FALSE(mover->specialMoveUsed);
  for (int x = 1; x <= 3; ++x) EXPECT_EQ(game.map->getHex(x, 1)->controller, 2) << x;
  EXPECT_NE(game.map->getHex(2, 1)->railroad, 0) << "the cut railroad is back";
  EXPECT_EQ(game.map->getHex(2, 1)->railRepairCounter, 0);
  EXPECT_EQ(game.temp.undo.unit, nullptr);
  EXPECT_TRUE(game.temp.undo.hexes.empty());
  EXPECT_EQ(game.temp.selectedUnit, mover);
  EXPECT_EQ(game.temp.mapActionMode, 4);

  // The successful undo emptied the record, so even the same unit is now refused, with a different
  // message from the one `other` got.
  game.temp.undoLastMove(mover);
  EXPECT_TRUE(log.contains(L"undo_impossible._no_unit_has_moved_yet!"));
}

}  // namespace
}  // namespace vsk::test
