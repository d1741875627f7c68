#pragma once
// The land-attack world of the computer-player tests: country 1 attacks the
// units of country 2 on a plain map under round combat rules (every unit
// worth 10 at full strength, every factor 1, no losses), so a plan's column
// is the attackers' strength over the defender's, cut to 1..7.
#include <gtest/gtest.h>

#include <vector>

#include "ai/ai_world.h"
#include "game/actions.h"
#include "units/combat_fixture.h"
#include "units/combat_result.h"

namespace ai_test {

struct AttackWorld : AiWorld {
  explicit AttackWorld(std::string_view picture = "p1 p1 p1 p1 p1 p1 p1\n"
                                                  "p1 p1 p1 p1 p1 p1 p1\n"
                                                  "p1 p1 p1 p1 p1 p1 p1\n"
                                                  "p1 p1 p1 p2 p1 p1 p1\n"
                                                  "p1 p1 p1 p1 p1 p1 p1\n"
                                                  "p1 p1 p1 p1 p1 p1 p1\n"
                                                  "p1 p1 p1 p1 p1 p1 p1\n")
      : AiWorld(picture, {1, 2}) {
    war(1, 2);
    combat_test::CombatWorld::roundCombatRules(game.rules);
    for (cCountry* c : game.countries) combat_test::CombatWorld::roundCombatRules(c->rules);
  }

  // A land unit of the country at the given strength (per cent).
  cJednostkaLadowa* at(int country, int x, int y, int strength = 100) {
    cJednostkaLadowa* u = land(country, x, y, 6, unit_type::kInfantryDivision);
    u->strength = strength;
    return u;
  }
  cJednostkaLadowa* next(int country, const cUnit* target, int direction, int strength = 100) {
    const sHexCoord n = getNeighbourCoords(target->hexX, target->hexY, direction);
    return at(country, n.x, n.y, strength);
  }
  // The hexes exactly `distance` from (x, y), in row order.
  std::vector<sHexCoord> ring(int x, int y, int distance) {
    std::vector<sHexCoord> out;
    for (int row = 0; row < game.map->getHeight(); ++row)
      for (int col = 0; col < game.map->getWidth(); ++col)
        if (vsk::hexDistance(x, y, col, row) == distance) out.push_back({col, row});
    return out;
  }
};

// Records the combat-result dialogs and can drop the attack plan during the
// pause before a battle (as if the plan had never been set).
struct BattleScreen : vsk::test::RecordingPresentation {
  std::vector<int> results;
  bool dropPlan = false;
  void showCombatResult(const sCombatResultInfo& r, float /*delay*/) override { results.push_back(r.kind); }
  void pause(int milliseconds) override {
    RecordingPresentation::pause(milliseconds);
    if (dropPlan && gGra && gGra->temp.getAttackPlan()) actions::clearAttackPlan(gGra->temp);
  }
};

}  // namespace ai_test
