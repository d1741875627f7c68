// Operational planning of the computer player: garrisons, tasks, the
// build-up near the current targets, the moves that carry the orders out,
// and the search for the nearest enemy city.
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/ai_world.h"
#include "world/city_graph.h"
#include "world/strategic_moves.h"

namespace ai_test {
namespace {

// The country's railway and overland groups hold the cities: strategic
// moves between them are allowed.
void operationsConnect(AiWorld& w, int countryId, const std::vector<cCity*>& cities) {
  w.railGroup(countryId, cities);
  tTopographyList groups = w.game.strategicMoves->getTopography(countryId);
  groups.push_back({cities});
  w.game.strategicMoves->setTopography(countryId, groups);
}

// A land unit supplied from the city on (0, 0), so that it may move
// strategically.
cJednostkaLadowa* supplied(AiWorld& w, int country, int x, int y, int type, int ap = 6) {
  cJednostkaLadowa* u = w.land(country, x, y, ap, type);
  u->supplySourceX = 0;
  u->supplySourceY = 0;
  return u;
}

struct Order {
  int order, x, y, ux, uy;
  bool operator==(const Order&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Order& o) {
  return os << "{" << o.order << " (" << o.x << "," << o.y << ") (" << o.ux << "," << o.uy << ")}";
}
Order orderOf(const cUnit* u) {
  auto* l = static_cast<const cJednostkaLadowa*>(u);
  return {l->aiOrder, l->aiTargetX, l->aiTargetY, l->aiUltimateTargetX, l->aiUltimateTargetY};
}

// Fronts as the turn script leaves them before the planning.
void operationsPrepare(cCountryAI& ai) {
  ai.buildUnitLists();
  ai.computeNodeStrengths();
  ai.buildFronts();
  ai.updateFrontStates();
}

// ---------------------------------------------------------------------------
// Garrisons

// Country 1 with ally 3, at war with 2, along a railway row. Cities in
// order: S supply (1), P port (0), V conquered with points (0), N normal (not
// listed), R resources (never), Q supply under an allied unit (never), X the
// enemy's, listed as an extra city (0).
struct GarrisonWorld : AiWorld {
  cCity *s, *p, *v, *n, *r, *q, *x;
  GarrisonWorld()
      : AiWorld("p1 p1 p1 p1 p1 p1 p1 p1 p1 p1 p1 p1 p2 p2\n"
                "p1= p1= p1= p1= p1= p1= p1= p1= p1= p1= p1= p1= p2 p2\n",
                {1, 2, 1}) {
    war(1, 2);
    s = city(0, 1, 10, cCity::kSupply);
    p = city(2, 1, 10, cCity::kPort);
    v = city(4, 1);
    n = city(6, 1);
    r = city(8, 1, 10, cCity::kResources);
    q = city(10, 1, 10, cCity::kSupply);
    x = city(13, 0);
    v->victoryPoints = 2;
    hex(4, 1).originalOwner = 2;
    finishCities();
    landLink(s, p);
    landLink(p, v);
    landLink(v, n);
    landLink(n, q);
    operationsConnect(*this, 1, {s, p, v, n, q});
    country(1).aiData.ExtraCitiesToGarrison = {x};
    land(3, 10, 1);
  }
  std::vector<std::wstring> checked() {
    std::vector<std::wstring> out;
    for (cCity* c : game.cities)
      if (log.contains(L"Sprawdzam miasto " + c->name + L" ")) out.push_back(c->name);
    return out;
  }
};

TEST(AiOperations, TheGarrisonListFollowsTheRulesAndTheUnitsStandingThere) {
  GarrisonWorld w;
  // A division fits the port, not the supply city; the armoured unit in the
  // conquered city has no front city to go to and holds it.
  cUnit* onSupply = w.land(1, 0, 1, 6, unit_type::kInfantryDivision);
  cUnit* onPort = w.land(1, 2, 1, 6, unit_type::kInfantryDivision);
  cUnit* armour = w.land(1, 4, 1, 6, unit_type::kArmouredDivision);
  cCountryAI& ai = w.current(1);
  operationsPrepare(ai);
  ai.planOperations();
  EXPECT_EQ(w.checked(), (std::vector<std::wstring>{w.s->name, w.p->name, w.v->name, w.x->name}));
  EXPECT_EQ(orderOf(onSupply), (Order{2, 0, 1, -1, -1})) << "a division only holds a city that wants a corps";
  EXPECT_EQ(orderOf(onPort), (Order{1, 2, 1, -1, -1}));
  EXPECT_EQ(orderOf(armour), (Order{2, 4, 1, -1, -1}));
  EXPECT_TRUE(w.log.contains(L" Miasto ma jednostke " + onPort->name));
}

TEST(AiOperations, ArmourInAWeakFrontCityLeavesTheGarrisonToADivision) {
  // H (not listed) - F (own, on a weak front) - E (enemy).
  AiWorld w("p1= p1= p1= p1= p2\n", {1, 2});
  w.war(1, 2);
  cCity* h = w.city(0, 0);
  cCity* f = w.city(2, 0);
  cCity* e = w.city(4, 0);
  w.finishCities();
  w.landLink(h, f);
  w.landLink(f, e);
  operationsConnect(w, 1, {h, f});
  cUnit* armour = supplied(w, 1, 2, 0, unit_type::kArmouredDivision);
  cUnit* division = supplied(w, 1, 0, 0, unit_type::kInfantryDivision);
  cCountryAI& ai = w.current(1);
  operationsPrepare(ai);
  ASSERT_EQ(ai.fronts.size(), 1u);
  ai.fronts.front().state = 1;
  ai.planOperations();
  EXPECT_EQ(orderOf(armour), (Order{6, 2, 0, -1, -1})) << "its best front city, not the garrison";
  EXPECT_EQ(orderOf(division), (Order{1, 2, 0, -1, -1})) << "no corps anywhere: a division garrisons";
}

// L - T(port) - A - B - C along a railway: T wants a division.
TEST(AiOperations, GarrisonsByHopsThenDistanceWithThePreferredType) {
  struct Piece {
    int type, x, ap;
  };
  struct Case {
    const char* what;
    std::vector<Piece> pieces;
    std::vector<int> orders;  // per piece, after the planning
  } cases[] = {
      {"only the other type found", {{unit_type::kInfantryCorps, 4, 6}}, {1}},
      {"preferred one nearer", {{unit_type::kInfantryDivision, 4, 6}, {unit_type::kInfantryCorps, 6, 6}}, {1, 3}},
      {"other nearer, city in the preferred one's range",
       {{unit_type::kInfantryDivision, 6, 6}, {unit_type::kInfantryCorps, 0, 6}},
       {1, 3}},
      {"other nearer, city out of the preferred one's range",
       {{unit_type::kInfantryDivision, 6, 1}, {unit_type::kInfantryCorps, 0, 6}},
       {1, 2}},
      {"other nearer, city held for the time being",
       {{unit_type::kInfantryDivision, 6, 1}, {unit_type::kInfantryCorps, 0, 6}, {unit_type::kInfantryCorps, 2, 6}},
       {1, 3, 2}},
      {"equal hops and distance: the first", {{unit_type::kInfantryDivision, 4, 6}, {unit_type::kInfantryDivision, 0, 6}},
       {1, 3}},
  };
  for (const Case& c : cases) {
    AiWorld w("p1= p1= p1= p1= p1= p1= p1= p1= p1=\n", {1});
    cCity* l = w.city(0, 0);
    cCity* t = w.city(2, 0, 10, cCity::kPort);
    cCity* a = w.city(4, 0);
    cCity* b = w.city(6, 0);
    cCity* e = w.city(8, 0);
    w.finishCities();
    w.landLink(l, t);
    w.landLink(t, a);
    w.landLink(a, b);
    w.landLink(b, e);
    operationsConnect(w, 1, {l, t, a, b, e});
    std::vector<cUnit*> units;
    for (const Piece& p : c.pieces) units.push_back(supplied(w, 1, p.x, 0, p.type, p.ap));
    cCountryAI& ai = w.current(1);
    operationsPrepare(ai);
    ai.planOperations();
    for (std::size_t i = 0; i < units.size(); ++i) {
      EXPECT_EQ(orderOf(units[i]).order, c.orders[i]) << c.what << " #" << i;
      if (c.orders[i] == 1 || c.orders[i] == 2) {
        const Order o = orderOf(units[i]);
        EXPECT_TRUE((o.x == 2 && o.ux == -1) || o.ux == 2) << c.what << " #" << i << " " << o;
      }
    }
  }
}

// The own city A faces the enemy cities E1 and E2; E3 lies behind E1. The
// own units stand in A's area, off the cities.
struct TaskWorld : AiWorld {
  cCity *a, *e1, *e2, *e3;
  std::vector<cUnit*> u;
  explicit TaskWorld(int thirdType = unit_type::kInfantryDivision)
      : AiWorld("p1 p1 p1 p2 p2 p2\n"
                "p1 p1 p1 p2 p2 p2\n"
                "p1 p1 p1 p2 p2 p2\n",
                {1, 2}) {
    war(1, 2);
    a = city(1, 1);
    e1 = city(3, 0);
    e2 = city(3, 2);
    e3 = city(5, 0);
    finishCities();
    landLink(a, e1);
    landLink(a, e2);
    landLink(e1, e3);
    rule("AdditionalOperationalStageForAI/MaximumDistanceOfCity", 5);
    u = {land(1, 0, 0), land(1, 1, 0), land(1, 0, 2, 6, thirdType)};
  }
  std::vector<Order> plan(int frontState = 0) {
    cCountryAI& ai = current(1);
    operationsPrepare(ai);
    for (sFront& f : ai.fronts) f.state = frontState;
    ai.planOperations();
    std::vector<Order> out;
    for (cUnit* x : u) out.push_back(orderOf(x));
    return out;
  }
};

TEST(AiOperations, AttackPostureSpreadsUnitsOverTheLeastAssignedEnemyCities) {
  TaskWorld w;
  const float each = static_cast<cJednostka*>(w.u[0])->getEffectiveStrengthValue();
  ASSERT_GT(each, 0.0f);
  EXPECT_EQ(w.plan(), (std::vector<Order>{{4, 3, 0, -1, -1}, {4, 3, 2, -1, -1}, {4, 3, 0, -1, -1}}))
      << "a later equal strength does not replace the first";
  EXPECT_FLOAT_EQ(w.e1->assignedStrength, 2 * each);
  EXPECT_FLOAT_EQ(w.e2->assignedStrength, each);
  EXPECT_FLOAT_EQ(w.e3->assignedStrength, 0.0f);
}

TEST(AiOperations, AttackPostureLooksOneRingFurtherWhenNoNeighbourQualifies) {
  TaskWorld w;
  w.e1->attackAllowed = false;
  w.e2->attackAllowed = false;
  EXPECT_EQ(w.plan()[0], (Order{4, 5, 0, -1, -1}));
}

TEST(AiOperations, CrowdedFrontsGiveOrderEightAndOnlyNonInfantryIsRetargeted) {
  TaskWorld w(unit_type::kArmouredDivision);
  w.country(1).aiData.MaxUnitCountOnFront = -1;
  EXPECT_EQ(w.plan(), (std::vector<Order>(3, Order{8, -1, -1, -1, -1})));
  cCountryAI& ai = w.current(1);
  EXPECT_TRUE(ai.retargetIdleUnits());
  EXPECT_EQ(orderOf(w.u[0]).order, 8) << "infantry waits";
  EXPECT_EQ(orderOf(w.u[2]), (Order{4, 3, 2, -1, -1})) << "the nearest enemy city";
  static_cast<cJednostka*>(w.u[2])->actionPoints = 0;
  static_cast<cJednostkaLadowa*>(w.u[2])->aiOrder = 8;
  EXPECT_FALSE(ai.retargetIdleUnits()) << "no action points left";
}

TEST(AiOperations, DefencePostureReinforcesTheNearestFriendlyFrontCity) {
  for (int state : {1, 2}) {
    TaskWorld w;
    EXPECT_EQ(w.plan(state)[1], (Order{5, 1, 1, -1, -1})) << state;
  }
}

TEST(AiOperations, UnitsOffEveryFrontAndOutsideEveryAreaGetTheirDefaults) {
  // An island without a city, and a city without a front.
  AiWorld w("p1 p1 ~ p1\n", {1, 2});
  w.city(0, 0);
  w.finishCities();
  cUnit* rear = w.land(1, 1, 0);
  cUnit* island = w.land(1, 3, 0);
  cCountryAI& ai = w.current(1);
  operationsPrepare(ai);
  ai.planOperations();
  EXPECT_EQ(orderOf(rear), (Order{3, -1, -1, -1, -1}));
  EXPECT_EQ(orderOf(island), (Order{0, -1, -1, -1, -1}));
  EXPECT_TRUE(w.log.contains(L"ERROR: Jednostka " + island->name + L" nieprzyporz\u0105dkowana do \u017cadnego przypadku!"));
}

TEST(AiOperations, PlanningClearsOrdersAndKeepsOnlyATakenCityInsideTheMap) {
  AiWorld w("p1 p1 p1\n", {1, 2});
  w.city(0, 0);
  w.finishCities();
  cJednostkaLadowa* taken = w.land(1, 1, 0);
  cJednostkaLadowa* stray = w.land(1, 2, 0);
  taken->aiOrder = 7;
  taken->aiTargetX = 1;
  taken->aiTargetY = 0;
  stray->aiOrder = 7;
  stray->aiTargetX = 40;
  stray->aiTargetY = -3;
  cCountryAI& ai = w.current(1);
  operationsPrepare(ai);
  ai.planOperations();
  EXPECT_EQ(orderOf(taken), (Order{2, 1, 0, -1, -1}));
  EXPECT_EQ(orderOf(stray), (Order{3, -1, -1, -1, -1})) << "cleared, then planned as a rear unit";
}

}  // namespace
}  // namespace ai_test
