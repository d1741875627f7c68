// The supply calculation with the harbour, ship and bomber steps on the
// bundled scenario and on a generated map, and the railroad walk of strategic
// movement.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <list>
#include <memory>
#include <vector>

#include "core/fatal.h"
#include "core/log.h"
#include "core/paths.h"
#include "rules/consts.h"
#include "support/drop_log.h"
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

// Owns the countries, cities and units behind its raw pointer lists. The hexes point to the same
// units and cities without owning them.
class SupplyHost : public cWorldHost {
 public:
  ~SupplyHost() override {
    // Withdraws only if it is still the current host, so another host set in the meantime stays in
    // place.
    if (worldHost() == this) setWorldHost(nullptr);
    for (cJednostkaLadowa* u : landUnits) delete u;
    for (cJednostkaLotnicza* u : airUnits) delete u;
    for (cCountry* c : countries) delete c;
    for (cCity* c : cities) delete c;
  }
  cMap* getMap() override { return map.get(); }
  std::vector<cCountry*>& getCountries() override { return countries; }
  cRelations& getRelations() override { return relations; }
  std::list<cJednostkaLadowa*>* getLandUnits() override { return &landUnits; }
  std::list<cJednostkaLotnicza*>* getAirUnits() override { return &airUnits; }
  std::vector<cCity*>* getCities() override { return &cities; }
  cStrategicMovesManager* getStrategicMoves() override { return &moves; }
  int getCurrentCountryId() const override { return 1; }

  // The unit belongs to landUnits from here on. The hex must lie on the map, since its pointer is
  // used unchecked, and should be free: a unit already there would lose its place on the hex.
  cJednostkaLadowa* addLandUnit(int countryId, int x, int y) {
    auto* u = new cJednostkaLadowa();
    u->setType(unit_type::kInfantryDivision);
    u->countryId = countryId;
    u->hexX = x;
    u->hexY = y;
    u->turnsWithoutSupply = 0;
    map->getHex(x, y)->unit = u;
    landUnits.push_back(u);
    return u;
  }
  // The harbour, ship and bomber steps work on the same calculator after calculate(), so their
  // order matters. Nothing is put back between calls: a repeated run starts from whatever state
  // the previous one left.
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

// The bundled scenario with one infantry division of the controller on every
// city hex.
std::unique_ptr<SupplyHost> scenarioSupplyHost() {
  auto h = std::make_unique<SupplyHost>();
  // The environment variable wins over the path compiled in under the same name, so the binary can
  // be pointed at another source tree.
  const char* root = std::getenv("VSK_SOURCE_DIR");
  const fs::path dir = fs::path(root ? root : VSK_SOURCE_DIR) / "data" / "scenarios" / "Europe1939";
  vsk::setLogSink(&vsk::test::dropLogLine);
  // Loading follows the dependencies: the global rules come before the countries, whose options
  // point to them; the relations need the number of countries; the cities are read against the
  // finished map.
  h->rules.load(vsk::widePath(dir) + L"/%s", nullptr, h->rules);
  sCountriesFileOptions options;
  options.globalRules = &h->rules;
  options.rulesFolder = dir;
  setWorldHost(h.get());
  loadCountries(dir, options, h->countries);
  h->relations.load(dir, static_cast<int>(h->countries.size()));
  h->map = std::make_unique<cMap>(dir);
  vsk::readCitiesFile(dir / "cities.csv", *h->map, h->cities);
  // Cities without a controller (id 0) get no unit, and a hex that already holds one is passed
  // over.
  for (const cCity* c : h->cities)
    if (c->getControllerId() != 0 && !h->map->getHex(c->x, c->y)->unit) h->addLandUnit(c->getControllerId(), c->x, c->y);
  h->moves.init();
  h->calc.grid.allocate(h->map->getWidth(), h->map->getHeight());
  return h;
}

void BM_SupplyScenario(benchmark::State& state) {
  auto h = scenarioSupplyHost();
  const bool logOn = state.range(0) != 0;
  const fs::path logFile = fs::temp_directory_path() / "vsk-supply-bench-log.txt";
  std::unique_ptr<cConsoleLog> log;
  // Created after the scenario is loaded, so only the timed passes run with the log in place.
  if (logOn) log = std::make_unique<cConsoleLog>(logFile);
  for (auto _ : state) h->runAll();
  // The log object goes before its file is removed. With the log off there may be no file at all,
  // which fs::remove reports by returning false, not by throwing.
  log.reset();
  vsk::setLogSink(nullptr);
  fs::remove(logFile);
  state.SetLabel(logOn ? "log on" : "log sink off");
}
BENCHMARK(BM_SupplyScenario)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 100 x 100 plain map in 30 vertical bands of countries (10 per alliance,
// each alliance's bands side by side), a supply city every 5 hexes and 1,500
// units spread over the map.
std::unique_ptr<SupplyHost> generatedHost() {
  auto h = std::make_unique<SupplyHost>();
  vsk::setLogSink(&vsk::test::dropLogLine);
  h->map = std::make_unique<cMap>();
  h->map->allocate(100, 100);
  for (int i = 0; i < 30; ++i) {
    auto* c = new cCountry();
    c->id = i + 1;
    // The first country of each ten stands in an alliance of its own: i = 0, 10 and 20 give 4, 5
    // and 6, while 1..9 give 1, 11..19 give 2 and 21..29 give 3.
    c->alliance = i / 10 + 1 + (i % 10 == 0 ? 3 : 0);
    c->rules.setIntAt(407, 10);
    for (int t = 0; t < 8; ++t) c->rules.setIntAt(112 + t, 1);
    c->rules.setFloatAt(1320, 0.5f);
    c->rules.setIntAt(1225, 3);
    c->rules.setIntAt(1288, 6);
    c->rules.setIntAt(1289, 3);
    h->countries.push_back(c);
  }
  h->relations.reset(30);
  setWorldHost(h.get());
  for (cHex& hex : h->map->hexes) {
    hex.terrain = kTerrainPlain;
    // Integer division makes bands three or four hexes wide: x = 0..3 is band 0, x = 4..6 is band
    // 1, x = 99 is band 29. The controller id is the band plus 1, matching the country ids above.
    const int band = std::min(29, hex.x * 30 / 100);
    hex.controller = hex.owner = static_cast<std::uint8_t>(band + 1);
    hex.railroad = hex.y % 4 == 0 ? 1 : 0;
  }
  // Coordinates 2, 7, ... 97 give 20 x 20 = 400 cities.
  for (int y = 2; y < 100; y += 5)
    for (int x = 2; x < 100; x += 5) {
      auto* c = new cCity();
      c->x = x;
      c->y = y;
      // City (2, 7) has the sum 9 and becomes a supply city, (2, 2) with 4 a normal one; 134 of
      // the 400 are supply cities.
      c->type = (x + y) % 3 == 0 ? cCity::kSupply : cCity::kNormal;
      c->supply = 3;
      h->cities.push_back(c);
      h->map->getHex(x, y)->city = c;
    }
  int placed = 0;
  for (int i = 0; placed < 1500; ++i) {
    // x and i * 61 both repeat after 100 steps, so i / 100 moves each further hundred down one
    // row: i = 0 gives (0, 0), i = 100 gives (0, 1). Without that shift only 100 hexes would ever
    // come up and the loop would never reach 1,500.
    const int x = (i * 37) % 100, y = (i * 61 + i / 100) % 100;
    cHex* hex = h->map->getHex(x, y);
    if (hex->unit) continue;
    h->addLandUnit(hex->controller, x, y);
    ++placed;
  }
  h->moves.init();
  h->calc.grid.allocate(100, 100);
  return h;
}

void BM_SupplyGenerated(benchmark::State& state) {
  auto h = generatedHost();
  for (auto _ : state) h->runAll();
  vsk::setLogSink(nullptr);
}
BENCHMARK(BM_SupplyGenerated)->Unit(benchmark::kMillisecond);

// A railroad net of 3,000 hexes: 30 full rows of a 100 x 100 map joined by
// one column.
void BM_MarkDestinations(benchmark::State& state) {
  SupplyHost h;
  vsk::setLogSink(&vsk::test::dropLogLine);
  h.map = std::make_unique<cMap>();
  h.map->allocate(100, 100);
  auto* c = new cCountry();
  c->id = 1;
  c->alliance = 1;
  h.countries.push_back(c);
  h.relations.reset(1);
  setWorldHost(&h);
  int rails = 0;
  for (cHex& hex : h.map->hexes) {
    hex.terrain = kTerrainPlain;
    hex.controller = hex.owner = 1;
    // The rows are y = 0, 3, ... 87. The column x = 0 ends at the last of them and adds 58 hexes
    // between the rows, so the counter shows 3,058.
    const bool rail = (hex.y % 3 == 0 && hex.y < 90) || (hex.x == 0 && hex.y < 88);
    hex.railroad = rail ? 1 : 0;
    rails += rail;
  }
  // The unit stands on row 0, which is a railroad row, so the walk starts on the net.
  cJednostkaLadowa* u = h.addLandUnit(1, 50, 0);
  int count = 0;
  // The result is also kept in count, so that the counter after the loop can show the value of the
  // last pass.
  for (auto _ : state) benchmark::DoNotOptimize(count = h.moves.markDestinations(u, false));
  state.counters["rail hexes"] = rails;
  state.counters["count"] = count;
  vsk::setLogSink(nullptr);
}
BENCHMARK(BM_MarkDestinations)->Unit(benchmark::kMicrosecond);

}  // namespace
