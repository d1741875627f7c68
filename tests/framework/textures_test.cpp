// The shared texture slots and the square placement helper.
#include <gtest/gtest.h>

#include "framework/log_capture.h"
#include "framework/textures.h"
#include "platform/recording_renderer.h"

namespace {

using namespace vsk;

// Loads every file but those whose name holds "missing".
struct Renderer : gfx::RecordingRenderer {
  std::shared_ptr<gfx::Texture> loadTexture(std::wstring_view path) override {
    // A null texture is how the renderer reports a failed load.
    if (path.find(L"missing") != std::wstring_view::npos) return nullptr;
    return RecordingRenderer::loadTexture(path);
  }
};

struct SharedTexture : ::testing::Test {
  Renderer r;
  void SetUp() override { gfx::setRenderer(&r); }
  void TearDown() override {
    // The slots are global and would carry a texture into the next test, so they are emptied while
    // the renderer is still set.
    for (int i = 0; i < kSharedTextureCount; ++i) sharedTexture(i).release();
    gfx::setRenderer(nullptr);
  }
};

TEST_F(SharedTexture, LoadsLogAndReportFailure) {
  vsk::testing::LogCapture log;
  cTexture& t = sharedTexture(texture_slot::kGui);
  EXPECT_EQ(t.load(L"data\\gfx\\GUI.png", cTexture::kFromFile, 1), 0);
  EXPECT_TRUE(t.isLoaded());
  EXPECT_EQ(t.kind(), cTexture::kFromFile);
  // A failed load returns a negative value and also drops the picture the slot held before.
  EXPECT_LT(t.load(L"data\\gfx\\missing.png", cTexture::kFromFile, 3), 0);
  EXPECT_FALSE(t.isLoaded());
  const auto lines = log.take();
  // The lines are taken before the created textures below, so just the two file loads count; the
  // number in brackets is the last argument of load().
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Loading file \"data\\gfx\\GUI.png\" (1) [OK]");
  EXPECT_EQ(lines[1], "Loading file \"data\\gfx\\missing.png\" (3) [FAILED]");

  EXPECT_EQ(t.load(L"", cTexture::kCreated, 1), 0);  // an empty 256 x 256 texture
  EXPECT_EQ(t.width(), 256);
  EXPECT_EQ(t.create(500, 400), 0);
  EXPECT_EQ(t.width(), 500);
  EXPECT_EQ(t.kind(), cTexture::kCreated);
  EXPECT_EQ(t.mip(), 1);
  // Loading as kEmpty succeeds, ignores the name and leaves the slot without a texture.
  EXPECT_EQ(t.load(L"x", cTexture::kEmpty, 1), 0);
  EXPECT_FALSE(t.isLoaded());
}

TEST_F(SharedTexture, GameEndEmptiesSlotsThreeToNineteen) {
  for (int i = 0; i < kSharedTextureCount; ++i) sharedTexture(i).load(L"p.png", cTexture::kFromFile, 1);
  releaseGameTextures();
  // Slots 0 to 2 outlast a game, so they must still be loaded here.
  for (int i = 0; i < kSharedTextureCount; ++i) EXPECT_EQ(sharedTexture(i).isLoaded(), i < 3) << i;
  // A slot number outside the table is an empty slot, never another slot.
  EXPECT_FALSE(sharedTexture(20).isLoaded());
  EXPECT_FALSE(sharedTexture(-1).isLoaded());
}

TEST_F(SharedTexture, CreatedSlotsComeBackWithTheDevice) {
  cTexture& t = sharedTexture(texture_slot::kMapPicture);
  t.create(32, 32);
  sharedTexture(texture_slot::kGui).load(L"g.png", cTexture::kFromFile, 1);
  // Forgets the first creation and the file load, so that the list holds only what the recreation
  // does.
  r.calls.clear();
  recreateSharedTextures();
  // The slot comes back at 256 x 256, not at the 32 x 32 it was created with, and the slot loaded
  // from a file is not touched.
  EXPECT_EQ(r.calls, std::vector<std::wstring>{L"create 256x256"});
}

// The side is the smaller of width and height, and modes 0, 1 and 2 put the square at the start,
// middle or end of the spare room. In a 100 x 40 rectangle at x 10 the side is 40 and 60 are
// spare, so x becomes 10, 40 or 70. The result is the side divided by the original width, here
// 0.4.
TEST(FitSquareInRect, PlacesTheSquareByMode) {
  struct Case {
    sGuiLayoutRect in;
    int h, v;
    sGuiLayoutRect out;
    float scale;
  };
  const Case cases[] = {
      {{10, 20, 100, 40}, 1, 0, {40, 20, 40, 40}, 0.4f},
      {{10, 20, 100, 40}, 0, 0, {10, 20, 40, 40}, 0.4f},
      {{10, 20, 100, 40}, 2, 0, {70, 20, 40, 40}, 0.4f},
      {{10, 20, 40, 100}, 0, 1, {10, 50, 40, 40}, 1.0f},
      {{10, 20, 40, 100}, 0, 2, {10, 80, 40, 40}, 1.0f},
      {{0, 0, 0, 10}, 1, 1, {0, 5, 0, 0}, 0.0f},  // no width: no scale, no division
  };
  for (const Case& c : cases) {
    // The helper changes its rectangle in place, so it works on a copy of the constant case.
    sGuiLayoutRect r = c.in;
    EXPECT_FLOAT_EQ(fitSquareInRect(r, c.h, c.v), c.scale);
    EXPECT_EQ(r, c.out);
  }
}

}  // namespace
