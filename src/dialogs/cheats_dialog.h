#pragma once
// The developer console of a game that is not a PBEM game: production and
// diplomacy points and the controller of any living country, and firing a
// scripted event by its ID. Every change is written into the turn reports
// of every country. Its texts are fixed English ones.
#include "dialogs/dialog.h"

class cCountry;

class cDialogCheatow : public cDialog {
 public:
  static constexpr int kId = 630;
  static constexpr int kCountries = 632, kAi = 634, kHuman = 635, kPp = 636, kDp = 637, kEvent = 638, kFire = 639;
  static constexpr int kCheatsClose = 640;
  // Points typed beyond this stay at it, so that the reported difference fits.
  static constexpr int kPointsLimit = 1'000'000'000;
  cDialogCheatow();
  void onGUIEvent(int event, int controlId, void* control) override;
  // Esc closes, as the close button does.
  void onKey(unsigned vk, bool down, bool alt) override;
  void refresh();

  cCountry* country = nullptr;  // not owned
};
