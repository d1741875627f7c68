#pragma once
// The game's dialogs behind presentation(): what game code asks of the screen
// answered with real dialogs on the dialog stack. main.cpp creates it and
// hands it to the framework; tests install their own.
//
// Shows called on the worker thread push their dialog under the game lock
// and wait without it until the dialog has left the stack; on the main thread
// they push and return at once.
#include <thread>

#include "dialogs/dialog_state.h"
#include "framework/frame_objects.h"
#include "framework/frame_presentation.h"

class cDialogFlot;
struct sPBEMGameData;

class cGamePresentation : public vsk::FramePresentation {
 public:
  cGamePresentation();

  sDialogState& dialogState() { return state_; }
  // The PBEM game data of the chat box (not owned; null: no chat box).
  void setPbemGameData(sPBEMGameData* data) { pbemData_ = data; }

  void showNewTurnBanner(int countryId) override;
  void showTextDialog(std::wstring_view text, std::wstring_view title, int layoutId) override;
  void showTutorialStep(std::wstring_view text) override;
  void showPbemSetupInfo() override;
  void showGameDialog(GameDialog kind, int id, std::wstring_view text) override;
  int runEventDialog(const cEvent& event) override;
  void refreshDialog(int dialogId) override;
  DialogSelection topDialogSelection() const override;
  void forgetFleet(const cFleet* fleet) override;
  void showPbemChatBoxIfUnread() override;

  // The fleets dialog when it is the current dialog, else null.
  static cDialogFlot* currentFleetsDialog();

 private:
  bool onWorker() const { return std::this_thread::get_id() != mainThread_; }
  // Pushes under the game lock; on the worker waits until it has closed.
  void pushAndMaybeWait(vsk::StackDialog* dialog, const char* sourceFile);

  sDialogState state_;
  sPBEMGameData* pbemData_ = nullptr;
  std::thread::id mainThread_;
};
