// Fleets on the bundled scenario's sea graph: the Kiel canal and the Danish
// straits, the end of an impulse at sea, and a landing from the sea.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/fatal.h"
#include "core/paths.h"
#include "game/game_fixture.h"
#include "game/gra.h"
#include "game/reports.h"
#include "core/text.h"
#include "framework/random.h"
#include "units/convoy.h"
#include "units/naval_rules.h"
#include "units/sea_battle.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "units/unit_ops_fixture.h"
#include "world/city.h"
#include "world/country/countries_file.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/sea_graph.h"

namespace {

namespace fs = std::filesystem;

fs::path scenarioFolder() {
  const char* root = std::getenv("VSK_SOURCE_DIR");
  return fs::path(root ? root : VSK_SOURCE_DIR) / "data" / "scenarios" / "Europe1939";
}

// The scenario's rules, countries, relations, map, cities and sea graph in a
// game, as the loader reads them.
class ScenarioGame {
 public:
  ScenarioGame() {
    vsk::FatalErrorsThrow throws;
    const fs::path dir = scenarioFolder();
    EXPECT_TRUE(game.rules.load(vsk::widePath(dir) + L"/%s", nullptr, game.rules));
    sCountriesFileOptions options;
    options.scenarioName = L"Europe1939";
    options.globalRules = &game.rules;
    options.rulesFolder = dir;
    loadCountries(dir, options, game.countries);
    game.relations.load(dir, static_cast<int>(game.countries.size()));
    game.setMap(new cMap(dir));
    vsk::readCitiesFile(dir / "cities.csv", *game.map, game.cities);
    game.seaGraph.setMap(game.map);
    game.seaGraph.readSeaNodesFile(dir / "sea_nodes.csv", *game.map, game.cities);
    game.seaGraph.readSeaEdgesFile(dir / "sea_edges.csv");
    game.map->computeSeaZoneBorders();
  }
  int country(const wchar_t* name) const {
    for (const cCountry* c : game.countries)
      if (c->name == name) return c->id;
    return 0;
  }
  int node(const wchar_t* name) const {
    for (const sWezelGrafuMorz& n : game.seaGraph.nodes())
      if (n.name == name) return n.id;
    for (const cCity* c : game.cities)
      if (c->name == name) return game.seaGraph.findNodeIdAtHex(c->x, c->y);
    return 0;
  }
  cFleet* fleet(int countryId, int nodeId) {
    auto* ship = new cJednostkaMorska();
    ship->countryId = countryId;
    ship->setType(unit_type::kBattleship);
    auto* f = new cFleet();
    f->countryId = countryId;
    f->seaNodeId = nodeId;
    f->name = L"Test fleet";
    f->addUnit(ship);
    game.navalUnits.push_back(ship);
    game.fleets.push_back(f);
    game.temp.currentCountry = game.getCountry(countryId);
    return f;
  }

  vsk::test::LogCapture log;
  cGra game;
};

TEST(FleetScenario, KielCanalAndTheDanishStraits) {
  ScenarioGame s;
  const int germany = s.country(L"Germany"), britain = s.country(L"United Kingdom"), denmark = s.country(L"Denmark");
  const int kiel = s.node(L"Kiel"), northSea = s.node(L"Southern North Sea"), skagerrak = s.node(L"Skagerrak"),
            baltic = s.node(L"Western Baltic");
  ASSERT_TRUE(germany && britain && denmark && kiel && northSea && skagerrak && baltic);
  ASSERT_EQ(s.game.map->getHex(42, 28)->controller, denmark);
  ASSERT_FALSE(s.game.getCountry(denmark)->isAlliedWith(britain));

  // The canal's gate hex is German: the fleet passes into the North Sea.
  s.game.seaGraph.setViewingCountry(germany);
  cFleet* german = s.fleet(germany, kiel);
  EXPECT_TRUE(german->canReach(northSea));
  german->moveTo(northSea);
  EXPECT_EQ(german->seaNodeId, northSea);

  // The straits belong to neutral Denmark: closed to the Royal Navy.
  s.game.seaGraph.setViewingCountry(britain);
  cFleet* british = s.fleet(britain, skagerrak);
  EXPECT_FALSE(british->canReach(baltic));
  british->moveTo(baltic);
  EXPECT_EQ(british->seaNodeId, skagerrak);
  EXPECT_FALSE(british->hasMoved);
}

}  // namespace

// The end of an impulse at sea on the bundled world, with a fixed seed:
// British and German fleets in the Southern North Sea that are sure to meet,
// and a British supply convoy from Portsmouth to Gibraltar.
TEST(SeaGen, EndToEndOnTheBundledWorld) {
  ScenarioGame s;
  vsk::FatalErrorsThrow throws;
  vsk::seedRandom(1939);
  s.game.cityGraph.build(s.game.cities);
  s.game.cityGraph.readCitiesDiagramFile(scenarioFolder() / "cities_diagram.csv", *s.game.map);
  s.game.turnCounter = 1;
  const int uk = s.country(L"United Kingdom"), germany = s.country(L"Germany");
  ASSERT_TRUE(uk && germany);
  s.game.relations.setWar(uk, germany, true);
  s.game.relations.setWar(germany, uk, true);
  const int zone = s.node(L"Southern North Sea");
  for (const int c : {uk, germany}) {
    cCountry& country = *s.game.getCountry(c);
    country.humanControlled = false;
    country.rules.setIntAt(naval_rules::kEngagementChance, 100);
    country.rules.setIntAt(naval_rules::detectingAbilitySlot(unit_type::kBattleship), 1000);
    for (int k = 0; k < 3; ++k) {
      cFleet* f = s.fleet(c, zone);
      f->units.front()->hp = f->units.front()->maxHp = 4;
      f->units.front()->fleet = f;
    }
  }
  cCity* portsmouth = nullptr;
  cCity* gibraltar = nullptr;
  for (cCity* c : s.game.cities) {
    if (c->name == L"Portsmouth") portsmouth = c;
    if (c->name == L"Gibraltar") gibraltar = c;
  }
  ASSERT_TRUE(portsmouth && gibraltar);
  const std::size_t n = s.game.countries.size();
  for (cCity* c : s.game.cities) {
    c->supplyByCountry.assign(n, 0);
    c->convoyByCountry.assign(n, false);
  }
  portsmouth->supplyByCountry[static_cast<std::size_t>(uk - 1)] = s.game.maximumSupplyOf(uk);
  s.game.convoys->setCountryCount(static_cast<int>(n));
  ASSERT_GT(s.game.convoys->addSupplyConvoy(portsmouth, gibraltar, uk), 0);
  auto* garrison = new cJednostkaLadowa();
  garrison->countryId = uk;
  garrison->setType(0);
  s.game.landUnits.push_back(garrison);
  sTopographyGroup group;
  group.cities = {gibraltar};

  s.game.convoys->executeConvoys(uk, {group}, {{garrison, gibraltar, 0}});
  runSeaBattlesAtEndOfImpulse();

  ASSERT_EQ(s.game.convoys->getResults(uk).size(), 1u);
  const sConvoyResult& r = s.game.convoys->getResults(uk)[0];
  EXPECT_NE(r.resultText, L"convoy_not_executed") << vsk::toUtf8(r.details);
  EXPECT_EQ(s.game.convoys->getConvoys(uk)[0]->route.back(), gibraltar->getSeaNodeId());
  std::vector<sReport> convoyReports, toUk, toGermany;
  s.game.getReports().copyFiltered(convoyReports, uk, 24);
  s.game.getReports().copyFiltered(toUk, uk, 20);
  s.game.getReports().copyFiltered(toGermany, germany, 20);
  EXPECT_EQ(convoyReports.size(), 1u);
  EXPECT_FALSE(toUk.empty());
  EXPECT_FALSE(toGermany.empty());
  EXPECT_EQ(s.game.getGameState(), 3);
  // No dangling ship: every ship left is afloat, in a fleet of the game,
  // and every fleet lists only ships of the game.
  for (const cJednostkaMorska* ship : s.game.navalUnits) {
    EXPECT_GT(ship->hp, 0);
    ASSERT_NE(ship->fleet, nullptr);
    EXPECT_NE(std::find(s.game.fleets.begin(), s.game.fleets.end(), ship->fleet), s.game.fleets.end());
  }
  for (const cFleet* f : s.game.fleets)
    for (const cJednostkaMorska* ship : f->units)
      EXPECT_NE(std::find(s.game.navalUnits.begin(), s.game.navalUnits.end(), ship), s.game.navalUnits.end());
}

// A sea landing on the bundled world: a British division boards an
// amphibious ship at Portsmouth, its fleet sails into the Southern North Sea,
// the landing hexes offered are German coast only, and the division goes
// ashore on an empty one (die 3: "AmphibiousInvasion/StrengthLost..." 20 %).
TEST(AmphibiousEuropeTest, BritishDivisionLandsOnTheGermanNorthSeaCoast) {
  ScenarioGame s;
  vsk::FatalErrorsThrow throws;
  const int uk = s.country(L"United Kingdom"), germany = s.country(L"Germany");
  const int zone = s.node(L"Southern North Sea"), portsmouthNode = s.node(L"Portsmouth");
  ASSERT_TRUE(uk && germany && zone && portsmouthNode);
  s.game.relations.setWar(uk, germany, true);
  s.game.relations.setWar(germany, uk, true);
  s.game.temp.currentCountry = s.game.getCountry(uk);
  s.game.seaGraph.setViewingCountry(uk);
  cMap& map = *s.game.map;

  auto* division = new cJednostkaLadowa();
  division->setType(unit_type::kInfantryDivision);
  division->countryId = uk;
  division->name = L"1st Infantry Division";
  division->strength = 100;
  division->level = 1;
  division->supplyLevel = 50;
  division->visibility = 6;
  s.game.landUnits.push_back(division);
  division->placeOnHex(23, 34);  // Portsmouth
  int px = -1, py = -1;
  ASSERT_TRUE(division->findAdjacentFriendlyPort(px, py));
  ASSERT_EQ(s.game.seaGraph.findNodeIdAtHex(px, py), portsmouthNode);

  cFleet* fleet = division->loadOntoNewFleet(unit_type::kAmphibiousShip, portsmouthNode, 0);
  ASSERT_NE(fleet, nullptr);
  ASSERT_EQ(fleet->units.size(), 1u);
  cJednostkaMorska* ship = fleet->units.front();
  EXPECT_EQ(division->hexX, -1);
  EXPECT_EQ(map.getHex(23, 34)->unit, nullptr);

  // The next impulses: the fleet sails on until it reaches the zone.
  for (int impulse = 0; impulse < 3 && fleet->seaNodeId != zone; ++impulse) {
    fleet->hasMoved = false;
    fleet->moveTo(zone);
  }
  ASSERT_EQ(fleet->seaNodeId, zone);

  const int offered = ship->markLandingHexes(true);
  ASSERT_GT(offered, 0);
  int marked = 0, otherCoast = 0;
  cHex* beach = nullptr;
  for (int row = 0; row < map.getHeight(); ++row)
    for (int col = 0; col < map.getWidth(); ++col) {
      cHex* h = map.getHex(col, row);
      if (h->marks & mark::kAttack) {
        ++marked;
        EXPECT_EQ(h->controller, germany) << col << "," << row;
        EXPECT_EQ(h->seaNodeId, zone) << col << "," << row;
        if (!beach && !h->unit) beach = h;
      } else if (h->isLand() && h->isCoastalLand() && h->seaNodeId == zone && h->controller != germany) {
        ++otherCoast;
      }
    }
  EXPECT_EQ(marked, offered);
  EXPECT_GT(otherCoast, 0);  // British and Dutch coast on the zone is not offered
  ASSERT_NE(beach, nullptr);

  unit_test::Dice dice({{3, 1, 6}});
  division->amphibiousAssault(beach->x, beach->y);
  EXPECT_EQ(dice.used(), 1u);
  EXPECT_EQ(beach->unit, division);
  EXPECT_EQ(beach->controller, uk);
  EXPECT_EQ(division->strength, 80);
  EXPECT_EQ(division->transporter, nullptr);
  EXPECT_TRUE(s.game.navalUnits.empty());
  EXPECT_TRUE(s.game.fleets.empty());
  EXPECT_TRUE(s.game.landUnitsOnAmphibiousShips.empty());
  EXPECT_NE(std::find(s.game.landUnits.begin(), s.game.landUnits.end(), division), s.game.landUnits.end());
}
