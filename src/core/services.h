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
// and tools need no set-up. Both calls are idempotent and thread-safe.
namespace vsk {

void startCoreServices();
void stopCoreServices();
bool coreServicesRunning();

}  // namespace vsk
