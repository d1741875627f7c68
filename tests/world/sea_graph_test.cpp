#include "world/sea_graph.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"

#include "sea_world_fixture.h"

namespace {

using test::SeaWorld;

// Five zones and two ports on a 6 x 4 map. Country 1 and 2 are allies
// (Allies), 3 is at war with 1, 4 is neutral.
//   row 0: . . . . . .
//   row 1: . 1 . 3 . 4      ports: node 6 on (1,1) held by 1, node 7 on (5,1) by 4
//   row 2: . . . . . .      gate hex (3,1), held by 3 unless a test changes it
//   row 3: . . . . . .
class SeaGraphTest : public ::testing::Test {
 protected:
  SeaGraphTest() : world({"......", ".1.3.4", "......", "......"}, {1, 1, 2, 0}) {
    world.war(1, 3);
    graph.setMap(&world.map);
    for (int i = 1; i <= 5; ++i) {
      sWezelGrafuMorz n;
      n.name = L"Z" + std::to_wstring(i);
      n.mainX = i - 1;
      n.mainY = 3;
      graph.addNode(n);
    }
    addPort(L"P6", 1, 1);
    addPort(L"P7", 5, 1);
  }
  void addPort(const std::wstring& name, int x, int y) {
    sWezelGrafuMorz n;
    n.name = name;
    n.kind = sWezelGrafuMorz::kPort;
    n.sizeMax = n.sizeCurrent = 3;
    n.mainX = x;
    n.mainY = y;
    graph.addNode(n);
  }
  void link(int a, int b, int gateX = -1, int gateY = -1) {
    graph.addEdge(a, {b, gateX, gateY});
    graph.addEdge(b, {a, gateX, gateY});
  }
  std::vector<int> path(int from, int to, int country, bool friendlyPortsOnly = true) {
    std::vector<int> out;
    graph.findPath(from, to, country, friendlyPortsOnly, out);
    return out;
  }

  SeaWorld world;
  cSeaGraph graph;
};

TEST_F(SeaGraphTest, PathToItselfHoldsTheOneNode) {
  EXPECT_EQ(path(1, 1, 1), std::vector<int>({1}));
}

TEST_F(SeaGraphTest, TieGoesToTheRouteQueuedFirst) {
  link(1, 2);
  link(1, 3);
  link(2, 4);
  link(3, 4);
  EXPECT_EQ(path(1, 4, 1), std::vector<int>({1, 2, 4}));
  // With the edge lists the other way round, the other route wins.
  graph.node(1).edges = {{3, -1, -1}, {2, -1, -1}};
  EXPECT_EQ(path(1, 4, 1), std::vector<int>({1, 3, 4}));
}

TEST_F(SeaGraphTest, GateOpensForItsHolderAndAlliesOnly) {
  link(1, 2, 3, 1);  // through the strait at (3, 1)
  struct Case {
    int holder, mover;
    bool found;
  } cases[] = {
      {3, 1, false},  // held by an enemy of the mover
      {2, 1, true},   // held by an ally
      {1, 1, true},   // held by the mover
      {4, 1, false},  // held by a neutral
      {0, 1, false},  // held by nobody
  };
  for (const Case& c : cases) {
    world.setController(3, 1, c.holder);
    std::vector<int> out;
    EXPECT_EQ(graph.findPath(1, 2, c.mover, true, out), c.found) << "gate holder " << c.holder;
    EXPECT_EQ(graph.isEdgeOpen(1, 2, c.mover), c.found) << "gate holder " << c.holder;
    EXPECT_EQ(out.empty(), !c.found);
  }
}

TEST_F(SeaGraphTest, PortsAreEnteredByTheirRule) {
  link(1, 7);  // neutral port (country 4)
  link(7, 2);  // a path may pass through a port
  link(1, 6);  // port of country 1
  EXPECT_TRUE(path(1, 7, 1, true).empty()) << "a neutral port is closed to friendly-ports-only moves";
  EXPECT_EQ(path(1, 2, 1, false), std::vector<int>({1, 7, 2})) << "a neutral port is open otherwise";
  EXPECT_EQ(path(1, 6, 2, true), std::vector<int>({1, 6})) << "an ally's port is friendly";
  EXPECT_TRUE(path(1, 6, 3, false).empty()) << "an enemy's port stays closed";
}

TEST_F(SeaGraphTest, OneWayEdgeIsTravelledOneWay) {
  graph.addEdge(1, {2, -1, -1});
  EXPECT_EQ(path(1, 2, 1), std::vector<int>({1, 2}));
  EXPECT_TRUE(path(2, 1, 1).empty());
  EXPECT_TRUE(graph.isEdgeOpen(1, 2, 1));
  EXPECT_FALSE(graph.isEdgeOpen(2, 1, 1));
}

TEST_F(SeaGraphTest, SearchLogsTheLastNodeExpanded) {
  link(1, 2);
  link(2, 3);
  path(1, 3, 1);
  EXPECT_TRUE(test::wasLogged(L"SCIEZKA: Wyznaczanie sciezki miedzy Z1 a Z3"));
  EXPECT_TRUE(test::wasLogged(L" Z3 ( | Z2)"));  // its neighbour was reached before it
}

// A search reads nothing an earlier one left in the nodes: the way back from
// Z3 did not enter Z2 from Z1, though the way out did, and a node reached
// before is unreached once its gate closes.
TEST_F(SeaGraphTest, SearchForgetsTheNodesAnEarlierOneReached) {
  link(1, 2);
  link(2, 3, 3, 1);  // the strait at (3, 1), held by 3
  world.setController(3, 1, 1);
  EXPECT_EQ(path(1, 3, 1), std::vector<int>({1, 2, 3}));
  EXPECT_EQ(path(3, 1, 1), std::vector<int>({3, 2, 1}));
  EXPECT_TRUE(test::wasLogged(L" Z1 ( | Z2)"));
  EXPECT_FALSE(test::wasLogged(L" Z1 ( | Z2+)"));
  world.setController(3, 1, 3);
  EXPECT_TRUE(path(1, 3, 1).empty());
  EXPECT_EQ(path(1, 2, 1), std::vector<int>({1, 2}));
}

// One search read for many destinations answers as a findPath to each and
// logs the same lines; a reach made after the strait changes hands follows it.
TEST_F(SeaGraphTest, ReachAnswersAndLogsAsAPathSearchToEachDestination) {
  link(1, 2);
  link(2, 3, 3, 1);  // the strait at (3, 1)
  link(3, 6);        // port of country 1
  link(1, 7);        // neutral port
  link(4, 5);        // apart from the rest
  const auto linesOf = [](const auto& search) {
    test::logged().clear();
    const bool found = search();
    return std::make_pair(found, test::logged());
  };
  for (const int holder : {1, 3}) {
    world.setController(3, 1, holder);
    for (const bool friendlyOnly : {true, false}) {
      const cSeaReach reach(graph, 1, 1, friendlyOnly);
      for (const int to : {1, 2, 3, 4, 6, 7, 0, 99}) {
        std::vector<int> out;
        const auto expected = linesOf([&] { return graph.findPath(1, to, 1, friendlyOnly, out); });
        const auto got = linesOf([&] { return reach.reaches(to); });
        EXPECT_EQ(got, expected) << "strait held by " << holder << ", to " << to << ", friendly only " << friendlyOnly;
        EXPECT_EQ(reach.pathLength(to), static_cast<int>(out.size())) << "to " << to;
      }
    }
  }
  // A reach holds what it found; the one made after a change sees the change.
  world.setController(3, 1, 1);
  const cSeaReach before(graph, 1, 1, true);
  world.setController(3, 1, 3);
  EXPECT_TRUE(before.reaches(6));
  EXPECT_FALSE(cSeaReach(graph, 1, 1, true).reaches(6));
  EXPECT_FALSE(cSeaReach(graph, 99, 1, true).reaches(1)) << "no search from a node that does not exist";

  // A port whose one edge leads, open, to a zone, and which the country may
  // not enter again, is searched as its zone is: the reach made from the
  // zone's answers and logs as the port's own. P8 leaves through the strait.
  addPort(L"P8", 0, 0);
  link(8, 5, 3, 1);
  EXPECT_EQ(cSeaReach::onlyZoneOf(graph, 6, 1), 0) << "the country's own port";
  EXPECT_EQ(cSeaReach::onlyZoneOf(graph, 2, 1), 0) << "a zone";
  EXPECT_EQ(cSeaReach::onlyZoneOf(graph, 7, 0), 0) << "no country";
  struct Case {
    int port, holder, zone;
  } cases[] = {{7, 1, 1}, {7, 3, 1}, {8, 1, 5}, {8, 3, 0}};
  for (const Case& c : cases) {
    world.setController(3, 1, c.holder);
    ASSERT_EQ(cSeaReach::onlyZoneOf(graph, c.port, 1), c.zone) << "port " << c.port << ", strait held by " << c.holder;
    if (c.zone == 0) continue;
    const cSeaReach zone(graph, c.zone, 1, true);
    const cSeaReach reach(zone, c.port);
    for (const int to : {1, 2, 3, 4, 5, 6, 7, 8, 0, 99}) {
      std::vector<int> out;
      const auto expected = linesOf([&] { return graph.findPath(c.port, to, 1, true, out); });
      const auto got = linesOf([&] { return reach.reaches(to); });
      EXPECT_EQ(got, expected) << "port " << c.port << ", strait held by " << c.holder << ", to " << to;
      EXPECT_EQ(reach.pathLength(to), static_cast<int>(out.size())) << "port " << c.port << ", to " << to;
    }
  }
}

// A search judges each hex's controller once, by the rule of what the hex
// is: the neutral country 4 shuts its strait to country 1 yet opens its port
// to a move that may enter any port but an enemy's; and the next search,
// for another country, judges afresh.
TEST_F(SeaGraphTest, EachSearchJudgesControllersByWhatTheyHold) {
  world.setController(3, 1, 4);
  link(1, 7);        // the port of country 4
  link(7, 2);
  link(2, 3, 3, 1);  // the strait, also country 4's
  link(1, 6);        // the port of country 1
  EXPECT_EQ(path(1, 2, 1, false), std::vector<int>({1, 7, 2}));
  EXPECT_TRUE(path(1, 3, 1, false).empty());
  struct Case {
    int mover;
    bool toPort6, toZone3;
  } cases[] = {{1, true, false}, {4, false, true}, {2, true, false}, {3, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(path(1, 6, c.mover, true).empty(), !c.toPort6) << "mover " << c.mover;
    EXPECT_EQ(path(1, 3, c.mover, false).empty(), !c.toZone3) << "mover " << c.mover;
  }
}

TEST_F(SeaGraphTest, HopsToTheNearestFriendlyPort) {
  link(1, 2);
  link(2, 6);  // port of country 1, two hops from zone 1
  link(3, 7);  // neutral port
  link(4, 5, 3, 1);
  graph.addEdge(5, {6, -1, -1});  // one way into the friendly port
  EXPECT_EQ(graph.node(1).hopsToFriendlyPort(1), 2);
  EXPECT_EQ(graph.node(1).hopsToFriendlyPort(2), 2) << "an ally's port counts";
  EXPECT_EQ(graph.node(3).hopsToFriendlyPort(1), -1) << "a neutral port does not";
  EXPECT_EQ(graph.node(6).hopsToFriendlyPort(3), 0) << "a fleet in any port is there";
  EXPECT_EQ(graph.node(4).hopsToFriendlyPort(1), -1) << "the gate is held by the enemy";
  world.setController(3, 1, 2);
  EXPECT_EQ(graph.node(4).hopsToFriendlyPort(1), 2);
  EXPECT_EQ(seaHopsToFriendlyPort(graph, 99, 1, 7), -1);
  world.setController(5, 1, 1);  // port 7 changes hands
  link(3, 2);
  EXPECT_EQ(graph.node(3).hopsToFriendlyPort(1), 1) << "the nearer of two, though listed after the other";
  EXPECT_EQ(graph.node(2).hopsToFriendlyPort(1), 1);
}

TEST_F(SeaGraphTest, NodeLookups) {
  link(6, 1);
  graph.node(6).edges.insert(graph.node(6).edges.begin(), sSeaEdge{7, -1, -1});
  EXPECT_EQ(graph.getSeaZoneOfPort(6), 1) << "the first sea zone among the port's edges";
  EXPECT_EQ(graph.getSeaZoneOfPort(7), -1);
  EXPECT_EQ(graph.getSeaZoneOfPort(0), -1);
  EXPECT_EQ(graph.findNodeIdAtHex(5, 1), 7);
  EXPECT_EQ(graph.findNodeIdAtHex(5, 2), -1);
}

TEST_F(SeaGraphTest, ConvoyPassagesRotate) {
  world.war(2, 4);
  sWezelGrafuMorz& n = graph.node(1);
  n.addConvoyPassage(4, 7, 6);
  n.addConvoyPassage(4, 6, 7);
  EXPECT_FALSE(n.hasCountryAtWarWith(2)) << "this impulse's convoys are not yet targets";
  graph.rotateConvoyRecords();
  EXPECT_TRUE(n.hasCountryAtWarWith(2));
  EXPECT_FALSE(n.hasCountryAtWarWith(1));
  EXPECT_EQ(n.convoyPassagesLastImpulse, (std::vector<sConvoyPassage>{{4, 7, 6}, {4, 6, 7}}));
  EXPECT_TRUE(n.convoyPassagesThisImpulse.empty());
  EXPECT_TRUE(n.convoyOwnersThisImpulse.empty());
  graph.rotateConvoyRecords();
  EXPECT_FALSE(n.hasCountryAtWarWith(2));
}

// The passages a save writes come back; a record the graph cannot hold is
// skipped with its line named, the others still read.
TEST_F(SeaGraphTest, ConvoyPassagesComeBackFromTheirFile) {
  graph.node(1).addConvoyPassage(4, 7, 6);
  graph.rotateConvoyRecords();
  graph.node(2).addConvoyPassage(1, 6, 7);
  const std::string text = graph.convoyPassagesFileText();
  EXPECT_NE(text.find("node ID\r\n1;1;4;7;6;\r\n2;0;1;6;7;"), std::string::npos) << text;

  cSeaGraph again;
  for (int i = 0; i < 7; ++i) again.addNode({});
  again.node(3).addConvoyPassage(2, 1, 1);  // replaced by the file's
  test::logged().clear();
  again.readConvoyPassages(text + "\r\n9;0;1;6;7;\r\n2;2;1;6;7;\r\n2;0;5;6;7;\r\n2;0;1;99;7;\r\n2;0;x;6;7;\r\n2;1;",
                           4, L"convoy_passages.csv");
  EXPECT_EQ(again.node(1).convoyPassagesLastImpulse, (std::vector<sConvoyPassage>{{4, 7, 6}}));
  EXPECT_EQ(again.node(1).convoyOwnersLastImpulse, (std::set<std::int32_t>{4}));
  EXPECT_EQ(again.node(2).convoyPassagesThisImpulse, (std::vector<sConvoyPassage>{{1, 6, 7}}));
  EXPECT_EQ(again.node(2).convoyOwnersThisImpulse, (std::set<std::int32_t>{1}));
  EXPECT_TRUE(again.node(3).convoyPassagesThisImpulse.empty());
  EXPECT_TRUE(again.node(3).convoyOwnersThisImpulse.empty());
  EXPECT_EQ(again.convoyPassagesFileText(), text);
  for (const char* line : {"line 5: no such sea node", "line 6: the impulse is neither 0 nor 1",
                           "line 7: no such country", "line 8: no such departure or destination node",
                           "line 9: five whole numbers expected", "line 10: five whole numbers expected"})
    EXPECT_TRUE(test::wasLogged(vsk::fromUtf8(std::string("WARNING: convoy_passages.csv ") + line))) << line;
}

TEST_F(SeaGraphTest, BestAdmiralIsSharedWithinEachCountry) {
  cCommander first, second, weaker, other;
  first.id = 11, first.skill = 5;
  second.id = 12, second.skill = 5;
  weaker.id = 13, weaker.skill = 2;
  other.id = 21, other.skill = 9;
  cFleet* a = world.addFleet(1, 1, {41, 42});
  cFleet* b = world.addFleet(1, 1, {43, 44});
  cFleet* enemy = world.addFleet(3, 1, {41, 41});
  cFleet* elsewhere = world.addFleet(1, 2, {42});
  a->units[0]->commander = &weaker;
  a->units[1]->commander = &first;
  b->units[0]->commander = &second;
  enemy->units[0]->commander = &other;

  graph.node(1).shareBestAdmiral(-1);
  EXPECT_EQ(b->units[1]->commanderInRangeId, 11) << "first of equal skill wins";
  EXPECT_EQ(a->units[0]->commanderInRangeId, -1) << "a ship with a commander keeps its own";
  EXPECT_EQ(enemy->units[1]->commanderInRangeId, 21);
  EXPECT_EQ(elsewhere->units[0]->commanderInRangeId, -1);

  first.skill = 1;
  graph.node(1).shareBestAdmiral(1);
  EXPECT_EQ(b->units[1]->commanderInRangeId, 12);
  second.skill = 0, weaker.skill = 0;
  a->units[0]->commander = b->units[0]->commander = a->units[1]->commander = nullptr;
  graph.node(1).shareBestAdmiral(1);
  EXPECT_EQ(b->units[1]->commanderInRangeId, -1) << "no commander at all: -1";
}

TEST_F(SeaGraphTest, EveryNodeSharesItsOwnBestAdmiral) {
  cCommander here, there, enemy;
  here.id = 11, here.skill = 3;
  there.id = 12, there.skill = 7;
  enemy.id = 21, enemy.skill = 9;
  // The fleets of the two nodes come mixed in the game's list.
  cFleet* a = world.addFleet(1, 1, {41, 42});
  cFleet* b = world.addFleet(1, 2, {41, 42});
  cFleet* c = world.addFleet(1, 1, {43});
  cFleet* d = world.addFleet(3, 2, {41, 42});
  a->units[0]->commander = &here;
  b->units[0]->commander = &there;
  d->units[0]->commander = &enemy;
  graph.shareBestAdmirals();
  EXPECT_EQ(a->units[1]->commanderInRangeId, 11);
  EXPECT_EQ(c->units[0]->commanderInRangeId, 11) << "not the better admiral of the other node";
  EXPECT_EQ(b->units[1]->commanderInRangeId, 12) << "not the enemy's";
  EXPECT_EQ(d->units[1]->commanderInRangeId, 21);
}

TEST_F(SeaGraphTest, BestAdmiralForEveryCountrySkipsAFleetWithoutACountry) {
  cCommander best;
  best.id = 31, best.skill = 4;
  cFleet* own = world.addFleet(1, 1, {41, 42});
  cFleet* stray = world.addFleet(0, 1, {43});
  own->units[0]->commander = &best;
  graph.node(1).shareBestAdmiral(0);  // must return, not call itself for country 0 again
  EXPECT_EQ(own->units[1]->commanderInRangeId, 31);
  EXPECT_EQ(stray->units[0]->commanderInRangeId, -1);
}

// --- files -------------------------------------------------------------------

const char* const kNodesHeader =
    "#ID;Name (seas only);Size max (0-sea / 1 to 9-port);Size current;Hex X (city hex X for ports);Hex Y (city hex Y "
    "for ports);Player unit hex X;Player unit hex Y;Enemy unit hex X;Enemy unit hex Y";

class SeaFilesTest : public ::testing::Test {
 protected:
  SeaFilesTest() : world({"......", ".1.3.4", "......"}, {1, 1, 2, 0}) {}
  SeaWorld world;
  cSeaGraph graph;
  std::filesystem::path dir = test::scratchFolder("sea_files");
};

TEST_F(SeaFilesTest, NodesRoundTrip) {
  world.addCity(L"Gdynia", 1, 1, cCity::kPort);
  const std::string file = std::string(kNodesHeader) +
                           "\r\n1;North Sea;0;0;2;0;3;0;4;0;"
                           "\r\n2;-;4;2;1;1;1;2;0;2;"     // port named after its city
                           "\r\n3;Spare;5;0;0;2;0;2;0;2;"  // current size 0: a sea zone
                           "\r\n4;Big;3;7;5;1;9;9;5;2;";   // current size lowered; unit hex off the map
  test::writeFile(dir / "sea_nodes.csv", file);
  graph.loadSeaNodes((dir / "%s").wstring(), world.map, world.cities);

  ASSERT_EQ(graph.size(), 4u);
  EXPECT_EQ(graph.node(1).kind, sWezelGrafuMorz::kSeaZone);
  EXPECT_EQ(graph.node(2).name, L"Gdynia");
  EXPECT_EQ(graph.node(2).kind, sWezelGrafuMorz::kPort);
  EXPECT_EQ(graph.node(3).kind, sWezelGrafuMorz::kSeaZone);
  EXPECT_EQ(graph.node(3).sizeMax, 5);
  EXPECT_EQ(graph.node(4).sizeCurrent, 3);
  EXPECT_EQ(world.map.getHex(2, 0)->seaNodeMarker, 1);
  EXPECT_EQ(world.map.getHex(1, 2)->seaNodeMarker, 2);
  EXPECT_EQ(world.map.getHex(1, 2)->seaNodeId, 2) << "a port's unit hex belongs to the port";
  EXPECT_EQ(world.map.getHex(3, 0)->seaNodeId, 0) << "a sea zone's does not change";
  EXPECT_TRUE(test::wasLogged(L"WARNING. Player unit in sea node Big (ID=4) is placed outside the map!"));

  const std::string expected = std::string(kNodesHeader) +
                               "\r\n1;North Sea;0;0;2;0;3;0;4;0;"
                               "\r\n2;Gdynia;4;2;1;1;1;2;0;2;"
                               "\r\n3;Spare;5;0;0;2;0;2;0;2;"
                               "\r\n4;Big;3;3;5;1;9;9;5;2;";
  graph.writeSeaNodes(dir);
  EXPECT_EQ(test::readFile(dir / "sea_nodes.csv"), expected);
}

// The map file builds its index of coastal hexes before the sea nodes give
// the ports' hexes their own node: the index follows what the hexes hold.
TEST_F(SeaFilesTest, PortHexesMoveToTheirPortInTheCoastalIndex) {
  world.addCity(L"Gdynia", 1, 1, cCity::kPort);
  world.map.getHex(1, 1)->seaNodeId = 1;  // on the map file's coast of zone 1
  world.map.getHex(3, 1)->seaNodeId = 1;
  world.map.buildCoastalIndex();
  test::writeFile(dir / "sea_nodes.csv", std::string(kNodesHeader) +
                                             "\r\n1;North Sea;0;0;2;0;3;0;4;0;"
                                             "\r\n2;-;4;2;1;1;1;1;1;1;");  // the port's units on its city
  graph.loadSeaNodes((dir / "%s").wstring(), world.map, world.cities);
  EXPECT_EQ(world.map.getCoastalHexes(1), (std::vector<sHexCoord>{{3, 1}}));
  EXPECT_EQ(world.map.getCoastalHexes(2), (std::vector<sHexCoord>{{1, 1}}));
}

TEST_F(SeaFilesTest, NodeFileErrorsAreFatal) {
  vsk::FatalErrorsThrow throws;
  struct Case {
    const char* name;
    std::string file;
    bool portCity;
    const wchar_t* logged;
  } cases[] = {
      {"id out of place", std::string(kNodesHeader) + "\r\n1;A;0;0;0;0;0;0;0;0;\r\n3;B;0;0;0;0;0;0;0;0;", false,
       L"ERROR: sea_nodes.csv line 3: sea node 2 has ID=3 (should be equal!)"},
      {"port city without node", std::string(kNodesHeader) + "\r\n1;A;0;0;0;0;0;0;0;0;", true,
       L"sea_nodes.csv: port cities without a sea node: 1, the first Gdynia (1, 1)"},
      {"negative size", std::string(kNodesHeader) + "\r\n1;A;-5;0;0;0;0;0;0;0;", false,
       L"ERROR: sea_nodes.csv line 2: Size max is -5, outside 0..10"},
      {"a port larger than the largest", std::string(kNodesHeader) + "\r\n1;A;11;11;0;0;0;0;0;0;", false,
       L"ERROR: sea_nodes.csv line 2: Size max is 11, outside 0..10"},
      {"a current size below a sea zone's", std::string(kNodesHeader) + "\r\n1;A;3;-1;0;0;0;0;0;0;", false,
       L"ERROR: sea_nodes.csv line 2: Size current is -1, outside 0..10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.portCity && world.cities.empty()) world.addCity(L"Gdynia", 1, 1, cCity::kSupplyPort);
    test::writeFile(dir / "sea_nodes.csv", c.file);
    try {
      graph.loadSeaNodes((dir / "%s").wstring(), world.map, world.cities);
      ADD_FAILURE() << "no fatal error";
    } catch (const vsk::FatalError& e) {
      EXPECT_EQ(e.exitCode(), 1);
      // The message names the file.
      EXPECT_NE(e.message().find(c.logged), std::wstring::npos) << vsk::toUtf8(e.message());
    }
    EXPECT_TRUE(test::wasLogged(c.logged));
  }
  try {
    graph.loadSeaNodes((dir / "missing" / "%s").wstring(), world.map, world.cities);
    ADD_FAILURE() << "no fatal error";
  } catch (const vsk::FatalError& e) {
    EXPECT_EQ(e.exitCode(), 1);
  }
}

// A damaged node that leaves a port city without its port is refused naming
// the node's line: a node skipped for a field too few, a port moved off its
// city, a port whose size makes a sea zone of it. A stray line, and a port on
// a city that is no longer one (an event changes a city's type), still load.
TEST_F(SeaFilesTest, APortsLostNodeIsRefusedNamingItsLine) {
  vsk::FatalErrorsThrow throws;
  world.addCity(L"Gdynia", 1, 1, cCity::kPort);
  world.addCity(L"Riga", 3, 1, cCity::kSupplyPort);
  world.addCity(L"Memel", 5, 1, cCity::kNormal);
  const std::vector<std::string> good = {"1;Baltic;0;0;2;0;2;0;2;2;", "2;Gdynia;4;4;1;1;1;0;0;0;",
                                         "3;Memel;2;2;5;1;5;0;5;2;", "4;Riga;3;3;3;1;3;0;4;0;"};
  struct Case {
    const char* what;
    std::size_t record;  // of `good`, replaced by `line`
    std::string line;
    const wchar_t* refusal;  // null: the load is taken
  } cases[] = {
      {"a middle node's field emptied", 1, "2;Gdynia;4;;1;1;1;0;0;0;",
       L"ERROR: sea_nodes.csv line 3 has 9 fields, 10 expected: skipped, it leaves sea node 2 out (line 4 has ID=3)"},
      {"the last node's ID emptied", 3, ";Riga;3;3;3;1;3;0;4;0;",
       L"ERROR: sea_nodes.csv line 5 has 9 fields, 10 expected: skipped, it leaves port cities without a sea node: 1, "
       L"the first Riga (3, 1)"},
      {"a port moved off its city", 1, "2;Gdynia;4;4;0;1;1;0;0;0;",
       L"ERROR: sea_nodes.csv line 3: port Gdynia (ID=2) at (0, 1) stands on no port city of its own; port cities "
       L"without a sea node: 1, the first Gdynia (1, 1)"},
      {"a port moved off the map", 1, "2;Gdynia;4;4;1;2147483647;1;0;0;0;", L"sea_nodes.csv line 3: port Gdynia"},
      {"a port moved, its units left on the city", 1, "2;Gdynia;4;4;0;1;1;1;1;1;", L"sea_nodes.csv line 3: port"},
      {"a port moved onto a later port's city", 1, "2;Gdynia;4;4;3;1;1;0;0;0;", L"sea_nodes.csv line 3: port"},
      {"a port moved onto an earlier port's city", 3, "4;Riga;3;3;1;1;3;0;4;0;", L"sea_nodes.csv line 5: port Riga"},
      {"a port's largest size 0", 1, "2;Gdynia;0;4;1;1;1;0;0;0;",
       L"ERROR: sea_nodes.csv line 3: sea node 2 on the hex of port city Gdynia (1, 1) is a sea zone (Size max 0, "
       L"Size current 0); port cities without a sea node: 1, the first Gdynia (1, 1)"},
      {"a port's current size 0", 3, "4;Riga;3;0;3;1;3;0;4;0;", L"sea_nodes.csv line 5: sea node 4 on the hex of port"},
      {"a stray line between nodes", 1, "x\r\n2;Gdynia;4;4;1;1;1;0;0;0;", nullptr},
      {"the file as it is: a port on a city that is no port", 2, "3;Memel;2;2;5;1;5;0;5;2;", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = kNodesHeader;
    for (std::size_t i = 0; i < good.size(); ++i) file += "\r\n" + (i == c.record ? c.line : good[i]);
    test::writeFile(dir / "sea_nodes.csv", file);
    try {
      graph.loadSeaNodes((dir / "%s").wstring(), world.map, world.cities);
      EXPECT_EQ(c.refusal, nullptr) << "taken";
      EXPECT_EQ(graph.size(), good.size());
    } catch (const vsk::FatalError& e) {
      EXPECT_NE(c.refusal, nullptr) << vsk::toUtf8(e.message());
      if (c.refusal) {
        EXPECT_NE(e.message().find(c.refusal), std::wstring::npos) << vsk::toUtf8(e.message());
      }
    }
  }
}

TEST_F(SeaFilesTest, EdgesFileKeepsGoodLinesAndReportsBadOnes) {
  for (int i = 1; i <= 3; ++i) {
    sWezelGrafuMorz n;
    n.name = L"N" + std::to_wstring(i);
    graph.addNode(n);
  }
  graph.setMap(&world.map);
  test::writeFile(dir / "sea_edges.csv",
                  "# from;to;gate x;gate y\r\n"
                  "1;2;-1;-1\r\n"
                  "2;1;3;1\r\n"
                  "1;2;4;1\r\n"    // duplicate: the first edge stays
                  "1;4;-1;-1\r\n"  // no node 4
                  "0;1;-1;-1\r\n"  // no node 0
                  "1;3;-1\r\n"     // three fields
                  "1;3\r\n"        // too short to read
                  "3;3;-1;-1\r\n"  // back to its own node
                  "3;2;9999;-9999\r\n"  // a gate off the map
                  "3;1;-1;-1");    // last line without a line end
  graph.readSeaEdgesFile(dir / "sea_edges.csv");
  ASSERT_EQ(graph.node(1).edges.size(), 1u);
  EXPECT_EQ(graph.node(1).edges[0].to, 2);
  EXPECT_FALSE(graph.node(1).edges[0].hasGate());
  ASSERT_EQ(graph.node(2).edges.size(), 1u);
  EXPECT_EQ(graph.node(2).edges[0].gateX, 3);
  EXPECT_EQ(graph.node(2).edges[0].gateY, 1);
  ASSERT_EQ(graph.node(3).edges.size(), 1u);
  EXPECT_TRUE(test::wasLogged(L"ERROR: invalid entry in sea_edges.csv, edge entry 1-2 (N1-N2) is duplicated"));
  EXPECT_TRUE(test::wasLogged(L"line 5: edge 1-4 names no sea node"));
  EXPECT_TRUE(test::wasLogged(L"line 6: edge 0-1 names no sea node"));
  EXPECT_TRUE(test::wasLogged(L"line 7: fewer than 4 fields"));
  EXPECT_TRUE(test::wasLogged(L"line 9: edge 3-3 leads back to its node, skipped"));
  EXPECT_TRUE(test::wasLogged(L"line 10: the gate (9999, -9999) of edge 3-2 is outside the map, skipped"));

  // A graph of several nodes without a single edge: the file was lost.
  vsk::FatalErrorsThrow throws;
  for (const char* text : {"", "# from;to;gate x;gate y\r\n", "2;2;-1;-1\r\n"}) {
    test::writeFile(dir / "sea_edges.csv", text);
    cSeaGraph fresh;
    for (int i = 1; i <= 3; ++i) fresh.addNode(sWezelGrafuMorz{});
    try {
      fresh.readSeaEdgesFile(dir / "sea_edges.csv");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const vsk::FatalError& e) {
      EXPECT_NE(e.message().find(L"sea_edges.csv holds no edge between the 3 sea nodes"), std::wstring::npos);
    }
  }
}

TEST_F(SeaFilesTest, EdgesComeFromTheScenarioFolderOfASafeName) {
  vsk::FatalErrorsThrow throws;
  for (const wchar_t* name : {L"..", L"a/b", L"..\\x"}) {
    EXPECT_THROW(graph.loadSeaEdges(name), vsk::FatalError) << name;
  }
}

}  // namespace
