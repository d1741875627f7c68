/*
 * Shows a fatal error's message in the game window and holds the caller in a frame loop of its own
 * until the box is dismissed or the frame stops running. The notice hook turns away calls off the
 * main thread or without a window; then the box is laid out once, the frame's callbacks are
 * swapped for lambdas over a local ShownBox, and passes run until one of them sets its done flag.
 * The screen dump finds the same local through g_shown, so that pointer and the callbacks must be
 * withdrawn before the loop's function returns.
 */
#include "framework/fatal_box.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/fatal.h"
#include "core/format.h"
#include "framework/framework.h"
#include "framework/ui_dump.h"
#include "platform/app.h"
#include "platform/messages.h"

namespace vsk {
namespace {

constexpr gfx::Color kShade = 0xFF101010, kBoxFill = 0xFF2A2A2A, kBoxEdge = 0xFFB0B0B0, kButtonFill = 0xFF4A4A4A,
                     kTextColor = 0xFFFFFFFF;
constexpr int kMargin = 16, kButtonWidth = 96, kButtonHeight = 28;

// The box on screen now (the loop's own state, read by the screen dump).
struct ShownBox {
  std::wstring text;
  FatalBoxLayout layout;
  bool pressedOnOk = false;
  bool done = false;
};
// Points into the stack frame of the running runFatalMessageBox and is null when none runs.
ShownBox* g_shown = nullptr;

// Right and bottom edges are exclusive: a rectangle from 10 to 20 holds x = 10 to 19.
bool inside(const gfx::Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Fills the whole rectangle with the edge colour first, then all but its outermost pixel, which
// leaves a border one pixel wide.
void drawFrame(const gfx::Rect& r, gfx::Color fill, gfx::Color edge) {
  gfx::Renderer& g = gfx::renderer();
  g.fillRect(r, edge);
  g.fillRect(gfx::Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, fill);
}

void render(AppFramework& app, const ShownBox& shown) {
  // A scene that did not begin is not ended either; the next pass tries again.
  if (app.beginScene() != 0) return;
  app.clear(kShade);
  gfx::Renderer& g = gfx::renderer();
  // Drawing that the error interrupted may have left a clip rectangle, which would cut the box.
  g.setClipRect(nullptr);
  drawFrame(shown.layout.box, kBoxFill, kBoxEdge);
  g.drawText(kBoldArialFont, shown.text, shown.layout.text, gfx::kTextLeft | gfx::kTextWordBreak, kTextColor);
  drawFrame(shown.layout.ok, kButtonFill, kBoxEdge);
  g.drawText(kBoldArialFont, L"OK", shown.layout.ok, gfx::kTextCenter | gfx::kTextVCenter | gfx::kTextSingleLine,
             kTextColor);
  app.endScene();
}

void noticeFatal(std::wstring_view message) {
  if (!onMainThread()) return;
  AppFramework& a = app();
  if (a.windowGone()) return;
  runFatalMessageBox(a, message);
}

}  // namespace

// On an 800 x 600 screen with text measured 100 high, the box is 640 wide and 100 + 28 + 48 = 176
// high, at left 80 and top 212. The text spans 96 to 704 across, and OK starts at 352, 344, ending
// 16 above the box's bottom edge.
FatalBoxLayout fatalBoxLayout(int screenWidth, int screenHeight, std::wstring_view text) {
  FatalBoxLayout l;
  const int width = std::clamp(screenWidth - 2 * kMargin, 120, 640);
  const int textWidth = width - 2 * kMargin;
  gfx::Rect measured =
      gfx::renderer().measureText(kBoldArialFont, text, gfx::Rect{0, 0, textWidth, 0},
                                  gfx::kTextLeft | gfx::kTextWordBreak | gfx::kTextCalcRect);
  // Very long text gets a shorter rectangle than it needs, so that OK stays on the screen: at
  // height 600 the limit is 508 and the box 584 high. The floor of 40 also keeps the upper bound
  // of the clamp below from falling under its lower one.
  const int maxText = std::max(40, screenHeight - 4 * kMargin - kButtonHeight);
  const int textHeight = std::clamp(measured.height(), 40, maxText);
  const int height = textHeight + kButtonHeight + 3 * kMargin;
  const int left = (screenWidth - width) / 2, top = std::max(0, (screenHeight - height) / 2);
  l.box = {left, top, left + width, top + height};
  l.text = {left + kMargin, top + kMargin, left + width - kMargin, top + kMargin + textHeight};
  const int buttonLeft = left + (width - kButtonWidth) / 2, buttonTop = l.text.bottom + kMargin;
  l.ok = {buttonLeft, buttonTop, buttonLeft + kButtonWidth, buttonTop + kButtonHeight};
  return l;
}

void runFatalMessageBox(AppFramework& app, std::wstring_view text) {
  if (app.windowGone()) return;
  ShownBox shown;
  shown.text = std::wstring(text);
  shown.layout = fatalBoxLayout(app.width(), app.height(), text);
  // Kept so that a box already up is the one the dump describes again after this one ends.
  ShownBox* const outer = g_shown;
  g_shown = &shown;
  // The box takes every input; nothing of the menus or the game runs.
  app.setFrameMove(nullptr);
  app.setMsgProc(nullptr);
  app.setFrameRender([&app, &shown](double, float) { render(app, shown); });
  app.setKeyboard([&shown](unsigned key, bool down, bool) {
    if (down && (key == vk::Return || key == vk::Space || key == vk::Escape)) shown.done = true;
  });
  app.setMouse(
      [&shown](bool left, bool, bool, bool, bool, int, int x, int y) {
        // A click counts when the last report with the button held and the release both lie on OK.
        // Pressing on OK and letting go outside leaves the box open.
        const bool onOk = inside(shown.layout.ok, x, y);
        if (left) {
          shown.pressedOnOk = onOk;
        } else if (shown.pressedOnOk) {
          shown.done = onOk;
          shown.pressedOnOk = false;
        }
      },
      false);
  app.setCloseHandler([&shown] { shown.done = true; });
  // The screen dump (VSK_UI_DUMP) shows the box; it asks nothing of the
  // game, so no lock is taken.
  app.setPassEnd([] {
    if (frameworkHooks().passEnded) frameworkHooks().passEnded();
  });
  // A false runPass ends the wait as well, without any answer from the player.
  while (!shown.done && app.runPass()) {
    // A frame without a frame limit would spin the processor.
    if (app.frameLimitMs() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Nothing may call into the box once it is gone.
  app.setFrameRender(nullptr);
  app.setKeyboard(nullptr);
  app.setMouse(nullptr, false);
  app.setPassEnd(nullptr);
  app.setCloseHandler(nullptr);
  g_shown = outer;
}

// Uses the stored layout and text alone, with fixed values for state and menu, so it works without
// a game. Rectangles are turned from edges into origin and size.
bool describeFatalMessageBox(UiDump& dump) {
  const ShownBox* shown = g_shown;
  if (!shown) return false;
  const auto box = [](const gfx::Rect& r) { return UiDump::Box{r.left, r.top, r.width(), r.height()}; };
  dump.field("state", {-1});
  dump.field("menu", "-");
  dump.dialog(0, kFatalBoxDialogId, true);
  dump.setOwner("dialog", kFatalBoxDialogId);
  dump.control(kFatalBoxTextId, 3, box(shown->layout.text), true, -1, shown->text);
  dump.control(kFatalBoxOkId, 0, box(shown->layout.ok), true, -1, L"OK");
  dump.field("fatal", toUtf8(shown->text));
  return true;
}

void installFatalMessageBox(bool on) { setFatalNoticeHook(on ? &noticeFatal : nullptr); }

}  // namespace vsk
