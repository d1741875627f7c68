// Air operations: air fights, interceptions, reconnaissance and the nuclear
// bombardment.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/fatal.h"
#include "support/english_texts.h"
#include "units/air_fixture.h"
#include "units/combat_result.h"
#include "world/map.h"

namespace air_test {
namespace {

// The column number is appended to these two prefixes and el() adds the die as the index.
// "Attacker" here means the side that opens the air fight, so in an interception it is the
// interceptor, not the bomber.
const std::string kAttackerCrt = "CRTAttackerLossesInAirCombatForDiceRolls/Column";
const std::string kDefenderCrt = "CRTDefenderLossesInAirCombatForDiceRolls/Column";

// Fills the same cell in both tables. A cell no test fills counts as no loss, which the die 5 row
// of the first test relies on.
void crt(AirWorld& w, int column, int die, int attackerLoss, int defenderLoss) {
  w.rule(el(kAttackerCrt + std::to_string(column), die), attackerLoss);
  w.rule(el(kDefenderCrt + std::to_string(column), die), defenderLoss);
}

// Country 1 holds hex 0 and country 2 holds hexes 1 and 2. Each filled cell has a different pair
// of losses, so reading a wrong column or swapping the two sides changes a checked number.
struct Duel : AirWorld {
  Duel() : AirWorld("p1 p2 p2", {1, 2}) {
    war(1, 2);
    crt(*this, 4, 6, 3, 4);
    crt(*this, 3, 6, 2, 1);
    crt(*this, 0, 6, 9, 2);
    crt(*this, 0, 3, 0, 3);
  }
};

TEST(AirFightTest, ColumnReducesTheAttackersLevelAndReadsTheTables) {
  struct Case {
    int aStrength, aLevel, dStrength, dLevel, die;
    int aLoss, dLoss;
  };
  const Case cases[] = {
      {13, 1, 8, 1, 6, 3, 4},   // 0 + 13 - 1 - 8 = +4: "Column4[6]"
      {12, 2, 8, 2, 6, 2, 1},   // (2 - 1) + 12 - 2 - 8 = +3; unreduced it would be +4
      {13, 1, 8, 1, 5, 0, 0},   // die 5 of column 4
      {40, 1, 8, 1, 6, 3, 4},   // +31 clamps to +4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.aStrength << " " << c.aLevel << " " << c.dStrength << " " << c.dLevel);
    Duel w;
    auto* a = w.air(1, 0, 0, unit_type::kFighter, c.aStrength);
    auto* d = w.air(2, 1, 0, unit_type::kFighter, c.dStrength);
    a->level = c.aLevel;
    d->level = c.dLevel;
    // Each scripted roll is the value followed by the range it is asked for, here 1 to 6. The
    // script must be in place before the fight asks for its roll.
    Dice dice({{c.die, 1, 6}});
    sCombatResultInfo r;
    // The call is made on the defender and the attacker is passed in; the column is still counted
    // from the attacker's side.
    d->airFight(&r, a, &w.hex(1, 0));
    EXPECT_EQ(r.kind, sCombatResultInfo::kAirFight);
    EXPECT_EQ(r.attackerCountry, 1);
    EXPECT_EQ(r.defenderCountry, 2);
    EXPECT_FLOAT_EQ(r.attackerLosses, static_cast<float>(c.aLoss));
    EXPECT_FLOAT_EQ(r.defenderLosses, static_cast<float>(c.dLoss));
    EXPECT_EQ(a->strength, c.aStrength - c.aLoss);
    EXPECT_EQ(d->strength, c.dStrength - c.dLoss);
    // An air unit starts with 2 action points here, so the fight has cost the attacker one.
    EXPECT_EQ(a->actionPoints, 1);
    // The first country inflicted the losses and the second suffered them: getLosses(1, 2) holds
    // what country 2 lost.
    EXPECT_FLOAT_EQ(w.game.relations.getLosses(1, 2), static_cast<float>(c.dLoss));
    EXPECT_FLOAT_EQ(w.game.relations.getLosses(2, 1), static_cast<float>(c.aLoss));
  }
}

TEST(AirFightTest, BothAvoidanceRollsSparesBothSidesButStillReportsAndTeaches) {
  Duel w;
  // The fraction is there to show the truncation: 2.7 points are credited as 2.
  w.rule("UnitExperience/Air_PointsForAirCombat", 2.7);
  auto* a = w.air(1, 0, 0, unit_type::kFighter, 13);
  auto* d = w.air(2, 1, 0, unit_type::kFighter, 8);
  w.ace(a);
  w.ace(d);
  // The fight's own die comes first, then one roll of 1 to 100 for each ace. Without the two 99s,
  // column 4 on a 6 would cost 3 and 4.
  Dice dice({{6, 1, 6}, {99, 1, 100}, {99, 1, 100}});
  sCombatResultInfo r;
  d->airFight(&r, a, &w.hex(1, 0));
  EXPECT_EQ(dice.used(), 3u);
  EXPECT_FLOAT_EQ(r.attackerLosses, 0);
  EXPECT_FLOAT_EQ(r.defenderLosses, 0);
  EXPECT_EQ(a->strength, 13);
  EXPECT_EQ(d->strength, 8);
  EXPECT_EQ(a->experience, 2);
  EXPECT_EQ(d->experience, 2);
  // The attacking country gets a report of type 2 and the defending country one of type 3, even
  // when nobody lost anything.
  EXPECT_EQ(w.reportsOfType(2, 1), 1);
  EXPECT_EQ(w.reportsOfType(3, 2), 1);
}

TEST(AirFightTest, DefenderShotDownIsRemovedAndACarrierAttackerIsLeftToTheCaller) {
  Duel w;
  w.rule(el(kAttackerCrt + "1", 6), 5);
  w.rule(el(kDefenderCrt + "1", 6), 1);
  auto* d = w.air(2, 1, 0, unit_type::kFighter, 1);
  // The carrier has 3 of 10 hit points, and these take the place of an aircraft's strength in the
  // column sum.
  auto* ship = w.carrier(1, 3, 10);
  w.country(1).techLevel[kTechNavy] = 1;
  Dice dice({{6, 1, 6}});
  sCombatResultInfo r;
  r.kind = sCombatResultInfo::kCarrierStrikeLand;
  // Slot 5 of an air unit fights only a carrier: 0 + 0 + 3 - 0 - 1 - 1 = +1.
  d->receiveAttack(&r, ship, &w.hex(1, 0));
  EXPECT_FLOAT_EQ(r.attackerLosses, 3) << "the 3 hit points it had, not the table's 5";
  EXPECT_EQ(ship->hp, 0);
  EXPECT_TRUE(r.flag(sCombatResultInfo::kAttackerDestroyed));
  EXPECT_TRUE(r.flag(sCombatResultInfo::kDefenderDestroyed));
  EXPECT_EQ(w.game.navalUnits.size(), 1u);  // the carrier stays for the caller
  // The defender has left both the game's list and its hex, so the checks from here on no longer
  // go through d.
  EXPECT_TRUE(w.game.airUnits.empty());
  EXPECT_EQ(w.hex(1, 0).unit, nullptr);

  // Anything but a carrier is ignored.
  auto* other = w.air(2, 2, 0);
  auto* bomber = w.air(1, 0, 0, unit_type::kTacticalBomber);
  sCombatResultInfo ignored;
  other->receiveAttack(&ignored, bomber, &w.hex(2, 0));
  // The kind is still 0, so the attack returned before it wrote anything to the result.
  EXPECT_EQ(ignored.kind, 0);
  EXPECT_EQ(other->strength, 10);
}

TEST(AirFightInterceptionTest, TheColumnIsTheInterceptorsAdvantage) {
  // The fighter attacks the bomber: a stronger fighter reads the column of its
  // own advantage, takes the attacker's few losses and stops the strike.
  struct Case {
    int fighterStrength, bomberStrength;
    int fighterLoss, bomberLoss;
    // In these rows the strike is stopped when the bomber loses more than the fighter: 4 against 3
    // stops it, 1 against 2 lets it through.
    bool stopped;
  };
  // The interceptor's level is not reduced by one as in airFight, so the two levels of 1 cancel
  // out. The sums are 5, 3 and 22, and both 5 and 22 are read from column 4.
  const Case cases[] = {
      {13, 8, 3, 4, true},   // 1 + 13 - 1 - 8 = +4: "Column4[6]"
      {11, 8, 2, 1, false},  // 1 + 11 - 1 - 8 = +3: "Column3[6]"
      {30, 8, 3, 4, true},   // +22 clamps to +4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fighterStrength << " against " << c.bomberStrength);
    Duel w;
    auto* bomber = w.air(1, 0, 0, unit_type::kTacticalBomber, c.bomberStrength);
    auto* fighter = w.air(2, 1, 0, unit_type::kFighter, c.fighterStrength);
    Dice dice({{6, 1, 6}});
    sCombatResultInfo r;
    EXPECT_EQ(bomber->tryToIntercept(fighter, &r), c.stopped);
    // The result keeps the roles of the strike while the tables use those of the fight. The
    // fighter's loss is read from the attacker table but stored as the defender's, and the
    // bomber's the other way round.
    EXPECT_FLOAT_EQ(r.defenderLosses, static_cast<float>(c.fighterLoss));
    EXPECT_FLOAT_EQ(r.attackerLosses, static_cast<float>(c.bomberLoss));
    EXPECT_EQ(fighter->strength, c.fighterStrength - c.fighterLoss);
    EXPECT_EQ(bomber->strength, c.bomberStrength - c.bomberLoss);
  }
}

TEST(AirFightInterceptionTest, CarrierInterceptorKeepsItsMinimumHealth) {
  Duel w;
  // Without a minimum the carrier would be left with 10 - 9 = 1. A share of 45 % of 10 is not a
  // whole number, so the rounding down shows as well.
  w.rule("CarrierAirStrike/MinimumHealthPercentage", 45);
  auto* u = w.air(1, 0, 0, unit_type::kTacticalBomber, 10);
  auto* ship = w.carrier(2, 10, 10);
  w.country(2).techLevel[kTechNavy] = 1;
  Dice dice({{6, 1, 6}});
  sCombatResultInfo r;
  // 1 + 10 - 1 - 10 = 0: the carrier would lose 9, keeps floor(4.5) = 4.
  EXPECT_FALSE(u->tryToIntercept(ship, &r));
  EXPECT_EQ(ship->hp, 4);
  EXPECT_FLOAT_EQ(r.defenderLosses, 6);
  EXPECT_FLOAT_EQ(r.attackerLosses, 2);
  EXPECT_EQ(u->strength, 8);
  EXPECT_EQ(r.kind, sCombatResultInfo::kInterception);
  // Fought and succeeded are separate answers: the interception took place, but the bomber lost 2
  // against the carrier's 6 and flies on.
  EXPECT_TRUE(r.flag(sCombatResultInfo::kInterceptionFought));
  EXPECT_FALSE(r.interceptionSucceeded);
}

TEST(AirFightInterceptionTest, WhenBothFallTheInterceptedUnitIsRemovedToo) {
  Duel w;
  auto* u = w.air(1, 0, 0, unit_type::kTacticalBomber, 1);
  auto* fighter = w.air(2, 1, 0, unit_type::kFighter, 1);
  Dice dice({{6, 1, 6}});
  sCombatResultInfo r;
  EXPECT_TRUE(u->tryToIntercept(fighter, &r));  // 1 + 1 - 1 - 1 = 0: losses 9 and 2
  EXPECT_TRUE(w.game.airUnits.empty());
  EXPECT_EQ(w.hex(0, 0).unit, nullptr);
  EXPECT_EQ(w.hex(1, 0).unit, nullptr);
  EXPECT_TRUE(r.flag(sCombatResultInfo::kAttackerDestroyed));
  EXPECT_TRUE(r.flag(sCombatResultInfo::kDefenderDestroyed));
  EXPECT_TRUE(r.interceptionSucceeded);
  // The interceptor's country gets the attacker's type 2 here, the reverse of a plain attack by
  // country 1.
  EXPECT_EQ(w.reportsOfType(2, 2), 1);
  EXPECT_EQ(w.reportsOfType(3, 1), 1);
}

TEST(ReconTest, InterceptedReconRevealsNothingButCostsAnActionPoint) {
  Duel w;
  auto* r0 = w.air(1, 0, 0, unit_type::kTacticalBomber, 10);
  auto* fighter = w.air(2, 2, 0, unit_type::kFighter, 10);
  auto* hidden = w.land(2, 1, 0);
  hidden->visibility = 2;
  // Only one roll is scripted, for the interception of the first flight; the second flight meets
  // no fighter.
  Dice dice({{3, 1, 6}});  // column 0, die 3: the reconnaissance loses 3
  sCombatResultInfo r;
  r0->recon(1, 0, &r);
  EXPECT_EQ(r0->actionPoints, 1);
  EXPECT_TRUE(r0->reconDone);
  EXPECT_EQ(r0->strength, 7);
  EXPECT_TRUE(r.interceptionSucceeded);
  EXPECT_EQ(r.kind, sCombatResultInfo::kInterception);
  EXPECT_NE(w.hex(1, 0).visibility, 4);
  EXPECT_EQ(hidden->visibility, 2);
  EXPECT_TRUE(w.country(1).temporarilyVisibleUnits.empty());

  // With the fighter's interception lock on, the next one sees the hex and
  // its neighbours (aircraft technology 1).
  fighter->noInterception = true;
  // The first flight set this mark even though it was intercepted, so it is cleared by hand before
  // the unit flies again.
  r0->reconDone = false;
  sCombatResultInfo r2;
  r0->recon(1, 0, &r2);
  EXPECT_EQ(r2.kind, sCombatResultInfo::kReconnaissance);
  EXPECT_EQ(w.hex(1, 0).visibility, 4);
  EXPECT_EQ(w.hex(2, 0).visibility, 4);
  // A successful flight raises the unit from 2 to 3 and enters it in the observer's temporary
  // list, which the intercepted flight left empty.
  EXPECT_EQ(hidden->visibility, 3);
  EXPECT_EQ(w.country(1).temporarilyVisibleUnits.count(hidden), 1u);
  EXPECT_EQ(fighter->visibility, 6);  // already seen: unchanged
  EXPECT_EQ(r0->actionPoints, 0);
}

TEST(ReconTest, SeaZoneReconSpendsAndSkipsNodeZero) {
  AirWorld w("p1 ~#1", {1});
  w.seaZones(1);
  auto* u = w.air(1, 0, 0);
  sCombatResultInfo r;
  u->reconSeaZone(0, &r);
  // Node 0 is no sea zone: the call returns with both action points unspent.
  EXPECT_EQ(u->actionPoints, 2);
  u->reconSeaZone(1, &r);
  EXPECT_EQ(u->actionPoints, 1);
  EXPECT_TRUE(u->reconDone);
  EXPECT_EQ(r.kind, sCombatResultInfo::kReconnaissance);
}

TEST(NuclearTest, RadiusDestroysAllButTheBomberAndRaisesUnrestOnce) {
  // The last check compares the wording of a report, so the English texts must be in place before
  // the strike writes it.
  vsk::test::EnglishTexts english;
  // 1 (Axis) bombs 2; 3 is 2's ally and holds a hex in the radius; 4 is an
  // ally outside it.
  AirWorld w("p1 p2 p2 p3 p2 p4", {2, 1, 1, 1});
  w.war(1, 2);
  // Radius 2 around hex 2 covers hexes 0 to 4. The bomber's own hex is inside it, and only country
  // 4's hex 5 lies outside.
  w.rule("Nuke/RangeOfDestruction", 2);
  w.rule("Nuke/IncreaseOfOwnersSocialUnrestPercentage", 10);
  w.rule("Nuke/IncreaseOfAlliesSocialUnrestPercentage", 5);
  w.rule("Nuke/PermanentLossOfPPPercentage", 50);
  w.country(1).nuclearBombs = 3;
  w.country(3).socialUnrest = 95;
  auto* bomber = w.air(1, 0, 0, unit_type::kStrategicBomber);
  w.land(2, 1, 0);
  w.land(3, 3, 0);
  w.air(2, 4, 0);
  cCity* target = w.city(2, 0, 9);
  sCombatResultInfo r;
  bomber->nuclearBombardment(&w.hex(2, 0), &r);
  EXPECT_EQ(r.kind, sCombatResultInfo::kNuclearAttack);
  EXPECT_EQ(r.attackerCountry, 1);
  EXPECT_EQ(r.defenderCountry, 2);
  EXPECT_TRUE(r.flag(sCombatResultInfo::kDefenderDestroyed));
  // Three units fall, the land units on hexes 1 and 3 and the aircraft on hex 4; the bomber on hex
  // 0 is spared.
  EXPECT_EQ(w.game.airUnits.size(), 1u);
  EXPECT_EQ(w.game.airUnits.front(), bomber);
  EXPECT_TRUE(w.game.landUnits.empty());
  EXPECT_FLOAT_EQ(target->productionPoints, 5);  // trunc(4.5) lost for good
  EXPECT_FLOAT_EQ(w.country(1).socialUnrest, 10);  // its own hex is in the radius
  // Country 2 owns three hexes in the radius, yet its unrest rises by 10 once and not by 30.
  EXPECT_FLOAT_EQ(w.country(2).socialUnrest, 10);
  EXPECT_FLOAT_EQ(w.country(3).socialUnrest, 100);  // owner rise only, clamped
  // Country 4 has no hex in the radius, so it gets only the allies' rise of 5.
  EXPECT_FLOAT_EQ(w.country(4).socialUnrest, 5);
  EXPECT_EQ(w.country(1).nuclearBombs, 2);
  // The bombardment takes a bomb from the country's stock but leaves the bomber's action points as
  // they were.
  EXPECT_EQ(bomber->actionPoints, 2);
  std::vector<sReport> all;
  w.game.getReports().copyFiltered(all, sReport::kEveryCountry, sReport::kNuclearBombardment);
  // One report covers the whole strike, however many countries it hit.
  ASSERT_EQ(all.size(), 1u);
  // Its row in the reports says what the strike destroyed.
  EXPECT_EQ(all[0].text, w.country(1).getLocalizedName() + L";" + w.country(2).getLocalizedName() +
                             L";(2,0);0;Units destroyed: 3, ships sunk: 0, PP lost for good: 4.00");
}

}  // namespace
}  // namespace air_test
