/*
 * Three controls share one pattern: plain numbers or indices are the model, and rectangles stored
 * beside them serve drawing and hit tests. A change to the model has to be followed by a layout
 * step, which the inline setters do themselves by calling updateThumbRect() or updateRects() after
 * storing. The combo box joins the pieces: it is a button that holds its own scroll bar, and its
 * hit area grows to take in the list while that list is open.
 */
#pragma once
// Value controls: the vertical scroll bar (inside memos, combo boxes and list
// boxes), the horizontal slider and the drop-down combo box.
#include <string>
#include <string_view>
#include <vector>

#include "gui/control.h"

class CDXUTScrollBar : public CDXUTControl {
 public:
  explicit CDXUTScrollBar(CDXUTDialog* dialog = nullptr);
  ~CDXUTScrollBar() override;
  bool handleMouse(std::uint32_t msg, int x, int y, std::uintptr_t wParam, std::intptr_t lParam) override;
  void render(float elapsedSeconds) override;
  void updateRects() override;

  void setTrackRange(int start, int end);
  int getTrackPos() const { return position_; }
  // The order matters: the raw position is stored, cap() then gets its chance to limit it, and
  // only after that is the thumb laid out. Swapping the last two calls would place the thumb from
  // a position that cap() had not yet seen.
  void setTrackPos(int position) { position_ = position; cap(); updateThumbRect(); }
  int getPageSize() const { return pageSize_; }
  // A new page size goes through the same two steps as a new position, since a position accepted
  // under the old size has to be checked again and the thumb redone.
  void setPageSize(int n) { pageSize_ = n; cap(); updateThumbRect(); }
  void scroll(int delta);
  void showItem(int index);
  int trackStart() const { return start_; }
  int trackEnd() const { return end_; }
  bool showsThumb() const { return showThumb_; }
  const GuiRect& thumbRect() const { return thumb_; }
  const GuiRect& trackRect() const { return track_; }
  const GuiRect& upRect() const { return up_; }
  const GuiRect& downRect() const { return down_; }
  // The auto-repeat of a held arrow (checked on every render).
  void autoRepeat();

 private:
  void cap();
  void updateThumbRect();

  bool showThumb_ = true;
  GuiRect up_{}, down_{}, track_{}, thumb_{};
  // Until setTrackRange() is called the range is 0 to 1 with a page of 1, so the range is exactly
  // one page long.
  int position_ = 0, pageSize_ = 1, start_ = 0, end_ = 1;
  int lastX_ = 0, lastY_ = 0;
  int arrow_ = 0;  // 0 none, 1 up held, 2 down held, 3 up repeating, 4 down repeating
  double arrowTime_ = 0;
  bool dragging_ = false;  // this bar owns the process-wide thumb drag
};

class CDXUTSlider : public CDXUTControl {
 public:
  explicit CDXUTSlider(CDXUTDialog* dialog = nullptr);
  // Both rectangles count, so any part of the thumb that lies outside bounding_ can still be hit.
  bool containsPoint(int x, int y) override { return ptInRect(bounding_, x, y) || ptInRect(thumb_, x, y); }
  bool canHaveFocus() override { return visible_ && enabled_; }
  bool handleKeyboard(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
  bool handleMouse(std::uint32_t msg, int x, int y, std::uintptr_t wParam, std::intptr_t lParam) override;
  void updateRects() override;
  void render(float elapsedSeconds) override;

  void setValue(int value);
  int getValue() const { return value_; }
  void getRange(int& minimum, int& maximum) const { minimum = min_; maximum = max_; }
  void setRange(int minimum, int maximum);
  void setValueInternal(int value, bool byUser, bool notify = true);
  int valueFromPos(int p) const;
  const GuiRect& thumbRect() const { return thumb_; }
  int thumbOffset() const { return thumbOffset_; }

 private:
  // The starting value lies halfway along the starting range of 0 to 100.
  int value_ = 50, min_ = 0, max_ = 100;
  int dragX_ = 0, grabOffset_ = 0, thumbOffset_ = 0;
  bool pressed_ = false;
  GuiRect thumb_{};
};

// The text is held by value, but data is a bare pointer that this struct does not free; whoever
// supplied it keeps that duty.
struct DXUTComboBoxItem {
  std::wstring text;
  void* data = nullptr;
  GuiRect active{};
  bool visible = false;
};

class CDXUTComboBox : public CDXUTButton {
 public:
  explicit CDXUTComboBox(CDXUTDialog* dialog = nullptr);
  ~CDXUTComboBox() override;
  long onInit() override;
  bool handleKeyboard(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
  bool handleMouse(std::uint32_t msg, int x, int y, std::uintptr_t wParam, std::intptr_t lParam) override;
  void onFocusOut() override;
  void onHotkey() override;
  // The box, and while open its drop-down list with the list's scroll bar.
  bool containsPoint(int x, int y) override {
    // The list counts only while open. If the box ends at x = 300 and dropdown_ at x = 275, a
    // point at x = 290 beside the open list is still inside, because listRect() runs to the right
    // edge of the box.
    return ptInRect(bounding_, x, y) || (opened_ && ptInRect(listRect(), x, y));
  }
  bool popupOpen() const override { return opened_; }
  bool canHaveFocus() override { return visible_ && enabled_; }
  void setTextColor(vsk::gfx::Color color) override;
  void updateRects() override;
  void render(float elapsedSeconds) override;

  long addItem(const wchar_t* text, void* data);
  void removeAllItems();
  int findItem(const wchar_t* text, int start = 0) const;
  // Relies on findItem() giving a negative number for no match; index 0 is a valid hit, hence >=
  // 0.
  bool containsItem(const wchar_t* text, int start = 0) const { return findItem(text, start) >= 0; }
  DXUTComboBoxItem* getSelectedItem();
  void* getSelectedData();
  int getSelectedIndex() const { return selected_; }
  int getFocusedIndex() const { return focused_; }
  long setSelectedByIndex(int index);
  long setSelectedByData(void* data);
  int getNumItems() const { return static_cast<int>(items_.size()); }
  DXUTComboBoxItem* getItem(int index);
  bool isOpened() const { return opened_; }
  // Layout is redone at once, so dropdownRect() can change during this call.
  void setDropHeight(int h) { dropHeight_ = h; updateRects(); }
  CDXUTScrollBar& scrollBar() { return scrollBar_; }
  const GuiRect& dropdownRect() const { return dropdown_; }
  const GuiRect& dropdownTextRect() const { return dropdownText_; }
  // The open list with its scroll bar: as wide as the combo box.
  GuiRect listRect() const { return GuiRect{dropdown_.left, dropdown_.top, bounding_.right, dropdown_.bottom}; }
  // The list's background, opaque so that nothing below shows through.
  static constexpr vsk::gfx::Color kListBackground = 0xFF1E2023;

 private:
  void select(int index, bool byUser);
  void close();

  // Both are indices into items_, with -1 for no item. They are kept apart so that the focused row
  // can differ from the selected one.
  int selected_ = -1, focused_ = -1;
  int dropHeight_ = 100;
  // Held by value, so it lives exactly as long as the combo box; a reference from scrollBar() must
  // not outlive it.
  CDXUTScrollBar scrollBar_;
  int scrollBarWidth_ = 25;
  bool opened_ = false;
  GuiRect text_{}, button_{}, dropdown_{}, dropdownText_{};
  // Elements move when the vector grows, so a pointer to an item should not be kept across
  // addItem() or removeAllItems().
  std::vector<DXUTComboBoxItem> items_;
};
