// The computer player on the bundled scenario: Germany's fronts, and one
// land attack series with its passes, in September 1939 and after 100
// impulses of computer play.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ai/country_ai.h"
#include "core/fatal.h"
#include "core/services.h"
#include "game/ai_thread.h"
#include "game/gra.h"
#include "game/sim.h"
#include "world/country/country.h"

namespace {

// The attack passes that sorted a plan list, counted from the log (whose
// other lines are dropped).
int& passCounter() {
  static int n = 0;
  return n;
}
void countingSink(std::wstring_view line) {
  if (line.find(L"SORT !!!!") != std::wstring_view::npos) ++passCounter();
}

std::filesystem::path scenario() {
  const char* root = std::getenv("VSK_SOURCE_DIR");
  return std::filesystem::path(root ? root : VSK_SOURCE_DIR) / "data" / "scenarios" / "Europe1939";
}

// Loads a scenario or a save folder as the driver does (the rules are read
// below the working folder: the source tree while it loads).
std::unique_ptr<cGra> load(const std::filesystem::path& folder, int mode) {
  vsk::startCoreServices();
  vsk::setLogSink(&countingSink);
  installComputerPlayers();
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(scenario().parent_path().parent_path().parent_path());
  std::unique_ptr<cGra> game = loadSimGame(folder, mode);
  std::filesystem::current_path(old);
  return game;
}

// The save of a game the computer players played for 100 impulses (made
// once per run).
const std::filesystem::path& laterSave() {
  static const std::filesystem::path folder = [] {
    vsk::startCoreServices();
    vsk::setLogSink(&countingSink);
    installComputerPlayers();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vsk_ai_bench_100";
    std::filesystem::remove_all(dir);
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(scenario().parent_path().parent_path().parent_path());
    sSimOptions options;
    options.scenario = scenario();
    options.impulses = 101;  // saved after the 100th
    options.seed = 7;
    options.reloadEvery = 100;
    options.saveDir = dir;
    runSimulation(options);
    std::filesystem::current_path(old);
    return dir;
  }();
  return folder;
}

cCountry* germany(cGra& game) {
  for (cCountry* c : game.countries)
    if (c->name == L"Germany") return c;
  return nullptr;
}

void BM_FrontsGermanyEurope1939(benchmark::State& state) {
  std::unique_ptr<cGra> game = load(scenario(), load_mode::kNewGame);
  cCountry* g = germany(*game);
  game->temp.currentCountry = g;
  cCountryAI ai(*game, g);
  ai.buildUnitLists();
  for (auto _ : state) {
    ai.computeNodeStrengths();
    ai.buildFronts();
    ai.updateFrontStates();
    benchmark::DoNotOptimize(ai.fronts.size());
  }
  state.counters["fronts"] = static_cast<double>(ai.fronts.size());
}
BENCHMARK(BM_FrontsGermanyEurope1939)->Unit(benchmark::kMicrosecond);

// One repetition of the front mending: the recomputation and the search
// for a unit to rail to a critical front (on a copy of the game each time).
void BM_MendingGermanyEurope1939(benchmark::State& state) {
  int moves = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<cGra> game = load(scenario(), load_mode::kNewGame);
    cCountry* g = germany(*game);
    game->temp.currentCountry = g;
    cCountryAI ai(*game, g);
    ai.buildUnitLists();
    const int smp = g->strategicMovePoints;
    state.ResumeTiming();
    ai.savePoorlyDefendedFronts();
    state.PauseTiming();
    moves += smp != g->strategicMovePoints;
    game.reset();
    state.ResumeTiming();
  }
  state.counters["withMoves"] = moves;
}
BENCHMARK(BM_MendingGermanyEurope1939)->Unit(benchmark::kMillisecond)->Iterations(3);

// One series from several sides and one from one side for Germany; the
// counters give the passes and the time per pass.
void attackSeries(benchmark::State& state, bool later) {
  double passes = 0, seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<cGra> game =
        later ? load(laterSave(), load_mode::kSavedGame) : load(scenario(), load_mode::kNewGame);
    cCountry* g = germany(*game);
    game->temp.currentCountry = g;
    cCountryAI ai(*game, g);
    ai.buildUnitLists();
    passCounter() = 0;
    const auto start = std::chrono::steady_clock::now();
    state.ResumeTiming();
    ai.attackFromSeveralSides();
    ai.attackFromOneSide();
    state.PauseTiming();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    passes += passCounter();
    game.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["passes"] = passes / n;
  state.counters["msPerPass"] = passes > 0 ? seconds * 1000.0 / passes : 0.0;
}

void BM_AttackSeriesGermanySeptember1939(benchmark::State& state) { attackSeries(state, false); }
BENCHMARK(BM_AttackSeriesGermanySeptember1939)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AttackSeriesGermanyAfter100Impulses(benchmark::State& state) { attackSeries(state, true); }
BENCHMARK(BM_AttackSeriesGermanyAfter100Impulses)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
