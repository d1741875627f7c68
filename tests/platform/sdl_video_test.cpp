#include "platform/sdl/sdl_video.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/app.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_audio.h"

using namespace vsk;

namespace {

std::wstring repoFile(const char* relative) {
  return (std::filesystem::path(VSK_SOURCE_DIR) / relative).wstring();
}

// Polls like the intro does (every few milliseconds) until the video ends.
// Returns the seconds it played.
double playToEnd(video::Video& v, double limitSeconds) {
  const double start = monotonicSeconds();
  EXPECT_TRUE(v.play());
  while (v.poll()) {
    if (monotonicSeconds() - start > limitSeconds) {
      ADD_FAILURE() << "the video did not end";
      break;
    }
    SDL_Delay(2);
  }
  return monotonicSeconds() - start;
}

class SdlVideo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  void SetUp() override {
    ASSERT_TRUE(app_.createWindow(L"test"));
    ASSERT_TRUE(app_.createDevice(true, 64, 48));  // smaller than the clip: pictures are scaled down
    ASSERT_TRUE(audio_.open());
    audio::setAudio(&audio_);
  }
  void TearDown() override { audio::setAudio(nullptr); }
  sdl::SdlApp app_;
  sdl::SdlAudio audio_;
};

// The one-second clip plays to its end in about a second, over the window
// and with its sound on a mixer channel of its own; then poll answers false.
TEST_F(SdlVideo, AClipPlaysToItsEndWithItsSoundAndThenAnswersFalse) {
  sdl::SdlVideoBackend backend(&app_.renderer(), 0, 0, sdl::openAvVideo);
  auto v = backend.open(repoFile("tests/platform/data/one-second.avi"));
  ASSERT_TRUE(v);
  v->setVolume(64);
  const int soundChannel = 0;  // the first channel reserved
  EXPECT_FALSE(audio_.isPlaying(soundChannel));
  ASSERT_TRUE(v->play());
  EXPECT_TRUE(audio_.isPlaying(soundChannel));
  const double seconds = playToEnd(*v, 20);
  EXPECT_GE(seconds, 0.95);
  EXPECT_FALSE(v->poll());
  EXPECT_FALSE(audio_.isPlaying(soundChannel));
  EXPECT_EQ(v->framesShown() + v->framesDropped(), 25);
  EXPECT_GT(v->framesShown(), 0);
  std::uint32_t p = 0;
  SDL_Rect corner{0, 0, 1, 1};
  SDL_RenderReadPixels(app_.renderer().sdl(), &corner, SDL_PIXELFORMAT_ARGB8888, &p, 4);
  EXPECT_NE(p & 0xFFFFFF, 0u);  // the picture's sky fills the window's corner
}

// Stopping joins the decode thread at once, however much is left; a player
// destroyed while playing does the same.
TEST_F(SdlVideo, StopOrDestructionWhilePlayingEndsTheDecoding) {
  sdl::SdlVideoBackend backend(nullptr, 0, 0, sdl::openAvVideo);
  auto v = backend.open(repoFile("data/intro.avi"));
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->play());
  EXPECT_TRUE(v->poll());
  v->stop();
  EXPECT_FALSE(v->poll());
  EXPECT_FALSE(v->play());  // a stopped video does not start again
  auto w = backend.open(repoFile("data/intro.avi"));
  ASSERT_TRUE(w);
  ASSERT_TRUE(w->play());
  w.reset();
}

// Every shipped video opens and decodes to its end (run fast); the credits
// roll has no sound track of its own.
TEST_F(SdlVideo, EveryShippedVideoDecodesToItsEnd) {
  struct Case {
    const char* file;
    int frames;
  };
  for (const Case& c : {Case{"data/intro.avi", 100}, Case{"data/credits.avi", 914}}) {
    sdl::SdlVideoBackend backend(&app_.renderer(), 0, 0, sdl::openAvVideo);
    backend.setSpeed(200);
    auto v = backend.open(repoFile(c.file));
    ASSERT_TRUE(v) << c.file;
    playToEnd(*v, 30);
    EXPECT_EQ(v->framesShown() + v->framesDropped(), c.frames) << c.file;
    EXPECT_GT(v->framesShown(), 0) << c.file;
  }
}

// Files that are missing, empty, not AVI or cut off before the first picture
// do not open.
TEST_F(SdlVideo, FilesWithoutAPictureDoNotOpen) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vsk-video-test";
  std::filesystem::create_directories(dir);
  std::ifstream in(std::filesystem::path(VSK_SOURCE_DIR) / "tests/platform/data/one-second.avi", std::ios::binary);
  const std::string clip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::pair<const char*, std::string> cases[] = {
      {"empty.avi", ""}, {"text.avi", "not a video at all"}, {"header.avi", clip.substr(0, 600)}};
  sdl::SdlVideoBackend backend(nullptr, 0, 0, sdl::openAvVideo);
  EXPECT_FALSE(backend.open((dir / "missing.avi").wstring()));
  for (const auto& [name, bytes] : cases) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    EXPECT_FALSE(backend.open((dir / name).wstring())) << name;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
