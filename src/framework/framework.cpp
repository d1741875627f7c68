#include "framework/framework.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/save_folder.h"
#include "core/services.h"
#include "core/textbase.h"
#include "framework/dialog_stack.h"
#include "framework/game_lock.h"
#include "framework/fatal_box.h"
#include "framework/frame_presentation.h"
#include "framework/game_folder.h"
#include "framework/gui_layout.h"
#include "framework/random.h"
#include "framework/settings.h"
#include "framework/ui_dump_file.h"
#include "platform/gfx.h"

namespace vsk {
namespace {

Seeds g_seeds;
ScreenMenu* g_menu = nullptr;
std::vector<std::unique_ptr<ScreenMenu>> g_retiredMenus;
GameHooks* g_game = nullptr;
AppFramework* g_app = nullptr;  // the frame the program runs on
std::thread::id g_mainThread;
FrameworkHooks g_hooks;

constexpr unsigned kEscKey = 27;
constexpr unsigned kF1Key = 112;

bool g_prevLeft = false;
// What a press began on: the rest of the press is not the input of what came
// up or surfaced meanwhile.
struct PressOrigins {
  // The dialog that came up during the left button's press (a tutorial step
  // ended by the click shows the next step's text): the same click cannot
  // also press a button of the new dialog. Its input starts with the next
  // press.
  StackDialog* openedByPress = nullptr;
  // The last key that went down in the game and the dialog it went down on
  // (null: the map). Its message, its character and its release are that
  // dialog's alone: the Enter that lifts a player's cover or closes a box
  // never presses a button of the box that surfaces under it, and a key that
  // opened a box is not that box's input.
  bool keyTracked = false;
  unsigned key = 0;
  StackDialog* keyDialog = nullptr;
};
PressOrigins g_press;

// The dialog that takes the keys: the one on top while it is shown.
StackDialog* keyTakingDialog() {
  StackDialog* d = currentDialog();
  return d && d->isVisible() ? d : nullptr;
}

// A message of the tracked key (or the character it typed) that would reach
// another dialog than the one it went down on, or the map when it went down
// on a dialog. The key's release ends the tracking.
bool restOfAKeyPressedElsewhere(const Message& m) {
  const bool keyMessage = m.msg == msg::KeyDown || m.msg == msg::KeyUp || m.msg == msg::SysKeyDown ||
                          m.msg == msg::SysKeyUp;
  if (!g_press.keyTracked || !(keyMessage || m.msg == msg::Char)) return false;
  if (keyMessage && (static_cast<unsigned>(m.wParam) & 0xFF) != g_press.key) return false;
  const bool elsewhere = keyTakingDialog() != g_press.keyDialog;
  if (m.msg == msg::KeyUp || m.msg == msg::SysKeyUp) g_press.keyTracked = false;
  return elsewhere;
}
// The frame time of the map's last scroll step along each axis.
double g_lastScrollX = -1, g_lastScrollY = -1;
// No pointer position until the first mouse message: the map does not
// scroll towards a corner the pointer never visited.
int g_mouseX = -1, g_mouseY = -1;

AppFramework& frame() { return g_app ? *g_app : app(); }

void trackMouse(bool left, bool right, int x, int y) {
  applyPendingPointerResets();
  g_mouseX = x;
  g_mouseY = y;
  if (g_hooks.trackMouse) g_hooks.trackMouse(left, right, x, y);
}

bool tutorialActive(TutorialHooks*& tutorial) {
  tutorial = g_game ? g_game->tutorial() : nullptr;
  return tutorial && tutorial->isActive();
}

template <class F>
void gatedGuiEvent(int controlId, bool advanceAlways, F deliver) {
  throughLessonGate(controlId, advanceAlways, deliver);
}

void writeLE32(std::FILE* f, std::int32_t v) {
  std::uint32_t u = static_cast<std::uint32_t>(v);
  unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                        static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
  std::fwrite(b, 1, 4, f);
}

bool readLE32(std::FILE* f, std::int32_t& v) {
  unsigned char b[4];
  if (std::fread(b, 1, 4, f) != 4) return false;
  v = static_cast<std::int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24);
  return true;
}

}  // namespace

bool throughLessonGate(int controlId, bool advanceAlways, const std::function<void()>& act) {
  TutorialHooks* tutorial = nullptr;
  if (!tutorialActive(tutorial)) {
    act();
    return true;
  }
  if (!tutorial->isControlAllowed(controlId)) return false;
  const bool expected = tutorial->isExpectedControl(controlId);
  act();
  if (expected || (advanceAlways && !tutorial->isAlwaysAllowed(controlId))) tutorial->nextStep();
  return true;
}

bool lessonRunning() {
  TutorialHooks* tutorial = nullptr;
  return tutorialActive(tutorial);
}

float getGameVersion() { return kGameVersion; }

std::wstring windowTitle(int buildNumber) {
  if (buildNumber % 100 != 0) return format(L"%s v%.2f [build %3i]", kProductName, getGameVersion(), buildNumber);
  return format(L"%s v%.2f", kProductName, getGameVersion());
}

FrameworkHooks& frameworkHooks() { return g_hooks; }

Seeds drawSeeds() {
  Seeds s;
  s.game = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::time(nullptr)));
  s.second = static_cast<std::int32_t>(tickCountMs());
  return s;
}

void readSeedFile(const std::filesystem::path& file, Seeds& seeds) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return;
  std::int32_t v = 0;
  if (readLE32(f, v)) seeds.game = v;
  if (readLE32(f, v)) seeds.second = v;
  std::fclose(f);
  f = std::fopen(file.c_str(), "wb");
  if (!f) {
    logLine(L"WARNING: cannot rewrite seed.txt");
    return;
  }
  writeLE32(f, seeds.game);
  writeLE32(f, seeds.second);
  std::fclose(f);
}

const Seeds& currentSeeds() { return g_seeds; }

ScreenMenu* currentMenu() { return g_menu; }
void setCurrentMenu(ScreenMenu* menu) {
  ScreenMenu* old = g_menu;
  g_menu = menu;
  // A retired menu made current again is no longer retired.
  for (auto it = g_retiredMenus.begin(); menu && it != g_retiredMenus.end(); ++it) {
    if (it->get() == menu) {
      it->release();
      g_retiredMenus.erase(it);
      break;
    }
  }
  if (old && old != menu) {
    g_retiredMenus.emplace_back(old);
    old->onLeave();
  }
}

void deleteRetiredMenus() {
  // A retired menu's destructor may retire nothing further, but take the list
  // first so that a menu created by one never lands in a vector being cleared.
  std::vector<std::unique_ptr<ScreenMenu>> dying;
  dying.swap(g_retiredMenus);
  dying.clear();
}

int retiredMenuCount() { return static_cast<int>(g_retiredMenus.size()); }
GameHooks* currentGame() { return g_game; }
void setCurrentGame(GameHooks* game) { g_game = game; }

void endGameAndReleaseTextures() {
  if (GameHooks* game = g_game) {
    resetHoverable();  // a sea node or unit of the game the hint box may point at
    g_game = nullptr;
    delete game;
  }
  if (g_hooks.releaseGameTextures) g_hooks.releaseGameTextures();
}

void sleepLogged(int milliseconds, const char* sourceFile, const char* step) {
  if (milliseconds > 11000)
    logLine(format("WARNING: long sleep of %d ms (%hs:%hs)", milliseconds, sourceFile ? sourceFile : "?",
                   step ? step : "?"));
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool fileExists(const std::filesystem::path& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

void onPauseChanged(bool paused) {
  if (g_hooks.setMusicVolume) g_hooks.setMusicVolume(paused ? 0.0f : settings().musicVolume);
}

void setTextBaseLanguage(std::wstring_view code) { textBase().setLanguage(code); }

void loadGameTexts() {
  if (std::wstring failure; !textBase().load("lang_LANGID.db", true, &failure)) fatalError(failure, 1);
}


// ---- Phases --------------------------------------------------------------

void installLogoCallbacks(AppFramework::FrameFn frameMove, AppFramework::FrameFn render, AppFramework::KeyboardFn key,
                          AppFramework::MouseFn mouse) {
  AppFramework& a = frame();
  a.setFrameMove(std::move(frameMove));
  a.setFrameRender(std::move(render));
  a.setKeyboard(std::move(key));
  a.setMouse(std::move(mouse), false);
}

void installMenuCallbacks() {
  AppFramework& a = frame();
  a.setFrameMove(onMenuFrameMove);
  a.setFrameRender(onFrameRender);
  a.setKeyboard(onMenuKeyboard);
  a.setMouse(onMenuMouse, true);
}

void installGameCallbacks() {
  AppFramework& a = frame();
  a.setFrameMove(onGameFrameMove);
  a.setFrameRender(onFrameRender);
  a.setKeyboard(onGameKeyboard);
  a.setMouse(onGameMouse, true);
}

void installPausedCallbacks() {
  AppFramework& a = frame();
  a.setFrameMove(nullptr);
  a.setFrameRender(onFrameRender);
  a.setKeyboard(onMenuKeyboard);
  a.setMouse(onMenuMouse, true);
}

// ---- Frame ---------------------------------------------------------------

void onFrameRender(double, float elapsed) {
  applyPendingPointerResets();
  GameLockGuard lock;
  enterNetworkLock(nullptr, 0);
  HudPanel* info = panel(Panel::Info);
  if (info && info->isVisible() && g_game && g_game->hasCurrentCountry()) info->refresh();
  AppFramework& a = frame();
  if (long hr = a.beginScene()) {
    logLine(format("-- Begin scene problem (%ld)", hr));
  } else {
    a.clear(0);
    const int state = g_game ? g_game->gameState() : 0;
    if (g_game && state != 0 && state != 1 && state != 5) g_game->render(elapsed);
    if (g_menu) g_menu->onRender(elapsed);
    for (StackDialog* d : dialogStackCopy())
      if (d->id() >= 0 && d->isVisible()) d->render(elapsed);
    if (g_game && state != 0 && state != 1) {
      if (TutorialHooks* t = g_game->tutorial()) t->render();
    }
    if (g_hooks.hintBoxUpdate) g_hooks.hintBoxUpdate(elapsed);
    if (g_game) a.frameDueIn(g_game->nextChangeIn());
  }
  a.endScene();
  leaveNetworkLock(nullptr, 0);
}

void onMenuFrameMove(double time, float elapsed) {
  if (g_menu) g_menu->onFrameMove(time, elapsed);
}

namespace {
bool controlHovered(int x, int y) {
  StackDialog* top = currentDialog();
  if (top && top->isVisible() && top->hasControlAt(x, y)) return true;
  for (Panel p : {Panel::Unit, Panel::Attack, Panel::Hex, Panel::Info, Panel::Diplomacy, Panel::Minimap}) {
    HudPanel* hp = panel(p);
    if (hp && hp->hasControlAt(x, y)) return true;
  }
  return false;
}
}  // namespace

void onGameFrameMove(double time, float elapsed) {
  AppFramework& a = frame();
  const bool active = a.isActive();
  if (!a.isTimePaused() && g_hooks.musicTick) g_hooks.musicTick();
  const int x = g_mouseX, y = g_mouseY;
  GameHooks* game = g_game;
  const int state = game ? game->gameState() : 0;
  if (game && active && (state == 7 || state == 8)) {
    const bool hovered = controlHovered(x, y);
    const sGuiLayoutRect edge = layoutRect(291);
    const float zoom = game->mapZoom() > 0 ? game->mapZoom() : 1.0f;
    // A scroll that goes on steps by the frame's time. Its first step (the
    // pointer come to an edge, a key pressed, often after the loop rested
    // with a frame asked for a second on) moves as one frame does, not by
    // the whole time since the frame before.
    const auto scrollStep = [&](double lastScroll) {
      const bool goesOn = lastScroll >= 0 && std::abs(time - elapsed - lastScroll) < 1e-4;
      const float seconds = goesOn ? elapsed : std::min(elapsed, AppFramework::kStepAfterRest);
      return static_cast<float>(seconds * 1000.0 / zoom);
    };
    const float sx = scrollStep(g_lastScrollX), sy = scrollStep(g_lastScrollY);
    const int arrows = game->arrowKeys();
    const bool dragging = g_hooks.rightDragging && g_hooks.rightDragging();
    const bool inside = x >= 0 && x < a.width() && y >= 0 && y < a.height();
    const bool left = x <= edge.x, up = y <= edge.y, right = x >= edge.w, down = y >= edge.h;
    auto scroll = [&](float dx, float dy) {
      game->scrollMap(dx, dy);
      if (dx != 0) g_lastScrollX = time;
      if (dy != 0) g_lastScrollY = time;
      a.frameDueIn(0);  // the view scrolls on while the key or the pointer stays
    };
    // The arrow keys scroll wherever the pointer rests (on a panel, outside
    // the window); the screen's edges with the pointer inside, in a window
    // only off the panels.
    // Nothing moves under a cover between two players of one screen.
    const StackDialog* top = currentDialog();
    const bool covered = top && top->isVisible() && top->coversScreen();
    if (!settings().fullscreen) {
      if (!dragging && !covered) {
        const bool edges = !hovered && inside;
        float dx = 0, dy = 0;
        if ((edges && right) || (arrows & 4)) dx = sx;
        else if ((edges && left) || (arrows & 1)) dx = -sx;
        if ((edges && down) || (arrows & 8)) dy = sy;
        else if ((edges && up) || (arrows & 2)) dy = -sy;
        if (dx != 0 || dy != 0) scroll(dx, dy);
      }
    } else if (!dragging && !covered) {
      {
        float dx = (arrows & 4) ? sx : (arrows & 1) ? -sx : 0;
        float dy = (arrows & 8) ? sy : (arrows & 2) ? -sy : 0;
        if (dx != 0 || dy != 0) scroll(dx, dy);
      }
      if (inside) {
        float dx = right ? sx : left ? -sx : 0;
        float dy = down ? sy : up ? -sy : 0;
        if (dx != 0 || dy != 0) scroll(dx, dy);
      }
    }
  }
  if (game) {
    TutorialHooks* t = game->tutorial();
    if (!(t && t->holdsMapStill())) game->updateMap(elapsed);
    game->tickMoveAnimation();
  }
  if (g_hooks.gameFrameMoved) g_hooks.gameFrameMoved();
  if (HudPanel* unit = panel(Panel::Unit)) {
    // The unit panel reads units the worker changes under the game lock.
    GameLockGuard lock;
    unit->refresh();
  }
  if (StackDialog* d = currentDialog()) d->tickCountdown(elapsed);
  logLine(L">GameFrameMoveCallback end");
}

// ---- Input ---------------------------------------------------------------

long mainMsgProc(const Message& m, bool& noFurther) {
  // The pointer left the window: no edge is under it until it comes back,
  // so the map stops scrolling (its last place inside lay at an edge).
  if (m.msg == msg::MouseLeave) {
    g_mouseX = g_mouseY = -1;
    return 0;
  }
  applyPendingPointerResets();
  StackDialog* d = currentDialog();
  if (g_press.openedByPress && msg::isMouseMessage(m.msg)) {
    if (d == g_press.openedByPress) {
      if (m.msg == msg::LButtonUp || !(m.wParam & msg::MkLButton)) g_press.openedByPress = nullptr;
      noFurther = true;
      return 0;
    }
    g_press.openedByPress = nullptr;
  }
  if (restOfAKeyPressedElsewhere(m)) {
    noFurther = true;
    return 0;
  }
  if (d && d->isVisible()) {
    noFurther = d->handleMessage(m);
    return 0;
  }
  if (g_menu) {
    noFurther = g_menu->handleMessage(m);
    return 0;
  }
  if (g_game && g_game->gameState() != 1) {
    for (Panel p : {Panel::Diplomacy, Panel::Hex, Panel::Unit, Panel::Attack, Panel::Minimap, Panel::Info}) {
      HudPanel* hp = panel(p);
      if (hp && hp->handleMessage(m)) {
        noFurther = true;
        return 0;
      }
    }
  }
  return 0;
}

// Esc and Enter over a dialog's open drop-down list are the list's: its
// control takes them from the dialog's message handler.
static bool keyOfAnOpenList(const StackDialog& d, unsigned vk) {
  constexpr unsigned kEnterKey = 13;
  return (vk == kEscKey || vk == kEnterKey) && d.holdsOpenList();
}

void onMenuKeyboard(unsigned vk, bool down, bool alt) {
  // A dialog over the menu (a question of the pause menu, the settings
  // dialog over the preferences screen) or in a menu's place over the paused
  // game (the save and the settings dialogs) gets the keys first, as it gets
  // the mouse: its Esc leads back.
  StackDialog* d = currentDialog();
  if (down) g_press.keyTracked = false;  // the game's keys only
  if (d && d->isVisible()) {
    if (!keyOfAnOpenList(*d, vk)) d->onKey(vk, down, alt);
  } else if (g_menu) {
    g_menu->onKeyboard(vk, down, alt);
  }
}

void onGameKeyboard(unsigned vk, bool down, bool alt) {
  StackDialog* d = currentDialog();
  TutorialHooks* t = nullptr;
  // In a lesson F1 brings its instruction back, over whatever is open (the
  // preferences it opens elsewhere have no place in a lesson).
  if (vk == kF1Key && tutorialActive(t)) {
    if (down) t->showInstructionAgain();
    return;
  }
  constexpr unsigned kLeftKey = 37, kDownKey = 40;
  if (down) {
    g_press.keyTracked = true;
    g_press.key = vk & 0xFF;
    g_press.keyDialog = keyTakingDialog();
  } else if (g_press.keyTracked && (vk & 0xFF) == g_press.key && keyTakingDialog() != g_press.keyDialog) {
    // Let go over another dialog than it went down on: only the map hears of
    // it (a key it had, an arrow it scrolls on).
    if (g_game && (!g_press.keyDialog || (vk >= kLeftKey && vk <= kDownKey))) g_game->onKey(vk, false, alt);
    return;
  }
  if (d && d->isVisible()) {
    if (keyOfAnOpenList(*d, vk)) return;
    // Over a dialog Esc is that dialog's own Esc and nothing else, in a
    // lesson too (the map alone opens the pause menu on Esc). The lesson
    // looks for its step's controls after the dialog has gone: its handler
    // has returned, so a dialog it closed need not wait for the pass's end.
    if (vk == kEscKey && down && tutorialActive(t)) {
      t->escapeDialog([&] {
        d->onKey(vk, down, alt);
        deleteRetiredDialogs();
      });
    } else {
      d->onKey(vk, down, alt);
    }
    // An arrow held as a dialog opened is let go in the game too: the map
    // does not scroll on by itself once the dialog closes.
    if (!down && vk >= kLeftKey && vk <= kDownKey && g_game) g_game->onKey(vk, false, alt);
  } else if (g_game) {
    g_game->onKey(vk, down, alt);
  }
}

void onMenuMouse(bool left, bool right, bool middle, bool side1, bool side2, int wheel, int x, int y) {
  trackMouse(left, right, x, y);
  if (!g_menu) return;
  TutorialHooks* t = nullptr;
  if (tutorialActive(t)) {
    if (t->onMouse(left, right, middle, side1, side2, wheel, x, y))
      g_menu->onMouse(left, right, middle, side1, side2, wheel, x, y);
  } else {
    g_menu->onMouse(left, right, middle, side1, side2, wheel, x, y);
  }
}

void onGameMouse(bool left, bool right, bool middle, bool side1, bool side2, int wheel, int x, int y) {
  trackMouse(left, right, x, y);
  const bool click = left && !g_prevLeft;
  g_prevLeft = left;
  // Where the input goes is settled before the tutorial sees it: a hex step
  // that ends on this click may show the next step's text, and the click
  // still belongs to the map it was aimed at.
  StackDialog* d = currentDialog();
  const bool toDialog = d && d->isVisible();
  TutorialHooks* t = nullptr;
  const bool passes = !tutorialActive(t) || t->onMouse(click, right, middle, side1, side2, wheel, x, y);
  if (passes) {
    if (toDialog) {
      if (StackDialog* top = currentDialog()) top->onMouse(click, right, middle, side1, side2, wheel, x, y);
    } else if (g_game) {
      g_game->onMapMouse(click, right, middle, side1, side2, wheel, x, y);
    }
  } else if (toDialog && currentDialog() == d) {
    // The lesson's gate holds the map and the step's controls (their events
    // are gated by id); a box the game put up over the lesson, the next
    // turn's banner that a click closes, still takes its click, or the
    // player could not get past it with the mouse. Its wheel would move the
    // map the lesson holds still.
    d->onMouse(click, right, middle, side1, side2, 0, x, y);
  }
  if (click && currentDialog() != d) g_press.openedByPress = currentDialog();
}

void onMenuGuiEvent(int event, int controlId, void* control) {
  gatedGuiEvent(controlId, false, [&] {
    if (g_menu) g_menu->onGuiEvent(event, controlId, control);
  });
}

void onDialogGuiEvent(int event, int controlId, void* control) {
  gatedGuiEvent(controlId, false, [&] {
    StackDialog* d = currentDialog();
    if (d && d->isVisible()) d->onGUIEvent(event, controlId, control);
  });
}

void onPanelGuiEvent(int event, int controlId, void* control) {
  gatedGuiEvent(controlId, false, [&] {
    for (Panel p : {Panel::Unit, Panel::Hex, Panel::Attack, Panel::Diplomacy})
      if (HudPanel* hp = panel(p)) hp->onGUIEvent(event, controlId, control);
  });
}

void onGameGuiEvent(int event, int controlId, void* control) {
  gatedGuiEvent(controlId, true, [&] {
    if (g_game) g_game->onInfoPanelEvent(event, controlId, control);
  });
}

// ---- Device --------------------------------------------------------------

long onDeviceCreated() {
  logLine(L"Device create");
  gfx::Renderer& r = gfx::renderer();
  const GuiLayout& layout = guiLayout();
  for (int i = 0; i < kGuiFontCount; ++i) {
    const sGuiFont& f = layout.fonts[static_cast<size_t>(i)];
    if (!f.face.empty()) r.createFont(i, f.face, f.height, f.weight);
  }
  r.createFont(kBoldArialFont, L"Arial", 15, 700);
  if (g_hooks.deviceCreated) g_hooks.deviceCreated();
  logLine(L"Device create end");
  return 0;
}

long onDeviceReset() {
  logLine(L"Device reset");
  logLine(L"Device reset end");
  return 0;
}

long onDeviceLost() {
  logLine(L"Device lost");
  if (g_hooks.deviceLost) g_hooks.deviceLost();
  logLine(L"Device lost end");
  return 0;
}

long onDeviceDestroyed() {
  logLine(L"Device destroy");
  if (g_hooks.deviceDestroyed) g_hooks.deviceDestroyed();
  if (g_game) g_game->releaseFlyingTextTextures();
  gfx::renderer().releaseFonts();
  logLine(L"Device destroy end");
  return 0;
}

// ---- Start-up --------------------------------------------------------------

int gameMain(AppFramework& a, Presentation* gamePresentation, const GameFolder* gameFolder) {
  startCoreServices();
  g_app = &a;
  setApp(&a);

  g_seeds = drawSeeds();
  readSeedFile("seed.txt", g_seeds);
  // The network lock is the core services' own and needs no set-up here.
  setGameLockOn(true);
  logLine(format(L"Running %s v%.2f", kProductName, getGameVersion()));
  // Without its data the game cannot start: the window opens all the same,
  // so that the error shows in it (below), with the fonts of the system.
  const bool dataMissing = gameFolder && gameFolder->source == GameFolder::Source::kNone;
  if (gameFolder && !dataMissing) logLine(gameFolderLogLine(*gameFolder));
  logLine(format(L"Seed: %d, ai seed: %d", g_seeds.game, g_seeds.second));
  seedRandom(static_cast<std::uint32_t>(g_seeds.game));

  loadSettings();
  // A save interrupted by a crash is mended before anything lists the saves.
  for (const char* kind : {"Saves", "PBEM Saves"})
    recoverSaveFolders(getMyGamesFolder() / kind, UnmarkedLeftovers::kLogged);

  clearPanels();
  attachFramework(a);
  a.setFrameLimitMs(settings().framePauseMs);

  if (!a.createWindow(windowTitle())) fatalError(L"ERROR: the game window cannot be created", 1);
  // A first start, or a settings file without the window's keys, takes the
  // largest layout that fits the desktop.
  if (AppFramework::DisplayMode desktop;
      !dataMissing && (settings().resolutionUnset || settings().fullscreenUnset) && a.desktopMode(desktop))
    fitFirstStartToDesktop(desktop.width, desktop.height);
  if (!dataMissing) loadGuiLayout();
  if (!a.createDevice(settings().windowed, settings().resolutionX, settings().resolutionY))
    fatalError(format(L"ERROR: the display device cannot be created (%dx%d)", settings().resolutionX,
                      settings().resolutionY),
               1);

  static FramePresentation framePresentation;  // lives to exit: the worker may still ask it
  setPresentation(gamePresentation ? gamePresentation : &framePresentation);

  // A fatal error on this thread takes the window and the device down first.
  g_mainThread = std::this_thread::get_id();
  setFatalShutdownHook([] {
    if (g_app && std::this_thread::get_id() == g_mainThread) {
      g_app->shutdown();
      g_app->releaseSystem();
    }
  });
  // ... after showing its message in the window.
  installFatalMessageBox(true);

  // The developer's screen dump for scripts that drive the window: it follows
  // the logos as well as the menus and the game, and the error of a start
  // without data.
  std::unique_ptr<UiDumpFile> uiDump;
  if (const char* dumpPath = std::getenv("VSK_UI_DUMP"); dumpPath && *dumpPath) {
    uiDump = std::make_unique<UiDumpFile>(dumpPath);
    g_hooks.passEnded = [dump = uiDump.get()] { dump->update(); };
  }

  // The developer's measure of where the computer's rounds spend their time.
  if (const char* roundTimes = std::getenv("VSK_ROUND_TIMES"); roundTimes && *roundTimes)
    a.roundTimes().start(roundTimes);

  if (dataMissing) fatalError(gameFolderMissingMessage(*gameFolder), 1);
  // The texts before the sounds and the intro: a start without them ends
  // before anything plays.
  loadGameTexts();

  if (g_hooks.loadSounds) g_hooks.loadSounds();
  if (g_hooks.createMusicManager) g_hooks.createMusicManager();
  // The menus put their own phase in place; until one does, the frame loop
  // runs the menu phase with no current menu.
  installMenuCallbacks();
  // The intro videos ("disable_intro" skips them) and the logo phase.
  if (g_hooks.playIntroMovies) g_hooks.playIntroMovies();
  if (g_hooks.showFirstScreen && !a.windowGone()) g_hooks.showFirstScreen();

  // A close request during the intro leaves the window gone: the loop ends at once.
  const int exitCode = a.mainLoop();
  setFatalShutdownHook(nullptr);
  installFatalMessageBox(false);
  if (uiDump) g_hooks.passEnded = nullptr;

  if (g_game) endGameAndReleaseTextures();
  setGameLockOn(false);
  logLine(format(L"Exiting (%d)", exitCode));
  setPresentation(nullptr);
  detachFramework();
  // The run's last lines reach the log's file before the caller goes on.
  flushLog();
  return exitCode;
}

bool onMainThread() { return std::this_thread::get_id() == g_mainThread; }

void attachFramework(AppFramework& a) {
  g_mainThread = std::this_thread::get_id();
  g_app = &a;
  setApp(&a);
  setCurrentMenu(nullptr);
  deleteRetiredMenus();
  clearDialogStack();
  a.setDeviceCallbacks(onDeviceCreated, onDeviceReset, onDeviceLost, onDeviceDestroyed);
  a.setMsgProc(mainMsgProc);
  a.setPauseChanged(onPauseChanged);
  a.setCloseHandler(endGameAndReleaseTextures);
  a.setPassEnd([] {
    deleteRetiredMenus();
    deleteRetiredDialogs();
    if (g_hooks.passEnded) {
      GameLockGuard lock;
      g_hooks.passEnded();
    }
  });
}

void detachFramework() {
  setCurrentMenu(nullptr);
  deleteRetiredMenus();
  clearDialogStack();
  if (g_app) g_app->setPassEnd(nullptr);
  setApp(nullptr);
  g_app = nullptr;
}

}  // namespace vsk
