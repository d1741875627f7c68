#pragma once
// The base of every in-game dialog and HUD panel: one toolkit dialog that
// holds and draws the controls, a dialog id, a countdown that closes, hides
// or shows the dialog by itself, and an owner that receives its answer.
//
// A dialog is built by its opener with new and pushed on the dialog stack,
// which owns it from then on. A pop takes it off the stack at once and the
// main loop deletes it between passes, so a dialog may close itself from any
// of its handlers and go on running to the end of that handler.
#include "framework/frame_objects.h"
#include "gui/dialog.h"

class cDialog : public vsk::HudPanel {
 public:
  // Countdown actions.
  enum CountdownAction : int { kCountdownNothing = 0, kCountdownClose = 1, kCountdownHide = 2, kCountdownShow = 3 };

  // With id > 0 a draggable background frame with that id is added at the
  // rectangle; the toolkit dialog reports its events to the framework's
  // dialog routing.
  cDialog(int id, int x, int y, int width, int height);
  // Panels and the placeholder: no frame, no event callback.
  explicit cDialog(int id);
  ~cDialog() override;

  CDXUTDialog& gui() { return gui_; }
  const CDXUTDialog& gui() const { return gui_; }
  cDialog* owner = nullptr;  // not owned; set by the opener right after the push

  // The frame move's call for the current dialog.
  void tickCountdown(float elapsed) override;
  virtual void onCountdownTick(float /*elapsed*/) {}
  // Starts a countdown of `seconds` (a negative duration counts as 0).
  void startCountdown(float seconds, int action);
  bool countdownRunning() const { return countdownDone_ == 0; }
  float countdownLeft() const { return countdown_; }

 protected:
  // The countdown as it is, without clamping: a negative time never runs
  // out; `paused` stops the ticks (and is the running state of countdownRunning).
  void setCountdownRaw(float seconds, int action, bool paused) {
    countdown_ = seconds;
    countdownAction_ = action;
    countdownDone_ = paused ? 1 : 0;
  }
  void setCountdownPaused(bool paused) { countdownDone_ = paused ? 1 : 0; }

 public:

  // The stack's view of the toolkit dialog.
  bool isVisible() const override { return gui_.getVisible(); }
  void render(float elapsed) override;
  bool handleMessage(const vsk::Message& m) override;
  bool hasControlAt(int x, int y) const override;
  // The focused control is one of its own with its drop-down list open.
  bool holdsOpenList() const override;
  void describeControls(vsk::UiDump& dump) const override;

 protected:
  // Enter (13) and Esc (27) going down click the button with that id (0: the
  // key does nothing). The button's enabled state is not checked. True when
  // a click was sent.
  bool clickOnKey(unsigned vk, bool down, int enterId, int escId);
  // Sends a button's click event as if the user had clicked it.
  void clickButton(int id);
  // The arrow keys' steps: the tab frame's neighbouring tab, the list box's
  // neighbouring row (`delta` -1 or +1; nothing past either end), selected
  // and scrolled into sight as the list's own Up and Down do; a list that
  // has the focus takes the key itself, so the row moves once.
  void stepTab(int tabFrameId, int delta);
  void stepListRow(int listBoxId, int delta);
  // Passes the clicked button's event to the owner dialog, when there is one.
  void answerOwner(int event, int id, void* control);
  // The owner is a panel: the event goes through the owner's toolkit dialog.
  void forwardToOwnerPanel(int event, int id);

 private:
  CDXUTDialog gui_;
  int countdownDone_ = 1;
  float countdown_ = -1.0f;
  int countdownAction_ = kCountdownNothing;
};
