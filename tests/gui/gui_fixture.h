/*
 * Gives a test a fresh 1024 x 768 dialog and turns helper calls into Message values for
 * dialog->msgProc, so input takes the dialog's own message path. Results are read back from
 * `events` and `renderer.calls`, which keep growing until a test clears them. SetUp hooks the
 * global GUI state to `now` and `held`, read at the time of the call. A derived fixture has to run
 * GuiTest::SetUp before it touches `dialog`.
 */
#pragma once
// A dialog on the recording renderer (7 pixels a character, 14 a line), a
// settable clock and settable Shift and Ctrl, with every event the dialog
// reports kept in order.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "framework/gui_layout.h"
#include "gui/dialog.h"
#include "gui/edit_box.h"
#include "gui/gui_state.h"
#include "gui/list_box.h"
#include "gui/scroll_bar.h"
#include "gui/tab_frame.h"
#include "platform/app.h"
#include "platform/messages.h"
#include "platform/recording_renderer.h"

namespace vsk::testing {

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGuiState();
    CDXUTGuiResources::get().reset();
    gfx::setRenderer(&renderer);
    guiState().clock = [this] { return now; };
    guiState().keyDown = [this](unsigned k) { return held.count(k) > 0; };
    dialog = std::make_unique<CDXUTDialog>();
    dialog->setSize(1024, 768);
    dialog->setCallback([this](int event, int id, CDXUTControl*) { events.emplace_back(event, id); });
  }
  // The dialog goes first, while the renderer and GUI state it uses are still there. The reset
  // then drops the hooks, which capture `this`.
  void TearDown() override {
    dialog.reset();
    gfx::setRenderer(nullptr);
    resetGuiState();
    app().setClipboardText(L"");
  }

  bool mouse(std::uint32_t m, int x, int y, std::uintptr_t w = 0) {
    return dialog->msgProc(Message{m, w, msg::makeLParam(x, y)});
  }
  // The move comes first so the dialog knows what lies under the pointer before the press. The
  // result is that of the press, not the release.
  bool click(int x, int y, std::uintptr_t w = 0) {
    mouse(msg::MouseMove, x, y, w);
    const bool down = mouse(msg::LButtonDown, x, y, w | msg::MkLButton);
    mouse(msg::LButtonUp, x, y, w);
    return down;
  }
  bool wheel(int x, int y, int notches) {
    // The delta is a signed 16-bit value in the high word. The cast to uint16_t keeps a negative
    // one from filling the bits above: -120 becomes 0xFF88, then 0xFF880000.
    const auto w = static_cast<std::uintptr_t>(static_cast<std::uint16_t>(notches * msg::WheelDelta)) << 16;
    return mouse(msg::MouseWheel, x, y, w);
  }
  bool keyDown(unsigned k, bool repeat = false) {
    return dialog->msgProc(Message{msg::KeyDown, k, 1 | (repeat ? msg::KeyPreviousDownBit : 0)});
  }
  bool keyUp(unsigned k) {
    return dialog->msgProc(Message{msg::KeyUp, k, 1 | msg::KeyPreviousDownBit | msg::KeyTransitionBit});
  }
  bool press(unsigned k) {
    const bool a = keyDown(k);
    keyUp(k);
    return a;
  }
  bool chr(std::uint32_t c) { return dialog->msgProc(Message{msg::Char, c, 1}); }
  void type(std::wstring_view text) {
    for (wchar_t c : text) chr(static_cast<std::uint32_t>(c));
  }
  int count(int event) const {
    int n = 0;
    for (auto& e : events) n += e.first == event;
    return n;
  }
  // The recorded draw calls that start with `prefix`.
  std::vector<std::wstring> drawn(std::wstring_view prefix) const {
    std::vector<std::wstring> out;
    for (const auto& c : renderer.calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }

  gfx::RecordingRenderer renderer;
  double now = 100.0;
  std::set<unsigned> held;
  std::unique_ptr<CDXUTDialog> dialog;
  std::vector<std::pair<int, int>> events;
};

}  // namespace vsk::testing
