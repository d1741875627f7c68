// A game start in the window: the bundled Europe 1939, new or from a save of
// its first turn, from the request to its first drawn frame in a 1024 x 768 window (offscreen driver, software
// renderer), step by step. Every iteration starts with nothing of a game
// loaded (pictures and fonts released, as at the end of a game):
//   model_ms   the game's files (countries with their flags, map, units);
//   skins_ms   the map and unit skins with their fonts, asked twice as the
//              loader and the developer start ask for them;
//   minimap_ms the minimap picture and its ownership layer;
//   frame_ms   the first frame drawn and presented.
// The processor column counts every thread of the process (the pictures are
// decoded on threads of their own), not only the benchmark's.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/fatal.h"
#include "core/services.h"
#include "framework/frame_presentation.h"
#include "framework/settings.h"
#include "framework/skins.h"
#include "framework/textures.h"
#include "game/gra.h"
#include "game/save/saver.h"
#include "platform/gfx.h"
#include "platform/presentation.h"
#include "platform/sdl/sdl_app.h"
#include "support/drop_log.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

double msSince(std::chrono::steady_clock::time_point& t) {
  const auto now = std::chrono::steady_clock::now();
  const double ms = std::chrono::duration<double, std::milli>(now - t).count();
  t = now;
  return ms;
}

void timeGameStart(benchmark::State& state, bool fromSave) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("VSK_RENDERER", "software", 0);
  vsk::startCoreServices();
  vsk::setLogSink(&vsk::test::dropLogLine);
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(VSK_SOURCE_DIR);
  {
    vsk::sdl::SdlApp app;
    if (!app.createWindow(L"bench") || !app.createDevice(true, 1024, 768)) {
      state.SkipWithError("no window");
      std::filesystem::current_path(before);
      return;
    }
    const std::filesystem::path scenario = std::filesystem::path("data") / "scenarios" / "Europe1939";
    std::filesystem::path folder = scenario;
    int mode = load_mode::kNewGame;
    if (fromSave) {
      // A saved game of the scenario's first turn, made once outside the timing.
      folder = std::filesystem::temp_directory_path() / "vsk-bench-saved-start";
      std::filesystem::remove_all(folder);
      std::filesystem::create_directories(folder);
      std::unique_ptr<cGra> game(loadGame({scenario, load_mode::kNewGame}));
      if (!game || !game->saver->saveAll(folder)) {
        state.SkipWithError("the save could not be made");
        std::filesystem::current_path(before);
        return;
      }
      mode = load_mode::kSavedGame;
    }
    double model = 0, skins = 0, minimap = 0, frame = 0;
    for (auto _ : state) {
      auto t = std::chrono::steady_clock::now();
      // The headless presentation: the loader's own skin request is timed
      // with the skins below.
      std::unique_ptr<cGra> game(loadGame({folder, mode}));
      model += msSince(t);
      vsk::loadGameSkins(false);
      vsk::loadGameSkins(false);
      skins += msSince(t);
      game->map->loadMinimap(L"data\\scenarios\\Europe1939\\minimap.png");
      game->map->updateMinimapTexture();
      game->map->startViewAtScale(1.0f);
      game->map->update(100.0f);
      minimap += msSince(t);
      app.clear(0);
      game->render(0.016f);
      SDL_RenderPresent(app.renderer().sdl());
      frame += msSince(t);
      game.reset();
      vsk::releaseGameTextures();
      app.renderer().releaseFonts();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["model_ms"] = model / n;
    state.counters["skins_ms"] = skins / n;
    state.counters["minimap_ms"] = minimap / n;
    state.counters["frame_ms"] = frame / n;
    if (fromSave) std::filesystem::remove_all(folder);
  }
  std::filesystem::current_path(before);
  vsk::setLogSink(nullptr);
}
void BM_GameStartInTheWindow(benchmark::State& state) { timeGameStart(state, false); }
void BM_SavedGameStartInTheWindow(benchmark::State& state) { timeGameStart(state, true); }

BENCHMARK(BM_GameStartInTheWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime();
BENCHMARK(BM_SavedGameStartInTheWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime();

// A frame of the map in the window (map only, no panels), at the start view
// (the settings' zoom) and at scale 1: drawn afresh (the view moved), over
// the kept static picture (something moves), and unchanged (one copy).
enum class MapFrameKind { kFresh, kOverStaticPicture, kUnchanged };

void timeMapFrames(benchmark::State& state, MapFrameKind kind, bool scaleOne) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("VSK_RENDERER", "software", 0);
  vsk::startCoreServices();
  vsk::setLogSink(&vsk::test::dropLogLine);
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(VSK_SOURCE_DIR);
  {
    vsk::sdl::SdlApp app;
    if (!app.createWindow(L"bench") || !app.createDevice(true, 1024, 768)) {
      state.SkipWithError("no window");
      std::filesystem::current_path(before);
      return;
    }
    std::unique_ptr<cGra> game(loadGame({std::filesystem::path("data") / "scenarios" / "Europe1939", load_mode::kNewGame}));
    vsk::loadGameSkins(false);
    cMap& map = *game->map;
    map.loadMinimap(L"data\\scenarios\\Europe1939\\minimap.png");
    map.startViewAtScale(scaleOne ? 1.0f : vsk::settings().zoomFactor);
    map.update(100.0f);
    // The developer start's view: country 1's main city.
    if (const cCountry* player = game->getCountry(1))
      if (const cCity* city = player->getMainCity()) map.CenterAtHex(city->x, city->y, false);
    map.update(100.0f);
    vsk::gfx::SpriteBatch& batch = vsk::gfx::mapBatch();
    const vsk::gfx::Rect moving{0, 0, 64, 64};
    int step = 0;
    auto frame = [&] {
      if (kind == MapFrameKind::kFresh) map.keptPictures.drop();
      app.clear(0);
      batch.begin();
      map.draw();
      if (kind == MapFrameKind::kOverStaticPicture)
        batch.drawSprite(vsk::sharedTexture(vsk::texture_slot::kUnits).get(), &moving,
                         {static_cast<float>(step++ % 50), 0}, 0.1f, vsk::gfx::kWhite);  // a counter that moves
      batch.end();
      SDL_RenderPresent(app.renderer().sdl());
      app.renderer().endFrame();
    };
    for (int i = 0; i < 3; ++i) frame();  // the pictures made
    for (auto _ : state) frame();
    state.counters["scale"] = mapScale;
    state.counters["whole_copies"] = static_cast<double>(map.keptPictures.wholeReused());
    game.reset();
    vsk::releaseGameTextures();
    app.renderer().releaseFonts();
  }
  std::filesystem::current_path(before);
  vsk::setLogSink(nullptr);
}
void BM_MapFrameInTheWindowFresh(benchmark::State& state) {
  timeMapFrames(state, MapFrameKind::kFresh, state.range(0) != 0);
}
void BM_MapFrameInTheWindowOverStaticPicture(benchmark::State& state) {
  timeMapFrames(state, MapFrameKind::kOverStaticPicture, state.range(0) != 0);
}
void BM_MapFrameInTheWindowUnchanged(benchmark::State& state) {
  timeMapFrames(state, MapFrameKind::kUnchanged, state.range(0) != 0);
}
BENCHMARK(BM_MapFrameInTheWindowFresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFrameInTheWindowOverStaticPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFrameInTheWindowUnchanged)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
