/*
 * Drives the simple controls, sliders, scroll bars, combo boxes and tab frames with synthetic
 * mouse, key and wheel input and compares their state, events and drawing with fixed numbers. The
 * fixture supplies a dialog, a clock in now that the tests set by hand, an events list and a
 * renderer whose calls are kept as text, so drawing is judged by searching those texts. Event
 * counts run on through a test, so a later expected count includes the earlier events.
 */
#include "gui/control.h"

#include <cmath>
#include <cwchar>

#include "gui/hint_box.h"
#include "gui_fixture.h"

using namespace vsk;
using namespace vsk::testing;

namespace {

using GuiControls = GuiTest;

// The x ranges of the sprites drawn, in order.
std::vector<std::pair<int, int>> spriteSpans(const std::vector<std::wstring>& sprites) {
  // Reads position, source rectangle and scale back out of the renderer's text. The position is in
  // scaled units and is multiplied too: x 10 at scale 2 with a source 20 wide spans 20 to 60. Each
  // text must contain all three markers, since the find results serve directly as offsets.
  std::vector<std::pair<int, int>> out;
  for (const auto& s : sprites) {
    float x = 0, y = 0, sx = 1, sy = 1, z = 0;
    int l = 0, t = 0, r = 0, b = 0;
    const auto at = s.find(L" at ");
    const auto src = s.find(L" src ");
    const auto scale = s.find(L" scale ");
    std::swscanf(s.c_str() + at, L" at %g,%g z%g", &x, &y, &z);
    std::swscanf(s.c_str() + src, L" src %d,%d-%d,%d", &l, &t, &r, &b);
    std::swscanf(s.c_str() + scale, L" scale %g,%g", &sx, &sy);
    out.emplace_back(static_cast<int>(std::lround(x * sx)), static_cast<int>(std::lround(x * sx + (r - l) * sx)));
  }
  return out;
}

// Up to 40 pixels the button is two halves; at 100 the ends stay 20 wide and a third sprite covers
// 20 to 80. The middle is listed last because the spans are compared in drawing order.
TEST_F(GuiControls, AButtonDrawsTwoHalvesBelowFortyPixelsAndAMiddleAbove) {
  struct Case {
    int width;
    std::vector<std::pair<int, int>> pieces;  // left, right, middle
  } cases[] = {{30, {{0, 15}, {15, 30}}}, {40, {{0, 20}, {20, 40}}}, {100, {{0, 20}, {80, 100}, {20, 80}}}};
  for (const Case& c : cases) {
    renderer.calls.clear();
    dialog->removeAllControls();
    dialog->addButton(1, L"OK", 0, 0, c.width, 30);
    dialog->onRender(1.0f);
    EXPECT_EQ(spriteSpans(drawn(L"sprite")), c.pieces) << c.width;
  }
}

// Space needs a press before its release to count, while the hotkeys C and R act on a release
// alone.
TEST_F(GuiControls, ClickSpaceAndHotkeyOfTheSimpleControls) {
  CDXUTButton* button = nullptr;
  CDXUTCheckBox* check = nullptr;
  CDXUTRadioButton *r1 = nullptr, *r2 = nullptr;
  dialog->addButton(1, L"b", 0, 0, 100, 30, 'B', false, &button);
  dialog->addCheckBox(2, L"check", 0, 40, 200, 20, false, 'C', false, &check);
  dialog->addRadioButton(3, 7, L"one", 0, 70, 200, 20, true, 0, false, &r1);
  dialog->addRadioButton(4, 7, L"two", 0, 100, 200, 20, false, 'R', false, &r2);
  EXPECT_TRUE(events.empty());  // initial states are program calls

  click(10, 10);
  EXPECT_EQ(events.back(), std::make_pair(int(EVENT_BUTTON_CLICKED), 1));
  mouse(msg::LButtonDown, 10, 10, msg::MkLButton);  // released outside: no click, capture let go
  // The mouse is captured while the button is down, so the release at x 500, far outside the 100
  // pixel wide button, still arrives and ends the press.
  EXPECT_TRUE(app().mouseCaptured());
  mouse(msg::LButtonUp, 500, 10);
  EXPECT_FALSE(app().mouseCaptured());
  EXPECT_EQ(count(EVENT_BUTTON_CLICKED), 1);
  CDXUTDialog::requestFocus(button);
  press(vk::Space);
  EXPECT_EQ(count(EVENT_BUTTON_CLICKED), 2);
  keyUp(vk::Space);  // a release without a press does nothing
  EXPECT_EQ(count(EVENT_BUTTON_CLICKED), 2);

  click(150, 45);  // the text area of the check box
  EXPECT_TRUE(check->getChecked());
  keyUp('C');
  EXPECT_FALSE(check->getChecked());
  EXPECT_EQ(count(EVENT_CHECKBOX_CHANGED), 2);

  click(5, 75);  // clicking the checked radio button keeps it checked and still reports
  EXPECT_TRUE(r1->getChecked());
  EXPECT_EQ(count(EVENT_RADIOBUTTON_CHANGED), 1);
  // Both radio buttons are in group 7, so checking the second unchecks the first. Only the newly
  // checked one reports, which makes the count 2 and not 3.
  keyUp('R');
  EXPECT_TRUE(r2->getChecked());
  EXPECT_FALSE(r1->getChecked());
  EXPECT_EQ(count(EVENT_RADIOBUTTON_CHANGED), 2);
}

// Covers the cases that leave a value-to-pixel calculation nothing to divide by: a range from 0 to
// 0, and a slider without a track.
TEST_F(GuiControls, AnEmptyRangeLeavesTheThumbAtTheStartAndTheBarEmpty) {
  guiLayout().rects[900] = sGuiLayoutRect{0, 0, 120, 20};
  CDXUTProgressBar* bar = nullptr;
  CDXUTSlider* slider = nullptr;
  ASSERT_EQ(dialog->addProgressBarAt(900, 0, 0, 0, &bar), S_OK);
  dialog->addSlider(2, 0, 30, 120, 20, 0, 0, 0, false, &slider);
  EXPECT_EQ(bar->fillWidth(), 0);
  EXPECT_EQ(slider->thumbOffset(), 0);
  EXPECT_EQ(slider->thumbRect().left, 5);
  EXPECT_EQ(slider->valueFromPos(50), 0);
  CDXUTSlider* narrow = nullptr;
  // A 120 pixel slider has 100 pixels of thumb travel, so 20 pixels go to the rest and this one
  // has no travel left. The result is the minimum 10, not the current value 50.
  dialog->addSlider(3, 0, 60, 20, 20, 10, 90, 50, false, &narrow);
  EXPECT_EQ(narrow->valueFromPos(5), 10);  // no track: the minimum

  struct Case {
    int value;
    int left, right;  // elements of the end pieces
  } cases[] = {{0, 0, 2}, {50, 3, 2}, {100, 3, 5}};
  // The fill spans 110 of the bar's 120 pixels, so value 50 gives 55. At 0 the ends are pieces 0
  // and 2; at 50 the left end has become piece 3, and at 100 the right end is piece 5 as well.
  bar->setRange(0, 100);
  for (const Case& c : cases) {
    bar->setValue(c.value);
    EXPECT_EQ(bar->fillWidth(), c.value * 110 / 100);
    renderer.calls.clear();
    bar->render(1.0f);
    auto sprites = drawn(L"sprite");
    ASSERT_GE(sprites.size(), 3u);
    auto src = [&](int element) {
      const GuiRect r = bar->getElement(element)->source;
      return format(L"src %d,%d-%d,%d", r.left, r.top, r.right, r.bottom);
    };
    EXPECT_NE(sprites[0].find(src(c.left)), std::wstring::npos) << c.value;
    EXPECT_NE(sprites[1].find(src(c.right)), std::wstring::npos) << c.value;
  }
}

// The thumb's travel starts at x 5, so value 50 puts it at 55. Dragging counts from the point
// where the thumb was grabbed: taken at 60 with value 51 and moved to 70, it adds 10 and gives 61.
TEST_F(GuiControls, ASliderMovesItsThumbOnePixelPerValueAndReportsItsRelease) {
  CDXUTSlider* s = nullptr;
  dialog->addSlider(1, 0, 0, 120, 20, 0, 100, 50, false, &s);
  EXPECT_EQ(s->thumbRect().left, 55);
  s->setValue(51);
  EXPECT_EQ(s->thumbRect().left, 56);
  EXPECT_EQ(s->valueFromPos(30), 30);
  mouse(msg::MouseMove, 60, 10);
  mouse(msg::LButtonDown, 60, 10, msg::MkLButton);  // on the thumb
  EXPECT_EQ(guiState().focus, s);
  mouse(msg::MouseMove, 70, 10, msg::MkLButton);
  EXPECT_EQ(s->getValue(), 61);
  EXPECT_EQ(count(EVENT_SLIDER_VALUE_CHANGED), 1);
  mouse(msg::LButtonUp, 70, 10);
  EXPECT_EQ(count(EVENT_SLIDER_VALUE_CHANGED), 2);  // the release reports without a change
  EXPECT_EQ(guiState().focus, nullptr);
  click(110, 10);  // right of the thumb: one step
  EXPECT_EQ(s->getValue(), 62);
  // The mouse release dropped the focus, so it is requested again before keys are sent.
  CDXUTDialog::requestFocus(s);
  keyDown(vk::End);
  EXPECT_EQ(s->getValue(), 100);
  keyDown(vk::Prior);
  EXPECT_EQ(s->getValue(), 99);
}

// The bar is driven directly, not through the dialog. A page of 5 in a range of 1000 would give a
// thumb one pixel high on the 200 pixel track, so the minimum of 8 applies.
TEST_F(GuiControls, ScrollBarThumbIsAtLeastEightPixelsAndArrowsRepeat) {
  CDXUTScrollBar bar(dialog.get());
  dialog->initControl(&bar);
  bar.setLocation(0, 0);
  bar.setSize(16, 232);  // track 200 high
  bar.setTrackRange(0, 1000);
  bar.setPageSize(5);
  EXPECT_EQ(bar.thumbRect().height(), 8);
  bar.setTrackRange(0, 5);
  EXPECT_FALSE(bar.showsThumb());  // everything fits: no thumb, no mouse
  EXPECT_FALSE(bar.handleMouse(msg::LButtonDown, 8, 220, 0, 0));

  bar.setTrackRange(0, 100);
  bar.setPageSize(10);
  now = 0;
  ASSERT_TRUE(bar.handleMouse(msg::LButtonDown, 8, 220, 0, 0));  // down arrow
  EXPECT_EQ(bar.getTrackPos(), 1);
  // Repeats happen while rendering: the first is due 0.33 seconds after the press, the next ones
  // 0.05 apart at 0.38, 0.43 and 0.48. The times 0.32 and 0.37 show that none comes early.
  const struct {
    double time;
    int position;
  } steps[] = {{0.2, 1}, {0.32, 1}, {0.33, 2}, {0.37, 2}, {0.38, 3}, {0.43, 4}, {0.48, 5}};
  for (const auto& s : steps) {
    now = s.time;
    bar.render(0);
    EXPECT_EQ(bar.getTrackPos(), s.position) << s.time;
  }
  bar.handleMouse(msg::MouseMove, 100, 100, 0, 0);  // off the arrow: no more steps
  now = 1.0;
  bar.render(0);
  EXPECT_EQ(bar.getTrackPos(), 5);
  bar.handleMouse(msg::LButtonUp, 100, 100, 0, 0);

  // Dragging the thumb to the bottom reaches the last page.
  const GuiRect t = bar.thumbRect();
  // The move goes far past the end of the track but stops at 90, where the last page of 10 begins
  // in a range of 100.
  ASSERT_TRUE(bar.handleMouse(msg::LButtonDown, 8, t.top + 1, 0, 0));
  bar.handleMouse(msg::MouseMove, 8, 1000, 0, 0);
  EXPECT_EQ(bar.getTrackPos(), 90);
  bar.handleMouse(msg::LButtonUp, 8, 1000, 0, 0);
}

TEST_F(GuiControls, AComboBoxSelectsItsFirstItemSilentlyTogglesOnceOnF4AndWheels) {
  CDXUTComboBox* c = nullptr;
  dialog->addComboBox(1, 0, 0, 200, 30, 0, false, &c);
  c->addItem(L"one", nullptr);
  c->addItem(L"two", reinterpret_cast<void*>(2));
  c->addItem(L"three", nullptr);
  EXPECT_EQ(c->getSelectedIndex(), 0);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(c->setSelectedByIndex(-1), E_INVALIDARG);
  EXPECT_EQ(c->setSelectedByIndex(3), E_INVALIDARG);
  EXPECT_EQ(c->addItem(nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(c->setSelectedByData(reinterpret_cast<void*>(9)), E_FAIL);
  // Program calls stay silent unless non-user events are switched on, so this selection is the
  // first to be counted.
  dialog->enableNonUserEvents(true);
  EXPECT_EQ(c->setSelectedByData(reinterpret_cast<void*>(2)), S_OK);
  EXPECT_EQ(count(EVENT_COMBOBOX_SELECTION_CHANGED), 1);
  dialog->enableNonUserEvents(false);

  CDXUTDialog::requestFocus(c);
  keyDown(0x73);
  EXPECT_TRUE(c->isOpened());
  keyDown(0x73, true);  // held down: auto-repeat does nothing
  keyDown(0x73, true);
  EXPECT_TRUE(c->isOpened());
  keyDown(0x73);
  EXPECT_FALSE(c->isOpened());
  EXPECT_EQ(count(EVENT_COMBOBOX_SELECTION_CHANGED), 2);  // closing reports

  wheel(10, 10, -1);
  EXPECT_EQ(c->getSelectedIndex(), 2);
  wheel(10, 10, -1);  // nothing after the last
  EXPECT_EQ(c->getSelectedIndex(), 2);
  // A wheel turn of 2 still moves one item, from 2 to 1. With the one successful step down it
  // brings the count from 2 to 4; the turn past the end added nothing.
  wheel(10, 10, 2);
  EXPECT_EQ(c->getSelectedIndex(), 1);
  EXPECT_EQ(count(EVENT_COMBOBOX_SELECTION_CHANGED), 4);

  click(10, 10);  // open, then pick the first item of the list (rows 14 pixels from the text top)
  ASSERT_TRUE(c->isOpened());
  dialog->onRender(0.1f);
  const GuiRect text = c->dropdownTextRect();
  click(text.left + 2, text.top + 2);
  EXPECT_FALSE(c->isOpened());
  EXPECT_EQ(c->getSelectedIndex(), 0);
}

// An open drop-down list covers the controls below it: drawn opaque, at the
// box's whole width, after every other control of its dialog, and it takes
// the pointer (hover and clicks) from the controls it covers.
using ComboList = GuiTest;

// The button is created after the box and lies beneath its list, so plain creation order would
// paint it over the list. The index of a call in the recording stands for its place in the drawing
// order.
TEST_F(ComboList, OpensOpaqueAtTheBoxWidthOverTheControlsBelow) {
  CDXUTComboBox* c = nullptr;
  dialog->addComboBox(1, 100, 100, 200, 30, 0, false, &c);
  for (const wchar_t* item : {L"one", L"two", L"three"}) c->addItem(item, nullptr);
  CDXUTButton* below = nullptr;
  dialog->addButton(2, L"Below", 100, 150, 200, 30, 0, false, &below);  // made later: drawn later when closed
  below->setTooltip(L"under the list");
  click(110, 110);
  ASSERT_TRUE(c->isOpened());
  renderer.calls.clear();
  dialog->onRender(0.016f);

  const GuiRect list = c->listRect();
  EXPECT_EQ(list.left, 100);
  EXPECT_EQ(list.right, 300);
  EXPECT_EQ(c->dropdownRect().right + c->scrollBar().width(), 300) << "list and scroll bar fill the width";
  const std::wstring fill = format(L"fill 100,%d-300,%d %08X", list.top, list.bottom, CDXUTComboBox::kListBackground);
  EXPECT_EQ(CDXUTComboBox::kListBackground >> 24, 0xFFu);
  // Minus one means not found. Later matches overwrite earlier ones, so it is the last drawing of
  // the button that must come before the background.
  std::ptrdiff_t fillAt = -1, buttonAt = -1, itemAt = -1;
  for (std::size_t i = 0; i < renderer.calls.size(); ++i) {
    const std::wstring& call = renderer.calls[i];
    if (call == fill) fillAt = static_cast<std::ptrdiff_t>(i);
    if (call.find(L"\"Below\"") != std::wstring::npos) buttonAt = static_cast<std::ptrdiff_t>(i);
    if (call.find(L"\"three\"") != std::wstring::npos) itemAt = static_cast<std::ptrdiff_t>(i);
  }
  ASSERT_GE(fillAt, 0) << "no opaque background";
  ASSERT_GE(buttonAt, 0);
  EXPECT_LT(buttonAt, fillAt) << "the control below is drawn over the list";
  EXPECT_GT(itemAt, fillAt);

  // A click on the list picks the item instead of pressing the button.
  const GuiRect text = c->dropdownTextRect();
  // Rows are 14 pixels high, so 16 pixels below the text top is two pixels into the second row,
  // index 1.
  click(150, text.top + 14 + 2);
  EXPECT_FALSE(c->isOpened());
  EXPECT_EQ(c->getSelectedIndex(), 1);
  EXPECT_EQ(count(EVENT_BUTTON_CLICKED), 0);
  // Closed, the button is the button again.
  click(150, 165);
  EXPECT_EQ(count(EVENT_BUTTON_CLICKED), 1);
}

// The clock moves well past the delay, first over the box and then over its list, and no hint may
// appear. The calls are never cleared, so the single text at the end also proves that none was
// drawn earlier.
TEST_F(ComboList, TheTooltipWaitsWhileTheListIsOpen) {
  cHintBox& h = guiState().hintBox;
  h.init(20, 20, 0, 0, 500, L"");
  CDXUTComboBox* c = nullptr;
  dialog->addComboBox(1, 100, 100, 200, 30, 0, false, &c);
  c->addItem(L"one", nullptr);
  c->setTooltip(L"Pick one");
  auto hover = [&](int x, int y) {
    mouse(msg::MouseMove, x, y);
    h.onMouse(false, false, x, y);
  };
  hover(110, 110);
  click(110, 110);
  ASSERT_TRUE(c->isOpened());
  h.update();
  now += 1.0;
  h.update();
  hover(120, 140);  // down into the list
  now += 1.0;
  h.update();
  EXPECT_TRUE(drawn(L"text f0 \"Pick one\"").empty());

  click(110, 110);  // closes
  ASSERT_FALSE(c->isOpened());
  hover(111, 110);
  h.update();
  EXPECT_TRUE(drawn(L"text f0 \"Pick one\"").empty()) << "the delay starts again";
  now += 0.5;
  h.update();
  EXPECT_EQ(drawn(L"text f0 \"Pick one\"").size(), 1u);
}

// A tab shows the controls whose ids fall in its range, so the three buttons can share one place.
TEST_F(GuiControls, TabsShowTheirRangesAndReportEveryClick) {
  guiLayout().rects[800] = sGuiLayoutRect{0, 0, 400, 300};
  CDXUTTabFrame* tabs = nullptr;
  ASSERT_EQ(dialog->addTabFrameAt(800, &tabs), S_OK);
  CDXUTButton *a = nullptr, *b = nullptr, *c = nullptr;
  dialog->addButton(10, L"a", 10, 40, 50, 20, 0, false, &a);
  dialog->addButton(20, L"b", 10, 40, 50, 20, 0, false, &b);
  dialog->addButton(30, L"c", 10, 40, 50, 20, 0, false, &c);
  tabs->addTab(L"Army", nullptr, 10, 19);      // 4 characters: 28 pixels
  tabs->addTab(L"Air force", nullptr, 20, 29);  // 63 pixels
  tabs->addTab(L"Navy", nullptr, 30, 39);
  EXPECT_EQ(tabs->getSelectedTab(), 0);
  EXPECT_TRUE(a->getVisible());
  EXPECT_FALSE(b->getVisible());
  EXPECT_FALSE(c->getVisible());
  EXPECT_TRUE(events.empty());

  // Tabs count from 0 and the box holds x, y, width and height. Letters are 7 pixels wide and a
  // tab adds 20, so the third tab starts after 48 and 83 pixels, at 131, and is 48 wide. Index 3
  // is past the last tab and gives an empty box.
  EXPECT_EQ(tabs->getTabRect(2), (GuiBox{28 + 20 + 63 + 20, 0, 28 + 20, 20}));
  EXPECT_EQ(tabs->getTabRect(3), GuiBox{});
  EXPECT_EQ(tabs->headerRect().height(), 24);  // 14-pixel font and two 5-pixel margins; cells stay 20 high

  click(60, 10);  // the second tab
  EXPECT_EQ(tabs->getSelectedTab(), 1);
  EXPECT_TRUE(b->getVisible());
  EXPECT_FALSE(a->getVisible());
  click(60, 10);  // again: reported again
  EXPECT_EQ(count(EVENT_TAB_CHANGED), 2);
  EXPECT_TRUE(click(390, 10));  // right of the last tab: consumed, nothing changes
  EXPECT_EQ(tabs->getSelectedTab(), 1);
  EXPECT_EQ(count(EVENT_TAB_CHANGED), 2);
}

}  // namespace
