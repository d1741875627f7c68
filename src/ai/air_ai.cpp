// The computer player's air operations: rebasing air units away from or
// towards the enemy, fighter sweeps, tactical strikes on land units and
// strikes on ships at sea.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "ai/country_ai.h"
#include "core/delays.h"
#include "core/format.h"
#include "core/numbers.h"
#include "framework/random.h"
#include "world/hex_geometry.h"
#include "game/actions.h"
#include "game/gra.h"
#include "game/rule_slot.h"
#include "platform/presentation.h"
#include "units/combat_result.h"
#include "units/unit_cast.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/sea_graph.h"

namespace {

int airDelayMs(int which) { return vsk::truncateToInt(static_cast<double>(getDelay(which))); }

bool airIsVisible(const cUnit* u) { return u->visibility == 5 || u->visibility == 6; }

// Whether the air unit is still in the game: fights delete their losers.
bool airUnitAlive(const cGra& game, const cUnit* u) {
  return std::find(game.airUnits.begin(), game.airUnits.end(), u) != game.airUnits.end();
}

bool airHumanCountry(const cUnit* u) {
  const cCountry* c = u ? u->getCountry() : nullptr;
  return c && c->isHumanControlled();
}

// The presentation of an air action: the map centred on the hex, a pause,
// the hex marked, a pause.
void airPresentTarget(cHex* hex, int x, int y) {
  vsk::Presentation& screen = vsk::presentation();
  screen.centerMapOnHex(x, y, true);
  screen.pause(airDelayMs(kDelayAICombatBefore));
  if (hex) actions::mark(*hex, mark::kAiAction, -1);
  screen.pause(airDelayMs(kDelayAICombatBefore));
}

void airClearMark(cHex* hex) {
  if (hex) actions::unmark(*hex, mark::kAiAction);
}

// The result dialog of an air action, paced by the combat delays.
void airShowResult(const sCombatResultInfo& report) {
  const float delay = getDelay(kDelayAICombatResult);
  if (delay == 0.0f) return;
  vsk::presentation().pause(airDelayMs(kDelayAICombatAfter));
  vsk::presentation().showCombatResult(report, delay);
}

// The hex an anti-ship strike goes to: the zone's main hex when it is a sea
// hex of the zone; else (a main hex on the coast or in another zone) the
// zone's sea hex nearest the bomber. False for a zone without a sea hex.
bool zoneStrikeHex(cMap& map, int zoneId, const cUnit& bomber, int& x, int& y) {
  if (const cHex* main = map.isInside(x, y) ? map.getHex(x, y) : nullptr;
      main && main->isSea() && main->seaNodeId == zoneId)
    return true;
  int best = INT_MAX;
  for (int row = 0; row < map.getHeight(); ++row)
    for (int col = 0; col < map.getWidth(); ++col) {
      const cHex* h = map.getHex(col, row);
      if (!h->isSea() || h->seaNodeId != zoneId) continue;
      if (const int d = vsk::hexDistance(bomber.hexX, bomber.hexY, col, row); d < best) {
        best = d;
        x = col;
        y = row;
      }
    }
  return best != INT_MAX;
}

}  // namespace

bool cCountryAI::actionsShown() const { return game_.temp.showActions && game_.temp.lastHumanCountry; }

void cCountryAI::rebaseAirUnits() {
  if (!country || ownAirUnits.empty()) return;
  static const int safeSlot = ruleSlot("MovementPointsForLandUnitOnWarfareLevels/UnitType4[3]");
  static const int supplySlots[3] = {ruleSlot("AirUnitsStrategicMovement/MinimumSupplyUnitType20"),
                                     ruleSlot("AirUnitsStrategicMovement/MinimumSupplyUnitType21"),
                                     ruleSlot("AirUnitsStrategicMovement/MinimumSupplyUnitType22")};
  const int safe = country->rules.intAt(safeSlot);
  const float withdrawFactor = country->aiData.SafeDistanceMultiplierForAirUnitWithdraw;
  const std::list<cUnit*> units = ownAirUnits;
  std::vector<sRebaseCandidate> candidates;
  // No hex changes hands while the air units rebase: each city's bases are
  // listed once, when the first unit in reach looks at them.
  sRebaseBases bases;
  struct Memo {
    sEnemyNearMemo& memo;
    ~Memo() { memo = {}; }
  } memo{enemyNearMemo_};
  if (const cMap* map = game_.map) {
    memo.memo.on = true;
    memo.memo.distance.assign(map->hexes.size(), -1);
    for (const cUnit* e : enemyLandUnits)
      memo.memo.enemies.push_back({e->hexX, e->hexY,
                                   !(map->isInside(e->hexX, e->hexY) && map->getHex(e->hexX, e->hexY)->fortLevel >= 5)});
    std::sort(memo.memo.enemies.begin(), memo.memo.enemies.end(),
              [](const auto& a, const auto& b) { return a.x < b.x; });
  }
  for (cUnit* u : units) {
    auto* air = asAir(u);
    if (air->actionPoints != air->startingActionPoints || air->actionPoints == 0) continue;
    if (air->type < unit_type::kFighter || air->type > unit_type::kStrategicBomber) continue;
    if (air->supplyLevel < country->rules.intAt(supplySlots[air->type - unit_type::kFighter])) continue;
    // Every base lies within the rebase range less one of the unit: with no
    // enemy land unit within that and the attack range, no base has one in
    // reach, and a unit safe from the enemy has no forward base to take.
    const int nearest = getDistanceToNearestEnemyLandUnit(air->hexX, air->hexY);
    if (nearest >= safe && static_cast<long long>(nearest) - air->getRange() > air->getRebaseRange() - 1LL) continue;
    // Only bases the pick can take are listed: a withdrawal's at least the
    // withdrawal distance from the enemy, a forward base farther than the
    // enemy's reach.
    const bool withdraws = nearest < safe;
    const int farEnough = withdraws ? static_cast<int>(static_cast<float>(safe) * withdrawFactor)
                                    : (safe < INT_MAX ? safe + 1 : INT_MAX);
    air->collectRebaseCandidates(candidates, this, farEnough, &bases);
    if (withdraws) {
      const sRebaseCandidate base = pickWithdrawBase(candidates);
      if (base.x >= 0) actions::rebase(*air, base.x, base.y);
      continue;
    }
    const int n = countEnemyLandUnitsNear(air->hexX, air->hexY, air->getRange());
    const sRebaseCandidate base = pickForwardBase(candidates);
    if (base.x < 0 || base.enemiesNear <= 0) continue;
    if (base.x == air->hexX && base.y == air->hexY) continue;
    if (3 * n < base.enemiesNear) actions::rebase(*air, base.x, base.y);
  }
}

void cCountryAI::airFights() {
  for (const int enemyType : {unit_type::kFighter, unit_type::kStrategicBomber, unit_type::kTacticalBomber})
    if (fighterSweep(ownAirUnits, enemyType)) buildUnitLists();
}

bool cCountryAI::fighterSweep(const std::list<cUnit*>& ownAir, int enemyType) {
  cMap* map = game_.map;
  if (!map) return false;
  bool changed = false;
  // The own list is walked as it was: a fighter lost in the sweep is not
  // read again, and the lists are rebuilt by the caller.
  const std::list<cUnit*> fighters = ownAir;
  for (cUnit* u : fighters) {
    if (!airUnitAlive(game_, u)) continue;
    auto* fighter = asAir(u);
    if (fighter->type != unit_type::kFighter || fighter->actionPoints <= 0 || fighter->getStrength() <= 4) continue;
    cJednostkaLotnicza* target = fighter->findWeakestEnemyAirInRange(enemyType);
    if (!target || !map->isInside(target->hexX, target->hexY)) continue;
    const int tx = target->hexX, ty = target->hexY;
    cHex* hex = map->getHex(tx, ty);
    const bool targetVisible = airIsVisible(target);
    const bool fighterVisible = airIsVisible(fighter);
    const bool eitherVisible = targetVisible || fighterVisible;
    if ((eitherVisible && actionsShown()) || airHumanCountry(target)) airPresentTarget(hex, tx, ty);

    cCountry* defender = target->getCountry();
    cUnit* interceptor = (enemyType != unit_type::kFighter && defender) ? defender->findInterceptor(tx, ty) : nullptr;
    bool intercepted = false;
    if (interceptor) {
      sCombatResultInfo interception;
      intercepted = actions::intercept(*fighter, *interceptor, interception);
      const bool fighterLost = !airUnitAlive(game_, fighter);
      if (intercepted) changed = true;
      if (fighterLost) changed = true;
      if (actionsShown() && (targetVisible || (fighterVisible && !fighterLost))) airShowResult(interception);
      if (fighterLost) {
        if (eitherVisible) airClearMark(hex);
        continue;
      }
    }
    if (!intercepted) {
      sCombatResultInfo fight;
      actions::fightInTheAir(game_, *target, *fighter, hex, fight, actions::Mode::kExecute, actions::Actor::kComputer);
      if (fight.flag(sCombatResultInfo::kAttackerDestroyed) || fight.flag(sCombatResultInfo::kDefenderDestroyed))
        changed = true;
      airShowResult(fight);
    }
    if (eitherVisible) airClearMark(hex);
  }
  return changed;
}

void cCountryAI::tacticalBomberStrikes() {
  cMap* map = game_.map;
  if (!map || !country) return;
  auto it = ownAirUnits.begin();
  while (it != ownAirUnits.end()) {
    auto* bomber = asAir(*it);
    if (bomber->type != unit_type::kTacticalBomber || bomber->actionPoints < 1 || bomber->getStrength() < 4 ||
        enemyLandUnits.empty()) {
      ++it;
      continue;
    }
    // The weakest enemy land unit in reach that still looks worth a strike.
    const int range = bomber->getRange();
    cUnit* target = nullptr;
    float best = 0;
    for (cUnit* e : enemyLandUnits) {
      if (vsk::hexDistance(bomber->hexX, bomber->hexY, e->hexX, e->hexY) >= range) continue;
      auto* land = asLandOrAir(e);
      const float value = land->getEffectiveStrengthValue();
      if (value < land->getMaxStrengthValue() / 2.0f) continue;
      if (!target || value < best) {
        target = e;
        best = value;
      }
    }
    if (!target || !map->isInside(target->hexX, target->hexY)) {
      ++it;
      continue;
    }
    const int tx = target->hexX, ty = target->hexY;
    cHex* hex = map->getHex(tx, ty);
    const bool shown = target->visibility != 0 && (actionsShown() || airHumanCountry(target));
    if (shown) {
      actions::mark(*hex, mark::kAiAction, -1);
      vsk::presentation().centerMapOnHex(tx, ty, true);
    }

    bomber->addActionPoints(-1);
    sCombatResultInfo interception, strike;
    bool struck = true;
    cCountry* defender = target->getCountry();
    if (cUnit* interceptor = defender ? defender->findInterceptor(tx, ty) : nullptr) {
      if (actions::intercept(*bomber, *interceptor, interception)) {
        vsk::logLine(L"Przechwycenie udane, nici z ataku!");
        airShowResult(interception);
        struck = false;
      }
    }
    const bool targetSeen = target->visibility != 0;
    if (struck && airUnitAlive(game_, bomber)) {
      actions::strikeUnit(*target, *bomber, hex, strike);
      // A bomber the strike destroyed leaves the game, as in a strike on a
      // hex: a unit without strength must not fly on.
      if (strike.flag(sCombatResultInfo::kAttackerDestroyed) && airUnitAlive(game_, bomber)) {
        vsk::logFormat("%s destroyed in its strike", bomber->name);
        actions::kill(*bomber);
      }
      if (targetSeen) airShowResult(strike);
    }
    airClearMark(hex);
    const bool killed = !airUnitAlive(game_, bomber) || strike.flag(sCombatResultInfo::kAttackerDestroyed) ||
                        strike.flag(sCombatResultInfo::kDefenderDestroyed) ||
                        interception.flag(sCombatResultInfo::kAttackerDestroyed) ||
                        interception.flag(sCombatResultInfo::kDefenderDestroyed);
    if (killed) {
      buildUnitLists();
      if (ownAirUnits.empty() || enemyLandUnits.empty()) return;
      it = ownAirUnits.begin();
    }
    // Otherwise the same bomber is weighed again: one strike per action point.
  }
}

void cCountryAI::antiShipStrikes() {
  cMap* map = game_.map;
  if (!map || !country) return;
  // Bombers whose strike was refused (no action point spent): passed over,
  // so a refusal cannot send the walk round for ever.
  std::set<const cUnit*> passedOver;
  auto it = ownAirUnits.begin();
  while (it != ownAirUnits.end()) {
    auto* bomber = asAir(*it);
    if (bomber->type != unit_type::kTacticalBomber || bomber->actionPoints < 1 || passedOver.count(bomber)) {
      ++it;
      continue;
    }
    std::set<int> inReach;
    bomber->collectStrikeTargets(inReach);
    std::vector<int> zones;
    filterZonesWithEnemyShips(inReach, zones);
    if (zones.empty()) {
      ++it;
      continue;
    }
    const int zoneId = zones[static_cast<std::size_t>(vsk::crtRand() % static_cast<int>(zones.size()))];
    if (!game_.seaGraph.isValidId(zoneId) || !map->isInside(game_.seaGraph.node(zoneId).mainX,
                                                              game_.seaGraph.node(zoneId).mainY)) {
      ++it;
      continue;
    }
    const sWezelGrafuMorz& zone = game_.seaGraph.node(zoneId);
    int tx = zone.mainX, ty = zone.mainY;
    if (!zoneStrikeHex(*map, zoneId, *bomber, tx, ty)) {
      ++it;
      continue;
    }
    const bool shown = (airIsVisible(bomber) || zone.countOwnShips() > 0) && actionsShown();
    if (shown) {
      vsk::presentation().centerMapOnHex(tx, ty, true);
      vsk::presentation().pause(airDelayMs(kDelayAICombatBefore));
      vsk::presentation().pause(airDelayMs(kDelayAICombatBefore));
    }
    const int pointsBefore = bomber->actionPoints;
    sCombatResultInfo strike;
    actions::strikeHex(game_, *bomber, map->getHex(tx, ty), &strike, actions::Mode::kExecute, actions::Actor::kComputer);
    if (airUnitAlive(game_, bomber) && bomber->actionPoints >= pointsBefore) passedOver.insert(bomber);
    buildUnitLists();
    if (shown) airShowResult(strike);
    if (ownAirUnits.empty()) return;
    it = ownAirUnits.begin();
  }
}
