/*
 * Pulls the numbers of a newly made unit into the ranges its saved record takes, changing the unit
 * in place: first the arrival time, then a ship's hit points, or the level, strength and supply of
 * a cJednostka.
 */
#include "units/saved_unit_ranges.h"

#include <algorithm>

void holdNewUnitValues(cUnit& unit) {
  namespace r = saved_range;
  // Written only when it changes: most units are already inside.
  const auto keep = [](auto& field, long long lo, long long hi) {
    const int v = static_cast<int>(std::clamp(static_cast<long long>(field), lo, hi));
    if (v != static_cast<int>(field)) field = v;
  };
  keep(unit.availableInTurns, r::kUnitAvailableInTurns.lowest(), r::kUnitAvailableInTurns.highest());
  if (auto* ship = dynamic_cast<cJednostkaMorska*>(&unit)) {
    keep(ship->maxHp, r::kShipMaxHp.lowest(), r::kShipMaxHp.highest());
    // Max HP has to be clamped first, as it is the upper bound here.
    keep(ship->hp, r::kShipHp.lowest(), ship->maxHp);
    return;
  }
  if (auto* land = dynamic_cast<cJednostka*>(&unit)) {
    keep(land->level, r::kUnitLevel.lowest(), r::kUnitLevel.highest());
    keep(land->strength, r::kNewUnitStrength.lowest(), r::kNewUnitStrength.highest());
    keep(land->supplyLevel, r::kUnitSupplyLevel.lowest(), r::kUnitSupplyLevel.highest());
  }
}
