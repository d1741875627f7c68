// Fleets on the bundled scenario's sea graph: the Kiel canal and the Danish
// straits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/fatal.h"
#include "core/paths.h"
#include "game/game_fixture.h"
#include "game/gra.h"
#include "units/fleet.h"
#include "units/unit.h"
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
