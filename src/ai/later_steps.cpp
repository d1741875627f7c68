// The steps the later pieces of the computer opponent fill. Each does the
// least: nothing, or the answer "none".
#include "ai/country_ai.h"

// Computer opponent III: purchases and deployment, replacements, ship
// repairs and commanders, diplomacy and war declarations.
void cCountryAI::doPurchases() {}
void cCountryAI::deployLandUnits() {}
void cCountryAI::deployAirUnits() {}
void cCountryAI::deployNavalUnits() {}
int cCountryAI::chooseResearchArea() { return -1; }
int cCountryAI::chooseUnitKind() { return -1; }
void cCountryAI::collectDeployCities(std::vector<cCity*>& /*out*/) const {}
void cCountryAI::collectOwnPorts(std::vector<cCity*>& /*out*/) const {}
void cCountryAI::collectReadyNavalUnits(std::list<cUnit*>& /*out*/) const {}
cUnit* cCountryAI::pickLandUnitToLevelUp() { return nullptr; }
cUnit* cCountryAI::pickArmourUnitToLevelUp() { return nullptr; }
cUnit* cCountryAI::pickAirUnitToLevelUp() { return nullptr; }
void cCountryAI::assignCommanders() {}
void cCountryAI::reinforceAirUnits(float /*ratio*/, float /*limit*/) {}
void cCountryAI::reinforceLandUnits(float /*ratio*/, float /*limit*/) {}
void cCountryAI::repairShips() {}
void cCountryAI::doDiplomacy() {}
void cCountryAI::declareWars() {}
void cCountryAI::applyScenarioRules() {}

// Computer opponent IV: operational planning and moves, sea invasions.
void cCountryAI::planOperations() {}
void cCountryAI::buildUpForcesForTargets() {}
void cCountryAI::executeOperationalMoves() {}
bool cCountryAI::retargetIdleUnits() { return false; }
void cCountryAI::planSeaInvasion() {}
void cCountryAI::collectEmbarkationPorts(int /*countryId*/, cCity* /*target*/, std::vector<cCity*>& /*out*/) const {}
void cCountryAI::executeLandings() {}

// Computer opponent V: fleets, patrols and sea superiority, sea transport to
// the fronts, supply convoys.
void cCountryAI::doFleetActions() {}
void cCountryAI::updateBorderingSeaZones() {}
void cCountryAI::assignFleetsToPatrolZones() {}
void cCountryAI::cancelPatrolsUnderBomberThreat() {}
void cCountryAI::planCoastalDefence() {}
void cCountryAI::carrierStrikes() {}
void cCountryAI::collectCarrierTargets(cFleet* /*fleet*/, std::vector<sHexCoord>& /*out*/, int /*category*/) const {}
bool cCountryAI::hasNavalSuperiority(int /*seaNodeId*/) const { return false; }
void cCountryAI::moveTransportFleet() {}
void cCountryAI::showStrikeResult(const sCombatResultInfo& /*result*/, const cHex* /*hex*/, bool /*shown*/) {}
void cCountryAI::transportUnitsToFronts() {}
void cCountryAI::planSupplyConvoys() {}
cCity* cCountryAI::findCityToSupply(const std::vector<cCity*>& /*supplyPorts*/) const { return nullptr; }
