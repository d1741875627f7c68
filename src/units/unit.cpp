/*
 * Holds the behaviour common to all units and the small class-specific parts of land, air, naval
 * and harbour units. Units reach IDs, countries, commanders and scenario sizes through the global
 * unit host, which may be absent, so it is tested before use. A unit gets its kind from setType()
 * and its map position from placeOnHex(), which keeps unit and hex pointing at each other. On
 * destruction the derived class detaches the unit first, then the base class makes the host forget
 * it.
 */
#include "units/unit.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/fatal.h"
#include "core/format.h"
#include "core/text.h"
#include "core/textbase.h"
#include "framework/game_lock.h"
#include "platform/presentation.h"
#include "units/fleet.h"
#include "units/saved_unit_ranges.h"
#include "units/unit_host.h"
#include "world/country/commander.h"
#include "world/map.h"
#include "world/world_host.h"

// Operations whose bodies belong to the movement, action, combat and drawing
// code are given their least behaviour here (nothing marked, no action
// possible, nothing drawn); that code replaces them as it lands.

int unitKindOfType(int type) {
  // The type numbers have gaps, and a number in a gap gives -1, which setType() takes as unknown.
  if ((type >= 0 && type <= 6) || type == unit_type::kMulberry) return kUnitKindLand;
  if (type >= 20 && type <= 22) return kUnitKindAir;
  if (type >= 40 && type <= 45) return kUnitKindNaval;
  return -1;
}

// The position in the table is the special kind's number, so entries must keep their order, and a
// new one needs the upper bound of 10 raised with it. Null tells getTypeName() that there is no
// special name.
const char* navalSpecialKindKey(int specialKind) {
  static const char* const kKeys[] = {
      "nuk_light_carrier",    "nuk_escort_carrier", "nuk_fleet_carrier",    "nuk_small_battleship",
      "nuk_battlecruiser",    "nuk_super_battleship", "nuk_heavy_cruiser",  "nuk_light_cruiser",
      "nuk_auxiliary_cruiser", "nuk_coastal_submarine", "nuk_long_range_submarine"};
  if (specialKind < 0 || specialKind > 10) return nullptr;
  return kKeys[specialKind];
}

// ---------------------------------------------------------------------------
// cUnit

cUnit::cUnit() = default;

// Runs after the derived destructors, so the host may use the pointer only as a cUnit by now.
// Unlike detachUnit(), this call is made even while the host is being destroyed.
cUnit::~cUnit() {
  if (cUnitHost* host = unitHost()) host->forgetUnit(this);
}

bool cUnit::tryToIntercept(cUnit*, sCombatResultInfo*) { return false; }
void cUnit::updateEffectiveness() {}
void cUnit::receiveAttack(sCombatResultInfo*, cUnit*, cHex*) {}
void cUnit::kill() {}

// The whole structure is reset, so options left from an earlier query vanish and only the current
// type is reported.
void cUnit::getTypeUpgradeOptions(sTypeUpgradeInfo* info) {
  if (!info) return;
  *info = sTypeUpgradeInfo{};
  info->currentType = type;
}

// The type is stored even when it is unknown, while the kind keeps its former value. Type 44 gives
// the naval kind; type 30 changes no kind and raises the warning.
void cUnit::setType(int newType) {
  type = newType;
  const int k = unitKindOfType(newType);
  if (k >= 0) {
    kind = k;
    return;
  }
  const std::wstring text = vsk::format("DBGINF: Unknown unit type (%d) for unit %s (ID=%d)", newType, name, id);
  vsk::logLine(text);
  vsk::presentation().warningBox(L"DBG WARNING", text);
}

void cUnit::setName(std::wstring_view newName) {
  name.assign(newName.substr(0, std::min<std::size_t>(newName.size(), kMaxNameLength)));
}

// Clears the commander in range as well, also when the new commander is null.
void cUnit::setCommander(cCommander* newCommander) {
  commander = newCommander;
  commanderInRangeId = -1;
}

cCountry* cUnit::getCountry() const {
  const cUnitHost* host = unitHost();
  return host ? host->getCountry(countryId) : nullptr;
}

// The commander in range is kept as an ID, with -1 for none, and looked up at each call, so no
// pointer to him is stored.
cCommander* cUnit::getCommanderInRange() const {
  const cUnitHost* host = unitHost();
  return host && commanderInRangeId >= 0 ? host->findCommanderById(commanderInRangeId) : nullptr;
}

void cUnit::setCommanderInRange(int commanderId) { commanderInRangeId = commanderId; }

void cUnit::setCommanderInRange(const cCommander* inRange) { commanderInRangeId = inRange ? inRange->id : -1; }

// The sum is made in long long so that it cannot overflow an int before it is brought into range.
// The result is the stored value, which may be less than the plain sum.
int cUnit::addExperience(int amount) {
  experience = saved_range::kUnitExperience.heldInt(static_cast<long long>(experience) + amount);
  return experience;
}

void cUnit::addLevel(int delta) {
  auto* unit = dynamic_cast<cJednostka*>(this);
  if (!unit) return;
  // The level stays in its record's range: a unit at the top gains no more.
  const int next = saved_range::kUnitLevel.heldInt(static_cast<long long>(unit->level) + delta);
  // At the limit of the range nothing has changed, so the effectiveness is not worked out again.
  if (next == unit->level) return;
  unit->level = next;
  updateEffectiveness();
}

// Moves the unit only to an empty hex inside the map; otherwise nothing changes, and the caller is
// not told. A unit already standing on the target counts as occupying it.
void cUnit::placeOnHex(int x, int y) {
  vsk::checkGameWrite("a unit's place");
  cMap* map = currentMap();
  if (!map || !map->isInside(x, y)) return;
  cHex* target = map->getHex(x, y);
  if (target->unit) return;
  // A unit that is off the map has no old hex to clear. The check on the occupant keeps another
  // unit in place when the coordinates are out of date.
  if (map->isInside(hexX, hexY)) {
    cHex* old = map->getHex(hexX, hexY);
    if (old->unit == this) old->setUnit(nullptr);
  }
  hexX = x;
  hexY = y;
  target->setUnit(this);
}

cCity* cUnit::getCityOnHex() const {
  const cUnitHost* host = unitHost();
  return host ? host->getNearestCityAt(hexX, hexY) : nullptr;
}

std::wstring unitTypeName(int type) {
  const char* key = "unit_subtype_unknown";
  switch (type) {
    case 0: case 1: key = "unit_subtype_infantry_size_%i"; break;
    case 2: case 3: key = "unit_subtype_mechanized_size_%i"; break;
    case 4: case 5: key = "unit_subtype_armoured_size_%i"; break;
    case 6: key = "unit_subtype_airborne_size_%i"; break;
    case 20: key = "unit_subtype_air_fighter"; break;
    case 21: key = "unit_subtype_tactical_bomber"; break;
    case 22: key = "unit_subtype_strategic_bomber"; break;
    case 40: key = "unit_subtype_aircraft_carrier"; break;
    case 41: key = "unit_subtype_battleship"; break;
    case 42: key = "unit_subtype_cruiser"; break;
    case 43: key = "unit_subtype_submarine"; break;
    case 44: key = "unit_subtype_cargo"; break;
    case 45: key = "unit_subtype_amphibious"; break;
    default: break;
  }
  const std::wstring text = textBase().getText(key);
  // Only types 0 to 6 have "%i" in their key. Without this return the replace below would get npos
  // as its position and throw for the others.
  if (type < 0 || type > 6) return text;
  // Divisions and the airborne take the scenario's small-unit size, corps the
  // large one.
  const bool corps = type == 1 || type == 3 || type == 5;
  const cUnitHost* host = unitHost();
  const int size = host ? (corps ? host->getLargeUnitsSize() : host->getSmallUnitsSize()) : 0;
  // The size by its name ("Motorised division", "Infantry corps") where the
  // text base names it, under the key with the size in place of its "%i";
  // the class with the size index otherwise.
  std::string sized(key);
  // For type 3 and a large-unit size of 2 the key becomes "unit_subtype_mechanized_size_2"; if the
  // text base lacks it, the general text is formatted with 2.
  sized.replace(sized.find("%i"), 2, std::to_string(size));
  if (const wchar_t* named = vsk::knownText(sized)) return named;
  return vsk::format(text, size);
}

// A ship's special kind takes precedence over its type. An invalid special kind is logged, and the
// name then falls back to the type's.
std::wstring cUnit::getTypeName() const {
  if (kind == kUnitKindNaval) {
    const int special = specialKindOf(*this);
    if (const char* key = navalSpecialKindKey(special)) return textBase().getText(key);
    if (special != kNavalSpecialKindNone) vsk::logLine(L"ERROR: invalid naval unit kind, kraszkraszkrasz");
  }
  return unitTypeName(type);
}

int cUnit::specialKindOf(const cUnit& unit) {
  const auto* ship = dynamic_cast<const cJednostkaMorska*>(&unit);
  return ship ? ship->specialKind : kNavalSpecialKindNone;
}



// ---------------------------------------------------------------------------
// cJednostka

void cJednostka::setSupplySourceX(int x) { supplySourceX = x; }
void cJednostka::setSupplySourceY(int y) { supplySourceY = y; }
// Held where land_units.csv and air_units.csv take it.
void cJednostka::setSupplyLevel(int value) { supplyLevel = saved_range::kUnitSupplyLevel.heldInt(value); }
void cJednostka::addActionPoints(int delta) { actionPoints += delta; }
void cJednostka::setStartingActionPoints(int points) { startingActionPoints = points; }

// Only land units have a freeze time; for other units this just resets the action points.
void cJednostka::unfreeze() {
  if (auto* land = dynamic_cast<cJednostkaLadowa*>(this)) land->freezeTime = 0;
  resetActionPoints();
}

// ---------------------------------------------------------------------------
// cJednostkaLadowa

cJednostkaLadowa::cJednostkaLadowa() : cJednostkaLadowa(kWithoutId) {
  // The delegated constructor has already set the ID to -1, which stays if there is no host. The
  // kWithoutId form takes no number from the host's sequence.
  if (cUnitHost* host = unitHost()) id = host->takeNextLandUnitId();
}

cJednostkaLadowa::cJednostkaLadowa(sWithoutId) {
  const cUnitHost* host = unitHost();
  id = -1;
  turnsWithoutSupply = 1;
  // A new unit starts with the full paradrop interval counted, as if its last drop lay that far
  // back.
  turnsSinceParadrop = host ? host->getParadropInterval() : 0;
}

// The host is told while the land part of the object still exists. During the host's own
// destruction the call is skipped, because its lists are being taken down.
cJednostkaLadowa::~cJednostkaLadowa() {
  if (cUnitHost* host = unitHost(); host && !host->isDestroying()) host->detachUnit(this);
}

void cJednostkaLadowa::setActionPoints(int points) { actionPoints = points; }
int cJednostkaLadowa::getStrength() { return strength; }
void cJednostkaLadowa::addStrength(int delta) {
  vsk::checkGameWrite("a unit's strength");
  strength += delta;
}

// Effectiveness is a percentage: a strength value of 8 at 75 gives 6.
float cJednostkaLadowa::getEffectiveStrengthValue() {
  return getStrengthValue() * static_cast<float>(effectiveness) / 100.0f;
}


void cJednostkaLadowa::setStrength(int value) {
  vsk::checkGameWrite("a unit's strength");
  strength = value;
}


// ---------------------------------------------------------------------------
// cMulberry

cMulberry::cMulberry() = default;

// Puts the number in place of the first "%i" or "%d" by plain replacement, so other percent signs
// stay as they are. npos is the largest size_t, so the minimum picks whichever mark exists. The
// cut comes last, so that the number counts towards the length limit.
std::wstring cMulberry::nameFor(std::wstring_view typeName, int number) {
  std::wstring name(typeName);
  const size_t i = name.find(L"%i"), d = name.find(L"%d");
  const size_t at = std::min(i, d);
  if (at != std::wstring::npos) name.replace(at, 2, std::to_wstring(number));
  if (name.size() > static_cast<size_t>(cUnit::kMaxNameLength)) name.resize(cUnit::kMaxNameLength);
  return name;
}

// The harbour ignores the source it is given and keeps -1 in both coordinates.
void cMulberry::setSupplySourceX(int) { supplySourceX = -1; }
void cMulberry::setSupplySourceY(int) { supplySourceY = -1; }

// The requested level is ignored: the harbour takes its country's maximum, held in the saved
// range, and keeps its old level when there is no host.
void cMulberry::setSupplyLevel(int) {
  const cUnitHost* host = unitHost();
  supplyLevel = host ? saved_range::kUnitSupplyLevel.heldInt(host->getMaximumSupplyOf(countryId)) : supplyLevel;
}

// All the action point setters store 0, so code that hands out points to units in general cannot
// make the harbour act.
void cMulberry::addActionPoints(int) { actionPoints = 0; }
void cMulberry::setStartingActionPoints(int) { startingActionPoints = 0; }
void cMulberry::setActionPoints(int) { actionPoints = 0; }
void cMulberry::resetActionPoints() { actionPoints = 0; }
void cMulberry::getTypeUpgradeOptions(sTypeUpgradeInfo* info) { cUnit::getTypeUpgradeOptions(info); }
bool cMulberry::canMergeInto(cJednostka*) { return false; }
vsk::Refusal cMulberry::swapRefusal(const cJednostka*) { return vsk::Refusal::kSwapHarbour; }

// ---------------------------------------------------------------------------
// cJednostkaLotnicza

cJednostkaLotnicza::cJednostkaLotnicza() : cJednostkaLotnicza(kWithoutId) {
  if (cUnitHost* host = unitHost()) id = host->takeNextAirUnitId();
}

cJednostkaLotnicza::cJednostkaLotnicza(sWithoutId) { id = -1; }

cJednostkaLotnicza::~cJednostkaLotnicza() {
  if (cUnitHost* host = unitHost(); host && !host->isDestroying()) host->detachUnit(this);
}


// ---------------------------------------------------------------------------
// cJednostkaMorska

cJednostkaMorska::cJednostkaMorska() = default;

cJednostkaMorska::~cJednostkaMorska() {
  cUnitHost* host = unitHost();
  // While the host is being destroyed the carried unit may be gone already, so this return must
  // come before carriedUnit is read.
  if (!host || host->isDestroying()) return;
  // The carried unit is not deleted with its ship, so its pointer back is cleared, but only if it
  // has not been given to another ship.
  if (carriedUnit && carriedUnit->transporter == this) carriedUnit->transporter = nullptr;
  host->detachUnit(this);
  host->forgetShip(this);
}

void cJednostkaMorska::findCommanderInRange() {}
void cJednostkaMorska::updateEffectiveness() {}
int cJednostkaMorska::computeMoveRange(bool) { return 0; }
