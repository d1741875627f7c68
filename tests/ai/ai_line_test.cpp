// The line of defence: its strips scored on the ground, its nodes facing the
// enemy, its spurs and corners cut, and the units sent onto it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ai/ai_world.h"
#include "world/map.h"

namespace ai_test {
namespace {

std::list<sHexCoord> lineTestSorted(std::list<sHexCoord> line) {
  line.sort([](const sHexCoord& a, const sHexCoord& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  line.unique();
  return line;
}

void lineTestMark(AiWorld& w, std::initializer_list<sHexCoord> hexes) {
  cMap& map = *w.game.map;
  if (map.frontGrid.empty()) map.allocateFrontGrid();
  map.clearFrontGrid();
  for (const sHexCoord& h : hexes) map.setFrontGridCell(h.x, h.y, 3);
}

TEST(AiLine, PathScores) {
  // limit 6: a path of 4 hexes starts at (6 - 4) x 10 - 10 = 10.
  const bool none[6] = {};
  bool side2[6] = {};
  side2[2] = true;
  struct Case {
    const char* what;
    const char* picture;
    unsigned riverSides;  // on (1, 0)
    bool friendlyCity;    // on (2, 0)
    const bool* flags;
    int score;
  } cases[] = {
      {"plain", "p1 p1 p1 p1\n", 0, false, none, 10},
      {"rough and forest, +4 each", "p1 r1 f1 p1\n", 0, false, none, 18},
      {"water and desert count nothing", "p1 d1 ~ p1\n", 0, false, none, 10},
      {"a river on a flagged side", "p1 p1 p1 p1\n", 1u << 2, false, side2, 16},
      {"a river on an unflagged side", "p1 p1 p1 p1\n", 1u << 3, false, side2, 10},
      {"a friendly city", "p1 p1 p1 p1\n", 0, true, none, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AiWorld w(c.picture, {1, 2});
    w.hex(1, 0).riverSides = static_cast<std::uint8_t>(c.riverSides);
    if (c.friendlyCity) w.city(2, 0);
    cCountryAI& ai = w.current(1);
    EXPECT_EQ(ai.scoreLinePath({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 6, c.flags), c.score);
  }
  AiWorld w("p1 p1 p1 p1\n", {1, 2});
  EXPECT_EQ(w.current(1).scoreLinePath({{0, 0}, {1, 0}}, 6, none), 30) << "shorter paths score more";
}

TEST(AiLine, BestSegmentTakesTheBestOpenPath) {
  // From (0,0) to (0,3): straight down column 0, or round by column 1.
  AiWorld w("p1 p1\n"
            "p1 p1\n"
            "p1 p1\n"
            "p1 p1\n",
            {1, 2});
  cCountryAI& ai = w.current(1);
  const bool none[6] = {};
  EXPECT_EQ(ai.findBestLineSegment(0, 0, 0, 3, none), (std::list<sHexCoord>{{0, 0}, {0, 1}, {0, 2}, {0, 3}}))
      << "the shortest path scores most";
  // Three rough hexes (+12) off the straight way outweigh one hex more (-10).
  w.hex(1, 1).terrain = w.hex(1, 2).terrain = w.hex(1, 3).terrain = 3;
  EXPECT_EQ(ai.findBestLineSegment(0, 0, 0, 3, none),
            (std::list<sHexCoord>{{0, 0}, {1, 1}, {1, 2}, {1, 3}, {0, 3}}));
  w.hex(1, 3).terrain = 1;  // now -12 + 8 against -10: straight again
  EXPECT_EQ(ai.findBestLineSegment(0, 0, 0, 3, none).size(), 4u);
  w.hex(0, 1).terrain = w.hex(0, 2).terrain = 0;
  w.hex(1, 1).terrain = w.hex(1, 2).terrain = 0;  // water: closed
  EXPECT_TRUE(ai.findBestLineSegment(0, 0, 0, 3, none).empty()) << "no open way";
}

// Two strips of one score round a closed middle: the one first in the order
// of the directions (east before west) is kept, until the other scores more.
TEST(AiLine, OfEqualSegmentsTheFirstInDirectionOrderIsKept) {
  AiWorld w("p1 p1 p1\n"
            "p1 ~  p1\n"
            "p1 ~  p1\n"
            "p1 p1 p1\n",
            {1, 2});
  cCountryAI& ai = w.current(1);
  const bool none[6] = {};
  const auto columns = [&] {
    std::set<int> out;
    for (const sHexCoord& h : ai.findBestLineSegment(1, 0, 1, 3, none))
      if (h.y == 1 || h.y == 2) out.insert(h.x);
    return out;
  };
  EXPECT_EQ(columns(), std::set<int>{2}) << "east first";
  w.hex(0, 1).terrain = 3;
  EXPECT_EQ(columns(), std::set<int>{0}) << "rough ground in the west";
  w.hex(2, 2).terrain = 3;
  EXPECT_EQ(columns(), std::set<int>{2}) << "equal again";
}

// Country 1 holds columns 0-2 of rows 0 and 4, the gap's owner columns 0-2
// of rows 1-3, country 2 columns 3-4. Front nodes at spacing 4: (0,0) and
// (0,4) own, (4,2) the enemy's.
TEST(AiLine, FrontLineNodesNeedWarOneCityGroupAndAnOpenWay) {
  struct Case {
    const char* what;
    bool war;
    bool water;     // column 3 is sea: two city groups
    char gapOwner;  // who holds columns 0-2 of rows 1-3
    bool line;
  } cases[] = {
      {"at war, one group, own ground", true, false, '1', true},
      {"at peace", false, false, '1', false},
      {"two city groups", true, true, '1', false},
      {"a neutral gap between the nodes", true, false, '3', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string picture;
    for (int row = 0; row < 5; ++row) {
      const char g = (row == 0 || row == 4) ? '1' : c.gapOwner;
      for (int col = 0; col < 3; ++col) picture += std::string("p") + g + " ";
      picture += c.water ? "~ p2\n" : "p2 p2\n";
    }
    AiWorld w(picture, {1, 2, 0});
    if (c.war) w.war(1, 2);
    w.city(0, 0);
    w.city(4, 2);
    w.finishCities();
    cCountryAI& ai = w.current(1);
    ai.computeLineOfDefence();
    EXPECT_EQ(!ai.lineOfDefence.empty(), c.line);
    if (!c.line) continue;
    const std::list<sHexCoord> line = lineTestSorted(ai.lineOfDefence);
    EXPECT_EQ(line.front(), (sHexCoord{0, 0}));
    EXPECT_EQ(line.back(), (sHexCoord{0, 4}));
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) {
        const bool onLine = std::find(line.begin(), line.end(), sHexCoord{x, y}) != line.end();
        EXPECT_EQ(w.game.map->getFrontGridCell(x, y), onLine ? 3 : 0) << x << "," << y;
      }
  }
}

TEST(AiLine, SpursOutOfAJunctionAreCut) {
  AiWorld w("p1 p1 p1 p1 p1 p1 p1\n"
            "p1 p1 p1 p1 p1 p1 p1\n"
            "p1 p1 p1 p1 p1 p1 p1\n"
            "p1 p1 p1 p1 p1 p1 p1\n"
            "p1 p1 p1 p1 p1 p1 p1\n"
            "p1 p1 p1 p1 p1 p1 p1\n"
            "p1 p1 p1 p1 p1 p1 p1\n",
            {1});
  // A junction J with arms in directions 0 and 4 two hexes long, and one hex
  // in direction 2: that one is a spur; the arms' ends (next to a hex with
  // two line neighbours) stay.
  const sHexCoord j{3, 3};
  const sHexCoord n0 = getNeighbourCoords(j.x, j.y, 0), e0 = getNeighbourCoords(n0.x, n0.y, 0);
  const sHexCoord n4 = getNeighbourCoords(j.x, j.y, 4), e4 = getNeighbourCoords(n4.x, n4.y, 4);
  const sHexCoord spur = getNeighbourCoords(j.x, j.y, 2);
  cCountryAI& ai = w.current(1);
  ai.lineOfDefence = {e0, n0, j, spur, n4, e4};
  ai.trimLineOfDefence();
  EXPECT_EQ(ai.lineOfDefence, (std::list<sHexCoord>{e0, n0, j, n4, e4}));
  EXPECT_EQ(w.game.map->getFrontGridCell(spur.x, spur.y), 0);
  EXPECT_EQ(w.game.map->getFrontGridCell(j.x, j.y), 3);

  // A triangle: each hex is a corner of the other two; the passes repeat
  // until nothing is left to cut.
  ai.lineOfDefence = {j, n0, getNeighbourCoords(j.x, j.y, 1)};
  ai.trimLineOfDefence();
  EXPECT_TRUE(ai.lineOfDefence.empty());
}

TEST(AiLine, CornersAreTwoLineNeighboursInConsecutiveDirections) {
  AiWorld w("p1 p1 p1\n"
            "p1 p1 p1\n"
            "p1 p1 p1\n",
            {1});
  const sHexCoord c{1, 1};
  const auto n = [&](int d) { return getNeighbourCoords(c.x, c.y, d); };
  struct Case {
    std::vector<int> directions;
    bool corner;
  } cases[] = {
      {{0, 1}, true}, {{4, 5}, true}, {{5, 0}, false}, {{0, 2}, false}, {{0, 1, 2}, false}, {{0}, false},
  };
  for (const Case& k : cases) {
    w.game.map->allocateFrontGrid();
    for (int d : k.directions) w.game.map->setFrontGridCell(n(d).x, n(d).y, 3);
    EXPECT_EQ(isLineCorner(*w.game.map, c.x, c.y), k.corner) << k.directions.size() << " from " << k.directions[0];
    sHexCoord last{-1, -1};
    EXPECT_EQ(countLineNeighbours(*w.game.map, c.x, c.y, last), static_cast<int>(k.directions.size()));
    EXPECT_EQ(last, n(*std::max_element(k.directions.begin(), k.directions.end()))) << "the last in direction order";
  }
}

// Units with order 5 bound for (0,4) on a column of plain; the line runs
// along row 2.
struct LineMoveWorld : AiWorld {
  LineMoveWorld()
      : AiWorld("p1 p1 p1 p1 p1\n"
                "p1 p1 p1 p1 p1\n"
                "p1 p1 p1 p1 p1\n"
                "p1 p1 p1 p1 p1\n"
                "p1 p1 p1 p1 p1\n",
                {1}) {}
  cJednostkaLadowa* sent(int x, int y, int tx, int ty) {
    cJednostkaLadowa* u = land(1, x, y);
    u->aiOrder = ai_order::kReinforceFront;
    u->aiTargetX = tx;
    u->aiTargetY = ty;
    return u;
  }
};

TEST(AiLine, UnitsMoveOntoTheLineTowardsTheirTarget) {
  LineMoveWorld w;
  cJednostkaLadowa* u = w.sent(4, 0, 0, 2);
  cCountryAI& ai = w.current(1);
  ai.lineOfDefence = {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}};
  lineTestMark(w, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}});
  ai.buildUnitLists();
  ai.moveToLineOfDefence();
  EXPECT_EQ(u->hexY, 2) << "on the line";
  EXPECT_LT(u->hexX, 4) << "nearer its target than where it stood";
}

TEST(AiLine, AUnitOnTheLineWithNoNearerFreeHexStays) {
  LineMoveWorld w;
  cJednostkaLadowa* u = w.sent(2, 2, 2, 0);
  w.land(1, 1, 2);  // the line's other hexes are taken
  w.land(1, 3, 2);
  cCountryAI& ai = w.current(1);
  ai.lineOfDefence = {{1, 2}, {2, 2}, {3, 2}};
  lineTestMark(w, {{1, 2}, {2, 2}, {3, 2}});
  ai.buildUnitLists();
  ai.moveToLineOfDefence();
  EXPECT_EQ(u->hexX, 2);
  EXPECT_EQ(u->hexY, 2);
}

TEST(AiLine, AFortAboveTheHoldLevelHoldsAndAFailingMoveEnds) {
  LineMoveWorld w;
  cJednostkaLadowa* fort = w.sent(0, 0, 0, 4);
  w.hex(0, 0).fortLevel = w.country(1).aiData.FortLevelToHoldAtAllCost + 1;
  cJednostkaLadowa* u = w.sent(4, 0, 0, 2);
  // Every computer move is refused: the passes must still end.
  w.game.temp.computerMoveWaiter = [&] { w.game.writeGameStateSilently(game_state::kComputerMove - 1); };
  cCountryAI& ai = w.current(1);
  ai.lineOfDefence = {{2, 2}, {3, 2}};
  lineTestMark(w, {{2, 2}, {3, 2}});
  ai.buildUnitLists();
  ai.moveToLineOfDefence();
  EXPECT_EQ(fort->aiOrder, ai_order::kHoldFort);
  EXPECT_EQ(u->hexX, 4);
  EXPECT_EQ(u->hexY, 0);
}

TEST(AiLine, WeakFronts) {
  AiWorld w("p1\n", {1});
  cCountryAI& ai = w.current(1);
  EXPECT_FALSE(ai.hasWeakFront());
  ai.fronts.emplace_back();
  EXPECT_FALSE(ai.hasWeakFront());
  for (int state : {1, 2}) {
    ai.fronts.back().state = state;
    EXPECT_TRUE(ai.hasWeakFront()) << state;
  }
}

}  // namespace
}  // namespace ai_test
