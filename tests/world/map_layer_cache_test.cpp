// The map's kept picture of its static pieces: made once the same pieces come
// twice, copied while they stay, drawn afresh when a hex or the view changes,
// and what it shows plus what is drawn over it is what a fresh frame draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/settings.h"
#include "framework/skins.h"
#include "framework/textures.h"
#include "platform/recording_renderer.h"
#include "support/world_picture.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/map_drawing.h"

namespace {

using vsk::test::WorldPicture;
using Calls = std::vector<std::wstring>;

bool startsWith(const std::wstring& s, const std::wstring& prefix) { return s.rfind(prefix, 0) == 0; }

struct MapLayerCache : ::testing::Test {
  vsk::gfx::RecordingRenderer r;
  vsk::sSettings savedSettings = vsk::settings();
  sMapDrawContext savedContext = mapDrawContext();
  float savedScale = mapScale, savedTarget = mapTargetScale, savedFactor = mapZoomFactor;
  WorldPicture w{{{.alliance = 1}, {.alliance = 2}},
                 "p1 f1 ~  m2 p2\n"
                 "h1 p1= p2= ~  s2\n"
                 "~  d1 r2 p2 p2\n"};

  void SetUp() override {
    vsk::gfx::setRenderer(&r);
    const std::pair<int, const wchar_t*> pictures[] = {{vsk::texture_slot::kTerrain, L"terrain"},
                                                       {vsk::texture_slot::kOthers, L"others"},
                                                       {vsk::texture_slot::kDecorations, L"deco"},
                                                       {vsk::texture_slot::kGui, L"gui"}};
    for (const auto& [slot, name] : pictures) vsk::sharedTexture(slot).load(name, cTexture::kFromFile, 1);
    vsk::resetSpriteDepths(vsk::mapSkin().depth);
    // The shipped order of the layers: borders and the grid in front of the
    // cities' keys, the marks in front of the ownership colours.
    const int keys[18] = {0, 3, 6, 6, 6, 10, 10, 12, 14, 15, 24, 18, 20, 26, 30, 34, 16, 28};
    for (int i = 0; i < 18; ++i) {
      vsk::mapSkin().depth[static_cast<std::size_t>(i)].key = keys[i];
      vsk::mapSkin().depth[static_cast<std::size_t>(i)].depth = static_cast<float>(39 - keys[i]) / 100.0f + 0.6f;
    }
    vsk::settings().showGrid = true;
    vsk::settings().showWeather = true;
    vsk::settings().ownershipMode = 1;
    mapScale = mapTargetScale = 1.0f;
    mapZoomFactor = 0.0f;
    w.map.startView();
    w.map.setViewPosition(200, 150);
    w.country(1).colors[0] = 0xFF0000C0;
    w.country(2).colors[0] = 0xFFC00000;
    w.hex(1, 1).marks = 1;  // a mark: drawn over the picture every frame
    w.hex(1, 1).markValue = -1;
  }
  void TearDown() override {
    vsk::settings() = savedSettings;
    mapDrawContext() = savedContext;
    mapScale = savedScale;
    mapTargetScale = savedTarget;
    mapZoomFactor = savedFactor;
    vsk::releaseGameTextures();
    vsk::gfx::setRenderer(nullptr);
  }
  Calls frame() {
    r.calls.clear();
    vsk::gfx::mapBatch().begin();
    w.map.draw();
    vsk::gfx::mapBatch().end();
    return r.calls;
  }
  // The pictures' contents as drawn into them, kept across frames.
  std::map<std::wstring, Calls> pictures;
  // A frame's calls with every copy of a kept picture replaced by what was
  // drawn into it: what the screen shows, as a fresh frame would draw it.
  Calls shown(const Calls& calls) {
    Calls screen;
    Calls* into = &screen;
    bool fillNext = false;
    for (const std::wstring& c : calls) {
      if (startsWith(c, L"create target")) continue;
      if (fillNext) {
        fillNext = false;
        EXPECT_EQ(c, L"fill 0,0-1024,768 FF000000") << "a picture starts as the clear colour";
        continue;
      }
      if (startsWith(c, L"target <")) {
        into = &pictures[c.substr(7)];
        into->clear();
        fillNext = true;
        continue;
      }
      if (c == L"target screen") {
        into = &screen;
        continue;
      }
      if (startsWith(c, L"sprite <target")) {
        const std::wstring name = c.substr(7, c.find(L'>') - 6);
        EXPECT_TRUE(into->empty()) << "a picture is the first thing drawn";
        const Calls inside = pictures[name];
        into->insert(into->end(), inside.begin(), inside.end());
        continue;
      }
      into->push_back(c);
    }
    return screen;
  }
  static int copies(const Calls& calls) {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::wstring& c) { return startsWith(c, L"sprite <target"); }));
  }
  // Frames after a change: the first afresh, then each shows what a fresh
  // frame draws; from the third on the whole map is one copy.
  void expectFreshThenKept(const char* what) {
    SCOPED_TRACE(what);
    const Calls fresh = frame();
    EXPECT_EQ(copies(fresh), 0) << "the first frame after a change is drawn afresh";
    const long made = w.map.keptPictures.wholeMade();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shown(frame()), fresh) << "frame " << i + 2;
    EXPECT_EQ(w.map.keptPictures.wholeMade(), made + 1);
    EXPECT_EQ(frame().size(), 1u) << "an unchanged map is one copy";
  }
};

// Drawn by the floating texts' hook on hex (1, 1): a piece that moves every
// frame, as an animation does.
struct MovingPiece {
  int step = 0;
  void install() {
    mapDrawContext().drawFlyingTexts = [this](const cHex& h, float x, float y) {
      if (h.x != 1 || h.y != 1) return;
      static RecordingTex moving(L"moving", 8, 8);
      vsk::gfx::mapBatch().drawSprite(&moving, nullptr, {x + static_cast<float>(step++ % 20), y}, 0.5f, vsk::gfx::kWhite);
    };
  }
  using RecordingTex = vsk::gfx::RecordingRenderer::Tex;
};

TEST_F(MapLayerCache, AnUnchangedMapIsOneCopyAndShowsWhatAFreshFrameDraws) {
  expectFreshThenKept("first frames");
  EXPECT_EQ(w.map.keptPictures.made(), 1);
  const long reused = w.map.keptPictures.wholeReused();
  EXPECT_EQ(frame().size(), 1u);
  EXPECT_EQ(w.map.keptPictures.wholeReused(), reused + 1);
  EXPECT_EQ(w.map.keptPictures.wholeMade(), 1) << "made once while nothing changes";
  // The mark goes: the next frame is drawn over the static picture, which
  // stays, and the map is soon one copy again.
  w.hex(1, 1).marks = 0;
  const Calls next = frame();
  EXPECT_EQ(copies(next), 1);
  frame();
  EXPECT_EQ(frame().size(), 1u);
  EXPECT_EQ(w.map.keptPictures.made(), 1);
}

TEST_F(MapLayerCache, WhatMovesIsDrawnOverTheStaticPictureEachFrame) {
  MovingPiece moving;
  moving.install();
  shown(frame());
  shown(frame());  // makes the static picture
  for (int i = 0; i < 3; ++i) {
    const Calls calls = frame();
    EXPECT_EQ(copies(calls), 1) << "the static picture, never the whole";
    EXPECT_TRUE(startsWith(calls.front(), L"sprite <target"));
    const Calls expanded = shown(calls);
    EXPECT_GT(expanded.size(), 3 * calls.size()) << "the static pieces are not drawn again";
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::wstring& c) { return startsWith(c, L"sprite moving"); }), 1);
  }
  EXPECT_EQ(w.map.keptPictures.wholeMade(), 0);
  // What a fresh frame draws, for the same step of the moving piece.
  const Calls kept = shown(frame());
  w.map.keptPictures.drop();
  --moving.step;
  EXPECT_EQ(frame(), kept);
}

// A blinking counter alternates between two looks, each for a few frames:
// both looks are kept, and once they are, every frame is one copy.
TEST_F(MapLayerCache, BothLooksOfABlinkingCounterAreKept) {
  int frameNumber = 0;
  static vsk::gfx::RecordingRenderer::Tex counter(L"counter", 8, 8);
  mapDrawContext().drawFlyingTexts = [&frameNumber](const cHex& h, float x, float y) {
    if (h.x == 1 && h.y == 1)
      vsk::gfx::mapBatch().drawSprite(&counter, nullptr, {x, y + (frameNumber / 3 % 2 ? 4.0f : 0.0f)}, 0.5f,
                                      vsk::gfx::kWhite);
  };
  for (; frameNumber < 12; ++frameNumber) shown(frame());
  EXPECT_EQ(w.map.keptPictures.wholeMade(), 2);
  for (; frameNumber < 24; ++frameNumber) {
    const Calls calls = frame();
    EXPECT_EQ(calls.size(), 1u) << "frame " << frameNumber;
    EXPECT_EQ(copies(calls), 1);
  }
  EXPECT_EQ(w.map.keptPictures.wholeMade(), 2);
}

TEST_F(MapLayerCache, AChangeOfWhatTheStaticPiecesShowDrawsAfresh) {
  const struct {
    const char* what;
    std::function<void(MapLayerCache&)> change;
  } cases[] = {
      {"terrain", [](MapLayerCache& f) { f.w.hex(0, 0).terrain = kTerrainForest; }},
      {"control", [](MapLayerCache& f) { f.w.hex(1, 0).controller = 2; }},
      {"weather", [](MapLayerCache& f) { f.w.hex(4, 1).weather = kWeatherSnow; }},
      {"railroad", [](MapLayerCache& f) { f.w.hex(2, 1).railroad = 0x80 | 0x04; }},
      {"decoration",
       [](MapLayerCache& f) {
         f.w.map.decorations.assign(f.w.map.hexes.size(), sEyecandy{});
         sEyecandy& d = f.w.map.decorations[1];
         d.fairX = 167;
         d.depth = 0.9f;
       }},
      {"country colour", [](MapLayerCache& f) { f.w.country(2).colors[0] = 0xFF123456; }},
      {"view", [](MapLayerCache& f) { f.w.map.setViewPosition(220, 150); }},
      {"setting", [](MapLayerCache&) { vsk::settings().showGrid = false; }},
      {"skin picture",
       [](MapLayerCache&) { vsk::sharedTexture(vsk::texture_slot::kTerrain).load(L"terrain2", cTexture::kFromFile, 1); }},
  };
  expectFreshThenKept("start");
  for (const auto& c : cases) {
    c.change(*this);
    expectFreshThenKept(c.what);
  }
}

TEST_F(MapLayerCache, WithoutRenderTargetsEveryFrameIsDrawnAfresh) {
  r.targets = false;
  const Calls first = frame();
  EXPECT_EQ(frame(), first);
  EXPECT_EQ(frame(), first);
  EXPECT_FALSE(w.map.keptPictures.kept());
  EXPECT_EQ(w.map.keptPictures.wholeMade(), 0);
}

// Where the renderer moves kept pictures, a scroll copies the static picture
// moved into a second one and draws only the strip it uncovers (here empty
// of hexes: the small map lies inside the screen) before what lies over it.
TEST_F(MapLayerCache, AScrollMovesTheStaticPictureWhereTheRendererMovesPictures) {
  r.moves = true;
  auto sprites = [](const Calls& calls) {
    return std::count_if(calls.begin(), calls.end(), [](const std::wstring& c) { return startsWith(c, L"sprite"); });
  };
  const Calls fresh = frame();
  EXPECT_EQ(copies(fresh), 1) << "a picture a scroll can move is made at once";
  w.map.setViewPosition(207, 147);
  const Calls scrolled = frame();
  EXPECT_EQ(w.map.keptPictures.moved(), 1);
  EXPECT_TRUE(std::any_of(scrolled.begin(), scrolled.end(),
                          [](const std::wstring& c) { return startsWith(c, L"sprite <target 1> at -7,3 "); }))
      << "the old picture, moved by the scroll";
  EXPECT_NE(std::find(scrolled.begin(), scrolled.end(), L"clip 1017,0-1024,768"), scrolled.end()) << "the uncovered column";
  EXPECT_NE(std::find(scrolled.begin(), scrolled.end(), L"clip 0,0-1017,3"), scrolled.end()) << "the uncovered row";
  EXPECT_LT(sprites(scrolled) * 3, sprites(fresh)) << "the static pieces are not drawn again";
  // Back where it was, the moved picture moves back.
  w.map.setViewPosition(200, 150);
  frame();
  EXPECT_EQ(w.map.keptPictures.moved(), 2);
  EXPECT_EQ(w.map.keptPictures.made(), 1);
}

// A piece drawn afresh behind the picture's pieces (here the fog of war over
// the grid's depth) ends the picture where it begins: what lies in front of
// it is drawn over, so the order of a fresh frame holds.
TEST_F(MapLayerCache, APieceBetweenTheStaticLayersShortensThePicture) {
  expectFreshThenKept("no fog");
  vsk::settings().showFOW = true;
  mapDrawContext().fogOfWar = true;
  mapDrawContext().viewerId = 1;
  for (cHex& h : w.map.hexes) h.visibility = 0;
  expectFreshThenKept("fog on the enemy's hexes");
}

}  // namespace
