#pragma once
// The rules the air operations read, by slot. Every index is clamped into its
// table first (air type 20..22, level 1..5, technology element 1..5, supply
// 0..50, air-combat column -4..4, die 1..6, air-strike column 1..5), so a
// value from a saved game never reads a neighbouring rule; a type outside
// 20..22 reads nothing and answers 0.
class cConsts;

namespace air_rules {

int clampLevel(int level);         // 1..5
int clampTechnology(int level);    // 1..5
int clampSupply(int supplyLevel);  // 0..50
int clampAirColumn(int column);    // -4..4
int clampDie(int die);             // 1..6

// --- per air type (20, 21, 22) ----------------------------------------------
int basicActionPoints(const cConsts& rules, int type);
int maxStrength(const cConsts& rules, int type);
float costOfNewStrengthPoint(const cConsts& rules, int type);
int basicAttackRange(const cConsts& rules, int type);
int basicRebaseRange(const cConsts& rules, int type);
int supplyToRebase(const cConsts& rules, int type);  // per cent of the maximum supply

// --- scalars ------------------------------------------------------------------
int additionalCostPerLevel(const cConsts& rules);
float splitCostModifier(const cConsts& rules);
float rangeMultiplier(const cConsts& rules, int aircraftTechnology);
int shipsAirAttackRange(const cConsts& rules);
int maximumSupply(const cConsts& rules);
float experienceAirCombat(const cConsts& rules);
float experienceInterception(const cConsts& rules);
float experienceAirStrike(const cConsts& rules);
float experienceStrategicBombing(const cConsts& rules);
int nuclearRange(const cConsts& rules);
int nuclearOwnersUnrest(const cConsts& rules);
int nuclearAlliesUnrest(const cConsts& rules);
int nuclearPermanentLoss(const cConsts& rules);  // a per cent

// --- air combat -----------------------------------------------------------------
// The air-combat column shift of the supply table.
int airCombatShift(const cConsts& rules, int supplyLevel);
// "CRTAttackerLossesInAirCombatForDiceRolls/Column<c>[d]" and the defender's.
int airCombatAttackerLoss(const cConsts& rules, int column, int die);
int airCombatDefenderLoss(const cConsts& rules, int column, int die);

// --- strategic bombardment -------------------------------------------------------
int bomberModifier(const cConsts& rules, int level);  // level 1..5
int strengthLostPercentage(const cConsts& rules, int die);
// The column shift of the defender's air superiority ratio over the city:
// -4 without enemy cover (-1) or at 3 and above, -3 from 2, -2 from 1.5, -1
// from 1, 0 below 1.
int superiorityShift(float ratio);

// "Paratroopers/StrengthLostPercentageForDiceRolls[d]".
int paratrooperLoss(const cConsts& rules, int die);

// --- air strikes on land units ---------------------------------------------------
int strikeLevelFactor(const cConsts& rules, int levelIndex);  // element 0..4
int strikeSupplyFactor(const cConsts& rules, int supplyLevel);
// 100 for a terrain outside 1..7 or a weather outside 0..2.
int strikeTerrainFactor(const cConsts& rules, int terrain);
int strikeWeatherFactor(const cConsts& rules, int weather);
int strikeCityFactor(const cConsts& rules);
int strikeFortPenalty(const cConsts& rules);
float trenchBonusMultiplier(const cConsts& rules);
float strikeDefenderLoss(const cConsts& rules, int die);
int strikeAttackerLoss(const cConsts& rules, int column, int die);  // column 1..5
int strikeEffectivenessLoss(const cConsts& rules, int column, int die);
int strikeLevelModifierSmall(const cConsts& rules, int level);
int strikeLevelModifierLarge(const cConsts& rules, int level);
int fortsOrDigModifier(const cConsts& rules);
int minimumStrengthAfterStrike(const cConsts& rules);

}  // namespace air_rules
