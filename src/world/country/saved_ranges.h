#pragma once
// The range of every number a saved record keeps, one range a field, one
// table a record: a country or a commander (countries.csv, commanders.csv),
// a city (cities.csv), a computer player's parameters (ai_data.csv), a hex
// (map.ksx), a port (sea_nodes.csv) and an event flag (flags.txt) here; the
// units', fleets' and convoys' in units/saved_unit_ranges.h. Everyone who
// writes a field keeps to it: the reader refuses a file beyond it or brings
// the value to the nearer end with a warning naming the file (`refused` says
// which: a value that would index a table or change the game beyond repair
// is refused), a scripted event brings what it sets or changes into it with
// a warning naming the event, and the turn jobs, the actions and the
// computer player hold what they work out inside it. So whatever the game
// holds, it saves and loads back; the world's invariants check the same
// ranges after every load.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/numbers.h"

struct sSavedRange {
  const char* field;  // the column's name as the messages give it
  double lo;
  double hi;
  bool refused;  // beyond it a file is refused; otherwise read as the nearer end

  bool holds(double v) const { return v >= lo && v <= hi; }  // never NaN
  // The value brought to the nearer end (NaN to the lower one).
  double held(double v) const { return std::isnan(v) ? lo : std::clamp(v, lo, hi); }
  float heldFloat(float v) const { return static_cast<float>(held(static_cast<double>(v))); }
  int heldInt(long long v) const {
    return static_cast<int>(std::clamp(v, static_cast<long long>(lo), static_cast<long long>(hi)));
  }
  long long lowest() const { return static_cast<long long>(lo); }
  long long highest() const { return static_cast<long long>(hi); }
};

// What a field or a list entry of a saved record names. The reader refuses
// a reference that names nothing, or a thing of another kind (a city that
// is no port); a scripted event skips it with a warning naming the event,
// and the scenario check refuses it.
enum class eSavedRef {
  kCountry,  // a country ID, 1..the number of countries
  kSeaNode,  // a sea node ID of the sea graph
  kHex,      // a hex (column, row) inside the map
  kCity,     // the hex of a city
  kPort,     // the hex of a city that is a port or a supply port
};

// A list of a saved record and what its entries name. A list holds each
// thing once: a repeat adds nothing, so the list never holds more entries
// than there are things of its kind, the bound its reader keeps.
struct sSavedList {
  const char* field;
  eSavedRef entry;
};

// The longest name a saved record keeps, in characters: the reader cuts a
// longer one there with a warning, and every writer (a scripted event, the
// player's renaming, a purchase) cuts at the same length, so a name saved
// and loaded comes back the same.
struct sSavedName {
  const char* field;
  std::size_t most;
  bool holds(std::wstring_view name) const { return name.size() <= most; }
  std::wstring held(std::wstring_view name) const { return std::wstring(name.substr(0, most)); }
};

namespace saved_range {

// A value as the messages about ranges show it: a whole number without a
// fraction, a fraction with the digits it needs.
inline std::string shownValue(double v) {
  return std::fabs(v) < 1e15 ? vsk::formatFixedOrExact(v, 0) : vsk::formatDouble(v);
}

// A field's value, whether it is an int, a float, a double or a game field
// holding one.
template <class Field>
double valueOf(const Field& field) {
  return static_cast<double>(field);
}
// Brings the field to the range's nearer end (NaN to its lower end).
template <class Field>
void hold(const sSavedRange& range, Field& field) {
  const double v = range.held(valueOf(field));
  if constexpr (std::is_arithmetic_v<Field>)
    field = static_cast<Field>(v);
  else
    field = static_cast<typename Field::HeldValue>(v);
}

// A count no game comes near (points, progress): two of them added never
// overflow an int.
inline constexpr double kMostCounted = 1e9;

// --- countries.csv ---------------------------------------------------------------
inline constexpr sSavedRange kAlliance{"Alliance", 0, 6, true};
inline constexpr sSavedRange kOrientation{"Orientation", 0, 5, true};
inline constexpr sSavedRange kZoneOfInfluence{"Zone of Influence", 0, 3, true};
inline constexpr sSavedRange kAllianceEntry{"Alliance entry", 0, 100, true};
// Not held to 0..100: a country without a turn holds -1, an event may raise
// one above 100; ten times that is no game's.
inline constexpr sSavedRange kPoliticalStrength{"Polit. Str.", -1000, 1000, false};
inline constexpr sSavedRange kTechLevel{"a technology level", 0, 99, true};
inline constexpr sSavedRange kDoctrine{"Land warfare doctrine", 0, 5, true};
inline constexpr sSavedRange kProductionPoints{"PPs", -1e9, 1e9, true};
inline constexpr sSavedRange kDiplomaticPoints{"DPs", -kMostCounted, kMostCounted, false};
inline constexpr sSavedRange kStrategicMovePoints{"SMPs", -kMostCounted, kMostCounted, false};
inline constexpr sSavedRange kTransportPoints{"STPs", -kMostCounted, kMostCounted, false};
inline constexpr sSavedRange kAmphibiousPoints{"AIPs", -kMostCounted, kMostCounted, false};
inline constexpr sSavedRange kStrategicMovePointsMax{"SMP", -kMostCounted, kMostCounted, false};
inline constexpr sSavedRange kTransportPointsInConvoys{"STP used by convoys", -kMostCounted, kMostCounted, false};
inline constexpr sSavedRange kAmphibiousPointsTotal{"AIP", -kMostCounted, kMostCounted, false};
// A research investment is a number of dice, three at most a month: the
// research dialog, the computer player and the events' change stop there.
inline constexpr sSavedRange kTechInvestment{"a research investment", 0, 3, false};
inline constexpr sSavedRange kTechProgress{"a research progress", 0, kMostCounted, false};
inline constexpr sSavedRange kSocialUnrest{"Social unrest", 0, 100, false};
inline constexpr sSavedRange kWarEconomy{"WarEconomy(%)", -1e6, 1e6, true};
inline constexpr sSavedRange kDifficulty{"Difficulty level", 0, 4, false};
inline constexpr sSavedRange kUpkeepModifier{"Unit upkeep cost modifier", -1e6, 1e6, false};
inline constexpr sSavedRange kWeatherModifier{"a weather modifier", -1e6, 1e6, false};
inline constexpr sSavedRange kArmySizeLevel{"the army size level", 0, 5, false};
// Where the capital's marker stands on the map picture, in pixels.
inline constexpr sSavedRange kCapitalPosition{"the capital's position", 0, 1e6, false};
// 1 major, 2 minor, 3 other; 1 Africa .. 5 South America (0 none given).
inline constexpr sSavedRange kPower{"Power", 0, 3, false};
inline constexpr sSavedRange kRegion{"Region", 0, 5, false};
inline constexpr sSavedRange kNuclearBombs{"Nuclear bombs", 0, kMostCounted, false};
// Months until a doctrine level is reached: they count down each month
// past 0, and an event adds to them.
inline constexpr sSavedRange kDoctrineMonths{"a doctrine level's months", -kMostCounted, kMostCounted, false};
// The PBEM player who plays the country (0 none; a game has at most eight):
// another would hand the country to nobody or to another's turn.
inline constexpr sSavedRange kPbemPlayer{"PBEM Player ID", 0, 8, true};
// 1 marks the dummy country: another value would make or unmake one.
inline constexpr sSavedRange kSpecialFlags{"Country type special flags", 0, 1, true};

// --- commanders.csv --------------------------------------------------------------
// A commander's skill and experience give his units' effectiveness; a
// unit's experience stops at 100 as well.
inline constexpr sSavedRange kCommanderSkill{"Skill", 0, 100, false};
inline constexpr sSavedRange kCommanderExperience{"Experience", 0, 100, false};

// --- cities.csv ------------------------------------------------------------------
inline constexpr sSavedRange kCityType{"Type", 0, 4, true};
inline constexpr sSavedRange kCityVictoryPoints{"Victory Points", 0, 1e6, false};
inline constexpr sSavedRange kCityProduction{"Production", 0, 1e6, false};
inline constexpr sSavedRange kCitySupply{"Supply", 0, 1e6, false};

// --- ai_data.csv -----------------------------------------------------------------
// A ratio, a price or a per cent of the computer player (-1 marks none).
inline constexpr sSavedRange kAiRatio{"a ratio or a price", -1e9, 1e9, true};
// Weights, thresholds and distances: beyond a million they mean nothing more.
inline constexpr sSavedRange kAiWeight{"a weight", 0, 1e6, false};
inline constexpr sSavedRange kAiDesiredTechLevel{"DesiredTechLevels", 0, 99, false};
inline constexpr sSavedRange kAiPerCent{"a per cent", 0, 100, false};
inline constexpr sSavedRange kAiDesiredStrategicMovePoints{"DesiredStrategicMovementPoints", 0, kMostCounted, false};
// Two chances of the computer player's shore bombardments, held as
// fractions; the file gives them in per cent (0..100).
inline constexpr sSavedRange kAiShoreBombardmentSingleUse{"ShoreBombardmentSingleUse", 0, 1, false};

// --- ai_data.csv lists -----------------------------------------------------------
inline constexpr sSavedList kAiCountriesToPress{"CountriesToPress", eSavedRef::kCountry};
inline constexpr sSavedList kAiSeaZonesToPatrol{"SeaZonesToPatrol", eSavedRef::kSeaNode};
inline constexpr sSavedList kAiObligatorySeaInvasionTargets{"ObligatorySeaInvasionTargets", eSavedRef::kPort};
// One target a hex: another value for a listed hex adds nothing.
inline constexpr sSavedList kAiCurrentTargets{"CurrentTargets", eSavedRef::kHex};
inline constexpr sSavedList kAiDoNotAttackCities{"DoNotAttackCities", eSavedRef::kCity};
inline constexpr sSavedList kAiExtraCitiesToGarrison{"ExtraCitiesToGarrison", eSavedRef::kCity};

// A country's, a commander's and a city's names (countries.csv,
// commanders.csv, cities.csv).
inline constexpr sSavedName kCountryName{"Name", 99};
inline constexpr sSavedName kCommanderName{"Name", 99};
inline constexpr sSavedName kCityName{"Name", 99};

// --- map.ksx ---------------------------------------------------------------------
// A fort's level gives the combat and air strike penalties per level and
// picks the fort's picture: nine levels.
inline constexpr sSavedRange kHexFortLevel{"fort level", 0, 9, true};

// --- sea_nodes.csv ---------------------------------------------------------------
// A sea zone has size 0, a port 1..10: a size picks the port's marker and
// which ships it takes.
inline constexpr sSavedRange kPortSizeMax{"Size max", 0, 10, true};
inline constexpr sSavedRange kPortSizeCurrent{"Size current", 0, 10, true};
// A port's own size: an event never makes a sea zone of it.
inline constexpr sSavedRange kPortSize{"Size max", 1, 10, true};

// --- flags.txt -------------------------------------------------------------------
// Events add to the flags: two of them added never overflow an int.
inline constexpr sSavedRange kEventFlagValue{"Flag value", -kMostCounted, kMostCounted, false};

}  // namespace saved_range
