#include "units/fleet.h"

#include <algorithm>

#include "core/fatal.h"
#include "core/format.h"
#include "units/unit.h"
#include "world/sea_graph.h"
#include "world/world_host.h"

namespace {
cSeaGraph* currentSeaGraph() {
  cWorldHost* host = worldHost();
  return host ? host->getSeaGraph() : nullptr;
}
}  // namespace

sWezelGrafuMorz* cFleet::getSeaNode() const {
  cSeaGraph* graph = currentSeaGraph();
  return graph && graph->isValidId(seaNodeId) ? &graph->node(seaNodeId) : nullptr;
}

int cFleet::hopsToFriendlyPort() const {
  const sWezelGrafuMorz* node = getSeaNode();
  return node ? node->hopsToFriendlyPort(countryId) : 0;
}

bool cFleet::leaveEnemyPort() {
  cSeaGraph* graph = currentSeaGraph();
  if (!graph || !graph->isValidId(seaNodeId)) return false;
  const int zone = graph->getSeaZoneOfPort(seaNodeId);
  if (!graph->isValidId(zone)) return false;
  vsk::logLine(vsk::format("%s left port which became enemy controlled and moved to %s", name, graph->node(zone).name));
  seaNodeId = zone;
  return true;
}

// Fleet movement (movement points, the walk along the path) comes with the
// fleet code; until then a fleet stays where it is.
void cFleet::moveTo(int /*targetNodeId*/) {}

int cFleet::rollAttackSum() const {
  int sum = 0;
  for (const cJednostkaMorska* ship : units) sum += ship->rollTypeValue();
  return sum;
}

void cFleet::addUnit(cJednostkaMorska* unit) {
  if (!unit || std::find(units.begin(), units.end(), unit) != units.end()) return;
  units.push_back(unit);
  unit->fleet = this;
  unit->fleetId = id;
}

void cFleet::removeUnit(const cJednostkaMorska* unit) {
  auto it = std::find(units.begin(), units.end(), unit);
  if (it == units.end()) return;
  (*it)->fleet = nullptr;
  units.erase(it);
}
