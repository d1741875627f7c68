// Replacements for the computer player's land and air units, ship repairs
// and the appointment of free commanders.
#include <gtest/gtest.h>

#include "ai/ai_world.h"
#include "world/country/commander.h"
#include "world/country/country.h"

namespace ai_test {
namespace {

using Roll = Dice::Roll;

// Land point cost 100 per full-strength point: 12 for an infantry division
// of level 1 (strength value 12), 16 x 1.2 = 19.2 at level 3. Up to 5 land
// and 4 air points at supply 20 and above, none below.
struct ReplaceWorld : AiWorld {
  // All eight hexes are land of country 1, so the tests can set its units side by side along the
  // top row.
  ReplaceWorld() : AiWorld("p1 p1 p1 p1\np1 p1 p1 p1\n", {1, 2}) {
    for (int t = 0; t <= 6; ++t) rule("CostOfRepairingOneStrengthPointInLandUnit/UnitType" + std::to_string(t), 100);
    for (int t = 20; t <= 22; ++t) rule("CostOfRepairingOneStrengthPointInAirUnit/UnitType" + std::to_string(t), 2);
    // The surcharge counts from level 1, which pays none: level 3 is two steps up, so 2 x 10
    // percent makes the factor 1.2.
    rule("AdditionalCostOfStrengthPointsPerUnitLevel/LandUnits", 10);
    rule("AdditionalCostOfStrengthPointsPerUnitLevel/AirUnits", 0);
    // The caps go into the game's rules and into country 1's own, so both tables give the same
    // answer.
    for (cConsts* r : {&game.rules, &country(1).rules})
      for (int s = 0; s < cConsts::kSupplyColumns; ++s) {
        r->setIntAt(cConsts::supplySlot(4, s), s >= 20 ? 5 : 0);
        r->setIntAt(cConsts::supplySlot(5, s), s >= 20 ? 4 : 0);
      }
    // The tests work out what was paid as 1000 less what is left, so a changed sum here breaks
    // their expectations.
    country(1).productionPoints = 1000;
  }
  // Each unit of a test needs its own x, as the row is always 0. Strength and level are set after
  // creation, so call this before buildUnitLists(), which orders the land units by strength.
  cJednostkaLadowa* unit(int strength, int level = 1, int x = 0) {
    cJednostkaLadowa* u = land(1, x, 0);
    u->strength = strength;
    u->level = level;
    return u;
  }
};

TEST(AiReplaceLand, EligibilityCostAndCaps) {
  struct Case {
    const char* what;
    int strength, level, supply;
    // The ratio is a strict bound on a strength out of 100: at 0.5, 49 qualifies and 50 does not.
    // The limit is inclusive: 24 buys exactly two points at 12, while 11.9 buys none.
    float ratio, limit;
    int repairRule;
    int points;
    double paid;
  } cases[] = {
      {"49 below half", 49, 1, 50, 0.5f, 1000, 100, 5, 60},
      {"50 is not", 50, 1, 50, 0.5f, 1000, 100, 0, 0},
      {"97 below 98", 97, 1, 50, 0.98f, 1000, 100, 3, 36},
      {"98 is not", 98, 1, 50, 0.98f, 1000, 100, 0, 0},
      {"supply giving none", 10, 1, 10, 0.5f, 1000, 100, 0, 0},
      {"limit below one point", 10, 1, 50, 0.5f, 11.9f, 100, 0, 0},
      {"limit for two points", 10, 1, 50, 0.5f, 24, 100, 2, 24},
      {"level 3 pays 1.2 times", 10, 3, 50, 0.5f, 1000, 100, 5, 96},
      {"free points", 10, 1, 50, 0.5f, 1000, 0, 5, 0},
  };
  for (const Case& k : cases) {
    ReplaceWorld w;
    // Replaces the fixture's price for the infantry type. At price 0 neither budget nor limit
    // binds, yet the supply cap of 5 still does.
    w.rule("CostOfRepairingOneStrengthPointInLandUnit/UnitType0", k.repairRule);
    cJednostkaLadowa* u = w.unit(k.strength, k.level);
    u->supplyLevel = k.supply;
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    ai.reinforceLandUnits(k.ratio, k.limit);
    EXPECT_EQ(u->strength, k.strength + k.points) << k.what;
    // A tolerance is needed because a price such as 19.2 has no exact binary form; five such
    // points make the 96 expected at level 3.
    EXPECT_NEAR(1000.0 - w.country(1).productionPoints, k.paid, 1e-3) << k.what;
    // Taking replacements uses up the unit's whole turn, while a unit that got none keeps its 6
    // action points.
    EXPECT_EQ(u->actionPoints, k.points > 0 ? 0 : 6) << k.what;
  }
}

TEST(AiReplaceLand, DearUnitPassedOverForACheaperOne) {
  ReplaceWorld w;
  cJednostkaLadowa* dear = w.unit(10, 3, 0);   // 19.2 a point, weakest: first
  cJednostkaLadowa* cheap = w.unit(20, 1, 2);  // 12 a point
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  // One point for the first unit costs 19.2, above the limit of 15, so it is skipped without
  // ending the pass. The next pays 12 for one point; a second would bring it to 24.
  ai.reinforceLandUnits(0.5f, 15);
  EXPECT_EQ(dear->strength, 10);
  EXPECT_EQ(cheap->strength, 21);
  EXPECT_NEAR(w.country(1).productionPoints, 988.0, 1e-3);
}

// The budget goes to the weakest first, and among equals to the first in
// the list.
TEST(AiReplaceLand, WeakestFirstEqualsInListOrder) {
  ReplaceWorld w;
  cJednostkaLadowa* strong = w.unit(40, 1, 0);
  cJednostkaLadowa* first = w.unit(10, 1, 1);
  cJednostkaLadowa* second = w.unit(10, 1, 2);
  cJednostkaLadowa* weakest = w.unit(5, 1, 3);
  // At 12 a point this buys 10 points. The supply cap gives 5 to the weakest and 5 to the first of
  // the equals, which leaves nothing for the other two.
  w.country(1).productionPoints = 120;  // 5 points for two units
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.reinforceLandUnits(0.5f, 1000);
  EXPECT_EQ(weakest->strength, 10);
  EXPECT_EQ(first->strength, 15);
  EXPECT_EQ(second->strength, 10);
  // 40 is below half as well, so only the empty budget keeps this unit from gaining.
  EXPECT_EQ(strong->strength, 40);
}

TEST(AiReplaceAir, TypeCapsAndFloatEligibility) {
  struct Case {
    int type, strength;
    // Unlike the land bound this one is inclusive, and it is measured against 10: at 0.5 a
    // strength of 5 qualifies and 6 does not.
    float ratio;
    int points;
  } cases[] = {
      {20, 1, 0.5f, 2},   // half the supply table's 4; 4 - 1 would allow 3
      {20, 3, 0.5f, 1},   // 4 - 3
      {21, 1, 0.5f, 4},   // the table's 4; 8 - 1 would allow 7
      {22, 6, 0.98f, 2},  // 8 - 6
      {21, 5, 0.5f, 3},   // 5 <= 10 x 0.5
      {21, 6, 0.5f, 0},
  };
  for (const Case& k : cases) {
    ReplaceWorld w;
    cJednostkaLotnicza* a = w.air(1, 1, 1, k.type, k.strength);
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    ai.reinforceAirUnits(k.ratio, 1000);
    EXPECT_EQ(a->strength, k.strength + k.points) << k.type << " " << k.strength;
    // The price is a whole 2 with no level surcharge, so the sums are exact and need no tolerance.
    EXPECT_DOUBLE_EQ(1000.0 - w.country(1).productionPoints, 2.0 * k.points) << k.type << " " << k.strength;
  }
}

TEST(AiReplaceShown, PausesOnlyForWhatTheViewerSees) {
  // With country 2 as the viewer, a unit with the value 2 is hidden and one with 6 is seen.
  for (int visibility : {2, 6}) {
    ReplaceWorld w;
    w.game.temp.showActions = true;
    w.game.temp.lastHumanCountry = &w.country(2);
    cJednostkaLadowa* u = w.unit(40, 1, 1);
    u->visibility = visibility;
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    ai.reinforceLandUnits(0.5f, 1000);
    // The gain is the same in both cases: visibility decides what is shown, not what is bought.
    EXPECT_EQ(u->strength, 45);
    if (visibility == 6) {
      EXPECT_TRUE(w.screen.has(L"center 1,0 1"));
      EXPECT_EQ(w.screen.pauses.size(), 2u);
    } else {
      EXPECT_TRUE(w.screen.pauses.empty());
      EXPECT_FALSE(w.screen.hasPrefix(L"center"));
    }
  }
}

TEST(AiReplaceShips, OneDrawPerDamagedShipAndOnePointAtMost) {
  struct Case {
    float chance;
    int draw;
    bool repaired;
  } cases[] = {{1.0f, 32767, true}, {0.0f, 0, true}, {0.0f, 1, false}, {0.2f, 6553, true}, {0.2f, 6554, false}};
  for (const Case& k : cases) {
    ReplaceWorld w;
    // Ship repair takes its chance from this rule, whatever the key's name suggests.
    w.rule("SeaZoneStrike/ChanceForDestroying", k.chance);
    std::vector<cJednostkaMorska*> ships;
    for (int hp : {3, 5}) {  // the full one draws nothing
      auto* s = new cJednostkaMorska();
      s->setType(41);
      s->countryId = 1;
      s->hp = hp;
      s->maxHp = 5;
      w.game.navalUnits.push_back(s);
      ships.push_back(s);
    }
    // The draw is compared inclusively with chance x 32767. For 0.2 that is 6553.4, so 6553
    // repairs and 6554 does not; at chance 0 a draw of 0 still repairs.
    Dice dice({{k.draw, 0, 32767}});
    w.current(1).repairShips();
    // Two points are missing, but even a certain repair restores only one per call.
    EXPECT_EQ(ships[0]->hp, k.repaired ? 4 : 3) << k.chance << " " << k.draw;
    EXPECT_EQ(ships[1]->hp, 5);
  }
}

TEST(AiReplaceCommanders, MostSkilledToStrongestFreeUnits) {
  ReplaceWorld w;
  cJednostkaLadowa* led = w.unit(100, 1, 0);
  cJednostkaLadowa* strong = w.unit(90, 1, 1);
  cJednostkaLadowa* weak = w.unit(50, 1, 2);
  auto* old = new cCommander();
  old->countryId = 1;
  old->state = cCommander::kAssigned;
  // The link is held on both sides, so the commander and the unit must each be set for the pair to
  // be consistent.
  old->assignUnit(led);
  led->commander = old;
  w.game.commanders.push_back(old);
  std::vector<cCommander*> made;
  // The skills are out of order on purpose: made[1] has 5, made[2] has 4 and made[0] has 3, so a
  // choice by list order would fail.
  for (int skill : {3, 5, 4}) {
    auto* c = new cCommander();
    c->countryId = 1;
    c->skill = skill;
    c->name = L"G" + std::to_wstring(skill);
    w.game.commanders.push_back(c);
    made.push_back(c);
  }
  auto* airman = new cCommander();  // of another kind: stays free
  airman->countryId = 1;
  airman->kind = 1;
  // The highest skill of all, so he would be the first choice if the kind were not checked.
  airman->skill = 9;
  w.game.commanders.push_back(airman);
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.assignCommanders();
  EXPECT_EQ(led->commander, old);
  EXPECT_EQ(strong->commander, made[1]);
  EXPECT_EQ(weak->commander, made[2]);
  EXPECT_EQ(made[1]->state, cCommander::kAssigned);
  EXPECT_EQ(made[1]->unit, strong);
  // Only two units lack a commander, so the least skilled of the three is left over.
  EXPECT_EQ(made[0]->state, cCommander::kNotAssigned);
  EXPECT_EQ(airman->state, cCommander::kNotAssigned);
  EXPECT_EQ(strong->commanderInRangeId, -1);
  EXPECT_EQ(ai.ownLandUnits.front(), led) << "the list stays sorted strongest first";
}

}  // namespace
}  // namespace ai_test
