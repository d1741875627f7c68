// The game program's entry point. The program parses no command line.
#include "core/services.h"
#include "framework/framework.h"
#include "gui/gallery.h"
#include "gui/gui_state.h"
#include "platform/sdl/sdl_app.h"

int main() {
  int code = 0;
  {
    vsk::sdl::SdlApp app;
    vsk::installGuiFrameworkHooks();
    vsk::installGuiGalleryIfAsked();
    code = vsk::gameMain(app);
  }
  vsk::stopCoreServices();
  return code;
}
