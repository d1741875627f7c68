// Reading the bundled scenario's unit, fleet and name files into a game that
// holds its countries and commanders, as the game constructor reads them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "core/paths.h"
#include "core/services.h"
#include "game/gra.h"
#include "units/unit.h"
#include "world/country/commander.h"
#include "world/country/countries_file.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

namespace fs = std::filesystem;

void quiet(std::wstring_view) {}

void BM_ReadScenarioUnitFiles(benchmark::State& state) {
  vsk::startCoreServices();
  vsk::setLogSink(&quiet);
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
    game.loadNavalUnits(dir, game.navalUnits);
    game.loadUnitNames(dir);
  }
  state.counters["units"] =
      static_cast<double>(game.landUnits.size() + game.airUnits.size() + game.navalUnits.size());
  vsk::setLogSink(nullptr);
}
BENCHMARK(BM_ReadScenarioUnitFiles)->Unit(benchmark::kMillisecond);

}  // namespace
