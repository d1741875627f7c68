#include "framework/dialog_stack.h"
#include "framework/game_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "framework/log_capture.h"
#include "support/game_lock.h"

using namespace vsk;
using vsk::testing::LogCapture;

namespace {

std::vector<std::string> g_events;
int g_inputResets = 0;

class TestDialog : public StackDialog {
 public:
  TestDialog(int id, std::string name) : StackDialog(id), name_(std::move(name)) {}
  ~TestDialog() override { g_events.push_back("delete " + name_); }
  void onTopAgain() override { g_events.push_back("top " + name_); }

 private:
  std::string name_;
};

class DialogStack : public ::testing::Test {
 protected:
  vsk::test::GameLockOn lockOn_;
  void SetUp() override {
    clearDialogStack();
    g_events.clear();
    g_inputResets = 0;
    setPointerInputReset([] { ++g_inputResets; });
  }
  void TearDown() override {
    clearDialogStack();
    setPointerInputReset(nullptr);
  }
  static std::vector<int> ids() {
    std::vector<int> out;
    for (StackDialog* d : dialogStackCopy()) out.push_back(d->id());
    return out;
  }
};

}  // namespace

TEST_F(DialogStack, PushAndPopKeepTheCurrentDialogOnTop) {
  auto* a = new TestDialog(10, "a");
  auto* b = new TestDialog(20, "b");
  auto* c = new TestDialog(30, "c");
  pushDialog(a);
  pushDialog(b);
  pushDialog(c, -1);  // one below the top
  EXPECT_EQ(ids(), (std::vector<int>{10, 30, 20}));
  EXPECT_EQ(currentDialog(), b);
  popDialogs(1);
  EXPECT_EQ(currentDialog(), c);
  // A popped dialog is retired: deleted between passes of the main loop.
  EXPECT_EQ(g_events, (std::vector<std::string>{"top c"}));
  EXPECT_EQ(retiredDialogCount(), 1u);
  deleteRetiredDialogs();
  EXPECT_EQ(g_events, (std::vector<std::string>{"top c", "delete b"}));
  EXPECT_EQ(retiredDialogCount(), 0u);
  g_events.clear();
  popDialogs(-1);
  EXPECT_EQ(currentDialog(), nullptr);
  deleteRetiredDialogs();
  EXPECT_EQ(g_events, (std::vector<std::string>{"top a", "delete c", "delete a"}));
  EXPECT_EQ(g_inputResets, 5);
}

TEST_F(DialogStack, OffsetsBelowTheBottomInsertAtTheBottom) {
  auto* a = new TestDialog(1, "a");
  pushDialog(a, -1);  // empty stack: at the bottom, and current
  EXPECT_EQ(currentDialog(), a);
  auto* b = new TestDialog(2, "b");
  pushDialog(b, -7);
  EXPECT_EQ(ids(), (std::vector<int>{2, 1}));
  EXPECT_EQ(currentDialog(), a);
}

TEST_F(DialogStack, EmptyAndZeroPopsOnlyResetTheInput) {
  popDialogs(3);
  EXPECT_EQ(g_inputResets, 1);
  pushDialog(new TestDialog(1, "a"));
  g_inputResets = 0;
  popDialogs(0);
  EXPECT_EQ(g_inputResets, 1);
  EXPECT_EQ(ids(), (std::vector<int>{1}));
  pushDialog(nullptr);  // a null push is an input reset only
  EXPECT_EQ(g_inputResets, 2);
  EXPECT_EQ(ids(), (std::vector<int>{1}));
}

TEST_F(DialogStack, PopToIdAndFindWithTwoDialogsOfOneId) {
  auto* lower = new TestDialog(5, "lower");
  pushDialog(lower);
  pushDialog(new TestDialog(5, "upper"));
  pushDialog(new TestDialog(6, "top"));
  EXPECT_EQ(findDialogOnStack(5), lower);
  EXPECT_EQ(findDialogOnStack(99), nullptr);

  g_inputResets = 0;
  popDialogsToId(99);  // not on the stack: nothing at all, the input included
  EXPECT_EQ(g_inputResets, 0);
  EXPECT_EQ(ids(), (std::vector<int>{5, 5, 6}));

  popDialogsToId(5);
  EXPECT_EQ(ids(), (std::vector<int>{5}));
  EXPECT_EQ(currentDialog(), lower);
  deleteRetiredDialogs();
  EXPECT_EQ(g_events, (std::vector<std::string>{"top upper", "top lower", "delete top", "delete upper"}));
}

// A dialog closed from the middle leaves the others in order (the top told
// nothing: it stays on top); one sunk goes under all the others, and the one
// then on top is told so; neither finds a dialog that is not on the stack.
TEST_F(DialogStack, CloseFromTheMiddleAndSinkToTheBottom) {
  auto* a = new TestDialog(1, "a");
  auto* b = new TestDialog(2, "b");
  auto* c = new TestDialog(3, "c");
  for (StackDialog* d : {static_cast<StackDialog*>(a), static_cast<StackDialog*>(b), static_cast<StackDialog*>(c)})
    pushDialog(d);
  EXPECT_TRUE(closeDialog(b));
  EXPECT_EQ(ids(), (std::vector<int>{1, 3}));
  EXPECT_EQ(currentDialog(), c);
  EXPECT_FALSE(closeDialog(b)) << "retired already";
  deleteRetiredDialogs();
  EXPECT_EQ(g_events, (std::vector<std::string>{"delete b"}));

  g_events.clear();
  EXPECT_TRUE(sinkDialog(c));
  EXPECT_EQ(ids(), (std::vector<int>{3, 1}));
  EXPECT_EQ(currentDialog(), a);
  EXPECT_EQ(g_events, (std::vector<std::string>{"top a"}));
  EXPECT_TRUE(sinkDialog(c)) << "at the bottom already";
  EXPECT_EQ(ids(), (std::vector<int>{3, 1}));
  TestDialog stranger(9, "stranger");
  EXPECT_FALSE(sinkDialog(&stranger));
  EXPECT_FALSE(closeDialog(&stranger));
  EXPECT_TRUE(closeDialog(a));  // the top: as a pop
  EXPECT_EQ(currentDialog(), c);
  EXPECT_EQ(ids(), (std::vector<int>{3}));
  g_events.clear();
}

TEST_F(DialogStack, NegativeIdTopGetsAPlaceholderAndIsNeverDeleted) {
  TestDialog panel(-1, "panel");  // owned by the game, not by the stack
  pushDialog(new TestDialog(3, "a"));
  pushDialog(&panel);
  ASSERT_NE(currentDialog(), nullptr);
  EXPECT_EQ(currentDialog()->id(), 675);
  EXPECT_EQ(findDialogOnStack(675), nullptr);  // the placeholder is not on the stack

  popDialogs(1);  // takes the panel off without deleting it
  EXPECT_EQ(ids(), (std::vector<int>{3}));
  EXPECT_EQ(currentDialog()->id(), 3);
  EXPECT_EQ(g_events, (std::vector<std::string>{"top a"}));

  pushDialog(&panel);
  closeTopDialogLocked();  // the same for the locked close
  EXPECT_EQ(ids(), (std::vector<int>{3}));
  EXPECT_EQ(currentDialog()->id(), 3);
  g_events.clear();
  closeTopDialogLocked();  // no onTopAgain
  EXPECT_EQ(currentDialog(), nullptr);
  deleteRetiredDialogs();
  EXPECT_EQ(g_events, (std::vector<std::string>{"delete a"}));
}

TEST_F(DialogStack, GameLockLogsNestedReleasesAndIgnoresReleasesWhenOff) {
  LogCapture log;
  acquireGameLock("outer", "open");
  acquireGameLock("inner", "open");
  EXPECT_EQ(gameLockCount(), 2);
  releaseGameLock("inner", "close");
  releaseGameLock("outer", "close");
  EXPECT_EQ(gameLockCount(), 0);
  auto lines = log.take();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].rfind("AC:outer:open (thread: ", 0), 0u);
  EXPECT_EQ(lines[2].rfind("RC:inner:close (thread: ", 0), 0u);
  EXPECT_EQ(lines[3], "LCS przy C != 1");
  EXPECT_EQ(lines[4].rfind("RC:outer:close ", 0), 0u);

  acquireGameLock(nullptr, 0);
  setGameLockOn(false);
  releaseGameLock("file", "off");  // off: nothing logged, nothing changed
  EXPECT_EQ(gameLockCount(), 1);
  EXPECT_TRUE(log.take().empty());
  setGameLockOn(true);
  releaseGameLock(nullptr, 0);
  EXPECT_EQ(gameLockCount(), 0);
}

// An action named by its source logs its take like a named take, nested or
// not; an action without one takes the lock once and logs nothing.
TEST_F(DialogStack, AnActionWithASourceLogsItsTakeEvenWhenNested) {
  LogCapture log;
  {
    GameAction outer("outer");
    EXPECT_EQ(gameLockCount(), 1);
    {
      GameAction plain("plain");
      EXPECT_EQ(gameLockCount(), 1);  // nested without a source: nothing more
      GameAction named("named", "src", "named step");
      EXPECT_EQ(gameLockCount(), 2);
      EXPECT_STREQ(currentGameAction(), "outer");
    }
    EXPECT_EQ(gameLockCount(), 1);
  }
  EXPECT_EQ(gameLockCount(), 0);
  {
    GameAction alone("alone", "top", "alone");
    EXPECT_EQ(gameLockHeldHere(), 1);
  }
  EXPECT_EQ(currentGameAction(), nullptr);
  auto lines = log.take();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].rfind("AC:src:named step (thread: ", 0), 0u);
  EXPECT_EQ(lines[1].rfind("RC:src:named step (thread: ", 0), 0u);
  EXPECT_EQ(lines[2], "LCS przy C != 1");
  EXPECT_EQ(lines[3].rfind("AC:top:alone ", 0), 0u);
  EXPECT_EQ(lines[4].rfind("RC:top:alone ", 0), 0u);

  setGameLockOn(false);  // off: the take is logged, nothing is held or given back
  {
    GameAction off("off", "file", "off");
    EXPECT_EQ(gameLockCount(), 0);
  }
  setGameLockOn(true);
  lines = log.take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("AC:file:off ", 0), 0u);
}

// Taking and giving back stay paired whatever the switch says in between.
TEST_F(DialogStack, AGuardGivesBackExactlyWhatItTook) {
  setGameLockOn(false);
  {
    GameLockGuard off;  // took nothing
    EXPECT_FALSE(off.took());
    setGameLockOn(true);
  }  // gives nothing back
  EXPECT_EQ(gameLockCount(), 0);
  releaseGameLock(nullptr, 0);  // nothing held here: nothing to give back
  EXPECT_EQ(gameLockCount(), 0);
  {
    GameLockGuard on;
    EXPECT_TRUE(on.took());
    setGameLockOn(false);
  }  // given back though the switch went off
  EXPECT_EQ(gameLockCount(), 0);
  setGameLockOn(true);
  // Another thread gets the lock at once: nothing stayed held.
  std::thread other([] { GameLockGuard lock; EXPECT_EQ(gameLockCount(), 1); });
  other.join();
}

TEST_F(DialogStack, WorkerPushesAndWaitsWhileTheMainThreadPops) {
  auto* d = new TestDialog(42, "worker's");
  std::atomic<bool> pushed{false}, returned{false};
  std::thread worker([&] {
    acquireGameLock(nullptr, 0);
    pushDialog(d);
    releaseGameLock(nullptr, 0);
    pushed = true;
    waitUntilDialogClosed(d, "test");
    returned = true;
  });
  while (!pushed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the worker is in its wait now
  EXPECT_FALSE(returned);
  {
    // The main thread gets the lock while the worker waits.
    GameLockGuard lock;
    EXPECT_EQ(currentDialog(), d);
    popDialogs(1);
  }
  worker.join();
  EXPECT_TRUE(returned);
  EXPECT_EQ(currentDialog(), nullptr);
  EXPECT_EQ(gameLockCount(), 0);
}

TEST_F(DialogStack, TwoThreadsChangingTheStackAtOnceLoseNothing) {
  constexpr int kEach = 300;
  auto churn = [](int base) {
    for (int i = 0; i < kEach; ++i) {
      pushDialog(new TestDialog(base + i, "x"));
      popDialogsToId(base + i);
    }
  };
  std::thread t(churn, 10000);
  churn(20000);
  t.join();
  EXPECT_TRUE(dialogStackCopy().empty());
  deleteRetiredDialogs();
  int deletes = 0;
  for (const auto& e : g_events) deletes += e == "delete x";
  EXPECT_EQ(deletes, 2 * kEach);  // every dialog deleted exactly once
}
