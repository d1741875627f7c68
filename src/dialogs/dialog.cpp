/*
 * Gives every dialog its shared behaviour: a toolkit dialog that draws the controls and takes the
 * messages, a self-running countdown, and helpers that turn keys into clicks, tab steps or row
 * steps. Control events leave through the callback set in the framed constructor, and a dialog's
 * answer goes back through its owner. The countdown is armed by startCountdown and used up by
 * tickCountdown, which needs a call per frame.
 */
#include "dialogs/dialog.h"

#include "framework/dialog_stack.h"
#include "framework/framework.h"
#include "gui/gui_state.h"
#include "gui/list_box.h"
#include "gui/tab_frame.h"
#include "gui/ui_dump_gui.h"
#include "platform/app.h"
#include "platform/presentation.h"

cDialog::cDialog(int id, int x, int y, int width, int height) : HudPanel(id) {
  gui_.setSize(vsk::presentation().screenWidth(), vsk::presentation().screenHeight());
  if (id > 0) {
    CDXUTFrame* frame = nullptr;
    gui_.addFrame(id, x, y, width, height, 0, &frame);
    if (frame) frame->setDraggable(true);
  }
  gui_.setCallback([](int event, int controlId, CDXUTControl* control) {
    vsk::onDialogGuiEvent(event, controlId, control);
  });
}

cDialog::cDialog(int id) : HudPanel(id) { gui_.setSize(vsk::presentation().screenWidth(), vsk::presentation().screenHeight()); }

cDialog::~cDialog() { gui_.setCallback(nullptr); }

void cDialog::tickCountdown(float elapsed) {
  // With 0.5 seconds left and an elapsed time of 0.2, the countdown drops to 0.3 and asks for
  // another frame; at 0 or below it falls through to the action.
  if (countdownDone_ != 0 || countdown_ < 0.0f) return;
  countdown_ -= elapsed;
  onCountdownTick(elapsed);
  if (countdown_ > 0.0f) {
    vsk::app().frameDueIn(0);  // the countdown runs in frames
    return;
  }
  // The finished state is stored before the action runs, so each start fires its action once.
  countdown_ = -1.0f;
  countdownDone_ = 1;
  switch (countdownAction_) {
    case kCountdownClose: vsk::popDialogs(1); break;
    case kCountdownHide: gui_.setVisible(false); break;
    case kCountdownShow: gui_.setVisible(true); break;
    default: break;
  }
}

void cDialog::startCountdown(float seconds, int action) {
  countdown_ = seconds > 0.0f ? seconds : 0.0f;
  countdownAction_ = action;
  countdownDone_ = 0;
}

void cDialog::render(float elapsed) { gui_.onRender(elapsed); }

bool cDialog::handleMessage(const vsk::Message& m) { return gui_.msgProc(m); }

void cDialog::describeControls(vsk::UiDump& dump) const { describeGuiDialog(gui_, dump); }

bool cDialog::holdsOpenList() const {
  const CDXUTControl* focus = vsk::guiState().focus;
  return focus && focus->popupOpen() && focus->dialog() == &gui_;
}

bool cDialog::hasControlAt(int x, int y) const {
  return const_cast<CDXUTDialog&>(gui_).getControlAtPoint(x, y) != nullptr;
}

bool cDialog::clickOnKey(unsigned vk, bool down, int enterId, int escId) {
  if (!down) return false;
  // Other keys map to 0, as does a key the caller gave no button, and the caller may then handle
  // them.
  const int id = vk == 13 ? enterId : vk == 27 ? escId : 0;
  if (id <= 0) return false;
  clickButton(id);
  return true;
}

void cDialog::clickButton(int id) {
  CDXUTControl* button = gui_.getControlById(id);
  if (!button) return;
  // The click is sent as one the user did not trigger, which the toolkit passes on only while
  // non-user events are enabled.
  gui_.enableNonUserEvents(true);
  gui_.sendEvent(EVENT_BUTTON_CLICKED, false, button, true);
}

void cDialog::stepTab(int tabFrameId, int delta) {
  auto* tabs = gui_.get<CDXUTTabFrame>(tabFrameId, DXUT_CONTROL_TABFRAME);
  if (!tabs) return;
  const int next = tabs->getSelectedTab() + delta;
  // With three tabs, a step of +1 from tab 2 gives 3 and is dropped, so the steps do not wrap
  // round.
  if (next >= 0 && next < tabs->getNumTabs()) tabs->setSelectedTab(next, true);
}

void cDialog::stepListRow(int listBoxId, int delta) {
  // A list with the focus takes the key itself.
  auto* list = gui_.get<CDXUTListBox>(listBoxId, DXUT_CONTROL_LISTBOX);
  if (list && !list->hasFocus()) list->stepSelection(delta);
}

void cDialog::answerOwner(int event, int id, void* control) {
  if (owner) owner->onGUIEvent(event, id, control);
}

void cDialog::forwardToOwnerPanel(int event, int id) {
  if (!owner) return;
  CDXUTControl* control = gui_.getControlById(id);
  owner->gui().sendEvent(event, true, control, true);
}
