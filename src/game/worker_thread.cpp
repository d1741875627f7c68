/*
 * Remembers one thread id under a mutex and compares the caller's with it; a default id matches no
 * thread.
 */
#include <mutex>

#include "game/worker_thread.h"

namespace {
std::mutex g_workerMutex;
std::thread::id g_worker;
}  // namespace

void setWorkerThreadId(std::thread::id id) {
  std::lock_guard lock(g_workerMutex);
  g_worker = id;
}

bool onWorkerThread() {
  std::lock_guard lock(g_workerMutex);
  return g_worker != std::thread::id() && g_worker == std::this_thread::get_id();
}
