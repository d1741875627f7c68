// The map and unit skins: parsers, zoom choice and loading the bundled skins.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/paths.h"
#include "core/text.h"
#include "framework/log_capture.h"
#include "framework/settings.h"
#include "framework/skins.h"
#include "framework/textures.h"
#include "platform/recording_renderer.h"

namespace {

using namespace vsk;

TEST(Skin, SpriteDepthsTakeTheFirstEighteenKeys) {
  std::array<sSpriteDepth, kSpriteDepthCount> d;
  resetSpriteDepths(d);
  EXPECT_EQ(d[17].key, 34);
  EXPECT_FLOAT_EQ(d[17].depth, 1.0f - 0.02f * 17);
  std::string text = "#key\r\n55;water\r\n";
  for (int i = 1; i < 25; ++i) text += std::to_string(i) + "\r\n";
  parseSpriteDepths(text, d);
  EXPECT_EQ(d[0].key, 39);  // 40 and more read as 39
  EXPECT_FLOAT_EQ(d[0].depth, 0.6f);
  EXPECT_EQ(d[17].key, 17);  // lines after the eighteenth are ignored
  EXPECT_FLOAT_EQ(d[1].depth, 0.98f);
  parseSpriteDepths("3", d);  // a short file changes only its own entries
  EXPECT_EQ(d[0].key, 3);
  EXPECT_EQ(d[1].key, 1);
}

TEST(Skin, AppearanceBlocksAndTheirLimits) {
  sMapSkin skin;
  const std::string one =
      "; comment\n#AP;58;68;51;34;Liberation Sans;22;75;0;0;0;255;240;160\n"
      "1000\n1;502;64;64\n73;38;22;22\n" + std::string("0;0;0;0\n0;0;0;0\n").append("1;2;3;4\n5;6;0;7\n") +
      "1;2;3;4\n5;6;7;8\n1;2;3;4\n5;6;7;8\n1;2;3;4\n5;6;7;8\n"
      "vp;97;38;20;20;Liberation Sans;11;75;0;0;0;255;255;255\npp\nname;0;0;0;0\n"
      "extra line;1;1;1;1\n#\n";
  parseAppearance(one + "70\n#\n60\n#\n50\n#\n40\n#\n30\n#\n", skin);
  EXPECT_EQ(skin.apText.rect, (gfx::Rect{58, 68, 109, 102}));
  EXPECT_EQ(skin.apText.weight, 700);
  EXPECT_EQ(skin.apText.text, 0xFFFFF0A0u);
  const sCityAppearance& b = skin.blocks[0];
  EXPECT_EQ(b.threshold, 1000);
  EXPECT_EQ(b.parts[0].source, (gfx::Rect{1, 502, 65, 566}));
  EXPECT_TRUE(b.parts[0].present);
  EXPECT_FALSE(b.parts[1].present);  // zero size
  EXPECT_FALSE(b.parts[2].present);  // zero width or height
  EXPECT_TRUE(b.texts[0].present);
  EXPECT_FALSE(b.texts[1].present);  // a short record reads as zeros
  EXPECT_FALSE(b.texts[2].present);
  EXPECT_EQ(skin.blocks[4].threshold, 40);  // the sixth block is never read

  sMapSkin few;
  few.blocks[3].threshold = 77;
  few.blocks[3].texts[0].face = L"Old";
  parseAppearance("90\n#\n80\n", few);  // a file of two blocks
  EXPECT_EQ(few.blocks[1].threshold, 80);
  EXPECT_EQ(few.blocks[3].threshold, -100);
  EXPECT_TRUE(few.blocks[3].texts[0].face.empty());
}

TEST(Skin, ZoomPicksTheLastSetAboveIt) {
  sMapSkin& skin = mapSkin();
  const sMapSkin saved = skin;
  skin.blocks[0].threshold = 200;
  skin.blocks[1].threshold = 100;
  skin.blocks[2].threshold = 50;
  skin.blocks[3].threshold = skin.blocks[4].threshold = -100;
  struct Case {
    float scale;
    int block;
  };
  skin.currentBlock = 4;
  for (Case c : {Case{0.75f, 1}, Case{1.2f, 0}, Case{2.5f, 0}, Case{0.3f, 2}}) {
    selectZoomFont(c.scale);
    EXPECT_EQ(skin.currentBlock, c.block) << c.scale;
  }
  skin = saved;
}

TEST(Skin, UnitSetsOfTheBundledSkin) {
  const std::filesystem::path dir = std::filesystem::path(VSK_SOURCE_DIR) / "data" / "gfx" / "[UnitsSkin]Counters";
  sUnitSkin skin;
  for (auto [file, kind] : {std::pair{"land_units.csv", kLandUnits}, std::pair{"air_units.csv", kAirUnits},
                            std::pair{"naval_units.csv", kNavalUnits}}) {
    std::string bytes;
    ASSERT_TRUE(readWholeFile(dir / file, bytes));
    parseUnitSets(bytes, kind, skin);
    const auto& sets = skin.sets[kind];
    EXPECT_EQ(sets[0].threshold, 1000) << file;
    EXPECT_EQ(sets[4].name, L"Panel") << file;
    EXPECT_EQ(sets[5].threshold, -100) << file;  // sets not in the file
    EXPECT_EQ(&skin.panelSet(kind), &sets[4]);
    const size_t pairs = kind == kLandUnits ? 10 : kind == kAirUnits ? 7 : 4;
    EXPECT_EQ(sets[0].pairs.size(), pairs) << file;
    EXPECT_TRUE(sets[0].pairs[0].present) << file;
    // A file cut in the middle of a set leaves that set out, nothing more.
    parseUnitSets(std::string_view(bytes).substr(0, bytes.size() / 2), kind, skin);
    EXPECT_EQ(skin.sets[kind][4].threshold, -100) << file;
  }
  EXPECT_TRUE(skin.longNavalLayout);
  EXPECT_EQ(skin.sets[kNavalUnits][0].rects.size(), 3u);  // HP bar, counter, flag
  parseUnitSets("Game version;1.02\r\n", kNavalUnits, skin);
  EXPECT_FALSE(skin.longNavalLayout);
}

TEST(Skin, CountryColours) {
  auto c = parseCountryColours("#ID;x\n1;1;France;FF4060C0;FF263A73\n2;1;Short;FF\n9;1;X;FF;FF\nx;1;X;1;2\n", 3, true);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[1].first, 0xFF4060C0u);
  EXPECT_EQ(c[1].second, 0xFF263A73u);
  auto s = parseCountryColours("Game version;1.03\n2;x;FF00FF00;FF0000FF\n", 3, false);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[2].first, 0xFF00FF00u);
}

// Loading from the repository's data folder, as the game does from its own.
struct SkinLoad : ::testing::Test {
  gfx::RecordingRenderer r;
  std::filesystem::path old;
  void SetUp() override {
    gfx::setRenderer(&r);
    old = std::filesystem::current_path();
    std::filesystem::current_path(VSK_SOURCE_DIR);
  }
  void TearDown() override {
    std::filesystem::current_path(old);
    releaseGameTextures();
    gfx::setRenderer(nullptr);
  }
};

TEST_F(SkinLoad, BundledSkinsLoadWithoutWarnings) {
  vsk::testing::LogCapture log;
  loadMapSkin(L"Normal");
  loadUnitSkin(L"Counters");
  for (const std::string& line : log.take()) {
    EXPECT_EQ(line.find("[FAILED]"), std::string::npos) << line;
    EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
    EXPECT_EQ(line.find("WARNING"), std::string::npos) << line;
  }
  EXPECT_TRUE(sharedTexture(texture_slot::kTerrain).isLoaded());
  EXPECT_TRUE(sharedTexture(texture_slot::kUnitInfo).isLoaded());
  EXPECT_EQ(mapSkin().depth[0].key, 0);
  EXPECT_EQ(mapSkin().blocks[4].threshold, 15);
  EXPECT_EQ(mapSkin().city().threshold, 1000);  // scale 1
  EXPECT_GE(mapSkin().apText.font, kSkinFontBase);
}

TEST_F(SkinLoad, UnsafeNamesAreRefusedAndThePreviousSkinStays) {
  loadMapSkin(L"Normal");
  vsk::testing::LogCapture log;
  r.calls.clear();
  loadMapSkin(L"..\\..\\elsewhere");
  loadUnitSkin(L"../x");
  EXPECT_TRUE(r.calls.empty());
  EXPECT_EQ(log.take().size(), 2u);
  EXPECT_TRUE(sharedTexture(texture_slot::kTerrain).isLoaded());
}

TEST_F(SkinLoad, AGameLoadsTheSkinsOfTheSettingsAndTheExplosions) {
  vsk::testing::LogCapture log;
  loadGameSkins(false);
  for (const std::string& line : log.take()) EXPECT_EQ(line.find("[FAILED]"), std::string::npos) << line;
  EXPECT_TRUE(sharedTexture(texture_slot::kTerrain).isLoaded());
  EXPECT_TRUE(sharedTexture(texture_slot::kUnits).isLoaded());
  EXPECT_TRUE(sharedTexture(texture_slot::kExplosions).isLoaded());
}

// City and sea-zone names follow the zoom: the bundled skin's block of each
// zoom, its name font scaled by the zoom (the smallest block has no name),
// nothing below six pixels.
TEST_F(SkinLoad, MapTextFontsShrinkWithTheZoom) {
  loadMapSkin(L"Normal");
  struct Case {
    float scale;
    int height;  // of the name font on the screen; 0: not drawn
  };
  for (Case c : {Case{1.0f, 13}, Case{0.6f, 11}, Case{0.4f, 11}, Case{0.2f, 9}, Case{0.16f, 7}, Case{0.12f, 0},
                 Case{0.1f, 0}}) {
    selectZoomFont(c.scale);
    const sTextStyle& name = mapSkin().city().texts[city_text::kName];
    const int font = zoomedFont(name, c.scale);
    if (c.height == 0) {
      EXPECT_EQ(font, -1) << c.scale;
      continue;
    }
    ASSERT_GE(font, 0) << c.scale;
    const int made = font == name.font ? name.height : r.fonts[font].height;
    EXPECT_EQ(made, c.height) << c.scale;
    EXPECT_EQ(zoomedFont(name, c.scale), font) << "made once";
  }
  EXPECT_EQ(mapSkin().zoomFonts.size(), 3u);  // 11 (two blocks, one face and weight), 9 and 7
  const sTextStyle small{{0, 0, 40, 20}, L"Sans", 10, 400, 0xFF000000, 0xFFFFFFFF, 5, true};
  EXPECT_EQ(zoomedFont(small, 0.55f), -1);
  ASSERT_GE(zoomedFont(small, 0.6f), 0);
  EXPECT_EQ(r.fonts[zoomedFont(small, 0.6f)].height, kMinMapTextHeight);
  releaseGameTextures();  // the next game reads the skin and makes its fonts again
  loadMapSkin(L"Normal");
  EXPECT_TRUE(mapSkin().zoomFonts.empty());
}

// A game start asks for the skins twice (the loader, then the developer
// start once the game can take its decorations and unit pictures): the
// second request reads no file again but still gives the game its share. A
// game's end releases the pictures; the next start reads them again.
TEST_F(SkinLoad, SkinCacheReadsEachSkinFileOncePerGameStart) {
  vsk::testing::LogCapture log;
  int decorations = 0, unitPictures = 0, colours = 0;
  const SkinHooks savedHooks = skinHooks();
  skinHooks().reloadDecorations = [&](std::wstring_view) { return ++decorations > 0; };
  skinHooks().loadCountryUnitPictures = [&](std::wstring_view) { ++unitPictures; };
  skinHooks().loadCountryColours = [&](std::wstring_view) { ++colours; };
  auto loads = [&](const wchar_t* file) {
    int n = 0;
    for (const auto& c : r.calls) n += c.starts_with(L"load ") && c.ends_with(file);
    return n;
  };
  auto appearanceReads = [&] {
    int n = 0;
    for (const std::string& line : log.take()) n += line.find("appearance.csv") != std::string::npos;
    return n;
  };
  for (int start = 0; start < 2; ++start) {
    r.calls.clear();
    loadGameSkins(false);
    loadGameSkins(false);
    for (const wchar_t* file : {L"terrain.png", L"others.png", L"eyecandies.png", L"units.png", L"info.png",
                                L"explosions.png"})
      EXPECT_EQ(loads(file), 1) << start << " " << vsk::toUtf8(file);
    EXPECT_EQ(appearanceReads(), 1) << start;
    EXPECT_EQ(decorations, 2 * (start + 1));
    EXPECT_EQ(unitPictures, 2 * (start + 1));
    EXPECT_EQ(colours, 2 * (start + 1));
    releaseGameTextures();  // the game ends
  }
  // Another skin in between: the first one is read again.
  loadGameSkins(false);
  r.calls.clear();
  loadMapSkin(L"Other");
  loadMapSkin(L"Normal");
  EXPECT_EQ(loads(L"terrain.png"), 1);
  skinHooks() = savedHooks;
}

}  // namespace
