#pragma once
// The ranges of the numbers a land, air or naval unit keeps in its saved
// record (land_units.csv, air_units.csv, naval_units.csv), one range a
// field, from the unit limits. The readers refuse or clamp by them, and a
// scripted effect that makes or changes a unit holds its values inside them
// with a warning naming the event: whatever the game holds, it saves and
// loads back.
#include "units/unit.h"
#include "world/country/saved_ranges.h"

namespace saved_range {

inline constexpr sSavedRange kUnitId{"ID", 1, unit_limits::kMaxId, true};
inline constexpr sSavedRange kUnitLevel{"Level", 1, 5, true};
// A strength of 0 is a destroyed unit, which the load takes off the map: a
// unit an effect brings into the game has some.
inline constexpr sSavedRange kUnitStrength{"Strength", 0, unit_limits::kMaxStrength, true};
inline constexpr sSavedRange kNewUnitStrength{"Strength", 1, unit_limits::kMaxStrength, true};
inline constexpr sSavedRange kUnitExperience{"Experience", 0, unit_limits::kMaxExperience, false};
inline constexpr sSavedRange kUnitFreezeTime{"Freeze time", -unit_limits::kMaxCounter, unit_limits::kMaxCounter, false};
// What the events add to a land unit's effectiveness.
inline constexpr sSavedRange kUnitEventsEffect{"Events effect", -unit_limits::kMaxCounter, unit_limits::kMaxCounter,
                                               false};

}  // namespace saved_range
