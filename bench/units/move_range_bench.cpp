// The move range of a land unit at a busy front of the bundled map, and the
// path search with every step of a ten-hex move.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/fatal.h"
#include "core/log.h"
#include "game/gra.h"
#include "game/temp.h"
#include "support/drop_log.h"
#include "support/europe1939.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

// Germany at war with Poland; a Polish unit on every other Polish hex of the
// border; the German armoured division in the middle of it.
struct Front {
  cGra game;
  cJednostkaLadowa* unit = nullptr;
  int germany = 0, poland = 0;

  Front() {
    vsk::setLogSink(&vsk::test::dropLogLine);
    vsk::test::loadEurope1939(game);
    germany = vsk::test::countryIdByName(game, L"Germany");
    poland = vsk::test::countryIdByName(game, L"Poland");
    game.relations.setWar(germany, poland, true);
    game.relations.setWar(poland, germany, true);
    cMap& map = *game.map;
    int placed = 0;
    for (int y = 0; y < map.getHeight(); ++y)
      for (int x = 0; x < map.getWidth(); ++x) {
        cHex* hex = map.getHex(x, y);
        if (hex->controller != poland || hex->unit) continue;
        bool border = false;
        for (int d = 0; d < 6; ++d)
          if (const cHex* n = map.getNeighbour(x, y, d)) border = border || n->controller == germany;
        if (!border || (++placed % 2) == 0) continue;
        auto* u = new cJednostkaLadowa();
        u->setType(0);
        u->countryId = poland;
        u->visibility = 6;
        game.landUnits.push_back(u);
        u->placeOnHex(x, y);
        if (!unit) {
          // The armoured division stands on a free German neighbour.
          for (int d = 0; d < 6 && !unit; ++d) {
            cHex* n = map.getNeighbour(x, y, d);
            if (!n || n->controller != germany || n->unit) continue;
            unit = new cJednostkaLadowa();
            unit->setType(4);
            unit->countryId = germany;
            unit->strength = 100;
            game.landUnits.push_back(unit);
            unit->placeOnHex(n->x, n->y);
          }
        }
      }
  }
  ~Front() { vsk::setLogSink(nullptr); }
};

Front& front() {
  static Front f;
  return f;
}

void BM_MoveRangeAtTheFront(benchmark::State& state) {
  Front& f = front();
  f.unit->actionPoints = f.unit->startingActionPoints = static_cast<int>(state.range(0));
  int count = 0;
  for (auto _ : state) benchmark::DoNotOptimize(count = f.unit->computeMoveRange(true));
  state.counters["hexes"] = count;
}
BENCHMARK(BM_MoveRangeAtTheFront)->Arg(12)->Arg(30)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Path search plus every step of a ten-hex move along a row of plain.
void BM_FindPathAndStepTenHexes(benchmark::State& state) {
  vsk::setLogSink(&vsk::test::dropLogLine);
  cGra game;
  auto* country = new cCountry();
  country->id = 1;
  game.countries.push_back(country);
  game.relations.reset(1);
  auto* map = new cMap();
  map->allocate(12, 1);
  for (cHex& h : map->hexes) {
    h.terrain = kTerrainPlain;
    h.controller = h.owner = 1;
  }
  game.setMap(map);
  auto* unit = new cJednostkaLadowa();
  unit->setType(0);
  unit->countryId = 1;
  game.landUnits.push_back(unit);
  unit->reachableHexes.clear();
  for (int x = 1; x <= 10; ++x) unit->reachableHexes.push_back({unit, x, 0, x % 2 ? 4 : 5, x});
  for (auto _ : state) {
    unit->hexX = 0;
    unit->hexY = 0;
    unit->actionPoints = 10;
    map->getHex(0, 0)->unit = nullptr;
    map->getHex(10, 0)->unit = nullptr;
    game.temp.findPath(unit, 10, 0);
    while (game.temp.stepMovingUnit()) {
    }
  }
  vsk::setLogSink(nullptr);
}
BENCHMARK(BM_FindPathAndStepTenHexes)->Unit(benchmark::kMicrosecond);

}  // namespace
