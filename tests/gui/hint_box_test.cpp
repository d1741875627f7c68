/*
 * Checks the hint box in its two roles: tracking presses and drags from successive onMouse calls,
 * and showing a control's tooltip near the pointer. Tests of tracking and placement use a cHintBox
 * of their own, while those with controls use guiState().hintBox, the one the dialog's controls
 * fill. There the dialog gets the mouse move first and onMouse the same position after it, so the
 * hovered control is known by then.
 */
#include "gui/hint_box.h"

#include "gui_fixture.h"

using namespace vsk;
using namespace vsk::testing;

namespace {

using HintBox = GuiTest;

TEST_F(HintBox, LeftReleaseIsAnEventOfOneMessageAndRightDragsKeepTheirOffset) {
  cHintBox h;
  h.init(20, 20, 0, 0, 500, L"");
  h.onMouse(true, false, 10, 10);
  EXPECT_TRUE(h.leftDragging());
  h.onMouse(true, false, 13, 17);
  EXPECT_EQ(h.leftDragX(), 3);
  EXPECT_EQ(h.leftDragY(), 7);
  h.onMouse(false, false, 13, 17);
  EXPECT_TRUE(h.leftReleaseEvent());
  EXPECT_TRUE(h.leftReleased());
  EXPECT_FALSE(h.leftDragging());
  h.onMouse(false, false, 14, 17);
  EXPECT_FALSE(h.leftReleaseEvent());  // one message only
  EXPECT_TRUE(h.leftReleased());

  h.onMouse(false, true, 100, 100);
  EXPECT_TRUE(h.rightPressEvent());
  EXPECT_TRUE(h.rightDragging());
  h.onMouse(false, true, 115, 96);
  EXPECT_FALSE(h.rightPressEvent());
  h.onMouse(false, false, 115, 96);
  // Offsets count from the press: 115 - 100 = 15 and 96 - 100 = -4. They can still be read after
  // the release.
  EXPECT_EQ(h.rightDragX(), 15);
  EXPECT_EQ(h.rightDragY(), -4);
  EXPECT_TRUE(h.rightReleased());
  EXPECT_FALSE(h.rightDragging());
}

TEST_F(HintBox, ShowsTheTooltipOnlyAfterTheDelayAndClearsWhenThePointerLeaves) {
  cHintBox& h = guiState().hintBox;
  h.init(20, 20, 0, 0, 500, L"");
  CDXUTButton* b = nullptr;
  dialog->addButton(1, L"OK", 100, 100, 80, 30, 0, false, &b);
  b->setTooltip(L"Confirms");
  mouse(msg::MouseMove, 110, 110);
  h.onMouse(false, false, 110, 110);
  ASSERT_EQ(h.control(), b);
  // Eight characters of 7 pixels plus 5 on either side make 66; one line of 14 plus 10 makes 24.
  EXPECT_EQ(h.width(), 8 * 7 + 10);
  EXPECT_EQ(h.height(), 14 + 10);
  // The delay of 500 is in milliseconds while `now` is in seconds, so 0.499 is just short of it
  // and another 0.001 reaches it.
  h.update();
  now += 0.499;
  h.update();
  EXPECT_TRUE(drawn(L"text").empty());
  now += 0.001;
  h.update();
  auto texts = drawn(L"text f0 \"Confirms\"");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find(L"135,130-"), std::wstring::npos) << texts[0];  // pointer + (20, 20), text inset 5

  h.onMouse(false, false, 300, 300);  // off the button
  EXPECT_EQ(h.control(), nullptr);
  EXPECT_FALSE(h.hasText());
  EXPECT_EQ(h.width(), 0);
}

// A click on a control hides its tooltip until the pointer leaves it: the
// box of a button that ends a battle would stay over the button the click
// enabled, whatever the click did to the tooltip.
TEST_F(HintBox, APressHidesTheTooltipUntilThePointerLeavesTheControl) {
  cHintBox& h = guiState().hintBox;
  // With no delay, a box that stays away is hidden by the press and not merely waiting.
  h.init(20, 20, 0, 0, 0, L"");
  CDXUTButton* b = nullptr;
  dialog->addButton(1, L"OK", 100, 100, 80, 30, 0, false, &b);
  b->setTooltip(L"Fights to the end");
  for (bool rightButton : {false, true}) {
    SCOPED_TRACE(rightButton ? "right button" : "left button");
    mouse(msg::MouseMove, 110, 110);
    h.onMouse(false, false, 110, 110);
    ASSERT_EQ(h.control(), b);
    ASSERT_TRUE(h.hasText());
    h.onMouse(!rightButton, rightButton, 110, 110);
    EXPECT_FALSE(h.hasText());
    h.onMouse(false, false, 110, 110);
    b->setTooltip(L"Changed by the click");
    b->setVisible(true);
    h.update();
    EXPECT_FALSE(h.hasText());
    EXPECT_TRUE(drawn(L"text").empty());

    // Off the control and back: the tooltip is shown again.
    mouse(msg::MouseMove, 300, 300);
    h.onMouse(false, false, 300, 300);
    mouse(msg::MouseMove, 112, 112);
    h.onMouse(false, false, 112, 112);
    // Only the text is checked. An update here would record a draw call, and the second round
    // expects none since the start of the test.
    EXPECT_EQ(h.text(), L"Changed by the click");
    mouse(msg::MouseMove, 300, 300);
    h.onMouse(false, false, 300, 300);
    b->setTooltip(L"Fights to the end");
  }
}

TEST_F(HintBox, FlipsToTheOtherSideOfThePointerAtTheScreenEdges) {
  cHintBox h;
  h.init(20, 20, 0, 0, 0, L"abc");  // 31 x 24
  // 1000 + 31 passes the width of 1024 and 750 + 24 the height of 768, so the box moves back by
  // its size and the offset: 1000 - 31 - 20 = 949 and 750 - 24 - 20 = 706. The text starts 5
  // further right, at 954.
  h.draw(1000, 750);
  auto texts = drawn(L"text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find(L"954,706-985,730"), std::wstring::npos) << texts[0];
  renderer.calls.clear();
  h.draw(100, 100);
  EXPECT_NE(drawn(L"text")[0].find(L"105,100-"), std::wstring::npos);
}

TEST_F(HintBox, KeepsItsOwnCopyOfTheTextAndForgetsARemovedControl) {
  cHintBox& h = guiState().hintBox;
  std::wstring text = L"hello";
  h.setText(text);
  // The longer text overwrites or reallocates the string, so a box that had kept a reference to it
  // would no longer read "hello".
  text = L"jello, much longer now";
  EXPECT_EQ(h.text(), L"hello");

  CDXUTButton* b = nullptr;
  dialog->addButton(1, L"OK", 0, 0, 50, 20, 0, false, &b);
  b->setTooltip(L"tip");
  h.setControl(b);
  // The box holds a plain pointer to the control, which would dangle if removal did not clear it.
  dialog->removeControl(1);
  EXPECT_EQ(h.control(), nullptr);
  EXPECT_FALSE(h.hasText());
}

}  // namespace
