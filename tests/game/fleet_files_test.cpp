// "fleets.csv": the written bytes, the round trip, damaged files and the
// check of the fleets' nodes against the sea graph.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/fatal.h"
#include "game/save/fleet_files.h"
#include "game/game_fixture.h"
#include "framework/game_lock.h"
#include "game/gra.h"
#include "game/save/saver.h"
#include "units/fleet.h"

namespace {

using vsk::test::LogCapture;

// Exercises the fleet table from both ends: fleetsCsvText turns fleets into bytes, parseFleets
// turns bytes into fleets, and the game's saver and loadFleets carry the same data through a real
// file. A bad record either raises a fatal error or is loaded with a corrected value and a
// warning, and the tests read the log to tell which field was at fault. Sea nodes are checked in a
// later pass, checkFleetNodes, which needs the sea graph to be filled first.
constexpr const char* kHeader =
    "#Fleets\r\n#ID;Name;Country ID;Sea node ID;Formation [0=regular 1=raiders];Has Moved? [0=false 1=true];Order "
    "(AI);Destination sea node ID (AI);Invasion hex X(AI);Invasion hex Y (AI);Is active? [0=false 1=true]";

cFleet* makeFleet(int id, const std::wstring& name, int country, int node) {
  auto* f = new cFleet();
  f->id = id;
  f->name = name;
  f->countryId = country;
  f->seaNodeId = node;
  return f;
}

// A std::list of raw pointers does not free what they point to, so the fleets are deleted first.
// It is a template because the tests use both std::list and vsk::GameList.
template <class List>
void clear(List& fleets) {
  for (cFleet* f : fleets) delete f;
  fleets.clear();
}

TEST(FleetFile, BytesAndRoundTripThroughTheGame) {
  LogCapture log;
  cGra game;
  vsk::test::addCountries(game, {{}, {}, {}});
  cFleet* a = makeFleet(3, L"Hochseeflotte", 2, 77);
  a->formation = 1;
  a->hasMoved = true;
  a->aiOrder = fleet_order::kEscort;
  a->aiDestinationNode = 6;
  a->aiInvasionX = 12;
  a->aiInvasionY = 30;
  // Beyond the arguments only isActive is set, so this fleet's row also pins the defaults of a new
  // one: formation, moved flag and order 0, destination and invasion hex -1.
  cFleet* b = makeFleet(5, L"Home Fleet", 1, -1);
  b->isActive = false;
  game.fleets = {a, b};
  // The line break stands before each record, not after it. The file therefore ends in ';', and an
  // empty list gives the bare header.
  const std::string expected = std::string(kHeader) +
                               "\r\n3;Hochseeflotte;2;77;1;1;4;6;12;30;1;"
                               "\r\n5;Home Fleet;1;-1;0;0;0;-1;-1;-1;0;";
  EXPECT_EQ(fleetsCsvText(game.fleets), expected);
  EXPECT_EQ(fleetsCsvText({}), kHeader);

  const auto dir = std::filesystem::temp_directory_path() / "vsk_fleet_files_round_trip";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(game.saver->writeFleets(dir.wstring()));
  vsk::GameList<cFleet*> read{"the fleets read"};
  // Loading must replace the list's contents: were this fleet kept, the size below would be 3.
  read.push_back(makeFleet(9, L"stale", 1, 1));
  game.loadFleets((dir / "%s").wstring(), read);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(fleetsCsvText(read), expected);
  EXPECT_TRUE(log.contains(L"Added fleet Hochseeflotte (ID=3 CountryID=2 Location=77)"));
  // Binary mode keeps "\r\n" as written; text mode on Windows would turn it into "\n" and the
  // comparison would fail.
  std::ifstream in(dir / "fleets.csv", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected);
  clear(read);
  std::filesystem::remove_all(dir);

  vsk::FatalErrorsThrow throws;
  EXPECT_THROW(game.loadFleets((dir / "%s").wstring(), read), vsk::FatalError);  // no file
}

TEST(FleetFile, DamagedRecords) {
  LogCapture log;
  vsk::FatalErrorsThrow throws;
  std::list<cFleet*> fleets;
  const std::string head = std::string(kHeader) + "\r\n";

  // A long name is cut to 99 characters.
  parseFleets(head + "2;" + std::string(150, 'N') + ";1;2;0;0;0;-1;-1;-1;1;", fleets, 2);
  ASSERT_EQ(fleets.size(), 1u);
  EXPECT_EQ(fleets.front()->id, 2);
  EXPECT_EQ(fleets.front()->name, std::wstring(99, L'N'));

  // A ';' in a name never reaches the file: the fields stay in place.
  fleets.front()->name = L"A;B\r\nC";
  std::list<cFleet*> again;
  parseFleets(fleetsCsvText(fleets), again, 2);
  ASSERT_EQ(again.size(), 1u);
  // Written raw, "A;B" would push B into the country column, so a country of 1 shows that no field
  // has shifted.
  EXPECT_EQ(again.front()->countryId, 1);
  EXPECT_EQ(again.front()->name.find_first_of(L";\r\n"), std::wstring::npos);
  clear(again);

  // A country outside 1..N is fatal and names the fleet.
  for (const char* country : {"0", "3", "-1"}) {
    // The last argument, 2, is N, so 3 is the first ID too high. On the first pass the list still
    // holds the fleet read above, and a failed read must not leave it there.
    EXPECT_THROW(parseFleets(head + "7;Lost;" + country + ";2;0;0;0;-1;-1;-1;1;", fleets, 2), vsk::FatalError);
    EXPECT_TRUE(fleets.empty());
    EXPECT_TRUE(log.contains(L"fleets.csv line 3: fleet Lost (ID=7): Country ID is"));
  }
}

// Damaged fleet records after the two header lines: refused naming the file
// and the line, or clamped with a warning.
TEST(DamagedInput, FleetsFile) {
  // The closing ';' ends the last field and does not open another, which is why the first record
  // counts 10 fields. In the UTF-8 case \xC3 announces a second byte but ';' follows. The record
  // followed by an empty line and ";;" must still give one fleet, and "%s%n" must reach the log as
  // plain text.
  const struct {
    std::string records;
    const wchar_t* logged;
    bool fatal;
  } cases[] = {
      {"1;Short;1;2;0;0;0;-1;-1;-1;", L"ERROR: fleets.csv line 3: the line has 10 fields, 11 expected", true},
      {"1;A;1;2;0;0;0;-1;-1;-1;1;\r\n1;B;1;2;0;0;0;-1;-1;-1;1;", L"ERROR: fleets.csv line 4: ID 1 is used twice", true},
      {"2147483647;A;1;2;0;0;0;-1;-1;-1;1;", L"ERROR: fleets.csv line 3: ID is 2147483647, outside 1..1000000000",
       true},
      {"1;Gr\xC3;1;2;0;0;0;-1;-1;-1;1;", L"ERROR: fleets.csv line 3: a field is not valid UTF-8 text", true},
      {"1;A;1;2;7;0;0;-1;-1;-1;1;", L"WARNING: fleets.csv line 3: Formation is 7, outside 0..1; read as 0", false},
      {"1;A;1;2;1;0;0;-1;-1;-1;1;\r\n\r\n;;\r\n", L"Added fleet A (ID=1 CountryID=1 Location=2)", false},
      {"1;A;1;2x;0;0;0;-1;-1;-1;1;", L"ERROR: fleets.csv line 3: Sea node ID is not a number: \"2x\"", true},
      {"1;A;1;2;0;0;0;-1;-1;-1;%s%n;", L"ERROR: fleets.csv line 3: Is active is not a flag: \"%s%n\"", true},
      {"1;A;1;2;0;0;9;-1;-1;-1;1;", L"WARNING: fleets.csv line 3: Order (AI) is 9, outside 0..5; read as 0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records);
    LogCapture log;
    vsk::FatalErrorsThrow throws;
    std::list<cFleet*> fleets;
    bool fatal = false;
    try {
      parseFleets(std::string(kHeader) + "\r\n" + c.records, fleets, 2);
    } catch (const vsk::FatalError& e) {
      fatal = true;
      EXPECT_EQ(e.exitCode(), 1);
    }
    EXPECT_EQ(fatal, c.fatal);
    EXPECT_TRUE(log.contains(c.logged));
    if (!fatal) {
      ASSERT_EQ(fleets.size(), 1u);
      // Index 8 is the formation digit while the ID, name, country and node before it are one
      // character each: in "1;A;1;2;7;" it is '7', which is expected to load as 0.
      EXPECT_EQ(fleets.front()->formation, c.records[8] == '1' ? 1 : 0);
    }
    clear(fleets);
  }
}

TEST(FleetFile, NodesAreCheckedOnceTheSeaGraphIsRead) {
  LogCapture log;
  vsk::FatalErrorsThrow throws;
  cGra game;
  // Two nodes make 2 the highest valid node. A fleet at -1 passes too, so 0, 3 and -2 below lie
  // just outside what is accepted.
  game.seaGraph.addNode({});
  game.seaGraph.addNode({});
  game.fleets = {makeFleet(1, L"Ok", 1, 2), makeFleet(2, L"Nowhere", 1, -1)};
  EXPECT_NO_THROW(game.checkFleetNodes());
  for (int bad : {0, 3, -2}) {
    game.fleets.back()->seaNodeId = bad;
    EXPECT_THROW(game.checkFleetNodes(), vsk::FatalError) << bad;
  }
  EXPECT_TRUE(log.contains(L"fleets.csv: fleet Nowhere (ID=2) lies at sea node ID=-2"));

  // The computer player's plan is forgotten when it names no node or hex.
  game.fleets.back()->seaNodeId = 2;
  // The second fleet is back on a real node by now; its -2 would still be fatal and hide the
  // milder treatment of a bad plan.
  cFleet& f = *game.fleets.front();
  f.aiDestinationNode = 99999;
  f.aiInvasionX = 5000;
  f.aiInvasionY = -5000;
  EXPECT_NO_THROW(game.checkFleetNodes());
  EXPECT_EQ(f.aiDestinationNode, -1);
  EXPECT_EQ(f.aiInvasionX, -1);
  EXPECT_EQ(f.aiInvasionY, -1);
  EXPECT_TRUE(log.contains(L"WARNING: fleets.csv: fleet Ok (ID=1): Destination sea node ID (AI) is 99999, which does "
                           L"not exist; read as -1"));
  EXPECT_TRUE(log.contains(L"WARNING: fleets.csv: fleet Ok (ID=1): Invasion hex (AI) (5000, -5000) is outside the "
                           L"map; read as (-1, -1)"));
  // A destination that exists must survive the check, so the reset to -1 is for bad values only.
  f.aiDestinationNode = 2;
  EXPECT_NO_THROW(game.checkFleetNodes());
  EXPECT_EQ(f.aiDestinationNode, 2);
}

}  // namespace
