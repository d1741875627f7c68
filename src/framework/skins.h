#pragma once
// The map skin and the unit skin: their pictures in the shared texture slots,
// the drawing layers (depth table), the look of cities per zoom, the unit
// counters' zoom sets and the countries' skin colours.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "framework/gui_layout.h"
#include "platform/gfx.h"

namespace vsk {

// One drawing layer: the file's key (0..39) and the depth (39 - key) / 100 +
// 0.6; a smaller depth lies in front.
struct sSpriteDepth {
  int key = 0;
  float depth = 0.0f;
};
constexpr int kSpriteDepthCount = 18;

// A text style: where it goes (left, top, right, bottom from the position),
// its font and its two colours; `font` is the renderer's font number once
// made, -1 before.
struct sTextStyle {
  gfx::Rect rect;
  std::wstring face;
  int height = 0;
  int weight = 0;
  gfx::Color shadow = 0xFF000000, text = 0xFFFFFFFF;
  int font = -1;
  bool present = false;
};

// A picture part: its source rectangle and where it goes (x, y, w, h from the
// position). Present when the placement has a width and a height.
struct sSkinPart {
  gfx::Rect source;
  sGuiLayoutRect placement{0, 0, 0, 0};
  bool present = false;
};

// The look of cities at one zoom: parts base, fortification, port, supply,
// resources, victory points; texts victory points, production, name (the
// name style also places sea-zone labels).
struct sCityAppearance {
  int threshold = -100;
  std::array<sSkinPart, 6> parts;
  std::array<sTextStyle, 3> texts;
};
namespace city_part {
constexpr int kBase = 0, kFort = 1, kPort = 2, kSupply = 3, kResources = 4, kVictoryPoints = 5;
}
namespace city_text {
constexpr int kVictoryPoints = 0, kProduction = 1, kName = 2;
}
constexpr int kCityBlockCount = 5;

struct sMapSkin {
  std::array<sSpriteDepth, kSpriteDepthCount> depth;
  std::array<sCityAppearance, kCityBlockCount> blocks;
  sTextStyle apText;
  int currentBlock = 0;
  const sCityAppearance& city() const { return blocks[static_cast<std::size_t>(currentBlock)]; }
  // The fonts of the skins' text styles at other scales (zoomedFont): face,
  // weight and pixel height to renderer font number; made on the renderer
  // of zoomFontsRenderer (gfx::rendererSerial), and made anew on another.
  std::map<std::tuple<std::wstring, int, int>, int> zoomFonts;
  std::uint64_t zoomFontsRenderer = 0;
  // The folder the pictures and files above were read from ("" none).
  std::wstring folder;
};

// One zoom set of a unit kind. Land: pairs decoration, level, size, state,
// commander, experience bar, AP, low supply, reinforce, frozen; rects counter,
// roundel. Air: pairs decoration, level, state, commander, AP, low supply,
// reinforce; rects counter, roundel. Naval: pairs decoration, commander,
// may-fire, shown (the last only from skin version 1.03); rects HP bar (x, y,
// width, line width), counter, flag. Styles of land and air: strength, AP
// number, name; of ships: ship name, fleet name.
struct sUnitSet {
  std::wstring name;
  int threshold = -100;
  std::vector<sSkinPart> pairs;
  std::vector<sTextStyle> styles;
  std::vector<sGuiLayoutRect> rects;
};
enum UnitKind { kLandUnits = 0, kAirUnits = 1, kNavalUnits = 2 };
constexpr int kUnitSetCount = 10;
namespace land_part {
constexpr int kDecoration = 0, kLevel = 1, kSize = 2, kState = 3, kCommander = 4, kExperience = 5, kAp = 6,
              kSupply = 7, kReinforce = 8, kFrozen = 9;
}
namespace air_part {
constexpr int kDecoration = 0, kLevel = 1, kState = 2, kCommander = 3, kAp = 4, kSupply = 5, kReinforce = 6;
}
namespace naval_part {
constexpr int kDecoration = 0, kCommander = 1, kMayFire = 2, kShown = 3;
}
namespace unit_rect {
constexpr int kCounter = 0, kRoundel = 1;                  // land and air
constexpr int kHpBar = 0, kNavalCounter = 1, kFlag = 2;    // ships
}
namespace unit_style {
constexpr int kStrength = 0, kApNumber = 1, kName = 2;  // land and air
constexpr int kShipName = 0, kFleetName = 1;             // ships
}

struct sUnitSkin {
  std::array<std::array<sUnitSet, kUnitSetCount>, 3> sets;
  std::array<int, 3> current{0, 0, 0};
  bool longNavalLayout = false;
  // The folder the sets and pictures were read from ("" none).
  std::wstring folder;
  const sUnitSet& set(UnitKind kind) const {
    return sets[static_cast<std::size_t>(kind)][static_cast<std::size_t>(current[static_cast<std::size_t>(kind)])];
  }
  // The set named "Panel" of a kind (panels and lists), else the current one.
  const sUnitSet& panelSet(UnitKind kind) const;
};

sMapSkin& mapSkin();
sUnitSkin& unitSkin();

// What the skins ask of a running game (the framework does not see the
// world): reload the scenario's decorations for a skin (false when its own
// file is missing), let every country load its unit picture of a skin, and
// take the countries' skin colours.
struct SkinHooks {
  std::function<bool(std::wstring_view skin)> reloadDecorations;
  std::function<void(std::wstring_view skin)> loadCountryUnitPictures;
  std::function<void(std::wstring_view skinFolder)> loadCountryColours;
};
SkinHooks& skinHooks();

// Loads the map skin "data\gfx\[MapSkin]<name>" and the unit skin
// "data\gfx\[UnitsSkin]<name>". A name that is not a safe file name is
// refused with a log line and the previous skin stays. A request for the
// skin that is loaded (its pictures still in their slots) reads nothing
// again: only what a running game takes from it (decorations, the countries'
// unit pictures and colours) is done again.
void loadMapSkin(std::wstring_view name);
void loadUnitSkin(std::wstring_view name);
// What a skin folder must hold for the game to draw with it (the map's
// pictures and the cities' look; the counters' pictures and sets): the first
// file the folder lacks, "" when it holds them all.
std::wstring missingMapSkinFile(const std::wstring& folder);
std::wstring missingUnitSkinFile(const std::wstring& folder);
// The pictures of a game being loaded: the map and unit skins ("Modern" and
// "Counters" in the tutorial, else those of the settings) and
// "data\gfx\explosions.png" in texture slot 19.
void loadGameSkins(bool tutorial);
// Pick the unit sets (when "UnitsDisplay/DynamicAppearance" is on) and the
// city block for a map scale: the last one whose threshold lies above
// trunc(scale x 100).
void selectZoomSprites(float scale);
void selectZoomFont(float scale);

// The parsers, for the loaders and the tests.
void resetSpriteDepths(std::array<sSpriteDepth, kSpriteDepthCount>& depth);
void parseSpriteDepths(std::string_view text, std::array<sSpriteDepth, kSpriteDepthCount>& depth);
void parseAppearance(std::string_view text, sMapSkin& skin);
// Fills the ten sets of a kind from a unit-skin file (naval: the "Game
// version" record's 1.03 or more selects the long layout).
void parseUnitSets(std::string_view text, UnitKind kind, sUnitSkin& skin);
// Country colours from a countries file: the scenario's (records of at least 5
// fields, id in field 0, colours in fields 3 and 4) or the skin's (records of
// at least 4 fields, colours in fields 2 and 3); ids 1..countryCount only.
std::map<int, std::pair<gfx::Color, gfx::Color>> parseCountryColours(std::string_view text, int countryCount,
                                                                     bool scenarioFile);

// Renderer font numbers of the skin's text styles start here, those of
// their scaled copies at kZoomFontBase.
constexpr int kSkinFontBase = 200;
constexpr int kZoomFontBase = 100000;

// Text on the map follows the zoom as the counters do: a style's placement
// and font height are in map pixels. The renderer font of a style drawn at a
// scale: the style's own font when the height does not change, else one of
// the same face and weight at height x scale (rounded), made at the first
// request and kept until the skin fonts are made again. -1 (draw nothing)
// for a style that is not present or has no font, and below
// kMinMapTextHeight pixels.
constexpr int kMinMapTextHeight = 6;
int zoomedFont(const sTextStyle& style, float scale);

}  // namespace vsk
