// The caches of a game start (skins, fonts, pictures) change nothing that is
// drawn: the first frame of the bundled scenario is the same picture whether
// everything is loaded afresh or taken from what an earlier start loaded.
// Nor does the kept map picture that a scroll moves: a scrolled frame is the
// picture a fresh frame draws at the same view.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/framework.h"
#include "framework/game_lock.h"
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
#include "world/hex.h"
#include "world/map.h"

namespace {

namespace fs = std::filesystem;

class GameStartPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The offscreen driver and the software renderer unless the caller named
    // others; what the caller had is given back.
    for (Variable& v : variables_) {
      const char* old = std::getenv(v.name);
      v.old = old ? std::optional<std::string>(old) : std::nullopt;
      setenv(v.name, v.value, 0);
    }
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
    for (const Variable& v : variables_) {
      if (v.old) setenv(v.name, v.old->c_str(), 1);
      else unsetenv(v.name);
    }
  }

  // The developer start of Europe 1939 with the same random draws.
  bool start() {
    vsk::seedRandom(1939);
    vsk::setManualClock(100.0);  // the counters' markers blink with the clock
    setenv("VSK_START_SCENARIO", "Europe1939", 1);
    const bool started = startGameFromEnvironment();
    unsetenv("VSK_START_SCENARIO");
    return started && gGra;
  }
  // A frame of the game, read back from the renderer.
  std::vector<std::uint32_t> frame() {
    app_.clear(0);
    gGra->render(0.016f);
    std::vector<std::uint32_t> pixels(1024 * 768);
    SDL_RenderReadPixels(app_.renderer().sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 1024 * 4);
    SDL_RenderPresent(app_.renderer().sdl());
    return pixels;
  }
  // The first frame of the start. The game ends before returning; its
  // pictures and fonts stay loaded unless `release` is set.
  std::vector<std::uint32_t> firstFrame(bool release) {
    if (!start()) return {};
    std::vector<std::uint32_t> pixels = frame();
    delete gGra;
    vsk::setCurrentGame(nullptr);
    if (release) {
      vsk::releaseGameTextures();
      app_.renderer().releaseFonts();
    }
    return pixels;
  }

  struct Variable {
    const char* name;
    const char* value;
    std::optional<std::string> old;
  };
  Variable variables_[2] = {{"SDL_VIDEODRIVER", "offscreen", std::nullopt}, {"VSK_RENDERER", "software", std::nullopt}};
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

// Scrolled step by step, the software renderer moves the map's kept picture
// and draws only what each step uncovers. Every frame is the picture a fresh
// frame draws at its view: steps of odd sizes along each axis and both at
// once, at the map's corner and edge (where the view stops short), and with
// a counter moved and a hex's terrain picture changed between two steps.
TEST_F(GameStartPicture, AScrolledMapIsThePictureAFreshFrameDraws) {
  ASSERT_TRUE(start());
  cMap* map = gGra->getMap();
  ASSERT_NE(map, nullptr);
  const float x0 = map->viewX, y0 = map->viewY;
  // A counter beside an empty hex of the same kind, near the view's centre.
  cHex* from = nullptr;
  cHex* to = nullptr;
  for (int row = map->refRow - 3; row <= map->refRow + 3 && !to; ++row)
    for (int column = map->refColumn - 5; column <= map->refColumn + 4 && !to; ++column) {
      if (!map->isInside(column, row) || !map->isInside(column + 2, row)) continue;
      cHex& a = map->hexes[static_cast<std::size_t>(row) * map->width + column];
      cHex& b = map->hexes[static_cast<std::size_t>(row) * map->width + column + 2];
      if (a.unit && !b.unit && a.isLand() && b.isLand()) {
        from = &a;
        to = &b;
      }
    }
  ASSERT_NE(to, nullptr) << "no counter in view";
  struct Step {
    const char* what;
    float x, y;       // the view
    int change = 0;   // 1: the counter moves, 2: its old hex shows another picture of its terrain
  };
  const float minX = static_cast<float>(map->minViewX), minY = static_cast<float>(map->minViewY);
  const Step steps[] = {
      {"one pixel right", x0 + 1, y0},
      {"seven right", x0 + 8, y0},
      {"three down", x0 + 8, y0 + 3},
      {"back up and left at once", x0 - 5, y0 - 10},
      {"a counter moved", x0 - 2, y0 - 10, 1},
      {"the terrain's picture changed", x0 - 2, y0 - 7, 2},
      {"a hex's width", x0 + 81, y0 - 7},
      {"far: nothing in common", x0 + 2000, y0 + 1500},
      {"the map's corner", minX, minY},
      {"past the corner: the view stays", minX - 9, minY - 9},
      {"along the top edge", minX + 37, minY - 4},
      {"down from the edge", minX + 37, minY + 11},
  };
  const auto variant = from->spriteVariant;
  auto apply = [&](int change) {
    vsk::GameLockGuard lock;
    if (change == 1) {
      to->setUnit(from->unit);
      from->setUnit(nullptr);
    } else if (change == 2) {
      from->spriteVariant = static_cast<std::uint8_t>(variant + 1);
    }
  };
  frame();
  frame();  // the kept picture
  const long movedBefore = map->keptPictures.moved();
  std::vector<std::vector<std::uint32_t>> scrolled;
  for (const Step& s : steps) {
    apply(s.change);
    map->setViewPosition(s.x, s.y);
    scrolled.push_back(frame());
  }
  EXPECT_GE(map->keptPictures.moved() - movedBefore, 8) << "scrolling moves the kept picture";

  // The same steps, each frame drawn afresh.
  {
    vsk::GameLockGuard lock;
    from->spriteVariant = variant;
    from->setUnit(to->unit);
    to->setUnit(nullptr);
  }
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    apply(steps[i].change);
    map->setViewPosition(steps[i].x, steps[i].y);
    map->keptPictures.drop();
    EXPECT_EQ(differingPixels(frame(), scrolled[i]), 0) << steps[i].what;
  }
  delete gGra;
  vsk::setCurrentGame(nullptr);
}

}  // namespace
