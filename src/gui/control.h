#pragma once
// The control base of the GUI toolkit and the simple controls: static text,
// button, check box, radio button, icon, image, frame and progress bar.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/gui_state.h"
#include "gui/skin.h"
#include "platform/gfx.h"

class CDXUTDialog;

using GuiRect = vsk::gfx::Rect;

// Whether (x, y) lies in the rectangle (right and bottom edges outside).
inline bool ptInRect(const GuiRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }
inline GuiRect insetRect(GuiRect r, int dx, int dy) { return GuiRect{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy}; }
// A position and size; all -1 for none.
struct GuiBox {
  int x = -1, y = -1, w = -1, h = -1;
  bool operator==(const GuiBox&) const = default;
};
inline GuiRect offsetRect(GuiRect r, int dx, int dy) { return GuiRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

class CDXUTControl {
 public:
  explicit CDXUTControl(CDXUTDialog* dialog = nullptr);
  virtual ~CDXUTControl();
  CDXUTControl(const CDXUTControl&) = delete;
  CDXUTControl& operator=(const CDXUTControl&) = delete;

  virtual long onInit() { return S_OK; }
  virtual void refresh();
  virtual void render(float /*elapsedSeconds*/) {}
  virtual bool msgProc(std::uint32_t /*msg*/, std::uintptr_t /*wParam*/, std::intptr_t /*lParam*/) { return false; }
  virtual bool handleKeyboard(std::uint32_t /*msg*/, std::uintptr_t /*wParam*/, std::intptr_t /*lParam*/) { return false; }
  virtual bool handleMouse(std::uint32_t /*msg*/, int /*x*/, int /*y*/, std::uintptr_t /*wParam*/, std::intptr_t /*lParam*/) {
    return false;
  }
  virtual bool canHaveFocus() { return false; }
  virtual void onFocusIn() { hasFocus_ = true; }
  virtual void onFocusOut() { hasFocus_ = false; }
  virtual void onMouseEnter() { mouseOver_ = true; }
  virtual void onMouseLeave() { mouseOver_ = false; }
  virtual void onHotkey() {}
  virtual bool containsPoint(int x, int y) { return ptInRect(bounding_, x, y); }
  // A list or menu of the control lies open over its neighbours (tooltips
  // wait until it closes).
  virtual bool popupOpen() const { return false; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  virtual bool getEnabled() { return enabled_; }
  virtual void setVisible(bool visible);
  virtual bool getVisible() { return visible_; }
  virtual void setTextColor(vsk::gfx::Color color);
  virtual void updateRects();

  void setLocation(int x, int y);
  void setSize(int width, int height);
  // Moves the control and its layout rectangle (with the controls that go
  // with it); a move the layout refuses is undone. Returns the layout's answer.
  bool moveBy(int dx, int dy);
  void setTooltip(std::wstring_view text);
  const std::wstring& getTooltip() const { return tooltip_; }
  // The point in screen pixels (the hint box's tracker).
  bool screenContainsPoint(int x, int y);

  int getID() const { return id_; }
  void setID(int id) { id_ = id; }
  int getType() const { return type_; }
  unsigned getHotkey() const { return hotkey_; }
  void setHotkey(unsigned vk) { hotkey_ = vk; }
  void* getUserData() const { return userData_; }
  void setUserData(void* data) { userData_ = data; }
  bool isDefault() const { return isDefault_; }
  void setDefault(bool d) { isDefault_ = d; }
  bool isDraggable() const { return draggable_; }
  void setDraggable(bool d) { draggable_ = d; }
  bool hasFocus() const { return hasFocus_; }
  bool isMouseOver() const { return mouseOver_; }
  CDXUTDialog* dialog() const { return dialog_; }
  int index() const { return index_; }
  void setIndex(int i) { index_ = i; }
  const GuiRect& boundingBox() const { return bounding_; }
  int x() const { return x_; }
  int y() const { return y_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // A copy of the element at `index`, growing the list with fresh elements.
  void setElement(int index, const CDXUTSkinElement& element);
  CDXUTSkinElement* getElement(int index);
  int elementCount() const { return static_cast<int>(elements_.size()); }
  // Whether a colour of its elements still blends towards its state (the
  // control fading in, or into a new state).
  bool blending() const;

  int frameStyle = 0;
  int textElement = 0;

 protected:
  // The state the skin colours follow: hidden, disabled, pressed, mouse-over, focus, normal.
  int stateOf(bool pressed) const;

  bool visible_ = true, mouseOver_ = false, hasFocus_ = false, isDefault_ = false, draggable_ = false;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  std::wstring tooltip_;
  CDXUTDialog* dialog_;
  int index_ = 0;
  std::vector<CDXUTSkinElement> elements_;
  GuiRect bounding_{};
  int id_ = 0;
  int type_ = 0;
  unsigned hotkey_ = 0;
  void* userData_ = nullptr;
  bool enabled_ = true;
};

class CDXUTStatic : public CDXUTControl {
 public:
  explicit CDXUTStatic(CDXUTDialog* dialog = nullptr);
  void render(float elapsedSeconds) override;
  bool containsPoint(int x, int y) override { return enabled_ && ptInRect(bounding_, x, y); }
  void setText(std::wstring_view text);
  const std::wstring& getText() const { return text_; }
  unsigned textFormat = 0x104;
  // Where and how the text is drawn: the rectangle (dialog coordinates), the
  // element whose font draws it (null: none) and the format.
  virtual CDXUTSkinElement* textPlacement(GuiRect& rect, unsigned& format);

 protected:
  // The text as the box draws it: a one-line text (no word break, no line
  // break) too wide for the box cut at its end with an ellipsis
  // (CDXUTDialog::fittedLine), kept until the text, the box's width or the
  // font changes.
  std::wstring_view shownText(const CDXUTSkinElement* element, int width);
  std::wstring text_;

 private:
  std::wstring fitted_;
  int fittedWidth_ = -1, fittedFont_ = -1;
};

class CDXUTButton : public CDXUTStatic {
 public:
  explicit CDXUTButton(CDXUTDialog* dialog = nullptr);
  bool handleKeyboard(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
  bool handleMouse(std::uint32_t msg, int x, int y, std::uintptr_t wParam, std::intptr_t lParam) override;
  void onHotkey() override;
  bool containsPoint(int x, int y) override { return ptInRect(bounding_, x, y); }
  bool canHaveFocus() override { return visible_ && enabled_; }
  void render(float elapsedSeconds) override;
  bool isPressed() const { return pressed_; }
  CDXUTSkinElement* textPlacement(GuiRect& rect, unsigned& format) override;

 protected:
  // What a release inside (mouse or Space) does.
  virtual void onReleaseInside();
  bool pressed_ = false;
};

class CDXUTCheckBox : public CDXUTButton {
 public:
  explicit CDXUTCheckBox(CDXUTDialog* dialog = nullptr);
  void onHotkey() override;
  bool containsPoint(int x, int y) override { return ptInRect(bounding_, x, y) || ptInRect(box_, x, y); }
  void updateRects() override;
  void render(float elapsedSeconds) override;
  virtual void setCheckedInternal(bool checked, bool byUser, bool notify);
  void setChecked(bool checked) { setCheckedInternal(checked, false, true); }
  bool getChecked() const { return checked_; }
  const GuiRect& boxRect() const { return box_; }
  const GuiRect& textRect() const { return textRect_; }
  CDXUTSkinElement* textPlacement(GuiRect& rect, unsigned& format) override;

 protected:
  void onReleaseInside() override;
  bool checked_ = false;
  GuiRect box_{}, textRect_{};
};

class CDXUTRadioButton : public CDXUTCheckBox {
 public:
  explicit CDXUTRadioButton(CDXUTDialog* dialog = nullptr);
  void onHotkey() override;
  using CDXUTCheckBox::setCheckedInternal;
  virtual void setCheckedInternal(bool checked, bool clearGroup, bool byUser, bool notify);
  void setChecked(bool checked, bool clearGroup = true) { setCheckedInternal(checked, clearGroup, false, true); }
  unsigned getButtonGroup() const { return group_; }
  void setButtonGroup(unsigned group) { group_ = group; }

 protected:
  void onReleaseInside() override;
  unsigned group_ = 0;
};

class CDXUTIcon : public CDXUTControl {
 public:
  explicit CDXUTIcon(CDXUTDialog* dialog = nullptr);
  bool handleMouse(std::uint32_t msg, int x, int y, std::uintptr_t wParam, std::intptr_t lParam) override;
  void onHotkey() override;
  bool canHaveFocus() override { return visible_ && enabled_; }
  void render(float elapsedSeconds) override;
  // The disabled image is `source`; the normal and mouse-over images lie below it.
  void setSource(const GuiRect& source);
  GuiRect images[3]{};  // disabled, normal, mouse-over

 protected:
  bool pressed_ = false;
  CDXUTSkinElement element_;
};

class CDXUTImage : public CDXUTControl {
 public:
  explicit CDXUTImage(CDXUTDialog* dialog = nullptr);
  bool handleKeyboard(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
  bool handleMouse(std::uint32_t msg, int x, int y, std::uintptr_t wParam, std::intptr_t lParam) override;
  void onHotkey() override;
  bool canHaveFocus() override { return visible_ && enabled_; }
  bool containsPoint(int x, int y) override { return enabled_ && ptInRect(bounding_, x, y); }
  void render(float elapsedSeconds) override;
  GuiRect source{};
  const vsk::gfx::Texture* texture = nullptr;  // not owned
  vsk::gfx::Color color = vsk::gfx::kWhite;

 protected:
  bool pressed_ = false;
};

class CDXUTFrame : public CDXUTControl {
 public:
  explicit CDXUTFrame(CDXUTDialog* dialog = nullptr);
  void updateRects() override;
  void render(float elapsedSeconds) override;
  // Centre, top-left, top, top-right, left, right, bottom-left, bottom, bottom-right.
  GuiRect pieces[9]{};
  static int border(int style) { return style == 1 ? 30 : style == 2 ? 10 : 45; }
};

class CDXUTProgressBar : public CDXUTControl {
 public:
  explicit CDXUTProgressBar(CDXUTDialog* dialog = nullptr);
  bool canHaveFocus() override { return visible_ && enabled_; }
  void updateRects() override;
  void render(float elapsedSeconds) override;
  void setRange(int minimum, int maximum);
  void setValue(int value);
  int getValue() const { return value_; }
  int fillWidth() const { return fill_; }

 protected:
  int value_ = 50, min_ = 0, max_ = 100, fill_ = 0;
};

// Draws a row of three pieces (left, middle, right) over `r`: end pieces of
// `end` pixels, or half the width each with no middle when the width is
// below twice that. Used by buttons, sliders, progress bars and combo boxes.
void drawThreePieces(CDXUTDialog* dialog, CDXUTSkinElement* left, CDXUTSkinElement* middle, CDXUTSkinElement* right,
                     const GuiRect& r, int end, bool* hasMiddle = nullptr);
// Nine pieces in centre-first order into nine rectangles.
void drawNinePieces(CDXUTDialog* dialog, CDXUTSkinElement* const* pieces, const GuiRect* rects);
// The nine rectangles (centre first) of a frame with the given border.
void ninePieceRects(const GuiRect& outer, int border, GuiRect* out);
