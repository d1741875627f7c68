// What the computer players keep between turns, through "ai_memory.csv":
// the front grid, the city graph's scores and each player's line of
// defence, bordering sea zones and fronts come back as they were; damaged
// records are skipped with a line naming the file and the line.
#include <gtest/gtest.h>

#include "ai/ai_memory.h"
#include "ai/ai_world.h"
#include "world/city.h"
#include "world/city_graph.h"
#include "world/map.h"

namespace ai_test {
namespace {

// Two countries at war, two cities of each and a sea zone.
struct MemoryWorld : AiWorld {
  // Filled at the end of the constructor, because the zone is made on the finished map. Two worlds
  // built this way get the same ids, so text saved from one can be read into the other.
  int zoneId = 0;
  MemoryWorld() : AiWorld("p1 p1 p2 p2\n~ p1 p2 p2\n", {1, 2}) {
    war(1, 2);
    city(0, 0);
    city(1, 0);
    city(2, 0);
    city(3, 1);
    finishCities();
    zoneId = zone(0, 1);
  }
};

TEST(AiMemory, ComesBackAsItWas) {
  MemoryWorld w;
  cCountryAI& ai = w.ai(1);
  // The order matters: the strengths are summed from the lists, the fronts are built on the
  // strengths, and the states are set on the fronts.
  ai.buildUnitLists();
  ai.computeNodeStrengths();
  ai.buildFronts();
  ai.updateFrontStates();
  ASSERT_FALSE(ai.fronts.empty());
  // Values that a short decimal would round. They come back equal only if the text carries enough
  // digits, and 1e-7 would be lost with a few fixed decimals.
  ai.fronts.front().ratio = 0.1f + 0.2f;
  ai.fronts.front().ownLandStrength = 1e-7f;
  w.game.cityGraph.nodes()[1].enemyLandStrength = 162.727f;
  w.game.cityGraph.nodes()[1].visited = 1;
  ai.lineOfDefence = {{2, 1}, {1, 1}, {1, 0}};
  w.ai(2).borderingSeaZones = {w.zoneId};
  // Allocates only when there is no grid yet, so one that the steps above may have filled is kept.
  if (w.game.map->frontGrid.empty()) w.game.map->allocateFrontGrid();
  w.game.map->setFrontGridCell(1, 1, 3);
  const std::string text = aiMemoryFileText(w.game);

  MemoryWorld again;
  // Country 2 saves an empty line of defence, so reading has to clear this one even though no
  // point replaces it.
  again.ai(2).lineOfDefence = {{0, 0}};  // replaced, not added to
  readAIMemory(again.game, text, L"ai_memory.csv");
  // Writing the reloaded world again compares everything the file holds at once; the checks below
  // look at single values in memory.
  EXPECT_EQ(aiMemoryFileText(again.game), text);
  const cCountryAI& back = again.ai(1);
  ASSERT_EQ(back.fronts.size(), ai.fronts.size());
  EXPECT_EQ(back.fronts.front().name, ai.fronts.front().name);
  // Compared exactly on purpose: a tolerance would hide digits lost in the text.
  EXPECT_EQ(back.fronts.front().ratio, 0.1f + 0.2f);
  EXPECT_EQ(back.fronts.front().nodes.size(), ai.fronts.front().nodes.size());
  EXPECT_EQ(back.lineOfDefence, ai.lineOfDefence);
  EXPECT_TRUE(again.ai(2).lineOfDefence.empty());
  EXPECT_EQ(again.ai(2).borderingSeaZones, std::set<int>{w.zoneId});
  EXPECT_EQ(again.game.map->getFrontGridCell(1, 1), 3);
  EXPECT_EQ(again.game.cityGraph.nodes()[1].enemyLandStrength, 162.727f);
}

TEST(AiMemory, DamagedRecordsAreSkipped) {
  // Each record breaks one rule, and the reason tells which check caught it. "FrontNode;1;-4;"
  // also comes before any front but is refused for its node, so the node number is checked first.
  // 1e999 and 9999999999 are well formed but too large for their types, and count as unreadable
  // numbers.
  struct Case {
    const char* record;
    const char* why;
  } cases[] = {
      {"Grid;9;9;3;", "no such hex"},
      {"Grid;1;1;0;", "the value is outside 1..255"},
      {"Grid;1;x;3;", "three whole numbers expected"},
      {"Node;99;0;1;1;1;0;0;0;0;0;0;0;", "no such city node"},
      {"Node;0;2;1;1;1;0;0;0;0;0;0;0;", "the visited flag is neither 0 nor 1"},
      {"Node;0;0;nan;1;1;0;0;0;0;0;0;0;", "two whole numbers, three numbers and seven whole numbers expected"},
      // Every number read whole and finite.
      {"Node;0;0;inf;1;1;0;0;0;0;0;0;0;", "two whole numbers, three numbers and seven whole numbers expected"},
      {"Node;0;0;1;-INF;1;0;0;0;0;0;0;0;", "two whole numbers, three numbers and seven whole numbers expected"},
      {"Node;0;0;1;1;1e999;0;0;0;0;0;0;0;", "two whole numbers, three numbers and seven whole numbers expected"},
      {"Node;0;0;1;1;1x;0;0;0;0;0;0;0;", "two whole numbers, three numbers and seven whole numbers expected"},
      {"Node;0;0;1;1;1;0x1;0;0;0;0;0;0;", "two whole numbers, three numbers and seven whole numbers expected"},
      {"Grid;1;1;3 4;", "three whole numbers expected"},
      {"Grid;1;1;9999999999;", "three whole numbers expected"},
      {"Line;7;1;1;", "no such country"},
      {"Line;1;-1;0;", "no such hex"},
      {"Zone;1;999;", "no such sea node"},
      {"Front;1;3;1;1;1;1;0;0;0;0;0;0;", "the state is outside 0..2"},
      {"Front;1;0;1;1;1;", "two whole numbers, four numbers and six whole numbers expected"},
      {"FrontNode;2;0;", "a front node before any front"},
      {"FrontNode;1;-4;", "no such city node"},
      {"Orders;1;2;", "unknown record kind"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    MemoryWorld w;
    readAIMemory(w.game, std::string("#memory\r\nLine;1;0;0;\r\n") + c.record, L"ai_memory.csv");
    EXPECT_TRUE(w.log.contains(vsk::fromUtf8(std::string("WARNING: ai_memory.csv line 3: ") + c.why +
                                             "; the record is skipped")));
    EXPECT_EQ(w.ai(1).lineOfDefence, (std::list<sHexCoord>{{0, 0}})) << "the good record is kept";
  }
  // A front whose nodes were all refused is no front.
  MemoryWorld w;
  // The front record itself is valid. Its one node, 99, does not exist, so the front can be
  // dropped only after its node records have been read.
  readAIMemory(w.game, "Front;1;0;1;1;1;1;0;0;0;0;0;0;\r\nFrontNode;1;99;", L"ai_memory.csv");
  EXPECT_TRUE(w.ai(1).fronts.empty());
}

}  // namespace
}  // namespace ai_test
