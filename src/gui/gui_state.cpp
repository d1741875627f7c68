/*
 * Holds the toolkit's shared state and connects it to the framework. One GuiState is made on first
 * use and reached through guiState(); it owns the hint box, the drag flags and the id index, which
 * guards its entries with its own mutex. The installed hooks look the state up each time they run,
 * so they keep working after resetGuiState().
 */
#include "gui/gui_state.h"

#include "framework/dialog_stack.h"
#include "framework/framework.h"
#include "gui/skin.h"
#include "platform/app.h"

namespace vsk {

// A mutex cannot be copied, so only the entries are taken, under the source's lock; the new index
// starts with a fresh mutex.
ControlIdIndex::ControlIdIndex(const ControlIdIndex& other) {
  const std::lock_guard lock(other.mutex_);
  entries_ = other.entries_;
}

ControlIdIndex& ControlIdIndex::operator=(const ControlIdIndex& other) {
  if (this != &other) {
    // Both locks are taken together, so two threads assigning in opposite directions cannot
    // deadlock. The self check above is needed because one mutex must not be locked twice.
    const std::scoped_lock lock(mutex_, other.mutex_);
    entries_ = other.entries_;
  }
  return *this;
}

void ControlIdIndex::add(int id, CDXUTControl* control) {
  const std::lock_guard lock(mutex_);
  // A multimap puts an equal key after the existing ones, which gives find() its oldest-first
  // order.
  entries_.emplace(id, control);
}

void ControlIdIndex::remove(int id, const CDXUTControl* control) {
  const std::lock_guard lock(mutex_);
  auto [first, last] = entries_.equal_range(id);
  for (auto it = first; it != last; ++it) {
    // Controls may share an id, so the pointer decides which entry goes. The loop ends at once
    // because erasing invalidates the iterator; an unknown pair changes nothing.
    if (it->second == control) {
      entries_.erase(it);
      return;
    }
  }
}

std::vector<CDXUTControl*> ControlIdIndex::find(int id) const {
  const std::lock_guard lock(mutex_);
  // Returning a copy lets the caller work without the lock held. The index does not own the
  // controls, so the copy does not keep them alive.
  std::vector<CDXUTControl*> out;
  auto [first, last] = entries_.equal_range(id);
  for (auto it = first; it != last; ++it) out.push_back(it->second);
  return out;
}

GuiState::GuiState()
    : clock([] { return monotonicSeconds(); }), keyDown([](unsigned vk) { return app().isKeyDown(vk); }) {}

GuiState& guiState() {
  static GuiState* state = new GuiState();  // lives to process exit
  return *state;
}

// Assigns into the existing object, so references obtained earlier from guiState() remain valid.
void resetGuiState() { guiState() = GuiState(); }

void cancelControlDrag() {
  GuiState& g = guiState();
  g.controlDragging = false;
  g.dragStartX = g.dragStartY = 0;
}

void installGuiFrameworkHooks() {
  FrameworkHooks& h = frameworkHooks();
  h.trackMouse = [](bool left, bool right, int x, int y) { guiState().hintBox.onMouse(left, right, x, y); };
  h.hintBoxUpdate = [](float) { guiState().hintBox.update(); };
  h.rightDragging = [] { return guiState().hintBox.rightDragging(); };
  h.rightDragReleased = [] { return guiState().hintBox.rightReleased(); };
  h.rightDragOffset = [](int& dx, int& dy) {
    dx = guiState().hintBox.rightDragX();
    dy = guiState().hintBox.rightDragY();
  };
  h.setHoverable = [](cHoverable* object) { guiState().hintBox.setHoverable(object); };
  h.cancelControlDrag = [] { cancelControlDrag(); };
  // The skin's fonts follow the device; a hook set before keeps running.
  auto chain = [](std::function<void()> before, long (CDXUTGuiResources::*op)()) {
    // The previous hook is held by value; by reference, the new hook would find itself in that
    // slot and call itself without end.
    return [before, op] {
      if (before) before();
      (CDXUTGuiResources::get().*op)();
    };
  };
  h.deviceCreated = chain(h.deviceCreated, &CDXUTGuiResources::onCreateDevice);
  h.deviceLost = chain(h.deviceLost, &CDXUTGuiResources::onLostDevice);
  h.deviceDestroyed = chain(h.deviceDestroyed, &CDXUTGuiResources::onDestroyDevice);
  setPointerInputReset([] {
    GuiState& g = guiState();
    g.hintBox.resetLeftButton();
    cancelControlDrag();
    g.hintBox.setControl(nullptr);
  });
  setHoverableReset([] { guiState().hintBox.setHoverable(nullptr); });
}

}  // namespace vsk
