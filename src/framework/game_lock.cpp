#include "framework/game_lock.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#include <sanitizer/common_interface_defs.h>
#endif

#include "core/fatal.h"
#include "core/format.h"
#include "core/log.h"
#include "core/text.h"
#include "framework/worker_thread.h"
#include "platform/app.h"

namespace vsk {
namespace {

std::recursive_mutex g_gameLock;
std::atomic<int> g_lockCount{0};
std::atomic<bool> g_lockOn{false};
std::atomic<bool> g_mainThreadHands{true};
// How often the calling thread holds the game lock through acquireGameLock.
thread_local int t_heldHere = 0;
// The outermost action the calling thread is inside, or null.
thread_local const char* t_action = nullptr;

// Whose wait for the lock it is, in a round's parts.
RoundPart lockWaitPart() { return onWorkerThread() ? RoundPart::kWorkerLock : RoundPart::kFrameLock; }

}  // namespace

bool acquireGameLock(const char* sourceFile, const char* sourceStep) {
  if (sourceFile) logFormat("AC:%hs:%hs (thread: %d)", sourceFile, sourceStep ? sourceStep : "", currentThreadId());
  if (!g_lockOn.load()) return false;  // off: nothing is taken, so nothing is given back
  if (!g_gameLock.try_lock()) {
    // About to wait: the log's lines reach its file first, so a hang shows who waits.
    flushLog();
    RoundTimes::Timer timer(app().roundTimes(), lockWaitPart());
    g_gameLock.lock();
  }
  ++t_heldHere;
  g_lockCount.fetch_add(1);
  return true;
}

void releaseGameLock(const char* sourceFile, const char* sourceStep) {
  if (!g_lockOn.load()) return;
  giveBackGameLock(sourceFile, sourceStep);
}

void giveBackGameLock(const char* sourceFile, const char* sourceStep) {
  // Only what this thread holds is given back: a release without a take
  // (the switch turned on in between) changes nothing.
  if (t_heldHere <= 0) return;
  if (sourceFile) logFormat("RC:%hs:%hs (thread: %d)", sourceFile, sourceStep ? sourceStep : "", currentThreadId());
  if (g_lockCount.load() != 1) logLine(L"LCS przy C != 1");
  --t_heldHere;
  g_lockCount.fetch_sub(1);
  g_gameLock.unlock();
}

int gameLockHeldHere() { return t_heldHere; }

GameLockSetAside::GameLockSetAside() : held_(t_heldHere) {
  for (int i = 0; i < held_; ++i) {
    --t_heldHere;
    g_lockCount.fetch_sub(1);
    g_gameLock.unlock();
  }
}

GameLockSetAside::~GameLockSetAside() {
  RoundTimes::Timer timer(app().roundTimes(), lockWaitPart());
  for (int i = 0; i < held_; ++i) {
    g_gameLock.lock();
    ++t_heldHere;
    g_lockCount.fetch_add(1);
  }
}

WorkerWaitsFor::WorkerWaitsFor(RoundPart part) : timer_(app().roundTimes(), part) {}

GameAction::GameAction(const char* name, const char* sourceFile, const char* sourceStep)
    : outer_(t_action), sourceFile_(sourceFile), sourceStep_(sourceStep), took_(false) {
  if (!outer_) t_action = name;
  // A take named by its source is logged, and taken even when nested, so
  // that its release logs the nested-release line as well.
  if (sourceFile_ || t_heldHere == 0) took_ = acquireGameLock(sourceFile_, sourceStep_);
}

GameAction::GameAction(const char* name, TakenByItsSteps)
    : outer_(t_action), sourceFile_(nullptr), sourceStep_(nullptr), took_(false) {
  if (!outer_) t_action = name;
}

GameAction::~GameAction() {
  if (took_) giveBackGameLock(sourceFile_, sourceStep_);
  t_action = outer_;
}

const char* currentGameAction() { return t_action; }

GameLockQuietHold::GameLockQuietHold() {
  g_gameLock.lock();
  g_lockCount.fetch_add(1);
}

GameLockQuietHold::~GameLockQuietHold() {
  g_lockCount.fetch_sub(1);
  g_gameLock.unlock();
}

void checkGameWriteNow(const char* what) {
  if (!workerThreadExists() || !g_lockOn.load()) return;
  const bool worker = onWorkerThread();
  std::wstring line;
  if (worker) {
    if (t_action && t_heldHere > 0) return;
    line = t_action ? format("game lock rule broken: %hs written on the worker thread (thread: %d) inside the action "
                             "\"%hs\" without the game lock",
                             what, currentThreadId(), t_action)
                    : format("game lock rule broken: %hs written on the worker thread (thread: %d) outside an action",
                             what, currentThreadId());
  } else {
    if (t_heldHere > 0 || g_mainThreadHands.load()) return;
    line = format("game lock rule broken: %hs written on thread %d, not the worker, without the game lock while "
                  "the game is in the worker's hands",
                  what, currentThreadId());
  }
  logLine(line);
  std::fprintf(stderr, "%s\n", toUtf8(line).c_str());
  std::fflush(stderr);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  __sanitizer_print_stack_trace();  // the writer's stack: an abort alone prints none
#endif
  std::abort();
}

void setGameInMainThreadHands(bool mainThread) { g_mainThreadHands.store(mainThread); }
bool gameInMainThreadHands() { return g_mainThreadHands.load(); }

void setGameLockOn(bool on) { g_lockOn.store(on); }
bool gameLockOn() { return g_lockOn.load(); }
int gameLockCount() { return g_lockCount.load(); }

}  // namespace vsk
