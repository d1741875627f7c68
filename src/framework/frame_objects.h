#pragma once
// What the frame loop needs of the things it drives: the dialogs on the
// dialog stack, the HUD panels, the current menu, the running game and its
// tutorial. The classes that the menus, dialogs, panels and the game define
// derive from these (or adapt to them); every operation has a harmless
// default, so a frame with none of them runs.
#include <atomic>
#include <functional>

#include "platform/messages.h"

namespace vsk {

class UiDump;

// A dialog as the dialog stack and the frame loop see it.
class StackDialog {
 public:
  explicit StackDialog(int id) : id_(id) {}
  virtual ~StackDialog() = default;
  StackDialog(const StackDialog&) = delete;
  StackDialog& operator=(const StackDialog&) = delete;

  int id() const { return id_; }
  virtual bool isVisible() const { return true; }
  virtual void render(float /*elapsed*/) {}
  // The message handler of its GUI dialog; true when it used the message.
  virtual bool handleMessage(const Message& /*m*/) { return false; }
  virtual void onGUIEvent(int /*event*/, int /*controlId*/, void* /*control*/) {}
  virtual void onKey(unsigned /*vk*/, bool /*down*/, bool /*alt*/) {}
  // One of its controls shows an open list (a combo box's drop-down): Esc
  // and Enter are that list's, never the dialog's (onKey does not get them).
  virtual bool holdsOpenList() const { return false; }
  virtual void onMouse(bool /*click*/, bool /*right*/, bool /*middle*/, bool /*side1*/, bool /*side2*/, int /*wheel*/,
                       int /*x*/, int /*y*/) {}
  virtual void onTopAgain() {}
  virtual void tickCountdown(float /*elapsed*/) {}
  // Whether one of its controls lies under the pointer (map scrolling).
  virtual bool hasControlAt(int /*x*/, int /*y*/) const { return false; }
  // The hand-over cover between two players of one screen: the pause menu
  // opens over it and leaves it in place for the game's resumption.
  virtual bool coversScreen() const { return false; }
  // Its visible controls for the developer's screen dump (framework/ui_dump.h).
  virtual void describeControls(UiDump& /*dump*/) const {}

 protected:
  int id_;
};

// A HUD panel (info, unit, hex, attack, diplomacy, minimap).
class HudPanel : public StackDialog {
 public:
  using StackDialog::StackDialog;
  // Moves its controls with a dragged frame.
  virtual void moveBy(int /*dx*/, int /*dy*/) {}
  // Info panel: the current country's resources; unit panel: its unit.
  virtual void refresh() {}
  // Whether it is drawn: a side panel collapsed to its button is not, and
  // the screen dump leaves its controls out.
  virtual bool isCollapsed() const { return false; }
};

// The one full-screen menu on screen.
class ScreenMenu {
 public:
  virtual ~ScreenMenu() = default;
  virtual bool handleMessage(const Message& /*m*/) { return false; }
  virtual void onGuiEvent(int /*event*/, int /*controlId*/, void* /*control*/) {}
  virtual void onKeyboard(unsigned /*vk*/, bool /*down*/, bool /*alt*/) {}
  virtual void onMouse(bool /*left*/, bool /*right*/, bool /*middle*/, bool /*side1*/, bool /*side2*/, int /*wheel*/,
                       int /*x*/, int /*y*/) {}
  virtual void onFrameMove(double /*time*/, float /*elapsed*/) {}
  virtual void onRender(float /*elapsed*/) {}
  virtual void describeControls(UiDump& /*dump*/) const {}
  // Another menu (or none) has taken its place; it is deleted after the pass.
  virtual void onLeave() {}
};

// The tutorial of a tutorial game.
class TutorialHooks {
 public:
  virtual ~TutorialHooks() = default;
  virtual bool isActive() const { return false; }
  virtual bool isControlAllowed(int /*controlId*/) const { return true; }
  // A control the gate lets through at every step (the way to the pause
  // menu and its buttons): its event never ends a step it is not expected by.
  virtual bool isAlwaysAllowed(int /*controlId*/) const { return false; }
  virtual bool isExpectedControl(int /*controlId*/) const { return false; }
  virtual void nextStep() {}
  // False swallows the input.
  virtual bool onMouse(bool /*left*/, bool /*right*/, bool /*middle*/, bool /*side1*/, bool /*side2*/, int /*wheel*/,
                       int /*x*/, int /*y*/) {
    return true;
  }
  virtual void render() {}
  virtual bool holdsMapStill() const { return false; }
  // Whether the current step is a hex step on that hex (the hex drawers mark it).
  virtual bool isExpectedHex(int /*column*/, int /*row*/) const { return false; }
  // F1: the box of the lesson's latest instruction comes back (its OK then
  // only closes it). False when there is none to show.
  virtual bool showInstructionAgain() { return false; }
  // Esc over a dialog in a lesson: `deliver` hands the key to the dialog,
  // whose own Esc (its Close, Cancel, No or OK) the gate lets through at
  // every step, since Esc is the way back; then the lesson shows again what
  // its step needs (a step whose dialog closed goes back to the step that
  // opens it).
  virtual void escapeDialog(const std::function<void()>& deliver) { deliver(); }
  // The first step, when the game starts; the end, with the game.
  virtual void start() {}
  virtual void destroy() {}
};

// The running game as the frame loop sees it.
class GameHooks {
 public:
  virtual ~GameHooks() = default;
  virtual int gameState() const = 0;
  // 1 for a tutorial game.
  virtual int gameMode() const { return 0; }
  virtual bool hasCurrentCountry() const { return false; }
  virtual TutorialHooks* tutorial() { return nullptr; }
  virtual void render(float /*elapsed*/) {}
  virtual void onKey(unsigned /*vk*/, bool /*down*/, bool /*alt*/) {}
  virtual void onMapMouse(bool /*click*/, bool /*right*/, bool /*middle*/, bool /*side1*/, bool /*side2*/,
                          int /*wheel*/, int /*x*/, int /*y*/) {}
  virtual void onInfoPanelEvent(int /*event*/, int /*controlId*/, void* /*control*/) {}
  // Arrow-key bits kept by onKey: 1 left, 2 up, 4 right, 8 down.
  virtual int arrowKeys() const { return 0; }
  virtual float mapZoom() const { return 1.0f; }
  virtual void scrollMap(float /*dx*/, float /*dy*/) {}
  virtual void updateMap(float /*elapsed*/) {}
  virtual void tickMoveAnimation() {}
  // Seconds until the game's picture changes by itself, input apart (0: it
  // moves now); the resting frame loop draws the next frame then.
  virtual double nextChangeIn() const { return 0.0; }
  virtual void releaseFlyingTextTextures() {}
  // The turn and the date for the developer's screen dump.
  virtual void describeGame(UiDump& /*dump*/) const {}
  // The pause asked for that opens at a later frame of the main thread (after
  // a move animation, or after the computer's turns): the game's one flag of
  // it; null for a game that keeps none, which ignores such a request.
  virtual std::atomic<bool>* pauseRequest() { return nullptr; }
  // Whether the pause asked for may open now: in the player's turn (7).
  virtual bool pauseMayOpen() const { return gameState() == 7; }
};

}  // namespace vsk
