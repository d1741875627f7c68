#include "game/temp.h"

#include <algorithm>

#include "core/fatal.h"
#include "core/format.h"
#include "game/gra.h"
#include "platform/presentation.h"
#include "units/attack_plan.h"
#include "units/unit.h"

std::atomic<int> gMoveFinalX{-1};
std::atomic<int> gMoveFinalY{-1};
std::atomic<bool> gEventCheckRequested{false};

cTemp::~cTemp() {
  delete attackPlan;
  attackPlan = nullptr;
}

void cTemp::setStatusText(std::wstring_view text) {
  auto& p = vsk::presentation();
  if (!p.panelExists(vsk::Panel::Info)) return;
  std::wstring line(text);
  std::replace(line.begin(), line.end(), L'\n', L' ');
  p.setStatusLine(line);
}

void cTemp::setAttackPlan(cJednostka* defender, int targetX, int targetY, cJednostka* const attackers[6]) {
  clearAttackPlan();
  auto* plan = new sAttackPlan();
  plan->defender = defender;
  plan->targetX = targetX;
  plan->targetY = targetY;
  for (int i = 0; i < sAttackPlan::kSlots; ++i) plan->attackers[i] = attackers ? attackers[i] : nullptr;
  attackPlan = plan;
}

void cTemp::clearAttackPlan() {
  delete attackPlan;
  attackPlan = nullptr;
}

void cTemp::checkAttackPlan() {
  if (!attackPlan || attackPlan->attackerCount() <= 1) return;
  bool used = attackPlan->defender && attackPlan->defender->wasAttacked;
  for (const cJednostka* a : attackPlan->attackers) used = used || (a && a->attacked);
  if (used) clearAttackPlan();
}

void cTemp::clearUndo() {
  undo.unit = nullptr;
  undo.hexes.clear();
  vsk::presentation().refreshPanel(vsk::Panel::Unit);
}

void cTemp::forgetUnit(const cUnit* unit) {
  if (!unit) return;
  if (selectedUnit == unit) selectedUnit = nullptr;
  if (undo.unit == unit) {
    undo.unit = nullptr;
    undo.hexes.clear();
  }
  if (movingUnit.unit == unit) {
    movingUnit.unit = nullptr;
    movingUnit.path.clear();
  }
  // A plan whose defender is gone has no target left.
  if (attackPlan && attackPlan->forgetUnit(unit)) clearAttackPlan();
}
