#pragma once
// The message boxes: a title, a word-wrapped text and an OK button in a frame
// sized to the text (the layout rectangles of a base id give the margins and
// gaps), the same box whose OK runs the opener's function, and the tutorial's
// step text.
#include <functional>
#include <string>
#include <string_view>

#include "dialogs/dialog.h"

// The renderer's measures of a font: one line's width, and the height of a
// text broken into lines at spaces to fit `width` (line breaks kept; 0 for
// an empty text).
int textLineWidth(int font, std::wstring_view text);
int wrappedTextHeight(int font, std::wstring_view text, int width);

class cDialogTekstowy : public cDialog {
 public:
  static constexpr int kId = 8000;
  static constexpr int kDefaultBase = 684;
  // The controls as offsets from the layout base: title, text and OK.
  static constexpr int kTitleOffset = 1, kTextOffset = 3, kOkOffset = 4;
  static constexpr int kDefaultText = kDefaultBase + kTextOffset, kDefaultOk = kDefaultBase + kOkOffset;
  // The frame arguments are those of the base constructor; the frame is
  // rebuilt around the text.
  cDialogTekstowy(std::wstring_view text, std::wstring_view title, int baseLayoutId = kDefaultBase, int x = 0,
                  int y = 0, int w = 0, int h = 0, int style = -1);
  void onGUIEvent(int event, int controlId, void* control) override;
  void onKey(unsigned vk, bool down, bool alt) override;

  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
  };
  const Box& frame() const { return frame_; }
  const Box& titleBox() const { return title_; }
  const Box& textBox() const { return text_; }
  int okId() const { return base_ + kOkOffset; }

 protected:
  cDialogTekstowy(int dialogId, std::wstring_view text, std::wstring_view title, int baseLayoutId, int x, int y,
                  int w, int h);

 private:
  void layOut(std::wstring_view text, std::wstring_view title);

  int base_;
  Box frame_, title_, text_;
};

// OK calls the function with the dialog and does nothing else: the function
// decides whether the box closes. Without a function OK does nothing.
class cDialogTekstowyEx : public cDialogTekstowy {
 public:
  static constexpr int kId = 94949;
  using OkFunction = std::function<bool(cDialogTekstowyEx&)>;
  cDialogTekstowyEx(std::wstring_view text, std::wstring_view title, int baseLayoutId, int x, int y, int w, int h,
                    int style, OkFunction onOk);
  void onGUIEvent(int event, int controlId, void* control) override;

 private:
  OkFunction onOk_;
};

class cDialogTutorialStep : public cDialog {
 public:
  static constexpr int kId = 8000;
  static constexpr int kTutorialFrame = 1120, kTutorialTitle = 1121, kTutorialMemo = 1123, kTutorialOk = 1124;
  explicit cDialogTutorialStep(std::wstring_view text);
  void onGUIEvent(int event, int controlId, void* control) override;
  // Return and Esc press its OK, through the lesson's gate as a click does.
  void onKey(unsigned vk, bool down, bool alt) override;
};
