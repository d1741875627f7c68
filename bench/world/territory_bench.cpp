// Territory and country queries on the bundled scenario's map: absorption of
// cut-off land, the weakest-enemy search and the air-superiority ratio.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <list>
#include <memory>
#include <vector>

#include "core/fatal.h"
#include "support/drop_log.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/countries_file.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/invariants.h"
#include "world/map.h"
#include "world/world_host.h"

namespace {

namespace fs = std::filesystem;

// The environment variable comes first; the path compiled in under the same name is the fallback.
fs::path scenarioFolder() {
  const char* root = std::getenv("VSK_SOURCE_DIR");
  return fs::path(root ? root : VSK_SOURCE_DIR) / "data" / "scenarios" / "Europe1939";
}

// The bundled map, countries, relations and cities; a land unit of the
// controller on every seventh land hex and 300 fighters.
class ScenarioBench : public cWorldHost {
 public:
  // The countries are loaded first because the relations are sized by their number, and the map
  // exists before the cities are read against it. Units come last, as they take their country from
  // the hexes and the country list.
  ScenarioBench() {
    vsk::setLogSink(&vsk::test::dropLogLine);
    const fs::path dir = scenarioFolder();
    sCountriesFileOptions options;
    loadCountries(dir, options, countries);
    setWorldHost(this);
    relations.load(dir, static_cast<int>(countries.size()));
    map = std::make_unique<cMap>(dir);
    vsk::readCitiesFile(dir / "cities.csv", *map, cities);
    int i = 0;
    for (cHex& h : map->hexes) {
      // The short circuit matters: i grows only on land hexes with a controller, so the seventh is
      // counted among those and not among all hexes.
      if (h.isSea() || h.controller == 0 || ++i % 7 != 0) continue;
      auto* u = new cJednostkaLadowa();
      u->countryId = h.controller;
      u->type = unit_type::kInfantryDivision;
      // i is a multiple of 7 here, so the strengths run 8, 5, 2, 9 and so on, and any ten units in
      // a row cover 1..10.
      u->strength = 1 + i % 10;
      u->hexX = h.x;
      u->hexY = h.y;
      h.unit = u;
      landUnits.push_back(u);
    }
    for (int f = 0; f < 300; ++f) {
      auto* u = new cJednostkaLotnicza();
      // Hands the fighters out in turn to ids 1, 2, 3 and so on. The country list must not be
      // empty, or the remainder would divide by zero.
      u->countryId = 1 + f % static_cast<int>(countries.size());
      u->setType(unit_type::kFighter);
      u->strength = 1 + f % 10;
      // The remainders keep the fighters on a map of any size. They are entered in airUnits alone;
      // no hex points to them.
      u->hexX = (f * 37) % map->getWidth();
      u->hexY = (f * 53) % map->getHeight();
      airUnits.push_back(u);
    }
    for (cCountry* c : countries) {
      // Set for every country after loading, so the fighters' range does not depend on the
      // scenario's own rules.
      c->techLevel[kTechAircraft] = 2;
      c->rules.setFloatAt(1244, 1.5f);  // the range multiplier of level 2
      c->rules.setIntAt(400, 4);        // fighters intercept at 4: range 6
    }
  }
  ~ScenarioBench() override {
    setWorldHost(nullptr);
    vsk::setLogSink(nullptr);
    // The map is a member and outlives this body, so its hexes must let go of the units before
    // those are deleted.
    for (cHex& h : map->hexes) h.unit = nullptr;
    for (auto* u : landUnits) delete u;
    for (auto* u : airUnits) delete u;
    for (cCity* c : cities) delete c;
    for (cCountry* c : countries) delete c;
  }

  cMap* getMap() override { return map.get(); }
  std::vector<cCountry*>& getCountries() override { return countries; }
  cRelations& getRelations() override { return relations; }
  std::vector<cCity*>* getCities() override { return &cities; }
  std::list<cJednostkaLadowa*>* getLandUnits() override { return &landUnits; }
  std::list<cJednostkaLotnicza*>* getAirUnits() override { return &airUnits; }

  // Takes the first exact match of the name. An unknown name gives 1, so callers get an id in any
  // case, though perhaps of another country.
  int idOf(const wchar_t* name) const {
    for (const cCountry* c : countries)
      if (c->name == name) return c->id;
    return 1;
  }

  std::vector<cCountry*> countries;
  cRelations relations;
  std::unique_ptr<cMap> map;
  std::vector<cCity*> cities;
  std::list<cJednostkaLadowa*> landUnits;
  std::list<cJednostkaLotnicza*> airUnits;
};

void BM_AbsorbUnsuppliedHexesBundledMap(benchmark::State& state) {
  ScenarioBench world;
  // The map is not restored between iterations: whatever the first pass changes is the starting
  // point of the second.
  for (auto _ : state) world.map->absorbUnsuppliedHexes();
}
BENCHMARK(BM_AbsorbUnsuppliedHexesBundledMap)->Unit(benchmark::kMillisecond);

void BM_FindWeakestEnemyNearRange8(benchmark::State& state) {
  ScenarioBench world;
  // The world must be built before this line, since the lookup needs the loaded countries. The
  // result is dereferenced unchecked, so the id has to exist.
  const cCountry& germany = *countryById(world.idOf(L"Germany"));
  const int poland = world.idOf(L"Poland");
  // Start on a Polish city: Germany is at war with Poland.
  int sx = 0, sy = 0;
  // The first city under Polish control in file order is the start; if there is none, the search
  // starts at (0, 0).
  for (const cCity* c : world.cities)
    if (c->getControllerId() == poland) {
      sx = c->x;
      sy = c->y;
      break;
    }
  int x = -1, y = -1;
  for (auto _ : state) benchmark::DoNotOptimize(world.map->findWeakestEnemyNear(germany, sx, sy, 0, 8, x, y));
}
BENCHMARK(BM_FindWeakestEnemyNearRange8)->Unit(benchmark::kMicrosecond);

void BM_AirSuperiorityRatio300AirUnits(benchmark::State& state) {
  ScenarioBench world;
  const cCountry& germany = *countryById(world.idOf(L"Germany"));
  int i = 0;
  for (auto _ : state) {
    // Each iteration asks about another hex, (1, 7), (2, 14) and so on, wrapped to the map, so the
    // time is an average over many places and not that of one spot.
    ++i;
    benchmark::DoNotOptimize(germany.getAirSuperiorityRatio(i % world.map->getWidth(), (i * 7) % world.map->getHeight()));
  }
}
BENCHMARK(BM_AirSuperiorityRatio300AirUnits)->Unit(benchmark::kMicrosecond);

// The whole check after a load: map, countries, relations and cities.
void BM_WorldInvariantsBundledScenario(benchmark::State& state) {
  ScenarioBench world;
  // The view only points into the world, so the world must outlive it.
  const sWorldView view{world.map.get(), &world.countries, &world.relations, &world.cities};
  std::vector<std::wstring> problems;
  for (auto _ : state) {
    // Emptied on each pass, so the list does not grow with the number of iterations and holds only
    // the last pass's findings after the loop.
    problems.clear();
    benchmark::DoNotOptimize(vsk::checkWorldInvariants(view, problems));
  }
  // Checked outside the timed loop. A broken world turns the run into an error, so that its time
  // is not taken for that of a sound scenario.
  if (!problems.empty()) state.SkipWithError("the bundled world breaks an invariant");
}
BENCHMARK(BM_WorldInvariantsBundledScenario)->Unit(benchmark::kMicrosecond);

}  // namespace
