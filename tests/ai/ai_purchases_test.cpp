// The computer player's purchase queue, its choices and the new units, and
// the deployment of the reserve pools.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "ai/ai_rules.h"
#include "ai/ai_world.h"
#include "core/format.h"
#include "game/actions.h"
#include "game/operational_points.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/country/rule_slots.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "units/unit_cast.h"
#include "world/saved_counts.h"
#include "world/sea_graph.h"

namespace ai_test {
namespace {

using Roll = Dice::Roll;
// A scripted draw over the whole range 0 to 32767. A test picks the raw number, and where the code
// turns it into a share, that is the number over 32767: 20000 stands for about 0.61.
Roll raw(int draw) { return {draw, 0, 32767}; }

// Six land hexes of one country, with all fourteen purchase weights set to zero. Without a weight
// no kind is drawn, so doPurchases() works only on what a test puts in the queue itself. A test
// that wants a choice made sets its weights afterwards.
struct PurchaseWorld : AiWorld {
  PurchaseWorld() : AiWorld("p1 p1 p1\np1 p1 p1\n", {0}) {
    for (int k = 0; k < 14; ++k) country(1).aiData.NewUnitPurchasePreferences[k] = 0;
  }
  cCountry& c() { return country(1); }
  std::list<int>& queue() { return c().aiData.PurchaseQueue; }
  // Runs one pass over the queue with a fresh decision, so no research area carries over from an
  // earlier call. True means that the queue may be run again. False means that nothing more can be
  // done now, either because what is left cannot be paid or because a refused request ended the
  // step. The loops below rely on false to stop.
  bool step() {
    cCountryAI::sPurchaseDecision d;
    return current(1).executePurchaseQueue(d);
  }
};

// The rule slots the purchases and replacements read are those of their keys.
TEST(AiPurchaseRules, SlotsMatchTheKeyTable) {
  // Indexed by research area. Area 2 has no keys of its own, so its name is a placeholder and the
  // loop leaves it out.
  const char* areas[7] = {"Infantry", "Tanks", "NOT_USED", "Aircrafts", "Subs", "Naval", "Nuclear"};
  const std::string t = "Technology/";
  for (int area : {0, 1, 3, 4, 5, 6}) {
    EXPECT_EQ(ai_rules::researchProgressNeeded(area), ruleSlotByName(t + areas[area] + "ProgressNeeded"));
    EXPECT_EQ(ai_rules::researchMaxLevel(area), ruleSlotByName(t + areas[area] + "MaxLevel"));
    EXPECT_EQ(ai_rules::researchInvestmentCost(area), ruleSlotByName(t + areas[area] + "CostOfInvestment"));
  }
  for (int type : {0, 6, 20, 22, 40, 43})
    EXPECT_EQ(ai_rules::buildTime(type), ruleSlotByName("UnitsBuildTime/UnitType" + std::to_string(type)));
  for (int type : {40, 43}) EXPECT_EQ(ai_rules::navalUnitCost(type), ruleSlotByName("CostOfNavalUnit/UnitType" + std::to_string(type)));
  const std::pair<int, const char*> named[] = {
      {operational_point_rules::kBaseCostSMP, "CostOfOperationalMovementPoints/SMP"},
      {operational_point_rules::kBaseCostSTP, "CostOfOperationalMovementPoints/STP"},
      {operational_point_rules::kBaseCostAIP, "CostOfOperationalMovementPoints/AIP"},
      {operational_point_rules::kAdditionalCostSMP, "CostOfAdditionalOperationalPoint/SMP"},
      {operational_point_rules::kAdditionalCostSTP, "CostOfAdditionalOperationalPoint/STP"},
      {operational_point_rules::kAdditionalCostAIP, "CostOfAdditionalOperationalPoint/AIP"},
      {ai_rules::kShipRepairChance, "SeaZoneStrike/ChanceForDestroying"},
  };
  for (auto [slot, name] : named) EXPECT_EQ(slot, ruleSlotByName(name)) << name;
}

TEST(AiPurchaseQueue, RequestsBuyWaitOrLeaveAsTheirKindSays) {
  {  // Amphibious points are bought at their rising price while the force
     // waiting in its ports lacks them, then the request goes; without
     // a waiting force nothing is bought.
    for (bool waiting : {true, false}) {
      PurchaseWorld w;
      w.rule("CostOfOperationalMovementPoints/AIP", 10);
      w.rule("CostOfAdditionalOperationalPoint/AIP", 5);
      w.rule("AmphibiousInvasionCost/UnitType" + std::to_string(unit_type::kInfantryDivision), 2);
      std::vector<cUnit*> units = w.units("i1 i1 i1\n. . .\n");
      // Only the units ready for invasion count towards the need, at 2 points each. The unit still
      // on its way to a port and the garrison do not.
      asLand(units[0])->aiOrder = ai_order::kInvasionReady;
      asLand(units[1])->aiOrder = waiting ? ai_order::kInvasionReady : ai_order::kToInvasionPort;
      asLand(units[2])->aiOrder = ai_order::kGarrison;
      w.c().amphibiousPoints = 1;
      w.c().productionPoints = 100;
      w.queue() = {0};
      // Each pass may buy one point and leave the request in the queue for the next, so the loop
      // runs until step() returns false.
      while (w.step()) {
      }
      EXPECT_TRUE(w.queue().empty());
      // With two units ready the need is 2 + 2 = 4. One point is held, so three are bought, at 10,
      // 15 and 20. With one unit ready the need is 2, and a single point at 10 covers it.
      EXPECT_EQ(w.c().amphibiousPoints, waiting ? 4 : 2) << waiting;
      EXPECT_DOUBLE_EQ(w.c().productionPoints, waiting ? 100.0 - 10 - 15 - 20 : 100.0 - 10) << waiting;
    }
  }
  {  // Sea transport points, ten at a time, while the units waiting for a
     // ship to a front lack them.
    PurchaseWorld w;
    w.rule("CostOfOperationalMovementPoints/STP", 10);
    w.rule("SeaTransportCost/UnitType" + std::to_string(unit_type::kInfantryDivision), 15);
    std::vector<cUnit*> units = w.units("i1 i1 .\n. . .\n");
    for (cUnit* u : units) asLand(u)->aiOrder = ai_order::kAtTransportPort;
    w.c().productionPoints = 100;
    w.queue() = {1};
    while (w.step()) {
    }
    EXPECT_TRUE(w.queue().empty());
    EXPECT_EQ(w.c().transportPoints, 30) << "30 is enough for two units of 15";
    // Three lots of ten points at 10 each: 100 - 30 = 70.
    EXPECT_DOUBLE_EQ(w.c().productionPoints, 70.0);
  }
  {  // An unaffordable first request waits while the second is bought.
    PurchaseWorld w;
    w.rule("CostOfOperationalMovementPoints/SMP", 3);
    w.c().productionPoints = 50;
    // Entry 0 holds the choice for request 5, a land unit, as its type and price. At 100 it is
    // beyond the 50 points held, so the request has to stay in the queue.
    w.c().aiData.NewUnitPurchaseData[0] = {0, 100.0f};
    w.queue() = {5, 10};
    EXPECT_TRUE(w.step());
    // Request 10, the strategic point, is bought from behind the blocked one: 50 - 3 = 47. The
    // next step finds only the unaffordable unit and returns false.
    EXPECT_EQ(w.queue(), std::list<int>{5});
    EXPECT_EQ(w.c().strategicMovePointsMax, 1);
    EXPECT_DOUBLE_EQ(w.c().productionPoints, 47.0);
    EXPECT_FALSE(w.step());
  }
  {  // The step purges the level-ups of an earlier turn; a research request
     // without this step's area goes at its first try.
    PurchaseWorld w;
    w.c().productionPoints = 50;
    w.c().aiData.NewUnitPurchaseData[0] = {0, 100.0f};
    // Requests 2 and 3 are the level-ups and are dropped wherever they stand in the queue,
    // duplicates included. Request 5 survives because it is merely too dear.
    w.queue() = {2, 3, 5, 3};
    w.current(1).doPurchases();
    EXPECT_EQ(w.queue(), std::list<int>{5});
    w.queue() = {4, 5};
    // Dropping the research request still counts as progress: the step returns true although
    // nothing was paid.
    EXPECT_TRUE(w.step());
    EXPECT_EQ(w.queue(), std::list<int>{5});
  }
}

// A price of zero or less would pass any check against the points held, and a negative one would
// add points when subtracted. Such requests, and those for an unknown unit type, must therefore go
// without a unit, a point or a payment.
TEST(AiPurchaseQueue, RequestsWithoutTypeOrPriceAreRemovedAndEndTheStep) {
  struct Case {
    const char* what;
    int kind;
    sPurchaseChoice choice;
  } cases[] = {
      {"land type 99", 5, {99, 10.0f}},
      {"free land unit", 5, {0, 0.0f}},
      {"air type 99", 6, {99, 10.0f}},
      {"free ship", 7, {41, -1.0f}},
      {"free strategic point", 10, {}},
      {"free amphibious point", 0, {}},
      {"free transport points", 1, {}},
  };
  for (const Case& k : cases) {
    PurchaseWorld w;
    w.c().productionPoints = 100;
    // Requests 5, 6 and 7 read choices 0, 1 and 2. The point requests read none of them, so their
    // empty choice can go into entry 0. No price rule is set for them here, which is what makes
    // them free.
    w.c().aiData.NewUnitPurchaseData[k.kind >= 5 && k.kind <= 7 ? k.kind - 5 : 0] = k.choice;
    w.queue() = {k.kind};
    // Both pools are counted before the run, since ships wait in a pool of their own and a wrongly
    // bought unit could turn up in either.
    const std::size_t pool = w.game.reservePool.size() + w.game.navalReservePool.size();
    w.current(1).doPurchases();  // no draw is scripted: nothing new is chosen
    EXPECT_TRUE(w.queue().empty()) << k.what;
    EXPECT_DOUBLE_EQ(w.c().productionPoints, 100.0) << k.what;
    EXPECT_EQ(w.game.reservePool.size() + w.game.navalReservePool.size(), pool) << k.what;
    EXPECT_EQ(w.c().strategicMovePointsMax + w.c().amphibiousPointsTotal + w.c().transportPoints, 0) << k.what;
  }
}

// A unit of a kind the game holds as many of as a saved game keeps is not
// bought: nothing is paid, its request goes and the step ends; the other
// kinds are still bought.
TEST(AiPurchaseQueue, AUnitOfAKindAtItsBoundIsNotBoughtAndItsRequestGoes) {
  struct Case {
    int request;
    int unitKind;
    sPurchaseChoice choice;
  } cases[] = {{5, kUnitKindLand, {0, 10.0f}}, {6, kUnitKindAir, {20, 10.0f}}, {7, kUnitKindNaval, {41, 10.0f}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.request);
    PurchaseWorld w;
    // Fills the reserve up to the bound, starting from what the world already holds. Units in
    // reserve count towards unitsHeld(), so none has to be placed on the map.
    for (int n = w.game.unitsHeld(k.unitKind); n < saved_count::ofUnitKind(k.unitKind).most; ++n) {
      if (k.unitKind == kUnitKindNaval) {
        auto* ship = new cJednostkaMorska();
        ship->setType(k.choice.type);
        ship->inReserve = true;
        w.game.navalReservePool.push_back(ship);
        continue;
      }
      // The cast gives both branches of the conditional one type; pointers to two sibling classes
      // have no common type by themselves.
      cJednostka* u = k.unitKind == kUnitKindLand ? static_cast<cJednostka*>(new cJednostkaLadowa())
                                                  : new cJednostkaLotnicza();
      u->setType(k.choice.type);
      u->inReserve = true;
      w.game.reservePool.push_back(u);
    }
    w.c().productionPoints = 100;
    for (int kind = 0; kind < 3; ++kind) w.c().aiData.NewUnitPurchaseData[kind] = cases[kind].choice;
    // A second request of another kind, with the same price of 10, shows that the bound belongs to
    // the kind and not to the purchases as a whole.
    const int other = k.request == 5 ? 6 : 5;
    w.queue() = {k.request, other};
    // The step returns false although the next request could be paid, and that request is left
    // untouched. Only the following step buys it: 100 - 10 = 90.
    EXPECT_FALSE(w.step());
    EXPECT_EQ(w.queue(), std::list<int>{other});
    EXPECT_DOUBLE_EQ(w.c().productionPoints, 100.0);
    EXPECT_EQ(w.game.unitsHeld(k.unitKind), saved_count::ofUnitKind(k.unitKind).most);
    EXPECT_TRUE(w.step());
    EXPECT_TRUE(w.queue().empty());
    EXPECT_DOUBLE_EQ(w.c().productionPoints, 90.0);
  }
}

// A country with a city of its own land held by an enemy draws among its
// land kinds alone; one that buys no land units keeps its other kinds.
TEST(AiPurchaseChoice, InvadedCountryBuysLandUnits) {
  AiWorld w("p1 p1 p2\np1 p1 p2\n", {0, 0});
  for (int k = 0; k < 14; ++k) w.country(1).aiData.NewUnitPurchasePreferences[k] = 0;
  int* prefs = w.country(1).aiData.NewUnitPurchasePreferences;
  prefs[1] = 10, prefs[7] = 20, prefs[12] = 10;  // shares 0.25, 0.75, 1.0
  w.city(0, 0);
  w.city(1, 1);
  w.finishCities();
  // Each call scripts exactly one draw, and the script ends with the lambda, so no draw is left
  // over for the next choice.
  const auto draw = [&](int roll) {
    Dice dice({raw(roll)});
    return w.current(1).chooseUnitKind();
  };
  EXPECT_EQ(draw(32767), 12);
  // Losing the hex is not enough to change the draw. 20000 / 32767 is about 0.61, between the
  // shares 0.25 and 0.75, so kind 7 is still chosen.
  w.hex(0, 0).controller = 2;  // ceded to a country at peace
  EXPECT_EQ(draw(20000), 7);
  // The same hex now counts as held by an enemy. Kind 1 is the only land kind with a weight, so it
  // takes the whole range, and the lowest, a middle and the highest roll must all give it.
  w.war(1, 2);
  for (int roll : {0, 20000, 32767}) EXPECT_EQ(draw(roll), 1) << roll;
  prefs[1] = 0;
  EXPECT_EQ(draw(32767), 12) << "no land kind to buy: the others stay";
}

TEST(AiPurchaseChoice, UnitKindFollowsTheCumulativeShares) {
  PurchaseWorld w;
  int* prefs = w.c().aiData.NewUnitPurchasePreferences;
  prefs[0] = 10, prefs[1] = 10, prefs[2] = 5;  // shares 0.4, 0.8, 1.0
  // The rows sit on both sides of each border. 0.4 x 32767 = 13106.8, so 13106 still falls to kind
  // 0 and 13107 to kind 1. 0.8 x 32767 = 26213.6 parts kinds 1 and 2 in the same way.
  const std::pair<int, int> rows[] = {{0, 0}, {13106, 0}, {13107, 1}, {26213, 1}, {26214, 2}, {32767, 2}};
  for (auto [draw, kind] : rows) {
    Dice dice({raw(draw)});
    EXPECT_EQ(w.current(1).chooseUnitKind(), kind) << draw;
  }
  // Negative weights count as none; a roll of 1 takes the last kind with weight.
  prefs[0] = -5, prefs[1] = 0, prefs[2] = 0, prefs[7] = 3, prefs[13] = -1;
  for (int draw : {0, 32767}) {
    Dice dice({raw(draw)});
    EXPECT_EQ(w.current(1).chooseUnitKind(), 7) << draw;
  }
  prefs[7] = 0;
  EXPECT_EQ(w.current(1).chooseUnitKind(), -1) << "no weight: no draw, no kind";
  // With plenty of points but no kind to choose, the purchases have to end by themselves and leave
  // both the queue and the reserve empty.
  w.c().productionPoints = 1000;
  w.current(1).doPurchases();
  EXPECT_TRUE(w.queue().empty());
  EXPECT_TRUE(w.game.reservePool.empty());
}

TEST(AiPurchaseChoice, ResearchAreaByProgressAndInvestments) {
  // The rows agree with one rule: with 100 progress needed, an area is chosen while progress + 25
  // x investments stays below 75. So 24 with 2 investments gives 74 and is chosen, while 25 with 2
  // gives 75 and is not.
  struct Case {
    int progress, investments;
    bool chosen;
  } cases[] = {{24, 2, true}, {24, 3, false}, {25, 1, true}, {25, 2, false},
               {49, 1, true}, {50, 0, true},  {50, 1, false}, {75, 0, false}};
  for (const Case& k : cases) {
    PurchaseWorld w;
    for (int area = 0; area < 7; ++area) {
      const char* names[7] = {"Infantry", "Tanks", "NOT_USED", "Aircrafts", "Subs", "Naval", "Nuclear"};
      if (area != 2) w.rule(std::string("Technology/") + names[area] + "MaxLevel", 5);
      if (area != 2) w.rule(std::string("Technology/") + names[area] + "ProgressNeeded", 100);
      // All areas start with a desired level of 0, so area 1, raised just below to a desired 3
      // against a present 2, is the only one that can be chosen.
      w.c().aiData.DesiredTechLevels[area] = 0;
    }
    w.c().aiData.DesiredTechLevels[1] = 3;
    w.c().techLevel[1] = 2;
    w.c().techProgress[1] = k.progress;
    w.c().techInvestment[1] = k.investments;
    EXPECT_EQ(w.current(1).chooseResearchArea(), k.chosen ? 1 : -1) << k.progress << " " << k.investments;
    w.c().techLevel[1] = 3;
    EXPECT_EQ(w.current(1).chooseResearchArea(), -1) << "desired level reached";
  }
}

TEST(AiPurchaseChoice, LandLevelUpWhereTheStructureLacksUnits) {
  // Desired 10:20:30 over levels 1..3: shares 1/6, 1/3, 1/2.
  struct Case {
    std::vector<int> levels;
    int picked;  // index into levels, -1 none
  } cases[] = {
      {{1, 1, 1, 2}, 3},     // level 3 lacking: the level-2 unit rises
      {{1, 2, 3, 3, 3}, 0},  // level 2 at 1/5 < 1/3: a level-1 unit rises
      {{1, 2, 2, 3, 3, 3}, -1},
      {{}, -1},
  };
  for (const Case& k : cases) {
    PurchaseWorld w;
    w.c().techLevel[0] = 3;
    w.c().productionPoints = 1000;
    std::vector<cJednostkaLadowa*> units;
    for (std::size_t i = 0; i < k.levels.size(); ++i) {
      // Fills the map row by row, three units to a row. The six hexes are just enough for the
      // longest case.
      units.push_back(w.land(1, static_cast<int>(i % 3), static_cast<int>(i / 3)));
      units.back()->level = k.levels[i];
    }
    cCountryAI& ai = w.current(1);
    ai.buildUnitLists();
    cUnit* got = ai.pickLandUnitToLevelUp();
    EXPECT_EQ(got, k.picked < 0 ? nullptr : units[static_cast<std::size_t>(k.picked)]) << k.levels.size();
  }
}

// The computer levels up a unit exactly where the player's level-up test
// would: each refusal of the action, for an air unit and an armoured one.
TEST(AiPurchaseChoice, LevelUpsTheActionsTestRefusesAreNotChosen) {
  using vsk::Refusal;
  struct Case {
    const char* what;
    // Changes one condition of a unit that could otherwise be levelled up, so the expected reason
    // can come only from that change. The first case changes nothing and proves that the starting
    // state is allowed.
    void (*set)(cGra& game, cJednostka& unit, cCountry& country);
    Refusal reason;
  };
  const Case cases[] = {
      {"a level bought", [](cGra&, cJednostka&, cCountry&) {}, Refusal::kNone},
      {"levels switched off", [](cGra& g, cJednostka&, cCountry&) { g.levelDisabled = true; },
       Refusal::kLevelDisabled},
      {"the highest level", [](cGra&, cJednostka& u, cCountry&) { u.level = 5; }, Refusal::kLevelHighest},
      {"no research", [](cGra&, cJednostka&, cCountry& c) { c.techLevel[kTechTanks] = c.techLevel[kTechAircraft] = 1; },
       Refusal::kLevelNoTechnology},
  };
  for (const bool air : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (air ? ", air" : ", armour"));
      PurchaseWorld w;
      w.c().productionPoints = 1000;
      w.c().techLevel[kTechTanks] = w.c().techLevel[kTechAircraft] = 3;
      cJednostka* u = air ? static_cast<cJednostka*>(w.air(1, 0, 0)) : w.land(1, 0, 0, 4, unit_type::kArmouredDivision);
      u->level = 1;
      u->actionPoints = u->startingActionPoints = 4;
      // Runs after the common setup, because it overwrites values set there, such as the level and
      // the technologies.
      c.set(w.game, *u, w.c());
      cCountryAI& ai = w.current(1);
      ai.buildUnitLists();
      const actions::Result test = actions::levelUp(w.game, *u, actions::Actor::kComputer, actions::Mode::kTest);
      EXPECT_EQ(test.reason, c.reason);
      // The pick has to agree with the action's own test in both directions: the unit where the
      // test allows the level-up, null where it refuses.
      EXPECT_EQ(air ? ai.pickAirUnitToLevelUp() : ai.pickArmourUnitToLevelUp(), test ? u : nullptr);
    }
  }
  // A poor country's armour: the price refuses both.
  PurchaseWorld w;
  // The maximum strength rises from 10 to 12 at a cost of 1 a point, so level 2 costs 2. The 1.5
  // points held are too few.
  w.rule("CostOfNewStrengthPointForLandUnit/UnitType4", 1);
  w.rule("MaxStrengthOfLandUnitsOnLevels/UnitType4[1]", 10);
  w.rule("MaxStrengthOfLandUnitsOnLevels/UnitType4[2]", 12);
  w.c().productionPoints = 1.5;
  w.c().techLevel[kTechTanks] = 3;
  cJednostkaLadowa* armour = w.land(1, 0, 0, 4, unit_type::kArmouredDivision);
  armour->actionPoints = armour->startingActionPoints = 4;
  cCountryAI& ai = w.current(1);
  ai.buildUnitLists();
  EXPECT_EQ(actions::levelUp(w.game, *armour, actions::Actor::kComputer, actions::Mode::kTest).reason,
            Refusal::kLevelNotEnoughPoints);
  EXPECT_EQ(ai.pickArmourUnitToLevelUp(), nullptr);
  // Exactly the price is enough. The unit lists are not built again, so the pick must look at the
  // country's points when it is called.
  w.c().productionPoints = 2.0;
  EXPECT_EQ(ai.pickArmourUnitToLevelUp(), armour);
}

TEST(AiPurchaseUnits, NewUnitsCarryEveryField) {
  PurchaseWorld w;
  w.rule("UnitsBuildTime/UnitType0", 3);
  w.rule("UnitsBuildTime/UnitType41", 7);
  w.rule("MaximumStrengthOfNavalUnits/UnitType41", 6);
  w.c().techLevel[0] = 9;  // clamped to 5 for the level
  // The computer's price: 5 x 2 for the strength, without the player's
  // surcharge of 50 % a level (which would make it 30).
  w.rule("MaxStrengthOfLandUnitsOnLevels/UnitType0[5]", 5);
  w.rule("CostOfNewStrengthPointForLandUnit/UnitType0", 2);
  w.rule("AdditionalCostOfStrengthPointsPerUnitLevel/LandUnits", 50);
  w.rule("CostOfNavalUnit/UnitType41", 20);
  w.c().productionPoints = 50;
  w.c().aiData.NewUnitPurchaseData[0] = {0, 10.0f};
  w.c().aiData.NewUnitPurchaseData[2] = {41, 20.0f};
  w.queue() = {5, 7};
  // Read before the purchases: a new unit takes the counter's present value as its id, and the
  // counter then moves on by one.
  const int landId = w.game.landUnitIdCounter, shipId = w.game.navalUnitIdCounter;
  {
    Dice dice({raw(32), raw(89)});  // 32 % 90 + 10 = 42; 89 % 90 + 10 = 99
    EXPECT_TRUE(w.step());
    EXPECT_TRUE(w.step());
  }
  EXPECT_TRUE(w.queue().empty());
  // 50 - 10 for the land unit - 20 for the ship.
  EXPECT_DOUBLE_EQ(w.c().productionPoints, 20.0);
  // An ASSERT, not an EXPECT, since front() on an empty pool is undefined; the test has to stop
  // here if nothing was bought.
  ASSERT_EQ(w.game.reservePool.size(), 1u);
  auto* land = dynamic_cast<cJednostkaLadowa*>(w.game.reservePool.front());
  ASSERT_NE(land, nullptr);
  EXPECT_EQ(land->name, vsk::format("42 %s", w.c().getUnitTypeName(0)));
  EXPECT_EQ(land->id, landId);
  EXPECT_EQ(land->countryId, 1);
  EXPECT_EQ(land->level, 5);
  EXPECT_EQ(land->strength, 100);
  EXPECT_EQ(land->availableInTurns, 3);
  EXPECT_EQ(land->supplyLevel, 50);
  EXPECT_EQ(land->visibility, 0);
  EXPECT_TRUE(land->inReserve);
  // A unit in reserve stands on no hex, which -1 marks, and has no action points yet.
  EXPECT_EQ(land->hexX, -1);
  EXPECT_EQ(land->actionPoints, 0);
  ASSERT_EQ(w.game.navalReservePool.size(), 1u);
  cJednostkaMorska* ship = w.game.navalReservePool.front();
  EXPECT_EQ(ship->name, vsk::format("99 %s", w.c().getUnitTypeName(41)));
  EXPECT_EQ(ship->id, shipId);
  EXPECT_EQ(w.game.navalUnitIdCounter, shipId + 1);
  EXPECT_EQ(ship->hp, 6);
  EXPECT_EQ(ship->maxHp, 6);
  EXPECT_EQ(ship->availableInTurns, 7);
  EXPECT_TRUE(ship->canBeRepaired);
  EXPECT_TRUE(ship->inReserve);
}

// However many points a country holds (a save's or an event's billion), one
// turn buys no more new units than the places it has for them: the land
// hexes it holds less the units already waiting in its reserve. What is
// left waits, and the turn ends at once.
TEST(AiPurchaseUnits, ABillionPointsBuyNoMoreUnitsThanThePlacesForThem) {
  // Answers every draw with 0, which selects the first kind with a weight, however many draws the
  // purchases make. It registers itself when built and removes itself when destroyed, so the draw
  // source never points to a dead object after the test.
  struct FirstKind : vsk::DrawSource {
    FirstKind() { vsk::setDrawSource(this); }
    ~FirstKind() override { vsk::setDrawSource(nullptr); }
    int nextDraw() override { return 0; }
  } draws;
  PurchaseWorld w;  // six land hexes of its own
  w.c().aiData.NewUnitPurchasePreferences[0] = 10;
  w.rule("MaxStrengthOfLandUnitsOnLevels/UnitType0[1]", 10);
  w.rule("CostOfNewStrengthPointForLandUnit/UnitType0", 2);
  w.c().productionPoints = 1e9;
  // Counts country 1's units alone, because the reserve pool is shared by all countries and the
  // test later hands one unit over to country 2.
  const auto own = [&] {
    return std::count_if(w.game.reservePool.begin(), w.game.reservePool.end(),
                         [](const cJednostka* u) { return u->countryId == 1; });
  };
  const auto start = std::chrono::steady_clock::now();
  // A unit costs 10 x 2 = 20, so the points alone would pay for fifty million. The places are what
  // stops the purchases: six hexes less none waiting gives six units for 120 points.
  w.current(1).doPurchases();
  EXPECT_EQ(own(), 6);
  EXPECT_DOUBLE_EQ(w.c().productionPoints, 1e9 - 6 * 20);
  EXPECT_EQ(w.queue(), std::list<int>{5}) << "the seventh unit waits";
  EXPECT_TRUE(w.log.contains(L"no place for a new unit this turn; the purchase waits"));
  w.current(1).doPurchases();
  EXPECT_EQ(own(), 6) << "the reserve fills the places";
  w.game.reservePool.back()->countryId = 2;  // one place free again
  // Five of its own units now wait for six places, so exactly one more is bought and the count
  // returns to 6.
  w.current(1).doPurchases();
  EXPECT_EQ(own(), 6);
  // A generous limit that catches purchases running on until the points are spent, not a measure
  // of speed.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// ---------------------------------------------------------------------------
// Deployment

struct DeployWorld : AiWorld {
  cCity *poor, *rich;
  DeployWorld() : AiWorld("p1 p1 p1 p1\np1 p1 p1 p1\n", {1, 2}) {
    poor = city(0, 0, 5);
    rich = city(3, 1, 20);
    finishCities();
  }
  // Puts the unit on the map first and then moves it to the reserve through the game's own call,
  // so that it waits there ready to be deployed.
  cJednostkaLadowa* reserveLand() {
    cJednostkaLadowa* u = land(1, 1, 0);
    game.moveToReservePool(u);
    return u;
  }
};

TEST(AiDeploy, LandAndAirGoNearTheirCityAndPauseOnlyWhenShown) {
  for (bool watched : {false, true}) {
    DeployWorld w;
    if (watched) {
      w.game.temp.showActions = true;
      w.game.temp.lastHumanCountry = &w.country(1);
    }
    cJednostkaLadowa* u = w.reserveLand();
    cJednostkaLotnicza* a = w.air(1, 2, 0);
    w.game.moveToReservePool(a);
    cCountryAI& ai = w.current(1);
    // The order matters for the hexes checked below: the land unit takes the city's own hex, which
    // leaves only a neighbouring one for the air unit.
    ai.deployLandUnits();
    ai.deployAirUnits();
    EXPECT_FALSE(u->inReserve);
    EXPECT_EQ((std::pair<int, int>(u->hexX, u->hexY)), std::make_pair(3, 1)) << "no front: the richest city";
    EXPECT_FALSE(a->inReserve);
    EXPECT_EQ(vsk::hexDistance(a->hexX, a->hexY, 3, 1), 1) << "next to the richest city, its hex taken";
    EXPECT_TRUE(w.game.reservePool.empty());
    if (watched) {
      EXPECT_TRUE(w.screen.has(L"center 3,1 1"));
      // Four pauses for the two units deployed.
      EXPECT_EQ(w.screen.pauses.size(), 4u);
      EXPECT_EQ(u->visibility, 6);
    } else {
      EXPECT_TRUE(w.screen.pauses.empty());
      EXPECT_FALSE(w.screen.hasPrefix(L"center"));
    }
  }
}

// Land units go to the weakest front city, air units to the richest city
// off the fronts.
TEST(AiDeploy, LandToTheWeakestFrontAirAwayFromTheFronts) {
  DeployWorld w;
  cCity* middle = w.city(1, 1, 8);
  w.finishCities();
  cCountryAI& ai = w.current(1);
  // Gives the address of the city's node inside the graph. The front keeps these addresses, so
  // they are taken after the last finishCities(), and the graph must not be rebuilt while the
  // front is in use.
  auto node = [&](cCity* c) { return &w.game.cityGraph.nodes()[static_cast<std::size_t>(w.game.cityGraph.nodeOf(c))]; };
  // The richer front city is also the stronger one, 9 against 3, so the land unit's hex tells
  // whether strength or wealth decided.
  node(w.rich)->ownLandStrength = 9;
  node(middle)->ownLandStrength = 3;
  sFront front;
  front.nodes = {node(w.rich), node(middle)};
  // The front is entered by hand, and the deployment takes it as given. The poor city is left out,
  // which makes it the only one open to the air unit.
  ai.fronts.push_back(front);
  cJednostkaLadowa* u = w.reserveLand();
  cJednostkaLotnicza* a = w.air(1, 2, 0);
  w.game.moveToReservePool(a);
  ai.deployLandUnits();
  ai.deployAirUnits();
  EXPECT_EQ((std::pair<int, int>(u->hexX, u->hexY)), std::make_pair(1, 1)) << "the weaker front city, not the richer";
  EXPECT_EQ((std::pair<int, int>(a->hexX, a->hexY)), std::make_pair(0, 0)) << "the only city off the front";
}

TEST(AiDeploy, RefusedUnitIsNotTriedAgain) {
  // At war, the cities' hexes taken and their supply counted for convoys
  // only: each city offers a neighbour, the units find no city there and
  // stay. Each is tried once, and the step ends.
  DeployWorld w;
  w.war(1, 2);
  w.country(1).pbemPlayerId = 1;
  for (cCity* c : {w.poor, w.rich}) c->convoyByCountry.assign(2, true);
  // One unit on each city's own hex, so that only neighbouring hexes are left to offer.
  w.land(1, 0, 0);
  w.land(1, 3, 1);
  cJednostkaLadowa* first = w.reserveLand();
  cJednostkaLadowa* second = w.reserveLand();
  w.current(1).deployLandUnits();
  EXPECT_TRUE(first->inReserve);
  EXPECT_TRUE(second->inReserve);
  // Two units and two cities could give four tries. Two entries show that a refused unit is not
  // passed on to the other city.
  EXPECT_EQ(w.log.count(L"not deployed at"), 2) << "one try for each unit";
  EXPECT_TRUE(w.log.contains(L"units_mgr_deploy_hint_not_a_destination")) << "the deployment's reason";
}

TEST(AiDeploy, ShipsGoToTheFirstOwnPortInGraphOrder) {
  AiWorld w("p1 p1 p1\np2 p1 p1\n", {1, 2});
  cCity* enemyPort = w.city(0, 1, 10, cCity::kPort);
  cCity* first = w.city(1, 1, 1, cCity::kPort);
  cCity* second = w.city(0, 0, 50, cCity::kPort);
  w.finishCities();
  // The order of this list is the graph order under test. The enemy's port comes first and has to
  // be skipped; the own port worth 1 comes before the one worth 50, so choosing by wealth would
  // give a different result.
  for (cCity* c : {enemyPort, first, second}) {
    sWezelGrafuMorz n;
    n.kind = sWezelGrafuMorz::kPort;
    n.name = c->name;
    n.mainX = c->x;
    n.mainY = c->y;
    w.game.seaGraph.addNode(n);
  }
  for (int i = 0; i < 3; ++i) {
    auto* s = new cJednostkaMorska();
    s->setType(41);
    s->countryId = 1;
    s->hp = s->maxHp = 3;
    s->inReserve = true;
    s->availableInTurns = i == 2 ? 1 : 0;  // the third is not ready
    w.game.navalReservePool.push_back(s);
  }
  w.current(1).deployNavalUnits();
  ASSERT_EQ(w.game.navalReservePool.size(), 1u);
  EXPECT_EQ(w.game.navalReservePool.front()->availableInTurns, 1);
  for (cJednostkaMorska* s : w.game.navalUnits) {
    ASSERT_NE(s->fleet, nullptr);
    EXPECT_EQ(s->fleet->seaNodeId, first->getSeaNodeId());
  }
  // Without this count the loop above would also pass if no ship had been deployed at all.
  EXPECT_EQ(w.game.navalUnits.size(), 2u);
}

}  // namespace
}  // namespace ai_test
