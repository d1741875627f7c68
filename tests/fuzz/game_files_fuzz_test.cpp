// The readers of the game object's own files of a saved game on damaged
// input: Info.ini, fow.dat, PlayerDefinedPlaces.txt, flags.txt,
// temporary_visible.csv, airship_attacks.csv, the two city tables and
// ai_data.csv.
#include <gtest/gtest.h>

#include "core/text.h"
#include "fuzz/harness.h"
#include "game/game_fixture.h"
#include "game/saver.h"
#include "units/unit.h"
#include "world/city.h"

namespace {

// Three countries, a 12 x 10 map, two cities and two units.
struct FilesGame {
  std::unique_ptr<cGra> game = std::make_unique<cGra>();
  FilesGame() {
    vsk::test::addCountries(*game, {{2, 10}, {2, 5}, {1, 10}});
    game->setMap(vsk::test::makeMap(12, 10, 1));
    for (cCity* c : {vsk::test::addCity(*game, 2, 2, cCity::kPort, 1, 1), vsk::test::addCity(*game, 5, 5, 1, 1, 1)}) {
      c->supplyByCountry.assign(3, 0);
      c->convoyByCountry.assign(3, false);
    }
    auto* u = new cJednostkaLadowa();
    u->countryId = 1;
    u->hexX = 4;
    u->hexY = 4;
    game->map->getHex(4, 4)->unit = u;
    game->landUnits.push_back(u);
  }
};

template <class Load>
void fuzzFile(const char* name, const char* file, const std::string& valid, std::uint64_t seed, fuzz::Kind kind,
              Load load) {
  FilesGame g;
  fuzz::ScratchFolder dir;
  fuzz::Options o;
  o.seed = seed;
  o.kind = kind;
  o.refusalLogs = false;
  fuzz::run(name, valid, o, [&](const std::string& b) {
    dir.write(file, b);
    return load(*g.game, dir.path());
  });
}

TEST(FuzzGameFiles, InfoIni) {
  fuzzFile("info_ini", "Info.ini",
           "[Save]\r\nImpulse = 2\r\nGameMonth = 5\r\nGameYear = 1940\r\nTurn = 3\r\nPBEMGameName = g\r\n"
           "PBEMPlayer1Name = a\r\nPBEMPlayer1Email = a@x\r\n[Map]\r\nSmallUnitsSize = 3\r\n"
           "ColorAirSuperiorityLevel1 = 0xFF0000\r\n[Duration]\r\nTurns = 50\r\n",
           601, fuzz::Kind::Text, [](cGra& g, const std::filesystem::path& p) {
             g.loadInfoIni(p);
             g.clampDateToRules();
             return true;
           });
}

TEST(FuzzGameFiles, FogOfWar) {
  std::string valid;
  for (std::uint32_t v : {3u, 1u, 4u, 13u, 2u, 119u, 4u})
    for (int i = 0; i < 4; ++i) valid += static_cast<char>((v >> (8 * i)) & 0xFF);
  fuzzFile("fow", "fow.dat", valid, 602, fuzz::Kind::Binary,
           [](cGra& g, const std::filesystem::path& p) { return g.ZaladujFOW(p); });
}

TEST(FuzzGameFiles, PlayerDefinedPlaces) {
  fuzzFile("player_places", "PlayerDefinedPlaces.txt", "#Player defined places\r\n1;2\r\n-1;-1\r\n30;40", 603,
           fuzz::Kind::Text, [](cGra& g, const std::filesystem::path& p) {
             g.loadPlayerDefinedPlaces(p);
             return true;
           });
}

TEST(FuzzGameFiles, Flags) {
  fuzzFile("flags", "flags.txt", "# flag no;flag value\r\n12;-3;\r\n59999;2;\r\n7;1;", 604, fuzz::Kind::Text,
           [](cGra& g, const std::filesystem::path& p) {
             g.loadFlags(p);
             return true;
           });
}

TEST(FuzzGameFiles, TemporaryVisible) {
  fuzzFile("temporary_visible", "temporary_visible.csv",
           "#Hexes with temporary visible units\r\nCountry;1;\r\n4;4;2;\r\nCountry;3;\r\n4;4;5;", 605,
           fuzz::Kind::Text, [](cGra& g, const std::filesystem::path& p) {
             g.loadTemporaryVisible(p);
             return true;
           });
}

TEST(FuzzGameFiles, AirshipAttacks) {
  fuzzFile("airship_attacks", "airship_attacks.csv",
           vsk::toUtf16le(L"#Defender country ID;report\n2;Zeppelin über Łódź;\n3;second;"), 606, fuzz::Kind::Binary,
           [](cGra& g, const std::filesystem::path& p) {
             g.loadAirshipAttacks(p);
             return true;
           });
}

TEST(FuzzGameFiles, CityTables) {
  FilesGame g;
  fuzz::ScratchFolder dir;
  dir.write("cities_convoy_info.csv", "# cities convoy info:\r\n2;2;1;0;1;\r\n5;5;0;0;0;");
  fuzz::Options o;
  o.seed = 607;
  o.refusalLogs = false;
  fuzz::run("cities_supply_info", "# cities supply info:\r\n2;2;5;0;-2;\r\n5;5;0;7;0;", o, [&](const std::string& b) {
    dir.write("cities_supply_info.csv", b);
    g.game->loadCitiesSupplyInfo(dir.path());
    return true;
  });
}

TEST(FuzzGameFiles, AiData) {
  fuzzFile("ai_data", "ai_data.csv",
           "# ai data\r\nCountry;2\r\nMakesSeaInvasions;1\r\nDoNotAttackCities;5;5;2;2\r\n"
           "ObligatorySeaInvasionTargets;2;2\r\nCurrentTargets;3;4;5\r\nSeaZonesToPatrol;7;2\r\n"
           "DesiredTechLevels;1;2;3;4;5;6;7\r\nNewUnitPurchaseData;1;2.5;20;3.0;40;1.0\r\n"
           "ShoreBombardmentSingleUse;25.0;100.0\r\nCarrierTargetsPriorities;9;8;7;6;5;4;3;2;1;0;-1\r\n"
           "DoNotAttackCitiesMode;2\r\nCountriesToPress;1;3\r\nPurchaseQueue;4\r\nOverrideNavalSupremacy;1;",
           608, fuzz::Kind::Text, [](cGra& g, const std::filesystem::path& p) {
             g.loadAIData(p);
             return true;
           });
}

}  // namespace
