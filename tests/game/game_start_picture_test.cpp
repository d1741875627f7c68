// The caches of a game start (skins, fonts, pictures) change nothing that is
// drawn: the first frame of the bundled scenario is the same picture whether
// everything is loaded afresh or taken from what an earlier start loaded.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "framework/framework.h"
#include "framework/random.h"
#include "framework/skins.h"
#include "framework/textures.h"
#include "game/dev_start.h"
#include "platform/clock.h"
#include "game/gra.h"
#include "platform/presentation.h"
#include "platform/sdl/sdl_app.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

namespace fs = std::filesystem;

class GameStartPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("VSK_RENDERER", "software", 0);
    oldCwd_ = fs::current_path();
    fs::current_path(VSK_GAME_DIR);
    ASSERT_TRUE(app_.createWindow(L"test"));
    ASSERT_TRUE(app_.createDevice(true, 1024, 768));
  }
  void TearDown() override {
    vsk::releaseGameTextures();
    app_.renderer().releaseFonts();
    vsk::clearManualClock();
    fs::current_path(oldCwd_);
  }

  // The first frame of the developer start of Europe 1939 with the same
  // random draws, read back from the renderer. The game ends before
  // returning; its pictures and fonts stay loaded unless `release` is set.
  std::vector<std::uint32_t> firstFrame(bool release) {
    vsk::seedRandom(1939);
    vsk::setManualClock(100.0);  // the counters' markers blink with the clock
    setenv("VSK_START_SCENARIO", "Europe1939", 1);
    const bool started = startGameFromEnvironment();
    unsetenv("VSK_START_SCENARIO");
    if (!started || !gGra) return {};
    app_.clear(0);
    gGra->render(0.016f);
    std::vector<std::uint32_t> pixels(1024 * 768);
    SDL_RenderReadPixels(app_.renderer().sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 1024 * 4);
    SDL_RenderPresent(app_.renderer().sdl());
    delete gGra;
    vsk::setCurrentGame(nullptr);
    if (release) {
      vsk::releaseGameTextures();
      app_.renderer().releaseFonts();
    }
    return pixels;
  }

  vsk::sdl::SdlApp app_;
  fs::path oldCwd_;
};

int differingPixels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
  return n;
}

TEST_F(GameStartPicture, IsTheSameFromCachedSkinsAndFontsAsFromFreshOnes) {
  const std::vector<std::uint32_t> fresh = firstFrame(false);
  ASSERT_EQ(fresh.size(), 1024u * 768u);
  int colours = 0;
  for (std::size_t i = 1; i < fresh.size() && colours < 50; ++i) colours += fresh[i] != fresh[i - 1];
  EXPECT_GE(colours, 50) << "the frame shows no map";
  const std::vector<std::uint32_t> cached = firstFrame(true);  // every skin, font and flag reused
  const std::vector<std::uint32_t> freshAgain = firstFrame(true);
  ASSERT_EQ(cached.size(), fresh.size());
  ASSERT_EQ(freshAgain.size(), fresh.size());
  EXPECT_EQ(differingPixels(fresh, freshAgain), 0) << "a start after the caches were released";
  EXPECT_EQ(differingPixels(fresh, cached), 0) << "the caches changed the picture";
}

}  // namespace
