/*
 * Builds its controls once in the constructor; an OK event then pops one dialog off the stack,
 * which ends the wait of a worker that showed the box through showGameDialog.
 */
#include "dialogs/game_over_dialog.h"

#include "dialogs/small_dialogs.h"
#include "framework/dialog_stack.h"
#include "gui/edit_box.h"

cDialogGameOver::cDialogGameOver(std::wstring_view text)
    : cDialog(kId, dialogRect(kLayout).x, dialogRect(kLayout).y, dialogRect(kLayout).w, dialogRect(kLayout).h) {
  if (CDXUTControl* frame = gui().getControlById(kId)) frame->setDraggable(false);
  addTitleStatic(gui(), kTitle, dialogText("gui_dialog_gameover_title"), 0x25);
  gui().addMemoAt(kText, text);
  gui().addButtonAt(kOk, dialogText("gui_dialog_gameover_ok_button"), dialogText("gui_dialog_gameover_ok_button_hint"));
  gui().setVisible(true);
}

void cDialogGameOver::onGUIEvent(int, int controlId, void*) {
  // Pops by count, not by id, so this dialog has to be on top when OK arrives.
  if (controlId == kOk) vsk::popDialogs(1);
}

void cDialogGameOver::onKey(unsigned vk, bool down, bool) { clickOnKey(vk, down, kOk, kOk); }
