#pragma once
// A skinned panel with a row of tabs; each tab names a range of control ids
// of the same dialog, shown while the tab is selected.
#include <string>
#include <string_view>
#include <vector>

#include "gui/control.h"

struct DXUTTab {
  std::wstring caption;
  int width = 0;
  void* data = nullptr;
  int firstId = 0, lastId = 0;
};

class CDXUTTabFrame : public CDXUTControl {
 public:
  explicit CDXUTTabFrame(CDXUTDialog* dialog = nullptr);
  ~CDXUTTabFrame() override;
  bool handleMouse(std::uint32_t msg, int x, int y, std::uintptr_t wParam, std::intptr_t lParam) override;
  void updateRects() override;
  void render(float elapsedSeconds) override;

  long addTab(std::wstring_view caption, void* data, int firstId, int lastId);
  void removeAllTabs();
  int getSelectedTab(int previous = -1) const { return previous < -1 ? -1 : selected_; }
  void setSelectedTab(int index, bool notify);
  GuiBox getTabRect(int index) const;
  int getNumTabs() const { return static_cast<int>(tabs_.size()); }
  std::wstring tabCaption(int index) const {
    return index >= 0 && index < getNumTabs() ? tabs_[static_cast<size_t>(index)].caption : std::wstring();
  }
  const GuiRect& headerRect() const { return header_; }

 private:
  void showRange(int tab, bool show);

  GuiRect header_{};
  int captionMargin_ = 5;
  int selected_ = -1;
  bool pressed_ = false;
  std::vector<DXUTTab> tabs_;
};
