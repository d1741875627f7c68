// The whole games of seeds 1, 5 and 7 (229 impulses, to 1 September 1945) as
// vsk-sim --game-log plays them: the game's texts, its events, every delay 0,
// and every log line written by the game's log object into a file. One
// iteration each (a game takes seconds); each prints the mean and the worst
// impulse, wall and processor time, and the computer's five costliest steps
// of the game. The figures the computer's speed is judged by: its turns with
// the log kept, as the player's game keeps it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai/country_ai.h"
#include "core/delays.h"
#include "core/fatal.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/services.h"
#include "core/textbase.h"
#include "events/events.h"
#include "game/gra.h"
#include "game/sim.h"
#include "langdb.h"
#include "support/scoped_texts.h"

namespace {

std::filesystem::path wholeGameSourceRoot() {
  const char* root = std::getenv("VSK_SOURCE_DIR");
  return std::filesystem::path(root ? root : VSK_SOURCE_DIR);
}

// The game's log object of the running game, and its sink.
cConsoleLog*& wholeGameLog() {
  static cConsoleLog* log = nullptr;
  return log;
}
// Switched off and on where the game switches its log (the rules' loader).
void wholeGameLogSink(std::wstring_view line) {
  if (consoleLog().isEnabled()) wholeGameLog()->write(line);
}
void wholeGameQuietSink(std::wstring_view) {}

// The game's English texts (data/lang/ENG.txt, as lang_ENG.db holds them)
// while it lives; the keys are given back as they were afterwards.
class WholeGameTexts {
 public:
  WholeGameTexts() {
    std::string source;
    if (!vsk::readWholeFile(wholeGameSourceRoot() / "data/lang/ENG.txt", source)) return;
    const auto parsed = vsk::langdb::parseSource(source, "ENG.txt");
    kept_ = std::make_unique<vsk::test::KeptTexts>(parsed.records);
    std::string db;
    loaded_ = parsed.errors.empty() && vsk::encodeStringBase(parsed.records, db) &&
              textBase().loadBytes(db, true, L"ENG.txt");
  }
  bool loaded() const { return loaded_; }

 private:
  std::unique_ptr<vsk::test::KeptTexts> kept_;
  bool loaded_ = false;
};

void BM_WholeGameWithTheLogKept(benchmark::State& state) {
  const auto seed = static_cast<std::uint32_t>(state.range(0));
  vsk::startCoreServices();
  installComputerPlayers();
  for (int i = 0; i < kDelayCount; ++i) setDelay(i, 0.0f);
  const WholeGameTexts texts;
  if (!texts.loaded()) {
    state.SkipWithError("the texts of data/lang/ENG.txt could not be read");
    return;
  }
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vsk_whole_game_bench." + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(wholeGameSourceRoot());
  std::map<std::string, double> stepTimes;
  sSimOptions options;
  options.scenario = std::filesystem::path("data") / "scenarios" / "Europe1939";
  options.installEvents = &installEvents;
  options.impulses = 229;
  options.seed = seed;
  options.onGameLoaded = [&](cGra& game) {
    for (cCountryAI* player : game.countryAIs)
      if (player) player->stepProfile = &stepTimes;
  };
  sSimResult result;
  for (auto _ : state) {
    wholeGameLog() = new cConsoleLog(folder / "ConsoleOut.txt");
    vsk::setLogSink(&wholeGameLogSink, true);
    result = runSimulation(options);
    vsk::setLogSink(&wholeGameQuietSink, false);
    delete wholeGameLog();
    wholeGameLog() = nullptr;
  }
  std::filesystem::current_path(old);
  std::error_code ignored;
  const auto logBytes = std::filesystem::file_size(folder / "ConsoleOut.txt", ignored);
  std::filesystem::remove_all(folder, ignored);
  if (!result.ok || result.impulses.empty()) {
    state.SkipWithError("the game did not play");
    return;
  }
  double wall = 0, worstWall = 0, cpu = 0, worstCpu = 0;
  for (const sSimImpulse& i : result.impulses) {
    wall += i.milliseconds;
    worstWall = std::max(worstWall, i.milliseconds);
    cpu += i.cpuMilliseconds;
    worstCpu = std::max(worstCpu, i.cpuMilliseconds);
  }
  const auto n = static_cast<double>(result.impulses.size());
  state.counters["mean_ms"] = wall / n;
  state.counters["worst_ms"] = worstWall;
  state.counters["cpu_mean_ms"] = cpu / n;
  state.counters["cpu_worst_ms"] = worstCpu;
  std::map<std::string, double> perStep;
  for (const auto& [key, ms] : stepTimes) perStep[key.substr(0, key.find(' '))] += ms;
  std::vector<std::pair<std::string, double>> steps(perStep.begin(), perStep.end());
  std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::printf("seed %u: %zu impulses, mean %.2f ms, worst %.2f ms (processor: mean %.2f ms, worst %.2f ms), "
              "log %.0f MB, digest %016llx\n",
              seed, result.impulses.size(), wall / n, worstWall, cpu / n, worstCpu,
              static_cast<double>(logBytes) / 1e6, static_cast<unsigned long long>(result.finalDigest));
  for (std::size_t i = 0; i < steps.size() && i < 5; ++i)
    std::printf("  %10.2f ms  %s\n", steps[i].second, steps[i].first.c_str());
  std::fflush(stdout);
}
BENCHMARK(BM_WholeGameWithTheLogKept)
    ->Arg(1)
    ->Arg(5)
    ->Arg(7)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
