// The main of the benchmark programs that hold the game: a save a benchmark
// makes is read back by the benchmark program itself, started again in its
// read-back mode (game/save/save_door.h), so that a save costs what it costs
// in the game. The libraries above the game are taken where the program has
// them (weak references: null where it never links them).
#include <benchmark/benchmark.h>

#include "game/save/save_door.h"

class cGra;
void installEvents(cGra& game) __attribute__((weak));
void installComputerPlayers() __attribute__((weak));

int main(int argc, char** argv) {
  if (auto code = runSaveReadBackIfAsked(argc, argv, {&installEvents, &installComputerPlayers})) return *code;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
