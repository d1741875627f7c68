#pragma once
// The fleet manager of one sea node: the current country's fleets there,
// their formation and active flag, renaming and moving them to a node picked
// on the map (after which it follows the fleets it sent). Selections are kept as fleet and ship IDs and resolved at each
// use, so a fleet or ship that has left the game drops out of them.
#include <functional>
#include <string_view>
#include <vector>

#include "dialogs/dialog.h"
#include "game/actions_shape.h"

class CDXUTControl;
class CDXUTListBox;
class cFleet;
class cJednostkaMorska;
class sWezelGrafuMorz;

class cDialogFlot : public cDialog {
 public:
  static constexpr int kId = 550;
  // The fleet half's controls.
  static constexpr int kFleetsTitle = 551, kListLabel = 553, kFleetsList = 555, kRename = 556, kMove = 557;
  static constexpr int kActive = 558, kFormationLabel = 559, kRegular = 560, kRaiders = 561, kFleetsClose = 578;
  // The ship half's controls.
  static constexpr int kShipPicture = 552, kShipsLabel = 562, kShipsHint = 563, kShipsList = 564;
  static constexpr int kShipNewFleet = 566, kShipMove = 567, kShipRenameButton = 568, kShipCommander = 569;
  static constexpr int kShipRepair = 570, kShipDisband = 571, kShipUnload = 572, kShipRecon = 573, kShipStrike = 574;
  static constexpr int kShipBombard = 575, kShipCargoLabel = 576, kShipCargo = 577;
  // What the dialog waits for while another dialog or a map pick is open.
  enum Pending : int {
    kNothing = 0, kFleetRename = 1, kShipRename = 2, kShipTransfer = 3, kFleetMove = 4, kShoreBombardment = 5,
    kCarrierStrike = 6, kRecon = 7, kLanding = 8, kCommander = 9
  };

  explicit cDialogFlot(int nodeId);
  // Refills the fleet list; keep == -1 keeps the selected rows. Returns the
  // number of rows.
  int refillFleets(int keep);
  void selectFleets();
  // The fleet is about to be deleted: it leaves the selection.
  void forgetFleet(const cFleet* fleet);
  // Rebuilds the ship list of the one selected fleet; keep == -1 keeps the
  // selected ships. Then selectShips.
  void reloadShips(int keep = -1);
  // Takes the selected rows of the ship list as the ship selection and sets
  // the picture, the cargo text and every ship button.
  void selectShips();
  // The picture file of a ship: the first existing candidate of the scenario's
  // "Units images" folder, then of the game's; empty when none exists. A name
  // that is no safe file name is skipped.
  static std::wstring shipPictureFile(const cJednostkaMorska& ship);

  void onGUIEvent(int event, int controlId, void* control) override;
  void onKey(unsigned vk, bool down, bool alt) override;
  void onTopAgain() override;

  sWezelGrafuMorz* node() const;
  std::vector<cFleet*> selectedFleets() const;
  std::vector<cJednostkaMorska*> selectedShips() const;
  int pendingAction = kNothing;
  // Hidden for a pick on the map (Move, Land, Recon, Strike, Bombard) that
  // the map's mode still serves: its selection is the player's.
  bool waitsForMapPick() const;

 private:
  void setSelectedFleets(const std::vector<cFleet*>& fleets);
  // The fleets' Move button: open when every selected fleet may sail
  // somewhere (actions::sail's test run anywhere) and some node is in reach
  // of all of them; greyed with the first refusal's reason.
  void setFleetMove(CDXUTControl& move, const std::vector<cFleet*>& fleets);
  // The rename box of a fleet or a ship: OK greyed, with the reason, for a
  // name the rename's test refuses.
  void askName(std::wstring_view title, std::wstring_view label, std::wstring_view name,
               std::function<actions::Result(std::wstring_view)> test);
  // The ship half: its controls, its events (true when the id was one of
  // them) and the disband answer.
  void addShipControls();
  bool onShipEvent(int controlId);
  // The boxes two ship buttons open: the fleet the selected ships go to,
  // and the question before they are disbanded.
  void askTransferTarget(const cFleet& source);
  void askDisbandShips(const std::vector<cJednostkaMorska*>& ships);
  void disbandSelectedShips();
  // The steps of selectShips: the rows taken as the selection (the first row
  // when none is picked), every ship button disabled when there is none, else
  // the picture and each ship button set with its tooltip; the Unload step
  // also writes the cargo text.
  std::vector<cJednostkaMorska*> takeShipRows(CDXUTListBox& list);
  void disableShipButtons();
  void showShipPicture(const cJednostkaMorska& first, bool one);
  void setShipMove(const cJednostkaMorska& first, const cFleet* fleet);
  void setShipRepair(cJednostkaMorska& first, bool one);
  void setShipUnload(const std::vector<cJednostkaMorska*>& ships, const cFleet* fleet);
  void setShipStrike(cJednostkaMorska& first, bool one);
  void setShipBombard(const std::vector<cJednostkaMorska*>& ships);
  void setShipRecon(const std::vector<cJednostkaMorska*>& ships);

  int nodeId_;
  std::vector<int> selectedFleetIds_;
  std::vector<int> selectedShipIds_;
};
