// The bundled scenario's scripted events on its whole world (units, fleets,
// the 100 x 80 map): one "Country.AnnexOtherCountry" of a country with its
// territory and forces, and the event check of the first impulse.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/services.h"
#include "events/events.h"
#include "game/gra.h"
#include "support/drop_log.h"
#include "units/unit.h"
#include "world/country/country.h"

namespace {

namespace fs = std::filesystem;

// The new game of the bundled scenario with its events, read from the source
// tree as the working folder (the event files are named relative to it).
struct BundledGame {
  fs::path oldCwd = fs::current_path();
  std::unique_ptr<cGra> game;

  BundledGame() {
    vsk::startCoreServices();
    vsk::setLogSink(&vsk::test::dropLogLine);
    const char* root = std::getenv("VSK_SOURCE_DIR");
    const fs::path source = root ? root : VSK_SOURCE_DIR;
    setenv("XDG_DATA_HOME", (fs::temp_directory_path() / "vsk-events-bench").c_str(), 1);
    fs::current_path(source);
    game.reset(loadGame({source / "data" / "scenarios" / "Europe1939", load_mode::kNewGame}, &installEvents));
  }
  ~BundledGame() {
    game.reset();
    fs::current_path(oldCwd);
    vsk::setLogSink(nullptr);
  }
};

int countryId(const cGra& game, const wchar_t* name) {
  for (const cCountry* c : game.countries)
    if (c->name == name) return c->id;
  return 0;
}

// Germany annexes France (the largest territory and forces after the
// Soviet Union's); each iteration on a fresh world, which is not timed.
void BM_AnnexOtherCountry(benchmark::State& state) {
  std::size_t units = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<BundledGame>();
    cGra& game = *world->game;
    const int france = countryId(game, L"France");
    units = 0;
    for (const cJednostkaLadowa* u : game.landUnits) units += u->countryId == france;
    sEventEffect annex;
    annex.method = L"Country.AnnexOtherCountry";
    annex.params[0] = countryId(game, L"Germany");
    annex.params[1] = france;
    state.ResumeTiming();
    annex.execute();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["french_land_units"] = static_cast<double>(units);
}
BENCHMARK(BM_AnnexOtherCountry)->Unit(benchmark::kMicrosecond)->Iterations(10);

// The event check on 3 September 1939: every bundled event is examined and
// none is due yet, so the check leaves the game as it found it.
void BM_FirstImpulseEventCheck(benchmark::State& state) {
  BundledGame world;
  cGra& game = *world.game;
  for (auto _ : state) game.checkEvents();
  state.counters["events"] = static_cast<double>(game.events->getEvents().size());
  state.counters["fired"] = static_cast<double>(game.eventsOwner->firedCount());
}
BENCHMARK(BM_FirstImpulseEventCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
