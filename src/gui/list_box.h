#pragma once
// The table control: rows of texts with user data, optional columns with
// header texts, widths in percent, alignment and tooltips, click-to-sort
// headers, single or multiple selection, tall rows and a scroll bar.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/scroll_bar.h"

struct DXUTListBoxColumn {
  int width = 0;
  std::wstring header;
  std::wstring tooltip;
  unsigned format = 5;
  int sortType = 0;  // 0 none, 1 text, 2 never reorders, 3 integer, 4 percent, 5 two decimals, 6 percent (a/b), 7 area
  unsigned char descending = 0;
};

struct DXUTListBoxItem {
  std::vector<std::wstring> texts;
  void* data = nullptr;
  bool selected = false;
};

// The pieces of a joined row text between any of the separators (an empty
// piece where two stand together or at either end).
std::vector<std::wstring> splitListColumns(std::wstring_view text, std::wstring_view separators);

class CDXUTListBox : public CDXUTControl {
 public:
  enum : unsigned { MULTISELECTION = 1, TALLROWS = 2 };

  explicit CDXUTListBox(CDXUTDialog* dialog = nullptr);
  ~CDXUTListBox() override;
  long onInit() override;
  bool canHaveFocus() override { return visible_ && enabled_; }
  bool handleKeyboard(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
  bool handleMouse(std::uint32_t msg, int x, int y, std::uintptr_t wParam, std::intptr_t lParam) override;
  void onMouseLeave() override;
  void updateRects() override;
  void render(float elapsedSeconds) override;

  void setStyle(unsigned style) { style_ = style; updateRects(); }
  unsigned getStyle() const { return style_; }
  void setColumns(std::wstring_view headers, std::initializer_list<int> widthPercents);
  void setColumns(std::wstring_view headers, const std::vector<int>& widthPercents);
  void setColumnSortTypes(std::initializer_list<int> types);
  void setColumnTooltips(std::wstring_view text);
  // A row from one text, its columns separated by ';' or '|'.
  long addItem(std::wstring_view text, void* data);
  // A row from its column texts as they stand: a ';' or '|' in a text is
  // shown, not a separator (texts read from a file go this way).
  long addRow(std::vector<std::wstring> texts, void* data);
  void removeAllItems();
  DXUTListBoxItem* getItem(int index);
  int getSize() const { return static_cast<int>(rows_.size()); }
  int getSelectedIndex(int previous = -1) const;
  void* getSelectedData() const;
  void selectItem(int index, bool notify = true);
  // Moves the selection by rows as Up and Down do (a key the list takes
  // when it has the focus): it stops at either end, the list scrolls to
  // show the row, and the dialog hears of the change.
  void stepSelection(int delta);
  GuiBox getRowRect(int index) const;
  void sortByColumn(int column);
  void clickColumn(int column);
  int sortColumn() const { return sortColumn_; }
  const std::vector<DXUTListBoxColumn>& columns() const { return columns_; }
  int rowHeight() const;
  // The row drawn as under the pointer: -1 once the list scrolled under a
  // resting pointer (by keys, a selection shown), until the pointer moves.
  int hoveredRow() const { return scrollBar_.getTrackPos() == hoverTrackPos_ ? hoveredRow_ : -1; }
  int hoveredColumn() const { return hoveredColumn_; }
  int anchor() const { return anchor_; }
  CDXUTScrollBar& scrollBar() { return scrollBar_; }
  const GuiRect& textRect() const { return text_; }
  const GuiRect& headerRect() const { return header_; }
  const GuiRect& selectionRect() const { return selection_; }

  // The sort key of a text for a sort type (types 3 to 7).
  static long long sortKey(int type, std::wstring_view text);

 private:
  int rowAt(int y) const;
  // The steps of handleMouse(): the pointer moved while dragging the
  // selection or over the box, a press (or double click) on a header or a
  // row, the button released, the wheel turned.
  int lastVisibleRow() const;
  int columnAt(int x) const;  // 0 left of the columns, -1 right of them
  void dragSelectionTo(int y);
  void hoverAt(int x, int y);
  bool pressAt(int x, int y, bool doubleClick);
  void selectClickedRow(int row);  // by the Shift and Ctrl keys held
  void endDrag();
  void scrollByWheel(std::uintptr_t wParam, int x, int y);
  void moveSelectionTo(int target);
  void notifySelection(bool sound);

  GuiRect header_{}, text_{}, selection_{};
  int hoveredColumn_ = -1, hoveredRow_ = -1;
  int hoverTrackPos_ = -1;  // the first row shown when the pointer found hoveredRow_
  CDXUTScrollBar scrollBar_;
  int scrollBarWidth_ = 16;
  int border_ = 6, margin_ = 5;
  unsigned style_ = 0;
  int selected_ = -1, anchor_ = 0;
  bool drag_ = false;
  int sortColumn_ = 0;
  std::vector<DXUTListBoxColumn> columns_;
  std::vector<std::unique_ptr<DXUTListBoxItem>> rows_;
};

// The user data of the list box's selected row, or null.
void* getListBoxSelectedData(const CDXUTListBox* listBox);
