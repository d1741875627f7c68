/*
 * Keeps a table of rows under a header band, turns key and mouse messages into a selection and
 * draws the result from skin elements. Mouse and key input goes to the embedded scroll bar first;
 * what it declines is mapped from pixels to row and column indices and acted on. selected_ is the
 * current row, anchor_ the fixed end of a range, and the flag in each row counts when
 * MULTISELECTION is set. Column widths are stored in pixels taken from the text rectangle, so
 * updateRects() has to run before setColumns(). Selection changes made by keys or mouse reach the
 * owner as dialog events.
 */
#include "gui/list_box.h"

#include <algorithm>
#include <cwctype>
#include <utility>

#include "gui/dialog.h"
#include "platform/app.h"

using vsk::guiState;
namespace msg = vsk::msg;
namespace vk = vsk::vk;

namespace {

std::vector<std::wstring> splitTexts(std::wstring_view text) { return splitListColumns(text, L";|"); }

// A decimal integer at `i` (after blanks, with a sign); false when there are no digits.
bool readInt(std::wstring_view t, size_t& i, long long& value) {
  while (i < t.size() && std::iswspace(static_cast<wint_t>(t[i]))) ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == L'+' || t[i] == L'-')) negative = t[i++] == L'-';
  const size_t digits = i;
  long long v = 0;
  while (i < t.size() && t[i] >= L'0' && t[i] <= L'9') {
    // Once v reaches 10^17 further digits are read but dropped. The largest result is therefore
    // 10^18 - 1, which fits a long long, and the index still ends up behind the whole number.
    if (v < 100000000000000000LL) v = v * 10 + (t[i] - L'0');
    ++i;
  }
  // A lone sign or a blank text ends here: value keeps what the caller put in it, although i has
  // already moved on.
  if (i == digits) return false;
  value = negative ? -v : v;
  return true;
}

// The text as UTF-16 code units: texts sort by them.
std::u16string utf16(std::wstring_view t) {
  std::u16string out;
  out.reserve(t.size());
  for (wchar_t wc : t) {
    auto c = static_cast<std::uint32_t>(wc);
    // Where wchar_t holds a whole code point, one above 0xFFFF becomes a surrogate pair. 0x1F600
    // less 0x10000 is 0xF600, which gives 0xD83D and 0xDE00. Units of a 16-bit wchar_t take the
    // else branch unchanged.
    if (c >= 0x10000 && c <= 0x10FFFF) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c > 0x10FFFF ? 0xFFFD : c);
    }
  }
  return out;
}

}  // namespace

// Yields one piece more than there are separators, so an empty text gives one empty piece and not
// an empty vector.
std::vector<std::wstring> splitListColumns(std::wstring_view text, std::wstring_view separators) {
  std::vector<std::wstring> out;
  size_t start = 0;
  while (true) {
    const size_t at = text.find_first_of(separators, start);
    out.emplace_back(text.substr(start, at == std::wstring_view::npos ? std::wstring_view::npos : at - start));
    if (at == std::wstring_view::npos) return out;
    // After a separator at the very end, start equals text.size(). substr() still accepts that and
    // returns the closing empty piece.
    start = at + 1;
  }
}

// Turns a cell text into a number so that sortByColumn() can compare integers. A text that does
// not parse gives 0 and so sorts together with the real zeros.
long long CDXUTListBox::sortKey(int type, std::wstring_view t) {
  size_t i = 0;
  long long a = 0, b = 0;
  switch (type) {
    case 3:
      return readInt(t, i, a) ? a : 0;
    case 4:
    case 6:  // "75% (3.0/4.0)": the percentage before the brackets
      // The sign must follow the digits directly: "75%" gives 75, while "75 %" and "7.5%" give 0.
      if (!readInt(t, i, a) || i >= t.size() || t[i] != L'%') return 0;
      return a;
    case 5: {
      // Decimal with two places: the value times 100, truncated.
      while (i < t.size() && std::iswspace(static_cast<wint_t>(t[i]))) ++i;
      bool negative = false;
      if (i < t.size() && (t[i] == L'+' || t[i] == L'-')) negative = t[i++] == L'-';
      double v = 0;
      bool any = false;
      while (i < t.size() && t[i] >= L'0' && t[i] <= L'9') {
        v = v * 10 + (t[i++] - L'0');
        any = true;
      }
      if (i < t.size() && t[i] == L'.') {
        ++i;
        // Each digit after the point is added at a tenth of the previous weight: "2.5" becomes 2 +
        // 5 * 0.1, then 250. Digits past the second fall away in the final cast, so "1.999" gives
        // 199.
        double scale = 0.1;
        while (i < t.size() && t[i] >= L'0' && t[i] <= L'9') {
          v += (t[i++] - L'0') * scale;
          scale /= 10;
          any = true;
        }
      }
      // Digits on either side of the point are enough, so ".5" counts as a number while "." or "-"
      // does not.
      if (!any) return 0;
      v *= 100.0;
      // Converting a double outside the range of long long is undefined, so the magnitude is held
      // below 2^63 (about 9.22e18) before the cast.
      if (v > 9.0e18) v = 9.0e18;
      return static_cast<long long>(negative ? -v : v);
    }
    case 7:
      if (!readInt(t, i, a) || i >= t.size() || t[i] != L'x') return 0;
      // "800x600" gives 480000. Blanks after the 'x' are skipped by readInt(), but one before it
      // makes the key 0.
      ++i;
      if (!readInt(t, i, b)) return 0;
      return a * b;
    default:
      return 0;
  }
}

CDXUTListBox::CDXUTListBox(CDXUTDialog* dialog) : CDXUTControl(dialog), scrollBar_(dialog) { type_ = DXUT_CONTROL_LISTBOX; }

CDXUTListBox::~CDXUTListBox() = default;

long CDXUTListBox::onInit() { return dialog_ ? dialog_->initControl(&scrollBar_) : S_OK; }

// The factor 2.5 is truncated: a font height of 15 gives tall rows of 37. Without a dialog the
// height is 0, which rowAt() and render() test for before dividing by it.
int CDXUTListBox::rowHeight() const {
  const int h = dialog_ ? dialog_->fontHeight(const_cast<CDXUTListBox*>(this)->getElement(0)) : 0;
  return (style_ & TALLROWS) ? static_cast<int>(h * 2.5) : h;
}

// Rebuilds the rectangles from bounding_, which the base call brings up to date first. The pixel
// widths in columns_ are left as they are, so they follow a new size after another setColumns().
void CDXUTListBox::updateRects() {
  CDXUTControl::updateRects();
  const int h = dialog_ ? dialog_->fontHeight(getElement(0)) : 0;
  selection_ = bounding_;
  selection_.right -= scrollBarWidth_;
  selection_ = insetRect(selection_, border_, border_);
  header_ = GuiRect{selection_.left, selection_.top, selection_.right, selection_.top + h};
  text_ = insetRect(selection_, margin_, 0);
  // The header band is one font height tall, with TALLROWS too.
  text_.top += h;
  scrollBar_.setLocation(bounding_.right - scrollBarWidth_, bounding_.top);
  scrollBar_.setSize(scrollBarWidth_, height_);
  if (h != 0) {
    const double row = (style_ & TALLROWS) ? h * 2.5 : h;
    scrollBar_.setPageSize(static_cast<int>(text_.height() / row));
    // Without a selection showItem() raises -1 to 0, so a new layout scrolls such a list back to
    // its top.
    scrollBar_.showItem(selected_);
  }
}

void CDXUTListBox::setColumns(std::wstring_view headers, std::initializer_list<int> widthPercents) {
  setColumns(headers, std::vector<int>(widthPercents));
}

// Replaces the columns altogether, so sort types and tooltips have to be set again afterwards.
// widthPercents decides how many columns there are: a column without a name gets an empty header,
// and surplus names are dropped.
void CDXUTListBox::setColumns(std::wstring_view headers, const std::vector<int>& widthPercents) {
  const std::vector<std::wstring> names = splitTexts(headers);
  columns_.clear();
  size_t i = 0;
  for (int pct : widthPercents) {
    DXUTListBoxColumn c;
    // With a text rectangle 400 wide, 25 percent is stored as 100 pixels. The product is formed in
    // long long so that it cannot overflow before the division.
    c.width = static_cast<int>(static_cast<long long>(text_.width()) * pct / 100);
    if (i < names.size()) c.header = names[i].substr(0, 50);
    columns_.push_back(std::move(c));
    ++i;
  }
  if (!columns_.empty()) columns_[0].format = 4;
}

// Surplus types are ignored, and columns beyond the end of the list keep the type they had, which
// is 0 (not sortable) after setColumns().
void CDXUTListBox::setColumnSortTypes(std::initializer_list<int> types) {
  size_t i = 0;
  for (int t : types) {
    if (i >= columns_.size()) break;
    columns_[i++].sortType = t;
  }
}

void CDXUTListBox::setColumnTooltips(std::wstring_view text) {
  const std::vector<std::wstring> pieces = splitTexts(text);
  // A column without a piece has its old tooltip cleared.
  for (size_t i = 0; i < columns_.size(); ++i) columns_[i].tooltip = i < pieces.size() ? pieces[i].substr(0, 255) : L"";
}

long CDXUTListBox::addItem(std::wstring_view text, void* data) { return addRow(splitTexts(text), data); }

// Appends at the end, even if the list was sorted before. Rows live behind unique_ptr, so a
// pointer from getItem() survives sorting and further additions until removeAllItems(). The data
// pointer is stored but not owned.
long CDXUTListBox::addRow(std::vector<std::wstring> texts, void* data) {
  auto row = std::make_unique<DXUTListBoxItem>();
  row->texts = std::move(texts);
  row->data = data;
  rows_.push_back(std::move(row));
  scrollBar_.setTrackRange(0, static_cast<int>(rows_.size()));
  return S_OK;
}

// Sends no event. anchor_ keeps its old value, which is why the code that indexes rows with it
// clamps it or checks its bounds.
void CDXUTListBox::removeAllItems() {
  rows_.clear();
  scrollBar_.setTrackRange(0, 1);
  selected_ = -1;
}

DXUTListBoxItem* CDXUTListBox::getItem(int index) {
  if (index < 0 || index >= static_cast<int>(rows_.size())) return nullptr;
  return rows_[static_cast<size_t>(index)].get();
}

// With MULTISELECTION this walks the flagged rows: start with -1 and pass each result back in
// until -1 returns. With rows 1 and 4 flagged the results are 1, 4, -1. With single selection the
// answer is selected_ for any valid argument, so it is not meant for such a loop.
int CDXUTListBox::getSelectedIndex(int previous) const {
  if (previous < -1) return -1;
  if (!(style_ & MULTISELECTION)) return selected_;
  for (int i = previous + 1; i < static_cast<int>(rows_.size()); ++i)
    if (rows_[static_cast<size_t>(i)]->selected) return i;
  return -1;
}

// With MULTISELECTION this is the data of the first flagged row, which need not be the row in
// selected_.
void* CDXUTListBox::getSelectedData() const {
  const int i = getSelectedIndex(-1);
  return i >= 0 && i < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(i)]->data : nullptr;
}

void* getListBoxSelectedData(const CDXUTListBox* listBox) { return listBox ? listBox->getSelectedData() : nullptr; }

void CDXUTListBox::selectItem(int index, bool notify) {
  if (rows_.empty()) return;
  const int old = selected_;
  // An index outside the rows is clamped and not refused, so -1 selects the first row.
  selected_ = std::clamp(index, 0, static_cast<int>(rows_.size()) - 1);
  if (old != selected_) {
    // Adds the row to the flagged ones; the flags of other rows stay set.
    if (style_ & MULTISELECTION) rows_[static_cast<size_t>(selected_)]->selected = true;
    anchor_ = selected_;
    scrollBar_.showItem(selected_);
  }
  // Sent even if the selection did not change.
  if (notify && dialog_) dialog_->sendEvent(EVENT_LISTBOX_SELECTION, true, this);
}

// Rows scrolled off above the page get an empty box. Rows below it still get a position, past the
// text rectangle. With top 50, height 20 and first row 3, row 5 lies at 50 + 2 * 20 = 90.
GuiBox CDXUTListBox::getRowRect(int index) const {
  const int first = scrollBar_.getTrackPos();
  if (rows_.empty() || index < first) return GuiBox{};
  const int rh = rowHeight();
  return GuiBox{text_.left, text_.top + (index - first) * rh, text_.width(), rh};
}

// The result can lie beyond the page or the last row, so callers check it. With top 50, height 20
// and first row 3, y = 95 gives 45 / 20 + 3 = 5. Points above the text are rejected first because
// integer division would round them into the first row.
int CDXUTListBox::rowAt(int y) const {
  if (y < text_.top) return -1;
  const int rh = rowHeight();
  if (rh <= 0) return -1;
  return (y - text_.top) / rh + scrollBar_.getTrackPos();
}

void CDXUTListBox::notifySelection(bool sound) {
  if (dialog_) dialog_->sendEvent(EVENT_LISTBOX_SELECTION, true, this, sound);
}

void CDXUTListBox::clickColumn(int column) {
  if (column < 0 || column >= static_cast<int>(columns_.size())) return;
  DXUTListBoxColumn& c = columns_[static_cast<size_t>(column)];
  // Has to be set before sortByColumn(), which reads it. A repeated click flips the direction and
  // another column starts ascending; sortColumn_ begins at 0, so column 0 counts as the sort
  // column from the start.
  c.descending = (column == sortColumn_ && c.descending == 0) ? 1 : 0;
  sortByColumn(column);
}

// Computes one key per row up front, so that comparisons do not parse texts again, then sorts the
// keys together with the rows they own. Flags travel with their rows, and selected_ is looked up
// again afterwards. No event is sent.
void CDXUTListBox::sortByColumn(int column) {
  if (column < 0 || column >= static_cast<int>(columns_.size())) return;
  const DXUTListBoxColumn& col = columns_[static_cast<size_t>(column)];
  if (col.sortType == 0) return;
  // Remembered by address: the sort moves the owning pointers, not the row objects, so the address
  // still identifies the row afterwards.
  DXUTListBoxItem* wasSelected = getItem(selected_);
  struct Keyed {
    long long key;
    std::u16string text;
    std::unique_ptr<DXUTListBoxItem> row;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(rows_.size());
  const size_t k = static_cast<size_t>(column);
  for (auto& row : rows_) {
    // A row without a text in the column sorts as an empty text, or 0.
    const std::wstring_view t = k < row->texts.size() ? std::wstring_view(row->texts[k]) : std::wstring_view();
    // From here until rows_ is refilled its entries are null, so nothing in between may look into
    // a row through it.
    Keyed e{0, {}, std::move(row)};
    if (col.sortType == 1) e.text = utf16(t);
    else if (col.sortType != 2) e.key = sortKey(col.sortType, t);
    keyed.push_back(std::move(e));
  }
  if (col.sortType == 1)
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.text < b.text; });
  else if (col.sortType != 2)
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  // Reversing the ascending order also turns round rows with equal keys, and the rows of a type 2
  // column as well.
  if (col.descending) std::reverse(keyed.begin(), keyed.end());
  rows_.clear();
  for (Keyed& e : keyed) rows_.push_back(std::move(e.row));
  const int old = selected_;
  // If no row was selected, this 0 stands and the first row becomes the current one.
  int now = 0;
  if (wasSelected) {
    for (size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i].get() == wasSelected) now = static_cast<int>(i);
  }
  selected_ = rows_.empty() ? -1 : now;
  if (selected_ >= 0 && selected_ != old && (style_ & MULTISELECTION)) {
    rows_[static_cast<size_t>(selected_)]->selected = true;
    anchor_ = selected_;
    scrollBar_.showItem(selected_);
  }
  // Reached after a real sort; a column of type 0 returns early and leaves the previous sort
  // column in place.
  sortColumn_ = column;
}

bool CDXUTListBox::handleKeyboard(std::uint32_t m, std::uintptr_t wParam, std::intptr_t lParam) {
  if (!enabled_ || !visible_) return false;
  if (scrollBar_.handleKeyboard(m, wParam, lParam)) return true;
  if (m != msg::KeyDown) return false;
  const int count = static_cast<int>(rows_.size());
  const int page = scrollBar_.getPageSize();
  int target = selected_;
  switch (wParam) {
    // Page keys keep one row in common: with a page of 10, row 20 goes to 11 or 29. Targets beyond
    // either end are clamped in moveSelectionTo(), and the key counts as handled even if nothing
    // moved.
    case vk::Prior: target = selected_ - page + 1; break;
    case vk::Next: target = selected_ + page - 1; break;
    case vk::End: target = count - 1; break;
    case vk::Home: target = 0; break;
    case vk::Up: target = selected_ - 1; break;
    case vk::Down: target = selected_ + 1; break;
    default: return false;
  }
  moveSelectionTo(target);
  return true;
}

void CDXUTListBox::stepSelection(int delta) { moveSelectionTo(selected_ + delta); }

void CDXUTListBox::moveSelectionTo(int target) {
  const int count = static_cast<int>(rows_.size());
  if (count == 0) return;
  target = std::clamp(target, 0, count - 1);
  if (target == selected_) return;
  selected_ = target;
  if (style_ & MULTISELECTION) {
    // The range is built afresh at each step: with Shift it runs from the resting anchor_ to the
    // new row, so going back towards the anchor shrinks it. Without Shift the anchor moves along.
    for (auto& r : rows_) r->selected = false;
    if (guiState().isKeyDown(vk::Shift)) {
      for (int i = std::min(anchor_, selected_); i <= std::max(anchor_, selected_); ++i)
        if (i >= 0 && i < count) rows_[static_cast<size_t>(i)]->selected = true;
    } else {
      rows_[static_cast<size_t>(selected_)]->selected = true;
      anchor_ = selected_;
    }
  } else {
    anchor_ = selected_;
  }
  scrollBar_.showItem(selected_);
  notifySelection(true);
}

void CDXUTListBox::onMouseLeave() {
  CDXUTControl::onMouseLeave();
  hoveredRow_ = hoveredColumn_ = -1;
}

bool CDXUTListBox::handleMouse(std::uint32_t m, int x, int y, std::uintptr_t wParam, std::intptr_t lParam) {
  if (!enabled_ || !visible_) return false;
  // Comes before the scroll bar gets the message, so a press that the bar takes also gives the
  // list the focus.
  if ((m == msg::LButtonDown || m == msg::LButtonDblClk) && !hasFocus_) CDXUTDialog::requestFocus(this);
  if (scrollBar_.handleMouse(m, x, y, wParam, lParam)) return true;
  switch (m) {
    case msg::MouseMove:
      if (drag_) dragSelectionTo(y);
      else hoverAt(x, y);
      return false;
    case msg::LButtonDown:
    case msg::LButtonDblClk:
      return pressAt(x, y, m == msg::LButtonDblClk);
    case msg::LButtonUp:
      // The scroll bar answers false to a button release, so this is reached even if the press was
      // on the bar.
      endDrag();
      return false;
    case msg::MouseWheel:
      scrollByWheel(wParam, x, y);
      return true;
    default:
      return false;
  }
}

// With 8 rows, first row 5 and a page of 10 the answer is 7. An empty list gives -1.
int CDXUTListBox::lastVisibleRow() const {
  return std::min(static_cast<int>(rows_.size()), scrollBar_.getTrackPos() + scrollBar_.getPageSize()) - 1;
}

int CDXUTListBox::columnAt(int x) const {
  int left = text_.left, k = 0;
  if (x < left) return 0;
  for (const DXUTListBoxColumn& c : columns_) {
    if (x < left + c.width) return k;
    left += c.width;
    ++k;
  }
  return -1;
}

// Moves selected_ alone. The row flags wait for endDrag(), and render() shows the coming result in
// the meantime.
void CDXUTListBox::dragSelectionTo(int y) {
  const int count = static_cast<int>(rows_.size());
  const int first = scrollBar_.getTrackPos();
  const int lastVisible = lastVisibleRow();
  const int row = rowAt(y);
  int target = selected_;
  if (row >= first && row <= lastVisible) {
    target = row;
  } else if (row < first) {
    // rowAt() gives -1 above the text, so a pointer dragged out at the top lands here: each mouse
    // move scrolls one row and picks the new first one. The branch below does the same at the
    // bottom.
    scrollBar_.scroll(-1);
    target = scrollBar_.getTrackPos();
  } else if (lastVisible >= 0) {
    scrollBar_.scroll(1);
    target = std::min(scrollBar_.getTrackPos() + scrollBar_.getPageSize() - 1, count - 1);
  }
  if (target != selected_ && target >= 0 && target < count) {
    selected_ = target;
    notifySelection(false);
  }
}

void CDXUTListBox::hoverAt(int x, int y) {
  if (!ptInRect(bounding_, x, y)) {
    hoveredRow_ = hoveredColumn_ = -1;
    return;
  }
  const int count = static_cast<int>(rows_.size());
  const int row = rowAt(y);
  hoveredRow_ = row >= 0 && row < count ? row : -1;
  // hoveredRow() compares this with the current scroll position and drops the hover once the list
  // has scrolled under a resting pointer.
  hoverTrackPos_ = scrollBar_.getTrackPos();
  const int column = columnAt(x);
  if (column != hoveredColumn_) {
    hoveredColumn_ = column;
    if (column >= 0) {
      tooltip_ = columns_[static_cast<size_t>(column)].tooltip;
      guiState().hintBox.setControl(this, true);
    }
  }
}

bool CDXUTListBox::pressAt(int x, int y, bool doubleClick) {
  // An empty list also ignores clicks on its headers.
  if (rows_.empty() || !ptInRect(selection_, x, y)) return false;
  if (y < text_.top) {
    clickColumn(columnAt(x));
    return true;
  }
  const int row = rowAt(y);
  if (row < scrollBar_.getTrackPos() || row > lastVisibleRow()) return false;
  // With the mouse captured, the drag goes on outside the box and the release still arrives to end
  // it.
  vsk::app().setMouseCapture(true);
  drag_ = true;
  if (doubleClick) {
    if (dialog_) dialog_->sendEvent(EVENT_LISTBOX_ITEM_DBLCLK, true, this);
    return true;
  }
  selectClickedRow(row);
  notifySelection(true);
  return true;
}

void CDXUTListBox::selectClickedRow(int row) {
  vsk::GuiState& g = guiState();
  const int count = static_cast<int>(rows_.size());
  const bool shift = g.isKeyDown(vk::Shift), ctrl = g.isKeyDown(vk::Control);
  selected_ = row;
  // Shift keeps the old anchor as the far end of the range; any other press starts a new one.
  if (!shift) anchor_ = row;
  if (!(style_ & MULTISELECTION)) return;
  const int anchor = std::clamp(anchor_, 0, count - 1);
  const int lo = std::min(anchor, row), hi = std::max(anchor, row);
  if (ctrl && !shift) {
    rows_[static_cast<size_t>(row)]->selected = !rows_[static_cast<size_t>(row)]->selected;
  } else if (shift && !ctrl) {
    for (int i = 0; i < count; ++i) rows_[static_cast<size_t>(i)]->selected = i >= lo && i <= hi;
  } else if (shift && ctrl) {
    // Rows strictly between take the anchor's flag and the clicked row is set. With anchor 2
    // flagged and a click on 5, rows 3 to 5 end up flagged and the others keep their state.
    // selected_ returns to the anchor, so an immediate endDrag() sees a range of one row and
    // changes no flag.
    const bool state = rows_[static_cast<size_t>(anchor)]->selected;
    for (int i = lo + 1; i < hi; ++i) rows_[static_cast<size_t>(i)]->selected = state;
    rows_[static_cast<size_t>(row)]->selected = true;
    selected_ = anchor;
  } else {
    for (int i = 0; i < count; ++i) rows_[static_cast<size_t>(i)]->selected = i == row;
  }
}

void CDXUTListBox::endDrag() {
  vsk::app().setMouseCapture(false);
  const bool wasDragging = drag_;
  drag_ = false;
  const int count = static_cast<int>(rows_.size());
  if (wasDragging && (style_ & MULTISELECTION) && selected_ >= 0 && selected_ < count) {
    const int anchor = std::clamp(anchor_, 0, count - 1);
    // The whole dragged range takes the anchor's flag. A plain press on row 2 dragged to 5 flags
    // rows 2 to 5; a Ctrl press that cleared row 2 clears them instead.
    const bool state = rows_[static_cast<size_t>(anchor)]->selected;
    for (int i = std::min(anchor, selected_); i <= std::max(anchor, selected_); ++i)
      rows_[static_cast<size_t>(i)]->selected = state;
    if (anchor != selected_) notifySelection(false);
  }
}

void CDXUTListBox::scrollByWheel(std::uintptr_t wParam, int x, int y) {
  // Turning the wheel forward gives a positive delta and must lower the first row, hence the minus
  // sign. The integer division drops parts of a notch.
  scrollBar_.scroll(-(msg::wheelDelta(wParam) / msg::WheelDelta) * vsk::GuiState::kWheelLines);
  // The rows moved under the pointer: the one under it now is hovered.
  const int row = rowAt(y);
  hoveredRow_ = ptInRect(bounding_, x, y) && row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1;
  hoverTrackPos_ = scrollBar_.getTrackPos();
}

void CDXUTListBox::render(float elapsed) {
  if (!visible_ || !dialog_) return;
  for (CDXUTSkinElement& e : elements_) {
    e.textureColor.blend(DXUT_STATE_NORMAL, elapsed, 0.7f);
    e.fontColor.blend(DXUT_STATE_NORMAL, elapsed, 0.7f);
  }
  const GuiRect& b = bounding_;
  // Four row and four column edges cut the box into nine pieces, elements 0 to 8 row by row. The
  // top band is as tall as the header, the other borders are 25 pixels.
  const int rows[4] = {b.top, header_.bottom, b.bottom - 25, b.bottom};
  const int cols[4] = {b.left, b.left + 25, b.right - 25, b.right};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      dialog_->drawSprite(getElement(r * 3 + c), GuiRect{cols[c], rows[r], cols[c + 1], rows[r + 1]});

  if (!columns_.empty()) {
    int left = text_.left;
    // Holds one edge more than there are columns: widths 100 and 50 from x = 10 give 10, 110, 160.
    std::vector<int> bounds;
    for (const DXUTListBoxColumn& c : columns_) {
      bounds.push_back(left);
      left += c.width;
    }
    bounds.push_back(left);
    // The boundary right of a sorted column shows the direction in a box
    // across the header band; every other one is a plain divider from the
    // top, so that no empty box covers a header. The headers beside the
    // box keep clear of it.
    const DXUTListBoxColumn& sorted = columns_[static_cast<size_t>(std::clamp(sortColumn_, 0, static_cast<int>(columns_.size()) - 1))];
    const int arrowAt = sorted.sortType != 0 ? sortColumn_ + 1 : -1;
    for (size_t k = 1; k < bounds.size(); ++k) {
      const int x = bounds[k];
      if (static_cast<int>(k) == arrowAt) {
        const int base = sorted.descending ? 15 : 12;
        for (int p = 0; p < 3; ++p)
          dialog_->drawSprite(getElement(base + p), GuiRect{x - 12, rows[p == 0 ? 0 : p], x + 13, rows[p + 1]});
      } else {
        dialog_->drawSprite(getElement(10), GuiRect{x - 12, rows[0], x + 13, rows[2]});
        dialog_->drawSprite(getElement(11), GuiRect{x - 12, rows[2], x + 13, rows[3]});
      }
    }
    CDXUTSkinElement* head = getElement(9);
    for (size_t k = 0; k < columns_.size(); ++k) {
      const DXUTListBoxColumn& c = columns_[k];
      if (head) {
        head->textFormat = c.format;
        // The arrow box covers x - 12 to x + 13 around its boundary, so the header on its right
        // starts 13 pixels later and the one on its left ends 12 earlier. The maximum below keeps
        // a narrow column from getting a negative width.
        const int l = bounds[k] + (static_cast<int>(k) == arrowAt ? 13 : 0);
        const int r = bounds[k] + c.width - (static_cast<int>(k) + 1 == arrowAt ? 12 : 0);
        dialog_->drawText(c.header, head, GuiRect{l, b.top, std::max(l, r), header_.bottom});
      }
      if (static_cast<int>(k) == hoveredColumn_)
        dialog_->drawSprite(getElement(19), GuiRect{bounds[k], b.top, bounds[k] + c.width, b.bottom});
    }
  }

  vsk::GuiState& g = guiState();
  const int rh = rowHeight();
  // The flag sits in the shared GUI state, so after one list box has passed here the others skip
  // this and keep the page size from updateRects().
  if (!g.listPageSet && rh > 0) {
    g.listPageSet = true;
    scrollBar_.setPageSize(text_.height() / rh);
  }
  if (!rows_.empty() && rh > 0) {
    CDXUTSkinElement* rowText = getElement(9);
    CDXUTSkinElement* highlight = getElement(18);
    const bool multi = style_ & MULTISELECTION;
    const int count = static_cast<int>(rows_.size());
    const int anchor = std::clamp(anchor_, 0, count - 1);
    const int hovered = hoveredRow();
    int y = text_.top;
    for (int i = scrollBar_.getTrackPos(); i < count && y + rh <= text_.bottom; ++i, y += rh) {
      const DXUTListBoxItem& row = *rows_[static_cast<size_t>(i)];
      // During a drag, rows from the anchor to selected_ are drawn with the anchor's flag, which
      // is what endDrag() will write to them.
      bool selected = false;
      if (!multi) selected = i == selected_;
      else if (drag_ && ((i > anchor && i <= selected_) || (i < anchor && i >= selected_)))
        selected = rows_[static_cast<size_t>(anchor)]->selected;
      else selected = row.selected;
      const GuiRect band{selection_.left, y, selection_.right, y + rh};
      if (i == hovered) dialog_->drawSprite(highlight, band);
      if (selected) dialog_->drawSprite(highlight, band);
      CDXUTSkinElement* e = selected ? highlight : rowText;
      if (!e) continue;
      if (columns_.size() > 1) {
        int left = text_.left;
        for (size_t k = 0; k < columns_.size(); ++k) {
          const DXUTListBoxColumn& c = columns_[k];
          if (k < row.texts.size()) {
            // The element is shared by the cells of a row, so its format has to be set again
            // before each text.
            e->textFormat = c.format;
            dialog_->drawText(row.texts[k], e, GuiRect{left, y, left + c.width, y + rh});
          }
          left += c.width;
        }
      } else if (!row.texts.empty()) {
        e->textFormat = vsk::gfx::kTextVCenter;
        dialog_->drawText(row.texts[0], e, GuiRect{text_.left, y, text_.right, y + rh});
      }
    }
  }
  scrollBar_.render(elapsed);
}
