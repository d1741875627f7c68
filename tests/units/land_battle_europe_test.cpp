// A land battle on the bundled scenario with its own rules: a German
// armoured division attacks a Polish infantry division across the border.
#include <gtest/gtest.h>

#include "core/delays.h"
#include "core/fatal.h"
#include "game/game_fixture.h"
#include "game/reports.h"
#include "support/europe1939.h"
#include "units/attack_plan.h"
#include "units/combat_result.h"
#include "units/unit.h"
#include "units/unit_ops_fixture.h"

namespace {

TEST(LandBattle, GermanArmourAttacksPolishInfantryOnEurope1939) {
  vsk::test::LogCapture log;
  cGra game;
  {
    vsk::FatalErrorsThrow throws;
    vsk::test::loadEurope1939(game);
  }
  for (int d = 0; d < kDelayCount; ++d) setDelay(d, 0);
  const int germany = vsk::test::countryIdByName(game, L"Germany");
  const int poland = vsk::test::countryIdByName(game, L"Poland");
  ASSERT_GT(germany * poland, 0);
  game.relations.setWar(germany, poland, true);
  game.relations.setWar(poland, germany, true);

  // A German plain hex beside a Polish plain hex, with no river, city or
  // fortification between them.
  cMap& map = *game.map;
  int gx = -1, gy = -1, px = -1, py = -1, side = -1;
  for (int y = 0; y < map.getHeight() && side < 0; ++y)
    for (int x = 0; x < map.getWidth() && side < 0; ++x) {
      const cHex* g = map.getHex(x, y);
      if (g->controller != germany || g->terrain != kTerrainPlain) continue;
      for (int d = 0; d < 6 && side < 0; ++d) {
        const cHex* p = map.getNeighbour(x, y, d);
        if (!p || p->controller != poland || p->terrain != kTerrainPlain || p->city || p->fortLevel != 0) continue;
        const int back = (d + 3) % 6;  // the side of the Polish hex facing the German one
        if (p->hasRiver(back)) continue;
        gx = x, gy = y, px = p->x, py = p->y, side = back;
      }
    }
  ASSERT_GE(side, 0);
  map.getHex(px, py)->weather = 0;

  auto unit = [&](int country, int type, int x, int y) {
    auto* u = new cJednostkaLadowa();
    u->setType(type);
    u->countryId = country;
    u->strength = 100;
    u->effectiveness = 100;
    u->actionPoints = 10;
    u->visibility = 6;
    game.landUnits.push_back(u);
    u->placeOnHex(x, y);
    return u;
  };
  cJednostkaLadowa* tank = unit(germany, unit_type::kArmouredDivision, gx, gy);
  tank->name = L"1. Panzer-Division";
  cJednostkaLadowa* infantry = unit(poland, unit_type::kInfantryDivision, px, py);
  infantry->name = L"10 DP";
  const sComposition polesBefore = infantry->getComposition();
  const sComposition germansBefore = tank->getComposition();

  sAttackPlan plan;
  plan.defender = infantry;
  plan.targetX = px;
  plan.targetY = py;
  plan.setAttacker(side, tank);
  // Armour worth 4 against infantry worth 2 on plain ground: column 2.
  EXPECT_EQ(plan.computeCrtColumn(), 2);

  sCombatResultInfo result;
  {
    // Die 1 of 4 (55 % of the defender), die 2 of 2 (0.32 of its loss),
    // the bias draw (both sides are the computer's), a retreat roll of 100.
    unit_test::Dice dice({{4, 1, 6}, {2, 1, 6}, {0, 0, 32767}, {100, 1, 100}});
    ASSERT_TRUE(plan.resolveLandBattle(result));
    EXPECT_EQ(dice.used(), 4u);
  }
  // The Poles lose 55 points (1.1 of 2); the tanks 0.32 x 1.1 = 0.352 of
  // 4: 8 points. Doctrine level 2: the attack costs 3 action points.
  EXPECT_EQ(infantry->strength, 45);
  EXPECT_EQ(tank->strength, 92);
  EXPECT_EQ(tank->actionPoints, 7);
  EXPECT_EQ(map.getHex(px, py)->unit, infantry) << "a retreat roll of 100 stands fast";
  EXPECT_NEAR(game.relations.getLosses(germany, poland), 1.1f, 1e-5);
  EXPECT_NEAR(game.relations.getLosses(poland, germany), 0.352f, 1e-5);
  sComposition polesLost, germansLost;
  infantry->getComposition().minus(polesLost, polesBefore);
  tank->getComposition().minus(germansLost, germansBefore);
  EXPECT_GT(polesLost.soldiers, 0);
  cRelations expected;  // the same losses entered into an empty table
  expected.reset(game.relations.count());
  expected.addCombatLosses(germany, poland, polesLost);
  expected.addCombatLosses(poland, germany, germansLost);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(game.relations.getLossCounters(germany, poland)[k], expected.getLossCounters(germany, poland)[k]) << k;
    EXPECT_EQ(game.relations.getLossCounters(poland, germany)[k], expected.getLossCounters(poland, germany)[k]) << k;
  }

  EXPECT_EQ(result.kind, sCombatResultInfo::kLandBattle);
  EXPECT_EQ(result.attackerCountry, germany);
  EXPECT_EQ(result.defenderCountry, poland);
  EXPECT_EQ(result.hexX, px);
  EXPECT_EQ(result.hexY, py);
  EXPECT_EQ(result.attackerUnits, L"1. Panzer-Division");  // the result dialog names them
  EXPECT_EQ(result.defenderUnits, L"10 DP");
  EXPECT_NEAR(result.defenderLosses, 1.1f, 1e-5);
  // The tanks' loss as reported is what their combat value fell by: 8
  // points of 4, 0.32 (the losses table keeps the 0.352 the battle asked).
  EXPECT_NEAR(result.attackerLosses, 0.32f, 1e-5);
  for (int f = 0; f < sCombatResultInfo::kFlagCount; ++f) EXPECT_FALSE(result.flags[f]) << f;

  const std::vector<sReport>& reports = game.reports->getReports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].type, sReport::kLandBattleAttacker);
  EXPECT_EQ(reports[0].country, germany);
  EXPECT_EQ(reports[1].type, sReport::kLandBattleDefender);
  EXPECT_EQ(reports[1].country, poland);
  for (const sReport& r : reports) {
    EXPECT_EQ(r.year, 1939);
    EXPECT_EQ(r.column, px);
    EXPECT_EQ(r.row, py);
  }
  EXPECT_TRUE(log.contains(L"1. Panzer-Division losses 0.35 strength"));

  EXPECT_TRUE(log.contains(L" Bonus: 0.050000"));
  EXPECT_TRUE(log.contains(L" Total bonus: 0.000000"));
  EXPECT_TRUE(log.contains(L" Liczenie kolumny : (4.000000 * 1.000000) / (2.000000 * 1.000000) + 0.000000 = 2.000000 (2)"));
  EXPECT_TRUE(log.contains(L"10 DP is attacked. Directions=1, Armor present in attack=1"));
  EXPECT_TRUE(log.contains(L"Retreat chance: Base=15.00% Modifiers: Column=0.75 Terrain=1.00. CHANCE=11%"));
  EXPECT_TRUE(log.contains(L"===BATTLE END==="));
  EXPECT_TRUE(log.contains(L"===REPORTS ADDED==="));
  for (int d = 0; d < kDelayCount; ++d) setDelay(d, 1000);
}

}  // namespace
