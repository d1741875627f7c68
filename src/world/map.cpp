/*
 * Builds the hex grid and keeps what is derived from it: view limits, marks, the coastal index,
 * railway sprites, weather and sea borders. allocate comes first, because the other methods walk
 * hexes by width and height. Hexes lie row after row, so (x, y) is at y * width + x. Marks live in
 * each hex, while markedHexes lists pointers to marked ones so that clearing needn't walk the
 * grid. Sea graph queries go through the world host, which may be absent.
 */
#include "world/map.h"

#include <algorithm>
#include <cstring>

#include "core/fatal.h"
#include "core/format.h"
#include "core/paths.h"
#include "core/textbase.h"
#include "framework/game_lock.h"
#include "framework/random.h"
#include "units/unit.h"
#include "world/hex_geometry.h"
#include "platform/presentation.h"
#include "world/sea_graph.h"
#include "world/world_host.h"

float mapScale = 1.0f;

namespace {

// getCoastalHexes returns a reference, so an unknown zone needs an empty list that outlives the
// call.
const std::vector<sHexCoord> kNoCoastalHexes;

}  // namespace

cMap::cMap() = default;

cMap::~cMap() = default;

// The column count takes 41.5, half a hex width, per column plus 2 spare: a 1920-wide screen gives
// 46.27 + 2, cut to 48. The screen size is read here, so the count stays as it was until the next
// call.
void cMap::setWidth(int w) {
  width = w;
  minViewX = kHexWidth;
  maxViewX = w * kHexWidth;
  screenColumns = static_cast<int>(vsk::presentation().screenWidth() / 41.5 + 2);
}

void cMap::setHeight(int h) {
  height = h;
  minViewY = kHexWidth;  // the same 83 as for x
  maxViewY = h * kHexHeight;
  screenRows = static_cast<int>(vsk::presentation().screenHeight() / 98.0 + 2);
}

// Replaces the whole grid. markedHexes points into hexes and must be emptied with it, and
// restarting the write log makes its readers look at the whole map again. A size outside
// 1..kMaxSize leaves a 0x0 map without hexes.
void cMap::allocate(int w, int h) {
  hexes.clear();
  hexWrites.restart();
  markedHexes.clear();
  if (w < 1 || h < 1 || w > kMaxSize || h > kMaxSize) {
    setWidth(0);
    setHeight(0);
    return;
  }
  setWidth(w);
  setHeight(h);
  hexes.assign(static_cast<std::size_t>(w) * h, cHex());
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      cHex& hex = hexes[static_cast<std::size_t>(row) * w + col];
      hex.x = static_cast<std::int16_t>(col);
      hex.y = static_cast<std::int16_t>(row);
      hex.markValue = -1;
    }
  // Uses the new width and height, so it must follow setWidth and setHeight.
  resetDecorations();
  allocateFrontGrid();
}

// For a direction outside 0..5 the outputs keep their old values. The result isn't clipped to the
// map, so the caller tests it with isInside.
void cMap::getNeighbourXY(int column, int row, int direction, int& outColumn, int& outRow) const {
  if (direction < 0 || direction > 5) return;
  const sHexCoord n = getNeighbourCoords(column, row, direction);
  outColumn = n.x;
  outRow = n.y;
}

// Returns the direction plus 1, so that 0 can mean "not adjacent": a neighbour in direction 0
// gives 1, one in direction 5 gives 6.
int cMap::getAdjacentDirection(int ax, int ay, int bx, int by) {
  for (int d = 0; d < 6; ++d) {
    const sHexCoord n = getNeighbourCoords(ax, ay, d);
    if (n.x == bx && n.y == by) return d + 1;
  }
  return 0;
}

void cMap::noteCountryChanged(const cUnit& unit) {
  if (!isInside(unit.hexX, unit.hexY)) return;
  const std::size_t index = static_cast<std::size_t>(unit.hexY * width + unit.hexX);
  // Logged only if the hex really holds this unit; a unit that merely carries these coordinates
  // changes nothing on the grid.
  if (index < hexes.size() && hexes[index].unit == &unit) hexWrites.note(static_cast<int>(index));
}

int cMap::indexOf(const cHex* hex) const {
  if (hexes.empty() || hex < hexes.data() || hex >= hexes.data() + hexes.size()) return -1;
  return static_cast<int>(hex - hexes.data());
}

void cMap::removeFromMarkedList(cHex* hex) {
  auto it = std::find(markedHexes.begin(), markedHexes.end(), hex);
  if (it != markedHexes.end()) markedHexes.erase(it);
}

// Clears `bits` on the listed hexes, then drops in one pass those left with no marks. A hex that
// still carries another mark stays listed.
void cMap::clearMarks(std::uint32_t bits, bool clearRebaseShade) {
  for (cHex* h : markedHexes)
    if (h->marks & bits) h->clearMark(bits, false);
  std::erase_if(markedHexes, [](const cHex* h) { return h->marks == 0; });
  // The rebase shade is set on the whole grid without listing the hexes, so removing it takes a
  // full walk; the flag saves that walk when no shade is set.
  if (clearRebaseShade && rebaseShadeSet) {
    for (cHex& h : hexes) h.marks &= ~mark::kRebaseShade;
    rebaseShadeSet = false;
  }
}

void cMap::shadeAllForRebase() {
  for (cHex& h : hexes) h.marks |= mark::kRebaseShade;
  rebaseShadeSet = true;
}

// Walks a box one hex wider than the range, cut to the map, and lets hexDistance decide. With cx 1
// and r 2 the columns run from 0, not -2, to 4.
void cMap::markHexesWithinRange(int cx, int cy, int r) {
  const int c0 = std::max(0, cx - r - 1), c1 = std::min(cx + r + 1, width - 1);
  const int r0 = std::max(0, cy - r - 1), r1 = std::min(cy + r + 1, height - 1);
  for (int row = r0; row <= r1; ++row)
    for (int col = c0; col <= c1; ++col)
      if (vsk::hexDistance(cx, cy, col, row) <= r) getHex(col, row)->addMark(mark::kAirRange, -1);
}

// A snapshot of land hexes by sea node; it must be rebuilt after terrain or seaNodeId changes.
void cMap::buildCoastalIndex() {
  coastalHexes.clear();
  for (const cHex& h : hexes)
    if (h.isLand() && h.seaNodeId != 0) coastalHexes[h.seaNodeId].push_back({h.x, h.y});
}

const std::vector<sHexCoord>& cMap::getCoastalHexes(int seaZone) const {
  auto it = coastalHexes.find(seaZone);
  return it == coastalHexes.end() ? kNoCoastalHexes : it->second;
}

void cMap::setRailroad(int column, int row, std::uint8_t value) {
  if (!isInside(column, row)) return;
  cHex* h = getHex(column, row);
  if (h->isSea()) return;
  // Only a nonzero value is remembered: going from 2 to 0 and then to 1 leaves previousRailroad at
  // 2.
  if (h->railroad != 0) h->previousRailroad = h->railroad;
  h->railroad = value;
  h->computeRailroadSprites();
  // The neighbours' sprites are recomputed too, since they depend on the rail next to them. Off
  // the map getNeighbour gives null.
  for (int dir = 0; dir < 6; ++dir)
    if (cHex* n = getNeighbour(column, row, dir)) n->computeRailroadSprites();
}

void cMap::fixRailroads() {
  vsk::logLine(L"Fixing railroads...");
  for (int col = 0; col < width; ++col)
    for (int row = 0; row < height; ++row) hexes[static_cast<std::size_t>(row) * width + col].computeRailroadSprites();
}

void cMap::resetDecorations() {
  if (width * height == 0) {
    vsk::logLine(textBase().getText("critical_error:_map_cannot_have_0_height_or_0_width!"));
    return;
  }
  decorations.assign(static_cast<std::size_t>(width) * height, sEyecandy());
}

// Months run 0..11. Sea hexes and hexes without a weather zone keep their weather.
void cMap::rollWeather(int month) {
  if (month < 0 || month > 11) return;
  for (int col = 0; col < width; ++col)
    for (int row = 0; row < height; ++row) {
      cHex& h = hexes[static_cast<std::size_t>(row) * width + col];
      if (h.isSea() || !h.weatherZone) continue;
      // Snow is tried first: with winterChance 30 a roll of 30 gives snow, while 31 leads to a
      // second, separate roll against mudChance.
      if (vsk::randomInt(1, 100) <= h.winterChance[month]) {
        h.weather = kWeatherSnow;
        continue;
      }
      h.weather = vsk::randomInt(1, 100) <= h.mudChance[month] ? kWeatherMud : kWeatherFair;
    }
}

void cMap::markRiverMouths() {
  for (int col = 0; col < width; ++col)
    for (int row = 0; row < height; ++row) {
      cHex& h = hexes[static_cast<std::size_t>(row) * width + col];
      bool rivers[6];
      h.ZwrocWektorRzek(rivers);
      // A river on side k ends at the two neighbours beside that side, k - 1 and k + 1 around the
      // hex. Those that are sea get a side bit plus 64. For k = 0, neighbour 5 gets 1 | 64 = 65
      // and neighbour 1 gets 8 | 64 = 72. The bits are OR-ed in, so several rivers can meet in one
      // sea hex.
      for (int k = 0; k < 6; ++k) {
        if (!rivers[k]) continue;
        if (cHex* a = getNeighbour(col, row, k == 0 ? 5 : k - 1); a && a->isSea())
          a->riverSides |= static_cast<std::uint8_t>((1u << k) | 64u);
        if (cHex* b = getNeighbour(col, row, k == 5 ? 0 : k + 1); b && b->isSea())
          b->riverSides |= static_cast<std::uint8_t>((1u << ((k + 3) % 6)) | 64u);
      }
      if (h.isSea()) {
        h.controller = 0;
        h.owner = 0;
        h.originalOwner = 0;
        h.fortLevel = 0;
      }
    }
}

void cMap::computeSeaZoneBorders() {
  cWorldHost* host = worldHost();
  const cSeaGraph* graph = host ? host->getSeaGraph() : nullptr;
  if (!graph) {
    computeSeaZoneBorders([](int) { return false; }, [](int) { return false; });
    return;
  }
  // isValidId guards node() in both tests, so a hex with an unknown node ID counts as neither sea
  // zone nor port.
  computeSeaZoneBorders([graph](int id) { return graph->isValidId(id) && graph->node(id).isSeaZone(); },
                        [graph](int id) { return graph->isValidId(id) && graph->node(id).isPort(); });
}

// Marks the zone's sea hexes with `bits` and, on request, those whose node has an edge to it open
// for the current country. Without a graph only the zone itself is marked.
void cMap::markSeaZone(int zone, std::uint32_t bits, bool alsoReachable) {
  cWorldHost* host = worldHost();
  const cSeaGraph* graph = host ? host->getSeaGraph() : nullptr;
  const int country = host ? host->getCurrentCountryId() : 0;
  for (cHex& h : hexes) {
    if (!h.isSea()) continue;
    if (h.seaNodeId == zone) h.addMark(bits, -1);
    if (alsoReachable && graph && h.seaNodeId != 0 && graph->isEdgeOpen(h.seaNodeId, zone, country))
      h.addMark(mark::kReachableZone, -1);
  }
}

void cMap::cancelMapAction() {
  if (cWorldHost* host = worldHost()) host->cancelMapAction();
}

void cMap::saveView(int slot, int column, int row) {
  // A slot out of range falls on the nearest one: 12 becomes 9.
  slot = std::clamp(slot, 0, 9);
  savedViews[slot][0] = column;
  savedViews[slot][1] = row;
}

// Returns true whatever the slot holds; a cleared slot shows itself by the coordinates -1, -1.
bool cMap::getSavedView(int slot, int& column, int& row) const {
  slot = std::clamp(slot, 0, 9);
  column = savedViews[slot][0];
  row = savedViews[slot][1];
  return true;
}

void cMap::clearSavedViews() {
  for (auto& slot : savedViews) slot[0] = slot[1] = -1;
}
