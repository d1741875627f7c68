/*
 * Overwrites a country's points or controller and fires events by number. The constructor lists
 * the eligible countries and picks the game's current one if it is among them; a click on the list
 * moves `country`, and refresh() copies that country's values into the controls. onGUIEvent()
 * carries typed values the other way and files a report of each change. The event ID is kept in
 * the shared dialogState(), not in the dialog.
 */
#include "dialogs/cheats_dialog.h"

#include <algorithm>
#include <cmath>

#include "core/format.h"
#include "core/numbers.h"
#include "core/text.h"
#include "dialogs/dialog_state.h"
#include "dialogs/small_dialogs.h"
#include "framework/dialog_stack.h"
#include "game/gra.h"
#include "game/reports.h"
#include "game/temp.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "platform/presentation.h"
#include "world/country/country.h"

namespace {

// Takes a long long so that a wide value is cut before it is narrowed to int. Going from
// -1,000,000,000 to 1,000,000,000 gives a difference of 2,000,000,000, still below the int maximum
// of 2,147,483,647.
int clampPoints(long long v) {
  return static_cast<int>(std::clamp<long long>(v, -cDialogCheatow::kPointsLimit, cDialogCheatow::kPointsLimit));
}

// A report of the cheating type in the lists of every country.
void cheatReport(const std::wstring& text) {
  if (!gGra || !gGra->reports) return;
  // Country IDs start at 1, so size() is itself the last ID and the loop includes it.
  for (int id = 1; id <= static_cast<int>(gGra->countries.size()); ++id) {
    sReport report;
    report.type = sReport::kForcedEvent;
    report.country = id;
    report.parameter = 1;
    report.text = text;
    report.column = -1;
    report.row = -1;
    gGra->getReports().addReport(report);
  }
}

std::wstring editText(CDXUTDialog& gui, int id) {
  auto* edit = gui.get<CDXUTEditBox>(id, DXUT_CONTROL_EDITBOX);
  return edit ? edit->getText() : std::wstring();
}

}  // namespace

cDialogCheatow::cDialogCheatow() : cDialog(kId, vsk::layoutRect(kId).x, vsk::layoutRect(kId).y, vsk::layoutRect(kId).w, vsk::layoutRect(kId).h) {
  gui().addButtonAt(kCheatsClose, L"Close", L"Close this dialog");
  gui().addButtonAt(kFire, L"Fire", L"Fire event with given ID");
  CDXUTListBox* list = nullptr;
  gui().addListBoxAt(kCountries, 0, &list);
  gui().addEditBoxAt(kPp, L"", L"Production points");
  gui().addEditBoxAt(kDp, L"", L"Diplomacy points");
  gui().addEditBoxAt(kEvent, L"", L"Event ID to fire");
  gui().addRadioButtonAt(kAi, 1, L"AI", L"AI controlled", true);
  gui().addRadioButtonAt(kHuman, 1, L"Human", L"Human controlled", false);
  const cCountry* current = gGra ? gGra->temp.currentCountry : nullptr;
  if (gGra && list) {
    for (cCountry* c : gGra->countries) {
      // A current country that is skipped here leaves `country` null, and the point and controller
      // orders then do nothing until a row is chosen.
      if (!c->isActive || c->politicalStrength < 0) continue;
      list->addRow({vsk::escapedText(c->getLocalizedName())}, c);
      if (c == current) {
        list->selectItem(list->getSize() - 1, false);
        // Set by hand, so that refresh() below already has its country.
        country = c;
      }
    }
  }
  refresh();
}

void cDialogCheatow::refresh() {
  if (!country) return;
  if (auto* human = gui().get<CDXUTRadioButton>(kHuman, DXUT_CONTROL_RADIOBUTTON))
    human->setCheckedInternal(country->isHumanControlled(), true, false, false);
  if (auto* ai = gui().get<CDXUTRadioButton>(kAi, DXUT_CONTROL_RADIOBUTTON))
    ai->setCheckedInternal(!country->isHumanControlled(), true, false, false);
  // The cast drops any fraction, so the box shows whole points.
  if (auto* pp = gui().get<CDXUTEditBox>(kPp, DXUT_CONTROL_EDITBOX))
    pp->setText(vsk::format("%d", clampPoints(static_cast<long long>(country->productionPoints))));
  if (auto* dp = gui().get<CDXUTEditBox>(kDp, DXUT_CONTROL_EDITBOX))
    dp->setText(vsk::format("%d", country->diplomaticPoints));
  if (auto* ev = gui().get<CDXUTEditBox>(kEvent, DXUT_CONTROL_EDITBOX))
    ev->setText(vsk::format("%d", dialogState().cheatEventId));
}

void cDialogCheatow::onGUIEvent(int, int controlId, void*) {
  // Two switches: the first handles what works without a chosen country, the second runs only past
  // the null check.
  switch (controlId) {
    case kCountries: {
      auto* list = gui().get<CDXUTListBox>(kCountries, DXUT_CONTROL_LISTBOX);
      // An empty selection keeps the country chosen before.
      if (auto* c = list ? static_cast<cCountry*>(list->getSelectedData()) : nullptr) country = c;
      refresh();
      return;
    }
    case kCheatsClose: vsk::popDialogs(1); return;
    // Fire reads this stored ID, not the box, so the box's own event has to store it first.
    case kEvent: dialogState().cheatEventId = vsk::cAtoi(editText(gui(), kEvent)); return;
    case kFire: {
      const int id = dialogState().cheatEventId;
      if (gGra) gGra->fireEvent(id);
      cheatReport(vsk::format("Fired event %d", id));
      return;
    }
    default: break;
  }
  if (!country) return;
  const std::wstring name = country->getLocalizedName();
  switch (controlId) {
    case kAi:
      cheatReport(vsk::format("%s controller changed to AI", name));
      country->humanControlled = false;
      return;
    case kHuman:
      cheatReport(vsk::format("%s controller changed to Human", name));
      country->humanControlled = true;
      return;
    case kPp: {
      // The old value is read before it is overwritten. With 120 points and 50 typed, the report
      // says 120 to 50 (-70 added).
      const int old = clampPoints(static_cast<long long>(country->productionPoints));
      const int v = clampPoints(vsk::cAtoi(editText(gui(), kPp)));
      cheatReport(vsk::format("%s PP changed from %d to %d (%d added)", name, old, v, v - old));
      country->productionPoints = v;
      vsk::presentation().refreshResources();
      return;
    }
    case kDp: {
      const int old = clampPoints(country->diplomaticPoints);
      const int v = clampPoints(vsk::cAtoi(editText(gui(), kDp)));
      cheatReport(vsk::format("%s DP changed from %d to %d (%d added)", name, old, v, v - old));
      country->diplomaticPoints = v;
      vsk::presentation().refreshResources();
      return;
    }
    default: return;
  }
}

void cDialogCheatow::onKey(unsigned vk, bool down, bool) { clickOnKey(vk, down, 0, kCheatsClose); }
