// Carrying out one land attack of the computer player: the target shown,
// the shore bombardment, the supporting air strikes, the moves of the units
// that step aside and of the attackers, and the battle.
#include <algorithm>

#include "ai/country_ai.h"
#include "core/delays.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "framework/game_lock.h"
#include "game/actions.h"
#include "game/gra.h"
#include "platform/presentation.h"
#include "units/attack_plan.h"
#include "units/combat_result.h"
#include "units/fleet.h"
#include "units/unit_cast.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

int attackDelayMs(int which) { return vsk::truncateToInt(static_cast<double>(getDelay(which))); }

// The pause before a battle the player is shown: a second, or the player's
// "before a computer attack" where that is shorter (0: none).
constexpr int kBattlePauseMs = 1000;
int battlePauseMs() { return std::min(kBattlePauseMs, attackDelayMs(kDelayAICombatBefore)); }

// The moves' results are not kept, so this position test is how the later steps learn whether a
// unit reached its hex.
bool standsOnEntry(const cUnit* u, const sReachEntry& e) { return u && u->hexX == e.x && u->hexY == e.y; }

// A null unit marks the slot as free, which lets the attacker bound for that direction go;
// backDirection is carried over unchanged.
void emptySlot(sReachEntry& e) { e = {nullptr, -1, -1, e.backDirection, -1}; }

}  // namespace

// A delay of 0 means the player wants no result dialog at all, not one that closes at once.
void cCountryAI::showReport(const sCombatResultInfo& report) const {
  const float delay = getDelay(kDelayAICombatResult);
  if (delay != 0.0f) vsk::presentation().showCombatResult(report, delay);
}

// False means the plan was refused before anything was spent, and runAttackSeries goes on to its
// next plan. True means something was carried out, even a strike without a battle, and makes the
// series rebuild its lists and plan afresh.
bool cCountryAI::executeAttack(sAIAttackPlan& plan) {
  cUnit* target = plan.target;
  cMap* map = game_.map;
  if (!target || !map || !map->isInside(target->hexX, target->hexY)) return false;
  // The coordinates are copied because a strike or the battle may remove the target while its hex
  // is still needed.
  const int tx = target->hexX, ty = target->hexY;
  cHex* targetHex = map->getHex(tx, ty);
  const auto clearMark = [&] { actions::unmark(*targetHex, mark::kAiAction); };

  if (attackersBlockEachOther(plan, *map)) {
    clearMark();
    return false;
  }
  // The tally names the defender's country, read here: the target may be
  // destroyed, and freed, in the battle.
  const cCountry* defender = target->getCountry();
  // The viewed country that sees the target sees who attacks it, whether
  // the battle is shown or not: what the game becomes never depends on the
  // setting or on who defends.
  const bool seenByViewer = game_.temp.lastHumanCountry && (target->visibility == 5 || target->visibility == 6);
  const bool shown = showAttackTarget(*target, defender, *targetHex);
  bombardBeforeAttack(plan, *targetHex, shown);
  // The target died under the air strikes: the attack counts as carried out and no land unit has
  // moved.
  if (strikeBeforeAttack(plan, *targetHex, tx, ty, shown)) {
    clearMark();
    return true;
  }
  plan.print();
  tallyAttack(defender, "done");
  tallyAttack(defender, "column-" + std::to_string(plan.column));
  moveAttackers(plan);
  // An attack without a battle still counts as carried out; its target is
  // not planned against again in this series.
  if (!fightPlannedBattle(plan, tx, ty, defender, shown, seenByViewer)) spentTargets.insert(target);
  clearMark();
  return true;
}

// Finds an attacker that must leave its hex while its goal is held by another attacker. Example: A
// stands in direction 0 and is to attack from direction 1, where attacker B stands. The plan is
// refused even if B is due to move on as well.
bool cCountryAI::attackersBlockEachOther(const sAIAttackPlan& plan, const cMap& map) const {
  for (const sReachEntry& a : plan.approaches) {
    if (!a.unit) continue;
    bool alsoDeparts = false;
    for (const sReachEntry& d : plan.departures) alsoDeparts = alsoDeparts || d.unit == a.unit;
    if (!alsoDeparts || !map.isInside(a.x, a.y)) continue;
    const cUnit* there = map.getHex(a.x, a.y)->unit;
    if (!there || there == a.unit) continue;
    for (const sReachEntry& other : plan.approaches)
      if (other.unit == there) return true;
  }
  return false;
}

bool cCountryAI::showAttackTarget(const cUnit& target, const cCountry* defender, cHex& targetHex) {
  const bool visible = target.visibility == 5 || target.visibility == 6;
  const bool shown = visible && ((game_.temp.showActions && game_.temp.lastHumanCountry) ||
                                 (defender && defender->isHumanControlled()));
  if (shown) {
    vsk::Presentation& screen = vsk::presentation();
    screen.centerMapOnHex(target.hexX, target.hexY, true);
    screen.pause(attackDelayMs(kDelayAICombatBefore));
    actions::mark(targetHex, mark::kAiAction, -1);
    screen.pause(attackDelayMs(kDelayAICombatBefore));
  }
  return shown;
}

void cCountryAI::bombardBeforeAttack(const sAIAttackPlan& plan, cHex& targetHex, bool shown) {
  // The column is the odds to one, so from 7:1 upwards no bombardment is added. The target must be
  // a land unit on a land hex that also carries a sea zone, since the fleet is looked up by that
  // zone.
  if (plan.column >= 7 || !plan.target->isLand() || !targetHex.isLand() || targetHex.seaNodeId <= 0 || !country) return;
  cFleet* fleet = game_.findFleetWithMostShipsOfTypes(country->id, targetHex.seaNodeId);
  if (!fleet) return;
  sCombatResultInfo report;
  if (actions::bombardShore(game_, *fleet, &targetHex, &report, actions::Mode::kExecute, actions::Actor::kComputer)) {
    if (shown) vsk::presentation().pause(attackDelayMs(kDelayAICombatAfter));
    showReport(report);
  }
}

// Strikes one bomber at a time until the odds reach 7:1, no good strike is left or the defender
// falls. Returns true in the last case alone; false lets the land battle go ahead.
bool cCountryAI::strikeBeforeAttack(sAIAttackPlan& plan, cHex& targetHex, int tx, int ty, bool shown) {
  cUnit* target = plan.target;
  if (!target->isLand() || plan.column >= 7 || plan.supporters.empty() || plan.goodAirStrikes <= 0) return false;
  sCombatResultInfo strike, interception;
  int column = plan.column;
  do {
    sAttackPlan attack;
    attack.defender = target;
    attack.targetX = tx;
    attack.targetY = ty;
    // The attackers are entered at their planned directions though they have not moved yet, so the
    // column worked out below is that of the coming battle.
    for (int d = 0; d < 6; ++d) attack.attackers[d] = plan.approaches[d].unit;
    cUnit* bomber = plan.supporters.front();
    // The point is spent before the interception, so a bomber turned back pays too. This also ends
    // the loop: collectSupporters leaves out bombers without points.
    asLandOrAir(bomber)->addActionPoints(-1);
    bool struck = true;
    if (!plan.interceptors.empty()) {
      if (actions::intercept(*bomber, *plan.interceptors.front(), interception)) {
        vsk::logLine(L"Przechwycenie udane, nici z ataku!");
        strike.setFlag(sCombatResultInfo::kDefenderDestroyed, false);
        if (shown) showReport(interception);
        struck = false;
      } else {
        vsk::logLine(L"Przechwycenie nieudane, bombardujemy!");
      }
    }
    if (struck) {
      actions::strikeUnit(*target, *bomber, &targetHex, strike);
      if (shown) showReport(strike);
      // The defender's fire can bring the bomber down; the strike leaves
      // its removal to the caller.
      if (strike.flag(sCombatResultInfo::kAttackerDestroyed)) {
        vsk::logLine(L"Bombowiec stracony w ataku");
        actions::kill(*bomber);
      }
    }
    if (strike.flag(sCombatResultInfo::kDefenderDestroyed)) {
      vsk::logLine(L"Obronca nie przezyl bombardowania... koniec ataku");
      return true;
    }
    // The odds are weighed again against the weakened defender. plan.column keeps the planned
    // value, which is what the log and the tally report.
    column = attack.computeCrtColumn();
    // The order matters: the supporters and interceptors are picked from the rebuilt unit lists,
    // which no longer hold a lost bomber, and the count compares the two.
    buildUnitLists();
    plan.collectSupporters(*this);
    plan.collectInterceptors(*this);
    plan.countGoodAirStrikes();
  } while (column < 7 && plan.goodAirStrikes > 0 && !plan.supporters.empty());
  return false;
}

// Attackers whose way is free, then those who step aside before their
// attackers, then the attackers left.
void cCountryAI::moveAttackers(sAIAttackPlan& plan) {
  const auto isApproachUnit = [&](const cUnit* u) {
    for (const sReachEntry& a : plan.approaches)
      if (a.unit == u) return true;
    return false;
  };
  // Each move may free a hex for another attacker, so the rounds repeat until none moves. Example:
  // A goes from direction 0 to 2 and B to 0. In round one B waits at slot 0 and A moves at slot 2,
  // emptying slot 0; in round two B follows.
  for (bool movedOne = true; movedOne;) {
    movedOne = false;
    for (sReachEntry& a : plan.approaches) {
      const int k = static_cast<int>(&a - plan.approaches);
      // An attacker already on its approach hex passes this test: it does not move, but its
      // departure slot is emptied below so that it is not sent aside later.
      if (!a.unit || (plan.departures[k].unit && !standsOnEntry(a.unit, a))) continue;
      // The move stands first in the condition; the other way round, one success would skip the
      // remaining moves of the round.
      movedOne = moveUnitTo(a.unit, a.x, a.y) || movedOne;
      for (sReachEntry& d : plan.departures)
        if (d.unit == a.unit) emptySlot(d);
    }
  }
  // Here the unit in the way is no attacker. It must leave first, because moveUnitTo refuses an
  // occupied hex.
  for (int k = 0; k < 6; ++k) {
    const sReachEntry& a = plan.approaches[k];
    const sReachEntry& d = plan.departures[k];
    if (!a.unit || !d.unit || d.unit == a.unit || isApproachUnit(d.unit)) continue;
    moveUnitTo(d.unit, d.x, d.y);
    moveUnitTo(a.unit, a.x, a.y);
  }
  // A last try for attackers whose slot is still taken; one that fails again is left out of the
  // battle.
  for (int k = 0; k < 6; ++k) {
    const sReachEntry& a = plan.approaches[k];
    if (a.unit && plan.departures[k].unit && !standsOnEntry(a.unit, a)) moveUnitTo(a.unit, a.x, a.y);
  }
}

bool cCountryAI::fightPlannedBattle(sAIAttackPlan& plan, int tx, int ty, const cCountry* defender, bool shown,
                                    bool seenByViewer) {
  cJednostka* attackers[6] = {};
  for (int d = 0; d < 6; ++d) {
    cJednostka* u = plan.approaches[d].unit;
    // Attackers that did not arrive are dropped, so the battle may be fought at lower odds than
    // planned.
    if (!u || !standsOnEntry(u, plan.approaches[d])) continue;
    attackers[d] = u;
    if (seenByViewer && u->visibility != 5 && u->visibility != 6) u->visibility = 6;
  }
  actions::planAttack(game_.temp, plan.target, tx, ty, attackers);
  vsk::Presentation& screen = vsk::presentation();
  if (shown) screen.pause(battlePauseMs());
  bool fought = false;
  // Without an accepted plan there is no battle; the false returned makes executeAttack put the
  // target among the spent ones.
  if (game_.temp.getAttackPlan()) {
    sCombatResultInfo report;
    fought = actions::attack(game_, report).done();
    if (fought && attackTally) {
      tallyAttack(defender, "fought");
      // The outcomes are counted independently, so one battle can add to several of them.
      if (report.flag(sCombatResultInfo::kDefenderDestroyed)) tallyAttack(defender, "destroyed");
      if (report.flag(sCombatResultInfo::kDefenderSurrendered)) tallyAttack(defender, "surrendered");
      if (report.flag(sCombatResultInfo::kDefenderRetreated)) tallyAttack(defender, "retreated");
      if (report.flag(sCombatResultInfo::kAttackerDestroyed)) tallyAttack(defender, "attacker-destroyed");
    }
    // The shared plan is cleared whether or not the battle took place, so it cannot linger into
    // the next attack.
    actions::clearAttackPlan(game_.temp, "ai2", "attack done");
    if (fought && shown) {
      showReport(report);
      if (getDelay(kDelayAICombatAfter) > 0.0f) screen.pause(attackDelayMs(kDelayAICombatAfter));
    }
  }
  return fought;
}
