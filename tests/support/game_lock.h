#pragma once
// The game lock in tests: a scope with the switch on, as while the program's
// window is open, and the one way to give back what this thread still holds.
#include "framework/game_lock.h"

namespace vsk::test {

// Gives back every take of the game lock the calling thread still holds.
inline void giveBackHeldGameLock() {
  while (vsk::gameLockHeldHere() > 0) vsk::giveBackGameLock(nullptr, 0);
}

// Switches the game lock on for a scope and puts the switch back after.
class GameLockOn {
 public:
  GameLockOn() : was_(vsk::gameLockOn()) { vsk::setGameLockOn(true); }
  ~GameLockOn() {
    giveBackHeldGameLock();
    vsk::setGameLockOn(was_);
  }
  GameLockOn(const GameLockOn&) = delete;
  GameLockOn& operator=(const GameLockOn&) = delete;

 private:
  bool was_;
};

}  // namespace vsk::test
