/*
 * Converts between screen points and map hexes, and looks up the chance that a landing fails. Both
 * conversions share the same cell sizes, half-row offset of even columns and shift of (30, 36) map
 * pixels, so a change to one must be mirrored in the other. The landing chance is separate: it
 * turns a strength ratio into one of ten bands and reads that band's value from the rules.
 */
#include "game/input/map_actions.h"

#include <array>
#include <cmath>
#include <string>

#include "game/rule_slot.h"
#include "rules/consts.h"

namespace {

constexpr int kColumnWidth = 83;
constexpr int kRowHeight = 98;
constexpr int kHalfRow = 49;
constexpr int kSlantWidth = 24;
// A hex spans its column's 83 pixels and the next column's slant.
constexpr int kHexMiddleX = (kColumnWidth + kSlantWidth) / 2;

// Rounds down for a positive b, where plain division rounds toward zero: -1 / 83 gives 0, but this
// gives -1, keeping points left of the map out of column 0.
int floorDiv(int a, int b) {
  const int q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Whether the slope rise / run is steeper than the hex edge's 49 / 24; a
// run of 0 is infinitely steep.
bool steeperThanEdge(int rise, int run) { return static_cast<long long>(rise) * kSlantWidth > static_cast<long long>(kHalfRow) * run; }

}  // namespace

sHexUnderCursor cursorToHex(int cursorX, int cursorY, int screenWidth, int screenHeight, float zoom, float viewX,
                            float viewY, int mapWidth, int mapHeight) {
  sHexUnderCursor out;
  if (!(zoom > 0.0f)) return out;
  const int dx = cursorX - screenWidth / 2;
  const int dy = cursorY - screenHeight / 2;
  // Single precision, as the map view's own arithmetic: at zoom 0.4 a step
  // of 100 pixels is 250 map pixels, not 249.99999.
  const float fpx = std::floor(static_cast<float>(dx) / zoom + viewX - 30.0f);
  const float fpy = std::floor(static_cast<float>(dy) / zoom + viewY - 36.0f);
  // Written as a negated test so that NaN and infinity fail it too; what passes fits an int.
  if (!(std::fabs(fpx) < 1e8f && std::fabs(fpy) < 1e8f)) return out;
  const int px = static_cast<int>(fpx);
  int py = static_cast<int>(fpy);
  int column = floorDiv(px, kColumnWidth);
  if (column % 2 == 0) py -= kHalfRow;
  int row = floorDiv(py, kRowHeight);
  const int fx = px - kColumnWidth * column;
  const int fy = py - kRowHeight * row;
  // The first 24 pixels of a cell are shared with the column to the left. In column 2, row 0, a
  // point at fx 5, fy 10 has 39 * 24 = 936 > 49 * 5 = 245, so it belongs to column 1, row 0.
  if (fx < kSlantWidth) {
    const bool odd = column % 2 != 0;
    if (fy < kHalfRow && steeperThanEdge(kHalfRow - fy, fx)) {
      if (odd) --row;
      --column;
    } else if (fy > kHalfRow && steeperThanEdge(fy - kHalfRow, fx)) {
      if (!odd) ++row;
      --column;
    }
  }
  out.column = column;
  out.row = row;
  // Column and row are filled in even off the map; only valid tells whether they may be used as an
  // index.
  out.valid = column >= 0 && column < mapWidth && row >= 0 && row < mapHeight;
  return out;
}

sScreenPoint hexMiddleOnScreen(int column, int row, int screenWidth, int screenHeight, float zoom, float viewX,
                               float viewY) {
  const float mapX = static_cast<float>(column * kColumnWidth + kHexMiddleX);
  const float mapY = static_cast<float>(row * kRowHeight + kHalfRow + (column % 2 == 0 ? kHalfRow : 0));
  // The inverse of cursorToHex's shift by (30, 36) map pixels.
  return {screenWidth / 2 + static_cast<int>(std::lround((mapX + 30.0f - viewX) * zoom)),
          screenHeight / 2 + static_cast<int>(std::lround((mapY + 36.0f - viewY) * zoom))};
}

int landingFailureChance(float alliedStrength, float enemyStrength, const cConsts& rules) {
  static const char* const kBands[10] = {"25", "50", "60", "70", "80", "90", "100", "125", "150", "200"};
  static const float kUpper[9] = {25, 50, 60, 70, 80, 90, 100, 125, 150};
  static const auto slots = [] {
    std::array<int, 10> s{};
    for (int i = 0; i < 10; ++i)
      s[static_cast<std::size_t>(i)] =
          ruleSlot((std::string("ChanceForFailedDisembark/AttackerStrength") + kBands[i]).c_str());
    return s;
  }();
  if (alliedStrength <= 0.0f && enemyStrength <= 0.0f) return 0;
  // The top band serves both no enemy and any ratio above 150. Otherwise the first upper limit not
  // exceeded wins: 110 against 200 is 55, which falls in band "60".
  std::size_t band = 9;
  if (enemyStrength > 0.0f) {
    const float ratio = alliedStrength * 100.0f / enemyStrength;
    for (std::size_t i = 0; i < 9; ++i)
      if (ratio <= kUpper[i]) {
        band = i;
        break;
      }
  }
  return rules.intAt(slots[band]);
}
