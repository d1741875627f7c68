// Fleets: reach over the sea graph, movement, ship selection and sums,
// target marking and deletion.
#include <functional>

#include <gtest/gtest.h>

#include "units/naval_fixture.h"
#include "world/country/commander.h"

namespace {

using naval_test::NavalGame;

// Countries: 1 and 2 allies, 3 an enemy of both, 4 neutral.
//
//   zones  A(1) - B(2) - C(3) - D(4)      ports  P1(5) on A, P2(6) on B
//          A(1) - E(7) through the gate hex (4, 0)
struct ReachWorld : NavalGame {
  ReachWorld()
      : NavalGame({"1.2.4.", "......", "......"},
                  {{.alliance = 4}, {.alliance = 1}, {.alliance = 5}, {.alliance = 0}}) {
    a = zone(L"A", 1, 1);
    b = zone(L"B", 2, 1);
    c = zone(L"C", 3, 1);
    d = zone(L"D", 4, 1);
    p1 = port(L"P1", 0, 0, 3);
    p2 = port(L"P2", 2, 0, 5);
    e = zone(L"E", 5, 1);
    link(a, b);
    link(b, c);
    link(c, d);
    link(a, p1);
    link(b, p2);
    link(a, e, 4, 0);
    finishMap();
    war(1, 3);
    war(2, 3);
    typeRule(naval_rules::portSizeToEnterSlot, 41, 4);
    typeRule(naval_rules::portSizeToEnterSlot, 42, 2);
  }
  int a, b, c, d, p1, p2, e;
};

TEST(FleetReach, TableOfPortSizeGatesAndSteps) {
  struct Case {
    const char* what;
    std::initializer_list<int> types;
    int gateHolder;
    int steps;
    std::vector<int> reach;  // by name below
  };
  ReachWorld w;
  const int a = w.a, b = w.b, c = w.c, d = w.d, p1 = w.p1, p2 = w.p2, e = w.e;
  const Case cases[] = {
      {"the largest ship sets the port size", {42, 41}, 4, 2, {b, c, p2}},
      {"small ships enter the small port", {42}, 4, 2, {b, p1, c, p2}},
      {"a gate held by a neutral blocks", {42}, 4, 2, {b, p1, c, p2}},
      {"a gate held by an ally opens", {42}, 2, 2, {b, p1, e, c, p2}},
      {"a gate held by nobody blocks", {42}, 0, 2, {b, p1, c, p2}},
      {"three steps reach the far zone", {42}, 4, 3, {b, p1, c, p2, d}},
      {"no movement points reach nothing", {42}, 4, 0, {}},
  };
  (void)a;
  for (const Case& k : cases) {
    w.game.map->getHex(4, 0)->controller = static_cast<std::uint8_t>(k.gateHolder);
    w.game.rules.setIntAt(naval_rules::kFleetMovementPoints, k.steps);
    cFleet* f = w.fleetOf(1, w.a, k.types);
    EXPECT_EQ(f->computeReachableNodes(), static_cast<int>(k.reach.size())) << k.what;
    EXPECT_EQ(f->reachableNodes, k.reach) << k.what;
    EXPECT_EQ(f->canReach(w.a), false) << k.what;  // never its own node
  }
  EXPECT_TRUE(w.log.contains(L"ERROR: Country ID parameter was 0 while checking alliance!"));
}

TEST(FleetReach, FriendlinessIsForTheCountryWhoseTurnItIs) {
  ReachWorld w;
  cFleet* f = w.fleetOf(1, w.a, {42});
  w.current(3);  // the enemy's turn: neither port nor the gate is friendly
  w.game.map->getHex(4, 0)->controller = 2;
  EXPECT_EQ(f->computeReachableNodes(), 2);
  EXPECT_EQ(f->reachableNodes, (std::vector<int>{w.b, w.c}));
}

TEST(FleetMove, RefusalsAndTheFallBackToTheFarthestReachableNode) {
  ReachWorld w;
  cFleet* f = w.fleetOf(1, w.a, {42});
  f->name = L"Home";

  // Too far for two steps: it stops at C on the way to D.
  f->moveTo(w.d);
  EXPECT_EQ(f->seaNodeId, w.c);
  EXPECT_TRUE(f->hasMoved);
  EXPECT_TRUE(w.log.contains(vsk::format("Fleet Home going: node %i -> %i, final destination = %i.", w.a, w.c, w.d)));

  // A fleet that moved only logs.
  f->moveTo(w.b);
  EXPECT_EQ(f->seaNodeId, w.c);
  EXPECT_TRUE(w.log.contains(
      vsk::format("WARNING: Fleet Home wanted to go: node %i -> %i, but it already moved this turn.", w.c, w.b)));

  // Its own node: only marked moved.
  f->hasMoved = false;
  f->moveTo(w.c);
  EXPECT_EQ(f->seaNodeId, w.c);
  EXPECT_TRUE(f->hasMoved);

  // Within reach.
  f->hasMoved = false;
  f->moveTo(w.a);
  EXPECT_EQ(f->seaNodeId, w.a);
  EXPECT_TRUE(w.log.contains(vsk::format("Fleet Home going: node %i -> %i, movement finished.", w.c, w.a)));

  // No path: E lies behind the gate that the neutral holds.
  f->hasMoved = false;
  f->moveTo(w.e);
  EXPECT_EQ(f->seaNodeId, w.a);
  EXPECT_FALSE(f->hasMoved);
  EXPECT_TRUE(w.log.contains(
      vsk::format("WARNING: fleet Home (at node %i) wants to go to node %i but there's no path", w.a, w.e)));

  // A path exists but no node of it is reachable this turn.
  w.game.rules.setIntAt(naval_rules::kFleetMovementPoints, 0);
  f->moveTo(w.d);
  EXPECT_EQ(f->seaNodeId, w.a);
  EXPECT_TRUE(w.log.contains(
      vsk::format("WARNING: Fleet Home wanted to go: node %i -> %i, but theres no path!", w.a, w.d)));
}

TEST(FleetMove, ArrivalRecountsTheNodes) {
  ReachWorld w;
  cFleet* f = w.fleetOf(1, w.a, {42, 43});
  w.game.seaGraph.calcNavalVisibility(1, false);
  sWezelGrafuMorz& from = w.game.seaGraph.node(w.a);
  sWezelGrafuMorz& to = w.game.seaGraph.node(w.b);
  EXPECT_EQ(from.countOwnShips(), 2);
  EXPECT_NE(from.shownOwnShip, nullptr);
  f->moveTo(w.b);
  EXPECT_EQ(from.countOwnShips(), 0);
  EXPECT_EQ(from.shownOwnShip, nullptr);
  EXPECT_EQ(to.countOwnShips(), 2);
  EXPECT_NE(to.shownOwnShip, nullptr);
}

TEST(FleetShips, SelectionTransferSplitAndSums) {
  ReachWorld w;
  w.typeRule(naval_rules::minimalDamageSlot, 41, 3);
  w.typeRule(naval_rules::maximalDamageSlot, 41, 4);
  auto* s1 = w.ship(1, 41, 4, 10);
  auto* s2 = w.ship(1, 42, 3, 5);
  auto* s3 = w.ship(1, 41, 2, 10);
  cFleet* f = w.fleet(1, w.a, {s1, s2, s3});
  f->hasMoved = true;
  f->aiOrder = fleet_order::kPatrol;
  s1->assignedSeaZone = 5;
  s2->assignedSeaZone = 7;
  s3->assignedSeaZone = 5;

  int zone = 0;
  EXPECT_FALSE(f->getCommonSeaZone(zone));
  EXPECT_EQ(zone, 7);
  f->selectShipsInZone(5);
  EXPECT_TRUE(s1->selected && !s2->selected && s3->selected);

  EXPECT_FLOAT_EQ(f->getAttackStrength(), 3.0f);  // two battleships of 1.5, a cruiser of 0
  EXPECT_EQ(f->getTotalMaxHp(), 25);
  EXPECT_EQ(f->getTotalHp(), 9);
  EXPECT_EQ(s1->assignedSeaZone, -1);  // the HP sum clears the assignments
  EXPECT_TRUE(f->getCommonSeaZone(zone));
  EXPECT_EQ(zone, -1);
  EXPECT_TRUE(w.log.contains(L"ERROR: Unexpected assignment of ship to seazone (-1)"));

  auto* split = new cFleet();
  split->splitFrom(*f);
  w.game.fleets.push_back(split);
  EXPECT_EQ(split->units, (std::vector<cJednostkaMorska*>{s1, s3}));
  EXPECT_EQ(split->id, f->id + 1);
  EXPECT_EQ(split->name, vsk::format("fleet_#%i", split->id));
  EXPECT_TRUE(split->hasMoved);
  EXPECT_EQ(split->aiOrder, fleet_order::kPatrol);
  EXPECT_EQ(s1->fleet, split);
  EXPECT_EQ(f->units.size(), 3u);  // until the caller removes them
  f->removeSelectedShips();
  EXPECT_EQ(f->units, std::vector<cJednostkaMorska*>{s2});

  split->clearShipSelection();
  s3->selected = true;
  split->transferSelectedShips(*f);
  EXPECT_EQ(f->units, (std::vector<cJednostkaMorska*>{s2, s3}));
  EXPECT_EQ(split->units, std::vector<cJednostkaMorska*>{s1});
  EXPECT_EQ(s3->fleet, f);

  // Nothing selected: an empty fleet with the next ID.
  cFleet empty;
  empty.splitFrom(*split);
  EXPECT_TRUE(empty.units.empty());
  EXPECT_EQ(empty.id, split->id + 1);
}

TEST(FleetShips, BestCommanderFirstWinsTies) {
  ReachWorld w;
  auto* s1 = w.ship(1, 41);
  auto* s2 = w.ship(1, 41);
  auto* s3 = w.ship(1, 41);
  cFleet* f = w.fleet(1, w.a, {s1, s2, s3});
  EXPECT_EQ(f->getBestCommander(), nullptr);
  cCommander c1, c2;
  c1.skill = 3;
  c2.skill = 3;
  s2->commander = &c1;
  s3->commander = &c2;
  EXPECT_EQ(f->getBestCommander(), &c1);
  s2->commander = nullptr;
  s3->commander = nullptr;
}

TEST(FleetList, ClampedLookupDeletionAndNodeMarks) {
  ReachWorld w;
  cFleet* f1 = w.fleetOf(1, w.a, {41});
  cFleet* f2 = w.fleetOf(1, w.p2, {41, 42});
  EXPECT_EQ(getFleetClamped({}, 0), nullptr);
  EXPECT_EQ(getFleetClamped({f1, f2}, 1), f2);
  EXPECT_EQ(getFleetClamped({f1, f2}, 5), f2);

  markFleetNodes({f1, f2});
  EXPECT_TRUE(w.game.map->getHex(1, 1)->marks & mark::kSeaNode);  // the zone's main hex
  EXPECT_TRUE(w.game.map->getHex(2, 0)->marks & mark::kSeaNode);  // the port's player-unit hex
  markFleetNodes({f2});
  EXPECT_FALSE(w.game.map->getHex(1, 1)->marks & mark::kSeaNode);

  struct Dialog : vsk::test::RecordingPresentation {
    void forgetFleet(const cFleet* f) override { forgotten = f; }
    const cFleet* forgotten = nullptr;
  } dialog;
  cJednostkaMorska* ship = f2->units[0];
  deleteFleet(f2);
  EXPECT_EQ(dialog.forgotten, f2);
  EXPECT_EQ(w.game.fleets.size(), 1u);
  EXPECT_EQ(ship->fleet, nullptr);  // the ships stay, without their fleet
}

// Coastal hexes of zone A: (1, 0) and (2, 0) sit on its coast; targets lie
// inland within the range.
struct TargetWorld : NavalGame {
  TargetWorld()
      : NavalGame({"......", ".11333", ".11333", ".33333"}, {{.alliance = 4}, {.alliance = 1}, {.alliance = 5}}) {
    a = zone(L"A", 0, 0, {{1, 0}, {2, 0}, {3, 0}, {0, 1}, {0, 2}, {0, 3}});
    b = zone(L"B", 5, 0);
    link(a, b);
    coast(1, 1, a);
    coast(2, 1, a);
    finishMap();
    war(1, 3);
    for (cCountry* c : game.countries) {
      c->rules.setFloatAt(1242 + 1, 1.0f);  // range multiplier at aircraft level 1
      c->rules.setIntAt(naval_rules::kCarrierStrikeRange, 2);
      c->rules.setIntAt(naval_rules::kShoreBombardmentRange, 1);
    }
  }
  int a, b;
};

TEST(FleetTargets, CarrierStrikeCountsVisibleUnitsAndMarksEnemies) {
  TargetWorld w;
  cFleet* f = w.fleetOf(1, w.a, {40});
  cUnit* enemy = w.landUnit(3, 3, 1);
  cUnit* friendNear = w.landUnit(2, 2, 2);
  cUnit* hidden = w.landUnit(3, 1, 3);
  hidden->visibility = 2;
  (void)friendNear;
  // Without marks each enemy counts once per coastal hex in range: the enemy
  // at (3, 1) is within 2 of both coastal hexes. The friend at (2, 2) is no
  // target and counts nowhere (the button offers no strike for him alone).
  EXPECT_EQ(f->markCarrierStrikeTargets(false), 2);
  // Marking: the enemy is marked after the first coastal hex and counts once.
  EXPECT_EQ(f->markCarrierStrikeTargets(true), 1);
  EXPECT_TRUE(w.game.map->getHex(3, 1)->marks & mark::kCarrierStrike);
  EXPECT_FALSE(w.game.map->getHex(2, 2)->marks & mark::kCarrierStrike);
  (void)enemy;

  // A neighbouring zone with spotted enemy ships counts and is marked.
  w.game.seaGraph.node(w.b).shipCounts[sWezelGrafuMorz::kRowEnemy][1] = 2;
  EXPECT_EQ(f->markCarrierStrikeTargets(true), 2);
  EXPECT_TRUE(w.game.map->getHex(5, 0)->marks & mark::kSeaZone);
}

// The marks and the click's test of a hex are one rule: on every hex of the
// map the carriers' and the guns' tests take what their marks show. The
// water beside a port next to the fleet is no sea-zone target.
TEST(FleetTargets, EveryHexIsMarkedExactlyWhenTheTargetTestTakesIt) {
  TargetWorld w;
  const int port = w.port(L"P", 4, 1, 2);
  w.link(w.a, port);
  w.game.map->getHex(4, 0)->seaNodeId = static_cast<std::uint16_t>(port);  // the port's ship marker
  for (int node : {w.b, port}) w.game.seaGraph.node(node).shipCounts[sWezelGrafuMorz::kRowEnemy][1] = 1;
  cFleet* f = w.fleetOf(1, w.a, {40, 41});
  w.landUnit(3, 3, 1);
  w.landUnit(3, 4, 3);
  w.landUnit(2, 2, 2);  // a friend
  struct Mission {
    const char* what;
    std::uint32_t marks;
    std::function<int()> mark;
    std::function<bool(const cHex&)> test;
  };
  const Mission missions[] = {
      {"carrier strike", mark::kCarrierStrike | mark::kSeaZone, [&] { return f->markCarrierStrikeTargets(true); },
       [&](const cHex& h) { return f->isCarrierStrikeTarget(h); }},
      {"shore bombardment", mark::kCarrierStrike, [&] { return f->markShoreBombardmentTargets(true); },
       [&](const cHex& h) { return f->isShoreBombardmentTarget(h); }},
  };
  cMap& map = *w.game.map;
  for (const Mission& m : missions) {
    SCOPED_TRACE(m.what);
    EXPECT_GT(m.mark(), 0);
    for (int y = 0; y < map.getHeight(); ++y)
      for (int x = 0; x < map.getWidth(); ++x)
        EXPECT_EQ((map.getHex(x, y)->marks & m.marks) != 0, m.test(*map.getHex(x, y))) << x << "," << y;
  }
  f->markCarrierStrikeTargets(true);
  EXPECT_TRUE(map.getHex(5, 0)->marks & mark::kSeaZone) << "the zone next to it with an enemy ship";
  EXPECT_FALSE(map.getHex(4, 0)->marks & mark::kSeaZone) << "the port's water";
}

TEST(FleetTargets, ShoreBombardmentSkipsBombardedAndPeacefulUnits) {
  TargetWorld w;
  cFleet* f = w.fleetOf(1, w.a, {41});
  w.landUnit(3, 3, 1);                       // enemy in range 1 of (2, 1)
  w.landUnit(2, 1, 2);                       // ally: never a target
  auto* bombarded = w.landUnit(3, 3, 2);     // enemy already bombarded
  bombarded->shoreBombardmentEffect = 0.5f;
  EXPECT_EQ(f->markShoreBombardmentTargets(false), 1);
  EXPECT_EQ(f->markShoreBombardmentTargets(true), 1);
  EXPECT_TRUE(w.game.map->getHex(3, 1)->marks & mark::kCarrierStrike);
  EXPECT_FALSE(w.game.map->getHex(3, 2)->marks & mark::kCarrierStrike);
}

TEST(FleetTargets, ReconMarksLandInRangeAndTheNeighbourZones) {
  TargetWorld w;
  w.countryRule(naval_rules::kCarrierStrikeRange, 1);
  cFleet* f = w.fleetOf(1, w.a, {40});
  // Land within 1 of (1, 1) or (2, 1): (1,1) (2,1) (1,2) (2,2) (3,1) (3,2);
  // without marks the hexes near both coastal hexes count twice.
  // Without marks the hexes near both coastal hexes count twice.
  const int unmarked = f->markReconTargets(false);
  EXPECT_EQ(f->markReconTargets(true), 6 + 1);
  EXPECT_TRUE(w.game.map->getHex(3, 2)->marks & mark::kRecon);
  EXPECT_TRUE(w.game.map->getHex(0, 0)->marks & mark::kSeaZone);  // own zone, not counted
  EXPECT_TRUE(w.game.map->getHex(5, 0)->marks & mark::kSeaZone);
  EXPECT_GT(unmarked, 7);
  EXPECT_EQ(f->markReconTargets(false), 1);  // marked hexes count no more
}

}  // namespace
