/*
 * Checks the delay settings on their whole way: from the Delay section of an ini file into the
 * table behind getDelay, then out again as label text, slider position and saved key. Delays are
 * held in milliseconds while sliders count whole seconds, so a value changes scale between the
 * two. The table and the log sink both outlive a single test, so the tests fill the table before
 * reading it and take their sink off again.
 */
#include "core/delays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/fatal.h"
#include "core/ini.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/textbase.h"
#include "test_files.h"

TEST(Delays, SettingsWithoutDelaySectionGiveOneSecondAndAreCompletedOnSave) {
  TempDir dir;
  const auto path = dir.path() / "Settings.ini";
  writeFile(path, "[Main]\r\nFPSLimit = 60\r\n[Delay]\r\nAIMoveBefore = 1500\r\nHumanCombatResult = -1000\r\n");
  cIniFile settings(vsk::widePath(path));
  // 7 is none of the expected values, so a delay that loadDelayValues failed to touch shows up
  // below.
  for (int i = 0; i < kDelayCount; ++i) setDelay(i, 7);
  loadDelayValues(settings);
  for (int i = 0; i < kDelayCount; ++i) {
    const float want = i == kDelayAIMoveBefore ? 1500.f : i == kDelayHumanCombatResult ? -1000.f : 1000.f;
    EXPECT_EQ(getDelay(i), want) << delaySettings[i].iniKey;
  }
  ASSERT_TRUE(settings.save());
  cIniFile again(vsk::widePath(path));
  // With auto-create off the second object cannot add a key itself, so whatever it finds was
  // written by save.
  again.setAutoCreate(false);
  for (const auto& d : delaySettings) EXPECT_TRUE(again.hasKey(d.iniKey)) << d.iniKey;
  EXPECT_EQ(again.getInteger("Delay/ControlHint", 0), 1000);
}

// A hand-edited delay is held to its slider's range (0..20 s; the two combat
// results from -1 s, a wait for a click), with a line that quotes the file.
TEST(Delays, HandEditedDelaysAreHeldToTheirSlidersRange) {
  std::vector<std::wstring> lines;
  // The sink lambda captures nothing and reaches the local vector through this static pointer, so
  // the sink has to be removed before the vector goes out of scope.
  static std::vector<std::wstring>* sink = nullptr;
  sink = &lines;
  vsk::setLogSink([](std::wstring_view line) { sink->emplace_back(line); });
  struct Case {
    int delay;
    const char* text;
    float read;
    const wchar_t* logged;  // null: nothing said
  };
  // 2147483648 is one more than an int holds and must still end at 20000, not wrap to a negative
  // number. "99999ms" is refused whole and gives the default 1000; its leading digits are not
  // clamped. 20000 and -1000 sit exactly on a limit and pass silently.
  const Case cases[] = {
      {kDelayAIMoveBefore, "-5000", 0.f, L"Delay/AIMoveBefore = \"-5000\" is outside 0..20000; using 0"},
      {kDelayControlHint, "-1", 0.f, L"Delay/ControlHint = \"-1\" is outside 0..20000; using 0"},
      {kDelayAIMoveBetween, "2147483647", 20000.f, L"Delay/AIMoveBetween = \"2147483647\" is outside 0..20000"},
      {kDelayAIMoveAfter, "2147483648", 20000.f, L"Delay/AIMoveAfter = \"2147483648\" is outside 0..20000"},
      {kDelayAICombatBefore, "99999ms", 1000.f, L"Delay/AICombatBefore = \"99999ms\" is no whole number; using 1000"},
      {kDelayAICombatAfter, "20000", 20000.f, nullptr},
      {kDelayAICombatResult, "-1000", -1000.f, nullptr},
      {kDelayHumanCombatResult, "-5000", -1000.f,
       L"Delay/HumanCombatResult = \"-5000\" is outside -1000..20000; using -1000"},
  };
  std::string ini = "[Delay]\r\n";
  // substr(6) cuts the "Delay/" prefix, so "Delay/ControlHint" becomes the line "ControlHint = -1"
  // under the section header.
  for (const Case& c : cases)
    ini += std::string(delaySettings[c.delay].iniKey).substr(6) + " = " + c.text + "\r\n";
  TempDir dir;
  const auto path = dir.path() / "Settings.ini";
  writeFile(path, ini);
  cIniFile settings(vsk::widePath(path));
  loadDelayValues(settings);
  vsk::setLogSink(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(getDelay(c.delay), c.read) << delaySettings[c.delay].iniKey;
    const std::string key = delaySettings[c.delay].iniKey;
    // The " =" after the key keeps it from matching a longer key that starts with the same
    // letters.
    const auto said = std::find_if(lines.begin(), lines.end(), [&](const std::wstring& l) {
      return l.find(std::wstring(key.begin(), key.end()) + L" =") != std::wstring::npos;
    });
    if (!c.logged) {
      EXPECT_EQ(said, lines.end());
    } else {
      // This must stop the test on failure, because the next line dereferences the iterator.
      ASSERT_NE(said, lines.end());
      EXPECT_NE(said->find(c.logged), std::wstring::npos) << vsk::toUtf8(*said);
    }
  }
  for (int i = 0; i < kDelayCount; ++i) setDelay(i, 1000.f);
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
  // An empty text base makes delayValueText fall back on the key, with the number already put in:
  // 1500 gives "pref_delay_1.5".
  cTextBase none;
  struct Case { int index; float ms; const wchar_t* text; const wchar_t* untranslated; int slider; };
  // Zero reads differently by delay: "Immediately" for the control hint, "Don't show" for the
  // combat results, plain "0.0 s" for AIMoveAfter. The slider drops the fraction, so 1500 ms
  // stands at 1.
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
  // One call updates both the table and the ini object, turning -1 s into -1000 ms.
  setDelayFromSlider(kDelayHumanCombatResult, -1, settings);
  EXPECT_EQ(getDelay(kDelayHumanCombatResult), -1000.f);
  EXPECT_EQ(settings.getInteger("Delay/HumanCombatResult", 0), -1000);
  // An index just outside either end answers 0 and must not read past the table.
  EXPECT_EQ(getDelay(-1), 0.f);
  EXPECT_EQ(getDelay(kDelayCount), 0.f);
}
