// The game object's operations over whole unit lists.
#include <gtest/gtest.h>

#include <climits>

#include "game/auto_events_source.h"
#include "units/unit.h"
#include "units/naval_rules.h"
#include "units/unit_ops_fixture.h"
#include "world/city.h"

namespace {

using unit_test::Dice;
using unit_test::UnitWorld;

std::vector<int> idsOf(const auto& list) {
  std::vector<int> ids;
  for (const auto* u : list) ids.push_back(u->id);
  return ids;
}

TEST(GameWideUnitOps, KillOneUnitAtATime) {
  UnitWorld w;
  cGra& g = *w.game;
  cJednostkaLadowa* a = w.land(3, 1, 1);
  w.land(1, 2, 2);
  cJednostkaLadowa* b = w.land(3, 3, 3);
  w.air(3, 4, 4);
  w.air(1, 5, 5);
  cJednostkaMorska* ship = w.ship(3, 41);
  cJednostkaMorska* own = w.ship(1, 41);

  // Land units: the first of the country, then the next, then none.
  const int bId = b->id;
  EXPECT_TRUE(g.killOneLandUnitOfCountry(3));
  EXPECT_EQ(g.map->getHex(1, 1)->unit, nullptr);
  EXPECT_EQ(g.landUnits.size(), 2u);
  EXPECT_EQ(g.landUnits.back()->id, bId);
  (void)a;
  EXPECT_TRUE(g.killOneLandUnitOfCountry(3));
  EXPECT_FALSE(g.killOneLandUnitOfCountry(3));
  EXPECT_EQ(g.landUnits.size(), 1u);

  EXPECT_TRUE(g.killOneAirUnitOfCountry(3));
  EXPECT_FALSE(g.killOneAirUnitOfCountry(3));
  EXPECT_EQ(g.airUnits.size(), 1u);

  // A carried unit dies with its ship.
  for (int shipType : {44, 45}) {
    cJednostkaMorska* carrier = w.ship(3, shipType);
    auto* cargo = new cJednostkaLadowa();
    cargo->countryId = 3;
    cargo->setType(0);
    cargo->transporter = carrier;
    carrier->carriedUnit = cargo;
    auto& list = shipType == 44 ? g.landUnitsOnCargoShips : g.landUnitsOnAmphibiousShips;
    list.push_back(cargo);
    const std::size_t ships = g.navalUnits.size();
    EXPECT_TRUE(shipType == 44 ? g.killOneCarriedUnitOfCountry(3) : g.killOneCarriedUnitOfCountry2(3));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(g.navalUnits.size(), ships - 1);
    EXPECT_FALSE(shipType == 44 ? g.killOneCarriedUnitOfCountry(3) : g.killOneCarriedUnitOfCountry2(3));
  }

  EXPECT_TRUE(g.killOneNavalUnitOfCountry(3));
  EXPECT_FALSE(g.killOneNavalUnitOfCountry(3));
  EXPECT_EQ(g.navalUnits.size(), 1u);
  EXPECT_EQ(g.navalUnits.front(), own);
  (void)ship;
}

TEST(GameWideUnitOps, ReservePoolsLoseOneCountryAndKeepTheOrder) {
  UnitWorld w;
  cGra& g = *w.game;
  for (int country : {1, 3, 2, 3, 1}) {
    auto* u = country == 2 ? static_cast<cJednostka*>(new cJednostkaLotnicza()) : new cJednostkaLadowa();
    u->countryId = country;
    u->inReserve = true;
    g.reservePool.push_back(u);
    auto* s = new cJednostkaMorska();
    s->countryId = country;
    s->id = static_cast<int>(g.navalReservePool.size()) + 1;
    g.navalReservePool.push_back(s);
  }
  const std::vector<int> before = idsOf(g.reservePool);
  g.removeQueuedLandAirUnitsOfCountry(3);
  EXPECT_EQ(idsOf(g.reservePool), (std::vector<int>{before[0], before[2], before[4]}));
  g.removeQueuedNavalUnitsOfCountry(1);
  EXPECT_EQ(idsOf(g.navalReservePool), (std::vector<int>{2, 3, 4}));
  g.removeQueuedLandAirUnitsOfCountry(9);  // nobody: nothing changes
  EXPECT_EQ(g.reservePool.size(), 3u);
}

TEST(GameWideUnitOps, EventEffectivenessByTerritoryAndArea) {
  UnitWorld w;
  cGra& g = *w.game;
  // Countries 1 and 2 are Axis (group 1), country 3 the Allies (group 2).
  cJednostkaLadowa* axisIn = w.land(1, 2, 2);
  cJednostkaLadowa* allyIn = w.land(2, 3, 3);
  cJednostkaLadowa* alliesIn = w.land(3, 4, 4);
  cJednostkaLadowa* axisOut = w.land(1, 8, 8);
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 6; ++y) g.map->getHex(x, y)->originalOwner = 3;

  g.changeEventEffectivenessInTerritory(3, 1, -10);
  g.changeEventEffectivenessInTerritory(3, 1, -5);  // values add up
  EXPECT_EQ(axisIn->eventsEffect, -15);
  EXPECT_EQ(allyIn->eventsEffect, -15);
  EXPECT_EQ(alliesIn->eventsEffect, 0);
  EXPECT_EQ(axisOut->eventsEffect, 0);

  struct Case {
    int x1, y1, x2, y2, group;
    std::vector<int> expected;  // axisIn, allyIn, alliesIn, axisOut after +1
  };
  const Case cases[] = {
      {0, 0, 11, 9, 1, {1, 1, 0, 1}},
      {3, 3, 8, 8, 1, {0, 1, 0, 1}},   // bounds inclusive
      {4, 4, 4, 4, 2, {0, 0, 1, 0}},
      {8, 0, 2, 9, 1, {0, 0, 0, 0}},   // X1 > X2: nothing
      {0, 0, 11, 9, 4, {0, 0, 0, 0}},  // no neutral units
  };
  for (const Case& c : cases) {
    for (cJednostkaLadowa* u : {axisIn, allyIn, alliesIn, axisOut}) u->eventsEffect = 0;
    g.changeEventEffectivenessInArea(c.x1, c.y1, c.x2, c.y2, c.group, 1);
    EXPECT_EQ((std::vector<int>{axisIn->eventsEffect, allyIn->eventsEffect, alliesIn->eventsEffect,
                                axisOut->eventsEffect}),
              c.expected)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
  // Sums stop at the end of what the saved unit holds.
  axisIn->eventsEffect = unit_limits::kMaxCounter - 1;
  g.changeEventEffectivenessInArea(2, 2, 2, 2, 1, INT_MAX);
  EXPECT_EQ(axisIn->eventsEffect, unit_limits::kMaxCounter);
}

// Sea nodes 1, 2 (linked both ways) and 3 (no edge).
struct ShipsAtNodes : UnitWorld {
  ShipsAtNodes() {
    for (int i = 0; i < 3; ++i) game->seaGraph.addNode(sWezelGrafuMorz{});
    game->seaGraph.addEdge(1, sSeaEdge{2});
    game->seaGraph.addEdge(2, sSeaEdge{1});
  }
};

TEST(GameWideUnitOps, CollectShipsAtANode) {
  struct Case {
    const char* what;
    int joinChance;
    int current;      // current country, 0 none
    std::vector<int> rolls;
    int expectedShips;
    int expectedTransports;
  };
  // Ships at node 1: country 1 cruiser, country 2 cargo, country 3 battleship;
  // a country 1 ship without a fleet; a country 1 ship at node 3.
  const Case cases[] = {
      {"join chance 0", 0, 1, {1, 1}, 0, 0},
      {"all join", 100, 1, {100, 100}, 2, 1},
      {"rolls above the chance", 50, 1, {51, 50}, 1, 1},
      {"no current country: own ships only", 100, 0, {100}, 1, 0},
  };
  for (const Case& c : cases) {
    ShipsAtNodes w;
    w.setRule(unit_rules::kAttackingShipJoinChance, c.joinChance);
    cGra& g = *w.game;
    g.temp.currentCountry = c.current ? g.countries[static_cast<std::size_t>(c.current - 1)] : nullptr;
    w.ship(1, 42, w.fleet(1, 1))->hp = 4;
    w.ship(2, 44, w.fleet(2, 1))->hp = 6;
    w.ship(3, 41, w.fleet(3, 1));
    w.ship(1, 41);
    w.ship(1, 41, w.fleet(1, 3));
    std::vector<Dice::Roll> rolls;
    for (int r : c.rolls) rolls.push_back({r, 1, 100});
    Dice d(rolls);
    std::list<cJednostkaMorska*> out{g.navalUnits.back()};
    int transports = 99;
    const float power = g.collectAlliedShipsAtNode(1, 1, out, transports);
    EXPECT_EQ(static_cast<int>(out.size()), c.expectedShips) << c.what;
    EXPECT_EQ(transports, c.expectedTransports) << c.what;
    float sum = 0;
    for (const cJednostkaMorska* s : out) sum += s->getPowerRating();
    EXPECT_EQ(power, sum) << c.what;
    EXPECT_EQ(d.used(), c.rolls.size()) << c.what;
  }

  // Enemies: at the node or one open edge away, at war with the country.
  ShipsAtNodes w;
  cGra& g = *w.game;
  w.setRule(unit_rules::kDefendingShipJoinChance, 100);
  // Power ratings at navy level 1: half the mean of the damage range
  // (battleship (12 + 28) / 2 x 0.5 = 10, cruiser (5 + 8) / 2 x 0.5 = 3).
  cCountry& enemy = *g.countries[2];
  enemy.setTechLevel(kTechNavy, 1);
  enemy.rules.setIntAt(naval_rules::minimalDamageSlot(41), 12);
  enemy.rules.setIntAt(naval_rules::maximalDamageSlot(41), 28);
  enemy.rules.setIntAt(naval_rules::minimalDamageSlot(42), 5);
  enemy.rules.setIntAt(naval_rules::maximalDamageSlot(42), 8);
  w.ship(3, 41, w.fleet(3, 2));  // next node, open edge
  w.ship(3, 43, w.fleet(3, 3));  // no edge
  w.ship(2, 41, w.fleet(2, 1));  // not at war
  w.ship(3, 42, w.fleet(3, 1));
  std::list<cJednostkaMorska*> out;
  {
    Dice d({{100, 1, 100}, {100, 1, 100}});
    EXPECT_EQ(g.collectEnemyShipsAtNode(1, 1, out), 13.0f);
    EXPECT_EQ(out.size(), 2u);
  }
  // A node outside the graph collects nothing and draws nothing.
  Dice none({});
  int transports = 5;
  EXPECT_EQ(g.collectEnemyShipsAtNode(1, 7, out), 0.0f);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(g.collectAlliedShipsAtNode(3, 0, out, transports), 0.0f);
  EXPECT_EQ(transports, 0);
}

TEST(GameWideUnitOps, CountryWindUp) {
  UnitWorld w;
  cGra& g = *w.game;
  cCommander* mine = w.commander(1, 3, 0, 1);
  cCommander* other = w.commander(2, 1, 0, 1);
  mine->state = other->state = cCommander::kAssigned;
  g.detachCommandersOfCountry(3);
  EXPECT_EQ(mine->state, cCommander::kNotAssigned);
  EXPECT_EQ(other->state, cCommander::kAssigned);

  const int types[] = {0, 1, 2, 3, 4};
  const int expected[] = {1, 1, 3, 3, 4};
  for (int i = 0; i < 5; ++i) {
    vsk::test::addCity(g, i, 0, types[i], 0, 0);
    g.map->getHex(i, 0)->originalOwner = 3;
  }
  vsk::test::addCity(g, 0, 5, cCity::kSupply, 0, 0);  // another original owner
  g.markCitiesOfOriginalOwner(3);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(g.cities[static_cast<std::size_t>(i)]->type, expected[i]) << i;
  EXPECT_EQ(g.cities[5]->type, cCity::kSupply);

  cCommander named;
  named.setName(std::wstring(150, L'x'));
  EXPECT_EQ(named.name.size(), 99u);
}

TEST(GameWideUnitOps, AutoEventsTakeTheGreatestChance) {
  struct Events : cAutoEventsList {
    std::vector<sAutoEventChoices> list;
    std::vector<sAutoEventChoices> automaticEvents() const override { return list; }
  };
  struct Repo : cAutoEventsSink {
    std::vector<std::pair<int, int>> entries;
    bool add(int e, int o) override {
      entries.emplace_back(e, o);
      return true;
    }
  };
  Events events;
  events.list = {
      {10, {{1, 20}, {2, 50}, {3, 30}}},
      {11, {{1, 40}, {2, 40}}},     // tie: the first
      {12, {{5, -1}, {6, -1}}},     // none given: the first
      {13, {{7, -5}, {8, -2}}},     // negatives compare too
      {14, {}},                     // no option: nothing entered
  };
  Repo repo;
  UnitWorld w;
  w.game->registerAutoEvents(events, repo);
  EXPECT_EQ(repo.entries, (std::vector<std::pair<int, int>>{{10, 2}, {11, 1}, {12, 5}, {13, 8}}));
}

}  // namespace
