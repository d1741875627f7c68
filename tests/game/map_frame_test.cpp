// One frame of the bundled scenario's map: the developer start's game
// centred on Berlin at scale 1 draws only the cells around the view, each
// once, and the batch hands them to the renderer in depth order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <unistd.h>

#include "core/ini.h"
#include "core/paths.h"
#include "core/text.h"
#include "framework/framework.h"
#include "platform/app.h"
#include "platform/presentation.h"
#include "framework/frame_presentation.h"
#include "framework/settings.h"
#include "framework/skins.h"
#include "framework/textures.h"
#include "game/dev_start.h"
#include "game/gra.h"
#include "game_fixture.h"
#include "platform/recording_renderer.h"
#include "support/europe1939.h"
#include "world/map.h"

namespace {

TEST(MapFrame, Europe1939CentredOnBerlinDrawsTheWindowOnceInDepthOrder) {
  vsk::test::LogCapture log;
  vsk::gfx::RecordingRenderer r;
  vsk::gfx::setRenderer(&r);
  const float savedScale = mapScale, savedTarget = mapTargetScale, savedFactor = mapZoomFactor;
  const auto savedDepth = vsk::mapSkin().depth;
  std::string depths;
  ASSERT_TRUE(vsk::readWholeFile(vsk::test::europe1939Folder() / "../../gfx/[MapSkin]Normal/sprites_depth.csv", depths));
  vsk::parseSpriteDepths(depths, vsk::mapSkin().depth);
  vsk::sharedTexture(vsk::texture_slot::kTerrain).load(L"terrain.png", cTexture::kFromFile, 1);
  vsk::sharedTexture(vsk::texture_slot::kOthers).load(L"others.png", cTexture::kFromFile, 1);
  {
    std::unique_ptr<cGra> game(buildScenarioGame(vsk::test::europe1939Folder(), L"Europe1939"));
    cMap& map = *game->map;
    mapZoomFactor = 0;
    map.startView();
    map.update(100.0f);
    map.CenterAtHex(42, 34, false);  // Berlin
    map.update(100.0f);
    ASSERT_FLOAT_EQ(mapScale, 1.0f);
    r.calls.clear();
    game->render(0.016f);

    // Columns refColumn - 14 .. + 15 and rows refRow - 6 .. + 6 around
    // the view at (3486, 3332): reference (40, 32).
    const int originX = 512 - 3486, originY = 384 - 3332;
    std::set<std::pair<int, int>> cells;
    int bases = 0;
    float last = 2.0f;
    bool ordered = true;
    for (const std::wstring& c : r.calls) {
      float x = 0, y = 0, z = 0;
      wchar_t name[32] = {};
      if (std::swscanf(c.c_str(), L"sprite %31ls at %f,%f z%f", name, &x, &y, &z) != 4) continue;
      if (std::wstring(name) == L"<created>") break;  // the minimap after the map
      ordered = ordered && z <= last;
      last = z;
      if (std::wstring(name) != L"terrain.png") continue;
      const int column = (static_cast<int>(x) - originX) / 83;
      const int row = (static_cast<int>(y) - originY - (column % 2 == 0 ? 49 : 0)) / 98;
      cells.insert({column, row});
      if (z > 0.9f) ++bases;  // the water and land bases lie deepest, one per hex
    }
    EXPECT_TRUE(ordered);
    EXPECT_EQ(bases, static_cast<int>(cells.size()));
    EXPECT_EQ(cells.size(), 30u * 13u);
    EXPECT_EQ(*cells.begin(), std::make_pair(26, 26));
    EXPECT_EQ(*cells.rbegin(), std::make_pair(55, 38));
  }
  vsk::releaseGameTextures();
  vsk::mapSkin().depth = savedDepth;
  mapScale = savedScale;
  mapTargetScale = savedTarget;
  mapZoomFactor = savedFactor;
  vsk::gfx::setRenderer(nullptr);
}

// What the loader asks of the screen for the game it builds reaches that
// game's map: the minimap picture, and the sprite sets and city block of the
// map's zoom.
TEST(MapFrame, TheLoadersMinimapAndZoomGraphicsReachTheGame) {
  vsk::gfx::RecordingRenderer r;
  r.textureSize = 500;
  vsk::gfx::setRenderer(&r);
  const float savedScale = mapScale;
  const vsk::sUnitSkin savedUnits = vsk::unitSkin();
  const vsk::sMapSkin savedMap = vsk::mapSkin();
  {
    cGra game;
    game.setMap(vsk::test::makeMap(100, 80, 1));
    vsk::FramePresentation screen;
    screen.loadMinimap(L"data\\scenarios\\Europe1939/minimap.png");
    EXPECT_EQ(game.map->minimapPictureWidth, 500);
    EXPECT_EQ(game.map->minimapPictureHeight, 400);

    auto& land = vsk::unitSkin().sets[vsk::kLandUnits];
    land[0].threshold = 1000;
    land[1].threshold = 50;
    land[2].threshold = 20;
    vsk::mapSkin().blocks[0].threshold = 1000;
    vsk::mapSkin().blocks[1].threshold = 40;
    vsk::mapSkin().blocks[2].threshold = 10;
    vsk::settings().dynamicAppearance = true;
    mapScale = 0.3f;  // zoom 30
    screen.selectZoomGraphics();
    EXPECT_EQ(vsk::unitSkin().current[vsk::kLandUnits], 1);
    EXPECT_EQ(vsk::mapSkin().currentBlock, 1);
  }
  vsk::unitSkin() = savedUnits;
  vsk::mapSkin() = savedMap;
  mapScale = savedScale;
  vsk::releaseGameTextures();
  vsk::gfx::setRenderer(nullptr);
}

// The map of a shown game starts at the zoom "Settings.ini" keeps
// ("MapDisplay/Zoom" / 100), clamped into the zoom range (the whole map's
// width on the screen up to the largest start scale); the wheel can come
// back to a start above 1, and the end of the game stores the zoom it had.
TEST(MapZoom, TheSettingsZoomIsClampedIntoTheZoomRangeAndStoredBack) {
  namespace fs = std::filesystem;
  vsk::test::LogCapture log;
  // A working folder and user folder of the test's own under the system's
  // temporary folder, given back with the settings and the view however the
  // test ends.
  struct Scratch {
    const float scale = mapScale, target = mapTargetScale, factor = mapZoomFactor;
    const vsk::sSettings settings = vsk::settings();
    const fs::path oldDir = fs::current_path();
    const char* home = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> oldHome = home ? std::optional<std::string>(home) : std::nullopt;
    const fs::path root = fs::temp_directory_path() / ("vsk_map_zoom_test_" + std::to_string(::getpid()));
    Scratch() {
      fs::remove_all(root);
      fs::create_directories(root / "work");
      fs::create_directories(root / "home" / "Voskara");
      setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
      fs::current_path(root / "work");
    }
    ~Scratch() {
      fs::current_path(oldDir);
      if (oldHome) setenv("XDG_DATA_HOME", oldHome->c_str(), 1);
      else unsetenv("XDG_DATA_HOME");
      vsk::settings() = settings;
      mapScale = scale;
      mapTargetScale = target;
      mapZoomFactor = factor;
      std::error_code ignored;
      fs::remove_all(root, ignored);
    }
  } scratch;
  const fs::path file = scratch.root / "home" / "Voskara" / "Settings.ini";
  auto startWith = [&](const std::string& zoom) {
    ASSERT_TRUE(vsk::writeWholeFile(file, "[MapDisplay]\r\nZoom = " + zoom + "\r\n"));
    vsk::loadSettings();
  };
  {
    std::unique_ptr<cGra> game(buildScenarioGame(vsk::test::europe1939Folder(), L"Europe1939"));
    cMap& map = *game->map;
    const float widest = 1024.0f / static_cast<float>(map.width * cMap::kHexWidth);
    struct Case {
      const char* zoom;
      float scale;
    };
    for (Case c : {Case{"5", widest}, Case{"1000", cMap::kMaxStartScale}, Case{"100000", 1.0f}, Case{"75", 0.75f},
                   Case{"150", 1.5f}}) {
      startWith(c.zoom);
      map.startViewAtScale(vsk::settings().zoomFactor);  // as the developer start does
      map.update(100.0f);
      EXPECT_FLOAT_EQ(mapScale, c.scale) << c.zoom;
      EXPECT_FLOAT_EQ(mapTargetScale, c.scale) << c.zoom;
    }
    game->temp.currentCountry = game->countries[0];  // its stored view reads as fully in, not as none
    game->storeViewOfCurrentCountry();
    EXPECT_EQ(game->countries[0]->savedViewZoom, 0.0f);
    map.zoom(-1, 0, 0);
    map.update(100.0f);
    EXPECT_LT(mapScale, 1.5f);
    map.zoom(1, 0, 0);
    map.zoom(1, 0, 0);  // no further in than the start
    map.update(100.0f);
    EXPECT_NEAR(mapScale, 1.5f, 1e-4f);
    map.zoom(-1, 0, 0);
    map.update(100.0f);
  }
  std::string text;
  ASSERT_TRUE(vsk::readWholeFile(file, text));
  const int percent = static_cast<int>(std::ceil(mapTargetScale * 100.0f - 1e-3f));
  EXPECT_LT(percent, 150);
  EXPECT_NE(text.find("Zoom = " + std::to_string(percent) + "\r\n"), std::string::npos) << text;
  EXPECT_TRUE(log.contains(L"Saving settings"));
}

// The developer start of the bundled scenario as the program makes it (the
// framework's presentation, the source tree as the working folder) on a
// recording renderer; the game and what it installed go at the end.
struct DeveloperStart {
  vsk::test::LogCapture log;
  vsk::gfx::RecordingRenderer r;
  vsk::FramePresentation screen;
  const float savedScale = mapScale, savedTarget = mapTargetScale, savedFactor = mapZoomFactor;
  const vsk::sSettings savedSettings = vsk::settings();
  const std::filesystem::path oldDir = std::filesystem::current_path();
  DeveloperStart() {
    vsk::settings().resolutionX = 1024;  // as "Settings.ini" gives them
    vsk::settings().resolutionY = 768;
    vsk::gfx::setRenderer(&r);
    vsk::setPresentation(&screen);
    std::filesystem::current_path(vsk::test::europe1939Folder() / ".." / ".." / "..");
  }
  bool start() {
    setenv("VSK_START_SCENARIO", "Europe1939", 1);
    const bool started = startGameFromEnvironment();
    unsetenv("VSK_START_SCENARIO");
    return started;
  }
  void endGame() {
    delete gGra;
    vsk::setCurrentGame(nullptr);
  }
  ~DeveloperStart() {
    if (gGra) endGame();
    vsk::app().setFrameMove(nullptr);
    vsk::app().setFrameRender(nullptr);
    vsk::app().setKeyboard(nullptr);
    vsk::app().setMouse(nullptr, true);
    vsk::releaseGameTextures();
    std::filesystem::current_path(oldDir);
    vsk::setPresentation(nullptr);
    vsk::gfx::setRenderer(nullptr);
    vsk::settings() = savedSettings;
    mapScale = savedScale;
    mapTargetScale = savedTarget;
    mapZoomFactor = savedFactor;
  }
};

// The developer start asks for every picture of the skins and every flag
// once: the loader's request and the start's own one share what is loaded.
TEST(GameStartOpens, TheDeveloperStartLoadsEachSkinPictureAndFlagOnce) {
  DeveloperStart d;
  ASSERT_TRUE(d.start());
  std::map<std::wstring, int> loads;
  for (const auto& c : d.r.calls)
    if (c.starts_with(L"load ")) ++loads[c.substr(5)];
  int flags = 0;
  for (const auto& [path, n] : loads) {
    EXPECT_EQ(n, 1) << vsk::toUtf8(path);
    flags += path.find(L"Flags") != std::wstring::npos;
  }
  EXPECT_GT(flags, 20);
  for (const wchar_t* file : {L"[MapSkin]Normal\\terrain.png", L"[MapSkin]Normal\\others.png",
                              L"[MapSkin]Normal\\eyecandies.png", L"[UnitsSkin]Counters\\units.png",
                              L"[UnitsSkin]Counters\\info.png", L"explosions.png"})
    EXPECT_EQ(loads[std::wstring(L"data\\gfx\\") + file], 1) << vsk::toUtf8(file);
  EXPECT_EQ(d.log.count(L"[MapSkin]Normal\\appearance.csv"), 1);
}

// The developer game itself opens at the settings' zoom, and its end stores
// the zoom it had into the settings.
TEST(MapZoom, TheDeveloperStartOpensAtTheSettingsZoom) {
  DeveloperStart d;
  vsk::settings().zoomFactor = 1.5f;
  ASSERT_TRUE(d.start());
  EXPECT_FLOAT_EQ(mapScale, 1.5f);
  EXPECT_FLOAT_EQ(mapTargetScale, 1.5f);
  vsk::settingsStore().setInteger("MapDisplay/Zoom", 100);
  d.endGame();
  EXPECT_EQ(vsk::settingsStore().getInteger("MapDisplay/Zoom", 0), 150);
  EXPECT_TRUE(d.log.contains(L"Saving settings"));
}

}  // namespace
