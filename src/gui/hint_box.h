#pragma once
// The program's one tooltip box and the mouse tracker everybody reads: the
// pointer position, the button edges and the left and right drags.
#include <string>
#include <string_view>

class CDXUTControl;
class cHoverable;

class cHintBox {
 public:
  // Resets everything (buttons up, no drags, nothing shown) and sets the text.
  void init(int offsetX, int offsetY, int unused1, int unused2, int delayMs, std::wstring_view text);
  // The hover time before a tooltip shows (milliseconds; the settings change it).
  void setDelay(int delayMs) { delay_ = delayMs; }
  int delay() const { return delay_; }
  // A non-empty text is copied and measured; an empty one clears the box.
  void setText(std::wstring_view text);
  // Attaches the control and shows its tooltip (null clears the box); an
  // attached control is left alone unless forced.
  void setControl(CDXUTControl* control, bool force = false);
  // Shows a map object's own box instead of a text; null only detaches it.
  void setHoverable(cHoverable* object);
  // The tracker: one call per mouse message. A press on the attached control
  // hides its tooltip until the pointer leaves the control: a button's box
  // would otherwise stay over what the click changed.
  void onMouse(bool left, bool right, int x, int y);
  // The attached control's tooltip changed or the control was shown again:
  // the new text is shown, unless a press hid the box; but a control its own
  // click greyed gives its reason after the delay.
  void refreshControlText(std::wstring_view text);
  // Once a frame: advances the hover time and draws the box when it is due.
  void update();
  void draw(int x, int y);
  // What the dialog stack resets when it opens or closes a dialog.
  void resetLeftButton();

  CDXUTControl* control() const { return control_; }
  cHoverable* hoverable() const { return hoverable_; }
  const std::wstring& text() const { return text_; }
  bool hasText() const { return hasText_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int hoverTime() const { return hoverTime_; }
  int mouseX() const { return mouseX_; }
  int mouseY() const { return mouseY_; }
  bool leftDragging() const { return leftDragging_; }
  bool rightDragging() const { return rightDragging_; }
  bool leftReleased() const { return leftReleased_; }
  bool rightReleased() const { return rightReleased_; }
  bool leftReleaseEvent() const { return leftReleaseEvent_; }
  bool rightPressEvent() const { return rightPressEvent_; }
  int leftDragX() const { return leftDx_; }
  int leftDragY() const { return leftDy_; }
  int rightDragX() const { return rightDx_; }
  int rightDragY() const { return rightDy_; }
  int leftDragStartX() const { return leftStartX_; }
  int leftDragStartY() const { return leftStartY_; }
  int rightDragStartX() const { return rightStartX_; }
  int rightDragStartY() const { return rightStartY_; }

 private:
  void clear();

  bool prevLeft_ = false, prevRight_ = false;
  int mouseX_ = 0, mouseY_ = 0;
  int leftStartX_ = 0, leftStartY_ = 0, rightStartX_ = 0, rightStartY_ = 0;
  bool leftDragging_ = false, rightDragging_ = false;
  bool leftReleased_ = false, rightReleased_ = false;
  int leftDx_ = 0, leftDy_ = 0, rightDx_ = 0, rightDy_ = 0;
  bool leftReleaseEvent_ = false, rightPressEvent_ = false;
  int offsetX_ = 20, offsetY_ = 20;
  int unused1_ = 0, unused2_ = 0;
  long long lastTime_ = -1, totalTime_ = 0;
  int delay_ = 0, hoverTime_ = 0;
  int width_ = 0, height_ = 0;
  std::wstring text_;  // a copy: the control or caller may change or free its own
  bool hasText_ = false;
  bool pressed_ = false;  // a press on the attached control hid its box
  std::wstring pressedText_;  // the tooltip the press hid
  cHoverable* hoverable_ = nullptr;
  CDXUTControl* control_ = nullptr;
};
