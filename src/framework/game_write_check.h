#pragma once
// The game lock's rule, checked by the code (the lock itself:
// framework/dialog_stack.h). While the worker thread exists and the lock's
// switch is on, the state the frame draws (the hexes' units and control, the
// units' strength and place, the unit, fleet and convoy lists, the attack
// plan) changes only under the game lock, or on the main thread while the
// game is in its hands: from a human country's turn (and while a game is
// built and loaded) until the main thread hands the game to the worker with
// state 9. Every mutator of that state calls checkGameWrite naming the field;
// a write against the rule logs and prints "game lock rule broken: <what>
// written ..." naming the thread, and aborts. Debug and sanitizer builds
// only: release builds compile the check out.

namespace vsk {

void checkGameWriteNow(const char* what);
inline void checkGameWrite([[maybe_unused]] const char* what) {
#ifndef NDEBUG
  checkGameWriteNow(what);
#endif
}

// Whose hands the game is in, set with the game state (cGra::setGameState).
void setGameInMainThreadHands(bool mainThread);
bool gameInMainThreadHands();

}  // namespace vsk
