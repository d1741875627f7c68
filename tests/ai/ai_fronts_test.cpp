// Fronts, their states and queries, the city pickers, front mending and the
// strategic move of the computer player.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ai/ai_world.h"
#include "core/delays.h"
#include "core/format.h"
#include "framework/settings.h"
#include "game/actions.h"
#include "world/city_graph.h"
#include "world/strategic_moves.h"

namespace ai_test {
namespace {

// Country 1 with its ally 3 at war with 2; 4 is at war with 1 only.
// A - B - N(ally) - C(enemy), N - G(country 4), and A ~ F(enemy) by sea.
struct FrontsWorld : AiWorld {
  // The city names follow the order of creation in the constructor: the tests look for City1 at a,
  // City3 at n and City4 at c. A city created between these would shift the names that the log
  // checks expect.
  cCity *a, *b, *n, *c, *g, *f;
  FrontsWorld()
      : AiWorld("p1 p1 p1 p3 p3 p2 p2\n"
                "p1 p1 p1 p3 p3 p2 p2\n"
                "p2 p1 p1 p4 p4 ~ ~\n",
                {1, 2, 1, 3}) {
    war(1, 2);
    war(3, 2);
    // Country 3 stays at peace with 4 although its ally 1 is at war with it. The front that starts
    // at N towards G depends on this gap: it holds N alone, while the one towards 2 goes on to C.
    war(1, 4);
    a = city(0, 0);
    b = city(2, 0);
    n = city(4, 0);
    c = city(6, 0);
    g = city(4, 2);
    f = city(0, 2);
    finishCities();
    landLink(a, b);
    landLink(b, n);
    landLink(n, c);
    landLink(n, g);
    // A and F belong to countries at war, so this pair would face each other if sea links counted
    // for fronts; the first test checks that neither city lands on one.
    seaLink(a, f);
  }
  // Returns a pointer into the graph's own nodes, so a strength written through it is the one the
  // computer player reads. The city must already have a node, as its index is used without a
  // check.
  sCityGraphNode* node(const cCity* city) {
    return &game.cityGraph.nodes()[static_cast<std::size_t>(game.cityGraph.nodeOf(city))];
  }
  // Keeps the order of the front's nodes, so comparing the result checks the order in which the
  // walk took the cities as well as which ones it took.
  std::vector<cCity*> citiesOf(const sFront& front) {
    std::vector<cCity*> out;
    for (const sCityGraphNode* x : front.nodes) out.push_back(x->city);
    return out;
  }
};

TEST(AiFronts, FrontsFollowLandLinksAndOneNodeMayStartSeveral) {
  FrontsWorld w;
  cCountryAI& ai = w.current(1);
  // The order matters: the unit lists feed the node strengths, and the fronts are built last.
  ai.buildUnitLists();
  ai.computeNodeStrengths();
  ai.buildFronts();
  ASSERT_EQ(ai.fronts.size(), 2u);
  // The ally's city starts both: towards 2 its walk takes the enemy city;
  // towards 4 (not at war with the ally) it stays alone.
  EXPECT_EQ(w.citiesOf(ai.fronts.front()), (std::vector<cCity*>{w.n, w.c}));
  EXPECT_EQ(w.citiesOf(ai.fronts.back()), (std::vector<cCity*>{w.n}));
  EXPECT_EQ(ai.fronts.front().name, L"Front miasta City3");
  EXPECT_FALSE(ai.isCityOnAnyFront(w.f)) << "a sea link never joins a front";
  EXPECT_FALSE(ai.isCityOnAnyFront(w.a));
  EXPECT_FALSE(ai.isCityOnAnyFront(w.g)) << "a node never reached by a walk";
  EXPECT_TRUE(w.log.contains(L"Kraj ID = 1 (C1) zaktualizowal liste frontow do liczby 2"));
}

TEST(AiFronts, NodeStrengthsCountUnitsOfEachCityArea) {
  FrontsWorld w;
  // The units come back row by row, left to right: u[0] is the own land unit at City1, u[1] the
  // enemy at City4, u[2] the own fighter, u[3] the ally's unit, u[5] the strategic bomber, and
  // u[6] and u[7] stand on the two water hexes.
  const auto u = w.units("i1 . . . . . i2\n"
                         "F1 . i3 . . . T2\n"
                         "S1 . . . . i1 F2\n");
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  // Gives each enemy land unit one threat after the lists are built, so that the check below for
  // empty threats proves computeNodeStrengths clears them. Without it the lists could be empty
  // from the start.
  for (cUnit* e : ai.enemyLandUnits) static_cast<cJednostka*>(e)->threats.push_back({});
  ai.computeNodeStrengths();
  const float own = static_cast<cJednostka*>(u[0])->getEffectiveStrengthValue();
  const sCityGraphNode* na = w.node(w.a);
  // No ally stands in this area, so both sums equal the one unit's strength. In the area of B the
  // ally's unit raises only the combined sum and leaves the own one at 0.
  EXPECT_FLOAT_EQ(na->ownLandStrength, own);
  EXPECT_FLOAT_EQ(na->ownAndAlliedLandStrength, own);
  EXPECT_EQ(na->ownAirCount, 1) << "the strategic bomber is not counted";
  // The two are the land unit u[0] and the fighter u[2].
  EXPECT_EQ(na->ownUnitCount, 2);
  EXPECT_EQ(na->ownAirStrength, 10);
  EXPECT_FLOAT_EQ(w.node(w.b)->ownAndAlliedLandStrength, static_cast<cJednostka*>(u[3])->getEffectiveStrengthValue());
  EXPECT_EQ(w.node(w.b)->ownLandStrength, 0.0f) << "an ally's unit";
  EXPECT_FLOAT_EQ(w.node(w.c)->enemyLandStrength, static_cast<cJednostka*>(u[1])->getEffectiveStrengthValue());
  int enemyAir = 0;
  // Sums over all nodes, so the fighter on the water would be noticed whichever city it was
  // wrongly counted for.
  for (const sCityGraphNode& x : w.game.cityGraph.nodes()) enemyAir += x.enemyAirCount;
  EXPECT_EQ(enemyAir, 1) << "the fighter on the water is in no area";
  for (cUnit* e : ai.enemyLandUnits) EXPECT_TRUE(static_cast<cJednostka*>(e)->threats.empty());
  // Units on the water hexes stand in no city area: skipped, the own land
  // unit logged.
  EXPECT_TRUE(w.log.contains(L"Wlasna " + u[6]->name + L" nie ma po\u0142\u0105czenia z zadnym miastem"));
  EXPECT_TRUE(w.log.contains(L"Wlasna " + u[0]->name + L" Wezel City1. Dod.sile"));
  EXPECT_TRUE(w.log.contains(L"==Lotnicze:"));
}

// The node strengths' lines are kept from one computation to the next: each
// unit's line is the one fresh formatting gives, after every kind of change
// the line reads (a unit's strength, land or air; its name; its area; a unit
// gone from a list).
TEST(AiFronts, NodeStrengthLinesFollowWhatTheyRead) {
  FrontsWorld w;
  const auto u = w.units("i1 . . . . . i2\n"
                         "F1 . i3 . . . T2\n"
                         "S1 . . . . i1 F2\n");
  // Runs one whole computation and returns a copy of just its lines. The log is emptied first, so
  // a caller must hold the earlier result by value before calling again.
  const auto linesOf = [&](cCountryAI& ai) {
    w.log.lines().clear();
    ai.buildUnitLists();
    ai.computeNodeStrengths();
    return w.log.lines();
  };
  // This one object lives through all the cases, so it carries whatever it keeps between
  // computations; the fresh object made in each case has nothing to carry over.
  cCountryAI& kept = w.current(1);
  std::vector<std::wstring> before = linesOf(kept);
  EXPECT_EQ(linesOf(kept), before) << "nothing changed";
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The changes add up: no case undoes the one before. So when u[6] joins the area of u[0], that
  // unit already has strength 3 from the first case, and the strength of 5 given to u[6] later
  // makes it the stronger of the two.
  const Case cases[] = {
      {"an own land unit's strength", [&] { static_cast<cJednostka*>(u[0])->strength = 3; }},
      {"an enemy unit's name, as long as before", [&] { u[1]->name = std::wstring(u[1]->name.size(), L'R'); }},
      {"an enemy unit's name, longer", [&] { u[1]->name = L"Renamed"; }},
      {"an ally's unit in another city's area", [&] { u[3]->hexX = 4; }},
      {"an own fighter's strength", [&] { static_cast<cJednostka*>(u[2])->strength = 4; }},
      // The weak unit's line keeps its figures and names, its node's sum not.
      {"an own unit into the area of a weaker one", [&] { u[6]->hexX = 1, u[6]->hexY = 0; }},
      {"the stronger of two in an area", [&] { static_cast<cJednostka*>(u[6])->strength = 5; }},
      {"a unit gone from the lists", [&] { static_cast<cJednostka*>(u[1])->inReserve = true; }},
  };
  for (const Case& c : cases) {
    c.change();
    // Taken before the fresh computation, which empties the same log.
    const std::vector<std::wstring> now = linesOf(kept);
    cCountryAI fresh(w.game, kept.getCountry());
    EXPECT_EQ(now, linesOf(fresh)) << c.what;
    // Guards the case itself: a change that left the lines as they were would let the comparison
    // above pass without testing anything.
    EXPECT_NE(now, before) << c.what << ": the change shows in the lines";
    before = now;
  }
}

// The node strengths' lines write their figures as the general formatter's
// "%5.2f" and "%i" do, over strengths and effectiveness that give small,
// padded, rounded (up and down) and large figures.
TEST(AiFronts, NodeStrengthLinesWriteTheFiguresTheFormatterWrites) {
  struct Case {
    int strength, effectiveness;
  };
  const Case cases[] = {{0, 100},  {1, 100},    {3, 100},  {7, 100},  {33, 100}, {50, 100}, {99, 100},
                        {100, 100}, {250, 100}, {1000, 100}, {100000, 100}, {1, 33},  {7, 67},   {33, 33},
                        {99, 99},  {13, 77},    {1000, 1},  {100000, 37}};
  for (const auto [strength, effectiveness] : cases) {
    // A new world for each pair, with one land unit and one fighter near City1. As each is alone
    // of its kind there, the strength it adds equals the node's sum, and the same figure is
    // expected twice in its line.
    FrontsWorld w;
    const auto u = w.units("i1 . . . . . .\n"
                           "F1 . . . . . .\n"
                           ". . . . . . .\n");
    static_cast<cJednostka*>(u[0])->strength = strength;
    static_cast<cJednostka*>(u[0])->effectiveness = effectiveness;
    // The fighter takes the strength but not the effectiveness, so its figure is compared with the
    // node's air strength as computed and not with a number worked out here.
    static_cast<cJednostka*>(u[1])->strength = strength;
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    w.log.lines().clear();
    ai.computeNodeStrengths();
    const sCityGraphNode* na = w.node(w.a);
    const auto land = static_cast<double>(na->ownLandStrength);
    EXPECT_TRUE(w.log.contains(vsk::format("Wlasna %s Wezel City1. Dod.sile %5.2f. Silawezla=%5.2f", u[0]->name,
                                           land, land)))
        << strength << " at " << effectiveness << "%";
    EXPECT_TRUE(w.log.contains(vsk::format("Wlasna %s Wezel City1. Dod.PS %i. Silawezla=%i", u[1]->name,
                                           na->ownAirStrength, na->ownAirStrength)))
        << strength << " at " << effectiveness << "%";
  }
}

// The strengths put on the two nodes of a front, then the ratio and the state expected from them.
struct RatioCase {
  float own, enemy, ratio;
  int state;
};

TEST(AiFronts, RatioAndStateTable) {
  // The table pins both limits from each side: 0.33 gives state 1 and 0.32 gives 2; 0.8 gives
  // state 0 and 0.79 gives 1. Without an enemy there is nothing to divide by: 5 against 0 gives
  // 99999, and 0 against 0 counts as even, 1.
  const RatioCase cases[] = {
      {0, 0, 1, 0}, {5, 0, 99999, 0}, {0.33f, 1, 0.33f, 1}, {0.32f, 1, 0.32f, 2}, {0.8f, 1, 0.8f, 0}, {0.79f, 1, 0.79f, 1},
  };
  for (const RatioCase& k : cases) {
    FrontsWorld w;
    cCountryAI& ai = w.current(1);
    sFront front;
    w.node(w.n)->ownAndAlliedLandStrength = k.own;
    w.node(w.c)->enemyLandStrength = k.enemy;
    // The front is put together by hand and computeNodeStrengths is not called, so the strengths
    // set above are the ones the ratio is taken from.
    front.nodes = {w.node(w.n), w.node(w.c)};
    ai.fronts = {front};
    ai.updateFrontStates();
    EXPECT_FLOAT_EQ(ai.fronts.front().ratio, k.ratio) << k.own << "/" << k.enemy;
    EXPECT_EQ(ai.fronts.front().state, k.state) << k.own << "/" << k.enemy;
    EXPECT_EQ(w.c->frontState, k.state);
    EXPECT_EQ(w.a->frontState, 3) << "a city on no front";
  }
}

TEST(AiFronts, ACityOnTwoFrontsKeepsTheLaterStateAndTheQueriesSeeIt) {
  FrontsWorld w;
  cCountryAI& ai = w.current(1);
  // The two strengths are added for the front node query: 2.6 + 3.7 = 6.3, returned as the whole
  // number 6.
  w.node(w.n)->ownLandStrength = 2.6f;
  w.node(w.n)->ownAndAlliedLandStrength = 3.7f;
  w.node(w.c)->enemyLandStrength = 100;
  sFront critical, sound;
  critical.nodes = {w.node(w.n), w.node(w.c)};
  // The same N without its enemy neighbour: 3.7 against 0 is state 0, while with C in the front
  // 3.7 / 100 = 0.037 is state 2. This front comes second in the list, so N is left with 0.
  sound.nodes = {w.node(w.n)};
  ai.fronts = {critical, sound};
  ai.updateFrontStates();
  EXPECT_EQ(ai.fronts.front().state, 2);
  EXPECT_EQ(ai.fronts.back().state, 0);
  EXPECT_EQ(w.n->frontState, 0);
  EXPECT_EQ(w.c->frontState, 2);
  EXPECT_TRUE(ai.isCityOnFrontWithState(w.n, 2));
  EXPECT_TRUE(ai.isCityOnFrontWithState(w.n, 0));
  EXPECT_FALSE(ai.isCityOnFrontWithState(w.c, 0));
  int value = 0;
  EXPECT_TRUE(ai.getFrontNodeStrength(w.n, value));
  EXPECT_EQ(value, 6) << "6.3 truncated";
  EXPECT_FALSE(ai.getFrontNodeStrength(w.a, value));
  // A city on no front also resets the output to -1, so the 6 from the query before does not
  // survive a failed one.
  EXPECT_EQ(value, -1);
  // Strongest and weakest by own-and-allied strength, first of equals.
  EXPECT_EQ(ai.fronts.front().getStrongestNode(), w.node(w.n));
  // C holds no own or allied strength, 0 against the 3.7 of N. The enemy's 100 there plays no part
  // in this choice.
  EXPECT_EQ(ai.fronts.front().getWeakestNode(), w.node(w.c));
  EXPECT_EQ(ai.fronts.front().collectCitiesOf(1), (std::vector<cCity*>{w.n})) << "the ally's city counts";
  EXPECT_EQ(ai.fronts.front().collectCitiesOf(2), (std::vector<cCity*>{w.c}));
  ai.fronts.front().print();
  ai.fronts.front().printShort();
  EXPECT_TRUE(w.log.contains(L"Stan frontu = 2"));
  EXPECT_TRUE(w.log.contains(L"|- City4"));
  // The ratio 0.037 is printed with two decimals.
  EXPECT_TRUE(w.log.contains(L"Front (City3), miasta: 2, Przewaga=0.04"));
}

TEST(AiFronts, PickersKeepTheRunningBestAsAWholeNumber) {
  FrontsWorld w;
  cCountryAI& ai = w.current(1);
  w.a->productionPoints = 10.7f;
  w.b->productionPoints = 10.3f;
  w.f->productionPoints = 9.0f;
  // Off every front: 10.3 exceeds the 10 kept of 10.7.
  EXPECT_EQ(ai.pickRichestCityOffFront({w.a, w.b, w.f}), w.b);
  // With no fronts at all, the weakest-front picker gives the same city as the picker by
  // production points.
  EXPECT_EQ(ai.pickCityOnWeakestFront({w.a, w.b, w.f}), w.b);
  w.a->productionPoints = w.b->productionPoints = 0;
  EXPECT_EQ(ai.pickRichestCityOffFront({w.a, w.b}), w.a) << "cities without points give the first";
  // On fronts: the weakest node; the off-front pick falls back to all.
  w.node(w.n)->ownAndAlliedLandStrength = 5;
  // B is weaker than N, 2 against 5, and is picked although A comes first in the list; A lies on
  // no front and is passed over.
  w.node(w.b)->ownAndAlliedLandStrength = 2;
  sFront one, two;
  one.nodes = {w.node(w.n)};
  two.nodes = {w.node(w.b)};
  ai.fronts = {one, two};
  EXPECT_EQ(ai.pickCityOnWeakestFront({w.a, w.n, w.b}), w.b);
  w.n->productionPoints = 3;
  // Both candidates lie on fronts, so the choice is made among all of them by points: N has 3,
  // while B was set to 0 above.
  EXPECT_EQ(ai.pickRichestCityOffFront({w.n, w.b}), w.n);
}

TEST(AiFronts, BestFrontCityByHopsThenDistance) {
  // R - X - F1 - E; R - F2 - E2 and R - F3 - E2.
  AiWorld w("p1 p1 p1 p1 p2 p2\n"
            "p1= p1= p1= p1= p2 p2\n"
            "p1 p1 p1 p1 p2 p2\n",
            {1, 2});
  w.war(1, 2);
  cCity* r = w.city(0, 0);
  cCity* x = w.city(2, 0);
  cCity* f1 = w.city(3, 2);
  cCity* e = w.city(5, 0);
  cCity* f2 = w.city(2, 2);
  cCity* f3 = w.city(0, 2);
  cCity* e2 = w.city(5, 2);
  w.finishCities();
  w.landLink(r, x);
  w.landLink(x, f1);
  w.landLink(f1, e);
  w.landLink(r, f2);
  w.landLink(f2, e2);
  w.landLink(r, f3);
  w.landLink(f3, e2);
  w.connect(1, {r, x, f1, f2, f3});
  auto* u = static_cast<cJednostkaLadowa*>(w.units("i1\n")[0]);
  u->supplySourceX = 0;
  u->supplySourceY = 0;
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.computeNodeStrengths();
  ai.buildFronts();
  // F2 and F3 are one hop away, F1 two; F3 is nearer, though F2 comes first.
  ASSERT_GT(vsk::hexDistance(0, 0, f2->x, f2->y), vsk::hexDistance(0, 0, f3->x, f3->y));
  ASSERT_EQ(ai.fronts.size(), 2u);
  EXPECT_EQ(ai.findBestFrontCityForUnit(u), f3);
}

// Rear cities R1, R2 behind the own city F, which faces the enemy city E
// held by four corps; a railway runs along the middle row.
struct MendingWorld : AiWorld {
  cCity *r1, *r2, *front, *enemy;
  // In reading order: u[0] at R1 and u[5] near R2 are the own units, and u[1] to u[4] are the
  // enemy's four corps.
  std::vector<cUnit*> u;
  MendingWorld()
      : AiWorld("p1 p1 p1 p1 p1 p2 p2 p2\n"
                "p1= p1= p1= p1= p1= p2 p2 p2\n"
                "p1 p1 p1 p1 p1 p2 p2 p2\n",
                {1, 2}) {
    war(1, 2);
    r1 = city(0, 0);
    r2 = city(1, 2);
    front = city(4, 0);
    enemy = city(6, 0);
    finishCities();
    landLink(front, enemy);
    connect(1, {r1, r2, front});
    // Each move of such a unit costs 3 of the 10 points, so two moves leave 4; the tests below
    // count on these figures.
    rule("StrategicMovementCost/UnitType0", 3);
    country(1).strategicMovePoints = 10;
    u = units("i1 . . . . . c2 c2\n"
              ". . . . . . c2 c2\n"
              ". i1 . . . . . .\n");
    for (cUnit* x : {u[0], u[5]}) {
      // Both units draw supply from R1 at 0,0. A unit without a supply source is refused the
      // strategic move.
      static_cast<cJednostka*>(x)->supplySourceX = 0;
      static_cast<cJednostka*>(x)->supplySourceY = 0;
    }
  }
};

TEST(AiFronts, ACriticalFrontGetsOneRailedUnitPerRepetition) {
  MendingWorld w;
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  // Only the unit lists are made beforehand; the strengths and the fronts are worked out inside
  // this call, again in each repetition.
  ai.savePoorlyDefendedFronts();
  for (cUnit* x : {w.u[0], w.u[5]}) {
    EXPECT_LE(vsk::hexDistance(x->hexX, x->hexY, w.front->x, w.front->y), 3) << x->name;
    EXPECT_EQ(static_cast<cJednostka*>(x)->actionPoints, 0);
  }
  EXPECT_EQ(w.country(1).strategicMovePoints, 4) << "paid by type, twice";
  // Two repetitions move a unit, starting from 10 and from 7 points; the third finds nobody left
  // to move and ends the procedure.
  EXPECT_EQ(w.log.count(L"[AI] C1: Saving poorly defended fronts"), 3);
  EXPECT_EQ(w.log.count(L"(10 SMP left)"), 1);
  EXPECT_EQ(w.log.count(L"(7 SMP left)"), 1);
  EXPECT_TRUE(w.log.contains(L"Cannot find other units. Ending saving poorly defended front procedure."));
  EXPECT_TRUE(w.screen.pauses.empty()) << "nobody watches";
}

TEST(AiFronts, AShownStrategicMovePausesWhereItIsShown) {
  MendingWorld w;
  w.game.temp.showActions = true;
  // The move belongs to country 1 and is shown to the human player of country 2; each delay gets
  // its own value so that the order of the pauses can be read from the list.
  w.game.temp.lastHumanCountry = &w.country(2);
  setDelay(kDelayAIMoveBefore, 11);
  setDelay(kDelayAIMoveBetween, 22);
  setDelay(kDelayAIMoveAfter, 33);
  cCountryAI& ai = w.current(1);
  cUnit* x = w.u[0];
  ai.moveUnitStrategically(x, w.front, 3, 1);
  EXPECT_EQ(w.screen.pauses, (std::vector<int>{11, 22, 22, 33}));
  std::vector<std::wstring> centres;
  for (const auto& call : w.screen.calls)
    if (call.rfind(L"center", 0) == 0) centres.push_back(call);
  EXPECT_EQ(centres, (std::vector<std::wstring>{L"center 0,0 1", L"center 3,1 1"}));
  EXPECT_EQ(w.hex(3, 1).unit, x);
  EXPECT_EQ(w.hex(0, 0).unit, nullptr);
  EXPECT_EQ(w.country(1).strategicMovePoints, 7);
}

TEST(AiFronts, AStrategicMoveTowardsACityNeedsAFarEnoughFreeUnit) {
  struct Case {
    const char* what;
    int x, minimumHops, freeze;
    bool moves;
  } cases[] = {
      {"no city given", -1, 0, 0, false},
      {"frozen", 4, 0, 1, false},
      {"nearer than the minimum hops", 4, 2, 0, false},
      {"far enough", 4, 1, 0, true},
  };
  for (const Case& c : cases) {
    MendingWorld w;
    // Puts R1 one hop from the front city, which is what separates the last two cases: a minimum
    // of 1 hop is met, a minimum of 2 is not.
    w.landLink(w.r1, w.front);
    auto* unit = static_cast<cJednostkaLadowa*>(w.u[0]);
    unit->freezeTime = c.freeze;
    cCountryAI& ai = w.current(1);
    EXPECT_EQ(ai.tryStrategicMoveTowards(unit, c.x, 0, c.minimumHops), c.moves) << c.what;
    EXPECT_EQ(unit->hexX != 0 || unit->hexY != 0, c.moves) << c.what;
    EXPECT_EQ(w.country(1).strategicMovePoints, c.moves ? 7 : 10) << c.what;
  }
}

// The computer's rail move is the player's action: each refusal of its test
// stops the computer's move too, and nothing is paid.
TEST(AiFronts, AStrategicMoveTheActionRefusesIsNotMade) {
  using vsk::Refusal;
  struct Case {
    const char* what;
    // Alters one thing in an otherwise valid setting, so the refusal that follows has a single
    // cause. The first case changes nothing and shows that the move is possible.
    void (*set)(MendingWorld& w, cJednostkaLadowa& unit);
    Refusal reason;
  };
  const Case cases[] = {
      {"made", [](MendingWorld&, cJednostkaLadowa&) {}, Refusal::kNone},
      {"another country's turn", [](MendingWorld& w, cJednostkaLadowa&) { w.game.temp.currentCountry = &w.country(2); },
       Refusal::kNotOwnedUnit},
      {"no points", [](MendingWorld& w, cJednostkaLadowa&) { w.country(1).strategicMovePoints = 2; },
       Refusal::kStrategicMoveNotEnoughPoints},
      {"moved", [](MendingWorld&, cJednostkaLadowa& u) { u.actionPoints = 1; },
       Refusal::kStrategicMoveNotFullActionPoints},
      {"frozen", [](MendingWorld&, cJednostkaLadowa& u) { u.freezeTime = 1; },
       Refusal::kStrategicMoveNotFullActionPoints},
      {"no supply source", [](MendingWorld&, cJednostkaLadowa& u) { u.supplySourceX = -1; },
       Refusal::kStrategicMoveNoSupplySource},
      {"the hex taken", [](MendingWorld& w, cJednostkaLadowa&) { w.land(1, 3, 1); },
       Refusal::kStrategicMoveNotADestination},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MendingWorld w;
    cCountryAI& ai = w.current(1);
    auto* unit = static_cast<cJednostkaLadowa*>(w.u[0]);
    // Comes after current(1), so the case that hands the turn to country 2 is not overruled. The
    // points are read after it too, as one case lowers them to 2.
    c.set(w, *unit);
    const int points = w.country(1).strategicMovePoints;
    const actions::Result test =
        actions::moveStrategically(w.game, *unit, 3, 1, actions::Actor::kComputer, actions::Mode::kTest);
    EXPECT_EQ(test.reason, c.reason);
    EXPECT_EQ(ai.moveUnitStrategically(unit, w.front, 3, 1), test.done());
    EXPECT_EQ(w.hex(3, 1).unit == unit, test.done());
    EXPECT_EQ(w.country(1).strategicMovePoints, test ? points - 3 : points);
    // The computer's own search offers no move its test refuses.
    if (!test) {
      int x = -1, y = -1;
      // Two refusals are left out, and for them the search is not run. With 3,1 taken, for
      // instance, it may still rightly find another hex near the city.
      EXPECT_FALSE(c.reason != Refusal::kNotOwnedUnit && c.reason != Refusal::kStrategicMoveNotADestination &&
                   unit->tryStrategicMoveNearCity(w.front, x, y));
    }
  }
}

TEST(AiFronts, WithoutAFrontMendingStopsAfterOneRecomputation) {
  MendingWorld w;
  // War is recorded for each direction separately, so both have to be ended before no front can
  // form.
  w.game.relations.setWar(1, 2, false);
  w.game.relations.setWar(2, 1, false);
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.savePoorlyDefendedFronts();
  EXPECT_EQ(w.log.count(L"Saving poorly defended fronts"), 1);
  EXPECT_TRUE(w.log.contains(L"Cannot find other units."));
  EXPECT_EQ(w.country(1).strategicMovePoints, 10);
}

TEST(AiFronts, PatchingStopsOnceTheRatioFallsToTheMinimum) {
  // Own S (four units) and own W (none, far along the railway) both face
  // E; W is listed first, so it is the weakest node.
  AiWorld w("p1 p1 p1 p1 p1 p1 p1 p1 p1 p2\n"
            "p1= p1= p1= p1= p1= p1= p1= p1= p1= p2\n"
            "p1 p1 p1 p1 p1 p1 p1 p1 p1 p2\n",
            {1, 2});
  w.war(1, 2);
  cCity* weak = w.city(8, 2);
  cCity* strong = w.city(0, 0);
  cCity* enemy = w.city(9, 0);
  w.finishCities();
  w.landLink(strong, enemy);
  w.landLink(weak, enemy);
  w.connect(1, {strong, weak});
  w.country(1).strategicMovePoints = 100;
  // Patching goes on while the strongest node's strength divided by the weakest's is above this
  // value.
  w.country(1).aiData.MinRatioToPatchFront = 1.5f;
  const auto u = w.units("i1 i1 . . . . . . . .\n"
                         "i1 . . . . . . . . i2\n"
                         "i1 . . . . . . . . .\n");
  for (cUnit* x : u) {
    static_cast<cJednostka*>(x)->supplySourceX = 0;
    static_cast<cJednostka*>(x)->supplySourceY = 0;
  }
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.computeNodeStrengths();
  ai.buildFronts();
  // The full chain from lists to states is run by hand here, because patchFronts is called
  // directly and not through savePoorlyDefendedFronts.
  ai.updateFrontStates();
  ASSERT_EQ(ai.fronts.size(), 1u);
  ai.patchFronts();
  // 4:0, then 3:1 (3 > 1.5), then 2:2 (1 is not above 1.5): two moves.
  int moved = 0;
  for (cUnit* x : u)
    if (x->countryId == 1 && static_cast<cJednostkaLadowa*>(x)->aiTargetX != -1) {
      ++moved;
      EXPECT_EQ(static_cast<cJednostkaLadowa*>(x)->aiTargetX, x->hexX);
      EXPECT_EQ(static_cast<cJednostkaLadowa*>(x)->aiTargetY, x->hexY);
    }
  EXPECT_EQ(moved, 2);
}

TEST(AiFronts, AFreeStrategicMoveDoesNotShuttleAUnitBetweenFronts) {
  // Own A and B each face one enemy division; one own unit, unseen, with
  // no action points to spend and a move that costs nothing.
  AiWorld w("p1 p1 p2 p1 p1 p2\n"
            "p1 p1 p2 p1 p1 p2\n",
            {1, 2});
  w.war(1, 2);
  cCity* rear = w.city(0, 0);
  cCity* a = w.city(1, 1);
  cCity* ea = w.city(2, 1);
  cCity* b = w.city(4, 1);
  cCity* eb = w.city(5, 1);
  w.finishCities();
  w.connect(1, {rear, a, b});
  // At no cost the strategic points do not run down, and the unit has no action points to lose, so
  // neither can bring the repetitions to an end.
  w.rule("StrategicMovementCost/UnitType0", 0);
  // A setting shared by the whole program; it is put back to 0 right after the run, before the
  // checks.
  vsk::settings().fogOfWar = 1;
  auto* unit = w.land(1, 0, 0, 0);
  unit->visibility = 0;
  unit->supplySourceX = 0;
  unit->supplySourceY = 0;
  w.land(2, 2, 1);
  w.land(2, 5, 1);
  (void)ea;
  (void)eb;
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.savePoorlyDefendedFronts();
  vsk::settings().fogOfWar = 0;
  EXPECT_EQ(unit->hexX, a->x);
  EXPECT_EQ(unit->hexY, a->y);
  // One repetition moves the unit to A and the second finds nothing more to move. A unit going
  // back and forth between A and B would add further lines.
  EXPECT_EQ(w.log.count(L"Saving poorly defended fronts"), 2);
}

}  // namespace
}  // namespace ai_test
