#include "platform/app.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "core/fatal.h"
#include "core/format.h"
#include "platform/clock.h"

namespace vsk {

std::uint32_t tickCountMs() { return timeGetTime(); }

double monotonicSeconds() {
  double manual = 0;
  if (manualClock(manual)) return manual;
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void AppFramework::setDeviceCallbacks(DeviceFn created, DeviceFn reset, DeviceFn lost, DeviceFn destroyed) {
  created_ = std::move(created);
  reset_ = std::move(reset);
  lost_ = std::move(lost);
  destroyed_ = std::move(destroyed);
}

bool AppFramework::createDevice(bool windowed, int width, int height) {
  if (!openDevice(windowed, width, height)) {
    logLine(format("Device creation failed (%dx%d, %s)", width, height, windowed ? "windowed" : "full screen"));
    return false;
  }
  deviceOpen_ = true;
  windowed_ = windowed;
  width_ = width;
  height_ = height;
  if (created_) {
    if (long hr = created_()) {
      logLine(format("Device created callback failed (%ld)", hr));
      return false;
    }
  }
  if (reset_) {
    if (long hr = reset_()) {
      logLine(format("Device reset callback failed (%ld)", hr));
      return false;
    }
  }
  return true;
}

bool AppFramework::changeDevice(bool windowed, int width, int height) {
  if (!deviceOpen_) return createDevice(windowed, width, height);
  if (lost_) lost_();
  if (!resizeDevice(windowed, width, height)) {
    logLine(format("Device mode change failed (%dx%d)", width, height));
    if (reset_) reset_();  // the old mode stays
    return false;
  }
  windowed_ = windowed;
  width_ = width;
  height_ = height;
  if (reset_) {
    if (long hr = reset_()) {
      logLine(format("Device reset callback failed (%ld)", hr));
      return false;
    }
  }
  return true;
}

void AppFramework::pauseTime(bool paused) {
  if (paused == paused_) return;
  double now = monotonicSeconds();
  if (paused) {
    pausedSince_ = now;
  } else {
    pausedTotal_ += now - pausedSince_;
  }
  paused_ = paused;
  if (pauseChanged_) pauseChanged_(paused);
}

void AppFramework::sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void AppFramework::frameDueIn(double seconds) {
  const double at = monotonicSeconds() + std::max(0.0, seconds);
  nextFrameDueAt_ = std::min(nextFrameDueAt_, at);
  frameDueAt_ = std::min(frameDueAt_, at);
}

void AppFramework::noteEvent() {
  frameRequested_.store(true);
  settleUntil_ = monotonicSeconds() + kSettleAfterMessage;
}

bool AppFramework::frameWanted() {
  if (!restEnabled_ || frames_ == 0) return true;
  if (frameRequested_.exchange(false)) return true;
  const double now = monotonicSeconds();
  return now >= frameDueAt_ || now < settleUntil_;
}

void AppFramework::renderStep(bool withFrameMove) {
  if (windowGone_ || !deviceOpen_) return;
  if (frameLimitMs_ > 0) sleepMs(frameLimitMs_);
  double now = monotonicSeconds();
  if (refreshSeconds_ > 0 && lastFrameStart_ >= 0 && now - lastFrameStart_ < refreshSeconds_) {
    // Whole milliseconds, rounded down: the wait never makes a frame late.
    const int wait = static_cast<int>((lastFrameStart_ + refreshSeconds_ - now) * 1000.0);
    if (wait > 0) {
      RoundTimes::Timer timer(roundTimes_, RoundPart::kFrameWait);
      sleepMs(wait);
      now = monotonicSeconds();
    }
  }
  lastFrameStart_ = now;
  if (start_ < 0) start_ = now;
  double running = (paused_ ? pausedSince_ : now) - start_ - pausedTotal_;
  double before = time_;
  time_ = running;
  elapsed_ = frames_ == 0 ? 0.0f : static_cast<float>(time_ - before);
  // After a rest the frame's step is at most what the last frame asked for
  // and one frame more: what starts moving after a still screen (a glide, a
  // zoom) starts from its beginning, not the rest's length on.
  if (rested_) elapsed_ = std::min(elapsed_, static_cast<float>(askedStep_) + kStepAfterRest);
  rested_ = false;
  // The callbacks ask for the next frame (frameDueIn); unasked, it comes
  // after the longest rest.
  const double unasked = now + kLongestRest;
  nextFrameDueAt_ = unasked;
  // Copies: a callback may install its successor while it runs.
  if (withFrameMove && !paused_ && frameMove_) {
    RoundTimes::Timer timer(roundTimes_, RoundPart::kFrameMove);
    const FrameFn move = frameMove_;
    move(time_, elapsed_);
  }
  if (frameRender_) {
    RoundTimes::Timer timer(roundTimes_, RoundPart::kRender);
    const FrameFn render = frameRender_;
    render(time_, elapsed_);
  }
  {
    RoundTimes::Timer timer(roundTimes_, RoundPart::kPresent);
    present();
  }
  roundTimes_.count(RoundCount::kFrames);
  ++frames_;
  frameDueAt_ = nextFrameDueAt_;
  askedStep_ = nextFrameDueAt_ < unasked ? nextFrameDueAt_ - now : 0.0;
}

void AppFramework::trackKeys(const Message& m) {
  bool down = m.msg == msg::KeyDown || m.msg == msg::SysKeyDown;
  unsigned k = static_cast<unsigned>(m.wParam) & 0xFF;
  keys_[k] = down;
  auto both = [&](unsigned generic, unsigned l, unsigned r) {
    if (k == l || k == r) keys_[generic] = keys_[l] || keys_[r];
    if (k == generic && !down) keys_[l] = keys_[r] = false;
  };
  both(vk::Shift, vk::LShift, vk::RShift);
  both(vk::Control, vk::LControl, vk::RControl);
  both(vk::Menu, vk::LMenu, vk::RMenu);
}

void AppFramework::dispatch(const Message& m) {
  if (windowGone_) return;
  noteEvent();
  if (m.msg == msg::Close) {
    closeWindowNow();
    return;
  }
  if (m.msg == msg::ActivateApp) setFocused(m.wParam != 0);
  if (msg::isKeyMessage(m.msg)) {
    trackKeys(m);
    if (keyboard_) {
      bool down = m.msg == msg::KeyDown || m.msg == msg::SysKeyDown;
      keyboard_(static_cast<unsigned>(m.wParam), down, (m.lParam & msg::KeyAltBit) != 0);
    }
  } else if (msg::isMouseMessage(m.msg)) {
    std::uintptr_t w = m.wParam;
    keys_[0x01] = w & msg::MkLButton;
    keys_[0x02] = w & msg::MkRButton;
    keys_[0x04] = w & msg::MkMButton;
    // A mouse message carries the modifier state at its time: a Shift or Ctrl
    // pressed or let go while another window had the focus sends this window
    // no key, yet the click reads what the player holds.
    keys_[vk::Shift] = w & msg::MkShift;
    keys_[vk::Control] = w & msg::MkControl;
    if (!keys_[vk::Shift]) keys_[vk::LShift] = keys_[vk::RShift] = false;
    if (!keys_[vk::Control]) keys_[vk::LControl] = keys_[vk::RControl] = false;
    if (mouse_ && (m.msg != msg::MouseMove || mouseMoves_)) {
      int wheel = m.msg == msg::MouseWheel ? msg::wheelDelta(w) : 0;
      mouse_(w & msg::MkLButton, w & msg::MkRButton, w & msg::MkMButton, w & msg::MkXButton1, w & msg::MkXButton2,
             wheel, msg::lParamX(m.lParam), msg::lParamY(m.lParam));
    }
  }
  if (windowGone_) return;
  if (msgProc_) {
    bool noFurther = false;
    msgProc_(m, noFurther);
  }
}

void AppFramework::closeWindowNow() {
  if (windowGone_ || inClose_) return;
  inClose_ = true;
  if (closeHandler_) closeHandler_();
  destroyWindow();
  windowGone_ = true;
  inClose_ = false;
}

bool AppFramework::runPass() {
  if (windowGone_) return false;
  pumpEvents();
  if (closeRequested_.exchange(false)) {
    dispatch(Message{msg::Close, 0, 0});
  }
  if (!windowGone_) {
    if (frameWanted()) {
      renderStep();
      afterFrame();
    } else {
      // Nothing to show: wait for an event or the time asked for.
      const double now = monotonicSeconds();
      RoundTimes::Timer timer(roundTimes_, RoundPart::kRest);
      waitForEvent(frameDueAt_ - now);
      rested_ = true;
    }
  }
  if (passEnd_) {
    RoundTimes::Timer timer(roundTimes_, RoundPart::kPassEnd);
    passEnd_();
  }
  // The log writes in blocks: what the pass and the worker wrote reaches the
  // file now, so a line is in the file within a pass of the loop.
  flushLog();
  return !windowGone_;
}

int AppFramework::mainLoop() {
  while (runPass()) {
  }
  shutdown();
  return 0;
}

void AppFramework::shutdown() {
  if (deviceOpen_) {
    deviceOpen_ = false;
    if (lost_) lost_();
    if (destroyed_) destroyed_();
    closeDevice();
  }
  if (!windowGone_) {
    destroyWindow();
    windowGone_ = true;
  }
}

void AppFramework::messageBox(std::wstring_view title, std::wstring_view text) {
  logLine(format(L"%s: %s", title, text));
}

void HeadlessApp::pumpEvents() {
  while (!queue_.empty() && !windowGone()) {
    Message m = queue_.front();
    queue_.pop_front();
    dispatch(m);
  }
}

void HeadlessApp::afterFrame() {
  if (frameCount() >= framesToRun) requestClose();
}

namespace {
HeadlessApp* headless() {
  static HeadlessApp* h = new HeadlessApp();  // lives to exit: never destroyed during static teardown
  return h;
}
std::atomic<AppFramework*> g_app{nullptr};
}  // namespace

AppFramework& app() {
  AppFramework* a = g_app.load();
  return a ? *a : *headless();
}

void setApp(AppFramework* a) { g_app.store(a); }

}  // namespace vsk
