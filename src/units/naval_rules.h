#pragma once
// Rule slots read by the fleet and naval-unit code, and the lookups over them
// that never leave an array of the rules block. Per-type slots take the naval
// type 40..45 (land types 0..6 for the sea-transport cost).
#include "rules/consts.h"

namespace naval_rules {

constexpr int kFleetMovementPoints = 842;  // "MovementPointsForNavalUnit/Fleets"
inline int portSizeToEnterSlot(int type) { return 876 + type - 40; }
inline int portSizeToDeploySlot(int type) { return 882 + type - 40; }
inline int detectingAbilitySlot(int type) { return 843 + type - 40; }
inline int maximumStrengthSlot(int type) { return 851 + type - 40; }
inline int maximalDamageSlot(int type) { return 858 + type - 40; }
inline int minimalDamageSlot(int type) { return 864 + type - 40; }
inline int minimalDestroyedStpSlot(int type) { return 1160 + type - 40; }
inline int maximalDestroyedStpSlot(int type) { return 1154 + type - 40; }
inline int seaTransportCostSlot(int landType) { return 828 + landType; }
constexpr int kSurpriseChanceCarrier = 849;    // "ChanceOfSurpriseAttack/UnitType40"
constexpr int kSurpriseChanceSubmarine = 850;  // "ChanceOfSurpriseAttack/UnitType43"

constexpr int kCarrierStrikeRange = 1267;     // "RangesBasicValue/CarriersToLandAttack"
constexpr int kShoreBombardmentRange = 1268;  // "RangesBasicValue/ShoreBombardment"
constexpr int kBombardmentReduction = 1122;   // "ShoreBombardment/EffectivenessReduction"
constexpr int kMinimumHealthPercentage = 1265;  // "CarrierAirStrike/MinimumHealthPercentage"
constexpr int kCarrierMinimumStrength = 1266;   // "CarrierAirStrike/MinimumStrengthToExecuteAttack"

constexpr int kTurnsWithoutPenaltyRegular = 1621;
constexpr int kTurnsWithoutPenaltyRaider = 1622;
constexpr int kTimeDetectingPenalty = 1623;   // float
constexpr int kTimeHitChancePenalty = 1624;   // float
constexpr int kDistanceWithoutPenaltyRegular = 1629;
constexpr int kDistanceWithoutPenaltyRaider = 1630;
constexpr int kDistanceDetectingPenalty = 1631;  // float, per sea zone
constexpr int kDistanceHitChancePenalty = 1632;  // float, per sea zone

constexpr int kChanceForDoubleLosses = 1317;    // "SeaZoneStrike/ChanceForDoubleLosses"
constexpr int kChanceForDestroyingShip = 1318;  // "SeaZoneStrike/ChanceForDestroyingShip"
constexpr int kExperienceForAirStrike = 1323;    // "UnitExperience/Air_PointsForAirStrike"
constexpr int kExperienceForInterception = 1325;  // "UnitExperience/Air_PointsForInterception"

// Elements of the arrays indexed by a technology level or a die: the index is
// clamped into the array's elements, so a level or die outside it reads the
// nearest element.
inline int clampIndex(int index, int first, int last) { return index < first ? first : index > last ? last : index; }
// "ShoreBombardment/StrengthLossesByUnitType41ForDiceRolls" (or 42) [die 1..6].
inline float bombardmentLoss(const cConsts& rules, int shipType, int die) {
  return rules.floatAt((shipType == 41 ? 1109 : 1115) + clampIndex(die, 1, 6));
}
// "ShoreBombardment/EffectivityModifierOnLevels" [level 1..5].
inline float bombardmentModifier(const cConsts& rules, int level) { return rules.floatAt(1237 + clampIndex(level, 1, 5)); }
// "RangesMultiplierOfAirUnits/OnTechnologyLevels" [level 1..5].
inline float rangeMultiplier(const cConsts& rules, int level) { return rules.floatAt(1242 + clampIndex(level, 1, 5)); }
// "CRTAttackerLossesInAirCombatForDiceRolls/Column<c>" and the defender's
// table [die 1..6], column -4..4.
inline int airCombatAttackerLoss(const cConsts& rules, int column, int die) {
  return rules.intAt(323 + 9 * (clampIndex(die, 1, 6) - 1) + clampIndex(column, -4, 4) + 4);
}
inline int airCombatDefenderLoss(const cConsts& rules, int column, int die) {
  return rules.intAt(269 + 9 * (clampIndex(die, 1, 6) - 1) + clampIndex(column, -4, 4) + 4);
}

}  // namespace naval_rules

// Sound effects by their index in the sound table.
namespace sound_effect {
constexpr int kAirToAirCombat = 1;
constexpr int kShoreBombardment = 16;
constexpr int kAirRecon = 23;
}  // namespace sound_effect
