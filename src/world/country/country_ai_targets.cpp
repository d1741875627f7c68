// The computer opponent's target lists kept in the country's parameters.
#include "world/city.h"
#include "world/country/country.h"
#include "world/country/country_ai_data.h"
#include "world/country/relations.h"
#include "world/world_host.h"

void sCountryAIData::removeCurrentTarget(int column, int row, int value) {
  // The entry is found by value, so column, row and value must all match.
  CurrentTargets.remove(sAITarget{column, row, value});
}

void sCountryAIData::pruneObligatoryTargets(int countryId) {
  const cCountry* self = countryById(countryId);
  ObligatorySeaInvasionTargets.remove_if([&](const cCity* city) {
    if (!city) return true;
    const int controller = city->getControllerId();
    // Controller ids start at 1, so a lower number means nobody to fight.
    if (controller == countryId || !self || controller < 1) return true;
    cWorldHost* host = worldHost();
    // The relations' count is checked first, so isAtWarWith gets no id beyond it.
    return !host || controller > host->getRelations().count() || !self->isAtWarWith(controller);
  });
}
