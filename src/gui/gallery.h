#pragma once
// A developer screen: one dialog holding every control type of the GUI
// toolkit (tooltips, a tab frame paging groups, a sortable multi-column
// list), for screenshots and by-hand review. Shown when VSK_GUI_GALLERY=1
// and no menu is up.
#include <memory>

#include "framework/frame_objects.h"
#include "gui/dialog.h"

namespace vsk {

class GuiGallery : public ScreenMenu {
 public:
  GuiGallery();
  bool handleMessage(const Message& m) override { return dialog_.msgProc(m); }
  void onRender(float elapsed) override { dialog_.onRender(elapsed); }
  CDXUTDialog& dialog() { return dialog_; }
  // The last event the dialog reported (event code, control id).
  int lastEvent = 0, lastControl = 0;

  // Controls placed from the layout table use the last ids of the table,
  // which no screen of the game uses.
  enum Ids { kEdit = 102, kMemo = 103, kCombo = 104, kSlider = 105, kList = 2990, kTabs = 2991, kProgress = 2992, kProgress2 = 2993 };

 private:
  CDXUTDialog dialog_;
};

// With VSK_GUI_GALLERY=1, makes the framework show the gallery as its first
// screen when no menu has been put up.
void installGuiGalleryIfAsked();

}  // namespace vsk
