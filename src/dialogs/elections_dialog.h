#pragma once
// The outcome of elections in a neutral country that leans towards an
// alliance, or of a change of its orientation: the player picks the new
// orientation (or leaves it to chance: actions::kOrientationByChance, which
// the owner's action draws). The choice is left in the dialog state's
// chosenOrientation and the click goes on to the owner.
#include "dialogs/dialog.h"

class cCountry;

class cDialogWyborow : public cDialog {
 public:
  static constexpr int kId = 930;
  static constexpr int kCancel = 938;
  static constexpr int kRandom = 10212;
  static constexpr int kNoChoice = 6;
  cDialogWyborow(cCountry* country, bool elections);
  void onGUIEvent(int event, int controlId, void* control) override;
  // Esc cancels, as the cancel button does.
  void onKey(unsigned vk, bool down, bool alt) override;

 private:
  cCountry* country_;  // not owned
};
