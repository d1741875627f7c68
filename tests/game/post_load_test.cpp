// After loading: hex owner check, unit placement, boarding, fleets, pools,
// next IDs, the city groups and the nearest-city grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/test_files.h"
#include "units/convoy.h"
#include "units/unit_ops_fixture.h"
#include "world/city.h"
#include "world/country/countries_file.h"

namespace {

using unit_test::UnitWorld;
namespace fs = std::filesystem;

// Counts the message boxes and keeps the last title, so a test can tell one summary box from one
// box per bad hex.
struct BoxCounter : vsk::test::RecordingPresentation {
  int boxes = 0;
  std::wstring title;
  void messageBox(std::wstring_view t, std::wstring_view) override {
    ++boxes;
    title = t;
  }
};

TEST(PostLoad, HexOwnersOutsideTheCountriesAreLoggedWithOneBox) {
  UnitWorld w;
  BoxCounter screen;
  // An untouched map must pass first; otherwise the box counted later could come from the
  // fixture's own hexes and not from the two land hexes spoiled below.
  w.game->validateHexOwners();
  EXPECT_EQ(screen.boxes, 0);
  w.game->map->getHex(2, 3)->originalOwner = 0;
  w.game->map->getHex(4, 1)->controller = 9;
  w.game->map->getHex(5, 5)->terrain = kTerrainWater;  // sea hexes are not checked
  w.game->map->getHex(5, 5)->owner = 0;
  w.game->validateHexOwners();
  EXPECT_EQ(screen.boxes, 1);
  EXPECT_EQ(screen.title, L"Invalid ctr ids on hexes");
  EXPECT_EQ(w.log.count(L"ERR: map.ksx: hex (2, 3) has original owner 0, which is no country"), 1);
  EXPECT_EQ(w.log.count(L"ERR: map.ksx: hex (4, 1) has controller 9, which is no country"), 1);
  EXPECT_EQ(w.log.count(L"hex (5, 5)"), 0);
}

TEST(PostLoad, CityGroupsAndTheNearestCityGrid) {
  // Two islands split by a sea column 4; a resources city on the left one.
  UnitWorld w(9, 5);
  cMap& map = *w.game->map;
  for (int y = 0; y < 5; ++y) map.getHex(4, y)->terrain = kTerrainWater;
  cCity* a = vsk::test::addCity(*w.game, 0, 2, cCity::kSupply, 0, 0);
  cCity* r = vsk::test::addCity(*w.game, 2, 4, cCity::kResources, 0, 0);
  cCity* b = vsk::test::addCity(*w.game, 3, 0, cCity::kPort, 0, 0);
  cCity* c = vsk::test::addCity(*w.game, 8, 2, cCity::kNormal, 0, 0);
  cTemp& t = w.game->temp;
  t.buildCityGroups();
  ASSERT_EQ(t.cityGroups.size(), 2u);
  EXPECT_EQ(t.cityGroups.front(), (std::vector<cCity*>{a, b}));
  EXPECT_EQ(t.cityGroups.back(), (std::vector<cCity*>{c}));
  t.buildNearestCityGrid();
  ASSERT_EQ(t.nearestCity.size(), 45u);
  // The grid is stored row by row, nine cells to a row: (2, 4) is index 4 * 9 + 2 = 38 of the 45.
  const auto at = [&](int x, int y) { return t.nearestCity[static_cast<std::size_t>(y * 9 + x)]; };
  EXPECT_EQ(at(0, 2), a);
  EXPECT_EQ(at(2, 4), a);  // the resources city's hex belongs to a real city
  EXPECT_EQ(at(3, 1), b);
  EXPECT_EQ(at(4, 2), nullptr);  // sea
  EXPECT_EQ(at(6, 0), c);
  for (const auto& group : t.cityGroups) EXPECT_EQ(std::count(group.begin(), group.end(), r), 0);
}

TEST(PostLoad, TieGoesToTheEarlierCity) {
  // A strip of land: cities at columns 0 and 4 of row 0; column 2 is as far
  // from both.
  UnitWorld w(5, 1);
  // The city added first stands in the higher column on purpose. Column 2 is two steps from both,
  // so getting this one shows that the order of adding decides, not the position on the map.
  cCity* first = vsk::test::addCity(*w.game, 4, 0, cCity::kNormal, 0, 0);
  cCity* second = vsk::test::addCity(*w.game, 0, 0, cCity::kNormal, 0, 0);
  w.game->temp.buildCityGroups();
  w.game->temp.buildNearestCityGrid();
  EXPECT_EQ(w.game->temp.nearestCity[2], first);
  EXPECT_EQ(w.game->temp.nearestCity[1], second);
  EXPECT_EQ(w.game->temp.nearestCity[3], first);
}

TEST(PostLoad, PlacementReserveCommandersAndCollisions) {
  UnitWorld w;
  cGra& g = *w.game;
  cCommander* hq = w.commander(1, 1, 0, 2);
  cCommander* sailor = w.commander(2, 1, 0, 2);
  // The raw pointer goes into the game's list, and the commander is assigned before placement
  // runs, as in a loaded game. A transporter of -1 means the unit is not aboard a ship.
  auto add = [&](int x, int y, cCommander* c, int transporter = -1) {
    auto* u = new cJednostkaLadowa();
    u->countryId = 1;
    u->setType(0);
    u->hexX = x;
    u->hexY = y;
    u->transporterId = transporter;
    g.landUnits.push_back(u);
    if (c) c->assignUnit(u);
    return u;
  };
  // A negative column alone does not mean reserve. This unit has no transporter, so it goes to the
  // reserve and its commander is sent back; the next one also has column -1 but names transporter
  // 30, so it keeps its commander and stays out of the reserve.
  cJednostkaLadowa* reserve = add(-1, 4, hq);
  cJednostkaLadowa* aboard = add(-1, -1, sailor, 30);
  cJednostkaLadowa* placed = add(3, 3, nullptr);
  g.placeLoadedLandUnits();
  EXPECT_TRUE(reserve->inReserve);
  EXPECT_EQ(reserve->commander, nullptr);
  EXPECT_EQ(hq->state, cCommander::kOnWayToHQ);
  EXPECT_EQ(hq->unit, nullptr);
  EXPECT_FALSE(aboard->inReserve);
  EXPECT_EQ(aboard->commander, sailor);
  EXPECT_EQ(g.map->getHex(3, 3)->unit, placed);

  // Two units on one hex: both errors are logged, then the process ends.
  UnitWorld w2;
  // Turns the end of the process into an exception, which the test catches itself to look at the
  // exit code.
  vsk::FatalErrorsThrow throws;
  // U0 takes the hex, then U1 and U2 each find it occupied. Two log lines for three units show
  // that placement goes through the whole list before it gives up.
  for (int i = 0; i < 3; ++i) {
    auto* u = new cJednostkaLadowa();
    u->setName(vsk::format("U%d", i));
    u->countryId = 1;
    u->hexX = 2;
    u->hexY = 2;
    w2.game->landUnits.push_back(u);
  }
  try {
    w2.game->placeLoadedLandUnits();
    ADD_FAILURE() << "placed";
  } catch (const vsk::FatalError& e) {
    EXPECT_EQ(e.exitCode(), 1);
  }
  EXPECT_EQ(w2.log.count(L"ERROR: Trying to place land unit"), 2);
  EXPECT_TRUE(w2.log.contains(L"ERROR: Trying to place land unit U2 (ID="));
}

TEST(PostLoad, PoolsShipsAndFleets) {
  UnitWorld w;
  cGra& g = *w.game;
  cFleet* fleet = w.fleet(1, 4);
  fleet->name = L"Home Fleet";
  cJednostkaMorska* cargo = w.ship(1, 44);
  cargo->id = 30;
  cargo->fleetId = 1;
  cJednostkaMorska* docked = w.ship(1, 43);
  docked->id = 7;
  docked->inReserve = true;
  auto* troops = new cJednostkaLadowa();
  troops->countryId = 1;
  troops->transporterId = 30;
  g.landUnits.push_back(troops);
  cJednostkaLadowa* queued = w.land(1, -1, -1);
  queued->inReserve = true;
  cJednostkaLotnicza* wing = w.air(1, 2, 2);
  wing->inReserve = true;

  // The ids set above become pointers here: fleetId 1 finds the fleet and transporterId 30 the
  // cargo ship. Boarding takes the troops out of landUnits and the pool takes the queued unit,
  // which together leave the list empty. The pool holds land units before air units.
  g.moveReserveNavalUnitsToPool();
  EXPECT_EQ(g.navalReservePool, (std::vector<cJednostkaMorska*>{docked}));
  g.checkFleetMembership();
  EXPECT_EQ(cargo->fleet, fleet);
  EXPECT_EQ(fleet->units, (std::vector<cJednostkaMorska*>{cargo}));
  g.boardCarriedLandUnits();
  EXPECT_EQ(troops->transporter, cargo);
  EXPECT_EQ(cargo->carriedUnit, troops);
  EXPECT_EQ(g.landUnitsOnCargoShips.size(), 1u);
  g.moveReserveLandAirUnitsToPool();
  EXPECT_EQ(g.reservePool, (std::vector<cJednostka*>{queued, wing}));
  EXPECT_TRUE(g.landUnits.empty());
  EXPECT_TRUE(g.airUnits.empty());

  // Next IDs: naval 3 on the map and 7 in the pool give 8.
  cargo->id = 3;
  g.computeNextIds();
  EXPECT_EQ(g.navalUnitIdCounter, 8);
  EXPECT_EQ(g.fleetIdCounter, 2);
  EXPECT_EQ(g.convoyIdCounter, 1);

  // A ship whose fleet does not exist ends the load.
  UnitWorld w2;
  vsk::FatalErrorsThrow throws;
  w2.ship(1, 41)->fleetId = 5;
  EXPECT_THROW(w2.game->checkFleetMembership(), vsk::FatalError);
  EXPECT_TRUE(w2.log.contains(L"belongs to fleet id=5, which is not in fleets.csv"));
  // Removes the only ship, so the counters are computed from empty lists and start at 1.
  w2.game->killOneNavalUnitOfCountry(1);
  w2.game->computeNextIds();
  EXPECT_EQ(w2.game->navalUnitIdCounter, 1);
  EXPECT_EQ(w2.game->landUnitIdCounter, 1);
}

TEST(PostLoad, UnitsWithoutStrengthAreKilled) {
  UnitWorld w;
  // Zero counts as no strength: this unit is killed like the one at -2, which makes the two log
  // lines.
  w.land(1, 1, 1)->strength = 0;
  w.land(1, 2, 2)->strength = 5;
  w.air(1, 3, 3)->strength = -2;
  w.game->killUnitsWithoutStrength(w.game->landUnits);
  w.game->killUnitsWithoutStrength(w.game->airUnits);
  EXPECT_EQ(w.game->landUnits.size(), 1u);
  EXPECT_TRUE(w.game->airUnits.empty());
  EXPECT_EQ(w.log.count(L"has negative strength. Kill"), 2);
}

TEST(PostLoad, FleetWithMostBattleshipsAndCruisers) {
  UnitWorld w;
  cFleet* f1 = w.fleet(1, 4);
  cFleet* f2 = w.fleet(1, 4);
  cFleet* far = w.fleet(1, 5);
  // Only 41 and 42 count here, and only while shoreBombardmentDone is false. So f1 scores 1
  // despite its 43, and f2 scores 1 until its 41 is released. The fleet made with 5 would win with
  // two ships if the search did not keep to 4.
  w.ship(1, 41, f1);
  w.ship(1, 43, f1);
  w.ship(1, 42, f2);
  cJednostkaMorska* done = w.ship(1, 41, f2);
  done->shoreBombardmentDone = true;
  w.ship(1, 41, far);
  w.ship(1, 41, far);
  EXPECT_EQ(w.game->findFleetWithMostShipsOfTypes(1, 4), f1);  // 1 each: the lower ID
  done->shoreBombardmentDone = false;
  w.ship(1, 42, f2);
  EXPECT_EQ(w.game->findFleetWithMostShipsOfTypes(1, 4), f2);
  // The three are the ships of f2, all of counted types by now. A mark left on f1 from the first
  // search would push the sum past three.
  int selected = 0;
  for (const cJednostkaMorska* s : w.game->navalUnits) selected += s->selected;
  EXPECT_EQ(selected, 3);
  EXPECT_EQ(w.game->findFleetWithMostShipsOfTypes(3, 4), nullptr);
}

TEST(PostLoad, QuickGameNeedsAnActiveCountryOfItsAlliance) {
  vsk::test::LogCapture log;
  vsk::FatalErrorsThrow throws;
  const fs::path scenario =
      fs::path(std::getenv("VSK_SOURCE_DIR") ? std::getenv("VSK_SOURCE_DIR") : VSK_SOURCE_DIR) / "data" /
      "scenarios" / "Europe1939";
  const auto playable = [](const fs::path& folder, int mode) { return scenarioHasPlayableCountries({folder, mode}, mode); };
  for (int mode : {3, 4, 5}) EXPECT_TRUE(playable(scenario, mode)) << mode;
  EXPECT_FALSE(playable(scenario, 0));

  std::vector<cCountry*> countries;
  loadCountries(scenario, sCountriesFileOptions{}, countries);
  // With alliance 2 inactive, mode 4 has nobody left to play while mode 5 still does, so the check
  // looks at the alliance of the chosen mode and not at whether some country is active.
  for (cCountry* c : countries)
    if (c->isMemberOfAlliance(2)) c->isActive = false;
  TempDir dir;
  writeFile(dir.path() / "countries.csv", countriesCsvText(countries, false));
  // loadCountries fills the vector with objects the caller must delete; the CSV text is already
  // written by now.
  for (cCountry* c : countries) delete c;
  EXPECT_FALSE(playable(dir.path(), 4));
  EXPECT_TRUE(playable(dir.path(), 5));
  TempDir empty;
  EXPECT_THROW(playable(empty.path(), 4), vsk::FatalError);
}

}  // namespace
