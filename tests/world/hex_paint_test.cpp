// The hex drawers against a recording renderer: which picture cells each
// drawer puts down, at which depths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>

#include "core/format.h"
#include "framework/settings.h"
#include "framework/skins.h"
#include "framework/textures.h"
#include "platform/recording_renderer.h"
#include "support/world_picture.h"
#include "world/city.h"
#include "world/eyecandy.h"
#include "world/hex.h"
#include "world/map_drawing.h"

namespace {

using vsk::test::WorldPicture;

std::wstring cellSrc(int c, int r) {
  return vsk::format(L"src %d,%d-%d,%d", 167 * c + 1, 167 * r + 1, 167 * c + 167, 167 * r + 167);
}

struct HexPaint : ::testing::Test {
  vsk::gfx::RecordingRenderer r;
  vsk::sSettings savedSettings = vsk::settings();
  sMapDrawContext savedContext = mapDrawContext();
  void SetUp() override {
    vsk::gfx::setRenderer(&r);
    for (int s : {vsk::texture_slot::kTerrain, vsk::texture_slot::kOthers, vsk::texture_slot::kDecorations,
                  vsk::texture_slot::kGui, vsk::texture_slot::kExplosions}) {
      static const wchar_t* names[] = {L"terrain", L"others", L"deco", L"gui", L"explosions"};
      const int i = s == vsk::texture_slot::kTerrain ? 0 : s == vsk::texture_slot::kOthers ? 1
                    : s == vsk::texture_slot::kDecorations ? 2 : s == vsk::texture_slot::kGui ? 3 : 4;
      vsk::sharedTexture(s).load(names[i], cTexture::kFromFile, 1);
    }
    vsk::resetSpriteDepths(vsk::mapSkin().depth);  // key 2i, depth 1 - 0.02i
    vsk::mapSkin().zoomFonts.clear();  // the zoomed fonts were made in an earlier test's renderer
    r.calls.clear();
  }
  void TearDown() override {
    vsk::settings() = savedSettings;
    mapDrawContext() = savedContext;
    vsk::releaseGameTextures();
    vsk::gfx::setRenderer(nullptr);
  }
  // Calls that draw from the picture with that source.
  int count(const std::wstring& picture, const std::wstring& src) const {
    return static_cast<int>(std::count_if(r.calls.begin(), r.calls.end(), [&](const std::wstring& c) {
      return c.rfind(L"sprite " + picture + L" ", 0) == 0 && c.find(src + L" ") != std::wstring::npos;
    }));
  }
  std::wstring find(const std::wstring& picture, const std::wstring& src) const {
    for (const auto& c : r.calls)
      if (c.rfind(L"sprite " + picture + L" ", 0) == 0 && c.find(src + L" ") != std::wstring::npos) return c;
    return L"";
  }
};

TEST_F(HexPaint, ForestInSnowDrawsItsOverlayOverThePlainBase) {
  WorldPicture w({{.alliance = 1}}, "f1");
  cHex& h = w.hex(0, 0);
  h.spriteVariant = 8;  // variant 2
  h.weather = kWeatherSnow;
  h.drawFull(10, 20, nullptr, 0);
  EXPECT_EQ(count(L"terrain", cellSrc(2, 7)), 1);  // forest overlay, snow row
  EXPECT_NE(find(L"terrain", cellSrc(2, 4)).find(L"z0.95"), std::wstring::npos);  // plain base, 0.96 - 0.01
  EXPECT_EQ(count(L"others", cellSrc(2, 6)), 1);  // land underlay
  r.calls.clear();
  h.drawPlain(10, 20, nullptr, 0);  // the plain drawer keeps fair rows
  EXPECT_EQ(count(L"terrain", cellSrc(2, 6)), 1);
  EXPECT_EQ(count(L"terrain", cellSrc(2, 3)), 1);
  EXPECT_EQ(r.calls.size(), 2u);

  // A decoration with the forest overlay's key replaces the overlay only.
  sEyecandy deco;
  deco.layerKey = vsk::mapSkin().depth[9].key;
  deco.depth = 0.7f;
  deco.snowX = 168;
  deco.snowY = 1;
  r.calls.clear();
  h.drawFull(10, 20, &deco, 0);
  EXPECT_EQ(count(L"terrain", cellSrc(2, 7)), 0);
  EXPECT_EQ(count(L"terrain", cellSrc(2, 4)), 1);
  EXPECT_EQ(count(L"deco", L"src 168,1-334,167"), 1);
}

TEST_F(HexPaint, RailroadsRiversAndABrokenRail) {
  WorldPicture w({{.alliance = 1}}, "p1");
  cHex& h = w.hex(0, 0);
  h.railroad = 205;  // sprite 13: row 9, column 1
  h.riverSides = 0x02 | 0x08;
  h.spriteVariant = 1;
  h.drawFull(0, 0, nullptr, 0);
  EXPECT_EQ(count(L"others", L"src 168,1503-334,1669"), 1);
  EXPECT_EQ(count(L"others", cellSrc(1, 0)), 1);  // side 1, variant 1
  EXPECT_EQ(count(L"others", cellSrc(5, 0)), 1);  // side 3
  r.calls.clear();
  h.railroad = 0;
  h.previousRailroad = 128 | 1 | 16;  // half-tracks towards 0 and 4
  h.railRepairCounter = 3;
  h.drawFull(0, 0, nullptr, 0);
  EXPECT_EQ(count(L"gui", L"src 1237,510-1401,673"), 1);
  EXPECT_EQ(count(L"others", L"src 1,1336-167,1502"), 1);
  EXPECT_EQ(count(L"others", L"src 669,1336-835,1502"), 1);
}

TEST_F(HexPaint, ExplosionRunsTwentySixFramesAndNotWithAnimationsOff) {
  WorldPicture w({{.alliance = 1}}, "p1");
  cHex& h = w.hex(0, 0);
  h.startCombatEffect(6);
  for (int f = 0; f < 26; ++f) {
    r.calls.clear();
    h.drawFull(0, 0, nullptr, 0);
    EXPECT_EQ(count(L"explosions", vsk::format(L"src %d,384-%d,448", 64 * f, 64 * f + 64)), 1) << f;
  }
  EXPECT_EQ(h.combatEffect, -1);
  r.calls.clear();
  h.combatEffect = 12;  // a kind outside the picture ends at once
  h.drawFull(0, 0, nullptr, 0);
  EXPECT_EQ(h.combatEffect, -1);
  EXPECT_EQ(count(L"explosions", L"src"), 0);

  vsk::settings().showAnimations = false;
  h.startCombatEffect(2);
  EXPECT_EQ(h.combatEffect, -1);
}

// The fog drawn follows the viewer, the border mode and the settings; the
// drawing leaves every hex's fog-of-war state (saved with the game) as it was.
TEST_F(HexPaint, FogFollowsTheViewerAndTheBorderModeAndIsNeverWritten) {
  WorldPicture w({{.alliance = 1}, {.alliance = 2}}, "p1 p2 p2\np2 p2 p2\n");
  w.map.computeSeaZoneBorders();
  for (cHex& h : w.map.hexes) h.updateBorderFlags();
  mapDrawContext().viewerId = 1;
  mapDrawContext().fogOfWar = true;
  vsk::settings().showFOW = true;
  for (cHex& h : w.map.hexes) h.visibility = 0;
  const auto fogged = [&](int c, int row, int borderMode) {
    vsk::settings().borderMode = borderMode;
    r.calls.clear();
    w.hex(c, row).drawFull(0, 0, nullptr, 0);
    return count(L"others", cellSrc(6, 4)) == 1;
  };
  EXPECT_TRUE(fogged(2, 1, 0));   // an enemy hex far from the viewer's land
  EXPECT_FALSE(fogged(0, 0, 0));  // own land
  EXPECT_TRUE(fogged(1, 0, 0));   // the enemy neighbour without border mode
  EXPECT_FALSE(fogged(1, 0, 2));  // across a friendly border
  EXPECT_TRUE(fogged(2, 1, 2));
  w.hex(2, 1).visibility = 3;  // discovered
  EXPECT_FALSE(fogged(2, 1, 0));
  w.hex(2, 1).visibility = 0;
  vsk::settings().showFOW = false;
  EXPECT_FALSE(fogged(2, 1, 0));
  for (const cHex& h : w.map.hexes) EXPECT_EQ(h.visibility, 0) << h.x << "," << h.y;
}

TEST_F(HexPaint, PoliticalColoursAndTheSeaBattleHex) {
  WorldPicture w({{.alliance = 2}, {.alliance = 9}}, "p1 p2 ~\n");
  w.hex(0, 0).drawPolitical(0, 0);
  EXPECT_EQ(count(L"others", cellSrc(1, 1)), 1);
  w.hex(1, 0).drawPolitical(0, 0);  // an alliance code above 6 reads as none
  EXPECT_EQ(count(L"others", cellSrc(0, 2)), 1);
  w.hex(2, 0).spriteVariant = 4;
  w.hex(2, 0).drawPolitical(0, 0);
  EXPECT_EQ(count(L"terrain", cellSrc(4, 0)), 1);
  r.calls.clear();
  w.hex(2, 0).marks = mark::kSeaNode;
  w.hex(2, 0).drawForSeaBattle(0, 0, 0);
  EXPECT_EQ(count(L"others", L"src 1504,334-1670,500"), 1);  // mark bit 15
}

TEST_F(HexPaint, TerrainAndWeatherOutOfRangeDrawNoTerrain) {
  WorldPicture w({{.alliance = 1}}, "p1");
  cHex& h = w.hex(0, 0);
  h.terrain = 9;
  h.weather = 7;
  h.drawFull(0, 0, nullptr, 0);
  for (const auto& c : r.calls) EXPECT_EQ(c.rfind(L"sprite terrain", 0), std::wstring::npos) << c;
  EXPECT_EQ(count(L"others", cellSrc(h.spriteVariant % 2, 7)), 1);  // weather read as fair
}

TEST_F(HexPaint, CityMarkerElementsAndTexts) {
  WorldPicture w({{.alliance = 1}}, "p1");
  cHex& h = w.hex(0, 0);
  cCity city;
  city.type = cCity::kSupplyPort;
  city.victoryPoints = 3;
  city.name = L"Brest";
  h.weather = kWeatherMud;
  h.fortLevel = 2;
  vsk::sCityAppearance& a = vsk::mapSkin().blocks[static_cast<std::size_t>(vsk::mapSkin().currentBlock)];
  const vsk::sCityAppearance saved = a;
  for (auto& p : a.parts) p = vsk::sSkinPart{{0, 0, 10, 10}, {0, 0, 20, 20}, true};
  a.parts[vsk::city_part::kFort].source = {70, 502, 94, 526};
  for (auto& t : a.texts) t = vsk::sTextStyle{{0, 0, 40, 20}, L"Sans", 10, 400, 0xFF000000, 0xFFFFFFFF, 7, true};
  city.draw(0, 0, 0.5f, true, 0, h, 5);
  EXPECT_EQ(count(L"others", cellSrc(7, 7)), 1);          // marker: variant 5 mod 4, mud row
  EXPECT_EQ(count(L"others", L"src 70,550-94,574"), 1);  // fortification moved down two levels
  EXPECT_EQ(count(L"others", L"src 0,0-10,10"), 4);      // base, port, supply, victory points
  int texts = 0;
  for (const auto& c : r.calls) texts += c.rfind(L"text f7", 0) == 0;
  EXPECT_EQ(texts, 4);  // victory points and name, shadow and text each
  a = saved;
}

// A city's name on the zoomed-out map: the font shrinks with the map (its
// rectangle already does), the text is never cut, it is gone when too small
// to read, and it stands in front of the units' name strips.
struct ZoomedMapText : HexPaint {};

TEST_F(ZoomedMapText, CityNamesFollowTheZoomAndStayInFrontOfTheUnits) {
  WorldPicture w({{.alliance = 1}}, "p1");
  cHex& h = w.hex(0, 0);
  cCity city;
  city.name = L"Danzig";
  vsk::sCityAppearance& a = vsk::mapSkin().blocks[static_cast<std::size_t>(vsk::mapSkin().currentBlock)];
  const vsk::sCityAppearance saved = a;
  a.texts[vsk::city_text::kName] = vsk::sTextStyle{{0, 112, 167, 138}, L"Sans", 18, 700, 0xFF000000, 0xFFFFFFFF, 7, true};
  vsk::gfx::SpriteBatch& batch = vsk::gfx::mapBatch();
  const float unitFront = vsk::mapSkin().depth[14].depth - 0.001f;  // where a unit's name strip lies
  auto draw = [&](float scale) {
    r.calls.clear();
    batch.begin();
    batch.setTransform(vsk::gfx::Transform{scale, scale, 0, 0});
    batch.drawText(3, L"strip", vsk::gfx::Rect{100, 310, 267, 330}, 0, 0xFFFFFFFF, unitFront);
    city.draw(100, 200, vsk::mapSkin().depth[13].depth, false, 0, h, 0);
    batch.setTransform(vsk::gfx::Transform{});
    batch.end();
    std::vector<std::wstring> out;
    for (const auto& c : r.calls)
      if (c.starts_with(L"text")) out.push_back(c);
    return out;
  };

  const auto half = draw(0.5f);
  ASSERT_EQ(half.size(), 3u);
  EXPECT_NE(half[0].find(L"\"strip\""), std::wstring::npos) << "the name is drawn over the strip";
  int font = -1;
  ASSERT_EQ(std::swscanf(half[2].c_str(), L"text f%d", &font), 1);
  EXPECT_EQ(r.fonts[font].height, 9);
  EXPECT_EQ(r.fonts[font].weight, 700);
  EXPECT_NE(half[2].find(L"\"Danzig\" 50,156-134,169 flags 105"), std::wstring::npos) << half[2];

  const auto full = draw(1.0f);
  ASSERT_EQ(full.size(), 3u);
  EXPECT_EQ(full[2].rfind(L"text f7 \"Danzig\" 100,312-267,338", 0), 0u) << full[2];

  EXPECT_EQ(draw(0.3f).size(), 1u) << "18 x 0.3 pixels is too small to read";
  a = saved;
}

}  // namespace
