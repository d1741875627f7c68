// Airborne assault: drop range and marks, the air-superiority bands, the
// loss roll and words, the joined report, the move and its capture.
#include <gtest/gtest.h>

#include "core/fatal.h"
#include "units/air_fixture.h"
#include "world/map.h"

namespace air_test {
namespace {

// 1 drops into 2's land; 3 is 1's ally.
struct Drop : AirWorld {
  cJednostkaLadowa* para = nullptr;
  cJednostkaLotnicza* own = nullptr;
  cJednostkaLotnicza* enemy = nullptr;

  Drop()
      : AirWorld(
            "p1 p1 p2 p2 p2\n"
            "p1 p1 p2 p2 p2\n"
            "p1 p3 p  p2 p2\n",
            {1, 2, 1}) {
    war(1, 2);
    const int losses[6] = {0, 1, 32, 33, 65, 66};
    for (int d = 1; d <= 6; ++d) rule(el("Paratroopers/StrengthLostPercentageForDiceRolls", d), losses[d - 1]);
    para = land(1, 0, 0, 2, unit_type::kAirborne);
  }
  // Own and enemy fighter cover over the target, by strength.
  void cover(int ownStrength, int enemyStrength) {
    if (ownStrength) own = air(1, 1, 1, unit_type::kFighter, ownStrength);
    if (enemyStrength) enemy = air(2, 4, 1, unit_type::kFighter, enemyStrength);
  }
};

TEST(ParadropTest, BandsShiftTheLossRollAndClampIt) {
  struct Case {
    int own, enemy, die;
    const char* band;
    const char* activity;
    const char* losses;
    int strength;
  };
  const Case cases[] = {
      {3, 10, 5, "enemy_has_total_air_superiority_over_target_hex", "very_high", "high", 34},  // 5 + 2 = 7 -> 6
      {3, 10, 6, "enemy_has_total_air_superiority_over_target_hex", "very_high", "high", 34},  // 8 -> 6
      {3, 9, 1, "enemy_has_an_air_superiority_over_target_hex", "very_low", "light", 99},      // exactly 1/3
      {5, 10, 1, "neither_side_has_an_air_superiority_over_target_hex", "none", "none", 100},  // exactly 0.5
      {10, 5, 4, "you_have_an_air_superiority_over_target_hex", "low", "light", 68},           // exactly 2
      {9, 3, 4, "you_have_total_air_superiority_over_target_hex", "very_low", "light", 99},    // exactly 3
      {10, 5, 5, "you_have_an_air_superiority_over_target_hex", "medium", "medium", 67},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.own << "/" << c.enemy << " die " << c.die);
    Drop w;
    w.cover(c.own, c.enemy);
    Dice dice({{c.die, 1, 6}});
    std::wstring report;
    bool landed = false;
    w.para->airborneAssault(2, 0, &report, &landed);
    const std::string expected = std::string(c.band) + "enemy_air_activity:_ " + c.activity + "paratroops_losses:_ " +
                                 c.losses + "troops_have_landed";
    EXPECT_EQ(report, std::wstring(expected.begin(), expected.end()));
    EXPECT_TRUE(landed);
    EXPECT_EQ(w.para->strength, c.strength);
  }
}

TEST(ParadropTest, NoEnemyCoverLandsWholeAndCapturesOnlyAtWar) {
  vsk::FatalErrorsThrow fatal;
  struct Case {
    int x, y;
    int controllerAfter;
  };
  const Case cases[] = {{2, 0, 1}, {1, 2, 3}, {2, 2, 0}};  // enemy's, ally's, nobody's
  for (const Case& c : cases) {
    Drop w;
    std::wstring report;
    bool landed = false;
    w.para->airborneAssault(c.x, c.y, &report, &landed);
    EXPECT_EQ(report, L"enemy_has_no_air_forces_over_this_hexlanding_was_successful");
    EXPECT_TRUE(landed);
    EXPECT_EQ(w.para->strength, 100);
    EXPECT_EQ(w.para->actionPoints, 1);
    EXPECT_EQ(w.hex(c.x, c.y).unit, w.para);
    EXPECT_EQ(w.hex(0, 0).unit, nullptr);
    EXPECT_EQ(w.hex(c.x, c.y).controller, c.controllerAfter);
  }
}

TEST(ParadropTest, EliminatedOrBlockedUnitsDoNotLand) {
  {
    Drop w;
    w.rule(el("Paratroopers/StrengthLostPercentageForDiceRolls", 6), 100);
    w.cover(3, 10);
    Dice dice({{6, 1, 6}});
    std::wstring report;
    bool landed = true;
    w.para->airborneAssault(2, 0, &report, &landed);
    EXPECT_FALSE(landed);
    EXPECT_EQ(w.para->strength, 0);
    EXPECT_TRUE(report.ends_with(L"paratroops_losses:_ highairborne_unit_eliminated"));
    EXPECT_EQ(w.hex(0, 0).unit, w.para);  // the caller removes it
  }
  {
    // An enemy unit the player does not see stands on the target.
    Drop w;
    auto* hidden = w.land(2, 2, 0);
    hidden->visibility = 0;
    std::wstring report;
    bool landed = true;
    w.para->airborneAssault(2, 0, &report, &landed);
    EXPECT_FALSE(landed);
    EXPECT_EQ(w.hex(2, 0).unit, hidden);
    EXPECT_EQ(w.hex(0, 0).unit, w.para);
    EXPECT_TRUE(report.ends_with(L"airborne_unit_eliminated"));
  }
}

TEST(ParadropTest, RangeAndMarks) {
  Drop w;
  // Strategic attack 8 x factor 1 at technology 0 (element 1), x2 at 4.
  w.country(1).techLevel[kTechAircraft] = 0;
  EXPECT_EQ(w.para->getParadropRange(), 8);
  w.country(1).techLevel[kTechAircraft] = 4;
  EXPECT_EQ(w.para->getParadropRange(), 16);
  w.rule("RangesBasicValue/StrategicAttack", 2);
  w.country(1).techLevel[kTechAircraft] = 1;
  auto* seen = w.land(2, 1, 0);
  auto* hidden = w.land(2, 0, 1);
  hidden->visibility = 0;
  (void)seen;
  w.para->markParadropHexes();
  EXPECT_TRUE(w.hex(2, 0).marks & mark::kMoveFar);
  EXPECT_TRUE(w.hex(0, 1).marks & mark::kMoveFar);  // an unseen unit does not block the mark
  EXPECT_FALSE(w.hex(1, 0).marks & mark::kMoveFar);  // a seen unit does
  EXPECT_FALSE(w.hex(4, 0).marks & mark::kMoveFar);  // beyond 2
  w.game.map->clearMarks(mark::kAll, true);
  w.para->actionPoints = 1;
  w.para->markParadropHexes();
  EXPECT_TRUE(w.hex(2, 0).marks & mark::kMoveZero);
  EXPECT_FALSE(w.hex(2, 0).marks & mark::kMoveFar);
}

TEST(SeaTransportTest, AdjacentFriendlyPortOwnHexFirstThenDirections) {
  AirWorld w(
      "p1 p1 p1 p2\n"
      "p1 p1 p3 p2\n"
      "p1 p1 p1 p2\n",
      {1, 2, 1});
  auto* u = w.land(1, 1, 1);
  int x = 0, y = 0;
  EXPECT_FALSE(u->findAdjacentFriendlyPort(x, y));
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
  w.city(3, 1, 5, cCity::kPort);  // not a neighbour
  EXPECT_FALSE(u->findAdjacentFriendlyPort(x, y));
  // Enemy-held neighbour port: refused; ally-held: taken.
  auto* unit2 = w.land(1, 2, 1);
  w.city(3, 0, 5, cCity::kSupplyPort);
  EXPECT_FALSE(unit2->findAdjacentFriendlyPort(x, y));
  w.city(2, 1, 5, cCity::kPort);
  EXPECT_TRUE(unit2->findAdjacentFriendlyPort(x, y));
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 1);
  // Two friendly neighbour ports: the lower direction wins; the own hex
  // comes before both.
  w.city(1, 0, 5, cCity::kPort);
  int first = -1;
  for (int d = 0; d < 6 && first < 0; ++d) {
    int nx = 0, ny = 0;
    if (!w.game.map->hasNeighbour(1, 1, d)) continue;
    w.game.map->getNeighbourXY(1, 1, d, nx, ny);
    if (w.hex(nx, ny).city) first = nx * 10 + ny;
  }
  ASSERT_TRUE(u->findAdjacentFriendlyPort(x, y));
  EXPECT_EQ(x * 10 + y, first);
  w.city(1, 1, 5, cCity::kPort);
  ASSERT_TRUE(u->findAdjacentFriendlyPort(x, y));
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  // Off the map at the corner: no neighbour is read outside it.
  auto* corner = w.land(1, 0, 2);
  EXPECT_FALSE(corner->findAdjacentFriendlyPort(x, y));
}

}  // namespace
}  // namespace air_test
