/*
 * Runs the program's screens for tests by posting window messages to a headless app and pumping
 * passes of its main loop. The constructor replaces process-wide state (clock, GUI state,
 * renderer, settings, layout, hooks, presentation), so two drivers must not live at the same time.
 * Input methods queue their messages and then run one pass through runFrames, which also steps the
 * clock. A click by id first looks the control up in the GUI's index and turns its box into a
 * screen point.
 */
#include "support/ui_driver.h"

#include <cstdlib>
#include <filesystem>

#include "core/paths.h"
#include "framework/game_lock.h"
#include "framework/framework.h"
#include "framework/gui_layout.h"
#include "framework/settings.h"
#include "gui/control.h"
#include "gui/dialog.h"
#include "gui/gui_state.h"
#include "gui/skin.h"
#include "platform/clock.h"
#include "platform/presentation.h"

namespace vsk::test {

namespace {
void loadSourceLayout() {
  // The environment variable wins over the path compiled in; a file that cannot be read leaves
  // guiLayout() as it was, with no error.
  const char* root = std::getenv("VSK_SOURCE_DIR");
  const std::filesystem::path file = std::filesystem::path(root ? root : VSK_SOURCE_DIR) / "data/GUI_1024x768.csv";
  std::string text;
  if (readWholeFile(file, text)) parseGuiLayout(text, guiLayout());
}
}  // namespace

// The hooks are copied in the initializer list, before installGuiFrameworkHooks changes them, so
// the destructor has the earlier ones to put back.
UiDriver::UiDriver(std::uint32_t startMs) : savedHooks_(frameworkHooks()), nowMs_(startMs) {
  setManualClock(startMs / 1000.0);
  resetGuiState();  // its clock reads monotonicSeconds, hence the manual clock
  CDXUTGuiResources::get().reset();
  gfx::setRenderer(&renderer_);
  settings() = sSettings{};
  settings().resolutionX = 1024;
  settings().resolutionY = 768;
  loadSourceLayout();
  setGameLockOn(true);  // as the start-up does: every acquisition is released
  installGuiFrameworkHooks();
  attachFramework(app_);
  app_.framesToRun = 1L << 30;
  app_.createWindow(L"ui driver");
  app_.createDevice(true, 1024, 768);
  setPresentation(&presentation_);
  installMenuCallbacks();
}

UiDriver::~UiDriver() {
  // A game still running ends first, while the framework and the renderer are still in place.
  if (currentGame()) endGameAndReleaseTextures();
  detachFramework();
  setGameLockOn(false);
  setPresentation(nullptr);
  app_.shutdown();
  gfx::setRenderer(nullptr);
  // Must come before clearManualClock, because the reset reads the clock.
  resetGuiState();
  clearManualClock();
  frameworkHooks() = savedHooks_;
}

void UiDriver::setClockMs(std::uint32_t ms) {
  nowMs_ = ms;
  setManualClock(ms / 1000.0);
}

bool UiDriver::runFrames(int n) {
  for (int i = 0; i < n; ++i) {
    if (app_.windowGone()) return false;
    // Time moves before the pass, so the pass already sees the new time: ten frames at the default
    // step advance the clock by 160 ms.
    if (frameStepMs) advanceMs(frameStepMs);
    if (!app_.runPass()) return false;
  }
  return !app_.windowGone();
}

bool UiDriver::waitFor(const std::function<bool()>& predicate, int frameBudget) {
  if (predicate()) return true;
  for (int i = 0; i < frameBudget; ++i) {
    // The pass that ends the loop may also have fulfilled the predicate, so it is asked once more
    // instead of reporting failure.
    if (!runFrames(1)) return predicate();
    if (predicate()) return true;
  }
  return false;
}

CDXUTControl* UiDriver::findControl(int controlId) {
  for (CDXUTControl* c : guiState().idIndex.find(controlId))
    if (c && c->getVisible() && c->dialog() && c->dialog()->getVisible()) return c;
  return nullptr;
}

bool UiDriver::click(int controlId) {
  CDXUTControl* c = findControl(controlId);
  if (!c) return false;
  // The box is relative to its dialog, while mouse messages need window coordinates.
  const GuiRect r = c->dialog()->toScreen(c->boundingBox());
  clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  return true;
}

void UiDriver::clickAt(int x, int y) {
  // The modifiers held ride on the mouse messages, as a window sends them.
  std::uintptr_t mods = 0;
  if (app_.isKeyDown(vk::Shift)) mods |= msg::MkShift;
  if (app_.isKeyDown(vk::Control)) mods |= msg::MkControl;
  const auto at = msg::makeLParam(x, y);
  app_.post(Message{msg::MouseMove, mods, at});
  app_.post(Message{msg::LButtonDown, msg::MkLButton | mods, at});
  // The button flag is missing here because the button is no longer held once it is released, as
  // in Win32 mouse messages.
  app_.post(Message{msg::LButtonUp, mods, at});
  runFrames(1);
}

void UiDriver::keyDown(unsigned vk) {
  app_.post(Message{msg::KeyDown, vk, 1});
  runFrames(1);
}

void UiDriver::keyUp(unsigned vk) {
  // As in a Win32 key-up: repeat count 1, the key was down before, and it is now being released.
  app_.post(Message{msg::KeyUp, vk, 1 | msg::KeyPreviousDownBit | msg::KeyTransitionBit});
  runFrames(1);
}

void UiDriver::pressKey(unsigned vk) {
  app_.post(Message{msg::KeyDown, vk, 1});
  app_.post(Message{msg::KeyUp, vk, 1 | msg::KeyPreviousDownBit | msg::KeyTransitionBit});
  runFrames(1);
}

void UiDriver::type(std::wstring_view text) {
  // Only character messages are sent, without key-down or key-up, so code that listens for keys
  // does not react to typed text.
  for (wchar_t ch : text) app_.post(Message{msg::Char, static_cast<std::uintptr_t>(ch), 1});
  runFrames(1);
}

void UiDriver::close() {
  app_.requestClose();
  runFrames(1);
}

std::vector<std::wstring> UiDriver::drawn(std::wstring_view prefix) const {
  std::vector<std::wstring> out;
  // rfind with position 0 can match only at the start, which makes it a prefix test; an empty
  // prefix returns every call.
  for (const auto& c : renderer_.calls)
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}

}  // namespace vsk::test
