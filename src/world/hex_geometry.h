#pragma once
// The geometry of the hex grid: columns of hexes, even columns half a hex
// lower, directions 0..5 clockwise from north. Coordinates only: no map.
// Inline: the move ranges, paths and plans ask for neighbours millions of
// times a turn.
#include <cstdlib>

// A (column, row) pair, column first.
struct sHexCoord {
  int x = 0;
  int y = 0;
  bool operator==(const sHexCoord&) const = default;
};

namespace hex_geometry {
// Neighbour offsets by direction, for even and odd columns.
inline constexpr int kDx[6] = {0, 1, 1, 0, -1, -1};
inline constexpr int kDyEven[6] = {-1, 0, 1, 1, 1, 0};
inline constexpr int kDyOdd[6] = {-1, -1, 0, 1, 0, -1};
}  // namespace hex_geometry

// (column, row) of the neighbour in a direction 0..5, no bounds test.
inline sHexCoord getNeighbourCoords(int column, int row, int direction) {
  const int* dy = (column & 1) != 0 ? hex_geometry::kDyOdd : hex_geometry::kDyEven;  // also for negative columns
  return {column + hex_geometry::kDx[direction], row + dy[direction]};
}

namespace vsk {

// Number of steps between two hexes of the grid.
inline int hexDistance(int x1, int y1, int x2, int y2) {
  const int dx = std::abs(x2 - x1);
  const int dy = y2 - y1;
  const int ady = std::abs(dy);
  if (dx % 2 == 0) return ady <= dx / 2 ? dx : dx / 2 + ady;
  const bool firstOdd = (x1 % 2) != 0;
  if (firstOdd) {
    if (-((dx + 1) / 2) <= dy && dy <= dx / 2) return dx;
  } else {
    if (-(dx / 2) <= dy && dy <= (dx + 1) / 2) return dx;
  }
  int d = ady + dx / 2;
  if ((firstOdd && y2 > y1) || (!firstOdd && y2 < y1)) d += 1;
  return d;
}

}  // namespace vsk
