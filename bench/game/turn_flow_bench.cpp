// The turn flow: a whole end of impulse on the bundled scenario with the
// stand-in computer players and no dialogs, its supply step alone, and the
// cursor-to-hex arithmetic of every mouse event.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/fatal.h"
#include "core/services.h"
#include "game/gra.h"
#include "game/input/map_actions.h"
#include "game/sim.h"
#include "support/drop_log.h"
#include "world/country/country.h"
#include "world/supply.h"

namespace {

std::filesystem::path scenario() {
  const char* root = std::getenv("VSK_SOURCE_DIR");
  return std::filesystem::path(root ? root : VSK_SOURCE_DIR) / "data" / "scenarios" / "Europe1939";
}

// The bundled scenario as the driver loads it (the loader reads the rules
// below the working folder: the source tree while it loads).
std::unique_ptr<cGra> loadEurope1939() {
  vsk::startCoreServices();
  vsk::setLogSink(&vsk::test::dropLogLine);
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(scenario().parent_path().parent_path().parent_path());
  std::unique_ptr<cGra> game = loadSimGame(scenario(), load_mode::kNewGame);
  std::filesystem::current_path(old);
  for (cCountry* c : game->countries)
    if (c->name == L"Germany") c->humanControlled = true;  // keeps the game-over test quiet
  return game;
}

struct Europe1939 {
  std::unique_ptr<cGra> owner = loadEurope1939();
  cGra& game = *owner;
};

void BM_EndOfImpulseEurope1939(benchmark::State& state) {
  Europe1939 e;
  for (auto _ : state) {
    e.game.turnsLeft = 100;
    e.game.endOfImpulse(true);
    benchmark::DoNotOptimize(e.game.turnCounter);
  }
}
BENCHMARK(BM_EndOfImpulseEurope1939)->Unit(benchmark::kMillisecond);

void BM_EndOfImpulseSupplyEurope1939(benchmark::State& state) {
  Europe1939 e;
  cSupplyCalculator& supply = *e.game.temp.supplyCalculator;
  for (auto _ : state) {
    supply.calculate();
    supply.supplyFromMulberries();
    supply.supplyFromShips();
    supply.supplyFromAirUnits();
  }
}
BENCHMARK(BM_EndOfImpulseSupplyEurope1939)->Unit(benchmark::kMillisecond);

void BM_CursorToHex(benchmark::State& state) {
  int x = 0;
  for (auto _ : state) {
    x = (x + 37) & 1023;
    benchmark::DoNotOptimize(cursorToHex(x, 700 - x / 2, 1024, 768, 0.75f, 2000.0f, 1500.0f, 100, 80));
  }
}
BENCHMARK(BM_CursorToHex);

}  // namespace
