#include "dialogs/elections_dialog.h"

#include "core/format.h"
#include "dialogs/dialog_state.h"
#include "dialogs/small_dialogs.h"
#include "framework/dialog_stack.h"
#include "framework/random.h"
#include "platform/gfx.h"
#include "world/country/country.h"

namespace {

constexpr int kElectionsTitle = 932, kElectionsText = 933, kElectionsFirstOption = 934, kElectionsRandomRect = 937;

struct sElectionsOption {
  int orientation;
  const char* key;
};

// The three outcomes a leaning country may turn to; none for the others.
const sElectionsOption* electionsOptionsOf(int orientation) {
  static const sElectionsOption kProAlliedOptions[3] = {
      {0, "diplomacy_elections_democracy"}, {4, "diplomacy_elections_pro_axis"}, {5, "diplomacy_elections_pro_communist"}};
  static const sElectionsOption kProAxisOptions[3] = {{1, "diplomacy_elections_nationalist_regime"},
                                                      {3, "diplomacy_elections_pro_allied"},
                                                      {5, "diplomacy_elections_pro_communist"}};
  static const sElectionsOption kProCommunistOptions[3] = {{2, "diplomacy_elections_communist_regime"},
                                                           {4, "diplomacy_elections_pro_axis"},
                                                           {3, "diplomacy_elections_pro_allied"}};
  switch (orientation) {
    case kProAllied: return kProAlliedOptions;
    case kProAxis: return kProAxisOptions;
    case kProCommunist: return kProCommunistOptions;
    default: return nullptr;
  }
}

}  // namespace

cDialogWyborow::cDialogWyborow(cCountry* country, bool elections)
    : cDialog(kId, dialogRect(kId).x, dialogRect(kId).y, dialogRect(kId).w, dialogRect(kId).h), country_(country) {
  if (auto* frame = dynamic_cast<CDXUTFrame*>(gui().getControlById(kId))) frame->setDraggable(false);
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
  const sElectionsOption* options = country_ ? electionsOptionsOf(country_->orientation) : nullptr;
  if (!options) return;
  for (int i = 0; i < 3; ++i) {
    const sDialogRect r = dialogRect(kElectionsFirstOption + i);
    gui().addButton(options[i].orientation, dialogText(options[i].key), r.x, r.y, r.w, r.h, 0, false, &options_[i]);
  }
  const sDialogRect r = dialogRect(kElectionsRandomRect);
  gui().addButton(kRandom, dialogText("diplomacy_elections_random"), r.x, r.y, r.w, r.h);
}

void cDialogWyborow::onGUIEvent(int event, int controlId, void*) {
  if (controlId == kRandom) {
    CDXUTButton* picked = options_[static_cast<size_t>(vsk::ScreenRandom().intIn(0, 2))];
    if (picked) clickButton(picked->getID());
    return;
  }
  if (controlId == kCancel) {
    dialogState().chosenOrientation = kNoChoice;
  } else if (controlId >= 0 && controlId <= 5) {
    dialogState().chosenOrientation = controlId;
  } else {
    return;
  }
  forwardToOwnerPanel(event, controlId);
  vsk::popDialogs(1);
}

void cDialogWyborow::onKey(unsigned vk, bool down, bool) { clickOnKey(vk, down, 0, kCancel); }
