#include "units/attack_plan.h"
#include "units/combat_result.h"

bool sAttackPlan::resolveLandBattle(sCombatResultInfo&) { return false; }
