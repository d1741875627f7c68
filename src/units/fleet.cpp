/*
 * Gives a fleet its composition, movement over the sea graph and attacks on targets near the
 * coast. A fleet stands on one node, seaNodeId, and the ships in its list point back to it through
 * fleet and fleetId, so splitting, transferring and deleting must keep both sides in step.
 * Movement runs from moveTo through computeReachableNodes to goTo, with search distances kept on
 * the shared graph nodes. Targets come from one walk over the land around the node's coastal
 * hexes, used both to mark hexes for the player and to test a single hex. The refusal methods give
 * the reason an action is barred and change no game state.
 */
#include "units/fleet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/fatal.h"
#include "core/format.h"
#include "core/textbase.h"
#include "framework/game_lock.h"
#include "units/unit_host.h"
#include "world/hex_geometry.h"
#include "platform/presentation.h"
#include "units/naval_rules.h"
#include "units/unit.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/world_host.h"

namespace {
cSeaGraph* currentSeaGraph() {
  cWorldHost* host = worldHost();
  return host ? host->getSeaGraph() : nullptr;
}

int currentCountryId() {
  const cWorldHost* host = worldHost();
  return host ? host->getCurrentCountryId() : 0;
}

// Answers 0 when the host or its rules are absent. As a movement limit, that 0 leaves a fleet with
// no reachable node.
int globalRule(int slot) {
  const cWorldHost* host = worldHost();
  const cConsts* rules = host ? host->getGlobalRules() : nullptr;
  return rules ? rules->intAt(slot) : 0;
}

// A range test: it holds only while the naval types stay contiguous in the enum, from kCarrier to
// kAmphibiousShip.
bool isNavalType(int type) { return type >= unit_type::kCarrier && type <= unit_type::kAmphibiousShip; }

// The hex's controller is the country or a country allied with it; a hex
// held by nobody is nobody's friend (the alliance test logs the 0).
bool isControlledByFriend(const cHex& hex, int country, const cCountry* self) {
  // currentCountryId answers 0 without a host, and that 0 would otherwise match a hex nobody
  // holds.
  if (hex.controller != 0 && hex.controller == country) return true;
  return self && self->isAlliedWith(hex.controller);
}
}  // namespace

// ---------------------------------------------------------------------------
// Record

void cFleet::splitFrom(const cFleet& source) {
  // Empties only the two lists; the fields that describe the fleet are overwritten below.
  clear();
  isActive = source.isActive;
  formation = source.formation;
  countryId = source.countryId;
  seaNodeId = source.seaNodeId;
  hasMoved = source.hasMoved;
  aiOrder = source.aiOrder;
  aiDestinationNode = source.aiDestinationNode;
  aiInvasionX = source.aiInvasionX;
  aiInvasionY = source.aiInvasionY;
  cUnitHost* host = unitHost();
  // The ID must be taken before the name and the ships' fleetId, which both use it. Without a unit
  // host it is -1.
  id = host ? host->takeNextFleetId() : -1;
  name = vsk::format(textBase().getText("fleet_#%i"), id).substr(0, kMaxNameLength);
  // The source is const, so its list still holds these ships after the split. They stay selected,
  // and removeSelectedShips on the source then drops exactly them.
  for (cJednostkaMorska* ship : source.units)
    if (ship && ship->selected) {
      units.push_back(ship);
      ship->fleet = this;
      ship->fleetId = id;
    }
}

// Swaps no pointers on the ships: their fleet still names this object afterwards, which is why
// deleteFleet resets it first. The ships themselves are not deleted.
void cFleet::clear() {
  reachableNodes.clear();
  reachableNodes.shrink_to_fit();
  units.clear();
  units.shrink_to_fit();
}

// The pointer leads into the graph's own node, so changes made through it are seen by other users
// of the graph. Null when there is no graph or the fleet's node ID is not valid.
sWezelGrafuMorz* cFleet::getSeaNode() const {
  cSeaGraph* graph = currentSeaGraph();
  return graph && graph->isValidId(seaNodeId) ? &graph->node(seaNodeId) : nullptr;
}

// A fleet without a valid node also answers 0, so the caller cannot tell that case by the result
// alone.
int cFleet::hopsToFriendlyPort() const {
  const sWezelGrafuMorz* node = getSeaNode();
  return node ? node->hopsToFriendlyPort(countryId) : 0;
}

// Puts the fleet in the sea zone of its port and leaves hasMoved as it was, so the forced exit
// does not itself use up the turn's move. False means the position is unchanged.
bool cFleet::leaveEnemyPort() {
  cSeaGraph* graph = currentSeaGraph();
  if (!graph || !graph->isValidId(seaNodeId)) return false;
  const int zone = graph->getSeaZoneOfPort(seaNodeId);
  if (!graph->isValidId(zone)) return false;
  vsk::logFormat("%s left port which became enemy controlled and moved to %s", name, graph->node(zone).name);
  seaNodeId = zone;
  return true;
}

// The presentation and the unit host are told first, while the pointer is still valid. The ships
// outlive the fleet, and only those still pointing here are reset: one already handed to another
// fleet keeps its new owner.
void deleteFleet(cFleet* fleet) {
  if (!fleet) return;
  vsk::presentation().forgetFleet(fleet);
  if (cUnitHost* host = unitHost()) host->removeFleet(fleet);
  for (cJednostkaMorska* ship : fleet->units)
    if (ship && ship->fleet == fleet) ship->fleet = nullptr;
  fleet->clear();
  delete fleet;
}

// With three fleets, index -2 gives the first and index 7 the last. An empty list gives null.
cFleet* getFleetClamped(const std::vector<cFleet*>& fleets, int index) {
  if (fleets.empty()) return nullptr;
  if (index < 0) index = 0;
  if (static_cast<std::size_t>(index) >= fleets.size()) return fleets.back();
  return fleets[static_cast<std::size_t>(index)];
}

void markFleetNodes(const std::vector<cFleet*>& fleets) {
  cMap* map = currentMap();
  if (!map) return;
  // The old marks go even when the list is empty, so calling with no fleets clears the display.
  map->clearMarks(mark::kSeaNode | mark::kSeaZone, true);
  for (const cFleet* fleet : fleets) {
    const sWezelGrafuMorz* node = fleet ? fleet->getSeaNode() : nullptr;
    if (!node) continue;
    // A fleet in port is marked on the port's player unit hex, one at sea on the node's main hex.
    const int x = node->isPort() ? node->playerUnitX : node->mainX;
    const int y = node->isPort() ? node->playerUnitY : node->mainY;
    if (map->isInside(x, y)) map->getHex(x, y)->addMark(mark::kSeaNode, -1);
  }
}

// ---------------------------------------------------------------------------
// Ships

void cFleet::clearShipSelection() {
  for (cJednostkaMorska* ship : units) ship->selected = false;
}

// Adds to the selection. Call clearShipSelection first when only this zone's ships should be
// selected.
void cFleet::selectShipsInZone(int zoneId) {
  for (cJednostkaMorska* ship : units)
    if (ship->assignedSeaZone == zoneId) ship->selected = true;
}

// Leaves the removed ships' fleet pointers alone; transferSelectedShips relies on this, having
// already set them to the new fleet.
void cFleet::removeSelectedShips() {
  std::erase_if(units, [](const cJednostkaMorska* ship) { return ship->selected; });
}

void cFleet::transferSelectedShips(cFleet& target) {
  // Transferring to itself would append to the list being walked, which can invalidate the
  // iteration.
  if (&target == this) return;
  for (cJednostkaMorska* ship : units)
    if (ship->selected) {
      target.units.push_back(ship);
      ship->fleet = &target;
      ship->fleetId = target.id;
    }
  // Done after the loop, since erasing inside it would upset the walk. The ships are still
  // selected when they reach the target fleet.
  removeSelectedShips();
}

int cFleet::rollAttackSum() const {
  int sum = 0;
  for (const cJednostkaMorska* ship : units) sum += ship->rollTypeValue();
  return sum;
}

// Not a plain query: it also resets each ship's assigned sea zone to -1. Anything that needs the
// assignments, such as getCommonSeaZone or selectShipsInZone, must run before it.
int cFleet::getTotalHp() {
  long long sum = 0;
  for (cJednostkaMorska* ship : units) {
    sum += ship->hp;
    ship->assignedSeaZone = -1;
  }
  // The sum is kept in 64 bits and clamped, so a huge total stops at the int limit instead of
  // wrapping.
  return static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
}

int cFleet::getTotalMaxHp() const {
  long long sum = 0;
  for (const cJednostkaMorska* ship : units) sum += ship->maxHp;
  return static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
}

float cFleet::getAttackStrength() const {
  float sum = 0;
  for (const cJednostkaMorska* ship : units) sum += ship->getPowerRating();
  return sum;
}

// True when all ships share one zone or there are none, and `out` is then -1, not the shared zone.
// Otherwise `out` is the first zone that differs from the ship before it: zones 5, 5, 8 give false
// and 8.
bool cFleet::getCommonSeaZone(int& out) const {
  out = -1;
  if (units.empty()) return true;
  if (units.front()->assignedSeaZone == -1) vsk::logLine(L"ERROR: Unexpected assignment of ship to seazone (-1)");
  for (std::size_t i = 1; i < units.size(); ++i)
    if (units[i]->assignedSeaZone != units[i - 1]->assignedSeaZone) {
      out = units[i]->assignedSeaZone;
      return false;
    }
  return true;
}

cCommander* cFleet::getBestCommander() const {
  cCommander* best = nullptr;
  // The strict comparison keeps the earlier ship's commander when skills are equal. Null when no
  // ship has one.
  for (const cJednostkaMorska* ship : units)
    if (ship->commander && (!best || ship->commander->skill > best->skill)) best = ship->commander;
  return best;
}

// A null or a ship already listed is ignored. The ship is not taken out of a previous fleet's
// list; that is left to the caller.
void cFleet::addUnit(cJednostkaMorska* unit) {
  if (!unit || std::find(units.begin(), units.end(), unit) != units.end()) return;
  units.push_back(unit);
  unit->fleet = this;
  unit->fleetId = id;
}

// Resets the ship's fleet pointer but not its fleetId.
void cFleet::removeUnit(const cJednostkaMorska* unit) {
  auto it = std::find(units.begin(), units.end(), unit);
  if (it == units.end()) return;
  (*it)->fleet = nullptr;
  units.erase(it);
}

// ---------------------------------------------------------------------------
// Movement

int cFleet::computeReachableNodes() {
  // A breadth-first search in which the result list is also the queue, so nodes end up ordered by
  // number of hops.
  reachableNodes.clear();
  cSeaGraph* graph = currentSeaGraph();
  if (!graph || !graph->isValidId(seaNodeId)) return 0;
  const cMap* map = graph->map() ? graph->map() : currentMap();

  // The fleet moves as one, so its most demanding ship decides: ships needing port sizes 1 and 3
  // keep the whole fleet out of ports below 3.
  int need = 0;
  for (const cJednostkaMorska* ship : units) {
    const cCountry* c = countryById(ship->countryId);
    if (c && isNavalType(ship->type)) need = std::max(need, c->rules.intAt(naval_rules::portSizeToEnterSlot(ship->type)));
  }
  // Ports and gates are judged for the host's current country, not for the fleet's countryId,
  // while the port size rule comes from each ship's own country.
  const int current = currentCountryId();
  const cCountry* self = countryById(current);
  const int limit = globalRule(naval_rules::kFleetMovementPoints);

  // The distances live on the shared nodes, so an earlier search must be wiped. 0 means not
  // visited.
  for (sWezelGrafuMorz& n : graph->nodes()) n.searchDistance = 0;
  reachableNodes.push_back(seaNodeId);
  // Walked by index because push_back may reallocate the list. The node reference stays good, as
  // it points into the graph.
  for (std::size_t i = 0; i < reachableNodes.size(); ++i) {
    const sWezelGrafuMorz& node = graph->node(reachableNodes[i]);
    // With a limit of 2, nodes two hops away are listed but not expanded.
    if (node.searchDistance >= limit) continue;
    for (const sSeaEdge& e : node.edges) {
      // The start node also has distance 0 and would look unvisited, so it is excluded by ID.
      if (!graph->isValidId(e.to) || e.to == seaNodeId) continue;
      sWezelGrafuMorz& next = graph->node(e.to);
      if (next.searchDistance != 0) continue;
      // A node rejected here keeps distance 0 and may be tried again over another edge.
      if (next.isPort()) {
        if (next.sizeCurrent < need || !map || !map->isInside(next.mainX, next.mainY)) continue;
        const cHex* port = map->getHex(next.mainX, next.mainY);
        if (port->controller == 0 || !isControlledByFriend(*port, current, self)) continue;
      } else if (!next.isSeaZone()) {
        continue;
      }
      // The gate belongs to the edge, not to the node: a closed one bars this way in, but the node
      // can still be reached by another.
      if (e.hasGate()) {
        if (!map || !map->isInside(e.gateX, e.gateY)) continue;
        if (!isControlledByFriend(*map->getHex(e.gateX, e.gateY), current, self)) continue;
      }
      next.searchDistance = node.searchDistance + 1;
      reachableNodes.push_back(e.to);
    }
  }
  // The start only seeded the queue. Without it in the list, canReach answers false for the
  // fleet's own node.
  reachableNodes.erase(reachableNodes.begin());
  return static_cast<int>(reachableNodes.size());
}

bool cFleet::canReach(int nodeId) {
  // Searches afresh on each call and replaces reachableNodes, so testing many nodes is cheaper
  // with one search and a look through the list.
  computeReachableNodes();
  return std::find(reachableNodes.begin(), reachableNodes.end(), nodeId) != reachableNodes.end();
}

void cFleet::moveTo(int target) {
  if (hasMoved) {
    vsk::logFormat("WARNING: Fleet %s wanted to go: node %i -> %i, but it already moved this turn.", name,
                   seaNodeId, target);
    return;
  }
  // An order to stay put uses up the move; the failures below leave hasMoved false, so another
  // order can follow.
  if (target == seaNodeId) {
    hasMoved = true;
    return;
  }
  std::vector<int> path;
  cSeaGraph* graph = currentSeaGraph();
  // This path ignores the turn's movement limit as far as the caller is concerned: its nodes are
  // checked against the reachable set below.
  if (!graph || !graph->findPath(seaNodeId, target, countryId, true, path)) {
    vsk::logLine(
        vsk::format("WARNING: fleet %s (at node %i) wants to go to node %i but there's no path", name, seaNodeId, target));
    return;
  }
  computeReachableNodes();
  const auto reachable = [&](int id) {
    return std::find(reachableNodes.begin(), reachableNodes.end(), id) != reachableNodes.end();
  };
  if (reachable(target)) {
    vsk::logFormat("Fleet %s going: node %i -> %i, movement finished.", name, seaNodeId, target);
    goTo(target);
    return;
  }
  // Searching from the path's end finds the furthest stop for this turn. On a path 4, 7, 9, 12
  // with 7 and 9 reachable but not 12, the fleet goes to 9.
  for (auto it = path.rbegin(); it != path.rend(); ++it)
    if (reachable(*it)) {
      vsk::logFormat("Fleet %s going: node %i -> %i, final destination = %i.", name, seaNodeId, *it, target);
      goTo(*it);
      return;
    }
  vsk::logFormat("WARNING: Fleet %s wanted to go: node %i -> %i, but theres no path!", name, seaNodeId, target);
}

void cFleet::goTo(int nodeId) {
  // The fleet leaves first, so that the old node picks the ship it shows
  // among the ships that stay.
  sWezelGrafuMorz* old = getSeaNode();
  // getSeaNode reads seaNodeId, so the old node had to be fetched before this assignment.
  seaNodeId = nodeId;
  if (old) old->removeFleetShips(*this);
  hasMoved = true;
  // Runs last, once the fleet already counts as being on the new node.
  if (sWezelGrafuMorz* now = getSeaNode()) now->calcNavalVisibility(true);
}

// ---------------------------------------------------------------------------
// Targets

template <class Visit>
void cFleet::visitTargetHexes(int range, Visit&& visit) {
  // Scans a box around each coastal hex of the fleet's node, then trims it by true hex distance. A
  // hex near several coastal hexes is visited more than once, so visitors must cope with repeats.
  cMap* map = currentMap();
  if (!map) return;
  const int w = map->getWidth(), h = map->getHeight();
  for (const sHexCoord& c : map->getCoastalHexes(seaNodeId)) {
    // The box is clipped to the map: x 2 with range 5 on a map 100 wide gives 0 to 7. 64-bit sums
    // leave room for very large ranges.
    const long long x0 = std::max(0LL, static_cast<long long>(c.x) - range);
    const long long x1 = std::min(static_cast<long long>(w) - 1, static_cast<long long>(c.x) + range);
    const long long y0 = std::max(0LL, static_cast<long long>(c.y) - range);
    const long long y1 = std::min(static_cast<long long>(h) - 1, static_cast<long long>(c.y) + range);
    for (long long y = y0; y <= y1; ++y)
      for (long long x = x0; x <= x1; ++x) {
        cHex* hex = map->getHex(static_cast<int>(x), static_cast<int>(y));
        if (hex->isLand() && vsk::hexDistance(c.x, c.y, static_cast<int>(x), static_cast<int>(y)) <= range) visit(*hex);
      }
  }
}

namespace {
// trunc(the range multiplier of the country's aircraft level x base range).
int targetRange(int countryId, int baseSlot) {
  const cCountry* c = countryById(countryId);
  if (!c) return 0;
  // A multiplier of 1.5 and a base range of 3 give 4.5, so a range of 4.
  const float multiplier = naval_rules::rangeMultiplier(c->rules, c->getTechLevel(kTechAircraft));
  const float r = multiplier * static_cast<float>(c->rules.intAt(baseSlot));
  // Written as a negation so that a NaN also ends as 0.
  if (!(r > 0)) return 0;
  // The cap keeps the cast to int within range.
  return r >= 1e6f ? 1000000 : static_cast<int>(r);
}

bool countryAtWar(int a, int b) {
  const cCountry* c = countryById(a);
  return c && c->isAtWarWith(b);
}

void clearTargetMarks(cMap* map) {
  if (map) map->clearMarks(mark::kAllButSelection, true);
}
}  // namespace

// What the carriers' strike takes on a land hex: an enemy's unit seen.
bool cFleet::carrierStrikesHex(const cHex& hex) const {
  // Here seen means a visibility of 3 to 6, stricter than shellsHex, which takes any value but 0.
  const cUnit* u = hex.unit;
  if (!hex.isLand() || !u || u->visibility < 3 || u->visibility > 6) return false;
  // Only what it may strike counts: a friend's unit seen is no target.
  cWorldHost* host = worldHost();
  return host && host->getRelations().isAtWar(u->countryId, countryId);
}

// A sea zone the carriers' strike takes: its own or one next to it where
// enemy ships are seen. A port's ships are struck through their city, not
// from the water beside it.
bool cFleet::carrierStrikesZone(int zone) {
  cSeaGraph* graph = currentSeaGraph();
  const sWezelGrafuMorz* own = getSeaNode();
  // Zone 0 stands for no sea node.
  if (!own || !graph || zone == 0 || !graph->isValidId(zone)) return false;
  const sWezelGrafuMorz& node = graph->node(zone);
  if (!node.isSeaZone() || node.countEnemyShipsSeen() <= 0) return false;
  if (zone == seaNodeId) return true;
  for (const sSeaEdge& e : own->edges)
    if (e.to == zone) return true;
  return false;
}

int cFleet::markCarrierStrikeTargets(bool mark) {
  cMap* map = currentMap();
  // Old marks must go first, because a hex still carrying kCarrierStrike would be skipped below.
  if (mark) clearTargetMarks(map);
  int count = 0;
  visitTargetHexes(targetRange(countryId, naval_rules::kCarrierStrikeRange), [&](cHex& hex) {
    // While marking, the mark just set keeps a hex in reach of several coastal hexes from being
    // counted again.
    if ((hex.marks & mark::kCarrierStrike) || !carrierStrikesHex(hex)) return;
    ++count;
    if (mark) hex.addMark(mark::kCarrierStrike, -1);
  });
  const sWezelGrafuMorz* own = getSeaNode();
  if (!own) return count;
  const auto zone = [&](int id) {
    if (!carrierStrikesZone(id)) return;
    ++count;
    if (mark && map) map->markSeaZone(id, mark::kSeaZone, false);
  };
  // The neighbours may include ports; carrierStrikesZone turns those away.
  zone(seaNodeId);
  for (const sSeaEdge& e : own->edges) zone(e.to);
  return count;
}

int cFleet::markShoreBombardmentTargets(bool mark) {
  if (mark) clearTargetMarks(currentMap());
  int count = 0;
  visitTargetHexes(targetRange(countryId, naval_rules::kShoreBombardmentRange), [&](cHex& hex) {
    // Shares the kCarrierStrike mark with the carrier strike, so the two target displays cannot be
    // shown together and each clears the other.
    if ((hex.marks & mark::kCarrierStrike) || !shellsHex(hex)) return;
    ++count;
    if (mark) hex.addMark(mark::kCarrierStrike, -1);
  });
  return count;
}

int cFleet::markReconTargets(bool mark) {
  cMap* map = currentMap();
  if (mark) clearTargetMarks(map);
  int count = 0;
  // Recon needs no enemy: any land hex within carrier strike range counts, whatever stands on it.
  visitTargetHexes(targetRange(countryId, naval_rules::kCarrierStrikeRange), [&](cHex& hex) {
    if (hex.marks & mark::kRecon) return;
    ++count;
    if (mark) hex.addMark(mark::kRecon, -1);
  });
  sWezelGrafuMorz* own = getSeaNode();
  cSeaGraph* graph = currentSeaGraph();
  if (!own || !graph || !map) return count;
  map->markSeaZone(seaNodeId, mark::kSeaZone, false);
  // Valid neighbouring nodes count without any check for enemy ships.
  for (const sSeaEdge& e : own->edges) {
    if (!graph->isValidId(e.to)) continue;
    ++count;
    if (mark) map->markSeaZone(e.to, mark::kSeaZone, false);
  }
  return count;
}

bool cFleet::isReconTarget(const cHex& target) {
  if (target.isLand()) {
    bool found = false;
    // Repeats the range walk and compares hex addresses, so the answer does not depend on marks.
    // The target must therefore be the map's own hex, not a copy.
    visitTargetHexes(targetRange(countryId, naval_rules::kCarrierStrikeRange),
                     [&](cHex& hex) { found = found || &hex == &target; });
    return found;
  }
  if (target.seaNodeId == 0) return false;
  if (target.seaNodeId == seaNodeId) return true;
  const sWezelGrafuMorz* own = getSeaNode();
  cSeaGraph* graph = currentSeaGraph();
  if (!own || !graph) return false;
  for (const sSeaEdge& e : own->edges)
    if (graph->isValidId(e.to) && e.to == target.seaNodeId) return true;
  return false;
}

bool cFleet::isCarrierStrikeTarget(const cHex& target) {
  if (!target.isLand()) return carrierStrikesZone(target.seaNodeId);
  // The cheap test of the hex itself comes before the range walk.
  if (!carrierStrikesHex(target)) return false;
  bool found = false;
  visitTargetHexes(targetRange(countryId, naval_rules::kCarrierStrikeRange),
                   [&](cHex& hex) { found = found || &hex == &target; });
  return found;
}

// What the guns take on a land hex: an enemy's unit seen that no fleet has
// bombarded this turn.
bool cFleet::shellsHex(const cHex& hex) const {
  // The cast gives null both for an empty hex and for a unit of another class, so one test covers
  // both.
  const auto* unit = dynamic_cast<const cJednostka*>(hex.unit);
  // The effect is cut to whole hundredths: 0.25 becomes 25 and bars the hex, while anything below
  // 0.01 counts as no bombardment.
  return hex.isLand() && unit && unit->visibility != 0 &&
         static_cast<long long>(unit->shoreBombardmentEffect * 100.0f) == 0 && countryAtWar(unit->countryId, countryId);
}

bool cFleet::isShoreBombardmentTarget(const cHex& target) {
  if (!shellsHex(target)) return false;
  bool found = false;
  visitTargetHexes(targetRange(countryId, naval_rules::kShoreBombardmentRange),
                   [&](cHex& hex) { found = found || &hex == &target; });
  return found;
}

vsk::Refusal cFleet::carrierStrikeRefusal(const cJednostkaMorska& carrier) {
  using vsk::Refusal;
  // The order of the checks decides which reason is given: a weak carrier that has already struck
  // is reported as too weak.
  if (carrier.type != unit_type::kCarrier) return Refusal::kCarrierStrikeNotCarrier;
  const cCountry* owner = countryById(carrier.countryId);
  // A carrier whose country cannot be found is refused as too weak as well.
  if (!owner || carrier.hp < owner->rules.intAt(naval_rules::kCarrierMinimumStrength))
    return Refusal::kCarrierStrikeTooWeak;
  if (carrier.airstrikeDone) return Refusal::kCarrierStrikeDone;
  return Refusal::kNone;
}

vsk::Refusal cFleet::shoreBombardmentRefusal(bool allShips) {
  using vsk::Refusal;
  // One gunship that has not fired is enough: a battleship that is done beside a ready cruiser
  // gives kNone.
  bool gunships = false, ready = false;
  for (const cJednostkaMorska* ship : units) {
    if (!(ship->selected || allShips)) continue;
    if (ship->type != unit_type::kBattleship && ship->type != unit_type::kCruiser) continue;
    gunships = true;
    ready = ready || !ship->shoreBombardmentDone;
  }
  if (!gunships) return Refusal::kBombardNoGunship;
  if (!ready) return Refusal::kBombardShipsDone;
  return Refusal::kNone;
}

vsk::Refusal cFleet::reconRefusal(cJednostkaMorska** scout) {
  using vsk::Refusal;
  bool carriers = false;
  cJednostkaMorska* ready = nullptr;
  for (cJednostkaMorska* ship : units) {
    if (!ship->selected || ship->type != unit_type::kCarrier) continue;
    carriers = true;
    if (!ready && !ship->reconDone) ready = ship;
  }
  // The scout is the first selected carrier that has not flown recon. It is written even on a
  // refusal, as null.
  if (scout) *scout = ready;
  if (!carriers) return Refusal::kShipReconNoCarrier;
  if (!ready) return Refusal::kShipReconDone;
  return Refusal::kNone;
}

// ---------------------------------------------------------------------------
// Shore bombardment

bool cFleet::bombardShore(cHex* hex, sCombatResultInfo* result, bool allShips) {
  vsk::presentation().playSound(sound_effect::kShoreBombardment);
  cUnit* unit = hex ? hex->unit : nullptr;
  auto* target = dynamic_cast<cJednostka*>(unit);
  // Range and visibility are not tested here; isShoreBombardmentTarget covers them and should be
  // asked first.
  if (!target || target->shoreBombardmentEffect != 0) return false;
  if (!countryAtWar(target->countryId, countryId)) return false;
  target->resolveShoreBombardment(this, result, allShips);
  // Marks all ships of the fleet, selected or not and of whatever type, so shoreBombardmentRefusal
  // then finds no ready gunship among them.
  for (cJednostkaMorska* ship : units) ship->shoreBombardmentDone = true;
  return true;
}
