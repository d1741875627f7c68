#pragma once
// Assigns a commander to one unit or recalls its commander: the current
// country's commanders of the unit's kind, those waiting in the headquarters
// (who can be assigned) and those on their way there or leading a unit.
#include "dialogs/dialog.h"
#include "game/actions_shape.h"

class cUnit;

class cDialogDowodcow : public cDialog {
 public:
  static constexpr int kId = 860;
  static constexpr int kCommandersTitle = 862, kLabel = 863, kCommander = 864, kRecall = 865;
  static constexpr int kAvailableLabel = 866, kAvailable = 867, kUnavailableLabel = 868, kUnavailable = 869;
  static constexpr int kAssign = 870, kExit = 871;
  // A null unit is a fatal error.
  explicit cDialogDowodcow(cUnit* unit);
  void fillLists();
  void refresh();
  void onGUIEvent(int event, int controlId, void* control) override;
  void onKey(unsigned vk, bool down, bool alt) override;

  cUnit* unit;  // not owned; never null

 private:
  // A button greyed and hinted by its action's test run.
  void showTestRun(int id, const actions::Result& test, const char* hintKey);
  // The assignment's button by the commander chosen in the list.
  void refreshAssign();
  // Assign greyed with the reason of its key (or the unit's own commander).
  void refuseAssign(const char* whyKey);
};
