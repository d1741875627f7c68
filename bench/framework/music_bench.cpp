// The music through the real mixer (dummy driver): switching between two
// playlists of ten tracks, and the gap between two tracks of a playlist as
// the frame loop's tick sees it.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/services.h"
#include "framework/music.h"
#include "platform/audio.h"
#include "platform/sdl/sdl_audio.h"
#include "support/drop_log.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A game folder whose data/Music holds the shipped tracks (linked) and the
// playlists written here; the benchmark runs in it.
class MusicFolder {
 public:
  explicit MusicFolder(const std::string& playlists) {
    vsk::startCoreServices();
    vsk::setLogSink(&vsk::test::dropLogLine);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    dir_ = fs::absolute("bench-music");
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data" / "Music");
    for (const auto& e : fs::directory_iterator(fs::path(VSK_SOURCE_DIR) / "data" / "Music"))
      if (e.path().extension() == ".ogg") fs::create_symlink(e.path(), dir_ / "data" / "Music" / e.path().filename());
    write("playlists.csv", playlists);
    old_ = fs::current_path();
    fs::current_path(dir_);
    audio_.open();
    vsk::audio::setAudio(&audio_);
  }
  ~MusicFolder() {
    vsk::audio::setAudio(nullptr);
    audio_.close();
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / "data" / "Music" / name, std::ios::binary) << text;
  }
  bool ok() const { return audio_.isOpen(); }
  vsk::sdl::SdlAudio audio_;

 private:
  fs::path dir_, old_;
};

// Ten tracks a list: the shipped ones over and over, each its own stream.
std::string tenTracks(int first) {
  static const char* names[] = {"march.ogg", "sea.ogg", "hymn.ogg", "steppe.ogg", "credits.ogg"};
  std::string text;
  for (int i = 0; i < 10; ++i) text += std::string("data/Music/") + names[(first + i) % 5] + "\n";
  return text;
}

// One switch: the ten streams of the list before closed, the ten of the new
// list opened, one of them started.
void BM_SwitchToPlaylistOfTenTracks(benchmark::State& state) {
  MusicFolder folder("1;data/Music/first.txt\n2;data/Music/second.txt\n");
  if (!folder.ok()) {
    state.SkipWithError("no mixer");
    return;
  }
  folder.write("first.txt", tenTracks(0));
  folder.write("second.txt", tenTracks(2));
  vsk::MusicManager music;
  int id = 1;
  for (auto _ : state) {
    music.switchToPlaylist(id);
    id = 3 - id;
  }
  state.counters["tracks"] = music.trackCount();
}
BENCHMARK(BM_SwitchToPlaylistOfTenTracks)->Unit(benchmark::kMillisecond);

// A playlist of two short tracks (5.6 s each) ticked at 60 frames a second
// while a 1 ms watch notes when the playing track ends: the gap is from that
// end to the next track playing after the frame's tick. The restart is the
// time of the tick that starts the next track.
void BM_GapBetweenTwoTracks(benchmark::State& state) {
  MusicFolder folder("1;data/Music/two.txt\n");
  if (!folder.ok()) {
    state.SkipWithError("no mixer");
    return;
  }
  folder.write("two.txt", "data/Music/sea.ogg\ndata/Music/sea.ogg\n");
  vsk::MusicManager music;
  double worstGap = 0, sumGap = 0, worstRestart = 0;
  int gaps = 0;
  for (auto _ : state) {
    music.switchToPlaylist(1);
    auto nextFrame = Clock::now();
    Clock::time_point ended{};
    const int wanted = 2;
    int seen = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    int playing = music.currentTrack();
    while (seen < wanted && Clock::now() < deadline) {
      SDL_Delay(1);
      const bool sounding = Mix_PlayingMusic() != 0;
      if (!sounding && ended == Clock::time_point{}) ended = Clock::now();
      if (Clock::now() < nextFrame) continue;
      nextFrame += std::chrono::microseconds(16667);
      const auto before = Clock::now();
      music.tick();
      const auto after = Clock::now();
      if (ended != Clock::time_point{} && music.currentTrack() != playing) {
        const double gap = std::chrono::duration<double, std::milli>(after - ended).count();
        const double restart = std::chrono::duration<double, std::milli>(after - before).count();
        worstGap = std::max(worstGap, gap);
        worstRestart = std::max(worstRestart, restart);
        sumGap += gap;
        ++gaps;
        ++seen;
        playing = music.currentTrack();
        ended = {};
      }
    }
  }
  state.counters["gaps"] = gaps;
  state.counters["gap_mean_ms"] = gaps ? sumGap / gaps : 0;
  state.counters["gap_worst_ms"] = worstGap;
  state.counters["restart_worst_ms"] = worstRestart;
}
BENCHMARK(BM_GapBetweenTwoTracks)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
