/*
 * Holds what the full-screen menus share: taking over from the previous menu, drawing a wallpaper
 * under the dialog, and the title line. The base constructor leaves the dialog hidden and sized to
 * the screen, so a derived constructor adds its controls and then shows it. The loading screen
 * adds a progress bar that a loader can drive from the main thread or from another one.
 */
#include "menus/menu.h"

#include <algorithm>

#include "core/format.h"
#include "core/fatal.h"
#include "framework/dialog_stack.h"
#include "framework/framework.h"
#include "framework/gui_layout.h"
#include "framework/textures.h"
#include "game/ai_thread.h"
#include "gui/control.h"
#include "gui/gui_state.h"
#include "gui/ui_dump_gui.h"
#include "platform/app.h"
#include "platform/gfx.h"

cMenu::cMenu() {
  if (vsk::currentMenu()) {
    vsk::logLine(L"-- Deleting old menu");
    vsk::setCurrentMenu(nullptr);
  }
  vsk::guiState().hintBox.setText(L"");
  // The hint box may still refer to a control of the retired menu, which is going to be deleted.
  vsk::guiState().hintBox.setHoverable(nullptr);
  dialog_.setVisible(false);
  dialog_.setLocation(0, 0);
  // Falls back to 1024 by 768 while the window has no size.
  dialog_.setSize(vsk::app().width() > 0 ? vsk::app().width() : 1024,
                  vsk::app().height() > 0 ? vsk::app().height() : 768);
  vsk::logLine(L"-- Setting callbacks");
  dialog_.setCallback([](int event, int controlId, CDXUTControl* control) {
    vsk::onMenuGuiEvent(event, controlId, control);
  });
  vsk::installMenuCallbacks();
}

void cMenu::onGuiEvent(int, int, void*) {}
void cMenu::onKeyboard(unsigned, bool, bool) {}
void cMenu::onMouse(bool, bool, bool, bool, bool, int, int, int) {}
void cMenu::onFrameMove(double, float) {}
void cMenu::onRender(float) {}

void cMenu::renderWallpaper(int slot, float elapsed) {
  drawWallpaper(slot);
  dialog_.onRender(elapsed);
}

void cMenu::drawWallpaper(int slot) {
  const vsk::sGuiLayoutRect source = vsk::layoutRect(1);  // left, top, right, bottom
  // This entry's w and h are edges, hence the subtraction. The axes scale separately: a 1600 by
  // 1200 source on a 1920 by 1080 screen gets 1.2 and 0.9. An empty source is skipped, which also
  // avoids dividing by zero.
  const int sourceW = source.w - source.x, sourceH = source.h - source.y;
  if (const vsk::gfx::Texture* t = vsk::sharedTexture(slot).get(); t && sourceW > 0 && sourceH > 0) {
    const vsk::AppFramework& a = vsk::app();
    const float screenW = static_cast<float>(a.width() > 0 ? a.width() : 1024);
    const float screenH = static_cast<float>(a.height() > 0 ? a.height() : 768);
    const vsk::gfx::Transform scale{screenW / static_cast<float>(sourceW), screenH / static_cast<float>(sourceH), 0, 0};
    const vsk::gfx::Rect src{source.x, source.y, source.w, source.h};
    vsk::gfx::renderer().drawSprite(t, &src, {0, 0}, 0.0f, vsk::gfx::kWhite, &scale);
  }
}

// On a 1024 by 768 screen the line starts at 30, 738 and is 994 wide; at 1920 it is the full 1024.
void cMenu::addTitle(int id) {
  const int w = vsk::app().width() > 0 ? vsk::app().width() : 1024;
  const int h = vsk::app().height() > 0 ? vsk::app().height() : 768;
  // 1024 pixels wide, but never past the screen's right edge (the text is
  // short and drawn from the left).
  dialog_.addStatic(id, vsk::windowTitle(), 30, h - 30, std::min(1024, w - 30), 30);
}

cLoadingMenu::cLoadingMenu(void* value) : value_(value) {
  cTexture& wallpaper = vsk::sharedTexture(vsk::texture_slot::kWallpaperLoading);
  // The pause wallpaper uses this slot too (reloadPauseWallpaper), so the picture is loaded anew
  // for each loading screen.
  wallpaper.release();
  wallpaper.load(L"data\\gfx\\wallpaper_loading.png", cTexture::kFromFile, 1);
  vsk::logLine(L"----- Loading -----");
  dialog_.addProgressBarAt(kProgressBar, 0, 100, 0);
  dialog_.setVisible(true);
}

void cLoadingMenu::setProgressValue(int percent) {
  // Draws nothing, so a loader on another thread can call it under the game lock.
  if (auto* bar = dialog_.get<CDXUTProgressBar>(kProgressBar, DXUT_CONTROL_PROGRESSBAR)) bar->setValue(percent);
}

void cLoadingMenu::setProgress(int percent) {
  setProgressValue(percent);
  vsk::logFormat(" Progress = %i%%", percent);
  // The loader keeps the main thread busy, so the new value shows only if a frame is drawn here.
  vsk::app().renderStep(false);
}

int cLoadingMenu::progress() const {
  const auto* bar = dialog_.get<CDXUTProgressBar>(kProgressBar, DXUT_CONTROL_PROGRESSBAR);
  return bar ? bar->getValue() : 0;
}

void cMenu::describeControls(vsk::UiDump& dump) const { describeGuiDialog(dialog_, dump); }

namespace vsk {

void destroyCurrentMenu() {
  endGameAndReleaseTextures();
  setCurrentMenu(nullptr);
  app().requestClose();
}

void startWorkerThread() { startAIThread(); }

}  // namespace vsk
