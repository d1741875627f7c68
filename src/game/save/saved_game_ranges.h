#pragma once
// The ranges of the numbers "Info.ini" of a saved game keeps, one range a
// key (the tables of the other saved records: world/country/saved_ranges.h,
// units/saved_unit_ranges.h). The reader refuses or clamps by them and the
// game's invariants check them; the calendar, the turn count and the next
// IDs keep inside them as the game plays (a game ends at its last turn, the
// IDs past the last one take free ones).
#include "units/unit.h"
#include "world/country/saved_ranges.h"

namespace saved_range {

// The year, the turn and the duration count on through the game: one out of
// range cannot be repaired.
inline constexpr sSavedRange kInfoYear{"Save/GameYear", 1, 9999, true};
inline constexpr sSavedRange kInfoTurn{"Save/Turn", 0, 1000000, true};
inline constexpr sSavedRange kInfoDuration{"Duration/Turns", 0, 1000000, true};
inline constexpr sSavedRange kInfoMonth{"Save/GameMonth", 1, 12, false};
// A next ID: one past the last once the IDs are all given, when new things
// take the free ones; another is ignored (the highest ID in use decides).
inline constexpr sSavedRange kInfoNextId{"a next ID", 0, unit_limits::kMaxId + 1, false};
// A PBEM game's fog-of-war range (0 none, up to 20 as the set-up offers):
// another value would lift or change the fog for the other players.
inline constexpr sSavedRange kInfoFogOfWar{"Save/PBEMFOW", 0, 20, true};
// The sizes the map draws division and corps counters at, as saved (the
// map's size plus one; a division's 1 is the map's default). Another value
// is read as the default, with a warning.
inline constexpr sSavedRange kInfoSmallUnitsSize{"Map/SmallUnitsSize", 1, 10, false};
inline constexpr sSavedRange kInfoLargeUnitsSize{"Map/LargeUnitsSize", 2, 10, false};
// The version that wrote the save: only shown and logged.
inline constexpr sSavedRange kInfoGameVersion{"Save/GameVersion", 0, 1000, false};

}  // namespace saved_range
