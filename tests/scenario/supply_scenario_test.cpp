// Supply end to end on the bundled scenario: one infantry division of each
// city's controller on every city hex, two full end-of-impulse supply passes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/paths.h"
#include "core/text.h"
#include "rules/consts.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/countries_file.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/map.h"
#include "world/strategic_moves.h"
#include "world/supply.h"
#include "world/world_host.h"

namespace {

namespace fs = std::filesystem;

// The environment variable VSK_SOURCE_DIR wins over the macro of the same name, so a built test
// can be pointed at another source tree without compiling it again.
fs::path supplyScenarioFolder() {
  const char* root = std::getenv("VSK_SOURCE_DIR");
  return fs::path(root ? root : VSK_SOURCE_DIR) / "data" / "scenarios" / "Europe1939";
}

// The list is a function-local static because the sink lambda that fills it captures nothing. It
// outlives a test, so it has to be cleared before each use.
std::vector<std::wstring>& supplyLogLines() {
  static std::vector<std::wstring> lines;
  return lines;
}

// A world host without a game object: the constructor loads the scenario and puts the garrisons on
// the map, and the getters hand out the members. The instance registers itself as the global host,
// so a second one alive at the same time would displace it.
class SupplyScenario : public cWorldHost {
 public:
  SupplyScenario() {
    const fs::path dir = supplyScenarioFolder();
    vsk::FatalErrorsThrow throws;
    vsk::setLogSink([](std::wstring_view) {});
    rules.load(vsk::widePath(dir) + L"/%s", nullptr, rules);
    sCountriesFileOptions options;
    options.scenarioName = L"Europe1939";
    options.globalRules = &rules;
    options.rulesFolder = dir;
    // Registered before the loaders run, so a request to the host during loading reaches this
    // object. getMap() returns null until the map is made below.
    setWorldHost(this);
    loadCountries(dir, options, countries);
    // Needs the final number of countries, so it comes after loadCountries.
    relations.load(dir, static_cast<int>(countries.size()));
    map = std::make_unique<cMap>(dir);
    vsk::readCitiesFile(dir / "cities.csv", *map, cities);
    for (cCity* c : cities) {
      const int controller = c->getControllerId();
      cHex* h = map->getHex(c->x, c->y);
      // Controller 0 has no entry in countries, and a hex that already holds a unit keeps it, so
      // two cities on one hex would yield one division.
      if (controller == 0 || h->unit) continue;
      auto* u = new cJednostkaLadowa();
      u->setType(unit_type::kInfantryDivision);
      u->countryId = controller;
      u->hexX = c->x;
      u->hexY = c->y;
      u->turnsWithoutSupply = 0;
      // The hex and landUnits share the same pointer; the destructor deletes the unit through
      // landUnits.
      h->unit = u;
      landUnits.push_back(u);
    }
    moves.init();
    calc.grid.allocate(map->getWidth(), map->getHeight());
    vsk::setLogSink(nullptr);
  }
  // The host is unregistered first, so nothing can reach this object through it while its contents
  // are being deleted.
  ~SupplyScenario() override {
    setWorldHost(nullptr);
    for (cJednostkaLadowa* u : landUnits) delete u;
    for (cCountry* c : countries) delete c;
    for (cCity* c : cities) delete c;
  }

  cMap* getMap() override { return map.get(); }
  std::vector<cCountry*>& getCountries() override { return countries; }
  cRelations& getRelations() override { return relations; }
  const cConsts* getGlobalRules() const override { return &rules; }
  std::list<cJednostkaLadowa*>* getLandUnits() override { return &landUnits; }
  std::list<cJednostkaLotnicza*>* getAirUnits() override { return &airUnits; }
  std::vector<cCity*>* getCities() override { return &cities; }
  cStrategicMovesManager* getStrategicMoves() override { return &moves; }

  void runAll() {
    calc.calculate();
    calc.supplyFromMulberries();
    calc.supplyFromShips();
    calc.supplyFromAirUnits();
  }

  cConsts rules;
  std::vector<cCountry*> countries;
  cRelations relations;
  std::unique_ptr<cMap> map;
  std::vector<cCity*> cities;
  std::list<cJednostkaLadowa*> landUnits;
  std::list<cJednostkaLotnicza*> airUnits;
  cStrategicMovesManager moves;
  cSupplyCalculator calc;
};

TEST(SupplyScenario, EveryCityGarrisonIsSupplied) {
  SupplyScenario w;
  // Without this check, a scenario that gave no garrisons would pass the loop below without
  // testing anything.
  ASSERT_GT(w.landUnits.size(), 200u);
  supplyLogLines().clear();
  vsk::setLogSink([](std::wstring_view line) {
    if (line.starts_with(L"PERFORMANCE")) supplyLogLines().emplace_back(line);
  });
  w.runAll();
  std::vector<int> first;
  // Levels are kept by position, so the comparison below relies on landUnits keeping its order and
  // length through the second pass.
  for (const cJednostkaLadowa* u : w.landUnits) first.push_back(u->supplyLevel);
  w.runAll();
  vsk::setLogSink(nullptr);
  EXPECT_EQ(supplyLogLines().size(), 2u) << "one PERFORMANCE line per pass";

  std::size_t i = 0;
  for (const cJednostkaLadowa* u : w.landUnits) {
    // Country IDs start at 1 and the vector at 0: ID 1 is countries[0].
    const cCountry& c = *w.countries[static_cast<std::size_t>(u->countryId - 1)];
    const std::string who = vsk::toUtf8(c.name) + " at " + std::to_string(u->hexX) + "," + std::to_string(u->hexY);
    EXPECT_EQ(u->supplyLevel, first[i++]) << who << ": the second pass changes nothing";
    if (c.alliance != 0) {
      // The source must be on the map before its hex is looked up, and must hold a city before the
      // checks that follow mean anything.
      ASSERT_TRUE(w.map->isInside(u->supplySourceX, u->supplySourceY)) << who;
      const cHex* source = w.map->getHex(u->supplySourceX, u->supplySourceY);
      ASSERT_NE(source->city, nullptr) << who;
      EXPECT_TRUE(source->isControlledByFriendOf(u->countryId)) << who;
      EXPECT_GE(u->supplyLevel, 1) << who;
    } else if (!c.isAtWarWithAnyone()) {
      // Countries outside the alliances and at peace get exactly half of rule 407. Those at war
      // are checked only for an unchanged second pass.
      EXPECT_EQ(u->supplyLevel, c.rules.intAt(407) / 2) << who;
    }
  }
}

TEST(SupplyScenario, GroupsRoundTripThroughTheirFile) {
  SupplyScenario w;
  vsk::setLogSink([](std::wstring_view) {});
  w.calc.calculate();
  const fs::path folder = fs::temp_directory_path() / "vsk-supply-scenario";
  fs::create_directories(folder);
  ASSERT_TRUE(w.moves.writeTopographyFile(folder));
  cStrategicMovesManager back;
  back.rebuild();
  back.readTopographyFile(folder);
  vsk::setLogSink(nullptr);
  fs::remove_all(folder);
  EXPECT_EQ(back.topography, w.moves.topography);
  std::size_t groups = 0;
  for (const tTopographyList& l : back.topography) groups += l.size();
  // Two empty topographies would also compare equal, so the count shows that the round trip
  // carried real groups.
  EXPECT_GT(groups, 10u);
}

}  // namespace
