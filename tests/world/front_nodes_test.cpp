// Front nodes, the front grid, the outward searches and the city groups.
#include <gtest/gtest.h>

#include <cfloat>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "world/hex_geometry.h"
#include "sea_world_fixture.h"
#include "support/world_picture.h"

namespace {

using vsk::test::WorldPicture;

// Checks the front node lattice, the front grid, the landing and weakest-enemy searches and the
// city groups on small maps written as text pictures. landPicture repeats one token to make a
// uniform map of w by h hexes. getFrontNodes remembers its spacing, which getFrontNodeCoords then
// reads, so the order of calls matters in those tests. The two searches are compared with
// referenceSearch, a plain queue version, on random maps and then pinned down by small worked
// maps.
std::string landPicture(int w, int h, const char* token = "p1") {
  std::string s;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) s += std::string(token) + " ";
    s += "\n";
  }
  return s;
}

TEST(FrontNodes, LatticeOfSpacingFourIsComputedOnce) {
  WorldPicture w({{}}, landPicture(10, 10));
  // Node columns are 4 apart and every second one is shifted down by half the spacing: columns 0
  // and 8 have rows 0, 4, 8, while column 4 has rows 2 and 6.
  const std::vector<sHexCoord> expected = {{0, 0}, {0, 4}, {0, 8}, {4, 2}, {4, 6}, {8, 0}, {8, 4}, {8, 8}};
  EXPECT_EQ(w.map.getFrontNodes(4), expected);
  // Cached: a change of the map shows only after another spacing.
  w.hex(0, 0).controller = 0;
  EXPECT_EQ(w.map.getFrontNodes(4), expected);
  // Hex (0, 0) now has no controller and is skipped, so the list starts at (0, 5). Going back to
  // spacing 4 rebuilds the lattice with 7 nodes, the former 8 less (0, 0).
  EXPECT_EQ(w.map.getFrontNodes(5).front(), (sHexCoord{0, 5}));
  EXPECT_EQ(w.map.getFrontNodes(4).size(), 7u);

  test::logged().clear();
  vsk::setLogSink(&test::captureLog);
  EXPECT_TRUE(w.map.getFrontNodes(2).empty());
  vsk::setLogSink(nullptr);
  EXPECT_TRUE(test::wasLogged(L"musi byc wieksza od 2"));
  // A refused spacing leaves the remembered one in place.
  EXPECT_EQ(w.map.frontNodeSpacing, 4);
}

TEST(FrontNodes, NeighbourNodeCoordinates) {
  WorldPicture w({{}}, landPicture(10, 10));
  test::logged().clear();
  vsk::setLogSink(&test::captureLog);
  EXPECT_EQ(w.map.getFrontNodeCoords(4, 2, 1), (sHexCoord{-1, -1}));  // no spacing yet
  w.map.getFrontNodes(4);
  struct Case {
    int x, y, d;
    sHexCoord expected;
  };
  // Directions 0 and 3 move 4 rows; the others move 4 columns and 2 rows, from odd column 5 as
  // well. The result is not clipped to the map, as (4, -2) shows.
  const Case cases[] = {
      {4, 2, 0, {4, -2}}, {4, 2, 1, {8, 0}}, {4, 2, 2, {8, 4}}, {4, 2, 3, {4, 6}}, {4, 2, 4, {0, 4}},
      {4, 2, 5, {0, 0}},  {5, 2, 1, {9, 0}}, {5, 2, 2, {9, 4}}, {5, 2, 5, {1, 0}}, {4, 2, 6, {-1, -1}},
  };
  for (const Case& c : cases) EXPECT_EQ(w.map.getFrontNodeCoords(c.x, c.y, c.d), c.expected) << c.x << " " << c.d;
  vsk::setLogSink(nullptr);
  // One line from the call before any spacing was set and one from direction 6.
  EXPECT_EQ(test::logged().size(), 2u);
}

TEST(FrontNodes, GridCellsOutsideTheMapOrBeforeAllocationReadZero) {
  cMap empty;
  test::logged().clear();
  vsk::setLogSink(&test::captureLog);
  empty.allocateFrontGrid();
  vsk::setLogSink(nullptr);
  EXPECT_TRUE(test::wasLogged(L"Error, map can't have width nor heigth = 0"));
  empty.setFrontGridCell(0, 0, 1);
  EXPECT_EQ(empty.getFrontGridCell(0, 0), 0);

  WorldPicture w({{}}, landPicture(3, 2));
  w.map.setFrontGridCell(2, 1, 7);
  w.map.setFrontGridCell(3, 0, 9);  // outside: nothing
  EXPECT_EQ(w.map.getFrontGridCell(2, 1), 7);
  EXPECT_EQ(w.map.getFrontGridCell(3, 0), 0);
  EXPECT_EQ(w.map.getFrontGridCell(-1, 0), 0);
  w.map.clearFrontGrid();
  EXPECT_EQ(w.map.getFrontGridCell(2, 1), 0);
}

// The searches as written: a queue that takes every hex as often as it is
// appended, with no record of visits.
bool referenceSearch(const cMap& map, const cCountry& c, int sx, int sy, int range, bool landing, int zone,
                     int& ox, int& oy) {
  std::deque<sHexCoord> q{{sx, sy}};
  float best = FLT_MAX;
  bool found = false;
  cRelations& rel = worldHost()->getRelations();
  // A neutral's hex fails here, as does one with controller 0; own, allied and enemy hexes pass.
  const auto friendOrFoe = [&](int ctrl) {
    return ctrl != 0 && (ctrl == c.id || c.isAlliedWith(ctrl) || rel.isAtWar(ctrl, c.id));
  };
  while (!q.empty()) {
    const sHexCoord h = q.front();
    q.pop_front();
    const cHex* hex = map.getHex(h.x, h.y);
    if (landing) {
      if (hex->isLand() && !hex->unit && hex->seaNodeId == zone && hex->coastal && friendOrFoe(hex->controller)) {
        ox = h.x;
        oy = h.y;
        return true;
      }
    } else if (hex->isLand() && hex->unit && friendOrFoe(hex->controller) && rel.isAtWar(hex->unit->countryId, c.id)) {
      const float v = dynamic_cast<cJednostka*>(hex->unit)->getEffectiveStrengthValue();
      // The strict comparison keeps the first of equal units in queue order, which the searches
      // under test must match.
      if (v < best) {
        best = v;
        ox = h.x;
        oy = h.y;
        found = true;
      }
    }
    const int d = vsk::hexDistance(sx, sy, h.x, h.y);
    // The range is tested after the hex was examined, so the ring at range + 1 still counts but is
    // not expanded. With range 0 the start and its neighbours are looked at.
    if (d > range) continue;
    for (int dir = 0; dir < 6; ++dir) {
      if (!map.hasNeighbour(h.x, h.y, dir)) continue;
      const sHexCoord n = getNeighbourCoords(h.x, h.y, dir);
      // Each step must lead farther from the start. This ends the loop without a record of visits,
      // and land that can be reached only by stepping back or sideways is not found.
      if (map.getHex(n.x, n.y)->isLand() && vsk::hexDistance(n.x, n.y, sx, sy) > d) q.push_back(n);
    }
  }
  return found;
}

// Random maps of land and sea, three countries (1 and 2 at war, 3 allied
// with 1), units of random value: the searches find what the repeating
// queue finds.
TEST(FrontNodes, SearchesMatchTheRepeatingQueueOnRandomMaps) {
  // The fixed seed gives the same maps on every run.
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    std::string picture;
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) {
        const int r = static_cast<int>(rng() % 10);
        // One hex in ten is sea on average. An odd r adds the coast of sea node 5, the zone
        // searched below: r = 3 gives "p1c#5", r = 4 gives "p2".
        picture += r == 0 ? "~ " : (std::string("p") + std::to_string(1 + r % 3) + (r % 2 ? "c#5 " : " "));
      }
      picture += "\n";
    }
    WorldPicture w({{.alliance = 1}, {.alliance = 2}, {.alliance = 1}}, picture);
    w.war(1, 2);
    w.war(3, 2);
    for (int i = 0; i < 25; ++i) {
      const int x = static_cast<int>(rng() % 12), y = static_cast<int>(rng() % 12);
      // Sea and occupied hexes are passed over, so a map may get fewer than 25 units. Values run
      // from 0 to 4, which makes ties frequent.
      if (w.hex(x, y).isLand() && !w.hex(x, y).unit)
        w.addLandUnit(1 + static_cast<int>(rng() % 3), x, y)->value = static_cast<float>(rng() % 5);
    }
    const int sx = static_cast<int>(rng() % 12), sy = static_cast<int>(rng() % 12);
    const int range = static_cast<int>(rng() % 5);
    for (bool landing : {true, false}) {
      // Both pairs start at -1, so a search that finds nothing must also leave its outputs
      // untouched.
      int ax = -1, ay = -1, bx = -1, by = -1;
      const bool a = landing ? w.map.findLandingHex(w.country(1), sx, sy, 5, range, ax, ay, false)
                             : w.map.findWeakestEnemyNear(w.country(1), sx, sy, 0, range, ax, ay);
      const bool b = referenceSearch(w.map, w.country(1), sx, sy, range, landing, 5, bx, by);
      ASSERT_EQ(a, b) << round << " landing " << landing;
      EXPECT_EQ(ax, bx) << round;
      EXPECT_EQ(ay, by) << round;
    }
  }
}

TEST(FrontNodes, LandingHexRulesAndWeakestEnemyTies) {
  // Country 1 searches from (0, 0); 2 is at war with it, 3 is at peace.
  WorldPicture w({{}, {}, {}}, "p1 p3c#5 p0c#5 p2c#5 p1c#4\n");
  w.war(1, 2);
  int x = -1, y = -1;
  // The neutral's coast and the hex without a controller do not qualify.
  EXPECT_TRUE(w.map.findLandingHex(w.country(1), 0, 0, 5, 4, x, y, false));
  // Column 3 is enemy coast on sea node 5. Column 4 is the searcher's own coast but lies on node
  // 4.
  EXPECT_EQ(x, 3);
  // With the last argument true the enemy coast no longer qualifies, and nothing else is left.
  EXPECT_FALSE(w.map.findLandingHex(w.country(1), 0, 0, 5, 4, x, y, true));
  // Range 0 examines the start and its neighbours only.
  EXPECT_FALSE(w.map.findLandingHex(w.country(1), 0, 0, 5, 0, x, y, false));

  WorldPicture e({{}, {}}, "p2 p2 p2 p2 p2\n");
  e.war(1, 2);
  e.addLandUnit(2, 1, 0)->value = 3;
  e.addLandUnit(2, 2, 0)->value = 2;
  e.addLandUnit(2, 3, 0)->value = 2;
  e.addLandUnit(1, 4, 0)->value = 1;  // own unit: never a target
  EXPECT_TRUE(e.map.findWeakestEnemyNear(e.country(1), 0, 0, 99, 8, x, y));
  // Columns 2 and 3 tie at value 2; the one nearer the start wins over the stronger unit in column
  // 1.
  EXPECT_EQ(x, 2);
}

TEST(FrontNodes, CitiesInSameGroupReadTheNearestCityGrid) {
  WorldPicture w({{}}, "p1 p1 ~ p1\n");
  cCity* a = w.addCity(0, 0);
  cCity* b = w.addCity(1, 0);
  cCity* c = w.addCity(3, 0);
  // One entry per hex in column order, with null for the sea hex.
  w.nearestCity = {a, b, nullptr, c};
  w.cityGroups = {{a, b}, {c}};
  EXPECT_TRUE(citiesInSameGroup(0, 0, 1, 0));
  EXPECT_FALSE(citiesInSameGroup(0, 0, 3, 0));
  EXPECT_FALSE(citiesInSameGroup(0, 0, 2, 0));  // sea: no city
  // Coordinates off the map give false.
  EXPECT_FALSE(citiesInSameGroup(0, 0, 9, 9));
}

}  // namespace
