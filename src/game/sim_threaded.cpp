// The headless driver with the game's real worker thread: the computer
// turns run on the worker as in the game while this thread runs a frame
// loop without a window (the move animation, the flying texts, the map
// drawn into a recording renderer under the game lock, dialogs closed a
// frame after they open, human turns ended at once).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "core/delays.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/paths.h"
#include "core/stop_request.h"
#include "framework/dialog_stack.h"
#include "framework/random.h"
#include "game/ai_thread.h"
#include "game/flying_texts.h"
#include "game/game_digest.h"
#include "game/gra.h"
#include "game/reports.h"
#include "game/saver.h"
#include "game/sim.h"
#include "game/temp.h"
#include "game/worker_thread.h"
#include "platform/gfx.h"
#include "platform/recording_renderer.h"
#include "world/country/country.h"

namespace fs = std::filesystem;

namespace {

using SimThreadClock = std::chrono::steady_clock;

// A dialog of the game as the frame loop sees it: it only has to be closed.
class SimThreadDialog : public vsk::StackDialog {
 public:
  using StackDialog::StackDialog;
};

// Every dialog the game shows goes on the dialog stack; a show on the
// worker returns once the frame loop has closed it, as in the window. The
// new-turn banner is not waited for.
class SimThreadPresentation : public vsk::Presentation {
 public:
  bool hasDialogs() const override { return !vsk::dialogStackCopy().empty(); }
  void closeAllDialogs() override { vsk::popDialogs(-1); }
  void showTextDialog(std::wstring_view, std::wstring_view, int layoutId) override { show(layoutId > 0 ? layoutId : 684); }
  void showNewTurnBanner(int) override {
    ++banners;
    show(kBannerId, false);
  }
  void showCombatResult(const sCombatResultInfo&, float) override { show(kCombatResultId); }
  void showGameDialog(GameDialog kind, int, std::wstring_view) override { show(kGameDialogId + static_cast<int>(kind)); }
  int runEventDialog(const cEvent&) override {
    show(kEventDialogId);
    return 1;
  }

  std::atomic<int> shown{0};
  std::atomic<int> banners{0};

 private:
  static constexpr int kBannerId = 610;
  static constexpr int kCombatResultId = 620;
  static constexpr int kEventDialogId = 630;
  static constexpr int kGameDialogId = 700;

  void show(int id, bool wait = true) {
    auto* dialog = new SimThreadDialog(id);  // the stack owns it
    vsk::pushDialog(dialog);
    ++shown;
    if (wait && onWorkerThread()) vsk::waitUntilDialogClosed(dialog, "sim_threaded.cpp");
  }
};

// What the worker hands the frame loop at each end of impulse.
struct SimThreadImpulse {
  sSimImpulse impulse;
  bool held = false;  // the worker waits until the loop lets it go on
  bool gameOver = false;
};

// The state the two threads share; every field under `mutex`.
struct SimThreadShared {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<SimThreadImpulse> ended;
  bool held = false;
  bool release = false;
  int impulsesEnded = 0;
  std::atomic<long long> progress{0};
};

// The folder the reloads save into (as the single-threaded driver's).
fs::path simThreadSaveFolder(const sSimOptions& options, bool& owned) {
  owned = options.saveDir.empty();
  if (!owned) return options.saveDir;
  const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
  return fs::temp_directory_path() / ("vsk-sim-" + std::to_string(options.seed) + "-" + std::to_string(tick));
}

cCountry* simThreadFindCountry(cGra& game, const std::wstring& name) {
  for (cCountry* c : game.countries)
    if (c && (c->name == name || c->getLocalizedName() == name)) return c;
  return nullptr;
}

}  // namespace

sSimResult runThreadedSimulation(const sSimOptions& options, const std::function<void(const sSimImpulse&)>& onImpulse) {
  sSimResult result;
  if (options.impulses <= 0) {
    result.ok = true;
    return result;
  }
  SimThreadPresentation screen;
  vsk::gfx::RecordingRenderer renderer;
  const bool lockWasOn = vsk::gameLockOn();
  float savedDelays[kDelayCount];
  for (int i = 0; i < kDelayCount; ++i) savedDelays[i] = getDelay(i);
  struct Restore {
    const bool lockWasOn;
    const float* delays;
    ~Restore() {
      stopAIThread();
      vsk::clearDialogStack();
      vsk::setPresentation(nullptr);
      vsk::gfx::setRenderer(nullptr);
      vsk::setGameLockOn(lockWasOn);
      for (int i = 0; i < kDelayCount; ++i) setDelay(i, delays[i]);
    }
  } restore{lockWasOn, savedDelays};
  vsk::setPresentation(&screen);
  vsk::gfx::setRenderer(&renderer);
  vsk::setGameLockOn(true);
  for (int i = 0; i < kDelayCount; ++i) setDelay(i, 0.0f);

  SimThreadShared shared;
  std::atomic<std::uint32_t> frameClock{1000};
  std::unique_ptr<cGra> game;
  // The worker's side of the impulse records: the date, reports and events
  // at the impulse's start.
  std::wstring startDate;
  int reportsAtStart = 0, firedAtStart = 0;
  SimThreadClock::time_point impulseStarted;
  const auto noteImpulseStart = [&] {
    startDate = game->date.getText();
    reportsAtStart = game->getReports().getCount();
    firedAtStart = game->eventsOwner ? game->eventsOwner->firedCount() : 0;
    impulseStarted = SimThreadClock::now();
  };

  // Runs on the worker at each end of impulse.
  const auto impulseEnded = [&] {
    SimThreadImpulse record;
    sSimImpulse& impulse = record.impulse;
    impulse.date = startDate;
    impulse.milliseconds = std::chrono::duration<double, std::milli>(SimThreadClock::now() - impulseStarted).count();
    impulse.reportsAdded = game->getReports().getCount() - reportsAtStart;
    impulse.eventsFired = game->eventsOwner ? game->eventsOwner->firedCount() - firedAtStart : 0;
    impulse.digest = gameDigest(*game);
    record.gameOver = game->gameOver;
    {
      std::unique_lock lock(shared.mutex);
      impulse.number = ++shared.impulsesEnded;
      const bool reloadDue = options.reloadEvery > 0 && impulse.number % options.reloadEvery == 0;
      record.held = !record.gameOver && (impulse.number >= options.impulses || reloadDue);
      shared.held = record.held;
      shared.release = false;
      shared.ended.push_back(record);
      ++shared.progress;
      // Held: the loop saves or ends the run; the worker's stop request
      // ends the wait.
      while (shared.held && !shared.release && !vsk::workerStopRequested())
        shared.wake.wait_for(lock, std::chrono::milliseconds(10));
      shared.held = false;
    }
    noteImpulseStart();
  };

  // A game read by the loader; a data error of the files is the run's error
  // (a fatal error on the worker ends the process, as in the game).
  const auto load = [&](const fs::path& folder, int mode) -> bool {
    vsk::FatalErrorsThrow fatal;
    try {
      game = loadSimGame(folder, mode, options.installEvents);
    } catch (const vsk::FatalError& e) {
      result.error = e.message();
      return false;
    }
    return true;
  };
  // A loaded game made ready for the worker and the frame loop.
  const auto prepare = [&](bool first) -> bool {
    if (!options.humanCountry.empty()) {
      cCountry* human = simThreadFindCountry(*game, options.humanCountry);
      if (!human || human->isDummy()) {
        result.error = vsk::format("no country named %s to play", options.humanCountry);
        return false;
      }
      if (first) human->humanControlled = true;  // a saved game keeps it
      game->temp.lastHumanCountry = human;
    }
    cTemp& temp = game->temp;
    temp.moveClock = [&frameClock] { return frameClock.load(); };
    temp.dummyGoesOnAtOnce = true;
    temp.onImpulseEnd = impulseEnded;
    if (options.onGameLoaded) options.onGameLoaded(*game);
    noteImpulseStart();
    return true;
  };

  const auto describeThreads = [&](long long frame) {
    const cCountry* current = game ? game->temp.currentCountry : nullptr;
    const auto stack = vsk::dialogStackCopy();
    bool held = false;
    int ended = 0;
    {
      std::lock_guard lock(shared.mutex);
      held = shared.held;
      ended = shared.impulsesEnded;
    }
    return vsk::format(
        "main thread: frame %lld, game state %d, dialogs on the stack %d (top id %d), the game lock held %d times\n"
        "worker: impulses ended %d, held at an impulse end %d, current country %s, turn %s, a move in progress %d, "
        "flying texts %d, stop requested %d",
        frame, game ? game->getGameState() : -1, static_cast<int>(stack.size()), stack.empty() ? 0 : stack.back()->id(),
        vsk::gameLockCount(), ended, held ? 1 : 0, current ? current->name : std::wstring(L"none"),
        current && current->isHumanControlled() ? L"human" : L"computer",
        game && game->getGameState() == game_state::kComputerMove ? 1 : 0,
        game ? game->getFlyingTexts().getCount() : 0, vsk::workerStopRequested() ? 1 : 0);
  };

  {
    vsk::seedRandom(options.seed);
    if (!load(options.scenario, load_mode::kNewGame) || !prepare(true)) return result;
    bool ownedFolder = false;
    fs::path saveFolder;
    if (options.reloadEvery > 0) {
      saveFolder = simThreadSaveFolder(options, ownedFolder);
      std::error_code error;
      fs::create_directories(saveFolder, error);
      if (error) {
        result.error = vsk::format("cannot create the save folder %s", vsk::widePath(saveFolder));
        return result;
      }
    }
    struct RemoveFolder {
      fs::path path;
      ~RemoveFolder() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
      }
    } removeFolder{ownedFolder ? saveFolder : fs::path()};

    startAIThread();
    long long frame = 0;
    long long lastProgress = -1;
    SimThreadClock::time_point lastProgressAt = SimThreadClock::now();
    int lastState = -1;
    int humanInputFrames = 0;
    vsk::StackDialog* seenTop = nullptr;
    bool finished = false;
    while (!finished) {
      ++frame;
      // The impulses the worker has ended.
      std::deque<SimThreadImpulse> ended;
      {
        std::lock_guard lock(shared.mutex);
        ended.swap(shared.ended);
      }
      for (SimThreadImpulse& record : ended) {
        result.totalMilliseconds += record.impulse.milliseconds;
        result.maxMilliseconds = std::max(result.maxMilliseconds, record.impulse.milliseconds);
        result.impulses.push_back(record.impulse);
        if (!record.held) {
          if (onImpulse) onImpulse(result.impulses.back());
          continue;
        }
        // The worker waits at the impulse end: the run ends here, or the game
        // goes through its save set and a new worker plays the loaded game.
        stopAIThread();
        vsk::clearDialogStack();
        seenTop = nullptr;
        if (record.impulse.number >= options.impulses) {
          if (onImpulse) onImpulse(result.impulses.back());
          finished = true;
          break;
        }
        if (!game->saver->saveAll(saveFolder)) {
          result.error = vsk::format("saving into %s failed", vsk::widePath(saveFolder));
          return result;
        }
        game.reset();
        if (!load(saveFolder, load_mode::kSavedGame) || !prepare(false)) return result;
        result.impulses.back().reloadedDigest = gameDigest(*game);
        if (onImpulse) onImpulse(result.impulses.back());
        startAIThread();
      }
      if (finished) break;
      // The game ended: once the worker has handed it over, the run is done.
      // (The worker's writes before the hand-over are seen once the state
      // is; the turn's fields are read only then.)
      if (game->getGameState() == game_state::kHumanInput && game->gameOver) {
        stopAIThread();
        break;
      }

      // One frame.
      frameClock += 16;
      {
        vsk::GameLockGuard lock;
        game->tickMoveAnimation();
        game->render(0.016f);  // the flying texts age; the map is drawn
        renderer.calls.clear();
      }
      // A dialog seen on top in the last frame is closed now.
      const auto stack = vsk::dialogStackCopy();
      vsk::StackDialog* top = stack.empty() ? nullptr : stack.back();
      if (top && top == seenTop) {
        vsk::popDialogs(1);
        seenTop = nullptr;
      } else {
        seenTop = top;
      }
      vsk::deleteRetiredDialogs();

      // The human country's turn is ended at once, a few frames after the
      // worker handed it over.
      const int state = game->getGameState();
      const cCountry* current = state == game_state::kHumanInput ? game->temp.currentCountry : nullptr;
      if (current && !game->gameOver && current->isHumanControlled() && !current->isDummy()) {
        if (++humanInputFrames >= 3) {
          humanInputFrames = 0;
          endHumanTurn();
          ++shared.progress;
        }
      } else {
        humanInputFrames = 0;
      }

      // The watchdog: progress is an impulse end, a human turn ended, or a
      // new game state (a move, a hand-over).
      if (state != lastState) {
        lastState = state;
        ++shared.progress;
      }
      const long long progress = shared.progress.load();
      const auto now = SimThreadClock::now();
      if (progress != lastProgress) {
        lastProgress = progress;
        lastProgressAt = now;
      } else if (now - lastProgressAt > std::chrono::seconds(options.watchdogSeconds)) {
        std::fprintf(stderr, "vsk-sim: no progress for %d s\n%s\n", options.watchdogSeconds,
                     vsk::toUtf8(describeThreads(frame)).c_str());
        std::fflush(stderr);
        std::_Exit(3);  // the worker may be stuck for good: no join
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    stopAIThread();
    result.finalDigest = gameDigest(*game);
    result.gameOver = game->gameOver;
    result.dialogsShown = screen.shown.load();
    result.bannersShown = screen.banners.load();
    result.ok = true;
  }
  return result;
}
