// The actions: the worker's changes of the drawn state go through them and
// pass the game lock's check, the same changes made outside them do not, and
// each refuses what it cannot do without changing anything.
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "framework/game_lock.h"
#include "framework/worker_thread.h"
#include "game/actions.h"
#include "game/game_fixture.h"
#include "support/game_lock.h"
#include "units/fleet.h"
#include "units/land_fixture.h"
#include "units/unit_steps.h"
#include "world/country/commander.h"

using vsk::test::LandWorld;
using vsk::test::LogCapture;

namespace {

// Runs `body` on a new thread that is the game's worker meanwhile.
void asWorker(const std::function<void()>& body) {
  std::thread worker([&] {
    setWorkerThreadId(std::this_thread::get_id());
    body();
    setWorkerThreadId(std::thread::id());
  });
  worker.join();
}

struct ActionsDeathTest : ::testing::Test {
  void SetUp() override {
#ifdef NDEBUG
    GTEST_SKIP() << "release builds compile the check out";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

// A computer move on the worker: through the action it passes the check and
// moves the unit; the unit's own move called directly aborts.
TEST_F(ActionsDeathTest, TheWorkerMovesAUnitOnlyThroughTheAction) {
  LogCapture log;
  vsk::test::GameLockOn lockOn;
  LandWorld w("p1 p1 p1 p1 p1", {1});
  cJednostkaLadowa* u = w.land(1, 0, 0, 4);
  u->computeMoveRange(true);
  EXPECT_DEATH(asWorker([&] { u->moveTo(2, 0); }), "game lock rule broken: .* outside an action");
  asWorker([&] {
    EXPECT_TRUE(actions::moveLand(*u, 2, 0));
    EXPECT_EQ(vsk::gameLockHeldHere(), 0);
  });
  EXPECT_EQ(u->hexX, 2);
  EXPECT_EQ(w.hex(2, 0).unit, u);
  EXPECT_EQ(w.hex(0, 0).unit, nullptr);
}

TEST(Actions, AMoveAlongAPathRefusesAnOccupiedOrMissingHex) {
  LogCapture log;
  LandWorld w("p1 p1 p1 p1", {1});
  cJednostkaLadowa* u = w.land(1, 0, 0, 4);
  cJednostkaLadowa* v = w.land(1, 2, 0, 4);
  u->computeMoveRange(true);
  EXPECT_FALSE(actions::moveLandAlongPath(*u, 2, 0));  // v stands there
  EXPECT_FALSE(actions::moveLandAlongPath(*u, 9, 0));  // off the map
  EXPECT_EQ(u->hexX, 0);
  EXPECT_EQ(w.hex(0, 0).unit, u);
  EXPECT_EQ(w.hex(2, 0).unit, v);
  EXPECT_TRUE(actions::moveLandAlongPath(*u, 1, 0));
  EXPECT_EQ(u->hexX, 1);
  EXPECT_EQ(w.hex(1, 0).unit, u);
  EXPECT_EQ(w.hex(0, 0).unit, nullptr);
}

// A repair never lifts a ship beyond its hull and ignores nothing to repair;
// a commander goes only to a unit without one.
TEST(Actions, RepairsAndCommandersRefuseWhatTheyCannotDo) {
  cJednostkaMorska ship;
  ship.maxHp = 5;
  const struct {
    int hp, points, after;
  } repairs[] = {{3, 1, 4}, {4, 3, 5}, {5, 1, 5}, {2, 0, 2}, {2, -2, 2}};
  for (const auto& r : repairs) {
    ship.hp = r.hp;
    actions::repairShip(ship, r.points);
    EXPECT_EQ(ship.hp, r.after) << r.hp << " + " << r.points;
  }

  LogCapture log;
  LandWorld w("p1 p1", {1});
  cJednostkaLadowa* u = w.land(1, 0, 0, 4);
  cCommander first, second;
  EXPECT_TRUE(actions::assignCommander(*u, first));
  EXPECT_EQ(u->commander, &first);
  EXPECT_EQ(first.state, cCommander::kAssigned);
  EXPECT_FALSE(actions::assignCommander(*u, second));
  EXPECT_EQ(u->commander, &first);
  EXPECT_NE(second.state, cCommander::kAssigned);
}

// A split takes the ships of one zone into a new fleet of the game's list; a
// zone without ships leaves the fleet and the list as they were.
TEST(Actions, AFleetSplitsOnlyWhenTheZoneHoldsShips) {
  LogCapture log;
  LandWorld w("p1 p1", {1});
  cFleet fleet;
  cJednostkaMorska a, b;
  a.assignedSeaZone = 1;
  b.assignedSeaZone = 2;
  fleet.addUnit(&a);
  fleet.addUnit(&b);
  const auto fleetsBefore = w.game.fleets.size();
  EXPECT_EQ(actions::splitFleet(w.game, fleet, 3), nullptr);
  EXPECT_EQ(fleet.units.size(), 2u);
  EXPECT_FALSE(a.selected || b.selected);
  EXPECT_EQ(w.game.fleets.size(), fleetsBefore);

  cFleet* part = actions::splitFleet(w.game, fleet, 2);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(fleet.units, (std::vector<cJednostkaMorska*>{&a}));
  EXPECT_EQ(part->units, (std::vector<cJednostkaMorska*>{&b}));
  EXPECT_EQ(w.game.fleets.back(), part);
  w.game.fleets.remove(part);
  part->removeUnit(&b);
  delete part;
}

// The steps of the units' own actions log their takes under the names the
// game's log has always given them, inside the action they belong to; a
// quiet step logs nothing.
TEST(Actions, UnitStepsTakeTheLockUnderTheirLogNames) {
  using actions::UnitStep;
  const struct {
    UnitStep step;
    const char* action;
    const wchar_t* logged;
  } steps[] = {
      {UnitStep::kLanding, "land", L"AC:jednostka_ladowa.cpp:7 "},
      {UnitStep::kRebase, "rebase", L"AC:jednostka_lotnicza.cpp:7 "},
      {UnitStep::kRetreat, "retreat", L"AC:land_combat.cpp:7 "},
      {UnitStep::kStrategicMove, "strategic move", L"AC:unit_common.cpp:7 "},
      {UnitStep::kDeployment, "deploy", L"AC:unit_common.cpp:7 "},
      {UnitStep::kLandUnitRemoval, "remove", L"AC:jednostka_ladowa.cpp:7 "},
      {UnitStep::kAirUnitRemoval, "remove", L"AC:jednostka_lotnicza.cpp:7 "},
  };
  vsk::test::GameLockOn lockOn;
  for (const auto& s : steps) {
    LogCapture log;
    {
      const actions::UnitStepScope step(s.step, 7);
      EXPECT_STREQ(vsk::currentGameAction(), s.action);
      EXPECT_EQ(vsk::gameLockHeldHere(), 1);
    }
    EXPECT_EQ(vsk::gameLockHeldHere(), 0);
    ASSERT_FALSE(LogCapture::lines().empty()) << s.action;
    EXPECT_EQ(LogCapture::lines().front().rfind(s.logged, 0), 0u) << s.action;
  }
  LogCapture log;
  { const actions::UnitStepScope quiet(UnitStep::kLanding); }
  EXPECT_TRUE(LogCapture::lines().empty());
}

}  // namespace
