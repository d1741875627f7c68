/*
 * Checks the CSV reader and writer against exact bytes, first from memory and then through files
 * in a temporary folder. The reader tests fix where a record ends, what happens to empty fields
 * and how the line count, end state and cut flag move from call to call. One reader carries its
 * position between reads, so the order of the readRecord calls matters. The writer test feeds its
 * output back through the same helper that the syntax table uses, which ties the two halves
 * together.
 */
#include "core/csv.h"

#include <gtest/gtest.h>

#include "core/paths.h"
#include "core/text.h"
#include "test_files.h"

using namespace std::string_literals;
using Records = std::vector<std::vector<std::wstring>>;

namespace {

// Every record readRecord yields, comments and empty records included.
Records readAll(const std::string& bytes, bool keepEmpty) {
  // The loop runs on isAtEnd, not on the returned count, because comments and empty lines also
  // return 0 in the middle of a file.
  cCsvReader r;
  r.openBytes(bytes);
  Records out;
  while (!r.isAtEnd()) {
    const auto n = r.readRecord(keepEmpty);
    EXPECT_EQ(n, r.fields.size());
    out.push_back(r.fields);
  }
  return out;
}

}  // namespace

TEST(CsvReader, RecordsOfTheFileSyntax) {
  // U+0141 takes two bytes in UTF-8, so the 5,000 characters expected here come from 10,000 bytes
  // of input.
  const std::wstring longField(5000, L'\u0141');
  std::string longBytes;
  for (int i = 0; i < 5000; ++i) longBytes += "\xc5\x81";
  struct Case {
    const char* what;
    std::string bytes;
    // The records expected when empty fields are dropped, and when they are kept.
    Records keepOff, keepOn;
  };
  // A record ends at CR, and an LF is skipped wherever it stands, so "a;b\nc;d\n" joins b and c
  // into "bc". With empty fields dropped, ";#x;y" has no field yet when the hash comes, so the
  // whole record counts as a comment; with them kept, the hash starts the second field and is
  // plain text. The NUL case needs the s suffix and the explicit length 3, or both strings would
  // stop after "a".
  const Case cases[] = {
      {"plain", "a;b;c\r\n", {{L"a", L"b", L"c"}}, {{L"a", L"b", L"c"}}},
      {"empty middle", "a;;b\r\n", {{L"a", L"b"}}, {{L"a", L"", L"b"}}},
      {"empty last", "a;b;\r\n", {{L"a", L"b"}}, {{L"a", L"b", L""}}},
      {"empty line", "\r\nx\r\n", {{}, {L"x"}}, {{L""}, {L"x"}}},
      {"comment", "# any comment; with separators\r\nx\r\n", {{}, {L"x"}}, {{}, {L"x"}}},
      {"hash after empty field", ";#x;y\r\n", {{}}, {{L"", L"#x", L"y"}}},
      {"hash inside", "x # y\r\n", {{L"x # y"}}, {{L"x # y"}}},
      {"no last line end", "a;b\r\nc;d", {{L"a", L"b"}, {L"c", L"d"}}, {{L"a", L"b"}, {L"c", L"d"}}},
      {"lone CR ends records", "a\rb;c\r", {{L"a"}, {L"b", L"c"}}, {{L"a"}, {L"b", L"c"}}},
      {"lone LF ends nothing", "a;b\nc;d\n", {{L"a", L"bc", L"d"}}, {{L"a", L"bc", L"d"}}},
      {"no quoting or trimming", " \"q;r\" \t\r\n", {{L" \"q", L"r\" \t"}}, {{L" \"q", L"r\" \t"}}},
      {"UTF-8 and bad bytes", "\xc5\x81\xc3\xb3\x64\xc5\xba;\xff\r\n",
       {{L"\u0141\u00f3d\u017a", L"\ufffd"}}, {{L"\u0141\u00f3d\u017a", L"\ufffd"}}},
      {"field far over 999 characters", "x;" + longBytes + ";y\r\n", {{L"x", longField, L"y"}},
       {{L"x", longField, L"y"}}},
      {"NUL is an ordinary byte", "a\0b\r\n"s, {{std::wstring(L"a\0b", 3)}}, {{std::wstring(L"a\0b", 3)}}},
  };
  for (const auto& c : cases) {
    // The LF of a final CR LF is read as a record of its own: an empty one.
    Records off = c.keepOff, on = c.keepOn;
    // The length test comes first because size() - 2 would wrap around on a shorter string and
    // make substr throw.
    if (c.bytes.size() >= 2 && c.bytes.substr(c.bytes.size() - 2) == "\r\n") {
      off.push_back({});
      on.push_back({L""});
    }
    EXPECT_EQ(readAll(c.bytes, false), off) << c.what;
    EXPECT_EQ(readAll(c.bytes, true), on) << c.what;
  }
}

TEST(CsvReader, FilesLinesReadAndReopen) {
  TempDir dir;
  const auto path = dir.path() / "cities.csv";
  writeFile(path, "# name;x;y\r\nWarszawa;10;20\r\n\r\nBerlin;5;6\r\n");
  cCsvReader r(vsk::widePath(path));
  ASSERT_TRUE(r.loaded);
  EXPECT_EQ(r.size, 42u);
  EXPECT_EQ(r.readRecord(false), 0);
  EXPECT_EQ(r.readRecord(false), 3);
  EXPECT_EQ(r.linesRead, 2);
  EXPECT_EQ(r.fields[0], L"Warszawa");
  EXPECT_EQ(r.readRecord(false), 0);  // the empty line
  EXPECT_EQ(r.readRecord(false), 3);
  EXPECT_EQ(r.fields[0], L"Berlin");
  EXPECT_EQ(r.readRecord(false), 0);
  EXPECT_TRUE(r.isAtEnd());
  EXPECT_EQ(r.readRecord(false), 0);
  // Five records: the comment, Warszawa, the empty line, Berlin and the last LF. The read at the
  // end returned 0 and added nothing.
  EXPECT_EQ(r.linesRead, 5);

  // A failed open must clear what the earlier file left, its size and loaded flag included.
  EXPECT_FALSE(r.open(vsk::widePath(dir.path() / "missing.csv")));
  EXPECT_FALSE(r.loaded);
  EXPECT_EQ(r.size, 0u);
  EXPECT_TRUE(r.isAtEnd());
  // Even with empty fields kept, a read at the end gives 0 and not one empty field.
  EXPECT_EQ(r.readRecord(true), 0);

  writeFile(dir.path() / "empty.csv", "");
  cCsvReader empty(vsk::widePath(dir.path() / "empty.csv"));
  // An empty file counts as loaded, unlike a missing one, though both are at their end at once.
  EXPECT_TRUE(empty.loaded);
  EXPECT_TRUE(empty.isAtEnd());
}

// Line numbers count past 65,535, a record of 65,536 fields is read whole,
// and what a record holds past the bounds is passed over and said: a file
// from elsewhere costs its own bytes and one bounded record.
TEST(CsvReader, LinesAndRecordsPastSixteenBits) {
  std::string bytes;
  for (int i = 1; i < 70000; ++i) bytes += "x\r";
  bytes += "bad;record\r";
  cCsvReader r;
  r.openView(bytes);
  while (r.readRecord(false) != 2) ASSERT_FALSE(r.isAtEnd());
  EXPECT_EQ(r.linesRead, 70000);
  EXPECT_EQ(r.fields[0], L"bad");

  std::string wide;
  // Each "7;" also opens a further field, so the text ends in an empty one: dropped, it leaves the
  // record whole; kept, it is one too many and sets cut.
  for (std::size_t i = 0; i < cCsvReader::kMaxFields; ++i) wide += "7;";
  const struct {
    const char* what;
    std::string bytes;
    bool keepEmpty;
    std::size_t fields;
    bool cut;
  } cases[] = {
      {"65,536 fields", wide + "\r", false, 65536, false},
      {"65,536 fields and an empty one", wide + "\r", true, 65536, true},
      {"65,537 fields", wide + "8\r", false, 65536, true},
      {"a field past the record's bytes", "a;" + std::string(3 * cCsvReader::kMaxRecordBytes, 'b') + ";c\r", false, 2,
       true},
      {"a record just within", std::string(cCsvReader::kMaxRecordBytes, 'b') + "\r", false, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cCsvReader csv;
    csv.openView(c.bytes);
    EXPECT_EQ(csv.readRecord(c.keepEmpty), static_cast<int>(c.fields));
    EXPECT_EQ(csv.fields.size(), c.fields);
    EXPECT_EQ(csv.cut, c.cut);
    if (c.fields == 2) {
      // The byte bound covers the whole record: "a" has used one byte, the separator none, and the
      // rest goes to the second field.
      EXPECT_EQ(csv.fields[1].size(), cCsvReader::kMaxRecordBytes - 1);
    }
    EXPECT_TRUE(csv.isAtEnd()) << "the rest of the record is passed over";
    EXPECT_EQ(csv.linesRead, 1);
  }
  cCsvReader next;
  const std::string two = "a;" + std::string(2 * cCsvReader::kMaxRecordBytes, 'b') + "\rc;d\r";
  next.openView(two);
  EXPECT_EQ(next.readRecord(false), 2);
  EXPECT_TRUE(next.cut);
  EXPECT_EQ(next.readRecord(false), 2);
  // The cut flag belongs to the last record read, so a whole record clears it.
  EXPECT_FALSE(next.cut);
  EXPECT_EQ(next.fields[1], L"d");
  EXPECT_EQ(next.linesRead, 2);
}

TEST(CsvWriter, EndsRecordsWithCrLfAndReadsBack) {
  vsk::CsvWriter w;
  w.comment("id;name");
  w.field(1).field(L"Pi\u0142sudski; J\u00f3zef\r\nx").field(0.5f).field(2.25, 1).endRecord();
  w.field("").field(-3).endRecord();
  // Separators and line ends inside a text each become one space, as nothing is quoted: "; " and
  // CR LF both turn into two spaces. 2.25 lies exactly halfway at one decimal and comes out as
  // 2.2.
  EXPECT_EQ(w.bytes(), "#id name\r\n1;Pi\xc5\x82sudski  J\xc3\xb3zef  x;0.5;2.2\r\n;-3\r\n");
  EXPECT_EQ(readAll(w.bytes(), true),
            (Records{{}, {L"1", L"Pi\u0142sudski  J\u00f3zef  x", L"0.5", L"2.2"}, {L"", L"-3"}, {L""}}));

  TempDir dir;
  ASSERT_TRUE(w.save(dir.path() / "out.csv"));
  EXPECT_EQ(readFile(dir.path() / "out.csv"), w.bytes());
  // Saving does not create the folder; it reports failure.
  EXPECT_FALSE(w.save(dir.path() / "missing folder" / "out.csv"));
}
