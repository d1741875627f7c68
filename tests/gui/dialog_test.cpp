/*
 * Sends mouse and key messages to dialogs and checks how they drag controls, find the control
 * under a point, handle hotkeys, move the focus, minimise and pass on events. Where dialogs have
 * to interact, local ones join the fixture's. Focus, drag state, hint box and id index live in
 * guiState() and positions in guiLayout(), outside the single dialog, so the checks look there as
 * well as at the controls.
 */
#include "gui/dialog.h"

#include <vector>

#include "framework/dialog_stack.h"
#include "framework/framework.h"
#include "framework/log_capture.h"
#include "framework/settings.h"
#include "gui_fixture.h"

using namespace vsk;
using namespace vsk::testing;

namespace {

using GuiDialog = GuiTest;

// The distance is measured from the press at 110 and rounded down to steps of five: 120 gives 10,
// 124 still gives 10, and 125 with y 116 gives 15 and 5. The layout entry follows the button, so
// table and control must agree afterwards.
TEST_F(GuiDialog, DraggingStartsAtTenPixelsMovesInStepsOfFiveAndSwallowsTheRelease) {
  guiLayout().rects[254] = sGuiLayoutRect{100, 100, 80, 30};
  CDXUTButton* frame = nullptr;
  CDXUTStatic* companion = nullptr;
  dialog->addButtonAt(254, L"drag me", L"", 0, &frame);
  dialog->addStatic(255, L"follows", 100, 200, 80, 20, false, &companion);
  frame->setDraggable(true);

  click(110, 110);  // two clicks in place: nothing moves
  click(110, 110);
  EXPECT_EQ(frame->x(), 100);
  ASSERT_EQ(count(EVENT_BUTTON_CLICKED), 2);

  mouse(msg::MouseMove, 110, 110);
  mouse(msg::LButtonDown, 110, 110, msg::MkLButton);
  mouse(msg::MouseMove, 119, 110, msg::MkLButton);
  EXPECT_EQ(frame->x(), 100);  // 9 pixels: no drag yet
  EXPECT_TRUE(mouse(msg::MouseMove, 120, 110, msg::MkLButton));
  EXPECT_EQ(frame->x(), 110);
  EXPECT_TRUE(guiState().controlDragging);
  mouse(msg::MouseMove, 124, 112, msg::MkLButton);
  EXPECT_EQ(frame->x(), 110);
  mouse(msg::MouseMove, 125, 116, msg::MkLButton);
  EXPECT_EQ(frame->x(), 115);
  EXPECT_EQ(frame->y(), 105);
  EXPECT_EQ(companion->x(), 115);  // the frame's companion in the layout moves with it
  EXPECT_EQ(guiLayout().rects[254], (sGuiLayoutRect{115, 105, 80, 30}));
  EXPECT_TRUE(mouse(msg::LButtonUp, 125, 116));
  EXPECT_EQ(count(EVENT_BUTTON_CLICKED), 2);  // the release is no click
  EXPECT_FALSE(guiState().controlDragging);
}

// The button's right edge is at 1020 and the 10 pixel drag would put it at 1030, so both the
// control and its layout entry have to keep the old place.
TEST_F(GuiDialog, AMoveTheLayoutRefusesIsUndone) {
  settings().resolutionX = 1024;
  settings().resolutionY = 768;
  guiLayout().rects[350] = sGuiLayoutRect{900, 100, 120, 30};
  CDXUTButton* panel = nullptr;
  dialog->addButtonAt(350, L"panel", L"", 0, &panel);
  panel->setDraggable(true);
  mouse(msg::MouseMove, 910, 110);
  mouse(msg::LButtonDown, 910, 110, msg::MkLButton);
  mouse(msg::MouseMove, 920, 110, msg::MkLButton);  // right edge would pass 1024
  EXPECT_EQ(panel->x(), 900);
  EXPECT_EQ(guiLayout().rects[350], (sGuiLayoutRect{900, 100, 120, 30}));
  mouse(msg::LButtonUp, 920, 110);
  // Set back to 0 so that the resolution chosen here does not carry over into other tests.
  settings().resolutionX = settings().resolutionY = 0;
}

// The buttons overlap from x 50 to 100, where the one created later wins. Disabling takes away the
// click but not the hover, so a disabled button can still show its tooltip.
TEST_F(GuiDialog, TheLastCreatedControlIsHitAndADisabledButtonIsHoveredButGetsNoClick) {
  CDXUTButton *under = nullptr, *over = nullptr;
  dialog->addButton(1, L"under", 0, 0, 100, 30, 0, false, &under);
  dialog->addButton(2, L"over", 50, 0, 100, 30, 0, false, &over);
  EXPECT_EQ(dialog->getControlAtPoint(60, 10), over);
  EXPECT_EQ(dialog->getControlAtPoint(10, 10), under);

  over->setEnabled(false);
  over->setTooltip(L"Not now");
  mouse(msg::MouseMove, 120, 10);
  EXPECT_EQ(dialog->hoveredControl(), over);
  EXPECT_EQ(guiState().hintBox.control(), over);
  EXPECT_EQ(guiState().hintBox.text(), L"Not now");
  click(120, 10);
  EXPECT_TRUE(events.empty());

  dialog->addStatic(3, L"label", 200, 0, 100, 30);  // statics are created disabled: never hit
  EXPECT_EQ(dialog->getControlAtPoint(210, 10), nullptr);
}

// The return value tells whether the dialog used the key: the press is passed over and the release
// is taken. For a hidden or disabled button the release is passed over too.
TEST_F(GuiDialog, HotkeysFireOnKeyReleaseOnlyForVisibleEnabledControlsAndNotWhileEditing) {
  CDXUTButton* b = nullptr;
  dialog->addButton(1, L"Build", 0, 0, 100, 30, 'B', false, &b);
  EXPECT_FALSE(keyDown('B'));
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(keyUp('B'));
  EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{EVENT_BUTTON_CLICKED, 1}}));

  b->setVisible(false);
  EXPECT_FALSE(keyUp('B'));
  b->setVisible(true);
  b->setEnabled(false);
  EXPECT_FALSE(keyUp('B'));
  b->setEnabled(true);

  CDXUTEditBox* e = nullptr;
  dialog->addEditBox(2, L"", 0, 40, 200, 30, false, &e);
  CDXUTDialog::requestFocus(e);
  keyUp('B');
  EXPECT_EQ(count(EVENT_BUTTON_CLICKED), 1);
}

// The dialogs are linked into a closed ring, so the walk can wrap from the last to the first: a,
// b, past the label to c, then past the third dialog back to a.
TEST_F(GuiDialog, TabWalksTheFocusRingAcrossDialogsSkippingOnesWithoutKeyboardInput) {
  CDXUTDialog second, third;
  dialog->setNextDialog(&second);
  second.setNextDialog(&third);
  third.setNextDialog(dialog.get());
  CDXUTButton *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  dialog->addButton(1, L"a", 0, 0, 10, 10, 0, true, &a);
  dialog->addButton(2, L"b", 20, 0, 10, 10, 0, false, &b);
  dialog->addStatic(3, L"label", 40, 0, 10, 10);  // cannot take the focus
  second.addButton(4, L"c", 0, 0, 10, 10, 0, false, &c);
  third.addButton(5, L"d", 0, 0, 10, 10, 0, false, &d);
  third.enableKeyboardInput(false);

  EXPECT_TRUE(press(vk::Tab));  // nothing focused: the default control
  EXPECT_EQ(guiState().focus, a);
  press(vk::Tab);
  EXPECT_EQ(guiState().focus, b);
  press(vk::Tab);
  EXPECT_EQ(guiState().focus, c);
  EXPECT_TRUE(c->hasFocus());
  EXPECT_FALSE(b->hasFocus());
  second.msgProc(msg::KeyDown, vk::Tab, 1);  // past the third dialog, which takes no keys
  EXPECT_EQ(guiState().focus, a);
  // With Shift held the walk runs backwards from a, skipping the third dialog again, and ends at
  // c.
  held.insert(vk::Shift);
  press(vk::Tab);
  EXPECT_EQ(guiState().focus, c);
}

// The caption pushes the controls down by its height: the button at 10,10 in a dialog at 100,100
// starts at 110,128 on the screen, so a click at 120,130 is inside it. That click is made once
// minimised and once restored, and only the second counts.
TEST_F(GuiDialog, ACaptionClickMinimisesTheDialogHidingAndBlockingItsControls) {
  dialog->setLocation(100, 100);
  dialog->setSize(300, 200);
  dialog->enableCaption(true);
  dialog->setCaptionText(L"Reports");
  dialog->addButton(1, L"OK", 10, 10, 80, 30);
  click(150, 105);
  EXPECT_TRUE(dialog->getMinimized());
  EXPECT_EQ(dialog->getControlAtPoint(20, 20), nullptr);
  click(120, 130);  // where the button was (caption height 18 below the top)
  EXPECT_TRUE(events.empty());
  dialog->onRender(0.1f);
  EXPECT_EQ(drawn(L"text").size(), 2u);  // the caption with its shadow, no button text
  EXPECT_NE(drawn(L"text")[1].find(L"Reports (Minimized)"), std::wstring::npos);
  click(150, 105);
  EXPECT_FALSE(dialog->getMinimized());
  click(120, 130);
  EXPECT_EQ(count(EVENT_BUTTON_CLICKED), 1);
}

// An event passes when the user caused it or when non-user events are enabled. The sound flag has
// no say in that, so the table tries both of its values on both routes.
TEST_F(GuiDialog, SendEventReachesTheCallbackForUserActionsAndForProgramCallsOnlyWhenAskedFor) {
  CDXUTButton* b = nullptr;
  dialog->addButton(7, L"b", 0, 0, 10, 10, 0, false, &b);
  struct Case {
    bool byUser, sound, nonUser;
    int expected;
  } cases[] = {{true, true, false, 1}, {true, false, false, 1}, {false, true, false, 0}, {false, true, true, 1},
               {false, false, true, 1}};
  for (const Case& c : cases) {
    events.clear();
    dialog->enableNonUserEvents(c.nonUser);
    dialog->sendEvent(EVENT_CHECKBOX_CHANGED, c.byUser, b, c.sound);
    EXPECT_EQ(static_cast<int>(events.size()), c.expected) << c.byUser << c.sound << c.nonUser;
  }
  dialog->setCallback(nullptr);
  dialog->sendEvent(EVENT_CHECKBOX_CHANGED, true, b);  // no callback: nothing happens
}

// The id index spans dialogs, so one id can lead to several controls. Removal must take out only
// this dialog's entry, or a lookup of 42 would lose the button that still lives in the other one.
TEST_F(GuiDialog, RemovingAControlLeavesOthersWithTheSameIdInTheIndex) {
  CDXUTDialog other;
  CDXUTButton *mine = nullptr, *theirs = nullptr;
  dialog->addButton(42, L"mine", 0, 0, 10, 10, 0, false, &mine);
  other.addButton(42, L"theirs", 0, 0, 10, 10, 0, false, &theirs);
  dialog->removeControl(42);
  EXPECT_EQ(guiState().idIndex.find(42), std::vector<CDXUTControl*>{theirs});
}

TEST_F(GuiDialog, AnAtFormOutsideTheLayoutTableIsRefusedWithALogLine) {
  LogCapture log;
  // Starts as a non-null dummy that is never followed, so the null seen afterwards can only come
  // from the call.
  CDXUTButton* b = reinterpret_cast<CDXUTButton*>(1);
  EXPECT_EQ(dialog->addButtonAt(3000, L"x", L"", 0, &b), E_INVALIDARG);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(dialog->addListBoxAt(-1), E_INVALIDARG);
  EXPECT_TRUE(dialog->controls().empty());
  EXPECT_EQ(LogCapture::count(log.take(), "ERROR: GUI control id 3000 lies outside the layout table"), 1);
}

// The first button would normally be drawn before the second, so finding its text last shows the
// effect of the focus.
TEST_F(GuiDialog, TheFocusedControlDrawsLastAndARefreshHandsTheFocusToTheDefault) {
  CDXUTButton *a = nullptr, *b = nullptr;
  dialog->addButton(1, L"first", 0, 0, 100, 30, 0, true, &a);
  dialog->addButton(2, L"second", 0, 40, 100, 30, 0, false, &b);
  CDXUTDialog::requestFocus(a);
  for (int i = 0; i < 5; ++i) dialog->onRender(1.0f);
  auto texts = drawn(L"text");
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(texts.back().find(L"\"first\""), std::wstring::npos);
  CDXUTDialog::requestFocus(b);
  // A refresh time later than the clock makes the next render refresh the dialog, which moves the
  // focus from the second button to the one added as default.
  guiState().refreshTime = now + 1;
  dialog->onRender(0.1f);
  EXPECT_EQ(guiState().focus, a);
}

}  // namespace

namespace {

// The right drag offset runs from the press to the current point, so 100,100 to 115,96 gives 15
// and -4. The second half needs a control drag in progress, hence the 20 pixel move, twice the
// distance at which a drag begins.
TEST_F(GuiDialog, TheFrameworkHooksReachTheTrackerAndTheDialogStackCancelsADrag) {
  installGuiFrameworkHooks();
  FrameworkHooks& h = frameworkHooks();
  h.trackMouse(false, true, 100, 100);
  h.trackMouse(false, true, 115, 96);
  EXPECT_TRUE(h.rightDragging());
  int dx = 0, dy = 0;
  h.rightDragOffset(dx, dy);
  EXPECT_EQ(dx, 15);
  EXPECT_EQ(dy, -4);
  h.trackMouse(false, false, 115, 96);
  EXPECT_TRUE(h.rightDragReleased());

  CDXUTButton* b = nullptr;
  dialog->addButton(1, L"b", 0, 0, 100, 30, 0, false, &b);
  b->setDraggable(true);
  b->setTooltip(L"tip");
  mouse(msg::MouseMove, 10, 10);
  mouse(msg::LButtonDown, 10, 10, msg::MkLButton);
  mouse(msg::MouseMove, 30, 10, msg::MkLButton);
  ASSERT_TRUE(guiState().controlDragging);
  guiState().hintBox.setControl(b);
  pushDialog(new StackDialog(5));
  EXPECT_FALSE(guiState().controlDragging);
  EXPECT_EQ(guiState().hintBox.control(), nullptr);
  clearDialogStack();
  // h is a reference, so this empties the framework's own hooks; with the two resets below it
  // keeps the GUI out of tests that run later.
  h = FrameworkHooks{};
  setPointerInputReset(nullptr);
  setHoverableReset(nullptr);
}

}  // namespace
