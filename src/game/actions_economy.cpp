// The actions that spend or place: purchases, replacements, repairs,
// commanders, research, deployments, harbours and convoys.
#include "game/actions.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/log.h"
#include "core/textbase.h"
#include "framework/game_lock.h"
#include "framework/random.h"
#include "game/gra.h"
#include "game/replacement_rules.h"
#include "game/temp.h"
#include "platform/presentation.h"
#include "rules/consts.h"
#include "units/attack_plan.h"
#include "units/combat_result.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/land_rules.h"
#include "units/sea_battle.h"
#include "units/unit.h"
#include "units/unit_rules.h"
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

actions::Result economyRefused(vsk::Refusal reason, double cost = 0.0) { return {reason, cost}; }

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

namespace replacement_rules {

float pointPrice(cJednostka& unit) {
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

int limit(const cGra& game, cJednostka& unit) {
  const cCountry* country = replacementCountry(game, unit);
  if (!country || !replacementPriced(unit)) return 0;
  const ReplacementSlots& slot = replacementSlots();
  const cConsts& rules = country->rules;
  const bool land = unit.isLand();
  long long most = rules.supplyPerformance(land ? kReplacementRowLand : kReplacementRowAir, unit.supplyLevel);
  const float maxValue = unit.getMaxStrengthValue();
  if (!country->isHumanControlled()) {
    // The computer's air units: a fighter takes half the supply's cap, and
    // none beyond strength 4 (a fighter) or 8.
    if (land) return static_cast<int>(std::clamp<long long>(std::min<long long>(most, 100LL - unit.strength), 0, 100));
    if (unit.type == 20) most /= 2;
    const long long room = (unit.type == 20 ? 4 : 8) - static_cast<long long>(unit.strength);
    return static_cast<int>(std::clamp<long long>(std::min(most, room), 0, 1000000));
  }
  const cMap* map = game.map;
  const cHex* hex = map && map->isInside(unit.hexX, unit.hexY) ? map->getHex(unit.hexX, unit.hexY) : nullptr;
  const int owner = hex ? hex->owner : 0;
  // Enemy territory: a hex neither the unit's country's nor an ally's, one
  // without an owner too.
  if (owner < 1 || !country->isAlliedWith(owner)) {
    if (land) {
      most = std::min<long long>(most, rules.intAt(slot.landEnemyTerritory));
    } else {
      // A divisor of 0 or less lets no replacements through.
      const int perPoint = rules.intAt(slot.airEnemyTerritory);
      most = perPoint > 0 ? std::min<long long>(most, static_cast<long long>(maxValue / static_cast<float>(perPoint)))
                          : 0;
    }
  }
  const long long room = land ? 100LL - unit.getStrength() : static_cast<long long>(maxValue - unit.getStrengthValue());
  return static_cast<int>(std::clamp<long long>(std::min(most, room), 0, 1000000));
}

int affordable(const cGra& game, cJednostka& unit) {
  const cCountry* country = replacementCountry(game, unit);
  int points = limit(game, unit);
  if (!country || points <= 0) return 0;
  const float price = pointPrice(unit);
  // A price of 0 never divides: the purse sets no limit then.
  if (price <= 0.0f) return points;
  const double whole = std::floor(country->productionPoints / static_cast<double>(price));
  if (whole < static_cast<double>(points)) points = whole > 0.0 ? static_cast<int>(whole) : 0;
  // The price is paid as worked out in float: never offer a point it does not pay.
  while (points > 0 && !economyAffords(*country, static_cast<double>(static_cast<float>(points) * price))) --points;
  return points;
}

}  // namespace replacement_rules

namespace actions {

// ---- Buying, placing, repairing

bool deployNear(cJednostka& unit, int x, int y) {
  const vsk::GameAction action("deploy", vsk::GameAction::TakenByItsSteps{});  // the deployment takes it
  return unit.deployNearCity(x, y);
}

bool deployShip(cJednostkaMorska& ship, int nodeId) {
  const vsk::GameAction action("deploy");
  ship.deployToSeaNode(nodeId);
  return !ship.inReserve;
}

Result buyReplacements(cGra& game, cJednostka& unit, int points, Mode mode, float* gained) {
  cCountry* current = game.temp.currentCountry;
  if (!current || unit.countryId != current->id) return economyRefused(vsk::Refusal::kNotOwnedUnit);
  if (points < 1) return economyRefused(vsk::Refusal::kReplacementsNoPoints);
  if (const vsk::Refusal why = unit.reinforceRefusal(); why != vsk::Refusal::kNone) return economyRefused(why);
  if (points > replacement_rules::limit(game, unit)) return economyRefused(vsk::Refusal::kReplacementsOverLimit);
  const float price = static_cast<float>(points) * replacement_rules::pointPrice(unit);
  if (!economyAffords(*current, static_cast<double>(price)))
    return economyRefused(vsk::Refusal::kReplacementsNotEnoughPoints, static_cast<double>(price));
  const Result done{vsk::Refusal::kNone, static_cast<double>(price)};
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
  if (game.gameOver) return economyRefused(vsk::Refusal::kResearchGameOver);
  // A slot outside the tracks (the unused one too), a track with nothing to
  // research and a price that is not one buy nothing.
  if (slot < 0 || slot > 6 || slot == 2) return economyRefused(vsk::Refusal::kResearchNoTrack);
  const std::string area = std::string("Technology/") + kEconomyResearchAreas[slot];
  if (country.rules.intAt(ruleSlotByName(area + "ProgressNeeded")) <= 0)
    return economyRefused(vsk::Refusal::kResearchNothingToResearch);
  if (!price.isPrice()) return economyRefused(vsk::Refusal::kResearchNoPrice);
  const int maxLevel =
      country.rules.intAt(ruleSlotByName(area + "MaxLevel"));
  if (country.techLevel[slot] >= maxLevel) return economyRefused(vsk::Refusal::kResearchHighestLevel);
  if (country.techInvestment[slot] >= saved_range::kTechInvestment.highest())
    return economyRefused(vsk::Refusal::kResearchTurnsInvestmentsMade);
  if (!economyAffords(country, price.value()))
    return economyRefused(vsk::Refusal::kResearchNotEnoughPoints, price.value());
  const Result done{vsk::Refusal::kNone, price.value()};
  if (mode == Mode::kTest) return done;
  const vsk::GameAction action("research");
  country.addProductionPoints(-price.value());
  ++country.techInvestment[slot];
  return done;
}

// ---- The player's purchases, repairs and harbours

Result levelUp(cGra& game, cJednostka& unit, Mode mode, std::wstring* hint) {
  const cCountry* current = game.temp.currentCountry;
  if (!current || unit.countryId != current->id) {
    if (hint) *hint = textBase().getText(vsk::refusalKey(vsk::Refusal::kNotOwnedUnit));
    return economyRefused(vsk::Refusal::kNotOwnedUnit);
  }
  const double cost = unit.getLevelUpCost();
  if (const vsk::Refusal why = unit.levelUpRefusal(hint); why != vsk::Refusal::kNone) return economyRefused(why, cost);
  const Result done{vsk::Refusal::kNone, cost};
  if (mode == Mode::kTest) return done;
  const vsk::GameAction action("buy a level");
  unit.levelUp(!current->isHumanControlled());
  return done;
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
  if (!here || !here->isPort()) return economyRefused(vsk::Refusal::kRepairNotInPort, price);
  if (ship.hp >= ship.maxHp) return economyRefused(vsk::Refusal::kRepairWhole, price);
  if (!ship.canBeRepaired) return economyRefused(vsk::Refusal::kRepairDoneThisTurn, price);
  if (!owner || !economyAffords(*owner, price)) return economyRefused(vsk::Refusal::kRepairNotEnoughPoints, price);
  if (here->sizeCurrent < owner->rules.intAt(ruleSlotByName("MinimumPortSizeToDeploy/UnitType" + std::to_string(ship.type))))
    return economyRefused(vsk::Refusal::kRepairPortTooSmall, price);
  const Result done{vsk::Refusal::kNone, price};
  if (mode == Mode::kTest) return done;
  const vsk::GameAction action("repair");
  ship.addHP(1.0f);
  ship.canBeRepaired = false;
  owner->addProductionPoints(-price);
  return done;
}

Result purchase(cGra& game, cCountry& country, const std::function<cUnit*()>& make, BoughtPoints points,
                vsk::Points price, Mode mode) {
  if (!price.isPrice()) return economyRefused(vsk::Refusal::kPurchaseNoPrice);
  if (!economyAffords(country, price.value()))
    return economyRefused(vsk::Refusal::kPurchaseNotEnoughPoints, price.value());
  const Result done{vsk::Refusal::kNone, price.value()};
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

Result buildHarbour(cGra& game, cHex& hex, cCountry& builder, Mode mode) {
  // The builder pays the price of the hex's controller (an ally's hex costs
  // what the ally's rules say).
  const cCountry* controller = game.getCountry(hex.controller);
  const double price =
      controller ? static_cast<double>(controller->rules.floatAt(ruleSlotByName("Mulberry/CostOfInstallingMulberry")))
                 : 0.0;
  if (hex.isSea()) return economyRefused(vsk::Refusal::kHarbourNotLand, price);
  if (!hex.isCoastalLand()) return economyRefused(vsk::Refusal::kHarbourNotCoastal, price);
  if (hex.unit) return economyRefused(vsk::Refusal::kHarbourOccupied, price);
  // Friendly: the builder's own, or an ally's it is not at war with.
  const bool friendly = hex.controller != 0 && (hex.controller == builder.id ||
                                                (!game.relations.isAtWar(hex.controller, builder.id) &&
                                                 builder.isAlliedWith(hex.controller)));
  if (!friendly || !controller) return economyRefused(vsk::Refusal::kHarbourNotFriendly, price);
  if (!economyAffords(builder, price)) return economyRefused(vsk::Refusal::kHarbourNotEnoughPoints, price);
  const Result done{vsk::Refusal::kNone, price};
  if (mode == Mode::kTest) return done;
  const vsk::GameAction action("build a harbour");
  // The harbour is the controller's, run by its rules; its name is numbered
  // from the game's generator (it is saved).
  auto* harbour = new cMulberry();
  harbour->setType(unit_type::kMulberry);
  harbour->countryId = controller->id;
  harbour->hexX = hex.x;
  harbour->hexY = hex.y;
  harbour->setName(cMulberry::nameFor(builder.getUnitTypeName(unit_type::kMulberry), vsk::randomInt(10, 99)));
  harbour->level = 1;
  harbour->setStrength(100);
  harbour->setCommanderInRange(static_cast<const cCommander*>(nullptr));
  harbour->remainingMonths = static_cast<int>(controller->rules.floatAt(unit_rules::kMulberryMonthsRunning));
  harbour->setSupplyLevel(land_rules::maximumSupply(controller->rules));
  harbour->updateEffectiveness();
  harbour->setSupplySourceX(-1);
  harbour->setSupplySourceY(-1);
  harbour->setActionPoints(0);
  // Seen by its builder, as a harbour read from a save is: a counter with
  // its picture and a unit panel, not an unidentified mark.
  harbour->visibility = 6;
  game.landUnits.push_back(harbour);
  hex.setUnit(harbour);
  builder.addProductionPoints(-price);
  return done;
}

// ---- Convoys

Result addConvoy(cGra& game, int fromNode, int toNode, int countryId, Mode mode, int* id) {
  if (!game.convoys) return {vsk::Refusal::kConvoyNoRoute};
  if (const vsk::Refusal why = game.convoys->newConvoyRefusal(fromNode, toNode, countryId); why != vsk::Refusal::kNone)
    return {why};
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("transfer");
  const int made = game.convoys->addConvoyBetweenNodes(fromNode, toNode, countryId);
  if (id) *id = made;
  return {made > 0 ? vsk::Refusal::kNone : vsk::Refusal::kConvoyNoRoute};
}

namespace {

// Where the country's convoy stands in its list, or -1.
long convoyPlace(const cGra& game, int countryId, int convoyId) {
  if (!game.convoys) return -1;
  const std::vector<cKonwoj*>& list = game.convoys->getConvoys(countryId);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]->id == convoyId) return static_cast<long>(i);
  return -1;
}

}  // namespace

Result moveConvoy(cGra& game, int countryId, int convoyId, int step, Mode mode) {
  const long at = convoyPlace(game, countryId, convoyId);
  if (at < 0 || step == 0) return {vsk::Refusal::kConvoyMissing};
  const long count = static_cast<long>(game.convoys->getConvoys(countryId).size());
  if (at + step < 0) return {vsk::Refusal::kConvoyFirst};
  if (at + step >= count) return {vsk::Refusal::kConvoyLast};
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("transfer");
  game.convoys->moveConvoy(countryId, convoyId, step);
  return {};
}

Result deleteConvoy(cGra& game, int countryId, int convoyId, Mode mode) {
  if (convoyPlace(game, countryId, convoyId) < 0) return {vsk::Refusal::kConvoyMissing};
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("transfer");
  game.convoys->deleteConvoy(countryId, convoyId);
  return {};
}

void loadConvoy(cKonwoj& convoy, int type, int value) {
  const vsk::GameAction action("transfer");
  convoy.type = type;
  convoy.value = value;
}

}  // namespace actions
