#pragma once
// The pause menu over a running game, and the preferences screen that hosts
// the settings dialog when the preferences are opened from the main menu.

#include "menus/menu.h"
#include "platform/presentation.h"

class cPauseMenu : public cMenu {
 public:
  // Controls: frame 270, the buttons below, the title 7001.
  static constexpr int kResume = 272, kSave = 273, kPreferences = 274, kAbandon = 275, kExit = 276;
  // The layout of the exit and abandon questions, and their yes and no.
  static constexpr int kQuestionBase = 759, kQuestionYes = 763, kQuestionNo = 764;
  // Pauses the game (state 2) and closes an open dialog.
  cPauseMenu();
  void onGuiEvent(int event, int controlId, void* control) override;
  // Esc resumes the game, as the resume button does (while it is enabled).
  void onKeyboard(unsigned vk, bool down, bool alt) override;
  // The paused game stays drawn below.
  void onRender(float elapsed) override { dialog_.onRender(elapsed); }

 private:
  // The save or settings dialog takes the menu's place once it is up.
  void handOverTo(vsk::Presentation::GameDialog kind);
};

class cSettingsMenu : public cMenu {
 public:
  // Wallpaper slot 7; without a game the map skin's "others.png" in slot 15
  // (the settings dialog's previews); the title 80; the settings dialog.
  cSettingsMenu();
  void onKeyboard(unsigned vk, bool down, bool alt) override;
  // The settings dialog it hosts goes with it, and whatever is above it.
  void onLeave() override;
  void onRender(float elapsed) override { renderWallpaper(7, elapsed); }
};

namespace vsk {
// The abandon question's yes: the running game ends and the list it came
// from (the tutorials after a tutorial, else the scenarios) takes its place.
void abandonRunningGame();
// The pause menu asked for by a key or the info panel: opened at once in
// game state 7 (and after the PBEM hand-over); in state 8 (a move animation),
// or asked for on the worker, which makes no menu, kept in the game's one
// pending-pause flag (GameHooks::pauseRequest, the flag a pause asked for
// while the computer plays sets too); ignored in other states and without a
// game. Returns true when the menu opened now.
bool requestPauseMenu();
// Once a game frame: opens the kept pause when the game lets it open
// (GameHooks::pauseMayOpen): at the first frame of the player's turn, after
// the move animation or the computer's turns, whatever ended them; or while
// the worker holds for it in a game without a human.
void checkPendingPauseMenu();
}  // namespace vsk
