// Amphibious operations: the landing on an empty hex for the human player
// and the computer, and the outcome chain of an assault.
#include <gtest/gtest.h>

#include "core/fatal.h"
#include "game/reports.h"
#include "units/air_fixture.h"
#include "units/amphibious.h"
#include "units/combat_fixture.h"
#include "units/combat_result.h"
#include "units/fleet.h"
#include "world/map.h"

namespace air_test {
namespace {

// A presentation that also notes information boxes.
struct Boxes : vsk::test::RecordingPresentation {
  void messageBox(std::wstring_view title, std::wstring_view text) override {
    calls.push_back(vsk::format("box [%s] %s", title, text));
  }
};

// Countries 1 and its ally 3 against 2. Column 0 is sea zone 1 (its ships
// drawn at (0, 0)); the coast of column 1 belongs to 1, 3 and 2.
struct Beach : AirWorld {
  Boxes boxes;
  cJednostkaLadowa* unit = nullptr;
  cFleet* fleet = nullptr;

  Beach()
      : AirWorld(
            "~#1 p1 p1\n"
            "~#1 p3 p1\n"
            "~#1 p2 p2\n",
            {1, 2, 1}) {
    war(1, 2);
    seaZones(1);
    game.seaGraph.node(1).playerUnitX = 0;
    game.seaGraph.node(1).playerUnitY = 0;
    for (int d = 1; d <= 6; ++d) rule(el("AmphibiousInvasion/StrengthLostPercentageForDiceRolls", d), 10 * d);
    rule("AmphibiousInvasion/AttackersAdvantageModifier", 2);
    rule("AmphibiousInvasion/EffectivenessModifier", 0.25);
    unit = land(1, 2, 0);
    unit->supplyLevel = 10;
    fleet = unit->loadOntoNewFleet(unit_type::kAmphibiousShip, 1, 0);
  }
  // The ship and its fleet of one are gone.
  bool shipGone() const { return game.navalUnits.empty() && game.fleets.empty(); }
};

TEST(AmphibiousTest, HumanLandingLosesStrengthOnlyOnForeignHexes) {
  struct Case {
    int x, y, die;
    int strength;
  };
  const Case cases[] = {{1, 0, 0, 100}, {1, 1, 0, 100}, {1, 2, 3, 70}};  // own, ally's, enemy's
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Beach w;
    std::vector<Dice::Roll> rolls;
    if (c.die) rolls.push_back({c.die, 1, 6});
    Dice dice(rolls);
    w.unit->amphibiousAssault(c.x, c.y);
    EXPECT_EQ(dice.used(), rolls.size());
    EXPECT_TRUE(w.shipGone());
    EXPECT_EQ(w.unit->strength, c.strength);
    EXPECT_EQ(w.hex(c.x, c.y).unit, w.unit);
    EXPECT_EQ(w.hex(c.x, c.y).controller, 1);  // taken even from the ally
    EXPECT_EQ(w.unit->transporter, nullptr);
    EXPECT_EQ(w.unit->supplyLevel, 50);
    EXPECT_EQ(w.unit->visibility, 6);
    EXPECT_EQ(w.game.landUnits.size(), 1u);
    EXPECT_TRUE(w.game.landUnitsOnAmphibiousShips.empty());
    EXPECT_TRUE(w.boxes.hasPrefix(L"box [invasion_no_enemy_title] invasion_no_enemy_success_unit_losses_strength"));
  }
}

TEST(AmphibiousTest, LandingLossBelowATenthKillsTheUnitAndTheShip) {
  Beach w;
  w.rule(el("AmphibiousInvasion/StrengthLostPercentageForDiceRolls", 6), 100);
  Dice dice({{6, 1, 6}});
  w.unit->amphibiousAssault(1, 2);
  EXPECT_TRUE(w.shipGone());
  EXPECT_TRUE(w.game.landUnits.empty());
  EXPECT_EQ(w.hex(1, 2).unit, nullptr);
  EXPECT_EQ(w.hex(1, 2).controller, 2);
  EXPECT_TRUE(w.boxes.hasPrefix(L"box [invasion_no_enemy_title] invasion_no_enemy_fail_unit_losses_strength"));
}

TEST(AmphibiousTest, ComputerLandingGetsItsLossBackAndShowsNoBox) {
  Beach w;
  Dice dice({{4, 1, 6}});  // rolled even on its own coast
  w.unit->amphibiousAssaultAI(1, 0);
  EXPECT_EQ(dice.used(), 1u);
  EXPECT_TRUE(w.shipGone());
  EXPECT_EQ(w.unit->strength, 100);
  EXPECT_EQ(w.hex(1, 0).unit, w.unit);
  EXPECT_FALSE(w.boxes.hasPrefix(L"box"));
}

TEST(AmphibiousTest, AssaultOutcomeChain) {
  struct Case {
    const char* what;
    bool attackerDestroyed, defenderDestroyed;
    int defenderStrength;  // the defender's effective value is strength x 12 / 100
    bool landed, unitAlive, defenderAlive;
  };
  // The unit's effective value is 12 (strength 100, effectiveness 100).
  const Case cases[] = {
      {"attacker destroyed", true, false, 50, false, true, true},
      {"defender destroyed", false, true, 50, true, true, true},
      {"exactly twice the defender's value", false, false, 50, true, true, false},
      {"short of twice", false, false, 51, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Beach w;
    auto* defender = w.land(2, 1, 2);
    defender->strength = c.defenderStrength;
    w.unit->effectiveness = 100;
    sCombatResultInfo r;
    r.setFlag(sCombatResultInfo::kAttackerDestroyed, c.attackerDestroyed);
    r.setFlag(sCombatResultInfo::kDefenderDestroyed, c.defenderDestroyed);
    const bool landed =
        amphibious::settleAssault(*w.unit, defender, r, defender->getStrengthValue(), {1, 2}, {0, 0}, true);
    EXPECT_EQ(landed, c.landed);
    const bool unitAlive = std::find(w.game.landUnits.begin(), w.game.landUnits.end(), w.unit) != w.game.landUnits.end() ||
                           !w.game.landUnitsOnAmphibiousShips.empty();
    EXPECT_EQ(unitAlive, c.unitAlive);
    EXPECT_EQ(w.hex(1, 2).unit != nullptr, c.defenderAlive);
  }
}

// The assault fought by the land battle itself, with round combat rules
// (full strength worth 10, every factor 1, no losses in the tables, no
// retreat): the unit attacks at effectiveness 75, so 7.5 against the
// defender's strength / 10.
TEST(AmphibiousTest, AssaultThroughTheLandBattle) {
  struct Case {
    const char* what;
    int defenderStrength;
    bool landed;
  } cases[] = {
      {"overrun: the battle removes the defender", 5, true},       // 7.5 : 0.5
      {"twice the defender's value: it is killed", 30, true},      // 7.5 >= 2 x 3
      {"short of twice: the unit is lost at sea", 100, false},     // 7.5 < 2 x 10
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Beach w;
    combat_test::CombatWorld::roundCombatRules(w.game.rules);
    for (cCountry* country : w.game.countries) combat_test::CombatWorld::roundCombatRules(country->rules);
    cJednostkaLadowa* defender = w.land(2, 1, 2);
    defender->strength = c.defenderStrength;
    w.unit->amphibiousAssault(1, 2);
    EXPECT_TRUE(w.shipGone());
    EXPECT_TRUE(w.game.landUnitsOnAmphibiousShips.empty());
    bool attackerReport = false, defenderReport = false;
    for (const sReport& r : w.game.getReports().getReports()) {
      attackerReport = attackerReport || (r.type == sReport::kLandBattleAttacker && r.country == 1);
      defenderReport = defenderReport || (r.type == sReport::kLandBattleDefender && r.country == 2);
    }
    EXPECT_TRUE(attackerReport && defenderReport);
    const bool unitAlive = std::find(w.game.landUnits.begin(), w.game.landUnits.end(), w.unit) != w.game.landUnits.end();
    EXPECT_EQ(unitAlive, c.landed);
    if (c.landed) {
      EXPECT_EQ(w.hex(1, 2).unit, w.unit);
      EXPECT_EQ(w.hex(1, 2).controller, 1);
      EXPECT_EQ(w.game.landUnits.size(), 1u);  // the defender is gone
    } else {
      EXPECT_EQ(w.hex(1, 2).unit, defender);
      EXPECT_EQ(defender->strength, c.defenderStrength);
      EXPECT_EQ(w.hex(1, 2).controller, 2);
    }
  }
}

TEST(AmphibiousTest, AssaultingAFriendlyUnitIsAFatalDataError) {
  vsk::FatalErrorsThrow fatal;
  Beach w;
  w.land(3, 1, 1);
  EXPECT_THROW(w.unit->amphibiousAssault(1, 1), vsk::FatalError);
}

}  // namespace
}  // namespace air_test
