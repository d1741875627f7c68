/*
 * Lets the player split a unit, change its type or buy strength for it. Each constructor builds
 * the controls and ends with a refresh, so OK has its proper state before the first input; slider
 * and list events repeat that refresh. Split and replacements ask the game's own action in test
 * mode whether OK may be enabled. On OK the split only leaves its order in gGra->temp, while
 * upgrade and purchase act on the unit at once. Keys become button clicks and so follow the same
 * path as the mouse.
 */
#include "dialogs/unit_action_dialogs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/fatal.h"
#include "core/format.h"
#include "core/log.h"
#include "dialogs/small_dialogs.h"
#include "framework/dialog_stack.h"
#include "game/actions.h"
#include "game/replacement_rules.h"
#include "game/flying_texts.h"
#include "game/gra.h"
#include "game/split_rules.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "gui/scroll_bar.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/country/rule_slots.h"
#include "world/map.h"

namespace {

// Each label's id is one below that of the edit box it describes, such as 1093 for the strength
// box 1094.
constexpr int kSplitStrengthLabel = 1093, kSplitNameLabel = 1095;
constexpr int kReplacementStrengthLabel = 843, kReplacementCostLabel = 845, kReplacementAvailableLabel = 847;
// A formatted tooltip longer than this is refused, as a fixed text buffer would.
constexpr std::size_t kSplitTooltipLimit = 255;

// Does nothing when the id belongs to no control or to one that is not a frame.
void unitDialogFrameFixed(cDialog& dialog, int id) {
  if (auto* frame = dynamic_cast<CDXUTFrame*>(dialog.gui().getControlById(id))) frame->setDraggable(false);
}

// Returns the unit so that the check can sit in an initialiser list. Members are initialised in
// declaration order, so unit_ is checked before range_, offered_ or country_ dereference it.
template <class T>
T* unitDialogRequire(T* unit, const wchar_t* line) {
  if (!unit) vsk::fatalError(line, 1);
  return unit;
}

// Row data of the upgrade list: the target type.
constexpr std::array<int, 99> kUpgradeTypes = [] {
  // Each element holds its own index. List rows store a pointer, not a number, so the values need
  // storage that outlives every dialog.
  std::array<int, 99> types{};
  for (int t = 0; t < 99; ++t) types[static_cast<std::size_t>(t)] = t;
  return types;
}();

// A missing control counts as disabled, so a key cannot click it.
bool unitDialogEnabled(cDialog& dialog, int id) {
  CDXUTControl* c = dialog.gui().getControlById(id);
  return c && c->getEnabled();
}

// The button a unit dialog's key clicks, or -1: Enter is OK while it is
// enabled, Esc is Cancel, M is the "max" button where the dialog has one
// (max < 0: none).
int unitDialogKeyButton(cDialog& dialog, unsigned vk, int ok, int cancel, int max) {
  // Enter on a greyed OK matches none of the later tests either and ends as -1, so the key does
  // nothing. Esc needs no such check.
  if (vk == 13 && unitDialogEnabled(dialog, ok)) return ok;
  if (vk == 27) return cancel;
  if (vk == 'M' && max >= 0 && unitDialogEnabled(dialog, max)) return max;
  return -1;
}

}  // namespace

// --- split -------------------------------------------------------------------

cDialogUnitSplit::cDialogUnitSplit(cJednostka* unit)
    : cDialog(kId, dialogRect(kId).x, dialogRect(kId).y, dialogRect(kId).w, dialogRect(kId).h),
      unit_((vsk::logLine(L"Constructing unit split dialog..."),
             unitDialogRequire(unit, L"Critical error: cannot create unit split dialog - unit is NULL. Exiting."))),
      range_(split_rules::percentRange(*unit_)),
      offered_(split_rules::offeredName(*unit_)) {
  unitDialogFrameFixed(*this, kId);
  addTitleStatic(gui(), kTitle, vsk::format(dialogText("unit_splitt_title"), unit_->name));
  addLabelledEditBox(&gui(), kStrength, L"-", dialogText("unit_split_allocated_strength_hint"), kSplitStrengthLabel,
                     dialogText("unit_split_allocated_strength_after"));
  addLabelledEditBox(&gui(), kName, L"-", dialogText("unit_split_new_unit_name_hint"), kSplitNameLabel,
                     dialogText("unit_split_new_unit_name"));
  if (CDXUTControl* name = gui().getControlById(kName)) name->setEnabled(true);
  gui().addButtonAt(kMax, dialogText("unit_split_max"), dialogText("unit_split_max_hint"));
  gui().addButtonAt(kOk, dialogText("unit_split_ok"), dialogText("unit_split_ok_hint_disabled"));
  gui().addButtonAt(kCancel, dialogText("unit_split_cancel"), dialogText("unit_split_cancel_hint"));
  // The slider starts at the minimum; a range with equal ends leaves it a single position.
  gui().addSliderAt(kSlider, range_.minimum, range_.maximum, range_.minimum);
  // Must come before the first preview: order() compares the box with offered_, and the "-" put
  // there at creation would pass for a name the player typed.
  if (auto* name = gui().get<CDXUTEditBox>(kName, DXUT_CONTROL_EDITBOX)) name->setText(offered_);
  updateSplitPreview();
}

sSplitOrder cDialogUnitSplit::order() const {
  sSplitOrder order;
  const auto* slider = gui().get<CDXUTSlider>(kSlider, DXUT_CONTROL_SLIDER);
  order.percent = slider ? slider->getValue() : range_.minimum;
  const auto* nameBox = gui().get<CDXUTEditBox>(kName, DXUT_CONTROL_EDITBOX);
  const std::wstring typed = nameBox ? nameBox->getText() : std::wstring();
  // The name stays unset for the offered text, an empty box or one of spaces and tabs. Anything
  // else is kept exactly as typed, outer spaces included. Typing the offered name again by hand
  // also counts as unnamed.
  if (typed != offered_ && typed.find_first_not_of(L" \t") != std::wstring::npos) order.name = typed;
  return order;
}

void cDialogUnitSplit::updateSplitPreview() {
  const sSplitOrder next = order();
  // The percentage is taken of the maximum strength, not the current one: 40 per cent with a
  // maximum of 10 shows "4.0 (40%)".
  if (auto* strength = gui().get<CDXUTEditBox>(kStrength, DXUT_CONTROL_EDITBOX))
    strength->setText(vsk::format(L"%.1f (%d%%)",
                                  static_cast<float>(next.percent) * static_cast<float>(kPercent) *
                                      unit_->getMaxStrengthValue(),
                                  next.percent));
  CDXUTControl* ok = gui().getControlById(kOk);
  if (!ok) return;
  // A default reason: the test gets a pointer to tip and can replace it with a more exact one, and
  // without a game this text stays.
  std::wstring tip = dialogText("unit_split_ok_hint_disabled");
  const actions::Result test =
      gGra ? actions::split(*gGra, *unit_, &next, nullptr, actions::Mode::kTest, &tip) : actions::Result{};
  ok->setEnabled(gGra && test.done());
  if (!ok->getEnabled()) {
    ok->setTooltip(tip);
    return;
  }
  tip = vsk::format(dialogText("unit_split_ok_hint"), test.cost);
  // A text of 255 characters is still shown; from 256 on it is logged and replaced by "-". Only
  // the tooltip changes, and OK stays enabled.
  if (tip.size() > kSplitTooltipLimit) {
    vsk::logLine(L"Invalid value of format string unit_split_ok_hint");
    tip = L"-";
  }
  ok->setTooltip(tip);
}

void cDialogUnitSplit::onGUIEvent(int event, int controlId, void*) {
  auto* slider = gui().get<CDXUTSlider>(kSlider, DXUT_CONTROL_SLIDER);
  switch (controlId) {
    case kSlider: updateSplitPreview(); return;
    case kMax:
      if (slider) {
        int low = 0, high = 0;
        // The top comes from the slider itself, so the button follows the range the slider was
        // built with.
        slider->getRange(low, high);
        slider->setValue(high);
      }
      // Refreshed directly, so the fields are right whether or not setValue raises a slider event.
      updateSplitPreview();
      return;
    case kOk: {
      // The order waits in the turn's interaction state for the target hex
      // the player clicks among those the panel marks; the unit and the
      // game's generator are left as they are until the split is made.
      const sSplitOrder next = order();
      // Tested again at the click, since the answer behind the enabled button may be out of date.
      // A refused order leaves the dialog open and gGra->temp untouched.
      if (!gGra || !actions::split(*gGra, *unit_, &next, nullptr, actions::Mode::kTest)) return;
      // Order and unit are stored before the event goes on, so the panel finds both in place when
      // it handles OK.
      gGra->temp.splitOrder = next;
      gGra->temp.splitUnit = unit_;
      forwardToOwnerPanel(event, controlId);
      vsk::popDialogs(1);
      return;
    }
    case kCancel:
      // Cancel writes nothing to gGra->temp; the panel just learns of the click before the dialog
      // goes.
      forwardToOwnerPanel(event, controlId);
      vsk::popDialogs(1);
      return;
    default: return;
  }
}

void cDialogUnitSplit::onKey(unsigned vk, bool down, bool) {
  // Only the press counts; the release gives -1, so one keystroke cannot click twice.
  const int button = down ? unitDialogKeyButton(*this, vk, kOk, kCancel, kMax) : -1;
  if (button >= 0) clickButton(button);
}

// --- upgrade -----------------------------------------------------------------

cDialogUpgradu::cDialogUpgradu(cUnit* unit)
    : cDialog(kId, dialogRect(kId).x, dialogRect(kId).y, dialogRect(kId).w, dialogRect(kId).h),
      unit_(unitDialogRequire(unit, L"Critical error: cannot create upgrade dialog - unit is NULL. Exiting.")) {
  unitDialogFrameFixed(*this, kId);
  gui().addButtonAt(kOk, dialogText("unit_upgrade_ok"), dialogText("unit_upgrade_ok_hint"));
  gui().addButtonAt(kCancel, dialogText("unit_upgrade_cancel"), dialogText("unit_upgrade_cancel_hint"));
  CDXUTListBox* list = nullptr;
  gui().addListBoxAt(kList, 0, &list);
  addTitleStatic(gui(), kTitle, vsk::format(dialogText("choose_upgrade_for_unit_%s"), unit_->name));
  if (list) {
    // The header text is one string with its columns parted by "|", while the rows below part
    // theirs by ";". The widths add up to 100.
    list->setColumns(dialogText("upgrade_type|pp_cost|turns"), {60, 20, 20});
    sTypeUpgradeInfo options;
    unit_->getTypeUpgradeOptions(&options);
    for (int t = 0; t < 99; ++t) {
      // Skipped types make row numbers differ from type numbers: if only types 4 and 9 are
      // possible, they stand in rows 0 and 1. That is why each row carries a pointer to its type.
      if (!options.possible[t]) continue;
      list->addItem(vsk::format(L"%s;%.2f;%d", unitTypeName(t), unit_->getTypeUpgradeCost(t),
                                unit_->getTypeUpgradeDelay(t)),
                    const_cast<int*>(&kUpgradeTypes[static_cast<std::size_t>(t)]));
    }
  }
  updateUpgradeButton();
}

void cDialogUpgradu::updateUpgradeButton() {
  const auto* list = gui().get<CDXUTListBox>(kList, DXUT_CONTROL_LISTBOX);
  // A negative index means that no row is selected; a missing list counts the same.
  const bool selected = list && list->getSelectedIndex() >= 0;
  if (CDXUTControl* ok = gui().getControlById(kOk)) {
    ok->setEnabled(selected);
    ok->setTooltip(selected ? std::wstring() : dialogText("upgrade_select_path"));
  }
}

void cDialogUpgradu::onGUIEvent(int event, int controlId, void*) {
  switch (controlId) {
    case kList: updateUpgradeButton(); return;
    case kOk: {
      const auto* list = gui().get<CDXUTListBox>(kList, DXUT_CONTROL_LISTBOX);
      const auto* type = list ? static_cast<const int*>(list->getSelectedData()) : nullptr;
      // With no row selected there is no data, so OK changes nothing and the dialog stays open.
      if (!type) return;
      // The upgrade comes before the event, so the panel handles OK with the attempt already made.
      unit_->upgradeTypeChecked(*type);
      forwardToOwnerPanel(event, controlId);
      vsk::popDialogs(1);
      return;
    }
    case kCancel:
      forwardToOwnerPanel(event, controlId);
      vsk::popDialogs(1);
      return;
    default: return;
  }
}

void cDialogUpgradu::onKey(unsigned vk, bool down, bool) {
  // The -1 says there is no "max" button, so M is ignored here.
  const int button = down ? unitDialogKeyButton(*this, vk, kOk, kCancel, -1) : -1;
  if (button >= 0) clickButton(button);
}

// --- replacements --------------------------------------------------------------

cDialogUzupelnien::cDialogUzupelnien(cJednostka* unit)
    : cDialog(kId, dialogRect(kId).x, dialogRect(kId).y, dialogRect(kId).w, dialogRect(kId).h),
      unit_((vsk::logLine(dialogText("constructing_replacements_dialog...")),
             unitDialogRequire(unit, L"Critical error: cannot create replacements dialog - unit is NULL. Exiting."))),
      country_(unit_->getCountry()) {
  // The replacements' one rule: the price of a point and the most points
  // the unit takes that the country pays (0 for a type without a price).
  price_ = replacement_rules::pointPrice(*unit_);
  // Fixed at opening like the price. Without a game it is 0, which leaves the slider only the
  // position 0.
  cap_ = gGra ? replacement_rules::affordable(*gGra, *unit_, actions::Actor::kPlayer) : 0;

  addTitleStatic(gui(), kTitle, vsk::format(dialogText("unit_replacement_title"), unit_->name));
  addLabelledEditBox(&gui(), kStrength, L"-", dialogText("unit_replacement_strength_after_hint"),
                     kReplacementStrengthLabel, dialogText("unit_replacement_strength_after"));
  addLabelledEditBox(&gui(), kCost, L"-", dialogText("unit_replacement_cost_hint"), kReplacementCostLabel,
                     dialogText("unit_replacement_cost"));
  addLabelledEditBox(&gui(), kAvailable, L"-", dialogText("unit_replacement_pp_available_hint"),
                     kReplacementAvailableLabel, dialogText("unit_replacement_pp_available"));
  gui().addButtonAt(kMax, dialogText("unit_replacement_max"), dialogText("unit_replacement_max_hint"));
  gui().addButtonAt(kOk, dialogText("unit_replacement_ok"), dialogText("unit_replacement_ok_hint"));
  gui().addButtonAt(kCancel, dialogText("unit_replacement_cancel"), dialogText("unit_replacement_cancel_hint"));
  gui().addSliderAt(kSlider, 0, cap_, 0);
  updateReplacementPreview();
}

void cDialogUzupelnien::updateReplacementPreview() {
  const auto* slider = gui().get<CDXUTSlider>(kSlider, DXUT_CONTROL_SLIDER);
  const int b = slider ? slider->getValue() : 0;
  if (auto* strength = gui().get<CDXUTEditBox>(kStrength, DXUT_CONTROL_EDITBOX)) {
    // For a land unit a point is one per cent of maximum strength: 4.0 of 10 at 40 per cent plus
    // 25 points shows "6.50 (65%)". For other units points add directly, so 7 plus 2 shows "9".
    if (unit_->isLand())
      strength->setText(vsk::format(L"%.2f (%i%%)",
                                    unit_->getStrengthValue() + unit_->getMaxStrengthValue() * static_cast<float>(b) / 100.0f,
                                    unit_->getStrength() + b));
    else
      strength->setText(vsk::format(L"%i", unit_->getStrength() + b));
  }
  // The translated text is itself the format string for both fields, so it must keep a place for
  // one floating-point number. A price of 0.5 and 12 points fill it with 6.00.
  const std::wstring ppFormat = dialogText("%.2f_pp");
  if (auto* cost = gui().get<CDXUTEditBox>(kCost, DXUT_CONTROL_EDITBOX))
    cost->setText(vsk::format(ppFormat, price_ * static_cast<float>(b)));
  if (auto* pp = gui().get<CDXUTEditBox>(kAvailable, DXUT_CONTROL_EDITBOX))
    pp->setText(vsk::format(ppFormat, country_ ? country_->productionPoints : 0.0));
  refreshBuy(b);
}

void cDialogUzupelnien::refreshBuy(int points) {
  CDXUTControl* ok = gui().getControlById(kOk);
  if (!ok || !gGra) return;
  // With nothing the unit can take, Buy says why not even one point; else
  // it is the purchase of the slider's points.
  const actions::Result test =
      actions::buyReplacements(*gGra, *unit_, cap_ == 0 ? 1 : points, actions::Actor::kPlayer, actions::Mode::kTest);
  ok->setEnabled(test.done());
  // A refusal's text is looked up by its key and used as a format, so the reason can quote the
  // cost.
  ok->setTooltip(test ? dialogText("unit_replacement_ok_hint")
                      : vsk::format(dialogText(test.key()), test.cost));
}

void cDialogUzupelnien::buy(int points) {
  if (!gGra || !country_) return;
  // Filled by the purchase with the strength gained, and used only for the text over the unit.
  float gained = 0.0f;
  // A dialog gone stale (the unit acted meanwhile, the points were spent)
  // buys nothing.
  if (!actions::buyReplacements(*gGra, *unit_, points, actions::Actor::kPlayer, actions::Mode::kExecute, &gained))
    return;
  if (gGra->flyingTexts) {
    cFlyingTextManager& texts = *gGra->flyingTexts;
    // Earlier texts finish first, then this one is added and waited for, so the gain, such as
    // "+2.5", is not mixed with them. The wait also ends before the caller closes the dialog.
    texts.waitForTexts();
    texts.addText(L"reinforce", vsk::format("+%.1f", gained), unit_, unit_->hexX, unit_->hexY, 0.0f);
    texts.waitForTextsIfAdded();
  }
}

void cDialogUzupelnien::onGUIEvent(int event, int controlId, void*) {
  auto* slider = gui().get<CDXUTSlider>(kSlider, DXUT_CONTROL_SLIDER);
  switch (controlId) {
    case kSlider: updateReplacementPreview(); return;
    case kMax:
      // cap_ is the slider's upper end from the constructor, so this moves it fully to the right.
      if (slider) slider->setValue(cap_);
      updateReplacementPreview();
      return;
    case kOk: {
      // Greyed, Buy (or Enter) leaves the dialog open: its hint says why.
      if (CDXUTControl* ok = gui().getControlById(kOk); ok && !ok->getEnabled()) return;
      // Without a slider this is 0. With 0 points nothing is bought, yet the panel is still told
      // and the dialog closes.
      const int b = std::clamp(slider ? slider->getValue() : 0, 0, cap_);
      if (b >= 1) buy(b);
      // Sent after the purchase, so the panel sees the unit's new strength and the country's
      // remaining points.
      forwardToOwnerPanel(event, controlId);
      vsk::popDialogs(1);
      return;
    }
    case kCancel:
      forwardToOwnerPanel(event, controlId);
      vsk::popDialogs(1);
      return;
    default: return;
  }
}

void cDialogUzupelnien::onKey(unsigned vk, bool down, bool) {
  // M passes through the same enabled check as Enter, then clicks kMax, which only moves the
  // slider; buying still takes OK.
  const int button = down ? unitDialogKeyButton(*this, vk, kOk, kCancel, kMax) : -1;
  if (button >= 0) clickButton(button);
}
