/*
 * Answers questions about a city and the hexes round it, and reads and writes the cities file. A
 * city keeps its place as coordinates, while its controller, owner and unit are looked up on its
 * hex of the current map at each call, so without a map the getters give 0 or null.
 * readCitiesFile() links every hex to its city and hands the cities to the caller's list, which
 * owns them; citiesFileText() writes the same eight fields back in the same order.
 */
#include "world/city.h"

#include <cmath>
#include <memory>
#include <type_traits>

#include "core/csv.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/textbase.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/country/saved_ranges.h"
#include "world/map.h"
#include "world/world_host.h"

namespace {

// The text of a key in the text base.
std::wstring cityText(const char* key) { return textBase().getText(key); }

// Without a world nobody is at war.
bool isAtWar(int a, int b) {
  cWorldHost* host = worldHost();
  return host && host->getRelations().isAtWar(a, b);
}

// The hex is held by the country or one of its allies.
bool isFriendlyFor(const cCountry& country, int controller) {
  // Controller 0 means no country and is friendly to nobody, so it is ruled out before the
  // alliance is asked.
  return controller != 0 && (controller == country.id || country.isAlliedWith(controller));
}

}  // namespace

namespace {
// The hex of the city on the current map, null without one; the getters
// below read it in place.
inline cHex* cityHexOf(const cCity& city) {
  // A map without a width has no hexes yet, so it is treated like no map.
  cMap* map = currentMap();
  return map && map->getWidth() > 0 ? map->getHex(city.x, city.y) : nullptr;
}
}  // namespace

cHex* cCity::hex() const { return cityHexOf(*this); }

int cCity::getControllerId() const {
  const cHex* h = cityHexOf(*this);
  return h ? h->controller : 0;
}

int cCity::getOwnerId() const {
  const cHex* h = cityHexOf(*this);
  return h ? h->owner : 0;
}

int cCity::getOriginalOwnerId() const {
  const cHex* h = cityHexOf(*this);
  return h ? h->originalOwner : 0;
}

std::wstring cCity::getTypeText() const {
  static const char* const keys[] = {"city_type_regular_supply", "city_type_regular", "city_type_port_supply",
                                     "city_type_port", "city_type_resources"};
  // A type outside the table is sent through the text base under an error key, so the array is not
  // read past its ends.
  const char* key = type >= 0 && type <= 4 ? keys[type] : "error:_city_of_unknown_type!";
  return cityText(key);
}

// Tries the city's own hex first, then takes the first free friendly land neighbour in direction
// order. Column and row stay -1 when there is none, which callers must test for.
void cCity::findDeployHex(const cCountry& country, int& column, int& row) const {
  column = -1;
  row = -1;
  cMap* map = currentMap();
  const cHex* h = hex();
  if (!map || !h) return;
  if (isFriendlyFor(country, h->controller) && !h->unit) {
    column = x;
    row = y;
    return;
  }
  for (int dir = 0; dir < 6; ++dir) {
    const cHex* n = map->getNeighbour(x, y, dir);
    if (n && n->isLand() && isFriendlyFor(country, n->controller) && !n->unit) {
      column = n->x;
      row = n->y;
      return;
    }
  }
}

bool cCity::allLandNeighboursOccupied() const {
  cMap* map = currentMap();
  // No map means no free place, hence true. Sea and missing neighbours do not count as places
  // either.
  if (!map) return true;
  for (int dir = 0; dir < 6; ++dir) {
    const cHex* n = map->getNeighbour(x, y, dir);
    if (n && n->isLand() && !n->unit) return false;
  }
  return true;
}

// A city is besieged only with a unit inside and no way out: one free land neighbour, or one unit
// not at war with the controller, ends the siege. Empty sea and missing neighbours are passed
// over.
bool cCity::isBesieged() const {
  cMap* map = currentMap();
  const cHex* h = hex();
  if (!map || !h || !h->unit) return false;
  int enemies = 0;
  for (int dir = 0; dir < 6; ++dir) {
    const cHex* n = map->getNeighbour(x, y, dir);
    if (!n) continue;
    if (n->unit) {
      if (!isAtWar(n->unit->countryId, h->controller)) return false;
      ++enemies;
    } else if (n->isLand()) {
      return false;
    }
  }
  // Two enemies and four empty sea hexes make a siege; one enemy and five sea hexes do not.
  return enemies >= 2;
}

bool cMap::isEnemyUnitNear(int countryId, int column, int row) const {
  const auto enemyOn = [&](const cHex* h) { return h && h->unit && isAtWar(h->unit->countryId, countryId); };
  // The position is checked before getHex(), so one off the map skips its own hex and goes on to
  // the neighbours.
  if (isInside(column, row) && enemyOn(getHex(column, row))) return true;
  for (int dir = 0; dir < 6; ++dir)
    if (enemyOn(getNeighbour(column, row, dir))) return true;
  return false;
}

namespace vsk {

void readCitiesFile(const std::filesystem::path& path, cMap& map, std::vector<cCity*>& cities) {
  logLine(L"Opening the cities file " + shownPath(path));
  cCsvReader reader;
  if (!reader.openPath(path)) fatalCannotOpen(path);

  // The cities of an earlier reading are deleted here. A hex is cleared first, and only if it
  // still points to that very city, so no hex is left with a deleted one.
  for (cCity* old : cities) {
    if (!old) continue;
    if (map.isInside(old->x, old->y) && map.getHex(old->x, old->y)->city == old) map.getHex(old->x, old->y)->city = nullptr;
    delete old;
  }
  cities.clear();

  LogLimit lines(L"cities.csv");
  while (!reader.isAtEnd()) {
    const int fields = reader.readRecord(false);
    if (fields == 0) continue;
    const int line = reader.linesRead;
    // Further fields are ignored, which also lets through the semicolon that citiesFileText() puts
    // at the end of each line.
    if (fields < 8) fatalError(format(L"ERROR: cities.csv line %i has %i fields, 8 expected", line, fields), 1);
    if (reader.malformedText)
      fatalError(format(L"ERROR: cities.csv line %i: a field is not valid UTF-8 text", line), 1);
    const auto& f = reader.fields;
    // The pointer owns the city until all checks are passed, so leaving early frees it.
    auto city = std::make_unique<cCity>();
    // The name is shown and logged wherever the city is: a name of
    // megabytes would cost that much each time.
    city->name = nameWithin(f[0], cCity::kMaxNameLength, line, lines);
    const NumberReader numbers("cities.csv", line, &lines);
    city->x = numbers.anyInt(f[1], "Hex X");
    city->y = numbers.anyInt(f[2], "Hex Y");
    city->type = numbers.anyInt(f[3], "Type");
    city->victoryPoints = numbers.anyInt(f[4], "Victory Points");
    // Limits of 1e30 lie within a float's range, so a value inside them survives the cast.
    city->productionPoints = static_cast<float>(numbers.real(f[5], "Production", -1e30, 1e30));
    city->supply = numbers.anyInt(f[6], "Supply");
    city->productionPointsLostToBombing = numbers.anyInt(f[7], "Production Points Losses");
    if (!map.isInside(city->x, city->y)) {
      // Placing it on hex (0, 0) would hand that hex a city it does not have.
      fatalError(format("ERROR: cities.csv line %i: the city %s lies outside the map at (%i, %i)", line, city->name,
                        city->x, city->y),
                 1);
    }
    cHex& hex = *map.getHex(city->x, city->y);
    if (!hex.isLand())
      fatalError(format(L"ERROR: cities.csv line %i: the city %s stands on the water hex (%i, %i)", line, city->name,
                        city->x, city->y),
                 1);
    if (hex.city)
      fatalError(format(L"ERROR: cities.csv line %i: the city %s stands on the hex (%i, %i) of %s", line, city->name,
                        city->x, city->y, hex.city->name),
                 1);
    // A wrong type stops the reading instead of being clamped, since the nearest valid type would
    // be another kind of city.
    if (!saved_range::kCityType.holds(city->type))
      fatalError(format(L"ERROR: cities.csv line %i: Type is %i, outside %lli..%lli", line, city->type,
                        saved_range::kCityType.lowest(), saved_range::kCityType.highest()),
                 1);
    if (!std::isfinite(city->productionPoints))
      fatalError(format(L"ERROR: cities.csv line %i: Production is not a number", line), 1);
    // Values out of range are harmless once clamped.
    // The warning quotes the field as the file writes it.
    auto clampValue = [&](const sSavedRange& range, auto& value, const std::wstring& text) {
      if (range.holds(value)) return;
      const double used = range.held(value);
      // The limit applies to the warnings alone; the value is clamped below whether or not a line
      // is logged.
      if (lines.admit(range.field))
        logFormat(L"WARNING: cities.csv line %i: %hs is %s, outside %g..%g; read as %g", line, range.field,
                  quotedField(text), range.lo, range.hi, used);
      saved_range::hold(range, value);
    };
    clampValue(saved_range::kCityVictoryPoints, city->victoryPoints, f[4]);
    clampValue(saved_range::kCityProduction, city->productionPoints, f[5]);
    clampValue(saved_range::kCitySupply, city->supply, f[6]);
    // The link is set only after the checks, and it is what lets the test above catch a later line
    // naming the same hex.
    hex.city = city.get();
    logFormat("Added city: %s", city->name);
    // From here the list owns the city. The name is logged first because release() empties the
    // pointer.
    cities.push_back(city.release());
  }
  if (cities.empty()) fatalError(L"ERROR: cities.csv holds no city", 1);
}

std::string citiesFileText(const std::vector<cCity*>& cities) {
  std::wstring text =
      L"#Name;Hex X;Hex Y;Type [0=supply 1=normal 2=supply+port 3=port 4=resources];Victory Points;Production "
      L"Points;Supply;Production Points Losses In Strategic Bombardment";
  for (const cCity* c : cities) {
    // The line break comes before each city, so the text ends without one.
    text += L"\r\n";
    text += format("%s;%i;%i;%i;%i;%s;%i;%i;", c->name, c->x, c->y, c->type, c->victoryPoints,
                   formatFixedOrExact(c->productionPoints), c->supply, c->productionPointsLostToBombing);
  }
  return toUtf8(text);
}

void writeCitiesFile(const std::filesystem::path& path, const std::vector<cCity*>& cities) {
  logLine(L"Opening file for writing...");
  logLine(shownPath(path));
  // The whole text is written in one call, so the success line below is logged only after the
  // writing is done.
  if (!writeWholeFile(path, citiesFileText(cities))) {
    fatalError(L"Error opening file for writing", 1);
  }
  logLine(L"File opened OK");
}

}  // namespace vsk
