// The country's turn jobs: surrender, upkeep, production, research, the
// land-warfare doctrine, the army size, amphibious points at sea, supply
// convoys to cut-off cities, joining an alliance and war on an alliance.
#include <algorithm>

#include "world/country/country.h"

void cCountry::surrender(sReportTexts&) {}
void cCountry::payUnitUpkeep(sReportTexts*) {}
void cCountry::updateArmySize() {}
std::wstring cCountry::collectProductionIncome(sReportTexts&) { return {}; }
std::wstring cCountry::doMonthlyResearch(sReportTexts&) { return {}; }
void cCountry::advanceLandDoctrine() {}
void cCountry::addAmphibiousPointsInUse() {}
void cCountry::findConnectedPorts(std::vector<cCity*>& out) const { out.clear(); }
cCity* cCountry::findIsolatedCities(const std::vector<cCity*>&) const { return nullptr; }
void cCountry::connectIsolatedCitiesByConvoy() {}
bool cCountry::joinAlliance(int) { return false; }
void cCountry::declareWarOnAlliance(int) {}
void cCountry::changeAllianceEntry(int delta) {
  allianceEntry = static_cast<int>(std::clamp(static_cast<long long>(allianceEntry) + delta, 0LL, 100LL));
}
void cCountry::changeSocialUnrest(float delta) { socialUnrest = std::clamp(socialUnrest + delta, 0.0f, 100.0f); }
void cCountry::changePoliticalStrength(int delta) {
  politicalStrength = static_cast<int>(std::clamp(static_cast<long long>(politicalStrength) + delta, 0LL, 100LL));
}
