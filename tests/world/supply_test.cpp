// The supply calculation on small world pictures: city offers, the source
// search, the grace period, the convoy step, and the supply from harbours,
// ships and bombers.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <stdexcept>
#include <vector>

#include "framework/random.h"
#include "units/fleet.h"
#include "world/supply_fixture.h"

namespace vsk::test {
namespace {

// A full end-of-impulse supply pass.
void runAll(SupplyWorld& w) {
  w.calc.calculate();
  w.calc.supplyFromMulberries();
  w.calc.supplyFromShips();
  w.calc.supplyFromAirUnits();
}

int offer(const cCity* c, int countryId) { return c->supplyByCountry.at(static_cast<std::size_t>(countryId - 1)); }

TEST(Supply, UnitOnItsOwnSupplyCity) {
  SupplyWorld w({{.alliance = 4}}, "p1= p1 p1");
  w.city(0, 0, cCity::kSupply, 3);
  cJednostkaLadowa* u = w.land(1, 0, 0);
  runAll(w);
  EXPECT_EQ(u->supplyLevel, 10);
  EXPECT_EQ(u->supplySourceX, 0);
  EXPECT_EQ(u->supplySourceY, 0);
  EXPECT_EQ(u->turnsWithoutSupply, 0);
  EXPECT_TRUE(w.calc.grid.allZero());
}

TEST(Supply, SearchBySupplyWeighsOfferAgainstCost) {
  // The unit at (2, 0): A two steps west, B five steps east.
  SupplyWorld w({{.alliance = 4}}, "p1 p1 p1 p1 p1 p1 p1 p1");
  cCity* a = w.city(0, 0);
  cCity* b = w.city(7, 0);
  cJednostkaLadowa* u = w.land(1, 2, 0);
  w.calc.resetCityTables();
  a->supplyByCountry[0] = 10;
  struct Case {
    int offerB;
    const cCity* expected;
    int distance;
  };
  for (const Case& k : {Case{15, b, 5}, Case{12, a, 2}, Case{13, a, 2}}) {
    b->supplyByCountry[0] = k.offerB;
    const sSupplySource s = w.calc.findSourceBySupply(u, 1, 1);
    EXPECT_EQ(s.city, k.expected) << k.offerB;
    EXPECT_EQ(s.distance, k.distance) << k.offerB;
    EXPECT_TRUE(w.calc.grid.allZero());
  }
  // By distance: the last city reached within the limit.
  EXPECT_EQ(w.calc.findSourceByDistance(u, 1, 1).city, b);
  w.setRule(1, rule::kMaximumSupply, 4);
  EXPECT_EQ(w.calc.findSourceByDistance(u, 1, 1).city, a);
}

TEST(Supply, SearchOrderDecidesTies) {
  // Two cities one step away, south and north-east of the unit at (2, 1),
  // both offering 10: the search tries south before north-east.
  SupplyWorld w({{.alliance = 4}}, "p1 p1 p1 p1 p1\np1 p1 p1 p1 p1\np1 p1 p1 p1 p1");
  cCity* south = w.city(2, 2);
  cCity* northEast = w.city(3, 1);
  cJednostkaLadowa* u = w.land(1, 2, 1);
  w.calc.resetCityTables();
  south->supplyByCountry[0] = northEast->supplyByCountry[0] = 10;
  EXPECT_EQ(w.calc.findSourceBySupply(u, 1, 1).city, south);
}

TEST(Supply, StepCostsOfTheUnitsCountryAndTheirFloor) {
  // Forest costs 3 and plain 0 (counted as 1): the city two hexes away over
  // forest and plain lies at 4.
  SupplyWorld w({{.alliance = 4}}, "p1 f1 p1");
  w.setRule(1, rule::kStepCost + 0, 0);
  w.setRule(1, rule::kStepCost + 1, 3);
  cCity* c = w.city(2, 0);
  cJednostkaLadowa* u = w.land(1, 0, 0);
  const sSupplySource s = w.calc.findSourceByDistance(u, 1, 1);
  EXPECT_EQ(s.city, c);
  EXPECT_EQ(s.distance, 4);
}

// Countries: 1 Allies member, 2 Allies leader, 3 Axis.
//   S X Y Z | N | W L M
// S, L supply cities (S of 1, L of the leader); railroads on S, X, Z.
TEST(Supply, CityOffers) {
  SupplyWorld w({{.alliance = 1}, {.alliance = 4}, {.alliance = 2}}, "p1= p1= p1 p1= p3 p1 p2 p1");
  cCity* s = w.city(0, 0, cCity::kSupply, 0);
  cCity* x = w.city(1, 0, cCity::kNormal, 0);
  cCity* y = w.city(2, 0, cCity::kNormal, 7);
  cCity* z = w.city(3, 0, cCity::kNormal, 2);
  cCity* n = w.city(4, 0, cCity::kNormal, 3);
  cCity* wc = w.city(5, 0, cCity::kNormal, 3);
  cCity* l = w.city(6, 0, cCity::kSupply, 0);
  cCity* m = w.city(7, 0, cCity::kPort, 1);
  w.calc.calculate();
  struct Case {
    const cCity* city;
    int country, expected;
    const char* why;
  };
  const Case cases[] = {
      {s, 1, 10, "the source itself, on a railroad"},
      {x, 1, 10, "rail-joined to the source"},
      {y, 1, 7, "overland only: its own supply above the share"},
      {z, 1, 5, "railroad not joined to the source: the share"},
      {wc, 1, 5, "the leader's supply city is the source"},
      {l, 1, 5, "the leader's city, off the railroad"},
      {m, 1, 5, "a port in the leader's group"},
      {s, 2, 0, "the leader does not draw on a member's city"},
      {y, 2, 7, "no source: own supply"},
      {n, 3, 3, "a group without a source"},
      {n, 1, 0, "in no group of the alliance"},
  };
  for (const Case& k : cases) EXPECT_EQ(offer(k.city, k.country), k.expected) << k.why;
}

// Every supply city feeds the railways it stands on: one cut off from the
// rest (a besieged city that comes first in the group's order) does not put
// the cities rail-joined to another supply city on the share.
TEST(Supply, EverySupplyCityFeedsItsOwnRailNetwork) {
  struct Case {
    const cCity* city;
    int country, expected;
    const char* why;
  };
  {
    SupplyWorld w({{.alliance = 1}, {.alliance = 4}}, "p1= p1 p1= p1= p1");
    cCity* cutOff = w.city(0, 0, cCity::kSupply, 0);
    cCity* second = w.city(2, 0, cCity::kSupply, 0);
    cCity* joined = w.city(3, 0, cCity::kNormal, 0);
    cCity* overland = w.city(4, 0, cCity::kNormal, 2);
    w.calc.calculate();
    const Case cases[] = {
        {cutOff, 1, 10, "the first supply city, alone on its railroad"},
        {second, 1, 10, "a second supply city"},
        {joined, 1, 10, "rail-joined to the second supply city only"},
        {overland, 1, 5, "off the railroad: the share"},
    };
    for (const Case& k : cases) EXPECT_EQ(offer(k.city, k.country), k.expected) << k.why;
  }
  {
    // A member without supply cities of its own draws on the leader's.
    SupplyWorld w({{.alliance = 1}, {.alliance = 4}}, "p2= p1= p2 p2=");
    w.city(0, 0, cCity::kSupply, 0);
    cCity* joined = w.city(1, 0, cCity::kNormal, 0);
    w.city(3, 0, cCity::kSupply, 0);
    w.calc.calculate();
    EXPECT_EQ(offer(joined, 1), 10) << "rail-joined to the leader's first supply city, the last one cut off";
  }
  {
    // A neutral at war.
    SupplyWorld w({{.alliance = 0}, {.alliance = 2}}, "p1= p1= p1 p1= p2");
    w.war(1, 2);
    w.city(0, 0, cCity::kSupply, 0);
    cCity* joined = w.city(1, 0, cCity::kNormal, 0);
    w.city(3, 0, cCity::kSupply, 0);
    w.calc.calculate();
    EXPECT_EQ(offer(joined, 1), 10) << "rail-joined to the first supply city, the last one cut off";
  }
}

TEST(Supply, NeutralCountries) {
  // Country 1 at peace; country 2 at war with 3 draws only on its own cities.
  SupplyWorld w({{.alliance = 0}, {.alliance = 0}, {.alliance = 2}}, "p1 p1 p2 p2 p3");
  w.setRule(1, rule::kMaximumSupply, 9);
  w.war(2, 3);
  w.city(0, 0, cCity::kSupply, 9);
  w.city(1, 0, cCity::kSupply, 9);
  w.city(3, 0, cCity::kSupply, 2);
  cJednostkaLadowa* atPeace = w.land(1, 1, 0);
  atPeace->supplySourceX = 5;
  cJednostkaLotnicza* plane = w.air(1, 0, 0, unit_type::kFighter);
  cJednostkaLadowa* atWar = w.land(2, 2, 0);
  runAll(w);
  EXPECT_EQ(atPeace->supplyLevel, 4);
  EXPECT_EQ(atPeace->supplySourceX, 5) << "sources stay";
  EXPECT_EQ(plane->supplyLevel, 4);
  // Its own supply city offers max(5, 2) one step away; country 1's city
  // next to it is not its own.
  EXPECT_EQ(atWar->supplyLevel, 4);
  EXPECT_EQ(atWar->supplySourceX, 3);
}

TEST(Supply, UnitOnACityOfferingNothingGetsOne) {
  SupplyWorld w({{.alliance = 4}}, "p1 p1");
  w.city(0, 0, cCity::kNormal, 0);
  cJednostkaLadowa* u = w.land(1, 0, 0);
  runAll(w);
  EXPECT_EQ(u->supplyLevel, 1);
  EXPECT_EQ(u->supplySourceX, 0);
}

TEST(Supply, GracePeriodOverFullRuns) {
  // A land unit at (0, 0) and a plane at (1, 0); the supply city at (3, 0).
  SupplyWorld w({{.alliance = 4}, {.alliance = 2}}, "p1 p1 p1 p1");
  w.war(1, 2);
  w.city(3, 0, cCity::kSupply, 10);
  cJednostkaLadowa* u = w.land(1, 0, 0);
  cJednostkaLotnicza* plane = w.air(1, 1, 0, unit_type::kFighter);
  runAll(w);
  EXPECT_EQ(u->supplyLevel, 7);
  EXPECT_EQ(plane->supplyLevel, 8);

  w.hex(2, 0).controller = 2;  // cut off
  struct Step {
    int level, turns, sourceX;
  };
  for (const Step& k : {Step{7, 1, 3}, Step{7, 2, 3}, Step{0, 2, -1}, Step{0, 2, -1}}) {
    runAll(w);
    EXPECT_EQ(u->supplyLevel, k.level);
    EXPECT_EQ(u->turnsWithoutSupply, k.turns);
    EXPECT_EQ(u->supplySourceX, k.sourceX);
    EXPECT_EQ(plane->supplyLevel, 0) << "an air unit is cut off at once";
  }
  w.hex(2, 0).controller = 1;  // reconnected: nothing this impulse, the offer from the next
  runAll(w);
  EXPECT_EQ(u->supplyLevel, 0);
  EXPECT_EQ(u->turnsWithoutSupply, 0);
  EXPECT_EQ(u->supplySourceX, 3);
  runAll(w);
  EXPECT_EQ(u->supplyLevel, 7);
}

TEST(Supply, ConvoysRunBetweenTheFirstAndFinalChoice) {
  // A one step away offering 10, B three steps away offering 10: the first
  // choice (by distance) takes the last city reached, B; the final one (by
  // supply) A, unless the convoys raise B's offer.
  SupplyWorld w({{.alliance = 4}, {.alliance = 1}}, "p1 p1 p1 p1");
  w.city(1, 0, cCity::kSupply, 10);
  cCity* b = w.city(3, 0, cCity::kSupply, 10);
  cJednostkaLadowa* u = w.land(1, 0, 0);
  std::vector<int> calls;
  w.calc.convoyHook = [&](int country, const tTopographyList& groups, const tSupplySourceList& sources) {
    calls.push_back(country);
    EXPECT_EQ(groups.size(), 1u);
    ASSERT_EQ(sources.size(), 1u) << "every unit of the alliance";
    EXPECT_EQ(sources[0].unit, u);
    EXPECT_EQ(sources[0].city, b);
    EXPECT_EQ(sources[0].distance, 3);
    if (country == 1) b->supplyByCountry[0] = 20;
  };
  w.calc.calculate();
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_EQ(u->supplySourceX, 3);
  EXPECT_EQ(u->supplyLevel, 17);
  EXPECT_TRUE(w.calc.grid.allZero());
}

TEST(Supply, AHexTakenDuringTheCalculationCutsTheLaterCountries) {
  // Countries 1 and 2 are allies; 3 is at war with both. Country 1's final
  // choice reads the alliance's hexes; while country 2's convoys run, 3 takes
  // the hex between 2's unit and its only city: 2's final choice must read
  // the hex as 3's, not as it was for country 1.
  SupplyWorld w({{.alliance = 1}, {.alliance = 4}, {.alliance = 2}}, "p2 p2 p2 p2\np3 p3 p3 p3");
  w.war(1, 3);
  w.war(2, 3);
  w.city(3, 0, cCity::kSupply, 10);
  cJednostkaLadowa* u = w.land(2, 0, 0);
  w.calc.convoyHook = [&](int country, const tTopographyList&, const tSupplySourceList&) {
    if (country == 2) w.hex(2, 0).setController(3);
  };
  w.calc.calculate();
  EXPECT_EQ(u->turnsWithoutSupply, 1) << "cut off from the city";
  w.calc.convoyHook = nullptr;
  w.hex(2, 0).setController(2);
  w.calc.calculate();
  EXPECT_EQ(u->turnsWithoutSupply, 0);
  EXPECT_EQ(u->supplySourceX, 3);
}

TEST(Supply, AnAlliancesScopeSetAsideFollowsAHexTakenMeanwhile) {
  // Countries 1 and 3 are allies, 2 is at war with both: the allies' scope,
  // made for country 1, waits while country 2 takes its turn. 2 takes the hex
  // between 3's unit and its only city then; 3's final choice must not read
  // the scope as it was made for 1.
  SupplyWorld w({{.alliance = 4}, {.alliance = 2}, {.alliance = 1}}, "p3 p3 p3 p3\np2 p2 p2 p2");
  w.war(1, 2);
  w.war(2, 3);
  w.city(3, 0, cCity::kSupply, 10);
  cJednostkaLadowa* u = w.land(3, 0, 0);
  w.calc.convoyHook = [&](int country, const tTopographyList&, const tSupplySourceList&) {
    if (country == 2) w.hex(2, 0).setController(2);
  };
  w.calc.calculate();
  EXPECT_EQ(u->turnsWithoutSupply, 1) << "cut off from the city";
  w.calc.convoyHook = nullptr;
  w.hex(2, 0).setController(3);
  w.calc.calculate();
  EXPECT_EQ(u->turnsWithoutSupply, 0);
  EXPECT_EQ(u->supplySourceX, 3);
}

TEST(Supply, ASearchForgetsTheHexesAnEarlierOneReached) {
  // The first calculation reaches the unit from the city; once the city
  // supplies nothing, the next one must find no city on the way.
  SupplyWorld w({{.alliance = 4}}, "p1 p1 p1 p1");
  cCity* c = w.city(3, 0, cCity::kSupply, 10);
  cJednostkaLadowa* u = w.land(1, 0, 0);
  w.calc.calculate();
  EXPECT_EQ(u->supplySourceX, 3);
  c->type = cCity::kResources;
  w.calc.calculate();
  EXPECT_EQ(u->turnsWithoutSupply, 1) << "cut off from every city";
}

TEST(Supply, EveryCalculationReadsTheTerrainAgain) {
  // Forest costs 4: once the hex beside the unit is forest, the city three
  // hexes away lies at 6, not 3.
  SupplyWorld w({{.alliance = 4}}, "p1 p1 p1 p1");
  w.setRule(1, rule::kStepCost + 1, 4);
  w.city(3, 0, cCity::kSupply, 10);
  cJednostkaLadowa* u = w.land(1, 0, 0);
  w.calc.calculate();
  EXPECT_EQ(u->supplyLevel, 7);
  w.hex(1, 0).terrain = kTerrainForest;
  w.calc.calculate();
  EXPECT_EQ(u->supplyLevel, 4);
}

TEST(Supply, EveryCalculationFindsTheUnitsAgain) {
  // Country 1 is neutral and at peace (half its maximum of 9); country 2 at
  // war draws on its city at (3, 0).
  SupplyWorld w({{.alliance = 0}, {.alliance = 4}, {.alliance = 2}}, "p1 p1 p2 p2 p3");
  w.setRule(1, rule::kMaximumSupply, 9);
  w.war(2, 3);
  w.city(3, 0, cCity::kSupply, 10);
  cJednostkaLadowa* handedOver = w.land(1, 0, 0);
  w.calc.calculate();
  EXPECT_EQ(handedOver->supplyLevel, 4);
  // Between the calculations a unit changes sides and new ones arrive.
  handedOver->countryId = 2;
  handedOver->supplyLevel = 0;
  cJednostkaLadowa* arrived = w.land(1, 1, 0);
  cJednostkaLotnicza* plane = w.air(2, 2, 0, unit_type::kFighter);
  w.calc.calculate();
  EXPECT_EQ(handedOver->supplyLevel, 0) << "cut off in the neutral's land, no longer at peace";
  EXPECT_EQ(handedOver->turnsWithoutSupply, 1);
  EXPECT_EQ(arrived->supplyLevel, 4);
  EXPECT_EQ(plane->supplySourceX, 3);
  EXPECT_GT(plane->supplyLevel, 0);
}

TEST(Supply, UnitsWithABadCountryAreSkipped) {
  SupplyWorld w({{.alliance = 4}}, "p1 p1 p1");
  w.city(0, 0, cCity::kSupply, 10);
  cJednostkaLadowa* bad = w.land(7, 1, 0);
  cJednostkaLadowa* zero = w.land(0, 2, 0);
  bad->supplyLevel = zero->supplyLevel = 3;
  runAll(w);
  EXPECT_EQ(bad->supplyLevel, 3);
  EXPECT_EQ(zero->supplyLevel, 3);
}

// --- harbours -------------------------------------------------------------------

TEST(SupplyFromHarbours, LevelsByStraightDistance) {
  // The harbour of 1 at (0, 0); units at distances 1 to 5 along the row, one
  // of them an ally's.
  SupplyWorld w({{.alliance = 1}, {.alliance = 4}}, "p1 p1 p1 p1 p1 p1 p1");
  w.land(1, 0, 0, unit_type::kMulberry);
  cJednostkaLadowa* d1 = w.land(2, 1, 0);
  cJednostkaLadowa* d2 = w.land(1, 2, 0);
  cJednostkaLadowa* d3 = w.land(1, 3, 0);
  cJednostkaLadowa* d4 = w.land(1, 4, 0);
  cJednostkaLadowa* d5 = w.land(1, 5, 0);
  d2->supplyLevel = 5;  // above the offer: kept
  d3->supplyLevel = 5;
  d3->turnsWithoutSupply = 1;  // waiting: takes the offer
  d4->supplyLevel = 5;
  d4->turnsWithoutSupply = 1;  // offered 0: left alone
  w.calc.supplyFromMulberries();
  EXPECT_EQ(d1->supplyLevel, 3);
  EXPECT_EQ(d2->supplyLevel, 5);
  EXPECT_EQ(d3->supplyLevel, 1);
  EXPECT_EQ(d3->turnsWithoutSupply, 0);
  EXPECT_EQ(d4->supplyLevel, 5);
  EXPECT_EQ(d4->turnsWithoutSupply, 1);
  EXPECT_EQ(d5->supplyLevel, 0);
}

TEST(SupplyFromHarbours, OnlyOverFriendlyLand) {
  SupplyWorld w({{.alliance = 1}, {.alliance = 2}}, "p1 p2 p1 ~ p1\np1 p2 p1 ~ p1");
  w.land(1, 0, 0, unit_type::kMulberry);
  cJednostkaLadowa* behindEnemy = w.land(1, 2, 0);
  cJednostkaLadowa* overSea = w.land(1, 4, 0);
  w.calc.supplyFromMulberries();
  EXPECT_EQ(behindEnemy->supplyLevel, 0);
  EXPECT_EQ(overSea->supplyLevel, 0);
}

TEST(SupplyFromHarbours, AHugeStrengthFloodsWithoutRecursion) {
  SupplyWorld w({{.alliance = 1}}, "p1 p1 p1 p1 p1 p1 p1 p1 p1 p1");
  w.setRuleF(1, rule::kMulberry, 1e9f);
  w.land(1, 0, 0, unit_type::kMulberry);
  cJednostkaLadowa* far = w.land(1, 9, 0);
  w.calc.supplyFromMulberries();
  EXPECT_GT(far->supplyLevel, 0);
}

// --- ships ------------------------------------------------------------------------

// The unit at (1, 0); coastal hexes at (0, 0) on zone `west` and (2, 0) on
// zone `east`. Countries: 1 Allies (human), 2 its ally, 3 the enemy.
class ShipWorld : public SupplyWorld {
 public:
  ShipWorld(int west, int east)
      : SupplyWorld({{.alliance = 4}, {.alliance = 1}, {.alliance = 2}},
                    "p1#" + std::to_string(west) + " p1 p1#" + std::to_string(east)) {
    war(1, 3);
    country(1).humanControlled = true;
    for (int c = 1; c <= 3; ++c) {
      setRule(c, rule::kShipFriendly40 + 1, 3);  // battleship
      setRule(c, rule::kShipEnemy40 + 2, 2);     // cruiser
    }
    unit = land(1, 1, 0);
  }
  ~ShipWorld() override {
    for (cFleet* f : fleets) delete f;
  }
  void fleet(int zone, int countryId, std::initializer_list<int> types) {
    auto* f = new cFleet();
    f->seaNodeId = zone;
    f->countryId = countryId;
    for (int t : types) f->units.push_back(ship(countryId, t));
    fleets.push_back(f);
  }
  cJednostkaLadowa* unit;
};

TEST(SupplyFromShips, OwnShipsLessEnemyShipsUnderTheCap) {
  ShipWorld w(300, 1);
  w.fleet(300, 1, {unit_type::kBattleship, unit_type::kBattleship});
  w.fleet(300, 3, {unit_type::kCruiser});
  w.fleet(300, 2, {unit_type::kBattleship, unit_type::kBattleship});  // allied ships count nothing
  w.unit->turnsWithoutSupply = 0;
  w.calc.supplyFromShips();
  EXPECT_EQ(w.unit->supplyLevel, 3);  // min(3 + 3 - 2, 6) - 1
  EXPECT_EQ(w.unit->supplySourceX, -1);

  // A computer country gets the cap whenever an own ship is near.
  w.country(1).humanControlled = false;
  w.setRule(1, rule::kAiNavalInvasion, 1);
  w.calc.supplyFromShips();
  EXPECT_EQ(w.unit->supplyLevel, 5);
  // At the cap the unit is no longer considered.
  w.unit->supplyLevel = 6;
  w.fleet(300, 1, {unit_type::kBattleship});
  w.calc.supplyFromShips();
  EXPECT_EQ(w.unit->supplyLevel, 6);
}

TEST(SupplyFromShips, WaitingUnitTakesOnlyARealOffer) {
  ShipWorld w(300, 1);
  w.unit->supplyLevel = 4;
  w.unit->turnsWithoutSupply = 1;
  w.calc.supplyFromShips();  // no ships: best 0
  EXPECT_EQ(w.unit->supplyLevel, 4);
  EXPECT_EQ(w.unit->turnsWithoutSupply, 1);
  w.fleet(300, 1, {unit_type::kBattleship});
  w.calc.supplyFromShips();  // 3 - 1 = 2, below its level but a real offer
  EXPECT_EQ(w.unit->supplyLevel, 2);
  EXPECT_EQ(w.unit->turnsWithoutSupply, 0);
}

TEST(SupplyFromShips, ZonesAreKeptApartByTheirWholeNumber) {
  for (const auto& [west, east] : {std::pair{300, 44}, std::pair{300, 256}}) {
    ShipWorld w(west, east);
    w.fleet(east, 1, {unit_type::kBattleship, unit_type::kBattleship});
    w.calc.supplyFromShips();
    EXPECT_EQ(w.unit->supplyLevel, 5) << east;
  }
}

TEST(SupplyFromShips, TheNearestCoastOfEachZoneInReachFromEachStart) {
  // A coast with zones 301, 300, 300; the enemy hex at 5 closes the way to
  // zone 303. One calculator answers every start with its own walk.
  SupplyWorld w({{.alliance = 4}, {.alliance = 1}, {.alliance = 2}},
                "p1#301 p1#300 p1 p1 p1#300 p3#302 p1#303");
  struct Case {
    int column;
    std::vector<int> expected;  // the columns found, by zone
  };
  for (const Case& k : {Case{2, {1, 0}}, Case{3, {4, 0}}, Case{4, {4}}, Case{6, {6}}, Case{2, {1, 0}}}) {
    std::vector<int> found;
    for (const cHex* h : w.calc.findShipSupplyHexes(k.column, 0, 3, 1)) found.push_back(h->x);
    EXPECT_EQ(found, k.expected) << "from column " << k.column;
  }
}

// --- bombers ----------------------------------------------------------------------

class Rolls : public vsk::DrawSource {
 public:
  explicit Rolls(std::vector<int> d100) : rolls_(std::move(d100)) { vsk::setDrawSource(this); }
  ~Rolls() override { vsk::setDrawSource(nullptr); }
  int nextDraw() override {
    if (next_ >= rolls_.size()) throw std::runtime_error("more rolls than scripted");
    return ((rolls_[next_++] - 1) * 32768 + 99) / 100;  // the smallest draw that rolls this d100
  }
  std::size_t used() const { return next_; }

 private:
  std::vector<int> rolls_;
  std::size_t next_ = 0;
};

TEST(SupplyFromBombers, RollsPerStrengthPointUnderTheCap) {
  // MaxValue 8, chance 50, amount 2; strength 3 gives trunc(3 + 0.5) rolls.
  SupplyWorld w({{.alliance = 4}}, "p1 p1");
  w.setRule(1, rule::kBomberAmount, 2);
  cJednostkaLotnicza* b = w.air(1, 0, 0);
  b->strength = 3;
  struct Case {
    int level, turns;
    std::vector<int> rolls;
    int expected;
  };
  const Case cases[] = {
      {2, 0, {50, 51, 1}, 6},  // two successes
      {7, 0, {1, 1, 1}, 8},    // capped
      {8, 0, {}, 8},           // at the cap: not considered, no rolls
      {10, 1, {1, 1, 1}, 10},  // waiting but above the cap: never lowered
  };
  for (const Case& k : cases) {
    b->supplyLevel = k.level;
    b->turnsWithoutSupply = k.turns;
    Rolls rolls(k.rolls);
    w.calc.supplyFromAirUnits();
    EXPECT_EQ(b->supplyLevel, k.expected) << k.level;
    EXPECT_EQ(rolls.used(), k.rolls.size()) << k.level;
    EXPECT_EQ(b->turnsWithoutSupply, k.turns);
  }
}

TEST(SupplyFromBombers, EachBomberRollsOnlyForItsOwnCountry) {
  // Two countries, each with a bomber at the cap and a unit, all four at
  // (0, 0) (the bombers here reach no further than their own hex); the
  // first bomber's one roll succeeds, the second's fails.
  SupplyWorld w({{.alliance = 4}, {.alliance = 1}}, "p1 p2 p1");
  cJednostkaLadowa* second = w.land(2, 1, 0);
  cJednostkaLadowa* first = w.land(1, 2, 0);
  second->hexX = first->hexX = 0;
  for (int country : {1, 2}) {
    cJednostkaLotnicza* b = w.air(country, 0, 0);
    b->strength = 1;
    b->supplyLevel = 8;
  }
  first->supplyLevel = second->supplyLevel = 0;
  Rolls rolls({1, 100});
  w.calc.supplyFromAirUnits();
  EXPECT_EQ(first->supplyLevel, 1);
  EXPECT_EQ(second->supplyLevel, 0);
  EXPECT_EQ(rolls.used(), 2u);
}

}  // namespace
}  // namespace vsk::test

namespace vsk::test {
namespace {

// The calculation reads each unit's final source from one search outward
// from the cities and walks from the unit only where cities tie, stopping at
// the first city that gives the most; on random maps its pick must be the
// one a full fresh search by supply makes. With equal offers and step
// costs of 1 or 2 many units stand between tied cities; offers far beyond
// any rule's (a damaged save) take the search's other queue.
TEST(Supply, FinalChoiceMatchesAFreshSearch) {
  struct Kind {
    const char* name;
    bool equalOffers;
    int offerBase;
  };
  for (const Kind kind : {Kind{"varied", false, 0}, Kind{"equal offers", true, 0}, Kind{"huge offers", false, 1 << 20}}) {
    std::mt19937 gen(7);
    const char* const terrains = "pfrshmd";
    int withSource = 0;
    for (int round = 0; round < 40; ++round) {
      std::string picture;
      for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
          picture += terrains[gen() % 7];
          picture += std::to_string(1 + gen() % 4);
          picture += gen() % 3 == 0 ? "= " : " ";
        }
        picture += "\n";
      }
      SupplyWorld w({{.alliance = 4}, {.alliance = 1}, {.alliance = 5}, {.alliance = 2}}, picture);
      for (int c = 1; c <= 4; ++c) {
        w.setRule(c, rule::kMaximumSupply, 12 + c);
        for (int t = 0; t < 8; ++t) w.setRule(c, rule::kStepCost + t, 1 + static_cast<int>(gen() % (kind.equalOffers ? 2 : 4)));
      }
      for (int i = 0; i < 18; ++i) {
        const int x = static_cast<int>(gen() % 12), y = static_cast<int>(gen() % 12);
        const int type = kind.equalOffers ? cCity::kNormal : static_cast<int>(gen() % 5);
        w.city(x, y, type, kind.equalOffers ? 8 : kind.offerBase + static_cast<int>(gen() % 30));
      }
      std::vector<cJednostkaLadowa*> units;
      for (int i = 0; i < 40; ++i) {
        const int x = static_cast<int>(gen() % 12), y = static_cast<int>(gen() % 12);
        if (!w.hex(x, y).unit) units.push_back(w.land(w.hex(x, y).controller, x, y));
      }
      w.calc.calculate();
      for (cJednostkaLadowa* u : units) {
        const int alliance = w.country(u->countryId).alliance;
        const sSupplySource fresh =
            w.calc.findSourceBySupply(u, alliance > 3 ? alliance - 3 : alliance, u->countryId);
        EXPECT_EQ(u->supplySourceX, fresh.city ? fresh.city->x : -1) << kind.name << " " << round;
        EXPECT_EQ(u->supplySourceY, fresh.city ? fresh.city->y : -1) << kind.name << " " << round;
        withSource += fresh.city != nullptr;
      }
    }
    EXPECT_GT(withSource, 200) << kind.name;
  }
}

}  // namespace
}  // namespace vsk::test
