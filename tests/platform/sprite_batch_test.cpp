// The map's sprite batch: depth order, call order for equal depths, the
// current transform.
#include <gtest/gtest.h>

#include "platform/gfx.h"
#include "platform/recording_renderer.h"

namespace {

using namespace vsk::gfx;

TEST(SpriteBatch, DrawsLargerDepthFirstAndKeepsCallOrderForTies) {
  RecordingRenderer r;
  setRenderer(&r);
  RecordingRenderer::Tex a(L"a", 8, 8), b(L"b", 8, 8), c(L"c", 8, 8);
  SpriteBatch batch;
  batch.begin();
  batch.setTransform(Transform{0.5f, 0.5f, 0, 0});
  batch.drawSprite(&a, nullptr, {1, 2}, 0.6f, kWhite);
  batch.drawSprite(&b, nullptr, {3, 4}, 0.9f, kWhite);
  batch.drawText(3, L"x", Rect{10, 20, 30, 40}, 5, 0xFF000000, 0.6f);
  batch.drawSprite(&c, nullptr, {5, 6}, 0.6f, kWhite);
  batch.drawLine({10, 10}, {30, 10}, 0xFFFF0000, 2.0f, 0.1f);  // in front of all, moved by the transform
  EXPECT_TRUE(r.calls.empty());
  EXPECT_EQ(batch.queued(), 5u);
  batch.end();
  ASSERT_EQ(r.calls.size(), 5u);
  EXPECT_EQ(r.calls[4], L"lines FFFF0000 w2 5,5 15,5");
  EXPECT_EQ(r.calls[0], L"sprite b at 3,4 z0.9 tint FFFFFFFF scale 0.5,0.5 move 0,0");
  EXPECT_EQ(r.calls[1], L"sprite a at 1,2 z0.6 tint FFFFFFFF scale 0.5,0.5 move 0,0");
  EXPECT_EQ(r.calls[2], L"text f3 \"x\" 5,10-15,20 flags 5 FF000000");
  EXPECT_EQ(r.calls[3], L"sprite c at 5,6 z0.6 tint FFFFFFFF scale 0.5,0.5 move 0,0");

  r.calls.clear();  // outside begin and end a call draws at once
  batch.setTransform(Transform{});
  batch.drawSprite(&a, nullptr, {0, 0}, 0.1f, 0x80FFFFFF);
  EXPECT_EQ(r.calls.size(), 1u);
  EXPECT_EQ(batch.queued(), 0u);
  setRenderer(nullptr);
}

}  // namespace
