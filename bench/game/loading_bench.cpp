// Loading the bundled scenario without textures, the save set written at
// every human end of turn, and the city groups with the nearest-city grid.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/fatal.h"
#include "core/paths.h"
#include "core/services.h"
#include "game/gra.h"
#include "game/save/saver.h"
#include "support/drop_log.h"

namespace {

namespace fs = std::filesystem;

// A copy of the bundled scenario (unit files added where it has none) in a
// scratch folder; the working folder becomes the source tree.
struct ScenarioCopy {
  fs::path root = fs::temp_directory_path() / ("vsk-loading-bench-" + std::to_string(::getpid()));
  fs::path scenario = root / "S";
  ScenarioCopy() {
    vsk::startCoreServices();
    vsk::setLogSink(&vsk::test::dropLogLine);
    const fs::path source = VSK_SOURCE_DIR;
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(source / "data" / "scenarios" / "Europe1939", scenario, fs::copy_options::recursive);
    const std::pair<const char*, const char*> files[] = {
        {"land_units.csv", "#Land units\r\n#ID"},
        {"air_units.csv", "#Air units\r\n#ID\r\n#On map\r\n#In reserve"},
        {"naval_units.csv", "#Naval units\r\n#ID\r\n#On map\r\n#In reserve"},
        {"unit_names.csv", "# names"}};
    for (const auto& [name, text] : files)
      if (!fs::exists(scenario / name)) vsk::writeWholeFile(scenario / name, text);
    fs::current_path(source);
  }
  ~ScenarioCopy() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

void BM_LoadEurope1939(benchmark::State& state) {
  ScenarioCopy s;
  for (auto _ : state) {
    std::unique_ptr<cGra> game(loadGame({s.scenario, load_mode::kNewGame}));
    benchmark::DoNotOptimize(game->cities.size());
  }
}
BENCHMARK(BM_LoadEurope1939)->Unit(benchmark::kMillisecond);

// The same with a city name of 2 MB: reading and keeping a long field costs
// time linear in its length (the name is cut when read, so it is not logged
// and drawn at its full length wherever the city stands).
void BM_LoadEurope1939WithALongCityName(benchmark::State& state) {
  ScenarioCopy s;
  std::string cities;
  vsk::readWholeFile(s.scenario / "cities.csv", cities);
  const std::size_t at = cities.find("London;");
  if (at != std::string::npos) cities.replace(at, 6, std::string(2000000, 'L'));
  vsk::writeWholeFile(s.scenario / "cities.csv", cities);
  for (auto _ : state) {
    std::unique_ptr<cGra> game(loadGame({s.scenario, load_mode::kNewGame}));
    benchmark::DoNotOptimize(game->cities.size());
  }
}
BENCHMARK(BM_LoadEurope1939WithALongCityName)->Unit(benchmark::kMillisecond);

void BM_SaveAllEurope1939(benchmark::State& state) {
  ScenarioCopy s;
  std::unique_ptr<cGra> game(loadGame({s.scenario, load_mode::kNewGame}));
  const fs::path out = s.root / "save";
  fs::create_directories(out);
  for (auto _ : state) benchmark::DoNotOptimize(game->saver->saveAll(out));
}
BENCHMARK(BM_SaveAllEurope1939)->Unit(benchmark::kMillisecond);

void BM_CityGroupsAndNearestCityGrid(benchmark::State& state) {
  ScenarioCopy s;
  std::unique_ptr<cGra> game(loadGame({s.scenario, load_mode::kNewGame}));
  for (auto _ : state) {
    game->temp.buildCityGroups();
    game->temp.buildNearestCityGrid();
    benchmark::DoNotOptimize(game->temp.nearestCity.data());
  }
}
BENCHMARK(BM_CityGroupsAndNearestCityGrid)->Unit(benchmark::kMicrosecond);

// The whole game's invariants (world, units, fleets, convoys), run twice by
// every load.
void BM_GameInvariantsEurope1939(benchmark::State& state) {
  ScenarioCopy s;
  std::unique_ptr<cGra> game(loadGame({s.scenario, load_mode::kNewGame}));
  std::vector<std::wstring> problems;
  for (auto _ : state) {
    problems.clear();
    benchmark::DoNotOptimize(game->checkInvariants(problems));
  }
}
BENCHMARK(BM_GameInvariantsEurope1939)->Unit(benchmark::kMicrosecond);

}  // namespace
