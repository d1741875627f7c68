#pragma once
// Codes and the process-wide state of the GUI toolkit: the focused control,
// the control and caption drags, the control id index, the scroll-bar thumb
// drag, the tooltip box and the clock and key states the controls read.
//
// Dialogs may be built on the worker thread, under the game lock, which the
// frame render also holds. The main thread makes and deletes dialogs and
// menus without it too (input handlers, the end of a pass), so the
// structures both threads change, the control id index and the skin's fonts
// and textures (gui/skin.h), have a lock of their own. The focus, hover and drag state stay the main thread's: a dialog built
// on the worker does not take the focus, and one it pushes or pops leaves the
// reset of the drag and the hint box to the main thread.
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "gui/hint_box.h"

class CDXUTControl;

// Result codes of the toolkit's operations.
constexpr long S_OK = 0;
constexpr long E_FAIL = static_cast<long>(0x80004005L);
constexpr long E_INVALIDARG = static_cast<long>(0x80070057L);
constexpr long E_OUTOFMEMORY = static_cast<long>(0x8007000EL);

// Control type codes.
enum : int {
  DXUT_CONTROL_BUTTON = 0,
  DXUT_CONTROL_ICON = 1,
  DXUT_CONTROL_IMAGE = 2,
  DXUT_CONTROL_STATIC = 3,
  DXUT_CONTROL_CHECKBOX = 4,
  DXUT_CONTROL_RADIOBUTTON = 5,
  DXUT_CONTROL_COMBOBOX = 6,
  DXUT_CONTROL_SLIDER = 7,
  DXUT_CONTROL_EDITBOX = 8,
  DXUT_CONTROL_MEMO = 9,
  DXUT_CONTROL_LISTBOX = 11,
  DXUT_CONTROL_SCROLLBAR = 12,
  DXUT_CONTROL_FRAME = 13,
  DXUT_CONTROL_TABFRAME = 14,
  DXUT_CONTROL_PROGRESSBAR = 15,
};

// Events passed to a dialog's event callback.
enum : int {
  EVENT_BUTTON_CLICKED = 0x101,
  EVENT_COMBOBOX_SELECTION_CHANGED = 0x201,
  EVENT_RADIOBUTTON_CHANGED = 0x301,
  EVENT_CHECKBOX_CHANGED = 0x401,
  EVENT_SLIDER_VALUE_CHANGED = 0x501,
  EVENT_EDITBOX_STRING = 0x601,
  EVENT_EDITBOX_CHANGE = 0x602,
  EVENT_LISTBOX_ITEM_DBLCLK = 0x701,
  EVENT_LISTBOX_SELECTION = 0x702,
  EVENT_TAB_CHANGED = 0x801,
};

// Control states for the skin colours.
enum : int {
  DXUT_STATE_NORMAL = 0,
  DXUT_STATE_DISABLED = 1,
  DXUT_STATE_HIDDEN = 2,
  DXUT_STATE_FOCUS = 3,
  DXUT_STATE_MOUSEOVER = 4,
  DXUT_STATE_PRESSED = 5,
};

namespace vsk {

// Control id -> control, across all dialogs; several controls may share an
// id. Every operation takes the index's own lock (a leaf: nothing else is
// taken under it).
class ControlIdIndex {
 public:
  ControlIdIndex() = default;
  ControlIdIndex(const ControlIdIndex& other);
  ControlIdIndex& operator=(const ControlIdIndex& other);

  void add(int id, CDXUTControl* control);
  // Removes this control's own entry only.
  void remove(int id, const CDXUTControl* control);
  // The controls of the id, oldest first.
  std::vector<CDXUTControl*> find(int id) const;

 private:
  mutable std::mutex mutex_;
  std::multimap<int, CDXUTControl*> entries_;
};

struct GuiState {
  GuiState();

  CDXUTControl* focus = nullptr;  // the one control of any dialog with the keyboard focus
  double refreshTime = 0;         // raised by a device-settings change: dialogs refresh before drawing
  bool controlDragging = false;
  int dragStartX = 0, dragStartY = 0;  // 0, 0: no start point
  bool captionDrag = false;
  ControlIdIndex idIndex;
  bool thumbDragging = false;  // one scroll-bar thumb at a time
  int thumbGrabOffset = 0;
  bool comboPageSet = false;  // the first combo box drawn set its page size again
  bool listPageSet = false;   // likewise the first list box
  cHintBox hintBox;

  // Seconds of a monotonic clock, and whether a virtual key is held; tests
  // replace them.
  std::function<double()> clock;
  std::function<bool(unsigned)> keyDown;
  double now() const { return clock(); }
  bool isKeyDown(unsigned vk) const { return keyDown(vk); }

  // Caret blink period and lines per wheel notch.
  static constexpr double kCaretBlinkSeconds = 0.53;
  static constexpr int kWheelLines = 3;
};

// The process-wide GUI state. resetGuiState() puts it back to its start
// (tests; the clock and key functions return to the application's).
GuiState& guiState();
void resetGuiState();

// Ends a control drag and forgets its start point.
void cancelControlDrag();

// Plugs the hint box and the drag reset into the framework's hooks and the
// dialog stack.
void installGuiFrameworkHooks();

}  // namespace vsk
