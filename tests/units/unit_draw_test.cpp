// Unit counters: which atlas cells, markers, numbers and bars a land, air or
// naval counter draws, recorded by the test renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/text.h"
#include "framework/skins.h"
#include "framework/textures.h"
#include "platform/recording_renderer.h"
#include "unit_ops_fixture.h"
#include "world/map.h"

namespace {

using unit_test::UnitWorld;

// A unit skin whose every layer is on: pair k takes the info picture's
// (100k, 0)-(100k + 20, 10) (the experience bar is 100 wide) and goes to
// (k, 0) from the counter's position; the counter fills (0, 0, 128, 100).
vsk::sUnitSet fullSet(int pairs, bool naval) {
  vsk::sUnitSet s;
  s.threshold = 1000;
  for (int k = 0; k < pairs; ++k) {
    vsk::sSkinPart p;
    const int w = (!naval && k == vsk::land_part::kExperience) ? 100 : 20;
    p.source = {100 * k, 0, 100 * k + w, 10};
    p.placement = {k, 0, w, 10};
    p.present = true;
    s.pairs.push_back(p);
  }
  for (int t = 0; t < (naval ? 2 : 3); ++t) {
    vsk::sTextStyle style;
    style.rect = {0, 20 * t, 40, 20 * t + 16};
    style.font = 3 + t;
    style.present = true;
    s.styles.push_back(style);
  }
  if (naval) s.rects.push_back({10, 90, 100, 4});  // HP bar: x, row, width, line width
  s.rects.push_back({0, 0, 128, 100});            // counter
  s.rects.push_back({0, 0, 38, 38});              // roundel or flag
  return s;
}

struct UnitCounter : ::testing::Test {
  UnitWorld w;
  vsk::gfx::RecordingRenderer r;
  vsk::sUnitSkin savedSkin = vsk::unitSkin();
  float savedScale = mapScale;
  void SetUp() override {
    r.textureSize = 2048;
    vsk::gfx::setRenderer(&r);
    vsk::sharedTexture(vsk::texture_slot::kUnits).load(L"units.png", cTexture::kFromFile, 1);
    vsk::sharedTexture(vsk::texture_slot::kUnitInfo).load(L"info.png", cTexture::kFromFile, 1);
    vsk::sUnitSkin& skin = vsk::unitSkin();
    skin.sets[vsk::kLandUnits][0] = fullSet(10, false);
    skin.sets[vsk::kAirUnits][0] = fullSet(7, false);
    skin.sets[vsk::kNavalUnits][0] = fullSet(4, true);
    skin.current = {0, 0, 0};
    w.game->temp.lastHumanCountry = w.game->getCountry(1);
    w.game->temp.currentCountry = w.game->getCountry(1);
    mapScale = 1.0f;
    r.calls.clear();
  }
  void TearDown() override {
    vsk::releaseGameTextures();
    vsk::gfx::setRenderer(nullptr);
    vsk::unitSkin() = savedSkin;
    mapScale = savedScale;
  }
  bool drew(const std::wstring& piece) const {
    return std::any_of(r.calls.begin(), r.calls.end(), [&](const std::wstring& c) { return c.find(piece) != std::wstring::npos; });
  }
  // What was drawn, for the failure messages.
  std::string calls() const {
    std::string out;
    for (const std::wstring& c : r.calls) out += vsk::toUtf8(c) + "\n";
    return out;
  }
};

TEST_F(UnitCounter, TypeAndLevelPickTheAtlasCell) {
  struct Case {
    int type, level;
    const wchar_t* cell;
  };
  for (Case c : {Case{5, 3, L"src 256,700-384,800"}, Case{6, 2, L"src 384,100-512,200"},
                 Case{60, 4, L"src 512,600-640,700"}, Case{0, 1, L"src 0,0-128,100"},
                 Case{3, 9, L"src 128,900-256,1000"} /* level clamped to the atlas */,
                 Case{21, 3, L"src 640,200-768,300"}, Case{22, 0, L"src 768,0-896,100"}}) {
    r.calls.clear();
    const bool air = c.type >= 20 && c.type < 60;
    cJednostka* u = air ? static_cast<cJednostka*>(w.air(3, 1, 1, c.type)) : w.land(3, 1, 1, c.type);
    u->level = c.level;
    u->visibility = 5;
    u->Rysuj(0, 0, 0.5f, 0);
    EXPECT_TRUE(drew(L"tint FFFFFFFF " + std::wstring(c.cell))) << c.type << " level " << c.level << "\n" << calls();
    u->kill();
  }
  for (auto [type, cell] : {std::pair{44, L"src 384,900-512,1000"}, std::pair{45, L"src 512,500-640,600"}}) {
    r.calls.clear();
    w.ship(3, type)->draw(0, 0, 0.5f, 0, false, 0);
    EXPECT_TRUE(drew(cell)) << type;
  }
}

TEST_F(UnitCounter, AnUnidentifiedEnemyShowsOnlyItsBackgroundAndTheQuestionMark) {
  for (int type : {4, 20}) {
    r.calls.clear();
    cJednostka* u = type == 20 ? static_cast<cJednostka*>(w.air(3, 1, 1, type)) : w.land(3, 1, 1, type);
    u->visibility = 2;
    u->Rysuj(0, 0, 0.5f, 1);
    ASSERT_EQ(r.calls.size(), 2u) << type;
    EXPECT_NE(r.calls[0].find(type == 20 ? L"tint FFFFFFFF src 768,500-896,600" : L"tint FFFFFFFF src 640,500-768,600"),
              std::wstring::npos);
    EXPECT_NE(r.calls[1].find(L"src 512,900-640,1000"), std::wstring::npos);
    u->kill();
  }
}

TEST_F(UnitCounter, MarkersOfAnOwnLandUnit) {
  cJednostkaLadowa* u = w.land(1, 1, 1, 1);
  u->visibility = 6;
  u->level = 2;
  u->actionPoints = 3;
  u->supplyLevel = 5;
  u->freezeTime = 2;
  w.game->largeUnitsSize = 1;
  struct Case {
    int experience;
    const wchar_t* bar;  // the bar's source, or none
  };
  for (Case c : {Case{150, L"src 500,0-600,10"}, Case{50, L"src 500,0-550,10"}, Case{0, nullptr}, Case{1, nullptr}}) {
    r.calls.clear();
    u->experience = c.experience;
    u->Rysuj(0, 0, 0.5f, 1);
    EXPECT_EQ(drew(L"info.png at 5,0"), c.bar != nullptr) << c.experience;
    if (c.bar) {
      EXPECT_TRUE(drew(c.bar)) << c.experience;
    }
  }
  EXPECT_TRUE(drew(L"src 100,10-120,20"));  // level 2: one frame down
  EXPECT_TRUE(drew(L"src 200,10-220,20"));  // corps size index 1
  EXPECT_TRUE(drew(L"src 600,10-620,20"));  // AP marker blinking (odd phase)
  EXPECT_TRUE(drew(L"src 700,10-720,20"));  // low supply, blinking
  EXPECT_TRUE(drew(L"src 900,0-920,10"));   // frozen whatever the AP
  EXPECT_TRUE(drew(L"text f4 \"3\""));      // AP number

  // An enemy unit shows no own-unit markers; its state marker only while
  // it was not attacked.
  r.calls.clear();
  u->countryId = 3;
  u->wasAttacked = true;
  u->Rysuj(0, 0, 0.5f, 1);
  EXPECT_FALSE(drew(L"src 600,"));
  EXPECT_FALSE(drew(L"src 700,"));
  EXPECT_FALSE(drew(L"src 300,"));
}

// A land unit whose effective strength value is given.
struct FixedStrength : cJednostkaLadowa {
  float value = 0;
  float getEffectiveStrengthValue() override { return value; }
};

// A standing unit below 0.5 does not read 0: it takes a decimal, at least 0.1.
TEST_F(UnitCounter, StrengthRoundsHalfUpAndTextsHaveAShadow) {
  auto* u = new FixedStrength();
  u->countryId = 3;
  u->setType(0);
  u->visibility = 5;
  w.game->landUnits.push_back(u);
  for (auto [value, text] : {std::pair{4.5f, L"\"5\""}, std::pair{4.49f, L"\"4\""}, std::pair{0.5f, L"\"1\""},
                             std::pair{0.3f, L"\"0.3\""}, std::pair{0.024f, L"\"0.1\""}, std::pair{0.0f, L"\"0\""}}) {
    r.calls.clear();
    u->value = value;
    u->Rysuj(0, 0, 0.5f, 0);
    EXPECT_TRUE(drew(L"text f3 " + std::wstring(text) + L" 1,1-41,17 flags 105 FF000000")) << value << "\n" << calls();  // shadow first
    EXPECT_TRUE(drew(L"text f3 " + std::wstring(text) + L" 0,0-40,16 flags 105 FFFFFFFF")) << value;
  }
}

TEST_F(UnitCounter, NothingWithoutAHumanCountry) {
  cJednostkaLadowa* u = w.land(1, 1, 1, 0);
  u->visibility = 5;
  w.game->temp.lastHumanCountry = nullptr;
  u->Rysuj(0, 0, 0.5f, 0);
  EXPECT_TRUE(r.calls.empty());
  EXPECT_TRUE(w.log.contains(L"OstatniePanstwoKontrolowanePrzezCzlowieka == NULL!!! (cJednostkaLadowa::Rysuj)"));
}

TEST_F(UnitCounter, ShipsGreyWhileBuiltAndTheirHitPointBar) {
  const int largestSlot = 857;
  w.game->getCountry(3)->rules.setIntAt(largestSlot, 20);
  cJednostkaMorska* s = w.ship(3, 41);
  s->hp = 5;  // half of 10, in a country whose largest maximum is 20
  mapScale = 0.6f;
  s->draw(0, 0, 0.5f, 0, false, 0);
  EXPECT_TRUE(drew(L"tint FF000000 src 896,500-1024,600"));  // the country's colour when ready
  // Full length 50 of the 100-pixel bar, centred: 35..85 red, 35..60 green,
  // line width ceil(4 x 0.6).
  EXPECT_TRUE(drew(L"lines FFFF0000 w3 35,90 85,90"));
  EXPECT_TRUE(drew(L"lines FF00FF00 w3 35,90 60,90"));

  r.calls.clear();
  s->availableInTurns = 1;
  w.game->getCountry(3)->rules.setIntAt(largestSlot, 0);  // no bar rather than a division by zero
  s->draw(0, 0, 0.5f, 0, false, 0);
  EXPECT_TRUE(drew(L"tint FFCCCCCC src 896,500-1024,600"));
  EXPECT_FALSE(drew(L"lines"));
  s->maxHp = 0;
  w.game->getCountry(3)->rules.setIntAt(largestSlot, 20);
  r.calls.clear();
  s->draw(0, 0, 0.5f, 0, false, 0);
  EXPECT_FALSE(drew(L"lines"));
}

TEST_F(UnitCounter, BattleMarkersDependOnTheViewersSide) {
  cJednostkaMorska* s = w.ship(3, 42);
  s->mayFire = true;
  s->shownInBattle = true;
  struct Case {
    int column;
    int side;
    bool mayFire, shown;
  };
  for (Case c : {Case{20, 0, true, false}, Case{20, 1, false, true}, Case{10, 0, false, true}, Case{10, 1, true, false},
                 Case{15, 0, false, false}}) {
    r.calls.clear();
    s->hexX = c.column;
    s->draw(0, 0, 0.5f, 0, true, c.side);
    EXPECT_EQ(drew(L"src 200,0-220,10"), c.mayFire) << c.column << " " << c.side;
    EXPECT_EQ(drew(L"src 300,0-320,10"), c.shown) << c.column << " " << c.side;
  }
  r.calls.clear();
  s->draw(0, 0, 0.5f, 0, false, 0);  // outside battle: neither
  EXPECT_FALSE(drew(L"src 200,0-220,10"));
}

TEST_F(UnitCounter, IconsScaleIntoTheirRectangleWithThePanelSet) {
  vsk::unitSkin().sets[vsk::kLandUnits][1] = fullSet(10, false);
  vsk::unitSkin().sets[vsk::kLandUnits][1].name = L"Panel";
  vsk::unitSkin().sets[vsk::kLandUnits][1].rects[vsk::unit_rect::kCounter] = {7, 7, 128, 100};
  cJednostkaLadowa* u = w.land(1, 1, 1, 0);
  u->visibility = 5;
  u->name = L"1st";
  u->drawInRect({166, 83, 249, 166});  // half a cell: scale 0.5
  EXPECT_TRUE(drew(L"sprite units.png at 339,173 z0 tint"));  // (332 + 7, 166 + 7) before the 0.5 scale
  EXPECT_TRUE(drew(L"scale 0.5,0.5"));
  EXPECT_FALSE(drew(L"\"1st\""));  // no name in icons
  r.calls.clear();
  u->drawInRect({10, 10, 10, 50});  // no width, nothing drawn
  EXPECT_TRUE(r.calls.empty());
  cJednostkaMorska* s = w.ship(1, 40);
  s->drawInRect({0, 0, 83, 83});
  EXPECT_FALSE(drew(L"lines"));  // icons have no HP bar
  EXPECT_TRUE(drew(L"src 384,500-512,600"));
}

}  // namespace
