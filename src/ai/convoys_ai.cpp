// The computer player's supply convoys: city groups cut off over land from
// the country's supply sources get a convoy from the nearest supply port.
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "ai/country_ai.h"
#include "core/fatal.h"
#include "core/format.h"
#include "game/actions.h"
#include "game/gra.h"
#include "units/convoy.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/country/units_to_supply.h"
#include "world/sea_graph.h"
#include "world/strategic_moves.h"

namespace {

// The node counts of the sea paths between cities for the country, 0 where
// there is none. One search from each departure answers for every
// destination, with findPath's answers and log lines; a set holds while
// nothing moves, so each look for a convoy takes a new one.
class cConvoyPaths {
 public:
  cConvoyPaths(cGra& game, int countryId) : game_(game), countryId_(countryId) {}
  int length(const cCity* from, const cCity* to) {
    const int a = from->getSeaNodeId(), b = to->getSeaNodeId();
    if (!game_.seaGraph.isValidId(a) || !game_.seaGraph.isValidId(b)) return 0;
    auto it = searches_.find(a);
    if (it == searches_.end()) it = searches_.try_emplace(a, game_.seaGraph, a, countryId_, true).first;
    return it->second.pathLength(b);
  }

 private:
  cGra& game_;
  int countryId_;
  std::map<int, cSeaReach> searches_;  // by departure node
};

// The port of the first city group, not among `tried`, that needs a convoy;
// its group goes into `tried`.
cCity* convoyTargetOf(cGra& game, const cCountry& country, const std::vector<cCity*>& supplyPorts,
                      cConvoyPaths& paths, std::set<std::size_t>* tried) {
  if (!game.strategicMoves || !game.convoys) return nullptr;
  const tTopographyList& groups = game.strategicMoves->getGroups(country.id);
  // Nothing moves during the walk of the groups: the country's units are
  // found once, when the first group asks.
  std::optional<cUnitsToSupply> units;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (tried && tried->count(g)) continue;
    const auto& cities = groups[g].cities;
    const bool skip = std::any_of(cities.begin(), cities.end(), [&](const cCity* c) {
      return std::find(supplyPorts.begin(), supplyPorts.end(), c) != supplyPorts.end() ||
             game.convoys->hasConvoyTo(c, country.id);
    });
    // A group where none of the country's units could draw on a convoy
    // would see it refused at every impulse.
    if (skip) continue;
    if (!units) units.emplace(country);
    if (!units->inGroup(groups[g])) continue;
    for (cCity* city : cities) {
      if (!city || !city->isPort()) continue;
      for (const cCity* port : supplyPorts)
        if (paths.length(port, city) > 0) {
          if (tried) tried->insert(g);
          return city;
        }
    }
    // A group without a reachable port is passed over.
  }
  return nullptr;
}

}  // namespace

cCity* cCountryAI::findCityToSupply(const std::vector<cCity*>& supplyPorts) const {
  if (!country) return nullptr;
  cConvoyPaths paths(game_, country->id);
  return convoyTargetOf(game_, *country, supplyPorts, paths, nullptr);
}

void cCountryAI::planSupplyConvoys() {
  if (!country || !game_.convoys) return;
  actions::dropFirstConvoy(game_, country->id);
  // A country without sea transport points (a landlocked one) plans none:
  // every such convoy would stand refused.
  if (country->getTotalTransportPoints() <= 0) return;
  std::vector<cCity*> ports;
  collectSupplyPorts(ports);
  // Each group is tried once: a convoy the manager refuses would leave the
  // same group wanting one for ever.
  std::set<std::size_t> tried;
  for (;;) {
    cConvoyPaths paths(game_, country->id);
    cCity* target = convoyTargetOf(game_, *country, ports, paths, &tried);
    if (!target) break;
    cCity* from = nullptr;
    int shortest = 0;
    for (cCity* port : ports) {
      const int length = paths.length(port, target);
      if (length > 0 && (!from || length < shortest)) {
        from = port;
        shortest = length;
      }
    }
    if (!from) break;
    if (!actions::addSupplyConvoy(game_, *from, *target, country->id))
      vsk::logFormat("AI of %s: no supply convoy from %s to %s", countryName(), from->getName(),
                     target->getName());
  }
}
