// The move range of a land unit, its action points, effectiveness and
// strength values.
#include <gtest/gtest.h>

#include <climits>

#include "world/hex_geometry.h"
#include "units/land_fixture.h"
#include "world/country/commander.h"

using vsk::test::LandWorld;
using vsk::test::setRule;

namespace {

const sReachableHex* find(const cJednostkaLadowa& u, int x, int y) {
  for (const sReachableHex& r : u.reachableHexes)
    if (r.x == x && r.y == y) return &r;
  return nullptr;
}

int costTo(const cJednostkaLadowa& u, int x, int y) {
  const sReachableHex* r = find(u, x, y);
  return r ? r->cost : -1;
}

TEST(MoveRange, TerrainCostByType) {
  struct Case {
    const char* picture;
    int terrain;  // set on hex (1, 0) when not 0
    int type;
    int cost;
  };
  const Case cases[] = {
      {"p1 p1", 0, 0, 1}, {"p1 f1", 0, 0, 2}, {"p1 r1", 0, 0, 1}, {"p1 s1", 0, 2, 3},
      {"p1 h1", 0, 4, 2}, {"p1 m1", 0, 0, 4}, {"p1 d1", 0, 6, 1}, {"p1 p1", 9, 0, 5},
  };
  for (const Case& c : cases) {
    LandWorld w(c.picture, {1});
    setRule(w.country(1).rules, "MovementCostForLandUnitsOnOther/UnitType0", 5);
    setRule(w.country(1).rules, "MovementCostForLandUnitsOnPlain/UnitType3", 7);  // another type's rule
    if (c.terrain) w.hex(1, 0).terrain = static_cast<std::uint8_t>(c.terrain);
    cJednostkaLadowa* u = w.land(1, 0, 0, 6, c.type);
    u->startingActionPoints = 7;  // moved already: no one-hex rule
    EXPECT_EQ(u->computeMoveRange(true), 1) << c.picture;
    EXPECT_EQ(costTo(*u, 1, 0), c.cost) << c.picture << " type " << c.type;
  }
}

// Water takes the "Other" cost like any terrain: the rule alone decides
// whether a land unit crosses it.
TEST(MoveRange, WaterCostOfTheRulesDecidesTheCrossing) {
  struct Case {
    int waterCost;
    int costToWater, costBeyond;  // -1: not reached
  };
  for (const Case c : {Case{1, 1, 2}, Case{5, 5, 6}, Case{7, -1, -1}, Case{100, -1, -1}}) {
    SCOPED_TRACE(c.waterCost);
    LandWorld w("p1 ~ p1", {1});
    setRule(w.country(1).rules, "MovementCostForLandUnitsOnOther/UnitType0", c.waterCost);
    cJednostkaLadowa* u = w.land(1, 0, 0, 6, 0);
    u->startingActionPoints = 7;  // moved already: no one-hex rule
    u->computeMoveRange(true);
    EXPECT_EQ(costTo(*u, 1, 0), c.costToWater);
    EXPECT_EQ(costTo(*u, 2, 0), c.costBeyond);
  }
}

// Own unit at (0,0); enemy at (2,0) casts its zone of control on (1,0),
// (1,1) and (2,1). (1,1) costs 1 (from a free hex), (2,1) costs 1 + 1 + 2
// (zone to zone).
TEST(MoveRange, ZoneOfControlAndEnemyHexes) {
  struct Case {
    bool computer;
    int enemyVisibility;
    bool enemyHexListed;
    int zoneCost;  // of (2,1)
  };
  // A hidden enemy still casts its zone in the human range, but its own hex
  // is open: (2,1) is then reached through it at 1 + 1 + 1.
  const Case cases[] = {{false, 6, false, 4}, {false, 0, true, 3}, {true, 0, false, 4}, {true, 6, false, 4}};
  for (const Case& c : cases) {
    LandWorld w("p1 p1 p1\np1 p1 p1", {1, 2});
    w.war(1, 2);
    cJednostkaLadowa* u = w.land(1, 0, 0, 6);
    u->startingActionPoints = 9;
    w.land(2, 2, 0)->visibility = c.enemyVisibility;
    u->computeMoveRange(c.computer);
    EXPECT_EQ(costTo(*u, 1, 1), 1);
    EXPECT_EQ(costTo(*u, 1, 0), 1);
    EXPECT_EQ(costTo(*u, 2, 1), c.zoneCost) << c.computer << " " << c.enemyVisibility;
    EXPECT_EQ(find(*u, 2, 0) != nullptr, c.enemyHexListed) << c.computer << " " << c.enemyVisibility;
  }
  // From inside a zone: (1,0) lies before the enemy's hex on the map and
  // (2,1) after it; each costs 1 + 2 straight from (1,1), its own plain
  // cost with the penalty (the mountains at (0,0) make the way round dear).
  for (const bool computer : {true, false}) {
    LandWorld z("m1 p1 p1\np1 p1 p1", {1, 2});
    z.war(1, 2);
    cJednostkaLadowa* u = z.land(1, 1, 1, 6);
    u->startingActionPoints = 9;
    z.land(2, 2, 0)->visibility = 6;
    u->computeMoveRange(computer);
    EXPECT_EQ(costTo(*u, 1, 0), 3) << computer;
    EXPECT_EQ(costTo(*u, 2, 1), 3) << computer;
    EXPECT_EQ(costTo(*u, 0, 0), 4) << computer;
  }
  // An ally's unit neither blocks nor casts a zone.
  LandWorld w("p1 p1 p1\np1 p1 p1", {1, 1});
  cJednostkaLadowa* u = w.land(1, 0, 0, 6);
  u->startingActionPoints = 9;
  w.land(2, 2, 0);
  u->computeMoveRange(true);
  EXPECT_EQ(costTo(*u, 2, 1), 2);
}

TEST(MoveRange, PeaceTerritoryIsNeverReached) {
  // Country 3 is neutral: neither at war with 1 nor allied.
  LandWorld w("p1 p3 p1 p2\np1 p1 p1 p2", {1, 2, 0});
  w.war(1, 2);
  cJednostkaLadowa* u = w.land(1, 0, 0, 6);
  EXPECT_GT(u->computeMoveRange(false), 0);
  EXPECT_EQ(find(*u, 1, 0), nullptr);
  EXPECT_EQ(w.hex(1, 0).marks, 0u);
  EXPECT_EQ(costTo(*u, 3, 0), 3);  // enemy land is entered
  // Allied territory is entered too.
  w.country(1).alliance = 2;
  w.country(3).alliance = 2;
  u->computeMoveRange(true);
  EXPECT_EQ(costTo(*u, 1, 0), 1);
}

TEST(MoveRange, WeatherCostsTruncate) {
  struct Case {
    int weather;
    float winterMove, mudMove;  // the country's per-cent fields
    int cost;
  };
  // Swamp costs 3; the modifiers are 50 (winter) and 100 (mud).
  const Case cases[] = {{kWeatherFair, 100, 100, 3}, {kWeatherSnow, 100, 100, 4}, {kWeatherSnow, 200, 100, 6},
                        {kWeatherMud, 100, 100, 6},  {kWeatherMud, 100, 50, 4},   {kWeatherSnow, 0, 100, 3}};
  for (const Case& c : cases) {
    LandWorld w("p1 s1", {1});
    setRule(w.country(1).rules, "Weather/WinterMoveCostModifier", 50);
    setRule(w.country(1).rules, "Weather/MudMoveCostModifier", 100);
    w.country(1).winterMoveModifier = c.winterMove;
    w.country(1).mudMoveModifier = c.mudMove;
    w.hex(1, 0).weather = c.weather;
    cJednostkaLadowa* u = w.land(1, 0, 0, 8);
    u->startingActionPoints = 9;
    u->computeMoveRange(true);
    EXPECT_EQ(costTo(*u, 1, 0), c.cost) << c.weather << " " << c.winterMove << " " << c.mudMove;
  }
}

TEST(MoveRange, MarksByActionPointsLeft) {
  LandWorld w("p1 p1 p1 p1 p1 p1 p1 p1 p1 p1 p1 p2", {1, 2});
  cJednostkaLadowa* u = w.land(1, 0, 0, 10);
  u->startingActionPoints = 12;
  cJednostkaLadowa* friendOnWay = w.land(1, 3, 0);
  w.hex(8, 0).addMark(mark::kMoveFar, 99);  // an old mark goes
  EXPECT_EQ(u->computeMoveRange(false), 10);
  struct Case {
    int x;
    std::uint32_t marks;
    int value;
  };
  const Case cases[] = {{1, mark::kMoveFar, 9}, {3, 0, 0}, {5, mark::kMoveFar, 5}, {6, mark::kMoveNear, 4},
                        {9, mark::kMoveNear, 1}, {10, mark::kMoveZero, 0}, {11, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(w.hex(c.x, 0).marks, c.marks) << c.x;
    if (c.marks) {
      EXPECT_EQ(w.hex(c.x, 0).markValue, c.value) << c.x;
    }
  }
  EXPECT_EQ(costTo(*u, 3, 0), 3);  // listed, not marked: a unit stands there
  // The computer's range marks nothing and leaves the marks alone.
  friendOnWay->computeMoveRange(true);
  EXPECT_EQ(w.hex(5, 0).marks, mark::kMoveFar);
}

TEST(MoveRange, OneHexRuleAtFullActionPoints) {
  LandWorld w("m1 p1 m1\nm1 p1 m1", {1});
  cJednostkaLadowa* u = w.land(1, 1, 0, 3);
  EXPECT_EQ(u->computeMoveRange(false), 3);
  // (1,1) plain at cost 1; the mountains (cost 4) at all the action points.
  EXPECT_EQ(costTo(*u, 1, 1), 1);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{2, 0}}) {
    ASSERT_NE(find(*u, x, y), nullptr);
    EXPECT_EQ(find(*u, x, y)->cost, 3);
    EXPECT_EQ(w.hex(x, y).marks, mark::kMoveZero);
    EXPECT_EQ(w.hex(x, y).markValue, 0);
  }
  // Not at full action points, frozen, or a harbour: no one-hex entry.
  u->actionPoints = 2;
  EXPECT_EQ(u->computeMoveRange(true), 1);
  u->actionPoints = 3;
  u->freezeTime = 1;
  EXPECT_EQ(u->computeMoveRange(true), 1);
  u->freezeTime = 0;
  // An occupied neighbour does not qualify.
  w.land(1, 0, 0);
  EXPECT_EQ(u->computeMoveRange(true), 2);
}

TEST(MoveRange, SpecialMoveWithoutActionPoints) {
  LandWorld w("p1 p1 p1\n~ p1 p3\np1 p2 p1", {1, 2, 0});
  w.war(1, 2);
  cJednostkaLadowa* u = w.land(1, 1, 1, 0);
  // Neighbours of (1,1): (1,0), (2,0), (2,1) peace, (1,2) enemy, (0,1) sea, (0,0).
  EXPECT_EQ(u->computeMoveRange(false), 4);
  for (const sReachableHex& r : u->reachableHexes) {
    EXPECT_EQ(r.cost, 0);
    EXPECT_EQ(w.hex(r.x, r.y).marks, mark::kMoveZero);
  }
  EXPECT_EQ(find(*u, 2, 1), nullptr);
  EXPECT_EQ(find(*u, 0, 1), nullptr);
  u->specialMoveUsed = true;
  EXPECT_EQ(u->computeMoveRange(false), 0);
  u->specialMoveUsed = false;
  u->startingActionPoints = 4;  // spent its points: no special move
  EXPECT_EQ(u->computeMoveRange(true), 0);
}

TEST(MoveRange, FullRangeOnOpenPlainAndEqualCostTies) {
  std::string picture;
  for (int y = 0; y < 11; ++y) {
    for (int x = 0; x < 11; ++x) picture += "p1 ";
    picture += "\n";
  }
  LandWorld w(picture, {1});
  cJednostkaLadowa* u = w.land(1, 5, 5, 3);
  u->startingActionPoints = 4;
  EXPECT_EQ(u->computeMoveRange(true), 36);
  for (const sReachableHex& r : u->reachableHexes) {
    EXPECT_EQ(r.cost, vsk::hexDistance(5, 5, r.x, r.y)) << r.x << "," << r.y;
    EXPECT_EQ(r.unit, u);
  }
  // From (2,2), (3,1) costs 2 both through (2,1) (found first: north is
  // tried first) and through (3,2); the first keeps it: back direction 4.
  cJednostkaLadowa* v = w.land(1, 2, 2, 2);
  v->startingActionPoints = 4;
  v->computeMoveRange(true);
  ASSERT_NE(find(*v, 3, 1), nullptr);
  EXPECT_EQ(find(*v, 3, 1)->backDirection, 4);
  EXPECT_EQ(find(*v, 2, 0)->backDirection, 3);
  EXPECT_EQ(find(*v, 2, 4)->backDirection, 0);
}

TEST(MoveRange, HugeActionPointsStayWithinTheMap) {
  // 2 x AP + 3 would overflow: the window stays the size the map needs.
  LandWorld w("p1 p1 p1\np1 p1 p1", {1});
  for (int ap : {INT_MAX, INT_MAX - 1, 1 << 30}) {
    cJednostkaLadowa* u = w.land(1, 0, 0, ap);
    EXPECT_EQ(u->computeMoveRange(true), 5) << ap;
    u->removeAndDelete();
  }
}

TEST(MoveRange, DeepRangeOnALargeMap) {
  // A corridor that winds through the whole map: the search goes as deep as
  // the corridor is long (a recursion would need a frame per hex).
  LandWorld w("p1", {1});
  setRule(w.country(1).rules, "MovementCostForLandUnitsOnOther/UnitType0", 200000);  // water
  cMap* m = w.game.map;
  m->allocate(100, 99);
  int land = 0;
  for (cHex& h : m->hexes) {
    const bool corridorRow = h.y % 2 == 0;
    const bool turn = h.x == ((h.y / 2) % 2 == 0 ? 99 : 0);
    h.terrain = corridorRow || turn ? kTerrainPlain : kTerrainWater;
    h.controller = h.owner = h.isLand() ? 1 : 0;
    land += h.isLand();
  }
  cJednostkaLadowa* u = w.land(1, 0, 0, 100000);
  EXPECT_EQ(u->computeMoveRange(true), land - 1);
  int far = 0;
  for (const sReachableHex& r : u->reachableHexes) far = std::max(far, r.cost);
  EXPECT_GT(far, 4800);
}

TEST(MoveRange, InMoveRangeLogsItsAnswer) {
  LandWorld w("p1 p1 p1", {1});
  cJednostkaLadowa* u = w.land(1, 0, 0, 1);
  u->computeMoveRange(true);
  EXPECT_TRUE(u->isInMoveRange(1, 0));
  EXPECT_FALSE(u->isInMoveRange(2, 0));
}

// --- action points and effectiveness -----------------------------------------

TEST(MoveRange, ActionPointsAtTheStartOfATurn) {
  struct Case {
    int type, freeze, supply, penalty, turnsWithout, divisor;
    int ap, starting;
  };
  // 6 movement points; starting action points 9 before the reset.
  const Case cases[] = {
      {4, 0, 50, 0, 0, 4, 6, 6},    // full
      {4, 1, 50, 0, 0, 4, 0, 9},    // frozen: starting unchanged
      {4, 0, 20, 50, 0, 4, 3, 3},   // supply cut 50 %
      {4, 0, 20, 90, 0, 4, 0, 0},   // 6 x 10 / 100 = 0
      {0, 0, 20, 90, 0, 4, 1, 1},   // infantry keeps one
      {6, 0, 20, 100, 0, 4, 1, 1},  // airborne too
      {4, 0, 50, 0, 1, 4, 4, 4},    // trunc(0.75 x 6)
      {4, 0, 50, 0, 5, 4, 0, 0},    // negative becomes 0
      {1, 0, 50, 0, 5, 4, 1, 1},
      {4, 0, 50, 0, 1, 0, 0, 0},    // a divisor of 0 is the full cut
      {0, 0, 50, 0, 1, -3, 1, 1},
      {4, 0, 999, 0, 0, 4, 6, 6},   // supply level from a save is clamped
  };
  for (const Case& c : cases) {
    LandWorld w("p1", {1});
    cConsts& r = w.country(1).rules;
    r.setIntAt(cConsts::supplySlot(1, std::min(c.supply, 50)), c.penalty);
    setRule(r, "TurnsWithoustSupplyModifier/NoSupply", c.divisor);
    cJednostkaLadowa* u = w.land(1, 0, 0, 2, c.type);
    u->startingActionPoints = 9;
    u->specialMoveUsed = true;
    u->freezeTime = c.freeze;
    u->supplyLevel = c.supply;
    u->turnsWithoutSupply = c.turnsWithout;
    u->resetActionPoints();
    EXPECT_EQ(u->actionPoints, c.ap) << "type " << c.type << " supply " << c.supply << " n " << c.turnsWithout;
    EXPECT_EQ(u->startingActionPoints, c.starting);
    EXPECT_EQ(u->specialMoveUsed, c.freeze > 0);
  }
  // The doctrine level picks the element; a level out of range is clamped.
  LandWorld w("p1", {1});
  setRule(w.country(1).rules, "MovementPointsForLandUnitOnWarfareLevels/UnitType4[3]", 8);
  setRule(w.country(1).rules, "MovementPointsForLandUnitOnWarfareLevels/UnitType4[6]", 11);
  cJednostkaLadowa* u = w.land(1, 0, 0, 0, 4);
  for (auto [doctrine, ap] : {std::pair{2, 8}, std::pair{5, 11}, std::pair{40, 11}, std::pair{-3, 6}}) {
    w.country(1).techLevel[kTechDoctrine] = doctrine;
    u->resetActionPoints();
    EXPECT_EQ(u->actionPoints, ap) << doctrine;
  }
  // The harbour never moves.
  auto* harbour = new cMulberry();
  harbour->countryId = 1;
  harbour->resetActionPoints();
  EXPECT_EQ(harbour->actionPoints, 0);
  delete harbour;
}

TEST(MoveRange, Effectiveness) {
  struct Case {
    int experience, doctrine, supplyEffect, events, turnsWithout, divisor;
    float shore, air;
    int expected;
  };
  // Bonus 10 % per doctrine level.
  const Case cases[] = {
      {0, 0, 100, 0, 0, 4, 0, 0, 100},    {20, 2, 100, 0, 0, 4, 0, 0, 140},
      {0, 0, 50, 0, 0, 4, 0, 0, 50},      {0, 0, 100, -50, 0, 4, 0, 0, 50},
      {10, 0, 100, 0, 0, 4, 15, 5, 90},   {0, 0, 100, 0, 1, 4, 0, 0, 75},
      {0, 0, 0, 0, 0, 4, 0, 0, 1},        {0, 0, 100, 0, 9, 4, 0, 0, 1},
      {0, 0, 100, 0, 1, 0, 0, 0, 1},      {0, 0, 100, 0, 0, 4, 500, 0, 1},
  };
  for (const Case& c : cases) {
    LandWorld w("p1", {1});
    cConsts& r = w.country(1).rules;
    setRule(r, "EffectivityBonusForEachWarfareDoctrineLevel/EffectivityBonusPercentage", 10);
    setRule(r, "TurnsWithoustSupplyModifier/NoSupply", c.divisor);
    r.setIntAt(cConsts::supplySlot(0, 30), c.supplyEffect);
    w.country(1).techLevel[kTechDoctrine] = c.doctrine;
    cJednostkaLadowa* u = w.land(1, 0, 0);
    u->experience = c.experience;
    u->supplyLevel = 30;
    u->eventsEffect = c.events;
    u->turnsWithoutSupply = c.turnsWithout;
    u->shoreBombardmentEffect = c.shore;
    u->airStrikeEffect = c.air;
    u->computeEffectiveness();
    EXPECT_EQ(u->effectiveness, c.expected) << c.experience << " " << c.doctrine << " " << c.supplyEffect;
  }
}

TEST(MoveRange, StrengthValuesAndTheCountryScore) {
  LandWorld w("p1 p1", {1});
  setRule(w.country(1).rules, "MaxStrengthOfLandUnitsOnLevels/UnitType5[5]", 24.5);
  setRule(w.country(1).rules, "Mulberry/MulberryStrength", 30);
  cJednostkaLadowa* corps = w.land(1, 0, 0, 0, 5);
  corps->level = 5;
  corps->strength = 50;
  EXPECT_FLOAT_EQ(corps->getMaxStrengthValue(), 24.5f);
  EXPECT_FLOAT_EQ(corps->getStrengthValue(), 12.25f);
  EXPECT_EQ(w.game.computeCountryScore(1), 12);
  corps->level = 9;  // from a save: read as level 5
  EXPECT_FLOAT_EQ(corps->getMaxStrengthValue(), 24.5f);

  auto* harbour = new cMulberry();
  harbour->setType(unit_type::kMulberry);
  harbour->countryId = 1;
  harbour->strength = 40;
  EXPECT_FLOAT_EQ(harbour->getMaxStrengthValue(), 30.0f);
  EXPECT_FLOAT_EQ(harbour->getStrengthValue(), 12.0f);
  delete harbour;
}

}  // namespace
