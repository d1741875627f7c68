#pragma once
// How many units, fleets, convoys and commanders a saved game holds at most,
// one bound a file. The readers refuse a file with more records, naming the
// file and its bound; everything that brings a new one into the game (the
// purchases of the players and the computer, splits, artificial harbours,
// the transports of the computer's sea moves, scripted events) keeps below
// it, so the game never writes a save its reader refuses.
//
// A whole war on the bundled scenario ends with about 1,400 land, 300 air
// and 160 naval units, 130 fleets, a dozen convoys and the scenario's 49
// commanders; each bound is many times that and still loads in a fraction
// of a second. Only a damaged or hostile file comes near one.
#include <cstddef>

#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"

struct sSavedCount {
  const char* file;  // the saved file the records stand in
  const char* what;  // the records, as the messages name them
  int most;

  // Whether `held` records fill it: no other may join them.
  constexpr bool reached(std::size_t held) const { return held >= static_cast<std::size_t>(most); }
};

namespace saved_count {

inline constexpr sSavedCount kLandUnits{"land_units.csv", "land units", 20'000};
inline constexpr sSavedCount kAirUnits{"air_units.csv", "air units", 5'000};
inline constexpr sSavedCount kNavalUnits{"naval_units.csv", "naval units", 5'000};
// A fleet holds at least one ship at sea: there are never more fleets than
// ships.
inline constexpr sSavedCount kFleets{"fleets.csv", "fleets", kNavalUnits.most};
inline constexpr sSavedCount kConvoys{"convoys.csv", "convoys", 5'000};
inline constexpr sSavedCount kCommanders{"commanders.csv", "commanders", 2'000};

// The bound of a unit kind (eUnitKind of units/unit.h: 0 land, 1 air, 2
// naval).
constexpr const sSavedCount& ofUnitKind(int kind) {
  return kind == 0 ? kLandUnits : kind == 1 ? kAirUnits : kNavalUnits;
}

// A record past the bound, at `line` of its file, ends the load: "ERROR:
// land_units.csv line 20003: more than 20,000 land units, the most a saved
// game holds".
[[noreturn]] inline void refuseRecordPast(const sSavedCount& bound, int line) {
  vsk::fatalError(vsk::format("ERROR: %hs line %i: more than %hs %hs, the most a saved game holds", bound.file, line,
                              vsk::groupedThousands(bound.most), bound.what),
                  1);
}

}  // namespace saved_count
