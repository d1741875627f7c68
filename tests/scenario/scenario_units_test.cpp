// The bundled scenario's order of battle, read through the game's own unit
// readers and placed as the loader places it: every unit on its country's
// land, one per hex, ships in their fleets at ports of their own, levels and
// commanders within the rules, and every file written back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/csv.h"
#include "core/test_files.h"
#include "core/fatal.h"
#include "core/paths.h"
#include "core/text.h"
#include "support/europe1939.h"
#include "support/save_columns.h"
#include "game/save/fleet_files.h"
#include "game/gra.h"
#include "game/game_fixture.h"
#include "game/save/saver.h"
#include "units/air_rules.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/sea_graph.h"

namespace {

namespace fs = std::filesystem;

std::string readUnitFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string>& unitLogLines() {
  static std::vector<std::string> lines;
  return lines;
}
void collectUnitLogLine(std::wstring_view line) { unitLogLines().push_back(vsk::toUtf8(line)); }

int ruleInt(cConsts& rules, const std::string& key) {
  const auto ref = rules.find(key);
  return ref ? ref->slot.getInt() : INT_MIN;
}

// The scenario with its units, loaded once for all tests: world files as the
// game loader reads them, then the unit readers; land and air units on the
// map go onto their hexes, reserve rows into the pools.
class ScenarioForces {
 public:
  ScenarioForces() {
    const fs::path dir = vsk::test::europe1939Folder();
    unitLogLines().clear();
    vsk::setLogSink(&collectUnitLogLine);
    {
      vsk::FatalErrorsThrow throws;
      vsk::test::loadEurope1939(game);
      loadCommanders(dir, game.commanders);
      game.seaGraph.setMap(game.map);
      game.seaGraph.readSeaNodesFile(dir / "sea_nodes.csv", *game.map, game.cities);
      game.seaGraph.readSeaEdgesFile(dir / "sea_edges.csv");
      const auto start = std::chrono::steady_clock::now();
      game.loadLandUnits(dir, game.landUnits);
      game.loadAirUnits(dir, game.airUnits);
      game.loadFleets(vsk::widePath(dir) + L"/%s", game.fleets);
      game.loadNavalUnits(dir, game.navalUnits);
      game.loadUnitNames(dir);
      readMicros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                       .count();
    }
    vsk::setLogSink(nullptr);
    place();
  }

  void place() {
    std::list<cJednostkaLadowa*> land;
    game.landUnits.swap(land);
    for (cJednostkaLadowa* u : land) {
      if (u->hexX == -1 || u->hexY == -1) {
        u->inReserve = true;
        game.reservePool.push_back(u);
        continue;
      }
      game.landUnits.push_back(u);
      putOnHex(u);
    }
    std::list<cJednostkaLotnicza*> air;
    game.airUnits.swap(air);
    for (cJednostkaLotnicza* u : air) {
      if (u->inReserve) {
        game.reservePool.push_back(u);
        continue;
      }
      game.airUnits.push_back(u);
      putOnHex(u);
    }
    std::list<cJednostkaMorska*> ships;
    game.navalUnits.swap(ships);
    // Ships join their fleets.
    for (cJednostkaMorska* s : ships) {
      if (s->inReserve) {
        game.navalReservePool.push_back(s);
        continue;
      }
      game.navalUnits.push_back(s);
      for (cFleet* f : game.fleets)
        if (f->id == s->fleetId) f->addUnit(s);
    }
  }

  void putOnHex(cJednostka* u) {
    cHex* h = game.map->getHex(u->hexX, u->hexY);
    if (!h) {
      offMap.push_back(u->name);
    } else if (h->unit) {
      sharedHexes.push_back(u->name);
    } else {
      h->unit = u;
    }
  }

  cGra game;
  long long readMicros = 0;
  std::vector<std::wstring> offMap, sharedHexes;
};

class ScenarioUnits : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { forces_ = new ScenarioForces(); }
  static void TearDownTestSuite() {
    delete forces_;
    forces_ = nullptr;
  }
  cGra& game() { return forces_->game; }
  cCountry& country(int id) { return *game().countries[static_cast<std::size_t>(id - 1)]; }
  static ScenarioForces* forces_;
};
ScenarioForces* ScenarioUnits::forces_ = nullptr;

TEST_F(ScenarioUnits, LoadWithoutErrorsOrWarnings) {
  for (const std::string& line : unitLogLines()) {
    std::string upper = line;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
    EXPECT_EQ(upper.find("ERROR"), std::string::npos) << line;
    EXPECT_EQ(upper.find("WARNING"), std::string::npos) << line;
    EXPECT_EQ(line.find("Blad"), std::string::npos) << line;
    EXPECT_EQ(line.find("Invalid entr"), std::string::npos) << line;
    EXPECT_EQ(line.find("not found"), std::string::npos) << line;
  }
  RecordProperty("read_unit_files_us", static_cast<int>(forces_->readMicros));
}

// Per country: land units on the map and in the pool, air units, ships on
// the map and on the slips, fleets; the sources' totals.
TEST_F(ScenarioUnits, CountsPerCountryMatchTheSources) {
  struct Counts {
    const wchar_t* name;
    int land, landPool, air, ships, shipPool, fleets;
  };
  const Counts expected[] = {
      {L"United Kingdom", 16, 2, 9, 38, 5, 12}, {L"France", 43, 3, 8, 23, 2, 9}, {L"Poland", 21, 0, 2, 1, 0, 1},
      {L"Germany", 45, 18, 14, 14, 1, 5},       {L"Slovakia", 3, 0, 0, 0, 0, 0}, {L"Soviet Union", 54, 8, 15, 17, 3, 5},
      {L"Italy", 31, 0, 9, 20, 5, 10},          {L"Spain", 10, 0, 2, 3, 0, 3},   {L"Portugal", 3, 0, 0, 0, 0, 0},
      {L"Ireland", 2, 0, 0, 0, 0, 0},           {L"Belgium", 6, 0, 1, 0, 0, 0},  {L"Netherlands", 5, 0, 1, 2, 0, 2},
      {L"Luxembourg", 1, 0, 0, 0, 0, 0},        {L"Denmark", 2, 0, 0, 1, 0, 1},  {L"Norway", 3, 0, 0, 3, 0, 2},
      {L"Sweden", 6, 0, 1, 5, 0, 2},            {L"Finland", 6, 4, 1, 2, 0, 1},  {L"Iceland", 0, 0, 0, 0, 0, 0},
      {L"Estonia", 2, 0, 0, 0, 0, 0},           {L"Latvia", 2, 0, 0, 0, 0, 0},   {L"Lithuania", 2, 0, 0, 0, 0, 0},
      {L"Switzerland", 4, 0, 1, 0, 0, 0},       {L"Hungary", 6, 0, 1, 0, 0, 0},  {L"Romania", 10, 0, 2, 0, 0, 0},
      {L"Bulgaria", 5, 0, 1, 0, 0, 0},          {L"Yugoslavia", 10, 0, 2, 2, 0, 2}, {L"Greece", 7, 0, 1, 2, 0, 2},
      {L"Turkey", 10, 0, 1, 3, 0, 2},           {L"Iraq", 3, 0, 0, 0, 0, 0},     {L"Iran", 3, 0, 0, 0, 0, 0},
      {L"Saudi Arabia", 1, 0, 0, 0, 0, 0},      {L"Dummy", 0, 0, 0, 0, 0, 0},
  };
  ASSERT_EQ(std::size(expected), game().countries.size());
  std::map<int, Counts> got;
  for (const cJednostkaLadowa* u : game().landUnits) ++got[u->countryId].land;
  for (const cJednostkaLotnicza* u : game().airUnits) ++got[u->countryId].air;
  for (const cJednostka* u : game().reservePool) {
    EXPECT_EQ(u->kind, kUnitKindLand) << vsk::toUtf8(u->name) << ": no air unit waits at the start";
    ++got[u->countryId].landPool;
  }
  for (const cJednostkaMorska* s : game().navalUnits) ++got[s->countryId].ships;
  for (const cJednostkaMorska* s : game().navalReservePool) ++got[s->countryId].shipPool;
  for (const cFleet* f : game().fleets) ++got[f->countryId].fleets;
  for (const Counts& e : expected) {
    const int id = vsk::test::countryIdByName(game(), e.name);
    ASSERT_GT(id, 0) << vsk::toUtf8(e.name);
    const Counts& g = got[id];
    EXPECT_EQ(g.land, e.land) << vsk::toUtf8(e.name);
    EXPECT_EQ(g.landPool, e.landPool) << vsk::toUtf8(e.name);
    EXPECT_EQ(g.air, e.air) << vsk::toUtf8(e.name);
    EXPECT_EQ(g.ships, e.ships) << vsk::toUtf8(e.name);
    EXPECT_EQ(g.shipPool, e.shipPool) << vsk::toUtf8(e.name);
    EXPECT_EQ(g.fleets, e.fleets) << vsk::toUtf8(e.name);
  }
}

TEST_F(ScenarioUnits, EveryUnitStandsOnItsOwnCountrysLandOnePerHex) {
  EXPECT_TRUE(forces_->offMap.empty());
  for (const auto& n : forces_->sharedHexes) ADD_FAILURE() << vsk::toUtf8(n) << " shares its hex";
  std::vector<const cJednostka*> onMap(game().landUnits.begin(), game().landUnits.end());
  onMap.insert(onMap.end(), game().airUnits.begin(), game().airUnits.end());
  for (const cJednostka* u : onMap) {
    const cHex* h = game().map->getHex(u->hexX, u->hexY);
    ASSERT_NE(h, nullptr) << vsk::toUtf8(u->name);
    EXPECT_TRUE(h->isLand()) << vsk::toUtf8(u->name);
    EXPECT_EQ(h->controller, u->countryId) << vsk::toUtf8(u->name);
    EXPECT_FALSE(u->inReserve) << vsk::toUtf8(u->name);
    EXPECT_EQ(u->availableInTurns, 0) << vsk::toUtf8(u->name);
    // Starting fields; the new game's first end of impulse sets the rest.
    EXPECT_EQ(u->actionPoints, 0) << vsk::toUtf8(u->name);
    EXPECT_EQ(u->supplySourceX, -1) << vsk::toUtf8(u->name);
    EXPECT_EQ(u->supplyLevel, ruleInt(country(u->countryId).rules, "SupplyLevels/MaximumSupply"))
        << vsk::toUtf8(u->name);
  }
  // Air units stand on or beside a city of their own.
  for (const cJednostkaLotnicza* u : game().airUnits) {
    const bool nearCity = std::any_of(game().cities.begin(), game().cities.end(), [&](const cCity* c) {
      return c->getControllerId() == u->countryId && ((c->x == u->hexX && c->y == u->hexY) ||
                                                      cMap::getAdjacentDirection(c->x, c->y, u->hexX, u->hexY) != 0);
    });
    EXPECT_TRUE(nearCity) << vsk::toUtf8(u->name);
  }
  // The dummy country has no units.
  for (const cCountry* c : game().countries) {
    if (c->specialFlags != 1) continue;
    for (const cJednostka* u : onMap) EXPECT_NE(u->countryId, c->id);
  }
}

TEST_F(ScenarioUnits, ReserveRowsWaitOffTheMap) {
  ASSERT_FALSE(game().reservePool.empty());
  ASSERT_FALSE(game().navalReservePool.empty());
  const int year = 38;  // impulses from September 1939 to August 1940
  for (const cJednostka* u : game().reservePool) {
    EXPECT_EQ(u->hexX, -1) << vsk::toUtf8(u->name);
    EXPECT_EQ(u->hexY, -1) << vsk::toUtf8(u->name);
    EXPECT_TRUE(u->inReserve) << vsk::toUtf8(u->name);
    EXPECT_GT(u->availableInTurns, 0) << vsk::toUtf8(u->name);
    EXPECT_LE(u->availableInTurns, year) << vsk::toUtf8(u->name);
  }
  for (const cJednostkaMorska* s : game().navalReservePool) {
    EXPECT_EQ(s->fleetId, -1) << vsk::toUtf8(s->name);
    EXPECT_GT(s->availableInTurns, 0) << vsk::toUtf8(s->name);
    EXPECT_LE(s->availableInTurns, year) << vsk::toUtf8(s->name);
    EXPECT_EQ(s->commander, nullptr) << vsk::toUtf8(s->name);
  }
}

// IDs of land units, air units, ships and fleets run from 1 without a gap.
TEST_F(ScenarioUnits, IdsRunFromOnePerKind) {
  auto check = [](std::vector<int> ids, const char* what) {
    std::sort(ids.begin(), ids.end());
    for (std::size_t i = 0; i < ids.size(); ++i) ASSERT_EQ(ids[i], static_cast<int>(i) + 1) << what;
  };
  std::vector<int> land, air, ships, fleets;
  for (const cJednostkaLadowa* u : game().landUnits) land.push_back(u->id);
  for (const cJednostka* u : game().reservePool) (u->kind == kUnitKindLand ? land : air).push_back(u->id);
  for (const cJednostkaLotnicza* u : game().airUnits) air.push_back(u->id);
  for (const cJednostkaMorska* s : game().navalUnits) ships.push_back(s->id);
  for (const cJednostkaMorska* s : game().navalReservePool) ships.push_back(s->id);
  for (const cFleet* f : game().fleets) fleets.push_back(f->id);
  check(land, "land units");
  check(air, "air units");
  check(ships, "ships");
  check(fleets, "fleets");
}

TEST_F(ScenarioUnits, LevelsStayWithinTheCountrysTechnology) {
  std::vector<const cJednostka*> all(game().landUnits.begin(), game().landUnits.end());
  all.insert(all.end(), game().airUnits.begin(), game().airUnits.end());
  all.insert(all.end(), game().reservePool.begin(), game().reservePool.end());
  for (const cJednostka* u : all) {
    const cCountry& c = country(u->countryId);
    const bool armour = u->type == 4 || u->type == 5;
    const int track = armour ? kTechTanks : u->kind == kUnitKindAir ? kTechAircraft : kTechArtillery;
    EXPECT_GE(u->level, 1) << vsk::toUtf8(u->name);
    EXPECT_LE(u->level, std::max(1, c.getTechLevel(track))) << vsk::toUtf8(u->name);
    if (armour) {
      EXPECT_GT(c.getTechLevel(kTechTanks), 0) << vsk::toUtf8(u->name) << ": armour without tanks";
    }
    EXPECT_NE(u->type, 3) << vsk::toUtf8(u->name);
    EXPECT_NE(u->type, 5) << vsk::toUtf8(u->name);
    if (u->kind == kUnitKindLand) {
      EXPECT_GE(u->strength, 1) << vsk::toUtf8(u->name);
      EXPECT_LE(u->strength, 100) << vsk::toUtf8(u->name);
    } else {
      cCountry& k = country(u->countryId);
      EXPECT_LE(u->strength, ruleInt(k.rules, "MaximumStrengthOfAirUnits/UnitType" + std::to_string(u->type)))
          << vsk::toUtf8(u->name);
    }
  }
}

TEST_F(ScenarioUnits, ShipsLieInFleetsAtPortsOfTheirOwn) {
  std::map<int, const cFleet*> byId;
  for (const cFleet* f : game().fleets) {
    const std::string name = vsk::toUtf8(f->name);
    byId[f->id] = f;
    ASSERT_TRUE(game().seaGraph.isValidId(f->seaNodeId)) << name;
    const sWezelGrafuMorz& node = game().seaGraph.node(f->seaNodeId);
    EXPECT_TRUE(node.isPort()) << name;
    EXPECT_EQ(game().map->getHex(node.mainX, node.mainY)->controller, f->countryId) << name;
    // Active, unmoved, no orders of the computer opponent.
    EXPECT_TRUE(f->isActive) << name;
    EXPECT_FALSE(f->hasMoved) << name;
    EXPECT_EQ(f->aiOrder, fleet_order::kNone) << name;
    EXPECT_EQ(f->aiDestinationNode, -1) << name;
    EXPECT_EQ(f->aiInvasionX, -1) << name;
    EXPECT_EQ(f->aiInvasionY, -1) << name;
  }
  std::map<int, int> shipsInFleet;
  std::map<int, bool> onlySubmarines;
  for (const cJednostkaMorska* s : game().navalUnits) {
    const auto it = byId.find(s->fleetId);
    ASSERT_NE(it, byId.end()) << vsk::toUtf8(s->name) << " names fleet " << s->fleetId;
    const cFleet& f = *it->second;
    EXPECT_EQ(f.countryId, s->countryId) << vsk::toUtf8(s->name);
    cCountry& c = country(s->countryId);
    const int need = ruleInt(c.rules, "MinimumPortSizeToEnter/UnitType" + std::to_string(s->type));
    EXPECT_GE(game().seaGraph.node(f.seaNodeId).sizeMax, need) << vsk::toUtf8(s->name);
    ++shipsInFleet[f.id];
    onlySubmarines.try_emplace(f.id, true);
    onlySubmarines[f.id] = onlySubmarines[f.id] && s->type == 43;
  }
  for (const cFleet* f : game().fleets) {
    EXPECT_GT(shipsInFleet[f->id], 0) << vsk::toUtf8(f->name) << " has no ship";
    EXPECT_EQ(f->formation, onlySubmarines[f->id] ? 1 : 0) << vsk::toUtf8(f->name);
  }
  std::vector<const cJednostkaMorska*> all(game().navalUnits.begin(), game().navalUnits.end());
  all.insert(all.end(), game().navalReservePool.begin(), game().navalReservePool.end());
  for (const cJednostkaMorska* s : all) {
    EXPECT_TRUE(s->type >= 40 && s->type <= 43) << vsk::toUtf8(s->name) << ": no cargo or landing ship";
    cCountry& c = country(s->countryId);
    static const char* const kKinds[11] = {
        "Light_carrier",   "Escort_carrier",    "Fleet_carrier",      "Small_battleship",
        "Battlecruiser",   "Super_battleship",  "Heavy_cruiser",      "Light_cruiser",
        "Auxiliary_cruiser", "Coastal_submarine", "Long_range_submarine"};
    const char* kind = s->specialKind >= 0 && s->specialKind < 11 ? kKinds[s->specialKind] : nullptr;
    const int hp = kind ? ruleInt(c.rules, std::string("SpecialNavalUnitTypes/HP_") + kind)
                        : ruleInt(c.rules, "MaximumStrengthOfNavalUnits/UnitType" + std::to_string(s->type));
    EXPECT_EQ(s->hp, hp) << vsk::toUtf8(s->name);
    EXPECT_EQ(s->maxHp, hp) << vsk::toUtf8(s->name);
  }
}

TEST_F(ScenarioUnits, AssignedCommandersLeadUnitsOfTheirCountryAndKind) {
  int assigned = 0;
  for (const cCommander* m : game().commanders) {
    if (m->state != cCommander::kAssigned) {
      EXPECT_EQ(m->unit, nullptr) << vsk::toUtf8(m->name);
      continue;
    }
    ++assigned;
    ASSERT_NE(m->unit, nullptr) << vsk::toUtf8(m->name) << " is assigned but leads no unit";
    const cUnit& u = *m->unit;
    EXPECT_EQ(u.countryId, m->countryId) << vsk::toUtf8(m->name);
    EXPECT_EQ(u.kind, m->kind) << vsk::toUtf8(m->name);
  }
  EXPECT_GE(assigned, 10);
}

// Every country names all 17 types; the majors in their own words, the
// others with the English defaults.
TEST_F(ScenarioUnits, UnitNamesReachTheirCountries) {
  const int types[17] = {0, 1, 2, 3, 4, 5, 6, 20, 21, 22, 40, 41, 42, 43, 44, 45, 60};
  for (const cCountry* c : game().countries)
    for (int t : types) EXPECT_FALSE(c->getUnitTypeName(t).empty()) << vsk::toUtf8(c->name) << " type " << t;
  struct Case {
    const wchar_t* country;
    int type;
    const wchar_t* name;
  };
  for (const Case& c : {Case{L"Germany", 4, L"Panzer-Division"}, Case{L"Soviet Union", 0, L"Rifle Division"},
                        Case{L"Italy", 41, L"Corazzata"}, Case{L"United Kingdom", 60, L"Mulberry Harbour"},
                        Case{L"Sweden", 4, L"Armored Division"}, Case{L"Dummy", 43, L"Submarine Flotilla"}})
    EXPECT_EQ(country(vsk::test::countryIdByName(game(), c.country)).getUnitTypeName(c.type), c.name)
        << vsk::toUtf8(c.country);
}

TEST_F(ScenarioUnits, FilesAreWrittenBackByteForByte) {
  const fs::path out = fs::path(::testing::TempDir()) / "scenario_units_roundtrip";
  fs::create_directories(out);
  vsk::setLogSink([](std::wstring_view) {});
  ASSERT_TRUE(game().saver->writeLandUnits(out));
  ASSERT_TRUE(game().saver->writeAirUnits(out));
  ASSERT_TRUE(game().saver->writeNavalUnits(out));
  ASSERT_TRUE(game().saver->writeUnitNames(out));
  vsk::setLogSink(nullptr);
  const fs::path dir = vsk::test::europe1939Folder();
  // Less the columns a save adds at the end of each unit's record.
  const std::pair<const char*, int> files[] = {
      {"land_units.csv", 5}, {"air_units.csv", 6}, {"naval_units.csv", 4}, {"unit_names.csv", 0}};
  for (const auto& [name, added] : files)
    EXPECT_TRUE(vsk::test::withoutTrailingFields(readUnitFileBytes(out / name), added) == readUnitFileBytes(dir / name)) << name;
  EXPECT_EQ(commandersCsvText(game().commanders), readUnitFileBytes(dir / "commanders.csv"));
  EXPECT_EQ(fleetsCsvText(game().fleets), readUnitFileBytes(dir / "fleets.csv"));
  fs::remove_all(out);
}

// The composition rules are counts of men and equipment of a full unit (a
// land unit's at strength 100, an air unit's at 10 points), not per cents.
TEST_F(ScenarioUnits, CompositionsAreCountsOfMenAndEquipment) {
  const int germany = vsk::test::countryIdByName(game(), L"Germany");
  struct Case {
    int type, level, strength;
    int minSoldiers, minTanks, minArtillery, planes;
  };
  const Case cases[] = {
      {0, 1, 100, 10000, 0, 30, 0},   // an infantry division
      {1, 2, 100, 30000, 0, 100, 0},  // a corps of three
      {2, 1, 100, 8000, 0, 30, 0},    // a motorised division
      {4, 2, 100, 8000, 200, 20, 0},  // a panzer division
      {6, 1, 100, 4000, 0, 0, 0},     // air-landing troops
      {20, 1, 10, 0, 0, 0, 250},      // 250 fighters at full strength
      {21, 2, 10, 0, 0, 0, 250},
      {22, 1, 5, 0, 0, 0, 125},       // half strength, half the planes
  };
  for (const Case& c : cases) {
    std::unique_ptr<cJednostka> u;
    if (c.type >= 20)
      u = std::make_unique<cJednostkaLotnicza>();
    else
      u = std::make_unique<cJednostkaLadowa>();
    u->countryId = germany;
    u->setType(c.type);
    u->level = c.level;
    u->strength = c.strength;
    const sComposition k = u->getComposition();
    EXPECT_GE(k.soldiers, c.minSoldiers) << "type " << c.type;
    EXPECT_GE(k.tanks, c.minTanks) << "type " << c.type;
    EXPECT_GE(k.artillery, c.minArtillery) << "type " << c.type;
    EXPECT_EQ(k.planes, c.planes) << "type " << c.type;
  }
}

}  // namespace

namespace {

// The whole scenario built by the game constructor: every land and air unit
// of the files placed, every ship read, no error on the way.
// The bundled scenario as a new game, with the source tree as the working
// folder and a temporary user folder while it loads.
std::unique_ptr<cGra> loadBundledNewGame(long long* micros = nullptr) {
  TempDir home;
  const fs::path oldCwd = fs::current_path();
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const std::string oldXdg = xdg ? xdg : "";
  setenv("XDG_DATA_HOME", (home.path() / "home").c_str(), 1);
  fs::current_path(fs::path(VSK_SOURCE_DIR));
  const auto start = std::chrono::steady_clock::now();
  std::unique_ptr<cGra> game(loadGame({vsk::test::europe1939Folder(), load_mode::kNewGame}));
  if (micros)
    *micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  fs::current_path(oldCwd);
  if (oldXdg.empty())
    unsetenv("XDG_DATA_HOME");
  else
    setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
  return game;
}

TEST(ScenarioGame, TheGameConstructorBuildsTheScenario) {
  vsk::test::LogCapture log;
  vsk::FatalErrorsThrow throws;
  long long micros = 0;
  std::unique_ptr<cGra> game = loadBundledNewGame(&micros);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->getGameState(), game_state::kLoaded);
  EXPECT_EQ(game->landUnits.size(), 322u);
  EXPECT_EQ(game->reservePool.size(), 35u);
  EXPECT_EQ(game->airUnits.size(), 72u);
  EXPECT_EQ(game->navalUnits.size() + game->navalReservePool.size(), 152u);
  for (const cJednostkaLadowa* u : game->landUnits) EXPECT_EQ(game->map->getHex(u->hexX, u->hexY)->unit, u);
  // The fleets are read with the ships: every ship on the map sits in a fleet
  // of the game that lists it.
  EXPECT_EQ(game->fleets.size(), 59u);
  for (const cJednostkaMorska* ship : game->navalUnits) {
    ASSERT_NE(ship->fleet, nullptr) << vsk::toUtf8(ship->name);
    EXPECT_NE(std::find(game->fleets.begin(), game->fleets.end(), ship->fleet), game->fleets.end());
    EXPECT_NE(std::find(ship->fleet->units.begin(), ship->fleet->units.end(), ship), ship->fleet->units.end());
  }
  // The new game's first end of impulse gave the German and Polish front
  // units (a neighbour held by the other side) a supply source and action
  // points.
  const int germany = vsk::test::countryIdByName(*game, L"Germany");
  const int poland = vsk::test::countryIdByName(*game, L"Poland");
  int front = 0;
  for (const cJednostkaLadowa* u : game->landUnits) {
    if (u->countryId != germany && u->countryId != poland) continue;
    const int enemy = u->countryId == germany ? poland : germany;
    bool atFront = false;
    for (int d = 0; d < 6; ++d) {
      const cHex* n = game->map->getNeighbour(u->hexX, u->hexY, d);
      atFront = atFront || (n && n->controller == enemy);
    }
    if (!atFront) continue;
    ++front;
    EXPECT_NE(u->supplySourceX, -1) << vsk::toUtf8(u->name);
    EXPECT_NE(u->supplySourceY, -1) << vsk::toUtf8(u->name);
    EXPECT_GT(u->actionPoints, 0) << vsk::toUtf8(u->name);
  }
  EXPECT_GE(front, 20);
  // Countries without rules of their own are no error: nothing is logged for them.
  for (const std::wstring& line : vsk::test::LogCapture::lines()) {
    EXPECT_EQ(line.find(L"ERROR"), std::wstring::npos) << vsk::toUtf8(line);
    EXPECT_EQ(line.find(L"Blad"), std::wstring::npos) << vsk::toUtf8(line);
  }
  RecordProperty("game_constructor_us", static_cast<int>(micros));
  std::cout << "the scenario built in " << micros << " us\n";
}

// The water cost of the bundled rules lies above every land unit's action
// points: no land unit of the start, with the points of its first turn,
// reaches a water hex.
TEST(ScenarioGame, WaterCostKeepsEveryLandUnitOffTheWater) {
  vsk::test::LogCapture log;
  vsk::FatalErrorsThrow throws;
  std::unique_ptr<cGra> game = loadBundledNewGame();
  ASSERT_NE(game, nullptr);
  int searched = 0;
  for (cJednostkaLadowa* u : game->landUnits) {
    u->resetActionPoints();
    if (u->actionPoints <= 0) continue;
    ++searched;
    u->startingActionPoints = u->actionPoints + 1;  // the one-hex rule never enters water anyway
    u->computeMoveRange(true);
    for (const sReachableHex& r : u->reachableHexes)
      EXPECT_FALSE(game->map->getHex(r.x, r.y)->isSea())
          << vsk::toUtf8(u->name) << " reaches (" << r.x << "," << r.y << ")";
  }
  EXPECT_GE(searched, 300);
}

// Every major power can move each of its air types by rail between the
// fronts with the production points it starts with: an air unit in supply
// with all its action points is offered the strategic move.
TEST(ScenarioGame, EveryMajorPowerCanMoveEachAirTypeStrategically) {
  vsk::test::LogCapture log;
  vsk::FatalErrorsThrow throws;
  std::unique_ptr<cGra> game = loadBundledNewGame();
  ASSERT_NE(game, nullptr);
  for (const wchar_t* name : {L"United Kingdom", L"France", L"Germany", L"Soviet Union", L"Italy"}) {
    cCountry* country = game->getCountry(vsk::test::countryIdByName(*game, name));
    ASSERT_NE(country, nullptr) << vsk::toUtf8(name);
    country->strategicMovePoints = 0;  // the land units' points are not what it pays
    for (int type : {unit_type::kFighter, unit_type::kTacticalBomber, unit_type::kStrategicBomber}) {
      SCOPED_TRACE(vsk::toUtf8(name) + " type " + std::to_string(type));
      cJednostkaLotnicza unit;
      unit.setType(type);
      unit.countryId = country->id;
      EXPECT_LE(unit.strategicMovePrice(), country->productionPoints);
      unit.supplySourceX = unit.supplySourceY = 1;
      unit.supplyLevel = 30;
      unit.turnsWithoutSupply = 0;
      unit.actionPoints = unit.startingActionPoints = 2;
      std::wstring hint;
      EXPECT_TRUE(unit.canMoveStrategically(&hint)) << vsk::toUtf8(hint);
    }
  }
}

}  // namespace
