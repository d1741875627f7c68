// The effect executor and the effects over a small game: countries and
// research, the game rules, hexes, weather, cities, ports, flags, units,
// commanders and the computer opponent's parameters.
#include <gtest/gtest.h>

#include <cmath>

#include "events/events_fixture.h"
#include "units/fleet.h"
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
  run(L"country.changediplomaticpoints", {2, 5});  // letter case matters
  EXPECT_EQ(c.diplomaticPoints, 10);
  run(L"Country.ChangeDiplomaticPoints", {2.9, 2.9});  // truncated toward zero
  EXPECT_EQ(c.diplomaticPoints, 12);
  run(L"Country.ChangeDiplomaticPoints", {2, -0.5});
  EXPECT_EQ(c.diplomaticPoints, 12);
  for (double bad : {std::nan(""), 1e300, -1e300}) {
    g.log.lines().clear();
    run(L"Country.ChangeDiplomaticPoints", {2, bad});
    EXPECT_EQ(c.diplomaticPoints, 12);
    EXPECT_TRUE(g.log.contains(L"[EVENT ERROR] line no. 7  method: \"Country.ChangeDiplomaticPoints\" - param1"));
  }
  run(L"Country.ChangeDiplomaticPoints", {4, 5});  // no such country
  EXPECT_TRUE(g.log.contains(L"param0 = 4 is no country"));
  c.diplomaticPoints = 2147483600;
  run(L"Country.ChangeDiplomaticPoints", {2, 1000});  // saturates
  EXPECT_EQ(c.diplomaticPoints, 2147483647);
}

TEST(EventEffects, CountryTable) {
  EventsGame g;
  cCountry& c = *g.game.getCountry(1);
  struct Row {
    const wchar_t* method;
    std::vector<double> params;
    std::function<void()> before;
    std::function<bool()> after;
  };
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

TEST(EventEffects, GameRules) {
  EventsGame g;
  cCountry& c = *g.game.getCountry(1);
  auto value = [&](const char* key) {
    const auto ref = c.rules.find(key);
    return ref->type == 1 ? static_cast<double>(ref->slot.getFloat()) : ref->slot.getInt();
  };
  run(L"Country.SetConst", {1}, {L"Weather/WinterMoveCostModifier", L"3"});
  run(L"Country.ChangeConst", {1, 2.5}, {L"Weather/WinterMoveCostModifier"});
  const double winter = value("Weather/WinterMoveCostModifier");
  EXPECT_TRUE(winter == 5 || winter == 5.5) << winter;
  run(L"Country.SetConst", {1}, {L"SupplyLevels/MaximumSupply", L"2147483600"});
  run(L"Country.ChangeConst", {1, 1000}, {L"SupplyLevels/MaximumSupply"});
  EXPECT_EQ(value("SupplyLevels/MaximumSupply"), 2147483647);
  run(L"Country.ChangeConst", {1, 1}, {L"No/SuchRule"});  // nothing changes
}

TEST(EventEffects, MapTable) {
  EventsGame g;
  cMap& map = *g.game.map;
  cHex& h = *map.getHex(1, 1);
  h.fortLevel = 2;
  run(L"Hex.ChangeFortLevel", {1, 1, -3});
  EXPECT_EQ(h.fortLevel, 0);
  h.fortLevel = 2;
  run(L"Hex.ChangeFortLevel", {1, 1, 20});
  EXPECT_EQ(h.fortLevel, 9);
  run(L"Hex.SetFortLevel", {1, 1, 12});
  EXPECT_EQ(h.fortLevel, 12);
  run(L"Hex.SetFortLevel", {1, 1, 300});
  EXPECT_EQ(h.fortLevel, 12);
  run(L"Hex.SetFortLevel", {6, 0, 1});  // outside the map: refused, not hex (0, 0)
  EXPECT_EQ(map.getHex(0, 0)->fortLevel, 0);
  EXPECT_TRUE(g.log.contains(L"hex (6, 0) lies outside the map"));

  run(L"New.StartWinterArea", {0, 0, 5, 1, 0});
  EXPECT_EQ(map.getHex(0, 1)->weather, 1);
  EXPECT_EQ(map.getHex(0, 1)->weatherZone, 0);
  EXPECT_EQ(map.getHex(5, 0)->weather, 0);  // water
  EXPECT_EQ(map.getHex(0, 2)->weather, 0);
  run(L"New.EndWinterArea", {-5, -5, 99, 99});  // clipped to the map
  EXPECT_EQ(map.getHex(0, 1)->weather, 0);
  EXPECT_EQ(map.getHex(0, 1)->weatherZone, 1);
  run(L"New.StartMudArea", {3, 0, 2, 3, 1});  // inverted: nothing
  EXPECT_EQ(map.getHex(2, 2)->weather, 0);
  run(L"New.StartMudArea", {2, 2, 2, 2});  // p4 absent: true
  EXPECT_EQ(map.getHex(2, 2)->weather, 2);
  EXPECT_EQ(map.getHex(2, 2)->weatherZone, 1);

  cCity* city = addCity(g.game, 3, 2, cCity::kPort, 1, 4);
  city->supply = 5;
  run(L"City.ChangeOwnSupply", {3, 2, -7.5});
  EXPECT_EQ(city->supply, 0);
  run(L"City.ChangeProductionPoints", {3, 2, 1.5});
  EXPECT_FLOAT_EQ(city->productionPoints, 5.5f);
  run(L"City.SetType", {3, 2, 4});
  EXPECT_EQ(city->type, 4);

  g.game.seaGraph.nodes().resize(2);
  g.game.seaGraph.nodes()[0].id = 1;
  g.game.seaGraph.nodes()[1].id = 2;
  g.game.seaGraph.nodes()[1].kind = sWezelGrafuMorz::kPort;
  g.game.seaGraph.nodes()[1].sizeMax = 5;
  run(L"Port.SetSize", {2, 0.5});
  EXPECT_EQ(g.game.seaGraph.node(2).sizeMax, 1);
  run(L"Port.SetSize", {2, 12});
  EXPECT_EQ(g.game.seaGraph.node(2).sizeMax, 10);
  run(L"Port.ChangeSize", {2, -3.5});
  EXPECT_EQ(g.game.seaGraph.node(2).sizeMax, 6);
  run(L"Port.SetSize", {1, 3});  // a sea zone
  EXPECT_EQ(g.game.seaGraph.node(1).sizeMax, 0);

  run(L"Flag.SetValue", {59999, 4});
  EXPECT_EQ(g.game.eventFlags[59999], 4);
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
  run(L"Country.ChangeTerritoryController", {1, 2});
  EXPECT_EQ(g.game.map->getHex(0, 0)->controller, 2);
  EXPECT_EQ(g.game.map->getHex(5, 0)->controller, 0);  // water held by nobody
  EXPECT_TRUE(own->inReserve);
  EXPECT_FALSE(ally->inReserve);
}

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
  auto ids = [&] {
    std::vector<int> out;
    for (const cUnit* u : game.landUnits) out.push_back(u->id);
    return out;
  };
  {
    RawDraws draws({32767});  // the last of the country's two
    run(L"Unit.Remove", {2, -1, -1});
    EXPECT_EQ(ids(), (std::vector<int>{10, 11}));
    EXPECT_EQ(game.map->getHex(2, 0)->unit, nullptr);
  }
  run(L"Unit.Remove", {0, 4, 11});  // type filter: no match
  run(L"Unit.Remove", {3, -1, -1});  // no unit of country 3: no draw
  EXPECT_EQ(ids(), (std::vector<int>{10, 11}));
  run(L"Unit.Remove", {0, -1, 11});
  EXPECT_EQ(ids(), (std::vector<int>{10}));
  run(L"Unit.Teleport", {0, 0, 5, 1});  // water
  run(L"Unit.Teleport", {0, 0, 3, 3});
  EXPECT_EQ(game.map->getHex(3, 3)->unit, game.landUnits.front());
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
    ship->hp = ship->maxHp = 10;
    game.navalUnits.push_back(ship);
    fleet->addUnit(ship);
  }
  {
    RawDraws draws({100, 200});
    run(L"Country.DamageRandomShipsInSeaZone", {1, 1, 0, 0});
    EXPECT_EQ(game.navalUnits.size(), 2u);
    EXPECT_EQ(game.navalUnits.front()->hp, 10);
  }
  {
    RawDraws draws({100, 200});
    run(L"Country.DamageRandomShipsInSeaZone", {1, 1, 1.0, 1.0});
    EXPECT_TRUE(game.navalUnits.empty());
    EXPECT_EQ(g.reportsOfType(34), 2);
    EXPECT_EQ(game.getReports().getReports().front().text, L"Ship0\nHome Fleet;(no data);North Sea\nEvent");
  }

  for (int id : {13, 12}) {
    auto* c = new cCommander();
    c->id = id;
    game.commanders.push_back(c);
  }
  run(L"Commander.AddNew", {2, 3, 4}, {L"Guderian"});
  ASSERT_EQ(game.commanders.size(), 3u);
  EXPECT_EQ(game.commanders.back()->id, 13);  // the last one's ID plus 1
  EXPECT_EQ(game.commanders.back()->name, L"Guderian");
  run(L"Commander.ChangeLevel", {13, -9});
  EXPECT_EQ(game.findCommanderById(13)->skill, 0);
  run(L"Commander.SetLevel", {12, 4});
  EXPECT_EQ(game.findCommanderById(12)->skill, 4);
}

TEST(EventEffects, ComputerOpponentTable) {
  EventsGame g;
  sCountryAIData& ai = g.game.getCountry(1)->aiData;
  run(L"Country.NewUnitPurchasePreferences", {1, 21, 7});
  EXPECT_EQ(ai.NewUnitPurchasePreferences[8], 7);
  run(L"Country.NewUnitPurchasePreferences", {1, 44, 7});
  EXPECT_TRUE(g.log.contains(L"param1(44) invalid. Valid value ranges [0-6,20-22,40-43]"));
  run(L"AI.AddCountryToPress", {1, 3});
  run(L"AI.AddCountryToPress", {1, 3});
  EXPECT_EQ(ai.CountriesToPress, (std::list<int>{3, 3}));
  ai.SeaZonesToPatrol.clear();
  run(L"AI.AddSeaZoneToPatrolList", {1, 4, 10});
  run(L"AI.AddSeaZoneToPatrolList", {1, 4, 20});
  EXPECT_EQ(ai.SeaZonesToPatrol, (std::list<std::pair<int, int>>{{4, 10}}));
  run(L"AI.RemoveSeaZoneFromPatrolList", {1, 4});
  EXPECT_TRUE(ai.SeaZonesToPatrol.empty());
  run(L"AI.SetDesiredTechLevel", {1, 7, 2});
  run(L"Country.SetDesiredLandForcesStructure", {1, 6, 2});
  run(L"Country.ChangeAICarrierTargetsPriorities", {1, 9, 5});
  EXPECT_EQ(ai.CarrierTargetsPriorities[8], 5);
  run(L"Country.SetAICarrierTargetsPriorities", {9, 8, 7, 6, 5, 4, 3, 2, 1});
  EXPECT_EQ(g.game.getCountry(3)->aiData.CarrierTargetsPriorities[0], 9);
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
  run(L"AI.AddInvasionTarget", {1, 2, 2, 40});
  run(L"AI.RemoveInvasionTarget", {1, 2, 2});
  EXPECT_TRUE(ai.CurrentTargets.empty());
}

}  // namespace
