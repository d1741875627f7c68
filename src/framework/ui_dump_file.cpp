#include "framework/ui_dump_file.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "core/fatal.h"
#include "core/format.h"
#include "core/log.h"
#include "core/paths.h"
#include "framework/dialog_stack.h"
#include "framework/fatal_box.h"
#include "framework/framework.h"
#include "framework/ui_dump.h"

namespace vsk {
namespace {

// The class name of a menu ("cMainMenu"), for scripts that wait for a screen.
std::string uiDumpClassName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

constexpr const char* kUiDumpPanelNames[] = {"info", "unit", "attack", "diplomacy", "hex", "minimap"};

}  // namespace

std::string collectUiDump() {
  UiDump dump;
  // A fatal message box is all there is on screen.
  if (describeFatalMessageBox(dump)) return dump.text();
  GameHooks* game = currentGame();
  dump.field("state", {game ? game->gameState() : -1});
  if (game) game->describeGame(dump);
  ScreenMenu* menu = currentMenu();
  dump.field("menu", menu ? uiDumpClassName(typeid(*menu)) : std::string("-"));
  if (menu) {
    dump.setOwner("menu", 0);
    menu->describeControls(dump);
  }
  const std::vector<StackDialog*> stack = dialogStackCopy();
  for (size_t i = 0; i < stack.size(); ++i) {
    StackDialog* d = stack[i];
    dump.dialog(static_cast<int>(i), d->id(), d->isVisible());
    if (!d->isVisible()) continue;
    dump.setOwner("dialog", d->id());
    d->describeControls(dump);
  }
  for (int p = 0; p < kPanelCount; ++p) {
    HudPanel* hp = panel(static_cast<Panel>(p));
    if (!hp) continue;
    // A collapsed panel keeps the texts of its last refresh, which the
    // player does not see: only what is drawn is dumped.
    const bool shown = hp->isVisible() && !hp->isCollapsed();
    dump.panel(kUiDumpPanelNames[p], hp->id(), shown);
    if (!shown) continue;
    dump.setOwner("panel", hp->id());
    hp->describeControls(dump);
  }
  return dump.text();
}

bool UiDumpFile::update() {
  std::string text = collectUiDump();
  if (text == written_) return true;
  if (!writeWholeFile(path_, text)) {
    if (!failed_) logLine(format(L"WARNING: cannot write the screen dump %s", shownPath(path_)));
    failed_ = true;
    return false;
  }
  written_ = std::move(text);
  failed_ = false;
  return true;
}

}  // namespace vsk
