// Fleet reach on the bundled scenario's sea graph, and the removal of one ship
// among many fleets.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "core/fatal.h"
#include "core/paths.h"
#include "core/services.h"
#include "game/gra.h"
#include "support/drop_log.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/countries_file.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/sea_graph.h"

namespace {

namespace fs = std::filesystem;

// Times two fleet operations on a game loaded from the scenario's files: the search for the nodes
// a fleet can reach, and the removal of a ship. ScenarioGame does the loading in its constructor,
// rules first and sea graph last, and addShip() enters a ship both in its fleet and in the game's
// list. The benchmarks place their fleets straight on sea nodes before the timed loop. The reach
// search repeats on one unmoved fleet, while the removal adds a ship and kills it within the same
// round.
fs::path scenarioFolder() {
  const char* root = std::getenv("VSK_SOURCE_DIR");
  return fs::path(root ? root : VSK_SOURCE_DIR) / "data" / "scenarios" / "Europe1939";
}

// The scenario's rules, countries, map, cities and sea graph in a game.
struct ScenarioGame {
  ScenarioGame() {
    vsk::startCoreServices();
    vsk::setLogSink(&vsk::test::dropLogLine);
    const fs::path dir = scenarioFolder();
    game.rules.load(vsk::widePath(dir) + L"/%s", nullptr, game.rules);
    sCountriesFileOptions options;
    options.globalRules = &game.rules;
    options.rulesFolder = dir;
    loadCountries(dir, options, game.countries);
    game.relations.load(dir, static_cast<int>(game.countries.size()));
    game.setMap(new cMap(dir));
    vsk::readCitiesFile(dir / "cities.csv", *game.map, game.cities);
    game.seaGraph.setMap(game.map);
    game.seaGraph.readSeaNodesFile(dir / "sea_nodes.csv", *game.map, game.cities);
    game.seaGraph.readSeaEdgesFile(dir / "sea_edges.csv");
  }
  // Falls back to id 1 when no country has that name, so a misspelt name gives no error.
  int country(const wchar_t* name) const {
    for (const cCountry* c : game.countries)
      if (c->name == name) return c->id;
    return 1;
  }
  cJednostkaMorska* addShip(cFleet* fleet, int type) {
    auto* ship = new cJednostkaMorska();
    ship->countryId = fleet->countryId;
    ship->setType(type);
    ship->hp = ship->maxHp = 3;
    fleet->addUnit(ship);
    game.navalUnits.push_back(ship);
    return ship;
  }
  cGra game;
};

void BM_FleetReachBundledGraph(benchmark::State& state) {
  ScenarioGame s;
  const int germany = s.country(L"Germany");
  // Set after the scenario is loaded, so the loaded rules can't replace the 4.
  s.game.rules.setIntAt(842, 4);  // "MovementPointsForNavalUnit/Fleets"
  s.game.temp.currentCountry = s.game.getCountry(germany);
  auto* fleet = new cFleet();
  fleet->countryId = germany;
  fleet->seaNodeId = s.game.seaGraph.findNodeIdAtHex(39, 31);  // Kiel
  s.game.fleets.push_back(fleet);
  for (int type : {41, 42, 43}) s.addShip(fleet, type);
  int reached = 0;
  for (auto _ : state) {
    reached = fleet->computeReachableNodes();
    benchmark::DoNotOptimize(reached);
  }
  state.counters["nodes"] = static_cast<double>(s.game.seaGraph.size());
  state.counters["reached"] = reached;
}
BENCHMARK(BM_FleetReachBundledGraph);

// 300 fleets of three ships on the bundled graph; each round adds one ship to
// a fleet and kills it, so the game keeps 900 ships.
void BM_KillOneShipAmong900(benchmark::State& state) {
  ScenarioGame s;
  const int n = static_cast<int>(s.game.countries.size());
  const int nodes = static_cast<int>(s.game.seaGraph.size());
  std::vector<cFleet*> fleets;
  for (int i = 0; i < 300; ++i) {
    auto* fleet = new cFleet();
    fleet->id = i + 1;
    // Ids run from 1 to n in turn, so the fleets are shared out evenly among the countries.
    fleet->countryId = 1 + i % n;
    // Steps of 7 spread the fleets: i = 0, 1, 2 give nodes 1, 8, 15. The remainder keeps the id
    // between 1 and nodes.
    fleet->seaNodeId = 1 + (i * 7) % nodes;
    s.game.fleets.push_back(fleet);
    fleets.push_back(fleet);
    for (int k = 0; k < 3; ++k) s.addShip(fleet, 41 + k);
  }
  s.game.seaGraph.calcNavalVisibility(1, false);
  std::size_t i = 0;
  for (auto _ : state) {
    // The index wraps, so round 300 comes back to the first fleet.
    cFleet* fleet = fleets[i++ % fleets.size()];
    // addShip() appends, so the ship to be killed stands behind the 900 others in game.navalUnits.
    cJednostkaMorska* ship = s.addShip(fleet, 42);
    ship->kill(true);
  }
  state.counters["ships"] = static_cast<double>(s.game.navalUnits.size());
}
BENCHMARK(BM_KillOneShipAmong900);

}  // namespace


