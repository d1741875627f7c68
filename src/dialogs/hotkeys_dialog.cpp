/*
 * Shows a two-column list of shortcut texts and closes on its exit button or a key. The
 * constructor does all the filling, so the rows stay as they were built; onGUIEvent and onKey only
 * deal with leaving, and onKey does it by passing the exit button's id to clickOnKey.
 */
#include "dialogs/hotkeys_dialog.h"

#include "dialogs/small_dialogs.h"
#include "framework/dialog_stack.h"
#include "gui/list_box.h"

namespace {

constexpr int kHotkeysTitle = 665;
constexpr const char* kHotkeyRows[] = {
    "hotkey_preferences",      "hotkey_grid",            "hotkey_weather",         "hotkey_city_names",
    "hotkey_units_names",      "hotkey_border_draw_mode", "hotkey_ownership_draw_mode", "hotkey_menu_Options",
    "hotkey_zoom_in",          "hotkey_zoom_out",        "hotkey_move_view",       "hotkey_purchase_window",
    "hotkey_convoys_manager",  "hotkey_research_window", "hotkey_reports_window",  "hotkey_unit_manager",
    "hotkey_end_turn",         "hotkey_hotkey_window",   "hotkey_to_max_level",    "hotkey_next_active_unit",
    "hotkey_with_clicked_one", "hotkey_all_units",
};

}  // namespace

cDialogSkrotowKlawiszowych::cDialogSkrotowKlawiszowych()
    : cDialog(kId, dialogRect(kId).x, dialogRect(kId).y, dialogRect(kId).w, dialogRect(kId).h) {
  addTitleStatic(gui(), kHotkeysTitle, L"Hotkeys", 5);
  CDXUTListBox* list = nullptr;
  gui().addListBoxAt(kList, 0, &list);
  gui().addButtonAt(kExit, dialogText("exit"), dialogText("return_to_map"));
  // The exit button is added before this test, so the dialog can still be left when no list box
  // was created.
  if (!list) return;
  // The header string separates its two column names with '|'; the widths 20 and 80 add up to 100.
  list->setColumns(L"Hotkey|Description", {20, 80});
  for (const char* key : kHotkeyRows) list->addItem(dialogText(key), nullptr);
}

void cDialogSkrotowKlawiszowych::onGUIEvent(int, int controlId, void*) {
  if (controlId == kExit) vsk::popDialogs(1);
}

void cDialogSkrotowKlawiszowych::onKey(unsigned vk, bool down, bool) { clickOnKey(vk, down, kExit, kExit); }
