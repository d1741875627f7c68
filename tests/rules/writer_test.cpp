/*
 * Checks that a country file carries a changed rule block to disk and back without loss. The
 * round-trip tests copy the bundled global block, change it, save it against the global one, then
 * load the file over another global copy; a changed slot left out of the file would come back with
 * its global value and show as a difference. The modified flag links the steps: a save writes
 * nothing while it is clear, the numbered setters do not raise it, and loading a differing file
 * does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "core/ini.h"
#include "core/log.h"
#include "rules/const_names.h"
#include "rules/consts.h"
#include "rules/rules_files.h"

namespace {

using rules_test::bundledGlobal;
using rules_test::TempFolder;

const std::wstring kName = L"France";

std::filesystem::path countryFile(const TempFolder& dir) { return dir.path() / "consts_France.ini"; }

// Loads a written country file over a fresh copy of the global rules.
cConsts reload(const TempFolder& dir) {
  cConsts c = bundledGlobal();
  EXPECT_TRUE(c.load(dir.pattern(), &kName, bundledGlobal()));
  return c;
}

TEST(RulesWriter, WritesNothingWithoutADifference) {
  TempFolder dir;
  cConsts c = bundledGlobal();
  c.setIntAt(13, 99);  // differs, but the flag is clear
  EXPECT_EQ(c.saveCountryFile(dir.wide(), &kName, bundledGlobal()), cConsts::FileWrite::kNothingToWrite);
  EXPECT_FALSE(std::filesystem::exists(countryFile(dir)));

  cConsts same = bundledGlobal();
  // The flag is set but no slot differs: the save compares the values too, and clears the flag.
  same.modified = true;
  EXPECT_EQ(same.saveCountryFile(dir.wide(), &kName, bundledGlobal()), cConsts::FileWrite::kNothingToWrite);
  EXPECT_FALSE(same.modified);
  EXPECT_FALSE(std::filesystem::exists(countryFile(dir)));
  EXPECT_TRUE(consoleLog().isEnabled());

  cConsts noName = bundledGlobal();
  noName.setFromText("Nuke/NukesPerMonth", "3");
  EXPECT_EQ(noName.saveCountryFile(dir.wide(), nullptr, bundledGlobal()), cConsts::FileWrite::kNothingToWrite);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(RulesWriter, ArraysAreWrittenWholeAndTheWalkGoesOn) {
  TempFolder dir;
  cConsts c = bundledGlobal();
  // One changed element brings out the whole list: [3] counts from 1, so 55 stands third among
  // four global values.
  c.setFromText("UnitComposition/UnitType0_Level1[3]", "55");
  c.setFromText("UnitComposition/UnitType0_Level2[1]", "11");
  c.setFromText("UnitComposition/KilledPartOnStrengthDecrease[0]", "0.75");
  c.setFromText("PossibleUnitUpgrade_Land/UnitType4[6]", "1");
  c.setFromText("Technology/TanksMaxLevel", "6");
  ASSERT_EQ(c.saveCountryFile(dir.wide(), &kName, bundledGlobal()), cConsts::FileWrite::kWritten);

  cIniFile ini;
  ASSERT_TRUE(ini.load(vsk::widePath(countryFile(dir))));
  // Off before the reads, so that asking for a key cannot add to the entries counted below.
  ini.setAutoCreate(false);
  EXPECT_EQ(ini.getStringNarrow("UnitComposition/UnitType0_Level1", ""), "15000;0;55;10;0");
  EXPECT_EQ(ini.getStringNarrow("UnitComposition/UnitType0_Level2", ""), "11;0;70;10;0");
  EXPECT_EQ(ini.getStringNarrow("UnitComposition/KilledPartOnStrengthDecrease", ""), "0.75;0.25;0.125;0.075;0.05");
  EXPECT_EQ(ini.getStringNarrow("PossibleUnitUpgrade_Land/UnitType4", ""), "0;0;0;0;0;1;0");
  EXPECT_EQ(ini.getStringNarrow("Technology/TanksMaxLevel", ""), "6");
  EXPECT_FALSE(ini.hasKey("UnitComposition/UnitType0_Level3"));
  int keys = 0;
  for (const auto& [k, e] : ini.entries()) keys += e.isSection ? 0 : 1;
  EXPECT_EQ(keys, 5);

  const cConsts back = reload(dir);
  EXPECT_TRUE(back.sameSlots(c));
  EXPECT_TRUE(back.modified);
}

TEST(RulesWriter, NumbersComeBackExactly) {
  TempFolder dir;
  cConsts c = bundledGlobal();
  // These values suffer in a careless text form: a float may need nine significant digits, and
  // 16777217 (2^24 + 1) becomes 16777216 if it passes through a float. The final comparison is by
  // bits, so no rounding is forgiven.
  c.setFloatAt(1625, 0.1234567f);                   // UnitUpgrade/CostModifierOfTypeUpgrade
  c.setFloatAt(1633 + 2, 1234567.0f);               // an array element
  c.setFloatAt(1097, 1e-7f);                        // a tiny value
  c.setFloatAt(1209, 2.5f);                         // Mulberry/MulberryStrength: read as an integer globally
  c.setIntAt(1271, 16777217);                       // AmphibiousInvasion/AttackersAdvantageModifier: read as a float
  c.setIntAt(1218, -2147483647 - 1);                // UpkeepCost/UpkeepValueUnitType0: outside the key table
  c.setFloatAt(1217, 8.333333f);                    // UpkeepCost/UpkeepCostModifierForArmy
  c.modified = true;
  ASSERT_EQ(c.saveCountryFile(dir.wide(), &kName, bundledGlobal()), cConsts::FileWrite::kWritten);
  const cConsts back = reload(dir);
  for (int s = 0; s < cConsts::kSlotCount; ++s) EXPECT_EQ(back.bitsAt(s), c.bitsAt(s)) << "slot " << s;
}

// The one difference lies in a slot outside constKeyTable(), so the save must look beyond that
// table before deciding there is nothing to write.
TEST(RulesWriter, ValueOutsideTheKeyTableAloneIsWritten) {
  TempFolder dir;
  cConsts c = bundledGlobal();
  c.setFloatAt(266, 0.125f);  // LandCombatDefenderModifiers/NearbyDefendersValue
  c.modified = true;
  ASSERT_EQ(c.saveCountryFile(dir.wide(), &kName, bundledGlobal()), cConsts::FileWrite::kWritten);
  const cConsts back = reload(dir);
  EXPECT_FLOAT_EQ(back.floatAt(266), 0.125f);
  EXPECT_TRUE(back.modified);  // and the next save writes it again
}

TEST(RulesWriter, FileThatCannotBeWrittenIsReported) {
  TempFolder dir;
  cConsts c = bundledGlobal();
  c.setFromText("Nuke/NukesPerMonth", "3");
  EXPECT_EQ(c.saveCountryFile(dir.wide() + L"\\no such folder", &kName, bundledGlobal()), cConsts::FileWrite::kFailed);
  // A failed save keeps the flag, so the change still counts as unsaved and a later save can try
  // again.
  EXPECT_TRUE(c.modified);
  EXPECT_TRUE(consoleLog().isEnabled());
  // The folder exists this time; the save fails on the name, whose ../ points out of it.
  const std::wstring unsafe = L"../France";
  EXPECT_EQ(c.saveCountryFile(dir.wide(), &unsafe, bundledGlobal()), cConsts::FileWrite::kFailed);
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "consts_France.ini"));
}

// Random changes to everything a country file can carry; the supply table and
// the largest naval strength are derived as the loader derives them.
void randomChanges(cConsts& c, std::mt19937& rng) {
  std::uniform_int_distribution<int> anyInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  std::uniform_int_distribution<std::uint32_t> anyBits;
  // Draws bit patterns rather than a range, so tiny, huge and negative values can occur. NaN and
  // infinity are drawn again; they are 1 in 256 patterns, so the loop ends soon.
  auto anyFloat = [&] {
    for (;;) {
      const std::uint32_t bits = anyBits(rng);
      float f;
      std::memcpy(&f, &bits, 4);
      if (std::isfinite(f)) return f;
    }
  };
  std::bernoulli_distribution pick(0.2);
  const auto& keys = constKeyTable();
  for (int i = 12; i < kConstNameCount; ++i) {  // the calendar stays global
    const sConstKeyInfo& k = keys[i];
    if (!k.hasEntry() || !pick(rng)) continue;
    // A flag byte whose row equals its column stays 0: 24 = 7*3 + 3 is cleared, while 25 = 7*3 + 4
    // gets a random 0 or 1.
    if (k.flagByte >= 0)
      c.setFlagByte(k.flagByte, k.flagByte / 7 == k.flagByte % 7 ? 0 : static_cast<std::uint8_t>(rng() & 1));
    else if (k.type == cConsts::kInt)
      c.setIntAt(k.slot, anyInt(rng));
    else
      c.setFloatAt(k.slot, anyFloat());
  }
  for (const sFileKeyInfo& f : constFileKeys()) {
    if (!pick(rng)) continue;
    // Drawn once per key: a key that is not a list has a single value in the file, so its slots
    // must agree to be restored. A list draws afresh for each slot.
    const std::int32_t iv = anyInt(rng);
    const float fv = anyFloat();
    for (std::size_t e = 0; e < f.slots.size(); ++e) {
      if (f.type == cConsts::kInt)
        c.setIntAt(f.slots[e], f.isList ? anyInt(rng) : iv);
      else
        c.setFloatAt(f.slots[e], f.isList ? anyFloat() : fv);
    }
  }
  // This and the derivations below must follow both loops, which may have changed their inputs.
  c.setFloatAt(254, c.floatAt(268));  // one file key fills both
  // Starting at 1 makes the result the largest of 1 and slots 851 to 856, even if those are
  // negative.
  c.setIntAt(857, 1);
  for (int s = 851; s <= 856; ++s)
    if (c.intAt(s) > c.intAt(857)) c.setIntAt(857, c.intAt(s));
  c.recomputeSupplyTable();
  c.modified = true;
}

TEST(RulesWriter, SaveThenLoadKeepsEveryValue) {
  // The fixed seed repeats the same changes on each run; sharing one generator makes the rounds
  // differ.
  std::mt19937 rng(20260914);
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    TempFolder dir;
    cConsts c = bundledGlobal();
    randomChanges(c, rng);
    // If nothing was written, back stays a global copy, and the slot comparison then requires c to
    // equal the global rules.
    const bool written = c.saveCountryFile(dir.wide(), &kName, bundledGlobal()) == cConsts::FileWrite::kWritten;
    cConsts back = bundledGlobal();
    if (written) {
      ASSERT_TRUE(back.load(dir.pattern(), &kName, bundledGlobal()));
      EXPECT_EQ(back.modified, !c.sameNamedValues(bundledGlobal()));
    }
    // Reports at most four differing slots per round, to keep a broad failure readable.
    int differing = 0;
    for (int s = 0; s < cConsts::kSlotCount; ++s)
      if (back.bitsAt(s) != c.bitsAt(s) && ++differing < 5) ADD_FAILURE() << "slot " << s << " " << constSlotTable()[s].name;
  }
}

}  // namespace
