// Sea transport: boarding a new cargo or amphibious ship in a new fleet, and
// putting carried units back on their ships after loading.
#include <gtest/gtest.h>

#include "core/fatal.h"
#include "units/air_fixture.h"
#include "units/fleet.h"
#include "world/map.h"

namespace air_test {
namespace {

// Country 1 has land beside sea zone 1, ten points in each transport pool and named ship types.
// The tests can therefore predict the points, strength, IDs and names that a boarding produces.
struct Harbour : AirWorld {
  Harbour() : AirWorld("p1 p1 ~#1", {1}) {
    seaZones(1);
    // The two costs differ so that a charge to the wrong pool shows: a cargo ship leaves 10 - 3 =
    // 7 transport points, an amphibious ship 10 - 5 = 5 amphibious points.
    rule("SeaTransportCost/UnitType4", 3);
    rule("AmphibiousInvasionCost/UnitType4", 5);
    // A new ship takes its type's maximum strength as both hp and maxHp, 7 for the cargo ship and
    // 9 for the landing ship.
    rule("MaximumStrengthOfNavalUnits/UnitType44", 7);
    rule("MaximumStrengthOfNavalUnits/UnitType45", 9);
    country(1).transportPoints = 10;
    country(1).amphibiousPoints = 10;
    country(1).setUnitTypeName(cCountry::unitTypeSlot(44), L"Transport");
    country(1).setUnitTypeName(cCountry::unitTypeSlot(45), L"Landing ship");
    game.navalUnitIdCounter = 41;  // the next IDs
    game.fleetIdCounter = 8;
  }
};

// Each row gives both pools after boarding, so it also checks that the pool of the other ship type
// stays at 10.
TEST(SeaTransportTest, BoardingBookkeepingForBothShipTypes) {
  struct Case {
    int shipType;
    int stp, aip, hp;
    const wchar_t* shipName;
    const wchar_t* fleetName;
  };
  const Case cases[] = {
      {unit_type::kCargoShip, 7, 10, 7, L"#41 Panzer Transport", L"fleet_transporter_#8"},
      {unit_type::kAmphibiousShip, 10, 5, 9, L"#41 Panzer Landing ship", L"fleet_amphibious_#8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shipType);
    // Boarding spends points and advances the ID counters, so each case needs its own world to get
    // ship 41 and fleet 8 again.
    Harbour w;
    auto* u = w.land(1, 1, 0, 6, unit_type::kArmouredDivision);
    u->name = L"Panzer";
    cFleet* fleet = u->loadOntoNewFleet(c.shipType, 1, 3);
    ASSERT_NE(fleet, nullptr);
    EXPECT_EQ(w.country(1).transportPoints, c.stp);
    EXPECT_EQ(w.country(1).amphibiousPoints, c.aip);
    ASSERT_EQ(w.game.navalUnits.size(), 1u);
    cJednostkaMorska* ship = w.game.navalUnits.front();
    EXPECT_EQ(ship->id, 41);
    EXPECT_EQ(w.game.navalUnitIdCounter, 42);
    EXPECT_EQ(ship->type, c.shipType);
    EXPECT_EQ(ship->hp, c.hp);
    EXPECT_EQ(ship->maxHp, c.hp);
    EXPECT_EQ(ship->name, c.shipName);
    EXPECT_EQ(ship->carriedUnit, u);
    EXPECT_TRUE(ship->canBeRepaired);
    EXPECT_EQ(ship->fleet, fleet);
    EXPECT_EQ(fleet->id, 8);
    EXPECT_EQ(fleet->seaNodeId, 1);
    // The new fleet counts as having moved and starts inactive, so boarding uses up its movement.
    EXPECT_TRUE(fleet->hasMoved);
    EXPECT_FALSE(fleet->isActive);
    EXPECT_EQ(fleet->name, c.fleetName);
    EXPECT_EQ(w.game.fleets.back(), fleet);
    // Ship and unit point at each other, and both links must be set together. The unit also leaves
    // the map: its coordinates become -1 and the hex gives up its pointer.
    EXPECT_EQ(u->transporter, ship);
    EXPECT_EQ(u->hexX, -1);
    EXPECT_EQ(u->hexY, -1);
    EXPECT_EQ(u->visibility, 0);
    EXPECT_EQ(w.hex(1, 0).unit, nullptr);
    EXPECT_TRUE(w.game.landUnits.empty());
    // A carried unit moves from landUnits to the list for its ship's type, so it must be in
    // exactly one of them.
    const auto& carried =
        c.shipType == unit_type::kCargoShip ? w.game.landUnitsOnCargoShips : w.game.landUnitsOnAmphibiousShips;
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(carried.front(), u);
  }
}

// The full name would have 4 + 99 + 10 = 113 characters, from "#41 ", the unit's name and "
// Transport". The cut applies to the whole name, not just to the unit's part.
TEST(SeaTransportTest, LongNamesAreCutTo99Characters) {
  Harbour w;
  auto* u = w.land(1, 1, 0, 6, unit_type::kArmouredDivision);
  u->name = std::wstring(99, L'n');
  u->loadOntoNewFleet(unit_type::kCargoShip, 1, 0);
  EXPECT_EQ(w.game.navalUnits.front()->name.size(), 99u);
}

// Fatal errors are turned into exceptions here, so that the bad cases can be checked without
// ending the test run.
TEST(SeaTransportTest, LoadIntoRoundTripAndItsFatalCases) {
  vsk::FatalErrorsThrow fatal;
  Harbour w;
  auto* ship = new cJednostkaMorska();
  ship->setType(unit_type::kAmphibiousShip);
  ship->id = 12;
  w.game.navalUnits.push_back(ship);
  auto* u = new cJednostkaLadowa();
  u->setType(0);
  u->countryId = 1;
  // Only the ID is set, as loadInto looks the ship up among navalUnits and fills in the pointers
  // on both sides itself.
  u->transporterId = 12;
  // Reserve and visibility start at values that loadInto has to clear, otherwise the checks below
  // would pass without it doing anything.
  u->inReserve = true;
  u->visibility = 6;
  u->loadInto();
  EXPECT_EQ(ship->carriedUnit, u);
  EXPECT_EQ(u->transporter, ship);
  EXPECT_FALSE(u->inReserve);
  EXPECT_EQ(u->hexX, -1);
  EXPECT_EQ(u->visibility, 0);
  ASSERT_EQ(w.game.landUnitsOnAmphibiousShips.size(), 1u);

  // A second unit naming the same ship, a ship that does not exist and a
  // warship are data errors.
  auto* other = new cJednostkaLadowa();
  // Ship 12 already carries the first unit, and a ship holds one unit at most.
  other->transporterId = 12;
  EXPECT_THROW(other->loadInto(), vsk::FatalError);
  other->transporterId = 99;
  EXPECT_THROW(other->loadInto(), vsk::FatalError);
  EXPECT_TRUE(w.log.contains(L"Land unit " + other->name + L" (ID=" + std::to_wstring(other->id) +
                             L") is carried by ship ID 99, which does not exist"));
  auto* cruiser = new cJednostkaMorska();
  cruiser->setType(unit_type::kCruiser);
  cruiser->id = 13;
  w.game.navalUnits.push_back(cruiser);
  other->transporterId = 13;
  EXPECT_THROW(other->loadInto(), vsk::FatalError);
  // Each load of this unit threw, so the test still has to free it.
  delete other;
}

}  // namespace
}  // namespace air_test
