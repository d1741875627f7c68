// The actions that spend or place: purchases, replacements, repairs,
// commanders, research, deployments, harbours and convoys.
#include "game/actions.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/format.h"
#include "core/log.h"
#include "core/numbers.h"
#include "core/textbase.h"
#include "framework/game_lock.h"
#include "framework/random.h"
#include "game/gra.h"
#include "game/operational_points.h"
#include "game/purchase_rules.h"
#include "game/replacement_rules.h"
#include "game/temp.h"
#include "platform/presentation.h"
#include "rules/consts.h"
#include "units/attack_plan.h"
#include "units/combat_result.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/air_rules.h"
#include "units/land_rules.h"
#include "units/saved_unit_ranges.h"
#include "units/sea_battle.h"
#include "units/unit.h"
#include "units/unit_rules.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/country/country_ai_data.h"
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

// The special naval kinds 0-10: the base type each is built on and the name
// its rules carry.
constexpr int kSpecialKindBase[11] = {40, 40, 40, 41, 41, 41, 42, 42, 42, 43, 43};
constexpr const char* kSpecialKindRules[11] = {
    "Light_carrier",    "Escort_carrier", "Fleet_carrier",  "Small_battleship",  "Battlecruiser",
    "Super_battleship", "Heavy_cruiser",  "Light_cruiser",  "Auxiliary_cruiser", "Coastal_submarine",
    "Long_range_submarine"};

// The rules the purchases and the research read, resolved once.
struct PurchaseSlots {
  int navalCost[4], specialCostMod[11];
  int progressNeeded[7], maxLevel[7], investmentCost[7];
  // The new units: build times of the land (0-6), air (20-22) and naval
  // (40-43) types by type code, the naval types' hull, the special kinds'.
  int buildTime[44], navalHp[4], specialHp[11];
  PurchaseSlots() {
    for (int t = 0; t < 4; ++t) navalCost[t] = ruleSlotByName("CostOfNavalUnit/UnitType" + std::to_string(40 + t));
    for (int k = 0; k < 11; ++k)
      specialCostMod[k] = ruleSlotByName(std::string("SpecialNavalUnitTypes/CostMod_") + kSpecialKindRules[k]);
    for (int k = 0; k < 11; ++k)
      specialHp[k] = ruleSlotByName(std::string("SpecialNavalUnitTypes/HP_") + kSpecialKindRules[k]);
    for (int t = 0; t < 44; ++t)
      buildTime[t] = t <= 6 || (t >= 20 && t <= 22) || t >= 40
                         ? ruleSlotByName("UnitsBuildTime/UnitType" + std::to_string(t))
                         : -1;
    for (int t = 0; t < 4; ++t)
      navalHp[t] = ruleSlotByName("MaximumStrengthOfNavalUnits/UnitType" + std::to_string(40 + t));
    for (int slot = 0; slot < 7; ++slot) {
      const std::string area = std::string("Technology/") + kEconomyResearchAreas[slot];
      progressNeeded[slot] = ruleSlotByName(area + "ProgressNeeded");
      maxLevel[slot] = ruleSlotByName(area + "MaxLevel");
      investmentCost[slot] = ruleSlotByName(area + "CostOfInvestment");
    }
  }
};

const PurchaseSlots& purchaseSlots() {
  static const PurchaseSlots slots;
  return slots;
}

bool researchTrack(int slot) { return slot >= 0 && slot <= 6 && slot != 2; }

// The price per strength point of the unit's type when it is repaired (0 for
// a type without one).
float repairPointPrice(const cCountry& country, const cJednostka& unit) {
  if (!replacementPriced(unit)) return 0.0f;
  const ReplacementSlots& slot = replacementSlots();
  return country.rules.floatAt(unit.isLand() ? slot.landCost[unit.type] : slot.airCost[unit.type - 20]);
}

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

int limit(const cGra& game, cJednostka& unit, actions::Actor who) {
  const cCountry* country = replacementCountry(game, unit);
  if (!country || !replacementPriced(unit)) return 0;
  const ReplacementSlots& slot = replacementSlots();
  const cConsts& rules = country->rules;
  const bool land = unit.isLand();
  long long most = rules.supplyPerformance(land ? kReplacementRowLand : kReplacementRowAir, unit.supplyLevel);
  const float maxValue = unit.getMaxStrengthValue();
  if (who == actions::Actor::kComputer) {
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

int affordable(const cGra& game, cJednostka& unit, actions::Actor who) {
  const cCountry* country = replacementCountry(game, unit);
  int points = limit(game, unit, who);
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

namespace purchase_rules {

int levelCap(const cCountry& country, int type) {
  if (type >= 0 && type <= 6) return country.getTechLevel(type == 4 || type == 5 ? kTechTanks : kTechArtillery);
  if (type >= 20 && type <= 22) return country.getTechLevel(kTechAircraft);
  return 5;
}

int specialKindBase(int kind) { return kind >= 0 && kind <= 10 ? kSpecialKindBase[kind] : -1; }

int buildTime(const cCountry& country, const actions::Purchase& what) {
  if (what.type < 0 || what.type >= 44 || purchaseSlots().buildTime[what.type] < 0) return 0;
  const int turns = country.rules.intAt(purchaseSlots().buildTime[what.type]);
  if (what.specialKind < 0 || what.specialKind > 10 || specialKindBase(what.specialKind) != what.type) return turns;
  const float mod = country.rules.floatAt(purchaseSlots().specialCostMod[what.specialKind]);
  return static_cast<int>(static_cast<float>(turns) * mod);
}

namespace {

// A land or air unit's strength at the level x its price per strength point,
// raised by the player's surcharge when `surcharge`; a naval unit's price
// (a special kind's, x its modifier). -1 for no such unit.
float unitRulePrice(const cCountry& country, const actions::Purchase& what, bool surcharge) {
  const cConsts& rules = country.rules;
  const bool land = what.type >= 0 && what.type <= 6, air = what.type >= 20 && what.type <= 22;
  if (land || air) {
    if (what.level < 1 || what.level > 5) return -1.0f;
    const float strength = land ? land_rules::maxStrength(rules, what.type, what.level)
                                : static_cast<float>(air_rules::maxStrength(rules, what.type));
    const float pointPrice =
        land ? land_rules::costOfNewStrengthPoint(rules, what.type) : air_rules::costOfNewStrengthPoint(rules, what.type);
    if (!surcharge) return strength * pointPrice;
    // The rule's per cent for every level above 1.
    const ReplacementSlots& slot = replacementSlots();
    const float step = static_cast<float>(rules.intAt(land ? slot.extraLand : slot.extraAir));
    return strength * pointPrice * (1.0f + static_cast<float>(what.level - 1) * step / 100.0f);
  }
  if (what.type < 40 || what.type > 43) return -1.0f;
  const PurchaseSlots& slot = purchaseSlots();
  const float base = rules.floatAt(slot.navalCost[what.type - 40]);
  if (what.specialKind < 0 || what.specialKind == kNavalSpecialKindNone) return base;
  if (purchase_rules::specialKindBase(what.specialKind) != what.type) return -1.0f;
  return base * rules.floatAt(slot.specialCostMod[what.specialKind]);
}

}  // namespace

float unitPrice(const cCountry& country, const actions::Purchase& what, actions::Actor who) {
  if (what.type < 0)
    return what.points == actions::BoughtPoints::kNone ? -1.0f : operationalPointsPrice(country, what.points);
  if (who == actions::Actor::kPlayer) return unitRulePrice(country, what, true);
  // The computer pays the price its choice of the kind keeps.
  const int group = what.type <= 6 ? 0 : what.type < 40 ? 1 : 2;
  const sPurchaseChoice& choice = country.aiData.NewUnitPurchaseData[group];
  const bool chosen = choice.type == what.type && unitRulePrice(country, what, false) >= 0.0f &&
                      (what.specialKind < 0 || what.specialKind == kNavalSpecialKindNone);
  return chosen ? choice.price : -1.0f;
}

int computerUnitLevel(const cCountry& country, int type) {
  if (type < 0 || type > 6) return 1;
  return std::clamp(country.getTechLevel(type == 4 || type == 5 ? kTechTanks : kTechArtillery), 1, 5);
}

float computerChoicePrice(const cCountry& country, int type) {
  return unitRulePrice(country, {.type = type, .level = computerUnitLevel(country, type)}, false);
}

float researchPrice(const cCountry& country, int slot, actions::Actor who) {
  if (!researchTrack(slot)) return -1.0f;
  const PurchaseSlots& slots = purchaseSlots();
  const int needed = country.rules.intAt(slots.progressNeeded[slot]);
  if (needed <= 0) return -1.0f;  // nothing to research: no price, never a division by 0
  const float cost = country.rules.floatAt(slots.investmentCost[slot]);
  if (who == actions::Actor::kComputer) return cost;
  // The player pays the share of the investment the track's progress still lacks.
  return static_cast<float>(needed - country.techProgress[slot]) * cost / static_cast<float>(needed);
}

float disbandRefund(const cCountry& country, cJednostka& unit) {
  return unit.getStrengthValue() * 0.5f * repairPointPrice(country, unit);
}

}  // namespace purchase_rules

namespace actions {

// ---- Buying, placing, repairing

namespace {

// What a deployment of any unit refuses before its target.
vsk::Refusal deploymentRefusal(const cGra& game, const cUnit& unit) {
  if (game.gameOver) return vsk::Refusal::kDeployGameOver;
  const cCountry* current = game.temp.currentCountry;
  if (!current || unit.countryId != current->id) return vsk::Refusal::kNotOwnedUnit;
  if (!unit.inReserve) return vsk::Refusal::kDeployNotInReserve;
  if (unit.availableInTurns >= 1) return vsk::Refusal::kDeployNotReady;
  return vsk::Refusal::kNone;
}

}  // namespace

Result deployNear(cGra& game, cJednostka& unit, int x, int y, Actor who, Mode mode) {
  if (const vsk::Refusal why = deploymentRefusal(game, unit); why != vsk::Refusal::kNone) return economyRefused(why);
  if (x == kAnyHex && y == kAnyHex && mode == Mode::kTest)
    return economyRefused(unit.markAttackableHexes(false) != 0 ? vsk::Refusal::kNone
                                                               : vsk::Refusal::kDeployNoDestination);
  const cMap* map = game.map;
  if (!map || !map->isInside(x, y) || map->getHex(x, y)->unit || !unit.deployCityNear(x, y))
    return economyRefused(vsk::Refusal::kDeployNotADestination);
  if (mode == Mode::kTest) return {};
  // The player's unit comes onto the map in sight; the computer's keeps the
  // visibility it had in the reserve (its own rule).
  if (who == Actor::kPlayer) setVisibility(unit, 6);
  const vsk::GameAction action("deploy", vsk::GameAction::TakenByItsSteps{});  // the deployment takes it
  unit.deployNearCity(x, y);
  return {};
}

Result deployShip(cGra& game, cJednostkaMorska& ship, int nodeId, Actor who, Mode mode) {
  if (const vsk::Refusal why = deploymentRefusal(game, ship); why != vsk::Refusal::kNone) return economyRefused(why);
  if (nodeId == kAnyHex && mode == Mode::kTest)
    return economyRefused(ship.markAttackableHexes(false) != 0 ? vsk::Refusal::kNone
                                                               : vsk::Refusal::kDeployNoDestination);
  // The computer's ships go into any port of their country; the player's
  // need the port's size.
  const bool bySize = who == Actor::kPlayer;
  if (!game.seaGraph.isValidId(nodeId) || !ship.isDeployPort(game.seaGraph.node(nodeId), bySize))
    return economyRefused(vsk::Refusal::kDeployNotADestination);
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("deploy");
  ship.deployToSeaNode(nodeId);
  return {};
}

Result buyReplacements(cGra& game, cJednostka& unit, int points, Actor who, Mode mode, float* gained) {
  cCountry* current = game.temp.currentCountry;
  if (!current || unit.countryId != current->id) return economyRefused(vsk::Refusal::kNotOwnedUnit);
  if (points < 1) return economyRefused(vsk::Refusal::kReplacementsNoPoints);
  if (const vsk::Refusal why = unit.reinforceRefusal(); why != vsk::Refusal::kNone) return economyRefused(why);
  if (points > replacement_rules::limit(game, unit, who)) return economyRefused(vsk::Refusal::kReplacementsOverLimit);
  const float price = static_cast<float>(points) * replacement_rules::pointPrice(unit);
  if (!economyAffords(*current, static_cast<double>(price)))
    return economyRefused(vsk::Refusal::kReplacementsNotEnoughPoints, static_cast<double>(price));
  const Result done{vsk::Refusal::kNone, static_cast<double>(price)};
  if (mode == Mode::kTest) return done;
  const bool human = who == Actor::kPlayer;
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

namespace {

// The admiral of a ship of the player's, new or recalled, is shared among
// the fleets of its node at once (the commander in range of each ship
// there); the computer's waits for the end of the impulse, its own rule.
void shareAdmiralOfPlayersShip(const cUnit& unit, Actor who) {
  const auto* ship = dynamic_cast<const cJednostkaMorska*>(&unit);
  if (!ship || !ship->fleet || who != Actor::kPlayer) return;
  if (sWezelGrafuMorz* node = ship->fleet->getSeaNode()) node->shareBestAdmiral(ship->countryId);
}

}  // namespace

Result assignCommander(cUnit& unit, cCommander& commander, Actor who, Mode mode) {
  if (unit.commander) return economyRefused(vsk::Refusal::kCommanderUnitLed);
  if (commander.state != cCommander::kNotAssigned) return economyRefused(vsk::Refusal::kCommanderNotFree);
  if (commander.countryId != unit.countryId) return economyRefused(vsk::Refusal::kCommanderOtherCountry);
  if (commander.kind != unit.kind) return economyRefused(vsk::Refusal::kCommanderOtherKind);
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("assign a commander");
  unit.commander = &commander;
  unit.setCommanderInRange(-1);
  commander.assignUnit(&unit);
  commander.state = cCommander::kAssigned;
  unit.updateEffectiveness();
  shareAdmiralOfPlayersShip(unit, who);
  return {};
}

Result recallCommander(cUnit& unit, Actor who, Mode mode) {
  cCommander* commander = unit.commander;
  if (!commander) return economyRefused(vsk::Refusal::kCommanderNone);
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("recall a commander");
  commander->state = cCommander::kOnWayToHQ;
  commander->assignUnit(nullptr);
  unit.commander = nullptr;
  unit.setCommanderInRange(-1);
  unit.updateEffectiveness();
  shareAdmiralOfPlayersShip(unit, who);
  return {};
}

Result investInResearch(const cGra& game, cCountry& country, int slot, Actor who, Mode mode) {
  if (game.gameOver) return economyRefused(vsk::Refusal::kResearchGameOver);
  // A slot outside the tracks (the unused one too), a track with nothing to
  // research and a price that is not one buy nothing.
  if (!researchTrack(slot)) return economyRefused(vsk::Refusal::kResearchNoTrack);
  const PurchaseSlots& slots = purchaseSlots();
  if (country.rules.intAt(slots.progressNeeded[slot]) <= 0)
    return economyRefused(vsk::Refusal::kResearchNothingToResearch);
  const vsk::Points price{purchase_rules::researchPrice(country, slot, who)};
  if (!price.isPrice()) return economyRefused(vsk::Refusal::kResearchNoPrice);
  if (country.techLevel[slot] >= country.rules.intAt(slots.maxLevel[slot]))
    return economyRefused(vsk::Refusal::kResearchHighestLevel, price.value());
  if (country.techInvestment[slot] >= saved_range::kTechInvestment.highest())
    return economyRefused(vsk::Refusal::kResearchTurnsInvestmentsMade, price.value());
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

Result levelUp(cGra& game, cJednostka& unit, Actor who, Mode mode, std::wstring* hint) {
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
  unit.levelUp(who == Actor::kComputer);
  return done;
}

Result upgradeToCorps(cGra& game, cJednostka& unit, Mode mode, std::wstring* hint) {
  const cCountry* current = game.temp.currentCountry;
  if (!current || unit.countryId != current->id) {
    if (hint) *hint = textBase().getText(vsk::refusalKey(vsk::Refusal::kNotOwnedUnit));
    return economyRefused(vsk::Refusal::kNotOwnedUnit);
  }
  if (const vsk::Refusal why = unit.corpsUpgradeRefusal(hint); why != vsk::Refusal::kNone) {
    const double cost = why == vsk::Refusal::kCorpsNotEnoughPoints || why == vsk::Refusal::kCorpsDisabled
                            ? static_cast<double>(unit.getUpgradeToCorpsCost())
                            : 0.0;
    return economyRefused(why, cost);
  }
  // A land division: the rule refuses every other unit.
  auto* land = dynamic_cast<cJednostkaLadowa*>(&unit);
  if (!land) return economyRefused(vsk::Refusal::kCorpsAirUnit);
  const Result done{vsk::Refusal::kNone, static_cast<double>(land->getUpgradeToCorpsCost())};
  if (mode == Mode::kTest) return done;
  const vsk::GameAction action("upgrade");
  land->upgradeToCorps();
  return done;
}

Result disband(cGra& game, cJednostka& unit, Mode mode) {
  cCountry* current = game.temp.currentCountry;
  if (!current || unit.countryId != current->id) return economyRefused(vsk::Refusal::kNotOwnedUnit);
  const cMap* map = game.map;
  if (unit.inReserve || !map || !map->isInside(unit.hexX, unit.hexY) || map->getHex(unit.hexX, unit.hexY)->unit != &unit)
    return economyRefused(vsk::Refusal::kDisbandNotOnMap);
  const float refund = purchase_rules::disbandRefund(*current, unit);
  const Result done{vsk::Refusal::kNone, static_cast<double>(refund)};
  if (mode == Mode::kTest) return done;
  const vsk::GameAction action("remove");
  current->addProductionPoints(static_cast<double>(refund));
  unit.kill();
  return done;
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

namespace {

// The ID counter of a new unit's class; null for a unit of no class bought.
int* purchaseIdCounter(cGra& game, const cUnit& unit) {
  if (dynamic_cast<const cJednostkaLadowa*>(&unit)) return &game.landUnitIdCounter;
  if (dynamic_cast<const cJednostkaLotnicza*>(&unit)) return &game.airUnitIdCounter;
  if (dynamic_cast<const cJednostkaMorska*>(&unit)) return &game.navalUnitIdCounter;
  return nullptr;
}

}  // namespace

std::unique_ptr<cUnit> purchasedUnit(const cCountry& country, const Purchase& what, Actor who) {
  const cConsts& rules = country.rules;
  const bool land = what.type >= 0 && what.type <= 6, air = what.type >= 20 && what.type <= 22;
  if (what.type >= 40 && what.type <= 43) {
    auto ship = std::make_unique<cJednostkaMorska>();
    ship->setType(what.type);
    ship->countryId = country.id;
    ship->name = country.getUnitTypeName(what.type);
    ship->hexX = ship->hexY = -1;
    ship->fleet = nullptr;
    ship->fleetId = -1;
    ship->inReserve = true;
    ship->canBeRepaired = true;
    const bool special = what.specialKind >= 0 && what.specialKind <= 10 &&
                         purchase_rules::specialKindBase(what.specialKind) == what.type;
    ship->specialKind = special ? what.specialKind : kNavalSpecialKindNone;
    ship->hp = ship->maxHp = rules.intAt(special ? purchaseSlots().specialHp[what.specialKind]
                                                 : purchaseSlots().navalHp[what.type - 40]);
    ship->availableInTurns = purchase_rules::buildTime(country, what);
    return ship;
  }
  if (!land && !air) return nullptr;
  std::unique_ptr<cJednostka> unit;
  if (land) unit = std::make_unique<cJednostkaLadowa>(kWithoutId);
  else unit = std::make_unique<cJednostkaLotnicza>(kWithoutId);
  unit->setType(what.type);
  unit->countryId = country.id;
  unit->name = country.getUnitTypeName(what.type);
  unit->level = what.level;
  unit->strength = land ? 100 : air_rules::maxStrength(rules, what.type);
  unit->hexX = unit->hexY = -1;
  unit->actionPoints = unit->startingActionPoints = 0;
  unit->supplySourceX = unit->supplySourceY = -1;
  unit->inReserve = true;
  // The player's new unit waits in the reserve shown; the computer's
  // hidden (game/computer_rules.h).
  unit->visibility = who == Actor::kPlayer ? 6 : 0;
  unit->availableInTurns = purchase_rules::buildTime(country, what);
  unit->setSupplyLevel(rules.intAt(unit_rules::kMaximumSupply));
  unit->updateEffectiveness();
  return unit;
}

Result purchase(cGra& game, cCountry& country, const Purchase& what, Actor who, Mode mode) {
  const float price = purchase_rules::unitPrice(country, what, who);
  if (!vsk::Points{price}.isPrice()) return economyRefused(vsk::Refusal::kPurchaseNoPrice);
  // The player buys no level his research does not reach; the computer's new
  // units come at level 1 at least, research or none.
  const int cap = purchase_rules::levelCap(country, what.type);
  if (what.level > (who == Actor::kComputer ? std::max(cap, 1) : cap))
    return economyRefused(vsk::Refusal::kPurchaseNoTechnology, static_cast<double>(price));
  if (what.type >= 0 && !game.roomForUnit(unitKindOfType(what.type)))
    return economyRefused(vsk::Refusal::kUnitsAtLimit, static_cast<double>(price));
  if (!economyAffords(country, static_cast<double>(price)))
    return economyRefused(vsk::Refusal::kPurchaseNotEnoughPoints, static_cast<double>(price));
  const Result done{vsk::Refusal::kNone, static_cast<double>(price)};
  if (mode == Mode::kTest) return done;
  const vsk::GameAction action("buy");
  if (what.type >= 0) {
    // The unit is made here and numbered here: nothing the screen made
    // before (a preview) takes an ID. Its name's number, 10..99, is one raw
    // draw of the game's generator (mod 90), the player's and the
    // computer's alike: the name is saved, and a game of the same seed buys
    // the same.
    std::unique_ptr<cUnit> unit = purchasedUnit(country, what, who);
    int* counter = unit ? purchaseIdCounter(game, *unit) : nullptr;
    if (!counter) {
      vsk::logFormat("ERROR: purchase of type %i made no unit", what.type);
      return economyRefused(vsk::Refusal::kPurchaseNoPrice);
    }
    unit->setName(vsk::format("%d %s", vsk::crtRand() % 90 + 10, unit->name));
    holdNewUnitValues(*unit);
    unit->id = game.takeNextId(*counter);
    if (auto* ship = dynamic_cast<cJednostkaMorska*>(unit.get())) {
      game.navalReservePool.push_back(ship);
      unit.release();
    } else if (auto* reserve = dynamic_cast<cJednostka*>(unit.get())) {
      game.reservePool.push_back(reserve);
      unit.release();
    }
  }
  switch (what.points) {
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
  country.addProductionPoints(-static_cast<double>(price));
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
  if (!game.roomForUnit(kUnitKindLand)) return economyRefused(vsk::Refusal::kUnitsAtLimit, price);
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
  // The rule may hold any number (an event's Country.SetConst).
  harbour->remainingMonths = saved_range::kMulberryMonthsLeft.heldInt(
      vsk::truncateToInt(controller->rules.floatAt(unit_rules::kMulberryMonthsRunning)));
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

Result loadConvoy(cGra& game, cKonwoj& convoy, int type, int value, Mode mode) {
  if (type != convoy.type && game.convoys)
    if (const vsk::Refusal why = game.convoys->cargoRefusal(convoy, type); why != vsk::Refusal::kNone) return {why};
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("transfer");
  convoy.type = type;
  convoy.value = value;
  return {};
}

}  // namespace actions
