// The line of defence: a continuous strip of good defensive hexes drawn
// between the country's front and the enemy's over the map's front-node
// lattice, and the moves of the units sent to hold it.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <list>
#include <utility>
#include <vector>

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
  // cities, found by their hex's index in the grid.
  std::vector<sLineFrontNode> records;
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
        record = &records.emplace_back();
        record->x = n.x;
        record->y = n.y;
      }
      record->flags[d] = true;
    }
  }
  const auto cellOf = [&](int x, int y) { return y * map->getWidth() + x; };
  std::vector<std::pair<int, std::size_t>> byHex;
  byHex.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) byHex.emplace_back(cellOf(records[i].x, records[i].y), i);
  std::sort(byHex.begin(), byHex.end());
  const auto at = [&](int x, int y) -> const sLineFrontNode* {
    const auto it = std::lower_bound(byHex.begin(), byHex.end(), std::pair<int, std::size_t>(cellOf(x, y), 0));
    return it != byHex.end() && it->first == cellOf(x, y) ? &records[it->second] : nullptr;
  };

  // Segments between neighbouring front-line nodes.
  lineOfDefence.clear();
  for (const sLineFrontNode& r : records) {
    for (int d = 0; d < 3; ++d) {
      const sHexCoord o = map->getFrontNodeCoords(r.x, r.y, d);
      if (!map->isInside(o.x, o.y) || map->getFrontGridCell(o.x, o.y) != kLineFrontNode) continue;
      const sLineFrontNode* other = at(o.x, o.y);
      if (!other) {
        vsk::logLine(L"Error! Sanity check failed");
        return;
      }
      bool flags[6];
      for (int k = 0; k < 6; ++k) flags[k] = r.flags[k] || other->flags[k];
      lineOfDefence.splice(lineOfDefence.end(), findBestLineSegment(r.x, r.y, o.x, o.y, flags));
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

namespace {

// What a hex of a strip adds to its score: rough ground, a river on a side
// facing the enemy, a city of a friend.
int lineHexScore(const cCountryAI& ai, const cHex& hex, const bool flags[6]) {
  int score = 0;
  if (hex.terrain >= 2 && hex.terrain <= 6) score += 4;
  for (int d = 0; d < 6; ++d)
    if (flags[d] && hex.hasRiver(d)) score += 6;
  if (hex.city && ai.isFriendly(hex.city->getControllerId())) score += 15;
  return score;
}

// The strips from a start to an end: every walk over open land that never
// moves away from the end and never turns back beside the hex before, at
// most `limit` hexes before the end. A strip scores its hexes' scores, 10 a
// hex less, plus (limit x 10 - 10); of the best the first in the order of
// the directions, taken depth first, is kept. What a strip can still gain
// from a hex depends only on the hex, on how many hexes come before it and
// on which one is just before: each such step is worked out once a search
// and kept, with the direction of its first best continuation.
class cLineSegmentSearch {
 public:
  static constexpr int kMaxHexes = 2 * kLineNodeDistance - 1;
  // A hex of a strip lies at most this far from its start, in columns and
  // in rows.
  static constexpr int kSide = 2 * kMaxHexes + 1;
  static constexpr std::size_t kSteps = static_cast<std::size_t>(kSide * kSide * (kMaxHexes + 1) * 7);

  cLineSegmentSearch(const cCountryAI& ai, const cMap& map, const cCountry& country, int endX, int endY, int limit,
                     const bool flags[6], std::vector<sLineStep>& steps, std::uint32_t& search)
      : ai_(ai),
        map_(map),
        country_(country),
        endX_(endX),
        endY_(endY),
        limit_(limit),
        flags_(flags),
        steps_(steps),
        search_(search) {}

  std::list<sHexCoord> run(int x, int y) {
    startX_ = x;
    startY_ = y;
    std::fill(std::begin(seen_), std::end(seen_), std::int8_t{-1});
    if (steps_.size() != kSteps) steps_.assign(kSteps, sLineStep{});
    if (++search_ == 0) {
      for (sLineStep& s : steps_) s.search = 0;
      search_ = 1;
    }
    std::list<sHexCoord> strip;
    if (best(x, y, 0, kNoBefore) == kNone) return strip;
    for (int len = 0, before = kNoBefore;; ++len) {
      strip.push_back({x, y});
      const int next = steps_[keyOf(x, y, len, before)].next;
      if (next < 0) break;
      const sHexCoord n = getNeighbourCoords(x, y, next);
      x = n.x;
      y = n.y;
      before = (next + 3) % 6;
    }
    return strip;
  }

 private:
  static constexpr int kNone = std::numeric_limits<int>::min();
  static constexpr int kNoBefore = 6;  // the start: no hex before it

  std::size_t keyOf(int x, int y, int len, int before) const {
    return (static_cast<std::size_t>(cellOf(x, y)) * (kMaxHexes + 1) + static_cast<std::size_t>(len)) * 7 +
           static_cast<std::size_t>(before);
  }

  // The best a strip gains from (x, y) on, (x, y) being its hex number
  // len + 1 and `before` the direction of the hex before it; kNone when no
  // strip goes on from there.
  int best(int x, int y, int len, int before) {
    const bool atEnd = x == endX_ && y == endY_;
    if (len >= limit_ && !atEnd) return kNone;
    // The limit never lets a strip grow so long, nor leave the table's window.
    if (len >= kMaxHexes || cellOf(x, y) < 0) return kNone;
    sLineStep& step = steps_[keyOf(x, y, len, before)];
    if (step.search == search_) return step.value;
    const int own = (map_.isInside(x, y) ? hexScore(x, y) : 0) - 10;
    int value = kNone, next = -1;
    if (atEnd) {
      value = own;
    } else {
      const int here = vsk::hexDistance(x, y, endX_, endY_);
      const sHexCoord b = before == kNoBefore ? sHexCoord{} : getNeighbourCoords(x, y, before);
      for (int d = 0; d < 6; ++d) {
        const sHexCoord n = getNeighbourCoords(x, y, d);
        if (!map_.isInside(n.x, n.y) || !open(n.x, n.y)) continue;
        if (vsk::hexDistance(n.x, n.y, endX_, endY_) > here) continue;
        if (before != kNoBefore && vsk::hexDistance(n.x, n.y, b.x, b.y) <= 1) continue;
        const int rest = best(n.x, n.y, len + 1, (d + 3) % 6);
        if (rest != kNone && (value == kNone || rest > value)) {
          value = rest;
          next = d;
        }
      }
      if (value != kNone) value += own;
    }
    step = {search_, value, next};
    return value;
  }

  // A hex's openness and score, read once a search.
  int cellOf(int x, int y) const {
    const int dx = x - startX_ + kMaxHexes, dy = y - startY_ + kMaxHexes;
    return dx >= 0 && dy >= 0 && dx < kSide && dy < kSide ? dy * kSide + dx : -1;
  }
  bool open(int x, int y) {
    const int cell = cellOf(x, y);
    if (cell < 0) return map_.getHex(x, y)->isOpenTo(country_);
    if (seen_[cell] < 0) {
      seen_[cell] = map_.getHex(x, y)->isOpenTo(country_) ? 1 : 0;
      scores_[cell] = lineHexScore(ai_, *map_.getHex(x, y), flags_);
    }
    return seen_[cell] != 0;
  }
  int hexScore(int x, int y) {
    const int cell = cellOf(x, y);
    if (cell < 0) return lineHexScore(ai_, *map_.getHex(x, y), flags_);
    if (seen_[cell] < 0) open(x, y);
    return scores_[cell];
  }

  const cCountryAI& ai_;
  const cMap& map_;
  const cCountry& country_;
  const int endX_, endY_, limit_;
  const bool* flags_;
  std::vector<sLineStep>& steps_;
  std::uint32_t& search_;
  int startX_ = 0, startY_ = 0;
  std::int8_t seen_[kSide * kSide];  // -1 not read yet, else whether open
  int scores_[kSide * kSide];
};

}  // namespace

std::list<sHexCoord> cCountryAI::findBestLineSegment(int ax, int ay, int bx, int by, const bool flags[6]) const {
  const int d = vsk::hexDistance(ax, ay, bx, by);
  // Bounded by the node distance of the lattice, whatever the two hexes.
  const int limit = std::min(2 * d - 2, 2 * kLineNodeDistance - 2);
  const cMap* map = game_.map;
  if (!map || !country) {
    // Without a map only a strip of one hex, from a hex to itself, exists.
    if (ax == bx && ay == by) return {{ax, ay}};
    return {};
  }
  cLineSegmentSearch search(*this, *map, *country, bx, by, limit, flags, lineSteps_, lineSearch_);
  return search.run(ax, ay);
}

int cCountryAI::scoreLinePath(const std::vector<sHexCoord>& path, int limit, const bool flags[6]) const {
  int score = (limit - static_cast<int>(path.size())) * 10 - 10;
  const cMap* map = game_.map;
  if (!map) return score;
  for (const sHexCoord& h : path)
    if (map->isInside(h.x, h.y)) score += lineHexScore(*this, *map->getHex(h.x, h.y), flags);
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
