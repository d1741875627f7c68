#pragma once
// The convoys manager: the current country's standing convoys in their order
// of execution. New convoys are made by picking two ports on the map (the
// dialog hides meanwhile); the selected convoy can be deleted, moved, switched
// between production points and supplies, and given a value. The selection is
// kept as a convoy ID, since the list grows and is reordered under it.
#include <string>

#include "dialogs/dialog.h"

class cKonwoj;

class cDialogKonwojow : public cDialog {
 public:
  static constexpr int kId = 940;
  static constexpr int kList = 944;
  static constexpr int kNew = 945;
  static constexpr int kUp = 946;
  static constexpr int kDown = 947;
  static constexpr int kDelete = 950;
  static constexpr int kTypePP = 952;
  static constexpr int kTypeSupply = 953;
  static constexpr int kValueText = 954;
  static constexpr int kValue = 955;
  static constexpr int kAuto = 956;
  static constexpr int kExit = 957;
  // What the selected convoy does every turn, and for whom.
  static constexpr int kSummary = 958;

  cDialogKonwojow();
  void fillList(int convoyId);
  void refreshButtons();
  // Both ports picked: creates the convoy between them and selects it.
  void addConvoyToPickedNode();
  void onGUIEvent(int event, int controlId, void* control) override;
  // Esc closes, as the exit button does.
  void onKey(unsigned vk, bool down, bool alt) override;
  // Shown again by the map click that picked the destination: that click
  // reaches the dialog after the map has handled it, and the dialog lets the
  // rest of its press go by, so that it selects, moves or deletes nothing
  // under the pointer.
  void showAfterPick();
  bool handleMessage(const vsk::Message& m) override;

  // The selected convoy and its place in the list (null, -1 without one).
  cKonwoj* selectedConvoy() const;
  int selectedIndex() const;

 private:
  // After showAfterPick: the first mouse message is still to come (and
  // tells whether the picking press is held); then the held press is let go.
  bool pickPressUnseen_ = false;
  bool pickPressHeld_ = false;
  // The convoy the delete question asks about (-1 while none is asked).
  int deleteAsked_ = -1;
  // The port's capacity for a type: departure port size x the country's rule.
  int capacityFor(const cKonwoj& convoy, int type) const;
  // A convoy the manager refuses (the same as one the country has, production
  // points within one country): the reason in a text box over the dialog.
  void showRefusal(const std::wstring& why);
  // The list's cells of what a convoy carries each turn and who receives it.
  std::wstring cargoEachTurn(const cKonwoj& convoy) const;
  std::wstring receiverName(const cKonwoj& convoy) const;
};
