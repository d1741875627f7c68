#pragma once
// A small land-combat world: a picture map (tests/support/world_picture.h
// syntax) in a running game, rules of round numbers in the global block and
// every country's block, and helpers that place units by their direction
// from a target hex.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/const_names.h"
#include "rules/consts.h"
#include "units/attack_plan.h"
#include "units/land_fixture.h"
#include "units/unit.h"
#include "world/map.h"

namespace combat_test {

// Sets a rule by name in one block: a key of the key table, or every slot of
// a rules-file key outside it.
inline void setRuleIn(cConsts& rules, const std::string& name, double value) {
  for (const sFileKeyInfo& k : constFileKeys())
    if (k.key == name) {
      for (int s : k.slots) {
        if (k.type == cConsts::kFloat)
          rules.setFloatAt(s, static_cast<float>(value));
        else
          rules.setIntAt(s, static_cast<int>(value));
      }
      return;
    }
  vsk::test::setRule(rules, name, value);
}

struct CombatWorld : vsk::test::LandWorld {
  CombatWorld(std::string_view picture, std::initializer_list<int> alliances) : LandWorld(picture, alliances) {
    forAll([](cConsts& r) { roundCombatRules(r); });
  }

  template <class F>
  void forAll(F f) {
    f(game.rules);
    for (cCountry* c : game.countries) f(c->rules);
  }
  // The same value in every block.
  void rule(const std::string& name, double value) {
    forAll([&](cConsts& r) { setRuleIn(r, name, value); });
  }
  // A value per block: the global one first, then countries 1..N.
  void rulePerBlock(const std::string& name, std::vector<double> values) {
    setRuleIn(game.rules, name, values.at(0));
    for (std::size_t i = 0; i < game.countries.size(); ++i) setRuleIn(game.countries[i]->rules, name, values.at(i + 1));
  }

  // Every factor 1, full strength worth 10 for every type and level, no
  // losses in the tables, no retreat, no experience.
  static void roundCombatRules(cConsts& r) {
    const char* terrains[7] = {"Plain", "Forest", "Rough", "Swamp", "Hills", "Mountain", "Desert"};
    for (const char* t : terrains) setRuleIn(r, std::string("LandCombatDefenderModifiers/") + t, 1);
    setRuleIn(r, "LandCombatDefenderModifiers/City", 1);
    setRuleIn(r, "LandCombatDefenderModifiers/NearbyDefendersValue", 0);
    setRuleIn(r, "LandCombatAttackerModifiers/NoPanzersVsPanzers", 1);
    setRuleIn(r, "LandCombatAttackerModifiers/RiverPenalty", 1);
    setRuleIn(r, "LandCombatAttackerModifiers/ArmoredCityModifier", 1);
    for (int d = 1; d <= 6; ++d) setRuleIn(r, "LandCombatAttackerModifiers/" + std::to_string(d) + "DirectionAttack", 1);
    setRuleIn(r, "AirUnitAttackedByLandUnit/EffectiveStrenghtModifier", 1);
    for (int t = 0; t <= 6; ++t)
      for (int l = 1; l <= 5; ++l)
        setRuleIn(r, "MaxStrengthOfLandUnitsOnLevels/UnitType" + std::to_string(t) + "[" + std::to_string(l) + "]", 10);
    for (int c = 1; c <= 7; ++c) {
      for (int d = 1; d <= 6; ++d) {
        const std::string odds = std::to_string(c) + "to1[" + std::to_string(d) + "]";
        setRuleIn(r, "CRTDefenderLossesInLandCombatForDiceRolls/Odds" + odds, 0);
        setRuleIn(r, "CRTAttackerLossesInLandCombatForDiceRolls/Odds" + odds, 0);
      }
      setRuleIn(r, "LandUnitRetreat/AfterBattleRetreatModifierColumn" + std::to_string(c), 1);
    }
    const char* retreat[8] = {"Water", "Plain", "Forest", "Rough", "Swamp", "Hills", "Mountain", "Desert"};
    for (const char* t : retreat) setRuleIn(r, std::string("LandUnitRetreat/") + t + "RetreatModifier", 1);
    setRuleIn(r, "LandUnitRetreat/BasicRetreatChance", 0);
    setRuleIn(r, "LandCombatAttackerModifiers/PercentageOverrunLossesForAttackers", 0);
    for (int d = 0; d <= 5; ++d) setRuleIn(r, "AttackCost/WarfareLevel" + std::to_string(d), 1);
  }

  // A land unit of the country on the neighbour of (x, y) in the direction.
  cJednostkaLadowa* landAt(int country, int x, int y, int direction, int type = 0) {
    const sHexCoord n = getNeighbourCoords(x, y, direction);
    return land(country, n.x, n.y, 6, type);
  }
  cJednostkaLotnicza* airOn(int country, int x, int y) {
    auto* u = new cJednostkaLotnicza();
    u->setType(unit_type::kFighter);
    u->countryId = country;
    u->strength = 10;
    u->visibility = 6;
    u->name = L"A" + std::to_wstring(u->id);
    game.airUnits.push_back(u);
    u->placeOnHex(x, y);
    return u;
  }
  // A plan against the unit on (x, y), with the attackers in their slots.
  sAttackPlan plan(cUnit* defender, std::initializer_list<std::pair<int, cJednostka*>> slots) {
    sAttackPlan p;
    p.defender = defender;
    p.targetX = defender->hexX;
    p.targetY = defender->hexY;
    for (auto [d, u] : slots) p.setAttacker(d, u);
    return p;
  }
};

}  // namespace combat_test
