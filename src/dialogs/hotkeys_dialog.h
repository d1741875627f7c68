#pragma once
// The table of the game's keyboard shortcuts: key and description per row.
#include "dialogs/dialog.h"

class cDialogSkrotowKlawiszowych : public cDialog {
 public:
  static constexpr int kId = 667;
  static constexpr int kList = 672;
  static constexpr int kExit = 673;
  cDialogSkrotowKlawiszowych();
  void onGUIEvent(int event, int controlId, void* control) override;
  void onKey(unsigned vk, bool down, bool alt) override;
};
