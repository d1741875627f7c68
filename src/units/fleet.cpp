#include "units/fleet.h"

#include <algorithm>

#include "units/unit.h"

// The sea-graph operations of a fleet come with the fleet movement; until
// then a fleet reports no node and does not move.
sWezelGrafuMorz* cFleet::getSeaNode() const { return nullptr; }

int cFleet::hopsToFriendlyPort() const { return 0; }

bool cFleet::leaveEnemyPort() { return false; }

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
