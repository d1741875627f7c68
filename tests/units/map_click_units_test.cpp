// The player's unit actions through map clicks: an air fight keeps its mode
// while the attacker can fight on, a unit destroyed by its own action (shot
// down, eliminated in a drop, lost in a landing) is never touched again, and
// a landing fails by the chance of its band.
#include <gtest/gtest.h>

#include "support/scoped_texts.h"
#include "game/actions.h"
#include "units/air_fixture.h"
#include "units/combat_result.h"
#include "units/fleet.h"
#include "units/naval_rules.h"
#include "units/unit_rules.h"
#include "world/map.h"

namespace air_test {
namespace {

// Country 1 (current) at war with 2 on a row of three plain hexes.
struct AirClicks : AirWorld {
  AirClicks() : AirWorld("p1 p2 p2", {1, 2}) {
    war(1, 2);
    game.setGameState(game_state::kHumanInput);
  }
  int mode() const { return game.temp.mapActionMode; }
};

TEST(MapClickUnits, AirFightKeepsItsModeOnlyWhileTheAttackerCanFightOn) {
  struct Case {
    const char* what;
    int attackerLoss;
    int wantMode;
    bool attackerLives;
  };
  const Case cases[] = {
      {"both survive, an action point left", 0, 9, true},
      {"the attacker is shot down", 10, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AirClicks w;
    // Column 0 + 10 - 1 - 9 = 0.
    w.rule(el("CRTAttackerLossesInAirCombatForDiceRolls/Column0", 6), c.attackerLoss);
    w.rule(el("CRTDefenderLossesInAirCombatForDiceRolls/Column0", 6), 1);
    auto* attacker = w.air(1, 0, 0, unit_type::kFighter, 10);
    auto* defender = w.air(2, 1, 0, unit_type::kFighter, 9);
    w.game.onMapClick(0, 0);
    ASSERT_EQ(w.mode(), 9);
    w.hex(1, 0).addMark(mark::kAirFight, -1);
    Dice dice({{6, 1, 6}});
    w.game.onMapClick(1, 0);
    EXPECT_EQ(defender->strength, 8);
    EXPECT_EQ(w.mode(), c.wantMode);
    EXPECT_EQ(w.game.airUnits.size(), c.attackerLives ? 2u : 1u);
    EXPECT_EQ(w.game.temp.selectedUnit, c.attackerLives ? attacker : nullptr) << "the attacker's hex is selected again";
    EXPECT_EQ(w.game.temp.selectedHex, &w.hex(0, 0));
  }
}

// A strike on an enemy city without a unit costs an action point: with one
// left and a target in range the bomber stays selected in mode 8, with none
// the action ends.
TEST(MapClickUnits, AirStrikeKeepsItsModeWhileTheBomberCanStrikeAgain) {
  for (const int points : {2, 1}) {
    SCOPED_TRACE(points);
    AirClicks w;
    auto* bomber = w.air(1, 0, 0, unit_type::kTacticalBomber);
    bomber->actionPoints = points;
    w.city(1, 0);
    w.land(2, 2, 0);  // a target left in range
    w.game.onMapClick(0, 0);
    ASSERT_EQ(w.mode(), 8);
    ASSERT_TRUE(w.hex(1, 0).marks & mark::kBombardment);
    w.game.onMapClick(1, 0);
    EXPECT_EQ(bomber->actionPoints, points - 1);
    EXPECT_EQ(w.mode(), points == 2 ? 8 : 0);
    EXPECT_EQ(w.game.temp.selectedUnit, bomber) << "the bomber's hex is selected again";
  }
}

// A strike aimed beyond the bomber's reach is refused on the status line,
// which keeps the reason; the bomber stays selected with its targets marked,
// and the next click on one of them strikes.
TEST(MapClickUnits, AStrikeBeyondReachIsRefusedAndTheNextTargetInReachIsStruck) {
  vsk::test::ScopedTexts texts({{"air_strike_refused_range_%s_%i", L"out of range %s %i"}});
  AirClicks w;
  w.rule("RangesBasicValue/TacticalAttack", 1);
  auto* bomber = w.air(1, 0, 0, unit_type::kTacticalBomber);
  bomber->name = L"KG 1";
  cJednostkaLadowa* far = w.land(2, 2, 0);
  cJednostkaLadowa* near = w.land(2, 1, 0);
  far->visibility = near->visibility = 6;
  const int farStrength = far->strength;
  w.game.onMapClick(0, 0);
  ASSERT_EQ(w.mode(), 8);
  ASSERT_TRUE(w.hex(1, 0).marks & mark::kBombardment);
  w.game.onMapClick(2, 0);
  EXPECT_EQ(w.screen.statusLine(), L"out of range KG 1 1");
  EXPECT_EQ(w.game.temp.selectedUnit, bomber) << "the panel keeps the bomber";
  EXPECT_EQ(w.mode(), 8);
  EXPECT_TRUE(w.hex(1, 0).marks & mark::kBombardment) << "the target in reach stays marked";
  EXPECT_EQ(bomber->actionPoints, 2);
  EXPECT_EQ(far->strength, farStrength);

  w.game.onMapClick(1, 0);
  EXPECT_EQ(bomber->actionPoints, 1) << "the strike was flown";
  EXPECT_NE(w.screen.statusLine(), L"out of range KG 1 1");
}

// A rebase fills the undo record (unit, action points, start hex, no hexes)
// and moves the unit; in mode 22 with shift held only the preview changes.
TEST(MapClickUnits, RebaseFillsTheUndoRecord) {
  AirWorld w("p1 p1 p1", {1, 2});
  w.game.setGameState(game_state::kHumanInput);
  auto* plane = w.air(1, 0, 0, unit_type::kFighter);
  w.game.onMapClick(0, 0);
  w.game.temp.mapActionMode = 22;
  w.screen.shift = true;
  w.hex(2, 0).addMark(mark::kRebase, -1);
  w.game.onMapClick(2, 0);
  EXPECT_EQ(w.game.temp.mapActionMode, 22);
  EXPECT_EQ(w.hex(0, 0).unit, plane) << "the preview moves nothing";
  w.screen.shift = false;
  w.game.temp.mapActionMode = 12;
  w.hex(2, 0).addMark(mark::kRebase, -1);
  w.game.temp.undo.hexes.push_back({});
  w.game.onMapClick(2, 0);
  EXPECT_TRUE(w.log.contains(L"Player action: Rebase / " + plane->name + L" from (0, 0) to (2, 0)"));
  EXPECT_EQ(w.game.temp.undo.unit, plane);
  EXPECT_EQ(w.game.temp.undo.actionPoints, 2);
  EXPECT_EQ(w.game.temp.undo.hexX, 0);
  EXPECT_EQ(w.game.temp.undo.hexY, 0);
  EXPECT_TRUE(w.game.temp.undo.hexes.empty());
  EXPECT_EQ(w.hex(2, 0).unit, plane);
  EXPECT_EQ(w.game.temp.mapActionMode, 0);
}

// A drop that eliminates the unit: the box shows the outcome, the unit is
// removed and nothing selected refers to it.
TEST(MapClickUnits, AirborneDropThatEliminatesTheUnit) {
  AirWorld w("p1 p1 p2\np1 p2 p2", {1, 2});
  w.war(1, 2);
  w.game.setGameState(game_state::kHumanInput);
  for (int d = 1; d <= 6; ++d) w.rule(el("Paratroopers/StrengthLostPercentageForDiceRolls", d), 100);
  w.air(1, 1, 1, unit_type::kFighter, 3);
  w.air(2, 2, 1, unit_type::kFighter, 10);
  auto* para = w.land(1, 0, 0, 2, unit_type::kAirborne);
  const std::wstring name = para->name;
  w.game.onMapClick(0, 0);
  w.game.temp.mapActionMode = 6;
  w.hex(2, 0).addMark(mark::kAttack, -1);
  Dice dice({{6, 1, 6}});
  w.game.onMapClick(2, 0);
  EXPECT_TRUE(w.log.contains(L"Player action: Airborne assault / " + name + L" on (2, 0)"));
  EXPECT_TRUE(w.screen.hasPrefix(L"text dialog 684 [airborne_assault_title_unit" + name + L"]"));
  EXPECT_TRUE(w.game.landUnits.empty());
  EXPECT_EQ(w.hex(0, 0).unit, nullptr);
  EXPECT_EQ(w.hex(2, 0).unit, nullptr);
  EXPECT_EQ(w.game.temp.selectedUnit, nullptr);
  EXPECT_EQ(w.game.temp.mapActionMode, 0);
}

// Mode 16 from a ship of the one selected fleet in sea zone 1 (column 0):
// unloading on an own hex that is no landing hex, a landing on an enemy
// landing hex, and a landing that fails on the roll.
TEST(MapClickUnits, UnloadLandOrFailTheLanding) {
  enum Outcome { kUnloaded, kLanded, kFailed };
  struct Case {
    const char* what;
    int x, y, roll;
    Outcome outcome;
  };
  const Case cases[] = {
      {"own hex, no landing hex: unloaded", 1, 0, 0, kUnloaded},
      {"enemy landing hex, roll at the chance: lands", 1, 1, 40, kLanded},
      {"enemy landing hex, roll below the chance: fails", 1, 1, 39, kFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AirWorld w("~#1 p1\n~#1 p2", {1, 2});
    w.war(1, 2);
    w.seaZones(1);
    w.game.setGameState(game_state::kHumanInput);
    // The ship always joins and has power; no enemy ship at the node: the
    // top band.
    w.rule("ChanceForFailedDisembark/AttackerStrength200", 40);
    w.country(1).rules.setIntAt(unit_rules::kAttackingShipJoinChance, 100);
    w.country(1).rules.setIntAt(naval_rules::minimalDamageSlot(unit_type::kAmphibiousShip), 10);
    w.country(1).rules.setIntAt(naval_rules::maximalDamageSlot(unit_type::kAmphibiousShip), 10);
    w.country(1).techLevel[kTechNavy] = 1;
    for (int d = 1; d <= 6; ++d) w.rule(el("AmphibiousInvasion/StrengthLostPercentageForDiceRolls", d), 10);
    w.hex(1, 1).seaNodeId = 1;
    w.hex(1, 1).coastal = 1;
    cJednostkaLadowa* cargo = w.land(1, 1, 0);
    w.game.turnCounter = 180;
    cFleet* fleet = cargo->loadOntoNewFleet(unit_type::kAmphibiousShip, 1, 0);
    ASSERT_NE(fleet, nullptr);
    cJednostkaMorska* ship = cargo->transporter;
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->getTurnsSinceInPort(), 0) << "it boarded in port this turn";
    w.screen.selection.dialogId = 550;
    w.screen.selection.fleets = {fleet};
    w.screen.selection.ships = {ship};
    w.game.temp.mapActionMode = 16;
    w.hex(c.x, c.y).addMark(mark::kAttack, -1);
    std::vector<Dice::Roll> rolls;
    if (c.outcome != kUnloaded) {
      rolls.push_back({1, 1, 100});  // the ship joins the count
      rolls.push_back({c.roll, 1, 100});
    }
    if (c.outcome == kLanded) rolls.push_back({1, 1, 6});
    const std::size_t scripted = rolls.size();
    // The naval visibility of the node may roll again at the end.
    for (int i = 0; i < 8; ++i) rolls.push_back({100, 1, 100});
    Dice dice(rolls);
    w.game.onMapClick(c.x, c.y);
    EXPECT_GE(dice.used(), scripted);
    EXPECT_EQ(w.game.temp.mapActionMode, 0);
    EXPECT_EQ(w.game.temp.selectedUnit, nullptr);
    if (c.outcome == kFailed) {
      EXPECT_EQ(w.reportsOfType(28, 1), 1);
      EXPECT_TRUE(fleet->hasMoved);
      EXPECT_EQ(cargo->transporter, ship) << "still aboard";
      EXPECT_EQ(w.hex(c.x, c.y).unit, nullptr);
      EXPECT_TRUE(w.screen.hasPrefix(L"text dialog 684 [disembark_failed] failed_disembark_report"));
      // The reason: both sides' naval power and the chance they gave.
      EXPECT_TRUE(w.screen.hasPrefix(L"text dialog 684 [disembark_failed] failed_disembark_reportfailed_disembark_reason"));
    } else {
      EXPECT_TRUE(w.game.navalUnits.empty()) << "the ship goes";
      EXPECT_EQ(w.hex(c.x, c.y).unit, cargo);
      EXPECT_EQ(w.reportsOfType(28, 1), 0);
    }
  }
}

// A failed landing ends the ship's landings for the turn: Land again is
// refused on the status line without a roll and the cargo stays aboard, the
// Land button gives the same reason; the next turn it lands.
TEST(MapClickUnits, AFailedLandingEndsTheShipsLandingsForTheTurn) {
  vsk::test::ScopedTexts texts({{"fleets_unload_hint_landing_failed_this_turn", L"failed this turn"}});
  AirWorld w("~#1 p1\n~#1 p2", {1, 2});
  w.war(1, 2);
  w.seaZones(1);
  w.game.setGameState(game_state::kHumanInput);
  w.rule("ChanceForFailedDisembark/AttackerStrength200", 40);
  w.country(1).rules.setIntAt(unit_rules::kAttackingShipJoinChance, 100);
  w.country(1).rules.setIntAt(naval_rules::minimalDamageSlot(unit_type::kAmphibiousShip), 10);
  w.country(1).rules.setIntAt(naval_rules::maximalDamageSlot(unit_type::kAmphibiousShip), 10);
  w.country(1).techLevel[kTechNavy] = 1;
  w.hex(1, 1).seaNodeId = 1;
  w.hex(1, 1).coastal = 1;
  cJednostkaLadowa* cargo = w.land(1, 1, 0);
  w.game.turnCounter = 180;
  cFleet* fleet = cargo->loadOntoNewFleet(unit_type::kAmphibiousShip, 1, 0);
  ASSERT_NE(fleet, nullptr);
  cJednostkaMorska* ship = cargo->transporter;
  const auto landClick = [&](std::vector<Dice::Roll> rolls) {
    w.screen.selection.dialogId = 550;
    w.screen.selection.fleets = {fleet};
    w.screen.selection.ships = {ship};
    w.game.temp.mapActionMode = 16;
    w.hex(1, 1).addMark(mark::kAttack, -1);
    const std::size_t scripted = rolls.size();
    for (int i = 0; i < 8; ++i) rolls.push_back({100, 1, 100});  // the node's sight
    Dice dice(rolls);
    w.game.onMapClick(1, 1);
    return dice.used() >= scripted ? scripted : dice.used();
  };
  const auto landTest = [&] {
    return actions::landFromShip(w.game, *cargo, actions::kAnyHex, actions::kAnyHex, actions::Mode::kTest).reason;
  };
  struct Step {
    const char* what;
    bool nextTurn;
    std::vector<Dice::Roll> rolls;
    std::size_t rolled;
    int reports;
    bool aboard;
    vsk::Refusal buttonAfter;
  };
  const Step steps[] = {
      {"the landing fails on the roll", false, {{1, 1, 100}, {39, 1, 100}}, 2, 1, true,
       vsk::Refusal::kLandingFailedThisTurn},
      {"Land again: refused, no roll", false, {}, 0, 1, true, vsk::Refusal::kLandingFailedThisTurn},
      {"the next turn: it lands", true, {{1, 1, 100}, {40, 1, 100}, {1, 1, 6}}, 3, 1, false,
       vsk::Refusal::kUnloadNothingAboard},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.nextTurn) {
      w.game.refreshUnitsForNextImpulse();
      EXPECT_EQ(landTest(), vsk::Refusal::kNone) << "the Land button is lit again";
    }
    w.screen.calls.clear();
    EXPECT_EQ(landClick(s.rolls), s.rolled);
    EXPECT_EQ(w.reportsOfType(28, 1), s.reports);
    EXPECT_EQ(cargo->transporter == ship, s.aboard);
    EXPECT_EQ(w.hex(1, 1).unit == cargo, !s.aboard);
    if (s.aboard) {
      EXPECT_EQ(landTest(), s.buttonAfter);
      EXPECT_EQ(w.screen.statusLine() == L"failed this turn", s.rolled == 0) << "the status line says why";
    }
  }
}

// Mode 13: the fleet sails to the marked zone by the voyage's own test; a
// fleet that has moved stays, and the status line says why.
TEST(MapClickUnits, AFleetSailsByItsOwnTestAndARefusalIsSaid) {
  vsk::test::ScopedTexts texts({{"fleets_move_fleet_hint_already_moved", L"moved already"}});
  for (const bool moved : {false, true}) {
    SCOPED_TRACE(moved ? "moved this turn" : "ready");
    AirWorld w("~#1 ~#2", {1, 2});
    w.seaZones(2);
    w.game.seaGraph.addEdge(1, {2, -1, -1});
    w.game.seaGraph.addEdge(2, {1, -1, -1});
    w.game.rules.setIntAt(naval_rules::kFleetMovementPoints, 2);
    w.game.setGameState(game_state::kHumanInput);
    auto* fleet = new cFleet();
    fleet->id = 1;
    fleet->countryId = 1;
    fleet->seaNodeId = 1;
    fleet->hasMoved = moved;
    w.game.fleets.push_back(fleet);
    auto* ship = w.carrier(1, 10, 10);
    fleet->addUnit(ship);
    w.screen.selection.dialogId = 550;
    w.screen.selection.fleets = {fleet};
    w.game.temp.mapActionMode = 13;
    w.hex(1, 0).addMark(0x8000, -1);
    w.game.onMapClick(1, 0);
    EXPECT_EQ(fleet->seaNodeId, moved ? 1 : 2);
    EXPECT_EQ(w.screen.statusLine() == L"moved already", moved);
    EXPECT_EQ(w.game.temp.mapActionMode, 0);
  }
}

}  // namespace
}  // namespace air_test
