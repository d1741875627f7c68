#pragma once
// Text entry: the text buffer with its caret measurements, the one-line edit
// box and the read-only, word-wrapped memo.
//
// Caret positions are measured, not shaped: the x of position i is the
// width of the first i characters measured as one run, kept until the text
// or the font changes. One character is one code point.
#include <string>
#include <string_view>
#include <vector>

#include "gui/control.h"
#include "gui/scroll_bar.h"

class CDXUTTextBuffer {
 public:
  static constexpr int kMaxCapacity = 65535;  // characters, terminator included
  static constexpr int kMaxLength = 65534;

  bool setText(std::wstring_view text);
  bool insertChar(int position, wchar_t c);
  bool removeChar(int position);
  bool insertString(int position, std::wstring_view text);
  bool removeRange(int position, int count);
  void clear() { text_.clear(); analysed_ = false; }
  const std::wstring& text() const { return text_; }
  int length() const { return static_cast<int>(text_.size()); }
  wchar_t operator[](int i) const { return text_[static_cast<size_t>(i)]; }

  // The renderer's font measuring the text; a change drops the measurements.
  void setFont(int rendererFont);
  int font() const { return font_; }
  int cpToX(int position, bool trailing);
  // The character whose span holds x: (0, leading) before the text,
  // (length, trailing) beyond it.
  void xToCp(int x, int& position, bool& trailing);
  int getPriorItemPos(int position) const;
  int getNextItemPos(int position) const;

 private:
  void analyse();

  std::wstring text_;
  int font_ = -1;
  bool analysed_ = false;
  std::vector<int> widths_;  // widths_[i]: x of position i
};

class CDXUTEditBox : public CDXUTControl {
 public:
  explicit CDXUTEditBox(CDXUTDialog* dialog = nullptr);
  bool msgProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
  bool handleKeyboard(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
  bool handleMouse(std::uint32_t msg, int x, int y, std::uintptr_t wParam, std::intptr_t lParam) override;
  void updateRects() override;
  bool canHaveFocus() override { return visible_ && enabled_; }
  void render(float elapsedSeconds) override;
  void onFocusIn() override;
  void setTextColor(vsk::gfx::Color color) override { textColor_ = color; }

  void setText(std::wstring_view text, bool selectAll = false);
  const std::wstring& getText() const { return buffer_.text(); }
  int getTextLength() const { return buffer_.length(); }
  void clearText();
  void placeCaret(int position);
  int caret() const { return caret_; }
  int selectionStart() const { return selStart_; }
  int firstVisible() const { return firstVisible_; }
  bool insertMode() const { return insertMode_; }
  void copyToClipboard();
  void pasteFromClipboard();
  void deleteSelectionText();
  void resetCaretBlink();
  void setRefusedCharacters(std::wstring_view chars) { refused_ = std::wstring(chars); }
  void setBorderWidth(int border) { border_ = border; updateRects(); }
  void setDisabledTextFormat(unsigned format) { disabledFormat_ = format; }
  const GuiRect& textRect() const { return textRect_; }
  CDXUTTextBuffer& buffer() { return buffer_; }

 private:
  bool refuses(wchar_t c) const;
  void pointerToCaret(int x, bool select);
  // Pastes; true when the text changed.
  bool paste();
  void typeChar(wchar_t c);

  CDXUTTextBuffer buffer_;
  std::wstring refused_;
  int border_ = 5, spacing_ = 4;
  GuiRect textRect_{}, frame_[9]{};
  double blinkPeriod_ = vsk::GuiState::kCaretBlinkSeconds, lastBlink_ = 0;
  bool caretOn_ = true;
  int caret_ = 0;
  bool insertMode_ = true;
  int selStart_ = 0, firstVisible_ = 0;
  vsk::gfx::Color textColor_ = 0xFF101010, selTextColor_ = 0xFFFFFFFF, selBkColor_ = 0xFF28325C,
                  caretColor_ = 0xFFFFFFFF;
  unsigned disabledFormat_ = 5;
  bool mouseDrag_ = false;
  // The text as the box shows it while nobody edits it: from its start, cut
  // at its end with an ellipsis where the box ends (CDXUTDialog::fittedLine),
  // kept until the text, the width or the font changes.
  std::wstring_view shownText(std::wstring_view all, const CDXUTSkinElement* element);
  std::wstring fittedFrom_, fitted_;
  int fittedWidth_ = -1, fittedFont_ = -1;
};

class CDXUTMemo : public CDXUTControl {
 public:
  explicit CDXUTMemo(CDXUTDialog* dialog = nullptr);
  ~CDXUTMemo() override;
  long onInit() override;
  bool handleMouse(std::uint32_t msg, int x, int y, std::uintptr_t wParam, std::intptr_t lParam) override;
  bool canHaveFocus() override { return visible_ && enabled_; }
  void updateRects() override;
  void render(float elapsedSeconds) override;

  void setText(std::wstring_view text);
  const std::wstring& getText() const { return buffer_.text(); }
  void scrollToEnd();
  // Whether the text runs past the box (read only by scrolling); known once
  // the text is set with the box's size and font.
  bool needsScrolling() const { return scrollBar_.trackEnd() - scrollBar_.trackStart() > scrollBar_.getPageSize(); }
  CDXUTScrollBar& scrollBar() { return scrollBar_; }
  int lineHeight() const { return lineHeight_; }
  const GuiRect& textRect() const { return textRect_; }

 private:
  CDXUTTextBuffer buffer_;
  int border_ = 5;
  GuiRect centre_{}, frame_[9]{}, textRect_{};
  int spacing_ = 4;
  int lineHeight_ = 0;
  unsigned format_ = 0x10;
  CDXUTScrollBar scrollBar_;
  int scrollBarWidth_ = 16;
};
