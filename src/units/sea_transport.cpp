// Sea transport: the port a land unit boards at.
#include "game/gra.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/world_host.h"

namespace {

bool isFriendlyPort(const cHex& hex, int countryId) {
  return hex.city && hex.city->isPort() && hex.isControlledByFriendOf(countryId);
}

}  // namespace

bool cUnit::findAdjacentFriendlyPort(int& outColumn, int& outRow) const {
  outColumn = -1;
  outRow = -1;
  cMap* map = currentMap();
  if (!map || !map->isInside(hexX, hexY)) return false;
  if (isFriendlyPort(*map->getHex(hexX, hexY), countryId)) {
    outColumn = hexX;
    outRow = hexY;
    return true;
  }
  for (int d = 0; d < 6; ++d) {
    if (!map->hasNeighbour(hexX, hexY, d)) continue;
    const cHex* n = map->getNeighbour(hexX, hexY, d);
    if (!isFriendlyPort(*n, countryId)) continue;
    outColumn = n->x;
    outRow = n->y;
    return true;
  }
  return false;
}
