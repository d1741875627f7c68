#include <chrono>
#include <thread>

#include "dialog_fixture.h"
#include "dialogs/small_dialogs.h"

using namespace vsk;
using namespace vsk::test;

namespace {

// A dialog with one button (10) that closes itself from its handlers and
// then writes to its own fields, as real handlers do after a pop.
class ProbeDialog : public cDialog {
 public:
  explicit ProbeDialog(int id, int* deleted = nullptr) : cDialog(id, 100, 100, 200, 100), deleted_(deleted) {
    gui().addButton(10, L"close", 120, 120, 80, 20);
  }
  ~ProbeDialog() override {
    if (deleted_) ++*deleted_;
  }
  void onGUIEvent(int, int id, void*) override {
    if (id == 10 && closeOnClick) popDialogs(1);
    ++events;  // after the pop: the dialog must still be alive
  }
  void onKey(unsigned vk, bool down, bool) override {
    if (clickOnKey(vk, down, 10, 10)) ++keys;
  }
  void onCountdownTick(float) override { ++ticks; }
  void onTopAgain() override { ++topAgain; }
  using cDialog::answerOwner;
  bool closeOnClick = true;
  int events = 0, keys = 0, ticks = 0, topAgain = 0;

 private:
  int* deleted_;
};

using DialogBase = DialogFixture;

TEST_F(DialogBase, CountdownTicksActsAndStops) {
  struct Case {
    const char* what;
    float duration;
    int action;
    int frames;          // frames of 0.2 s
    int ticks;           // onCountdownTick calls
    bool onStack, visible, running;
  };
  const Case cases[] = {
      {"0.5 s closes on the third frame", 0.5f, cDialog::kCountdownClose, 3, 3, false, true, false},
      {"0.5 s not yet after two frames", 0.5f, cDialog::kCountdownClose, 2, 2, true, true, true},
      {"0 acts after one tick", 0.0f, cDialog::kCountdownHide, 1, 1, true, false, false},
      {"a negative duration counts as 0", -250.0f, cDialog::kCountdownHide, 1, 1, true, false, false},
      {"a finished countdown ignores ticks", 0.3f, cDialog::kCountdownHide, 6, 2, true, false, false},
      {"action 0 only stops", 0.2f, cDialog::kCountdownNothing, 4, 1, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* d = new ProbeDialog(50);
    pushDialog(d);
    d->startCountdown(c.duration, c.action);
    for (int i = 0; i < c.frames; ++i) onGameFrameMove(0, 0.2f);
    EXPECT_EQ(d->ticks, c.ticks);
    EXPECT_EQ(currentDialog() == d, c.onStack);
    if (c.onStack) {
      EXPECT_EQ(d->isVisible(), c.visible);
      EXPECT_EQ(d->countdownRunning(), c.running);
    }
    clearDialogStack();
  }
}

TEST_F(DialogBase, OnlyTheCurrentDialogCountsDown) {
  auto* below = new ProbeDialog(50);
  pushDialog(below);
  below->startCountdown(0.1f, cDialog::kCountdownClose);
  auto* above = new ProbeDialog(51);
  pushDialog(above);
  for (int i = 0; i < 5; ++i) step(0.2f);
  EXPECT_EQ(below->ticks, 0);
  EXPECT_TRUE(below->countdownRunning());
  popDialogs(1);
  step(0.2f);
  EXPECT_EQ(currentDialog(), nullptr);
}

TEST_F(DialogBase, APositiveIdGetsADraggableFrameAndNoneOtherwise) {
  for (int id : {-1, 0, 5}) {
    SCOPED_TRACE(id);
    cDialog d(id, 10, 10, 100, 100);
    CDXUTControl* frameControl = d.gui().getControl(id, DXUT_CONTROL_FRAME);
    if (id > 0) {
      ASSERT_NE(frameControl, nullptr);
      EXPECT_TRUE(frameControl->isDraggable());
    } else {
      EXPECT_EQ(frameControl, nullptr);
    }
    EXPECT_EQ(d.owner, nullptr);
    EXPECT_FALSE(d.countdownRunning());
  }
}

// Each way a dialog can close itself while its own code still runs: the
// dialog stays alive to the end of the pass and is deleted before the next
// render (AddressSanitizer catches a use after free).
TEST_F(DialogBase, ADialogClosingItselfIsDeletedBetweenPasses) {
  enum How { kClick, kKey, kCountdown, kOwnerAnswer };
  for (How how : {kClick, kKey, kCountdown, kOwnerAnswer}) {
    SCOPED_TRACE(static_cast<int>(how));
    int deleted = 0;
    auto* owner = new ProbeDialog(60, &deleted);
    pushDialog(owner);
    auto* d = new ProbeDialog(61, &deleted);
    pushDialog(d);
    if (how == kClick) click(10);
    if (how == kKey) key(13);
    if (how == kCountdown) {
      d->startCountdown(0.1f, cDialog::kCountdownClose);
      onGameFrameMove(0, 0.2f);
    }
    if (how == kOwnerAnswer) {
      // The answer reaches the owner, which closes the asking dialog.
      d->owner = owner;
      d->answerOwner(EVENT_BUTTON_CLICKED, 10, nullptr);
      EXPECT_EQ(owner->events, 1);
    }
    EXPECT_EQ(currentDialog(), owner);
    EXPECT_EQ(owner->topAgain, 1);
    if (how == kCountdown || how == kOwnerAnswer) {  // inside a pass: not yet deleted
      EXPECT_EQ(deleted, 0);
      EXPECT_EQ(retiredDialogCount(), 1u);
    }
    step();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(retiredDialogCount(), 0u);
    clearDialogStack();
    EXPECT_EQ(deleted, 2);
  }
}

TEST_F(DialogBase, EnterAndEscClickEvenADisabledButton) {
  auto* d = new ProbeDialog(50);
  d->closeOnClick = false;
  pushDialog(d);
  d->gui().setControlEnabled(10, false);
  key(13);
  key(27);
  key('A');
  EXPECT_EQ(d->keys, 2);
  EXPECT_EQ(d->events, 2);
  // A hidden dialog gets no keys: they go to the map.
  d->gui().setVisible(false);
  key(13);
  EXPECT_EQ(d->events, 2);
}

TEST_F(DialogBase, WaitingForAClosedDialogReturnsAtOnce) {
  auto* d = new ProbeDialog(50);
  pushDialog(d);
  std::atomic<bool> done{false};
  std::chrono::steady_clock::duration waited{};
  std::thread worker([&] {
    const auto start = std::chrono::steady_clock::now();
    waitUntilDialogClosed(d, "test");
    waited = std::chrono::steady_clock::now() - start;
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_FALSE(done.load());
  click(10);
  worker.join();
  EXPECT_LT(waited, std::chrono::milliseconds(300));  // one look after the click, not two
  const auto start = std::chrono::steady_clock::now();
  waitUntilDialogClosed(d, "test");  // already gone: no sleep
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

}  // namespace
