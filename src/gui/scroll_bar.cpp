/*
 * Implements three controls that turn mouse and key messages into a number: a scroll bar with the
 * first visible index, a slider with a value in a range, and a combo box with the chosen item of a
 * drop-down list. The scroll bar works inside a list control, which sets its range and page size,
 * offers it input first and reads the position back. It sends no event of its own, whereas the
 * slider and the combo box report changes to the dialog. Hit tests use the rectangles from the
 * last layout, and for combo box items those from the last render(), so layout and drawing have to
 * come before input.
 */
#include "gui/scroll_bar.h"

#include <algorithm>
#include <cstdint>

#include "gui/dialog.h"
#include "platform/app.h"

using vsk::guiState;
namespace msg = vsk::msg;
namespace vk = vsk::vk;

namespace {
void capture(bool on) { vsk::app().setMouseCapture(on); }
// Added to the elapsed time so that a wait which rounding leaves a hair short still counts as
// over.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

// ---- Scroll bar ---------------------------------------------------------------

CDXUTScrollBar::CDXUTScrollBar(CDXUTDialog* dialog) : CDXUTControl(dialog) { type_ = DXUT_CONTROL_SCROLLBAR; }

// The drag flag is shared GUI state: a bar destroyed in the middle of a drag would otherwise leave
// it set.
CDXUTScrollBar::~CDXUTScrollBar() {
  if (dragging_) guiState().thumbDragging = false;
}

// The arrow buttons are squares as tall as the bar is wide, and the track is what remains between
// them. The thumb comes last because it is computed from the track.
void CDXUTScrollBar::updateRects() {
  CDXUTControl::updateRects();
  up_ = GuiRect{bounding_.left, bounding_.top, bounding_.right, bounding_.top + width_};
  down_ = GuiRect{bounding_.left, bounding_.bottom - width_, bounding_.right, bounding_.bottom};
  track_ = GuiRect{bounding_.left, up_.bottom, bounding_.right, down_.top};
  updateThumbRect();
}

// Keeps the last page full: for the range 0 to 20 with a page of 8, position 15 becomes 12. If the
// page covers the whole range, the position is the start.
void CDXUTScrollBar::cap() {
  if (position_ < start_ || pageSize_ >= end_ - start_) position_ = start_;
  else if (position_ + pageSize_ > end_) position_ = end_ - pageSize_;
}

void CDXUTScrollBar::setTrackRange(int start, int end) {
  start_ = start;
  end_ = end;
  cap();
  updateThumbRect();
}

void CDXUTScrollBar::scroll(int delta) {
  position_ += delta;
  cap();
  updateThumbRect();
}

// Scrolls no further than needed: with a page of 5 at position 0, index 7 moves the position to 3.
// An index already on the page changes nothing, and one outside the items is first brought to the
// nearest end.
void CDXUTScrollBar::showItem(int index) {
  index = std::max(0, std::min(index, end_ - 1));
  if (index < position_) position_ = index;
  else if (index >= position_ + pageSize_) position_ = index - pageSize_ + 1;
  updateThumbRect();
}

// The thumb's share of the track is the page's share of the range, but at least 8 pixels. With a
// track of 200, a range of 100 and a page of 20 it is 40 tall and has 160 pixels of room, so
// position 40 puts it 40 * 160 / 80 = 80 below the top.
void CDXUTScrollBar::updateThumbRect() {
  const long long range = static_cast<long long>(end_) - start_;
  // Also guarantees that the divisor range - pageSize_ below is above zero.
  if (range > pageSize_) {
    const long long trackHeight = track_.height();
    const int thumbHeight = static_cast<int>(std::max<long long>(trackHeight * pageSize_ / range, 8));
    const long long room = trackHeight - thumbHeight;
    const int top = track_.top + static_cast<int>((static_cast<long long>(position_) - start_) * room / (range - pageSize_));
    thumb_ = GuiRect{track_.left, top, track_.right, top + thumbHeight};
    showThumb_ = true;
  } else {
    thumb_ = GuiRect{track_.left, track_.top, track_.right, track_.top};
    // Everything fits on one page: handleMouse() then declines each message and render() shows the
    // disabled state.
    showThumb_ = false;
  }
}

bool CDXUTScrollBar::handleMouse(std::uint32_t m, int x, int y, std::uintptr_t, std::intptr_t) {
  if (!showThumb_) return false;
  // Kept for autoRepeat(), which runs between messages and needs to know where the pointer is.
  lastX_ = x;
  lastY_ = y;
  vsk::GuiState& g = guiState();
  switch (m) {
    case msg::LButtonDown:
    case msg::LButtonDblClk: {
      if (ptInRect(up_, x, y)) {
        capture(true);
        if (position_ > start_) scroll(-1);
        // 1 and 2 mean the up or down arrow was just pressed; autoRepeat() raises them to 3 and 4
        // once repeating has begun.
        arrow_ = 1;
        arrowTime_ = g.now();
        return true;
      }
      if (ptInRect(down_, x, y)) {
        capture(true);
        if (position_ + pageSize_ < end_) scroll(1);
        arrow_ = 2;
        arrowTime_ = g.now();
        return true;
      }
      if (ptInRect(thumb_, x, y)) {
        capture(true);
        g.thumbDragging = dragging_ = true;
        // Remembers where the thumb was gripped, so that it does not jump to put its top under the
        // pointer.
        g.thumbGrabOffset = y - thumb_.top;
        return true;
      }
      if (x >= thumb_.left && x < thumb_.right) {
        if (y >= track_.top && y < thumb_.top) {
          capture(true);
          // A click beside the thumb moves a page less one row, so one row stays in view: a page
          // of 10 scrolls by 9.
          scroll(-(pageSize_ - 1));
          return true;
        }
        if (y >= thumb_.bottom && y < track_.bottom) {
          capture(true);
          scroll(pageSize_ - 1);
          return true;
        }
      }
      return false;
    }
    case msg::MouseMove: {
      if (!(dragging_ && g.thumbDragging)) return false;
      const int h = thumb_.height();
      int top = y - g.thumbGrabOffset;
      // The bottom limit is applied first and the top limit second, so the top wins if the thumb
      // is taller than the track.
      if (top + h > track_.bottom) top = track_.bottom - h;
      if (top < track_.top) top = track_.top;
      thumb_ = GuiRect{thumb_.left, top, thumb_.right, top + h};
      // The thumb follows the pointer pixel by pixel while the position takes the nearest whole
      // step, by adding half a step before dividing. With 80 steps over 160 pixels, an offset of
      // 79 gives (79 + 1) * 80 / 160 = 40, and 78 gives 39.
      const long long maxFirst = static_cast<long long>(end_) - pageSize_ - start_;
      const long long maxThumb = static_cast<long long>(track_.height()) - h;
      // A track with no room for the thumb to move keeps the position.
      if (maxFirst > 0 && maxThumb > 0)
        position_ = start_ + static_cast<int>((top - track_.top + maxThumb / (2 * maxFirst)) * maxFirst / maxThumb);
      return true;
    }
    case msg::LButtonUp:
      if (dragging_) g.thumbDragging = false;
      dragging_ = false;
      capture(false);
      // Snaps the freely dragged thumb to the place that belongs to the position reached.
      updateThumbRect();
      arrow_ = 0;
      // Left unhandled on purpose of the protocol with the owner: a list box ends its own
      // selection drag on the same message.
      return false;
    default:
      return false;
  }
}

void CDXUTScrollBar::autoRepeat() {
  if (arrow_ == 0) return;
  vsk::app().frameDueIn(0);  // an arrow held down repeats in frames
  const bool up = arrow_ == 1 || arrow_ == 3;
  // Leaving the arrow pauses the repeat without ending it; it goes on when the pointer returns
  // with the button still held.
  if (!ptInRect(up ? up_ : down_, lastX_, lastY_)) return;
  const double now = guiState().now();
  // The first repeat waits 0.33 seconds and later ones 0.05. One call scrolls by at most one row,
  // however long the frame took.
  const double wait = arrow_ <= 2 ? 0.33 : 0.05;
  if (now - arrowTime_ + kTimeEpsilon < wait) return;
  scroll(up ? -1 : 1);
  if (arrow_ <= 2) arrow_ += 2;
  arrowTime_ = now;
}

void CDXUTScrollBar::render(float elapsed) {
  if (!dialog_) return;
  // Runs before drawing so that this frame already shows the moved thumb. As the repeat is driven
  // from here, it stops while the owner does not render the bar.
  autoRepeat();
  int state = DXUT_STATE_NORMAL;
  if (!visible_) state = DXUT_STATE_HIDDEN;
  else if (!enabled_ || !showThumb_) state = DXUT_STATE_DISABLED;
  else if (mouseOver_) state = DXUT_STATE_MOUSEOVER;
  else if (hasFocus_) state = DXUT_STATE_FOCUS;
  for (CDXUTSkinElement& e : elements_) e.textureColor.blend(state, elapsed, 0.8f);
  dialog_->drawSprite(getElement(1), track_);
  dialog_->drawSprite(getElement(0), up_);
  dialog_->drawSprite(getElement(2), down_);
  dialog_->drawSprite(getElement(3), thumb_);
}

// ---- Slider ---------------------------------------------------------------------

CDXUTSlider::CDXUTSlider(CDXUTDialog* dialog) : CDXUTControl(dialog) { type_ = DXUT_CONTROL_SLIDER; }

void CDXUTSlider::updateRects() {
  CDXUTControl::updateRects();
  // An empty range keeps the thumb at the start instead of dividing by zero.
  thumbOffset_ = max_ == min_ ? 0
                              : static_cast<int>(static_cast<long long>(width_ - 20) * (static_cast<long long>(value_) - min_) /
                                                 (static_cast<long long>(max_) - min_));
  // The thumb is 10 wide with 5 pixels free at either end, hence the travel of width_ - 20. With
  // width 120, range 0 to 10 and value 5 the offset is 100 * 5 / 10 = 50.
  const int left = bounding_.left + 5 + thumbOffset_;
  thumb_ = GuiRect{left, bounding_.top, left + 10, bounding_.bottom};
}

void CDXUTSlider::setValue(int value) {
  // std::clamp needs its lower bound first, so the limits are ordered here and a range given
  // backwards still works. No event is sent.
  value_ = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
  updateRects();
}

void CDXUTSlider::setRange(int minimum, int maximum) {
  min_ = minimum;
  max_ = maximum;
  const int clamped = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
  if (clamped != value_) {
    value_ = clamped;
    updateRects();
    // Sent if the new range forced the value to change, and marked as not made by the user.
    if (dialog_) dialog_->sendEvent(EVENT_SLIDER_VALUE_CHANGED, false, this);
  } else {
    updateRects();
  }
}

void CDXUTSlider::setValueInternal(int value, bool byUser, bool notify) {
  value = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
  // Dragging produces many moves that map to the same value; returning here keeps them from
  // sending an event each.
  if (value == value_) {
    updateRects();
    return;
  }
  value_ = value;
  updateRects();
  if (notify && dialog_) dialog_->sendEvent(EVENT_SLIDER_VALUE_CHANGED, byUser, this);
}

int CDXUTSlider::valueFromPos(int p) const {
  // A slider with no track to speak of answers its minimum (no division by zero).
  if (width_ <= 20) return min_;
  const double v = min_ + 0.5 + static_cast<double>(static_cast<long long>(max_) - min_) * p / (width_ - 20);
  // Casting a double outside the range of int is undefined, so both ends are caught before the
  // cast.
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return static_cast<int>(-2147483647 - 1);
  return static_cast<int>(v);
}

bool CDXUTSlider::handleKeyboard(std::uint32_t m, std::uintptr_t wParam, std::intptr_t) {
  if (!enabled_ || !visible_ || m != msg::KeyDown) return false;
  switch (wParam) {
    case vk::Next:
    case vk::Right:
    case vk::Down:
      // Adding 1 to the largest int would overflow before setValueInternal() could clamp it, so
      // the value is passed unchanged there.
      setValueInternal(value_ == 2147483647 ? value_ : value_ + 1, true);
      return true;
    case vk::Prior:
    case vk::Left:
    case vk::Up:
      setValueInternal(value_ == static_cast<int>(-2147483647 - 1) ? value_ : value_ - 1, true);
      return true;
    case vk::Home:
      setValueInternal(min_, true);
      return true;
    case vk::End:
      setValueInternal(max_, true);
      return true;
    default:
      return false;
  }
}

bool CDXUTSlider::handleMouse(std::uint32_t m, int x, int y, std::uintptr_t, std::intptr_t) {
  if (!enabled_ || !visible_ || !dialog_) return false;
  switch (m) {
    case msg::LButtonDown:
    case msg::LButtonDblClk:
      if (ptInRect(thumb_, x, y)) {
        pressed_ = true;
        capture(true);
        dragX_ = x;
        // Chosen so that x + grabOffset_ equals the current thumb offset at the moment of the
        // press. With offset 50 gripped at x = 158 it is -108, and moving to 168 gives offset 60.
        grabOffset_ = thumbOffset_ - x;
        if (!hasFocus_) CDXUTDialog::requestFocus(this);
        return true;
      }
      if (ptInRect(bounding_, x, y)) {
        // A click beside the thumb moves the value one step towards the pointer, not to the
        // pointer.
        if (x > thumb_.left) setValueInternal(value_ + 1, true);
        else if (x < thumb_.left) setValueInternal(value_ - 1, true);
        else return false;
        return true;
      }
      return false;
    case msg::MouseMove:
      if (!pressed_) return false;
      setValueInternal(valueFromPos(x + grabOffset_), true);
      return true;
    case msg::LButtonUp:
      if (!pressed_) return false;
      pressed_ = false;
      capture(false);
      CDXUTDialog::clearFocus();
      // Sent on each release that ends a drag, even if the value did not change, so the owner can
      // treat it as the end of the gesture.
      dialog_->sendEvent(EVENT_SLIDER_VALUE_CHANGED, true, this);
      return true;
    default:
      return false;
  }
}

void CDXUTSlider::render(float elapsed) {
  if (!visible_ || !dialog_) return;
  const int state = stateOf(pressed_);
  const float rate = pressed_ ? 0.0f : 0.8f;
  for (CDXUTSkinElement& e : elements_) {
    e.textureColor.blend(state, elapsed, rate);
    e.fontColor.blend(state, elapsed, rate);
  }
  drawThreePieces(dialog_, getElement(0), getElement(1), getElement(2), bounding_, 10);
  dialog_->drawSprite(getElement(pressed_ ? 4 : 3), thumb_);
}

// ---- Combo box ----------------------------------------------------------------------

CDXUTComboBox::CDXUTComboBox(CDXUTDialog* dialog) : CDXUTButton(dialog), scrollBar_(dialog) {
  type_ = DXUT_CONTROL_COMBOBOX;
}

CDXUTComboBox::~CDXUTComboBox() { items_.clear(); }

long CDXUTComboBox::onInit() { return dialog_ ? dialog_->initControl(&scrollBar_) : S_OK; }

void CDXUTComboBox::setTextColor(vsk::gfx::Color color) {
  if (CDXUTSkinElement* e = getElement(0)) e->fontColor.states[DXUT_STATE_NORMAL] = color;
  if (CDXUTSkinElement* e = getElement(2)) e->fontColor.states[DXUT_STATE_NORMAL] = color;
}

void CDXUTComboBox::updateRects() {
  CDXUTButton::updateRects();
  button_ = bounding_;
  text_ = bounding_;
  // Leaves a square as wide as the box is tall at the right end, clear of the selected text.
  text_.right -= height_;
  // The list opens below the box at the box's whole width, its scroll bar
  // at the right edge.
  dropdown_ = offsetRect(bounding_, 0, height_);
  // The list keeps the height of the box and adds dropHeight_: a box 30 tall with a drop height of
  // 200 opens a list of 230. The text area is then set in by a tenth, here 23 pixels.
  dropdown_.bottom += dropHeight_;
  dropdown_.right -= scrollBarWidth_;
  const int ix = static_cast<int>(0.1 * dropdown_.width()), iy = static_cast<int>(0.1 * dropdown_.height());
  dropdownText_ = insetRect(dropdown_, ix, iy);
  scrollBar_.setLocation(dropdown_.right, dropdown_.top + 2);
  scrollBar_.setSize(scrollBarWidth_, dropdown_.height() - 2);
  const int fh = dialog_ ? dialog_->fontHeight(getElement(2)) : 0;
  if (fh > 0) {
    scrollBar_.setPageSize(dropdownText_.height() / fh);
    // Brings the selected item onto the page, which also happens on opening because handleMouse()
    // calls updateRects() then.
    scrollBar_.showItem(selected_);
  }
}

// Texts are cut to 255 characters. The first item selects itself and sends the change event from
// inside this call, so its handler has to be ready before the box is filled.
long CDXUTComboBox::addItem(const wchar_t* text, void* data) {
  if (!text) return E_INVALIDARG;
  DXUTComboBoxItem item;
  item.text = std::wstring(std::wstring_view(text).substr(0, 255));
  item.data = data;
  items_.push_back(std::move(item));
  scrollBar_.setTrackRange(0, static_cast<int>(items_.size()));
  if (items_.size() == 1) {
    selected_ = focused_ = 0;
    if (dialog_) dialog_->sendEvent(EVENT_COMBOBOX_SELECTION_CHANGED, false, this);
  }
  return S_OK;
}

// Sends no event, although the selection is gone afterwards.
void CDXUTComboBox::removeAllItems() {
  items_.clear();
  scrollBar_.setTrackRange(0, 1);
  selected_ = focused_ = -1;
}

// Needs the whole text to match, case included. As stored texts are cut to 255 characters, a
// longer one is not found.
int CDXUTComboBox::findItem(const wchar_t* text, int start) const {
  if (!text || start < 0) return -1;
  for (size_t i = static_cast<size_t>(start); i < items_.size(); ++i)
    if (items_[i].text == text) return static_cast<int>(i);
  return -1;
}

// Points into the vector itself, so the pointer is invalid after the next addItem() that
// reallocates or after removeAllItems().
DXUTComboBoxItem* CDXUTComboBox::getItem(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return nullptr;
  return &items_[static_cast<size_t>(index)];
}

DXUTComboBoxItem* CDXUTComboBox::getSelectedItem() { return getItem(selected_); }

void* CDXUTComboBox::getSelectedData() {
  DXUTComboBoxItem* item = getSelectedItem();
  return item ? item->data : nullptr;
}

// Refuses an index out of range, where the list box would clamp it. Choosing the item already
// selected still sends the event.
long CDXUTComboBox::setSelectedByIndex(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return E_INVALIDARG;
  selected_ = focused_ = index;
  if (dialog_) dialog_->sendEvent(EVENT_COMBOBOX_SELECTION_CHANGED, false, this);
  return S_OK;
}

// The first item with this data wins if several share it.
long CDXUTComboBox::setSelectedByData(void* data) {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].data == data) return setSelectedByIndex(static_cast<int>(i));
  return E_FAIL;
}

// Does not check the index; callers pass one that is already within the items.
void CDXUTComboBox::select(int index, bool byUser) {
  selected_ = focused_ = index;
  if (dialog_) dialog_->sendEvent(EVENT_COMBOBOX_SELECTION_CHANGED, byUser, this);
}

// The focus is given up as well, unless the dialog takes keyboard input and needs a focused
// control.
void CDXUTComboBox::close() {
  opened_ = false;
  if (dialog_ && !dialog_->keyboardInput()) CDXUTDialog::clearFocus();
}

void CDXUTComboBox::onFocusOut() {
  CDXUTButton::onFocusOut();
  opened_ = false;
}

void CDXUTComboBox::onHotkey() {
  if (opened_ || selected_ < 0 || items_.empty()) return;
  // Steps to the next item and wraps round: with three items, 2 is followed by 0.
  const int next = selected_ + 1 >= static_cast<int>(items_.size()) ? 0 : selected_ + 1;
  select(next, true);
}

bool CDXUTComboBox::handleKeyboard(std::uint32_t m, std::uintptr_t wParam, std::intptr_t lParam) {
  if (!enabled_ || !visible_) return false;
  if (scrollBar_.handleKeyboard(m, wParam, lParam)) return true;
  if (m != msg::KeyDown) return false;
  const int count = static_cast<int>(items_.size());
  switch (wParam) {
    case vk::Return:
      if (!opened_) return false;
      // The two differ after the pointer has hovered over another item, since the arrow keys move
      // both together.
      if (focused_ != selected_) select(focused_, true);
      close();
      return true;
    case vk::Escape:
      // Esc closes the open list, keeping the row it shows; the dialog
      // under it stays (cDialog::holdsOpenList).
      if (!opened_) return false;
      if (dialog_) dialog_->sendEvent(EVENT_COMBOBOX_SELECTION_CHANGED, true, this);
      close();
      return true;
    case vk::Left:
    case vk::Up:
      if (focused_ > 0) {
        --focused_;
        selected_ = focused_;
        // While the list is open the arrows change the selection silently; on a closed box each
        // step is reported at once.
        if (!opened_ && dialog_) dialog_->sendEvent(EVENT_COMBOBOX_SELECTION_CHANGED, true, this);
      }
      return true;
    case vk::Right:
    case vk::Down:
      // An empty selection of -1 passes too, so Down then picks item 0.
      if (focused_ + 1 < count) {
        ++focused_;
        selected_ = focused_;
        if (!opened_ && dialog_) dialog_->sendEvent(EVENT_COMBOBOX_SELECTION_CHANGED, true, this);
      }
      return true;
    case vk::F1 + 3:  // F4
      if (lParam & msg::KeyPreviousDownBit) return true;  // held down: toggles once
      opened_ = !opened_;
      if (!opened_) {
        if (dialog_) dialog_->sendEvent(EVENT_COMBOBOX_SELECTION_CHANGED, true, this);
        if (dialog_ && !dialog_->keyboardInput()) CDXUTDialog::clearFocus();
      }
      return true;
    default:
      return false;
  }
}

bool CDXUTComboBox::handleMouse(std::uint32_t m, int x, int y, std::uintptr_t wParam, std::intptr_t lParam) {
  if (!enabled_ || !visible_ || !dialog_) return false;
  if (opened_ && scrollBar_.handleMouse(m, x, y, wParam, lParam)) return true;
  const int count = static_cast<int>(items_.size());
  switch (m) {
    case msg::MouseMove:
      if (opened_ && ptInRect(dropdown_, x, y)) {
        for (int i = 0; i < count; ++i) {
          const DXUTComboBoxItem& item = items_[static_cast<size_t>(i)];
          // Hovering moves the highlight alone; selected_ waits for a click or Return.
          if (item.visible && ptInRect(item.active, x, y)) focused_ = i;
        }
        return true;
      }
      return false;
    case msg::LButtonDown:
    case msg::LButtonDblClk:
      if (ptInRect(bounding_, x, y)) {
        pressed_ = true;
        vsk::app().setMouseCapture(true);
        if (!hasFocus_) {
          CDXUTDialog::requestFocus(this);
          // If the focus was not granted, the press is used up but the list stays as it was.
          if (!hasFocus_) return true;
        }
        opened_ = !opened_;
        updateRects();
        if (!opened_ && !dialog_->keyboardInput()) CDXUTDialog::clearFocus();
        return true;
      }
      if (opened_ && ptInRect(dropdown_, x, y)) {
        for (int i = scrollBar_.getTrackPos(); i >= 0 && i < count; ++i) {
          const DXUTComboBoxItem& item = items_[static_cast<size_t>(i)];
          if (item.visible && ptInRect(item.active, x, y)) {
            select(i, true);
            close();
            return true;
          }
        }
        // The press hit the margin or the empty space below the items: the list closes and the
        // selection stays.
        opened_ = false;
        return true;
      }
      if (opened_) {
        // A press outside drops the hovered highlight and goes back to the selected item. The
        // message is then returned as unhandled, so another control can still take it.
        focused_ = selected_;
        dialog_->sendEvent(EVENT_COMBOBOX_SELECTION_CHANGED, true, this);
        opened_ = false;
      }
      pressed_ = false;
      if (!dialog_->keyboardInput()) CDXUTDialog::clearFocus();
      return false;
    case msg::LButtonUp:
      if (pressed_ && ptInRect(bounding_, x, y)) {
        pressed_ = false;
        vsk::app().setMouseCapture(false);
        return true;
      }
      return false;
    case msg::MouseWheel: {
      const int notches = msg::wheelDelta(wParam) / msg::WheelDelta;
      // The wheel scrolls an open list and leaves the selection alone. On a closed box it changes
      // the selection by one item per message, however many notches the message carries.
      if (opened_) {
        scrollBar_.scroll(-notches * vsk::GuiState::kWheelLines);
      } else if (notches > 0) {
        if (focused_ > 0) select(focused_ - 1, true);
      } else if (focused_ + 1 < count) {
        select(focused_ + 1, true);
      }
      return true;
    }
    default:
      return false;
  }
}

void CDXUTComboBox::render(float elapsed) {
  if (!visible_ || !dialog_) return;
  vsk::GuiState& g = guiState();
  // The flag is shared GUI state: the first combo box drawn sets it, and the others keep the page
  // size from updateRects().
  if (!g.comboPageSet) {
    g.comboPageSet = true;
    const int fh = dialog_->fontHeight(getElement(2));
    if (fh > 0) scrollBar_.setPageSize(dropdownText_.height() / fh);
  }
  if (opened_) {
    dialog_->drawRect(listRect(), kListBackground);
    scrollBar_.render(elapsed);
    CDXUTSkinElement* e[9];
    GuiRect centreFirst[9];
    ninePieceRects(dropdown_, 25, centreFirst);
    // Elements 4 to 12 lie row by row: map them onto the centre-first rectangles.
    constexpr int rowMajorOf[9] = {4, 0, 1, 2, 3, 5, 6, 7, 8};
    for (int i = 0; i < 9; ++i) {
      // Index 0 is the centre and takes element 4 + 4 = 8; index 1 is the top left piece with
      // element 4.
      e[i] = getElement(4 + rowMajorOf[i]);
      if (e[i]) e[i]->textureColor.blend(DXUT_STATE_NORMAL, elapsed, 0.8f);
    }
    drawNinePieces(dialog_, e, centreFirst);
  }
  CDXUTSkinElement* highlight = getElement(3);
  CDXUTSkinElement* itemText = getElement(12);
  if (highlight) highlight->fontColor.setCurrent(highlight->fontColor.states[DXUT_STATE_NORMAL]);
  if (itemText) itemText->fontColor.setCurrent(itemText->fontColor.states[DXUT_STATE_NORMAL]);
  const int fh = dialog_->fontHeight(getElement(2));
  const int first = scrollBar_.getTrackPos();
  int y = dropdownText_.top;
  bool fits = fh > 0;
  // Runs for a closed box as well, because the item rectangles and visible flags set here are what
  // handleMouse() tests against.
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    DXUTComboBoxItem& item = items_[static_cast<size_t>(i)];
    if (i < first) {
      item.visible = false;
      continue;
    }
    item.active = GuiRect{dropdownText_.left, y, dropdownText_.right, y + fh};
    // Once an item does not fit whole, fits stays false and the items after it are hidden too.
    if (fits && item.active.bottom > dropdownText_.bottom) fits = false;
    item.visible = fits;
    y += fh;
    if (!opened_ || !item.visible) continue;
    if (i == focused_) {
      if (highlight) {
        // The highlight fades in and out with the drop-down box.
        if (CDXUTSkinElement* box = getElement(8)) highlight->textureColor.setCurrent(box->textureColor.currentColor());
        dialog_->drawSprite(highlight, GuiRect{dropdown_.left, item.active.top - 2, dropdown_.right, item.active.bottom + 2});
        dialog_->drawText(item.text, highlight, item.active);
      }
    } else if (itemText) {
      dialog_->drawText(item.text, itemText, item.active);
    }
  }
  // An open list keeps the box looking pressed after the button is released.
  const int state = opened_ ? DXUT_STATE_PRESSED : stateOf(pressed_);
  CDXUTSkinElement* pieces[3] = {getElement(0), getElement(2), getElement(1)};
  for (CDXUTSkinElement* e : pieces) {
    if (!e) continue;
    e->textureColor.blend(state, elapsed, 0.8f);
    e->fontColor.blend(state, elapsed, 0.8f);
  }
  drawThreePieces(dialog_, pieces[0], pieces[1], pieces[2], GuiRect{bounding_.left, bounding_.top, bounding_.right, bounding_.top + text_.height()},
                  text_.height());
  if (DXUTComboBoxItem* sel = getSelectedItem()) {
    if (CDXUTSkinElement* e = getElement(1)) dialog_->drawText(sel->text, e, text_);
  }
}
