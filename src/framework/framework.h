#pragma once
// The program's start-up, its frame callbacks and the process-wide state
// they share: the seeds, the current menu, the running game, the phase
// callback sets, the device callbacks and the routing of input.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "core/version.h"
#include "framework/frame_objects.h"
#include "platform/app.h"

class cHoverable;
class cSeaBattle;

namespace vsk {
class Presentation;
struct GameFolder;
}

namespace vsk {

float getGameVersion();
// "Voskara v1.08" (with " [build n]" when the build number is not a multiple of 100).
std::wstring windowTitle(int buildNumber = kBuildNumber);

// The program: what runs from the first line of main() to its return, on
// the given application frame, with the game's presentation (null: the
// framework's own). `gameFolder`: the program's game folder as
// enterGameFolder found it (logged; when none holds the data, the window
// opens and the error names the folders tried); null: the working folder is
// the game folder (the tests). Returns the exit code.
int gameMain(AppFramework& app, Presentation* gamePresentation = nullptr, const GameFolder* gameFolder = nullptr);
// Plugs the framework's callbacks (messages, device, pause, close, pass end)
// into an application frame and makes it the process-wide one; gameMain does
// it, screen tests do it on a HeadlessApp. detachFramework deletes the
// current and the retired menus, empties the dialog stack and forgets the frame.
void attachFramework(AppFramework& app);
void detachFramework();
// Whether the caller is the thread that attached the framework (the one
// thread that may draw).
bool onMainThread();

// Seeds. readSeedFile: when `file` opens, the 32-bit little-endian values it
// holds replace the drawn ones (a missing value keeps its drawn one) and the
// file is rewritten with both; without the file nothing happens.
struct Seeds {
  std::int32_t game = 0, second = 0;
};
Seeds drawSeeds();
void readSeedFile(const std::filesystem::path& file, Seeds& seeds);
const Seeds& currentSeeds();

// Gluing points for subsystems that come later (sounds, music, intro,
// textures, the hint box). Each is optional: the frame loop
// runs without any of them.
struct FrameworkHooks {
  std::function<void()> loadSounds;
  std::function<void()> createMusicManager;
  std::function<void()> musicTick;
  std::function<void(float)> setMusicVolume;  // set while a music manager exists
  std::function<void()> playIntroMovies;      // installs the logo phase
  std::function<void()> releaseGameTextures;  // texture slots 3 to 19
  std::function<void()> deviceCreated;        // skin fonts, re-created textures
  std::function<void()> deviceLost;
  std::function<void()> deviceDestroyed;
  std::function<void(bool left, bool right, int x, int y)> trackMouse;  // the hint box's tracker
  std::function<void(float)> hintBoxUpdate;
  std::function<bool()> rightDragging;
  // The right-button drag the map follows: held, released since the last
  // press, and the pointer's offset from where it was pressed.
  std::function<bool()> rightDragReleased;
  std::function<void(int& dx, int& dy)> rightDragOffset;
  // presentation().cancelGuiDrag: the GUI's control drag ends.
  std::function<void()> cancelControlDrag;
  // presentation().setHoverable: the hint box shows a map object's own box.
  std::function<void(cHoverable*)> setHoverable;
  // Runs once before the frame loop starts: puts up the first screen.
  std::function<void()> showFirstScreen;
  // The map view's requests from either thread (presentation().centerMapOnHex
  // and updateMinimapTexture); the running game applies them on the main
  // thread's next frame.
  std::function<void(int column, int row, bool flag)> centerMapOnHex;
  std::function<void()> updateMinimapTexture;
  // presentation().loadMinimap of the game being loaded (on the loading
  // thread) and selectZoomGraphics (the sprite sets and city block of the
  // map's zoom): the game's map answers them.
  std::function<void(std::wstring_view path)> loadMinimap;
  std::function<void()> selectZoomGraphics;
  // The presentation operations the menus answer (installMenuHooks): the
  // loading screen's progress, the worker thread, the screens at the start
  // of a game and the pause menu. Without them the headless answers stand.
  std::function<void(int percent)> progress;
  std::function<void()> startWorkerThread;
  std::function<void()> stopWorkerThread;
  std::function<void(int mode)> openScenarioSettings;
  std::function<void()> reloadPauseWallpaper;
  std::function<void()> enterGameScreen;
  std::function<void()> startTutorial;
  // The sea-battle screen (opened on the worker thread under the game lock).
  std::function<bool(cSeaBattle*)> openSeaBattleScreen;
  std::function<bool()> isSeaBattleScreenOpen;
  std::function<void()> enableSeaBattleCloseOnly;
  std::function<void(int column, int row)> clearSeaBattleGridCell;
  std::function<void()> openPauseMenu;
  // Runs at the end of every game frame move (after the move animation).
  std::function<void()> gameFrameMoved;
  // Runs at the end of every pass of the main loop, in every phase (logos,
  // menus, game), under the game lock (VSK_UI_DUMP).
  std::function<void()> passEnded;
};
FrameworkHooks& frameworkHooks();

// Process-wide pointers. The framework owns the current menu: replacing or
// clearing it retires the old one, which lives on until the main loop's
// pass ends (a handler may replace its own menu and go on reading it).
ScreenMenu* currentMenu();
void setCurrentMenu(ScreenMenu* menu);
// Deletes the retired menus; the main loop calls it between passes.
void deleteRetiredMenus();
int retiredMenuCount();
GameHooks* currentGame();
void setCurrentGame(GameHooks* game);  // the frame loop deletes it when the game ends

// Destroys a running game, then releases texture slots 3 to 19.
void endGameAndReleaseTextures();
void sleepLogged(int milliseconds, const char* sourceFile, const char* step);
bool fileExists(const std::filesystem::path& path);
void onPauseChanged(bool paused);
void setTextBaseLanguage(std::wstring_view code);
// Loads the game's texts, the string base "lang_<LANGID>.db" of the working
// folder, into the text base. One that is missing, unreadable or damaged
// ends the start with a fatal error naming it and why: the game never shows
// its texts as their keys.
void loadGameTexts();

// The callback sets of the phases.
void installLogoCallbacks(AppFramework::FrameFn frameMove, AppFramework::FrameFn render, AppFramework::KeyboardFn key,
                          AppFramework::MouseFn mouse);
void installMenuCallbacks();
void installGameCallbacks();
void installPausedCallbacks();

// The callbacks themselves.
long mainMsgProc(const Message& m, bool& noFurtherProcessing);
void onFrameRender(double time, float elapsed);
void onMenuFrameMove(double time, float elapsed);
void onGameFrameMove(double time, float elapsed);
void onMenuKeyboard(unsigned vk, bool down, bool alt);
void onGameKeyboard(unsigned vk, bool down, bool alt);
void onMenuMouse(bool left, bool right, bool middle, bool side1, bool side2, int wheel, int x, int y);
void onGameMouse(bool left, bool right, bool middle, bool side1, bool side2, int wheel, int x, int y);
long onDeviceCreated();
long onDeviceReset();
long onDeviceLost();
long onDeviceDestroyed();
void onMenuGuiEvent(int event, int controlId, void* control);
void onDialogGuiEvent(int event, int controlId, void* control);
void onPanelGuiEvent(int event, int controlId, void* control);
void onGameGuiEvent(int event, int controlId, void* control);

// The running lesson's gate, one check for a control's click and the key
// that stands for it: `act` runs when the lesson lets the control through
// (always without a lesson), and the lesson moves on when the control is the
// one its step waits for (`advanceAlways`: after any control it lets through
// but those it lets through at every step). False when it refused.
bool throughLessonGate(int controlId, bool advanceAlways, const std::function<void()>& act);
// Whether a lesson runs: a key that stands for no control then only changes
// the view.
bool lessonRunning();

// gfx font numbers: the eight layout fonts are 0 to 7, the bold "Arial" 15 is 8.
constexpr int kBoldArialFont = 8;

}  // namespace vsk
