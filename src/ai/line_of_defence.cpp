// The line of defence: a continuous strip of good defensive hexes drawn
// between the country's front and the enemy's over the map's front-node
// lattice, and the moves of the units sent to hold it.
#include <algorithm>
#include <memory>

#include "ai/country_ai.h"
#include "core/fatal.h"
#include "core/format.h"
#include "world/hex_geometry.h"
#include "game/gra.h"
#include "units/unit_cast.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

// Front-grid values while the line is drawn.
constexpr std::uint8_t kLineNode = 1;
constexpr std::uint8_t kLineFrontNode = 2;
constexpr std::uint8_t kLineHex = 3;
// The lattice spacing of the line's nodes.
constexpr int kLineNodeDistance = 4;

// A node facing an enemy node, with the directions in which those lie.
struct sLineFrontNode {
  int x = 0;
  int y = 0;
  bool flags[6] = {};
};

void lineMarkAll(cMap& map, const std::list<sHexCoord>& line) {
  map.clearFrontGrid();
  for (const sHexCoord& h : line) map.setFrontGridCell(h.x, h.y, kLineHex);
}

bool lineOccupied(const cMap& map, int x, int y) { return map.getHex(x, y)->unit != nullptr; }

}  // namespace

int countLineNeighbours(const cMap& map, int x, int y, sHexCoord& neighbour) {
  int count = 0;
  for (int d = 0; d < 6; ++d) {
    const sHexCoord n = getNeighbourCoords(x, y, d);
    if (!map.isInside(n.x, n.y) || map.getFrontGridCell(n.x, n.y) != kLineHex) continue;
    ++count;
    neighbour = n;
  }
  return count;
}

bool isLineCorner(const cMap& map, int x, int y) {
  int count = 0;
  bool consecutive = false;
  bool previous = false;
  for (int d = 0; d < 6; ++d) {
    const sHexCoord n = getNeighbourCoords(x, y, d);
    const bool on = map.isInside(n.x, n.y) && map.getFrontGridCell(n.x, n.y) == kLineHex;
    if (on) {
      ++count;
      if (previous) consecutive = true;
    }
    previous = on;
  }
  return count == 2 && consecutive;
}

bool cCountryAI::hasWeakFront() const {
  for (const sFront& f : fronts)
    if (f.state == 1 || f.state == 2) return true;
  return false;
}

void cCountryAI::computeLineOfDefence() {
  cMap* map = game_.map;
  if (!map || !country || map->getWidth() <= 0 || map->getHeight() <= 0) return;
  if (map->frontGrid.empty()) map->allocateFrontGrid();

  // The lattice.
  map->clearFrontGrid();
  const std::vector<sHexCoord> nodes = map->getFrontNodes(kLineNodeDistance);
  for (const sHexCoord& n : nodes) map->setFrontGridCell(n.x, n.y, kLineNode);

  // The own and allied nodes facing an enemy node in the same group of
  // cities.
  std::vector<std::unique_ptr<sLineFrontNode>> records;
  std::vector<sLineFrontNode*> byHex(static_cast<std::size_t>(map->getWidth()) * map->getHeight(), nullptr);
  const auto at = [&](int x, int y) -> sLineFrontNode*& {
    return byHex[static_cast<std::size_t>(y) * map->getWidth() + x];
  };
  for (const sHexCoord& n : nodes) {
    if (!map->isInside(n.x, n.y)) continue;
    const cHex* hex = map->getHex(n.x, n.y);
    if (!hex->isControlledByFriendOf(country->id)) continue;
    sLineFrontNode* record = nullptr;
    for (int d = 0; d < 6; ++d) {
      const sHexCoord o = map->getFrontNodeCoords(n.x, n.y, d);
      // The map first: a direction off the map has no grid cell to read.
      if (!map->isInside(o.x, o.y) || map->getFrontGridCell(o.x, o.y) == 0) continue;
      const int a = hex->controller, b = map->getHex(o.x, o.y)->controller;
      if (a == 0 || b == 0 || !game_.relations.isAtWar(a, b)) continue;
      if (!citiesInSameGroup(n.x, n.y, o.x, o.y)) continue;
      if (!record) {
        map->setFrontGridCell(n.x, n.y, kLineFrontNode);
        records.push_back(std::make_unique<sLineFrontNode>());
        record = records.back().get();
        record->x = n.x;
        record->y = n.y;
        at(n.x, n.y) = record;
      }
      record->flags[d] = true;
    }
  }

  // Segments between neighbouring front-line nodes.
  lineOfDefence.clear();
  for (const auto& r : records) {
    for (int d = 0; d < 3; ++d) {
      const sHexCoord o = map->getFrontNodeCoords(r->x, r->y, d);
      if (!map->isInside(o.x, o.y) || map->getFrontGridCell(o.x, o.y) != kLineFrontNode) continue;
      const sLineFrontNode* other = at(o.x, o.y);
      if (!other) {
        vsk::logLine(L"Error! Sanity check failed");
        return;
      }
      bool flags[6];
      for (int k = 0; k < 6; ++k) flags[k] = r->flags[k] || other->flags[k];
      const std::list<sHexCoord> segment = findBestLineSegment(r->x, r->y, o.x, o.y, flags);
      lineOfDefence.insert(lineOfDefence.end(), segment.begin(), segment.end());
    }
  }

  trimLineOfDefence();
}

void cCountryAI::trimLineOfDefence() {
  cMap* map = game_.map;
  if (!map) return;
  if (map->frontGrid.empty()) map->allocateFrontGrid();
  // The line on the grid.
  lineMarkAll(*map, lineOfDefence);

  // Spurs out of a junction; the grid keeps them until the corner passes.
  std::vector<sHexCoord> spurs;
  for (const sHexCoord& h : lineOfDefence) {
    sHexCoord n{-1, -1};
    if (countLineNeighbours(*map, h.x, h.y, n) != 1) continue;
    sHexCoord unused{-1, -1};
    if (countLineNeighbours(*map, n.x, n.y, unused) >= 3) spurs.push_back(h);
  }
  lineOfDefence.remove_if(
      [&](const sHexCoord& h) { return std::find(spurs.begin(), spurs.end(), h) != spurs.end(); });

  // Corners, cut until none is left.
  for (;;) {
    std::vector<sHexCoord> corners;
    for (const sHexCoord& h : lineOfDefence)
      if (isLineCorner(*map, h.x, h.y)) corners.push_back(h);
    lineOfDefence.remove_if(
        [&](const sHexCoord& h) { return std::find(corners.begin(), corners.end(), h) != corners.end(); });
    lineMarkAll(*map, lineOfDefence);
    if (corners.empty()) break;
  }
}

std::list<sHexCoord> cCountryAI::findBestLineSegment(int ax, int ay, int bx, int by, const bool flags[6]) const {
  const int d = vsk::hexDistance(ax, ay, bx, by);
  // Bounded by the node distance of the lattice, whatever the two hexes.
  const int limit = std::min(2 * d - 2, 2 * kLineNodeDistance - 2);
  std::vector<std::vector<sHexCoord>> paths;
  enumerateLinePaths(ax, ay, bx, by, {}, paths, limit);
  const std::vector<sHexCoord>* best = nullptr;
  int bestScore = 0;
  for (const auto& p : paths) {
    const int score = scoreLinePath(p, limit, flags);
    if (!best || score > bestScore) {
      best = &p;
      bestScore = score;
    }
  }
  if (!best) return {};
  return std::list<sHexCoord>(best->begin(), best->end());
}

void cCountryAI::enumerateLinePaths(int x, int y, int endX, int endY, const std::vector<sHexCoord>& path,
                                    std::vector<std::vector<sHexCoord>>& paths, int limit) const {
  const bool atEnd = x == endX && y == endY;
  if (static_cast<int>(path.size()) >= limit && !atEnd) return;
  std::vector<sHexCoord> extended = path;
  extended.push_back({x, y});
  if (atEnd) {
    paths.push_back(std::move(extended));
    return;
  }
  const cMap* map = game_.map;
  if (!map || !country) return;
  const int here = vsk::hexDistance(x, y, endX, endY);
  for (int d = 0; d < 6; ++d) {
    const sHexCoord n = getNeighbourCoords(x, y, d);
    if (!map->isInside(n.x, n.y)) continue;
    if (!map->getHex(n.x, n.y)->isOpenTo(*country)) continue;
    if (vsk::hexDistance(n.x, n.y, endX, endY) > here) continue;
    if (extended.size() >= 2) {
      const sHexCoord& before = extended[extended.size() - 2];
      if (vsk::hexDistance(n.x, n.y, before.x, before.y) <= 1) continue;
    }
    enumerateLinePaths(n.x, n.y, endX, endY, extended, paths, limit);
  }
}

int cCountryAI::scoreLinePath(const std::vector<sHexCoord>& path, int limit, const bool flags[6]) const {
  int score = (limit - static_cast<int>(path.size())) * 10 - 10;
  const cMap* map = game_.map;
  if (!map) return score;
  for (const sHexCoord& h : path) {
    if (!map->isInside(h.x, h.y)) continue;
    const cHex* hex = map->getHex(h.x, h.y);
    if (hex->terrain >= 2 && hex->terrain <= 6) score += 4;
    for (int d = 0; d < 6; ++d)
      if (flags[d] && hex->hasRiver(d)) score += 6;
    if (hex->city && isFriendly(hex->city->getControllerId())) score += 15;
  }
  return score;
}

sHexCoord cCountryAI::nearestFreeLineHex(int x, int y) const {
  const cMap* map = game_.map;
  sHexCoord best{-1, -1};
  int bestDistance = 0;
  if (!map) return best;
  for (const sHexCoord& h : lineOfDefence) {
    if (!map->isInside(h.x, h.y) || lineOccupied(*map, h.x, h.y)) continue;
    const int d = vsk::hexDistance(x, y, h.x, h.y);
    if (best.x < 0 || d < bestDistance) {
      best = h;
      bestDistance = d;
    }
  }
  return best;
}

sHexCoord cCountryAI::nearestReachableLineHex(const cUnit* unit, int x, int y) const {
  const cMap* map = game_.map;
  sHexCoord best{-1, -1};
  int bestDistance = 0;
  if (!map || !unit || unit->isNaval()) return best;
  for (const sReachEntry& e : asLandOrAir(unit)->reachableHexes) {
    if (!map->isInside(e.x, e.y) || lineOccupied(*map, e.x, e.y)) continue;
    if (map->getFrontGridCell(e.x, e.y) != kLineHex) continue;
    const int d = vsk::hexDistance(x, y, e.x, e.y);
    if (best.x < 0 || d < bestDistance) {
      best = {e.x, e.y};
      bestDistance = d;
    }
  }
  return best;
}

void cCountryAI::moveToLineOfDefence() {
  cMap* map = game_.map;
  if (!map || !country) return;
  const auto reachable = [](const cJednostkaLadowa* u, int x, int y) {
    for (const sReachEntry& e : u->reachableHexes)
      if (e.x == x && e.y == y) return true;
    return false;
  };
  // A unit counts as moved only when its hex changed, so a move that fails
  // cannot keep the passes going.
  for (bool moved = true; moved;) {
    moved = false;
    const std::list<cUnit*> units = ownLandUnits;
    for (cUnit* u : units) {
      auto* land = asLand(u);
      if (land->aiOrder != ai_order::kReinforceFront || (land->hexX == land->aiTargetX && land->hexY == land->aiTargetY))
        continue;
      if (!map->isInside(land->hexX, land->hexY)) continue;
      if (map->getHex(land->hexX, land->hexY)->fortLevel > country->aiData.FortLevelToHoldAtAllCost) {
        land->aiOrder = ai_order::kHoldFort;
        continue;
      }
      operationalMoveRange(*land);
      const int tx = land->aiTargetX, ty = land->aiTargetY;
      const sHexCoord near = nearestReachableLineHex(land, tx, ty);
      if (near.x >= 0 &&
          vsk::hexDistance(near.x, near.y, tx, ty) < vsk::hexDistance(land->hexX, land->hexY, tx, ty)) {
        moved = moveUnitTo(land, near.x, near.y) || moved;
        continue;
      }
      if (map->getFrontGridCell(land->hexX, land->hexY) == kLineHex) continue;
      sHexCoord goal = nearestFreeLineHex(tx, ty);
      if (goal.x < 0) goal = {tx, ty};
      if (!map->isInside(goal.x, goal.y) || lineOccupied(*map, goal.x, goal.y) || !reachable(land, goal.x, goal.y))
        continue;
      moved = moveUnitTo(land, goal.x, goal.y) || moved;
    }
  }
}
