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
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/csv.h"
#include "core/fatal.h"
#include "core/paths.h"
#include "core/text.h"
#include "support/europe1939.h"
#include "game/gra.h"
#include "game/saver.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/sea_graph.h"

namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string>& logged() {
  static std::vector<std::string> lines;
  return lines;
}
void collect(std::wstring_view line) { logged().push_back(vsk::toUtf8(line)); }

int ruleInt(cConsts& rules, const std::string& key) {
  const auto ref = rules.find(key);
  return ref ? ref->slot.getInt() : INT_MIN;
}

struct sFleetRow {
  int id, countryId, node, formation, hasMoved, aiOrder, aiDestination, invasionX, invasionY, active;
  std::string name;
};

// fleets.csv as written by the scenario (its reader comes with the fleets).
std::vector<sFleetRow> readFleetRows(const fs::path& path) {
  std::vector<sFleetRow> out;
  cCsvReader csv;
  if (!csv.openPath(path)) return out;
  while (!csv.isAtEnd()) {
    if (csv.readRecord(false) < 11) continue;
    const auto& f = csv.fields;
    auto n = [&](int i) { return std::stoi(f[static_cast<std::size_t>(i)]); };
    sFleetRow row{n(0), n(2), n(3), n(4), n(5), n(6), n(7), n(8), n(9), n(10), vsk::toUtf8(f[1])};
    out.push_back(row);
  }
  return out;
}

// The scenario with its units, loaded once for all tests: world files as the
// game loader reads them, then the unit readers; land and air units on the
// map go onto their hexes, reserve rows into the pools.
class ScenarioForces {
 public:
  ScenarioForces() {
    const fs::path dir = vsk::test::europe1939Folder();
    logged().clear();
    vsk::setLogSink(&collect);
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
      game.loadNavalUnits(dir, game.navalUnits);
      game.loadUnitNames(dir);
      readMicros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                       .count();
    }
    vsk::setLogSink(nullptr);
    fleets = readFleetRows(dir / "fleets.csv");
    place();
  }

  void place() {
    std::list<cJednostkaLadowa*> land;
    land.swap(game.landUnits);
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
    air.swap(game.airUnits);
    for (cJednostkaLotnicza* u : air) {
      if (u->inReserve) {
        game.reservePool.push_back(u);
        continue;
      }
      game.airUnits.push_back(u);
      putOnHex(u);
    }
    std::list<cJednostkaMorska*> ships;
    ships.swap(game.navalUnits);
    // Ships join their fleets (the rows of fleets.csv).
    for (const sFleetRow& row : fleets) {
      auto* f = new cFleet();
      f->id = row.id;
      f->name = vsk::fromUtf8(row.name);
      f->countryId = row.countryId;
      f->seaNodeId = row.node;
      f->formation = row.formation;
      f->isActive = row.active != 0;
      game.fleets.push_back(f);
    }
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
  std::vector<sFleetRow> fleets;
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
  for (const std::string& line : logged()) {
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
      {L"Germany", 45, 3, 14, 14, 1, 5},        {L"Slovakia", 3, 0, 0, 0, 0, 0}, {L"Soviet Union", 54, 4, 15, 17, 3, 5},
      {L"Italy", 31, 0, 9, 20, 5, 10},          {L"Spain", 10, 0, 2, 3, 0, 3},   {L"Portugal", 3, 0, 0, 0, 0, 0},
      {L"Ireland", 2, 0, 0, 0, 0, 0},           {L"Belgium", 6, 0, 1, 0, 0, 0},  {L"Netherlands", 5, 0, 1, 2, 0, 2},
      {L"Luxembourg", 1, 0, 0, 0, 0, 0},        {L"Denmark", 2, 0, 0, 1, 0, 1},  {L"Norway", 3, 0, 0, 3, 0, 2},
      {L"Sweden", 6, 0, 1, 5, 0, 2},            {L"Finland", 6, 0, 1, 2, 0, 1},  {L"Iceland", 0, 0, 0, 0, 0, 0},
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
  for (const sFleetRow& f : forces_->fleets) ++got[f.countryId].fleets;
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
  for (const sFleetRow& f : forces_->fleets) fleets.push_back(f.id);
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
  std::map<int, const sFleetRow*> byId;
  for (const sFleetRow& f : forces_->fleets) {
    byId[f.id] = &f;
    ASSERT_TRUE(game().seaGraph.isValidId(f.node)) << f.name;
    const sWezelGrafuMorz& node = game().seaGraph.node(f.node);
    EXPECT_TRUE(node.isPort()) << f.name;
    EXPECT_EQ(game().map->getHex(node.mainX, node.mainY)->controller, f.countryId) << f.name;
    // Active, unmoved, no orders of the computer opponent.
    EXPECT_EQ(f.active, 1) << f.name;
    EXPECT_EQ(f.hasMoved, 0) << f.name;
    EXPECT_EQ(f.aiOrder, 0) << f.name;
    EXPECT_EQ(f.aiDestination, -1) << f.name;
    EXPECT_EQ(f.invasionX, -1) << f.name;
    EXPECT_EQ(f.invasionY, -1) << f.name;
  }
  std::map<int, int> shipsInFleet;
  std::map<int, bool> onlySubmarines;
  for (const cJednostkaMorska* s : game().navalUnits) {
    const auto it = byId.find(s->fleetId);
    ASSERT_NE(it, byId.end()) << vsk::toUtf8(s->name) << " names fleet " << s->fleetId;
    const sFleetRow& f = *it->second;
    EXPECT_EQ(f.countryId, s->countryId) << vsk::toUtf8(s->name);
    cCountry& c = country(s->countryId);
    const int need = ruleInt(c.rules, "MinimumPortSizeToEnter/UnitType" + std::to_string(s->type));
    EXPECT_GE(game().seaGraph.node(f.node).sizeMax, need) << vsk::toUtf8(s->name);
    ++shipsInFleet[f.id];
    onlySubmarines.try_emplace(f.id, true);
    onlySubmarines[f.id] = onlySubmarines[f.id] && s->type == 43;
  }
  for (const sFleetRow& f : forces_->fleets) {
    EXPECT_GT(shipsInFleet[f.id], 0) << f.name << " has no ship";
    EXPECT_EQ(f.formation, onlySubmarines[f.id] ? 1 : 0) << f.name;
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
  for (const char* name : {"land_units.csv", "air_units.csv", "naval_units.csv", "unit_names.csv"})
    EXPECT_TRUE(readBytes(out / name) == readBytes(dir / name)) << name;
  EXPECT_EQ(commandersCsvText(game().commanders), readBytes(dir / "commanders.csv"));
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
