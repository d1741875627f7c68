#pragma once
// The arithmetic of the player's map actions, free of the screen and the
// game: which hex lies under a screen point, and the chance that an
// amphibious landing fails.
class cConsts;

// Hexes are 83 pixels apart in columns and 98 pixels high; even columns lie
// half a hex (49 pixels) lower; the slanted left edges are 24 pixels wide.
struct sHexUnderCursor {
  bool valid = false;  // on the map
  int column = -1;
  int row = -1;
};

// The hex under the cursor for a screen of that size, the map view's zoom
// factor and position (pixels) and a map of that size. Positions round down,
// so a point left of or above the map is off the map.
sHexUnderCursor cursorToHex(int cursorX, int cursorY, int screenWidth, int screenHeight, float zoom, float viewX,
                            float viewY, int mapWidth, int mapHeight);

// The screen point of a hex's middle for the same screen and view, rounded
// to the nearest pixel: cursorToHex of it gives the hex back.
struct sScreenPoint {
  int x = 0;
  int y = 0;
};
sScreenPoint hexMiddleOnScreen(int column, int row, int screenWidth, int screenHeight, float zoom, float viewX,
                               float viewY);

// The per-cent chance that a landing fails, from the summed strengths of the
// allied and enemy ships at the node and the country's rules: the band of
// the ratio allied x 100 / enemy ("ChanceForFailedDisembark/AttackerStrength
// 25" up to "200"; no enemy: the top band; nothing on either side: 0).
int landingFailureChance(float alliedStrength, float enemyStrength, const cConsts& rules);

// The map-action modes of cTemp::mapActionMode: what the player's next left
// click on the map does. Dialogs that ask for a hex or a sea node set them.
namespace map_action {
enum Mode : int {
  kNone = 0,
  kDeployLand = 1,
  kDeployAir = 2,
  kDeployNaval = 3,
  kMove = 4,
  kStrategicMove = 5,
  kAirborne = 6,
  kPlan = 7,
  kAirStrike = 8,
  kAirFight = 9,
  kNuclear = 10,
  kRecon = 11,
  kRebase = 12,
  kFleetMove = 13,
  kConvoyDeparture = 14,
  kConvoyDestination = 15,
  kUnload = 16,
  kShoreBombardment = 17,
  kSplit = 20,
  kMerge = 21,
  kRebasePreview = 22,
};
}  // namespace map_action
