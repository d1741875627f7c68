#pragma once
// One cell of the hex map: terrain, rivers, ownership, weather, railroad,
// fort, the city and unit standing on it, and the transient marks that show
// where a selected unit may act. A plain value: it owns nothing.
#include <cstdint>

#include "framework/game_lock.h"
#include "world/hex_geometry.h"

class cCity;
class cUnit;
struct sCombatResultInfo;
class cCountry;
struct sEyecandy;

// Terrain codes. 0 is water (a sea hex); every other code is land.
enum eTerrain : std::uint8_t {
  kTerrainWater = 0,
  kTerrainPlain = 1,
  kTerrainForest = 2,
  kTerrainRough = 3,
  kTerrainSwamp = 4,
  kTerrainHill = 5,
  kTerrainMountain = 6,
  kTerrainDesert = 7,
};

// Weather of a land hex.
enum eWeather : std::int32_t { kWeatherFair = 0, kWeatherSnow = 1, kWeatherMud = 2 };

// Mark bits (bit n = 1 << n).
namespace mark {
constexpr std::uint32_t kSelected = 1u << 0;
constexpr std::uint32_t kAiAction = 1u << 1;
constexpr std::uint32_t kMoveFar = 1u << 2;
constexpr std::uint32_t kMoveNear = 1u << 3;
constexpr std::uint32_t kMoveZero = 1u << 4;
constexpr std::uint32_t kStrategicMove = 1u << 5;
constexpr std::uint32_t kAttack = 1u << 6;
constexpr std::uint32_t kRebase = 1u << 7;
constexpr std::uint32_t kRecon = 1u << 8;
constexpr std::uint32_t kCarrierStrike = 1u << 9;
constexpr std::uint32_t kBombardment = 1u << 10;
constexpr std::uint32_t kNuclear = 1u << 12;
constexpr std::uint32_t kAirFight = 1u << 13;
constexpr std::uint32_t kSeaZone = 1u << 14;
constexpr std::uint32_t kSeaNode = 1u << 15;
constexpr std::uint32_t kBombardedZone = 1u << 16;
constexpr std::uint32_t kReachableZone = 1u << 21;
constexpr std::uint32_t kAirRange = 1u << 22;
constexpr std::uint32_t kRebaseShade = 1u << 24;
// Any of these on a clicked hex means a target is marked there.
constexpr std::uint32_t kTargets = 0x1FFFCu;  // bits 2..16
// The usual clear masks.
constexpr std::uint32_t kAll = 0xFFFFFFFFu;
constexpr std::uint32_t kAllButSelection = ~kSelected;
constexpr std::uint32_t kAllButSelectionAndZone = ~(kSelected | kSeaZone);
}  // namespace mark

// Border bits of borderFlags (sides 1, 2, 3 only; see updateBorderFlags).
namespace border {
constexpr std::uint16_t kOwnerSide1 = 1u << 0;
constexpr std::uint16_t kControllerSide1 = 1u << 3;
constexpr std::uint16_t kSeaZoneSide1 = 1u << 6;
}  // namespace border

class cHex {
 public:
  // Size of one hex record in the map file.
  static constexpr int kMapRecordSize = 59;

  cHex();

  // Fills the hex from one map-file record (x and y become -1; the map sets them).
  void readMapRecord(const std::uint8_t* record);
  // Writes the hex as one map-file record (reserved tail bytes zero).
  void writeMapRecord(std::uint8_t* record) const;

  // Text keys of the hex description: "terrain_unknown" for a code outside
  // 0..7; null for a weather outside 0..2.
  static const char* terrainKey(int terrain);
  static const char* weatherKey(int weather);

  bool isSea() const { return terrain == kTerrainWater; }
  bool isLand() const { return terrain != kTerrainWater; }

  // Rivers. A riverSides value of 64 or more marks a river mouth on a sea hex:
  // every river query then answers "no river".
  void ZwrocWektorRzek(bool out[6]) const;
  bool hasRiver(int side) const;

  // Border bits 0..5 from the neighbours on sides 1, 2, 3 (land hexes only).
  void updateBorderFlags();
  // The two track-picture bytes (railroad, previousRailroad) from the
  // neighbours' railroads: 128 plus a bit per side towards a railroad, or 192
  // plus the curved sprite when exactly two sides join; previousRailroad also
  // follows broken rails (repair counter) (world/hex_draw.cpp).
  void computeRailroadSprites();
  void setOwner(int countryId);
  void setController(int countryId);
  // The unit standing on the hex (null: none). A hex of the map is drawn by
  // the frame: the write keeps the game lock's rule.
  void setUnit(cUnit* standing) {
    vsk::checkGameWrite("a hex's unit");
    unit = standing;
    noteWritten();
  }
  // Tells the current map, when this hex is one of its cells, that the
  // hex's unit or controller (or the country of the unit on it) was written
  // (cMap::hexWrites).
  void noteWritten() const;

  // The game's country of each ID, null for ID 0.
  cCountry* getControllerCountry() const;
  cCountry* getOwnerCountry() const;
  cCountry* getOriginalOwnerCountry() const;

  bool isControlledByFriendOf(int countryId) const;
  bool isHeldByFriendOf(int countryId) const;
  bool isPassableFor(const cCountry& country) const;
  bool canBeEnteredBy(const cCountry& country) const;
  bool isCoastalLand() const { return isLand() && seaNodeId != 0; }
  // A land hex controlled by the country, an ally or a country at war with it.
  bool isOpenTo(const cCountry& country) const;

  // Marks. A hex that gets its first mark joins the map's marked-hex list
  // (only hexes of the current map; other grids keep their own marks).
  void addMark(std::uint32_t bits, int value);
  void clearMark(std::uint32_t bits, bool removeFromList);

  // Air strikes (units/air_strike.cpp): the attacker strikes this hex (the
  // unit on it, a city, a port or the sea zone); the record gets the outcome.
  void airStrike(sCombatResultInfo* result, cUnit* attacker);
  // The fighter at war with the attacking country that intercepts a
  // reconnaissance of this land hex: the strictly best power, or null.
  cUnit* findInterceptor(int attackingCountryId) const;

  // Drawing (world/hex_draw.cpp, world/hex_paint.cpp). Starts the explosion of a kind (its row in the explosions picture) when
  // animations are on; it runs 26 drawn frames.
  void startCombatEffect(int kind);
  // The explosion frame to draw now, advancing the counter (26 frames, then
  // none); false when none runs. A kind or frame outside the explosions
  // picture ends the explosion.
  bool nextCombatEffectFrame(int& kind, int& frame);
  // Whether the map drawing shows this hex without fog for its viewer: a hex
  // the fog-of-war state already shows, a friendly land hex, a hex next to a
  // friendly one across a border (border modes 1 and 2), or any hex without
  // fog. Reads only: the drawing keeps the game's fog-of-war state as it is
  // (world/hex_paint.cpp).
  bool isShownUnfogged() const;

  // The drawers of MapDisplay/Mode 0 (full), 1 (plain) and 2 (political), and
  // the hex of the sea-battle screen, at a position before the view's scaling
  // (world/hex_paint.cpp). `decoration` may be null.
  void drawFull(float x, float y, const sEyecandy* decoration, int phase);
  void drawPlain(float x, float y, const sEyecandy* decoration, int phase);
  void drawPolitical(float x, float y);
  void drawForSeaBattle(float x, float y, int phase);

  // Fields, in record order.
  std::int16_t x;
  std::int16_t y;
  std::uint8_t terrain;
  std::uint8_t riverSides;
  std::uint16_t borderFlags;
  std::uint8_t spriteVariant;
  std::uint8_t controller;
  std::uint8_t owner;
  std::uint8_t originalOwner;
  cCity* city;
  std::int32_t combatEffect;
  std::int32_t combatEffectFrame;
  std::uint8_t reserved;
  std::uint16_t seaNodeId;
  std::uint8_t coastal;
  std::uint16_t seaNodeMarker;
  std::uint8_t fortLevel;
  std::int32_t weather;
  std::uint32_t marks;
  std::int32_t markValue;
  cUnit* unit;
  std::uint8_t mudChance[12];
  std::uint8_t winterChance[12];
  std::uint8_t weatherZone;
  std::uint8_t railroad;
  std::uint8_t previousRailroad;
  std::uint8_t railRepairCounter;
  std::int32_t visibility;
};
