#include "platform/sdl/sdl_app.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include <SDL_image.h>

#include "core/paths.h"

using namespace vsk;
using namespace vsk::sdl;


namespace {

class SdlDrawing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // no display needed
  }
  void SetUp() override {
    ASSERT_TRUE(app_.createWindow(L"test"));
    ASSERT_TRUE(app_.createDevice(true, 64, 48));
    r_ = &app_.renderer();
    ASSERT_EQ(&gfx::renderer(), r_);
    app_.clear(0);
  }
  std::uint32_t pixel(int x, int y) {
    std::uint32_t p = 0;
    SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(r_->sdl(), &one, SDL_PIXELFORMAT_ARGB8888, &p, 4);
    return p & 0xFFFFFF;
  }
  int litPixels(const gfx::Rect& area) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) n += pixel(x, y) != 0;
    return n;
  }
  SdlApp app_;
  SdlRenderer* r_ = nullptr;
};

}  // namespace

TEST_F(SdlDrawing, SpritesFromLockedPixelsWithSourceTintAndScale) {
  auto t = r_->createTexture(4, 4);
  ASSERT_TRUE(t);
  int pitch = 0;
  std::uint32_t* px = t->lock(pitch);
  ASSERT_NE(px, nullptr);
  for (int i = 0; i < 16; ++i) px[i] = (i % 4) < 2 ? 0xFFFF0000 : 0xFF00FF00;  // left half red, right half green
  t->unlock();
  gfx::Rect right{2, 0, 4, 4};
  r_->drawSprite(t.get(), &right, {10, 10}, 0, gfx::kWhite, nullptr);
  EXPECT_EQ(pixel(10, 10), 0x00FF00u);
  EXPECT_EQ(pixel(12, 10), 0u) << "two pixels wide";
  gfx::Transform twice{2, 2, 20, 0};
  r_->drawSprite(t.get(), nullptr, {0, 5}, 0, 0xFF0000FF, &twice);  // tint keeps blue only: black
  EXPECT_EQ(pixel(20, 10), 0u);
  r_->drawSprite(t.get(), nullptr, {0, 5}, 0, gfx::kWhite, &twice);
  EXPECT_EQ(pixel(20, 10), 0xFF0000u);
  EXPECT_EQ(pixel(27, 17), 0x00FF00u) << "scaled to 8 x 8 from (20, 10)";

  // New pixels after an unlock reach the screen at the next draw.
  px = t->lock(pitch);
  for (int i = 0; i < 16; ++i) px[i] = 0xFF0000FF;
  t->unlock();
  r_->drawSprite(t.get(), nullptr, {40, 40}, 0, gfx::kWhite, nullptr);
  EXPECT_EQ(pixel(40, 40), 0x0000FFu);
}

TEST_F(SdlDrawing, TexturesLoadedOnAnotherThreadDrawOnThisOne) {
  const std::filesystem::path png = std::filesystem::absolute("sdl-test-square.png");
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFF123456);
    ASSERT_EQ(IMG_SavePNG(s, png.c_str()), 0);
    SDL_FreeSurface(s);
  }
  std::shared_ptr<gfx::Texture> t;
  std::thread worker([&] { t = r_->loadTexture(widePath(png)); });
  worker.join();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 3);
  EXPECT_EQ(t->height(), 2);
  r_->drawSprite(t.get(), nullptr, {1, 1}, 0, gfx::kWhite, nullptr);
  EXPECT_EQ(pixel(3, 2), 0x123456u);
  EXPECT_FALSE(r_->loadTexture(L"no\\such\\file.png"));
  std::thread dropper([t = std::move(t)]() mutable { t.reset(); });  // the last owner may be the worker
  dropper.join();
  r_->endFrame();
}

TEST_F(SdlDrawing, TextIsMeasuredWrappedAlignedAndClipped) {
  ASSERT_TRUE(r_->createFont(0, L"Arial", 14, 400));
  EXPECT_FALSE(r_->createFont(1, L"Arial", 0, 400));
  const gfx::Rect box{0, 0, 64, 48};
  gfx::Rect one = r_->measureText(0, L"Hi", box, gfx::kTextSingleLine);
  gfx::Rect longer = r_->measureText(0, L"Hi there", box, gfx::kTextSingleLine);
  EXPECT_GT(one.width(), 0);
  EXPECT_GT(longer.width(), one.width());
  gfx::Rect wrapped = r_->measureText(0, L"one two three four", box, gfx::kTextWordBreak);
  EXPECT_LE(wrapped.width(), 64);
  EXPECT_GE(wrapped.height(), 2 * one.height());
  EXPECT_EQ(r_->measureText(0, L"a\nb", box, 0).height(), 2 * one.height());

  r_->drawText(0, L"W", gfx::Rect{0, 0, 32, 48}, gfx::kTextRight | gfx::kTextBottom, gfx::kWhite);
  EXPECT_EQ(litPixels({0, 0, 16, 24}), 0) << "right and bottom aligned";
  EXPECT_GT(litPixels({16, 24, 32, 48}), 0);
  app_.clear(0);
  r_->drawText(0, L"WWWWWWWW", gfx::Rect{0, 0, 10, 20}, gfx::kTextSingleLine, gfx::kWhite);
  EXPECT_EQ(litPixels({10, 0, 64, 20}), 0) << "clipped to its rectangle";
  r_->drawText(0, L"WWWWWWWW", gfx::Rect{0, 20, 10, 40}, gfx::kTextSingleLine | gfx::kTextNoClip, gfx::kWhite);
  EXPECT_GT(litPixels({10, 20, 64, 40}), 0);
  r_->drawText(9, L"no such font", box, 0, gfx::kWhite);  // nothing, no crash
}

TEST_F(SdlDrawing, ChangingTheModeKeepsTexturesAndFonts) {
  int lost = 0, reset = 0;
  app_.setDeviceCallbacks(nullptr, [&] { ++reset; return 0L; }, [&] { ++lost; return 0L; }, nullptr);
  auto t = r_->createTexture(2, 2);
  int pitch = 0;
  std::uint32_t* px = t->lock(pitch);
  for (int i = 0; i < 4; ++i) px[i] = 0xFF00FF00;
  t->unlock();
  ASSERT_TRUE(r_->createFont(0, L"Arial", 14, 700));
  ASSERT_TRUE(app_.changeDevice(true, 80, 60));
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(reset, 1);
  EXPECT_EQ(gfx::renderer().screenWidth(), 80);
  EXPECT_EQ(gfx::renderer().screenHeight(), 60);
  app_.clear(0);
  r_->drawSprite(t.get(), nullptr, {70, 50}, 0, gfx::kWhite, nullptr);
  EXPECT_EQ(pixel(71, 51), 0x00FF00u);
  EXPECT_GT(r_->measureText(0, L"still here", {0, 0, 80, 60}, 0).width(), 0);
  EXPECT_FALSE(app_.changeDevice(true, 0, 60));
}
