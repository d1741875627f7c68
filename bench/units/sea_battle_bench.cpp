// Sea battles and convoys on the bundled scenario: the generator over 300
// fleets without contact, an automatic battle of 20 against 20 ships and the
// execution of 50 convoys.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "core/fatal.h"
#include "core/paths.h"
#include "core/services.h"
#include "game/gra.h"
#include "game/reports.h"
#include "support/drop_log.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/sea_battle.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/countries_file.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/sea_graph.h"

namespace {

namespace fs = std::filesystem;

// Times naval work on a game filled from the scenario's data files. Each benchmark builds its own
// SeaGame, whose constructor loads the parts in an order where later ones take earlier ones as
// arguments. The helpers fleet() and ship() then register new units with the game, and the timed
// loop calls the engine on them. The battle benchmark makes fresh ships for each round with the
// clock stopped; the other two prepare once before their loop. The scenario folder comes from the
// environment variable VSK_SOURCE_DIR if set, else from the macro of that name.
fs::path scenario() {
  const char* root = std::getenv("VSK_SOURCE_DIR");
  return fs::path(root ? root : VSK_SOURCE_DIR) / "data" / "scenarios" / "Europe1939";
}

struct SeaGame {
  SeaGame() {
    vsk::startCoreServices();
    vsk::setLogSink(&vsk::test::dropLogLine);
    const fs::path dir = scenario();
    game.rules.load(vsk::widePath(dir) + L"/%s", nullptr, game.rules);
    sCountriesFileOptions options;
    // The options hold a pointer to game.rules, so the rules are loaded first and must outlive the
    // loading of the countries.
    options.globalRules = &game.rules;
    options.rulesFolder = dir;
    loadCountries(dir, options, game.countries);
    game.relations.load(dir, static_cast<int>(game.countries.size()));
    game.setMap(new cMap(dir));
    // Cities are read against the map, and the sea nodes below against both map and cities, so
    // these steps can't be swapped.
    vsk::readCitiesFile(dir / "cities.csv", *game.map, game.cities);
    game.seaGraph.setMap(game.map);
    game.seaGraph.readSeaNodesFile(dir / "sea_nodes.csv", *game.map, game.cities);
    game.seaGraph.readSeaEdgesFile(dir / "sea_edges.csv");
    for (cCountry* c : game.countries) c->humanControlled = false;
  }
  cFleet* fleet(int country, int node) {
    auto* f = new cFleet();
    f->id = ++game.fleetIdCounter;
    f->countryId = country;
    f->seaNodeId = node;
    game.fleets.push_back(f);
    return f;
  }
  cJednostkaMorska* ship(cFleet* f, int type, int hp) {
    auto* s = new cJednostkaMorska();
    s->id = ++game.navalUnitIdCounter;
    s->countryId = f->countryId;
    s->setType(type);
    s->hp = s->maxHp = hp;
    s->visibility = 6;
    // A ship is entered twice, in its fleet and in game.navalUnits; the benchmarks count and clear
    // ships through the second list.
    f->addUnit(s);
    game.navalUnits.push_back(s);
    return s;
  }
  cGra game;
};

// 300 fleets of one country, three ships each, over the sea zones.
void BM_SeaGenNoContact(benchmark::State& state) {
  SeaGame g;
  std::vector<int> zones;
  for (const sWezelGrafuMorz& n : g.game.seaGraph.nodes())
    if (n.isSeaZone()) zones.push_back(n.id);
  for (int i = 0; i < 300; ++i) {
    // Fleets go round the zones in turn, so fleet 0 and fleet zones.size() share one. They have
    // the same country, so sharing brings no enemies together.
    cFleet* f = g.fleet(1, zones[static_cast<std::size_t>(i) % zones.size()]);
    for (int t : {41, 42, 43}) g.ship(f, t, 5);
  }
  for (auto _ : state) runSeaBattlesAtEndOfImpulse();
  state.counters["ships"] = static_cast<double>(g.game.navalUnits.size());
}
BENCHMARK(BM_SeaGenNoContact)->Unit(benchmark::kMicrosecond);

// 20 British against 20 German ships, fought at once (no human side).
void BM_AutoBattle20v20(benchmark::State& state) {
  SeaGame g;
  // Node 1 stays in use if the graph has no sea zone.
  int zone = 1;
  for (const sWezelGrafuMorz& n : g.game.seaGraph.nodes())
    if (n.isSeaZone()) {
      zone = n.id;
      break;
    }
  for (auto _ : state) {
    state.PauseTiming();
    cFleet* a = g.fleet(1, zone);
    cFleet* b = g.fleet(4, zone);
    cSeaBattle::tShips s1, s2;
    for (int i = 0; i < 20; ++i) {
      // The types cycle through 41, 42 and 43, which gives each side 7, 7 and 6 ships of them.
      s1.push_back(g.ship(a, 41 + i % 3, 6));
      s2.push_back(g.ship(b, 41 + i % 3, 6));
    }
    state.ResumeTiming();
    cSeaBattle battle(s1, s2);
    battle.run();
    // Clearing up is not timed. The loop ends only because kill(true) takes the ship off
    // game.navalUnits.
    state.PauseTiming();
    while (!g.game.navalUnits.empty()) g.game.navalUnits.front()->kill(true);
    g.game.getReports().clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AutoBattle20v20)->Unit(benchmark::kMicrosecond);

// 50 resource convoys of the United Kingdom to a French port.
void BM_ExecuteConvoys50(benchmark::State& state) {
  SeaGame g;
  cConvoysManager& m = *g.game.convoys;
  m.setCountryCount(static_cast<int>(g.game.countries.size()));
  cCity *from = nullptr, *to = nullptr;
  for (cCity* a : g.game.cities)
    for (cCity* b : g.game.cities) {
      // The test of from skips the remaining pairs once a route is found, so the first match is
      // kept.
      if (from || !a->isPort() || !b->isPort() || a->getControllerId() != 1 || b->getControllerId() != 2) continue;
      std::vector<int> route;
      if (g.game.seaGraph.findPath(a->getSeaNodeId(), b->getSeaNodeId(), 1, false, route)) {
        from = a;
        to = b;
      }
    }
  if (!from) {
    state.SkipWithError("no route between a British and a French port");
    return;
  }
  for (int i = 0; i < 50; ++i) m.addConvoy(1, 1, 2, from->x, from->y, to->x, to->y);
  cCountry& uk = *g.game.countries[0];
  for (auto _ : state) {
    // Both stocks are refilled each round, so that no round starts from what the last one left.
    uk.transportPoints = 100000;
    uk.productionPoints = 100000.0;
    m.executeConvoys(1, {}, {});
  }
  state.counters["convoys"] = static_cast<double>(m.getConvoys(1).size());
}
BENCHMARK(BM_ExecuteConvoys50)->Unit(benchmark::kMicrosecond);

}  // namespace
