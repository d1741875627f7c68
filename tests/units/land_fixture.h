#pragma once
// A small running game for the land-unit tests: a map drawn as a picture
// (tests/support/world_picture.h), countries at peace unless told, rules of
// round numbers, and units placed on hexes.
#include <memory>
#include <string>
#include <string_view>

#include "core/delays.h"
#include "game/gra.h"
#include "rules/consts.h"
#include "support/world_picture.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/map.h"

namespace vsk::test {

inline void setRule(cConsts& rules, const std::string& name, double value) {
  auto ref = rules.find(name);
  ASSERT_TRUE(ref) << name;
  if (ref->type == cConsts::kFloat)
    ref->slot.setFloat(static_cast<float>(value));
  else
    ref->slot.setInt(static_cast<int>(value));
}

struct LandWorld {
  cGra game;

  // Countries get IDs 1..N with the given alliance codes.
  LandWorld(std::string_view picture, std::initializer_list<int> alliances) {
    auto* m = new cMap();
    EXPECT_TRUE(drawMap(*m, picture));
    game.setMap(m);
    for (int a : alliances) {
      auto* c = new cCountry();
      c->id = static_cast<int>(game.countries.size()) + 1;
      c->name = L"C" + std::to_wstring(c->id);
      c->alliance = a;
      c->politicalStrength = 10;
      game.countries.push_back(c);
      defaultRules(c->rules);
    }
    game.relations.reset(static_cast<int>(game.countries.size()));
    defaultRules(game.rules);
    for (int d = 0; d < kDelayCount; ++d) setDelay(d, 0);
    game.temp.computerMoveWaiter = runComputerMoveAtOnce;
  }
  ~LandWorld() {
    for (int d = 0; d < kDelayCount; ++d) setDelay(d, 1000);
  }

  // Round rules: every terrain costs 1 except forest 2, hills 2, swamp 3 and
  // mountains 4; zone of control +2; attack cost 4; 6 movement points; full
  // supply keeps all points and 100 % effectiveness.
  static void defaultRules(cConsts& r) {
    for (int s = 0; s < cConsts::kSlotCount; ++s) r.setBitsAt(s, 0);
    const char* terrains[8] = {"Plain", "Forest", "Rough", "Swamp", "Hills", "Mountains", "Desert", "Other"};
    const int costs[8] = {1, 2, 1, 3, 2, 4, 1, 1};
    for (int t = 0; t <= 6; ++t) {
      const std::string ut = "/UnitType" + std::to_string(t);
      for (int k = 0; k < 8; ++k) setRule(r, std::string("MovementCostForLandUnitsOn") + terrains[k] + ut, costs[k]);
      setRule(r, "EnemyZoneOfControlPenalty" + ut, 2);
      for (int d = 1; d <= 6; ++d) setRule(r, "MovementPointsForLandUnitOnWarfareLevels" + ut + "[" + std::to_string(d) + "]", 6);
      for (int l = 1; l <= 5; ++l)
        setRule(r, "MaxStrengthOfLandUnitsOnLevels" + ut + "[" + std::to_string(l) + "]", 10 + 2 * l + t);
    }
    for (int d = 0; d <= 5; ++d) setRule(r, "AttackCost/WarfareLevel" + std::to_string(d), 4);
    for (int s = 0; s < cConsts::kSupplyColumns; ++s) {
      r.setIntAt(cConsts::supplySlot(0, s), 100);
      r.setIntAt(cConsts::supplySlot(1, s), 0);
    }
    setRule(r, "TurnsWithoustSupplyModifier/NoSupply", 4);
    setRule(r, "SupplyLevels/MaximumSupply", 50);
  }

  cCountry& country(int id) { return *game.countries.at(static_cast<std::size_t>(id - 1)); }
  cHex& hex(int x, int y) { return *game.map->getHex(x, y); }
  void war(int a, int b) {
    game.relations.setWar(a, b, true);
    game.relations.setWar(b, a, true);
  }

  // A land unit of the country on (x, y), full strength, its action points
  // and starting action points `ap`, visible.
  cJednostkaLadowa* land(int country, int x, int y, int ap = 6, int type = 0) {
    auto* u = new cJednostkaLadowa();
    u->setType(type);
    u->countryId = country;
    u->strength = 100;
    u->actionPoints = u->startingActionPoints = ap;
    u->supplyLevel = 50;
    u->turnsWithoutSupply = 0;
    u->visibility = 6;
    u->name = L"U" + std::to_wstring(u->id);
    game.landUnits.push_back(u);
    u->placeOnHex(x, y);
    return u;
  }
};

}  // namespace vsk::test
