/*
 * Checks that a rule's text name leads to the right storage in a cConsts block and that a change
 * made by name lands there. Tables pair names with slot numbers. The tests write by number and
 * read through the reference from find(), or write with setFromText() and read by number, so the
 * two routes check each other. The last test uses the same lookup on the bundled rules to compare
 * ship prices with hit points.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "rules/const_names.h"
#include "rules/consts.h"
#include "rules/log_capture.h"
#include "rules/rules_files.h"

namespace {

struct LookupCase {
  const char* name;
  // -2 leaves the index unchecked, though constName() must still give the name back. After -1 the
  // row's other numbers are not read.
  int index;  // -1: the lookup fails
  int type;
  int slot;  // -1: a flag (flagByte instead)
  int flagByte;
};

// Elements of a CRT column lie 9 slots apart (Column0[3] at 345, [4] at 354). Land upgrade flags
// take 7 bytes per unit type, so UnitType6[7] is byte 7*6 + 6 = 48. Brackets count from 1 there
// but from 0 in KilledPartOnStrengthDecrease, so its [5] fails.
const LookupCase kLookups[] = {
    {"ImpulsesPerMonth/January", 0, 0, 1, -1},
    {"Nuke/NukesPerMonth", 1401, 1, 1638, -1},
    {"CRTAttackerLossesInAirCombatForDiceRolls/Column0[3]", -2, 0, 345, -1},
    {"CRTAttackerLossesInAirCombatForDiceRolls/Column0[4]", -2, 0, 354, -1},
    {"CRTDefenderLossesInAirCombatForDiceRolls/Column-4[1]", 272, 0, 269, -1},
    {"RangesBasicValue/ShoreBombardment", 919, 0, 1268, -1},
    {"Interception/AirFighterInterceptionThreshold", 1368, 0, 1653, -1},
    {"LandCombatAttackerModifiers/RiverPenalty", 251, 1, 252, -1},
    {"UnitComposition/KilledPartOnStrengthDecrease[0]", 1360, 1, 1633, -1},
    {"MovementPointsForLandUnitOnWarfareLevels/UnitType4[3]", -2, 0, 31, -1},
    {"UnitsPerformanceInRelationsToSupplyAt45/EffectivityPenalty", -2, 0, 416, -1},
    {"UnitsPerformanceInRelationsToSupplyAt5/MaximumReplacementsForAirUnits", 448, 0, 418 + 255 + 5, -1},
    {"UnitComposition/UnitType22_Level5[5]", 1342, 0, 1615, -1},
    {"SpecialNavalUnitTypes/CostMod_Long_range_submarine", 1092, 1, 1365, -1},
    {"PossibleUnitUpgrade_Land/UnitType0[1]", 1022, 0, -1, 0},
    {"PossibleUnitUpgrade_Land/UnitType6[7]", 1070, 0, -1, 48},
    // Failing lookups.
    {"impulsesPerMonth/January", -1, 0, 0, 0},
    {"ImpulsesPerMonth/January ", -1, 0, 0, 0},
    {"LandCombatAttackerModifiers/NoPanzersVsPanzers", -1, 0, 0, 0},
    {"Paratroopers/StrengthLostPercentageForDiceRolls", -1, 0, 0, 0},
    {"UnitComposition/KilledPartOnStrengthDecrease[5]", -1, 0, 0, 0},
    {"UpkeepCost/UpkeepCostModifierForArmy", -1, 0, 0, 0},
    {"", -1, 0, 0, 0},
};

TEST(RuleLookup, TableOfNames) {
  cConsts c;
  for (const LookupCase& lc : kLookups) {
    SCOPED_TRACE(lc.name);
    LogCapture log;
    std::unique_ptr<sConstRef> ref = c.find(lc.name);
    if (lc.index == -1) {
      EXPECT_EQ(ref, nullptr);
      // Exactly one warning, quoting the name as given, trailing space included. Widening char by
      // char is enough because these names are ASCII.
      EXPECT_EQ(log.lines, (std::vector<std::wstring>{L"WARNING: unable to find const parameter \"" +
                                                      std::wstring(lc.name, lc.name + std::strlen(lc.name)) + L"\""}));
      continue;
    }
    // Fatal, because the lines below dereference ref.
    ASSERT_NE(ref, nullptr);
    EXPECT_TRUE(log.lines.empty());
    if (lc.index >= 0) {
      EXPECT_EQ(ref->index, lc.index);
    }
    EXPECT_EQ(constName(ref->index), lc.name);
    EXPECT_EQ(ref->type, lc.type);
    if (lc.slot >= 0) {
      EXPECT_FALSE(ref->slot.isFlag());
      // Written by number and read through ref, so a match shows that ref reaches live storage.
      // getInt() returns the raw bits even in the float rows.
      c.setBitsAt(lc.slot, 0x12345678u);
      EXPECT_EQ(static_cast<std::uint32_t>(ref->slot.getInt()), 0x12345678u);
    } else {
      EXPECT_TRUE(ref->slot.isFlag());
      c.setFlagByte(lc.flagByte, 1);
      EXPECT_EQ(ref->slot.getInt(), 1);
      c.setFlagByte(lc.flagByte, 0);
      EXPECT_EQ(ref->slot.getInt(), 0);
    }
    // A second lookup reaches the same storage.
    EXPECT_EQ(c.find(lc.name)->slot.address(), ref->slot.address());
  }
}

// Different values in slot 1 show that a reference belongs to the block searched, not to storage
// shared between blocks.
TEST(RuleLookup, ReferencePointsIntoTheSearchedBlock) {
  cConsts a, b;
  a.setIntAt(1, 7);
  b.setIntAt(1, 9);
  EXPECT_EQ(a.find("ImpulsesPerMonth/January")->slot.getInt(), 7);
  EXPECT_EQ(b.find("ImpulsesPerMonth/January")->slot.getInt(), 9);
}

struct SetCase {
  const char* name;
  const char* text;
  int slot;
  bool isFloat;
  double expected;
};

// Text is read as far as it forms a number: 2.9 gives 2 in an integer slot, and text without
// digits stores 0 yet still sets modified. Column-4[6] is five elements past [1], hence 269 + 5*9
// = 314.
TEST(RuleChange, SetFromTextTable) {
  const SetCase cases[] = {
      {"Technology/TanksMaxLevel", "7", 935, false, 7},
      {"Technology/TanksMaxLevel", "2.9", 935, false, 2},
      {"Technology/TanksMaxLevel", "  -12abc", 935, false, -12},
      {"Technology/TanksMaxLevel", "abc", 935, false, 0},
      {"Nuke/NukesPerMonth", "0.5", 1638, true, 0.5},
      {"Nuke/NukesPerMonth", "1e3", 1638, true, 1000},
      {"Nuke/NukesPerMonth", "x", 1638, true, 0},
      {"UnitComposition/KilledPartOnStrengthDecrease[4]", "0.125", 1637, true, 0.125},
      {"CRTDefenderLossesInAirCombatForDiceRolls/Column-4[6]", "3", 269 + 45, false, 3},
  };
  for (const SetCase& sc : cases) {
    SCOPED_TRACE(std::string(sc.name) + " = " + sc.text);
    cConsts c;
    c.setFromText(sc.name, sc.text);
    EXPECT_TRUE(c.modified);
    if (sc.isFloat)
      EXPECT_FLOAT_EQ(c.floatAt(sc.slot), static_cast<float>(sc.expected));
    else
      EXPECT_EQ(c.intAt(sc.slot), static_cast<int>(sc.expected));
  }
}

TEST(RuleChange, UnknownNameWarnsTwiceAndChangesNothing) {
  cConsts c;
  const cConsts before = c;
  LogCapture log;
  c.setFromText("No/SuchRule", "5");
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0], L"WARNING: unable to find const parameter \"No/SuchRule\"");
  EXPECT_EQ(log.lines[1], log.lines[0]);
  EXPECT_FALSE(c.modified);
  EXPECT_TRUE(c.sameSlots(before));
}

TEST(RuleChange, SupplyPointRecomputesTheTable) {
  cConsts c;
  // Clears the ten penalty points, slots 408 to 417, and then the derived table, so the results
  // come from the changes below.
  for (int nn = 5; nn <= 50; nn += 5) c.setIntAt(407 + nn / 5, 0);
  for (int r = 0; r < 6; ++r)
    for (int s = 0; s <= 50; ++s) c.setIntAt(cConsts::supplySlot(r, s), 0);
  c.setFromText("UnitsPerformanceInRelationsToSupplyAt45/EffectivityPenalty", "3");
  EXPECT_EQ(c.intAt(416), 3);
  EXPECT_TRUE(c.modified);
  // The numbers fit a penalty taken once per supply point from 45 down to 41 and carried on below:
  // 97 at 45, 100 - 5*3 = 85 at 1.
  EXPECT_EQ(c.supplyPerformance(0, 46), 100);
  EXPECT_EQ(c.supplyPerformance(0, 45), 97);
  EXPECT_EQ(c.supplyPerformance(0, 1), 85);

  // A point covers the five supply values up to its own, here 6 to 10; 11 belongs to the next
  // point, still 0.
  c.setFromText("UnitsPerformanceInRelationsToSupplyAt10/MaximumReplacementsForLandUnits", "40");
  for (int s = 6; s <= 10; ++s) EXPECT_EQ(c.supplyPerformance(4, s), 40) << s;
  EXPECT_EQ(c.supplyPerformance(4, 11), 0);
}

TEST(RuleChange, UpgradeFlagChangesAloneAndReadsAsZeroOrOne) {
  cConsts c;
  // The alternating pattern exposes a write wider than one byte: an int stored at byte 25 could
  // clear byte 27, which starts as 1.
  for (int b = 0; b < 49; ++b) c.setFlagByte(b, static_cast<std::uint8_t>(b % 2));
  const cConsts before = c;
  c.setFromText("PossibleUnitUpgrade_Land/UnitType3[5]", "1");  // byte 7*3 + 4 = 25
  for (int b = 0; b < 49; ++b) EXPECT_EQ(c.flagByte(b), b == 25 ? 1 : before.flagByte(b)) << b;
  EXPECT_EQ(c.find("PossibleUnitUpgrade_Land/UnitType3[5]")->slot.getInt(), 1);
  // Both arguments count from 0, so key index 5 becomes 4.
  EXPECT_TRUE(c.canUpgradeLand(3, 4));
  c.setFromText("PossibleUnitUpgrade_Land/UnitType3[5]", "2");
  EXPECT_EQ(c.flagByte(25), 0);
  EXPECT_EQ(c.flagByte(24), before.flagByte(24));
  EXPECT_EQ(c.flagByte(26), before.flagByte(26));
}

}  // namespace

namespace {

// The bundled rules price a special ship kind as its base type's cost times
// the kind's cost modifier (as the purchase does): within each base type the
// price follows the kind's size, its hit points.
TEST(BundledRules, SpecialShipKindsCostByTheirSize) {
  cConsts rules = rules_test::bundledGlobal();
  // Reads the slot by its declared type. A missing name records a failure and yields 0 instead of
  // dereferencing null.
  const auto value = [&](const std::string& name) {
    const std::unique_ptr<sConstRef> ref = rules.find(name);
    EXPECT_TRUE(ref) << name;
    if (!ref) return 0.0f;
    return ref->type == cConsts::kFloat ? ref->slot.getFloat() : static_cast<float>(ref->slot.getInt());
  };
  struct Kind {
    const char* name;
    int baseType;
  };
  const Kind kinds[] = {{"Escort_carrier", 40},     {"Light_carrier", 40},    {"Fleet_carrier", 40},
                        {"Small_battleship", 41},   {"Battlecruiser", 41},    {"Super_battleship", 41},
                        {"Auxiliary_cruiser", 42},  {"Light_cruiser", 42},    {"Heavy_cruiser", 42},
                        {"Coastal_submarine", 43},  {"Long_range_submarine", 43}};
  // Kinds of one base type share the first factor, so their price order rests on the modifiers; a
  // base cost of 0 would make prices equal and fail the strict comparison.
  const auto price = [&](const Kind& k) {
    return value("CostOfNavalUnit/UnitType" + std::to_string(k.baseType)) *
           value(std::string("SpecialNavalUnitTypes/CostMod_") + k.name);
  };
  const auto hp = [&](const Kind& k) { return value(std::string("SpecialNavalUnitTypes/HP_") + k.name); };
  // The kinds stand smallest first within their base type.
  for (std::size_t i = 1; i < std::size(kinds); ++i) {
    // Neighbours are compared, so kinds of one base type must stand together; Small_battleship
    // (41) after Fleet_carrier (40) is skipped.
    if (kinds[i].baseType != kinds[i - 1].baseType) continue;
    SCOPED_TRACE(kinds[i].name);
    EXPECT_GT(hp(kinds[i]), hp(kinds[i - 1]));
    EXPECT_GT(price(kinds[i]), price(kinds[i - 1]));
  }
}

}  // namespace
