// Land-unit movement: the move range (reachable hexes and their marks), the
// start-of-turn action points, the effectiveness, the strength values and
// the computer opponent's moves and routing.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/delays.h"
#include "core/format.h"
#include "core/fatal.h"
#include "core/log.h"
#include "core/numbers.h"
#include "framework/game_lock.h"
#include "framework/framework.h"
#include "world/hex_geometry.h"
#include "game/gra.h"
#include "game/temp.h"
#include "platform/presentation.h"
#include "rules/consts.h"
#include "units/land_common.h"
#include "units/land_rules.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/strategic_moves.h"

using land_common::allied;
using land_common::atWar;
using land_common::mayEnterController;

namespace {

constexpr int kUnreached = std::numeric_limits<int>::max();
constexpr std::int8_t kFree = 0;
constexpr std::int8_t kZoneOfControl = 1;
constexpr std::int8_t kImpassable = 2;

int doctrineOf(const cUnit& unit) {
  const cCountry* c = land_common::countryOf(unit);
  return c ? c->getTechLevel(kTechDoctrine) : 0;
}

// A step into a weather hex costs more by the country's per-cent modifier.
int weatherCost(int cost, float modifier, float countryPercent) {
  const float factor = 1.0f + modifier * (countryPercent / 100.0f) / 100.0f;
  return vsk::truncateToInt(static_cast<double>(static_cast<float>(cost) * factor));
}

// The window of the move range: a square of side 2 x half + 1 centred on the
// unit's hex, row by row. The half width is AP + 1, but never more than the
// map needs: a larger window would hold only cells off the map. The grids
// hold a border of one cell around it, impassable like the cells off the
// map, so a step of the search needs no bounds test: a neighbour is the
// cell at a fixed offset.
struct MoveWindow {
  int cx, cy, half, side, stride;
  MoveWindow(int x, int y, int actionPoints, const cMap& map) : cx(x), cy(y) {
    const long long wanted = static_cast<long long>(actionPoints) + 1;
    half = static_cast<int>(std::min<long long>(wanted, std::max(map.getWidth(), map.getHeight())));
    side = 2 * half + 1;
    stride = side + 2;
  }
  // The cell of (x, y) in the window or its border; -1 beyond.
  int index(int x, int y) const {
    const int wx = x - cx + half + 1, wy = y - cy + half + 1;
    if (wx < 0 || wy < 0 || wx >= stride || wy >= stride) return -1;
    return wy * stride + wx;
  }
  // The cell of the window's (wx, wy), both in 0..side-1.
  int cellAt(int wx, int wy) const { return (wy + 1) * stride + wx + 1; }
  int cells() const { return stride * stride; }
};

// What a step costs the unit, by the rules and its country: its type's
// column of the terrain costs (0 for every code outside 1..7), the zone of
// control's penalty, and the mud and snow modifiers.
struct StepCosts {
  int terrain[8];
  int zocPenalty;
  float mudModifier, winterModifier, mudPercent, winterPercent;
  bool operator==(const StepCosts&) const = default;
};

// What one call of the move range works on.
struct MoveSearch {
  const cJednostkaLadowa& unit;
  const cMap& map;
  MoveWindow window;
  int actionPoints;
  std::vector<int>& cost;
  std::vector<std::int8_t>& back;
  std::vector<std::int8_t>& block;
  // What entering each cell costs: from a cell outside the enemy's zones of
  // control, and from one inside them; kNoEntry for an impassable cell.
  std::vector<std::uint32_t>& enterFromFree;
  std::vector<std::uint32_t>& enterFromZone;
  StepCosts costs;
  // What entering a cell costs from a free cell and from a zone of control
  // when it lies in one ([1]), by the cell's ground (groundOf).
  const std::uint32_t (*entry)[24];
  // The lowest and the highest cell the search reached (first > last when
  // it reached none).
  int firstReached, lastReached;
};

// Above every cost a step can have: the sum with any action points already
// spent stays above every action point total, so no such cell is entered.
constexpr std::uint32_t kNoEntry = std::numeric_limits<std::uint32_t>::max();

// Neighbour order of the relaxation, as directions seen from the hex, with
// the back direction each neighbour records: north, south, the upper then the
// lower neighbour on the right, the lower then the upper one on the left.
constexpr int kRelaxDirection[6] = {0, 3, 1, 2, 4, 5};
constexpr int kRelaxBack[6] = {3, 0, 4, 5, 1, 2};

int weatherClass(int weather) { return weather == kWeatherSnow || weather == kWeatherMud ? weather : 0; }
// The column of a terrain code's cost: every code outside 1..7 takes 0.
constexpr std::array<std::uint8_t, 256> kTerrainColumn = [] {
  std::array<std::uint8_t, 256> out{};
  for (int t = 1; t <= 7; ++t) out[static_cast<std::size_t>(t)] = static_cast<std::uint8_t>(t);
  return out;
}();

// What entering a hex of this terrain and weather costs, with the zone of
// control's penalty for a step from one zone into another.
int stepCost(const StepCosts& s, int terrain, int weather, bool zoneToZone) {
  long long cost = s.terrain[kTerrainColumn[static_cast<std::uint8_t>(terrain)]];
  if (zoneToZone) cost += s.zocPenalty;
  int c = vsk::saturateToInt(cost);
  if (weather == kWeatherMud)
    c = weatherCost(c, s.mudModifier, s.mudPercent);
  else if (weather == kWeatherSnow)
    c = weatherCost(c, s.winterModifier, s.winterPercent);
  // A negative cost from the rules would let the search run forever.
  return std::max(c, 0);
}

// What decides a hex's step costs: its weather (fair, snow, mud) and its
// terrain's column of the costs, as one index of 24.
int groundOf(const cHex& hex) { return weatherClass(hex.weather) * 8 + kTerrainColumn[hex.terrain]; }

// The cell offset of each relaxation step, for even and odd columns, in the
// window and in the map (a cell that is not impassable lies on it).
struct WindowSteps {
  int offset[2][6], mapOffset[2][6];
  bool sideways[6];
  explicit WindowSteps(const MoveWindow& w, int mapWidth = 0) {
    for (int k = 0; k < 6; ++k) {
      const int d = kRelaxDirection[k];
      offset[0][k] = hex_geometry::kDyEven[d] * w.stride + hex_geometry::kDx[d];
      offset[1][k] = hex_geometry::kDyOdd[d] * w.stride + hex_geometry::kDx[d];
      mapOffset[0][k] = hex_geometry::kDyEven[d] * mapWidth + hex_geometry::kDx[d];
      mapOffset[1][k] = hex_geometry::kDyOdd[d] * mapWidth + hex_geometry::kDx[d];
      sideways[k] = hex_geometry::kDx[d] != 0;
    }
  }
};

// The relaxation from the unit's hex: depth first, in the fixed neighbour
// order, a neighbour taken only at a strictly lower cost (so ties keep the
// first back direction found). An explicit stack visits the hexes in exactly
// the order a recursive walk would, without the depth limit of the thread's
// stack. The cells not reached hold more than the action points (see
// openMoveWindow), so one comparison both improves a cell and keeps the
// walk within the points.
void expandMoveRange(MoveSearch& s) {
  // odd: the hex's column is odd (its neighbours lie at other offsets).
  struct Frame {
    int cell, cost, next;
    bool odd;
  };
  const WindowSteps steps(s.window);
  // Kept by the thread from call to call.
  thread_local std::vector<Frame> stack;
  std::vector<Frame>& frames = stack;
  frames.clear();
  const int start = s.window.index(s.window.cx, s.window.cy);
  frames.push_back({start, 0, 0, (s.window.cx & 1) != 0});
  // The grids as plain arrays: the loop below is the search's whole cost.
  int* const cost = s.cost.data();
  std::int8_t* const back = s.back.data();
  const std::int8_t* const block = s.block.data();
  const std::uint32_t* const enterFromFree = s.enterFromFree.data();
  const std::uint32_t* const enterFromZone = s.enterFromZone.data();
  int first = std::numeric_limits<int>::max(), last = -1;
  while (!frames.empty()) {
    Frame& f = frames.back();
    // A frame whose cell was reached more cheaply meanwhile (by a frame
    // walked above it, which tried every neighbour at that lower cost) would
    // improve no neighbour: it ends here, as its remaining steps would.
    if (cost[f.cell] < f.cost) {
      frames.pop_back();
      continue;
    }
    // The frame's next neighbours until one is taken (its frame is then
    // walked first, as a recursive call would) or none is left. What the
    // frame holds is read once: its slot may move when a frame is pushed.
    const int* const step = steps.offset[f.odd ? 1 : 0];
    const int cell = f.cell, here = f.cost;
    const bool odd = f.odd;
    const std::uint32_t* const enter = block[cell] == kZoneOfControl ? enterFromZone : enterFromFree;
    // The first neighbour from the frame's next on whose cost improves (6
    // when none does), its cell and cost; the six tries are written out.
    int k = f.next, to = 0;
    long long reached = 0;
    const auto improves = [&](int i) {
      to = cell + step[i];
      reached = static_cast<long long>(here) + enter[to];
      return reached < cost[to];
    };
    switch (k) {
      case 0:
        if (improves(0)) break;
        k = 1;
        [[fallthrough]];
      case 1:
        if (improves(1)) break;
        k = 2;
        [[fallthrough]];
      case 2:
        if (improves(2)) break;
        k = 3;
        [[fallthrough]];
      case 3:
        if (improves(3)) break;
        k = 4;
        [[fallthrough]];
      case 4:
        if (improves(4)) break;
        k = 5;
        [[fallthrough]];
      case 5:
        if (improves(5)) break;
        k = 6;
        [[fallthrough]];
      default:
        break;
    }
    if (k >= 6) {
      frames.pop_back();
      continue;
    }
    cost[to] = static_cast<int>(reached);
    back[to] = static_cast<std::int8_t>(kRelaxBack[k]);
    first = std::min(first, to);
    last = std::max(last, to);
    f.next = k + 1;
    frames.push_back({to, static_cast<int>(reached), 0, odd != steps.sideways[k]});  // f may move now
  }
  s.firstReached = first;
  s.lastReached = last;
}

// A neighbour the unit may always step into: free land whose controller is
// none, its own, an enemy or an ally.
bool oneHexEnterable(const cHex& hex, int own) {
  return !hex.unit && hex.terrain != kTerrainWater && mayEnterController(own, hex.controller);
}

}  // namespace

// ---------------------------------------------------------------------------
// Move range

namespace {

// The window's grids: nothing reached yet (more than the action points); the
// border and the cells off the map impassable, the others free until the
// blocking grid says otherwise. The back directions are written wherever
// the search reaches, and read nowhere else.
void openMoveWindow(MoveSearch& s) {
  const auto cells = static_cast<std::size_t>(s.window.cells());
  const int unreached = s.actionPoints < kUnreached ? s.actionPoints + 1 : kUnreached;
  // The grids only grow; each search sets the cells of its window.
  if (s.cost.size() < cells) {
    s.cost.resize(cells);
    s.back.resize(cells);
    s.block.resize(cells);
    s.enterFromFree.resize(cells);
    s.enterFromZone.resize(cells);
  }
  std::fill_n(s.cost.data(), cells, unreached);
  std::fill_n(s.block.data(), cells, kImpassable);
  std::fill_n(s.enterFromFree.data(), cells, kNoEntry);
  std::fill_n(s.enterFromZone.data(), cells, kNoEntry);
  const MoveWindow& w = s.window;
  const int firstX = std::max(0, w.cx - w.half), lastX = std::min(s.map.getWidth() - 1, w.cx + w.half);
  for (int wy = 0; wy < w.side; ++wy) {
    const int y = w.cy - w.half + wy;
    if (y < 0 || y >= s.map.getHeight() || firstX > lastX) continue;
    const int from = w.cellAt(firstX - (w.cx - w.half), wy);
    std::fill_n(s.block.begin() + from, lastX - firstX + 1, kFree);
  }
}

// What a step costs the unit: its type's column of the terrain costs, the
// zone of control's penalty, and mud and snow by the rules and its country.
void readMoveCosts(MoveSearch& s, const cConsts& rules, const cCountry* country) {
  const int type = s.unit.type;
  StepCosts& c = s.costs;
  for (int t = 0; t < 8; ++t) c.terrain[t] = land_rules::terrainCost(rules, type, t);
  c.zocPenalty = land_rules::zoneOfControlPenalty(rules, type);
  c.mudModifier = land_rules::mudMoveCostModifier(rules);
  c.winterModifier = land_rules::winterMoveCostModifier(rules);
  c.mudPercent = country ? country->mudMoveModifier : 0.0f;
  c.winterPercent = country ? country->winterMoveModifier : 0.0f;
  // The table of the costs by ground, worked out again only when the costs
  // differ from the last search's of the thread.
  struct Table {
    bool made = false;
    StepCosts costs;
    std::uint32_t entry[2][24];
  };
  thread_local Table table;
  if (!table.made || !(table.costs == c)) {
    for (int zone = 0; zone < 2; ++zone)
      for (int weather : {kWeatherFair, kWeatherSnow, kWeatherMud})
        for (int column = 0; column < 8; ++column)
          table.entry[zone][weather * 8 + column] =
              static_cast<std::uint32_t>(stepCost(c, column, weather, zone == 1));
    table.costs = c;
    table.made = true;
  }
  s.entry = table.entry;
}

// Blocking grid: territory of a country at peace is impassable; an enemy
// land unit blocks its hex when seen (always for the computer) and casts
// its zone of control on its neighbours even when hidden. With it, what
// entering each passable cell costs from either kind of cell: a cell put in
// a zone of control after it was walked has its cost from the zone set
// then, one walked after it reads its own block.
void blockMoveWindow(MoveSearch& s, bool computer) {
  const int own = s.unit.countryId;
  const cMap& map = s.map;
  const MoveWindow& w = s.window;
  const WindowSteps steps(w, map.getWidth());
  // Per country, asked once a window: at peace with the unit's (its land
  // impassable), at war with it (its land units block).
  std::array<std::int8_t, 256> peace, war;
  peace.fill(-1);
  war.fill(-1);
  const auto atWarWith = [&](int c) {
    if (c < 0 || c > 255) return atWar(own, c);
    if (war[static_cast<std::size_t>(c)] < 0) war[static_cast<std::size_t>(c)] = atWar(own, c) ? 1 : 0;
    return war[static_cast<std::size_t>(c)] == 1;
  };
  std::int8_t* const block = s.block.data();
  std::uint32_t* const fromFree = s.enterFromFree.data();
  std::uint32_t* const fromZone = s.enterFromZone.data();
  // Copies of the cost tables the stores below cannot touch.
  std::uint32_t freeCost[24], zoneCost[24];
  std::copy_n(s.entry[0], 24, freeCost);
  std::copy_n(s.entry[1], 24, zoneCost);
  const int width = map.getWidth();
  const int firstX = std::max(0, w.cx - w.half), lastX = std::min(width - 1, w.cx + w.half);
  const int firstY = std::max(0, w.cy - w.half), lastY = std::min(map.getHeight() - 1, w.cy + w.half);
  for (int y = firstY; y <= lastY; ++y) {
    const cHex* hex = &map.hexes[static_cast<std::size_t>(y * width + firstX)];
    int cell = w.index(firstX, y);
    for (int x = firstX; x <= lastX; ++x, ++hex, ++cell) {
      const int c = hex->controller;
      if (c != 0 && c != own) {
        if (peace[static_cast<std::size_t>(c)] < 0)
          peace[static_cast<std::size_t>(c)] = !atWar(own, c) && !allied(own, c) ? 1 : 0;
        if (peace[static_cast<std::size_t>(c)] == 1) {
          block[cell] = kImpassable;
          continue;
        }
      }
      const int ground = groundOf(*hex);
      fromFree[cell] = freeCost[ground];
      fromZone[cell] = block[cell] == kZoneOfControl ? zoneCost[ground] : freeCost[ground];
      const cUnit* other = hex->unit;
      if (!other || !other->isLand() || !atWarWith(other->countryId)) continue;
      if (computer || other->visibility != 0) {
        block[cell] = kImpassable;
        fromFree[cell] = fromZone[cell] = kNoEntry;
      }
      // Every neighbour lies in the window or on its impassable border.
      const int odd = x & 1;
      for (int k = 0; k < 6; ++k) {
        const int n = cell + steps.offset[odd][k];
        if (block[n] == kImpassable) continue;
        block[n] = kZoneOfControl;
        if (n < cell) fromZone[n] = zoneCost[groundOf(*(hex + steps.mapOffset[odd][k]))];
      }
    }
  }
}

// The hexes the search reached within the action points, listed row by row;
// for the player each is marked by what its points left allow (none, less
// than an attack, more), unless a unit is seen there. The count listed.
int listMoveRange(cJednostkaLadowa& unit, cMap& map, const MoveSearch& s, int attackCost, bool computer) {
  int count = 0;
  const MoveWindow& w = s.window;
  if (!computer) map.clearMarks(mark::kMoveFar | mark::kMoveNear | mark::kMoveZero, true);
  // The cells run row by row; the border's are never reached.
  for (int cell = s.firstReached; cell <= s.lastReached; ++cell) {
    const int cost = s.cost[static_cast<std::size_t>(cell)];
    if (cost <= 0 || cost > s.actionPoints || cost == kUnreached) continue;
    const int x = w.cx - w.half + cell % w.stride - 1;
    const int y = w.cy - w.half + cell / w.stride - 1;
    unit.reachableHexes.push_back({&unit, x, y, s.back[static_cast<std::size_t>(cell)], cost});
    ++count;
    if (computer) continue;
    cHex* hex = map.getHex(x, y);
    if (hex->unit && hex->unit->visibility != 0) continue;
    const int left = s.actionPoints - cost;
    const std::uint32_t bit = left == 0 ? mark::kMoveZero : left > attackCost ? mark::kMoveFar : mark::kMoveNear;
    hex->addMark(bit, left);
  }
  return count;
}

// A unit that has not moved may always enter an adjacent enterable hex,
// whatever it costs: the ones the search did not list are added, at all its
// action points. The count added.
int addOneHexMoves(cJednostkaLadowa& unit, cMap& map, const MoveSearch& s, bool computer) {
  int count = 0;
  const int x = s.window.cx, y = s.window.cy;
  for (int d = 0; d < 6; ++d) {
    if (!map.hasNeighbour(x, y, d)) continue;
    const sHexCoord n = getNeighbourCoords(x, y, d);
    cHex* hex = map.getHex(n.x, n.y);
    if (!oneHexEnterable(*hex, unit.countryId)) continue;
    const int cell = s.window.index(n.x, n.y);
    const int cost = cell >= 0 ? s.cost[static_cast<std::size_t>(cell)] : kUnreached;
    if (cost > 0 && cost <= s.actionPoints && cost != kUnreached) continue;  // already listed
    unit.reachableHexes.push_back({&unit, n.x, n.y, d, s.actionPoints});
    if (!computer) hex->addMark(mark::kMoveZero, 0);
    ++count;
  }
  return count;
}

// The move range of a unit with action points: the window's grids, the
// costs, the blocked hexes, the search from the unit's hex, the hexes
// reached, then the one-hex rule. The count listed.
int searchMoveRange(cJednostkaLadowa& unit, cMap& map, bool mayUseOneHexRule, bool computer) {
  const cConsts& rules = land_common::rulesOf(unit);
  const cCountry* country = land_common::countryOf(unit);
  // The grids are kept by the thread from call to call.
  thread_local std::vector<int> costGrid;
  thread_local std::vector<std::int8_t> backGrid, blockGrid;
  thread_local std::vector<std::uint32_t> enterFromFree, enterFromZone;
  MoveSearch s{unit, map, MoveWindow(unit.hexX, unit.hexY, unit.actionPoints, map),
               unit.actionPoints, costGrid, backGrid, blockGrid, enterFromFree, enterFromZone,
               {}, nullptr, 0, -1};
  openMoveWindow(s);
  readMoveCosts(s, rules, country);
  const int attackCost = land_rules::attackCost(rules, doctrineOf(unit));
  blockMoveWindow(s, computer);
  s.cost[static_cast<std::size_t>(s.window.index(unit.hexX, unit.hexY))] = 0;
  expandMoveRange(s);
  int count = listMoveRange(unit, map, s, attackCost, computer);
  if (unit.actionPoints == unit.startingActionPoints && mayUseOneHexRule)
    count += addOneHexMoves(unit, map, s, computer);
  return count;
}

// The special one-hex move of a unit without movement points: every
// adjacent enterable hex, at no cost. The count listed.
int listSpecialOneHexMove(cJednostkaLadowa& unit, cMap& map, bool computer) {
  int count = 0;
  if (!computer) map.clearMarks(mark::kMoveFar | mark::kMoveNear | mark::kMoveZero, true);
  for (int d = 0; d < 6; ++d) {
    if (!map.hasNeighbour(unit.hexX, unit.hexY, d)) continue;
    const sHexCoord n = getNeighbourCoords(unit.hexX, unit.hexY, d);
    cHex* hex = map.getHex(n.x, n.y);
    if (!oneHexEnterable(*hex, unit.countryId)) continue;
    unit.reachableHexes.push_back({&unit, n.x, n.y, d, 0});
    if (!computer) hex->addMark(mark::kMoveZero, 0);
    ++count;
  }
  return count;
}

}  // namespace

// What a move range reads (the computer's, and the player's, which reads
// besides which enemies are seen) decides how long the computer player may
// keep it: the rule is written once, with the list of what is read, in
// ai/move_range_cache.h. A new input read here must join that rule, or kept
// ranges go stale.
int cJednostkaLadowa::computeMoveRange(bool computer) {
  // One action: the player's range is marked on the hexes the frame draws
  // (the computer's plans ask for it too, on the worker).
  const vsk::GameLockUnlessHeld lock(!computer);
  reachableHexes.clear();
  cMap* map = currentMap();
  if (!map || !map->isInside(hexX, hexY)) return 0;
  const bool mayUseOneHexRule = type != unit_type::kMulberry && freezeTime <= 0;
  if (actionPoints > 0) return searchMoveRange(*this, *map, mayUseOneHexRule, computer);
  if (startingActionPoints == 0 && !specialMoveUsed && mayUseOneHexRule)
    return listSpecialOneHexMove(*this, *map, computer);
  return 0;
}

void cJednostkaLadowa::markPlayerMoveRange() {
  const vsk::GameLockUnlessHeld lock;
  cMap* map = currentMap();
  if (!map || !map->isInside(hexX, hexY) || actionPoints <= 0) return;
  const int attackCost = land_rules::attackCost(land_common::rulesOf(*this), doctrineOf(*this));
  map->clearMarks(mark::kMoveFar | mark::kMoveNear | mark::kMoveZero, true);
  // The one-hex moves come last, at all the points and on free hexes: the
  // same marks as listMoveRange gives a hex reached with none left.
  for (const sReachableHex& r : reachableHexes) {
    if (!map->isInside(r.x, r.y)) continue;
    cHex* hex = map->getHex(r.x, r.y);
    if (hex->unit && hex->unit->visibility != 0) continue;
    const int left = actionPoints - r.cost;
    const std::uint32_t bit = left == 0 ? mark::kMoveZero : left > attackCost ? mark::kMoveFar : mark::kMoveNear;
    hex->addMark(bit, left);
  }
}

bool cJednostkaLadowa::isInMoveRange(int x, int y) {
  const bool in = std::any_of(reachableHexes.begin(), reachableHexes.end(),
                              [&](const sReachableHex& r) { return r.x == x && r.y == y; });
  vsk::logLine(in ? L"Pole jest w zasi\u010f\u017c\u02ddgu ruchu jednostki"
                  : L"Pole jest poza zasi\u010f\u017c\u02ddgiem ruchu jednostki");
  return in;
}

// ---------------------------------------------------------------------------
// Action points, effectiveness, strength values

void cJednostkaLadowa::resetActionPoints() {
  if (freezeTime > 0) {
    actionPoints = 0;
    return;
  }
  const cConsts& rules = land_common::rulesOf(*this);
  long long ap = land_rules::movementPoints(rules, type, doctrineOf(*this));
  ap = (100LL - land_rules::actionPointsPenalty(rules, supplyLevel)) * ap / 100;
  if (turnsWithoutSupply > 0) {
    const int divisor = land_rules::noSupplyDivisor(rules);
    // A divisor of 0 or less is the full cut.
    ap = divisor > 0 ? vsk::truncateToInt(static_cast<double>(
                           (1.0f - static_cast<float>(turnsWithoutSupply) / static_cast<float>(divisor)) *
                           static_cast<float>(ap)))
                     : 0;
  }
  int points = vsk::saturateToInt(std::max(ap, 0LL));
  if (points == 0 && (type == 0 || type == 1 || type == 6)) points = 1;
  actionPoints = points;
  startingActionPoints = points;
  specialMoveUsed = false;
}

void cJednostkaLadowa::computeEffectiveness() {
  const cConsts& rules = land_common::rulesOf(*this);
  float f = 1.0f + static_cast<float>(land_rules::effectivityBonusPercentage(rules)) *
                       static_cast<float>(doctrineOf(*this)) / 100.0f;
  if (commander)
    f = f * commander->getBonus(0);
  else if (getCommanderInRange())
    f = f * (1.0f + getCommanderInRangeBonus() / 100.0f);
  f = f * static_cast<float>(land_rules::supplyEffectiveness(rules, supplyLevel)) / 100.0f;
  f = f * static_cast<float>(static_cast<long long>(eventsEffect) + 100) / 100.0f;
  int a = vsk::truncateToInt(static_cast<double>(-100.0f * f));
  a = vsk::truncateToInt(static_cast<double>(static_cast<float>(a) + shoreBombardmentEffect));
  a = vsk::truncateToInt(static_cast<double>(static_cast<float>(a) + airStrikeEffect));
  int value = vsk::saturateToInt(static_cast<long long>(experience) - a);
  if (turnsWithoutSupply > 0) {
    const int divisor = land_rules::noSupplyDivisor(rules);
    value = divisor > 0 ? vsk::truncateToInt(static_cast<double>(
                              (1.0f - static_cast<float>(turnsWithoutSupply) / static_cast<float>(divisor)) *
                              static_cast<float>(value)))
                        : 0;
  }
  effectiveness = std::max(value, 1);
}

float cJednostkaLadowa::getMaxStrengthValue() {
  return land_rules::maxStrength(land_common::rulesOf(*this), type, level);
}

float cJednostkaLadowa::getStrengthValue() {
  return getMaxStrengthValue() * static_cast<float>(strength) / 100.0f;
}

float cMulberry::getMaxStrengthValue() { return land_rules::mulberryStrength(land_common::rulesOf(*this)); }

float cMulberry::getStrengthValue() { return static_cast<float>(strength) * getMaxStrengthValue() / 100.0f; }

// ---------------------------------------------------------------------------
// Computer-opponent moves and routing

namespace {

bool hexHoldsUnit(const cMap& map, int x, int y) { return map.isInside(x, y) && map.getHex(x, y)->unit; }

}  // namespace

void runComputerMove(cJednostkaLadowa& unit, int x, int y) {
  if (cMap* map = currentMap(); map && map->isInside(unit.hexX, unit.hexY)) {
    cHex* hex = map->getHex(unit.hexX, unit.hexY);
    if (hex->unit == &unit) hex->setUnit(nullptr);
  }
  if (!gGra) return;
  gGra->temp.findPath(&unit, x, y);
  gGra->setGameState(game_state::kComputerMove);
  waitForComputerMove();
}

namespace {

int movementDelayMs(int which) { return vsk::truncateToInt(static_cast<double>(getDelay(which))); }

}  // namespace

bool cJednostkaLadowa::moveTo(int x, int y) {
  if (x == hexX && y == hexY) {
    vsk::logLine(
        L"Jednostka dosta\u010f\u017c\u02dda rozkaz by i\u010f\u017c\u02dd\u010f\u017c\u02dd na pole na "
        L"kt\u010f\u017c\u02ddrym ju\u010f\u017c\u02dd stoi. No to stoi dalej.");
    return false;
  }
  cMap* map = currentMap();
  if (!map) return false;
  int destX = -1, destY = -1;
  if (isInMoveRange(x, y) && !hexHoldsUnit(*map, x, y)) {
    destX = x;
    destY = y;
  } else {
    // The free listed hex nearest to the target, among those nearer to it
    // than the unit is; the first in list order on ties.
    int best = vsk::hexDistance(hexX, hexY, x, y);
    for (const sReachableHex& r : reachableHexes) {
      if (hexHoldsUnit(*map, r.x, r.y)) continue;
      const int d = vsk::hexDistance(r.x, r.y, x, y);
      if (d < best) {
        best = d;
        destX = r.x;
        destY = r.y;
      }
    }
    if (destX < 0) return false;
  }
  if (isShown(*this)) vsk::presentation().centerMapOnHex(hexX, hexY, true);
  runComputerMove(*this, destX, destY);
  if (isShown(*this)) vsk::presentation().pause(movementDelayMs(kDelayAIMoveAfter));
  return true;
}

bool cJednostkaLadowa::moveToNearestFreeHex() {
  computeMoveRange(true);
  cMap* map = currentMap();
  if (!map) return false;
  const sReachableHex* best = nullptr;
  for (const sReachableHex& r : reachableHexes)
    if (!hexHoldsUnit(*map, r.x, r.y) && (!best || r.cost < best->cost)) best = &r;
  if (!best) return false;
  const int x = best->x, y = best->y;
  if (cHex* hex = map->isInside(hexX, hexY) ? map->getHex(hexX, hexY) : nullptr; hex && hex->unit == this) {
    hex->setUnit(nullptr);
  }
  if (!gGra) return false;
  gGra->temp.findPath(this, x, y);
  // Centred before the move starts: from state 10 on the main thread moves
  // the unit and writes what isShown reads.
  if (isShown(*this)) vsk::presentation().centerMapOnHex(hexX, hexY, true);
  gGra->setGameState(game_state::kComputerMove);
  waitForComputerMove();
  if (isShown(*this)) vsk::presentation().pause(movementDelayMs(kDelayAIMoveAfter));
  return true;
}

void cJednostkaLadowa::moveTowards(int x, int y) {
  if (x == hexX && y == hexY) return;
  computeMoveRange(true);
  const sReachableHex* best = nullptr;
  int bestDistance = 0;
  for (const sReachableHex& r : reachableHexes) {
    if (static_cast<long long>(actionPoints) - r.cost <= 0) continue;
    const int d = vsk::hexDistance(r.x, r.y, x, y);
    if (!best || d < bestDistance || (d == bestDistance && r.cost > best->cost)) {
      best = &r;
      bestDistance = d;
    }
  }
  if (best) moveTo(best->x, best->y);
}

bool cJednostkaLadowa::moveTowardsUltimateTarget() {
  if (!greedyWalkReachesUltimateTarget()) return false;
  computeMoveRange(true);
  moveTo(aiUltimateTargetX, aiUltimateTargetY);
  return true;
}

bool cJednostkaLadowa::greedyWalkReachesUltimateTarget() const {
  const cMap* map = currentMap();
  const int tx = aiUltimateTargetX, ty = aiUltimateTargetY;
  if (!map || tx == -1 || ty == -1 || !map->isInside(tx, ty)) return false;
  int x = hexX, y = hexY;
  int best = vsk::hexDistance(x, y, tx, ty);
  for (;;) {
    bool advanced = false;
    for (int d = 0; d < 6 && !advanced; ++d) {
      const sHexCoord n = getNeighbourCoords(x, y, d);
      if (!map->isInside(n.x, n.y)) continue;
      if (n.x == tx && n.y == ty) return true;
      const cHex& hex = *map->getHex(n.x, n.y);
      const int distance = vsk::hexDistance(n.x, n.y, tx, ty);
      if (hex.terrain != kTerrainWater && mayEnterController(countryId, hex.controller) && distance < best) {
        x = n.x;
        y = n.y;
        best = distance;
        advanced = true;
      }
    }
    if (!advanced) return false;
  }
}

void cJednostkaLadowa::planOrderPath(int order, int x, int y, int hops) {
  if (hops <= 1) {
    aiOrder = order;
    aiTargetX = x;
    aiTargetY = y;
    aiUltimateTargetX = aiUltimateTargetY = -1;
    return;
  }
  cMap* map = currentMap();
  const cCity* start = map && map->isInside(hexX, hexY) ? map->getHex(hexX, hexY)->city : nullptr;
  if (!start) start = getCityOnHex();
  const cCity* target = map && map->isInside(x, y) ? map->getHex(x, y)->city : nullptr;
  std::vector<cCity*> path;
  if (start && target && gGra && gGra->cityGraph.findPath(start, target, countryId, path) && !path.empty()) {
    aiOrder = order;
    aiTargetX = path.front()->x;
    aiTargetY = path.front()->y;
    aiUltimateTargetX = x;
    aiUltimateTargetY = y;
    return;
  }
  aiOrder = ai_order::kNone;
  aiTargetX = aiTargetY = -1;
  vsk::logFormat("ERROR: Nie znaleziono sciezki dla rozkazu nr %i", order);
}

int cJednostkaLadowa::getHopsToCity(int x, int y) {
  cMap* map = currentMap();
  const cCity* city = map && map->isInside(x, y) ? map->getHex(x, y)->city : nullptr;
  if (!city) {
    vsk::logLine(L"ERROR (Returining no. of hops - land unit): City is null");
    aiOrder = ai_order::kNone;
    aiTargetX = aiTargetY = -1;
    aiUltimateTargetX = aiUltimateTargetY = -1;
    return -1;
  }
  const cCity* mine = getCityOnHex();
  return mine ? mine->getLandHops(*city) : -1;
}

bool cJednostkaLadowa::tryStrategicMoveNearCity(const cCity* city, int& outX, int& outY) {
  cStrategicMovesManager* moves = gGra ? gGra->strategicMoves : nullptr;
  if (!city) {
    vsk::logFormat("[AI] Sprawdzamy czy jednostka o wsp[%i,%i] moze zostac przeniesiona strategicznie",
                   hexX, hexY);
    return false;
  }
  if (!moves || !moves->canMoveStrategically(this, city)) return false;
  // Asked for many units and cities a turn: formatted only for a log that keeps it.
  if (vsk::logKeepsLines())
    vsk::logFormat(
    "[AI] Sprawdzamy czy jednostka o wsp[%i,%i] moze zostac przeniesiona strategicznie w poblize miasta %s [%i,%i]",
    hexX, hexY, city->name, city->x, city->y);
  const cCountry* country = land_common::countryOf(*this);
  cMap* map = currentMap();
  if (map && country && strategicMoveRefusal(false, nullptr) == vsk::Refusal::kNone) {
    const bool fog = worldHost() && worldHost()->isFogOfWarOn();
    if (fog && visibility == 0 && map->isInside(city->x, city->y)) {
      // Unseen by the human player, the unit may go straight to the city.
      if (!map->getHex(city->x, city->y)->unit) {
        outX = city->x;
        outY = city->y;
        vsk::logFormat("[AI] cheat: przenosimy jednostke prosto do miasta %s [%i,%i]", city->name, outX, outY);
        return true;
      }
      for (int d = 0; d < 6; ++d) {
        if (!map->hasNeighbour(city->x, city->y, d)) continue;
        const sHexCoord n = getNeighbourCoords(city->x, city->y, d);
        const cHex& hex = *map->getHex(n.x, n.y);
        if (hex.controller == 0 || hex.unit || !(hex.controller == countryId || allied(countryId, hex.controller)))
          continue;
        outX = n.x;
        outY = n.y;
        vsk::logFormat("[AI] cheat: przenosimy jednostke na przylegajacy do miasta %s [%i,%i] hex",
                       city->name, outX, outY);
        return true;
      }
    }
    if (moves->findDestinationNear(this, city->x, city->y, 3, outX, outY)) {
      vsk::logFormat("[AI] Jednostka o wsp[%i,%i] moze zostac przeniesiona strategicznie na pole[%i,%i]",
                     hexX, hexY, outX, outY);
      return true;
    }
  }
  vsk::logLine(L"[AI] Jednostka nie moze zostac przeniesiona strategicznie");
  return false;
}

bool cUnit::hasEnterableNeighbourHex() const {
  const cMap* map = currentMap();
  if (!map) return false;
  for (int d = 0; d < 6; ++d) {
    if (!map->hasNeighbour(hexX, hexY, d)) continue;
    const sHexCoord n = getNeighbourCoords(hexX, hexY, d);
    const cHex& hex = *map->getHex(n.x, n.y);
    if (!hex.unit && hex.controller != 0 && mayEnterController(countryId, hex.controller)) return true;
  }
  return false;
}
