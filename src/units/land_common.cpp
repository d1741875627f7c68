/*
 * Answers questions about a unit through its country's ID: who pays, which rules apply and whose
 * land it may enter. The entry test builds on atWar and allied, which turn away IDs below 1 before
 * any lookup.
 */
#include "units/land_common.h"

#include "rules/consts.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/world_host.h"

namespace land_common {

cCountry* countryOf(const cUnit& unit) { return countryById(unit.countryId); }

void pay(const cUnit& unit, float cost) {
  if (cCountry* c = countryOf(unit)) c->addProductionPoints(-static_cast<double>(cost));
}

const cConsts& rulesOf(const cUnit& unit) {
  if (const cCountry* c = countryOf(unit)) return c->rules;
  if (cWorldHost* host = worldHost())
    if (const cConsts* global = host->getGlobalRules()) return *global;
  // Static because the caller receives a reference, which must outlive this call.
  static const cConsts zeros;
  return zeros;
}

bool atWar(int a, int b) {
  cWorldHost* host = worldHost();
  if (!host || a < 1 || b < 1) return false;
  const cRelations& r = host->getRelations();
  // IDs count from 1, so an ID equal to count() still passes.
  if (a > r.count() || b > r.count()) return false;
  return r.isAtWar(a, b);
}

bool allied(int a, int b) {
  if (a < 1 || b < 1) return false;
  const cCountry* c = countryById(a);
  return c && c->isAlliedWith(b);
}

bool mayEnterController(int own, int controller) {
  return controller == 0 || controller == own || atWar(own, controller) || allied(own, controller);
}

}  // namespace land_common
