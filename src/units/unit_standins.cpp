#include "units/unit.h"

// Least forms until the common unit operations land: nothing changes in what
// a country sees, and no commander in range gives a bonus.
void cUnit::updateVisibility(int) {}
float cUnit::getCommanderInRangeBonus() const { return 0.0f; }
std::vector<cHex*> cJednostkaLadowa::getMergeCandidateHexes() { return {}; }
