// Air units on the bundled map: the bombardment targets of a strategic
// bomber of range 12, the interceptor search over 300 air units, and a whole
// air strike on a defended hex.
#include <benchmark/benchmark.h>

#include "core/fatal.h"
#include "core/log.h"
#include "game/gra.h"
#include "game/reports.h"
#include "support/europe1939.h"
#include "units/combat_result.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

void quiet(std::wstring_view) {}

cJednostkaLotnicza* makeAir(cGra& game, int country, int type, int x, int y) {
  auto* u = new cJednostkaLotnicza();
  u->setType(type);
  u->countryId = country;
  u->strength = 8;
  u->level = 2;
  u->supplyLevel = 50;
  u->visibility = 6;
  u->actionPoints = u->startingActionPoints = 2;
  game.airUnits.push_back(u);
  u->placeOnHex(x, y);
  return u;
}

// Germany at war with Poland; German air units at Berlin; a Polish division
// on Warsaw; 300 Polish fighters on free Polish and German hexes.
struct Sky {
  cGra game;
  int germany = 0, poland = 0;
  cJednostkaLotnicza* bomber = nullptr;
  cJednostkaLotnicza* tactical = nullptr;
  cJednostkaLadowa* division = nullptr;
  cCity* warsaw = nullptr;

  Sky() {
    vsk::setLogSink(&quiet);
    vsk::test::loadEurope1939(game);
    germany = vsk::test::countryIdByName(game, L"Germany");
    poland = vsk::test::countryIdByName(game, L"Poland");
    game.relations.setWar(germany, poland, true);
    game.relations.setWar(poland, germany, true);
    game.getCountry(germany)->techLevel[kTechAircraft] = 4;  // strategic range 9 x 1.35 = 12
    cCity* berlin = nullptr;
    for (cCity* c : game.cities) {
      if (c->name == L"Berlin") berlin = c;
      if (c->name == L"Warsaw") warsaw = c;
    }
    bomber = makeAir(game, germany, 22, berlin->x, berlin->y);
    cMap& map = *game.map;
    int fx = 0, fy = 0;
    map.getNeighbourXY(berlin->x, berlin->y, 0, fx, fy);
    tactical = makeAir(game, germany, 21, fx, fy);
    division = new cJednostkaLadowa();
    division->setType(0);
    division->countryId = poland;
    division->strength = 100;
    division->visibility = 6;
    game.landUnits.push_back(division);
    division->placeOnHex(warsaw->x, warsaw->y);
    int placed = 0;
    for (int y = 0; y < map.getHeight() && placed < 300; ++y)
      for (int x = 0; x < map.getWidth() && placed < 300; ++x) {
        const cHex* h = map.getHex(x, y);
        if (h->isSea() || h->unit || (h->controller != poland && h->controller != germany)) continue;
        makeAir(game, poland, 20, x, y)->noInterception = true;  // searched, never chosen
        ++placed;
      }
  }
  ~Sky() { vsk::setLogSink(nullptr); }
};

Sky& sky() {
  static Sky s;
  return s;
}

void BM_AirMarksBombardmentRange12(benchmark::State& state) {
  Sky& s = sky();
  int count = 0;
  for (auto _ : state) benchmark::DoNotOptimize(count = s.bomber->markBombardmentTargets(false));
  state.counters["range"] = s.bomber->getRange();
  state.counters["targets"] = count;
}
BENCHMARK(BM_AirMarksBombardmentRange12)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_InterceptorSearch300(benchmark::State& state) {
  Sky& s = sky();
  cHex* target = s.game.map->getHex(s.warsaw->x, s.warsaw->y);
  for (auto _ : state) benchmark::DoNotOptimize(target->findInterceptor(s.germany));
  state.counters["airUnits"] = static_cast<double>(s.game.airUnits.size());
}
BENCHMARK(BM_InterceptorSearch300)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_AirStrikeOnDefendedHex(benchmark::State& state) {
  Sky& s = sky();
  cHex* target = s.game.map->getHex(s.warsaw->x, s.warsaw->y);
  for (auto _ : state) {
    s.division->strength = 100;
    s.division->airStrikeEffect = 0;
    s.tactical->strength = 8;
    s.tactical->actionPoints = 2;
    s.tactical->experience = 0;
    sCombatResultInfo result;
    target->airStrike(&result, s.tactical);
    benchmark::DoNotOptimize(result.defenderLosses);
    s.game.getReports().clear();
  }
}
BENCHMARK(BM_AirStrikeOnDefendedHex)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
