#pragma once
// The conversation of a PBEM game's two players and the message being
// typed. It reads and appends to the PBEM game data; saving is the game's.
#include "dialogs/dialog.h"

struct sPBEMGameData;

class cDialogPBEMChatbox : public cDialog {
 public:
  static constexpr int kId = 8000;
  static constexpr int kLayout = 1040;
  explicit cDialogPBEMChatbox(sPBEMGameData& data);
  void onGUIEvent(int event, int controlId, void* control) override;
  void onKey(unsigned vk, bool down, bool alt) override;
  void fillMemo();

 private:
  sPBEMGameData& data_;
};
