/*
 * Finds neighbours and step counts from column and row alone; the parity of the starting column
 * decides how rows shift.
 */
#include "world/hex_geometry.h"

#include <cstdlib>

namespace {

// Neighbour offsets by direction, for even and odd columns.
constexpr int kDx[6] = {0, 1, 1, 0, -1, -1};
constexpr int kDyEven[6] = {-1, 0, 1, 1, 1, 0};
constexpr int kDyOdd[6] = {-1, -1, 0, 1, 0, -1};

}  // namespace

sHexCoord getNeighbourCoords(int column, int row, int direction) {
  const int* dy = (column & 1) != 0 ? kDyOdd : kDyEven;  // also for negative columns
  return {column + kDx[direction], row + dy[direction]};
}

namespace vsk {

int hexDistance(int x1, int y1, int x2, int y2) {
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
  // One more step on the side where the free row span is shorter: (0,0) to (1,-1) gives 1 + 0,
  // then 2.
  if ((firstOdd && y2 > y1) || (!firstOdd && y2 < y1)) d += 1;
  return d;
}

}  // namespace vsk
