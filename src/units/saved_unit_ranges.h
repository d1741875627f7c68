#pragma once
// The ranges of the numbers a unit, a fleet or a convoy keeps in its saved
// record (land_units.csv, air_units.csv, naval_units.csv, fleets.csv,
// convoys.csv), one range a field, from the unit limits. The readers refuse
// or clamp by them, the invariants check them, a scripted effect that makes
// or changes a unit holds its values inside them with a warning naming the
// event, and a unit the game makes from its rules (bought, added, a
// transport boarded) takes values inside them (holdNewUnitValues): whatever
// the game holds, it saves and loads back.
#include "units/fleet.h"
#include "units/fleet_order.h"
#include "units/unit.h"
#include "world/country/saved_ranges.h"

namespace saved_range {

// A unit's, a ship's, an artificial harbour's and a fleet's names.
inline constexpr sSavedName kUnitName{"Name", static_cast<std::size_t>(cUnit::kMaxNameLength)};
inline constexpr sSavedName kFleetName{"Name", static_cast<std::size_t>(cFleet::kMaxNameLength)};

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
inline constexpr sSavedRange kUnitActionPoints{"Action points", -unit_limits::kMaxActionPoints,
                                               unit_limits::kMaxActionPoints, false};
inline constexpr sSavedRange kUnitStartingActionPoints{"Starting action points", -unit_limits::kMaxActionPoints,
                                                       unit_limits::kMaxActionPoints, false};
// What the strength, the experience, the commander and the events give:
// below 0 after a large events' malus, as the play holds it.
inline constexpr sSavedRange kUnitEffectiveness{"Effectiveness", -unit_limits::kMaxCounter, unit_limits::kMaxCounter,
                                                false};
// How far the unit sees, in hexes.
inline constexpr sSavedRange kUnitVisibility{"Visibility", 0, 6, false};
inline constexpr sSavedRange kUnitTurnsWithoutSupply{"Turns without supply", -unit_limits::kMaxCounter,
                                                     unit_limits::kMaxCounter, false};
inline constexpr sSavedRange kUnitTurnsSinceParadrop{"Turns since paradrop", -unit_limits::kMaxCounter,
                                                     unit_limits::kMaxCounter, false};
inline constexpr sSavedRange kUnitTrenchBonus{"Trench bonus multiplier", -unit_limits::kMaxCounter,
                                              unit_limits::kMaxCounter, false};
// A place in the reserve pool's order; -1 none.
inline constexpr sSavedRange kUnitReservePosition{"Reserve position", -1, INT_MAX, false};
// The ID of the commander whose range the unit is in; -1 none.
inline constexpr sSavedRange kUnitCommanderInRange{"Commander in range", -1, INT_MAX, false};
// A land unit's computer order (ai_order): only its wish, replanned each turn.
inline constexpr sSavedRange kLandUnitAiOrder{"AI order", ai_order::kNone, ai_order::kInvasionReady, false};
// An artificial harbour's months left (-1 in a file takes its country's
// rule); a new harbour takes the rule, which may hold any number.
inline constexpr sSavedRange kMulberryMonthsLeft{"Months left", -unit_limits::kMaxCounter, unit_limits::kMaxCounter,
                                                 false};

// --- naval_units.csv -------------------------------------------------------------
// A ship's strength points: its HP lie in 1..Max HP (a ship at 0 is sunk).
inline constexpr sSavedRange kShipMaxHp{"Max HP", 1, unit_limits::kMaxHp, true};
inline constexpr sSavedRange kShipHp{"HP", 1, unit_limits::kMaxHp, true};
// A ship's special kind as the file gives it: 0 none, else the kind plus 1.
// Another is read as none.
inline constexpr sSavedRange kShipSpecialKind{"Special kind", 0, 11, false};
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
