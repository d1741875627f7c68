#pragma once
// The conversation of a PBEM game's two players and the message being
// typed. It reads and appends to the PBEM game data; saving is the game's.
#include "dialogs/dialog.h"

struct sPBEMGameData;

class cDialogPBEMChatbox : public cDialog {
 public:
  static constexpr int kId = 8000;
  static constexpr int kLayout = 1040;
  static constexpr int kChatTitle = 1041, kMemo = 1043, kEdit = 1044, kAccept = 1045, kChatOk = 1046;
  explicit cDialogPBEMChatbox(sPBEMGameData& data);
  void onGUIEvent(int event, int controlId, void* control) override;
  void onKey(unsigned vk, bool down, bool alt) override;
  void fillMemo();

 private:
  sPBEMGameData& data_;
};
