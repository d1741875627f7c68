#pragma once
// Strategic movement by railroad between the cities a country holds at the
// start of its turn. Least form until strategic movement lands: no unit may
// move strategically and no destination exists.
#include <vector>

class cCity;
class cHex;
class cUnit;

class cStrategicMovesManager {
 public:
  // Whether the unit may move strategically to the city.
  bool canMoveStrategically(const cUnit* unit, const cCity* city) const;
  // The number of destination hexes of a land unit; with `mark` they are
  // marked on the map.
  int markDestinations(const cUnit* unit, bool mark);
  // The destination hexes of a land unit for the computer opponent; true
  // when there is one.
  bool collectDestinations(const cUnit* unit, std::vector<cHex*>& out) const;
};
