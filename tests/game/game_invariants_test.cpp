// The game's invariants beyond the world's: units, fleets and convoys refer
// to things of the game; each broken rule is named, and a load that breaks
// one ends with a fatal data error.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

#include "core/text.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/unit_ops_fixture.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/sea_graph.h"

namespace {

using unit_test::UnitWorld;

// A consistent game: a land and an air unit on the map, a land unit in the
// reserve pool, a warship and a cargo ship carrying a division in one fleet
// at node 1 of a two-node sea graph, and a convoy between two cities.
struct GameWorld : UnitWorld {
  // Each table case reaches an object through these pointers. They do not own it: the game frees
  // the objects through its lists, so whatever a case takes out of a list has to go back.
  cJednostkaLadowa* infantry = nullptr;
  cJednostkaLotnicza* wing = nullptr;
  cJednostkaLadowa* queued = nullptr;
  cJednostkaLadowa* aboard = nullptr;
  cJednostkaMorska* cruiser = nullptr;
  cJednostkaMorska* cargo = nullptr;
  cFleet* home = nullptr;
  cCommander* general = nullptr;

  GameWorld() {
    cGra& g = *game;
    // Nodes 1 and 2 are the whole sea graph, so a fleet at node 1 is valid, while node 9 in a case
    // below does not exist.
    g.seaGraph.nodes().resize(2);
    g.seaGraph.nodes()[0].id = 1;
    g.seaGraph.nodes()[1].id = 2;
    general = commander(1, 1, 0, 2);
    infantry = land(1, 2, 2);
    // IDs are counted per kind: this unit, the wing and the cruiser all have 1, and the unbroken
    // world still passes. Land units share one count wherever they are, so the reserve unit takes
    // 2 and the one aboard 3.
    infantry->id = 1;
    infantry->setName(L"Rifles");
    general->assignUnit(infantry);
    wing = air(3, 5, 5);
    wing->id = 1;
    wing->setName(L"Wing");
    queued = land(1, -1, -1);
    queued->id = 2;
    // The flag and the list go together: the unit is marked as in reserve, leaves landUnits and
    // enters reservePool. It stands on no hex, hence the -1 coordinates.
    queued->inReserve = true;
    g.landUnits.remove(queued);
    g.reservePool.push_back(queued);
    home = fleet(1, 1);
    home->name = L"Home";
    cruiser = ship(1, 42, home);
    cruiser->id = 1;
    cruiser->setName(L"Kent");
    cargo = ship(1, 44, home);
    cargo->id = 2;
    cargo->setName(L"Clan Line");
    // Carrying is a link from both sides: the unit holds the ship's pointer and its ID, 2, and the
    // ship points back through carriedUnit. Cutting the ship's side alone gives "transporter 2
    // does not carry it".
    aboard = new cJednostkaLadowa();
    aboard->countryId = 1;
    aboard->setType(0);
    aboard->id = 3;
    aboard->setName(L"Marines");
    aboard->transporter = cargo;
    aboard->transporterId = 2;
    cargo->carriedUnit = aboard;
    g.landUnitsOnCargoShips.push_back(aboard);
    // The convoy is given by the hexes of its ports, so the cities at (0, 0) and (9, 9) have to
    // exist before addConvoy is called.
    vsk::test::addCity(g, 0, 0, cCity::kPort, 1, 1.0f);
    vsk::test::addCity(g, 9, 9, cCity::kPort, 1, 1.0f);
    g.convoys->setCountryCount(3);
    g.convoys->addConvoy(1, cKonwoj::kSupply, 5, 0, 0, 9, 9);
  }
  // Reads country 1's list, whatever the convoy's own countryId says. Setting that field to 2
  // leaves the convoy in this list and gives "kept for country 1, owned by 2".
  cKonwoj& convoy() { return *game->convoys->getConvoys(1).front(); }
};

// A row breaks a fresh world and gives the whole text of the first problem expected, so the
// wording, the numbers and the order of the checks are fixed by this table. The row with an empty
// text is the unbroken world, which must pass.
TEST(GameInvariants, EachBrokenReferenceIsNamed) {
  // A city in no list of the game. It is declared before the worlds, so a convoy pointing at it
  // has a live target during the check.
  cCity stray;
  const struct {
    const char* expected;
    std::function<void(GameWorld&)> breakIt;
  } cases[] = {
      {"", [](GameWorld&) {}},
      {"land_units.csv: unit 1 (Rifles): the country is 7, outside 1..3",
       [](GameWorld& w) { w.infantry->countryId = 7; }},
      {"air_units.csv: unit 1 (Wing): type 0 is not of this file's kind", [](GameWorld& w) { w.wing->type = 0; }},
      {"land_units.csv: unit 1 (Rifles): its commander is not in commanders.csv",
       [](GameWorld& w) { w.game->commanders.clear(); }},
      {"land_units.csv: unit 1 (Rifles): the hex (2, 2) does not hold it",
       [](GameWorld& w) { w.game->map->getHex(2, 2)->unit = nullptr; }},
      {"air_units.csv: unit 1 (Wing): the hex (40, 5) is outside the 12x10 map",
       [](GameWorld& w) { w.wing->hexX = 40; }},
      {"map: hex (7, 7) holds a unit that is in no unit list",
       [](GameWorld& w) { w.game->map->getHex(7, 7)->unit = w.queued; }},
      {"land_units.csv: unit 3 (Marines): transporter 2 does not carry it",
       [](GameWorld& w) { w.cargo->carriedUnit = nullptr; }},
      {"naval_units.csv: unit 1 (Kent): its fleet is not in fleets.csv",
       [](GameWorld& w) { w.game->fleets.remove(w.home); }},
      {"fleets.csv: fleet 1 (Home): sea node 9 does not exist", [](GameWorld& w) { w.home->seaNodeId = 9; }},
      {"naval_units.csv: unit 1 (Kent): a ship of country 1 in fleet 1 (Home) of country 0",
       [](GameWorld& w) { w.home->countryId = 0; }},
      {"fleets.csv: fleet 1 (Home): a ship in it is not a ship of the fleet",
       [](GameWorld& w) { w.cruiser->fleet = nullptr; }},
      {"convoys.csv: convoy 1: a port city is not a city of the game",
       [&stray](GameWorld& w) { w.convoy().to = &stray; }},
      {"convoys.csv: convoy 1: kept for country 1, owned by 2", [](GameWorld& w) { w.convoy().countryId = 2; }},
      {"land_units.csv: unit 1 (Rifles): the hex (2, 2) is a sea hex",
       [](GameWorld& w) { w.game->map->getHex(2, 2)->terrain = kTerrainWater; }},
      {"air_units.csv: unit 1 (Wing): the hex (5, 5) is a sea hex",
       [](GameWorld& w) { w.game->map->getHex(5, 5)->terrain = kTerrainWater; }},
      {"land_units.csv: unit 1 (): the ID is used twice", [](GameWorld& w) { w.queued->id = 1; }},
      {"land_units.csv: unit 2147483647 (Rifles): ID is 2147483647, outside 1..1000000000",
       [](GameWorld& w) { w.infantry->id = INT_MAX; }},
      {"air_units.csv: unit 1 (Wing): Level is 6, outside 1..5", [](GameWorld& w) { w.wing->level = 6; }},
      {"land_units.csv: unit 1 (Rifles): Shore bombardment effect is nan, not a number within +-1e+06",
       [](GameWorld& w) { w.infantry->shoreBombardmentEffect = std::nanf(""); }},
      {"land_units.csv: unit 1 (Rifles): Strength is -4, outside 0..10000",
       [](GameWorld& w) { w.infantry->strength = -4; }},
      {"land_units.csv: unit 1 (Rifles): Freeze time is 2147483647, outside -1000000000..1000000000",
       [](GameWorld& w) { w.infantry->freezeTime = INT_MAX; }},
      {"air_units.csv: unit 1 (Wing): Experience is 2147483647, outside 0..100",
       [](GameWorld& w) { w.wing->experience = INT_MAX; }},
      {"naval_units.csv: unit 1 (Kent): HP is 6, outside 1..5",
       [](GameWorld& w) {
         // The upper limit in the message is the ship's own maxHp, so it is set too: with 5, an HP
         // of 6 is one too many.
         w.cruiser->maxHp = 5;
         w.cruiser->hp = 6;
       }},
      {"naval_units.csv: unit 1 (Kent): HP is 0, outside 1..5",
       [](GameWorld& w) {
         w.cruiser->maxHp = 5;
         w.cruiser->hp = 0;
       }},
      {"naval_units.csv: unit 1 (Kent): a ship of country 2 in fleet 1 (Home) of country 1",
       [](GameWorld& w) { w.cruiser->countryId = 2; }},
      {"naval_units.csv: unit 1 (Kent): in the reserve, yet in fleet 1",
       [](GameWorld& w) { w.cruiser->inReserve = true; }},
      {"fleets.csv: fleet 1 (Home): it holds ships at no sea node (-1)", [](GameWorld& w) { w.home->seaNodeId = -1; }},
      {"fleets.csv: fleet 2 (): it holds no ship", [](GameWorld& w) { w.fleet(1, 2)->id = 2; }},
      {"fleets.csv: fleet 1 (): the ID is used twice", [](GameWorld& w) { w.fleet(1, 2)->id = 1; }},
      {"fleets.csv: fleet 1 (Home): Formation is 2, outside 0..1", [](GameWorld& w) { w.home->formation = 2; }},
      {"fleets.csv: fleet 1 (Home): Order (AI) is 9, outside 0..5", [](GameWorld& w) { w.home->aiOrder = 9; }},
      {"flags.txt: flag 3: Flag value is 2147483647, outside -1000000000..1000000000",
       [](GameWorld& w) {
         // The flags need five places, 0 to 4, before index 3 can be written. The message uses the
         // same index, "flag 3".
         w.game->eventFlags.assign(5, 0);
         w.game->eventFlags[3] = INT_MAX;
       }},
      {"convoys.csv: convoy 1: type 5, outside 0..1", [](GameWorld& w) { w.convoy().type = 5; }},
      {"convoys.csv: convoy 1: value -3, outside 0..1000000000", [](GameWorld& w) { w.convoy().value = -3; }},
      {"convoys.csv: convoy 1: it leaves from and goes to the same port",
       [](GameWorld& w) { w.convoy().to = w.convoy().from; }},
      // The world's own rules come first.
      {"commanders.csv: commander 1 (): country is 9, outside 1..3", [](GameWorld& w) { w.general->countryId = 9; }},
  };
  for (const auto& c : cases) {
    GameWorld w;
    c.breakIt(w);
    std::vector<std::wstring> problems;
    const bool ok = w.game->checkInvariants(problems);
    if (std::string(c.expected).empty()) {
      EXPECT_TRUE(ok) << vsk::toUtf8(problems.empty() ? L"" : problems[0]);
    } else {
      EXPECT_FALSE(ok) << c.expected;
      ASSERT_FALSE(problems.empty()) << c.expected;
      // One break can cause several problems, and only the first is compared. With the fleet gone
      // from the list, both of its ships lose it, and the text expected is that of ship 1.
      EXPECT_EQ(vsk::toUtf8(problems[0]), c.expected);
    }
    // Whatever the case took out of the game's lists goes back, for the
    // game to free it.
    if (std::find(w.game->fleets.begin(), w.game->fleets.end(), w.home) == w.game->fleets.end())
      w.game->fleets.push_back(w.home);
    if (w.game->commanders.empty()) w.game->commanders.push_back(w.general);
    if (w.game->map->getHex(7, 7)->unit == w.queued) w.game->map->getHex(7, 7)->unit = nullptr;
  }
}

TEST(GameInvariants, ALoadThatBreaksOneEndsNamingTheFirst) {
  GameWorld w;
  // While this lives, a fatal error arrives as a vsk::FatalError exception, which the try block
  // below depends on.
  vsk::FatalErrorsThrow throws;
  // Two breaks in different lists: land units are reported before air units, so the country is the
  // first problem and the hex a later one.
  w.infantry->countryId = 7;
  w.wing->hexX = 40;
  try {
    w.game->enforceInvariants("after placing its units");
    ADD_FAILURE() << "accepted";
  } catch (const vsk::FatalError& e) {
    EXPECT_EQ(e.exitCode(), 1);
    const std::string message = vsk::toUtf8(e.message());
    EXPECT_NE(message.find("inconsistent after placing its units: land_units.csv: unit 1 (Rifles): the country is 7"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("(and more; see the log)"), std::string::npos) << message;
  }
  // The message quotes the first problem and points to the log for more; the second is found there
  // in full, as an error line.
  EXPECT_TRUE(w.log.contains(L"ERROR: air_units.csv: unit 1 (Wing): the hex (40, 5) is outside the 12x10 map"));
}

}  // namespace
