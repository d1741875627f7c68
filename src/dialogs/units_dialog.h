#pragma once
// The units manager: the current country's land, air or naval units on the
// map or waiting in the reserve, filtered by type. Select jumps to a unit on
// the map and closes; Deploy hides the manager while the player picks the
// hex and shows it again after the deploy delay.
#include "dialogs/dialog.h"

class cCountry;
class cUnit;

class cDialogJednostek : public cDialog {
 public:
  static constexpr int kId = 480;
  static constexpr int kTypeTabs = 483;
  static constexpr int kList = 501;
  static constexpr int kAction = 502;
  static constexpr int kAutoCenter = 503;
  static constexpr int kModeTabs = 504;
  static constexpr int kClose = 505;
  // Below the list: what the strength figure and the one-letter marks mean.
  static constexpr int kLegend = 506;

  cDialogJednostek(int countryId, bool toDeploy);
  // Refills the list of the current tab and mode and selects the unit.
  void fillList(int unitId);
  // Selects the row of the unit (below 1: the first row) and sets the
  // action button.
  void selectUnit(int unitId);
  void onGUIEvent(int event, int controlId, void* control) override;
  void onKey(unsigned vk, bool down, bool alt) override;
  void onTopAgain() override;

  cCountry* country = nullptr;

 private:
  int currentTab() const;
  unsigned& filterOfTab(int tab) const;
  void centreOn(cUnit* unit) const;
  void setTypeBox(int id, bool checked);
};
