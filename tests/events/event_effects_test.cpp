// The effect executor and the effects over a small game: countries and
// research, the game rules, hexes, weather, cities, ports, flags, units,
// commanders and the computer opponent's parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "events/events_fixture.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "world/city.h"
#include "units/unit.h"
#include "world/country/commander.h"
#include "world/sea_graph.h"

namespace {

using namespace vsk::test;

void run(const std::wstring& method, std::vector<double> params, std::vector<std::wstring> texts = {}) {
  sEventEffect e;
  e.method = method;
  e.line = 7;
  for (std::size_t i = 0; i < params.size(); ++i) e.params[i] = params[i];
  for (std::size_t i = 0; i < texts.size(); ++i) e.paramStrings[i] = texts[i];
  e.execute();
}

TEST(EventEffects, DispatchAndParameters) {
  EventsGame g;
  cCountry& c = *g.game.getCountry(2);
  c.diplomaticPoints = 10;
  // The wrong case finds no method: run() still returns and the points stay at 10, so a misspelled
  // effect does nothing and is not fatal.
  run(L"country.changediplomaticpoints", {2, 5});  // letter case matters
  EXPECT_EQ(c.diplomaticPoints, 10);
  run(L"Country.ChangeDiplomaticPoints", {2.9, 2.9});  // truncated toward zero
  EXPECT_EQ(c.diplomaticPoints, 12);
  // -0.5 cut toward zero is 0, so the points stay at 12. Rounding down would have taken one away.
  run(L"Country.ChangeDiplomaticPoints", {2, -0.5});
  EXPECT_EQ(c.diplomaticPoints, 12);
  // None of these has an int value, and converting them would be undefined, so the effect must
  // stop before it touches the country. The log is cleared so that each value has to produce its
  // own line.
  for (double bad : {std::nan(""), 1e300, -1e300}) {
    g.log.lines().clear();
    run(L"Country.ChangeDiplomaticPoints", {2, bad});
    EXPECT_EQ(c.diplomaticPoints, 12);
    EXPECT_TRUE(g.log.contains(L"[EVENT ERROR] line no. 7  method: \"Country.ChangeDiplomaticPoints\" - param1"));
  }
  run(L"Country.ChangeDiplomaticPoints", {4, 5});  // no such country
  EXPECT_TRUE(g.log.contains(L"param0 = 4 is no country"));
  // 999,999,600 + 1000 is 1,000,000,600, which still fits an int, so what stops it is the limit of
  // 1,000,000,000 and not an overflow.
  c.diplomaticPoints = 999'999'600;
  run(L"Country.ChangeDiplomaticPoints", {2, 1000});  // held where a save holds it
  EXPECT_EQ(c.diplomaticPoints, 1'000'000'000);
}

TEST(EventEffects, CountryTable) {
  EventsGame g;
  cCountry& c = *g.game.getCountry(1);
  struct Row {
    const wchar_t* method;
    std::vector<double> params;
    // Sets the starting value just before the effect runs. The rows share one country, so a row
    // must not count on what an earlier one left behind.
    std::function<void()> before;
    std::function<bool()> after;
  };
  // Similar effects stop at different places. From 20, a change of -50 leaves strategic move
  // points at 0 but transport points at -30. Changing political strength stops at 100, yet setting
  // it to 150 is taken as given. Research investment goes from 1 by 5 to its cap of 3. The
  // doctrine months move only where a count is running: 0, 3, 5, 0, 1 changed by 2 gives 0, 5, 7,
  // 0, 3, and changed by -4 gives 0, 0, 1, 0, 0.
  const Row rows[] = {
      {L"Country.ChangeSMP", {1, -50}, [&] { c.strategicMovePoints = 20; }, [&] { return c.strategicMovePoints == 0; }},
      {L"Country.ChangeSTP", {1, -50}, [&] { c.transportPoints = 20; }, [&] { return c.transportPoints == -30; }},
      {L"Country.SetProductionPoints", {1, 7.5}, [&] { c.productionPoints = 1; }, [&] { return c.productionPoints == 7.5; }},
      {L"Country.ChangePoliticalStrength", {1, 150}, [&] { c.politicalStrength = 50; }, [&] { return c.politicalStrength == 100; }},
      {L"Country.SetPoliticalStrength", {1, 150}, [] {}, [&] { return c.politicalStrength == 150; }},
      {L"Country.ChangeSocialUnrest", {1, -20}, [&] { c.socialUnrest = 5; }, [&] { return c.socialUnrest == 0; }},
      {L"Country.SetWarEconomy", {1, 140.5}, [] {}, [&] { return c.warEconomy == 140.5f; }},
      {L"Country.SetActive", {1, 0}, [] {}, [&] { return !c.isActive; }},
      {L"Country.ChangeTechInvestment", {1, 3, 5}, [&] { c.techInvestment[3] = 1; }, [&] { return c.techInvestment[3] == 3; }},
      {L"Country.ChangeTechResearchProgress", {1, 0, -9}, [&] { c.techProgress[0] = 4; }, [&] { return c.techProgress[0] == 0; }},
      {L"Country.ChangeTechLevel", {1, 1, 2}, [&] { c.techLevel[1] = 1; }, [&] { return c.techLevel[1] == 3; }},
      {L"Country.SetTechLevel", {1, 7, 4}, [] {}, [&] { return std::count(c.techLevel, c.techLevel + 7, 4) == 0; }},
      {L"Country.ChangeMonthsToReachWarfareDoctrineLevel", {1, 2},
       [&] { std::copy_n(std::array{0, 3, 5, 0, 1}.begin(), 5, c.monthsToDoctrineLevel); },
       [&] { return std::equal(c.monthsToDoctrineLevel, c.monthsToDoctrineLevel + 5, std::array{0, 5, 7, 0, 3}.begin()); }},
      {L"Country.ChangeMonthsToReachWarfareDoctrineLevel", {1, -4},
       [&] { std::copy_n(std::array{0, 3, 5, 0, 1}.begin(), 5, c.monthsToDoctrineLevel); },
       [&] { return std::equal(c.monthsToDoctrineLevel, c.monthsToDoctrineLevel + 5, std::array{0, 0, 1, 0, 0}.begin()); }},
  };
  for (const Row& r : rows) {
    r.before();
    run(r.method, r.params);
    EXPECT_TRUE(r.after()) << vsk::toUtf8(r.method);
  }
  EXPECT_TRUE(g.log.contains(
      L"[EVENT ERROR] line no. 7  method: \"Country.SetTechLevel\" - param1(7) invalid. Valid range [0,7]"));
}

// A change past what a save holds (the effect at the edge of int) is held at
// the nearer end, naming the event's file and line; within it, as given.
TEST(DamagedInput, BalancesAnEventWouldTakePastASaveAreHeld) {
  struct Case {
    // Each case checks both balances, so an effect on one that also moved the other would show.
    const char* effect;
    double points;
    float economy;
    const wchar_t* reason;  // null: no warning
  };
  // The sum is made in a wide enough type to be reported unwrapped: 100 + 2147483647 is
  // 2147483747, then held at 1000000000. The war economy text says 2147483648 because a float
  // cannot hold 2147483647 and rounds it up; with the starting 50 that makes 2147483698.
  const Case cases[] = {
      {R"(<effect method="Country.ChangeProductionPoints" param0="2" param1="2147483647"/>)", 1e9, 50,
       L"effect \"Country.ChangeProductionPoints\" at line 2 changes the production points by 2147483647 to "
       L"2147483747, outside -1000000000..1000000000; 1000000000 used"},
      {R"(<effect method="Country.ChangeProductionPoints" param0="2" param1="-2147483648"/>)", -1e9, 50,
       L"changes the production points by -2147483648 to -2147483548, outside -1000000000..1000000000; "
       L"-1000000000 used"},
      {R"(<effect method="Country.ChangeProductionPoints" param0="2" param1="-250.5"/>)", -150.5, 50, nullptr},
      {R"(<effect method="Country.ChangeWarEconomy" param0="2" param1="2147483647"/>)", 100, 1e6f,
       L"effect \"Country.ChangeWarEconomy\" at line 2 changes the war economy by 2147483648 to 2147483698, "
       L"outside -1000000..1000000; 1000000 used"},
      {R"(<effect method="Country.ChangeWarEconomy" param0="2" param1="25"/>)", 100, 75, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    EventsGame g;
    g.load(docXml(eventXml(5, 1, "<title>Money</title><options>" + option(c.effect, 1) + "</options>")));
    cCountry* country = g.game.getCountry(2);
    // Set after the event is loaded and before its option runs, since the warnings quote the sum
    // of this value and the change.
    country->productionPoints = 100;
    country->warEconomy = 50;
    ASSERT_TRUE(g.event(0).executeOption(1));
    EXPECT_DOUBLE_EQ(country->productionPoints, c.points);
    EXPECT_FLOAT_EQ(country->warEconomy, c.economy);
    if (c.reason)
      EXPECT_TRUE(g.log.contains(c.reason));
    else
      EXPECT_FALSE(g.log.contains(L"WARNING: test.xml"));
  }
}

TEST(EventEffects, GameRules) {
  EventsGame g;
  cCountry& c = *g.game.getCountry(1);
  // A rule keeps its value in a slot that is read as a float when the type is 1 and as an int
  // otherwise. Reading the wrong one would give a meaningless number.
  auto value = [&](const char* key) {
    const auto ref = c.rules.find(key);
    return ref->type == 1 ? static_cast<double>(ref->slot.getFloat()) : ref->slot.getInt();
  };
  // The country is a number parameter, while the rule's name and its new value both travel as
  // texts. ChangeConst differs: its amount is the number in param1 and only the name is a text.
  run(L"Country.SetConst", {1}, {L"Weather/WinterMoveCostModifier", L"3"});
  run(L"Country.ChangeConst", {1, 2.5}, {L"Weather/WinterMoveCostModifier"});
  const double winter = value("Weather/WinterMoveCostModifier");
  // 3 changed by 2.5 is 5.5 in a rule held as a float and 5 in one held as an int. The test
  // accepts both, so it does not depend on how this rule is stored.
  EXPECT_TRUE(winter == 5 || winter == 5.5) << winter;
  run(L"Country.SetConst", {1}, {L"SupplyLevels/MaximumSupply", L"2147483600"});
  // 2147483600 + 1000 would wrap around to a negative number in an int; the rule has to stop at
  // 2147483647.
  run(L"Country.ChangeConst", {1, 1000}, {L"SupplyLevels/MaximumSupply"});
  EXPECT_EQ(value("SupplyLevels/MaximumSupply"), 2147483647);
  // A name that is no rule sets nothing, and the line names the event's effect.
  run(L"Country.ChangeConst", {1, 1}, {L"No/SuchRule"});
  run(L"Country.SetConst", {1}, {L"No/SuchRule", L"3"});
  EXPECT_TRUE(g.log.contains(L"paramString0 \"No/SuchRule\" names no rule"));

  // A value that is no whole, finite number sets nothing, with a line.
  struct Case {
    const wchar_t* key;
    const wchar_t* text;
  };
  // The whole text must be one number that fits its rule. "2x" and "7 8" begin with a number but
  // go on, 1e999 is too large for a double, and 3000000000 is too large for an int.
  for (const Case& k : {Case{L"Weather/WinterMoveCostModifier", L"nan"}, Case{L"Weather/WinterMoveCostModifier", L"inf"},
                        Case{L"Weather/WinterMoveCostModifier", L"1e999"}, Case{L"Weather/WinterMoveCostModifier", L"2x"},
                        Case{L"SupplyLevels/MaximumSupply", L"3000000000"}, Case{L"SupplyLevels/MaximumSupply", L"7 8"}}) {
    SCOPED_TRACE(vsk::toUtf8(k.text));
    const double before = value(vsk::toUtf8(k.key).c_str());
    run(L"Country.SetConst", {1}, {k.key, k.text});
    // Compared with the value read just before the effect, because a refused text must leave the
    // rule as it was and not reset it to 0.
    EXPECT_EQ(value(vsk::toUtf8(k.key).c_str()), before);
  }
  EXPECT_TRUE(g.log.contains(L"method: \"Country.SetConst\" - param1 is not a number"));
  run(L"Country.SetConst", {1}, {L"SupplyLevels/MaximumSupply", L" 12.7 "});  // a fraction goes toward zero
  EXPECT_EQ(value("SupplyLevels/MaximumSupply"), 12);
}

TEST(EventEffects, MapTable) {
  EventsGame g;
  cMap& map = *g.game.map;
  cHex& h = *map.getHex(1, 1);
  h.fortLevel = 2;
  // 2 - 3 must stop at 0. Upward, 2 + 20 stops at 9, the highest fort level.
  run(L"Hex.ChangeFortLevel", {1, 1, -3});
  EXPECT_EQ(h.fortLevel, 0);
  h.fortLevel = 2;
  run(L"Hex.ChangeFortLevel", {1, 1, 20});
  EXPECT_EQ(h.fortLevel, 9);
  // A level set past the last one is held there, as a change is.
  run(L"Hex.SetFortLevel", {1, 1, 12});
  EXPECT_EQ(h.fortLevel, 9);
  EXPECT_TRUE(g.log.contains(L"param2 (fort level) 12 is outside 0..9; 9 used"));
  // 300 does not fit in a byte, where it would become 44. It has to be limited before it is
  // stored, and ends at 9 like 12 did.
  run(L"Hex.SetFortLevel", {1, 1, 300});
  EXPECT_EQ(h.fortLevel, 9);
  run(L"Hex.SetFortLevel", {5, 0, 3});  // water: no fort stands there
  EXPECT_EQ(map.getHex(5, 0)->fortLevel, 0);
  EXPECT_TRUE(g.log.contains(L"hex (5, 0) is a sea hex, where no fort stands"));
  run(L"Hex.SetFortLevel", {6, 0, 1});  // outside the map: refused, not hex (0, 0)
  EXPECT_EQ(map.getHex(0, 0)->fortLevel, 0);
  EXPECT_TRUE(g.log.contains(L"hex (6, 0) lies outside the map"));

  // The first four numbers are two corners, both included: columns 0 to 5, rows 0 to 1. Row 2
  // stays clear, and so does the water hex (5, 0) although it lies inside. The last 0 ends up in
  // the weatherZone of the hexes that are hit.
  run(L"New.StartWinterArea", {0, 0, 5, 1, 0});
  EXPECT_EQ(map.getHex(0, 1)->weather, 1);
  EXPECT_EQ(map.getHex(0, 1)->weatherZone, 0);
  EXPECT_EQ(map.getHex(5, 0)->weather, 0);  // water
  EXPECT_EQ(map.getHex(0, 2)->weather, 0);
  // With the fifth parameter left out, weatherZone becomes 1, undoing the 0 stored by the start of
  // winter above.
  run(L"New.EndWinterArea", {-5, -5, 99, 99});  // clipped to the map
  EXPECT_EQ(map.getHex(0, 1)->weather, 0);
  EXPECT_EQ(map.getHex(0, 1)->weatherZone, 1);
  // Columns 3 to 2 describe no area. The corners are not swapped, so even (2, 2), which lies
  // between them, keeps weather 0.
  run(L"New.StartMudArea", {3, 0, 2, 3, 1});  // inverted: nothing
  EXPECT_EQ(map.getHex(2, 2)->weather, 0);
  run(L"New.StartMudArea", {2, 2, 2, 2});  // p4 absent: true
  EXPECT_EQ(map.getHex(2, 2)->weather, 2);
  EXPECT_EQ(map.getHex(2, 2)->weatherZone, 1);

  cCity* city = addCity(g.game, 3, 2, cCity::kPort, 1, 4);
  city->supply = 5;
  // 5 - 7.5 would be negative; the supply stops at 0.
  run(L"City.ChangeOwnSupply", {3, 2, -7.5});
  EXPECT_EQ(city->supply, 0);
  run(L"City.ChangeProductionPoints", {3, 2, 1.5});
  // The city was added with 4 production points, and 4 + 1.5 keeps its half, unlike the diplomatic
  // points, whose changes are cut to whole numbers.
  EXPECT_FLOAT_EQ(city->productionPoints, 5.5f);
  // Type 4 is accepted with no sea node on the hex. Types 2 and 3, tried further down, need a
  // port's node there.
  run(L"City.SetType", {3, 2, 4});
  EXPECT_EQ(city->type, 4);

  g.game.seaGraph.nodes().resize(2);
  g.game.seaGraph.nodes()[0].id = 1;
  g.game.seaGraph.nodes()[1].id = 2;
  g.game.seaGraph.nodes()[1].kind = sWezelGrafuMorz::kPort;
  g.game.seaGraph.nodes()[1].sizeMax = 5;
  g.game.seaGraph.nodes()[1].sizeCurrent = 4;
  // The size of a port stays within 1..10: 0.5 ends as 1, and 12 further down ends as 10.
  run(L"Port.SetSize", {2, 0.5});
  EXPECT_EQ(g.game.seaGraph.node(2).sizeMax, 1);
  EXPECT_EQ(g.game.seaGraph.node(2).sizeCurrent, 1) << "the current size follows the maximum down";
  run(L"Port.SetSize", {2, 12});
  EXPECT_EQ(g.game.seaGraph.node(2).sizeMax, 10);
  EXPECT_EQ(g.game.seaGraph.node(2).sizeCurrent, 1) << "but not up";
  // 10 - 3.5 is 6.5, which is stored as 6. Cutting the change to -3 first would have given 7.
  run(L"Port.ChangeSize", {2, -3.5});
  EXPECT_EQ(g.game.seaGraph.node(2).sizeMax, 6);
  run(L"Port.SetSize", {1, 3});  // a sea zone
  EXPECT_EQ(g.game.seaGraph.node(1).sizeMax, 0);

  // A city becomes a port only on its port's node: on a sea zone's hex or
  // none it stays what it was, and the log names the event's city.
  for (const int node : {0, 1}) {
    // The first pass leaves the hex (3, 2) without a node, the second puts the sea zone, node 1,
    // on it. The port's own node stays elsewhere in both, so neither pass may turn the city into a
    // port.
    g.game.seaGraph.nodes()[0].mainX = node == 1 ? 3 : 0;
    g.game.seaGraph.nodes()[0].mainY = node == 1 ? 2 : 0;
    for (const double type : {2.0, 3.0}) {
      run(L"City.SetType", {3, 2, type});
      EXPECT_EQ(city->type, 4) << "node " << node << ", type " << type;
    }
  }
  EXPECT_TRUE(g.log.contains(L"has no port's sea node on its hex: it cannot become a port"));
  // The sea zone has to leave the hex and the port's node has to move onto it before the same
  // SetType call can succeed.
  g.game.seaGraph.nodes()[0].mainX = g.game.seaGraph.nodes()[0].mainY = 0;
  g.game.seaGraph.nodes()[1].mainX = 3;
  g.game.seaGraph.nodes()[1].mainY = 2;
  run(L"City.SetType", {3, 2, 3});
  EXPECT_EQ(city->type, 3);

  run(L"Flag.SetValue", {59999, 4});
  EXPECT_EQ(g.game.eventFlags[59999], 4);
  // 60000 is one past the last flag and the flag 59999 was just accepted, so the two sides of the
  // upper bound are both covered.
  for (double index : {60000.0, -1.0}) {
    run(L"Flag.SetValue", {index, 4});
    EXPECT_TRUE(g.log.contains(vsk::format("ERR: Flag.SetValue arg out of range: %d, max is 60000", static_cast<int>(index))));
  }
  run(L"Hex.AddRailroads", {2, 3});
  EXPECT_NE(map.getHex(2, 3)->railroad, 0);
  run(L"Hex.RemoveRailroads", {2, 3});
  EXPECT_EQ(map.getHex(2, 3)->railroad, 0);
}

TEST(EventEffects, TerritoryControllerSendsForeignUnitsToThePool) {
  EventsGame g;
  auto* own = new cJednostkaLadowa();
  own->setType(2);
  own->countryId = 1;
  // placeOnHex is given only the unit's side here; the hex's pointer and the game's list are
  // filled in by hand so that the effect can find the unit from either.
  own->placeOnHex(0, 0);
  g.game.landUnits.push_back(own);
  g.game.map->getHex(0, 0)->unit = own;
  auto* ally = new cJednostkaLadowa();
  ally->setType(2);
  ally->countryId = 3;
  g.game.landUnits.push_back(ally);
  ally->hexX = 1, ally->hexY = 0;
  g.game.map->getHex(1, 0)->unit = ally;
  g.game.getCountry(3)->alliance = 2;  // Axis, like country 2
  // The first number is the country that loses its territory, the second the one that takes it.
  // Country 1's unit now stands on foreign land and goes to the reserve, while the unit of country
  // 3, an ally of the new controller, may stay.
  run(L"Country.ChangeTerritoryController", {1, 2});
  EXPECT_EQ(g.game.map->getHex(0, 0)->controller, 2);
  EXPECT_EQ(g.game.map->getHex(5, 0)->controller, 0);  // water held by nobody
  EXPECT_TRUE(own->inReserve);
  EXPECT_FALSE(ally->inReserve);
}

// Puts a unit on the map with both sides linked: its coordinates and the hex's pointer. It neither
// checks that the hex is free nor moves the ID counter, so callers must pick an empty hex and an
// ID that no other land unit has.
cJednostkaLadowa* landUnit(cGra& game, int country, int type, int id, int x, int y) {
  auto* u = new cJednostkaLadowa();
  u->setType(type);
  u->countryId = country;
  u->id = id;
  u->hexX = x, u->hexY = y;
  game.landUnits.push_back(u);
  game.map->getHex(x, y)->unit = u;
  return u;
}

TEST(EventEffects, UnitsAndCommanders) {
  EventsGame g;
  cGra& game = g.game;
  landUnit(game, 1, 2, 10, 0, 0);
  landUnit(game, 2, 2, 11, 1, 0);
  landUnit(game, 2, 4, 12, 2, 0);
  // Lists the IDs in list order, so the comparisons below also notice a change in the order of the
  // remaining units.
  auto ids = [&] {
    std::vector<int> out;
    for (const cUnit* u : game.landUnits) out.push_back(u->id);
    return out;
  };
  {
    // Country 2 has the units 11 and 12, in that order. The highest raw draw picks the last, 12,
    // and its hex must then forget it, or the map would point at a removed unit.
    RawDraws draws({32767});  // the last of the country's two
    run(L"Unit.Remove", {2, -1, -1});
    EXPECT_EQ(ids(), (std::vector<int>{10, 11}));
    EXPECT_EQ(game.map->getHex(2, 0)->unit, nullptr);
  }
  // The parameters are country, type and ID, where country 0 and -1 in the others mean
  // "whichever". Unit 11 exists but is of type 2, not 4, so the filters together match nothing.
  run(L"Unit.Remove", {0, 4, 11});  // type filter: no match
  run(L"Unit.Remove", {3, -1, -1});  // no unit of country 3: no draw
  EXPECT_EQ(ids(), (std::vector<int>{10, 11}));
  run(L"Unit.Remove", {0, -1, 11});
  EXPECT_EQ(ids(), (std::vector<int>{10}));
  // The first pair names the hex to move from, the second the target. The target (5, 1) is water,
  // so the unit must still be at (0, 0) for the next call to pick it up and carry it to (3, 3).
  run(L"Unit.Teleport", {0, 0, 5, 1});  // water
  run(L"Unit.Teleport", {0, 0, 3, 3});
  EXPECT_EQ(game.map->getHex(3, 3)->unit, game.landUnits.front());
  // With -1 for the type the whole army goes: the unit leaves landUnits and turns up in
  // reservePool, being in one list at a time.
  run(L"Country.MoveAllUnitsOfKindToReserve", {1, -1});
  EXPECT_TRUE(game.landUnits.empty());
  ASSERT_EQ(game.reservePool.size(), 1u);
  run(L"Country.KillAllUnitsInReserve", {1});
  EXPECT_TRUE(game.reservePool.empty());

  // Ships at node 1: damage 0/0 changes nothing, 1/1 sinks each with a report.
  game.seaGraph.nodes().resize(1);
  game.seaGraph.nodes()[0].id = 1;
  game.seaGraph.nodes()[0].name = L"North Sea";
  auto* fleet = new cFleet();
  fleet->seaNodeId = 1;
  fleet->countryId = 2;
  fleet->name = L"Home Fleet";
  game.fleets.push_back(fleet);
  for (int i = 0; i < 2; ++i) {
    auto* ship = new cJednostkaMorska();
    ship->setType(41);
    ship->countryId = 2;
    ship->name = vsk::format("Ship%d", i);
    // maxHp is set along with hp, so both ships start undamaged and a damage share of 1.0 can sink
    // them.
    ship->hp = ship->maxHp = 10;
    game.navalUnits.push_back(ship);
    fleet->addUnit(ship);
  }
  {
    RawDraws draws({100, 200});
    // The two shares are 0, so the ships come through with their full 10 HP. The same two raw
    // draws are used again in the next block, leaving the shares as the one difference between the
    // runs.
    run(L"Country.DamageRandomShipsInSeaZone", {1, 1, 0, 0});
    EXPECT_EQ(game.navalUnits.size(), 2u);
    EXPECT_EQ(game.navalUnits.front()->hp, 10);
  }
  {
    RawDraws draws({100, 200});
    run(L"Country.DamageRandomShipsInSeaZone", {1, 1, 1.0, 1.0});
    EXPECT_TRUE(game.navalUnits.empty());
    // One report for each of the two ships. The text of the first names the ship, its fleet and
    // the sea zone, so the fleet's name has to be read before the emptied fleet is gone.
    EXPECT_EQ(g.reportsOfType(34), 2);
    EXPECT_EQ(game.getReports().getReports().front().text, L"Ship0\nHome Fleet;(no data);North Sea\nEvent");
  }
}

TEST(EventEffects, CommanderAddNewTakesTheHighestIdPlusOne) {
  struct Case {
    std::vector<int> ids;
    int expected;
  };
  // The new ID comes from the highest, not the last or the count: 13, 12 gives 14 and 3, 9, 4
  // gives 10. With no commander it is 1. At 2147483647 adding one would overflow, so the same ID
  // is used again there.
  const Case cases[] = {{{13, 12}, 14}, {{3, 9, 4}, 10}, {{}, 1}, {{2147483647}, 2147483647}};
  for (const Case& c : cases) {
    EventsGame g;
    for (int id : c.ids) {
      auto* commander = new cCommander();
      commander->id = id;
      g.game.commanders.push_back(commander);
    }
    // The numbers are the country, the skill and the experience; the skill 3 is checked below.
    run(L"Commander.AddNew", {2, 3, 4}, {L"Guderian"});
    ASSERT_EQ(g.game.commanders.size(), c.ids.size() + 1);
    const cCommander* added = g.game.commanders.back();
    EXPECT_EQ(added->id, c.expected) << ::testing::PrintToString(c.ids);
    EXPECT_EQ(added->name, L"Guderian");
    EXPECT_EQ(added->skill, 3);
    // This part runs for the first case only, where 12, 13 and 14 exist side by side. The skill 3
    // changed by -9 stops at 0.
    if (c.expected == 14) {  // each ID reaches its own commander
      run(L"Commander.ChangeLevel", {14, -9});
      EXPECT_EQ(g.game.findCommanderById(14)->skill, 0);
      EXPECT_EQ(g.game.findCommanderById(14), added);
      run(L"Commander.SetLevel", {12, 4});
      EXPECT_EQ(g.game.findCommanderById(12)->skill, 4);
    }
  }
}

TEST(EventEffects, ComputerOpponentTable) {
  EventsGame g;
  sCountryAIData& ai = g.game.getCountry(1)->aiData;
  // Unit types are packed into a list without gaps. Types 0-6 take the indexes 0 to 6, types 20-22
  // take 7 to 9 and types 40-43 take 10 to 13, so type 21 is index 8. Type 44 follows the last
  // valid one and is refused.
  run(L"Country.NewUnitPurchasePreferences", {1, 21, 7});
  EXPECT_EQ(ai.NewUnitPurchasePreferences[8], 7);
  run(L"Country.NewUnitPurchasePreferences", {1, 44, 7});
  EXPECT_TRUE(g.log.contains(L"param1(44) invalid. Valid value ranges [0-6,20-22,40-43]"));
  run(L"AI.AddCountryToPress", {1, 3});
  run(L"AI.AddCountryToPress", {1, 3});
  EXPECT_EQ(ai.CountriesToPress, (std::list<int>{3}));
  ai.SeaZonesToPatrol.clear();
  run(L"AI.AddSeaZoneToPatrolList", {1, 4, 10});
  // The zone is already listed, so its second number stays 10 and does not become 20. To change
  // it, a script has to remove the zone first.
  run(L"AI.AddSeaZoneToPatrolList", {1, 4, 20});
  EXPECT_EQ(ai.SeaZonesToPatrol, (std::list<std::pair<int, int>>{{4, 10}}));
  run(L"AI.RemoveSeaZoneFromPatrolList", {1, 4});
  EXPECT_TRUE(ai.SeaZonesToPatrol.empty());
  // Technology 7 lies past the last one, 6. This call and the next are followed by no check of
  // their own; they have to return without a fatal error.
  run(L"AI.SetDesiredTechLevel", {1, 7, 2});
  run(L"Country.SetDesiredLandForcesStructure", {1, 6, 2});
  // Target kinds count from 1, so kind 9 is stored at index 8, the ninth place.
  run(L"Country.ChangeAICarrierTargetsPriorities", {1, 9, 5});
  EXPECT_EQ(ai.CarrierTargetsPriorities[8], 5);
  // This effect has no country parameter. Its nine numbers are the priorities themselves, and they
  // reach country 3 although nothing in the call names it.
  run(L"Country.SetAICarrierTargetsPriorities", {9, 8, 7, 6, 5, 4, 3, 2, 1});
  EXPECT_EQ(g.game.getCountry(3)->aiData.CarrierTargetsPriorities[0], 9);
  // The second parameter is left out, and the switch is turned on: absent counts as true.
  run(L"Country.SetOverrideNavalSupremacy", {1});
  EXPECT_TRUE(ai.OverrideNavalSupremacy);
  run(L"AI.AddPortForObligatoryInvasion", {1, 1, 1, 1});  // no city: logged, not fatal
  EXPECT_TRUE(ai.ObligatorySeaInvasionTargets.empty());
  cCity* city = addCity(g.game, 2, 2, cCity::kPort, 0, 0);
  run(L"AI.AddDoNotAttackCity", {1, 2, 2});
  run(L"AI.AddDoNotAttackCity", {1, 2, 2});
  EXPECT_EQ(ai.DoNotAttackCities, std::vector<cCity*>{city});
  run(L"AI.RemoveDoNotAttackCity", {1, 2, 2});
  EXPECT_TRUE(ai.DoNotAttackCities.empty());
  run(L"AI.AddInvasionTarget", {1, 2, 2, 30});
  // The hex (2, 2) is a target already, so the repeat is dropped and the value 30 of the first
  // call stays.
  run(L"AI.AddInvasionTarget", {1, 2, 2, 40});
  EXPECT_EQ(ai.CurrentTargets, (std::list<sAITarget>{{2, 2, 30}})) << "one target a hex";
  run(L"AI.RemoveInvasionTarget", {1, 2, 2});
  EXPECT_TRUE(ai.CurrentTargets.empty());
}

// The computer player's lists take only what ai_data.csv's reader takes back:
// a call that names nothing is skipped with a warning naming the event, and
// a repeat adds nothing, however often the event fires.
TEST(EventEffects, ComputerOpponentListsHoldWhatTheirFileTakes) {
  EventsGame g;
  sCountryAIData& ai = g.game.getCountry(1)->aiData;
  addCity(g.game, 2, 2, cCity::kPort, 0, 0);
  addCity(g.game, 3, 2, cCity::kNormal, 0, 0);
  struct Case {
    const wchar_t* method;
    std::vector<double> params;
    const wchar_t* logged;
  };
  // The city at (3, 2) exists but is an ordinary one, which is a different refusal from having no
  // city at all. The cases run on one game, and the lists are checked to be empty after the last.
  const Case refused[] = {
      {L"AI.AddCountryToPress", {1, 99}, L"param1 = 99 is no country"},
      {L"AI.AddCountryToPress", {1, 0}, L"param1 = 0 is no country"},
      {L"AI.AddCountryToPress", {1, -2147483648.0}, L"param1 = -2147483648 is no country"},
      {L"AI.AddPortForObligatoryInvasion", {1, 3, 2, 0}, L"the city at (3, 2) is no port"},
      {L"AI.AddInvasionTarget", {1, 60, 2, 5}, L"hex (60, 2) lies outside the map"},
  };
  for (const Case& c : refused) {
    run(c.method, c.params);
    EXPECT_TRUE(g.log.contains(c.logged)) << vsk::toUtf8(c.method) << ": " << vsk::toUtf8(c.logged);
  }
  EXPECT_TRUE(ai.CountriesToPress.empty());
  EXPECT_TRUE(ai.ObligatorySeaInvasionTargets.empty());
  EXPECT_TRUE(ai.CurrentTargets.empty());
  // Repeats that differ in their last number must still count as repeats: the port alternates
  // between 0 and 1, and the target's value runs from 0 to 299. One entry remains in each list,
  // and the target keeps the 0 of the first call.
  for (int k = 0; k < 300; ++k) {
    run(L"AI.AddCountryToPress", {1, 2});
    run(L"AI.AddPortForObligatoryInvasion", {1, 2, 2, static_cast<double>(k % 2)});
    run(L"AI.AddInvasionTarget", {1, 1, 1, static_cast<double>(k)});
  }
  // The lists are compared whole, so a duplicate or a stray entry would fail the test even if the
  // right one is present.
  EXPECT_EQ(ai.CountriesToPress, (std::list<int>{2}));
  EXPECT_EQ(ai.ObligatorySeaInvasionTargets.size(), 1u);
  EXPECT_EQ(ai.CurrentTargets, (std::list<sAITarget>{{1, 1, 0}}));
}

// --- alliances, wars, peace and annexation -----------------------------------------

TEST(EventEffects, AllianceEntryJoinsTheTargetAlliance) {
  // Each pair is a country's alliance and its political strength. The code 5 marks the leader of
  // the Axis, whose members have 2; a country that joins gets 2.
  EventsGame g({{5, 50}, {0, 10}, {0, 10}});  // country 1 leads the Axis
  cCountry& c = *g.game.getCountry(2);
  cGra& game = g.game;
  c.orientation = 4;  // pro-axis
  c.allianceEntry = 95;
  // 95 + 10 is held at 100, and reaching 100 is what makes the country join the alliance its
  // orientation leans to.
  run(L"Country.ChangeAllianceEntry", {2, 10});
  EXPECT_EQ(c.alliance, 2);
  EXPECT_EQ(c.allianceEntry, 100);
  ASSERT_EQ(game.events->effectMessages.size(), 1u);
  // The tests run without the language file: each text shows as its key.
  EXPECT_EQ(game.events->effectMessages[0], L"alliance_entry_level_in_C2_reaches_100%%_and_C2_joins_axis");

  // A value set beyond the entry's range is held at 100, which joins.
  cCountry& d = *game.getCountry(3);
  // Orientation 1 also leads to the Axis, so this country joins the same alliance as the one with
  // orientation 4 above.
  d.orientation = 1;
  run(L"Country.SetAllianceEntry", {3, 150});
  EXPECT_EQ(d.alliance, 2);
  EXPECT_EQ(d.allianceEntry, 100);

  // No leader of the target alliance, or no target at all: logged, no join,
  // no message, no fatal exit.
  game.events->effectMessages.clear();
  d.alliance = 0;
  d.orientation = 3;  // pro-allied: the Allies have no leader here
  run(L"Country.SetAllianceEntry", {3, 150});
  EXPECT_EQ(d.alliance, 0);
  // The entry is stored at 100 even though the join fails, so a full entry does not prove that the
  // country is in an alliance.
  EXPECT_EQ(d.allianceEntry, 100) << "held where the saved game's reader takes it";
  EXPECT_TRUE(g.log.contains(L"param1 (Alliance entry) 150 is outside 0..100; 100 used"));
  // 9 is no known orientation. This fails one step earlier than the missing leader: no target
  // alliance can be named, and the log says so in different words.
  d.orientation = 9;
  run(L"Country.SetAllianceEntry", {3, 120});
  EXPECT_EQ(d.alliance, 0);
  EXPECT_TRUE(game.events->effectMessages.empty());
  EXPECT_TRUE(g.log.contains(L"the target alliance has no leader"));
  EXPECT_TRUE(g.log.contains(L"leans to no alliance"));

  // SetAlliance takes 1..3 and needs a leader.
  run(L"Country.SetAlliance", {3, 5});
  // Asks for alliance 1, which has no leader here, so the country stays neutral. The call after it
  // asks for alliance 2, led by country 1, and succeeds.
  run(L"Country.SetAlliance", {3, 1});
  EXPECT_EQ(d.alliance, 0);
  run(L"Country.SetAlliance", {3, 2});
  EXPECT_EQ(d.alliance, 2);
}

TEST(EventEffects, DeclareWarOnCountry) {
  EventsGame g;
  run(L"Country.DeclareWarOnCountry", {1, 3});
  // The effect records the war for both sides, while setWar in the other tests writes one
  // direction per call.
  EXPECT_TRUE(g.game.relations.isAtWar(1, 3));
  EXPECT_TRUE(g.game.relations.isAtWar(3, 1));
  ASSERT_EQ(g.game.events->effectMessages.size(), 1u);
  EXPECT_EQ(g.game.events->effectMessages[0], L"C1 declares war on C3!");
  run(L"Country.DeclareWarOnCountry", {2, 2});  // on itself: logged, nothing
  EXPECT_FALSE(g.game.relations.isAtWar(2, 2));
  EXPECT_EQ(g.game.events->effectMessages.size(), 1u);
  EXPECT_TRUE(g.log.contains(L"name the same country"));
  run(L"Country.DeclareWarOnCountry", {1, 3});  // a war that stands is no news
  EXPECT_EQ(g.game.events->effectMessages.size(), 1u);
  // Allies are not made enemies: the effect is skipped naming its event.
  g.game.countries[1]->alliance = g.game.countries[2]->alliance = 4;
  // The countries vector counts from 0, so the elements 1 and 2 changed above are the countries 2
  // and 3 that this call names.
  run(L"Country.DeclareWarOnCountry", {2, 3});
  EXPECT_FALSE(g.game.relations.isAtWar(2, 3));
  EXPECT_FALSE(g.game.relations.isAtWar(3, 2));
  EXPECT_TRUE(g.log.contains(L"\"Country.DeclareWarOnCountry\" at line 7 skipped: C2 and C3 are allies"));
  // The shared alliance is taken back so that the rest of the test works with neutral countries
  // again.
  g.game.countries[1]->alliance = g.game.countries[2]->alliance = 0;
  // A human country in the war is told at its next turn, with the day.
  g.game.countries[1]->humanControlled = true;
  run(L"Country.DeclareWarOnCountry", {1, 2});
  EXPECT_TRUE(g.game.relations.isAtWar(1, 2));
  // Country 2 is played by a human, so this war goes into warNotices and not into the shared
  // messages, whose number stays at 1. The notice is filed for the human country and names the
  // other as the enemy.
  EXPECT_EQ(g.game.events->effectMessages.size(), 1u);
  ASSERT_EQ(g.game.warNotices.all().size(), 1u);
  EXPECT_EQ(g.game.warNotices.all()[0].country, 2);
  EXPECT_EQ(g.game.warNotices.all()[0].enemy, 1);
}

TEST(EventEffects, MakePeaceSuccessionAndOrientations) {
  struct Case {
    const char* name;
    int alliance;       // of country 1, at war with country 4 unless `atWar` is false
    bool atWar;
    int member;         // alliance of country 2 (strength 30)
    // The raw draws the case may use. Their number is checked too, so an empty list states that
    // the outcome involves no chance.
    std::vector<int> draws;
    int wantAlliance1, wantAlliance2;
    std::vector<int> wantOrientations;  // of countries 1..4 (all start 1, 4, 0, 4)
  };
  // In the "no successor" case the four draws go to the countries in order: country 1 turns from 1
  // to 3 on a 0, country 2 from 4 to 5 on 20000, and country 4 from 4 to 3 on a 0. Country 3 uses
  // up a draw as well but keeps its 0, as it did not lean to the Axis.
  const Case cases[] = {
      // a member of the Axis takes over the lost leader's code
      {"successor", 5, true, 2, {}, 0, 5, {1, 4, 0, 4}},
      // no member left: every country draws, those leaning to the Axis change
      {"no successor", 5, true, 0, {0, 20000, 0, 0}, 0, 0, {3, 5, 0, 3}},
      // a member making peace drafts nobody and rerolls nothing
      {"member", 2, true, 0, {}, 0, 0, {1, 4, 0, 4}},
      // a leader at no war keeps its code: no second leader
      {"leader at peace", 5, false, 2, {}, 5, 2, {1, 4, 0, 4}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Country 3 is the strongest with 90 but neutral, so it must not be chosen as the successor;
    // country 2 with 30 is, when it belongs to the Axis. Country 4 is the opponent in the war.
    EventsGame g({{k.alliance, 10}, {k.member, 30}, {0, 90}, {0, 10}});
    cGra& game = g.game;
    const int orientations[] = {1, 4, 0, 4};
    for (int i = 0; i < 4; ++i) game.countries[static_cast<std::size_t>(i)]->orientation = orientations[i];
    if (k.atWar) game.relations.setWar(1, 4, true);
    RawDraws draws(k.draws);
    run(L"Country.MakePeace", {1, 0});
    // Too few draws used is as much a failure as too many: it would mean that a country was left
    // out of the reroll.
    EXPECT_EQ(draws.used(), k.draws.size());
    EXPECT_FALSE(game.relations.isAtWar(1, 4));
    EXPECT_EQ(game.getCountry(1)->alliance, k.wantAlliance1);
    EXPECT_EQ(game.getCountry(2)->alliance, k.wantAlliance2);
    EXPECT_EQ(game.getCountry(3)->alliance, 0);  // the strongest neutral stays neutral
    std::vector<int> got;
    for (const cCountry* c : game.countries) got.push_back(c->orientation);
    EXPECT_EQ(got, k.wantOrientations);
  }
}

TEST(EventEffects, AnnexOtherCountry) {
  EventsGame g({{2, 10}, {1, 10}, {0, 10}});
  cGra& game = g.game;
  cCountry& winner = *game.getCountry(1);
  cCountry& loser = *game.getCountry(2);
  winner.productionPoints = 10, loser.productionPoints = 2.5;
  // The sum 2147483700 is past the end of an int, so it has to be formed in a wider type before it
  // is held at 1,000,000,000.
  winner.diplomaticPoints = 2147483600, loser.diplomaticPoints = 100;
  winner.nuclearBombs = 1, loser.nuclearBombs = 2;
  game.relations.setWar(1, 2, true);
  cMap& map = *game.map;
  // Column 1 is the loser's, its hex (1, 2) held by the winner; the loser
  // holds the winner's hex (3, 0). A railroad runs on (1, 1).
  for (int y = 0; y < 4; ++y) {
    cHex* h = map.getHex(1, y);
    h->controller = h->owner = h->originalOwner = 2;
  }
  // The winner already controls this hex but does not own it. Annexation must therefore find it by
  // its owner; going by the controller alone would miss it.
  map.getHex(1, 2)->setController(1);
  map.getHex(3, 0)->controller = 2;
  map.setRailroad(1, 1, 1);
  map.setRailroad(1, 0, 1);
  // The railroad mask is remembered because a change of controller in wartime can break the line.
  // Annexing must hand over the hexes without that side effect, although the two countries are
  // still at war.
  const std::uint8_t railBefore = map.getHex(1, 1)->railroad;
  auto* ownLand = landUnit(game, 2, 2, 20, 1, 1);
  auto* enemyLand = landUnit(game, 1, 2, 21, 1, 2);
  auto* pooled = landUnit(game, 2, 2, 22, 1, 3);
  // Leaves the map for the reserve pool, so this unit can be reached through the pool's list and
  // not through a hex.
  pooled->moveToReservePool();
  auto* air = new cJednostkaLotnicza();
  air->countryId = 2;
  game.airUnits.push_back(air);
  auto* carried = new cJednostkaLadowa();
  carried->countryId = 2;
  // This unit is in neither landUnits nor the reserve. Annexation has to go through the list of
  // carried units too, or it would keep the flag of a country that has lost its army.
  game.landUnitsOnCargoShips.push_back(carried);
  auto* fleet = new cFleet();
  fleet->countryId = 2;
  game.fleets.push_back(fleet);
  auto* ship = new cJednostkaMorska();
  ship->setType(41);
  ship->countryId = 2;
  game.navalUnits.push_back(ship);
  fleet->addUnit(ship);
  auto* commander = new cCommander();
  commander->id = 1, commander->countryId = 2;
  game.commanders.push_back(commander);

  // The first number is the country that gains, the second the one that is annexed.
  run(L"Country.AnnexOtherCountry", {1, 2});
  EXPECT_DOUBLE_EQ(winner.productionPoints, 12.5);
  EXPECT_EQ(winner.diplomaticPoints, 1'000'000'000);  // held where a save holds it
  EXPECT_EQ(winner.nuclearBombs, 3);
  // The winner's balance grows by a copy. Annexing the same country a second time would thus find
  // these 2.5 points again.
  EXPECT_EQ(loser.productionPoints, 2.5);  // the annexed country keeps its values
  for (int y = 0; y < 4; ++y) {
    const cHex* h = map.getHex(1, y);
    EXPECT_EQ(h->controller, 1);
    EXPECT_EQ(h->owner, 1);
    EXPECT_EQ(h->originalOwner, 1);
  }
  EXPECT_EQ(map.getHex(3, 0)->controller, 1);
  EXPECT_EQ(map.getHex(1, 1)->railroad, railBefore);  // not broken by the war
  EXPECT_EQ(ownLand->countryId, 1);
  EXPECT_EQ(enemyLand->countryId, 1);
  EXPECT_EQ(pooled->countryId, 1);
  EXPECT_EQ(air->countryId, 1);
  EXPECT_EQ(carried->countryId, 1);
  EXPECT_EQ(ship->countryId, 1);
  EXPECT_EQ(fleet->countryId, 1);
  EXPECT_EQ(commander->countryId, 1);
  EXPECT_EQ(loser.alliance, 1);  // relations and alliance untouched
  // The war between the two is not ended here; a script that wants peace has to ask for it with an
  // effect of its own.
  EXPECT_TRUE(game.relations.isAtWar(1, 2));

  run(L"Country.AnnexOtherCountry", {3, 3});  // itself: logged, nothing
  EXPECT_TRUE(g.log.contains(L"name the same country"));
}

// --- territory and all units of a country or an area ---------------------------------

TEST(EventEffects, TerritoryStripesAndTransfers) {
  EventsGame g;
  cMap& map = *g.game.map;
  // The numbers are column, first row, length and country: column 2 from row 1 for 2 hexes, so
  // rows 1 and 2 go to country 3. The second stripe starts at row 0 and covers the 4 rows of
  // column 3.
  run(L"HexStripe.ChangeControllerAndOwner", {2, 1, 2, 3});
  run(L"HexStripe.ChangeControllerOwnerAndOriginalOwner", {3, 0, 4, 2});
  for (int y = 0; y < 4; ++y) {
    const cHex* a = map.getHex(2, y);
    const bool inStripe = y == 1 || y == 2;
    EXPECT_EQ(a->controller, inStripe ? 3 : 1);
    EXPECT_EQ(a->owner, inStripe ? 3 : 1);
    // ChangeControllerAndOwner leaves the original owner alone, also inside the stripe; the
    // longer-named effect on column 3 changes it as well.
    EXPECT_EQ(a->originalOwner, 1);
    EXPECT_EQ(map.getHex(3, y)->originalOwner, 2);
  }
  run(L"HexStripe.ChangeControllerAndOwner", {2, 3, 2, 3});  // past the last row: reported, nothing
  // Row 3 is on the map and only the stripe's second hex would be row 4, yet nothing is changed: a
  // stripe is checked as a whole before the first hex is written.
  EXPECT_EQ(map.getHex(2, 3)->controller, 1);
  EXPECT_TRUE(g.log.contains(L"the stripe leaves the map or names no country that holds territory"));
  // Takes what country 2 holds and gives it to country 3. Column 3 became country 2's through the
  // stripe above, while (0, 0) belongs to country 1 and is left out.
  run(L"Country.ChangeTerritoryControllerOwnerAndOriginalOwner", {2, 3});
  EXPECT_EQ(map.getHex(3, 0)->controller, 3);
  EXPECT_EQ(map.getHex(3, 0)->originalOwner, 3);
  EXPECT_EQ(map.getHex(0, 0)->controller, 1);
}

TEST(EventEffects, AllUnitsOfACountry) {
  // Countries 1 and 2 are in alliance 2, the Axis, and country 3 in alliance 1. The effects
  // further down name the sides by other numbers.
  EventsGame g({{2, 10}, {2, 10}, {1, 10}});
  cGra& game = g.game;
  auto* frozen = landUnit(game, 1, 2, 1, 0, 0);
  frozen->freezeTime = 3;
  auto* free = landUnit(game, 1, 2, 2, 0, 1);
  auto* enemy = landUnit(game, 3, 2, 3, 2, 0);
  // Only the original owner is changed, the controller stays country 1. The -4 below still reaches
  // the unit here, so "a country's land" means its original land for that effect.
  game.map->getHex(2, 0)->originalOwner = 2;
  run(L"Country.SetFreezeLevelForAllFreezedUnits", {1, 7});
  EXPECT_EQ(frozen->freezeTime, 7);
  // A unit that is not frozen stays at 0. Setting the level for it too would freeze units that
  // were free to move.
  EXPECT_EQ(free->freezeTime, 0);
  run(L"Country.UnFreezeAllUnits", {1});
  EXPECT_EQ(frozen->freezeTime, 0);

  // The second number picks the side, and here 1 is the Axis and 2 the Allies, the reverse of the
  // alliance field, where the Axis is 2. Mixing them up would hit the opposing units.
  run(L"Country.ChangeEffectivityOfAllUnits", {1, 1, 5});  // Axis units on country 1's land
  run(L"Country.ChangeEffectivityOfAllUnits", {2, 2, -4});  // Allied units on country 2's land
  EXPECT_EQ(frozen->eventsEffect, 5);
  EXPECT_EQ(free->eventsEffect, 5);
  EXPECT_EQ(enemy->eventsEffect, -4);
  run(L"Area.ChangeEffectivityOfAllUnits", {0, 1, 2, 3, 1, 2});  // rows 1..3: not (0, 0)
  EXPECT_EQ(frozen->eventsEffect, 5);
  // Changes add up: 5 from the country's effect and 2 from the area make 7. The unit at (2, 0) is
  // outside the area, whose rows start at 1, and on the other side as well.
  EXPECT_EQ(free->eventsEffect, 7);
  EXPECT_EQ(enemy->eventsEffect, -4);

  auto* air = new cJednostkaLotnicza();
  air->countryId = 1;
  air->hexX = 1, air->hexY = 1;
  game.airUnits.push_back(air);
  auto* ship = new cJednostkaMorska();
  ship->setType(41);
  ship->countryId = 1;
  game.navalUnits.push_back(ship);
  run(L"Country.ChangeOwnershipOfAllAirUnits", {1, 2});
  run(L"Country.ChangeOwnershipOfAllNavalUnits", {1, 2});
  EXPECT_EQ(air->countryId, 2);
  EXPECT_EQ(ship->countryId, 2);
  EXPECT_EQ(frozen->countryId, 1);  // land units stay
  run(L"Country.ChangeOwnershipOfAllNavalUnits", {2, 2});  // to itself: logged
  EXPECT_TRUE(g.log.contains(L"name the same country"));
}

// --- adding units ------------------------------------------------------------------------------

// Every land and air unit: one list, one hex that points back, the pool's
// units off the map, IDs unique.
void expectConsistent(const cGra& game) {
  // Land and air units draw their IDs from separate counters, so the same number may occur once in
  // each kind. The set therefore holds the pair of kind and ID.
  std::set<std::pair<int, int>> ids;
  const auto check = [&](const cJednostka* u, bool pooled) {
    EXPECT_TRUE(ids.insert({u->kind, u->id}).second) << "duplicate ID " << u->id;
    EXPECT_EQ(u->inReserve, pooled);
    if (pooled) {
      EXPECT_EQ(u->hexX, -1);
      // A pooled unit has no hex, and looking one up at column -1 would leave the map.
      return;
    }
    // ASSERT leaves the lambda, not the whole function, so the other units are still checked, and
    // getHex is not asked about a hex outside the map.
    ASSERT_TRUE(game.map->isInside(u->hexX, u->hexY));
    EXPECT_EQ(game.map->getHex(u->hexX, u->hexY)->unit, u);
  };
  for (const cJednostka* u : game.landUnits) check(u, false);
  for (const cJednostka* u : game.airUnits) check(u, false);
  for (const cJednostka* u : game.reservePool) check(u, true);
}

TEST(EventEffects, AddLandAndAirUnits) {
  EventsGame g;
  cGra& game = g.game;
  game.getCountry(2)->rules.setFromText("SupplyLevels/MaximumSupply", "7");
  landUnit(game, 1, 2, 50, 4, 3);  // occupies (4, 3)
  // The counters start at 100 and 200, well away from the ID 50 of the unit placed by hand, so a
  // new unit cannot collide with it.
  game.landUnitIdCounter = 100;
  game.airUnitIdCounter = 200;
  struct Case {
    const wchar_t* method;
    std::vector<double> params;
    std::size_t land, air, pool;  // list sizes after the effect
    int visibility;               // of the new unit; -1 when none is made
  };
  // The rows run in order on one game, so the list sizes build up. Land effects begin with the hex
  // and then the country, while Hex.AddAirUnit begins with the country. A land unit that finds its
  // hex taken or under water is not made, but an air unit goes to the pool. Visibility is 0 for
  // land units placed on the map, and 6 for pooled and air units.
  const Case cases[] = {
      {L"Hex.AddLandUnit", {1, 1, 2, 1, 2, 8}, 2, 0, 0, 0},
      {L"Hex.AddLandUnit", {5, 1, 2, 1, 2, 8}, 2, 0, 0, -1},   // water
      {L"Hex.AddLandUnit", {4, 3, 2, 1, 2, 8}, 2, 0, 0, -1},   // occupied
      {L"Hex.AddLandUnit", {1, 2, 2, 21, 2, 8}, 2, 0, 0, -1},  // an air type
      {L"Hex.AddLandUnit", {-1, -1, 2, 1, 2, 8}, 2, 0, 1, 6},  // the pool
      {L"Hex.AddLandUnitWithExp", {0, 2, 2, 3, 1, 5, 40}, 3, 0, 1, 0},
      {L"Hex.AddUnitAndPassControlOverHexIfEmpty", {2, 3, 2, 0, 1, 4}, 4, 0, 1, 0},
      {L"Hex.AddUnitAndPassControlOverHexIfEmpty", {5, 3, 2, 0, 1, 4}, 4, 0, 1, -1},  // water
      {L"Hex.AddLandUnitAndPassControlOverHexIfEmpty", {3, 3, 2, 0, 1, 4}, 5, 0, 1, 0},
      {L"Hex.AddAirUnit", {2, 0, 0, 21, 1, 10}, 5, 1, 1, 6},
      {L"Hex.AddAirUnit", {2, 4, 3, 21, 1, 10}, 5, 1, 2, 6},  // occupied: the pool
      {L"Hex.AddAirUnit", {2, 5, 0, 21, 1, 10}, 5, 1, 3, 6},  // water: the pool
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(vsk::toUtf8(k.method) + " " + std::to_string(k.params[0]) + "," + std::to_string(k.params[1]));
    const int landBefore = game.landUnitIdCounter, airBefore = game.airUnitIdCounter;
    const std::size_t total = game.landUnits.size() + game.airUnits.size() + game.reservePool.size();
    run(k.method, k.params, {L"New unit"});
    EXPECT_EQ(game.landUnits.size(), k.land);
    EXPECT_EQ(game.airUnits.size(), k.air);
    EXPECT_EQ(game.reservePool.size(), k.pool);
    expectConsistent(game);
    // Measured over the three lists together, because a new unit may land in the pool instead of
    // the list of its kind.
    const bool made = game.landUnits.size() + game.airUnits.size() + game.reservePool.size() > total;
    EXPECT_EQ(made, k.visibility >= 0);
    // No ID is drawn for a unit that is not made.
    EXPECT_EQ(game.landUnitIdCounter + game.airUnitIdCounter - landBefore - airBefore, made ? 1 : 0);
    if (!made) continue;
    // The new unit holds the ID before the counter's next.
    const cJednostka* u = nullptr;
    for (const cJednostka* x : game.landUnits) u = x->id == game.landUnitIdCounter - 1 ? x : u;
    // The pool mixes land and air units, so the matching counter is chosen for each unit. The type
    // is compared as well, and params[3] holds it in both parameter orders.
    for (const cJednostka* x : game.reservePool)
      u = x->id == (x->isAir() ? game.airUnitIdCounter : game.landUnitIdCounter) - 1 && x->type == k.params[3] ? x : u;
    for (const cJednostka* x : game.airUnits) u = x->id == game.airUnitIdCounter - 1 ? x : u;
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->visibility, k.visibility);
    EXPECT_EQ(u->supplyLevel, 7);
    EXPECT_EQ(u->countryId, 2);
    EXPECT_EQ(u->name, L"New unit");
  }
  // The effects with "PassControl" in their name hand the hex to country 2. The plain
  // Hex.AddLandUnit put a unit on (1, 1) and left its controller at 1.
  EXPECT_EQ(game.map->getHex(2, 3)->controller, 2);  // passed with the unit
  EXPECT_EQ(game.map->getHex(1, 1)->controller, 1);
  EXPECT_EQ(game.landUnits.back()->type, 0);

  // Ships go into the naval reserve at the country's maximum strength.
  game.getCountry(2)->rules.setFromText("MaximumStrengthOfNavalUnits/UnitType41", "9");
  game.navalUnitIdCounter = 31;  // the next ship's ID
  // The ship's kind counts from 1 in the script and from 0 in the unit, so 3 is stored as 2. When
  // it is left out the ship gets kNavalSpecialKindNone, but a number such as 99 refuses the ship
  // altogether.
  run(L"Hex.AddNavalUnit", {2, 41, 3}, {L"Hood"});
  run(L"Hex.AddNavalUnit", {2, 41}, {L"Rodney"});
  run(L"Hex.AddNavalUnit", {2, 21}, {L"not a ship"});
  run(L"Hex.AddNavalUnit", {2, 41, 99}, {L"no such kind"});
  ASSERT_EQ(game.navalReservePool.size(), 2u);
  const cJednostkaMorska& hood = *game.navalReservePool[0];
  EXPECT_EQ(hood.id, 31);
  EXPECT_EQ(hood.hp, 9);
  EXPECT_EQ(hood.maxHp, 9);
  EXPECT_EQ(hood.specialKind, 2);
  EXPECT_TRUE(hood.inReserve);
  EXPECT_EQ(game.navalReservePool[1]->specialKind, kNavalSpecialKindNone);
  EXPECT_EQ(game.navalReservePool[1]->id, 32);

  // An artificial harbour stands only on a free land hex with the landing
  // flag; elsewhere half its cost comes back.
  cCountry& builder = *game.getCountry(2);
  builder.rules.setFromText("Mulberry/CostOfInstallingMulberry", "40");
  builder.rules.setFromText("Mulberry/MonthsRunning", "3");
  builder.productionPoints = 0;
  game.map->getHex(0, 3)->coastal = 1;
  game.map->getHex(4, 3)->coastal = 1;  // occupied
  const std::size_t land = game.landUnits.size();
  run(L"Hex.AddMulberry", {2, 4, 3}, {L"Mulberry A"});
  run(L"Hex.AddMulberry", {2, 5, 3}, {L"Mulberry A"});  // water
  run(L"Hex.AddMulberry", {2, 1, 3}, {L"Mulberry A"});  // no landing flag
  // Three failed attempts return half of 40 each: 20 + 20 + 20 is 60. The points started at 0, so
  // nothing else is mixed into the sum.
  EXPECT_DOUBLE_EQ(builder.productionPoints, 60);
  EXPECT_EQ(game.landUnits.size(), land);
  run(L"Hex.AddMulberry", {2, 0, 3}, {L"Mulberry A"});
  ASSERT_EQ(game.landUnits.size(), land + 1);
  // The harbour sits among the land units but has its own class with the remaining months. Making
  // it as a plain land unit of type 60 would lose that field, so the cast checks the object
  // itself.
  auto* harbour = dynamic_cast<cMulberry*>(game.landUnits.back());
  ASSERT_NE(harbour, nullptr);
  EXPECT_EQ(game.map->getHex(0, 3)->unit, harbour);
  EXPECT_EQ(harbour->strength, 100);
  // The lifetime comes from the country's rule "Mulberry/MonthsRunning", set to 3 above, as the
  // effect has no parameter for it.
  EXPECT_EQ(harbour->remainingMonths, 3);
  EXPECT_EQ(harbour->type, 60);
  expectConsistent(game);
  EXPECT_TRUE(g.log.contains(L"Mulberry  \"Mulberry A\" created at (0, 3) for country"));
}

// Ships and fleets agree: every ship on the map sits in one fleet of the
// game's list that lists it back, ships in the naval reserve in none, every
// carried land unit and its transport point at each other, IDs are unique.
void expectShipsConsistent(const cGra& game) {
  // The ship set is shared by the two loops below, so a ship that sits in navalUnits and in the
  // reserve at the same time shows up as a duplicate.
  std::set<int> shipIds, fleetIds;
  for (const cFleet* f : game.fleets) EXPECT_TRUE(fleetIds.insert(f->id).second) << "duplicate fleet " << f->id;
  for (const cJednostkaMorska* s : game.navalUnits) {
    EXPECT_TRUE(shipIds.insert(s->id).second) << "duplicate ship " << s->id;
    EXPECT_FALSE(s->inReserve);
    // Has to stop the function here, since the lines that follow read through the pointer.
    ASSERT_NE(s->fleet, nullptr);
    EXPECT_EQ(s->fleetId, s->fleet->id);
    // Exactly once: a ship listed twice in its fleet would count double, and one not listed would
    // be lost when the fleet moves.
    EXPECT_EQ(std::count(s->fleet->units.begin(), s->fleet->units.end(), s), 1);
    EXPECT_EQ(std::count(game.fleets.begin(), game.fleets.end(), s->fleet), 1);
    EXPECT_EQ(s->fleet->countryId, s->countryId);
    if (s->carriedUnit) {
      EXPECT_EQ(s->carriedUnit->transporter, s);
    }
  }
  for (const cJednostkaMorska* s : game.navalReservePool) {
    EXPECT_TRUE(shipIds.insert(s->id).second) << "duplicate ship " << s->id;
    EXPECT_TRUE(s->inReserve);
    EXPECT_EQ(s->fleet, nullptr);
  }
  // Ship type 44 carries the units of the cargo list and 45 those of the amphibious one. The two
  // loops over pointers check both directions: the unit's transporter must name that same unit as
  // its cargo.
  for (const auto* list : {&game.landUnitsOnCargoShips, &game.landUnitsOnAmphibiousShips})
    for (const cJednostkaLadowa* u : *list) {
      ASSERT_NE(u->transporter, nullptr);
      EXPECT_EQ(u->transporter->carriedUnit, u);
      EXPECT_EQ(u->transporter->type, list == &game.landUnitsOnCargoShips ? 44 : 45);
      EXPECT_EQ(u->hexX, -1);
      EXPECT_FALSE(u->inReserve);
    }
}

// Node 1 a sea zone, node 2 the port at (4, 1) held by country 1, node 3 the
// port at (4, 2) held by country 2.
void addSeaNodes(cGra& game) {
  const int ports[][2] = {{4, 1}, {4, 2}};
  game.seaGraph.setMap(game.map);
  // The added nodes get the IDs 1, 2 and 3, so i + 2 below turns the two entries of ports into the
  // nodes 2 and 3.
  for (int i = 0; i < 3; ++i) game.seaGraph.addNode({});
  for (int i = 0; i < 2; ++i) {
    sWezelGrafuMorz& n = game.seaGraph.node(i + 2);
    n.kind = sWezelGrafuMorz::kPort;
    n.mainX = ports[i][0];
    n.mainY = ports[i][1];
    addCity(game, n.mainX, n.mainY, cCity::kPort, 0, 0);
    // The node names the hex of its city and the hex names the node. Both directions are needed,
    // because code may start from either.
    game.map->getHex(n.mainX, n.mainY)->seaNodeId = static_cast<std::uint16_t>(n.id);
    // i + 1 makes country 1 the holder of the first port and country 2 of the second, which gives
    // country 1 both a port of its own and a foreign one.
    game.map->getHex(n.mainX, n.mainY)->controller = static_cast<std::uint8_t>(i + 1);
  }
}

TEST(EventEffects, ShipsAtSeaNodes) {
  EventsGame g;
  cGra& game = g.game;
  addSeaNodes(game);
  game.seaGraph.setViewingCountry(1);  // the node's counts follow each new ship
  game.getCountry(1)->rules.setFromText("MaximumStrengthOfNavalUnits/UnitType42", "5");
  struct Case {
    std::vector<double> params;
    int hp;    // of the new ship; 0 when none is made
    int node;  // its fleet's node; 0 in the naval reserve
  };
  // The parameters are node, country, ship type, then optional strength and kind. An absent
  // strength means the country's maximum of 5, while an explicit 0 makes no ship, so the two must
  // not be confused. In a foreign port the ship is still made but waits in the naval reserve.
  const Case cases[] = {
      {{1, 1, 42}, 5, 1},                 // a sea zone, no HP given: the maximum
      {{1, 1, 42, 3}, 3, 1},              // joins the fleet made before
      {{1, 1, 42, 9}, 5, 1},              // never above the maximum
      {{2, 1, 42, 4, 2}, 4, 2},           // its own port
      {{3, 1, 42, 4}, 4, 0},              // another country's port: the reserve
      {{1, 1, 42, 0}, 0, 0},              // no strength
      {{1, 1, 21}, 0, 0},                 // not a ship
      {{4, 1, 42}, 0, 0},                 // no such node
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::PrintToString(k.params));
    const std::size_t before = game.navalUnits.size() + game.navalReservePool.size();
    const int counter = game.navalUnitIdCounter;
    run(L"SeaNode.AddNavalUnit", k.params, {L"Ship"});
    expectShipsConsistent(game);
    const std::size_t after = game.navalUnits.size() + game.navalReservePool.size();
    ASSERT_EQ(after, before + (k.hp > 0 ? 1 : 0));
    // A refused ship must not use up an ID, so the counter moves by one exactly when a ship is
    // made.
    EXPECT_EQ(game.navalUnitIdCounter, counter + (k.hp > 0 ? 1 : 0));
    if (k.hp == 0) continue;
    const cJednostkaMorska* s = nullptr;
    for (const auto* x : game.navalUnits) s = x->id == game.navalUnitIdCounter - 1 ? x : s;
    for (const auto* x : game.navalReservePool) s = x->id == game.navalUnitIdCounter - 1 ? x : s;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->hp, k.hp);
    // A ship given 3 of the possible 5 also gets 3 as its maximum, so it counts as undamaged and
    // not as a weakened ship.
    EXPECT_EQ(s->maxHp, k.hp);
    EXPECT_EQ(s->fleet ? s->fleet->seaNodeId : 0, k.node);
  }
  // Four ships came onto the map, yet there are two fleets: the three at node 1 share the first
  // one made there.
  EXPECT_EQ(game.fleets.size(), 2u);  // one at the sea zone, one in the port
  EXPECT_EQ(game.fleets.front()->units.size(), 3u);
  // The kind 2 from the script is stored as 1, one lower, as for ships added to the reserve.
  EXPECT_EQ(game.fleets.back()->units.front()->specialKind, 1);
  // Follows from setViewingCountry(1) above: the node's table has to grow with each ship added,
  // without a separate recount in the test. Ships of type 42 are counted in column 2.
  EXPECT_EQ(game.seaGraph.node(1).shipCounts[sWezelGrafuMorz::kRowOwn][2], 3);  // three cruisers seen
}

TEST(EventEffects, LandUnitsEmbarkedAtSea) {
  EventsGame g;
  cGra& game = g.game;
  addSeaNodes(game);
  // A landing aims at a hex, but a fleet sails to a node. The node stored on this hex, 1, is the
  // link between the two, and the inland hex (2, 2) has none.
  game.map->getHex(3, 1)->seaNodeId = 1;  // the coast the landings aim at
  game.getCountry(1)->rules.setFromText("MaximumStrengthOfNavalUnits/UnitType44", "4");
  game.getCountry(1)->rules.setFromText("MaximumStrengthOfNavalUnits/UnitType45", "6");
  game.getCountry(1)->rules.setFromText("SupplyLevels/MaximumSupply", "5");
  game.fleetIdCounter = 11;  // the next fleet's ID
  struct Case {
    const wchar_t* method;
    std::vector<double> params;
    std::size_t fleets, cargo, amphibious;  // counts after the effect
  };
  // The counts build up from row to row. SeaNode.AddLandUnit joins a fleet already at the node,
  // the variant with a destination makes a new one each time, and a landing shares a fleet only
  // with one bound for the same place. A bad destination node refuses the unit, but an inland
  // landing hex still makes it, in a fleet that has nowhere to go.
  const Case cases[] = {
      {L"SeaNode.AddLandUnit", {1, 44, 1, 1, 1, 8}, 1, 1, 0},
      {L"SeaNode.AddLandUnit", {1, 45, 1, 1, 1, 8}, 1, 1, 1},        // the fleet found at the node
      {L"SeaNode.AddLandUnit", {2, 44, 1, 1, 1, 8}, 2, 2, 1},        // its own port
      {L"SeaNode.AddLandUnit", {3, 44, 1, 1, 1, 8}, 2, 2, 1},        // another country's port
      {L"SeaNode.AddLandUnit", {1, 41, 1, 1, 1, 8}, 2, 2, 1},        // a battleship carries nobody
      {L"SeaNode.AddLandUnit", {1, 44, 1, 21, 1, 8}, 2, 2, 1},       // an air type
      {L"SeaNode.AddLandUnitWithDest", {1, 44, 1, 1, 1, 8, 2, 3}, 3, 3, 1},  // always a new fleet
      {L"SeaNode.AddLandUnitWithDest", {1, 44, 1, 1, 1, 8, 2, 3}, 4, 4, 1},
      {L"SeaNode.AddLandUnitWithDest", {1, 44, 1, 1, 1, 8, 9, 3}, 4, 4, 1},  // no such destination
      {L"SeaNode.AddLandingLandUnit", {1, 45, 1, 1, 1, 8, 3, 1}, 5, 4, 2},
      {L"SeaNode.AddLandingLandUnit", {1, 45, 1, 1, 1, 8, 3, 1}, 5, 4, 3},   // the same landing fleet
      {L"SeaNode.AddLandingLandUnit", {1, 45, 1, 1, 1, 8, 2, 2}, 6, 4, 4},   // inland: no destination
      {L"SeaNode.AddLandingLandUnit", {1, 45, 1, 1, 1, 8, 9, 9}, 6, 4, 4},   // off the map
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(vsk::toUtf8(k.method) + " " + ::testing::PrintToString(k.params));
    run(k.method, k.params, {L"Corps"});
    EXPECT_EQ(game.fleets.size(), k.fleets);
    EXPECT_EQ(game.landUnitsOnCargoShips.size(), k.cargo);
    EXPECT_EQ(game.landUnitsOnAmphibiousShips.size(), k.amphibious);
    EXPECT_EQ(game.navalUnits.size(), k.cargo + k.amphibious);
    // A unit at sea is listed with the ships that carry it and must stay out of landUnits, where
    // the other code expects a hex to belong to each unit.
    EXPECT_TRUE(game.landUnits.empty());
    expectShipsConsistent(game);
  }
  // Copied into a vector so that the fleets can be checked by the order in which they were made.
  // The first has the ID 11 from the counter, and its name ends with that number.
  std::vector<const cFleet*> fleets(game.fleets.begin(), game.fleets.end());
  EXPECT_EQ(fleets[0]->id, 11);
  EXPECT_TRUE(fleets[0]->name.ends_with(L"#11")) << vsk::toUtf8(fleets[0]->name);
  EXPECT_EQ(fleets[1]->seaNodeId, 2);
  EXPECT_EQ(fleets[2]->aiDestinationNode, 2);
  EXPECT_EQ(fleets[2]->aiOrder, fleet_order::kTransport);
  EXPECT_EQ(fleets[4]->aiOrder, fleet_order::kInvasion);
  EXPECT_EQ(fleets[4]->units.size(), 2u);
  EXPECT_EQ(fleets[4]->aiDestinationNode, 1);  // the node stored on the invasion hex
  // -1 stands for no destination: the sixth fleet was made for the landing at the inland hex.
  EXPECT_EQ(fleets[5]->aiDestinationNode, -1);
  EXPECT_TRUE(g.log.contains(L"chce inwazji na hex 2, 2"));
  const cJednostkaLadowa& corps = *game.landUnitsOnCargoShips.front();
  EXPECT_EQ(corps.supplyLevel, 5);
  EXPECT_EQ(corps.visibility, 6);
  // The transport's strength is the 4 of the country's rule for type 44, not the 8 passed to the
  // effect.
  EXPECT_EQ(corps.transporter->hp, 4);
  EXPECT_EQ(corps.transporter->maxHp, 4);
  EXPECT_EQ(corps.transporterId, corps.transporter->id);
}

TEST(EventEffects, ConvoysBetweenPorts) {
  EventsGame g;
  cGra& game = g.game;
  addSeaNodes(game);
  game.getConvoys().setCountryCount(3);
  addCity(game, 1, 1, cCity::kNormal, 0, 0);
  // The numbers are country, type, value, then the hex of departure and the hex of arrival. This
  // sends a type 1 convoy of value 30 from (4, 1) to (4, 2).
  run(L"Country.AddConvoy", {1, 1, 30, 4, 1, 4, 2});
  run(L"Country.AddConvoy", {1, 0, 10, 4, 2, 4, 1});
  run(L"Country.AddConvoy", {1, 0, 10, 4, 2, 1, 1});  // an inland city: the save could not name it
  run(L"Country.AddConvoy", {1, 0, 10, 4, 2, 0, 0});  // no city
  run(L"Country.AddConvoy", {4, 0, 10, 4, 2, 4, 1});  // no country
  // What the convoys file would refuse at the next load.
  run(L"Country.AddConvoy", {1, 0, 10, 4, 2, 4, 2});
  run(L"Country.AddConvoy", {1, 5, 10, 4, 2, 4, 1});
  EXPECT_TRUE(g.log.contains(L"the departure and the destination are the same port"));
  EXPECT_TRUE(g.log.contains(L"type 5 is neither 0 (supplies) nor 1 (PP)"));
  // Held as a reference, so it follows the additions and removals below without being fetched
  // again.
  const auto& list = game.getConvoys().getConvoys(1);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->type, 1);
  EXPECT_EQ(list[0]->value, 30);
  EXPECT_EQ(list[0]->to, game.map->getHex(4, 2)->city);
  EXPECT_TRUE(g.log.contains(L"holds no port city"));
  // What was added reads back from the convoy file, also when the city
  // hexes name the zone they touch (as the bundled map's coastal hexes do).
  game.map->getHex(4, 1)->seaNodeId = 1;
  // With both hexes now naming node 1, the sea zone, the convoy text can no longer find the ports
  // through the hexes' node numbers. Reading it back has to work from the ports' own nodes.
  game.map->getHex(4, 2)->seaNodeId = 1;
  cConvoysManager copy;
  // The country count comes first, so the second manager has a list for country 1 when the text is
  // read into it.
  copy.setCountryCount(3);
  copy.parseConvoys(game.getConvoys().convoysCsvText());
  EXPECT_EQ(copy.getConvoys(1).size(), 2u);

  // The convoy of type 0 runs from (4, 2) to (4, 1). The one that does run from (4, 1) to (4, 2)
  // is of type 1, so neither matches all the numbers and both stay.
  run(L"Country.RemoveConvoy", {1, 0, 4, 1, 4, 2});  // the wrong way round: stays
  EXPECT_EQ(list.size(), 2u);
  run(L"Country.RemoveConvoy", {1, 0, 4, 2, 4, 1});
  ASSERT_EQ(list.size(), 1u);
  run(L"Country.AddConvoy", {1, 1, 5, 4, 2, 4, 1});
  // -1 matches whatever hex is there. Two convoys of type 1 are on the list at this point, in
  // opposite directions, and one call removes both.
  run(L"Country.RemoveConvoy", {1, 1, -1, -1, -1, -1});  // every convoy of the type
  EXPECT_TRUE(list.empty());
  // A value past the most the convoys file takes is held there; one below
  // 0 at 0.
  run(L"Country.AddConvoy", {1, 0, 2147483647, 4, 2, 4, 1});
  run(L"Country.AddConvoy", {1, 1, -3, 4, 2, 4, 1});
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->value, 1'000'000'000);
  EXPECT_EQ(list[1]->value, 0);
  EXPECT_TRUE(g.log.contains(L"param2 (Value) 2147483647 is outside 0..1000000000; 1000000000 used"));
}

TEST(EventEffects, PartisansNeverInTheCitysRowOrColumn) {
  EventsGame g;
  cGra& game = g.game;
  // The usual map is too small for a range of 5 hexes round the city, so this test puts in one of
  // 12 by 12.
  game.setMap(makeMap(12, 12, 1));
  cCity* city = addCity(game, 5, 6, cCity::kNormal, 0, 0);
  // One entry for each of the 12 x 12 = 144 hexes. These tables are filled by hand because the map
  // was swapped under the game.
  game.temp.nearestCity.assign(144, city);
  game.temp.cityGroups = {{city}};
  game.map->getHex(4, 4)->controller = 2;  // another controller: never taken
  int placed = 0;
  // The outcome is random, so the rules are checked over 1000 fixed seeds. The seeds keep the run
  // repeatable, and a failure comes back at the same place.
  for (std::uint32_t seed = 1; seed <= 1000; ++seed) {
    vsk::seedRandom(seed);
    run(L"City.FirePartisans", {5, 6, 3, 0, 1, 3}, {L"Partisans"});
    // Some seeds find no suitable hex, which is allowed. The count after the loop makes sure that
    // this stays rare: more than 900 of the 1000 must place a unit.
    if (game.landUnits.empty()) continue;
    ++placed;
    cJednostkaLadowa* u = game.landUnits.front();
    ASSERT_NE(u->hexX, 5);
    ASSERT_NE(u->hexY, 6);
    ASSERT_LE(vsk::hexDistance(u->hexX, u->hexY, 5, 6), 5);
    cHex* hex = game.map->getHex(u->hexX, u->hexY);
    ASSERT_EQ(hex->controller, 3);
    EXPECT_EQ(u->visibility, 0);
    // Puts the map back before the next seed: the hex taken by country 3 returns to country 1, and
    // the unit is removed so that front() finds the next one.
    hex->controller = 1;
    u->kill();
  }
  EXPECT_GT(placed, 900);
  game.map->getHex(5, 6)->controller = 3;  // the city already theirs: nothing
  run(L"City.FirePartisans", {5, 6, 3, 0, 1, 3});
  EXPECT_TRUE(game.landUnits.empty());
}

}  // namespace

namespace {

// Effects whose values name nothing that exists (a flag, a hex, a country, a
// sea node), run through a loaded event's option: each is skipped with a
// WARNING naming the event and its file, and the game is left as it was.
TEST(DamagedInput, EventEffectsOutOfRangeAreSkippedNamingTheEvent) {
  struct Case {
    const char* what;
    // The effect as XML text, because these cases test the way from a loaded file to the warning,
    // which run() would bypass.
    std::string effect;
    const wchar_t* reason;
  };
  // The values -2147483648 and 2147483647 are there because shifting, negating or multiplying such
  // an index could wrap into the valid range. Flag 2000000000 would, as an offset, lie far beyond
  // the 60000 flags.
  const Case cases[] = {
      {"flag far out of range", R"(<effect method="Flag.SetValue" param0="2000000000" param1="1"/>)",
       L"effect \"Flag.SetValue\" at line 2 skipped: flag 2000000000 is outside 0..59999"},
      {"negative flag set", R"(<effect method="Flag.SetValue" param0="-3" param1="1"/>)",
       L"effect \"Flag.SetValue\" at line 2 skipped: flag -3 is outside 0..59999"},
      {"lowest flag", R"(<effect method="Flag.SetValue" param0="-2147483648" param1="1"/>)",
       L"effect \"Flag.SetValue\" at line 2 skipped: flag -2147483648 is outside 0..59999"},
      {"highest flag changed", R"(<effect method="Flag.ChangeValue" param0="2147483647" param1="1"/>)",
       L"effect \"Flag.ChangeValue\" at line 2 skipped: flag 2147483647 is outside 0..59999"},
      {"negative flag changed", R"(<effect method="Flag.ChangeValue" param0="-3" param1="1"/>)",
       L"effect \"Flag.ChangeValue\" at line 2 skipped: flag -3 is outside 0..59999"},
      {"land unit off the map", R"(<effect method="Hex.AddLandUnit" param0="60" param1="2" param2="1" param3="0"
           param4="1" param5="5" paramString0="Rifles"/>)",
       L"effect \"Hex.AddLandUnit\" at line 2 skipped: hex (60, 2) lies outside the map"},
      {"land unit of no country", R"(<effect method="Hex.AddLandUnit" param0="1" param1="1" param2="9" param3="0"
           param4="1" param5="5" paramString0="Rifles"/>)",
       L"effect \"Hex.AddLandUnit\" at line 2 skipped: param2 = 9 is no country"},
      {"air unit of no country", R"(<effect method="Hex.AddAirUnit" param0="0" param1="1" param2="1" param3="20"
           param4="1" param5="5" paramString0="Wing"/>)",
       L"effect \"Hex.AddAirUnit\" at line 2 skipped: param0 = 0 is no country"},
      {"war on no country", R"(<effect method="Country.DeclareWarOnCountry" param0="1" param1="77"/>)",
       L"effect \"Country.DeclareWarOnCountry\" at line 2 skipped: param1 = 77 is no country"},
      {"a country annexing itself", R"(<effect method="Country.AnnexOtherCountry" param0="2" param1="2"/>)",
       L"effect \"Country.AnnexOtherCountry\" at line 2 skipped: param0 and param1 name the same country"},
      {"ship at no sea node", R"(<effect method="SeaNode.AddNavalUnit" param0="4242" param1="1" param2="41"
           paramString0="Hood"/>)",
       L"effect \"SeaNode.AddNavalUnit\" at line 2 skipped: param0 = 4242 is no sea node"},
      {"land unit at no sea node", R"(<effect method="SeaNode.AddLandUnit" param0="-1" param1="44" param2="1"
           param3="0" param4="1" param5="5" paramString0="Rifles"/>)",
       L"effect \"SeaNode.AddLandUnit\" at line 2 skipped: param0 = -1 is no sea node"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EventsGame g;
    g.load(docXml(eventXml(5, 1, "<title>Damaged plans</title><options>" + option(c.effect, 1) + "</options>")));
    // A copy taken before the effect, so that a write to a wrong flag is noticed wherever it
    // lands, not just at the flag named.
    const std::vector<int> flags = g.game.eventFlags;
    const std::size_t units = g.game.landUnits.size() + g.game.airUnits.size() + g.game.reservePool.size() +
                              g.game.navalReservePool.size() + g.game.navalUnits.size();
    const int countries = g.game.getCountry(2)->isActive;
    // The option itself still succeeds when its effect is skipped, so one bad effect does not stop
    // an event from being answered.
    ASSERT_TRUE(g.event(0).executeOption(1));
    EXPECT_TRUE(g.log.contains(std::wstring(L"WARNING: test.xml: event 5 (Damaged plans): ") + c.reason));
    EXPECT_EQ(g.game.eventFlags, flags);
    // The sum covers the five lists a new unit could end up in, so a refused unit that slipped
    // into a reserve would be found too.
    EXPECT_EQ(g.game.landUnits.size() + g.game.airUnits.size() + g.game.reservePool.size() +
                  g.game.navalReservePool.size() + g.game.navalUnits.size(),
              units);
    EXPECT_EQ(g.game.getCountry(2)->isActive, countries);
    // Looks at the two directions of one war, as a half-recorded war would be easy to miss.
    EXPECT_FALSE(g.game.relations.isAtWar(1, 2) || g.game.relations.isAtWar(2, 1));
  }
}

// Social unrest set outside 0..100, up to the ends of an int, is brought
// into it with a WARNING naming the file, the event and the value.
TEST(DamagedInput, SocialUnrestSetOutOfRangeIsNamed) {
  struct Case {
    const char* effect;
    float unrest;
    const wchar_t* reason;
  };
  // The values are taken to the nearer end, not dropped: 2147483647 gives 100 and -5 gives 0. The
  // quoted number must be the one in the event, so that its writer can find it.
  const Case cases[] = {
      {R"(<effect method="Country.SetSocialUnrest" param0="2" param1="2147483647"/>)", 100,
       L"effect \"Country.SetSocialUnrest\" at line 2 param1 (Social unrest) 2147483647 is outside 0..100; 100 used"},
      {R"(<effect method="Country.SetSocialUnrest" param0="2" param1="-2147483648"/>)", 0,
       L"effect \"Country.SetSocialUnrest\" at line 2 param1 (Social unrest) -2147483648 is outside 0..100; 0 used"},
      {R"(<effect method="Country.SetSocialUnrest" param0="2" param1="-5"/>)", 0,
       L"effect \"Country.SetSocialUnrest\" at line 2 param1 (Social unrest) -5 is outside 0..100; 0 used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    EventsGame g;
    g.load(docXml(eventXml(5, 1, "<title>Unrest</title><options>" + option(c.effect, 1) + "</options>")));
    cCountry* country = g.game.getCountry(2);
    // A starting value of 10 lies between the two ends, so both 0 and 100 prove that the effect
    // has changed something.
    country->socialUnrest = 10;
    ASSERT_TRUE(g.event(0).executeOption(1));
    EXPECT_FLOAT_EQ(country->socialUnrest, c.unrest);
    EXPECT_TRUE(g.log.contains(std::wstring(L"WARNING: test.xml: event 5 (Unrest): ") + c.reason));
  }
}

// Country values and flags changed by amounts no game reaches, up to the
// ends of an int, are brought to the nearer end of what a game reaches with
// a WARNING naming the file, the event and the value; a value a game may
// reach passes without a word.
TEST(DamagedInput, EffectValuesNoGameReachesAreNamed) {
  struct Case {
    const char* effect;
    // Reads back the field that the case's effect changed, which lets one table cover floats, ints
    // and flags. Returning long long keeps the comparison exact.
    std::function<long long(cGra&)> value;  // what the effect changed
    long long expected;
    const wchar_t* reason;  // "": no warning
  };
  // The unrest is a float, so it is rounded to the nearest whole number here; the other readers
  // below convert ints.
  const auto unrest = [](cGra& g) { return std::llround(g.getCountry(2)->socialUnrest); };
  const auto entry = [](cGra& g) { return static_cast<long long>(g.getCountry(2)->allianceEntry); };
  const auto dps = [](cGra& g) { return static_cast<long long>(g.getCountry(2)->diplomaticPoints); };
  const auto smp = [](cGra& g) { return static_cast<long long>(g.getCountry(2)->strategicMovePoints); };
  const auto strength = [](cGra& g) { return static_cast<long long>(g.getCountry(2)->politicalStrength); };
  const auto flag = [](cGra& g) { return static_cast<long long>(g.eventFlags[7]); };
  // The change is limited first and added afterwards. With a start of 10, a change of 2147483647
  // counts as 1000000 and gives 1000010, and a change of -2147483648 to the strategic move points
  // gives -999990, which then stops at 0. Changes exactly on a limit, such as -100 or -1000000,
  // pass without a warning.
  const Case cases[] = {
      {R"(<effect method="Country.ChangeSocialUnrest" param0="2" param1="2147483647"/>)", unrest, 100,
       L"effect \"Country.ChangeSocialUnrest\" at line 2 changes social unrest by 2147483647, outside -100..100; the "
       L"unrest stays in 0..100"},
      {R"(<effect method="Country.ChangeSocialUnrest" param0="2" param1="-2147483648"/>)", unrest, 0,
       L"effect \"Country.ChangeSocialUnrest\" at line 2 changes social unrest by -2147483648, outside -100..100; the "
       L"unrest stays in 0..100"},
      {R"(<effect method="Country.ChangeSocialUnrest" param0="2" param1="-100"/>)", unrest, 0, L""},
      {R"(<effect method="Country.ChangeAllianceEntry" param0="2" param1="-2147483648"/>)", entry, 0,
       L"effect \"Country.ChangeAllianceEntry\" at line 2 changes the alliance entry by -2147483648, outside "
       L"-100..100; the entry stays in 0..100"},
      {R"(<effect method="Country.ChangeAllianceEntry" param0="2" param1="-100"/>)", entry, 0, L""},
      {R"(<effect method="Country.ChangeDiplomaticPoints" param0="2" param1="2147483647"/>)", dps, 1'000'010,
       L"effect \"Country.ChangeDiplomaticPoints\" at line 2 changes diplomatic points by 2147483647, outside "
       L"-1000000..1000000; 1000000 used"},
      {R"(<effect method="Country.ChangeDiplomaticPoints" param0="2" param1="-1000000"/>)", dps, -999'990, L""},
      {R"(<effect method="Country.ChangeSMP" param0="2" param1="2147483647"/>)", smp, 1'000'010,
       L"effect \"Country.ChangeSMP\" at line 2 changes strategic move points by 2147483647, outside "
       L"-1000000..1000000; 1000000 used"},
      {R"(<effect method="Country.ChangeSMP" param0="2" param1="-2147483648"/>)", smp, 0,
       L"effect \"Country.ChangeSMP\" at line 2 changes strategic move points by -2147483648, outside "
       L"-1000000..1000000; -1000000 used"},
      {R"(<effect method="Country.SetPoliticalStrength" param0="2" param1="-2147483648"/>)", strength, -1000,
       L"effect \"Country.SetPoliticalStrength\" at line 2 param1 (Polit. Str.) -2147483648 is outside -1000..1000; "
       L"-1000 used"},
      {R"(<effect method="Country.SetPoliticalStrength" param0="2" param1="2147483647"/>)", strength, 1000,
       L"effect \"Country.SetPoliticalStrength\" at line 2 param1 (Polit. Str.) 2147483647 is outside -1000..1000; "
       L"1000 used"},
      {R"(<effect method="Country.SetPoliticalStrength" param0="2" param1="-1"/>)", strength, -1, L""},
      {R"(<effect method="Flag.ChangeValue" param0="7" param1="2147483647"/>)", flag, 1'000'010,
       L"effect \"Flag.ChangeValue\" at line 2 changes flag 7 by 2147483647, outside -1000000..1000000; 1000000 "
       L"used"},
      {R"(<effect method="Flag.ChangeValue" param0="7" param1="-2"/>)", flag, 8, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    EventsGame g;
    g.load(docXml(eventXml(5, 1, "<title>Edges</title><options>" + option(c.effect, 1) + "</options>")));
    cCountry* country = g.game.getCountry(2);
    country->socialUnrest = 10;
    country->allianceEntry = 10;
    country->diplomaticPoints = 10;
    country->strategicMovePoints = 10;
    country->politicalStrength = 10;
    g.game.eventFlags[7] = 10;
    ASSERT_TRUE(g.event(0).executeOption(1));
    EXPECT_EQ(c.value(g.game), c.expected);
    // An empty reason means the log must hold no warning at all, not merely none about this
    // effect.
    if (*c.reason)
      EXPECT_TRUE(g.log.contains(std::wstring(L"WARNING: test.xml: event 5 (Edges): ") + c.reason));
    else
      EXPECT_FALSE(g.log.contains(L"WARNING")) << "a value a game reaches";
  }
  // A flag near the end of what flags.txt takes, changed past it.
  EventsGame g;
  g.load(docXml(eventXml(5, 1, "<title>Edges</title><options>" +
                                  option(R"(<effect method="Flag.ChangeValue" param0="7" param1="1000"/>)", 1) +
                                  "</options>")));
  // The change of 1000 is well inside the limit for a single change. It is the sum, 1000000500,
  // that goes too far, so this reaches the second check, the one on the result.
  g.game.eventFlags[7] = 999999500;
  ASSERT_TRUE(g.event(0).executeOption(1));
  EXPECT_EQ(g.game.eventFlags[7], 1000000000);
  EXPECT_TRUE(g.log.contains(L"WARNING: test.xml: event 5 (Edges): effect \"Flag.ChangeValue\" at line 2 changes "
                             L"the flag by 1000 to 1000000500, outside -1000000000..1000000000; 1000000000 used"));
}

// The effects that set or change a value a save holds, at the ends of an
// int: each keeps the field within the range its saved file holds (a value
// brought to the nearer end), with a
// WARNING naming the event; within the range, as given.
TEST(DamagedInput, EffectsAtTheEndsOfAnIntKeepTheSavedRanges) {
  using Value = std::function<double(cGra&)>;
  const Value pp = [](cGra& g) { return g.getCountry(2)->productionPoints; };
  const Value economy = [](cGra& g) { return g.getCountry(2)->warEconomy; };
  const Value upkeep = [](cGra& g) { return g.getCountry(2)->unitUpkeepModifier; };
  const Value orientation = [](cGra& g) { return g.getCountry(2)->orientation; };
  const Value zone = [](cGra& g) { return g.getCountry(2)->zoneOfInfluence; };
  const Value tanks = [](cGra& g) { return g.getCountry(2)->techLevel[kTechTanks]; };
  const Value doctrine = [](cGra& g) { return g.getCountry(2)->techLevel[kTechDoctrine]; };
  const Value investment = [](cGra& g) { return g.getCountry(2)->techInvestment[kTechNavy]; };
  const Value progress = [](cGra& g) { return g.getCountry(2)->techProgress[kTechNavy]; };
  const Value dps = [](cGra& g) { return g.getCountry(2)->diplomaticPoints; };
  const Value stp = [](cGra& g) { return g.getCountry(2)->transportPoints; };
  const Value winter = [](cGra& g) { return g.getCountry(2)->winterBattleModifier; };
  // Returns -1 while there is no commander, a value no case expects, so an effect that failed to
  // add one is reported as a wrong value and does not read from an empty list.
  const Value skill = [](cGra& g) { return g.commanders.empty() ? -1 : g.commanders.back()->skill; };
  struct Case {
    std::string effect;
    // A reference, so the case has to name one of the Value objects above. A lambda written
    // directly in the table would be wrapped in a temporary that is gone before the loop runs.
    const Value& value;
    double expected;
    const wchar_t* reason;  // "": no warning
  };
  // Builds an effect on country 2. The last argument is pasted in as further XML and has to begin
  // with a space, so that it stays apart from param1.
  const auto country = [](const char* method, const char* p1, const char* more = "") {
    return vsk::formatUtf8(R"(<effect method="Country.%s" param0="2" param1="%s"%s/>)", method, p1, more);
  };
  // A doctrine level passes two limits: 2147483647 is first held at 99, the general limit for
  // levels, and then at 5, the one for this technology. The upkeep modifier starts at 1, and 1 +
  // 2147483648 gives the 2147483649 in its text, the amount having been rounded up as a float.
  const Case cases[] = {
      {country("SetProductionPoints", "2147483647"), pp, 1e9,
       L"param1 (PPs) 2147483647 is outside -1000000000..1000000000; 1000000000 used"},
      {country("SetProductionPoints", "-1000000000"), pp, -1e9, L""},
      {country("ChangeProductionPoints", "2147483647"), pp, 1e9, L"changes the production points by 2147483647"},
      {country("SetWarEconomy", "2147483647"), economy, 1e6,
       L"param1 (WarEconomy(%)) 2147483647 is outside -1000000..1000000; 1000000 used"},
      {country("ChangeWarEconomy", "2147483647"), economy, 1e6, L"changes the war economy by 2147483648"},
      {country("ChangeUpkeepCost", "2147483647"), upkeep, 1e6,
       L"changes the upkeep modifier by 2147483648 to 2147483649, outside -1000000..1000000; 1000000 used"},
      {country("SetUpkeepCost", "-2147483648"), upkeep, -1e6,
       L"param1 (Unit upkeep cost modifier) -2147483648 is outside -1000000..1000000; -1000000 used"},
      {country("SetOrientation", "2147483647"), orientation, 5,
       L"param1 (Orientation) 2147483647 is outside 0..5; 5 used"},
      {country("SetOrientation", "5"), orientation, 5, L""},
      {country("SetZoneOfInfluence", "2147483647"), zone, 3,
       L"param1 (Zone of Influence) 2147483647 is outside 0..3; 3 used"},
      {country("SetTechLevel", "1", R"( param2="2147483647")"), tanks, 99,
       L"param2 (a technology level) 2147483647 is outside 0..99; 99 used"},
      {country("SetTechLevel", "2", R"( param2="2147483647")"), doctrine, 5,
       L"sets the level 99, outside 0..5; 5 used"},
      {country("ChangeTechLevel", "1", R"( param2="-2147483648")"), tanks, 0, L"changes the level by -2147483648"},
      {country("SetTechInvestment", "5", R"( param2="2147483647")"), investment, 3,
       L"param2 (a research investment) 2147483647 is outside 0..3; 3 used"},
      {country("SetTechInvestment", "5", R"( param2="3")"), investment, 3, L""},
      {country("SetTechResearchProgress", "5", R"( param2="2147483647")"), progress, 1e9,
       L"param2 (a research progress) 2147483647 is outside 0..1000000000; 1000000000 used"},
      {country("ChangeTechResearchProgress", "5", R"( param2="2147483647")"), progress, 1e9,
       L"changes the research progress by 2147483647 to 2147483648, outside 0..1000000000; 1000000000 used"},
      {country("SetDiplomaticPoints", "2147483647"), dps, 1e9,
       L"param1 (DPs) 2147483647 is outside -1000000000..1000000000; 1000000000 used"},
      {country("ChangeSTP", "2147483647"), stp, 1e9, L"changes the transport points by 2147483647"},
      {country("SetWinterBattle", "-2147483648"), winter, -1e6,
       L"param1 (a weather modifier) -2147483648 is outside -1000000..1000000; -1000000 used"},
      {R"(<effect method="Commander.AddNew" param0="2" param1="2147483647" param2="-5" paramString0="Hero"/>)",
       skill, 100, L"param1 (Skill) 2147483647 is outside 0..100; 100 used"},
      {R"(<effect method="Commander.AddNew" param0="2" param1="4" param2="2147483647" paramString0="Hero"/>)",
       skill, 4, L"param2 (Experience) 2147483647 is outside 0..100; 100 used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    EventsGame g;
    g.load(docXml(eventXml(5, 1, "<title>Ends</title><options>" + option(c.effect, 1) + "</options>")));
    // The starting values lie inside the allowed ranges, so a field found at a limit afterwards
    // was put there by the effect. The sums quoted in the warnings build on them.
    cCountry* country2 = g.game.getCountry(2);
    country2->productionPoints = 100;
    country2->warEconomy = 50;
    country2->unitUpkeepModifier = 1;
    country2->orientation = 1;
    country2->zoneOfInfluence = 1;
    country2->techLevel[kTechTanks] = 2;
    country2->techLevel[kTechDoctrine] = 1;
    country2->techInvestment[kTechNavy] = 1;
    country2->techProgress[kTechNavy] = 1;
    country2->diplomaticPoints = 10;
    country2->transportPoints = 10;
    ASSERT_TRUE(g.event(0).executeOption(1));
    // An exact comparison works here even for the float fields, because limits such as 1000000 and
    // 5 have exact float values.
    EXPECT_EQ(c.value(g.game), c.expected);
    if (*c.reason) {
      // The start of the warning and its reason are looked for separately, as the reasons in this
      // table leave out the method and the line that stand between them.
      EXPECT_TRUE(g.log.contains(L"WARNING: test.xml: event 5 (Ends): effect \""));
      EXPECT_TRUE(g.log.contains(c.reason));
    } else {
      EXPECT_FALSE(g.log.contains(L"WARNING")) << "a value within the range";
    }
    // Covers the second limit of Commander.AddNew, whose cases report the skill through the table
    // and not the experience. In the other cases there may be no commander to look at, and the
    // loop has nothing to check.
    for (const cCommander* k : g.game.commanders) EXPECT_LE(k->experience, 100);
  }
}

}  // namespace
