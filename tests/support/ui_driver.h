#pragma once
// Drives the program's screens as a player would, without a window: the
// framework attached to a HeadlessApp, the recording renderer, the frame
// presentation, the layout of 1024 x 768 and one settable clock behind every
// clock the program reads (tickCountMs, timeGetTime, monotonicSeconds and
// the GUI's). Menu and dialog tests build on it.
//
// A frame is one pass of the main loop: the posted messages, the render
// step, then the deletion of retired menus. The clock moves by frameStepMs
// before each pass (0 keeps it still). The framework hooks are given back as
// they were when the driver goes; the GUI's are installed, a test installs
// the menus' (installMenuHooks) itself.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/frame_presentation.h"
#include "framework/framework.h"
#include "platform/app.h"
#include "platform/messages.h"
#include "platform/recording_renderer.h"

class CDXUTControl;

namespace vsk::test {

class UiDriver {
 public:
  // The clock starts at `startMs`.
  explicit UiDriver(std::uint32_t startMs = 1'000'000);
  ~UiDriver();
  UiDriver(const UiDriver&) = delete;
  UiDriver& operator=(const UiDriver&) = delete;

  HeadlessApp& app() { return app_; }
  gfx::RecordingRenderer& renderer() { return renderer_; }

  // The clock, in milliseconds.
  void setClockMs(std::uint32_t ms);
  void advanceMs(std::uint32_t ms) { setClockMs(nowMs_ + ms); }
  std::uint32_t clockMs() const { return nowMs_; }
  std::uint32_t frameStepMs = 16;

  // Runs n passes; false once the window is gone (a close ended the loop).
  bool runFrames(int n = 1);
  // Runs passes until the predicate holds, at most `frameBudget` of them;
  // true when it held (checked before the first pass too).
  bool waitFor(const std::function<bool()>& predicate, int frameBudget);

  // Input, delivered on the next pass (each call runs that one pass).
  // click: the left button pressed and released at the centre of the first
  // visible control with the id in a visible dialog; false when none.
  bool click(int controlId);
  void clickAt(int x, int y);
  void keyDown(unsigned vk);
  void keyUp(unsigned vk);
  void pressKey(unsigned vk);  // down and up in one pass
  void type(std::wstring_view text);
  // The window's close button.
  void close();
  // Queues a message for the next pass without running it.
  void post(const Message& m) { app_.post(m); }

  // The first visible control with the id, or null.
  static CDXUTControl* findControl(int controlId);
  // Draw calls recorded since the last clearDrawn() that begin with `prefix`.
  std::vector<std::wstring> drawn(std::wstring_view prefix) const;
  void clearDrawn() { renderer_.calls.clear(); }

 private:
  HeadlessApp app_;
  gfx::RecordingRenderer renderer_;
  FramePresentation presentation_;
  FrameworkHooks savedHooks_;
  std::uint32_t nowMs_;
};

}  // namespace vsk::test
