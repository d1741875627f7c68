// Sea invasions of the computer player: the target, the assembly at the
// embarkation ports, the loading, and the landings.
#include <gtest/gtest.h>

#include <regex>

#include "ai/ai_world.h"
#include "units/fleet.h"
#include "world/city_graph.h"
#include "world/hex_geometry.h"
#include "world/sea_graph.h"
#include "world/strategic_moves.h"

namespace ai_test {
namespace {

// Two islands across the sea zone Z (node 1): the own port P (node 2) with
// the own city H behind it, the enemy port T (node 3) with the enemy city
// U behind it. The coast of both islands lies on Z; country 3 is at peace.
struct InvasionWorld : AiWorld {
  cCity *h, *p, *t, *u;
  int zoneId = 0;
  // Replaces only the map token of hex (5, 0), the enemy port. The coast hex below it, (5, 1),
  // keeps its coastal token, so a case can take the flag from the target alone.
  InvasionWorld(const char* enemyCoast = "p2c#1")
      : AiWorld(std::string("p1= p1c#1 ~ ~ ~ ") + enemyCoast + " p2\n" +
                    "p1= p1c#1 ~ ~ ~ p2c#1 p2\n" + "p1 p1 ~ ~ ~ p2 p2\n",
                {1, 2, 3}) {
    war(1, 2);
    h = city(0, 0);
    p = city(1, 0, 10, cCity::kPort);
    t = city(5, 0, 10, cCity::kPort);
    u = city(6, 1);
    finishCities();
    seaLink(p, t);
    // The order of adding sets the node ids that the tests spell out: the zone is 1, P's port is
    // 2, T's port is 3. A node added before these would shift the expected targets.
    zoneId = zone(3, 0);
    const int portP = port(1, 0), portT = port(5, 0);
    edge(portP, zoneId);
    edge(portT, zoneId);
    // The hex leads to the zone, not to T's own port node. The plan names its target by the port
    // node, 3, while the fleet is expected to head for the zone.
    hex(5, 0).seaNodeId = static_cast<std::uint16_t>(zoneId);
    railGroup(1, {h, p});
    // The groups are read, extended and written back, so those already there are kept beside the
    // new one that joins H and P.
    tTopographyList groups = game.strategicMoves->getTopography(1);
    groups.push_back({std::vector<cCity*>{h, p}});
    game.strategicMoves->setTopography(1, groups);
    country(1).aiData.MakesSeaInvasions = true;
    // An infantry division pays the first of these, 2 points: a country with 5 points is left with
    // 3 after loading one, and 1 point is too few.
    rule("AmphibiousInvasionCost/UnitType0", 2);
    rule("AmphibiousInvasionCost/UnitType1", 3);
    for (int type = 0; type <= 6; ++type) rule("MovementCostForLandUnitsOnOther/UnitType" + std::to_string(type), 99);
  }
  int port(int x, int y) {
    sWezelGrafuMorz n;
    n.kind = sWezelGrafuMorz::kPort;
    n.mainX = x;
    n.mainY = y;
    return game.seaGraph.addNode(n).id;
  }
  // An edge is entered from one node to a list of others, so each end needs its own entry for the
  // way to be open in both directions.
  void edge(int a, int b) {
    game.seaGraph.addEdge(a, {b});
    game.seaGraph.addEdge(b, {a});
  }
  // A second enemy port S at (5, 2) on the same sea zone, without a sea link
  // of its own; its sea node in `portS`.
  cCity* secondPort(bool coastal, int& portS) {
    hex(5, 2).coastal = coastal;
    hex(5, 2).seaNodeId = static_cast<std::uint16_t>(zoneId);
    cCity* s = city(5, 2, 10, cCity::kPort);
    // With the zone and both first ports already in the graph, this node gets id 4, which a test
    // can tell from T's 3.
    portS = port(5, 2);
    edge(portS, zoneId);
    // The city graph is built anew to take in S. The link between P and T is then set again, so
    // that T still has one and S has none.
    game.cityGraph.build(game.cities);
    seaLink(p, t);
    return s;
  }
  // The supply source is H's hex, (0, 0), wherever the unit itself stands.
  cJednostkaLadowa* unit(int x, int y, int type = unit_type::kInfantryDivision) {
    cJednostkaLadowa* x_ = land(1, x, y, 6, type);
    x_->supplySourceX = 0;
    x_->supplySourceY = 0;
    return x_;
  }
  // Runs the planning steps in the order they build on each other: the unit lists, the node
  // strengths and the fronts come before the invasion plan. Loading is part of the plan, but
  // landing is not: tests call executeLandings themselves. Anything the plan should see, such as
  // points or controllers, has to be set before this call.
  cCountryAI& plan() {
    cCountryAI& ai = current(1);
    ai.buildUnitLists();
    ai.computeNodeStrengths();
    ai.buildFronts();
    ai.planSeaInvasion();
    return ai;
  }
  // Gives null for several fleets as well as for none, so a test that asserts on the result also
  // proves that exactly one was made.
  cFleet* onlyFleet() { return game.fleets.size() == 1 ? game.fleets.front() : nullptr; }
};

// Both ports are valid in the first case and T wins, node 3. Each other case takes one condition
// away from T, so the choice must fall on S, node 4.
TEST(AiInvasion, TheTargetIsTheBestScoredCoastalEnemyPort) {
  struct Case {
    const char* what;
    bool firstCoastal;
    int firstController;
    bool secondBetter;
  } cases[] = {
      {"the sea link to a friendly port counts", true, 2, false},
      {"no coastal flag", false, 2, true},
      {"not at war with its controller", true, 3, true},
      {"held by no one", true, 0, true},
  };
  for (const Case& c : cases) {
    InvasionWorld w;
    int portS = 0;
    const cCity* s = w.secondPort(true, portS);
    w.hex(5, 0).coastal = c.firstCoastal;
    w.hex(5, 0).controller = static_cast<std::uint8_t>(c.firstController);
    w.unit(1, 0);
    w.plan();
    EXPECT_EQ(w.country(1).aiData.CurrentSeaInvasionTarget, c.secondBetter ? portS : 3) << c.what;
    // S is looked at in every case, also where it loses, so T's win comes from a comparison and
    // not from S being passed over.
    EXPECT_TRUE(w.log.contains(L"Checking city " + s->name)) << c.what;
  }
}

// The own and allied ports are those held at each plan: P lost to the enemy
// or to a neutral is no embarkation port and leaves no target, and P taken
// back is both again.
TEST(AiInvasion, EachPlanTakesThePortsAsTheyAreHeld) {
  InvasionWorld w;
  w.unit(1, 0);
  // One world serves all four passes, so the last one shows that nothing remembered from the loss
  // of P keeps it from being used again.
  for (const int holder : {1, 2, 3, 1}) {
    w.hex(1, 0).controller = static_cast<std::uint8_t>(holder);
    std::vector<cCity*> ports;
    // The collecting is asked directly, apart from the plan, so a failure shows whether the port
    // list or the choice of target went wrong. The vector is new in each pass, so no port is
    // carried over.
    w.current(1).collectEmbarkationPorts(1, w.t, ports);
    const bool held = holder == 1;
    EXPECT_EQ(ports, held ? std::vector<cCity*>{w.p} : std::vector<cCity*>{}) << "P held by " << holder;
    w.plan();
    EXPECT_EQ(w.country(1).aiData.CurrentSeaInvasionTarget, held ? 3 : -1) << "P held by " << holder;
  }
}

// T scores better (its sea link, S's defender); S is on country 2's own
// soil unless the case gives it to another, and T is on land taken from
// country 3 unless the case gives it back.
TEST(AiInvasion, APortOnTheEnemysOwnSoilComesBeforeABetterScoredOne) {
  struct Case {
    const char* what;
    int tOriginalOwner;
    int sOriginalOwner;
    bool sCoastal;
    bool sWins;
  } cases[] = {
      {"home soil beats occupied land", 3, 2, true, true},
      {"both on home soil: the score decides", 2, 2, true, false},
      {"both on occupied land: the score decides", 3, 3, true, false},
      {"a home port without the coastal flag is no target", 3, 2, false, false},
  };
  for (const Case& c : cases) {
    InvasionWorld w;
    int portS = 0;
    const cCity* s = w.secondPort(c.sCoastal, portS);
    // Only the original owners change. Country 2 still controls both ports, so both stay enemy
    // ports at war and the cases differ in whose soil they are on.
    w.hex(5, 0).originalOwner = static_cast<std::uint8_t>(c.tOriginalOwner);
    w.hex(5, 2).originalOwner = static_cast<std::uint8_t>(c.sOriginalOwner);
    w.land(2, 5, 2, 6, unit_type::kInfantryDivision);
    w.unit(1, 0);
    w.plan();
    EXPECT_EQ(w.country(1).aiData.CurrentSeaInvasionTarget, c.sWins ? portS : 3) << c.what;
    // This holds for the S without the coastal flag too: the port is logged before that flag rules
    // it out.
    EXPECT_TRUE(w.log.contains(L"Checking city " + s->name)) << c.what;
  }
}

// Variant 0 switches sea invasions off, variant 1 leaves them on but gives the country a current
// target on land.
TEST(AiInvasion, NothingIsPlannedWithoutTheFlagOrWithCurrentTargets) {
  for (int variant : {0, 1}) {
    InvasionWorld w;
    w.unit(1, 0);
    // A leftover target from an earlier plan. Finding -1 afterwards proves that the plan clears it
    // even when it goes no further; starting from -1 would prove nothing.
    w.country(1).aiData.CurrentSeaInvasionTarget = 7;
    if (variant == 0) w.country(1).aiData.MakesSeaInvasions = false;
    if (variant == 1) w.country(1).aiData.CurrentTargets = {{5, 0, -1}};
    w.plan();
    EXPECT_EQ(w.country(1).aiData.CurrentSeaInvasionTarget, -1) << variant;
    // The text has to match the planner's log letter for letter, since a differing text would let
    // this negative check pass unnoticed.
    EXPECT_FALSE(w.log.contains(L"plannning sea invasion")) << variant;
  }
}

TEST(AiInvasion, AUnitOnItsPortWaitsThereAndIsLoaded) {
  InvasionWorld w;
  // Must be set before the plan, which pays for the loading in the same call.
  w.country(1).amphibiousPoints = 5;
  cJednostkaLadowa* x = w.unit(1, 0);
  w.plan();
  EXPECT_EQ(w.country(1).aiData.CurrentSeaInvasionTarget, 3);
  EXPECT_TRUE(w.log.contains(L"Target for invasion: 3"));
  EXPECT_EQ(x->aiOrder, ai_order::kInvasionReady);
  EXPECT_TRUE(w.log.contains(L"We have enough AIP. Starting loading units."));
  cFleet* f = w.onlyFleet();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->aiOrder, fleet_order::kInvasion);
  // Loading does not move the fleet: it starts at P's node, 2, with the zone as its destination.
  EXPECT_EQ(f->seaNodeId, 2) << "the port's node";
  EXPECT_EQ(f->aiDestinationNode, w.zoneId);
  EXPECT_EQ(f->aiInvasionX, 5);
  EXPECT_EQ(f->aiInvasionY, 0);
  EXPECT_NE(x->transporter, nullptr);
  EXPECT_EQ(w.hex(1, 0).unit, nullptr);
  EXPECT_EQ(w.country(1).amphibiousPoints, 3) << "paid by type";
}

// The computer boards through the player's loading: what the unit panel's
// icon refuses, the invasion's loading refuses too, nothing paid and the
// unit left ashore. A unit that could get no closer than a hex away from its
// port leaves the force.
TEST(AiInvasion, TheLoadingRefusesWhatThePlayersLoadingRefuses) {
  struct Case {
    const char* what;
    // Spoils one condition for the unit after it is placed and before the plan. The lambdas
    // capture nothing, so they convert to this plain function pointer.
    void (*set)(InvasionWorld& w, cJednostkaLadowa& unit);
    const wchar_t* reason;
  };
  const Case cases[] = {
      {"frozen", [](InvasionWorld&, cJednostkaLadowa& u) { u.freezeTime = 3; },
       L"unitpanel_amph_transport_hint_not_enough_ap_or_frozen"},
      {"no action points", [](InvasionWorld&, cJednostkaLadowa& u) { u.actionPoints = 0; },
       L"unitpanel_amph_transport_hint_not_enough_ap_or_frozen"},
      {"too little supply for a landing",
       [](InvasionWorld& w, cJednostkaLadowa& u) {
         w.rule("SupplyLevels/MaximumSupply", 30);  // two thirds: 19
         u.supplyLevel = 18;
       },
       L"unitpanel_amph_transport_icon_hint_not_enough_supply"},
      {"no port beside it",
       [](InvasionWorld& w, cJednostkaLadowa& u) {
         // Marked ready where it could get no closer, two hexes away.
         ASSERT_GE(vsk::hexDistance(0, 2, 1, 0), 2);
         // The unit leaves the port hex first, which frees it for the second unit placed there
         // below.
         u.placeOnHex(0, 2);
         u.aiOrder = ai_order::kInvasionReady;
         u.aiTargetX = 1;
         u.aiTargetY = 0;
         w.unit(1, 0);  // the force's other unit, on the port, boards
       },
       L"unitpanel_amph_transport_icon_hint_not_in_or_near_friendly_port"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InvasionWorld w;
    w.country(1).amphibiousPoints = 5;
    cJednostkaLadowa* x = w.unit(1, 0);
    c.set(w, *x);
    // Read after the case has changed the world, because the last case moves the unit and it must
    // be found where that case left it.
    const int hexX = x->hexX, hexY = x->hexY;
    const std::size_t fleetsBefore = w.game.fleets.size();
    w.plan();
    EXPECT_EQ(x->transporter, nullptr);
    EXPECT_EQ(w.hex(hexX, hexY).unit, x) << "left ashore";
    EXPECT_TRUE(w.log.contains(c.reason));
    // True only in the last case, where the second unit boards and a fleet appears. It then pays 2
    // of the 5 points, leaving 3; in the other cases all 5 remain.
    const bool otherBoarded = w.game.fleets.size() > fleetsBefore;
    EXPECT_EQ(w.country(1).amphibiousPoints, otherBoarded ? 3 : 5) << "the refused unit pays nothing";
    // Compares two truths: the order is cleared exactly when the other unit boarded. The frozen,
    // spent or undersupplied unit keeps its order and so stays in the force.
    EXPECT_EQ(x->aiOrder == ai_order::kNone, otherBoarded) << "only the unit beside no port leaves the force";
  }
}

TEST(AiInvasion, ShortPointsPutOneRequestAtTheFrontOfTheQueue) {
  InvasionWorld w;
  w.country(1).amphibiousPoints = 1;
  // The two requests of kind 0 already queued are merged into the new one: {3, 0, 5, 0} becomes
  // {0, 3, 5}, with the others keeping their order.
  w.country(1).aiData.PurchaseQueue = {3, 0, 5, 0};
  w.unit(1, 0);
  w.plan();
  EXPECT_EQ(w.country(1).aiData.PurchaseQueue, (std::list<int>{0, 3, 5}));
  EXPECT_TRUE(w.log.contains(L"Need to buy more AIP for invasion! Exiting sea invasion procedure"));
  EXPECT_TRUE(w.game.fleets.empty());
}

// The weak unit waits on H, which is linked to P, and the strong one stands on P. No enemy unit is
// at T, so one unit is enough and the one of strength 50 gets no order.
TEST(AiInvasion, AnUndefendedTargetDrawsOnlyTheStrongestUnit) {
  InvasionWorld w;
  cJednostkaLadowa* weak = w.unit(0, 0);
  weak->strength = 50;
  cJednostkaLadowa* strong = w.unit(1, 0);
  w.plan();
  EXPECT_EQ(strong->aiOrder, ai_order::kInvasionReady);
  EXPECT_EQ(weak->aiOrder, ai_order::kNone);
}

TEST(AiInvasion, ObligatoryTargetsComeFirstAndArePrunedAndChecked) {
  struct Case {
    const char* what;
    const char* enemyCoast;
    int controller;
    int target;
  } cases[] = {
      {"an enemy coastal port", "p2c#1", 2, 3},
      {"now held by the country", "p2c#1", 1, -1},
      {"no coastal flag", "p2#1", 2, -1},
  };
  for (const Case& c : cases) {
    InvasionWorld w(c.enemyCoast);
    w.hex(5, 0).controller = static_cast<std::uint8_t>(c.controller);
    w.country(1).aiData.ObligatorySeaInvasionTargets = {w.t};
    w.unit(1, 0);
    w.plan();
    EXPECT_EQ(w.country(1).aiData.CurrentSeaInvasionTarget, c.target) << c.what;
    // The list ends empty in every case: a chosen target leaves it just as one that is refused
    // does.
    EXPECT_TRUE(w.country(1).aiData.ObligatorySeaInvasionTargets.empty()) << c.what;
  }
}

TEST(AiInvasion, TheLandingPutsTheUnitAshoreBesideADefendedTarget) {
  InvasionWorld w;
  w.country(1).amphibiousPoints = 5;
  cJednostkaLadowa* x = w.unit(1, 0);
  w.plan();
  cFleet* f = w.onlyFleet();
  ASSERT_NE(f, nullptr);
  // Puts the fleet at its destination by hand, since no sea movement is run here and the landing
  // needs the fleet to have arrived.
  f->seaNodeId = w.zoneId;  // arrived
  // Placed after the plan, which therefore saw an empty target. The landing now finds T occupied
  // and must use a hex beside it, at distance 1.
  cJednostkaLadowa* defender = w.land(2, 5, 0);
  cCountryAI& ai = w.current(1);
  ai.executeLandings();
  EXPECT_EQ(x->transporter, nullptr);
  // Asserted, not just expected, because the lines below look up the map at these coordinates.
  ASSERT_TRUE(w.game.map->isInside(x->hexX, x->hexY));
  EXPECT_EQ(w.hex(x->hexX, x->hexY).unit, x);
  EXPECT_TRUE(w.hex(x->hexX, x->hexY).isLand());
  EXPECT_EQ(vsk::hexDistance(x->hexX, x->hexY, 5, 0), 1);
  EXPECT_EQ(w.hex(5, 0).unit, defender);
  EXPECT_TRUE(w.log.contains(L"AI: Desanty, iteracja dla C1"));
  EXPECT_TRUE(w.log.contains(L"Amphibious invasion - unloading " + x->name));
  // Both attack series run once the units are ashore.
  const auto& lines = w.log.lines();
  // Gives the index of the first line from `from` on that holds the text, or the number of lines
  // if there is none. Calls can therefore be nested: a missing earlier line makes the later search
  // fail too.
  const auto at = [&](std::wstring_view part, std::size_t from) {
    for (std::size_t i = from; i < lines.size(); ++i)
      if (lines[i].find(part) != std::wstring::npos) return i;
    return lines.size();
  };
  // Searched from the unloading line on, so the series from several directions must follow it; the
  // series from one direction is then searched from there.
  const std::size_t several = at(L"[AI] ATAKI WIELOKIERUNKOWE", at(L"unloading " + x->name, 0));
  ASSERT_LT(several, lines.size());
  EXPECT_LT(at(L"[AI] ATAKI JEDNOKIERUNKOWE", several), lines.size());
}

// A landing that costs the unit its last strength removes it: the landing
// goes on without walking the lost unit inland.
TEST(AiInvasion, AUnitLostInItsLandingIsNotMovedOn) {
  InvasionWorld w;
  // All six faces of the die cost 100 percent, so the unit is lost whatever the roll.
  for (int d = 1; d <= 6; ++d) w.rule("AmphibiousInvasion/StrengthLostPercentageForDiceRolls[" + std::to_string(d) + "]", 100);
  w.country(1).amphibiousPoints = 5;
  cJednostkaLadowa* x = w.unit(1, 0);
  // Kept because the unit is removed in the landing: afterwards x may no longer be read, and the
  // check goes by id.
  const int id = x->id;
  w.plan();
  cFleet* f = w.onlyFleet();
  ASSERT_NE(f, nullptr);
  f->seaNodeId = w.zoneId;
  w.land(2, 5, 0);
  w.current(1).executeLandings();
  EXPECT_TRUE(w.log.contains(L"Amphibious invasion - unloading"));
  for (const cJednostkaLadowa* u : w.game.landUnits) EXPECT_NE(u->id, id) << "lost in the landing";
}

// Two fleets share one node and one landing hex. With 100 points one harbour is bought and 70
// points remain, where a second would leave 40; with 10 points the cost of 30 cannot be met and
// none appears.
TEST(AiInvasion, OneHarbourPerNodeAndCallWhenThePointsSuffice) {
  for (double points : {100.0, 10.0}) {
    InvasionWorld w;
    w.country(1).productionPoints = points;
    w.rule("Mulberry/CostOfInstallingMulberry", 30);
    w.rule("Mulberry/MonthsRunning", 3.7);
    // The landing hex is already held by the invading country when the harbour is set up on it.
    w.hex(5, 1).controller = 1;
    w.country(1).setUnitTypeName(cCountry::unitTypeSlot(unit_type::kMulberry), L"Mulberry %i");
    for (int i = 0; i < 2; ++i) {
      cFleet* f = w.fleet(1, w.zoneId, {unit_type::kAmphibiousShip});
      f->aiOrder = fleet_order::kInvasion;
      f->aiDestinationNode = w.zoneId;
      f->aiInvasionX = 5;
      f->aiInvasionY = 1;
    }
    cCountryAI& ai = w.current(1);
    ai.executeLandings();
    std::vector<cMulberry*> harbours;
    for (cJednostkaLadowa* l : w.game.landUnits)
      if (auto* m = dynamic_cast<cMulberry*>(l)) harbours.push_back(m);
    if (points < 30) {
      EXPECT_TRUE(harbours.empty());
      EXPECT_TRUE(w.log.contains(L"Not enough PP for Mulberry purcharse"));
      continue;
    }
    ASSERT_EQ(harbours.size(), 1u);
    cMulberry* m = harbours[0];
    EXPECT_EQ(w.hex(5, 1).unit, m);
    // The player's harbour: its name numbered by the game's generator.
    EXPECT_TRUE(std::regex_match(m->name, std::wregex(L"Mulberry [1-9][0-9]"))) << m->name;
    EXPECT_EQ(m->type, unit_type::kMulberry);
    EXPECT_EQ(m->countryId, 1);
    EXPECT_EQ(m->level, 1);
    EXPECT_EQ(m->strength, 100);
    // The 3.7 months of the rule are cut to whole months, not rounded to 4.
    EXPECT_EQ(m->remainingMonths, 3);
    EXPECT_EQ(m->visibility, 6);
    EXPECT_EQ(m->actionPoints, 0);
    EXPECT_DOUBLE_EQ(w.country(1).productionPoints, 70.0);
    EXPECT_TRUE(w.log.contains(L"Mulberry created at (5, 1) for country C1"));
  }
}

// The landings run without a plan, on fleets set up by hand. The enemy stands at (6, 1), next to
// the landing hex (5, 1). Of the three fleets checked, the cruiser fires, the submarine at the
// same node does not, and the battleship lies at P's node, 2, away from the invasion.
TEST(AiInvasion, GunshipsAtTheInvasionNodeBombardTheWeakestEnemyNearby) {
  InvasionWorld w;
  cFleet* invasion = w.fleet(1, w.zoneId, {unit_type::kAmphibiousShip});
  invasion->aiOrder = fleet_order::kInvasion;
  invasion->aiDestinationNode = w.zoneId;
  invasion->aiInvasionX = 5;
  invasion->aiInvasionY = 1;
  w.land(2, 6, 1);
  cFleet* cruisers = w.fleet(1, w.zoneId, {unit_type::kCruiser});
  cFleet* submarines = w.fleet(1, w.zoneId, {unit_type::kSubmarine});
  cFleet* elsewhere = w.fleet(1, 2, {unit_type::kBattleship});
  cCountryAI& ai = w.current(1);
  ai.executeLandings();
  EXPECT_TRUE(cruisers->units[0]->shoreBombardmentDone);
  EXPECT_FALSE(submarines->units[0]->shoreBombardmentDone);
  EXPECT_FALSE(elsewhere->units[0]->shoreBombardmentDone);
  EXPECT_TRUE(w.log.contains(L"[AI] C1: Amphibious invasion - bombarding landing area..."));
}

TEST(AiInvasion, AnInvasionHexOffTheMapIsLoggedAndDropped) {
  InvasionWorld w;
  cFleet* f = w.fleet(1, w.zoneId, {unit_type::kAmphibiousShip});
  f->aiOrder = fleet_order::kInvasion;
  f->aiDestinationNode = w.zoneId;
  // Both coordinates lie outside the map of 7 by 3 hexes, and the negative one must reach the log
  // unchanged.
  f->aiInvasionX = 99;
  f->aiInvasionY = -4;
  cCountryAI& ai = w.current(1);
  ai.executeLandings();
  // With its order cleared, the fleet no longer counts as an invasion.
  EXPECT_EQ(f->aiOrder, fleet_order::kNone);
  EXPECT_TRUE(w.log.contains(L"destination hex (99, -4) out of map!"));
}

}  // namespace
}  // namespace ai_test
