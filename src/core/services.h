#pragma once
// The process-wide objects of the core services, made and destroyed in one
// explicit order (never by static initialisation across files):
//   start: the log (creates "ConsoleOut.txt" and becomes the vsk::logLine
//          sink), the empty text base (language "ENG"), the memory tracker;
//   stop:  the reverse, so the log records until everything after it is gone.
// The delay-settings table and values are constant-initialised data
// (core/delays.h) and need no start-up.
//
// The program calls startCoreServices() first thing in main() and
// stopCoreServices() last. The accessors (consoleLog(), textBase(),
// memoryTracker()) start the services on first use when nobody has, so tests
// need no set-up; tools call startToolServices() so they never touch the
// game's log. Both calls are idempotent and thread-safe.
#include <filesystem>

#include "core/fatal.h"

namespace vsk {

void startCoreServices();
// The game's services with the game's log writing `logFile` in place of
// "ConsoleOut.txt" in the user folder (vsk-sim --game-log): every line is
// kept and written as the game writes it.
void startCoreServices(const std::filesystem::path& logFile);
// The developer tools' start: the same objects, but the log has no file (the
// game's "ConsoleOut.txt" is never opened, emptied or written) and lines go to
// `sink`, by default standard error (`keepsLines` as for setLogSink). Call it
// first thing in a tool's main().
void startToolServices(LogSink sink = &stderrLogSink, bool keepsLines = true);
void stopCoreServices();
// Sends the game's log's lines to its file before an exit that skips
// everything (std::_Exit), even when a stuck thread holds the log.
void flushLogBeforeAbruptExit();
bool coreServicesRunning();

}  // namespace vsk
