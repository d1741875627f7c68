#pragma once
// The application frame: window, device, main loop and callbacks, without a
// window system. The SDL back-end (platform/sdl/sdl_app.h) derives from it;
// HeadlessApp runs the same loop with no window for tests.
//
// The frame keeps the callback slots and the logic every back-end shares:
//  - message dispatch: the keyboard callback sees every key down and up, the
//    mouse callback every button, wheel and (when asked for) move message,
//    both before the message callback; a close message ends the loop after
//    the close handler has run;
//  - the render step: frame-limit sleep, the wait for the display's refresh
//    where the device does not wait itself, time and elapsed time (both stop
//    while the time is paused, for instance while minimised), frame move
//    (skipped while paused), frame render, present;
//  - the device cycle: created and reset when the device opens, lost and
//    reset on a change of mode, lost and destroyed at the end of the loop;
//  - the rest (where the back-end allows it): a pass draws a frame only when
//    the screen may have changed: a message came (and for a short while
//    after it), a frame was asked for (requestFrame, from any thread), or
//    the time an animation asked for (frameDueIn) has come. Otherwise the
//    pass waits for the next message or that time, at most kLongestRest.
// Only the main thread calls any of it, requestFrame and requestClose apart.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx.h"
#include "platform/messages.h"
#include "platform/round_times.h"

namespace vsk {

// Monotonic clocks (never go back; start at an arbitrary point).
std::uint32_t tickCountMs();
double monotonicSeconds();

class AppFramework {
 public:
  using FrameFn = std::function<void(double time, float elapsed)>;
  using KeyboardFn = std::function<void(unsigned vk, bool down, bool alt)>;
  using MouseFn = std::function<void(bool left, bool right, bool middle, bool side1, bool side2, int wheel, int x, int y)>;
  using MsgProcFn = std::function<long(const Message& m, bool& noFurtherProcessing)>;
  using DeviceFn = std::function<long()>;  // 0 on success, else an error code
  using PauseFn = std::function<void(bool paused)>;
  using CloseFn = std::function<void()>;

  virtual ~AppFramework() = default;

  // Callback slots; an empty function removes the callback.
  void setFrameMove(FrameFn f) { frameMove_ = std::move(f); }
  void setFrameRender(FrameFn f) { frameRender_ = std::move(f); }
  void setKeyboard(KeyboardFn f) { keyboard_ = std::move(f); }
  void setMouse(MouseFn f, bool reportMoves) { mouse_ = std::move(f); mouseMoves_ = reportMoves; }
  void setMsgProc(MsgProcFn f) { msgProc_ = std::move(f); }
  void setDeviceCallbacks(DeviceFn created, DeviceFn reset, DeviceFn lost, DeviceFn destroyed);
  void setPauseChanged(PauseFn f) { pauseChanged_ = std::move(f); }
  // Runs on a close request before the window goes away.
  void setCloseHandler(CloseFn f) { closeHandler_ = std::move(f); }
  // Runs at the end of every pass of the main loop, outside any handler and
  // any nested render step (objects retired during the pass die here).
  void setPassEnd(CloseFn f) { passEnd_ = std::move(f); }

  // Window and device. createDevice opens the device at the given size and
  // runs the created and reset callbacks; false (logged) on failure.
  virtual bool createWindow(std::wstring_view title) = 0;
  bool createDevice(bool windowed, int width, int height);
  // A change of resolution or window mode: lost, new mode, reset.
  bool changeDevice(bool windowed, int width, int height);

  // Runs until the window is gone; then the device is lost and destroyed.
  // Returns the exit code.
  int mainLoop();
  // One pass of the loop: pending messages, a close request, the render
  // step, then the pass-end callback. False once the window is gone.
  bool runPass();
  // One render step; handlers may call it from inside event handling (a
  // loading screen draws its progress this way, without the frame move).
  void renderStep(bool withFrameMove = true);
  // Delivers the pending window messages outside the loop (a caller that
  // blocks the loop, such as a playing video, still sees keys and the mouse).
  void pumpMessages() { pumpEvents(); }
  // The rest. requestFrame: the screen changed or will change; any thread
  // may ask, and a resting loop wakes at once. frameDueIn: called while a
  // frame is made, the screen changes by itself in that many seconds (0: an
  // animation runs, the next frame comes at once); the earliest time asked
  // for in a frame counts. A frame nobody asks anything of is followed by
  // the next one after kLongestRest, so that nothing stays stale for long.
  void requestFrame() {
    frameRequested_.store(true);
    wakeUp();
  }
  void frameDueIn(double seconds);
  // Whether the loop may rest at all (off: every pass draws a frame).
  void setRestEnabled(bool on) { restEnabled_ = on; }
  bool restEnabled() const { return restEnabled_; }
  static constexpr double kLongestRest = 1.0;
  // Frames go on for this long after a message (a pressed button's colour,
  // a pointer's hover), whatever is asked for.
  static constexpr double kSettleAfterMessage = 0.5;
  // The longest step the first frame after a rest takes beyond the time the
  // frame before it asked for.
  static constexpr float kStepAfterRest = 1.0f / 30.0f;
  // Asks the loop to end as if the window's close button was pressed.
  // Any thread may ask; the loop answers on its next pass.
  void requestClose() {
    closeRequested_.store(true);
    wakeUp();
  }
  // Ends the frame at once, outside the loop (a fatal error on the main
  // thread): device lost and destroyed, window gone. Idempotent.
  void shutdown();
  // After shutdown, when the process ends without unwinding (a fatal error):
  // the back-end lets go of what it holds of the system (its libraries).
  virtual void releaseSystem() {}
  bool windowGone() const { return windowGone_; }

  // Feeds one message through the callbacks (the back-ends' events and tests).
  void dispatch(const Message& m);

  // Frame timing.
  double time() const { return time_; }
  float elapsed() const { return elapsed_; }
  bool isTimePaused() const { return paused_; }
  void pauseTime(bool paused);
  // The window has the focus and the time runs.
  bool isActive() const { return focused_ && !paused_; }
  void setFrameLimitMs(int ms) { frameLimitMs_ = ms > 0 ? ms : 0; }
  int frameLimitMs() const { return frameLimitMs_; }
  // The display's refresh: a frame starts at most this many times a second
  // (0: as fast as frames come). A device whose presents wait for the
  // display needs none; one that does not (a software renderer) waits here
  // as such a device would, so that an idle screen is not redrawn faster
  // than the display shows it.
  void setRefreshRate(int hz) { refreshSeconds_ = hz > 0 ? 1.0 / hz : 0.0; }
  double refreshSeconds() const { return refreshSeconds_; }
  long frameCount() const { return frames_; }
  // Where a round's wall time goes (off unless VSK_ROUND_TIMES asks for it).
  RoundTimes& roundTimes() { return roundTimes_; }

  // The scene of one frame. beginScene returns 0 or an error code.
  virtual long beginScene() { return 0; }
  virtual void clear(gfx::Color) {}
  virtual void endScene() {}

  bool windowed() const { return windowed_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Key and button states as the messages left them (virtual key codes;
  // Shift, Control and Menu cover both sides; a mouse message sets Shift and
  // Control from its modifier flags).
  bool isKeyDown(unsigned vkey) const { return vkey < keys_.size() && keys_[vkey]; }

  // System services.
  virtual std::wstring clipboardText() { return clipboard_; }
  virtual void setClipboardText(std::wstring_view text) { clipboard_ = std::wstring(text); }
  virtual void messageBox(std::wstring_view title, std::wstring_view text);
  virtual bool saveScreenshot(const std::filesystem::path&) { return false; }
  // Shows a local page (an HTML file) in the desktop's browser; false when it
  // could not be handed over. With no window system the page is only noted
  // (openedPages), which is what tests read.
  virtual bool openPage(const std::filesystem::path& page) {
    openedPages_.push_back(page);
    return pageOpenerPresent;
  }
  // Headless: whether a page handed over counts as opened (tests set it).
  bool pageOpenerPresent = true;
  const std::vector<std::filesystem::path>& openedPages() const { return openedPages_; }
  // Mouse capture: while on, the window keeps getting mouse messages when the
  // pointer leaves it (a control dragged past the edge).
  virtual void setMouseCapture(bool captured) { mouseCaptured_ = captured; }
  bool mouseCaptured() const { return mouseCaptured_; }
  // The display's 32-bit modes (display 0) and the desktop's mode (false
  // when unknown). Headless: the lists below, which tests set.
  struct DisplayMode {
    int width = 0, height = 0, refreshRate = 0;
  };
  virtual std::vector<DisplayMode> displayModes() { return {}; }
  virtual bool desktopMode(DisplayMode& /*mode*/) { return false; }
  // Whether a window whose inside is width x height fits the desktop's usable
  // area (less its panels) with the window manager's frame; true when unknown.
  virtual bool windowFits(int /*width*/, int /*height*/) { return true; }

 protected:
  // Back-end hooks.
  virtual bool openDevice(bool windowed, int width, int height) = 0;
  virtual bool resizeDevice(bool windowed, int width, int height) = 0;
  virtual void closeDevice() = 0;
  virtual void destroyWindow() = 0;
  // Delivers pending events through dispatch(); must not block.
  virtual void pumpEvents() = 0;
  // The rest: waits until an event is pending or the seconds have passed
  // (an event that comes meanwhile ends the wait; it stays pending).
  virtual void waitForEvent(double seconds) { sleepMs(static_cast<int>(seconds * 1000.0)); }
  // Ends a wait of waitForEvent from any thread.
  virtual void wakeUp() {}
  // An event came that may change the screen (the back-end's own events
  // that reach no dispatch, such as the window being uncovered).
  void noteEvent();
  virtual void present() {}
  virtual void sleepMs(int ms);
  // Called once per pass of the main loop after the render step.
  virtual void afterFrame() {}
  void setFocused(bool f) { focused_ = f; }

 private:
  void closeWindowNow();
  void trackKeys(const Message& m);
  bool frameWanted();

  FrameFn frameMove_, frameRender_;
  KeyboardFn keyboard_;
  MouseFn mouse_;
  bool mouseMoves_ = true;
  MsgProcFn msgProc_;
  DeviceFn created_, reset_, lost_, destroyed_;
  PauseFn pauseChanged_;
  CloseFn closeHandler_, passEnd_;

  bool deviceOpen_ = false, windowGone_ = false, inClose_ = false;
  std::atomic<bool> closeRequested_{false};
  bool windowed_ = true;
  int width_ = 0, height_ = 0;
  bool paused_ = false, focused_ = true;
  int frameLimitMs_ = 0;
  double refreshSeconds_ = 0, lastFrameStart_ = -1;
  bool restEnabled_ = false, rested_ = false;
  std::atomic<bool> frameRequested_{false};
  // The time of the next frame asked for (while a frame is made: the
  // earliest asked for so far) and the end of the settling after a message.
  double frameDueAt_ = 0, nextFrameDueAt_ = 0, settleUntil_ = 0;
  double askedStep_ = 0;  // the time to the next frame the last frame asked for (0: none asked)
  long frames_ = 0;
  double time_ = 0, lastClock_ = -1, pausedSince_ = 0, pausedTotal_ = 0, start_ = -1;
  float elapsed_ = 0;
  std::array<bool, 256> keys_{};
  std::wstring clipboard_;
  std::vector<std::filesystem::path> openedPages_;
  bool mouseCaptured_ = false;
  RoundTimes roundTimes_;
};

// The application frame with no window: frames run as fast as asked, the
// device is a size, messages come from post(). Tests and a run without a
// window use it; the loop ends after `framesToRun` frames (or on a close).
class HeadlessApp : public AppFramework {
 public:
  bool createWindow(std::wstring_view title) override {
    title_ = std::wstring(title);
    return true;
  }
  const std::wstring& title() const { return title_; }
  void post(const Message& m) { queue_.push_back(m); }
  long sceneResult = 0;  // what beginScene answers
  long framesToRun = 3;

  long beginScene() override { return sceneResult; }
  std::vector<DisplayMode> modes = {{800, 600, 60}, {1024, 768, 60}, {1280, 1024, 60}};
  DisplayMode desktop{1024, 768, 60};
  bool desktopKnown = true;
  std::vector<DisplayMode> displayModes() override { return modes; }
  bool desktopMode(DisplayMode& mode) override {
    if (desktopKnown) mode = desktop;
    return desktopKnown;
  }
  // The largest window inside that fits the usable area (0 x 0: any fits).
  int usableWidth = 0, usableHeight = 0;
  bool windowFits(int width, int height) override {
    return usableWidth <= 0 || (width <= usableWidth && height <= usableHeight);
  }

 protected:
  bool openDevice(bool, int, int) override { return true; }
  bool resizeDevice(bool, int, int) override { return true; }
  void closeDevice() override {}
  void destroyWindow() override {}
  void pumpEvents() override;
  void sleepMs(int) override {}
  void afterFrame() override;

 private:
  std::wstring title_;
  std::deque<Message> queue_;
};

// The process-wide application frame; a HeadlessApp until one is installed.
AppFramework& app();
void setApp(AppFramework* a);  // nullptr restores the headless one

}  // namespace vsk
