#pragma once
// The headless driver behind vsk-sim: loads a scenario, seeds the random
// generator and plays impulses with the computer players standing in for
// every country, timing each impulse and fingerprinting the game after it.
// The same scenario and seed give the same fingerprints.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class cGra;

struct sSimOptions {
  std::filesystem::path scenario;  // a scenario folder
  int impulses = 24;
  std::uint32_t seed = 0;
  int reloadEvery = 0;             // 0: never
  std::filesystem::path saveDir;   // where the reloads save (empty: a temporary folder)
  // Gives the game its scripted events (the events library's installEvents);
  // null: none. The events are read as the game reads them, from
  // data/scenarios/<the folder's name> below the working folder.
  void (*installEvents)(cGra&) = nullptr;
};

struct sSimImpulse {
  int number = 0;          // 1-based
  std::wstring date;       // the date the impulse was played on
  double milliseconds = 0;
  int reportsAdded = 0;
  int eventsFired = 0;
  std::uint64_t digest = 0;
};

struct sSimResult {
  bool ok = false;
  std::wstring error;
  std::vector<sSimImpulse> impulses;
  std::uint64_t finalDigest = 0;
  double totalMilliseconds = 0;
  double maxMilliseconds = 0;
};

// Reads the scenario folder into an empty game as a new game (load mode 0)
// and completes it: computer players, the short end of impulse, the first
// country of the impulse current and state 9.
void loadSimScenario(cGra& game, const std::filesystem::path& folder);

// Runs the options' impulses; `onImpulse` (optional) sees each as it ends.
// Data errors of the scenario end the run with ok false and their message.
sSimResult runSimulation(const sSimOptions& options, const std::function<void(const sSimImpulse&)>& onImpulse = {});
