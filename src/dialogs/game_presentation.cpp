#include "dialogs/game_presentation.h"

#include <typeinfo>

#include "core/fatal.h"
#include "core/log.h"
#include "dialogs/game_over_dialog.h"
#include "dialogs/small_dialogs.h"
#include "framework/dialog_stack.h"

sDialogState& dialogState() {
  auto* p = dynamic_cast<cGamePresentation*>(&vsk::presentation());
  if (!p) vsk::fatalError(L"ERROR: a game dialog was opened without the game's presentation", 1);
  return p->dialogState();
}

cGamePresentation::cGamePresentation() : mainThread_(std::this_thread::get_id()) {}

void cGamePresentation::pushAndMaybeWait(vsk::StackDialog* dialog, const char* sourceFile) {
  {
    vsk::GameLockGuard lock(sourceFile, __LINE__);
    vsk::pushDialog(dialog, 0);
  }
  if (onWorker()) vsk::waitUntilDialogClosed(dialog, sourceFile);
}

void cGamePresentation::showNewTurnBanner(int countryId) {
  // The worker hands the turn over while it holds the game lock and does not
  // wait for the banner: the player closes it on the main thread.
  vsk::GameLockGuard lock;
  vsk::pushDialog(new cDialogNowejTury(countryId), 0);
}

void cGamePresentation::showGameDialog(GameDialog kind, int id, std::wstring_view text) {
  switch (kind) {
    case GameDialog::GameOver: pushAndMaybeWait(new cDialogGameOver(text), "impulse_jobs"); return;
    case GameDialog::ConfirmEndTurn: vsk::pushDialog(new cDialogPotwKoncaTury(), 0); return;
    default: FramePresentation::showGameDialog(kind, id, text); return;
  }
}

int cGamePresentation::runEventDialog(const cEvent& event) { return FramePresentation::runEventDialog(event); }

void cGamePresentation::refreshDialog(int dialogId) { FramePresentation::refreshDialog(dialogId); }

vsk::Presentation::DialogSelection cGamePresentation::topDialogSelection() const {
  return FramePresentation::topDialogSelection();
}

void cGamePresentation::forgetFleet(const cFleet* fleet) { FramePresentation::forgetFleet(fleet); }

void cGamePresentation::showPbemChatBoxIfUnread() {}

cDialogFlot* cGamePresentation::currentFleetsDialog() { return nullptr; }
