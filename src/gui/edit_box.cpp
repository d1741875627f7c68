/*
 * Implements a single-line edit box and a multi-line text display that scrolls, both on top of a
 * text buffer that measures its own text. Edits change the buffer's string and mark its table of
 * character edges stale; the next question about positions rebuilds it. In the edit box, typing,
 * keys, mouse and clipboard all end in placeCaret, which keeps the caret in range and scrolls the
 * line so that the caret shows. The selection is whatever lies between the caret and an anchor,
 * selStart_, so code that moves the caret without selecting must set the anchor to it afterwards.
 * The multi-line control takes no typed text: it measures what it is given, sets its scroll bar
 * from that and draws the text shifted.
 */
#include "gui/edit_box.h"

#include <algorithm>
#include <cwctype>

#include "gui/dialog.h"
#include "platform/app.h"

using vsk::guiState;
namespace msg = vsk::msg;
namespace vk = vsk::vk;

namespace {

bool isSpace(wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }

// Letters and digits, including those of other scripts (the C locale's
// iswalnum knows only ASCII).
bool isWordChar(wchar_t c) {
  // From 0x80 up a character counts as part of a word unless it is listed here: Latin-1
  // punctuation and signs, the general punctuation block, the ideographic space, and the
  // multiplication and division signs.
  const auto u = static_cast<std::uint32_t>(c);
  if (u < 0x80) return std::iswalnum(static_cast<wint_t>(c)) != 0;
  if (u == 0xA0 || (u >= 0x2000 && u <= 0x206F) || u == 0x3000 || (u >= 0xA1 && u <= 0xBF) || u == 0xD7 || u == 0xF7)
    return false;
  return true;
}

// Line breaks and tabs count as control characters too, so a one-line box never takes them in from
// typing or pasting.
bool isControlChar(wchar_t c) {
  const auto u = static_cast<std::uint32_t>(c);
  return u < 0x20 || u == 0x7F || u > 0x10FFFF;
}

}  // namespace

// ---- Text buffer -------------------------------------------------------------

bool CDXUTTextBuffer::setText(std::wstring_view text) {
  // Text that is too long is refused whole rather than cut, and the old text stays; callers must
  // check the result before they touch the caret.
  if (text.size() >= static_cast<size_t>(kMaxLength)) return false;
  text_ = std::wstring(text);
  analysed_ = false;
  return true;
}

bool CDXUTTextBuffer::insertChar(int position, wchar_t c) {
  // A position equal to the length is valid and appends.
  if (position < 0 || position > length() || length() >= kMaxLength) return false;
  text_.insert(text_.begin() + position, c);
  analysed_ = false;
  return true;
}

bool CDXUTTextBuffer::removeChar(int position) {
  if (text_.empty() || position < 0 || position >= length()) return false;
  text_.erase(static_cast<size_t>(position), 1);
  analysed_ = false;
  return true;
}

bool CDXUTTextBuffer::removeRange(int position, int count) {
  // The count is compared with what is left after the position, so a huge count cannot overflow a
  // sum. A count of 0 is accepted and removes nothing.
  if (position < 0 || count < 0 || position > length() || count > length() - position) return false;
  text_.erase(static_cast<size_t>(position), static_cast<size_t>(count));
  analysed_ = false;
  return true;
}

bool CDXUTTextBuffer::insertString(int position, std::wstring_view text) {
  if (position < 0 || position > length()) return false;
  // The sum is formed in 64 bits so that a very long string cannot wrap round and pass the test.
  if (static_cast<long long>(length()) + static_cast<long long>(text.size()) >= kMaxCapacity) return false;
  text_.insert(static_cast<size_t>(position), text);
  analysed_ = false;
  return true;
}

void CDXUTTextBuffer::setFont(int rendererFont) {
  // The edit box sets the font on each frame and each caret move. Returning early for the same
  // font keeps the measured widths from being rebuilt every time.
  if (rendererFont == font_) return;
  font_ = rendererFont;
  analysed_ = false;
}

// Fills widths_ with one entry more than there are characters: entry i is the left edge of
// character i, and the last entry is the width of the whole text. Without a font all edges are 0.
void CDXUTTextBuffer::analyse() {
  if (font_ < 0) widths_.assign(text_.size() + 1, 0);
  else vsk::gfx::renderer().prefixWidths(font_, text_, widths_);
  // The lookups index up to the text length, so the table must have exactly that size; missing
  // entries repeat the last known edge.
  if (widths_.size() != text_.size() + 1) widths_.resize(text_.size() + 1, widths_.empty() ? 0 : widths_.back());
  analysed_ = true;
}

// Gives the left edge of a character, or its right edge when trailing is set. At the end of the
// text there is no character to step over, so both give the full width.
int CDXUTTextBuffer::cpToX(int position, bool trailing) {
  if (!analysed_) analyse();
  position = std::clamp(position, 0, length());
  if (trailing && position < length()) ++position;
  return widths_[static_cast<size_t>(position)];
}

// Finds the character under x and whether x lies in its right half. With edges 0, 10, 18, 30, x =
// 14 gives character 1, leading, and x = 15 gives character 1, trailing. At x = 30 or beyond the
// position is the text length with trailing set, so a caller must not add one to it blindly.
void CDXUTTextBuffer::xToCp(int x, int& position, bool& trailing) {
  if (!analysed_) analyse();
  const int n = length();
  if (n == 0 || x < widths_[0]) {
    position = 0;
    trailing = false;
    return;
  }
  if (x >= widths_[static_cast<size_t>(n)]) {
    position = n;
    trailing = true;
    return;
  }
  // The last character whose span starts at or before x.
  auto it = std::upper_bound(widths_.begin(), widths_.end(), x);
  int i = static_cast<int>(it - widths_.begin()) - 1;
  i = std::clamp(i, 0, n - 1);
  position = i;
  const long long left = widths_[static_cast<size_t>(i)], right = widths_[static_cast<size_t>(i) + 1];
  // Doubling x instead of halving the sum compares with the exact middle, without rounding.
  trailing = 2LL * x > left + right;
}

// Walks left to the nearest start of a word, or of a run of other characters that follows a space.
// In "ab, cd" position 6 leads to 4 and position 4 leads to 0; the comma is no stop because no
// space precedes it.
int CDXUTTextBuffer::getPriorItemPos(int position) const {
  position = std::min(position, length());
  for (int i = position - 1; i >= 1; --i) {
    const wchar_t c = text_[static_cast<size_t>(i)], before = text_[static_cast<size_t>(i) - 1];
    if ((isWordChar(c) && !isWordChar(before)) || (!isSpace(c) && isSpace(before))) return i;
  }
  return 0;
}

// The same stops as getPriorItemPos, searched to the right from the character after the position;
// with none left it gives the end of the text.
int CDXUTTextBuffer::getNextItemPos(int position) const {
  for (int i = std::max(position + 1, 1); i < length(); ++i) {
    const wchar_t c = text_[static_cast<size_t>(i)], before = text_[static_cast<size_t>(i) - 1];
    if ((isWordChar(c) && !isWordChar(before)) || (!isSpace(c) && isSpace(before))) return i;
  }
  return length();
}

// ---- Edit box --------------------------------------------------------------------

CDXUTEditBox::CDXUTEditBox(CDXUTDialog* dialog) : CDXUTControl(dialog) { type_ = DXUT_CONTROL_EDITBOX; }

void CDXUTEditBox::updateRects() {
  CDXUTControl::updateRects();
  ninePieceRects(bounding_, 10, frame_);
  textRect_ = insetRect(bounding_, border_, border_);
}

void CDXUTEditBox::setText(std::wstring_view text, bool selectAll) {
  if (!buffer_.setText(text)) return;
  // A disabled box is drawn without scrolling, so its caret only has to stay within the new text.
  if (enabled_) placeCaret(buffer_.length());
  else caret_ = std::min(caret_, buffer_.length());
  // Without selectAll the anchor joins the caret; an old anchor could lie past the end of a
  // shorter text.
  selStart_ = selectAll ? 0 : caret_;
}

void CDXUTEditBox::clearText() {
  buffer_.clear();
  // Positions past the end of the empty text would refuse every insert.
  caret_ = selStart_ = firstVisible_ = 0;
}

// Moves the caret and scrolls just enough to show it, leaving the anchor alone so that callers
// decide whether a selection grows or collapses. The font is set first because all the edges below
// depend on it.
void CDXUTEditBox::placeCaret(int position) {
  if (dialog_) buffer_.setFont(dialog_->rendererFont(getElement(0)));
  position = std::clamp(position, 0, buffer_.length());
  caret_ = position;
  // The text may have become shorter since the last call, so the scroll position is brought back
  // into range before it is measured.
  firstVisible_ = std::clamp(firstVisible_, 0, buffer_.length());
  const int x1 = buffer_.cpToX(firstVisible_, false);
  const int x = buffer_.cpToX(position, false);
  // The whole character after the caret must fit, not just the caret; at the end of the text there
  // is none.
  const int x2 = position == buffer_.length() ? x : buffer_.cpToX(position, true);
  if (x < x1) {
    firstVisible_ = position;
  } else if (x2 > x1 + textRect_.width()) {
    const int newLeft = x2 - textRect_.width();
    int cp = 0;
    bool trailing = false;
    buffer_.xToCp(newLeft, cp, trailing);
    // A character cut by the new left edge is skipped, or the right side would still not fit. With
    // characters 8 wide and a box of 100, caret 16 has its right edge at 136, so the left edge
    // should be 36; character 4 starts at 32, so the view begins with character 5 at 40.
    if (buffer_.cpToX(cp, false) < newLeft) ++cp;
    firstVisible_ = std::clamp(cp, 0, buffer_.length());
  }
}

void CDXUTEditBox::copyToClipboard() {
  // With nothing selected the clipboard keeps what it holds.
  if (caret_ == selStart_) return;
  const int first = std::min(caret_, selStart_), last = std::max(caret_, selStart_);
  vsk::app().setClipboardText(std::wstring_view(buffer_.text()).substr(static_cast<size_t>(first), static_cast<size_t>(last - first)));
}

void CDXUTEditBox::deleteSelectionText() {
  const int first = std::min(caret_, selStart_), last = std::max(caret_, selStart_);
  // The range was read before this call because placeCaret changes caret_. Moving to the start of
  // the range first also leaves the caret valid once the text is gone.
  placeCaret(first);
  selStart_ = caret_;
  buffer_.removeRange(first, last - first);
}

bool CDXUTEditBox::refuses(wchar_t c) const { return isControlChar(c) || refused_.find(c) != std::wstring::npos; }

// Replaces the selection with the filtered clipboard text and returns whether the text changed,
// which decides if callers send a change event. When nothing usable is on the clipboard, an
// existing selection is still deleted.
bool CDXUTEditBox::paste() {
  // Pasted text passes the same filters as typed text.
  std::wstring text;
  for (wchar_t c : vsk::app().clipboardText())
    if (!refuses(c)) text += c;
  const int selection = std::abs(caret_ - selStart_);
  if (text.empty() && selection == 0) return false;
  // The length is worked out as if the selection were already gone, before anything is deleted, so
  // a refusal leaves text and selection intact.
  const long long length = static_cast<long long>(buffer_.length()) - selection + static_cast<long long>(text.size());
  if (length > CDXUTTextBuffer::kMaxLength) return false;  // too long: nothing changes
  if (selection) deleteSelectionText();
  // If the insertion is refused here, a selection deleted just before is still a change to report.
  if (!buffer_.insertString(caret_, text)) return selection != 0;
  placeCaret(caret_ + static_cast<int>(text.size()));
  selStart_ = caret_;
  return true;
}

// The result is dropped, so this entry sends no change event; the key handlers send their own.
void CDXUTEditBox::pasteFromClipboard() { paste(); }

// Restarting the blink with the caret on keeps it visible while the user types or moves it.
void CDXUTEditBox::resetCaretBlink() {
  caretOn_ = true;
  lastBlink_ = guiState().now();
}

void CDXUTEditBox::onFocusIn() {
  CDXUTControl::onFocusIn();
  resetCaretBlink();
}

void CDXUTEditBox::typeChar(wchar_t c) {
  if (refuses(c)) return;
  const int selection = std::abs(caret_ - selStart_);
  // Overwriting a character leaves the length as it is, so it is allowed even when the text is
  // full.
  const bool replacing = selection == 0 && !insertMode_ && caret_ < buffer_.length();
  // A character the length limit refuses changes nothing at all.
  if (!replacing && buffer_.length() - selection + 1 > CDXUTTextBuffer::kMaxLength) return;
  if (selection) deleteSelectionText();
  if (!insertMode_ && caret_ < buffer_.length()) {
    // Removal comes first because insertChar refuses to add to a full buffer.
    buffer_.removeChar(caret_);
    buffer_.insertChar(caret_, c);
  } else if (!buffer_.insertChar(caret_, c)) {
    return;
  }
  placeCaret(caret_ + 1);
  selStart_ = caret_;
  resetCaretBlink();
  if (dialog_) dialog_->sendEvent(EVENT_EDITBOX_CHANGE, true, this);
}

// Handles character messages, in which Ctrl with a letter arrives as a control code. Other control
// codes reach typeChar, which drops them, but the message still counts as handled.
bool CDXUTEditBox::msgProc(std::uint32_t m, std::uintptr_t wParam, std::intptr_t) {
  if (!enabled_ || !visible_ || m != msg::Char) return false;
  const auto c = static_cast<wchar_t>(static_cast<std::uint32_t>(wParam));
  switch (static_cast<std::uint32_t>(wParam)) {
    case 1:  // Ctrl+A
      if (selStart_ == caret_) {
        selStart_ = 0;
        placeCaret(buffer_.length());
      }
      return true;
    case 3:  // Ctrl+C
      copyToClipboard();
      return true;
    case 24:  // Ctrl+X
      if (selStart_ != caret_) {
        copyToClipboard();
        deleteSelectionText();
        if (dialog_) dialog_->sendEvent(EVENT_EDITBOX_CHANGE, true, this);
      }
      return true;
    case 22:  // Ctrl+V
      if (paste() && dialog_) dialog_->sendEvent(EVENT_EDITBOX_CHANGE, true, this);
      return true;
    case 8:  // Backspace
      if (selStart_ != caret_) {
        deleteSelectionText();
      } else if (caret_ > 0) {
        // The caret steps back first, so the character to remove is the one now at the caret: with
        // the caret at 3 in "abcd" it moves to 2 and "c" goes.
        placeCaret(caret_ - 1);
        selStart_ = caret_;
        buffer_.removeChar(caret_);
      } else {
        resetCaretBlink();
        return true;
      }
      if (dialog_) dialog_->sendEvent(EVENT_EDITBOX_CHANGE, true, this);
      resetCaretBlink();
      return true;
    case 13:  // Enter
      if (dialog_) dialog_->sendEvent(EVENT_EDITBOX_STRING, true, this);
      return true;
    default:
      typeChar(c);
      return true;
  }
}

// Handles key presses that produce no character: caret movement, Insert and Delete. Most other
// keys are reported as handled although nothing happens, while Escape is left to the caller.
bool CDXUTEditBox::handleKeyboard(std::uint32_t m, std::uintptr_t wParam, std::intptr_t) {
  if (!enabled_ || !visible_ || m != msg::KeyDown) return false;
  vsk::GuiState& g = guiState();
  const bool shift = g.isKeyDown(vk::Shift), ctrl = g.isKeyDown(vk::Control);
  auto moved = [&] {
    // With Shift held the anchor stays put, so the movement extends the selection; otherwise the
    // selection collapses to the caret.
    if (!shift) selStart_ = caret_;
    resetCaretBlink();
    return true;
  };
  switch (wParam) {
    case vk::Home:
      placeCaret(0);
      return moved();
    case vk::End:
      placeCaret(buffer_.length());
      return moved();
    case vk::Left:
      if (ctrl) placeCaret(buffer_.getPriorItemPos(caret_));
      else if (caret_ > 0) placeCaret(caret_ - 1);
      return moved();
    case vk::Right:
      if (ctrl) placeCaret(buffer_.getNextItemPos(caret_));
      else if (caret_ < buffer_.length()) placeCaret(caret_ + 1);
      return moved();
    case vk::Up:
    case vk::Down:
      return true;
    case vk::Insert:
      if (ctrl) copyToClipboard();
      else if (shift) {
        if (paste() && dialog_) dialog_->sendEvent(EVENT_EDITBOX_CHANGE, true, this);
      } else {
        insertMode_ = !insertMode_;
      }
      return false;
    case vk::Delete:
      if (selStart_ != caret_) {
        deleteSelectionText();
      } else if (caret_ < buffer_.length()) {
        // The caret index does not change: the following character slides into its place.
        buffer_.removeChar(caret_);
      } else {
        resetCaretBlink();
        return true;
      }
      if (dialog_) dialog_->sendEvent(EVENT_EDITBOX_CHANGE, true, this);
      resetCaretBlink();
      return true;
    case vk::Escape:
      return false;
    default:
      return true;
  }
}

// Turns a screen x into a caret position by removing the box's left edge and adding the width
// scrolled out of view. With a left edge of 10 and 24 scrolled away, x = 50 is 64 in the text. A
// hit on the right half of a character puts the caret after it.
void CDXUTEditBox::pointerToCaret(int x, bool) {
  if (dialog_) buffer_.setFont(dialog_->rendererFont(getElement(0)));
  const int px = x - textRect_.left + buffer_.cpToX(firstVisible_, false);
  int cp = 0;
  bool trailing = false;
  buffer_.xToCp(px, cp, trailing);
  if (trailing && cp < buffer_.length()) ++cp;
  placeCaret(cp);
}

bool CDXUTEditBox::handleMouse(std::uint32_t m, int x, int y, std::uintptr_t, std::intptr_t) {
  if (!enabled_ || !visible_) return false;
  switch (m) {
    case msg::LButtonDown:
    case msg::LButtonDblClk:
      if (!hasFocus_) CDXUTDialog::requestFocus(this);
      if (!containsPoint(x, y)) return false;
      mouseDrag_ = true;
      // Capture keeps the move and release messages coming when the pointer leaves the box during
      // a drag.
      vsk::app().setMouseCapture(true);
      pointerToCaret(x, false);
      // The anchor is set only on the press; later moves shift just the caret, which stretches the
      // selection between them.
      selStart_ = caret_;
      resetCaretBlink();
      return true;
    case msg::MouseMove:
      if (!mouseDrag_) return false;
      pointerToCaret(x, true);
      return true;
    case msg::LButtonUp:
      vsk::app().setMouseCapture(false);
      mouseDrag_ = false;
      return false;
    default:
      return false;
  }
}

// Returns the text shortened to the box, refitting only when text, width or font differs from the
// last call, since this runs while drawing. The view points into fitted_ and holds until the next
// refit. It needs a dialog, which render has checked.
std::wstring_view CDXUTEditBox::shownText(std::wstring_view all, const CDXUTSkinElement* element) {
  const int font = dialog_->rendererFont(element);
  if (all != fittedFrom_ || textRect_.width() != fittedWidth_ || font != fittedFont_) {
    fittedFrom_.assign(all);
    fitted_ = dialog_->fittedLine(all, element, textRect_.width());
    fittedWidth_ = textRect_.width();
    fittedFont_ = font;
  }
  return fitted_;
}

void CDXUTEditBox::render(float elapsed) {
  if (!visible_ || !dialog_) return;
  CDXUTSkinElement* e0 = getElement(0);
  buffer_.setFont(dialog_->rendererFont(e0));
  // Placing the caret where it already is looks idle, but it brings the scroll position back into
  // range after deletions or a change of size, and the substr calls below rely on that.
  if (enabled_) placeCaret(caret_);
  CDXUTSkinElement* pieces[9];
  for (int i = 0; i < 9; ++i) {
    pieces[i] = getElement(i);
    if (pieces[i]) {
      pieces[i]->textureColor.blend(DXUT_STATE_NORMAL, elapsed, 0.7f);
      pieces[i]->fontColor.blend(DXUT_STATE_NORMAL, elapsed, 0.7f);
    }
  }
  drawNinePieces(dialog_, pieces, frame_);
  if (!e0) return;
  GuiRect selection{};
  bool hasSelection = false;
  int xFirst = 0, xCaret = 0;
  if (enabled_) {
    xFirst = buffer_.cpToX(firstVisible_, false);
    xCaret = buffer_.cpToX(caret_, false);
    const int xSel = buffer_.cpToX(selStart_, false);
    if (hasFocus_ && caret_ != selStart_) {
      selection = GuiRect{textRect_.left + std::min(xCaret, xSel) - xFirst, textRect_.top,
                          textRect_.left + std::max(xCaret, xSel) - xFirst, textRect_.bottom};
      // The selection may reach into text scrolled out of view. With the box from 10 to 110, 24
      // scrolled away and a selection from 8 to 64, it spans -6 to 50 and is cut to 10 to 50.
      selection.left = std::max(selection.left, textRect_.left);
      selection.right = std::min(selection.right, textRect_.right);
      hasSelection = selection.right > selection.left;
      if (hasSelection) dialog_->drawRect(selection, selBkColor_);
    }
  }
  e0->fontColor.setCurrent(e0->fontColor.states[hasFocus_ ? DXUT_STATE_FOCUS : DXUT_STATE_NORMAL]);
  const std::wstring_view all = buffer_.text();
  if (enabled_ && !hasFocus_) {
    // Read, not edited: the start of the text, never a scrolled middle.
    e0->textFormat = vsk::gfx::kTextVCenter;
    dialog_->drawText(shownText(all, e0), e0, textRect_);
  } else if (enabled_) {
    e0->textFormat = vsk::gfx::kTextVCenter;
    dialog_->drawText(all.substr(static_cast<size_t>(firstVisible_)), e0, textRect_);
    if (hasSelection) {
      // The visible text is drawn a second time in the selection colour, clipped to the selection,
      // over the normal text. A copy of the element is used so that the shared one keeps its
      // colour.
      CDXUTSkinElement selected = *e0;
      selected.fontColor.setCurrent(selTextColor_);
      dialog_->drawText(all.substr(static_cast<size_t>(firstVisible_)), &selected, textRect_, false, -1, &selection);
    }
  } else {
    e0->textFormat = disabledFormat_ | vsk::gfx::kTextVCenter;
    // Word-wrapped text can use several lines, so it is passed whole; otherwise it is shortened to
    // one line.
    dialog_->drawText((disabledFormat_ & vsk::gfx::kTextWordBreak) ? all : shownText(all, e0), e0, textRect_);
  }
  const double now = guiState().now();
  // The flip must come before the request below, so that the request counts from the latest blink:
  // with a period of 0.5 and a blink 0.2 ago it asks for a frame in 0.3.
  if (now - lastBlink_ >= blinkPeriod_) {
    caretOn_ = !caretOn_;
    lastBlink_ = now;
  }
  if (hasFocus_ && enabled_) vsk::app().frameDueIn(lastBlink_ + blinkPeriod_ - now);  // the caret's next blink
  if (hasFocus_ && enabled_ && caretOn_) {
    const int cx = textRect_.left - xFirst + xCaret;
    GuiRect caret{cx - 1, textRect_.top, cx + 1, textRect_.bottom};
    // In overwrite mode the caret covers the character that typing would replace; at the end of
    // the text it stays a thin bar.
    if (!insertMode_ && caret_ < buffer_.length()) caret.right = textRect_.left - xFirst + buffer_.cpToX(caret_, true);
    dialog_->drawRect(caret, caretColor_);
  }
}

// ---- Memo --------------------------------------------------------------------------

CDXUTMemo::CDXUTMemo(CDXUTDialog* dialog) : CDXUTControl(dialog), scrollBar_(dialog) { type_ = DXUT_CONTROL_MEMO; }

CDXUTMemo::~CDXUTMemo() = default;

// The scroll bar is a member that the memo drives itself, so the memo has to pass it to the dialog
// for initialisation.
long CDXUTMemo::onInit() { return dialog_ ? dialog_->initControl(&scrollBar_) : S_OK; }

// Lays out frame, text area and scroll bar. With a right edge of 300, a border of 6 and a bar 16
// wide, the text ends at 278 and the bar runs from 284 to 300, which keeps the border's gap
// between them. The page is the number of whole lines that fit: 100 pixels at 16 a line make 6.
void CDXUTMemo::updateRects() {
  CDXUTControl::updateRects();
  lineHeight_ = dialog_ ? dialog_->fontHeight(getElement(textElement)) : 0;
  ninePieceRects(bounding_, 10, frame_);
  centre_ = frame_[0];
  textRect_ = insetRect(bounding_, border_, border_);
  textRect_.right -= scrollBarWidth_;
  scrollBar_.setLocation(bounding_.right - scrollBarWidth_, bounding_.top);
  scrollBar_.setSize(scrollBarWidth_, height_);
  // Without a font height the page stays one line.
  scrollBar_.setPageSize(lineHeight_ > 0 ? std::max(textRect_.height() / lineHeight_, 1) : 1);
}

// Measures the wrapped text to set the scroll range, using textRect_ and lineHeight_ as
// updateRects left them, so the layout must be current before the call. Text 200 high in a box of
// 100 with lines of 16 gives a range of 0 to 12; text that fits gives an empty range.
void CDXUTMemo::setText(std::wstring_view text) {
  if (!buffer_.setText(text)) return;
  CDXUTSkinElement* e = getElement(textElement);
  if (!e || !dialog_) return;
  // The measuring flag is set only for the call below and then taken off, because the element is
  // also used for drawing.
  e->textFormat = format_ | vsk::gfx::kTextCalcRect;
  GuiRect r{0, 0, textRect_.width(), textRect_.height()};
  dialog_->calcTextRect(buffer_.text(), e, r);
  e->textFormat = format_;
  if (r.height() > textRect_.height() && lineHeight_ > 0) scrollBar_.setTrackRange(0, r.height() / lineHeight_);
  else scrollBar_.setTrackRange(0, 0);
}

// Lines count from 0, so the last one is one less than the track's end: a range up to 12 asks for
// item 11.
void CDXUTMemo::scrollToEnd() { scrollBar_.showItem(std::min(scrollBar_.trackEnd() - 1, 99999)); }

bool CDXUTMemo::handleMouse(std::uint32_t m, int x, int y, std::uintptr_t wParam, std::intptr_t lParam) {
  if (!enabled_ || !visible_) return false;
  // The scroll bar lies inside the memo's bounds, so it gets the message before the memo looks at
  // it.
  if (scrollBar_.handleMouse(m, x, y, wParam, lParam)) return true;
  if ((m == msg::LButtonDown || m == msg::LButtonDblClk) && containsPoint(x, y) && !hasFocus_)
    CDXUTDialog::requestFocus(this);
  if (m == msg::MouseWheel) {
    // Turning the wheel away from the user gives a positive delta but must move towards the start
    // of the text, hence the minus: two notches scroll by -2.
    scrollBar_.scroll(-(msg::wheelDelta(wParam) / msg::WheelDelta));
    return true;
  }
  return false;
}

void CDXUTMemo::render(float elapsed) {
  if (!visible_ || !dialog_) return;
  CDXUTSkinElement* pieces[9];
  for (int i = 0; i < 9; ++i) {
    pieces[i] = getElement(i);
    if (pieces[i]) pieces[i]->textureColor.blend(DXUT_STATE_NORMAL, elapsed, 0.7f);
  }
  drawNinePieces(dialog_, pieces, frame_);
  if (CDXUTSkinElement* e = getElement(textElement)) {
    e->fontColor.blend(DXUT_STATE_NORMAL, elapsed, 0.7f);
    e->textFormat = format_;
    // Scrolling moves the whole text up by full lines, and the clip rectangle in the draw call
    // hides what leaves the box. Track position 3 with lines of 16 shifts it by 48 pixels.
    const GuiRect r = offsetRect(textRect_, 0, -scrollBar_.getTrackPos() * lineHeight_);
    GuiRect tall = r;
    tall.bottom = std::max(r.bottom, textRect_.bottom);
    // The rectangle must reach past the box to the last line, not just the visible part: a track
    // end of 12 with lines of 16 makes it 208 high.
    tall.bottom = tall.top + std::max(textRect_.height(), (scrollBar_.trackEnd() + 1) * std::max(lineHeight_, 1));
    dialog_->drawText(buffer_.text(), e, tall, true, -1, &textRect_);
  }
  // Drawn last because the bar sits on top of the memo's frame.
  scrollBar_.render(elapsed);
}
