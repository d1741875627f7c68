#pragma once
// The steps of an amphibious operation that the tests reach on their own.
#include "world/hex.h"

class cJednostka;
class cJednostkaLadowa;
struct sCombatResultInfo;

namespace amphibious {

// The outcome of an assault after its land battle, first match: the
// attacker destroyed, the defender destroyed, the attacker's effective value
// at least "AttackersAdvantageModifier" times the defender's (the defender is
// killed), else the attacker is killed. True when the unit lands. Flying
// texts only with `showTexts`.
bool settleAssault(cJednostkaLadowa& unit, cJednostka* defender, const sCombatResultInfo& result,
                   float defenderValueBefore, sHexCoord target, sHexCoord seaSide, bool showTexts);

}  // namespace amphibious
