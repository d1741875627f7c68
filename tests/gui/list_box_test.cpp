/*
 * Exercises the list box's sorting, selection, row geometry and header drawing. make() places a
 * list through a layout entry, and the tests then either call the list directly, as clickColumn
 * does for sorting, or send mouse and key messages through the dialog. Results come from the
 * list's own state, the reported events, the shared hint box and the recorded draw calls.
 * Positions rest on the fixture's 14-pixel lines and on a list 416 pixels wide at the origin.
 */
#include "gui/list_box.h"

#include <cmath>
#include <cwchar>

#include "gui_fixture.h"

using namespace vsk;
using namespace vsk::testing;

namespace {

class ListBox : public GuiTest {
 protected:
  CDXUTListBox* make(unsigned style, int height = 300) {
    guiLayout().rects[700] = sGuiLayoutRect{0, 0, 416, height};
    CDXUTListBox* l = nullptr;
    // Earlier lists are removed, so a pointer from a previous make() must not be used after the
    // next one.
    dialog->removeAllControls();
    EXPECT_EQ(dialog->addListBoxAt(700, style, &l), S_OK);
    return l;
  }
  static std::vector<std::wstring> firstTexts(CDXUTListBox* l) {
    std::vector<std::wstring> out;
    for (int i = 0; i < l->getSize(); ++i) out.push_back(l->getItem(i)->texts[0]);
    return out;
  }
};

// Text that does not fit its type gives 0. Type 3 reads a leading decimal integer, so "0x1F" is 0
// and "010" is 10. Type 4 needs the percent sign. Type 5 counts hundredths and cuts off the rest:
// "12.345" becomes 1234. Type 7 multiplies both numbers: "40x30" becomes 1200.
TEST_F(ListBox, SortKeysOfEachColumnType) {
  struct Case {
    int type;
    const wchar_t* text;
    long long key;
  } cases[] = {{3, L"42 units", 42},         {3, L"-7", -7},        {3, L"none", 0},          {3, L"0x1F", 0},
               {4, L"75%", 75},              {4, L"75", 0},         {5, L"12.345", 1234},     {5, L"3", 300},
               {5, L"n/a", 0},               {6, L"75% (3.0/4.0)", 75}, {6, L"(3/4)", 0},     {7, L"40x30", 1200},
               {7, L"40x", 0},               {7, L"40 by 30", 0},   {3, L"010", 10}};
  for (const Case& c : cases) EXPECT_EQ(CDXUTListBox::sortKey(c.type, c.text), c.key) << c.type << " " << c.text;
}

TEST_F(ListBox, ColumnsSortStablyAscendingThenDescendingWithTiesReversed) {
  CDXUTListBox* l = make(0);
  l->setColumns(L"Name;Strength|Area", {40, 30, 30});
  EXPECT_EQ(l->columns()[0].width, 378 * 40 / 100);  // of the 378-pixel text area, truncated
  l->setColumnSortTypes({1, 3, 7, 9});
  for (const wchar_t* row : {L"b;2;1x1", L"a;1;2x3", L"c;2;1x2", L"d;1", L"\u00E9;3;1x1", L"B;0;9x9"}) l->addItem(row, nullptr);
  ASSERT_EQ(l->getItem(0)->texts.size(), 3u);  // ";" and "|" both split
  EXPECT_EQ(l->getSelectedIndex(), -1);

  l->clickColumn(1);  // another column: ascending
  // "a" and "d" both have strength 1, "b" and "c" both 2, and these pairs keep the order in which
  // they were added.
  EXPECT_EQ(firstTexts(l), (std::vector<std::wstring>{L"B", L"a", L"d", L"b", L"c", L"\u00E9"}));
  EXPECT_EQ(l->getSelectedIndex(), 0);  // sorting with no selection selects row 0
  EXPECT_EQ(l->sortColumn(), 1);
  l->selectItem(3, false);  // "b"
  l->clickColumn(1);  // the same column again: descending, equal keys in reverse order
  EXPECT_EQ(firstTexts(l), (std::vector<std::wstring>{L"\u00E9", L"c", L"b", L"d", L"a", L"B"}));
  EXPECT_EQ(l->getSelectedIndex(), 2);  // the selected row follows
  l->clickColumn(1);
  EXPECT_EQ(l->columns()[1].descending, 0);

  l->clickColumn(2);  // area; the row without it sorts as 0
  // "b" and "é" both have area 1 and stay in the order the strength sort left them, not the order
  // they were added in.
  EXPECT_EQ(firstTexts(l), (std::vector<std::wstring>{L"d", L"b", L"\u00E9", L"c", L"a", L"B"}));
  l->clickColumn(0);  // texts by code unit: capitals first
  EXPECT_EQ(firstTexts(l), (std::vector<std::wstring>{L"B", L"a", L"b", L"c", L"d", L"\u00E9"}));
  EXPECT_TRUE(events.empty());  // sorting sends nothing
  // The columns are 0 to 2, so -1 and 3 are ignored and the list stays sorted by column 0.
  l->clickColumn(-1);
  l->clickColumn(3);
  EXPECT_EQ(l->sortColumn(), 0);
}

TEST_F(ListBox, ClicksWithCtrlAndShiftSelectManyRows) {
  CDXUTListBox* l = make(CDXUTListBox::MULTISELECTION);
  // The data is the row index plus one, so row 0 does not carry a null pointer and row 1 yields 2.
  for (int i = 0; i < 8; ++i) l->addItem(format(L"row %d", i), reinterpret_cast<void*>(static_cast<intptr_t>(i + 1)));
  auto rowY = [&](int i) { return l->textRect().top + i * 14 + 3; };
  auto selected = [&] {
    std::vector<int> out;
    // Passing the last index found continues the search behind it, and a negative result ends it.
    for (int i = l->getSelectedIndex(-1); i >= 0; i = l->getSelectedIndex(i)) out.push_back(i);
    return out;
  };
  click(50, rowY(1));
  EXPECT_EQ(selected(), (std::vector<int>{1}));
  EXPECT_EQ(getListBoxSelectedData(l), reinterpret_cast<void*>(2));
  held = {vk::Shift};
  click(50, rowY(4));
  EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3, 4}));
  held = {vk::Control};
  click(50, rowY(2));
  EXPECT_EQ(selected(), (std::vector<int>{1, 3, 4}));
  held = {vk::Control, vk::Shift};  // anchor 2 (unselected): the rows between take its state
  // The Ctrl click turned row 2 off and made it the anchor. Rows 3 and 4 take over its unselected
  // state, while the clicked row 5 is selected; row 1 lies outside the range and stays.
  click(50, rowY(5));
  EXPECT_EQ(selected(), (std::vector<int>{1, 5}));
  held.clear();
  click(50, rowY(6));
  EXPECT_EQ(selected(), (std::vector<int>{6}));
  EXPECT_EQ(count(EVENT_LISTBOX_SELECTION), 6);  // with the release after the Shift click
  mouse(msg::LButtonDblClk, 50, rowY(6), msg::MkLButton);
  EXPECT_EQ(count(EVENT_LISTBOX_ITEM_DBLCLK), 1);
  mouse(msg::LButtonUp, 50, rowY(6));

  keyDown(vk::Down);
  EXPECT_EQ(selected(), (std::vector<int>{7}));
  held = {vk::Shift};
  keyDown(vk::Home);
  EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(ListBox, TallRowsHoldTwoAndAHalfTimesFewerRowsAndHeadersShowTheirTooltips) {
  CDXUTListBox* normal = make(0, 300);
  // Read now, because the next make() removes this list.
  const int page = normal->scrollBar().getPageSize();
  EXPECT_EQ(page, (300 - 12 - 14) / 14);
  CDXUTListBox* tall = make(CDXUTListBox::TALLROWS, 300);
  EXPECT_EQ(tall->rowHeight(), 35);
  // 274 pixels remain below the header. At 35 pixels a row that is 2740 / 350 = 7 whole rows,
  // against 19 of the normal height.
  EXPECT_EQ(tall->scrollBar().getPageSize(), (300 - 12 - 14) * 10 / 350);
  tall->addItem(L"a", nullptr);
  tall->addItem(L"b", nullptr);
  EXPECT_EQ(tall->getRowRect(1), (GuiBox{11, 6 + 14 + 35, 378, 35}));

  CDXUTListBox* l = make(0);
  l->setColumns(L"A;B", {50, 50});
  l->setColumnTooltips(L"first column|second column");
  EXPECT_FALSE(click(100, 10));  // the header of an empty list: nothing
  l->addItem(L"x;y", nullptr);
  mouse(msg::MouseMove, 20, 10);
  EXPECT_EQ(guiState().hintBox.text(), L"first column");
  // Rows start at x = 11 and each column is 189 wide, so the second runs from 200 to 389: 250 lies
  // in it and 405 beyond it.
  mouse(msg::MouseMove, 250, 10);
  EXPECT_EQ(l->hoveredColumn(), 1);
  EXPECT_EQ(guiState().hintBox.text(), L"second column");
  mouse(msg::MouseMove, 405, 10);  // beyond the last column
  EXPECT_EQ(l->hoveredColumn(), -1);
}

// The header band: only the boundary right of the sorted column carries a
// box (its direction arrow), and the headers beside it keep clear of it;
// every other boundary is a divider with no empty box over a header.
TEST_F(ListBox, HeadersStayClearOfTheColumnBoundaries) {
  const std::wstring emptyBox = L"src 425,1936-450,1961";  // the header piece of a plain boundary
  struct Span {
    int left = 0, right = 0;
  };
  // Recovers the horizontal extent of a sprite from its recorded call. The recorded position is
  // before scaling, so it is multiplied by the scale, as is the source width of 25. A call without
  // a scale counts as 1.
  auto spanOf = [](const std::wstring& call) {
    float x = 0, y = 0, z = 0, sx = 1, sy = 1;
    const auto at = call.find(L" at "), scale = call.find(L" scale ");
    std::swscanf(call.c_str() + at, L" at %g,%g z%g", &x, &y, &z);
    if (scale != std::wstring::npos) std::swscanf(call.c_str() + scale, L" scale %g,%g", &sx, &sy);
    const int l = static_cast<int>(std::lround(x * sx));
    return Span{l, l + static_cast<int>(std::lround(25 * sx))};
  };
  // Finds the text call with the quoted header name and reads left and right from the rectangle
  // behind it, skipping the top. A header that was not drawn gives 0 and 0.
  auto header = [&](const wchar_t* name) {
    Span s;
    for (const auto& c : drawn(L"text"))
      if (c.find(std::wstring(L"\"") + name + L"\"") != std::wstring::npos)
        std::swscanf(c.c_str() + c.find(L"\" ") + 2, L"%d,%*d-%d", &s.left, &s.right);
    return s;
  };
  for (bool sorting : {false, true}) {
    CDXUTListBox* l = make(0);
    l->setColumns(L"Unit;Strength;Supply", {40, 30, 30});
    if (sorting) {
      l->setColumnSortTypes({1, 3, 4});
      l->addItem(L"a;1;2%", nullptr);
      l->clickColumn(0);
    }
    // Drops what building the list recorded, so the calls below come from a single render.
    renderer.calls.clear();
    dialog->onRender(0.5f);
    const int boundary = l->textRect().left + l->columns()[0].width;
    int boxes = 0;
    Span arrow;
    for (const auto& c : drawn(L"sprite")) {
      EXPECT_EQ(c.find(emptyBox), std::wstring::npos) << c;
      for (const wchar_t* src : {L"src 450,1936-475,1961", L"src 475,1936-500,1961"})
        if (c.find(src) != std::wstring::npos) {
          ++boxes;
          arrow = spanOf(c);
        }
    }
    EXPECT_EQ(boxes, sorting ? 1 : 0);
    const Span unit = header(L"Unit"), strength = header(L"Strength");
    if (sorting) {
      // The 25-pixel box is centred on the boundary, and half of it, truncated, is 12. The headers
      // on either side must end before it and begin after it.
      EXPECT_EQ(arrow.left, boundary - 12);
      EXPECT_LE(unit.right, arrow.left);
      EXPECT_GE(strength.left, arrow.right);
    } else {
      // With no arrow to avoid, both headers reach right up to the boundary.
      EXPECT_EQ(unit.right, boundary);
      EXPECT_EQ(strength.left, boundary);
    }
  }
}

}  // namespace
