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

// Where a window of the size goes on a display: centred, but never with its
// top-left corner off the display (a window as large as the screen starts at
// the screen's corner).
SDL_Point centredWindowPosition(const SDL_Rect& display, int width, int height);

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
  // Centres the window of that size on its display (SDL's own centring may
  // still see the window's previous size while the X server resizes it).
  void centreWindow(int width, int height);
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
