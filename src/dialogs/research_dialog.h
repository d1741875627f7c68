#pragma once
// Research: the current country's six research fields with their level,
// this turn's investments (0 to 3, as a picture), the progress and the price
// of one more investment, which the invest button pays.
#include "dialogs/dialog.h"

class cCountry;

class cDialogResearchu : public cDialog {
 public:
  static constexpr int kId = 790;
  static constexpr int kClose = 800;
  static constexpr int kRows = 6;
  static constexpr int kFirstLevel = 1010, kFirstPicture = 1020, kFirstProgress = 1030, kFirstPrice = 1040;
  static constexpr int kFirstInvest = 1050;
  // The column headings (field, level, this turn, progress, price) and the
  // line under the rows: the production points in hand and the cheapest
  // investment open.
  static constexpr int kFirstHeading = 1060, kPoints = 801;
  // The research slot of each row (slot 2 is never shown).
  static constexpr int kRowSlot[kRows] = {0, 1, 3, 4, 5, 6};

  cDialogResearchu();
  void refresh();
  void onGUIEvent(int event, int controlId, void* control) override;
  void onKey(unsigned vk, bool down, bool alt) override;

  cCountry* country = nullptr;
  // The player's price of one more investment in each slot
  // (purchase_rules::researchPrice), as last shown; -1 for none.
  float price[7] = {};
};
