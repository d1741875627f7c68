// The headless driver with the game's real worker thread: the computer
// turns run on the worker as in the game while this thread runs a frame
// loop without a window (the move animation, the flying texts, the map
// drawn into a recording renderer under the game lock, dialogs closed a
// frame after they open, human turns ended at once).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "core/delays.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/paths.h"
#include "core/services.h"
#include "core/stop_request.h"
#include "framework/dialog_stack.h"
#include "framework/game_lock.h"
#include "framework/random.h"
#include "framework/worker_thread.h"
#include "game/ai_thread.h"
#include "game/flying_texts.h"
#include "game/game_digest.h"
#include "game/gra.h"
#include "game/reports.h"
#include "game/save/saver.h"
#include "game/sim.h"
#include "game/temp.h"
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

  // With the delays played (--delays), the worker sleeps its pauses as the
  // window's presentation does; otherwise it sleeps none.
  void pause(int milliseconds) override {
    if (!sleepsPauses || milliseconds <= 0 || !onWorkerThread()) return;
    const vsk::WorkerWaitsFor wait(vsk::RoundPart::kDelays);
    const auto started = std::chrono::steady_clock::now();
    const auto end = started + std::chrono::milliseconds(milliseconds);
    for (auto now = started; now < end && !vsk::workerStopRequested(); now = std::chrono::steady_clock::now())
      std::this_thread::sleep_until(std::min(end, now + std::chrono::milliseconds(25)));
    sleptUs += std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
  }

  std::atomic<int> shown{0};
  std::atomic<int> banners{0};
  std::atomic<long long> sleptUs{0};
  bool sleepsPauses = false;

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

namespace {

// One threaded run: the worker plays the computer turns while this thread
// runs the frame loop. Each step of the loop is one method.
class ThreadedRun {
 public:
  ThreadedRun(const sSimOptions& options, const std::function<void(const sSimImpulse&)>& onImpulse)
      : options_(options), onImpulse_(onImpulse) {
    screen_.sleepsPauses = options.delayMs >= 0;
  }

  sSimResult run() {
    vsk::seedRandom(options_.seed);
    if (!load(options_.scenario, load_mode::kNewGame) || !prepare(true) || !makeSaveFolder()) return result_;
    startAIThread();
    bool finished = false;
    while (!finished) {
      ++frame_;
      if (!takeEndedImpulses(finished)) return result_;
      if (finished || gameHandedOverAtItsEnd()) break;
      drawFrame();
      closeDialogSeenLastFrame();
      endHumanTurnWhenDue();
      watchProgress();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    stopAIThread();
    result_.finalDigest = gameDigest(*game_);
    result_.gameOver = game_->gameOver;
    result_.dialogsShown = screen_.shown.load();
    result_.bannersShown = screen_.banners.load();
    result_.frames = frame_;
    result_.workerWallMs = result_.totalMilliseconds;
    result_.workerCpuMs = workerCpuMs_.load();
    result_.workerSleptMs = static_cast<double>(screen_.sleptUs.load()) / 1000.0;
    result_.ok = true;
    return result_;
  }

  ~ThreadedRun() {
    stopAIThread();
    if (ownedFolder_) {
      std::error_code ignored;
      fs::remove_all(saveFolder_, ignored);
    }
  }

  SimThreadPresentation& screen() { return screen_; }
  vsk::gfx::RecordingRenderer& renderer() { return renderer_; }

 private:
  // A game read by the loader; a data error of the files is the run's error
  // (a fatal error on the worker ends the process, as in the game).
  bool load(const fs::path& folder, int mode) {
    vsk::FatalErrorsThrow fatal;
    try {
      game_ = loadSimGame(folder, mode, options_.installEvents);
    } catch (const vsk::FatalError& e) {
      result_.error = e.message();
      return false;
    }
    return true;
  }

  // A loaded game made ready for the worker and the frame loop.
  bool prepare(bool first) {
    if (!options_.humanCountry.empty()) {
      cCountry* human = simThreadFindCountry(*game_, options_.humanCountry);
      if (!human || human->isDummy()) {
        result_.error = vsk::format("no country named %s to play", options_.humanCountry);
        return false;
      }
      if (first) human->humanControlled = true;  // a saved game keeps it
      game_->temp.lastHumanCountry = human;
    }
    cTemp& temp = game_->temp;
    // The game's own wait for moves, in place of the headless one: watched
    // moves are animated by the frame loop, the others walked at once.
    temp.computerMoveWaiter = nullptr;
    temp.moveClock = [this] { return frameClock_.load(); };
    temp.dummyGoesOnAtOnce = true;
    temp.onImpulseEnd = [this] { impulseEnded(); };
    if (options_.onGameLoaded) options_.onGameLoaded(*game_);
    noteImpulseStart();
    return true;
  }

  bool makeSaveFolder() {
    if (options_.reloadEvery <= 0) return true;
    saveFolder_ = simThreadSaveFolder(options_, ownedFolder_);
    std::error_code error;
    fs::create_directories(saveFolder_, error);
    if (!error) return true;
    result_.error = vsk::format("cannot create the save folder %s", vsk::shownPath(saveFolder_));
    return false;
  }

  // The worker's side of the impulse records: the date, reports and events
  // at the impulse's start.
  void noteImpulseStart() {
    startDate_ = game_->date.getText();
    reportsAtStart_ = game_->getReports().getCount();
    firedAtStart_ = game_->eventsOwner ? game_->eventsOwner->firedCount() : 0;
    impulseStarted_ = SimThreadClock::now();
    cpuAtStart_ = workerCpuMs();
    cpuThread_ = std::this_thread::get_id();
  }

  // The calling thread's CPU time.
  static double workerCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
  }

  // Runs on the worker at each end of impulse.
  void impulseEnded() {
    SimThreadImpulse record;
    sSimImpulse& impulse = record.impulse;
    impulse.date = startDate_;
    impulse.milliseconds = std::chrono::duration<double, std::milli>(SimThreadClock::now() - impulseStarted_).count();
    // The CPU clock is the calling thread's: an impulse after a load (the
    // start noted on this thread before the worker began) or on a new worker
    // counts from the worker's own start.
    workerCpuMs_ += workerCpuMs() - (cpuThread_ == std::this_thread::get_id() ? cpuAtStart_ : 0.0);
    impulse.reportsAdded = game_->getReports().getCount() - reportsAtStart_;
    impulse.eventsFired = game_->eventsOwner ? game_->eventsOwner->firedCount() - firedAtStart_ : 0;
    impulse.digest = gameDigest(*game_);
    record.gameOver = game_->gameOver;
    {
      std::unique_lock lock(shared_.mutex);
      impulse.number = ++shared_.impulsesEnded;
      const bool reloadDue = options_.reloadEvery > 0 && impulse.number % options_.reloadEvery == 0;
      record.held = !record.gameOver && (impulse.number >= options_.impulses || reloadDue);
      shared_.held = record.held;
      shared_.release = false;
      shared_.ended.push_back(record);
      ++shared_.progress;
      // Held: the loop saves or ends the run; the worker's stop request
      // ends the wait.
      while (shared_.held && !shared_.release && !vsk::workerStopRequested())
        shared_.wake.wait_for(lock, std::chrono::milliseconds(10));
      shared_.held = false;
    }
    noteImpulseStart();
  }

  // The impulses the worker has ended: each is recorded; at a held one the
  // run ends (finished) or the game goes through its save set and a new
  // worker plays the loaded game. False on an error.
  bool takeEndedImpulses(bool& finished) {
    std::deque<SimThreadImpulse> ended;
    {
      std::lock_guard lock(shared_.mutex);
      ended.swap(shared_.ended);
    }
    for (SimThreadImpulse& record : ended) {
      result_.totalMilliseconds += record.impulse.milliseconds;
      result_.maxMilliseconds = std::max(result_.maxMilliseconds, record.impulse.milliseconds);
      result_.impulses.push_back(record.impulse);
      if (!record.held) {
        if (onImpulse_) onImpulse_(result_.impulses.back());
        continue;
      }
      stopAIThread();
      vsk::clearDialogStack();
      seenTop_ = nullptr;
      if (record.impulse.number >= options_.impulses) {
        if (onImpulse_) onImpulse_(result_.impulses.back());
        finished = true;
        return true;
      }
      if (!reload()) return false;
      if (onImpulse_) onImpulse_(result_.impulses.back());
      startAIThread();
    }
    return true;
  }

  bool reload() {
    if (!game_->saver->saveAll(saveFolder_)) {
      result_.error = vsk::format("saving into %s failed", vsk::shownPath(saveFolder_));
      return false;
    }
    game_.reset();
    if (!load(saveFolder_, load_mode::kSavedGame) || !prepare(false)) return false;
    result_.impulses.back().reloadedDigest = gameDigest(*game_);
    return true;
  }

  // The game ended: once the worker has handed it over, the run is done.
  // (The worker's writes before the hand-over are seen once the state is;
  // the turn's fields are read only then.)
  bool gameHandedOverAtItsEnd() const {
    return game_->getGameState() == game_state::kHumanInput && game_->gameOver;
  }

  // One frame, under the game lock as the window draws it: the move
  // animation, the flying texts' ageing, the map, then the options' onFrame.
  void drawFrame() {
    frameClock_ += 16;
    const auto asked = SimThreadClock::now();
    vsk::GameLockGuard lock;
    const double waited = std::chrono::duration<double, std::milli>(SimThreadClock::now() - asked).count();
    result_.maxFrameLockWaitMs = std::max(result_.maxFrameLockWaitMs, waited);
    game_->tickMoveAnimation();
    game_->render(0.016f);
    renderer_.calls.clear();
    if (options_.onFrame) options_.onFrame();
  }

  // A dialog seen on top in the last frame is closed now.
  void closeDialogSeenLastFrame() {
    const auto stack = vsk::dialogStackCopy();
    vsk::StackDialog* top = stack.empty() ? nullptr : stack.back();
    if (top && top == seenTop_) {
      vsk::popDialogs(1);
      seenTop_ = nullptr;
    } else {
      seenTop_ = top;
    }
    vsk::deleteRetiredDialogs();
  }

  // The human country's turn is ended a few frames after the worker handed
  // it over.
  void endHumanTurnWhenDue() {
    const int state = game_->getGameState();
    const cCountry* current = state == game_state::kHumanInput ? game_->temp.currentCountry : nullptr;
    if (!current || game_->gameOver || !current->isHumanControlled() || current->isDummy()) {
      humanInputFrames_ = 0;
      return;
    }
    if (++humanInputFrames_ < 3) return;
    humanInputFrames_ = 0;
    endHumanTurn();
    ++shared_.progress;
  }

  // The watchdog: progress is an impulse end, a human turn ended, or a new
  // game state (a move, a hand-over).
  void watchProgress() {
    const int state = game_->getGameState();
    if (state != lastState_) {
      lastState_ = state;
      ++shared_.progress;
    }
    const long long progress = shared_.progress.load();
    const auto now = SimThreadClock::now();
    if (progress != lastProgress_) {
      lastProgress_ = progress;
      lastProgressAt_ = now;
      return;
    }
    if (now - lastProgressAt_ <= std::chrono::seconds(options_.watchdogSeconds)) return;
    std::fprintf(stderr, "vsk-sim: no progress for %d s\n%s\n", options_.watchdogSeconds,
                 vsk::toUtf8(describeThreads()).c_str());
    std::fflush(stderr);
    // With --game-log the last lines show where the worker stuck.
    vsk::flushLogBeforeAbruptExit();
    std::_Exit(3);  // the worker may be stuck for good: no join
  }

  std::wstring describeThreads() {
    const cCountry* current = game_ ? game_->temp.currentCountry : nullptr;
    const auto stack = vsk::dialogStackCopy();
    bool held = false;
    int ended = 0;
    {
      std::lock_guard lock(shared_.mutex);
      held = shared_.held;
      ended = shared_.impulsesEnded;
    }
    return vsk::format(
        "main thread: frame %lld, game state %d, dialogs on the stack %d (top id %d), the game lock held %d times\n"
        "worker: impulses ended %d, held at an impulse end %d, current country %s, turn %s, a move in progress %d, "
        "flying texts %d, stop requested %d",
        frame_, game_ ? game_->getGameState() : -1, static_cast<int>(stack.size()),
        stack.empty() ? 0 : stack.back()->id(), vsk::gameLockCount(), ended, held ? 1 : 0,
        current ? current->name : std::wstring(L"none"), current && current->isHumanControlled() ? L"human" : L"computer",
        game_ && game_->getGameState() == game_state::kComputerMove ? 1 : 0,
        game_ ? game_->getFlyingTexts().getCount() : 0, vsk::workerStopRequested() ? 1 : 0);
  }

  const sSimOptions& options_;
  const std::function<void(const sSimImpulse&)>& onImpulse_;
  sSimResult result_;
  SimThreadPresentation screen_;
  vsk::gfx::RecordingRenderer renderer_;
  SimThreadShared shared_;
  std::atomic<std::uint32_t> frameClock_{1000};
  std::unique_ptr<cGra> game_;
  fs::path saveFolder_;
  bool ownedFolder_ = false;
  std::wstring startDate_;
  int reportsAtStart_ = 0, firedAtStart_ = 0;
  SimThreadClock::time_point impulseStarted_;
  double cpuAtStart_ = 0;  // the CPU time of the thread that noted the impulse's start
  std::thread::id cpuThread_;
  std::atomic<double> workerCpuMs_{0};
  long long frame_ = 0;
  long long lastProgress_ = -1;
  SimThreadClock::time_point lastProgressAt_ = SimThreadClock::now();
  int lastState_ = -1;
  int humanInputFrames_ = 0;
  vsk::StackDialog* seenTop_ = nullptr;
};

// What the run changes process-wide, put back when it ends: the worker
// stopped, the dialogs, the presentation, the renderer, the lock's switch
// and the delays.
class ThreadedRunScope {
 public:
  ThreadedRunScope(vsk::Presentation& screen, vsk::gfx::Renderer& renderer, float delayMs)
      : lockWasOn_(vsk::gameLockOn()) {
    for (int i = 0; i < kDelayCount; ++i) delays_[i] = getDelay(i);
    vsk::setPresentation(&screen);
    vsk::gfx::setRenderer(&renderer);
    vsk::setGameLockOn(true);
    for (int i = 0; i < kDelayCount; ++i) setDelay(i, std::max(delayMs, 0.0f));
  }
  ~ThreadedRunScope() {
    stopAIThread();
    vsk::clearDialogStack();
    vsk::setPresentation(nullptr);
    vsk::gfx::setRenderer(nullptr);
    vsk::setGameLockOn(lockWasOn_);
    for (int i = 0; i < kDelayCount; ++i) setDelay(i, delays_[i]);
  }
  ThreadedRunScope(const ThreadedRunScope&) = delete;
  ThreadedRunScope& operator=(const ThreadedRunScope&) = delete;

 private:
  bool lockWasOn_;
  float delays_[kDelayCount];
};

}  // namespace

sSimResult runThreadedSimulation(const sSimOptions& options, const std::function<void(const sSimImpulse&)>& onImpulse) {
  if (options.impulses <= 0) {
    sSimResult result;
    result.ok = true;
    return result;
  }
  ThreadedRun run(options, onImpulse);
  ThreadedRunScope scope(run.screen(), run.renderer(), options.delayMs);
  return run.run();
}
