#pragma once
// Slots of the rules block read by the computer player's purchases and
// replacements (read by slot; a test checks each against the key table).

namespace ai_rules {
// "CostOfNavalUnit/UnitType40".."43" (float).
constexpr int navalUnitCost(int type) { return 917 + type - 40; }
// "Technology/<Area>ProgressNeeded" (int), "...MaxLevel" (int),
// "...CostOfInvestment" (float) by technology area 0..6.
constexpr int researchProgressNeeded(int area) { return 927 + area; }
constexpr int researchMaxLevel(int area) { return 934 + area; }
constexpr int researchInvestmentCost(int area) { return 941 + area; }
// "UnitsBuildTime/UnitType<t>" (int) for land, air and naval types.
constexpr int buildTime(int type) {
  return type >= 40 ? 1250 + type - 40 : type >= 20 ? 1261 + type - 20 : 1254 + type;
}
// "SeaZoneStrike/ChanceForDestroying" (float).
constexpr int kShipRepairChance = 1319;
}  // namespace ai_rules
