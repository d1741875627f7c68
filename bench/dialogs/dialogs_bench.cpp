// The in-game dialogs' costly openings: the settings dialog reads the
// display's modes, looks for a layout file for each size, fills the named
// colours and lists the skin folders.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialogs/settings_dialog.h"
#include "framework/gui_layout.h"
#include "gui/gui_state.h"
#include "platform/app.h"
#include "platform/recording_renderer.h"

namespace {

// Opening with `range(0)` display modes: sizes from 640 x 480 up, each at
// two refresh rates, 1024 x 768 (the one with a layout file) among them.
void BM_SettingsDialogOpening(benchmark::State& state) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(VSK_SOURCE_DIR);
  {
    std::ifstream f("data/GUI_1024x768.csv", std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    vsk::parseGuiLayout(text.str(), vsk::guiLayout());
  }
  vsk::resetGuiState();
  vsk::gfx::RecordingRenderer renderer;
  vsk::gfx::setRenderer(&renderer);
  vsk::HeadlessApp app;
  app.modes = {{1024, 768, 60}};
  for (int i = 1; static_cast<int>(app.modes.size()) < state.range(0); ++i) {
    const int w = 640 + 32 * i, h = 480 + 24 * i;
    app.modes.push_back({w, h, 60});
    app.modes.push_back({w, h, 75});
  }
  vsk::setApp(&app);
  std::size_t offered = 0;
  for (auto _ : state) {
    auto* dialog = new cDialogUstawien();
    offered = dialog->resolutions().size();
    delete dialog;
  }
  state.counters["modes"] = static_cast<double>(app.modes.size());
  state.counters["offered"] = static_cast<double>(offered);
  vsk::setApp(nullptr);
  vsk::gfx::setRenderer(nullptr);
  std::filesystem::current_path(before);
}
BENCHMARK(BM_SettingsDialogOpening)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
