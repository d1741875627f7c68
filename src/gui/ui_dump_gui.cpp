/*
 * Walks a dialog's visible controls and writes each one to the dump as a screen box with its
 * state, value and text. describeGuiDialog drives the walk; the helpers pick the value and text by
 * control type, and add list rows and texts that overflow their space. Tabs, list rows and open
 * combo box items follow the control they belong to and carry its id. Rectangles are turned from
 * dialog to screen coordinates by uiDumpScreenBox just before they are written.
 */
#include "gui/ui_dump_gui.h"

#include "gui/dialog.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "gui/scroll_bar.h"
#include "gui/tab_frame.h"
#include "platform/gfx.h"

namespace {

vsk::UiDump::Box uiDumpScreenBox(const CDXUTDialog& dialog, const GuiRect& r) {
  const GuiRect s = dialog.toScreen(r);
  return {s.left, s.top, s.width(), s.height()};
}

// Turns position and size into edges first: x 10 and w 30 become left 10 and right 40.
vsk::UiDump::Box uiDumpScreenBox(const CDXUTDialog& dialog, const GuiBox& b) {
  return uiDumpScreenBox(dialog, GuiRect{b.x, b.y, b.x + b.w, b.y + b.h});
}

// The type tag decides the cast, so each case must name a type that really derives from the class
// it casts to. Types without a case, list boxes and tab frames among them, report their tooltip.
std::wstring uiDumpControlText(CDXUTControl* c) {
  switch (c->getType()) {
    case DXUT_CONTROL_EDITBOX:
      return static_cast<CDXUTEditBox*>(c)->getText();
    case DXUT_CONTROL_MEMO:
      return static_cast<CDXUTMemo*>(c)->getText();
    case DXUT_CONTROL_COMBOBOX: {
      const DXUTComboBoxItem* item = static_cast<CDXUTComboBox*>(c)->getSelectedItem();
      return item ? item->text : std::wstring();
    }
    case DXUT_CONTROL_BUTTON:
    case DXUT_CONTROL_STATIC:
    case DXUT_CONTROL_CHECKBOX:
    case DXUT_CONTROL_RADIOBUTTON:
      return static_cast<CDXUTStatic*>(c)->getText();
    default:
      return c->getTooltip();
  }
}

// -1 stands for a control without a value, such as a button. A tab frame without tabs also gives
// -1, as its selected index is then -1.
int uiDumpControlValue(CDXUTControl* c) {
  switch (c->getType()) {
    case DXUT_CONTROL_CHECKBOX:
    case DXUT_CONTROL_RADIOBUTTON:
      return static_cast<CDXUTCheckBox*>(c)->getChecked() ? 1 : 0;
    case DXUT_CONTROL_COMBOBOX:
      return static_cast<CDXUTComboBox*>(c)->getSelectedIndex();
    case DXUT_CONTROL_LISTBOX:
      return static_cast<CDXUTListBox*>(c)->getSelectedIndex();
    case DXUT_CONTROL_TABFRAME:
      return static_cast<CDXUTTabFrame*>(c)->getSelectedTab();
    case DXUT_CONTROL_SLIDER:
      return static_cast<CDXUTSlider*>(c)->getValue();
    case DXUT_CONTROL_PROGRESSBAR:
      return static_cast<CDXUTProgressBar*>(c)->getValue();
    default:
      return -1;
  }
}

void uiDumpListRows(const CDXUTDialog& dialog, CDXUTListBox& list, vsk::UiDump& dump) {
  const int selected = list.getSelectedIndex();
  const GuiRect& area = list.textRect();
  // The track position is the index of the first row looked at, so rows scrolled off the top are
  // skipped.
  for (int i = list.scrollBar().getTrackPos(); i < list.getSize(); ++i) {
    const GuiBox b = list.getRowRect(i);
    // The first row that does not fit ends the loop, since later rows lie lower still. With the
    // area's bottom at 200, a row at 190 that is 18 high would reach 208 and is not dumped.
    if (b.w <= 0 || b.h <= 0 || b.y + b.h > area.bottom) break;
    const DXUTListBoxItem* item = list.getItem(i);
    std::wstring text;
    // The item test in the condition lets a row without an item through with empty text. Columns
    // are joined as "a | b".
    for (size_t k = 0; item && k < item->texts.size(); ++k) {
      if (k) text += L" | ";
      text += item->texts[k];
    }
    dump.row(list.getID(), i, uiDumpScreenBox(dialog, b), i == selected || (item && item->selected), text);
  }
}

// A text that does not stay inside the rectangle it is drawn in: wider than
// it, or running over several lines below it.
void uiDumpTextOverflow(const CDXUTDialog& dialog, CDXUTControl* c, vsk::UiDump& dump) {
  switch (c->getType()) {
    case DXUT_CONTROL_STATIC:
    case DXUT_CONTROL_BUTTON:
    case DXUT_CONTROL_CHECKBOX:
    case DXUT_CONTROL_RADIOBUTTON:
      break;
    default:
      return;
  }
  auto* s = static_cast<CDXUTStatic*>(c);
  if (s->getText().empty()) return;
  GuiRect rect;
  unsigned format = 0;
  // textPlacement fills in the rectangle and the format flags, so the measurement below uses the
  // same wrapping and alignment settings as the control's placement.
  const CDXUTSkinElement* element = s->textPlacement(rect, format);
  const int font = dialog.rendererFont(element);
  if (font < 0 || rect.width() <= 0) return;
  vsk::gfx::Renderer& r = vsk::gfx::renderer();
  const GuiRect screen = dialog.toScreen(rect);
  const vsk::gfx::Rect m = r.measureText(font, s->getText(), screen, format | vsk::gfx::kTextCalcRect);
  // Height counts only when the text takes more than one line. At a line height of 16, one line in
  // a 12-pixel box is not reported, while two lines, 32 high, in a 30-pixel box are.
  const bool lines = m.height() > r.lineHeight(font);
  if (m.width() > screen.width() || (lines && m.height() > screen.height()))
    dump.overflow(c->getID(), uiDumpScreenBox(dialog, rect), m.width(), m.height(), s->getText());
}

}  // namespace

void describeGuiDialog(const CDXUTDialog& dialog, vsk::UiDump& dump) {
  if (!dialog.getVisible()) return;
  int fading = 0;
  for (CDXUTControl* c : dialog.controls()) {
    // Controls hidden by an unselected tab fall out here, so the dump holds only what the current
    // tab shows.
    if (!c || !c->getVisible()) continue;
    if (c->blending()) ++fading;
    dump.control(c->getID(), c->getType(), uiDumpScreenBox(dialog, c->boundingBox()), c->getEnabled(),
                 uiDumpControlValue(c), uiDumpControlText(c));
    uiDumpTextOverflow(dialog, c, dump);
    if (c->getType() == DXUT_CONTROL_TABFRAME) {
      auto* frame = static_cast<CDXUTTabFrame*>(c);
      for (int i = 0; i < frame->getNumTabs(); ++i)
        dump.tab(c->getID(), i, uiDumpScreenBox(dialog, frame->getTabRect(i)), i == frame->getSelectedTab(),
                 frame->tabCaption(i));
    } else if (c->getType() == DXUT_CONTROL_LISTBOX) {
      uiDumpListRows(dialog, *static_cast<CDXUTListBox*>(c), dump);
    } else if (c->getType() == DXUT_CONTROL_COMBOBOX) {
      // An open combo box's list: its visible items are rows to click.
      auto* combo = static_cast<CDXUTComboBox*>(c);
      // A closed combo box has already been dumped as a control with its selected text and index;
      // only its rows are left out.
      if (!combo->isOpened()) continue;
      for (int i = 0; i < combo->getNumItems(); ++i) {
        const DXUTComboBoxItem* item = combo->getItem(i);
        if (item && item->visible)
          dump.row(c->getID(), i, uiDumpScreenBox(dialog, item->active), i == combo->getSelectedIndex(), item->text);
      }
    }
  }
  // Controls still blending their colours (a dialog fading in): a screen
  // taken now would show them half drawn.
  if (fading > 0) dump.field("fading", {fading});
}
