// The intro video played in real time into a 1024 x 768 window (offscreen
// driver): pictures shown and dropped. VSK_BENCH_VIDEO names another file
// (for instance a 1024 x 768 clip from tools/media/make_video.py --clip).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/text.h"
#include "framework/sounds.h"
#include "platform/app.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_video.h"

namespace {

void BM_VideoPlaysAt1024x768(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  vsk::sdl::SdlApp app;
  if (!app.createWindow(L"bench") || !app.createDevice(true, 1024, 768)) {
    state.SkipWithError("no window");
    return;
  }
  vsk::sdl::SdlAudio sound;
  sound.open();
  vsk::audio::setAudio(&sound);
  const char* file = std::getenv("VSK_BENCH_VIDEO");
  const std::string path = file ? file : std::string(VSK_SOURCE_DIR) + "/data/intro.avi";
  long shown = 0, dropped = 0;
  for (auto _ : state) {
    vsk::sdl::SdlVideoBackend backend(&app.renderer(), 0, 0, vsk::sdl::openAvVideo);
    auto v = backend.open(vsk::fromUtf8(path));
    if (!v) {
      state.SkipWithError("cannot open the video");
      break;
    }
    v->play();
    while (v->poll()) SDL_Delay(5);  // the intro's polling step
    shown += v->framesShown();
    dropped += v->framesDropped();
  }
  vsk::audio::setAudio(nullptr);
  state.counters["shown"] = static_cast<double>(shown);
  state.counters["dropped"] = static_cast<double>(dropped);
  state.counters["dropped_pct"] = shown + dropped ? 100.0 * static_cast<double>(dropped) / (shown + dropped) : 0;
}
// All 28 effects loaded into the mixer (dummy driver), as at start-up: the
// device opened and the files read.
void BM_LoadSounds(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(VSK_SOURCE_DIR);
  vsk::sdl::SdlAudio sound;
  vsk::audio::setAudio(&sound);
  for (auto _ : state) {
    // Each start opens the device again; closing it (which waits for the
    // mixer's thread) and releasing the effects are not part of loading.
    state.PauseTiming();
    vsk::releaseSounds();
    sound.close();
    state.ResumeTiming();
    vsk::loadSounds();
  }
  vsk::releaseSounds();
  vsk::audio::setAudio(nullptr);
  std::filesystem::current_path(before);
}
BENCHMARK(BM_LoadSounds)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_VideoPlaysAt1024x768)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
