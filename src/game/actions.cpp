/*
 * Wraps changes of the game state in named vsk::GameAction scopes and leaves the work itself to
 * the units, the map, the countries and the other game objects. A typical function tests what it
 * can before the scope opens, so that a refusal takes nothing, then makes its change and lets the
 * end of the scope close the action. Where the called code takes the lock in its own steps, the
 * scope is opened with TakenByItsSteps instead. planAttack, attack and clearAttackPlan share the
 * plan held by cTemp, and the fleet splits work through the selection marks on the ships.
 */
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
#include "world/country/diplomacy.h"
#include "world/country/rule_slots.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/supply.h"
#include "world/world_host.h"

namespace actions {

// ---- Moves

bool moveLand(cJednostkaLadowa& unit, int x, int y) {
  const vsk::GameAction action("move");
  return unit.moveTo(x, y);
}

void moveLandTowards(cJednostkaLadowa& unit, int x, int y) {
  const vsk::GameAction action("move");
  unit.moveTowards(x, y);
}

bool moveLandTowardsUltimateTarget(cJednostkaLadowa& unit) {
  const vsk::GameAction action("move");
  return unit.moveTowardsUltimateTarget();
}

bool moveToNearestFreeHex(cJednostka& unit) {
  const vsk::GameAction action("move");
  return unit.moveToNearestFreeHex();
}

// Refuses a target off the map or a hex that already holds a unit, then judges success by whether
// the coordinates changed. A unit that ends where it started counts as not moved.
bool moveLandAlongPath(cJednostkaLadowa& unit, int x, int y) {
  cMap* map = currentMap();
  if (!map || !map->isInside(x, y) || map->getHex(x, y)->unit) return false;
  const vsk::GameAction action("move");
  // Copied before the move, because runComputerMove can change hexX and hexY; both the restoring
  // of the hex and the return value compare against the start.
  const int fromX = unit.hexX, fromY = unit.hexY;
  runComputerMove(unit, x, y);
  // A refused path leaves the unit off the map's hex: it stands where it was.
  if (unit.hexX == fromX && unit.hexY == fromY && map->isInside(fromX, fromY) && !map->getHex(fromX, fromY)->unit)
    map->getHex(fromX, fromY)->setUnit(&unit);
  return unit.hexX != fromX || unit.hexY != fromY;
}

void moveStrategically(cUnit& unit, int x, int y, const std::function<void()>& between) {
  // Leaving and entering the hexes take the lock each; the wait between
  // them and the payment hold nothing the frame draws.
  const vsk::GameAction action("strategic move", vsk::GameAction::TakenByItsSteps{});
  unit.leaveHexForStrategicMove();
  // The callback runs after the unit has left its old hex and before it enters the new one. An
  // empty function is skipped, as calling it would throw.
  if (between) between();
  unit.enterHexForStrategicMove(x, y);
  unit.payStrategicMove();
}

void sail(cFleet& fleet, int nodeId) {
  const vsk::GameAction action("sail");
  fleet.moveTo(nodeId);
}

void rebase(cJednostkaLotnicza& unit, int x, int y) {
  // Leaving the old hex and taking the new one take the lock each, with
  // the map's waits between them.
  const vsk::GameAction action("rebase", vsk::GameAction::TakenByItsSteps{});
  unit.rebaseAI(x, y);
}

// ---- Battles and strikes

void land(cJednostkaLadowa& unit, int x, int y) {
  // The landing takes the lock for each of its steps, never across its
  // pauses.
  const vsk::GameAction action("land", vsk::GameAction::TakenByItsSteps{});
  unit.amphibiousAssaultAI(x, y);
}

// Needs a plan set earlier through planAttack. Without one it returns false before the action
// opens and leaves report untouched.
bool attack(cTemp& temp, sCombatResultInfo& report) {
  sAttackPlan* plan = temp.getAttackPlan();
  if (!plan) return false;
  const vsk::GameAction action("attack");
  return plan->resolveLandBattle(report);
}

// The 6 does not bind the compiler: the array parameter decays to a pointer, so a shorter array
// would be accepted without complaint.
void planAttack(cTemp& temp, cUnit* defender, int x, int y, cJednostka* const attackers[6]) {
  const vsk::GameAction action("plan an attack");
  temp.setAttackPlan(defender, x, y, attackers);
}

void clearAttackPlan(cTemp& temp, const char* sourceFile, int sourceLine) {
  const vsk::GameAction action("clear the attack plan", sourceFile, sourceLine);
  temp.clearAttackPlan();
}

void strikeHex(cHex& hex, cUnit& attacker, sCombatResultInfo& result) {
  const vsk::GameAction action("strike");
  hex.airStrike(&result, &attacker);
}

void strikeUnit(cUnit& target, cUnit& attacker, cHex* hex, sCombatResultInfo& result) {
  const vsk::GameAction action("strike");
  target.receiveAttack(&result, &attacker, hex);
}

bool intercept(cUnit& attacker, cUnit& interceptor, sCombatResultInfo& result) {
  const vsk::GameAction action("intercept");
  return attacker.tryToIntercept(&interceptor, &result);
}

void bombCity(cCity& city, cUnit& bomber, cHex& hex, sCombatResultInfo& result) {
  const vsk::GameAction action("strike");
  city.strategicBombardment(&result, &bomber, &hex);
}

void fightInTheAir(cJednostkaLotnicza& defender, cUnit& attacker, cHex* hex, sCombatResultInfo& result) {
  const vsk::GameAction action("air battle");
  defender.airFight(&result, &attacker, hex);
}

void nuclearStrike(cJednostkaLotnicza& bomber, cHex& hex, sCombatResultInfo& result) {
  const vsk::GameAction action("strike");
  bomber.nuclearBombardment(&hex, &result);
}

bool drop(cJednostkaLadowa& unit, int x, int y, std::wstring* report) {
  const vsk::GameAction action("drop");
  // Starts as false and is filled through the pointer, so an assault that returns without setting
  // it counts as a failed drop.
  bool landed = false;
  unit.airborneAssault(x, y, report, &landed);
  return landed;
}

// ---- Buying, placing, repairing

cUnit* buy(const std::function<cUnit*()>& make, const char* sourceFile, int sourceLine) {
  // Calling an empty std::function throws std::bad_function_call, so it is turned into a null
  // result here.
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
  // Success is read back from the ship: one that is still in reserve after the call was not
  // deployed.
  return !ship.inReserve;
}

// Returns the effective strength gained, measured before and after, so the result can differ from
// points: 6.5 before and 8.0 after give 1.5.
float reinforce(cJednostka& unit, int points, cCountry* payer, double price, int experienceLost) {
  const vsk::GameAction action("reinforce");
  const float before = unit.getEffectiveStrengthValue();
  unit.setActionPoints(0);
  unit.addStrength(points);
  const float gained = unit.getEffectiveStrengthValue() - before;
  // The caller settles the price, which is charged whole whatever strength was gained. A null
  // payer makes the reinforcement free.
  if (payer) payer->addProductionPoints(-price);
  // The loss is passed in as a positive number and negated here: 5 becomes addExperience(-5).
  if (experienceLost != 0) unit.addExperience(-experienceLost);
  return gained;
}

void repairShip(cJednostkaMorska& ship, int points) {
  // Besides skipping useless calls, this keeps a ship that stands above its maximum from being cut
  // down to it by the min below.
  if (points <= 0 || ship.hp >= ship.maxHp) return;
  const vsk::GameAction action("repair");
  // With maxHp 10 and hp 8, 5 points give min(10, 13) = 10; the surplus is lost.
  ship.hp = std::min<int>(ship.maxHp, ship.hp + points);
}

// The link is kept on both sides, in the unit and in the commander. A unit that already has a
// commander is refused, since overwriting the pointer would leave the former one still assigned to
// it.
bool assignCommander(cUnit& unit, cCommander& commander) {
  if (unit.commander) return false;
  const vsk::GameAction action("assign a commander");
  unit.commander = &commander;
  unit.setCommanderInRange(-1);
  commander.assignUnit(&unit);
  commander.state = cCommander::kAssigned;
  // Comes last, so that the effectiveness is worked out with the commander and his state already
  // in place.
  unit.updateEffectiveness();
  return true;
}

// Undoes assignCommander: the link is cut on both sides before the effectiveness is worked out
// again, so the new figure no longer finds him on the unit.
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

bool investInResearch(cCountry& country, int slot, double price) {
  // The test is written as !(price >= 0.0) so that a NaN price is refused as well: every ordered
  // comparison with NaN is false, and price < 0.0 would let it pass. A price equal to the balance
  // is accepted and leaves zero.
  if (slot < 0 || slot > 6 || !(price >= 0.0) || price > country.productionPoints) return false;
  // A slot takes at most 3 investments: a call at 2 raises it to 3, and the next one is refused
  // before anything is paid.
  if (country.techInvestment[slot] >= 3) return false;
  const vsk::GameAction action("research");
  country.addProductionPoints(-price);
  ++country.techInvestment[slot];
  return true;
}

// ---- Removals and transfers

void kill(cUnit& unit) {
  // An air unit's removal takes the lock itself.
  if (dynamic_cast<cJednostkaLotnicza*>(&unit)) {
    // Opened inside the branch because the two kinds of removal need different lock modes, and the
    // scope has to last until kill returns.
    const vsk::GameAction action("remove", vsk::GameAction::TakenByItsSteps{});
    unit.kill();
    return;
  }
  // For the other units this action holds the lock itself, across the whole removal.
  const vsk::GameAction action("remove");
  unit.kill();
}

void removeFleet(cFleet& fleet) {
  const vsk::GameAction action("remove");
  deleteFleet(&fleet);
}

bool unloadCargo(cJednostkaMorska& ship) {
  const vsk::GameAction action("unload");
  // The ship is removed only once its cargo has been unloaded. When that fails the ship is kept,
  // so the cargo does not go down with it.
  if (!ship.unloadSeaTransportAI(false)) return false;
  ship.kill(false);
  return true;
}

void removeAndDelete(cJednostkaLadowa& unit) {
  const vsk::GameAction action("remove", vsk::GameAction::TakenByItsSteps{});  // the removal takes it
  unit.removeAndDelete();
}

cFleet* embark(cJednostkaLadowa& unit, int shipType, int seaNodeId, int aiOrder) {
  const vsk::GameAction action("embark");
  return unit.loadOntoNewFleet(shipType, seaNodeId, aiOrder);
}

cFleet* splitFleet(cGra& game, cFleet& fleet, int zone) {
  const vsk::GameAction action("split a fleet");
  // The selection tells splitFrom and removeSelectedShips which ships to handle. Old marks are
  // cleared first, or ships selected earlier would leave along with those of the zone.
  fleet.clearShipSelection();
  fleet.selectShipsInZone(zone);
  // Belongs to this function until it is pushed into game.fleets; on the empty path it is deleted
  // again.
  auto* part = new cFleet();
  part->splitFrom(fleet);
  if (part->units.empty()) {
    // A split that takes no ship would repeat for ever.
    delete part;
    fleet.clearShipSelection();
    return nullptr;
  }
  // The source lets go of its ships only after splitFrom has read the selection; in the opposite
  // order there would be nothing left to split off.
  fleet.removeSelectedShips();
  // The ships that changed fleets were marked for the split. The marks are cleared on the new
  // fleet too, so that a later split does not pick them up.
  part->clearShipSelection();
  game.fleets.push_back(part);
  return part;
}

void dropFirstConvoy(cGra& game, int countryId) {
  if (!game.convoys) return;
  const vsk::GameAction action("transfer");
  game.convoys->removeFirstConvoy(countryId);
}

int addSupplyConvoy(cGra& game, cCity& from, cCity& to, int countryId) {
  // Without a convoy list the answer is -1 here but 0 in addConvoy, so callers cannot share one
  // test for failure.
  if (!game.convoys) return -1;
  const vsk::GameAction action("transfer");
  return game.convoys->addSupplyConvoy(&from, &to, countryId);
}

// ---- Marks and sight

void mark(cHex& hex, std::uint32_t bits, int value) {
  const vsk::GameAction action("mark");
  hex.addMark(bits, value);
}

void unmark(cHex& hex, std::uint32_t bits) {
  const vsk::GameAction action("mark");
  // The second argument tells whether no other mark would remain. With marks 0b0110 and bits
  // 0b0010 the rest is 0b0100, so it is false; with bits 0b0110 nothing is left and it is true.
  hex.clearMark(bits, (hex.marks & ~bits) == 0);
}

void seeShipsAt(cGra& game, int nodeId, int countryId, bool neighbours) {
  cSeaGraph& graph = game.seaGraph;
  if (!graph.isValidId(nodeId)) return;
  const vsk::GameAction action("mark the ships seen");
  sWezelGrafuMorz& node = graph.node(nodeId);
  node.calcNavalVisibilityFor(countryId, true);
  if (!neighbours) return;
  // Sight goes one edge out and no further. The id at the far end of each edge is checked before
  // the graph is asked for its node.
  for (const sSeaEdge& e : node.edges)
    if (graph.isValidId(e.to)) graph.node(e.to).calcNavalVisibilityFor(countryId, true);
}

// ---- The player's orders

void rebaseAtOnce(cJednostkaLotnicza& unit, int x, int y) {
  // Unlike rebase above, this takes the lock once for the whole change instead of leaving it to
  // the steps.
  const vsk::GameAction action("rebase");
  unit.rebase(x, y);
}

void startMove(cTemp& temp, cJednostka& unit, cHex& from, int x, int y) {
  const vsk::GameAction action("move");
  // The path is looked for while the unit still stands on its hex; the hex is emptied only
  // afterwards.
  temp.findPath(&unit, x, y);
  // The multiplier belongs to land units, so the cast leaves other units alone. Setting off costs
  // the unit its trench bonus.
  if (auto* land = dynamic_cast<cJednostkaLadowa*>(&unit)) land->trenchBonusMultiplier = 0;
  // The hex is cleared only if it still points to this unit; otherwise another occupant would be
  // wiped off the map.
  if (from.unit == &unit) from.setUnit(nullptr);
}

void swap(cJednostkaLadowa& unit, cJednostkaLadowa& other) {
  const vsk::GameAction action("swap");
  unit.swapPositionWith(&other);
}

// Leaves the whole sequence to the unit. The overload with a callback spells out the steps so that
// its caller can act between them.
void moveStrategically(cUnit& unit, int x, int y) {
  // Leaving and entering the hexes take the lock each.
  const vsk::GameAction action("strategic move", vsk::GameAction::TakenByItsSteps{});
  unit.moveStrategically(x, y);
}

void split(cJednostka& unit, int x, int y) {
  const vsk::GameAction action("split");
  unit.split(x, y);
}

void merge(cJednostka& unit, cJednostka& other) {
  // A merge that takes the whole unit removes it, a removal that takes the
  // lock itself.
  const vsk::GameAction action("merge", vsk::GameAction::TakenByItsSteps{});
  unit.mergeInto(&other);
}

void unloadOnto(cJednostkaMorska& ship, int x, int y, int nodeX, int nodeY) {
  // Read before the unloading, in case that clears the ship's pointer; the unit is still needed
  // two lines further on.
  cJednostkaLadowa* cargo = ship.carriedUnit;
  const vsk::GameAction action("unload");
  ship.unloadSeaTransport(x, y, nodeX, nodeY);
  if (cargo) cargo->visibility = 6;
  ship.kill(false);
}

void landFromShip(cJednostkaLadowa& unit, int x, int y) {
  // The landing takes the lock for each of its steps.
  const vsk::GameAction action("land", vsk::GameAction::TakenByItsSteps{});
  unit.amphibiousAssault(x, y);
}

bool bombardShore(cFleet& fleet, cHex& hex, sCombatResultInfo& result, bool allShips) {
  const vsk::GameAction action("bombard");
  return fleet.bombardShore(&hex, &result, allShips);
}

void levelUp(cJednostka& unit) {
  const vsk::GameAction action("buy a level");
  unit.levelUp();
}

void upgradeToCorps(cJednostkaLadowa& unit) {
  const vsk::GameAction action("upgrade");
  unit.upgradeToCorps();
}

void undoMove(cTemp& temp, cUnit* unit) {
  const vsk::GameAction action("undo");
  temp.undoLastMove(unit);
}

void disband(cJednostka& unit, cCountry* country, double refund) {
  const vsk::GameAction action("remove");
  // The refund is added as it comes, while prices elsewhere are negated. With a null country
  // nobody is refunded, but the unit is removed all the same.
  if (country) country->addProductionPoints(refund);
  unit.kill();
}

// Price of one strength point, read from the owner's rules under a slot name that ends in the
// ship's type: type 3 reads the slot ending in UnitType3. A ship whose country is not found costs
// 0, so callers must test the owner separately, as whyNoRepair does.
double repairPrice(const cGra& game, const cJednostkaMorska& ship) {
  const cCountry* owner = game.getCountry(ship.countryId);
  if (!owner) return 0.0;
  return static_cast<double>(owner->rules.floatAt(
      ruleSlotByName("CostOfRepairingOneStrengthPointInNavalUnit/UnitType" + std::to_string(ship.type))));
}

// Returns the text key of the first bar that applies, or null when the ship may be repaired. The
// order of the tests therefore decides which hint is given when several apply.
const char* whyNoRepair(const cGra& game, const cJednostkaMorska& ship) {
  const cCountry* owner = game.getCountry(ship.countryId);
  // -1 replaces the node of a ship without a fleet; the id is then checked before the graph is
  // read.
  const int nodeId = ship.fleet ? ship.fleet->seaNodeId : -1;
  const sWezelGrafuMorz* here = game.seaGraph.isValidId(nodeId) ? &game.seaGraph.node(nodeId) : nullptr;
  if (!here || !here->isPort()) return "fleets_repair_group_hint_move_to_port";
  if (ship.hp >= ship.maxHp) return "fleets_repair_group_hint_full_hp";
  if (!ship.canBeRepaired) return "fleets_repair_group_hint_already_repaired";
  // The missing owner is tested first: repairPrice would answer 0 for it, and the next test reads
  // the owner's rules through the pointer.
  if (!owner || repairPrice(game, ship) > owner->productionPoints) return "fleets_repair_group_hint_not_enough_pp";
  // The current size counts, not the maximum, so a port reduced below the minimum cannot serve
  // this ship until its size has grown back.
  if (here->sizeCurrent < owner->rules.intAt(ruleSlotByName("MinimumPortSizeToDeploy/UnitType" + std::to_string(ship.type))))
    return "fleets_repair_group_hint_port_to_small";
  return nullptr;
}

bool repairShipForOneTurn(cGra& game, cJednostkaMorska& ship) {
  if (whyNoRepair(game, ship)) return false;
  // Not tested for null again, because whyNoRepair has just refused ships without an owner, as
  // well as owners who cannot pay.
  cCountry* owner = game.getCountry(ship.countryId);
  const double price = repairPrice(game, ship);
  const vsk::GameAction action("repair");
  ship.addHP(1.0f);
  // With the flag down, whyNoRepair refuses the next try, which limits the ship to the one point
  // just added until the flag is set again.
  ship.canBeRepaired = false;
  owner->addProductionPoints(-price);
  return true;
}

// Expects the ships to be selected already; unlike splitFleet, it neither makes the selection nor
// drops a part that got no ship.
cFleet* splitSelectedShips(cGra& game, cFleet& fleet, bool& emptied) {
  const vsk::GameAction action("split a fleet");
  auto* created = new cFleet();
  created->splitFrom(fleet);
  game.fleets.push_back(created);
  fleet.removeSelectedShips();
  // When every ship was selected, nothing is left in the old fleet and it is removed. The flag
  // tells the caller not to use its reference to that fleet afterwards.
  emptied = fleet.getUnitCount() == 0;
  if (emptied) deleteFleet(&fleet);
  return created;
}

void transferSelectedShips(cFleet& fleet, cFleet& target, bool& emptied) {
  const vsk::GameAction action("transfer ships");
  fleet.transferSelectedShips(target);
  // The same rule as in the split: a fleet without units is not kept, and the caller learns here
  // that its reference has become unusable.
  emptied = fleet.getUnitCount() == 0;
  if (emptied) deleteFleet(&fleet);
}

void disbandShips(const std::vector<cJednostkaMorska*>& ships) {
  const vsk::GameAction action("remove");
  // One action covers the whole list, so the lock is not released between two ships. The entries
  // are used untested and must not be null.
  for (cJednostkaMorska* s : ships) s->kill(true);
}

bool purchase(cGra& game, cCountry& country, const std::function<cUnit*()>& make, BoughtPoints points, double price) {
  // As in investInResearch, the negated comparison also refuses NaN.
  if (!(price >= 0.0) || price > country.productionPoints) return false;
  const vsk::GameAction action("buy");
  // A purchase of points may come without a unit. Both casts below then yield null, and neither
  // pool is touched.
  cUnit* unit = make ? make() : nullptr;
  // Ships are tested first, so that one never reaches the second cast and lands in the general
  // reserve.
  if (auto* ship = dynamic_cast<cJednostkaMorska*>(unit))
    game.navalReservePool.push_back(ship);
  else if (auto* reserve = dynamic_cast<cJednostka*>(unit))
    game.reservePool.push_back(reserve);
  switch (points) {
    case BoughtPoints::kNone: break;
    case BoughtPoints::kStrategicMove:
      // The maximum and the points at hand both rise by one, so the bought point is usable at once
      // and also raises the ceiling.
      ++country.strategicMovePointsMax;
      country.addStrategicMovePoints(1);
      break;
    case BoughtPoints::kTransport: country.addTransportPoints(10); break;
    case BoughtPoints::kAmphibious:
      ++country.amphibiousPointsTotal;
      country.addAmphibiousInvasionPoints(1);
      break;
  }
  // Paid last, after make has run, so an exception thrown there costs nothing. The price is also
  // due when no unit was made.
  country.addProductionPoints(-price);
  return true;
}

// Answers 0 for a hex without a known controller. whyNoHarbour refuses such a hex before it asks
// for the price, so the 0 never passes for a real offer there.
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
  // The controller must also be a country the game can find, or harbourPrice would fall back to 0
  // and the harbour would cost nothing.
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
  // The caller supplies the harbour and the game keeps its address, so it must stay alive as long
  // as the list and the hex refer to it. After a refusal it has not been taken over.
  game.landUnits.push_back(&harbour);
  hex.setUnit(&harbour);
  builder.addProductionPoints(-price);
  return true;
}

// ---- Diplomacy

int declareWar(cCountry& attacker, cCountry& target, std::wstring& text) {
  if (!diplomacy::canDeclareWar(attacker, target, text)) return 0;
  const vsk::GameAction action("diplomacy");
  return diplomacy::declareWar(attacker.id, target.id, true);
}

int declareWarAsComputer(cCountry& attacker, int targetId) {
  // Does not go through canDeclareWar and so gives no refusal text: only the attacker itself, an
  // ally or a country it already fights is barred here.
  if (targetId == attacker.id || attacker.isAlliedWith(targetId) || attacker.isAtWarWith(targetId)) return 0;
  const vsk::GameAction action("diplomacy");
  return diplomacy::declareWar(attacker.id, targetId, true);
}

bool exertPressure(cCountry& actor, cCountry& target, std::wstring& text) {
  // The check and the act share the same text. After a refusal it holds what the check left there;
  // after a pass the act gets the string to fill. The functions down to changeOrientation keep
  // this order.
  if (!diplomacy::canExertPressure(actor, target, text)) return false;
  const vsk::GameAction action("diplomacy");
  diplomacy::exertPressure(actor, target, text);
  return true;
}

bool stageCoup(cCountry& actor, cCountry& target, std::wstring& text) {
  if (!diplomacy::canStageCoup(actor, target, text)) return false;
  const vsk::GameAction action("diplomacy");
  diplomacy::stageCoup(actor, target, text);
  return true;
}

bool delayAllianceEntry(cCountry& country, std::wstring& text) {
  if (!diplomacy::canDelayAllianceEntry(country, text)) return false;
  const vsk::GameAction action("diplomacy");
  diplomacy::delayAllianceEntry(country, text);
  return true;
}

bool hasteAllianceEntry(cCountry& country, std::wstring& text) {
  if (!diplomacy::canHasteAllianceEntry(country, text)) return false;
  const vsk::GameAction action("diplomacy");
  diplomacy::hasteAllianceEntry(country, text);
  return true;
}

bool holdElections(cCountry& country, int winningOrientation, std::wstring& text) {
  if (!diplomacy::canHoldElections(country, text)) return false;
  const vsk::GameAction action("diplomacy");
  diplomacy::holdElections(country, winningOrientation, text);
  return true;
}

bool changeOrientation(cCountry& country, int newOrientation, std::wstring& text) {
  if (!diplomacy::canChangeOrientation(country, text)) return false;
  const vsk::GameAction action("diplomacy");
  diplomacy::changeOrientation(country, newOrientation, text);
  return true;
}

// ---- Convoys

int addConvoy(cGra& game, int fromNode, int toNode, int countryId, std::wstring* why) {
  // Without a convoy list the result is 0 and why stays as the caller passed it, so it may hold no
  // reason.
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
  // Both fields change under one action, so a frame cannot pair the new type with the old value.
  const vsk::GameAction action("transfer");
  convoy.type = type;
  convoy.value = value;
}

// ---- Turns, selection and sight

void beginTurn(cTemp& temp, cCountry* country) {
  const vsk::GameAction action("begin a turn");
  temp.currentCountry = country;
}

void deselect(cTemp& temp) {
  const vsk::GameAction action("deselect");
  temp.deselectUnit();
}

void resetFog(cTemp& temp, bool all) {
  const vsk::GameAction action("fog");
  temp.resetMap(all);
}

void discoverHexes(cTemp& temp, int x, int y, int range, int value) {
  // A range of 0 uncovers nothing, not even the hex at x, y itself.
  if (range == 0) return;
  const vsk::GameAction action("fog");
  temp.discoverHexesInRange(x, y, range, value);
}

// ---- The hand-over

void showMapTo(cTemp& temp, cCountry* viewer) {
  const vsk::GameAction action("show the map");
  // The reset comes before the viewer's sight is worked out; the other way round it would wipe the
  // result. Without a viewer the map stays as the reset leaves it.
  temp.resetMap(true);
  if (viewer) viewer->recalculateUnitsVisibility();
}

void restoreSidePanels(cTemp& temp, const char* sourceFile, int sourceLine) {
  const vsk::GameAction action("restore the side panels", sourceFile, sourceLine);
  temp.restoreSidePanels();
}

void viewAfterTheEnd(cTemp& temp, cCountry& viewer, const char* sourceFile, int sourceLine) {
  const vsk::GameAction action("hand over", sourceFile, sourceLine);
  temp.currentCountry = &viewer;
}

void coverForNextPlayer(int countryId, const char* sourceFile, int sourceLine) {
  const vsk::GameAction action("hand over", sourceFile, sourceLine);
  vsk::presentation().showHandOverScreen(countryId);
}

void rememberHumanCountry(cTemp& temp, cCountry& country) {
  const vsk::GameAction action("hand over");
  // Only the address is kept, so the country has to outlive its use through temp.
  temp.lastHumanCountry = &country;
}

void showHumanTurn(cGra& game, cCountry& country, bool banner, const char* sourceFile, int sourceLine) {
  const vsk::GameAction action("hand over", sourceFile, sourceLine);
  game.showUnitsReadyIndicator(game.countryHasReadyUnits(country.id));
  // The flag governs the banner alone; the indicator and the turn's news come either way.
  if (banner) vsk::presentation().showNewTurnBanner(country.id);
  game.tellTurnStartNews(country);
}

void showTheEnd(cGra& game, const char* sourceFile, int sourceLine) {
  const vsk::GameAction action("hand over", sourceFile, sourceLine);
  game.showUnitsReadyIndicator(false);
  vsk::presentation().refreshResources();
}

void showDate(const char* sourceFile, int sourceLine) {
  const vsk::GameAction action("show the date", sourceFile, sourceLine);
  vsk::presentation().refreshDateLabel();
}

// ---- The impulse's end

void finishComputerMove() {
  const vsk::GameAction action("move");
  waitForComputerMove();
}

void rollWeather(cMap& map, int month) {
  // Months count from 0 to 11, so a December given as 12 is ignored.
  if (month < 0 || month > 11) return;
  const vsk::GameAction action("weather");
  map.rollWeather(month);
}

void repairPorts(cSeaGraph& graph) {
  const vsk::GameAction action("repair the ports");
  // Each call gives a reduced port one step back: 3 of 5 becomes 4, and a port at its maximum
  // stays as it is.
  for (sWezelGrafuMorz& n : graph.nodes())
    if (n.isPort() && n.sizeCurrent < n.sizeMax) ++n.sizeCurrent;
  // A separate pass over all nodes, ports or not, so that every size is settled before the
  // admirals are dealt with.
  for (sWezelGrafuMorz& n : graph.nodes()) n.shareBestAdmiral(-1);
}

void connectIsolatedCities(cCountry& country) {
  const vsk::GameAction action("transfer");
  country.connectIsolatedCitiesByConvoy();
}

void repairRailroads(cMap& map) {
  const vsk::GameAction action("repair the railroads");
  map.repairRailroads();
}

void supply(cSupplyCalculator& supply) {
  const vsk::GameAction action("supply");
  // The general calculation runs before the harbours, ships and air units have their turn. All
  // four work on the same calculator, so the order should be kept.
  supply.calculate();
  supply.supplyFromMulberries();
  supply.supplyFromShips();
  supply.supplyFromAirUnits();
}

void absorbUnsuppliedHexes(cMap& map) {
  const vsk::GameAction action("absorb unsupplied hexes");
  map.absorbUnsuppliedHexes();
}

void refreshUnits(cGra& game) {
  // The drawing never sees a unit half refreshed.
  const vsk::GameAction action("refresh the units");
  game.refreshUnitsForNextImpulse();
}

void fightSeaBattles() {
  const vsk::GameAction action("sea battles");
  runSeaBattlesAtEndOfImpulse();
}

// ---- A country's jobs of the impulse's end

bool surrender(cCountry& country, sReportTexts& report) {
  // Both conditions are tested before the action opens, so a caller can ask this of a country
  // without checking it first.
  if (!country.isActive || !country.hasLostAllCities()) return false;
  const vsk::GameAction action("surrender");
  country.surrender(report);
  return true;
}

// True means that there was a siege and it was worked through, not that the city fell; what came
// of it is in outcome.
bool resolveSiege(cCity& city, std::wstring& outcome) {
  if (!city.isBesieged()) return false;
  const vsk::GameAction action("siege");
  city.resolveSiege(outcome);
  return true;
}

void collectProduction(cCountry& country, sReportTexts& report) {
  const vsk::GameAction action("production");
  country.collectProductionIncome(report);
}

void payUpkeep(cCountry& country, sReportTexts& report) {
  const vsk::GameAction action("upkeep");
  country.payUnitUpkeep(&report);
}

void researchMonthly(cCountry& country, sReportTexts& report) {
  const vsk::GameAction action("research");
  // The month's diplomatic points are credited in the same action as the research, so a second
  // call in one month would grant them twice.
  country.addDiplomaticPoints(country.dpGrowthPerMonth);
  country.doMonthlyResearch(report);
}

void clearEventEffects(cGra& game) {
  // The unit panel reads the effectiveness.
  const vsk::GameAction action("event effectiveness");
  vsk::logLine(L"Zeruje efektywnosci z eventu dla jedn ladowych");
  // Harbours added by buildHarbour are in this list too and are reset along with the other land
  // units.
  for (cJednostkaLadowa* u : game.landUnits) u->eventsEffect = 0;
}

}  // namespace actions
