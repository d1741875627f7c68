#pragma once
// The dialog stack, the six HUD panel pointers and the game lock.
//
// The stack owns its dialogs (bottom first). A pop takes a dialog off the
// stack at once and retires it; the main loop deletes retired dialogs between
// passes (deleteRetiredDialogs), so a dialog may pop itself from its own
// handler and run on to the handler's end. The current dialog is the top entry, except when the top entry has
// a negative id (the info and minimap panels carry -1): then it is a
// placeholder dialog with id 675 that is not on the stack.
//
// Every change of the stack and of the panel pointers happens under the game
// lock (the operations take it themselves; it is recursive), so the worker
// thread and the main thread may both push and pop. The game lock is held by
// the frame render for a whole frame; the network lock is always taken after
// it, never before.
#include <optional>
#include <vector>

#include "framework/frame_objects.h"
#include "framework/game_write_check.h"
#include "platform/presentation.h"

namespace vsk {

// Inserts a dialog: offset 0 on top, -k |k| places below the top (at the
// bottom when that passes it). A null dialog only resets the pointer input.
void pushDialog(StackDialog* dialog, int offset = 0);
// Closes the n uppermost dialogs; -1 closes all.
void popDialogs(int n);
// Closes `dialog` when it is the current dialog, as one action under the
// stack's lock; false (nothing closed) otherwise.
bool popDialogIfCurrent(const StackDialog* dialog);
// Closes from the top down to and including the uppermost dialog with `id`;
// without one nothing happens at all.
void popDialogsToId(int id);
// The first dialog from the bottom with `id`, or null.
StackDialog* findDialogOnStack(int id);
// Worker thread: returns once `dialog` has left the stack, at once when it is
// no longer there. Never holds the game lock while it waits (a look every
// 100 ms, and one whenever a dialog leaves the stack).
void waitUntilDialogClosed(const StackDialog* dialog, const char* sourceFile);
// Closes the current dialog under the network lock (no onTopAgain).
void closeTopDialogLocked();

// Main thread, between passes of the loop: deletes the retired dialogs.
void deleteRetiredDialogs();
size_t retiredDialogCount();

StackDialog* currentDialog();
// A copy of the stack, bottom first (the render takes it under the game lock).
std::vector<StackDialog*> dialogStackCopy();
// Deletes every dialog, retired ones too, without calls into them (teardown
// and tests).
void clearDialogStack();

// What the stack operations reset so that the click that opened or closed a
// dialog is not seen again below it (hint box tracker, control drag, hint
// box control), and what a push detaches (the hint box hoverable). Set by
// the GUI; nothing by default.
void setPointerInputReset(void (*reset)());
void setHoverableReset(void (*reset)());
// Detaches the hint box's hoverable (the game that owns it is going).
void resetHoverable();

// The six HUD panels (vsk::Panel of platform/presentation.h).
constexpr int kPanelCount = 6;
HudPanel* panel(Panel which);
void setPanel(Panel which, HudPanel* p);  // under the game lock
void clearPanels();

// The game lock. With a source file, acquiring logs
// "AC:<file>:<line> (thread: <id>)" before it waits and releasing logs
// "RC:...". A release that is not the outermost one logs "LCS przy C != 1".
// While the switch is off an acquire takes nothing (it returns false) and a
// release returns at once. A thread gives back only what it took.
bool acquireGameLock(const char* sourceFile, int sourceLine);
void releaseGameLock(const char* sourceFile, int sourceLine);
// Gives back one take of this thread whatever the switch says now (a guard's
// release: what was taken is given back even when the switch went off since).
void giveBackGameLock(const char* sourceFile, int sourceLine);
// On after start-up, off after the main loop.
void setGameLockOn(bool on);
bool gameLockOn();
int gameLockCount();
// How many takes the calling thread holds.
int gameLockHeldHere();

// Sets aside every take of the calling thread for a scope and takes them
// again after it: a thread that waits for the other one waits without the
// lock, whatever action it is in the middle of.
class GameLockSetAside {
 public:
  GameLockSetAside();
  ~GameLockSetAside();
  GameLockSetAside(const GameLockSetAside&) = delete;
  GameLockSetAside& operator=(const GameLockSetAside&) = delete;

 private:
  int held_;
};

// Holds the game lock for a scope when it took it: a guard made while the
// switch is off holds nothing and gives nothing back; one that took the lock
// always gives it back.
class GameLockGuard {
 public:
  GameLockGuard(const char* file = nullptr, int line = 0)
      : file_(file), line_(line), took_(acquireGameLock(file, line)) {}
  ~GameLockGuard() {
    if (took_) giveBackGameLock(file_, line_);
  }
  GameLockGuard(const GameLockGuard&) = delete;
  GameLockGuard& operator=(const GameLockGuard&) = delete;
  bool took() const { return took_; }

 private:
  const char* file_;
  int line_;
  bool took_;
};

// The game lock for a scope unless the calling thread holds it already (or
// `wanted` is false): for a small write reached both alone and inside a
// larger action under the lock, where a nested take would log a line at its
// release.
class GameLockUnlessHeld {
 public:
  explicit GameLockUnlessHeld(bool wanted = true) {
    if (wanted && gameLockHeldHere() == 0) lock_.emplace();
  }

 private:
  std::optional<GameLockGuard> lock_;
};

}  // namespace vsk
