#pragma once
// The dialog stack and the six HUD panel pointers.
//
// The stack owns its dialogs (bottom first). A pop takes a dialog off the
// stack at once and retires it; the main loop deletes retired dialogs between
// passes (deleteRetiredDialogs), so a dialog may pop itself from its own
// handler and run on to the handler's end. The current dialog is the top entry, except when the top entry has
// a negative id (the info and minimap panels carry -1): then it is a
// placeholder dialog with id 675 that is not on the stack.
//
// Every change of the stack and of the panel pointers happens under the game
// lock (framework/game_lock.h; the operations take it themselves, it is
// recursive), so the worker thread and the main thread may both push and pop.
#include <vector>

#include "framework/frame_objects.h"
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
// Closes `dialog` wherever it stands on the stack; false when it is not there.
bool closeDialog(const StackDialog* dialog);
// Moves `dialog` under every other dialog of the stack, so that those it
// stood over show above it; false when it is not on the stack.
bool sinkDialog(const StackDialog* dialog);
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
// the GUI; nothing by default. That state is the main thread's: a push or
// pop on the worker thread only marks its resets, and the main thread
// applies them (applyPendingPointerResets) before its next message or frame.
void setPointerInputReset(void (*reset)());
void setHoverableReset(void (*reset)());
// Main thread: the resets a push or pop on the worker left.
void applyPendingPointerResets();
// Detaches the hint box's hoverable (the game that owns it is going).
void resetHoverable();

// The six HUD panels (vsk::Panel of platform/presentation.h).
constexpr int kPanelCount = 6;
HudPanel* panel(Panel which);
void setPanel(Panel which, HudPanel* p);  // under the game lock
void clearPanels();

}  // namespace vsk
