// Naval operations: removal, attacks from the air, interception, surprise
// attacks, unloading and landing hexes.
#include <gtest/gtest.h>

#include "core/textbase.h"
#include "game/reports.h"
#include "support/english_texts.h"
#include "units/combat_result.h"
#include "units/naval_fixture.h"
#include "world/city.h"
#include "world/country/commander.h"

namespace {

using naval_test::NavalGame;
using naval_test::ScriptedDice;

// Zone Z (main hex (1, 1)) beside the port P on land hex (1, 0) of country 1;
// country 2 is its ally, 3 the enemy.
struct OpsWorld : NavalGame {
  // Row 0 gives the port hex (1, 0) to country 1 between two hexes of country 3, row 1 is the
  // zone's sea, row 2 belongs to country 1 and row 3 to country 3. finishMap() runs last, once row
  // 2, (0, 0) and (2, 0) carry the zone's id as coast.
  OpsWorld() : NavalGame({"313", "...", "111", "333"}, {{.alliance = 4}, {.alliance = 1}, {.alliance = 5}}) {
    z = zone(L"Zone", 1, 1, {{0, 1}, {2, 1}});
    p = port(L"Port", 1, 0, 5);
    link(z, p);
    for (int x = 0; x < 3; ++x) coast(x, 2, z);
    coast(0, 0, z);
    coast(2, 0, z);
    finishMap();
    war(1, 3);
    war(2, 3);
  }
  // Ids given out by the sea graph, not pointers. A fleet is put at sea or in port by passing one
  // of them as its node.
  int z, p;
};

// A ship is pointed at from its fleet, the game's ship list, its cargo, its commander and the
// nodes that show it. The test sets up all of these and checks that kill() clears each one. Both
// ways of treating the cargo start from a fresh world, since the ship can be killed just once.
TEST(NavalOpsKill, OnlyShipOfAFleetWithAndWithoutCargoLeavesNoDanglingPointer) {
  for (bool killCargo : {true, false}) {
    OpsWorld w;
    auto* cargoShip = w.ship(1, 44);
    cFleet* fleet = w.fleet(1, w.z, {cargoShip});
    auto* soldier = new cJednostkaLadowa();
    soldier->countryId = 1;
    soldier->transporter = cargoShip;
    cargoShip->carriedUnit = soldier;
    w.game.landUnitsOnCargoShips.push_back(soldier);
    cCommander admiral;
    admiral.state = cCommander::kAssigned;
    admiral.assignUnit(cargoShip);
    auto* other = w.ship(3, 41);
    // An enemy fleet stays in the zone, so the checks can tell removing one ship and its fleet
    // from emptying the lists.
    w.fleet(3, w.z, {other});
    sWezelGrafuMorz& node = w.game.seaGraph.node(w.z);
    // The same ship is planted as the own ship of the zone and as the enemy ship of the port,
    // where it isn't. Clearing must therefore cover both fields and also nodes other than the
    // ship's own.
    node.shownOwnShip = cargoShip;
    w.game.seaGraph.node(w.p).shownEnemyShip = cargoShip;

    cargoShip->kill(killCargo);

    // After kill() the fleet and ship pointers serve as plain values to compare with; neither is
    // dereferenced, because the objects may be gone.
    EXPECT_EQ(std::count(w.game.fleets.begin(), w.game.fleets.end(), fleet), 0);
    EXPECT_EQ(w.game.fleets.size(), 1u);
    EXPECT_EQ(w.game.navalUnits, std::list<cJednostkaMorska*>{other});
    // Another ship may take the place in the zone, so the check rules out just the dead one. No
    // fleet lies in the port, so there the pointer has to be null.
    EXPECT_NE(node.shownOwnShip, cargoShip);
    EXPECT_EQ(w.game.seaGraph.node(w.p).shownEnemyShip, nullptr);
    EXPECT_EQ(admiral.unit, nullptr);
    EXPECT_EQ(admiral.state, cCommander::kOnWayToHQ);
    if (killCargo) {
      // With the cargo killed the soldier is not read again. In the other branch it must still be
      // in its list, so its transporter can be checked.
      EXPECT_TRUE(w.game.landUnitsOnCargoShips.empty());
    } else {
      ASSERT_EQ(w.game.landUnitsOnCargoShips.size(), 1u);
      EXPECT_EQ(soldier->transporter, nullptr);  // left for the caller
    }
    EXPECT_TRUE(w.log.contains(L"killing_Ship1_naval_unit"));
  }
}

// Counterpart to the lone ship: the fleet pointer is still dereferenced after the kill, which
// holds only because a second ship keeps the fleet alive.
TEST(NavalOpsKill, AShipAmongOthersLeavesTheFleetStanding) {
  OpsWorld w;
  auto* a = w.ship(1, 41);
  auto* b = w.ship(1, 42);
  cFleet* fleet = w.fleet(1, w.z, {a, b});
  a->kill(false);
  ASSERT_EQ(w.game.fleets.size(), 1u);
  EXPECT_EQ(fleet->units, std::vector<cJednostkaMorska*>{b});
  EXPECT_EQ(w.game.navalUnits, std::list<cJednostkaMorska*>{b});
}

// Rules of a ship hit from the air: a second HP lost at 1..50, every HP at
// 1..10.
struct StrikeWorld : OpsWorld {
  StrikeWorld() {
    game.rules.setIntAt(naval_rules::kChanceForDoubleLosses, 50);
    game.rules.setIntAt(naval_rules::kChanceForDestroyingShip, 10);
    // A fractional value on purpose: the air attack test expects an experience of 2, so the half
    // point must be dropped.
    countryRuleF(naval_rules::kExperienceForAirStrike, 2.5f);
  }
  // Adds the bomber to the game's air units without placing it anywhere. Its strength enters the
  // return fire chance and is what a hit reduces, so a bomber of strength 5 hit once ends at 4.
  cJednostkaLotnicza* bomber(int country, int strength) {
    auto* b = new cJednostkaLotnicza();
    b->countryId = country;
    b->setType(21);
    b->strength = strength;
    game.airUnits.push_back(b);
    return b;
  }
};

TEST(NavalOpsAirAttack, HitPointChainAndReturnFire) {
  vsk::test::EnglishTexts english;
  StrikeWorld w;
  auto* target = w.ship(3, 41, 3, 3);
  w.fleet(3, w.z, {target}, L"Raiders");
  cJednostkaLotnicza* bomber = w.bomber(1, 5);
  sCombatResultInfo result;
  // A second HP lost (30 <= 50), not sunk (90 > 10); return fire: chance
  // trunc(1 / 1 x 5 x 1 HP) = 5, and 4 < 5 hits.
  ScriptedDice dice({{30, 1, 100}, {90, 1, 100}, {4, 0, 100}});
  // The target starts at 3 HP and loses 2, and return fire counts the 1 HP that is left, not the 3
  // it had before the attack.
  target->receiveAttack(&result, bomber, nullptr);
  EXPECT_EQ(target->hp, 1);
  EXPECT_FLOAT_EQ(result.defenderLosses, 2.0f);
  EXPECT_EQ(result.attackerCountry, 1);
  EXPECT_EQ(result.defenderCountry, 3);
  EXPECT_EQ(bomber->experience, 2);
  EXPECT_EQ(bomber->strength, 4);
  // A ship's loss in its own unit, as the side's heading counts it.
  EXPECT_NE(result.defenceDetails.find(L"Raiders"), std::wstring::npos) << result.defenceDetails;
  EXPECT_NE(result.defenceDetails.find(L"loses 2 HP"), std::wstring::npos) << result.defenceDetails;
  EXPECT_NE(result.attackDetails.find(L"Return fire of " + target->name), std::wstring::npos)
      << result.attackDetails;
  EXPECT_EQ(dice.used(), 3u);
}

TEST(NavalOpsAirAttack, TableOfSinkingAndReturnFireCases) {
  // A bomber attacks with strength 5 in the rows where carrierAttacker is false, and the two
  // attacker HP fields are then unused.
  struct Case {
    const char* what;
    int targetType, targetHp, targetMax;
    bool carrierAttacker;
    // The technology levels form the target's advantage in return fire, with an attacker's level
    // of 0 counted as 1. In the last row that gives 2 / 1 x 5 x 2 remaining HP = 20, so a roll of
    // 19 still hits and the bomber falls to 4.
    int attackerHp, attackerMax, attackerTech, targetTech;
    // In order: second HP lost, whole ship destroyed, return fire. A roll is left out when the
    // ship has already sunk: with 1 HP just the return fire is rolled, with 2 HP a roll of 50
    // sinks it and the destroying roll is skipped. A sunk ship still rolls return fire, but its
    // chance is 0, so even a 0 misses.
    std::vector<ScriptedDice::Roll> rolls;
    int hpAfter;
    // Counts HP really lost: the row destroyed outright from 5 HP reports 5, while the ship that
    // had 1 HP reports 1.
    float losses;
    int attackerAfter;  // strength or HP
  } cases[] = {
      {"one HP sinks at once, no further loss roll", 41, 1, 3, false, 0, 0, 1, 1, {{0, 0, 100}}, 0, 1, 5},
      {"two HP lost through the double loss", 41, 2, 3, false, 0, 0, 1, 1, {{50, 1, 100}, {0, 0, 100}}, 0, 2, 5},
      {"every HP lost through the destroying roll", 41, 5, 5, false, 0, 0, 1, 1,
       {{51, 1, 100}, {10, 1, 100}, {0, 0, 100}}, 0, 5, 5},
      {"a damaged carrier cannot be answered", 41, 3, 3, true, 2, 3, 1, 1,
       {{99, 1, 100}, {99, 1, 100}, {0, 0, 100}}, 2, 1, 2},
      {"a carrier at full HP is answered", 40, 3, 3, true, 3, 3, 1, 1,
       {{99, 1, 100}, {99, 1, 100}, {3, 0, 100}}, 2, 1, 2},
      {"an attacker without navy technology divides by 1", 41, 3, 3, false, 0, 0, 0, 2,
       {{99, 1, 100}, {99, 1, 100}, {19, 0, 100}}, 2, 1, 4},
  };
  for (const Case& c : cases) {
    StrikeWorld w;
    // Overrides the level 1 that the fixture gives to every country, so each row states its own
    // ratio.
    w.country(1).setTechLevel(kTechNavy, c.attackerTech);
    w.country(3).setTechLevel(kTechNavy, c.targetTech);
    auto* target = w.ship(3, c.targetType, c.targetHp, c.targetMax);
    w.fleet(3, w.z, {target});
    cUnit* attacker;
    if (c.carrierAttacker) {
      auto* carrier = w.ship(1, 40, c.attackerHp, c.attackerMax);
      w.fleet(1, w.z, {carrier});
      attacker = carrier;
    } else {
      attacker = w.bomber(1, 5);
    }
    sCombatResultInfo result;
    ScriptedDice dice(c.rolls);
    target->receiveAttack(&result, attacker, nullptr);
    EXPECT_EQ(target->hp, c.hpAfter) << c.what;
    EXPECT_FLOAT_EQ(result.defenderLosses, c.losses) << c.what;
    // The casts rely on carrierAttacker having chosen the class above. Carriers keep their losses
    // in hp, bombers in strength.
    const int after = c.carrierAttacker ? static_cast<cJednostkaMorska*>(attacker)->hp
                                        : static_cast<cJednostkaLotnicza*>(attacker)->strength;
    EXPECT_EQ(after, c.attackerAfter) << c.what;
    // An exact count catches a skipped roll as well as an extra one, which the resulting HP alone
    // might not show.
    EXPECT_EQ(dice.used(), c.rolls.size()) << c.what;
  }
}

struct InterceptWorld : OpsWorld {
  // Both loss tables have nine columns per die value, with the row at die - 1 and column 0 at
  // offset 4. Die 3 in column 1 is thus 9 * 2 + 5, giving slot 323 + 23 = 346 for the
  // interceptor's loss and 269 + 23 = 292 for the ship's. Cells not set here stay at 0 from the
  // fixture.
  InterceptWorld() {
    countryRuleF(naval_rules::kMinimumHealthPercentage, 20.0f);
    countryRuleF(naval_rules::kExperienceForInterception, 3.0f);
    // Column 1, die 3: the interceptor loses 1, the ship 3.
    game.rules.setIntAt(323 + 9 * 2 + 5, 1);
    game.rules.setIntAt(269 + 9 * 2 + 5, 3);
  }
  // The level and strength given here are both subtracted when the column is worked out, so a
  // stronger fighter moves the fight to a lower column. The name is fixed because the log line is
  // checked for it.
  cJednostkaLotnicza* fighter(int country, int strength, int level) {
    auto* f = new cJednostkaLotnicza();
    f->countryId = country;
    f->setType(20);
    f->strength = strength;
    f->level = level;
    f->name = L"Hawk";
    game.airUnits.push_back(f);
    return f;
  }
};

TEST(NavalOpsIntercept, FighterAgainstACarrierWithMinimumHealth) {
  InterceptWorld w;
  auto* carrier = w.ship(1, 40, 4, 10);
  w.fleet(1, w.z, {carrier});
  cJednostkaLotnicza* hawk = w.fighter(3, 3, 1);
  sCombatResultInfo result;
  // Column = navy 1 + HP 4 - level 1 - strength 3 = 1.
  ScriptedDice dice({{3, 1, 6}});
  EXPECT_TRUE(carrier->tryToIntercept(hawk, &result));
  EXPECT_EQ(hawk->strength, 2);
  EXPECT_EQ(carrier->hp, 2);  // 4 - 3 raised to 20 % of 10
  // The intercepted ship is the attacker in this result and the fighter the defender. The ship's
  // loss is 2, not the 3 from the table, because the minimum health held it at 2 HP.
  EXPECT_FLOAT_EQ(result.attackerLosses, 2.0f);
  EXPECT_FLOAT_EQ(result.defenderLosses, 1.0f);
  EXPECT_EQ(result.kind, sCombatResultInfo::kInterception);
  EXPECT_TRUE(result.flag(sCombatResultInfo::kInterceptionFought));
  EXPECT_TRUE(result.interceptionSucceeded);
  EXPECT_EQ(hawk->experience, 3);
  // The first country is the one that inflicted the loss: country 3 took 2 HP from country 1's
  // ship, and country 1 took 1 from the fighter.
  EXPECT_FLOAT_EQ(w.game.relations.getLosses(3, 1), 2.0f);
  EXPECT_FLOAT_EQ(w.game.relations.getLosses(1, 3), 1.0f);
  EXPECT_TRUE(w.log.contains(L"Hawk tries to intercept Ship1"));
}

TEST(NavalOpsIntercept, ShipSunkOrFighterShotDown) {
  {
    InterceptWorld w;
    // Without this the 20 % floor would keep the ship at 2 of its 10 HP. At 0 the table's loss of
    // 3 takes it from 3 HP to 0.
    w.countryRuleF(naval_rules::kMinimumHealthPercentage, 0.0f);
    w.game.rules.setIntAt(323 + 9 * 2 + 4, 0);  // column 0, die 3
    w.game.rules.setIntAt(269 + 9 * 2 + 4, 3);
    auto* carrier = w.ship(1, 40, 3, 10);
    w.fleet(1, w.z, {carrier});
    cJednostkaLotnicza* hawk = w.fighter(3, 3, 1);  // column 1 + 3 - 1 - 3 = 0
    sCombatResultInfo result;
    ScriptedDice dice({{3, 1, 6}});
    EXPECT_TRUE(carrier->tryToIntercept(hawk, &result));
    EXPECT_EQ(carrier->hp, 0);  // sunk, left for the caller to remove
    EXPECT_TRUE(result.flag(sCombatResultInfo::kAttackerDestroyed));
    EXPECT_TRUE(result.interceptionSucceeded);
    EXPECT_EQ(w.game.navalUnits.size(), 1u);
  }
  {
    InterceptWorld w;
    // Only the fighter's loss is set for this column. The ship's cell stays at 0, which is why the
    // carrier keeps its 10 HP.
    w.game.rules.setIntAt(323 + 9 * 2 + 8, 1);  // column 4, die 3
    auto* carrier = w.ship(1, 40, 10, 10);
    w.fleet(1, w.z, {carrier});
    cJednostkaLotnicza* hawk = w.fighter(3, 1, 1);  // column 1 + 10 - 1 - 1, clamped to 4
    sCombatResultInfo result;
    ScriptedDice dice({{3, 1, 6}});
    EXPECT_FALSE(carrier->tryToIntercept(hawk, &result));
    // The fighter has 1 strength and loses 1, so it is destroyed and removed within the call. Its
    // pointer must not be read from here on, unlike the sunk carrier above, which stays in the
    // ship list.
    EXPECT_TRUE(result.flag(sCombatResultInfo::kDefenderDestroyed));
    EXPECT_FALSE(result.interceptionSucceeded);
    EXPECT_TRUE(w.game.airUnits.empty());  // the fighter is removed
    EXPECT_EQ(carrier->hp, 10);
  }
}

TEST(NavalOpsSurprise, TableOfLaunches) {
  // A null message marks rows where no attack is even tried and no dice are rolled. A message with
  // attacked false sends the row to the log check instead of the text comparison.
  struct Case {
    const char* what;
    int type;
    int formation;
    // The first roll is the launch check: with the carrier's chance of 500, a 500 passes and a 501
    // fails. The second picks the target, and its range of 1 to 1 shows that the enemy ship in the
    // port is not a candidate. The last two settle the outcome: after a 0, 40 sinks the target and
    // 41 misses, while 60 followed by 1 is a hit that costs no HP.
    std::vector<ScriptedDice::Roll> rolls;
    bool attacked;
    int targetHp;
    const char* message;
  } cases[] = {
      {"a battleship never attacks", 41, 1, {}, false, 1, nullptr},
      {"a submarine of a regular fleet never attacks", 43, 0, {}, false, 1, nullptr},
      {"the check fails", 40, 0, {{501, 1, 1000}}, false, 1, "_check_failed."},
      {"the carrier's aircraft sink the target", 40, 0, {{500, 1, 1000}, {1, 1, 1}, {0, 0, 100}, {40, 1, 100}}, true, 0,
       "aircraft_from_%s_(%s)_detected_in_%s_and_attacked_%s_(%s)._target_was_destroyed!"},
      {"a raider submarine misses", 43, 1, {{10, 1, 1000}, {1, 1, 1}, {0, 0, 100}, {41, 1, 100}}, true, 1,
       "%s_(%s)_detected_in_%s_%s_(%s)_and_launched_surprise_attack._attack_failed."},
      {"a hit without damage reports damage", 43, 1, {{10, 1, 1000}, {1, 1, 1}, {60, 0, 100}, {1, 1, 100}}, true, 1,
       "%s_(%s)_detected_in_%s_%s_(%s)_and_launched_surprise_attack._target_was_damaged."},
  };
  for (const Case& c : cases) {
    OpsWorld w;
    w.countryRule(naval_rules::kSurpriseChanceCarrier, 500);
    w.countryRule(naval_rules::kSurpriseChanceSubmarine, 500);
    auto* attacker = w.ship(1, c.type);
    // Equal to the current turn, so no turns have passed since the ship was last in port.
    attacker->lastTurnInPort = w.game.turnCounter;
    w.fleet(1, w.z, {attacker})->formation = c.formation;
    auto* target = w.ship(3, 44);
    w.fleet(3, w.z, {target}, L"Convoy");
    w.fleet(3, w.p, {w.ship(3, 44)});  // elsewhere: never a target
    std::wstring text;
    ScriptedDice dice(c.rolls);
    EXPECT_EQ(attacker->tryLaunchSurpriseAttack(&text), c.attacked) << c.what;
    EXPECT_EQ(target->hp, c.targetHp) << c.what;
    EXPECT_EQ(dice.used(), c.rolls.size()) << c.what;
    if (c.message && c.attacked) {
      // No English texts are loaded in this test, so the message is compared in its raw form with
      // underscores. The arguments fill the five places in order: attacker, its country, zone,
      // target, its country.
      EXPECT_EQ(text, vsk::format(c.message, attacker->name, L"C1", L"Zone", target->name, L"C3")) << c.what;
      std::vector<sReport> reports;
      w.game.getReports().copyFiltered(reports, 3, 20);
      EXPECT_EQ(reports.size(), 1u) << c.what;
      // The same vector is used again and may be expected empty after holding one report, so
      // copyFiltered has to replace its contents, not append. This second query finds a report
      // just when the target was sunk.
      w.game.getReports().copyFiltered(reports, 3, 34);
      EXPECT_EQ(reports.size(), c.targetHp == 0 ? 1u : 0u) << c.what;
    } else if (c.message) {
      EXPECT_TRUE(w.log.contains(attacker->name + L"_tries_to_launch_a_surprise_attack._check_failed."));
    }
  }
}

// The raider's box names its target by its own name, whatever kind of unit
// it is: a flotilla is no "ship".
TEST(NavalOpsSurprise, TheRaidersBoxNamesAFlotillaByItsName) {
  vsk::test::EnglishTexts english;
  OpsWorld w;
  w.countryRule(naval_rules::kSurpriseChanceSubmarine, 500);
  auto* raider = w.ship(1, 43);
  raider->lastTurnInPort = w.game.turnCounter;
  w.fleet(1, w.z, {raider})->formation = 1;
  auto* flotilla = w.ship(3, 43);
  flotilla->name = L"Oran Submarine Flotilla";
  w.fleet(3, w.z, {flotilla});
  std::wstring text;
  // These are the rolls of the submarine's miss in the table above, so the flotilla survives and
  // the text is the one for a failed attack.
  ScriptedDice dice({{10, 1, 1000}, {1, 1, 1}, {0, 0, 100}, {41, 1, 100}});
  ASSERT_TRUE(raider->tryLaunchSurpriseAttack(&text));
  EXPECT_EQ(text.find(L"the ship"), std::wstring::npos) << text;
  EXPECT_NE(text.find(L", found Oran Submarine Flotilla ("), std::wstring::npos) << text;
}

TEST(NavalOpsUnload, CargoShipsRefundTransportPointsAmphibiousShipsDoNot) {
  for (int type : {44, 45}) {
    OpsWorld w;
    // The cost belongs to land unit type 0, the type given to the soldier below. It is the amount
    // a cargo ship gives back on unloading.
    w.countryRule(naval_rules::seaTransportCostSlot(0), 7);
    cCity* city = vsk::test::addCity(w.game, 1, 0, cCity::kPort, 0, 0);
    // The first entry is country 1's supply in the city. The landed soldier takes this 9 as its
    // supply level.
    city->supplyByCountry = {9, 0, 0};
    auto* ship = w.ship(1, type);
    w.fleet(1, w.p, {ship});
    auto* soldier = new cJednostkaLadowa();
    soldier->countryId = 1;
    soldier->setType(0);
    soldier->actionPoints = 5;
    // Ship and soldier point at each other, and the soldier stands in the list that matches the
    // ship's type, cargo for 44 and amphibious for 45. Unloading has to undo all three and move
    // the soldier to the ordinary land units.
    soldier->transporter = ship;
    ship->carriedUnit = soldier;
    (type == 44 ? w.game.landUnitsOnCargoShips : w.game.landUnitsOnAmphibiousShips).push_back(soldier);

    EXPECT_TRUE(ship->unloadSeaTransportAI(true));
    EXPECT_EQ(ship->carriedUnit, soldier);  // a dry run changes nothing
    EXPECT_TRUE(ship->unloadSeaTransportAI(false));
    EXPECT_EQ(w.country(1).transportPoints, type == 44 ? 7 : 0);
    EXPECT_EQ(ship->carriedUnit, nullptr);
    EXPECT_EQ(soldier->transporter, nullptr);
    EXPECT_EQ(w.game.map->getHex(1, 0)->unit, soldier);  // the port hex itself
    EXPECT_EQ(soldier->supplyLevel, 9);
    // Landing uses up all 5 action points, so the unit can't act on from the port.
    EXPECT_EQ(soldier->actionPoints, 0);
    EXPECT_EQ(soldier->supplySourceX, 1);
    EXPECT_EQ(w.game.landUnits.back(), soldier);
    EXPECT_TRUE(w.game.landUnitsOnCargoShips.empty() && w.game.landUnitsOnAmphibiousShips.empty());
    // The ship is empty by now, so even a dry run is refused and logs the error checked next.
    EXPECT_FALSE(ship->unloadSeaTransportAI(true));
    EXPECT_TRUE(w.log.contains(L"ERROR! Trying to unload non-existing unit from transport!"));
  }
}

TEST(NavalOpsUnload, AtASeaZoneTheUnitGetsNoSupplyAndOtherShipsEndTheProcess) {
  OpsWorld w;
  auto* ship = w.ship(1, 44);
  w.fleet(1, w.z, {ship});
  auto* soldier = new cJednostkaLadowa();
  soldier->countryId = 1;
  // A supply level above 0 makes the check below meaningful: landing from a sea zone must bring it
  // down to 0.
  soldier->supplyLevel = 4;
  ship->carriedUnit = soldier;
  soldier->transporter = ship;
  w.game.landUnitsOnCargoShips.push_back(soldier);
  EXPECT_TRUE(ship->unloadSeaTransportAI(false));
  // The first free friendly neighbour of the zone's main hex (1, 1).
  EXPECT_EQ(w.game.map->getHex(soldier->hexX, soldier->hexY)->unit, soldier);
  EXPECT_EQ(w.game.map->getHex(soldier->hexX, soldier->hexY)->controller, 1);
  EXPECT_EQ(soldier->supplyLevel, 0);

  auto* cruiser = w.ship(1, 42);
  w.fleet(1, w.z, {cruiser});
  auto* stowaway = new cJednostkaLadowa();
  stowaway->countryId = 1;
  // A cruiser is neither a cargo nor an amphibious ship, so its cargo is attached by hand to reach
  // the fatal branch.
  cruiser->carriedUnit = stowaway;
  stowaway->transporter = cruiser;
  w.game.landUnits.push_back(stowaway);
  // The fixture's FatalErrorsThrow member turns the end of the process into an exception, so the
  // exit code and the log can still be checked. Returning normally counts as a failure.
  try {
    cruiser->unloadSeaTransport(0, 2, 1, 1);
    ADD_FAILURE() << "no fatal error";
  } catch (const vsk::FatalError& e) {
    EXPECT_EQ(e.exitCode(), 1);
  }
  EXPECT_TRUE(w.log.contains(L"ERR: Trying to unload sea transport from sea unit of subtype of neither cargo"));
}

TEST(NavalOpsLanding, AmphibiousShipsAtSeaAndAnyShipInPort) {
  OpsWorld w;
  auto* amphibious = w.ship(1, 45);
  w.fleet(1, w.z, {amphibious});
  w.landUnit(2, 0, 0);  // an ally's unit blocks its hex
  // Enemy coast of the zone: (0, 0), (2, 0) in row 0 (the ally's unit blocks
  // (0, 0)); (2, 0) lies in the last column and never counts; row 2 is ours.
  EXPECT_EQ(amphibious->markLandingHexes(true), 0);
  // Only the controller changes and the owner stays country 1, yet the hex now counts as enemy
  // coast. Landing therefore goes by control, not ownership.
  w.game.map->getHex(1, 2)->controller = 3;
  EXPECT_EQ(amphibious->markLandingHexes(true), 1);
  EXPECT_TRUE(w.game.map->getHex(1, 2)->marks & mark::kAttack);

  auto* cargo = w.ship(1, 44);
  w.fleet(1, w.z, {cargo});
  EXPECT_EQ(cargo->markLandingHexes(false), 0);  // not amphibious, not in port
  auto* inPort = w.ship(1, 44);
  w.fleet(1, w.p, {inPort});
  // The port hex (1, 0) and its free friendly land neighbours.
  EXPECT_GE(inPort->markLandingHexes(true), 1);
  EXPECT_TRUE(w.game.map->getHex(1, 0)->marks & mark::kAttack);
  EXPECT_FALSE(w.game.map->getHex(0, 0)->marks & mark::kAttack);
}

TEST(NavalOpsRecon, HexesAroundTheTargetAndTheZoneRecount) {
  OpsWorld w;
  w.country(1).setTechLevel(kTechAircraft, 1);
  auto* carrier = w.ship(1, 40);
  w.fleet(1, w.z, {carrier});
  cJednostkaLadowa* hidden = w.landUnit(3, 0, 3);
  // landUnit() creates units with visibility 6, so it is lowered to 0 for the reconnaissance to
  // have something to reveal.
  hidden->visibility = 0;
  w.landUnit(3, 2, 3)->visibility = 0;
  carrier->reconHex(w.game.map->getHex(1, 3));
  EXPECT_TRUE(carrier->reconDone);
  EXPECT_EQ(w.game.map->getHex(1, 3)->visibility, 4);
  // The unit stands beside the target hex, not on it, and still rises from 0 to 3, one below the 4
  // of the hex itself. It is also recorded with country 1 as visible for a time.
  EXPECT_EQ(hidden->visibility, 3);
  EXPECT_EQ(w.country(1).temporarilyVisibleUnits.count(hidden), 1u);

  auto* enemy = w.ship(3, 41);
  w.fleet(3, w.p, {enemy});
  // The hex reconnaissance has set this flag, so it is cleared to let the second check show that
  // reconSeaZone() sets it by itself.
  carrier->reconDone = false;
  w.game.seaGraph.setViewingCountry(1);
  ScriptedDice dice({{0, 0, 100}, {0, 0, 0}});
  carrier->reconSeaZone(w.p);
  EXPECT_TRUE(carrier->reconDone);
  // This flag lives outside the game object, so its value outlasts this world.
  EXPECT_TRUE(vsk::hideForeignShipsInPorts.load());
}

}  // namespace
