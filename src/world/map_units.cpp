// Map operations that ask the units for their values.
#include "units/unit.h"
#include "world/map.h"

void cMap::markHexesInRange(const cJednostkaLotnicza& unit, const cHex& hex) {
  markHexesWithinRange(hex.x, hex.y, unit.getRange());
}
