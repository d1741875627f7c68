/*
 * Sends key, character, mouse and wheel messages through a dialog to an edit box and a memo, then
 * compares text, caret, selection, reported events and recorded draw calls with expected values.
 * SetUp adds the edit box and gives it the focus. start() sets a text, walks the caret into place
 * with arrow keys and empties `events`, so event counts in the tests run from the last start().
 */
#include "gui/edit_box.h"

#include "gui_fixture.h"

using namespace vsk;
using namespace vsk::testing;

namespace {

class EditBox : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    dialog->addEditBox(1, L"", 0, 0, 200, 30, false, &e);
    CDXUTDialog::requestFocus(e);
  }
  // The text with the caret at `caret` and the selection reaching back to `selection`.
  void start(std::wstring_view text, int caret, int selection = -1) {
    e->setText(text);
    // Home brings the caret to 0, whatever the previous case left, so the number of Right presses
    // equals the position reached.
    keyDown(vk::Home);
    const int anchor = selection < 0 ? caret : selection;
    for (int i = 0; i < anchor; ++i) keyDown(vk::Right);
    if (selection >= 0) {
      // With Shift held the anchor stays put and the caret moves away from it, and at most one of
      // the two loops runs. Caret 4 with selection 1 takes three Rights, caret 1 with selection 4
      // takes three Lefts.
      held.insert(vk::Shift);
      for (int i = selection; i < caret; ++i) keyDown(vk::Right);
      for (int i = caret; i < selection; ++i) keyDown(vk::Left);
      held.erase(vk::Shift);
    }
    events.clear();
  }
  CDXUTEditBox* e = nullptr;
};

// Each row is one starting state, the input and the expected result. A replacement counts as one
// change: typing X over "bcd" in "abcdef" gives "aXef", caret 2 and a single event, not one for
// the deletion and one for the insertion. Input that alters nothing must report nothing.
TEST_F(EditBox, EditingKeysAndCharacters) {
  e->setRefusedCharacters(L"/\\");
  struct Case {
    const wchar_t* name;
    const wchar_t* text;
    int caret, selection;
    bool overwrite;
    std::vector<std::uint32_t> chars;  // typed; 0x10000 + vk: a key press
    const wchar_t* want;
    int wantCaret, changes;
  } cases[] = {
      {L"backspace at 0", L"abc", 0, -1, false, {8}, L"abc", 0, 0},
      {L"delete at the end", L"abc", 3, -1, false, {0x10000 + vk::Delete}, L"abc", 3, 0},
      {L"backspace", L"abc", 2, -1, false, {8}, L"ac", 1, 1},
      {L"delete", L"abc", 1, -1, false, {0x10000 + vk::Delete}, L"ac", 1, 1},
      {L"delete a selection", L"abcdef", 4, 1, false, {0x10000 + vk::Delete}, L"aef", 1, 1},
      {L"typing over a selection", L"abcdef", 1, 4, false, {'X'}, L"aXef", 2, 1},
      {L"overwrite in the middle", L"abc", 1, -1, true, {'X'}, L"aXc", 2, 1},
      {L"overwrite at the end appends", L"abc", 3, -1, true, {'d'}, L"abcd", 4, 1},
      {L"refused and control characters", L"abc", 1, -1, false, {'/', '\\', 9, 27, 0x7F}, L"abc", 1, 0},
      {L"letters of any script", L"", 0, -1, false, {0x17C, 0xF3, 0x1F600}, L"\u017C\u00F3\U0001F600", 3, 3},
      {L"ctrl+a selects all, typing replaces", L"abc", 1, -1, false, {1, 'Z'}, L"Z", 1, 1},
      {L"ctrl+x cuts the selection", L"abcde", 4, 1, false, {24}, L"ae", 1, 1},
      {L"ctrl+x without a selection", L"abcde", 4, -1, false, {24}, L"abcde", 4, 0},
      {L"enter keeps the text", L"abc", 3, -1, false, {13}, L"abc", 3, 0},
  };
  for (const Case& c : cases) {
    start(c.text, c.caret, c.selection);
    // Insert toggles overwriting, and the same edit box serves all rows, so the second press after
    // the input turns it off again for the next row.
    if (c.overwrite) keyDown(vk::Insert);
    for (std::uint32_t ch : c.chars) {
      // Key codes lie below 0x100, so the upper bound separates them from characters beyond
      // 0xFFFF: 0x1F600 is past 0x10100 and still goes out as a character.
      if (ch >= 0x10000 && ch < 0x10100) keyDown(ch - 0x10000);
      else chr(ch);
    }
    if (c.overwrite) keyDown(vk::Insert);
    EXPECT_EQ(e->getText(), c.want) << c.name;
    EXPECT_EQ(e->caret(), c.wantCaret) << c.name;
    EXPECT_EQ(count(EVENT_EDITBOX_CHANGE), c.changes) << c.name;
  }
  start(L"abc", 3);
  chr(13);
  EXPECT_EQ(count(EVENT_EDITBOX_STRING), 1);
}

TEST_F(EditBox, CopyAndPasteGoThroughTheClipboardAndTheFilters) {
  e->setRefusedCharacters(L"/");
  start(L"abcde", 4, 1);
  chr(3);  // ctrl+c
  EXPECT_EQ(app().clipboardText(), L"bcd");
  EXPECT_EQ(e->getText(), L"abcde");
  EXPECT_TRUE(events.empty());

  // The slash is refused and the tab, carriage return and line feed are dropped, which leaves
  // "xyz". It replaces "bcd" between "a" and "e", and the caret ends at 1 + 3 = 4.
  app().setClipboardText(L"x/y\tz\r\n");
  chr(22);  // ctrl+v over the selection
  EXPECT_EQ(e->getText(), L"axyze");
  EXPECT_EQ(e->caret(), 4);
  EXPECT_EQ(count(EVENT_EDITBOX_CHANGE), 1);

  held.insert(vk::Shift);
  keyDown(vk::Insert);  // shift+insert pastes and reports too
  held.clear();
  EXPECT_EQ(e->getText(), L"axyzxyze");
  EXPECT_EQ(count(EVENT_EDITBOX_CHANGE), 2);

  app().setClipboardText(L"///");  // nothing left after the filter: nothing changes
  chr(22);
  EXPECT_EQ(count(EVENT_EDITBOX_CHANGE), 2);
}

TEST_F(EditBox, TheLengthLimitRefusesWithoutSideEffects) {
  // One character short of the limit, so exactly one more can be typed.
  const std::wstring nearly(CDXUTTextBuffer::kMaxLength - 1, L'a');
  start(nearly, 5);
  chr('b');  // reaches the limit
  EXPECT_EQ(e->getTextLength(), CDXUTTextBuffer::kMaxLength);
  EXPECT_EQ(count(EVENT_EDITBOX_CHANGE), 1);
  chr('c');  // past it: nothing moves, nothing is sent
  EXPECT_EQ(e->getTextLength(), CDXUTTextBuffer::kMaxLength);
  EXPECT_EQ(e->caret(), 6);
  EXPECT_EQ(count(EVENT_EDITBOX_CHANGE), 1);

  app().setClipboardText(L"xy");  // replacing one character by two would pass the limit
  // Shift+Left from 6 selects one character: the caret goes to 5 and the anchor stays at 6.
  // selectionStart() returns that anchor, which can lie to the right of the caret.
  held.insert(vk::Shift);
  keyDown(vk::Left);
  held.clear();
  chr(22);
  EXPECT_EQ(e->getTextLength(), CDXUTTextBuffer::kMaxLength);
  EXPECT_EQ(e->caret(), 5);
  EXPECT_EQ(e->selectionStart(), 6);  // the selection stays
  EXPECT_EQ(count(EVENT_EDITBOX_CHANGE), 1);
  // The buffer's setText already refuses a text of exactly kMaxLength characters, a length that
  // typing did reach above.
  EXPECT_FALSE(e->buffer().setText(std::wstring(CDXUTTextBuffer::kMaxLength, L'a')));
}

TEST_F(EditBox, CtrlArrowsStepByWords) {
  start(L"Hello,  world foo-bar 42", 0);
  held.insert(vk::Control);
  // The stops are the starts of "world" (8), "foo" (14), "bar" (18) and "42" (22), then the end of
  // the text (24). Spaces and punctuation are passed over, and a further step at the end stays
  // there.
  for (int want : {8, 14, 18, 22, 24, 24}) {
    keyDown(vk::Right);
    EXPECT_EQ(e->caret(), want);
  }
  for (int want : {22, 18, 14, 8, 0, 0}) {
    keyDown(vk::Left);
    EXPECT_EQ(e->caret(), want);
  }
  // Control is still in `held`, so this is Ctrl+Shift+Right: the caret steps a word and the anchor
  // remains at 0.
  held.insert(vk::Shift);
  keyDown(vk::Right);
  EXPECT_EQ(e->caret(), 8);
  EXPECT_EQ(e->selectionStart(), 0);
}

TEST_F(EditBox, CaretPositionsAreMeasuredAndTheTextScrollsToShowTheCaret) {
  CDXUTTextBuffer b;
  b.setFont(5);
  b.setText(L"abcd");
  struct Case {
    int x, position;
    bool trailing;
  } cases[] = {{-3, 0, false}, {3, 0, false}, {4, 0, true}, {10, 1, false}, {27, 3, true}, {28, 4, true}, {500, 4, true}};
  // Characters are 7 pixels wide, and a point past the middle of one counts as trailing. x = 10 is
  // 3 pixels into character 1, so leading; x = 27 is 6 pixels into character 3, so trailing.
  // Points left of the text clamp to 0, points from its end onwards to position 4, trailing.
  for (const Case& c : cases) {
    int p = -1;
    bool t = false;
    b.xToCp(c.x, p, t);
    EXPECT_EQ(p, c.position) << c.x;
    EXPECT_EQ(t, c.trailing) << c.x;
  }
  EXPECT_EQ(b.cpToX(2, false), 14);
  EXPECT_EQ(b.cpToX(2, true), 21);

  start(std::wstring(40, L'x'), 40);  // 280 pixels in a 190-pixel text area
  EXPECT_EQ(e->firstVisible(), 13);   // the end at the right edge: 280 - 190 = 90, the next whole character
  keyDown(vk::Home);
  EXPECT_EQ(e->firstVisible(), 0);
  // The text begins 5 pixels in, so the click falls 25 pixels into it: 4 pixels into character 3,
  // past its middle, which puts the caret behind it at 4. This needs the Home above, as the sum
  // assumes nothing is scrolled away.
  click(5 + 7 * 3 + 4, 10);  // past the middle of the fourth character
  EXPECT_EQ(e->caret(), 4);
}

TEST_F(EditBox, DrawsSelectionAndCaretWhileFocusedAndCentredTextWhenDisabled) {
  start(L"abcdef", 4, 1);
  renderer.calls.clear();
  e->render(0.1f);
  auto fills = drawn(L"fill");
  ASSERT_EQ(fills.size(), 2u);  // selection, caret
  // Characters 1 to 3 span 5 + 7 = 12 to 5 + 28 = 33. The caret at 4 sits on x = 33 and is drawn
  // two pixels wide around it, 32 to 34.
  EXPECT_EQ(fills[0], L"fill 12,5-33,25 FF28325C");
  EXPECT_EQ(fills[1], L"fill 32,5-34,25 FFFFFFFF");
  EXPECT_EQ(drawn(L"clip 12,5-33,25").size(), 1u);

  e->setEnabled(false);
  renderer.calls.clear();
  e->render(0.1f);
  EXPECT_TRUE(drawn(L"fill").empty());
  auto texts = drawn(L"text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find(L"\"abcdef\" 5,5-195,25 flags 5"), std::wstring::npos) << texts[0];
}

TEST_F(EditBox, AMemoScrollsByLinesAndStopsAtLine99999) {
  CDXUTMemo* m = nullptr;
  dialog->addMemo(2, L"short", 0, 40, 300, 150, false, &m);
  EXPECT_FALSE(m->scrollBar().showsThumb());  // the text fits
  EXPECT_EQ(m->scrollBar().getPageSize(), 10);  // 140 pixels of 14-pixel lines
  // The range is set by hand, far beyond the one line of text, to reach the line limit without
  // building such a text.
  m->scrollBar().setTrackRange(0, 200000);
  m->scrollToEnd();
  EXPECT_EQ(m->scrollBar().getTrackPos(), 99999 - 10 + 1);
  m->scrollBar().setTrackPos(0);
  wheel(50, 100, -1);
  EXPECT_EQ(m->scrollBar().getTrackPos(), 1);
  wheel(50, 100, -3);
  EXPECT_EQ(m->scrollBar().getTrackPos(), 4);

  // The memo has to be added while no renderer is set, so that its page is worked out from a font
  // height of zero.
  gfx::setRenderer(nullptr);  // fonts without a height: one line a page, no division by zero
  CDXUTMemo* bare = nullptr;
  dialog->addMemo(3, L"text", 0, 200, 300, 150, false, &bare);
  EXPECT_EQ(bare->scrollBar().getPageSize(), 1);
  gfx::setRenderer(&renderer);
}

}  // namespace
