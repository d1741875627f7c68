/*
 * Implements the controls a dialog draws and feeds with input. Position and size changes go
 * through the virtual updateRects(), which derives the rectangles that hit tests and drawing use.
 * In the clickable controls a press sets pressed_, a release sends an event through the dialog,
 * and render() turns the flags into a skin state towards which the colours blend. The check box
 * and radio button reuse the button's input handlers and override only what a release or hotkey
 * does. Focus, the hint box and the id index are shared through guiState(), and the destructor
 * takes the control out of them.
 */
#include "gui/control.h"

#include <algorithm>

#include "framework/gui_layout.h"
#include "gui/dialog.h"
#include "platform/app.h"

using vsk::guiState;
namespace msg = vsk::msg;
namespace vk = vsk::vk;

namespace {
void captureMouse(bool on) { vsk::app().setMouseCapture(on); }
}  // namespace

// ---- Base -------------------------------------------------------------------

CDXUTControl::CDXUTControl(CDXUTDialog* dialog) : dialog_(dialog) {}

CDXUTControl::~CDXUTControl() {
  vsk::GuiState& g = guiState();
  // The hint box and the focus hold plain pointers, which would dangle once the control is gone.
  if (g.hintBox.control() == this) g.hintBox.setControl(nullptr);
  if (g.focus == this) g.focus = nullptr;
  // Only this control's own entry: other controls may share the id.
  g.idIndex.remove(id_, this);
}

void CDXUTControl::refresh() {
  mouseOver_ = false;
  hasFocus_ = false;
  for (CDXUTSkinElement& e : elements_) e.refresh();
}

void CDXUTControl::setVisible(bool visible) {
  visible_ = visible;
  cHintBox& hint = guiState().hintBox;
  // The hint box serves one control at a time; another control's hint is left alone.
  if (hint.control() != this) return;
  if (visible) {
    hint.refreshControlText(tooltip_);
  } else {
    hint.setText(L"");
    hint.setControl(nullptr, true);
  }
}

void CDXUTControl::setTextColor(vsk::gfx::Color color) {
  // Changes only the normal colour of element 0; the other states and elements keep theirs.
  if (CDXUTSkinElement* e = getElement(0)) e->fontColor.states[DXUT_STATE_NORMAL] = color;
}

void CDXUTControl::updateRects() { bounding_ = GuiRect{x_, y_, x_ + width_, y_ + height_}; }

void CDXUTControl::setLocation(int x, int y) {
  x_ = x;
  y_ = y;
  updateRects();
}

void CDXUTControl::setSize(int width, int height) {
  width_ = width;
  height_ = height;
  updateRects();
}

bool CDXUTControl::moveBy(int dx, int dy) {
  const int oldX = x_, oldY = y_;
  x_ += dx;
  y_ += dy;
  updateRects();
  // The layout is given the rectangle after the move together with the distance, so updateRects()
  // has to run first.
  const bool ok = vsk::moveLayoutRect(dialog_, id_, bounding_.left, bounding_.top, bounding_.right, bounding_.bottom, dx, dy);
  if (!ok) {
    x_ = oldX;
    y_ = oldY;
    updateRects();
  }
  return ok;
}

void CDXUTControl::setTooltip(std::wstring_view text) {
  tooltip_ = std::wstring(text);
  cHintBox& hint = guiState().hintBox;
  if (hint.control() == this) hint.refreshControlText(tooltip_);
}

// Turns screen pixels into dialog coordinates. With the dialog at (100, 50) and a caption 20 high,
// the screen point (110, 80) is tested as (10, 10).
bool CDXUTControl::screenContainsPoint(int x, int y) {
  if (!dialog_) return containsPoint(x, y);
  x -= dialog_->getX();
  y -= dialog_->getY();
  if (dialog_->captionShown()) y -= dialog_->captionHeight();
  return containsPoint(x, y);
}

void CDXUTControl::setElement(int index, const CDXUTSkinElement& element) {
  if (index < 0) return;
  // Growing the vector can move the elements, so pointers from getElement() must not be kept
  // across this call.
  if (static_cast<size_t>(index) >= elements_.size()) elements_.resize(static_cast<size_t>(index) + 1);
  elements_[static_cast<size_t>(index)] = element;
}

CDXUTSkinElement* CDXUTControl::getElement(int index) {
  if (index < 0 || static_cast<size_t>(index) >= elements_.size()) return nullptr;
  return &elements_[static_cast<size_t>(index)];
}

bool CDXUTControl::blending() const {
  for (const CDXUTSkinElement& e : elements_)
    if (!e.textureColor.settled() || !e.fontColor.settled()) return true;
  return false;
}

// The order of the tests is the priority: a disabled control under the mouse counts as disabled,
// and a pressed one that also has the focus as pressed.
int CDXUTControl::stateOf(bool pressed) const {
  if (!visible_) return DXUT_STATE_HIDDEN;
  if (!enabled_) return DXUT_STATE_DISABLED;
  if (pressed) return DXUT_STATE_PRESSED;
  if (mouseOver_) return DXUT_STATE_MOUSEOVER;
  if (hasFocus_) return DXUT_STATE_FOCUS;
  return DXUT_STATE_NORMAL;
}

// ---- Drawing helpers ----------------------------------------------------------

void drawThreePieces(CDXUTDialog* dialog, CDXUTSkinElement* left, CDXUTSkinElement* middle, CDXUTSkinElement* right,
                     const GuiRect& r, int end, bool* hasMiddle) {
  // With end 20, a width of 100 gives ends of 20 and a middle of 60; a width of 30 gives ends of
  // 15 and no middle. At exactly 40 the ends keep their 20 and the middle is empty too.
  const int w = r.width();
  int ends = end, mid = w - 2 * end;
  if (w < 2 * end) {
    ends = w / 2;
    mid = 0;
  }
  // Set before the dialog test, so the caller gets the answer even when nothing can be drawn.
  if (hasMiddle) *hasMiddle = mid > 0;
  if (!dialog) return;
  if (left) dialog->drawSprite(left, GuiRect{r.left, r.top, r.left + ends, r.bottom});
  if (right) dialog->drawSprite(right, GuiRect{r.right - ends, r.top, r.right, r.bottom});
  if (middle && mid > 0) dialog->drawSprite(middle, GuiRect{r.left + ends, r.top, r.left + ends + mid, r.bottom});
}

// A border of 10 in a rectangle from (0, 0) to (100, 60) leaves the centre (10, 10) to (90, 50);
// the other pieces share its edges, so they meet without gaps. The order must match the skin
// elements that drawNinePieces() pairs with them by index.
void ninePieceRects(const GuiRect& o, int b, GuiRect* out) {
  const GuiRect c{o.left + b, o.top + b, o.right - b, o.bottom - b};
  out[0] = c;
  out[1] = GuiRect{o.left, o.top, c.left, c.top};
  out[2] = GuiRect{c.left, o.top, c.right, c.top};
  out[3] = GuiRect{c.right, o.top, o.right, c.top};
  out[4] = GuiRect{o.left, c.top, c.left, c.bottom};
  out[5] = GuiRect{c.right, c.top, o.right, c.bottom};
  out[6] = GuiRect{o.left, c.bottom, c.left, o.bottom};
  out[7] = GuiRect{c.left, c.bottom, c.right, o.bottom};
  out[8] = GuiRect{c.right, c.bottom, o.right, o.bottom};
}

void drawNinePieces(CDXUTDialog* dialog, CDXUTSkinElement* const* pieces, const GuiRect* rects) {
  for (int i = 0; i < 9; ++i)
    if (pieces[i]) dialog->drawSprite(pieces[i], rects[i]);
}

// ---- Static -------------------------------------------------------------------

CDXUTStatic::CDXUTStatic(CDXUTDialog* dialog) : CDXUTControl(dialog) { type_ = DXUT_CONTROL_STATIC; }

void CDXUTStatic::setText(std::wstring_view text) {
  // Longer text is cut to 4095 characters.
  text_ = std::wstring(text.substr(0, 4095));
  // No real width is -1, so the next shownText() has to fit the text anew.
  fittedWidth_ = -1;
}

// The view returned points into text_ or fitted_, so it holds only until the text is set or fitted
// again.
std::wstring_view CDXUTStatic::shownText(const CDXUTSkinElement* element, int width) {
  // A text of several lines is laid out as it is written.
  if ((textFormat & vsk::gfx::kTextWordBreak) || !dialog_ || text_.find(L'\n') != std::wstring::npos) return text_;
  const int font = dialog_->rendererFont(element);
  // render() asks on each frame; the line is measured again only when the width or font differs
  // from the last fit.
  if (width != fittedWidth_ || font != fittedFont_) {
    fitted_ = dialog_->fittedLine(text_, element, width);
    fittedWidth_ = width;
    fittedFont_ = font;
  }
  return fitted_;
}

void CDXUTStatic::render(float elapsed) {
  if (!visible_ || !dialog_) return;
  CDXUTSkinElement* e = getElement(textElement);
  if (!e) return;
  // The control's own format overrides the one its skin element came with.
  e->textFormat = textFormat;
  e->fontColor.blend(enabled_ ? DXUT_STATE_NORMAL : DXUT_STATE_DISABLED, elapsed, 0.7f);
  dialog_->drawText(shownText(e, bounding_.width()), e, bounding_, true);
}

CDXUTSkinElement* CDXUTStatic::textPlacement(GuiRect& rect, unsigned& format) {
  rect = bounding_;
  format = textFormat;
  return getElement(textElement);
}

// ---- Button -------------------------------------------------------------------

CDXUTButton::CDXUTButton(CDXUTDialog* dialog) : CDXUTStatic(dialog) { type_ = DXUT_CONTROL_BUTTON; }

bool CDXUTButton::handleKeyboard(std::uint32_t m, std::uintptr_t wParam, std::intptr_t) {
  if (!enabled_ || !visible_) return false;
  // Keys other than Space are left unhandled, so the dialog can use them for something else.
  if (wParam != vk::Space) return false;
  if (m == msg::KeyDown) {
    pressed_ = true;
    return true;
  }
  if (m == msg::KeyUp) {
    // A Space release without a press seen here clicks nothing, though it still counts as handled.
    if (pressed_) {
      pressed_ = false;
      onReleaseInside();
    }
    return true;
  }
  return false;
}

bool CDXUTButton::handleMouse(std::uint32_t m, int x, int y, std::uintptr_t, std::intptr_t) {
  if (!enabled_ || !visible_ || !dialog_) return false;
  // Check boxes and radio buttons run this code too, with their own type_. They take the focus
  // only in a dialog with keyboard input, while a plain button takes it on any press.
  const bool isButton = type_ == DXUT_CONTROL_BUTTON;
  switch (m) {
    case msg::LButtonDown:
    case msg::LButtonDblClk:
      if (!containsPoint(x, y)) return false;
      pressed_ = true;
      // With the mouse captured, the release arrives here even when the pointer has left the
      // control; otherwise pressed_ could stay set.
      captureMouse(true);
      if (!hasFocus_ && (isButton || dialog_->keyboardInput())) CDXUTDialog::requestFocus(this);
      return true;
    case msg::LButtonUp:
      if (!pressed_) return false;
      pressed_ = false;
      captureMouse(false);
      // Without keyboard input a plain button holds the focus only for the length of the click.
      if (isButton && !dialog_->keyboardInput()) CDXUTDialog::clearFocus();
      // A release outside cancels the click but is still handled. pressed_ and the capture are
      // cleared first, so an event handler finds the button already released.
      if (containsPoint(x, y)) onReleaseInside();
      return true;
    default:
      return false;
  }
}

void CDXUTButton::onReleaseInside() {
  if (dialog_) dialog_->sendEvent(EVENT_BUTTON_CLICKED, true, this);
}

void CDXUTButton::onHotkey() {
  if (dialog_) dialog_->sendEvent(EVENT_BUTTON_CLICKED, true, this);
}

void CDXUTButton::render(float elapsed) {
  if (!visible_ || !dialog_) return;
  const int state = stateOf(pressed_);
  const float rate = pressed_ ? 0.0f : 0.8f;
  // Elements 0 to 2 are the left, middle and right pieces of the raised button, 3 to 5 those of
  // the pressed one.
  const int base = pressed_ ? 3 : 0;
  CDXUTSkinElement* pieces[3] = {getElement(base), getElement(base + 1), getElement(base + 2)};
  for (CDXUTSkinElement* e : pieces) {
    if (!e) continue;
    e->textureColor.blend(state, elapsed, rate);
    e->fontColor.blend(state, elapsed, rate);
  }
  bool hasMiddle = false;
  drawThreePieces(dialog_, pieces[0], pieces[1], pieces[2], bounding_, 20, &hasMiddle);
  // With ends of 20 pixels a button up to 40 wide has no middle piece, so the right one supplies
  // the font and colour. The text is still laid out over the whole button.
  if (CDXUTSkinElement* t = hasMiddle ? pieces[1] : pieces[2]) dialog_->drawText(text_, t, bounding_, false);
}

CDXUTSkinElement* CDXUTButton::textPlacement(GuiRect& rect, unsigned& format) {
  // The middle piece draws the text when the skin has one, else the right one.
  CDXUTSkinElement* e = getElement(1);
  if (!e) e = getElement(2);
  rect = bounding_;
  format = e ? e->textFormat : 0;
  return e;
}

// ---- Check box and radio button ---------------------------------------------------

CDXUTCheckBox::CDXUTCheckBox(CDXUTDialog* dialog) : CDXUTButton(dialog) { type_ = DXUT_CONTROL_CHECKBOX; }

// The event is sent on each call with notify set, even when the value stays the same.
void CDXUTCheckBox::setCheckedInternal(bool checked, bool byUser, bool notify) {
  checked_ = checked;
  if (notify && dialog_) dialog_->sendEvent(EVENT_CHECKBOX_CHANGED, byUser, this);
}

void CDXUTCheckBox::onReleaseInside() { setCheckedInternal(!checked_, true, true); }
void CDXUTCheckBox::onHotkey() { setCheckedInternal(!checked_, true, true); }

void CDXUTCheckBox::updateRects() {
  CDXUTControl::updateRects();
  // The box is a square as wide as the control is high, and the text starts a quarter of the
  // height after it: at height 20 the box takes 20 pixels and the text begins at 25.
  box_ = GuiRect{bounding_.left, bounding_.top, bounding_.left + height_, bounding_.bottom};
  textRect_ = bounding_;
  textRect_.left = bounding_.left + static_cast<int>(height_ * 1.25);
}

void CDXUTCheckBox::render(float elapsed) {
  if (!visible_ || !dialog_) return;
  const int state = stateOf(pressed_);
  // Element 0 is the unchecked look and 1 the checked one; textPlacement() chooses in the same
  // way.
  CDXUTSkinElement* e = getElement(checked_ ? 1 : 0);
  if (!e) return;
  e->textureColor.blend(state, elapsed, 0.0f);
  e->fontColor.blend(state, elapsed, 0.0f);
  dialog_->drawSprite(e, box_);
  dialog_->drawText(text_, e, textRect_, true);
}

CDXUTSkinElement* CDXUTCheckBox::textPlacement(GuiRect& rect, unsigned& format) {
  CDXUTSkinElement* e = getElement(checked_ ? 1 : 0);
  rect = textRect_;
  format = e ? e->textFormat : 0;
  return e;
}

CDXUTRadioButton::CDXUTRadioButton(CDXUTDialog* dialog) : CDXUTCheckBox(dialog) { type_ = DXUT_CONTROL_RADIOBUTTON; }

void CDXUTRadioButton::setCheckedInternal(bool checked, bool clearGroup, bool byUser, bool notify) {
  // The group is cleared before checked_ is set, so a clear that reaches this button as well
  // cannot undo the new value.
  if (checked && clearGroup && dialog_) dialog_->clearRadioButtonGroup(group_, notify);
  checked_ = checked;
  if (notify && dialog_) dialog_->sendEvent(EVENT_RADIOBUTTON_CHANGED, byUser, this);
}

void CDXUTRadioButton::onReleaseInside() {
  if (!dialog_) return;
  dialog_->clearRadioButtonGroup(group_, true);
  // Toggles the value left after the group was cleared, so the order matters: once the clear has
  // unchecked this button, the toggle checks it, even if it was checked before the click.
  checked_ = !checked_;
  dialog_->sendEvent(EVENT_RADIOBUTTON_CHANGED, true, this);
}

// Unlike the check box's hotkey this does not toggle; it checks the button and clears the rest of
// its group.
void CDXUTRadioButton::onHotkey() { setCheckedInternal(true, true, true, true); }

// ---- Icon -----------------------------------------------------------------------

CDXUTIcon::CDXUTIcon(CDXUTDialog* dialog) : CDXUTControl(dialog) {
  type_ = DXUT_CONTROL_ICON;
  // The icon draws with this element of its own and not with the skin list, so setElement() does
  // not change its look.
  element_.textureIndex = 0;
  element_.textureColor.init(0xDCFFFFFF, vsk::gfx::kWhite, 0);
  element_.textureColor.states[DXUT_STATE_FOCUS] = vsk::gfx::kWhite;
  element_.textureColor.states[DXUT_STATE_MOUSEOVER] = vsk::gfx::kWhite;
  element_.textureColor.states[DXUT_STATE_PRESSED] = vsk::gfx::kWhite;
}

// The three images are stacked at equal height: a source from 10 to 42 puts the normal image at 42
// to 74 and the mouse-over image at 74 to 106.
void CDXUTIcon::setSource(const GuiRect& r) {
  const int h = r.height();
  images[0] = r;
  images[1] = offsetRect(r, 0, h);
  images[2] = offsetRect(r, 0, 2 * h);
}

bool CDXUTIcon::handleMouse(std::uint32_t m, int x, int y, std::uintptr_t, std::intptr_t) {
  if (!enabled_ || !visible_ || !dialog_) return false;
  switch (m) {
    case msg::LButtonDown:
    case msg::LButtonDblClk:
      if (!containsPoint(x, y)) return false;
      pressed_ = true;
      captureMouse(true);
      // The focus is taken on any press; the release gives it back unless the dialog uses keyboard
      // input.
      if (!hasFocus_) CDXUTDialog::requestFocus(this);
      return true;
    case msg::LButtonUp:
      if (!pressed_) return false;
      pressed_ = false;
      captureMouse(false);
      if (!dialog_->keyboardInput()) CDXUTDialog::clearFocus();
      if (containsPoint(x, y)) dialog_->sendEvent(EVENT_BUTTON_CLICKED, true, this);
      return true;
    default:
      return false;
  }
}

void CDXUTIcon::onHotkey() {
  if (dialog_) dialog_->sendEvent(EVENT_BUTTON_CLICKED, true, this);
}

void CDXUTIcon::render(float elapsed) {
  if (!visible_ || !dialog_) return;
  int state = DXUT_STATE_NORMAL;
  // Normal, pressed and focused icons share image 1 and differ only in the blended colour; just
  // disabled and mouse-over have images of their own.
  int image = 1;
  if (!enabled_) {
    state = DXUT_STATE_DISABLED;
    image = 0;
  } else if (pressed_) {
    state = DXUT_STATE_PRESSED;
  } else if (mouseOver_) {
    state = DXUT_STATE_MOUSEOVER;
    image = 2;
  } else if (hasFocus_) {
    state = DXUT_STATE_FOCUS;
  }
  element_.source = images[image];
  element_.textureColor.blend(state, elapsed, 0.0f);
  dialog_->drawSprite(&element_, bounding_);
}

// ---- Image ------------------------------------------------------------------------

CDXUTImage::CDXUTImage(CDXUTDialog* dialog) : CDXUTControl(dialog) {
  type_ = DXUT_CONTROL_IMAGE;
  // An image starts as mere decoration: while disabled it contains no point, takes no focus and
  // ignores mouse and Space. setEnabled(true) makes it clickable.
  enabled_ = false;
}

bool CDXUTImage::handleKeyboard(std::uint32_t m, std::uintptr_t wParam, std::intptr_t) {
  if (!enabled_ || !visible_ || wParam != vk::Space) return false;
  if (m == msg::KeyDown) {
    pressed_ = true;
    return true;
  }
  if (m == msg::KeyUp) {
    if (pressed_) {
      pressed_ = false;
      if (dialog_) dialog_->sendEvent(EVENT_BUTTON_CLICKED, true, this);
    }
    return true;
  }
  return false;
}

bool CDXUTImage::handleMouse(std::uint32_t m, int x, int y, std::uintptr_t, std::intptr_t) {
  if (!enabled_ || !visible_ || !dialog_) return false;
  switch (m) {
    case msg::LButtonDown:
    case msg::LButtonDblClk:
      if (!containsPoint(x, y)) return false;
      pressed_ = true;
      captureMouse(true);
      if (!hasFocus_) CDXUTDialog::requestFocus(this);
      return true;
    case msg::LButtonUp:
      if (!pressed_) return false;
      pressed_ = false;
      captureMouse(false);
      // The focus is dropped before the click is sent, so a focus set by the event's handler is
      // not cleared again here.
      if (!dialog_->keyboardInput()) CDXUTDialog::clearFocus();
      if (containsPoint(x, y)) dialog_->sendEvent(EVENT_BUTTON_CLICKED, true, this);
      return true;
    default:
      return false;
  }
}

void CDXUTImage::onHotkey() {
  if (dialog_) dialog_->sendEvent(EVENT_BUTTON_CLICKED, true, this);
}

void CDXUTImage::render(float) {
  // The texture belongs to someone else and must outlive its use here; while it is null nothing is
  // drawn.
  if (!visible_ || !texture || !dialog_) return;
  dialog_->drawTexture(texture, source, bounding_, 0.0f, color);
}

// ---- Frame -------------------------------------------------------------------------

CDXUTFrame::CDXUTFrame(CDXUTDialog* dialog) : CDXUTControl(dialog) { type_ = DXUT_CONTROL_FRAME; }

void CDXUTFrame::updateRects() {
  CDXUTControl::updateRects();
  // The pieces depend on frameStyle, a plain public field: after changing it, updateRects() must
  // run again, or the old border stays.
  ninePieceRects(bounding_, border(frameStyle), pieces);
}

void CDXUTFrame::render(float elapsed) {
  if (!visible_ || !dialog_) return;
  // Each style owns nine elements in a row, in the order of the pieces: style 2 uses 18 to 26.
  // Other values are clamped into 0 to 2.
  const int style = std::clamp(frameStyle, 0, 2);
  CDXUTSkinElement* e[9];
  for (int i = 0; i < 9; ++i) {
    e[i] = getElement(9 * style + i);
    if (e[i]) {
      e[i]->textureColor.blend(DXUT_STATE_NORMAL, elapsed, 0.7f);
      e[i]->fontColor.blend(DXUT_STATE_NORMAL, elapsed, 0.7f);
    }
  }
  drawNinePieces(dialog_, e, pieces);
}

// ---- Progress bar ---------------------------------------------------------------------

CDXUTProgressBar::CDXUTProgressBar(CDXUTDialog* dialog) : CDXUTControl(dialog) { type_ = DXUT_CONTROL_PROGRESSBAR; }

void CDXUTProgressBar::updateRects() {
  CDXUTControl::updateRects();
  // An empty range shows an empty bar instead of dividing by zero.
  if (max_ == min_) {
    fill_ = 0;
    return;
  }
  // The 10 is the two end pieces of 5 pixels that render() uses. A bar 210 wide with range 0 to
  // 100 and value 50 fills 100 of its 200 inner pixels. The division is done in double, as whole
  // numbers would give 0 for any value below the maximum.
  const double f = static_cast<double>(value_ - min_) / static_cast<double>(max_ - min_) * (width_ - 10);
  fill_ = static_cast<int>(f);
}

void CDXUTProgressBar::setRange(int minimum, int maximum) {
  min_ = minimum;
  max_ = maximum;
  // The bounds are sorted because std::clamp needs the lower one first and a range may be given
  // reversed. The old value is pulled into the new range: 50 becomes 20 when the range shrinks to
  // 0 to 20.
  value_ = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
  updateRects();
}

void CDXUTProgressBar::setValue(int value) {
  value_ = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
  // Recomputes fill_, which render() only reads.
  updateRects();
}

void CDXUTProgressBar::render(float elapsed) {
  if (!dialog_) return;
  int state = DXUT_STATE_NORMAL;
  // A hidden bar does not return early as other controls do: it goes on drawing while its colours
  // blend towards the hidden state.
  if (!visible_) state = DXUT_STATE_HIDDEN;
  else if (!enabled_) state = DXUT_STATE_DISABLED;
  else if (mouseOver_) state = DXUT_STATE_MOUSEOVER;
  else if (hasFocus_) state = DXUT_STATE_FOCUS;
  for (CDXUTSkinElement& e : elements_) {
    e.textureColor.blend(state, elapsed, 0.0f);
    e.fontColor.blend(state, elapsed, 0.0f);
  }
  // The left end shows as filled as soon as the value leaves the minimum, the right end only at
  // the maximum; fill_ covers what lies between them.
  CDXUTSkinElement* left = getElement(value_ > min_ ? 3 : 0);
  CDXUTSkinElement* right = getElement(value_ >= max_ ? 5 : 2);
  bool hasMiddle = false;
  drawThreePieces(dialog_, left, getElement(1), right, bounding_, 5, &hasMiddle);
  if (hasMiddle && fill_ > 0) {
    const int start = bounding_.left + 5;
    // The filled strip is drawn over the empty middle, so it has to come after drawThreePieces().
    dialog_->drawSprite(getElement(4), GuiRect{start, bounding_.top, start + fill_, bounding_.bottom});
  }
}
