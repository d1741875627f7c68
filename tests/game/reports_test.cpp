#include "game/reports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/format.h"
#include "core/paths.h"
#include "core/text.h"
#include "game/game_digest.h"
#include "game/gra.h"
#include "game_fixture.h"

using namespace vsk::test;

namespace {

sReport report(int type, int country, std::wstring text, int parameter = 0) {
  sReport r;
  r.type = type;
  r.country = country;
  r.text = std::move(text);
  r.parameter = parameter;
  return r;
}

std::filesystem::path scratchFolder(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / "vsk_reports_test" / name;
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(Reports, AddStampsTheGameDateAndTurn) {
  LogCapture log;
  cGra game;
  game.turnCounter = 12;
  for (int m = 1; m <= 12; ++m) game.rules.setIntAt(m, 3);  // three impulses a month
  game.date.set(2, 5, 1940);
  sReport r = report(0, 3, L"Attack");
  r.column = 4;
  r.row = 5;
  game.reports->addReport(r);
  const sReport& stored = game.reports->getReports().at(0);
  EXPECT_EQ(stored.turn, 12);
  EXPECT_EQ(stored.year, 1940);
  EXPECT_EQ(stored.month, 5);
  EXPECT_EQ(stored.day, 11);  // the first day of the second of three impulses
  EXPECT_EQ(r.day, 11);       // the caller's record is stamped too
  EXPECT_EQ(stored.column, 4);
}

// A report is kept whenever it is made: the same production or bombing
// result on two turns says what happened on each (only a convoy's unchanged
// failure is said once, by the convoys themselves), in a loaded game too.
TEST(Reports, AReportRepeatedOnALaterTurnIsKept) {
  LogCapture log;
  cGra game;
  const auto add = [&](int turn, int type, int country, const wchar_t* text) {
    game.turnCounter = turn;
    sReport r = report(type, country, text);
    game.reports->addReport(r);
    return game.reports->getCount();
  };
  EXPECT_EQ(add(1, 22, 3, L"Production 10 PP"), 1);
  EXPECT_EQ(add(2, 22, 3, L"Production 10 PP"), 2);
  EXPECT_EQ(add(2, 12, 3, L"Bombing of Coventry: 3 factories hit"), 3);
  EXPECT_EQ(add(3, 12, 3, L"Bombing of Coventry: 3 factories hit"), 4);

  cGra loaded;
  ASSERT_EQ(loaded.reports->parse(game.reports->serialize()), cReportsManager::ParseResult::Ok);
  loaded.turnCounter = 4;
  sReport r = report(22, 3, L"Production 10 PP");
  loaded.reports->addReport(r);
  EXPECT_EQ(loaded.reports->getCount(), 5);
}

TEST(Reports, FilteringByCountryTypeAndEveryCountry) {
  cReportsManager m;
  m.appendStamped(report(0, 1, L"a"));
  m.appendStamped(report(0, 2, L"b"));
  m.appendStamped(report(39, -1, L"nuke"));
  m.appendStamped(report(1, 1, L"c"));
  m.appendStamped(report(0, 1, L"d"));
  std::vector<sReport> out = {report(5, 5, L"stale")};
  m.copyFiltered(out, 1, 0);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].text, L"a");
  EXPECT_EQ(out[1].text, L"d");
  m.copyFiltered(out, -1, 0);
  EXPECT_TRUE(out.empty());
  m.copyFiltered(out, 1, 39);
  EXPECT_TRUE(out.empty());  // reports to every country come only through copyAll
  m.copyAll(out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].text, L"nuke");
}

TEST(Reports, SaveAndLoadKeepEverythingButTheHex) {
  LogCapture log;
  vsk::FatalErrorsThrow fatal;
  cReportsManager m;
  sReport a = report(0, 2, L"Angriff bei \u0141\u00f3d\u017a: 12 Verluste \u2014 \U0001F4A5", 1);
  a.year = 1940;
  a.month = 5;
  a.day = 11;
  a.turn = 17;
  a.column = 8;
  a.row = 9;
  m.appendStamped(a);
  m.appendStamped(report(39, -1, L""));  // empty text: length 0
  m.appendStamped(report(25, 7, std::wstring(3000, L'x')));

  const auto dir = scratchFolder("round%strip");  // a save name may hold "%s"
  m.save(vsk::widePath(dir));
  EXPECT_TRUE(log.contains(L"Reports file opened OK"));

  cReportsManager back;
  back.appendStamped(report(1, 1, L"old"));
  ASSERT_TRUE(back.load(vsk::widePath(dir) + L"/%s"));
  ASSERT_EQ(back.getCount(), 3);
  sReport expected = a;
  expected.column = expected.row = -1;
  EXPECT_EQ(back.getReports()[0], expected);
  EXPECT_TRUE(back.getReports()[1].text.empty());
  EXPECT_EQ(back.getReports()[2].text.size(), 3000u);

  // The surrogate pair is two UTF-16 units on disk.
  std::string bytes;
  ASSERT_TRUE(vsk::readWholeFile(dir / "reports.dat", bytes));
  EXPECT_EQ(bytes.substr(0, 5), "Zufv1");
  EXPECT_EQ(bytes.size(), 5u + 4 + 3 * 32 + 2 * (a.text.size() + 1) + 2 * 3000);
}

// Reports to no country of the game, or of no type the game adds, are
// dropped with a line when the game loads them.
TEST(Reports, ReportsOfNoCountryOrTypeAreDropped) {
  LogCapture log;
  cReportsManager m;
  m.appendStamped(report(3, 4, L"kept"));
  m.appendStamped(report(39, -1, L"to every country"));
  m.appendStamped(report(3, 99, L"country 99"));
  m.appendStamped(report(-7, 2, L"type -7"));
  m.appendStamped(report(3, 0, L"country 0"));
  const auto dir = scratchFolder("no_country");
  m.save(vsk::widePath(dir));
  cReportsManager back;
  ASSERT_TRUE(back.load(vsk::widePath(dir) + L"/%s", 32));
  ASSERT_EQ(back.getCount(), 2);
  EXPECT_EQ(back.getReports()[1].text, L"to every country");
  EXPECT_TRUE(log.contains(L"WARNING: reports.dat: report 3 is of type 3 to country 99"));
  EXPECT_TRUE(log.contains(L"WARNING: reports.dat: report 4 is of type -7 to country 2"));
  EXPECT_TRUE(log.contains(L"WARNING: reports.dat: report 5 is of type 3 to country 0"));
}

// A report dated on a day the game could not have stamped it with (no such
// day, or after the game's month) is dropped with a line when the game loads
// it: the one date check of every saved file.
TEST(Reports, ReportsOfADayTheGameNeverHadAreDropped) {
  LogCapture log;
  cGra game;
  game.turnCounter = 20;
  game.date.set(1, 3, 1941);
  struct Case {
    int day, month, year;
    bool kept;
  };
  const Case cases[] = {{11, 5, 1940, true},  {28, 2, 1941, true},  {29, 2, 1940, true}, {29, 2, 1941, false},
                        {31, 4, 1940, false}, {0, 3, 1941, false},  {1, 4, 1941, false}, {32, 1, 1941, false}};
  cReportsManager m;
  for (const Case& c : cases) {
    sReport r = report(3, 4, vsk::format(L"%i.%i.%i", c.day, c.month, c.year));
    r.day = c.day;
    r.month = c.month;
    r.year = c.year;
    m.appendStamped(r);
  }
  const auto dir = scratchFolder("days");
  m.save(vsk::widePath(dir));
  cReportsManager back;
  ASSERT_TRUE(back.load(vsk::widePath(dir) + L"/%s", 32, &game));
  std::vector<std::wstring> kept;
  for (const sReport& r : back.getReports()) kept.push_back(r.text);
  for (const Case& c : cases) {
    const std::wstring text = vsk::format(L"%i.%i.%i", c.day, c.month, c.year);
    EXPECT_EQ(std::find(kept.begin(), kept.end(), text) != kept.end(), c.kept) << vsk::toUtf8(text);
  }
  EXPECT_TRUE(log.contains(L"WARNING: reports.dat: report 4 is dated 29.2.1941, no such day; dropped"));
  EXPECT_TRUE(log.contains(L"WARNING: reports.dat: report 7 is dated 1.4.1941, a day outside the game's turns"));
}

// A reports file of a save larger than a game writes is not read (a sparse
// file here): the game goes on without its reports, as with a damaged one.
TEST(Reports, AFileLargerThanAGameWritesLeavesTheReportsOut) {
  LogCapture log;
  const auto dir = scratchFolder("too_large");
  std::ofstream(dir / "reports.dat", std::ios::binary | std::ios::trunc) << "Zufv1";
  std::filesystem::resize_file(dir / "reports.dat", cReportsManager::kMaxFileBytes + 1);
  cReportsManager m;
  m.appendStamped(report(1, 1, L"old"));
  {
    vsk::UntrustedFolder scope(dir);
    vsk::FatalErrorsThrow fatal;
    EXPECT_FALSE(m.load(vsk::widePath(dir) + L"/%s"));
  }
  EXPECT_EQ(m.getCount(), 0);
  EXPECT_TRUE(log.contains(L"more than a game writes in it (at most 67,108,864)"));
  EXPECT_TRUE(log.contains(L"reports.dat is damaged; the game goes on without its reports"));
  std::filesystem::remove(dir / "reports.dat");
}

TEST(Reports, MissingFileIsFatal) {
  LogCapture log;
  vsk::FatalErrorsThrow fatal;
  cReportsManager m;
  EXPECT_THROW(m.load(vsk::widePath(scratchFolder("missing")) + L"/nothing/%s"), vsk::FatalError);
  EXPECT_TRUE(log.contains(L"reports.dat (is it missing?)"));
}

TEST(Reports, CorruptFilesAreRefused) {
  LogCapture log;
  cReportsManager good;
  good.appendStamped(report(3, 4, L"abc"));
  good.appendStamped(report(5, 6, L"de"));
  const std::string valid = good.serialize();
  auto withCount = [&](std::uint32_t n) {
    std::string s = valid;
    s[5] = static_cast<char>(n & 0xFF);
    s[6] = static_cast<char>((n >> 8) & 0xFF);
    s[7] = static_cast<char>((n >> 16) & 0xFF);
    s[8] = static_cast<char>((n >> 24) & 0xFF);
    return s;
  };
  auto withFirstLength = [&](std::uint32_t n) {
    std::string s = valid;
    const std::size_t at = 9 + 7 * 4;
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
    cReportsManager::ParseResult result;
    int count;
  };
  const Case cases[] = {
      {"valid", valid, cReportsManager::ParseResult::Ok, 2},
      {"empty file", "", cReportsManager::ParseResult::OtherTag, 0},
      {"other tag", "Zufv2" + valid.substr(5), cReportsManager::ParseResult::OtherTag, 0},
      {"tag only", valid.substr(0, 5), cReportsManager::ParseResult::Corrupt, 0},
      {"short count", valid.substr(0, 7), cReportsManager::ParseResult::Corrupt, 0},
      {"count beyond the bytes", withCount(100000), cReportsManager::ParseResult::Corrupt, 0},
      {"more reports than a game writes", withCount(200001), cReportsManager::ParseResult::Corrupt, 0},
      {"larger than a game writes", valid + std::string(cReportsManager::kMaxFileBytes, '\0'),
       cReportsManager::ParseResult::Corrupt, 0},
      {"negative count", withCount(0xFFFFFFFF), cReportsManager::ParseResult::Corrupt, 0},
      {"count one too many", withCount(3), cReportsManager::ParseResult::Corrupt, 0},
      {"text length beyond the bytes", withFirstLength(0x40000000), cReportsManager::ParseResult::Corrupt, 0},
      {"negative text length", withFirstLength(0x80000000), cReportsManager::ParseResult::Corrupt, 0},
      {"cut inside a text", valid.substr(0, valid.size() - 1), cReportsManager::ParseResult::Corrupt, 0},
      {"cut inside a record", valid.substr(0, 9 + 32 + 6 + 10), cReportsManager::ParseResult::Corrupt, 0},
      {"zero reports", withCount(0).substr(0, 9), cReportsManager::ParseResult::Ok, 0},
  };
  for (const Case& c : cases) {
    cReportsManager m;
    m.appendStamped(report(9, 9, L"kept?"));
    EXPECT_EQ(m.parse(c.bytes), c.result) << c.what;
    EXPECT_EQ(m.getCount(), c.count) << c.what;
  }
  EXPECT_TRUE(log.contains(L"ERROR: Reports file claims 100000 reports"));
  EXPECT_TRUE(log.contains(L"ERROR: reports.dat holds 200,001 reports, more than the 200,000 a game writes"));
  EXPECT_TRUE(log.contains(L"bytes, more than the 67,108,864 a game writes"));
  // A text longer than the game writes (a file made elsewhere) is cut, said
  // once; the game itself cuts one as it adds it.
  cReportsManager oneLetter;
  oneLetter.appendStamped(report(3, 4, L"a"));
  std::string longText = oneLetter.serialize();
  const std::uint32_t length = 20000;
  for (int i = 0; i < 4; ++i) longText[9 + 7 * 4 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
  for (std::uint32_t i = 1; i < length; ++i) longText += std::string("a\0", 2);
  cReportsManager m;
  ASSERT_EQ(m.parse(longText), cReportsManager::ParseResult::Ok);
  EXPECT_EQ(m.getReports().front().text.size(), cReportsManager::kMaxTextUnits);
  EXPECT_TRUE(log.contains(L"WARNING: reports.dat: the text of report 1 of 1 has 20000 characters, more than 16384; cut"));
}

// The game keeps the newest reports within what reports.dat's reader takes:
// past its count the oldest go (a hundredth at once, said in the log), a text
// is cut to its length, and the file the list makes is read back whole.
TEST(Reports, TheNewestAreKeptWithinTheReadersLimits) {
  LogCapture log;
  cReportsManager m;
  for (int i = 0; i <= cReportsManager::kMaxReports; ++i) m.appendStamped(report(3, 1, std::to_wstring(i)));
  const int kept = cReportsManager::kMaxReports - cReportsManager::kMaxReports / 100;
  ASSERT_EQ(m.getCount(), kept);
  EXPECT_EQ(m.getReports().front().text, std::to_wstring(cReportsManager::kMaxReports + 1 - kept));
  EXPECT_EQ(m.getReports().back().text, std::to_wstring(cReportsManager::kMaxReports));
  EXPECT_TRUE(log.contains(L"the oldest 2,001 dropped"));
  m.appendStamped(report(3, 1, std::wstring(cReportsManager::kMaxTextUnits + 10, L'a')));
  EXPECT_EQ(m.getReports().back().text.size(), cReportsManager::kMaxTextUnits);
  const std::string bytes = m.serialize();
  EXPECT_EQ(bytes.size(), m.serializedSize());
  cReportsManager read;
  ASSERT_EQ(read.parse(bytes), cReportsManager::ParseResult::Ok);
  EXPECT_EQ(read.getCount(), kept + 1);
  EXPECT_FALSE(log.contains(L"WARNING: reports.dat"));
}

TEST(Reports, UnwritableFolderIsFatal) {
  LogCapture log;
  vsk::FatalErrorsThrow fatal;
  cReportsManager m;
  EXPECT_THROW(m.save(vsk::widePath(scratchFolder("unwritable")) + L"/no/such/folder"), vsk::FatalError);
  EXPECT_TRUE(log.contains(L"ERROR: Opening reports file for writing"));
}

// --- the file's bytes and their digest ----------------------------------------

std::string le32(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  return {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF), static_cast<char>((u >> 16) & 0xFF),
          static_cast<char>((u >> 24) & 0xFF)};
}

// One report whose text holds a plain letter, a character beyond U+FFFF (a
// surrogate pair on disk), a lone surrogate and a value beyond U+10FFFF
// (each written as U+FFFD).
sReport awkwardReport() {
  sReport r = report(3, 4, L"A\U0001F4A5", -1);
  r.text += static_cast<wchar_t>(0xD800);
  r.text += static_cast<wchar_t>(0x110000);
  r.year = 1941;
  r.month = 2;
  r.day = 5;
  r.turn = 7;
  return r;
}

TEST(ReportsFile, RecordsFollowTheHeaderInOrderAndTheSizeIsKnownAhead) {
  cReportsManager m;
  m.appendStamped(awkwardReport());
  m.appendStamped(report(0, 1, L""));
  const std::string expected = std::string("Zufv1") + le32(2) +                                   //
                               le32(3) + le32(1941) + le32(2) + le32(5) + le32(7) + le32(-1) + le32(4) +  //
                               le32(5) + std::string("A\0\x3D\xD8\xA5\xDC\xFD\xFF\xFD\xFF", 10) +     //
                               le32(0) + le32(0) + le32(0) + le32(0) + le32(0) + le32(0) + le32(1) + le32(0);
  EXPECT_EQ(m.serialize(), expected);
  EXPECT_EQ(m.serializedSize(), expected.size());
  std::vector<std::string> pieces;
  m.writeBytes([&](std::string_view piece) { pieces.emplace_back(piece); });
  ASSERT_EQ(pieces.size(), 3u);  // the header, then one per report
  EXPECT_EQ(pieces[0] + pieces[1] + pieces[2], expected);
}

TEST(ReportsFile, TheSizeFollowsEveryChangeOfTheList) {
  LogCapture log;
  cGra game;
  cReportsManager& m = *game.reports;
  const auto agrees = [&](const char* step) { EXPECT_EQ(m.serializedSize(), m.serialize().size()) << step; };
  agrees("empty");
  m.appendStamped(awkwardReport());
  agrees("appended");
  sReport added = report(1, 2, std::wstring(3000, L'\u0141'));
  m.addReport(added);
  agrees("added");
  cReportsManager other;
  other.appendStamped(report(25, 7, L"\U00010000\U0010FFFF"));
  ASSERT_EQ(m.parse(other.serialize()), cReportsManager::ParseResult::Ok);
  agrees("parsed");
  EXPECT_EQ(m.serialize(), other.serialize());
  EXPECT_EQ(m.parse("Zufv1\x01"), cReportsManager::ParseResult::Corrupt);
  agrees("refused");
  m.appendStamped(report(0, 1, L"x"));
  m.clear();
  agrees("cleared");
}

// FNV-1a over a text as the digest takes one: its size, then its bytes.
std::uint64_t fnvOfText(const std::string& bytes, std::uint64_t h) {
  const auto feed = [&h](const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
      h ^= p[i];
      h *= 0x100000001B3ull;
    }
  };
  const std::size_t size = bytes.size();
  feed(&size, sizeof size);
  feed(bytes.data(), bytes.size());
  return h;
}

TEST(Digest, ReportsHashAsTheTextOfTheirFile) {
  std::vector<std::vector<sReport>> lists = {
      {},
      {report(0, 1, L"")},
      {awkwardReport(), report(39, -1, L"nuke"), report(25, 7, std::wstring(5000, L'z'))},
  };
  for (std::size_t i = 0; i < lists.size(); ++i) {
    cReportsManager m;
    for (const sReport& r : lists[i]) m.appendStamped(r);
    for (std::uint64_t from : {0xCBF29CE484222325ull, 0x0123456789ABCDEFull})
      EXPECT_EQ(hashReportsFile(m, from), fnvOfText(m.serialize(), from)) << i;
  }
}

TEST(Digest, AReportChangesTheGameDigestAndItsFileKeepsIt) {
  LogCapture log;
  cGra game;
  const std::uint64_t before = gameDigest(game);
  game.reports->appendStamped(awkwardReport());
  const std::uint64_t after = gameDigest(game);
  EXPECT_NE(after, before);
  // The file writes the unpaired values as U+FFFD: the list read back from it
  // holds other texts but the same file.
  const std::string file = game.reports->serialize();
  ASSERT_EQ(game.reports->parse(file), cReportsManager::ParseResult::Ok);
  EXPECT_NE(game.reports->getReports()[0].text, awkwardReport().text);
  EXPECT_EQ(gameDigest(game), after);
  sReport other = awkwardReport();
  other.text[0] = L'B';
  game.reports->clear();
  game.reports->appendStamped(other);
  EXPECT_NE(gameDigest(game), after);
}

}  // namespace
