#include "world/supply.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <list>
#include <utility>

#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/textbase.h"
#include "framework/random.h"
#include "world/hex_geometry.h"
#include "platform/presentation.h"
#include "rules/consts.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/naval_rules.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/world_host.h"

namespace {

// Rule slots.
constexpr int kSlotMaximumSupply = 407;             // SupplyLevels/MaximumSupply
constexpr int kSlotStepCostUnitType2 = 96 + 8 * 2;  // MovementCostForLandUnitsOn<terrain>/UnitType2
constexpr int kSlotMulberrySupply = 1208;           // Mulberry/SupplyGeneratedByMulberry (float)
constexpr int kSlotNoSupplyTurns = 1225;            // TurnsWithoustSupplyModifier/NoSupply
constexpr int kSlotShipMaximum = 1288;              // SupplyFromShips/Maximum
constexpr int kSlotShipRange = 1289;                // SupplyFromShips/Range
constexpr int kSlotShipFriendly40 = 1290;           // SupplyFromShipsValue/FriendlyUnitType40..45
constexpr int kSlotShipEnemy40 = 1296;              // SupplyFromShipsValue/EnemyUnitType40..45
constexpr int kSlotAiNavalInvasion = 1315;          // MaximumSupply/AfterNavalInvasionForAICountries
constexpr int kSlotRailShare = 1320;                // RailroadSupply/SupplyPartWithNoRailroadLandConnectionWithMSS
constexpr int kSlotBomberMax = 1649;                // SupplyFromBombers/MaxValue
constexpr int kSlotBomberChance = 1650;             // .../ChanceOfSupplyForBomberStrengthPoint
constexpr int kSlotBomberAmount = 1651;             // .../SupplyPerBomberStrengthPoint

cWorldHost* host() { return worldHost(); }

template <class T>
const T& orEmpty(const T* list) {
  static const T empty;
  return list ? *list : empty;
}
const std::list<cJednostkaLadowa*>& landUnits() { return orEmpty(host() ? host()->getLandUnits() : nullptr); }
const std::list<cJednostkaLotnicza*>& airUnits() { return orEmpty(host() ? host()->getAirUnits() : nullptr); }
const std::vector<cCity*>& cities() { return orEmpty(host() ? host()->getCities() : nullptr); }

// The country of a unit, null for an ID outside 1..N: such a unit is left
// out of every supply pass.
const cCountry* countryOf(const cUnit* unit) { return unit ? countryById(unit->countryId) : nullptr; }

int maximumSupply(const cCountry& c) { return c.rules.intAt(kSlotMaximumSupply); }

bool isSupplyingType(const cCity* city) { return city && city->type >= cCity::kSupply && city->type <= cCity::kPort; }
bool isSourceType(const cCity* city) {
  return city && (city->type == cCity::kSupply || city->type == cCity::kSupplyPort);
}

// The supply cities a group's cities draw full supply from by rail, one per
// rail network: the country's own supply cities in the group (the first one
// found leads), else its alliance leader's (the last one found leads), else
// for a neutral its own (the last one found leads). Every one counts, so an
// encircled supply city cut off from the rest does not leave the country's
// other cities on the share given without a rail link.
std::vector<cCity*> groupRailheads(const sTopographyGroup& g, int alliance, int leader, int countryId) {
  std::vector<cCity*> own, leaders;
  for (cCity* x : g.cities) {
    if (!isSourceType(x)) continue;
    const int controller = x->getControllerId();
    if (controller == countryId)
      own.push_back(x);
    else if (alliance != 0 && leader != 0 && controller == leader)
      leaders.push_back(x);
  }
  // The one that leads is the one the walk in the group's order settles on.
  const bool ownLeads = alliance != 0 && !own.empty();
  std::vector<cCity*> found = !own.empty() ? std::move(own) : std::move(leaders);
  if (found.empty()) return found;
  if (!ownLeads) std::reverse(found.begin(), found.end());
  std::vector<cCity*> railheads{found.front()};
  for (std::size_t i = 1; i < found.size(); ++i) {
    cCity* s = found[i];
    if (std::none_of(railheads.begin(), railheads.end(),
                     [&](cCity* r) { return areCitiesRailConnected(r, s, countryId); }))
      railheads.push_back(s);
  }
  return railheads;
}

int offerOf(const cCity* city, int countryId) {
  const auto index = static_cast<std::size_t>(countryId - 1);
  return countryId >= 1 && index < city->supplyByCountry.size() ? city->supplyByCountry[index] : 0;
}

void setOffer(cCity* city, int countryId, int value) {
  if (countryId < 1) return;
  const auto index = static_cast<std::size_t>(countryId - 1);
  if (index >= city->supplyByCountry.size()) city->supplyByCountry.resize(index + 1, 0);
  city->supplyByCountry[index] = value;
}

// A land unit keeps turns without supply; an air unit never waits.
bool isLandUnit(const cJednostka* u) { return u->kind == kUnitKindLand; }

void showStatus(const char* key) { vsk::presentation().setStatusLine(textBase().getText(key)); }

}  // namespace

// --- scratch grid ------------------------------------------------------------

void sMapIntGrid::allocate() {
  const cMap* map = currentMap();
  allocate(map ? map->getWidth() : 0, map ? map->getHeight() : 0);
}

void sMapIntGrid::allocate(int w, int h) {
  width = std::max(0, w);
  height = std::max(0, h);
  cells.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

void sMapIntGrid::clear() { std::fill(cells.begin(), cells.end(), 0); }

bool sMapIntGrid::allZero() const {
  return std::all_of(cells.begin(), cells.end(), [](int v) { return v == 0; });
}

// --- city groups ---------------------------------------------------------------

// The walks from the units set back every label they wrote; only the floods
// of the city groups leave marks behind.
void cSupplyCalculator::clearGrid() {
  if (!gridMarked_) return;
  grid.clear();
  gridMarked_ = false;
}

bool cSupplyCalculator::isFreeHexOfAlliance(int column, int row, int alliance, bool railOnly) {
  cMap* map = currentMap();
  if (!map || !grid.isInside(column, row) || !map->isInside(column, row)) return false;
  const cHex& h = *map->getHex(column, row);
  if (h.controller == 0 || (railOnly && h.railroad == 0)) return false;
  const cCountry* c = countryById(h.controller);
  if (!c || !c->isMemberOfAlliance(alliance)) return false;
  return grid.at(column, row) != 1;
}

bool cSupplyCalculator::isFreeHexOfCountry(int column, int row, int countryId, bool railOnly) {
  cMap* map = currentMap();
  if (!map || !grid.isInside(column, row) || !map->isInside(column, row)) return false;
  const cHex& h = *map->getHex(column, row);
  if (h.controller == 0 || (railOnly && h.railroad == 0)) return false;
  if (h.controller != countryId) return false;
  return grid.at(column, row) != 1;
}

// Which controllers a group or search of the alliance (1..3), or of the
// country when alliance is -1, may cross; never controller 0.
void cSupplyCalculator::fillScopeTable(int alliance, int countryId, std::vector<std::uint8_t>& allowed) {
  allowed.assign(256, 0);
  for (int k = 1; k < 256; ++k) {
    if (alliance == -1) {
      allowed[static_cast<std::size_t>(k)] = k == countryId;
    } else {
      const cCountry* c = countryById(k);
      allowed[static_cast<std::size_t>(k)] = c && c->isMemberOfAlliance(alliance);
    }
  }
}

void cSupplyCalculator::floodCityGroup(cCity* startCity, int alliance, int countryId, sTopographyGroup& outGroup,
                                       bool railOnly) {
  fillScopeTable(alliance, countryId, floodAllowed_);
  floodGroup(startCity, alliance, countryId, outGroup, railOnly);
}

// The flood reads the table floodAllowed_ holds for the scope; where the
// grid does not match the map it asks isFreeHexOf* hex by hex.
void cSupplyCalculator::floodGroup(cCity* startCity, int alliance, int countryId, sTopographyGroup& outGroup,
                                   bool railOnly) {
  cMap* map = currentMap();
  if (!map || !startCity || !grid.isInside(startCity->x, startCity->y)) return;
  const int width = map->getWidth(), height = map->getHeight();
  const bool sameGrid = width == grid.width && height == grid.height && floodAllowed_.size() == 256;
  outGroup.cities.push_back(startCity);
  gridMarked_ = true;
  grid.at(startCity->x, startCity->y) = 1;
  queue_.clear();
  queue_.push_back(startCity->x | (startCity->y << 16));
  int* const cells = grid.cells.data();
  const cHex* const hexes = map->hexes.data();
  const std::uint8_t* const allowed = floodAllowed_.data();
  for (std::size_t head = 0; head < queue_.size(); ++head) {
    const int x = queue_[head] & 0xFFFF, y = queue_[head] >> 16;
    for (int d = 0; d < 6; ++d) {
      const sHexCoord n = getNeighbourCoords(x, y, d);
      if (static_cast<unsigned>(n.x) >= static_cast<unsigned>(width) ||
          static_cast<unsigned>(n.y) >= static_cast<unsigned>(height))
        continue;
      bool free;
      if (sameGrid) {
        const auto ni = static_cast<std::size_t>(n.y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(n.x);
        const cHex& h = hexes[ni];
        free = allowed[h.controller] && (!railOnly || h.railroad != 0) && cells[ni] != 1;
      } else {
        free = alliance == -1 ? isFreeHexOfCountry(n.x, n.y, countryId, railOnly)
                              : isFreeHexOfAlliance(n.x, n.y, alliance, railOnly);
      }
      if (!free) continue;
      queue_.push_back(n.x | (n.y << 16));
      grid.at(n.x, n.y) = 1;
      cCity* city = map->getHex(n.x, n.y)->city;
      if (isSupplyingType(city)) outGroup.cities.push_back(city);
    }
  }
}

void cSupplyCalculator::buildCityGroups(int alliance, int countryId, tTopographyList& outList, bool railOnly) {
  outList.clear();
  if (alliance == -1)
    vsk::logFormat("Wyznaczam grupe miast dla kraju = %i", countryId);
  else
    vsk::logFormat("Wyznaczam grupe miast dla sojuszu = %i", alliance);
  clearGrid();
  cMap* map = currentMap();
  if (!map) return;
  fillScopeTable(alliance, countryId, floodAllowed_);
  for (cCity* city : cities()) {
    if (!city || !map->isInside(city->x, city->y) || !grid.isInside(city->x, city->y)) continue;
    const cHex& h = *map->getHex(city->x, city->y);
    const bool qualifies = floodAllowed_[h.controller] != 0;
    if (!qualifies || city->type == cCity::kResources || grid.at(city->x, city->y) == 1) continue;
    vsk::logFormat("Znalazlem sprzyjajace miasto: %s, rozpoczynam tworzenie grupy.", city->getName());
    outList.emplace_back();
    floodGroup(city, alliance, countryId, outList.back(), railOnly);
  }
}

// --- source search -------------------------------------------------------------

// The search reads a compact copy of what it needs of each hex: the terrain's
// cost column, whether the scope may cross it, whether a supplying city
// stands on it.
namespace {
constexpr std::uint8_t kCellTerrainMask = 0x07;
constexpr std::uint8_t kCellPassable = 0x08;
constexpr std::uint8_t kCellCity = 0x10;
}  // namespace

void cSupplyCalculator::prepareScope(int alliance, int countryId) {
  const cMap* map = currentMap();
  // Within one calculation the scope of an alliance (or a country) is made
  // again only when a hex's controller or unit was written since.
  const int scopeCountry = alliance == -1 ? countryId : 0;
  const bool kept = inCalculation_ && preparedScope_.valid && map && preparedScope_.map == map &&
                    preparedScope_.alliance == alliance && preparedScope_.countryId == scopeCountry &&
                    preparedScope_.writes == map->hexWrites.end() && cellInfo_.size() == grid.cells.size() &&
                    map->getWidth() == grid.width && map->getHeight() == grid.height;
  if (kept) return;
  // The countries take their turns in ID order, the alliances in turn: an
  // alliance's scope is set aside while another is in use, and serves again
  // when no hex was written since.
  if (inCalculation_ && preparedScope_.valid && preparedScope_.alliance >= 1 && preparedScope_.alliance <= 3) {
    sKeptScope& aside = keptScopes_[preparedScope_.alliance - 1];
    std::swap(aside.info, cellInfo_);
    std::swap(aside.cities, scopeCities_);
    aside.scope = preparedScope_;
  }
  preparedScope_.valid = false;
  if (inCalculation_ && map && alliance >= 1 && alliance <= 3) {
    sKeptScope& k = keptScopes_[alliance - 1];
    if (k.scope.valid && k.scope.map == map && k.scope.writes == map->hexWrites.end() &&
        k.info.size() == grid.cells.size() && map->getWidth() == grid.width && map->getHeight() == grid.height) {
      std::swap(k.info, cellInfo_);
      std::swap(k.cities, scopeCities_);
      preparedScope_ = k.scope;
      k.scope.valid = false;
      return;
    }
  }
  fillScopeTable(alliance, countryId, scopeAllowed_);
  cellInfo_.assign(grid.cells.size(), 0);
  scopeCities_.clear();
  if (!map || map->getWidth() != grid.width || map->getHeight() != grid.height) return;
  const std::size_t n = cellInfo_.size();
  const cHex* const hexes = map->hexes.data();
  // What does not hang on the scope (the terrain's column, a supplying city)
  // is read from the map once a calculation, and at every call outside one.
  if (!(inCalculation_ && cellTerrainReady_ && cellTerrain_.size() == n)) {
    cellTerrain_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      const cHex& h = hexes[i];
      // Terrain 0 takes the "Other" column, as does a code beyond the table.
      const unsigned terrain = h.terrain;
      std::uint8_t cell = terrain == kTerrainWater || terrain > 7 ? 7 : static_cast<std::uint8_t>(terrain - 1);
      if (isSupplyingType(h.city)) cell |= kCellCity;
      cellTerrain_[i] = cell;
    }
    cellTerrainReady_ = inCalculation_;
  }
  const std::uint8_t* const allowed = scopeAllowed_.data();
  const std::uint8_t* const terrain = cellTerrain_.data();
  std::uint8_t* const info = cellInfo_.data();
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t cell = terrain[i];
    if (allowed[hexes[i].controller]) cell |= kCellPassable;
    info[i] = cell;
    if ((cell & (kCellPassable | kCellCity)) == (kCellPassable | kCellCity)) scopeCities_.push_back(static_cast<int>(i));
  }
  preparedScope_ = {true, map, alliance, scopeCountry, map->hexWrites.end()};
}

void cSupplyCalculator::prepareStepCosts(int countryId) {
  // The unit's country's costs serve both the entry test and the label; a
  // cost below 1 counts as 1 (a walk with a 0 cost would never end).
  const cCountry* c = countryById(countryId);
  for (int column = 0; column < 8; ++column) {
    const int cost = c ? c->rules.intAt(kSlotStepCostUnitType2 + column) : 1;
    stepCost_[column] = std::max(1, cost);
  }
}

// The scope (alliance or country) and the step costs are those the search in
// progress prepared.
bool cSupplyCalculator::canExtendSearch(int column, int row, int /*alliance*/, int /*countryId*/, int label) {
  if (!grid.isInside(column, row) || cellInfo_.size() != grid.cells.size()) return false;
  const auto i = static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.width) + static_cast<std::size_t>(column);
  const std::uint8_t info = cellInfo_[i];
  if (!(info & kCellPassable)) return false;
  const int current = grid.cells[i];
  return current == 0 || current > static_cast<long long>(label) + stepCost_[info & kCellTerrainMask];
}

sSupplySource cSupplyCalculator::findSource(cJednostka* unit, int alliance, int countryId, bool byDistance,
                                            long long enough) {
  (void)alliance;
  sSupplySource result{unit, nullptr, 0};
  const cCountry* country = countryById(countryId);
  cMap* map = currentMap();
  if (!country || !map || map->getWidth() != grid.width || map->getHeight() != grid.height ||
      !grid.isInside(unit->hexX, unit->hexY) || cellInfo_.size() != grid.cells.size())
    return result;
  prepareStepCosts(countryId);
  const int limit = maximumSupply(*country);
  const int width = grid.width, height = grid.height;
  int* const labels = grid.cells.data();
  const std::uint8_t* const info = cellInfo_.data();

  const int startIndex = unit->hexY * width + unit->hexX;
  long long best = 0;
  cCity* here = map->hexes[static_cast<std::size_t>(startIndex)].city;
  if (isSupplyingType(here)) {
    result.city = here;
    if (!byDistance) best = offerOf(here, countryId);
  }

  // Neighbours north, south, north-east, south-east, south-west, north-west
  // (even columns half a hex lower).
  static constexpr int kDx[6] = {0, 0, 1, 1, -1, -1};
  static constexpr int kDyEven[6] = {-1, 1, 0, 1, 1, 0};
  static constexpr int kDyOdd[6] = {-1, 1, -1, 0, 0, -1};

  // The walk list holds (column, row) packed as column | row << 16.
  walk_.clear();
  walk_.push_back(unit->hexX | (unit->hexY << 16));
  bool done = false;
  for (std::size_t i = 0; i < walk_.size() && !done; ++i) {
    const int x = walk_[i] & 0xFFFF, y = walk_[i] >> 16;
    const int m = labels[y * width + x];
    if (m > limit) continue;
    const int* dy = (x & 1) ? kDyOdd : kDyEven;
    for (int d = 0; d < 6; ++d) {
      const int nx = x + kDx[d], ny = y + dy[d];
      if (static_cast<unsigned>(nx) >= static_cast<unsigned>(width) ||
          static_cast<unsigned>(ny) >= static_cast<unsigned>(height))
        continue;
      const int ni = ny * width + nx;
      const std::uint8_t cell = info[ni];
      if (!(cell & kCellPassable)) continue;
      const long long label = static_cast<long long>(m) + stepCost_[cell & kCellTerrainMask];
      if (labels[ni] != 0 && labels[ni] <= label) continue;
      labels[ni] = label > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(label);
      walk_.push_back(nx | (ny << 16));
      if (!(cell & kCellCity)) continue;
      cCity* city = map->hexes[static_cast<std::size_t>(ni)].city;
      if (byDistance) {
        if (label <= limit) {
          result.city = city;
          result.distance = labels[ni];
        }
      } else {
        const long long w = static_cast<long long>(offerOf(city, countryId)) - label;
        if (w > best) {
          result.city = city;
          result.distance = labels[ni];
          best = w;
          // Only a greater value replaces a city: nothing beats the most
          // any city can give.
          if (best >= enough) {
            done = true;
            break;
          }
        }
      }
    }
  }
  for (int at : walk_) labels[(at >> 16) * width + (at & 0xFFFF)] = 0;
  return result;
}

sSupplySource cSupplyCalculator::findSourceByDistance(cJednostka* unit, int alliance, int countryId) {
  prepareScope(alliance, countryId);
  return findSource(unit, alliance, countryId, true);
}

sSupplySource cSupplyCalculator::findSourceBySupply(cJednostka* unit, int alliance, int countryId) {
  prepareScope(alliance, countryId);
  return findSource(unit, alliance, countryId, false);
}

void cSupplyCalculator::determineUnitSources(int alliance, int countryId, tSupplySourceList& outList,
                                             bool byDistance) {
  vsk::logLine(byDistance ? L"Wyznaczanie zrodel zaop jednostek wg odleglosci"
                          : L"Wyznaczanie zrodel zaop jednostek wg zaopatrzenia");
  clearGrid();
  prepareScope(alliance, countryId);
  auto consider = [&](cJednostka* unit, bool land) {
    const cCountry* c = countryOf(unit);
    if (!c || unit->type == unit_type::kMulberry) return;
    const bool inScope = alliance == -1 ? unit->countryId == countryId : c->isMemberOfAlliance(alliance);
    if (!inScope) return;
    vsk::logFormatted(land ? "Szukam najbl. miasta dla jedn. ladowej: %s" : "Szukam najbl. miasta dla j. lot: %s",
                      unit->name);
    // The search runs with the costs and limit of the unit's own country.
    const sSupplySource s = findSource(unit, alliance, unit->countryId, byDistance);
    if (s.city)
      vsk::logFormatted("  zrodlo: %s, odleglosc %i", s.city->getName(), s.distance);
    else
      vsk::logLine(L"  jednostka nie dociera do zadnego wlasnego ani sojuszniczego miasta");
    outList.push_back(s);
  };
  for (cJednostkaLadowa* u : landUnits()) consider(u, true);
  for (cJednostkaLotnicza* u : airUnits()) consider(u, false);
}

void cSupplyCalculator::firstChoiceFor(int alliance, int scopeAlliance, int countryId, const tTopographyList& groups,
                                       tSupplySourceList& out) {
  if (convoyHook) {
    if (alliance != 0 && firstChoiceValid_[alliance - 1]) {
      out = firstChoice_[alliance - 1];
      return;
    }
    determineUnitSources(scopeAlliance, countryId, out, true);
    if (alliance != 0 && inCalculation_) {
      firstChoice_[alliance - 1] = out;
      firstChoiceValid_[alliance - 1] = true;
    }
    return;
  }
  cWorldHost* h = host();
  const cConvoysManager* convoys = h ? h->getConvoysManager() : nullptr;
  if (!convoys) return;
  const std::vector<cKonwoj*>& own = convoys->getConvoys(countryId);
  if (std::none_of(own.begin(), own.end(), [](const cKonwoj* k) { return k && k->type == cKonwoj::kSupply; })) return;
  // The convoys read of the first choice only which city group each of the
  // country's units draws from, and sum the units' costs city by city. A
  // unit on a hex its scope may enter walks only within that hex's group,
  // and keeps a city (the last one the walk entered within the supply
  // limit) exactly when one lies within the limit, or one stands on its own
  // hex. So the nearest city stands for it, from one search outward from
  // the cities, when its costs add up the same in any order (whole
  // numbers); else, and for a unit on a hex outside its scope, the walk
  // from the unit chooses.
  vsk::logLine(L"Wyznaczanie zrodel zaop jednostek wg odleglosci");
  clearGrid();
  prepareScope(scopeAlliance, countryId);
  const cCountry* country = countryById(countryId);
  std::vector<cJednostka*> units;
  for (cJednostka* u : unitsOf(countryId))
    if (u->type != unit_type::kMulberry) units.push_back(u);
  bool anyOrder = country != nullptr;
  for (const cJednostka* u : units) {
    const int slot = naval_rules::convoyUnitCostSlot(u->type);
    if (slot < 0 || !anyOrder) continue;
    const float cost = country->rules.floatAt(slot);
    anyOrder = cost == std::trunc(cost) && std::fabs(cost) * static_cast<float>(units.size()) < 16777216.0f;
  }
  cMap* map = currentMap();
  if (anyOrder && !units.empty()) searchFromCities(countryId, false);
  const bool searched = anyOrder && map && cityValue_.size() == grid.cells.size() &&
                        map->getWidth() == grid.width && map->getHeight() == grid.height;
  const int limit = country ? maximumSupply(*country) : 0;
  for (cJednostka* unit : units) {
    const bool inside = grid.isInside(unit->hexX, unit->hexY);
    const std::size_t at = inside ? static_cast<std::size_t>(unit->hexY) * grid.width + unit->hexX : 0;
    if (!searched || !inside || !(cellInfo_[at] & kCellPassable)) {
      out.push_back(findSource(unit, scopeAlliance, countryId, true));
      continue;
    }
    sSupplySource s{unit, nullptr, 0};
    const sStep step = bestStep(unit->hexX, unit->hexY);
    if (cCity* here = map->hexes[at].city; isSupplyingType(here))
      s.city = here;
    else if (step.city && step.value <= limit)
      s.city = step.city;
    if (s.city && s.city != map->hexes[at].city) s.distance = vsk::saturateToInt(step.value);
    if (sourceCheck.check) {
      // The walk's city must lie in the same group (or both have none).
      ++sourceCheck.compared;
      const sSupplySource fresh = findSource(unit, scopeAlliance, countryId, true);
      const auto groupOf = [&](const cCity* city) -> long long {
        if (!city) return -1;
        for (std::size_t g = 0; g < groups.size(); ++g)
          if (groups[g].contains(city)) return static_cast<long long>(g);
        return -2;
      };
      if (groupOf(fresh.city) != groupOf(s.city)) {
        ++sourceCheck.differed;
        vsk::logFormat("ERROR: first supply source of %s at (%i,%i) lies in another group than the walk's",
                       unit->name, unit->hexX, unit->hexY);
        s = fresh;
      }
    }
    out.push_back(s);
  }
}

namespace {
// Neighbours north, south, north-east, south-east, south-west, north-west
// (even columns half a hex lower), as the walk takes them.
constexpr int kStepDx[6] = {0, 0, 1, 1, -1, -1};
constexpr int kStepDyEven[6] = {-1, 1, 0, 1, 1, 0};
constexpr int kStepDyOdd[6] = {-1, 1, -1, 0, 0, -1};
}  // namespace

// A value no hex holds: unreached.
static constexpr long long kSupplyUnreached = std::numeric_limits<long long>::max();

void cSupplyCalculator::resetCitySearch() {
  const std::size_t n = cellInfo_.size();
  // Every hex starts unreached: the hexes the last search reached are set
  // back, or the whole grid when its size changed.
  if (cityValue_.size() == n && cityOf_.size() == n && cityTied_.size() == n) {
    for (std::size_t k = 0; k < searchReachedCount_; ++k) {
      const auto i = static_cast<std::size_t>(searchReached_[k]);
      cityValue_[i] = kSupplyUnreached;
      cityOf_[i] = nullptr;
      cityTied_[i] = 0;
    }
  } else {
    cityValue_.assign(n, kSupplyUnreached);
    cityOf_.assign(n, nullptr);
    cityTied_.assign(n, 0);
  }
  // A hex is listed once, when it first gets a value: n places serve.
  searchReachedCount_ = 0;
  if (searchReached_.size() < n) searchReached_.resize(n);
}

void cSupplyCalculator::searchFromCities(int countryId, bool byOffer) {
  resetCitySearch();
  cMap* map = currentMap();
  const cCountry* country = countryById(countryId);
  if (!country || !map || map->getWidth() != grid.width || map->getHeight() != grid.height ||
      cellInfo_.size() != grid.cells.size())
    return;
  prepareStepCosts(countryId);
  // By offer only values below 0 can beat a unit's start (an offer of 0 or
  // more, or no city); by distance only the supply limit counts.
  const long long bound = byOffer ? 0 : static_cast<long long>(maximumSupply(*country)) + 1;
  long long lowest = bound;
  searchSeeds_.clear();
  for (const int at : scopeCities_) {
    const auto i = static_cast<std::size_t>(at);
    cCity* city = map->hexes[i].city;
    const long long v = byOffer ? -static_cast<long long>(offerOf(city, countryId)) : 0;
    if (v >= bound) continue;
    cityValue_[i] = v;
    cityOf_[i] = city;
    searchSeeds_.push_back(static_cast<int>(i));
    searchReached_[searchReachedCount_++] = static_cast<int>(i);
    lowest = std::min(lowest, v);
  }
  // The values span the offers (or the supply limit): one list of hexes per
  // value, taken in order. Offers beyond any rule's reach (a damaged save)
  // take a heap of hex indices instead.
  constexpr long long kMostBuckets = 1 << 14;
  if (bound - lowest <= kMostBuckets)
    searchInLists(lowest, bound);
  else
    searchInHeap(bound);
}

// Settles a hex at its final value: every neighbour may step onto it, at
// its cost. Every step costs at least 1, so a hex's value, its city and
// whether it is tied are final once every hex of a lower value has been
// settled, whatever the order among equal values.
template <class Push>
inline void cSupplyCalculator::settleCitySearchHex(int x, int y, long long value, long long bound, Push&& push) {
  const int width = grid.width, height = grid.height;
  const std::uint8_t* const info = cellInfo_.data();
  const auto from = static_cast<std::size_t>(y * width + x);
  const long long reached = value + stepCost_[info[from] & kCellTerrainMask];
  if (reached >= bound) return;
  const int* dy = (x & 1) ? kStepDyOdd : kStepDyEven;
  for (int d = 0; d < 6; ++d) {
    const int nx = x + kStepDx[d], ny = y + dy[d];
    if (static_cast<unsigned>(nx) >= static_cast<unsigned>(width) ||
        static_cast<unsigned>(ny) >= static_cast<unsigned>(height))
      continue;
    const auto ni = static_cast<std::size_t>(ny * width + nx);
    long long& held = cityValue_[ni];
    if (reached < held) {
      if (held == kSupplyUnreached) searchReached_[searchReachedCount_++] = static_cast<int>(ni);
      held = reached;
      cityOf_[ni] = cityOf_[from];
      cityTied_[ni] = cityTied_[from];
      if (info[ni] & kCellPassable) push(reached, nx, ny);
    } else if (reached == held && (cityOf_[ni] != cityOf_[from] || cityTied_[from])) {
      cityTied_[ni] = 1;
    }
  }
}

void cSupplyCalculator::searchInLists(long long lowest, long long bound) {
  // One list of hexes per value, each a chain through one pool of entries
  // (the hex as column | row << 16, the next entry).
  const int width = grid.width;
  const auto count = static_cast<std::size_t>(bound - lowest);
  if (searchFirst_.size() < count) {
    searchFirst_.resize(count);
    searchLast_.resize(count);
  }
  std::fill_n(searchFirst_.begin(), count, -1);
  std::size_t used = 0;
  const auto push = [&](long long value, int x, int y) {
    if (2 * used + 2 > searchPool_.size()) searchPool_.resize(std::max<std::size_t>(4096, 2 * searchPool_.size()));
    const auto b = static_cast<std::size_t>(value - lowest);
    const int e = static_cast<int>(used++);
    searchPool_[2 * static_cast<std::size_t>(e)] = x | (y << 16);
    searchPool_[2 * static_cast<std::size_t>(e) + 1] = -1;
    if (searchFirst_[b] < 0)
      searchFirst_[b] = e;
    else
      searchPool_[2 * static_cast<std::size_t>(searchLast_[b]) + 1] = e;
    searchLast_[b] = e;
  };
  for (int at : searchSeeds_) push(cityValue_[static_cast<std::size_t>(at)], at % width, at / width);
  for (std::size_t b = 0; b < count; ++b) {
    // A settled hex adds only to later lists.
    const long long value = lowest + static_cast<long long>(b);
    for (int e = searchFirst_[b]; e >= 0; e = searchPool_[2 * static_cast<std::size_t>(e) + 1]) {
      const int hex = searchPool_[2 * static_cast<std::size_t>(e)];
      const int x = hex & 0xFFFF, y = hex >> 16;
      if (cityValue_[static_cast<std::size_t>(y * width + x)] == value) settleCitySearchHex(x, y, value, bound, push);
    }
  }
}

void cSupplyCalculator::searchInHeap(long long bound) {
  const int width = grid.width;
  using Item = std::pair<long long, int>;
  std::vector<Item> heap;
  for (int at : searchSeeds_) heap.emplace_back(cityValue_[static_cast<std::size_t>(at)], at);
  const auto later = [](const Item& a, const Item& b) { return a.first > b.first; };
  std::make_heap(heap.begin(), heap.end(), later);
  const auto push = [&](long long value, int x, int y) {
    heap.emplace_back(value, y * width + x);
    std::push_heap(heap.begin(), heap.end(), later);
  };
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), later);
    const auto [value, at] = heap.back();
    heap.pop_back();
    if (value == cityValue_[static_cast<std::size_t>(at)]) settleCitySearchHex(at % width, at / width, value, bound, push);
  }
}

cSupplyCalculator::sStep cSupplyCalculator::bestStep(int x, int y) const {
  sStep best;
  const int width = grid.width, height = grid.height;
  const int* dy = (x & 1) ? kStepDyOdd : kStepDyEven;
  for (int d = 0; d < 6; ++d) {
    const int nx = x + kStepDx[d], ny = y + dy[d];
    if (static_cast<unsigned>(nx) >= static_cast<unsigned>(width) ||
        static_cast<unsigned>(ny) >= static_cast<unsigned>(height))
      continue;
    const auto ni = static_cast<std::size_t>(ny * width + nx);
    if (!(cellInfo_[ni] & kCellPassable) || !cityOf_[ni]) continue;
    const long long v = cityValue_[ni] + stepCost_[cellInfo_[ni] & kCellTerrainMask];
    if (!best.city || v < best.value) {
      best.value = v;
      best.city = cityOf_[ni];
      best.tied = cityTied_[ni] != 0;
    } else if (v == best.value && (best.city != cityOf_[ni] || cityTied_[ni])) {
      best.tied = true;
    }
  }
  return best;
}

sSupplySource cSupplyCalculator::finalSource(cJednostka* unit, int scopeAlliance, int countryId) {
  sSupplySource result{unit, nullptr, 0};
  const cCountry* country = countryById(countryId);
  cMap* map = currentMap();
  const bool searched = country && map && map->getWidth() == grid.width && map->getHeight() == grid.height &&
                        cellInfo_.size() == grid.cells.size() && cityValue_.size() == grid.cells.size();
  if (!searched || !grid.isInside(unit->hexX, unit->hexY)) return result;
  const auto walk = [&] { return findSource(unit, scopeAlliance, countryId, false); };
  const auto keptWalk = [&](long long enough) {
    const int start = unit->hexY * grid.width + unit->hexX;
    auto [at, added] = finalWalks_.try_emplace(start);
    if (added) at->second = findSource(unit, scopeAlliance, countryId, false, enough);
    sSupplySource kept = at->second;
    kept.unit = unit;
    return kept;
  };
  // The start: the city on the unit's own hex, which a city further away
  // must beat.
  const std::size_t at = static_cast<std::size_t>(unit->hexY) * grid.width + unit->hexX;
  long long best = 0;
  if (cCity* here = map->hexes[at].city; isSupplyingType(here)) {
    result.city = here;
    best = offerOf(here, countryId);
  }
  bool unclear = best < 0;
  // The most any city gives the unit, from the search: the walk may stop
  // at the first city that gives it.
  long long enough = std::numeric_limits<long long>::max();
  const sStep step = bestStep(unit->hexX, unit->hexY);
  if (!unclear && step.city && -step.value > best) {
    const long long distance = step.value + offerOf(step.city, countryId);
    // Equal cities go to the one the walk meets first. The walk steps on
    // from a hex only within the supply limit, so it labels a city with its
    // distance exactly when the hex it enters the city from lies within the
    // limit (entering costs what the city's own hex costs), and never
    // otherwise.
    const bool cityInside = grid.isInside(step.city->x, step.city->y);
    const long long entry =
        cityInside ? stepCost_[cellInfo_[static_cast<std::size_t>(step.city->y) * grid.width + step.city->x] &
                               kCellTerrainMask]
                   : 0;
    if (step.tied || !cityInside || distance - entry > maximumSupply(*country)) {
      unclear = true;
      enough = -step.value;
    } else {
      result.city = step.city;
      result.distance = vsk::saturateToInt(distance);
    }
  }
  if (unclear) result = keptWalk(enough);
  if (sourceCheck.check) {
    ++sourceCheck.compared;
    const sSupplySource fresh = walk();
    if (fresh.city != result.city || fresh.distance != result.distance) {
      ++sourceCheck.differed;
      vsk::logFormat("ERROR: supply source of %s at (%i,%i) differs from the walk's", unit->name,
                     unit->hexX, unit->hexY);
      result = fresh;
    }
  }
  return result;
}

// --- one country ---------------------------------------------------------------

void cSupplyCalculator::executeConvoys(int countryId, const tTopographyList& groups,
                                       const tSupplySourceList& sources) {
  if (convoyHook) {
    convoyHook(countryId, groups, sources);
    return;
  }
  if (cWorldHost* h = host())
    if (cConvoysManager* convoys = h->getConvoysManager()) convoys->executeConvoys(countryId, groups, sources);
}

void cSupplyCalculator::supplyCountry(int countryId) {
  cCountry* country = countryById(countryId);
  if (!country) return;
  vsk::logFormat("=== %s liczy zaopatrzenie dla swoich jednostek ===", country->getLocalizedName());

  // Lists and leader.
  int alliance = 0;
  for (int a = 1; a <= 3 && alliance == 0; ++a)
    if (country->isMemberOfAlliance(a)) alliance = a;
  tTopographyList* groups = &neutralGroups;
  tSupplySourceList* sources = &neutralSources;
  int leader = 0;
  if (alliance != 0) {
    groups = &allianceGroups[alliance - 1];
    sources = &allianceSources[alliance - 1];
    const std::vector<cCountry*>& all = host()->getCountries();
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i] && all[i]->alliance == alliance + 3) {
        leader = static_cast<int>(i) + 1;
        break;
      }
    static const char* const kLeaderLines[3] = {"Liderem aliantow jest kraj o id=%i", "Liderem osi jest kraj o id=%i",
                                                "Liderem kominernu jest kraj o id=%i"};
    vsk::logFormat(kLeaderLines[alliance - 1], leader);
  } else {
    vsk::logFormat("%s to kraj neutralny.", country->getLocalizedName());
  }
  const int maxSupply = maximumSupply(*country);

  if (alliance == 0 && !country->isAtWarWithAnyone()) {
    supplyInPeace(*country, maxSupply);
    return;
  }
  offerCitySupply(*country, *groups, alliance, leader, maxSupply);
  vsk::logFormat("PRZED KONWOJAMI %s, STP obecne:%i  z konwojow z poprzedniej tury:%i",
                 country->getLocalizedName(), country->transportPoints, country->transportPointsInConvoys);
  chooseSources(countryId, alliance, *groups, *sources);
  vsk::logFormat("PO KONWOJACH %s, STP obecne:%i  z konwojow:%i", country->getLocalizedName(),
                 country->transportPoints, country->transportPointsInConvoys);
  supplyFromSources(*country, *sources);
}

// A neutral at peace: its convoys run, and every unit gets half the supply.
void cSupplyCalculator::supplyInPeace(cCountry& country, int maxSupply) {
  const int countryId = country.id;
  executeConvoys(countryId, neutralGroups, neutralSources);
  vsk::logFormat("%s nie prowadzi wojny, wszystkie jednostki dostaja zaopatrzenie pokojowe",
                 country.getLocalizedName());
  for (cJednostka* u : unitsOf(countryId)) u->setSupplyLevel(maxSupply / 2);
}

// What each city of the groups offers the country: the full supply where it
// is rail-joined to a railhead of its group, its own value but at least the
// rail share elsewhere, and its own value in a group without a railhead.
void cSupplyCalculator::offerCitySupply(cCountry& country, const tTopographyList& groups, int alliance, int leader,
                                        int maxSupply) {
  const int countryId = country.id;
  const float share = country.rules.floatAt(kSlotRailShare);
  const int partial = vsk::truncateToInt(static_cast<double>(share * static_cast<float>(maxSupply)));
  for (const sTopographyGroup& g : groups) {
    const std::vector<cCity*> railheads = groupRailheads(g, alliance, leader, countryId);
    for (cCity* x : g.cities) {
      int value = x->supply;
      if (!railheads.empty()) {
        const bool railed = std::any_of(railheads.begin(), railheads.end(),
                                        [&](cCity* s) { return areCitiesRailConnected(s, x, countryId); });
        value = railed ? maxSupply : std::max(partial, x->supply);
      }
      setOffer(x, countryId, value);
      vsk::logFormat("  %s: %i", x->getName(), value);
    }
  }
}

// First choice, convoys, final choice. The first choice serves only the
// convoys: it is made for the country's units when it has a supply convoy
// to run (for the whole alliance, shared by its members, when a hook
// watches). The final choice takes for each unit the city with the most
// offer left after the moves to it; one search outward from the cities
// gives it for every hex.
void cSupplyCalculator::chooseSources(int countryId, int alliance, const tTopographyList& groups,
                                      tSupplySourceList& sources) {
  const int scopeAlliance = alliance != 0 ? alliance : -1;
  sources.clear();
  firstChoiceFor(alliance, scopeAlliance, countryId, groups, sources);
  executeConvoys(countryId, groups, sources);
  sources.clear();
  vsk::logLine(L"Wyznaczanie zrodel zaop jednostek wg zaopatrzenia");
  clearGrid();
  prepareScope(scopeAlliance, countryId);
  const std::vector<cJednostka*>& units = unitsOf(countryId);
  const auto chooses = [](const cJednostka* u) { return u->type != unit_type::kMulberry; };
  // The search serves only the country's units: a country without one
  // (occupied, or with every unit in its pools) skips it.
  if (std::any_of(units.begin(), units.end(), chooses)) searchFromCities(countryId, true);
  finalWalks_.clear();
  for (cJednostka* u : units) {
    if (!chooses(u)) continue;
    const sSupplySource s = finalSource(u, scopeAlliance, countryId);
    vsk::logFormatted(isLandUnit(u) ? "Szukam najbl. miasta dla jedn. ladowej: %s"
                                    : "Szukam najbl. miasta dla j. lot: %s",
                      u->name);
    if (s.city)
      vsk::logFormatted("  zrodlo: %s, odleglosc %i", s.city->getName(), s.distance);
    else
      vsk::logLine(L"  jednostka nie dociera do zadnego wlasnego ani sojuszniczego miasta");
    sources.push_back(s);
  }
}

// Each unit's supply from its chosen city: the city's offer less the
// distance, at least 1; a land unit cut off keeps its level for the rules'
// turns without supply, then has none; one reconnected gets nothing this
// impulse and the offer from the next.
void cSupplyCalculator::supplyFromSources(cCountry& country, const tSupplySourceList& sources) {
  const int countryId = country.id;
  const int noSupplyTurns = country.rules.intAt(kSlotNoSupplyTurns);
  for (const sSupplySource& s : sources) {
    cJednostka* u = s.unit;
    if (!u || u->countryId != countryId) continue;
    const bool land = isLandUnit(u);
    if (!s.city) {
      vsk::logFormatted(" ZRDL1: Jednostka %s nie ma polaczenia z miastem", u->name);
      if (land && static_cast<long long>(u->turnsWithoutSupply) + 1 < noSupplyTurns) {
        ++u->turnsWithoutSupply;
        continue;
      }
      vsk::logFormatted(" ZRDL1: Jednostka %s jest calkowicie odcieta od zaopatrzenia", u->name);
      u->setSupplySourceX(-1);
      u->setSupplySourceY(-1);
      u->setSupplyLevel(0);
      continue;
    }
    const int offer = offerOf(s.city, countryId);
    const int level = vsk::saturateToInt(static_cast<long long>(offer) - s.distance);
    vsk::logFormatted(" ZRDL1: Jednostka %s  ma polaczenia z miastem %s", u->name, s.city->getName());
    vsk::logFormatted("%s ciagnie zaop z %s(%i). Odl.%i daje zaop = %i", u->name, s.city->getName(), offer, s.distance,
                      level);
    u->setSupplySourceX(s.city->x);
    u->setSupplySourceY(s.city->y);
    if (land && u->turnsWithoutSupply > 0) {
      // Reconnected: nothing this impulse, the offer from the next one.
      u->setSupplyLevel(0);
      u->turnsWithoutSupply = 0;
    } else {
      u->setSupplyLevel(std::max(1, level));
    }
  }
}

// --- driver ----------------------------------------------------------------------

void cSupplyCalculator::indexUnitsByCountry() {
  const auto slots = static_cast<std::size_t>(std::max(0, countryCount())) + 1;
  if (unitsByCountry_.size() != slots) unitsByCountry_.resize(slots);
  for (std::vector<cJednostka*>& units : unitsByCountry_) units.clear();
  const auto add = [&](cJednostka* u) {
    if (u->countryId >= 1 && static_cast<std::size_t>(u->countryId) < slots)
      unitsByCountry_[static_cast<std::size_t>(u->countryId)].push_back(u);
  };
  for (cJednostkaLadowa* u : landUnits()) add(u);
  for (cJednostkaLotnicza* u : airUnits()) add(u);
  unitsIndexed_ = true;
}

const std::vector<cJednostka*>& cSupplyCalculator::unitsOf(int countryId) {
  if (unitsIndexed_ && countryId >= 1 && static_cast<std::size_t>(countryId) < unitsByCountry_.size())
    return unitsByCountry_[static_cast<std::size_t>(countryId)];
  unitsOfScratch_.clear();
  for (cJednostkaLadowa* u : landUnits())
    if (u->countryId == countryId) unitsOfScratch_.push_back(u);
  for (cJednostkaLotnicza* u : airUnits())
    if (u->countryId == countryId) unitsOfScratch_.push_back(u);
  return unitsOfScratch_;
}

void cSupplyCalculator::resetCityTables() {
  const auto n = static_cast<std::size_t>(std::max(0, countryCount()));
  for (cCity* c : cities()) {
    if (!c) continue;
    c->supplyByCountry.assign(n, 0);
    c->convoyByCountry.assign(n, false);
  }
}

void cSupplyCalculator::calculate() {
  cWorldHost* h = host();
  if (!h) return;
  cStrategicMovesManager* moves = h->getStrategicMoves();
  const std::vector<cCountry*>& countries = h->getCountries();
  if (cMap* map = currentMap(); map && (grid.width != map->getWidth() || grid.height != map->getHeight()))
    grid.allocate(map->getWidth(), map->getHeight());

  vsk::logLine(L"Rozpoczynam obliczanie zaopatrzenia...");
  inCalculation_ = true;
  preparedScope_.valid = false;
  for (sKeptScope& k : keptScopes_) k.scope.valid = false;
  cellTerrainReady_ = false;
  for (bool& v : firstChoiceValid_) v = false;
  indexUnitsByCountry();
  resetCityTables();
  showStatus("calculating_supply:_determining_groups_of_cities...");
  if (moves) moves->rebuild();
  for (int a = 1; a <= 3; ++a) buildCityGroups(a, 0, allianceGroups[a - 1], false);
  for (int a = 1; a <= 3; ++a) buildCityGroups(a, 0, allianceRailGroups[a - 1], true);
  for (std::size_t i = 0; i < countries.size(); ++i) {
    const cCountry* c = countries[i];
    if (!c || !moves) continue;
    const int id = static_cast<int>(i) + 1;
    for (int a = 1; a <= 3; ++a) {
      if (!c->isMemberOfAlliance(a)) continue;
      moves->setTopography(id, allianceGroups[a - 1]);
      moves->setRailTopography(id, allianceRailGroups[a - 1]);
    }
  }
  showStatus("calculating_supply:_supply_goes_to_units...");
  vsk::logLine(L"Wyznaczanie grup miast dla sojuszy skonczone.");

  const auto started = std::chrono::steady_clock::now();
  vsk::logLine(L"Rozpatrzenie zaopatrzenia juz dla pojedynczych panstw sojuszniczych");
  vsk::logFormat("Liczba panstw: %i", static_cast<int>(countries.size()));
  for (std::size_t i = 0; i < countries.size(); ++i) {
    const cCountry* c = countries[i];
    if (!c || c->alliance == 0) continue;
    const int id = static_cast<int>(i) + 1;
    if (c->id != id)
      vsk::logFormat("ERROR: panstwo na miejscu %i ma ID %i (%s)", id - 1, c->id, c->getLocalizedName());
    vsk::logFormat("Panstwo o ID %d (%s) nie jest neutralne, licze mu zaopatrzenie", id,
                   c->getLocalizedName());
    supplyCountry(id);
  }
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  vsk::logFormat(
    "PERFORMANCE: Calculating supply for units of alliance countries (including convoy executions) TIME = %i ms",
    static_cast<int>(ms));

  clearGrid();
  for (std::size_t i = 0; i < countries.size(); ++i) {
    const cCountry* c = countries[i];
    if (!c || c->alliance != 0) continue;
    const int id = static_cast<int>(i) + 1;
    vsk::logFormat("*** Licze zaopatrzenie dla kraju neutralnego %s ***", c->getLocalizedName());
    neutralGroups.clear();
    neutralSources.clear();
    if (c->isAtWarWithAnyone()) {
      buildCityGroups(-1, id, neutralGroups, false);
      buildCityGroups(-1, id, neutralRailGroups, true);
      if (moves) {
        moves->setTopography(id, neutralGroups);
        moves->setRailTopography(id, neutralRailGroups);
      }
    }
    supplyCountry(id);
  }
  inCalculation_ = false;
  unitsIndexed_ = false;
  preparedScope_.valid = false;
  for (sKeptScope& k : keptScopes_) k.scope.valid = false;
  cellTerrainReady_ = false;
  for (bool& v : firstChoiceValid_) v = false;
}

// --- harbours ----------------------------------------------------------------------

void cSupplyCalculator::supplyFromMulberries() {
  vsk::logLine(L"Ciagne zaopatrzenie z mulberry...");
  for (cJednostkaLadowa* u : landUnits()) {
    if (u->type != unit_type::kMulberry) continue;
    u->turnsWithoutSupply = 0;
    spreadHarbourSupply(u->hexX, u->hexY, u->hexX, u->hexY);
  }
}

// The harbour's supply reaches the friendly land hexes joined to it through
// friendly land hexes closer than its strength; the level depends on the
// straight distance only, so the flood runs from a list rather than by
// recursion (a large strength cannot exhaust the stack).
void cSupplyCalculator::spreadHarbourSupply(int column, int row, int harbourColumn, int harbourRow) {
  cMap* map = currentMap();
  if (!map || !map->isInside(column, row) || !map->isInside(harbourColumn, harbourRow)) return;
  const cUnit* harbour = map->getHex(harbourColumn, harbourRow)->unit;
  const cCountry* k = countryOf(harbour);
  if (!k) return;
  const int kId = harbour->countryId;
  const float strength = k->rules.floatAt(kSlotMulberrySupply);
  const int width = map->getWidth();

  std::vector<std::uint8_t> visited(map->hexes.size(), 0);
  std::vector<int> pending{row * width + column};
  visited[static_cast<std::size_t>(pending[0])] = 1;
  while (!pending.empty()) {
    const int at = pending.back();
    pending.pop_back();
    const int x = at % width, y = at / width;
    const int d = vsk::hexDistance(x, y, harbourColumn, harbourRow);
    if (!(strength > static_cast<float>(d))) continue;

    cHex& hex = map->hexes[static_cast<std::size_t>(at)];
    auto* unit = dynamic_cast<cJednostka*>(hex.unit);
    if (unit && countryOf(unit) && (unit->countryId == kId || k->isAlliedWith(unit->countryId))) {
      const int v = vsk::truncateToInt(static_cast<double>(strength - static_cast<float>(d)));
      const bool waiting = isLandUnit(unit) && unit->turnsWithoutSupply > 0 && v > 0;
      if (unit->supplyLevel < v || waiting) {
        unit->setSupplyLevel(v);
        if (isLandUnit(unit)) unit->turnsWithoutSupply = 0;
      }
    }
    for (int dir = 0; dir < 6; ++dir) {
      if (!map->hasNeighbour(x, y, dir)) continue;
      const sHexCoord n = getNeighbourCoords(x, y, dir);
      const int ni = n.y * width + n.x;
      const cHex& nh = map->hexes[static_cast<std::size_t>(ni)];
      if (visited[static_cast<std::size_t>(ni)] || !nh.isLand() || !nh.isControlledByFriendOf(kId)) continue;
      visited[static_cast<std::size_t>(ni)] = 1;
      pending.push_back(ni);
    }
  }
}

// --- ships ---------------------------------------------------------------------------

std::vector<cHex*> cSupplyCalculator::findShipSupplyHexes(int column, int row, int range, int countryId) {
  std::vector<cHex*> out;
  cMap* map = currentMap();
  if (!map || !map->isInside(column, row)) return out;
  const int width = map->getWidth();
  // The hexes to visit, the smallest index first; a hex is queued at most
  // once. The marks are set back at the end.
  if (shipQueued_.size() != map->hexes.size()) shipQueued_.assign(map->hexes.size(), 0);
  shipHeap_.clear();
  shipTouched_.clear();
  const auto queue = [&](int at) {
    shipQueued_[static_cast<std::size_t>(at)] = 1;
    shipTouched_.push_back(at);
    shipHeap_.push_back(at);
    std::push_heap(shipHeap_.begin(), shipHeap_.end(), std::greater<int>());
  };
  queue(row * width + column);
  // By the whole sea-zone ID: zones whose numbers share their low byte stay
  // apart. The nearest coastal hex of each zone, the first one visited among
  // equals.
  std::vector<std::pair<int, cHex*>> byZone;
  while (!shipHeap_.empty()) {
    std::pop_heap(shipHeap_.begin(), shipHeap_.end(), std::greater<int>());
    const int at = shipHeap_.back();
    shipHeap_.pop_back();
    const int x = at % width, y = at / width;
    cHex& hex = map->hexes[static_cast<std::size_t>(at)];
    if (hex.isCoastalLand()) {
      const auto it = std::find_if(byZone.begin(), byZone.end(),
                                   [&](const std::pair<int, cHex*>& z) { return z.first == hex.seaNodeId; });
      if (it == byZone.end())
        byZone.emplace_back(hex.seaNodeId, &hex);
      else if (vsk::hexDistance(x, y, column, row) < vsk::hexDistance(it->second->x, it->second->y, column, row))
        it->second = &hex;
    }
    for (int dir = 0; dir < 6; ++dir) {
      if (!map->hasNeighbour(x, y, dir)) continue;
      const sHexCoord n = getNeighbourCoords(x, y, dir);
      const int ni = n.y * width + n.x;
      if (shipQueued_[static_cast<std::size_t>(ni)]) continue;
      if (!map->hexes[static_cast<std::size_t>(ni)].isControlledByFriendOf(countryId)) continue;
      if (vsk::hexDistance(n.x, n.y, column, row) > range) continue;
      queue(ni);
    }
  }
  for (int at : shipTouched_) shipQueued_[static_cast<std::size_t>(at)] = 0;
  std::sort(byZone.begin(), byZone.end(),
            [](const std::pair<int, cHex*>& a, const std::pair<int, cHex*>& b) { return a.first < b.first; });
  out.reserve(byZone.size());
  for (const auto& [zone, hex] : byZone) out.push_back(hex);
  return out;
}

void cSupplyCalculator::supplyFromShips() {
  vsk::logLine(L"Ciagne zaopatrzenie ze statkow");
  cWorldHost* h = host();
  if (!h) return;
  // The ships of each sea zone, from the fleets.
  std::map<int, std::vector<const cJednostkaMorska*>> shipsByZone;
  if (const std::list<cFleet*>* fleets = h->getFleets())
    for (const cFleet* f : *fleets)
      if (f)
        for (const cJednostkaMorska* s : f->units)
          if (s) shipsByZone[f->seaNodeId].push_back(s);

  for (cJednostkaLadowa* u : landUnits()) {
    const cCountry* c = countryOf(u);
    if (!c) continue;
    const int cap = c->rules.intAt(kSlotShipMaximum);
    if (!(u->supplyLevel < cap || u->turnsWithoutSupply > 0)) continue;
    const bool computerOverride = !c->isHumanControlled() && !(h->isPbemGame() && c->pbemPlayerId > 0) &&
                                  c->rules.intAt(kSlotAiNavalInvasion) != 0;
    long long best = 0;
    for (const cHex* g : findShipSupplyHexes(u->hexX, u->hexY, c->rules.intAt(kSlotShipRange), u->countryId)) {
      long long value = 0, own = 0;
      if (auto it = shipsByZone.find(g->seaNodeId); it != shipsByZone.end()) {
        for (const cJednostkaMorska* s : it->second) {
          const cCountry* sc = countryOf(s);
          if (!sc || s->type < unit_type::kCarrier || s->type > unit_type::kAmphibiousShip) continue;
          const int t = s->type - unit_type::kCarrier;
          if (s->countryId == u->countryId) {
            const int v = sc->rules.intAt(kSlotShipFriendly40 + t);
            value += v;
            own += v;
          } else if (c->isAtWarWith(s->countryId)) {
            value -= sc->rules.intAt(kSlotShipEnemy40 + t);
          }
        }
      }
      if (computerOverride && own > 0) value = cap;
      value = std::min<long long>(value, cap);
      value -= vsk::hexDistance(u->hexX, u->hexY, g->x, g->y);
      best = std::max(best, value);
    }
    if (best > 0 && (best > u->supplyLevel || u->turnsWithoutSupply > 0)) {
      u->turnsWithoutSupply = 0;
      u->setSupplyLevel(vsk::saturateToInt(best));
      u->setSupplySourceX(-1);
      u->setSupplySourceY(-1);
    }
  }
}

// --- bombers -------------------------------------------------------------------------

void cSupplyCalculator::supplyFromAirUnits() {
  std::map<cJednostka*, long long> bonus;
  // A bomber serves only its own country's units: each country's land
  // units, then its air units, in the lists' order (the order of the rolls).
  std::vector<std::vector<cJednostka*>> unitsOf;
  const auto ownUnits = [&](int countryId) -> const std::vector<cJednostka*>& {
    if (unitsOf.empty()) {
      unitsOf.resize(static_cast<std::size_t>(std::max(0, countryCount())) + 1);
      const auto add = [&](cJednostka* u) {
        if (u->countryId >= 1 && static_cast<std::size_t>(u->countryId) < unitsOf.size())
          unitsOf[static_cast<std::size_t>(u->countryId)].push_back(u);
      };
      for (cJednostkaLadowa* u : landUnits()) add(u);
      for (cJednostkaLotnicza* u : airUnits()) add(u);
    }
    const auto at = static_cast<std::size_t>(countryId);
    return countryId >= 1 && at < unitsOf.size() ? unitsOf[at] : unitsOf[0];
  };
  for (cJednostkaLotnicza* b : airUnits()) {
    if (b->type != unit_type::kTacticalBomber) continue;
    const cCountry* k = countryOf(b);
    if (!k) continue;
    const int maxValue = k->rules.intAt(kSlotBomberMax);
    const int chance = k->rules.intAt(kSlotBomberChance);
    const int amount = k->rules.intAt(kSlotBomberAmount);
    const int range = b->getRange();
    for (cJednostka* u : ownUnits(b->countryId)) {
      if (!(u->supplyLevel < maxValue || u->turnsWithoutSupply > 0)) continue;
      if (vsk::hexDistance(b->hexX, b->hexY, u->hexX, u->hexY) > range) continue;
      const int rolls = vsk::truncateToInt(static_cast<double>(b->getStrengthValue() + 0.5f));
      long long& sum = bonus[u];
      for (int r = 0; r < rolls; ++r)
        if (vsk::randomInt(1, 100) <= chance) sum += amount;
    }
  }
  for (auto& [u, add] : bonus) {
    const cCountry* c = countryOf(u);
    if (!c) continue;
    const long long raised = std::min<long long>(c->rules.intAt(kSlotBomberMax), u->supplyLevel + add);
    // Bombers only ever raise a level.
    if (raised > u->supplyLevel) u->setSupplyLevel(static_cast<int>(raised));
  }
}
