/*
 * Keeps two lists of city groups per country, a general one and a railroad one, and answers from
 * them which cities a country may link. City-to-city questions are pure group lookups, while the
 * destinations of a unit on the railroad come from a depth-first walk over the map's hexes at the
 * time of asking. The lists are sized first, then filled by the setters or by the two text files,
 * which can be written out and read back. The walks share one stack and one table of visit marks
 * in the manager, so only one walk may run at a time.
 */
#include "world/strategic_moves.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>

#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/textbase.h"
#include "world/hex_geometry.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/hex.h"
#include "world/line_reader.h"
#include "world/map.h"
#include "world/world_host.h"

namespace {

// Returned by reference for a country that has no list, so that callers can loop over the result
// without a check of their own.
const tTopographyList kNoGroups;

void logGroups(const tTopographyList& list) {
  vsk::logLine(L"Oto grupy:");
  for (const sTopographyGroup& g : list) {
    vsk::logLine(L"Nowa Grupa. Oto jej miasta:");
    for (const cCity* c : g.cities) vsk::logLine(c ? std::wstring_view(c->getName()) : std::wstring_view(L"?"));
  }
}

// A group's cities whatever the group type: the strategic-move groups hold a
// vector in a record, the world groups are the vector itself.
const std::vector<cCity*>& citiesOf(const sTopographyGroup& g) { return g.cities; }
const std::vector<cCity*>& citiesOf(const std::vector<cCity*>& g) { return g; }

// The first group that holds the target decides, and later groups are not looked at. With the
// target in groups 1 and 3 and the source only in group 3, the answer is false.
template <class List>
bool sourceAndTargetInOneGroup(const List& list, const cCity* source, const cCity* target) {
  if (list.empty()) return false;
  for (const auto& g : list) {
    const auto& cities = citiesOf(g);
    if (std::find(cities.begin(), cities.end(), target) == cities.end()) continue;
    return std::find(cities.begin(), cities.end(), source) != cities.end();
  }
  return false;
}

// Gives each country one empty list, with country ID n at index n - 1. A negative count is raised
// to 0 first, since the cast would turn it into a huge size.
void sizeLists(std::vector<tTopographyList>& lists) {
  lists.assign(static_cast<std::size_t>(std::max(0, countryCount())), tTopographyList{});
}

bool hasRailroad(const cHex& h) { return h.railroad != 0; }

// A hex the railroad walk may step onto for the acting country: a railroad
// hex held by that country or one of its allies. The walk, its start and the
// search near a place all step by this one rule, so that the search finds a
// hex exactly when the walk would list it.
bool railroadStepOpen(const cHex& h, int actingCountry) {
  if (!hasRailroad(h)) return false;
  // The acting country's own hexes, most of a walk, without the call.
  return (h.controller == actingCountry && actingCountry != 0) || h.isControlledByFriendOf(actingCountry);
}

}  // namespace

// Compares pointers, so a city matches only as the same object, not as another one with the same
// name or place.
bool sTopographyGroup::contains(const cCity* city) const {
  return std::find(cities.begin(), cities.end(), city) != cities.end();
}

// --- lists ---------------------------------------------------------------------

void cStrategicMovesManager::init() {
  vsk::logLine(L"Initializuje modul ruchu strategicznego");
  sizeLists(topography);
  sizeLists(railTopography);
}

// Drops the groups of all countries. Until the setters or a file fill the lists again, getGroups
// and getTopography give empty lists.
void cStrategicMovesManager::rebuild() {
  topography.clear();
  railTopography.clear();
  vsk::logLine(L"Initializuje modul ruchu strategicznego");
  sizeLists(topography);
  sizeLists(railTopography);
}

// Replaces the country's list with a copy. IDs below 1 are ignored, and an ID past the end grows
// the vector: ID 5 with three lists makes five, the fourth left empty. Such growth may move the
// lists, so a reference from an earlier getTopography must not be kept across this call.
void cStrategicMovesManager::setTopography(int countryId, const tTopographyList& list) {
  if (countryId < 1) return;
  if (static_cast<std::size_t>(countryId) > topography.size()) topography.resize(static_cast<std::size_t>(countryId));
  // Taken only after the resize, which could have moved the entry.
  tTopographyList& entry = topography[static_cast<std::size_t>(countryId - 1)];
  entry = list;
  vsk::logFormat("Wsadzone! Od teraz topografia kraju o id=%i ma %i elementow", countryId,
                 static_cast<int>(entry.size()));
  logGroups(entry);
}

// Works as setTopography does, but on the list that getGroups returns and areConnected searches.
void cStrategicMovesManager::setRailTopography(int countryId, const tTopographyList& list) {
  if (countryId < 1) return;
  if (static_cast<std::size_t>(countryId) > railTopography.size())
    railTopography.resize(static_cast<std::size_t>(countryId));
  tTopographyList& entry = railTopography[static_cast<std::size_t>(countryId - 1)];
  entry = list;
  vsk::logFormat("Wsadzone! Od teraz topografia kolejowa kraju o id=%i ma %i elementow", countryId,
                 static_cast<int>(entry.size()));
  logGroups(entry);
}

// These are the railroad groups; the general ones come from getTopography. An ID without a list
// gives the shared empty one.
const tTopographyList& cStrategicMovesManager::getGroups(int countryId) const {
  if (countryId < 1 || static_cast<std::size_t>(countryId) > railTopography.size()) return kNoGroups;
  return railTopography[static_cast<std::size_t>(countryId - 1)];
}

const tTopographyList& cStrategicMovesManager::getTopography(int countryId) const {
  if (countryId < 1 || static_cast<std::size_t>(countryId) > topography.size()) return kNoGroups;
  return topography[static_cast<std::size_t>(countryId - 1)];
}

// Searches the country's railroad groups for cityB, and the first group holding it settles the
// answer by whether it holds cityA too. The log shows how far the search came: one line when cityB
// is found, a second when both are.
bool cStrategicMovesManager::areConnected(int countryId, const cCity* cityA, const cCity* cityB) const {
  using namespace std::string_view_literals;
  // Asked many times a turn: the line " Szukam polaczenia <A> - <B> " is put
  // together on the stack when the names fit, without the formatter.
  const std::wstring_view nameA = cityA ? std::wstring_view(cityA->getName()) : std::wstring_view();
  const std::wstring_view nameB = cityB ? std::wstring_view(cityB->getName()) : std::wstring_view();
  constexpr std::wstring_view kHead = L" Szukam polaczenia "sv;
  wchar_t line[256];
  // The 3 is the " - " between the names and the 1 the closing space. The head takes 19
  // characters, so the buffer serves names of up to 233 characters together; longer ones go
  // through the formatter.
  if (kHead.size() + nameA.size() + 3 + nameB.size() + 1 <= std::size(line)) {
    wchar_t* at = std::copy(kHead.begin(), kHead.end(), line);
    at = std::copy(nameA.begin(), nameA.end(), at);
    *at++ = L' ';
    *at++ = L'-';
    *at++ = L' ';
    at = std::copy(nameB.begin(), nameB.end(), at);
    *at++ = L' ';
    // The buffer has no terminating zero, so the view must carry the length.
    vsk::logLine(std::wstring_view(line, static_cast<std::size_t>(at - line)));
  } else {
    vsk::logFormat(" Szukam polaczenia %s - %s ", nameA, nameB);
  }
  for (const sTopographyGroup& g : getGroups(countryId)) {
    if (!g.contains(cityB)) continue;
    vsk::logLine(L"Znalazlem raz"sv);
    if (!g.contains(cityA)) return false;
    vsk::logLine(L"Znalazlem dwa"sv);
    return true;
  }
  return false;
}

// Both cities must stand on railroad hexes now, whatever the stored groups say; only then are the
// groups asked. A missing host, map, manager or city gives false.
bool areCitiesRailConnected(const cCity* cityA, const cCity* cityB, int countryId) {
  cWorldHost* host = worldHost();
  cMap* map = currentMap();
  if (!host || !map || !cityA || !cityB) return false;
  const cStrategicMovesManager* moves = host->getStrategicMoves();
  if (!moves) return false;
  // Must come before the getHex calls below, which are given these coordinates unchecked.
  if (!map->isInside(cityA->x, cityA->y) || !map->isInside(cityB->x, cityB->y)) return false;
  if (!hasRailroad(*map->getHex(cityA->x, cityA->y)) || !hasRailroad(*map->getHex(cityB->x, cityB->y))) return false;
  return moves->areConnected(countryId, cityA, cityB);
}

// --- permission ----------------------------------------------------------------

bool cStrategicMovesManager::canMoveStrategically(const cJednostka* unit, const cCity* targetCity) const {
  // Runs from cheap refusals to the group search: the target's holder, the unit's freeze, its
  // supply source, then the groups. The move is judged from the city at the unit's supply source,
  // not from the hex the unit stands on.
  cWorldHost* host = worldHost();
  cMap* map = currentMap();
  if (!host || !map || !unit || !targetCity) return false;
  // A city whose hex no friend holds, the computer's most frequent question,
  // is refused first.
  if (!map->isInside(targetCity->x, targetCity->y)) return false;
  if (!map->getHex(targetCity->x, targetCity->y)->isControlledByFriendOf(unit->countryId)) return false;
  if (unit->isLand()) {
    const auto* land = dynamic_cast<const cJednostkaLadowa*>(unit);
    if (land && land->freezeTime >= 1) return false;
  }
  // A -1 in either coordinate means that the unit has no supply source.
  if (unit->supplySourceX == -1 || unit->supplySourceY == -1) return false;
  // A source off the map is no source (not the hex at (0, 0)).
  if (!map->isInside(unit->supplySourceX, unit->supplySourceY)) return false;
  const cCity* source = map->getHex(unit->supplySourceX, unit->supplySourceY)->city;
  if (!source) return false;

  const cCountry* country = countryById(unit->countryId);
  if (!country) return false;
  // Air units need only a friendly target and a source city; the groups do not bind them.
  if (unit->isAir()) return true;

  // A country with an alliance is judged by its own groups, one whose alliance is 0 by the city
  // groups the host keeps for the whole world.
  if (country->alliance != 0) return sourceAndTargetInOneGroup(getTopography(unit->countryId), source, targetCity);
  const std::list<std::vector<cCity*>>* world = host->getCityGroups();
  return world && sourceAndTargetInOneGroup(*world, source, targetCity);
}

// --- destinations --------------------------------------------------------------

// Depth-first over railroad hexes held by the acting country or its allies,
// never stepping straight back to the hex taken just before. A hex may be
// pushed again before it is first taken, and is then visited again.
template <class Visit>
void cStrategicMovesManager::walkRailroad(int startX, int startY, int actingCountry, Visit&& visit) {
  // Calls visit on each hex taken and stops as soon as it returns true. The start is taken without
  // the step test, so callers must make sure that it is on the map and may serve as a start. The
  // visitor must not begin another walk, which would clear the stack in use here.
  cMap* map = currentMap();
  const int w = map->getWidth(), h = map->getHeight();
  // A hex is visited in this walk when its mark is the walk's number: the
  // marks are cleared only when the map's size changes or the numbers wrap.
  const std::size_t cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  // Comparing the cell count alone is enough: if a map of another shape has as many cells, the old
  // marks are still lower than any new walk number. Numbers start at 1, so a cleared mark of 0
  // never counts as visited.
  if (visited_.size() != cells || walkNumber_ == UINT32_MAX) {
    visited_.assign(cells, 0);
    walkNumber_ = 0;
  }
  const std::uint32_t walk = ++walkNumber_;
  stack_.clear();
  // Hexes are handled as row-by-row indexes: on a map 100 wide, column 5 of row 3 is 305.
  stack_.push_back(startY * w + startX);
  // The neighbours' index offsets by direction, for even and odd columns.
  int offsets[2][6];
  for (int d = 0; d < 6; ++d) {
    // A step becomes a single addition: on a map 100 wide, one column right and one row up is -99.
    // The row part depends on whether the column is even or odd, hence the two tables.
    offsets[0][d] = hex_geometry::kDyEven[d] * w + hex_geometry::kDx[d];
    offsets[1][d] = hex_geometry::kDyOdd[d] * w + hex_geometry::kDx[d];
  }
  int previous = -1;
  const auto tryStep = [&](int ni) {
    const cHex& nh = map->hexes[static_cast<std::size_t>(ni)];
    if (ni == previous || visited_[static_cast<std::size_t>(ni)] == walk || !railroadStepOpen(nh, actingCountry))
      return;
    stack_.push_back(ni);
  };
  while (!stack_.empty()) {
    const int at = stack_.back();
    stack_.pop_back();
    // Marked when taken and not when pushed, so a hex reached from two sides can wait on the stack
    // twice. Visitors that count must allow for that.
    visited_[static_cast<std::size_t>(at)] = walk;
    const int x = at % w, y = at / w;
    cHex& hex = map->hexes[static_cast<std::size_t>(at)];
    if (visit(hex)) return;
    if (x > 0 && y > 0 && x < w - 1 && y < h - 1) {
      // Away from the edges every neighbour is on the map.
      const int* offset = offsets[x & 1];
      for (int d = 0; d < 6; ++d) tryStep(at + offset[d]);
    } else {
      for (int d = 0; d < 6; ++d) {
        // On the border, coordinates are checked before an index is made. Adding the offset
        // directly would wrap around: at column 99 of row 3 on a map 100 wide, 399 + 1 is column 0
        // of row 4.
        const sHexCoord n = getNeighbourCoords(x, y, d);
        if (n.x >= 0 && n.y >= 0 && n.x < w && n.y < h) tryStep(n.y * w + n.x);
      }
    }
    previous = at;
  }
}

namespace {
// The country whose turn the host reports, or the unit's own when there is no host or the current
// ID is 0. The unit must not be null.
int actingCountryOf(const cJednostka* unit) {
  cWorldHost* host = worldHost();
  const int current = host ? host->getCurrentCountryId() : 0;
  return current != 0 ? current : unit->countryId;
}
}  // namespace

// Counts the free hexes the railroad walk reaches from the unit's hex and, when asked, marks them.
// Occupied hexes are not counted, but the walk still passes through them.
int cStrategicMovesManager::markDestinations(const cJednostka* unit, bool mark) {
  cMap* map = currentMap();
  if (!map || !unit) return 0;
  const int acting = actingCountryOf(unit);
  // Done before the refusals below, so that asking for a unit off the railroad also removes the
  // marks of an earlier one.
  if (mark) map->clearMarks(mark::kAllButSelection, true);
  if (!map->isInside(unit->hexX, unit->hexY)) return 0;
  if (!hasRailroad(*map->getHex(unit->hexX, unit->hexY))) return 0;
  // A hex the walk takes twice counts once. The destinations this count
  // finds may be marked already: the unit panel asks again while they are
  // shown, and they still count.
  std::vector<char> counted(map->hexes.size(), 0);
  int count = 0;
  walkRailroad(unit->hexX, unit->hexY, acting, [&](cHex& hex) {
    const auto at = static_cast<std::size_t>(hex.y) * static_cast<std::size_t>(map->getWidth()) +
                    static_cast<std::size_t>(hex.x);
    if (hex.unit || (hex.marks & mark::kSelected) || counted[at]) return false;
    counted[at] = 1;
    ++count;
    if (mark) hex.addMark(mark::kStrategicMove, -1);
    // False keeps the walk going, since the count needs every hex within reach.
    return false;
  });
  return count;
}

// Walks from the unit's hex until the asked hex turns up free. An occupied one is no destination,
// and the walk then runs on to its end and gives false.
bool cStrategicMovesManager::isDestination(const cJednostka* unit, int column, int row) {
  cMap* map = currentMap();
  if (!map || !unit || !map->isInside(unit->hexX, unit->hexY) || !map->isInside(column, row)) return false;
  if (!hasRailroad(*map->getHex(unit->hexX, unit->hexY))) return false;
  bool found = false;
  walkRailroad(unit->hexX, unit->hexY, actingCountryOf(unit), [&](cHex& hex) {
    // Overwritten at each hex, but a true value ends the walk at once, so it cannot be lost.
    found = hex.x == column && hex.y == row && !hex.unit;
    return found;
  });
  return found;
}

// Marks by city groups rather than by railroad: each city the unit may move to, and the hexes
// around it where it could be set down.
void cStrategicMovesManager::markCityDestinations(const cJednostka* unit) {
  cWorldHost* host = worldHost();
  cMap* map = currentMap();
  if (!host || !map || !unit) return;
  map->clearMarks(mark::kAllButSelection, true);
  for (const cCountry* c : host->getCountries())
    if (c)
      vsk::logFormat("Kraj o id=%i ma %i grup topograficznych", c->id,
                     static_cast<int>(getTopography(c->id).size()));
  const std::vector<cCity*>* cities = host->getCities();
  if (!cities) return;
  for (const cCity* city : *cities) {
    if (!city || !canMoveStrategically(unit, city)) continue;
    // Needs no map check, because canMoveStrategically has already refused cities off the map.
    cHex* cityHex = map->getHex(city->x, city->y);
    if (!cityHex->unit) markTargetHex(city->x, city->y);
    for (int d = 0; d < 6; ++d) {
      if (!map->hasNeighbour(city->x, city->y, d)) continue;
      cHex* n = map->getNeighbour(city->x, city->y, d);
      // Tested against the holder of the city's hex, not the unit's country. The neighbours are
      // considered even when the city hex itself is occupied.
      if (n->unit || !n->isLand() || !n->isControlledByFriendOf(cityHex->controller)) continue;
      n->addMark(mark::kStrategicMove, -1);
    }
  }
}

void cStrategicMovesManager::markTargetHex(int column, int row) {
  cMap* map = currentMap();
  if (!map || !map->isInside(column, row)) return;
  map->getHex(column, row)->addMark(mark::kStrategicMove, -1);
}

// Finds where a walk for the unit begins. At least one neighbour must be open to the acting
// country, even when the unit itself stands on a railroad. If its own hex has none, the last open
// neighbour by direction is taken: with directions 1 and 4 open, the walk starts at 4. On failure
// both coordinates are -1.
bool cStrategicMovesManager::destinationsStart(const cMap& map, const cJednostka& unit, int acting, int& startX,
                                               int& startY) const {
  const int x = unit.hexX, y = unit.hexY;
  startX = startY = -1;
  for (int d = 0; d < 6; ++d) {
    if (!map.hasNeighbour(x, y, d)) continue;
    const cHex* n = map.getNeighbour(x, y, d);
    if (railroadStepOpen(*n, acting)) {
      const sHexCoord c = getNeighbourCoords(x, y, d);
      startX = c.x;
      startY = c.y;
    }
  }
  if (startX < 0) return false;
  // The unit's own railroad hex takes precedence over the neighbour found above.
  if (hasRailroad(*map.getHex(x, y))) {
    startX = x;
    startY = y;
  }
  return true;
}

// Lists the free hexes in the order the walk takes them, so one taken twice appears twice. Unlike
// markDestinations, it also serves a unit standing beside a railroad.
bool cStrategicMovesManager::collectDestinations(const cJednostka* unit, std::vector<cHex*>& outHexes) {
  outHexes.clear();
  cMap* map = currentMap();
  if (!map || !unit || !map->isInside(unit->hexX, unit->hexY)) return false;
  const int acting = actingCountryOf(unit);
  int startX = -1, startY = -1;
  if (!destinationsStart(*map, *unit, acting, startX, startY)) return false;
  walkRailroad(startX, startY, acting, [&](cHex& hex) {
    if (!hex.unit) outHexes.push_back(&hex);
    return false;
  });
  return !outHexes.empty();
}

// Gives the first free hex within the distance that the walk comes to, which need not be the
// nearest. The outputs are left untouched when nothing is found.
bool cStrategicMovesManager::findDestinationNear(const cJednostka* unit, int column, int row, int within, int& outX,
                                                 int& outY) {
  cMap* map = currentMap();
  if (!map || !unit || !map->isInside(unit->hexX, unit->hexY)) return false;
  const int acting = actingCountryOf(unit);
  int startX = -1, startY = -1;
  if (!destinationsStart(*map, *unit, acting, startX, startY)) return false;
  const auto near = [&](const cHex& hex) { return !hex.unit && vsk::hexDistance(hex.x, hex.y, column, row) <= within; };
  // Past its start the walk lists only free railroad hexes held by a friend
  // of the acting country: without one of them near, it lists none near.
  bool any = near(*map->getHex(startX, startY));
  // Looks over the square around the place, cut to the map, and stops at the first fitting hex.
  // For (10, 10) and a distance of 2 that is columns and rows 8 to 12, at most 25 hexes, of which
  // near drops the corners too far away. The start was tested apart, as it need not pass the step
  // rule.
  for (int y = std::max(row - within, 0); !any && y <= std::min(row + within, map->getHeight() - 1); ++y)
    for (int x = std::max(column - within, 0); !any && x <= std::min(column + within, map->getWidth() - 1); ++x) {
      const cHex& hex = *map->getHex(x, y);
      any = near(hex) && railroadStepOpen(hex, acting);
    }
  // Spares the whole walk. A hex found by the scan is still no answer, since it may lie on a
  // railroad not joined to the start.
  if (!any) return false;
  const cHex* found = nullptr;
  walkRailroad(startX, startY, acting, [&](cHex& hex) {
    if (near(hex)) found = &hex;
    return found != nullptr;
  });
  if (!found) return false;
  outX = found->x;
  outY = found->y;
  return true;
}

// --- "topography.csv" ----------------------------------------------------------

std::string cStrategicMovesManager::groupsFileText(const std::vector<tTopographyList>& lists) const {
  // Each line brings its break in front of it, so the text ends without one. Without a host the
  // heading is all there is.
  std::string out = "#Topography of terrain at the beginning of turn:";
  cWorldHost* host = worldHost();
  if (!host) return out;
  for (const cCountry* c : host->getCountries()) {
    if (!c) continue;
    out += vsk::toUtf8(vsk::format("\r\nCountry;%i;", c->id));
    // The country's line is already written by now, so a country without groups still has its
    // block and parseGroups does not report it missing.
    if (c->id < 1 || static_cast<std::size_t>(c->id) > lists.size()) continue;
    for (const sTopographyGroup& g : lists[static_cast<std::size_t>(c->id - 1)]) {
      out += "\r\nNew Group;";
      for (const cCity* city : g.cities)
        if (city) out += vsk::toUtf8(vsk::format("\r\nCity;%i;%i;", city->x, city->y));
    }
  }
  return out;
}

std::string cStrategicMovesManager::topographyFileText() const { return groupsFileText(topography); }

std::string cStrategicMovesManager::railTopographyFileText() const { return groupsFileText(railTopography); }

// The second file is tried only after the first has been written; a failure of either gives false.
bool cStrategicMovesManager::writeTopographyFile(const std::filesystem::path& folder) const {
  if (!vsk::writeWholeFile(folder / "topography.csv", topographyFileText()) ||
      !vsk::writeWholeFile(folder / "rail_topography.csv", railTopographyFileText())) {
    vsk::logLine(L"Error opening file for writing");
    return false;
  }
  return true;
}

// The general groups are required and their absence is fatal. The railroad groups may be missing,
// and their lists then stay as they were.
void cStrategicMovesManager::readTopographyFile(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / "topography.csv";
  vsk::logLine(L"Opening the topography file " + vsk::shownPath(path));
  std::string bytes;
  if (!vsk::readWholeFile(path, bytes)) vsk::fatalCannotOpen(path);
  parseTopography(bytes);
  bytes.clear();
  if (vsk::readWholeFile(folder / "rail_topography.csv", bytes))
    parseRailTopography(bytes);
  else
    vsk::logLine(L"No rail_topography.csv: the railroad groups wait for the end of the impulse");
}

namespace {
// The fields of a line cut at ';', one at a time, without the empty ones and
// those that hold only a line break: a line of a million fields costs no list.
class FieldWalk {
 public:
  // Holds only a view, so the line must outlive the walk.
  explicit FieldWalk(std::string_view line) : line_(line) {}
  bool next(std::string_view& field) {
    // A start equal to the length is still allowed and yields one empty last field, which is
    // skipped. "City;12;7;" thus gives "City", "12" and "7", then false.
    while (start_ <= line_.size()) {
      std::size_t end = line_.find(';', start_);
      if (end == std::string_view::npos) end = line_.size();
      field = line_.substr(start_, end - start_);
      start_ = end + 1;
      if (field.find_first_not_of("\r\n") != std::string_view::npos) return true;
    }
    return false;
  }

 private:
  std::string_view line_;
  std::size_t start_ = 0;
};
}  // namespace

void cStrategicMovesManager::parseTopography(const std::string& bytes) {
  parseGroups(bytes, topography, "topography.csv");
}

void cStrategicMovesManager::parseRailTopography(const std::string& bytes) {
  parseGroups(bytes, railTopography, "rail_topography.csv");
}

// Reads line by line, keeping the current country and group: a country line sets the first, a
// group line opens the second, city lines fill it. Groups are added to what the lists already
// hold, so they should be empty beforehand, as init and rebuild leave them.
void cStrategicMovesManager::parseGroups(const std::string& bytes, std::vector<tTopographyList>& lists,
                                         const char* fileName) {
  cMap* map = currentMap();
  const int countries = countryCount();
  // Only ever grows, so that each ID accepted below has a list at index ID - 1.
  if (static_cast<int>(lists.size()) < countries) lists.resize(static_cast<std::size_t>(countries));
  int currentCountry = 0;
  sTopographyGroup* currentGroup = nullptr;
  // Indexed by the country ID itself; slot 0 is not used.
  std::vector<bool> seen(static_cast<std::size_t>(std::max(0, countries)) + 1, false);
  vsk::LogLimit warnings(vsk::fromUtf8(fileName));

  vsk::cLineReader lines(bytes, std::numeric_limits<std::size_t>::max());
  std::string line;
  while (lines.next(line)) {
    std::string_view text(line);
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (text.empty()) {
      vsk::logLine(textBase().getText("empty_line..."));
      continue;
    }
    if (text[0] == '#') continue;
    FieldWalk fields(text);
    std::string_view kind;
    // Skips a line with nothing but separators or a lone carriage return, which the check for an
    // empty line lets through.
    if (!fields.next(kind)) continue;
    if (kind == "Country") {
      // Each field must be a valid ID, and the last one stands: "Country;1;2;" makes 2 the current
      // country.
      for (std::string_view field; fields.next(field);) {
        long long id = 0;
        if (vsk::readWholeInteger(field, id) != vsk::NumberFault::kNone || id < 1 || id > countries)
          vsk::fatalError(vsk::format("Invalid country ID %s in %hs at line %i",
                                      vsk::quotedField(vsk::fromUtf8(field.substr(0, 160))), fileName,
                                      lines.lineNumber()),
                          1);
        currentCountry = static_cast<int>(id);
      }
      // A city line before the next group line is then skipped with a warning, instead of joining
      // the last group of the previous country.
      currentGroup = nullptr;
    } else if (kind == "New Group") {
      if (currentCountry == 0) {
        if (warnings.admit("a group before any country"))
          vsk::logFormat("WARNING: %hs line %i: a group before any country, skipped", fileName, lines.lineNumber());
        continue;
      }
      tTopographyList& list = lists[static_cast<std::size_t>(currentCountry - 1)];
      list.emplace_back();
      // Adding a group may move the earlier ones in memory, so the pointer is taken afresh after
      // each addition.
      currentGroup = &list.back();
    } else if (kind == "City") {
      if (!currentGroup) {
        if (warnings.admit("a city before any group"))
          vsk::logFormat("WARNING: %hs line %i: a city before any group, skipped", fileName, lines.lineNumber());
        continue;
      }
      // A coordinate that is no whole number names no hex: the line is
      // skipped as one naming no city.
      std::string_view fx, fy;
      const bool both = fields.next(fx) && fields.next(fy);
      const auto coordinate = [&](std::string_view field) {
        long long v = -1;
        // A number too large for an int becomes -1 rather than being cut to some other, possibly
        // valid, coordinate.
        if (!both || vsk::readWholeInteger(field, v) != vsk::NumberFault::kNone || v < INT_MIN || v > INT_MAX)
          return -1;
        return static_cast<int>(v);
      };
      const int x = coordinate(fx), y = coordinate(fy);
      // The checks run in this order so that getHex sees only coordinates on the map. Without a
      // map no city is found and the line is skipped.
      cCity* city = map && both && map->isInside(x, y) ? map->getHex(x, y)->city : nullptr;
      if (!city) {
        if (warnings.admit("no such city"))
          vsk::logFormat("WARNING: %hs line %i: no city at (%i, %i), skipped", fileName, lines.lineNumber(), x, y);
        continue;
      }
      currentGroup->cities.push_back(city);
    } else if (std::string_view more; fields.next(more)) {
      // An unknown word followed by more fields stops the load, while one standing alone may be
      // the stump of a cut line and only brings a warning: "Cty;3;4;" is fatal, "Cit" is skipped.
      vsk::fatalError(vsk::format("Unknown line kind in %hs at line %i: %s", fileName, lines.lineNumber(),
                                  vsk::quotedField(vsk::fromUtf8(kind.substr(0, 160)))),
                      1);
    } else if (warnings.admit("no line of the file")) {
      vsk::logFormat("WARNING: %hs line %i: %s is no line of the file (it may be cut); skipped", fileName,
                               lines.lineNumber(), vsk::quotedField(vsk::fromUtf8(kind.substr(0, 40))));
    }
    // The country line itself gets here, so a block without groups counts as present.
    if (currentCountry > 0) seen[static_cast<std::size_t>(currentCountry)] = true;
  }
  // A save writes a block for every country: one missing was cut off.
  for (int id = 1; id <= countries; ++id)
    if (!seen[static_cast<std::size_t>(id)])
      vsk::logFormat("WARNING: %hs holds no block of country %i (the file may be cut); it starts with no "
                               "groups",
                               fileName, id);
}
