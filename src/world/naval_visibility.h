#pragma once
// Naval visibility of the sea graph's nodes: the detection chance, and what
// the map and the hover box of a node show. The counting lives with the node
// (sWezelGrafuMorz, world/sea_graph.h); this header holds what the drawing
// reads from the framework and the arithmetic that tests pin down.
#include <functional>
#include <string>

#include "platform/gfx.h"

class cConsts;

namespace vsk {

// Rule slots of the detection chance.
namespace detection_slot {
constexpr int kBasicChance = 1272;
constexpr int kOwnMinimumSize = 1273;
constexpr int kOwnOversize = 1274;
constexpr int kOwnBonusValue = 1275;
constexpr int kEnemyMinimumSize = 1276;
constexpr int kEnemyOversize = 1277;
constexpr int kEnemyBonusValue = 1278;
constexpr int kOwnCarrierBonus = 1279;
}  // namespace detection_slot

// The chance (0..100) of spotting an enemy ship in a zone with `ownAndAllied`
// own and allied ships, `enemies` enemy ships and `carriers` own and allied
// carriers. An oversize divisor of 0 or less gives no bonus.
int detectionChance(const cConsts& rules, int ownAndAllied, int enemies, int carriers, bool fogOfWar);

// What a sea node's drawing takes from the framework: the map skin's "others"
// picture, the display settings, the map font record of the current zoom and
// the GUI layout table. The framework fills it; the defaults draw nothing
// that needs a picture.
struct sSeaNodeDrawing {
  const gfx::Texture* othersPicture = nullptr;
  const gfx::Transform* mapTransform = nullptr;  // the map sprite's transform
  int animationPhase = 0;
  bool showUnits = true;        // UnitsDisplay/ShowUnit
  bool showSeaZoneNames = true;  // MapDisplay/ShowSeaZoneName
  bool hideFleetPopup = false;   // InterfaceSettings/Hidefleetpopup

  // Map font record of the current zoom.
  bool zoomShowsSeaZoneNames = true;
  int labelFont = 0;
  gfx::Rect seaZoneLabelRect{0, 0, 166, 20};  // offsets from the hex position
  gfx::Color shadowColor = 0xFF000000;
  gfx::Color textColor = 0xFFFFFFFF;

  // Hover box: its font, colours and the GUI layout rectangle of an id
  // (offsets from the box position); false when the table has no such entry.
  int hoverFont = 0;
  gfx::Color hoverBoxColor = 0xC0000000;
  std::function<bool(int id, gfx::Rect& rect)> layoutRect;
};

sSeaNodeDrawing& seaNodeDrawing();

// GUI layout entries of the hover box.
namespace hover_layout {
constexpr int kBox = 15;
constexpr int kSeaZoneName = 16;
constexpr int kSeaZoneCells = 17;   // + 3c + k
constexpr int kFriendlyPortName = 35;
constexpr int kFriendlyPortCells = 36;  // + 2c + k
constexpr int kFriendlyPortSize = 48;
constexpr int kOtherPortName = 49;
constexpr int kOtherPortCells = 50;  // + c
constexpr int kOtherPortSize = 56;
}  // namespace hover_layout

}  // namespace vsk
