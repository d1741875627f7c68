/*
 * Builds small worlds for tests, from a text picture or from fixed formulas, and acts as the world
 * host that game code asks for map, countries and units. Each token of a picture is written into
 * one hex; the constructor then adds the countries and installs the object as host. The add
 * methods put units and cities into the host's lists and, land and air units and cities, onto
 * their hex. Detach undoes this for a unit and runs before a kill deletes it, so the destructor
 * frees just what is left. Nested pictures must be destroyed in reverse order, since each puts
 * back the host it found.
 */
#include "support/world_picture.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "core/format.h"
#include "units/fleet.h"

namespace vsk::test {

namespace {

int terrainOf(char c) {
  switch (c) {
    case '~': return kTerrainWater;
    case 'p': return kTerrainPlain;
    case 'f': return kTerrainForest;
    case 'r': return kTerrainRough;
    case 's': return kTerrainSwamp;
    case 'h': return kTerrainHill;
    case 'm': return kTerrainMountain;
    case 'd': return kTerrainDesert;
    default: return -1;
  }
}

// Reads decimal digits from position i and leaves i just past them. Without a digit there it
// returns false and changes neither i nor out, so a caller's default survives.
bool readNumber(std::string_view t, std::size_t& i, int& out) {
  if (i >= t.size() || t[i] < '0' || t[i] > '9') return false;
  out = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') out = out * 10 + (t[i++] - '0');
  return true;
}

// Turns one token into hex fields: "p1=/2#7" gives plain terrain, controller 1, a railroad, owner
// and original owner 2, and sea node 7. The suffixes may come in any order. On false, some fields
// may already have been written.
bool applyToken(cHex& h, std::string_view t) {
  const int terrain = terrainOf(t[0]);
  if (terrain < 0) return false;
  h.terrain = static_cast<std::uint8_t>(terrain);
  std::size_t i = 1;
  int controller = 0;
  readNumber(t, i, controller);
  // The owner follows the controller unless a '/' suffix replaces it; the original owner always
  // equals the owner.
  int owner = controller;
  while (i < t.size()) {
    const char c = t[i++];
    int v = 0;
    if (c == '=') {
      h.railroad = h.previousRailroad = 1;
    } else if (c == 'c') {
      h.coastal = 1;
    } else if (c == '/' && readNumber(t, i, v)) {
      owner = v;
    } else if (c == '#' && readNumber(t, i, v)) {
      h.seaNodeId = static_cast<std::uint16_t>(v);
    } else {
      // A '/' or '#' with no digit after it also ends up here, because readNumber fails in its
      // condition.
      return false;
    }
  }
  // Country numbers must fit in 8 bits; 256 would be stored as 0.
  h.controller = static_cast<std::uint8_t>(controller);
  h.owner = h.originalOwner = static_cast<std::uint8_t>(owner);
  return true;
}

}  // namespace

// Blank lines are skipped, so a picture may begin with a newline. Empty or ragged pictures fail
// before the map is touched; a bad token fails later, with the map already allocated and partly
// filled.
bool drawMap(cMap& map, std::string_view picture) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines{std::string(picture)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream tokens(line);
    std::vector<std::string> row;
    std::string tok;
    while (tokens >> tok) row.push_back(tok);
    if (!row.empty()) rows.push_back(std::move(row));
  }
  if (rows.empty()) return false;
  const std::size_t w = rows[0].size();
  for (const auto& r : rows)
    if (r.size() != w) return false;
  map.allocate(static_cast<int>(w), static_cast<int>(rows.size()));
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; x < w; ++x)
      if (!applyToken(*map.getHex(static_cast<int>(x), static_cast<int>(y)), rows[y][x])) return false;
  map.buildCoastalIndex();
  return true;
}

// A small map with every field of the record in use: terrain, rivers, rails,
// flags, chances, weather, owners and sea nodes.
void buildSampleMap(cMap& m, int w, int h) {
  m.allocate(w, h);
  int i = 0;
  for (cHex& hex : m.hexes) {
    ++i;
    // Counting starts at 1. Multiples of 5 get code 0 and other multiples of 8 get 1 instead of 0,
    // so 0 comes only from the fives: i = 5 gives 0, 8 gives 1, 13 gives 5.
    hex.terrain = static_cast<std::uint8_t>(i % 5 == 0 ? 0 : i % 8 == 0 ? 1 : i % 8);
    hex.reserved = static_cast<std::uint8_t>(i * 7);
    // Since i is a multiple of 3 here, i % 6 is 0 or 3 and the mask is 1 or 8: i = 3 gives 8, i =
    // 6 gives 1.
    hex.riverSides = hex.isSea() ? 0 : static_cast<std::uint8_t>(i % 3 == 0 ? (1 << (i % 6)) : 0);
    // Node numbers lie above 255, so they need both bytes of the 16-bit field; i = 4 gives 304.
    hex.seaNodeId = static_cast<std::uint16_t>(i % 4 == 0 ? 300 + i : 0);
    hex.spriteVariant = static_cast<std::uint8_t>(i % 11);
    if (hex.isLand()) {
      // The three owner fields follow different patterns, so mixing them up shows: i = 2 gives 3,
      // 1 and 2.
      hex.controller = static_cast<std::uint8_t>(1 + i % 3);
      hex.owner = static_cast<std::uint8_t>(1 + i % 2);
      hex.originalOwner = static_cast<std::uint8_t>(1 + (i / 2) % 3);
      hex.fortLevel = static_cast<std::uint8_t>(i % 4);
      hex.weather = i % 3;
      hex.railroad = static_cast<std::uint8_t>(i % 2);
      // A counter appears only where there is no railroad: i = 2 gives 2, i = 4 gives 1.
      hex.railRepairCounter = static_cast<std::uint8_t>(i % 2 ? 0 : i % 3);
    }
    for (int mo = 0; mo < 12; ++mo) {
      // The remainder by 101 keeps chances within 0 to 100.
      hex.mudChance[mo] = static_cast<std::uint8_t>((i + mo) % 101);
      hex.winterChance[mo] = static_cast<std::uint8_t>((i * 3 + mo) % 101);
    }
    hex.coastal = static_cast<std::uint8_t>(i % 2);
    hex.weatherZone = static_cast<std::uint8_t>(i % 7 != 0);
  }
}

WorldPicture::WorldPicture(std::initializer_list<CountrySpec> specs, std::string_view picture) {
  // Thrown before any country is created or the host is replaced, since the destructor does not
  // run for an object whose constructor throws.
  if (!drawMap(map, picture)) throw std::invalid_argument("bad world picture");
  int id = 0;
  for (const CountrySpec& s : specs) {
    auto* c = new cCountry();
    c->id = ++id;
    c->alliance = s.alliance;
    c->orientation = s.orientation;
    c->isActive = s.active;
    c->name = s.name ? std::wstring(s.name) : vsk::format("C%i", id);
    c->skinsName = c->name;
    // IDs are handed out in list order, so the country with a given ID sits at index ID - 1, which
    // country() relies on.
    countries.push_back(c);
  }
  // By now id equals the number of countries.
  relations.reset(id);
  previous_ = worldHost();
  setWorldHost(this);
  // Border bits as the loader leaves them once the sea graph is known.
  map.computeSeaZoneBorders([](int) { return true; }, [](int) { return false; });
}

WorldPicture::~WorldPicture() {
  // The earlier host is back before anything is deleted, so code run by the destructors does not
  // reach this half-deleted world.
  setWorldHost(previous_);
  // Ships first: a ship's cargo is in one of the land lists too.
  for (cJednostkaMorska* u : navalUnits) delete u;
  for (cJednostkaMorska* u : navalReservePool) delete u;
  for (cJednostkaLadowa* u : landUnits) delete u;
  for (cJednostkaLadowa* u : landUnitsOnCargoShips) delete u;
  for (cJednostkaLadowa* u : landUnitsOnAmphibiousShips) delete u;
  for (cJednostkaLotnicza* u : airUnits) delete u;
  for (cJednostka* u : reservePool) delete u;
  for (cCity* c : cities) delete c;
  for (cCountry* c : countries) delete c;
}

namespace {
template <typename List, typename T>
void eraseAll(List& list, T* item) {
  // Works for lists and vectors alike and does nothing when the item is absent, so detach can try
  // each container without knowing where the unit is.
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

// The unit keeps its coordinates and its links between ship and cargo; callers reset those
// themselves.
void WorldPicture::detach(cUnit* unit) {
  auto* land = dynamic_cast<cJednostkaLadowa*>(unit);
  auto* air = dynamic_cast<cJednostkaLotnicza*>(unit);
  auto* ship = dynamic_cast<cJednostkaMorska*>(unit);
  if (land) {
    eraseAll(landUnits, land);
    eraseAll(landUnitsOnCargoShips, land);
    eraseAll(landUnitsOnAmphibiousShips, land);
    eraseAll(reservePool, static_cast<cJednostka*>(land));
  }
  if (air) {
    eraseAll(airUnits, air);
    eraseAll(reservePool, static_cast<cJednostka*>(air));
  }
  if (ship) {
    eraseAll(navalUnits, ship);
    eraseAll(navalReservePool, ship);
    if (ship->fleet) ship->fleet->removeUnit(ship);
  } else if (map.isInside(unit->hexX, unit->hexY) && map.getHex(unit->hexX, unit->hexY)->unit == unit) {
    // Cleared only when the hex still names this unit, as a later unit may have been placed over
    // it. The bounds check covers units at (-1, -1).
    map.getHex(unit->hexX, unit->hexY)->unit = nullptr;
  }
}

// The object deletes itself, so it must come from new and no pointer to it may be used afterwards.
void PictureLandUnit::kill() {
  world_.detach(this);
  delete this;
}

void PictureLandUnit::moveToReservePool() {
  // Detaching comes first because it needs the old coordinates to clear the hex. It also empties
  // the pool of this unit, so a repeated call leaves one entry.
  world_.detach(this);
  hexX = hexY = -1;
  inReserve = true;
  world_.reservePool.push_back(this);
}

void PictureAirUnit::kill() {
  world_.detach(this);
  delete this;
}

void PictureAirUnit::moveToReservePool() {
  // As for land units, the coordinates may be reset only after this.
  world_.detach(this);
  hexX = hexY = -1;
  inReserve = true;
  world_.reservePool.push_back(this);
}

PictureLandUnit* WorldPicture::addLandUnit(int countryId, int column, int row, int type) {
  auto* u = new PictureLandUnit(*this);
  u->countryId = countryId;
  u->setType(type);
  // The number is the current list size plus one, so names can repeat: with L1 and L2, killing L1
  // makes the next unit L2 again.
  u->name = vsk::format("L%i", static_cast<int>(landUnits.size()) + 1);
  u->strength = 10;
  u->hexX = column;
  u->hexY = row;
  // Replaces any unit the hex named before; that one stays in its list.
  if (map.isInside(column, row)) map.getHex(column, row)->unit = u;
  landUnits.push_back(u);
  return u;
}

PictureAirUnit* WorldPicture::addAirUnit(int countryId, int column, int row, int type) {
  auto* u = new PictureAirUnit(*this);
  u->countryId = countryId;
  u->setType(type);
  u->name = vsk::format("A%i", static_cast<int>(airUnits.size()) + 1);
  u->strength = 10;
  u->hexX = column;
  u->hexY = row;
  if (map.isInside(column, row)) map.getHex(column, row)->unit = u;
  airUnits.push_back(u);
  return u;
}

// Unlike the other add methods, this sets neither a hex nor a strength; a test that needs them
// sets them itself.
cJednostkaMorska* WorldPicture::addNavalUnit(int countryId, int type) {
  auto* u = new cJednostkaMorska();
  u->countryId = countryId;
  u->setType(type);
  u->name = vsk::format("N%i", static_cast<int>(navalUnits.size()) + 1);
  navalUnits.push_back(u);
  return u;
}

cCity* WorldPicture::addCity(int column, int row, int type, int victoryPoints, float productionPoints) {
  auto* c = new cCity();
  c->x = column;
  c->y = row;
  c->type = type;
  c->victoryPoints = victoryPoints;
  c->productionPoints = productionPoints;
  c->name = vsk::format("City%i_%i", column, row);
  // Outside the map the city is only listed. The city graph, the groups and the nearest-city grid
  // are not updated here.
  if (map.isInside(column, row)) map.getHex(column, row)->city = c;
  cities.push_back(c);
  return c;
}

namespace {
template <typename T>
T* firstOf(std::list<T*>& list, int countryId) {
  // Units are appended when added, so the match is normally the one added earliest.
  for (T* u : list)
    if (u->countryId == countryId) return u;
  return nullptr;
}

// Chooses by the country of the cargo, not of the ship, and destroys both. The links are cleared
// on both sides, so the cargo's kill does not meet a pointer to the deleted ship.
bool killCarried(WorldPicture& w, std::list<cJednostkaLadowa*>& list, int countryId) {
  cJednostkaLadowa* cargo = firstOf(list, countryId);
  if (!cargo) return false;
  if (cJednostkaMorska* ship = cargo->transporter) {
    w.detach(ship);
    ship->carriedUnit = nullptr;
    delete ship;
  }
  cargo->transporter = nullptr;
  cargo->kill();
  return true;
}
}  // namespace

bool WorldPicture::killOneLandUnitOfCountry(int countryId) {
  cJednostkaLadowa* u = firstOf(landUnits, countryId);
  if (u) u->kill();
  return u != nullptr;
}

bool WorldPicture::killOneCarriedUnitOfCountry(int countryId) { return killCarried(*this, landUnitsOnCargoShips, countryId); }
bool WorldPicture::killOneCarriedUnitOfCountry2(int countryId) {
  return killCarried(*this, landUnitsOnAmphibiousShips, countryId);
}

bool WorldPicture::killOneAirUnitOfCountry(int countryId) {
  cJednostkaLotnicza* u = firstOf(airUnits, countryId);
  if (u) u->kill();
  return u != nullptr;
}

// Takes the first ship in service; the naval reserve pool is not searched. Its cargo dies with it,
// through its own kill, so it leaves the land lists too.
bool WorldPicture::killOneNavalUnitOfCountry(int countryId) {
  cJednostkaMorska* u = firstOf(navalUnits, countryId);
  if (!u) return false;
  detach(u);
  if (u->carriedUnit) {
    cJednostkaLadowa* cargo = u->carriedUnit;
    // Both links are cut before either object is deleted.
    cargo->transporter = nullptr;
    u->carriedUnit = nullptr;
    cargo->kill();
  }
  delete u;
  return true;
}

void WorldPicture::war(int a, int b) {
  relations.setWar(a, b, true);
  relations.setWar(b, a, true);
}

}  // namespace vsk::test
