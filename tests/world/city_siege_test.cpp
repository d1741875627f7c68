// City land hops, supply reachability and the siege check.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/textbase.h"
#include "support/scoped_texts.h"
#include "sea_world_fixture.h"
#include "support/world_picture.h"
#include "world/country/commander.h"

namespace {

using vsk::test::WorldPicture;

// A picture with a global rules block.
struct RulesWorld : WorldPicture {
  using WorldPicture::WorldPicture;
  const cConsts* getGlobalRules() const override { return &rules; }
  void set(const char* key, float v) { rules.find(key)->slot.setFloat(v); }
  cConsts rules;
};

// A graph over the picture's cities from (from, to, type) edges.
void buildGraph(WorldPicture& w, const std::vector<std::array<int, 3>>& edges) {
  w.cityGraph.build(w.cities);
  for (const auto& e : edges)
    w.cityGraph.nodes()[static_cast<std::size_t>(e[0])].edges.push_back({e[1], e[2]});
}

TEST(Siege, LandHopsFollowLandEdgesOnly) {
  WorldPicture w({{}}, "p1 p1 p1 p1 p1\n");
  for (int x = 0; x < 5; ++x) w.addCity(x, 0);
  // 0 - 1 - 2 over land, 0 - 3 by sea only; 4 has no edges.
  buildGraph(w, {{0, 1, 0}, {1, 0, 0}, {1, 2, 0}, {2, 1, 0}, {0, 3, 1}, {3, 0, 1}});
  for (cCity* c : w.cities) c->computeLandHops();
  EXPECT_EQ(w.cities[0]->landHops, (std::vector<int>{0, 1, 2, -1, -1}));
  EXPECT_EQ(w.cities[4]->landHops, (std::vector<int>{-1, -1, -1, -1, 0}));
  EXPECT_EQ(w.cities[2]->getLandHops(*w.cities[0]), 2);
  cCity outside;  // no node in the graph
  EXPECT_EQ(w.cities[0]->getLandHops(outside), -1);
  outside.computeLandHops();
  EXPECT_EQ(outside.landHops, std::vector<int>(5, -1));
}

TEST(Siege, SupplyCityReachedOverlandThroughFriendlyCities) {
  // Countries 1 and 2 allied, 3 apart.
  WorldPicture w({{.alliance = 1}, {.alliance = 1}, {}}, "p1 p2 p3 p1 p1\n");
  cCity* start = w.addCity(0, 0);
  w.addCity(1, 0);                       // ally's city
  w.addCity(2, 0, cCity::kSupply);       // a supply city of someone else
  w.addCity(3, 0);                       // own, reached only through 3's city
  w.addCity(4, 0, cCity::kSupplyPort);   // own supply port
  buildGraph(w, {{0, 1, 0}, {1, 2, 0}, {2, 3, 0}, {3, 4, 0}, {0, 4, 1}});
  EXPECT_FALSE(start->canReachSupplyCity());
  w.hex(2, 0).controller = 2;  // the ally now holds the supply city
  EXPECT_TRUE(start->canReachSupplyCity());
  EXPECT_TRUE(w.cities[4]->canReachSupplyCity());  // a supply city itself
}

class SiegeCheck : public ::testing::Test {
 protected:
  // The city (1, 1) of country 1, besieged by country 2 on all sides.
  RulesWorld w{{{}, {}}, "p2 p2 p2\np2 p1 p2\np2 p2 p2\n"};
  cCity* city = nullptr;
  vsk::test::PictureLandUnit* defender = nullptr;
  cCommander attackerGeneral, defenderGeneral;

  vsk::test::ScopedTexts texts{{{"siege_report", L"[%s %.1f %.1f %.2f %.2f %.1f %s]"},
                                {"siege_chance_certain", L"certain"},
                                {"check_succeeded,_%s_loses_1_level", L" %s -1"},
                                {"check_succeeded,_%s_surrenders!", L" %s gone"},
                                {"check_failed,_siege_continues...", L" holds"}}};

  void SetUp() override {
    w.war(1, 2);
    w.set("CitySiege/CitySiegeBaseValue", 0.1f);
    w.set("CitySiege/OddsWeight", 0.2f);
    w.set("CitySiege/CommanderInfluenceForEachSkillPoint", 0.5f);
    w.set("CitySiege/CitySupplyModifier", 1.0f);
    w.set("CitySiege/AirSuperiorityWeight", 0.3f);
    w.set("CitySiege/MaxAirSuperiorityOdds", 2.0f);
    w.set("CitySiege/MaxOdds", 4.0f);
    city = w.addCity(1, 1);
    city->supply = 3;
    defender = w.addLandUnit(1, 1, 1);
    defender->name = L"Def";
    defender->value = 100;
    defenderGeneral.skill = 2;
    defender->commander = &defenderGeneral;
  }
  void besiege(float attack) {
    for (int dir = 0; dir < 6; ++dir) {
      const sHexCoord n = getNeighbourCoords(1, 1, dir);
      auto* u = w.addLandUnit(2, n.x, n.y);
      u->value = attack / 6;
      if (dir == 0) {
        attackerGeneral.skill = 4;
        u->commander = &attackerGeneral;
      }
    }
  }
};

TEST_F(SiegeCheck, TermsReportAndOutcomes) {
  // r = 0.99: odds 0.198; commanders (4 - 2) x 0.5 = 1; supply -3; no enemy
  // air cover: the full weight 0.3. Chance 0.3 + 0.1 + 0.01 + 0.198 - 0.03.
  besiege(99);
  struct Case {
    int level, roll;
    const wchar_t* outcome;
    int levelAfter;
  };
  const Case cases[] = {{2, 570, L" Def -1", 1}, {2, 590, L" holds", 2}, {1, 1, L" Def gone", 0}};
  for (const Case& c : cases) {
    defender->level = c.level;
    test::ScriptedDice dice({{c.roll, 1, 1000}});
    std::wstring report;
    city->resolveSiege(report);
    EXPECT_EQ(report, std::wstring(L"[Def 10.0 19.8 -3.00 1.00 30.0 57.8%]") + c.outcome);
    if (c.levelAfter == 0) {
      EXPECT_EQ(w.hex(1, 1).unit, nullptr);
    } else {
      EXPECT_EQ(defender->level, c.levelAfter);
    }
  }
}

// The terms may add up past 1 or below 0; the chance the player reads stays
// a probability of the roll, while the odds keep their own figure.
TEST_F(SiegeCheck, TheChanceShownIsAProbabilityOfTheRoll) {
  besiege(99);  // the other terms add up to 0.478
  defender->level = 3;
  struct Case {
    float base;
    int roll;
    const wchar_t* shown;
  };
  for (const Case& c : {Case{3.655f, 1000, L" 19.8 -3.00 1.00 30.0 certain] Def -1"},
                        Case{-1.0f, 1, L" 19.8 -3.00 1.00 30.0 0.0%] holds"},
                        Case{0.52f, 999, L" 19.8 -3.00 1.00 30.0 99.8%] holds"}}) {
    w.set("CitySiege/CitySiegeBaseValue", c.base);
    test::ScriptedDice dice({{c.roll, 1, 1000}});
    std::wstring report;
    city->resolveSiege(report);
    EXPECT_NE(report.find(c.shown), std::wstring::npos) << c.base << ": " << report;
  }
}

TEST_F(SiegeCheck, OddsDropAtOneAndBadMaximaGiveNoTerm) {
  defender->value = 60;
  besiege(60);  // r = 1: the odds term is 0
  std::wstring report;
  {
    test::ScriptedDice dice({{1000, 1, 1000}});
    city->resolveSiege(report);
  }
  EXPECT_NE(report.find(L" 0.0 -3.00"), std::wstring::npos) << report;
  w.set("CitySiege/MaxOdds", 0.0f);
  defender->value = 0;  // floored defence: a huge ratio, no division by 0
  {
    test::ScriptedDice dice({{1000, 1, 1000}});
    city->resolveSiege(report);
  }
  EXPECT_EQ(report.find(L"nan"), std::wstring::npos) << report;
  EXPECT_EQ(report.find(L"inf"), std::wstring::npos) << report;
  EXPECT_NE(report.find(L" 0.0 -3.00"), std::wstring::npos) << report;
}

}  // namespace
