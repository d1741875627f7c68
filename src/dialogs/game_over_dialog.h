#pragma once
// The end of a game: a title, the results text in a scrolling memo and OK.
#include <string_view>

#include "dialogs/dialog.h"

class cDialogGameOver : public cDialog {
 public:
  static constexpr int kId = 8000;
  static constexpr int kLayout = 1110;
  static constexpr int kTitle = 1111, kText = 1113, kOk = 1114;
  explicit cDialogGameOver(std::wstring_view text);
  void onGUIEvent(int event, int controlId, void* control) override;
  void onKey(unsigned vk, bool down, bool alt) override;
};
