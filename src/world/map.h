#pragma once
// The hex grid of a running game: at most 100 x 100 hexes stored row by row,
// the neighbour rule (even columns half a hex lower), the marked-hex list,
// the coastal index, the map file "map.ksx" and the weather roll.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "world/eyecandy.h"
#include "world/hex.h"

class cJednostkaLotnicza;

class cMap {
 public:
  static constexpr int kMaxSize = 100;
  static constexpr int kHeaderSize = 268;
  static constexpr int kHexWidth = 83;   // map pixels at scale 1
  static constexpr int kHexHeight = 98;

  // An empty map (width and height 0).
  cMap();
  // Builds the map from "map.ksx" in the folder. A missing or corrupt file is
  // a fatal data error (log line, exit code 1).
  explicit cMap(const std::filesystem::path& folder);
  ~cMap();
  cMap(const cMap&) = delete;
  cMap& operator=(const cMap&) = delete;

  // --- size -----------------------------------------------------------------
  int getWidth() const { return width; }
  int getHeight() const { return height; }
  void setWidth(int w);
  void setHeight(int h);
  // Allocates width x height fresh hexes placed at their coordinates (map
  // loader, tools and tests). Sizes outside 1..100 leave the map empty.
  void allocate(int w, int h);

  // --- coordinates and neighbours ------------------------------------------
  bool isInside(int column, int row) const {
    return column >= 0 && row >= 0 && column < width && row < height;
  }
  // The hex at (column, row); outside the map the hex at (0, 0).
  cHex* getHex(int column, int row);
  const cHex* getHex(int column, int row) const;
  bool hasNeighbour(int column, int row, int direction) const;
  cHex* getNeighbour(int column, int row, int direction);
  const cHex* getNeighbour(int column, int row, int direction) const;
  void getNeighbourXY(int column, int row, int direction, int& outColumn, int& outRow) const;
  // 1 + the direction of b seen from a when they are neighbours, else 0.
  static int getAdjacentDirection(int ax, int ay, int bx, int by);
  // Index of a hex of this map in the array, -1 for a hex of another grid.
  int indexOf(const cHex* hex) const;

  // --- marks ----------------------------------------------------------------
  void addToMarkedList(cHex* hex) { markedHexes.push_back(hex); }
  void removeFromMarkedList(cHex* hex);
  void clearMarks(std::uint32_t bits, bool clearRebaseShade);
  const std::vector<cHex*>& getMarkedHexes() const { return markedHexes; }
  void markHexesInRange(const cJednostkaLotnicza& unit, const cHex& hex);
  // Marks every hex within `range` of (cx, cy) with bit 22.
  void markHexesWithinRange(int cx, int cy, int range);

  // Marks the sea hexes of zone `zone` with `bits`; with alsoReachable also
  // (bit 21) the sea hexes of zones with an open edge to it for the current
  // country of the turn.
  void markSeaZone(int zone, std::uint32_t bits, bool alsoReachable);
  // Ends the current map action (selection, attack plan, interaction mode).
  void cancelMapAction();

  // --- borders and coast ----------------------------------------------------
  // Recomputes every border bit with the game's sea graph (no graph: no
  // sea-zone borders).
  void computeSeaZoneBorders();
  // Recomputes every border bit; `isSeaZone(id)` tells whether a sea-graph
  // node ID names a sea zone (true) or a port / nothing (false), and
  // `isPort(id)` whether it names a port.
  template <class IsSeaZone, class IsPort>
  void computeSeaZoneBorders(IsSeaZone isSeaZone, IsPort isPort);
  void buildCoastalIndex();
  const std::vector<sHexCoord>& getCoastalHexes(int seaZone) const;

  // --- units nearby ----------------------------------------------------------
  // A unit at war with the country on the hex or one of its six neighbours
  // (defined with the cities, world/city.cpp).
  bool isEnemyUnitNear(int countryId, int column, int row) const;

  // --- railroads ------------------------------------------------------------
  // Sets or removes the railroad of a land hex, keeping the old code in
  // previousRailroad when it was not 0.
  void setRailroad(int column, int row, std::uint8_t value);

  // --- map file -------------------------------------------------------------
  // Parses a whole "map.ksx" image into this (empty) map. On bad data returns
  // false with `error` set and leaves the map empty. Without `loadPasses` the
  // records stay as stored (no river mouths, no coastal index; tools).
  bool parseMapFile(std::string_view bytes, std::wstring& error, bool loadPasses = true);
  // The "map.ksx" image of this map.
  std::string serializeMapFile() const;
  // Writes "map.ksx" into the folder (or to `fileName` there); false with a
  // log line when it cannot be written.
  bool save(const std::filesystem::path& folder, std::wstring_view fileName = L"map.ksx") const;
  // Marks sea hexes that rivers flow into (bit 6 plus the sides reached).
  void markRiverMouths();

  // --- weather ----------------------------------------------------------------
  // Rolls the weather of every land hex of a weather zone for month 0..11.
  void rollWeather(int month);

  // --- decorations ------------------------------------------------------------
  void resetDecorations();
  sEyecandy* getDecorations() { return decorations.empty() ? nullptr : decorations.data(); }

  void allocateFrontGrid();

  // --- fields -----------------------------------------------------------------
  int width = 0;
  int height = 0;
  std::vector<cHex> hexes;
  std::vector<sEyecandy> decorations;
  std::vector<cHex*> markedHexes;
  std::vector<std::uint8_t> frontGrid;
  int frontNodeSpacing = -1;
  std::vector<sHexCoord> frontNodes;
  std::map<int, std::vector<sHexCoord>> coastalHexes;

  // View bounds and fit scale that come with the map size.
  int minViewX = 0, maxViewX = 0, minViewY = 0, maxViewY = 0;
  int screenColumns = 0, screenRows = 0;
  float fitScale = 1.0f;
};

// The process-wide scale of the map drawing.
extern float mapScale;

// (column, row) of the neighbour in a direction 0..5, no bounds test.
sHexCoord getNeighbourCoords(int column, int row, int direction);

template <class IsSeaZone, class IsPort>
void cMap::computeSeaZoneBorders(IsSeaZone isSeaZone, IsPort isPort) {
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      cHex& h = hexes[static_cast<std::size_t>(row) * width + col];
      h.updateBorderFlags();
      if (h.isLand() || (h.seaNodeId != 0 && isPort(h.seaNodeId))) continue;
      for (int side = 1; side <= 3; ++side) {
        const cHex* n = getNeighbour(col, row, side);
        if (!n) continue;
        const std::uint16_t bit = static_cast<std::uint16_t>(border::kSeaZoneSide1 << (side - 1));
        const bool set = n->seaNodeId != 0 && isSeaZone(n->seaNodeId) && n->seaNodeId != h.seaNodeId && n->isSea();
        if (set)
          h.borderFlags |= bit;
        else
          h.borderFlags &= static_cast<std::uint16_t>(~bit);
      }
    }
  }
}
