/*
 * Fills each field of a combat result with a value unlike its default, calls reset() and checks
 * that the defaults are back, so a field that reset() misses shows up here.
 */
#include "units/combat_result.h"

#include <gtest/gtest.h>

// A new result starts with both countries at -1, meaning none, and reset() must return to that and
// not to 0.
TEST(CombatResult, ResetClearsAllButTheHex) {
  sCombatResultInfo r;
  EXPECT_EQ(r.attackerCountry, -1);
  EXPECT_EQ(r.defenderCountry, -1);

  r.kind = sCombatResultInfo::kNuclearAttack;
  r.attackerLosses = 3.5f;
  r.defenderLosses = 7;
  r.attackerText = L"a";
  r.defenderText = L"d";
  r.attackDetails = L"ad";
  r.defenceDetails = L"dd";
  r.attackerCountry = 2;
  r.defenderCountry = 5;
  r.hexX = 12;
  r.hexY = 34;
  for (bool& f : r.flags) f = true;
  r.interceptionSucceeded = true;

  r.reset();
  EXPECT_EQ(r.kind, 0);
  EXPECT_EQ(r.attackerLosses, 0);
  EXPECT_EQ(r.defenderLosses, 0);
  EXPECT_TRUE(r.attackerText.empty() && r.defenderText.empty());
  EXPECT_TRUE(r.attackDetails.empty() && r.defenceDetails.empty());
  EXPECT_EQ(r.attackerCountry, -1);
  EXPECT_EQ(r.defenderCountry, -1);
  for (bool f : r.flags) EXPECT_FALSE(f);
  EXPECT_FALSE(r.interceptionSucceeded);
  // The hex outlives the reset.
  EXPECT_EQ(r.hexX, 12);
  EXPECT_EQ(r.hexY, 34);
}
