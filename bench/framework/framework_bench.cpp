// Frame time of an empty frame on the software renderer, and the time from
// the start of the program's main function to its first presented frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/paths.h"
#include "framework/dialog_stack.h"
#include "framework/framework.h"
#include "framework/settings.h"
#include "framework/skins.h"
#include "framework/textures.h"
#include "game/dev_start.h"
#include "game/gra.h"
#include "platform/sdl/sdl_app.h"
#include "world/map.h"

namespace fs = std::filesystem;

namespace {

void headless() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

void BM_EmptyFrame(benchmark::State& state) {
  headless();
  vsk::sdl::SdlApp app;
  if (!app.createWindow(L"bench") || !app.createDevice(true, 1024, 768)) {
    state.SkipWithError("no window");
    return;
  }
  vsk::setApp(&app);
  vsk::installMenuCallbacks();  // the frame render with no menu, dialog or game
  vsk::setGameLockOn(true);
  for (auto _ : state) app.renderStep();
  vsk::setApp(nullptr);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

// One hundred labels of a dialog, drawn from the text cache.
void BM_DrawHundredLabels(benchmark::State& state) {
  headless();
  vsk::sdl::SdlApp app;
  if (!app.createWindow(L"bench") || !app.createDevice(true, 1024, 768)) {
    state.SkipWithError("no window");
    return;
  }
  vsk::gfx::Renderer& r = app.renderer();
  r.createFont(0, L"Arial", 14, 400);
  std::vector<std::wstring> labels;
  for (int i = 0; i < 100; ++i) labels.push_back(L"Label number " + std::to_wstring(i));
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i)
      r.drawText(0, labels[static_cast<size_t>(i)], vsk::gfx::Rect{10 * (i % 10), 20 * (i / 10), 200, 20 * (i / 10) + 20},
                 vsk::gfx::kTextVCenter | vsk::gfx::kTextSingleLine, 0xFFFFFFFF);
  }
}
BENCHMARK(BM_DrawHundredLabels)->Unit(benchmark::kMicrosecond);

// The framework's share of a frame: the same callbacks on a frame without a
// window (locks, scene calls, the stack walk).
void BM_EmptyFrameWithoutWindow(benchmark::State& state) {
  vsk::HeadlessApp app;
  app.createWindow(L"bench");
  app.createDevice(true, 1024, 768);
  vsk::setApp(&app);
  vsk::installMenuCallbacks();
  vsk::setGameLockOn(true);
  for (auto _ : state) app.renderStep();
  vsk::setApp(nullptr);
}
BENCHMARK(BM_EmptyFrameWithoutWindow);

// Ends the loop at the first frame and notes when it was presented.
class FirstFrameApp : public vsk::sdl::SdlApp {
 public:
  std::chrono::steady_clock::time_point presented;

 protected:
  void present() override {
    SdlApp::present();
    if (frameCount() == 0) presented = std::chrono::steady_clock::now();
  }
  void afterFrame() override { requestClose(); }
};

void BM_StartToFirstFrame(benchmark::State& state) {
  headless();
  const fs::path work = fs::absolute("bench-startup");
  fs::remove_all(work);
  fs::create_directories(work / "home");
  fs::create_symlink(fs::path(VSK_SOURCE_DIR) / "data", work / "data");
  vsk::writeWholeFile(work / "disable_intro", "");
  setenv("XDG_DATA_HOME", (work / "home").c_str(), 1);
  const fs::path old = fs::current_path();
  fs::current_path(work);
  for (auto _ : state) {
    FirstFrameApp app;
    auto start = std::chrono::steady_clock::now();
    vsk::gameMain(app);
    state.SetIterationTime(std::chrono::duration<double>(app.presented - start).count());
  }
  fs::current_path(old);
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// A whole frame of the bundled scenario on the software renderer without a
// display: the map at the zoom that shows all of it, then at scale 1.
// With `glide` every frame is drawn at another zoom (as while the wheel's
// zoom glides): no scaled sprite of one frame serves the next.
void mapFrames(benchmark::State& state, float zoomFactor, bool glide = false) {
  headless();
  setenv("VSK_RENDERER", "software", 1);
  const fs::path work = fs::absolute("bench-mapframe");
  fs::remove_all(work);
  fs::create_directories(work);
  fs::create_symlink(fs::path(VSK_SOURCE_DIR) / "data", work / "data");
  const fs::path old = fs::current_path();
  fs::current_path(work);
  {
    vsk::sdl::SdlApp app;
    if (!app.createWindow(L"bench") || !app.createDevice(true, 1024, 768)) {
      state.SkipWithError("no window");
      fs::current_path(old);
      return;
    }
    vsk::setApp(&app);
    vsk::setGameLockOn(true);
    cGra* game = buildScenarioGame("data/scenarios/Europe1939", L"Europe1939");
    vsk::loadMapSkin(L"Normal");
    vsk::loadUnitSkin(L"Counters");
    cMap& map = *game->map;
    map.loadMinimap(L"data\\scenarios\\Europe1939\\minimap.png");
    mapZoomFactor = zoomFactor;
    map.startView();
    map.update(100.0f);
    map.CenterAtHex(map.width / 2, map.height / 2, false);
    map.update(100.0f);
    vsk::setCurrentGame(game);
    game->setGameState(7);
    vsk::installGameCallbacks();
    // The first frame uploads every picture to the device (the atlases are
    // large): timed apart, so the loop measures the frames a player sees.
    const auto start = std::chrono::steady_clock::now();
    app.renderStep();
    state.counters["first_frame_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    float factor = zoomFactor, step = 0.01f;
    for (auto _ : state) {
      if (glide) {
        factor += step;
        if (factor > 0.9f || factor < 0.1f) step = -step;
        mapZoomFactor = factor;
        map.zoom(0, 0, 0);
        map.update(100.0f);
      }
      app.renderStep();
    }
    state.counters["scale"] = mapScale;
    vsk::setCurrentGame(nullptr);
    delete game;
    vsk::releaseGameTextures();
    vsk::setApp(nullptr);
  }
  fs::current_path(old);
  unsetenv("VSK_RENDERER");
}

void BM_MapFrameSoftwareWholeMap(benchmark::State& state) { mapFrames(state, 1.0f); }
BENCHMARK(BM_MapFrameSoftwareWholeMap)->Unit(benchmark::kMillisecond);

void BM_MapFrameSoftwareScaleOne(benchmark::State& state) { mapFrames(state, 0.0f); }
BENCHMARK(BM_MapFrameSoftwareScaleOne)->Unit(benchmark::kMillisecond);

void BM_MapFrameSoftwareZoomGlide(benchmark::State& state) { mapFrames(state, 0.5f, true); }
BENCHMARK(BM_MapFrameSoftwareZoomGlide)->Unit(benchmark::kMillisecond);

}  // namespace
