#include "dialogs/game_over_dialog.h"

#include "dialogs/small_dialogs.h"
#include "framework/dialog_stack.h"
#include "gui/edit_box.h"

namespace {
constexpr int kGameOverOk = 1114;
}

cDialogGameOver::cDialogGameOver(std::wstring_view text)
    : cDialog(kId, dialogRect(kLayout).x, dialogRect(kLayout).y, dialogRect(kLayout).w, dialogRect(kLayout).h) {
  if (CDXUTControl* frame = gui().getControlById(kId)) frame->setDraggable(false);
  addTitleStatic(gui(), 1111, dialogText("gui_dialog_gameover_title"), 0x25);
  gui().addMemoAt(1113, text);
  gui().addButtonAt(kGameOverOk, dialogText("gui_dialog_gameover_ok_button"), dialogText("gui_dialog_gameover_ok_button_hint"));
  gui().setVisible(true);
}

void cDialogGameOver::onGUIEvent(int, int controlId, void*) {
  if (controlId == kGameOverOk) vsk::popDialogs(1);
}

void cDialogGameOver::onKey(unsigned vk, bool down, bool) { clickOnKey(vk, down, kGameOverOk, kGameOverOk); }
