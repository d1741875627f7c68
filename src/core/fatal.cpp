#include "core/fatal.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "core/text.h"

namespace vsk {
namespace {
std::atomic<LogSink> g_sink{nullptr};
std::atomic<bool> g_sinkKeepsLines{true};
// The sink set with `showsNul`, or null: a line goes to it as it is.
std::atomic<LogSink> g_nulShowingSink{nullptr};
std::atomic<LogFlush> g_flush{nullptr};
std::atomic<ShutdownHook> g_shutdown{nullptr};
std::atomic<FatalNoticeHook> g_notice{nullptr};
std::atomic<ShutdownHook> g_threads{nullptr};
std::atomic<int> g_throwDepth{0};

// A NUL read from a file inside a reported name would end the line early in
// the log and on a terminal: it is shown as "\0".
std::wstring_view withNulShown(std::wstring_view line, std::wstring& buffer) {
  if (line.find(L'\0') == std::wstring_view::npos) return line;
  buffer.clear();
  for (wchar_t c : line) {
    if (c == L'\0')
      buffer += L"\\0";
    else
      buffer += c;
  }
  return buffer;
}
}  // namespace

FatalError::FatalError(std::wstring message, int exitCode)
    : std::runtime_error(toUtf8(message)), message_(std::move(message)), exitCode_(exitCode) {}

void setLogSink(LogSink sink, bool keepsLines, bool showsNul) {
  // Standard error, the sink without one, keeps every line.
  g_sinkKeepsLines.store(keepsLines || !sink);
  // Before the sink: a line that finds the new sink finds its own setting.
  g_nulShowingSink.store(showsNul ? sink : nullptr);
  g_sink.store(sink);
}

bool logKeepsLines() { return g_sinkKeepsLines.load(std::memory_order_relaxed); }

void setLogFlush(LogFlush flush) { g_flush.store(flush); }

void flushLog() {
  if (LogFlush flush = g_flush.load()) flush();
}

void stderrLogSink(std::wstring_view line) {
  std::string s = toUtf8(line);
  s += '\n';
  std::fwrite(s.data(), 1, s.size(), stderr);
}

void logLine(std::wstring_view line) {
  const LogSink sink = g_sink.load();
  if (sink && sink == g_nulShowingSink.load()) {
    sink(line);
    return;
  }
  std::wstring buffer;
  line = withNulShown(line, buffer);
  if (sink) {
    sink(line);
  } else {
    stderrLogSink(line);
  }
}

void logErrorLine(std::wstring_view line) {
  logLine(line);
  flushLog();
  if (LogSink sink = g_sink.load(); sink && sink != &stderrLogSink) stderrLogSink(line);
}

void setFatalShutdownHook(ShutdownHook hook) { g_shutdown.store(hook); }
void setFatalNoticeHook(FatalNoticeHook hook) { g_notice.store(hook); }
void setFatalThreadsHook(ShutdownHook hook) { g_threads.store(hook); }

void fatalError(std::wstring_view message, int exitCode, bool immediate) {
  if (exitCode == 0) exitCode = 1;
  std::wstring buffer;
  message = withNulShown(message, buffer);
  if (g_throwDepth.load() > 0) {
    logLine(message);
    flushLog();
    throw FatalError(std::wstring(message), exitCode);
  }
  // logErrorLine sends the log to its file before the message box.
  logErrorLine(message);
  // Once: a fatal error while the notice is shown ends at once.
  if (FatalNoticeHook notice = g_notice.exchange(nullptr)) notice(message);
  // A thread still joinable when the statics go would end the process in
  // std::terminate, with the message lost and the wrong exit code.
  if (ShutdownHook hook = g_threads.exchange(nullptr)) hook();
  if (!immediate) {
    if (ShutdownHook hook = g_shutdown.exchange(nullptr)) hook();
  }
  std::fflush(nullptr);
  std::exit(exitCode);
}

FatalErrorsThrow::FatalErrorsThrow() { g_throwDepth.fetch_add(1); }
FatalErrorsThrow::~FatalErrorsThrow() { g_throwDepth.fetch_sub(1); }

}  // namespace vsk
