// The map view's arithmetic: zoom steps and target scale, glide speeds,
// landing, dragging, the short right click, bounds, centring, the minimap.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>

#include <set>
#include <utility>

#include "core/fatal.h"
#include "core/services.h"
#include "framework/gui_layout.h"
#include "framework/textures.h"
#include "platform/recording_renderer.h"
#include "world/map.h"
#include "world/hex.h"
#include "world/map_drawing.h"

namespace {

// Scale, target scale, zoom factor, hooks and drag state are globals shared by every cMap, so the
// fixture saves or resets them around each test. The saved values are member initialisers because
// those run at construction, before SetUp overwrites the globals.
struct MapView : ::testing::Test {
  cMap map;
  int state = 7;
  int rightClicks = 0;
  float savedScale = mapScale, savedTarget = mapTargetScale, savedFactor = mapZoomFactor;
  void SetUp() override {
    map.allocate(100, 80);  // 1024 x 768 screen (headless presentation)
    mapScale = mapTargetScale = 1.0f;
    mapZoomFactor = 0.0f;
    mapViewHooks().gameState = [this] { return state; };
    mapViewHooks().shortRightClick = [this] { ++rightClicks; };
    mapDragState() = sMapDragState();
    map.startView();
    // Puts both the view and its target at the point, so a test starts with no glide pending.
    map.setViewPosition(2000, 2000);
  }
  void TearDown() override {
    // The hooks installed in SetUp capture this fixture, so they must be gone before it is
    // destroyed.
    mapViewHooks() = sMapViewHooks();
    mapDragState() = sMapDragState();
    mapScale = savedScale;
    mapTargetScale = savedTarget;
    mapZoomFactor = savedFactor;
  }
};

TEST_F(MapView, ZoomStepsAndTargetScale) {
  struct Case {
    float factorBefore, steps, factorAfter;
  };
  // A positive step lowers the factor: by 0.20 from 0.80, but only by 0.05 from 0.60. The last two
  // cases hold the ends of the range, 0 and 1. The case with -1 must stay last, since the target
  // scale checked after the loop belongs to factor 1.
  for (Case c : {Case{0.80f, 1, 0.60f}, Case{0.60f, 1, 0.55f}, Case{0.0f, 1, 0.0f}, Case{0.95f, -1, 1.0f}}) {
    mapZoomFactor = c.factorBefore;
    map.zoom(c.steps, 0, 0);
    EXPECT_NEAR(mapZoomFactor, c.factorAfter, 1e-6) << c.factorBefore;
  }
  EXPECT_FLOAT_EQ(mapTargetScale, 1024.0f / (100 * 83));  // the whole width fills the screen

  // About the pointer in state 7; no shift in other states.
  mapZoomFactor = 0.5f;
  map.zoom(0, 0, 0);
  // Cleared by hand so that a nonzero shift can only come from the next call.
  map.zoomShiftX = 0;
  map.zoom(-1, 100, 0);
  EXPECT_NE(map.zoomShiftX, 0.0f);
  state = 3;
  map.zoom(-1, 100, 0);
  EXPECT_EQ(map.zoomShiftX, 0.0f);
}

TEST_F(MapView, SmallGlideSpeedsAreRaised) {
  map.scrollBy(0, 0.05f, 1.0f);
  EXPECT_FLOAT_EQ(map.scrollVelocityY, 0.005f);
  // Brings the target back to the view; otherwise the previous scroll's gap would add to the next
  // one.
  map.setViewPosition(2000, 2000);
  map.scrollBy(0, -0.05f, 1.0f);
  EXPECT_FLOAT_EQ(map.scrollVelocityY, -0.1f);
  map.setViewPosition(2000, 2000);
  map.scrollBy(0.05f, 0, 1.0f);
  EXPECT_FLOAT_EQ(map.scrollVelocityX, 0.1f);
}

// A time step far longer than the glide must stop exactly on the target instead of overshooting,
// for position and scale alike.
TEST_F(MapView, AHundredSecondsLandsEverything) {
  mapZoomFactor = 0.5f;
  map.zoom(1, 0, 0);
  map.scrollBy(300, -200, 1.0f);
  map.update(100.0f);
  EXPECT_FLOAT_EQ(map.viewX, map.targetX);
  EXPECT_FLOAT_EQ(map.viewY, map.targetY);
  EXPECT_FLOAT_EQ(mapScale, mapTargetScale);
}

TEST_F(MapView, CentringLandsOnTheHexAtSixtyFramesASecond) {
  map.CenterAtHex(30, 20, false);
  // Hex (30, 20) lies at 2490, 1960 with a pitch of 83 by 98, and the view starts at 2000, 2000.
  // The loop allows two seconds and compares exactly, so stopping merely near the target would use
  // up all 120 frames.
  for (int frame = 0; frame < 120 && (map.viewX != 30 * 83 || map.viewY != 20 * 98); ++frame) map.update(1.0f / 60);
  EXPECT_FLOAT_EQ(map.viewX, 30 * 83);
  EXPECT_FLOAT_EQ(map.viewY, 20 * 98);
  state = 12;  // the camera gliding to the player's city ends in state 7
  int newState = -1;
  mapViewHooks().setGameState = [&](int s) { newState = s; };
  map.update(1.0f / 60);
  EXPECT_EQ(newState, 7);
}

TEST_F(MapView, CentringOutsideTheMapOnlyLogs) {
  vsk::startCoreServices();  // before the sink: starting them takes it back
  static std::vector<std::wstring>* sink;
  auto* lines = new std::vector<std::wstring>;
  // The sink lambda captures nothing and reaches the lines through this static pointer. The sink
  // is therefore removed before the vector is deleted.
  sink = lines;
  vsk::setLogSink([](std::wstring_view l) { sink->emplace_back(l); });
  const float x = map.targetX;
  map.CenterAtHex(-1, 3, false);
  vsk::setLogSink(nullptr);
  EXPECT_EQ(map.targetX, x);
  bool warned = false;
  for (const auto& l : *lines) warned = warned || l.find(L"(-1,3)") != std::wstring::npos;
  EXPECT_TRUE(warned);
  delete lines;
}

TEST_F(MapView, DraggingAndTheShortRightClick) {
  mapScale = mapTargetScale = 0.5f;
  map.update(0.0f);
  map.setViewPosition(3000, 3000);
  mapDragState().dragging = true;  // Ctrl doubles the drag
  mapDragState().ctrl = true;
  mapDragState().dx = -100;
  map.update(0.016f);
  // 100 pixels doubled by Ctrl and divided by the scale 0.5 make 400 map units, against the sign
  // of dx: 3000 becomes 3400. The target stays behind at 3000 in this frame.
  EXPECT_FLOAT_EQ(map.viewX, 3400);
  EXPECT_FLOAT_EQ(map.targetX, 3000);

  struct Case {
    int dx, st, clicks;
  };
  // A release counts as a click when the drag stayed under 10 pixels either way and the state is 7
  // or 8. The released flag is used up even when no click results.
  for (Case c : {Case{5, 7, 1}, Case{10, 7, 0}, Case{5, 3, 0}, Case{-9, 8, 1}}) {
    rightClicks = 0;
    state = c.st;
    mapDragState() = sMapDragState();
    mapDragState().released = true;
    mapDragState().dx = c.dx;
    map.update(0.016f);
    EXPECT_EQ(rightClicks, c.clicks) << c.dx << " " << c.st;
    EXPECT_FALSE(mapDragState().released);
  }
}

TEST_F(MapView, BoundsCollapseWhenTheMapIsNarrowerThanTheScreen) {
  cMap small;
  small.allocate(5, 4);
  mapScale = 1.0f;
  mapTargetScale = 0.5f;
  // At scale 0.5 the screen spans 2048 by 1536 map units, while a 5 by 4 map covers only about 415
  // by 392. The long step lets the scale land first.
  small.update(100.0f);
  EXPECT_EQ(small.minViewX, small.maxViewX);
  EXPECT_EQ(small.minViewY, small.maxViewY);
}

TEST_F(MapView, MinimapFitsItsAreaAndFramesTheView) {
  vsk::gfx::RecordingRenderer r;
  r.textureSize = 500;  // a 500 x 500 picture
  vsk::gfx::setRenderer(&r);
  const vsk::sGuiLayoutRect saved = vsk::guiLayout().rects[315];
  vsk::guiLayout().rects[315] = {824, 604, 192, 156};
  map.loadMinimap(L"minimap.png");  // 100 x 80: wider than tall
  EXPECT_EQ(map.minimapPictureWidth, 500);
  EXPECT_EQ(map.minimapPictureHeight, 400);
  // The 100 by 80 map uses 500 by 400 of the square picture. Width is the tighter fit, 192 / 500 =
  // 0.384, which makes the height 153.6, cut to 153, and centring it in 156 moves y from 604 to
  // 605.
  EXPECT_NEAR(map.minimapScale, 192.0f / 500, 1e-6);
  EXPECT_EQ(map.minimapRect.x, 824);
  EXPECT_EQ(map.minimapRect.y, 605);
  EXPECT_EQ(map.minimapRect.h, 153);

  cMap tall;
  tall.allocate(40, 80);
  tall.loadMinimap(L"minimap.png");
  // Here height is the limit: 156 / 500 = 0.312, and 250 * 0.312 gives the width 78.
  EXPECT_EQ(tall.minimapPictureHeight, 500);
  EXPECT_EQ(tall.minimapPictureWidth, 250);
  EXPECT_EQ(tall.minimapRect.h, 156);
  EXPECT_EQ(tall.minimapRect.w, 78);

  map.setViewPosition(4150, 3920);
  for (const auto& p : map.minimapFrame) {
    EXPECT_GE(p.x, 824);
    EXPECT_LE(p.x, 824 + 192);
  }
  // The first and fifth points coincide, so the frame is a closed outline.
  EXPECT_FLOAT_EQ(map.minimapFrame[0].x, map.minimapFrame[4].x);
  vsk::guiLayout().rects[315] = saved;
  vsk::releaseGameTextures();
  // The renderer is a local of this test and must be unregistered before it goes out of scope.
  vsk::gfx::setRenderer(nullptr);
}

// There is one pending request, not a queue: the second call replaces the first together with its
// flag, and taking it leaves nothing for the next take.
TEST_F(MapView, ARequestFromAnotherThreadIsTakenOnceLatestWins) {
  requestMapCentring(5, 6, false);
  requestMapCentring(30, 20, true);
  int c = 0, r = 0;
  bool f = false;
  ASSERT_TRUE(takeMapCentringRequest(c, r, f));
  EXPECT_EQ(std::make_pair(c, r), std::make_pair(30, 20));
  EXPECT_TRUE(f);
  EXPECT_FALSE(takeMapCentringRequest(c, r, f));
}

TEST_F(MapView, ScrollingByEdgesFollowsTheView) {
  // An edge or arrow key feeds the target every frame; one call moves one step.
  map.scrollBy(400, 0, 1.0f);
  map.update(0.01f);  // step 200 of the 400 gap
  EXPECT_FLOAT_EQ(map.viewX, 2200);
  // The target is pulled back from 2400 to where the view got, so the rest of the gap is dropped
  // and the next update does not move.
  EXPECT_FLOAT_EQ(map.targetX, 2200);
  map.update(0.01f);
  EXPECT_FLOAT_EQ(map.viewX, 2200);
}

// The frame visits only the cells around the view and draws each once.
TEST_F(MapView, AFrameVisitsOnlyTheWindowAroundTheView) {
  vsk::gfx::RecordingRenderer r;
  vsk::gfx::setRenderer(&r);
  vsk::sharedTexture(vsk::texture_slot::kTerrain).load(L"terrain.png", cTexture::kFromFile, 1);
  for (cHex& h : map.hexes) h.terrain = kTerrainWater;
  map.setViewPosition(4000, 3500);
  // Forgets anything recorded during setup, so only the calls of this draw are counted.
  r.calls.clear();
  vsk::gfx::mapBatch().begin();
  map.draw();
  vsk::gfx::mapBatch().end();
  std::set<std::pair<float, float>> at;
  // Screen x of column 0 at scale 1: half the 1024 screen minus the view's 4000, that is -3488.
  // Each sprite must lie a whole number of 83-wide columns from it.
  const int originX = static_cast<int>(1024 / 2.0 - 4000);
  int drawn = 0;
  for (const std::wstring& c : r.calls) {
    float x = 0, y = 0;
    if (std::swscanf(c.c_str(), L"sprite terrain.png at %f,%f", &x, &y) != 2) continue;
    ++drawn;
    at.insert({x, y});
    const int column = static_cast<int>(x) - originX;
    EXPECT_EQ(column % 83, 0) << c;
  }
  // A cell drawn twice at one position would raise drawn but not the set.
  EXPECT_EQ(drawn, static_cast<int>(at.size()));  // one water cell per hex
  // 28 x 11 drawing window at scale 1: columns ref - 14 .. ref + 15, rows ref - 6 .. ref + 6.
  EXPECT_EQ(map.drawColumns, 28);
  EXPECT_EQ(map.drawRows, 11);
  EXPECT_EQ(drawn, 30 * 13);
  vsk::releaseGameTextures();
  vsk::gfx::setRenderer(nullptr);
}

}  // namespace
