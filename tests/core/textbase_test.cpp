/*
 * Checks the table of game texts and the tools that build it: records are encoded into string base
 * bytes in memory, loaded into a cTextBase from a file or straight from the bytes, and looked up
 * by key. The tests damage those bytes at known offsets, so they depend on the exact layout of
 * header and records. The LangDb tests cover the step before, where tab-separated source lines
 * become records or numbered errors. Log lines go through one process-wide sink, which a small
 * guard object hooks and unhooks around the loads under test.
 */
#include "core/textbase.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/format.h"
#include "core/paths.h"
#include "langdb.h"
#include "test_files.h"

using namespace vsk;
using namespace std::string_literals;

namespace {

// An encoding failure is recorded against the running test, but the test goes on with whatever
// bytes were produced.
std::string base(const std::vector<StringBaseRecord>& records) {
  std::string out;
  EXPECT_TRUE(encodeStringBase(records, out));
  return out;
}

// The log lines written while it lives.
class StringBaseLog {
 public:
  // The lines live in a static list, so a new object clears what an earlier one gathered. A nested
  // log therefore takes over from the outer one, and the sink is unhooked when the inner one ends.
  StringBaseLog() {
    lines().clear();
    setLogSink([](std::wstring_view line) { lines().emplace_back(line); });
  }
  ~StringBaseLog() { setLogSink(nullptr); }
  bool contains(std::wstring_view part) const {
    // Matches within a single line; a phrase split over two log lines is not found.
    for (const std::wstring& l : lines())
      if (l.find(part) != std::wstring::npos) return true;
    return false;
  }
  std::string text() const {
    std::string out;
    for (const std::wstring& l : lines()) out += toUtf8(l) + "\n";
    return out;
  }

 private:
  // Static so that the sink's lambda needs no captured object and const methods can still read the
  // list.
  static std::vector<std::wstring>& lines() {
    static std::vector<std::wstring> l;
    return l;
  }
};

}  // namespace

TEST(TextBase, LooksUpLoadsAndKeepsPointersValid) {
  TempDir dir;
  // LANGID in the pattern is replaced by the current language code, so one pattern serves both
  // files written below.
  const std::string pattern = (dir.path() / "lang_LANGID.db").string();
  writeFile(dir.path() / "lang_ENG.db",
            base({{"end_of_turn", L"End of turn"}, {"dup", L"first"}, {"dup", L"second"}, {"", L"empty key"},
                  {"empty_text", L""}, {"surrogate", L"\U0001F600 \u0141"}}));
  writeFile(dir.path() / "lang_POL.db", base({{"end_of_turn", L"Koniec tury"}, {"only_pol", L"tylko"}}));

  cTextBase texts;
  EXPECT_EQ(texts.getLanguage(), "ENG");
  // A miss stores the key as its own text and returns a pointer to it. That pointer is checked
  // again after the load replaces the text.
  const wchar_t* before = texts.getText("end_of_turn");
  EXPECT_STREQ(before, L"end_of_turn");
  EXPECT_EQ(texts.findText("mainmenu_start"), nullptr);
  EXPECT_EQ(texts.size(), 1u);  // findText added nothing

  ASSERT_TRUE(texts.load(pattern, true));
  // Six records give five keys, as "dup" comes twice; the earlier miss is "end_of_turn", which the
  // load overwrites rather than adds to.
  EXPECT_EQ(texts.size(), 5u);  // the earlier miss counts
  EXPECT_STREQ(texts.getText("end_of_turn"), L"End of turn");
  EXPECT_STREQ(before, L"end_of_turn");  // still valid
  // With overwriting on, a later record of the same file replaces an earlier one.
  EXPECT_STREQ(texts.getText("dup"), L"second");
  EXPECT_STREQ(texts.getText(""), L"empty key");
  EXPECT_STREQ(texts.getText("empty_text"), L"");
  EXPECT_STREQ(texts.getText("surrogate"), L"\U0001F600 \u0141");

  texts.setLanguage(L"POL");
  // Without overwriting, keys already present keep their English text and just the new ones come
  // in.
  ASSERT_TRUE(texts.load(pattern, false));
  EXPECT_STREQ(texts.getText("end_of_turn"), L"End of turn");
  EXPECT_STREQ(texts.getText("only_pol"), L"tylko");
  ASSERT_TRUE(texts.load(pattern, true));
  EXPECT_STREQ(texts.getText("end_of_turn"), L"Koniec tury");

  // The same rule holds inside one file: without overwriting, the first "dup" stays.
  cTextBase firstWins;
  ASSERT_TRUE(firstWins.load((dir.path() / "lang_ENG.db").string(), false));
  EXPECT_STREQ(firstWins.getText("dup"), L"first");

  texts.setLanguage(L"XYZ");
  EXPECT_FALSE(texts.load(pattern, true));
  EXPECT_STREQ(texts.getText("end_of_turn"), L"Koniec tury");
  texts.setLanguage(L"\u012f\u00c9");
  // Each character outside ASCII becomes one question mark. Keeping just the low byte would turn
  // U+012F into 0x2F, a slash, inside a file name.
  EXPECT_EQ(texts.getLanguage(), "??");
}

// Counts and lengths beyond the file's bytes are refused before anything is
// read or reserved, and the texts stay as they were.
TEST(TextBase, RefusesTruncatedAndLyingFiles) {
  const std::string good = base({{"key", L"text"}, {"other", L"more"}});
  // Rewrites the count, which is eight little-endian bytes after the leading byte: 3 becomes 03 00
  // 00 00 00 00 00 00 at offsets 1 to 8.
  auto withCount = [&](unsigned long long n) {
    std::string b = good;
    for (int i = 0; i < 8; ++i) b[1 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return b;
  };
  struct Case { const char* what; std::string bytes; };
  // A record is a key length byte, the key, a two-byte text length in UTF-16 units and the text.
  // "key" thus has its length at offset 9, its letters at 10 to 12 and its text length at 13 and
  // 14, which is where the cuts fall. The literals are split after \xff because a following "a"
  // would be read as another hex digit.
  const Case cases[] = {
      {"empty", ""},
      {"short header", good.substr(0, 8)},
      {"count beyond records", withCount(3)},
      {"huge count", withCount(0xFFFFFFFFFFFFFFFFull)},
      {"cut in a key", good.substr(0, 9 + 1 + 2)},
      {"cut in a length", good.substr(0, 9 + 1 + 3 + 1)},
      {"cut in a text", good.substr(0, good.size() - 1)},
      {"lying key length", "\0\1\0\0\0\0\0\0\0\xff" "abc"s},
      {"lying text length", "\0\1\0\0\0\0\0\0\0\1k\xff\xff" "a\0"s},
  };
  for (const auto& c : cases) {
    cTextBase texts;
    texts.getText("key");
    EXPECT_FALSE(texts.loadBytes(c.bytes, true, L"test")) << c.what;
    // In the case cut in the last text the first record is whole, yet its text must not appear:
    // nothing is stored until the whole base has been read.
    EXPECT_STREQ(texts.getText("key"), L"key") << c.what;
    EXPECT_EQ(texts.size(), 1u) << c.what;
  }
  cTextBase texts;
  // A header with a count of zero and nothing after it is a valid, empty base.
  EXPECT_TRUE(texts.loadBytes(withCount(0).substr(0, 9), true, L"test"));
  EXPECT_EQ(texts.size(), 0u);
  // NULs end a key and a text.
  EXPECT_TRUE(texts.loadBytes("\0\1\0\0\0\0\0\0\0\3k\0x\3\0a\0\0\0b\0"s, true, L"test"));
  // The three key bytes k, NUL, x read as "k", and the three units a, NUL, b read as "a".
  EXPECT_STREQ(texts.getText("k"), L"a");
}

// A string base with damage inside (random bytes over a stretch, bytes after
// its records, a key or a text no source can give) is refused whole, naming
// the file and the fault; the texts stay as they were.
TEST(DamagedInput, StringBaseWithRandomBytesIsRefused) {
  std::string source;
  ASSERT_TRUE(readWholeFile(std::filesystem::path(VSK_SOURCE_DIR) / "data" / "lang" / "ENG.txt", source));
  const std::string good = base(langdb::parseSource(source, "ENG.txt").records);
  std::uint64_t state = 89;
  // Overwrites n bytes with a fixed pseudo-random sequence, so each run sees the same damage. The
  // state carries over from call to call: adding or moving a case that uses this changes the bytes
  // of the cases after it.
  const auto scrambled = [&](std::size_t at, std::size_t n) {
    std::string b = good;
    for (std::size_t k = 0; k < n; ++k) {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      b[at + k] = static_cast<char>(state >> 56);
    }
    return b;
  };
  const std::string small = base({{"key", L"text"}, {"other", L"more"}});
  // The offset is 15: nine header bytes, one for the key length, three for "key", two for the text
  // length. Replacing two bytes from here swaps one whole UTF-16 unit, so the lengths still agree
  // and only the content is at fault.
  const std::size_t text = small.find('t');  // of "text", in UTF-16
  // The lengths are left sound in the cases that edit one character, so they reach the checks on
  // content; each names the part of the message that proves which check refused it.
  const struct {
    const char* what;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"random bytes over the count", scrambled(1, 8), "is damaged: "},
      {"random bytes over a key", scrambled(good.find("end_of_turn") - 1, 16), "is damaged: "},
      {"random bytes over a text's length", scrambled(good.find("january") + 7, 4), "is damaged: "},
      {"random bytes from a third in to the end", scrambled(good.size() / 3, good.size() - good.size() / 3),
       "is damaged: "},
      {"bytes after the records", small + "\x01\x02\x03", "3 bytes follow the last of its 2 records"},
      {"a control byte in a key", small.substr(0, 11) + "\x07" + small.substr(12),
       "record 0 has a key that is not printable ASCII: \"k\\x07y\""},
      {"a blank in a key", small.substr(0, 11) + " " + small.substr(12), "record 0 has a key that is not printable"},
      {"a control character in a text", small.substr(0, text) + "\x01\0"s + small.substr(text + 2),
       "the text of \"key\" (record 0) holds the control character U+0001"},
      {"a lone surrogate in a text", small.substr(0, text) + "\x00\xD8"s + small.substr(text + 2),
       "the text of \"key\" (record 0) holds the lone surrogate U+D800"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StringBaseLog log;
    cTextBase texts;
    // The miss leaves "key" as its own text, which shows below that a refused base replaced
    // nothing.
    texts.getText("key");
    EXPECT_FALSE(texts.loadBytes(c.bytes, true, L"lang_ENG.db"));
    EXPECT_STREQ(texts.getText("key"), L"key");
    EXPECT_TRUE(log.contains(L"ERROR: the string base lang_ENG.db is damaged: ")) << log.text();
    EXPECT_TRUE(log.contains(fromUtf8(c.error))) << log.text();
  }
  // The sound base loads; a missing one is named with its reason.
  cTextBase texts;
  EXPECT_TRUE(texts.loadBytes(good, true, L"lang_ENG.db"));
  StringBaseLog log;
  texts.setLanguage(L"QQQ");
  EXPECT_FALSE(texts.load("lang_LANGID.db", true));
  EXPECT_TRUE(log.contains(L"ERROR: cannot open the string base lang_QQQ.db (is it missing?)")) << log.text();
  {
    // Asked for, the error line is the caller's to report (the game's fatal
    // error), not the log's.
    StringBaseLog reported;
    // Passing a string for the error moves the message there, while the log still gets its general
    // line about the failed opening.
    std::wstring missing, damaged;
    EXPECT_FALSE(texts.load("lang_LANGID.db", true, &missing));
    EXPECT_FALSE(texts.loadBytes(good + "\x01", true, L"lang_ENG.db", &damaged));
    EXPECT_EQ(missing, L"ERROR: cannot open the string base lang_QQQ.db (is it missing?)");
    // The number of texts equals the number of records, because the sound base was loaded into an
    // empty table with unique keys and the failed loads since then added nothing.
    EXPECT_EQ(damaged, format(L"ERROR: the string base lang_ENG.db is damaged: 1 bytes follow the last of its "
                              L"%i records",
                              static_cast<int>(texts.size())));
    EXPECT_FALSE(reported.contains(L"ERROR")) << reported.text();
    EXPECT_TRUE(reported.contains(L"Failed opening string base")) << reported.text();
  }
}

// Texts serve as formats: a translation whose conversions do not match its
// arguments formats to readable text, without undefined behaviour.
TEST(TextBase, BadTranslationFormatsHarmlessly) {
  cTextBase texts;
  ASSERT_TRUE(texts.loadBytes(base({{"supply_for_%i_units", L"Supply for %s units %f %n %d"}}), true, L"test"));
  // One integer is passed to a text asking for a string, a float, a write through a pointer and an
  // integer, so the formatter has to go by the argument it was given.
  const std::wstring out = format(texts.getText("supply_for_%i_units"), 5);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(out.rfind(L"Supply for ", 0), 0u);
  EXPECT_NE(out.find(L"5"), std::wstring::npos);
  // Without a string base the key itself is the format.
  EXPECT_EQ(format(texts.getText("pref_delay_%.1f"), 1.5), L"pref_delay_1.5");
}

TEST(TextBase, TwoThreadsLookUpWhileMissesAdd) {
  cTextBase texts;
  ASSERT_TRUE(texts.loadBytes(base({{"shared", L"Shared"}}), true, L"test"));
  // Each thread asks for 500 keys of its own six times over, mixed with a key both share. The
  // returned pointer is read while the other thread may be adding entries, so growth of the table
  // must not move texts. A failed ASSERT ends just this thread's run.
  auto run = [&texts](char tag) {
    for (int i = 0; i < 3000; ++i) {
      const std::string key = std::string(1, tag) + std::to_string(i % 500);
      const wchar_t* t = texts.getText(key);
      ASSERT_EQ(std::wstring(t), widenAscii(key));
      ASSERT_STREQ(texts.getText("shared"), L"Shared");
    }
  };
  std::thread a(run, 'a'), b(run, 'b');
  a.join();
  b.join();
  // Two times 500 misses and the one loaded text.
  EXPECT_EQ(texts.size(), 1001u);
}

// The signature has one letter per argument consumed, with flags, widths and length prefixes
// dropped. A star takes an integer of its own, so "%*d %.*f" reads as i, i, i, f. An unknown or
// unfinished conversion gives a question mark.
TEST(LangDb, ConversionSignatures) {
  struct Case { const wchar_t* format; const char* sig; };
  const Case cases[] = {
      {L"no conversions", ""},      {L"100%% sure", ""},        {L"%i and %d", "ii"},
      {L"%.1f s", "f"},             {L"%-5s|%ls|%S", "sss"},    {L"%*d %.*f", "iiif"},
      {L"%I64d %lld %hu %x", "iiii"}, {L"%c%p%n", "cpn"},       {L"%y", "?"},
      {L"trailing %", "?"},         {L"%5.2e %G", "ff"},
  };
  for (const auto& c : cases) EXPECT_EQ(langdb::conversionSignature(c.format), c.sig) << toUtf8(c.format);
}

// Lines are counted from 1 with comments and blank lines included, so the six faulty lines are 6
// to 11. A key's conversions must match its text by kind, which lets %i in the key go with %d in
// the text.
TEST(LangDb, ParsesSourceAndRefusesBadLines) {
  const std::string source =
      "\xEF\xBB\xBF# comment\r\n"
      "\n"
      "end_of_turn\tEnd of turn\r\n"
      "multi\tline\\none\\ttab \\\\ \\x \xc5\x81\n"
      "supply_for_%i_units\tSupply for %d units\n"
      "bad_conv_%i\tBad %s\n"
      "missing_conv_%i\tNo number\n"
      "end_of_turn\tagain\n"
      "no tab here\n"
      "\tno key\n"
      "bad_utf8\t\xff\n"
      "free_text\t%s may stand in a key without conversions\n";
  const auto r = langdb::parseSource(source, "ENG.txt");
  ASSERT_EQ(r.records.size(), 4u);
  EXPECT_EQ(r.records[0].key, "end_of_turn");
  // Known escapes are turned into their characters; the unknown \x stays as written.
  EXPECT_EQ(r.records[1].text, L"line\none\ttab \\ \\x \u0141");
  EXPECT_EQ(r.records[2].key, "supply_for_%i_units");
  EXPECT_EQ(r.records[3].key, "free_text");
  const std::vector<std::string> lines = {"ENG.txt:6:", "ENG.txt:7:", "ENG.txt:8:", "ENG.txt:9:", "ENG.txt:10:",
                                          "ENG.txt:11:"};
  ASSERT_EQ(r.errors.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(r.errors[i].rfind(lines[i], 0), 0u) << r.errors[i];
  EXPECT_NE(r.errors[2].find("listed twice (first on line 3)"), std::string::npos);
}

// NUL bytes and other control characters inside a line of the text source
// are refused naming the line; the text would otherwise end at the NUL.
TEST(DamagedInput, TextSourceLinesWithNulBytes) {
  // Byte positions count from 1 within the text: in "End of" followed by a NUL, the NUL is byte 7.
  // The s suffix keeps the embedded NULs, which a plain literal would end at.
  const struct {
    const char* what;
    std::string line;
    const char* error;  // empty: accepted
  } cases[] = {
      {"NUL inside a text", "end_of_turn\tEnd of\0 turn"s, "ENG.txt:2: text of \"end_of_turn\" holds the control "
                                                             "character U+0000 at byte 7"},
      {"NUL ending a text", "end_of_turn\tEnd of turn\0"s, "holds the control character U+0000 at byte 12"},
      {"NUL inside a key", "end_\0of_turn\tEnd of turn"s, "ENG.txt:2: key \"end_"},
      {"escape byte in a text", "end_of_turn\tEnd\x1b[31m", "holds the control character U+001B at byte 4"},
      {"carriage return inside a text", "end_of_turn\tEnd\rof turn", "holds the control character U+000D"},
      {"a tab inside a text", "end_of_turn\tEnd\tof turn", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = langdb::parseSource("# texts\n" + c.line + "\nmore\tMore\n", "ENG.txt");
    if (!*c.error) {
      EXPECT_TRUE(r.errors.empty());
      continue;
    }
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find(c.error), std::string::npos) << r.errors[0];
    ASSERT_EQ(r.records.size(), 1u) << "the line is left out, the others kept";
    EXPECT_EQ(r.records[0].key, "more");
  }
}

// The game's own text source builds and holds what the core services use.
TEST(LangDb, GameTextSourceBuildsAndLoads) {
  std::string source;
  ASSERT_TRUE(readWholeFile(std::filesystem::path(VSK_SOURCE_DIR) / "data" / "lang" / "ENG.txt", source));
  const auto r = langdb::parseSource(source, "ENG.txt");
  // Reports each bad line of the source, not just the first.
  for (const auto& e : r.errors) ADD_FAILURE() << e;
  cTextBase texts;
  ASSERT_TRUE(texts.loadBytes(base(r.records), true, L"ENG"));
  for (const char* key : {"january", "september", "december", "delay_control_hint", "delay_human_move_between",
                          "pref_delay_%.1f", "pref_delay_wait_for_click", "pref_delay_immediately",
                          "pref_delay_dont_show"}) {
    // findText returns null on a miss, whereas getText would hand back the key and hide a missing
    // text.
    EXPECT_NE(texts.findText(key), nullptr) << key;
  }
  EXPECT_EQ(format(texts.getText("pref_delay_%.1f"), 1.5), L"1.5 s");
}
