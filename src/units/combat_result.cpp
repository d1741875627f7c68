/*
 * Puts a combat record back to its blank state and folds the factors of one side of a land battle
 * into a single multiplier.
 */
#include "units/combat_result.h"

void sCombatResultInfo::reset() {
  kind = 0;
  attackerLosses = 0;
  defenderLosses = 0;
  attackerText.clear();
  defenderText.clear();
  attackerUnits.clear();
  defenderUnits.clear();
  attackDetails.clear();
  defenceDetails.clear();
  attackerCountry = -1;
  defenderCountry = -1;
  for (bool& f : flags) f = false;
  interceptionSucceeded = false;
  hexStrikeUnderway = false;
  landBattle = {};
}

float sLandBattleRecord::Side::modifiers() const {
  // The product is built in double and narrowed once at the end; a side without factors gives 1.
  double product = 1.0;
  for (const Factor& f : factors) product *= f.value;
  return static_cast<float>(product);
}
