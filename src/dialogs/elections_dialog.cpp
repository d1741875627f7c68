/*
 * Builds the box in which a player picks one of three orientations for a country, a random one or
 * none, and passes the pick on. The constructor fills in one of two sets of texts, then adds
 * option buttons whose control ids are the orientation numbers themselves. onGUIEvent relies on
 * that: it stores the clicked id as the choice in the shared dialog state, forwards the click to
 * the owner panel and then closes the dialog.
 */
#include "dialogs/elections_dialog.h"

#include "core/format.h"
#include "dialogs/dialog_state.h"
#include "dialogs/small_dialogs.h"
#include "framework/dialog_stack.h"
#include "game/actions.h"
#include "platform/gfx.h"
#include "world/country/country.h"
#include "world/country/diplomacy.h"

namespace {

// The three option buttons take layout entries 934, 935 and 936, counted up from the first, so 937
// is the next one free for the random button.
constexpr int kElectionsTitle = 932, kElectionsText = 933, kElectionsFirstOption = 934, kElectionsRandomRect = 937;

// The button's text of each orientation (0..5) a country may turn to.
const char* electionsOptionKey(int orientation) {
  static const char* const kKeys[6] = {
      "diplomacy_elections_democracy",  "diplomacy_elections_nationalist_regime", "diplomacy_elections_communist_regime",
      "diplomacy_elections_pro_allied", "diplomacy_elections_pro_axis",           "diplomacy_elections_pro_communist"};
  // The orientation must be 0 to 5, and the order of the keys above must follow the orientation
  // numbers.
  return kKeys[orientation];
}

}  // namespace

cDialogWyborow::cDialogWyborow(cCountry* country, bool elections)
    : cDialog(kId, dialogRect(kId).x, dialogRect(kId).y, dialogRect(kId).w, dialogRect(kId).h), country_(country) {
  if (auto* frame = dynamic_cast<CDXUTFrame*>(gui().getControlById(kId))) frame->setDraggable(false);
  // Clears the choice an earlier dialog may have left in the shared state.
  dialogState().chosenOrientation = kNoChoice;
  const std::wstring name = country_ ? country_->getLocalizedName() : std::wstring();
  const unsigned centred = vsk::gfx::kTextCenter | vsk::gfx::kTextVCenter;
  if (elections) {
    addTitleStatic(gui(), kElectionsTitle, vsk::format(dialogText("diplomacy_elections_in_country_title"), name),
                   centred);
    CDXUTStatic* text = nullptr;
    gui().addStaticAt(kElectionsText, vsk::format(dialogText("diplomacy_elections_in_country"), name), &text);
    if (text) text->textFormat = centred | vsk::gfx::kTextWordBreak;
    gui().addButtonAt(kCancel, dialogText("diplomacy_elections_cancel"), dialogText("diplomacy_elections_cancel_hint"));
  } else {
    CDXUTStatic* title = nullptr;
    gui().addStaticAt(kElectionsTitle, vsk::format(dialogText("diplomacy_change_orientation_of_country_title"), name),
                      &title);
    if (title) title->textFormat = centred;
    CDXUTStatic* text = nullptr;
    gui().addStaticAt(kElectionsText, vsk::format(dialogText("diplomacy_change_orientation_of_country"), name), &text);
    if (text) text->textFormat = centred | vsk::gfx::kTextWordBreak;
    gui().addButtonAt(kCancel, dialogText("diplomacy_change_orientation_cancel"),
                      dialogText("diplomacy_change_orientation_cancel_hint"));
  }
  const int* options = country_ ? diplomacy::orientationChoices(country_->orientation) : nullptr;
  // Without a country or choices for it, only the texts and the cancel button appear; the random
  // button is skipped too.
  if (!options) return;
  for (int i = 0; i < 3; ++i) {
    const sDialogRect r = dialogRect(kElectionsFirstOption + i);
    // The id is the orientation, while i only picks the rectangle: choices 1, 3, 4 give buttons
    // with exactly those ids.
    gui().addButton(options[i], dialogText(electionsOptionKey(options[i])), r.x, r.y, r.w, r.h);
  }
  const sDialogRect r = dialogRect(kElectionsRandomRect);
  gui().addButton(kRandom, dialogText("diplomacy_elections_random"), r.x, r.y, r.w, r.h);
}

void cDialogWyborow::onGUIEvent(int event, int controlId, void*) {
  if (controlId == kRandom) {
    // Chance chooses inside the owner's action, from the game's generator.
    dialogState().chosenOrientation = actions::kOrientationByChance;
  } else if (controlId == kCancel) {
    dialogState().chosenOrientation = kNoChoice;
  } else if (controlId >= 0 && controlId <= 5) {
    dialogState().chosenOrientation = controlId;
  } else {
    return;
  }
  // The choice is stored before this call, so the owner can read it while handling the click. A
  // cancel is forwarded as well.
  forwardToOwnerPanel(event, controlId);
  vsk::popDialogs(1);
}

void cDialogWyborow::onKey(unsigned vk, bool down, bool) { clickOnKey(vk, down, 0, kCancel); }
