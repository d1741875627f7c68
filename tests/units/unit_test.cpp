/*
 * Checks the rules that units, ships and fleets keep on their own fields: kinds, IDs, copies,
 * clamped values, names, commanders and places on the map. A cGra becomes the host through which
 * units find rules, countries and ID counters as soon as it is constructed. Tests that need one
 * therefore declare it first, and set its counters or rules before constructing the units that
 * read them in their constructors.
 */
#include "units/unit.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "game/gra.h"
#include "platform/presentation.h"
#include "units/unit_host.h"
#include "world/country/relations.h"
#include "world/world_host.h"

namespace {

// Stands in for the screen and keeps the number of warnings and the last one's texts. The views
// are copied into strings, so they can be read after the call that passed them has returned.
struct WarningCounter : vsk::Presentation {
  int warnings = 0;
  std::wstring lastTitle, lastText;
  void warningBox(std::wstring_view title, std::wstring_view text) override {
    ++warnings;
    lastTitle = title;
    lastText = text;
  }
};

TEST(UnitType, KindFollowsTypeAndUnknownTypesKeepIt) {
  struct Case {
    int type;
    int kind;
  };
  const Case cases[] = {{0, 0}, {1, 0}, {5, 0}, {6, 0}, {60, 0}, {20, 1}, {21, 1}, {22, 1},
                        {40, 2}, {43, 2}, {45, 2}};
  for (const Case& c : cases) {
    cJednostkaMorska u;  // any class: the kind is derived the same way
    // An expected kind of 1 starts from 0, and an expected 0 or 2 starts from 1, so a setType that
    // left the kind alone would fail in each case.
    u.kind = 1 - (c.kind == 1);  // start from a kind that differs
    u.setType(c.type);
    EXPECT_EQ(u.kind, c.kind) << "type " << c.type;
    EXPECT_EQ(u.type, c.type);
  }

  WarningCounter screen;
  vsk::setPresentation(&screen);
  // Most of these sit right beside a known type: 7 after 6, 23 after 22, 46 after 45, 59 and 61
  // around 60. The -1 comes last because lastText keeps only the final warning, which is compared
  // below.
  for (int bad : {7, 23, 46, 59, 61, 99, -1}) {
    cJednostkaMorska u;
    u.setType(40);
    u.id = 17;
    u.setName(L"Bismarck");
    u.setType(bad);
    EXPECT_EQ(u.kind, 2) << "type " << bad;  // kept
    EXPECT_EQ(u.type, bad);                  // stored anyway
  }
  // The presentation is a local object, so it is taken out before the test ends and leaves a
  // dangling pointer behind.
  vsk::setPresentation(nullptr);
  EXPECT_EQ(screen.warnings, 7);
  EXPECT_EQ(screen.lastTitle, L"DBG WARNING");
  EXPECT_EQ(screen.lastText, L"DBGINF: Unknown unit type (-1) for unit Bismarck (ID=17)");
}

TEST(UnitType, CorpsAreTheOddLandTypes) {
  cJednostkaMorska u;
  // The type is assigned directly, without setType, so the kind stays at its default 0 for the
  // whole loop.
  for (int t = 0; t <= 6; ++t) {
    u.type = t;
    EXPECT_EQ(u.isCorps(), t == 1 || t == 3 || t == 5) << t;
  }
}

TEST(UnitDefaults, EachClassStartsWithItsDefaults) {
  cJednostkaMorska ship;
  EXPECT_EQ(ship.type, 99);
  EXPECT_EQ(ship.kind, 0);
  EXPECT_EQ(ship.id, -1);
  EXPECT_EQ(ship.countryId, -1);
  EXPECT_EQ(ship.hexX, -1);
  EXPECT_EQ(ship.visibility, 2);
  EXPECT_EQ(ship.specialKind, 11);
  EXPECT_EQ(ship.assignedSeaZone, -1);
  EXPECT_EQ(ship.fleetId, -1);

  // Slot 0 on a ship leaves it as it was.
  ship.commanderInRangeId = 4;
  // The 4 is a marker: a search that ran and found nobody would be expected to reset it, while a
  // ship's version must not touch the field.
  ship.findCommanderInRange();
  EXPECT_EQ(ship.commanderInRangeId, 4);
  EXPECT_EQ(ship.computeMoveRange(true), 0);
}

// Each constructor takes the counter's value and moves it on by one, so the declaration order
// fixes the IDs: the land unit gets 41, the harbour 42, and the counter ends at 43. Air units
// count separately, from 7 to 8.
TEST(UnitIds, LandAndAirUnitsDrawFromTheGameCounters) {
  cGra game;
  game.landUnitIdCounter = 41;
  game.airUnitIdCounter = 7;

  cJednostkaLadowa a;
  cMulberry harbour;
  cJednostkaLotnicza plane;
  cJednostkaMorska ship;
  // A counter holds the next ID to give.
  EXPECT_EQ(a.id, 41);
  EXPECT_EQ(harbour.id, 42);  // the harbour is built by the land constructor
  EXPECT_EQ(game.landUnitIdCounter, 43);
  EXPECT_EQ(plane.id, 7);
  EXPECT_EQ(game.airUnitIdCounter, 8);
  EXPECT_EQ(ship.id, -1);  // naval IDs come from the files

  EXPECT_EQ(a.turnsWithoutSupply, 1);
  EXPECT_EQ(plane.turnsWithoutSupply, 0);
  EXPECT_EQ(a.aiTargetX, -1);
  EXPECT_EQ(a.aiTargetY, -1);
  EXPECT_EQ(a.lastX, -1);
  EXPECT_EQ(a.lastY, -1);
  EXPECT_EQ(a.transporterId, -1);
  // A new land unit starts with the whole paradrop interval already counted, not with 0.
  EXPECT_EQ(a.turnsSinceParadrop, game.paradropInterval());

  // A copy keeps the ID and draws nothing.
  cJednostkaLadowa copy(a);
  EXPECT_EQ(copy.id, 41);
  EXPECT_EQ(game.landUnitIdCounter, 43);
}

// The units find the game through the installed host: the game itself while
// it is installed; a host that is only a world (the world's tests) is no
// game to them, and a unit made then draws no ID.
TEST(UnitIds, OnlyAGameGivesIds) {
  // Implements just the world interface, with no map and no countries, so it can be installed as
  // world host without being a unit host.
  struct OnlyAWorld : cWorldHost {
    cMap* getMap() override { return nullptr; }
    std::vector<cCountry*>& getCountries() override { return countries; }
    cRelations& getRelations() override { return relations; }
    std::vector<cCountry*> countries;
    cRelations relations;
  };
  {
    cGra game;
    game.landUnitIdCounter = 5;
    EXPECT_EQ(unitHost(), static_cast<cUnitHost*>(&game));
    OnlyAWorld world;
    setWorldHost(&world);
    EXPECT_EQ(unitHost(), nullptr);
    {
      cJednostkaLadowa stray;
      EXPECT_EQ(stray.id, -1);
    }
    EXPECT_EQ(game.landUnitIdCounter, 5);
    // With the game installed again the next unit gets 5, which shows that the stray one used up
    // no ID. Once the block ends the game is destroyed, and unitHost() must be null instead of
    // pointing at it.
    setWorldHost(&game);
    cJednostkaLadowa unit;
    EXPECT_EQ(unit.id, 5);
  }
  EXPECT_EQ(unitHost(), nullptr);
}

TEST(UnitCopy, CopiesOwnTheirListsAndTexts) {
  auto original = std::make_unique<cJednostkaLadowa>();
  original->setName(L"7. Panzer");
  original->splitName = L"7. Panzer (Kampfgruppe)";
  original->reachableHexes = {{original.get(), 3, 4, 2, 5}, {original.get(), 3, 5, 3, 7}};
  original->threats = {{nullptr, 9, 9, 0, 1}};
  original->strength = 80;

  // The copy is changed and then deleted while the original lives on. Had the two shared a list or
  // text, the original would lose its entries or be left with freed memory, which the checks after
  // the delete would show.
  auto* copy = new cJednostkaLadowa(*original);
  EXPECT_EQ(copy->name, L"7. Panzer");
  EXPECT_EQ(copy->splitName, original->splitName);
  EXPECT_EQ(copy->reachableHexes, original->reachableHexes);
  EXPECT_EQ(copy->threats, original->threats);
  EXPECT_EQ(copy->strength, 80);

  copy->reachableHexes.clear();
  copy->splitName = L"x";
  cJednostka* asBase = copy;
  delete asBase;  // through the base: the land destructor frees the lists
  ASSERT_EQ(original->reachableHexes.size(), 2u);
  EXPECT_EQ(original->reachableHexes[1].cost, 7);
  EXPECT_EQ(original->threats.size(), 1u);
  EXPECT_EQ(original->splitName, L"7. Panzer (Kampfgruppe)");
}

TEST(UnitName, KeepsAtMost99Characters) {
  cJednostkaMorska u;
  // The limit counts wide characters, not bytes: this letter takes two bytes in UTF-8, yet 99 of
  // the 150 remain.
  u.setName(std::wstring(150, L'\u00e9'));
  EXPECT_EQ(u.name.size(), 99u);
}

TEST(UnitFields, ExperienceAndLevelStayInRange) {
  cJednostkaLotnicza u;
  EXPECT_EQ(u.addExperience(150), 100);
  EXPECT_EQ(u.addExperience(-250), 0);
  u.level = 1;
  u.addLevel(-1);
  EXPECT_EQ(u.level, 1);
  u.addLevel(2);
  EXPECT_EQ(u.level, 3);

  // Amounts at the ends of the int range clamp; a level stops at the ends
  // of the range its file takes back (1..5).
  u.experience = 50;
  // 50 plus the largest int does not fit an int, so the sum has to be limited without overflowing
  // first. The same holds below for -1 plus the smallest int.
  EXPECT_EQ(u.addExperience(std::numeric_limits<int>::max()), 100);
  u.experience = -1;
  EXPECT_EQ(u.addExperience(std::numeric_limits<int>::min()), 0);
  u.addLevel(2);
  u.addLevel(1);
  EXPECT_EQ(u.level, 5);
  u.addLevel(std::numeric_limits<int>::max());
  EXPECT_EQ(u.level, 5);
  u.addLevel(std::numeric_limits<int>::min());
  EXPECT_EQ(u.level, 1);
}

// The harbour's setters ignore their argument, so 12, 13, 5 and 9 leave the fields at -1 and 0.
// Land strength is scaled by effectiveness, here 60 percent. An aircraft's is not: at
// effectiveness 10 a strength of 7 still counts as 7, and recomputing its effectiveness gives 100.
TEST(UnitSlots, HarbourAndAirOverrides) {
  cMulberry h;
  h.setSupplySourceX(12);
  h.setSupplySourceY(13);
  h.addActionPoints(5);
  h.setStartingActionPoints(9);
  EXPECT_EQ(h.supplySourceX, -1);
  EXPECT_EQ(h.supplySourceY, -1);
  EXPECT_EQ(h.actionPoints, 0);
  EXPECT_EQ(h.startingActionPoints, 0);
  cJednostkaLadowa other;
  EXPECT_FALSE(h.canMergeInto(&other));
  EXPECT_FALSE(h.canSwapWith(&other));

  cJednostkaLadowa land;
  land.strength = 50;
  land.effectiveness = 60;
  EXPECT_FLOAT_EQ(land.getEffectiveStrengthValue(), land.getStrengthValue() * 0.6f);
  land.addActionPoints(3);
  land.addActionPoints(-1);
  EXPECT_EQ(land.actionPoints, 2);

  cJednostkaLotnicza air;
  air.strength = 7;
  air.effectiveness = 10;
  EXPECT_FLOAT_EQ(air.getStrengthValue(), 7.0f);
  EXPECT_FLOAT_EQ(air.getEffectiveStrengthValue(), 7.0f);
  air.computeEffectiveness();
  EXPECT_EQ(air.effectiveness, 100);
  EXPECT_FALSE(air.isInMoveRange(1, 1));
  EXPECT_FALSE(air.canSeaTransport(nullptr));
}

TEST(NavalSpecialKind, KeysInTableOrder) {
  EXPECT_STREQ(navalSpecialKindKey(0), "nuk_light_carrier");
  EXPECT_STREQ(navalSpecialKindKey(5), "nuk_super_battleship");
  EXPECT_STREQ(navalSpecialKindKey(10), "nuk_long_range_submarine");
  // 11 is the value a new unit carries in specialKind, so a unit without a special kind gets no
  // key.
  EXPECT_EQ(navalSpecialKindKey(11), nullptr);
  EXPECT_EQ(navalSpecialKindKey(-1), nullptr);
}

TEST(TypeUpgradeInfo, BaseReportsTheTypeOnly) {
  cJednostkaLotnicza u;
  u.setType(21);
  sTypeUpgradeInfo info;
  // Filled with stale values first, so the test sees that the call resets the count and the flags
  // instead of leaving them.
  info.possibleCount = 5;
  info.possible[3] = true;
  u.getTypeUpgradeOptions(&info);
  EXPECT_EQ(info.currentType, 21);
  EXPECT_EQ(info.possibleCount, 0);
  EXPECT_FALSE(info.possible[3]);
}

TEST(ShipHitPoints, AddHpClampsToRange) {
  cJednostkaMorska s;
  s.maxHp = 10;
  s.hp = 4;
  s.addHP(20);
  EXPECT_EQ(s.hp, 10);
  s.addHP(-15);
  EXPECT_EQ(s.hp, 0);
  s.hp = 4;
  // As a float the largest int becomes 2147483648, one more than an int can hold, so the amount
  // has to be clamped before it is turned back into an int.
  s.addHP(static_cast<float>(std::numeric_limits<int>::max()));
  EXPECT_EQ(s.hp, 10);
  s.hp = -1;
  s.addHP(std::numeric_limits<int>::min());
  EXPECT_EQ(s.hp, 0);
}

}  // namespace

namespace {

// A valid special kind wins over the type: 6 names the heavy cruiser although the type is 42. Land
// names end in a size taken from the game, the small one (12) for type 0 and the large one (40)
// for the corps type 5. Type 60 is known to setType but has no name here.
TEST(UnitTypeName, KeysBySpecialKindTypeAndSize) {
  cGra game;
  game.smallUnitsSize = 12;
  game.largeUnitsSize = 40;
  cJednostkaMorska ship;
  ship.setType(42);
  EXPECT_EQ(ship.getTypeName(), L"unit_subtype_cruiser");
  ship.specialKind = 6;
  EXPECT_EQ(ship.getTypeName(), L"nuk_heavy_cruiser");
  ship.specialKind = 17;  // neither a kind nor "none": falls back to the type
  EXPECT_EQ(ship.getTypeName(), L"unit_subtype_cruiser");
  EXPECT_EQ(unitTypeName(0), L"unit_subtype_infantry_size_12");
  EXPECT_EQ(unitTypeName(5), L"unit_subtype_armoured_size_40");
  EXPECT_EQ(unitTypeName(60), L"unit_subtype_unknown");
}

}  // namespace

#include "units/fleet.h"
#include "world/sea_graph.h"

namespace {

TEST(Fleet, NodeLookupAndLeavingAnEnemyPort) {
  cGra game;
  sWezelGrafuMorz port;
  port.kind = sWezelGrafuMorz::kPort;
  port.name = L"Kiel";
  game.seaGraph.addNode(port);
  sWezelGrafuMorz zone;
  zone.name = L"Baltic Sea";
  game.seaGraph.addNode(zone);
  // Nodes are numbered from 1 in the order they were added, so the port is 1 and the zone 2. Each
  // addEdge links one way, hence the second call for the way back.
  game.seaGraph.addEdge(1, {2, -1, -1});
  game.seaGraph.addEdge(2, {1, -1, -1});

  cFleet f;
  f.name = L"Fleet 1";
  EXPECT_EQ(f.getSeaNode(), nullptr);
  EXPECT_EQ(f.hopsToFriendlyPort(), 0);
  EXPECT_FALSE(f.leaveEnemyPort());
  f.seaNodeId = 1;
  EXPECT_EQ(f.getSeaNode(), &game.seaGraph.node(1));
  EXPECT_TRUE(f.leaveEnemyPort());
  EXPECT_EQ(f.seaNodeId, 2);
  // From the zone the only neighbour is the port, which is not a place to leave for, so the fleet
  // remains at node 2.
  EXPECT_FALSE(f.leaveEnemyPort());  // no sea zone next to it: it stays
}

TEST(Fleet, ShipsJoinAndLeave) {
  cFleet f;
  f.id = 5;
  cJednostkaMorska a, b;
  f.addUnit(&a);
  f.addUnit(&b);
  // Adding a ship twice must not list it twice; otherwise the count would be 3 and one removal
  // would leave a second entry behind.
  f.addUnit(&a);
  EXPECT_EQ(f.getUnitCount(), 2);
  EXPECT_EQ(a.fleet, &f);
  EXPECT_EQ(a.fleetId, 5);
  f.removeUnit(&a);
  EXPECT_EQ(a.fleet, nullptr);
  EXPECT_EQ(f.units, std::vector<cJednostkaMorska*>{&b});
  EXPECT_EQ(f.rollAttackSum(), 0);
}

}  // namespace

#include "world/country/country.h"

namespace {

// The harbour ignores the level passed in and takes slot 407 of its country: 12, neither the 3
// given nor the game's 7. A plain land unit stores the 3. An ID that no country in the list has,
// such as 0 or 2, gives a null country.
TEST(UnitCountry, LookupAndTheHarbourSupplyLevel) {
  cGra game;
  game.rules.setIntAt(407, 7);
  auto* c = new cCountry();
  c->id = 1;
  c->rules.setIntAt(407, 12);  // the country's own maximum supply
  game.countries.push_back(c);

  cMulberry harbour;
  harbour.countryId = 1;
  EXPECT_EQ(harbour.getCountry(), c);
  harbour.setSupplyLevel(3);
  EXPECT_EQ(harbour.supplyLevel, 12);
  cJednostkaLadowa land;
  land.setSupplyLevel(3);
  EXPECT_EQ(land.supplyLevel, 3);

  for (int bad : {-1, 0, 2, 1000}) {
    harbour.countryId = bad;
    EXPECT_EQ(harbour.getCountry(), nullptr) << bad;
  }
}

TEST(UnitIds, ParadropIntervalComesFromTheGlobalRules) {
  cGra game;
  // Set before the unit is made, because the land constructor reads the interval once into
  // turnsSinceParadrop.
  game.rules.setIntAt(1206, 3);
  cJednostkaLadowa land;
  EXPECT_EQ(land.turnsSinceParadrop, 3);
}

}  // namespace

#include "world/country/commander.h"
#include "world/map.h"

namespace {

// A refused placement changes nothing: the second unit stays at -1 and the first stays at column 1
// when sent to column 3 of a map whose columns are 0..2. A successful move also empties the hex
// the unit came from.
TEST(UnitPlacement, OnlyOntoAFreeHexOfTheMap) {
  cGra game;
  auto* map = new cMap();
  map->allocate(3, 3);
  game.setMap(map);
  cJednostkaLotnicza a, b;
  a.placeOnHex(1, 1);
  EXPECT_EQ(map->getHex(1, 1)->unit, &a);
  b.placeOnHex(1, 1);  // occupied
  EXPECT_EQ(b.hexX, -1);
  a.placeOnHex(3, 0);  // off the map
  EXPECT_EQ(a.hexX, 1);
  a.placeOnHex(2, 0);
  EXPECT_EQ(map->getHex(1, 1)->unit, nullptr);
  EXPECT_EQ(map->getHex(2, 0)->unit, &a);
  EXPECT_EQ(a.hexX, 2);
  EXPECT_EQ(a.hexY, 0);
  // The units are destroyed before the game declared above them, so the hex is emptied lest the
  // map keep a pointer to a dead unit.
  map->getHex(2, 0)->unit = nullptr;
}

TEST(UnitCommander, OwnCommanderClearsTheOneInRange) {
  cCommander c;
  c.id = 8;
  cJednostkaMorska u;
  u.setCommanderInRange(&c);
  EXPECT_EQ(u.commanderInRangeId, 8);
  u.setCommander(&c);
  EXPECT_EQ(u.commanderInRangeId, -1);
  // The cast gives the null a commander type. Passing no commander is allowed and leaves the ID at
  // -1.
  u.setCommanderInRange(static_cast<const cCommander*>(nullptr));
  EXPECT_EQ(u.commanderInRangeId, -1);
}

// Counts the recomputations that addLevel asks for through the virtual call, in place of doing
// them.
struct CountingEffectiveness : cJednostkaLotnicza {
  void updateEffectiveness() override { ++updates; }
  int updates = 0;
};

// Effectiveness is recomputed only when the level really changes: the drop refused at 1 gives no
// update, the step to 2 gives one.
TEST(UnitFields, LevelAtOneDoesNotDropNorRecompute) {
  CountingEffectiveness u;
  u.level = 1;
  u.addLevel(-1);
  EXPECT_EQ(u.level, 1);
  EXPECT_EQ(u.updates, 0);
  u.addLevel(1);
  EXPECT_EQ(u.level, 2);
  EXPECT_EQ(u.updates, 1);
}

}  // namespace
