#pragma once
// The user's settings: "Settings.ini" in the user folder (or the working
// folder, as "CoreSettings.ini" says), read once at start-up into sSettings.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx.h"

class cIniFile;

namespace vsk {

struct sSettings {
  int resolutionX = 0, resolutionY = 0;
  bool fullscreen = false;
  bool windowed = true;  // !fullscreen
  int fpsLimit = 0;
  int framePauseMs = 0;  // 1000 / fpsLimit, 0 for no limit
  bool showUnit = true, showUnitName = true;
  std::wstring unitSkin = L"Counters";
  bool dynamicAppearance = true;
  std::wstring mapSkin = L"Normal";
  float zoomFactor = 1.0f;  // "MapDisplay/Zoom" / 100
  bool showGrid = true, showCityName = true, showAPLeft = true, showWeather = true, showSeaZoneName = true;
  int ownershipMode = 0;
  int mapMode = 0;  // above 2 stored as 2
  bool showFlyingLettersAI = true, showAirSuperiority = false;
  int borderMode = 0;
  bool showSeaZonesBorders = true;
  gfx::Color borderColor = 0xFFFFFFFF;
  bool hideFleetPopup = false, showAnimations = true;
  int fogOfWar = 0;
  bool reportEventsDescription = false, advancedRecon = false, autoShowingPanels = true, showFOW = true,
       showAlliesActions = true, showAlliesNavalActions = true, autoConvoys = false, autoSeaBattle = false;
  int minimapOwnershipMode = 0;
  bool dontConfirmEndTurn = false;  // "InterfaceSettings/ConfirmEndTurn" inverted
  int seaBattleTimeout = 2;
  float musicVolume = 1.0f, sfxVolume = 1.0f;  // 0..1
  bool showLossesInMen = false;
  // Where the user's files live: the user folder (true) or the working folder.
  bool savesInUserFolder = true;
  // There was no "Settings.ini" to read: its defaults were written.
  bool firstStart = false;
  // "Settings.ini" names no resolution, or no full screen choice (a first
  // start, or a file without those keys): the window takes the first start's
  // choice for them (fitFirstStartToDesktop).
  bool resolutionUnset = false, fullscreenUnset = false;
};

// The process-wide settings record and the store they were read from.
sSettings& settings();
// Whether the game has a screen layout file ("data\\GUI_<w>x<h>.csv") for the
// resolution: only those resolutions are offered.
bool probeGuiLayoutFile(int width, int height);
// The sizes of every screen layout in the game folder (width, height),
// smallest width first.
std::vector<std::pair<int, int>> shippedGuiLayouts();
// A first start fits the screen: the largest layout (by area) no wider and
// no taller than the desktop, or the smallest when none fits, becomes the
// resolution and is written to "Settings.ini". Where a window of that size
// does not fit the desktop's usable area with the window manager's frame
// (app().windowFits), the first start takes full screen, which is the
// desktop's own mode, and writes that as well. A file that names the
// resolution or the full screen choice keeps it: only what is unset is
// chosen. After the window exists (the desktop is known) and before the
// layout table is loaded.
void fitFirstStartToDesktop(int desktopWidth, int desktopHeight);
cIniFile& settingsStore();

// Reads "CoreSettings.ini" (working folder) and "Settings.ini" (the user's
// files folder; copied there from the working folder on a first start). A
// missing or unreadable "Settings.ini" is not fatal: every setting takes its
// default and the file is written from them.
void loadSettings();

// Stores "MapDisplay/Zoom" = zoom x 100 rounded up, and saves the store.
void saveMapZoom(float zoomFactor);

// "Gameplay/AutoSeaBattle", but never in a tutorial game.
bool isAutoSeaBattle();

// The fog of war's range as the settings show it: "Disabled" below 1, "1 hex",
// "N hexes".
std::wstring fogRangeText(int range);

}  // namespace vsk
