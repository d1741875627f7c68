// The front-node lattice that the computer player lays over the land, the
// outward searches for a landing hex and for the weakest enemy near a hex,
// and the city-group test.
#include <cfloat>
#include <vector>

#include "core/fatal.h"
#include "world/hex_geometry.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/map.h"
#include "world/world_host.h"

// ---------------------------------------------------------------------------
// Front grid and nodes

void cMap::allocateFrontGrid() {
  // Cleared before the size check, so a map without a size ends up with an empty grid, which the
  // cell accessors below tolerate.
  frontGrid.clear();
  if (width <= 0 || height <= 0) {
    vsk::logLine(L"Error, map can't have width nor heigth = 0");
    return;
  }
  frontGrid.assign(static_cast<std::size_t>(width) * height, 0);
}

void cMap::clearFrontGrid() { std::fill(frontGrid.begin(), frontGrid.end(), 0); }

void cMap::setFrontGridCell(int column, int row, std::uint8_t value) {
  const std::size_t i = static_cast<std::size_t>(row) * width + column;
  // The size test covers a grid that was not allocated; the write is then dropped, and the getter
  // answers 0 in the same case.
  if (isInside(column, row) && i < frontGrid.size()) frontGrid[i] = value;
}

std::uint8_t cMap::getFrontGridCell(int column, int row) const {
  const std::size_t i = static_cast<std::size_t>(row) * width + column;
  return isInside(column, row) && i < frontGrid.size() ? frontGrid[i] : 0;
}

// Returns a reference to the stored list, whose contents change when another spacing is asked for.
// While the spacing stays the same the hexes are not tested again, so a change of controller alone
// doesn't alter the list.
const std::vector<sHexCoord>& cMap::getFrontNodes(int spacing) {
  static const std::vector<sHexCoord> kNone;
  if (spacing <= 2) {
    vsk::logLine(L"Blad! Pozadana odleglosc wezlow frontowych musi byc wieksza od 2");
    return kNone;
  }
  if (spacing != frontNodeSpacing || frontNodeSpacing == -1) {
    computeFrontNodes(spacing);
    // getFrontNodeCoords measures its steps with this value, so it must match the spacing the list
    // was built with.
    frontNodeSpacing = spacing;
  }
  return frontNodes;
}

// Also wipes the front grid, so marks set there don't survive a rebuild.
void cMap::computeFrontNodes(int spacing) {
  clearFrontGrid();
  frontNodes.clear();
  if (spacing <= 0) return;
  // Every second lattice column is shifted down by half a spacing, rounded up. With spacing 5,
  // columns 0 and 10 have rows 0, 5, 10 and column 5 has rows 3, 8, 13.
  const int half = (spacing + 1) / 2;
  int k = 0;
  for (int x = 0; x < width; x += spacing, ++k)
    for (int y = k % 2 == 0 ? 0 : half; y < height; y += spacing) {
      const cHex* h = getHex(x, y);
      // Sea hexes and land without a controller leave gaps in the lattice.
      if (h->isLand() && h->controller != 0) frontNodes.push_back({x, y});
    }
}

// Works out the neighbouring lattice position by arithmetic alone. The result may lie off the map
// or on a hex that is no node, so the caller has to check it; {-1, -1} reports a missing spacing
// or a bad direction.
sHexCoord cMap::getFrontNodeCoords(int x, int y, int direction) const {
  const int d = frontNodeSpacing;
  if (d == -1) {
    vsk::logLine(L"Error, nieustawiona odlegloscWezlowFrontowych");
    return {-1, -1};
  }
  if (direction < 0 || direction > 5) {
    vsk::logLine(L"Error, dopuszczalne wartosci parametru kierunek od 0 do 5");
    return {-1, -1};
  }
  // For an odd spacing the shifted columns are the odd ones, and o and e round the half step to
  // suit. With spacing 5, direction 1 leads from (0, 0) to (5, -2) and from (5, 3) to (10, 0),
  // both on the lattice. For an even spacing the rounding has no effect.
  const int o = x % 2 != 0 ? 1 : 0;
  const int e = 1 - o;
  switch (direction) {
    case 0: return {x, y - d};
    case 1: return {x + d, y - (d + o) / 2};
    case 2: return {x + d, y + (d + e) / 2};
    case 3: return {x, y + d};
    case 4: return {x - d, y + (d + e) / 2};
    default: return {x - d, y - (d + o) / 2};
  }
}

// ---------------------------------------------------------------------------
// Outward searches

namespace {

bool frontAtWar(int a, int b) {
  cWorldHost* host = worldHost();
  return host && host->getRelations().isAtWarIfKnown(a, b);
}

// A hex the country may act on: its own, an ally's or an enemy's. A hex
// without a controller is none of these.
bool isOwnAlliedOrEnemy(const cCountry& country, int controller) {
  // Tested first so that a country with ID 0 doesn't count uncontrolled hexes as its own.
  if (controller == 0) return false;
  return controller == country.id || country.isAlliedWith(controller) || frontAtWar(controller, country.id);
}

// The outward walk from a start hex: every hex taken is handed to `visit`
// (which answers true to stop); a hex within `range` of the start expands
// to its land neighbours farther from the start. Each hex is queued once:
// the first visits come in the order of a queue that allowed repeats, which
// would only add later copies of hexes already seen.
template <class Visit>
void walkOutwards(const cMap& map, int startX, int startY, int range, Visit visit) {
  if (!map.isInside(startX, startY)) return;
  const int w = map.getWidth();
  std::vector<std::uint8_t> queued(static_cast<std::size_t>(w) * map.getHeight(), 0);
  std::vector<sHexCoord> queue{{startX, startY}};
  queued[static_cast<std::size_t>(startY) * w + startX] = 1;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    // A copy, not a reference: push_back below may move the queue's storage.
    const sHexCoord h = queue[i];
    // The visit comes before the range test, so hexes one step beyond the range are still visited
    // but not expanded. Range 0 visits the start and its land neighbours. The start itself is
    // visited even when it is sea.
    if (visit(h)) return;
    const int d = vsk::hexDistance(startX, startY, h.x, h.y);
    if (d > range) continue;
    for (int dir = 0; dir < 6; ++dir) {
      if (!map.hasNeighbour(h.x, h.y, dir)) continue;
      const sHexCoord n = getNeighbourCoords(h.x, h.y, dir);
      std::uint8_t& seen = queued[static_cast<std::size_t>(n.y) * w + n.x];
      if (seen || !map.getHex(n.x, n.y)->isLand()) continue;
      // Only steps away from the start are taken, so land behind water is missed if reaching it
      // needs a sideways or backward step. A hex refused here stays unmarked, so a nearer hex can
      // still queue it.
      if (vsk::hexDistance(n.x, n.y, startX, startY) <= d) continue;
      seen = 1;
      queue.push_back(n);
    }
  }
}

}  // namespace

// The first hex that fits ends the walk, so the result is among the fewest steps from the start.
// The output coordinates are left untouched when nothing is found.
bool cMap::findLandingHex(const cCountry& country, int column, int row, int seaZone, int range, int& outColumn,
                          int& outRow, bool ownOnly) const {
  bool found = false;
  walkOutwards(*this, column, row, range, [&](sHexCoord p) {
    const cHex* h = getHex(p.x, p.y);
    if (!h->isLand() || h->unit || h->seaNodeId != seaZone || !h->coastal) return false;
    // The test for ID 0 keeps uncontrolled hexes from passing as the country's own.
    const bool fits = ownOnly ? h->controller == country.id && country.id != 0 : isOwnAlliedOrEnemy(country, h->controller);
    if (!fits) return false;
    outColumn = p.x;
    outRow = p.y;
    found = true;
    return true;
  });
  return found;
}

bool cMap::findWeakestEnemyNear(const cCountry& country, int column, int row, int /*ignored*/, int range,
                                int& outColumn, int& outRow) const {
  float best = FLT_MAX;
  bool found = false;
  walkOutwards(*this, column, row, range, [&](sHexCoord p) {
    const cHex* h = getHex(p.x, p.y);
    // The hex's controller is tested apart from the unit's country: an enemy unit standing on
    // uncontrolled or neutral land is passed over.
    if (!h->isLand() || !h->unit || !isOwnAlliedOrEnemy(country, h->controller)) return false;
    if (!frontAtWar(h->unit->countryId, country.id)) return false;
    auto* unit = dynamic_cast<cJednostka*>(h->unit);
    if (!unit) return false;
    const float value = unit->getEffectiveStrengthValue();
    // The strict comparison keeps the first of equally weak units, the one reached in fewer or
    // equal steps.
    if (value < best) {
      best = value;
      outColumn = p.x;
      outRow = p.y;
      found = true;
    }
    // Never stops the walk early, because a weaker enemy may stand farther out.
    return false;
  });
  return found;
}

// ---------------------------------------------------------------------------
// City groups

bool citiesInSameGroup(int column1, int row1, int column2, int row2) {
  cWorldHost* host = worldHost();
  const cMap* map = host ? host->getMap() : nullptr;
  if (!map) return false;
  // Each position is first turned into the city the grid gives for its hex, so the two hexes need
  // not hold cities themselves.
  const std::vector<cCity*>* nearest = host->getNearestCityGrid();
  const std::list<std::vector<cCity*>>* groups = host->getCityGroups();
  if (!nearest || !groups || !map->isInside(column1, row1) || !map->isInside(column2, row2)) return false;
  const auto cityAt = [&](int x, int y) -> const cCity* {
    const std::size_t i = static_cast<std::size_t>(y) * map->getWidth() + x;
    return i < nearest->size() ? (*nearest)[i] : nullptr;
  };
  const cCity* a = cityAt(column1, row1);
  const cCity* b = cityAt(column2, row2);
  if (!a || !b) return false;
  for (const std::vector<cCity*>& group : *groups) {
    bool hasA = false, hasB = false;
    for (const cCity* c : group) {
      hasA = hasA || c == a;
      hasB = hasB || c == b;
    }
    // The first group holding the first city decides; later groups are not searched. If that city
    // is in no group the answer is false, even when both positions lead to the same city.
    if (hasA) return hasB;
  }
  return false;
}
