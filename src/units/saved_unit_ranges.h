#pragma once
// The ranges of the numbers a unit, a fleet or a convoy keeps in its saved
// record (land_units.csv, air_units.csv, naval_units.csv, fleets.csv,
// convoys.csv), one range a field, from the unit limits. The readers refuse
// or clamp by them, the invariants check them, a scripted effect that makes
// or changes a unit holds its values inside them with a warning naming the
// event, and a unit the game makes from its rules (bought, added, a
// transport boarded) takes values inside them (holdNewUnitValues): whatever
// the game holds, it saves and loads back.
#include "units/fleet_order.h"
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
// A supply level: 0 (cut off) or more. Many come from a country's maximum
// supply, a rule that may hold any int.
inline constexpr sSavedRange kUnitSupplyLevel{"Supply level", 0, unit_limits::kMaxCounter, false};
// Turns until a bought unit arrives: below 0 it would never arrive.
inline constexpr sSavedRange kUnitAvailableInTurns{"Available in turns", 0, unit_limits::kMaxCounter, false};

// --- naval_units.csv -------------------------------------------------------------
// A ship's strength points: its HP lie in 1..Max HP (a ship at 0 is sunk).
inline constexpr sSavedRange kShipMaxHp{"Max HP", 1, unit_limits::kMaxHp, true};
inline constexpr sSavedRange kShipHp{"HP", 1, unit_limits::kMaxHp, true};
inline constexpr sSavedRange kShipLastTurnInPort{"Last turn in port", -unit_limits::kMaxCounter,
                                                 unit_limits::kMaxCounter, false};

// --- fleets.csv ------------------------------------------------------------------
inline constexpr sSavedRange kFleetId{"ID", 1, unit_limits::kMaxId, true};
// Formation 0 (regular) or 1 (raiders); the computer player's order is
// only its wish: either beyond its range is read as the regular none.
inline constexpr sSavedRange kFleetFormation{"Formation", 0, 1, false};
inline constexpr sSavedRange kFleetOrder{"Order (AI)", fleet_order::kNone, fleet_order::kPatrol, false};

// --- convoys.csv -----------------------------------------------------------------
inline constexpr sSavedRange kConvoyId{"ID", 1, unit_limits::kMaxId, true};
inline constexpr sSavedRange kConvoyType{"Type", 0, 1, true};
// Production points to ship, or the most sea transport points one run spends.
inline constexpr sSavedRange kConvoyValue{"Value", 0, unit_limits::kMaxCounter, true};

}  // namespace saved_range

// Brings what a new unit took from its country's rules (a strength, HP, a
// build time: any int a rules file or an event's Country.SetConst holds)
// into the ranges its file takes.
void holdNewUnitValues(cUnit& unit);
