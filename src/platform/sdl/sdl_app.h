#pragma once
// The application frame over SDL2: one window, one SDL renderer as the
// device, SDL events as window messages, SdlRenderer as gfx::renderer().
//
// Developer and test hooks (environment variables; the program itself parses
// no command line):
//   VSK_RENDERER=software   use the software renderer
//   VSK_RENDERER=accelerated keep the accelerated renderer even where its
//                           GL driver draws on the processor (see below)
//   VSK_EXIT_AFTER_FRAMES=n close the window after n frames (every pass
//                           then draws one: the loop does not rest)
//   VSK_SCREENSHOT=file.png write the last frame to a PNG before closing
#include <SDL.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app.h"
#include "platform/sdl/events.h"
#include "platform/sdl/sdl_renderer.h"

namespace vsk::sdl {

// The frame a window manager draws around a window (SDL_GetWindowBordersSize).
struct WindowFrame {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// Where a window of the client size goes in a display's usable area (the
// display less its panels, SDL_GetDisplayUsableBounds): centred with its
// frame, but never with the frame's top-left corner off the area (a window
// as large as the area starts at its corner, its title bar on the screen).
SDL_Point centredWindowPosition(const SDL_Rect& usable, const WindowFrame& frame, int width, int height);
// Whether a window of the client size fits the usable area with its frame.
bool windowFitsUsableArea(const SDL_Rect& usable, const WindowFrame& frame, int width, int height);
// The client size a window of the layout's size takes in the usable area: its
// own where it fits with its frame, else the largest of the same shape that
// does (the layout is then scaled into it, as into a full screen). As asked
// where the area leaves no room (unknown).
SDL_Point fittedWindowSize(const SDL_Rect& usable, const WindowFrame& frame, int width, int height);

// Whether a GL driver of that name (its GL_RENDERER string) draws on the
// processor: Mesa's llvmpipe, softpipe, swrast and SWR. There a 2D frame
// costs far more through GL than through SDL's software renderer (on
// llvmpipe one full-screen textured copy takes about 18 ms of processor time
// at 1920 x 1080; the idle map there took 30 % of a core through GL, 6 % in
// software, and a scroll 190 % against 75 %), so the window draws with the
// software renderer instead.
bool glDrawsOnProcessor(std::string_view glRenderer);

class SdlApp : public AppFramework {
 public:
  SdlApp();
  ~SdlApp() override;
  void releaseSystem() override;

  bool createWindow(std::wstring_view title) override;
  long beginScene() override;
  void clear(gfx::Color color) override;
  std::wstring clipboardText() override;
  void setClipboardText(std::wstring_view text) override;
  void messageBox(std::wstring_view title, std::wstring_view text) override;
  void setMouseCapture(bool captured) override;
  std::vector<DisplayMode> displayModes() override;
  bool desktopMode(DisplayMode& mode) override;
  // Shows the hidden window at that size to learn the window manager's frame
  // (known only once the window is mapped), then answers whether it fits the
  // usable area of its display.
  bool windowFits(int width, int height) override;
  // Runs "xdg-open <page>" detached: a fixed argument list, no shell.
  bool openPage(const std::filesystem::path& page) override;
  // The frame drawn so far (call between the frame render and the present).
  bool saveScreenshot(const std::filesystem::path& file) override;

  SdlRenderer& renderer() { return renderer_; }
  SDL_Window* window() const { return window_; }

 protected:
  bool openDevice(bool windowed, int width, int height) override;
  bool resizeDevice(bool windowed, int width, int height) override;
  void closeDevice() override;
  void destroyWindow() override;
  void pumpEvents() override;
  void waitForEvent(double seconds) override;
  void wakeUp() override;
  void present() override;
  void afterFrame() override;

 private:
  // Centres the window of that size in its display's usable area with the
  // window manager's frame (SDL's own centring may still see the window's
  // previous size while the X server resizes it).
  void centreWindow(int width, int height);
  // Gives the window of the layout's size its fitted size
  // (fittedWindowSize) and centres it: a window never reaches past the
  // usable area, however it was made (the settings, the end of a window
  // manager's full screen, the frame told late).
  void fitWindow(int width, int height);
  // A window shown larger than its fitted size (the window manager or SDL
  // restored an older size after fitWindow, as it may at the end of a full
  // screen) is fitted again, a few times at most after each change of the
  // window manager's state, so that one that insists is not fought forever.
  void keepFitted(int shownWidth, int shownHeight);
  int refits_ = 0;
  // The display's usable area and the window's frame (zero while unknown).
  bool usableArea(SDL_Rect& usable, WindowFrame& frame);
  // The window's frame once the window manager tells it (at most a quarter
  // of a second after the window is shown; empty without a window manager).
  WindowFrame waitForFrame(SDL_Rect& usable);
  // Full screen is the desktop's own mode: the window covers the display at
  // its size, and a layout of another size is scaled into it.
  void setFullScreen(bool on);
  // Gives the window the game's icon (window_icon.h).
  void setIcon();
  // Follows the window manager's full-screen state, which its own key sets:
  // full screen as the game's setting makes it, and back to the window.
  void followWindowManagerFullScreen();
  // Where the window's size differs from the layout's (full screen on a
  // desktop of another size), the frame is drawn at the layout's size into a
  // texture that is copied to the window in one scaled copy: scaling each
  // sprite on its own left one-pixel seams between them.
  void prepareScaledFrame();
  void dropScaledFrame();
  SDL_Texture* scaledFrame_ = nullptr;
  bool managerFullSeen_ = false;  // the window manager's full-screen state last seen
  // Centres the window again once the window manager has told its frame,
  // which it does only after the window is shown.
  void placeWithFrame();
  bool framePlaced_ = false;
  bool videoUp_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  SdlRenderer renderer_;
  InputState input_;
  std::vector<Message> pending_;
  long exitAfterFrames_ = -1;
  // The event that ends a rest (requestFrame from any thread); one at a time
  // is queued.
  std::atomic<Uint32> wakeEvent_{0};  // 0 while the video system is down
  std::atomic<bool> wakeQueued_{false};
  std::string screenshot_;
  bool software_ = false;
  bool keepAccelerated_ = false;  // VSK_RENDERER=accelerated
};

}  // namespace vsk::sdl
