// After the files of a scenario or saved game are read: the consistency check
// of the hex owners, the units put where the files place them (hexes, ships,
// reserve pools, fleets), dead units removed, the next free IDs, and the
// tables built from the map: the city groups and the nearest-city grid.
#include <algorithm>
#include <climits>
#include <deque>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"
#include "core/textbase.h"
#include "game/gra.h"
#include "platform/presentation.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/countries_file.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/supply.h"

// ---------------------------------------------------------------------------
// Checks and unit placement

void cGra::validateHexOwners() {
  if (!map) return;
  const int n = static_cast<int>(countries.size());
  bool any = false;
  const auto check = [&](int x, int y, int id, const char* line) {
    if (id >= 1 && id <= n) return;
    vsk::logFormat(line, x, y, id);
    any = true;
  };
  for (int x = 0; x < map->getWidth(); ++x)
    for (int y = 0; y < map->getHeight(); ++y) {
      const cHex* h = map->getHex(x, y);
      if (h->isSea()) continue;
      check(x, y, h->controller, "ERR: map.ksx: hex (%d, %d) has controller %d, which is no country");
      check(x, y, h->owner, "ERR: map.ksx: hex (%d, %d) has owner %d, which is no country");
      check(x, y, h->originalOwner, "ERR: map.ksx: hex (%d, %d) has original owner %d, which is no country");
    }
  if (any)
    vsk::presentation().messageBox(L"Invalid ctr ids on hexes", L"Logged invalid controllers/owners/orig owners of hexes");
}

void cGra::checkCityHexes() {
  for (const cCity* c : cities) {
    if (!map || !map->isInside(c->x, c->y)) continue;  // the cities reader refuses those
    const cHex* h = map->getHex(c->x, c->y);
    if (h->isSea())
      vsk::fatalError(vsk::format("ERROR: cities.csv: city %s lies on a sea hex (%i, %i)", c->name, c->x, c->y), 1);
    if (h->controller == 0)
      vsk::fatalError(
          vsk::format("ERROR: cities.csv: city %s lies on a hex without a controller (%i, %i)", c->name, c->x, c->y), 1);
  }
}

namespace {
template <class T>
void killWithoutStrength(const std::list<T*>& list) {
  std::vector<T*> dead;
  for (T* u : list)
    if (u->getStrengthValue() <= 0.0f) dead.push_back(u);
  for (T* u : dead) {
    vsk::logFormat("Warning: Unit %s has negative strength. Kill", u->name);
    u->kill();
  }
}

// A handful of lines of each kind, then their count: a file of a million
// units on one hex writes a few. The first fault becomes the load's fatal
// message, naming the file, and where two units meet on a hex the file of the
// unit already there: air units that land on the land units' hexes tell of a
// unit file taken from another game.
template <class T>
std::wstring placeList(cMap* map, const std::list<T*>& list, const wchar_t* file, const char* line) {
  std::wstring firstFault;
  vsk::LogLimit lines(file);
  for (T* u : list) {
    bool carried = false;
    if constexpr (std::is_same_v<T, cJednostkaLadowa>) carried = u->transporterId != -1;
    if (u->hexX == -1 || u->hexY == -1) {
      // A unit aboard a ship keeps its commander: it is boarded after loading.
      if (carried) continue;
      u->inReserve = true;
      if (cCommander* c = u->commander) {
        c->state = cCommander::kOnWayToHQ;
        c->assignUnit(nullptr);
      }
      u->commander = nullptr;
      // The commander in range stays as the file gave it (none unless a save
      // carried one): a unit withdrawn to the reserve keeps its link until the
      // end of the impulse works it out again.
      continue;
    }
    if (!map || !map->isInside(u->hexX, u->hexY)) {
      if (lines.admit("a unit outside the map"))
        vsk::logFormat("ERROR: unit %s (ID=%i) lies outside the map at (%i, %i)", u->name, u->id, u->hexX,
                               u->hexY);
      if (firstFault.empty())
        firstFault = vsk::format("ERROR: %s: unit %s (ID=%i) lies outside the map at (%i, %i)", file, u->name, u->id,
                                 u->hexX, u->hexY);
      continue;
    }
    cHex* hex = map->getHex(u->hexX, u->hexY);
    if (hex->unit && hex->unit != u) {
      if (lines.admit("a unit on an occupied hex"))
        vsk::logFormat(line, u->name, u->id, u->hexX, u->hexY, hex->unit->name, hex->unit->id);
      if (firstFault.empty()) {
        const bool sameFile = dynamic_cast<T*>(hex->unit) != nullptr;
        firstFault = vsk::format("ERROR: %s: unit %s (ID=%i) stands on hex (%i, %i), which unit %s (ID=%i) of %s holds%s",
                                 file, u->name, u->id, u->hexX, u->hexY, hex->unit->name, hex->unit->id,
                                 sameFile ? std::wstring(file) : std::wstring(L"land_units.csv"),
                                 sameFile ? L"" : L" (are the unit files of the save from one game?)");
      }
      continue;
    }
    hex->setUnit(u);
  }
  return firstFault;
}
}  // namespace

void cGra::killUnitsWithoutStrength(const std::list<cJednostkaLadowa*>& list) { killWithoutStrength(list); }
void cGra::killUnitsWithoutStrength(const std::list<cJednostkaLotnicza*>& list) { killWithoutStrength(list); }

void cGra::placeLoadedLandUnits() {
  const std::wstring fault = placeList(map, landUnits.items(), L"land_units.csv",
                                       "ERROR: Trying to place land unit %s (ID=%i) to hex (%i, %i) occupied by %s (ID=%i)");
  if (!fault.empty()) vsk::fatalError(fault, 1, true);
}

void cGra::placeLoadedAirUnits() {
  const std::wstring fault = placeList(map, airUnits.items(), L"air_units.csv",
                                       "ERROR: Trying to place air unit %s (ID=%i) to hex (%i, %i) occupied by %s (ID=%i)");
  if (!fault.empty()) vsk::fatalError(fault, 1, true);
}

void cGra::moveReserveLandAirUnitsToPool() {
  reservePool.clear();
  for (auto it = landUnits.begin(); it != landUnits.end();) {
    if ((*it)->inReserve) {
      reservePool.push_back(*it);
      it = landUnits.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = airUnits.begin(); it != airUnits.end();) {
    if ((*it)->inReserve) {
      reservePool.push_back(*it);
      it = airUnits.erase(it);
    } else {
      ++it;
    }
  }
  // A saved game gives each reserve unit its place in the pool; units
  // without one (a scenario, an older save) keep the order above, last.
  std::stable_sort(reservePool.begin(), reservePool.end(), [](const cJednostka* a, const cJednostka* b) {
    const auto key = [](const cJednostka* u) { return u->reservePosition < 0 ? INT_MAX : u->reservePosition; };
    return key(a) < key(b);
  });
}

void cGra::moveReserveNavalUnitsToPool() {
  navalReservePool.clear();
  for (auto it = navalUnits.begin(); it != navalUnits.end();) {
    if ((*it)->inReserve) {
      navalReservePool.push_back(*it);
      it = navalUnits.erase(it);
    } else {
      ++it;
    }
  }
}

void cGra::boardCarriedLandUnits() {
  const bool linesKnown = loadedLandUnitLines.size() == landUnits.size();
  std::size_t n = 0;
  for (auto it = landUnits.begin(); it != landUnits.end(); ++n) {
    cJednostkaLadowa* u = *it;
    if (u->transporterId == -1) {
      ++it;
      continue;
    }
    cJednostkaMorska* ship = findNavalUnitById(u->transporterId);
    const bool cargo = ship && ship->type == unit_type::kCargoShip;
    if (!ship || (!cargo && ship->type != unit_type::kAmphibiousShip) || ship->carriedUnit) {
      // Placed on no hex and aboard nothing, the unit would be lost in the
      // map list: the file is inconsistent.
      const std::string where = linesKnown ? " line " + std::to_string(loadedLandUnitLines[n]) : std::string();
      vsk::fatalError(vsk::format("ERROR: land_units.csv%hs: unit %s is carried by ship id=%i of naval_units.csv, "
                                  "which cannot carry it",
                                  where, u->name, u->transporterId),
                      1);
    }
    ship->carriedUnit = u;
    u->transporter = ship;
    if (map && map->isInside(u->hexX, u->hexY) && map->getHex(u->hexX, u->hexY)->unit == u)
      map->getHex(u->hexX, u->hexY)->setUnit(nullptr);
    u->hexX = u->hexY = -1;
    (cargo ? landUnitsOnCargoShips : landUnitsOnAmphibiousShips).push_back(u);
    it = landUnits.erase(it);
  }
  loadedLandUnitLines.clear();
}

void cGra::checkFleetMembership() {
  for (cJednostkaMorska* ship : navalUnits) {
    bool found = false;
    for (cFleet* f : fleets) {
      if (f->id != ship->fleetId || found) continue;
      // A ship ends in one fleet's list even when two fleets share its ID.
      found = true;
      f->addUnit(ship);
      vsk::logFormat("%s belongs to fleet %s", ship->name, f->name);
    }
    if (!found)
      vsk::fatalError(vsk::format("ERROR: naval_units.csv: %s belongs to fleet id=%i, which is not in fleets.csv",
                                  ship->name, ship->fleetId),
                      1);
  }
  // Each fleet's ships in their saved places; ships without one keep file
  // order after those with one.
  const auto place = [](const cJednostkaMorska* s) {
    return s->fleetPosition < 0 ? INT_MAX : s->fleetPosition;
  };
  for (cFleet* f : fleets)
    std::stable_sort(f->units.begin(), f->units.end(),
                     [&](const cJednostkaMorska* a, const cJednostkaMorska* b) { return place(a) < place(b); });
}

void cGra::addNavalUnit(cJednostkaMorska* ship) {
  const auto at = std::find_if(navalUnits.begin(), navalUnits.end(),
                               [ship](const cJednostkaMorska* s) { return s->id > ship->id; });
  navalUnits.insert(at, ship);
}

void cGra::forEachIdInUse(const int& counter, const std::function<void(int)>& see) const {
  if (&counter == &fleetIdCounter) {
    for (const cFleet* f : fleets) see(f->id);
  } else if (&counter == &navalUnitIdCounter) {
    for (const cJednostkaMorska* s : navalUnits) see(s->id);
    for (const cJednostkaMorska* s : navalReservePool) see(s->id);
  } else if (&counter == &landUnitIdCounter) {
    for (const auto* list : {&landUnits, &landUnitsOnCargoShips, &landUnitsOnAmphibiousShips})
      for (const cJednostkaLadowa* u : *list) see(u->id);
    for (const cJednostka* u : reservePool)
      if (u->kind == kUnitKindLand) see(u->id);
  } else if (&counter == &airUnitIdCounter) {
    for (const cJednostkaLotnicza* u : airUnits) see(u->id);
    for (const cJednostka* u : reservePool)
      if (u->kind == kUnitKindAir) see(u->id);
  } else if (&counter == &convoyIdCounter && convoys) {
    for (int c = 1; c <= static_cast<int>(countries.size()); ++c)
      for (const cKonwoj* k : convoys->getConvoys(c)) see(k->id);
  }
}

int cGra::takeNextId(int& counter) {
  using unit_limits::kMaxId;
  if (counter >= 1 && counter <= kMaxId) return counter++;
  // Past the last ID: the lowest free one from the cursor on, then from 1.
  int* const counters[] = {&convoyIdCounter, &fleetIdCounter, &navalUnitIdCounter, &landUnitIdCounter,
                           &airUnitIdCounter};
  const auto kind = std::find(std::begin(counters), std::end(counters), &counter) - std::begin(counters);
  int anyCounter = 1;  // a counter of no kind above starts from 1 each time
  int& cursor = kind < std::ssize(reusedIdCursors_) ? reusedIdCursors_[kind] : anyCounter;
  std::vector<int> used;
  forEachIdInUse(counter, [&](int id) { used.push_back(id); });
  std::sort(used.begin(), used.end());
  counter = kMaxId + 1;
  for (int pass = 0; pass < 2; ++pass) {
    int id = pass == 0 ? std::clamp(cursor, 1, kMaxId) : 1;
    for (auto it = std::lower_bound(used.begin(), used.end(), id); it != used.end() && *it <= id; ++it)
      if (*it == id) ++id;
    if (id <= kMaxId) {
      cursor = id + 1;
      return id;
    }
  }
  // Every ID of the kind is in use (no game holds a billion units).
  return kMaxId;
}

void cGra::computeNextIds() {
  fleets.sort([](const cFleet* a, const cFleet* b) { return a->id < b->id; });
  navalUnits.sort([](const cJednostkaMorska* a, const cJednostkaMorska* b) { return a->id < b->id; });
  // The highest ID in use plus 1 (past the last ID, the next is a free one,
  // takeNextId), or 1 when none is; a saved game's own next ID when that is
  // higher (IDs of units gone since are not given again).
  for (int* counter : {&fleetIdCounter, &navalUnitIdCounter, &landUnitIdCounter, &airUnitIdCounter,
                       &convoyIdCounter}) {
    int top = 0;
    forEachIdInUse(*counter, [&](int id) { top = std::max(top, id); });
    const int saved = counter == &fleetIdCounter       ? savedNextIds.fleet
                      : counter == &navalUnitIdCounter ? savedNextIds.naval
                      : counter == &landUnitIdCounter  ? savedNextIds.land
                      : counter == &airUnitIdCounter   ? savedNextIds.air
                                                       : savedNextIds.convoy;
    *counter = std::max(top < INT_MAX ? top + 1 : INT_MAX, saved);
  }
  std::fill(std::begin(reusedIdCursors_), std::end(reusedIdCursors_), 1);
}

cFleet* cGra::findFleetWithMostShipsOfTypes(int countryId, int seaNodeId) {
  const auto fits = [](const cJednostkaMorska* s) {
    return (s->type == unit_type::kBattleship || s->type == unit_type::kCruiser) && !s->shoreBombardmentDone;
  };
  std::set<int> ids;
  for (const cJednostkaMorska* s : navalUnits)
    if (s->countryId == countryId && fits(s) && s->fleet && s->fleet->seaNodeId == seaNodeId) ids.insert(s->fleet->id);
  cFleet* best = nullptr;
  int bestCount = 0;
  for (int id : ids) {
    int count = 0;
    cFleet* fleet = nullptr;
    for (cJednostkaMorska* s : navalUnits)
      if (fits(s) && s->fleet && s->fleet->id == id) {
        ++count;
        fleet = s->fleet;
      }
    if (count > bestCount) {
      bestCount = count;
      best = fleet;
    }
  }
  if (!best) return nullptr;
  for (cJednostkaMorska* s : navalUnits) s->selected = s->fleet == best && fits(s);
  return best;
}

bool scenarioHasPlayableCountries(const sLoadRequest& request, int mode) {
  int wanted = 0;
  if (mode == load_mode::kQuickComintern) wanted = 3;
  if (mode == load_mode::kQuickAxis) wanted = 2;
  if (mode == load_mode::kQuickAllies) wanted = 1;
  std::vector<cCountry*> list;
  loadCountries(request.folder, sCountriesFileOptions{}, list);
  bool found = false;
  for (const cCountry* c : list) found = found || (wanted != 0 && c->isActive && c->isMemberOfAlliance(wanted));
  for (cCountry* c : list) delete c;
  return found;
}

// ---------------------------------------------------------------------------
// City groups and the nearest-city grid

void cTemp::buildCityGroups() {
  cityGroups.clear();
  const cMap* map = gGra ? gGra->map : nullptr;
  if (!map) return;
  mapWidth = map->getWidth();
  mapHeight = map->getHeight();
  scratchGrid.assign(static_cast<std::size_t>(mapWidth) * static_cast<std::size_t>(mapHeight), 0);
  for (cCity* c : gGra->cities) {
    if (c->type == cCity::kResources || !map->isInside(c->x, c->y)) continue;
    if (scratchGrid[static_cast<std::size_t>(c->y) * static_cast<std::size_t>(mapWidth) + static_cast<std::size_t>(c->x)])
      continue;
    vsk::logFormat("New city group from %s", c->name);
    std::vector<cCity*> group;
    collectCityGroup(c, group);
    for (const cCity* member : group) vsk::logFormat("  %s", member->name);
    cityGroups.push_back(std::move(group));
  }
  scratchGrid.clear();
  scratchGrid.shrink_to_fit();
}

void cTemp::collectCityGroup(cCity* city, std::vector<cCity*>& group) {
  cMap* map = gGra ? gGra->map : nullptr;
  if (!map || !map->isInside(city->x, city->y)) return;
  const auto cell = [&](int x, int y) -> int& {
    return scratchGrid[static_cast<std::size_t>(y) * static_cast<std::size_t>(mapWidth) + static_cast<std::size_t>(x)];
  };
  group.push_back(city);
  std::deque<std::pair<int, int>> queue{{city->x, city->y}};
  cell(city->x, city->y) = 1;
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop_front();
    for (int dir = 0; dir < 6; ++dir) {
      int nx = 0, ny = 0;
      map->getNeighbourXY(x, y, dir, nx, ny);
      if (!map->isInside(nx, ny) || cell(nx, ny)) continue;
      const cHex* h = map->getHex(nx, ny);
      if (h->isSea()) continue;
      cell(nx, ny) = 1;
      if (h->city && h->city->type >= cCity::kSupply && h->city->type <= cCity::kPort && h->city != city)
        group.push_back(h->city);
      queue.emplace_back(nx, ny);
    }
  }
}

void cTemp::buildNearestCityGrid() {
  const cMap* map = gGra ? gGra->map : nullptr;
  nearestCity.assign(static_cast<std::size_t>(mapWidth) * static_cast<std::size_t>(std::max(mapHeight, 0)), nullptr);
  if (!map || map->getWidth() != mapWidth || map->getHeight() != mapHeight) return;
  const auto at = [&](int x, int y) -> cCity*& {
    return nearestCity[static_cast<std::size_t>(y) * static_cast<std::size_t>(mapWidth) + static_cast<std::size_t>(x)];
  };
  std::deque<std::pair<int, int>> queue;
  for (cCity* c : gGra->cities) {
    if (c->type == cCity::kResources || !map->isInside(c->x, c->y)) continue;
    at(c->x, c->y) = c;
    queue.emplace_back(c->x, c->y);
  }
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop_front();
    cCity* city = at(x, y);
    for (int dir = 0; dir < 6; ++dir) {
      int nx = 0, ny = 0;
      map->getNeighbourXY(x, y, dir, nx, ny);
      if (!map->isInside(nx, ny) || at(nx, ny) || map->getHex(nx, ny)->isSea()) continue;
      at(nx, ny) = city;
      queue.emplace_back(nx, ny);
    }
  }
}

void cTemp::createSupplyCalculator() {
  delete supplyCalculator;
  supplyCalculator = new cSupplyCalculator();
  supplyCalculator->grid.allocate();
  // Sized now, a new game saved before its first end of impulse writes the
  // same city tables as its reload.
  supplyCalculator->resetCityTables();
}
