// The computer player ships idle land units by sea to ports that serve its
// fronts: the ports are planned front by front, the units march to their
// embarkation port (orders 10 and 11) and board cargo fleets there.
#include <algorithm>
#include <optional>

#include "ai/country_ai.h"
#include "core/delays.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "game/actions.h"
#include "game/gra.h"
#include "platform/presentation.h"
#include "units/fleet.h"
#include "units/naval_rules.h"
#include "units/unit_cast.h"
#include "world/city.h"
#include "world/city_graph.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/strategic_moves.h"

namespace {

int transportDelayMs(int which) { return vsk::truncateToInt(static_cast<double>(getDelay(which))); }

// Returns true only when the city was added. The list keeps the order of adding, which matters for
// front ports: the first one added becomes the destination of the whole sailing.
bool transportAddOnce(std::vector<cCity*>& list, cCity* city) {
  if (std::find(list.begin(), list.end(), city) != list.end()) return false;
  list.push_back(city);
  return true;
}

// A land unit without an order, which the transports may carry.
bool transportIdle(const cUnit* u) { return u->isLand() && asLand(u)->aiOrder == ai_order::kIdle; }

}  // namespace

// Ascending order: a front with ratio 0.5 is planned before one with 1.2.
bool lessFrontRatio(const sFront& a, const sFront& b) { return a.ratio < b.ratio; }

// The order of steps matters. Fronts are sorted first because planning walks them in that order,
// and marching comes before loading because only the march sets kAtTransportPort, which loading
// demands. The march also runs when no front port is found, so units already under
// kToTransportPort keep moving.
void cCountryAI::transportUnitsToFronts() {
  if (!country) return;
  vsk::logLine(L"Transporting sea units to fronts");
  if (!hasUnitsToTransport()) return;
  sortFrontsForTransport();
  std::vector<cCity*> frontPorts;
  {
    // The ports are only planned here: no city changes hands, so each
    // port's overland reach holds throughout.
    const cCityGraph::cReachScope reachScope(game_.cityGraph);
    frontPorts = planTransportPorts(friendlyPorts());
  }
  marchToEmbarkationPorts();
  // Without a front port there is no destination, and front() on an empty vector is undefined.
  if (frontPorts.empty()) return;
  // Every unit loaded in this call gets the same destination: the sea node of the first port found
  // for the earliest sorted front that has one.
  loadUnitsAtPorts(frontPorts.front()->getSeaNodeId());
}

bool cCountryAI::hasUnitsToTransport() const {
  if (fronts.empty()) {
    vsk::logLine(L"No open fronts... aborting procedure.");
    return false;
  }
  // An empty unit list also satisfies none_of, so a country without land units stops here too.
  if (std::none_of(ownLandUnits.begin(), ownLandUnits.end(), transportIdle)) {
    vsk::logLine(L"No own idle land units (idle = no order). Aborting procedure.");
    return false;
  }
  return true;
}

void cCountryAI::sortFrontsForTransport() {
  vsk::logLine(L"Fronts before sort:");
  for (const sFront& f : fronts) f.printShort();
  fronts.sort(lessFrontRatio);  // std::list::sort is stable
  vsk::logLine(L"Fronts after sort:");
  for (const sFront& f : fronts) f.printShort();
}

// Goes by who controls the port, not who owns it. The result keeps the order of the game's cities,
// which later decides ties between ports.
std::vector<cCity*> cCountryAI::friendlyPorts() const {
  std::vector<cCity*> ports;
  for (cCity* c : game_.cities) {
    if (!c->isPort()) continue;
    const int controller = c->getControllerId();
    if (controller == country->id || country->isAlliedWith(controller)) ports.push_back(c);
  }
  return ports;
}

// Both lists grow from front to front and are not cleared. A port found for the first front
// therefore still counts as a destination, and as a place to embark, while the later fronts are
// planned.
std::vector<cCity*> cCountryAI::planTransportPorts(const std::vector<cCity*>& friendly) {
  std::vector<cCity*> frontPorts, embarkationPorts;
  for (const sFront& front : fronts) {
    if (front.isLoneCityFront(country->id)) continue;
    addFrontPorts(front, friendly, frontPorts);
    addEmbarkationPorts(friendly, frontPorts, embarkationPorts);
    // Units are sent only when there is a port to leave from and one to sail to; a later front may
    // still supply what is lacking.
    if (frontPorts.empty() || embarkationPorts.empty()) continue;
    sendIdleUnitsToPorts(embarkationPorts);
  }
  return frontPorts;
}

// A port serves the front when it is one of the front's cities or reaches one of them overland for
// this country. One match is enough, so the inner loop stops there.
void cCountryAI::addFrontPorts(const sFront& front, const std::vector<cCity*>& friendly,
                               std::vector<cCity*>& frontPorts) const {
  for (cCity* port : friendly) {
    for (const sCityGraphNode* node : front.nodes) {
      if (!node->city) continue;
      if (node->city == port || game_.cityGraph.reaches(port, node->city, country->id)) {
        transportAddOnce(frontPorts, port);
        break;
      }
    }
  }
}

// A port qualifies when a sea route leads from it to some other front port. With B and C as front
// ports, A joins if it reaches either, and B joins only if it reaches C.
void cCountryAI::addEmbarkationPorts(const std::vector<cCity*>& friendly, const std::vector<cCity*>& frontPorts,
                                     std::vector<cCity*>& embarkationPorts) const {
  for (cCity* port : friendly) {
    // Nothing moves while the ports are weighed: one search from the port
    // answers for every front port, with findPath's answers and log lines.
    int from = 0;
    std::optional<cSeaReach> reach;
    for (cCity* frontPort : frontPorts) {
      if (frontPort == port) continue;
      if (from == 0) from = port->getSeaNodeId();
      const int to = frontPort->getSeaNodeId();
      // Two ports on the same sea node need no voyage between them, and IDs the graph does not
      // know must not enter the search.
      if (from == to || !game_.seaGraph.isValidId(from) || !game_.seaGraph.isValidId(to)) continue;
      // The search is made at the first usable pair, so a port without one costs nothing, and the
      // later front ports share it.
      if (!reach) reach.emplace(game_.seaGraph, from, country->id, true);
      if (!reach->reaches(to)) continue;
      vsk::logFormat("tempus7 %s: polaczenie %s -> %s jest!", countryName(), port->getName(), frontPort->getName());
      transportAddOnce(embarkationPorts, port);
      break;
    }
  }
}

// Gives each idle unit the port with the fewest hops. For hops of 4, 3 and 3 the second port wins,
// as a tie keeps the earlier one. A unit with no usable port gets no order here and is tried again
// for the next front.
void cCountryAI::sendIdleUnitsToPorts(const std::vector<cCity*>& embarkationPorts) {
  for (cUnit* u : ownLandUnits) {
    if (!transportIdle(u)) continue;
    auto* land = asLand(u);
    cCity* best = nullptr;
    int bestHops = 0;
    for (cCity* port : embarkationPorts) {
      if (!game_.strategicMoves || !game_.strategicMoves->canMoveStrategically(land, port)) continue;
      const int hops = land->getHopsToCity(port->x, port->y);
      if (hops == -1) continue;
      if (!best || hops < bestHops) {
        best = port;
        bestHops = hops;
      }
    }
    if (best) land->planOrderPath(ai_order::kToTransportPort, best->x, best->y, bestHops);
  }
}

// Tries the faster or farther-sighted moves first and falls through to the next only when one
// reports no movement: towards the ultimate target if there is one (-1 means none), then
// strategically towards the port, then by an ordinary move.
void cCountryAI::marchToEmbarkationPorts() {
  for (cUnit* u : ownLandUnits) {
    if (!u->isLand()) continue;
    auto* land = asLand(u);
    if (land->aiOrder != ai_order::kToTransportPort) continue;
    bool moved = false;
    if (land->aiUltimateTargetX != -1) {
      moved = tryStrategicMoveTowards(land, land->aiUltimateTargetX, land->aiUltimateTargetY, 1);
      if (!moved) moved = actions::moveLandTowardsUltimateTarget(*land);
    }
    if (!moved) moved = tryStrategicMoveTowards(land, land->aiTargetX, land->aiTargetY, 1);
    if (!moved) {
      const int before = land->actionPoints;
      operationalMoveRange(*land);
      actions::moveLandTowards(*land, land->aiTargetX, land->aiTargetY);
      // An ordinary move that spends no action points ends the march: 5 before and 5 after sets
      // the order, while 5 and 2 leaves the unit marching. This does not prove that a port is
      // near, so loadOntoTransport looks for one itself.
      if (land->actionPoints == before) land->aiOrder = ai_order::kAtTransportPort;
    }
  }
}

// Loaded units are off the map for the rest of the turn: they leave the list
// once every unit has been tried.
void cCountryAI::loadUnitsAtPorts(int destination) {
  std::vector<cUnit*> loaded;
  for (cUnit* u : ownLandUnits) {
    if (!u->isLand()) continue;
    if (loadOntoTransport(*asLand(u), destination)) loaded.push_back(u);
  }
  for (cUnit* u : loaded) ownLandUnits.remove(u);
}

// Returns true only when the unit really went aboard, since the caller then drops it from
// ownLandUnits. A unit turned away by the checks before loading keeps its order and can be tried
// again on a later call.
bool cCountryAI::loadOntoTransport(cJednostkaLadowa& land, int destination) {
  if (land.aiOrder != ai_order::kAtTransportPort || land.actionPoints <= 0) return false;
  int px = -1, py = -1;
  if (!land.findAdjacentFriendlyPort(px, py) || !game_.map || !game_.map->isInside(px, py)) return false;
  const cCity* port = game_.map->getHex(px, py)->city;
  // Stricter than friendlyPorts: an ally's port does not do, the unit's own country must control
  // it.
  if (!port || port->getControllerId() != land.countryId) return false;
  // Only types 0 to 6 have a cost slot; for others the lookup is skipped and the cost is 0.
  const int cost =
      land.type >= 0 && land.type <= 6 ? country->rules.intAt(naval_rules::seaTransportCostSlot(land.type)) : 0;
  if (country->transportPoints < cost) {
    auto& queue = country->aiData.PurchaseQueue;
    // Removing the entry before putting it in front keeps it single however many units fall short:
    // 3, 1, 2, 1 becomes 1, 3, 2.
    queue.remove(1);
    queue.push_front(1);
    return false;
  }
  vsk::logFormat("%s meets all conditions and will be loaded onto transport to go to front", land.name);
  vsk::Presentation& screen = vsk::presentation();
  const bool shown = land.isVisible() && game_.temp.showActions;
  if (shown) {
    vsk::logFormat("[AI] %ls: Loading %s onto transport", countryName(), land.name);
    screen.centerMapOnHex(land.hexX, land.hexY, true);
    screen.pause(transportDelayMs(kDelayAIMoveBefore));
  }
  const actions::sFleetOrders orders{
      .portX = px, .portY = py, .order = fleet_order::kTransport, .destinationNode = destination};
  const actions::Result loaded = actions::loadOntoShip(game_, land, false, actions::Mode::kExecute, &orders);
  if (!loaded) vsk::logFormat("[AI] %ls: %s is not loaded (%hs)", countryName(), land.name, loaded.key());
  if (shown) screen.pause(transportDelayMs(kDelayAIMoveAfter));
  return loaded.done();
}
