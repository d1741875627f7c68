#pragma once
// The effect handlers of the events library and the parameter helpers they
// share (not for other code).
#include "events/events.h"
#include "world/country/saved_ranges.h"

class cCountry;
class cHex;
class sWezelGrafuMorz;

namespace effects {

// Positions of the effect table, in dispatch order.
enum eEffect : int {
  kCountry_AnnexOtherCountry = 0,
  kCountry_MoveAllUnitsOfKindToReserve = 1,
  kUnit_KillRandomNavalUnitOfKind = 2,
  kCountry_ChangeDiplomaticPoints = 3,
  kCountry_ChangeProductionPoints = 4,
  kCountry_ChangePoliticalStrength = 5,
  kCountry_ChangeAllianceEntry = 6,
  kCountry_SetAllianceEntry = 7,
  kCountry_SetAlliance = 8,
  kCountry_ChangeSocialUnrest = 9,
  kCountry_ChangeWarEconomy = 10,
  kCountry_SetDiplomaticPoints = 11,
  kCountry_SetProductionPoints = 12,
  kCountry_SetPoliticalStrength = 13,
  kCountry_SetSocialUnrest = 14,
  kCountry_SetWarEconomy = 15,
  kFlag_SetValue = 16,
  kFlag_ChangeValue = 17,
  kHexStripe_ChangeControllerAndOwner = 18,
  kHexStripe_ChangeControllerOwnerAndOriginalOwner = 19,
  kCountry_ChangeTerritoryControllerOwnerAndOriginalOwner = 20,
  kCountry_ChangeTerritoryController = 21,
  kCountry_DeclareWarOnCountry = 22,
  kCountry_UnFreezeAllUnits = 23,
  kAI_AddInvasionTarget = 24,
  kCountry_SetFreezeLevelForAllFreezedUnits = 25,
  kUnit_Teleport = 26,
  kAI_SetMakesSeaInvasionsParameter = 27,
  kAI_RemoveDoNotAttackCity = 28,
  kUnit_Unfreeze = 29,
  kUnit_Freeze = 30,
  kUnit_FreezeIfOwnedByCountry = 31,
  kCountry_KillAllLandUnits = 32,
  kCountry_KillAllAirUnits = 33,
  kCountry_KillAllNavalUnits = 34,
  kCountry_ChangeOwnershipOfAllNavalUnits = 35,
  kCountry_ChangeOwnershipOfAllAirUnits = 36,
  kCountry_KillAllUnitsInReserve = 37,
  kCountry_SetActive = 38,
  kAI_AddCountryToPress = 39,
  kHex_SetFortLevel = 40,
  kHex_AddRailroads = 41,
  kHex_RemoveRailroads = 42,
  kCity_SetProductionPoints = 43,
  kCity_ChangeProductionPoints = 44,
  kCity_SetOwnSupply = 45,
  kCity_ChangeOwnSupply = 46,
  kAI_SetDesiredStrategicMovementPoints = 47,
  kAI_SetDesiredTechLevel = 48,
  kHex_KillUnit = 49,
  kCountry_ChangeEffectivityOfAllUnits = 50,
  kArea_ChangeEffectivityOfAllUnits = 51,
  kCountry_AddConvoy = 52,
  kCountry_RemoveConvoy = 53,
  kAI_SetSeaZoneToPatrolEnemyBomberMaxValue = 54,
  kHex_AddLandUnitWithExp = 55,
  kHex_AddLandUnit = 56,
  kCity_FirePartisans = 57,
  kHex_AddUnitAndPassControlOverHexIfEmpty = 58,
  kHex_AddAirUnit = 59,
  kHex_AddNavalUnit = 60,
  kSeaNode_AddLandUnit = 61,
  kSeaNode_AddLandUnitWithDest = 62,
  kSeaNode_AddLandingLandUnit = 63,
  kSeaNode_AddNavalUnit = 64,
  kPort_SetSize = 65,
  kPort_ChangeSize = 66,
  kHex_AddMulberry = 67,
  kCountry_NewUnitPurchasePreferences = 68,
  kCountry_SetTechLevel = 69,
  kCountry_ChangeTechLevel = 70,
  kCountry_SetTechResearchProgress = 71,
  kCountry_SetTechInvestment = 72,
  kCountry_ChangeSTP = 73,
  kCountry_ChangeAIP = 74,
  kCountry_SetWinterBattle = 75,
  kCountry_SetWinterMove = 76,
  kCountry_SetMudBattle = 77,
  kCountry_SetMudMove = 78,
  kNew_StartWinterArea = 79,
  kNew_EndWinterArea = 80,
  kNew_StartMudArea = 81,
  kNew_EndMudArea = 82,
  kAI_SetMaxNumberOfFrontsForSeaInvasion = 83,
  kAI_AddExtraCityToGarrison = 84,
  kAI_AddDoNotAttackCity = 85,
  kAI_RemoveInvasionTarget = 86,
  kCommander_AddNew = 87,
  kAI_AddSeaZoneToPatrolList = 88,
  kAI_RemoveSeaZoneFromPatrolList = 89,
  kCountry_MakePeace = 90,
  kCountry_SetZoneOfInfluence = 91,
  kCountry_SetOrientation = 92,
  kAI_AddPortForObligatoryInvasion = 93,
  kAI_RemovePortForObligatoryInvasion = 94,
  kAI_TransportUnitsToFrontsBySea = 95,
  kHex_ChangeFortLevel = 96,
  kCity_SetType = 97,
  kCountry_ChangeSMP = 98,
  kAI_SetMultipleSideAttackPreferences = 99,
  kAI_SetOneSideAttackPreferences = 100,
  kCountry_ChangeUpkeepCost = 101,
  kCountry_SetUpkeepCost = 102,
  kCountry_SetMaxSafeMoveCost = 103,
  kCountry_SetDesiredLandForcesStructure = 104,
  kCountry_SetMinRatioToPatchFront = 105,
  kCountry_SetOverrideNavalSupremacy = 106,
  kCountry_SetMaxUnitCountOnFront = 107,
  kCountry_SetMaxCoveringUnitDistance = 108,
  kCountry_DamageRandomShipsInSeaZone = 109,
  kCountry_ChangeMonthsToReachWarfareDoctrineLevel = 110,
  kCountry_ChangeTechInvestment = 111,
  kCountry_ChangeTechResearchProgress = 112,
  kCountry_SetAICarrierTargetsPriorities = 113,
  kCountry_ChangeAICarrierTargetsPriorities = 114,
  kUnit_Remove = 115,
  kView_CenterAt = 116,
  kAI_SetFortLevelToHoldAtAllCost = 117,
  kCountry_SetConst = 118,
  kCountry_ChangeConst = 119,
  kUnit_KillNavalUnitByID = 120,
  kCommander_ChangeLevel = 121,
  kCommander_SetLevel = 122,
  kHex_AddLandUnitAndPassControlOverHexIfEmpty = 123,
};

// One effect being run on the game.
struct cEffectCall {
  const sEventEffect& effect;
  cGra& game;
  const cEvent* event = nullptr;  // whose option runs the effect; null run on its own

  double param(int index) const { return effect.params[index]; }
  // Logs "[EVENT ERROR] line no. ... method: ... - <reason>", then skip().
  void fail(const wchar_t* reason) const;
  // Logs the WARNING that the effect was skipped, naming the event, its
  // file, the effect and the reason.
  void skip(const std::wstring& reason) const;
  // Logs a WARNING about the effect ("effect ... at line N <what>"), naming
  // the event and its file.
  void warn(const std::wstring& what) const;
  // param(index) truncated toward zero; NaN, infinite and out-of-range
  // values are refused (logged).
  bool integer(int index, int& out) const;
  // An optional parameter: absent logs the missing-parameter line.
  bool optionalInteger(int index, int& out) const;
  // The country with the 1-based ID in param(index); null (logged) otherwise.
  cCountry* country(int index) const;
  // The hex at (param(column), param(row)) inside the map; null (logged)
  // otherwise.
  cHex* hex(int column, int row) const;
  // The sea-graph node with the ID in param(index); null (logged) otherwise.
  sWezelGrafuMorz* node(int index) const;
  // paramString(index) as a name the record keeps: a longer one is cut at
  // the record's length, with a warning.
  std::wstring name(int index, const sSavedName& bound) const;
  // A boolean parameter: true when it differs from 0 (an absent one too).
  bool boolean(int index) const { return effect.params[index] != 0; }
};

// Runs the handler of the effect table's entry `index`; names without a
// handler do nothing.
void runEffect(int index, const cEffectCall& call);

// Runs the handlers that act through the world's and the game's operations
// (alliances, wars, annexation, territory, all units); false for any other
// entry.
bool runWorldEffect(int index, const cEffectCall& call);
// Runs the handlers that add land and air units; false for any other entry.
bool runAddUnitEffect(int index, const cEffectCall& call);

}  // namespace effects
