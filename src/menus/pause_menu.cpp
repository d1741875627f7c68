#include "menus/pause_menu.h"

#include <atomic>

#include "core/fatal.h"
#include "core/format.h"
#include "core/paths.h"
#include "core/textbase.h"
#include "framework/dialog_stack.h"
#include "framework/framework.h"
#include "framework/gui_layout.h"
#include "framework/settings.h"
#include "framework/textures.h"
#include "game/gra.h"
#include "gui/control.h"
#include "menus/list_menus.h"
#include "menus/main_menu.h"
#include "menus/tutorial.h"
#include "platform/gfx.h"
#include "platform/presentation.h"

namespace {
struct PauseButton {
  int id;
  const char* text;
  const char* hint;
};
constexpr PauseButton kPauseButtons[] = {
    {cPauseMenu::kResume, "pause_resume", "pause_resume_hint"},
    {cPauseMenu::kSave, "pause_save", "pause_save_hint"},
    {cPauseMenu::kPreferences, "pause_preferences", "pause_preferences_hint"},
    {cPauseMenu::kAbandon, "pause_abort", "pause_abort_hint"},
    {cPauseMenu::kExit, "pause_exit", "pause_exit_hint"},
};

constexpr int kTitleFont = 3;  // the dialog's font for the screen title
constexpr int kVersionLineHeight = 36;  // what the frame grows by to hold the version line

bool inTutorial() { return gGra && gGra->loadMode == load_mode::kTutorial; }

constexpr unsigned kPauseEsc = 27;
constexpr int kSettingsDialogId = 82;
}  // namespace

cPauseMenu::cPauseMenu() {
  vsk::logLine(L"----- Pause Menu -----");
  if (gGra) gGra->pauseGame();
  const vsk::sGuiLayoutRect frame = vsk::layoutRect(270);
  // The frame reaches down over the version line: under it, on the bare
  // map, the line crossed the units' labels.
  dialog_.addFrame(270, frame.x, frame.y, frame.w, frame.h + kVersionLineHeight);
  auto& texts = textBase();
  for (const PauseButton& b : kPauseButtons) dialog_.addButtonAt(b.id, texts.getText(b.text), texts.getText(b.hint));
  addTitle();
  // The game's name and version at the foot of the menu's frame, under its
  // buttons: at the screen's foot it lay over the info bar's flag.
  if (auto* title = dialog_.get<CDXUTStatic>(7001, DXUT_CONTROL_STATIC)) {
    title->setLocation(frame.x + 4, frame.y + frame.h);
    title->setSize(frame.w - 8, kVersionLineHeight - 6);
    title->textFormat = vsk::gfx::kTextCenter | vsk::gfx::kTextVCenter;
  }
  // After the PBEM hand-over the turn is the other player's: the game can
  // only be left (abandoned or quit), never resumed, saved or set up.
  if (gGra && gGra->pbemTurnHandedOver)
    for (int id : {272, 273, 274})
      if (CDXUTControl* c = dialog_.getControlById(id)) c->setEnabled(false);
  // A tutorial game never opens its preferences, and a running tutorial
  // lets through only the buttons its gate accepts (save only where a step
  // asks for it): a button that would do nothing is drawn disabled.
  if (inTutorial()) {
    const vsk::TutorialHooks* tutorial = gGra->getTutorial();
    const bool gated = tutorial && tutorial->isActive();
    for (const PauseButton& b : kPauseButtons) {
      const bool works = b.id != kPreferences && (!gated || tutorial->isControlAllowed(b.id));
      if (CDXUTControl* c = dialog_.getControlById(b.id); c && !works) {
        c->setEnabled(false);
        // The greyed button says why.
        c->setTooltip(texts.getText(b.id == kPreferences ? "pause_preferences_lesson_hint" : "pause_lesson_refuses_hint"));
      }
    }
  }
  // A tutorial shows again what its step needs when the game resumes
  // (cTutorial::restoreStep): nothing it opened stays under the menu. The
  // hand-over cover stays: the next player has not confirmed it yet.
  if (vsk::StackDialog* top = vsk::currentDialog(); top && !top->coversScreen())
    vsk::popDialogs(inTutorial() ? -1 : 1);
  dialog_.setVisible(true);
}

void cPauseMenu::onKeyboard(unsigned vk, bool down, bool) {
  // Esc leads back: the game resumes as with the resume button.
  if (vk == kPauseEsc && down) {
    if (CDXUTControl* resume = dialog_.getControlById(kResume); resume && resume->getEnabled())
      onGuiEvent(EVENT_BUTTON_CLICKED, kResume, resume);
  }
}

void cPauseMenu::handOverTo(vsk::Presentation::GameDialog kind) {
  vsk::presentation().showGameDialog(kind, 0, L"");
  // The menu stays when no dialog came up: a paused game without either
  // would take no more input.
  if (vsk::currentDialog()) vsk::setCurrentMenu(nullptr);
  else vsk::logFormat("-- no dialog for button %i", kind == vsk::Presentation::GameDialog::SaveGame ? 273 : 274);
}

void cPauseMenu::onGuiEvent(int, int controlId, void*) {
  using Dialog = vsk::Presentation::GameDialog;
  // A handed-over PBEM turn is only left: its disabled buttons send nothing.
  const bool disabledWhenHandedOver = controlId == kResume || controlId == kSave || controlId == kPreferences;
  if (gGra && gGra->pbemTurnHandedOver && disabledWhenHandedOver) return;
  switch (controlId) {
    case kResume:
      vsk::setCurrentMenu(nullptr);
      if (gGra) {
        gGra->resumeGame();
        if (auto* tutorial = dynamic_cast<cTutorial*>(gGra->tutorial_)) tutorial->restoreStep();
      }
      return;
    case kSave: handOverTo(Dialog::SaveGame); return;
    case kPreferences:
      // The preferences' own screen, with its title; its OK leads back here.
      if (!inTutorial()) vsk::setCurrentMenu(new cSettingsMenu());
      return;
    case kAbandon:
      // The unsaved part of the turn would be lost: its yes abandons the
      // game (vsk::abandonRunningGame), its no only closes it.
      vsk::presentation().showGameDialog(Dialog::AbandonQuestion, kQuestionBase,
                                         textBase().getText("abandon_game_are_you_sure"));
      return;
    case kExit:
      // Its yes calls destroyCurrentMenu; its no only closes it.
      vsk::presentation().showGameDialog(Dialog::ExitQuestion, kQuestionBase,
                                         textBase().getText("exit_game_are_you_sure"));
      return;
    default: return;
  }
}

cSettingsMenu::cSettingsMenu() {
  loadWallpaper(vsk::texture_slot::kWallpaperPreferences, L"data\\gfx\\wallpaper_preferences.png");
  if (!vsk::currentGame()) {
    std::wstring skin = vsk::settings().mapSkin;
    if (!vsk::checkSafeName(skin, "map skin")) skin = L"Normal";
    loadWallpaper(vsk::texture_slot::kOthers, (L"data\\gfx\\[MapSkin]" + skin + L"\\others.png").c_str());
  }
  const vsk::sGuiLayoutRect r = vsk::layoutRect(80);
  CDXUTStatic* title = nullptr;
  dialog_.addStatic(80, textBase().getText("pref_title"), r.x, r.y, r.w, r.h, false, &title);
  if (title) {
    title->textFormat = vsk::gfx::kTextCenter | vsk::gfx::kTextVCenter;
    dialog_.setFont(kTitleFont, L"Arial", 28, 700);
    if (CDXUTSkinElement* e = title->getElement(title->textElement)) e->fontIndex = kTitleFont;
  }
  vsk::presentation().showGameDialog(vsk::Presentation::GameDialog::Settings, 0, L"");
  dialog_.setVisible(true);
}

void cSettingsMenu::onLeave() {
  if (vsk::findDialogOnStack(kSettingsDialogId)) vsk::popDialogsToId(kSettingsDialogId);
}

void cSettingsMenu::onKeyboard(unsigned vk, bool down, bool) {
  // The settings dialog closes the screen itself; without one open, Esc leads
  // back: to the pause menu over a game, else to the main menu.
  if (vk == 27 && down && !vsk::currentDialog()) {
    if (vsk::currentGame())
      vsk::setCurrentMenu(new cPauseMenu());
    else
      vsk::setCurrentMenu(new cMainMenu());
  }
}

namespace vsk {

void abandonRunningGame() {
  const bool tutorial = inTutorial();
  endGameAndReleaseTextures();
  cListMenu* list = tutorial ? static_cast<cListMenu*>(new cTutorialMenu()) : new cScenarioMenu();
  setCurrentMenu(list);
  list->fillList();
}

bool requestPauseMenu() {
  GameHooks* game = currentGame();
  if (!game) return false;
  const int state = game->gameState();
  if (state == 8 || !onMainThread()) {
    if (std::atomic<bool>* request = game->pauseRequest()) request->store(true);
    return false;
  }
  const bool handedOver = state == 3 && gGra && gGra->pbemTurnHandedOver;
  // While the computer plays (a hand-over cover may stand over it) the pause
  // waits for the next human turn, as from the map.
  if (!handedOver && (state == 3 || state == 9 || state == 10) && gGra && static_cast<GameHooks*>(gGra) == game) {
    gGra->requestPauseAfterComputerTurn();
    return false;
  }
  if (state != 7 && !handedOver) return false;
  if (std::atomic<bool>* request = game->pauseRequest()) request->store(false);
  setCurrentMenu(new cPauseMenu());
  return true;
}

void checkPendingPauseMenu() {
  GameHooks* game = currentGame();
  std::atomic<bool>* request = game ? game->pauseRequest() : nullptr;
  if (!request || !request->load() || !game->pauseMayOpen() || !request->exchange(false)) return;
  // The status line without the notice of the pending pause.
  if (gGra && static_cast<GameHooks*>(gGra) == game) gGra->temp.showStatusAgain();
  setCurrentMenu(new cPauseMenu());
}

}  // namespace vsk
