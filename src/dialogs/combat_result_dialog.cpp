/*
 * Shows the outcome of one combat, and separately a country's convoy results. The combat box
 * builds its controls once from the result, then lives on its countdown: tickCountdown() decides
 * in each frame whether time may run, render() tells it that the box has been drawn, and
 * showCountdown() writes the line the player reads. A negative time left means waiting for a
 * click, and the pause, the texts and the button all follow from that. The convoy box links its
 * list rows to the caller's records and shows the details of the selected one.
 */
#include "dialogs/combat_result_dialog.h"

#include <algorithm>
#include <string>

#include "core/format.h"
#include "core/text.h"
#include "dialogs/small_dialogs.h"
#include "framework/dialog_stack.h"
#include "game/gra.h"
#include "gui/control.h"
#include "gui/edit_box.h"
#include "gui/gui_state.h"
#include "gui/hint_box.h"
#include "gui/list_box.h"
#include "gui/skin.h"
#include "platform/app.h"
#include "platform/presentation.h"
#include "units/combat_result.h"
#include "units/convoy.h"
#include "world/country/country.h"

namespace {

constexpr GuiRect kCombatFlagFrame{1041, 465, 1185, 569};
constexpr GuiRect kCombatFlagSource{0, 0, 128, 85};

struct sCombatIcon {
  int id;
  GuiRect source;
  const char* tooltip;
  sCombatResultInfo::Flag flag;
};
// One row per outcome: the control, its part of the skin texture, its hint and the flag that shows
// it. The two "destroyed" icons share a picture and differ only in hint and flag. A new outcome
// needs a row here and a control ID in the class.
constexpr sCombatIcon kCombatIcons[] = {
    {cDialogWynikuWalki::kIconAttackerDestroyed, {380, 150, 440, 210}, "combatresult_att_killed_hint",
     sCombatResultInfo::kAttackerDestroyed},
    {cDialogWynikuWalki::kIconDefenderDestroyed, {380, 150, 440, 210}, "combatresult_def_killed_hint",
     sCombatResultInfo::kDefenderDestroyed},
    {cDialogWynikuWalki::kIconDefenderSurrendered, {380, 210, 440, 270}, "combatresult_def_surrenders_hint",
     sCombatResultInfo::kDefenderSurrendered},
    {cDialogWynikuWalki::kIconDefenderRetreated, {380, 270, 440, 330}, "combatresult_def_retreats_hint",
     sCombatResultInfo::kDefenderRetreated},
    {cDialogWynikuWalki::kIconCityHit, {380, 330, 440, 390}, "combatresult_def_city_affected_hint",
     sCombatResultInfo::kCityHit},
    {cDialogWynikuWalki::kIconPortHit, {380, 390, 440, 450}, "combatresult_defport_affected_hint",
     sCombatResultInfo::kPortHit},
    {cDialogWynikuWalki::kIconNavalUnitsHit, {380, 450, 440, 510}, "combatresult_def_naval_def_killed_hint",
     sCombatResultInfo::kNavalUnitsHit},
};

sDialogRect combatRect(int id) { return dialogRect(id); }

// One side's frame and flag; none for a side without a country.
void addCombatFlag(CDXUTDialog& gui, int countryId, int frameId, int flagId) {
  if (countryId <= 0) return;
  gui.addImageAt(frameId, CDXUTGuiResources::get().skinTexture(), kCombatFlagFrame, L"");
  // An ID that finds no country still gets its frame, with a null flag texture.
  const cCountry* country = gGra ? gGra->getCountry(countryId) : nullptr;
  gui.addImageAt(flagId, country ? country->getFlagTexture() : nullptr, kCombatFlagSource, L"");
}

// A side's text as its box shows it: no empty lines at its ends and at most
// one in a row, where the combats space their parts with several.
std::wstring withoutSpareLines(const std::wstring& text) {
  // Line breaks are only counted here and written when the next other character arrives. Breaks at
  // the end are therefore never written, and those at the start are dropped because `out` is still
  // empty.
  std::wstring out;
  std::size_t breaks = 0;
  for (wchar_t c : text) {
    if (c == L'\n') {
      ++breaks;
      continue;
    }
    // Two breaks make one empty line. "A", four breaks, "B" and a last break come out as "A", two
    // breaks and "B".
    if (!out.empty()) out.append(std::min<std::size_t>(breaks, 2), L'\n');
    breaks = 0;
    out += c;
  }
  return out;
}

// One side's text: the units that fought, then what the combat wrote for
// the side. The combats write their losses into that heading already, so the
// "combat value lost" line of "combat_result_main" comes only where a combat
// wrote none.
std::wstring combatSideText(const std::wstring& units, const std::wstring& heading, float losses,
                            const std::wstring& details) {
  if (heading.empty())
    return withoutSpareLines(
        vsk::format(dialogText("combat_result_main"), units, static_cast<double>(losses), details));
  std::wstring text = units.empty() ? heading : units + L"\n" + heading;
  // back() needs a text that is not empty; the heading was checked above, so there is at least one
  // character.
  if (text.back() != L'\n') text += L"\n";
  return withoutSpareLines(text + details);
}

}  // namespace

// --- combat result ---------------------------------------------------------------

const char* cDialogWynikuWalki::titleKey(int kind) {
  // The combat kind is the index: 0 is the land battle, 9 the carrier strike on a sea zone. The
  // order must match the kind numbers, and a new kind needs its title at its own position.
  static const char* const keys[] = {
      "combatresult_land_battle_title",          "combatresult_air_fight_title",
      "combatresult_air_strike_land_title",      "combatresult_air_strike_sea_zone_title",
      "combatresult_nuclear_title",              "combatresult_recon_title",
      "combatresult_interception_title",         "combatresult_shore_bombardment_title",
      "combatresult_carrier_airstrike_land_title", "combatresult_carrier_airstrike_sea_zone_title",
  };
  if (kind < 0 || kind >= static_cast<int>(std::size(keys))) return "combatresult_unknown_battle_title";
  return keys[kind];
}

cDialogWynikuWalki::cDialogWynikuWalki(const sCombatResultInfo& r, float delayMs, bool playersOwn)
    : cDialog(kId, combatRect(kId).x, combatRect(kId).y, combatRect(kId).w, combatRect(kId).h),
      playersOwn_(playersOwn) {
  // Milliseconds become seconds, so 3000 gives 3.0. A negative delay stays negative, which
  // waitsForClick() reads as no time limit.
  setCountdownRaw(delayMs / 1000.0f, kCountdownClose, delayMs < 0.0f);
  addTitleStatic(gui(), kCombatTitle, dialogText(titleKey(r.kind)), 0x25);
  addCombatFlag(gui(), r.attackerCountry, kCombatAttackerFrame, kCombatAttackerFlag);
  addCombatFlag(gui(), r.defenderCountry, kCombatDefenderFrame, kCombatDefenderFlag);
  CDXUTMemo* attacker = nullptr;
  CDXUTMemo* defender = nullptr;
  gui().addMemoAt(kCombatAttackerMemo,
                  combatSideText(r.attackerUnits, r.attackerText, r.attackerLosses, r.attackDetails), &attacker);
  gui().addMemoAt(kCombatDefenderMemo,
                  combatSideText(r.defenderUnits, r.defenderText, r.defenderLosses, r.defenceDetails), &defender);
  // A text the player has to scroll would close before it is read.
  if ((attacker && attacker->needsScrolling()) || (defender && defender->needsScrolling()))
    setCountdownRaw(-1.0f, kCountdownClose, true);
  // Each icon gets its control whatever the outcome; the result's flag only decides whether it is
  // visible.
  for (const sCombatIcon& icon : kCombatIcons) {
    CDXUTImage* image = nullptr;
    gui().addImageAt(icon.id, CDXUTGuiResources::get().skinTexture(), icon.source, dialogText(icon.tooltip),
                     vsk::gfx::kWhite, &image);
    if (image) {
      image->setEnabled(true);
      image->setVisible(r.flag(icon.flag));
    }
  }
  CDXUTStatic* waiting = nullptr;
  gui().addStaticAt(kCountdownText, dialogText("combatresult_waiting_for_click"), &waiting);
  // Beside the Pause button, where the buttons' hints never cover it; a long
  // line breaks into two.
  if (waiting) waiting->textFormat = 0x15;
  gui().addButtonAt(kPause, dialogText("combat_result_pause"), dialogText("combat_result_pause_hint"));
  gui().addButtonAt(kClose, dialogText("combat_result_close"), dialogText("combat_result_close_hint"));
  // A report that waits for a click has no countdown to pause.
  if (CDXUTControl* pause = gui().getControlById(kPause)) pause->setVisible(!waitsForClick());
  // Replaces the waiting text at once instead of at the first tick. It has to come after the memos
  // were checked for scrolling, since that check can still turn the report into one that waits.
  if (!waitsForClick()) showCountdown();
  // Its keys are its own (onKey): a button a click left focused would take
  // Space too and undo the pause it just made.
  gui().enableKeyboardInput(false);
}

// Runs on any close, by button, key or countdown, and for a computer's report as well as the
// player's.
cDialogWynikuWalki::~cDialogWynikuWalki() { vsk::presentation().holdMapClicks(kMapClicksHeldAfterClose); }

bool cDialogWynikuWalki::waitsForClick() const { return countdownLeft() < 0.0f; }

// Tests the pointer position kept by the hint box against the control that carries the dialog's
// own ID. Without that control the pointer counts as outside.
bool cDialogWynikuWalki::pointerOnBox() {
  const cHintBox& tracker = vsk::guiState().hintBox;
  CDXUTControl* frame = gui().getControlById(kId);
  return frame && frame->screenContainsPoint(tracker.mouseX(), tracker.mouseY());
}

void cDialogWynikuWalki::showCountdown() {
  auto* text = gui().get<CDXUTStatic>(kCountdownText, DXUT_CONTROL_STATIC);
  if (!text) return;
  // The "held" wording needs all four: the player's own report, faded in, not paused, and the
  // pointer on the box. These match the conditions under which tickCountdown() holds the time.
  const bool held = playersOwn_ && shown_ && countdownRunning() && pointerOnBox();
  // The last tick can take the time below zero; the player then reads 0.
  text->setText(vsk::format(dialogText(held ? "combatresult_timeout_held" : "combatresult_timeout"),
                            static_cast<double>(std::max(0.0f, countdownLeft()))));
}

// Lets time run only by calling the base class at the end. The two early returns, while the box
// fades in and while the pointer holds it, leave the time left as it was.
void cDialogWynikuWalki::tickCountdown(float elapsed) {
  if (playersOwn_ && !waitsForClick() && !shown_) {
    // The countdown starts once the box is fully drawn; a box whose
    // colours never settle starts it after a while all the same.
    if (drawn_) fadingFor_ += elapsed;
    bool fading = !drawn_;
    // One visible control that is still blending is enough to keep waiting; hidden ones do not
    // count.
    for (CDXUTControl* c : gui().controls())
      if (c && c->getVisible() && c->blending()) fading = true;
    shown_ = !fading || fadingFor_ >= kLongestFadeIn;
    if (!shown_) {
      // Asks for the next frame without delay, so that the end of the fade is noticed when it
      // happens.
      vsk::app().frameDueIn(0);
      return;
    }
  }
  // A paused report skips this branch, so the pointer neither holds it nor changes its line.
  if (playersOwn_ && countdownRunning() && !waitsForClick() && pointerOnBox()) {
    showCountdown();
    vsk::app().frameDueIn(0.1);  // the pointer's leaving is seen by the next frame
    return;
  }
  cDialog::tickCountdown(elapsed);
}

void cDialogWynikuWalki::onCountdownTick(float) { showCountdown(); }

void cDialogWynikuWalki::render(float elapsed) {
  cDialog::render(elapsed);
  // Set after the base class has drawn. Until then tickCountdown() treats the box as still fading.
  drawn_ = true;
}

void cDialogWynikuWalki::togglePause() {
  if (waitsForClick()) return;
  // Read before the change: a running countdown is about to be paused. The button then names the
  // next action, "resume" after a pause.
  const bool pausing = countdownRunning();
  setCountdownPaused(pausing);
  const char* text = pausing ? "combat_result_resume" : "combat_result_pause";
  const char* hint = pausing ? "combat_result_resume_hint" : "combat_result_pause_hint";
  if (auto* button = gui().getControlById(kPause)) {
    static_cast<CDXUTStatic*>(button)->setText(dialogText(text));
    button->setTooltip(dialogText(hint));
  }
  // The hint on screen may still be the old one, so it is replaced along with the button's
  // tooltip.
  vsk::guiState().hintBox.setText(dialogText(hint));
}

void cDialogWynikuWalki::onKey(unsigned vk, bool down, bool) {
  if (!down) return;
  // 13 is Enter and 27 is Esc.
  if (vk == 13 || vk == 27) vsk::popDialogs(1);
  else if (vk == ' ') togglePause();
}

void cDialogWynikuWalki::onGUIEvent(int, int controlId, void*) {
  if (controlId == kPause) togglePause();
  else if (controlId == kClose) vsk::popDialogs(1);
}

// --- convoy results --------------------------------------------------------------

cDialogWynikuKonwojow::cDialogWynikuKonwojow(const cCountry& c, const std::vector<sConvoyResult>& results)
    : cDialog(kId, combatRect(kId).x, combatRect(kId).y, combatRect(kId).w, combatRect(kId).h), country(c) {
  addTitleStatic(gui(), kConvoyTitle, dialogText("convoys_result_title"), 0x25);
  gui().addImageAt(kConvoyFlag, country.getFlagTexture(), kCombatFlagSource, L"");
  gui().addStaticAt(kConvoyListLabel, dialogText("convoys_result_list"));
  CDXUTListBox* list = nullptr;
  gui().addListBoxAt(kList, 0, &list);
  gui().addStaticAt(kConvoyDetailsLabel, dialogText("convoys_result_details"));
  gui().addMemoAt(kDetails, L"");
  gui().addButtonAt(kExit, dialogText("convoys_result_exit"), dialogText("convoys_result_exit_hint"));
  if (!list) return;
  // Seven widths, adding up to 100, for the seven cells of each row below. A new column needs a
  // title, a width and a cell.
  list->setColumns(dialogText("convoys_result_list_columns"), {20, 20, 20, 6, 7, 7, 20});
  for (const sConvoyResult& r : results) {
    // The places' names come from the scenario: each keeps its own column.
    list->addRow({vsk::escapedText(r.departureName), vsk::escapedText(r.destinationName), r.cargoText,
                  std::to_wstring(r.stpNeeded), std::to_wstring(r.stpUsed), std::to_wstring(r.stpLost),
                  r.resultText},
                 const_cast<sConvoyResult*>(&r));
  }
  if (!results.empty()) {
    // Lets the selection made by the program raise the list's event, then turns such events off
    // again.
    gui().enableNonUserEvents(true);
    list->selectItem(0, true);
    gui().enableNonUserEvents(false);
    showSelectedDetails();
  }
}

void cDialogWynikuKonwojow::showSelectedDetails() {
  auto* list = gui().get<CDXUTListBox>(kList, DXUT_CONTROL_LISTBOX);
  auto* memo = gui().get<CDXUTMemo>(kDetails, DXUT_CONTROL_MEMO);
  if (!list || !memo) return;
  // The row data is the address of the caller's record, so the results must not be moved or
  // resized while the dialog is open. No selection empties the memo.
  const auto* record = static_cast<const sConvoyResult*>(list->getSelectedData());
  memo->setText(record ? std::wstring_view(record->details) : std::wstring_view());
}

void cDialogWynikuKonwojow::onGUIEvent(int, int controlId, void*) {
  if (controlId == kList) showSelectedDetails();
  else if (controlId == kExit) vsk::popDialogs(1);
}

void cDialogWynikuKonwojow::onKey(unsigned vk, bool down, bool) {
  if (down && (vk == 13 || vk == 27)) vsk::popDialogs(1);
}
