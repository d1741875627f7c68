#include "menus/list_menus.h"

#include "core/fatal.h"
#include "core/textbase.h"
#include "framework/framework.h"
#include "framework/textures.h"
#include "menus/main_menu.h"

cListMenu::cListMenu(const wchar_t* line) {
  vsk::logLine(line);
  loadWallpaper(vsk::texture_slot::kWallpaperScenario, L"data\\gfx\\wallpaper_scenario.png");
  auto& texts = textBase();
  CDXUTButton* back = nullptr;
  dialog_.addButton(kBack, texts.getText("scenario_back"), 40, 680, 200, 40, 0, false, &back);
  if (back) back->setTooltip(texts.getText("scenario_back_hint"));
  addTitle();
  dialog_.setVisible(true);
}

void cListMenu::onGuiEvent(int, int controlId, void*) {
  if (controlId == kBack) backToMainMenu();
}

void cListMenu::onKeyboard(unsigned vk, bool down, bool) {
  if (vk == 27 && down) backToMainMenu();
}

void cListMenu::backToMainMenu() {
  vsk::sharedTexture(vsk::texture_slot::kWallpaperScenario).release();
  vsk::setCurrentMenu(new cMainMenu());
}
