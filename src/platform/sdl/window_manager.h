#pragma once
// What the window manager holds of the window that SDL does not report.
// Kept apart from the rest of the back-end: Xlib's macros (None, Status,
// Bool...) would clash with other headers.
#include <SDL.h>

namespace vsk::sdl {

// Whether the window manager keeps the window full screen (its own key or
// menu sets _NET_WM_STATE_FULLSCREEN). False where the window is not an X11
// one or the state cannot be read.
bool managerHoldsFullScreen(SDL_Window* window);

}  // namespace vsk::sdl
