#include "core/delays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/fatal.h"
#include "core/ini.h"
#include "core/paths.h"
#include "core/textbase.h"
#include "test_files.h"

TEST(Delays, SettingsWithoutDelaySectionGiveOneSecondAndAreCompletedOnSave) {
  TempDir dir;
  const auto path = dir.path() / "Settings.ini";
  writeFile(path, "[Main]\r\nFPSLimit = 60\r\n[Delay]\r\nAIMoveBefore = 1500\r\nHumanCombatResult = -1000\r\n");
  cIniFile settings(vsk::widePath(path));
  for (int i = 0; i < kDelayCount; ++i) setDelay(i, 7);
  loadDelayValues(settings);
  for (int i = 0; i < kDelayCount; ++i) {
    const float want = i == kDelayAIMoveBefore ? 1500.f : i == kDelayHumanCombatResult ? -1000.f : 1000.f;
    EXPECT_EQ(getDelay(i), want) << delaySettings[i].iniKey;
  }
  ASSERT_TRUE(settings.save());
  cIniFile again(vsk::widePath(path));
  again.setAutoCreate(false);
  for (const auto& d : delaySettings) EXPECT_TRUE(again.hasKey(d.iniKey)) << d.iniKey;
  EXPECT_EQ(again.getInteger("Delay/ControlHint", 0), 1000);
}

// A hand-edited negative delay: a wait for a click only for the two combat
// results; another delay reads 0 with a line.
TEST(Delays, NegativeDelaysOutsideTheCombatResultsAreReadAsZero) {
  std::vector<std::wstring> lines;
  static std::vector<std::wstring>* sink = nullptr;
  sink = &lines;
  vsk::setLogSink([](std::wstring_view line) { sink->emplace_back(line); });
  TempDir dir;
  const auto path = dir.path() / "Settings.ini";
  writeFile(path, "[Delay]\r\nAIMoveBefore = -5000\r\nAICombatResult = -1000\r\nControlHint = -1\r\n");
  cIniFile settings(vsk::widePath(path));
  loadDelayValues(settings);
  vsk::setLogSink(nullptr);
  EXPECT_EQ(getDelay(kDelayAIMoveBefore), 0.f);
  EXPECT_EQ(getDelay(kDelayControlHint), 0.f);
  EXPECT_EQ(getDelay(kDelayAICombatResult), -1000.f);
  EXPECT_NE(std::find(lines.begin(), lines.end(), L"WARNING: Settings.ini: Delay/AIMoveBefore is -5000, below 0; read as 0"),
            lines.end());
}

TEST(Delays, LabelsAndSliders) {
  cTextBase loaded;
  std::string db;
  ASSERT_TRUE(vsk::encodeStringBase({{"pref_delay_%.1f", L"%.1f s"},
                                     {"pref_delay_wait_for_click", L"Wait for click"},
                                     {"pref_delay_immediately", L"Immediately"},
                                     {"pref_delay_dont_show", L"Don't show"}},
                                    db));
  ASSERT_TRUE(loaded.loadBytes(db, true, L"test"));
  cTextBase none;
  struct Case { int index; float ms; const wchar_t* text; const wchar_t* untranslated; int slider; };
  const Case cases[] = {
      {kDelayAIMoveBefore, 1500, L"1.5 s", L"pref_delay_1.5", 1},
      {kDelayControlHint, 0, L"Immediately", L"pref_delay_immediately", 0},
      {kDelayAICombatResult, 0, L"Don't show", L"pref_delay_dont_show", 0},
      {kDelayHumanCombatResult, 0, L"Don't show", L"pref_delay_dont_show", 0},
      {kDelayAIMoveAfter, 0, L"0.0 s", L"pref_delay_0.0", 0},
      {kDelayHumanCombatResult, -1000, L"Wait for click", L"pref_delay_wait_for_click", -1},
      {kDelayHumanMoveBetween, 20000, L"20.0 s", L"pref_delay_20.0", 20},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(delayValueText(c.index, c.ms, loaded), c.text) << c.index << " " << c.ms;
    EXPECT_EQ(delayValueText(c.index, c.ms, none), c.untranslated) << c.index << " " << c.ms;
    EXPECT_EQ(delaySliderValue(c.ms), c.slider) << c.ms;
  }
  EXPECT_EQ(delaySliderMin(kDelayHumanCombatResult), -1);
  EXPECT_EQ(delaySliderMin(kDelayAICombatResult), -1);
  EXPECT_EQ(delaySliderMin(kDelayControlHint), 0);

  cIniFile settings;
  setDelayFromSlider(kDelayHumanCombatResult, -1, settings);
  EXPECT_EQ(getDelay(kDelayHumanCombatResult), -1000.f);
  EXPECT_EQ(settings.getInteger("Delay/HumanCombatResult", 0), -1000);
  EXPECT_EQ(getDelay(-1), 0.f);
  EXPECT_EQ(getDelay(kDelayCount), 0.f);
}
