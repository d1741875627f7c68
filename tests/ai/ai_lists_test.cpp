// The computer player's unit lists and the queries the steps share.
#include <gtest/gtest.h>

#include "ai/ai_world.h"

namespace ai_test {
namespace {

// Country 1 (Axis member) at war with 2; 3 is its ally, 4 neutral.
struct ListsWorld : AiWorld {
  ListsWorld()
      : AiWorld("p1 p1 p2 p2\n"
                "p1 p1 p2 p2\n"
                "p3 p3 p4 p4\n",
                {2, 1, 5, 0}) {
    war(1, 2);
  }
};

TEST(AiLists, UnitsGoToTheListOfTheirOwnersRelation) {
  ListsWorld w;
  const auto u = w.units("i1 . i2 .\n"
                         "F1 . T2 .\n"
                         "i3 F3 i4 S4\n");
  cJednostkaLadowa* aboard = w.carried(1);
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  EXPECT_EQ(ai.ownLandUnits, (std::list<cUnit*>{u[0]}));
  EXPECT_EQ(ai.enemyLandUnits, (std::list<cUnit*>{u[1]}));
  EXPECT_EQ(ai.ownAirUnits, (std::list<cUnit*>{u[2]}));
  EXPECT_EQ(ai.enemyAirUnits, (std::list<cUnit*>{u[3]}));
  EXPECT_EQ(ai.alliedLandUnits, (std::list<cUnit*>{u[4]}));
  EXPECT_EQ(ai.alliedAirUnits, (std::list<cUnit*>{u[5]}));
  EXPECT_EQ(ai.neutralLandUnits, (std::list<cUnit*>{u[6]}));
  EXPECT_EQ(ai.neutralAirUnits, (std::list<cUnit*>{u[7]}));
  EXPECT_EQ(ai.ownNavalUnits.size(), 1u) << "the cargo ship";
  for (const auto* list : {&ai.ownLandUnits, &ai.alliedLandUnits, &ai.enemyLandUnits, &ai.neutralLandUnits})
    EXPECT_EQ(std::find(list->begin(), list->end(), aboard), list->end()) << "a carried unit is in no list";
  EXPECT_TRUE(w.log.contains(L"[AI C1] Wyznaczam listy jednostek"));
}

}  // namespace
}  // namespace ai_test
