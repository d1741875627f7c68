// What the game asks of the screens through the presentation, answered by
// the menus.
#include "core/fatal.h"
#include "framework/game_lock.h"
#include "framework/framework.h"
#include "framework/textures.h"
#include "game/ai_thread.h"
#include <memory>

#include "menus/menu.h"
#include "menus/pause_menu.h"
#include "menus/scenario_settings_menu.h"
#include "menus/sea_battle_menu.h"
#include "menus/tutorial.h"
#include "platform/presentation.h"

namespace vsk {

void installMenuHooks() {
  FrameworkHooks& h = frameworkHooks();
  h.progress = [](int percent) {
    auto* loading = dynamic_cast<cLoadingMenu*>(currentMenu());
    if (loading && onMainThread()) {
      loading->setProgress(percent);
    } else if (loading) {
      // A loader on another thread: the bar changes under the lock and the
      // main loop draws it.
      GameLockGuard lock;
      loading->setProgressValue(percent);
      presentation().Presentation::progress(percent);
    } else {
      presentation().Presentation::progress(percent);
    }
  };
  h.startWorkerThread = startWorkerThread;
  h.stopWorkerThread = [] { stopAIThread(); };
  h.reloadPauseWallpaper = [] {
    cTexture& t = sharedTexture(texture_slot::kWallpaperLoading);
    t.release();
    t.load(L"data\\gfx\\wallpaper_pause.png", cTexture::kFromFile, 1);
  };
  h.openPauseMenu = [] { requestPauseMenu(); };
  h.gameFrameMoved = checkPendingPauseMenu;
  h.openScenarioSettings = [](int mode) { setCurrentMenu(new cScenarioSettingsMenu(mode)); };
  installSeaBattleHooks();
  h.startTutorial = startTutorialOfCurrentGame;
  h.enterGameScreen = [] {
    GameLockGuard lock;
    setCurrentMenu(nullptr);
    installGameCallbacks();
  };
}

}  // namespace vsk
