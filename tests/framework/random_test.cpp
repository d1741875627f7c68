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
  EXPECT_EQ(rollDiceSum(3, 1, 6), 3);
  EXPECT_EQ(rollDiceSum(0, 1, 6), 0);
  EXPECT_EQ(source.next, 3);
  setDrawSource(nullptr);
}

TEST(HexDistance, KnownValuesAndSymmetry) {
  struct Case { int x1, y1, x2, y2, d; };
  const Case cases[] = {
      {3, 3, 3, 3, 0}, {0, 0, 1, 0, 1}, {0, 0, 1, 1, 1}, {1, 1, 0, 0, 1},
      {1, 1, 0, 1, 1}, {1, 1, 0, 2, 2}, {0, 0, 2, 1, 2}, {0, 0, 2, 2, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(hexDistance(c.x1, c.y1, c.x2, c.y2), c.d) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
  for (int x1 = 0; x1 < 8; ++x1)
    for (int y1 = 0; y1 < 8; ++y1)
      for (int x2 = 0; x2 < 8; ++x2)
        for (int y2 = 0; y2 < 8; ++y2)
          ASSERT_EQ(hexDistance(x1, y1, x2, y2), hexDistance(x2, y2, x1, y1));
}
