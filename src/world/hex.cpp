/*
 * Keeps one map cell's state consistent and answers what a country may do there. A cell is filled
 * from a byte record, changed through its setters and written back. A new owner or controller also
 * refreshes the border bits around the cell, and a new controller can break its railroad. Each
 * cell looks itself up in the current map; one that is not found there skips the border,
 * write-note and marked-list steps.
 */
#include "world/hex.h"

#include <cstring>

#include "framework/game_lock.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/map.h"
#include "world/world_host.h"

namespace {

// The current map when this hex is one of its cells, else null (the
// sea-battle grid and loose hexes have no map).
cMap* mapOf(const cHex* hex) {
  cMap* m = currentMap();
  return m && m->indexOf(hex) >= 0 ? m : nullptr;
}

// Low byte first, whatever the host's byte order: bytes 0x34, 0x12 give 0x1234.
std::uint16_t getU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
void putU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

// The -1 values mean none: no map position, no explosion running, no number to show with a mark.
cHex::cHex()
    : x(-1),
      y(-1),
      terrain(0),
      riverSides(0),
      borderFlags(0),
      spriteVariant(0),
      controller(0),
      owner(0),
      originalOwner(0),
      city(nullptr),
      combatEffect(-1),
      combatEffectFrame(0),
      reserved(0),
      seaNodeId(0),
      coastal(0),
      seaNodeMarker(0),
      fortLevel(0),
      weather(0),
      marks(0),
      markValue(-1),
      unit(nullptr),
      mudChance{},
      winterChance{},
      weatherZone(1),
      railroad(0),
      previousRailroad(0),
      railRepairCounter(0),
      visibility(0) {}

const char* cHex::terrainKey(int t) {
  static const char* const kKeys[8] = {"terrain_water", "terrain_plain", "terrain_forest", "terrain_rough",
                                       "terrain_swamp", "terrain_hill",  "terrain_mountain", "terrain_desert"};
  return t >= 0 && t < 8 ? kKeys[t] : "terrain_unknown";
}

const char* cHex::weatherKey(int w) {
  static const char* const kKeys[3] = {"weather_good", "weather_snow", "weather_mud"};
  return w >= 0 && w < 3 ? kKeys[w] : nullptr;
}

void cHex::readMapRecord(const std::uint8_t* r) {
  x = -1;
  y = -1;
  terrain = r[0];
  reserved = r[1];
  riverSides = r[2];
  seaNodeId = getU16(r + 3);
  spriteVariant = r[5];
  controller = r[6];
  owner = r[7];
  originalOwner = r[8];
  fortLevel = r[9];
  std::memcpy(mudChance, r + 10, 12);
  std::memcpy(winterChance, r + 22, 12);
  weather = r[34];
  coastal = r[35] & 1;
  // Bit 1 is stored inverted, set for weatherZone 0: a byte of 3 gives coastal 1 and weatherZone
  // 0.
  weatherZone = (r[35] & 2) ? 0 : 1;
  railroad = r[37];
  previousRailroad = r[37];
  railRepairCounter = r[38];
  // The record holds none of the following, so they start empty. The border bits need
  // updateBorderFlags once the neighbours are loaded too.
  city = nullptr;
  unit = nullptr;
  marks = 0;
  markValue = -1;
  borderFlags = 0;
  seaNodeMarker = 0;
}

void cHex::writeMapRecord(std::uint8_t* r) const {
  std::memset(r, 0, kMapRecordSize);
  r[0] = terrain;
  r[1] = reserved;
  r[2] = riverSides;
  putU16(r + 3, seaNodeId);
  r[5] = spriteVariant;
  r[6] = controller;
  r[7] = owner;
  r[8] = originalOwner;
  r[9] = fortLevel;
  std::memcpy(r + 10, mudChance, 12);
  std::memcpy(r + 22, winterChance, 12);
  r[34] = static_cast<std::uint8_t>(weather);
  putU16(r + 35, static_cast<std::uint16_t>((coastal ? 1 : 0) + (weatherZone ? 0 : 2)));
  // computeRailroadSprites turns a nonzero railroad into a picture code of 128 or more, so only
  // its presence is stored and the code must be built again after reading.
  r[37] = railroad != 0 ? 1 : 0;
  r[38] = railRepairCounter;
}

void cHex::ZwrocWektorRzek(bool out[6]) const {
  const bool none = riverSides == 0 || riverSides >= 64;
  for (int side = 0; side < 6; ++side) out[side] = !none && (riverSides & (1u << side)) != 0;
}

bool cHex::hasRiver(int side) const {
  if (riverSides >= 64 || side < 0 || side > 5) return false;
  return (riverSides & (1u << side)) != 0;
}

void cHex::updateBorderFlags() {
  if (isSea()) return;
  const cMap* m = mapOf(this);
  if (!m) return;
  // Three sides are enough, as the neighbours across the other three keep those edges. Side 2 uses
  // bit 1 for the owner and bit 4 for the controller; bits from 6 up stay untouched.
  for (int side = 1; side <= 3; ++side) {
    const cHex* n = m->getNeighbour(x, y, side);
    if (!n) continue;
    const auto ownerBit = static_cast<std::uint16_t>(1u << (side - 1));
    const auto controllerBit = static_cast<std::uint16_t>(1u << (side + 2));
    if (n->owner != owner && n->isLand())
      borderFlags |= ownerBit;
    else
      borderFlags &= static_cast<std::uint16_t>(~ownerBit);
    if (n->controller != controller && n->isLand())
      borderFlags |= controllerBit;
    else
      borderFlags &= static_cast<std::uint16_t>(~controllerBit);
  }
}

namespace {
// This hex and its neighbours in directions 0, 4 and 5 carry the borders
// that a change on this hex moves.
void updateBordersAround(cHex& hex) {
  hex.updateBorderFlags();
  cMap* m = mapOf(&hex);
  if (!m) return;
  // Seen from these neighbours, this hex lies on side 3, 1 and 2 in turn, the sides
  // updateBorderFlags looks at.
  for (int dir : {0, 4, 5})
    if (cHex* n = m->getNeighbour(hex.x, hex.y, dir)) n->updateBorderFlags();
}
}  // namespace

void cHex::setOwner(int countryId) {
  owner = static_cast<std::uint8_t>(countryId);
  updateBordersAround(*this);
}

// The war test compares the new country with the old controller, so it must run before the field
// is overwritten. The borders come last because they read the new value.
void cHex::setController(int countryId) {
  vsk::checkGameWrite("a hex's controller");
  if (railroad != 0) {
    cWorldHost* host = worldHost();
    // A land hex without a controller, or an unknown country, ends here as
    // a fatal data error: the war test refuses ID 0.
    const bool hostile = host && host->getRelations().isAtWar(countryId, controller);
    if (hostile) {
      if (cMap* m = mapOf(this)) {
        m->setRailroad(x, y, 0);
      } else {
        // Copied before the clearing, so the former track can still be drawn.
        previousRailroad = railroad;
        railroad = 0;
      }
      // While this is nonzero, computeRailroadSprites still joins the neighbours' previousRailroad
      // pictures to this hex.
      railRepairCounter = 3;
    }
  }
  controller = static_cast<std::uint8_t>(countryId);
  noteWritten();
  updateBordersAround(*this);
}

void cHex::noteWritten() const {
  if (cMap* m = currentMap()) {
    const int index = m->indexOf(this);
    if (index >= 0) m->hexWrites.note(index);
  }
}

cCountry* cHex::getControllerCountry() const { return countryById(controller); }
cCountry* cHex::getOwnerCountry() const { return countryById(owner); }
cCountry* cHex::getOriginalOwnerCountry() const { return countryById(originalOwner); }

bool cHex::isControlledByFriendOf(int countryId) const {
  // Without the test for 0, an uncontrolled hex would count as friendly to ID 0.
  if (controller == countryId && countryId != 0) return true;
  if (controller == 0) return false;
  const cCountry* c = getControllerCountry();
  return c && c->isAlliedWith(countryId);
}

bool cHex::isOpenTo(const cCountry& country) const {
  if (!isLand()) return false;
  if (isControlledByFriendOf(country.id)) return true;
  return controller != 0 && country.isAtWarWith(controller);
}

// Control alone is not enough: a hex that a friend controls but an unfriendly country owns fails.
// Owner and controller may be two different allies.
bool cHex::isHeldByFriendOf(int countryId) const {
  if (controller == countryId && owner == countryId && countryId != 0) return true;
  if (controller == 0 || owner == 0) return false;
  const cCountry* c = getControllerCountry();
  const cCountry* o = getOwnerCountry();
  return c && o && c->isAlliedWith(countryId) && o->isAlliedWith(countryId);
}

// Unlike isOpenTo, this hands a controller of 0 to the country's own alliance and war tests.
bool cHex::isPassableFor(const cCountry& country) const {
  if (isSea()) return false;
  if (controller == country.id) return true;
  if (country.isAlliedWith(controller)) return true;
  return country.isAtWarWith(controller);
}

bool cHex::canBeEnteredBy(const cCountry& country) const {
  // A unit with visibility 0 does not block, so a true answer does not prove the hex empty.
  if (unit && unit->visibility != 0) return false;
  if (terrain == kTerrainWater || terrain == kTerrainMountain) return false;
  if (controller == 0) return true;
  if (controller == country.id || country.isAlliedWith(controller)) return true;
  cWorldHost* host = worldHost();
  return host && host->getRelations().isAtWar(controller, country.id);
}

// The frame draws the marks and walks the marked-hex list: on the worker a
// mark changes inside an action (the mark, or the range that sets it).
void cHex::addMark(std::uint32_t bits, int value) {
  // Tested before the bits are set, so a hex that already has marks is not listed twice.
  if (marks == 0)
    if (cMap* m = mapOf(this)) m->addToMarkedList(this);
  marks |= bits;
  markValue = value;
}

void cHex::clearMark(std::uint32_t bits, bool removeFromList) {
  if (removeFromList)
    if (cMap* m = mapOf(this)) m->removeFromMarkedList(this);
  // The list follows removeFromList alone, not the bits left. The value goes even when marks
  // remain: clearing 0x40 from 0x41 leaves 0x01 with markValue -1.
  marks &= ~bits;
  markValue = -1;
}
