// The computer player's deployment: ready units of the reserve pools onto
// the map, land units to the weakest fronts, air units to the richest
// cities off the fronts, ships into the first own port.
#include <set>

#include "ai/country_ai.h"
#include "core/delays.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "game/actions.h"
#include "game/gra.h"
#include "platform/presentation.h"
#include "units/unit_cast.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/sea_graph.h"

namespace {

// Places a computer country's waiting units one at a time. Land and air share one loop, differing
// only in the pool read and the way a city is picked; ships follow the same pattern with ports.
// Each pass gathers places and units afresh, takes the first unit and leaves the placing to the
// actions functions, whose result decides whether the unit counts as refused. A loop ends once no
// place is left or no unit remains outside its refused set.
int deployDelayMs(int which) { return vsk::truncateToInt(static_cast<double>(getDelay(which))); }

}  // namespace

void cCountryAI::collectDeployCities(std::vector<cCity*>& out) const {
  if (!country || !game_.map) return;
  const cMap& map = *game_.map;
  const bool atWar = country->isAtWarWithAnyone();
  // Integer division rounds down: a maximum of 9 gives 4, so in wartime a city with supply 4
  // passes and one with 3 does not. In peace supply is not looked at.
  const int halfSupply = game_.maximumSupplyOf(country->id) / 2;
  // Country ids count from 1, the supply list from 0. A list too short for this country reads as
  // supply 0.
  const std::size_t slot = static_cast<std::size_t>(country->id - 1);
  for (cCity* city : game_.cities) {
    if (city->type == cCity::kResources || !map.isInside(city->x, city->y)) continue;
    const cHex* hex = map.getHex(city->x, city->y);
    if (hex->controller != country->id) continue;
    if (atWar) {
      const int supply = slot < city->supplyByCountry.size() ? city->supplyByCountry[slot] : 0;
      if (supply < halfSupply) continue;
    }
    // The city's own hex being empty is enough. Otherwise the search stops at the first neighbour
    // that is empty, own and land; a null neighbour counts as no room.
    bool room = hex->unit == nullptr;
    for (int d = 0; d < 6 && !room; ++d) {
      const cHex* n = map.getNeighbour(city->x, city->y, d);
      room = n && !n->unit && n->controller == country->id && n->isLand();
    }
    if (room) out.push_back(city);
  }
}

void cCountryAI::deployReserveUnits(bool air) {
  if (!country) return;
  vsk::Presentation& screen = vsk::presentation();
  // A unit the map refused is not tried again this turn.
  std::set<const cUnit*> refused;
  // Cities are collected again on every pass because the unit just placed may have filled the last
  // free hex around one. The loop relies on each pass either refusing a unit or taking it out of
  // the reserve.
  for (;;) {
    std::vector<cCity*> cities;
    collectDeployCities(cities);
    std::list<cUnit*> units;
    if (air)
      collectReserveAirUnits(units);
    else
      collectReserveLandUnits(units);
    // Without this filter a refused unit would stay at the front and be tried forever.
    units.remove_if([&](const cUnit* u) { return refused.count(u) != 0; });
    if (cities.empty() || units.empty()) return;
    auto* unit = asLandOrAir(units.front());
    cCity* city = air ? pickRichestCityOffFront(cities) : pickCityOnWeakestFront(cities);
    int x = -1, y = -1;
    if (city) city->findDeployHex(*country, x, y);
    // With no city picked there is no hex to try, so the unit is set aside and the next one gets
    // its turn.
    if (!city) {
      refused.insert(unit);
      continue;
    }
    if (const actions::Result done = actions::deployNear(game_, *unit, x, y, actions::Actor::kComputer); !done) {
      vsk::logFormat("[AI] %s: %s not deployed at (%i, %i): %s", countryName(), unit->name, x, y, done.key());
      refused.insert(unit);
      continue;
    }
    actions::setVisibility(*unit, 0);
    if (const cCountry* viewer = game_.temp.lastHumanCountry) actions::updateVisibility(*unit, viewer->id);
    // Shown, the unit appears after the map is centred on it, and is then
    // as the viewer sees it: the game goes on the same whoever watches.
    if (const int seen = unit->visibility; (seen == 5 || seen == 6) && game_.temp.showActions) {
      actions::setVisibility(*unit, 0);
      screen.centerMapOnHex(unit->hexX, unit->hexY, true);
      screen.pause(deployDelayMs(kDelayAIDeployBefore));
      actions::setVisibility(*unit, seen);
      screen.pause(deployDelayMs(kDelayAIDeployAfter));
    }
  }
}

void cCountryAI::deployLandUnits() { deployReserveUnits(false); }
void cCountryAI::deployAirUnits() { deployReserveUnits(true); }

void cCountryAI::collectOwnPorts(std::vector<cCity*>& out) const {
  if (!country || !game_.map) return;
  for (const sWezelGrafuMorz& node : game_.seaGraph.nodes()) {
    if (!node.isPort() || !game_.map->isInside(node.mainX, node.mainY)) continue;
    const cHex* hex = game_.map->getHex(node.mainX, node.mainY);
    if (hex->controller == country->id && hex->city) out.push_back(hex->city);
  }
}

void cCountryAI::collectReadyNavalUnits(std::list<cUnit*>& out) const {
  if (!country) return;
  for (cJednostkaMorska* ship : game_.navalReservePool)
    if (ship->countryId == country->id && ship->availableInTurns == 0) out.push_back(ship);
}

void cCountryAI::deployNavalUnits() {
  if (!country) return;
  std::set<const cUnit*> refused;
  for (;;) {
    std::vector<cCity*> ports;
    collectOwnPorts(ports);
    std::list<cUnit*> ships;
    collectReadyNavalUnits(ships);
    ships.remove_if([&](const cUnit* u) { return refused.count(u) != 0; });
    // This check must come before both front() calls, which are undefined on an empty list.
    if (ports.empty() || ships.empty()) return;
    auto* ship = asNaval(ships.front());
    // Ports keep the order of the sea graph's nodes, so ships go to the same one while it stays in
    // own hands. A ship refused there is not offered another port in this call.
    cCity* port = ports.front();
    vsk::logFormat("%s is deploying %s in %s", countryName(), ship->name, port->name);
    if (!actions::deployShip(game_, *ship, port->getSeaNodeId(), actions::Actor::kComputer)) {
      refused.insert(ship);
      continue;
    }
    vsk::logLine(L"Deployment succesful.");
  }
}
