// The country jobs of every end of impulse (production, upkeep, army size)
// for all countries of the bundled scenario with 1,000 land units, and the
// supply convoys to cut-off cities for every country.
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
#include "units/convoy.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/countries_file.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/strategic_moves.h"
#include "world/supply.h"
#include "world/world_host.h"

namespace {

namespace fs = std::filesystem;

// Supplies world code with a scenario held in plain members, without a full game object.
// scenarioJobsHost() registers a JobsHost as the world host, fills it from the data files, places
// the units and runs one supply calculation. The benchmarks then call the jobs on its countries,
// and that code can reach the map, units and convoys through the overridden getters. The
// registration is global, so the host must stay alive while the countries work, and its destructor
// withdraws it.
class JobsHost : public cWorldHost {
 public:
  ~JobsHost() override {
    // A host registered later by someone else is left in place. Withdrawing comes before the
    // deletes, so the global pointer never leads to freed units, countries or cities.
    if (worldHost() == this) setWorldHost(nullptr);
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
  cSeaGraph* getSeaGraph() override { return &seaGraph; }
  cStrategicMovesManager* getStrategicMoves() override { return &moves; }
  cConvoysManager* getConvoysManager() override { return &convoys; }

  cConsts rules;
  std::vector<cCountry*> countries;
  cRelations relations;
  // Null until scenarioJobsHost() creates the map, so getMap() returns null while the countries
  // and relations load.
  std::unique_ptr<cMap> map;
  std::vector<cCity*> cities;
  std::list<cJednostkaLadowa*> landUnits;
  std::list<cJednostkaLotnicza*> airUnits;
  cSeaGraph seaGraph;
  cStrategicMovesManager moves;
  cConvoysManager convoys;
  cSupplyCalculator calc;
};

// The bundled scenario with 1,000 infantry divisions on land hexes of their
// controllers (every city hex first), the sea graph and the rail groups of
// one supply pass.
std::unique_ptr<JobsHost> scenarioJobsHost() {
  auto h = std::make_unique<JobsHost>();
  const char* root = std::getenv("VSK_SOURCE_DIR");
  const fs::path dir = fs::path(root ? root : VSK_SOURCE_DIR) / "data" / "scenarios" / "Europe1939";
  vsk::setLogSink(&vsk::test::dropLogLine);
  h->rules.load(vsk::widePath(dir) + L"/%s", nullptr, h->rules);
  sCountriesFileOptions options;
  options.globalRules = &h->rules;
  options.rulesFolder = dir;
  // Registered before the countries are loaded, so code that asks for the world host from here on
  // gets this one.
  setWorldHost(h.get());
  loadCountries(dir, options, h->countries);
  h->relations.load(dir, static_cast<int>(h->countries.size()));
  h->relations.computeLossShares();
  h->map = std::make_unique<cMap>(dir);
  vsk::readCitiesFile(dir / "cities.csv", *h->map, h->cities);
  h->seaGraph.readSeaNodesFile(dir / "sea_nodes.csv", *h->map, h->cities);
  h->seaGraph.readSeaEdgesFile(dir / "sea_edges.csv");
  h->convoys.setCountryCount(static_cast<int>(h->countries.size()));
  // Puts one division on a hex, or does nothing if the hex is taken, is not land, has no
  // controller or the 1000 are reached. Callers may therefore offer the same hex twice.
  const auto place = [&](int x, int y) {
    cHex* hex = h->map->getHex(x, y);
    if (hex->unit || !hex->isLand() || hex->controller == 0 || h->landUnits.size() >= 1000) return;
    auto* u = new cJednostkaLadowa();
    u->setType(unit_type::kInfantryDivision);
    u->countryId = hex->controller;
    u->strength = 80;
    // The position is stored in the unit and the unit in the hex; the two must agree, as this sets
    // them by hand.
    u->hexX = x;
    u->hexY = y;
    hex->unit = u;
    h->landUnits.push_back(u);
  };
  for (const cCity* c : h->cities) place(c->x, c->y);
  // Scatters the rest: before wrapping, i = 1 gives (37, 61) and i = 100 gives (3700, 6101). The i
  // / 100 term shifts the row by one more every 100 steps, so the walk does not just repeat one
  // cycle. The cap of 100000 tries ends it when too few hexes are free.
  for (int i = 0; h->landUnits.size() < 1000 && i < 100000; ++i)
    place((i * 37) % h->map->getWidth(), (i * 61 + i / 100) % h->map->getHeight());
  h->moves.init();
  // The grid must have the map's size before calculate() works on it.
  h->calc.grid.allocate(h->map->getWidth(), h->map->getHeight());
  h->calc.calculate();
  return h;
}

void BM_CountryJobsProductionUpkeepArmy(benchmark::State& state) {
  auto h = scenarioJobsHost();
  sReportTexts report;
  for (auto _ : state)
    for (cCountry* c : h->countries) {
      // Inactive countries are skipped here, but the countries counter below still includes them.
      if (!c->isActive) continue;
      c->updateArmySize();
      c->payUnitUpkeep(&report);
      c->collectProductionIncome(report);
    }
  state.counters["countries"] = static_cast<double>(h->countries.size());
  state.counters["units"] = static_cast<double>(h->landUnits.size());
  vsk::setLogSink(nullptr);
}
BENCHMARK(BM_CountryJobsProductionUpkeepArmy)->Unit(benchmark::kMillisecond);

void BM_ConnectIsolatedCitiesByConvoy(benchmark::State& state) {
  auto h = scenarioJobsHost();
  // Nothing is reset between rounds, so a pass starts with the convoys the one before it left.
  for (auto _ : state)
    for (cCountry* c : h->countries) c->connectIsolatedCitiesByConvoy();
  std::size_t convoys = 0;
  // Convoys are kept per country, so the total is summed over the country ids.
  for (const cCountry* c : h->countries) convoys += h->convoys.getConvoys(c->id).size();
  state.counters["convoys"] = static_cast<double>(convoys);
  vsk::setLogSink(nullptr);
}
BENCHMARK(BM_ConnectIsolatedCitiesByConvoy)->Unit(benchmark::kMillisecond);

}  // namespace
