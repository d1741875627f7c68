#pragma once
// The scenario, quick-game and tutorial lists, as far as the menus of this
// library need them: each is a screen with its wallpaper and a back button
// (208, or Esc) to the main menu. The lists themselves, their tabs and the
// start of a game belong to the list screens' own work, which replaces these
// bodies; fillList is where it fills the list.
#include "menus/menu.h"

class cListMenu : public cMenu {
 public:
  static constexpr int kBack = 208;
  // Logs the screen's line, loads wallpaper slot 8, adds the back button
  // and the title and shows the dialog.
  explicit cListMenu(const wchar_t* logLine);
  virtual void fillList() {}
  void onGuiEvent(int event, int controlId, void* control) override;
  void onKeyboard(unsigned vk, bool down, bool alt) override;
  void onRender(float elapsed) override { renderWallpaper(8, elapsed); }

 private:
  void backToMainMenu();
};

class cScenarioMenu : public cListMenu {
 public:
  cScenarioMenu() : cListMenu(L"----- SinglePlayer Menu -----") {}
};

class cQuickGameMenu : public cListMenu {
 public:
  cQuickGameMenu() : cListMenu(L"----- QuickGame Menu -----") {}
};

class cTutorialMenu : public cListMenu {
 public:
  cTutorialMenu() : cListMenu(L"----- Tutorial Menu -----") {}
};
