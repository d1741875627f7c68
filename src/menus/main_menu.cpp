/*
 * Builds the main menu from two tables and acts on the id of the control that was used. An id
 * either opens another menu, runs the credits, asks the main loop to close, or is looked up among
 * the picture buttons to open a guide page. Menus that are opened replace this one, while the
 * credits run inside the event handler and return to the same dialog. The wallpaper sits in a
 * shared texture slot, which is filled on construction and released on the way to a list or to the
 * exit.
 */
#include "menus/main_menu.h"

#include <cmath>
#include <filesystem>

#include "core/fatal.h"
#include "core/format.h"
#include "core/paths.h"
#include "core/textbase.h"
#include "framework/framework.h"
#include "gui/control.h"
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

// Both strings are textBase() keys, looked up when the menu is built.
struct MenuButton {
  int id;
  const char* text;
  const char* hint;
};
constexpr MenuButton kButtons[] = {
    {cMainMenu::kNewGame, "mainmenu_start", "mainmenu_start_hint"},
    {cMainMenu::kTutorial, "mainmenu_tutorial", "mainmenu_tutorial_hint"},
    {cMainMenu::kQuickGame, "mainmenu_quickgame", "mainmenu_quickgame_hint"},
    {cMainMenu::kPreferences, "mainmenu_preferences", "mainmenu_preferences_hint"},
    {cMainMenu::kCredits, "mainmenu_credits", "mainmenu_credits_hint"},
    {cMainMenu::kExit, "mainmenu_exit", "mainmenu_exit_hint"},
};
// The picture buttons: their source rectangles in the GUI picture, the page
// of the game's guide each opens (data/docs) and its hint.
struct PictureButton {
  // The id is also the layout entry that gives the button's place on the screen.
  int id;
  // Holds edges, not a size: 400 to 534 is a picture 134 pixels wide.
  GuiRect source;
  const char* page;
  const char* hint;
};
constexpr PictureButton kPictureButtons[] = {
    {873, {400, 1186, 534, 1323}, "guide.html", "mainmenu_page_guide_hint"},
    {874, {543, 1186, 677, 1323}, "keys.html", "mainmenu_page_keys_hint"},
    {875, {683, 1186, 818, 1323}, "pbem.html", "mainmenu_page_pbem_hint"},
    {876, {821, 1186, 956, 1323}, "about.html", "mainmenu_page_about_hint"},
};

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
  for (const PictureButton& b : kPictureButtons) {
    const vsk::sGuiLayoutRect r = vsk::layoutRect(b.id);
    dialog_.addIcon(b.id, b.source, r.x, r.y, r.w, r.h);
    // addIcon takes no hint, so it is set on the finished control.
    if (CDXUTControl* icon = dialog_.getControlById(b.id)) icon->setTooltip(texts.getText(b.hint));
  }
  CDXUTStatic* status = nullptr;
  dialog_.addStaticAt(kStatus, L"", &status);
  if (status) status->textFormat = vsk::gfx::kTextCenter | vsk::gfx::kTextWordBreak | vsk::gfx::kTextVCenter;
  addTitle();
  dialog_.setVisible(true);
}

void cMainMenu::onGuiEvent(int, int controlId, void*) {
  switch (controlId) {
    case kNewGame:
    case kQuickGame:
    case kTutorial: {
      vsk::sharedTexture(vsk::texture_slot::kWallpaperMain).release();
      // Constructing the list already retires this menu through the cMenu constructor, so the
      // handler only finishes the hand-over and returns. The casts give the branches one type, as
      // pointers to sibling classes have no common type in a conditional.
      cListMenu* list = controlId == kNewGame   ? static_cast<cListMenu*>(new cScenarioMenu())
                        : controlId == kQuickGame ? static_cast<cListMenu*>(new cQuickGameMenu())
                                          : static_cast<cListMenu*>(new cTutorialMenu());
      vsk::setCurrentMenu(list);
      list->fillList();
      return;
    }
    // The wallpaper slot stays filled here; the next main menu releases it before loading again.
    case kPreferences: vsk::setCurrentMenu(new cSettingsMenu()); return;
    case kCredits: playCredits(); return;
    case kExit:
      vsk::sharedTexture(vsk::texture_slot::kWallpaperMain).release();
      vsk::app().requestClose();
      return;
    default:
      for (const PictureButton& b : kPictureButtons)
        if (b.id == controlId) openGuidePage(b.page);
      return;
  }
}

void cMainMenu::openGuidePage(const char* page) {
  const std::filesystem::path file = std::filesystem::path("data") / "docs" / page;
  std::error_code ec;
  // The error_code overload makes a missing path or a failed lookup come back as false instead of
  // an exception.
  if (!std::filesystem::is_regular_file(file, ec)) {
    vsk::logFormat("ERROR: the guide's page %s is missing", vsk::shownPath(file));
    return;
  }
  // Made absolute because the program that opens the page need not share this working directory.
  const std::filesystem::path opened = std::filesystem::absolute(file, ec);
  if (vsk::app().openPage(opened)) return;
  if (auto* status = dialog_.get<CDXUTStatic>(kStatus, DXUT_CONTROL_STATIC))
    status->setText(vsk::format(textBase().getText("mainmenu_page_not_opened%s"), vsk::shownPath(opened)));
}

void cMainMenu::playCredits() {
  dialog_.setVisible(false);
  vsk::AppFramework& a = vsk::app();
  {
    // The inner block destroys the player before the menu music starts again. If the video can't
    // be opened, the menu simply comes back with its music restarted.
    vsk::cVideoPlayer player;
    if (!player.open(L"data\\credits.avi")) {
      vsk::logLine(L"Loading credits movie from data\\credits.avi [FAILED]");
    } else {
      vsk::logLine(L"Loading credits movie from data\\credits.avi [OK]");
      if (music()) {
        music()->stopSpecificFile();
        music()->playSpecificFile("data/Music/credits.ogg", false);
      }
      // Scales the setting to percent and rounds: 0.756 gives 76, where the cast alone would give
      // 75.
      player.setVolume(static_cast<int>(std::lround(vsk::settings().musicVolume * 100.0f)));
      player.play();
      vsk::sleepLogged(100, "mainmenu", "credits music");
      // Blocks the handler until the video ends. Esc stops the player, which makes isPlaying false
      // and so ends the loop; the wait before it gives playback time to begin before the first
      // check.
      do {
        vsk::sleepLogged(5, "mainmenu", "credits music");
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
