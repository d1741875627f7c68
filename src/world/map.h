#pragma once
// The hex grid of a running game: at most 100 x 100 hexes stored row by row,
// the neighbour rule (even columns half a hex lower), the marked-hex list,
// the coastal index, the map file "map.ksx" and the weather roll.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/gui_layout.h"
#include "platform/gfx.h"
#include "world/eyecandy.h"
#include "world/hex.h"
#include "world/hex_geometry.h"
#include "world/hex_write_log.h"

class cCountry;
class cJednostkaLotnicza;
class cUnit;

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
  cHex* getHex(int column, int row) {
    if (!isInside(column, row)) return hexes.empty() ? nullptr : &hexes[0];
    return &hexes[static_cast<std::size_t>(row) * width + column];
  }
  const cHex* getHex(int column, int row) const { return const_cast<cMap*>(this)->getHex(column, row); }
  bool hasNeighbour(int column, int row, int direction) const {
    const bool odd = (column & 1) != 0;  // also for negative columns
    switch (direction) {
      case 0: return row - 1 >= 0;
      case 1: return column + 1 < width && (!odd || row - 1 >= 0);
      case 2: return column + 1 < width && (odd || row + 1 < height);
      case 3: return row + 1 < height;
      case 4: return column - 1 >= 0 && (odd || row + 1 < height);
      case 5: return column - 1 >= 0 && (!odd || row - 1 >= 0);
      default: return false;
    }
  }
  cHex* getNeighbour(int column, int row, int direction) {
    if (direction < 0 || direction > 5) return nullptr;
    const sHexCoord n = getNeighbourCoords(column, row, direction);
    if (!isInside(n.x, n.y)) return nullptr;
    return &hexes[static_cast<std::size_t>(n.y) * width + n.x];
  }
  const cHex* getNeighbour(int column, int row, int direction) const {
    return const_cast<cMap*>(this)->getNeighbour(column, row, direction);
  }
  void getNeighbourXY(int column, int row, int direction, int& outColumn, int& outRow) const;
  // 1 + the direction of b seen from a when they are neighbours, else 0.
  static int getAdjacentDirection(int ax, int ay, int bx, int by);
  // The unit changed country: when it stands on a hex of this map, what the
  // hex holds changed (hexWrites).
  void noteCountryChanged(const cUnit& unit);
  // Index of a hex of this map in the array, -1 for a hex of another grid.
  int indexOf(const cHex* hex) const;

  // --- marks ----------------------------------------------------------------
  void addToMarkedList(cHex* hex) { markedHexes.push_back(hex); }
  void removeFromMarkedList(cHex* hex);
  void clearMarks(std::uint32_t bits, bool clearRebaseShade);
  // Shades every hex for an air unit's rebase; clearMarks(.., true) lifts
  // the shade, walking the whole map only when a shade may be left.
  void shadeAllForRebase();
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
  // previousRailroad when it was not 0, and redraws the track of the hex and
  // of its neighbours.
  void setRailroad(int column, int row, std::uint8_t value);
  // Recomputes the track pictures of every hex (after loading).
  void fixRailroads();
  // One countdown step of every destroyed railroad (end of impulse): back at
  // 0, or earlier on a roll against the controller's chance for the weather.
  void repairRailroads();

  // --- territory (territory.cpp) ------------------------------------------------
  // A move of the country's unit into (column, row): takes the hex when at
  // war with its controller, and every undefended neighbour that qualifies.
  // Each taken hex is appended to the host's capture record first.
  void captureHex(int countryId, int column, int row);
  // Whether the hex falls to the country with the hex beside it: at war with
  // its controller, no enemy unit on or next to it, no city, no railroad and
  // no pending repair.
  bool qualifiesForCapture(int countryId, int column, int row) const;
  // A port city on the hex pushes every fleet in it out to sea.
  void evacuatePort(int column, int row);
  // Hexes held against their owner, by or from the country, go back to it.
  void returnOccupiedHexes(int countryId);
  // Every hex the first country controls becomes wholly the second's.
  void transferCountryHexes(int fromId, int toId);
  // The hexes (column, row .. row + count - 1) become the country's.
  // False (logged) when the stripe leaves the map or names no country that
  // holds territory: nothing changes then.
  bool changeHexStripeControllerAndOwner(int column, int row, int count, int countryId);
  bool changeHexStripeControllerOwnerAndOriginalOwner(int column, int row, int count, int countryId);
  // The winner takes the loser's territory after its surrender.
  void annexCountry(int loserId, int winnerId);
  // Land cut off from every city passes, one ring per call, to the enemy
  // around it.
  void absorbUnsuppliedHexes();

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
  // Reads the decorations of a scenario folder (game path): with a skin name
  // "eyecandies_<skin>.csv", else "eyecandies.csv". False, with every record
  // reset, when the decorations picture is not loaded or the file cannot be
  // read; short or malformed lines and hexes outside the map are logged and
  // skipped (world/eyecandy.cpp).
  bool loadEyecandies(std::wstring_view folder, const wchar_t* skin);
  // The decorations a map skin shows: the skin's own file when the folder
  // has one, else the default file (a skin without its own decorations is no
  // fault). True when the skin's own file was read.
  bool loadEyecandiesOfSkin(std::wstring_view folder, std::wstring_view skin);
  sEyecandy* getDecorations() { return decorations.empty() ? nullptr : decorations.data(); }

  // --- front nodes and outward searches (front_nodes.cpp) -----------------------
  // The front grid: one byte per hex, zeroed. An empty map logs an error and
  // leaves the grid empty; outside the map or before allocation a cell reads
  // 0 and takes nothing.
  void allocateFrontGrid();

  // --- the view (world/map_view.cpp) -------------------------------------------
  // Moves the target by (dx, dy) within the bounds and sets the glide speed.
  void scrollBy(float dx, float dy, float rate);
  // Puts target and view at once on the point.
  void setViewPosition(float x, float y);
  // Zoom steps (positive in) about the pointer's offset from the screen centre.
  void zoom(float steps, int pointerDx, int pointerDy);
  // The per-frame step; 100 seconds completes every glide and zoom at once.
  void update(float elapsedSeconds);
  // A zoom, a glide or a drag of the view is under way (update moves the view
  // at the next frame).
  bool viewMoving() const;
  // Glides the view to a hex; the flag only goes to the log.
  void CenterAtHex(int column, int row, bool flag);
  // Glides the view to a map point (the target stays until the view arrives).
  void glideTo(float x, float y);
  // Centres on the hex under the pointer inside the minimap.
  void centerAtMinimapPoint();
  // Draws the visible hexes through the map's sprite batch.
  void draw();
  void loadMinimap(std::wstring_view path);
  void updateMinimapTexture();
  void drawMinimap();
  void computeMinimapFrame();
  // The drawing window, the view bounds and the transform of the current
  // scale (every zoom step), and a game's first view: the target scale of the
  // zoom factor, the window and the view clamped into it.
  void recomputeZoomWindow();
  void startView();
  // A shown game's first view at a scale ("MapDisplay/Zoom" / 100): the scale
  // is clamped into the zoom range, from the whole map's width on the screen
  // up to kMaxStartScale, and taken at once; the zoom factor becomes the one
  // of that scale. A scale above 1 lowers the floor of the zoom factor below
  // 0 for this map, so the wheel can come back to it.
  void startViewAtScale(float scale);
  static constexpr float kMaxStartScale = 2.0f;
  void clearFrontGrid();
  void setFrontGridCell(int column, int row, std::uint8_t value);
  std::uint8_t getFrontGridCell(int column, int row) const;
  // The lattice of front nodes for a spacing above 2 (an empty list, logged,
  // otherwise), computed once per spacing.
  const std::vector<sHexCoord>& getFrontNodes(int spacing);
  void computeFrontNodes(int spacing);
  // The neighbouring front node of a node in a direction 0..5; (-1, -1),
  // logged, before any front nodes or for another direction.
  sHexCoord getFrontNodeCoords(int column, int row, int direction) const;
  // A free coastal land hex of the sea zone, within range + 1 of the start,
  // that the country holds (ownOnly) or may land on.
  bool findLandingHex(const cCountry& country, int column, int row, int seaZone, int range, int& outColumn,
                      int& outRow, bool ownOnly) const;
  // The hex of the enemy unit of the smallest effective strength within
  // range + 1 of the start (ties to the first found).
  bool findWeakestEnemyNear(const cCountry& country, int column, int row, int ignored, int range, int& outColumn,
                            int& outRow) const;

  // --- camera slots ------------------------------------------------------------
  // Ten slots 0..9 of a hex column and row, (-1, -1) when unset; a slot
  // index outside 0..9 is clamped to the nearest slot (getSavedView always
  // answers true).
  void saveView(int slot, int column, int row);
  bool getSavedView(int slot, int& column, int& row) const;
  void clearSavedViews();

  // --- fields -----------------------------------------------------------------
  int savedViews[10][2] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1},
                           {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
  int width = 0;
  int height = 0;
  std::vector<cHex> hexes;
  // The writes of the hexes' units and controllers while this is the current
  // map (cHex::setUnit, cHex::setController, a unit on the map changing
  // country); restarted when the grid is filled anew.
  cHexWriteLog hexWrites;
  std::vector<sEyecandy> decorations;
  std::vector<cHex*> markedHexes;
  bool rebaseShadeSet = false;  // some hex may carry mark::kRebaseShade
  std::vector<std::uint8_t> frontGrid;
  int frontNodeSpacing = -1;
  std::vector<sHexCoord> frontNodes;
  std::map<int, std::vector<sHexCoord>> coastalHexes;

  // View bounds and fit scale that come with the map size.
  int minViewX = 0, maxViewX = 0, minViewY = 0, maxViewY = 0;
  int screenColumns = 0, screenRows = 0;
  float fitScale = 1.0f;
  // The lowest zoom factor of this map's view: 0 (scale 1) unless the game
  // started zoomed in further (startViewAtScale).
  float minZoomFactor = 0.0f;
  // The view was shown to the player (startViewAtScale): its zoom is stored
  // when the game ends.
  bool viewShown = false;

  // The view: the map point at the screen centre, where it is heading, the
  // glide speed, the zoom's pending shift, the drawing reference and window.
  float viewX = 0, viewY = 0, targetX = 0, targetY = 0;
  float scrollVelocityX = 0, scrollVelocityY = 0, zoomShiftX = 0, zoomShiftY = 0;
  int refColumn = 0, refRow = 0, drawColumns = 0, drawRows = 0;
  vsk::gfx::Transform viewTransform;
  // The kept pictures of the map: its static pieces and the whole (see draw()).
  vsk::gfx::KeptPictures keptPictures;
  // A centring glide keeps its target until the view arrives.
  bool centring = false;
  // The minimap: the used part of its picture, its rectangle on the screen,
  // its scale and the red frame of the visible area.
  int minimapPictureWidth = 0, minimapPictureHeight = 0;
  vsk::sGuiLayoutRect minimapRect{0, 0, 0, 0};
  float minimapScale = 1.0f;
  vsk::gfx::Transform minimapTransform;
  int minimapOriginX = 0, minimapOriginY = 0;
  std::array<vsk::gfx::PointF, 5> minimapFrame{};

 private:
  void recomputeReference();
  void clampView();
};

// The process-wide scale of the map drawing, the scale the zoom moves
// towards and the zoom factor (0 fully in, 1 the map's width on the screen).
extern float mapScale;
extern float mapTargetScale;
extern float mapZoomFactor;

// Whether the nearest cities of two hexes lie in one group of cities joined
// over land; false when either hex has none.
bool citiesInSameGroup(int column1, int row1, int column2, int row2);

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
