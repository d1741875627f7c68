#pragma once
// Slots of the rules block read by the unit operations and the unit files
// (rules are read by slot, never by name in a loop). A test checks every
// slot here against the key table.

namespace unit_rules {
constexpr int kCommanderInfluenceRange = 1181;                 // int
constexpr int kCommanderMaximumEffectivityForIndirect = 1182;  // int, a per cent
constexpr int kMaxUnitEffectiveness = 1656;                    // int; below 1 no cap
constexpr int kMaximumSupply = 407;                            // int
constexpr int kMulberryMonthsRunning = 1210;                   // float
constexpr int kAvoidingDamageInAirCombatPerSkill = 1309;       // int
constexpr int kDoubleDamageToLandUnitPerSkill = 1310;          // int
constexpr int kHittingShipBonusPerSkill = 1311;                // int
constexpr int kAttackingShipJoinChance = 1234;                 // int, a per cent
constexpr int kDefendingShipJoinChance = 1235;                 // int, a per cent

// "StrategicMovementCost/UnitType0".."6" (int); -1 for other types.
constexpr int strategicMovementCost(int type) { return type >= 0 && type <= 6 ? 821 + type : -1; }
// "AirUnitsStrategicMovement/CostUnitType20".."22" (int); -1 for other types.
constexpr int airStrategicMovementCost(int type) { return type >= 20 && type <= 22 ? 1200 + type - 20 : -1; }
// "UnitComposition/UnitType%d_Level%d[element]" (int), element 1..5; -1 for
// a type without a composition (naval, 60) or a level outside 1..5.
constexpr int composition(int type, int level, int element) {
  int row = -1;
  if (type >= 0 && type <= 6) row = type;
  if (type >= 20 && type <= 22) row = 7 + type - 20;
  if (row < 0 || level < 1 || level > 5 || element < 1 || element > 5) return -1;
  return 1366 + 25 * row + 5 * (level - 1) + (element - 1);
}
}  // namespace unit_rules
