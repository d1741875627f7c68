// Moving a unit along its path: the path search, the steps with their
// captures, the animation tick and the computer opponent's moves.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "world/hex_geometry.h"
#include "game/game_fixture.h"
#include "support/game_lock.h"
#include "support/europe1939.h"
#include "units/land_fixture.h"
#include "world/city.h"

using vsk::test::LandWorld;
using vsk::test::LogCapture;
using vsk::test::setRule;

namespace {

std::vector<std::tuple<int, int, int>> pathOf(const cTemp& t) {
  std::vector<std::tuple<int, int, int>> out;
  for (const sPathStep& s : t.movingUnit.path) out.emplace_back(s.x, s.y, s.cost);
  return out;
}

using Path = std::vector<std::tuple<int, int, int>>;

TEST(MovePath, PathIsRebuiltThroughTheBackDirections) {
  LogCapture log;
  LandWorld w("p1 f1 p1 p1\np1 p1 p1 p1", {1});
  cJednostkaLadowa* u = w.land(1, 0, 0, 6);
  u->computeMoveRange(false);
  cTemp& t = w.game.temp;
  t.findPath(u, 3, 0);
  // (1,0) is forest (2): the cheaper way is under it.
  EXPECT_EQ(pathOf(t), (Path{{1, 1, 1}, {2, 0, 1}, {3, 0, 1}}));
  EXPECT_TRUE(log.contains(L"Adding hex (3,0) to path (cost 1)"));
  EXPECT_EQ(t.undo.unit, u);
  EXPECT_EQ(t.undo.actionPoints, 6);
  EXPECT_EQ(t.undo.hexX, 0);
  EXPECT_EQ(t.movingUnit.unit, u);
  EXPECT_EQ(t.movingUnit.capturerCountryId, 1);

  // Adjacent: one step at the listed cost.
  t.findPath(u, 1, 0);
  EXPECT_EQ(pathOf(t), (Path{{1, 0, 2}}));

  // Neither adjacent nor listed: no path, and the move ends at once with the
  // unit on its hex.
  w.hex(0, 0).unit = nullptr;
  t.findPath(u, 7, 0);
  EXPECT_TRUE(t.movingUnit.path.empty());
  EXPECT_TRUE(log.contains(L"ERROR: No path to hex (7,0)"));
  EXPECT_FALSE(t.stepMovingUnit());
  EXPECT_EQ(w.hex(0, 0).unit, u);
  EXPECT_EQ(t.movingUnit.unit, nullptr);

  // A back direction into an unreached hex: no path, no endless walk.
  u->reachableHexes = {{u, 3, 0, 3, 3}};
  t.findPath(u, 3, 0);
  EXPECT_TRUE(t.movingUnit.path.empty());
  u->reachableHexes = {{u, 2, 0, 3, 2}, {u, 2, 1, 0, 1}};  // (2,0) and (2,1) point at each other
  t.findPath(u, 2, 0);
  EXPECT_TRUE(t.movingUnit.path.empty());
}

TEST(MovePath, SpecialMoveIsMarkedUsed) {
  LandWorld w("p1 p1", {1});
  cJednostkaLadowa* u = w.land(1, 0, 0, 0);
  ASSERT_EQ(u->computeMoveRange(true), 1);
  w.game.temp.findPath(u, 1, 0);
  EXPECT_EQ(pathOf(w.game.temp), (Path{{1, 0, 0}}));
  EXPECT_TRUE(u->specialMoveUsed);
  // A unit with movement points stepping next door keeps its special move.
  cJednostkaLadowa* v = w.land(1, 1, 0, 3);
  v->computeMoveRange(true);
  w.game.temp.findPath(v, 0, 0);
  EXPECT_FALSE(v->specialMoveUsed);
}

TEST(MovePath, EnemyOnThePathEndsTheMove) {
  LandWorld w("p1 p1 p1 p1", {1, 2});
  w.war(1, 2);
  cJednostkaLadowa* u = w.land(1, 0, 0, 6);
  u->computeMoveRange(true);
  cTemp& t = w.game.temp;
  w.hex(0, 0).unit = nullptr;
  t.findPath(u, 3, 0);
  cJednostkaLadowa* enemy = w.land(2, 2, 0);  // appeared after the path was built
  EXPECT_TRUE(t.stepMovingUnit());
  EXPECT_FALSE(t.stepMovingUnit());
  EXPECT_EQ(u->hexX, 1);
  EXPECT_EQ(u->actionPoints, 5);
  EXPECT_EQ(w.hex(1, 0).unit, u);
  EXPECT_EQ(w.hex(2, 0).unit, enemy);
  EXPECT_EQ(gMoveFinalX, 1);
  EXPECT_EQ(t.movingUnit.unit, nullptr);
}

// Stopped by an enemy on a hex it was only passing, held by a friendly unit:
// the unit goes back to the last free hex it passed, so no hex holds two
// units (a save of such a game could not be loaded).
TEST(MovePath, StoppedOnAFriendlyHexTheUnitEndsOnTheLastFreeHex) {
  LogCapture log;
  LandWorld w("p1 p1 p1 p1 p1", {1, 2});
  w.war(1, 2);
  cJednostkaLadowa* u = w.land(1, 0, 0, 8);
  cJednostkaLadowa* friendOnTheWay = w.land(1, 2, 0);
  u->computeMoveRange(true);
  cTemp& t = w.game.temp;
  w.hex(0, 0).unit = nullptr;
  t.findPath(u, 4, 0);
  ASSERT_EQ(t.movingUnit.path.size(), 4u);
  cJednostkaLadowa* enemy = w.land(2, 3, 0);  // appeared after the path was built
  while (t.stepMovingUnit()) {
  }
  EXPECT_EQ(u->hexX, 1);
  EXPECT_EQ(w.hex(1, 0).unit, u);
  EXPECT_EQ(w.hex(2, 0).unit, friendOnTheWay);
  EXPECT_EQ(w.hex(3, 0).unit, enemy);
  EXPECT_EQ(gMoveFinalX, 1);
  EXPECT_TRUE(log.contains(L"Move of"));
  EXPECT_FALSE(log.contains(L"ERROR: Move of"));
}

TEST(MovePath, WhoTakesTheHexEntered) {
  // Country 1 (Axis member) moves from (0,0) into (1,0); 2 is its Axis
  // leader, 3 the common enemy, 4 another Axis member, 5 neutral.
  struct Case {
    const char* name;
    int from, controller, owner;
    int strength, advantage;
    int expectedController;
  };
  const Case cases[] = {
      {"enemy hex", 1, 3, 3, 10, 0, 1},
      {"out of the ally's land", 2, 3, 3, 10, 5, 2},
      {"strong enough to keep it", 2, 3, 3, 70, 5, 1},
      {"liberated for its owner", 1, 3, 4, 10, 0, 4},
      {"own occupied hex", 1, 3, 1, 10, 0, 1},
      {"ally's hex: nothing changes", 1, 2, 2, 10, 0, 2},
      {"no controller: nothing", 1, 0, 0, 10, 0, 0},
      {"out of a hex without controller", 0, 3, 3, 10, 0, 3},
  };
  for (const Case& c : cases) {
    LandWorld w("p1 p1 p1", {2, 5, 0, 2, 0});
    w.war(1, 3);
    w.war(2, 3);
    w.war(4, 3);
    w.country(1).politicalStrength = c.strength;
    w.country(2).politicalStrength = 60;
    setRule(w.game.rules, "DiplomaticStrength/AdvantageNeededToTakeOwnershipWhenAtackingFromAlliedTerritory",
            c.advantage);
    w.hex(0, 0).controller = static_cast<std::uint8_t>(c.from);
    w.hex(1, 0).controller = static_cast<std::uint8_t>(c.controller);
    w.hex(1, 0).owner = static_cast<std::uint8_t>(c.owner);
    cJednostkaLadowa* u = w.land(1, 0, 0, 6);
    u->reachableHexes = {{u, 1, 0, 5, 1}};
    w.game.temp.findPath(u, 1, 0);
    EXPECT_FALSE(w.game.temp.stepMovingUnit()) << c.name;
    EXPECT_EQ(w.hex(1, 0).controller, c.expectedController) << c.name;
    EXPECT_EQ(u->hexX, 1) << c.name;
  }
}

struct FakeClock {
  std::uint32_t now = 0;
};

TEST(MovePath, AnimationStepsOncePerDelay) {
  LandWorld w("p1 p1 p1 p1 p1", {1});
  w.country(1).humanControlled = true;
  setDelay(kDelayHumanMoveBetween, 1000);
  setDelay(kDelayAIMoveBetween, 5);
  FakeClock clock;
  cTemp& t = w.game.temp;
  t.moveClock = [&] { return clock.now; };
  t.lastMoveStepTime = 0;
  cJednostkaLadowa* u = w.land(1, 0, 0, 6);
  u->computeMoveRange(false);
  w.hex(0, 0).unit = nullptr;  // the map action lifts the unit off its hex
  t.findPath(u, 3, 0);
  w.game.setGameState(game_state::kHumanMove);
  struct Tick {
    std::uint32_t at;
    int x;
    int state;
  };
  const Tick ticks[] = {{1000, 0, 8}, {1001, 1, 8}, {1500, 1, 8}, {2001, 1, 8},
                        {2002, 2, 8}, {3003, 3, 7}, {9000, 3, 7}};
  for (const Tick& k : ticks) {
    clock.now = k.at;
    tickMoveAnimation();
    EXPECT_EQ(u->hexX, k.x) << k.at;
    EXPECT_EQ(w.game.getGameState(), k.state) << k.at;
  }
  // The end of a human move selects the final hex; the unit can move on.
  EXPECT_EQ(t.selectedHex, &w.hex(3, 0));
  EXPECT_EQ(t.mapActionMode, 4);
  EXPECT_EQ(u->actionPoints, 3);

  // Delay 0 (a computer country): one step per frame.
  setDelay(kDelayAIMoveBetween, 0);
  w.country(1).humanControlled = false;
  u->computeMoveRange(true);
  w.hex(3, 0).unit = nullptr;
  t.findPath(u, 0, 0);
  w.game.setGameState(game_state::kComputerMove);
  int frames = 0;
  while (w.game.getGameState() == game_state::kComputerMove && frames < 10) {
    ++clock.now;
    tickMoveAnimation();
    ++frames;
  }
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(u->hexX, 0);
  EXPECT_EQ(w.game.getGameState(), game_state::kComputerTurn);
}

// --- computer moves ----------------------------------------------------------

TEST(MovePath, ComputerMoveToTheNearestFreeEntry) {
  LogCapture log;
  LandWorld w("p1 p1 p1 p1 p1 p1 p1 p1", {1});
  cJednostkaLadowa* u = w.land(1, 0, 0, 3);
  u->startingActionPoints = 4;
  EXPECT_FALSE(u->moveTo(0, 0));
  EXPECT_TRUE(log.contains(L"No to stoi dalej."));
  // (6,0) is out of range: the listed hex nearest to it is (3,0).
  u->computeMoveRange(true);
  EXPECT_TRUE(u->moveTo(6, 0));
  EXPECT_EQ(u->hexX, 3);
  EXPECT_EQ(w.hex(3, 0).unit, u);
  EXPECT_EQ(w.hex(0, 0).unit, nullptr);
  EXPECT_EQ(w.game.getGameState(), game_state::kComputerTurn);
  // A target in range but occupied: the free hex nearest to it instead.
  cJednostkaLadowa* v = w.land(1, 0, 0, 6);
  v->startingActionPoints = 7;
  v->computeMoveRange(true);
  EXPECT_TRUE(v->moveTo(3, 0));
  EXPECT_EQ(v->hexX, 2);
  // Nothing nearer than the unit itself: no move.
  cJednostkaLadowa* last = w.land(1, 7, 0, 0);
  last->startingActionPoints = 2;
  last->computeMoveRange(true);
  EXPECT_FALSE(last->moveTo(6, 0));
}

// The worker's own wait (no waiter installed, as in a window): a move the
// player does not watch, or one whose steps take no time, is walked through
// at once on the worker; a watched move waits for the frame move's ticks.
TEST(MovePath, WorkerWaitsForFramesOnlyForWatchedMoves) {
  struct Case {
    const char* what;
    float delay;
    int visibility;
    bool showActions;
    bool waitsForFrames;
  };
  const Case cases[] = {
      {"delay 0, watched", 0.0f, 6, true, false},
      {"unseen unit", 1000.0f, 0, true, false},
      {"actions not shown", 1000.0f, 6, false, false},
      {"watched", 1000.0f, 5, true, true},
  };
  vsk::test::GameLockOn lockOn;  // the worker and the frame move share the move, as in a window
  for (const Case& c : cases) {
    LandWorld w("p1 p1 p1 p1 p1", {1, 0});
    w.game.temp.computerMoveWaiter = nullptr;
    w.country(2).humanControlled = true;
    w.game.temp.lastHumanCountry = &w.country(2);
    w.game.temp.showActions = c.showActions;
    setDelay(kDelayAIMoveBetween, c.delay);
    FakeClock clock;
    w.game.temp.moveClock = [&] { return clock.now; };
    cJednostkaLadowa* u = w.land(1, 0, 0, 4);
    u->visibility = c.visibility;
    u->computeMoveRange(true);
    w.hex(0, 0).unit = nullptr;
    w.game.temp.findPath(u, 3, 0);
    w.game.setGameState(game_state::kComputerMove);
    auto worker = std::async(std::launch::async, [] { waitForComputerMove(); });
    const bool ended = worker.wait_for(std::chrono::milliseconds(c.waitsForFrames ? 150 : 5000)) ==
                       std::future_status::ready;
    EXPECT_EQ(ended, !c.waitsForFrames) << c.what;
    if (!ended) {
      EXPECT_EQ(u->hexX, 0) << c.what;
      // The frame move's ticks walk it, one step per delay.
      for (int frame = 0; frame < 10 && w.game.getGameState() == game_state::kComputerMove; ++frame) {
        clock.now += 1001;
        tickMoveAnimation();
      }
    }
    EXPECT_EQ(worker.wait_for(std::chrono::seconds(5)), std::future_status::ready) << c.what;
    if (w.game.getGameState() == game_state::kComputerMove) w.game.setGameState(game_state::kComputerTurn);
    worker.wait();
    EXPECT_EQ(u->hexX, 3) << c.what;
    EXPECT_EQ(w.hex(3, 0).unit, u) << c.what;
    EXPECT_EQ(w.game.getGameState(), game_state::kComputerTurn) << c.what;
  }
}

TEST(MovePath, ComputerMoveTowardsPrefersTheCostlierHex) {
  // Column 2 is neutral. (1,0) forest (cost 2) and (1,1) plain (cost 1) lie
  // next to the target (2,0): the costlier one is taken.
  LandWorld w("p1 f1 p3\np1 p1 p3", {1, 0, 0});
  cJednostkaLadowa* u = w.land(1, 0, 0, 3);
  u->startingActionPoints = 4;
  u->moveTowards(2, 0);
  EXPECT_EQ(u->hexX, 1);
  EXPECT_EQ(u->hexY, 0);
  EXPECT_EQ(u->actionPoints, 1);
  // Hexes that would leave no points are not candidates.
  cJednostkaLadowa* v = w.land(1, 0, 1, 1);
  v->startingActionPoints = 2;
  v->moveTowards(2, 1);
  EXPECT_EQ(v->hexX, 0);
}

TEST(MovePath, StepAsideToTheCheapestFreeHex) {
  LandWorld w("f1 p1 f1", {1});
  cJednostkaLadowa* u = w.land(1, 1, 0, 3);
  u->startingActionPoints = 4;
  EXPECT_TRUE(u->moveToNearestFreeHex());
  EXPECT_EQ(u->hexX, 0);  // both cost 2: the first listed
  cJednostkaLadowa* boxed = w.land(1, 1, 0, 0);
  boxed->startingActionPoints = 1;
  EXPECT_FALSE(boxed->moveToNearestFreeHex());
}

TEST(MovePath, GreedyWalkTowardsTheUltimateTarget) {
  // Row 0 is land to the target at (4,0); row 1 is sea. A neutral hex on
  // the way ends the walk.
  struct Case {
    const char* picture;
    bool reaches;
  };
  const Case cases[] = {{"p1 p1 p2 p0 p1\n~ ~ ~ ~ ~", true}, {"p1 p1 p3 p1 p1\n~ ~ ~ ~ ~", false}};
  for (const Case& c : cases) {
    LandWorld w(c.picture, {1, 2, 0});
    w.war(1, 2);
    cJednostkaLadowa* u = w.land(1, 0, 0, 2);
    u->startingActionPoints = 3;
    u->aiUltimateTargetX = 4;
    u->aiUltimateTargetY = 0;
    EXPECT_EQ(u->moveTowardsUltimateTarget(), c.reaches) << c.picture;
    // Reaching the target's neighbourhood moves the unit as far as it can.
    EXPECT_EQ(u->hexX, c.reaches ? 2 : 0) << c.picture;
    u->aiUltimateTargetX = 9;
    EXPECT_FALSE(u->moveTowardsUltimateTarget());
  }
  // Next to the target the unit moves towards it.
  LandWorld w("p1 p1 p1", {1});
  cJednostkaLadowa* u = w.land(1, 1, 0, 3);
  u->aiUltimateTargetX = 2;
  u->aiUltimateTargetY = 0;
  EXPECT_TRUE(u->moveTowardsUltimateTarget());
  EXPECT_EQ(u->hexX, 2);
}

TEST(MovePath, OrderPathThroughTheCitiesGraph) {
  LogCapture log;
  LandWorld w("p1 p1 p1 p1 p1", {1});
  cCity* a = vsk::test::addCity(w.game, 0, 0, 1, 0, 0);
  cCity* b = vsk::test::addCity(w.game, 2, 0, 1, 0, 0);
  cCity* c = vsk::test::addCity(w.game, 4, 0, 1, 0, 0);
  w.game.cityGraph.build(w.game.cities);
  auto& nodes = w.game.cityGraph.nodes();
  nodes[0].edges = {{1, sCityGraphEdge::kLand}};
  nodes[1].edges = {{0, sCityGraphEdge::kLand}, {2, sCityGraphEdge::kLand}};
  nodes[2].edges = {{1, sCityGraphEdge::kLand}};
  cJednostkaLadowa* u = w.land(1, 0, 0);
  u->planOrderPath(3, 4, 0, 2);
  EXPECT_EQ(u->aiOrder, ai_order::kIdle);
  EXPECT_EQ(u->aiTargetX, 2);
  EXPECT_EQ(u->aiUltimateTargetX, 4);
  u->planOrderPath(5, 3, 0, 1);
  EXPECT_EQ(u->aiOrder, ai_order::kReinforceFront);
  EXPECT_EQ(u->aiTargetX, 3);
  EXPECT_EQ(u->aiUltimateTargetX, -1);
  // No city under the unit and no nearest-city grid: no path.
  u->placeOnHex(1, 0);
  u->planOrderPath(3, 4, 0, 2);
  EXPECT_EQ(u->aiOrder, ai_order::kNone);
  EXPECT_EQ(u->aiTargetX, -1);
  EXPECT_TRUE(log.contains(L"ERROR: Nie znaleziono sciezki dla rozkazu nr 3"));

  // Hops: no city on the target clears the order.
  u->aiOrder = ai_order::kHoldTemporarily;
  EXPECT_EQ(u->getHopsToCity(3, 0), -1);
  EXPECT_EQ(u->aiOrder, ai_order::kNone);
  EXPECT_TRUE(log.contains(L"ERROR (Returining no. of hops - land unit): City is null"));
  (void)a;
  (void)b;
  (void)c;
}

TEST(MovePath, EnterableNeighbour) {
  LandWorld w("p0 p1 p3\n~ p2 p1", {1, 2, 0});
  w.war(1, 2);
  cJednostkaLadowa* u = w.land(1, 1, 0);
  // Neighbours of (1,0): (0,0) without controller, (2,0) neutral, (1,1) enemy.
  EXPECT_TRUE(u->hasEnterableNeighbourHex());
  w.land(2, 1, 1);
  EXPECT_FALSE(u->hasEnterableNeighbourHex());
}

}  // namespace

namespace {

TEST(MovePath, ArmourEntersPolandAndNeverLithuania) {
  cGra game;
  {
    vsk::FatalErrorsThrow throws;
    vsk::test::loadEurope1939(game);
  }
  for (int d = 0; d < kDelayCount; ++d) setDelay(d, 0);
  game.temp.computerMoveWaiter = runComputerMoveAtOnce;
  const int germany = vsk::test::countryIdByName(game, L"Germany");
  const int poland = vsk::test::countryIdByName(game, L"Poland");
  const int lithuania = vsk::test::countryIdByName(game, L"Lithuania");
  ASSERT_GT(germany * poland * lithuania, 0);
  game.relations.setWar(germany, poland, true);
  game.relations.setWar(poland, germany, true);
  cMap& map = *game.map;

  // East Prussia: a German hex on the Polish border with Lithuania near.
  int sx = -1, sy = -1;
  for (int y = 0; y < map.getHeight() && sx < 0; ++y)
    for (int x = 0; x < map.getWidth() && sx < 0; ++x) {
      if (map.getHex(x, y)->controller != germany) continue;
      bool polish = false, lithuanianNear = false;
      for (int d = 0; d < 6; ++d)
        if (const cHex* n = map.getNeighbour(x, y, d)) polish = polish || n->controller == poland;
      for (int yy = std::max(0, y - 4); yy <= std::min(map.getHeight() - 1, y + 4); ++yy)
        for (int xx = std::max(0, x - 4); xx <= std::min(map.getWidth() - 1, x + 4); ++xx)
          lithuanianNear = lithuanianNear ||
                           (map.getHex(xx, yy)->controller == lithuania && vsk::hexDistance(x, y, xx, yy) <= 3);
      if (polish && lithuanianNear) {
        sx = x;
        sy = y;
      }
    }
  ASSERT_GE(sx, 0);

  auto* tank = new cJednostkaLadowa();
  tank->setType(unit_type::kArmouredDivision);
  tank->countryId = germany;
  tank->strength = 100;
  tank->supplyLevel = game.maximumSupplyOf(germany);
  tank->turnsWithoutSupply = 0;
  tank->visibility = 6;
  game.landUnits.push_back(tank);
  tank->placeOnHex(sx, sy);
  tank->resetActionPoints();
  ASSERT_GT(tank->actionPoints, 1);

  ASSERT_GT(tank->computeMoveRange(true), 0);
  const sReachableHex* target = nullptr;
  for (const sReachableHex& r : tank->reachableHexes) {
    const int controller = map.getHex(r.x, r.y)->controller;
    EXPECT_NE(controller, lithuania) << r.x << "," << r.y;
    if (controller == poland && (!target || r.cost > target->cost)) target = &r;
  }
  ASSERT_NE(target, nullptr);
  const int tx = target->x, ty = target->y;
  game.temp.findPath(tank, tx, ty);
  const std::list<sPathStep> path = game.temp.movingUnit.path;
  game.temp.movingUnit = {};
  ASSERT_FALSE(path.empty());

  EXPECT_TRUE(tank->moveTo(tx, ty));
  EXPECT_EQ(tank->hexX, tx);
  EXPECT_EQ(tank->hexY, ty);
  EXPECT_EQ(map.getHex(tx, ty)->unit, tank);
  EXPECT_EQ(map.getHex(sx, sy)->unit, nullptr);
  for (const sPathStep& s : path) {
    EXPECT_EQ(map.getHex(s.x, s.y)->controller, germany) << s.x << "," << s.y;
  }
  EXPECT_EQ(game.getGameState(), game_state::kComputerTurn);
  for (int d = 0; d < kDelayCount; ++d) setDelay(d, 1000);
}

}  // namespace
