#include "world/city_graph.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "sea_world_fixture.h"

namespace {

using test::SeaWorld;

// Cities A..F on (0..5, 0), all held by country 1. Country 2 is its ally, 3
// neutral, 4 an enemy.
class CityGraphTest : public ::testing::Test {
 protected:
  CityGraphTest() : world({"111111", "111111"}, {1, 1, 0, 2}) {
    world.war(1, 4);
    for (int i = 0; i < 6; ++i) world.addCity(std::wstring(1, static_cast<wchar_t>(L'A' + i)), i, 0);
    graph.build(world.cities);
  }
  void load(const std::string& lines) {
    test::writeFile(dir / "cities_diagram.csv", lines);
    graph.readCitiesDiagramFile(dir / "cities_diagram.csv", world.map);
  }
  cCity* city(char name) { return world.cities[static_cast<std::size_t>(name - 'A')]; }
  std::wstring path(char from, char to, int country) {
    std::vector<cCity*> out{city('F')};
    if (!graph.findPath(city(from), city(to), country, out)) return out.empty() ? L"none" : L"none, list not emptied";
    std::wstring names;
    for (const cCity* c : out) names += c->name;
    return names;
  }

  SeaWorld world;
  cCityGraph graph;
  std::filesystem::path dir = test::scratchFolder("city_graph");
  const std::string kDiagram =
      "# City 1 X coord.;City 1 Y coord.;City 2 X coord.;City 2 Y coord.;Connection type (0-land 1-sea)\r\n"
      "0;0;1;0;0\r\n1;0;0;0;0\r\n"  // A - B
      "1;0;2;0;0\r\n2;0;1;0;0\r\n"  // B - C
      "0;0;4;0;1\r\n4;0;0;0;1\r\n"  // A - E by sea
      "0;0;5;0;0\r\n"               // A -> F, one way
      "\r\n"
      "3;0;2;0;0\r\n2;0;3;0;0";      // D - C, the last line without a line end
};

TEST_F(CityGraphTest, BuildNumbersTheNodes) {
  EXPECT_EQ(graph.nodes().size(), 6u);
  EXPECT_EQ(city('D')->graphNodeIndex, 3);
  EXPECT_EQ(graph.nodes()[3].city, city('D'));
}

// A city's node is read from the city's own record while that names the
// city's latest entry, else found in the graph: after a new graph without
// the city, one where it stands elsewhere, and a city entered twice.
TEST_F(CityGraphTest, NodeOfFollowsTheGraphBuiltLast) {
  EXPECT_EQ(graph.nodeOf(city('D')), 3);
  EXPECT_EQ(graph.nodeOf(nullptr), -1);
  graph.clear();
  graph.build({city('B'), city('A')});
  EXPECT_EQ(graph.nodeOf(city('D')), -1) << "its record names B's entry now";
  EXPECT_EQ(graph.nodeOf(city('A')), 1);
  city('A')->graphNodeIndex = 0;  // a record that names another city's entry
  EXPECT_EQ(graph.nodeOf(city('A')), 1);
  graph.build({city('A')});
  EXPECT_EQ(graph.nodeOf(city('A')), 2) << "the latest entry";
  graph.clear();
  EXPECT_EQ(graph.nodeOf(city('A')), -1) << "an empty graph";
}

TEST_F(CityGraphTest, DiagramRoundTrip) {
  load(kDiagram);
  EXPECT_EQ(graph.nodes()[0].edges, (std::vector<sCityGraphEdge>{{1, 0}, {4, 1}, {5, 0}}));
  EXPECT_EQ(graph.nodes()[2].edges, (std::vector<sCityGraphEdge>{{1, 0}, {3, 0}})) << "the last line is read";
  EXPECT_TRUE(graph.nodes()[5].edges.empty());

  const std::string expected =
      "# City 1 X coord.;City 1 Y coord.;City 2 X coord.;City 2 Y coord.;Connection type (0-land 1-sea)\r\n"
      "0;0;1;0;0\r\n0;0;4;0;1\r\n0;0;5;0;0\r\n"
      "1;0;0;0;0\r\n1;0;2;0;0\r\n"
      "2;0;1;0;0\r\n2;0;3;0;0\r\n"
      "3;0;2;0;0\r\n"
      "4;0;0;0;1\r\n";
  graph.writeCitiesDiagram(dir);
  EXPECT_EQ(test::readFile(dir / "cities_diagram.csv"), expected);
}

TEST_F(CityGraphTest, OverlandPaths) {
  load(kDiagram);
  EXPECT_EQ(path('A', 'D', 1), L"BCD");
  EXPECT_EQ(path('A', 'A', 1), L"none") << "not to itself";
  EXPECT_EQ(path('A', 'E', 1), L"none") << "sea links are not followed";
  EXPECT_EQ(path('A', 'F', 1), L"F");
  EXPECT_EQ(path('F', 'A', 1), L"none") << "one-way link";
  EXPECT_EQ(path('A', 'C', 2), L"BC") << "an ally's cities are open";
  world.setController(1, 0, 2);
  EXPECT_EQ(path('A', 'C', 1), L"BC") << "through a city of an ally";
  world.setController(1, 0, 3);
  EXPECT_EQ(path('A', 'C', 1), L"none") << "a neutral city blocks";
  world.setController(1, 0, 4);
  EXPECT_EQ(path('A', 'C', 1), L"none") << "an enemy city blocks";
  world.setController(1, 0, 1);
  world.setController(0, 0, 3);
  EXPECT_EQ(path('A', 'C', 1), L"none") << "the start must be friendly";
  world.setController(0, 0, 1);
  city('A')->landHops = {0, 1, -1, -1, -1, 1};
  EXPECT_EQ(path('A', 'C', 1), L"none") << "the land-hop table says unreachable";
  EXPECT_TRUE(graph.nodes()[0].searchMark == 0 && graph.nodes()[1].searchMark == 0);
}

// Within a reach scope each start's reach is searched once: the answers are
// findPath's for every pair, and they hold until the scope closes.
TEST_F(CityGraphTest, ReachScopeAnswersAsThePathSearch) {
  load(kDiagram);
  world.setController(2, 0, 2);
  world.setController(3, 0, 4);
  city('A')->landHops = {0, 1, 2, -1, 1, 1};
  for (bool scope : {false, true}) {
    if (scope) graph.openReachScope();
    for (int country : {1, 2, 4})
      for (char from = 'A'; from <= 'F'; ++from)
        for (char to = 'A'; to <= 'F'; ++to)
          EXPECT_EQ(graph.reaches(city(from), city(to), country), path(from, to, country) != L"none")
              << from << " to " << to << " for " << country << (scope ? " in a scope" : "");
    if (scope) graph.closeReachScope();
  }
  graph.openReachScope();
  EXPECT_TRUE(graph.reaches(city('A'), city('C'), 1));
  world.setController(1, 0, 4);
  EXPECT_TRUE(graph.reaches(city('A'), city('C'), 1)) << "kept while the scope is open";
  graph.closeReachScope();
  EXPECT_FALSE(graph.reaches(city('A'), city('C'), 1)) << "searched afresh once it closes";
  graph.openReachScope();
  EXPECT_FALSE(graph.reaches(city('A'), city('C'), 1)) << "a new scope reads who holds the cities again";
  world.setController(1, 0, 1);
  graph.closeReachScope();
  graph.openReachScope();
  EXPECT_TRUE(graph.reaches(city('A'), city('C'), 1)) << "and again once the city is back";
  graph.closeReachScope();
}

TEST_F(CityGraphTest, SeaLinkToAFriendlyCity) {
  load(kDiagram);
  EXPECT_TRUE(graph.hasSeaLinkToFriendlyCity(0, 1));
  EXPECT_TRUE(graph.hasSeaLinkToFriendlyCity(0, 2));
  EXPECT_FALSE(graph.hasSeaLinkToFriendlyCity(1, 1)) << "land links do not count";
  world.setController(4, 0, 4);
  EXPECT_FALSE(graph.hasSeaLinkToFriendlyCity(0, 1));
  EXPECT_FALSE(graph.hasSeaLinkToFriendlyCity(99, 1));
}

TEST_F(CityGraphTest, ScoresResetKeepsTheGraph) {
  load(kDiagram);
  graph.nodes()[0].visited = 1;
  graph.nodes()[0].enemyLandStrength = 3.5f;
  graph.nodes()[0].enemyAirStrength = 9;
  graph.nodes()[0].searchMark = 1;
  graph.resetNodeScores();
  EXPECT_EQ(graph.nodes()[0].visited, 0);
  EXPECT_EQ(graph.nodes()[0].enemyLandStrength, 0.0f);
  EXPECT_EQ(graph.nodes()[0].enemyAirStrength, 0);
  EXPECT_EQ(graph.nodes()[0].searchMark, 1);
  EXPECT_EQ(graph.nodes()[0].edges.size(), 3u);
}

// Blanks around a field and a trailing ';' are what hand-edited files have.
TEST_F(CityGraphTest, BlanksAndATrailingSeparatorAreRead) {
  load(" 0 ;0;\t1;0; 1 ;\r\n1;0;0;0;0;;\r\n");
  EXPECT_EQ(graph.nodes()[0].edges, (std::vector<sCityGraphEdge>{{1, 1}}));
  EXPECT_EQ(graph.nodes()[1].edges, (std::vector<sCityGraphEdge>{{0, 0}}));
}

TEST_F(CityGraphTest, BadLinesAreFatalWithTheirLineNumber) {
  vsk::FatalErrorsThrow throws;
  world.addCity(L"Late", 3, 1);  // on the map but not in the graph
  struct Case {
    std::string file;
    std::wstring message;
  } cases[] = {
      // Without a string base the sentences are the English ones, never the keys.
      {"# one\r\n# two\r\n0;0;1;0;0\r\n0;1;1;0;0\r\n",
       L"Critical error in cities_diagram.csv at line 4: there is no city at the given coordinates."},
      {"0;0;2;1;0\r\n", L"Critical error in cities_diagram.csv at line 1: there is no city at the given coordinates."},
      {"#\r\n0;0;3;1;0\r\n",
       L"Critical error in cities_diagram.csv: the city Late has no node in the cities graph (line 2)."},
      {"0;0;1;0;0\r\n0;0;3;0\r\n", L"ERROR: cities_diagram.csv line 2: fewer than 5 fields, a connection needs 5"},
      {"0;0;1;0;7\r\n", L"ERROR: cities_diagram.csv line 1: Connection type is 7, outside 0..1"},
      // Every field is one whole number.
      {"0;0;1;0;0x\r\n", L"ERROR: cities_diagram.csv line 1: Connection type is not a number: \"0x\""},
      {"0;0 2;1;0;0\r\n", L"ERROR: cities_diagram.csv line 1: City 1 Y is not a number: \"0 2\""},
      {"0;0;1e0;0;0\r\n", L"ERROR: cities_diagram.csv line 1: City 2 X is not a number: \"1e0\""},
      {"0;0;1;0;0;1\r\n", L"ERROR: cities_diagram.csv line 1 has 6 fields, 5 expected"},
      {"0;0;1;0;9999999999\r\n", L"ERROR: cities_diagram.csv line 1: Connection type is 9999999999, outside 0..1"},
      {"# only a header\r\n", L"ERROR: cities_diagram.csv holds no connection between the map's 6 cities"},
      {"", L"ERROR: cities_diagram.csv holds no connection between the map's 6 cities"},
      // A long line is one line, however long: a comment is skipped whole
      // and the lines after it keep their numbers; a long data line is refused.
      {"#" + std::string(600, 'x') + "\r\n0;0;1;0;0\r\n0;0;3;0\r\n",
       L"ERROR: cities_diagram.csv line 3: fewer than 5 fields, a connection needs 5"},
      {"0;0;1;0;0\r\n0;0;1;0;" + std::string(600, '0') + "\r\n",
       L"ERROR: cities_diagram.csv line 2 is longer than 499 characters, which no connection is"},
  };
  for (const Case& c : cases) {
    try {
      load(c.file);
      ADD_FAILURE() << c.file;
    } catch (const vsk::FatalError& e) {
      EXPECT_EQ(e.exitCode(), 1);
      EXPECT_EQ(e.message().substr(0, c.message.size()), c.message) << vsk::toUtf8(e.message());
    }
  }
  EXPECT_THROW(graph.readCitiesDiagramFile(dir / "missing.csv", world.map), vsk::FatalError);
}

}  // namespace
