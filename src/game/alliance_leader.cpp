// The successor of an alliance leader: the least body until the end of
// impulse brings the real one.
#include "game/gra.h"
#include "world/country/country.h"

cCountry* cGra::chooseNewAllianceLeader(int leaderCode) {
  const int memberCode = leaderCode - 3;
  cCountry* best = nullptr;
  for (cCountry* c : countries) {
    if (!c->isActive || c->alliance != memberCode || c->politicalStrength < 0) continue;
    if (!best || c->politicalStrength >= best->politicalStrength) best = c;
  }
  return best;
}
