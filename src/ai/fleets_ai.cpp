// The computer player's fleets: the patrol list (coastal defence, convoy
// routes, the bomber threat), carrier strikes, invasion and transport fleets,
// escorts and the naval-superiority test before a landing, and the spreading
// of the free ships over the patrol zones.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "ai/country_ai.h"
#include "core/delays.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "framework/game_lock.h"
#include "framework/random.h"
#include "game/actions.h"
#include "game/gra.h"
#include "platform/presentation.h"
#include "units/combat_result.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/naval_rules.h"
#include "units/unit_cast.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/hex_geometry.h"
#include "world/map.h"
#include "world/sea_graph.h"

namespace {

// Sails the fleet toward its order's destination. A fleet with no way there
// (a strait the enemy holds, a sea closed to it) does not try again and
// again: a patrol or an escort is given another order (it holds where it is
// until the next plan gives it one); a transport or an invasion waits.
void sailToDestination(cGra& game, cFleet& f) {
  std::vector<int> path;
  if (game.seaGraph.isValidId(f.seaNodeId) &&
      game.seaGraph.findPath(f.seaNodeId, f.aiDestinationNode, f.countryId, true, path)) {
    actions::sail(game, f, f.aiDestinationNode, actions::Mode::kExecute, actions::Actor::kComputer);
    return;
  }
  if (f.aiOrder == fleet_order::kPatrol || f.aiOrder == fleet_order::kEscort) {
    vsk::logFormat("AI: fleet %s (at node %i) has no way to node %i: it holds there for another order", f.name,
                             f.seaNodeId, f.aiDestinationNode);
    f.aiOrder = fleet_order::kNone;
    f.aiDestinationNode = f.seaNodeId;
  } else if (vsk::logKeepsLines()) {
    vsk::logFormat("AI: fleet %s (at node %i) has no way to node %i yet: it waits", f.name, f.seaNodeId,
                             f.aiDestinationNode);
  }
}

int fleetDelayMs(int which) { return vsk::truncateToInt(static_cast<double>(getDelay(which))); }

// The fleet of the ID among the game's fleets, null once it is gone.
cFleet* fleetById(const std::list<cFleet*>& fleets, int id) {
  for (cFleet* f : fleets)
    if (f->id == id) return f;
  return nullptr;
}

std::vector<int> fleetIdsOf(const std::list<cFleet*>& fleets) {
  std::vector<int> ids;
  ids.reserve(fleets.size());
  for (const cFleet* f : fleets) ids.push_back(f->id);
  return ids;
}

bool shipStillInGame(const std::list<cJednostkaMorska*>& ships, const cUnit* ship) {
  return std::find(ships.begin(), ships.end(), ship) != ships.end();
}

bool isShownVisibility(const cUnit* u) { return u && (u->visibility == 5 || u->visibility == 6); }

}  // namespace

int patrolHpQuota(const cGra& game, const cCountry& country, int /*zone*/, int minimum) {
  int enemy = 0, own = 0;
  for (const cJednostkaMorska* ship : game.navalUnits) {
    if (!ship->fleet) continue;
    if (ship->countryId == country.id)
      own += ship->hp;
    else if (country.isAtWarWith(ship->countryId))
      enemy += ship->hp;
  }
  const int wanted = std::max(enemy, minimum) - own;
  return wanted > 0 ? wanted : 0;
}

void cCountryAI::doFleetActions() {
  if (!country) return;
  // Patrol zones from the parameters or the events that name no sea zone
  // would send fleets nowhere.
  auto& patrols = country->aiData.SeaZonesToPatrol;
  for (auto it = patrols.begin(); it != patrols.end();) {
    if (game_.seaGraph.isValidId(it->first) && game_.seaGraph.node(it->first).isSeaZone()) {
      ++it;
      continue;
    }
    vsk::logFormat("AI of %s: sea zone %d to patrol is no sea zone, dropped", countryName(), it->first);
    it = patrols.erase(it);
  }

  std::list<cFleet*> fleets;
  collectOwnFleets(fleets);
  const std::vector<int> ids = fleetIdsOf(fleets);

  updateBorderingSeaZones();
  planCoastalDefence();
  cancelPatrolsUnderBomberThreat();
  carrierStrikes();

  // Transport fleets sail and unload; invasion fleets arrive or sail on.
  int invasionDestination = -1;
  bool anyInvasion = false;
  for (int id : ids) {
    cFleet* f = fleetById(game_.fleets, id);
    if (!f) continue;
    if (f->aiOrder == fleet_order::kTransport) {
      moveTransportFleet(f);
    } else if (f->isInvasion()) {
      if (f->seaNodeId != f->aiDestinationNode && game_.seaGraph.isValidId(f->aiDestinationNode))
        sailToDestination(game_, *f);
      invasionDestination = f->aiDestinationNode;
      anyInvasion = true;
    }
  }

  // Escorts: every other fleet with a way to the invasion.
  if (anyInvasion && game_.seaGraph.isValidId(invasionDestination)) {
    std::list<cFleet*> again;
    collectOwnFleets(again);
    for (int id : fleetIdsOf(again)) {
      cFleet* f = fleetById(game_.fleets, id);
      if (!f || f->aiOrder == fleet_order::kInvasionOnArrival || f->aiOrder == fleet_order::kInvasion ||
          f->aiOrder == fleet_order::kTransport)
        continue;
      if (!game_.seaGraph.isValidId(f->seaNodeId)) continue;
      std::vector<int> path;
      if (!game_.seaGraph.findPath(f->seaNodeId, invasionDestination, country->id, true, path)) continue;
      f->aiOrder = fleet_order::kEscort;
      f->aiDestinationNode = invasionDestination;
      if (f->seaNodeId != invasionDestination)
        actions::sail(game_, *f, invasionDestination, actions::Mode::kExecute, actions::Actor::kComputer);
    }
  }

  if (country->aiData.OverrideNavalSupremacy || hasNavalSuperiority(invasionDestination)) {
    executeLandings();
    for (cFleet* f : game_.fleets)
      if (f->countryId == country->id && f->aiOrder == fleet_order::kEscort) f->aiOrder = fleet_order::kNone;
  }

  carrierStrikes();
  assignFleetsToPatrolZones();
}

void cCountryAI::updateBorderingSeaZones() {
  if (!country) return;
  vsk::logFormat("AI of %s: updating bordering sea zones", countryName());
  sBorderingZonesWork& work = borderingZonesWork;
  const cMap* map = game_.map;
  if (!map || map->width <= 0 || map->height <= 0 ||
      map->hexes.size() < static_cast<std::size_t>(map->width) * static_cast<std::size_t>(map->height)) {
    borderingSeaZones.clear();
    work = sBorderingZonesWork{};
    vsk::logFormat("Found %d bordering sea zones", 0);
    return;
  }
  const int id = country->id;
  const int width = map->width, height = map->height;
  const cHex* const hexes = map->hexes.data();
  // A held hex counts once towards the zone of each land neighbour on the
  // coast, with `by` +1 as it is taken and -1 as it is lost.
  const auto countBorders = [&](int col, int row, int by) {
    for (int d = 0; d < 6; ++d) {
      const sHexCoord at = getNeighbourCoords(col, row, d);
      if (at.x < 0 || at.y < 0 || at.x >= width || at.y >= height) continue;
      const cHex& n = hexes[static_cast<std::ptrdiff_t>(at.y) * width + at.x];
      if (n.seaNodeId == 0 || !n.isLand()) continue;
      if (n.seaNodeId >= work.borders.size()) work.borders.resize(std::size_t{n.seaNodeId} + 1);
      work.borders[n.seaNodeId] += by;
    }
  };
  bool moved = false;
  std::span<const int> written;
  if (work.map == map && work.countryId == id && work.width == width && work.height == height &&
      map->hexWrites.since(work.seen, written)) {
    for (const int i : written) {
      if (i < 0 || static_cast<std::size_t>(i) >= work.held.size()) continue;
      const std::uint8_t holds = hexes[i].controller == id ? 1 : 0;
      if (holds == work.held[static_cast<std::size_t>(i)]) continue;
      work.held[static_cast<std::size_t>(i)] = holds;
      countBorders(i % width, i / width, holds ? 1 : -1);
      moved = true;
    }
  } else {
    // A straight walk of the grid: most hexes are someone else's.
    work.map = map;
    work.countryId = id;
    work.width = width;
    work.height = height;
    work.held.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    work.borders.clear();
    for (int row = 0; row < height; ++row)
      for (int col = 0; col < width; ++col) {
        const auto at = static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(col);
        if (hexes[at].controller != id) continue;
        work.held[at] = 1;
        countBorders(col, row, 1);
      }
    moved = true;
  }
  work.seen = map->hexWrites.end();
  if (moved || borderingSeaZones != work.listed) {
    borderingSeaZones.clear();
    for (std::size_t zone = 0; zone < work.borders.size(); ++zone)
      if (work.borders[zone] > 0) borderingSeaZones.insert(borderingSeaZones.end(), static_cast<int>(zone));
    work.listed = borderingSeaZones;
  }
  vsk::logFormat("Found %d bordering sea zones", static_cast<int>(borderingSeaZones.size()));
}

void cCountryAI::planCoastalDefence() {
  if (!country) return;
  sCountryAIData& data = country->aiData;
  const cSeaGraph& graph = game_.seaGraph;

  // 1. Enemy ships by sea zone.
  std::map<int, std::vector<const cJednostkaMorska*>> enemyShips;
  for (const cJednostkaMorska* ship : game_.navalUnits) {
    if (!ship->fleet || !country->isAtWarWith(ship->countryId)) continue;
    const int node = ship->fleet->seaNodeId;
    if (graph.isValidId(node) && graph.node(node).isSeaZone()) enemyShips[node].push_back(ship);
  }
  vsk::logFormat("%d stref morskich z okretami wroga", static_cast<int>(enemyShips.size()));
  vsk::logLine(L"Obrona wybrzeża - wyszukiwanie stref przy wlasnym wybrzezu z wrogimi okretami");

  // 2. Coastal defence: one roll per bordering zone.
  for (int zone : borderingSeaZones) {
    int chance = -1;
    if (auto it = enemyShips.find(zone); it != enemyShips.end())
      for (const cJednostkaMorska* ship : it->second) {
        const int t = ship->type - unit_type::kCarrier;
        if (t >= 0 && t < 6) chance = std::max(chance, data.CoastDefense_ChanceForPatrolWhenEnemyShipPresent[t]);
      }
    const int roll = vsk::randomInt(1, 100);
    if (chance < roll) continue;
    const bool listed = std::any_of(data.SeaZonesToPatrol.begin(), data.SeaZonesToPatrol.end(),
                                    [&](const std::pair<int, int>& e) { return e.first == zone; });
    const std::wstring zoneName = graph.isValidId(zone) ? graph.node(zone).name : std::wstring();
    if (!listed) {
      data.SeaZonesToPatrol.emplace_back(zone, 0);
      vsk::logFormat("AI of %s w ramach obrony wybrzeża dodaje strefę %s do patrolowanych", countryName(),
                     zoneName);
    } else {
      vsk::logFormat("AI of %s w ramach obrony wybrzeża ma już strefę %s w patrolowanych", countryName(),
                     zoneName);
    }
  }

  // 3. Hunting zones with no enemy left.
  data.SeaZonesToPatrol.remove_if([&](const std::pair<int, int>& e) {
    return e.second == 1 && !(graph.isValidId(e.first) && graph.node(e.first).hasCountryAtWarWith(country->id));
  });

  // 4. Enemy convoy routes, weighted: the three nodes at either end count
  // most.
  const cConvoysManager* convoys = game_.convoys;
  if (!convoys) return;
  std::map<int, int> weights;
  for (const cCountry* other : game_.countries) {
    if (!other || other->id == country->id || !country->isAtWarWith(other->id)) continue;
    for (const cKonwoj* convoy : convoys->getConvoys(other->id)) {
      if (convoy->value <= 0) continue;
      const int n = static_cast<int>(convoy->route.size());
      for (int j = 0; j < n; ++j) weights[convoy->route[static_cast<std::size_t>(j)]] += (2 < j && j < n - 3) ? 25 : 100;
    }
  }
  // Routes start and end in ports: a port is rolled for like any node but
  // never patrolled.
  const auto isSeaZone = [&](int node) { return graph.isValidId(node) && graph.node(node).isSeaZone(); };
  for (const auto& [node, weight] : weights)
    if (weight >= vsk::randomInt(1, 100) && isSeaZone(node)) data.addSeaZoneToPatrol(1, node);

  // 5. Own convoy routes are guarded.
  for (const cKonwoj* convoy : convoys->getConvoys(country->id))
    for (int node : convoy->route)
      if (isSeaZone(node)) data.addSeaZoneToPatrol(0, node);
}

void cCountryAI::cancelPatrolsUnderBomberThreat() {
  if (!country) return;
  vsk::logLine(L"Cancelling patrols of sea zones in range of too many enemy bombers...");
  auto& patrols = country->aiData.SeaZonesToPatrol;
  const float limit = country->aiData.SeaZoneToPatrolEnemyBomberMaxValue;
  // The sea nodes within each bomber's reach, found once per bomber (when
  // first asked) instead of once per zone; nothing here moves a bomber.
  std::vector<std::vector<int>> reach(game_.airUnits.size());
  std::vector<bool> reachFound(game_.airUnits.size(), false);
  const auto inReach = [&](std::size_t i, const cJednostkaLotnicza* air, int zone) {
    if (!reachFound[i]) {
      reach[i] = air->seaNodesInShipStrikeRange();
      reachFound[i] = true;
    }
    return std::binary_search(reach[i].begin(), reach[i].end(), zone);
  };
  for (auto it = patrols.begin(); it != patrols.end();) {
    const int zone = it->first;
    int count = 0;
    float value = 0.0f;
    if (game_.seaGraph.isValidId(zone))
      for (std::size_t next = 0; cJednostkaLotnicza* air : game_.airUnits) {
        const std::size_t i = next++;
        if (air->type != unit_type::kTacticalBomber || !country->isAtWarWith(air->countryId)) continue;
        if (!game_.map || !game_.map->isInside(air->hexX, air->hexY)) continue;
        if (!inReach(i, air, zone)) continue;
        ++count;
        value += air->getEffectiveStrengthValue() * static_cast<float>(air->level);
      }
    if (limit <= value) {
      const std::wstring name = game_.seaGraph.isValidId(zone) ? game_.seaGraph.node(zone).name : std::wstring();
      vsk::logFormat(
    "Sea zone '%s' ID=%d is in range of %d enemy bombers of total value %.2f, AI of %s withdraws from this zone",
    name, zone, count, static_cast<double>(value), countryName());
      it = patrols.erase(it);
    } else {
      ++it;
    }
  }
  vsk::logLine(L"Cancelling patrols of sea zones in range of too many enemy bombers DONE");
}

void cCountryAI::carrierStrikes() {
  if (!country || !game_.map) return;
  std::vector<std::pair<int, int>> order;  // {category, priority}
  for (int c = 0; c < 9; ++c) order.emplace_back(c, country->aiData.CarrierTargetsPriorities[c]);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  const int minimum = country->rules.intAt(naval_rules::kCarrierMinimumStrength);

  // The country's carriers as the step starts: a ship's type never changes,
  // and a strike launches no ship.
  std::vector<cJednostkaMorska*> carriers;
  for (cJednostkaMorska* ship : game_.navalUnits)
    if (ship->countryId == country->id && ship->type == unit_type::kCarrier) carriers.push_back(ship);
  for (cJednostkaMorska* carrier : carriers) {
    // A carrier lost in an earlier strike is not read again.
    if (!shipStillInGame(game_.navalUnits, carrier)) continue;
    if (carrier->airstrikeDone || carrier->hp < minimum) continue;
    if (!carrier->fleet) continue;
    // Nothing moves until a strike, which ends this carrier's search: the
    // zone's enemy-held land hexes are found once for all its categories.
    std::vector<sHexCoord> zoneHexes;
    bool zoneFound = false;
    for (const auto& [category, priority] : order) {
      (void)priority;
      if (category >= 1 && category <= 4) continue;
      std::vector<sHexCoord> hexes;
      collectCarrierTargets(carrier->fleet, hexes, category, &zoneHexes, &zoneFound);
      cHex* target = nullptr;
      float best = 0.0f;
      for (const sHexCoord& h : hexes) {
        cHex* hex = game_.map->getHex(h.x, h.y);
        auto* u = dynamic_cast<cJednostka*>(hex->unit);
        if (!u) continue;
        const float value = u->getStrengthValue();
        if (!target || value > best) {
          target = hex;
          best = value;
        }
      }
      if (!target) continue;
      const bool shown = isShownVisibility(target->unit);
      sCombatResultInfo record;
      actions::strikeHex(game_, *carrier, target, &record, actions::Mode::kExecute, actions::Actor::kComputer);
      showStrikeResult(record, target, shown);
      break;
    }
  }
}

void cCountryAI::collectCarrierTargets(cFleet* fleet, std::vector<sHexCoord>& out, int category,
                                       std::vector<sHexCoord>* zoneHexes, bool* zoneFound) const {
  if (!country || !fleet || !game_.map) return;
  cSeaGraph& graph = game_.seaGraph;
  if (!graph.isValidId(fleet->seaNodeId)) return;
  sWezelGrafuMorz& node = graph.node(fleet->seaNodeId);
  actions::seeShipsAt(game_, fleet->seaNodeId, country->id, true);
  const cMap& map = *game_.map;
  const auto enemyUnit = [&](const cUnit* u) { return u && country->isAtWarWith(u->countryId); };

  if (category == 0) {
    for (const sSeaEdge& e : node.edges) {
      if (!graph.isValidId(e.to)) continue;
      const sWezelGrafuMorz& port = graph.node(e.to);
      if (!port.isPort() || port.countEnemyShipsSeen() <= 0 || !map.isInside(port.mainX, port.mainY)) continue;
      const cUnit* u = map.getHex(port.mainX, port.mainY)->unit;
      if (enemyUnit(u) && isShownVisibility(u)) out.push_back({port.mainX, port.mainY});
    }
    return;
  }
  if (category < 5 || category > 8) return;
  std::vector<sHexCoord> found;
  std::vector<sHexCoord>& candidates = zoneHexes ? *zoneHexes : found;
  if (!zoneHexes || !zoneFound || !*zoneFound) {
    candidates.clear();
    // The zone's land hexes from the map's index of coastal hexes, in map
    // order, rather than a walk of the whole map.
    const int zone = node.isPort() ? graph.getSeaZoneOfPort(node.id) : node.id;
    for (const sHexCoord& c : map.getCoastalHexes(zone))
      if (enemyUnit(map.getHex(c.x, c.y)->unit)) candidates.push_back(c);
    if (zoneFound) *zoneFound = true;
  }
  for (const sHexCoord& h : candidates) {
    const cHex* hex = map.getHex(h.x, h.y);
    const cUnit* u = hex->unit;
    if (!enemyUnit(u)) continue;
    const bool enemyCity = hex->city && country->isAtWarWith(hex->controller);
    bool take = false;
    switch (category) {
      case 5: take = u->isAir() && enemyCity; break;
      case 6: take = u->isAir() && !hex->city && isShownVisibility(u); break;
      case 7: take = u->isLand() && enemyCity; break;
      case 8: take = u->isLand() && !hex->city && isShownVisibility(u); break;
      default: break;
    }
    if (take) out.push_back(h);
  }
}

void cCountryAI::showStrikeResult(sCombatResultInfo& result, cHex* hex, bool shown) {
  const bool presented = shown && game_.temp.showActions && hex && game_.map;
  vsk::Presentation& screen = vsk::presentation();
  if (presented) {
    const int index = game_.map->indexOf(hex);
    const int col = index >= 0 ? index % game_.map->width : 0, row = index >= 0 ? index / game_.map->width : 0;
    screen.centerMapOnHex(col, row, true);
    screen.pause(fleetDelayMs(kDelayAICombatBefore));
    actions::mark(*hex, mark::kAiAction, -1);
    screen.pause(fleetDelayMs(kDelayAICombatBefore));
    // Unseen strikes take no wall time.
    screen.pause(fleetDelayMs(kDelayAICombatAfter));
    const float delay = getDelay(kDelayAICombatResult);
    if (delay != 0.0f) screen.showCombatResult(result, delay);
  }
  result.reset();
  if (hex) actions::unmark(*hex, mark::kAiAction);
}

bool cCountryAI::hasNavalSuperiority(int seaNodeId) const {
  if (!country) return true;
  std::list<cJednostkaMorska*> attackers, defenders;
  int soft = 0;
  const float attack = game_.collectAlliedShipsAtNode(country->id, seaNodeId, attackers, soft);
  const float defence = game_.collectEnemyShipsAtNode(country->id, seaNodeId, defenders);
  // With no attacker joined the ratio is infinite by rule.
  const bool noAttacker = attackers.empty() || attack <= 0.0f;
  const float ratio = noAttacker ? std::numeric_limits<float>::infinity() : defence / attack;
  const float density =
      attackers.empty() ? 0.0f : static_cast<float>(soft) / static_cast<float>(attackers.size());
  vsk::logFormat(
    "AID:Sprawdzanie przewagi - Power ataku: %f, Power obrony: %f, Przewaga (Power obrony/power ataku): "
    "%f,Gestosc celow miekkich (Ilosc miekkich celow/Liczba atakujacych): %f",
    static_cast<double>(attack), static_cast<double>(defence), static_cast<double>(ratio),
    static_cast<double>(density));
  if (defenders.size() <= 1) return true;
  if (ratio >= 1.0f) return false;
  if (ratio >= 0.3f && soft > 2) return false;
  if (ratio < 0.3f && density >= 0.5f) return false;
  return true;
}

void cCountryAI::assignFleetsToPatrolZones() {
  if (!country) return;
  // Patrols are given anew every turn.
  std::list<cFleet*> fleets;
  collectOwnFleets(fleets);
  std::list<cUnit*> ships;
  collectOwnShips(ships);
  for (cFleet* f : fleets)
    if (f->aiOrder == fleet_order::kPatrol) f->aiOrder = fleet_order::kNone;
  if (country->aiData.SeaZonesToPatrol.empty()) return;
  assignShipsToPatrolZones(fleets, ships);
  splitFleetsIntoPatrols();
  removeEmptyOwnFleets();
  sailPatrols();
}

// The free strength is spread evenly over the zones: each free ship in turn
// takes the zone being filled, which passes to the next once its quota is
// exceeded (the last zone takes the rest).
void cCountryAI::assignShipsToPatrolZones(const std::list<cFleet*>& fleets, const std::list<cUnit*>& ships) {
  const auto& patrols = country->aiData.SeaZonesToPatrol;
  int total = 0;
  for (cFleet* f : fleets)
    if (f->aiOrder == fleet_order::kNone) total += f->getTotalHp();
  const int average = total / static_cast<int>(patrols.size());
  auto entry = patrols.begin();
  int quota = patrolHpQuota(game_, *country, entry->first, average);
  int sum = 0;
  for (cUnit* u : ships) {
    auto* ship = asNaval(u);
    if (!ship->fleet || ship->fleet->aiOrder != fleet_order::kNone) continue;
    ship->assignedSeaZone = entry->first;
    sum += ship->hp;
    if (sum > quota && std::next(entry) != patrols.end()) {
      ++entry;
      quota = patrolHpQuota(game_, *country, entry->first, average);
      sum = 0;
    }
  }
}

// The free fleets are split by their ships' zones, one split at a time (the
// fleet list is read again after each); a fleet whose ships share a zone, or
// that cannot be split, is given its patrol.
void cCountryAI::splitFleetsIntoPatrols() {
  bool warned = false;
  for (bool split = true; split;) {
    split = false;
    std::list<cFleet*> own;
    collectOwnFleets(own);
    for (cFleet* f : own) {
      if (f->aiOrder != fleet_order::kNone || f->units.empty()) continue;
      int zone = -1;
      if (f->getCommonSeaZone(zone)) {
        givePatrol(*f, f->units.front()->assignedSeaZone, warned);
        continue;
      }
      if (!actions::splitFleet(game_, *f, zone)) {
        givePatrol(*f, f->units.front()->assignedSeaZone, warned);
        continue;
      }
      split = true;
      break;
    }
  }
}

void cCountryAI::givePatrol(cFleet& f, int zone, bool& warned) {
  if (!canSailTo(f, zone)) {
    zone = otherPatrolZone(f, zone);
    if (zone < 0) return;
  }
  f.aiOrder = fleet_order::kPatrol;
  f.aiDestinationNode = zone;
  if (f.units.front()->type == unit_type::kSubmarine) {
    f.formation = cFleet::kRaiders;
    return;
  }
  f.formation = patrolFormation(zone, warned);
}

bool cCountryAI::canSailTo(const cFleet& f, int zone) const {
  std::vector<int> path;
  return f.seaNodeId == zone || (game_.seaGraph.isValidId(f.seaNodeId) && game_.seaGraph.isValidId(zone) &&
                                 game_.seaGraph.findPath(f.seaNodeId, zone, country->id, true, path));
}

// A zone the fleet has no way to (the Black Sea behind an enemy strait)
// gives way to the first zone of the list it can reach, else to where it
// is: a patrol that cannot sail would try again every turn.
int cCountryAI::otherPatrolZone(cFleet& f, int zone) {
  int other = -1;
  // Nothing moves while the zones are weighed: one search from the fleet's
  // node answers for every zone, with findPath's answers and log lines.
  std::optional<cSeaReach> reach;
  for (const auto& entry : country->aiData.SeaZonesToPatrol) {
    bool reached = f.seaNodeId == entry.first;
    if (!reached && game_.seaGraph.isValidId(f.seaNodeId) && game_.seaGraph.isValidId(entry.first)) {
      if (!reach) reach.emplace(game_.seaGraph, f.seaNodeId, country->id, true);
      reached = reach->reaches(entry.first);
    }
    if (reached) {
      other = entry.first;
      break;
    }
  }
  // Said once, not every turn it stays so.
  const int next = other >= 0 ? other : f.seaNodeId;
  if (f.aiDestinationNode != next)
    vsk::logLine(other >= 0 ? vsk::format("AI of %s: fleet %s has no way to sea zone %d; it patrols zone %d",
                                          countryName(), f.name, zone, other)
                            : vsk::format("AI of %s: fleet %s has no way to sea zone %d nor to another; it stays",
                                          countryName(), f.name, zone));
  if (other < 0) f.aiDestinationNode = f.seaNodeId;  // no order: it holds where it is
  return other;
}

// The zone's patrol value as a formation; a value that is none is taken as
// regular, said once a call.
int cCountryAI::patrolFormation(int zone, bool& warned) const {
  int value = country->aiData.getSeaZonePatrolValue(zone);
  if (value != 0 && value != 1) {
    if (!warned)
      vsk::logFormat("AI of %s: patrol value %d of sea zone %d is no formation, regular taken", countryName(), value,
                     zone);
    warned = true;
    value = 0;
  }
  return value;
}

void cCountryAI::removeEmptyOwnFleets() {
  std::list<cFleet*> own;
  collectOwnFleets(own);
  for (cFleet* f : own)
    if (f->units.empty()) actions::removeFleet(*f);
}

void cCountryAI::sailPatrols() {
  std::list<cFleet*> own;
  collectOwnFleets(own);
  for (int id : fleetIdsOf(own)) {
    cFleet* f = fleetById(game_.fleets, id);
    if (!f || f->aiOrder != fleet_order::kPatrol || f->hasMoved) continue;
    if (f->seaNodeId != f->aiDestinationNode && game_.seaGraph.isValidId(f->aiDestinationNode))
      sailToDestination(game_, *f);
  }
}

void cCountryAI::moveTransportFleet(cFleet* fleet) {
  if (!fleet) return;
  const int id = fleet->id;
  if (game_.seaGraph.isValidId(fleet->aiDestinationNode) && fleet->seaNodeId != fleet->aiDestinationNode)
    sailToDestination(game_, *fleet);
  if (fleet->seaNodeId != fleet->aiDestinationNode) return;
  // Each unloading kills its ship: the walk starts again at the first ship,
  // and the fleet goes with its last one.
  for (bool again = true; again;) {
    again = false;
    cFleet* f = fleetById(game_.fleets, id);
    if (!f) return;
    for (cJednostkaMorska* ship : f->units) {
      if (ship->type != unit_type::kCargoShip || !actions::unloadCargo(*ship)) continue;
      again = true;
      break;
    }
  }
}
