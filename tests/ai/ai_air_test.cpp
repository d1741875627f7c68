// The computer player's air war: rebasing, fighter sweeps, tactical and
// anti-ship strikes, strategic bombing, paratroop drops and the nuclear
// strike.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ai/ai_world.h"
#include "ai/attack_world.h"
#include "core/delays.h"
#include "game/actions.h"
#include "units/fleet.h"
#include "world/city.h"
#include "world/city_graph.h"

namespace ai_test {
namespace {

// Country 1 at war with 2 on a plain strip 9 hexes long and 3 high; 3 is
// neutral.
struct AirAiWorld : AiWorld {
  AirAiWorld()
      : AiWorld("p1 p1 p1 p1 p1 p2 p2 p2 p2\n"
                "p1 p1 p1 p1 p1 p2 p2 p2 p2\n"
                "p1 p1 p1 p1 p1 p2 p2 p2 p2\n",
                {1, 2, 0}) {
    war(1, 2);
    rule("MovementPointsForLandUnitOnWarfareLevels/UnitType4[3]", 3);
    rule("AirUnitsStrategicMovement/MinimumSupplyUnitType20", 30);
    country(1).aiData.SafeDistanceMultiplierForAirUnitWithdraw = 1.0f;
  }
  ~AirAiWorld() { setDelay(kDelayAICombatResult, 0); }
};

TEST(AiAir, RebaseWithdrawsFromTheEnemyUnlessActedOrUndersupplied) {
  struct Case {
    const char* what;
    int actionPoints;  // of 2
    int supply;
    bool moves;
  } cases[] = {
      {"ready: withdraws", 2, 50, true},
      {"acted this turn", 1, 50, false},
      {"no action points", 0, 50, false},
      {"supply below the minimum", 2, 29, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AirAiWorld w;
    w.city(1, 1);  // its bases lie within the rebase range of 6 - 2
    w.finishCities();
    cJednostkaLotnicza* f = w.air(1, 4, 1);
    f->actionPoints = c.actionPoints;
    f->startingActionPoints = 2;
    f->supplyLevel = c.supply;
    w.land(2, 5, 1);  // one hex away: inside the safe distance 3
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    ai.rebaseAirUnits();
    EXPECT_EQ(f->hexX != 4 || f->hexY != 1, c.moves);
    if (c.moves) {
      EXPECT_GE(ai.getDistanceToNearestEnemyLandUnit(f->hexX, f->hexY), 3);
    }
  }
}

// A withdrawal takes the nearest base at least the safe distance (the
// enemy's reach 3 times the multiplier, truncated) from the enemy.
TEST(AiAir, RebaseWithdrawsToTheNearestBaseAtTheSafeDistance) {
  struct Case {
    float multiplier;
    int distance;  // of the base taken; 0: none is that far
  } cases[] = {{1.0f, 3}, {1.5f, 4}, {2.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.multiplier);
    AirAiWorld w;
    w.country(1).aiData.SafeDistanceMultiplierForAirUnitWithdraw = c.multiplier;
    w.city(1, 1);
    w.finishCities();
    cJednostkaLotnicza* f = w.air(1, 4, 1);
    w.land(2, 5, 1);
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    ai.rebaseAirUnits();
    if (c.distance == 0) {
      EXPECT_TRUE(f->hexX == 4 && f->hexY == 1);
    } else {
      EXPECT_EQ(ai.getDistanceToNearestEnemyLandUnit(f->hexX, f->hexY), c.distance);
    }
  }
}

TEST(AiAir, RebaseForwardNeedsThreeTimesTheEnemiesNearTheOwnBase) {
  // The fighter at (4,1) is safe; the own city at (6,1) offers bases up to
  // column 8, four hexes from three enemy units on column 12 and so beyond
  // the safe distance 3. An enemy at (0,1) is within the fighter's attack
  // range 4 but not nearer than the safe distance.
  struct Case {
    const char* what;
    bool enemyNearHome;
    bool moves;
  } cases[] = {
      {"none near home: forward", false, true},
      {"one near home: 3 x 1 is not below 3", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AiWorld w("p1 p1 p1 p1 p1 p1 p1 p1 p1 p1 p1 p2 p2\n"
              "p1 p1 p1 p1 p1 p1 p1 p1 p1 p1 p1 p2 p2\n"
              "p1 p1 p1 p1 p1 p1 p1 p1 p1 p1 p1 p2 p2\n",
              {1, 2});
    w.war(1, 2);
    w.rule("MovementPointsForLandUnitOnWarfareLevels/UnitType4[3]", 3);
    w.city(6, 1);
    w.finishCities();
    cJednostkaLotnicza* f = w.air(1, 4, 1);
    for (int y = 0; y < 3; ++y) w.land(2, 12, y);
    if (c.enemyNearHome) w.land(2, 0, 1);
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    ai.rebaseAirUnits();
    EXPECT_EQ(f->hexX != 4 || f->hexY != 1, c.moves);
    if (c.moves) {
      EXPECT_EQ(ai.countEnemyLandUnitsNear(f->hexX, f->hexY, f->getRange()), 3);
    }
  }
}

// The farthest enemy a forward base can have in reach: the fighter at (0,1)
// (rebase range 6, attack range 4) has its farthest base at (5,1), two hexes
// beyond the city at (3,1), and the enemy there is four hexes on.
TEST(AiAir, RebaseForwardReachesAsFarAsTheBasesAttackRange) {
  struct Case {
    const char* what;
    int enemyColumn;
    bool moves;
  } cases[] = {
      {"enemy 9 hexes away, 4 from the farthest base", 9, true},
      {"enemy 10 hexes away", 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AiWorld w("p1 p1 p1 p1 p1 p1 p1 p1 p2 p2 p2\n"
              "p1 p1 p1 p1 p1 p1 p1 p1 p2 p2 p2\n"
              "p1 p1 p1 p1 p1 p1 p1 p1 p2 p2 p2\n",
              {1, 2});
    w.war(1, 2);
    w.rule("MovementPointsForLandUnitOnWarfareLevels/UnitType4[3]", 3);
    w.city(3, 1);
    w.finishCities();
    cJednostkaLotnicza* f = w.air(1, 0, 1);
    w.land(2, c.enemyColumn, 1);
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    ai.rebaseAirUnits();
    EXPECT_EQ(f->hexX != 0 || f->hexY != 1, c.moves);
  }
}

TEST(AiAir, SweepsFightFightersThenStrategicThenTacticalBombers) {
  AirAiWorld w;
  cJednostkaLotnicza* f = w.air(1, 3, 1);
  f->actionPoints = f->startingActionPoints = 3;
  w.air(2, 6, 0, unit_type::kTacticalBomber)->name = L"Tac";
  w.air(2, 6, 1, unit_type::kStrategicBomber)->name = L"Strat";
  w.air(2, 6, 2, unit_type::kFighter)->name = L"Fight";
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.airFights();
  std::vector<std::wstring> order;
  for (const std::wstring& line : w.log.lines())
    for (const wchar_t* n : {L"Fight", L"Strat", L"Tac"})
      if (line.find(L"airfight with " + std::wstring(n) + L" ") != std::wstring::npos) order.push_back(n);
  EXPECT_EQ(order, (std::vector<std::wstring>{L"Fight", L"Strat", L"Tac"}));
  EXPECT_EQ(f->actionPoints, 0);
}

TEST(AiAir, OnlyBomberTargetsAreIntercepted) {
  struct Case {
    int targetType;
    bool searched;
  } cases[] = {{unit_type::kFighter, false}, {unit_type::kStrategicBomber, true}, {unit_type::kTacticalBomber, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.targetType);
    AirAiWorld w;
    cJednostkaLotnicza* f = w.air(1, 3, 1);
    f->actionPoints = f->startingActionPoints = 1;
    w.air(2, 6, 1, c.targetType);
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    ai.fighterSweep(ai.ownAirUnits, c.targetType);
    EXPECT_EQ(w.log.contains(L"Searching for interceptor while attacking hex (6, 1 / land)"), c.searched);
  }
}

TEST(AiAir, AnInterceptedFighterDoesNotAttack) {
  // The defender's fighter next to the bomber meets the sweeping fighter
  // first; with a loss of 3 for the intercepted side the interception
  // succeeds, with none it fails and the air fight follows.
  for (const int loss : {3, 0}) {
    SCOPED_TRACE(loss);
    AirAiWorld w;
    for (int c = -4; c <= 4; ++c)
      for (int d = 1; d <= 6; ++d) {
        w.rule(air_test::el("CRTDefenderLossesInAirCombatForDiceRolls/Column" + std::to_string(c), d), loss);
        w.rule(air_test::el("CRTAttackerLossesInAirCombatForDiceRolls/Column" + std::to_string(c), d), 0);
      }
    cJednostkaLotnicza* f = w.air(1, 3, 1);
    w.air(2, 6, 1, unit_type::kStrategicBomber)->name = L"Strat";
    w.air(2, 7, 1)->name = L"Guard";
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    EXPECT_EQ(ai.fighterSweep(ai.ownAirUnits, unit_type::kStrategicBomber), loss != 0) << "an interception counts";
    bool fought = false;
    for (const std::wstring& line : w.log.lines()) fought = fought || line.find(L"airfight with Strat ") != std::wstring::npos;
    EXPECT_EQ(fought, loss == 0);
    EXPECT_EQ(f->strength, 10 - loss);
  }
}

TEST(AiAir, SweepResultDialogs) {
  // The air fight's dialog follows whenever the result delay is not 0,
  // watched or not; the hex's mark is cleared.
  for (const float delay : {0.0f, 300.0f}) {
    AirAiWorld w;
    BattleScreen screen;
    setDelay(kDelayAICombatResult, delay);
    w.air(1, 3, 1);
    w.air(2, 6, 1);
    w.air(2, 6, 1)->visibility = 2;
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    ai.fighterSweep(ai.ownAirUnits, unit_type::kFighter);
    EXPECT_EQ(screen.results.size(), delay != 0.0f ? 1u : 0u) << delay;
    EXPECT_EQ(w.hex(6, 1).marks & mark::kAiAction, 0u);
  }
}

TEST(AiAir, TacticalBombersStrikeOncePerActionPointAtUnitsAboveHalfStrength) {
  struct Case {
    const char* what;
    int targetStrength;  // per cent
    int strikes;
  } cases[] = {
      {"a lasting target: one strike per point", 100, 3},
      {"exactly half: still a target", 50, 3},
      {"below half: never chosen", 49, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AirAiWorld w;
    BattleScreen screen;
    setDelay(kDelayAICombatResult, 300);
    cJednostkaLotnicza* t = w.air(1, 3, 1, unit_type::kTacticalBomber);
    t->actionPoints = t->startingActionPoints = 3;
    cJednostkaLadowa* target = w.land(2, 6, 1);
    target->strength = c.targetStrength;
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    ai.tacticalBomberStrikes();
    EXPECT_EQ(t->actionPoints, 3 - c.strikes);
    EXPECT_EQ(static_cast<int>(screen.results.size()), c.strikes) << "a visible target's strike is shown";
    EXPECT_EQ(w.hex(6, 1).marks & mark::kAiAction, 0u);
  }
}

// A bomber whose strike costs it all its strength leaves the game: it neither
// flies on with none nor waits for a save to drop it.
TEST(AiAir, ABomberDestroyedInItsStrikeLeavesTheGame) {
  AirAiWorld w;
  for (int column = 1; column <= 5; ++column)
    for (int die = 1; die <= 6; ++die)
      w.rule("CRTInAirStrikeForDiceRolls/AttackerLossesColumn" + std::to_string(column) + "[" + std::to_string(die) +
                 "]",
             10);
  cJednostkaLotnicza* t = w.air(1, 3, 1, unit_type::kTacticalBomber);
  t->strength = 4;
  t->actionPoints = t->startingActionPoints = 3;
  w.land(2, 6, 1);
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.tacticalBomberStrikes();
  EXPECT_TRUE(w.game.airUnits.empty());
  EXPECT_TRUE(ai.ownAirUnits.empty());
  EXPECT_EQ(w.hex(3, 1).unit, nullptr);
}

// The first raw draw is scripted, every later one is 0.
struct AirTestDraws : vsk::DrawSource {
  explicit AirTestDraws(int first) : first_(first) { vsk::setDrawSource(this); }
  ~AirTestDraws() override { vsk::setDrawSource(nullptr); }
  int nextDraw() override { return used_++ == 0 ? first_ : 0; }
  int first_;
  int used_ = 0;
};

TEST(AiAir, AntiShipStrikesTakeTheZoneOfTheRawDraw) {
  // Two zones with enemy ships in reach; the draw modulo 2 picks one, and
  // the map centres on its main hex for the watching player.
  for (const int draw : {2, 7}) {
    AiWorld w("p1 p1 ~#1 ~#2\n"
              "p1 p1 ~#1 ~#2\n",
              {1, 2});
    w.war(1, 2);
    const int z1 = w.zone(2, 0), z2 = w.zone(3, 0);
    w.fleet(2, z1, {unit_type::kCruiser});
    w.fleet(2, z2, {unit_type::kCruiser});
    cJednostkaLotnicza* t = w.air(1, 1, 1, unit_type::kTacticalBomber);
    t->actionPoints = t->startingActionPoints = 1;
    w.game.temp.showActions = true;
    w.game.temp.lastHumanCountry = &w.country(2);
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    {
      AirTestDraws draws(draw);
      ai.antiShipStrikes();
    }
    EXPECT_EQ(t->actionPoints, 0) << "one strike for the one point";
    EXPECT_EQ(w.screen.has(L"center 2,0 1"), draw % 2 == 0) << draw;
    EXPECT_EQ(w.screen.has(L"center 3,0 1"), draw % 2 == 1) << draw;
  }
}

// A zone whose main hex lies on its coast: the bomber strikes the zone's sea
// hex nearest it, not the land hex.
TEST(AiAir, AnAntiShipStrikeGoesToASeaHexOfTheZone) {
  AiWorld w("p1 p1 p2 ~#1 ~#1\n"
            "p1 p1 p2 ~#1 ~#1\n",
            {1, 2});
  w.war(1, 2);
  const int z = w.zone(2, 0);  // the main hex on the coast
  w.game.map->getHex(2, 0)->seaNodeId = 0;
  cJednostkaLadowa* ashore = w.land(2, 2, 0);
  w.fleet(2, z, {unit_type::kCruiser});
  cJednostkaLotnicza* t = w.air(1, 1, 1, unit_type::kTacticalBomber);
  t->actionPoints = t->startingActionPoints = 1;
  w.game.temp.showActions = true;
  w.game.temp.lastHumanCountry = &w.country(2);
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.antiShipStrikes();
  EXPECT_EQ(t->actionPoints, 0) << "the strike was made";
  EXPECT_FALSE(w.screen.has(L"center 2,0 1")) << "not at the main hex ashore";
  EXPECT_TRUE(w.screen.has(L"center 3,0 1") || w.screen.has(L"center 3,1 1")) << "at the zone's nearest sea hex";
  EXPECT_EQ(ashore->strength, 100) << "the unit ashore is not struck";
}

// The computer's bomber strikes at sea only a zone in its reach at ships
// where a fleet of its enemy lies; a neutral's fleet, an empty zone, one out
// of reach or a hex on land is no target of that strike.
TEST(AiAir, TheComputersStrikeAtSeaNeedsAnEnemyFleetInReach) {
  struct Case {
    const char* what;
    int fleetCountry;  // 0: none
    int fleetX, targetX;
    bool target;
  } cases[] = {
      {"an enemy's fleet in reach", 2, 3, 3, true},
      {"a neutral's fleet", 3, 2, 2, false},
      {"no fleet", 0, 2, 2, false},
      {"an enemy's fleet out of reach", 2, 9, 9, false},
      {"an enemy's unit on land", 0, 2, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AiWorld w("p1 p1 ~#1 ~#2 p2 p2 p2 p2 p2 ~#3\n"
              "p1 p1 ~#1 ~#2 p2 p2 p2 p2 p2 ~#3\n",
              {1, 2, 0});
    w.war(1, 2);
    // The zones in the order of their numbers in the picture.
    const std::map<int, int> zoneAt = {{2, w.zone(2, 0)}, {3, w.zone(3, 0)}, {9, w.zone(9, 0)}};
    if (c.fleetCountry != 0) w.fleet(c.fleetCountry, zoneAt.at(c.fleetX), {unit_type::kCruiser});
    w.land(2, 4, 0);
    cJednostkaLotnicza* t = w.air(1, 1, 1, unit_type::kTacticalBomber);
    t->actionPoints = t->startingActionPoints = 1;
    w.current(1);
    cHex* hex = w.game.map->getHex(c.targetX, 0);
    const actions::Result test =
        actions::strikeHex(w.game, *t, hex, nullptr, actions::Mode::kTest, actions::Actor::kComputer);
    EXPECT_EQ(test.reason, c.target ? vsk::Refusal::kNone : vsk::Refusal::kStrikeNoTarget);
    EXPECT_EQ(actions::strikeHex(w.game, *t, hex, nullptr, actions::Mode::kExecute, actions::Actor::kComputer).done(),
              c.target);
    EXPECT_EQ(t->actionPoints, c.target ? 0 : 1);
  }
}

// ---------------------------------------------------------------------------

struct BombingWorld : AirAiWorld {
  BombingWorld() {
    rule("AirSuperiority/SuperiorityNeededToPerformStrategicBombardmentByAI", 2);
    // A bombed city loses all its production points; bombers lose nothing.
    for (int d = 1; d <= 6; ++d) rule(air_test::el("StrategicBombardment/StrengthLostPercentageForDiceRolls", d), 100);
    for (int k = 1; k <= 5; ++k) rule(air_test::el("StrategicBombardment/BomberModifierOnLevels", k), 100);
  }
};

TEST(AiBombing, BombersTakeTheRichestCityInReachUnderEnoughSuperiority) {
  struct Case {
    const char* what;
    int bomberStrength;  // of 10
    float secondCityPP;
    int target;  // the city bombed, 0 none
  } cases[] = {
      {"exactly half strength still bombs", 5, 5, 1},
      {"below half stays home", 4, 5, 0},
      {"equal production points: the first city", 10, 10, 1},
      {"richer: the second", 10, 11, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BombingWorld w;
    cCity* first = w.city(6, 0, 10);
    cCity* second = w.city(6, 2, c.secondCityPP);
    w.finishCities();
    cJednostkaLotnicza* s = w.air(1, 2, 1, unit_type::kStrategicBomber, c.bomberStrength);
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    ai.strategicBombing();
    (void)s;
    EXPECT_EQ(first->productionPoints == 0, c.target == 1);
    EXPECT_EQ(second->productionPoints == 0, c.target == 2);
  }
}

TEST(AiBombing, BombersLostOverTheirTargetsAreRemovedAfterTheRaids) {
  BombingWorld w;
  for (int c = -4; c <= 4; ++c)
    for (int d = 1; d <= 6; ++d)
      w.rule(air_test::el("CRTAttackerLossesInAirCombatForDiceRolls/Column" + std::to_string(c), d), 100);
  // A bombed city has nothing left: the second raid goes to the second city.
  w.city(6, 0, 10);
  w.city(6, 2, 10);
  w.finishCities();
  cJednostkaLotnicza* a = w.air(1, 2, 0, unit_type::kStrategicBomber);
  cJednostkaLotnicza* b = w.air(1, 2, 2, unit_type::kStrategicBomber);
  cJednostkaLotnicza* fighter = w.air(1, 3, 1);
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.strategicBombing();
  EXPECT_EQ(w.game.airUnits, (std::list<cJednostkaLotnicza*>{fighter})) << "both raids were flown, both bombers lost";
  EXPECT_EQ(ai.ownAirUnits, (std::list<cUnit*>{fighter})) << "the lists are rebuilt";
  (void)a;
  (void)b;
}

TEST(AiBombing, DropTargetsOrder) {
  cCity a, b;
  struct Case {
    int vpA, vpB;
    float ppA, ppB;
    float assignedA, assignedB;
    bool aFirst;
  } cases[] = {
      {2, 1, 0, 9, 9, 0, true},   // victory points first
      {1, 1, 5, 4, 9, 0, true},   // then production points
      {1, 1, 5, 5, 1, 2, true},   // then the lesser assigned strength
      {1, 1, 5, 5, 2, 1, false},
      {1, 1, 5, 5, 1, 1, false},  // a full tie orders neither first
  };
  for (const Case& c : cases) {
    a.victoryPoints = c.vpA;
    b.victoryPoints = c.vpB;
    a.productionPoints = c.ppA;
    b.productionPoints = c.ppB;
    a.assignedStrength = c.assignedA;
    b.assignedStrength = c.assignedB;
    EXPECT_EQ(compareDropTargets(&a, &b), c.aFirst);
  }
}

// A strip 24 hexes long: country 1 holds columns 0-1 and 22-23, country 2
// the rest with City1 at (4,1) (2 victory points) under the cover of its
// fighter, and City2 at (20,1) (1 point) without. A drop under cover loses
// the whole division.
struct DropWorld : AiWorld {
  DropWorld() : AiWorld(dropPicture(), {1, 2}) {
    war(1, 2);
    rule("Paratroopers/NumberOfTurnsBetweenParadrop", 2);
    for (int d = 1; d <= 6; ++d) rule(air_test::el("Paratroopers/StrengthLostPercentageForDiceRolls", d), 100);
    covered = city(4, 1);
    covered->victoryPoints = 2;
    open = city(20, 1);
    open->victoryPoints = 1;
    finishCities();
    air(2, 5, 0);
    country(2).pbemPlayerId = 1;  // watching
  }
  static std::string dropPicture() {
    std::string row;
    for (int x = 0; x < 24; ++x) row += (x < 2 || x > 21) ? "p1 " : "p2 ";
    return row + "\n" + row + "\n" + row + "\n";
  }
  cJednostkaLadowa* division(int x, int y, int turnsSinceDrop = 5) {
    cJednostkaLadowa* u = land(1, x, y, 6, unit_type::kAirborne);
    u->turnsSinceParadrop = turnsSinceDrop;
    return u;
  }
  bool inGame(const cUnit* u) const {
    return std::find(game.landUnits.begin(), game.landUnits.end(), u) != game.landUnits.end();
  }
  cCity* covered = nullptr;
  cCity* open = nullptr;
};

TEST(AiBombing, ADivisionLostInItsDropLeavesTheNextToDrop) {
  DropWorld w;
  cJednostkaLadowa* first = w.division(0, 1);
  cJednostkaLadowa* second = w.division(23, 1);
  second->turnsSinceParadrop = 2;  // exactly the interval
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  ai.paratroopDrops();
  EXPECT_FALSE(w.inGame(first)) << "lost under the enemy's air cover";
  ASSERT_TRUE(w.inGame(second));
  EXPECT_EQ(second->hexX, 20);
  EXPECT_EQ(second->hexY, 1);
  EXPECT_EQ(second->turnsSinceParadrop, 0);
  EXPECT_EQ(ai.ownLandUnits, (std::list<cUnit*>{second})) << "the lists are rebuilt";
  EXPECT_TRUE(w.screen.hasPrefix(L"text dialog 684 [Paratroop drop - City1] "));
  EXPECT_TRUE(w.screen.hasPrefix(L"text dialog 684 [Paratroop drop - City2] "));
}

// The computer's drop is the player's action: a division whose drop the
// action's test refuses stays where it is.
TEST(AiBombing, ADropTheActionRefusesIsNotMade) {
  using vsk::Refusal;
  struct Case {
    const char* what;
    void (*set)(cJednostkaLadowa& unit);
    Refusal reason;
  };
  const Case cases[] = {
      {"ready", [](cJednostkaLadowa&) {}, Refusal::kNone},
      {"moved", [](cJednostkaLadowa& u) { u.actionPoints = 5; }, Refusal::kDropNotFullActionPoints},
      {"too soon after its last drop", [](cJednostkaLadowa& u) { u.turnsSinceParadrop = 1; },
       Refusal::kDropNotPrepared},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DropWorld w;
    cJednostkaLadowa* u = w.division(23, 1);
    c.set(*u);
    cCountryAI& ai = w.current(1);
    const actions::Result test = actions::drop(w.game, *u, 20, 1, actions::Actor::kComputer, actions::Mode::kTest);
    EXPECT_EQ(test.reason, c.reason);
    ai.buildUnitLists();
    ai.paratroopDrops();
    EXPECT_EQ(w.hex(20, 1).unit == u, test.done());
  }
}

TEST(AiBombing, DivisionsThatMayNotDropWalkToTheNearestFrontCity) {
  struct Case {
    const char* what;
    int turnsSinceDrop;
    bool spared;  // City2 among the DoNotAttackCities
    bool dropped;
    bool walks;
  } cases[] = {
      {"ready: drops", 2, false, true, false},
      {"too soon after its last drop: walks", 1, false, false, true},
      // Ready, but City1, still a target, is out of reach: the division
      // walks on rather than waiting where nothing is in reach.
      {"the only city in reach is spared: walks", 5, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DropWorld w;
    cJednostkaLadowa* u = w.division(23, 1, c.turnsSinceDrop);
    w.open->attackAllowed = !c.spared;
    cCountryAI& ai = w.current(1);
    ai.fronts.emplace_back();
    ai.fronts.back().nodes.push_back(&w.game.cityGraph.nodes()[static_cast<std::size_t>(w.game.cityGraph.nodeOf(w.covered))]);
    ai.buildUnitLists();
    ai.paratroopDrops();
    EXPECT_EQ(u->hexX == 20 && u->hexY == 1, c.dropped);
    EXPECT_EQ(u->hexX < 23 && !c.dropped, c.walks) << "on its way to the front city";
  }
}

// A division that has dropped is a turn nearer its next drop at each turn
// of its country, while it walks towards the front, and drops again once
// the interval (2) has passed: never before.
TEST(AiBombing, ADivisionThatDroppedDropsAgainAfterTheInterval) {
  DropWorld w;
  cJednostkaLadowa* u = w.division(23, 1, 0);  // dropped in the turn before
  cCountryAI& ai = w.current(1);
  const std::vector<int> counts = {1, 2};
  for (int turn = 0; turn < 2; ++turn) {
    u->actionPoints = u->startingActionPoints;  // a new turn's points
    ai.buildUnitLists();
    ai.paratroopDrops();
    EXPECT_NE(u->hexX, 20) << "turn " << turn << ": too soon to drop";
    EXPECT_EQ(u->turnsSinceParadrop, counts[static_cast<std::size_t>(turn)]);
    u->placeOnHex(23, 1);  // back where it waits, within reach
  }
  u->actionPoints = u->startingActionPoints;
  ai.buildUnitLists();
  ai.paratroopDrops();
  EXPECT_EQ(u->hexX, 20);
  EXPECT_EQ(u->turnsSinceParadrop, 0);
}

TEST(AiBombing, NuclearStrikeWritesItsLinesAndStrikesOnceAtTheStrongest) {
  {
    BombingWorld w;
    w.country(1).nuclearBombs = 1;
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    ai.nuclearStrike();
    EXPECT_TRUE(w.log.contains(L" AI : Zrzut bomb atomowych "));
    EXPECT_TRUE(w.log.contains(L" -Kraj C1 posiada bomby atomowe. Szukam dostepnych bombowcow..."));
    EXPECT_TRUE(w.log.contains(L" -Koniec poszukiwan"));
    EXPECT_FALSE(w.log.contains(L" Bedzie atak")) << "no bomber";
  }
  {
    BombingWorld w;
    cCountryAI& ai = w.current(1);
    ai.nuclearStrike();
    EXPECT_TRUE(w.log.contains(L" AI : Zrzut bomb atomowych "));
    EXPECT_FALSE(w.log.contains(L" -Kraj C1 posiada bomby atomowe. Szukam dostepnych bombowcow...")) << "no bomb";
  }
  {
    BombingWorld w;
    w.country(1).nuclearBombs = 2;
    cJednostkaLotnicza* s = w.air(1, 2, 1, unit_type::kStrategicBomber);
    s->actionPoints = 0;  // no action-point condition
    cJednostkaLadowa* weak = w.land(2, 6, 0);
    weak->strength = 50;
    cJednostkaLadowa* strong = w.land(2, 6, 2);
    cJednostkaLadowa* reserve = w.land(2, 7, 1);
    reserve->inReserve = true;
    reserve->strength = 100;
    strong->strength = 90;
    // The strike may destroy them.
    const std::wstring strongName = strong->name, reserveName = reserve->name;
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    ai.nuclearStrike();
    EXPECT_TRUE(w.log.contains(L" Bedzie atak"));
    EXPECT_TRUE(w.log.contains(L" Po ataku"));
    EXPECT_EQ(w.country(1).nuclearBombs, 1) << "one strike a turn";
    bool strongChosen = false, reserveSeen = false;
    for (const std::wstring& line : w.log.lines()) {
      strongChosen = strongChosen || line.rfind(L" -----" + strongName + L" jest potencjalnym celem", 0) == 0;
      reserveSeen = reserveSeen || line.rfind(L" ----" + reserveName + L" jest w zasi", 0) == 0;
    }
    EXPECT_TRUE(strongChosen);
    EXPECT_FALSE(reserveSeen) << "a unit of the reserve pool is no target";
  }
}

}  // namespace
}  // namespace ai_test
