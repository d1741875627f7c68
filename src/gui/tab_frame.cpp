/*
 * Lays out, draws and switches a row of tabs above a nine-piece panel. updateRects sets the header
 * strip that drawing and hit testing both measure from. render, handleMouse and getTabRect each
 * walk the tabs from the left edge, advancing by caption width plus 20, so a change to that
 * spacing has to be made in all three. A switch hides the old tab's controls, reports the change
 * to the dialog, then shows the new tab's controls.
 */
#include "gui/tab_frame.h"

#include <algorithm>
#include <unordered_set>

#include "gui/dialog.h"
#include "platform/app.h"

namespace msg = vsk::msg;

CDXUTTabFrame::CDXUTTabFrame(CDXUTDialog* dialog) : CDXUTControl(dialog) { type_ = DXUT_CONTROL_TABFRAME; }

CDXUTTabFrame::~CDXUTTabFrame() = default;

void CDXUTTabFrame::updateRects() {
  CDXUTControl::updateRects();
  // Element 13 is the middle piece of a selected tab. With a font height of 16 the header is 16 +
  // 2 * 5 = 26 high; with 8 it would be 18, so the minimum of 20 applies.
  const int fh = dialog_ ? dialog_->fontHeight(getElement(13)) : 0;
  header_ = GuiRect{bounding_.left, bounding_.top, bounding_.right, bounding_.top + std::max(20, fh + 2 * captionMargin_)};
}

long CDXUTTabFrame::addTab(std::wstring_view caption, void* data, int firstId, int lastId) {
  DXUTTab tab;
  tab.caption = std::wstring(caption.substr(0, 255));
  // Without a dialog or a usable font the width stays 0, which leaves a tab of 20 pixels.
  if (dialog_) {
    const int font = dialog_->rendererFont(getElement(13));
    if (font >= 0) {
      const GuiRect r = vsk::gfx::renderer().measureText(font, tab.caption, GuiRect{0, 0, 0, 0},
                                                          vsk::gfx::kTextSingleLine | vsk::gfx::kTextCalcRect);
      tab.width = std::max(0, r.width());
    }
  }
  tab.data = data;
  tab.firstId = firstId;
  tab.lastId = lastId;
  tabs_.push_back(std::move(tab));
  // Making the new tab current first lets setSelectedTab hide its range before showing that of tab
  // 0. After each addTab the first tab is therefore the selected one, and no event is sent.
  selected_ = static_cast<int>(tabs_.size()) - 1;
  setSelectedTab(0, false);
  return S_OK;
}

void CDXUTTabFrame::removeAllTabs() {
  tabs_.clear();
  selected_ = -1;
}

void CDXUTTabFrame::showRange(int tab, bool show) {
  if (!dialog_ || tab < 0 || tab >= static_cast<int>(tabs_.size())) return;
  const DXUTTab& t = tabs_[static_cast<size_t>(tab)];
  // The first control of each id in the range.
  std::unordered_set<int> seen;
  for (CDXUTControl* c : dialog_->controls()) {
    const int id = c->getID();
    // An inverted range such as 0 to -1 matches no id, which gives a tab without controls of its
    // own.
    if (id < t.firstId || id > t.lastId || !seen.insert(id).second) continue;
    c->setVisible(show);
  }
}

void CDXUTTabFrame::setSelectedTab(int index, bool notify) {
  if (tabs_.empty()) return;
  // Hiding comes before showing, so controls shared by the old and new tab end up visible. With
  // selected_ at -1 showRange does nothing.
  showRange(selected_, false);
  selected_ = std::clamp(index, 0, static_cast<int>(tabs_.size()) - 1);
  if (notify && dialog_) dialog_->sendEvent(EVENT_TAB_CHANGED, true, this);
  showRange(selected_, true);
}

GuiBox CDXUTTabFrame::getTabRect(int index) const {
  if (tabs_.empty() || index < 0 || index >= static_cast<int>(tabs_.size())) return GuiBox{};
  // With the header at 100 and captions 50 and 30 wide, tab 1 starts at 100 + 70 = 170 and is 50
  // wide.
  int x = header_.left;
  for (int i = 0; i < index; ++i) x += tabs_[static_cast<size_t>(i)].width + 20;
  return GuiBox{x, header_.top, tabs_[static_cast<size_t>(index)].width + 20, 20};
}

bool CDXUTTabFrame::handleMouse(std::uint32_t m, int x, int y, std::uintptr_t, std::intptr_t) {
  if (!enabled_ || !visible_) return false;
  switch (m) {
    case msg::LButtonDown:
    case msg::LButtonDblClk: {
      CDXUTDialog::requestFocus(this);
      if (tabs_.empty() || !ptInRect(header_, x, y)) return false;
      int left = header_.left;
      for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) {
        const int w = tabs_[static_cast<size_t>(i)].width + 20;
        if (x >= left && x < left + w) {
          vsk::app().setMouseCapture(true);
          pressed_ = true;
          // This also runs for a click on the tab already selected, so the dialog gets the event
          // again. selected_ is updated before the event, so a handler reads the new tab. The
          // frame is used afterwards, so a handler must not destroy it.
          showRange(selected_, false);
          selected_ = i;
          if (dialog_) dialog_->sendEvent(EVENT_TAB_CHANGED, true, this);
          showRange(selected_, true);
          return true;
        }
        left += w;
      }
      return true;  // right of the last tab: nothing, but consumed
    }
    case msg::LButtonUp:
      vsk::app().setMouseCapture(false);
      pressed_ = false;
      return false;
    default:
      return false;
  }
}

void CDXUTTabFrame::render(float elapsed) {
  if (!visible_ || !dialog_) return;
  for (CDXUTSkinElement& e : elements_) {
    e.textureColor.blend(DXUT_STATE_NORMAL, elapsed, 0.7f);
    e.fontColor.blend(DXUT_STATE_NORMAL, elapsed, 0.7f);
  }
  const GuiRect& b = bounding_;
  // Four row and four column edges bound the nine pieces below the header, with 10-pixel borders.
  // Elements 0 to 8 go row by row: r = 1, c = 2 is element 5, the right border.
  const int rows[4] = {header_.bottom, header_.bottom + 10, b.bottom - 10, b.bottom};
  const int cols[4] = {b.left, b.left + 10, b.right - 10, b.right};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      dialog_->drawSprite(getElement(r * 3 + c), GuiRect{cols[c], rows[r], cols[c + 1], rows[r + 1]});
  int x = header_.left;
  // A tab that starts inside the header is drawn whole, even if it runs past the right edge.
  for (int i = 0; i < static_cast<int>(tabs_.size()) && x <= header_.right; ++i) {
    const DXUTTab& t = tabs_[static_cast<size_t>(i)];
    // Elements 9 to 11 are the left, middle and right pieces of an unselected tab, 12 to 14 those
    // of the selected one.
    const int base = i == selected_ ? 12 : 9;
    dialog_->drawSprite(getElement(base), GuiRect{x, header_.top, x + 10, header_.bottom});
    const GuiRect cell{x + 10, header_.top, x + 10 + t.width, header_.bottom};
    dialog_->drawSprite(getElement(base + 1), cell);
    dialog_->drawSprite(getElement(base + 2), GuiRect{cell.right, header_.top, cell.right + 10, header_.bottom});
    if (CDXUTSkinElement* caption = getElement(base + 1)) dialog_->drawText(t.caption, caption, cell);
    x += t.width + 20;
  }
}
