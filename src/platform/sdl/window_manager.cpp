/*
 * Asks the X server for the window's _NET_WM_STATE list and looks for the full-screen atom in it.
 */
#include "platform/sdl/window_manager.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vsk::sdl {

bool managerHoldsFullScreen(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo needs the version filled in before the call.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  // True means look up without creating: None then says the atom does not exist, so no window can
  // carry it.
  const Atom state = XInternAtom(display, "_NET_WM_STATE", True);
  const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  if (state == None || fullScreen == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The 64 counts 32-bit units, so at most 64 atoms are read.
  if (XGetWindowProperty(display, info.info.x11.window, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                         &data) != Success)
    return false;
  bool on = false;
  if (data && type == XA_ATOM && format == 32) {
    // Format 32 comes as longs, whatever the width of an atom on the wire.
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) on = on || atoms[i] == fullScreen;
  }
  if (data) XFree(data);
  return on;
}

}  // namespace vsk::sdl
