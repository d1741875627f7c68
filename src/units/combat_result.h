#pragma once
// The outcome of one combat (land battle, air fight, air strike, bombardment,
// nuclear attack, reconnaissance, interception, carrier strike), handed to the
// combat-result dialog. The caller owns the record; combat operations fill it.
#include <string>
#include <vector>

// One land battle as it was fought: every figure its box and its two reports
// print, written once by the battle. Each side's strength times its factors
// is its effective figure; each unit's loss is the fall of its combat value.
struct sLandBattleRecord {
  // A factor of one side, as a per cent of the side's strength. A factor on
  // some units alone (armour against a city) has its value on those units
  // in `onUnits` and their names in `units`; `value` is then what it makes
  // of the whole side.
  struct Factor {
    const char* key = "";  // the report's text key of its name
    float value = 1.0f;
    float onUnits = 1.0f;
    std::wstring units;
  };
  struct Unit {
    int id = -1;
    int kind = 0;  // kUnitKindLand or kUnitKindAir
    std::wstring name;
    float value = 0.0f;  // its combat value before the battle
    float lost = 0.0f;   // the fall of its combat value (its whole value when destroyed)
    bool destroyed = false;
  };
  struct Side {
    std::vector<Unit> units;
    float strength = 0.0f;  // the combat value the factors multiply
    std::vector<Factor> factors;
    float effective = 0.0f;
    // The product of the factors.
    float modifiers() const;
  };

  bool fought = false;
  Side attack, defence;
  float support = 0.0f;  // the defender's neighbours' support, reported, not counted
  float ratio = 0.0f;    // as the reports print it, in hundredths
  int column = 1;
  bool weaker = false, overrun = false;
};

struct sCombatResultInfo {
  enum Kind : int {
    kLandBattle = 0,
    kAirFight = 1,
    kAirStrikeLand = 2,
    kAirStrikeSeaZone = 3,
    kNuclearAttack = 4,
    kReconnaissance = 5,
    kInterception = 6,
    kShoreBombardment = 7,
    kCarrierStrikeLand = 8,
    kCarrierStrikeSeaZone = 9,
  };
  // Indexes into flags.
  enum Flag : int {
    kAttackerDestroyed = 0,
    kDefenderDestroyed = 1,
    kDefenderSurrendered = 2,
    kDefenderRetreated = 3,
    kCityHit = 4,
    kPortHit = 5,
    kNavalUnitsHit = 6,
    kInterceptionFought = 7,
  };
  static constexpr int kFlagCount = 8;

  sCombatResultInfo() { reset(); }

  // Kind and losses 0, empty texts, countries -1, no flags; the hex stays.
  void reset();

  bool flag(Flag f) const { return flags[f]; }
  void setFlag(Flag f, bool on = true) { flags[f] = on; }

  int kind = 0;
  float attackerLosses = 0;
  float defenderLosses = 0;
  std::wstring attackerText;
  std::wstring defenderText;
  // The units that fought on each side, as the dialog names them (empty
  // where a combat names none).
  std::wstring attackerUnits;
  std::wstring defenderUnits;
  std::wstring attackDetails;
  std::wstring defenceDetails;
  int attackerCountry = -1;
  int defenderCountry = -1;
  int hexX = 0;
  int hexY = 0;
  bool flags[kFlagCount] = {};
  bool interceptionSucceeded = false;
  // Set by the strike on a hex while it runs: the city and the port are
  // bombed after the unit standing there, so the unit struck leaves the
  // strike's reports and the attacker's closing line to the strike.
  bool hexStrikeUnderway = false;
  // A land battle's figures, from which its texts above are written.
  sLandBattleRecord landBattle;
};
