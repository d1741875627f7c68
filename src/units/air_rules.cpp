/*
 * Answers questions about air units, air combat, bombardment and air strikes by reading numbers
 * out of a cConsts rules block. Most reads take two steps: a table built once turns key names into
 * slot numbers, then an accessor picks a slot and asks the caller's block for the value there. A
 * few slots are fixed numbers, and two factors come from the supply table by row and column
 * instead. Inputs used as an index are clamped or range-checked first, because the slots are plain
 * arrays with no bounds checks of their own. The slot table is the only shared state, and the key
 * table must be usable before the first accessor that needs it is called.
 */
#include "units/air_rules.h"

#include <algorithm>
#include <string>

#include "core/fatal.h"
#include "rules/const_names.h"
#include "rules/consts.h"

namespace air_rules {

namespace {

// Slots of the rules block that have no key of their own in the key table:
// the rules file fills them from its lists.
constexpr int kSlotFortsOrDigModifier = 780;
// Level 1 is the first slot, so this run covers 781 to 785 and ends right before the next run at
// 786.
constexpr int kSlotLevelModSmall = 781;  // 5 elements
constexpr int kSlotLevelModLarge = 786;  // 5 elements
// Row numbers for supplyPerformance, which takes a row and a supply column rather than a slot.
constexpr int kSupplyRowAirCombatShift = 2;
constexpr int kSupplyRowAirStrike = 3;

// Builds the key of one list element; k counts from 1 in the key names, so element("A/B", 3) gives
// "A/B[3]".
std::string element(const std::string& key, int k) { return key + "[" + std::to_string(k) + "]"; }

// Slots of the rules, found once by their key names.
struct Slots {
  // These fields hold slot numbers, not rule values, so one instance serves whichever cConsts the
  // caller passes. Index 0, 1, 2 stands for air type 20, 21, 22.
  int actionPoints[3], maxStrength[3], costOfPoint[3], attackRange[3], rebaseRange[3], supplyToRebase[3];
  int rangeMultiplier[5];
  // First index is the column plus 4, second is the die minus 1: column -4 with die 1 sits at
  // [0][0], column 4 with die 6 at [8][5].
  int attackerAir[9][6], defenderAir[9][6];
  int bomberModifier[5], strengthLost[6], paratroopers[6];
  int levelFactor[5], terrain[7], weather[3];
  int strikeDefenderLoss[6], strikeAttackerLoss[5][6], effectivenessLoss[5][6];
  int additionalCost, split, shipsAirAttack, maximumSupply, expAirCombat, expInterception, expAirStrike,
      expStratBombing, nukeRange, nukeOwners, nukeAllies, nukePermanent, city, fortPenalty,
      trench, minimumStrength;

  // Goes from name to index in the key table, then to that entry's slot. An unknown name and an
  // entry with a negative slot both give a negative s and are reported as the same fatal error.
  static int slot(const std::string& name) {
    const int index = constIndexOf(name);
    const int s = index >= 0 ? constKeyTable()[static_cast<std::size_t>(index)].slot : -1;
    // The name is widened character by character, which suits the plain ASCII keys used here.
    if (s < 0) vsk::fatalError(L"Internal error: unknown rule " + std::wstring(name.begin(), name.end()), 1);
    return s;
  }

  // Resolves the whole set in one pass, so a missing key is reported on the first use of the
  // table, even when the caller wanted a different rule.
  Slots() {
    // The order must follow types 20, 21, 22, since the loop pairs entry i with type 20 + i.
    static const char* const kAttack[3] = {"FightersIntercept", "TacticalAttack", "StrategicAttack"};
    static const char* const kRebase[3] = {"FightersRebase", "TacticalRebase", "StrategicRebase"};
    for (int i = 0; i < 3; ++i) {
      const std::string ut = "/UnitType" + std::to_string(20 + i);
      actionPoints[i] = slot("BasicActionPointsForAirUnit" + ut);
      maxStrength[i] = slot("MaximumStrengthOfAirUnits" + ut);
      costOfPoint[i] = slot("CostOfNewStrengthPointForAirUnit" + ut);
      attackRange[i] = slot(std::string("RangesBasicValue/") + kAttack[i]);
      rebaseRange[i] = slot(std::string("RangesBasicValue/") + kRebase[i]);
      // Here the type number is joined straight to the key name, as in "SupplyToRebaseUnitType21",
      // without the "/UnitType" part used above.
      supplyToRebase[i] = slot("AirUnitsRebase/SupplyToRebaseUnitType" + std::to_string(20 + i));
    }
    // Keys count from 1 and arrays from 0, hence the k - 1.
    for (int k = 1; k <= 5; ++k) {
      rangeMultiplier[k - 1] = slot(element("RangesMultiplierOfAirUnits/OnTechnologyLevels", k));
      bomberModifier[k - 1] = slot(element("StrategicBombardment/BomberModifierOnLevels", k));
      levelFactor[k - 1] = slot("AirStrikeEffectivenessModifiers/AttackerLevel" + std::to_string(k));
    }
    // The sign is part of the key name: c = -4 and d = 1 look up "Column-4[1]" and store it at
    // [0][0].
    for (int c = -4; c <= 4; ++c)
      for (int d = 1; d <= 6; ++d) {
        attackerAir[c + 4][d - 1] = slot(element("CRTAttackerLossesInAirCombatForDiceRolls/Column" + std::to_string(c), d));
        defenderAir[c + 4][d - 1] = slot(element("CRTDefenderLossesInAirCombatForDiceRolls/Column" + std::to_string(c), d));
      }
    for (int d = 1; d <= 6; ++d) {
      strengthLost[d - 1] = slot(element("StrategicBombardment/StrengthLostPercentageForDiceRolls", d));
      paratroopers[d - 1] = slot(element("Paratroopers/StrengthLostPercentageForDiceRolls", d));
      strikeDefenderLoss[d - 1] = slot(element("CRTInAirStrikeForDiceRolls/DefenderLosses", d));
      for (int c = 1; c <= 5; ++c) {
        strikeAttackerLoss[c - 1][d - 1] =
            slot(element("CRTInAirStrikeForDiceRolls/AttackerLossesColumn" + std::to_string(c), d));
        effectivenessLoss[c - 1][d - 1] =
            slot(element("CRTInAirStrikeForDiceRolls/DefenderEffectivenessLossesColumn" + std::to_string(c), d));
      }
    }
    // The order defines the terrain numbers: strikeTerrainFactor reads terrain - 1, so 1 is Plain
    // and 7 is Desert. Reordering the names would silently change which factor applies.
    static const char* const kTerrains[7] = {"Plain", "Forest", "Rough", "Swamp", "Hills", "Mountain", "Desert"};
    for (int t = 0; t < 7; ++t) terrain[t] = slot(std::string("AirStrikeEffectivenessModifiers/DefenderTerrain") + kTerrains[t]);
    // The index is the weather number callers pass to strikeWeatherFactor: 0 clear, 1 snow, 2 mud.
    weather[0] = slot("AirStrikeEffectivenessModifiers/WeatherClear");
    weather[1] = slot("AirStrikeEffectivenessModifiers/WeatherSnow");
    weather[2] = slot("AirStrikeEffectivenessModifiers/WeatherMud");
    city = slot("AirStrikeEffectivenessModifiers/DefenderTerrainCity");
    fortPenalty = slot("AirStrikeEffectivenessModifiers/PercentagePenaltyForEachFortLevel");
    trench = slot("Trenches/TrenchBonusMultiplier");
    minimumStrength = slot("AirStrike/MinLandUnitBaseStrengthAfterAirStrike");
    additionalCost = slot("AdditionalCostOfStrengthPointsPerUnitLevel/AirUnits");
    split = slot("UnitSplitting/CostModifierOfUnitSplit_Air");
    shipsAirAttack = slot("RangesBasicValue/ShipsAirAttack");
    maximumSupply = slot("SupplyLevels/MaximumSupply");
    expAirCombat = slot("UnitExperience/Air_PointsForAirCombat");
    expInterception = slot("UnitExperience/Air_PointsForInterception");
    expAirStrike = slot("UnitExperience/Air_PointsForAirStrike");
    expStratBombing = slot("UnitExperience/Air_PointsForStratBombing");
    nukeRange = slot("Nuke/RangeOfDestruction");
    nukeOwners = slot("Nuke/IncreaseOfOwnersSocialUnrestPercentage");
    nukeAllies = slot("Nuke/IncreaseOfAlliesSocialUnrestPercentage");
    nukePermanent = slot("Nuke/PermanentLossOfPPPercentage");
  }
};

// The local static is built on the first call, not at program start, so the key lookups don't
// depend on the initialisation order of other globals. Later calls just return the same object.
const Slots& slots() {
  static const Slots s;
  return s;
}

// Returns -1 for other types, which callers must test before indexing.
int airIndex(int type) { return type >= 20 && type <= 22 ? type - 20 : -1; }

}  // namespace

int clampLevel(int level) { return std::clamp(level, 1, 5); }
int clampTechnology(int level) { return std::clamp(level, 1, 5); }
int clampSupply(int supplyLevel) { return std::clamp(supplyLevel, 0, cConsts::kSupplyColumns - 1); }
int clampAirColumn(int column) { return std::clamp(column, -4, 4); }
int clampDie(int die) { return std::clamp(die, 1, 6); }

namespace {
// Taking the array as a reference to exactly three elements makes the compiler reject the tables
// of other sizes.
int intOfType(const cConsts& rules, const int (&field)[3], int type) {
  const int i = airIndex(type);
  return i >= 0 ? rules.intAt(field[i]) : 0;
}
}  // namespace

int basicActionPoints(const cConsts& rules, int type) { return intOfType(rules, slots().actionPoints, type); }
int maxStrength(const cConsts& rules, int type) { return intOfType(rules, slots().maxStrength, type); }
// Same type check as intOfType, but the rule is read as a float.
float costOfNewStrengthPoint(const cConsts& rules, int type) {
  const int i = airIndex(type);
  return i >= 0 ? rules.floatAt(slots().costOfPoint[i]) : 0.0f;
}
int basicAttackRange(const cConsts& rules, int type) { return intOfType(rules, slots().attackRange, type); }
int basicRebaseRange(const cConsts& rules, int type) { return intOfType(rules, slots().rebaseRange, type); }
int supplyToRebase(const cConsts& rules, int type) { return intOfType(rules, slots().supplyToRebase, type); }

int additionalCostPerLevel(const cConsts& rules) { return rules.intAt(slots().additionalCost); }
float splitCostModifier(const cConsts& rules) { return rules.floatAt(slots().split); }
// Technology 0 reads the level 1 multiplier and technology 7 the level 5 one.
float rangeMultiplier(const cConsts& rules, int aircraftTechnology) {
  return rules.floatAt(slots().rangeMultiplier[clampTechnology(aircraftTechnology) - 1]);
}
int shipsAirAttackRange(const cConsts& rules) { return rules.intAt(slots().shipsAirAttack); }
int maximumSupply(const cConsts& rules) { return rules.intAt(slots().maximumSupply); }
float experienceAirCombat(const cConsts& rules) { return rules.floatAt(slots().expAirCombat); }
float experienceInterception(const cConsts& rules) { return rules.floatAt(slots().expInterception); }
float experienceAirStrike(const cConsts& rules) { return rules.floatAt(slots().expAirStrike); }
float experienceStrategicBombing(const cConsts& rules) { return rules.floatAt(slots().expStratBombing); }
int nuclearRange(const cConsts& rules) { return rules.intAt(slots().nukeRange); }
int nuclearOwnersUnrest(const cConsts& rules) { return rules.intAt(slots().nukeOwners); }
int nuclearAlliesUnrest(const cConsts& rules) { return rules.intAt(slots().nukeAllies); }
int nuclearPermanentLoss(const cConsts& rules) { return rules.intAt(slots().nukePermanent); }

int airCombatShift(const cConsts& rules, int supplyLevel) {
  return rules.supplyPerformance(kSupplyRowAirCombatShift, clampSupply(supplyLevel));
}
// Column 6 with die 0 is clamped to column 4 and die 1, which reads [8][0].
int airCombatAttackerLoss(const cConsts& rules, int column, int die) {
  return rules.intAt(slots().attackerAir[clampAirColumn(column) + 4][clampDie(die) - 1]);
}
int airCombatDefenderLoss(const cConsts& rules, int column, int die) {
  return rules.intAt(slots().defenderAir[clampAirColumn(column) + 4][clampDie(die) - 1]);
}

int bomberModifier(const cConsts& rules, int level) { return rules.intAt(slots().bomberModifier[clampLevel(level) - 1]); }
int strengthLostPercentage(const cConsts& rules, int die) { return rules.intAt(slots().strengthLost[clampDie(die) - 1]); }

int paratrooperLoss(const cConsts& rules, int die) { return rules.intAt(slots().paratroopers[clampDie(die) - 1]); }

// The tests run from the highest threshold down, so the first match wins: 1.7 fails 3 and 2,
// passes 1.5 and gives -2. The -1 marker is compared exactly; another negative ratio falls through
// to 0.
int superiorityShift(float ratio) {
  if (ratio == -1.0f || ratio >= 3.0f) return -4;
  if (ratio >= 2.0f) return -3;
  if (ratio >= 1.5f) return -2;
  if (ratio >= 1.0f) return -1;
  return 0;
}

// Takes an element counted from 0, unlike the other level functions here: level 1 is element 0.
// Passing a level unchanged would read the next level's factor, and clamping would hide it at
// level 5.
int strikeLevelFactor(const cConsts& rules, int levelIndex) {
  return rules.intAt(slots().levelFactor[std::clamp(levelIndex, 0, 4)]);
}
int strikeSupplyFactor(const cConsts& rules, int supplyLevel) {
  return rules.supplyPerformance(kSupplyRowAirStrike, clampSupply(supplyLevel));
}
// An unknown terrain isn't clamped, since that would apply the Plain or Desert factor to it.
int strikeTerrainFactor(const cConsts& rules, int terrain) {
  return terrain >= 1 && terrain <= 7 ? rules.intAt(slots().terrain[terrain - 1]) : 100;
}
int strikeWeatherFactor(const cConsts& rules, int weather) {
  return weather >= 0 && weather <= 2 ? rules.intAt(slots().weather[weather]) : 100;
}
int strikeCityFactor(const cConsts& rules) { return rules.intAt(slots().city); }
int strikeFortPenalty(const cConsts& rules) { return rules.intAt(slots().fortPenalty); }
float trenchBonusMultiplier(const cConsts& rules) { return rules.floatAt(slots().trench); }
float strikeDefenderLoss(const cConsts& rules, int die) { return rules.floatAt(slots().strikeDefenderLoss[clampDie(die) - 1]); }
// Strike columns run from 1 to 5, so the offset is 1, not the 4 used for air combat columns.
int strikeAttackerLoss(const cConsts& rules, int column, int die) {
  return rules.intAt(slots().strikeAttackerLoss[std::clamp(column, 1, 5) - 1][clampDie(die) - 1]);
}
int strikeEffectivenessLoss(const cConsts& rules, int column, int die) {
  return rules.intAt(slots().effectivenessLoss[std::clamp(column, 1, 5) - 1][clampDie(die) - 1]);
}
// Level 3 reads slot 781 + 3 - 1 = 783. The clamp matters because an unclamped level 6 would land
// on 786, the first element of the large table.
int strikeLevelModifierSmall(const cConsts& rules, int level) {
  return rules.intAt(kSlotLevelModSmall + clampLevel(level) - 1);
}
// Level 5 reads slot 790, the last of this run.
int strikeLevelModifierLarge(const cConsts& rules, int level) {
  return rules.intAt(kSlotLevelModLarge + clampLevel(level) - 1);
}
int fortsOrDigModifier(const cConsts& rules) { return rules.intAt(kSlotFortsOrDigModifier); }
int minimumStrengthAfterStrike(const cConsts& rules) { return rules.intAt(slots().minimumStrength); }

}  // namespace air_rules
