// Operational planning of the computer player: garrisons, tasks, the
// build-up near the current targets, the moves that carry the orders out,
// and the search for the nearest enemy city.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ai/ai_world.h"
#include "world/city_graph.h"
#include "world/strategic_moves.h"

namespace ai_test {
namespace {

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
    connect(1, {s, p, v, n, q});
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
  // An enemy's unit within reach of the port and the conquered city.
  w.land(2, 7, 0);
  // A division fits the port, not the supply city; the armoured unit in the
  // conquered city has no front city to go to and holds it.
  cUnit* onSupply = w.land(1, 0, 1, 6, unit_type::kInfantryDivision);
  cUnit* onPort = w.land(1, 2, 1, 6, unit_type::kInfantryDivision);
  cUnit* armour = w.land(1, 4, 1, 6, unit_type::kArmouredDivision);
  cCountryAI& ai = w.current(1);
  operationsPrepare(ai);
  ai.planOperations();
  EXPECT_EQ(w.checked(), (std::vector<std::wstring>{w.s->name, w.p->name, w.v->name, w.x->name}));
  EXPECT_EQ(orderOf(onSupply), (Order{ai_order::kHoldTemporarily, 0, 1, -1, -1}))
      << "a division only holds a city that wants a corps";
  EXPECT_EQ(orderOf(onPort), (Order{ai_order::kGarrison, 2, 1, -1, -1}));
  EXPECT_EQ(orderOf(armour), (Order{ai_order::kHoldTemporarily, 4, 1, -1, -1}));
  EXPECT_TRUE(w.log.contains(L" Miasto ma jednostke " + onPort->name));
}

TEST(AiOperations, AQuietConqueredCityGetsNoGarrisonAndAQuietOwnSupplyCityADivision) {
  // No enemy's unit near and no front: the own supply city, the own port and
  // the extra city stay listed, the conquered city does not, nor the port
  // once it is a conquered one.
  GarrisonWorld w;
  cCountryAI& ai = w.current(1);
  operationsPrepare(ai);
  ai.planOperations();
  EXPECT_EQ(w.checked(), (std::vector<std::wstring>{w.s->name, w.p->name, w.x->name}));
  w.hex(2, 1).originalOwner = 2;
  vsk::test::LogCapture::lines().clear();
  ai.planOperations();
  EXPECT_EQ(w.checked(), (std::vector<std::wstring>{w.s->name, w.x->name}));
  // The own supply city wants a corps only with an enemy's unit within 9
  // hexes: a division standing there garrisons it while it is quiet and
  // only holds it with the enemy near.
  for (int x : {10, 9}) {
    GarrisonWorld near;
    near.land(2, x, 0);
    cUnit* division = near.land(1, 0, 1, 6, unit_type::kInfantryDivision);
    cCountryAI& nearAi = near.current(1);
    operationsPrepare(nearAi);
    nearAi.planOperations();
    EXPECT_EQ(orderOf(division).order, x == 9 ? ai_order::kHoldTemporarily : ai_order::kGarrison) << x;
  }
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
  w.connect(1, {h, f});
  cUnit* armour = supplied(w, 1, 2, 0, unit_type::kArmouredDivision);
  cUnit* division = supplied(w, 1, 0, 0, unit_type::kInfantryDivision);
  cCountryAI& ai = w.current(1);
  operationsPrepare(ai);
  ASSERT_EQ(ai.fronts.size(), 1u);
  ai.fronts.front().state = 1;
  ai.planOperations();
  EXPECT_EQ(orderOf(armour), (Order{ai_order::kMoveToFront, 2, 0, -1, -1})) << "its best front city, not the garrison";
  EXPECT_EQ(orderOf(division), (Order{ai_order::kGarrison, 2, 0, -1, -1})) << "no corps anywhere: a division garrisons";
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
      {"only the other type found", {{unit_type::kInfantryCorps, 4, 6}}, {ai_order::kGarrison}},
      {"preferred one nearer",
       {{unit_type::kInfantryDivision, 4, 6}, {unit_type::kInfantryCorps, 6, 6}},
       {ai_order::kGarrison, ai_order::kIdle}},
      {"other nearer, city in the preferred one's range",
       {{unit_type::kInfantryDivision, 6, 6}, {unit_type::kInfantryCorps, 0, 6}},
       {ai_order::kGarrison, ai_order::kIdle}},
      {"other nearer, city out of the preferred one's range",
       {{unit_type::kInfantryDivision, 6, 1}, {unit_type::kInfantryCorps, 0, 6}},
       {ai_order::kGarrison, ai_order::kHoldTemporarily}},
      {"other nearer, city held for the time being",
       {{unit_type::kInfantryDivision, 6, 1}, {unit_type::kInfantryCorps, 0, 6}, {unit_type::kInfantryCorps, 2, 6}},
       {ai_order::kGarrison, ai_order::kIdle, ai_order::kHoldTemporarily}},
      {"equal hops and distance: the first", {{unit_type::kInfantryDivision, 4, 6}, {unit_type::kInfantryDivision, 0, 6}},
       {ai_order::kGarrison, ai_order::kIdle}},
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
    w.connect(1, {l, t, a, b, e});
    // Listed whatever the enemy's distance.
    w.country(1).aiData.ExtraCitiesToGarrison = {t};
    std::vector<cUnit*> units;
    for (const Piece& p : c.pieces) units.push_back(supplied(w, 1, p.x, 0, p.type, p.ap));
    cCountryAI& ai = w.current(1);
    operationsPrepare(ai);
    ai.planOperations();
    for (std::size_t i = 0; i < units.size(); ++i) {
      EXPECT_EQ(orderOf(units[i]).order, c.orders[i]) << c.what << " #" << i;
      if (c.orders[i] == ai_order::kGarrison || c.orders[i] == ai_order::kHoldTemporarily) {
        const Order o = orderOf(units[i]);
        EXPECT_TRUE((o.x == 2 && o.ux == -1) || o.ux == 2) << c.what << " #" << i << " " << o;
      }
    }
  }
}

// The nearest unit that cannot move there (frozen) is passed over for the
// next nearest, whichever of them is listed first.
TEST(AiOperations, AGarrisonComesFromTheNearestUnitThatCanGetThere) {
  for (const bool frozenFirst : {true, false}) {
    AiWorld w("p1= p1= p1= p1= p1= p1= p1= p1= p1=\n", {1});
    cCity* l = w.city(0, 0);
    cCity* t = w.city(2, 0, 10, cCity::kPort);
    cCity* a = w.city(4, 0);
    cCity* b = w.city(6, 0);
    w.finishCities();
    w.landLink(l, t);
    w.landLink(t, a);
    w.landLink(a, b);
    w.connect(1, {l, t, a, b});
    w.country(1).aiData.ExtraCitiesToGarrison = {t};
    cJednostkaLadowa* frozen = nullptr;
    cJednostkaLadowa* free = nullptr;
    if (frozenFirst) frozen = supplied(w, 1, 4, 0, unit_type::kInfantryDivision);
    free = supplied(w, 1, 6, 0, unit_type::kInfantryDivision);
    if (!frozenFirst) frozen = supplied(w, 1, 4, 0, unit_type::kInfantryDivision);
    frozen->freezeTime = 2;
    cCountryAI& ai = w.current(1);
    operationsPrepare(ai);
    ai.planOperations();
    EXPECT_EQ(orderOf(free).order, ai_order::kGarrison) << "frozen first: " << frozenFirst << " " << orderOf(free);
    EXPECT_NE(orderOf(frozen).order, ai_order::kGarrison) << "frozen first: " << frozenFirst;
  }
}

// R (own, behind) - N - F (own, on the front) - E (enemy): the railway lets
// a unit in R move to F, but the land path runs through N. Held by a neutral,
// N leaves no path the order could follow: the unit is no candidate there.
TEST(AiOperations, ACityBehindAnotherSidesCityIsNoTarget) {
  struct Case {
    const char* what;
    int type, holderOfN;
    int order;  // after the planning
  } cases[] = {
      {"division, neutral between", unit_type::kInfantryDivision, 3, ai_order::kIdle},
      {"armour, neutral between", unit_type::kArmouredDivision, 3, ai_order::kIdle},
      {"division, ally between", unit_type::kInfantryDivision, 4, ai_order::kGarrison},
      {"armour, ally between", unit_type::kArmouredDivision, 4, ai_order::kMoveToFront},
  };
  for (const Case& c : cases) {
    AiWorld w("p1= p1= p" + std::to_string(c.holderOfN) + "= p1= p1= p2= p2\n", {1, 2, 3, 1});
    w.war(1, 2);
    cCity* r = w.city(0, 0);
    cCity* n = w.city(2, 0);
    cCity* f = w.city(4, 0, 10, cCity::kPort);
    cCity* e = w.city(6, 0);
    w.finishCities();
    w.landLink(r, n);
    w.landLink(n, f);
    w.landLink(f, e);
    w.connect(1, {r, f});
    cUnit* u = supplied(w, 1, 0, 0, c.type);
    cCountryAI& ai = w.current(1);
    operationsPrepare(ai);
    ai.planOperations();
    const Order o = orderOf(u);
    EXPECT_EQ(o.order, c.order) << c.what << " " << o;
    if (c.order != ai_order::kIdle) {
      EXPECT_EQ(std::pair(o.ux, o.uy), std::pair(4, 0)) << c.what << " " << o;
    }
    EXPECT_FALSE(w.log.contains(L"Nie znaleziono")) << c.what;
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
  EXPECT_EQ(w.plan(), (std::vector<Order>{{ai_order::kAdvance, 3, 0, -1, -1},
                                          {ai_order::kAdvance, 3, 2, -1, -1},
                                          {ai_order::kAdvance, 3, 0, -1, -1}}))
      << "a later equal strength does not replace the first";
  EXPECT_FLOAT_EQ(w.e1->assignedStrength, 2 * each);
  EXPECT_FLOAT_EQ(w.e2->assignedStrength, each);
  EXPECT_FLOAT_EQ(w.e3->assignedStrength, 0.0f);
}

TEST(AiOperations, AttackPostureLooksOneRingFurtherWhenNoNeighbourQualifies) {
  TaskWorld w;
  w.e1->attackAllowed = false;
  w.e2->attackAllowed = false;
  EXPECT_EQ(w.plan()[0], (Order{ai_order::kAdvance, 5, 0, -1, -1}));
}

TEST(AiOperations, CrowdedFrontsGiveOrderEightAndOnlyNonInfantryIsRetargeted) {
  TaskWorld w(unit_type::kArmouredDivision);
  w.country(1).aiData.MaxUnitCountOnFront = -1;
  EXPECT_EQ(w.plan(), (std::vector<Order>(3, Order{ai_order::kFrontFull, -1, -1, -1, -1})));
  cCountryAI& ai = w.current(1);
  EXPECT_TRUE(ai.retargetIdleUnits());
  EXPECT_EQ(orderOf(w.u[0]).order, ai_order::kFrontFull) << "infantry waits";
  EXPECT_EQ(orderOf(w.u[2]), (Order{ai_order::kAdvance, 3, 2, -1, -1})) << "the nearest enemy city";
  static_cast<cJednostka*>(w.u[2])->actionPoints = 0;
  static_cast<cJednostkaLadowa*>(w.u[2])->aiOrder = ai_order::kFrontFull;
  EXPECT_FALSE(ai.retargetIdleUnits()) << "no action points left";
}

TEST(AiOperations, DefencePostureReinforcesTheNearestFriendlyFrontCity) {
  for (int state : {1, 2}) {
    TaskWorld w;
    EXPECT_EQ(w.plan(state)[1], (Order{ai_order::kReinforceFront, 1, 1, -1, -1})) << state;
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
  EXPECT_EQ(orderOf(rear), (Order{ai_order::kIdle, -1, -1, -1, -1}));
  EXPECT_EQ(orderOf(island), (Order{ai_order::kNone, -1, -1, -1, -1}));
  EXPECT_TRUE(w.log.contains(L"ERROR: Jednostka " + island->name + L" nieprzyporz\u0105dkowana do \u017cadnego przypadku!"));
}

TEST(AiOperations, PlanningClearsOrdersAndKeepsOnlyATakenCityInsideTheMap) {
  AiWorld w("p1 p1 p1\n", {1, 2});
  w.city(0, 0);
  w.finishCities();
  cJednostkaLadowa* taken = w.land(1, 1, 0);
  cJednostkaLadowa* stray = w.land(1, 2, 0);
  taken->aiOrder = ai_order::kCityTaken;
  taken->aiTargetX = 1;
  taken->aiTargetY = 0;
  stray->aiOrder = ai_order::kCityTaken;
  stray->aiTargetX = 40;
  stray->aiTargetY = -3;
  cCountryAI& ai = w.current(1);
  operationsPrepare(ai);
  ai.planOperations();
  EXPECT_EQ(orderOf(taken), (Order{ai_order::kHoldTemporarily, 1, 0, -1, -1}));
  EXPECT_EQ(orderOf(stray), (Order{ai_order::kIdle, -1, -1, -1, -1})) << "cleared, then planned as a rear unit";
}

// ---------------------------------------------------------------------------
// Build-up near the current targets

TEST(AiOperations, CurrentTargetsArePrunedByTheOwnerOfTheirHex) {
  // Owners: own, ally, enemy, neutral, none.
  AiWorld w("p1 p3 p2 p4 p\n", {1, 2, 1, 3});
  w.war(1, 2);
  auto& targets = w.country(1).aiData.CurrentTargets;
  for (int x = 0; x < 5; ++x) targets.push_back({x, 0, 5});
  targets.push_back({0, 0, 5});
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.buildUpForcesForTargets();
  EXPECT_EQ(targets, (std::list<sAITarget>{{3, 0, 5}, {4, 0, 5}}));
  EXPECT_TRUE(w.log.contains(L"WARNING: Target hex (3,0) does not belong to any city!"));
  EXPECT_TRUE(
      w.log.contains(L"WARNING: cannot build up forces for invasion! No own/allied cities near invasion target!"));
}

// O1 - O2 - N (neutral): the target lies in N's area, so the assembly city
// is O2, N's friendly neighbour nearest to it.
struct BuildUpWorld : AiWorld {
  cCity *o1, *o2, *n;
  cUnit *first, *second;
  BuildUpWorld() : AiWorld("p1= p1= p1= p4 p4 p4\n", {1, 2, 1, 3}) {
    o1 = city(0, 0);
    o2 = city(2, 0);
    n = city(4, 0);
    finishCities();
    landLink(o1, o2);
    landLink(o2, n);
    connect(1, {o1, o2});
    first = supplied(*this, 1, 0, 0, unit_type::kInfantryDivision);
    second = supplied(*this, 1, 2, 0, unit_type::kInfantryDivision);
  }
};

TEST(AiOperations, TheBuildUpSendsFreeUnitsToTheAssemblyCityUpToTheValue) {
  struct Case {
    int value;
    int secondOrder;
  } cases[] = {{-1, ai_order::kAssembling}, {1, ai_order::kNone}};
  for (const Case& c : cases) {
    BuildUpWorld w;
    w.country(1).aiData.CurrentTargets = {{5, 0, c.value}};
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    ai.buildUpForcesForTargets();
    EXPECT_EQ(orderOf(w.first), (Order{ai_order::kAssembling, 2, 0, -1, -1})) << c.value;
    EXPECT_EQ(orderOf(w.second).order, c.secondOrder) << c.value;
    EXPECT_EQ(w.country(1).aiData.CurrentTargets.size(), 1u);
  }
}

// ---------------------------------------------------------------------------
// Moves

TEST(AiOperations, TheFortCheckHoldsUnitsOfTheOrdersThatAskForIt) {
  struct Case {
    int order, after;
  } cases[] = {{ai_order::kGarrison, ai_order::kHoldFort},
               {ai_order::kHoldTemporarily, ai_order::kHoldTemporarily},
               {ai_order::kAdvance, ai_order::kHoldFort},
               {ai_order::kMoveToFront, ai_order::kHoldFort},
               {ai_order::kAssembling, ai_order::kHoldFort}};
  for (const Case& c : cases) {
    AiWorld w("p1 p1 p1 p1\n", {1});
    w.city(0, 0);
    w.finishCities();
    cJednostkaLadowa* u = w.land(1, 1, 0);
    w.hex(1, 0).fortLevel = 6;
    u->aiOrder = c.order;
    u->aiTargetX = 3;
    u->aiTargetY = 0;
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    ai.executeOperationalMoves();
    EXPECT_EQ(u->aiOrder, c.after) << c.order;
    if (c.after == 9) {
      EXPECT_EQ(u->hexX, 1) << c.order;
    }
  }
}

TEST(AiOperations, AUnitWithAnUltimateTargetMovesStrategicallyAndPays) {
  AiWorld w("p1= p1= p1= p1= p1= p1= p1= p1= p1= p1= p1=\n", {1});
  cCity* home = w.city(0, 0);
  cCity* next = w.city(2, 0);
  cCity* far = w.city(10, 0);
  w.finishCities();
  w.landLink(home, next);
  w.landLink(next, far);
  w.connect(1, {home, next, far});
  w.rule("StrategicMovementCost/UnitType0", 3);
  w.country(1).strategicMovePoints = 10;
  cJednostkaLadowa* u = supplied(w, 1, 0, 0, unit_type::kInfantryDivision);
  u->aiOrder = ai_order::kMoveToFront;
  u->aiTargetX = 2;
  u->aiTargetY = 0;
  u->aiUltimateTargetX = 10;
  u->aiUltimateTargetY = 0;
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.executeOperationalMoves();
  EXPECT_LE(vsk::hexDistance(u->hexX, u->hexY, 10, 0), 3);
  EXPECT_EQ(w.country(1).strategicMovePoints, 7);
}

TEST(AiOperations, AnAssemblingUnitThatCannotGetCloserHasAssembled) {
  struct Case {
    const char* what;
    int ap;
    int after;
  } cases[] = {{"blocked with action points", 6, ai_order::kAssembled},
                {"blocked without action points", 0, ai_order::kAssembling}};
  for (const Case& c : cases) {
    // Own units fill every hex up to the target.
    AiWorld w("p1 p1 p1\n", {1});
    w.city(2, 0);
    w.finishCities();
    cJednostkaLadowa* u = w.land(1, 0, 0, c.ap);
    w.land(1, 1, 0);
    w.land(1, 2, 0);
    u->aiOrder = ai_order::kAssembling;
    w.country(1).aiData.CurrentTargets = {{2, 0, -1}};
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    ai.executeOperationalMoves();
    EXPECT_EQ(u->aiOrder, c.after) << c.what;
  }
  AiWorld w("p1 p1 p1 p1\n", {1});
  w.city(3, 0);
  w.finishCities();
  cJednostkaLadowa* u = w.land(1, 0, 0, 2);
  u->aiOrder = ai_order::kAssembling;
  w.country(1).aiData.CurrentTargets = {{3, 0, -1}};
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.executeOperationalMoves();
  EXPECT_NE(u->hexX, 0) << "it moved";
  EXPECT_EQ(u->aiOrder, ai_order::kAssembling);
}

// ---------------------------------------------------------------------------
// The nearest enemy city

// The walk as first written: a hex is appended once per path to it.
cCity* nearestEnemyCityReference(const cMap& map, int x, int y, int countryId, int maximumDistance) {
  std::vector<sHexCoord> list{{x, y}};
  for (std::size_t i = 0; i < list.size(); ++i) {
    const int d = vsk::hexDistance(x, y, list[i].x, list[i].y);
    if (d >= maximumDistance) continue;
    for (int dir = 0; dir < 6; ++dir) {
      const sHexCoord n = getNeighbourCoords(list[i].x, list[i].y, dir);
      if (map.isInside(n.x, n.y) && vsk::hexDistance(x, y, n.x, n.y) > d) list.push_back(n);
    }
  }
  cCity* resource = nullptr;
  for (const sHexCoord h : list) {
    cCity* c = map.getHex(h.x, h.y)->city;
    if (!c || !gGra->relations.isAtWar(countryId, c->getControllerId())) continue;
    if (c->type != cCity::kResources) return c;
    if (!resource) resource = c;
  }
  return resource;
}

TEST(AiOperations, TheNearestEnemyCityMatchesTheWalkWithRepeats) {
  std::string picture;
  for (int row = 0; row < 13; ++row) {
    for (int col = 0; col < 13; ++col) picture += col ? " p1" : "p1";
    picture += "\n";
  }
  AiWorld w(picture, {1, 2, 3});
  w.war(1, 2);
  const auto enemyCity = [&](int x, int y, int owner, int type) {
    cCity* c = w.city(x, y, 10, type);
    w.hex(x, y).controller = static_cast<std::uint8_t>(owner);
    return c;
  };
  cCity* west = enemyCity(2, 3, 2, cCity::kNormal);
  cCity* mine = enemyCity(9, 9, 2, cCity::kResources);
  cCity* south = enemyCity(6, 11, 2, cCity::kPort);
  enemyCity(11, 1, 3, cCity::kNormal);  // not at war
  cCity* east = enemyCity(10, 6, 2, cCity::kNormal);
  struct Case {
    int x, y, distance;
    cCity* expected;
  } cases[] = {
      {2, 3, 6, west},      // on the start hex
      {0, 0, 6, west},
      {9, 9, 6, east},      // a resource city only when nothing else is in reach
      {9, 8, 1, mine},      {12, 12, 6, nullptr}, {6, 6, 6, nullptr}, {11, 0, 1, nullptr}, {6, 12, 0, nullptr},
  };
  cCountryAI& ai = w.current(1);
  (void)ai;
  for (const Case& c : cases) {
    cCity* reference = nearestEnemyCityReference(*w.game.map, c.x, c.y, 1, c.distance);
    if (c.expected) {
      EXPECT_EQ(reference, c.expected) << c.x << "," << c.y;
    }
    EXPECT_EQ(findNearestEnemyCity(*w.game.map, w.game.relations, c.x, c.y, w.country(1), c.distance), reference)
        << c.x << "," << c.y << " within " << c.distance;
  }
  EXPECT_EQ(findNearestEnemyCity(*w.game.map, w.game.relations, 6, 12, w.country(1), 1), south);
}

}  // namespace
}  // namespace ai_test
