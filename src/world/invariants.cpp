/*
 * Checks a loaded world against its rules and turns each breach into a line of text.
 * checkWorldInvariants makes one Checker and hands it to a check function per part of the world;
 * these report through fail, range and finite, which append to the caller's list and clear one
 * shared flag. Nothing in the world is changed, and a breach doesn't end the run, so one pass
 * gathers problems from several files. Some rules span two parts, such as a city and its hex, and
 * are checked only when both are given.
 */
#include "world/invariants.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/format.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/country/saved_ranges.h"
#include "world/map.h"
#include "world/sea_graph.h"

namespace vsk {
namespace {

// Collects the broken rules of one run. It holds the caller's vector by reference, so that vector
// must outlive it, and ok_ covers this run only: lines already in the vector don't make ok()
// false.
class Checker {
 public:
  explicit Checker(std::vector<std::wstring>& problems) : problems_(problems) {}

  template <class... A>
  void fail(const char* fmt, const A&... a) {
    problems_.push_back(format(fmt, a...));
    ok_ = false;
  }
  // An int field that must lie in lo..hi. `where` names the record; it is
  // called only for a broken rule (the check runs after every load).
  template <class Where>
  void range(const char* file, const Where& where, const char* field, long long v, long long lo, long long hi) {
    // Both bounds are inclusive. Values travel as long long so that narrow hex fields and plain
    // ints share one check.
    if (v < lo || v > hi) fail("%hs: %s: %hs is %lld, outside %lld..%lld", file, where(), field, v, lo, hi);
  }
  // The floating-point twin of range. NaN compares false with both bounds and would slip through
  // them, so isfinite is asked first.
  template <class Where>
  void finite(const char* file, const Where& where, const char* field, double v, double lo, double hi) {
    if (!std::isfinite(v) || v < lo || v > hi)
      fail("%hs: %s: %hs is %hs, outside %hs..%hs", file, where(), field, saved_range::shownValue(v),
           saved_range::shownValue(lo), saved_range::shownValue(hi));
  }
  bool ok() const { return ok_; }

 private:
  std::vector<std::wstring>& problems_;
  bool ok_ = true;
};

// Relies on map.hexes holding width * height entries, row after row. The graph may be null, and
// then sea zones go unchecked.
void checkMap(Checker& c, const cMap& map, int countries, const cSeaGraph* graph) {
  for (int y = 0; y < map.height; ++y) {
    for (int x = 0; x < map.width; ++x) {
      const cHex& h = map.hexes[static_cast<std::size_t>(y) * map.width + x];
      const auto where = [&] { return format(L"hex (%d, %d)", x, y); };
      c.range("map.ksx", where, "terrain", h.terrain, 0, 7);
      c.range("map.ksx", where, "weather", h.weather, 0, 2);
      // Country IDs start at 1, so 0 passes here as "no country": with 5 countries, 0..5 is
      // accepted and 6 is reported.
      c.range("map.ksx", where, "controller", h.controller, 0, countries);
      c.range("map.ksx", where, "owner", h.owner, 0, countries);
      c.range("map.ksx", where, "original owner", h.originalOwner, 0, countries);
      c.range("map.ksx", where, saved_range::kHexFortLevel.field, h.fortLevel, saved_range::kHexFortLevel.lowest(),
              saved_range::kHexFortLevel.highest());
      // Zone 0 means no sea node, so the range starts at 0 and ends at the number of nodes.
      if (graph) c.range("map.ksx", where, "sea zone", h.seaNodeId, 0, static_cast<long long>(graph->size()));
      // Each hex stores its own coordinates, and they must agree with its place in the grid. The
      // braces widen them to int for the %d in the format.
      if (h.x != x || h.y != y) c.fail("map.ksx: %s: the hex says it is (%d, %d)", where(), int{h.x}, int{h.y});
    }
  }
}

// Takes `countries` as 0 when the country list isn't known, which turns off the supply table
// check. Without a map the checks on the city's hex are skipped.
void checkCities(Checker& c, const std::vector<cCity*>& cities, const cMap* map, int countries) {
  for (std::size_t i = 0; i < cities.size(); ++i) {
    const cCity* city = cities[i];
    const auto where = [&] { return format(L"city %s (%d, %d)", city->name, city->x, city->y); };
    namespace r = saved_range;
    c.range("cities.csv", where, r::kCityType.field, city->type, r::kCityType.lowest(), r::kCityType.highest());
    c.finite("cities.csv", where, r::kCityProduction.field, city->productionPoints, r::kCityProduction.lo,
             r::kCityProduction.hi);
    c.range("cities.csv", where, r::kCityVictoryPoints.field, city->victoryPoints, r::kCityVictoryPoints.lowest(),
            r::kCityVictoryPoints.highest());
    c.range("cities.csv", where, r::kCitySupply.field, city->supply, r::kCitySupply.lowest(),
            r::kCitySupply.highest());
    if (city->name.empty()) c.fail("cities.csv: %s: the name is empty", where());
    // An empty table is accepted. A filled one must have exactly one entry per country.
    if (countries > 0 && city->supplyByCountry.size() != static_cast<std::size_t>(countries) &&
        !city->supplyByCountry.empty())
      c.fail("cities.csv: %s: supply is kept for %d countries, not %d", where(),
             static_cast<int>(city->supplyByCountry.size()), countries);
    if (!map) continue;
    // The position is tested before getHex, so a city off the map is reported and then left alone
    // instead of being looked up.
    const cHex* hex = map->isInside(city->x, city->y) ? map->getHex(city->x, city->y) : nullptr;
    if (!hex) {
      c.fail("cities.csv: %s: the hex is outside the %dx%d map", where(), map->width, map->height);
      continue;
    }
    if (!hex->isLand()) c.fail("cities.csv: %s: the hex is water", where());
    // A hex points to a single city. If two cities give the same position, at least one of them
    // finds a different pointer here and is reported.
    if (hex->city != city) c.fail("cities.csv: %s: another city stands on the same hex", where());
  }
}

void checkCountries(Checker& c, const std::vector<cCountry*>& countries) {
  for (std::size_t i = 0; i < countries.size(); ++i) {
    const cCountry& k = *countries[i];
    const auto where = [&] { return format(L"country %d (%s)", static_cast<int>(i + 1), k.name); };
    // Countries are found by position, so the entry at index 0 must have ID 1, the one at index 1
    // ID 2, and so on.
    if (k.id != static_cast<int>(i + 1)) c.fail("countries.csv: %s: the ID is %d", where(), k.id);
    if (k.name.empty()) c.fail("countries.csv: country %d: the name is empty", static_cast<int>(i + 1));
    // The ranges come from the shared saved_range tables, so a field added there is checked here
    // with no further change.
    forEachRangedField(k, [&](const sSavedRange& range, const auto& field) {
      c.finite("countries.csv", where, range.field, saved_range::valueOf(field), range.lo, range.hi);
    });
    forEachRangedAiField(k.aiData, [&](const sSavedRange& range, const auto& field) {
      c.finite("ai_data.csv", where, range.field, saved_range::valueOf(field), range.lo, range.hi);
    });
  }
}

// Looks at every ordered pair, since a's casualties against b are a separate cell from b's against
// a.
void checkRelations(Checker& c, const cRelations& relations, int countries) {
  if (relations.count() != countries) {
    c.fail("relations.csv: the table holds %d countries, countries.csv %d", relations.count(), countries);
    // The loops below index the table by country ID, so a table of another size is reported once
    // and not walked.
    return;
  }
  for (int a = 1; a <= countries; ++a) {
    if (relations.cell(a, a).atWar) c.fail("relations.csv: country %d is at war with itself", a);
    for (int b = 1; b <= countries; ++b) {
      const float v = relations.cell(a, b).casualties;
      // A NaN is not below 0, so it needs the isfinite test to be caught.
      if (!std::isfinite(v) || v < 0)
        c.fail("losses.csv: country %d against %d: the casualties are %g, not 0 or more", a, b, double{v});
    }
  }
}

void checkCommanders(Checker& c, const std::vector<cCommander*>& commanders, int countries) {
  std::set<int> ids;
  for (const cCommander* k : commanders) {
    const auto where = [&] { return format(L"commander %d (%s)", k->id, k->name); };
    // insert returns false in .second for an ID already in the set, so the second and later
    // holders of an ID are reported, not the first.
    if (!ids.insert(k->id).second) c.fail("commanders.csv: %s: the ID is used twice", where());
    // Starts at 1, unlike a hex's controller: a commander must belong to a country.
    c.range("commanders.csv", where, "country", k->countryId, 1, countries);
    c.range("commanders.csv", where, "kind", k->kind, 0, 2);
    c.range("commanders.csv", where, "state", k->state, cCommander::kNotAssigned, cCommander::kAssigned);
    c.range("commanders.csv", where, "skill", k->skill, saved_range::kCommanderSkill.lowest(),
            saved_range::kCommanderSkill.highest());
    c.range("commanders.csv", where, "experience", k->experience, saved_range::kCommanderExperience.lowest(),
            saved_range::kCommanderExperience.highest());
  }
}

void checkSeaGraph(Checker& c, const cSeaGraph& graph, const cMap* map) {
  for (const sWezelGrafuMorz& n : graph.nodes()) {
    const auto where = [&] { return format(L"node %d", n.id); };
    namespace r = saved_range;
    c.range("sea_nodes.csv", where, r::kPortSizeMax.field, n.sizeMax, r::kPortSizeMax.lowest(), r::kPortSizeMax.highest());
    // The current size is held below the port's own maximum as well as the general limit: with
    // sizeMax 3, a current size of 4 is reported even if the general limit is higher.
    c.range("sea_nodes.csv", where, r::kPortSizeCurrent.field, n.sizeCurrent, r::kPortSizeCurrent.lowest(),
            std::min(n.sizeMax, static_cast<int>(r::kPortSizeCurrent.highest())));
    for (const sSeaEdge& e : n.edges) {
      if (e.to == n.id) c.fail("sea_edges.csv: %s: an edge leads back to the node", where());
      if (!graph.isValidId(e.to)) c.fail("sea_edges.csv: %s: an edge leads to node %d, which does not exist", where(), e.to);
      // A gateX of -1 marks an edge without a gate, which has no position to test.
      if (e.gateX != -1 && map && !map->isInside(e.gateX, e.gateY))
        c.fail("sea_edges.csv: %s: the gate (%d, %d) is outside the map", where(), e.gateX, e.gateY);
    }
  }
}

}  // namespace

// Each part is checked only if its pointer is set; relations and commanders also need the country
// list, as their rules depend on the number of countries.
bool checkWorldInvariants(const sWorldView& w, std::vector<std::wstring>& problems) {
  Checker c(problems);
  // With no country list, hex owners are still held to 0..255.
  const int countries = w.countries ? static_cast<int>(w.countries->size()) : 255;
  if (w.map) checkMap(c, *w.map, countries, w.seaGraph);
  if (w.cities) checkCities(c, *w.cities, w.map, w.countries ? countries : 0);
  if (w.countries) checkCountries(c, *w.countries);
  if (w.relations && w.countries) checkRelations(c, *w.relations, countries);
  if (w.commanders && w.countries) checkCommanders(c, *w.commanders, countries);
  if (w.seaGraph) checkSeaGraph(c, *w.seaGraph, w.map);
  return c.ok();
}

}  // namespace vsk
