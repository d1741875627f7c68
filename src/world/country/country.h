#pragma once
// One state of the game: alliance and political position, economy, research,
// nuclear bombs, per-country unit-type names, flag and unit-skin pictures, the
// computer opponent's parameters and its own copy of the game rules.
// Countries are numbered from 1; the game keeps ID k at element k - 1.
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/game_lock.h"
#include "rules/consts.h"
#include "world/country/country_ai_data.h"
#include "world/country/report_texts.h"
#include "world/country/saved_ranges.h"

namespace vsk::gfx {
class Texture;
}
namespace vsk {
inline constexpr char kWhatTransportPoints[] = "a country's transport points";
}  // namespace vsk
class cCity;
class cUnit;
struct sTopographyGroup;

// A country's units by type, each pair {in service, in production}: one
// array in the order the dialogs show them (land 0..6, air 22, 21, 20, naval
// 42, 41, 40, 43, 44, 45), one in type order (land 0..6, air 20..22, naval
// 40..45).
struct sUnitTypeCounts {
  int displayOrder[16][2] = {};
  int typeOrder[16][2] = {};
};

// Alliance codes: 0 neutral; 1, 2, 3 member of the Allies, Axis, Comintern;
// 4, 5, 6 leader of the same alliance.
enum eAlliance : int {
  kNeutral = 0,
  kAllies = 1,
  kAxis = 2,
  kComintern = 3,
  kAlliesLeader = 4,
  kAxisLeader = 5,
  kCominternLeader = 6,
};

// Orientation: 0 firm democracy, 1 nationalist regime, 2 communist regime,
// 3 pro-allied, 4 pro-axis, 5 pro-communist.
enum eOrientation : int {
  kFirmDemocracy = 0,
  kNationalistRegime = 1,
  kCommunistRegime = 2,
  kProAllied = 3,
  kProAxis = 4,
  kProCommunist = 5,
};

// Technology tracks of techLevel, techInvestment and techProgress.
enum eTech : int {
  kTechArtillery = 0,
  kTechTanks = 1,
  kTechDoctrine = 2,
  kTechAircraft = 3,
  kTechSubmarines = 4,
  kTechNavy = 5,
  kTechNuclear = 6,
  kTechCount = 7,
};

class cCountry {
 public:
  static constexpr int kNameLength = static_cast<int>(saved_range::kCountryName.most);  // characters kept of a name
  static constexpr int kUnitTypeSlots = 17;
  static constexpr int kSpecialDummy = 1;  // the specialFlags value of the dummy country

  cCountry();
  cCountry(const cCountry& other);  // copies everything but armySize
  cCountry& operator=(const cCountry&) = delete;
  ~cCountry();

  // --- alliance, orientation and order -------------------------------------
  bool isMemberOfAlliance(int code) const;
  bool isAlliedWith(int otherId) const;
  bool isInAnyAlliance() const;
  bool hasSameBloc(const cCountry& other) const;
  int getTargetAlliance() const;  // fatal for an unknown orientation
  bool isInOwnZoneOfInfluence() const;
  int getTurnOrderGroup() const;
  int getDeclareWarRow() const;
  int getDeclareWarColumn() const;
  void shiftOrientationAfterCoup(const cCountry& stager);
  bool isHumanControlled() const;
  bool isAtWarWith(int otherId) const;
  bool isAtWarWithAnyone() const;
  bool isDummy() const { return specialFlags == kSpecialDummy; }

  // --- texts (looked up in the text base) ----------------------------------
  void getAllianceText(std::wstring& out, bool capitalised) const;
  void getTargetAllianceText(std::wstring& out, bool capitalised) const;
  void getOrientationText(std::wstring& out, bool capitalised) const;
  void getZoneOfInfluenceText(std::wstring& out, bool capitalised) const;
  // The display name: the text of the key `name`, or `name` itself. The
  // result is a copy, so several names can go into one message.
  std::wstring getLocalizedName() const;

  // --- points --------------------------------------------------------------
  void addDiplomaticPoints(int amount);
  void addProductionPoints(double amount);
  void addStrategicMovePoints(int amount);
  // Changes the transport points in port by `amount` and those at sea in
  // convoys by `inConvoys`, as one change under the game lock: the info panel
  // shows them.
  void addTransportPoints(int amount, int inConvoys = 0);
  void addAmphibiousInvasionPoints(int amount);
  // Sets the production points held in their saved range (an income, an
  // upkeep or a loss beyond it stops at its end).
  void setProductionPoints(double value);

  // --- technology and unrest -----------------------------------------------
  int getTechLevel(int track) const;
  void setTechLevel(int track, int level);
  void setSocialUnrest(float value);
  int getMonthsToNextDoctrineLevel() const;

  // --- unit-type names, view, pictures -------------------------------------
  // Slot of a unit type in unitTypeNames, -1 for a type outside the table.
  static int unitTypeSlot(int unitType);
  // The slot's text; "Unknown" for a type outside the table; empty when unset.
  std::wstring getUnitTypeName(int unitType) const;
  void setUnitTypeName(int slot, std::wstring_view text);
  void setSavedView(float x, float y, float zoom);
  void setNamesFromCsv(std::wstring_view text);
  void setSkinName(std::wstring_view text);
  void loadUnitSkinTexture(std::wstring_view skinFolder);
  void loadFlagTexture(std::wstring_view scenarioName);
  // The country's flag, or the shared placeholder flag when it has none.
  vsk::gfx::Texture* getFlagTexture() const;

  // --- computer-opponent block ---------------------------------------------
  bool isExtraCityToGarrison(const cCity* city) const;
  void removeDoNotAttackCity(int column, int row);

  // --- queries and mass operations over units (country_units.cpp) ----------
  // Fighter cover over a hex: the range (hexes) comes from this country's
  // aircraft level, for its own and enemy fighters alike.
  int getAirCoverRange() const;
  int getOwnAirCover(int column, int row) const;
  int getEnemyAirCover(int column, int row) const;
  // Own cover over enemy cover; -1 when the enemy has none.
  float getAirSuperiorityRatio(int column, int row) const;
  // The fighter (land hex) or enemy carrier (sea hex) that intercepts an
  // air attack on the hex, or null.
  cUnit* findInterceptor(int column, int row) const;
  int getTotalTransportPoints() const;
  sUnitTypeCounts& countUnitsByType(sUnitTypeCounts& counts) const;
  // The controlled supply city of most production, else the controlled
  // normal city or port of most production; ties keep the earlier city.
  cCity* getMainCity() const;
  // The surrender test: at war, and no city that counts owned and held.
  bool hasLostAllCities() const;
  void killAllLandUnits();
  void killAllAirUnits();
  void killAllNavalUnits();
  // The country leaves the game (its surrender, an event): every unit of it
  // goes wherever it stands (on the map, aboard a ship, in the air, at sea,
  // in a reserve pool), its commanders are free and its convoys dropped.
  void removeAllUnits();
  void unfreezeAllUnits();
  void setFreezeLevelOfFrozenUnits(int turns);
  void transferNavalUnitsTo(int newCountryId);
  void transferAirUnitsTo(int newCountryId);
  // Leaves every war (optionally giving occupied hexes back); units on land
  // held against them go to their reserve.
  void makePeace(bool returnHexes);
  void recalculateUnitsVisibility();

  // --- turn jobs (country_jobs.cpp) -----------------------------------------
  // The country gives up: the winners' shares go into the report, its units,
  // queue entries, commanders and convoys go (removeAllUnits), the winner
  // annexes its land, its wars end and it becomes inactive.
  void surrender(sReportTexts& report);
  // Charges the upkeep of land and air units (on the map and queued); the
  // report, when given, gets the summary.
  void payUnitUpkeep(sReportTexts* report);
  void updateArmySize();
  // Collects the production of the cities; answers the report's text.
  std::wstring collectProductionIncome(sReportTexts& report);
  // Rolls the month's research and produces nuclear bombs; answers the text.
  std::wstring doMonthlyResearch(sReportTexts& report);
  void advanceLandDoctrine();
  void addAmphibiousPointsInUse();
  // The air points the carriers used go back into the pools; does the least
  // (nothing) until its body comes.
  void addCarrierAirPointsUsed();
  // Ports held by the country or an ally that a supply source reaches by rail.
  void findConnectedPorts(std::vector<cCity*>& out) const;
  // The first port city of a group cut off from every connected port that a
  // connected port reaches by sea; null when none.
  cCity* findIsolatedCities(const std::vector<cCity*>& connectedPorts) const;
  void connectIsolatedCitiesByConvoy();
  // Whether a land or air unit of the country stands where it could draw on
  // a supply convoy into the group: on a hex joined to one of the group's
  // cities over hexes the country or an ally holds (where its supply walks). A convoy into a group
  // without one is refused every impulse, so neither the player's automatic
  // convoys nor the computer's set one up.
  bool hasUnitsToSupplyIn(const sTopographyGroup& group) const;
  // Joins alliance 1..3 and takes over the wars of its members and leader.
  // False (logged, nothing changes but the entry) for an alliance outside
  // 1..3 or one without a leader.
  bool joinAlliance(int allianceId);
  // War both ways with every member and the leader of the alliance.
  void declareWarOnAlliance(int code);

  // --- clamped adders (diplomacy, scripted events) ---------------------------
  void changeAllianceEntry(int delta);       // result 0..100
  void changeSocialUnrest(float delta);      // result 0..100
  void changePoliticalStrength(int delta);   // result 0..100

  // --- fields ---------------------------------------------------------------
  int id = 0;
  bool isActive = true;
  std::wstring name;
  std::wstring skinsName;
  int alliance = 0;
  int orientation = 0;
  int zoneOfInfluence = 0;
  int allianceEntry = 0;
  int politicalStrength = 0;
  bool finishedTurn = false;
  bool humanControlled = false;
  int techLevel[kTechCount] = {};
  float socialUnrest = 0.0f;
  std::unique_ptr<std::wstring> unitTypeNames[kUnitTypeSlots];
  float savedViewX = 0.0f, savedViewY = 0.0f, savedViewZoom = -100.0f;
  std::shared_ptr<vsk::gfx::Texture> unitSkinTexture;
  std::shared_ptr<vsk::gfx::Texture> flagTexture;
  std::uint32_t colors[4] = {};
  double productionPoints = 0.0;
  int diplomaticPoints = 0;
  int strategicMovePoints = 0;
  vsk::GameField<int, vsk::kWhatTransportPoints> transportPoints = 0;
  int amphibiousPoints = 0;
  int strategicMovePointsMax = 0;
  vsk::GameField<int, vsk::kWhatTransportPoints> transportPointsInConvoys = 0;
  int amphibiousPointsTotal = 0;
  int techInvestment[kTechCount] = {0, 0, -1, 0, 0, 0, 0};
  int techProgress[kTechCount] = {0, 0, -1, 0, 0, 0, 0};
  int capitalX = 0, capitalY = 0;
  bool DoneDelayWarEntry = false;
  bool DoneHasteWarEntry = false;
  bool DoneParliamentaryElections = false;
  bool DoneTurnInOrientation = false;
  bool DoneExertPressureAxis = false;
  bool DoneExertPressureAllied = false;
  bool DoneExertPressureComintern = false;
  float warEconomy = 0.0f;
  int power = 0;
  int region = 0;
  int difficulty = 0;
  int nuclearBombs = 0;
  int dpGrowthPerMonth = 0;
  int monthsToDoctrineLevel[5] = {};
  sCountryAIData aiData;
  int pbemPlayerId = 0;
  float unitUpkeepModifier = 0.0f;
  int armySize = 0;
  int armySizeLevel = 0;
  float winterBattleModifier = 0.0f, winterMoveModifier = 0.0f;
  float mudBattleModifier = 0.0f, mudMoveModifier = 0.0f;
  float nuclearBombProgress = 0.0f;
  std::list<std::wstring> airshipAttackReports;
  std::map<cUnit*, int> temporarilyVisibleUnits;
  int specialFlags = 0;
  cConsts rules;
};

// The unit-skin folder that loadUnitSkinTexture is called with by the name
// setters ("UnitsDisplay/Skin"; empty until the settings set it).
void setUnitSkinFolder(std::wstring_view folder);
const std::wstring& unitSkinFolder();

// Calls `visit(range, field)` for every number of the country's saved record
// that has a range (saved_ranges.h), in the order of the record's columns;
// `field` is a reference to the int, float or double. The reader, the
// world's invariants and the tests go through the same list.
template <class Country, class Visit>
void forEachRangedField(Country& c, Visit&& visit) {
  namespace r = saved_range;
  visit(r::kAlliance, c.alliance);
  visit(r::kOrientation, c.orientation);
  visit(r::kZoneOfInfluence, c.zoneOfInfluence);
  visit(r::kAllianceEntry, c.allianceEntry);
  visit(r::kPoliticalStrength, c.politicalStrength);
  for (int t = 0; t < kTechCount; ++t) visit(t == kTechDoctrine ? r::kDoctrine : r::kTechLevel, c.techLevel[t]);
  visit(r::kProductionPoints, c.productionPoints);
  visit(r::kDiplomaticPoints, c.diplomaticPoints);
  visit(r::kStrategicMovePoints, c.strategicMovePoints);
  visit(r::kTransportPoints, c.transportPoints);
  visit(r::kAmphibiousPoints, c.amphibiousPoints);
  visit(r::kStrategicMovePointsMax, c.strategicMovePointsMax);
  visit(r::kTransportPointsInConvoys, c.transportPointsInConvoys);
  visit(r::kAmphibiousPointsTotal, c.amphibiousPointsTotal);
  for (int t = 0; t < kTechCount; ++t)
    if (t != kTechDoctrine) visit(r::kTechInvestment, c.techInvestment[t]);
  for (int t = 0; t < kTechCount; ++t)
    if (t != kTechDoctrine) visit(r::kTechProgress, c.techProgress[t]);
  visit(r::kSocialUnrest, c.socialUnrest);
  visit(r::kWarEconomy, c.warEconomy);
  visit(r::kDifficulty, c.difficulty);
  visit(r::kUpkeepModifier, c.unitUpkeepModifier);
  visit(r::kWeatherModifier, c.winterBattleModifier);
  visit(r::kWeatherModifier, c.winterMoveModifier);
  visit(r::kWeatherModifier, c.mudBattleModifier);
  visit(r::kWeatherModifier, c.mudMoveModifier);
  visit(r::kArmySizeLevel, c.armySizeLevel);
  visit(r::kCapitalPosition, c.capitalX);
  visit(r::kCapitalPosition, c.capitalY);
  visit(r::kPower, c.power);
  visit(r::kRegion, c.region);
  visit(r::kNuclearBombs, c.nuclearBombs);
  for (auto& m : c.monthsToDoctrineLevel) visit(r::kDoctrineMonths, m);
  visit(r::kPbemPlayer, c.pbemPlayerId);
  visit(r::kSpecialFlags, c.specialFlags);
}
