/*
 * Builds the name directory of the rules block: which key stands at which index, which four-byte
 * slot it fills and what fills the slots that have no key. One long builder lists the keys in
 * index order with explicit slot numbers, and the slot table is derived from that list plus
 * hand-written entries for rules-file keys, fixed values and derived cells. The name lookup is a
 * map over the same list, so index, name and slot agree as long as the list is the only place a
 * key is added. Each table is a function-local static built on first use, and the later ones pull
 * in the key table themselves, so callers need no set-up order.
 */
#include "rules/const_names.h"

#include <map>
#include <mutex>
#include <string>

#include "rules/consts.h"

// The strings are pieces of key names and their positions are slot arithmetic, so reordering
// either this list or the targets moves values to other slots. The header's extern declaration
// gives these const arrays external linkage; without it they would be local to this unit.
const char* const kWarDeclarationAttackers[9] = {
    "CominternLeader", "AxisLeader",    "AlliesLeader",       "CominternMember", "AxisMember",
    "AlliesMember",    "NeutralCommie", "NeutralNationalist", "NeutralDemocracy"};
// Six entries, which is the row stride used for the war-declaration slots in buildTable; a seventh
// target would need a new stride and new base slots there.
const char* const kWarDeclarationTargets[6] = {
    "LeaderOfComintern",           "LeaderOfAxis",
    "LeaderOfAllies",              "NeutralWithCommieOrProcommie",
    "NeutralWithNationalistOrProaxis", "NeutralWithDemocracyOrProallied"};

namespace {

using std::string;
using std::to_string;

constexpr int I = cConsts::kInt;
constexpr int F = cConsts::kFloat;

// Position gives the slot: January goes to slot 1 and December to slot 12.
const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
// The spelling is part of the movement-cost keys. Those say "Mountains" and "Other" where the
// combat and air-strike keys say "Mountain" and "City", so one shared list would change key names.
const char* const kTerrains[8] = {"Plain", "Forest", "Rough", "Swamp", "Hills", "Mountains", "Desert", "Other"};
// Serves three key groups that add the position to their own base slot. Heavy_cruiser, position 6,
// gets hit points in slot 1350, cost modifier in 1361 and raider losses in 395.
const char* const kNavalKinds[11] = {"Light_carrier",    "Escort_carrier", "Fleet_carrier",     "Small_battleship",
                                     "Battlecruiser",    "Super_battleship", "Heavy_cruiser",   "Light_cruiser",
                                     "Auxiliary_cruiser", "Coastal_submarine", "Long_range_submarine"};

// The number is written as passed, with no shift between zero-based and one-based counting;
// callers choose the first element themselves.
string elem(const string& key, int k) { return key + "[" + to_string(k) + "]"; }

// Collects the keys in call order, and that order becomes the index. Each entry ends up in one of
// three states: a slot, a flag byte, or neither for a placeholder, which is what hasEntry() later
// tells apart.
class TableBuilder {
 public:
  std::vector<sConstKeyInfo> keys;

  // The slot is taken as given, with no check for a range or for a slot already used by another
  // key.
  void add(string name, int type, int slot) { keys.push_back({std::move(name), type, slot, -1}); }
  // Takes up an index but has no slot or flag byte, so the name can be found by constIndexOf yet
  // isSettableConstName answers false for it.
  void placeholder(string name, int type) { keys.push_back({std::move(name), type, -1, -1}); }
  // Upgrade flags are single bytes, four to a slot, so they are addressed by byte and keep slot
  // -1. The type is recorded as integer.
  void flag(string name, int byteIndex) { keys.push_back({std::move(name), I, -1, byteIndex}); }
  // Keys "<section>/<name>" for a run of names on consecutive slots.
  void run(const string& section, std::initializer_list<const char*> names, int type, int firstSlot) {
    // Slots follow the list order: seven names starting at 400 take 400 to 406. Inserting a name
    // in the middle of a run therefore shifts the slot of each name after it.
    int s = firstSlot;
    for (const char* n : names) add(section + "/" + n, type, s++);
  }
};

// The order of the statements sets the index and the numbers set the slot, and the two are
// independent. Moving a statement renumbers the keys it passes without touching their slots, which
// is why one section can appear in several distant places and late rows can return to low slots.
std::vector<sConstKeyInfo> buildTable() {
  TableBuilder b;
  // Only capacity: it spares the vector from moving its strings while growing. The real length
  // comes from the calls below.
  b.keys.reserve(kConstNameCount);

  for (int m = 0; m < 12; ++m) b.add(string("ImpulsesPerMonth/") + kMonths[m], I, 1 + m);

  // Keys run through the levels of one type before the next type, but in the slots the type varies
  // fastest, with seven types per level. UnitType2[3] is 13 + 7*2 + 2 = 29, and the last cell is
  // 54.
  for (int t = 0; t <= 6; ++t)
    for (int k = 1; k <= 6; ++k)
      b.add(elem("MovementPointsForLandUnitOnWarfareLevels/UnitType" + to_string(t), k), I, 13 + 7 * (k - 1) + t);

  for (int t = 20; t <= 22; ++t) b.add("BasicActionPointsForAirUnit/UnitType" + to_string(t), I, 55 + t - 20);

  // Same layout as the movement points but with five levels: UnitType2[3] is 58 + 14 + 2 = 74, and
  // the block ends at 92, just before the air strengths.
  for (int t = 0; t <= 6; ++t)
    for (int k = 1; k <= 5; ++k)
      b.add(elem("MaxStrengthOfLandUnitsOnLevels/UnitType" + to_string(t), k), F, 58 + 7 * (k - 1) + t);

  for (int t = 20; t <= 22; ++t) b.add("MaximumStrengthOfAirUnits/UnitType" + to_string(t), I, 93 + t - 20);

  // Here the terrain varies fastest in the slots, eight per unit type, while the keys go terrain
  // by terrain. Desert (6) for UnitType3 is 96 + 8*3 + 6 = 126.
  for (int x = 0; x < 8; ++x)
    for (int t = 0; t <= 6; ++t)
      b.add(string("MovementCostForLandUnitsOn") + kTerrains[x] + "/UnitType" + to_string(t), I, 96 + 8 * t + x);

  for (int t = 0; t <= 6; ++t) b.add("EnemyZoneOfControlPenalty/UnitType" + to_string(t), I, 152 + t);
  b.add("EffectivityBonusForEachWarfareDoctrineLevel/EffectivityBonusPercentage", I, 159);

  // Seven odds columns per die roll. Odds 3 to 1 with a roll of 4 is 160 + 7*3 + 2 = 183; the
  // block of 42 cells ends at 201 and the attacker's begins right after it.
  for (int o = 1; o <= 7; ++o)
    for (int k = 1; k <= 6; ++k)
      b.add(elem("CRTDefenderLossesInLandCombatForDiceRolls/Odds" + to_string(o) + "to1", k), F,
            160 + 7 * (k - 1) + (o - 1));
  for (int o = 1; o <= 7; ++o)
    for (int k = 1; k <= 6; ++k)
      b.add(elem("CRTAttackerLossesInLandCombatForDiceRolls/Odds" + to_string(o) + "to1", k), F,
            202 + 7 * (k - 1) + (o - 1));

  const string lcam = "LandCombatAttackerModifiers/";
  // These two rows and the three after RiverPenalty only keep index positions. The value under
  // this name reaches slots 244, 245, 253 and 255 through constFileKeys, so giving the rows slots
  // here would make the name settable as a table key.
  b.placeholder(lcam + "NoPanzersVsPanzers", F);
  b.placeholder(lcam + "NoPanzersVsPanzers", F);
  // The base is one less than the first slot because d starts at 1: one direction is slot 246, six
  // directions 251.
  for (int d = 1; d <= 6; ++d) b.add(lcam + to_string(d) + "DirectionAttack", F, 245 + d);
  b.add(lcam + "RiverPenalty", F, 252);
  for (int i = 0; i < 3; ++i) b.placeholder(lcam + "NoPanzersVsPanzers", F);
  b.add(lcam + "PercentagePenaltyForEachFortLevel", F, 256);

  b.run("LandCombatDefenderModifiers", {"Fort", "Plain", "Forest", "Rough", "Swamp", "Hills", "Mountain", "Desert", "City"},
        F, 257);
  // Slot 266, skipped here, belongs to a rules-file key, and 268 goes to ArmoredCityModifier,
  // whose row stands near the end of the list.
  b.add("AirUnitAttackedByLandUnit/EffectiveStrenghtModifier", F, 267);
  for (int w = 0; w <= 5; ++w) b.add("AttackCost/WarfareLevel" + to_string(w), I, 377 + w);

  // The column runs from -4 to 4, so 4 is added to make it a position from 0 to 8; the key keeps
  // the sign, as in "Column-1". Column -1 with a roll of 2 is 269 + 9 + 3 = 281 for the defender
  // and 335 for the attacker.
  for (int c = -4; c <= 4; ++c) {
    for (int k = 1; k <= 6; ++k)
      b.add(elem("CRTDefenderLossesInAirCombatForDiceRolls/Column" + to_string(c), k), I, 269 + 9 * (k - 1) + (c + 4));
    for (int k = 1; k <= 6; ++k)
      b.add(elem("CRTAttackerLossesInAirCombatForDiceRolls/Column" + to_string(c), k), I, 323 + 9 * (k - 1) + (c + 4));
  }

  b.run("RangesBasicValue",
        {"FightersIntercept", "FightersRebase", "TacticalAttack", "TacticalRebase", "StrategicAttack", "StrategicRebase",
         "Paradrop"},
        I, 400);
  b.add("SupplyLevels/MaximumSupply", I, 407);
  b.add("SupplyLevels/NoSupplyEffectivityModifierPercentage", I, 418);
  {
    const char* rows[6] = {"EffectivityPenalty",  "ActionPointsPenalty",           "ColumnShiftDuringAirCombat",
                           "AirStrikeModifier",   "MaximumReplacementsForLandUnits", "MaximumReplacementsForAirUnits"};
    // Levels go down from 50 in steps of five. The first row has ten packed slots of its own, 417
    // for level 50 down to 408 for level 5, while the other five rows sit at the exact supply
    // level in the supply grid. Grid levels without a key are described as derived by
    // buildSlotTable.
    for (int nn = 50; nn >= 5; nn -= 5)
      for (int r = 0; r < 6; ++r)
        b.add("UnitsPerformanceInRelationsToSupplyAt" + to_string(nn) + "/" + rows[r], I,
              r == 0 ? 407 + nn / 5 : cConsts::supplySlot(r, nn));
  }

  {
    const string s = "AirStrikeEffectivenessModifiers/";
    const char* terr[8] = {"Plain", "Forest", "Rough", "Swamp", "Hills", "Mountain", "Desert", "City"};
    for (int i = 0; i < 8; ++i) b.add(s + "DefenderTerrain" + terr[i], I, 727 + i);
    // Starts at 738, since l begins at 1 and 737 is WeatherMud. The levels come before the weather
    // in index order but after it in slot order.
    for (int l = 1; l <= 5; ++l) b.add(s + "AttackerLevel" + to_string(l), I, 737 + l);
    b.add(s + "WeatherClear", I, 735);
    b.add(s + "WeatherSnow", I, 736);
    b.add(s + "WeatherMud", I, 737);
    b.add(s + "PercentagePenaltyForEachFortLevel", I, 743);
  }

  for (int k = 1; k <= 6; ++k) b.add(elem("CRTInAirStrikeForDiceRolls/DefenderLosses", k), F, 743 + k);
  // The column varies fastest here: column 2 with a roll of 3 is 791 + 5*2 + 1 = 802. The
  // effectiveness losses of the same table, added much later, run the other way round.
  for (int c = 1; c <= 5; ++c)
    for (int k = 1; k <= 6; ++k)
      b.add(elem("CRTInAirStrikeForDiceRolls/AttackerLossesColumn" + to_string(c), k), I, 791 + 5 * (k - 1) + (c - 1));

  // Three blocks of seven slots filled side by side, so neighbouring indexes are seven slots
  // apart: for UnitType0 they are 821, 828 and 835.
  for (int t = 0; t <= 6; ++t) {
    b.add("StrategicMovementCost/UnitType" + to_string(t), I, 821 + t);
    b.add("SeaTransportCost/UnitType" + to_string(t), I, 828 + t);
    b.add("AmphibiousInvasionCost/UnitType" + to_string(t), I, 835 + t);
  }
  b.add("MovementPointsForNavalUnit/Fleets", I, 842);
  for (int t = 40; t <= 45; ++t) b.add("DetectingAbilityOfNavalUnits/UnitType" + to_string(t), I, 843 + t - 40);
  b.add("ChanceOfSurpriseAttack/UnitType40", I, 849);
  b.add("ChanceOfSurpriseAttack/UnitType43", I, 850);
  // Fills 851 to 856. Slot 857 right after it has no key; the slot table names it as derived from
  // the largest of these values.
  for (int t = 40; t <= 45; ++t) b.add("MaximumStrengthOfNavalUnits/UnitType" + to_string(t), I, 851 + t - 40);
  for (int t = 40; t <= 45; ++t) {
    b.add("MaximalDamageDealtByNavalUnits/UnitType" + to_string(t), I, 858 + t - 40);
    b.add("MinimalDamageDealtByNavalUnits/UnitType" + to_string(t), I, 864 + t - 40);
  }
  for (int t = 40; t <= 45; ++t)
    b.add("CostOfRepairingOneStrengthPointInNavalUnit/UnitType" + to_string(t), F, 870 + t - 40);
  for (int k = 1; k <= 6; ++k) b.add(elem("AmphibiousInvasion/StrengthLostPercentageForDiceRolls", k), I, 887 + k);
  for (int t = 0; t <= 6; ++t) {
    b.add("CostOfRepairingOneStrengthPointInLandUnit/UnitType" + to_string(t), F, 894 + t);
    b.add("CostOfNewStrengthPointForLandUnit/UnitType" + to_string(t), F, 901 + t);
  }
  for (int t = 20; t <= 22; ++t) {
    b.add("CostOfRepairingOneStrengthPointInAirUnit/UnitType" + to_string(t), F, 908 + t - 20);
    b.add("CostOfNewStrengthPointForAirUnit/UnitType" + to_string(t), F, 911 + t - 20);
  }
  b.run("AdditionalCostOfStrengthPointsPerUnitLevel", {"LandUnits", "AirUnits"}, I, 914);
  b.add("Commander/EffectivenessBonusForSkill", I, 916);
  for (int t = 40; t <= 43; ++t) b.add("CostOfNavalUnit/UnitType" + to_string(t), F, 917 + t - 40);
  b.run("CostOfOperationalMovementPoints", {"SMP", "STP", "AIP"}, F, 921);
  b.run("CostOfAdditionalOperationalPoint", {"SMP", "STP", "AIP"}, F, 924);
  {
    const char* areas[6] = {"Infantry", "Tanks", "Aircrafts", "Subs", "Naval", "Nuclear"};
    // Position 2 is left out, so the slots it would take, 929, 936 and 943, are free for the
    // NOT_USED rules-file keys. Aircrafts, position 3, gets 930, 937 and 944.
    const int areaNo[6] = {0, 1, 3, 4, 5, 6};
    for (int i = 0; i < 6; ++i) {
      const string x = string("Technology/") + areas[i];
      b.add(x + "ProgressNeeded", I, 927 + areaNo[i]);
      b.add(x + "MaxLevel", I, 934 + areaNo[i]);
      b.add(x + "CostOfInvestment", F, 941 + areaNo[i]);
    }
  }
  {
    const string d = "Diplomacy/";
    const char* targets[3] = {"ForDemoCrasiesAndProallies", "ForProaxisAndProcommies", "ForRegimes"};
    // The delay and haste modifiers are separated by the three slots of the DelayWarEntry dice,
    // 951 to 953, so they cannot be one run of six.
    for (int i = 0; i < 3; ++i) b.add(d + "DelayWarEntryModifier" + targets[i], F, 948 + i);
    for (int i = 0; i < 3; ++i) b.add(d + "HasteWarEntryModifier" + targets[i], F, 954 + i);
    const char* groups[6] = {"DelayWarEntry",
                             "HasteWarEntry",
                             "Elections",
                             "OrientationChangeEntryDropdown",
                             "OrientationChangeSocialUnrest",
                             "OrientationNotChangeSocialUnrest"};
    // Each group owns three consecutive slots in the order of the suffixes. The loop below goes
    // suffix by suffix, so the index order differs: Elections with SidesOfDice is slot 960 + 1 =
    // 961.
    const int groupSlot[6] = {951, 957, 960, 963, 966, 969};
    const char* suffixes[3] = {"NumberOfDices", "SidesOfDice", "Add"};
    for (int s = 0; s < 3; ++s)
      for (int g = 0; g < 6; ++g) b.add(d + groups[g] + suffixes[s], F, groupSlot[g] + s);
  }
  {
    const auto& attackers = kWarDeclarationAttackers;
    const auto& targets = kWarDeclarationTargets;
    for (int a = 0; a < 9; ++a)
      for (int t = 0; t < 6; ++t) {
        // Both tables use six targets per attacker. AxisLeader (1) on LeaderOfAllies (2) costs
        // what slot 972 + 6 + 2 = 980 holds, and the rise of unrest is 54 slots on, in 1034.
        const string pair = string(attackers[a]) + "On" + targets[t];
        b.add("WarDeclarationCost/" + pair, I, 972 + 6 * a + t);
        b.add("RiseOfSocialUnrestAfterWarDeclaration/" + pair, I, 1026 + 6 * a + t);
      }
  }
  b.run("ExertPressure",
        {"NumberOfDices", "SidesOfDice", "Add", "SuccessModifierForNonFirm", "SuccessModifierForFirm",
         "SuccessModifierForDifferent"},
        F, 1080);
  b.run("CoupDEtat",
        {"ModifierForTargetWithFirm", "ModifierForTargetWithNonFirm", "CostModifier",
         "PoliticalStrenghtInTargetGrowthInCaseOfFail", "PoliticalStrenghtInInitiatorInCaseOfFail",
         "GrowthOfAlianceEntryInCaseOfFailNumberOfDices", "GrowthOfAlianceEntryInCaseOfFailSidesOfDice",
         "GrowthOfAlianceEntryInCaseOfFailAdd", "LossOfAlianceEntryInCaseOfFailNumberOfDices",
         "LossOfAlianceEntryInCaseOfFailSidesOfDice", "LossOfAlianceEntryInCaseOfFailAdd"},
        F, 1086);
  b.run("ProductionPointsModifiers",
        {"PPFromOccupiedCity", "PPFromAnnexedCity", "PPDistributedFromAnnexedCity",
         "WarEconomyGrowthDemocraciesPercentage", "WarEconomyGrowthRegimesPercentage", "SocialUnrestFallTurnPercentage",
         "MonthlyEconomyGrowthBeyond100Percentage"},
        F, 1097);
  for (int k = 1; k <= 6; ++k) b.add(elem("Paratroopers/StrengthLostPercentageForDiceRolls", k), I, 1103 + k);
  for (int k = 1; k <= 6; ++k)
    b.add(elem("ShoreBombardment/StrengthLossesByUnitType41ForDiceRolls", k), F, 1109 + k);
  for (int k = 1; k <= 6; ++k)
    b.add(elem("ShoreBombardment/StrengthLossesByUnitType42ForDiceRolls", k), F, 1115 + k);
  b.add("ShoreBombardment/EffectivenessReduction", F, 1122);
  for (int c = 1; c <= 7; ++c) b.add("LandUnitRetreat/AfterBattleRetreatModifierColumn" + to_string(c), F, 1122 + c);
  b.run("LandUnitRetreat",
        {"WaterRetreatModifier", "PlainRetreatModifier", "ForestRetreatModifier", "RoughRetreatModifier",
         "SwampRetreatModifier", "HillsRetreatModifier", "MountainRetreatModifier", "DesertRetreatModifier"},
        F, 1130);
  {
    // The unit types jump from 6 to 20, so a running slot is used instead of arithmetic on the
    // type. The ten types take 1138 to 1147, which leaves s at 1148 for the production points.
    int s = 1138;
    for (int t : {0, 1, 2, 3, 4, 5, 6, 20, 21, 22}) b.add("ConvoyTransportCost/SupplyUnitType" + to_string(t), F, s++);
    b.add("ConvoyTransportCost/ProductionPoints", F, s);
  }
  b.run("ConvoysInterception",
        {"BaseChancePercentage", "SmallConvoyModifier", "MediumConvoyModifier", "LargeConvoyModifier",
         "ModifierForRaider"},
        F, 1149);
  // The minimum is listed first but its slots, 1160 to 1165, lie behind those of the maximum, 1154
  // to 1159.
  for (int t = 40; t <= 45; ++t) {
    b.add("ConvoysInterception/MinimalDestroyedSTPUnitType" + to_string(t), I, 1160 + t - 40);
    b.add("ConvoysInterception/MaximalDestroyedSTPUnitType" + to_string(t), I, 1154 + t - 40);
  }
  b.run("Nuke", {"PermanentLossOfPPPercentage", "IncreaseOfOwnersSocialUnrestPercentage",
                 "IncreaseOfAlliesSocialUnrestPercentage"},
        I, 1166);
  // Begins at 1170; slot 1169 is taken by Nuke/RangeOfDestruction, which is added further down.
  for (int k = 1; k <= 6; ++k) b.add(elem("StrategicBombardment/StrengthLostPercentageForDiceRolls", k), I, 1169 + k);
  for (int k = 1; k <= 5; ++k) b.add(elem("StrategicBombardment/BomberModifierOnLevels", k), I, 1175 + k);
  b.run("Commander", {"InfluenceRange", "MaximumEffectivityForIndirect"}, I, 1181);
  b.add("NavalBattle/EngagementChance", I, 1183);
  for (int k = 1; k <= 5; ++k) b.add(elem("NavalBattle/ChanceForTurns", k), I, 1183 + k);
  b.run("Commander",
        {"MaximumExperience", "EffectivenessBonusForEachExpPoint", "ChanceToGainExpWhenDefending",
         "ChanceToGainExpWhenAttacking"},
        I, 1189);
  b.run("CitySiege",
        {"CitySiegeBaseValue", "OddsWeight", "CommanderInfluenceForEachSkillPoint", "CitySupplyModifier",
         "AirSuperiorityWeight", "MaxAirSuperiorityOdds", "MaxOdds"},
        F, 1193);
  for (int t = 20; t <= 22; ++t) {
    b.add("AirUnitsStrategicMovement/CostUnitType" + to_string(t), I, 1200 + t - 20);
    b.add("AirUnitsStrategicMovement/MinimumSupplyUnitType" + to_string(t), I, 1203 + t - 20);
  }
  b.add("Paratroopers/NumberOfTurnsBetweenParadrop", I, 1206);
  b.run("Mulberry", {"CostOfInstallingMulberry", "SupplyGeneratedByMulberry", "MulberryStrength", "MonthsRunning"}, F,
        1207);
  b.add("UpkeepCost/UpkeepPerOneStrengthPoint", F, 1211);
  b.add("TurnsWithoustSupplyModifier/NoSupply", I, 1225);
  b.run("Weather",
        {"WinterBattleEffectivityDecreaseModifier", "WinterMoveCostModifier", "MudBattleEffectivityDecreaseModifier",
         "MudMoveCostModifier"},
        F, 1226);
  b.add("AiShipRepair/MinStrengthPercentageToRepair", F, 1230);
  b.add("Trenches/MaximumTrenchBonus", I, 1231);
  b.add("Trenches/TrenchBonusMultiplier", F, 1232);
  b.add("RangesBasicValue/ShipsAirAttack", I, 1233);
  b.run("NavyParticipatingInInvasion", {"ProbabilityOfAttackingShipToJoin", "ProbabilityOfDefendingShipToJoin"}, I,
        1234);
  b.add("AirstrikeConsideredEffective/StrengthAndLevel", F, 1236);
  b.add("LandUnitRetreat/BasicRetreatChance", I, 1237);
  for (int k = 1; k <= 5; ++k) b.add(elem("ShoreBombardment/EffectivityModifierOnLevels", k), F, 1237 + k);
  for (int k = 1; k <= 5; ++k) b.add(elem("RangesMultiplierOfAirUnits/OnTechnologyLevels", k), F, 1242 + k);
  b.add("DiplomaticStrength/AdvantageNeededToTakeOwnershipWhenAtackingFromAlliedTerritory", I, 1248);
  b.add("AirSuperiority/SuperiorityNeededToPerformStrategicBombardmentByAI", F, 1249);
  // Land, air and naval types fill three adjoining blocks, but the naval one, added last, is
  // lowest: 1250 to 1253, then land to 1260 and air to 1263. Naval types stop at 43 here, unlike
  // the ranges to 45 elsewhere.
  for (int t = 0; t <= 6; ++t) b.add("UnitsBuildTime/UnitType" + to_string(t), I, 1254 + t);
  for (int t = 20; t <= 22; ++t) b.add("UnitsBuildTime/UnitType" + to_string(t), I, 1261 + t - 20);
  for (int t = 40; t <= 43; ++t) b.add("UnitsBuildTime/UnitType" + to_string(t), I, 1250 + t - 40);
  b.add("UnitsBuildTime/UpgradeCostModifier", F, 1264);
  b.add("CarrierAirStrike/MinimumHealthPercentage", F, 1265);
  b.add("CarrierAirStrike/MinimumStrengthToExecuteAttack", I, 1266);
  b.run("RangesBasicValue", {"CarriersToLandAttack", "ShoreBombardment"}, I, 1267);
  b.add("AmphibiousInvasion/EffectivenessModifier", F, 1270);
  b.add("AmphibiousInvasion/AttackersAdvantageModifier", I, 1271);
  // These twelve slots, 876 to 887, fill the space between the naval repair costs and the invasion
  // dice, far below their neighbours in the list.
  for (int t = 40; t <= 45; ++t) {
    b.add("MinimumPortSizeToEnter/UnitType" + to_string(t), I, 876 + t - 40);
    b.add("MinimumPortSizeToDeploy/UnitType" + to_string(t), I, 882 + t - 40);
  }
  b.run("PortCapacity", {"ProductionPointsPerOnePortSize", "SupplyPerOnePortSize"}, I, 1284);
  {
    const char* names[8] = {"BasicChanceInCurrentSeaZone", "OwnMinimumSizeBonus",   "OwnOversizeBonus",
                            "OwnBonusValue",               "OwnCarrierBonus",       "EnemyMinimumSizeBonus",
                            "EnemyOversizeBonus",          "EnemyBonusValue"};
    // Paired with the names by position and not consecutive: OwnCarrierBonus has 1279, after the
    // three enemy values at 1276 to 1278. Change both arrays together.
    const int slots[8] = {1272, 1273, 1274, 1275, 1279, 1276, 1277, 1278};
    for (int i = 0; i < 8; ++i) b.add(string("DetectingEnemyFleets/") + names[i], I, slots[i]);
  }
  b.run("SupplyFromShips", {"Maximum", "Range"}, I, 1288);
  for (int t = 40; t <= 45; ++t) {
    b.add("SupplyFromShipsValue/FriendlyUnitType" + to_string(t), I, 1290 + t - 40);
    b.add("SupplyFromShipsValue/EnemyUnitType" + to_string(t), I, 1296 + t - 40);
  }
  b.add("ShipRetreats/RetreatWithStrengthPercentageLowerThan", I, 1281);
  b.add("ShipRetreats/RetreatWithEnemyAdvantage", I, 1282);
  b.add("ShipRetreats/RetreatChanceOfSuccess", I, 1280);
  b.add("Nuke/RangeOfDestruction", I, 1169);
  b.run("PortStrike", {"AttackersAirTechLevelMultiplier", "DefendersLandTechLevelMultiplier"}, I, 1286);
  for (int t = 20; t <= 22; ++t) b.add("AirUnitsRebase/SupplyToRebaseUnitType" + to_string(t), I, 1302 + t - 20);
  b.run("PortStrike",
        {"ChanceToHitVisibleVessel", "ChanceToHitNotVisibleVessel", "HpForEveryOneHp", "StrategicBombersAccuracy",
         "AvoidingDamageInAirCombatForEachSkillPoint", "DoubleDamageToLandUnitForEachSkillPoint",
         "HittingShipBonusForEachSkillPoint", "AvoidingDamageInNavalCombatByGroupForEachSkillPoint",
         "DetectingConvoyBonusForEachSkillPoint", "DetectingEnemyShipsWhenEnterSeaZoneForEachSkillPoint"},
        I, 1305);
  b.add("MaximumSupply/AfterNavalInvasionForAICountries", I, 1315);
  b.add("AdditionalOperationalStageForAI/MaximumDistanceOfCity", I, 1316);
  b.add("SeaZoneStrike/ChanceForDoubleLosses", I, 1317);
  b.add("SeaZoneStrike/ChanceForDestroying", F, 1319);
  // The die roll varies fastest here: column 2 with a roll of 3 is 750 + 6 + 2 = 758, and the
  // block ends at 779.
  for (int c = 1; c <= 5; ++c)
    for (int k = 1; k <= 6; ++k)
      b.add(elem("CRTInAirStrikeForDiceRolls/DefenderEffectivenessLossesColumn" + to_string(c), k), I,
            750 + 6 * (c - 1) + (k - 1));
  b.add("RailroadSupply/SupplyPartWithNoRailroadLandConnectionWithMSS", F, 1320);
  {
    const char* names[10] = {"Land_PointsForCombat",
                             "Air_PointsForAirCombat",
                             "Air_PointsForAirStrike",
                             "Air_PointsForStratBombing",
                             "Sea_PointsForSeaBattle",
                             "Sea_PointsForAirStrike",
                             "ExpCostForOneReinforcementPoint_Land",
                             "ExpCostForOneReinforcementPoint_Air",
                             "ExpCostForOneReinforcementPoint_Sea",
                             "Air_PointsForInterception"};
    // Matched to the names by position. The last name, Air_PointsForInterception, takes 1325,
    // which the sequence before it steps over.
    const int slots[10] = {1321, 1322, 1323, 1324, 1326, 1327, 1328, 1329, 1330, 1325};
    for (int i = 0; i < 10; ++i) b.add(string("UnitExperience/") + names[i], F, slots[i]);
  }
  // Seven flags for each of seven types make bytes 0 to 48. Element 3 of UnitType2 is byte 7*2 + 3
  // - 1 = 16.
  for (int from = 0; from <= 6; ++from)
    for (int t = 1; t <= 7; ++t)
      b.flag(elem("PossibleUnitUpgrade_Land/UnitType" + to_string(from), t), 7 * from + t - 1);
  for (int s = 0; s < 11; ++s) b.add(string("SpecialNavalUnitTypes/HP_") + kNavalKinds[s], I, 1344 + s);
  for (int s = 0; s < 11; ++s) b.add(string("SpecialNavalUnitTypes/CostMod_") + kNavalKinds[s], F, 1355 + s);
  {
    // The slot uses the position p in this list, not the type number: UnitType20 is position 7, so
    // its Level2[3] is 1366 + 175 + 5 + 2 = 1548. Each type takes 25 slots, and the last cell is
    // 1615.
    const int types[10] = {0, 1, 2, 3, 4, 5, 6, 20, 21, 22};
    for (int p = 0; p < 10; ++p)
      for (int l = 1; l <= 5; ++l)
        for (int k = 1; k <= 5; ++k)
          b.add(elem("UnitComposition/UnitType" + to_string(types[p]) + "_Level" + to_string(l), k), I,
                1366 + 25 * p + 5 * (l - 1) + (k - 1));
  }
  b.add("Railroads/MaxRepairTimeAfterOwnerChange", I, 1616);
  for (int k = 1; k <= 3; ++k) b.add(elem("Railroads/RepairChanceForWeather", k), I, 1616 + k);
  b.add("AirStrike/MinLandUnitBaseStrengthAfterAirStrike", I, 1620);
  b.run("NavalUnit_TimeOnSeaPenalties", {"TurnsWithoutPenalty_InRegularFleet", "TurnsWithoutPenalty_InRaiderFleet"}, I,
        1621);
  b.run("NavalUnit_TimeOnSeaPenalties", {"DetectingAbilityPenalty", "HitChanceInSeaBattlePenalty"}, F, 1623);
  b.add("UnitUpgrade/CostModifierOfTypeUpgrade", F, 1625);
  b.run("UnitSplitting",
        {"FreezeTimeModifierAfterUnitSplit_Land", "CostModifierOfUnitSplit_Land", "CostModifierOfUnitSplit_Air"}, F,
        1626);
  b.run("NavalUnit_DistanceFromPortPenalties",
        {"DistanceWithoutPenalty_InRegularFleet", "DistanceWithoutPenalty_InRaiderFleet"}, I, 1629);
  b.run("NavalUnit_DistanceFromPortPenalties",
        {"DetectingAbilityPenaltyPerSeaZone", "HitChanceInSeaBattlePenaltyPerSeaZone"}, F, 1631);
  // The elements of this array count from 0, unlike the other bracketed keys, so [0] is slot 1633
  // and [4] is 1637.
  for (int k = 0; k <= 4; ++k) b.add(elem("UnitComposition/KilledPartOnStrengthDecrease", k), F, 1633 + k);
  b.run("SupplyFromBombers", {"MaxValue", "ChanceOfSupplyForBomberStrengthPoint", "SupplyPerBomberStrengthPoint"}, I,
        1649);
  b.add("Interception/AirFighterInterceptionThreshold", I, 1653);
  b.add("SupplyLevels/LandUnitMaxSupplyAtEnemyTerritory", I, 724);
  b.add("SupplyLevels/AirUnitMaxSupplyAtEnemyTerritory", I, 725);
  b.add("LandCombatAttackerModifiers/ArmoredCityModifier", F, 268);
  b.add("AiAirUnitsSafeDistance/DistanceFromEnemy", F, 1283);
  for (int t = 40; t <= 45; ++t) b.add("ReduceRaiderLosses/UnitType" + to_string(t), I, 383 + t - 40);
  // Stops after ten of the eleven kinds: Long_range_submarine has its key in the
  // ReduceRaiderLosses section instead, with the next slot, 399.
  for (int s = 0; s < 10; ++s) b.add(string("ReduceRaidersLossesSubtypes/") + kNavalKinds[s], I, 389 + s);
  b.add("ReduceRaiderLosses/Long_range_submarine", I, 399);
  b.add("UnitConstraints/MaxUnitEffectiveness", I, 1656);
  b.run("ChanceForFailedDisembark",
        {"AttackerStrength25", "AttackerStrength50", "AttackerStrength60", "AttackerStrength70", "AttackerStrength80",
         "AttackerStrength90", "AttackerStrength100", "AttackerStrength125", "AttackerStrength150",
         "AttackerStrength200"},
        I, 1639);
  b.add("Nuke/NukesPerMonth", F, 1638);
  // A member of a local object is not moved implicitly on return, so without std::move the whole
  // vector and its strings would be copied.
  return std::move(b.keys);
}

// Describes every slot in passes whose order matters: table keys first, then the flag slots and
// hand-written entries, and last the supply grid, which fills only cells still marked None. A slot
// that no pass reaches keeps the source None.
std::vector<sSlotInfo> buildSlotTable() {
  std::vector<sSlotInfo> slots(cConsts::kSlotCount);
  // Overwrites whatever the slot held, so the last call wins, and the slot must be below
  // kSlotCount because the access is unchecked.
  auto set = [&](int slot, eSlotSource src, string name) {
    slots[slot].source = src;
    slots[slot].name = std::move(name);
  };
  // Placeholders and upgrade flags have slot -1, which must not be used as an index.
  for (const sConstKeyInfo& k : constKeyTable())
    if (k.slot >= 0) set(k.slot, eSlotSource::Key, k.name);
  // A slot covers four flag bytes and a type has seven, so the name is that of the type owning the
  // slot's first byte. The second slot starts at byte 4 and is labelled UnitType0, although its
  // last byte, 7, already belongs to UnitType1.
  for (int s = cConsts::kUpgradeFlagSlot; s <= cConsts::kUpgradeFlagLastSlot; ++s)
    set(s, eSlotSource::UpgradeFlags, "PossibleUnitUpgrade_Land/UnitType" + to_string((s - cConsts::kUpgradeFlagSlot) * 4 / 7));

  const string nopz = "LandCombatAttackerModifiers/NoPanzersVsPanzers";
  // Slot 254 lies within this range but belongs to ArmoredCityModifier, so it is set on its own.
  // These numbers are repeated in constFileKeys and have to change there too.
  for (int s : {244, 245, 253, 255}) set(s, eSlotSource::FileKey, nopz);
  set(254, eSlotSource::FileKey, "LandCombatAttackerModifiers/ArmoredCityModifier");
  set(266, eSlotSource::FileKey, "LandCombatDefenderModifiers/NearbyDefendersValue");
  set(726, eSlotSource::Fixed, "(fixed 100)");
  set(780, eSlotSource::FileKey, "CRTInAirStrikeForDiceRolls/FortsOrDigModifier");
  for (int k = 1; k <= 5; ++k) {
    set(780 + k, eSlotSource::FileKey, elem("CRTInAirStrikeForDiceRolls/DefenderLossesLevelModSmall", k));
    set(785 + k, eSlotSource::FileKey, elem("CRTInAirStrikeForDiceRolls/DefenderLossesLevelModLarge", k));
  }
  set(857, eSlotSource::Derived, "(largest MaximumStrengthOfNavalUnits)");
  set(929, eSlotSource::FileKey, "Technology/NOT_USEDProgressNeeded");
  set(936, eSlotSource::FileKey, "Technology/NOT_USEDMaxLevel");
  set(943, eSlotSource::FileKey, "Technology/NOT_USEDCostOfInvestment");
  for (int k = 1; k <= 5; ++k) set(1211 + k, eSlotSource::FileKey, elem("UpkeepCost/MaximumSupportedSizeOfArmy", k));
  set(1217, eSlotSource::FileKey, "UpkeepCost/UpkeepCostModifierForArmy");
  for (int t = 0; t <= 6; ++t) set(1218 + t, eSlotSource::FileKey, "UpkeepCost/UpkeepValueUnitType" + to_string(t));
  set(1269, eSlotSource::Fixed, "(fixed 666.0)");
  set(1318, eSlotSource::FileKey, "SeaZoneStrike/ChanceForDestroyingShip");
  set(1654, eSlotSource::FileKey, "AmphibiousInvasion/AmphibiousAssaultAfterMovement");
  set(1655, eSlotSource::FileKey, "LandCombatAttackerModifiers/PercentageOverrunLossesForAttackers");
  // Covers each supply level from 0 to 50, whereas the key table has values only at multiples of
  // five.
  for (int r = 0; r < cConsts::kSupplyRows; ++r)
    for (int s = 0; s <= 50; ++s) {
      const int slot = cConsts::supplySlot(r, s);
      // Keeps the key names entered in the first pass; without this check the grid would replace
      // them with generic descriptions.
      if (slots[slot].source != eSlotSource::None) continue;
      // Level 0 is labelled as a fixed value and the other unkeyed levels as derived. Row 2 at
      // level 7, for example, would read "(supply row 2 level 7)".
      if (s == 0)
        set(slot, eSlotSource::Fixed, "(supply row " + to_string(r) + " level 0)");
      else
        set(slot, eSlotSource::Derived, "(supply row " + to_string(r) + " level " + to_string(s) + ")");
    }
  return slots;
}

}  // namespace

// Initialisation of a local static is thread-safe, so two threads asking first at the same time
// still get one table. References to it and its entries stay valid until static destruction.
const std::vector<sConstKeyInfo>& constKeyTable() {
  static const std::vector<sConstKeyInfo> table = buildTable();
  return table;
}

// The match is exact, including case, section and bracketed element number. The transparent
// comparator lets a string_view be looked up without building a string.
int constIndexOf(std::string_view name) {
  static const std::map<string, int, std::less<>> byName = [] {
    std::map<string, int, std::less<>> m;
    const auto& t = constKeyTable();
    // Assignment through [] is what lets a repeated name end at its last index; emplace would keep
    // the first. For NoPanzersVsPanzers this is the fifth placeholder.
    for (int i = 0; i < static_cast<int>(t.size()); ++i) m[t[i].name] = i;  // a later index wins
    return m;
  }();
  auto it = byName.find(name);
  return it == byName.end() ? -1 : it->second;
}

// Being found is not enough: placeholders are found but hold no value. Names that stand only in
// constFileKeys are not in the table, so they give false here as well.
bool isSettableConstName(std::string_view name) {
  const int index = constIndexOf(name);
  return index >= 0 && constKeyTable()[static_cast<std::size_t>(index)].hasEntry();
}

// Building this table calls constKeyTable, never the other way round, so the two statics cannot
// wait on each other.
const std::vector<sSlotInfo>& constSlotTable() {
  static const std::vector<sSlotInfo> table = buildSlotTable();
  return table;
}

// The slots here must match the FileKey entries of buildSlotTable, since the two are written out
// separately. For a list, the order of the slots is the order of the elements; a scalar with
// several slots puts the same value in each.
const std::vector<sFileKeyInfo>& constFileKeys() {
  static const std::vector<sFileKeyInfo> keys = [] {
    std::vector<sFileKeyInfo> k;
    k.push_back({"LandCombatAttackerModifiers/NoPanzersVsPanzers", F, false, {244, 245, 253, 255}});
    // This key is also in the key table, with slot 268 alone. The entry here adds 254, so a value
    // from a file has to reach both slots.
    k.push_back({"LandCombatAttackerModifiers/ArmoredCityModifier", F, false, {254, 268}});
    k.push_back({"LandCombatDefenderModifiers/NearbyDefendersValue", F, false, {266}});
    k.push_back({"CRTInAirStrikeForDiceRolls/FortsOrDigModifier", I, false, {780}});
    // Marked as a list, so its five elements go one each to 781 to 785; with the flag off, the
    // same slots would mean one value repeated five times.
    k.push_back({"CRTInAirStrikeForDiceRolls/DefenderLossesLevelModSmall", I, true, {781, 782, 783, 784, 785}});
    k.push_back({"CRTInAirStrikeForDiceRolls/DefenderLossesLevelModLarge", I, true, {786, 787, 788, 789, 790}});
    k.push_back({"Technology/NOT_USEDProgressNeeded", I, false, {929}});
    k.push_back({"Technology/NOT_USEDMaxLevel", I, false, {936}});
    k.push_back({"Technology/NOT_USEDCostOfInvestment", F, false, {943}});
    k.push_back({"UpkeepCost/MaximumSupportedSizeOfArmy", I, true, {1212, 1213, 1214, 1215, 1216}});
    k.push_back({"UpkeepCost/UpkeepCostModifierForArmy", F, false, {1217}});
    // Seven separate scalar keys, one slot each from 1218 to 1224, not one list: the type number
    // is part of the name.
    for (int t = 0; t <= 6; ++t) k.push_back({"UpkeepCost/UpkeepValueUnitType" + to_string(t), I, false, {1218 + t}});
    k.push_back({"SeaZoneStrike/ChanceForDestroyingShip", I, false, {1318}});
    k.push_back({"AmphibiousInvasion/AmphibiousAssaultAfterMovement", I, false, {1654}});
    k.push_back({"LandCombatAttackerModifiers/PercentageOverrunLossesForAttackers", I, false, {1655}});
    return k;
  }();
  return keys;
}
