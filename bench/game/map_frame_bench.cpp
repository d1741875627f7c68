// The map's drawing: a whole frame of the bundled scenario at the zoom that
// shows the whole map (every hex, mode 0, a unit on every fourth land hex)
// and at scale 1, into a renderer that only counts; the minimap's ownership
// layer; loading and parsing both skins.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/fatal.h"
#include "core/services.h"
#include "framework/settings.h"
#include "framework/skins.h"
#include "framework/textures.h"
#include "game/dev_start.h"
#include "game/gra.h"
#include "platform/gfx.h"
#include "support/drop_log.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/map.h"

namespace fs = std::filesystem;

namespace {

class PixelTexture : public vsk::gfx::Texture {
 public:
  PixelTexture(int w, int h) : w_(w), h_(h), pixels_(static_cast<std::size_t>(w) * h) {}
  int width() const override { return w_; }
  int height() const override { return h_; }
  std::uint32_t* lock(int& pitch) override {
    pitch = w_;
    return pixels_.data();
  }

 private:
  int w_, h_;
  std::vector<std::uint32_t> pixels_;
};

// Counts what it is asked to draw; pictures are large enough for every atlas
// cell, made textures keep their pixels.
class CountingRenderer : public vsk::gfx::Renderer {
 public:
  std::shared_ptr<vsk::gfx::Texture> loadTexture(std::wstring_view) override {
    return std::make_shared<PixelTexture>(1, 4096);
  }
  std::shared_ptr<vsk::gfx::Texture> createTexture(int w, int h) override { return std::make_shared<PixelTexture>(w, h); }
  void drawSprite(const vsk::gfx::Texture*, const vsk::gfx::Rect*, vsk::gfx::PointF, float, vsk::gfx::Color,
                  const vsk::gfx::Transform*) override {
    ++sprites;
  }
  void drawLineStrip(const vsk::gfx::PointF*, int, vsk::gfx::Color, float) override { ++lines; }
  void fillRect(const vsk::gfx::Rect&, vsk::gfx::Color) override {}
  void drawText(int, std::wstring_view, const vsk::gfx::Rect&, std::uint32_t, vsk::gfx::Color) override { ++texts; }
  vsk::gfx::Rect measureText(int, std::wstring_view, const vsk::gfx::Rect& b, std::uint32_t) override { return b; }
  int screenWidth() const override { return 1024; }
  int screenHeight() const override { return 768; }
  long sprites = 0, lines = 0, texts = 0;
};

fs::path sourceDir() {
  const char* root = std::getenv("VSK_SOURCE_DIR");
  return fs::path(root ? root : VSK_SOURCE_DIR);
}

// The bundled scenario with both skins loaded from the repository.
struct MapFrame {
  CountingRenderer r;
  std::unique_ptr<cGra> game;
  fs::path old = fs::current_path();
  MapFrame() {
    vsk::startCoreServices();
    vsk::setLogSink(&vsk::test::dropLogLine);
    vsk::gfx::setRenderer(&r);
    fs::current_path(sourceDir());
    game.reset(buildScenarioGame("data/scenarios/Europe1939", L"Europe1939"));
    vsk::loadMapSkin(L"Normal");
    vsk::loadUnitSkin(L"Counters");
    // Every text style drawn, as with the device's fonts made.
    int font = 300;
    for (auto& kind : vsk::unitSkin().sets)
      for (auto& set : kind)
        for (auto& s : set.styles) s.font = font++;
    for (auto& block : vsk::mapSkin().blocks)
      for (auto& s : block.texts) s.font = font++;
    cMap& map = *game->map;
    int landHexes = 0;
    for (cHex& h : map.hexes) {
      if (!h.isLand() || h.unit || landHexes++ % 4 != 0) continue;
      auto* u = new cJednostkaLadowa();
      u->countryId = h.controller > 0 ? h.controller : 1;
      u->setType(landHexes % 7 == 0 ? 5 : 0);
      u->level = 2;
      u->strength = 10;
      u->visibility = 5;
      u->hexX = h.x;
      u->hexY = h.y;
      u->name = L"1st Infantry";
      h.unit = u;
      game->landUnits.push_back(u);
    }
    map.loadMinimap(L"data\\scenarios\\Europe1939\\minimap.png");
    map.startView();
    map.update(100.0f);
  }
  ~MapFrame() {
    game.reset();
    vsk::releaseGameTextures();
    fs::current_path(old);
    vsk::gfx::setRenderer(nullptr);
  }
  void zoomTo(float factor) {
    mapZoomFactor = factor;
    game->map->zoom(0, 0, 0);
    game->map->update(100.0f);
    game->map->CenterAtHex(game->map->width / 2, game->map->height / 2, false);
    game->map->update(100.0f);
  }
};

void frames(benchmark::State& state, float zoomFactor) {
  MapFrame f;
  f.zoomTo(zoomFactor);
  for (auto _ : state) f.game->render(0.016f);
  state.counters["sprites"] = benchmark::Counter(static_cast<double>(f.r.sprites), benchmark::Counter::kAvgIterations);
  state.counters["texts"] = benchmark::Counter(static_cast<double>(f.r.texts), benchmark::Counter::kAvgIterations);
  state.counters["scale"] = mapScale;
}

void BM_MapFrameWholeMap(benchmark::State& state) { frames(state, 1.0f); }
BENCHMARK(BM_MapFrameWholeMap)->Unit(benchmark::kMillisecond);

void BM_MapFrameScaleOne(benchmark::State& state) { frames(state, 0.0f); }
BENCHMARK(BM_MapFrameScaleOne)->Unit(benchmark::kMillisecond);

void BM_UpdateMinimapTexture(benchmark::State& state) {
  MapFrame f;
  vsk::settings().minimapOwnershipMode = 1;
  // The bundled picture is 500 x 400; the counting renderer's pictures have
  // no size, so the layer gets the picture's.
  cMap& map = *f.game->map;
  vsk::sharedTexture(vsk::texture_slot::kMapPicture).create(500, 400);
  map.minimapPictureWidth = 500;
  map.minimapPictureHeight = 400;
  for (auto _ : state) map.updateMinimapTexture();
  vsk::settings().minimapOwnershipMode = 0;
}
BENCHMARK(BM_UpdateMinimapTexture)->Unit(benchmark::kMillisecond);

void BM_LoadBothSkins(benchmark::State& state) {
  MapFrame f;
  for (auto _ : state) {
    vsk::loadMapSkin(L"Normal");
    vsk::loadUnitSkin(L"Counters");
  }
}
BENCHMARK(BM_LoadBothSkins)->Unit(benchmark::kMillisecond);

}  // namespace
