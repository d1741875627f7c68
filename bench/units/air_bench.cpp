// Air units on the bundled map: the bombardment targets of a strategic
// bomber of range 12, the interceptor search over 300 air units, and a whole
// air strike on a defended hex.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "core/fatal.h"
#include "core/log.h"
#include "game/flying_texts.h"
#include "game/gra.h"
#include "support/drop_log.h"
#include "units/fleet.h"
#include "game/reports.h"
#include "support/europe1939.h"
#include "units/combat_result.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

// Times air searches, an air strike, paradrop marking and sea landings on one shared game. The
// first benchmark to run builds the game with its war, its named units and the air units spread
// over the map; the later ones reuse it. State therefore carries over from one benchmark and
// repetition to the next, so the tech level and the interception flags are put back after use.
// Loops that wear units down or fill lists reset them in every round.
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
// on Warsaw; 300 air units over the map.
struct Sky {
  cGra game;
  int germany = 0, poland = 0;
  cJednostkaLotnicza* bomber = nullptr;
  cJednostkaLotnicza* tactical = nullptr;
  cJednostkaLadowa* division = nullptr;
  cCity* warsaw = nullptr;

  Sky() {
    vsk::setLogSink(&vsk::test::dropLogLine);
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
    // The bomber already stands on Berlin's hex and a hex has one unit slot, so the tactical unit
    // goes on the neighbour in direction 0.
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
    // 300 air units of every type spread over the land of the map, each of
    // the country that holds its hex.
    int land = 0;
    // Counts the land hexes that have a controller, each true test adding 1; the total sets the
    // spacing of the units below.
    for (int y = 0; y < map.getHeight(); ++y)
      for (int x = 0; x < map.getWidth(); ++x) land += map.getHex(x, y)->isLand() && map.getHex(x, y)->controller != 0;
    // With 3100 such hexes the step is 10, so every tenth one is tried. The lower bound of 1 keeps
    // the remainder below from dividing by zero when there are fewer than 300.
    const int step = std::max(1, land / 300);
    int seen = 0, placed = 0;
    for (int y = 0; y < map.getHeight() && placed < 300; ++y)
      for (int x = 0; x < map.getWidth() && placed < 300; ++x) {
        const cHex* h = map.getHex(x, y);
        // The order of the tests matters: seen advances only on held land, and the occupied test
        // comes last, so a sampled hex that already has a unit is passed over without a
        // substitute. Fewer than 300 units may then be placed.
        if (h->isSea() || h->controller == 0 || (seen++ % step) != 0 || h->unit) continue;
        makeAir(game, h->controller, 20 + placed % 3, x, y);
        ++placed;
      }
  }
  ~Sky() { vsk::setLogSink(nullptr); }
};

// One game for all the benchmarks here, since loading the scenario for each repetition would be
// repeated set-up. It lives until the program ends.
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
  // The count takes in the bomber and the tactical unit besides those spread over the map.
  state.counters["airUnits"] = static_cast<double>(s.game.airUnits.size());
}
BENCHMARK(BM_InterceptorSearch300)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_AirStrikeOnDefendedHex(benchmark::State& state) {
  Sky& s = sky();
  cHex* target = s.game.map->getHex(s.warsaw->x, s.warsaw->y);
  // Searched for, never chosen: the bomber always reaches the division.
  for (cJednostkaLotnicza* u : s.game.airUnits)
    if (u->countryId != s.germany) u->noInterception = true;
  for (auto _ : state) {
    // Both sides start every strike in the same state; otherwise the losses, spent action points
    // and gained experience of one pass would change the work of the next.
    s.division->strength = 100;
    s.division->airStrikeEffect = 0;
    s.tactical->strength = 8;
    s.tactical->actionPoints = 2;
    s.tactical->experience = 0;
    sCombatResultInfo result;
    target->airStrike(&result, s.tactical);
    benchmark::DoNotOptimize(result.defenderLosses);
    // Emptied in every pass so that reports cannot pile up over a long run; this is part of the
    // measured time.
    s.game.getReports().clear();
  }
  // The game is shared, so the flag must not stay set for a later interceptor search.
  for (cJednostkaLotnicza* u : s.game.airUnits)
    if (u->countryId != s.germany) u->noInterception = false;
}
BENCHMARK(BM_AirStrikeOnDefendedHex)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ParadropMarksRange10(benchmark::State& state) {
  Sky& s = sky();
  // The library calls this function several times, for calibration and for repetitions. The static
  // makes the paratroopers once, where a plain local would add another unit on the same hex at
  // each call.
  static cJednostkaLadowa* para = [&] {
    auto* u = new cJednostkaLadowa();
    u->setType(6);
    u->countryId = s.germany;
    u->strength = 100;
    u->actionPoints = u->startingActionPoints = 3;
    s.game.landUnits.push_back(u);
    int x = 0, y = 0;
    // Direction 3, because the tactical unit was placed in direction 0 from the same hex.
    s.game.map->getNeighbourXY(s.bomber->hexX, s.bomber->hexY, 3, x, y);
    u->placeOnHex(x, y);
    return u;
  }();
  s.game.temp.currentCountry = s.game.getCountry(s.germany);
  s.game.getCountry(s.germany)->techLevel[kTechAircraft] = 3;  // 9 x 1.2 = 10.8
  for (auto _ : state) para->markParadropHexes();
  state.counters["range"] = para->getParadropRange();
  state.counters["marked"] = static_cast<double>(s.game.map->getMarkedHexes().size());
  // Back to the level the shared game was built with, on which the bomber's range of 12 rests.
  s.game.getCountry(s.germany)->techLevel[kTechAircraft] = 4;
}
BENCHMARK(BM_ParadropMarksRange10)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A German division boards an amphibious ship, then lands on a free German
// hex (no loss roll there); the next round boards again where it landed.
void BM_BoardingThenLanding(benchmark::State& state) {
  Sky& s = sky();
  cMap& map = *s.game.map;
  auto* unit = new cJednostkaLadowa();
  unit->setType(0);
  unit->countryId = s.germany;
  unit->strength = 100;
  s.game.landUnits.push_back(unit);
  int targets[2][2] = {};
  int found = 0;
  // Takes the first two free German land hexes around the bomber, in direction order. The division
  // starts on the first and then moves between the two.
  for (int d = 0; d < 6 && found < 2; ++d) {
    int x = 0, y = 0;
    map.getNeighbourXY(s.bomber->hexX, s.bomber->hexY, d, x, y);
    const cHex* h = map.getHex(x, y);
    if (h->isLand() && !h->unit && h->controller == s.germany) {
      targets[found][0] = x;
      targets[found][1] = y;
      ++found;
    }
  }
  unit->placeOnHex(targets[0][0], targets[0][1]);
  cCountry* germany = s.game.getCountry(s.germany);
  int next = 1;
  for (auto _ : state) {
    // Refilled in each round, so that the number of rounds does not decide whether there are
    // points left to board.
    germany->amphibiousPoints = 1000;
    unit->loadOntoNewFleet(45, 1, 0);
    unit->amphibiousAssault(targets[next][0], targets[next][1]);
    // Switches between 1 and 0: the first round lands on the second hex, the next on the first, so
    // the target is never the hex the division has just left.
    next = 1 - next;
    state.PauseTiming();
    s.game.getFlyingTexts().removeAll();
    // Every round boards a new fleet, so those left without units are removed, outside the
    // measured time, to keep the list short. The iterator is stepped only past a fleet that stays,
    // as erase already returns the next one.
    for (auto it = s.game.fleets.begin(); it != s.game.fleets.end();)
      if ((*it)->units.empty()) {
        delete *it;
        it = s.game.fleets.erase(it);
      } else {
        ++it;
      }
    state.ResumeTiming();
  }
  // Each call makes its own division and looks for free hexes again, so this one must not stay on
  // the map.
  unit->kill();
}
BENCHMARK(BM_BoardingThenLanding)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
