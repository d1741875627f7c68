#include "core/services.h"

#include <atomic>
#include <csignal>
#include <mutex>

#include "core/fatal.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/textbase.h"

namespace {

std::mutex g_startMutex;
std::atomic<cConsoleLog*> g_log{nullptr};
std::atomic<cTextBase*> g_textBase{nullptr};

void logSink(std::wstring_view line) {
  if (cConsoleLog* log = g_log.load(std::memory_order_acquire)) log->write(line);
}

}  // namespace

namespace vsk {

namespace {

void start(cConsoleLog* log, LogSink sink, bool keepsLines) {
  // A write past the file-size limit (ulimit -f) fails with "File too
  // large", which the writers report as they report a full disk, instead of
  // ending the process without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  // The delay-settings table and values are constant data: nothing to make.
  g_log.store(log, std::memory_order_release);
  setLogSink(sink, keepsLines);
  g_textBase.store(new cTextBase(), std::memory_order_release);
  memoryTracker().start();
}

}  // namespace

void startCoreServices() {
  std::lock_guard<std::mutex> lock(g_startMutex);
  if (g_log.load()) return;
  start(new cConsoleLog(), &logSink, true);
}

void startToolServices(LogSink sink, bool keepsLines) {
  std::lock_guard<std::mutex> lock(g_startMutex);
  if (g_log.load()) return;
  start(new cConsoleLog(cConsoleLog::NoFile{}), sink, keepsLines);
}

void stopCoreServices() {
  std::lock_guard<std::mutex> lock(g_startMutex);
  cConsoleLog* log = g_log.load();
  if (!log) return;
  memoryTracker().stop();
  delete g_textBase.exchange(nullptr);
  setLogSink(nullptr);
  g_log.store(nullptr, std::memory_order_release);
  delete log;
}

bool coreServicesRunning() { return g_log.load() != nullptr; }

}  // namespace vsk

cConsoleLog& consoleLog() {
  cConsoleLog* log = g_log.load(std::memory_order_acquire);
  if (!log) {
    vsk::startCoreServices();
    log = g_log.load(std::memory_order_acquire);
  }
  return *log;
}

cTextBase& textBase() {
  cTextBase* base = g_textBase.load(std::memory_order_acquire);
  if (!base) {
    vsk::startCoreServices();
    base = g_textBase.load(std::memory_order_acquire);
  }
  return *base;
}
