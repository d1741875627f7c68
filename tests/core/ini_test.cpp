/*
 * Checks how ini files are parsed, queried, changed and written back, mostly with real files in a
 * temporary folder. Loading turns lines into one map, where a key is stored as "Section/key" and a
 * section has an entry of its own; getters convert the stored text on each call, and save writes
 * the map out sorted. Auto-create decides whether asking for a missing key also adds it, so tests
 * that count entries or look for absent ones switch it off first. The loaded flag and fileName
 * together decide whether save may write and where.
 */
#include "core/ini.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "core/fatal.h"
#include "core/paths.h"
#include "test_files.h"

using namespace vsk;
using namespace std::string_literals;

namespace {

std::wstring wide(const std::filesystem::path& p) { return widePath(p); }

}  // namespace

TEST(IniFile, ReadsLinesAsWritten) {
  TempDir dir;
  const auto path = dir.path() / "a.ini";
  // The s suffix keeps the text's full length; as a plain literal it would end at the NUL after
  // "after=nul" and the last lines would never reach the file.
  writeFile(path,
            "top=1\r\n"
            "[Main]\n"
            "a = b = c\r\n"
            "x = 5 ; note\r\n"
            "; first\r\n"
            "count=3\r\n"
            "# second\r\n"
            "no equals sign\r\n"
            "count=4\r\n"
            "  Key = Upper  \r\n"
            "key=lower\r\n"
            "[ Spaced ]\r\n"
            "[Trunc\r\n"
            "k=v\r\n"
            "; dropped trailing comment\r\n"
            "after=nul\0[Hidden]\r\nz=1\r\n"s);
  cIniFile ini(wide(path));
  ASSERT_TRUE(ini.loaded);
  ini.setAutoCreate(false);
  EXPECT_EQ(ini.getStringNarrow("top", ""), "1");
  // Only the first '=' separates key from value.
  EXPECT_EQ(ini.getStringNarrow("Main/a", ""), "b = c");
  EXPECT_EQ(ini.getStringNarrow("Main/x", ""), "5 ; note");
  // The stored text keeps "; note"; it is the integer conversion that stops after the 5.
  EXPECT_EQ(ini.getInteger("Main/x", -1), 5);
  EXPECT_EQ(ini.getInteger("Main/count", -1), 4);
  EXPECT_EQ(ini.entries().at("Main/count").comments, "# second\r\n");  // the first line's comment is lost
  EXPECT_EQ(ini.getStringNarrow("Main/Key", ""), "Upper");
  EXPECT_EQ(ini.getStringNarrow("Main/key", ""), "lower");
  // Keys and values are trimmed, but a section name keeps its inner spaces.
  EXPECT_TRUE(ini.hasKey(" Spaced "));
  // A header loses its last character whether or not that is a bracket, so "[Trunc" opens the
  // section "Trun".
  EXPECT_TRUE(ini.hasKey("Trun"));
  EXPECT_EQ(ini.getStringNarrow("Trun/k", ""), "v");
  // The line with a NUL is skipped, and only that line.
  EXPECT_FALSE(ini.hasKey("Trun/after"));
  EXPECT_FALSE(ini.hasKey("Hidden"));
  // z still lands in Trun, which shows that the "[Hidden]" behind the NUL opened no section.
  EXPECT_EQ(ini.getStringNarrow("Trun/z", ""), "1");
  // Damaged lines are numbered from 1, with comment lines counted too. The line without an equals
  // sign is not among them.
  EXPECT_EQ(ini.damagedLines(), std::vector<int>{16});
  // Three sections and eight keys; the repeated count is one entry.
  EXPECT_EQ(ini.entries().size(), 11u);
}

// A key set thousands of times keeps its last value, said in a handful of
// lines and their count.
TEST(IniFile, AKeySetAgainAndAgainWritesAHandfulOfLines) {
  TempDir dir;
  const auto path = dir.path() / "Info.ini";
  std::string text = "[Save]";
  for (int i = 1; i <= 5000; ++i) text += "\r\nTurn = " + std::to_string(i);
  writeFile(path, text);
  std::vector<std::wstring> lines;
  static std::vector<std::wstring>* kept = nullptr;
  kept = &lines;
  setLogSink([](std::wstring_view line) { kept->emplace_back(line); });
  cIniFile ini(wide(path));
  setLogSink(nullptr);
  EXPECT_EQ(ini.getInteger("Save/Turn", 0), 5000);
  // The first Turn is no repeat, which leaves 4,999: five are logged one by one and 4,994 are
  // counted. The size is asserted first because lines[6] is read next.
  ASSERT_EQ(lines.size(), 8u) << "loading, five lines, their count, loaded";
  EXPECT_NE(lines[6].find(L"Info.ini: ... and 4,994 more lines like it (a key set again)"), std::wstring::npos);
}

// Getters, auto-create and the C conversion rules.
TEST(IniFile, GetterConversionsAndAutoCreate) {
  cIniFile ini;
  ini.setStringNarrow("V/true", "true");
  ini.setStringNarrow("V/True", "True");
  ini.setStringNarrow("V/yes", "yes");
  ini.setStringNarrow("V/one", "1");
  ini.setStringNarrow("V/on", "on");
  ini.setStringNarrow("V/12abc", "12abc");
  ini.setStringNarrow("V/abc", "abc");
  ini.setStringNarrow("V/empty", "");
  ini.setStringNarrow("V/neg", "  -7 ");
  ini.setStringNarrow("V/float", "2.5e1x");
  ini.setStringNarrow("V/comma", "0,5");
  struct Case { const char* key; bool b; int i; float f; };
  // Only the exact words "true" and "yes" are true. Numbers are read as far as they make sense:
  // "2.5e1x" is 2 as an integer and 25 as a float, and "0,5" stops at the comma. The defaults
  // passed below, true and 99, must not come back, since a key that exists but cannot be converted
  // gives false or 0.
  const Case cases[] = {
      {"V/true", true, 0, 0},    {"V/True", false, 0, 0},  {"V/yes", true, 0, 0},    {"V/one", false, 1, 1},
      {"V/on", false, 0, 0},     {"V/12abc", false, 12, 12}, {"V/abc", false, 0, 0}, {"V/empty", false, 0, 0},
      {"V/neg", false, -7, -7},  {"V/float", false, 2, 25}, {"V/comma", false, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ini.getBoolean(c.key, true), c.b) << c.key;
    EXPECT_EQ(ini.getInteger(c.key, 99), c.i) << c.key;
    EXPECT_FLOAT_EQ(ini.getFloat(c.key, 99), c.f) << c.key;
  }

  // Missing keys: the default, added as text while auto-create is on.
  EXPECT_EQ(ini.getInteger("Delay/ControlHint", 1000), 1000);
  EXPECT_FLOAT_EQ(ini.getFloat("Map/Zoom", 0.75f), 0.75f);
  EXPECT_TRUE(ini.getBoolean("Map/Grid", true));
  EXPECT_EQ(ini.getString("Units/Skin", L"\u0141\u00f3d\u017a"), L"\u0141\u00f3d\u017a");
  EXPECT_EQ(ini.getStringNarrow("Units/Name", "n"), "n");
  // Auto-creating "Delay/ControlHint" also made an entry for its section.
  EXPECT_TRUE(ini.hasKey("Delay"));
  EXPECT_EQ(ini.getStringNarrow("Delay/ControlHint", ""), "1000");
  // Floats are stored with four decimals.
  EXPECT_EQ(ini.getStringNarrow("Map/Zoom", ""), "0.7500");
  EXPECT_EQ(ini.getStringNarrow("Map/Grid", ""), "true");
  EXPECT_EQ(ini.getStringNarrow("Units/Skin", ""), "\xc5\x81\xc3\xb3\x64\xc5\xba");
  EXPECT_EQ(ini.getStringNarrow("Units/Name", ""), "n");

  ini.setAutoCreate(false);
  const size_t before = ini.entries().size();
  EXPECT_EQ(ini.getInteger("Other/Value", 1000), 1000);
  EXPECT_FALSE(ini.hasKey("Other"));
  EXPECT_EQ(ini.entries().size(), before);
  // Setters add the key whatever auto-create says, but no section entry.
  ini.setFloat("Other/F", 0.5f);
  EXPECT_EQ(ini.getStringNarrow("Other/F", ""), "0.5000");
  EXPECT_FALSE(ini.hasKey("Other"));
  // A section entry answers the default.
  EXPECT_EQ(ini.getInteger("Delay", 3), 3);
}

TEST(IniFile, SaveAndLoadRoundTripKeepsCommentsOrderAndText) {
  TempDir dir;
  const auto path = dir.path() / "Settings.ini";
  writeFile(path,
            "; the settings\r\n"
            "[Main]\r\n"
            "# fps\r\n"
            "FPSLimit = 60\r\n"
            "Name = Pi\xc5\x82sudski \xe9\r\n"
            "; audio\r\n"
            "[Audio]\r\n"
            "SFXVolume = 100\r\n"
            "; trailing comment, dropped\r\n");
  cIniFile ini(wide(path));
  ASSERT_TRUE(ini.loaded);
  // The lone byte E9 is not valid UTF-8 and reads as U+FFFD, yet the stored bytes stay as they
  // were, so save writes E9 back.
  EXPECT_EQ(ini.getString("Main/Name", L""), L"Pi\u0142sudski \ufffd");
  ini.setInteger("Main/FPSLimit", 30);
  ini.setString("Zoo/\u00dcber", L"\u00e9t\u00e9");  // non-ASCII key name bytes and value
  // Called for its side effect: the missing key and its section are added and must appear in the
  // saved file.
  ini.getInteger("Delay/ControlHint", 1000);
  // Each CR or LF must reach the file as a space, or the value would open a section of its own on
  // the next load.
  ini.setStringNarrow("Main/Typed", "line\r\n[Injected]\nk=v");
  ASSERT_TRUE(ini.save());
  // Sections come out sorted, so Audio now precedes Main, and each comment moves with the entry it
  // stood above. The literal is split before "ber" because the hex escape would otherwise swallow
  // the letters b and e.
  const std::string expected =
      "\r\n; audio\r\n[Audio]\r\nSFXVolume = 100\r\n"
      "\r\n[Delay]\r\nControlHint = 1000\r\n"
      "\r\n; the settings\r\n[Main]\r\n# fps\r\nFPSLimit = 30\r\nName = Pi\xc5\x82sudski \xe9\r\n"
      "Typed = line  [Injected] k=v\r\n"
      "\r\n[Zoo]\r\n\xc3\x9c" "ber = \xc3\xa9t\xc3\xa9\r\n";
  EXPECT_EQ(readFile(path), expected);

  cIniFile again(wide(path));
  ASSERT_TRUE(again.loaded);
  ASSERT_EQ(again.entries().size(), ini.entries().size());
  for (const auto& [key, e] : ini.entries()) {
    const auto& o = again.entries().at(key);
    EXPECT_EQ(o.comments, e.comments) << key;
    EXPECT_EQ(o.isSection, e.isSection) << key;
    EXPECT_EQ(o.value, e.value) << key;
  }
  EXPECT_FALSE(again.hasKey("Injected"));
}

// A section whose name another section's name extends by a character that
// sorts below '/' still gets its own keys; a key without a section goes
// before the first header; keys of a section with no entry get a header.
TEST(IniFile, SaveWritesEveryKeyUnderItsOwnSection) {
  TempDir dir;
  const auto path = dir.path() / "order.ini";
  // A space sorts before '/', so the map holds "A", "A B", "A B/k", "A/k". Writing it in plain map
  // order would put the first k under [A B].
  writeFile(path, "[A]\r\nk=1\r\n[A B]\r\nk=2\r\n");
  cIniFile ini(wide(path));
  // With auto-create off the setter adds "Lone/x" but no entry for Lone, so save has to supply
  // that header itself.
  ini.setAutoCreate(false);
  ini.setInteger("Lone/x", 3);
  ini.setInteger("zz", 4);
  ASSERT_TRUE(ini.save());
  EXPECT_EQ(readFile(path), "zz = 4\r\n\r\n[A]\r\nk = 1\r\n\r\n[A B]\r\nk = 2\r\n\r\n[Lone]\r\nx = 3\r\n");
  cIniFile again(wide(path));
  EXPECT_EQ(again.getInteger("A/k", 0), 1);
  EXPECT_EQ(again.getInteger("A B/k", 0), 2);
  EXPECT_EQ(again.getInteger("Lone/x", 0), 3);
  EXPECT_EQ(again.getInteger("zz", 0), 4);
}

TEST(IniFile, FailedLoadAndSaveAreReported) {
  TempDir dir;
  cIniFile missing(wide(dir.path() / "missing.ini"));
  EXPECT_FALSE(missing.loaded);
  EXPECT_EQ(missing.getInteger("Delay/ControlHint", 1000), 1000);
  EXPECT_TRUE(missing.hasKey("Delay/ControlHint"));
  // After a failed load the object still answers and collects defaults in memory, but save refuses
  // and creates no file.
  EXPECT_FALSE(missing.save());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing.ini"));

  cIniFile never;
  never.setInteger("A/b", 1);
  EXPECT_FALSE(never.save());
  never.loaded = true;  // a new file, but without a name
  EXPECT_FALSE(never.save());

  // A file that cannot be written: save says so and the old content stays.
  const auto locked = dir.path() / "locked";
  std::filesystem::create_directories(locked);
  const auto path = locked / "Settings.ini";
  writeFile(path, "[A]\r\nb=1\r\n");
  cIniFile ini(wide(path));
  // The new value stays in memory through the failed saves below and reaches disk with the last
  // one.
  ini.setInteger("A/b", 2);
  ::chmod(locked.c_str(), 0500);
  const bool canStillWrite = ::access(locked.c_str(), W_OK) == 0;  // running as root
  // Root may write whatever the mode bits say, so the failure can only be expected without that
  // right. The folder is locked here, not the file.
  if (!canStillWrite) {
    EXPECT_FALSE(ini.save());
    EXPECT_EQ(readFile(path), "[A]\r\nb=1\r\n");
  }
  ::chmod(locked.c_str(), 0700);
  // Save does not create a missing folder; it fails.
  ini.fileName = widePath(dir.path() / "no folder" / "x.ini");
  EXPECT_FALSE(ini.save());
  ini.fileName = widePath(dir.path() / "new.ini");
  EXPECT_TRUE(ini.save());
  EXPECT_EQ(readFile(dir.path() / "new.ini"), "\r\n[A]\r\nb = 2\r\n");
}

// The log lines of loading and of logged accesses; load switches logging of
// accesses off again.
TEST(IniFile, LogsLoadingAndAccesses) {
  static std::vector<std::wstring> lines;
  // The vector is static so that the captureless sink can reach it, and therefore keeps its lines
  // if the test is run again in one process.
  lines.clear();
  vsk::setLogSink([](std::wstring_view line) { lines.emplace_back(line); });
  TempDir dir;
  const std::wstring path = wide(dir.path() / "a.ini");
  writeFile(dir.path() / "a.ini", "[A]\r\nb=1\r\n");
  cIniFile ini(path);
  ini.setLogAccesses(true);
  ini.getString("A/s", L"");
  ini.getStringNarrow("A/n", "");
  ini.getInteger("A/b", 0);
  ini.getFloat("A/f", 0);
  ini.getBoolean("A/t", false);
  ini.setString("A/s", L"x");
  ini.setStringNarrow("A/n", "y");
  ini.setInteger("A/b", 2);
  ini.setFloat("A/f", 1);
  ini.setBoolean("A/t", true);
  ini.hasKey("A/b");
  ini.load(path + L".missing");
  // Leaves no line, because the load before it switched access logging off even though it failed.
  ini.getInteger("A/b", 0);
  vsk::setLogSink(nullptr);
  // The lines follow the order of the calls. getStringNarrow and hasKey have none, while
  // setStringNarrow is logged like setString.
  const std::vector<std::wstring> want = {
      L"Loading INI file " + path + L" ...", L"Loaded",
      L"Get string value of A/s",  L"Get integer value of A/b", L"Get float value of A/f",
      L"Get boolean value of A/t", L"Set string value of A/s",  L"Set string value of A/n",
      L"Set integer value of A/b", L"Set float value of A/f",   L"Set boolean value of A/t",
      L"Loading INI file " + path + L".missing ...", L"ERROR during opening INI file " + path + L".missing"};
  EXPECT_EQ(lines, want);
}
