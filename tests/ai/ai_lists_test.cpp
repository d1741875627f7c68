// The computer player's unit lists and the queries the steps share.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <vector>

#include "ai/ai_world.h"
#include "game/gra.h"
#include "units/fleet.h"
#include "units/unit_cast.h"
#include "world/country/commander.h"

namespace ai_test {
namespace {

// Country 1 (Axis member) at war with 2; 3 is its ally, 4 neutral.
struct ListsWorld : AiWorld {
  // The numbers in braces go to countries 1 to 4 in turn. Countries 1 (2) and 3 (5) stand on the
  // same side, 2 (1) on another, and 4 (0) on none.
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
  // The vector holds the units in reading order and a dot takes no place in it: u[0] and u[1] are
  // i1 and i2, u[2] and u[3] are F1 and T2, u[4] to u[7] are the bottom row from i3 to S4.
  const auto u = w.units("i1 . i2 .\n"
                         "F1 . T2 .\n"
                         "i3 F3 i4 S4\n");
  // Made before the build, so the lists have the chance to pick it up. Its ship is what the own
  // naval list holds further down.
  cJednostkaLadowa* aboard = w.carried(1);
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  EXPECT_EQ(ai.ownLandUnits, (std::list<cUnit*>{u[0]}));
  EXPECT_EQ(ai.enemyLandUnits, (std::list<cUnit*>{u[1]}));
  EXPECT_EQ(ai.ownAirUnits, (std::list<cUnit*>{u[2]}));
  EXPECT_EQ(ai.enemyAirUnits, (std::list<cUnit*>{u[3]}));
  EXPECT_EQ(ai.alliedLandUnits, (std::list<cUnit*>{u[4]}));
  EXPECT_EQ(ai.alliedAirUnits, (std::list<cUnit*>{u[5]}));
  // Neutral units have no list in the AI object. They are collected on request into lists the
  // caller owns, so the test passes two empty ones.
  std::list<cUnit*> neutralLand, neutralAir;
  ai.collectNeutralUnits(neutralLand, neutralAir);
  EXPECT_EQ(neutralLand, (std::list<cUnit*>{u[6]}));
  EXPECT_EQ(neutralAir, (std::list<cUnit*>{u[7]}));
  EXPECT_EQ(ai.ownNavalUnits.size(), 1u) << "the cargo ship";
  for (const auto* list : {&ai.ownLandUnits, &ai.alliedLandUnits, &ai.enemyLandUnits, &neutralLand})
    EXPECT_EQ(std::find(list->begin(), list->end(), aboard), list->end()) << "a carried unit is in no list";
  EXPECT_TRUE(w.log.contains(L"[AI C1] Wyznaczam listy jednostek"));
}

// The lists are built again each time in the nodes the last build left: a
// list that grows, shrinks or empties reads as one built for the first time.
TEST(AiLists, ABuildAgainGivesTheListsAFirstBuildGives) {
  ListsWorld w;
  const auto u = w.units("i1 i1 i2 i2\n"
                         "F1 . T2 .\n"
                         "i3 F3 i4 S4\n");
  // This one object lives through all the cases, so each build starts from what the case before
  // left in its lists.
  cCountryAI& kept = w.current(1);
  kept.buildUnitLists();
  // Copies the seven lists in a fixed order. Comparing two such vectors checks the order of the
  // units inside each list as well as which units are there.
  const auto listsOf = [](const cCountryAI& ai) {
    return std::vector<std::list<cUnit*>>{ai.ownLandUnits,  ai.alliedLandUnits, ai.enemyLandUnits, ai.ownAirUnits,
                                          ai.alliedAirUnits, ai.enemyAirUnits,  ai.ownNavalUnits};
  };
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The cases run in this order on one world and each change stays in force for the next, so
  // moving or dropping one alters those after it. Removing u[0] and putting it back leaves it
  // behind u[1]; the sort by column then brings it forward again, column 0 before column 1.
  const Case cases[] = {
      {"the neutral at war: its units join the enemy lists", [&] { w.war(1, 4); }},
      {"own and enemy land units into reserve", [&] {
         static_cast<cJednostka*>(u[0])->inReserve = true;
         static_cast<cJednostka*>(u[2])->inReserve = true;
       }},
      {"every air unit into reserve: the air lists empty", [&] {
         for (cUnit* x : u)
           if (x->isAir()) static_cast<cJednostka*>(x)->inReserve = true;
       }},
      {"all back from reserve", [&] {
         for (cUnit* x : u)
           if (!x->isNaval()) static_cast<cJednostka*>(x)->inReserve = false;
       }},
      // The game's lists themselves: the walk reads them afresh once changed.
      {"an own land unit taken off the game's list", [&] { w.game.landUnits.remove(asLand(u[0])); }},
      {"and put back at its end", [&] { w.game.landUnits.push_back(asLand(u[0])); }},
      {"the game's land list sorted by column: the own units in their first order again",
       [&] { w.game.landUnits.sort([](const cUnit* a, const cUnit* b) { return a->hexX < b->hexX; }); }},
      {"a new own ship", [&] { w.fleet(1, -1, {unit_type::kCruiser}); }},
  };
  for (const Case& c : cases) {
    c.change();
    kept.buildUnitLists();
    // The yardstick: a second AI for the same country and game that has never built its lists. It
    // is made anew in each round, after the change, so both objects read the same state of the
    // game.
    cCountryAI fresh(w.game, kept.getCountry());
    fresh.buildUnitLists();
    EXPECT_EQ(listsOf(kept), listsOf(fresh)) << c.what;
  }
}

TEST(AiLists, OwnLandUnitsStrongestFirstTiesKeepTheirOrder) {
  ListsWorld w;
  const auto u = w.units("i1 i1 i1 i1\n");
  // Effective strengths 30, 50, 30, 50 (the picture's units answer their
  // strength share): 50, 50, 30, 30 in list order.
  static_cast<cJednostkaLadowa*>(u[0])->strength = 30;
  static_cast<cJednostkaLadowa*>(u[1])->strength = 50;
  static_cast<cJednostkaLadowa*>(u[2])->strength = 30;
  static_cast<cJednostkaLadowa*>(u[3])->strength = 50;
  // The strengths above are written straight into the field, so the effectiveness has to be worked
  // out again before the build sorts by it.
  for (cUnit* unit : u) static_cast<cJednostkaLadowa*>(unit)->updateEffectiveness();
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  // A list has no index access, so the order is checked on a copy. The size is asserted first
  // because the lines after it read the elements 0 to 3.
  std::vector<cUnit*> got(ai.ownLandUnits.begin(), ai.ownLandUnits.end());
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0], u[1]);
  EXPECT_EQ(got[1], u[3]);
  EXPECT_EQ(got[2], u[0]);
  EXPECT_EQ(got[3], u[2]);
}

TEST(AiLists, AtPeaceTheEnemyListsAreEmpty) {
  AiWorld w("p1 p2\n", {0, 0});
  w.units("i1 i2\n");
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  EXPECT_TRUE(ai.enemyLandUnits.empty());
  std::list<cUnit*> neutralLand, neutralAir;
  ai.collectNeutralUnits(neutralLand, neutralAir);
  // With no war declared, country 2's unit is neither own, allied nor enemy, so it is collected as
  // neutral.
  EXPECT_EQ(neutralLand.size(), 1u);
  // The largest 32-bit int is the answer when there is no enemy land unit at all; a caller that
  // asks for "nearer than n" needs no special case for it.
  EXPECT_EQ(ai.getDistanceToNearestEnemyLandUnit(0, 0), 2147483647);
}

TEST(AiLists, EnemyLandUnitsNearAHexLeaveOutThoseInFortsOfFive) {
  ListsWorld w;
  w.units(". . i2 i2\n"
          ". . . i2\n");
  // The three enemies stand on (2,0), (3,0) and (3,1). Level 5 takes the one on (3,0) out of the
  // count, while level 4 leaves the one on (3,1) in.
  w.hex(3, 0).fortLevel = 5;
  w.hex(3, 1).fortLevel = 4;
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  // The unit on (2,0) decides this. The range of the count includes its limit: within 2 hexes that
  // same unit is counted, and within 3 the one on (3,1) joins it.
  EXPECT_EQ(ai.getDistanceToNearestEnemyLandUnit(0, 0), 2);
  EXPECT_EQ(ai.countEnemyLandUnitsNear(0, 0, 3), 2) << "fort 5 is not counted, fort 4 is";
  EXPECT_EQ(ai.countEnemyLandUnitsNear(0, 0, 2), 1);
}

// The reach R is the country's movement points of type 4 at warfare level 3
// (6 in the fixture); withdrawing needs a distance of at least R x 0.7 = 4.
TEST(AiLists, RebaseBasePicks) {
  struct Case {
    const char* what;
    std::vector<sRebaseCandidate> candidates;
    sRebaseCandidate withdraw;
    sRebaseCandidate forward;
  };
  // Here x serves as the candidate's mark, so a failure shows which one was picked; y is 0
  // throughout.
  const auto c = [](int x, int d, int score) { return sRebaseCandidate{x, 0, d, score}; };
  // A default-built candidate is the answer for "no base fits".
  const sRebaseCandidate none{};
  // Each list is put to both picks. Withdrawing takes the smallest distance from 4 up, then the
  // higher score, then the earlier entry. Going forward needs a distance above 6 and looks at the
  // score first. In the last case the base at distance 6 with score 9 is near enough to withdraw
  // to but not beyond R, so forward chooses between 3 and 5 and takes the 5.
  const Case cases[] = {
      {"none", {}, none, none},
      {"all too near", {c(1, 3, 9), c(2, 2, 9)}, none, none},
      {"the nearest safe one", {c(1, 9, 1), c(2, 4, 1), c(3, 5, 1)}, c(2, 4, 1), c(1, 9, 1)},
      {"equal distance: the higher score", {c(1, 4, 1), c(2, 4, 3), c(3, 4, 2)}, c(2, 4, 3), none},
      {"equal distance and score: the first", {c(1, 7, 2), c(2, 7, 2)}, c(1, 7, 2), c(1, 7, 2)},
      {"forward: beyond R, the highest score", {c(1, 6, 9), c(2, 7, 3), c(3, 8, 5)}, c(1, 6, 9), c(3, 8, 5)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ListsWorld w;
    vsk::test::setRule(w.country(1).rules, "MovementPointsForLandUnitOnWarfareLevels/UnitType4[3]", 6);
    cCountryAI& ai = w.current(1);
    EXPECT_EQ(ai.pickWithdrawBase(k.candidates), k.withdraw);
    EXPECT_EQ(ai.pickForwardBase(k.candidates), k.forward);
  }
}

// A forward base is one with enemies near: a count of 0 never wins, however
// far or early it stands.
TEST(ForwardBase, AnEnemyCountOfZeroNeverWins) {
  const auto c = [](int x, int d, int score) { return sRebaseCandidate{x, 0, d, score}; };
  const struct {
    const char* what;
    std::vector<sRebaseCandidate> candidates;
    sRebaseCandidate forward;
  } cases[] = {
      {"only empty bases", {c(1, 9, 0), c(2, 8, 0)}, sRebaseCandidate{}},
      {"an empty base first", {c(1, 9, 0), c(2, 8, 2)}, c(2, 8, 2)},
      {"a negative count", {c(1, 9, -1)}, sRebaseCandidate{}},
      {"ties: the first above 0", {c(1, 9, 0), c(2, 7, 1), c(3, 8, 1)}, c(2, 7, 1)},
  };
  ListsWorld w;
  // With a reach of 6 the distances used here, 7 to 9, all lie beyond it, so the score and the
  // place in the list alone decide.
  vsk::test::setRule(w.country(1).rules, "MovementPointsForLandUnitOnWarfareLevels/UnitType4[3]", 6);
  cCountryAI& ai = w.current(1);
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const sRebaseCandidate got = ai.pickForwardBase(k.candidates);
    EXPECT_EQ(got, k.forward);
    // x tells the candidates apart, so this check holds whichever fields the comparison above
    // looks at.
    EXPECT_EQ(got.x, k.forward.x);
  }
}

TEST(AiLists, EnemyShipsInZones) {
  ListsWorld w;
  const int z1 = w.zone(0, 2), z2 = w.zone(1, 2), z3 = w.zone(2, 2);
  w.fleet(2, z1, {unit_type::kCruiser});   // enemy
  w.fleet(3, z2, {unit_type::kCruiser});   // ally
  w.fleet(4, z3, {unit_type::kCruiser});   // neutral
  cCountryAI& ai = w.current(1);
  // The zone queries are asked without a buildUnitLists before them; they do not depend on the
  // unit lists being built.
  EXPECT_TRUE(ai.hasEnemyShipsInZone(z1));
  EXPECT_FALSE(ai.hasEnemyShipsInZone(z2));
  EXPECT_FALSE(ai.hasEnemyShipsInZone(z3));
  // The 99 shows that the filter appends to the caller's vector and does not clear it first.
  std::vector<int> out{99};
  ai.filterZonesWithEnemyShips({z3, z2, z1}, out);
  EXPECT_EQ(out, (std::vector<int>{99, z1}));
}

TEST(AiLists, Collectors) {
  ListsWorld w;
  w.fleet(1, -1, {unit_type::kCruiser, unit_type::kSubmarine});
  w.fleet(2, -1, {unit_type::kCruiser});
  auto* ready = w.land(1, 0, 0);
  auto* later = w.land(1, 1, 0);
  auto* air = w.air(1, 0, 1);
  w.game.moveToReservePool(ready);
  w.game.moveToReservePool(later);
  w.game.moveToReservePool(air);
  // Set after the move to the pool, so nothing the move does can overwrite it. A reserve unit that
  // still has turns to wait is not collected, which leaves "ready" as the one land unit.
  later->availableInTurns = 2;
  // Returns the pointer it has put into the game's list, so that the result can be compared by
  // identity.
  auto commander = [&](int country, int kind, int state) {
    auto* c = new cCommander();
    c->countryId = country;
    c->kind = kind;
    c->state = state;
    w.game.commanders.push_back(c);
    return c;
  };
  // The three commanders after this one each differ from it in a single point: assigned already,
  // another kind, another country. Each condition of the collector is thus tested by itself.
  cCommander* free = commander(1, 0, cCommander::kNotAssigned);
  commander(1, 0, cCommander::kAssigned);
  commander(1, 1, cCommander::kNotAssigned);
  commander(2, 0, cCommander::kNotAssigned);

  cCountryAI& ai = w.current(1);
  std::list<cFleet*> fleets;
  ai.collectOwnFleets(fleets);
  EXPECT_EQ(fleets.size(), 1u);
  std::list<cUnit*> ships, land, planes;
  ai.collectOwnShips(ships);
  EXPECT_EQ(ships.size(), 2u);
  ai.collectReserveLandUnits(land);
  EXPECT_EQ(land, (std::list<cUnit*>{ready}));
  ai.collectReserveAirUnits(planes);
  EXPECT_EQ(planes, (std::list<cUnit*>{air}));
  std::list<cCommander*> commanders;
  ai.collectFreeCommanders(commanders, 0);
  EXPECT_EQ(commanders, (std::list<cCommander*>{free}));
}

// Supply ports: a port of the country or an ally with a railway link to one
// of the country's supply sources, or (for an alliance member) its leader's.
TEST(AiLists, SupplyPortsOfANeutralALeaderAndAMember) {
  // 1 the Axis leader, 2 an Axis member, 3 neutral.
  AiWorld w("p1 p1 p2 p2 p3 p3\n", {5, 2, 0});
  cCity* leaderSource = w.city(0, 0, 10, cCity::kSupply);
  cCity* leaderPort = w.city(1, 0, 10, cCity::kPort);
  cCity* memberPort = w.city(2, 0, 10, cCity::kPort);
  cCity* memberSupplyPort = w.city(3, 0, 10, cCity::kSupplyPort);
  cCity* neutralSource = w.city(4, 0, 10, cCity::kSupply);
  cCity* neutralPort = w.city(5, 0, 10, cCity::kPort);
  w.finishCities();
  // The first argument is the country the group counts for. The leader's port shares no group of
  // country 2 with a source, so the member does not get it although an ally owns it.
  w.railGroup(1, {leaderSource, leaderPort});
  w.railGroup(2, {leaderSource, memberPort});
  w.railGroup(3, {neutralSource, neutralPort});
  struct Case {
    int country;
    std::vector<cCity*> ports;
  };
  const Case cases[] = {
      {1, {leaderPort}},
      // The member's own supply port is a source and a port; the leader's
      // source reaches its other port.
      {2, {memberPort, memberSupplyPort}},
      {3, {neutralPort}},
  };
  // A second group beside the one above, with a single city in it. The supply port is its own
  // source, so it needs no link to another city.
  w.railGroup(2, {memberSupplyPort});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.country);
    std::vector<cCity*> ports;
    w.current(c.country).collectSupplyPorts(ports);
    EXPECT_EQ(ports, c.ports);
  }
  // Written while the member, country 2, is asked: the Axis has country 1 as its leader, and -1
  // stands for an alliance without one.
  EXPECT_TRUE(w.log.contains(L" ID_LIDERA_ALIANTOW (-1) ID_LIDERA_OS (1) ID_LIDERA_KOMITERNU (-1) NASZE_ID (2) ID_SOJUSZU ( "));
  // City1 and City5 are leaderPort and neutralPort, counted from 0 along the row.
  EXPECT_TRUE(w.log.contains(L" Miasto City1 Typ 0 Wlasciciel: 1 "));
  EXPECT_TRUE(w.log.contains(L" Miasto City5 Typ 0"));
}

}  // namespace
}  // namespace ai_test
