// The unit-file readers on damaged input: land, air and naval units and the
// unit names.
#include <gtest/gtest.h>

#include "core/text.h"
#include "fuzz/harness.h"
#include "game/game_fixture.h"
#include "game/save/saver.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/country/commander.h"

namespace {

// Three countries, a 12 x 10 map, one commander of each kind.
struct FuzzGame {
  std::unique_ptr<cGra> game = std::make_unique<cGra>();
  FuzzGame() {
    vsk::test::addCountries(*game, {{2, 10}, {2, 5}, {1, 10}});
    game->setMap(vsk::test::makeMap(12, 10, 1));
    for (int kind = 0; kind < 3; ++kind) {
      auto* c = new cCommander();
      c->id = kind + 1;
      c->countryId = 1;
      c->kind = kind;
      game->commanders.push_back(c);
    }
  }
};

const std::string kLand =
    "#Land units\r\n#ID;Name;...\r\n"
    "1;Rifles;1;2;3;0;2;90;5;0;0;-1;-1;5;-1;1;0;0.500000;0;0;-1;-1;-1;-1;3;0;4;-1;0;0;-1;-1;0;0;10;0.25;\r\n"
    "2;Panzer;3;-1;-1;5;1;100;0;0;0;-1;-1;0;7;-1;1;0.000000;2;0;-1;-1;-1;-1;3;0;4;-1;1;0;-1;-1;2;1;0;0.00;6;95;0;4;\r\n"
    "3;Harbour;1;4;4;60;1;100;0;0;1;-1;-1;0;-1;-1;0;0.000000;0;0;-1;-1;-1;-1;0;0;0;-1;1;0;-1;-1;0;0;0;0.00;";
const std::string kAir =
    "#Air units\r\n#ID;Name;...\r\n#On map\r\n"
    "1;JG 1;1;5;5;20;2;8;2;0;0;-1;-1;3;3;0;0;1;0;0;1;\r\n#In reserve\r\n"
    "2;Wing;3;-1;-1;21;1;6;-1;0;0;-1;-1;0;0;1;0;0;2;0;0;6;80;1;-1;";
const std::string kNaval =
    "#Naval units\r\n#ID;Name;...\r\n#On map\r\n"
    "3;Kent;1;42;1;7;10;3;0;0;0;0;0;0;0;4;0;5;3;\r\n#In reserve\r\n"
    "9;U-47;3;43;-1;5;5;-1;1;0;0;2;0;0;0;0;0;";
const std::string kNames = "# names\r\n;;2;1\r\n1;Infantry;Fusiliers;Grenadiers\r\n8;Fighter;;Jagd\r\n17;Harbour";

template <class Load>
void fuzzReader(const char* name, const char* file, const std::string& valid, std::uint64_t seed, Load load) {
  FuzzGame g;
  fuzz::ScratchFolder dir;
  fuzz::Options o;
  o.seed = seed;
  o.mutations = 300;
  o.refusalLogs = false;
  fuzz::run(name, valid, o, [&](const std::string& b) {
    dir.write(file, b);
    load(*g.game, dir.path());
    return true;
  });
}

// The units of the last load leave the map before the next one replaces them.
void clearHexes(cGra& g) {
  for (int y = 0; y < g.map->height; ++y)
    for (int x = 0; x < g.map->width; ++x) g.map->getHex(x, y)->unit = nullptr;
}

// What a load accepted and placed holds every invariant of the game.
void expectGameConsistent(const cGra& g) {
  std::vector<std::wstring> problems;
  if (!g.checkInvariants(problems)) ADD_FAILURE() << "accepted, yet " << vsk::toUtf8(problems[0]);
}

TEST(FuzzGame, LandUnitsFile) {
  fuzzReader("land_units", "land_units.csv", kLand, 401, [](cGra& g, const std::filesystem::path& p) {
    clearHexes(g);
    g.loadLandUnits(p, g.landUnits);
    for (cJednostkaLadowa* u : g.landUnits) (void)u->getComposition();
    g.placeLoadedLandUnits();
    expectGameConsistent(g);
  });
}

TEST(FuzzGame, AirUnitsFile) {
  fuzzReader("air_units", "air_units.csv", kAir, 402, [](cGra& g, const std::filesystem::path& p) {
    clearHexes(g);
    g.loadAirUnits(p, g.airUnits);
    g.placeLoadedAirUnits();
    expectGameConsistent(g);
  });
}

TEST(FuzzGame, NavalUnitsFile) {
  fuzzReader("naval_units", "naval_units.csv", kNaval, 403, [](cGra& g, const std::filesystem::path& p) {
    if (g.fleets.empty()) {
      auto* home = new cFleet();
      home->id = 1;
      home->countryId = 1;
      home->seaNodeId = 1;
      g.fleets.push_back(home);
    }
    g.loadNavalUnits(p, g.navalUnits);
    for (cJednostkaMorska* s : g.navalUnits) (void)s->getTypeName();
    // A fleet left without ships breaks a rule across two files: the loader
    // ends there, as it does here.
    g.enforceInvariants("after reading its files");
    expectGameConsistent(g);
  });
}

TEST(FuzzGame, UnitNamesFile) {
  fuzzReader("unit_names", "unit_names.csv", kNames, 404, [](cGra& g, const std::filesystem::path& p) {
    g.loadUnitNames(p);
    for (cCountry* c : g.countries)
      for (int t : {0, 6, 20, 45, 60}) (void)c->getUnitTypeName(t);
  });
}

}  // namespace
