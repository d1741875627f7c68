// The game object's own files: Info.ini, fow.dat, PlayerDefinedPlaces.txt,
// flags.txt, temporary_visible.csv, airship_attacks.csv, the city tables and
// ai_data.csv, each written and read back, and their damaged inputs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>

#include "core/ini.h"
#include "core/paths.h"
#include "core/test_files.h"
#include "core/text.h"
#include "game/save/saver.h"
#include "support/peak_heap.h"
#include "units/unit_ops_fixture.h"
#include "world/city.h"
#include "world/strategic_moves.h"

namespace {

using unit_test::UnitWorld;
namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Info.ini

struct InfoCase {
  // Labels the case through SCOPED_TRACE, so a failed expectation inside the loop says which input
  // it belongs to.
  const char* name;
  std::string ini;
  // The expected values are those the game object holds after the load. They need not equal the
  // numbers in the file: unit sizes are kept one lower than written, and turnsLeft is worked out
  // from two keys.
  bool pbem;
  // Number of players kept, which can be smaller than the number named in the file, because the
  // list ends at the first player whose name or e-mail is absent.
  int players;
  int small, large;
  int turnsLeft;
};

// Runs a table of Info.ini texts, with a new world and a new folder for each row so that no value
// from an earlier load can satisfy a later check. The rows share one valid base and add just the
// keys under test; what a row does not mention has to come out as the default.
TEST(InfoIni, KeysAndTheirDefaults) {
  // The turn number 3 matters beyond its own check: the row with Turns = 10 expects 10 - 3 = 7
  // turns left, while the rows without a Duration section expect 0.
  const std::string base = "[Save]\r\nTurn = 3\r\nGameMonth = 5\r\nImpulse = 2\r\nGameYear = 1940\r\n";
  // Sizes in the file count from 1 and are stored from 0, so 10 becomes 9 and 2 becomes 1. The
  // small size accepts 1..10 and falls back to 1 (stored 0); the large size accepts 2..10 and
  // falls back to 2 (stored 1). That is why 11 and 11 gives 0 and 1, and 1 and 1 gives the same
  // pair. In the player rows a complete third player is still dropped when the second has no
  // e-mail.
  const InfoCase cases[] = {
      {"defaults", base, false, 0, 0, 1, 0},
      {"turns", base + "[Duration]\r\nTurns = 10\r\n", false, 0, 0, 1, 7},
      {"pbem alone", base + "PBEMGameName = g\r\n", true, 0, 0, 1, 0},
      {"two players, third without e-mail",
       base + "PBEMGameName = g\r\nPBEMPlayer1Name = a\r\nPBEMPlayer1Email = a@x\r\nPBEMPlayer2Name = b\r\n"
              "PBEMPlayer2Email = b@x\r\nPBEMPlayer3Name = c\r\n",
       true, 2, 0, 1, 0},
      {"player 2 without e-mail ends the list",
       base + "PBEMGameName = g\r\nPBEMPlayer1Name = a\r\nPBEMPlayer1Email = a@x\r\nPBEMPlayer2Name = b\r\n"
              "PBEMPlayer3Name = c\r\nPBEMPlayer3Email = c@x\r\n",
       true, 1, 0, 1, 0},
      {"players without the game name", base + "PBEMPlayer1Name = a\r\nPBEMPlayer1Email = a@x\r\n", false, 0, 0, 1, 0},
      {"sizes 1 and 1", base + "[Map]\r\nSmallUnitsSize = 1\r\nLargeUnitsSize = 1\r\n", false, 0, 0, 1, 0},
      {"sizes 2 and 2", base + "[Map]\r\nSmallUnitsSize = 2\r\nLargeUnitsSize = 2\r\n", false, 0, 1, 1, 0},
      {"sizes 10 and 10", base + "[Map]\r\nSmallUnitsSize = 10\r\nLargeUnitsSize = 10\r\n", false, 0, 9, 9, 0},
      {"sizes 11 and 11", base + "[Map]\r\nSmallUnitsSize = 11\r\nLargeUnitsSize = 11\r\n", false, 0, 0, 1, 0},
  };
  for (const InfoCase& c : cases) {
    SCOPED_TRACE(c.name);
    UnitWorld w;
    TempDir dir;
    writeFile(dir.path() / "Info.ini", c.ini);
    w.game->loadInfoIni(dir.path());
    EXPECT_EQ(w.game->pbemGame, c.pbem);
    EXPECT_EQ(static_cast<int>(w.game->pbemPlayers.size()), c.players);
    EXPECT_EQ(w.game->smallUnitsSize, c.small);
    EXPECT_EQ(w.game->largeUnitsSize, c.large);
    EXPECT_EQ(w.game->turnsLeft, c.turnsLeft);
    EXPECT_EQ(w.game->turnCounter, 3);
    EXPECT_EQ(w.game->date.month(), 5);
    EXPECT_EQ(w.game->date.year(), 1940);
    // No row names a scenario or a colour, so this and the next check pin the fallbacks that the
    // loader or the game object supplies by itself.
    EXPECT_EQ(w.game->scenarioName, L"unknown");
    EXPECT_EQ(w.game->airSuperiorityColors[2], 0xFF4500);
  }
}

// Values outside their range are pulled to the nearest end and logged, and the load goes on. The
// highest impulse depends on the month and on the rules, so this test sets the rule, loads the
// file and then clamps, in that order.
TEST(InfoIni, DamagedValuesAreBroughtIntoRange) {
  UnitWorld w;
  TempDir dir;
  // Longer than the 99 characters that are kept of a player name, so the last check sees a cut
  // name and not a rejected player.
  const std::wstring longName(150, L'n');
  writeFile(dir.path() / "Info.ini",
            "[Save]\r\nGameYear = 1940\r\nGameMonth = 13\r\nImpulse = 9\r\nPBEMGameName = g\r\nPBEMPlayer1Name = " +
                vsk::toUtf8(longName) + "\r\nPBEMPlayer1Email = a@x\r\n");
  w.game->rules.setIntAt(12, 3);  // December: 3 impulses
  w.game->loadInfoIni(dir.path());
  // The month has to be settled before the impulse can be judged: 13 becomes 12, the rule for
  // month 12 allows 3 impulses, and so 9 becomes 3. Had the rule above not been set first, the
  // expected range 1..3 in the log would rest on whatever the world starts with.
  w.game->clampDateToRules();
  EXPECT_EQ(w.game->date.month(), 12);
  EXPECT_EQ(w.game->date.impulse(), 3);
  EXPECT_TRUE(w.log.contains(L"Save/GameMonth 13 outside 1..12"));
  EXPECT_TRUE(w.log.contains(L"Save/Impulse 9 outside 1..3"));
  ASSERT_EQ(w.game->pbemPlayers.size(), 1u);
  EXPECT_EQ(w.game->pbemPlayers[0].name, longName.substr(0, 99));
}

// Checks that the written file joins two sources: keys taken from the scenario, such as Turns =
// 229 and the display name, which the test never sets, and keys taken from the running game. The
// result is then loaded into a second world.
TEST(InfoIni, WriterStartsFromTheScenarioAndSetsTheSaveKeys) {
  UnitWorld w;
  TempDir dir;
  // The current directory belongs to the whole process, so it is remembered here and put back
  // before the first assertion. An ASSERT leaves the function at once, and later tests would
  // otherwise run in the wrong folder.
  const fs::path old = fs::current_path();
  // The scenario is looked up relative to the current directory. The environment variable wins
  // over the path compiled in, which lets the test run from a source tree that has been moved.
  fs::current_path(std::getenv("VSK_SOURCE_DIR") ? std::getenv("VSK_SOURCE_DIR") : VSK_SOURCE_DIR);
  cGra& g = *w.game;
  g.scenarioName = L"Europe1939";
  g.turnCounter = 12;
  g.loadMode = load_mode::kQuickAxis;
  g.pbemGame = true;
  g.pbemGameName = L"Duel";
  g.pbemPlayers = {{1, L"Ann", L"ann@x"}, {2, L"Bob", L"bob@x"}};
  std::tm t{};
  // A std::tm counts years from 1900 and months from 0, so these fields mean 7 January 2026,
  // 09:05, expected below as "26.01.07 09:05".
  t.tm_year = 2026 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 7;
  t.tm_hour = 9;
  t.tm_min = 5;
  // mktime reads the fields as local time, so the expected text holds in whatever time zone the
  // test runs, as long as the writer formats its date in local time too.
  const auto when = std::chrono::system_clock::from_time_t(std::mktime(&t));
  // A fixed clock replaces the real one; without it the Date line would differ on each run and
  // could not be compared.
  g.saver->clock = [when] { return when; };
  const bool written = g.saver->writeInfoIni(dir.path());
  fs::current_path(old);
  ASSERT_TRUE(written);
  const std::string text = readFile(dir.path() / "Info.ini");
  // The lines are searched as substrings, so the spacing around "=" is pinned but not the order of
  // keys or the section they stand in.
  for (const char* line : {"Date = 26.01.07 09:05", "Turn = 12", "QuickGame = true", "PBEMGameName = Duel",
                           "PBEMPlayer2Email = bob@x", "PBEMVersion = 3", "GameVersion = 1.08", "Turns = 229",
                           "Name = Europe 1939"})
    EXPECT_NE(text.find(line), std::string::npos) << line;

  // Read back: the save's own keys.
  UnitWorld back;
  back.game->loadInfoIni(dir.path());
  // The total comes from the scenario and the turn from the save, so 229 - 12 leaves 217 turns.
  EXPECT_EQ(back.game->turnsLeft, 229 - 12);
  EXPECT_TRUE(back.game->pbemGame);
  EXPECT_EQ(back.game->pbemPlayers.size(), 2u);
  // The name that comes back is the one without a space set above, not the display text "Europe
  // 1939" that the Name key holds.
  EXPECT_EQ(back.game->scenarioName, L"Europe1939");
}

// ---------------------------------------------------------------------------
// fow.dat

std::string fow(std::initializer_list<std::uint32_t> words) {
  std::string out;
  // Writes the low byte first whatever the machine's own byte order, so the expected bytes are
  // fixed: 11 becomes 0B 00 00 00.
  for (std::uint32_t v : words)
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}

// Covers the whole cycle of fow.dat: a count, then one pair of hex index and state for each saved
// hex, all as 32-bit words. A bad file must be refused before the map is touched, since a
// half-applied fog could not be told from a real one.
TEST(GameFiles, FogOfWarRoundTripAndDamagedFiles) {
  UnitWorld w(4, 3);
  cMap& map = *w.game->map;
  // With a map 4 wide the index is x + 4 * y, so (1, 0) is 1 and (3, 2) is 3 + 8 = 11. These are
  // the numbers in the expected bytes.
  map.getHex(1, 0)->visibility = 4;
  map.getHex(3, 2)->visibility = 2;
  map.getHex(2, 2)->visibility = 7;  // not saved
  TempDir dir;
  ASSERT_TRUE(w.game->saver->writeFOW(dir.path()));
  EXPECT_EQ(readFile(dir.path() / "fow.dat"), fow({2, 1, 4, 11, 2}));
  // The value 9 is neither a saved state nor the reset value, so a hex the loader leaves alone
  // stands out in the checks that follow.
  for (cHex& h : map.hexes) h.visibility = 9;
  ASSERT_TRUE(w.game->ZaladujFOW(dir.path()));
  EXPECT_EQ(map.getHex(1, 0)->visibility, 4);
  EXPECT_EQ(map.getHex(3, 2)->visibility, 2);
  EXPECT_EQ(map.getHex(2, 2)->visibility, 0);  // reset with the whole map

  // Each refusal names the file and what does not fit this game's map (a
  // fow.dat of a larger map, taken from another game, among them).
  const std::pair<std::string, const wchar_t*> damaged[] = {
      {fow({13}), L"13 entries for a map of 12 hexes"},
      {fow({2, 1, 4}), L"12 bytes where its count (2) asks for 20"},
      {fow({1, 1, 4}) + "x", L"13 bytes where its count (1) asks for 12"},
      {fow({1, 12, 4}), L"entry 1 names hex 12, outside the map of 12 hexes"},
      {fow({1, 0, 3}), L"entry 1 gives state 3 (2 or 4 expected)"},
      {std::string("\1\0", 2), L"the count is cut short"},
  };
  // A valid file has 4 + 8 * count bytes. A count of 2 therefore asks for 20, and the row with one
  // pair has 12; a count of 1 asks for 12, and one stray byte makes 13. Hex 12 is the first index
  // past a map of 12 hexes.
  for (const auto& [bytes, fault] : damaged) {
    SCOPED_TRACE(vsk::toUtf8(fault));
    for (cHex& h : map.hexes) h.visibility = 9;
    writeFile(dir.path() / "fow.dat", bytes);
    EXPECT_FALSE(w.game->ZaladujFOW(dir.path()));
    EXPECT_TRUE(w.log.contains(std::wstring(L"[ERROR] Invalid data in file fow.dat: ") + fault));
    // Hex (0, 0) has index 0, the one named by the row with state 3. It would lose its 9 both
    // through an early reset and through an entry stored before its state is checked.
    EXPECT_EQ(map.getHex(0, 0)->visibility, 9);  // nothing applied
  }
  // An empty file has no count and is refused, whereas a file with the count 0 is a complete
  // record of a map without visible hexes: it succeeds and resets the map.
  writeFile(dir.path() / "fow.dat", "");
  EXPECT_FALSE(w.game->ZaladujFOW(dir.path()));
  writeFile(dir.path() / "fow.dat", fow({0}));
  EXPECT_TRUE(w.game->ZaladujFOW(dir.path()));
  EXPECT_EQ(map.getHex(0, 0)->visibility, 0);
}

// ---------------------------------------------------------------------------
// PlayerDefinedPlaces.txt and flags.txt

TEST(GameFiles, CameraSlotsTwelveLinesAndRoundTrip) {
  // Follows the ten camera places through overlong, off-map and regular input, and through a file
  // that cannot be written. One world serves all the steps, so each step has to overwrite or clear
  // what the one before left.
  UnitWorld w;
  TempDir dir;
  // Neither the header, the blank line nor the two lines with one number absent may use up a slot.
  // The check of slot 0 further down proves it: it holds 0;0, the first complete line.
  std::string text = "#Player defined places\r\n\r\n;4\r\n5;\r\n";
  // Twelve places for ten slots: the surplus lines go to the last slot one after the other, so
  // slot 9 ends with the line for i = 11, which is x 11 and y 11 % 8 = 3.
  for (int i = 0; i < 12; ++i) text += std::to_string(i) + ";" + std::to_string(i % 8) + "\r\n";
  writeFile(dir.path() / "PlayerDefinedPlaces.txt", text);
  w.game->loadPlayerDefinedPlaces(dir.path());
  int x = 0, y = 0;
  ASSERT_TRUE(w.game->map->getSavedView(9, x, y));
  EXPECT_EQ(x, 11);
  EXPECT_EQ(y, 3);
  ASSERT_TRUE(w.game->map->getSavedView(0, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // A place off the map is forgotten, with its line.
  writeFile(dir.path() / "PlayerDefinedPlaces.txt", "#p\r\n2147483647;-40\r\n");
  w.game->loadPlayerDefinedPlaces(dir.path());
  // x still holds 0 from the earlier call, so the -1 expected next shows that the view was really
  // replaced by the off-map line.
  w.game->map->getSavedView(0, x, y);
  EXPECT_EQ(x, -1);
  EXPECT_TRUE(w.log.contains(
      L"WARNING: PlayerDefinedPlaces.txt line 2: hex (2147483647, -40) is outside the map; read as (-1, -1)"));

  // Empties the slots so that the file written next has one known place. The expected text has ten
  // lines in slot order with -1;-1 for an empty slot, and no line end after the last one.
  w.game->map->clearSavedViews();
  w.game->map->saveView(3, 7, 8);
  ASSERT_TRUE(w.game->saver->writePlayerDefinedPlaces(dir.path()));
  const std::string saved = readFile(dir.path() / "PlayerDefinedPlaces.txt");
  EXPECT_EQ(saved,
            "#Player defined places\r\n#Set using by Ctrl+<num> combination\r\n#Go to using <num> key)\r\n#Format: "
            "hexX;hexY\r\n-1;-1\r\n-1;-1\r\n-1;-1\r\n7;8\r\n-1;-1\r\n-1;-1\r\n-1;-1\r\n-1;-1\r\n-1;-1\r\n-1;-1");
  // Loading the file and writing it again must give the same bytes, which also shows that the
  // -1;-1 lines are taken as empty slots and not moved up or dropped.
  w.game->loadPlayerDefinedPlaces(dir.path());
  ASSERT_TRUE(w.game->saver->writePlayerDefinedPlaces(dir.path()));
  EXPECT_EQ(readFile(dir.path() / "PlayerDefinedPlaces.txt"), saved);

  // A file that cannot be written fails the save: no place stands in for it.
  TempDir blocked;
  // A folder under the file's own name blocks the write. It is given content because an empty
  // folder could be deleted by a plain remove and then replaced by the file.
  std::filesystem::create_directories(blocked.path() / "PlayerDefinedPlaces.txt" / "inside");
  EXPECT_FALSE(w.game->saver->writePlayerDefinedPlaces(blocked.path()));
  EXPECT_TRUE(w.log.contains(L"ERROR: unable to save PlayerDefinedPlaces.txt"));
}

TEST(GameFiles, FlagsLinesRangesAndRoundTrip) {
  // Loading replaces the whole set of flags rather than merging into it, and writing keeps just
  // the flags that are not 0, in ascending order. Both ends of the range are tried: 59999 is the
  // last number accepted and 60000 the first refused.
  UnitWorld w;
  TempDir dir;
  w.game->eventFlags[40] = 5;  // not in the file: 0 after loading
  writeFile(dir.path() / "flags.txt",
            "# flag no;flag value\r\n;5\r\n7;\r\n12;-3;\r\n59999;2;\r\n60000;1;\r\n-1;4;\r\n99999999999;1;\r\n\r\n");
  w.game->loadFlags(dir.path());
  EXPECT_EQ(w.game->eventFlags[12], -3);
  EXPECT_EQ(w.game->eventFlags[59999], 2);
  EXPECT_EQ(w.game->eventFlags[40], 0);
  // Flags 7 and 5 guard against the two half-empty lines: "7;" has no value, and ";5" must not be
  // read as a flag number.
  EXPECT_EQ(w.game->eventFlags[7], 0);
  EXPECT_EQ(w.game->eventFlags[5], 0);
  // The three are 60000, -1 and 99999999999. The last does not fit 32 bits, so it has to be
  // reported as out of range and not wrap to some valid flag.
  EXPECT_EQ(w.log.count(L"outside 0..59999; skipped"), 3);
  ASSERT_TRUE(w.game->saver->writeFlags(dir.path()));
  EXPECT_EQ(readFile(dir.path() / "flags.txt"), "# flag no;flag value\r\n12;-3;\r\n59999;2;");

  // From here to the end of the test a fatal error arrives as an exception that can be checked.
  // Unlike a bad line, an absent flags.txt ends the load.
  vsk::FatalErrorsThrow throws;
  TempDir empty;
  EXPECT_THROW(w.game->loadFlags(empty.path()), vsk::FatalError);
}

// ---------------------------------------------------------------------------
// temporary_visible.csv and airship_attacks.csv

TEST(GameFiles, TemporarilyVisibleUnitsInHexOrder) {
  // Entries belong to the latest Country line and name a hex, which the loader turns into the unit
  // standing there. The units must therefore be on the map before the file is read.
  UnitWorld w;
  cJednostkaLadowa* late = w.land(3, 5, 6);
  cJednostkaLadowa* early = w.land(3, 2, 1);
  cJednostkaLotnicza* wing = w.air(1, 4, 4);
  TempDir dir;
  writeFile(dir.path() / "temporary_visible.csv",
            "#Hexes with temporary visible units and their visibility\r\n"
            "5;6;3;\r\n"          // before any country: nothing
            "Country;1;\r\n5;6;2;\r\n2;1;4;\r\n5;6;9;\r\n7;7;1;\r\n"  // (7, 7) holds no unit; the repeat keeps 2
            "Country;0;\r\n4;4;1;\r\nCountry;x;\r\n4;4;1;\r\nCountry;99;\r\n4;4;1;\r\n"
            "Country;3;\r\n4;4;6;\r\n-5;40;1;");
  w.game->loadTemporaryVisible(dir.path());
  const auto& one = w.game->countries[0]->temporarilyVisibleUnits;
  // Country 1 is at index 0. Its hex (5, 6) appears twice, and the first value stays: the later 9
  // is still reported and read as 6, but it does not replace the 2.
  EXPECT_EQ(one, (std::map<cUnit*, int>{{late, 2}, {early, 4}}));
  EXPECT_EQ(w.game->countries[1]->temporarilyVisibleUnits.size(), 0u);
  EXPECT_EQ(w.game->countries[2]->temporarilyVisibleUnits, (std::map<cUnit*, int>{{wing, 6}}));
  EXPECT_EQ(w.log.count(L"temporary_visible.csv line"), 7);
  EXPECT_TRUE(w.log.contains(L"WARNING: temporary_visible.csv line 2: an entry before any Country line; skipped"));
  EXPECT_TRUE(w.log.contains(L"WARNING: temporary_visible.csv line 7: no unit stands on the hex (7, 7); skipped"));
  EXPECT_TRUE(w.log.contains(L"WARNING: temporary_visible.csv line 6: visibility 9 outside 0..6; read as 6"));
  EXPECT_TRUE(w.log.contains(L"WARNING: temporary_visible.csv line 16: hex (-5, 40) is outside the map; skipped"));
  // The units sit in a map keyed by pointer, whose order depends on where they were allocated. The
  // writer has to order them by hex for the file to be the same on each run, so 2;1 comes before
  // 5;6 although it was read after it. Countries without entries get no line.
  ASSERT_TRUE(w.game->saver->writeTemporaryVisible(dir.path()));
  EXPECT_EQ(readFile(dir.path() / "temporary_visible.csv"),
            "#Hexes with temporary visible units and their visibility\r\nCountry;1;\r\n2;1;4;\r\n5;6;2;\r\n"
            "Country;3;\r\n4;4;6;");
}

TEST(GameFiles, AirshipReportsAreUtf16WithLineFeeds) {
  UnitWorld w;
  // A country's index is one less than its ID in the file, so these reports are written with the
  // ID 2 and the next one with 3.
  w.game->countries[1]->airshipAttackReports = {L"Zeppelin über Łódź", L"second"};
  w.game->countries[2]->airshipAttackReports = {L"a;b"};
  TempDir dir;
  ASSERT_TRUE(w.game->saver->writeAirshipAttacks(dir.path()));
  const std::string bytes = readFile(dir.path() / "airship_attacks.csv");
  // A ';' in a report would end its field: the writer writes ','.
  EXPECT_EQ(bytes, vsk::toUtf16le(L"#Defender country ID;report\n2;Zeppelin über Łódź;\n2;second;\n3;a,b;"));
  // A second world receives the file, so the reports found there can come from nowhere but the
  // load.
  UnitWorld back;
  // Lines that place no report: each skipped with a line, as is a lone
  // surrogate (U+D800 alone) or random bytes.
  writeFile(dir.path() / "airship_attacks.csv",
            bytes + vsk::toUtf16le(L"\n0;lost;\n17;lost;\nx;lost;\n1;\n\n#2;comment\n2;") + std::string("\x00\xD8", 2) +
                vsk::toUtf16le(L"lone;\n") + std::string("\x9C\x37\xF1\x00\xE2\x81\x0A\x00", 8));
  back.game->loadAirshipAttacks(dir.path());
  EXPECT_EQ(back.game->countries[1]->airshipAttackReports,
            (std::list<std::wstring>{L"Zeppelin über Łódź", L"second"}));
  // The comma stays: the change of ';' made while writing is not undone by the reader, so such a
  // report does not return in its first form.
  EXPECT_EQ(back.game->countries[2]->airshipAttackReports, std::list<std::wstring>{L"a,b"});
  EXPECT_TRUE(back.game->countries[0]->airshipAttackReports.empty());
  EXPECT_EQ(back.log.count(L"airship_attacks.csv line"), 6);
  EXPECT_TRUE(back.log.contains(L"WARNING: airship_attacks.csv line 8 has 1 fields, 2 expected; skipped"));
  EXPECT_TRUE(back.log.contains(L"WARNING: airship_attacks.csv line 11 is not valid UTF-16 text; skipped"));
  EXPECT_TRUE(back.log.contains(L"WARNING: airship_attacks.csv line 12 has 1 fields, 2 expected; skipped"));
}

// ---------------------------------------------------------------------------
// The city tables

TEST(GameFiles, CityTablesRoundTripAndUnknownHexes) {
  // Supply and convoy are separate files with the same layout, x;y and then one value per country,
  // but a single call loads both. The test writes, clears, damages and reloads them, and last
  // removes one of the two.
  UnitWorld w;
  cCity* a = vsk::test::addCity(*w.game, 1, 1, cCity::kSupply, 1, 1);
  cCity* b = vsk::test::addCity(*w.game, 4, 2, cCity::kPort, 1, 1);
  a->supplyByCountry = {5, 0, -2};
  a->convoyByCountry = {true, false, true};
  b->supplyByCountry = {0, 7, 0};
  b->convoyByCountry = {false, false, true};
  TempDir dir;
  ASSERT_TRUE(w.game->saver->writeCitiesSupplyInfo(dir.path()));
  ASSERT_TRUE(w.game->saver->writeCitiesConvoyInfo(dir.path()));
  EXPECT_EQ(readFile(dir.path() / "cities_supply_info.csv"), "# cities supply info:\r\n1;1;5;0;-2;\r\n4;2;0;7;0;");
  const std::string convoy = readFile(dir.path() / "cities_convoy_info.csv");
  EXPECT_EQ(convoy, "# cities convoy info:\r\n1;1;1;0;1;\r\n4;2;0;0;1;");
  // Clears what was just written, since the same cities are loaded again and old values would
  // otherwise hide a reader that does nothing.
  for (cCity* c : {a, b}) {
    c->supplyByCountry.assign(3, 0);
    c->convoyByCountry.assign(3, false);
  }
  writeFile(dir.path() / "cities_convoy_info.csv", convoy + "\r\n9;9;1;1;\r\n4;2;1;1;1;1;1;1;");
  w.game->loadCitiesSupplyInfo(dir.path());
  EXPECT_EQ(a->supplyByCountry, (std::vector<std::int32_t>{5, 0, -2}));
  EXPECT_EQ(b->convoyByCountry, (std::vector<bool>{true, true, true}));  // extra values ignored
  // One line per value, naming the file and the line.
  EXPECT_EQ(w.log.count(L"WARNING: cities_convoy_info.csv line 4: no city at (9, 9)"), 2);

  vsk::FatalErrorsThrow throws;
  // The supply table is still in place, so the error expected next shows that a load with just one
  // of the two files is refused.
  std::filesystem::remove(dir.path() / "cities_convoy_info.csv");
  EXPECT_THROW(w.game->loadCitiesSupplyInfo(dir.path()), vsk::FatalError);
}

// ---------------------------------------------------------------------------
// ai_data.csv

TEST(GameFiles, AiDataRoundTrip) {
  // Fills one country with values unlike the defaults, writes the file, loads it into another
  // world and writes it again. Comparing the two texts also covers the fields that have no check
  // of their own.
  UnitWorld w;
  cCity* port = vsk::test::addCity(*w.game, 2, 2, cCity::kPort, 1, 1);
  cCity* town = vsk::test::addCity(*w.game, 5, 5, cCity::kNormal, 1, 1);
  sCountryAIData& d = w.game->countries[1]->aiData;
  d.MakesSeaInvasions = true;
  d.ObligatorySeaInvasionTargets = {port};
  d.DoNotAttackCities = {town, port};
  d.ExtraCitiesToGarrison = {town};
  d.CurrentTargets = {{3, 4, 5}};
  d.SeaZonesToPatrol = {{7, 2}};
  d.CountriesToPress = {3, 1};
  d.PurchaseQueue = {4};
  d.NewUnitPurchaseData[1] = {21, 12.5f};
  // Kept as a fraction and written as a per cent: 0.25 becomes 25.000000. The second chance is
  // left untouched and appears as 100.000000 in the text checked below.
  d.ShoreBombardmentSingleUse[0] = 0.25f;
  d.DoNotAttackCitiesMode = 2;
  // This value is 13/16, which a float holds exactly, so the decimal text can bring back the same
  // number.
  d.SafeDistanceMultiplierForAirUnitWithdraw = 0.8125f;
  TempDir dir;
  ASSERT_TRUE(w.game->saver->writeAIData(dir.path()));
  const std::string text = readFile(dir.path() / "ai_data.csv");
  EXPECT_NE(text.find("\r\nShoreBombardmentSingleUse;25.000000;100.000000\r\n"), std::string::npos);
  // Cities are stored as coordinates in list order, first the one at (5, 5) and then the port at
  // (2, 2).
  EXPECT_NE(text.find("\r\nDoNotAttackCities;5;5;2;2\r\n"), std::string::npos);
  EXPECT_EQ(text.find("PurchaseQueue", text.find("Country;3")), std::string::npos);  // empty lists: no line
  // The 27 characters are the line end, the key and ";0;". The key closes the last country's
  // block, and nothing may follow it, not even a line end.
  EXPECT_EQ(text.substr(text.size() - 27), "\r\nOverrideNavalSupremacy;0;");

  UnitWorld back;
  // The file names cities by coordinates and the loader looks them up, so both must exist in this
  // world before the load; a target without a city is an error that ends it.
  vsk::test::addCity(*back.game, 2, 2, cCity::kPort, 1, 1);
  vsk::test::addCity(*back.game, 5, 5, cCity::kNormal, 1, 1);
  back.game->loadAIData(dir.path());
  const sCountryAIData& r = back.game->countries[1]->aiData;
  EXPECT_TRUE(r.MakesSeaInvasions);
  // The lists hold pointers into two different worlds, so the sizes are compared and not the
  // elements. The second writing below checks the coordinates.
  EXPECT_EQ(r.DoNotAttackCities.size(), 2u);
  EXPECT_EQ(r.CurrentTargets, d.CurrentTargets);
  EXPECT_EQ(r.SeaZonesToPatrol, d.SeaZonesToPatrol);
  EXPECT_EQ(r.CountriesToPress, d.CountriesToPress);
  EXPECT_EQ(r.NewUnitPurchaseData[1], d.NewUnitPurchaseData[1]);
  EXPECT_FLOAT_EQ(r.ShoreBombardmentSingleUse[0], 0.25f);
  EXPECT_EQ(r.DoNotAttackCitiesMode, 2);
  EXPECT_FLOAT_EQ(r.SafeDistanceMultiplierForAirUnitWithdraw, 0.8125f);
  ASSERT_TRUE(back.game->saver->writeAIData(dir.path()));
  EXPECT_EQ(readFile(dir.path() / "ai_data.csv"), text);
}

TEST(GameFiles, AiDataLinesAndContentErrors) {
  // A row describes either an accepted text, with an optional warning, or one that ends the load.
  // The same null test on error decides both which outcome is expected and whether a message is
  // looked for.
  struct Case {
    const char* name;
    const char* lines;
    const wchar_t* error;  // null: accepted
    const wchar_t* warning = nullptr;
  };
  const Case cases[] = {
      {"six values wrap", "DesiredLandForcesStructure;1;2;3;4;5;6", nullptr},
      {"a lone key is ignored", "Countr", nullptr},
      {"misspelt key", "Countr;1", L"ERROR: line 3 in ai_data.csv has incorrect variable name (Countr)!"},
      {"a key emptied", ";1", L"ERROR: line 3 in ai_data.csv has values but no variable name"},
      // An emptied value would move each value after it one place up.
      {"a value emptied", "NewUnitPurchaseData;40;;2;12", L"ERROR: ai_data.csv line 3: value 2 of \"NewUnitPurchaseData\" is empty"},
      {"the last value emptied", "CurrentTargets;3;4;5;;", L"ERROR: ai_data.csv line 3: value 4 of \"CurrentTargets\" is empty"},
      {"country outside the list", "Country;4", L"country ID 4 outside 1..3"},
      {"no city", "DoNotAttackCities;1;2", L"ERROR (ai_data.csv, line 3): There is no city at coords (1,2)"},
      {"not a port", "ObligatorySeaInvasionTargets;5;5", L"City at coords (5, 5) is not a port"},
      {"mode 3", "DoNotAttackCitiesMode;3", L"ERROR (ai_data.csv, line 3): DoNotAttackCitiesMode is 3, outside 0..2"},
      {"ten priorities", "CarrierTargetsPriorities;1;2;3;4;5;6;7;8;9;10", nullptr,
       L"WARNING (ai_data.csv, line 3): CarrierTargetsPriorities holds 9 values; 1 ignored"},
      {"four target values", "CurrentTargets;3;4;5;6", nullptr},
      // A list is bounded as a whole: given twice, it would join past its
      // bound, so a second line of a list key, or a second block, ends the load.
      {"a list given twice", "PurchaseQueue;1;2\r\nCountriesToPress;1\r\nPurchaseQueue;3",
       L"ERROR: ai_data.csv line 5: PurchaseQueue is given again in the block of country 2 (first at line 3)"},
      {"a second block", "CurrentTargets;3;4;5\r\nCountry;1\r\nCountry;2\r\nCurrentTargets;3;4;5",
       L"ERROR: ai_data.csv line 5: a second block of country 2 (the first at line 2)"},
      {"a value given twice", "DoNotAttackCitiesMode;1\r\nDoNotAttackCitiesMode;2", nullptr,
       L"WARNING: ai_data.csv line 4: DoNotAttackCitiesMode is given again in the block of country 2 (first at line "
       L"3); the later value holds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnitWorld w;
    vsk::test::addCity(*w.game, 5, 5, cCity::kNormal, 1, 1);
    TempDir dir;
    writeFile(dir.path() / "ai_data.csv", std::string("# ai data\r\nCountry;2\r\n") + c.lines);
    vsk::FatalErrorsThrow throws;
    bool fatal = false;
    try {
      w.game->loadAIData(dir.path());
    } catch (const vsk::FatalError& e) {
      fatal = true;
      EXPECT_EQ(e.exitCode(), 1);
    }
    // Checked after the try block so that both mistakes are caught: a bad text that loads and a
    // good one that is refused.
    EXPECT_EQ(fatal, c.error != nullptr);
    if (c.error) {
      EXPECT_TRUE(w.log.contains(c.error));
    }
    if (c.warning) {
      EXPECT_TRUE(w.log.contains(c.warning));
    }
  }
  UnitWorld w;
  TempDir dir;
  writeFile(dir.path() / "ai_data.csv",
            "Country;2\r\nDesiredLandForcesStructure;1;2;3;4;5;6\r\nCurrentTargets;3;4;5;6\r\n"
            "CarrierTargetsPriorities;1;2;3;4;5;6;7;8;9;10");
  w.game->loadAIData(dir.path());
  const sCountryAIData& d = w.game->countries[1]->aiData;
  // Five slots for six values: the sixth wraps round to the first slot and overwrites the 1, so
  // the array starts with 6.
  EXPECT_EQ(std::vector<int>(d.DesiredLandForcesStructure, d.DesiredLandForcesStructure + 5),
            (std::vector<int>{6, 2, 3, 4, 5}));
  // Targets are read in threes, so the fourth value begins a target that is never completed and
  // adds nothing.
  EXPECT_EQ(d.CurrentTargets, (std::list<sAITarget>{{3, 4, 5}}));
  // Here the tenth value is dropped instead of wrapping, so the first nine keep their places and
  // index 8 holds 9.
  EXPECT_EQ(d.CarrierTargetsPriorities[8], 9);
  // Thousands of keys cut from their values: a handful of lines and their count.
  UnitWorld cut;
  std::string keys = "Country;2";
  for (int i = 0; i < 5000; ++i) keys += "\r\nMakesSeaInvasions";
  writeFile(dir.path() / "ai_data.csv", keys);
  // The captured lines are shared by the worlds of this test, so they are cleared right before the
  // load; otherwise the limit on the total below would count older messages as well.
  vsk::test::LogCapture::lines().clear();
  cut.game->loadAIData(dir.path());
  // Five lines are printed in full and the other 5000 - 5 = 4995 are summed up in one, so a badly
  // damaged file cannot flood the log.
  EXPECT_EQ(cut.log.count(L"MakesSeaInvasions has no value"), 5);
  EXPECT_TRUE(cut.log.contains(L"ai_data.csv: ... and 4,995 more lines like it (a key without a value)"));
  EXPECT_LT(vsk::test::LogCapture::lines().size(), 15u);
}

}  // namespace

namespace {

// The number of repeats must not be negative, because the cast for the reservation would turn it
// into a huge size. Zero gives an empty string.
std::string repeatedText(const std::string& part, int times) {
  std::string out;
  out.reserve(part.size() * static_cast<std::size_t>(times));
  for (int k = 0; k < times; ++k) out += part;
  return out;
}

// Damaged copies of the game's own files: each refused naming the file, the
// line or key, the value and the range; clamped with a warning; or harmless.
TEST(DamagedInput, GameFilesRefusedClampedOrHarmless) {
  const std::string info = "[Save]\r\nTurn = 3\r\nGameMonth = 5\r\nImpulse = 2\r\n";
  struct Case {
    const char* file;
    std::string text;
    // Searched for both in the exception's message and in the log, since a refusal and a warning
    // surface in different places. Harmless rows ask for the ordinary "Loading stuff:" line, which
    // merely proves that the load ran.
    const wchar_t* logged;
    bool fatal;
  };
  const Case cases[] = {
      {"Info.ini", info + "GameYear = -5\r\n", L"ERROR: Info.ini line 5: Save/GameYear is -5, outside 1..9999", true},
      {"Info.ini", info + "GameYear = 2147483647\r\n", L"Save/GameYear is 2147483647, outside 1..9999", true},
      // A year whose turns left would take the calendar past the last year
      // a save holds; one whose turns end within it.
      {"Info.ini", info + "GameYear = 9999\r\n[Duration]\r\nTurns = 12\r\n",
       L"ERROR: Info.ini line 5: Save/GameYear 9999 with 9 turns left would take the game past the year 9999", true},
      {"Info.ini", info + "GameYear = 9998\r\n[Duration]\r\nTurns = 12\r\n", L"Loading stuff:", false},
      {"Info.ini", info + "GameYear = 1940\r\nNextLandUnitId = 2147483647\r\n",
       L"WARNING: Info.ini: Save/NextLandUnitId 2147483647 outside 0..1000000001; the highest ID in use decides",
       false},
      {"Info.ini", "[Save]\r\nTurn = -4\r\nGameYear = 1940\r\n",
       L"ERROR: Info.ini line 2: Save/Turn is -4, outside 0..1000000", true},
      {"Info.ini", info + "GameYear = 1940\r\n[Duration]\r\nTurns = -1\r\n",
       L"ERROR: Info.ini line 7: Duration/Turns is -1, outside 0..1000000", true},
      {"Info.ini", info + "GameYear = 1940\r\nSmallUnitsSize = 99\r\n", L"Loading stuff:", false},
      {"Info.ini", info + "GameYear = 1940\r\n[Map]\r\nSmallUnitsSize = 99\r\nLargeUnitsSize = 1\r\n",
       L"WARNING: Info.ini: Map/SmallUnitsSize 99 outside 1..10; 1 used", false},
      {"Info.ini", info + "GameYear = 1940\r\n[Map]\r\nLargeUnitsSize = 1\r\n",
       L"WARNING: Info.ini: Map/LargeUnitsSize 1 outside 2..10; 2 used", false},
      {"Info.ini", info + "GameYear = 1940\r\nQuickGame = maybe\r\n",
       L"WARNING: Info.ini: Save/QuickGame is \"maybe\", which the saved-game list reads as false", false},
      {"Info.ini", info + "GameYear = 1940\r\nLastMonthProcessed = 99\r\n",
       L"WARNING: Info.ini: Save/LastMonthProcessed is 99, outside 1..12; read as no month processed", false},
      {"Info.ini", info + "GameYear = 1940\r\nGameDayDisplayed = 99\r\n",
       L"WARNING: Info.ini: Save/GameDayDisplayed is 99, outside 0..31", false},
      {"Info.ini", "[Save]\r\nTurn = 300\r\nGameMonth = 5\r\nImpulse = 2\r\nGameYear = 1940\r\n[Duration]\r\nTurns = 229\r\n",
       L"WARNING: Info.ini: Save/Turn 300 is past Duration/Turns 229; the game has no turns left", false},
      {"flags.txt", "# f\r\n5;3000000000;", L"WARNING: flags.txt line 2: flag 5 is 3000000000, outside", false},
      {"flags.txt", "# f\r\n5;\r\n6;1;", L"WARNING: flags.txt line 2 has no flag;value; skipped", false},
      {"flags.txt", "# f\r\n99999;1;", L"WARNING: flags.txt line 2: flag number 99999 outside", false},
      {"PlayerDefinedPlaces.txt", "#p" + repeatedText("\r\n1;1", 11),
       L"WARNING: PlayerDefinedPlaces.txt line 12: a place past the 10 the game keeps; it takes the last one's slot",
       false},
      {"flags.txt", "# f\r\n5;1;\r\n6;1;\r\n5;2;",
       L"WARNING: flags.txt line 4: flag 5 is given again (first at line 2); the later value holds", false},
      {"temporary_visible.csv", "#t\r\nCountry;1;\r\n2;3;", L"temporary_visible.csv line 3 has 2 fields, 3 expected",
       false},
      {"PlayerDefinedPlaces.txt", "#p\r\n99;99", L"PlayerDefinedPlaces.txt line 2: hex (99, 99) is outside the map",
       false},
      {"ai_data.csv", "Country;2\r\nMinRatioToPatchFront;nan",
       L"ERROR: ai_data.csv line 2: MinRatioToPatchFront value 1 is not a number within +-1e9", true},
      {"ai_data.csv", "Country;2\r\nNewUnitPurchaseData;99;1e999",
       L"ERROR: ai_data.csv line 2: NewUnitPurchaseData value 2 is not a number", true},
      {"ai_data.csv", "Country;2\r\nDesiredTechLevels;1;2",
       L"WARNING: ai_data.csv line 2: DesiredTechLevels has 2 values", false},
      {"cities_supply_info.csv", "# s\r\n1;1;2147483647;0;0;",
       L"WARNING: cities_supply_info.csv line 2: value 2147483647 of country 1 outside", false},
      {"cities_supply_info.csv", "# s\r\n1;", L"WARNING: cities_supply_info.csv line 2 has 1 fields, at least 2",
       false},
      // Numbers are read whole.
      {"Info.ini", info + "GameYear = 1940x\r\n", L"ERROR: Info.ini line 5: Save/GameYear is not a number: \"1940x\"", true},
      {"Info.ini", "[Save]\r\nTurn = 1e999\r\nGameYear = 1940\r\n", L"Info.ini line 2: Save/Turn is not a number", true},
      {"Info.ini", info + "GameYear = 1940\r\nPBEMGameName = g\r\nPBEMFOW = -2147483648\r\n",
       L"ERROR: Info.ini line 7: Save/PBEMFOW is -2147483648, outside 0..20", true},
      {"flags.txt", "# f\r\n5;1\x01;", L"ERROR: flags.txt line 2: Flag value is not a number: \"1\\x01\"", true},
      {"Info.ini", info + "GameYear = 1940\r\nGameVersion = nan\r\n", L"ERROR: Info.ini line 6: Save/GameVersion is not", true},
      {"Info.ini", info + "GameYear = 1940\r\nGameVersion = 1.08b\r\n", L"Save/GameVersion is not a number", true},
      {"Info.ini", info + "GameYear = 1940\r\nGameVersion = 1e9\r\n", L"WARNING: Info.ini line 6: Save/GameVersion is",
       false},
      // A flag is true for exactly "true" or "yes", anything else false, never
      // an error; a text that is no flag is named.
      {"Info.ini", info + "GameYear = 1940\r\n[Misc]\r\nDisabledPurchase = yes\r\nDisabledLevel = true\r\n"
                          "DisabledResearch = 0\r\nDisabledTechChange = no\r\n",
       L"Loading stuff: Purchase Level", false},
      {"Info.ini", info + "GameYear = 1940\r\n[Misc]\r\nDisabledLevel = True\r\n",
       L"WARNING: Info.ini: Misc/DisabledLevel is \"True\", read as false (only \"true\" or \"yes\" is true)", false},
      {"Info.ini", info + "GameYear = 1940\r\n[Misc]\r\nDisabledResearch = 1\r\n",
       L"WARNING: Info.ini: Misc/DisabledResearch is \"1\", read as false", false},
      {"Info.ini", info + "GameYear = 1940\r\nGameDay = -1\r\n",
       L"WARNING: Info.ini: Save/GameDay is -1 in 5/1940, no such day; 0 used (no start day)", false},
      // The start day is a day of the date's month.
      {"Info.ini", "[Save]\r\nTurn = 1\r\nGameMonth = 2\r\nImpulse = 2\r\nGameYear = 1941\r\nGameDay = 29\r\n",
       L"WARNING: Info.ini: Save/GameDay is 29 in 2/1941, no such day; 0 used (no start day)", false},
      {"Info.ini", "[Save]\r\nTurn = 1\r\nGameMonth = 2\r\nImpulse = 2\r\nGameYear = 1940\r\nGameDay = 29\r\n",
       L"Loading stuff:", false},
      {"Info.ini", info + "GameYear = 1940\r\nPBEMEventsByAI = on\r\n",
       L"WARNING: Info.ini: Save/PBEMEventsByAI is \"on\", read as false", false},
      {"temporary_visible.csv", "#t\r\nCountry;1;\r\n2x;3;1;",
       L"WARNING: temporary_visible.csv line 3: hex X \"2x\" is not a whole number; skipped", false},
      {"PlayerDefinedPlaces.txt", "#p\r\n1;nan", L"PlayerDefinedPlaces.txt line 2: hexY \"nan\" is not a whole number",
       false},
      {"cities_supply_info.csv", "# s\r\n1;1;5e2;", L"ERROR: cities_supply_info.csv line 2: value is not a number",
       true},
      {"cities_supply_info.csv", "", L"ERROR: cities_supply_info.csv is empty (not even its header line)", true},
      // The computer players' data: ranges and list lengths per key.
      {"ai_data.csv", "", L"ERROR: ai_data.csv holds no Country line", true},
      {"ai_data.csv", "Country;2\r\nMaxSafeMoveCost;2147483648",
       L"WARNING: ai_data.csv line 2: MaxSafeMoveCost value 1 is 2147483648, outside 0..1000000; read as 1000000",
       false},
      {"ai_data.csv", "Country;2\r\nDesiredTechLevels;1;1;-99;1;1;1;0",
       L"WARNING: ai_data.csv line 2: DesiredTechLevels value 3 is -99, outside 0..99; read as 0", false},
      {"ai_data.csv", "Country;2\r\nSafeDistanceMultiplierForAirUnitWithdraw;NaN",
       L"SafeDistanceMultiplierForAirUnitWithdraw value 1 is not a number within +-1e9: \"NaN\"", true},
      {"ai_data.csv", "Country;2\r\nSeaZonesToPatrol;99999;0",
       L"ERROR: ai_data.csv line 2: SeaZonesToPatrol value 1 is sea node ID 99999, which does not exist", true},
      {"ai_data.csv", "Country;2\r\nCurrentSeaInvasionTarget;99999", L"value 1 is sea node ID 99999", true},
      {"ai_data.csv", "Country;2\r\nPurchaseQueue" + [] {
         std::string list;
         for (int k = 0; k < 200000; ++k) list += ";4";
         return list;
       }(),
       L"ERROR: ai_data.csv line 2: PurchaseQueue has 200000 entries, more than 1000 (a queue of requests)", true},
      {"ai_data.csv", "Country;2\r\nPurchaseQueue;4;11", L"PurchaseQueue value 2 is 11, outside 0..10", true},
      {"ai_data.csv", "Country;2\r\nCountriesToPress;2;99", L"CountriesToPress value 2 is 99, outside 1..3", true},
      {"ai_data.csv", "Country;2\r\nCurrentTargets;3;4;5;50;2;1", L"CurrentTargets value 4 is the hex (50, 2)", true},
      {"ai_data.csv", "Country;2\r\nMakesSeaInvasions;%s%n", L"MakesSeaInvasions value 1 is not a flag", true},
      // A line of a megabyte: values past a key's count, a key of that length.
      {"ai_data.csv", "Country;2\r\nMaxSafeMoveCost" + repeatedText(";5", 500000),
       L"WARNING: ai_data.csv line 2: MaxSafeMoveCost has 500000 values, 1 expected; the rest are ignored", false},
      {"ai_data.csv", "Country;2\r\nShoreBombardmentSingleUse" + repeatedText(";50", 300000),
       L"WARNING: ai_data.csv line 2: ShoreBombardmentSingleUse has 300000 values, 2 expected; the rest are ignored",
       false},
      {"ai_data.csv", "Country;2\r\nDesiredTechLevels" + repeatedText(";1", 500000),
       L"ERROR: ai_data.csv line 2: DesiredTechLevels has 500000 entries, more than 100 (a short array)", true},
      {"ai_data.csv", "Country;2\r\nDesiredTechLevels;1;1;1;1;1;1;0;2",
       L"WARNING: ai_data.csv line 2: DesiredTechLevels has 8 values, 7 expected; the later ones wrap around", false},
      {"ai_data.csv", "Country;2\r\n" + repeatedText("K", 1 << 20) + ";1",
       L"ERROR: line 2 in ai_data.csv has incorrect variable name (KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK...)!",
       true},
      {"ai_data.csv", "Country;2\r\nMakesSeaInvasions;1\r\nMaxSafeMoveCost;5\r\nOverrideNav",
       L"WARNING: ai_data.csv: the block of country 2 lacks its OverrideNavalSupremacy line (the file may be cut)",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    UnitWorld w;
    // The supply rows name the hex (1, 1). Without a city there, the reader would complain about
    // the hex and not about the value under test.
    vsk::test::addCity(*w.game, 1, 1, cCity::kSupply, 1, 1);
    // Gives the sea graph a node, so the ID 99999 is refused for not being in the graph and not
    // because the graph is empty.
    w.game->seaGraph.addNode({});
    TempDir dir;
    // The supply loader needs both city tables, so each gets a file with just a header. They are
    // written before the row's own file, which may replace one of them.
    writeFile(dir.path() / "cities_supply_info.csv", "#");
    writeFile(dir.path() / "cities_convoy_info.csv", "#");
    writeFile(dir.path() / c.file, c.text);
    vsk::FatalErrorsThrow throws;
    std::wstring message;
    try {
      const std::string file = c.file;
      if (file == "Info.ini") w.game->loadInfoIni(dir.path());
      if (file == "flags.txt") w.game->loadFlags(dir.path());
      if (file == "temporary_visible.csv") w.game->loadTemporaryVisible(dir.path());
      if (file == "PlayerDefinedPlaces.txt") w.game->loadPlayerDefinedPlaces(dir.path());
      if (file == "ai_data.csv") w.game->loadAIData(dir.path());
      if (file == "cities_supply_info.csv") w.game->loadCitiesSupplyInfo(dir.path());
      // Reached when no exception was thrown; for a row marked fatal that is the failure.
      EXPECT_FALSE(c.fatal) << "accepted";
    } catch (const vsk::FatalError& e) {
      EXPECT_TRUE(c.fatal) << vsk::toUtf8(e.message());
      message = e.message();
    }
    EXPECT_TRUE(message.find(c.logged) != std::wstring::npos || w.log.contains(c.logged)) << vsk::toUtf8(message);
  }
  // The values a clamp leaves.
  UnitWorld w;
  // The loop above checks what is logged, and this part checks what is stored: -3000000000 is held
  // at the lower bound of -1000000000, and the ordinary flag on the next line is still read.
  TempDir dir;
  writeFile(dir.path() / "flags.txt", "# f\r\n5;-3000000000;\r\n6;7;");
  w.game->loadFlags(dir.path());
  EXPECT_EQ(w.game->eventFlags[5], -1000000000);
  EXPECT_EQ(w.game->eventFlags[6], 7);
  // A missing Info.ini is named, not read as an empty scenario.
  vsk::FatalErrorsThrow throws;
  try {
    // The folder itself does not exist. The load must end with an error that names the file, since
    // an absent file read as empty would pass for a game with default settings.
    w.game->loadInfoIni(dir.path() / "none");
    ADD_FAILURE() << "accepted";
  } catch (const vsk::FatalError& e) {
    EXPECT_NE(e.message().find(L"Info.ini (is it missing?)"), std::wstring::npos);
  }
}

}  // namespace

namespace {

// A file of comment lines (the cheapest line a reader skips) of `bytes`.
std::string commentLines(std::string_view first, std::string_view line, std::size_t bytes) {
  // Whole lines are added while they still fit, so the result usually ends a little short of the
  // wanted size and the caller pads the rest. A first part longer than the limit is returned
  // uncut.
  std::string out(first);
  while (out.size() + line.size() <= bytes) out += line;
  return out;
}

}  // namespace

// Each file of the game object's own at the largest size a game writes in
// it: its reader holds at most twice the file's size at once (the bytes and
// what it keeps of them, never a list of its lines), the INI store four
// times (it keeps the comment lines with their entries, to write them back),
// and a byte more is refused naming the file and its bound. The multiple is counted through
// AddressSanitizer's hooks (tests/support/peak_heap.h): only the refusal is
// checked in a build without it.
TEST(SavedFileBounds, EachFileAtItsBoundCostsAFewTimesItsSize) {
  using Load = void (cGra::*)(const fs::path&);
  // The loaders in this table share one signature, so a pointer to the member function is enough
  // to choose among them.
  struct Case {
    const char* file;
    std::string_view first, line;
    Load load;
    bool utf16;
    int times;  // the most held at once, in the file's sizes
  };
  const std::string_view comment = "#a comment line of a file from someone else, skipped by its reader\r\n";
  const Case cases[] = {
      {"Info.ini", "[Save]\r\nTurn = 3\r\nGameYear = 1940\r\n", "; a comment line the INI store keeps for its entry\r\n",
       &cGra::loadInfoIni, false, 4},
      {"flags.txt", "", comment, &cGra::loadFlags, false, 2},
      {"temporary_visible.csv", "", comment, &cGra::loadTemporaryVisible, false, 2},
      {"PlayerDefinedPlaces.txt", "", comment, &cGra::loadPlayerDefinedPlaces, false, 2},
      {"ai_data.csv", "Country;2\r\n", comment, &cGra::loadAIData, false, 2},
      {"cities_supply_info.csv", "", comment, &cGra::loadCitiesSupplyInfo, false, 2},
      {"airship_attacks.csv", "", "#a comment line of the airship attacks\n", &cGra::loadAirshipAttacks, true, 2},
  };
  // Each file is tried at two sizes one byte apart, so the limit is pinned exactly: the first must
  // be accepted and measured, the second refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::size_t bound = static_cast<std::size_t>(vsk::savedFileBound(c.file));
    // The file's own bound has to lie below the general one, or its refusal could never be the one
    // that is met.
    ASSERT_LT(bound, vsk::kMaxDataFileSize);
    for (const std::size_t size : {bound, bound + 1}) {
      // ASCII text doubles in UTF-16, so it is built at half the size and converted afterwards;
      // the text then has about the wanted number of bytes.
      std::string text = commentLines(c.first, c.line, c.utf16 ? size / 2 : size);
      if (c.utf16) text = vsk::toUtf16le(vsk::fromUtf8(text));
      // Brings the file to the exact byte. The gap is shorter than one filler line, and without
      // this step the two sizes could produce the same file.
      text.resize(size, c.utf16 ? '\n' : '#');
      UnitWorld w;
      TempDir dir;
      writeFile(dir.path() / "cities_supply_info.csv", "#");
      writeFile(dir.path() / "cities_convoy_info.csv", "#");
      writeFile(dir.path() / c.file, text);
      // Swapping with an empty string releases the buffer, whereas clear() would keep it. The
      // test's own copy of the file should not weigh in when the reader's memory is measured.
      std::string().swap(text);
      vsk::FatalErrorsThrow throws;
      long long peak = 0;
      std::wstring fatal;
      {
        vsk::UntrustedFolder scope(dir.path());
        vsk::test::PeakHeap heap;
        try {
          (w.game.get()->*c.load)(dir.path());
        } catch (const vsk::FatalError& e) {
          fatal = e.message();
        }
        // Taken inside the block while the counter still exists. The catch above lets execution
        // reach this line after a refused load as well.
        peak = heap.peak();
      }
      // Some readers log the refusal and others end the load with it, so both places are searched.
      const bool refused = w.log.contains(L"more than a game writes in it") ||
                           fatal.find(L"more than a game writes in it") != std::wstring::npos;
      EXPECT_EQ(refused, size > bound) << vsk::toUtf8(fatal);
      // A refused file has nothing to measure. The two exits stand after the check of the refusal
      // so that it runs in a build without the counter too.
      if (size > bound) continue;
      if (!vsk::test::PeakHeap::available()) continue;
      EXPECT_LE(peak, c.times * static_cast<long long>(size)) << "held at once: " << peak << " bytes of a file of " << size;
      std::printf("%s at its bound of %zu bytes: %lld bytes held at once (%.2f times)\n", c.file, size, peak,
                  static_cast<double>(peak) / static_cast<double>(size));
    }
  }
}

// One line of a million fields, the whole file at its bound: the readers of
// the city tables and the topography walk the fields one at a time and keep
// no list of them, nor a copy of the file.
TEST(SavedFileBounds, ALineOfAMillionFieldsCostsAboutItsFile) {
  struct Case {
    const char* file;
    std::string_view first, field;
    // A std::function and not a member pointer, because the topography is read through the
    // strategicMoves object while the city tables are read by the game itself.
    std::function<void(cGra&, const fs::path&)> load;
  };
  const auto tables = [](cGra& g, const fs::path& folder) { g.loadCitiesSupplyInfo(folder); };
  const auto topography = [](cGra& g, const fs::path& folder) { g.strategicMoves->readTopographyFile(folder); };
  const Case cases[] = {
      {"cities_supply_info.csv", "#s\r\n1;1;", "1;", tables},
      {"cities_convoy_info.csv", "#c\r\n1;1;", "1;", tables},
      {"topography.csv", "#t\r\nCountry;", "1;", topography},
      {"rail_topography.csv", "#t\r\nCountry;", "1;", topography},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::size_t size = static_cast<std::size_t>(vsk::savedFileBound(c.file));
    // The first part opens a row that the reader accepts, and the fields are appended without a
    // line break. At two bytes a field, the count of fields is about half the bound.
    std::string text(c.first);
    while (text.size() + c.field.size() <= size) text += c.field;
    UnitWorld w;
    // The city tables' long row starts with 1;1, so a city must stand there for its values to have
    // an owner.
    vsk::test::addCity(*w.game, 1, 1, cCity::kSupply, 1, 1);
    TempDir dir;
    for (const char* other : {"cities_supply_info.csv", "cities_convoy_info.csv", "topography.csv"})
      writeFile(dir.path() / other, "#");
    writeFile(dir.path() / c.file, text);
    std::string().swap(text);
    long long peak = 0;
    {
      vsk::UntrustedFolder scope(dir.path());
      vsk::test::PeakHeap heap;
      c.load(*w.game, dir.path());
      peak = heap.peak();
    }
    // Without the counter this test still proves that the load comes to an end.
    if (!vsk::test::PeakHeap::available()) continue;
    // The limit is two and a half times the file, multiplied before dividing so that integer
    // arithmetic does not cut the half: 1000 bytes allow 2500.
    EXPECT_LE(peak, 5 * static_cast<long long>(size) / 2) << "held at once: " << peak << " bytes";
    std::printf("%s, one line of its bound of %zu bytes: %lld bytes held at once (%.2f times)\n", c.file, size, peak,
                static_cast<double>(peak) / static_cast<double>(size));
  }
}

namespace {

// The relations table of `n` countries at peace, for a folder the relations
// reader reads.
std::string peaceTable(std::size_t n) {
  // For two countries this gives the header and the rows 1;C;0;0 and 2;C;0;0. A row must have one
  // value per country, so the caller passes the world's own number of countries.
  std::string out = "#Relations";
  for (std::size_t r = 1; r <= n; ++r) {
    out += "\r\n" + std::to_string(r) + ";C";
    for (std::size_t b = 1; b <= n; ++b) out += ";0";
  }
  return out + "\r\n";
}

}  // namespace

// A file that skips a line says so, under its limit: a handful of lines of
// each kind, then their count. Twenty lines of each shape that no game writes
// ("x", and "1;2;3" where a record has another count of fields) in every
// reader that skips a line and goes on.
TEST(DamagedInput, EveryFileSaysTheLinesItSkips) {
  const std::string info = "[Save]\r\nTurn = 3\r\nGameMonth = 5\r\nImpulse = 2\r\nGameYear = 1940\r\n";
  struct Case {
    const char* file;
    // What comes before the bad lines must be valid for its reader, so that the warnings counted
    // later come from the bad lines alone.
    std::string head;
    const char* bad;
    // Scales the expected number of messages, because the limit applies to each kind of warning
    // separately.
    int kinds = 1;  // of warning the bad line meets
  };
  const Case cases[] = {
      {"Info.ini", info, "x"},
      {"Info.ini", info, "1;2;3"},
      {"consts_Germany.ini", "[General]\r\n", "x"},
      {"consts_Germany.ini", "[General]\r\n", "1;2;3"},
      {"airship_attacks.csv", "#h", "x"},
      {"airship_attacks.csv", "#h", "1;2;3"},
      {"sea_nodes.csv", "#h\r\n1;Sea;0;0;1;1;1;1;1;1;\r\n", "x"},
      {"sea_nodes.csv", "#h\r\n1;Sea;0;0;1;1;1;1;1;1;\r\n", "1;2;3"},
      {"losses.csv", "#h\r\n", "x"},
      {"relations.csv", "", "x"},
      {"cities_diagram.csv", "#h\r\n", "x"},
      {"flags.txt", "#h\r\n", "1;2;3", 2},  // too many fields, and flag 1 given again
      {"temporary_visible.csv", "#h\r\nCountry;1;\r\n", "1;2;3"},
      {"temporary_visible.csv", "#h\r\n", "1;2;3"},
      {"ai_data.csv", "Country;2\r\n", "x"},
      {"PlayerDefinedPlaces.txt", "#h\r\n", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.bad);
    UnitWorld w;
    TempDir dir;
    const std::string file = c.file;
    const bool utf16 = file == "airship_attacks.csv";
    std::string text = c.head;
    // The line break goes in front of each bad line, so a head without a closing one, such as
    // "#h", is not joined to the first of them.
    for (int k = 0; k < 20; ++k) text += std::string(utf16 ? "\n" : "\r\n") + c.bad;
    // The relations reader opens relations.csv and losses.csv together, so whichever is under test
    // needs a valid partner. The table must come before the bad lines, which are then surplus to a
    // complete file.
    if (file == "relations.csv") {
      text = peaceTable(w.game->countries.size()) + text;
      writeFile(dir.path() / "losses.csv", "#h");
    }
    if (file == "losses.csv") writeFile(dir.path() / "relations.csv", peaceTable(w.game->countries.size()));
    writeFile(dir.path() / c.file, utf16 ? vsk::toUtf16le(vsk::fromUtf8(text)) : text);
    vsk::FatalErrorsThrow throws;
    try {
      if (file == "Info.ini") w.game->loadInfoIni(dir.path());
      // The temporary object is enough: the file is read, and its warnings are logged, in the
      // constructor.
      if (file == "consts_Germany.ini") cIniFile(vsk::widePath(dir.path() / c.file));
      if (file == "airship_attacks.csv") w.game->loadAirshipAttacks(dir.path());
      if (file == "sea_nodes.csv") w.game->seaGraph.readSeaNodesFile(dir.path() / c.file, *w.game->map, {});
      if (file == "losses.csv" || file == "relations.csv")
        w.game->relations.load(dir.path(), static_cast<int>(w.game->countries.size()));
      if (file == "cities_diagram.csv") w.game->cityGraph.readCitiesDiagramFile(dir.path() / c.file, *w.game->map);
      if (file == "flags.txt") w.game->loadFlags(dir.path());
      if (file == "temporary_visible.csv") w.game->loadTemporaryVisible(dir.path());
      if (file == "ai_data.csv") w.game->loadAIData(dir.path());
      if (file == "PlayerDefinedPlaces.txt") w.game->loadPlayerDefinedPlaces(dir.path());
    } catch (const vsk::FatalError& e) {
      ADD_FAILURE() << vsk::toUtf8(e.message());
    }
    // Counts the warnings that name a line of this file. The closing summary is left out, as it
    // would add one to the handful; its text is checked on its own below.
    int said = 0;
    for (const std::wstring& line : vsk::test::LogCapture::lines())
      said += line.rfind(L"WARNING: ", 0) == 0 && line.find(vsk::fromUtf8(file) + L" line") != std::wstring::npos &&
              line.find(L"more lines like it") == std::wstring::npos;
    // Twenty equal lines give 5 messages and a count of 15. For flags.txt there are two kinds and
    // thus 10 messages: the surplus fields occur 20 times, but flag 1 is repeated just 19 times,
    // so the 15 looked for next comes from the first kind.
    EXPECT_EQ(said, 5 * c.kinds) << "a handful of lines";
    EXPECT_TRUE(w.log.contains(L"... and 15 more lines like it")) << "then their count";
  }
}

namespace {

// The computer player's two shore bombardment chances are per cents in the
// file: one beyond 0..100 is brought to the nearer end with a warning, one
// that is no number ends the load.
TEST(DamagedInput, ShoreBombardmentChancesKeepTheirPerCent) {
  UnitWorld w;
  TempDir dir;
  writeFile(dir.path() / "ai_data.csv", "Country;2\r\nShoreBombardmentSingleUse;150;-5");
  w.game->loadAIData(dir.path());
  const sCountryAIData& d = w.game->countries[1]->aiData;
  // The per cents are stored as fractions: 150 is brought to 100 and kept as 1.0, and -5 is
  // brought to 0.
  EXPECT_EQ(d.ShoreBombardmentSingleUse[0], 1.0f);
  EXPECT_EQ(d.ShoreBombardmentSingleUse[1], 0.0f);
  EXPECT_TRUE(w.log.contains(L"WARNING: ai_data.csv line 2: ShoreBombardmentSingleUse value 1 is 150, outside 0..100"))
      << "the warning quotes the file's per cent";
  // "nan" has no nearer end to be brought to, so it cannot be clamped like the values before and
  // has to end the load.
  writeFile(dir.path() / "ai_data.csv", "Country;2\r\nShoreBombardmentSingleUse;nan;5");
  vsk::FatalErrorsThrow throws;
  EXPECT_THROW(w.game->loadAIData(dir.path()), vsk::FatalError);
  EXPECT_TRUE(w.log.contains(L"ShoreBombardmentSingleUse value 1 is not a"));
}

}  // namespace
