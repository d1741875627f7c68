#include "core/services.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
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
  if (cConsoleLog* log = g_log.load(std::memory_order_acquire)) log->writeShowingNul(line);
}

void flushTheLog() {
  if (cConsoleLog* log = g_log.load(std::memory_order_acquire)) log->flush();
}

// A crash sends the log's last lines to its file. SA_RESETHAND has made the
// action the default again: once this returns, the fault recurs (or abort()
// raises again) and ends the process as before.
void crashSignal(int) {
  if (cConsoleLog* log = g_log.load(std::memory_order_acquire)) log->flushFromSignal();
}

// For the signals of a crash whose handling is still the default; a handler
// someone else installed (a sanitizer's, a debugger's) stays.
void installCrashFlush() {
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    struct sigaction now {};
    if (::sigaction(sig, nullptr, &now) != 0 || (now.sa_flags & SA_SIGINFO) || now.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = &crashSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    ::sigaction(sig, &action, nullptr);
  }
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
  // The game's log shows a line's NULs itself, as it encodes the line.
  setLogSink(sink, keepsLines, sink == &logSink);
  setLogFlush(&flushTheLog);
  // The log writes in blocks: whatever ends the process sends its last lines
  // (an exit without stopCoreServices, a crash).
  static const bool atExit = std::atexit(&flushTheLog) == 0;
  (void)atExit;
  installCrashFlush();
  g_textBase.store(new cTextBase(), std::memory_order_release);
  memoryTracker().start();
}

}  // namespace

void flushLogBeforeAbruptExit() {
  if (cConsoleLog* log = g_log.load(std::memory_order_acquire)) log->flushBeforeAbruptExit();
}

void startCoreServices() {
  std::lock_guard<std::mutex> lock(g_startMutex);
  if (g_log.load()) return;
  start(new cConsoleLog(), &logSink, true);
}

void startCoreServices(const std::filesystem::path& logFile) {
  std::lock_guard<std::mutex> lock(g_startMutex);
  if (g_log.load()) return;
  start(new cConsoleLog(logFile), &logSink, true);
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
  setLogFlush(nullptr);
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
