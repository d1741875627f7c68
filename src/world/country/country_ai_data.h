#pragma once
// The computer opponent's parameters of one country, held inside the country
// and constructed, copied and destroyed with it. "ai_data.csv" reads and
// writes every parameter.
#include <list>
#include <utility>
#include <vector>

#include "world/country/saved_ranges.h"

class cCity;

struct sAITarget {
  int column = 0;
  int row = 0;
  int value = 0;
  bool operator==(const sAITarget&) const = default;
};

struct sPurchaseChoice {
  int type = 99;       // 99: none chosen
  float price = -1.0f;
  bool operator==(const sPurchaseChoice&) const = default;
};

struct sCountryAIData {
  bool MakesSeaInvasions = false;
  int MaxNumberOfFrontsForSeaInvasion = 2;
  int CurrentSeaInvasionTarget = -1;
  std::list<cCity*> ObligatorySeaInvasionTargets;
  std::list<sAITarget> CurrentTargets;
  std::vector<cCity*> DoNotAttackCities;
  std::vector<cCity*> ExtraCitiesToGarrison;
  std::list<std::pair<int, int>> SeaZonesToPatrol;  // {sea-zone ID, value}
  std::list<int> PurchaseQueue;
  int FortLevelToHoldAtAllCost = 5;
  int DesiredLandForcesStructure[5] = {10, 20, 30, 20, 10};
  int DesiredTechLevels[7] = {1, 1, 1, 1, 1, 1, 0};
  int DesiredStrategicMovementPoints = 0;
  int NewUnitPurchasePreferences[14] = {10, 10, 5, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0};
  sPurchaseChoice NewUnitPurchaseData[3];  // land, air, naval
  int MultipleSideAttackPreferences[3] = {5, 3, 4};
  int OneSideAttackPreferences[3] = {4, 2, 2};
  int AllianceEntryPolicy = 0;
  std::list<int> CountriesToPress;
  bool TransportsUnitsToFrontsBySea = false;
  float MinRatioToPatchFront = 2.5f;
  int MaxUnitCountOnFront = 15;
  int MaxCoveringUnitDistance = 3;
  int MaxSafeMoveCost = 5;
  float ShoreBombardmentSingleUse[2] = {1.0f, 1.0f};
  int CarrierTargetsPriorities[9] = {90, 80, 70, 60, 50, 40, 30, 20, 10};
  int DoNotAttackCitiesMode = 0;
  float SeaZoneToPatrolEnemyBomberMaxValue = 90.0f;
  float MaxPPPerUnitInInitialReinforcement = 60.0f;
  float SafeDistanceMultiplierForAirUnitWithdraw = 0.7f;
  int CoastDefense_ChanceForPatrolWhenEnemyShipPresent[6] = {75, 75, 75, 75, 100, 100};
  bool OverrideNavalSupremacy = false;

  // The value paired with the zone in SeaZonesToPatrol, 0 when absent.
  int getSeaZonePatrolValue(int seaZoneId) const;
  // Appends (zone, value) to SeaZonesToPatrol unless that pair is there;
  // true when appended.
  bool addSeaZoneToPatrol(int value, int seaZoneId);

  // Removes every CurrentTargets entry equal to the triple.
  void removeCurrentTarget(int column, int row, int value);
  // Removes from ObligatorySeaInvasionTargets every city the country itself
  // controls or whose controller is not at war with it.
  void pruneObligatoryTargets(int countryId);

  // What a value set during play keeps: exactly what its field of
  // "ai_data.csv" carries with `decimals` digits after the point, so that a
  // saved game reads back the value the running game holds.
  static float heldAsInFile(float value, int decimals);
};

// Calls `visit(range, field)` for every number of a country's block of
// "ai_data.csv" that has a range of its own (saved_ranges.h): `field` is a
// reference to the int or float. The world's invariants check them; the
// reader and the events' effects keep to the same ranges.
template <class Data, class Visit>
void forEachRangedAiField(Data& d, Visit&& visit) {
  namespace r = saved_range;
  visit(r::kAiWeight, d.MaxNumberOfFrontsForSeaInvasion);
  visit(r::kAiWeight, d.FortLevelToHoldAtAllCost);
  for (auto& v : d.DesiredLandForcesStructure) visit(r::kAiPerCent, v);
  for (auto& v : d.DesiredTechLevels) visit(r::kAiDesiredTechLevel, v);
  visit(r::kAiDesiredStrategicMovePoints, d.DesiredStrategicMovementPoints);
  for (auto& v : d.NewUnitPurchasePreferences) visit(r::kAiWeight, v);
  for (auto& p : d.NewUnitPurchaseData) visit(r::kAiRatio, p.price);
  for (auto& v : d.MultipleSideAttackPreferences) visit(r::kAiWeight, v);
  for (auto& v : d.OneSideAttackPreferences) visit(r::kAiWeight, v);
  visit(r::kAiRatio, d.MinRatioToPatchFront);
  visit(r::kAiWeight, d.MaxUnitCountOnFront);
  visit(r::kAiWeight, d.MaxCoveringUnitDistance);
  visit(r::kAiWeight, d.MaxSafeMoveCost);
  for (auto& v : d.CarrierTargetsPriorities) visit(r::kAiWeight, v);
  visit(r::kAiRatio, d.SeaZoneToPatrolEnemyBomberMaxValue);
  visit(r::kAiRatio, d.MaxPPPerUnitInInitialReinforcement);
  visit(r::kAiRatio, d.SafeDistanceMultiplierForAirUnitWithdraw);
  for (auto& v : d.CoastDefense_ChanceForPatrolWhenEnemyShipPresent) visit(r::kAiPerCent, v);
  for (auto& v : d.ShoreBombardmentSingleUse) visit(r::kAiShoreBombardmentSingleUse, v);
}
