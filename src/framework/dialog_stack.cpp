#include "framework/dialog_stack.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "core/fatal.h"
#include "core/format.h"
#include "core/log.h"
#include "core/stop_request.h"
#include "platform/app.h"
#include "framework/game_lock.h"
#include "framework/worker_thread.h"

namespace vsk {
namespace {

constexpr int kPlaceholderId = 675;

// The placeholder standing for a negative-id top entry.
class PlaceholderDialog : public StackDialog {
 public:
  PlaceholderDialog() : StackDialog(kPlaceholderId) {}
};

std::vector<StackDialog*> g_stack;
// Dialogs taken off the stack and not yet deleted: a dialog may close itself
// from one of its own handlers, so the main loop deletes them between passes.
std::vector<StackDialog*> g_retired;
// Wakes a worker waiting for a dialog when an entry leaves the stack.
std::mutex g_leftMutex;
std::condition_variable g_left;
std::uint64_t g_leftCount = 0;  // under g_leftMutex
// Changed under the game lock; read by the main thread's input handlers
// without it, so each pointer is one atomic word.
std::atomic<StackDialog*> g_current{nullptr};
PlaceholderDialog* g_placeholder = nullptr;  // == g_current when it stands in
std::array<std::atomic<HudPanel*>, kPanelCount> g_panels{};

void (*g_inputReset)() = nullptr;
void (*g_hoverableReset)() = nullptr;
// The pointer, drag and hint box state is the main thread's, which reads and
// writes it without the game lock: a push or pop on the worker leaves its
// resets here, and the main thread applies them before its next message or
// frame (applyPendingPointerResets).
std::atomic<bool> g_inputResetPending{false};
std::atomic<bool> g_hoverableResetPending{false};

// The stack operations' own hold of the game lock.
using StackLock = GameLockQuietHold;

void resetPointerInput() {
  if (onWorkerThread()) g_inputResetPending = true;
  else if (auto f = g_inputReset) f();
}

void resetHoverableOfPush() {
  if (onWorkerThread()) g_hoverableResetPending = true;
  else if (auto f = g_hoverableReset) f();
}

// The current dialog after a change: the top entry, or a placeholder over a
// negative-id one. A placeholder that no longer stands in is deleted.
void updateCurrent() {
  StackDialog* top = g_stack.empty() ? nullptr : g_stack.back();
  if (top && top->id() < 0) {
    if (!g_placeholder) g_placeholder = new PlaceholderDialog();
    g_current = g_placeholder;
  } else {
    g_current = top;  // first, so that no reader finds a deleted placeholder
    delete g_placeholder;
    g_placeholder = nullptr;
  }
  // A dialog pushed or taken off by the worker shows at once.
  app().requestFrame();
}

// Removes the top entry: a placeholder takes the negative-id entry under it
// off the stack without deleting it; a real dialog is retired.
void removeTop() {
  if (g_current.load() == g_placeholder && g_placeholder) {
    delete g_placeholder;
    g_placeholder = nullptr;
    if (!g_stack.empty()) g_stack.pop_back();
  } else {
    StackDialog* d = g_current.load();
    if (!g_stack.empty() && g_stack.back() == d) g_stack.pop_back();
    else g_stack.erase(std::remove(g_stack.begin(), g_stack.end(), d), g_stack.end());
    if (d) g_retired.push_back(d);
  }
  g_current = nullptr;
  app().requestFrame();
  {
    std::lock_guard lock(g_leftMutex);
    ++g_leftCount;
  }
  g_left.notify_all();
}

}  // namespace

void pushDialog(StackDialog* dialog, int offset) {
  StackLock lock;
  resetPointerInput();
  if (!dialog) return;
  long pos = static_cast<long>(g_stack.size()) + std::min(offset, 0);
  if (pos < 0) pos = 0;
  g_stack.insert(g_stack.begin() + pos, dialog);
  updateCurrent();
  resetHoverableOfPush();
}

void popDialogs(int n) {
  StackLock lock;
  resetPointerInput();
  while (g_current.load() && (n > 0 || n == -1)) {
    removeTop();
    if (n > 0) --n;
    if (!g_stack.empty()) {
      updateCurrent();
      g_current.load()->onTopAgain();
    }
  }
}

bool popDialogIfCurrent(const StackDialog* dialog) {
  StackLock lock;
  if (!dialog || g_current.load() != dialog) return false;
  popDialogs(1);
  return true;
}

bool closeDialog(const StackDialog* dialog) {
  StackLock lock;
  if (!dialog) return false;
  if (g_current.load() == dialog) {
    popDialogs(1);
    return true;
  }
  const auto at = std::find(g_stack.begin(), g_stack.end(), dialog);
  if (at == g_stack.end()) return false;
  resetPointerInput();
  g_retired.push_back(*at);
  g_stack.erase(at);
  updateCurrent();
  {
    std::lock_guard left(g_leftMutex);
    ++g_leftCount;
  }
  g_left.notify_all();
  return true;
}

bool sinkDialog(const StackDialog* dialog) {
  StackLock lock;
  const auto at = std::find(g_stack.begin(), g_stack.end(), dialog);
  if (at == g_stack.end()) return false;
  if (at == g_stack.begin()) return true;
  StackDialog* d = *at;
  const bool wasTop = g_stack.back() == d;
  resetPointerInput();
  g_stack.erase(at);
  g_stack.insert(g_stack.begin(), d);
  updateCurrent();
  if (StackDialog* top = g_current.load(); wasTop && top) top->onTopAgain();
  return true;
}

void popDialogsToId(int id) {
  StackLock lock;
  for (size_t i = g_stack.size(); i-- > 0;) {
    if (g_stack[i]->id() == id) {
      popDialogs(static_cast<int>(g_stack.size() - i));
      return;
    }
  }
}

StackDialog* findDialogOnStack(int id) {
  StackLock lock;
  for (StackDialog* d : g_stack)
    if (d->id() == id) return d;
  return nullptr;
}

void waitUntilDialogClosed(const StackDialog* dialog, const char*) {
  const WorkerWaitsFor wait(RoundPart::kDialogs);  // the main thread closes the dialog meanwhile
  for (;;) {
    std::uint64_t seen = 0;
    {
      std::lock_guard lock(g_leftMutex);
      seen = g_leftCount;
    }
    acquireGameLock("framework", "is the dialog open");
    bool found = std::find(g_stack.begin(), g_stack.end(), dialog) != g_stack.end();
    releaseGameLock("framework", "is the dialog open");
    // A stopping worker leaves the dialog to the main thread.
    if (!found || workerStopRequested()) return;
    // 100 ms a look, or sooner when a dialog leaves the stack.
    std::unique_lock lock(g_leftMutex);
    g_left.wait_for(lock, std::chrono::milliseconds(100), [&] { return g_leftCount != seen; });
  }
}

void closeTopDialogLocked() {
  StackLock lock;
  enterNetworkLock("PBEMThread", "close the top dialog");
  if (g_current.load()) {
    removeTop();
    updateCurrent();
  }
  leaveNetworkLock("PBEMThread", "close the top dialog");
}

void deleteRetiredDialogs() {
  std::vector<StackDialog*> retired;
  {
    StackLock lock;
    retired.swap(g_retired);
  }
  for (StackDialog* d : retired) delete d;
}

size_t retiredDialogCount() {
  StackLock lock;
  return g_retired.size();
}

StackDialog* currentDialog() { return g_current.load(); }

std::vector<StackDialog*> dialogStackCopy() {
  StackLock lock;
  return g_stack;
}

void clearDialogStack() {
  StackLock lock;
  delete g_placeholder;
  g_placeholder = nullptr;
  for (StackDialog* d : g_stack)
    if (d->id() >= 0) delete d;  // negative ids are panels the game owns
  g_stack.clear();
  g_current = nullptr;
  for (StackDialog* d : g_retired) delete d;
  g_retired.clear();
  g_inputResetPending = false;
  g_hoverableResetPending = false;
}

void applyPendingPointerResets() {
  if (g_inputResetPending.load(std::memory_order_relaxed) && g_inputResetPending.exchange(false))
    if (auto f = g_inputReset) f();
  if (g_hoverableResetPending.load(std::memory_order_relaxed) && g_hoverableResetPending.exchange(false))
    if (auto f = g_hoverableReset) f();
}

void setPointerInputReset(void (*reset)()) { g_inputReset = reset; }
void setHoverableReset(void (*reset)()) { g_hoverableReset = reset; }
void resetHoverable() {
  if (auto f = g_hoverableReset) f();
}

HudPanel* panel(Panel which) { return g_panels[static_cast<size_t>(which)].load(); }

void setPanel(Panel which, HudPanel* p) {
  StackLock lock;
  g_panels[static_cast<size_t>(which)] = p;
}

void clearPanels() {
  StackLock lock;
  for (auto& p : g_panels) p.store(nullptr);
}

}  // namespace vsk
