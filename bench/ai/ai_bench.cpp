// The computer player on the bundled scenario: Germany's fronts, and one
// land attack series with its passes, in September 1939 and after 100
// impulses of computer play; a whole computer impulse from saves after
// impulses 1 and 100; the late game from a save after impulse 200 of seed 1
// (a whole impulse, the end of the impulse, its supply step and saving the
// whole game) and the attack series from the save after the last impulse of
// seed 1 after which Germany's series find a plan (the game picks it);
// the move ranges of Germany's land units and a look of their cache after
// 100 impulses;
// and on the stress copy (tools/scenario/stress.py)
// an impulse, the attack passes and the line of defence.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ai/country_ai.h"
#include "ai/move_range_cache.h"
#include "core/delays.h"
#include "core/fatal.h"
#include "core/services.h"
#include "core/text.h"
#include "events/events.h"
#include "framework/game_lock.h"
#include "framework/random.h"
#include "game/ai_thread.h"
#include "game/gra.h"
#include "game/save/saver.h"
#include "game/sim.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/supply.h"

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
  std::unique_ptr<cGra> game = loadSimGame(folder, mode, &installEvents);
  std::filesystem::current_path(old);
  return game;
}

// The save of a game the computer players played for n impulses.
std::filesystem::path saveAfter(int n, std::uint32_t seed = 7) {
  vsk::startCoreServices();
  vsk::setLogSink(&countingSink);
  installComputerPlayers();
  for (int i = 0; i < kDelayCount; ++i) setDelay(i, 0.0f);  // as vsk-sim plays
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vsk_ai_bench_" + std::to_string(n) + "_" + std::to_string(seed));
  std::filesystem::remove_all(dir);
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(scenario().parent_path().parent_path().parent_path());
  sSimOptions options;
  options.scenario = scenario();
  // The scenario's scripted events, as vsk-sim plays it: the same seed makes
  // the same game.
  options.installEvents = &installEvents;
  options.impulses = n + 1;  // saved after the nth
  options.seed = seed;
  options.reloadEvery = n;
  options.saveDir = dir;
  runSimulation(options);
  std::filesystem::current_path(old);
  return dir;
}

// Made once per run.
const std::filesystem::path& laterSave() {
  static const std::filesystem::path folder = saveAfter(100);
  return folder;
}
const std::filesystem::path& firstSave() {
  static const std::filesystem::path folder = saveAfter(1);
  return folder;
}
// The late game: 322 land units at the start, about a thousand by then.
const std::filesystem::path& lateSave() {
  static const std::filesystem::path folder = saveAfter(200, 1);
  return folder;
}
cCountry* germany(cGra& game) {
  for (cCountry* c : game.countries)
    if (c->name == L"Germany") return c;
  return nullptr;
}

// Germany's two attack series on the game as it stands: the passes they ran.
int germanAttackPasses(cGra& game) {
  cCountry* g = germany(game);
  if (!g) return 0;
  game.temp.currentCountry = g;
  cCountryAI ai(game, g);
  ai.resetTurn();
  ai.buildUnitLists();
  passCounter() = 0;
  ai.attackFromSeveralSides();
  ai.attackFromOneSide();
  return passCounter();
}

// The probe's own draws: the game's generator stays where the game left it.
class ProbeDraws : public vsk::DrawSource {
 public:
  ProbeDraws() { vsk::setDrawSource(this); }
  ~ProbeDraws() override { vsk::setDrawSource(nullptr); }
  ProbeDraws(const ProbeDraws&) = delete;
  ProbeDraws& operator=(const ProbeDraws&) = delete;
  int nextDraw() override {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }

 private:
  std::uint32_t state_ = 1;
};

// The late war searched for Germany's attacks: from kLateSeriesFrom to the
// end of the game (at most kLateSeriesTo). Where a series finds no plan, one
// timed there times only its set-up, and the impulses with plans move with
// the campaign's tuning.
constexpr int kLateSeriesFrom = 100;
constexpr int kLateSeriesTo = 400;

struct sLateSeriesSave {
  std::filesystem::path folder;  // empty: none found
  int impulse = 0;
};

// Seed 1 as vsk-sim plays it (its events, every delay 0, the game lock on),
// saved after every impulse from kLateSeriesFrom on and played on from that
// save as the driver's reloads do; each save is probed on a copy with its
// own draws, and the last where Germany's series run a pass is kept: the
// latest war in which Germany still attacks.
sLateSeriesSave findLateSeriesSave() {
  vsk::startCoreServices();
  vsk::setLogSink(&countingSink);
  installComputerPlayers();
  for (int i = 0; i < kDelayCount; ++i) setDelay(i, 0.0f);
  // Two folders in turn: the next save never overwrites the one kept.
  const std::filesystem::path base = std::filesystem::temp_directory_path() / "vsk_ai_bench_late_series_1";
  const std::filesystem::path folders[2] = {base / "a", base / "b"};
  std::filesystem::remove_all(base);
  for (const std::filesystem::path& f : folders) std::filesystem::create_directories(f);
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(scenario().parent_path().parent_path().parent_path());
  const bool lockWasOn = vsk::gameLockOn();
  vsk::setGameLockOn(true);
  sLateSeriesSave found;
  int impulse = 0;
  try {
    const vsk::FatalErrorsThrow fatal;
    vsk::seedRandom(1);
    std::unique_ptr<cGra> game = loadSimGame(scenario(), load_mode::kNewGame, &installEvents);
    const sComputerTurnsOptions drive{.playHumanCountries = true, .stopAtImpulseEnd = true};
    int next = 0;
    for (impulse = 1; impulse <= kLateSeriesTo && !game->gameOver; ++impulse) {
      runComputerTurns(*game, drive);
      if (impulse < kLateSeriesFrom || game->gameOver) continue;
      const std::filesystem::path& dir = folders[next];
      if (!game->saver->saveAll(dir)) break;
      game.reset();
      int passes = 0;
      {
        const ProbeDraws draws;
        std::unique_ptr<cGra> probe = loadSimGame(dir, load_mode::kSavedGame, &installEvents);
        passes = germanAttackPasses(*probe);
      }
      if (passes > 0) {
        found = {dir, impulse};
        next = 1 - next;
      }
      game = loadSimGame(dir, load_mode::kSavedGame, &installEvents);
    }
  } catch (const vsk::FatalError& e) {
    std::fprintf(stderr, "the game of seed 1 stopped: %s\n", vsk::toUtf8(e.message()).c_str());
  }
  if (found.folder.empty())
    std::fprintf(stderr, "seed 1: Germany's attack series found no plan after impulses %d to %d\n", kLateSeriesFrom,
                 impulse - 1);
  vsk::setGameLockOn(lockWasOn);
  std::filesystem::current_path(old);
  return found;
}

const sLateSeriesSave& lateSeriesSave() {
  static const sLateSeriesSave save = findLateSeriesSave();
  return save;
}
const std::filesystem::path& lateSeriesFolder() { return lateSeriesSave().folder; }

// The stress copy: VSK_STRESS_SCENARIO, else build/stress/Europe1939 of the
// repository; empty when it was not written.
std::filesystem::path stressScenario() {
  const char* given = std::getenv("VSK_STRESS_SCENARIO");
  std::filesystem::path p = given ? std::filesystem::path(given)
                                  : scenario().parent_path().parent_path().parent_path() / "build" / "stress" / "Europe1939";
  std::error_code ec;
  return std::filesystem::is_regular_file(p / "Info.ini", ec) ? p : std::filesystem::path();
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
void attackSeries(benchmark::State& state, const std::filesystem::path& (*save)()) {
  double passes = 0, seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<cGra> game =
        save ? load(save(), load_mode::kSavedGame) : load(scenario(), load_mode::kNewGame);
    cCountry* g = germany(*game);
    game->temp.currentCountry = g;
    cCountryAI ai(*game, g);
    ai.resetTurn();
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
  if (passes == 0) state.SkipWithError("no attack pass: only the set-up was timed");
}

void BM_AttackSeriesGermanySeptember1939(benchmark::State& state) { attackSeries(state, nullptr); }
BENCHMARK(BM_AttackSeriesGermanySeptember1939)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AttackSeriesGermanyAfter100Impulses(benchmark::State& state) { attackSeries(state, &laterSave); }
BENCHMARK(BM_AttackSeriesGermanyAfter100Impulses)->Unit(benchmark::kMillisecond)->Iterations(3);

// From the last impulse of seed 1 where Germany attacks; the counter
// "impulse" names it.
void BM_AttackSeriesGermanyLateImpulseSeed1(benchmark::State& state) {
  if (lateSeriesFolder().empty()) {
    state.SkipWithError("no late impulse of seed 1 where Germany's attack series find a plan");
    return;
  }
  attackSeries(state, &lateSeriesFolder);
  state.counters["impulse"] = lateSeriesSave().impulse;
}
BENCHMARK(BM_AttackSeriesGermanyLateImpulseSeed1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The move range of every German land unit on the map after 100 impulses,
// as the computer asks for it (no marks).
void BM_MoveRangesGermanyAfter100Impulses(benchmark::State& state) {
  std::unique_ptr<cGra> game = load(laterSave(), load_mode::kSavedGame);
  cCountry* g = germany(*game);
  std::vector<cJednostkaLadowa*> units;
  for (cJednostkaLadowa* u : game->landUnits)
    if (u->countryId == g->id && game->map->isInside(u->hexX, u->hexY)) units.push_back(u);
  long long hexes = 0;
  for (auto _ : state)
    for (cJednostkaLadowa* u : units) hexes += u->computeMoveRange(true);
  state.counters["units"] = static_cast<double>(units.size());
  state.counters["hexesPerRange"] =
      static_cast<double>(hexes) / static_cast<double>(state.iterations() * std::max<std::size_t>(units.size(), 1));
}
BENCHMARK(BM_MoveRangesGermanyAfter100Impulses)->Unit(benchmark::kMillisecond);

// What the kept move ranges of an attack series cost between two reach
// lists: a German unit steps off its hex and back (two hexes written twice),
// then the cache looks again; Germany's ranges are kept, so only the look is
// timed (and the ranges the step made stale are computed again, untimed).
void BM_MoveRangeCacheLookAfterAStepAfter100Impulses(benchmark::State& state) {
  std::unique_ptr<cGra> game = load(laterSave(), load_mode::kSavedGame);
  cCountry* g = germany(*game);
  cMap& map = *game->map;
  std::vector<cJednostkaLadowa*> units;
  for (cJednostkaLadowa* u : game->landUnits)
    if (u->countryId == g->id && map.isInside(u->hexX, u->hexY)) units.push_back(u);
  cMoveRangeCache cache(map, g->id, cMoveRangeCache::stampOf(*game, *g));
  cCountryAI::sMoveRangeCacheStats stats;
  for (cJednostkaLadowa* u : units) cache.computeFor(*u, stats);
  std::size_t next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    cJednostkaLadowa* u = units[next++ % units.size()];
    cHex* hex = map.getHex(u->hexX, u->hexY);
    cHex* free = nullptr;
    for (int d = 0; d < 6 && !free; ++d)
      if (cHex* n = map.getNeighbour(u->hexX, u->hexY, d); n && !n->unit && n->isLand()) free = n;
    if (free) {
      hex->setUnit(nullptr);
      free->setUnit(u);
      free->setUnit(nullptr);
      hex->setUnit(u);
    }
    state.ResumeTiming();
    cache.sync();
    state.PauseTiming();
    for (cJednostkaLadowa* v : units) cache.computeFor(*v, stats);
    state.ResumeTiming();
  }
  state.counters["units"] = static_cast<double>(units.size());
  state.counters["hexes"] = static_cast<double>(map.hexes.size());
}
BENCHMARK(BM_MoveRangeCacheLookAfterAStepAfter100Impulses)->Unit(benchmark::kMicrosecond);

// Both series of every country at war, each from the save of the last
// impulse where Germany attacks as it stands (the countries' turns in between
// left out).
void BM_AttackSeriesEveryCountryLateImpulseSeed1(benchmark::State& state) {
  if (lateSeriesFolder().empty()) {
    state.SkipWithError("no late impulse of seed 1 where Germany's attack series find a plan");
    return;
  }
  double passes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<cGra> game = load(lateSeriesFolder(), load_mode::kSavedGame);
    passCounter() = 0;
    state.ResumeTiming();
    for (cCountry* c : game->countries) {
      if (!c->isAtWarWithAnyone()) continue;
      game->temp.currentCountry = c;
      cCountryAI ai(*game, c);
      ai.resetTurn();
      ai.buildUnitLists();
      ai.attackFromSeveralSides();
      ai.attackFromOneSide();
    }
    state.PauseTiming();
    passes += passCounter();
    game.reset();
    state.ResumeTiming();
  }
  state.counters["passes"] = passes / static_cast<double>(state.iterations());
  state.counters["impulse"] = lateSeriesSave().impulse;
  if (passes == 0) state.SkipWithError("no attack pass: only the set-up was timed");
}
BENCHMARK(BM_AttackSeriesEveryCountryLateImpulseSeed1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every computer country's turn and the end of the impulse, single-threaded
// with every delay 0, as runComputerTurns plays them.
void fullImpulse(benchmark::State& state, const std::filesystem::path& (*save)()) {
  const std::filesystem::path& folder = save();
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<cGra> game = load(folder, load_mode::kSavedGame);
    state.ResumeTiming();
    runComputerTurns(*game, {.playHumanCountries = true, .stopAtImpulseEnd = true});
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}

void BM_ImpulseEurope1939AfterImpulse1(benchmark::State& state) { fullImpulse(state, &firstSave); }
BENCHMARK(BM_ImpulseEurope1939AfterImpulse1)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ImpulseEurope1939AfterImpulse100(benchmark::State& state) { fullImpulse(state, &laterSave); }
BENCHMARK(BM_ImpulseEurope1939AfterImpulse100)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ImpulseEurope1939AfterImpulse200Seed1(benchmark::State& state) { fullImpulse(state, &lateSave); }
BENCHMARK(BM_ImpulseEurope1939AfterImpulse200Seed1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The end of impulse 201 alone (supply, production, weather, ...), on a
// fresh copy of the late save each time.
void BM_EndOfImpulseAfterImpulse200Seed1(benchmark::State& state) {
  const std::filesystem::path& folder = lateSave();
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<cGra> game = load(folder, load_mode::kSavedGame);
    state.ResumeTiming();
    game->endOfImpulse(true);
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EndOfImpulseAfterImpulse200Seed1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The supply step of that end of impulse alone (the calculation, then the
// harbours, ships and bombers), on a fresh copy of the late save each time:
// about a thousand land units draw supply, many of them between cities that
// offer the same.
void BM_SupplyAfterImpulse200Seed1(benchmark::State& state) {
  const std::filesystem::path& folder = lateSave();
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<cGra> game = load(folder, load_mode::kSavedGame);
    cSupplyCalculator supply;
    state.ResumeTiming();
    supply.calculate();
    supply.supplyFromMulberries();
    supply.supplyFromShips();
    supply.supplyFromAirUnits();
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SupplyAfterImpulse200Seed1)->Unit(benchmark::kMillisecond)->Iterations(10);

// Saving the whole late game (about 12 MB, most of it the reports).
void BM_SaveAllAfterImpulse200Seed1(benchmark::State& state) {
  std::unique_ptr<cGra> game = load(lateSave(), load_mode::kSavedGame);
  const std::filesystem::path out = std::filesystem::temp_directory_path() / "vsk_ai_bench_save_all";
  std::filesystem::create_directories(out);
  for (auto _ : state) benchmark::DoNotOptimize(game->saver->saveAll(out));
  std::filesystem::remove_all(out);
}
BENCHMARK(BM_SaveAllAfterImpulse200Seed1)->Unit(benchmark::kMillisecond);

// The stress copy's first impulse, with the attack passes of its series.
void BM_ImpulseStressCopy(benchmark::State& state) {
  const std::filesystem::path folder = stressScenario();
  if (folder.empty()) {
    state.SkipWithError("no stress copy: run tools/scenario/stress.py");
    return;
  }
  for (int i = 0; i < kDelayCount; ++i) setDelay(i, 0.0f);
  double passes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<cGra> game = load(folder, load_mode::kNewGame);
    passCounter() = 0;
    state.ResumeTiming();
    runComputerTurns(*game, {.playHumanCountries = true, .stopAtImpulseEnd = true});
    state.PauseTiming();
    passes += passCounter();
    game.reset();
    state.ResumeTiming();
  }
  state.counters["attackPasses"] = passes / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ImpulseStressCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

// Germany's line of defence on the stress copy (at war with Poland, France
// and, in the copy, the Soviet Union).
void BM_LineOfDefenceStressCopy(benchmark::State& state) {
  const std::filesystem::path folder = stressScenario();
  if (folder.empty()) {
    state.SkipWithError("no stress copy: run tools/scenario/stress.py");
    return;
  }
  std::unique_ptr<cGra> game = load(folder, load_mode::kNewGame);
  cCountry* g = germany(*game);
  game->temp.currentCountry = g;
  cCountryAI ai(*game, g);
  ai.buildUnitLists();
  for (auto _ : state) {
    ai.computeLineOfDefence();
    benchmark::DoNotOptimize(game->map->frontGrid.data());
  }
}
BENCHMARK(BM_LineOfDefenceStressCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
