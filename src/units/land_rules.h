#pragma once
// The rules a land unit reads from its country's rules block, by unit type,
// level, doctrine level and supply level. Every index is clamped to its
// table first (type 0..6, level 1..5, doctrine 0..5, supply 0..50), so a value
// from a saved game never reads outside a rules table; a type outside 0..6
// reads nothing and answers 0.
class cConsts;

namespace land_rules {

int clampLevel(int level);        // 1..5
int clampDoctrine(int doctrine);  // 0..5
int clampSupply(int supplyLevel); // 0..50

int movementPoints(const cConsts& rules, int type, int doctrine);
// Per-cent cut of the action points and the effectiveness per cent at a
// supply level.
int actionPointsPenalty(const cConsts& rules, int supplyLevel);
int supplyEffectiveness(const cConsts& rules, int supplyLevel);
int noSupplyDivisor(const cConsts& rules);
// Cost of entering a hex of the terrain (1..7 by name, anything else by the
// "Other" rule).
int terrainCost(const cConsts& rules, int type, int terrain);
int zoneOfControlPenalty(const cConsts& rules, int type);
float winterMoveCostModifier(const cConsts& rules);
float mudMoveCostModifier(const cConsts& rules);
int attackCost(const cConsts& rules, int doctrine);
int effectivityBonusPercentage(const cConsts& rules);
float maxStrength(const cConsts& rules, int type, int level);
float mulberryStrength(const cConsts& rules);
float costOfNewStrengthPoint(const cConsts& rules, int type);
int additionalCostPerLevel(const cConsts& rules);
float typeUpgradeCostModifier(const cConsts& rules);
float corpsUpgradeCostModifier(const cConsts& rules);
float splitCostModifier(const cConsts& rules);
float splitFreezeTimeModifier(const cConsts& rules);
int buildTime(const cConsts& rules, int type);
bool upgradePossible(const cConsts& rules, int fromType, int toType);
int seaTransportCost(const cConsts& rules, int type);
int amphibiousInvasionCost(const cConsts& rules, int type);
int maximumSupply(const cConsts& rules);
int turnsBetweenParadrops(const cConsts& rules);
int advantageToTakeOwnership(const cConsts& rules);

}  // namespace land_rules
