// The actions that spend or place: purchases, replacements, repairs,
// commanders, research, deployments, harbours and convoys.
#include "game/actions.h"

#include <algorithm>

#include "core/log.h"
#include "framework/game_lock.h"
#include "game/gra.h"
#include "game/temp.h"
#include "platform/presentation.h"
#include "units/attack_plan.h"
#include "units/combat_result.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/sea_battle.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/country/saved_ranges.h"
#include "world/country/diplomacy.h"
#include "world/country/rule_slots.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/supply.h"
#include "world/world_host.h"

namespace actions {

// ---- Buying, placing, repairing

cUnit* buy(const std::function<cUnit*()>& make, const char* sourceFile, int sourceLine) {
  if (!make) return nullptr;
  const vsk::GameAction action("buy", sourceFile, sourceLine);
  return make();
}

void buyTransportPoints(cCountry& country, int points) {
  const vsk::GameAction action("buy");
  country.addTransportPoints(points);
}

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

float reinforce(cJednostka& unit, int points, cCountry* payer, vsk::Points price, int experienceLost) {
  const vsk::GameAction action("reinforce");
  const float before = unit.getEffectiveStrengthValue();
  unit.setActionPoints(0);
  unit.addStrength(points);
  const float gained = unit.getEffectiveStrengthValue() - before;
  if (payer) payer->addProductionPoints(-price.value());
  if (experienceLost != 0) unit.addExperience(-experienceLost);
  return gained;
}

bool buyReplacements(cGra& game, cJednostka& unit, int points, vsk::Points price, int experienceLost,
                     float& gained) {
  cCountry* current = game.temp.currentCountry;
  if (!current || unit.countryId != current->id || points < 1 || !unit.canReinforce(nullptr)) return false;
  // A free replacement (a price of 0) asks nothing of the purse.
  if (!price.isPrice() || (price.value() > 0.0 && price.value() > current->productionPoints)) return false;
  const vsk::GameAction action("reinforce");
  gained = reinforce(unit, points, current, price, experienceLost);
  unit.clearReachableHexes();
  return true;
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

bool investInResearch(cCountry& country, int slot, vsk::Points price) {
  if (slot < 0 || slot > 6 || !price.isPrice() || price.value() > country.productionPoints) return false;
  if (country.techInvestment[slot] >= saved_range::kTechInvestment.highest()) return false;
  const vsk::GameAction action("research");
  country.addProductionPoints(-price.value());
  ++country.techInvestment[slot];
  return true;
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

double repairPrice(const cGra& game, const cJednostkaMorska& ship) {
  const cCountry* owner = game.getCountry(ship.countryId);
  if (!owner) return 0.0;
  return static_cast<double>(owner->rules.floatAt(
      ruleSlotByName("CostOfRepairingOneStrengthPointInNavalUnit/UnitType" + std::to_string(ship.type))));
}

const char* whyNoRepair(const cGra& game, const cJednostkaMorska& ship) {
  const cCountry* owner = game.getCountry(ship.countryId);
  const int nodeId = ship.fleet ? ship.fleet->seaNodeId : -1;
  const sWezelGrafuMorz* here = game.seaGraph.isValidId(nodeId) ? &game.seaGraph.node(nodeId) : nullptr;
  if (!here || !here->isPort()) return "fleets_repair_group_hint_move_to_port";
  if (ship.hp >= ship.maxHp) return "fleets_repair_group_hint_full_hp";
  if (!ship.canBeRepaired) return "fleets_repair_group_hint_already_repaired";
  if (!owner || repairPrice(game, ship) > owner->productionPoints) return "fleets_repair_group_hint_not_enough_pp";
  if (here->sizeCurrent < owner->rules.intAt(ruleSlotByName("MinimumPortSizeToDeploy/UnitType" + std::to_string(ship.type))))
    return "fleets_repair_group_hint_port_to_small";
  return nullptr;
}

bool repairShipForOneTurn(cGra& game, cJednostkaMorska& ship) {
  if (whyNoRepair(game, ship)) return false;
  cCountry* owner = game.getCountry(ship.countryId);
  const double price = repairPrice(game, ship);
  const vsk::GameAction action("repair");
  ship.addHP(1.0f);
  ship.canBeRepaired = false;
  owner->addProductionPoints(-price);
  return true;
}

bool purchase(cGra& game, cCountry& country, const std::function<cUnit*()>& make, BoughtPoints points,
              vsk::Points price) {
  if (!price.isPrice() || price.value() > country.productionPoints) return false;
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
  return true;
}

double harbourPrice(const cGra& game, const cHex& hex) {
  const cCountry* controller = game.getCountry(hex.controller);
  return controller ? static_cast<double>(controller->rules.floatAt(ruleSlotByName("Mulberry/CostOfInstallingMulberry")))
                    : 0.0;
}

const char* whyNoHarbour(const cGra& game, const cHex& hex, const cCountry& builder) {
  if (hex.isSea()) return "hexpanel_mulberry_hint_not_land_hex";
  if (!hex.isCoastalLand()) return "hexpanel_mulberry_hint_not_coastal_hex";
  if (hex.unit) return "hexpanel_mulberry_hint_occupied";
  // Friendly: the builder's own, or an ally's it is not at war with.
  const bool friendly = hex.controller != 0 && (hex.controller == builder.id ||
                                                (!game.relations.isAtWar(hex.controller, builder.id) &&
                                                 builder.isAlliedWith(hex.controller)));
  if (!friendly || !game.getCountry(hex.controller)) return "hexpanel_mulberry_hint_not_friendly_hex";
  // The builder pays the price of the hex's controller (an ally's hex costs
  // what the ally's rules say).
  if (harbourPrice(game, hex) > builder.productionPoints) return "hexpanel_mulberry_hint_not_enough_pp";
  return nullptr;
}

bool buildHarbour(cGra& game, cMulberry& harbour, cHex& hex, cCountry& builder) {
  if (whyNoHarbour(game, hex, builder)) return false;
  const double price = harbourPrice(game, hex);
  const vsk::GameAction action("build a harbour");
  game.landUnits.push_back(&harbour);
  hex.setUnit(&harbour);
  builder.addProductionPoints(-price);
  return true;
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
