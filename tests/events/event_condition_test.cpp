// Condition groups, comparisons and the condition methods over a small game.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "events/events_fixture.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/country/commander.h"

namespace {

using namespace vsk::test;

// Checks how event conditions are worked out: single comparisons, groups of them, and the methods
// that read a number from the game. compare() builds a comparison with a method call on the left
// and a constant on the right, and value() validates and evaluates one lone operand. The tests
// write known numbers straight into the small game of an EventsGame and then ask for them back
// through tables of method, parameters and expected answer. Parameters that are not passed keep
// the operand's default, which is how an optional one is left absent.
sEventComparison compare(const std::wstring& method, std::vector<double> params, const wchar_t* op, double value,
                         const std::wstring& text = L"") {
  sEventComparison c;
  c.left.method = method;
  for (std::size_t i = 0; i < params.size(); ++i) c.left.params[i] = params[i];
  c.left.paramString0 = text;
  c.left.line = 5;
  c.right.constValue = value;
  c.op = op;
  return c;
}

double value(const std::wstring& method, std::vector<double> params, const std::wstring& text = L"") {
  sEventOperand o;
  o.method = method;
  for (std::size_t i = 0; i < params.size(); ++i) o.params[i] = params[i];
  o.paramString0 = text;
  o.line = 9;
  EXPECT_TRUE(o.validate()) << vsk::toUtf8(method);
  return o.evaluate();
}

TEST(EventCondition, GroupLogicStopsAtTheDecidingComparison) {
  EventsGame g;
  RawDraws none;  // no draw may happen
  sEventCondition empty;
  EXPECT_TRUE(empty.evaluate());
  // isOr switches the group from "all must hold" to "one must hold". An empty group answers true
  // in both modes, although an "or" over nothing would be false by plain logic.
  empty.isOr = 1;
  EXPECT_TRUE(empty.evaluate());

  sEventCondition andGroup;
  andGroup.comparisons = {compare(L"Game.GetCurrentTurn", {}, L"equals", 1),
                          compare(L"System.GetRandomNumber", {1, 6}, L"equals", 3)};
  // The fresh game's turn counter is 0, so "equals 1" is false and settles the "and" group. The
  // random comparison after it is not reached, which the draw count of 0 confirms.
  EXPECT_FALSE(andGroup.evaluate());
  EXPECT_EQ(none.used(), 0u);

  sEventCondition orGroup;
  orGroup.isOr = 1;
  orGroup.comparisons = {compare(L"Game.GetCurrentTurn", {}, L"equals", 1)};
  // One false comparison and no sub-groups: the "or" is false. The true answer for an empty group
  // applies to a group with nothing in it, not to an empty list of sub-groups beside a failed
  // comparison.
  EXPECT_FALSE(orGroup.evaluate());
  // Comparisons come before sub-groups: the true comparison decides, the
  // group holding a draw is never evaluated.
  orGroup.comparisons.push_back(compare(L"Game.GetCurrentTurn", {}, L"equals", 0));
  sEventCondition drawing;
  drawing.comparisons = {compare(L"System.GetRandomNumber", {1, 6}, L"equals", 3)};
  orGroup.groups = {drawing};
  EXPECT_TRUE(orGroup.evaluate());
  EXPECT_EQ(none.used(), 0u);

  // These raw draws replace the generator's numbers. The range 5..5 gives 5 even for the high raw
  // value 32767, and the raw value 0 gives the lower bound, 1, once the bounds 6 and 1 are put in
  // order.
  RawDraws draws({32767, 0});
  drawing.comparisons[0] = compare(L"System.GetRandomNumber", {5, 5}, L"equals", 5);
  EXPECT_TRUE(drawing.evaluate());
  // Bounds the wrong way round draw between the smaller and the larger.
  EXPECT_EQ(value(L"System.GetRandomNumber", {6, 1}), 1.0);

  // The six keywords.
  struct Op {
    const wchar_t* op;
    // Expected answers when the left side is smaller than, the same as or larger than the
    // constant. The loop holds the turn at 4 and compares it with 5, 4 and 3 in that order, so
    // "less" is true for 4 against 5.
    bool less, same, more;
  };
  for (const Op& o : {Op{L"equals", false, true, false}, Op{L"notEquals", true, false, true},
                      Op{L"greater", false, false, true}, Op{L"less", true, false, false},
                      Op{L"greaterOrEqual", false, true, true}, Op{L"lessOrEqual", true, true, false}}) {
    g.game.turnCounter = 4;
    EXPECT_EQ(compare(L"Game.GetCurrentTurn", {}, o.op, 5).evaluate(), o.less) << vsk::toUtf8(o.op);
    EXPECT_EQ(compare(L"Game.GetCurrentTurn", {}, o.op, 4).evaluate(), o.same) << vsk::toUtf8(o.op);
    EXPECT_EQ(compare(L"Game.GetCurrentTurn", {}, o.op, 3).evaluate(), o.more) << vsk::toUtf8(o.op);
  }
  // A comparison that fails its checks at evaluation is fatal.
  sEventComparison bad = compare(L"Game.GetCurrentTurn", {}, L"equal", 1);
  // "equal" lacks the final s and is none of the six keywords. evaluate() does not treat it as
  // false: it ends in a fatal error, which fatalOf catches.
  EXPECT_EQ(fatalOf([&] { bad.evaluate(); }).first, 1);
}

// Gives the getters distinct values to read, runs them through one table, then walks
// conditionMethodTable(). A method added to that table without a row here makes the last loop
// fail, so the row has to come with the method.
TEST(EventCondition, MethodFamilies) {
  EventsGame g;
  cGra& game = g.game;
  cCountry& c1 = *game.getCountry(1);
  c1.productionPoints = 12.5;
  // The fractions in this test (0.25, 0.5, 5.5 and the like) are exact in binary. The table
  // compares with EXPECT_EQ, so a value such as 0.1f would fail once widened to double.
  c1.socialUnrest = 0.25f;
  c1.strategicMovePoints = 3;
  // Country.GetStrategicMovementPoints is expected to return this 7, not the current 3 set just
  // before: the method reads the maximum.
  c1.strategicMovePointsMax = 7;
  c1.techLevel[kTechTanks] = 2;
  c1.techProgress[kTechNavy] = 40;
  // The script's number counts from 1 here: parameter 1 reads index 0, and for the land forces
  // structure parameter 5 reads index 4. Technologies are not shifted, so parameter 1 is
  // kTechTanks itself.
  c1.aiData.NewUnitPurchasePreferences[0] = 11;
  c1.aiData.DesiredLandForcesStructure[4] = 42;
  c1.aiData.SeaZonesToPatrol = {{1, 50}};
  game.relations.reset(3);
  // War is stored one direction at a time, hence the two calls. Country.IsAtWar for country 1 is
  // expected to find it, while country 3 stays at peace.
  game.relations.setWar(1, 2, true);
  game.relations.setWar(2, 1, true);
  game.eventFlags[59999] = 9;
  game.turnCounter = 17;
  auto* commander = new cCommander();
  commander->id = 12;
  commander->skill = 4;
  game.commanders.push_back(commander);
  // The 3 passed here is what Country.GetVP returns for country 2, which takes control of this hex
  // two lines below. The second port, added later, brings 0, so the sum stays 3.
  addCity(game, 2, 1, cCity::kPort, 3, 5)->supply = 6;
  game.map->getHex(2, 1)->city->productionPointsLostToBombing = 1;
  game.map->getHex(2, 1)->controller = 2;
  auto* tank = new cJednostkaLadowa();
  tank->setType(2);
  tank->countryId = 1;
  tank->hexX = 1;
  tank->hexY = 1;
  game.landUnits.push_back(tank);
  // A unit on the map is recorded twice, in its own coordinates and in the hex's pointer. The
  // occupation methods need the hex to point at it, while the unit count finds it in the game's
  // list.
  game.map->getHex(1, 1)->unit = tank;
  game.seaGraph.nodes().resize(2);
  // Node IDs count from 1 while the vector counts from 0, so Port.GetSize with parameter 2 reads
  // nodes()[1].
  game.seaGraph.nodes()[0].id = 1;
  game.seaGraph.nodes()[1].id = 2;
  game.seaGraph.nodes()[1].kind = sWezelGrafuMorz::kPort;
  game.seaGraph.nodes()[1].sizeCurrent = 4;
  game.seaGraph.nodes()[0].convoyOwnersLastImpulse = {2};
  auto* fleet = new cFleet();
  fleet->seaNodeId = 1;
  fleet->countryId = 1;
  auto* ship = new cJednostkaMorska();
  ship->setType(41);
  ship->countryId = 1;
  ship->id = 77;
  game.navalUnits.push_back(ship);
  fleet->addUnit(ship);
  game.fleets.push_back(fleet);
  game.convoys->setCountryCount(3);
  cCity* port2 = addCity(game, 0, 3, cCity::kPort, 0, 0);
  game.convoys->addSupplyConvoy(game.map->getHex(2, 1)->city, port2, 1);
  ASSERT_EQ(game.getConvoys().getConvoys(1).size(), 1u);
  // The bounds are strict: a value of 5 is greater than 4 and less than 6, but not greater than 5.
  // A wrong destination, (1, 3) instead of (0, 3), finds no convoy, and the optional last
  // parameter narrows the search to a type, 0 matching this supply convoy and 1 not.
  game.getConvoys().getConvoys(1)[0]->value = 5;
  // Each value below is its method's own, so that a method answering with
  // another's value shows.
  c1.diplomaticPoints = 21;
  c1.politicalStrength = 22;
  c1.allianceEntry = 23;
  c1.zoneOfInfluence = 24;
  c1.orientation = 25;
  c1.warEconomy = 0.5f;
  c1.transportPoints = 26;
  c1.amphibiousPoints = 27;
  c1.winterBattleModifier = 1.5f;
  c1.winterMoveModifier = 2.5f;
  c1.mudBattleModifier = 3.5f;
  c1.mudMoveModifier = 4.5f;
  c1.unitUpkeepModifier = 0.75f;
  c1.difficulty = 28;
  c1.techInvestment[kTechNavy] = 29;
  c1.aiData.MaxNumberOfFrontsForSeaInvasion = 31;
  c1.aiData.MaxSafeMoveCost = 32;
  c1.aiData.MaxCoveringUnitDistance = 33;
  c1.aiData.MaxUnitCountOnFront = 34;
  c1.aiData.MinRatioToPatchFront = 5.5f;
  c1.aiData.OverrideNavalSupremacy = true;
  c1.aiData.SeaZoneToPatrolEnemyBomberMaxValue = 6.5f;
  c1.aiData.DesiredTechLevels[kTechTanks] = 4;
  // The same rule name is held twice, 35 for the country and 37 for the game below.
  // Country.GetConst must answer 35 and Get.MudMove 37, while Country.GetMudMove reads a third
  // place, the modifier 4.5.
  c1.rules.setFromText("Weather/MudMoveCostModifier", "35");
  game.getCountry(3)->isActive = false;
  game.getCountry(3)->alliance = 2;
  game.rules.setFromText("Weather/WinterBattleEffectivityDecreaseModifier", "0.125");
  game.rules.setFromText("Weather/WinterMoveCostModifier", "36");
  game.rules.setFromText("Weather/MudBattleEffectivityDecreaseModifier", "0.375");
  game.rules.setFromText("Weather/MudMoveCostModifier", "37");

  struct Row {
    const wchar_t* method;
    std::vector<double> params;
    double expected;
  };
  // Fractional parameters are cut toward zero: country 1.9 is country 1, and column 2.9 is column
  // 2, whose hex country 2 controls, so alliance 1 gets 0 there. City.GetOwnSupply answers -1, not
  // 0, for a hex without a city, which keeps it apart from a city with no supply.
  const Row rows[] = {
      {L"Country.GetProductionPoints", {1}, 12.5},
      {L"Country.GetSocialUnrest", {1.9}, 0.25},
      {L"Country.GetStrategicMovementPoints", {1}, 7},
      {L"Country.HasWarWithCountry", {1, 2}, 1},
      {L"Country.HasWarWithCountry", {1, 3}, 0},
      {L"Country.IsAtWar", {3}, 0},
      {L"Country.IsAIControlled", {2}, 1},
      {L"Country.HadConvoyInSeaZone", {2, 1}, 1},
      {L"Country.HadConvoyInSeaZone", {1, 1}, 0},
      {L"Flag.GetValue", {59999}, 9},
      {L"Commander.GetLevel", {12}, 4},
      {L"Game.GetCurrentTurn", {}, 17},
      {L"Hex.ControlledByAliance", {1, 1, 1}, 1},
      {L"Hex.ControlledByAliance", {2.9, 1, 1}, 0},
      {L"Hex.OccupiedAndControlledByAlliance", {1, 1, 1}, 1},
      {L"Hex.OccupiedAndControlledByAlliance", {0, 1, 1}, 0},
      {L"Hex.Occupied", {1, 1}, 1},
      {L"Hex.ControlledByCountry", {2, 1, 2}, 1},
      {L"Hex.OccupiedByUnitOwnedByCountry", {1, 1, 1}, 1},
      {L"Country.GetUnitPurchasePreferences", {1, 1}, 11},
      {L"Country.GetDesiredLandForcesStructure", {1, 5}, 42},
      {L"Country.GetTechLevel", {1, 1}, 2},
      {L"Country.GetTechResearchProgress", {1, 5}, 40},
      {L"AI.IsSeaZonePatrolled", {1, 1}, 1},
      {L"AI.IsSeaZonePatrolled", {1, 2}, 0},
      {L"Country.GetUnitCount", {1, 2}, 1},
      {L"Country.GetUnitCount", {1, 41}, 1},
      {L"Country.GetShipsAmountInSeaZone", {1, 1, 41}, 1},
      {L"Country.GetShipsAmountInSeaZone", {1, 2, 41}, 0},
      {L"Unit.IsNavalUnitAlive", {77}, 1},
      {L"Unit.IsNavalUnitAlive", {78}, 0},
      {L"City.WasBombed", {2, 1}, 1},
      {L"City.GetOwnSupply", {2, 1}, 6},
      {L"City.GetOwnSupply", {1, 1}, -1},
      {L"Port.GetSize", {2}, 4},
      {L"Country.GetConst", {1}, 0},  // unknown rule name
      {L"Country.ConvoyExistWithValueGreaterThan", {1, 2, 1, 0, 3, 4}, 1},
      {L"Country.ConvoyExistWithValueGreaterThan", {1, 2, 1, 0, 3, 5}, 0},
      {L"Country.ConvoyExistWithValueLessThan", {1, 2, 1, 0, 3, 6}, 1},
      {L"Country.ConvoyExistWithValueLessThan", {1, 2, 1, 1, 3, 6}, 0},
      {L"Country.ConvoyExistWithValueGreaterThan", {1, 2, 1, 0, 3, 4, 1}, 0},
      {L"Country.ConvoyExistWithValueGreaterThan", {1, 2, 1, 0, 3, 4, 0}, 1},
      {L"Country.GetDiplomaticPoints", {1}, 21},
      {L"Country.GetVP", {2}, 3},
      {L"Country.GetPoliticalStrength", {1}, 22},
      {L"Country.GetAllianceEntry", {1}, 23},
      {L"Country.IsActive", {1}, 1},
      {L"Country.IsActive", {3}, 0},
      {L"Country.GetZoneOfInfluence", {1}, 24},
      {L"Country.GetOrientation", {1}, 25},
      {L"Country.GetWarEconomy", {1}, 0.5},
      {L"Country.GetAlliance", {3}, 2},
      {L"Country.IsAtWar", {1}, 1},
      {L"Country.GetSTP", {1}, 26},
      {L"Country.GetAIP", {1}, 27},
      {L"Get.WinterBattle", {}, 0.125},
      {L"Get.WinterMove", {}, 36},
      {L"Get.MudBattle", {}, 0.375},
      {L"Get.MudMove", {}, 37},
      {L"Country.GetWinterBattle", {1}, 1.5},
      {L"Country.GetWinterMove", {1}, 2.5},
      {L"Country.GetMudBattle", {1}, 3.5},
      {L"Country.GetMudMove", {1}, 4.5},
      {L"Country.GetUpkeepCost", {1}, 0.75},
      {L"Country.GetDifficultyLevel", {1}, 28},
      {L"Country.GetTechInvestment", {1, kTechNavy}, 29},
      {L"Country.GetMaxNumberOfFrontsForSeaInvasion", {1}, 31},
      {L"Country.GetMaxSafeMoveCost", {1}, 32},
      {L"Country.GetMaxCoveringUnitDistance", {1}, 33},
      {L"Country.GetMaxUnitCountOnFront", {1}, 34},
      {L"Country.GetMinRatioToPatchFront", {1}, 5.5},
      {L"Country.GetOverrideNavalSupremacy", {1}, 1},
      {L"AI.GetSeaZoneToPatrolEnemyBomberMaxValue", {1}, 6.5},
      {L"AI.GetDesiredTechLevel", {1, kTechTanks}, 4},
      {L"System.GetRandomNumber", {38, 38}, 38},
      {L"Country.GetShareOfLandUnitsNearCountry", {1, 2, 12}, 100},
  };
  std::set<std::wstring> asked;
  for (const Row& r : rows) {
    asked.insert(r.method);
    // Country.GetConst takes its rule by name, so it alone gets a text here. A name that is no
    // rule must give 0 and not end the run.
    EXPECT_EQ(value(r.method, r.params, r.method == std::wstring(L"Country.GetConst") ? L"No/Such" : L""), r.expected)
        << vsk::toUtf8(r.method);
  }
  // A rule the country holds, by name.
  EXPECT_EQ(value(L"Country.GetConst", {1}, L"Weather/MudMoveCostModifier"), 35);
  // Every method of the table answers with its own value above.
  for (const sEventMethodInfo& m : conditionMethodTable())
    EXPECT_TRUE(asked.count(m.name)) << vsk::toUtf8(m.name) << " has no case here";
  // The optional convoy type leaves its line when absent.
  EXPECT_TRUE(g.log.contains(L"ERROR: param 6 for operand at line 9 must be defined!"));
}

// An army's deployment against a neighbour: the share of its land units on
// the map within so many hexes of the neighbour's land, water and the units
// off the map or of other countries not counted.
TEST(EventCondition, ShareOfLandUnitsNearCountry) {
  EventsGame g;
  cGra& game = g.game;
  game.map->getHex(4, 1)->controller = 2;
  game.map->getHex(5, 3)->controller = 2;  // a sea hex
  // Sets the unit's own coordinates without touching the hex's pointer. The share is counted from
  // the unit list, so two units may stand on (3, 1) in this test.
  const auto unit = [&](int country, int x, int y) {
    auto* u = new cJednostkaLadowa();
    u->setType(1);
    u->countryId = country;
    u->hexX = x;
    u->hexY = y;
    game.landUnits.push_back(u);
  };
  unit(1, 4, 1);  // on the neighbour's land
  unit(1, 3, 1);  // beside it
  unit(1, 4, 3);  // two hexes from its land, beside its water
  unit(1, 0, 0);
  unit(1, 0, 3);
  unit(1, -1, -1);  // in the reserve, off the map
  unit(3, 3, 1);
  // Five of country 1's six units are on the map, so each counts for 20 percent. Reach 0 takes the
  // one at (4, 1), reach 1 adds (3, 1), reach 2 adds (4, 3). Counting the sea hex (5, 3) as land
  // would give 60 already at reach 1, and counting the reserve unit would divide by six.
  const std::vector<double> byReach = {20, 40, 60, 60};
  for (std::size_t reach = 0; reach < byReach.size(); ++reach)
    EXPECT_DOUBLE_EQ(value(L"Country.GetShareOfLandUnitsNearCountry", {1, 2, static_cast<double>(reach)}),
                     byReach[reach])
        << reach;
  // 12 is the longest reach the method accepts; 13 is refused in the next test. Here it takes in
  // the far units at (0, 0) and (0, 3) as well.
  EXPECT_DOUBLE_EQ(value(L"Country.GetShareOfLandUnitsNearCountry", {1, 2, 12}), 100);
  // No land unit on the map: none near.
  EXPECT_DOUBLE_EQ(value(L"Country.GetShareOfLandUnitsNearCountry", {2, 1, 3}), 0);
}

TEST(EventCondition, OutOfRangeParametersGiveZeroWithALogLine) {
  EventsGame g;
  const double nan = std::nan("");
  struct Row {
    const wchar_t* method;
    std::vector<double> params;
    double expected;
    const wchar_t* logged;
  };
  // These parameters pass validate() and are refused only when evaluated, with the method's
  // neutral answer and a log line instead of a fatal error. For flags, 60000 in the text is the
  // number of flags, so the last usable index is 59999. NaN and 1e300 have no int value and must
  // be caught before a conversion.
  const Row rows[] = {
      {L"Country.GetDiplomaticPoints", {4}, 0, L"param 0 = 4 is out of range"},
      {L"Country.GetDiplomaticPoints", {0}, 0, L"param 0 = 0 is out of range"},
      {L"Country.GetDiplomaticPoints", {nan}, 0, L"param 0 = nan is out of range"},
      {L"Country.GetDiplomaticPoints", {1e300}, 0, L"is out of range"},
      {L"Flag.GetValue", {60000}, 0, L"ERR: Flag.GetValue arg out of range: 60000, max is 60000"},
      {L"Flag.GetValue", {-1}, 0, L"ERR: Flag.GetValue arg out of range: -1, max is 60000"},
      {L"Commander.GetLevel", {3}, 0, L"Commander.GetLevel at line 9: param 0 = 3"},
      {L"Hex.Occupied", {6, 0}, 0, L"param 0 = 6 is out of range"},
      {L"Hex.Occupied", {0, -1}, 0, L"param 1 = -1 is out of range"},
      {L"City.GetOwnSupply", {99, 99}, -1, L"is out of range"},
      {L"Port.GetSize", {1}, 0, L"Port.GetSize at line 9: param 0 = 1"},
      {L"Country.GetTechLevel", {1, 7}, 0, L"param 1 = 7 is out of range"},
      {L"Country.GetUnitPurchasePreferences", {1, 15}, 0, L"param 1 = 15"},
      {L"AI.GetDesiredTechLevel", {1, -1}, 0, L"param 1 = -1"},
      {L"System.GetRandomNumber", {1, std::numeric_limits<double>::infinity()}, 0, L"param 1 = inf"},
      {L"Hex.ControlledByAliance", {5, 0, 1}, 0,
       L"ERROR Hex.ControlledByAliance called with arg pointing hex (5, 0) which is sea hex"},
      {L"Country.GetShareOfLandUnitsNearCountry", {1, 2, 13}, 0, L"param 2 = 13 is out of range"},
      {L"Country.GetShareOfLandUnitsNearCountry", {1, 4, 1}, 0, L"param 1 = 4 is out of range"},
  };
  for (const Row& r : rows) {
    // Several rows look for the same words, "is out of range". Without clearing the log, a line
    // left by an earlier row could satisfy a later one.
    g.log.lines().clear();
    EXPECT_EQ(value(r.method, r.params), r.expected) << vsk::toUtf8(r.method);
    EXPECT_TRUE(g.log.contains(r.logged)) << vsk::toUtf8(r.method) << " " << vsk::toUtf8(r.logged);
  }
}

}  // namespace
