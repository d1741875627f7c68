#include "game/flying_texts.h"

#include <gtest/gtest.h>

#include <cwchar>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/delays.h"
#include "core/paths.h"
#include "framework/settings.h"
#include "framework/worker_thread.h"
#include "game/gra.h"
#include "game_fixture.h"
#include "platform/recording_renderer.h"
#include "units/unit.h"

using namespace vsk::test;

namespace {

struct LettersOff {
  LettersOff() { vsk::settings().showFlyingLettersAI = false; }
  ~LettersOff() { vsk::settings().showFlyingLettersAI = true; }
};

// While alive, this thread is the game's worker thread.
struct AsWorker {
  AsWorker() { setWorkerThreadId(std::this_thread::get_id()); }
  ~AsWorker() { setWorkerThreadId(std::thread::id()); }
};

TEST(FlyingTexts, DelayThenFullLife) {
  cFlyingTextManager m;
  m.addText(L"Default", L"-12", nullptr, 3, 4, 500);
  ASSERT_EQ(m.getCount(), 1);
  EXPECT_TRUE(m.wasTextAdded());
  const sFlyingText& t = m.getTexts()[0];
  EXPECT_EQ(t.column, 3);
  EXPECT_EQ(t.row, 4);
  EXPECT_EQ(t.appearance, &m.getDefaultAppearance());

  for (int i = 0; i < 5; ++i) m.update(0.1f);  // 500 ms: still waiting, life untouched
  EXPECT_FLOAT_EQ(m.getTexts()[0].remainingLife, 3000);
  for (int i = 0; i < 29; ++i) m.update(0.1f);
  EXPECT_EQ(m.getCount(), 1);  // 2900 ms of life used
  m.update(0.1f);
  EXPECT_EQ(m.getCount(), 0);
  EXPECT_TRUE(m.getTexts().empty());
}

TEST(FlyingTexts, TextsExpiringInOneFrameGoTogether) {
  cFlyingTextManager m;
  m.addText(L"nope", L"a", nullptr, 0, 0, 0);  // unknown look: the default one
  m.addText(L"Default", L"b", nullptr, 1, 0, 0);
  m.addText(L"Default", L"c", nullptr, 2, 0, 2000);
  m.update(3.0f);
  ASSERT_EQ(m.getCount(), 1);
  EXPECT_EQ(m.getTexts()[0].text, L"c");
}

TEST(FlyingTexts, WorkerWaitsUntilTextsHaveFlownOrTheLimit) {
  LogCapture log;
  cGra game;
  addCountries(game, {{.alliance = 2, .human = true}, {.alliance = 2}, {.alliance = 1}});
  game.relations.reset(3);
  game.relations.setWar(1, 3, true);
  game.relations.setWar(3, 1, true);
  cFlyingTextManager& m = *game.flyingTexts;
  int slept = 0;
  bool age = true;
  m.setSleep([&](int ms) {
    slept += ms;
    if (age) m.update(ms / 1000.0f);
  });

  // Main thread: never waits.
  game.temp.currentCountry = game.countries[1];
  m.addText(L"Default", L"x", nullptr, 0, 0, 0);
  m.waitForTexts();
  EXPECT_EQ(slept, 0);
  EXPECT_TRUE(m.wasTextAdded());  // only the worker clears the flag

  AsWorker worker;
  // An ally of the viewer: waits until the text has flown.
  m.waitForTexts();
  EXPECT_EQ(slept, 3000);
  EXPECT_EQ(m.getCount(), 0);
  EXPECT_FALSE(m.wasTextAdded());

  // An enemy of the viewer: no wait, but the flag is still cleared.
  game.temp.currentCountry = game.countries[2];
  slept = 0;
  m.addText(L"Default", L"y", nullptr, 0, 0, 0);
  m.waitForTexts();
  EXPECT_EQ(slept, 0);
  EXPECT_FALSE(m.wasTextAdded());

  // A text that never expires: the limit ends the wait and removes every text.
  game.temp.currentCountry = game.countries[1];
  age = false;
  m.addText(L"Default", L"z", nullptr, 0, 0, 0);
  m.waitForTextsIfAdded();
  EXPECT_EQ(slept, cFlyingTextManager::kWaitLimitMs);
  EXPECT_EQ(m.getCount(), 0);
  EXPECT_TRUE(m.getTexts().empty());
  EXPECT_TRUE(log.contains(L"[Warning] AI slept too long. Awakening of AI"));
  EXPECT_TRUE(m.wasTextAdded());  // left as it was

  // Nothing added since the last wait: waitForTextsIfAdded does not wait.
  m.waitForTexts();
  slept = 0;
  m.waitForTextsIfAdded();
  EXPECT_EQ(slept, 0);

  // The current country is human: no wait.
  game.temp.currentCountry = game.countries[0];
  m.addText(L"Default", L"h", nullptr, 0, 0, 0);
  m.waitForTexts();
  EXPECT_EQ(slept, 0);
  m.removeAll();
}

// Without the pause after a computer's attack the texts fly on while the
// computer plays: a neutral viewer, who sees every country's war, no longer
// waits out each battle's texts.
TEST(FlyingTexts, WithoutThePauseAfterComputerAttacksTheWorkerDoesNotWait) {
  cGra game;
  addCountries(game, {{.alliance = 0, .human = true}, {.alliance = 2}});
  game.relations.reset(2);
  game.temp.currentCountry = game.countries[1];
  cFlyingTextManager& m = *game.flyingTexts;
  int slept = 0;
  m.setSleep([&](int ms) {
    slept += ms;
    m.update(ms / 1000.0f);
  });
  const float before = getDelay(kDelayAICombatAfter);
  AsWorker worker;
  for (const float pause : {0.0f, 1.0f}) {
    SCOPED_TRACE(pause);
    setDelay(kDelayAICombatAfter, pause);
    slept = 0;
    m.addText(L"Default", L"-1.0", nullptr, 0, 0, 600);
    m.waitForTextsIfAdded();
    m.waitForTexts();
    EXPECT_EQ(slept, pause > 0 ? 3600 : 0);
    EXPECT_EQ(m.getCount(), pause > 0 ? 0 : 1) << "the text still flies";
    EXPECT_FALSE(m.wasTextAdded());
    m.removeAll();
  }
  setDelay(kDelayAICombatAfter, before);
}

TEST(FlyingTexts, WithLettersOffTheWorkerDropsTextsAndNeverWaits) {
  LogCapture log;
  cGra game;
  addCountries(game, {{.alliance = 2, .human = true}, {.alliance = 2}});
  game.relations.reset(2);
  game.temp.currentCountry = game.countries[1];
  auto off = std::make_unique<LettersOff>();
  cFlyingTextManager& m = *game.flyingTexts;
  int slept = 0;
  m.setSleep([&](int ms) { slept += ms; });
  m.addText(L"Default", L"main", nullptr, 0, 0, 0);  // the main thread still adds
  {
    AsWorker worker;
    m.addText(L"Default", L"ai", nullptr, 0, 0, 0);
    m.waitForTexts();
    m.update(10.0f);  // nor does the worker age them
  }
  off.reset();
  EXPECT_EQ(slept, 0);
  ASSERT_EQ(m.getCount(), 1);
  EXPECT_EQ(m.getTexts()[0].text, L"main");
}

TEST(FlyingTexts, TextsOfARemovedUnitStayOverItsHex) {
  LogCapture log;
  cGra game;
  auto* onMap = new cJednostkaLadowa();
  onMap->hexX = 5;
  onMap->hexY = 6;
  auto* inPool = new cJednostkaLadowa();
  game.landUnits = {onMap};
  game.reservePool = {inPool};
  cFlyingTextManager& m = *game.flyingTexts;
  m.addText(L"Default", L"destroyed", onMap, -1, -1, 0);
  m.addText(L"Default", L"gone", inPool, -1, -1, 0);
  m.addText(L"Default", L"hex", nullptr, 1, 1, 0);
  onMap->kill();
  inPool->kill();
  ASSERT_EQ(m.getCount(), 2);
  EXPECT_EQ(m.getTexts()[0].unit, nullptr);
  EXPECT_EQ(m.getTexts()[0].column, 5);
  EXPECT_EQ(m.getTexts()[0].row, 6);
  EXPECT_EQ(m.getTexts()[1].text, L"hex");
}

std::filesystem::path writeAppearanceFile(const char* name, const std::string& text) {
  auto dir = std::filesystem::temp_directory_path() / "vsk_flying_texts_test";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary) << text;
  return dir / name;
}

TEST(FlyingTexts, AUnitLeavingFindsItsTextsAfterOthersExpiredOrWereLeftOnTheMap) {
  cFlyingTextManager m;
  cJednostkaLadowa pooled;  // off the map: its texts go with it
  cJednostkaLadowa onMap;
  onMap.hexX = 2;
  onMap.hexY = 3;
  m.addText(L"Default", L"short", &pooled, -1, -1, 0);
  m.addText(L"Default", L"late", &pooled, -1, -1, 2000);
  m.addText(L"Default", L"other", &onMap, -1, -1, 0);
  m.update(3.0f);  // "short" and "other" are over, "late" has its whole life ahead
  ASSERT_EQ(m.getCount(), 1);
  m.forgetUnit(&pooled);
  EXPECT_EQ(m.getCount(), 0) << "the unit's second text went with it";

  // A unit whose texts were left over its hex carries the ones it gets later.
  for (const wchar_t* text : {L"first", L"second"}) {
    m.addText(L"Default", text, &onMap, -1, -1, 0);
    m.forgetUnit(&onMap);
    const sFlyingText& last = m.getTexts().back();
    EXPECT_EQ(last.text, text);
    EXPECT_EQ(last.unit, nullptr) << last.text;
    EXPECT_EQ(last.column, 2) << last.text;
  }
  m.update(10.0f);  // the texts left over the hex expire without their unit
  m.addText(L"Default", L"third", &onMap, -1, -1, 0);
  m.forgetUnit(&onMap);
  ASSERT_EQ(m.getCount(), 1);
  EXPECT_EQ(m.getTexts()[0].unit, nullptr);
}

TEST(FlyingTexts, AppearancesFile) {
  LogCapture log;
  {
    cFlyingTextManager m;
    const auto path = writeAppearanceFile("good.csv",
                                "# name;left;top;width;height;life;rise;fade;face;height;weight;r;g;b;r;g;b\r\n"
                                "\r\n"
                                "; another comment\n"
                                "air strike;-40;10;80;20;1500.5;30;1;Arial;16;50;255;255;0;10;20;30\r\n"
                                "loss;0;0;10;10;2000;0;0;Impact;12;0;1;2;3;4;5;6");
    EXPECT_TRUE(m.loadAppearancesFrom(vsk::widePath(path)));
    const sFlyingTextAppearance* a = m.findAppearance("air strike");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->left, -40);
    EXPECT_EQ(a->right, 40);
    EXPECT_EQ(a->bottom, 30);
    EXPECT_FLOAT_EQ(a->lifeTime, 1500.5f);
    EXPECT_TRUE(a->fadeIn);
    EXPECT_EQ(a->fontFace, L"Arial");
    EXPECT_EQ(a->fontWeight, 50 * 8 + 100);
    EXPECT_EQ(a->textColor, 0xFFFFFF00u);
    EXPECT_EQ(a->shadowColor, 0xFF0A141Eu);
    EXPECT_GE(a->font, 0);
    ASSERT_NE(m.findAppearance("loss"), nullptr);
    EXPECT_EQ(m.findAppearance("loss")->shadowColor, 0xFF040506u);

    m.addText(L"air strike", L"-3", nullptr, 0, 0, 0);
    EXPECT_FLOAT_EQ(m.getTexts()[0].remainingLife, 1500.5f);
  }
  {
    cFlyingTextManager m;
    const auto path = writeAppearanceFile("corrupt.csv",
                                "first;0;0;1;1;100;0;0;Arial;10;0;0;0;0;0;0;0\n"
                                "short;1;2;3\n"
                                "never;0;0;1;1;100;0;0;Arial;10;0;0;0;0;0;0;0\n");
    EXPECT_FALSE(m.loadAppearancesFrom(vsk::widePath(path)));
    EXPECT_TRUE(log.contains(L"corrupted"));
    ASSERT_NE(m.findAppearance("first"), nullptr);
    EXPECT_GE(m.findAppearance("first")->font, 0);  // read before the bad line: usable
    EXPECT_EQ(m.findAppearance("never"), nullptr);
  }
  {
    // Sizes and weights at the edge of the int range add up without wrapping.
    cFlyingTextManager m;
    const auto path = writeAppearanceFile("huge.csv",
                                "big;2147483647;-2147483648;2147483647;-2147483648;100;0;0;Arial;10;2147483647;0;0;0;0;0;0\n"
                                "light;0;0;1;1;100;0;0;Arial;10;-2147483648;0;0;0;0;0;0\n");
    EXPECT_TRUE(m.loadAppearancesFrom(vsk::widePath(path)));
    const sFlyingTextAppearance* a = m.findAppearance("big");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->right, 2147483647);
    EXPECT_EQ(a->bottom, -2147483647 - 1);
    EXPECT_EQ(a->fontWeight, 2147483647);
    ASSERT_NE(m.findAppearance("light"), nullptr);
    EXPECT_EQ(m.findAppearance("light")->fontWeight, -2147483647 - 1);
  }
  {
    cFlyingTextManager m;
    EXPECT_FALSE(m.loadAppearancesFrom(L"/nonexistent/flying.csv"));
    EXPECT_TRUE(log.contains(L"Warning: Unable to open"));
  }
}

TEST(FlyingTexts, DrawingRisesAndFades) {
  vsk::gfx::RecordingRenderer gfx;
  vsk::gfx::setRenderer(&gfx);
  cFlyingTextManager m;
  m.addText(L"Default", L"-7", nullptr, 0, 0, 100);
  cFlyingTextManager::drawText(m.getTexts()[0], 100, 200);
  EXPECT_TRUE(gfx.calls.empty());  // still delayed

  m.update(0.1f);
  m.update(1.5f);  // half its life: alpha (1/2)^3 of 255, half the rise
  cFlyingTextManager::drawText(m.getTexts()[0], 100, 200);
  vsk::gfx::setRenderer(nullptr);
  ASSERT_EQ(gfx.calls.size(), 2u);
  // The rectangle (-58, 66)-(222, 86) moved to the anchor and 22 pixels up;
  // the shadow one pixel right and down first.
  EXPECT_EQ(gfx.calls[0], L"text f400 \"-7\" 43,245-323,265 flags 101 20000000");
  EXPECT_EQ(gfx.calls[1], L"text f400 \"-7\" 42,244-322,264 flags 101 20FF0000");
}

// On the map a flying text is map text: placed and scaled with the map, its
// font at the map's scale, in front of what the map draws.
TEST(FlyingTexts, FollowTheZoomLikeOtherMapText) {
  vsk::gfx::RecordingRenderer gfx;
  vsk::gfx::setRenderer(&gfx);
  cFlyingTextManager m;
  m.addText(L"Default", L"-7", nullptr, 0, 0, 0);
  m.update(0.1f);
  vsk::gfx::SpriteBatch& batch = vsk::gfx::mapBatch();
  batch.begin();
  batch.setTransform(vsk::gfx::Transform{0.5f, 0.5f, 0, 0});
  batch.drawText(1, L"counter", vsk::gfx::Rect{0, 0, 10, 10}, 0, 0xFFFFFFFF, 0.5f);
  cFlyingTextManager::drawText(m.getTexts()[0], 100, 200);
  batch.setTransform(vsk::gfx::Transform{});
  batch.end();
  vsk::gfx::setRenderer(nullptr);
  ASSERT_EQ(gfx.calls.size(), 3u);
  EXPECT_NE(gfx.calls[0].find(L"counter"), std::wstring::npos);
  int font = -1, left = 0, top = 0;
  ASSERT_EQ(std::swscanf(gfx.calls[2].c_str(), L"text f%d \"-7\" %d,%d", &font, &left, &top), 3) << gfx.calls[2];
  const sFlyingTextAppearance* look = m.getTexts()[0].appearance;
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(gfx.fonts[font].height, (look->fontHeight + 1) / 2);
  EXPECT_NEAR(left, (100 + look->left) * 0.5, 1.0);
  EXPECT_NEAR(top, (200 + look->top) * 0.5, 12.0);  // risen a little since
}

TEST(FlyingTexts, LooksAtTheEdgeOfTheIntRangeDrawWithoutOverflow) {
  vsk::gfx::RecordingRenderer gfx;
  vsk::gfx::setRenderer(&gfx);
  {
    cFlyingTextManager m;
    const auto path = writeAppearanceFile("edge.csv",
                                "edge;2147483647;-2147483648;10;10;1000;1e30;0;Arial;10;0;0;0;0;0;0;0\n"
                                "void;0;0;10;10;nan;nan;0;Arial;10;0;0;0;0;0;0;0\n");
    ASSERT_TRUE(m.loadAppearancesFrom(vsk::widePath(path)));
    m.addText(L"edge", L"e", nullptr, 0, 0, 0);
    m.addText(L"void", L"v", nullptr, 0, 0, 0);
    m.update(0.5f);
    EXPECT_EQ(m.getCount(), 1);  // the look without a life time flew at once
    gfx.calls.clear();
    cFlyingTextManager::drawText(m.getTexts()[0], 100, 200);
    sFlyingText lifeless = m.getTexts()[0];
    lifeless.appearance = m.findAppearance("void");
    cFlyingTextManager::drawText(lifeless, 100, 200);
  }
  vsk::gfx::setRenderer(nullptr);
  ASSERT_EQ(gfx.calls.size(), 2u);  // the edge look only; a look without a life time draws nothing
  EXPECT_NE(gfx.calls[1].find(L"2147483647,-2147483648-2147483647,-2147483648"), std::wstring::npos) << gfx.calls[1];
}

TEST(FlyingTexts, AHexDrawsItsOwnTextsAndThoseOfItsUnit) {
  vsk::gfx::RecordingRenderer gfx;
  vsk::gfx::setRenderer(&gfx);
  cFlyingTextManager m;
  cJednostkaMorska unit, other;
  m.addText(L"Default", L"hex", nullptr, 2, 3, 0);
  m.addText(L"Default", L"unit", &unit, -1, -1, 0);
  m.addText(L"Default", L"elsewhere", nullptr, 3, 2, 0);
  m.addText(L"Default", L"other unit", &other, -1, -1, 0);
  m.drawTextsAt(2, 3, &unit, 0, 0);
  m.drawTextsAt(-1, -1, nullptr, 0, 0);  // an unanchored hex draws nothing
  vsk::gfx::setRenderer(nullptr);
  ASSERT_EQ(gfx.calls.size(), 4u);  // shadow and text of each
  EXPECT_NE(gfx.calls[1].find(L"\"hex\""), std::wstring::npos);
  EXPECT_NE(gfx.calls[3].find(L"\"unit\""), std::wstring::npos);
}

}  // namespace
