/*
 * Keeps two independent globals: an atomic pointer to the installed settings view and the worker
 * thread's id under a mutex.
 */
#include "game/game_settings.h"

#include <atomic>
#include <mutex>

#include "game/worker_thread.h"

namespace {
const cGameSettingsView g_defaults;
std::atomic<const cGameSettingsView*> g_view{nullptr};

std::mutex g_workerMutex;
std::thread::id g_worker;
}  // namespace

const cGameSettingsView& gameSettings() {
  const cGameSettingsView* v = g_view.load();
  return v ? *v : g_defaults;
}

// Only the pointer is kept, so the view must outlive every reader's reference.
void setGameSettings(const cGameSettingsView* view) { g_view.store(view); }

void setWorkerThreadId(std::thread::id id) {
  std::lock_guard lock(g_workerMutex);
  g_worker = id;
}

bool onWorkerThread() {
  std::lock_guard lock(g_workerMutex);
  // A default id names no thread: false until a worker is set.
  return g_worker != std::thread::id() && g_worker == std::this_thread::get_id();
}
