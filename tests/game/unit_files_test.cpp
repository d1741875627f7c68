// The unit files: rows in every list written, read back and written again
// byte for byte; the readers' rules and their refusals of damaged rows.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "core/csv.h"
#include "core/paths.h"
#include "core/test_files.h"
#include "core/text.h"
#include "game/save/fleet_files.h"
#include "game/save/saver.h"
#include "world/country/commander.h"
#include "units/unit_ops_fixture.h"
#include "world/country/countries_file.h"

namespace {

using unit_test::UnitWorld;
namespace fs = std::filesystem;

// Puts what the readers read where the loader puts it: carried units on
// their ships, reserve rows into the pools, ships into their fleets.
void placeLoaded(cGra& g) {
  // The list is swapped into a local one before the loop, because the loop appends to g.landUnits
  // again. Iterating the game's own list while pushing to it would visit the same units over and
  // over. What remains in g.landUnits afterwards is the units that stand on a hex.
  std::list<cJednostkaLadowa*> land;
  g.landUnits.swap(land);
  for (cJednostkaLadowa* u : land) {
    if (u->transporterId != -1) {
      // The ship is looked up among the loaded ships, so the land pass has to run before the naval
      // list is swapped out further down. A failed ASSERT here returns from this helper alone, and
      // the calling test goes on with units half placed.
      cJednostkaMorska* ship = g.findNavalUnitById(u->transporterId);
      ASSERT_NE(ship, nullptr);
      // The link is held at both ends, so both are set. The unit then goes into one of two lists
      // by the ship's type: 44 for cargo ships, anything else for amphibious ships.
      ship->carriedUnit = u;
      u->transporter = ship;
      (ship->type == 44 ? g.landUnitsOnCargoShips : g.landUnitsOnAmphibiousShips).push_back(u);
    } else if (u->hexX == -1 || u->hexY == -1) {
      // The row's coordinates decide here, not its reserve flag, so the flag is set to agree. A
      // row with -1 in just one coordinate does not get this far, since the land reader refuses
      // it.
      u->inReserve = true;
      g.reservePool.push_back(u);
    } else {
      // The hex is written directly, without the checks for occupied hexes, water and ownership
      // that placeLoadedLandUnits makes. The two places that know a unit on the map, its hex and
      // the list, must agree.
      g.map->getHex(u->hexX, u->hexY)->unit = u;
      g.landUnits.push_back(u);
    }
  }
  std::list<cJednostkaLotnicza*> air;
  g.airUnits.swap(air);
  for (cJednostkaLotnicza* u : air) {
    // For aircraft the reserve flag decides, not the coordinates. The air reader has already
    // dropped rows in which the two contradict each other. Aircraft join the same pool as the land
    // units, behind them, because the land pass ran first.
    if (u->inReserve) {
      g.reservePool.push_back(u);
    } else {
      g.airUnits.push_back(u);
    }
  }
  std::list<cJednostkaMorska*> ships;
  g.navalUnits.swap(ships);
  for (cJednostkaMorska* s : ships) {
    // A ship in the reserve belongs to no fleet (its Fleet ID is -1), so it leaves the loop before
    // the fleets are searched.
    if (s->inReserve) {
      g.navalReservePool.push_back(s);
      continue;
    }
    // A ship at sea is listed twice, in the game's list and in the fleet whose ID its row gives.
    // The fleets must therefore exist before this runs; freshWorld makes them.
    g.navalUnits.push_back(s);
    for (cFleet* f : g.fleets)
      if (f->id == s->fleetId) f->addUnit(s);
  }
}

// All three unit files are read before anything is placed, because a land unit aboard a ship can
// be linked only once the ships are loaded. The countries, commanders and fleets the rows refer to
// must already be in the game.
void readAll(cGra& g, const fs::path& dir) {
  g.loadLandUnits(dir, g.landUnits);
  g.loadAirUnits(dir, g.airUnits);
  g.loadNavalUnits(dir, g.navalUnits);
  placeLoaded(g);
  g.loadUnitNames(dir);
}

// The && chain stops at the first writer that fails, so the files after it are not written and the
// result is false.
bool writeAll(cGra& g, const fs::path& dir) {
  return g.saver->writeLandUnits(dir) && g.saver->writeAirUnits(dir) && g.saver->writeNavalUnits(dir) &&
         g.saver->writeUnitNames(dir);
}

// The files writeAll produces, in its order. The round-trip tests compare each of them byte for
// byte between the two folders.
const char* const kUnitFiles[] = {"land_units.csv", "air_units.csv", "naval_units.csv", "unit_names.csv"};

// The header gives the name columns to countries 2 and 1, in that order, so a reader that went by
// position alone would swap them. The text also holds comments, an empty cell, a row without
// country names and no final line end, all of which must survive the save unchanged.
const std::string kUnitNames =
    "# Names of new units\r\n;;2;1\r\n1;Infantry;Fusiliers;Grenadiers\r\n# air\r\n8;Fighter;;Jagd\r\n17;Harbour";

// Two commanders, two fleets and units in every list.
void buildGame(UnitWorld& w) {
  cGra& g = *w.game;
  // The rule is 0 here and in freshWorld, while the harbour gets 5 remaining months. A 5 after
  // loading can then have come only from the file, not from the rule.
  w.setRule(unit_rules::kMulberryMonthsRunning, 0);
  w.commander(7, 1, 0, 3);
  w.commander(8, 1, 2, 2);
  cFleet* f1 = w.fleet(1, 4);
  w.fleet(3, 5);

  // Country 1, hex (2, 3), type 5. The fields below get values that mostly differ from each other,
  // so that two columns swapped by the writer or the reader show up in the comparison.
  cJednostkaLadowa* tank = w.land(1, 2, 3, 5);
  // The name holds the field separator and a line end. Written as they are, they would split the
  // row in two; the quotes do no harm and are kept.
  tank->setName(L"1. Panzer; \"Kempf\"\r\n");
  tank->level = 3;
  tank->strength = 87;
  tank->actionPoints = 4;
  tank->attacked = true;
  tank->supplySourceX = 1;
  tank->supplySourceY = 2;
  // 1.25 is exact in six decimals and is written as 1.250000. The 0.333 of the next line is not
  // exact as a float and takes the shortest text that reads back to the same value, so the pair
  // covers both ways of writing a fraction.
  tank->shoreBombardmentEffect = 1.25f;
  tank->airStrikeEffect = 0.333f;
  tank->visibility = 5;
  tank->freezeTime = 2;
  tank->aiOrder = ai_order::kIdle;
  tank->aiTargetX = 9;
  tank->experience = 55;
  tank->eventsEffect = -7;
  tank->specialMoveUsed = true;
  g.commanders[0]->assignUnit(tank);
  // Letters outside ASCII check that names keep their characters through writing and reading.
  w.land(3, 8, 8, 1)->setName(L"\u0141\u00F3d\u017A Army");

  // The harbour is a land unit of a class of its own, type 60, with fields that plain land units
  // lack. It is added to the land list last, which is why the test finds it with landUnits.back().
  auto* harbour = new cMulberry();
  harbour->id = 500;
  harbour->setName(L"Mulberry A");
  harbour->countryId = 3;
  harbour->setType(60);
  harbour->level = 1;
  harbour->strength = 100;
  harbour->remainingMonths = 5;
  harbour->hexX = 6;
  harbour->hexY = 1;
  harbour->setSupplyLevel(0);
  // What its play changes.
  harbour->turnsWithoutSupply = 2;
  harbour->trenchBonusMultiplier = 3;
  harbour->lastX = 5;
  harbour->lastY = 1;
  harbour->experience = 12;
  harbour->enemySpotted = true;
  g.map->getHex(6, 1)->unit = harbour;
  g.landUnits.push_back(harbour);

  // One carrier of each kind: ships 64 and 65 carry units 644 and 645. Fixed IDs let the rows name
  // the carrier in the cargo's transporter column.
  for (int shipType : {44, 45}) {
    cJednostkaMorska* carrier = w.ship(1, shipType, f1);
    carrier->id = 20 + shipType;
    carrier->setName(L"Carrier");
    auto* cargo = new cJednostkaLadowa();
    cargo->id = 600 + shipType;
    cargo->setName(L"Cargo");
    cargo->countryId = 1;
    cargo->setType(shipType == 44 ? 0 : 6);
    cargo->level = 2;
    cargo->strength = 60;
    // Carrier and cargo point at each other. The cargo goes into a list of its ship's kind and not
    // into landUnits, so it holds no hex.
    cargo->transporter = carrier;
    cargo->visibility = 6;
    carrier->carriedUnit = cargo;
    (shipType == 44 ? g.landUnitsOnCargoShips : g.landUnitsOnAmphibiousShips).push_back(cargo);
  }
  // Waits in the reserve and is never given a hex. On reading, placeLoaded recognises such a land
  // unit by its coordinates of -1.
  auto* queued = new cJednostkaLadowa();
  queued->id = 700;
  queued->setName(L"Queued");
  queued->countryId = 2;
  queued->setType(2);
  queued->level = 1;
  queued->strength = 100;
  queued->inReserve = true;
  queued->availableInTurns = 3;
  g.reservePool.push_back(queued);

  cJednostkaLotnicza* fighter = w.air(1, 4, 4);
  fighter->noInterception = true;
  fighter->setName(L"JG 1");
  fighter->reconDone = true;
  // Pushed into the shared reserve pool after the land unit above, so the test can find it with
  // reservePool.back().
  auto* reserveFighter = new cJednostkaLotnicza();
  reserveFighter->id = 701;
  reserveFighter->setName(L"No. 1 Squadron");
  reserveFighter->countryId = 3;
  reserveFighter->setType(20);
  reserveFighter->strength = 8;
  reserveFighter->inReserve = true;
  reserveFighter->noInterception = true;
  g.reservePool.push_back(reserveFighter);

  // Made after the two carriers, so it is the last ship at sea and the test can take it with
  // navalUnits.back().
  cJednostkaMorska* bb = w.ship(1, 41, f1);
  bb->id = 3;
  bb->setName(L"Bismarck");
  bb->specialKind = 3;
  bb->hp = 7;
  // Both ends of the link are set by hand here, where the tank's commander was linked through
  // assignUnit. The row then holds the commander's ID, 8.
  bb->commander = g.commanders[1];
  g.commanders[1]->unit = bb;
  // A ship in port without a fleet. Its row is written with Fleet ID -1, below the reserve heading
  // of the naval file.
  auto* docked = new cJednostkaMorska();
  docked->id = 9;
  docked->setName(L"U-47");
  docked->countryId = 3;
  docked->setType(43);
  docked->inReserve = true;
  docked->maxHp = docked->hp = 4;
  docked->availableInTurns = 2;
  g.navalReservePool.push_back(docked);
  // The names file is kept as raw text and written back as it was, so comments, blank lines and
  // unusable rows are not lost in a save.
  g.unitNames = kUnitNames;
}

// A fresh game with the same countries, map, commanders and fleets.
std::unique_ptr<UnitWorld> freshWorld() {
  // The readers look up commander and fleet IDs in the game and refuse a row that names an unknown
  // one. That is why these are made again here, in buildGame's order and with the same arguments,
  // before any unit file is read.
  auto w = std::make_unique<UnitWorld>();
  w->setRule(unit_rules::kMulberryMonthsRunning, 0);
  w->commander(7, 1, 0, 3);
  w->commander(8, 1, 2, 2);
  w->fleet(1, 4);
  w->fleet(3, 5);
  return w;
}

TEST(UnitFiles, EveryListWrittenReadAndWrittenAgainByteForByte) {
  TempDir a, b;
  {
    // The game that writes lives in its own block and is destroyed before the reading one is made,
    // so what the second game holds can have come only from the files and freshWorld.
    UnitWorld w;
    // While this object lives, a fatal error arrives as a vsk::FatalError exception that a test
    // can catch.
    vsk::FatalErrorsThrow throws;
    buildGame(w);
    ASSERT_TRUE(writeAll(*w.game, a.path()));
  }
  const std::string land = readFile(a.path() / "land_units.csv");
  EXPECT_TRUE(land.starts_with("#Land units\r\n#ID;Name;Country ID;Hex X;"));
  // Line ends stand between records, not after the last one. The comparison byte for byte depends
  // on this too.
  EXPECT_FALSE(land.ends_with("\n"));
  // The name's ';', CR and LF became blanks; fractions in the C locale, in
  // the shortest text that reads back the same.
  EXPECT_NE(land.find(";1. Panzer  \"Kempf\"  ;1;2;3;5;3;87;4;1;0;1;2;"), std::string::npos) << land;
  // The fields in order: shore bombardment effect 1.25, freeze time 2, the AI order written as 3,
  // and AI target X 9.
  EXPECT_NE(land.find(";1.250000;2;3;9;"), std::string::npos) << "exact: six decimals, as ever";
  EXPECT_NE(land.find(";55;0.333;5;"), std::string::npos) << "experience, air strike effect, visibility";
  const std::string naval = readFile(a.path() / "naval_units.csv");
  // Ship 3 of country 1, type 41, in fleet 1, with 7 of 10 HP and commander 8. The 4 near the end
  // is specialKind 3: the file holds the kind plus one, which leaves 0 free for none.
  EXPECT_NE(naval.find("\r\n3;Bismarck;1;41;1;7;10;8;0;0;0;0;0;0;0;4;0;"), std::string::npos) << naval;
  // The reserve heading starts with '#', so it is a comment to the reader. What marks the ship as
  // in port is its row, with -1 for the fleet.
  EXPECT_NE(naval.find("\r\n#In reserve\r\n9;U-47;3;43;-1;"), std::string::npos);
  EXPECT_EQ(readFile(a.path() / "unit_names.csv"), kUnitNames);

  std::unique_ptr<UnitWorld> w = freshWorld();
  cGra& g = *w->game;
  {
    vsk::FatalErrorsThrow throws;
    readAll(g, a.path());
  }
  // The tank, the army and the harbour. The cargoes and the queued unit are in lists of their own,
  // counted below.
  ASSERT_EQ(g.landUnits.size(), 3u);
  EXPECT_EQ(g.landUnitsOnCargoShips.size(), 1u);
  EXPECT_EQ(g.landUnitsOnAmphibiousShips.size(), 1u);
  EXPECT_EQ(g.reservePool.size(), 2u);
  EXPECT_EQ(g.navalReservePool.size(), 1u);
  // The file keeps the order of the list, so the first unit written is the first one read.
  const cJednostkaLadowa* tank = g.landUnits.front();
  // The row holds just the commander's ID; the reader has to restore both directions of the link
  // from it.
  EXPECT_EQ(tank->commander, g.commanders[0]);
  EXPECT_EQ(g.commanders[0]->unit, tank);
  EXPECT_EQ(tank->visibility, 5);
  EXPECT_EQ(tank->shoreBombardmentEffect, 1.25f);
  EXPECT_EQ(tank->airStrikeEffect, 0.333f);
  // Units aboard ships come back as seen as they left.
  EXPECT_EQ(g.landUnitsOnCargoShips.front()->visibility, 6);
  EXPECT_EQ(g.landUnitsOnAmphibiousShips.front()->visibility, 6);
  // The harbour keeps the ID of the file.
  EXPECT_EQ(g.landUnits.back()->id, 500);
  // Reading must create the harbour's own class for a row of type 60. A plain land unit would fail
  // this cast and lose the fields checked below.
  const auto* harbour = dynamic_cast<const cMulberry*>(g.landUnits.back());
  ASSERT_NE(harbour, nullptr);
  EXPECT_EQ(harbour->remainingMonths, 5);
  EXPECT_EQ(harbour->turnsWithoutSupply, 2);
  EXPECT_EQ(harbour->trenchBonusMultiplier, 3);
  EXPECT_EQ(harbour->lastX, 5);
  EXPECT_EQ(harbour->experience, 12);
  EXPECT_TRUE(harbour->enemySpotted);
  // A reserve fighter keeps its no-interception flag.
  const auto* reserveFighter = dynamic_cast<const cJednostkaLotnicza*>(g.reservePool.back());
  // The pool mixes land units and aircraft, so the cast also proves that the last entry was read
  // as an aircraft.
  ASSERT_NE(reserveFighter, nullptr);
  EXPECT_TRUE(reserveFighter->noInterception);
  EXPECT_EQ(g.navalUnits.back()->specialKind, 3);
  EXPECT_EQ(g.navalUnits.back()->commander, g.commanders[1]);
  // Column 2 of the names belongs to country 2, column 3 to country 1.
  EXPECT_EQ(g.countries[1]->getUnitTypeName(0), L"Fusiliers");
  EXPECT_EQ(g.countries[0]->getUnitTypeName(0), L"Grenadiers");
  // Index 8 of the names file stands for type 20, as index 1 stands for type 0.
  EXPECT_EQ(g.countries[1]->getUnitTypeName(20), L"Fighter");  // empty cell: the default
  EXPECT_EQ(g.countries[0]->getUnitTypeName(20), L"Jagd");

  // The second save is made from what was read. A field that the reader drops or changes, and the
  // checks above do not cover, would make the files differ here.
  ASSERT_TRUE(writeAll(g, b.path()));
  for (const char* file : kUnitFiles) EXPECT_EQ(readFile(b.path() / file), readFile(a.path() / file)) << file;
}

// A valid land row of 36 fields with one column replaced.
std::string landRow(int column = -1, const std::string& value = "") {
  // Columns count from 0 here, while the reader's messages count from 1: landRow(2, "1x") is
  // reported as field 3. The columns the tests change most are 0 ID, 2 country, 3 and 4 hex, 5
  // type, 6 level, 7 strength, 15 commander and 16 InReserve.
  std::vector<std::string> f = {"11", "Rifles", "1", "2", "3", "0", "2", "90", "5", "0", "0", "-1",
                                "-1", "5", "-1", "-1", "0", "0.000000", "0", "0", "-1", "-1", "-1", "-1",
                                "3", "0", "4", "-1", "0", "0", "-1", "-1", "0", "0", "10", "0.00"};
  if (column >= 0) f[static_cast<std::size_t>(column)] = value;
  std::string row;
  // Each field, the last one too, is followed by ';'. That final separator does not start a 37th
  // field.
  for (const std::string& s : f) row += s + ";";
  return row;
}

std::string airRow(const std::string& reserve, const std::string& x, const std::string& y, bool flag21 = false,
                   const std::string& type = "20", const std::string& id = "31") {
  // Twenty fields, the fewest the air reader accepts. The reserve flag and the coordinates are
  // separate arguments so that a test can make them contradict each other.
  std::string row = id + ";Wing;1;" + x + ";" + y + ";" + type + ";1;8;-1;0;0;-1;-1;0;0;" + reserve + ";0;1;0;0;";
  // The optional 21st field is the no-interception flag; a row without it reads as false.
  if (flag21) row += "1;";
  return row;
}

std::string navalRow(const std::string& kind, const std::string& type = "42", const std::string& id = "4") {
  // Seventeen fields for a ship at sea in fleet 1 of country 3, with 5 of 5 HP and no commander. A
  // test that loads it first needs w.fleet(3, 1), or the reader refuses the row for an unknown
  // fleet.
  return id + ";Kent;3;" + type + ";1;5;5;-1;0;0;0;0;0;0;0;" + kind + ";0;";
}

TEST(UnitFiles, LandReaderRows) {
  UnitWorld w;
  vsk::FatalErrorsThrow throws;
  w.setRule(unit_rules::kMulberryMonthsRunning, 0);
  // Country 1, the harbour's owner, gets 7.9. The harbour row below has 36 fields and no months of
  // its own, so the months come from the owner's rule, cut to 7.
  w.game->countries[0]->rules.setFloatAt(unit_rules::kMulberryMonthsRunning, 7.9f);
  TempDir dir;
  const std::string full = landRow();
  // Three real rows, IDs 11, 12 and 77, with an empty line and a line of bare separators among
  // them.
  const std::string file =
      "#Land units\r\n" + full + "\r\n\r\n;;;\r\n" + landRow(0, "12") +
      "\r\n77;Harbour;1;4;4;60;1;100;9;0;1;3;3;6;-1;-1;1;0;0;0;-1;-1;-1;-1;3;0;4;-1;0;0;-1;-1;2;0;0;0;";
  writeFile(dir.path() / "land_units.csv", file);
  w.game->loadLandUnits(dir.path(), w.game->landUnits);
  // Blank records are no records.
  ASSERT_EQ(w.game->landUnits.size(), 3u);
  const auto* h = dynamic_cast<const cMulberry*>(w.game->landUnits.back());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->id, 77);
  EXPECT_EQ(h->remainingMonths, 7);
  // The harbour's row says otherwise: InReserve 1, available in 2 turns, 9 action points and
  // supply source (3, 3). The reader overrides these for a harbour, while visibility 6 and the
  // attack flag are taken from the row.
  EXPECT_FALSE(h->inReserve);
  EXPECT_EQ(h->availableInTurns, 0);
  EXPECT_EQ(h->actionPoints, 0);
  EXPECT_EQ(h->visibility, 6);
  EXPECT_TRUE(h->wasAttacked);
  EXPECT_EQ(h->supplySourceX, -1);
  // Plain fields are taken as landRow gives them: strength from column 7, supply level from 24,
  // turns since the paradrop from 26, experience from 34.
  const cJednostkaLadowa* u = w.game->landUnits.front();
  EXPECT_EQ(u->name, L"Rifles");
  EXPECT_EQ(u->strength, 90);
  EXPECT_EQ(u->supplyLevel, 3);
  EXPECT_EQ(u->turnsSinceParadrop, 4);
  EXPECT_EQ(u->experience, 10);
  EXPECT_EQ(u->commanderInRangeId, -1);
}

// Thousands of land units naming one commander, all on one hex: a handful of
// lines of each kind and their count, the last unit read leading the
// commander, and the load refused for the hex.
TEST(UnitFiles, ThousandsOfUnitsOnOneHexUnderOneCommanderWriteAHandfulOfLines) {
  UnitWorld w;
  vsk::FatalErrorsThrow throws;
  w.commander(7, 1, 0, 3);
  TempDir dir;
  std::string file = "#Land units";
  constexpr int kUnits = 5000;
  // landRow begins with the ID "11"; substr(2) cuts those two digits off so that the running ID
  // takes their place. All the rows share hex (2, 3) and commander 7.
  for (int id = 1; id <= kUnits; ++id) file += "\r\n" + std::to_string(id) + landRow(15, "7").substr(2);
  writeFile(dir.path() / "land_units.csv", file);
  // Cleared so that the limit of 20 lines at the end counts what this load and placement write,
  // and nothing from the setup.
  vsk::test::LogCapture::lines().clear();
  w.game->loadLandUnits(dir.path(), w.game->landUnits);
  // A commander claimed more than once does not end the load; all 5,000 units are read.
  ASSERT_EQ(w.game->landUnits.size(), static_cast<std::size_t>(kUnits));
  // Each row takes the commander over from the one before and clears that unit's link, so the last
  // one leads and the first has none.
  EXPECT_EQ(w.game->commanders[0]->unit, w.game->landUnits.back());
  EXPECT_EQ(w.game->landUnits.front()->commander, nullptr);
  // The first unit gets the commander without a conflict, which leaves 4,999 conflicts: 5 written
  // out in full and 4,994 counted in one closing line.
  EXPECT_EQ(w.log.count(L"leads the unit of this line instead"), 5);
  EXPECT_TRUE(w.log.contains(L"land_units.csv line 3: commander"));
  EXPECT_TRUE(w.log.contains(L"land_units.csv: ... and 4,994 more lines like it (a commander who leads another unit)"));
  // The first unit takes the hex and the other 4,999 are turned away, again 5 in full and 4,994
  // counted. The load is refused only after all of them have been looked at, otherwise the count
  // could not be given.
  EXPECT_THROW(w.game->placeLoadedLandUnits(), vsk::FatalError);
  EXPECT_EQ(w.log.count(L"ERROR: Trying to place land unit"), 5);
  EXPECT_TRUE(w.log.contains(L"land_units.csv: ... and 4,994 more lines like it (a unit on an occupied hex)"));
  EXPECT_LT(vsk::test::LogCapture::lines().size(), 20u);
}

// A name as every reader of names takes it, in a unit, fleet or commander
// record: one of 100,000 characters is cut to the game's 99, control
// characters (a terminal's colour codes) are read as U+FFFD, each with a
// warning naming the file and the line.
TEST(UnitFiles, ANameIsCutAndRidOfControlCharactersWithAWarning) {
  struct Case {
    const char* what;
    std::string name;
    std::wstring kept;
    const char* warning;  // after "<file> line <n>: "
  };
  // In the second case three characters are replaced one for one: 0x01, 0x07 and the escape
  // character. The "[31m" behind the escape is ordinary text and stays. The warning shows the
  // original bytes as \x codes, so the log holds none of the control characters.
  const Case cases[] = {
      {"too long", std::string(100000, 'n'), std::wstring(99, L'n'),
       "the name has 100,000 characters, more than 99; cut to nnn"},
      {"control characters", "\x01\x07\x1b[31mRed", L"\uFFFD\uFFFD\uFFFD[31mRed",
       "the name \\x01\\x07\\x1b[31mRed holds control characters; each is read as U+FFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitWorld w;
    vsk::FatalErrorsThrow throws;
    TempDir dir;
    writeFile(dir.path() / "land_units.csv", "#Land units\r\n" + landRow(1, c.name));
    w.game->loadLandUnits(dir.path(), w.game->landUnits);
    ASSERT_EQ(w.game->landUnits.size(), 1u);
    EXPECT_EQ(w.game->landUnits.front()->name, c.kept);
    std::list<cFleet*> fleets;
    parseFleets("1;" + c.name + ";1;2;0;0;-1;-1;-1;-1;1;", fleets, 3);
    ASSERT_EQ(fleets.size(), 1u);
    EXPECT_EQ(fleets.front()->name, c.kept);
    // These fleets, like the commanders below, were read into local lists that no game owns, so
    // the test deletes them.
    for (cFleet* f : fleets) delete f;
    std::vector<cCommander*> commanders;
    parseCommanders("#c\r\n#c\r\n1;" + c.name + ";1;0;3;0;0;", commanders);
    ASSERT_EQ(commanders.size(), 1u);
    EXPECT_EQ(commanders.front()->name, c.kept);
    for (cCommander* cm : commanders) delete cm;
    for (const wchar_t* file : {L"land_units.csv line 2", L"fleets.csv line 1", L"commanders.csv line 3"})
      EXPECT_TRUE(w.log.contains(vsk::format("WARNING: %s: %hs", file, c.warning))) << vsk::toUtf8(file);
  }
}

// A unit file taken from another game puts units on hexes the other file's
// units hold: the load ends with one message naming the file it refuses, the
// unit and the unit already there with its file.
TEST(UnitFiles, UnitsThatMeetOnAHexEndTheLoadNamingBothFiles) {
  struct Case {
    const char* what;
    std::string land, air;
    const wchar_t* message;
  };
  // The hint about unit files from one game appears only where the two units come from different
  // files. Two clashing units of one file cannot be explained by mixed saves.
  const Case cases[] = {
      {"two land units", landRow() + "\r\n" + landRow(0, "12"), "#Air units",
       L"ERROR: land_units.csv: unit Rifles (ID=12) stands on hex (2, 3), which unit Rifles (ID=11) of land_units.csv "
       L"holds"},
      {"an air unit on a land unit's hex", landRow(), airRow("0", "2", "3"),
       L"ERROR: air_units.csv: unit Wing (ID=31) stands on hex (2, 3), which unit Rifles (ID=11) of land_units.csv "
       L"holds (are the unit files of the save from one game?)"},
      {"two air units", "#Land units", airRow("0", "2", "3") + "\r\n" + airRow("0", "2", "3", false, "20", "32"),
       L"ERROR: air_units.csv: unit Wing (ID=32) stands on hex (2, 3), which unit Wing (ID=31) of air_units.csv holds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitWorld w;
    vsk::FatalErrorsThrow throws;
    TempDir dir;
    writeFile(dir.path() / "land_units.csv", "#Land units\r\n" + c.land);
    writeFile(dir.path() / "air_units.csv", "#Air units\r\n" + c.air);
    std::wstring message;
    try {
      // Land units are placed before aircraft are, so in a clash between the two the land unit
      // holds the hex and air_units.csv is the file refused. In the first case placing the land
      // units throws and the air file is never read.
      w.game->loadLandUnits(dir.path(), w.game->landUnits);
      w.game->placeLoadedLandUnits();
      w.game->loadAirUnits(dir.path(), w.game->airUnits);
      w.game->placeLoadedAirUnits();
    } catch (const vsk::FatalError& e) {
      message = e.message();
    }
    // The whole message is compared, not a part of it. It stays empty if nothing was thrown, which
    // fails as well.
    EXPECT_EQ(message, c.message);
  }
}

TEST(UnitFiles, AirValidityAndTheNoInterceptionColumn) {
  UnitWorld w;
  vsk::FatalErrorsThrow throws;
  TempDir dir;
  // Five rows: 30 is in the reserve but has a hex, and 32 is on the map but has none. Both
  // contradict themselves and are dropped with a log line instead of ending the load. Rows 31, 33
  // and 34 are kept.
  writeFile(dir.path() / "air_units.csv",
            "#Air units\r\n" + airRow("1", "3", "4", false, "20", "30") + "\r\n" +
                airRow("0", "-1", "-1", false, "20", "32") + "\r\n" + airRow("1", "-1", "-1") + "\r\n" +
                airRow("0", "5", "5", true, "20", "33") + "\r\n" + airRow("0", "6", "6", false, "20", "34"));
  w.game->loadAirUnits(dir.path(), w.game->airUnits);
  ASSERT_EQ(w.game->airUnits.size(), 3u);
  auto it = w.game->airUnits.begin();
  // The first unit kept is 31, the third row of the file. After it come 33, which has the 21st
  // field, and 34, which does not.
  EXPECT_TRUE((*it)->inReserve);
  EXPECT_TRUE((*it)->reconDone);
  EXPECT_FALSE((*it)->noInterception);
  EXPECT_TRUE((*++it)->noInterception);
  EXPECT_FALSE((*++it)->noInterception);  // 20 fields
  EXPECT_TRUE(w.log.contains(L"Wing;3;4;1"));
  EXPECT_TRUE(w.log.contains(L"Wing;-1;-1;1"));
  EXPECT_EQ(w.log.count(L"Invalid entry in air_units.csv line"), 2);
  EXPECT_EQ(w.log.count(L"Air unit Wing (ID=31 CountryID=1) added"), 1);
}

TEST(UnitFiles, NavalSpecialKinds) {
  UnitWorld w;
  w.fleet(3, 1);
  vsk::FatalErrorsThrow throws;
  TempDir dir;
  // The column holds the kind plus one, and 0 means none, which the game keeps as 11. So 4 reads
  // as 3 and 11 as 10, while 12 and -3 lie outside 0..11 and are read as 0, giving 11.
  writeFile(dir.path() / "naval_units.csv", "#Naval units\r\n#On map\r\n" + navalRow("0", "42", "1") + "\r\n" +
                                                navalRow("4", "42", "2") + "\r\n" + navalRow("12") + "\r\n" +
                                                navalRow("-3", "42", "5") + "\r\n" + navalRow("11", "42", "6"));
  w.game->loadNavalUnits(dir.path(), w.game->navalUnits);
  std::vector<int> kinds;
  for (const cJednostkaMorska* s : w.game->navalUnits) kinds.push_back(s->specialKind);
  EXPECT_EQ(kinds, (std::vector<int>{11, 3, 11, 11, 10}));
  EXPECT_TRUE(w.log.contains(L"ERROR: invalid naval unit kind 11 (12 in file) of naval unit Kent (ID=4)"));
  EXPECT_TRUE(w.log.contains(L"WARNING: naval_units.csv line 5: Special kind is 12, outside 0..11; read as 0 (none)"));
  // A bad kind costs the ship its kind, not its place: the row is still loaded.
  EXPECT_TRUE(w.log.contains(L"Naval unit Kent (ID=4 CountryID=3) added"));
}

// A ship whose landing failed this turn keeps it through a save: the column
// is written only then, and a row without it reads as no failure.
TEST(UnitFiles, AFailedLandingOfTheTurnIsKeptInTheShipsRow) {
  for (const bool failed : {false, true}) {
    SCOPED_TRACE(failed);
    UnitWorld w;
    w.fleet(3, 1);
    vsk::FatalErrorsThrow throws;
    TempDir in, out;
    // navalRow gives 17 fields and four more follow here; the failed landing is the field after
    // those. Both kinds of row must load, with and without it.
    writeFile(in.path() / "naval_units.csv", "#Naval units\r\n#On map\r\n" + navalRow("0") + "6;-1;-1;0;" +
                                                 (failed ? "1;" : ""));
    w.game->loadNavalUnits(in.path(), w.game->navalUnits);
    ASSERT_EQ(w.game->navalUnits.size(), 1u);
    EXPECT_EQ(w.game->navalUnits.front()->landingFailed, failed);
    ASSERT_TRUE(w.game->saver->writeNavalUnits(out.path()));
    const std::string written = readFile(out.path() / "naval_units.csv");
    // Comparing with failed checks both directions: the column is there after a failed landing and
    // absent otherwise.
    EXPECT_EQ(written.find(";-1;1;\r\n") != std::string::npos, failed) << written;
  }
}

TEST(UnitFiles, DamagedRowsAreFatalWithTheLine) {
  struct Case {
    const char* file;
    std::string row;
    const wchar_t* message;
  };
  // Ranges are tested just past their ends where possible: the world has countries 1 to 3, so 0
  // and 4 are refused, and levels run from 1 to 5, so 0 and 6 are. Types 7 and 20 are no land
  // units, 6 is no aircraft and 22 no ship.
  const Case cases[] = {
      {"land_units.csv", landRow(2, "0"), L"country ID 0"},
      {"land_units.csv", landRow(2, "4"), L"country ID 4"},
      {"land_units.csv", landRow(5, "7"), L"unit type 7"},
      {"land_units.csv", landRow(5, "20"), L"unit type 20"},
      {"land_units.csv", landRow(6, "0"), L"level 0"},
      {"land_units.csv", landRow(6, "6"), L"level 6"},
      {"land_units.csv", landRow(3, "12"), L"hex (12, 3) outside the map"},
      {"land_units.csv", landRow(4, "-2"), L"hex (2, -2) outside the map"},
      {"air_units.csv", airRow("0", "3", "3", false, "6"), L"unit type 6"},
      {"air_units.csv", airRow("0", "3", "99"), L"hex (3, 99) outside the map"},
      {"naval_units.csv", navalRow("0", "22"), L"unit type 22"},
      {"naval_units.csv", "4;Kent;-5;42;-1;5;5;-1;0;0;0;0;0;0;0;0;0;", L"country ID -5"},
  };
  for (const Case& c : cases) {
    UnitWorld w;
    w.fleet(3, 1);
    vsk::FatalErrorsThrow throws;
    TempDir dir;
    writeFile(dir.path() / c.file, std::string("#header\r\n#second\r\n") + c.row);
    try {
      const std::string name = c.file;
      if (name == "land_units.csv") w.game->loadLandUnits(dir.path(), w.game->landUnits);
      if (name == "air_units.csv") w.game->loadAirUnits(dir.path(), w.game->airUnits);
      if (name == "naval_units.csv") w.game->loadNavalUnits(dir.path(), w.game->navalUnits);
      // Reached only when the loader took the row without throwing.
      ADD_FAILURE() << "accepted: " << c.row;
    } catch (const vsk::FatalError& e) {
      EXPECT_EQ(e.exitCode(), 1);
      EXPECT_NE(e.message().find(vsk::format("%s line 3", c.file)), std::wstring::npos) << vsk::toUtf8(e.message());
      EXPECT_NE(e.message().find(c.message), std::wstring::npos) << vsk::toUtf8(e.message());
    }
  }
  // (-1 in one coordinate only is no hex and no reserve mark.)
  UnitWorld w;
  vsk::FatalErrorsThrow throws;
  TempDir dir;
  writeFile(dir.path() / "land_units.csv", landRow(3, "-1"));
  try {
    w.game->loadLandUnits(dir.path(), w.game->landUnits);
    ADD_FAILURE() << "accepted";
  } catch (const vsk::FatalError& e) {
    EXPECT_NE(e.message().find(L"land_units.csv line 1: hex (-1, 3) outside the map"), std::wstring::npos)
        << vsk::toUtf8(e.message());
  }
  // A missing file is fatal.
  EXPECT_THROW(w.game->loadAirUnits(dir.path(), w.game->airUnits), vsk::FatalError);
}

// Damaged unit files, one row after two header lines: refused naming the
// file, the line, the field, the value and the range; clamped with a
// warning; or harmless.
TEST(DamagedInput, UnitFilesRefusedClampedOrHarmless) {
  std::string shortLand = landRow();
  // The row ends in "0.00;", five characters, so cutting them removes exactly the last field and
  // leaves 35.
  shortLand.resize(shortLand.size() - 5);
  std::string noName = landRow();
  // An empty field is not counted in a unit row, so a missing name also gives 35 fields and is
  // refused for its length, not for its name.
  noName.replace(noName.find(";Rifles;"), 8, ";;");
  struct Case {
    const char* file;
    std::string row;
    const wchar_t* logged;  // the fatal message or the warning
    bool fatal = true;
  };
  // Numbers are read wider than an int, so 2147483648 is reported with its true value instead of
  // wrapping. The two ends of a range can differ: strength above 10000 is refused, below 0 is read
  // as 0. The row with a NUL byte gives its length, 5, because a plain literal would end at the
  // NUL. Where a row is built with replace(), the searched text includes its neighbours'
  // separators so that the right column is hit.
  const Case cases[] = {
      {"land_units.csv", shortLand, L"land_units.csv line 3 has 35 fields, 36 expected"},
      {"land_units.csv", noName, L"land_units.csv line 3 has 35 fields, 36 expected"},
      {"land_units.csv", landRow(0, "2147483647"), L"land_units.csv line 3: ID is 2147483647, outside 1..1000000000"},
      {"land_units.csv", landRow(0, "-4"), L"line 3: ID is -4, outside 1..1000000000"},
      {"land_units.csv", landRow(7, "2147483648"), L"line 3: Strength is 2147483648, outside 0..10000"},
      {"land_units.csv", landRow(7, "-5"), L"WARNING: land_units.csv line 3: Strength is -5, outside 0..10000; read as 0",
       false},
      {"land_units.csv", landRow(17, "nan"), L"line 3: Shore bombardment effect is not a finite number"},
      {"land_units.csv", landRow(35, "-1e999"), L"line 3: Air strike effect is not a finite number"},
      {"land_units.csv", landRow(14, "0"), L"line 3: Transporter ID is 0, neither -1 nor within 1..1000000000"},
      {"land_units.csv", landRow(34, "150"),
       L"WARNING: land_units.csv line 3: Experience is 150, outside 0..100; read as 100", false},
      {"land_units.csv", landRow(18, "2147483648"),
       L"WARNING: land_units.csv line 3: Freeze time is 2147483648, outside -1000000000..1000000000; read as "
       L"1000000000",
       false},
      {"land_units.csv", landRow(8, "-99999"),
       L"WARNING: land_units.csv line 3: Action points is -99999, outside -1000..1000; read as -1000", false},
      {"land_units.csv", landRow(11, "500"),
       L"WARNING: land_units.csv line 3: Supply source (500, -1) is outside the map; read as (-1, -1)", false},
      {"land_units.csv", "\r\n;;;\r\n" + landRow(), L"Opening", false},
      {"air_units.csv", "31;Wing;1;3;3;20;1;8;", L"air_units.csv line 3 has 8 fields, 20 expected"},
      {"air_units.csv", airRow("0", "3", "3", false, "20", "0"), L"air_units.csv line 3: ID is 0"},
      {"air_units.csv", airRow("0", "3", "3") + "\r\n" + airRow("0", "4", "4"),
       L"air_units.csv line 4: ID 31 is used twice"},
      {"naval_units.csv", "4;Kent;3;42;1;6;5;-1;0;0;0;0;0;0;0;0;0;", L"naval_units.csv line 3: HP is 6, outside 1..5"},
      {"naval_units.csv", "4;Kent;3;42;1;-1;5;-1;0;0;0;0;0;0;0;0;0;",
       L"naval_units.csv line 3: HP is -1, outside 1..5"},
      {"naval_units.csv", "4;Kent;3;42;1;1;0;-1;0;0;0;0;0;0;0;0;0;", L"line 3: Max HP is 0, outside 1..1000"},
      {"naval_units.csv", "4;Kent;3;42;-1;5;5;-1;0;0;0;0;0;0;0;0;0;",
       L"line 3: Fleet ID is -1, outside 1..1000000000 for a ship at sea"},
      {"naval_units.csv", "4;Kent;3;42;1;5;5;-1;0;0;0;0;0;0;0;0;",
       L"naval_units.csv line 3 has 16 fields, 17 expected"},
      {"naval_units.csv", "4;Kent;3;42;2;5;5;-1;0;0;0;0;0;0;0;0;0;",
       L"line 3: Fleet ID is 2, which is not in fleets.csv"},
      {"naval_units.csv", "4;Kent;2;42;1;5;5;-1;0;0;0;0;0;0;0;0;0;",
       L"line 3: a ship of country 2 in fleet 1 of country 3"},
      {"naval_units.csv", "4;Kent;3;42;-1;5;5;-1;1;0;0;0;0;0;-7;0;0;",
       L"WARNING: naval_units.csv line 3: Experience is -7, outside 0..100; read as 0", false},
      // Numbers are read whole.
      {"land_units.csv", landRow(7, "1e999"), L"land_units.csv line 3: Strength is not a number: \"1e999\""},
      {"land_units.csv", landRow(7, std::string("1\0 00", 5)), L"Strength is not a number: \"1\\x00 00\""},
      {"land_units.csv", landRow(2, "1x"), L"line 3: field 3 is not a number: \"1x\""},
      {"land_units.csv", landRow(16, "../../etc"), L"line 3: field 17 is not a flag: \"../../etc\""},
      {"land_units.csv", landRow(9, "2"), L"line 3: field 10 is not a flag: \"2\""},
      {"land_units.csv", landRow(17, "NaN"), L"line 3: Shore bombardment effect is not a finite number"},
      // Nothing repaired without a line.
      {"land_units.csv", landRow(15, "99999"), L"line 3: CommanderID is 99999, which is neither -1 nor in commanders.csv"},
      {"land_units.csv", landRow(16, "1"), L"line 3: InReserve is 1 for a unit on the map hex (2, 3)"},
      {"land_units.csv", landRow(3, "-1").replace(landRow(3, "-1").find(";-1;3;"), 6, ";-1;-1;"),
       L"WARNING: land_units.csv line 3: a unit at (-1, -1) aboard no ship with InReserve 0; read into the reserve",
       false},
      {"land_units.csv", landRow(32, "-5"),
       L"WARNING: land_units.csv line 3: Available in turns is -5, outside 0..1000000000; read as 0", false},
      {"air_units.csv", airRow("0", "3", "3").replace(airRow("0", "3", "3").find(";0;1;0;0;"), 9, ";0;1;-5;0;"),
       L"WARNING: air_units.csv line 3: Available in turns is -5, outside 0..1000000000; read as 0", false},
      {"naval_units.csv", "4;Kent;3;42;1;5;5;-1;1;0;0;0;0;0;0;0;0;",
       L"line 3: InReserve is 1 for a ship of fleet 1; a ship in the reserve has Fleet ID -1"},
      // A negative supply level, and a unit on a hex its side does not hold.
      {"land_units.csv", landRow(24, "-5"),
       L"WARNING: land_units.csv line 3: Supply level is -5, outside 0..1000000000; read as 0", false},
      {"air_units.csv", airRow("0", "3", "3").replace(airRow("0", "3", "3").find(";0;1;0;0;"), 9, ";-5;1;0;0;"),
       L"WARNING: air_units.csv line 3: Supply level is -5, outside 0..1000000000; read as 0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    UnitWorld w;
    // Fleet 1 of country 3, which the naval rows refer to. Rows naming fleet 2, or a ship of
    // country 2 in fleet 1, are refused because of it.
    w.fleet(3, 1);
    vsk::FatalErrorsThrow throws;
    TempDir dir;
    writeFile(dir.path() / c.file, std::string("#header\r\n#second\r\n") + c.row);
    std::wstring message;
    try {
      const std::string name = c.file;
      if (name == "land_units.csv") w.game->loadLandUnits(dir.path(), w.game->landUnits);
      if (name == "air_units.csv") w.game->loadAirUnits(dir.path(), w.game->airUnits);
      if (name == "naval_units.csv") w.game->loadNavalUnits(dir.path(), w.game->navalUnits);
      // Reached when the load went through, so a row expected to be fatal fails here.
      EXPECT_FALSE(c.fatal) << "accepted";
    } catch (const vsk::FatalError& e) {
      EXPECT_TRUE(c.fatal) << vsk::toUtf8(e.message());
      EXPECT_EQ(e.exitCode(), 1);
      message = e.message();
    }
    // The expected text is in the exception for a refused row and in the log for a clamped one, so
    // it is searched for in both.
    EXPECT_TRUE(message.find(c.logged) != std::wstring::npos || w.log.contains(c.logged))
        << vsk::toUtf8(message) << " / " << vsk::toUtf8(c.logged);
  }
  // A land unit on water, or on land no country holds, waits in the
  // reserve; one on land of any country (of the other side too: a landing
  // leaves it there in play) stays where it stands.
  const struct {
    // The unit belongs to country 1. Controller 0 is no country, and 9 is not in this world's
    // list, so both count as land nobody holds.
    const char* what;
    int terrain, controller;
    const wchar_t* warning;  // null: it stays
  } hexes[] = {
      {"water", 0, 0, L"WARNING: land_units.csv line 3: the unit Rifles stands on the hex (2, 3), which is water; "
                      L"read into the reserve"},
      {"land of no country", 1, 0, L"the unit Rifles stands on the hex (2, 3), which is land no country holds"},
      {"land of no listed country", 1, 9, L"the unit Rifles stands on the hex (2, 3), which is land no country holds"},
      {"land of the other side", 1, 3, nullptr},
      {"land of an ally", 1, 2, nullptr},
  };
  for (const auto& h : hexes) {
    SCOPED_TRACE(h.what);
    UnitWorld w;
    // The hex is changed before the file is read. landRow puts its unit on (2, 3), the same hex.
    cHex& hex = *w.game->map->getHex(2, 3);
    hex.terrain = static_cast<std::uint8_t>(h.terrain);
    hex.controller = static_cast<std::uint8_t>(h.controller);
    TempDir dir;
    writeFile(dir.path() / "land_units.csv", "#header\r\n#second\r\n" + landRow());
    w.game->loadLandUnits(dir.path(), w.game->landUnits);
    // Loading reads the row and its coordinates; the terrain and the holder of the hex are judged
    // here, when the unit is placed.
    w.game->placeLoadedLandUnits();
    // A unit sent to the reserve is still in landUnits at this point. It is marked by its flag and
    // by not being on the hex.
    ASSERT_EQ(w.game->landUnits.size(), 1u);
    const cJednostkaLadowa* u = w.game->landUnits.front();
    EXPECT_EQ(u->inReserve, h.warning != nullptr);
    EXPECT_EQ(hex.unit == u, h.warning == nullptr);
    if (h.warning) {
      EXPECT_TRUE(w.log.contains(h.warning));
    } else {
      EXPECT_FALSE(w.log.contains(L"read into the reserve"));
    }
  }
  // A unit file with no bytes at all (not even its header lines) is refused.
  UnitWorld w;
  vsk::FatalErrorsThrow throws;
  TempDir dir;
  // No bytes at all is different from a file with headings and no units, which loads: the clash
  // test above uses "#Land units" alone.
  writeFile(dir.path() / "land_units.csv", "");
  try {
    w.game->loadLandUnits(dir.path(), w.game->landUnits);
    ADD_FAILURE() << "accepted";
  } catch (const vsk::FatalError& e) {
    EXPECT_EQ(vsk::toUtf8(e.message()), "ERROR: land_units.csv is empty (not even its header lines)");
  }
}

TEST(UnitFiles, UnitNamesMappingAndBytes) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::pair<int, std::wstring>> names;  // (country, name of type 0); empty: unchanged
  };
  // The first record that is no comment is taken as the header, so in the case without one
  // "1;Inf;A;B" names nothing. In the first case the header gives the first name column to country
  // 5 and says nothing of the second, which then goes to country 2 by its position. An empty cell
  // takes the default name of its row.
  const Case cases[] = {
      {"header empty, empty, 5", ";;5\r\n1;Inf;Five;Two", {{5, L"Five"}, {2, L"Two"}, {1, L""}}},
      {"a row of index and default only", ";;1;2\r\n1;Inf", {{1, L""}, {2, L""}}},
      {"index outside 1..17", ";;1\r\n0;Inf;A\r\n18;Inf;B", {{1, L""}}},
      {"header ID 0 and 9 skip their cells", ";;0;9;1\r\n1;Inf;A;B;C", {{1, L"C"}}},
      {"no header row", "1;Inf;A;B", {{1, L""}, {2, L""}}},
      {"blank lines and comments", "\r\n#c\r\n;;1\r\n\r\n#x\r\n1;Inf;;", {{1, L"Inf"}}},
  };
  for (const Case& c : cases) {
    UnitWorld w;
    // Adds countries 4 and 5 to the three of the world; the first case needs country 5.
    vsk::test::addCountries(*w.game, {{0, 1}, {0, 1}});
    vsk::FatalErrorsThrow throws;
    TempDir dir, out;
    writeFile(dir.path() / "unit_names.csv", c.file);
    w.game->loadUnitNames(dir.path());
    for (const auto& [country, name] : c.names)
      EXPECT_EQ(w.game->countries[static_cast<std::size_t>(country - 1)]->getUnitTypeName(0), name) << c.what;
    ASSERT_TRUE(w.game->saver->writeUnitNames(out.path()));
    // The text comes back unchanged even where rows or columns of it could not be used.
    EXPECT_EQ(readFile(out.path() / "unit_names.csv"), c.file) << c.what;
  }
}

TEST(UnitFiles, UnitNamesHeaderNamesEachColumnOfNoCountry) {
  UnitWorld w;
  vsk::test::addCountries(*w.game, {{0, 1}, {0, 1}});
  ASSERT_EQ(w.game->countries.size(), 5u);
  vsk::FatalErrorsThrow throws;
  TempDir dir;
  // Columns are counted from the start of the row, so the 0 is column 3 and the 9 column 4.
  // Skipping them must not shift the rest: column 5 still gives "C" to country 4.
  writeFile(dir.path() / "unit_names.csv", ";;0;9;4\r\n1;Inf;A;B;C");
  w.log.lines().clear();
  w.game->loadUnitNames(dir.path());
  EXPECT_EQ(w.log.count(L"which is no country; its names are skipped"), 2);
  EXPECT_TRUE(w.log.contains(L"unit_names.csv: column 3 names country ID 0, which is no country"));
  EXPECT_TRUE(w.log.contains(L"unit_names.csv: column 4 names country ID 9, which is no country"));
  EXPECT_EQ(w.game->countries[3]->getUnitTypeName(0), L"C");
}

TEST(UnitFiles, AWriterThatCannotCreateItsFileReportsFailure) {
  UnitWorld w;
  vsk::FatalErrorsThrow throws;
  TempDir dir;
  // Several levels of folders that do not exist; the writers do not create them.
  const fs::path missing = dir.path() / "no" / "such" / "folder";
  // The writers are called one by one, because writeAll would stop at the first failure and leave
  // the other three untested.
  EXPECT_FALSE(w.game->saver->writeLandUnits(missing));
  EXPECT_FALSE(w.game->saver->writeAirUnits(missing));
  EXPECT_FALSE(w.game->saver->writeNavalUnits(missing));
  EXPECT_FALSE(w.game->saver->writeUnitNames(missing));
  EXPECT_EQ(w.log.count(L"Error opening file for writing"), 4);
}

// The bundled scenario: map, countries and commanders loaded; a land, an air
// and a naval unit for several countries on their own land.
struct Europe1939 {
  vsk::test::LogCapture log;
  std::unique_ptr<cGra> game = std::make_unique<cGra>();
  Europe1939() {
    // Covers only the loading in this constructor. A test that wants exceptions later needs an
    // object of its own.
    vsk::FatalErrorsThrow throws;
    // The environment variable, when set, takes precedence over the source folder compiled in.
    const fs::path dir = fs::path(std::getenv("VSK_SOURCE_DIR") ? std::getenv("VSK_SOURCE_DIR") : VSK_SOURCE_DIR) /
                         "data" / "scenarios" / "Europe1939";
    sCountriesFileOptions options;
    options.scenarioName = L"Europe1939";
    loadCountries(dir, options, game->countries);
    loadCommanders(dir, game->commanders);
    game->setMap(new cMap(dir));
  }
};

TEST(UnitFiles, Europe1939UnitsOfSeveralCountriesRoundTrip) {
  TempDir a, b;
  // Kept outside the block below, since the units themselves are gone once the writing game is
  // destroyed.
  std::vector<std::wstring> fields;  // what each unit was written with
  {
    Europe1939 w;
    cGra& g = *w.game;
    cMap& map = *g.map;
    int placed = 0;
    for (cCountry* c : g.countries) {
      if (placed == 5) break;
      // Two hexes per country, one for the land unit and one for the aircraft, as a hex holds one
      // unit. The search stops at the second, and a country with fewer than two is passed over.
      std::vector<cHex*> own;
      for (int y = 0; y < map.getHeight() && own.size() < 2; ++y)
        for (int x = 0; x < map.getWidth() && own.size() < 2; ++x)
          if (map.getHex(x, y)->isLand() && map.getHex(x, y)->controller == c->id) own.push_back(map.getHex(x, y));
      if (own.size() < 2) continue;
      ++placed;
      auto* u = new cJednostkaLadowa();
      u->setName(c->name + L" Rifles");
      u->countryId = c->id;
      u->setType(placed % 7);
      // placed runs from 1 to 5, which is the whole range of levels the reader accepts.
      u->level = placed;
      u->strength = 50 + placed;
      u->placeOnHex(own[0]->x, own[0]->y);
      g.landUnits.push_back(u);
      for (cCommander* k : g.commanders)
        if (k->countryId == c->id && k->kind == 0 && !k->unit) {
          // The unit takes the first free commander of its country with kind 0, and none if there
          // is no such commander. Both cases survive the save, as an ID or as -1.
          k->assignUnit(u);
          break;
        }
      auto* a = new cJednostkaLotnicza();
      a->setName(c->name + L" Wing");
      a->countryId = c->id;
      a->setType(20 + placed % 3);
      a->strength = placed;
      a->placeOnHex(own[1]->x, own[1]->y);
      g.airUnits.push_back(a);
      auto* s = new cJednostkaMorska();
      s->id = placed;
      s->setName(c->name + L" Cruiser");
      s->countryId = c->id;
      s->setType(42);
      s->hp = s->maxHp = 5;
      // Ships go straight to the reserve, so no fleets have to be made in either game.
      s->inReserve = true;
      g.navalReservePool.push_back(s);
      // Taken after the commander was assigned, so the link is part of what is compared.
      fields.push_back(vsk::format("%i %i %i %i", u->id, u->hexX, u->hexY, u->commander ? u->commander->id : -1));
    }
    // If fewer than five countries had enough land, the counts checked later would mean nothing,
    // so the test stops here.
    ASSERT_EQ(placed, 5);
    g.unitNames = kUnitNames;
    ASSERT_TRUE(writeAll(g, a.path()));
  }
  Europe1939 w;
  cGra& g = *w.game;
  {
    vsk::FatalErrorsThrow throws;
    readAll(g, a.path());
  }
  ASSERT_EQ(g.landUnits.size(), 5u);
  EXPECT_EQ(g.airUnits.size(), 5u);
  EXPECT_EQ(g.navalReservePool.size(), 5u);
  std::size_t i = 0;
  // Compared in list order, which the files keep, so the entries match one to one without looking
  // up IDs.
  for (const cJednostkaLadowa* u : g.landUnits)
    EXPECT_EQ(vsk::format("%i %i %i %i", u->id, u->hexX, u->hexY, u->commander ? u->commander->id : -1), fields[i++]);
  ASSERT_TRUE(writeAll(g, b.path()));
  for (const char* file : kUnitFiles) EXPECT_EQ(readFile(b.path() / file), readFile(a.path() / file)) << file;
}

// A ship's strength points, arrival and last turn in port keep the ranges of
// the naval units' table: a Max HP past the last is refused, the counters
// are brought to the nearer end with a warning.
TEST(DamagedInput, ShipFieldsKeepTheirTable) {
  struct Case {
    std::string row;
    const wchar_t* logged;
    bool fatal;
  };
  // Max HP is tested one past its end, 1001, with a valid HP of 5, so the refusal can come only
  // from the maximum. The last row has Fleet ID -1 and InReserve 1, which belong together, leaving
  // the -5 as its one fault.
  const Case cases[] = {
      {"4;Kent;3;42;1;5;1001;-1;0;0;0;0;0;0;0;0;0;", L"naval_units.csv line 3: Max HP is 1001, outside 1..1000", true},
      {"4;Kent;3;42;1;5;5;-1;0;0;0;0;0;0;0;0;2147483648;",
       L"WARNING: naval_units.csv line 3: Last turn in port is 2147483648, outside -1000000000..1000000000; read as "
       L"1000000000",
       false},
      {"4;Kent;3;42;-1;5;5;-1;1;0;0;-5;0;0;0;0;0;",
       L"WARNING: naval_units.csv line 3: Available in turns is -5, outside 0..1000000000; read as 0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    UnitWorld w;
    w.fleet(3, 1);
    vsk::FatalErrorsThrow throws;
    TempDir dir;
    writeFile(dir.path() / "naval_units.csv", "#header\r\n#second\r\n" + c.row);
    std::wstring message;
    try {
      w.game->loadNavalUnits(dir.path(), w.game->navalUnits);
      EXPECT_FALSE(c.fatal) << "accepted";
    } catch (const vsk::FatalError& e) {
      EXPECT_TRUE(c.fatal) << vsk::toUtf8(e.message());
      message = e.message();
    }
    // A refusal is found in the message and a warning in the log, so one check serves both kinds
    // of row.
    EXPECT_TRUE(message.find(c.logged) != std::wstring::npos || w.log.contains(c.logged)) << vsk::toUtf8(message);
  }
}

}  // namespace
