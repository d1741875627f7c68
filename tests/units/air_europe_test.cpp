// Air strikes on the bundled Europe 1939 world with scripted dice: a German
// tactical bomber strikes a Polish division next to Warsaw, then a German
// strategic bomber hits Warsaw itself. The expected figures are worked out
// by hand from the bundled rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/game_fixture.h"
#include "game/reports.h"
#include "game/sim.h"
#include "support/english_texts.h"
#include "support/europe1939.h"
#include "units/combat_result.h"
#include "units/unit.h"
#include "units/unit_ops_fixture.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/hex_geometry.h"
#include "world/map.h"

namespace {

using unit_test::Dice;

TEST(AirStrikeEuropeTest, TacticalStrikeNearWarsawThenStrategicBombardmentOfWarsaw) {
  vsk::test::EnglishTexts english;
  vsk::test::LogCapture log;
  cGra game;
  vsk::test::loadEurope1939(game);
  const int germany = vsk::test::countryIdByName(game, L"Germany");
  const int poland = vsk::test::countryIdByName(game, L"Poland");
  game.relations.setWar(germany, poland, true);
  game.relations.setWar(poland, germany, true);
  cMap& map = *game.map;
  cCity* warsaw = nullptr;
  for (cCity* c : game.cities)
    if (c->name == L"Warsaw") warsaw = c;
  ASSERT_NE(warsaw, nullptr);
  ASSERT_FLOAT_EQ(warsaw->productionPoints, 5.0f);
  ASSERT_EQ(game.getCountry(poland)->techLevel[kTechArtillery], 1);

  // The division stands on a plain Polish neighbour of Warsaw without city,
  // fort or bad weather.
  cHex* front = nullptr;
  for (int d = 0; d < 6 && !front; ++d) {
    cHex* n = map.getNeighbour(warsaw->x, warsaw->y, d);
    if (n && n->terrain == kTerrainPlain && n->controller == poland && !n->city && n->fortLevel == 0 && n->weather == 0)
      front = n;
  }
  ASSERT_NE(front, nullptr);
  auto* division = new cJednostkaLadowa();
  division->setType(unit_type::kInfantryDivision);
  division->countryId = poland;
  division->strength = 100;
  division->level = 1;
  division->supplyLevel = 50;
  division->visibility = 6;
  game.landUnits.push_back(division);
  division->placeOnHex(front->x, front->y);

  const auto air = [&](int type, int strength) {
    auto* u = new cJednostkaLotnicza();
    u->setType(type);
    u->countryId = germany;
    u->name = type == unit_type::kTacticalBomber ? L"Stuka" : L"Heinkel";
    u->strength = strength;
    u->level = 1;
    u->supplyLevel = 50;
    u->visibility = 6;
    u->actionPoints = u->startingActionPoints = 2;
    game.airUnits.push_back(u);
    return u;
  };

  // Tactical strike: E = 100 x 80 % (level 1) = 80; dice a = 3, b = 6.
  // Q = 0.5 x 80 / 100 = 0.4 of the division's 2: it keeps 80 %. Column
  // 1 - 0 = 1, a green division: the bomber loses "AttackerLossesColumn1[3]" =
  // 0; the division's air-strike effect rises by
  // "DefenderEffectivenessLossesColumn1[6]" = 10.
  cJednostkaLotnicza* stuka = air(unit_type::kTacticalBomber, 10);
  {
    Dice dice({{3, 1, 6}, {6, 1, 6}});
    sCombatResultInfo r;
    front->airStrike(&r, stuka);
    EXPECT_EQ(dice.used(), 2u);
    EXPECT_EQ(r.kind, sCombatResultInfo::kAirStrikeLand);
    EXPECT_EQ(r.attackerCountry, germany);
    EXPECT_EQ(r.defenderCountry, poland);
    EXPECT_FLOAT_EQ(r.attackerLosses, 0);
    EXPECT_FLOAT_EQ(r.defenderLosses, 20);
    EXPECT_EQ(division->strength, 80);
    EXPECT_FLOAT_EQ(division->airStrikeEffect, 10);
    EXPECT_EQ(stuka->strength, 10);
    EXPECT_EQ(stuka->actionPoints, 1);
    EXPECT_EQ(stuka->experience, 1);
    EXPECT_TRUE(log.contains(L"Attack effectiveness = 80.0"));
    EXPECT_FLOAT_EQ(game.relations.getLosses(germany, poland), 0.4f);
    EXPECT_FLOAT_EQ(game.relations.getLosses(poland, germany), 0);
  }

  // Strategic bombardment: strength 4 of 10 gives power 100 x 0.4 = 40; d1
  // = 1 takes trunc(5 x 40 / 100) = 2 PP. No Polish fighter and no German
  // one: ratio -1, shift -4, column -4 + 1 - 1 = -4; d2 = 5 loses 3.
  cJednostkaLotnicza* heinkel = air(unit_type::kStrategicBomber, 4);
  {
    Dice dice({{1, 1, 6}, {5, 1, 6}});
    sCombatResultInfo r;
    map.getHex(warsaw->x, warsaw->y)->airStrike(&r, heinkel);
    EXPECT_EQ(dice.used(), 2u);
    EXPECT_FLOAT_EQ(warsaw->productionPoints, 3.0f);
    EXPECT_EQ(warsaw->productionPointsLostToBombing, 2);
    EXPECT_EQ(heinkel->strength, 1);
    EXPECT_EQ(heinkel->experience, 2);  // the strike and the bombardment
    EXPECT_FLOAT_EQ(r.attackerLosses, 3);
    EXPECT_TRUE(r.flag(sCombatResultInfo::kCityHit));
    EXPECT_FALSE(r.flag(sCombatResultInfo::kAttackerDestroyed));
  }

  std::vector<sReport> out;
  game.getReports().copyFiltered(out, germany, 8);
  EXPECT_EQ(out.size(), 1u);
  game.getReports().copyFiltered(out, poland, 8);
  EXPECT_EQ(out.size(), 1u);
  game.getReports().copyFiltered(out, poland, 13);
  ASSERT_EQ(out.size(), 1u);
  // Then the bomber's own loss to the flak.
  EXPECT_TRUE(out[0].text.starts_with(L"Strategic bombardment\n\nCity Warsaw (" + std::to_wstring(warsaw->x) + L", " +
                                      std::to_wstring(warsaw->y) + L") was attacked by Heinkel (" +
                                      game.getCountry(germany)->getLocalizedName() + L") and lost 2.00 PP\n"))
      << vsk::toUtf8(out[0].text);
  game.getReports().copyFiltered(out, germany, 12);
  EXPECT_EQ(out.size(), 1u);
}

}  // namespace

namespace {

// A full airborne division of the country, ready to drop, on the city's hex.
cJednostkaLadowa* airborneDivisionAt(cGra& game, int country, const cCity& city) {
  auto* para = new cJednostkaLadowa();
  para->setType(unit_type::kAirborne);
  para->countryId = country;
  para->strength = 100;
  para->actionPoints = para->startingActionPoints = 3;
  para->visibility = 6;
  game.landUnits.push_back(para);
  para->placeOnHex(city.x, city.y);
  return para;
}

TEST(ParadropEuropeTest, GermanAirborneDivisionNearBerlinLandsWholeWithoutEnemyAirCover) {
  vsk::test::LogCapture log;
  cGra game;
  vsk::test::loadEurope1939(game);
  const int germany = vsk::test::countryIdByName(game, L"Germany");
  const int poland = vsk::test::countryIdByName(game, L"Poland");
  game.relations.setWar(germany, poland, true);
  game.relations.setWar(poland, germany, true);
  game.temp.currentCountry = game.getCountry(germany);
  cMap& map = *game.map;
  cCity* berlin = nullptr;
  for (cCity* c : game.cities)
    if (c->name == L"Berlin") berlin = c;
  ASSERT_NE(berlin, nullptr);
  cJednostkaLadowa* para = airborneDivisionAt(game, germany, *berlin);

  const int range = para->getParadropRange();
  ASSERT_GT(range, 0);
  para->markParadropHexes();
  // The nearest Polish hex that is marked.
  cHex* target = nullptr;
  for (const cHex* h : map.getMarkedHexes())
    if (h->controller == poland && (h->marks & mark::kMoveFar) &&
        (!target || vsk::hexDistance(para->hexX, para->hexY, h->x, h->y) <
                        vsk::hexDistance(para->hexX, para->hexY, target->x, target->y)))
      target = const_cast<cHex*>(h);
  ASSERT_NE(target, nullptr);
  EXPECT_LE(vsk::hexDistance(para->hexX, para->hexY, target->x, target->y), range);

  std::wstring report;
  bool landed = false;
  para->airborneAssault(target->x, target->y, &report, &landed);
  EXPECT_TRUE(landed);
  EXPECT_EQ(report, L"enemy_has_no_air_forces_over_this_hexlanding_was_successful");
  EXPECT_EQ(target->unit, para);
  EXPECT_EQ(target->controller, germany);
  EXPECT_EQ(para->strength, 100);
  EXPECT_EQ(para->actionPoints, 2);
}

}  // namespace

namespace {

// The game reads the scenario's rules below the working folder.
struct ParadropSourceTree {
  std::filesystem::path old = std::filesystem::current_path();
  ParadropSourceTree() {
    std::filesystem::current_path(vsk::test::europe1939Folder().parent_path().parent_path().parent_path());
  }
  ~ParadropSourceTree() { std::filesystem::current_path(old); }
};

// A division on a crowded front at the campaign's start: every hex within
// the drop range is marked unless a drop could not land there (sea,
// mountains, a land unit the country sees, a country it is not at war with).
// The unmarked hexes around the front are those the army stands on.
TEST(ParadropEuropeTest, EveryHexADropMayTargetIsMarkedOnACrowdedFront) {
  vsk::test::LogCapture log;
  ParadropSourceTree here;
  std::unique_ptr<cGra> game = loadSimGame(vsk::test::europe1939Folder(), load_mode::kNewGame);
  ASSERT_NE(game, nullptr);
  const int germany = vsk::test::countryIdByName(*game, L"Germany");
  cCountry& reich = *game->getCountry(germany);
  game->temp.currentCountry = &reich;
  reich.recalculateUnitsVisibility();
  cMap& map = *game->map;
  const cCity* essen = nullptr;
  for (const cCity* c : game->cities)
    if (c->name == L"Essen") essen = c;
  ASSERT_NE(essen, nullptr);
  // The division takes the city's hex; a unit there steps aside for the test.
  cHex& start = *map.getHex(essen->x, essen->y);
  if (start.unit) start.unit = nullptr;
  cJednostkaLadowa* para = airborneDivisionAt(*game, germany, *essen);
  map.clearMarks(mark::kAll, true);
  para->markParadropHexes();

  const int range = para->getParadropRange();
  ASSERT_GT(range, 0);
  int targets = 0, crowded = 0;
  for (int row = 0; row < map.getHeight(); ++row)
    for (int col = 0; col < map.getWidth(); ++col) {
      const cHex& h = *map.getHex(col, row);
      const bool inRange = vsk::hexDistance(essen->x, essen->y, col, row) <= range;
      const bool seenUnit = h.unit && h.unit->visibility != 0;
      const bool ground = h.terrain != kTerrainWater && h.terrain != kTerrainMountain;
      const bool side = h.controller == 0 || h.controller == germany || reich.isAlliedWith(h.controller) ||
                        game->relations.isAtWar(h.controller, germany);
      const bool target = inRange && ground && !seenUnit && side;
      EXPECT_EQ((h.marks & mark::kMoveFar) != 0, target) << "hex (" << col << ", " << row << ")";
      targets += target;
      crowded += inRange && ground && side && seenUnit;
    }
  EXPECT_GT(targets, 100) << "of the hexes within " << range;
  EXPECT_GT(crowded, 20) << "the front holds many units";
  game.reset();
}

}  // namespace
