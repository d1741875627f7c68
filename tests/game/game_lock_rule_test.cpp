// The game lock's rule checked by the code: while the worker exists, a write
// of the state the frame draws aborts, naming the field and the thread,
// unless it is made inside an action on the worker, under the lock on the
// main thread, with no worker, or on the main thread while the game is in its
// hands.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <list>
#include <thread>

#include "framework/game_lock.h"
#include "framework/worker_thread.h"
#include "game/gra.h"
#include "support/game_lock.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/hex.h"
#include "world/sea_graph.h"

namespace {

// Runs `write` on a new thread that is the game's worker meanwhile.
void onWorker(const std::function<void()>& write) {
  std::thread worker([&] {
    setWorkerThreadId(std::this_thread::get_id());
    write();
    setWorkerThreadId(std::thread::id());
  });
  worker.join();
}

// A worker that exists, idle, for the scope.
class IdleWorker {
 public:
  IdleWorker() {
    std::promise<void> ready;
    thread_ = std::thread([&] {
      setWorkerThreadId(std::this_thread::get_id());
      ready.set_value();
      while (!stop_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      setWorkerThreadId(std::thread::id());
    });
    ready.get_future().wait();
  }
  ~IdleWorker() {
    stop_ = true;
    thread_.join();
  }
  IdleWorker(const IdleWorker&) = delete;
  IdleWorker& operator=(const IdleWorker&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct GameLockRuleDeathTest : ::testing::Test {
  void SetUp() override {
#ifdef NDEBUG
    GTEST_SKIP() << "release builds compile the check out";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
  vsk::test::GameLockOn lockOn;
  cHex hex;
  cFleet fleet;
};

TEST_F(GameLockRuleDeathTest, TheWorkerWritesOnlyInsideAnAction) {
  EXPECT_DEATH(onWorker([&] { hex.setUnit(nullptr); }),
               "game lock rule broken: a hex's unit written on the worker thread \\(thread: [0-9]+\\) outside an "
               "action");
  // The lock alone is not enough on the worker: the write belongs in an action.
  EXPECT_DEATH(onWorker([&] {
                 vsk::GameLockGuard lock;
                 hex.setUnit(nullptr);
               }),
               "game lock rule broken: a hex's unit written on the worker thread \\(thread: [0-9]+\\) outside an "
               "action");
  // An action waiting for the main thread writes nothing meanwhile.
  EXPECT_DEATH(onWorker([&] {
                 const vsk::GameAction action("move");
                 const vsk::WorkerWaitsFor wait(vsk::RoundPart::kMoves);
                 hex.setUnit(nullptr);
               }),
               "game lock rule broken: a hex's unit written on the worker thread \\(thread: [0-9]+\\) inside the "
               "action \"move\" without the game lock");
  onWorker([&] {
    const vsk::GameAction action("move");
    hex.setUnit(nullptr);
  });
  // No worker: the main thread loads and builds games without the lock.
  hex.setUnit(nullptr);
}

// An action takes the lock once: one inside it, or in a thread that holds
// the lock already, takes nothing more (so no nested release logs its line),
// and the thread is inside the outermost action until it ends.
TEST_F(GameLockRuleDeathTest, AnActionTakesTheLockOnceAndNests) {
  onWorker([&] {
    EXPECT_EQ(vsk::currentGameAction(), nullptr);
    {
      const vsk::GameAction outer("attack");
      EXPECT_EQ(vsk::gameLockHeldHere(), 1);
      {
        const vsk::GameAction inner("remove");
        EXPECT_EQ(vsk::gameLockHeldHere(), 1);
        EXPECT_STREQ(vsk::currentGameAction(), "attack");
        hex.setUnit(nullptr);
      }
      EXPECT_STREQ(vsk::currentGameAction(), "attack");
      EXPECT_EQ(vsk::gameLockHeldHere(), 1);
      hex.setUnit(nullptr);
    }
    EXPECT_EQ(vsk::currentGameAction(), nullptr);
    EXPECT_EQ(vsk::gameLockHeldHere(), 0);
    {
      vsk::GameLockGuard lock;
      const vsk::GameAction action("mark");
      EXPECT_EQ(vsk::gameLockHeldHere(), 1);
      hex.setUnit(nullptr);
    }
    EXPECT_EQ(vsk::gameLockCount(), 0);
  });
}

// The plain fields the frame draws check every kind of write, naming the field.
TEST_F(GameLockRuleDeathTest, PlainFieldsOfTheDrawnStateAreCheckedAsTheMutatorsAre) {
  sWezelGrafuMorz node;
  cJednostkaMorska ship;
  cJednostkaLadowa land;
  const struct {
    const char* what;
    std::function<void()> write;
  } cases[] = {
      {"a sea zone's shown ship", [&] { node.shownEnemyShip = &ship; }},
      {"a sea zone's ship count", [&] { ++node.shipCounts[sWezelGrafuMorz::kRowEnemy][1]; }},
      {"a unit's place", [&] { land.hexX = 3; }},
      {"a unit's strength", [&] { land.strength -= 10; }},
      {"a ship's hit points", [&] { ship.hp = 0; }},
      {"a sea zone's shown ship", [&] { node = sWezelGrafuMorz(); }},  // the copy of a whole record
  };
  for (const auto& c : cases) {
    EXPECT_DEATH(onWorker(c.write), std::string("game lock rule broken: ") + c.what + " written on the worker thread")
        << c.what;
    onWorker([&] {
      const vsk::GameAction action("a test");
      c.write();
    });
  }
  EXPECT_EQ(node.shownEnemyShip, nullptr);
  EXPECT_EQ(land.hexX, 3);
  EXPECT_EQ(land.strength, -10);
  EXPECT_EQ(ship.hp, 0);
}

// A game list hands out no way to change it but its own checked operations
// (it holds its std::list rather than being one), so the changes a derived
// list let pass (a swap, assign, resize, emplace_front) are checked too, and
// each counts as a change for those who keep a copy of the list.
TEST_F(GameLockRuleDeathTest, EveryChangeOfAGameListIsChecked) {
  vsk::GameList<int> list{"a test list"};
  std::list<int> other{1, 2};
  const struct {
    const char* how;
    std::function<void()> change;
  } cases[] = {
      {"swap", [&] { list.swap(other); }},
      {"assign", [&] { list.assign(std::list<int>{4, 5, 6}); }},
      {"resize", [&] { list.resize(1); }},
      {"emplace_front", [&] { list.emplace_front(7); }},
      {"splice", [&] { list.splice(list.begin(), other); }},
      {"erase", [&] { list.erase(list.begin()); }},
  };
  for (const auto& c : cases) {
    EXPECT_DEATH(onWorker(c.change), "game lock rule broken: a test list written on the worker thread") << c.how;
    const std::uint64_t before = list.changes();
    onWorker([&] {
      const vsk::GameAction action("a test");
      c.change();
    });
    EXPECT_GT(list.changes(), before) << c.how;
  }
  EXPECT_EQ(list, (std::list<int>{4}));
  EXPECT_TRUE(other.empty());
}

TEST_F(GameLockRuleDeathTest, TheMainThreadWritesUnlockedOnlyWhileTheGameIsInItsHands) {
  cGra game;
  IdleWorker worker;
  game.setGameState(game_state::kHumanInput);
  game.fleets.push_back(&fleet);  // the player's turn: the worker is idle
  game.setGameState(game_state::kComputerTurn);
  EXPECT_DEATH(game.fleets.clear(), "game lock rule broken: the fleet list written on thread [0-9]+, not the worker");
  {
    vsk::GameLockGuard lock;  // as the frame and the input handlers take it meanwhile
    game.fleets.clear();
  }
  game.setGameState(game_state::kHumanInput);
}

}  // namespace
