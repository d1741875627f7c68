#include "game/sim.h"

#include <chrono>
#include <ctime>
#include <memory>

#include "core/fatal.h"
#include "core/format.h"
#include "core/paths.h"
#include "core/text.h"
#include "framework/game_lock.h"
#include "framework/random.h"
#include "game/actions.h"
#include "game/ai_thread.h"
#include "game/game_digest.h"
#include "game/game_fields.h"
#include "game/gra.h"
#include "game/reports.h"
#include "game/save/saver.h"
#include "units/unit.h"
#include "world/country/country.h"

namespace fs = std::filesystem;

// The loader has made the first country of the impulse current.
std::unique_ptr<cGra> loadSimGame(const fs::path& folder, int mode, void (*installEvents)(cGra&)) {
  std::unique_ptr<cGra> game(loadGame({folder, mode}, installEvents));
  // The start's fog of war: reset for a new game; a saved game keeps the one
  // it loaded.
  if (mode != load_mode::kSavedGame) actions::resetFog(game->temp, true);
  // What the start of a new game on the screen does to the land units: their
  // commanders in range and the effectiveness that follows (a saved game
  // carries both).
  if (mode != load_mode::kSavedGame && mode != load_mode::kSavedQuickGame)
    for (const cCommandersByCountry leaders(game->landUnits); cJednostkaLadowa* u : game->landUnits) {
      u->findCommanderInRange(leaders);
      u->updateEffectiveness();
    }
  createCountryAIs(*game);
  // The computer plays every country here, but the game needs a human one
  // (else it is over at its first impulse): the dummy country is it, and
  // its hand-overs end at once. Moves run at once on this thread.
  for (cCountry* c : game->countries)
    if (c->isDummy()) c->humanControlled = true;
  game->temp.computerMoveWaiter = runComputerMoveAtOnce;
  game->setGameState(game_state::kComputerTurn);
  return game;
}

namespace {

// The folder the reloads save into: the option's, or a fresh one under the
// system's temporary folder that goes again at the end.
struct SaveFolder {
  fs::path path;
  bool owned = false;
  explicit SaveFolder(const fs::path& chosen, std::uint32_t seed) {
    if (!chosen.empty()) {
      path = chosen;
    } else {
      const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
      path = fs::temp_directory_path() / ("vsk-sim-" + std::to_string(seed) + "-" + std::to_string(tick));
      owned = true;
    }
  }
  ~SaveFolder() {
    std::error_code ignored;
    if (owned) fs::remove_all(path, ignored);
  }
};

}  // namespace

sSimResult runSimulation(const sSimOptions& options, const std::function<void(const sSimImpulse&)>& onImpulse) {
  if (options.threaded) return runThreadedSimulation(options, onImpulse);
  // The game lock is taken and given back as in the game.
  struct LockOn {
    const bool was = vsk::gameLockOn();
    LockOn() { vsk::setGameLockOn(true); }
    ~LockOn() { vsk::setGameLockOn(was); }
  } lockOn;
  sSimResult result;
  vsk::FatalErrorsThrow fatal;
  try {
    vsk::seedRandom(options.seed);
    std::unique_ptr<cGra> game = loadSimGame(options.scenario, load_mode::kNewGame, options.installEvents);
    if (game && options.onGameLoaded) options.onGameLoaded(*game);
    std::unique_ptr<SaveFolder> saves;
    // The save's own transaction makes the folder: a run killed in its
    // first save leaves no empty folder under the save's name.
    if (options.reloadEvery > 0) saves = std::make_unique<SaveFolder>(options.saveDir, options.seed);
    const sComputerTurnsOptions drive{.playHumanCountries = true, .stopAtImpulseEnd = true};
    for (int i = 1; i <= options.impulses && !game->gameOver; ++i) {
      sSimImpulse impulse;
      impulse.number = i;
      impulse.date = game->date.getText();
      const int reportsBefore = game->getReports().getCount();
      const int firedBefore = game->eventsOwner ? game->eventsOwner->firedCount() : 0;
      const auto started = std::chrono::steady_clock::now();
      const std::clock_t cpuStarted = std::clock();
      runComputerTurns(*game, drive);
      impulse.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
      impulse.cpuMilliseconds = 1000.0 * static_cast<double>(std::clock() - cpuStarted) / CLOCKS_PER_SEC;
      impulse.reportsAdded = game->getReports().getCount() - reportsBefore;
      // Every fired event, visible or not (a visible one reports to every
      // country, so the reports would count it once per country).
      impulse.eventsFired = game->eventsOwner ? game->eventsOwner->firedCount() - firedBefore : 0;
      impulse.digest = gameDigest(*game);
      if (options.afterImpulse) options.afterImpulse(i, *game);
      result.totalMilliseconds += impulse.milliseconds;
      result.maxMilliseconds = std::max(result.maxMilliseconds, impulse.milliseconds);
      result.impulses.push_back(impulse);
      if (saves && i % options.reloadEvery == 0 && i < options.impulses && !game->gameOver) {
        // The whole game through its save set and back, as a saved game.
        std::vector<std::string> fieldsBefore;
        if (options.listReloadDifferences) fieldsBefore = gameFieldLines(*game);
        if (!game->saver->saveAll(saves->path)) {
          result.error = vsk::format("saving into %s failed: %s", vsk::shownPath(saves->path),
                                     vsk::escapedText(game->saver->failure()));
          return result;
        }
        game.reset();
        game = loadSimGame(saves->path, load_mode::kSavedGame, options.installEvents);
        if (game && options.onGameLoaded) options.onGameLoaded(*game);
        result.impulses.back().reloadedDigest = gameDigest(*game);
        if (options.listReloadDifferences)
          result.impulses.back().reloadDifferences = gameFieldDifferences(fieldsBefore, gameFieldLines(*game));
      }
      if (onImpulse) onImpulse(result.impulses.back());
      if (options.stopAfter && options.stopAfter(i, *game)) break;
    }
    result.finalDigest = gameDigest(*game);
    result.gameOver = game->gameOver;
    result.ok = true;
  } catch (const vsk::FatalError& e) {
    result.error = e.message();
  }
  return result;
}
