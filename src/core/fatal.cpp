#include "core/fatal.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "core/text.h"

namespace vsk {
namespace {
std::atomic<LogSink> g_sink{nullptr};
std::atomic<ShutdownHook> g_shutdown{nullptr};
std::atomic<int> g_throwDepth{0};
}  // namespace

FatalError::FatalError(std::wstring message, int exitCode)
    : std::runtime_error(toUtf8(message)), message_(std::move(message)), exitCode_(exitCode) {}

void setLogSink(LogSink sink) { g_sink.store(sink); }

void stderrLogSink(std::wstring_view line) {
  std::string s = toUtf8(line);
  s += '\n';
  std::fwrite(s.data(), 1, s.size(), stderr);
}

void logLine(std::wstring_view line) {
  if (LogSink sink = g_sink.load()) {
    sink(line);
  } else {
    stderrLogSink(line);
  }
}

void logErrorLine(std::wstring_view line) {
  logLine(line);
  if (LogSink sink = g_sink.load(); sink && sink != &stderrLogSink) stderrLogSink(line);
}

void setFatalShutdownHook(ShutdownHook hook) { g_shutdown.store(hook); }

void fatalError(std::wstring_view message, int exitCode, bool immediate) {
  if (exitCode == 0) exitCode = 1;
  if (g_throwDepth.load() > 0) {
    logLine(message);
    throw FatalError(std::wstring(message), exitCode);
  }
  logErrorLine(message);
  if (!immediate) {
    if (ShutdownHook hook = g_shutdown.exchange(nullptr)) hook();
  }
  std::fflush(nullptr);
  std::exit(exitCode);
}

FatalErrorsThrow::FatalErrorsThrow() { g_throwDepth.fetch_add(1); }
FatalErrorsThrow::~FatalErrorsThrow() { g_throwDepth.fetch_sub(1); }

}  // namespace vsk
