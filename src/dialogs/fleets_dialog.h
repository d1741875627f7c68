#pragma once
// The fleet manager of one sea node: the current country's fleets there,
// their formation and active flag, renaming and moving them to a node picked
// on the map. Selections are kept as fleet and ship IDs and resolved at each
// use, so a fleet or ship that has left the game drops out of them.
#include <vector>

#include "dialogs/dialog.h"

class cFleet;
class cJednostkaMorska;
class sWezelGrafuMorz;

class cDialogFlot : public cDialog {
 public:
  static constexpr int kId = 550;
  // What the dialog waits for while another dialog or a map pick is open.
  enum Pending : int {
    kNothing = 0, kFleetRename = 1, kShipRename = 2, kShipTransfer = 3, kShoreBombardment = 5,
    kCarrierStrike = 6, kRecon = 7, kLanding = 8, kCommander = 9
  };

  explicit cDialogFlot(int nodeId);
  // Refills the fleet list; keep == -1 keeps the selected rows. Returns the
  // number of rows.
  int refillFleets(int keep);
  void selectFleets();
  // The fleet is about to be deleted: it leaves the selection.
  void forgetFleet(const cFleet* fleet);
  // The ship list (ship operations; empty until they exist).
  void reloadShips() {}

  void onGUIEvent(int event, int controlId, void* control) override;
  void onKey(unsigned vk, bool down, bool alt) override;
  void onTopAgain() override;

  sWezelGrafuMorz* node() const;
  std::vector<cFleet*> selectedFleets() const;
  std::vector<cJednostkaMorska*> selectedShips() const;
  int pendingAction = kNothing;

 private:
  void setSelectedFleets(const std::vector<cFleet*>& fleets);

  int nodeId_;
  std::vector<int> selectedFleetIds_;
  std::vector<int> selectedShipIds_;
};
