// The actions that spend or place: purchases, replacements, repairs,
// commanders, research, deployments, harbours and convoys.
#include "game/actions.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/log.h"
#include "framework/game_lock.h"
#include "game/gra.h"
#include "game/temp.h"
#include "platform/presentation.h"
#include "rules/consts.h"
#include "units/attack_plan.h"
#include "units/combat_result.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/sea_battle.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/country/diplomacy.h"
#include "world/country/rule_slots.h"
#include "world/country/saved_ranges.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/supply.h"
#include "world/world_host.h"

namespace {

// The one money check of the actions: the country's production points pay
// the price (a price of 0 asks nothing of the purse).
bool economyAffords(const cCountry& country, double price) {
  return price <= 0.0 || price <= country.productionPoints;
}

actions::Result economyRefused(const char* key, double cost = 0.0) { return {key, cost}; }

// The rules the replacements read, resolved once.
struct ReplacementSlots {
  int landCost[7], airCost[3];
  int extraLand = ruleSlotByName("AdditionalCostOfStrengthPointsPerUnitLevel/LandUnits");
  int extraAir = ruleSlotByName("AdditionalCostOfStrengthPointsPerUnitLevel/AirUnits");
  int landEnemyTerritory = ruleSlotByName("SupplyLevels/LandUnitMaxSupplyAtEnemyTerritory");
  int airEnemyTerritory = ruleSlotByName("SupplyLevels/AirUnitMaxSupplyAtEnemyTerritory");
  int experienceLand = ruleSlotByName("UnitExperience/ExpCostForOneReinforcementPoint_Land");
  int experienceAir = ruleSlotByName("UnitExperience/ExpCostForOneReinforcementPoint_Air");
  ReplacementSlots() {
    for (int t = 0; t < 7; ++t)
      landCost[t] = ruleSlotByName("CostOfRepairingOneStrengthPointInLandUnit/UnitType" + std::to_string(t));
    for (int t = 0; t < 3; ++t)
      airCost[t] = ruleSlotByName("CostOfRepairingOneStrengthPointInAirUnit/UnitType" + std::to_string(20 + t));
  }
};

const ReplacementSlots& replacementSlots() {
  static const ReplacementSlots slots;
  return slots;
}

// Rows of the supply table with the replacement limits.
constexpr int kReplacementRowLand = 4;
constexpr int kReplacementRowAir = 5;

bool replacementPriced(const cJednostka& unit) {
  return unit.isLand() ? unit.type >= 0 && unit.type <= 6 : unit.isAir() && unit.type >= 20 && unit.type <= 22;
}

const cCountry* replacementCountry(const cGra& game, const cJednostka& unit) { return game.getCountry(unit.countryId); }

// The research areas by slot, as the rules name them.
constexpr const char* kEconomyResearchAreas[7] = {"Infantry", "Tanks", "NOT_USED", "Aircrafts",
                                                  "Subs",     "Naval", "Nuclear"};

}  // namespace

namespace actions {

// ---- Buying, placing, repairing

void buyLevel(cJednostkaLadowa& unit) {
  const vsk::GameAction action("buy a level");
  unit.levelUpAI();
}

void buyLevel(cJednostkaLotnicza& unit) {
  const vsk::GameAction action("buy a level");
  unit.levelUpAI();
}

bool deployNear(cJednostka& unit, int x, int y) {
  const vsk::GameAction action("deploy", vsk::GameAction::TakenByItsSteps{});  // the deployment takes it
  return unit.deployNearCity(x, y);
}

bool deployShip(cJednostkaMorska& ship, int nodeId) {
  const vsk::GameAction action("deploy");
  ship.deployToSeaNode(nodeId);
  return !ship.inReserve;
}

float replacementPrice(cJednostka& unit) {
  const cCountry* country = unit.getCountry();
  if (!country || !replacementPriced(unit)) return 0.0f;
  const ReplacementSlots& slot = replacementSlots();
  const cConsts& rules = country->rules;
  const float surcharge = 1.0f + static_cast<float>(rules.intAt(unit.isLand() ? slot.extraLand : slot.extraAir)) *
                                     static_cast<float>(unit.level - 1) / 100.0f;
  const float price = unit.isLand()
                          ? rules.floatAt(slot.landCost[unit.type]) * unit.getMaxStrengthValue() / 100.0f * surcharge
                          : rules.floatAt(slot.airCost[unit.type - 20]) * surcharge;
  return price > 0.0f ? price : 0.0f;
}

int replacementLimit(const cGra& game, cJednostka& unit) {
  const cCountry* country = replacementCountry(game, unit);
  if (!country || !replacementPriced(unit)) return 0;
  const ReplacementSlots& slot = replacementSlots();
  const cConsts& rules = country->rules;
  const bool land = unit.isLand();
  long long limit = rules.supplyPerformance(land ? kReplacementRowLand : kReplacementRowAir, unit.supplyLevel);
  const float maxValue = unit.getMaxStrengthValue();
  if (!country->isHumanControlled()) {
    // The computer's air units: a fighter takes half the supply's cap, and
    // none beyond strength 4 (a fighter) or 8.
    if (land) return static_cast<int>(std::clamp<long long>(std::min<long long>(limit, 100LL - unit.strength), 0, 100));
    if (unit.type == 20) limit /= 2;
    const long long room = (unit.type == 20 ? 4 : 8) - static_cast<long long>(unit.strength);
    return static_cast<int>(std::clamp<long long>(std::min(limit, room), 0, 1000000));
  }
  const cMap* map = game.map;
  const cHex* hex = map && map->isInside(unit.hexX, unit.hexY) ? map->getHex(unit.hexX, unit.hexY) : nullptr;
  const int owner = hex ? hex->owner : 0;
  // Enemy territory: a hex neither the unit's country's nor an ally's, one
  // without an owner too.
  if (owner < 1 || !country->isAlliedWith(owner)) {
    if (land) {
      limit = std::min<long long>(limit, rules.intAt(slot.landEnemyTerritory));
    } else {
      // A divisor of 0 or less lets no replacements through.
      const int perPoint = rules.intAt(slot.airEnemyTerritory);
      limit = perPoint > 0 ? std::min<long long>(limit, static_cast<long long>(maxValue / static_cast<float>(perPoint)))
                           : 0;
    }
  }
  const long long room = land ? 100LL - unit.getStrength() : static_cast<long long>(maxValue - unit.getStrengthValue());
  return static_cast<int>(std::clamp<long long>(std::min(limit, room), 0, 1000000));
}

int affordableReplacements(const cGra& game, cJednostka& unit) {
  const cCountry* country = replacementCountry(game, unit);
  int points = replacementLimit(game, unit);
  if (!country || points <= 0) return 0;
  const float price = replacementPrice(unit);
  // A price of 0 never divides: the purse sets no limit then.
  if (price <= 0.0f) return points;
  const double whole = std::floor(country->productionPoints / static_cast<double>(price));
  if (whole < static_cast<double>(points)) points = whole > 0.0 ? static_cast<int>(whole) : 0;
  // The price is paid as worked out in float: never offer a point it does not pay.
  while (points > 0 && !economyAffords(*country, static_cast<double>(static_cast<float>(points) * price))) --points;
  return points;
}

Result buyReplacements(cGra& game, cJednostka& unit, int points, Mode mode, float* gained) {
  cCountry* current = game.temp.currentCountry;
  if (!current || unit.countryId != current->id) return economyRefused("unitpanel_not_owned_unit");
  if (points < 1) return economyRefused("unit_replacement_hint_no_points");
  if (const char* why = unit.reinforceRefusal()) return economyRefused(why);
  if (points > replacementLimit(game, unit)) return economyRefused("unit_replacement_hint_over_limit");
  const float price = static_cast<float>(points) * replacementPrice(unit);
  if (!economyAffords(*current, static_cast<double>(price)))
    return economyRefused("unit_replacement_hint_not_enough_pp", static_cast<double>(price));
  const Result done{nullptr, static_cast<double>(price)};
  if (mode == Mode::kTest) return done;
  const bool human = current->isHumanControlled();
  const ReplacementSlots& slot = replacementSlots();
  const float experiencePerPoint =
      human ? current->rules.floatAt(unit.isLand() ? slot.experienceLand : slot.experienceAir) : 0.0f;
  const vsk::GameAction action("reinforce");
  const float before = unit.getEffectiveStrengthValue();
  unit.setActionPoints(0);
  unit.addStrength(points);
  if (gained) *gained = unit.getEffectiveStrengthValue() - before;
  current->addProductionPoints(-static_cast<double>(price));
  // The player's replacements cost experience and drop the move range.
  if (const int lost = static_cast<int>(experiencePerPoint * static_cast<float>(points)); lost != 0)
    unit.addExperience(-lost);
  if (human) unit.clearReachableHexes();
  return done;
}

void repairShip(cJednostkaMorska& ship, int points) {
  if (points <= 0 || ship.hp >= ship.maxHp) return;
  const vsk::GameAction action("repair");
  ship.hp = std::min<int>(ship.maxHp, ship.hp + points);
}

bool assignCommander(cUnit& unit, cCommander& commander) {
  if (unit.commander) return false;
  const vsk::GameAction action("assign a commander");
  unit.commander = &commander;
  unit.setCommanderInRange(-1);
  commander.assignUnit(&unit);
  commander.state = cCommander::kAssigned;
  unit.updateEffectiveness();
  return true;
}

bool recallCommander(cUnit& unit) {
  cCommander* commander = unit.commander;
  if (!commander) return false;
  const vsk::GameAction action("recall a commander");
  commander->state = cCommander::kOnWayToHQ;
  commander->assignUnit(nullptr);
  unit.commander = nullptr;
  unit.setCommanderInRange(-1);
  unit.updateEffectiveness();
  return true;
}

Result investInResearch(const cGra& game, cCountry& country, int slot, vsk::Points price, Mode mode) {
  if (game.gameOver) return economyRefused("research_invest_hint_game_over");
  // A slot outside the tracks, the unused one, a track with nothing to
  // research and a price that is not one buy nothing.
  if (slot < 0 || slot > 6 || slot == 2 || !price.isPrice()) return economyRefused("research_invest_hint_max_level_reached");
  const std::string area = std::string("Technology/") + kEconomyResearchAreas[slot];
  if (country.rules.intAt(ruleSlotByName(area + "ProgressNeeded")) <= 0)
    return economyRefused("research_invest_hint_max_level_reached");
  const int maxLevel =
      country.rules.intAt(ruleSlotByName(area + "MaxLevel"));
  if (country.techLevel[slot] >= maxLevel) return economyRefused("research_invest_hint_max_level_reached");
  if (country.techInvestment[slot] >= saved_range::kTechInvestment.highest()) return economyRefused("research_invest_hint_max_investment");
  if (!economyAffords(country, price.value())) return economyRefused("research_invest_hint_not_enough_pp", price.value());
  const Result done{nullptr, price.value()};
  if (mode == Mode::kTest) return done;
  const vsk::GameAction action("research");
  country.addProductionPoints(-price.value());
  ++country.techInvestment[slot];
  return done;
}

// ---- The player's purchases, repairs and harbours

void levelUp(cJednostka& unit) {
  const vsk::GameAction action("buy a level");
  unit.levelUp();
}

void upgradeToCorps(cJednostkaLadowa& unit) {
  const vsk::GameAction action("upgrade");
  unit.upgradeToCorps();
}

void disband(cJednostka& unit, cCountry* country, vsk::Points refund) {
  const vsk::GameAction action("remove");
  if (country) country->addProductionPoints(refund.value());
  unit.kill();
}

Result repairShipForOneTurn(cGra& game, cJednostkaMorska& ship, Mode mode) {
  cCountry* owner = game.getCountry(ship.countryId);
  const double price =
      owner ? static_cast<double>(owner->rules.floatAt(
                  ruleSlotByName("CostOfRepairingOneStrengthPointInNavalUnit/UnitType" + std::to_string(ship.type))))
            : 0.0;
  const int nodeId = ship.fleet ? ship.fleet->seaNodeId : -1;
  const sWezelGrafuMorz* here = game.seaGraph.isValidId(nodeId) ? &game.seaGraph.node(nodeId) : nullptr;
  if (!here || !here->isPort()) return economyRefused("fleets_repair_group_hint_move_to_port", price);
  if (ship.hp >= ship.maxHp) return economyRefused("fleets_repair_group_hint_full_hp", price);
  if (!ship.canBeRepaired) return economyRefused("fleets_repair_group_hint_already_repaired", price);
  if (!owner || !economyAffords(*owner, price)) return economyRefused("fleets_repair_group_hint_not_enough_pp", price);
  if (here->sizeCurrent < owner->rules.intAt(ruleSlotByName("MinimumPortSizeToDeploy/UnitType" + std::to_string(ship.type))))
    return economyRefused("fleets_repair_group_hint_port_to_small", price);
  const Result done{nullptr, price};
  if (mode == Mode::kTest) return done;
  const vsk::GameAction action("repair");
  ship.addHP(1.0f);
  ship.canBeRepaired = false;
  owner->addProductionPoints(-price);
  return done;
}

Result purchase(cGra& game, cCountry& country, const std::function<cUnit*()>& make, BoughtPoints points,
                vsk::Points price, Mode mode) {
  if (!price.isPrice()) return economyRefused("purchase_buy_hint_no_price");
  if (!economyAffords(country, price.value()))
    return economyRefused("purchase_buy_hint_not_enough_pp_%.2f_%.2f", price.value());
  const Result done{nullptr, price.value()};
  if (mode == Mode::kTest) return done;
  const vsk::GameAction action("buy");
  cUnit* unit = make ? make() : nullptr;
  if (auto* ship = dynamic_cast<cJednostkaMorska*>(unit))
    game.navalReservePool.push_back(ship);
  else if (auto* reserve = dynamic_cast<cJednostka*>(unit))
    game.reservePool.push_back(reserve);
  switch (points) {
    case BoughtPoints::kNone: break;
    case BoughtPoints::kStrategicMove:
      ++country.strategicMovePointsMax;
      country.addStrategicMovePoints(1);
      break;
    case BoughtPoints::kTransport: country.addTransportPoints(10); break;
    case BoughtPoints::kAmphibious:
      ++country.amphibiousPointsTotal;
      country.addAmphibiousInvasionPoints(1);
      break;
  }
  country.addProductionPoints(-price.value());
  return done;
}

Result buildHarbour(cGra& game, cHex& hex, cCountry& builder, Mode mode, cMulberry* harbour) {
  // The builder pays the price of the hex's controller (an ally's hex costs
  // what the ally's rules say).
  const cCountry* controller = game.getCountry(hex.controller);
  const double price =
      controller ? static_cast<double>(controller->rules.floatAt(ruleSlotByName("Mulberry/CostOfInstallingMulberry")))
                 : 0.0;
  if (hex.isSea()) return economyRefused("hexpanel_mulberry_hint_not_land_hex", price);
  if (!hex.isCoastalLand()) return economyRefused("hexpanel_mulberry_hint_not_coastal_hex", price);
  if (hex.unit) return economyRefused("hexpanel_mulberry_hint_occupied", price);
  // Friendly: the builder's own, or an ally's it is not at war with.
  const bool friendly = hex.controller != 0 && (hex.controller == builder.id ||
                                                (!game.relations.isAtWar(hex.controller, builder.id) &&
                                                 builder.isAlliedWith(hex.controller)));
  if (!friendly || !controller) return economyRefused("hexpanel_mulberry_hint_not_friendly_hex", price);
  if (!economyAffords(builder, price)) return economyRefused("hexpanel_mulberry_hint_not_enough_pp", price);
  const Result done{nullptr, price};
  if (mode == Mode::kTest) return done;
  if (!harbour) return economyRefused("hexpanel_mulberry_hint_no_harbour", price);
  const vsk::GameAction action("build a harbour");
  game.landUnits.push_back(harbour);
  hex.setUnit(harbour);
  builder.addProductionPoints(-price);
  return done;
}

// ---- Convoys

int addConvoy(cGra& game, int fromNode, int toNode, int countryId, std::wstring* why) {
  if (!game.convoys) return 0;
  const vsk::GameAction action("transfer");
  return game.convoys->addConvoyBetweenNodes(fromNode, toNode, countryId, why);
}

bool moveConvoy(cGra& game, int countryId, int convoyId, int step) {
  if (!game.convoys) return false;
  const vsk::GameAction action("transfer");
  return game.convoys->moveConvoy(countryId, convoyId, step);
}

bool deleteConvoy(cGra& game, int countryId, int convoyId) {
  if (!game.convoys) return false;
  const vsk::GameAction action("transfer");
  return game.convoys->deleteConvoy(countryId, convoyId);
}

void loadConvoy(cKonwoj& convoy, int type, int value) {
  const vsk::GameAction action("transfer");
  convoy.type = type;
  convoy.value = value;
}

}  // namespace actions
