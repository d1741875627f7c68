#pragma once
// The geometry of the hex grid: columns of hexes, even columns half a hex
// lower, directions 0..5 clockwise from north. Coordinates only: no map.

// A (column, row) pair, column first.
struct sHexCoord {
  int x = 0;
  int y = 0;
  bool operator==(const sHexCoord&) const = default;
};

// (column, row) of the neighbour in a direction 0..5, no bounds test.
sHexCoord getNeighbourCoords(int column, int row, int direction);

namespace vsk {

// Number of steps between two hexes of the grid.
int hexDistance(int x1, int y1, int x2, int y2);

}  // namespace vsk
