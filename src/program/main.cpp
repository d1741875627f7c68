// The game program's entry point. The program parses no command line but
// the read-back of a save (game/save/save_door.h).
#include <cstdlib>

#include "ai/country_ai.h"
#include "core/services.h"
#include "dialogs/game_presentation.h"
#include "events/events.h"
#include "framework/framework.h"
#include "framework/game_folder.h"
#include "framework/music.h"
#include "framework/sounds.h"
#include "framework/textures.h"
#include "framework/video.h"
#include "game/ai_thread.h"
#include "game/dev_start.h"
#include "game/pbem_data.h"
#include "game/save/save_door.h"
#include "gui/gallery.h"
#include "gui/gui_state.h"
#include "menus/logos.h"
#include "menus/menu.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_video.h"

namespace {
bool envSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}
}  // namespace

int main(int argc, char** argv) {
  // A save of the game is read back by the game's own program, started again
  // in the working folder the game is in: before the game folder is entered.
  if (auto code = runSaveReadBackIfAsked(argc, argv, {&installEvents, &installComputerPlayers})) return *code;
  // The game folder first, before any thread starts: everything after reads
  // its data relative to it. VSK_INSTALLED_GAME_FOLDER (the build sets it) is
  // where `make install` puts the data, relative to the installed program.
  const vsk::GameFolder gameFolder = vsk::enterGameFolder(VSK_INSTALLED_GAME_FOLDER);
  int code = 0;
  {
    vsk::sdl::SdlApp app;
    vsk::installGuiFrameworkHooks();
    installComputerPlayers();
    vsk::installTextureHooks();
    vsk::installGuiGalleryIfAsked();
    vsk::sdl::SdlAudio audio;
    vsk::audio::setAudio(&audio);
    vsk::frameworkHooks().loadSounds = vsk::loadSounds;
    vsk::frameworkHooks().createMusicManager = vsk::createMusicManager;
    // The developer start, until the menus put up the first screen.
    auto first = vsk::frameworkHooks().showFirstScreen;
    vsk::frameworkHooks().showFirstScreen = [first] {
      if (first) first();
      startGameFromEnvironment(installEvents);
    };
    vsk::sdl::SdlVideoBackend video(&app.renderer());
    vsk::video::setVideoBackend(&video);
    // The menus: the intro's logos lead to the main menu. The developer start
    // and the GUI gallery keep their own first screen after the videos.
    vsk::installMenuHooks();
    const bool ownFirstScreen = envSet("VSK_START_SCENARIO") || envSet("VSK_START_SAVE") || envSet("VSK_GUI_GALLERY");
    vsk::frameworkHooks().playIntroMovies = ownFirstScreen ? vsk::playIntroVideos : vsk::playIntroMovies;
    static cGamePresentation gamePresentation;  // lives to exit: the worker may still ask it
    static sPBEMGameData pbemGameData;
    gamePresentation.setPbemGameData(&pbemGameData);
    code = vsk::gameMain(app, &gamePresentation, &gameFolder);
    vsk::destroyMusicManager();
    vsk::releaseSounds();
    vsk::video::setVideoBackend(nullptr);
    vsk::audio::setAudio(nullptr);
  }
  vsk::stopCoreServices();
  return code;
}
