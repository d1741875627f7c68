/*
 * Builds the small boxes shown over the game (the turn banner, yes/no questions, text entry, list
 * pick) and turns clicks and keys into their results. The plain question, the text box and the
 * list box leave their result in the shared `dialogState()`, then call `answerOwner`, then pop
 * themselves, so the owner finds the result ready when it is told. The end-turn question has no
 * owner to tell: it saves its setting and ends the turn itself. The banner doubles as a screen
 * cover between players, and ends the wait kept in `temp.handOverCoverFor`.
 */
#include "dialogs/small_dialogs.h"

#include "core/format.h"
#include "core/ini.h"
#include "core/textbase.h"
#include "dialogs/dialog_state.h"
#include "dialogs/game_presentation.h"
#include "framework/dialog_stack.h"
#include "framework/framework.h"
#include "framework/gui_layout.h"
#include "framework/settings.h"
#include "framework/sounds.h"
#include "game/gra.h"
#include "platform/gfx.h"
#include "game/temp.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "platform/gfx.h"
#include "platform/presentation.h"
#include "world/country/country.h"


sDialogRect dialogRect(int layoutId) {
  const vsk::sGuiLayoutRect r = vsk::layoutRect(layoutId);
  return {r.x, r.y, r.w, r.h};
}

// Returns null when `addStaticAt` hands back no control, so a caller must check before it uses the
// result.
CDXUTStatic* addTitleStatic(CDXUTDialog& gui, int id, std::wstring_view text, unsigned format) {
  CDXUTStatic* s = nullptr;
  gui.addStaticAt(id, text, &s);
  if (s) {
    s->textElement = 1;
    s->textFormat = format;
  }
  return s;
}

std::wstring dialogText(const char* key) { return textBase().getText(key); }

namespace {

// A confirmation's question: wrapped into the lines of its box, the lines
// centred in its height.
void addQuestionStatic(CDXUTDialog& gui, int id, std::wstring_view text) {
  CDXUTStatic* s = nullptr;
  gui.addStaticAt(id, text, &s);
  if (s) s->textFormat = vsk::gfx::kTextWordBreak | vsk::gfx::kTextVCenter;
}

}  // namespace

// --- new-turn banner -------------------------------------------------------------

namespace {
sDialogRect rectOf(int id) { return dialogRect(id); }
}  // namespace

// `id` is the country's ID; the dialog's own is `kId`. Without a game or such a country the box is
// still built, with an empty name and no flag.
cDialogNowejTury::cDialogNowejTury(int id, bool coverScreen)
    : cDialog(kId, rectOf(kId).x, rectOf(kId).y, rectOf(kId).w, rectOf(kId).h), countryId(id), coverScreen_(coverScreen) {
  const cCountry* country = gGra ? gGra->getCountry(id) : nullptr;
  const std::wstring name = country ? country->getLocalizedName() : std::wstring();
  addTitleStatic(gui(), kTitle, vsk::format(dialogText("new_turn_title_country%s"), name));
  gui().addImageAt(kFlag, country ? country->getFlagTexture() : nullptr, GuiRect{0, 0, 128, 85}, L"");
  // The line that says how the player goes on: the cover names the player
  // who takes the screen.
  const std::wstring promptText = coverScreen_ ? vsk::format(dialogText("hand_over_cover_prompt%s"), name)
                                               : dialogText("new_turn_prompt");
  CDXUTStatic* prompt = nullptr;
  gui().addStaticAt(kPrompt, promptText, &prompt);
  if (prompt) prompt->textFormat = vsk::gfx::kTextCenter | vsk::gfx::kTextWordBreak | vsk::gfx::kTextVCenter;
  vsk::presentation().playSoundFile(L"data\\sound\\drum_roll.wav", vsk::effectLevelMb(vsk::settings().sfxVolume));
}

namespace {
// Clears the wait only while it still names this country: with 5 passed in, a stored 5 becomes 0
// but a stored 7 stays. That makes repeated calls harmless, as when `confirm` or `render` ends the
// wait and the destructor then calls again.
void endHandOverCover(int countryId) {
  if (!gGra) return;
  int waiting = countryId;
  gGra->temp.handOverCoverFor.compare_exchange_strong(waiting, 0);
}
}  // namespace

// Ends the wait also for a cover that is taken away without `confirm` or `render` having done so.
cDialogNowejTury::~cDialogNowejTury() {
  if (coverScreen_) endHandOverCover(countryId);
}

// True while the computer's turns or the end of a turn still run before this country can play. A
// finished game or an inactive country has no turn to wait for.
bool cDialogNowejTury::turnStillAhead() const {
  if (!gGra || gGra->gameOver) return false;
  const cCountry* country = gGra->getCountry(countryId);
  const int state = gGra->getGameState();
  return country && country->isActive &&
         (state == game_state::kEndOfTurn || state == game_state::kComputerTurn || state == game_state::kComputerMove);
}

// Looks only at the dialogs that come before this one in the stack's order. Those with negative
// ids don't count as boxes.
bool cDialogNowejTury::coversABox() const {
  for (const vsk::StackDialog* d : vsk::dialogStackCopy()) {
    if (d == this) return false;
    if (d->id() >= 0) return true;
  }
  return false;
}

// Either lifts the banner or, for a cover whose player must still wait, marks him as present and
// leaves it up. In the second case `handOverCoverFor` is not cleared here: `render` does it when
// his turn begins.
void cDialogNowejTury::confirm() {
  if (playerPresent_) return;  // his turn lifts it
  // A box the worker waits on under the cover is his to answer now (a
  // question for his country): the cover lifts over his own view.
  if (coverScreen_ && turnStillAhead() && !coversABox()) {
    // Nothing of the computer's turns shows: the cover stays, says that the
    // player is awaited no more, and goes under the boxes it held back.
    playerPresent_ = true;
    // `turnStillAhead` has just found both the game and this country, so neither is tested again.
    const cCountry* country = gGra->getCountry(countryId);
    if (auto* prompt = gui().get<CDXUTStatic>(kPrompt, DXUT_CONTROL_STATIC))
      prompt->setText(vsk::format(dialogText("hand_over_cover_player_present%s"), country->getLocalizedName()));
    vsk::sinkDialog(this);
    return;
  }
  if (coverScreen_) endHandOverCover(countryId);
  vsk::popDialogs(1);
  // A PBEM player's messages come after the banner of the turn.
  if (auto* screen = dynamic_cast<cGamePresentation*>(&vsk::presentation())) screen->chatBoxAfterBanner();
}

namespace {
// The keys that only move the view: the arrows and the numpad's zoom.
bool movesTheView(unsigned vk) {
  // The arrow keys are the unbroken run 37 to 40 (left, up, right, down), so one range test takes
  // in all four.
  constexpr unsigned kLeft = 37, kDown = 40, kNumpadPlus = 107, kNumpadMinus = 109;
  return (vk >= kLeft && vk <= kDown) || vk == kNumpadPlus || vk == kNumpadMinus;
}
}  // namespace

void cDialogNowejTury::onKey(unsigned vk, bool down, bool alt) {
  constexpr unsigned kEnter = 13, kEsc = 27, kSpace = 32;
  // Over the plain banner the map is seen and its view moves as ever; the
  // cover shows no map.
  if (!coverScreen_ && movesTheView(vk)) {
    // Passed on before the test of `down`, so the game gets the release of a key as well as its
    // press.
    if (vsk::GameHooks* game = vsk::currentGame()) game->onKey(vk, down, alt);
    return;
  }
  if (!down) return;
  // Enter and Space confirm both kinds. Esc confirms only the plain banner; over a cover it opens
  // the pause menu.
  if (vk == kEnter || vk == kSpace || (vk == kEsc && !coverScreen_)) confirm();
  else if (vk == kEsc) vsk::presentation().showGameDialog(vsk::Presentation::GameDialog::PauseMenu, 0, L"");
}

// The map gets the wheel alone, with every button flag false, so a click on the banner is not
// passed on to it from here. The position matters only to the wheel: the release that confirms is
// not tested against `x` and `y`.
void cDialogNowejTury::onMouse(bool, bool, bool, bool, bool, int wheel, int x, int y) {
  if (wheel != 0 && !coverScreen_ && !cDialog::hasControlAt(x, y)) {
    if (vsk::GameHooks* game = vsk::currentGame()) game->onMapMouse(false, false, false, false, false, wheel, x, y);
  }
  if (vsk::guiState().hintBox.leftReleaseEvent()) confirm();
}

// A paused game hides the cover whether or not its player has confirmed; the sea battle hides it
// only once he has.
bool cDialogNowejTury::isVisible() const {
  // A cover whose player is at the screen steps aside for his sea battle.
  return cDialog::isVisible() &&
         !(coverScreen_ && gGra &&
           (gGra->getGameState() == game_state::kPaused || (playerPresent_ && gGra->isSeaBattleScreenUp())));
}

// Checks at each drawing whether the awaited turn has come. A cover nobody has confirmed stays up
// even then, and the next `confirm` pops it, since the turn is no longer ahead.
void cDialogNowejTury::render(float elapsed) {
  if (playerPresent_ && gGra &&
      (gGra->gameOver || (gGra->getGameState() == game_state::kHumanInput && gGra->temp.currentCountry &&
                          gGra->temp.currentCountry->id == countryId))) {
    // His turn has begun, the player is at the screen: the map shows.
    endHandOverCover(countryId);
    // Closed by pointer, not by popping the top: after `sinkDialog` other boxes may lie above it.
    vsk::closeDialog(this);
    return;
  }
  if (coverScreen_) {
    const vsk::Presentation& p = vsk::presentation();
    // Filled before the dialog draws itself, or the colour would hide the prompt and flag.
    vsk::gfx::renderer().fillRect(vsk::gfx::Rect{0, 0, p.screenWidth(), p.screenHeight()}, kHandOverCoverColour);
  }
  cDialog::render(elapsed);
}

// A cover claims every point of the screen, not just those over its controls.
bool cDialogNowejTury::hasControlAt(int x, int y) const { return coverScreen_ || cDialog::hasControlAt(x, y); }

// --- confirmations ---------------------------------------------------------------

cDialogPotwierdzenia::cDialogPotwierdzenia(std::wstring_view title, std::wstring_view question,
                                           std::wstring_view yesText, std::wstring_view yesTooltip,
                                           std::wstring_view noText, std::wstring_view noTooltip)
    : cDialog(kId, rectOf(kId).x, rectOf(kId).y, rectOf(kId).w, rectOf(kId).h) {
  // Starts as "no", so an answer left by an earlier question can't be taken for this one's.
  dialogState().confirmationAnswer = false;
  addTitleStatic(gui(), 702, title);
  addQuestionStatic(gui(), kQuestion, question);
  gui().addButtonAt(kYes, yesText, yesTooltip);
  gui().addButtonAt(kNo, noText, noTooltip);
}

// Adds no controls: the derived dialog puts in its own under the same ids, and so can use the
// inherited `onKey`.
cDialogPotwierdzenia::cDialogPotwierdzenia(EndTurnTag)
    : cDialog(kId, rectOf(kId).x, rectOf(kId).y, rectOf(kId).w, rectOf(kId).h) {
  dialogState().confirmationAnswer = false;
}

void cDialogPotwierdzenia::onGUIEvent(int event, int controlId, void* control) {
  if (controlId != kYes && controlId != kNo) return;
  dialogState().confirmationAnswer = controlId == kYes;
  answerOwner(event, controlId, control);
  vsk::popDialogs(1);
}

void cDialogPotwierdzenia::onKey(unsigned vk, bool down, bool) { clickOnKey(vk, down, kYes, kNo); }

cDialogPotwKoncaTury::cDialogPotwKoncaTury() : cDialogPotwierdzenia(EndTurnTag{}) {
  addTitleStatic(gui(), 702, dialogText("end_turn_title"));
  addQuestionStatic(gui(), kQuestion, dialogText("ent_turn_confirm_question"));
  gui().addButtonAt(kYes, dialogText("end_turn_yes"), dialogText("end_turn_yes_hint"));
  gui().addButtonAt(kNo, dialogText("end_turn_no"), dialogText("end_turn_no_hint"));
  gui().addCheckBoxAt(kDontAsk, dialogText("end_turn_dont_ask"), dialogText("end_turn_dont_ask_hint"), false);
}

// Replaces the base handler, so `confirmationAnswer` stays false even after a yes. With "no" the
// tick in the box is dropped unsaved.
void cDialogPotwKoncaTury::onGUIEvent(int, int controlId, void*) {
  if (controlId == kNo) {
    vsk::popDialogs(1);
  } else if (controlId == kYes) {
    auto* box = gui().get<CDXUTCheckBox>(kDontAsk, DXUT_CONTROL_CHECKBOX);
    const bool dontAsk = box && box->getChecked();
    vsk::settings().dontConfirmEndTurn = dontAsk;
    // The stored value is the reverse of the one in memory: a ticked box gives
    // `dontConfirmEndTurn` true and `ConfirmEndTurn` false.
    vsk::settingsStore().setBoolean("InterfaceSettings/ConfirmEndTurn", !dontAsk);
    vsk::saveMapZoom(vsk::settings().zoomFactor);
    // The box has been read by now, and the question leaves the stack before the turn ends.
    vsk::popDialogs(1);
    endHumanTurn();
  }
}

// --- text entry ------------------------------------------------------------------

cDialogPobraniaTekstu::cDialogPobraniaTekstu(std::wstring_view title, std::wstring_view label,
                                             std::wstring_view initialText)
    : cDialog(kId, rectOf(kId).x, rectOf(kId).y, rectOf(kId).w, rectOf(kId).h) {
  // Cancel doesn't touch this, so the initial text is what remains after it.
  dialogState().enteredText = std::wstring(initialText);
  addTitleStatic(gui(), 695, title);
  gui().addStaticAt(697, label);
  CDXUTEditBox* edit = nullptr;
  gui().addEditBoxAt(kEdit, initialText, L"", &edit);
  gui().addButtonAt(kOk, dialogText("get_text_dialog_ok"), dialogText("get_text_dialog_ok_hint"));
  gui().addButtonAt(kCancel, dialogText("get_text_dialog_cancel"), dialogText("get_text_dialog_cancel_hint"));
  if (edit) CDXUTDialog::requestFocus(edit);
}

// The function returns the reason for refusing a text, or an empty string to accept it. The text
// already in the box is judged at once.
void cDialogPobraniaTekstu::refuseWith(Refusal refusal) {
  refusal_ = std::move(refusal);
  refreshOk();
}

// Cuts the text to its first `kMaxLength` characters. The refusal function and the stored result
// both go through here, so what is judged is what is kept.
std::wstring cDialogPobraniaTekstu::enteredText() {
  auto* edit = gui().get<CDXUTEditBox>(kEdit, DXUT_CONTROL_EDITBOX);
  std::wstring text = edit ? edit->getText() : std::wstring();
  if (text.size() > kMaxLength) text.erase(kMaxLength);
  return text;
}

// Returns whether the text is accepted; with no refusal function any text is. While refused, OK is
// disabled and its tooltip gives the reason.
bool cDialogPobraniaTekstu::refreshOk() {
  const std::wstring why = refusal_ ? refusal_(enteredText()) : std::wstring();
  if (CDXUTControl* ok = gui().getControlById(kOk)) {
    ok->setEnabled(why.empty());
    ok->setTooltip(why.empty() ? dialogText("get_text_dialog_ok_hint") : why);
  }
  return why.empty();
}

void cDialogPobraniaTekstu::onGUIEvent(int event, int controlId, void* control) {
  if (controlId == kEdit && event == EVENT_EDITBOX_CHANGE) {
    refreshOk();
    return;
  }
  if (controlId == kOk) {
    // Judged once more on OK: a refused text keeps the box open and the owner untold.
    if (!refreshOk()) return;
    dialogState().enteredText = enteredText();
  } else if (controlId != kCancel) {
    return;
  }
  // Reached by OK and Cancel alike, so the owner has to tell them apart by `controlId`.
  answerOwner(event, controlId, control);
  vsk::popDialogs(1);
}

void cDialogPobraniaTekstu::onKey(unsigned vk, bool down, bool) { clickOnKey(vk, down, kOk, kCancel); }

// --- list pick -------------------------------------------------------------------

cDialogPobraniaListy::cDialogPobraniaListy(std::wstring_view title, std::wstring_view label)
    : cDialog(kId, rectOf(kId).x, rectOf(kId).y, rectOf(kId).w, rectOf(kId).h) {
  addTitleStatic(gui(), 723, title);
  gui().addStaticAt(725, label);
  gui().addListBoxAt(kList, 0);
  const std::wstring ok = dialogText("get_list_dialog_ok");
  gui().addButtonAt(kOk, ok, ok);
  gui().addButtonAt(kCancel, dialogText("get_list_dialog_cancel"), dialogText("get_list_dialog_cancel_hint"));
}

// Fills the shared `pickedItems` with the data pointers of the chosen rows, in list order: rows 0
// and 2 selected in a multiple-selection list give two entries. OK with nothing selected leaves it
// empty, just as Cancel does.
void cDialogPobraniaListy::onGUIEvent(int event, int controlId, void* control) {
  std::vector<void*>& picked = dialogState().pickedItems;
  if (controlId == kOk) {
    // Emptied first, or the picks of an earlier list would stay in front of the new ones.
    picked.clear();
    if (auto* list = gui().get<CDXUTListBox>(kList, DXUT_CONTROL_LISTBOX)) {
      if (list->getStyle() & CDXUTListBox::MULTISELECTION) {
        for (int i = 0; i < list->getSize(); ++i)
          if (list->getItem(i)->selected) picked.push_back(list->getItem(i)->data);
      } else if (list->getSelectedIndex() >= 0) {
        picked.push_back(list->getSelectedData());
      }
    }
  } else if (controlId == kCancel) {
    picked.clear();
  } else {
    return;
  }
  answerOwner(event, controlId, control);
  vsk::popDialogs(1);
}

void cDialogPobraniaListy::onKey(unsigned vk, bool down, bool) { clickOnKey(vk, down, kOk, kCancel); }
