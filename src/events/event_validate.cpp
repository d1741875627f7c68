// The effect method table, the methods' indexes by name and the validation of
// every expression and effect of the event documents.
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/text.h"
#include "events/events.h"
#include "events/events_internal.h"
#include "game/gra.h"
#include "rules/const_names.h"
#include "units/saved_unit_ranges.h"
#include "world/city.h"
#include "world/country/saved_ranges.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/sea_graph.h"

using namespace events_detail;

namespace {

// Each entry: the method's name, how many number parameters and texts it
// takes, the parameters that set or change a saved field with that field's
// range, and a sample call (see sEventMethodInfo); effectKinds adds what the
// parameters name.
std::vector<sEventMethodInfo> effectMethods() {
  namespace r = saved_range;
  // A new unit's level and strength; three attack weights; nine priorities.
  static const std::vector<sEventParamRange> unit = {{4, &r::kUnitLevel}, {5, &r::kNewUnitStrength}};
  // Param0 of the two effects that share this list is a country, so the three weights start at
  // param1.
  static const std::vector<sEventParamRange> attack = {{1, &r::kAiWeight}, {2, &r::kAiWeight}, {3, &r::kAiWeight}};
  static const std::vector<sEventParamRange> carrier = [] {
    std::vector<sEventParamRange> out;
    for (int p = 0; p < 9; ++p) out.push_back({p, &r::kAiWeight});
    return out;
  }();
  // The position of an entry in this list is the number effectMethodIndex returns for its name.
  // The third member of a range marks a change; left out, the parameter sets the field outright.
  // Country.ChangeDiplomaticPoints, for example, takes two numbers and no text, its param1 is an
  // amount to add, and the sample {4, 10} changes country 4 by 10. Samples go with the entries
  // that have ranges. The members for references, made names and rule names stay at their defaults
  // until addEffectKinds fills them.
  std::vector<sEventMethodInfo> table = {
      {L"Country.AnnexOtherCountry", 2, 0},
      {L"Country.MoveAllUnitsOfKindToReserve", 2, 0},
      {L"Unit.KillRandomNavalUnitOfKind", 1, 0},
      {L"Country.ChangeDiplomaticPoints", 2, 0, {{1, &r::kDiplomaticPoints, true}}, {4, 10}},
      {L"Country.ChangeProductionPoints", 2, 0, {{1, &r::kProductionPoints, true}}, {4, 10}},
      {L"Country.ChangePoliticalStrength", 2, 0, {{1, &r::kPoliticalStrength, true}}, {4, 5}},
      {L"Country.ChangeAllianceEntry", 2, 0, {{1, &r::kAllianceEntry, true}}, {8, 5}},
      {L"Country.SetAllianceEntry", 2, 0, {{1, &r::kAllianceEntry}}, {8, 50}},
      {L"Country.SetAlliance", 2, 0},
      {L"Country.ChangeSocialUnrest", 2, 0, {{1, &r::kSocialUnrest, true}}, {4, 5}},
      {L"Country.ChangeWarEconomy", 2, 0, {{1, &r::kWarEconomy, true}}, {4, 5}},
      {L"Country.SetDiplomaticPoints", 2, 0, {{1, &r::kDiplomaticPoints}}, {4, 10}},
      {L"Country.SetProductionPoints", 2, 0, {{1, &r::kProductionPoints}}, {4, 100}},
      {L"Country.SetPoliticalStrength", 2, 0, {{1, &r::kPoliticalStrength}}, {4, 50}},
      {L"Country.SetSocialUnrest", 2, 0, {{1, &r::kSocialUnrest}}, {4, 10}},
      {L"Country.SetWarEconomy", 2, 0, {{1, &r::kWarEconomy}}, {4, 50}},
      {L"Flag.SetValue", 2, 0, {{1, &r::kEventFlagValue}}, {5, 1}},
      {L"Flag.ChangeValue", 2, 0, {{1, &r::kEventFlagValue, true}}, {5, 1}},
      {L"HexStripe.ChangeControllerAndOwner", 4, 0},
      {L"HexStripe.ChangeControllerOwnerAndOriginalOwner", 4, 0},
      {L"Country.ChangeTerritoryControllerOwnerAndOriginalOwner", 2, 0},
      {L"Country.ChangeTerritoryController", 2, 0},
      {L"Country.DeclareWarOnCountry", 2, 0},
      {L"Country.UnFreezeAllUnits", 1, 0},
      {L"AI.AddInvasionTarget", 4, 0},
      {L"Country.SetFreezeLevelForAllFreezedUnits", 2, 0, {{1, &r::kUnitFreezeTime}}, {4, 2}},
      {L"Unit.Teleport", 4, 0},
      {L"AI.SetMakesSeaInvasionsParameter", 2, 0},
      {L"AI.RemoveDoNotAttackCity", 3, 0},
      {L"Unit.Unfreeze", 2, 0},
      {L"Unit.Freeze", 3, 0, {{2, &r::kUnitFreezeTime}}, {49, 43, 2}},
      {L"Unit.FreezeIfOwnedByCountry", 4, 0, {{2, &r::kUnitFreezeTime}}, {49, 43, 2, 4}},
      {L"Country.KillAllLandUnits", 1, 0},
      {L"Country.KillAllAirUnits", 1, 0},
      {L"Country.KillAllNavalUnits", 1, 0},
      {L"Country.ChangeOwnershipOfAllNavalUnits", 2, 0},
      {L"Country.ChangeOwnershipOfAllAirUnits", 2, 0},
      {L"Country.KillAllUnitsInReserve", 1, 0},
      {L"Country.SetActive", 2, 0},
      {L"AI.AddCountryToPress", 2, 0},
      {L"Hex.SetFortLevel", 3, 0, {{2, &r::kHexFortLevel}}, {22, 32, 2}},
      {L"Hex.AddRailroads", 2, 0},
      {L"Hex.RemoveRailroads", 2, 0},
      {L"City.SetProductionPoints", 3, 0, {{2, &r::kCityProduction}}, {22, 32, 10}},
      {L"City.ChangeProductionPoints", 3, 0, {{2, &r::kCityProduction, true}}, {22, 32, 1}},
      {L"City.SetOwnSupply", 3, 0, {{2, &r::kCitySupply}}, {22, 32, 5}},
      {L"City.ChangeOwnSupply", 3, 0, {{2, &r::kCitySupply, true}}, {22, 32, 1}},
      {L"AI.SetDesiredStrategicMovementPoints", 2, 0, {{1, &r::kAiDesiredStrategicMovePoints}}, {4, 10}},
      {L"AI.SetDesiredTechLevel", 3, 0, {{2, &r::kAiDesiredTechLevel}}, {4, 0, 5}},
      {L"Hex.KillUnit", 2, 0},
      {L"Country.ChangeEffectivityOfAllUnits", 3, 0, {{2, &r::kUnitEventsEffect, true}}, {3, 1, 5}},
      {L"Area.ChangeEffectivityOfAllUnits", 6, 0, {{5, &r::kUnitEventsEffect, true}}, {40, 30, 55, 45, 1, 5}},
      {L"Country.AddConvoy", 7, 0, {{2, &r::kConvoyValue}}, {1, 1, 10, 25, 34, 23, 34}},
      {L"Country.RemoveConvoy", 6, 0},
      {L"AI.SetSeaZoneToPatrolEnemyBomberMaxValue", 2, 0, {{1, &r::kAiRatio}}, {4, 2}},
      {L"Hex.AddLandUnitWithExp", 7, 1, {{4, &r::kUnitLevel}, {5, &r::kNewUnitStrength}, {6, &r::kUnitExperience}},
       {-1, -1, 6, 1, 1, 100, 20}},
      {L"Hex.AddLandUnit", 6, 1, unit, {-1, -1, 4, 0, 2, 100}},
      {L"City.FirePartisans", 6, 1, unit, {51, 48, 4, 0, 1, 40}},
      {L"Hex.AddUnitAndPassControlOverHexIfEmpty", 6, 1, unit, {60, 31, 6, 3, 2, 100}},
      {L"Hex.AddAirUnit", 6, 1, unit, {1, -1, -1, 20, 1, 10}},
      {L"Hex.AddNavalUnit", 2, 1},
      {L"SeaNode.AddLandUnit", 6, 1, unit, {2, 44, 1, 0, 1, 80}},
      {L"SeaNode.AddLandUnitWithDest", 8, 1, {{4, &r::kUnitLevel}, {5, &r::kNewUnitStrength}, {7, &r::kFleetOrder}},
       {47, 44, 1, 0, 1, 80, 65, 3}},
      {L"SeaNode.AddLandingLandUnit", 8, 1, unit, {7, 45, 1, 1, 2, 100, 24, 37}},
      {L"SeaNode.AddNavalUnit", 3, 1},
      {L"Port.SetSize", 2, 0, {{1, &r::kPortSize}}, {37, 5}},
      {L"Port.ChangeSize", 2, 0, {{1, &r::kPortSize, true}}, {37, 1}},
      {L"Hex.AddMulberry", 3, 1},
      {L"Country.NewUnitPurchasePreferences", 3, 0, {{2, &r::kAiWeight}}, {4, 0, 5}},
      {L"Country.SetTechLevel", 3, 0, {{2, &r::kTechLevel}}, {4, 1, 3}},
      {L"Country.ChangeTechLevel", 3, 0, {{2, &r::kTechLevel, true}}, {4, 1, 1}},
      {L"Country.SetTechResearchProgress", 3, 0, {{2, &r::kTechProgress}}, {4, 1, 5}},
      {L"Country.SetTechInvestment", 3, 0, {{2, &r::kTechInvestment}}, {4, 1, 1}},
      {L"Country.ChangeSTP", 2, 0, {{1, &r::kTransportPoints, true}}, {4, 1}},
      {L"Country.ChangeAIP", 2, 0, {{1, &r::kAmphibiousPoints, true}}, {4, 1}},
      {L"Country.SetWinterBattle", 2, 0, {{1, &r::kWeatherModifier}}, {4, 1}},
      {L"Country.SetWinterMove", 2, 0, {{1, &r::kWeatherModifier}}, {4, 1}},
      {L"Country.SetMudBattle", 2, 0, {{1, &r::kWeatherModifier}}, {4, 1}},
      {L"Country.SetMudMove", 2, 0, {{1, &r::kWeatherModifier}}, {4, 1}},
      {L"New.StartWinterArea", 5, 0},
      {L"New.EndWinterArea", 4, 0},
      {L"New.StartMudArea", 5, 0},
      {L"New.EndMudArea", 4, 0},
      {L"AI.SetMaxNumberOfFrontsForSeaInvasion", 2, 0, {{1, &r::kAiWeight}}, {4, 2}},
      {L"AI.AddExtraCityToGarrison", 3, 0},
      {L"AI.AddDoNotAttackCity", 3, 0},
      {L"AI.RemoveInvasionTarget", 3, 0},
      {L"Commander.AddNew", 3, 1, {{1, &r::kCommanderSkill}, {2, &r::kCommanderExperience}}, {4, 50, 10}},
      {L"AI.AddSeaZoneToPatrolList", 3, 0},
      {L"AI.RemoveSeaZoneFromPatrolList", 2, 0},
      {L"Country.MakePeace", 2, 0},
      {L"Country.SetZoneOfInfluence", 2, 0, {{1, &r::kZoneOfInfluence}}, {8, 1}},
      {L"Country.SetOrientation", 2, 0, {{1, &r::kOrientation}}, {8, 1}},
      {L"AI.AddPortForObligatoryInvasion", 4, 0},
      {L"AI.RemovePortForObligatoryInvasion", 3, 0},
      {L"AI.TransportUnitsToFrontsBySea", 2, 0},
      {L"Hex.ChangeFortLevel", 3, 0, {{2, &r::kHexFortLevel, true}}, {22, 32, 1}},
      {L"City.SetType", 3, 0, {{2, &r::kCityType}}, {22, 32, 1}},
      {L"Country.ChangeSMP", 2, 0, {{1, &r::kStrategicMovePoints, true}}, {4, 1}},
      {L"AI.SetMultipleSideAttackPreferences", 4, 0, attack, {4, 1, 1, 1}},
      {L"AI.SetOneSideAttackPreferences", 4, 0, attack, {4, 1, 1, 1}},
      {L"Country.ChangeUpkeepCost", 2, 0, {{1, &r::kUpkeepModifier, true}}, {4, 1}},
      {L"Country.SetUpkeepCost", 2, 0, {{1, &r::kUpkeepModifier}}, {4, 1}},
      {L"Country.SetMaxSafeMoveCost", 2, 0, {{1, &r::kAiWeight}}, {4, 5}},
      {L"Country.SetDesiredLandForcesStructure", 3, 0, {{2, &r::kAiPerCent}}, {4, 1, 20}},
      {L"Country.SetMinRatioToPatchFront", 2, 0, {{1, &r::kAiRatio}}, {4, 1}},
      {L"Country.SetOverrideNavalSupremacy", 1, 0},
      {L"Country.SetMaxUnitCountOnFront", 2, 0, {{1, &r::kAiWeight}}, {4, 5}},
      {L"Country.SetMaxCoveringUnitDistance", 2, 0, {{1, &r::kAiWeight}}, {4, 5}},
      {L"Country.DamageRandomShipsInSeaZone", 4, 0},
      {L"Country.ChangeMonthsToReachWarfareDoctrineLevel", 2, 0},
      {L"Country.ChangeTechInvestment", 3, 0, {{2, &r::kTechInvestment, true}}, {4, 1, 1}},
      {L"Country.ChangeTechResearchProgress", 3, 0, {{2, &r::kTechProgress, true}}, {4, 1, 1}},
      {L"Country.SetAICarrierTargetsPriorities",
       9,
       0,
       {{0, &r::kAiWeight},
        {1, &r::kAiWeight},
        {2, &r::kAiWeight},
        {3, &r::kAiWeight},
        {4, &r::kAiWeight},
        {5, &r::kAiWeight},
        {6, &r::kAiWeight},
        {7, &r::kAiWeight},
        {8, &r::kAiWeight}},
       {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {L"Country.ChangeAICarrierTargetsPriorities", 3, 0, {{2, &r::kAiWeight}}, {4, 1, 5}},
      {L"Unit.Remove", 3, 0},
      {L"View.CenterAt", 2, 0},
      {L"AI.SetFortLevelToHoldAtAllCost", 2, 0, {{1, &r::kAiWeight}}, {4, 2}},
      {L"Country.SetConst", 1, 2},
      {L"Country.ChangeConst", 2, 1},
      {L"Unit.KillNavalUnitByID", 1, 0},
      // Accepted by the validator; they act through the handlers above.
      {L"Commander.ChangeLevel", 2, 0, {{1, &r::kCommanderSkill, true}}, {1, 1}},
      {L"Commander.SetLevel", 2, 0, {{1, &r::kCommanderSkill}}, {1, 50}},
      {L"Hex.AddLandUnitAndPassControlOverHexIfEmpty", 6, 1, unit, {41, 22, 4, 1, 2, 100}},
  };
  return table;
}

// What the effects' parameters name, and the effects whose text is the name
// of a unit or a commander they make. Every parameter named here is one the
// effect refuses when it names nothing.
void addEffectKinds(std::vector<sEventMethodInfo>& table) {
  using enum eSavedRef;
  namespace r = saved_range;
  // One row of extra facts to be copied onto the table entry of the same name. Rows are matched by
  // text, so their order is free and need not follow the order of the table.
  struct sKinds {
    const wchar_t* method;
    std::vector<sEventParamRef> refs;
    // Stays null for the effects that make nothing with a name; effectParamFaults then skips the
    // length check of the text.
    const sSavedName* name = nullptr;
  };
  // The effects whose param0 is a country and that name nothing else.
  static const wchar_t* const countryFirst[] = {
      L"Country.ChangeDiplomaticPoints", L"Country.ChangeProductionPoints", L"Country.ChangePoliticalStrength",
      L"Country.ChangeAllianceEntry", L"Country.SetAllianceEntry", L"Country.SetAlliance",
      L"Country.ChangeSocialUnrest", L"Country.ChangeWarEconomy", L"Country.SetDiplomaticPoints",
      L"Country.SetProductionPoints", L"Country.SetPoliticalStrength", L"Country.SetSocialUnrest",
      L"Country.SetWarEconomy", L"Country.UnFreezeAllUnits", L"Country.SetFreezeLevelForAllFreezedUnits",
      L"Country.KillAllLandUnits", L"Country.KillAllAirUnits", L"Country.KillAllNavalUnits",
      L"Country.KillAllUnitsInReserve", L"Country.SetActive", L"Country.ChangeEffectivityOfAllUnits",
      L"Country.RemoveConvoy", L"Country.NewUnitPurchasePreferences", L"Country.SetTechLevel",
      L"Country.ChangeTechLevel", L"Country.SetTechResearchProgress", L"Country.SetTechInvestment",
      L"Country.ChangeSTP", L"Country.ChangeAIP", L"Country.SetWinterBattle", L"Country.SetWinterMove",
      L"Country.SetMudBattle", L"Country.SetMudMove", L"Country.MakePeace", L"Country.SetZoneOfInfluence",
      L"Country.SetOrientation", L"Country.ChangeSMP", L"Country.ChangeUpkeepCost", L"Country.SetUpkeepCost",
      L"Country.SetMaxSafeMoveCost", L"Country.SetDesiredLandForcesStructure", L"Country.SetMinRatioToPatchFront",
      L"Country.SetOverrideNavalSupremacy", L"Country.SetMaxUnitCountOnFront", L"Country.SetMaxCoveringUnitDistance",
      L"Country.ChangeMonthsToReachWarfareDoctrineLevel", L"Country.ChangeTechInvestment",
      L"Country.ChangeTechResearchProgress", L"Country.ChangeAICarrierTargetsPriorities", L"Country.SetConst",
      L"Country.ChangeConst", L"AI.SetMakesSeaInvasionsParameter", L"AI.SetDesiredStrategicMovementPoints",
      L"AI.SetDesiredTechLevel", L"AI.SetSeaZoneToPatrolEnemyBomberMaxValue",
      L"AI.SetMaxNumberOfFrontsForSeaInvasion", L"AI.RemoveInvasionTarget", L"AI.RemoveSeaZoneFromPatrolList",
      L"AI.TransportUnitsToFrontsBySea", L"AI.SetMultipleSideAttackPreferences", L"AI.SetOneSideAttackPreferences",
      L"AI.SetFortLevelToHoldAtAllCost"};
  // Two countries, a country and what it names, or what names no country.
  static const std::vector<sKinds> kinds = {
      {L"Country.AnnexOtherCountry", {{0, kCountry}, {1, kCountry}}},
      {L"Country.DeclareWarOnCountry", {{0, kCountry}, {1, kCountry}}},
      {L"Country.ChangeTerritoryControllerOwnerAndOriginalOwner", {{0, kCountry}, {1, kCountry}}},
      {L"Country.ChangeTerritoryController", {{0, kCountry}, {1, kCountry}}},
      {L"Country.ChangeOwnershipOfAllNavalUnits", {{0, kCountry}, {1, kCountry}}},
      {L"Country.ChangeOwnershipOfAllAirUnits", {{0, kCountry}, {1, kCountry}}},
      {L"Country.AddConvoy", {{0, kCountry}, {3, kHex}, {5, kHex}}},
      {L"Country.DamageRandomShipsInSeaZone", {{1, kSeaNode}}},
      {L"AI.AddCountryToPress", {{0, kCountry}, {1, r::kAiCountriesToPress.entry}}},
      {L"AI.AddSeaZoneToPatrolList", {{0, kCountry}, {1, r::kAiSeaZonesToPatrol.entry}}},
      {L"AI.AddPortForObligatoryInvasion", {{0, kCountry}, {1, r::kAiObligatorySeaInvasionTargets.entry}}},
      {L"AI.RemovePortForObligatoryInvasion", {{0, kCountry}, {1, kCity}}},
      {L"AI.AddInvasionTarget", {{0, kCountry}, {1, r::kAiCurrentTargets.entry}}},
      {L"AI.AddDoNotAttackCity", {{0, kCountry}, {1, r::kAiDoNotAttackCities.entry}}},
      {L"AI.AddExtraCityToGarrison", {{0, kCountry}, {1, r::kAiExtraCitiesToGarrison.entry}}},
      {L"AI.RemoveDoNotAttackCity", {{0, kCountry}, {1, kHex}}},
      {L"Hex.SetFortLevel", {{0, kHex}}},
      {L"Hex.ChangeFortLevel", {{0, kHex}}},
      {L"Hex.AddRailroads", {{0, kHex}}},
      {L"Hex.RemoveRailroads", {{0, kHex}}},
      {L"Hex.KillUnit", {{0, kHex}}},
      {L"View.CenterAt", {{0, kHex}}},
      {L"Unit.Teleport", {{0, kHex}, {2, kHex}}},
      {L"Unit.Freeze", {{0, kHex}}},
      {L"Unit.Unfreeze", {{0, kHex}}},
      {L"Unit.FreezeIfOwnedByCountry", {{0, kHex}}},
      {L"City.SetProductionPoints", {{0, kCity}}},
      {L"City.ChangeProductionPoints", {{0, kCity}}},
      {L"City.SetOwnSupply", {{0, kCity}}},
      {L"City.ChangeOwnSupply", {{0, kCity}}},
      {L"City.SetType", {{0, kCity}}},
      {L"Port.SetSize", {{0, kSeaNode}}},
      {L"Port.ChangeSize", {{0, kSeaNode}}},
      {L"Commander.AddNew", {{0, kCountry}}, &r::kCommanderName},
      {L"Hex.AddNavalUnit", {{0, kCountry}}, &r::kUnitName},
      {L"Hex.AddMulberry", {{0, kCountry}, {1, kHex}}, &r::kUnitName},
      {L"Hex.AddLandUnit", {}, &r::kUnitName},
      {L"Hex.AddLandUnitWithExp", {}, &r::kUnitName},
      {L"Hex.AddAirUnit", {}, &r::kUnitName},
      {L"City.FirePartisans", {}, &r::kUnitName},
      {L"Hex.AddUnitAndPassControlOverHexIfEmpty", {}, &r::kUnitName},
      {L"Hex.AddLandUnitAndPassControlOverHexIfEmpty", {}, &r::kUnitName},
      {L"SeaNode.AddLandUnit", {{0, kSeaNode}}, &r::kUnitName},
      {L"SeaNode.AddLandUnitWithDest", {{0, kSeaNode}}, &r::kUnitName},
      {L"SeaNode.AddLandingLandUnit", {{0, kSeaNode}}, &r::kUnitName},
      {L"SeaNode.AddNavalUnit", {{0, kSeaNode}, {1, kCountry}}, &r::kUnitName},
  };
  // Finds the entry to be filled in by a linear search, since the index by name is built from the
  // finished table and cannot be used yet. The reference points into the vector and stays good
  // because nothing in this function adds or removes entries.
  const auto entry = [&](std::wstring_view method) -> sEventMethodInfo& {
    const auto it = std::find_if(table.begin(), table.end(), [&](const auto& e) { return method == e.name; });
    // A misspelled name in the lists above ends the program as soon as the table is first built,
    // where otherwise the effect would quietly go without its checks. The line after dereferences
    // the iterator, so this call must not come back.
    if (it == table.end()) vsk::fatalError(L"the effect kinds name an effect the table lacks", 1);
    return *it;
  };
  // This assigns the list and does not append to it. An effect that names more than a country
  // belongs in kinds, because the loop below would replace what is set here.
  for (const wchar_t* method : countryFirst) entry(method).refs = {{0, kCountry}};
  for (const sKinds& k : kinds) {
    // It has to be a reference: with a copy the two assignments below would be lost.
    sEventMethodInfo& e = entry(k.method);
    e.refs = k.refs;
    e.madeName = k.name;
  }
  // Adds one flag and leaves refs alone, so both effects keep the country check on param0 from the
  // first loop and also have their first text checked as the name of a rule in
  // effectReferenceFaults.
  for (const wchar_t* method : {L"Country.SetConst", L"Country.ChangeConst"}) entry(method).namesRule = true;
}

}  // namespace

// Hands out the one finished table, built on the first call and unchanged afterwards. The index by
// name and the pointers from findEffectMethod refer into it, so it must keep its size and order
// for the whole run.
const std::vector<sEventMethodInfo>& effectMethodTable() {
  static const std::vector<sEventMethodInfo> table = [] {
    // The base entries have to exist before addEffectKinds runs, as it looks each one up by name
    // and stops the program when one is absent.
    std::vector<sEventMethodInfo> out = effectMethods();
    addEffectKinds(out);
    return out;
  }();
  return table;
}

// Builds one of three messages according to which members effectParamFaults filled in: a text that
// is too long, a change that is too large, or a value outside its range.
std::wstring sEventParamFault::text() const {
  using saved_range::shownValue;
  // This test must come first. A fault in a text carries a null range, which both messages below
  // dereference. Here value is the length of the text, not a parameter.
  if (name)
    return vsk::format(L"paramString%i (%hs) has %hs characters, more than %zu; the first %zu used", param, name->field,
                       shownValue(value), name->most, name->most);
  // No replacement value is mentioned for a change, since held then just repeats the amount asked
  // for.
  if (change)
    return vsk::format(L"param%i changes %hs by %hs, more than the width of %hs..%hs", param, range->field,
                       shownValue(value), shownValue(range->lo), shownValue(range->hi));
  // For a value that is set, held is what the range gave back in place of the one in the document,
  // so the message shows both.
  return vsk::format(L"param%i (%hs) %hs is outside %hs..%hs; %hs used", param, range->field, shownValue(value),
                     shownValue(range->lo), shownValue(range->hi), shownValue(held));
}

// Checks the numbers and the made name of one effect against the ranges in its table entry. It
// only reports: the effect is const and keeps its values. An unknown method gives an empty list,
// as it is sEventEffect::validate that refuses it.
std::vector<sEventParamFault> effectParamFaults(const sEventEffect& effect) {
  std::vector<sEventParamFault> out;
  const sEventMethodInfo* info = findEffectMethod(effect.method);
  if (!info) return out;
  for (const sEventParamRange& p : info->ranged) {
    // The index comes straight from the table with no bounds check, so a ranged parameter there
    // has to lie below kParams. The highest in use is 8, in Country.SetAICarrierTargetsPriorities.
    const double v = effect.params[p.param];
    // Not given, or no number: the effect's own checks refuse it.
    if (!isDefined(v) || std::isnan(v)) continue;
    const sSavedRange& range = *p.range;
    // A change is judged by its size alone, because the current value of the field is not known
    // here. The largest step that can make sense leads from one end of the range to the other.
    // With a range of 0..100, a change of -100 passes and one of 101 is a fault, whatever the
    // field holds now; a set goes through holds instead.
    if (p.change ? std::fabs(v) <= range.hi - range.lo : range.holds(v)) continue;
    // For a set the range supplies the value to use instead; for a change the amount itself is
    // recorded.
    out.push_back({p.param, v, p.range, p.change, p.change ? v : range.held(v)});
  }
  // Only the first text can be the name of a unit or commander. The fault carries the length as
  // its value and a null range, and the last member tells text() which message to write.
  if (info->madeName && !info->madeName->holds(effect.paramStrings[0]))
    out.push_back({0, static_cast<double>(effect.paramStrings[0].size()), nullptr, false, 0.0, info->madeName});
  return out;
}

// Checks that the things an effect names exist in the given game and returns one finished message
// for each that does not. Whatever the game does not have yet, such as countries, sea nodes or a
// map, is not checked, so an empty list may also mean there was nothing to check against.
std::vector<std::wstring> effectReferenceFaults(const sEventEffect& effect, const cGra& game) {
  std::vector<std::wstring> out;
  const sEventMethodInfo* info = findEffectMethod(effect.method);
  if (!info) return out;
  if (info->namesRule) {
    // Receives the number that readWholeReal parses; only the returned fault code matters here.
    double value = 0;
    // The number is looked at only when the rule name is good, so a call gets at most one message
    // about its texts. Only Country.SetConst has two texts; for Country.ChangeConst the second
    // test is skipped, as its table entry has a single one.
    if (!isSettableConstName(vsk::toUtf8(effect.paramStrings[0])))
      out.push_back(vsk::format(L"paramString0 %s names no rule", vsk::quotedField(effect.paramStrings[0])));
    else if (info->texts == 2 && vsk::readWholeReal(effect.paramStrings[1], value) != vsk::NumberFault::kNone)
      out.push_back(vsk::format(L"paramString1 %s is no number", vsk::quotedField(effect.paramStrings[1])));
  }
  for (const sEventParamRef& ref : info->refs) {
    int id = 0, row = 0;
    // Not given, or no usable integer: the effect's own checks refuse it.
    if (!events_detail::toInt(effect.params[ref.param], id)) continue;
    // A hex, city or port takes two parameters in a row, and the reference gives the first.
    // Country.AddConvoy lists hexes at 3 and 5, so its sample {1, 1, 10, 25, 34, 23, 34} names the
    // hexes (25, 34) and (23, 34). A new kind with two coordinates has to be added here as well as
    // in the switch.
    const bool pair = ref.kind == eSavedRef::kHex || ref.kind == eSavedRef::kCity || ref.kind == eSavedRef::kPort;
    if (pair && !events_detail::toInt(effect.params[ref.param + 1], row)) continue;
    const cMap* map = game.map;
    // isInside guards getHex against coordinates off the map. The pointer is null both without a
    // map and outside it, which is why the cases below test the map first.
    const cHex* hex = pair && map && map->isInside(id, row) ? map->getHex(id, row) : nullptr;
    // There is no default, so a kind without a case of its own passes without a message.
    switch (ref.kind) {
      case eSavedRef::kCountry:
        // Countries are numbered from 1, not 0: with 60 of them, 0 and 61 are faults and 60 is
        // good. An empty list means no countries to compare with, and the check is left out.
        if (!game.countries.empty() && (id < 1 || id > static_cast<int>(game.countries.size())))
          out.push_back(vsk::format(L"param%i = %i names no country (1..%zu)", ref.param, id, game.countries.size()));
        break;
      case eSavedRef::kSeaNode:
        // An empty graph would turn down every id, so it counts as not available and gives no
        // message.
        if (game.seaGraph.size() > 0 && !game.seaGraph.isValidId(id))
          out.push_back(vsk::format(L"param%i = %i names no sea node", ref.param, id));
        break;
      case eSavedRef::kHex:
      case eSavedRef::kCity:
      case eSavedRef::kPort:
        // Without a map hex is null for a different reason, and the message about lying outside
        // would be false.
        if (!map) break;
        // The tests go from hex to city to port, each relying on the one before: city is read only
        // from a hex that exists, and isPort is asked only of a city that exists. One reference
        // therefore gives at most one message.
        if (!hex)
          out.push_back(vsk::format(L"param%i, param%i: the hex (%i, %i) lies outside the map", ref.param,
                                    ref.param + 1, id, row));
        else if (ref.kind != eSavedRef::kHex && !hex->city)
          out.push_back(vsk::format(L"param%i, param%i: there is no city at (%i, %i)", ref.param, ref.param + 1, id,
                                    row));
        else if (ref.kind == eSavedRef::kPort && !hex->city->isPort())
          out.push_back(vsk::format(L"param%i, param%i: the city at (%i, %i) is no port", ref.param, ref.param + 1,
                                    id, row));
        break;
    }
  }
  return out;
}

namespace {
using tIndex = std::unordered_map<std::wstring_view, int>;
// Maps each name to its position in the table. The keys are views that do not copy the names, so
// the table must outlive the index and stay unchanged.
tIndex buildIndex(const std::vector<sEventMethodInfo>& table) {
  tIndex index;
  // emplace leaves an existing key alone, so if a name stood in the table twice the first entry
  // would be the one found.
  for (std::size_t i = 0; i < table.size(); ++i) index.emplace(table[i].name, static_cast<int>(i));
  return index;
}
}  // namespace

namespace events_detail {
// Returns the position of a method in the condition table, or -1 for an unknown name. The name
// must match exactly, including upper and lower case. The index is built on the first call and
// kept.
int conditionMethodIndex(std::wstring_view name) {
  static const tIndex index = buildIndex(conditionMethodTable());
  const auto it = index.find(name);
  return it == index.end() ? -1 : it->second;
}
// The same lookup for effects. The first call also builds the effect table, and with it runs the
// name checks in addEffectKinds.
int effectMethodIndex(std::wstring_view name) {
  static const tIndex index = buildIndex(effectMethodTable());
  const auto it = index.find(name);
  return it == index.end() ? -1 : it->second;
}
}  // namespace events_detail

// Turns the position into a pointer to the table entry, or null for an unknown name. Callers must
// test for null before reading the counts of parameters and texts.
const sEventMethodInfo* findConditionMethod(std::wstring_view name) {
  const int i = conditionMethodIndex(name);
  return i < 0 ? nullptr : &conditionMethodTable()[static_cast<std::size_t>(i)];
}

const sEventMethodInfo* findEffectMethod(std::wstring_view name) {
  // The -1 has to be caught before the cast below, which would turn it into a huge unsigned index.
  const int i = effectMethodIndex(name);
  return i < 0 ? nullptr : &effectMethodTable()[static_cast<std::size_t>(i)];
}

// --- operands ------------------------------------------------------------------

bool sEventOperand::checkParamsDefined(int n) const {
  // Tests the first n parameters and stops at the first one not given, so the log names one at a
  // time. The second bound keeps the loop inside the array even if a table entry asks for more
  // than kParams.
  for (int i = 0; i < n && i < kParams; ++i)
    if (!isDefined(params[i])) {
      vsk::logFormat("ERROR: param %i for operand at line %i must be defined!", i, line);
      return false;
    }
  return true;
}

// Looks at paramString0 alone, whatever n is above zero; an n of 0 passes. An empty text counts as
// not given.
bool sEventOperand::checkParamStringsDefined(int n) const {
  if (n >= 1 && paramString0.empty()) {
    vsk::logFormat("ERROR: paramString%i for operand at line %i is not defined!", 0, line);
    return false;
  }
  return true;
}

// Lets validate() notice parameters on an operand that is a plain constant. It looks through all
// of them, as a constant has no table entry to say how many matter.
bool sEventOperand::hasDefinedParam() const {
  for (double p : params)
    if (isDefined(p)) return true;
  return false;
}

// An index outside the array is treated like a parameter that was not given: it is logged and
// refused. The bounds are tested first so that params is never read out of range.
bool sEventOperand::isParamDefined(int i) const {
  if (i >= 0 && i < kParams && isDefined(params[i])) return true;
  vsk::logFormat("ERROR: param %i for operand at line %i must be defined!", i, line);
  return false;
}

// An operand has to be either a method call or a constant, never both or neither. A method must be
// in the condition table with all its parameters and texts given. A constant passes with
// recognised left false, so that flag means a known, complete method call and not that the operand
// is valid.
bool sEventOperand::validate() {
  const bool hasMethod = !method.empty();
  const bool hasConst = isDefined(constValue);
  // Cleared before anything can return, so a failed check cannot leave a true value from an
  // earlier run.
  recognised = false;
  if (!hasMethod && !hasConst) {
    vsk::logFormat(
        "ERROR: operand element at line %i has neither 'method' nor 'constValue' attribute. It must have one of "
        "them defined",
        line);
    return false;
  }
  if (hasMethod && hasConst) {
    vsk::logFormat(
        "nERROR: operand element at line %i has both 'method' and 'constValue' attributes defined. Only one of "
        "them can be defined",
        line);
    return false;
  }
  if (hasMethod) {
    if (const sEventMethodInfo* info = findConditionMethod(method)) {
      // A known method with something missing returns here, before recognised is set. The check
      // has logged the exact parameter, so the message about an unknown method below is not added.
      if (!checkParamsDefined(info->params) || !checkParamStringsDefined(info->texts)) return false;
      recognised = true;
    }
  }
  // Both or neither have been ruled out above, so getting here without a constant means the method
  // name was not found in the table.
  if (!recognised && !hasConst) {
    vsk::logFormat("ERROR: operand element at line %i has unknown method (%s)", line, method);
    return false;
  }
  // Only a warning, and the operand still passes. The extra parameters are not ignored altogether,
  // though: validateEvents runs checkParamRange over them too, so one outside the int range still
  // stops the program.
  if (hasConst && hasDefinedParam())
    vsk::logFormat(
        "WARNING: operand element at line %i has defined 'constValue' attribute and at least one from "
        "param0..param9 attributes.",
        line);
  return true;
}

// The operator must be one of these six words exactly as spelled, including case: greaterOrEqual
// passes, while >= or GreaterOrEqual is logged and refused.
bool sEventComparison::validateOperator() const {
  static const wchar_t* const keywords[] = {L"equals", L"notEquals", L"greater", L"less", L"greaterOrEqual",
                                            L"lessOrEqual"};
  for (const wchar_t* k : keywords)
    if (op == k) return true;
  vsk::logFormat("ERROR: attribute 'value' of <operator> at line %i has incorrect value (%s)", line, op);
  return false;
}

// --- effects -------------------------------------------------------------------

bool sEventEffect::checkParamsDefined(int n) const {
  // Works as for operands: the first missing parameter is logged and ends the check, and kParams
  // caps the loop.
  for (int i = 0; i < n && i < kParams; ++i)
    if (!isDefined(params[i])) {
      vsk::logFormat("ERROR: param%i for effect at line %i is not defined!", i, line);
      return false;
    }
  return true;
}

// Unlike an operand, an effect can take several texts, and each of the first n must be non-empty.
// Country.SetConst asks for two, so a call with only paramString0 fails on paramString1.
bool sEventEffect::checkParamStringsDefined(int n) const {
  for (int i = 0; i < n && i < kTexts; ++i)
    if (paramStrings[i].empty()) {
      vsk::logFormat("ERROR: paramString%i for effect at line %i is not defined!", i, line);
      return false;
    }
  return true;
}

// Tests a single parameter by its index, for a check outside the leading run that
// checkParamsDefined covers. An index out of bounds is reported as not defined.
bool sEventEffect::requireParam(int index) const {
  if (index >= 0 && index < kParams && isDefined(params[index])) return true;
  vsk::logFormat("ERROR: param%i for effect at line %i is not defined!", index, line);
  return false;
}

// Checks only that the method is known and that everything its table entry counts is given.
// Whether the numbers fit their ranges and the ids name something real is left to
// effectParamFaults and effectReferenceFaults, which report without failing the effect.
bool sEventEffect::validate() {
  recognised = false;
  const sEventMethodInfo* info = findEffectMethod(method);
  if (!info) {
    vsk::logFormat("ERROR: Effect at line %i has unknown method (%s)!", line, method);
    return false;
  }
  // The texts are looked at only when the numbers are complete, so an effect lacking both gets the
  // message about the number alone.
  if (!checkParamsDefined(info->params) || !checkParamStringsDefined(info->texts)) return false;
  recognised = true;
  return true;
}

// --- the whole check -------------------------------------------------------------

void cEventsManager::collectExpressions(const TiXmlNode* node) {
  // Walks the tree depth first, so expressions are gathered in the order they stand in the
  // document, at whatever depth. A node without children ends the recursion.
  for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
    const TiXmlElement* element = child->ToElement();
    // ToElement gives null for text and comment nodes, so the pointer is tested before the tag
    // name is read.
    if (element && std::string_view(element->Value()) == "expression") {
      vsk::logFormat("<expression> found at row %i", element->Row());
      // The new entry is made in the container first and filled in place through the reference.
      // The search does not go below a matched element, so an expression nested in another would
      // not be gathered on its own.
      readComparison(element, validationExpressions_.emplace_back());
    } else {
      collectExpressions(child);
    }
  }
}

// The same walk for effect elements, appending to validationEffects_.
void cEventsManager::collectEffects(const TiXmlNode* node) {
  for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
    const TiXmlElement* element = child->ToElement();
    if (element && std::string_view(element->Value()) == "effect") {
      vsk::logFormat("<effect> found at row %i", element->Row());
      readEffect(element, validationEffects_.emplace_back());
    } else {
      collectEffects(child);
    }
  }
}

namespace {

// A given parameter is used as an int: a number outside the int range (or
// not a number) cannot be one.
template <class Params>
void checkParamRange(const Params& params, const std::wstring& file, const char* what, int line) {
  int index = 0;
  for (const double v : params) {
    if (v != kEventUnset) {
      // Only whether the conversion works is of interest; the converted number is thrown away.
      int ignored = 0;
      if (!events_detail::toInt(v, ignored))
        vsk::fatalError(vsk::format("ERROR: %s: <%hs> at line %i: param%i is %s, outside the int range",
                                    vsk::escapedText(file), what,
                                    line, index, events_detail::paramText(v)),
                        1);
    }
    // Counts parameters that were not given as well, so the number in the message matches the
    // attribute: with param0 and param1 absent, a bad third value is still reported as param2.
    ++index;
  }
}

}  // namespace

// Goes over all loaded documents twice, first for expressions and then for effects, and ends the
// program at the first one that fails. Coming back at all therefore means every operand, operator
// and effect passed. Effects are not looked at until the expressions of all documents are good.
void cEventsManager::validateEvents() {
  // Both containers are emptied first; otherwise a second call would gather everything again on
  // top of the old entries.
  validationExpressions_.clear();
  validationEffects_.clear();
  vsk::logLine(L"Validation of events XML file. Searching for expressions...");
  // documents_ and documentNames_ are read with the same index, so they must be kept in step, or
  // an error would name the wrong file.
  for (std::size_t d = 0; d < documents_.size(); ++d) {
    // All documents share one container, so the size before gathering marks where this document's
    // entries begin. If the first gave 3 expressions, the second starts at entry 3, and its errors
    // are reported under its own name.
    const std::size_t before = validationExpressions_.size();
    collectExpressions(documents_[d].get());
    auto it = validationExpressions_.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(before));
    for (; it != validationExpressions_.end(); ++it) {
      sEventComparison& c = *it;
      // The three results are stored before being tested. Joined in one condition, the first
      // failure would skip the other checks, and the log would lack their errors when the program
      // stops.
      const bool left = c.left.validate();
      const bool right = c.right.validate();
      const bool op = c.validateOperator();
      if (!left || !right || !op)
        vsk::fatalError(vsk::format("CRITICAL: %s: the expression at line %i is incorrect. See errors above.",
                                    vsk::escapedText(documentNames_[d]), c.left.line),
                        1);
      // Runs only on operands that passed, and covers given parameters beyond those the method
      // takes.
      checkParamRange(c.left.params, documentNames_[d], "leftOperand", c.left.line);
      checkParamRange(c.right.params, documentNames_[d], "rightOperand", c.right.line);
    }
  }
  vsk::logLine(L"Validation of events XML file. Searching for effects...");
  for (std::size_t d = 0; d < documents_.size(); ++d) {
    // Marks the start of this document's effects, as in the loop for expressions.
    const std::size_t before = validationEffects_.size();
    collectEffects(documents_[d].get());
    auto it = validationEffects_.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(before));
    for (; it != validationEffects_.end(); ++it) {
      // validate() has already logged what is wrong; this adds the document and line and stops, so
      // one run shows one bad effect.
      if (!it->validate())
        vsk::fatalError(
            vsk::format("CRITICAL: %s: Effect at line %i is not correct. See error messages above. Exiting...",
                        vsk::escapedText(documentNames_[d]), it->line),
            1);
      // Presence is settled by now; this refuses given numbers that do not fit an int, whether or
      // not the effect has use for them.
      checkParamRange(it->params, documentNames_[d], "effect", it->line);
    }
  }
}
