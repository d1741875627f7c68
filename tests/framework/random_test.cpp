/*
 * Checks the random helpers in two ways: with the built-in generator, which must repeat from a
 * seed, and with a counting source that shows how raw draws map to results and how many each call
 * uses.
 */
#include "framework/random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace vsk;

namespace {
class Counting : public DrawSource {
 public:
  int nextDraw() override { return next++; }
  int next = 0;
};
}  // namespace

TEST(Random, GeneratorRepeatsFromASeedAndStaysInRange) {
  seedRandom(12345);
  std::vector<int> first;
  for (int i = 0; i < 1000; ++i) first.push_back(randomInt(-3, 9));
  seedRandom(12345);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(randomInt(-3, 9), first[i]);
  for (int v : first) {
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 9);
  }
  // The classic constants: from seed 1 the first draws are 41, 18467, 6334.
  seedRandom(1);
  EXPECT_EQ(crtRand(), 41);
  EXPECT_EQ(crtRand(), 18467);
  EXPECT_EQ(crtRand(), 6334);
}

TEST(Random, DrawMapping) {
  Counting source;
  setDrawSource(&source);
  std::array<int, 7> counts{};
  // Feeds in each draw from 0 to 32767 once. 32768 / 6 is 5461.33, so an even mapping gives each
  // face 5461 or 5462 draws.
  for (int i = 0; i < 32768; ++i) counts[randomInt(1, 6)]++;
  for (int face = 1; face <= 6; ++face) {
    EXPECT_GE(counts[face], 5461);
    EXPECT_LE(counts[face], 5462);
  }
  source.next = 0;
  EXPECT_EQ(randomInt(0, 0), 0);
  EXPECT_EQ(source.next, 1);  // still one draw
  source.next = 0;
  EXPECT_EQ(randomUnit(), 0.0f);
  source.next = 32767;
  EXPECT_EQ(randomUnit(), 1.0f);
  source.next = 0;
  // The draws 0, 1 and 2 all map to the lowest face, so three dice give 3. Zero dice use no draw.
  EXPECT_EQ(rollDiceSum(3, 1, 6), 3);
  EXPECT_EQ(rollDiceSum(0, 1, 6), 0);
  EXPECT_EQ(source.next, 3);
  setDrawSource(nullptr);
}
