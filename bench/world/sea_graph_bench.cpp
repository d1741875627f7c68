// Path search over a 512-node sea graph and a full naval visibility pass.
#include <benchmark/benchmark.h>

#include <list>
#include <memory>
#include <vector>

#include "core/fatal.h"
#include "framework/random.h"
#include "support/drop_log.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/world_host.h"

namespace {

// 512 nodes: a 16 x 32 lattice of sea zones in which every eighth node is a
// port, each node linked to its right and lower neighbours both ways; every
// tenth vertical link passes a gate. Countries 1, 2 allied, 3 at war with both.
class SeaGraphWorld : public cWorldHost {
 public:
  // Countries and relations are filled before setWorldHost publishes this object, so code that
  // asks the host finds complete tables. The graph is built last, on the allocated map.
  SeaGraphWorld() {
    vsk::setLogSink(&vsk::test::dropLogLine);
    map.allocate(100, 100);
    for (auto& h : map.hexes) {
      h.terrain = kTerrainPlain;
      // Controllers repeat along the diagonals: hex (4, 5) gets 1 + 9 % 3 = 1, hex (4, 6) gets 2.
      h.controller = h.owner = static_cast<std::uint8_t>(1 + (h.x + h.y) % 3);
    }
    for (int i = 0; i < 3; ++i) {
      auto* c = new cCountry();
      c->id = i + 1;
      c->alliance = i < 2 ? 1 : 2;
      c->rules.setIntAt(1272, 40);
      for (int s = 1273; s <= 1279; ++s) c->rules.setIntAt(s, 3);
      countries.push_back(c);
    }
    relations.reset(3);
    for (int a : {1, 2}) {
      relations.setWar(a, 3, true);
      relations.setWar(3, a, true);
    }
    setWorldHost(this);
    graph.setMap(&map);
    constexpr int kW = 16, kH = 32;
    // The edge loop below counts on node ids running from 1 in the order of adding: lattice cell
    // (x, y) has id y * 16 + x + 1, so (15, 31) is 512.
    for (int i = 0; i < kW * kH; ++i) {
      sWezelGrafuMorz n;
      n.name = L"Zone " + std::to_wstring(i + 1);
      n.mainX = i % 100;
      n.mainY = i / 100;
      // With rows of 16 this makes two full columns of ports, x = 7 and x = 15, 64 in all. Node
      // 512 (i = 511) is one of them.
      if (i % 8 == 7) {
        n.kind = sWezelGrafuMorz::kPort;
        n.sizeMax = n.sizeCurrent = 3;
      }
      graph.addNode(n);
    }
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const int id = y * kW + x + 1;
        if (x + 1 < kW) {
          graph.addEdge(id, {id + 1, -1, -1});
          graph.addEdge(id + 1, {id, -1, -1});
        }
        if (y + 1 < kH) {
          // The gate hex (50, 50) is given to both directions of the link, as each is an edge of
          // its own; id 10 gates 10 to 26 and 26 to 10.
          const bool gate = id % 10 == 0;
          graph.addEdge(id, {id + kW, gate ? 50 : -1, gate ? 50 : -1});
          graph.addEdge(id + kW, {id, gate ? 50 : -1, gate ? 50 : -1});
        }
      }
    // 300 fleets of 1 to 5 ships, spread over the graph.
    for (int f = 0; f < 300; ++f) {
      auto* fleet = new cFleet();
      fleet->countryId = 1 + f % 3;
      fleet->id = f + 1;
      // 37 and 512 share no factor, so the 300 fleets stand on 300 different nodes: 1, 38, 75 and
      // so on.
      fleet->seaNodeId = 1 + (f * 37) % 512;
      // Fleet f gets f % 5 + 1 ships, which makes 900 over the 300 fleets. The vector owns the
      // ships; a fleet is handed a bare pointer.
      for (int s = 0; s <= f % 5; ++s) {
        ships.push_back(std::make_unique<cJednostkaMorska>());
        ships.back()->type = 40 + (f + s) % 6;
        ships.back()->countryId = fleet->countryId;
        fleet->addUnit(ships.back().get());
      }
      fleets.push_back(fleet);
    }
  }
  // The body runs before the members are destroyed, so the fleets are deleted while the ships
  // handed to them still exist.
  ~SeaGraphWorld() override {
    setWorldHost(nullptr);
    vsk::setLogSink(nullptr);
    for (cFleet* f : fleets) delete f;
    for (cCountry* c : countries) delete c;
  }
  cMap* getMap() override { return &map; }
  std::vector<cCountry*>& getCountries() override { return countries; }
  cRelations& getRelations() override { return relations; }
  const std::list<cFleet*>* getFleets() const override { return &fleets; }
  bool isFogOfWarOn() const override { return true; }

  cMap map;
  std::vector<cCountry*> countries;
  cRelations relations;
  std::list<cFleet*> fleets;
  std::vector<std::unique_ptr<cJednostkaMorska>> ships;
  cSeaGraph graph;
};

void BM_FindPath512(benchmark::State& state) {
  SeaGraphWorld world;
  std::vector<int> path;
  const bool friendlyPortsOnly = state.range(0) != 0;
  for (auto _ : state) {
    // Nodes 1 and 512 are opposite corners, at least 15 + 31 = 46 links apart. The path vector is
    // reused, so its storage need not be allocated anew for each search.
    world.graph.findPath(1, 512, 1, friendlyPortsOnly, path);
    benchmark::DoNotOptimize(path.data());
  }
  state.counters["path length"] = static_cast<double>(path.size());
}
BENCHMARK(BM_FindPath512)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_HopsToFriendlyPort512(benchmark::State& state) {
  SeaGraphWorld world;
  for (auto _ : state) benchmark::DoNotOptimize(seaHopsToFriendlyPort(world.graph, 1, 3, 512));
}
BENCHMARK(BM_HopsToFriendlyPort512)->Unit(benchmark::kMicrosecond);

void BM_NavalVisibilityFullPass(benchmark::State& state) {
  SeaGraphWorld world;
  // Seeded once, outside the timed loop: a run starts from the same random state, but later passes
  // go on from wherever the sequence stands.
  vsk::seedRandom(1);
  for (auto _ : state) world.graph.calcNavalVisibility(1, state.range(0) != 0);
  state.counters["fleets"] = static_cast<double>(world.fleets.size());
  state.counters["ships"] = static_cast<double>(world.ships.size());
}
BENCHMARK(BM_NavalVisibilityFullPass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
