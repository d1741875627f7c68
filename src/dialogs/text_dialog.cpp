/*
 * Builds message boxes whose frame grows to fit their text, and a tutorial step box of fixed
 * layout. For a message box the constructor lays everything out at once: the title's width may
 * widen the frame, the frame's width fixes where the text wraps, and the wrapped height places the
 * OK button and the frame's bottom edge. Keys are turned into clicks on OK, so one event handler
 * decides what happens next: the box is popped, or the opener's function is run.
 */
#include "dialogs/text_dialog.h"

#include <algorithm>

#include "dialogs/small_dialogs.h"
#include "framework/dialog_stack.h"
#include "gui/control.h"
#include "platform/gfx.h"

namespace {

constexpr int kTextDialogHugeWidth = 1 << 20;

// The font the dialog draws statics with in the given text element (0 when
// it has none).
int textDialogFont(CDXUTDialog& gui, int element) {
  // A negative font index becomes 0, so the measuring functions below get an index of zero or
  // more.
  const int font = gui.rendererFont(gui.getDefaultElement(DXUT_CONTROL_STATIC, element));
  return std::max(font, 0);
}

// Replaces the frame the base constructor made by one at the rectangle, not
// draggable, with the dialog's id; it is added before the other controls and
// so drawn under them.
void replaceTextDialogFrame(CDXUTDialog& gui, int id, int x, int y, int w, int h) {
  // The old frame goes first because the new one takes the same id, and a lookup by id must find
  // just one.
  gui.removeControl(id);
  CDXUTFrame* frame = nullptr;
  gui.addFrame(id, x, y, w, h, 0, &frame);
  if (frame) frame->setDraggable(false);
}

}  // namespace

int textLineWidth(int font, std::wstring_view text) {
  if (text.empty()) return 0;
  const vsk::gfx::Rect r = vsk::gfx::renderer().measureText(
      font, text, vsk::gfx::Rect{0, 0, kTextDialogHugeWidth, 1000},
      vsk::gfx::kTextSingleLine | vsk::gfx::kTextCalcRect);
  return r.right - r.left;
}

int wrappedTextHeight(int font, std::wstring_view text, int width) {
  if (text.empty()) return 0;
  int lines = 0;
  size_t start = 0;
  // The <= counts the empty line after a final line break: "a\n" gives two lines, "a" and an empty
  // one.
  while (start <= text.size()) {
    size_t nl = text.find(L'\n', start);
    if (nl == std::wstring_view::npos) nl = text.size();
    std::wstring_view para = text.substr(start, nl - start);
    // Text with \r\n breaks must measure like text with \n, so the \r is not counted into the last
    // word.
    if (!para.empty() && para.back() == L'\r') para.remove_suffix(1);
    // Words are added to the line while it fits; a word alone on a line
    // stays there however wide it is.
    std::wstring current;
    size_t i = 0;
    int paraLines = 1;
    // An empty paragraph still passes once, with an empty word, and keeps its one line.
    while (i <= para.size()) {
      size_t sp = para.find(L' ', i);
      if (sp == std::wstring_view::npos) sp = para.size();
      const std::wstring word(para.substr(i, sp - i));
      std::wstring candidate = current.empty() ? word : current + L" " + word;
      if (!current.empty() && textLineWidth(font, candidate) > width) {
        ++paraLines;
        current = word;
      } else {
        current = std::move(candidate);
      }
      i = sp + 1;
    }
    lines += paraLines;
    start = nl + 1;
  }
  return lines * vsk::gfx::renderer().lineHeight(font);
}

// --- message box -----------------------------------------------------------------

cDialogTekstowy::cDialogTekstowy(std::wstring_view text, std::wstring_view title, int baseLayoutId, int x, int y,
                                 int w, int h, int /*style*/)
    : cDialogTekstowy(kId, text, title, baseLayoutId, x, y, w, h) {}

cDialogTekstowy::cDialogTekstowy(int dialogId, std::wstring_view text, std::wstring_view title, int baseLayoutId,
                                 int x, int y, int w, int h)
    : cDialog(dialogId, x, y, w, h), base_(baseLayoutId) {
  // Must run in the body: it reads base_ and replaces the frame cDialog has already made.
  layOut(text, title);
}

// Layout rectangles serve here as margins: for title and text, x is the left margin and w the
// right one. l3.y is the gap above the text, l3.h the gap below it, and l4.y the space under the
// button.
void cDialogTekstowy::layOut(std::wstring_view text, std::wstring_view title) {
  const sDialogRect l0 = dialogRect(base_), l1 = dialogRect(base_ + kTitleOffset);
  const sDialogRect l3 = dialogRect(base_ + kTextOffset), l4 = dialogRect(base_ + kOkOffset);
  int frameX = l0.x, frameW = l0.w;
  const int titleWidth = textLineWidth(textDialogFont(gui(), 1), title);
  if (frameW < titleWidth + l1.w + l1.x) {
    // Widening both sides equally keeps the frame centred. Frame 300, title 311 and margins 20
    // fall short by 31, so each side gains 16 and the frame becomes 332.
    const int widen = (titleWidth + l1.w + l1.x - frameW + 1) / 2;  // an odd shortfall rounds up
    frameX -= widen;
    frameW += 2 * widen;
  }
  const int textWidth = frameW - l3.w - l3.x;
  const int textHeight = wrappedTextHeight(textDialogFont(gui(), 0), text, textWidth);

  title_ = {frameX + l1.x, l0.y + l1.y, frameW - l1.w - l1.x, l1.h};
  text_ = {frameX + l3.x, l0.y + l1.y + l1.h + l3.y, textWidth, textHeight};
  frame_ = {frameX, l0.y, frameW, l1.y + l1.h + l3.y + textHeight + l3.h + l4.y + l4.h};
  replaceTextDialogFrame(gui(), id(), frame_.x, frame_.y, frame_.w, frame_.h);
  CDXUTStatic* titleStatic = nullptr;
  gui().addStatic(base_ + kTitleOffset, title, title_.x, title_.y, title_.w, title_.h, false, &titleStatic);
  if (titleStatic) {
    // The same text element the title was measured with above; another font would make the
    // computed width wrong.
    titleStatic->textElement = 1;
    titleStatic->textFormat = vsk::gfx::kTextCenter | vsk::gfx::kTextVCenter | vsk::gfx::kTextSingleLine;
  }
  CDXUTStatic* textStatic = nullptr;
  gui().addStatic(base_ + kTextOffset, text, text_.x, text_.y, text_.w, text_.h, false, &textStatic);
  if (textStatic) textStatic->textFormat = vsk::gfx::kTextWordBreak;
  // l4.x is used as it stands, without frameX: the frame widens evenly, so the button keeps its
  // place relative to the middle.
  gui().addButton(okId(), dialogText("info_dialog_ok"), l4.x, text_.y + textHeight + l3.h, l4.w, l4.h);
  if (CDXUTControl* ok = gui().getControlById(okId())) ok->setTooltip(dialogText("info_dialog_ok_hint"));
}

void cDialogTekstowy::onGUIEvent(int, int controlId, void*) {
  if (controlId == okId()) vsk::popDialogs(1);
}

// OK is passed for both keys, and the click reaches the virtual onGUIEvent, so a derived box runs
// its own OK.
void cDialogTekstowy::onKey(unsigned vk, bool down, bool) { clickOnKey(vk, down, okId(), okId()); }

cDialogTekstowyEx::cDialogTekstowyEx(std::wstring_view text, std::wstring_view title, int baseLayoutId, int x, int y,
                                     int w, int h, int /*style*/, OkFunction onOk)
    : cDialogTekstowy(kId, text, title, baseLayoutId, x, y, w, h), onOk_(std::move(onOk)) {}

void cDialogTekstowyEx::onGUIEvent(int, int controlId, void*) {
  // The function's bool result is not read here.
  if (controlId == okId() && onOk_) onOk_(*this);
}

// --- tutorial step ---------------------------------------------------------------

cDialogTutorialStep::cDialogTutorialStep(std::wstring_view text)
    : cDialog(kId, dialogRect(kTutorialFrame).x, dialogRect(kTutorialFrame).y, dialogRect(kTutorialFrame).w,
              dialogRect(kTutorialFrame).h) {
  if (auto* frame = dynamic_cast<CDXUTFrame*>(gui().getControlById(kId))) frame->setDraggable(false);
  addTitleStatic(gui(), kTutorialTitle, dialogText("gui_tutorial_step_desc_title"),
                 vsk::gfx::kTextCenter | vsk::gfx::kTextVCenter | vsk::gfx::kTextSingleLine);
  // The memo takes its layout rectangle, so a long step text does not enlarge this dialog.
  gui().addMemoAt(kTutorialMemo, text);
  gui().addButtonAt(kTutorialOk, dialogText("gui_tutorial_step_desc_ok_button"),
                    dialogText("gui_tutorial_step_desc_ok_button_hint"));
  gui().setVisible(true);
}

void cDialogTutorialStep::onGUIEvent(int, int controlId, void*) {
  if (controlId == kTutorialOk) vsk::popDialogs(1);
}

void cDialogTutorialStep::onKey(unsigned vk, bool down, bool) { clickOnKey(vk, down, kTutorialOk, kTutorialOk); }
