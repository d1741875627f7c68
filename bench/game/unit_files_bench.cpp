// The unit files of a large game read and written, and the unit passes that
// run over every unit: commanders in range and revealing around each unit.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <list>
#include <unistd.h>

#include "core/fatal.h"
#include "core/services.h"
#include "framework/game_lock.h"
#include "framework/settings.h"
#include "game/gra.h"
#include "game/save/saver.h"
#include "support/drop_log.h"
#include "units/unit.h"
#include "units/unit_rules.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

// The units leave the list before they are deleted, as the game's own
// lists are emptied.
template <class T>
void deleteAll(vsk::GameList<T*>& list) {
  std::list<T*> owned;
  list.swap(owned);
  for (T* u : owned) delete u;
}

// Eight countries on a 100 x 80 map; land units on every other hex of the
// first rows, air units after them, ships in the pool and on the map.
struct BigGame {
  std::unique_ptr<cGra> game;
  std::filesystem::path folder;

  BigGame(int land, int air, int naval) {
    vsk::startCoreServices();
    vsk::setLogSink(&vsk::test::dropLogLine);
    game = std::make_unique<cGra>();
    for (int i = 0; i < 8; ++i) {
      auto* c = new cCountry();
      c->id = i + 1;
      c->alliance = i % 4;
      c->rules.setIntAt(unit_rules::kCommanderInfluenceRange, 3);
      c->rules.setIntAt(unit_rules::kMaxUnitEffectiveness, -1);
      game->countries.push_back(c);
    }
    auto* map = new cMap();
    map->allocate(100, 80);
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x) map->getHex(x, y)->terrain = 1;
    game->setMap(map);
    int hex = 0;
    for (int i = 0; i < land; ++i, hex += 2) {
      auto* u = new cJednostkaLadowa();
      u->setName(L"Infantry Division");
      u->countryId = 1 + i % 8;
      u->setType(i % 7);
      u->level = 1 + i % 5;
      u->strength = 100;
      u->hexX = hex % 100;
      u->hexY = hex / 100;
      map->getHex(u->hexX, u->hexY)->unit = u;
      game->landUnits.push_back(u);
      if (i % 10 == 0) {
        auto* c = new cCommander();
        c->id = i + 1;
        c->countryId = u->countryId;
        game->commanders.push_back(c);
        c->assignUnit(u);
      }
    }
    for (int i = 0; i < air; ++i, hex += 2) {
      auto* u = new cJednostkaLotnicza();
      u->setName(L"Fighter Wing");
      u->countryId = 1 + i % 8;
      u->setType(20 + i % 3);
      u->strength = 10;
      u->hexX = hex % 100;
      u->hexY = hex / 100;
      map->getHex(u->hexX, u->hexY)->unit = u;
      game->airUnits.push_back(u);
    }
    for (int i = 0; i < naval; ++i) {
      auto* s = new cJednostkaMorska();
      s->id = i + 1;
      s->setName(L"Cruiser");
      s->countryId = 1 + i % 8;
      s->setType(40 + i % 6);
      s->maxHp = 20;
      s->hp = 20;
      s->inReserve = true;
      game->navalReservePool.push_back(s);
    }
    folder = std::filesystem::temp_directory_path() / ("vsk_bench_units_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  ~BigGame() {
    game.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

void BM_WriteUnitFiles(benchmark::State& state) {
  BigGame g(2000, 500, 500);
  for (auto _ : state) {
    g.game->saver->writeLandUnits(g.folder);
    g.game->saver->writeAirUnits(g.folder);
    g.game->saver->writeNavalUnits(g.folder);
  }
}
BENCHMARK(BM_WriteUnitFiles)->Unit(benchmark::kMillisecond);

void BM_ReadUnitFiles(benchmark::State& state) {
  BigGame g(2000, 500, 500);
  g.game->saver->writeLandUnits(g.folder);
  g.game->saver->writeAirUnits(g.folder);
  g.game->saver->writeNavalUnits(g.folder);
  // Lists of their own: each load empties its list first, deleting what the
  // load before read.
  vsk::GameList<cJednostkaLadowa*> land("bench land units");
  vsk::GameList<cJednostkaLotnicza*> air("bench air units");
  vsk::GameList<cJednostkaMorska*> naval("bench naval units");
  for (auto _ : state) {
    g.game->loadLandUnits(g.folder, land);
    g.game->loadAirUnits(g.folder, air);
    g.game->loadNavalUnits(g.folder, naval);
  }
  state.counters["units"] = static_cast<double>(land.size() + air.size() + naval.size());
  deleteAll(land);
  deleteAll(air);
  deleteAll(naval);
}
BENCHMARK(BM_ReadUnitFiles)->Unit(benchmark::kMillisecond);

void BM_FindCommanderInRange(benchmark::State& state) {
  BigGame g(1000, 0, 0);
  for (auto _ : state)
    for (cJednostkaLadowa* u : g.game->landUnits) u->findCommanderInRange();
}
BENCHMARK(BM_FindCommanderInRange)->Unit(benchmark::kMillisecond);

void BM_RevealAroundPass(benchmark::State& state) {
  BigGame g(1000, 0, 0);
  vsk::settings().fogOfWar = 3;
  vsk::settings().advancedRecon = true;
  for (auto _ : state)
    for (cJednostkaLadowa* u : g.game->landUnits) u->revealAround(true);
}
BENCHMARK(BM_RevealAroundPass)->Unit(benchmark::kMillisecond);

}  // namespace
