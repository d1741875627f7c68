// The operations every unit class shares: commander links and rolls,
// effectiveness cap, composition, deployment, visibility and the searches.
#include <gtest/gtest.h>

#include <climits>

#include "core/numbers.h"
#include "core/textbase.h"
#include "rules/const_names.h"
#include "units/unit_ops_fixture.h"
#include "world/city.h"

namespace {

using unit_test::Dice;
using unit_test::UnitWorld;

// Looks each rules-file key up by name and compares its slot with the one the unit code computes,
// so a shift in either the table or the slot arithmetic fails with the key's name. The cases take
// the first and last type, level and index of each family, because a wrong stride shows most
// clearly at the ends.
TEST(CommonUnitOps, RuleSlotsMatchTheKeyTable) {
  struct Case {
    const char* name;
    int slot;
  };
  const Case cases[] = {
      {"Commander/InfluenceRange", unit_rules::kCommanderInfluenceRange},
      {"Commander/MaximumEffectivityForIndirect", unit_rules::kCommanderMaximumEffectivityForIndirect},
      {"UnitConstraints/MaxUnitEffectiveness", unit_rules::kMaxUnitEffectiveness},
      {"SupplyLevels/MaximumSupply", unit_rules::kMaximumSupply},
      {"Mulberry/MonthsRunning", unit_rules::kMulberryMonthsRunning},
      {"PortStrike/AvoidingDamageInAirCombatForEachSkillPoint", unit_rules::kAvoidingDamageInAirCombatPerSkill},
      {"PortStrike/DoubleDamageToLandUnitForEachSkillPoint", unit_rules::kDoubleDamageToLandUnitPerSkill},
      {"PortStrike/HittingShipBonusForEachSkillPoint", unit_rules::kHittingShipBonusPerSkill},
      {"NavyParticipatingInInvasion/ProbabilityOfAttackingShipToJoin", unit_rules::kAttackingShipJoinChance},
      {"NavyParticipatingInInvasion/ProbabilityOfDefendingShipToJoin", unit_rules::kDefendingShipJoinChance},
      {"StrategicMovementCost/UnitType0", unit_rules::strategicMovementCost(0)},
      {"StrategicMovementCost/UnitType6", unit_rules::strategicMovementCost(6)},
      {"AirUnitsStrategicMovement/CostUnitType20", unit_rules::airStrategicMovementCost(20)},
      {"AirUnitsStrategicMovement/CostUnitType22", unit_rules::airStrategicMovementCost(22)},
      {"UnitComposition/UnitType0_Level1[1]", unit_rules::composition(0, 1, 1)},
      {"UnitComposition/UnitType6_Level5[5]", unit_rules::composition(6, 5, 5)},
      {"UnitComposition/UnitType20_Level1[1]", unit_rules::composition(20, 1, 1)},
      {"UnitComposition/UnitType22_Level5[5]", unit_rules::composition(22, 5, 5)},
      {"UnitComposition/UnitType3_Level2[4]", unit_rules::composition(3, 2, 4)},
  };
  for (const Case& c : cases) {
    const int index = constIndexOf(c.name);
    // ASSERT and not EXPECT: a name missing from the table gives a negative index, which the next
    // line would otherwise use as a subscript.
    ASSERT_GE(index, 0) << c.name;
    EXPECT_EQ(constKeyTable()[static_cast<std::size_t>(index)].slot, c.slot) << c.name;
  }
  // Combinations without a rule give -1 rather than the slot of some neighbouring rule: types 60
  // and 40 have no composition, levels end at 5, and type 60 has no strategic movement cost.
  // Callers must test for -1 before reading a rule.
  EXPECT_EQ(unit_rules::composition(60, 1, 1), -1);
  EXPECT_EQ(unit_rules::composition(40, 1, 1), -1);
  EXPECT_EQ(unit_rules::composition(0, 6, 1), -1);
  EXPECT_EQ(unit_rules::strategicMovementCost(60), -1);
}

// Commanders: 10 % bonus per skill point, no experience bonus, influence
// range 3, indirect effectivity 100 % (the bonus at distance d is skill/10/d).
struct CommanderWorld : UnitWorld {
  // These numbers keep bonuses easy to work out by hand: skill 4 gives 40 % at distance 1, and
  // skill 8 gives 80 / 2 = 40 % at distance 2. Tests that need another percentage overwrite the
  // rule after construction.
  CommanderWorld() {
    setRule(916, 10);   // Commander/EffectivenessBonusForSkill
    setRule(1190, 0);   // Commander/EffectivenessBonusForEachExpPoint
    setRule(unit_rules::kCommanderInfluenceRange, 3);
    setRule(unit_rules::kCommanderMaximumEffectivityForIndirect, 100);
  }
  // A land unit at (x, y) led by a new commander.
  cCommander* hq(int id, int country, int kind, int skill, int x, int y) {
    cCommander* c = commander(id, country, kind, skill);
    // The commander gets its position from the unit it leads, so each HQ also takes up a hex and
    // enters the land list in the order of the calls.
    c->assignUnit(land(country, x, y));
    return c;
  }
};

// The search keeps the first leader of the highest bonus, so the order of the land list decides
// ties. In the third case skill 2 at distance 1 gives 20 and skill 10 at distance 2 gives 50, so
// the farther leader wins. The hex (5,1) is 4 away, one more than the range of 3.
TEST(CommonUnitOps, FindCommanderInRangeChoosesTheBestBonusFirstOnTies) {
  struct HQ {
    int id, country, kind, skill, x, y;
  };
  struct Case {
    const char* what;
    std::vector<HQ> hqs;
    int expected;
  };
  const Case cases[] = {
      // Distance 1 with skill 4 and distance 2 with skill 8 both give 40.
      {"tie: first in the land list", {{1, 1, 0, 4, 5, 6}, {2, 1, 0, 8, 5, 3}}, 1},
      {"tie, other order", {{2, 1, 0, 8, 5, 3}, {1, 1, 0, 4, 5, 6}}, 2},
      {"stronger at a greater distance", {{1, 1, 0, 2, 5, 6}, {2, 1, 0, 10, 5, 3}}, 2},
      {"out of range", {{1, 1, 0, 9, 5, 1}}, -1},
      {"air commander for a land unit", {{1, 1, 1, 9, 5, 6}}, -1},
      {"an ally's commander", {{1, 2, 0, 9, 5, 6}}, -1},
  };
  for (const Case& c : cases) {
    CommanderWorld w;
    cJednostkaLadowa* u = w.land(1, 5, 5);
    for (const HQ& h : c.hqs) w.hq(h.id, h.country, h.kind, h.skill, h.x, h.y);
    // A stale ID that no commander here has: the cases expecting -1 pass only if the search
    // overwrites the field when it finds nobody.
    u->commanderInRangeId = 77;
    u->findCommanderInRange();
    EXPECT_EQ(u->commanderInRangeId, c.expected) << c.what;
  }

  // Off the map, or with an own commander, the in-range ID stays as it was;
  // a naval unit through the common slot has none. Both ways in (alone, and
  // with the leaders listed beforehand) keep the same guards.
  CommanderWorld w;
  w.hq(1, 1, 0, 9, 5, 6);
  cJednostkaLadowa* reserve = w.land(1, -1, -1);
  cJednostkaLadowa* led = w.land(1, 5, 5);
  w.commander(2, 1, 0, 1)->assignUnit(led);
  // The ship belongs to no list of the game and has no hex; it only serves to call the search on a
  // naval class.
  cJednostkaMorska ship;
  ship.setType(41);
  // Collected once, after the HQ and the led unit are in the land list; a leader added later would
  // be missing from it.
  const cCommandersByCountry leaders(w.game->landUnits);
  struct Guard {
    const char* what;
    cUnit* unit;
    int expected;
  };
  for (const Guard& g : {Guard{"in the reserve", reserve, 42}, Guard{"own commander", led, 42},
                         Guard{"naval unit", &ship, -1}})
    for (bool listed : {false, true}) {
      g.unit->commanderInRangeId = 42;
      if (listed)
        g.unit->findCommanderInRange(leaders);
      else
        g.unit->cUnit::findCommanderInRange();
      // The qualified call in the branch above skips virtual dispatch and runs the base class's
      // search whatever the unit's class is, while the branch with the list calls through the
      // object. Both must give the same ID for each guard.
      EXPECT_EQ(g.unit->commanderInRangeId, g.expected) << g.what << (listed ? ", leaders listed" : "");
    }
}

TEST(CommonUnitOps, CommanderLinksAndRolls) {
  CommanderWorld w;
  // Overrides the 100 % of the base world, so that a leader in range and a unit's own leader give
  // different factors. The three skill rules have different values, so a mix-up between them would
  // change the expected chances.
  w.setRule(unit_rules::kCommanderMaximumEffectivityForIndirect, 50);
  w.setRule(unit_rules::kAvoidingDamageInAirCombatPerSkill, 10);
  w.setRule(unit_rules::kDoubleDamageToLandUnitPerSkill, 5);
  w.setRule(unit_rules::kHittingShipBonusPerSkill, 7);
  cCommander* boss = w.hq(1, 1, 0, 3, 5, 7);
  cJednostkaLadowa* u = w.land(1, 5, 5);

  // Nobody leads it: distance 100, no bonus, factor 1, every roll fails
  // without a draw.
  EXPECT_EQ(u->getDistanceToCommander(), 100);
  EXPECT_EQ(u->getCommanderInRangeBonus(), 0.0f);
  EXPECT_EQ(u->getCommanderDistanceFactor(), 1.0f);
  {
    Dice none({});
    EXPECT_FALSE(u->rollAvoidAirCombatDamage());
    EXPECT_FALSE(u->rollDoubleDamageToLandUnit());
    EXPECT_EQ(u->getPortStrikeSkillBonus(), 0);
  }

  // In range at distance 2: factor 50 % / 2 = 0.25 (read raw, the rule
  // would make it 25), so the air-combat chance is trunc(0.25 x 3 x 10) = 7.
  u->setCommanderInRange(boss);
  EXPECT_EQ(u->getDistanceToCommander(), 2);
  EXPECT_FLOAT_EQ(u->getCommanderDistanceFactor(), 0.25f);
  EXPECT_FLOAT_EQ(u->getCommanderInRangeBonus(), boss->getBonus(2));
  {
    // The chance is 7 and a roll succeeds when it is strictly below it, so 6 passes and 7 fails.
    // Checking both sides of the limit catches an off-by-one in the comparison.
    Dice d({{6, 1, 100}, {7, 1, 100}});
    EXPECT_TRUE(u->rollAvoidAirCombatDamage());
    EXPECT_FALSE(u->rollAvoidAirCombatDamage());
  }
  EXPECT_EQ(u->getPortStrikeSkillBonus(), 5);  // trunc(0.25 x 21)

  // An own commander: factor 1 even with a stale in-range ID.
  w.commander(2, 1, 0, 4)->assignUnit(u);
  // The first commander's ID is put back on purpose: with an own commander present, the factor and
  // the distance must ignore it.
  u->commanderInRangeId = 1;
  EXPECT_EQ(u->getCommanderDistanceFactor(), 1.0f);
  EXPECT_EQ(u->getDistanceToCommander(), 0);
  {
    Dice d({{19, 1, 100}, {20, 1, 100}});  // chance 4 x 5 = 20
    EXPECT_TRUE(u->rollDoubleDamageToLandUnit());
    EXPECT_FALSE(u->rollDoubleDamageToLandUnit());
  }

  // A skill at the end of the int range saturates the chance.
  u->commander->skill = INT_MAX;
  // INT_MAX x 7 does not fit an int, so the bonus has to be clamped before the conversion; a
  // wrapped product could turn negative and make the best leader useless.
  EXPECT_EQ(u->getPortStrikeSkillBonus(), INT_MAX);
  {
    // Even the highest roll of 100 succeeds against a saturated chance, which an ordinary chance
    // of 100 would not allow, since the roll must be below it.
    Dice d({{100, 1, 100}});
    EXPECT_TRUE(u->rollAvoidAirCombatDamage());
  }
}

// A per-cent rule becomes its exact fraction (60 / 100 is 0.6f, where
// 60 x 0.01f falls just below), so a chance truncated afterwards keeps its
// last point. Bonus rules as bundled: 3 per skill point, 1 per experience point.
TEST(CommonUnitOps, PerCentRulesMakeExactFractions) {
  struct Case {
    const char* what;
    int indirect, distance, skill, experience, perSkill;
    int chance, bonusPercent;
  };
  // First case: the factor is 0.6 / 3 = 0.2, so the chance is 0.2 x 4 x 10 = 8 and the bonus 0.2 x
  // (4 x 3 + 3 x 1) = 3 %. In the third, 0.1 x 9 = 0.9 % is cut to 0. In the last, 0.25 x 30 = 7.5
  // is cut to 7. A factor slightly too small would lose a whole point in the cases whose exact
  // product is an integer.
  const Case cases[] = {
      {"60 % at distance 3, base 40", 60, 3, 4, 3, 10, 8, 3},
      {"60 % at distance 1, base 20", 60, 1, 4, 3, 5, 12, 9},
      {"10 % at distance 1, base 30", 10, 1, 3, 0, 10, 3, 0},
      {"50 % at distance 2 (exact in both forms)", 50, 2, 3, 3, 10, 7, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommanderWorld w;
    w.setRule(916, 3);
    w.setRule(1190, 1);
    w.setRule(unit_rules::kCommanderMaximumEffectivityForIndirect, c.indirect);
    w.setRule(unit_rules::kAvoidingDamageInAirCombatPerSkill, c.perSkill);
    // The leader stands in the same column as the unit at (5,5), so the difference in y is the hex
    // distance; the assertion below confirms it before the numbers are used.
    cCommander* boss = w.hq(1, 1, 0, c.skill, 5, 5 + c.distance);
    boss->experience = c.experience;
    cJednostkaLadowa* u = w.land(1, 5, 5);
    u->setCommanderInRange(boss);
    ASSERT_EQ(u->getDistanceToCommander(), c.distance);
    EXPECT_EQ(vsk::truncateToInt(boss->getBonus(c.distance) * 100.0f), c.bonusPercent);
    Dice d({{c.chance - 1, 1, 100}, {c.chance, 1, 100}});  // success below the chance
    EXPECT_TRUE(u->rollAvoidAirCombatDamage());
    EXPECT_FALSE(u->rollAvoidAirCombatDamage());
  }
}

// For a land unit the full composition is the table value divided by 10, and the actual one
// multiplies that by strength / 10. So 1000 soldiers read as 100 in full and 1000 at strength 100,
// and at strength 50 the unit has 500.
TEST(CommonUnitOps, CompositionAtFullAndPartStrength) {
  UnitWorld w;
  const int land[5] = {1000, 20, 50, 10, 0};
  const int air[5] = {10, 0, 0, 0, 2};
  for (int k = 0; k < 5; ++k) {
    // The last index of a composition rule counts from 1 to 5, the array from 0, hence k + 1.
    w.setRule(unit_rules::composition(2, 3, k + 1), land[k]);
    w.setRule(unit_rules::composition(21, 2, k + 1), air[k]);
  }
  cJednostkaLadowa* u = w.land(1, 1, 1, 2);
  u->level = 3;
  EXPECT_EQ(u->getFullComposition(), (sComposition{100, 2, 5, 1, 0}));
  EXPECT_EQ(u->getComposition(), (sComposition{1000, 20, 50, 10, 0}));
  u->strength = 50;
  EXPECT_EQ(u->getComposition(), (sComposition{500, 10, 25, 5, 0}));

  // Air units take the table unscaled and strength/10 times it.
  cJednostkaLotnicza* a = w.air(1, 2, 2, 21);
  a->level = 2;
  // A strength of 15 gives 15 / 10 = 1.5 times the table: 10 becomes 15 and 2 becomes 3.
  a->strength = 15;
  EXPECT_EQ(a->getFullComposition(), (sComposition{10, 0, 0, 0, 2}));
  EXPECT_EQ(a->getComposition(), (sComposition{15, 0, 0, 0, 3}));

  // An artificial harbour has none; a huge rule saturates.
  cMulberry harbour;
  harbour.countryId = 1;
  // Type 60 has no composition slots, so the result must be empty even at full strength instead of
  // coming from a slot of -1.
  harbour.setType(60);
  harbour.strength = 100;
  EXPECT_TRUE(harbour.getComposition().isEmpty());
  w.setRule(unit_rules::composition(2, 3, 1), INT_MAX);
  u->strength = 100;
  EXPECT_EQ(u->getComposition().soldiers, INT_MAX);

  sComposition sum;
  // The result goes into the first argument, so neither operand changes.
  sComposition{1, 2, 3, 4, 5}.plus(sum, {10, 20, 30, 40, 50});
  EXPECT_EQ(sum, (sComposition{11, 22, 33, 44, 55}));
  sComposition diff;
  // The subtraction runs the other way round from how the call reads: the object is taken away
  // from the second argument, 10 - 1 = 9 and so on. Swapping the two flips the signs.
  sComposition{1, 2, 3, 4, 5}.minus(diff, {10, 20, 30, 40, 50});
  EXPECT_EQ(diff, (sComposition{9, 18, 27, 36, 45}));
  diff.clear();
  EXPECT_TRUE(diff.isEmpty());
}

// The flag decides whether kinds with a count of 0 are written. Expected texts are built from the
// text base, so the test does not depend on the wording loaded.
TEST(CommonUnitOps, CompositionTexts) {
  vsk::test::LogCapture log;
  const std::wstring soldiers = textBase().getText("composition_soldiers");
  const std::wstring artillery = textBase().getText("composition_artillery");
  const std::wstring planes = textBase().getText("composition_planes");
  EXPECT_EQ(formatComposition({100, 0, 5, 0, 0}, false), soldiers + L"100\n" + artillery + L"5\n");
  const std::wstring all = formatComposition({1, 0, 0, 0, 7}, true);
  // With all five kinds written there are four line ends: each kind but the last, the planes, is
  // followed by one. Artillery above keeps its line end even as the last kind written.
  EXPECT_EQ(std::count(all.begin(), all.end(), L'\n'), 4);
  EXPECT_TRUE(all.ends_with(planes + L"7"));

  std::vector<std::wstring> rows{L"kept"};
  // Rows are appended and the vector is not cleared: one existing row and one for the tanks make
  // 2, and the five rows of the full form below bring it to 7.
  formatCompositionCsv({0, 3, 0, 0, 0}, rows, false);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1], std::wstring(textBase().getText("composition_tanks_csv")) + L";3");
  formatCompositionCsv({0, 3, 0, 0, 0}, rows, true);
  EXPECT_EQ(rows.size(), 7u);
}

// A cap of 0 or below means no cap, so the value stays at 100, while 1 is already a real cap. A
// cap above 100, such as 150, does not raise the value.
TEST(CommonUnitOps, EffectivenessCapOnlyFromOneUp) {
  UnitWorld w;
  cJednostkaLotnicza* a = w.air(1, 2, 2);
  for (const auto& [cap, expected] : std::vector<std::pair<int, int>>{{-1, 100}, {0, 100}, {80, 80}, {1, 1}, {150, 100}}) {
    w.setRule(unit_rules::kMaxUnitEffectiveness, cap);
    // Starts at a value that no case expects, so the result must come from the update.
    a->effectiveness = 7;
    a->updateEffectiveness();  // slot 52 gives an air unit 100
    EXPECT_EQ(a->effectiveness, expected) << "cap " << cap;
  }
}

// A kind of unit without type upgrades has to refuse through each entry: the query, the list of
// options and the upgrade itself.
TEST(CommonUnitOps, TypeUpgradeBase) {
  UnitWorld w;
  cJednostkaMorska ship;
  ship.setType(42);
  std::wstring hint = L"> ";
  EXPECT_FALSE(ship.canUpgradeType(&hint));
  // The reason is appended to the hint, so text already collected by the caller stays; a null hint
  // means the caller does not want a reason.
  EXPECT_EQ(hint, L"> " + std::wstring(textBase().getText("type_upgrade_not_possible_for_naval_units")));
  EXPECT_FALSE(ship.canUpgradeType(nullptr));

  cJednostkaLotnicza* a = w.air(1, 1, 1);
  sTypeUpgradeInfo info;
  // Set beforehand so that the call has to clear the flag, not merely leave it alone.
  info.possible[21] = true;
  a->getTypeUpgradeOptions(&info);
  EXPECT_EQ(info.currentType, 20);
  EXPECT_FALSE(info.possible[21]);
  // A refused upgrade is logged and leaves the type as it was; the caller gets no exception.
  a->upgradeTypeChecked(21);
  EXPECT_TRUE(w.log.contains(L"ERROR trying to execute invalid upgrade from 20 to 21"));
  a->upgradeTypeChecked(5000);  // outside the flags: refused, not read
  EXPECT_TRUE(w.log.contains(L"ERROR trying to execute invalid upgrade from 20 to 5000"));
  EXPECT_EQ(a->type, 20);
}

// The two kinds pay from different accounts: the fighter takes 3 from the production points, 50 to
// 47, and the tank takes 2 from the strategic move points, 10 to 8. Each check also confirms that
// the other account is untouched.
TEST(CommonUnitOps, StrategicMovePaysByKind) {
  UnitWorld w;
  w.setRule(unit_rules::airStrategicMovementCost(20), 3);
  w.setRule(unit_rules::strategicMovementCost(4), 2);
  cCountry& c = *w.game->countries[0];
  c.productionPoints = 50;
  c.strategicMovePoints = 10;

  cJednostkaLotnicza* fighter = w.air(1, 1, 1);
  fighter->actionPoints = 5;
  fighter->visibility = 6;
  // One strategic move takes three calls in this order: give up the old hex, take the new one,
  // then pay. The hex pointers checked below must follow the unit, or two hexes would claim it.
  const auto moveByRail = [](cUnit& unit, int x, int y) {
    unit.leaveHexForStrategicMove();
    unit.enterHexForStrategicMove(x, y);
    unit.payStrategicMove();
  };
  moveByRail(*fighter, 4, 4);
  EXPECT_EQ(c.productionPoints, 47);
  EXPECT_EQ(c.strategicMovePoints, 10);
  EXPECT_EQ(w.game->map->getHex(1, 1)->unit, nullptr);
  EXPECT_EQ(w.game->map->getHex(4, 4)->unit, fighter);
  EXPECT_EQ(fighter->actionPoints, 0);

  cJednostkaLadowa* tank = w.land(1, 2, 2, 4);
  moveByRail(*tank, 6, 6);
  EXPECT_EQ(c.productionPoints, 47);
  EXPECT_EQ(c.strategicMovePoints, 8);
  EXPECT_EQ(tank->hexX, 6);
}

// Reserve units deploy at a city hex or next to a qualifying city.
TEST(CommonUnitOps, DeployNearCity) {
  struct Case {
    const char* what;
    bool atWar;
    bool human;
    int supplyN, supplyS;  // the cities north (dir 0) and south (dir 3) of (5, 5)
    bool convoyS;
    int cityOnTarget;      // supply of a city on (5, 5) itself, -1 none
    int expectX, expectY;  // supply source; (-1, -1) no deployment
  };
  // Maximum supply 10: a neighbour needs 5 at war.
  const Case cases[] = {
      {"the city hex wins even far below half", true, false, 9, 9, false, 0, 5, 5},
      {"the last qualifying neighbour", false, false, 0, 0, false, -1, 5, 6},
      {"at war the south city lacks supply", true, false, 6, 4, false, -1, 5, 4},
      {"at war both lack supply", true, false, 4, 4, false, -1, -1, -1},
      {"convoy mark ignored for a computer country", true, false, 6, 6, true, -1, 5, 6},
      {"convoy mark counts for a human country", true, true, 6, 6, true, -1, 5, 4},
  };
  for (const Case& c : cases) {
    UnitWorld w;
    w.setRule(unit_rules::kMaximumSupply, 10);
    cCountry& own = *w.game->countries[0];
    own.humanControlled = c.human;
    // The war flag of a case is expressed only through the current country: country 1 itself when
    // set, country 2 otherwise. Diplomacy is not changed.
    w.game->temp.currentCountry = c.atWar ? &own : w.game->countries[1];
    auto city = [&](int x, int y, int supply, bool convoy) {
      cCity* k = vsk::test::addCity(*w.game, x, y, cCity::kNormal, 0, 0);
      // The supply and convoy lists are indexed by country ID less one, so giving each entry the
      // same value makes the result independent of the owner.
      k->supplyByCountry.assign(3, supply);
      k->convoyByCountry.assign(3, convoy);
    };
    city(5, 4, c.supplyN, false);
    city(5, 6, c.supplyS, c.convoyS);
    if (c.cityOnTarget >= 0) city(5, 5, c.cityOnTarget, false);
    auto* u = new cJednostkaLadowa();
    u->countryId = 1;
    u->setType(0);
    u->inReserve = true;
    // Nonzero, so the check for 0 after deployment shows that the counter is reset.
    u->turnsSinceParadrop = 9;
    w.game->reservePool.push_back(u);

    const bool deployed = u->deployNearCity(5, 5);
    EXPECT_EQ(deployed, c.expectX >= 0) << c.what;
    // A failed deployment must change nothing: the unit stays in the reserve and in the pool, and
    // the reason goes to the log. Leaving the pool early would lose the unit, as it is in no other
    // list.
    if (!deployed) {
      EXPECT_TRUE(u->inReserve) << c.what;
      EXPECT_EQ(w.game->reservePool.size(), 1u) << c.what;
      EXPECT_TRUE(w.log.contains(L"Error while deploying unit: cant find appropriate city near (5,5)")) << c.what;
      continue;
    }
    EXPECT_EQ(u->supplySourceX, c.expectX) << c.what;
    EXPECT_EQ(u->supplySourceY, c.expectY) << c.what;
    EXPECT_FALSE(u->inReserve);
    EXPECT_TRUE(u->specialMoveUsed);
    EXPECT_EQ(u->turnsSinceParadrop, 0);
    EXPECT_TRUE(w.game->reservePool.empty());
    // A successful deployment moves the unit from the pool to the end of its own list and onto the
    // hex; both must happen, since the searches go through the list and the map points at the
    // unit.
    EXPECT_EQ(w.game->landUnits.back(), u);
    EXPECT_EQ(w.game->map->getHex(5, 5)->unit, u);
  }

  // A resources city or one held by another country never qualifies; an air
  // unit joins the air list.
  UnitWorld w;
  vsk::test::addCity(*w.game, 5, 4, cCity::kResources, 0, 0)->supplyByCountry.assign(3, 9);
  vsk::test::addCity(*w.game, 5, 6, cCity::kNormal, 0, 0)->supplyByCountry.assign(3, 9);
  // Control is read from the hex, not from the city object. The resources city in the north never
  // counts, so changing this one controller turns the refusal into a deployment.
  w.game->map->getHex(5, 6)->controller = 2;
  auto* a = new cJednostkaLotnicza();
  a->countryId = 1;
  a->setType(20);
  w.game->reservePool.push_back(a);
  EXPECT_FALSE(a->deployNearCity(5, 5));
  w.game->map->getHex(5, 6)->controller = 1;
  EXPECT_TRUE(a->deployNearCity(5, 5));
  // The unit starts with the supply level of the city that let it in, here 9.
  EXPECT_EQ(a->supplyLevel, 9);
  EXPECT_EQ(w.game->airUnits.back(), a);
}

TEST(CommonUnitOps, UpdateVisibilityGradesNeverFall) {
  struct Case {
    int fog;
    bool advanced;
    int observerX;  // the observer stands at (observerX, 5); the unit at (2, 5)
    int before, after;
  };
  // With a fog setting of 4 an observer sees up to 4 hexes: x = 5 is 3 away and sees, x = 7 is 5
  // away and does not. Advanced mode grades by distance, 6, 4 and 2 at 1, 2 and 3 hexes. The last
  // case would earn 6 but keeps 5, because a unit already visible is not graded again.
  const Case cases[] = {
      {0, true, 11, 0, 6},  // fog off: 6 without an observer
      {4, false, 5, 0, 6},  // plain mode: seen is 6
      {4, false, 7, 0, 0},  // nobody within range
      {4, true, 3, 0, 6},   {4, true, 4, 1, 4}, {4, true, 5, 0, 2},
      {4, true, 5, 4, 4},   // never lower
      {4, true, 3, 5, 5},   // already visible
  };
  for (const Case& c : cases) {
    UnitWorld w;
    vsk::settings().fogOfWar = c.fog;
    vsk::settings().advancedRecon = c.advanced;
    cJednostkaLadowa* enemy = w.land(3, 2, 5);
    w.air(2, c.observerX, 5);  // an ally of the viewer, country 1
    enemy->visibility = c.before;
    // The argument is the viewer, and the observer belongs to country 2, so this also checks that
    // an ally's sight is shared.
    enemy->updateVisibility(1);
    EXPECT_EQ(enemy->visibility, c.after) << "fog " << c.fog << " observer " << c.observerX;
  }
}

// One call raises the units around the scout by distance and, with the flag, records what it
// raised in the scout's country. The units stand one hex apart in one column, so each distance
// from 1 to 4 is tried once.
TEST(CommonUnitOps, RevealAroundSpotsEnemiesAndRecordsThem) {
  UnitWorld w;
  vsk::settings().fogOfWar = 3;
  vsk::settings().advancedRecon = true;
  cJednostkaLadowa* scout = w.land(1, 5, 5);
  cJednostkaLadowa* near = w.land(3, 5, 6);    // d = 1
  cJednostkaLotnicza* mid = w.air(3, 5, 7);    // d = 2
  cJednostkaLadowa* far = w.land(3, 5, 8);     // d = 3
  cJednostkaLadowa* outside = w.land(3, 5, 9); // d = 4
  cJednostkaLadowa* friendly = w.land(2, 4, 5);
  // Cleared after all units are placed, so the values checked below come from the scout's call.
  for (cUnit* u : std::initializer_list<cUnit*>{near, mid, far, outside, friendly}) u->visibility = 0;
  far->visibility = 4;  // already knows more than the grade gives

  scout->revealAround(true);
  EXPECT_TRUE(scout->enemySpotted);
  EXPECT_EQ(near->visibility, 6);
  EXPECT_EQ(mid->visibility, 4);
  EXPECT_EQ(far->visibility, 4);
  EXPECT_EQ(outside->visibility, 0);
  EXPECT_EQ(friendly->visibility, 6);
  const auto& record = w.game->countries[0]->temporarilyVisibleUnits;
  EXPECT_EQ(record.at(near), 6);
  EXPECT_EQ(record.at(mid), 4);
  // The record holds enemies whose grade went up. This one was within range but already had 4, so
  // it is not entered.
  EXPECT_EQ(record.count(far), 0u);
  EXPECT_EQ(record.count(outside), 0u);
  // The fog map: land within range takes 2 with the flag.
  EXPECT_EQ(w.game->map->getHex(5, 8)->visibility, 2);
  EXPECT_NE(w.game->map->getHex(5, 9)->visibility, 2);

  // Without the flag nothing is spotted or recorded; fog off reaches all.
  UnitWorld plain;
  cJednostkaLadowa* s2 = plain.land(1, 0, 0);
  // The opposite corner of the map, far beyond the ranges used above, shows that no distance limit
  // applies when fog is off.
  cJednostkaLadowa* e2 = plain.land(3, 11, 9);
  e2->visibility = 0;
  s2->revealAround(false);
  EXPECT_FALSE(s2->enemySpotted);
  EXPECT_EQ(e2->visibility, 6);
  EXPECT_TRUE(plain.game->countries[0]->temporarilyVisibleUnits.empty());
}

// Of the six neighbours of (5,5) one is sea, one is held by the enemy and one is occupied, which
// leaves 6 - 3 = 3.
TEST(CommonUnitOps, NeighbourHexLists) {
  UnitWorld w;
  cJednostkaLadowa* u = w.land(1, 5, 5);
  cMap& map = *w.game->map;
  map.getHex(5, 4)->terrain = kTerrainWater;  // north: sea
  map.getHex(5, 6)->controller = 3;           // south: enemy-held
  w.land(2, 6, 5);                            // one neighbour occupied by an ally
  const std::vector<cHex*> free = u->getFreeFriendlyNeighbourHexes();
  EXPECT_EQ(free.size(), 3u);
  for (const cHex* h : free) {
    EXPECT_TRUE(h->isLand());
    EXPECT_EQ(h->unit, nullptr);
    EXPECT_EQ(h->controller, 1);
  }
  // A corner hex has fewer than six neighbours; the list must leave out those off the map and not
  // return null pointers for them.
  cJednostkaLadowa* edge = w.land(1, 0, 0);
  EXPECT_LE(edge->getFreeFriendlyNeighbourHexes().size(), 3u);
  EXPECT_TRUE(u->getMergeCandidateHexes().empty());  // slot 50 allows no merge yet
}

// A land unit whose move range is given by the test.
class ScriptedRange : public cJednostkaLadowa {
 public:
  std::vector<sReachableHex> range;
  // Replaces the path search with the list set by the test, so candidates and costs are exact and
  // their order is known, which the tie below needs.
  int computeMoveRange(bool) override {
    reachableHexes = range;
    return static_cast<int>(range.size());
  }
};

TEST(CommonUnitOps, FindBestFreeHexAmongTakesTheCheapestAllowedHex) {
  UnitWorld w;
  auto* u = new ScriptedRange();
  u->countryId = 1;
  u->setType(0);
  u->hexX = 1;
  u->hexY = 1;
  w.game->landUnits.push_back(u);
  w.land(1, 3, 3);  // occupied
  cMap& map = *w.game->map;
  cHex* chosen[6] = {map.getHex(7, 7), nullptr, nullptr, nullptr, nullptr, nullptr};
  // A = (8, 1): (8, 2) is adjacent to it.
  u->range = {{u, 8, 2, 0, 1}, {u, 7, 7, 0, 1}, {u, 3, 3, 0, 1}, {u, 4, 4, 0, 99999},
              {u, 2, 6, 0, 5}, {u, 6, 2, 0, 3}, {u, 2, 8, 0, 3}};
  sReachableHex out;
  ASSERT_TRUE(u->findBestFreeHexAmong(8, 1, chosen, out, 2));
  EXPECT_EQ(out.x, 6);
  EXPECT_EQ(out.y, 2);
  EXPECT_EQ(out.cost, 3);
  // The last argument is the slot to fill: the hex found is also written to chosen, so the next
  // search for another slot cannot take it again.
  EXPECT_EQ(chosen[2], map.getHex(6, 2));

  u->range = {{u, 8, 2, 0, 1}, {u, 4, 4, 0, 99999}};
  // With no allowed hex left the function returns false and leaves the slot null.
  EXPECT_FALSE(u->findBestFreeHexAmong(8, 1, chosen, out, 3));
  EXPECT_EQ(chosen[3], nullptr);
  EXPECT_EQ(ceilFloat(2.1f), 3.0f);
  // Rounds towards positive infinity, so a negative value moves towards zero.
  EXPECT_EQ(ceilFloat(-2.5f), -2.0f);
}

}  // namespace
