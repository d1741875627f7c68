#pragma once
// The fatal message box: when a fatal error ends the program while the game's
// window is open, its message is shown in that window before the process
// ends, with an OK button. It is drawn by the framework itself with the
// renderer, in a loop of its own over the application frame (no menu, dialog
// or game is drawn or asked anything: the game may be half built), and ends
// on OK, Enter, Space, Esc or the window's close button. core's fatalError
// reaches it through the notice hook that gameMain installs.
#include <string>
#include <string_view>

#include "platform/gfx.h"

namespace vsk {

class AppFramework;
class UiDump;

// The box's dialog id and its controls' ids in the screen dump.
constexpr int kFatalBoxDialogId = 9001;
constexpr int kFatalBoxOkId = 1;
constexpr int kFatalBoxTextId = 2;

struct FatalBoxLayout {
  gfx::Rect box, text, ok;
};
// Where the box, its text and its button lie on a screen of the size.
FatalBoxLayout fatalBoxLayout(int screenWidth, int screenHeight, std::wstring_view text);

// Shows the message until the player closes the box (or the window is gone).
// The frame is left without callbacks: the process ends next.
void runFatalMessageBox(AppFramework& app, std::wstring_view text);

// The box's lines of the screen dump while it is shown; false when no box is.
bool describeFatalMessageBox(UiDump& dump);

// Installs (or with false removes) the notice hook of fatalError: on the
// main thread, while the framework's window is open, the box is shown.
void installFatalMessageBox(bool on);

}  // namespace vsk
