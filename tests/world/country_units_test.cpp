// A country's queries and mass operations over its units and cities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fatal.h"
#include "sea_world_fixture.h"
#include "support/world_picture.h"
#include "units/fleet.h"
#include "world/country/commander.h"
#include "world/sea_graph.h"

namespace {

using vsk::test::WorldPicture;

// ASSERT_TRUE returns from the function it stands in, so this must be void. A key that is not
// found fails the test and writes nothing, but the caller carries on.
void setRule(cConsts& rules, const std::string& key, float v) {
  auto ref = rules.find(key);
  ASSERT_TRUE(ref) << key;
  // The value is written in the type the rule was declared with; an integer rule loses any
  // fraction.
  if (ref->type == cConsts::kFloat)
    ref->slot.setFloat(v);
  else
    ref->slot.setInt(static_cast<int>(v));
}

// Fighter range 4 for country 1 (aircraft level 2: 2.0 x 2).
void setAirRules(cCountry& c) {
  c.techLevel[kTechAircraft] = 2;
  setRule(c.rules, "RangesMultiplierOfAirUnits/OnTechnologyLevels[2]", 2.0f);
  setRule(c.rules, "RangesBasicValue/FightersIntercept", 2);
  // Half of this 20 is the strength an interceptor has to exceed.
  setRule(c.rules, "MaximumStrengthOfAirUnits/UnitType20", 20);
  setRule(c.rules, "CarrierAirStrike/MinimumStrengthToExecuteAttack", 5);
}

// The strip runs from x = 0 to 7: hexes 0..2 belong to country 1, 3..6 to country 2, and 7 is sea.
// Country 3 has no land. Only country 1 gets the air rules, so the cover and interceptor queries
// are asked of it.
class CountryUnits : public ::testing::Test {
 protected:
  // Countries 1 and 3 allied (alliance 1), 2 their enemy; a land strip with
  // a sea hex of node 7 at the end.
  WorldPicture w{{{.alliance = 1}, {.alliance = 2}, {.alliance = 1}}, "p1 p1 p1 p2 p2 p2 p2 ~#7\n"};
  void SetUp() override {
    w.war(1, 2);
    w.war(3, 2);
    setAirRules(w.country(1));
  }
  cJednostkaLotnicza* fighter(int country, int x, int strength) {
    auto* u = w.addAirUnit(country, x, 0);
    u->strength = strength;
    return u;
  }
};

TEST_F(CountryUnits, AirCoverAndSuperiorityRatio) {
  EXPECT_EQ(w.country(1).getAirCoverRange(), 4);
  // Without enemy cover there is nothing to divide by, and -1 marks that case.
  EXPECT_FLOAT_EQ(w.country(1).getAirSuperiorityRatio(2, 0), -1.0f);  // no enemy cover
  fighter(1, 0, 10);
  fighter(3, 1, 20);  // an ally's fighter counts
  fighter(1, 7, 50);  // out of range
  fighter(2, 5, 20);
  w.addAirUnit(2, 4, 0, unit_type::kTacticalBomber)->strength = 40;  // not a fighter
  // Seen from x = 2 the own fighter is 2 hexes away and the ally's 1, which adds up to 10 + 20 =
  // 30. The one at x = 7 is 5 away, beyond the range of 4.
  EXPECT_EQ(w.country(1).getOwnAirCover(2, 0), 30);
  EXPECT_EQ(w.country(1).getEnemyAirCover(2, 0), 20);
  // 30 against 20 gives 1.5; counting the bomber's 40 as well would give 0.5.
  EXPECT_FLOAT_EQ(w.country(1).getAirSuperiorityRatio(2, 0), 1.5f);
}

TEST_F(CountryUnits, EnemyCarriersCoverEverySeaHexWithANode) {
  cJednostkaMorska* strong = w.addNavalUnit(2, unit_type::kCarrier);
  strong->hp = 8;
  w.addNavalUnit(2, unit_type::kCarrier)->hp = 4;  // below the minimum
  w.addNavalUnit(3, unit_type::kCarrier)->hp = 9;  // not an enemy
  // Only the carrier with 8 points passes both the minimum of 5 and the enemy check, so neither
  // the 4 nor the 9 is added.
  EXPECT_EQ(w.country(1).getEnemyAirCover(7, 0), 8);
}

TEST_F(CountryUnits, InterceptorNeedsMoreThanHalfStrengthAndTiesKeepTheFirst) {
  struct Case {
    std::vector<int> strengths;
    int expected;  // index of the interceptor, -1 none
  };
  // Half of 20 is refused; one more is accepted; equal power keeps the first.
  const Case cases[] = {{{10}, -1}, {{11}, 0}, {{11, 12}, 1}, {{12, 12}, 0}};
  for (const Case& c : cases) {
    // Each case gets a new world, since fighters left from an earlier case would compete with its
    // own.
    WorldPicture p({{.alliance = 1}, {.alliance = 2}}, "p1 p1 p1\n");
    setAirRules(p.country(1));
    std::vector<cUnit*> units;
    for (int s : c.strengths) {
      auto* u = p.addAirUnit(1, 0, 0);
      u->strength = s;
      units.push_back(u);
    }
    // Until air units bring their ranges every fighter reaches its own hex.
    cUnit* found = p.country(1).findInterceptor(0, 0);
    EXPECT_EQ(found, c.expected < 0 ? nullptr : units[static_cast<std::size_t>(c.expected)]);
  }
}

TEST_F(CountryUnits, MainCityAndLostCities) {
  cCity* normal = w.addCity(0, 0, cCity::kNormal, 5, 50);
  EXPECT_EQ(w.country(1).getMainCity(), normal);
  cCity* supply = w.addCity(1, 0, cCity::kSupply, 0, 5);
  w.addCity(2, 0, cCity::kResources, 9, 90);
  // The supply city wins although the resources city has the higher numbers, so the type of city
  // decides before its values do.
  EXPECT_EQ(w.country(1).getMainCity(), supply);
  EXPECT_EQ(w.country(3).getMainCity(), nullptr);

  // Country 1 holds a normal city of 5 victory points.
  EXPECT_FALSE(w.country(1).hasLostAllCities());
  w.hex(0, 0).controller = 2;  // occupied: it no longer counts
  // Country 1 still controls the supply city at x = 1 and the resources city at x = 2, yet the
  // answer is true: those two do not count as cities left.
  EXPECT_TRUE(w.country(1).hasLostAllCities());
  w.country(1).politicalStrength = -1;
  EXPECT_FALSE(w.country(1).hasLostAllCities());
  // Set back to 0, where the answer was true before, so that the following false can only come
  // from the peace.
  w.country(1).politicalStrength = 0;
  w.relations.endAllWars(1);
  EXPECT_FALSE(w.country(1).hasLostAllCities());  // at peace
}

TEST_F(CountryUnits, CountsByTypeInBothOrdersSkipUnknownTypes) {
  w.addLandUnit(1, 0, 0, unit_type::kArmouredCorps);
  w.addLandUnit(1, 1, 0, unit_type::kMulberry);
  w.addAirUnit(1, -1, -1, unit_type::kStrategicBomber);
  w.addNavalUnit(1, unit_type::kCruiser);
  w.addNavalUnit(2, unit_type::kCruiser);
  auto* queued = new vsk::test::PictureAirUnit(w);
  queued->countryId = 1;
  queued->setType(unit_type::kFighter);
  w.reservePool.push_back(queued);
  sUnitTypeCounts counts;
  // A leftover value shows that counting clears the table first instead of adding to it.
  counts.typeOrder[0][0] = 99;
  w.country(1).countUnitsByType(counts);
  EXPECT_EQ(counts.typeOrder[0][0], 0);
  // The second index is 0 for units in play and 1 for those queued in the reserve. In type order
  // land takes 0..6, air 7..9 and naval 10..15, so type 22 is at 9 and type 42 at 12. Display
  // order lists air from 22 down, which puts the fighter at 9.
  EXPECT_EQ(counts.displayOrder[5][0], 1);
  EXPECT_EQ(counts.typeOrder[5][0], 1);
  EXPECT_EQ(counts.displayOrder[7][0], 1);  // type 22 first among air
  EXPECT_EQ(counts.typeOrder[9][0], 1);
  EXPECT_EQ(counts.displayOrder[10][0], 1);  // type 42 first among naval
  EXPECT_EQ(counts.typeOrder[12][0], 1);
  EXPECT_EQ(counts.displayOrder[9][1], 1);  // the queued fighter
  EXPECT_EQ(counts.typeOrder[7][1], 1);
  int total = 0;
  for (auto& pair : counts.typeOrder) total += pair[0] + pair[1];
  // The corps, bomber, cruiser and queued fighter make 4. The Mulberry has no slot and the other
  // cruiser belongs to country 2.
  EXPECT_EQ(total, 4);
}

TEST_F(CountryUnits, TransportPointsAddTheCargoOfCargoShips) {
  w.country(1).transportPoints = 5;
  w.country(1).transportPointsInConvoys = 2;
  setRule(w.country(1).rules, "SeaTransportCost/UnitType4", 7);
  cJednostkaMorska* ship = w.addNavalUnit(1, unit_type::kCargoShip);
  auto* cargo = w.addLandUnit(1, -1, -1, unit_type::kArmouredDivision);
  ship->carriedUnit = cargo;
  w.addNavalUnit(1, unit_type::kCargoShip);  // empty: adds nothing
  // 5 points, 2 in convoys and 7 for the division on board make 14. Once the cargo has no cost key
  // it adds nothing, which leaves 7.
  EXPECT_EQ(w.country(1).getTotalTransportPoints(), 14);
  cargo->type = unit_type::kMulberry;  // no key for it
  EXPECT_EQ(w.country(1).getTotalTransportPoints(), 7);
}

TEST_F(CountryUnits, KillAllLoopsEndEvenWhenAKillFails) {
  w.addLandUnit(1, 0, 0);
  w.addLandUnit(2, 4, 0);
  w.addLandUnit(1, 1, 0);
  w.addAirUnit(1, 2, 0);
  w.country(1).killAllLandUnits();
  EXPECT_EQ(w.landUnits.size(), 1u);
  // Killing land units must not touch the air unit; country 2's land unit is the one still counted
  // above.
  EXPECT_EQ(w.airUnits.size(), 1u);
  w.country(1).killAllAirUnits();
  EXPECT_TRUE(w.airUnits.empty());

  // A host whose kill reports success without removing anything.
  struct StuckWorld : WorldPicture {
    using WorldPicture::WorldPicture;
    bool killOneNavalUnitOfCountry(int) override {
      ++calls;
      return true;
    }
    int calls = 0;
  } stuck({{}}, "p1\n");
  stuck.addNavalUnit(1);
  stuck.addNavalUnit(1);
  stuck.country(1).killAllNavalUnits();
  // The loop is bounded by the two units present at its start. One that ran until no unit was left
  // would never end here.
  EXPECT_EQ(stuck.calls, 2);
}

TEST_F(CountryUnits, FreezeLevelsTouchOnlyFrozenUnits) {
  auto* frozen = w.addLandUnit(1, 0, 0);
  auto* free = w.addLandUnit(1, 1, 0);
  frozen->freezeTime = 2;
  // The new level replaces the 2 of the frozen unit and must not freeze the other one.
  w.country(1).setFreezeLevelOfFrozenUnits(3);
  EXPECT_EQ(frozen->freezeTime, 3);
  EXPECT_EQ(free->freezeTime, 0);
  w.country(1).unfreezeAllUnits();
  EXPECT_EQ(frozen->freezeTime, 0);
}

TEST_F(CountryUnits, AirUnitsOnAHostileBaseGoToTheReserveWithTheirCommanderSentHome) {
  // Country 3 gives its air units to 2, at war with 1, whose land they stand on.
  auto* based = w.addAirUnit(3, 0, 0);
  // Stands on country 2's own land, so it changes hands without leaving its hex.
  auto* safe = w.addAirUnit(3, 4, 0);
  cCommander general;
  general.assignUnit(based);
  // The link is stored on both sides, in the commander and in the unit, and the checks below
  // expect both to be cleared.
  based->commander = &general;
  general.state = cCommander::kAssigned;
  w.country(3).transferAirUnitsTo(9);  // no such country: ignored
  EXPECT_EQ(based->countryId, 3);
  w.country(3).transferAirUnitsTo(2);
  EXPECT_EQ(based->countryId, 2);
  EXPECT_EQ(safe->countryId, 2);
  EXPECT_TRUE(based->inReserve);
  EXPECT_EQ(based->hexX, -1);
  EXPECT_EQ(w.hex(0, 0).unit, nullptr);
  EXPECT_EQ(general.state, cCommander::kOnWayToHQ);
  EXPECT_EQ(general.unit, nullptr);
  EXPECT_EQ(based->commander, nullptr);
  EXPECT_EQ(w.hex(4, 0).unit, safe);
  ASSERT_EQ(w.reservePool.size(), 1u);
  EXPECT_EQ(w.reservePool[0], based);
}

TEST_F(CountryUnits, NavalTransferTakesFleetsShipsCargoAndQueue) {
  cFleet fleet;
  fleet.countryId = 1;
  w.fleets.push_back(&fleet);
  cJednostkaMorska* ship = w.addNavalUnit(1, unit_type::kCargoShip);
  auto* cargo = w.addLandUnit(1, -1, -1);
  // The cargo has no hex of its own and is tied to its ship only by this pointer. If it kept its
  // old country, the ship would carry a foreign unit.
  ship->carriedUnit = cargo;
  auto* queued = new cJednostkaMorska();
  queued->countryId = 1;
  // Queued ships sit in a pool of their own, so a transfer that went through the ships in play
  // alone would miss this one.
  w.navalReservePool.push_back(queued);
  w.country(1).transferNavalUnitsTo(3);
  EXPECT_EQ((std::vector<int>{fleet.countryId, ship->countryId, cargo->countryId, queued->countryId}),
            (std::vector<int>{3, 3, 3, 3}));
}

TEST_F(CountryUnits, MakePeaceSendsUnitsOnHostileLandHome) {
  w.hex(3, 0).controller = 1;  // 1 occupies a hex of 2
  auto* occupier = w.addLandUnit(1, 3, 0);
  auto* raider = w.addLandUnit(2, 2, 0);
  auto* home = w.addLandUnit(1, 1, 0);
  w.country(1).makePeace(true);
  // Control of the occupied hex goes back to country 2, its owner on the strip.
  EXPECT_EQ(w.hex(3, 0).controller, 2);
  EXPECT_TRUE(occupier->inReserve);
  // The other side's unit on country 1's land is withdrawn too, although the call was made on
  // country 1.
  EXPECT_TRUE(raider->inReserve);
  EXPECT_FALSE(home->inReserve);
  EXPECT_FALSE(w.relations.isAtWar(1, 2));
  EXPECT_EQ(w.country(1).alliance, 0);

  // At peace nothing changes, not even the alliance.
  w.relations.endAllWars(3);
  // This hex belongs to country 1, so a peace that went ahead would have handed it back.
  w.hex(0, 0).controller = 3;
  w.country(3).makePeace(true);
  EXPECT_EQ(w.country(3).alliance, 1);
  EXPECT_EQ(w.hex(0, 0).controller, 3);
}

}  // namespace
