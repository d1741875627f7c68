#pragma once
// The choice of a scripted event fired for a human country: title,
// description, picture, the country's flag and one button per option (ids
// from 4001); in a PBEM game one more button saves the game and quits. The
// dialog sizes itself to its content and stays centred on its layout area.
//
// Built on the worker thread under the game lock; the worker waits until it
// has closed and then runs the chosen option itself (report and effects), so
// the dialog only records the answer in the dialog state.
#include "dialogs/dialog.h"

class cEvent;

class cDialogEventu : public cDialog {
 public:
  static constexpr int kId = 780;
  static constexpr int kFirstOption = 4001;
  static constexpr int kEventTitle = 781, kGuiPiece = 782, kFlag = 783, kDescription = 784, kPictureFrame = 785;
  static constexpr int kPicture = 786;
  // Layout entries of the option buttons: the first one and the step between two.
  static constexpr int kFirstOptionLayout = 787, kOptionPitch = 788;
  explicit cDialogEventu(const cEvent& event);
  void onGUIEvent(int event, int controlId, void* control) override;

  const cEvent& event;  // the event check's copy, alive while the dialog is open
  bool hasPicture() const { return hasPicture_; }

 private:
  bool hasPicture_ = false;
};
