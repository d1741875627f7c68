/*
 * Tracks the mouse and shows one delayed tooltip, either a control's text or a map object's own
 * box. onMouse() turns button states into edges and drag offsets, and detaches or hides the hint
 * when the pointer leaves or presses the control. setControl() and setHoverable() choose what to
 * show, and update() counts the hover time once a frame, then picks a place and calls draw(). The
 * hover time, the box size and the pressed flag are shared by all of these.
 */
#include "gui/hint_box.h"

#include <algorithm>
#include <utility>

#include "gui/control.h"
#include "gui/dialog.h"
#include "gui/gui_state.h"
#include "gui/skin.h"
#include "platform/app.h"
#include "platform/gfx.h"
#include "platform/hoverable.h"

namespace {

// The first layout font: the renderer's font 0, made with the device.
constexpr int kHintFont = 0;

void drawPiece(const vsk::gfx::Texture* skin, vsk::gfx::Rect src, int x, int y, int w, int h) {
  // Empty sizes must stop here, since both the scale and the position below are found by division.
  // It also drops the middle pieces of a box no more than 20 pixels wide or high.
  if (!skin || w <= 0 || h <= 0 || src.width() <= 0 || src.height() <= 0) return;
  vsk::gfx::Transform t;
  t.sx = static_cast<float>(w) / static_cast<float>(src.width());
  t.sy = static_cast<float>(h) / static_cast<float>(src.height());
  // The transform scales the position as well as the picture, so the position is divided first. A
  // 10-pixel piece drawn 80 wide at x = 160 has sx = 8 and passes 20, which lands on 160 again.
  vsk::gfx::renderer().drawSprite(skin, &src, vsk::gfx::PointF{x / t.sx, y / t.sy}, 0.0f, vsk::gfx::kWhite, &t);
}

// Whether a hint drawn at `box` covers a control of its own control's dialog
// that the player may want next (a button, a box, a list, a slider).
bool hintCoversAControl(CDXUTControl& own, const GuiRect& box) {
  CDXUTDialog* dialog = own.dialog();
  if (!dialog) return false;
  for (CDXUTControl* c : dialog->controls()) {
    // Only visibility is tested, so a disabled control still counts as one not to cover.
    if (!c || c == &own || !c->getVisible()) continue;
    switch (c->getType()) {
      case DXUT_CONTROL_BUTTON:
      case DXUT_CONTROL_CHECKBOX:
      case DXUT_CONTROL_RADIOBUTTON:
      case DXUT_CONTROL_COMBOBOX:
      case DXUT_CONTROL_SLIDER:
      case DXUT_CONTROL_EDITBOX:
      case DXUT_CONTROL_LISTBOX: break;
      default: continue;
    }
    const GuiRect r = dialog->toScreen(c->boundingBox());
    // The comparisons are strict: a box ending at x = 200 does not cover a control starting at
    // 200.
    if (box.left < r.right && r.left < box.right && box.top < r.bottom && r.top < box.bottom) return true;
  }
  return false;
}

}  // namespace

void cHintBox::init(int offsetX, int offsetY, int unused1, int unused2, int delayMs, std::wstring_view text) {
  prevLeft_ = prevRight_ = false;
  leftDragging_ = rightDragging_ = false;
  leftReleased_ = rightReleased_ = false;
  leftReleaseEvent_ = rightPressEvent_ = false;
  leftDx_ = leftDy_ = rightDx_ = rightDy_ = 0;
  offsetX_ = offsetX;
  offsetY_ = offsetY;
  unused1_ = unused1;
  unused2_ = unused2;
  delay_ = delayMs;
  hoverTime_ = 0;
  // A negative time makes the next update() count zero elapsed time instead of the whole clock
  // value.
  lastTime_ = -1;
  hoverable_ = nullptr;
  control_ = nullptr;
  pressed_ = false;
  setText(text);
}

// The control stays attached; callers that want it detached reset control_ themselves.
void cHintBox::clear() {
  text_.clear();
  hasText_ = false;
  hoverTime_ = 0;
  width_ = height_ = 0;
}

void cHintBox::setText(std::wstring_view text) {
  if (text.empty()) {
    clear();
    return;
  }
  text_ = std::wstring(text);
  hasText_ = true;
  using namespace vsk::gfx;
  // Wrapped at 200 pixels and then padded by 10 each way, so text measuring 120 by 32 gives a box
  // of 130 by 42. The hover time is left alone: new text in a box already due shows without
  // another wait.
  Rect r = renderer().measureText(kHintFont, text_, Rect{0, 0, 200, 20}, kTextWordBreak | kTextCalcRect);
  width_ = std::max(r.width(), 0) + 10;
  height_ = std::max(r.height(), 0) + 10;
}

void cHintBox::setControl(CDXUTControl* control, bool force) {
  // Repeated calls for the same control must do nothing, or they would bring back a tooltip that a
  // press has hidden.
  if (control == control_ && !force) return;
  control_ = control;
  pressed_ = false;
  if (control) setText(control->getTooltip());
  else clear();
}

void cHintBox::refreshControlText(std::wstring_view text) {
  // A control its own click greyed says why after all.
  if (pressed_ && (text == pressedText_ || !control_ || control_->getEnabled())) return;
  pressed_ = false;
  setText(text);
}

void cHintBox::setHoverable(cHoverable* object) {
  hoverable_ = object;
  if (!object) return;
  text_.clear();
  hasText_ = false;
  hoverTime_ = 0;
  // The object's size goes into the same fields as a text's, so draw() can keep either kind on the
  // screen.
  object->getHoverSize(width_, height_);
}

void cHintBox::onMouse(bool left, bool right, int x, int y) {
  const bool leftPress = !prevLeft_ && left;
  mouseX_ = x;
  mouseY_ = y;
  leftReleaseEvent_ = false;
  // The release event lasts for one call, while leftReleased_ stays set until the next press. The
  // drag ends before the offsets are updated, so they keep their last value: press at 100, 50,
  // move to 130, 45, release at 140, 45, and the offset remains 30, -5. The right button works the
  // same way.
  if (prevLeft_ && !left) {
    leftReleaseEvent_ = true;
    leftDragging_ = false;
    leftReleased_ = true;
  } else if (!prevLeft_ && left) {
    leftStartX_ = x;
    leftStartY_ = y;
    leftDragging_ = true;
    leftReleased_ = false;
    leftDx_ = leftDy_ = 0;
  }
  if (leftDragging_) {
    leftDx_ = x - leftStartX_;
    leftDy_ = y - leftStartY_;
  }
  prevLeft_ = left;
  rightPressEvent_ = false;
  if (prevRight_ && !right) {
    rightDragging_ = false;
    rightReleased_ = true;
  } else if (!prevRight_ && right) {
    rightPressEvent_ = true;
    rightDragging_ = true;
    rightReleased_ = false;
    rightStartX_ = x;
    rightStartY_ = y;
    rightDx_ = rightDy_ = 0;
  }
  if (rightDragging_) {
    rightDx_ = x - rightStartX_;
    rightDy_ = y - rightStartY_;
  }
  prevRight_ = right;
  if (control_ && !(control_->getVisible() && control_->screenContainsPoint(x, y))) {
    clear();
    control_ = nullptr;
    pressed_ = false;
  } else if (control_ && (leftPress || rightPressEvent_)) {
    // The tooltip is remembered before clearing so refreshControlText() can tell a new text from
    // the hidden one. The control stays attached, which lets setControl() ignore further calls for
    // it.
    pressedText_ = control_->getTooltip();
    clear();
    pressed_ = true;
  }
}

void cHintBox::resetLeftButton() {
  leftReleaseEvent_ = false;
  leftReleased_ = false;
  // With the button taken as up, letting go of a press made before the reset raises no release
  // event; a button still held counts as a new press.
  prevLeft_ = false;
}

void cHintBox::update() {
  const long long now = static_cast<long long>(vsk::guiState().now() * 1000.0);
  const long long dt = lastTime_ < 0 ? 0 : now - lastTime_;
  // Updated before the early returns, so time spent with nothing to show is not added to a later
  // hover.
  lastTime_ = now;
  totalTime_ += dt;
  if (!hasText_ && !hoverable_) return;
  // An open drop-down list lies over the controls: no tooltip, and the delay
  // starts again once it closes.
  const CDXUTControl* focus = vsk::guiState().focus;
  if ((control_ && control_->popupOpen()) || (focus && focus->popupOpen())) {
    hoverTime_ = 0;
    return;
  }
  if (hoverTime_ < delay_) {
    // Capped at the delay, so a long pause cannot overflow the counter. With a delay of 500 and
    // 480 reached, 16 ms more gives 496 and asks for a frame in 0.004 s, while 30 ms more gives
    // 500 and draws in this same frame.
    hoverTime_ = static_cast<int>(std::min<long long>(static_cast<long long>(hoverTime_) + dt, delay_));
    if (hoverTime_ < delay_) {
      vsk::app().frameDueIn(static_cast<double>(delay_ - hoverTime_) / 1000.0);  // the box appears then
      return;
    }
  }
  // Below the pointer, on its right; a control's hint turns above or to the
  // left of the pointer, or beside the control itself, where that covers
  // none of the dialog's other controls and this would (a column of
  // buttons: the hint stands beside the column).
  int x = mouseX_ + offsetX_, y = mouseY_ + offsetY_;
  if (hasText_ && control_ && control_->dialog()) {
    const vsk::gfx::Renderer& r = vsk::gfx::renderer();
    // Repeats the edge rule of draw(); the two must agree, or the place tested would not be the
    // place drawn.
    const auto onScreen = [&](int left, int top) {
      if (left + width_ > r.screenWidth()) left -= width_ + offsetX_;
      if (top + height_ > r.screenHeight()) top -= height_ + offsetY_;
      return GuiRect{left, top, left + width_, top + height_};
    };
    const GuiRect own = control_->dialog()->toScreen(control_->boundingBox());
    const int left = mouseX_ - offsetX_ - width_, above = mouseY_ - offsetY_ - height_;
    const int besideRight = own.right + 4, besideLeft = own.left - 4 - width_, middle = mouseY_ - height_ / 2;
    const std::pair<int, int> places[] = {{x, y},           {x, above},          {left, y},
                                          {left, above},    {besideRight, middle}, {besideLeft, middle}};
    // The first place that covers nothing wins, so their order is the order of preference. Places
    // off the left or top edge are skipped, and if none fits, the hint stays at its usual spot
    // below right.
    for (const auto& [px, py] : places) {
      if (px < 0 || py < 0) continue;
      if (!hintCoversAControl(*control_, onScreen(px, py))) {
        x = px;
        y = py;
        break;
      }
    }
  }
  draw(x, y);
}

void cHintBox::draw(int x, int y) {
  using namespace vsk::gfx;
  Renderer& r = renderer();
  // Moves the box to the other side of the pointer. On a screen 1024 wide, with the pointer at
  // 930, offset 20 and width 130, x = 950 would end at 1080, so it becomes 800 and the box ends at
  // the pointer.
  if (x + width_ > r.screenWidth()) x -= width_ + offsetX_;
  if (y + height_ > r.screenHeight()) y -= height_ + offsetY_;
  if (hasText_) {
    const Texture* skin = CDXUTGuiResources::get().skinTexture();
    const int w = width_, h = height_;
    // Nine pieces make the box: corners keep their 10 pixels, edges stretch one way and the centre
    // both ways, so the border stays equally thick at any size.
    drawPiece(skin, Rect{190, 1895, 200, 1905}, x, y, 10, 10);
    drawPiece(skin, Rect{200, 1895, 210, 1905}, x + 10, y, w - 20, 10);
    drawPiece(skin, Rect{210, 1895, 220, 1905}, x + w - 10, y, 10, 10);
    drawPiece(skin, Rect{190, 1905, 200, 1915}, x, y + 10, 10, h - 20);
    drawPiece(skin, Rect{200, 1905, 210, 1915}, x + 10, y + 10, w - 20, h - 20);
    drawPiece(skin, Rect{210, 1905, 220, 1915}, x + w - 10, y + 10, 10, h - 20);
    drawPiece(skin, Rect{190, 1915, 200, 1925}, x, y + h - 10, 10, 10);
    drawPiece(skin, Rect{200, 1915, 210, 1925}, x + 10, y + h - 10, w - 20, 10);
    drawPiece(skin, Rect{210, 1915, 220, 1925}, x + w - 10, y + h - 10, 10, 10);
    r.drawText(kHintFont, text_, Rect{x + 5, y, x + 5 + w, y + h}, kTextWordBreak | kTextVCenter, kWhite);
  } else if (hoverable_) {
    hoverable_->drawHover(x, y);
  }
}
