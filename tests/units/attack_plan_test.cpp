// The attack plan: its slots and every combat factor, each read from the
// rules block of the country it belongs to.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "game/game_fixture.h"
#include "rules/const_names.h"
#include "support/english_texts.h"
#include "units/combat_fixture.h"
#include "units/composition.h"
#include "units/unit_ops_fixture.h"
#include "world/city.h"
#include "world/country/commander.h"

using combat_test::CombatWorld;

namespace {

// These tests build a small battle round one defender, give each country its own rule values, and
// check the factors, odds and column that the attack plan derives from them. A fixture sets up the
// map, the two wars, the units and the plan; each table row then changes a fresh copy of it and
// reads back one result. Because the rule values differ from country to country, the number
// returned shows whose rules were used. Later tests cover the collecting of neighbours, the odds
// with their lists of factors, the slots, and the experience given after combat.
constexpr const char* kMap =
    "p2 p2 p2 p2 p2\n"
    "p2 p2 p2 p2 p2\n"
    "p2 p2 p2 p2 p2\n"
    "p2 p2 p2 p2 p2\n"
    "p2 p2 p2 p2 p2\n";

// Countries 1 and 3 (Axis) attack the defender of country 2 (Allies) on
// (2, 2); country 4 is an ally of the defender. A1 (country 1) attacks from
// direction 1, A3 (country 3) from direction 4, so country 1 is the first
// attacker's.
struct Battlefield {
  // Members are built in this order, so the log is already captured while the world is set up and
  // is still there when the world is destroyed.
  vsk::test::LogCapture log;
  // Entry n of the list belongs to country n: 1 and 3 share the value 2, while 2 and 4 share the
  // value 1, which gives the two sides.
  CombatWorld w{kMap, {2, 1, 2, 1}};
  cJednostkaLadowa* d;
  cJednostkaLadowa* a1;
  cJednostkaLadowa* a3;
  sAttackPlan plan;

  // The wars are declared before the plan is made. The slot numbers given to the plan repeat the
  // directions the attackers were placed in, and the river and direction tests rely on that match.
  Battlefield() {
    w.war(1, 2);
    w.war(3, 2);
    d = w.land(2, 2, 2);
    a1 = w.landAt(1, 2, 2, 1);
    a3 = w.landAt(3, 2, 2, 4);
    plan = w.plan(d, {{1, a1}, {4, a3}});
  }
  cHex& target() { return w.hex(2, 2); }
  // A city has to be entered twice, in the game's list and on its hex, with coordinates that agree
  // with the target's. The pointer is not deleted in this file.
  void addCity() {
    auto* c = new cCity();
    c->x = 2;
    c->y = 2;
    w.game.cities.push_back(c);
    target().city = c;
  }
  // The air copy of "NoPanzersVsPanzers" in country 2's block.
  void setAirNoPanzers(float v) {
    // One rule key can own several slots in the rules block. Only the second slot is written here,
    // so the first keeps its value and a test can tell which of the two was read.
    for (const sFileKeyInfo& k : constFileKeys())
      if (k.key == "LandCombatAttackerModifiers/NoPanzersVsPanzers") w.country(2).rules.setFloatAt(k.slots[1], v);
  }
};

// One row of the factor table: setup changes a fresh battlefield, factor reads a single figure
// from its plan, and expected is compared with a small tolerance.
struct FactorCase {
  const char* what;
  std::function<void(Battlefield&)> setup;
  std::function<float(const sAttackPlan&)> factor;
  float expected;
};

// Each row gives the rule a different value in every block, so a factor read from the wrong
// country's block yields a different number and fails. Rows expecting 1.0 cover the cases where
// the factor must not apply.
TEST(AttackPlan, EveryFactorReadsTheBlockOfItsCountry) {
  // The index equals the country number, with the global block at 0. A factor of the defender,
  // country 2, therefore reads 0.33, and one of the first attacker would read 0.22.
  const std::vector<double> distinct = {0.11, 0.22, 0.33, 0.44, 0.55};  // global, then countries 1..4
  const FactorCase cases[] = {
      {"terrain: the defender's", [&](Battlefield& b) { b.w.rulePerBlock("LandCombatDefenderModifiers/Plain", distinct); },
       [](const sAttackPlan& p) { return p.getTerrainFactor(); }, 0.33f},
      {"terrain code 0 on the target", [&](Battlefield& b) { b.target().terrain = 0; },
       [](const sAttackPlan& p) { return p.getTerrainFactor(); }, 1.0f},
      {"city: the defender's",
       [&](Battlefield& b) {
         b.w.rulePerBlock("LandCombatDefenderModifiers/City", distinct);
         b.addCity();
       },
       [](const sAttackPlan& p) { return p.getCityFactor(); }, 0.33f},
      {"no city", [&](Battlefield& b) { b.w.rulePerBlock("LandCombatDefenderModifiers/City", distinct); },
       [](const sAttackPlan& p) { return p.getCityFactor(); }, 1.0f},
      {"fortification: the defender's",
       [&](Battlefield& b) {
         // Country 2's penalty is 30 percent for each level, so two levels leave 1 - 2 x 0.30 =
         // 0.4.
         b.w.rulePerBlock("LandCombatAttackerModifiers/PercentagePenaltyForEachFortLevel", {1, 2, 30, 4, 5});
         b.target().fortLevel = 2;
       },
       [](const sAttackPlan& p) { return p.getFortFactor(); }, 0.4f},
      {"trenches: the defender's",
       [&](Battlefield& b) {
         // The defender's multiplier of 5 is taken times its country's 30 percent and added to
         // one: 1 + 5 x 0.30 = 2.5.
         b.w.rulePerBlock("Trenches/TrenchBonusMultiplier", {1, 2, 30, 4, 5});
         b.d->trenchBonusMultiplier = 5;
       },
       [](const sAttackPlan& p) { return getTrenchFactor(p); }, 2.5f},
      {"winter on the defender: its country's weight and rule",
       [&](Battlefield& b) {
         // The country's weight scales the rule: 50 percent of country 2's 40 percent is a loss of
         // 0.2, which leaves 0.8.
         b.w.rulePerBlock("Weather/WinterBattleEffectivityDecreaseModifier", {10, 25, 40, 75, 90});
         b.w.country(2).winterBattleModifier = 50;
         b.target().weather = 1;
       },
       [](const sAttackPlan& p) { return p.getWeatherFactor(); }, 0.8f},
      {"mud on the defender",
       [&](Battlefield& b) {
         // Same reckoning with the mud values: 30 percent of 50 percent is 0.15, which leaves
         // 0.85.
         b.w.rulePerBlock("Weather/MudBattleEffectivityDecreaseModifier", {10, 25, 50, 75, 90});
         b.w.country(2).mudBattleModifier = 30;
         b.target().weather = 2;
       },
       [](const sAttackPlan& p) { return p.getWeatherFactor(); }, 0.85f},
      {"winter on the attackers: own weights, the first attacker's rule, the target's weather",
       [&](Battlefield& b) {
         // The weights of 20 and 60 average 40 percent, and the rule is the 25 percent of country
         // 1, the first attacker: 1 - 0.4 x 0.25 = 0.9. Country 3's own rule of 75 percent is not
         // used.
         b.w.rulePerBlock("Weather/WinterBattleEffectivityDecreaseModifier", {10, 25, 40, 75, 90});
         b.w.rulePerBlock("Weather/MudBattleEffectivityDecreaseModifier", {50, 50, 50, 50, 50});
         b.w.country(1).winterBattleModifier = 20;
         b.w.country(3).winterBattleModifier = 60;
         // Full mud weights, together with mud under both attackers, make a mistake plain: reading
         // the weather of the attackers' hexes would give 1 - 1.0 x 0.5 = 0.5 instead of 0.9.
         b.w.country(1).mudBattleModifier = b.w.country(3).mudBattleModifier = 100;
         b.target().weather = 1;
         b.w.hex(b.a1->hexX, b.a1->hexY).weather = 2;
         b.w.hex(b.a3->hexX, b.a3->hexY).weather = 2;
       },
       [](const sAttackPlan& p) { return p.getAttackerWeatherFactor(); }, 0.9f},
      {"fair weather on the target, mud under the attackers",
       [&](Battlefield& b) {
         b.w.rulePerBlock("Weather/MudBattleEffectivityDecreaseModifier", {50, 50, 50, 50, 50});
         b.w.country(1).mudBattleModifier = b.w.country(3).mudBattleModifier = 100;
         // Only the attacker's hex is muddy. The factor stays at 1.0 because the weather is taken
         // from the target hex, which is left as the fixture made it.
         b.w.hex(b.a1->hexX, b.a1->hexY).weather = 2;
       },
       [](const sAttackPlan& p) { return p.getAttackerWeatherFactor(); }, 1.0f},
      {"river on every attacked side: the first attacker's",
       [&](Battlefield& b) {
         b.w.rulePerBlock("LandCombatAttackerModifiers/RiverPenalty", {0.1, 0.6, 0.7, 0.8, 0.9});
         // Bit n of the mask is the side facing direction n. Bits 1 and 4 match the two occupied
         // slots, so every attacker crosses the river and country 1's 0.6 applies.
         b.target().riverSides = (1u << 1) | (1u << 4);
       },
       [](const sAttackPlan& p) { return p.getRiverFactor(); }, 0.6f},
      {"river on one attacked side only",
       [&](Battlefield& b) {
         b.w.rulePerBlock("LandCombatAttackerModifiers/RiverPenalty", {0.1, 0.6, 0.7, 0.8, 0.9});
         // Two sides have a river here as well, but the attacker in slot 4 crosses none. One dry
         // approach is enough to lift the penalty for the whole attack.
         b.target().riverSides = (1u << 1) | (1u << 2);
       },
       [](const sAttackPlan& p) { return p.getRiverFactor(); }, 1.0f},
      {"armour against no armour: the defender's",
       [&](Battlefield& b) {
         b.w.rulePerBlock("LandCombatAttackerModifiers/NoPanzersVsPanzers", {0.1, 0.2, 0.35, 0.4, 0.5});
         b.d->setType(unit_type::kArmouredCorps);
       },
       [](const sAttackPlan& p) { return p.getArmorFactor(); }, 0.35f},
      {"armour against armour",
       [&](Battlefield& b) {
         b.w.rulePerBlock("LandCombatAttackerModifiers/NoPanzersVsPanzers", {0.1, 0.2, 0.35, 0.4, 0.5});
         b.d->setType(unit_type::kArmouredDivision);
         // A single armoured attacker among the two is enough to cancel the penalty for facing an
         // armoured defender.
         b.a3->setType(unit_type::kArmouredCorps);
       },
       [](const sAttackPlan& p) { return p.getArmorFactor(); }, 1.0f},
      {"an air defender: the air copy of its country",
       [&](Battlefield& b) {
         b.w.rulePerBlock("LandCombatAttackerModifiers/NoPanzersVsPanzers", {0.1, 0.2, 0.35, 0.4, 0.5});
         // This must follow the call above, so that the air copy ends at 0.15 whatever that call
         // stored. A result of 0.35 would mean the land copy had been read.
         b.setAirNoPanzers(0.15f);
         // The land defender is taken out of the game's list and off its hex before it is deleted,
         // so neither keeps a dangling pointer. The plan still holds the old address until its
         // defender is replaced two lines later.
         b.w.game.landUnits.remove(b.d);
         b.w.hex(2, 2).unit = nullptr;
         delete b.d;
         b.plan.defender = b.w.airOn(2, 2, 2);
       },
       [](const sAttackPlan& p) { return p.getArmorFactor(); }, 0.15f},
      {"directions with allied support: the first attacker's",
       [&](Battlefield& b) {
         // For country 1 the value is 0.9 plus a hundredth for each direction, so the second
         // decimal of the result tells how many directions were counted.
         for (int d = 1; d <= 6; ++d)
           b.w.rulePerBlock("LandCombatAttackerModifiers/" + std::to_string(d) + "DirectionAttack",
                            {0.0, 0.9 + d / 100.0, 0.5, 0.6, 0.7});
         // Slots 1 and 4 are attacking and the ally beside empty slot 0 adds a third direction,
         // which gives 0.93. Counting the two units placed next would give 0.94 or 0.95.
         b.w.landAt(3, 2, 2, 0);  // an ally of country 1 beside an empty slot
         b.w.landAt(1, 2, 2, 2);  // the first attacker's own country: no support
         b.w.landAt(2, 2, 2, 3);  // an enemy: no support
       },
       [](const sAttackPlan& p) { return p.getDirectionFactor(); }, 0.93f},
      {"six directions",
       [&](Battlefield& b) {
         for (int d = 1; d <= 6; ++d)
           b.w.rulePerBlock("LandCombatAttackerModifiers/" + std::to_string(d) + "DirectionAttack",
                            {0.0, 0.9 + d / 100.0, 0.5, 0.6, 0.7});
         // These four slots fill the gaps left by the fixture's attackers in 1 and 4, so all six
         // directions are taken by real attackers and none by support.
         for (int d : {0, 2, 3, 5}) b.plan.setAttacker(d, b.w.landAt(1, 2, 2, d));
       },
       [](const sAttackPlan& p) { return p.getDirectionFactor(); }, 0.96f},
      {"armour against a city: the last armoured slot's country",
       [&](Battlefield& b) {
         b.w.rulePerBlock("LandCombatAttackerModifiers/ArmoredCityModifier", {0.1, 0.5, 0.6, 0.7, 0.8});
         b.addCity();
         // Both attackers are armoured and come from different countries. Slot 4 is the later one,
         // so country 3's 0.7 is expected and not country 1's 0.5.
         b.a1->setType(unit_type::kArmouredDivision);
         b.a3->setType(unit_type::kArmouredCorps);
       },
       [](const sAttackPlan& p) { return p.getArmoredCityFactor(); }, 0.7f},
      {"armour against open ground",
       [&](Battlefield& b) {
         b.w.rulePerBlock("LandCombatAttackerModifiers/ArmoredCityModifier", {0.1, 0.5, 0.6, 0.7, 0.8});
         b.a1->setType(unit_type::kArmouredDivision);
       },
       [](const sAttackPlan& p) { return p.getArmoredCityFactor(); }, 1.0f},
      {"defence value of a land defender: its effective combat value",
       [&](Battlefield& b) {
         // The full value of 10 is scaled by both percentages: 10 x 0.80 x 0.50 = 4.
         b.d->strength = 80;
         b.d->effectiveness = 50;
       },
       [](const sAttackPlan& p) { return getDefenderStrengthFactor(p); }, 4.0f},
      {"defence value of an air defender: its country's rule",
       [&](Battlefield& b) {
         b.w.rulePerBlock("AirUnitAttackedByLandUnit/EffectiveStrenghtModifier", {0.1, 0.3, 0.2, 0.4, 0.5});
         b.w.game.landUnits.remove(b.d);
         b.w.hex(2, 2).unit = nullptr;
         delete b.d;
         b.plan.defender = b.w.airOn(2, 2, 2);
       },
       [](const sAttackPlan& p) { return getDefenderStrengthFactor(p); }, 0.2f},
      {"an air defender has no fortification or trenches",
       [&](Battlefield& b) {
         // With a land defender, two fort levels at 30 percent would already bring the product
         // down to 0.4. The result of 1.0 shows that neither rule touches an aircraft.
         b.w.rule("LandCombatAttackerModifiers/PercentagePenaltyForEachFortLevel", 30);
         b.w.rule("Trenches/TrenchBonusMultiplier", 30);
         b.target().fortLevel = 2;
         b.w.game.landUnits.remove(b.d);
         b.w.hex(2, 2).unit = nullptr;
         delete b.d;
         b.plan.defender = b.w.airOn(2, 2, 2);
       },
       [](const sAttackPlan& p) { return p.getFortFactor() * getTrenchFactor(p); }, 1.0f},
      {"alliance bonus: the defender's weight times the neighbours' values",
       [&](Battlefield& b) {
         b.w.rulePerBlock("LandCombatDefenderModifiers/NearbyDefendersValue", {0.5, 0.5, 0.1, 0.5, 0.5});
         // The two neighbours are worth 10 at full strength and 5 at half. Country 2's weight of
         // 0.1 turns their 15 into a bonus of 1.5; the 0.5 of any other block would give 7.5.
         b.w.landAt(4, 2, 2, 0);
         b.w.landAt(4, 2, 2, 3)->strength = 50;
       },
       [](const sAttackPlan& p) { return p.getAllianceBonus(); }, 1.5f},
  };
  // Every row gets its own battlefield, because the setups change rules, weather and units, and
  // some even delete the defender.
  for (const FactorCase& c : cases) {
    Battlefield b;
    c.setup(b);
    EXPECT_NEAR(c.factor(b.plan), c.expected, 1e-5) << c.what;
  }
}

// The search for allied units walks the square of map cells round the defender rather than its six
// hex neighbours. Two of the eight cells lie at distance 2 and still count, while cells off the
// map are skipped.
TEST(AttackPlan, AlliedNeighboursComeFromTheWholeThreeByThreeBlockOnTheMap) {
  Battlefield b;
  // Every cell of the block around (2, 2): two of them are not neighbours.
  int farCells = 0;
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 3; ++x) {
      if (x == 2 && y == 2) continue;
      if (b.w.hex(x, y).unit) continue;  // the attackers stay
      // Cells at distance 2 get a unit of the defender's own country and real neighbours one of
      // its ally, so the count covers both kinds of friendly unit.
      b.w.land(vsk::hexDistance(2, 2, x, y) == 2 ? 2 : 4, x, y);
      farCells += vsk::hexDistance(2, 2, x, y) == 2;
    }
  // Guards the setup itself: if the attackers stood on the distant cells, the count below would no
  // longer prove anything about them.
  ASSERT_EQ(farCells, 2);
  cJednostka* out[sAttackPlan::kMaxNeighbours];
  // Six allied or own units; the two enemy attackers are not collected.
  EXPECT_EQ(b.plan.collectAlliedNeighbours(out), 6);

  // A defender in the corner sees only the three cells on the map.
  CombatWorld w(kMap, {2, 1, 2, 1});
  cJednostkaLadowa* corner = w.land(2, 0, 0);
  w.land(4, 1, 0);
  w.land(4, 0, 1);
  w.land(2, 1, 1);
  sAttackPlan p = w.plan(corner, {});
  EXPECT_EQ(p.collectAlliedNeighbours(out), 3);
}

// An empty plan must still give defined results. The river factor drops to 0 with nobody
// attacking, the direction and weather factors stay neutral at 1, and an attack of 0 is raised to
// the lowest column.
TEST(AttackPlan, APlanWithoutAttackersShowsColumnOne) {
  Battlefield b;
  b.plan.clearSlot(1);
  b.plan.removeAttacker(b.a3);
  EXPECT_EQ(b.plan.countAttackers(), 0);
  EXPECT_EQ(b.plan.getRiverFactor(), 0.0f);
  EXPECT_EQ(b.plan.getDirectionFactor(), 1.0f);
  EXPECT_EQ(b.plan.getAttackerWeatherFactor(), 1.0f);
  EXPECT_EQ(b.plan.weighOdds().attack, 0.0f);
  EXPECT_EQ(b.plan.computeCrtColumn(), 1);
}

// The column is the ratio of attack to defence with its fraction dropped, held between 1 and 7.
// The overrun test uses the ratio rounded to two decimals: 20 / 2.5013 = 7.996 counts as 8.00 and
// overruns, while 20 / 2.503 = 7.99 does not. Both attackers at strength 20 give 4 against 10,
// which is marked as weaker and still shows column 1.
TEST(AttackPlan, ColumnIsTheClampedRatioWithoutTheNeighboursSupport) {
  struct Case {
    const char* what;
    int strength;       // of each attacker (full value 10)
    float plain;        // terrain factor
    float nearby;       // alliance weight, with one allied neighbour worth 10
    int column;
    bool weaker, overrun;
  } cases[] = {
      {"9:1 shows as 7, an overrun", 90, 0.1f, 0, 7, false, true},
      {"7.99:1 is no overrun", 100, 0.2503f, 0, 7, false, false},
      {"7.996:1 is printed 8.00:1 and overruns", 100, 0.25013f, 0, 7, false, true},
      {"weaker than 1:1 shows as 1", 20, 1, 0, 1, true, false},
      {"3:1", 100, 0.6f, 0, 3, false, false},
      {"the support does not enter the defence", 100, 0.6f, 0.1f, 3, false, false},  // 20 / 6
      {"a zero defence counts as 0.001", 100, 0, 0, 7, false, true},
  };
  for (const Case& c : cases) {
    Battlefield b;
    b.a1->strength = b.a3->strength = c.strength;
    b.w.rule("LandCombatDefenderModifiers/Plain", c.plain);
    b.w.rule("LandCombatDefenderModifiers/NearbyDefendersValue", c.nearby);
    // The ally stands there in every row, but its support is 0.1 x 10 = 1 in one row only. Had
    // that entered the defence, 20 / 7 would fall to column 2 instead of 3.
    b.w.landAt(4, 2, 2, 0);
    const sAttackOdds odds = b.plan.weighOdds();
    EXPECT_EQ(odds.column, c.column) << c.what;
    // The short query has to agree with the full reckoning, since both answer the same question
    // for different callers.
    EXPECT_EQ(b.plan.computeCrtColumn(), c.column) << c.what;
    EXPECT_EQ(odds.weaker, c.weaker) << c.what;
    EXPECT_EQ(odds.overrun, c.overrun) << c.what;
  }
  // The odds' log lines are the battle's alone: the panel and the computer
  // ask without a line.
  Battlefield b;
  // The checks run in this order on purpose: the silent calls come first, so a line found in the
  // log afterwards can only come from the call that asks for it.
  b.plan.computeCrtColumn();
  b.plan.weighOdds();
  b.plan.getAllianceBonus();  // the panel lists the support
  EXPECT_FALSE(b.log.contains(L" Liczenie kolumny"));
  EXPECT_FALSE(b.log.contains(L" Total bonus"));
  b.plan.weighOdds(true);
  EXPECT_TRUE(b.log.contains(L" Liczenie kolumny : (20.000000 * 1.000000) / (10.000000 * 1.000000) + 0.000000 = 2.000000 (2)"));
  EXPECT_TRUE(b.log.contains(L" 7 "));
}

// Armour against a city multiplies the armour pair alone, and the attack's
// factors say what it makes of the whole side; an armoured defender's own
// armoured-city value and the neighbours' support do not enter the defence;
// an air defender defends with its country's value whatever its combat
// value, and the factor "on the ground" says what that makes of it. On each
// side the product of the listed factors takes the side's strength (the
// units' combat value) to its effective figure.
TEST(AttackPlan, EachSidesFactorsTakeItsStrengthToItsEffectiveFigure) {
  // Multiplies in double and narrows once at the end, which keeps rounding small enough for the
  // float comparisons below.
  const auto product = [](const std::vector<sOddsFactor>& factors) {
    double p = 1.0;
    for (const sOddsFactor& f : factors) p *= f.value;
    return static_cast<float>(p);
  };
  const auto find = [](const std::vector<sOddsFactor>& factors, sOddsFactor::Kind kind) {
    for (const sOddsFactor& f : factors)
      if (f.kind == kind) return f;
    // A factor that is not listed comes back as -1, so the checks against -1 below mean that the
    // factor is absent, not that it is neutral.
    return sOddsFactor{kind, -1.0f, -1.0f};
  };
  Battlefield b;
  b.w.rule("LandCombatAttackerModifiers/ArmoredCityModifier", 0.5);
  b.a1->setType(unit_type::kArmouredDivision);
  // The airborne unit adds nothing to the strength here: the side stays at 20, which is 10 from
  // each of the other two. It is a third attacker that the city factor must leave alone.
  b.plan.setAttacker(0, b.w.landAt(1, 2, 2, 0, unit_type::kAirborne));
  EXPECT_FLOAT_EQ(b.plan.weighOdds().attack, 20.0f);
  EXPECT_FALSE(b.plan.weighOdds().armourAgainstCity) << "no city: no armour-against-a-city factor";
  EXPECT_EQ(find(b.plan.weighOdds().attackFactors(), sOddsFactor::kArmourAgainstCity).value, -1.0f);
  b.addCity();
  b.d->setType(unit_type::kArmouredDivision);
  b.w.rule("LandCombatDefenderModifiers/City", 0.5);
  b.w.rule("LandCombatDefenderModifiers/NearbyDefendersValue", 0.1);
  b.w.landAt(4, 2, 2, 3);
  // Halving the infantry's effectiveness gives the two attackers different factors, so the share
  // of each in the whole side can be told apart.
  b.a3->effectiveness = 50;
  const sAttackOdds o = b.plan.weighOdds();
  EXPECT_FLOAT_EQ(o.attackValue, 20.0f);
  EXPECT_FLOAT_EQ(o.attack, 10.0f);  // 10 x 0.5 + 10 x 0.5
  const sOddsFactor city = find(o.attackFactors(), sOddsFactor::kArmourAgainstCity);
  EXPECT_FLOAT_EQ(city.onUnits, 0.5f) << "on the tanks";
  // Without the city the effective attack would be 10 + 5 = 15. Halving only the tanks makes it 5
  // + 5 = 10, so the whole side keeps two thirds although the tanks keep half.
  EXPECT_FLOAT_EQ(city.value, 10.0f / 15.0f) << "on the whole attack";
  EXPECT_FLOAT_EQ(find(o.attackFactors(), sOddsFactor::kEffectiveness).value, 0.75f);  // 10 + 5 of 20
  EXPECT_FLOAT_EQ(o.attackValue * product(o.attackFactors()), o.attack);
  EXPECT_FLOAT_EQ(o.defence, 5.0f);  // 10 x 0.5
  EXPECT_FLOAT_EQ(o.defenderValue * product(o.defenceFactors()), o.defence);
  EXPECT_EQ(find(o.defenceFactors(), sOddsFactor::kArmourAgainstCity).value, -1.0f) << "never on the defence";
  // 10 against 5 gives column 2. The neighbour's support of 1 would have made it 10 / 6 and column
  // 1; the armoured city rule on the defending tank would have made it 10 / 2.5 and column 4.
  EXPECT_EQ(o.column, 2);

  // An air unit of combat value 10 on the ground defends with 0.2.
  b.w.rule("AirUnitAttackedByLandUnit/EffectiveStrenghtModifier", 0.2);
  b.w.game.landUnits.remove(b.d);
  b.w.hex(2, 2).unit = nullptr;
  delete b.d;
  cJednostkaLotnicza* air = b.w.airOn(2, 2, 2);
  b.plan.defender = air;
  const sAttackOdds g = b.plan.weighOdds();
  EXPECT_FLOAT_EQ(g.defenderValue, air->getStrengthValue()) << "the panel's strength is the report's";
  // The factor is the rule value divided by the unit's combat value, so that strength times factor
  // comes back to 0.2. The city's 0.5 then brings the defence to 0.1.
  EXPECT_FLOAT_EQ(find(g.defenceFactors(), sOddsFactor::kOnTheGround).value, 0.2f / air->getStrengthValue());
  EXPECT_EQ(find(g.defenceFactors(), sOddsFactor::kEffectiveness).value, -1.0f);
  EXPECT_FLOAT_EQ(g.defenderValue * product(g.defenceFactors()), g.defence);
  EXPECT_FLOAT_EQ(g.defence, 0.2f * 0.5f);

  // The attack on it lists the air defender's own rule under its own name,
  // and no armour factor: the attackers have no tank among them.
  EXPECT_EQ(find(o.attackFactors(), sOddsFactor::kAttackOnAircraft).value, -1.0f) << "a land defender";
  b.setAirNoPanzers(0.5f);
  const sAttackOdds onAir = b.plan.weighOdds();
  EXPECT_FLOAT_EQ(find(onAir.attackFactors(), sOddsFactor::kAttackOnAircraft).value, 0.5f);
  EXPECT_EQ(find(onAir.attackFactors(), sOddsFactor::kArmour).value, -1.0f);
  EXPECT_FLOAT_EQ(onAir.attackValue * product(onAir.attackFactors()), onAir.attack);
}

// Every kind of factor has a name of its own in the report and on the
// panel: no two rules read alike.
TEST(AttackPlan, EachKindOfFactorHasItsOwnName) {
  // The English texts have to be in place before the loop looks anything up. A key without a text
  // is recognised by coming back unchanged.
  const vsk::test::EnglishTexts english;
  std::set<std::wstring> report, panel;
  for (int k = 0; k < sOddsFactor::kKinds; ++k) {
    const sOddsFactorNames& names = oddsFactorNames(static_cast<sOddsFactor::Kind>(k));
    SCOPED_TRACE(names.report);
    const std::wstring r = textBase().getText(names.report), p = textBase().getText(names.panel);
    EXPECT_NE(vsk::toUtf8(r), names.report) << "no text";
    EXPECT_NE(vsk::toUtf8(p), names.panel) << "no text";
    // Inserting into a set reports false for a text already there, so two kinds with the same
    // wording fail at the second one. Report and panel are checked apart and may share words.
    EXPECT_TRUE(report.insert(r).second) << vsk::toUtf8(r);
    EXPECT_TRUE(panel.insert(p).second) << vsk::toUtf8(p);
  }
}

// A slot holds a pointer and nothing stops one unit from standing in two slots. The first filled
// slot decides the attacking country, and removal by unit empties only the first slot that holds
// it.
TEST(AttackPlan, SlotOperations) {
  Battlefield b;
  EXPECT_EQ(b.plan.countAttackers(), 2);
  EXPECT_EQ(b.plan.getAttackerCountry(), &b.w.country(1));
  // The unit now stands in slots 0 and 4. Slot 0 comes before country 1's slot, so the attacking
  // country changes to 3.
  b.plan.setAttacker(0, b.a3);
  b.plan.setAttacker(6, b.a1);  // no such slot
  b.plan.setAttacker(-1, b.a1);
  EXPECT_EQ(b.plan.getAttackerCountry(), &b.w.country(3));
  b.plan.removeAttacker(b.a3);  // the first slot holding it
  EXPECT_EQ(b.plan.attackers[0], nullptr);
  EXPECT_EQ(b.plan.attackers[4], b.a3);
  EXPECT_TRUE(b.plan.hasAttacker(b.a3));
  EXPECT_FALSE(b.plan.hasAttacker(b.d));
  b.plan.clearSlot(4);
  EXPECT_FALSE(b.plan.hasAttacker(b.a3));

  // Compositions: the attackers summed, the defender copied.
  b.w.forAll([](cConsts& r) {
    // Group e is worth 100 x e at full strength. The attackers at 100 and 50 percent add up to 150
    // x e, while the defender at full strength keeps 100 x e.
    for (int e = 1; e <= 5; ++e) r.setIntAt(unit_rules::composition(0, 1, e), 100 * e);
  });
  b.plan.setAttacker(4, b.a3);
  b.a3->strength = 50;
  sComposition attackers, defender;
  b.plan.collectCompositions(attackers, defender);
  EXPECT_EQ(attackers, (sComposition{150, 300, 450, 600, 750}));
  EXPECT_EQ(defender, (sComposition{100, 200, 300, 400, 500}));

  // A unit that leaves the game leaves no pointer in the plan.
  EXPECT_FALSE(b.plan.forgetUnit(b.a1));
  EXPECT_FALSE(b.plan.hasAttacker(b.a1));
  EXPECT_TRUE(b.plan.forgetUnit(b.d));
  EXPECT_EQ(b.plan.defender, nullptr);
  EXPECT_EQ(b.plan.getDefendingUnit(), nullptr);
}

// The order of random draws is part of the result, so the scripted dice would fail on an extra,
// missing or swapped roll. Commanders at their country's maximum make no draw at all.
TEST(AttackPlan, CommanderExperienceDrawsInSlotOrderThenTheDefender) {
  Battlefield b;
  b.w.rulePerBlock("Commander/MaximumExperience", {0, 5, 5, 5, 5});
  b.w.rulePerBlock("Commander/ChanceToGainExpWhenAttacking", {0, 30, 0, 90, 0});
  b.w.rulePerBlock("Commander/ChanceToGainExpWhenDefending", {0, 0, 20, 0, 0});
  b.w.rulePerBlock("UnitExperience/Land_PointsForCombat", {0, 3.9, 7.9, 1, 1});
  // Registers the commander with the game and links it to the unit, then returns it so that its
  // experience can be checked later.
  auto commander = [&](cUnit* u, int experience) {
    auto* c = new cCommander();
    c->experience = experience;
    b.w.game.commanders.push_back(c);
    u->commander = c;
    return c;
  };
  cCommander* c1 = commander(b.a1, 4);
  cCommander* c3 = commander(b.a3, 5);  // at the maximum: no draw
  cCommander* cd = commander(b.d, 0);
  b.d->experience = 98;
  {
    // The first roll of 30 meets country 1's attacking chance of 30 and succeeds, so the limit is
    // included. The second roll of 21 misses the defender's chance of 20. Country 3 has a chance
    // of 90 but uses no roll.
    unit_test::Dice dice({{30, 1, 100}, {21, 1, 100}});
    b.plan.rollCommanderExperience();
    EXPECT_EQ(dice.used(), 2u);
  }
  EXPECT_EQ(c1->experience, 5);
  EXPECT_EQ(c3->experience, 5);
  EXPECT_EQ(cd->experience, 0);
  // Points are cut to whole numbers and the total is capped at 100: the defender gains 7 of 7.9
  // and stops at 100 instead of 105, and the first attacker gains 3 of 3.9.
  b.plan.awardCombatExperience();
  EXPECT_EQ(b.d->experience, 100);
  EXPECT_EQ(b.a1->experience, 3);
  EXPECT_EQ(b.a3->experience, 1);
  // The links are cut while the units still exist, so the fixture is torn down with no unit
  // pointing at a commander.
  for (cUnit* u : {static_cast<cUnit*>(b.a1), static_cast<cUnit*>(b.a3), static_cast<cUnit*>(b.d)}) u->commander = nullptr;
}

}  // namespace
