// The map's kept picture of its static pieces: made once the same pieces come
// twice, copied while they stay, drawn afresh when a hex or the view changes,
// and what it shows plus what is drawn over it is what a fresh frame draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
  static bool copiesThePicture(const Calls& calls) {
    return std::any_of(calls.begin(), calls.end(), [](const std::wstring& c) { return startsWith(c, L"sprite <target"); });
  }
  // What a frame that made the picture drew into it, then what a frame that
  // copied it drew over it: together, a fresh frame's calls.
  static Calls pictureThenOver(const Calls& making, const Calls& copying) {
    Calls out;
    auto in = std::find_if(making.begin(), making.end(), [](const std::wstring& c) { return startsWith(c, L"target <target"); });
    auto back = std::find(making.begin(), making.end(), std::wstring(L"target screen"));
    EXPECT_TRUE(in != making.end() && back != making.end());
    if (in == making.end() || back == making.end()) return out;
    EXPECT_TRUE(startsWith(*(in + 1), L"fill 0,0-1024,768 FF000000")) << "the picture starts as the frame's clear colour";
    out.assign(in + 2, back);
    auto copy = std::find_if(copying.begin(), copying.end(), [](const std::wstring& c) { return startsWith(c, L"sprite <target"); });
    EXPECT_TRUE(copy == copying.begin()) << "the picture is drawn first";
    if (copy != copying.end()) out.insert(out.end(), copy + 1, copying.end());
    return out;
  }
  // Three frames after a change: afresh, making the picture, copying it;
  // the picture and what is drawn over it equal the fresh frame.
  void expectFreshThenKept(const char* what) {
    SCOPED_TRACE(what);
    const Calls fresh = frame();
    EXPECT_FALSE(copiesThePicture(fresh)) << "the first frame after a change is drawn afresh";
    const Calls making = frame();
    const Calls copying = frame();
    EXPECT_EQ(pictureThenOver(making, copying), fresh);
    EXPECT_LT(copying.size(), fresh.size() / 2) << "the kept picture spares the static pieces";
  }
};

TEST_F(MapLayerCache, ThePictureAndWhatIsDrawnOverItEqualAFreshFrame) {
  expectFreshThenKept("first frames");
  EXPECT_EQ(w.map.staticLayer.made(), 1);
  const long reused = w.map.staticLayer.reused();
  const Calls again = frame();
  EXPECT_TRUE(copiesThePicture(again));
  EXPECT_EQ(w.map.staticLayer.reused(), reused + 1);
  EXPECT_EQ(w.map.staticLayer.made(), 1) << "made once while nothing changes";
  // The mark lies over the picture: it comes and goes without a new picture.
  w.hex(1, 1).marks = 0;
  EXPECT_TRUE(copiesThePicture(frame()));
  EXPECT_EQ(w.map.staticLayer.made(), 1);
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
  EXPECT_FALSE(w.map.staticLayer.kept());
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
