// Railroad picture codes and the start of combat explosions.
#include <gtest/gtest.h>

#include "framework/settings.h"
#include "support/world_picture.h"
#include "world/hex.h"
#include "world/map.h"

namespace {

using vsk::test::WorldPicture;

// A 3 x 3 plain map; the centre (1, 1) has all six neighbours.
struct RailFixture {
  WorldPicture w{{{.alliance = 1}}, "p1 p1 p1\np1 p1 p1\np1 p1 p1\n"};
  cHex& centre() { return w.hex(1, 1); }
  // The neighbour is dereferenced unchecked, which works because the centre has one in all six
  // directions.
  cHex& towards(int direction) { return *w.map.getNeighbour(1, 1, direction); }
};

TEST(HexDraw, RailroadBetweenTwoSidesIsOneCurvedSprite) {
  // Sprite of the pair (a, a + 1). Side a has 5 - a partners after it, so the starts grow by 5, 4,
  // 3 and 2, and the 15 pairs fill sprites 6 to 20.
  const int first[5] = {6, 11, 15, 18, 20};
  for (int a = 0; a < 6; ++a)
    for (int b = a + 1; b < 6; ++b) {
      // A fresh map for each pair, because the computation replaces the railroad flag with a
      // picture code.
      RailFixture f;
      f.centre().railroad = 1;
      f.towards(a).railroad = 1;
      f.towards(b).railroad = 1;
      f.centre().computeRailroadSprites();
      const int sprite = first[a] + (b - a) - 1;
      // 192 sets bits 7 and 6, and the sprite sits in the lower bits. Directions 1 and 4 give 11 +
      // 3 - 1 = 13, hence 205.
      EXPECT_EQ(f.centre().railroad, 192 + sprite) << a << "," << b;
      EXPECT_EQ(f.centre().previousRailroad, 192 + sprite) << a << "," << b;
    }
  RailFixture f;  // the worked example: directions 1 and 4 give sprite 13
  f.centre().railroad = 1;
  f.towards(1).railroad = f.towards(4).railroad = 1;
  f.centre().computeRailroadSprites();
  EXPECT_EQ(f.centre().railroad, 205);
}

TEST(HexDraw, RailroadWithOtherCountsOfNeighboursKeepsHalfTracks) {
  RailFixture three;
  three.centre().railroad = 1;
  for (int d : {0, 2, 4}) three.towards(d).railroad = 1;
  three.centre().computeRailroadSprites();
  // Bit 7 plus one bit for each joined direction: 0, 2 and 4 add 1, 4 and 16, giving 149.
  EXPECT_EQ(three.centre().railroad, 128 + 1 + 4 + 16);

  RailFixture alone;  // a lone station: bit 7 only
  alone.centre().railroad = 1;
  alone.centre().computeRailroadSprites();
  EXPECT_EQ(alone.centre().railroad, 128);

  RailFixture water;  // a railroad across water does not join
  water.centre().railroad = 1;
  water.towards(0).railroad = water.towards(3).railroad = 1;
  water.towards(3).terrain = kTerrainWater;
  water.centre().computeRailroadSprites();
  EXPECT_EQ(water.centre().railroad, 128 + 1);
}

TEST(HexDraw, BrokenRailroadShowsHalfTracksThroughThePreviousCode) {
  RailFixture f;
  f.centre().railroad = 0;
  f.centre().railRepairCounter = 3;
  f.towards(1).railroad = 1;
  f.towards(4).previousRailroad = 1;  // a broken neighbour still counts
  f.towards(4).railRepairCounter = 2;
  f.centre().computeRailroadSprites();
  // The hex stays without a working railroad; the picture code goes to the previous code alone.
  EXPECT_EQ(f.centre().railroad, 0);
  EXPECT_EQ(f.centre().previousRailroad, 205);

  RailFixture none;  // no railroad, nothing being repaired: both codes kept
  none.centre().previousRailroad = 77;
  none.towards(0).railroad = 1;
  none.centre().computeRailroadSprites();
  EXPECT_EQ(none.centre().railroad, 0);
  EXPECT_EQ(none.centre().previousRailroad, 77);
}

TEST(HexDraw, CombatEffectStartsOnlyWithAnimationsOn) {
  // The settings are shared by the whole program, so the old value is put back at the end.
  const bool saved = vsk::settings().showAnimations;
  cHex hex;
  vsk::settings().showAnimations = false;
  hex.startCombatEffect(5);
  EXPECT_EQ(hex.combatEffect, -1);
  vsk::settings().showAnimations = true;
  // A leftover frame number, to show that a new effect starts again from frame 0.
  hex.combatEffectFrame = 12;
  hex.startCombatEffect(6);
  EXPECT_EQ(hex.combatEffect, 6);
  EXPECT_EQ(hex.combatEffectFrame, 0);
  vsk::settings().showAnimations = saved;
}

}  // namespace
