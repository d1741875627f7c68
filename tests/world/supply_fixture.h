#pragma once
// A small world for the supply and strategic-movement tests: a world picture
// with units, cities, a strategic-moves manager and a supply calculator, and
// every country given the same plain supply rules.
#include <list>
#include <memory>
#include <string_view>
#include <vector>

#include "core/format.h"
#include "rules/consts.h"
#include "support/world_picture.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/strategic_moves.h"
#include "world/supply.h"

namespace vsk::test {

namespace rule {
constexpr int kMaximumSupply = 407;
constexpr int kStepCost = 112;  // + terrain column 0..7 (plain .. desert, other)
constexpr int kMulberry = 1208;
constexpr int kNoSupply = 1225;
constexpr int kShipMaximum = 1288;
constexpr int kShipRange = 1289;
constexpr int kShipFriendly40 = 1290;
constexpr int kShipEnemy40 = 1296;
constexpr int kAiNavalInvasion = 1315;
constexpr int kRailShare = 1320;
constexpr int kBomberMax = 1649;
constexpr int kBomberChance = 1650;
constexpr int kBomberAmount = 1651;
}  // namespace rule

class SupplyWorld : public WorldPicture {
 public:
  SupplyWorld(std::initializer_list<CountrySpec> countrySpecs, std::string_view picture)
      : WorldPicture(countrySpecs, picture) {
    for (cCountry* c : countries) {
      cConsts& r = c->rules;
      r.setIntAt(rule::kMaximumSupply, 10);
      for (int t = 0; t < 8; ++t) r.setIntAt(rule::kStepCost + t, 1);
      r.setFloatAt(rule::kRailShare, 0.5f);
      r.setIntAt(rule::kNoSupply, 3);
      r.setFloatAt(rule::kMulberry, 4.5f);
      r.setIntAt(rule::kShipMaximum, 6);
      r.setIntAt(rule::kShipRange, 3);
      r.setIntAt(rule::kBomberMax, 8);
      r.setIntAt(rule::kBomberChance, 50);
      r.setIntAt(rule::kBomberAmount, 1);
    }
    moves.init();
    calc.grid.allocate(map.getWidth(), map.getHeight());
  }
  cStrategicMovesManager* getStrategicMoves() override { return &moves; }
  int getCurrentCountryId() const override { return currentCountry; }

  void setRule(int countryId, int slot, int value) { country(countryId).rules.setIntAt(slot, value); }
  void setRuleF(int countryId, int slot, float value) { country(countryId).rules.setFloatAt(slot, value); }

  // Units as read from a unit file of a supplied side: no turns without
  // supply. An artificial harbour is a harbour object.
  cJednostkaLadowa* land(int countryId, int x, int y, int type = unit_type::kInfantryDivision) {
    cJednostkaLadowa* u = nullptr;
    if (type == unit_type::kMulberry) {
      u = new cMulberry();
      u->setType(type);
      u->countryId = countryId;
      u->hexX = x;
      u->hexY = y;
      if (map.isInside(x, y)) hex(x, y).unit = u;
      landUnits.push_back(u);
    } else {
      u = addLandUnit(countryId, x, y, type);
    }
    u->turnsWithoutSupply = 0;
    return u;
  }
  cJednostkaLotnicza* air(int countryId, int x, int y, int type = unit_type::kTacticalBomber) {
    cJednostkaLotnicza* u = addAirUnit(countryId, x, y, type);
    u->turnsWithoutSupply = 0;
    return u;
  }
  cJednostkaMorska* ship(int countryId, int type = unit_type::kBattleship) { return addNavalUnit(countryId, type); }
  cCity* city(int x, int y, int type = cCity::kNormal, int supply = 0) {
    cCity* c = addCity(x, y, type);
    c->supply = supply;
    return c;
  }

  cStrategicMovesManager moves;
  cSupplyCalculator calc;
  int currentCountry = 0;
};

}  // namespace vsk::test
