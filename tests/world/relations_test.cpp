/*
 * Exercises cRelations, which holds for each ordered pair of countries a war flag, losses, a loss
 * share and five combat loss counters. Some tests feed it text or a binary counter image through
 * parse, others set values through a WorldPicture or go through load and save on temporary
 * folders. Pairs are directional throughout: what is set for (a, b) says nothing of (b, a). Loss
 * shares are the one derived value and stay 0 until computeLossShares runs. Fatal errors are
 * caught as exceptions, which needs a FatalErrorsThrow alive around the call.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/fatal.h"
#include "core/test_files.h"
#include "core/text.h"
#include "rules/log_capture.h"
#include "support/world_picture.h"
#include "units/composition.h"
#include "units/unit.h"
#include "world/country/relations.h"

using vsk::test::WorldPicture;

namespace {
// A failed parse is recorded with its error text but doesn't stop the test: the caller still gets
// the object as parse left it. A null cmp means no counter image is given.
cRelations parsed(int n, const std::string& relations, const std::string& losses = "",
                  const std::string* cmp = nullptr) {
  cRelations r;
  std::wstring error;
  EXPECT_TRUE(r.parse(relations, losses, cmp, n, error)) << vsk::toUtf8(error);
  return r;
}

// Every country at peace with every other: one full row per country.
std::string peace(int n) {
  // peace(2) gives "1;c;0;0\n2;c;0;0\n": ID, name, then one value per country, the diagonal
  // included.
  std::string out;
  for (int r = 1; r <= n; ++r) {
    out += std::to_string(r) + ";c";
    for (int b = 1; b <= n; ++b) out += ";0";
    out += "\n";
  }
  return out;
}
}  // namespace

TEST(Relations, FileEdgeCases) {
  // Row 2: (2,1) at war, the rest at peace; row 3 sets its own diagonal,
  // which is read as peace with a warning.
  LogCapture log;
  cRelations r = parsed(3, "#comment\n1;a;0;0;0\n2;name;1;0;0\n3;x;0;0;1\n");
  EXPECT_TRUE(log.contains(L"country 3 cannot be at war with itself"));
  EXPECT_TRUE(r.isAtWar(2, 1));
  EXPECT_FALSE(r.isAtWar(2, 2));
  EXPECT_FALSE(r.isAtWar(2, 3));
  EXPECT_FALSE(r.isAtWar(3, 3));
  // Row 2's war with 1 is not mirrored: row 1 holds its own 0 for country 2.
  EXPECT_FALSE(r.isAtWar(1, 2));

  // An empty name field shifts the values one place to the left.
  cRelations l = parsed(3, peace(3), "1;;5.5;6.5;7.5\r\n2;n;1;2;3\r\n");
  // With the empty field gone, 5.5 stands where the name belongs, so 6.5 is country 1's value, 7.5
  // is country 2's, and nothing is left for country 3, which reads 0. Unlike a relations row, a
  // short losses row is accepted.
  EXPECT_EQ(l.getLosses(1, 1), 6.5f);
  EXPECT_EQ(l.getLosses(1, 2), 7.5f);
  EXPECT_EQ(l.getLosses(1, 3), 0.0f);
  EXPECT_EQ(l.getLosses(2, 3), 3.0f);
}

TEST(Relations, CmpLossesOfAnotherSizeAreIgnored) {
  cRelations ten;
  ten.reset(10);
  const int counts[5] = {1, 2, 3, 4, 5};
  const float ones[5] = {1, 1, 1, 1, 1};
  ten.addCombatLossCounts(1, 2, counts, ones);
  const std::string image = ten.writeCmpLosses();
  // A 4-byte head, then five 4-byte counters for each of the 10 x 10 ordered pairs: 2004 bytes.
  // The offsets patched below rest on this layout, hence ASSERT.
  ASSERT_EQ(image.size(), 4u + 20u * 100u);

  // Eleven countries would need 4 + 20 x 121 = 2424 bytes. The mismatch drops the image, yet parse
  // still succeeds.
  cRelations eleven = parsed(11, peace(11), "", &image);
  EXPECT_EQ(eleven.getLossCounters(1, 2)[0], 0);
  const std::string cut = image.substr(0, image.size() - 1);
  cRelations shortBuffer = parsed(10, peace(10), "", &cut);
  // This counter lies at bytes 40 to 43, far from the missing last byte, so reading 0 shows that
  // the whole image is dropped and not just its tail.
  EXPECT_EQ(shortBuffer.getLossCounters(1, 2)[4], 0);
  cRelations same = parsed(10, peace(10), "", &image);
  EXPECT_EQ(same.getLossCounters(1, 2)[4], 5);

  // Counters outside 0..kMaxCounter (INT_MIN, INT_MAX) are read as the
  // nearer end, with a line.
  std::string damaged = image;
  const auto put = [&](std::size_t at, std::uint32_t v) {
    // Lowest byte first: 0x80000000 is stored as 00 00 00 80.
    for (int i = 0; i < 4; ++i) damaged[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  // The second country runs fastest, so (1, 2) is the second cell, at byte 24, and its counter k
  // starts at 24 + 4k.
  const std::size_t cell12 = 4 + 20 * 1;  // countries (1, 2)
  put(cell12, 0x80000000u);
  put(cell12 + 4, 0x7FFFFFFFu);
  LogCapture log;
  cRelations clamped = parsed(10, peace(10), "", &damaged);
  EXPECT_EQ(clamped.getLossCounters(1, 2)[0], 0);
  EXPECT_EQ(clamped.getLossCounters(1, 2)[1], unit_limits::kMaxCounter);
  EXPECT_EQ(clamped.getLossCounters(1, 2)[2], 3);
  // The log numbers counters from 1, so "counter 1" is index 0 here.
  EXPECT_TRUE(log.contains(L"WARNING: cmplosses.dat: counter 1 of countries (1, 2) is -2147483648, outside "
                           L"0..1000000000; read as 0"));
  EXPECT_TRUE(log.contains(L"WARNING: cmplosses.dat: 2 counters outside 0..1000000000 in all"));
}

TEST(Relations, LossSharesCountActiveCountriesInTheTotal) {
  WorldPicture w({{}, {}, {}, {.active = false}});
  cRelations& r = w.relations;
  r.addLosses(1, 3, 30.0f);
  r.addLosses(2, 3, 10.0f);
  r.addLosses(4, 3, 40.0f);  // inactive: not in the total
  EXPECT_EQ(r.getLossShare(1, 3), 0.0f);  // nothing computed yet
  r.computeLossShares();
  // The total against 3 is 30 + 10 = 40, giving 30 / 40 and 10 / 40. Country 4 is left out of that
  // total but still gets its own share of it, 40 / 40, so the shares of all countries can add up
  // to more than 1.
  EXPECT_FLOAT_EQ(r.getLossShare(1, 3), 0.75f);
  EXPECT_FLOAT_EQ(r.getLossShare(2, 3), 0.25f);
  EXPECT_FLOAT_EQ(r.getLossShare(4, 3), 1.0f);
  EXPECT_EQ(r.getLossShare(1, 2), 0.0f);  // no casualties against 2
}

TEST(Relations, EndAllWarsClearsOnlyItsOwnDirection) {
  WorldPicture w({{}, {}, {}, {}, {}});
  cRelations& r = w.relations;
  r.setWar(5, 2, true);
  r.setWar(2, 3, true);
  r.setWar(3, 2, true);
  r.endAllWars(2);
  // Country 2 had no war of its own against 5, so 5's war on it stays. Its war with 3 was set both
  // ways, and both flags are cleared.
  EXPECT_TRUE(r.isAtWar(5, 2));
  EXPECT_FALSE(r.isAtWar(2, 3));
  EXPECT_FALSE(r.isAtWar(3, 2));
}

TEST(Relations, CombatLossesUseTheVictimsRules) {
  WorldPicture w({{}, {}});
  // The five factors, 0.0 to 2.0 in steps of 0.5, go into the rules of country 2, the second
  // argument of addCombatLosses; country 1's are left alone.
  for (int k = 0; k < 5; ++k) w.country(2).rules.setFloatAt(1633 + k, 0.5f * static_cast<float>(k));
  sComposition losses{10, 3, 5, 1, 7};
  w.relations.addCombatLosses(1, 2, losses);
  // The second call shows that rounding happens per call: 3 x 0.5 gives 2 each time, 4 in all,
  // where rounding the sum of 3.0 once would give 3.
  w.relations.addCombatLosses(1, 2, losses);
  const std::int32_t* c = w.relations.getLossCounters(1, 2);
  // Each call adds the whole part of (count x factor + 0.5).
  EXPECT_EQ(c[0], 0);       // 10 x 0.0 + 0.5 = 0
  EXPECT_EQ(c[1], 2 * 2);   // 3 x 0.5 + 0.5 = 2
  EXPECT_EQ(c[2], 2 * 5);   // 5 x 1.0 + 0.5 = 5
  EXPECT_EQ(c[3], 2 * 2);   // 1 x 1.5 + 0.5 = 2
  EXPECT_EQ(c[4], 2 * 14);  // 7 x 2.0 + 0.5 = 14
  EXPECT_EQ(w.relations.getLossCounters(2, 1)[4], 0);
}

TEST(Relations, SaveLoadSaveGivesTheSameBytes) {
  WorldPicture w({{.name = L"alpha"}, {.name = L"beta"}, {.name = L"gamma"}});
  w.war(1, 2);
  w.relations.setWar(3, 1, true);  // one direction only
  // 12.5 and 0.25 are exact in binary, so the reloaded value can be compared with plain equality.
  w.relations.addLosses(1, 2, 12.5f);
  w.relations.addLosses(3, 1, 0.25f);
  const int counts[5] = {9, 8, 7, 6, 5};
  const float ones[5] = {1, 1, 1, 1, 1};
  w.relations.addCombatLossCounts(2, 3, counts, ones);
  TempDir dir;
  w.relations.save(dir.path(), w.countries);
  const std::string rel = readFile(dir.path() / "relations.csv");
  EXPECT_NE(rel.find("\r\n1;alpha;0;1;0\r\n"), std::string::npos);
  // The last record ends the file: no line break after it.
  EXPECT_TRUE(rel.ends_with("\r\n3;gamma;1;0;0"));

  cRelations back;
  back.load(dir.path(), 3);
  EXPECT_TRUE(back.isAtWar(3, 1));
  EXPECT_FALSE(back.isAtWar(1, 3));
  EXPECT_EQ(back.getLosses(1, 2), 12.5f);
  EXPECT_EQ(back.getLossCounters(2, 3)[0], 9);
  TempDir again;
  back.save(again.path(), w.countries);
  for (const char* f : {"relations.csv", "losses.csv", "cmplosses.dat"})
    EXPECT_EQ(readFile(again.path() / f), readFile(dir.path() / f)) << f;

  // Without "cmplosses.dat" the counters are zero.
  std::filesystem::remove(dir.path() / "cmplosses.dat");
  // A fresh object, so a zero can't be confused with counters kept from the earlier load.
  cRelations noCounters;
  noCounters.load(dir.path(), 3);
  EXPECT_EQ(noCounters.getLossCounters(2, 3)[0], 0);
}

TEST(Relations, BadRowsAndMissingFilesAreFatal) {
  struct Case {
    const char* what;
    std::string relations;
    std::string losses;
    const wchar_t* logged;
  };
  const Case cases[] = {
      {"row ID 0", "0;x;1\n", "", L"relations.csv line 1: country ID 0, outside 1..3"},
      {"row ID above N", "#h\n#h\n4;x;1\n", "", L"relations.csv line 3: country ID 4, outside 1..3"},
      {"row ID not a number", "abc;x;1\n", "", L"relations.csv line 1: country ID \"abc\", outside 1..3"},
      {"row ID with trailing text", "1x;x;1\n", "", L"relations.csv line 1: country ID \"1x\""},
      {"negative row ID", "-1;x;1\n", "", L"relations.csv line 1: country ID -1"},
      {"losses row above N", peace(3), "#h\n9;x;1.0\n", L"losses.csv line 2: country ID 9, outside 1..3"},
      {"short row", "1;x;0;0;0\n2;x;1\n3;x;0;0;0\n", "", L"relations.csv line 2: The row of country 2 holds 1 of"},
      {"value 7", "1;x;0;0;0\n2;x;0;7;0\n3;x;0;0;0\n", "", L"neither 0 (peace) nor 1 (war)"},
      {"missing row", "1;x;0;0;0\n3;x;0;0;0\n", "", L"relations.csv: the row of country 2 is missing"},
      {"a second row of a country", "1;x;0;0;0\n2;x;0;0;0\n3;x;0;0;0\n1;x;0;1;1\n", "",
       L"relations.csv line 4: a second row of country 1 (the first at line 1)"},
      {"empty file", "", "", L"relations.csv: the row of country 1 is missing"},
  };
  vsk::FatalErrorsThrow guard;
  for (const Case& c : cases) {
    TempDir dir;
    writeFile(dir.path() / "relations.csv", c.relations);
    writeFile(dir.path() / "losses.csv", c.losses);
    // A new log and folder for each case, so a line logged by an earlier case can't satisfy this
    // one.
    LogCapture log;
    cRelations r;
    try {
      r.load(dir.path(), 3);
      ADD_FAILURE() << c.what;
    } catch (const vsk::FatalError& e) {
      EXPECT_EQ(e.exitCode(), 1) << c.what;
      EXPECT_TRUE(log.contains(c.logged)) << c.what;
      // One text names the file and what is wrong: the fatal message itself.
      EXPECT_NE(e.message().find(c.logged), std::wstring::npos) << c.what << ": " << vsk::toUtf8(e.message());
      EXPECT_EQ(e.message().find(L'\n'), std::wstring::npos) << c.what;
    }
  }
  for (const char* present : {"relations.csv", "losses.csv"}) {
    TempDir dir;
    writeFile(dir.path() / present, "");
    cRelations r;
    EXPECT_THROW(r.load(dir.path(), 3), vsk::FatalError) << present << " alone";
  }
}

TEST(Relations, CountryIdZeroIsFatalInEveryAccessor) {
  WorldPicture w({{}, {}});
  cRelations& r = w.relations;
  // Each call is wrapped separately because the first throw would end a plain sequence. ID 3 in a
  // world of two covers the upper bound as well.
  const std::function<void()> calls[] = {
      [&] { (void)r.isAtWar(0, 1); },       [&] { (void)r.isAtWar(1, 0); },
      [&] { (void)r.isAtWar(1, 3); },       [&] { r.setWar(0, 1, true); },
      [&] { r.endAllWars(0); },             [&] { r.addLosses(1, 0, 1.0f); },
      [&] { (void)r.getLosses(0, 2); },     [&] { (void)r.getLossShare(2, 0); },
      [&] { (void)r.getLossCounters(0, 1); },
  };
  vsk::FatalErrorsThrow guard;
  for (std::size_t i = 0; i < std::size(calls); ++i) {
    try {
      calls[i]();
      ADD_FAILURE() << "call " << i;
    } catch (const vsk::FatalError& e) {
      EXPECT_EQ(e.exitCode(), 1) << "call " << i;
    }
  }
}
