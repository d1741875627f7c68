#include "platform/sdl/sdl_app.h"

#include <SDL_ttf.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/text.h"
#include "platform/sdl/png_file.h"
#include "platform/sdl/window_manager.h"
#include "platform/sdl/window_icon.h"

namespace vsk::sdl {

namespace {
const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}
}  // namespace

SdlApp::SdlApp() {
  if (const char* v = env("VSK_EXIT_AFTER_FRAMES")) exitAfterFrames_ = cAtoi(std::string_view(v));
  if (const char* v = env("VSK_SCREENSHOT")) screenshot_ = v;
  if (const char* v = env("VSK_RENDERER")) {
    software_ = std::string_view(v) == "software";
    keepAccelerated_ = std::string_view(v) == "accelerated";
  }
  // The offscreen and dummy drivers have no accelerated renderer.
  if (const char* v = env("SDL_VIDEODRIVER")) {
    std::string_view d(v);
    if (d == "offscreen" || d == "dummy") software_ = true;
  }
  // A frame count is a count of drawn frames: with one the loop never rests.
  setRestEnabled(exitAfterFrames_ < 0);
}

SdlApp::~SdlApp() { releaseSystem(); }

void SdlApp::releaseSystem() {
  closeDevice();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (TTF_WasInit()) TTF_Quit();
  if (videoUp_) {
    wakeEvent_.store(0);
    SDL_Quit();
    videoUp_ = false;
  }
}

bool SdlApp::createWindow(std::wstring_view title) {
  if (!videoUp_) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
      logErrorLine(format("ERROR: cannot start the video system: %hs", SDL_GetError()));
      return false;
    }
    videoUp_ = true;
    const Uint32 wake = SDL_RegisterEvents(1);
    wakeEvent_.store(wake == static_cast<Uint32>(-1) ? 0 : wake);
    // Without a display SDL falls back to a driver that shows nothing; the
    // game would run unseen. Only a driver asked for by name may do that.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = env("SDL_VIDEODRIVER");
    if (driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy") &&
        !(asked && std::string_view(asked) == driver)) {
      logErrorLine(format("ERROR: no display available (only the %hs video driver started)", driver));
      wakeEvent_.store(0);
      SDL_Quit();
      videoUp_ = false;
      return false;
    }
    if (TTF_Init() != 0) logLine(format("WARNING: cannot start the font renderer: %hs", SDL_GetError()));
  }
  // Hidden until the device gives it its size and mode.
  window_ = SDL_CreateWindow(toUtf8(title).c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480,
                             SDL_WINDOW_HIDDEN);
  if (!window_) {
    logErrorLine(format("ERROR: cannot create the window: %hs", SDL_GetError()));
    return false;
  }
  setIcon();
  return true;
}

void SdlApp::setIcon() {
  std::vector<std::uint32_t> pixels;
  int w = 0, h = 0;
  const bool read = readPngBytes(kWindowIconPng, kWindowIconPngSize, [&](int width, int height) {
    w = width;
    h = height;
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return pixels.data();
  });
  SDL_Surface* icon =
      read ? SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  if (!icon) {
    logLine(L"WARNING: the window's icon cannot be made");
    return;
  }
  SDL_SetWindowIcon(window_, icon);  // copied: the surface may go
  SDL_FreeSurface(icon);
}

bool glDrawsOnProcessor(std::string_view glRenderer) {
  std::string name;
  for (char c : glRenderer) name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  const std::string_view n(name);
  auto word = [&](std::string_view w) {
    // A whole word: "swr" is not the start of another name.
    for (std::size_t at = n.find(w); at != std::string_view::npos; at = n.find(w, at + 1)) {
      const bool startsWord = at == 0 || !std::isalnum(static_cast<unsigned char>(n[at - 1]));
      const std::size_t end = at + w.size();
      const bool endsWord = end == n.size() || !std::isalnum(static_cast<unsigned char>(n[end]));
      if (startsWord && endsWord) return true;
    }
    return false;
  };
  return word("llvmpipe") || word("softpipe") || word("software rasterizer") || word("swr");
}

namespace {
// The GL_RENDERER string of an SDL renderer drawing through GL (empty for
// any other); its context is current after SDL_CreateRenderer.
std::string glRendererName(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::string_view(info.name).substr(0, 6) != "opengl")
    return {};
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}
}  // namespace

SDL_Point centredWindowPosition(const SDL_Rect& usable, const WindowFrame& frame, int width, int height) {
  const int outerW = width + frame.left + frame.right, outerH = height + frame.top + frame.bottom;
  return SDL_Point{usable.x + std::max(0, (usable.w - outerW) / 2) + frame.left,
                   usable.y + std::max(0, (usable.h - outerH) / 2) + frame.top};
}

bool windowFitsUsableArea(const SDL_Rect& usable, const WindowFrame& frame, int width, int height) {
  return width + frame.left + frame.right <= usable.w && height + frame.top + frame.bottom <= usable.h;
}

SDL_Point fittedWindowSize(const SDL_Rect& usable, const WindowFrame& frame, int width, int height) {
  if (width <= 0 || height <= 0 || windowFitsUsableArea(usable, frame, width, height)) return SDL_Point{width, height};
  const long long roomW = usable.w - frame.left - frame.right, roomH = usable.h - frame.top - frame.bottom;
  if (roomW <= 0 || roomH <= 0) return SDL_Point{width, height};
  // The tighter side sets the scale; the other side is rounded down.
  if (roomW * height <= roomH * width)
    return SDL_Point{static_cast<int>(roomW), static_cast<int>(std::max(1LL, roomW * height / width))};
  return SDL_Point{static_cast<int>(std::max(1LL, roomH * width / height)), static_cast<int>(roomH)};
}

bool SdlApp::usableArea(SDL_Rect& usable, WindowFrame& frame) {
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return false;
  frame = WindowFrame{};
  if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) frame = WindowFrame{};
  return true;
}

void SdlApp::centreWindow(int width, int height) {
  SDL_Rect usable{};
  WindowFrame frame;
  if (!usableArea(usable, frame)) {
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return;
  }
  const SDL_Point at = centredWindowPosition(usable, frame, width, height);
  SDL_SetWindowPosition(window_, at.x, at.y);
}

void SdlApp::fitWindow(int width, int height) {
  SDL_Rect usable{};
  WindowFrame frame;
  SDL_Point size{width, height};
  if (usableArea(usable, frame)) size = fittedWindowSize(usable, frame, width, height);
  int shownW = 0, shownH = 0;
  SDL_GetWindowSize(window_, &shownW, &shownH);
  if ((size.x != width || size.y != height) && (shownW != size.x || shownH != size.y))
    logLine(format("A %dx%d window does not fit the usable area %dx%d with its frame %d/%d/%d/%d: shown at %dx%d, "
                   "the layout scaled into it",
                   width, height, usable.w, usable.h, frame.top, frame.left, frame.bottom, frame.right, size.x, size.y));
  SDL_SetWindowSize(window_, size.x, size.y);
  centreWindow(size.x, size.y);
}

void SdlApp::keepFitted(int shownWidth, int shownHeight) {
  constexpr int kMostRefits = 3;
  if (!window_ || !sdlRenderer_ || managerFullSeen_ || refits_ >= kMostRefits ||
      (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN))
    return;
  SDL_Rect usable{};
  WindowFrame frame;
  if (!usableArea(usable, frame)) return;
  const SDL_Point fitted = fittedWindowSize(usable, frame, width(), height());
  if (shownWidth <= fitted.x && shownHeight <= fitted.y) return;
  ++refits_;
  logLine(format("The window was shown at %dx%d, past the usable area: fitted again at %dx%d", shownWidth, shownHeight,
                 fitted.x, fitted.y));
  fitWindow(width(), height());
}

WindowFrame SdlApp::waitForFrame(SDL_Rect& usable) {
  // A window manager tells its frame a moment after the window is mapped;
  // without one the frame stays empty and the wait ends at its limit.
  WindowFrame frame;
  // A driver without window frames (offscreen) has nothing to wait for.
  int top = 0;
  if (!window_ || SDL_GetWindowBordersSize(window_, &top, nullptr, nullptr, nullptr) != 0) {
    if (!usableArea(usable, frame)) usable = SDL_Rect{};
    return WindowFrame{};
  }
  for (int waited = 0; waited < 250; waited += 10) {
    SDL_PumpEvents();
    if (!usableArea(usable, frame)) return WindowFrame{};
    if (frame.top || frame.left || frame.bottom || frame.right) break;
    SDL_Delay(10);
  }
  return frame;
}

bool SdlApp::windowFits(int width, int height) {
  if (!window_) return true;
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN) {
    SDL_SetWindowSize(window_, width, height);
    centreWindow(width, height);
    SDL_ShowWindow(window_);
  }
  SDL_Rect usable{};
  const WindowFrame frame = waitForFrame(usable);
  if (usable.w <= 0 || usable.h <= 0) return true;
  const bool fits = windowFitsUsableArea(usable, frame, width, height);
  logLine(format("Usable area %dx%d at (%d,%d), window frame %d/%d/%d/%d (top/left/bottom/right): a %dx%d window %hs",
                 usable.w, usable.h, usable.x, usable.y, frame.top, frame.left, frame.bottom, frame.right, width, height,
                 fits ? "fits" : "does not fit"));
  return fits;
}

void SdlApp::followWindowManagerFullScreen() {
  if (!window_ || !sdlRenderer_) return;
  const bool managerFull = managerHoldsFullScreen(window_);
  // Only a change of the window manager's state counts: after the game's own
  // change the old state may still stand for a moment.
  if (managerFull == managerFullSeen_) return;
  managerFullSeen_ = managerFull;
  refits_ = 0;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The window manager's full screen is the game's own: the desktop's mode,
  // the layout scaled into it. Leaving it restores the window, fitted to the
  // usable area, also where the game itself asked for full screen (a layout
  // as large as the screen then shows scaled in a smaller window); the
  // game's own full-screen setting stays until the game changes it.
  if (managerFull && !full) {
    logLine(L"The window manager made the window full screen");
    setFullScreen(true);
  } else if (!managerFull) {
    // SDL may have cleared its own flag already, seeing the state go.
    logLine(L"The window manager restored the window");
    setFullScreen(false);
    fitWindow(width(), height());
  }
}

void SdlApp::placeWithFrame() {
  if (!window_ || !sdlRenderer_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN)) return;
  SDL_Rect usable{};
  WindowFrame frame;
  if (!usableArea(usable, frame) || !(frame.top || frame.left || frame.bottom || frame.right)) return;
  // The window manager told its frame after the window was placed: once,
  // the window is fitted and centred again with it.
  framePlaced_ = true;
  fitWindow(width(), height());
}

void SdlApp::setFullScreen(bool on) {
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_SetWindowGrab(window_, on ? SDL_TRUE : SDL_FALSE);  // the cursor stays on a full screen
}

bool SdlApp::openDevice(bool windowed, int width, int height) {
  if (!window_ || width <= 0 || height <= 0) return false;
  SDL_SetWindowSize(window_, width, height);
  centreWindow(width, height);
  SDL_ShowWindow(window_);
  // Presents wait for the display's refresh, as the original device did.
  Uint32 flags = software_ ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
  // The software renderer draws into the window's own surface. SDL would
  // otherwise show that surface through a second, accelerated renderer, and
  // starting that (a GL driver, on a machine without a GPU a whole software
  // rasteriser with its threads) costs more than the game's first frame.
  if (software_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  sdlRenderer_ = SDL_CreateRenderer(window_, -1, flags);
  if (sdlRenderer_ && !software_ && !keepAccelerated_) {
    if (const std::string gl = glRendererName(sdlRenderer_); glDrawsOnProcessor(gl)) {
      logLine(format("The accelerated renderer draws on the processor (%hs): the software renderer draws the game", gl));
      SDL_DestroyRenderer(sdlRenderer_);
      sdlRenderer_ = nullptr;
    }
  }
  if (!sdlRenderer_ && !software_) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!sdlRenderer_) {
    logErrorLine(format("ERROR: cannot create the renderer: %hs", SDL_GetError()));
    return false;
  }
  // A renderer whose presents do not wait for the display starts frames at
  // the display's rate instead (60 where unknown). The software renderer
  // never waits, whatever its flags say.
  SDL_RendererInfo info{};
  const bool known = SDL_GetRendererInfo(sdlRenderer_, &info) == 0;
  const bool waits = known && !(info.flags & SDL_RENDERER_SOFTWARE) && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  const int hz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  setRefreshRate(waits ? 0 : hz);
  // The game draws at the configured size whatever the window's real size.
  SDL_RenderSetLogicalSize(sdlRenderer_, width, height);
  renderer_.attach(sdlRenderer_, width, height);
  gfx::setRenderer(&renderer_);
  SDL_StartTextInput();
  // A window manager may place a window where it likes when it is first
  // shown, and making the renderer puts it back where it was created (at
  // 640 x 480): centred again at its real size. A window close to the usable
  // area's size waits for its frame first, so that its title bar stays on
  // the screen; one that does not fit with it is made smaller (fitWindow).
  // Full screen only now: SDL takes it as a wish only on a hidden window, and
  // making the renderer may make the window anew.
  setFullScreen(!windowed);
  if (windowed) {
    SDL_Rect usable{};
    WindowFrame frame;
    if (usableArea(usable, frame) && !(frame.top || frame.left || frame.bottom || frame.right) &&
        !windowFitsUsableArea(usable, WindowFrame{64, 16, 16, 16}, width, height))
      waitForFrame(usable);
    fitWindow(width, height);
  }
  return true;
}

bool SdlApp::resizeDevice(bool windowed, int width, int height) {
  if (!window_ || !sdlRenderer_ || width <= 0 || height <= 0) return false;
  dropScaledFrame();  // the logical size below is the window's, not the frame texture's
  refits_ = 0;
  setFullScreen(!windowed);
  if (windowed) fitWindow(width, height);
  else SDL_SetWindowSize(window_, width, height);
  SDL_RenderSetLogicalSize(sdlRenderer_, width, height);
  renderer_.attach(sdlRenderer_, width, height);
  return true;
}

void SdlApp::closeDevice() {
  if (!sdlRenderer_) return;
  dropScaledFrame();
  if (&gfx::renderer() == &renderer_) gfx::setRenderer(nullptr);
  renderer_.releaseFonts();
  renderer_.detach();
  SDL_DestroyRenderer(sdlRenderer_);
  sdlRenderer_ = nullptr;
}

void SdlApp::destroyWindow() {
  if (!window_) return;
  SDL_StopTextInput();
  // The device goes with the window; its callbacks run after the loop.
  SDL_HideWindow(window_);
}

long SdlApp::beginScene() {
  if (!sdlRenderer_) return -1;
  prepareScaledFrame();
  return SDL_SetRenderTarget(sdlRenderer_, scaledFrame_) == 0 ? 0 : -2;
}

void SdlApp::prepareScaledFrame() {
  int outW = 0, outH = 0;
  const bool scaled =
      SDL_GetRendererOutputSize(sdlRenderer_, &outW, &outH) == 0 && (outW != width() || outH != height());
  if (scaledFrame_) {
    int w = 0, h = 0;
    if (!scaled || SDL_QueryTexture(scaledFrame_, nullptr, nullptr, &w, &h) != 0 || w != width() || h != height())
      dropScaledFrame();
  }
  if (!scaled || scaledFrame_) return;
  scaledFrame_ =
      SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width(), height());
  if (!scaledFrame_) return;  // drawn straight into the window, scaled piece by piece
  SDL_SetTextureBlendMode(scaledFrame_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(scaledFrame_, SDL_ScaleModeLinear);
  renderer_.setScreen(scaledFrame_);
}

void SdlApp::dropScaledFrame() {
  if (!scaledFrame_) return;
  renderer_.setScreen(nullptr);
  SDL_SetRenderTarget(sdlRenderer_, nullptr);
  SDL_DestroyTexture(scaledFrame_);
  scaledFrame_ = nullptr;
}

void SdlApp::clear(gfx::Color c) {
  if (!sdlRenderer_) return;
  SDL_SetRenderDrawColor(sdlRenderer_, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, 255);
  SDL_RenderClear(sdlRenderer_);
}

void SdlApp::present() {
  if (!sdlRenderer_) return;
  // The test hook's screenshot is read from the back buffer of the last frame.
  if (exitAfterFrames_ >= 0 && frameCount() + 1 >= exitAfterFrames_ && !screenshot_.empty()) {
    if (!saveScreenshot(screenshot_)) logLine(format("ERROR: cannot write the screenshot %hs", screenshot_));
    screenshot_.clear();
  }
  if (scaledFrame_) {
    // The frame, drawn at the layout's size, goes to the window in one scaled
    // copy, inside black bars where the shapes differ.
    SDL_SetRenderTarget(sdlRenderer_, nullptr);
    SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer_);
    SDL_RenderCopy(sdlRenderer_, scaledFrame_, nullptr, nullptr);
  }
  SDL_RenderPresent(sdlRenderer_);
  renderer_.endFrame();
}

void SdlApp::pumpEvents() {
  SDL_Event e;
  while (!windowGone() && SDL_PollEvent(&e)) {
    if (wakeEvent_.load() != 0 && e.type == wakeEvent_.load()) {
      wakeQueued_.store(false);
      continue;
    }
    // Any event may change the screen (an uncovered window among them).
    noteEvent();
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) pauseTime(true);
      else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
        pauseTime(false);
      // Any window event may come after the window manager's state changed
      // (a move, an exposure): the state is read at each.
      followWindowManagerFullScreen();
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) keepFitted(e.window.data1, e.window.data2);
      if (!framePlaced_) placeWithFrame();
    }
    pending_.clear();
    translateEvent(e, static_cast<std::uint16_t>(SDL_GetModState()), input_, pending_);
    for (const Message& m : pending_) dispatch(m);
  }
  // Minimised: nothing to draw; wait instead of spinning.
  if (isTimePaused() && !windowGone()) SDL_WaitEventTimeout(nullptr, 50);
}

void SdlApp::waitForEvent(double seconds) {
  if (!videoUp_ || seconds <= 0) return;
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(seconds * 1000.0)));
}

void SdlApp::wakeUp() {
  const Uint32 wake = wakeEvent_.load();
  if (wake == 0 || wakeQueued_.exchange(true)) return;
  SDL_Event e{};
  e.type = wake;
  if (SDL_PushEvent(&e) != 1) wakeQueued_.store(false);
}

void SdlApp::afterFrame() {
  if (exitAfterFrames_ >= 0 && frameCount() >= exitAfterFrames_) {
    exitAfterFrames_ = -1;
    requestClose();
  }
}

bool SdlApp::saveScreenshot(const std::filesystem::path& file) {
  if (!sdlRenderer_) return false;
  int w = width(), h = height();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  bool ok = SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
            writePng(file, static_cast<const std::uint32_t*>(s->pixels), w, h, s->pitch / 4);
  SDL_FreeSurface(s);
  return ok;
}

std::wstring SdlApp::clipboardText() {
  if (!videoUp_) return AppFramework::clipboardText();
  char* t = SDL_GetClipboardText();
  std::wstring w = t ? fromUtf8(t) : std::wstring();
  SDL_free(t);
  return w;
}

std::vector<AppFramework::DisplayMode> SdlApp::displayModes() {
  std::vector<DisplayMode> modes;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode m{};
    if (SDL_GetDisplayMode(0, i, &m) != 0 || SDL_BYTESPERPIXEL(m.format) != 4) continue;
    modes.push_back(DisplayMode{m.w, m.h, m.refresh_rate});
  }
  return modes;
}

bool SdlApp::desktopMode(DisplayMode& mode) {
  SDL_DisplayMode m{};
  if (SDL_GetDesktopDisplayMode(0, &m) != 0) return false;
  mode = DisplayMode{m.w, m.h, m.refresh_rate};
  return true;
}

namespace {
// Whether a program of that name lies on the search path and may be run.
bool onSearchPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (true) {
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    const std::string candidate = std::string(folder.empty() ? "." : folder) + "/" + std::string(program);
    if (access(candidate.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}
}  // namespace

bool SdlApp::openPage(const std::filesystem::path& page) {
  // The path goes to the opener as one argument; a name that begins with '-'
  // cannot be read as an option because the path is absolute.
  const std::string file = std::filesystem::absolute(page).string();
  if (!onSearchPath("xdg-open")) {
    logLine(format(L"WARNING: there is no xdg-open to open \"%s\"", escapedText(fromUtf8(file))));
    return false;
  }
  char opener[] = "xdg-open";
  std::string argument = file;
  char* argv[] = {opener, argument.data(), nullptr};
  // Twice forked, so that the opener is nobody's child here and leaves no
  // zombie; between fork and exec only async-signal-safe calls.
  const pid_t child = fork();
  if (child < 0) {
    logLine(format(L"ERROR: cannot start xdg-open for \"%s\"", escapedText(fromUtf8(file))));
    return false;
  }
  if (child == 0) {
    if (fork() == 0) {
      execvp(opener, argv);
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  logLine(format(L"Opening \"%s\" with xdg-open", escapedText(fromUtf8(file))));
  return true;
}

void SdlApp::setMouseCapture(bool captured) {
  AppFramework::setMouseCapture(captured);
  if (videoUp_) SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
}

void SdlApp::setClipboardText(std::wstring_view text) {
  if (!videoUp_) return AppFramework::setClipboardText(text);
  SDL_SetClipboardText(toUtf8(text).c_str());
}

void SdlApp::messageBox(std::wstring_view title, std::wstring_view text) {
  AppFramework::messageBox(title, text);
  if (window_) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, toUtf8(title).c_str(), toUtf8(text).c_str(), window_);
}

}  // namespace vsk::sdl
