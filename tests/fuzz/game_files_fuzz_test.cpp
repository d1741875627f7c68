// The readers of the game object's own files of a saved game on damaged
// input: Info.ini, fow.dat, PlayerDefinedPlaces.txt, flags.txt,
// temporary_visible.csv, airship_attacks.csv, the two city tables,
// convoy_passages.csv, shown_ships.csv, war_notices.csv, lost_countries.csv,
// ai_data.csv and ai_memory.csv.
#include <gtest/gtest.h>

#include <functional>

#include "ai/ai_memory.h"
#include "ai/country_ai.h"
#include "core/gamedate.h"
#include "core/paths.h"
#include "core/text.h"
#include "fuzz/harness.h"
#include "game/game_fixture.h"
#include "game/ai_thread.h"
#include "game/save/saver.h"
#include "game/shown_ships.h"
#include "units/unit.h"
#include "world/city.h"

namespace {

// Three countries, a 12 x 10 map, two cities and two units.
struct FilesGame {
  std::unique_ptr<cGra> game = std::make_unique<cGra>();
  FilesGame() {
    vsk::test::addCountries(*game, {{2, 10}, {2, 5}, {1, 10}});
    game->setMap(vsk::test::makeMap(12, 10, 1));
    for (cCity* c : {vsk::test::addCity(*game, 2, 2, cCity::kPort, 1, 1), vsk::test::addCity(*game, 5, 5, 1, 1, 1)}) {
      // One entry for each of the three countries, matching the three values that follow the
      // coordinates in a row of the city tables.
      c->supplyByCountry.assign(3, 0);
      c->convoyByCountry.assign(3, false);
    }
    // The unit is entered twice, in its hex and in the list of land units, and the two must agree.
    // It stands on 4;4, the hex the temporary visibility seed names.
    auto* u = new cJednostkaLadowa();
    u->countryId = 1;
    u->hexX = 4;
    u->hexY = 4;
    game->map->getHex(4, 4)->unit = u;
    game->landUnits.push_back(u);
  }
};

// Runs one loader over many damaged versions of one file. The game and the folder are made once:
// each case overwrites the file and loads it into the same game, so whatever an earlier case
// changed is still there. A load function that depends on a certain state must therefore set it up
// itself, and must cope with finding it already set up. Its result tells the harness whether the
// input was accepted.
template <class Load>
void fuzzFile(const char* name, const char* file, const std::string& valid, std::uint64_t seed, fuzz::Kind kind,
              Load load) {
  FilesGame g;
  fuzz::ScratchFolder dir;
  fuzz::Options o;
  o.seed = seed;
  o.kind = kind;
  o.refusalLogs = false;
  fuzz::run(name, valid, o, [&](const std::string& b) {
    dir.write(file, b);
    return load(*g.game, dir.path());
  });
}

TEST(FuzzGameFiles, InfoIni) {
  fuzzFile("info_ini", "Info.ini",
           "[Save]\r\nImpulse = 2\r\nGameMonth = 5\r\nGameYear = 1940\r\nTurn = 3\r\nPBEMGameName = g\r\n"
           "PBEMPlayer1Name = a\r\nPBEMPlayer1Email = a@x\r\n[Map]\r\nSmallUnitsSize = 3\r\n"
           "ColorAirSuperiorityLevel1 = 0xFF0000\r\n[Duration]\r\nTurns = 50\r\n",
           601, fuzz::Kind::Text, [](cGra& g, const std::filesystem::path& p) {
             // The date is clamped straight after loading because a damaged file can give any
             // month, year or turn.
             g.loadInfoIni(p);
             g.clampDateToRules();
             return true;
           });
}

// A finished game's keys, read only in a saved game.
TEST(FuzzGameFiles, InfoIniOfAFinishedGame) {
  // The seed agrees with itself: the game ended because time ran out, on turn 3 of a game 3 turns
  // long.
  fuzzFile("info_ini_game_over", "Info.ini",
           "[Save]\r\nImpulse = 2\r\nGameMonth = 5\r\nGameYear = 1940\r\nTurn = 3\r\nGameOver = TimeRanOut\r\n"
           "GameResult = AxisVictory\r\n[Duration]\r\nTurns = 3\r\n",
           610, fuzz::Kind::Text, [](cGra& g, const std::filesystem::path& p) {
             // Both fields are set again for each case, since the game is shared and an earlier
             // case may have left it marked as over.
             g.loadMode = load_mode::kSavedGame;
             g.gameOver = false;
             g.loadInfoIni(p);
             return true;
           });
}

TEST(FuzzGameFiles, FogOfWar) {
  std::string valid;
  // Each number is written as four bytes, lowest first, whatever the byte order of the machine:
  // 119 becomes 77 00 00 00 in hex. The seven numbers make a file of 28 bytes.
  for (std::uint32_t v : {3u, 1u, 4u, 13u, 2u, 119u, 4u})
    for (int i = 0; i < 4; ++i) valid += static_cast<char>((v >> (8 * i)) & 0xFF);
  // The loader's own answer is passed on here, so a refused file counts as refused.
  fuzzFile("fow", "fow.dat", valid, 602, fuzz::Kind::Binary,
           [](cGra& g, const std::filesystem::path& p) { return g.ZaladujFOW(p); });
}

TEST(FuzzGameFiles, PlayerDefinedPlaces) {
  // The seed already holds a pair of -1 and the pair 30;40, which lies outside the 12 x 10 map,
  // and its last line has no line end.
  fuzzFile("player_places", "PlayerDefinedPlaces.txt", "#Player defined places\r\n1;2\r\n-1;-1\r\n30;40", 603,
           fuzz::Kind::Text, [](cGra& g, const std::filesystem::path& p) {
             g.loadPlayerDefinedPlaces(p);
             return true;
           });
}

TEST(FuzzGameFiles, Flags) {
  // The flags are out of order, one value is negative and the last line has no line end.
  fuzzFile("flags", "flags.txt", "# flag no;flag value\r\n12;-3;\r\n59999;2;\r\n7;1;", 604, fuzz::Kind::Text,
           [](cGra& g, const std::filesystem::path& p) {
             g.loadFlags(p);
             return true;
           });
}

TEST(FuzzGameFiles, TemporaryVisible) {
  // A Country line applies to the rows below it, so damage to one such line changes what the rows
  // after it mean. Both countries list hex 4;4.
  fuzzFile("temporary_visible", "temporary_visible.csv",
           "#Hexes with temporary visible units\r\nCountry;1;\r\n4;4;2;\r\nCountry;3;\r\n4;4;5;", 605,
           fuzz::Kind::Text, [](cGra& g, const std::filesystem::path& p) {
             g.loadTemporaryVisible(p);
             return true;
           });
}

TEST(FuzzGameFiles, AirshipAttacks) {
  // The text is UTF-16, two bytes for each of these letters, so it is damaged as binary data: a
  // cut at an odd place splits a letter in half.
  fuzzFile("airship_attacks", "airship_attacks.csv",
           vsk::toUtf16le(L"#Defender country ID;report\n2;Zeppelin über Łódź;\n3;second;"), 606, fuzz::Kind::Binary,
           [](cGra& g, const std::filesystem::path& p) {
             g.loadAirshipAttacks(p);
             return true;
           });
}

TEST(FuzzGameFiles, CityTables) {
  // Sets up its own game and folder instead of using fuzzFile, because two files are involved: the
  // convoy table is written once and stays intact, while the supply table beside it is damaged in
  // each case.
  FilesGame g;
  fuzz::ScratchFolder dir;
  dir.write("cities_convoy_info.csv", "# cities convoy info:\r\n2;2;1;0;1;\r\n5;5;0;0;0;");
  fuzz::Options o;
  o.seed = 607;
  o.refusalLogs = false;
  fuzz::run("cities_supply_info", "# cities supply info:\r\n2;2;5;0;-2;\r\n5;5;0;7;0;", o, [&](const std::string& b) {
    dir.write("cities_supply_info.csv", b);
    g.game->loadCitiesSupplyInfo(dir.path());
    return true;
  });
}

TEST(FuzzGameFiles, ConvoyPassages) {
  // The rows begin with the nodes 1, 3 and 2, so the graph is filled up to three nodes before
  // reading. The loop adds nothing once they are there, which keeps the shared graph from growing
  // with each case.
  fuzzFile("convoy_passages", "convoy_passages.csv",
           "#Convoy passages\r\n#Sea node ID\r\n1;0;2;1;3;\r\n3;1;1;3;1;\r\n2;1;3;-1;2;", 609, fuzz::Kind::Text,
           [](cGra& g, const std::filesystem::path& p) {
             while (g.seaGraph.size() < 3) g.seaGraph.addNode({});
             // This reader takes the text itself and a name for its messages, not a folder, so the
             // file is read here first.
             std::string bytes;
             if (vsk::readWholeFile(p / "convoy_passages.csv", bytes))
               g.seaGraph.readConvoyPassages(bytes, static_cast<int>(g.countries.size()), L"convoy_passages.csv");
             return true;
           });
}

TEST(FuzzGameFiles, ShownShips) {
  fuzzFile("shown_ships", "shown_ships.csv",
           "#Ships shown\r\nViewer;2;\r\n1;7;-1;0;1;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;\r\n"
           "3;-1;7;0;0;0;0;0;0;0;0;0;0;0;0;2;0;0;0;0;1;",
           610, fuzz::Kind::Text, [](cGra& g, const std::filesystem::path& p) {
             while (g.seaGraph.size() < 3) g.seaGraph.addNode({});
             // Added in the first case only. Its ID is 7, the number the rows of the seed hold.
             if (g.navalUnits.empty()) {
               auto* ship = new cJednostkaMorska();
               ship->id = 7;
               g.navalUnits.push_back(ship);
             }
             std::string bytes;
             if (vsk::readWholeFile(p / "shown_ships.csv", bytes)) readShownShips(g, bytes, L"shown_ships.csv");
             // Follows each ship pointer the reader left in the graph, so that one pointing to no
             // living ship is used here and not unnoticed.
             for (const sWezelGrafuMorz& n : g.seaGraph.nodes())
               if (n.shownOwnShip) (void)n.shownOwnShip->id;
             return true;
           });
}

TEST(FuzzGameFiles, LostCountries) {
  fuzzFile("lost_countries", "lost_countries.csv", "#Lost\r\n#Country ID;Taken by ID;Day;Month;Year\r\n1;3;16;6;1941;\r\n2;0;1;9;1939;",
           640, fuzz::Kind::Text, [](cGra& g, const std::filesystem::path& p) {
             // Puts the game at 1 July 1941, after both days in the seed (16 June 1941 and 1
             // September 1939).
             g.date.set(1, 7, 1941);
             g.turnCounter = 24;
             std::string bytes;
             if (vsk::readWholeFile(p / "lost_countries.csv", bytes))
               g.lostCountries.read(bytes, L"lost_countries.csv", g);
             for (const sLostCountry& l : g.lostCountries.all()) {
               // A record that was kept names an existing country, and its taker is 0 or another
               // existing country. 2;0 and 1;3 may stay; 1;1 or a country 9 may not.
               EXPECT_TRUE(g.getCountry(l.country) && (l.taker == 0 || g.getCountry(l.taker)) && l.country != l.taker);
               EXPECT_FALSE(g.savedDayFault(l.day, l.month, l.year));
             }
             // There are three countries, so a fourth record would mean that one of them is listed
             // twice.
             EXPECT_LE(g.lostCountries.all().size(), g.countries.size());
             return true;
           });
}

TEST(FuzzGameFiles, WarNotices) {
  fuzzFile("war_notices", "war_notices.csv", "#Wars\r\n#Country ID;Enemy ID;Day;Month;Year\r\n1;3;16;6;1941;\r\n2;3;1;9;1939;",
           640, fuzz::Kind::Text, [](cGra& g, const std::filesystem::path& p) {
             // Sets up the two wars the seed names, 1 against 3 and 2 against 3, and a date after
             // both notices. Later cases find the three countries in the relations and skip it.
             if (g.relations.count() != 3) {
               g.relations.reset(3);
               g.relations.setWar(1, 3, true);
               g.relations.setWar(2, 3, true);
               g.date.set(1, 7, 1941);
               g.turnCounter = 24;
             }
             std::string bytes;
             if (vsk::readWholeFile(p / "war_notices.csv", bytes)) g.warNotices.read(bytes, L"war_notices.csv", g);
             // However the file was damaged, a notice that was kept must name two different
             // countries that are at war, on a day that exists. A damaged 1;2 must be dropped, as
             // those two have no war, and so must 31 February.
             for (const sWarNotice& n : g.warNotices.all()) {
               EXPECT_TRUE(g.getCountry(n.country) && g.getCountry(n.enemy) && n.country != n.enemy);
               EXPECT_TRUE(g.relations.isAtWar(n.country, n.enemy));
               EXPECT_TRUE(cGameDate::isCalendarDay(n.day, n.month, n.year));
             }
             return true;
           });
}

// The computer players of the three countries, given back at the end.
struct FuzzComputerPlayers {
  // Initialised before the constructor's body runs, so it holds the hooks from before
  // installComputerPlayers.
  sComputerPlayerHooks saved = computerPlayerHooks();
  FuzzComputerPlayers() { installComputerPlayers(); }
  // computerPlayerHooks gives a reference, so this assignment puts the old hooks back in place.
  ~FuzzComputerPlayers() { computerPlayerHooks() = saved; }
};

// A damaged file of a million bad records in a save from elsewhere writes a
// handful of lines of each kind and one line with the count of the rest.
TEST(DamagedInput, AMillionBadRecordsWriteAHandfulOfLines) {
  FuzzComputerPlayers players;  // given back after the game is gone
  FilesGame g;
  while (g.game->seaGraph.size() < 3) g.game->seaGraph.addNode({});
  g.game->cityGraph.build(g.game->cities);
  createCountryAIs(*g.game);
  std::string bytes;
  // A carriage return alone ends a record here, so two million bytes make a million records of the
  // single field x, which none of the readers below can use.
  for (int i = 0; i < 1000000; ++i) bytes += "x\r";
  const struct {
    const char* file;
    std::function<void(const std::string&)> read;
  } readers[] = {
      {"convoy_passages.csv",
       [&](const std::string& b) { g.game->seaGraph.readConvoyPassages(b, 3, L"convoy_passages.csv"); }},
      {"shown_ships.csv", [&](const std::string& b) { readShownShips(*g.game, b, L"shown_ships.csv"); }},
      {"war_notices.csv", [&](const std::string& b) { g.game->warNotices.read(b, L"war_notices.csv", *g.game); }},
      {"ai_memory.csv", [&](const std::string& b) { readAIMemory(*g.game, b, L"ai_memory.csv"); }},
  };
  for (const auto& r : readers) {
    SCOPED_TRACE(r.file);
    // A new capture for each reader, so that the count below covers one file only.
    vsk::test::LogCapture log;
    r.read(bytes);
    // Five lines for single records and one for the rest: 1,000,000 - 5 = 999,995.
    EXPECT_EQ(log.lines().size(), 6u);
    EXPECT_FALSE(log.contains(vsk::format("%hs line 1000000: ", r.file)));
    EXPECT_TRUE(log.contains(vsk::format("WARNING: %hs: ... and 999,995 more lines like it (", r.file)));
  }
}

TEST(FuzzGameFiles, AiMemory) {
  // Must outlive the game. fuzzFile creates and destroys its own inside the call, so the hooks are
  // given back after it is gone.
  FuzzComputerPlayers players;
  fuzzFile("ai_memory", "ai_memory.csv",
           "#Computer players' memory\r\nGrid;1;1;3;\r\nGrid;4;2;1;\r\nNode;0;1;1.5;1;0.25;1;1;0;2;3;3;0;\r\n"
           "Line;1;2;2;\r\nLine;1;3;2;\r\nZone;2;1;\r\nFront;1;1;0.5;1;1;2;0;0;0;0;0;0;\r\nFrontNode;1;1;\r\n"
           "FrontNode;1;0;",
           611, fuzz::Kind::Text, [](cGra& g, const std::filesystem::path& p) {
             while (g.seaGraph.size() < 3) g.seaGraph.addNode({});
             // The city graph is built once, but the computer players are created in every case
             // before the memory is read for them.
             if (g.cityGraph.nodes().empty()) g.cityGraph.build(g.cities);
             createCountryAIs(g);
             std::string bytes;
             if (vsk::readWholeFile(p / "ai_memory.csv", bytes)) readAIMemory(g, bytes, L"ai_memory.csv");
             // Takes the first node of every front, so the reader must never leave a front without
             // nodes: front() on an empty container is undefined. The memory is then written out
             // again, which walks all that was read.
             for (const cCountryAI* player : g.countryAIs)
               for (const sFront& f : player->fronts) (void)f.nodes.front()->ownLandStrength;
             (void)aiMemoryFileText(g);
             return true;
           });
}

TEST(FuzzGameFiles, AiData) {
  // One line for each key, with lists of different lengths, whole numbers, fractions and a -1, so
  // damage reaches many kinds of value. Unlike the memory test, this one creates no computer
  // players before loading.
  fuzzFile("ai_data", "ai_data.csv",
           "# ai data\r\nCountry;2\r\nMakesSeaInvasions;1\r\nDoNotAttackCities;5;5;2;2\r\n"
           "ObligatorySeaInvasionTargets;2;2\r\nCurrentTargets;3;4;5\r\nSeaZonesToPatrol;7;2\r\n"
           "DesiredTechLevels;1;2;3;4;5;6;7\r\nNewUnitPurchaseData;1;2.5;20;3.0;40;1.0\r\n"
           "ShoreBombardmentSingleUse;25.0;100.0\r\nCarrierTargetsPriorities;9;8;7;6;5;4;3;2;1;0;-1\r\n"
           "DoNotAttackCitiesMode;2\r\nCountriesToPress;1;3\r\nPurchaseQueue;4\r\nOverrideNavalSupremacy;1;",
           608, fuzz::Kind::Text, [](cGra& g, const std::filesystem::path& p) {
             g.loadAIData(p);
             return true;
           });
}

}  // namespace
