#include "units/attack_plan.h"

#include "units/combat_result.h"

// Does the least (nothing) until the land battle comes.
bool sAttackPlan::resolveLandBattle(sCombatResultInfo& /*result*/) { return true; }
