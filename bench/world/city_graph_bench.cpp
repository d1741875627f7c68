// The overland path search of the cities graph, and the overland reach the
// computer's operations ask for many targets from one start.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/fatal.h"
#include "support/drop_log.h"
#include "world/city.h"
#include "world/city_graph.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/map.h"
#include "world/world_host.h"

namespace {

// 1,600 cities on a 40 x 40 lattice (every other hex of an 80 x 80 map),
// each joined overland to its right and lower neighbours both ways.
// Countries 1 and 2 are allies, 3 their enemy; country 3 holds one city in
// seven, so a path winds round them.
class CityGraphWorld : public cWorldHost {
 public:
  static constexpr int kSide = 40;
  CityGraphWorld() {
    vsk::setLogSink(&vsk::test::dropLogLine);
    map.allocate(2 * kSide, 2 * kSide);
    for (auto& h : map.hexes) h.terrain = kTerrainPlain;
    for (int i = 0; i < 3; ++i) {
      auto* c = new cCountry();
      c->id = i + 1;
      c->alliance = i < 2 ? 1 : 2;
      countries.push_back(c);
    }
    relations.reset(3);
    setWorldHost(this);
    for (int i = 0; i < kSide * kSide; ++i) {
      auto* city = new cCity();
      city->x = 2 * (i % kSide);
      city->y = 2 * (i / kSide);
      map.getHex(city->x, city->y)->controller = static_cast<std::uint8_t>(i % 7 == 3 ? 3 : 1 + i % 2);
      map.getHex(city->x, city->y)->city = city;
      cities.push_back(city);
    }
    graph.build(cities);
    for (int i = 0; i < kSide * kSide; ++i) {
      auto& edges = graph.nodes()[static_cast<std::size_t>(i)].edges;
      if (i % kSide + 1 < kSide) edges.push_back({i + 1, sCityGraphEdge::kLand});
      if (i % kSide > 0) edges.push_back({i - 1, sCityGraphEdge::kLand});
      if (i + kSide < kSide * kSide) edges.push_back({i + kSide, sCityGraphEdge::kLand});
      if (i >= kSide) edges.push_back({i - kSide, sCityGraphEdge::kLand});
    }
  }
  ~CityGraphWorld() override {
    setWorldHost(nullptr);
    vsk::setLogSink(nullptr);
    for (cCountry* c : countries) delete c;
    for (cCity* c : cities) delete c;
  }
  cMap* getMap() override { return &map; }
  std::vector<cCountry*>& getCountries() override { return countries; }
  cRelations& getRelations() override { return relations; }
  std::vector<cCity*>* getCities() override { return &cities; }

  cMap map;
  std::vector<cCountry*> countries;
  cRelations relations;
  std::vector<cCity*> cities;
  cCityGraph graph;
};

// From one corner to the other (Arg 0), and to a city country 1's side
// cannot enter (Arg 1: the whole side's part of the graph is searched).
void BM_CityGraphFindPath(benchmark::State& state) {
  CityGraphWorld world;
  const cCity* from = world.cities.front();
  const cCity* to = state.range(0) == 0 ? world.cities.back() : world.cities[3];
  std::vector<cCity*> path;
  for (auto _ : state) benchmark::DoNotOptimize(world.graph.findPath(from, to, 1, path));
}
BENCHMARK(BM_CityGraphFindPath)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 200 targets from one start, as the operations ask: each a search of its
// own (Arg 0), or within a reach scope (Arg 1).
void BM_CityGraphReaches200(benchmark::State& state) {
  CityGraphWorld world;
  const bool scope = state.range(0) != 0;
  for (auto _ : state) {
    if (scope) world.graph.openReachScope();
    int reached = 0;
    for (int t = 0; t < 200; ++t)
      reached += world.graph.reaches(world.cities.front(), world.cities[static_cast<std::size_t>(t * 8 + 5)], 1);
    if (scope) world.graph.closeReachScope();
    benchmark::DoNotOptimize(reached);
  }
}
BENCHMARK(BM_CityGraphReaches200)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
