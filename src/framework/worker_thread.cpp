/*
 * Keeps the worker's thread id in one atomic, where a default-constructed id means that no worker
 * is registered.
 */
#include "framework/worker_thread.h"

#include <atomic>

namespace {
std::atomic<std::thread::id> g_worker{};
}  // namespace

void setWorkerThreadId(std::thread::id id) { g_worker.store(id); }

bool onWorkerThread() {
  const std::thread::id worker = g_worker.load();
  return worker != std::thread::id() && worker == std::this_thread::get_id();
}

bool workerThreadExists() { return g_worker.load() != std::thread::id(); }
