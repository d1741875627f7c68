#pragma once
// A city: a named place on one land hex, with its type, victory points,
// production and supply. The game owns the list of cities ("cities.csv"); the
// hex that holds a city points to it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "world/country/saved_ranges.h"

class cCountry;
class cHex;
class cMap;
class cUnit;
struct sCombatResultInfo;

class cCity {
 public:
  enum Type : std::int32_t { kSupply = 0, kNormal = 1, kSupplyPort = 2, kPort = 3, kResources = 4 };

  std::int32_t x = 0;
  std::int32_t y = 0;
  // Longer names are cut when read.
  static constexpr std::size_t kMaxNameLength = saved_range::kCityName.most;
  std::wstring name;
  std::int32_t type = kNormal;
  std::int32_t victoryPoints = 0;
  float productionPoints = 0;
  std::int32_t supply = 0;
  std::vector<std::int32_t> supplyByCountry;  // index country ID - 1
  std::vector<bool> convoyByCountry;          // index country ID - 1
  std::int32_t productionPointsLostToBombing = 0;
  std::int32_t graphNodeIndex = -1;            // node in the cities graph
  std::vector<std::int32_t> landHops;          // per graph node, -1 unreachable
  std::uint8_t searchMark = 0;
  // The computer opponent's marks (not saved): whether the current computer
  // turn may attack the city, the state of the front holding it (3: on no
  // front) and the strength its operational planning has sent there.
  bool attackAllowed = true;
  std::int32_t frontState = 3;
  float assignedStrength = 0;

  const std::wstring& getName() const { return name; }
  bool isPort() const { return type == kSupplyPort || type == kPort; }
  bool isSupplySource() const { return type == kSupply || type == kSupplyPort; }
  // The translated text of the city's type.
  std::wstring getTypeText() const;

  // The controller, owner and original owner of the city's hex.
  int getControllerId() const;
  int getOwnerId() const;
  int getOriginalOwnerId() const;

  // Where a unit of the country can be placed at the city: the city's hex or
  // the first free friendly land neighbour; (-1, -1) when nowhere.
  void findDeployHex(const cCountry& country, int& column, int& row) const;
  bool allLandNeighboursOccupied() const;
  bool isBesieged() const;

  // --- graphs and sieges (city_siege.cpp) ------------------------------------
  // The sea-graph node at the city's hex; a port without one is fatal.
  int getSeaNodeId() const;
  // Steps over land edges of the cities graph to every other city (-1 when
  // unreachable).
  void computeLandHops();
  // -1 for a city without a node in the table.
  int getLandHops(const cCity& other) const;
  // A supply city, or one joined overland through cities its controller's
  // side holds to a supply city that side holds.
  bool canReachSupplyCity() const;
  // The siege check of a besieged city: fills the report and may cost the
  // defender a level or the defender itself.
  void resolveSiege(std::wstring& report);

  // Bombing (units/air_strike.cpp): a strategic bomber (or a carrier's
  // aircraft) strikes the city on hex `hex`; a nuclear strike (the record's
  // attacker country is set by the caller).
  void strategicBombardment(sCombatResultInfo* result, cUnit* attacker, cHex* hex);
  void nuclearHit(sCombatResultInfo* result);

  // The city's marker, elements and texts at a position and depth, from the
  // city look of the current zoom (world/hex_paint.cpp).
  void draw(float x, float y, float depth, bool drawMarker, int phaseParity, const cHex& hex, int variant);

 private:
  cHex* hex() const;
};

namespace vsk {

// Reads "cities.csv" into `cities` (the old cities are deleted) and points
// each city's hex at it. A missing file, or a city on a hex outside the map,
// is a fatal data error.
void readCitiesFile(const std::filesystem::path& path, cMap& map, std::vector<cCity*>& cities);

// The bytes of "cities.csv" for the list, and the writer (fatal when the file
// cannot be written).
std::string citiesFileText(const std::vector<cCity*>& cities);
void writeCitiesFile(const std::filesystem::path& path, const std::vector<cCity*>& cities);

}  // namespace vsk
