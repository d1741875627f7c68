// Changes of control of territory: captures by a moving unit, port
// evacuation, peace, annexation, scripted transfers and stripes, absorption
// of cut-off land and the railroad repair countdown.
#include <cstdint>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/textbase.h"
#include "framework/game_lock.h"
#include "framework/random.h"
#include "world/hex_geometry.h"
#include "rules/consts.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/world_host.h"

namespace {

constexpr int kSlotMulberrySupplyRange = 1208;  // Mulberry/SupplyGeneratedByMulberry
constexpr int kSlotRailRepairChance = 1617;     // Railroads/RepairChanceForWeather[1..3]

// An ID of an existing country of the relations table.
bool isTerritoryCountryId(const cWorldHost& host, int id) {
  return id >= 1 && id <= const_cast<cWorldHost&>(host).getRelations().count();
}

// The war test for two IDs; an ID without a country (a hex without a
// controller) is at war with nobody.
bool atWar(cWorldHost& host, int a, int b) {
  return isTerritoryCountryId(host, a) && isTerritoryCountryId(host, b) && host.getRelations().isAtWar(a, b);
}

bool isAllied(int countryId, int otherId) {
  const cCountry* c = countryById(countryId);
  return c && otherId >= 1 && c->isAlliedWith(otherId);
}

// A land or air unit leaves the map for its reserve pool (slot 48).
void sendToReserve(cUnit* unit) {
  if (auto* u = dynamic_cast<cJednostka*>(unit)) u->moveToReservePool();
}

std::wstring textOf(const char* key) { return textBase().getText(key); }

}  // namespace

// ---------------------------------------------------------------------------
// Capture

bool cMap::qualifiesForCapture(int countryId, int column, int row) const {
  cWorldHost* host = worldHost();
  if (!host || !isInside(column, row)) return false;
  const cHex* h = getHex(column, row);
  if (!atWar(*host, countryId, h->controller)) return false;
  const auto enemyOn = [&](const cHex* n) { return n && n->unit && atWar(*host, n->unit->countryId, countryId); };
  if (enemyOn(h)) return false;
  for (int dir = 0; dir < 6; ++dir)
    if (enemyOn(getNeighbour(column, row, dir))) return false;
  return h->city == nullptr && h->railroad == 0 && h->railRepairCounter == 0;
}

void cMap::captureHex(int countryId, int column, int row) {
  cWorldHost* host = worldHost();
  if (!host || !isInside(column, row)) return;
  std::vector<sUndoHex>* record = host->getCaptureRecord();
  const auto take = [&](int x, int y) {
    cHex* h = getHex(x, y);
    evacuatePort(x, y);
    if (record) record->push_back({x, y, h->controller, h->railroad, h->railRepairCounter});
    h->setController(countryId);
  };
  if (atWar(*host, countryId, getHex(column, row)->controller)) take(column, row);
  for (int dir = 0; dir < 6; ++dir) {
    if (!hasNeighbour(column, row, dir)) continue;
    const sHexCoord n = getNeighbourCoords(column, row, dir);
    if (qualifiesForCapture(countryId, n.x, n.y)) take(n.x, n.y);
  }
}

void cMap::evacuatePort(int column, int row) {
  if (!isInside(column, row)) return;
  const cCity* city = getHex(column, row)->city;
  if (!city || !city->isPort()) return;
  cWorldHost* host = worldHost();
  cSeaGraph* graph = host ? host->getSeaGraph() : nullptr;
  const int node = graph ? graph->findNodeIdAtHex(column, row) : -1;
  if (node < 1) {
    const std::wstring text =
        vsk::format(textOf("critical_error!_port_%s_(%i,%i)_not_found_in_sea_graph!"), city->name, column, row);
    vsk::fatalError(text, 1, true);
  }
  const std::list<cFleet*>* fleets = host->getFleets();
  if (!fleets) return;
  for (cFleet* fleet : *fleets) {
    if (fleet->seaNodeId != node) continue;
    if (!fleet->leaveEnemyPort()) {
      vsk::fatalError(vsk::format("ERROR: %s cannot retreat to adjacent seazone from captured port!", fleet->name), 1,
                      true);
    }
  }
}

// ---------------------------------------------------------------------------
// Peace, transfers, stripes and annexation

void cMap::returnOccupiedHexes(int countryId) {
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      cHex& h = hexes[static_cast<std::size_t>(row) * width + col];
      // A hex nobody owns stays with its controller: controller 0 would be
      // taken for a country by the next war test.
      if (h.owner == h.controller || h.owner == 0) continue;
      if (h.controller == countryId || h.owner == countryId) h.setController(h.owner);
    }
}

void cMap::transferCountryHexes(int fromId, int toId) {
  cWorldHost* host = worldHost();
  if (!host || !isTerritoryCountryId(*host, fromId) || !isTerritoryCountryId(*host, toId)) {
    vsk::logFormat("ERROR: territory transfer from country %i to country %i: no such country, ignored",
                   fromId, toId);
    return;
  }
  for (int col = 0; col < width; ++col)
    for (int row = 0; row < height; ++row) {
      cHex& h = hexes[static_cast<std::size_t>(row) * width + col];
      if (h.controller != fromId) continue;
      h.setController(toId);
      h.setOwner(toId);
      h.originalOwner = static_cast<std::uint8_t>(toId);
      if (h.unit && h.unit->countryId != toId && !isAllied(h.unit->countryId, toId)) sendToReserve(h.unit);
    }
}

namespace {

bool changeStripe(cMap& map, int column, int row, int count, int countryId, bool originalOwnerToo) {
  cWorldHost* host = worldHost();
  const bool valid = column >= 0 && column < map.width && row >= 0 && row < map.height && count > 0 &&
                     count <= map.height - row && host && isTerritoryCountryId(*host, countryId);
  if (!valid) {
    vsk::logFormat(
    textOf("error:_hexstripe.changecontrollerandowner(%i_%i_%i_%i)_incorrect_parameter(s)!_ignoring_this..."),
    column, row, count, countryId);
    return false;
  }
  for (int y = row; y < row + count; ++y) {
    cHex* h = map.getHex(column, y);
    h->setController(countryId);
    h->setOwner(countryId);
    if (originalOwnerToo) h->originalOwner = static_cast<std::uint8_t>(countryId);
    if (h->unit && h->unit->countryId != countryId && !isAllied(h->unit->countryId, countryId)) sendToReserve(h->unit);
  }
  return true;
}

}  // namespace

bool cMap::changeHexStripeControllerAndOwner(int column, int row, int count, int countryId) {
  return changeStripe(*this, column, row, count, countryId, false);
}

bool cMap::changeHexStripeControllerOwnerAndOriginalOwner(int column, int row, int count, int countryId) {
  return changeStripe(*this, column, row, count, countryId, true);
}

void cMap::annexCountry(int loserId, int winnerId) {
  cWorldHost* host = worldHost();
  if (!host) return;
  // A unit on a hex that changes hands: an ally of the loser goes to its
  // reserve; anyone else must be the loser's enemy.
  const auto unitTest = [&](cHex& h) {
    if (!h.unit) return;
    if (isAllied(h.unit->countryId, loserId)) {
      sendToReserve(h.unit);
      return;
    }
    if (atWar(*host, h.unit->countryId, loserId)) return;
    vsk::logFormat(textOf("critical_error!_while_annexing,_unit_%s_was_found"), h.unit->name);
    const cCountry* c = countryById(h.unit->countryId);
    vsk::logFormat(textOf("it_belongs_to_%s,_but_this_country_isn't_ally_or_enemy_of_annexed_nation"),
                   c ? c->getLocalizedName() : std::wstring());
    vsk::fatalError(L"And if its not enemy or ally - it cannot occupy this hex! Report this as a bug! Exiting.", 1, true);
  };
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      cHex& h = hexes[static_cast<std::size_t>(row) * width + col];
      if (h.controller == loserId && h.owner == loserId) {
        h.setController(winnerId);
        h.setOwner(winnerId);
        unitTest(h);
        evacuatePort(col, row);
      } else if (h.controller == loserId) {
        h.setController(h.owner);
        unitTest(h);
        evacuatePort(col, row);
      } else if (h.owner == loserId) {
        h.setOwner(h.controller);
      }
    }
}

// ---------------------------------------------------------------------------
// Absorption of land cut off from every city

void cMap::absorbUnsuppliedHexes() {
  vsk::logLine(L"Wchlaniam hexy bez zaopatrzenia");
  cWorldHost* host = worldHost();
  if (!host || width <= 0 || height <= 0) return;
  const auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * width + x; };

  // 1. Flood from every city through hexes held by its controller's side.
  // The walks read the controllers from one compact copy; the flood's list
  // holds (column, row) packed as column | row << 16.
  // A hex is reached when a walk entered it; a city's own hex when it has a
  // controller.
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> held(count);
  for (std::size_t i = 0; i < count; ++i) held[i] = hexes[i].controller;
  std::vector<std::uint8_t> reached(count, 0);
  std::vector<int> queue;
  if (const std::vector<cCity*>* cities = host->getCities())
    for (const cCity* city : *cities) {
      if (!isInside(city->x, city->y)) continue;
      reached[at(city->x, city->y)] = held[at(city->x, city->y)] != 0;
      queue.push_back(city->x | (city->y << 16));
    }
  // The index of the neighbour of (x, y) in direction d, -1 off the map.
  const auto neighbourOf = [&](int x, int y, int d) {
    const sHexCoord n = getNeighbourCoords(x, y, d);
    if (static_cast<unsigned>(n.x) >= static_cast<unsigned>(width) ||
        static_cast<unsigned>(n.y) >= static_cast<unsigned>(height))
      return -1;
    return n.y * width + n.x;
  };
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const int px = queue[i] & 0xFFFF, py = queue[i] >> 16;
    const int c = held[at(px, py)];
    const cCountry* side = nullptr;
    bool sideLooked = false;
    const int* dy = (px & 1) != 0 ? hex_geometry::kDyOdd : hex_geometry::kDyEven;
    for (int dir = 0; dir < 6; ++dir) {
      const int nx = px + hex_geometry::kDx[dir], ny = py + dy[dir];
      if (static_cast<unsigned>(nx) >= static_cast<unsigned>(width) ||
          static_cast<unsigned>(ny) >= static_cast<unsigned>(height))
        continue;
      const std::size_t n = at(nx, ny);
      const int nc = held[n];
      if (nc == 0 || reached[n] != 0) continue;
      if (nc != c) {
        if (!sideLooked) {
          side = countryById(c);
          sideLooked = true;
        }
        if (!(side && side->isAlliedWith(nc))) continue;
      }
      reached[n] = 1;
      queue.push_back(nx | (ny << 16));
    }
  }

  // 2. Every unreached hex beside a reached enemy names its absorber.
  struct sCandidate {
    cHex* hex;
    int absorber;
  };
  std::vector<sCandidate> candidates;
  for (int col = 0; col < width; ++col)
    for (int row = 0; row < height; ++row) {
      if (reached[at(col, row)] != 0 || held[at(col, row)] == 0) continue;
      cHex* h = &hexes[at(col, row)];
      if (h->isSea()) continue;
      for (int dir = 0; dir < 6; ++dir) {
        const int n = neighbourOf(col, row, dir);
        if (n < 0) continue;
        const int nc = held[static_cast<std::size_t>(n)];
        if (reached[static_cast<std::size_t>(n)] == 0 || nc == 0 || !atWar(*host, nc, h->controller)) continue;
        candidates.push_back({h, nc});
        break;
      }
    }
  if (candidates.empty()) return;

  // 3. Artificial harbours on the map.
  std::vector<const cJednostkaLadowa*> harbours;
  if (const std::list<cJednostkaLadowa*>* land = host->getLandUnits())
    for (const cJednostkaLadowa* u : *land)
      if (u->type == unit_type::kMulberry && isInside(u->hexX, u->hexY)) harbours.push_back(u);

  // 4. Hand over what no harbour protects and no unit holds.
  for (const sCandidate& cand : candidates) {
    cHex* h = cand.hex;
    bool isProtected = false;
    for (const cJednostkaLadowa* m : harbours) {
      const cCountry* owner = countryById(m->countryId);
      if (!owner || (m->countryId != h->controller && !owner->isAlliedWith(h->controller))) continue;
      const float range = owner->rules.floatAt(kSlotMulberrySupplyRange);
      if (static_cast<float>(vsk::hexDistance(m->hexX, m->hexY, h->x, h->y)) < range) {
        isProtected = true;
        break;
      }
    }
    if (!isProtected && !h->unit) h->setController(cand.absorber);
  }
}

// ---------------------------------------------------------------------------
// Railroad repair

void cMap::repairRailroads() {
  vsk::logLine(L"Zmniejszanie licznikow powrotu torow na heksy po ich zajeciu");
  cWorldHost* host = worldHost();
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      cHex& h = hexes[static_cast<std::size_t>(row) * width + col];
      if (h.railRepairCounter == 0) continue;
      h.railRepairCounter = static_cast<std::uint8_t>(h.railRepairCounter - 1);
      if (h.railRepairCounter == 0) {
        setRailroad(col, row, 1);
        continue;
      }
      // The rule holds three chances; a weather code outside 0..2 (kept from
      // the map file) rolls against the fair-weather chance, so every pending
      // hex draws once and the later rolls of the impulse stay in step.
      const int weather = h.weather >= 0 && h.weather <= 2 ? h.weather : 0;
      const cCountry* controller = countryById(h.controller);
      const cConsts* rules = controller ? &controller->rules : host ? host->getGlobalRules() : nullptr;
      const int chance = rules ? rules->intAt(kSlotRailRepairChance + weather) : 0;
      if (vsk::randomInt(1, 100) <= chance) {
        h.railRepairCounter = 0;
        setRailroad(col, row, 1);
      }
    }
}
