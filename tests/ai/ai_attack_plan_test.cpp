// Land attack planning: the plan order, thresholds and vetoes, the air
// support count, the obvious moves and the plans against a target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "ai/attack_world.h"
#include "core/text.h"
#include "framework/random.h"
#include "world/hex_geometry.h"
#include "game/sim.h"
#include "support/europe1939.h"
#include "units/attack_plan.h"
#include "world/city.h"

namespace ai_test {
namespace {

// Raw draws of the generator, in order.
struct RawDraws : vsk::DrawSource {
  std::vector<int> draws;
  std::size_t next = 0;
  // Becomes the generator's source on construction and hands back the default on destruction, not
  // whatever source was set before; two of these must not overlap.
  explicit RawDraws(std::vector<int> d) : draws(std::move(d)) { vsk::setDrawSource(this); }
  ~RawDraws() override { vsk::setDrawSource(nullptr); }
  // Past the script every draw is 0 and next stays where it is, so next tells how many scripted
  // draws were used.
  int nextDraw() override { return next < draws.size() ? draws[next++] : 0; }
};

// Columns are compared first, then whether the target is in a city, then the cost. A city target
// at cost 9 therefore still comes after an open one at cost 0 in the same column. Equal plans
// answer false both ways, which a standard sort requires of its comparison.
TEST(AiAttackPlan, OrderTheBestPlanLast) {
  AttackWorld w;
  cUnit* open = w.at(2, 1, 1);
  cUnit* inCity = w.at(2, 5, 5);
  w.city(5, 5);
  struct Case {
    int column;
    cUnit* target;
    int cost;
    int otherColumn;
    cUnit* otherTarget;
    int otherCost;
    bool before;
  } cases[] = {
      {3, inCity, 0, 4, open, 9, true},      // a lower column first
      {4, open, 9, 3, inCity, 0, false},
      {4, open, 0, 4, inCity, 9, true},      // equal columns: the city target later
      {4, inCity, 9, 4, open, 0, false},
      {4, open, 5, 4, open, 2, true},        // neither in a city: the dearer first
      {4, inCity, 2, 4, inCity, 5, false},
      {4, open, 2, 4, open, 2, false},       // equal: neither goes before
  };
  for (const Case& c : cases) {
    sAIAttackPlan a, b;
    a.column = c.column;
    a.target = c.target;
    a.cost = c.cost;
    b.column = c.otherColumn;
    b.target = c.otherTarget;
    b.cost = c.otherCost;
    EXPECT_EQ(a.goesBefore(b), c.before) << c.column << " " << c.cost << " vs " << c.otherColumn << " " << c.otherCost;
  }
}

// Column 5 is enough by itself. Below that, a plan needs at least column 3 together with at least
// 4 good strikes: 3 with 4 runs, 3 with 3 does not, and 2 fails even with 9.
TEST(AiAttackPlan, ThresholdsFiveThreeFour) {
  const int limits[3] = {5, 3, 4};
  struct Case {
    int column, goodStrikes;
    bool runs;
  } cases[] = {{5, 0, true}, {7, 0, true}, {3, 3, false}, {3, 4, true}, {4, 9, true}, {2, 9, false}, {4, 0, false}};
  for (const Case& c : cases) {
    sAIAttackPlan p;
    p.column = c.column;
    p.goodAirStrikes = c.goodStrikes;
    EXPECT_EQ(p.meetsThresholds(limits), c.runs) << c.column << " with " << c.goodStrikes;
  }
}

// A plan is unsafe when both hold: no own unit within MaxCoveringUnitDistance of the target, and
// the cheapest approach not below MaxSafeMoveCost. A cost equal to the limit is already too dear,
// so 5 against 5 is unsafe and 4 is not.
TEST(AiAttackPlan, UnsafeOnlyWithoutCoverAndWithDearApproaches) {
  AttackWorld w;
  w.country(1).aiData.MaxCoveringUnitDistance = 2;
  w.country(1).aiData.MaxSafeMoveCost = 5;
  cUnit* target = w.at(2, 3, 3);
  sAIAttackPlan p;
  p.reset();  // empty slots cost 9999
  p.countryId = 1;
  p.target = target;
  p.approaches[0].cost = 5;
  p.approaches[1].cost = 7;
  EXPECT_TRUE(p.isUnsafe()) << "no cover, cheapest approach 5";
  p.approaches[2].cost = 4;
  EXPECT_FALSE(p.isUnsafe()) << "an approach below MaxSafeMoveCost";
  // Raises the cheapest approach back to 5, so that from here on only the cover can make the plan
  // safe.
  p.approaches[2].cost = 9;
  sAIAttackPlan none;
  none.reset();
  none.countryId = 1;
  none.target = target;
  EXPECT_TRUE(none.isUnsafe()) << "no approach counts as 666";
  // The far unit is placed first and stays on the map, so the near one, at distance 2, is what
  // turns the answer.
  const std::vector<sHexCoord> far = w.ring(3, 3, 3), near = w.ring(3, 3, 2);
  w.at(1, far[0].x, far[0].y);
  EXPECT_TRUE(p.isUnsafe()) << "a unit beyond the covering distance";
  w.at(1, near[0].x, near[0].y);
  EXPECT_FALSE(p.isUnsafe()) << "covered";
}

// Mode 0 spares nothing, mode 1 spares a target standing in a listed city, and mode 2 also spares
// a target supplied from one. The unit at (0, 0) is in a city too, but an unlisted one that is its
// own supply source, so mode 2 does not protect it.
TEST(AiAttackPlan, SparedCitiesByMode) {
  AttackWorld w;
  cCity* listed = w.city(3, 3);
  cCity* other = w.city(0, 0);
  w.country(1).aiData.DoNotAttackCities = {listed};
  cJednostkaLadowa* inListed = w.at(2, 3, 3);
  cJednostkaLadowa* suppliedFromListed = w.at(2, 5, 5);
  suppliedFromListed->supplySourceX = 3;
  suppliedFromListed->supplySourceY = 3;
  cJednostkaLadowa* elsewhere = w.at(2, 0, 0);
  elsewhere->supplySourceX = other->x;
  elsewhere->supplySourceY = other->y;
  struct Case {
    int mode;
    cUnit* target;
    bool spared;
  } cases[] = {
      {0, inListed, false},           {1, inListed, true},  {1, suppliedFromListed, false},
      {2, suppliedFromListed, true},  {2, inListed, true},  {2, elsewhere, false},
  };
  for (const Case& c : cases) {
    w.country(1).aiData.DoNotAttackCitiesMode = c.mode;
    sAIAttackPlan p;
    p.countryId = 1;
    p.target = c.target;
    EXPECT_EQ(p.isSpared(), c.spared) << "mode " << c.mode << " " << c.target->name;
  }
}

TEST(AiAttackPlan, AirSupportAndGoodStrikes) {
  AttackWorld w;
  cUnit* target = w.at(2, 3, 3);
  cUnit* strong = w.air(1, 3, 0, unit_type::kTacticalBomber, 10);
  cUnit* weak = w.air(1, 4, 0, unit_type::kTacticalBomber, 5);
  w.air(1, 2, 0, unit_type::kTacticalBomber, 2);                    // too weak
  w.air(1, 0, 6, unit_type::kTacticalBomber, 10)->actionPoints = 0;  // no points
  w.air(1, 6, 6, unit_type::kFighter, 10);                           // not a bomber
  cUnit* fighter = w.air(2, 3, 6, unit_type::kFighter, 10);
  w.air(2, 4, 6, unit_type::kFighter, 5);  // not above half of 10
  // A bomber's strikes count as good when its strength and level, divided by those of the
  // interceptor, reach this share.
  w.rule("AirstrikeConsideredEffective/StrengthAndLevel", 0.7);
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  sAIAttackPlan p;
  p.countryId = 1;
  p.target = target;
  p.collectSupporters(ai);
  p.collectInterceptors(ai);
  // Lists compare in order as well, so supporters must come out as the unit lists give them.
  EXPECT_EQ(p.supporters, (std::list<cUnit*>{strong, weak}));
  EXPECT_EQ(p.interceptors, (std::list<cUnit*>{fighter}));
  // 11/11 counts, 6/11 does not (a whole-number quotient would count
  // neither): the strong bomber's two points.
  p.countGoodAirStrikes();
  EXPECT_EQ(p.goodAirStrikes, 2);
  // The plan holds pointers, so the weakened fighter is seen by the next count without collecting
  // again. Now both bombers qualify with two points each; the result 4, and not 6, also shows that
  // a count replaces the earlier one.
  static_cast<cJednostka*>(fighter)->strength = 0;
  static_cast<cJednostka*>(fighter)->level = 0;
  p.countGoodAirStrikes();
  EXPECT_EQ(p.goodAirStrikes, 4) << "an interceptor worth nothing stops nothing";
  p.interceptors.clear();
  p.countGoodAirStrikes();
  EXPECT_EQ(p.goodAirStrikes, 4);
  cUnit* airTarget = w.air(2, 5, 3, unit_type::kFighter, 10);
  p.target = airTarget;
  // Collecting again must also empty the list, which still held both bombers from the land target.
  p.collectSupporters(ai);
  EXPECT_TRUE(p.supporters.empty()) << "no strikes against air units";
}

// A plan's print, line for line: the target, every move, the aircraft on
// either side, and the short line of the sorted list.
TEST(AiAttackPlan, APlanPrintsItsMovesAndItsAircraft) {
  AttackWorld w;
  cUnit* target = w.at(2, 3, 3, 50);
  target->name = L"\u0141\u00f3d\u017a 1st";
  cJednostkaLadowa* stepper = w.next(1, target, 2);
  stepper->name = L"Step";
  cJednostkaLadowa* attacker = w.at(1, 4, 0);
  attacker->name = L"Attacker";
  cJednostka* bomber = static_cast<cJednostka*>(w.air(1, 3, 0, unit_type::kTacticalBomber, 10));
  bomber->name = L"Bomber";
  bomber->level = 2;
  bomber->actionPoints = 4;
  cJednostka* fighter = static_cast<cJednostka*>(w.air(2, 3, 6, unit_type::kFighter, 10));
  fighter->name = L"Fighter";
  // A negative value checks that the points are printed as they stand, not clipped to 0.
  fighter->actionPoints = -1;
  w.current(1);
  sAIAttackPlan p;
  p.countryId = 1;
  p.target = target;
  p.cost = 12;
  p.column = 3;
  p.goodAirStrikes = 2;
  // The printed direction is the index in the array, not the fourth value of the entry: this one
  // prints "kier 2" although it holds 1, and the approach below prints "kier 5" although it holds
  // 0.
  p.departures[2] = {stepper, 4, 4, 1, 3};
  p.approaches[5] = {attacker, 2, 3, 0, 9};
  p.supporters = {bomber};
  p.interceptors = {fighter};
  std::size_t from = 0;
  {
    // Earlier lines stay in the capture, so only what follows this position is compared. The block
    // gives up the lock before print, whose lines have to enter the same log.
    const std::lock_guard lock(vsk::test::LogCapture::mutex());
    from = vsk::test::LogCapture::lines().size();
  }
  p.print();
  p.printShort();
  // Strengths are taken from getStrength, so the print is tied to that value and not to the raw
  // strength field.
  const std::vector<std::wstring> expected = {
      L"[AI " + w.country(1).getLocalizedName() + L"] == Wydruk planu ataku ==",
      L"Cel: \u0141\u00f3d\u017a 1st (3,3). KOSZT=12, KOL=3:1",
      L"Ruchy:",
      L"Odejscie Step -> (4,4), kier 2, koszt 3",
      L"Podejscie Attacker -> (2,3), kier 5, koszt 9",
      L"W\u0142asne jednostki zdolne do wspomagaj\u0105cego air-strike'u:",
      L"Bomber: sila=" + std::to_wstring(bomber->getStrength()) + L", level=2, PA=4",
      L"Wrogie jednostki zdolne do intercepcji air-strike'u:",
      L"Fighter: sila=" + std::to_wstring(fighter->getStrength()) + L", level=" + std::to_wstring(fighter->level) +
          L", PA=-1",
      L"Ilosc dobrych nalotow = 2",
      L"[AI] == Koniec wydruku planu ataku ==",
      L"Cel=\u0141\u00f3d\u017a 1st Kolumna=3:1 Miasto=NIE Koszt=12",
  };
  const std::lock_guard lock(vsk::test::LogCapture::mutex());
  const std::vector<std::wstring>& lines = vsk::test::LogCapture::lines();
  ASSERT_GE(lines.size(), from);
  // The whole tail is compared, so an extra line fails the test just as a wrong one does.
  EXPECT_EQ(std::vector<std::wstring>(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end()), expected);
}

// A railway on row 1: (2, 1) and (4, 1) are enemy hexes next to the own
// units on (2, 2) and (4, 2)... see each case.
struct RailWorld : AttackWorld {
  // The "=" marks a railway, which puts the two enemy railway hexes at columns 2 and 4 of the
  // second row, row 1. The unit on (3, 2) used below touches both.
  RailWorld()
      : AttackWorld("p1 p1 p1 p1 p1 p1\n"
                    "p1 p1 p2= p1 p2= p1\n"
                    "p1 p1 p1 p1 p1 p1\n"
                    "p1 p1 p1 p1 p1 p1\n") {}
};

// Each row after the first breaks a single condition. Where a row changes the map it has to change
// both railway hexes, since one left open would still draw the unit.
TEST(AiAttackPlan, ObviousMovesOntoEnemyRailways) {
  struct Case {
    const char* what;
    void (*setUp)(RailWorld&, cJednostkaLadowa*);
    bool moves;
  } cases[] = {
      {"an empty enemy railway hex next to an unmoved unit", [](RailWorld&, cJednostkaLadowa*) {}, true},
      {"no railway", [](RailWorld& w, cJednostkaLadowa*) { w.hex(2, 1).railroad = w.hex(4, 1).railroad = 0; }, false},
      {"not at war", [](RailWorld& w, cJednostkaLadowa*) { w.game.relations.setWar(1, 2, false); }, false},
      {"occupied", [](RailWorld& w, cJednostkaLadowa*) { w.at(2, 2, 1); w.at(2, 4, 1); }, false},
      {"the unit has moved", [](RailWorld&, cJednostkaLadowa* u) { u->actionPoints = 5; }, false},
      {"the unit stands in a city", [](RailWorld& w, cJednostkaLadowa*) { w.city(3, 2); }, false},
  };
  for (const auto& c : cases) {
    RailWorld w;
    cJednostkaLadowa* u = w.at(1, 3, 2);
    // Runs before the lists are built, so that they already reflect the changed world.
    c.setUp(w, u);
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    // The search for obvious moves reads the reach list, so the list has to be built first, and
    // that in turn needs the unit lists.
    ai.buildReachList(false);
    const bool moved = ai.findObviousMove();
    EXPECT_EQ(moved, c.moves) << c.what;
    // Both railway hexes lie on row 1 and the unit starts on row 2, so the row alone shows whether
    // it moved.
    EXPECT_EQ(u->hexY == 1, c.moves) << c.what;
    // The heading is logged even when no move is found.
    EXPECT_TRUE(w.log.contains(L"[AI-RO] SZUKANIE RUCH\u00d3W OCZYWISTYCH"));
  }
}

TEST(AiAttackPlan, ObviousMoveTiesGoToAnOddDraw) {
  // Both railway hexes score 1 + their railway neighbours alike.
  for (const int draw : {1, 2}) {
    RailWorld w;
    cJednostkaLadowa* u = w.at(1, 3, 2);
    // Which hexes of the next row touch (3, 2) depends on how the columns are staggered, so the
    // tie is confirmed before it is relied on.
    ASSERT_EQ(vsk::hexDistance(3, 2, 2, 1), 1);
    ASSERT_EQ(vsk::hexDistance(3, 2, 4, 1), 1);
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    ai.buildReachList(false);
    // Installed after the lists are built, so the one scripted draw is left for the tie.
    RawDraws draws({draw});
    ASSERT_TRUE(ai.findObviousMove());
    EXPECT_EQ(draws.next, 1u) << "one roll for the one tie";
    // The reach list meets (2, 1) before (4, 1): an odd draw replaces it.
    EXPECT_EQ(u->hexX, draw % 2 == 1 ? 4 : 2) << "draw " << draw;
  }
}

// A refused move costs nothing, so the unit still has its 6 points and the same move would look
// just as good next time. The computer player has to remember what it has offered, or the pass
// would try it without end.
TEST(AiAttackPlan, ARefusedObviousMoveIsOfferedOncePerPass) {
  RailWorld w;
  cJednostkaLadowa* u = w.at(1, 3, 2);
  // The move ends at once, the unit never leaving its hex.
  w.game.temp.computerMoveWaiter = [&] { w.game.writeGameStateSilently(game_state::kComputerMove - 1); };
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.buildReachList(false);
  EXPECT_FALSE(ai.findObviousMove());
  EXPECT_EQ(w.hex(3, 2).unit, u) << "back on its hex";
  EXPECT_EQ(u->actionPoints, 6);
  // The rebuilt list is there to offer the move again, so only the memory of the first offer can
  // hold it back.
  ai.buildReachList(false);
  EXPECT_FALSE(ai.findObviousMove());
  EXPECT_EQ(ai.obviousMovesOffered(), 1u);
}

// A full attacker is worth 10: the first gives 10/2 = 5, and the second gives 20/2 = 10, cut to 7.
// The sides are taken in order, so the third unit is not needed.
TEST(AiAttackPlan, TheAdjacentPlanStopsAtColumnSeven) {
  AttackWorld w;
  cUnit* target = w.at(2, 3, 3, 20);  // worth 2: each attacker adds 5
  cUnit* first = w.next(1, target, 0);
  cUnit* second = w.next(1, target, 1);
  w.next(1, target, 2);
  cUnit* spent = w.next(1, target, 3);
  static_cast<cJednostka*>(spent)->attacked = true;
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.addAdjacentPlan(target);
  ASSERT_EQ(ai.attackPlans.size(), 1u);
  const sAIAttackPlan& p = ai.attackPlans.front();
  EXPECT_EQ(p.column, 7);
  EXPECT_EQ(p.approaches[0].unit, first);
  EXPECT_EQ(p.approaches[1].unit, second);
  EXPECT_EQ(p.approaches[2].unit, nullptr) << "the column had reached 7";
  // The attackers already stand beside the target, so neither the approaches nor the plan cost
  // anything.
  EXPECT_EQ(p.approaches[0].cost, 0);
  EXPECT_EQ(p.cost, 0);
  // Clearing makes front() the new plan; it also ends the reference p, which must not be used
  // below.
  ai.attackPlans.clear();
  // The first unit drops out for want of points and the second for having attacked, without the
  // unit lists being rebuilt. Only the one on side 2 is left, giving 10/2 = 5.
  static_cast<cJednostka*>(first)->actionPoints = 0;
  static_cast<cJednostka*>(second)->attacked = true;
  ai.addAdjacentPlan(target);
  EXPECT_EQ(ai.attackPlans.front().approaches[2].unit != nullptr, true) << "spent units are left out";
  EXPECT_EQ(ai.attackPlans.front().column, 5);
}

// Five own units two hexes from a target worth 5, at 100, 90, 80, 70 and
// 60 per cent: the strongest joins first, the columns go 10/5 = 2, 19/5 = 3,
// 27/5 = 5, 34/5 = 6, 40/5 = 8, cut to 7.
struct RingWorld : AttackWorld {
  cUnit* target;
  std::vector<cUnit*> own;
  RingWorld() {
    target = at(2, 3, 3, 50);
    const std::vector<sHexCoord> ring2 = ring(3, 3, 2);
    // Deliberately out of order, so that "the strongest first" has to come from the planner and
    // not from the order of placement. The strongest ends up as own[1].
    const int strengths[5] = {60, 100, 80, 70, 90};
    // Every second hex of the ring is used, which spreads the five around the target so that they
    // can come from different sides.
    for (int i = 0; i < 5; ++i) own.push_back(at(1, ring2[static_cast<std::size_t>(2 * i)].x, ring2[static_cast<std::size_t>(2 * i)].y, strengths[i]));
  }
  // The order is fixed: the reach list is made from the unit lists, and the approach lists from
  // the reach list. Approach lists are cleared before filling, or entries of an earlier call would
  // remain. Old plans go too, which invalidates references to them.
  void prepare(cCountryAI& ai, bool excludeAttacked) {
    ai.buildUnitLists();
    ai.buildReachList(excludeAttacked);
    ai.clearApproachLists();
    ai.fillApproachLists();
    ai.attackPlans.clear();
  }
};

// The approach lists built again after the target moved hold only the
// hexes beside its new hex: nothing of the earlier look at the hexes beside
// its old one is left.
TEST(AiAttackPlan, ApproachListsFollowTheTargetsHex) {
  RingWorld w;
  cCountryAI& ai = w.current(1);
  auto* target = static_cast<cJednostka*>(w.target);
  // The return to (3, 3) checks that the stay at (5, 1) leaves nothing behind either.
  for (const sHexCoord to : {sHexCoord{3, 3}, sHexCoord{5, 1}, sHexCoord{3, 3}}) {
    target->placeOnHex(to.x, to.y);
    w.prepare(ai, false);
    // Without this an empty list would let the loop below pass with nothing checked.
    EXPECT_FALSE(target->threats.empty()) << to.x << "," << to.y;
    for (const sReachEntry& e : target->threats)
      EXPECT_EQ(vsk::hexDistance(e.x, e.y, to.x, to.y), 1) << to.x << "," << to.y << ": (" << e.x << "," << e.y << ")";
  }
}

// With several sides all five join, because four reach only 34/5 = 6 and the fifth is needed for
// 7. From one side a single unit attacks, and the strongest alone gives 10/5 = 2.
TEST(AiAttackPlan, PlansFromSeveralSidesAndFromOne) {
  RingWorld w;
  cCountryAI& ai = w.current(1);
  w.prepare(ai, true);
  EXPECT_FALSE(static_cast<cJednostka*>(w.target)->threats.empty());
  ai.searchMultiSidePlans();
  ASSERT_EQ(ai.attackPlans.size(), 1u) << "no unit stands next to the target";
  const sAIAttackPlan& several = ai.attackPlans.front();
  EXPECT_EQ(several.column, 7);
  int attackers = 0;
  // Unused sides have a null unit; each one in use adds 1.
  for (const sReachEntry& a : several.approaches) attackers += a.unit != nullptr;
  EXPECT_EQ(attackers, 5);
  EXPECT_TRUE(w.log.contains(L"KOL=7:1"));

  // Prepared again to drop the first plans; the reference several is not valid after this.
  w.prepare(ai, false);
  ai.searchOneSidePlans();
  ASSERT_EQ(ai.attackPlans.size(), 1u);
  const sAIAttackPlan& one = ai.attackPlans.front();
  EXPECT_EQ(one.column, 2);
  int used = 0;
  for (const sReachEntry& a : one.approaches)
    if (a.unit) {
      ++used;
      EXPECT_EQ(a.unit, w.own[1]) << "the strongest";
      // The unit stands two hexes away, so its approach has to cost something, unlike in a plan
      // made from adjacent units.
      EXPECT_GT(a.cost, 0);
      EXPECT_EQ(one.cost, a.cost);
    }
  EXPECT_EQ(used, 1);
}

TEST(AiAttackPlan, SeriesEndsAfterTheAttackAndLogsTheSortedList) {
  RingWorld w;
  // Far above what an approach here costs, so the plan is not turned down as unsafe.
  w.country(1).aiData.MaxSafeMoveCost = 99;
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.attackFromSeveralSides();
  EXPECT_TRUE(w.log.contains(L"[AI] ATAKI WIELOKIERUNKOWE"));
  // One list means one pass that had plans. The pass after the attack finds none and prints no
  // list.
  EXPECT_EQ(w.log.count(L"================= LISTA ATAK\u00d3W WIELOKIER SORT !!!!============="), 1);
  EXPECT_TRUE(w.log.contains(L"Kolumna=7:1 Miasto=NIE"));
  // Overrun at 7:1, the target is gone; the next pass finds no plan.
  EXPECT_TRUE(std::find(w.game.landUnits.begin(), w.game.landUnits.end(), w.target) == w.game.landUnits.end());
  for (std::size_t i = 0; i < w.own.size(); ++i) EXPECT_TRUE(static_cast<cJednostka*>(w.own[i])->attacked) << i;
  ai.attackFromOneSide();
  EXPECT_TRUE(w.log.contains(L"[AI] ATAKI JEDNOKIERUNKOWE"));
}

// At war with no one the series plan nothing, but still leave every unit
// its move range as it stands: later steps read it.
TEST(AiAttackPlan, AtPeaceTheSeriesPlanNothingAndLeaveTheMoveRanges) {
  RingWorld w;
  w.game.relations.setWar(1, 2, false);
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  // Emptied first, so that any range found later must have been filled in by the series.
  for (cUnit* u : w.own) static_cast<cJednostka*>(u)->reachableHexes.clear();
  ai.attackFromSeveralSides();
  ai.attackFromOneSide();
  EXPECT_TRUE(ai.attackPlans.empty());
  // Each of the two series looks for obvious moves once, also at peace.
  EXPECT_EQ(w.log.count(L"[AI-RO] SZUKANIE RUCH\u00d3W OCZYWISTYCH"), 2);
  EXPECT_EQ(w.log.count(L"LISTA ATAK"), 0);
  for (cUnit* u : w.own) {
    auto* land = dynamic_cast<cJednostkaLadowa*>(u);
    ASSERT_NE(land, nullptr);
    // Copied, because computeMoveRange overwrites the unit's list with a fresh one to compare
    // against.
    const std::vector<sReachableHex> left = land->reachableHexes;
    EXPECT_FALSE(left.empty());
    land->computeMoveRange(true);
    EXPECT_EQ(left, land->reachableHexes);
  }
}

// Every unit at war beside a reached hex, land or air, gets each entry that
// still leaves its unit action points, in the order of the reach list; no
// other unit gets one, and at peace none does.
TEST(AiAttackPlan, ApproachListsHoldEveryEntryBesideAUnitAtWar) {
  for (const bool atWar : {true, false}) {
    RingWorld w;
    cUnit* fighter = w.air(2, 0, 6);
    cUnit* farAway = w.at(2, 6, 0);
    cCountryAI& ai = w.current(1);
    // Works out the answer the plain way, by walking the whole reach list for each enemy. An entry
    // must cost less than the unit's points: with 6 points a cost of 5 counts and 6 does not.
    // Keeping the order of the reach list matters, as the vectors are compared in order.
    const auto expected = [&](const cUnit* enemy) {
      std::vector<sReachableHex> out;
      for (const sReachEntry& e : ai.reachList)
        if (e.cost < e.unit->actionPoints && vsk::hexDistance(e.x, e.y, enemy->hexX, enemy->hexY) == 1)
          out.push_back(e);
      return out;
    };
    // Set before prepare, since the approach lists are filled according to who is at war at that
    // moment.
    w.game.relations.setWar(1, 2, atWar);
    w.prepare(ai, false);
    for (const cUnit* enemy : {w.target, fighter, farAway}) {
      const auto& threats = static_cast<const cJednostka*>(enemy)->threats;
      EXPECT_EQ(threats, atWar ? expected(enemy) : std::vector<sReachableHex>{}) << enemy->name << " war " << atWar;
    }
    // Makes sure the comparison above was not between two empty lists, for the land target and for
    // the fighter alike.
    EXPECT_EQ(static_cast<const cJednostka*>(w.target)->threats.empty(), !atWar);
    EXPECT_EQ(static_cast<const cJednostka*>(fighter)->threats.empty(), !atWar) << "the fighter is within reach";
    for (const cUnit* u : w.own) EXPECT_TRUE(static_cast<const cJednostka*>(u)->threats.empty());
  }
}

// Both plans against a target, from where the units stand and from several
// sides, carry that target's own air support: the bomber in range of the
// one, the fighter in range of the other.
TEST(AiAttackPlan, EachTargetsPlansCarryItsOwnAirSupport) {
  AttackWorld w;
  cUnit* west = w.at(2, 0, 3);
  cUnit* east = w.at(2, 6, 3);
  w.at(1, 1, 3);
  w.at(1, 5, 3);
  ASSERT_EQ(vsk::hexDistance(0, 3, 1, 3), 1);
  ASSERT_EQ(vsk::hexDistance(6, 3, 5, 3), 1);
  cUnit* bomber = w.air(1, 0, 0, unit_type::kTacticalBomber, 10);
  cUnit* fighter = w.air(2, 6, 6, unit_type::kFighter, 10);
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.buildReachList(true);
  ai.clearApproachLists();
  ai.fillApproachLists();
  ai.attackPlans.clear();
  ai.searchMultiSidePlans();
  std::map<const cUnit*, int> plans;
  for (const sAIAttackPlan& p : ai.attackPlans) {
    ++plans[p.target];
    // A separate plan collects its support directly for the same target, which shows what the
    // search should have attached.
    sAIAttackPlan fresh;
    fresh.countryId = 1;
    fresh.target = p.target;
    fresh.collectSupporters(ai);
    fresh.collectInterceptors(ai);
    fresh.countGoodAirStrikes();
    EXPECT_EQ(p.supporters, fresh.supporters) << p.target->name;
    EXPECT_EQ(p.interceptors, fresh.interceptors) << p.target->name;
    EXPECT_EQ(p.goodAirStrikes, fresh.goodAirStrikes) << p.target->name;
    // Named outright as well, because the comparison with fresh would also hold if both had
    // collected the same wrong aircraft.
    EXPECT_EQ(p.supporters, p.target == west ? std::list<cUnit*>{bomber} : std::list<cUnit*>{});
    EXPECT_EQ(p.interceptors, p.target == east ? std::list<cUnit*>{fighter} : std::list<cUnit*>{});
  }
  // One plan uses the unit where it stands and the other the approach lists.
  EXPECT_EQ(plans[west], 2);
  EXPECT_EQ(plans[east], 2);
}

TEST(AiAttackPlan, AnAttackWithoutBattleEndsTheSeries) {
  RingWorld w;
  BattleScreen screen;
  // The plan is given up at the screen, so a viewer is set below to bring the attack there.
  screen.dropPlan = true;
  w.game.temp.showActions = true;
  w.game.temp.lastHumanCountry = &w.country(2);
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.attackFromSeveralSides();
  EXPECT_EQ(w.log.count(L"LISTA ATAK\u00d3W WIELOKIER SORT"), 1) << "the target is not planned against again";
  // Shows that no battle took place, so the series did not end merely because the target was gone.
  EXPECT_FALSE(static_cast<cJednostka*>(w.target)->wasAttacked);
  // The series must come to its own end and not be cut short by the stop that logs this line.
  EXPECT_FALSE(w.log.contains(L"attack series stopped"));
}

// A several-sides series plans with the units that may still attack: one in
// a city beside the target (no reach of its own, so the target has no
// approach without the other) attacks from where it stands; one that has
// attacked this turn joins no plan, though nothing else changed since its
// range was listed.
TEST(AiAttackPlan, SeveralSidesPlanFromWhereUnitsStandWithoutThoseThatAttacked) {
  for (const bool otherAttacked : {false, true}) {
    AttackWorld w;
    // Columns are cut at 7, so a limit of 8 cannot be met either with or without air strikes. The
    // plans then stay in attackPlans, where they can be read.
    w.country(1).aiData.MultipleSideAttackPreferences[0] = 8;  // no plan is carried out
    w.country(1).aiData.MultipleSideAttackPreferences[1] = 8;
    cUnit* target = w.at(2, 3, 3);
    cUnit* inCity = w.next(1, target, 0);
    // The city keeps this unit from having a reach of its own, so it can join only from its
    // present hex.
    w.city(inCity->hexX, inCity->hexY);
    cJednostkaLadowa* other = w.at(1, 0, 6);
    // Only the flag is set and the action points stay, so the unit must be left out for having
    // attacked and not for lack of points.
    other->attacked = otherAttacked;
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    ai.attackFromSeveralSides();
    std::vector<std::vector<const cUnit*>> plans;
    for (const sAIAttackPlan& p : ai.attackPlans) {
      EXPECT_EQ(p.target, target) << otherAttacked;
      plans.emplace_back();
      for (const sReachEntry& a : p.approaches)
        if (a.unit) plans.back().push_back(a.unit);
    }
    // Both attackers alone give the same column and the target is in no city, so cost decides: the
    // unit that has to travel is dearer and its plan goes first.
    const std::vector<std::vector<const cUnit*>> expected =
        otherAttacked ? std::vector<std::vector<const cUnit*>>{{inCity}}
                      : std::vector<std::vector<const cUnit*>>{{other}, {inCity}};  // the dearer first
    EXPECT_EQ(plans, expected) << otherAttacked;
  }
}

// The bundled scenario's first German turn: both series run to their end
// and the plans go against Polish units.
TEST(AiAttackPlan, GermanyAttacksPolandOnTheFirstTurn) {
  vsk::test::LogCapture log;
  const std::filesystem::path folder = vsk::test::europe1939Folder();
  const std::filesystem::path old = std::filesystem::current_path();
  // The simulation is run from three levels above the scenario folder. The old directory is
  // restored right after the run and ahead of the first ASSERT, which would otherwise leave the
  // test early and keep the changed directory for later tests.
  std::filesystem::current_path(folder.parent_path().parent_path().parent_path());
  // Has to come before the simulation, which needs the computer players to take the turns.
  installComputerPlayers();
  sSimOptions options;
  options.scenario = folder;
  options.impulses = 1;
  // A fixed seed makes the same battles come out on each run.
  options.seed = 7;
  const sSimResult result = runSimulation(options);
  std::filesystem::current_path(old);
  ASSERT_TRUE(result.ok) << vsk::toUtf8(result.error);

  // The Polish land units (country 3) by name.
  std::set<std::wstring> polish;
  std::ifstream units(folder / "land_units.csv");
  for (std::string line; std::getline(units, line);) {
    // The fields are separated by semicolons in the order id, name, country. A line with fewer
    // than three fields is skipped, and so is the heading, whose third field is not "3".
    std::istringstream fields(line);
    std::string id, name, country;
    if (std::getline(fields, id, ';') && std::getline(fields, name, ';') && std::getline(fields, country, ';') &&
        country == "3")
      polish.insert(vsk::fromUtf8(name));
  }
  ASSERT_FALSE(polish.empty());

  std::vector<std::wstring> turn;
  {
    const std::lock_guard lock(vsk::test::LogCapture::mutex());
    // Turns on at Germany's heading and stays on, so the first end of turn after it closes the
    // excerpt and turns played earlier are left out.
    bool in = false;
    for (const auto& l : vsk::test::LogCapture::lines()) {
      if (l == L"[AI] Germany: NEW TURN") in = true;
      if (in) turn.push_back(l);
      if (in && l == L"[AI]: Ending turn") break;
    }
  }
  const auto has = [&](std::wstring_view text) {
    return std::any_of(turn.begin(), turn.end(), [&](const std::wstring& l) { return l.find(text) != std::wstring::npos; });
  };
  ASSERT_FALSE(turn.empty());
  EXPECT_TRUE(has(L"[AI] ATAKI WIELOKIERUNKOWE"));
  EXPECT_TRUE(has(L"================= LISTA ATAK\u00d3W WIELOKIER SORT !!!!============="));
  EXPECT_TRUE(has(L"[AI] ATAKI JEDNOKIERUNKOWE"));
  EXPECT_TRUE(has(L"===BATTLE END==="));
  EXPECT_FALSE(has(L"attack series stopped"));
  // Without a closing line the excerpt would run to the end of the log, so this shows that the
  // turn was finished.
  EXPECT_EQ(turn.back(), L"[AI]: Ending turn");
  int againstPoland = 0;
  for (const auto& l : turn)
    if (l.rfind(L"Cel: ", 0) == 0) {
      // Takes the name between "Cel: " and the coordinates: "Cel: Bomber (3,3)." gives "Bomber".
      // The short line of the sorted list starts with "Cel=" and is not matched.
      const std::wstring name = l.substr(5, l.find(L" (") - 5);
      againstPoland += polish.count(name) ? 1 : 0;
    }
  EXPECT_GT(againstPoland, 0);
}

}  // namespace
}  // namespace ai_test
