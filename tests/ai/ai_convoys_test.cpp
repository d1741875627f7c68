// The computer player's supply convoys to city groups cut off over land.
#include <gtest/gtest.h>

#include "ai/ai_world.h"
#include "units/convoy.h"
#include "world/sea_graph.h"

namespace ai_test {
namespace {

// Country 1 (or 2) alone on a
// coast: ports on the top row, each with its port node, linked by sea as each
// test says; every city its own railway group unless joined.
struct ConvoysWorld : AiWorld {
  explicit ConvoysWorld(const char* picture = "p1 p1 p1 p1 p1 p1\np1 p1 p1 p1 p1 p1\n") : AiWorld(picture, {0, 0}) {
    game.seaGraph.setMap(game.map);
    game.convoys->setCountryCount(1);
    for (cCountry* c : game.countries) c->transportPoints = 10;  // a country with ships to sail
  }
  // A corps of the country on the picture's last hex, which every city
  // reaches over its land: each group's convoy has a unit to supply.
  cJednostkaLadowa* garrison(int countryId) {
    return land(countryId, game.map->getWidth() - 1, 1, 6, unit_type::kInfantryCorps);
  }
  cCity* port(int x, int type = cCity::kPort) {
    cCity* c = city(x, 0, 10, type);
    sWezelGrafuMorz n;
    n.kind = sWezelGrafuMorz::kPort;
    n.name = L"Port" + std::to_wstring(x);
    n.mainX = x;
    n.mainY = 0;
    game.seaGraph.addNode(n);
    return c;
  }
  void link(const cCity* a, const cCity* b) {
    const int na = a->getSeaNodeId(), nb = b->getSeaNodeId();
    game.seaGraph.addEdge(na, {nb});
    game.seaGraph.addEdge(nb, {na});
  }
  std::vector<std::pair<cCity*, cCity*>> convoys() {
    std::vector<std::pair<cCity*, cCity*>> out;
    for (const cKonwoj* c : game.convoys->getConvoys(1)) out.emplace_back(c->from, c->to);
    return out;
  }
};

using Convoys = std::vector<std::pair<cCity*, cCity*>>;

TEST(AiConvoys, OneDroppedAndEachCutOffGroupSuppliedOnce) {
  ConvoysWorld w;
  cCity* source = w.port(0, cCity::kSupplyPort);
  cCity* inland = w.port(1);  // railway-linked to the source: a supply port
  cCity* a = w.port(2);
  cCity* b = w.port(3);
  cCity* unreachable = w.port(5);
  w.link(source, inland);
  w.link(inland, a);
  w.link(a, b);
  w.railGroup(1, {source, inland});
  w.railGroup(1, {unreachable});  // no sea path: passed over
  w.railGroup(1, {a});
  w.railGroup(1, {b});
  w.garrison(1);
  ASSERT_GE(w.game.convoys->addSupplyConvoy(source, a, 1), 0);  // dropped first
  ASSERT_GE(w.game.convoys->addSupplyConvoy(source, b, 1), 0);  // b keeps its convoy

  cCountryAI& ai = w.current(1);
  std::vector<cCity*> ports;
  ai.collectSupplyPorts(ports);
  EXPECT_EQ(ports, (std::vector<cCity*>{source, inland}));
  ai.planSupplyConvoys();
  // a is one hop from the inland port, two from the source.
  EXPECT_EQ(w.convoys(), (Convoys{{source, b}, {inland, a}}));

  ai.planSupplyConvoys();  // drops b's convoy, gives b a new one
  EXPECT_EQ(w.convoys(), (Convoys{{inland, a}, {inland, b}}));
  EXPECT_EQ(ai.findCityToSupply(ports), nullptr);
}

// A country without sea transport points (a landlocked one) plans no convoy:
// every one would stand refused at each end of impulse.
TEST(AiConvoys, NoneWithoutSeaTransportPoints) {
  ConvoysWorld w;
  cCity* source = w.port(0, cCity::kSupplyPort);
  cCity* a = w.port(1);
  w.link(source, a);
  w.railGroup(1, {source});
  w.railGroup(1, {a});
  w.garrison(1);
  w.country(1).transportPoints = 0;
  w.country(1).transportPointsInConvoys = 0;
  w.current(1).planSupplyConvoys();
  EXPECT_TRUE(w.convoys().empty());
  w.country(1).transportPoints = 5;
  w.current(1).planSupplyConvoys();
  EXPECT_EQ(w.convoys(), (Convoys{{source, a}}));
}

// A group where none of the country's units could draw on the supplies
// gets no convoy (it would stand refused at every impulse): no unit at all,
// or only an ally's, or its own beyond land the country does not hold.
TEST(AiConvoys, NoneIntoAGroupWithoutUnitsToSupply) {
  struct Case {
    const char* what;
    int unitOwner;  // 0: none
    bool cutOff;    // the hexes between the unit and the group held by the enemy
    bool planned;
  };
  for (const Case& c : {Case{"no unit", 0, false, false}, Case{"another country's unit", 2, false, false},
                        Case{"its own unit beyond the enemy's land", 1, true, false},
                        Case{"its own unit on its land", 1, false, true}}) {
    ConvoysWorld w;
    cCity* source = w.port(0, cCity::kSupplyPort);
    cCity* a = w.port(1);
    w.link(source, a);
    w.railGroup(1, {source});
    w.railGroup(1, {a});
    if (c.unitOwner != 0) w.land(c.unitOwner, 5, 1, 6, unit_type::kInfantryCorps);
    if (c.cutOff)
      for (int x = 2; x <= 4; ++x)
        for (int y = 0; y <= 1; ++y) w.hex(x, y).controller = 2;
    w.current(1).planSupplyConvoys();
    const Convoys expected = c.planned ? Convoys{{source, a}} : Convoys{};
    EXPECT_EQ(w.convoys(), expected) << c.what;
  }
}

TEST(AiConvoys, TheFirstOfEquallyNearPortsAndAWholeGroupWalked) {
  ConvoysWorld w;
  cCity* s1 = w.port(0, cCity::kSupplyPort);
  cCity* s2 = w.port(1, cCity::kSupplyPort);
  cCity* shut = w.port(2);  // in the group but no sea link
  cCity* open = w.port(3);
  w.link(s1, open);
  w.link(s2, open);
  w.railGroup(1, {s1});
  w.railGroup(1, {s2});
  w.railGroup(1, {shut, open});
  w.garrison(1);
  cCountryAI& ai = w.current(1);
  std::vector<cCity*> ports;
  ai.collectSupplyPorts(ports);
  EXPECT_EQ(ai.findCityToSupply(ports), open);
  ai.planSupplyConvoys();
  EXPECT_EQ(w.convoys(), (Convoys{{s1, open}}));
}

// The sea paths are searched afresh at each plan: a strait that changes
// hands between two plans opens the way or shuts it.
TEST(AiConvoys, EachPlanFollowsTheStraitsAsTheyStand) {
  ConvoysWorld w;
  cCity* source = w.port(0, cCity::kSupplyPort);
  cCity* a = w.port(2);
  const int na = source->getSeaNodeId(), nb = a->getSeaNodeId();
  w.game.seaGraph.addEdge(na, {nb, 1, 1});  // through the strait at (1, 1)
  w.game.seaGraph.addEdge(nb, {na, 1, 1});
  w.railGroup(1, {source});
  w.railGroup(1, {a});
  w.garrison(1);
  cCountryAI& ai = w.current(1);
  w.hex(1, 1).controller = 2;
  ai.planSupplyConvoys();
  EXPECT_TRUE(w.convoys().empty());
  w.hex(1, 1).controller = 1;
  ai.planSupplyConvoys();
  EXPECT_EQ(w.convoys(), (Convoys{{source, a}}));
  w.hex(1, 1).controller = 2;
  ai.planSupplyConvoys();  // drops the convoy, and finds no way for a new one
  EXPECT_TRUE(w.convoys().empty());
}

// The units to supply are looked for afresh at each plan: a garrison that
// arrives between two plans draws a convoy at the second.
TEST(AiConvoys, EachPlanLooksForTheUnitsAsTheyStand) {
  ConvoysWorld w;
  cCity* source = w.port(0, cCity::kSupplyPort);
  cCity* a = w.port(1);
  w.link(source, a);
  w.railGroup(1, {source});
  w.railGroup(1, {a});
  cCountryAI& ai = w.current(1);
  ai.planSupplyConvoys();
  EXPECT_TRUE(w.convoys().empty());
  w.garrison(1);
  ai.planSupplyConvoys();
  EXPECT_EQ(w.convoys(), (Convoys{{source, a}}));
}

TEST(AiConvoys, ARefusedConvoyEndsTheStep) {
  ConvoysWorld w("p2 p2 p2\np2 p2 p2\n");
  cCity* source = w.port(0, cCity::kSupplyPort);
  cCity* a = w.port(1);
  w.link(source, a);
  w.railGroup(2, {source});
  w.railGroup(2, {a});
  w.garrison(2);
  cCountryAI& ai = w.current(2);
  // The manager refuses the convoys of a country it does not count.
  cCountry* hidden = w.game.countries.back();
  w.game.countries.pop_back();
  ai.planSupplyConvoys();
  w.game.countries.push_back(hidden);
  EXPECT_TRUE(w.log.contains(L"AI of C2: no supply convoy from City1 to City2"));
}

}  // namespace
}  // namespace ai_test
