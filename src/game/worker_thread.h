#pragma once
// Which thread is the game's worker (computer turns, end of impulse). Some
// operations behave differently there: flying texts are dropped with their
// setting off, and only the worker waits for texts and dialogs.
#include <thread>

void setWorkerThreadId(std::thread::id id);  // std::thread::id() when none runs
bool onWorkerThread();
