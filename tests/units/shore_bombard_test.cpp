// Shore bombardment: which ships fire, the ship-count factor, HP weights,
// the cap at the target's combat value, the effect, the kill and the reports.
#include <gtest/gtest.h>

#include <cmath>

#include "game/flying_texts.h"
#include "game/reports.h"
#include "units/combat_result.h"
#include "units/naval_fixture.h"

namespace {

using naval_test::NavalGame;
using naval_test::ScriptedDice;

// Country 1 leads the Allies and is at war with 2, the Axis leader; country 3 is neutral. The
// fleet lies in the zone at (1, 1) and fires at the coastal hex (1, 2).
struct BombardWorld : NavalGame {
  BombardWorld() : NavalGame({"...", "...", "133"}, {{.alliance = 4}, {.alliance = 5}, {.alliance = 0}}) {
    z = zone(L"Zone", 1, 1);
    coast(1, 2, z);
    finishMap();
    war(1, 2);
    // The die picks the element of each ship type's table: a battleship reads 1109 + die and a
    // cruiser 1115 + die, so the two ranges of six adjoin without overlapping.
    for (int d = 1; d <= 6; ++d) {
      game.rules.setFloatAt(1109 + d, 10.0f);  // battleships
      game.rules.setFloatAt(1115 + d, 4.0f);   // cruisers
    }
    // This must follow the loop, which would overwrite it. A battleship is worth 20 on a six and
    // 10 otherwise, so the table can tell that the die is used.
    game.rules.setFloatAt(1109 + 6, 20.0f);
    typeRule(naval_rules::maximumStrengthSlot, 41, 10);
    typeRule(naval_rules::maximumStrengthSlot, 42, 5);
    // These are percentages of the fire that gets through, indexed by the attacker's navy level.
    countryRuleF(1237 + 1, 100.0f);  // navy level 1
    countryRuleF(1237 + 2, 50.0f);   // navy level 2
    // A land unit's combat value is half its strength (level 1 infantry).
    for (cCountry* c : game.countries) c->rules.find("MaxStrengthOfLandUnitsOnLevels/UnitType0[1]")->slot.setFloat(50.0f);
  }
  int z;
};

struct Ship {
  int type, hp, maxHp;
  bool selected = true, done = false;
};

// The expected effect is built in steps. Sum each firing ship's weight times hp / maxHp, multiply
// by count to the power -1 / reduction and by the navy percentage, cap at the target's combat
// value, then express it as a percentage of that value. For the second row: 10 + 5 = 15, times
// 0.707 is 10.6, half of it is 5.3, and 5.3 of 20 is about 26.5.
TEST(ShoreBombard, TableOfFiringShipsWeightsCapAndEffect) {
  struct Case {
    const char* what;
    std::vector<Ship> ships;
    bool allShips;
    float reduction;
    int navyLevel, die;
    int combatValue;  // the target's strength is twice this
    float effect;
  } cases[] = {
      {"one battleship at full HP, capped at the combat value", {{41, 10, 10}}, false, 2, 1, 3, 5, 100.0f},
      {"two battleships, one at half HP", {{41, 10, 10}, {41, 5, 10}}, false, 2, 2, 3, 20,
       15.0f * std::pow(2.0f, -0.5f) * 50.0f * 0.01f / 20.0f * 100.0f},
      {"unselected and spent ships hold fire", {{41, 10, 10, false}, {41, 10, 10, true, true}, {42, 5, 5}}, false, 2,
       1, 3, 20, 4.0f * 100.0f * 0.01f / 20.0f * 100.0f},
      {"all ships fire when asked", {{41, 10, 10, false}, {42, 5, 5, false}}, true, 1, 1, 6, 40,
       (20.0f + 4.0f) * 0.5f / 40.0f * 100.0f},
      {"a reduction of 0 leaves the fire undivided", {{42, 5, 5}, {42, 5, 5}}, false, 0, 1, 1, 40,
       8.0f / 40.0f * 100.0f},
      {"a ship without max HP fires with its whole weight", {{42, 0, 0}}, false, 2, 1, 1, 40, 4.0f / 40.0f * 100.0f},
      {"a navy level beyond the table reads its last element", {{41, 10, 10}}, false, 2, 9, 1, 40, 0.0f},
  };
  for (const Case& c : cases) {
    BombardWorld w;
    w.game.rules.setFloatAt(naval_rules::kBombardmentReduction, c.reduction);
    w.country(1).setTechLevel(kTechNavy, c.navyLevel);
    // Levels 3 to 5 are zeroed, so navy level 9 can give an effect of 0 only by reading the
    // table's last element, 1237 + 5.
    for (int k = 3; k <= 5; ++k) w.country(1).rules.setFloatAt(1237 + k, 0.0f);
    std::vector<cJednostkaMorska*> ships;
    for (const Ship& s : c.ships) {
      cJednostkaMorska* ship = w.ship(1, s.type, s.hp, s.maxHp);
      ship->selected = s.selected;
      ship->shoreBombardmentDone = s.done;
      ships.push_back(ship);
    }
    cFleet* fleet = w.fleet(1, w.z, ships, L"Home Fleet");
    // Strength is doubled because combat value is half of it; the assertion below stops the case
    // if that rule no longer holds.
    cJednostkaLadowa* unit = w.landUnit(2, 1, 2, 2 * c.combatValue);
    ASSERT_FLOAT_EQ(unit->getStrengthValue(), static_cast<float>(c.combatValue)) << c.what;
    sCombatResultInfo result;
    // One roll serves the whole fleet, however many ships fire.
    ScriptedDice dice({{c.die, 1, 6}});
    ASSERT_TRUE(fleet->bombardShore(w.game.map->getHex(1, 2), &result, c.allShips)) << c.what;
    EXPECT_NEAR(unit->shoreBombardmentEffect, c.effect, 1e-4f) << c.what;
    EXPECT_EQ(result.kind, sCombatResultInfo::kShoreBombardment);
    EXPECT_EQ(result.attackerCountry, 1);
    EXPECT_EQ(result.defenderCountry, 2);
    // The whole fleet is marked as done, including ships that were not selected and held their
    // fire.
    for (cJednostkaMorska* s : ships) EXPECT_TRUE(s->shoreBombardmentDone) << c.what;
  }
}

// The attacker gets a report of type 14 and the defender one of type 15, each worded from its own
// side.
TEST(ShoreBombard, TextsAndBothReports) {
  BombardWorld w;
  w.game.rules.setFloatAt(naval_rules::kBombardmentReduction, 2);
  auto* battleship = w.ship(1, 41, 10, 10);
  auto* cruiser = w.ship(1, 42, 5, 5);
  battleship->selected = cruiser->selected = true;
  cFleet* fleet = w.fleet(1, w.z, {battleship, cruiser}, L"Home Fleet");
  cJednostkaLadowa* unit = w.landUnit(2, 1, 2, 50);
  unit->name = L"Guards";
  sCombatResultInfo result;
  ScriptedDice dice({{2, 1, 6}});
  // Both ships are selected, so they fire although allShips is false.
  ASSERT_TRUE(fleet->bombardShore(w.game.map->getHex(1, 2), &result, false));
  EXPECT_EQ(result.attackDetails,
            L"Shore bombardment\n----------\n Fleet: Home Fleet\n Battleships:\n  Ship1\n   Cruisers:\n  Ship2\n  ");
  EXPECT_EQ(result.defenceDetails, L"report_details_shorebombardment_def");
  const auto& reports = w.game.getReports().getReports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].type, 14);
  EXPECT_EQ(reports[0].country, 1);
  // Searching backwards from position 0 finds the text only at the very start, so this is a prefix
  // check that leaves the rest of the report free.
  EXPECT_EQ(reports[0].text.rfind(L"Shore bombardment: hex (1, 2)\n\nAttacked unit Guards (C2) from sea with Home Fleet\n\n", 0), 0u);
  EXPECT_EQ(reports[1].type, 15);
  EXPECT_EQ(reports[1].country, 2);
  EXPECT_EQ(reports[1].text.rfind(L"Shore bombardment: hex (1, 2)\n\nUnit Guards was attacked from sea by Home Fleet (C1)\n\n", 0), 0u);
  EXPECT_NE(reports[1].text.find(L"report_details_shorebombardment_def"), std::wstring::npos);
  EXPECT_EQ(w.game.getFlyingTexts().getCount(), 2);

  // Bombarded once this turn: no second bombardment, no ship marked.
  battleship->shoreBombardmentDone = cruiser->shoreBombardmentDone = false;
  // The ships' own marks were just cleared and allShips is true, so the refusal can come only from
  // the target, which has already been bombarded.
  EXPECT_FALSE(fleet->bombardShore(w.game.map->getHex(1, 2), &result, true));
  EXPECT_FALSE(battleship->shoreBombardmentDone);
}

// A refused bombardment returns false and must leave the ships able to fire later in the turn.
TEST(ShoreBombard, RefusedTargetsAndTheKillOfAUnitWithoutCombatValue) {
  BombardWorld w;
  w.game.rules.setFloatAt(naval_rules::kBombardmentReduction, 2);
  cFleet* fleet = w.fleet(1, w.z, {w.ship(1, 41, 10, 10)});
  sCombatResultInfo result;
  EXPECT_FALSE(fleet->bombardShore(w.game.map->getHex(1, 2), &result, true));  // nobody there
  // Country 1 is at war with 2 only, so a unit of country 3 is no target even though it stands on
  // the bombarded hex.
  w.landUnit(3, 1, 2);                                                          // a neutral's unit
  EXPECT_FALSE(fleet->bombardShore(w.game.map->getHex(1, 2), &result, true));
  EXPECT_FALSE(fleet->units[0]->shoreBombardmentDone);

  // A fresh world is needed, since the neutral's unit still occupies the hex in the first one.
  BombardWorld v;
  cFleet* f2 = v.fleet(1, v.z, {v.ship(1, 41, 10, 10)});
  // With strength 0 the combat value is 0, so there is nothing to take a percentage of; the unit
  // is destroyed outright instead.
  v.landUnit(2, 1, 2, 0);
  ScriptedDice dice({{4, 1, 6}});
  ASSERT_TRUE(f2->bombardShore(v.game.map->getHex(1, 2), &result, true));
  EXPECT_TRUE(result.flag(sCombatResultInfo::kDefenderDestroyed));
  // The dead unit must leave both the list and the hex, or the map would keep a pointer to it.
  // Both sides still get their reports.
  EXPECT_TRUE(v.game.landUnits.empty());
  EXPECT_EQ(v.game.map->getHex(1, 2)->unit, nullptr);
  EXPECT_EQ(v.game.getReports().getCount(), 2);
}

}  // namespace
