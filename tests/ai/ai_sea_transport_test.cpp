// The computer player ships idle land units by sea to the ports of its
// fronts.
#include <gtest/gtest.h>

#include "ai/ai_world.h"
#include "units/fleet.h"
#include "units/naval_rules.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/strategic_moves.h"

namespace ai_test {
namespace {

// Country 1 holds a home port H and a front port F facing country 2's city
// E; H and F are linked by sea only.
struct TransportWorld : AiWorld {
  cCity* home = nullptr;
  cCity* frontPort = nullptr;
  cCity* enemy = nullptr;
  TransportWorld()
      : AiWorld("~  ~  ~  ~  ~\n"
                "p1 p1 p1 p1 p2\n"
                "p1 p1 p1 p1 p2\n",
                {2, 1}) {
    war(1, 2);
    game.seaGraph.setMap(game.map);
    home = port(0);
    frontPort = port(3);
    enemy = city(4, 1);
    finishCities();
    game.seaGraph.addEdge(home->getSeaNodeId(), {frontPort->getSeaNodeId()});
    game.seaGraph.addEdge(frontPort->getSeaNodeId(), {home->getSeaNodeId()});
    game.strategicMoves->setTopography(1, {{{home, frontPort}}});
    country(1).rules.setIntAt(naval_rules::seaTransportCostSlot(unit_type::kInfantryDivision), 5);
  }
  cCity* port(int x) {
    cCity* c = city(x, 1, 10, cCity::kPort);
    sWezelGrafuMorz n;
    n.kind = sWezelGrafuMorz::kPort;
    n.name = L"Port" + std::to_wstring(x);
    n.mainX = x;
    n.mainY = 1;
    game.seaGraph.addNode(n);
    return c;
  }
  cJednostkaLadowa* unitAt(int x, int y, int order, int actionPoints) {
    auto* u = land(1, x, y);
    u->aiOrder = order;
    u->actionPoints = actionPoints;
    u->supplySourceX = home->x;
    u->supplySourceY = home->y;
    return u;
  }
  sFront front(std::initializer_list<cCity*> cities, float ratio) {
    sFront f;
    for (cCity* c : cities) f.nodes.push_back(&game.cityGraph.nodes()[static_cast<std::size_t>(c->graphNodeIndex)]);
    f.ratio = ratio;
    return f;
  }
};

TEST(AiSeaTransport, UnitsMarchToTheEmbarkationPortAndBoard) {
  TransportWorld w;
  cJednostkaLadowa* tired = w.unitAt(0, 1, ai_order::kIdle, 0);  // in the home port, no action points
  cJednostkaLadowa* ready = w.unitAt(1, 1, ai_order::kAtTransportPort, 6);  // waits next to it
  w.country(1).aiData.PurchaseQueue = {2, 1, 3, 1};
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.fronts = {w.front({w.frontPort, w.enemy}, 1.0f)};

  ai.transportUnitsToFronts();  // no sea transport points
  EXPECT_TRUE(w.log.contains(L"tempus7 C1: polaczenie City1 -> City2 jest!"));
  EXPECT_EQ(tired->aiOrder, ai_order::kAtTransportPort) << "no points to move: waits at once";
  EXPECT_EQ(tired->aiTargetX, w.home->x);
  EXPECT_EQ(ready->transporter, nullptr);
  EXPECT_EQ(w.country(1).aiData.PurchaseQueue, (std::list<int>{1, 2, 3}));

  w.country(1).transportPoints = 5;
  tired->aiOrder = ai_order::kIdle;  // idle again at the next planning
  ai.transportUnitsToFronts();
  ASSERT_NE(ready->transporter, nullptr);
  const cFleet* fleet = ready->transporter->fleet;
  ASSERT_NE(fleet, nullptr);
  EXPECT_EQ(fleet->aiOrder, fleet_order::kTransport);
  EXPECT_EQ(fleet->seaNodeId, w.home->getSeaNodeId());
  EXPECT_EQ(fleet->aiDestinationNode, w.frontPort->getSeaNodeId());
  EXPECT_EQ(tired->transporter, nullptr) << "loading needs action points";
  EXPECT_EQ(std::count(ai.ownLandUnits.begin(), ai.ownLandUnits.end(), ready), 0);
}

// The computer boards through the player's loading: a frozen unit at its
// port stays ashore and nothing is paid.
TEST(AiSeaTransport, AFrozenUnitIsNotLoaded) {
  TransportWorld w;
  cJednostkaLadowa* frozen = w.unitAt(1, 1, ai_order::kAtTransportPort, 6);
  frozen->freezeTime = 3;
  w.unitAt(0, 1, ai_order::kIdle, 0);  // an idle unit sets the step going
  w.country(1).transportPoints = 5;
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.fronts = {w.front({w.frontPort, w.enemy}, 1.0f)};
  ai.transportUnitsToFronts();
  EXPECT_EQ(frozen->transporter, nullptr);
  EXPECT_EQ(w.hex(1, 1).unit, frozen);
  EXPECT_EQ(w.country(1).transportPoints, 5);
  EXPECT_TRUE(w.game.fleets.empty());
  EXPECT_TRUE(w.log.contains(L"is not loaded (unitpanel_sea_transport_hint_not_enough_ap_or_frozen)"));
}

TEST(AiSeaTransport, NothingToPlan) {
  struct Case {
    const char* what;
    bool withFront;
    int order;
    const wchar_t* line;
  } cases[] = {
      {"no front", false, ai_order::kIdle, L"No open fronts... aborting procedure."},
      {"no idle unit", true, ai_order::kNone, L"No own idle land units (idle = no order). Aborting procedure."},
  };
  for (const Case& c : cases) {
    TransportWorld w;
    w.unitAt(0, 1, c.order, 6);
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    if (c.withFront) ai.fronts = {w.front({w.frontPort, w.enemy}, 1.0f)};
    ai.transportUnitsToFronts();
    EXPECT_TRUE(w.log.contains(c.line)) << c.what;
    EXPECT_FALSE(w.log.contains(L"tempus7")) << c.what;
  }
}

// A front of one own city whose land neighbours are all held is skipped.
TEST(AiSeaTransport, ALoneCityFrontIsSkipped) {
  for (const bool surrounded : {false, true}) {
    TransportWorld w;
    w.unitAt(0, 2, ai_order::kIdle, 6);
    if (surrounded)
      for (int d = 0; d < 6; ++d) {
        const sHexCoord n = getNeighbourCoords(w.frontPort->x, w.frontPort->y, d);
        if (w.game.map->isInside(n.x, n.y) && w.hex(n.x, n.y).isLand() && !w.hex(n.x, n.y).unit)
          w.land(w.hex(n.x, n.y).controller, n.x, n.y);
      }
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    ai.fronts = {w.front({w.frontPort}, 1.0f)};
    ai.transportUnitsToFronts();
    EXPECT_EQ(w.log.contains(L"tempus7"), !surrounded);
  }
}

// A front port that is the only friendly port has nowhere to sail from.
TEST(AiSeaTransport, APortIsNeverItsOwnDestination) {
  TransportWorld w;
  w.hex(0, 1).controller = 2;  // the home port falls
  cJednostkaLadowa* idle = w.unitAt(1, 2, ai_order::kIdle, 6);
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.fronts = {w.front({w.frontPort, w.enemy}, 1.0f)};
  ai.transportUnitsToFronts();
  EXPECT_FALSE(w.log.contains(L"tempus7"));
  EXPECT_EQ(idle->aiOrder, ai_order::kIdle);
}

// The ports' overland reach is kept while the ports are planned, and only
// then: once a city has changed hands the graph answers from a new search.
TEST(AiSeaTransport, ThePortsKeptReachEndsWithThePlanning) {
  TransportWorld w;
  w.landLink(w.home, w.frontPort);
  w.unitAt(1, 2, ai_order::kIdle, 6);
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.fronts = {w.front({w.frontPort, w.enemy}, 1.0f)};
  ai.transportUnitsToFronts();
  ASSERT_TRUE(w.game.cityGraph.reaches(w.home, w.frontPort, 1));
  w.hex(w.frontPort->x, w.frontPort->y).controller = 2;  // the front port falls
  EXPECT_FALSE(w.game.cityGraph.reaches(w.home, w.frontPort, 1));
}

}  // namespace
}  // namespace ai_test
