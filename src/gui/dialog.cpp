/*
 * Runs a dialog that owns a list of GUI controls and connects them to window messages, the
 * renderer and one event callback. The add functions create a control, give it the dialog's
 * default skin elements and append it; list order then decides drawing, hit testing and focus
 * order. Messages pass through control dragging, the caption and the focused control before
 * hotkeys, focus keys or the control under the pointer get them. Focus, hint box and drag state
 * sit in guiState(), shared between dialogs, while the hovered control is kept per dialog. Dialogs
 * form a ring along which focus travels.
 */
#include "gui/dialog.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "core/format.h"
#include "core/fatal.h"
#include "framework/sounds.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "gui/scroll_bar.h"
#include "gui/tab_frame.h"
#include "platform/app.h"

using vsk::guiState;
namespace msg = vsk::msg;
namespace vk = vsk::vk;

namespace {
void releaseCapture() { vsk::app().setMouseCapture(false); }
}  // namespace

// A new dialog is a ring of one, linked to itself both ways, so the focus walk needs no special
// case for a dialog that stands alone.
CDXUTDialog::CDXUTDialog() : next_(this), prev_(this) {
  fonts_.reserve(5);
  initDefaultElements();
}

// The controls go first, while the dialog they point back to is still whole; only then are the
// ring links mended.
CDXUTDialog::~CDXUTDialog() {
  removeAllControls();
  // Leave the focus ring so that no dialog walks into this one.
  if (prev_ != this && prev_->next_ == this) prev_->next_ = next_ == this ? prev_ : next_;
  // In a ring of A and B, destroying A sets B's next and then B's prev to B itself, which leaves B
  // as a valid ring of one.
  if (next_ != this && next_->prev_ == this) next_->prev_ = prev_ == this ? next_ : prev_;
}

// The hint is dropped only on the change from visible to hidden, and only if it belongs to this
// dialog's hovered control, so a hint shown for another dialog stays up.
void CDXUTDialog::setVisible(bool visible) {
  cHintBox& hint = guiState().hintBox;
  if (visible_ && !visible && hovered_ && hint.control() == hovered_) hint.setControl(nullptr);
  visible_ = visible;
}

void CDXUTDialog::enableMouseInput(bool on) {
  mouseInput_ = on;
  if (!on) guiState().hintBox.setControl(nullptr);
}

void CDXUTDialog::setBackgroundColors(vsk::gfx::Color tl, vsk::gfx::Color tr, vsk::gfx::Color bl, vsk::gfx::Color br) {
  background_ = {tl, tr, bl, br};
}

// Writes just the two links between this dialog and the next; null links the dialog to itself. A
// ring is closed by chaining the calls: A to B and then B to A leaves both dialogs with correct
// next and prev pointers.
void CDXUTDialog::setNextDialog(CDXUTDialog* next) {
  if (!next) next = this;
  next_ = next;
  next->prev_ = this;
}

// Maps a slot number of this dialog to the index that addFont returns. Skipped slots are filled
// with -1: setting slot 3 of an empty list grows it to four entries, and slots 0 to 2 read as
// having no font.
long CDXUTDialog::setFont(int index, std::wstring_view face, int height, int weight) {
  if (index < 0) return E_INVALIDARG;
  if (static_cast<size_t>(index) >= fonts_.size()) fonts_.resize(static_cast<size_t>(index) + 1, -1);
  fonts_[static_cast<size_t>(index)] = CDXUTGuiResources::get().addFont(face, height, weight);
  return S_OK;
}

// Works like setFont, with its own slot list; skin elements name textures by these slots and not
// by the shared resource index.
long CDXUTDialog::setTexture(int index, std::wstring_view file) {
  if (index < 0) return E_INVALIDARG;
  if (static_cast<size_t>(index) >= textures_.size()) textures_.resize(static_cast<size_t>(index) + 1, -1);
  textures_[static_cast<size_t>(index)] = CDXUTGuiResources::get().addTexture(file);
  return S_OK;
}

// An unset slot and one out of range both give -1, so callers need a single test.
int CDXUTDialog::fontIndex(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= fonts_.size()) return -1;
  return fonts_[static_cast<size_t>(index)];
}

int CDXUTDialog::textureIndex(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= textures_.size()) return -1;
  return textures_[static_cast<size_t>(index)];
}

// ---- Adding controls -----------------------------------------------------------

template <class T>
long CDXUTDialog::addControl(T* c, int id, int x, int y, int w, int h, unsigned hotkey, bool isDefault) {
  // The callers allocate with nothrow new, so a failed allocation arrives here as null and is
  // turned into an error code.
  if (!c) return E_OUTOFMEMORY;
  // The id is set before initControl, so the control already has it when its onInit runs.
  c->setID(id);
  // This must come before the push_back, because initControl takes the current list size as the
  // new control's index.
  if (long hr = initControl(c)) {
    // addControl takes ownership even when it fails, so a caller must not use or delete the
    // pointer after an error.
    delete c;
    return hr;
  }
  controls_.push_back(c);
  guiState().idIndex.add(id, c);
  // Position and size are set after onInit has run, so a control can't rely on its final rectangle
  // there.
  c->setLocation(x, y);
  c->setSize(w, h);
  c->setHotkey(hotkey);
  c->setDefault(isDefault);
  return S_OK;
}

// Valid ids run from 0 to kGuiLayoutSize - 1. On failure the error is logged and the four outputs
// keep their old values.
bool CDXUTDialog::layoutRectOf(int id, int& x, int& y, int& w, int& h) const {
  if (id < 0 || id >= vsk::kGuiLayoutSize) {
    vsk::logFormat(L"ERROR: GUI control id %d lies outside the layout table", id);
    return false;
  }
  const vsk::sGuiLayoutRect r = vsk::layoutRect(id);
  x = r.x;
  y = r.y;
  w = r.w;
  h = r.h;
  return true;
}

// Declares the control variable in the calling function and returns from that function on failure.
// The caller's pointer is cleared before addControl and filled only after it succeeds, so it can't
// be left pointing at the control that addControl deleted.
#define VSK_ADD(Type, var, ...)                                   \
  Type* var = new (std::nothrow) Type(this);                      \
  if (created) *created = nullptr;                                \
  if (long hr = addControl(var, __VA_ARGS__)) return hr;          \
  if (created) *created = var

// Declares lx, ly, lw and lh in the calling function and returns E_INVALIDARG from it if the id
// has no layout entry. It has to stand before the lines that use these names.
#define VSK_LAYOUT(id)                  \
  int lx = 0, ly = 0, lw = 0, lh = 0;   \
  if (!layoutRectOf(id, lx, ly, lw, lh)) { \
    if (created) *created = nullptr;    \
    return E_INVALIDARG;                \
  }

long CDXUTDialog::addStatic(int id, std::wstring_view text, int x, int y, int w, int h, bool isDefault,
                            CDXUTStatic** created) {
  VSK_ADD(CDXUTStatic, c, id, x, y, w, h, 0, isDefault);
  // Disabled controls get no mouse input from msgProc. getControlAtPoint still finds them, so they
  // can be hovered and show a hint, and a left click on one is treated like a click on empty
  // space.
  c->setEnabled(false);
  c->setText(text);
  return S_OK;
}

long CDXUTDialog::addStaticAt(int id, std::wstring_view text, CDXUTStatic** created) {
  VSK_LAYOUT(id);
  return addStatic(id, text, lx, ly, lw, lh, false, created);
}

long CDXUTDialog::addButton(int id, std::wstring_view text, int x, int y, int w, int h, unsigned hotkey, bool isDefault,
                            CDXUTButton** created) {
  VSK_ADD(CDXUTButton, c, id, x, y, w, h, hotkey, isDefault);
  c->setText(text);
  return S_OK;
}

long CDXUTDialog::addButtonAt(int id, std::wstring_view text, std::wstring_view tooltip, unsigned hotkey,
                              CDXUTButton** created) {
  VSK_LAYOUT(id);
  // A local pointer is used because the tooltip must be set even if the caller passed no place for
  // the result.
  CDXUTButton* c = nullptr;
  if (long hr = addButton(id, text, lx, ly, lw, lh, hotkey, false, &c)) {
    if (created) *created = nullptr;
    return hr;
  }
  c->setTooltip(tooltip);
  if (created) *created = c;
  return S_OK;
}

long CDXUTDialog::addIcon(int id, const GuiRect& source, int x, int y, int w, int h, unsigned hotkey, bool isDefault,
                          CDXUTIcon** created) {
  VSK_ADD(CDXUTIcon, c, id, x, y, w, h, hotkey, isDefault);
  c->setSource(source);
  return S_OK;
}

long CDXUTDialog::addImage(int id, const vsk::gfx::Texture* texture, const GuiRect& source, int x, int y, int w, int h,
                           unsigned hotkey, bool isDefault, CDXUTImage** created) {
  VSK_ADD(CDXUTImage, c, id, x, y, w, h, hotkey, isDefault);
  // Disabled for the same reason as a static: it can be hovered for its tooltip but takes no
  // clicks.
  c->setEnabled(false);
  c->texture = texture;
  c->source = source;
  return S_OK;
}

long CDXUTDialog::addImageAt(int id, const vsk::gfx::Texture* texture, const GuiRect& source, std::wstring_view tooltip,
                             vsk::gfx::Color color, CDXUTImage** created) {
  VSK_LAYOUT(id);
  CDXUTImage* c = nullptr;
  if (long hr = addImage(id, texture, source, lx, ly, lw, lh, 0, false, &c)) {
    if (created) *created = nullptr;
    return hr;
  }
  c->setTooltip(tooltip);
  c->color = color;
  if (created) *created = c;
  return S_OK;
}

long CDXUTDialog::addCheckBox(int id, std::wstring_view text, int x, int y, int w, int h, bool checked, unsigned hotkey,
                              bool isDefault, CDXUTCheckBox** created) {
  VSK_ADD(CDXUTCheckBox, c, id, x, y, w, h, hotkey, isDefault);
  c->setCheckedInternal(checked, false, true);
  c->setText(text);
  return S_OK;
}

long CDXUTDialog::addCheckBoxAt(int id, std::wstring_view text, std::wstring_view tooltip, bool checked,
                                CDXUTCheckBox** created) {
  VSK_LAYOUT(id);
  VSK_ADD(CDXUTCheckBox, c, id, lx, ly, lw, lh, 0, false);
  c->setTooltip(tooltip);
  c->setCheckedInternal(checked, false, true);
  c->setText(text);
  return S_OK;
}

long CDXUTDialog::addRadioButton(int id, unsigned group, std::wstring_view text, int x, int y, int w, int h,
                                 bool checked, unsigned hotkey, bool isDefault, CDXUTRadioButton** created) {
  VSK_ADD(CDXUTRadioButton, c, id, x, y, w, h, hotkey, isDefault);
  c->setButtonGroup(group);
  c->setCheckedInternal(checked, true, false, true);
  c->setText(text);
  return S_OK;
}

long CDXUTDialog::addRadioButtonAt(int id, unsigned group, std::wstring_view text, std::wstring_view tooltip,
                                   bool checked, CDXUTRadioButton** created) {
  VSK_LAYOUT(id);
  VSK_ADD(CDXUTRadioButton, c, id, lx, ly, lw, lh, 0, false);
  c->setTooltip(tooltip);
  c->setButtonGroup(group);
  c->setCheckedInternal(checked, true, false, true);
  c->setText(text);
  return S_OK;
}

long CDXUTDialog::addSlider(int id, int x, int y, int w, int h, int minimum, int maximum, int value, bool isDefault,
                            CDXUTSlider** created) {
  VSK_ADD(CDXUTSlider, c, id, x, y, w, h, 0, isDefault);
  c->setRange(minimum, maximum);
  c->setValueInternal(value, false);
  return S_OK;
}

long CDXUTDialog::addSliderAt(int id, int minimum, int maximum, int value, CDXUTSlider** created) {
  VSK_LAYOUT(id);
  return addSlider(id, lx, ly, lw, lh, minimum, maximum, value, false, created);
}

long CDXUTDialog::addEditBox(int id, std::wstring_view text, int x, int y, int w, int h, bool isDefault,
                             CDXUTEditBox** created) {
  VSK_ADD(CDXUTEditBox, c, id, x, y, w, h, 0, isDefault);
  c->setText(text);
  return S_OK;
}

long CDXUTDialog::addEditBoxAt(int id, std::wstring_view text, std::wstring_view tooltip, CDXUTEditBox** created) {
  VSK_LAYOUT(id);
  VSK_ADD(CDXUTEditBox, c, id, lx, ly, lw, lh, 0, false);
  c->setTooltip(tooltip);
  c->setText(text);
  return S_OK;
}

long CDXUTDialog::addMemo(int id, std::wstring_view text, int x, int y, int w, int h, bool isDefault,
                          CDXUTMemo** created) {
  VSK_ADD(CDXUTMemo, c, id, x, y, w, h, 0, isDefault);
  c->setText(text);
  return S_OK;
}

long CDXUTDialog::addMemoAt(int id, std::wstring_view text, CDXUTMemo** created) {
  VSK_LAYOUT(id);
  return addMemo(id, text, lx, ly, lw, lh, false, created);
}

long CDXUTDialog::addFrame(int id, int x, int y, int w, int h, int style, CDXUTFrame** created) {
  // VSK_ADD doesn't fit here, since the style has to be stored between construction and
  // addControl, which already runs onInit. A null pointer is passed on and comes back as
  // E_OUTOFMEMORY.
  CDXUTFrame* c = new (std::nothrow) CDXUTFrame(this);
  if (created) *created = nullptr;
  if (c) c->frameStyle = style;  // the borders follow the style from the start
  if (long hr = addControl(c, id, x, y, w, h, 0, false)) return hr;
  if (created) *created = c;
  return S_OK;
}

long CDXUTDialog::addTabFrameAt(int id, CDXUTTabFrame** created) {
  VSK_LAYOUT(id);
  VSK_ADD(CDXUTTabFrame, c, id, lx, ly, lw, lh, 0, false);
  (void)c;
  return S_OK;
}

long CDXUTDialog::addProgressBarAt(int id, int minimum, int maximum, int value, CDXUTProgressBar** created) {
  VSK_LAYOUT(id);
  VSK_ADD(CDXUTProgressBar, c, id, lx, ly, lw, lh, 0, false);
  c->setRange(minimum, maximum);
  c->setValue(value);
  return S_OK;
}

long CDXUTDialog::addComboBox(int id, int x, int y, int w, int h, unsigned hotkey, bool isDefault,
                              CDXUTComboBox** created) {
  VSK_ADD(CDXUTComboBox, c, id, x, y, w, h, hotkey, isDefault);
  (void)c;
  return S_OK;
}

long CDXUTDialog::addComboBoxAt(int id, std::wstring_view tooltip, CDXUTComboBox** created) {
  VSK_LAYOUT(id);
  VSK_ADD(CDXUTComboBox, c, id, lx, ly, lw, lh, 0, false);
  c->setTooltip(tooltip);
  return S_OK;
}

long CDXUTDialog::addListBoxAt(int id, unsigned style, CDXUTListBox** created) {
  VSK_LAYOUT(id);
  VSK_ADD(CDXUTListBox, c, id, lx, ly, lw, lh, 0, false);
  c->setStyle(style);
  return S_OK;
}

#undef VSK_ADD
#undef VSK_LAYOUT

// ---- Finding, changing, removing -------------------------------------------------

CDXUTControl* CDXUTDialog::getControl(int id, int type) const {
  // Both id and type must match, so a caller may cast the result to the class of that type. With
  // duplicates, the control added first wins.
  for (CDXUTControl* c : controls_)
    if (c->getID() == id && c->getType() == type) return c;
  return nullptr;
}

CDXUTControl* CDXUTDialog::getControlById(int id) const {
  // Ids aren't checked for duplicates when controls are added; the first one in the list is
  // returned.
  for (CDXUTControl* c : controls_)
    if (c->getID() == id) return c;
  return nullptr;
}

void CDXUTDialog::setControlEnabled(int id, bool enabled) {
  if (CDXUTControl* c = getControlById(id)) c->setEnabled(enabled);
}

void CDXUTDialog::clearEditBox(int id) {
  // The cast holds because getControl has compared the type. An id that belongs to another kind of
  // control gives null and nothing happens.
  auto* e = static_cast<CDXUTEditBox*>(getControl(id, DXUT_CONTROL_EDITBOX));
  if (!e) return;
  // The caret goes to 0 before the text is cleared, a position that is valid for text of whatever
  // length.
  e->placeCaret(0);
  e->clearText();
  e->placeCaret(e->getTextLength());
}

// Removes the first control with this id and deletes it, so pointers handed out through the
// created parameters become invalid.
void CDXUTDialog::removeControl(int id) {
  auto it = std::find_if(controls_.begin(), controls_.end(), [id](CDXUTControl* c) { return c->getID() == id; });
  if (it == controls_.end()) return;
  CDXUTControl* c = *it;
  // Focus is cleared whichever control holds it, and before the delete, so onFocusOut still runs
  // on a live object. This also releases the mouse capture.
  clearFocus();
  if (hovered_ == c) {
    // hovered_ and the hint box hold plain pointers; without this reset the next mouse move would
    // call onMouseLeave on a deleted control.
    hovered_ = nullptr;
    guiState().hintBox.setControl(nullptr);
  }
  controls_.erase(it);
  delete c;
  // stepControl finds a control's neighbours by its stored index, so the indices must match the
  // list again. After removing index 1 of four controls, the old 2 and 3 become 1 and 2.
  for (size_t i = 0; i < controls_.size(); ++i) controls_[i]->setIndex(static_cast<int>(i));
}

void CDXUTDialog::removeAllControls() {
  vsk::GuiState& g = guiState();
  // Focus is dropped without a call to onFocusOut, and only if it lies in this dialog.
  if (g.focus && g.focus->dialog() == this) g.focus = nullptr;
  hovered_ = nullptr;
  g.hintBox.setControl(nullptr);
  std::vector<CDXUTControl*> doomed;
  // The list is emptied before the first delete, so code reached from a control's destructor finds
  // an empty dialog and not a list with dangling entries.
  doomed.swap(controls_);
  for (CDXUTControl* c : doomed) delete c;
}

// The pointer leads into defaults_, so don't keep it across a setDefaultElement call that adds a
// new pair. An unknown pair gives null.
CDXUTSkinElement* CDXUTDialog::getDefaultElement(int type, int index) {
  for (DefaultElement& d : defaults_)
    if (d.type == type && d.index == index) return &d.element;
  return nullptr;
}

// Replaces the entry for this pair or adds one. Defaults are handed out by initControl when a
// control is added, so set them before adding the controls that should have them.
long CDXUTDialog::setDefaultElement(int type, int index, const CDXUTSkinElement& element) {
  if (CDXUTSkinElement* e = getDefaultElement(type, index)) {
    *e = element;
    return S_OK;
  }
  defaults_.push_back(DefaultElement{type, index, element});
  return S_OK;
}

// Must run before the control is in controls_, as the list size serves as its index. The elements
// are set before onInit so that it can use them; a nonzero result makes addControl delete the
// control.
long CDXUTDialog::initControl(CDXUTControl* control) {
  if (!control) return E_INVALIDARG;
  control->setIndex(static_cast<int>(controls_.size()));
  for (const DefaultElement& d : defaults_)
    if (d.type == control->getType()) control->setElement(d.index, d.element);
  return control->onInit();
}

void CDXUTDialog::moveControlBy(int id, int dx, int dy) {
  if (CDXUTControl* c = getControlById(id)) c->setLocation(c->x() + dx, c->y() + dy);
}

// ---- Focus, hover, events -----------------------------------------------------------

void CDXUTDialog::requestFocus(CDXUTControl* control) {
  // The old control hears onFocusOut while it is still the recorded focus, and the new one hears
  // onFocusIn before it is recorded. Asking again for the current focus sends neither call.
  vsk::GuiState& g = guiState();
  if (!control || g.focus == control || !control->canHaveFocus()) return;
  if (g.focus) g.focus->onFocusOut();
  control->onFocusIn();
  g.focus = control;
}

// Acts on the shared focus, even if it lies in another dialog, and releases the mouse capture even
// if nothing had focus.
void CDXUTDialog::clearFocus() {
  vsk::GuiState& g = guiState();
  if (g.focus) {
    g.focus->onFocusOut();
    g.focus = nullptr;
  }
  releaseCapture();
}

// Takes the first control in the list marked as default. If there is none, the current focus and
// the capture stay as they are.
void CDXUTDialog::focusDefaultControl() {
  vsk::GuiState& g = guiState();
  for (CDXUTControl* c : controls_) {
    if (!c->isDefault()) continue;
    if (g.focus) g.focus->onFocusOut();
    releaseCapture();
    c->onFocusIn();
    g.focus = c;
    return;
  }
}

namespace {

// Gives the neighbour in list order, or crosses into the ring at the end of the list. For index 2
// of three controls, forward, 3 < 3 fails and the front of the next filled dialog is returned; in
// a ring of one that is the dialog's own first control.
CDXUTControl* stepControl(CDXUTControl* c, bool forward) {
  CDXUTDialog* d = c->dialog();
  const auto& list = d->controls();
  const int i = c->index();
  if (forward && i + 1 < static_cast<int>(list.size())) return list[static_cast<size_t>(i + 1)];
  if (!forward && i > 0 && i - 1 < static_cast<int>(list.size())) return list[static_cast<size_t>(i - 1)];
  // Into the next (or previous) dialog of the ring that has controls.
  CDXUTDialog* e = d;
  // The limit ends the walk if the links form a loop that doesn't lead back to the starting
  // dialog.
  for (int guard = 0; guard < 4096; ++guard) {
    e = forward ? e->nextDialog() : e->prevDialog();
    if (!e) e = d;
    if (!e->controls().empty()) return forward ? e->controls().front() : e->controls().back();
    if (e == d) break;
  }
  return c;
}

}  // namespace

// Returns false only when the focus isn't in this dialog. True doesn't mean that the focus moved:
// if no other control can take it, the walk comes back to the start and the focus stays.
bool CDXUTDialog::cycleFocus(bool forward) {
  vsk::GuiState& g = guiState();
  if (!g.focus || g.focus->dialog() != this) return false;
  CDXUTControl* start = g.focus;
  CDXUTControl* c = start;
  for (int i = 0; i < 65535; ++i) {
    c = stepControl(c, forward);
    if (c == start) return true;
    // Controls in dialogs without keyboard input are stepped over one by one, so focus can pass
    // through such a dialog to one beyond it.
    if (c->dialog()->keyboardInput() && c->canHaveFocus()) {
      start->onFocusOut();
      c->onFocusIn();
      g.focus = c;
      return true;
    }
  }
  return true;
}

// Unchecks the whole group, including a button that should end up checked, so that one has to be
// checked after this call. Only this dialog's list is searched, so the same group number elsewhere
// isn't affected.
void CDXUTDialog::clearRadioButtonGroup(unsigned group, bool notify) {
  for (CDXUTControl* c : controls_) {
    if (c->getType() != DXUT_CONTROL_RADIOBUTTON) continue;
    auto* r = static_cast<CDXUTRadioButton*>(c);
    if (r->getButtonGroup() == group) r->setCheckedInternal(false, false, false, notify);
  }
}

// Expects coordinates relative to the area below the caption. The list is searched backwards
// because later controls are drawn over earlier ones, so the topmost is hit first. Disabled
// controls are returned too; callers check that themselves.
CDXUTControl* CDXUTDialog::getControlAtPoint(int x, int y) {
  if (minimized_ || !visible_) return nullptr;
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if ((*it)->containsPoint(x, y) && (*it)->getVisible()) return *it;
  return nullptr;
}

// Events caused by the user go to the callback whenever one is set; others need nonUserEvents_ as
// well. Without a callback no sound is played either, and a null control is reported with id 0.
void CDXUTDialog::sendEvent(int event, bool byUser, CDXUTControl* control, bool playSound) {
  if (!callback_) return;
  const int id = control ? control->getID() : 0;
  if (byUser) {
    // The sound comes before the callback, which may remove the control that the pointer refers
    // to.
    if (playSound) vsk::playGuiEventSound(event, id, control);
    callback_(event, id, control);
  } else if (nonUserEvents_) {
    callback_(event, id, control);
  }
}

// Drops the shared focus, the hover and the hint before the controls refresh, then gives focus to
// the default control if the dialog takes keyboard input.
void CDXUTDialog::refresh() {
  vsk::GuiState& g = guiState();
  if (g.focus) g.focus->onFocusOut();
  if (hovered_) hovered_->onMouseLeave();
  g.focus = nullptr;
  hovered_ = nullptr;
  g.hintBox.setControl(nullptr);
  for (CDXUTControl* c : controls_) c->refresh();
  if (keyboardInput_) focusDefaultControl();
}

void CDXUTDialog::onMouseMove(int x, int y) {
  // Hover is frozen during a drag, because msgProc moves whatever hovered_ points to.
  if (guiState().controlDragging) return;
  CDXUTControl* c = getControlAtPoint(x, y);
  cHintBox& hint = guiState().hintBox;
  if (c == hovered_) {
    // A dialog over this one took the box meanwhile (a panel's button opened
    // it): the control under the pointer has it back.
    if (c && hint.control() != c) hint.setControl(c);
    return;
  }
  if (hovered_) {
    hovered_->onMouseLeave();
    hint.setControl(nullptr);
  }
  // The new control is recorded after the old one's onMouseLeave and before its own onMouseEnter.
  // A null is stored too, so leaving all controls ends the hover.
  hovered_ = c;
  if (c) {
    c->onMouseEnter();
    hint.setControl(c);
  }
}

// ---- Rendering -------------------------------------------------------------------------

GuiRect CDXUTDialog::toScreen(const GuiRect& r) const {
  // Dialog coordinates start below the caption. With y_ at 100 and a shown caption 18 high, a
  // local top of 10 becomes 128; the caption itself lies at negative local y.
  return offsetRect(r, x_, y_ + (caption_ ? captionHeight_ : 0));
}

long CDXUTDialog::onRender(float elapsed) {
  vsk::GuiState& g = guiState();
  // A newer shared refresh time triggers one refresh per dialog. It stands before the visibility
  // test, so hidden dialogs catch up as well.
  if (g.refreshTime > lastRefresh_) {
    lastRefresh_ = g.now();
    refresh();
  }
  if (!visible_) return S_OK;
  vsk::gfx::Renderer& r = vsk::gfx::renderer();
  // The top byte of a colour is its alpha. Joining the four corners with OR skips the quad only if
  // all are fully transparent: four times 0x00FFFFFF gives 0, while one corner of 0x01000000 gives
  // 1 and the quad is drawn.
  if (!minimized_ && (background_[0] | background_[1] | background_[2] | background_[3]) >> 24)
    r.fillQuad(GuiRect{x_, y_, x_ + width_, y_ + height_}, background_[0], background_[1], background_[2], background_[3]);
  if (caption_) {
    // The negative top cancels the caption height that toScreen adds, so the bar starts exactly at
    // y_.
    drawSprite(&captionElement_, GuiRect{0, -captionHeight_, width_, 0});
    std::wstring text = captionText_;
    if (minimized_) text += L" (Minimized)";
    if (text.size() > 255) text.resize(255);
    drawText(text, &captionElement_, GuiRect{5, -captionHeight_, width_ - 5, 0}, true);
  }
  if (!minimized_) {
    // The focused control is left out of the loop and drawn last, so no other control of this
    // dialog covers it.
    CDXUTControl* focused = g.focus;
    for (CDXUTControl* c : controls_)
      if (c != focused) c->render(elapsed);
    if (focused && focused->dialog() == this) focused->render(elapsed);
  }
  return S_OK;
}

long CDXUTDialog::drawRect(const GuiRect& rect, vsk::gfx::Color color) {
  vsk::gfx::renderer().fillRect(toScreen(rect), color);
  return S_OK;
}

long CDXUTDialog::drawTexture(const vsk::gfx::Texture* texture, const GuiRect& source, const GuiRect& rect, float z,
                              vsk::gfx::Color color) {
  // A zero-size source or target draws nothing (no scale by zero).
  if (!texture || source.width() <= 0 || source.height() <= 0 || rect.width() <= 0 || rect.height() <= 0) return S_OK;
  const GuiRect s = toScreen(rect);
  vsk::gfx::Transform t;
  t.sx = static_cast<float>(s.width()) / static_cast<float>(source.width());
  t.sy = static_cast<float>(s.height()) / static_cast<float>(source.height());
  // The transform scales the position along with the sprite, so the position is divided by the
  // scale first. A source 64 wide drawn 128 wide at left 200 has sx = 2 and is placed at 100,
  // which ends up at 200.
  vsk::gfx::renderer().drawSprite(texture, &source, vsk::gfx::PointF{s.left / t.sx, s.top / t.sy}, z, color, &t);
  return S_OK;
}

// The element names a texture slot of this dialog, which textureIndex turns into the shared index.
// A fully transparent element is skipped and counts as success.
long CDXUTDialog::drawSprite(CDXUTSkinElement* element, const GuiRect& rect, float z) {
  if (!element || element->textureColor.currentAlpha() <= 0.0f) return S_OK;
  const vsk::gfx::Texture* tex = CDXUTGuiResources::get().texture(textureIndex(element->textureIndex));
  return drawTexture(tex, element->source, rect, z, element->textureColor.currentColor());
}

// Three lookups in a row: the element's font slot, the shared font index, then the renderer's font
// number. Callers treat a negative result as no font.
int CDXUTDialog::rendererFont(const CDXUTSkinElement* element) const {
  if (!element) return -1;
  return CDXUTGuiResources::get().rendererFont(fontIndex(element->fontIndex));
}

int CDXUTDialog::fontHeight(const CDXUTSkinElement* element) const {
  const int font = rendererFont(element);
  return font < 0 ? 0 : vsk::gfx::renderer().lineHeight(font);
}

std::wstring CDXUTDialog::fittedLine(std::wstring_view text, const CDXUTSkinElement* element, int width) const {
  return vsk::gfx::fittedLine(vsk::gfx::renderer(), rendererFont(element), text, width);
}

long CDXUTDialog::drawText(std::wstring_view text, CDXUTSkinElement* element, const GuiRect& rect, bool shadow,
                           int count, const GuiRect* clip) {
  if (!element) return E_INVALIDARG;
  vsk::gfx::Renderer& r = vsk::gfx::renderer();
  const int font = rendererFont(element);
  // Invisible text or a missing font isn't an error here. These returns come before the clip
  // rectangle is set, so each path that sets it also resets it.
  if (element->fontColor.currentAlpha() <= 0.0f || font < 0) return S_OK;
  if (clip) {
    const GuiRect c = toScreen(*clip);
    r.setClipRect(&c);
  }
  // A negative count means the whole text, and a count beyond the end changes nothing.
  if (count >= 0 && static_cast<size_t>(count) < text.size()) text = text.substr(0, static_cast<size_t>(count));
  const GuiRect s = toScreen(rect);
  const vsk::gfx::Color color = element->fontColor.currentColor();
  // The shadow is the same text one pixel right and down, drawn first so the text lies over it.
  // The mask keeps the alpha and turns the colour black: 0x80FFCC00 becomes 0x80000000, so the
  // shadow fades with the text.
  if (shadow) r.drawText(font, text, offsetRect(s, 1, 1), element->textFormat, color & 0xFF000000);
  r.drawText(font, text, s, element->textFormat, color);
  if (clip) r.setClipRect(nullptr);
  return S_OK;
}

// rect is both input and output: it is passed in for the measurement and replaced by the result,
// without conversion to screen coordinates. Unlike drawText, a missing font is reported as E_FAIL,
// and rect is then unchanged.
long CDXUTDialog::calcTextRect(std::wstring_view text, CDXUTSkinElement* element, GuiRect& rect, int count) {
  if (!element) return E_INVALIDARG;
  const int font = rendererFont(element);
  if (font < 0) return E_FAIL;
  if (count >= 0 && static_cast<size_t>(count) < text.size()) text = text.substr(0, static_cast<size_t>(count));
  rect = vsk::gfx::renderer().measureText(font, text, rect, element->textFormat | vsk::gfx::kTextCalcRect);
  return S_OK;
}

// ---- Messages -----------------------------------------------------------------------------

bool CDXUTDialog::msgProc(const vsk::Message& m) {
  // True means the message is used up. The order of the stages matters: each one that returns true
  // hides the message from those below it.
  vsk::GuiState& g = guiState();
  const int x = msg::lParamX(m.lParam), y = msg::lParamY(m.lParam);
  const bool mouse = msg::isMouseMessage(m.msg);

  // Dragging a draggable control by the mouse.
  if (mouse && hovered_ && hovered_->dialog() == this && hovered_->isDraggable()) {
    if (m.msg == msg::LButtonDown) {
      // A dragStartX of 0 stands for no recorded press, and the move branch below tests the same
      // value.
      if (g.dragStartX == 0) {
        g.dragStartX = x;
        g.dragStartY = y;
      }
    } else if (m.msg == msg::LButtonUp) {
      // Read before the cancel, which may reset the flag.
      const bool was = g.controlDragging;
      vsk::cancelControlDrag();
      if (was) return true;  // the release ends the drag, it is no click
    } else if (m.msg == msg::MouseMove && g.dragStartX != 0) {
      // Movement is counted in steps of 5 pixels, and a drag starts at two steps. After a press at
      // x 100, a move to 107 gives dx = 1 and does nothing; at 110 dx is 2 and the control moves
      // by 10.
      const int dx = (x - g.dragStartX) / 5, dy = (y - g.dragStartY) / 5;
      if (!g.controlDragging && (std::abs(dx) > 1 || std::abs(dy) > 1)) {
        g.controlDragging = true;
        g.hintBox.setControl(nullptr);
      }
      if (g.controlDragging) {
        hovered_->moveBy(5 * dx, 5 * dy);
        // The start point advances only by the distance moved, so the rest of the division isn't
        // lost: from 110 to 117 the control moves 5, the start becomes 115 and 2 pixels carry
        // over.
        g.dragStartX += 5 * dx;
        g.dragStartY += 5 * dy;
        return true;
      }
    }
  }

  if (!visible_) return false;

  if (caption_ && mouse) {
    const bool inBand = x >= x_ && x < x_ + width_ && y >= y_ && y < y_ + captionHeight_;
    if ((m.msg == msg::LButtonDown || m.msg == msg::LButtonDblClk) && inBand) {
      g.captionDrag = true;
      // Capture lets the button release reach the application even if the pointer has left the
      // window by then.
      vsk::app().setMouseCapture(true);
      return true;
    }
    // A press and a release both inside the caption band switch between minimized and normal;
    // captionDrag remembers the press.
    if (m.msg == msg::LButtonUp && inBand && g.captionDrag) {
      releaseCapture();
      g.captionDrag = false;
      minimized_ = !minimized_;
      return true;
    }
  }

  // A minimized dialog reacts to its caption only; its controls get no messages, activation
  // included.
  if (minimized_) return false;

  CDXUTControl* focused = g.focus && g.focus->dialog() == this && g.focus->getEnabled() ? g.focus : nullptr;
  // The focused control sees the raw message first, with window coordinates still in lParam.
  if (focused && focused->msgProc(m.msg, m.wParam, m.lParam)) return true;

  if (m.msg == msg::ActivateApp) {
    if (focused) {
      // g.focus stays set while the application is inactive, so the same control gets onFocusIn on
      // return. The message is reported as unhandled so that others can see it too.
      if (m.wParam) focused->onFocusIn();
      else focused->onFocusOut();
    }
    return false;
  }
  if (msg::isKeyMessage(m.msg)) {
    if (!keyboardInput_) return false;
    return handleKeys(m);
  }
  if (mouse) {
    if (!mouseInput_) return false;
    // The inverse of toScreen. With the dialog at (50, 40) and a shown caption 20 high, the window
    // point (60, 75) becomes (10, 15).
    const int px = x - x_, py = y - y_ - (caption_ ? captionHeight_ : 0);
    // The focused control is asked first, even if the pointer is outside it, so it can follow a
    // mouse action beyond its own bounds.
    if (focused && focused->handleMouse(m.msg, px, py, m.wParam, m.lParam)) return true;
    CDXUTControl* c = getControlAtPoint(px, py);
    if (c && c->getEnabled()) {
      if (c->handleMouse(m.msg, px, py, m.wParam, m.lParam)) return true;
    } else if (m.msg == msg::LButtonDown && g.focus && g.focus->dialog() == this) {
      // A left click on empty space or on a disabled control takes the focus away, but only from a
      // control of this dialog.
      g.focus->onFocusOut();
      g.focus = nullptr;
    }
    // Reached only if no control used up the move, so a control that handles it also holds back
    // the hover change.
    if (m.msg == msg::MouseMove) onMouseMove(px, py);
    return false;
  }
  return false;
}

bool CDXUTDialog::handleKeys(const vsk::Message& m) {
  vsk::GuiState& g = guiState();
  CDXUTControl* focused = g.focus && g.focus->dialog() == this && g.focus->getEnabled() ? g.focus : nullptr;
  if (focused && focused->handleKeyboard(m.msg, m.wParam, m.lParam)) return true;
  const unsigned key = static_cast<unsigned>(m.wParam);
  if (m.msg == msg::KeyUp) {
    // Hotkeys fire on key release. While an edit box has focus they are off, since typed letters
    // would otherwise trigger them.
    if (focused && focused->getType() == DXUT_CONTROL_EDITBOX) return false;
    for (CDXUTControl* c : controls_) {
      // A hotkey of 0 means none. The first visible, enabled match in list order wins, whether or
      // not it has focus.
      if (c->getHotkey() == key && c->getHotkey() != 0 && c->getVisible() && c->getEnabled()) {
        c->onHotkey();
        return true;
      }
    }
    return false;
  }
  if (m.msg != msg::KeyDown) return false;
  switch (key) {
    case vk::Tab:
      // Tab counts as handled in either case: it moves the focus, backwards with Shift, or sets it
      // on the default control if nothing has it.
      if (g.focus) cycleFocus(!g.isKeyDown(vk::Shift));
      else focusDefaultControl();
      return true;
    // Arrow keys arrive here only if the focused control didn't use them. Left and Up go back,
    // Right and Down go forward, and without a focus the key is left unhandled.
    case vk::Left:
    case vk::Up:
      if (!g.focus) return false;
      cycleFocus(false);
      return true;
    case vk::Right:
    case vk::Down:
      if (!g.focus) return false;
      cycleFocus(true);
      return true;
    default:
      return false;
  }
}

// ---- Labelled controls ----------------------------------------------------------------------

CDXUTStatic* addLabelledEditBox(CDXUTDialog* dialog, int editId, std::wstring_view text, std::wstring_view tooltip,
                                int labelId, std::wstring_view labelText) {
  if (!dialog) return nullptr;
  CDXUTEditBox* edit = nullptr;
  // The edit box and its label are added independently: if one fails, the other is still created.
  // The result is null only for a missing dialog or a failed label.
  if (dialog->addEditBoxAt(editId, text, tooltip, &edit) == S_OK) {
    edit->setBorderWidth(2);
    edit->setTextColor(vsk::gfx::kWhite);
    edit->setDisabledTextFormat(5);
    // Disabled, so the box shows its text but gets no keyboard or mouse input from the dialog.
    edit->setEnabled(false);
  }
  CDXUTStatic* label = nullptr;
  if (dialog->addStaticAt(labelId, labelText, &label) == S_OK) {
    label->setTextColor(vsk::gfx::kWhite);
    label->textFormat = 4;
  }
  return label;
}

void addLabelledMemo(CDXUTDialog* dialog, int memoId, std::wstring_view text, int labelId, std::wstring_view labelText) {
  if (!dialog) return;
  dialog->addMemoAt(memoId, text);
  dialog->addStaticAt(labelId, labelText);
}

// Adds the label, the slider and the value label in that order, which is also their focus and
// drawing order. Only the value label is returned, for a caller that has to update its text; it is
// null if that label couldn't be added, even when the slider exists.
CDXUTStatic* addLabelledSlider(CDXUTDialog* dialog, int sliderId, int minimum, int maximum, int value, int labelId,
                               std::wstring_view labelText, int valueLabelId, std::wstring_view valueText) {
  if (!dialog) return nullptr;
  dialog->addStaticAt(labelId, labelText);
  dialog->addSliderAt(sliderId, minimum, maximum, value);
  CDXUTStatic* valueLabel = nullptr;
  if (dialog->addStaticAt(valueLabelId, valueText, &valueLabel) == S_OK) valueLabel->textFormat = 6;
  return valueLabel;
}
