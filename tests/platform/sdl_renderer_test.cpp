#include "platform/sdl/sdl_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

namespace {

// A texture of distinct opaque colours, one per pixel.
std::shared_ptr<gfx::Texture> patterned(gfx::Renderer& r, int w, int h, std::vector<std::uint32_t>& pixels) {
  auto t = r.createTexture(w, h);
  int pitch = 0;
  std::uint32_t* px = t->lock(pitch);
  pixels.resize(static_cast<size_t>(w) * h);
  for (int i = 0; i < w * h; ++i) pixels[static_cast<size_t>(i)] = px[i] = 0xFF000000u | (0x10305u * (i + 1) * 37u);
  t->unlock();
  return t;
}

}  // namespace

// Sprites drawn at another size come from the scaled-sprite cache of the
// software renderer: the same pixels as SDL's own scaling of the sprite.
TEST_F(SdlDrawing, ScaledSpritesMatchTheRenderersOwnScaling) {
  struct Case {
    const char* what;
    gfx::Rect source;
    gfx::PointF position;
    gfx::Transform transform;
  };
  const Case cases[] = {
      {"whole texture, up by 2.43 x 2.2", {0, 0, 7, 5}, {1, 1}, {17.0f / 7, 11.0f / 5, 0, 0}},
      {"a cell, down to 0.6", {2, 1, 7, 5}, {3, 4}, {0.6f, 0.6f, 2.5f, 1.7f}},
      {"half off the left and top edges", {0, 0, 7, 5}, {-2, -3}, {3, 3, 0, 0}},
      {"a source reaching past the texture is stretched", {4, 2, 10, 6}, {0, 0}, {2, 2, 5, 5}},
      {"one pixel up to a block", {3, 3, 4, 4}, {0, 0}, {9.5f, 7.25f, 10, 10}},
  };
  std::vector<std::uint32_t> pixels;
  auto t = patterned(*r_, 7, 5, pixels);
  // The reference: the same pixels in an SDL texture of our own, drawn with
  // the copy that scales at each draw.
  SDL_Texture* ref = SDL_CreateTexture(r_->sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 7, 5);
  ASSERT_NE(ref, nullptr);
  SDL_UpdateTexture(ref, nullptr, pixels.data(), 7 * 4);
  SDL_SetTextureBlendMode(ref, SDL_BLENDMODE_BLEND);
  auto screen = [&] {
    std::vector<std::uint32_t> all(64 * 48);
    SDL_RenderReadPixels(r_->sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, all.data(), 64 * 4);
    for (auto& p : all) p &= 0xFFFFFF;
    return all;
  };
  for (const Case& c : cases) {
    for (int pass = 0; pass < 2; ++pass) {  // made, then taken from the cache
      app_.clear(0);
      r_->drawSprite(t.get(), &c.source, c.position, 0, gfx::kWhite, &c.transform);
      const auto ours = screen();
      app_.clear(0);
      const gfx::Transform& m = c.transform;
      const SDL_Rect src{c.source.left, c.source.top, c.source.width(), c.source.height()};
      const SDL_FRect dst{c.position.x * m.sx + m.tx, c.position.y * m.sy + m.ty, src.w * m.sx, src.h * m.sy};
      SDL_RenderCopyExF(r_->sdl(), ref, &src, &dst, 0.0, nullptr, SDL_FLIP_NONE);
      const auto theirs = screen();
      EXPECT_EQ(ours, theirs) << c.what << ", pass " << pass;
      EXPECT_NE(std::count(ours.begin(), ours.end(), 0u), static_cast<long>(ours.size())) << c.what;
    }
  }
  SDL_DestroyTexture(ref);
}

// The GUI lays its pieces (a frame's nine, a button's three) on whole
// pixels and hands each over as a position and a scale, the position being
// the left edge divided by the scale. Each piece covers its pixels, the last
// column and row too, whatever the float rounding of that round trip: no
// seam where the map would show through between two pieces.
TEST_F(SdlDrawing, APieceLaidOnWholePixelsCoversThemAll) {
  auto t = r_->createTexture(45, 45);
  int pitch = 0;
  std::uint32_t* px = t->lock(pitch);
  for (int i = 0; i < 45 * 45; ++i) px[i] = 0xFFFFFFFFu;
  t->unlock();
  std::vector<std::string> short_;
  for (int sourceW : {3, 7, 20, 45})
    for (int left = 0; left < 12; ++left)
      for (int w = 1; left + w <= 64; ++w) {
        app_.clear(0);
        const gfx::Rect source{0, 0, sourceW, 3};
        const int top = 5, h = 7;
        gfx::Transform m;
        m.sx = static_cast<float>(w) / static_cast<float>(sourceW);
        m.sy = static_cast<float>(h) / 3.0f;
        r_->drawSprite(t.get(), &source, gfx::PointF{left / m.sx, top / m.sy}, 0, gfx::kWhite, &m);
        const bool whole = pixel(left, top) && pixel(left + w - 1, top + h - 1) &&
                           (left + w == 64 || !pixel(left + w, top)) && !pixel(left, top + h);
        if (!whole)
          short_.push_back(std::to_string(w) + " pixels from " + std::to_string(sourceW) + " wide at " + std::to_string(left));
      }
  EXPECT_EQ(short_, std::vector<std::string>{});
}

TEST_F(SdlDrawing, ScaledSpritesFollowNewPixelsTheirTintAndTheirOwnTexture) {
  auto fill = [](gfx::Texture& t, std::uint32_t colour) {
    int pitch = 0;
    std::uint32_t* px = t.lock(pitch);
    for (int i = 0; i < t.width() * t.height(); ++i) px[i] = colour;
    t.unlock();
  };
  const gfx::Transform twice{2, 2, 0, 0};
  auto t = r_->createTexture(4, 4);
  fill(*t, 0xFFFF0000);
  r_->drawSprite(t.get(), nullptr, {1, 1}, 0, gfx::kWhite, &twice);
  EXPECT_EQ(pixel(5, 5), 0xFF0000u);
  fill(*t, 0xFF0000FF);
  r_->drawSprite(t.get(), nullptr, {1, 1}, 0, gfx::kWhite, &twice);
  EXPECT_EQ(pixel(5, 5), 0x0000FFu) << "new pixels after the unlock";
  fill(*t, 0xFFFFFFFF);
  r_->drawSprite(t.get(), nullptr, {1, 1}, 0, 0xFF00FF00, &twice);
  EXPECT_EQ(pixel(5, 5), 0x00FF00u) << "tinted";
  r_->drawSprite(t.get(), nullptr, {1, 1}, 0, 0x80000000, &twice);
  EXPECT_NEAR(static_cast<int>(pixel(5, 5) >> 8 & 0xFF), 127, 2) << "half transparent black over the green";

  // Another texture of the same size, made where the first one was freed,
  // draws its own pixels.
  t.reset();
  for (int i = 0; i < 3; ++i) {
    auto other = r_->createTexture(4, 4);
    fill(*other, 0xFF00FFFF);
    app_.clear(0);
    r_->drawSprite(other.get(), nullptr, {1, 1}, 0, gfx::kWhite, &twice);
    EXPECT_EQ(pixel(5, 5), 0x00FFFFu);
  }
  // Mirrored sprites are drawn too.
  auto arrow = r_->createTexture(2, 1);
  int pitch = 0;
  std::uint32_t* px = arrow->lock(pitch);
  px[0] = 0xFFFF0000;
  px[1] = 0xFF00FF00;
  arrow->unlock();
  app_.clear(0);
  const gfx::Transform mirror{-3, 3, 30, 0};
  r_->drawSprite(arrow.get(), nullptr, {0, 0}, 0, gfx::kWhite, &mirror);
  EXPECT_EQ(pixel(25, 1), 0x00FF00u);
  EXPECT_EQ(pixel(28, 1), 0xFF0000u);
}

// The window is made small and hidden, then given its size: it stands in the
// middle of the display at that size, not where the small one was centred.
TEST(SdlWindow, IsCentredOnceItHasItsRealSize) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SdlApp app;
  ASSERT_TRUE(app.createWindow(L"centred"));
  ASSERT_TRUE(app.createDevice(true, 800, 600));
  SDL_Rect display{};
  ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(app.window()), &display), 0);
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(app.window(), &x, &y);
  SDL_GetWindowSize(app.window(), &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(x, display.x + (display.w - 800) / 2);
  EXPECT_EQ(y, display.y + (display.h - 600) / 2);
}

// Fonts by number come from one cache: a font file is read once, a size made
// once for every number that asks for it, and all of it goes with the fonts.
TEST_F(SdlDrawing, FontCacheReadsEachFileOnceAndMakesEachSizeOnce) {
  for (int n = 0; n < 40; ++n) ASSERT_TRUE(r_->createFont(100 + n, L"Liberation Sans", 16, 400));
  EXPECT_EQ(r_->fontFilesRead(), 1);
  EXPECT_EQ(r_->fontSizesMade(), 1);
  ASSERT_TRUE(r_->createFont(200, L"Arial", 24, 400));  // the same file, another size
  ASSERT_TRUE(r_->createFont(201, L"Arial", 16, 700));  // the bold file
  ASSERT_TRUE(r_->createFont(202, L"Arial", 16, 700));
  EXPECT_EQ(r_->fontFilesRead(), 2);
  EXPECT_EQ(r_->fontSizesMade(), 3);

  // Two numbers of one size draw alike; a number made again at another size
  // draws at its new size, not from the texts of its old one.
  const gfx::Rect box{0, 0, 64, 48};
  r_->drawText(100, L"Wg", box, 0, 0xFFFFFFFF);
  const int first = litPixels(box);
  ASSERT_GT(first, 0);
  app_.clear(0);
  r_->drawText(139, L"Wg", box, 0, 0xFFFFFFFF);
  EXPECT_EQ(litPixels(box), first);
  app_.clear(0);
  ASSERT_TRUE(r_->createFont(100, L"Arial", 24, 400));
  r_->drawText(100, L"Wg", box, 0, 0xFFFFFFFF);
  EXPECT_GT(litPixels(box), first);

  r_->releaseFonts();
  EXPECT_EQ(r_->fontFilesRead(), 0);
  EXPECT_EQ(r_->fontSizesMade(), 0);
  EXPECT_EQ(r_->lineHeight(100), 0);
  ASSERT_TRUE(r_->createFont(100, L"Arial", 16, 400));
  EXPECT_EQ(r_->fontFilesRead(), 1);
}

// A dialog built on the worker makes its fonts and measures its text there
// while this thread draws text and may drop every font (a lost device).
TEST_F(SdlDrawing, FontsMadeAndMeasuredOnTheWorkerWhileThisThreadDrawsAndDropsThem) {
  ASSERT_TRUE(r_->createFont(0, L"Arial", 14, 400));
  const gfx::Rect box{0, 0, 64, 48};
  std::atomic<bool> measuredNothing{false};
  std::thread worker([&] {
    for (int i = 0; i < 400; ++i) {
      const int n = 50 + i % 20;
      if (!r_->createFont(n, L"Arial", 12 + i % 6, i % 2 ? 700 : 400)) continue;
      const gfx::Rect m = r_->measureText(n, L"Measured on the worker thread", box, gfx::kTextWordBreak);
      if (m.width() < 0 || m.height() < 0) measuredNothing = true;
      r_->lineHeight(n);
    }
  });
  for (int i = 0; i < 400; ++i) {
    r_->drawText(0, L"Drawn here " + std::to_wstring(i % 7), box, gfx::kTextWordBreak, gfx::kWhite);
    std::vector<int> widths;
    r_->prefixWidths(0, L"Wg", widths);
    if (i % 40 == 39) {
      r_->releaseFonts();
      ASSERT_TRUE(r_->createFont(0, L"Arial", 14, 400));
    }
  }
  worker.join();
  EXPECT_FALSE(measuredNothing);
  EXPECT_GT(r_->measureText(0, L"Hi", box, gfx::kTextSingleLine).width(), 0);
  r_->endFrame();
}

// A picture's pixels go straight from the decoder into the texture: they are
// the pixels SDL's own conversion to ARGB gives (with and without alpha).
TEST_F(SdlDrawing, PicturesLoadWithThePixelsOfSdlsConversion) {
  const std::filesystem::path root = std::getenv("VSK_SOURCE_DIR") ? std::getenv("VSK_SOURCE_DIR") : VSK_SOURCE_DIR;
  for (const char* file : {"data/gfx/GUI.png", "data/gfx/Flags/Poland.png", "data/scenarios/Europe1939/minimap.png"}) {
    const std::filesystem::path path = root / file;
    auto t = r_->loadTexture(path.wstring());
    ASSERT_NE(t, nullptr) << file;
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr) << file;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(png);
    ASSERT_NE(argb, nullptr);
    ASSERT_EQ(t->width(), argb->w);
    ASSERT_EQ(t->height(), argb->h);
    int pitch = 0;
    const std::uint32_t* pixels = t->lock(pitch);
    int differ = 0;
    for (int y = 0; y < argb->h; ++y)
      differ += std::memcmp(pixels + static_cast<std::size_t>(y) * pitch,
                            static_cast<const char*>(argb->pixels) + y * argb->pitch, static_cast<std::size_t>(argb->w) * 4) != 0;
    t->unlock();
    SDL_FreeSurface(argb);
    EXPECT_EQ(differ, 0) << file;
  }
  EXPECT_EQ(r_->loadTexture(L"no such picture.png"), nullptr);
}

namespace {
std::vector<std::uint32_t> screenPixels(SdlRenderer& r, int w, int h) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
  SDL_RenderReadPixels(r.sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4);
  return out;
}
}  // namespace

// The map's kept picture: sprites drawn into a target cleared to the frame's
// colour, then the target copied to the screen, give the pixels of the same
// sprites drawn straight onto the cleared screen, half-transparent edges,
// tints and scaled sprites included; the copy replaces what lay under it.
TEST_F(SdlDrawing, MapLayerCacheTargetCopyGivesTheSamePixelsAsDrawingDirectly) {
  auto t = r_->createTexture(8, 8);
  int pitch = 0;
  std::uint32_t* px = t->lock(pitch);
  for (int i = 0; i < 64; ++i) px[i] = i % 3 == 0 ? 0x80FF8000 : i % 3 == 1 ? 0xFF2040C0 : 0x00000000;
  t->unlock();
  const gfx::Transform scaled{1.5f, 1.5f, 3, 2};
  auto drawAll = [&] {
    r_->drawSprite(t.get(), nullptr, {2, 2}, 0, gfx::kWhite, nullptr);
    r_->drawSprite(t.get(), nullptr, {6, 5}, 0, 0xC0FFFF80, nullptr);
    r_->drawSprite(t.get(), nullptr, {10, 8}, 0, gfx::kWhite, &scaled);
  };
  app_.clear(0);
  drawAll();
  const std::vector<std::uint32_t> direct = screenPixels(*r_, 64, 48);

  auto target = r_->createTarget(64, 48);
  ASSERT_TRUE(target);
  ASSERT_TRUE(r_->setTarget(target.get()));
  r_->fillRect(gfx::Rect{0, 0, 64, 48}, 0xFF000000);
  drawAll();
  ASSERT_TRUE(r_->setTarget(nullptr));
  app_.clear(0xFF0000);  // the copy replaces this
  r_->drawSprite(target.get(), nullptr, {0, 0}, 0, gfx::kWhite, nullptr);
  EXPECT_EQ(screenPixels(*r_, 64, 48), direct);

  // A device change loses what targets held: they take no draws after it.
  SDL_Renderer* device = r_->sdl();
  r_->detach();
  r_->attach(device, 64, 48);
  EXPECT_FALSE(target->holdsPicture());
  EXPECT_FALSE(r_->setTarget(target.get()));
  EXPECT_TRUE(r_->setTarget(nullptr));
}

// A scroll on the software renderer moves the kept picture of the static
// items and draws only the strips it uncovers (each inside its clip): every
// frame has the pixels of the same items drawn straight onto the screen.
// Hex-like tiles with see-through corners, a text inside its rectangle and
// one drawn without a clip, a counter over them that moves with the view;
// steps of odd sizes, a step past the screen, and a scale at which the items
// fall between pixels, where nothing is moved.
TEST_F(SdlDrawing, AScrolledBatchShowsWhatDrawingItAfreshShows) {
  ASSERT_TRUE(r_->createFont(0, L"Arial", 10, 400));
  auto tile = r_->createTexture(16, 12);
  int pitch = 0;
  std::uint32_t* px = tile->lock(pitch);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) {
      const int edge = std::min(std::min(x, 15 - x), std::min(y, 11 - y));
      px[y * pitch + x] = edge < 2 && (x < 4 || x > 11) ? 0x00000000 : edge < 3 ? 0x80FFFFFF : 0xFF306090;
    }
  tile->unlock();
  auto counter = r_->createTexture(6, 6);
  px = counter->lock(pitch);
  for (int i = 0; i < 36; ++i) px[i] = i % 7 ? 0xFFE0C020 : 0x40000000;
  counter->unlock();

  gfx::SpriteBatch& batch = gfx::mapBatch();
  gfx::KeptPictures kept;
  auto frame = [&](gfx::KeptPictures* pictures, float ox, float oy, float scale) {
    app_.clear(0);
    batch.begin();
    batch.setTransform(gfx::Transform{scale, scale, 0, 0});
    if (pictures) {
      batch.setKeptPictures(pictures);
      batch.setOrigin({ox, oy});
    }
    batch.setStatic(true);
    for (int row = 0; row < 7; ++row)
      for (int column = 0; column < 9; ++column)
        batch.drawSprite(tile.get(), nullptr, {ox + column * 12.0f, oy + row * 10.0f + (column % 2 ? 5.0f : 0.0f)},
                         0.9f, 0xFF000000u | static_cast<gfx::Color>(0x203040 * (column + row) & 0xFFFFFF));
    const int tx = static_cast<int>(ox) + 20, ty = static_cast<int>(oy) + 14;
    batch.drawText(0, L"17", gfx::Rect{tx, ty, tx + 12, ty + 10}, gfx::kTextCenter, 0xFFFFFF00, 0.8f);
    batch.drawText(0, L"Warszawa", gfx::Rect{tx, ty + 12, tx + 4, ty + 20}, gfx::kTextNoClip, 0xFF00FFFF, 0.8f);
    batch.setStatic(false);
    batch.drawSprite(counter.get(), nullptr, {ox + 26, oy + 22}, 0.5f, gfx::kWhite);
    batch.end();
    batch.setTransform(gfx::Transform{});
    return screenPixels(*r_, 64, 48);
  };
  struct Step {
    float x, y, scale;
    bool moves;
  };
  const Step steps[] = {
      {0, 0, 1, false},     {1, 0, 1, true},     {4, 2, 1, true},       {-3, -3, 1, true},  {-2, 9, 1, true},
      {-2, 9, 1, false},    {80, 9, 1, false},   {75, 4, 1, true},      {0, 0, 1.5f, false}, {1, 0, 1.5f, false},
  };
  for (const Step& s : steps) {
    const long moved = kept.moved();
    const std::vector<std::uint32_t> shown = frame(&kept, s.x, s.y, s.scale);
    EXPECT_EQ(kept.moved() - moved, s.moves ? 1 : 0) << s.x << "," << s.y << " x" << s.scale;
    const std::vector<std::uint32_t> fresh = frame(nullptr, s.x, s.y, s.scale);
    int differ = 0;
    for (std::size_t i = 0; i < fresh.size(); ++i) differ += shown[i] != fresh[i];
    EXPECT_EQ(differ, 0) << "pixels at " << s.x << "," << s.y << " x" << s.scale;
  }
}

// The software renderer copies an opaque picture without blending: the same
// pixels as SDL's blend, which an opaque pixel leaves at its colour. A
// picture with a transparent pixel, or an opaque one drawn half transparent
// (its tint), still blends over what lies under it; one pixel made
// transparent later turns the copy back into a blend.
TEST_F(SdlDrawing, OpaquePicturesAreCopiedAndTransparentOnesStillBlend) {
  auto solid = [&](std::uint32_t colour) {
    auto t = r_->createTexture(6, 4);
    int pitch = 0;
    std::uint32_t* px = t->lock(pitch);
    for (int i = 0; i < 24; ++i) px[i] = colour;
    t->unlock();
    return t;
  };
  auto opaque = solid(0xFF20A040);
  auto seeThrough = solid(0x8020A040);
  const gfx::Transform twice{2, 2, 0, 0};
  struct Case {
    const char* what;
    gfx::Texture* texture;
    gfx::Color tint;
    const gfx::Transform* transform;
    std::uint32_t expected;  // over the red ground
  };
  const Case cases[] = {
      {"opaque", opaque.get(), gfx::kWhite, nullptr, 0x20A040},
      {"opaque, scaled", opaque.get(), gfx::kWhite, &twice, 0x20A040},
      {"opaque, tinted green only", opaque.get(), 0xFF00FF00, nullptr, 0x00A000},
      {"opaque, half transparent tint", opaque.get(), 0x80FFFFFF, nullptr, 0x8F5020},
      {"opaque, half transparent tint, scaled", opaque.get(), 0x80FFFFFF, &twice, 0x8F5020},
      {"half transparent pixels", seeThrough.get(), gfx::kWhite, nullptr, 0x8F5020},
      {"half transparent pixels, scaled", seeThrough.get(), gfx::kWhite, &twice, 0x8F5020},
  };
  for (const Case& c : cases) {
    app_.clear(0xFF0000);
    r_->drawSprite(c.texture, nullptr, {1, 1}, 0, c.tint, c.transform);
    const std::uint32_t got = pixel(3, 2);
    for (int shift : {0, 8, 16})
      EXPECT_NEAR(static_cast<int>(got >> shift & 0xFF), static_cast<int>(c.expected >> shift & 0xFF), 2)
          << c.what << std::hex << ": " << got;
  }
  int pitch = 0;
  opaque->lock(pitch)[0] = 0x00000000;
  opaque->unlock();
  app_.clear(0xFF0000);
  r_->drawSprite(opaque.get(), nullptr, {1, 1}, 0, gfx::kWhite, nullptr);
  EXPECT_EQ(pixel(1, 1), 0xFF0000u) << "the transparent pixel shows the ground";
  EXPECT_EQ(pixel(2, 1), 0x20A040u);
}

// Full screen on a desktop of another size scales the layout into the
// window. Scaled sprite by sprite, neighbouring tiles left one-pixel seams
// where the background showed through; drawn at the layout's size and
// scaled as one picture, the tiles close up.
TEST(SdlWindow, AFrameScaledIntoALargerWindowHasNoSeams) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  struct ShowingApp : SdlApp {
    using SdlApp::present;
  } app;
  ASSERT_TRUE(app.createWindow(L"scaled"));
  ASSERT_TRUE(app.createDevice(true, 64, 48));
  SDL_SetWindowSize(app.window(), 90, 68);  // 1.40625 times, as 1024 x 768 in 1440 x 1080
  SDL_PumpEvents();
  ASSERT_EQ(app.beginScene(), 0);
  app.clear(0xFF0000);  // red under the tiles
  SdlRenderer& r = app.renderer();
  auto tile = r.createTexture(4, 4);
  int pitch = 0;
  std::uint32_t* px = tile->lock(pitch);
  for (int i = 0; i < 16; ++i) px[i] = 0xFFFFFFFF;
  tile->unlock();
  for (int y = 0; y < 48; y += 4)
    for (int x = 0; x < 64; x += 4) r.drawSprite(tile.get(), nullptr, {float(x), float(y)}, 0, gfx::kWhite, nullptr);
  app.present();
  SDL_Surface* shown = SDL_GetWindowSurface(app.window());
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->w, 90);
  ASSERT_EQ(SDL_LockSurface(shown), 0);
  int reddish = 0;
  for (int y = 0; y < shown->h; ++y)
    for (int x = 0; x < shown->w; ++x) {
      Uint8 red = 0, green = 0, blue = 0;
      SDL_GetRGB(static_cast<const std::uint32_t*>(shown->pixels)[y * shown->pitch / 4 + x], shown->format, &red, &green,
                 &blue);
      reddish += red > green + 40;
    }
  SDL_UnlockSurface(shown);
  EXPECT_EQ(reddish, 0) << "the background shows between the tiles";
}
