// The odds column of an attack plan and a whole six-attacker land battle,
// headless and without waits.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/fatal.h"
#include "core/log.h"
#include "game/flying_texts.h"
#include "game/gra.h"
#include "game/reports.h"
#include "rules/const_names.h"
#include "rules/consts.h"
#include "support/drop_log.h"
#include "support/europe1939.h"
#include "units/attack_plan.h"
#include "units/combat_result.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

// A 5 x 5 plain map with the bundled scenario's rules; an armoured corps of
// level 5 of country 2 on (2, 2), six infantry divisions of country 1 around
// it. The global combat-results tables are emptied so that every battle
// leaves the units as they were (no losses, no retreat, no overrun).
struct Battlefield {
  cGra game;
  sAttackPlan plan;

  Battlefield() {
    vsk::setLogSink(&vsk::test::dropLogLine);
    const std::wstring pattern = (vsk::test::europe1939Folder() / "%s").wstring();
    game.rules.load(pattern, nullptr, game.rules);
    for (int id = 1; id <= 2; ++id) {
      auto* c = new cCountry();
      c->id = id;
      c->alliance = id;
      c->rules = game.rules;
      game.countries.push_back(c);
    }
    game.relations.reset(2);
    game.relations.setWar(1, 2, true);
    game.relations.setWar(2, 1, true);
    auto* map = new cMap();
    map->allocate(5, 5);
    for (cHex& h : map->hexes) {
      h.terrain = kTerrainPlain;
      h.controller = h.owner = 2;
    }
    game.setMap(map);
    for (int c = 1; c <= 7; ++c)
      for (int d = 1; d <= 6; ++d) {
        const std::string odds = std::to_string(c) + "to1[" + std::to_string(d) + "]";
        game.rules.find("CRTDefenderLossesInLandCombatForDiceRolls/Odds" + odds)->slot.setFloat(0);
        game.rules.find("CRTAttackerLossesInLandCombatForDiceRolls/Odds" + odds)->slot.setFloat(0);
      }
    plan.defender = unit(2, unit_type::kArmouredCorps, 2, 2, 5);
    plan.targetX = plan.targetY = 2;
    for (int d = 0; d < 6; ++d) {
      const sHexCoord n = getNeighbourCoords(2, 2, d);
      plan.setAttacker(d, unit(1, unit_type::kInfantryDivision, n.x, n.y, 1));
    }
  }
  ~Battlefield() { vsk::setLogSink(nullptr); }

  cJednostkaLadowa* unit(int country, int type, int x, int y, int level) {
    auto* u = new cJednostkaLadowa();
    u->setType(type);
    u->countryId = country;
    u->level = level;
    u->strength = 100;
    u->effectiveness = 100;
    u->visibility = 6;
    game.landUnits.push_back(u);
    u->placeOnHex(x, y);
    return u;
  }
};

void BM_ComputeCrtColumn(benchmark::State& state) {
  Battlefield b;
  int column = 0;
  for (auto _ : state) benchmark::DoNotOptimize(column = b.plan.computeCrtColumn());
  state.counters["column"] = column;
}
BENCHMARK(BM_ComputeCrtColumn)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ResolveSixAttackerLandBattle(benchmark::State& state) {
  Battlefield b;
  sCombatResultInfo result;
  for (auto _ : state) {
    for (cJednostka* a : b.plan.attackers) a->actionPoints = 10;
    result.reset();
    benchmark::DoNotOptimize(b.plan.resolveLandBattle(result));
    b.game.reports->clear();
    b.game.flyingTexts->removeAll();
  }
  if (!b.plan.defender || b.plan.countAttackers() != 6) state.SkipWithError("the battle changed its units");
}
BENCHMARK(BM_ResolveSixAttackerLandBattle)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
