/*
 * Pins the layout of the rules constants: the key table that names them, the slot table that says
 * how a slot is filled, and the block of slots itself. The key tests walk the table in index order
 * and take its "Section/Key[n]" names apart with two small helpers. Another test counts hits per
 * slot, so that keys and slot sources together neither miss a slot nor claim one twice. The block
 * tests then cover a new block's contents and the recomputing of the supply table from its penalty
 * points.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "rules/const_names.h"
#include "rules/consts.h"

namespace {

std::string sectionOf(const std::string& name) { return name.substr(0, name.find('/')); }

// Gives the name up to its last '[', or an empty string for a plain key, which the callers take to
// mean "no array".
std::string arrayOf(const std::string& name) {
  const auto b = name.rfind('[');
  return b == std::string::npos ? std::string() : name.substr(0, b);
}

TEST(KeyTable, CountsOfNamesSectionsTypesAndArrays) {
  const auto& table = constKeyTable();
  ASSERT_EQ(table.size(), 1402u);

  std::set<std::string> distinct, sections;
  int ints = 0, floats = 0, placeholders = 0;
  std::map<std::string, int> arrays;
  for (const auto& k : table) {
    distinct.insert(k.name);
    sections.insert(sectionOf(k.name));
    if (!k.hasEntry())
      ++placeholders;
    else if (k.type == cConsts::kInt)
      ++ints;
    else
      ++floats;
    if (!arrayOf(k.name).empty()) ++arrays[arrayOf(k.name)];
  }
  // Four fewer than the entries, because one name stands at five indices.
  EXPECT_EQ(distinct.size(), 1398u);
  EXPECT_EQ(sections.size(), 117u);
  EXPECT_EQ(ints, 1048);
  EXPECT_EQ(floats, 349);
  EXPECT_EQ(placeholders, 5);

  std::map<int, int> arraysBySize;
  int elements = 0;
  for (const auto& [name, size] : arrays) {
    ++arraysBySize[size];
    elements += size;
  }
  EXPECT_EQ(arrays.size(), 125u);
  EXPECT_EQ(elements, 692);
  // Size to number of arrays: 1*3 + 62*5 + 55*6 + 7*7 = 692, the element total above.
  EXPECT_EQ(arraysBySize, (std::map<int, int>{{3, 1}, {5, 62}, {6, 55}, {7, 7}}));
}

TEST(KeyTable, ArraysStandTogetherAndInOrder) {
  // The writer resumes its walk after an array's last element, so the
  // elements of an array must be contiguous and numbered without gaps.
  const auto& table = constKeyTable();
  // Arrays whose run has ended; meeting one again means its elements are split. Plain keys give an
  // empty name, which is never put in here, so they may recur between arrays.
  std::set<std::string> closed;
  std::string current;
  int expected = 0;
  for (const auto& k : table) {
    const std::string a = arrayOf(k.name);
    if (a != current) {
      if (!current.empty()) closed.insert(current);
      ASSERT_FALSE(closed.count(a)) << a << " appears twice";
      current = a;
      // Elements count from 1, except in this one array, which starts at [0].
      expected = a == "UnitComposition/KilledPartOnStrengthDecrease" ? 0 : 1;
    }
    if (!a.empty()) {
      EXPECT_EQ(k.name, a + "[" + std::to_string(expected) + "]");
      ++expected;
    }
  }
}

TEST(KeyTable, FixedIndicesAndPlaceholders) {
  EXPECT_EQ(constName(0), "ImpulsesPerMonth/January");
  EXPECT_EQ(constName(919), "RangesBasicValue/ShoreBombardment");
  EXPECT_EQ(constName(1401), "Nuke/NukesPerMonth");
  std::vector<int> at;
  for (int i = 0; i < kConstNameCount; ++i)
    if (constName(i) == "LandCombatAttackerModifiers/NoPanzersVsPanzers") at.push_back(i);
  EXPECT_EQ(at, (std::vector<int>{243, 244, 252, 253, 254}));
  for (int i : at) EXPECT_FALSE(constKeyTable()[i].hasEntry());
}

TEST(KeyTable, EverySlotIsReachedExactlyOnce) {
  // Slots 1..1651: by a key, by a rules-file key outside the table, as a
  // fixed value or as a derived cell; the flags by one key per byte.
  std::vector<int> keyHits(cConsts::kSlotCount, 0);
  std::vector<int> flagHits(49, 0);
  for (const auto& k : constKeyTable()) {
    if (k.slot >= 0) ++keyHits[k.slot];
    if (k.flagByte >= 0) ++flagHits[k.flagByte];
  }
  for (int b = 0; b < 49; ++b) EXPECT_EQ(flagHits[b], 1) << "flag byte " << b;

  const auto& slots = constSlotTable();
  for (int s = 1; s <= cConsts::kLastLoadedSlot; ++s) {
    const bool flagSlot = s >= cConsts::kUpgradeFlagSlot && s <= cConsts::kUpgradeFlagLastSlot;
    const int byKey = keyHits[s];
    const int other = slots[s].source == eSlotSource::FileKey || slots[s].source == eSlotSource::Fixed ||
                      slots[s].source == eSlotSource::Derived;
    // A flag slot brings its own 1, so a key slot or one of the three sources above on top of it
    // would make 2.
    EXPECT_EQ(byKey + other + (flagSlot ? 1 : 0), 1) << "slot " << s;
    EXPECT_NE(slots[s].source, eSlotSource::None) << "slot " << s;
  }
  EXPECT_EQ(keyHits[0], 0);
  EXPECT_EQ(keyHits[1652], 0);
  EXPECT_EQ(keyHits[1653], 1);  // Interception/AirFighterInterceptionThreshold
  EXPECT_EQ(keyHits[1656], 1);  // UnitConstraints/MaxUnitEffectiveness
}

TEST(RulesBlock, NewBlockHoldsTheMarker) {
  cConsts c;
  EXPECT_FALSE(c.modified);
  EXPECT_EQ(c.bitsAt(0), 0u);
  EXPECT_EQ(c.bitsAt(1652), 0u);
  for (int s = 1; s <= 1651; ++s) ASSERT_EQ(c.bitsAt(s), cConsts::kMarker) << s;
}

// Supply points: the ten EffectivityPenalty points sit at 408..417 (level 5..50).
void setPenaltyPoints(cConsts& c, std::initializer_list<std::pair<int, int>> points) {
  // Clears all ten points first, so those not listed are 0. Point 45 lands in 407 + 9 = 416; a
  // level that is no multiple of 5 would round down to a lower point.
  for (int nn = 5; nn <= 50; nn += 5) c.setIntAt(407 + nn / 5, 0);
  for (auto [nn, v] : points) c.setIntAt(407 + nn / 5, v);
}

TEST(RulesBlock, SupplyTableRecompute) {
  cConsts c;
  // The value tells where a cell came from: 4005 is row 4, column 5.
  for (int r = 0; r < 6; ++r)
    for (int s = 0; s <= 50; ++s) c.setIntAt(cConsts::supplySlot(r, s), 1000 * r + s);
  c.setIntAt(cConsts::supplySlot(0, 0), 77);

  // Every point at 1: row 0 column s = 49 + s.
  for (int nn = 5; nn <= 50; nn += 5) c.setIntAt(407 + nn / 5, 1);
  c.recomputeSupplyTable();
  for (int s = 1; s <= 50; ++s) EXPECT_EQ(c.supplyPerformance(0, s), 49 + s) << s;
  EXPECT_EQ(c.supplyPerformance(0, 0), 77);

  // Point 45 at 2, all others 0.
  setPenaltyPoints(c, {{45, 2}});
  c.recomputeSupplyTable();
  for (int s = 46; s <= 50; ++s) EXPECT_EQ(c.supplyPerformance(0, s), 100) << s;
  // Row 0 runs down from 100, and a point is taken off once in each of its five columns: 98 at 45,
  // 96 at 44, down to 90 at 41, where the zero points below hold it.
  EXPECT_EQ(c.supplyPerformance(0, 45), 98);
  EXPECT_EQ(c.supplyPerformance(0, 41), 90);
  for (int s = 1; s <= 40; ++s) EXPECT_EQ(c.supplyPerformance(0, s), 90) << s;

  // Rows 1..5 step-fill from their keyed points; column 0 untouched.
  EXPECT_EQ(c.supplyPerformance(4, 47), c.supplyPerformance(4, 50));
  EXPECT_EQ(c.supplyPerformance(4, 41), c.supplyPerformance(4, 45));
  EXPECT_EQ(c.supplyPerformance(4, 1), c.supplyPerformance(4, 5));
  EXPECT_EQ(c.supplyPerformance(4, 5), 4005);
  for (int r = 1; r < 6; ++r) EXPECT_EQ(c.supplyPerformance(r, 0), 1000 * r);

  // A second run must change nothing, so row 0 has to start from 100 again and not from its last
  // result.
  cConsts once = c;
  c.recomputeSupplyTable();
  EXPECT_TRUE(c.sameSlots(once));
}

}  // namespace
