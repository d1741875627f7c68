/*
 * Lets the player give a unit a commander or take one away. refresh() is the centre: it shows the
 * present commander, tests whether a recall would work, refills both lists and then settles the
 * Assign button from the new selection. Orders go through the game's actions, run in test mode to
 * set a button and its hint and for real on a click, after which refresh() reads everything again.
 * A row carries its commander's pointer, which the event code takes back from the list.
 */
#include "dialogs/commanders_dialog.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/text.h"
#include "dialogs/small_dialogs.h"
#include "framework/dialog_stack.h"
#include "game/gra.h"
#include "game/temp.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "platform/presentation.h"
#include "units/unit.h"
#include "game/actions.h"
#include "world/country/commander.h"
#include "world/country/country.h"

namespace {

// The dialog's orders are the player's.
constexpr actions::Actor kPlayer = actions::Actor::kPlayer;

// Called while `unit` is being initialised, before the constructor's body and refresh() use the
// pointer.
cUnit* checkedUnit(cUnit* unit) {
  if (!unit) vsk::fatalError(L"Critical error: cannot create commander assignment dialog - unit is NULL. Exiting.", 1);
  return unit;
}

}  // namespace

cDialogDowodcow::cDialogDowodcow(cUnit* u)
    : cDialog(kId, vsk::layoutRect(kId).x, vsk::layoutRect(kId).y, vsk::layoutRect(kId).w, vsk::layoutRect(kId).h), unit(checkedUnit(u)) {
  addLabelledEditBox(&gui(), kCommander, L"-", dialogText("commander_selected_unit_commander_hint"), kLabel,
                     dialogText("commander_selected_unit_commander"));
  addTitleStatic(gui(), kCommandersTitle, dialogText("commander_title"));
  gui().addButtonAt(kRecall, dialogText("commander_recall"), dialogText("commander_recall_hint"));
  gui().addStaticAt(kAvailableLabel, dialogText("commander_available_commanders"));
  CDXUTListBox* available = nullptr;
  gui().addListBoxAt(kAvailable, 0, &available);
  if (available) {
    // One width and one sort type per column: name, skill, experience and status. The two number
    // columns share their type.
    available->setColumns(dialogText("commander_list_available_columns"), {40, 10, 10, 40});
    available->setColumnSortTypes({1, 3, 3, 1});
  }
  gui().addStaticAt(kUnavailableLabel, dialogText("commander_unavailable_commanders"));
  CDXUTListBox* unavailable = nullptr;
  gui().addListBoxAt(kUnavailable, 0, &unavailable);
  if (unavailable) {
    // Six columns here, because a commander who is away also shows his unit and its place. The
    // widths again add up to 100.
    unavailable->setColumns(dialogText("commander_list_unavailable_columns"), {20, 5, 5, 20, 35, 15});
    unavailable->setColumnSortTypes({1, 3, 3, 1, 1, 0});
  }
  gui().addButtonAt(kAssign, dialogText("commander_assign"), dialogText("commander_assign_hint"));
  gui().addButtonAt(kExit, dialogText("commander_exit"), dialogText("commander_exit_hint"));
  // Comes last, since it finds the controls by ID and needs them all to exist.
  refresh();
}

void cDialogDowodcow::fillLists() {
  // Without a current country the ID is 0, and only commanders with that ID would be listed.
  const int country = gGra && gGra->temp.currentCountry ? gGra->temp.currentCountry->id : 0;
  std::vector<cCommander*> commanders;
  if (gGra)
    for (cCommander* c : gGra->commanders)
      if (c && c->countryId == country && c->kind == unit->kind) commanders.push_back(c);
  // Best skill first, and commanders of equal skill keep the order the game holds them in. The
  // list of the available is filled in this order, so its first row is the most skilled.
  std::stable_sort(commanders.begin(), commanders.end(),
                   [](const cCommander* a, const cCommander* b) { return a->skill > b->skill; });
  auto* available = gui().get<CDXUTListBox>(kAvailable, DXUT_CONTROL_LISTBOX);
  auto* unavailable = gui().get<CDXUTListBox>(kUnavailable, DXUT_CONTROL_LISTBOX);
  if (!available || !unavailable) return;
  available->removeAllItems();
  unavailable->removeAllItems();
  for (cCommander* c : commanders) {
    // Names from a saved game keep their ';' in their own columns.
    const auto row = [&](std::initializer_list<std::wstring> rest) {
      // These three cells are common to both lists. The state adds the rest: one cell for the four
      // columns of the available, three for the six of the others.
      std::vector<std::wstring> texts = {vsk::escapedText(c->name), std::to_wstring(c->skill),
                                         std::to_wstring(c->experience)};
      texts.insert(texts.end(), rest);
      return texts;
    };
    // A commander in a state not named here appears in neither list.
    switch (c->state) {
      case cCommander::kNotAssigned:
        available->addRow(row({dialogText("commander_status_in_hq")}), c);
        break;
      case cCommander::kOnWayToHQ:
        unavailable->addRow(row({dialogText("commander_status_heading_to_hq"), L"-", L"-"}), c);
        break;
      case cCommander::kAssigned: {
        const std::wstring led = c->unit ? vsk::escapedText(c->unit->name) : std::wstring();
        // A naval commander's row shows the unit but a dash for its place, as does a row without a
        // unit. Clicking a naval row does not move the map either.
        if (c->kind == kUnitKindNaval || !c->unit)
          unavailable->addRow(row({dialogText("commander_status_assigned"), led, L"-"}), c);
        else
          unavailable->addRow(row({dialogText("commander_status_assigned"), led,
                                   vsk::format("(%i, %i)", c->unit->hexX, c->unit->hexY)}),
                              c);
        break;
      }
      default: break;
    }
  }
  // Orders the unavailable by name, replacing the order by skill in which they were added.
  unavailable->sortByColumn(0);
  // Preselects the most skilled, so that refreshAssign() has someone to test straight away.
  if (available->getSize() > 0) available->selectItem(0, false);
}

void cDialogDowodcow::refresh() {
  if (auto* edit = gui().get<CDXUTEditBox>(kCommander, DXUT_CONTROL_EDITBOX)) {
    const cCommander* c = unit->commander;
    edit->setText(c ? vsk::format(dialogText("%s_(%i_/_%i)"), c->name, c->skill, c->experience)
                    : dialogText("commander_no_commander_assigned"));
  }
  showTestRun(kRecall, actions::recallCommander(*unit, kPlayer, actions::Mode::kTest), "commander_recall_hint");
  // The lists must be filled before refreshAssign(), which reads the selection made in them.
  fillLists();
  refreshAssign();
}

void cDialogDowodcow::showTestRun(int id, const actions::Result& test, const char* hintKey) {
  // One result serves both purposes: success enables the button with its usual hint, a refusal
  // greys it and its key becomes the hint.
  gui().setControlEnabled(id, test.done());
  if (CDXUTControl* button = gui().getControlById(id)) button->setTooltip(dialogText(test ? hintKey : test.key()));
}

void cDialogDowodcow::refreshAssign() {
  // The commander chosen in the list of those available, if any.
  auto* available = gui().get<CDXUTListBox>(kAvailable, DXUT_CONTROL_LISTBOX);
  // The index is checked first, so that row data is read only when a row is selected.
  auto* chosen = available && available->getSelectedIndex() >= 0
                     ? static_cast<cCommander*>(available->getSelectedData())
                     : nullptr;
  if (chosen) {
    showTestRun(kAssign, actions::assignCommander(*unit, *chosen, kPlayer, actions::Mode::kTest), "commander_assign_hint");
    return;
  }
  // Tells the player whether to choose a commander or that there is none to choose.
  refuseAssign(available && available->getSize() > 0 ? "commander_assign_hint_none_chosen"
                                                      : "commander_assign_hint_none_free");
}

void cDialogDowodcow::refuseAssign(const char* whyKey) {
  // A unit led already must recall first, whoever is chosen.
  gui().setControlEnabled(kAssign, false);
  if (CDXUTControl* button = gui().getControlById(kAssign))
    button->setTooltip(dialogText(unit->commander ? "commander_assign_hint_unit_led" : whyKey));
}

void cDialogDowodcow::onGUIEvent(int event, int controlId, void*) {
  switch (controlId) {
    case kRecall:
      // The result is not looked at: refresh() shows the unit as it then is, whether or not the
      // recall went through.
      actions::recallCommander(*unit, kPlayer);
      refresh();
      return;
    case kAvailable: refreshAssign(); return;
    case kUnavailable: {
      // Greys Assign even if a row in the other list is still selected; a click there brings
      // refreshAssign() back.
      refuseAssign("commander_assign_hint_not_free");
      auto* unavailable = gui().get<CDXUTListBox>(kUnavailable, DXUT_CONTROL_LISTBOX);
      auto* c = unavailable ? static_cast<cCommander*>(unavailable->getSelectedData()) : nullptr;
      if (c && c->state == cCommander::kAssigned && c->kind != kUnitKindNaval && c->unit)
        vsk::presentation().centerMapOnHex(c->unit->hexX, c->unit->hexY, false);
      return;
    }
    case kAssign: {
      auto* available = gui().get<CDXUTListBox>(kAvailable, DXUT_CONTROL_LISTBOX);
      auto* c = available ? static_cast<cCommander*>(available->getSelectedData()) : nullptr;
      if (!c) return;
      actions::assignCommander(*unit, *c, kPlayer);
      refresh();
      return;
    }
    case kExit:
      // Clicks on the unavailable may have moved the map, so it returns to this unit. The owner's
      // panel is told before the dialog leaves the stack.
      vsk::presentation().centerMapOnHex(unit->hexX, unit->hexY, false);
      forwardToOwnerPanel(event, kExit);
      vsk::popDialogs(1);
      return;
    default: return;
  }
}

// Goes through the exit button, so the map and the owner's panel are handled as on a click.
void cDialogDowodcow::onKey(unsigned vk, bool down, bool) { clickOnKey(vk, down, 0, kExit); }
