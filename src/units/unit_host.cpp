/*
 * Finds the installed host as the units' host and decides from its settings and a unit's
 * visibility whether the player watches an action; without such a host the answers are null and
 * false.
 */
#include "units/unit_host.h"

#include "units/unit.h"
#include "world/country/country.h"

cUnitHost* unitHost() {
  cWorldHost* host = worldHost();
  return host ? host->asUnitHost() : nullptr;
}

bool isShown(const cUnit& unit) {
  const cUnitHost* host = unitHost();
  if (!host || !host->isShowingComputerActions() || !host->getLastHumanCountry()) return false;
  return unit.visibility == 5 || unit.visibility == 6;
}

bool isShown(const cUnit& unit, const cUnit* defender) {
  if (isShown(unit)) return true;
  const cUnitHost* host = unitHost();
  if (!host || !host->isShowingComputerActions() || !defender) return false;
  const cCountry* owner = host->getCountry(defender->countryId);
  return owner && owner->isHumanControlled();
}
