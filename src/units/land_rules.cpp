/*
 * Answers land-unit rule queries by turning a type, level, doctrine, terrain or supply level into
 * a position in a cConsts block. The positions come from key names and are resolved together,
 * once, on the first query that needs them; after that a query is an array lookup plus one read
 * from the caller's block. Because positions depend on the key table and not on a block, one
 * shared set serves every cConsts passed in. Indexes are clamped, or the type is checked, before
 * an array is touched. The two supply-performance queries bypass the key names and read a table by
 * row and column.
 */
#include "units/land_rules.h"

#include <algorithm>
#include <string>

#include "core/fatal.h"
#include "rules/const_names.h"
#include "rules/consts.h"

namespace land_rules {

namespace {

// Slots of the rules, found once by their key names.
struct Slots {
  // First index is the unit type, 0..6. The second is zero-based even where the key name counts
  // from one, so strength level 1 sits in column 0.
  int movement[7][6];
  int terrain[7][8];
  int zoc[7];
  int attackCost[6];
  int maxStrength[7][5];
  int costOfPoint[7];
  int buildTime[7];
  int seaTransport[7];
  int amphibious[7];
  int winterMove, mudMove, effectivityBonus, mulberry, additionalCost, typeUpgrade, corpsUpgrade, split,
      splitFreeze, maximumSupply, paradrop, advantage, noSupply;

  // A name fails either because it isn't in the key table or because its entry has a negative
  // slot; both end up as -1 and raise the fatal error. The index is tested before the cast, since
  // a negative value would become a huge unsigned one.
  static int slot(const std::string& name) {
    const int index = constIndexOf(name);
    const int s = index >= 0 ? constKeyTable()[static_cast<std::size_t>(index)].slot : -1;
    // Copying char by char into a wide string is enough here because the key names built below are
    // plain ASCII.
    if (s < 0) vsk::fatalError(L"Internal error: unknown rule " + std::wstring(name.begin(), name.end()), 1);
    return s;
  }

  Slots() {
    // The order is a contract with terrainCost: terrain number n from 1 to 7 uses entry n - 1, and
    // the last entry takes all other numbers.
    static const char* const kTerrains[8] = {"Plain", "Forest", "Rough", "Swamp", "Hills", "Mountains", "Desert",
                                             "Other"};
    for (int t = 0; t <= 6; ++t) {
      const std::string ut = "/UnitType" + std::to_string(t);
      // Doctrine counts from 0 but the bracketed key index from 1: type 2 with doctrine 3 looks up
      // "/UnitType2[4]".
      for (int d = 0; d <= 5; ++d)
        movement[t][d] = slot("MovementPointsForLandUnitOnWarfareLevels" + ut + "[" + std::to_string(d + 1) + "]");
      for (int k = 0; k < 8; ++k) terrain[t][k] = slot(std::string("MovementCostForLandUnitsOn") + kTerrains[k] + ut);
      zoc[t] = slot("EnemyZoneOfControlPenalty" + ut);
      // Here the level already matches the key index, so only the array column is shifted: level 5
      // reads key "[5]" into column 4.
      for (int l = 1; l <= 5; ++l)
        maxStrength[t][l - 1] = slot("MaxStrengthOfLandUnitsOnLevels" + ut + "[" + std::to_string(l) + "]");
      costOfPoint[t] = slot("CostOfNewStrengthPointForLandUnit" + ut);
      buildTime[t] = slot("UnitsBuildTime" + ut);
      seaTransport[t] = slot("SeaTransportCost" + ut);
      amphibious[t] = slot("AmphibiousInvasionCost" + ut);
    }
    // Unlike the movement keys, these carry the doctrine number unshifted, from WarfareLevel0 to
    // WarfareLevel5.
    for (int d = 0; d <= 5; ++d) attackCost[d] = slot("AttackCost/WarfareLevel" + std::to_string(d));
    winterMove = slot("Weather/WinterMoveCostModifier");
    mudMove = slot("Weather/MudMoveCostModifier");
    effectivityBonus = slot("EffectivityBonusForEachWarfareDoctrineLevel/EffectivityBonusPercentage");
    mulberry = slot("Mulberry/MulberryStrength");
    additionalCost = slot("AdditionalCostOfStrengthPointsPerUnitLevel/LandUnits");
    typeUpgrade = slot("UnitUpgrade/CostModifierOfTypeUpgrade");
    corpsUpgrade = slot("UnitsBuildTime/UpgradeCostModifier");
    split = slot("UnitSplitting/CostModifierOfUnitSplit_Land");
    splitFreeze = slot("UnitSplitting/FreezeTimeModifierAfterUnitSplit_Land");
    maximumSupply = slot("SupplyLevels/MaximumSupply");
    paradrop = slot("Paratroopers/NumberOfTurnsBetweenParadrop");
    advantage = slot("DiplomaticStrength/AdvantageNeededToTakeOwnershipWhenAtackingFromAlliedTerritory");
    noSupply = slot("TurnsWithoustSupplyModifier/NoSupply");
  }
};

const Slots& slots() {
  // Built on the first call, not at program start, so the key table isn't consulted during static
  // initialization on this account. One unknown name raises the error on that first call,
  // whichever rule was asked for.
  static const Slots s;
  return s;
}

// Guards the per-type arrays, which have seven rows. A type is rejected, not clamped, so a bad one
// doesn't borrow another type's rules.
bool isLandType(int type) { return type >= 0 && type <= 6; }

constexpr int kActionPointsRow = 1;  // of the supply-performance table
constexpr int kEffectivenessRow = 0;

}  // namespace

int clampLevel(int level) { return std::clamp(level, 1, 5); }
int clampDoctrine(int doctrine) { return std::clamp(doctrine, 0, 5); }
// The upper bound follows the table's column count, so the clamp stays right if that constant
// changes.
int clampSupply(int supplyLevel) { return std::clamp(supplyLevel, 0, cConsts::kSupplyColumns - 1); }

int movementPoints(const cConsts& rules, int type, int doctrine) {
  return isLandType(type) ? rules.intAt(slots().movement[type][clampDoctrine(doctrine)]) : 0;
}

int actionPointsPenalty(const cConsts& rules, int supplyLevel) {
  return rules.supplyPerformance(kActionPointsRow, clampSupply(supplyLevel));
}

int supplyEffectiveness(const cConsts& rules, int supplyLevel) {
  return rules.supplyPerformance(kEffectivenessRow, clampSupply(supplyLevel));
}

int noSupplyDivisor(const cConsts& rules) { return rules.intAt(slots().noSupply); }

int terrainCost(const cConsts& rules, int type, int terrain) {
  if (!isLandType(type)) return 0;
  // Terrain 3 gives column 2, "Rough"; 0, 8 or a negative number gives column 7, "Other".
  const int column = terrain >= 1 && terrain <= 7 ? terrain - 1 : 7;
  return rules.intAt(slots().terrain[type][column]);
}

int zoneOfControlPenalty(const cConsts& rules, int type) {
  return isLandType(type) ? rules.intAt(slots().zoc[type]) : 0;
}

float winterMoveCostModifier(const cConsts& rules) { return rules.floatAt(slots().winterMove); }
float mudMoveCostModifier(const cConsts& rules) { return rules.floatAt(slots().mudMove); }
int attackCost(const cConsts& rules, int doctrine) { return rules.intAt(slots().attackCost[clampDoctrine(doctrine)]); }
int effectivityBonusPercentage(const cConsts& rules) { return rules.intAt(slots().effectivityBonus); }

float maxStrength(const cConsts& rules, int type, int level) {
  // Clamping before subtracting keeps the column in 0..4: level 0 reads as level 1, column 0, and
  // level 9 as level 5, column 4.
  return isLandType(type) ? rules.floatAt(slots().maxStrength[type][clampLevel(level) - 1]) : 0.0f;
}

float mulberryStrength(const cConsts& rules) { return rules.floatAt(slots().mulberry); }

float costOfNewStrengthPoint(const cConsts& rules, int type) {
  return isLandType(type) ? rules.floatAt(slots().costOfPoint[type]) : 0.0f;
}

int additionalCostPerLevel(const cConsts& rules) { return rules.intAt(slots().additionalCost); }
float typeUpgradeCostModifier(const cConsts& rules) { return rules.floatAt(slots().typeUpgrade); }
float corpsUpgradeCostModifier(const cConsts& rules) { return rules.floatAt(slots().corpsUpgrade); }
float splitCostModifier(const cConsts& rules) { return rules.floatAt(slots().split); }
float splitFreezeTimeModifier(const cConsts& rules) { return rules.floatAt(slots().splitFreeze); }
int buildTime(const cConsts& rules, int type) { return isLandType(type) ? rules.intAt(slots().buildTime[type]) : 0; }

bool upgradePossible(const cConsts& rules, int fromType, int toType) {
  // Both types are checked first, so canUpgradeLand is only called with values in 0..6; otherwise
  // the answer is false.
  return isLandType(fromType) && isLandType(toType) && rules.canUpgradeLand(fromType, toType);
}

int seaTransportCost(const cConsts& rules, int type) {
  return isLandType(type) ? rules.intAt(slots().seaTransport[type]) : 0;
}
int amphibiousInvasionCost(const cConsts& rules, int type) {
  return isLandType(type) ? rules.intAt(slots().amphibious[type]) : 0;
}
int maximumSupply(const cConsts& rules) { return rules.intAt(slots().maximumSupply); }
int turnsBetweenParadrops(const cConsts& rules) { return rules.intAt(slots().paradrop); }
int advantageToTakeOwnership(const cConsts& rules) { return rules.intAt(slots().advantage); }

}  // namespace land_rules
