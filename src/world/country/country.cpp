/*
 * Answers questions about one country's alliance, orientation and wars, and changes its points,
 * technology, names and pictures. Political answers reduce the raw alliance or orientation code to
 * a number 1..3 through two helpers, so a leader compares equal to a member and a firm regime
 * equal to its "pro" variant. Questions about other countries go through the world host, the
 * country lookup or the relations table, and have a fixed answer when there is no host. Point
 * changes are held to their saved ranges and then refresh the resource display. The name setters
 * load the unit picture from a shared folder setting, which has to be set before they run.
 */
#include "world/country/country.h"

#include <algorithm>

#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "platform/presentation.h"
#include "world/country/relations.h"
#include "world/country/country_services.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/world_host.h"

namespace {

// Shared by all countries. Changing it does not reload pictures already held; a country picks it
// up at its next name or skin change.
std::wstring gUnitSkinFolder;

// Counts wchar_t units, not visible characters. Shorter text is kept whole.
std::wstring clipName(std::wstring_view text) {
  return std::wstring(text.substr(0, std::min<std::size_t>(text.size(), cCountry::kNameLength)));
}

// The alliance (1..3) of an alliance code, 0 for neutral or unknown codes.
int allianceOf(int code) {
  // Members and leaders fold onto the same number, so 2 and 5 both give 2. Callers must treat 0 as
  // "no alliance" before comparing, or two neutrals would look allied.
  if (code >= 1 && code <= 3) return code;
  if (code >= 4 && code <= 6) return code - 3;
  return 0;
}

// The bloc (alliance 1..3) an orientation points to, 0 for an unknown one.
int blocOf(int orientation) {
  // A firm regime and its "pro" variant share a bloc: orientations 1 and 4 both give 2.
  switch (orientation) {
    case 0: case 3: return 1;
    case 1: case 4: return 2;
    case 2: case 5: return 3;
    default: return 0;
  }
}

}  // namespace

void setUnitSkinFolder(std::wstring_view folder) { gUnitSkinFolder = folder; }
const std::wstring& unitSkinFolder() { return gUnitSkinFolder; }

cCountry::cCountry() = default;

// Fields are listed by hand, so a new one must be added here or the copy silently keeps its
// default. Textures are shared with the source, and the city and unit pointers in the copied
// containers still refer to the same objects. The army size starts again at 0.
cCountry::cCountry(const cCountry& o)
    : id(o.id),
      isActive(o.isActive),
      name(o.name),
      skinsName(o.skinsName),
      alliance(o.alliance),
      orientation(o.orientation),
      zoneOfInfluence(o.zoneOfInfluence),
      allianceEntry(o.allianceEntry),
      politicalStrength(o.politicalStrength),
      finishedTurn(o.finishedTurn),
      humanControlled(o.humanControlled),
      socialUnrest(o.socialUnrest),
      savedViewX(o.savedViewX),
      savedViewY(o.savedViewY),
      savedViewZoom(o.savedViewZoom),
      unitSkinTexture(o.unitSkinTexture),
      flagTexture(o.flagTexture),
      productionPoints(o.productionPoints),
      diplomaticPoints(o.diplomaticPoints),
      strategicMovePoints(o.strategicMovePoints),
      transportPoints(o.transportPoints),
      amphibiousPoints(o.amphibiousPoints),
      strategicMovePointsMax(o.strategicMovePointsMax),
      transportPointsInConvoys(o.transportPointsInConvoys),
      amphibiousPointsTotal(o.amphibiousPointsTotal),
      capitalX(o.capitalX),
      capitalY(o.capitalY),
      DoneDelayWarEntry(o.DoneDelayWarEntry),
      DoneHasteWarEntry(o.DoneHasteWarEntry),
      DoneParliamentaryElections(o.DoneParliamentaryElections),
      DoneTurnInOrientation(o.DoneTurnInOrientation),
      DoneExertPressureAxis(o.DoneExertPressureAxis),
      DoneExertPressureAllied(o.DoneExertPressureAllied),
      DoneExertPressureComintern(o.DoneExertPressureComintern),
      warEconomy(o.warEconomy),
      power(o.power),
      region(o.region),
      difficulty(o.difficulty),
      nuclearBombs(o.nuclearBombs),
      dpGrowthPerMonth(o.dpGrowthPerMonth),
      aiData(o.aiData),
      pbemPlayerId(o.pbemPlayerId),
      unitUpkeepModifier(o.unitUpkeepModifier),
      armySize(0),
      armySizeLevel(o.armySizeLevel),
      winterBattleModifier(o.winterBattleModifier),
      winterMoveModifier(o.winterMoveModifier),
      mudBattleModifier(o.mudBattleModifier),
      mudMoveModifier(o.mudMoveModifier),
      nuclearBombProgress(o.nuclearBombProgress),
      airshipAttackReports(o.airshipAttackReports),
      temporarilyVisibleUnits(o.temporarilyVisibleUnits),
      specialFlags(o.specialFlags),
      rules(o.rules) {
  // Arrays cannot be copied in the list above without naming every element, so they are filled
  // here, over their in-class defaults.
  std::copy(std::begin(o.techLevel), std::end(o.techLevel), techLevel);
  std::copy(std::begin(o.colors), std::end(o.colors), colors);
  std::copy(std::begin(o.techInvestment), std::end(o.techInvestment), techInvestment);
  std::copy(std::begin(o.techProgress), std::end(o.techProgress), techProgress);
  std::copy(std::begin(o.monthsToDoctrineLevel), std::end(o.monthsToDoctrineLevel), monthsToDoctrineLevel);
  // The names are owned through unique_ptr, so the copy gets strings of its own; an unset slot
  // stays null.
  for (int i = 0; i < kUnitTypeSlots; ++i)
    if (o.unitTypeNames[i]) unitTypeNames[i] = std::make_unique<std::wstring>(*o.unitTypeNames[i]);
}

cCountry::~cCountry() = default;

// --- alliance, orientation and order ---------------------------------------

bool cCountry::isMemberOfAlliance(int code) const {
  // Tested before the equality, so a neutral country is a member of nothing, even when asked about
  // code 0.
  if (alliance == 0) return false;
  if (alliance == code) return true;
  // Member and leader codes of one alliance are 3 apart. A member with alliance 2 therefore
  // answers true for code 5, and a leader with 5 answers true for code 2.
  if (code >= 1 && code <= 3) return alliance == code + 3;
  if (code >= 4 && code <= 6) return alliance == code - 3;
  return false;
}

bool cCountry::isAlliedWith(int otherId) const {
  if (otherId < 1) {
    vsk::logLine(L"ERROR: Country ID parameter was 0 while checking alliance!");
    return false;
  }
  // Precedes the neutrality test, so even a neutral country counts as allied with itself.
  if (otherId == id) return true;
  // A country in no alliance has no ally: the other country is not looked up.
  const int a = allianceOf(alliance);
  if (a == 0) return false;
  const cCountry* other = countryById(otherId);
  // An ID that finds no country gives false. Both codes are folded, so a leader (4) and a member
  // (1) are allies.
  return other && a == allianceOf(other->alliance);
}

bool cCountry::isInAnyAlliance() const {
  const int a = allianceOf(alliance);
  if (a == 0) return false;
  if (cWorldHost* host = worldHost()) {
    // The list may hold null entries. The answer comes from the listed countries, so this country
    // counts only if it, or another of its alliance, is in the list.
    for (const cCountry* c : host->getCountries())
      if (c && allianceOf(c->alliance) == a) return true;
    return false;
  }
  return true;  // no game: this country itself is a member
}

bool cCountry::hasSameBloc(const cCountry& other) const {
  const int a = blocOf(orientation);
  // The zero test keeps two countries with unknown orientations from matching each other.
  return a != 0 && a == blocOf(other.orientation);
}

int cCountry::getTargetAlliance() const {
  const int a = blocOf(orientation);
  if (a == 0) vsk::fatalError(countryText("error_in_returning_target_alliance:_orientation_not_specified"), 1);
  return a;
}

bool cCountry::isInOwnZoneOfInfluence() const {
  const int a = blocOf(orientation);
  return a != 0 && zoneOfInfluence == a;
}

int cCountry::getTurnOrderGroup() const {
  // The order differs from the alliance numbering: Axis first, then Allies, Comintern, and last
  // neutral or unknown codes.
  switch (alliance) {
    case 2: case 5: return 1;
    case 1: case 4: return 2;
    case 3: case 6: return 3;
    default: return 4;
  }
}

int cCountry::getDeclareWarRow() const {
  // There are nine rows. For codes 1..6 the row is 6 minus the code, so leaders come first;
  // neutrals follow at 9 minus their bloc. A neutral pro-axis country (orientation 4, bloc 2) gets
  // row 7.
  switch (alliance) {
    case 6: return 0;
    case 5: return 1;
    case 4: return 2;
    case 3: return 3;
    case 2: return 4;
    case 1: return 5;
    case 0:
      switch (blocOf(orientation)) {
        case 3: return 6;
        case 2: return 7;
        case 1: return 8;
        default:
          vsk::fatalError(countryText("error_in_returning_row_for_declare_war_table:_unknown_orientation"), 1);
      }
    default:
      vsk::fatalError(countryText("error_in_returning_row_for_declare_war_table:_unknown_alliance"), -1);
  }
}

int cCountry::getDeclareWarColumn() const {
  // There are six columns, fewer than the rows: only leaders have columns of their own. Ordinary
  // members and neutrals share the last three by orientation, at 6 minus the bloc, so a pro-axis
  // country that leads nothing gets column 4.
  switch (alliance) {
    case 6: return 0;
    case 5: return 1;
    case 4: return 2;
    default:
      switch (blocOf(orientation)) {
        case 3: return 3;
        case 2: return 4;
        case 1: return 5;
        default:
          vsk::fatalError(countryText("error_in_returning_column_for_declare_war_table:_unknown_orientation"), 1);
      }
  }
}

void cCountry::shiftOrientationAfterCoup(const cCountry& stager) {
  // Rows: the stager's orientation; columns: this country's; -1 unchanged.
  static constexpr int kTable[6][6] = {
      {-1, 4, 5, 0, 3, 3}, {3, -1, 5, 4, 1, 4}, {3, 4, -1, 5, 5, 2},
      {3, 4, 5, -1, 3, 3}, {3, 4, 5, 4, -1, 4}, {3, 4, 5, 5, 5, -1},
  };
  // Both values index the table, so either one outside 0..5 leaves the orientation as it is.
  const int s = stager.orientation;
  if (s < 0 || s > 5 || orientation < 0 || orientation > 5) return;
  // One coup moves the country one step. Under a firm democracy (row 0) a nationalist regime goes
  // 1 to 4, then 4 to 3, then 3 to 0 over three coups. A stager that is itself only pro-allied
  // (row 3) brings it no further than 3.
  const int to = kTable[s][orientation];
  if (to >= 0) orientation = to;
}

bool cCountry::isHumanControlled() const {
  cWorldHost* host = worldHost();
  // In a play-by-email game a neutral country reports false even when its own flag is set, so
  // callers should ask here and not read the field.
  if (host && host->isPbemGame() && alliance == 0) return false;
  return humanControlled;
}

bool cCountry::isAtWarWith(int otherId) const {
  cWorldHost* host = worldHost();
  if (!host) return false;
  return host->getRelations().isAtWar(id, otherId);
}

bool cCountry::isAtWarWithAnyone() const {
  cWorldHost* host = worldHost();
  if (!host) return false;
  const cRelations& r = host->getRelations();
  // Country IDs start at 1, so the upper bound is inclusive.
  for (int k = 1; k <= r.count(); ++k)
    if (r.isAtWar(id, k)) return true;
  return false;
}

// --- texts ------------------------------------------------------------------

void cCountry::getAllianceText(std::wstring& out, bool cap) const {
  switch (allianceOf(alliance)) {
    case 1: out = countryText(cap ? "allies2" : "allies"); break;
    case 2: out = countryText(cap ? "axis2" : "axis"); break;
    case 3: out = countryText(cap ? "comintern2" : "comintern"); break;
    // Unknown alliance codes read as neutral here, because they fold to 0 as well.
    default: out = countryText(cap ? "neutral_countries2" : "neutral_countries"); break;
  }
}

void cCountry::getTargetAllianceText(std::wstring& out, bool cap) const {
  switch (blocOf(orientation)) {
    case 1: out = countryText(cap ? "allies2" : "allies"); break;
    case 2: out = countryText(cap ? "axis2" : "axis"); break;
    case 3: out = countryText(cap ? "comintern2" : "comintern"); break;
    default: out = countryText("hey,_error!"); break;
  }
}

void cCountry::getOrientationText(std::wstring& out, bool cap) const {
  switch (orientation) {
    case 0: out = countryText(cap ? "firm_democracy2" : "firm_democracy"); break;
    case 1: out = countryText(cap ? "nationalist_regime2" : "nationalist_regime"); break;
    case 2: out = countryText(cap ? "communist_regime2" : "communist_regime"); break;
    case 3: out = cap ? L"Pro-allied" : L"pro-allied"; break;
    case 4: out = cap ? L"Pro-axis" : L"pro-axis"; break;
    case 5: out = cap ? L"Pro-communist" : L"pro-communist"; break;
    // An unknown orientation leaves the caller's string untouched, so it should hold something
    // sensible beforehand.
    default: break;
  }
}

void cCountry::getZoneOfInfluenceText(std::wstring& out, bool cap) const {
  static const char* const kPlain[4] = {"none", "allied", "axis", "comintern"};
  static const char* const kCap[4] = {"none2", "allied2", "axis2", "comintern2"};
  // The value indexes both tables; outside 0..3 the caller's string keeps its old text.
  if (zoneOfInfluence < 0 || zoneOfInfluence > 3) return;
  out = countryText(cap ? kCap[zoneOfInfluence] : kPlain[zoneOfInfluence]);
}

std::wstring cCountry::getLocalizedName() const {
  std::wstring text;
  // The stored name doubles as the lookup key, which is why the raw name is the fallback.
  if (!lookupCountryName(vsk::toUtf8(name), text)) return name;
  return text;
}

// --- points -------------------------------------------------------------------

// The points stay in their saved ranges (saved_ranges.h): a change that
// would take them past stops at the end.
void cCountry::addDiplomaticPoints(int amount) {
  // The sum is formed in long long, so a large amount cannot overflow int before the range is
  // applied.
  diplomaticPoints = saved_range::kDiplomaticPoints.heldInt(static_cast<long long>(diplomaticPoints) + amount);
  vsk::presentation().refreshResources();
}
// Goes through the setter, so additions get the same limits and display refresh as direct
// assignments.
void cCountry::addProductionPoints(double amount) { setProductionPoints(productionPoints + amount); }
void cCountry::setProductionPoints(double value) {
  productionPoints = saved_range::kProductionPoints.held(value);
  vsk::presentation().refreshResources();
}
void cCountry::addStrategicMovePoints(int amount) {
  strategicMovePoints = saved_range::kStrategicMovePoints.heldInt(static_cast<long long>(strategicMovePoints) + amount);
  vsk::presentation().refreshResources();
}
void cCountry::addTransportPoints(int amount, int inConvoys) {
  {
    // Points in port and points in convoys are each held to their own range, so one stopping at
    // its end does not alter the change to the other. Moving points to sea takes a negative amount
    // with a positive convoy count.
    transportPoints = saved_range::kTransportPoints.heldInt(static_cast<long long>(transportPoints) + amount);
    if (inConvoys != 0)
      transportPointsInConvoys = saved_range::kTransportPointsInConvoys.heldInt(
          static_cast<long long>(transportPointsInConvoys) + inConvoys);
  }
  vsk::presentation().refreshResources();
}
void cCountry::addAmphibiousInvasionPoints(int amount) {
  amphibiousPoints = saved_range::kAmphibiousPoints.heldInt(static_cast<long long>(amphibiousPoints) + amount);
  vsk::presentation().refreshResources();
}

// --- technology and unrest ------------------------------------------------------

int cCountry::getTechLevel(int track) const {
  // An invalid track reads as level 0, so a caller cannot tell it from an undeveloped one.
  return track >= 0 && track < kTechCount ? techLevel[track] : 0;
}

void cCountry::setTechLevel(int track, int level) {
  if (track < 0 || track >= kTechCount) return;
  // Doctrine has a range of its own; the other tracks share one.
  techLevel[track] = (track == kTechDoctrine ? saved_range::kDoctrine : saved_range::kTechLevel).heldInt(level);
}

void cCountry::setSocialUnrest(float value) { socialUnrest = std::clamp(value, 0.0f, 100.0f); }

int cCountry::getMonthsToNextDoctrineLevel() const {
  const int level = techLevel[kTechDoctrine];
  // The current level indexes the five waiting times, so levels 0..4 have an entry. Level 5 has no
  // next level and gives -1.
  if (level < 0 || level >= 5) return -1;
  return monthsToDoctrineLevel[level];
}

// --- unit-type names, view, pictures -----------------------------------------------

int cCountry::unitTypeSlot(int t) {
  // Packs the gapped type numbers into 17 consecutive slots: 0..6 stay, 20..22 become 7..9, 40..45
  // become 10..15 and 60 becomes 16. Type 43, for example, lands in slot 13. A new type needs a
  // free slot and a larger kUnitTypeSlots.
  if (t >= 0 && t <= 6) return t;
  if (t >= 20 && t <= 22) return t - 13;
  if (t >= 40 && t <= 45) return t - 30;
  if (t == 60) return 16;
  return -1;
}

std::wstring cCountry::getUnitTypeName(int unitType) const {
  const int slot = unitTypeSlot(unitType);
  if (slot < 0) return L"Unknown";
  return unitTypeNames[slot] ? *unitTypeNames[slot] : std::wstring();
}

// Takes a slot, whereas the getter takes a unit type. Type 21 must first be turned into slot 8;
// passed as it is, it would be out of range and ignored.
void cCountry::setUnitTypeName(int slot, std::wstring_view text) {
  if (slot < 0 || slot >= kUnitTypeSlots) return;
  unitTypeNames[slot] = std::make_unique<std::wstring>(text);
}

void cCountry::setSavedView(float x, float y, float zoom) {
  savedViewX = x;
  savedViewY = y;
  savedViewZoom = zoom;
}

void cCountry::setNamesFromCsv(std::wstring_view text) {
  name = clipName(text);
  // Has to precede the load, which builds the file name from the skin name. It also drops any
  // separate skin name set earlier, so setSkinName belongs after this call.
  skinsName = name;
  loadUnitSkinTexture(gUnitSkinFolder);
}

void cCountry::setSkinName(std::wstring_view text) {
  skinsName = clipName(text);
  loadUnitSkinTexture(gUnitSkinFolder);
}

void cCountry::loadUnitSkinTexture(std::wstring_view skinFolder) {
  // The old picture goes first, so every early return below leaves the country without one and not
  // with a picture of its former name.
  unitSkinTexture.reset();
  // Both names become path components: refuse anything but a plain name.
  if (skinFolder.empty() || !vsk::checkSafeName(skinFolder, "unit skin folder") ||
      !vsk::checkSafeName(skinsName, "country skin name"))
    return;
  const std::wstring path = L"data\\gfx\\[UnitsSkin]" + std::wstring(skinFolder) + L"\\units_" + skinsName + L".png";
  std::error_code ec;
  // With the error code the check does not throw; a path that cannot be examined counts as
  // missing.
  if (!std::filesystem::exists(vsk::fsPath(vsk::toNativePath(path)), ec)) return;
  unitSkinTexture = vsk::gfx::renderer().loadTexture(path);
}

void cCountry::loadFlagTexture(std::wstring_view scenarioName) {
  flagTexture.reset();
  if (!vsk::checkSafeName(name, "country name")) return;
  std::error_code ec;
  // An unsuitable scenario name only skips the scenario's own flag; the common folder is still
  // tried.
  if (vsk::isSafeName(scenarioName)) {
    const std::wstring path = L"data\\scenarios\\" + std::wstring(scenarioName) + L"\\Flags\\" + name + L".png";
    if (std::filesystem::exists(vsk::fsPath(vsk::toNativePath(path)), ec))
      flagTexture = vsk::gfx::renderer().loadTexture(path);
  }
  // Reached with no texture when the scenario has no flag file, or when loading it gave null.
  if (!flagTexture) {
    const std::wstring path = L"data\\gfx\\Flags\\" + name + L".png";
    if (std::filesystem::exists(vsk::fsPath(vsk::toNativePath(path)), ec))
      flagTexture = vsk::gfx::renderer().loadTexture(path);
  }
}

vsk::gfx::Texture* cCountry::getFlagTexture() const {
  // The pointer does not own the texture. Reloading the flag may destroy it, so callers should
  // fetch it again and not store it.
  if (flagTexture) return flagTexture.get();
  return placeholderFlag();
}

// --- computer-opponent block --------------------------------------------------------

bool cCountry::isExtraCityToGarrison(const cCity* city) const {
  const auto& v = aiData.ExtraCitiesToGarrison;
  // Compares addresses, so it must be the same city object, not an equal one.
  return std::find(v.begin(), v.end(), city) != v.end();
}

void cCountry::removeDoNotAttackCity(int column, int row) {
  cMap* m = currentMap();
  if (!m || !m->isInside(column, row)) return;
  // The list holds city pointers, so the position is first resolved through the current map.
  // Without a map, off the map or on a hex without a city, nothing changes.
  const cCity* city = m->getHex(column, row)->city;
  if (!city) return;
  auto& v = aiData.DoNotAttackCities;
  auto it = std::find(v.begin(), v.end(), city);
  // Erases the first match only; a city entered twice would stay listed once.
  if (it != v.end()) v.erase(it);
}

float sCountryAIData::heldAsInFile(float value, int decimals) {
  // Prints and reads back the value so that it is rounded as in the file: 2.456 with 2 decimals
  // becomes "2.46" and then 2.46f. Counts other than 2 and 4 use the six digits of "%f".
  const char* format = decimals == 2 ? "%.2f" : decimals == 4 ? "%.4f" : "%f";
  return static_cast<float>(vsk::cAtof(vsk::toUtf8(vsk::format(format, static_cast<double>(value)))));
}

int sCountryAIData::getSeaZonePatrolValue(int seaZoneId) const {
  // A zone may be listed with several values; the earliest entry wins.
  for (const auto& [zone, value] : SeaZonesToPatrol)
    if (zone == seaZoneId) return value;
  return 0;
}

bool sCountryAIData::addSeaZoneToPatrol(int value, int seaZoneId) {
  // Only an identical pair is refused. Adding value 3 and then 5 for zone 7 keeps both, and the
  // lookup goes on returning 3. The parameters come value first, while the stored pair has the
  // zone first.
  for (const auto& [zone, v] : SeaZonesToPatrol)
    if (zone == seaZoneId && v == value) return false;
  SeaZonesToPatrol.emplace_back(seaZoneId, value);
  return true;
}

// Does the least (nothing) until the carriers' air points come.
void cCountry::addCarrierAirPointsUsed() {}
