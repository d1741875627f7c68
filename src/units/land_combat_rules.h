#pragma once
// The rules of land combat, read by slot from a rules block. Indexes are
// clamped to their tables (terrain 0..7, directions 1..6, column 1..7, die
// 1..6), so a value from a saved game never reads outside a table.
class cConsts;

namespace land_combat_rules {

// "LandCombatDefenderModifiers/Plain".."Desert" for terrain 1..7; 1 for any
// other code.
float defenderTerrain(const cConsts& rules, int terrain);
float defenderCity(const cConsts& rules);
float nearbyDefendersValue(const cConsts& rules);
float fortPenaltyPerLevel(const cConsts& rules);
float riverPenalty(const cConsts& rules);
float noPanzersVsPanzers(const cConsts& rules);
// The copy of "NoPanzersVsPanzers" that serves air defenders.
float noPanzersVsPanzersAir(const cConsts& rules);
float directionAttack(const cConsts& rules, int directions);  // 1..6
float armoredCityModifier(const cConsts& rules);
float airDefenceValue(const cConsts& rules);
float trenchBonusMultiplier(const cConsts& rules);
float winterBattleDecrease(const cConsts& rules);
float mudBattleDecrease(const cConsts& rules);
int commanderMaximumExperience(const cConsts& rules);
int commanderChanceWhenAttacking(const cConsts& rules);
int commanderChanceWhenDefending(const cConsts& rules);
float landPointsForCombat(const cConsts& rules);
// The combat-results tables of land combat: defender losses in per cent,
// attacker losses as a multiple of the defender's lost value.
float defenderLosses(const cConsts& rules, int column, int die);
float attackerLosses(const cConsts& rules, int column, int die);
int overrunLossesPercentage(const cConsts& rules);
int basicRetreatChance(const cConsts& rules);
float retreatColumnModifier(const cConsts& rules, int column);
// By terrain code 0 (water) .. 7 (desert); 1 for any other code.
float retreatTerrainModifier(const cConsts& rules, int terrain);

}  // namespace land_combat_rules
