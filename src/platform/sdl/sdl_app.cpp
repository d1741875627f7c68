#include "platform/sdl/sdl_app.h"

#include <SDL_ttf.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/text.h"
#include "platform/sdl/png_file.h"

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
  return true;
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

SDL_Point centredWindowPosition(const SDL_Rect& display, int width, int height) {
  return SDL_Point{display.x + std::max(0, (display.w - width) / 2), display.y + std::max(0, (display.h - height) / 2)};
}

void SdlApp::centreWindow(int width, int height) {
  SDL_Rect bounds{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) {
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return;
  }
  const SDL_Point at = centredWindowPosition(bounds, width, height);
  SDL_SetWindowPosition(window_, at.x, at.y);
}

bool SdlApp::openDevice(bool windowed, int width, int height) {
  if (!window_ || width <= 0 || height <= 0) return false;
  SDL_SetWindowSize(window_, width, height);
  centreWindow(width, height);
  SDL_SetWindowFullscreen(window_, windowed ? 0 : SDL_WINDOW_FULLSCREEN);
  SDL_SetWindowGrab(window_, windowed ? SDL_FALSE : SDL_TRUE);  // the cursor stays on a full screen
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
  // 640 x 480): centred again at its real size.
  if (windowed) centreWindow(width, height);
  return true;
}

bool SdlApp::resizeDevice(bool windowed, int width, int height) {
  if (!window_ || !sdlRenderer_ || width <= 0 || height <= 0) return false;
  SDL_SetWindowFullscreen(window_, windowed ? 0 : SDL_WINDOW_FULLSCREEN);
  SDL_SetWindowGrab(window_, windowed ? SDL_FALSE : SDL_TRUE);
  SDL_SetWindowSize(window_, width, height);
  if (windowed) centreWindow(width, height);
  SDL_RenderSetLogicalSize(sdlRenderer_, width, height);
  renderer_.attach(sdlRenderer_, width, height);
  return true;
}

void SdlApp::closeDevice() {
  if (!sdlRenderer_) return;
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
  return SDL_SetRenderTarget(sdlRenderer_, nullptr) == 0 ? 0 : -2;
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
    logLine(format(L"WARNING: there is no xdg-open to open \"%s\"", fromUtf8(file)));
    return false;
  }
  char opener[] = "xdg-open";
  std::string argument = file;
  char* argv[] = {opener, argument.data(), nullptr};
  // Twice forked, so that the opener is nobody's child here and leaves no
  // zombie; between fork and exec only async-signal-safe calls.
  const pid_t child = fork();
  if (child < 0) {
    logLine(format(L"ERROR: cannot start xdg-open for \"%s\"", fromUtf8(file)));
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
  logLine(format(L"Opening \"%s\" with xdg-open", fromUtf8(file)));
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
