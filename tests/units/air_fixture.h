#pragma once
// A small running game for the air-unit tests: a map drawn as a picture,
// round air rules in every block, and helpers that put air units, land units,
// cities, sea zones and carriers on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/textbase.h"
#include "game/game_fixture.h"
#include "game/reports.h"
#include "units/land_fixture.h"
#include "units/unit.h"
#include "units/unit_ops_fixture.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/sea_graph.h"

namespace air_test {

using unit_test::Dice;
using vsk::test::setRule;

inline std::string el(const std::string& key, int k) { return key + "[" + std::to_string(k) + "]"; }

// Fighters 10 strong, bombers 10; attack ranges 4, 5, 8 and rebase ranges 6,
// 8, 10 at factor 1 (technology levels 1 and 2), 1.5 at level 3, 2 at 4 and
// 5; strikes on ships within 2; rebase needs half of the maximum supply 50.
inline void airRules(cConsts& r) {
  for (int t = 20; t <= 22; ++t) {
    const std::string ut = "/UnitType" + std::to_string(t);
    setRule(r, "MaximumStrengthOfAirUnits" + ut, 10);
    setRule(r, "BasicActionPointsForAirUnit" + ut, 2);
    setRule(r, "AirUnitsRebase/SupplyToRebaseUnitType" + std::to_string(t), 50);
    setRule(r, "AirUnitsStrategicMovement/CostUnitType" + std::to_string(t), 3);
    setRule(r, "CostOfNewStrengthPointForAirUnit" + ut, 1.5);
  }
  setRule(r, "RangesBasicValue/FightersIntercept", 4);
  setRule(r, "RangesBasicValue/TacticalAttack", 5);
  setRule(r, "RangesBasicValue/StrategicAttack", 8);
  setRule(r, "RangesBasicValue/FightersRebase", 6);
  setRule(r, "RangesBasicValue/TacticalRebase", 8);
  setRule(r, "RangesBasicValue/StrategicRebase", 10);
  setRule(r, "RangesBasicValue/ShipsAirAttack", 2);
  const double factors[5] = {1.0, 1.0, 1.5, 2.0, 2.0};
  for (int k = 1; k <= 5; ++k) setRule(r, el("RangesMultiplierOfAirUnits/OnTechnologyLevels", k), factors[k - 1]);
  setRule(r, "SupplyLevels/MaximumSupply", 50);
  setRule(r, "AdditionalCostOfStrengthPointsPerUnitLevel/AirUnits", 15);
  setRule(r, "UnitSplitting/CostModifierOfUnitSplit_Air", 0.5);
  for (int s = 0; s < cConsts::kSupplyColumns; ++s) r.setIntAt(cConsts::supplySlot(3, s), 100);  // air strikes
  setRule(r, "PortStrike/AvoidingDamageInAirCombatForEachSkillPoint", 200);
  setRule(r, "PortStrike/DoubleDamageToLandUnitForEachSkillPoint", 200);
}

struct AirWorld : vsk::test::LandWorld {
  vsk::test::LogCapture log;
  vsk::test::RecordingPresentation screen;
  std::vector<std::unique_ptr<cCommander>> commanders;

  AirWorld(std::string_view picture, std::initializer_list<int> alliances) : LandWorld(picture, alliances) {
    airRules(game.rules);
    for (cCountry* c : game.countries) {
      airRules(c->rules);
      c->techLevel[kTechAircraft] = 1;
    }
    game.seaGraph.setMap(game.map);
    game.temp.currentCountry = game.countries.front();
  }

  // Both rule blocks of every country and the game's.
  void rule(const std::string& name, double value) {
    setRule(game.rules, name, value);
    for (cCountry* c : game.countries) setRule(c->rules, name, value);
  }

  cJednostkaLotnicza* air(int country, int x, int y, int type = unit_type::kFighter, int strength = 10) {
    auto* u = new cJednostkaLotnicza();
    u->setType(type);
    u->countryId = country;
    u->strength = strength;
    u->level = 1;
    u->actionPoints = u->startingActionPoints = 2;
    u->supplyLevel = 50;
    u->turnsWithoutSupply = 0;
    u->visibility = 6;
    u->name = L"A" + std::to_wstring(u->id);
    game.airUnits.push_back(u);
    u->placeOnHex(x, y);
    return u;
  }

  cCity* city(int x, int y, float pp = 10, int type = cCity::kNormal) {
    auto* c = new cCity();
    c->x = x;
    c->y = y;
    c->name = L"City" + std::to_wstring(game.cities.size() + 1);
    c->type = type;
    c->productionPoints = pp;
    c->supplyByCountry.assign(game.countries.size(), 50);
    c->convoyByCountry.assign(game.countries.size(), false);
    game.cities.push_back(c);
    hex(x, y).city = c;
    return c;
  }

  // A sea zone for every ID the picture names ("~#1"), in order.
  void seaZones(int count) {
    for (int i = 1; i <= count; ++i) {
      sWezelGrafuMorz n;
      n.kind = sWezelGrafuMorz::kSeaZone;
      n.name = L"Zone" + std::to_wstring(i);
      game.seaGraph.addNode(n);
    }
  }

  cJednostkaMorska* carrier(int country, int hp, int maxHp) {
    auto* s = new cJednostkaMorska();
    s->setType(unit_type::kCarrier);
    s->countryId = country;
    s->hp = hp;
    s->maxHp = maxHp;
    s->name = L"Carrier";
    game.navalUnits.push_back(s);
    return s;
  }

  // A commander whose skill makes every skill roll of the unit succeed.
  void ace(cUnit* unit) {
    auto c = std::make_unique<cCommander>();
    c->skill = 1;
    unit->commander = c.get();
    commanders.push_back(std::move(c));
  }

  int reportsOfType(int type, int country) const {
    std::vector<sReport> out;
    game.getReports().copyFiltered(out, country, type);
    return static_cast<int>(out.size());
  }
};

// Gives keys texts of their own for one test, and gives them back their key
// as text afterwards.
class Texts {
 public:
  explicit Texts(std::vector<vsk::StringBaseRecord> records) : records_(std::move(records)) { load(false); }
  ~Texts() { load(true); }

 private:
  void load(bool restore) {
    std::vector<vsk::StringBaseRecord> r = records_;
    if (restore)
      for (auto& rec : r) rec.text = std::wstring(rec.key.begin(), rec.key.end());
    std::string bytes;
    ASSERT_TRUE(vsk::encodeStringBase(r, bytes));
    ASSERT_TRUE(textBase().loadBytes(bytes, true, L"test"));
  }
  std::vector<vsk::StringBaseRecord> records_;
};

}  // namespace air_test
