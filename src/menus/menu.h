#pragma once
// The full-screen screens of the program. Every one is a cMenu: one GUI
// dialog, the menu-phase input and a render. The framework owns the one
// current menu; a menu's constructor retires the menu before it (deleted by
// the main loop after the pass, so a handler that replaces its own menu may
// go on reading it), and its creator makes it current afterwards:
//
//   vsk::setCurrentMenu(new cMainMenu());
//
// The loading screen cLoadingMenu shows a wallpaper and the progress of a
// game being loaded.
#include "framework/frame_objects.h"
#include "gui/dialog.h"

class cMenu : public vsk::ScreenMenu {
 public:
  // Retires the current menu ("-- Deleting old menu"), clears the hint box,
  // hides its own dialog (the derived constructor shows it) and installs the
  // menu phase ("-- Setting callbacks").
  cMenu();
  cMenu(const cMenu&) = delete;
  cMenu& operator=(const cMenu&) = delete;

  // The five operations; all empty here.
  void onGuiEvent(int event, int controlId, void* control) override;
  void onKeyboard(unsigned vk, bool down, bool alt) override;
  void onMouse(bool left, bool right, bool middle, bool side1, bool side2, int wheel, int x, int y) override;
  void onFrameMove(double time, float elapsed) override;
  void onRender(float elapsed) override;

  bool handleMessage(const vsk::Message& m) override { return dialog_.msgProc(m); }
  void describeControls(vsk::UiDump& dump) const override;
  CDXUTDialog& dialog() { return dialog_; }

 protected:
  // The wallpaper of a texture slot scaled over the screen from the source
  // rectangle of layout entry 1, then the dialog.
  void renderWallpaper(int slot, float elapsed);
  // The wallpaper alone.
  void drawWallpaper(int slot);
  // The title line (control 7001, or the id given) at the bottom left: the
  // window title.
  void addTitle(int id = 7001);

  CDXUTDialog dialog_;
};

// The loading screen: wallpaper slot 10, progress bar 264 (0..100).
class cLoadingMenu : public cMenu {
 public:
  static constexpr int kProgressBar = 264;
  // `value` is the creator's own; nothing here reads it.
  explicit cLoadingMenu(void* value = nullptr);
  // Sets the bar (no event), logs " Progress = <percent>%" and draws one
  // frame: no input, no frame move, nothing deleted.
  void setProgress(int percent);
  // Only the bar (no log line, no frame).
  void setProgressValue(int percent);
  int progress() const;
  void* value() const { return value_; }
  void onRender(float elapsed) override { renderWallpaper(10, elapsed); }

 private:
  void* value_;
};

namespace vsk {

// The yes of the exit question: ends the game, releases its textures,
// retires the current menu and ends the main loop (exit code 0).
void destroyCurrentMenu();
// The game's worker thread (started by the loader through the loading screen).
void startWorkerThread();
// Plugs the menus into the framework: the presentation operations of the
// loading screen, the start of a game and the pause menu.
void installMenuHooks();

}  // namespace vsk
