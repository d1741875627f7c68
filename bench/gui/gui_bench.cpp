// The GUI toolkit's hot paths: sorting a long list box, drawing a dialog with
// a full list on the software renderer, one keystroke in an edit box.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/format.h"
#include "framework/gui_layout.h"
#include "gui/dialog.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "platform/recording_renderer.h"
#include "platform/sdl/sdl_app.h"

namespace {

void loadLayout() {
  std::ifstream f(std::string(VSK_SOURCE_DIR) + "/data/GUI_1024x768.csv", std::ios::binary);
  std::stringstream text;
  text << f.rdbuf();
  vsk::parseGuiLayout(text.str(), vsk::guiLayout());
}

// Sorting 2,000 rows by a number column, the keys parsed from the texts.
void BM_SortListBox2000(benchmark::State& state) {
  vsk::resetGuiState();
  vsk::gfx::RecordingRenderer r;
  vsk::gfx::setRenderer(&r);
  {
    CDXUTDialog d;
    vsk::guiLayout().rects[700] = vsk::sGuiLayoutRect{0, 0, 600, 400};
    CDXUTListBox* l = nullptr;
    d.addListBoxAt(700, 0, &l);
    l->setColumns(L"Name;Strength;Supply;Area;Cost", {30, 15, 20, 20, 15});
    l->setColumnSortTypes({1, 3, 4, 7, 5});
    for (int i = 0; i < 2000; ++i)
      l->addItem(vsk::format(L"Unit %d;%d;%d%%;%dx%d;%d.%02d", (i * 7919) % 2000, (i * 37) % 101, (i * 13) % 100, i % 9 + 1,
                             i % 7 + 1, i % 50, i % 100),
                 nullptr);
    int column = 1;
    for (auto _ : state) {
      l->clickColumn(column);
      column = column == 4 ? 1 : column + 1;
    }
  }
  vsk::gfx::setRenderer(nullptr);
}
BENCHMARK(BM_SortListBox2000)->Unit(benchmark::kMillisecond);

struct SoftwareScreen {
  SoftwareScreen() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("VSK_RENDERER", "software", 1);
    vsk::resetGuiState();
    loadLayout();
    ok = app.createWindow(L"bench") && app.createDevice(true, 1024, 768);
    CDXUTGuiResources::get().onCreateDevice();
  }
  ~SoftwareScreen() {
    CDXUTGuiResources::get().onDestroyDevice();
    CDXUTGuiResources::get().reset();
  }
  vsk::sdl::SdlApp app;
  bool ok = false;
};

// A dialog holding a 30-row, 5-column list box, drawn once a frame.
void BM_RenderListDialog(benchmark::State& state) {
  SoftwareScreen screen;
  if (!screen.ok) {
    state.SkipWithError("no window");
    return;
  }
  CDXUTDialog d;
  d.setSize(1024, 768);
  vsk::guiLayout().rects[700] = vsk::sGuiLayoutRect{20, 20, 700, 30 * 16 + 60};
  CDXUTListBox* l = nullptr;
  d.addListBoxAt(700, 0, &l);
  l->setColumns(L"Name;Strength;Supply;Area;Cost", {30, 15, 20, 20, 15});
  for (int i = 0; i < 30; ++i) l->addItem(vsk::format(L"Unit %d;%d;%d%%;%dx%d;%d.5", i, i % 11, i * 3, i % 4 + 1, i % 3 + 1, i), nullptr);
  l->selectItem(3, false);
  for (auto _ : state) d.onRender(0.016f);
}
BENCHMARK(BM_RenderListDialog)->Unit(benchmark::kMicrosecond);

// One character typed into the middle of a 200-character edit box: insert,
// measure the text again, place the caret.
void BM_EditBoxKeystroke(benchmark::State& state) {
  SoftwareScreen screen;
  if (!screen.ok) {
    state.SkipWithError("no window");
    return;
  }
  CDXUTDialog d;
  CDXUTEditBox* e = nullptr;
  d.addEditBox(1, std::wstring(200, L'a'), 20, 20, 600, 36, false, &e);
  CDXUTDialog::requestFocus(e);
  e->render(0.0f);  // the font made, as after the first frame
  const std::wstring start(200, L'a');
  int typed = 0;
  for (auto _ : state) {
    if (typed == 100) {
      state.PauseTiming();
      e->setText(start);
      e->placeCaret(100);
      typed = 0;
      state.ResumeTiming();
    }
    d.msgProc(vsk::Message{vsk::msg::Char, 'x', 1});
    ++typed;
  }
}
BENCHMARK(BM_EditBoxKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace
