#pragma once
// The main menu: the hub from which the player starts a game, a tutorial or
// a quick game, opens the preferences, watches the credits or quits.
#include "menus/menu.h"

class cMainMenu : public cMenu {
 public:
  // Controls: frame 70; the buttons below; picture buttons 873 to 876 (the
  // guide's pages: playing, keys, PBEM, licences and credits); the status
  // line 877 (a page no program could open); the title 7001.
  static constexpr int kNewGame = 71, kQuickGame = 72, kTutorial = 74, kPreferences = 75, kCredits = 76, kExit = 77;
  static constexpr int kStatus = 877;
  cMainMenu();
  void onGuiEvent(int event, int controlId, void* control) override;
  void onRender(float elapsed) override { renderWallpaper(6, elapsed); }

  // Opens a page of the guide shipped in data/docs in the desktop's browser;
  // when no program takes it, the status line says so with the page's path.
  void openGuidePage(const char* page);

  // The credits video over the hidden menu, with its music; Esc stops both.
  // A close request ends it and leaves the window gone (the program ends).
  void playCredits();
};

// Loads a texture slot from a file (mip setting 1) after releasing it.
void loadWallpaper(int slot, const wchar_t* path);
