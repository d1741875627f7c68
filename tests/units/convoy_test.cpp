#include "units/convoy.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/gra.h"
#include "world/city.h"
#include "world/country/country.h"

namespace {

TEST(Convoys, SupplyConvoysBetweenPorts) {
  cGra game;
  for (int id = 1; id <= 2; ++id) {
    auto* c = new cCountry();
    c->id = id;
    c->rules.setIntAt(407, 20);  // maximum supply
    game.countries.push_back(c);
  }
  cCity port, otherPort, inland;
  port.type = cCity::kPort;
  otherPort.type = cCity::kSupplyPort;
  otherPort.supplyByCountry = {5, 30};
  inland.type = cCity::kNormal;

  cConvoysManager& m = *game.convoys;
  m.addSupplyConvoy(&port, &inland, 1);  // not a port: nothing
  EXPECT_FALSE(m.hasConvoyTo(&inland, 1));
  m.addSupplyConvoy(&port, &otherPort, 1);
  m.addSupplyConvoy(&port, &otherPort, 2);
  ASSERT_EQ(m.getConvoys(1).size(), 1u);
  EXPECT_EQ(m.getConvoys(1)[0]->value, 15);  // 20 - 5
  EXPECT_EQ(m.getConvoys(2)[0]->value, 0);   // already above the maximum
  EXPECT_EQ(m.getConvoys(2)[0]->id, 2);      // IDs from the game's counter
  EXPECT_TRUE(m.hasConvoyTo(&otherPort, 1));
  EXPECT_FALSE(m.hasConvoyTo(&port, 1));
  m.removeFirstConvoy(1);
  EXPECT_FALSE(m.hasConvoyTo(&otherPort, 1));
  m.removeFirstConvoy(1);  // none left: nothing
  m.removeFirstConvoy(9);  // no such country: nothing
  EXPECT_TRUE(m.getConvoys(9).empty());

  // A maximum and a supply at the ends of the int range: the gap stops at
  // the most convoys.csv takes.
  game.countries[0]->rules.setIntAt(407, std::numeric_limits<int>::max());
  otherPort.supplyByCountry = {std::numeric_limits<int>::min(), 30};
  m.addSupplyConvoy(&port, &otherPort, 1);
  ASSERT_EQ(m.getConvoys(1).size(), 1u);
  EXPECT_EQ(m.getConvoys(1)[0]->value, 1'000'000'000);
}

}  // namespace
