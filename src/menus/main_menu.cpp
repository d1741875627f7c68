#include "menus/main_menu.h"

#include <cmath>

#include "core/fatal.h"
#include "core/format.h"
#include "core/textbase.h"
#include "framework/framework.h"
#include "framework/gui_layout.h"
#include "framework/music.h"
#include "framework/settings.h"
#include "framework/textures.h"
#include "framework/video.h"
#include "menus/list_menus.h"
#include "menus/pause_menu.h"
#include "platform/app.h"

namespace {
constexpr unsigned kVkEscape = 0x1B;

struct MenuButton {
  int id;
  const char* text;
  const char* hint;
};
constexpr MenuButton kButtons[] = {
    {71, "mainmenu_start", "mainmenu_start_hint"},
    {74, "mainmenu_tutorial", "mainmenu_tutorial_hint"},
    {72, "mainmenu_quickgame", "mainmenu_quickgame_hint"},
    {75, "mainmenu_preferences", "mainmenu_preferences_hint"},
    {76, "mainmenu_credits", "mainmenu_credits_hint"},
    {77, "mainmenu_exit", "mainmenu_exit_hint"},
};
// The picture buttons' source rectangles in the GUI picture.
constexpr GuiRect kPictureSources[] = {
    {400, 1186, 534, 1323}, {543, 1186, 677, 1323}, {683, 1186, 818, 1323}, {821, 1186, 956, 1323}};

vsk::MusicManager* music() { return vsk::musicManager(); }
}  // namespace

void loadWallpaper(int slot, const wchar_t* path) {
  cTexture& t = vsk::sharedTexture(slot);
  t.release();
  t.load(path, cTexture::kFromFile, 1);
}

cMainMenu::cMainMenu() {
  vsk::logLine(L"----- Main Menu -----");
  loadWallpaper(vsk::texture_slot::kWallpaperMain, L"data\\gfx\\wallpaper_main.png");
  const vsk::sGuiLayoutRect frame = vsk::layoutRect(70);
  dialog_.addFrame(70, frame.x, frame.y, frame.w, frame.h);
  auto& texts = textBase();
  for (const MenuButton& b : kButtons) dialog_.addButtonAt(b.id, texts.getText(b.text), texts.getText(b.hint));
  for (int i = 0; i < 4; ++i) {
    const vsk::sGuiLayoutRect r = vsk::layoutRect(873 + i);
    dialog_.addIcon(873 + i, kPictureSources[i], r.x, r.y, r.w, r.h);
  }
  addTitle();
  dialog_.setVisible(true);
}

void cMainMenu::onGuiEvent(int, int controlId, void*) {
  switch (controlId) {
    case 71:
    case 72:
    case 74: {
      vsk::sharedTexture(vsk::texture_slot::kWallpaperMain).release();
      cListMenu* list = controlId == 71   ? static_cast<cListMenu*>(new cScenarioMenu())
                        : controlId == 72 ? static_cast<cListMenu*>(new cQuickGameMenu())
                                          : static_cast<cListMenu*>(new cTutorialMenu());
      vsk::setCurrentMenu(list);
      list->fillList();
      return;
    }
    case 75: vsk::setCurrentMenu(new cSettingsMenu()); return;
    case 76: playCredits(); return;
    case 77:
      vsk::sharedTexture(vsk::texture_slot::kWallpaperMain).release();
      vsk::app().requestClose();
      return;
    case 873:
    case 874:
    case 875:
    case 876: vsk::logLine(vsk::format("-- no page behind button %i", controlId)); return;
    default: return;
  }
}

void cMainMenu::playCredits() {
  dialog_.setVisible(false);
  vsk::AppFramework& a = vsk::app();
  {
    vsk::cVideoPlayer player;
    if (!player.open(L"data\\credits.avi")) {
      vsk::logLine(L"Loading credits movie from data\\credits.avi [FAILED]");
    } else {
      vsk::logLine(L"Loading credits movie from data\\credits.avi [OK]");
      if (music()) {
        music()->stopSpecificFile();
        music()->playSpecificFile("data/Music/credits.ogg", false);
      }
      player.setVolume(static_cast<int>(std::lround(vsk::settings().musicVolume * 100.0f)));
      player.play();
      vsk::sleepLogged(100, "mainmenu", __LINE__);
      do {
        vsk::sleepLogged(5, "mainmenu", __LINE__);
        if (a.isKeyDown(kVkEscape)) {
          player.stop();
          if (music()) music()->stopSpecificFile();
        }
      } while (player.isPlaying() && !a.windowGone());
      if (a.windowGone()) player.stop();
    }
  }
  if (a.windowGone()) return;  // closed during the credits: the loop ends
  if (music()) {
    music()->stopSpecificFile();
    music()->playSpecificFile("data/music/MainMenuMusicLoop.wav", false);
  }
  dialog_.setVisible(true);
}
