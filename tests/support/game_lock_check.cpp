// Linked into every test program that has the game lock: each test must leave
// the lock given back and its switch as it found it. A test that does not
// fails here, and the lock is put right so that the tests after it still run.
#include <gtest/gtest.h>

#include "support/game_lock.h"

namespace {

class GameLockCheck : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { switchAtStart_ = vsk::gameLockOn(); }
  void OnTestEnd(const testing::TestInfo&) override {
    const int held = vsk::gameLockCount();
    const bool on = vsk::gameLockOn();
    EXPECT_EQ(held, 0) << "the test left the game lock held";
    EXPECT_EQ(on, switchAtStart_) << "the test left the game lock's switch changed";
    vsk::test::giveBackHeldGameLock();
    vsk::setGameLockOn(switchAtStart_);
  }
  bool switchAtStart_ = false;
};

const bool g_gameLockCheckInstalled = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new GameLockCheck);
  return true;
}();

}  // namespace
