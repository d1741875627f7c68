#pragma once
// Which thread is the game's worker (computer turns, end of impulse), set by
// the worker itself for its whole life. Some operations behave differently
// there: flying texts are dropped with their setting off, only the worker
// waits for texts and dialogs, and while it exists the game lock's rule is
// checked (checkGameWrite, framework/game_lock.h).
#include <thread>

void setWorkerThreadId(std::thread::id id);  // std::thread::id() when none runs
bool onWorkerThread();
bool workerThreadExists();
