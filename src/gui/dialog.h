#pragma once
// The container of the GUI toolkit: a dialog owns its controls, draws them,
// hands window messages to them, keeps the focus and the hovered control,
// shows tooltips through the hint box, lets the user drag draggable controls
// (which moves their layout rectangles) and reports what the user did to one
// event callback with the event's UI sound.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/gui_layout.h"
#include "gui/control.h"
#include "gui/gui_state.h"
#include "gui/skin.h"
#include "platform/messages.h"

class CDXUTComboBox;
class CDXUTEditBox;
class CDXUTListBox;
class CDXUTMemo;
class CDXUTSlider;
class CDXUTTabFrame;

class CDXUTDialog : public vsk::LayoutControls {
 public:
  using Callback = std::function<void(int event, int controlId, CDXUTControl* control)>;

  CDXUTDialog();
  ~CDXUTDialog() override;
  CDXUTDialog(const CDXUTDialog&) = delete;
  CDXUTDialog& operator=(const CDXUTDialog&) = delete;

  // Settings.
  void setVisible(bool visible);
  bool getVisible() const { return visible_; }
  void enableMouseInput(bool on);
  void enableKeyboardInput(bool on) { keyboardInput_ = on; }
  bool keyboardInput() const { return keyboardInput_; }
  void enableNonUserEvents(bool on) { nonUserEvents_ = on; }
  void setBackgroundColors(vsk::gfx::Color topLeft, vsk::gfx::Color topRight, vsk::gfx::Color bottomLeft,
                           vsk::gfx::Color bottomRight);
  void setCallback(Callback callback) { callback_ = std::move(callback); }
  void setLocation(int x, int y) { x_ = x; y_ = y; }
  void setSize(int w, int h) { width_ = w; height_ = h; }
  int getX() const { return x_; }
  int getY() const { return y_; }
  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  void enableCaption(bool on) { caption_ = on; }
  void setCaptionText(std::wstring_view text) { captionText_ = std::wstring(text.substr(0, 255)); }
  int captionHeight() const { return captionHeight_; }
  bool captionShown() const { return caption_; }
  void setMinimized(bool m) { minimized_ = m; }
  bool getMinimized() const { return minimized_; }
  void setNextDialog(CDXUTDialog* next);
  CDXUTDialog* nextDialog() const { return next_; }
  CDXUTDialog* prevDialog() const { return prev_; }
  long setFont(int index, std::wstring_view face, int height, int weight);
  long setTexture(int index, std::wstring_view file);
  // The resource manager's index of dialog font / texture `index`, or -1.
  int fontIndex(int index) const;
  int textureIndex(int index) const;

  // Adding controls: 0 or a failure code. The forms ending in At place the
  // control at the layout table's rectangle for its id.
  long addStatic(int id, std::wstring_view text, int x, int y, int w, int h, bool isDefault = false,
                 CDXUTStatic** created = nullptr);
  long addStaticAt(int id, std::wstring_view text, CDXUTStatic** created = nullptr);
  long addButton(int id, std::wstring_view text, int x, int y, int w, int h, unsigned hotkey = 0,
                 bool isDefault = false, CDXUTButton** created = nullptr);
  long addButtonAt(int id, std::wstring_view text, std::wstring_view tooltip, unsigned hotkey = 0,
                   CDXUTButton** created = nullptr);
  long addIcon(int id, const GuiRect& source, int x, int y, int w, int h, unsigned hotkey = 0, bool isDefault = false,
               CDXUTIcon** created = nullptr);
  long addImage(int id, const vsk::gfx::Texture* texture, const GuiRect& source, int x, int y, int w, int h,
                unsigned hotkey = 0, bool isDefault = false, CDXUTImage** created = nullptr);
  long addImageAt(int id, const vsk::gfx::Texture* texture, const GuiRect& source, std::wstring_view tooltip,
                  vsk::gfx::Color color = vsk::gfx::kWhite, CDXUTImage** created = nullptr);
  long addCheckBox(int id, std::wstring_view text, int x, int y, int w, int h, bool checked = false,
                   unsigned hotkey = 0, bool isDefault = false, CDXUTCheckBox** created = nullptr);
  long addCheckBoxAt(int id, std::wstring_view text, std::wstring_view tooltip, bool checked = false,
                     CDXUTCheckBox** created = nullptr);
  long addRadioButton(int id, unsigned group, std::wstring_view text, int x, int y, int w, int h, bool checked = false,
                      unsigned hotkey = 0, bool isDefault = false, CDXUTRadioButton** created = nullptr);
  long addRadioButtonAt(int id, unsigned group, std::wstring_view text, std::wstring_view tooltip, bool checked = false,
                        CDXUTRadioButton** created = nullptr);
  long addSlider(int id, int x, int y, int w, int h, int minimum = 0, int maximum = 100, int value = 50,
                 bool isDefault = false, CDXUTSlider** created = nullptr);
  long addSliderAt(int id, int minimum, int maximum, int value, CDXUTSlider** created = nullptr);
  long addEditBox(int id, std::wstring_view text, int x, int y, int w, int h, bool isDefault = false,
                  CDXUTEditBox** created = nullptr);
  long addEditBoxAt(int id, std::wstring_view text, std::wstring_view tooltip, CDXUTEditBox** created = nullptr);
  long addMemo(int id, std::wstring_view text, int x, int y, int w, int h, bool isDefault = false,
               CDXUTMemo** created = nullptr);
  long addMemoAt(int id, std::wstring_view text, CDXUTMemo** created = nullptr);
  long addFrame(int id, int x, int y, int w, int h, int style = 0, CDXUTFrame** created = nullptr);
  long addTabFrameAt(int id, CDXUTTabFrame** created = nullptr);
  long addProgressBarAt(int id, int minimum, int maximum, int value, CDXUTProgressBar** created = nullptr);
  long addComboBox(int id, int x, int y, int w, int h, unsigned hotkey = 0, bool isDefault = false,
                   CDXUTComboBox** created = nullptr);
  long addComboBoxAt(int id, std::wstring_view tooltip, CDXUTComboBox** created = nullptr);
  long addListBoxAt(int id, unsigned style = 0, CDXUTListBox** created = nullptr);

  // Finding, changing and removing controls.
  CDXUTControl* getControl(int id, int type) const;
  CDXUTControl* getControlById(int id) const;
  template <class T>
  T* get(int id, int type) const { return static_cast<T*>(getControl(id, type)); }
  void setControlEnabled(int id, bool enabled);
  void clearEditBox(int id);
  void removeControl(int id);
  void removeAllControls();
  const std::vector<CDXUTControl*>& controls() const { return controls_; }
  CDXUTSkinElement* getDefaultElement(int type, int index);
  long setDefaultElement(int type, int index, const CDXUTSkinElement& element);
  long initControl(CDXUTControl* control);
  void initDefaultElements();

  // Focus, hover and events.
  static void requestFocus(CDXUTControl* control);
  static void clearFocus();
  void focusDefaultControl();
  bool cycleFocus(bool forward);
  void clearRadioButtonGroup(unsigned group, bool notify);
  CDXUTControl* getControlAtPoint(int x, int y);
  void sendEvent(int event, bool byUser, CDXUTControl* control, bool playSound = true);
  void refresh();
  CDXUTControl* hoveredControl() const { return hovered_; }

  // Drawing and input.
  long onRender(float elapsedSeconds);
  bool msgProc(const vsk::Message& m);
  bool msgProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    return msgProc(vsk::Message{msg, wParam, lParam});
  }

  // Drawing primitives (rectangles in dialog coordinates).
  long drawRect(const GuiRect& rect, vsk::gfx::Color color);
  long drawSprite(CDXUTSkinElement* element, const GuiRect& rect, float z = 0.2f);
  long drawTexture(const vsk::gfx::Texture* texture, const GuiRect& source, const GuiRect& rect, float z,
                   vsk::gfx::Color color);
  long drawText(std::wstring_view text, CDXUTSkinElement* element, const GuiRect& rect, bool shadow = false,
                int count = -1, const GuiRect* clip = nullptr);
  long calcTextRect(std::wstring_view text, CDXUTSkinElement* element, GuiRect& rect, int count = -1);
  // The renderer's font number of an element's font, or -1; its line height.
  int rendererFont(const CDXUTSkinElement* element) const;
  int fontHeight(const CDXUTSkinElement* element) const;
  // One line of text as a box `width` pixels wide shows it in the element's
  // font: whole when it fits, else cut at its end with an ellipsis ("United
  // Kingdom of Great Bri…"), so that a name is never cut at both ends nor
  // runs past its box. Every one-line box of text draws through it.
  std::wstring fittedLine(std::wstring_view text, const CDXUTSkinElement* element, int width) const;
  // Dialog coordinates to screen pixels.
  GuiRect toScreen(const GuiRect& r) const;

  // vsk::LayoutControls: a dragged frame moves its companions.
  void moveControlBy(int id, int dx, int dy) override;

 private:
  template <class T>
  long addControl(T* control, int id, int x, int y, int w, int h, unsigned hotkey, bool isDefault);
  bool layoutRectOf(int id, int& x, int& y, int& w, int& h) const;
  void onMouseMove(int x, int y);
  bool handleKeys(const vsk::Message& m);

  bool nonUserEvents_ = false, keyboardInput_ = true, mouseInput_ = true, visible_ = true;
  double lastRefresh_ = 0;
  CDXUTControl* hovered_ = nullptr;
  bool caption_ = false, minimized_ = false;
  std::wstring captionText_;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  int captionHeight_ = 18;
  std::array<vsk::gfx::Color, 4> background_{};
  Callback callback_;
  std::vector<int> textures_, fonts_;
  std::vector<CDXUTControl*> controls_;
  struct DefaultElement {
    int type, index;
    CDXUTSkinElement element;
  };
  std::vector<DefaultElement> defaults_;
  CDXUTSkinElement captionElement_;
  CDXUTDialog* next_;
  CDXUTDialog* prev_;
};

// Labelled controls from the layout table.
CDXUTStatic* addLabelledEditBox(CDXUTDialog* dialog, int editId, std::wstring_view text, std::wstring_view tooltip,
                                int labelId, std::wstring_view labelText);
void addLabelledMemo(CDXUTDialog* dialog, int memoId, std::wstring_view text, int labelId, std::wstring_view labelText);
CDXUTStatic* addLabelledSlider(CDXUTDialog* dialog, int sliderId, int minimum, int maximum, int value, int labelId,
                               std::wstring_view labelText, int valueLabelId, std::wstring_view valueText);
