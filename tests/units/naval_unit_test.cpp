// Naval-unit values: hit points, power, hit chance and detection at the
// penalty thresholds, battle-turn state, deploy ports and the placement of
// a ship into a fleet.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rules/const_names.h"
#include "units/naval_fixture.h"

namespace {

using naval_test::NavalGame;
using naval_test::ScriptedDice;

TEST(NavalUnitRules, SlotsAreThoseOfTheKeyTable) {
  const auto slot = [](const char* key) {
    const int index = constIndexOf(key);
    return index < 0 ? -1 : constKeyTable()[static_cast<std::size_t>(index)].slot;
  };
  EXPECT_EQ(slot("MovementPointsForNavalUnit/Fleets"), naval_rules::kFleetMovementPoints);
  EXPECT_EQ(slot("MinimumPortSizeToEnter/UnitType43"), naval_rules::portSizeToEnterSlot(43));
  EXPECT_EQ(slot("MinimumPortSizeToDeploy/UnitType45"), naval_rules::portSizeToDeploySlot(45));
  EXPECT_EQ(slot("DetectingAbilityOfNavalUnits/UnitType42"), naval_rules::detectingAbilitySlot(42));
  EXPECT_EQ(slot("MaximumStrengthOfNavalUnits/UnitType41"), naval_rules::maximumStrengthSlot(41));
  EXPECT_EQ(slot("MinimalDamageDealtByNavalUnits/UnitType44"), naval_rules::minimalDamageSlot(44));
  EXPECT_EQ(slot("MaximalDamageDealtByNavalUnits/UnitType40"), naval_rules::maximalDamageSlot(40));
  EXPECT_EQ(slot("ConvoysInterception/MinimalDestroyedSTPUnitType43"), naval_rules::minimalDestroyedStpSlot(43));
  EXPECT_EQ(slot("ConvoysInterception/MaximalDestroyedSTPUnitType43"), naval_rules::maximalDestroyedStpSlot(43));
  EXPECT_EQ(slot("SeaTransportCost/UnitType6"), naval_rules::seaTransportCostSlot(6));
  EXPECT_EQ(slot("ChanceOfSurpriseAttack/UnitType43"), naval_rules::kSurpriseChanceSubmarine);
  EXPECT_EQ(slot("RangesBasicValue/ShoreBombardment"), naval_rules::kShoreBombardmentRange);
  EXPECT_EQ(slot("CarrierAirStrike/MinimumStrengthToExecuteAttack"), naval_rules::kCarrierMinimumStrength);
  EXPECT_EQ(slot("NavalUnit_TimeOnSeaPenalties/HitChanceInSeaBattlePenalty"), naval_rules::kTimeHitChancePenalty);
  EXPECT_EQ(slot("NavalUnit_DistanceFromPortPenalties/HitChanceInSeaBattlePenaltyPerSeaZone"),
            naval_rules::kDistanceHitChancePenalty);
  EXPECT_EQ(slot("NavalUnit_DistanceFromPortPenalties/DistanceWithoutPenalty_InRaiderFleet"),
            naval_rules::kDistanceWithoutPenaltyRaider);
  EXPECT_EQ(slot("UnitExperience/Air_PointsForInterception"), naval_rules::kExperienceForInterception);
  EXPECT_EQ(slot("SeaZoneStrike/ChanceForDoubleLosses"), naval_rules::kChanceForDoubleLosses);
}

TEST(NavalUnitRules, TechnologyAndDieIndexesStayInTheirArrays) {
  cConsts rules;
  for (int k = 1; k <= 5; ++k) rules.setFloatAt(1237 + k, static_cast<float>(10 * k));
  for (int k = 1; k <= 6; ++k) rules.setFloatAt(1109 + k, static_cast<float>(k));
  EXPECT_EQ(naval_rules::bombardmentModifier(rules, 0), 10.0f);
  EXPECT_EQ(naval_rules::bombardmentModifier(rules, 3), 30.0f);
  EXPECT_EQ(naval_rules::bombardmentModifier(rules, 9), 50.0f);
  EXPECT_EQ(naval_rules::bombardmentLoss(rules, 41, 7), 6.0f);
  EXPECT_EQ(naval_rules::bombardmentLoss(rules, 41, -1), 1.0f);
}

TEST(NavalUnit, AddHpTruncatesAfterAddingThenClamps) {
  struct Case {
    int hp;
    float amount;
    int expected;
  } cases[] = {
      {3, -0.5f, 2},  // trunc(2.5)
      {3, -5.0f, 0},
      {3, 20.0f, 10},
      {3, 2.7f, 5},
      {3, 3e9f, 10},
      {3, -3e9f, 0},
      {3, std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    cJednostkaMorska s;
    s.maxHp = 10;
    s.hp = c.hp;
    s.addHP(c.amount);
    EXPECT_EQ(s.hp, c.expected) << c.amount;
  }
}

// Port P (held by 1) - Z1 - Z2 - Z3: a fleet at Z3 is 3 steps from port.
struct PenaltyWorld : NavalGame {
  PenaltyWorld() : NavalGame({"1...."}, {{.alliance = 4}, {.alliance = 5}}) {
    p = port(L"P", 0, 0, 5);
    z1 = zone(L"Z1", 1, 0);
    z2 = zone(L"Z2", 2, 0);
    z3 = zone(L"Z3", 3, 0);
    link(p, z1);
    link(z1, z2);
    link(z2, z3);
    finishMap();
    countryRule(naval_rules::kTurnsWithoutPenaltyRegular, 2);
    countryRule(naval_rules::kTurnsWithoutPenaltyRaider, 4);
    countryRule(naval_rules::kDistanceWithoutPenaltyRegular, 1);
    countryRule(naval_rules::kDistanceWithoutPenaltyRaider, 3);
    countryRuleF(naval_rules::kTimeHitChancePenalty, 0.1f);
    countryRuleF(naval_rules::kDistanceHitChancePenalty, 0.05f);
    countryRuleF(naval_rules::kTimeDetectingPenalty, 0.01f);
    countryRuleF(naval_rules::kDistanceDetectingPenalty, 0.005f);
    typeRule(naval_rules::detectingAbilitySlot, 41, 50);
    game.turnCounter = 10;
  }
  int p, z1, z2, z3;
};

TEST(NavalUnit, HitChanceAndDetectionAtThePenaltyThresholds) {
  struct Case {
    const char* what;
    int node;  // 0: no fleet
    int formation;
    int turnsAtSea;
    int tech;
    int zonesBeyond, hitChance, detecting;
  } cases[] = {
      {"no fleet: never a penalty", 0, 0, 9, 1, 0, 40, 50},
      {"in port", 1, 0, 2, 1, 0, 40, 50},
      {"exactly the turns without penalty", 1, 0, 2, 1, 0, 40, 50},
      {"one turn more", 1, 0, 3, 1, 0, 30, 40},
      {"a raider stays out longer", 1, 1, 3, 1, 0, 40, 50},
      {"two zones beyond the free distance", 4, 0, 0, 1, 2, 30, 40},
      {"both penalties at technology 2", 4, 0, 3, 2, 2, 30, 30},
      {"a raider's free distance", 4, 1, 0, 1, 0, 40, 50},
  };
  for (const Case& c : cases) {
    PenaltyWorld w;
    const int nodes[] = {0, w.p, w.z1, w.z2, w.z3};
    auto* s = w.ship(1, 41);
    w.country(1).setTechLevel(kTechNavy, c.tech);
    s->lastTurnInPort = w.game.turnCounter - c.turnsAtSea;
    if (c.node) w.fleet(1, nodes[c.node], {s})->formation = c.formation;
    EXPECT_EQ(s->getZonesBeyondPortRange(), c.zonesBeyond) << c.what;
    EXPECT_EQ(s->getSeaBattleHitChance(), c.hitChance) << c.what;
    EXPECT_EQ(s->getDetectingAbility(), c.detecting) << c.what;
    if (!c.node) delete s;
  }
}

TEST(NavalUnit, PowerRatingAndTheTechnologyOfEachType) {
  PenaltyWorld w;
  w.typeRule(naval_rules::minimalDamageSlot, 41, 3);
  w.typeRule(naval_rules::maximalDamageSlot, 41, 4);
  w.typeRule(naval_rules::minimalDamageSlot, 43, 2);
  w.typeRule(naval_rules::maximalDamageSlot, 43, 2);
  w.country(1).setTechLevel(kTechNavy, 3);
  w.country(1).setTechLevel(kTechSubmarines, 1);
  auto* battleship = w.ship(1, 41);
  auto* submarine = w.ship(1, 43);
  battleship->lastTurnInPort = submarine->lastTurnInPort = w.game.turnCounter;
  w.fleet(1, w.p, {battleship, submarine});
  EXPECT_FLOAT_EQ(battleship->getPowerRating(), 3 * 0.7f);  // the mean of 3 and 4 is 3
  EXPECT_FLOAT_EQ(submarine->getPowerRating(), 2 * 0.5f);   // submarine technology
  EXPECT_EQ(battleship->getSeaBattleHitChance(), 60);
  EXPECT_EQ(submarine->getSeaBattleHitChance(), 40);

  // Surprise damage: below 50 + 10 x technology.
  ScriptedDice dice({{59, 0, 100}, {60, 0, 100}, {79, 0, 100}});
  EXPECT_EQ(submarine->rollSurpriseDamage(), 1);
  EXPECT_EQ(submarine->rollSurpriseDamage(), 0);
  EXPECT_EQ(battleship->rollSurpriseDamage(), 1);
}

TEST(NavalUnit, BattleTurnAndConvoyRolls) {
  PenaltyWorld w;
  w.countryRule(naval_rules::kCarrierMinimumStrength, 2);
  w.typeRule(naval_rules::minimalDestroyedStpSlot, 43, 2);
  w.typeRule(naval_rules::maximalDestroyedStpSlot, 43, 5);
  struct Case {
    int type, hp;
    bool mayFire;
  } cases[] = {{40, 2, false}, {40, 3, true}, {41, 1, true}, {44, 5, false}, {45, 5, false}};
  for (const Case& c : cases) {
    cJednostkaMorska* s = w.ship(1, c.type, c.hp, 5);
    s->movedInBattle = true;
    s->prepareForBattleTurn();
    EXPECT_EQ(s->mayFire, c.mayFire) << c.type;
    EXPECT_FALSE(s->movedInBattle);
    delete s;
  }
  cFleet* f = w.fleetOf(1, w.z1, {43, 43});
  ScriptedDice dice({{5, 2, 5}, {3, 2, 5}});
  EXPECT_EQ(f->rollAttackSum(), 8);
}

TEST(NavalUnit, DeployPortsAreOwnPortsBigEnough) {
  NavalGame w({"1.2.1.1"}, {{.alliance = 4}, {.alliance = 1}});
  const int small = w.port(L"Small", 0, 0, 2);
  w.port(L"Allied", 2, 0, 5);
  const int big = w.port(L"Big", 4, 0, 5);
  const int other = w.port(L"Other", 6, 0, 3);
  w.game.seaGraph.node(big).playerUnitX = 5;
  w.typeRule(naval_rules::portSizeToDeploySlot, 41, 3);
  cJednostkaMorska* s = w.ship(1, 41);
  w.game.navalReservePool.push_back(s);
  EXPECT_EQ(s->markAttackableHexes(false), 2);
  EXPECT_EQ(s->markAttackableHexes(true), 2);
  EXPECT_TRUE(w.game.map->getHex(5, 0)->marks & mark::kAttack);  // the player-unit hex
  EXPECT_TRUE(w.game.map->getHex(6, 0)->marks & mark::kAttack);
  EXPECT_FALSE(w.game.map->getHex(2, 0)->marks & mark::kAttack);
  EXPECT_FALSE(w.game.map->getHex(0, 0)->marks & mark::kAttack);
  (void)small;
  (void)other;
}

TEST(NavalUnit, ScriptedPlacementJoinsAnyFleetDeploymentOnlyOneThatHasNotMoved) {
  PenaltyWorld w;
  cFleet* waiting = w.fleetOf(1, w.z1, {41});
  cFleet* moved = w.fleetOf(1, w.z1, {41});
  moved->hasMoved = true;
  w.fleetOf(2, w.z1, {41});  // another country's

  cJednostkaMorska* assigned = w.ship(1, 42);
  cJednostkaMorska* deployed = w.ship(1, 42);
  for (auto* s : {assigned, deployed}) {
    s->inReserve = true;
    w.game.navalReservePool.push_back(s);
  }
  assigned->assignToSeaNode(w.z1);
  deployed->deployToSeaNode(w.z1);
  EXPECT_EQ(assigned->fleet, moved);
  EXPECT_EQ(deployed->fleet, waiting);
  EXPECT_TRUE(w.game.navalReservePool.empty());
  EXPECT_FALSE(assigned->inReserve || deployed->inReserve);
  EXPECT_EQ(w.game.navalUnits.back(), deployed);

  // No fleet of the country there: a new one, moved only when scripted.
  cJednostkaMorska* a2 = w.ship(1, 42);
  cJednostkaMorska* d2 = w.ship(2, 42);
  w.game.navalReservePool = {a2, d2};
  const std::size_t before = w.game.fleets.size();
  a2->assignToSeaNode(w.z3);
  d2->deployToSeaNode(w.z2);
  ASSERT_EQ(w.game.fleets.size(), before + 2);
  EXPECT_TRUE(a2->fleet->hasMoved);
  EXPECT_FALSE(d2->fleet->hasMoved);
  EXPECT_EQ(a2->fleet->id + 1, d2->fleet->id);
  EXPECT_EQ(d2->fleet->id, w.game.fleetIdCounter - 1) << "the counter holds the next ID";
  EXPECT_EQ(a2->fleet->name, vsk::format("fleet_#%i", a2->fleet->id));
  EXPECT_EQ(d2->fleet->seaNodeId, w.z2);

  // A node outside the graph, above or below, changes nothing.
  for (int bad : {0, -3, static_cast<int>(w.game.seaGraph.size()) + 1}) {
    cJednostkaMorska* s = w.ship(1, 42);
    w.game.navalReservePool.push_back(s);
    s->assignToSeaNode(bad);
    EXPECT_EQ(s->fleet, nullptr);
    EXPECT_EQ(w.game.navalReservePool.back(), s);
    EXPECT_TRUE(w.log.contains(vsk::format("WARNING: Could not find sea node with ID = %i while assigning ship", bad)));
  }
}

}  // namespace
