// A battle with a human side on a screen: the worker polls the screen while
// the main thread selects, fires and retreats through the battle.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "framework/dialog_stack.h"
#include "framework/settings.h"
#include "units/naval_fixture.h"
#include "support/game_lock.h"
#include "units/sea_battle.h"

namespace {

using naval_test::NavalGame;

class FakeScreen : public vsk::Presentation {
 public:
  FakeScreen() { vsk::setPresentation(this); }
  ~FakeScreen() override { vsk::setPresentation(nullptr); }
  bool openSeaBattleScreen(cSeaBattle* b) override {
    battle.store(b);
    open.store(true);
    return true;
  }
  bool isSeaBattleScreenOpen() const override { return open.load(); }
  void enableSeaBattleCloseOnly() override { closeOnly.store(true); }
  std::atomic<cSeaBattle*> battle{nullptr};
  std::atomic<bool> open{false};
  std::atomic<bool> closeOnly{false};
};

TEST(SeaBattle, ScreenDrivenFromTheMainThreadWhileTheWorkerPolls) {
  NavalGame w({"...", "1.2"}, {{.alliance = 4, .human = true}, {.alliance = 5}});
  const int z = w.zone(L"North Sea", 1, 0);
  w.finishMap();
  w.war(1, 2);
  const bool autoBattles = vsk::settings().autoSeaBattle;
  vsk::settings().autoSeaBattle = false;
  w.countryRule(naval_rules::kRetreatChance, 100);
  cJednostkaMorska* own = w.ship(1, 41, 10, 10);
  cJednostkaMorska* own2 = w.ship(1, 41, 10, 10);
  cJednostkaMorska* enemy = w.ship(2, 41, 10, 10);
  w.fleet(1, z, {own, own2});
  w.fleet(2, z, {enemy});
  for (cJednostkaMorska* s : {own, own2, enemy}) s->visibility = 6;
  cSeaBattle::tShips side1{own, own2}, side2{enemy};
  FakeScreen screen;
  // As in a running game: the game lock is released when let go.
  vsk::test::GameLockOn lockOn;
  cSeaBattle battle(side1, side2);
  ASSERT_TRUE(battle.side1Human);

  auto worker = std::async(std::launch::async, [&] { battle.run(); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!screen.battle.load() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(screen.battle.load(), &battle);
  battle.side1ToMove = true;
  EXPECT_TRUE(battle.selectShooter(own->id) || !own->mayFire);
  EXPECT_TRUE(battle.selectTarget(enemy->id));
  EXPECT_TRUE(battle.nextShot());
  {
    // A retreat succeeds on a roll of 1..100 below its chance: at 100, the
    // highest roll that still gets away (100 itself fails).
    naval_test::ScriptedDice dice({{99, 1, 100}});
    battle.tryRetreat(own2);  // under the game lock
  }
  EXPECT_EQ(std::count(side1.begin(), side1.end(), own2), 0);
  while (!battle.finished) battle.nextShot();
  EXPECT_TRUE(screen.closeOnly.load());
  screen.open.store(false);
  ASSERT_EQ(worker.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  vsk::settings().autoSeaBattle = autoBattles;
}

}  // namespace
