/*
 * Checks reading and writing cities.csv, and the questions a city answers from its six
 * neighbouring hexes: siege, deployment and nearby enemies. The maps are built from rows of
 * characters, where '1' is land held by country 1 and '.' is water. The reader fills a list of raw
 * pointers and links each city from its hex, so list and map have to agree, and the list ends up
 * with the world or is freed by the test. The neighbourhood tests set terrain, controllers and
 * units first and then ask.
 */
#include "world/city.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/fatal.h"
#include "rules/log_capture.h"
#include "sea_world_fixture.h"

namespace {

using test::SeaWorld;

// Has to match the writer's header byte for byte, as the round trip compares the whole file. It
// has no line end, because each record brings its own leading \r\n.
const char* const kHeader =
    "#Name;Hex X;Hex Y;Type [0=supply 1=normal 2=supply+port 3=port 4=resources];Victory Points;Production "
    "Points;Supply;Production Points Losses In Strategic Bombardment";

TEST(CitiesFile, RoundTrip) {
  SeaWorld world(std::vector<std::string>(30, std::string(50, '1')), {1});
  const auto dir = test::scratchFolder("cities");
  test::writeFile(dir / "cities.csv", std::string(kHeader) +
                                          "\r\nLodz;40;20;1;2;12.5;3;0;"
                                          "\r\nGdańsk;3;4;2;5;7.25;1;2;"
                                          "\r\nOdd;0;2;4;0;0;0;0;");
  std::vector<cCity*> cities{new cCity()};  // an old list is replaced
  // The old city is linked from its hex like a loaded one; otherwise the later check that (5, 5)
  // was cleared would pass without the reader doing anything.
  cities[0]->x = 5, cities[0]->y = 5;
  world.map.getHex(5, 5)->city = cities[0];
  vsk::readCitiesFile(dir / "cities.csv", world.map, cities);

  ASSERT_EQ(cities.size(), 3u);
  const cCity& lodz = *cities[0];
  EXPECT_EQ(lodz.name, L"Lodz");
  EXPECT_EQ(lodz.x, 40);
  EXPECT_EQ(lodz.y, 20);
  EXPECT_EQ(lodz.type, cCity::kNormal);
  EXPECT_EQ(lodz.victoryPoints, 2);
  EXPECT_FLOAT_EQ(lodz.productionPoints, 12.5f);
  EXPECT_EQ(lodz.supply, 3);
  EXPECT_EQ(lodz.productionPointsLostToBombing, 0);
  EXPECT_EQ(lodz.graphNodeIndex, -1);
  EXPECT_EQ(world.map.getHex(40, 20)->city, cities[0]);
  EXPECT_EQ(world.map.getHex(5, 5)->city, nullptr) << "the old city left its hex";
  EXPECT_TRUE(cities[1]->isPort());
  EXPECT_TRUE(cities[1]->isSupplySource());
  EXPECT_EQ(cities[2]->x, 0);
  EXPECT_TRUE(test::wasLogged(L"Added city: Gdańsk"));

  vsk::writeCitiesFile(dir / "out.csv", cities);
  EXPECT_EQ(test::readFile(dir / "out.csv"), std::string(kHeader) +
                                                 "\r\nLodz;40;20;1;2;12.500000;3;0;"
                                                 "\r\nGdańsk;3;4;2;5;7.250000;1;2;"
                                                 "\r\nOdd;0;2;4;0;0.000000;0;0;");
  world.cities = cities;  // the world deletes them
}

TEST(CitiesFile, BadFilesAreFatal) {
  // Three columns by two rows: x = 3 is one past the last column and y = -1 one above the first
  // row, the nearest positions that have to be refused.
  SeaWorld world({"111", "111"}, {1});
  // While this object lives, a fatal error arrives as a vsk::FatalError exception, so the test can
  // look at the exit code and go on.
  vsk::FatalErrorsThrow throws;
  const auto dir = test::scratchFolder("cities_bad");
  std::vector<cCity*> cities;
  for (const char* record : {"\r\nFar;3;0;1;1;1;1;0;", "\r\nUp;0;-1;1;1;1;1;0;"}) {
    test::writeFile(dir / "cities.csv", std::string(kHeader) + record);
    try {
      vsk::readCitiesFile(dir / "cities.csv", world.map, cities);
      ADD_FAILURE() << record;
    } catch (const vsk::FatalError& e) {
      EXPECT_EQ(e.exitCode(), 1);
    }
    EXPECT_EQ(world.map.getHex(0, 0)->city, nullptr) << "nothing placed on hex (0, 0)";
  }
  EXPECT_THROW(vsk::readCitiesFile(dir / "missing.csv", world.map, cities), vsk::FatalError);
  world.cities = cities;
}

// Damaged city rows: a value the game would index or cannot repair ends the
// load naming the line; a harmless value is clamped with a warning.
TEST(CitiesFile, DamagedRowsAreRefusedOrClamped) {
  SeaWorld world({"111.", "1111"}, {1});
  vsk::FatalErrorsThrow throws;
  const auto dir = test::scratchFolder("cities_damaged");
  struct Case {
    const char* what;
    const char* rows;
    const wchar_t* logged;
    bool fatal;
  };
  // Kept in a variable because the case stores only its c_str(), which must stay valid through the
  // loop. The victory points of -3 are clamped too, giving the 0 expected of each accepted row.
  const std::string longName = "\r\n" + std::string(150, 'N') + ";0;0;1;-3;1;1;0;";
  const Case cases[] = {
      {"short row", "\r\nA;0;0;1;1;1;1;", L"cities.csv line 2 has 7 fields, 8 expected", true},
      {"no city", "\r\n", L"ERROR: cities.csv holds no city", true},
      {"second city on a hex", "\r\nA;0;0;1;1;1;1;0;\r\nB;0;0;1;1;1;1;0;",
       L"line 3: the city B stands on the hex (0, 0) of A", true},
      {"water hex", "\r\nA;3;0;1;1;1;1;0;", L"the city A stands on the water hex (3, 0)", true},
      {"type 99", "\r\nA;0;0;99;1;1;1;0;", L"line 2: Type is 99, outside 0..4", true},
      {"production nan", "\r\nA;0;0;1;1;nan;1;0;", L"line 2: Production is not a finite number", true},
      {"production 1e999", "\r\nA;0;0;1;1;1e999;1;0;", L"line 2: Production is not a finite number: \"1e999\"", true},
      {"hex x not a number", "\r\nOdd;x;0;1;1;1;1;0;", L"line 2: Hex X is not a number: \"x\"", true},
      {"type with trailing text", "\r\nA;0;0;1\x01;1;1;1;0;", L"line 2: Type is not a number: \"1\\x01\"", true},
      {"a name of 150 characters", longName.c_str(),
       L"WARNING: cities.csv line 2: the name has 150 characters, more than 99; cut to NNN", false},
      {"victory points -3", "\r\nA;0;0;1;-3;1;1;0;", L"Victory Points is \"-3\", outside 0..1e+06; read as 0", false},
      // The warning quotes the file's text, not the float it reads as.
      {"production 1234567.5", "\r\nA;0;0;1;0;1234567.5;1;0;",
       L"Production is \"1234567.5\", outside 0..1e+06; read as 1e+06", false},
      {"a name with control characters", "\r\n\x01\x07\x1b[31mA;0;0;1;0;1;1;0;",
       L"WARNING: cities.csv line 2: the name \\x01\\x07\\x1b[31mA holds control characters; each is read as U+FFFD",
       false},
  };
  for (const Case& c : cases) {
    test::writeFile(dir / "cities.csv", std::string(kHeader) + c.rows);
    LogCapture log;
    std::vector<cCity*> cities;
    try {
      vsk::readCitiesFile(dir / "cities.csv", world.map, cities);
      EXPECT_FALSE(c.fatal) << c.what;
      ASSERT_EQ(cities.size(), 1u) << c.what;
      EXPECT_EQ(cities[0]->victoryPoints, 0) << c.what;
      EXPECT_LE(cities[0]->name.size(), cCity::kMaxNameLength) << c.what;
      EXPECT_EQ(std::count_if(cities[0]->name.begin(), cities[0]->name.end(), [](wchar_t ch) { return ch < 0x20; }), 0)
          << c.what;
    } catch (const vsk::FatalError& e) {
      EXPECT_TRUE(c.fatal) << c.what;
      EXPECT_EQ(e.exitCode(), 1) << c.what;
    }
    EXPECT_TRUE(log.contains(c.logged)) << c.what;
    for (cCity* city : cities) {
      world.map.getHex(city->x, city->y)->city = nullptr;
      delete city;
    }
    // The next row is read into the same map, often on (0, 0) again. A refused load can leave the
    // list empty, so this does not rely on the list; a pointer left on a hex would dangle or count
    // as a second city there.
    for (int x = 0; x < 4; ++x)
      for (int y = 0; y < 2; ++y) world.map.getHex(x, y)->city = nullptr;
  }
}

// No display texts are registered here, so the expected strings are the text keys. Type 7 lies
// outside the known 0..4.
TEST(CityTypeText, KnownAndUnknownTypes) {
  cCity c;
  c.type = cCity::kResources;
  EXPECT_EQ(c.getTypeText(), L"city_type_resources");
  c.type = 7;
  EXPECT_EQ(c.getTypeText(), L"error:_city_of_unknown_type!");
}

// The city sits on (2, 2) of a land map held by country 1. Neighbours of an
// even column: 0 (2,1), 1 (3,2), 2 (3,3), 3 (2,3), 4 (1,3), 5 (1,2).
// Country 2 is at war with 1, country 3 is neutral, country 4 allied with 1.
class CityNeighbourhood : public ::testing::Test {
 protected:
  // The numbers are alliances in country order: 1 and 4 share alliance 1, and 3 has 0, which is
  // none.
  CityNeighbourhood() : world({"11111", "11111", "11111", "11111", "11111"}, {1, 2, 0, 1}) {
    world.war(1, 2);
    city = world.addCity(L"Warszawa", 2, 2);
  }
  void sea(int col, int row) { world.map.getHex(col, row)->terrain = kTerrainWater; }
  SeaWorld world;
  cCity* city;
};

TEST_F(CityNeighbourhood, Besieged) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> enemies;
    std::vector<std::pair<int, int>> friends;
    std::vector<std::pair<int, int>> emptyLand;
    bool unitInCity;
    bool besieged;
  } cases[] = {
      {"two enemies, rest sea", {{2, 1}, {3, 2}}, {}, {}, true, true},
      {"three enemies, rest sea", {{2, 1}, {3, 2}, {2, 3}}, {}, {}, true, true},
      {"one enemy", {{2, 1}}, {}, {}, true, false},
      {"a friendly unit breaks the ring", {{2, 1}, {3, 2}}, {{1, 2}}, {}, true, false},
      {"an empty land hex breaks the ring", {{2, 1}, {3, 2}}, {}, {{1, 3}}, true, false},
      {"no unit in the city", {{2, 1}, {3, 2}}, {}, {}, false, false},
  };
  for (const Case& c : cases) {
    // Each case needs its own world, as units and terrain left from one case would close or break
    // the ring of the next.
    SeaWorld w({"11111", "11111", "11111", "11111", "11111"}, {1, 2, 0, 1});
    w.war(1, 2);
    cCity* target = w.addCity(L"Warszawa", 2, 2);
    // Four neighbours become sea, which leaves only (2, 1) and (3, 2) as land. Enemies on these
    // two close the ring, since sea hexes do not open it. With one enemy, (3, 2) stays empty land
    // and the ring is open.
    for (auto [col, row] : {std::pair{3, 3}, {2, 3}, {1, 3}, {1, 2}}) w.map.getHex(col, row)->terrain = kTerrainWater;
    for (auto [col, row] : c.enemies) w.placeUnit(2, col, row);
    for (auto [col, row] : c.friends) {
      w.map.getHex(col, row)->terrain = kTerrainPlain;
      w.placeUnit(4, col, row);
    }
    for (auto [col, row] : c.emptyLand) w.map.getHex(col, row)->terrain = kTerrainPlain;
    if (c.unitInCity) w.placeUnit(1, 2, 2);
    EXPECT_EQ(target->isBesieged(), c.besieged) << c.what;
  }
}

TEST_F(CityNeighbourhood, BesiegedAtTheMapEdge) {
  // A city in the corner: three neighbours are off the map, three are sea.
  SeaWorld w({"1.", "..", ".."}, {1, 2});
  w.war(1, 2);
  cCity* corner = w.addCity(L"Hel", 0, 0);
  w.placeUnit(1, 0, 0);
  w.placeUnit(2, 1, 0);  // direction 1 of an even column
  // The other neighbours are sea or off the map, so only the number of enemies differs between the
  // two checks: one does not make a siege, two do.
  EXPECT_FALSE(corner->isBesieged());
  w.placeUnit(2, 0, 1);  // direction 3
  EXPECT_TRUE(corner->isBesieged());
}

// The search tries the city hex first, then the neighbours in direction order, and takes one that
// is land, free of units and held by a friendly country. The result comes back through col and
// row, with (-1, -1) for none. countries[] is indexed by ID minus one, so countries[3] is country
// 4.
TEST_F(CityNeighbourhood, DeployHex) {
  int col = 0, row = 0;
  city->findDeployHex(*world.countries[0], col, row);
  EXPECT_EQ(std::pair(col, row), std::pair(2, 2)) << "the free city hex itself";

  world.placeUnit(1, 2, 2);
  world.placeUnit(1, 2, 1);  // direction 0 taken
  sea(3, 2);                 // direction 1 is sea
  world.setController(3, 3, 2);  // direction 2 held by the enemy
  city->findDeployHex(*world.countries[3], col, row);
  EXPECT_EQ(std::pair(col, row), std::pair(2, 3)) << "an ally takes the first free friendly land neighbour";

  // Now (3, 3) is the single land neighbour without a unit, but country 2 holds it. So there is no
  // deploy hex, although the land neighbours are not all occupied.
  for (auto [c, r] : {std::pair{2, 3}, {1, 3}, {1, 2}}) world.placeUnit(1, c, r);
  city->findDeployHex(*world.countries[0], col, row);
  EXPECT_EQ(std::pair(col, row), std::pair(-1, -1));
  EXPECT_FALSE(city->allLandNeighboursOccupied()) << "(3, 3) is empty land";
  world.placeUnit(2, 3, 3);
  EXPECT_TRUE(city->allLandNeighboursOccupied()) << "sea neighbours do not count";
  city->findDeployHex(*world.countries[2], col, row);
  EXPECT_EQ(std::pair(col, row), std::pair(-1, -1)) << "a neutral finds nothing";
}

TEST_F(CityNeighbourhood, EnemyUnitNear) {
  struct Case {
    int col, row;
    bool near;
  } cases[] = {
      {2, 2, true},   // on the hex itself
      {2, 1, true},   // north
      {3, 3, true},   // south-east of an even column
      {1, 3, true},   // south-west of an even column
      {4, 2, false},  // two columns away
      {2, 4, false},  // two rows away
  };
  for (const Case& c : cases) {
    SeaWorld w({"11111", "11111", "11111", "11111", "11111"}, {1, 2, 0});
    w.war(1, 2);
    w.placeUnit(2, c.col, c.row);
    w.placeUnit(3, 2, 3);  // a neutral next door never counts
    EXPECT_EQ(w.map.isEnemyUnitNear(1, 2, 2), c.near) << c.col << "," << c.row;
  }
  // Odd column (3, 2): north-east is (4, 1), south-west (2, 2).
  SeaWorld w({"11111", "11111", "11111"}, {1, 2});
  w.war(1, 2);
  // From an even column the north-east neighbour keeps the row, as (3, 2) does from (2, 2). From
  // an odd column it is one row higher, so (4, 1) touches (3, 2).
  w.placeUnit(2, 4, 1);
  EXPECT_TRUE(w.map.isEnemyUnitNear(1, 3, 2));
  EXPECT_FALSE(w.map.isEnemyUnitNear(1, 1, 2));
  EXPECT_FALSE(w.map.isEnemyUnitNear(2, 3, 2)) << "own units are no enemies";
}

}  // namespace
