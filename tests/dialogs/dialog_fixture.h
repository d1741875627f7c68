#pragma once
// The in-game dialogs on a headless application frame: the game's input
// callbacks and message routing installed, the game's presentation, the
// recording renderer, a settable GUI clock; clicks by control id, keys and
// frames of a chosen length go through the framework as a player's would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dialog.h"
#include "dialogs/game_presentation.h"
#include "framework/dialog_stack.h"
#include "framework/framework.h"
#include "framework/gui_layout.h"
#include "game/game_fixture.h"
#include "gui/gui_state.h"
#include "platform/app.h"
#include "platform/messages.h"
#include "platform/recording_renderer.h"

namespace vsk::test {

class DialogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGuiState();
    CDXUTGuiResources::get().reset();
    gfx::setRenderer(&renderer);
    guiState().clock = [this] { return now; };
    setApp(&frame);
    frame.setMsgProc(mainMsgProc);
    installGameCallbacks();
    installGuiFrameworkHooks();
    setPresentation(&presentation);
    clearDialogStack();
    // Every rectangle a dialog asks for: a default one unless a test sets its own.
    for (auto& r : guiLayout().rects) r = sGuiLayoutRect{100, 100, 200, 40};
  }
  void TearDown() override {
    clearDialogStack();
    setPresentation(nullptr);
    setApp(nullptr);
    gfx::setRenderer(nullptr);
    resetGuiState();
    for (auto& r : guiLayout().rects) r = sGuiLayoutRect{};
  }

  cDialog* top() const { return dynamic_cast<cDialog*>(currentDialog()); }
  template <class T>
  T* topAs() const { return dynamic_cast<T*>(currentDialog()); }
  CDXUTControl* control(int id) const { return top() ? top()->gui().getControlById(id) : nullptr; }

  void send(std::uint32_t m, std::uintptr_t w, int x, int y) { frame.dispatch(Message{m, w, msg::makeLParam(x, y)}); }
  // A left click at a screen point, through the game's mouse callback and the
  // message routing.
  void clickAt(int x, int y) {
    send(msg::MouseMove, 0, x, y);
    send(msg::LButtonDown, msg::MkLButton, x, y);
    send(msg::LButtonUp, 0, x, y);
  }
  // A click in the middle of the current dialog's control.
  bool click(int id) {
    CDXUTControl* c = control(id);
    EXPECT_NE(c, nullptr) << "no control " << id;
    if (!c) return false;
    const GuiRect b = c->boundingBox();
    clickAt((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    return true;
  }
  void key(unsigned vk) {
    frame.dispatch(Message{msg::KeyDown, vk, 1});
    frame.dispatch(Message{msg::KeyUp, vk, 1 | msg::KeyPreviousDownBit | msg::KeyTransitionBit});
  }
  void type(std::wstring_view text) {
    for (wchar_t c : text) frame.dispatch(Message{msg::Char, static_cast<std::uintptr_t>(c), 1});
  }
  // One pass of the loop with `elapsed` seconds: frame move, then render.
  void step(float elapsed = 0.02f) {
    time += elapsed;
    onGameFrameMove(time, elapsed);
    onFrameRender(time, elapsed);
  }
  std::vector<std::wstring> drawn(std::wstring_view prefix) const {
    std::vector<std::wstring> out;
    for (const auto& c : renderer.calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }

  LogCapture log;
  HeadlessApp frame;
  gfx::RecordingRenderer renderer;
  cGamePresentation presentation;
  double now = 100.0;
  double time = 0.0;
};

}  // namespace vsk::test
