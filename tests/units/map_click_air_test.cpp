// The player's air actions through map clicks: an air fight keeps its mode
// while the attacker can fight on, and an attacker shot down by its own
// action is never touched again.
#include <gtest/gtest.h>

#include "units/air_fixture.h"
#include "units/combat_result.h"
#include "world/map.h"

namespace air_test {
namespace {

// Country 1 (current) at war with 2 on a row of three plain hexes.
struct AirClicks : AirWorld {
  AirClicks() : AirWorld("p1 p2 p2", {1, 2}) {
    war(1, 2);
    game.setGameState(game_state::kHumanInput);
  }
  int mode() const { return game.temp.mapActionMode; }
};

TEST(MapClickAir, AirFightKeepsItsModeOnlyWhileTheAttackerCanFightOn) {
  struct Case {
    const char* what;
    int attackerLoss;
    int wantMode;
    bool attackerLives;
  };
  const Case cases[] = {
      {"both survive, an action point left", 0, 9, true},
      {"the attacker is shot down", 10, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AirClicks w;
    // Column 0 + 10 - 1 - 9 = 0.
    w.rule(el("CRTAttackerLossesInAirCombatForDiceRolls/Column0", 6), c.attackerLoss);
    w.rule(el("CRTDefenderLossesInAirCombatForDiceRolls/Column0", 6), 1);
    auto* attacker = w.air(1, 0, 0, unit_type::kFighter, 10);
    auto* defender = w.air(2, 1, 0, unit_type::kFighter, 9);
    w.game.onMapClick(0, 0);
    ASSERT_EQ(w.mode(), 9);
    w.hex(1, 0).addMark(mark::kAirFight, -1);
    Dice dice({{6, 1, 6}});
    w.game.onMapClick(1, 0);
    EXPECT_EQ(defender->strength, 8);
    EXPECT_EQ(w.mode(), c.wantMode);
    EXPECT_EQ(w.game.airUnits.size(), c.attackerLives ? 2u : 1u);
    EXPECT_EQ(w.game.temp.selectedUnit, c.attackerLives ? attacker : nullptr) << "the attacker's hex is selected again";
    EXPECT_EQ(w.game.temp.selectedHex, &w.hex(0, 0));
  }
}

}  // namespace
}  // namespace air_test
