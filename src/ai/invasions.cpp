// Sea invasions: the choice of an enemy port, the assembly of the force at
// the embarkation ports, the loading onto amphibious ships, and the landings
// once the fleet has reached the target's sea zone.
#include <algorithm>
#include <climits>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "ai/country_ai.h"
#include "core/delays.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "framework/game_lock.h"
#include "game/actions.h"
#include "game/gra.h"
#include "platform/presentation.h"
#include "rules/consts.h"
#include "units/combat_result.h"
#include "units/fleet.h"
#include "units/land_rules.h"
#include "units/unit_cast.h"
#include "world/city.h"
#include "world/city_graph.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/world_host.h"

namespace {

int invasionDelayMs(int which) { return vsk::truncateToInt(static_cast<double>(getDelay(which))); }

float invasionStrength(const cUnit* u) {
  auto* j = dynamic_cast<const cJednostka*>(u);
  return j ? const_cast<cJednostka*>(j)->getEffectiveStrengthValue() : 0.0f;
}

}  // namespace

namespace {

// The ports held by the country or an ally, in the game's city order, each
// with its sea node, found when first asked. They hold while nothing changes
// hands: one list for a walk of targets in which nothing moves.
class cInvasionPortList {
 public:
  cInvasionPortList(cGra& game, int countryId) : countryId_(countryId) {
    const cCountry* self = countryById(countryId);
    for (cCity* c : game.cities) {
      if (!c->isPort()) continue;
      const int controller = c->getControllerId();
      if (controller <= 0 || !(controller == countryId || (self && self->isAlliedWith(controller)))) continue;
      ports_.push_back(c);
    }
    nodes_.assign(ports_.size(), 0);
  }
  int countryId() const { return countryId_; }
  std::size_t size() const { return ports_.size(); }
  cCity* port(std::size_t i) const { return ports_[i]; }
  int nodeOf(std::size_t i) {
    if (nodes_[i] == 0) nodes_[i] = ports_[i]->getSeaNodeId();
    return nodes_[i];
  }
  // The reach from a sea zone, searched when first asked: the enemy ports
  // on one zone share its search.
  const cSeaReach& zoneReach(cSeaGraph& graph, int zone) {
    auto it = zoneReaches_.find(zone);
    if (it == zoneReaches_.end()) it = zoneReaches_.try_emplace(zone, graph, zone, countryId_, true).first;
    return it->second;
  }

 private:
  int countryId_;
  std::vector<cCity*> ports_;
  std::vector<int> nodes_;  // 0: not asked yet
  std::map<int, cSeaReach> zoneReaches_;
};

// The ports of the list that a sea path from the target's port reaches, in
// the game's city order; with `firstOnly` the search ends at the first.
void invasionPorts(cGra& game, cInvasionPortList& ports, cCity* target, std::vector<cCity*>& out, bool firstOnly) {
  out.clear();
  if (!target || !target->isPort()) return;
  // Nothing changes during the walk, so one search from the target answers
  // for every port.
  const int from = target->getSeaNodeId();
  std::optional<cSeaReach> reach;
  if (const int zone = cSeaReach::onlyZoneOf(game.seaGraph, from, ports.countryId()); zone != 0)
    reach.emplace(ports.zoneReach(game.seaGraph, zone), from);
  else
    reach.emplace(game.seaGraph, from, ports.countryId(), true);
  for (std::size_t i = 0; i < ports.size(); ++i) {
    cCity* c = ports.port(i);
    if (c == target || !reach->reaches(ports.nodeOf(i))) continue;
    out.push_back(c);
    if (firstOnly) return;
  }
}

}  // namespace

void cCountryAI::collectEmbarkationPorts(int countryId, cCity* target, std::vector<cCity*>& out) const {
  cInvasionPortList ports(game_, countryId);
  invasionPorts(game_, ports, target, out, false);
}

void cCountryAI::planSeaInvasion() {
  if (!country || !game_.map) return;
  sCountryAIData& data = country->aiData;
  data.CurrentSeaInvasionTarget = -1;
  if (!data.MakesSeaInvasions || !data.CurrentTargets.empty() ||
      static_cast<int>(fronts.size()) > data.MaxNumberOfFrontsForSeaInvasion)
    return;
  cCity* target = chooseInvasionTarget();
  data.CurrentSeaInvasionTarget = target ? target->getSeaNodeId() : -1;
  vsk::logFormat("Target for invasion: %i", data.CurrentSeaInvasionTarget);
  if (!target) return;
  std::vector<cCity*> ports;
  collectEmbarkationPorts(country->id, target, ports);
  if (!assembleInvasionForce(target, ports)) return;
  const std::vector<cUnit*> units(ownLandUnits.begin(), ownLandUnits.end());
  moveInvasionForce(units);
  std::vector<cJednostkaLadowa*> ready;
  if (!collectReadyInvasionForce(units, ready)) return;
  int cost = 0;
  for (cJednostkaLadowa* u : ready) cost += land_rules::amphibiousInvasionCost(country->rules, u->type);
  vsk::logLine(L"All units ready for invasion!");
  if (country->amphibiousPoints < cost) {
    data.PurchaseQueue.remove(0);
    data.PurchaseQueue.push_front(0);
    vsk::logLine(L"Need to buy more AIP for invasion! Exiting sea invasion procedure");
    return;
  }
  vsk::logLine(L"We have enough AIP. Starting loading units.");
  loadInvasionForce(*target, ready);
}

cCity* cCountryAI::chooseInvasionTarget() {
  sCountryAIData& data = country->aiData;
  cMap& map = *game_.map;
  const int id = country->id;
  data.pruneObligatoryTargets(id);
  vsk::logFormat("%s plannning sea invasion. Determining target", countryName());
  const auto coastal = [&](const cCity* c) { return map.isInside(c->x, c->y) && map.getHex(c->x, c->y)->coastal; };
  cCity* target = nullptr;
  if (!data.ObligatorySeaInvasionTargets.empty()) {
    while (!target && !data.ObligatorySeaInvasionTargets.empty()) {
      cCity* c = data.ObligatorySeaInvasionTargets.front();
      data.ObligatorySeaInvasionTargets.pop_front();
      if (c->isPort() && coastal(c))
        target = c;
      else
        vsk::logFormat("Obligatory invasion target %s is no coastal port: dropped", c->name);
    }
    return target;
  }
  // A port on the enemy's own soil comes before any other: a landing there
  // strikes the country itself, where one on occupied or third land (the
  // emptiest port anywhere, often far from every front) leaves the enemy's
  // homeland untouched for the whole war. The score ranks the ports of each
  // kind.
  std::vector<cCity*> ports;
  cInvasionPortList ownPorts(game_, id);
  float best = -std::numeric_limits<float>::max();
  bool bestOnHomeSoil = false;
  for (cCity* c : game_.cities) {
    vsk::logFormat("Checking city %s", c->name);
    if (!c->isPort() || !map.isInside(c->x, c->y) || !game_.relations.isAtWarIfKnown(id, c->getControllerId()))
      continue;
    vsk::logLine(L"Condition 1 passed");
    invasionPorts(game_, ownPorts, c, ports, true);
    if (ports.empty()) continue;
    vsk::logLine(L"Condition 2 passed");
    float score = 0;
    vsk::logLine(L"Checking bonus for unit");
    if (const cUnit* there = map.getHex(c->x, c->y)->unit) score -= invasionStrength(there);
    vsk::logLine(L"Checking bonus for sea connection");
    const int node = game_.cityGraph.nodeOf(c);
    if (game_.cityGraph.hasSeaLinkToFriendlyCity(node, id)) score += 10;
    for (int d = 0; d < 6; ++d) {
      const sHexCoord n = getNeighbourCoords(c->x, c->y, d);
      if (!map.isInside(n.x, n.y)) continue;
      const cHex& h = *map.getHex(n.x, n.y);
      vsk::logLine(L"Checking bonus for empty hexes");
      if (h.isLand() && !h.unit) score += 2;
      vsk::logLine(L"Checking bonus for nearby units");
      if (h.unit && h.unit->isLand()) score -= invasionStrength(h.unit) / 2.0f;
    }
    vsk::logLine(L"Getting node");
    if (node >= 0 && node < static_cast<int>(game_.cityGraph.nodes().size()))
      score += static_cast<float>(game_.cityGraph.nodes()[static_cast<std::size_t>(node)].ownAirStrength);
    const bool homeSoil = c->getOriginalOwnerId() == c->getControllerId();
    if (homeSoil) vsk::logLine(L"Port on the enemy's own soil");
    if (coastal(c) && (homeSoil > bestOnHomeSoil || (homeSoil == bestOnHomeSoil && score > best))) {
      best = score;
      bestOnHomeSoil = homeSoil;
      target = c;
    }
    vsk::logLine(L"----- Sofar the best! :)");
  }
  return target;
}

bool cCountryAI::assembleInvasionForce(const cCity* target, const std::vector<cCity*>& ports) {
  const int id = country->id;
  float defender = 0.1f;
  if (const cUnit* there = game_.map->getHex(target->x, target->y)->unit) defender = invasionStrength(there);

  std::vector<cCity*> path;
  const auto leadsToPort = [&](cCity* from) {
    for (cCity* p : ports)
      if (p == from || game_.cityGraph.findPath(from, p, id, path)) return true;
    return false;
  };
  std::vector<cUnit*> candidates;
  for (cUnit* u : ownLandUnits) {
    const int order = asLand(u)->aiOrder;
    cCity* from = u->getCityOnHex();
    if ((order == ai_order::kNone || order == ai_order::kIdle) && from && leadsToPort(from)) candidates.push_back(u);
  }
  std::stable_sort(candidates.begin(), candidates.end(), greaterEffectiveStrength);
  if (candidates.empty()) {
    vsk::logLine(L"No land units applicable for invasion. Exiting sea invasion procedure.");
    return false;
  }

  float sent = 0;
  const float wanted = 12.0f * defender;
  for (cUnit* u : candidates) {
    if (!(sent < wanted)) break;
    const cCity* from = u->getCityOnHex();
    cCity* port = nullptr;
    int fewest = INT_MAX;
    for (cCity* p : ports) {
      const int hops = p == from ? 0 : from->getLandHops(*p);
      if (hops == -1 || hops >= fewest) continue;
      fewest = hops;
      port = p;
    }
    if (!port) continue;
    auto* land = asLand(u);
    land->planOrderPath(ai_order::kToInvasionPort, port->x, port->y, fewest);
    if (land->aiOrder == ai_order::kToInvasionPort) sent += invasionStrength(u);
  }
  return true;
}

// A unit already on its port waits there like one that cannot get closer:
// otherwise every turn would pick it again and the force would never load.
void cCountryAI::moveInvasionForce(const std::vector<cUnit*>& units) {
  cMap& map = *game_.map;
  for (cUnit* u : units) {
    auto* land = asLand(u);
    if (land->aiOrder != ai_order::kToInvasionPort) continue;
    if (u->hexX == land->aiTargetX && u->hexY == land->aiTargetY) {
      land->aiOrder = ai_order::kInvasionReady;
      continue;
    }
    if (tryStrategicMoveTowards(u, land->aiUltimateTargetX, land->aiUltimateTargetY, 1)) continue;
    if (land->aiUltimateTargetX != -1 && actions::moveLandTowardsUltimateTarget(*land)) continue;
    if (!map.isInside(land->aiTargetX, land->aiTargetY)) continue;
    const int before = land->actionPoints;
    operationalMoveRange(*land);
    actions::moveLand(*land, land->aiTargetX, land->aiTargetY);
    if (before > 0 && land->actionPoints == before) land->aiOrder = ai_order::kInvasionReady;
  }
}

bool cCountryAI::collectReadyInvasionForce(const std::vector<cUnit*>& units,
                                           std::vector<cJednostkaLadowa*>& ready) const {
  for (cUnit* u : units) {
    auto* land = asLand(u);
    if (land->aiOrder == ai_order::kToInvasionPort) return false;
    if (land->aiOrder == ai_order::kInvasionReady) ready.push_back(land);
  }
  return true;
}

void cCountryAI::loadInvasionForce(const cCity& target, const std::vector<cJednostkaLadowa*>& ready) {
  cMap& map = *game_.map;
  vsk::Presentation& screen = vsk::presentation();
  const cHex& targetHex = *map.getHex(target.x, target.y);
  for (cJednostkaLadowa* u : ready) {
    cCity* port = map.isInside(u->aiTargetX, u->aiTargetY) ? map.getHex(u->aiTargetX, u->aiTargetY)->city : nullptr;
    if (!port) {
      vsk::logLine(L"ERROR: No target for unit!");
      continue;
    }
    if (!port->isPort()) {
      vsk::logFormat("ERROR: cannot load %s, %s is not a port (!)", u->name, port->name);
      continue;
    }
    if (!targetHex.coastal) {
      vsk::logFormat("Error! Hex(%i,%i) was targeted for amphib invasion but tasksIt has no seazone attribute",
                     target.x, target.y);
      continue;
    }
    const bool shown = u->isVisible() && game_.temp.showActions;
    if (shown) {
      vsk::logFormat("[AI] %ls: Loading %s onto amphib", countryName(), u->name);
      screen.centerMapOnHex(u->hexX, u->hexY, true);
      screen.pause(invasionDelayMs(kDelayAIMoveBefore));
    }
    const actions::sFleetOrders orders{.portX = u->aiTargetX,
                                       .portY = u->aiTargetY,
                                       .order = fleet_order::kInvasion,
                                       .destinationNode = targetHex.seaNodeId,
                                       .invasionX = target.x,
                                       .invasionY = target.y};
    if (const actions::Result loaded = actions::loadOntoShip(game_, *u, true, actions::Mode::kExecute, &orders);
        !loaded) {
      vsk::logFormat("[AI] %ls: %s is not loaded (%hs)", countryName(), u->name, loaded.key());
      // A unit that could get no closer than a hex away from its port never
      // boards there: it leaves the force (and its points' request) and is
      // free for other orders. A unit refused for the moment (its supply)
      // waits.
      if (loaded.reason == vsk::Refusal::kLandingNoPort) {
        u->aiOrder = ai_order::kNone;
        u->aiTargetX = u->aiTargetY = -1;
        u->aiUltimateTargetX = u->aiUltimateTargetY = -1;
      }
    }
    if (shown) screen.pause(invasionDelayMs(kDelayAIMoveAfter));
  }
}

// ---------------------------------------------------------------------------
// executeLandings

namespace {

bool invasionHasGun(const cFleet* fleet) {
  for (const cJednostkaMorska* s : fleet->units)
    if ((s->type == unit_type::kBattleship || s->type == unit_type::kCruiser) && !s->shoreBombardmentDone) return true;
  return false;
}

}  // namespace

void cCountryAI::executeLandings() {
  if (!country || !game_.map) return;
  int harbourNode = -1;  // none built yet in this call
  std::set<int> tried;  // IDs of the ships whose landing was attempted (the ships go)
  // A landing changes the fleets: the search starts again after each one.
  while (landNextInvasion(harbourNode, tried)) {
  }
  buildUnitLists();
  // Nothing happens between the two series: when the first had nothing to
  // attack, the second starts from the reach list it left.
  const bool nothing = runAttackSeries(true);
  runAttackSeries(false, nothing);
}

bool cCountryAI::landNextInvasion(int& harbourNode, std::set<int>& tried) {
  cMap& map = *game_.map;
  std::list<cFleet*> fleets;
  collectOwnFleets(fleets);
  for (cFleet* fleet : fleets) {
    if (!fleet->isInvasion()) continue;
    const int ix = fleet->aiInvasionX, iy = fleet->aiInvasionY;
    // The fleet goes with its last ship, which the landing takes.
    const int node = fleet->seaNodeId;
    if (!map.isInside(ix, iy)) {
      vsk::logFormat("ERROR Amphibious invasion of %s (ID=%i) destination hex (%i, %i) out of map!", fleet->name,
                     fleet->id, ix, iy);
      fleet->aiOrder = fleet_order::kNone;
      continue;
    }
    bombardLandingArea(fleets, node, ix, iy);
    sHexCoord landed{-1, -1};
    const bool unloaded = landFromFleet(*fleet, node, ix, iy, tried, landed);
    int sx = -1, sy = -1;
    if (harbourHexAfterLanding(unloaded, landed, node, ix, iy, sx, sy) && harbourNode != node &&
        buildInvasionHarbour(sx, sy))
      harbourNode = node;
    if (unloaded) return true;
  }
  return false;
}

void cCountryAI::bombardLandingArea(const std::list<cFleet*>& fleets, int node, int ix, int iy) {
  cMap& map = *game_.map;
  vsk::Presentation& screen = vsk::presentation();
  vsk::logFormat("[AI] %ls: Amphibious invasion - bombarding landing area...", countryName());
  int wx = -1, wy = -1;
  if (!map.findWeakestEnemyNear(*country, ix, iy, 0, 6, wx, wy)) return;
  cHex* hex = map.getHex(wx, wy);
  for (cFleet* other : fleets) {
    if (other->seaNodeId != node || !invasionHasGun(other)) continue;
    const cUnit* aim = hex->unit;
    if (!aim) break;
    const cCountry* aimCountry = aim->getCountry();
    const bool shown = aim->isVisible() && (game_.temp.showActions || (aimCountry && aimCountry->isHumanControlled()));
    sCombatResultInfo report;
    if (actions::bombardShore(game_, *other, hex, &report, actions::Mode::kExecute, actions::Actor::kComputer) &&
        shown) {
      screen.centerMapOnHex(wx, wy, true);
      screen.pause(invasionDelayMs(kDelayAICombatBefore));
      actions::mark(*hex, mark::kAiAction, 2);
      screen.pause(invasionDelayMs(kDelayAICombatBefore));
      const float delay = getDelay(kDelayAICombatResult);
      if (delay != 0.0f) {
        screen.pause(invasionDelayMs(kDelayAICombatAfter));
        screen.showCombatResult(report, delay);
      }
    }
    report.reset();
    actions::unmark(*hex, mark::kAiAction);
  }
}

bool cCountryAI::landFromFleet(cFleet& fleet, int node, int ix, int iy, std::set<int>& tried, sHexCoord& landed) {
  cMap& map = *game_.map;
  vsk::logFormat("AI: Desanty, iteracja dla %s", countryName());
  int lx = -1, ly = -1;
  for (cJednostkaMorska* ship : std::vector<cJednostkaMorska*>(fleet.units)) {
    if (ship->type != unit_type::kAmphibiousShip || !ship->carriedUnit || tried.count(ship->id)) continue;
    vsk::logFormat("[AI] %ls: Amphibious invasion - finding hex to land...", countryName());
    if (!map.findLandingHex(*country, ix, iy, node, 4, lx, ly, false)) continue;
    cJednostkaLadowa* unit = ship->carriedUnit;
    tried.insert(ship->id);
    vsk::logFormat("[AI] %ls: Amphibious invasion - unloading %s", countryName(), unit->name);
    const int unitId = unit->id;
    actions::land(*unit, lx, ly);
    // A landing that takes the unit's last strength removes it from the
    // game: only a unit still in the land list walks on.
    const bool survived = std::any_of(game_.landUnits.begin(), game_.landUnits.end(),
                                      [unitId](const cJednostkaLadowa* u) { return u->id == unitId; });
    if (survived && unit->hexX == lx && unit->hexY == ly) actions::moveLandTowards(*unit, ix, iy);
    landed = {lx, ly};
    return true;
  }
  return false;
}

bool cCountryAI::harbourHexAfterLanding(bool unloaded, const sHexCoord& landed, int node, int ix, int iy, int& sx,
                                        int& sy) const {
  const cMap& map = *game_.map;
  if (unloaded && !map.getHex(landed.x, landed.y)->unit) {
    sx = landed.x;
    sy = landed.y;
    return true;
  }
  const cHex& h = *map.getHex(ix, iy);
  if (h.isLand() && !h.unit && h.coastal && h.seaNodeId == node && h.controller == country->id) {
    sx = ix;
    sy = iy;
    return true;
  }
  return false;
}

bool cCountryAI::buildInvasionHarbour(int sx, int sy) {
  // The harbour's hex is the country's own coast: the build pays the
  // country's own price.
  cHex& hex = *game_.map->getHex(sx, sy);
  if (const actions::Result test = actions::buildHarbour(game_, hex, *country, actions::Mode::kTest); !test) {
    if (test.reason == vsk::Refusal::kHarbourNotEnoughPoints)
      vsk::logLine(L"Not enough PP for Mulberry purcharse");
    else
      vsk::logFormat("[AI] %ls: no artificial harbour at (%d, %d) (%hs)", countryName(), sx, sy, test.key());
    return false;
  }
  if (!actions::buildHarbour(game_, hex, *country)) return false;
  vsk::logFormat("Mulberry created at (%d, %d) for country %s", sx, sy, countryName());
  return true;
}
