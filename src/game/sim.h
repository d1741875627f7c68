#pragma once
// The headless driver behind vsk-sim: loads a scenario, seeds the random
// generator and plays impulses with the computer players standing in for
// every country, timing each impulse and fingerprinting the game after it.
// The same scenario and seed give the same fingerprints.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class cGra;

struct sSimOptions {
  std::filesystem::path scenario;  // a scenario folder
  int impulses = 24;
  std::uint32_t seed = 0;
  // Every K impulses the game is saved into saveDir (empty: a temporary
  // folder, removed at the end) and loaded back as a saved game; 0: never.
  int reloadEvery = 0;
  std::filesystem::path saveDir;
  // With a reload: list the fields the reloaded game holds differently
  // (gameFieldDifferences), for finding what the save set loses.
  bool listReloadDifferences = false;
  // Gives the game its scripted events (the events library's installEvents);
  // null: none. The events are read as the game reads them, from
  // data/scenarios/<the folder's name> below the working folder.
  void (*installEvents)(cGra&) = nullptr;
  // Sees every game the run loads (the first and each reloaded one) before
  // it plays; tools hook their probes here.
  std::function<void(cGra&)> onGameLoaded;
  // Sees the game at the end of every impulse, before any reload (tools
  // list its fields here).
  std::function<void(int impulse, const cGra&)> afterImpulse;
  // Unthreaded runs: asked after every impulse (after afterImpulse and any
  // reload); true ends the run there, as the impulse limit would.
  std::function<bool(int impulse, const cGra&)> stopAfter;
  // The computer turns run on the game's worker thread while the calling
  // thread runs a frame loop without a window (runThreadedSimulation).
  bool threaded = false;
  // Threaded: this country (its name) becomes human and the viewer; the
  // loop ends each of its turns at once through endHumanTurn (with the
  // autosave). Empty: only the dummy country is human.
  std::wstring humanCountry;
  // Threaded: run on the frame loop's thread once a frame, after the map is
  // drawn, still under the game lock: what the window's frame does besides
  // (the music's next track, for one).
  std::function<void()> onFrame;
  // Threaded: after this long without progress (an impulse end, a human
  // turn ended, a new game state) both threads' states
  // go to standard error and the process ends with exit code 3.
  int watchdogSeconds = 120;
  // Threaded: every delay setting in milliseconds for the run (the game's
  // default is 1000); the worker then sleeps its pauses as in the window
  // (at 0 none but a declaration of war's). Below 0 (no --delays): every
  // delay 0 and no pause slept.
  float delayMs = -1.0f;
};

struct sSimImpulse {
  int number = 0;          // 1-based
  std::wstring date;       // the date the impulse was played on
  double milliseconds = 0;
  // The process's processor time over the same span (unthreaded runs; 0 in
  // threaded ones): on a shared machine it is the figure that waiting for
  // the processor does not inflate.
  double cpuMilliseconds = 0;
  int reportsAdded = 0;
  int eventsFired = 0;
  std::uint64_t digest = 0;
  // After a save and reload at the impulse's end: the reloaded game's digest
  // (the same as `digest` when the save set carries the whole game); else 0.
  std::uint64_t reloadedDigest = 0;
  // With listReloadDifferences: every field the reload changed.
  std::vector<std::string> reloadDifferences;
};

struct sSimResult {
  bool ok = false;
  std::wstring error;
  std::vector<sSimImpulse> impulses;
  std::uint64_t finalDigest = 0;
  double totalMilliseconds = 0;
  double maxMilliseconds = 0;
  bool gameOver = false;  // the game ended before the impulses ran out
  // Threaded: the dialogs shown (each closed a frame later) and the
  // new-turn banners among them.
  int dialogsShown = 0;
  int bannersShown = 0;
  // Threaded: the longest wait of a frame for the game lock, and the frames.
  double maxFrameLockWaitMs = 0;
  long long frames = 0;
  // Threaded: the worker's wall time split into its computing (thread CPU
  // time), the delays it slept, and its other waits (the rest).
  double workerWallMs = 0;
  double workerCpuMs = 0;
  double workerSleptMs = 0;
};

// A game read by the game's loader in the load mode, made ready for the
// computer players: the start's refresh of a new game's land units
// (commanders in range, effectiveness), the players, the dummy country marked human, moves
// run at once, and state 9. The loader reads
// the scenario's rules from data/scenarios/<name> below the working folder.
std::unique_ptr<cGra> loadSimGame(const std::filesystem::path& folder, int mode,
                                  void (*installEvents)(cGra&) = nullptr);

// Runs the options' impulses; `onImpulse` (optional) sees each as it ends.
// The scenario's rules come from data/scenarios/<name> below the working
// folder, as in the game.
// Data errors of the scenario end the run with ok false and their message.
sSimResult runSimulation(const sSimOptions& options, const std::function<void(const sSimImpulse&)>& onImpulse = {});

// The same with the game's real worker thread (options.threaded). Every
// delay is 0 for the run. The impulse's time is wall time on the worker,
// the main thread's animation included. At each end of impulse the worker
// fingerprints the game; with reloadEvery it is held there while the game
// is saved, destroyed and loaded back in load mode 6, and a new worker
// plays on. The dummy country's hand-over is the event check alone, as in
// runSimulation (ending its turn would end the impulse from the main
// thread, which has no next country), so without a human country the run
// gives runSimulation's fingerprints.
sSimResult runThreadedSimulation(const sSimOptions& options,
                                 const std::function<void(const sSimImpulse&)>& onImpulse = {});
