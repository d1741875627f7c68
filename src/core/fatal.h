#pragma once
// Fatal errors. A fatal data error writes its log line, shuts the framework
// down when it is up, and ends the process with exit code 1 (never 0).
// Tests switch fatal errors into a thrown vsk::FatalError (see
// FatalErrorsThrow) so that fatal paths are tested without death tests.
#include <stdexcept>
#include <string>
#include <string_view>

namespace vsk {

class FatalError : public std::runtime_error {
 public:
  FatalError(std::wstring message, int exitCode);
  const std::wstring& message() const { return message_; }
  int exitCode() const { return exitCode_; }

 private:
  std::wstring message_;
  int exitCode_;
};

// Writes one line to the diagnostic log. The log (core/log) installs itself
// here; before that (and in tools) lines go to stderr.
using LogSink = void (*)(std::wstring_view line);
// `keepsLines` says whether the sink keeps what it is given (a file, a
// terminal, a test's capture). A sink that throws the lines away (vsk-sim
// without -v) still gets every line, but code whose lines cost (a line per
// unit and node in the computer player) asks logKeepsLines() before it
// formats them. logLine shows a NUL inside a line as "\0"; a sink that does
// so itself (`showsNul`: the game's log, which meets them anyway as it
// encodes a line) is given its lines as they are.
void setLogSink(LogSink sink, bool keepsLines = true, bool showsNul = false);
bool logKeepsLines();
void logLine(std::wstring_view line);
// The game's log writes its file in blocks: flushLog() sends every line
// written so far to the file. The log installs its flush here while it lives;
// without one it does nothing. fatalError and logErrorLine flush.
using LogFlush = void (*)();
void setLogFlush(LogFlush flush);
void flushLog();
// A sink that writes each line as UTF-8 to standard error (the tools' log).
void stderrLogSink(std::wstring_view line);
// An error that ends or cripples the program: the log line, and the same line
// on standard error when the log goes elsewhere, for whoever started the
// program from a terminal.
void logErrorLine(std::wstring_view line);

// Called before exit when the framework is up (device and window teardown).
using ShutdownHook = void (*)();
void setFatalShutdownHook(ShutdownHook hook);
// Shows the fatal message to the player before the shutdown (the framework's
// message box while its window is open); called once, on the thread that
// ended the program, after the log line.
using FatalNoticeHook = void (*)(std::wstring_view message);
void setFatalNoticeHook(FatalNoticeHook hook);

// Stops or detaches the program's other threads before exit, on whichever
// thread ended the program (the game's worker installs it).
void setFatalThreadsHook(ShutdownHook hook);

// Ends the process: log line, the notice to the player, the other threads
// stopped or detached, framework shutdown (unless `immediate`), exit code.
// A code of 0 is raised to 1: an error never exits with success. The line also
// goes to standard error, so whoever started the program from a terminal sees
// why it ended.
[[noreturn]] void fatalError(std::wstring_view message, int exitCode = 1, bool immediate = false);

// While an instance lives (tests), fatalError throws FatalError instead of exiting.
class FatalErrorsThrow {
 public:
  FatalErrorsThrow();
  ~FatalErrorsThrow();
  FatalErrorsThrow(const FatalErrorsThrow&) = delete;
  FatalErrorsThrow& operator=(const FatalErrorsThrow&) = delete;
};

}  // namespace vsk
