// The computer player's fleets: the patrol list, the superiority test, the
// escorts and the landing, carriers, the spreading of ships over the patrol
// zones and the unloading of transport fleets.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "ai/ai_world.h"
#include "framework/random.h"
#include "game/gra.h"
#include "game/sim.h"
#include "support/europe1939.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/naval_rules.h"
#include "units/unit_rules.h"
#include "world/map.h"
#include "world/sea_graph.h"

namespace ai_test {
namespace {

// Every draw gives the lowest value; counts the draws.
struct FleetsLowDraws : vsk::DrawSource {
  int draws = 0;
  FleetsLowDraws() { vsk::setDrawSource(this); }
  ~FleetsLowDraws() override { vsk::setDrawSource(nullptr); }
  int nextDraw() override {
    ++draws;
    return 0;
  }
};

// Country 1 (Axis) at war with 2; 3 is neutral. Sea on the top row, land
// below: 1 holds the first three columns, 2 the last two.
struct FleetsWorld : AiWorld {
  FleetsWorld()
      : AiWorld("~  ~  ~  ~  ~\n"
                "p1 p1 p1 p2 p2\n"
                "p1 p1 p1 p2 p2\n",
                {2, 1, 0}) {
    war(1, 2);
    game.seaGraph.setMap(game.map);
    game.convoys->setCountryCount(3);
    for (cCountry* c : game.countries) {
      c->rules.setIntAt(unit_rules::kAttackingShipJoinChance, 100);
      c->rules.setIntAt(unit_rules::kDefendingShipJoinChance, 100);
      for (int t = 40; t <= 45; ++t) {
        c->rules.setIntAt(naval_rules::minimalDamageSlot(t), 10);
        c->rules.setIntAt(naval_rules::maximalDamageSlot(t), 10);
      }
    }
  }
  void link(int a, int b) {
    game.seaGraph.addEdge(a, {b});
    game.seaGraph.addEdge(b, {a});
  }
  auto& patrols(int id) { return country(id).aiData.SeaZonesToPatrol; }
};

using Patrols = std::list<std::pair<int, int>>;

TEST(AiFleets, CoastalDefenceRollsOncePerBorderingZone) {
  FleetsWorld w;
  const int z1 = w.zone(0, 0), z2 = w.zone(2, 0), far = w.zone(4, 0);
  w.hex(0, 1).seaNodeId = static_cast<std::uint16_t>(z1);
  w.hex(1, 1).seaNodeId = static_cast<std::uint16_t>(z1);
  w.hex(2, 1).seaNodeId = static_cast<std::uint16_t>(z2);
  w.hex(4, 1).seaNodeId = static_cast<std::uint16_t>(far);  // only country 2's coast
  int* chances = w.country(1).aiData.CoastDefense_ChanceForPatrolWhenEnemyShipPresent;
  const int table[6] = {10, 20, 30, 40, 50, 60};
  std::copy(table, table + 6, chances);
  w.fleet(2, z1, {unit_type::kSubmarine, unit_type::kCargoShip});  // best chance 50
  cFleet* odd = w.fleet(2, z2, {unit_type::kCruiser});
  odd->units.front()->type = 99;  // a type from a file outside the naval types
  w.fleet(2, far, {unit_type::kCarrier});
  w.patrols(1) = {{z2, 1}, {z2, 0}};  // no enemy convoy in z2: the hunt ends

  cCountryAI& ai = w.current(1);
  ai.updateBorderingSeaZones();
  EXPECT_EQ(ai.borderingSeaZones, (std::set<int>{z1, z2}));
  EXPECT_TRUE(w.log.contains(L"Found 2 bordering sea zones"));
  {
    Dice dice({{50, 1, 100}, {1, 1, 100}});  // z1 at its chance; z2 has none (-1)
    ai.planCoastalDefence();
    EXPECT_EQ(dice.used(), 2u);
  }
  EXPECT_EQ(w.patrols(1), (Patrols{{z2, 0}, {z1, 0}}));
  EXPECT_TRUE(w.log.contains(L" w ramach obrony wybrzeża dodaje strefę Zone1 do patrolowanych"));
  EXPECT_TRUE(w.log.contains(L"3 stref morskich z okretami wroga"));
  {
    Dice dice({{50, 1, 100}, {1, 1, 100}});
    ai.planCoastalDefence();
  }
  EXPECT_EQ(w.patrols(1), (Patrols{{z2, 0}, {z1, 0}})) << "listed once";
  EXPECT_TRUE(w.log.contains(L" w ramach obrony wybrzeża ma już strefę Zone1 w patrolowanych"));
  {
    Dice dice({{51, 1, 100}, {1, 1, 100}});  // above the chance
    w.patrols(1).clear();
    ai.planCoastalDefence();
  }
  EXPECT_TRUE(w.patrols(1).empty());
}

// The zones follow the hexes the country holds as they change hands, read
// from the map's log of hex writes; a grid filled anew, whose log starts
// again, is walked whole; a set read from elsewhere (the computer's memory)
// is replaced by the one found.
TEST(AiFleets, BorderingSeaZonesFollowTheHexesTheCountryHolds) {
  FleetsWorld w;
  const int z1 = w.zone(0, 0), z2 = w.zone(2, 0), far = w.zone(4, 0);
  w.hex(1, 1).seaNodeId = static_cast<std::uint16_t>(z1);
  w.hex(2, 1).seaNodeId = static_cast<std::uint16_t>(z2);
  w.hex(4, 1).seaNodeId = static_cast<std::uint16_t>(far);
  cCountryAI& ai = w.current(1);
  struct Case {
    const char* what;
    std::function<void()> change;
    std::set<int> zones;
  };
  const Case cases[] = {
      {"the first walk", [] {}, {z1, z2}},
      {"nothing changed", [] {}, {z1, z2}},
      {"a hex beside the far coast taken", [&] { w.hex(3, 2).setController(1); }, {z1, z2, far}},
      {"the zones set from elsewhere", [&] { ai.borderingSeaZones = {99}; }, {z1, z2, far}},
      {"the hex lost again", [&] { w.hex(3, 2).setController(2); }, {z1, z2}},
      {"taken and lost between two looks", [&] {
         w.hex(3, 2).setController(1);
         w.hex(3, 2).setController(2);
       },
       {z1, z2}},
      {"every hex beside z2's coast lost", [&] {
         for (const auto& [x, y] : {std::pair{2, 2}, {1, 2}, {3, 2}, {1, 1}, {3, 1}}) w.hex(x, y).setController(2);
       },
       {z1}},
      {"the grid filled anew: its log starts again", [&] {
         w.hex(3, 1).controller = 1;
         w.game.map->hexWrites.restart();
       },
       {z1, z2, far}},
  };
  for (const Case& c : cases) {
    c.change();
    ai.updateBorderingSeaZones();
    EXPECT_EQ(ai.borderingSeaZones, c.zones) << c.what;
    cCountryAI fresh(w.game, ai.getCountry());
    fresh.updateBorderingSeaZones();
    EXPECT_EQ(ai.borderingSeaZones, fresh.borderingSeaZones) << c.what;
  }
}

TEST(AiFleets, ConvoyRoutesWeighTheirEndsMost) {
  FleetsWorld w;
  std::vector<int> n;
  for (int i = 0; i < 17; ++i) {
    sWezelGrafuMorz node;
    if (i == 16) node.kind = sWezelGrafuMorz::kPort;  // never patrolled
    node.name = L"N" + std::to_wstring(i + 1);
    n.push_back(w.game.seaGraph.addNode(node).id);
  }
  // Convoys hold their routes; the cities are the manager's business.
  cCity* a = w.city(0, 1, 10, cCity::kPort);
  cCity* b = w.city(1, 1, 10, cCity::kPort);
  const auto convoy = [&](int owner, int value, std::vector<int> route) {
    ASSERT_GE(w.game.convoys->addSupplyConvoy(a, b, owner), 0);
    cKonwoj* c = w.game.convoys->getConvoys(owner).back();
    c->value = value;
    c->route = std::move(route);
  };
  convoy(2, 5, {n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]});
  convoy(2, 5, {n[8], n[9], n[10], n[11], n[12]});
  convoy(2, 0, {n[13]});  // carries nothing: not hunted
  convoy(3, 5, {n[14]});  // neutral
  convoy(1, 5, {n[16], n[15], n[0]});
  convoy(1, 5, {n[15]});

  cCountryAI& ai = w.current(1);
  {
    // Nodes in ascending ID: 100 100 100 25 25 100 100 100, then 100 x 5.
    Dice dice({{100, 1, 100}, {100, 1, 100}, {100, 1, 100}, {25, 1, 100}, {26, 1, 100}, {100, 1, 100},
               {100, 1, 100}, {100, 1, 100}, {26, 1, 100}, {26, 1, 100}, {26, 1, 100}, {26, 1, 100},
               {26, 1, 100}});
    ai.planCoastalDefence();
    EXPECT_EQ(dice.used(), 13u);
  }
  Patrols expected;
  for (int i : {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12}) expected.emplace_back(n[static_cast<std::size_t>(i)], 1);
  expected.emplace_back(n[15], 0);
  expected.emplace_back(n[0], 0);
  EXPECT_EQ(w.patrols(1), expected);
}

TEST(AiFleets, BomberThreatAtTheLimitEndsThePatrol) {
  struct Case {
    float limit;
    bool kept;
  } cases[] = {{0.0f, false}, {1.0f, true}};
  for (const Case& c : cases) {
    FleetsWorld w;
    const int z1 = w.zone(4, 0);
    auto* bomber = static_cast<cJednostka*>(w.units(". . . . .\n. . . . T2\n").front());
    const float value = bomber->getEffectiveStrengthValue() * static_cast<float>(bomber->level);
    w.country(1).aiData.SeaZoneToPatrolEnemyBomberMaxValue = value + c.limit;
    w.patrols(1) = {{z1, 0}};
    w.current(1).cancelPatrolsUnderBomberThreat();
    EXPECT_EQ(w.patrols(1).empty(), !c.kept) << c.limit;
    EXPECT_EQ(w.log.contains(L"is in range of 1 enemy bombers"), !c.kept);
  }
}

// Equal ships: the ratio is the defenders' count over the attackers'.
TEST(AiFleets, NavalSuperiority) {
  const int C = unit_type::kCruiser, K = unit_type::kCargoShip;
  struct Case {
    const char* what;
    std::vector<int> attackers;
    int defenders;
    bool holds;
  } cases[] = {
      {"no defender", {C}, 0, true},
      {"one defender at ratio 1", {C}, 1, true},
      {"ratio 1", {C, C}, 2, false},
      {"ratio 0.5 with three soft targets", {C, K, K, K}, 2, false},
      {"ratio 0.5 with two soft targets", {C, C, K, K}, 2, true},
      {"ratio 0.2 at density 0.5", {C, C, C, C, C, K, K, K, K, K}, 2, false},
      {"ratio 0.2 below density 0.5", {C, C, C, C, C, C, K, K, K, K}, 2, true},
      {"no attacker", {}, 2, false},
  };
  for (const Case& c : cases) {
    FleetsWorld w;
    const int z = w.zone(1, 0);
    for (int t : c.attackers) w.fleet(1, z, {t});
    for (int i = 0; i < c.defenders; ++i) w.fleet(2, z, {C});
    FleetsLowDraws draws;
    EXPECT_EQ(w.current(1).hasNavalSuperiority(z), c.holds) << c.what;
    EXPECT_EQ(draws.draws, static_cast<int>(c.attackers.size()) + c.defenders) << c.what;
  }
}

TEST(AiFleets, EscortsJoinAnInvasionAndTheLandingFreesThem) {
  struct Case {
    const char* what;
    bool override;
    int enemyShips;
    int escortOrderAfter;
  } cases[] = {
      {"the override lands at once", true, 2, fleet_order::kNone},
      {"superiority lands", false, 0, fleet_order::kNone},
      {"no superiority: the escort stays", false, 2, fleet_order::kEscort},
  };
  for (const Case& c : cases) {
    FleetsWorld w;
    const int z1 = w.zone(0, 0), z2 = w.zone(2, 0), lone = w.zone(4, 0);
    w.link(z1, z2);
    cFleet* invasion = w.fleet(1, z2, {unit_type::kCruiser});
    invasion->aiOrder = fleet_order::kInvasion;
    invasion->aiDestinationNode = z2;
    cFleet* escort = w.fleet(1, z1, {unit_type::kCruiser});
    cFleet* cut = w.fleet(1, lone, {unit_type::kCruiser});
    for (int i = 0; i < c.enemyShips; ++i) w.fleet(2, z2, {unit_type::kCruiser});
    w.country(1).aiData.OverrideNavalSupremacy = c.override;
    FleetsLowDraws draws;
    w.current(1).doFleetActions();
    EXPECT_EQ(escort->aiDestinationNode, z2) << c.what;
    EXPECT_EQ(escort->aiOrder, c.escortOrderAfter) << c.what;
    EXPECT_EQ(cut->aiOrder, fleet_order::kNone) << c.what << ": no sea path";
    // The landing is tried where it lands: this fleet names no hex on the
    // map, so its invasion is dropped; without superiority it waits.
    const bool lands = c.escortOrderAfter == fleet_order::kNone;
    EXPECT_EQ(invasion->aiOrder, lands ? fleet_order::kNone : fleet_order::kInvasion) << c.what;
  }
}

TEST(AiFleets, WithoutAnInvasionNothingIsDrawn) {
  FleetsWorld w;
  const int z = w.zone(0, 0);
  w.fleet(1, z, {unit_type::kCruiser});
  w.fleet(2, z, {unit_type::kCruiser, unit_type::kCruiser});
  FleetsLowDraws draws;
  w.current(1).doFleetActions();
  EXPECT_EQ(draws.draws, 0);
  EXPECT_TRUE(w.log.contains(L"Power ataku: 0.000000, Power obrony: 0.000000"));
}

TEST(AiFleets, PatrolQuotaCountsEveryShipOnTheMap) {
  FleetsWorld w;
  const int z1 = w.zone(0, 0), z2 = w.zone(4, 0);
  w.fleet(2, z1, {unit_type::kCruiser, unit_type::kCruiser});  // 6 hit points
  w.fleet(2, z2, {unit_type::kCruiser});                       // another zone: counts
  w.fleet(3, z2, {unit_type::kCruiser});                       // neutral
  w.fleet(1, z2, {unit_type::kCruiser});                       // own: 3
  const cCountry& c = w.country(1);
  EXPECT_EQ(patrolHpQuota(w.game, c, z1, 0), 6);
  EXPECT_EQ(patrolHpQuota(w.game, c, z1, 20), 17);
  EXPECT_EQ(patrolHpQuota(w.game, w.country(3), z1, 2), 0);
}

TEST(AiFleets, FreeShipsSpreadOverThePatrolZones) {
  FleetsWorld w;
  const int home = w.zone(1, 0), z2 = w.zone(2, 0), z3 = w.zone(3, 0);
  w.link(home, z2);
  w.link(z2, z3);
  cFleet* a = w.fleet(1, home, {unit_type::kCruiser, unit_type::kCruiser, unit_type::kBattleship});
  cFleet* sub = w.fleet(1, home, {unit_type::kSubmarine, unit_type::kCruiser});
  cFleet* empty = w.fleet(1, home, {});
  cFleet* patrol = w.fleet(1, home, {unit_type::kCruiser});
  patrol->aiOrder = fleet_order::kPatrol;  // freed again
  cFleet* invasion = w.fleet(1, home, {unit_type::kCruiser});
  invasion->aiOrder = fleet_order::kInvasion;
  const int emptyId = empty->id;
  w.patrols(1) = {{z2, 0}, {z3, 7}};  // 7 is no formation
  cJednostkaMorska* a1 = a->units[0];
  cJednostkaMorska* a2 = a->units[1];
  cJednostkaMorska* a3 = a->units[2];

  w.current(1).assignFleetsToPatrolZones();

  // No enemy ships: quota 0, one ship for the first zone and the rest on the last.
  EXPECT_EQ(a1->assignedSeaZone, z2);
  EXPECT_EQ(a2->assignedSeaZone, z3);
  EXPECT_EQ(a3->assignedSeaZone, z3);
  EXPECT_EQ(invasion->units[0]->assignedSeaZone, -1);
  EXPECT_EQ(a->units, (std::vector<cJednostkaMorska*>{a1}));
  EXPECT_EQ(a->aiOrder, fleet_order::kPatrol);
  EXPECT_EQ(a->aiDestinationNode, z2);
  EXPECT_EQ(a->formation, cFleet::kRegular);
  ASSERT_NE(a2->fleet, a);
  EXPECT_EQ(a2->fleet, a3->fleet);
  EXPECT_EQ(a2->fleet->aiOrder, fleet_order::kPatrol);
  EXPECT_EQ(a2->fleet->aiDestinationNode, z3);
  EXPECT_EQ(a2->fleet->formation, cFleet::kRegular);
  EXPECT_TRUE(w.log.contains(L"patrol value 7 of sea zone 3 is no formation"));
  EXPECT_EQ(sub->aiOrder, fleet_order::kPatrol);
  EXPECT_EQ(sub->formation, cFleet::kRaiders) << "a submarine leads";
  EXPECT_EQ(patrol->aiDestinationNode, z3);
  EXPECT_EQ(invasion->aiOrder, fleet_order::kInvasion);
  for (const cFleet* f : w.game.fleets) {
    EXPECT_NE(f->id, emptyId);
    EXPECT_FALSE(f->units.empty());
  }
  EXPECT_EQ(w.game.fleets.size(), 5u);
}

// A patrol zone the fleet has no way to gives way to the first zone of the
// list it can reach, else to where the fleet is; the fleet never asks for a
// move it cannot make ("no path").
TEST(AiFleets, APatrolWithNoWayToItsZoneIsGivenAnother) {
  FleetsWorld w;
  const int home = w.zone(0, 0), shut = w.zone(2, 0), open = w.zone(4, 0);
  w.link(home, open);
  cFleet* f = w.fleet(1, home, {unit_type::kCruiser});
  w.patrols(1) = {{shut, 0}, {open, 0}};
  w.current(1).assignFleetsToPatrolZones();
  EXPECT_EQ(f->aiOrder, fleet_order::kPatrol);
  EXPECT_EQ(f->aiDestinationNode, open);
  EXPECT_TRUE(w.log.contains(vsk::format("has no way to sea zone %d; it patrols zone %d", shut, open)));

  w.patrols(1) = {{shut, 0}};
  w.current(1).assignFleetsToPatrolZones();
  EXPECT_EQ(f->aiOrder, fleet_order::kNone) << "nowhere to go: it holds where it is";
  EXPECT_EQ(f->aiDestinationNode, home);
  w.current(1).assignFleetsToPatrolZones();
  EXPECT_EQ(w.log.count(L"nor to another; it stays"), 1) << "said once";
  EXPECT_FALSE(w.log.contains(L"there's no path"));
}

TEST(AiFleets, PatrolZonesThatAreNoSeaZoneAreDropped) {
  FleetsWorld w;
  const int z = w.zone(0, 0);
  w.patrols(1) = {{z, 0}, {9999, 0}, {-1, 1}};
  w.fleet(1, z, {unit_type::kCruiser});
  FleetsLowDraws draws;
  w.current(1).doFleetActions();
  EXPECT_EQ(w.patrols(1), (Patrols{{z, 0}}));
  EXPECT_TRUE(w.log.contains(L"sea zone 9999 to patrol is no sea zone, dropped"));
}

TEST(AiFleets, TransportFleetUnloadsEveryCargoShipAndIsGone) {
  FleetsWorld w;
  const int z = w.zone(2, 0);  // five land neighbours
  cJednostkaLadowa* first = w.carried(1);
  cJednostkaLadowa* second = w.carried(1);
  cFleet* f = w.game.fleets.front();
  // Both cargo ships in one fleet at its destination.
  cFleet* other = w.game.fleets.back();
  cJednostkaMorska* ship = other->units.front();
  other->removeUnit(ship);
  f->addUnit(ship);
  deleteFleet(other);
  f->seaNodeId = z;
  f->aiOrder = fleet_order::kTransport;
  f->aiDestinationNode = z;
  const int id = f->id;
  w.current(1).moveTransportFleet(f);
  for (const cFleet* g : w.game.fleets) EXPECT_NE(g->id, id);
  EXPECT_TRUE(w.game.navalUnits.empty());
  EXPECT_GE(first->hexX, 0);
  EXPECT_GE(second->hexX, 0);
}

// A land unit that counts the strikes it takes; given a column, it falls
// back there along row 1 when struck.
struct FleetsStrikeTarget : cJednostkaLadowa {
  int hits = 0;
  int fallBackTo = -1;
  void receiveAttack(sCombatResultInfo* /*result*/, cUnit* /*attacker*/, cHex* /*target*/) override {
    ++hits;
    if (fallBackTo >= 0) placeOnHex(fallBackTo, 1);
  }
};

// A carrier of country 1 off the coast of country 2: a unit on open coast
// (category 8) and one in a city (category 7).
struct CarrierWorld : FleetsWorld {
  cFleet* group = nullptr;
  cJednostkaMorska* carrier = nullptr;
  FleetsStrikeTarget* open = nullptr;
  FleetsStrikeTarget* inCity = nullptr;
  CarrierWorld() {
    const int z = zone(3, 0);
    for (int x = 2; x <= 4; ++x) hex(x, 1).seaNodeId = static_cast<std::uint16_t>(z);
    game.map->buildCoastalIndex();  // as the map file and the sea nodes' reader leave it
    city(4, 1);
    open = target(3, 1, 50);
    inCity = target(4, 1, 10);
    group = fleet(1, z, {unit_type::kCarrier});
    carrier = group->units.front();
    carrier->hp = 10;
    country(1).rules.setIntAt(naval_rules::kCarrierMinimumStrength, 5);
  }
  FleetsStrikeTarget* target(int x, int y, int strength) {
    auto* u = new FleetsStrikeTarget();
    u->setType(unit_type::kInfantryDivision);
    u->countryId = 2;
    u->strength = strength;
    u->visibility = 6;
    game.landUnits.push_back(u);
    u->placeOnHex(x, y);
    return u;
  }
  void priorities(std::initializer_list<int> values) {
    std::copy(values.begin(), values.end(), country(1).aiData.CarrierTargetsPriorities);
  }
};

TEST(AiFleets, CarrierStrikes) {
  struct Case {
    const char* what;
    std::initializer_list<int> priorities;
    int hp;
    int openHits, cityHits;
  } cases[] = {
      {"open coast first", {0, 0, 0, 0, 0, 0, 0, 10, 20}, 10, 1, 0},
      {"city first", {0, 0, 0, 0, 0, 0, 0, 20, 10}, 10, 0, 1},
      {"a tie keeps the category order", {0, 0, 0, 0, 0, 0, 0, 10, 10}, 10, 0, 1},
      {"categories 1 to 4 never strike", {0, 99, 99, 99, 99, 0, 0, 10, 20}, 10, 1, 0},
      {"below the minimum hit points", {0, 0, 0, 0, 0, 0, 0, 10, 20}, 4, 0, 0},
  };
  for (const Case& c : cases) {
    CarrierWorld w;
    w.priorities(c.priorities);
    w.carrier->hp = c.hp;
    w.current(1).carrierStrikes();
    w.current(1).carrierStrikes();  // once a turn
    EXPECT_EQ(w.open->hits, c.openHits) << c.what;
    EXPECT_EQ(w.inCity->hits, c.cityHits) << c.what;
    EXPECT_EQ(w.carrier->airstrikeDone, c.openHits + c.cityHits > 0) << c.what;
  }
}

// Each carrier looks at the coast as the strikes before it left it: the
// city's defender, struck first, falls back to open coast, where the second
// carrier finds it as the strongest target there.
TEST(AiFleets, CarrierSeesTheCoastAfterTheStrikeBefore) {
  CarrierWorld w;
  w.priorities({0, 0, 0, 0, 0, 0, 0, 20, 10});
  w.inCity->strength = 60;
  w.inCity->fallBackTo = 2;
  w.fleet(1, w.group->seaNodeId, {unit_type::kCarrier})->units.front()->hp = 10;
  w.current(1).carrierStrikes();
  EXPECT_EQ(w.inCity->hits, 2);
  EXPECT_EQ(w.open->hits, 0);
  EXPECT_EQ(w.inCity->hexX, 2);
}

TEST(AiFleets, CarrierStrikeShownOnlyWhenSeen) {
  for (const int visibility : {6, 2}) {
    CarrierWorld w;
    w.priorities({0, 0, 0, 0, 0, 0, 0, 10, 20});
    w.open->visibility = visibility;
    w.inCity->visibility = 0;
    w.game.temp.showActions = true;
    w.current(1).carrierStrikes();
    EXPECT_EQ(w.open->hits, visibility == 6 ? 1 : 0) << "an unseen unit off a city is no target";
    EXPECT_EQ(w.screen.has(L"center 3,1 1"), visibility == 6);
    EXPECT_EQ(w.hex(3, 1).marks & mark::kAiAction, 0u);
  }
}

// A day of play on the bundled map: the patrols stand in sea zones and no
// fleet is left without ships.
TEST(AiFleets, PatrolsOnTheBundledMap) {
  vsk::test::LogCapture log;
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(vsk::test::europe1939Folder().parent_path().parent_path().parent_path());
  installComputerPlayers();
  sSimOptions options;
  options.scenario = vsk::test::europe1939Folder();
  options.impulses = 24;
  options.seed = 7;
  std::map<std::wstring, int> patrolsArrived;
  int emptyFleets = 0, shipsOnNoZone = 0, patrolsOffZones = 0;
  const sSimResult result = runSimulation(options, [&](const sSimImpulse&) {
    for (const cFleet* f : gGra->fleets) {
      emptyFleets += f->units.empty();
      if (f->aiOrder != fleet_order::kPatrol) continue;
      const bool zone = gGra->seaGraph.isValidId(f->aiDestinationNode) &&
                        gGra->seaGraph.node(f->aiDestinationNode).isSeaZone();
      patrolsOffZones += !zone;
      for (const cJednostkaMorska* s : f->units) shipsOnNoZone += s->assignedSeaZone == -1;
      if (f->seaNodeId == f->aiDestinationNode) ++patrolsArrived[gGra->getCountry(f->countryId)->name];
    }
  });
  std::filesystem::current_path(old);
  ASSERT_TRUE(result.ok) << vsk::toUtf8(result.error);
  EXPECT_EQ(emptyFleets, 0);
  EXPECT_EQ(shipsOnNoZone, 0);
  EXPECT_EQ(patrolsOffZones, 0);
  EXPECT_GT(patrolsArrived[L"United Kingdom"], 0);
  EXPECT_GT(patrolsArrived[L"Germany"], 0);
  EXPECT_FALSE(log.contains(L"Unexpected assignment of ship to seazone"));
}

}  // namespace
}  // namespace ai_test
