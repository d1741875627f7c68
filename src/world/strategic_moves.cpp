#include "world/strategic_moves.h"

bool cStrategicMovesManager::canMoveStrategically(const cUnit*, const cCity*) const { return false; }
int cStrategicMovesManager::markDestinations(const cUnit*, bool) { return 0; }

bool cStrategicMovesManager::collectDestinations(const cUnit*, std::vector<cHex*>& out) const {
  out.clear();
  return false;
}
