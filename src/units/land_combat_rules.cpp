/*
 * Resolves the names of the land-combat rules to slot numbers once, then serves the values as
 * plain slot reads from whichever rules block the caller passes. The first accessor that needs a
 * slot builds the shared table, and later calls index it by terrain, direction, column or die.
 * Slots come from the key tables and not from a block, so the same table serves different cConsts
 * objects. A name the key tables lack is reported through fatalError while the table is built.
 */
#include "units/land_combat_rules.h"

#include <algorithm>
#include <string>

#include "core/fatal.h"
#include "rules/const_names.h"
#include "rules/consts.h"

namespace land_combat_rules {

namespace {

struct Slots {
  int terrain[7], city, nearby, fort, river, noPanzers, noPanzersAir, direction[6], armoredCity, airDefence, trench,
      winter, mud, maxExperience, chanceAttacking, chanceDefending, landPoints, defenderCrt[7][6], attackerCrt[7][6],
      overrun, basicRetreat, retreatColumn[7], retreatTerrain[8];

  // An unknown name and a known key whose own slot is negative both end as s < 0, so one test
  // catches both.
  static int slot(const std::string& name) {
    const int index = constIndexOf(name);
    const int s = index >= 0 ? constKeyTable()[static_cast<std::size_t>(index)].slot : -1;
    if (s < 0) vsk::fatalError(L"Internal error: unknown rule " + std::wstring(name.begin(), name.end()), 1);
    return s;
  }
  // A rules-file key outside the key table: its n-th slot.
  static int fileSlot(const std::string& name, std::size_t n) {
    // A key that exists but has n or fewer slots counts as no match and reaches the same fatal
    // error as a missing key.
    for (const sFileKeyInfo& k : constFileKeys())
      if (k.key == name && n < k.slots.size()) return k.slots[n];
    vsk::fatalError(L"Internal error: unknown rule " + std::wstring(name.begin(), name.end()), 1);
    return 0;
  }

  Slots() {
    // The order is part of the lookup: entry t belongs to terrain code t + 1, so code 3 reads
    // terrain[2], the slot of Rough.
    static const char* const kTerrains[7] = {"Plain", "Forest", "Rough", "Swamp", "Hills", "Mountain", "Desert"};
    for (int t = 0; t < 7; ++t) terrain[t] = slot(std::string("LandCombatDefenderModifiers/") + kTerrains[t]);
    city = slot("LandCombatDefenderModifiers/City");
    nearby = fileSlot("LandCombatDefenderModifiers/NearbyDefendersValue", 0);
    fort = slot("LandCombatAttackerModifiers/PercentagePenaltyForEachFortLevel");
    river = slot("LandCombatAttackerModifiers/RiverPenalty");
    // This key is looked up by position because two of its slots are used, each kept in its own
    // field.
    noPanzers = fileSlot("LandCombatAttackerModifiers/NoPanzersVsPanzers", 0);
    noPanzersAir = fileSlot("LandCombatAttackerModifiers/NoPanzersVsPanzers", 1);
    for (int d = 1; d <= 6; ++d) direction[d - 1] = slot("LandCombatAttackerModifiers/" + std::to_string(d) + "DirectionAttack");
    armoredCity = slot("LandCombatAttackerModifiers/ArmoredCityModifier");
    airDefence = slot("AirUnitAttackedByLandUnit/EffectiveStrenghtModifier");
    trench = slot("Trenches/TrenchBonusMultiplier");
    winter = slot("Weather/WinterBattleEffectivityDecreaseModifier");
    mud = slot("Weather/MudBattleEffectivityDecreaseModifier");
    maxExperience = slot("Commander/MaximumExperience");
    chanceAttacking = slot("Commander/ChanceToGainExpWhenAttacking");
    chanceDefending = slot("Commander/ChanceToGainExpWhenDefending");
    landPoints = slot("UnitExperience/Land_PointsForCombat");
    for (int c = 1; c <= 7; ++c)
      for (int d = 1; d <= 6; ++d) {
        // For c = 2 and d = 5 the key ends in "Odds2to1[5]" and its slot goes to [1][4]: names
        // count from 1, arrays from 0.
        const std::string odds = "to1[" + std::to_string(d) + "]";
        defenderCrt[c - 1][d - 1] =
            slot("CRTDefenderLossesInLandCombatForDiceRolls/Odds" + std::to_string(c) + odds);
        attackerCrt[c - 1][d - 1] =
            slot("CRTAttackerLossesInLandCombatForDiceRolls/Odds" + std::to_string(c) + odds);
      }
    overrun = fileSlot("LandCombatAttackerModifiers/PercentageOverrunLossesForAttackers", 0);
    basicRetreat = slot("LandUnitRetreat/BasicRetreatChance");
    for (int c = 1; c <= 7; ++c)
      retreatColumn[c - 1] = slot("LandUnitRetreat/AfterBattleRetreatModifierColumn" + std::to_string(c));
    // Water comes first here, so the terrain code is the index itself, without the shift by one
    // that kTerrains needs.
    static const char* const kRetreat[8] = {"Water", "Plain", "Forest", "Rough",
                                            "Swamp", "Hills", "Mountain", "Desert"};
    for (int t = 0; t < 8; ++t)
      retreatTerrain[t] = slot(std::string("LandUnitRetreat/") + kRetreat[t] + "RetreatModifier");
  }
};

// Built on first use, so the key lookups wait until a rule is asked for. The language runs the
// constructor once even if several threads arrive together.
const Slots& slots() {
  static const Slots s;
  return s;
}

// Returns an array index, not a column: 4 gives 3, 0 gives 0 and 9 gives 6. Callers must not
// subtract one again.
int clampColumn(int column) { return std::clamp(column, 1, 7) - 1; }
int clampDie(int die) { return std::clamp(die, 1, 6) - 1; }

}  // namespace

float defenderTerrain(const cConsts& rules, int terrain) {
  return terrain >= 1 && terrain <= 7 ? rules.floatAt(slots().terrain[terrain - 1]) : 1.0f;
}
float defenderCity(const cConsts& rules) { return rules.floatAt(slots().city); }
float nearbyDefendersValue(const cConsts& rules) { return rules.floatAt(slots().nearby); }
float fortPenaltyPerLevel(const cConsts& rules) { return rules.floatAt(slots().fort); }
float riverPenalty(const cConsts& rules) { return rules.floatAt(slots().river); }
float noPanzersVsPanzers(const cConsts& rules) { return rules.floatAt(slots().noPanzers); }
float noPanzersVsPanzersAir(const cConsts& rules) { return rules.floatAt(slots().noPanzersAir); }
// Clamping comes before the subtraction, so 0 directions read the rule for one and 8 read the rule
// for six.
float directionAttack(const cConsts& rules, int directions) {
  return rules.floatAt(slots().direction[std::clamp(directions, 1, 6) - 1]);
}
float armoredCityModifier(const cConsts& rules) { return rules.floatAt(slots().armoredCity); }
float airDefenceValue(const cConsts& rules) { return rules.floatAt(slots().airDefence); }
float trenchBonusMultiplier(const cConsts& rules) { return rules.floatAt(slots().trench); }
float winterBattleDecrease(const cConsts& rules) { return rules.floatAt(slots().winter); }
float mudBattleDecrease(const cConsts& rules) { return rules.floatAt(slots().mud); }
int commanderMaximumExperience(const cConsts& rules) { return rules.intAt(slots().maxExperience); }
int commanderChanceWhenAttacking(const cConsts& rules) { return rules.intAt(slots().chanceAttacking); }
int commanderChanceWhenDefending(const cConsts& rules) { return rules.intAt(slots().chanceDefending); }
float landPointsForCombat(const cConsts& rules) { return rules.floatAt(slots().landPoints); }
// Column comes before die. Swapped arguments still compile and are clamped silently: (7, 2) reads
// [6][1], but (2, 7) reads [1][5].
float defenderLosses(const cConsts& rules, int column, int die) {
  return rules.floatAt(slots().defenderCrt[clampColumn(column)][clampDie(die)]);
}
float attackerLosses(const cConsts& rules, int column, int die) {
  return rules.floatAt(slots().attackerCrt[clampColumn(column)][clampDie(die)]);
}
int overrunLossesPercentage(const cConsts& rules) { return rules.intAt(slots().overrun); }
int basicRetreatChance(const cConsts& rules) { return rules.intAt(slots().basicRetreat); }
float retreatColumnModifier(const cConsts& rules, int column) {
  return rules.floatAt(slots().retreatColumn[clampColumn(column)]);
}
float retreatTerrainModifier(const cConsts& rules, int terrain) {
  return terrain >= 0 && terrain <= 7 ? rules.floatAt(slots().retreatTerrain[terrain]) : 1.0f;
}

}  // namespace land_combat_rules
