// What the game asks of the screens through the presentation, answered by
// the menus.
#include "core/fatal.h"
#include "framework/dialog_stack.h"
#include "framework/framework.h"
#include "framework/textures.h"
#include "game/ai_thread.h"
#include "menus/menu.h"
#include "platform/presentation.h"

namespace vsk {

void installMenuHooks() {
  FrameworkHooks& h = frameworkHooks();
  h.progress = [](int percent) {
    if (auto* loading = dynamic_cast<cLoadingMenu*>(currentMenu())) loading->setProgress(percent);
    else presentation().Presentation::progress(percent);
  };
  h.startWorkerThread = startWorkerThread;
  h.stopWorkerThread = [] { stopAIThread(); };
  h.reloadPauseWallpaper = [] {
    cTexture& t = sharedTexture(texture_slot::kWallpaperLoading);
    t.release();
    t.load(L"data\\gfx\\wallpaper_pause.png", cTexture::kFromFile, 1);
  };
  h.enterGameScreen = [] {
    GameLockGuard lock;
    setCurrentMenu(nullptr);
    installGameCallbacks();
  };
}

}  // namespace vsk
