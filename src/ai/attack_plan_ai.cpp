// Land attack planning of the computer player.
#include "ai/country_ai.h"

void cCountryAI::attackFromSeveralSides() {}
void cCountryAI::attackFromOneSide() {}
void cCountryAI::buildReachList(bool /*excludeUnitsThatAttacked*/) {}
void cCountryAI::clearApproachLists() {}
void cCountryAI::fillApproachLists() {}
bool cCountryAI::findObviousMove() { return false; }
void cCountryAI::collectDepartures(int /*x*/, int /*y*/) {}
void cCountryAI::addAdjacentPlan(cUnit* /*target*/) {}
void cCountryAI::searchMultiSidePlans() {}
void cCountryAI::searchOneSidePlans() {}
bool cCountryAI::executeAttack(sAIAttackPlan& /*plan*/) { return false; }
