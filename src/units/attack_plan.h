#pragma once
// The human player's current land attack: the defending unit, its hex and
// the attackers by the hex direction they attack from.

class cJednostka;
struct sCombatResultInfo;

struct sAttackPlan {
  static constexpr int kSlots = 6;

  cJednostka* defender = nullptr;
  int targetX = -1;
  int targetY = -1;
  cJednostka* attackers[kSlots] = {};

  int attackerCount() const {
    int n = 0;
    for (const cJednostka* a : attackers) n += a != nullptr;
    return n;
  }
  // Fights the battle and fills `result`. False (nothing resolved) without a
  // defender or without an attacker. Does the least (nothing, true) until
  // the land battle comes.
  bool resolveLandBattle(sCombatResultInfo& result);

  // Drops every reference to a unit that leaves the game; true when the
  // defender itself was dropped (the plan then has no target).
  bool forgetUnit(const void* unit) {
    for (cJednostka*& a : attackers)
      if (a == unit) a = nullptr;
    if (defender == unit) {
      defender = nullptr;
      return true;
    }
    return false;
  }
};
