// Reading the bundled scenario's unit, fleet and name files into a game that
// holds its countries, map and commanders, as the game constructor reads
// them; and the whole scenario built by the game constructor.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/paths.h"
#include "core/services.h"
#include "game/gra.h"
#include "support/drop_log.h"
#include "units/unit.h"
#include "world/country/commander.h"
#include "world/country/countries_file.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

namespace fs = std::filesystem;

void BM_ReadScenarioUnitFiles(benchmark::State& state) {
  vsk::startCoreServices();
  vsk::setLogSink(&vsk::test::dropLogLine);
  const char* root = std::getenv("VSK_SOURCE_DIR");
  const fs::path dir = fs::path(root ? root : VSK_SOURCE_DIR) / "data" / "scenarios" / "Europe1939";
  cGra game;
  game.rules.load(vsk::widePath(dir) + L"/%s", nullptr, game.rules);
  sCountriesFileOptions options;
  options.scenarioName = L"Europe1939";
  options.globalRules = &game.rules;
  options.rulesFolder = dir;
  loadCountries(dir, options, game.countries);
  game.setMap(new cMap(dir));
  for (auto _ : state) {
    loadCommanders(dir, game.commanders);
    game.loadLandUnits(dir, game.landUnits);
    game.loadAirUnits(dir, game.airUnits);
    game.loadFleets(vsk::widePath(dir) + L"/%s", game.fleets);
    game.loadNavalUnits(dir, game.navalUnits);
    game.loadUnitNames(dir);
  }
  state.counters["units"] =
      static_cast<double>(game.landUnits.size() + game.airUnits.size() + game.navalUnits.size());
  state.counters["fleets"] = static_cast<double>(game.fleets.size());
  vsk::setLogSink(nullptr);
}
BENCHMARK(BM_ReadScenarioUnitFiles)->Unit(benchmark::kMillisecond);

// The whole scenario built by the game constructor (new game), from the
// source tree as the working folder, the user folder in a temporary one.
void BM_BuildScenarioGame(benchmark::State& state) {
  vsk::startCoreServices();
  vsk::setLogSink(&vsk::test::dropLogLine);
  const char* root = std::getenv("VSK_SOURCE_DIR");
  const fs::path source = root ? root : VSK_SOURCE_DIR;
  const fs::path oldCwd = fs::current_path();
  setenv("XDG_DATA_HOME", (fs::temp_directory_path() / "vsk-scenario-bench").c_str(), 1);
  fs::current_path(source);
  std::size_t units = 0;
  for (auto _ : state) {
    std::unique_ptr<cGra> game(loadGame({source / "data" / "scenarios" / "Europe1939", load_mode::kNewGame}));
    units = game ? game->landUnits.size() + game->reservePool.size() + game->airUnits.size() : 0;
  }
  state.counters["units"] = static_cast<double>(units);
  fs::current_path(oldCwd);
  vsk::setLogSink(nullptr);
}
BENCHMARK(BM_BuildScenarioGame)->Unit(benchmark::kMillisecond);

}  // namespace
