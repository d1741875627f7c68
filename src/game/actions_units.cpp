// The actions on units: moves, battles and strikes, removals and transfers,
// the computer's marks and the player's orders to his units.
#include "game/actions.h"

#include <algorithm>
#include <cwctype>
#include <list>

#include "core/format.h"
#include "core/log.h"
#include "core/textbase.h"
#include "framework/game_lock.h"
#include "framework/random.h"
#include "framework/sounds.h"
#include "game/gra.h"
#include "game/input/map_actions.h"
#include "game/split_rules.h"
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
#include "world/hex_geometry.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/strategic_moves.h"
#include "world/supply.h"
#include "world/world_host.h"

namespace actions {

// ---- Moves

bool moveLand(cJednostkaLadowa& unit, int x, int y) {
  // The action object lives until the function returns, so the whole move runs inside it. The
  // unit's own answer is passed on unchanged.
  const vsk::GameAction action("move");
  return unit.moveTo(x, y);
}

// Unlike moveLand, this gives the caller no answer: how far the unit got has to be read from its
// position afterwards.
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

bool moveLandAlongPath(cJednostkaLadowa& unit, int x, int y) {
  cMap* map = currentMap();
  // A missing map, a place off it and an occupied hex are all turned down before the action opens.
  // A unit's own hex counts as occupied while it stands there, so ordering it to where it already
  // is returns false.
  if (!map || !map->isInside(x, y) || map->getHex(x, y)->unit) return false;
  const vsk::GameAction action("move");
  // runComputerMove's outcome is judged by position alone, so the starting hex has to be noted
  // before the call. It also tells the lines below which hex to give back to a unit that went
  // nowhere.
  const int fromX = unit.hexX, fromY = unit.hexY;
  runComputerMove(unit, x, y);
  // A refused path leaves the unit off the map's hex: it stands where it was.
  if (unit.hexX == fromX && unit.hexY == fromY && map->isInside(fromX, fromY) && !map->getHex(fromX, fromY)->unit)
    map->getHex(fromX, fromY)->setUnit(&unit);
  // True means that the unit ended on another hex than it started from, not that it reached (x,
  // y). A path that stopped halfway is still true.
  return unit.hexX != fromX || unit.hexY != fromY;
}

namespace {

// A refusal of a move, a deployment or a drop, its text as the hint when
// one is asked for.
Result movesRefused(vsk::Refusal reason, double cost, std::wstring* hint) {
  // The hint is optional, and a caller that passes null gets the reason and cost alone. Refusals
  // whose text is written by the unit's own check are returned without this helper, so that text
  // is not overwritten.
  if (hint) *hint = textBase().getText(vsk::refusalKey(reason));
  return {reason, cost};
}

}  // namespace

// Checks run from the general to the particular: whose unit it is, whether it may move at all,
// then whether (x, y) will do. A test and an execution pass the same checks, and the test leaves
// just before the first change.
Result moveStrategically(cGra& game, cJednostka& unit, int x, int y, Actor who, Mode mode,
                         const std::function<void()>& between, std::wstring* hint) {
  cCountry* current = game.temp.currentCountry;
  if (!current || unit.countryId != current->id) return movesRefused(vsk::Refusal::kNotOwnedUnit, 0.0, hint);
  // The price is read ahead of the refusals so that a unit that may not go can still show what the
  // move would cost. Only the ownership refusal carries a cost of 0.
  const double cost = unit.strategicMovePrice();
  // Both coordinates must be kAnyHex for the question to be about the unit alone. A pair with only
  // one of them set so is treated as an ordinary place.
  const bool anywhere = x == kAnyHex && y == kAnyHex;
  // The player picks a destination by rail; the computer names its own
  // free hex (it may take an unwatched unit straight to a city).
  const bool byPlayer = who == Actor::kPlayer;
  // The first argument is false in one case alone, the computer naming a hex of its own. The
  // button's test and every call for the player pass true.
  if (const vsk::Refusal why = unit.strategicMoveRefusal(anywhere || byPlayer, hint); why != vsk::Refusal::kNone)
    return {why, cost};
  const Result done{vsk::Refusal::kNone, cost};
  // An execution without a hex is not answered here; it goes on to the destination check like any
  // other pair of coordinates.
  if (anywhere && mode == Mode::kTest) return done;
  const cMap* map = game.map;
  // Being a listed destination is asked only of the player's land units. For those a missing
  // strategicMoves means no destination, so the move is refused; the computer's units and units
  // that are not land units skip the list.
  const bool byRail = !byPlayer || !unit.isLand() || (game.strategicMoves && game.strategicMoves->isDestination(&unit, x, y));
  if (!map || !map->isInside(x, y) || map->getHex(x, y)->unit || !byRail)
    return movesRefused(vsk::Refusal::kStrategicMoveNotADestination, cost, hint);
  if (mode == Mode::kTest) return done;
  // The unit leaves its trenches, whoever moves it; the player hears it go.
  if (auto* land = dynamic_cast<cJednostkaLadowa*>(&unit)) {
    // This action is closed at the end of the block, before the steps further down take the lock
    // for themselves. Widening its scope would hold it across the sound and the caller's wait.
    const vsk::GameAction action("strategic move");
    land->trenchBonusMultiplier = 0;
  }
  if (byPlayer && unit.isVisible()) vsk::presentation().playSound(vsk::kSoundStrategicDeployLand);
  // Leaving and entering the hexes take the lock each; the wait between
  // them and the payment hold nothing the frame draws.
  const vsk::GameAction action("strategic move", vsk::GameAction::TakenByItsSteps{});
  unit.leaveHexForStrategicMove();
  // The callback runs while the unit has left its old hex and not yet entered the new one, so it
  // must not expect to find the unit on either. An empty function is allowed.
  if (between) between();
  unit.enterHexForStrategicMove(x, y);
  // Payment comes last, after the unit stands on its new hex. The cost in the result is the price
  // read at the start, not one worked out again after the move.
  unit.payStrategicMove();
  return done;
}

// The order of the refusals decides which reason is shown: ownership, a move already made, no
// path, then out of reach. Nothing is changed until the test has returned.
Result sail(cGra& game, cFleet& fleet, int nodeId, Mode mode, Actor aim) {
  const cCountry* current = game.temp.currentCountry;
  if (!current || fleet.countryId != current->id) return {vsk::Refusal::kFleetNotOwned};
  if (fleet.hasMoved) return {vsk::Refusal::kFleetAlreadyMoved};
  // The player's fleet sails anywhere only with a node in its reach this
  // turn (the marks he picks from); the computer's has its own destinations.
  if (nodeId == kAnyHex && mode == Mode::kTest)
    return {aim == Actor::kPlayer && fleet.computeReachableNodes() == 0 ? vsk::Refusal::kFleetNoDestination
                                                                         : vsk::Refusal::kNone};
  // The path is only an output that findPath needs; its contents are not used here, and moveTo is
  // given just the node. The fleet's own node counts as having a path without a search, while an
  // invalid id at either end counts as having none.
  std::vector<int> path;
  if (!game.seaGraph.isValidId(fleet.seaNodeId) || !game.seaGraph.isValidId(nodeId) ||
      (nodeId != fleet.seaNodeId && !game.seaGraph.findPath(fleet.seaNodeId, nodeId, fleet.countryId, true, path)))
    return {vsk::Refusal::kFleetNoPath};
  // The player's fleet sails for a node in its reach, which the map marks;
  // the computer's heads for any node it has a path to and goes as far as
  // it reaches.
  if (aim == Actor::kPlayer && !fleet.canReach(nodeId)) return {vsk::Refusal::kFleetOutOfReach};
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("sail");
  fleet.moveTo(nodeId);
  return {};
}

void rebase(cJednostkaLotnicza& unit, int x, int y) {
  // Leaving the old hex and taking the new one take the lock each, with
  // the map's waits between them.
  const vsk::GameAction action("rebase", vsk::GameAction::TakenByItsSteps{});
  // No ownership, range or target check is made here, so the caller must have chosen a fitting
  // hex. The order that checks and explains its refusals is rebaseAtOnce.
  unit.rebaseAI(x, y);
}

// ---- Battles and strikes

void land(cJednostkaLadowa& unit, int x, int y) {
  // The landing takes the lock for each of its steps, never across its
  // pauses.
  const vsk::GameAction action("land", vsk::GameAction::TakenByItsSteps{});
  // Like rebase, this trusts its caller for the choice of hex and reports nothing back. The
  // landing with a test mode and a roll for failure is landFromShip.
  unit.amphibiousAssaultAI(x, y);
}

// The battle takes no units as arguments: defender and attackers come from the plan held in temp,
// put there by openAttack or planAttack and altered by toggleAttacker. Without a plan, a defender
// and at least one attacker there is nothing to resolve.
Result attack(cGra& game, sCombatResultInfo& report, Mode mode) {
  sAttackPlan* plan = game.temp.getAttackPlan();
  if (!plan) return {vsk::Refusal::kAttackNoPlan};
  if (!plan->getDefendingUnit()) return {vsk::Refusal::kAttackNoDefender};
  if (plan->countAttackers() == 0) return {vsk::Refusal::kAttackNoAttacker};
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("attack");
  // The attackers checked above paid nothing when no battle was fought.
  if (!plan->resolveLandBattle(report)) return {vsk::Refusal::kAttackNoAttacker};
  return {};
}

// This only asks and changes nothing, which is why it has no mode. openAttack uses it for the
// first attacker and toggleAttacker for later ones, so both apply the same conditions. The pair
// (x, y) is the defender's hex, given apart from the defender itself.
Result joinAttack(cGra& game, const cUnit& unit, const cUnit& defender, int x, int y) {
  const cCountry* current = game.temp.currentCountry;
  const auto* land = dynamic_cast<const cJednostkaLadowa*>(&unit);
  if (!current || unit.countryId != current->id) return {vsk::Refusal::kNotOwnedUnit};
  if (!land) return {vsk::Refusal::kAttackNotLandUnit};
  if (land->actionPoints <= 0) return {vsk::Refusal::kAttackNoActionPoints};
  if (land->attacked) return {vsk::Refusal::kAttackAttackedThisTurn};
  if (!current->isAtWarWith(defender.countryId)) return {vsk::Refusal::kAttackNotAtWar};
  // getAdjacentDirection answers 0 for hexes that do not touch and counts directions from 1. A
  // unit that passes here therefore has a direction that can be turned into a slot of the plan by
  // taking 1 off.
  if (cMap::getAdjacentDirection(x, y, land->hexX, land->hexY) == 0) return {vsk::Refusal::kAttackNotAdjacent};
  return {};
}

// A plan already open is refused rather than replaced, so a second attacker has to come in through
// toggleAttacker. The attacker's own conditions are tested first, and their reason wins over that
// of the open plan.
Result openAttack(cGra& game, cUnit& defender, int x, int y, cJednostka& attacker, Mode mode) {
  if (const Result join = joinAttack(game, attacker, defender, x, y); !join) return join;
  if (game.temp.getAttackPlan()) return {vsk::Refusal::kAttackPlanOpen};
  if (mode == Mode::kTest) return {};
  cJednostka* attackers[sAttackPlan::kSlots] = {};
  // The slot is the attacker's direction from the target less one: direction 1 fills slot 0,
  // direction 4 slot 3. joinAttack has ruled out direction 0, which would otherwise index before
  // the array.
  attackers[cMap::getAdjacentDirection(x, y, attacker.hexX, attacker.hexY) - 1] = &attacker;
  // planAttack opens the action itself, so none is opened in this function.
  planAttack(game.temp, &defender, x, y, attackers);
  return {};
}

Result toggleAttacker(cGra& game, cJednostka& unit, Mode mode, bool* planEnded) {
  // The flag is cleared before the first check, so a refusal or a mere test leaves it false
  // instead of at whatever the caller had in it.
  if (planEnded) *planEnded = false;
  sAttackPlan* plan = game.temp.getAttackPlan();
  if (!plan || !plan->getDefendingUnit()) return {vsk::Refusal::kAttackNoPlan};
  // Membership is judged by the pointer, not by the hex or direction. It decides both what is
  // checked and what is done: a held unit leaves, any other joins.
  const bool held = std::find(std::begin(plan->attackers), std::end(plan->attackers), &unit) !=
                    std::end(plan->attackers);
  // A unit in the plan may always leave it.
  if (!held)
    if (const Result join = joinAttack(game, unit, *plan->getDefendingUnit(), plan->targetX, plan->targetY); !join)
      return join;
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("plan an attack");
  if (held) {
    for (cJednostka*& a : plan->attackers)
      if (a == &unit) a = nullptr;
  } else {
    // The side of the target on which the unit stands fixes its slot, so attackers on different
    // sides cannot push each other out.
    plan->attackers[cMap::getAdjacentDirection(plan->targetX, plan->targetY, unit.hexX, unit.hexY) - 1] = &unit;
  }
  // This can only come true after a unit left, as a join fills a slot. The plan pointer is not
  // used once temp has cleared the plan, and planEnded tells the caller that its own pointer is
  // out of date too.
  if (plan->countAttackers() == 0) {
    game.temp.clearAttackPlan();
    if (planEnded) *planEnded = true;
    return {};
  }
  // The plan is checked again after a join and also after a leave that kept other attackers. A
  // plan that has just been cleared returns before this.
  game.temp.checkAttackPlan();
  return {};
}

void planAttack(cTemp& temp, cUnit* defender, int x, int y, cJednostka* const attackers[6]) {
  // Nothing is tested here, so the caller answers for the defender, the hex and the slot order.
  // openAttack does its checks before it comes this way.
  const vsk::GameAction action("plan an attack");
  temp.setAttackPlan(defender, x, y, attackers);
}

void clearAttackPlan(cTemp& temp, const char* sourceFile, const char* sourceStep) {
  // The two source arguments go straight to the action, so its entry names the caller's place
  // rather than this one.
  const vsk::GameAction action("clear the attack plan", sourceFile, sourceStep);
  temp.clearAttackPlan();
}

namespace {

// Who may act: a unit or fleet of the country in turn.
bool ownedByCurrent(const cGra& game, int countryId) {
  // Between turns, with no current country, the answer is false for everyone. A true answer also
  // proves that currentCountry is not null, which fightInTheAir relies on when it uses the pointer
  // untested.
  const cCountry* current = game.temp.currentCountry;
  return current && countryId == current->id;
}

// A hex where the country meets an enemy: a unit of a country at war with
// it, or a land hex such a country holds (the computer's aim).
bool enemyThere(const cGra& game, int countryId, const cHex& hex) {
  const cCountry* country = game.getCountry(countryId);
  if (!country) return false;
  // A unit on the hex settles the question alone, and the holder is not looked at. An own unit
  // standing on enemy land therefore gives false, while the same land empty gives true.
  if (hex.unit) return country->isAtWarWith(hex.unit->countryId);
  // Controller 0 is treated as no country, and a sea hex without a unit is never a meeting place.
  return hex.isLand() && hex.controller != 0 && country->isAtWarWith(hex.controller);
}

// The computer's bombers hunt ships: a sea hex of a zone in the bomber's
// reach at ships where a fleet of a country at war with it lies, seen or not.
bool enemyFleetInReach(const cGra& game, const cJednostkaLotnicza& bomber, const cHex& hex) {
  // Cheap tests on the hex come first, so the search through all ships runs only for a sea hex
  // with a node the bomber can strike. Node 0 is treated as no zone here.
  if (!hex.isSea() || hex.seaNodeId == 0 || !bomber.isSeaNodeInShipStrikeRange(hex.seaNodeId)) return false;
  // One ship at war is enough. Empty entries and ships without a fleet are passed over, since a
  // ship's place is known here only through its fleet's node.
  return std::any_of(game.navalUnits.begin(), game.navalUnits.end(), [&](const cJednostkaMorska* ship) {
    return ship && ship->fleet && ship->fleet->seaNodeId == hex.seaNodeId &&
           game.relations.isAtWar(ship->countryId, bomber.countryId);
  });
}

// A target-picking action's answer for its hex: the hex is a target; a null
// hex is the button's question, whether there is any target (`targets`, the
// count of the unit's marking), and executed it names none.
template <class IsTarget, class CountTargets>
Result strikeTarget(cHex* hex, Mode mode, IsTarget&& isTarget, CountTargets&& targets, vsk::Refusal noTarget) {
  // The count is taken only for a null hex in a test. A null hex in an execution is always
  // refused, so a caller that gets past a failed check and the test mode holds a real hex.
  if (!hex) return {mode == Mode::kTest && targets() > 0 ? vsk::Refusal::kNone : noTarget};
  return {isTarget(*hex) ? vsk::Refusal::kNone : noTarget};
}

}  // namespace

// The attacker's class picks the rules: a ship is judged through its fleet's carrier strike, an
// air unit through its bombardment, and anything else is refused. The computer's aim swaps the
// target rule but not the refusals about the unit itself.
Result strikeHex(cGra& game, cUnit& attacker, cHex* hex, sCombatResultInfo* result, Mode mode, Actor aim) {
  const bool computer = aim == Actor::kComputer;
  if (!ownedByCurrent(game, attacker.countryId)) return {vsk::Refusal::kNotOwnedUnit};
  auto* ship = dynamic_cast<cJednostkaMorska*>(&attacker);
  auto* air = dynamic_cast<cJednostkaLotnicza*>(&attacker);
  Result check;
  if (ship) {
    if (!ship->fleet) return {vsk::Refusal::kCarrierStrikeNotCarrier};
    if (const vsk::Refusal why = ship->fleet->carrierStrikeRefusal(*ship); why != vsk::Refusal::kNone) return {why};
    cFleet& fleet = *ship->fleet;
    check = strikeTarget(
        hex, mode,
        [&](const cHex& h) {
          // The extra test for a unit matters because enemyThere also accepts empty land held by
          // an enemy. With it, the computer's carrier strikes only hexes where a unit at war with
          // it stands.
          return computer ? h.unit && enemyThere(game, fleet.countryId, h) : fleet.isCarrierStrikeTarget(h);
        },
        [&] { return fleet.markCarrierStrikeTargets(false); }, vsk::Refusal::kCarrierStrikeNoTarget);
  } else if (air) {
    if (const vsk::Refusal why = air->bombardRefusal(); why != vsk::Refusal::kNone) return {why};
    check = strikeTarget(
        hex, mode,
        [&](const cHex& h) { return computer ? enemyFleetInReach(game, *air, h) : air->isBombardmentTarget(h); },
        [&] { return air->markBombardmentTargets(false); }, vsk::Refusal::kStrikeNoTarget);
  } else {
    return {vsk::Refusal::kStrikeNotBomber};
  }
  if (!check || mode == Mode::kTest || !hex) return check;
  // A caller that wants no report may pass null; the strike then writes into this local, so it
  // always has somewhere to put its results.
  sCombatResultInfo unused;
  const vsk::GameAction action("strike");
  // The ship's strike is marked as used before the blow falls, and nothing here touches the ship
  // afterwards.
  if (ship) ship->airstrikeDone = true;
  hex->airStrike(result ? result : &unused, &attacker);
  return check;
}

void strikeUnit(cUnit& target, cUnit& attacker, cHex* hex, sCombatResultInfo& result) {
  const vsk::GameAction action("strike");
  // Roles are easily swapped here: the method belongs to the unit being hit, and the attacker is
  // passed in. No test of ownership, war or range stands in front of it.
  target.receiveAttack(&result, &attacker, hex);
}

bool intercept(cUnit& attacker, cUnit& interceptor, sCombatResultInfo& result) {
  const vsk::GameAction action("intercept");
  // The object is the attacker and the interceptor is its argument, the reverse of strikeUnit,
  // where the method is called on the unit that is hit.
  return attacker.tryToIntercept(&interceptor, &result);
}

void bombCity(cCity& city, cUnit& bomber, cHex& hex, sCombatResultInfo& result) {
  const vsk::GameAction action("strike");
  // The city takes the blow and the bomber is an argument. As in strikeUnit, the caller answers
  // for the choice of target.
  city.strategicBombardment(&result, &bomber, &hex);
}

Result fightInTheAir(cGra& game, cJednostkaLotnicza& defender, cUnit& attacker, cHex* hex, sCombatResultInfo& result,
                     Mode mode, Actor aim) {
  // Passing this proves that there is a current country, so the pointer read next needs no test of
  // its own. Ownership and being at war are all that is asked of the computer; the player's
  // attacker must also pass the fighter's rules.
  if (!ownedByCurrent(game, attacker.countryId)) return {vsk::Refusal::kNotOwnedUnit};
  const cCountry* current = game.temp.currentCountry;
  if (!current->isAtWarWith(defender.countryId)) return {vsk::Refusal::kAirFightNoTarget};
  if (aim == Actor::kPlayer) {
    auto* fighter = dynamic_cast<cJednostkaLotnicza*>(&attacker);
    if (!fighter) return {vsk::Refusal::kAirFightNotFighter};
    if (const vsk::Refusal why = fighter->airFightRefusal(); why != vsk::Refusal::kNone) return {why};
    // For the player the hex must be given and must hold this very defender. A null hex is thus
    // refused even in a test, unlike in the strikes, where it asks whether there is any target.
    if (!hex || hex->unit != &defender || !fighter->isAirFightTarget(*hex)) return {vsk::Refusal::kAirFightNoTarget};
  }
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("air battle");
  defender.airFight(&result, &attacker, hex);
  return {};
}

Result nuclearStrike(cGra& game, cJednostkaLotnicza& bomber, cHex* hex, sCombatResultInfo* result, Mode mode,
                     Actor aim) {
  if (!ownedByCurrent(game, bomber.countryId)) return {vsk::Refusal::kNotOwnedUnit};
  // The computer's bomber strikes whatever its action points.
  if (const vsk::Refusal why = bomber.nuclearRefusal();
      why != vsk::Refusal::kNone && !(aim == Actor::kComputer && why == vsk::Refusal::kNuclearNoActionPoints))
    return {why};
  const Result check = strikeTarget(
      hex, mode,
      [&](const cHex& h) {
        // The computer's rule is narrower than enemyThere alone: an enemy unit on a sea hex does
        // not count, only land that holds an enemy unit or that is empty and held by an enemy.
        return aim == Actor::kComputer ? h.isLand() && enemyThere(game, bomber.countryId, h) : bomber.isNuclearTarget(h);
      },
      [&] { return bomber.markNuclearTargets(false); }, vsk::Refusal::kNuclearNoTarget);
  if (!check || mode == Mode::kTest || !hex) return check;
  sCombatResultInfo unused;
  const vsk::GameAction action("strike");
  bomber.nuclearBombardment(hex, result ? result : &unused);
  return check;
}

Result drop(cGra& game, cJednostkaLadowa& unit, int x, int y, Actor who, Mode mode, std::wstring* report, bool* landed,
            std::wstring* hint) {
  // Done means that the drop was carried out, not that the division survived it. Callers have to
  // read this flag for that, and it starts false so that refusals and tests leave it so.
  if (landed) *landed = false;
  const cCountry* current = game.temp.currentCountry;
  if (!current || unit.countryId != current->id) return movesRefused(vsk::Refusal::kNotOwnedUnit, 0.0, hint);
  // The computer's divisions drop frozen or short of supply; the player's do
  // not.
  if (const vsk::Refusal why = unit.airborneAssaultRefusal(who == Actor::kPlayer, hint); why != vsk::Refusal::kNone)
    return {why};
  const bool anywhere = x == kAnyHex && y == kAnyHex;
  if (anywhere && mode == Mode::kTest) return {};
  const cMap* map = game.map;
  // The range is inclusive: with a range of 5, a hex 5 away is accepted and one 6 away refused.
  // The map tests come first because the hex is fetched only after them.
  if (!map || !map->isInside(x, y) || vsk::hexDistance(unit.hexX, unit.hexY, x, y) > unit.getParadropRange())
    return movesRefused(vsk::Refusal::kDropOutOfRange, 0.0, hint);
  // The unit's own hex passes, since the one standing there is the unit itself.
  if (const cUnit* there = map->getHex(x, y)->unit; there && there != &unit)
    return movesRefused(vsk::Refusal::kDropTargetNotFree, 0.0, hint);
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("drop");
  bool down = false;
  unit.airborneAssault(x, y, report, &down);
  // The flag is written before the unit may be removed. A result that is done with this flag false
  // tells the caller to drop its reference, as the division no longer exists.
  if (landed) *landed = down;
  // The turns to the next drop count from this one; a division lost in the
  // drop leaves the game here.
  if (down)
    unit.turnsSinceParadrop = 0;
  else
    unit.removeAndDelete();
  return {};
}

// ---- Removals and transfers

void kill(cUnit& unit) {
  // An air unit's removal takes the lock itself.
  if (dynamic_cast<cJednostkaLotnicza*>(&unit)) {
    // The action opened here covers the air unit's branch alone. Opening the ordinary kind for all
    // units would have the lock taken around a removal that takes it too.
    const vsk::GameAction action("remove", vsk::GameAction::TakenByItsSteps{});
    unit.kill();
    return;
  }
  const vsk::GameAction action("remove");
  unit.kill();
}

void removeFleet(cFleet& fleet) {
  const vsk::GameAction action("remove");
  deleteFleet(&fleet);
}

bool unloadCargo(cJednostkaMorska& ship) {
  const vsk::GameAction action("unload");
  // The ship is removed only once its cargo is off. When the unloading fails it stays as it was,
  // with the cargo aboard, and the caller gets false.
  if (!ship.unloadSeaTransportAI(false)) return false;
  ship.kill(false);
  return true;
}

void removeAndDelete(cJednostkaLadowa& unit) {
  const vsk::GameAction action("remove", vsk::GameAction::TakenByItsSteps{});  // the removal takes it
  unit.removeAndDelete();
}

// The caller gets the new fleet, already in the game's list, or null when no ship was taken for
// the zone. The steps lean on the ships' selection marks, so their order matters.
cFleet* splitFleet(cGra& game, cFleet& fleet, int zone) {
  const vsk::GameAction action("split a fleet");
  // Marks left from earlier would carry ships of other zones into the new fleet, so they are
  // dropped before the zone's ships are marked.
  fleet.clearShipSelection();
  fleet.selectShipsInZone(zone);
  auto* part = new cFleet();
  part->splitFrom(fleet);
  // The empty fleet has not been put into the game's list yet, so deleting it is enough and
  // nothing else has to be undone but the selection.
  if (part->units.empty()) {
    // A split that takes no ship would repeat for ever.
    delete part;
    fleet.clearShipSelection();
    return nullptr;
  }
  // splitFrom filled the new fleet from the marked ships, and the same marks now tell the old
  // fleet which to let go. Clearing them before this line would leave those ships in both fleets.
  fleet.removeSelectedShips();
  part->clearShipSelection();
  game.fleets.push_back(part);
  return part;
}

Result dropFirstConvoy(cGra& game, int countryId, Mode mode) {
  // A game without a convoy table and a country without convoys give the same reason. The
  // emptiness test must stay ahead of the removal, which takes the first entry.
  if (!game.convoys || game.convoys->getConvoys(countryId).empty()) return {vsk::Refusal::kConvoyMissing};
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("transfer");
  game.convoys->removeFirstConvoy(countryId);
  return {};
}

Result addSupplyConvoy(cGra& game, cCity& from, cCity& to, int countryId, Mode mode) {
  if (!game.convoys || !from.isPort() || !to.isPort()) return {vsk::Refusal::kConvoyNoRoute};
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("transfer");
  // A negative answer means that no convoy was set up, and it is reported with the same reason as
  // a city that is no port.
  return {game.convoys->addSupplyConvoy(&from, &to, countryId) < 0 ? vsk::Refusal::kConvoyNoRoute
                                                                   : vsk::Refusal::kNone};
}

// ---- Marks and sight

void mark(cHex& hex, std::uint32_t bits, int value) {
  const vsk::GameAction action("mark");
  hex.addMark(bits, value);
}

void unmark(cHex& hex, std::uint32_t bits) {
  const vsk::GameAction action("mark");
  // The second argument tells whether any other mark stays on the hex, worked out before the bits
  // are cleared. With marks 6, taking off 2 leaves 4 and passes false; taking off 6 leaves 0 and
  // passes true.
  hex.clearMark(bits, (hex.marks & ~bits) == 0);
}

void seeShipsAt(cGra& game, int nodeId, int countryId, bool neighbours) {
  cSeaGraph& graph = game.seaGraph;
  // An unknown node is ignored without a word, so callers may pass a fleet's or hex's node
  // untested.
  if (!graph.isValidId(nodeId)) return;
  const vsk::GameAction action("mark the ships seen");
  sWezelGrafuMorz& node = graph.node(nodeId);
  node.calcNavalVisibilityFor(countryId, true);
  if (!neighbours) return;
  // Sight spreads over one edge and no further: the neighbours' own neighbours are not visited.
  // Each edge's end is tested because it is used as an index into the graph.
  for (const sSeaEdge& e : node.edges)
    if (graph.isValidId(e.to)) graph.node(e.to).calcNavalVisibilityFor(countryId, true);
}

// ---- The player's orders

Result rebaseAtOnce(cGra& game, cJednostkaLotnicza& unit, int x, int y, Mode mode, std::wstring* hint) {
  const cCountry* current = game.temp.currentCountry;
  if (!current || unit.countryId != current->id) return movesRefused(vsk::Refusal::kNotOwnedUnit, 0.0, hint);
  if (const vsk::Refusal why = unit.rebaseRefusal(hint); why != vsk::Refusal::kNone) return {why};
  const bool anywhere = x == kAnyHex && y == kAnyHex;
  if (anywhere && mode == Mode::kTest) return {};
  const cMap* map = game.map;
  // Without a map, or off it, there is no hex to ask about, and the answer is out of range.
  // Otherwise the unit judges the hex for the country in turn.
  const vsk::Refusal target =
      map && map->isInside(x, y) ? unit.rebaseTargetRefusal(*map->getHex(x, y), current->id)
                                 : vsk::Refusal::kRebaseOutOfRange;
  if (target != vsk::Refusal::kNone) {
    // This text is filled in with the unit's name, which movesRefused does not do, so the hint is
    // written here.
    if (hint) *hint = vsk::format(std::wstring_view(textBase().getText(vsk::refusalKey(target))), unit.name);
    return {target};
  }
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("rebase");
  unit.rebase(x, y);
  return {};
}

void startMove(cTemp& temp, cJednostka& unit, cHex& from, int x, int y) {
  const vsk::GameAction action("move");
  temp.findPath(&unit, x, y);
  if (auto* land = dynamic_cast<cJednostkaLadowa*>(&unit)) land->trenchBonusMultiplier = 0;
  // The hex is emptied only when it still names this unit; one that another unit has taken keeps
  // its occupant. From here on the moving unit no longer blocks the hex it left.
  if (from.unit == &unit) from.setUnit(nullptr);
}

namespace {

// A refusal of the player's unit orders, its text written as the hint.
Result ordersRefused(vsk::Refusal reason, std::wstring* hint = nullptr, double cost = 0.0) {
  if (hint) *hint = textBase().getText(vsk::refusalKey(reason));
  return {reason, cost};
}

bool ordersUnitInTurn(const cGra& game, const cUnit& unit) { return ownedByCurrent(game, unit.countryId); }

}  // namespace

Result swap(cGra& game, cJednostkaLadowa& unit, cJednostkaLadowa& other, Mode mode) {
  if (!ordersUnitInTurn(game, unit)) return ordersRefused(vsk::Refusal::kNotOwnedUnit);
  // Only the first unit's ownership is tested here. Everything about the other one, and about the
  // pair, is left to swapRefusal.
  if (const vsk::Refusal why = unit.swapRefusal(&other); why != vsk::Refusal::kNone) return ordersRefused(why);
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("swap");
  unit.swapPositionWith(&other);
  return {};
}

// Order and target may each be null, so a test can follow the player's choices: neither for the
// button, the order alone once the share is set, both for the finished split. An execution needs
// both.
Result split(cGra& game, cJednostka& unit, const sSplitOrder* order, const cHex* target, Mode mode,
             std::wstring* hint) {
  using vsk::Refusal;
  if (!ordersUnitInTurn(game, unit)) return ordersRefused(Refusal::kNotOwnedUnit, hint);
  const double cost = unit.getSplitCost();
  if (const Refusal why = unit.splitRefusal(hint); why != Refusal::kNone) return {why, cost};
  if (order) {
    // The limits are the ones percentRange gives for the unit, both ends included. A percentage is
    // refused as well when the range says that nothing can be split.
    const split_rules::sRange range = split_rules::percentRange(unit);
    if (!range.splittable || order->percent < range.minimum || order->percent > range.maximum)
      return ordersRefused(Refusal::kSplitAmountOutsideRange, hint, cost);
  }
  if (target) {
    const std::vector<cHex*> free = unit.getFreeFriendlyNeighbourHexes();
    // The target is matched by pointer against the map's own hexes, so a copy of a hex would not
    // be found.
    if (std::find(free.begin(), free.end(), target) == free.end())
      return ordersRefused(Refusal::kSplitTargetNotFree, hint, cost);
  }
  const Result done{Refusal::kNone, cost};
  if (mode == Mode::kTest) return done;
  if (!order) return ordersRefused(Refusal::kSplitAmountOutsideRange, hint, cost);
  if (!target) return ordersRefused(Refusal::kSplitTargetNotFree, hint, cost);
  const vsk::GameAction action("split");
  // A new unit the player left without a name is numbered by the game's
  // generator as the split is made (a split given up draws nothing).
  unit.splitName =
      order->name.empty() ? split_rules::numberedName(unit, vsk::randomInt(0, 89)) : order->name;
  // split is given only the hex; name and amount reach it through these two fields, so both must
  // be set before the call.
  unit.splitAmount = split_rules::amount(unit, order->percent);
  unit.split(target->x, target->y);
  // The order is spent: the unit keeps none of it.
  unit.splitAmount = 0;
  unit.splitName.clear();
  return done;
}

// With no partner named, a test answers for the unit alone. An execution, or a test that names a
// partner, must also find that partner on one of the candidate hexes.
Result merge(cGra& game, cJednostka& unit, cJednostka* other, Mode mode, std::wstring* hint) {
  using vsk::Refusal;
  if (!ordersUnitInTurn(game, unit)) return ordersRefused(Refusal::kNotOwnedUnit, hint);
  if (const Refusal why = unit.mergeRefusal(hint); why != Refusal::kNone) return {why, 0.0};
  auto* land = dynamic_cast<cJednostkaLadowa*>(&unit);
  if (other || mode == Mode::kExecute) {
    bool candidate = false;
    // Only land units have candidates here, so any other unit is refused once a partner matters.
    // The test for a null partner keeps an empty candidate hex, whose unit is null too, from
    // counting as a match.
    if (land && other)
      for (const cHex* hex : land->getMergeCandidateHexes()) candidate = candidate || hex->unit == other;
    if (!candidate) return ordersRefused(Refusal::kMergeTargetUnsuitable, hint);
  }
  if (mode == Mode::kTest) return {};
  // A merge that takes the whole unit removes it, a removal that takes the
  // lock itself.
  const vsk::GameAction action("merge", vsk::GameAction::TakenByItsSteps{});
  unit.mergeInto(other);
  return {};
}

namespace {

bool isTransportShip(const cJednostkaMorska& ship) {
  return ship.type == unit_type::kCargoShip || ship.type == unit_type::kAmphibiousShip;
}

}  // namespace

Result unloadOnto(cGra& game, cJednostkaMorska& ship, int x, int y, Mode mode) {
  const cCountry* current = game.temp.currentCountry;
  if (!current || ship.countryId != current->id) return {vsk::Refusal::kNotOwnedUnit};
  if (!isTransportShip(ship)) return {vsk::Refusal::kUnloadNotATransport};
  // The pointer is kept because the unit is still needed after the ship has unloaded it.
  cJednostkaLadowa* cargo = ship.carriedUnit;
  if (!cargo) return {vsk::Refusal::kUnloadNothingAboard};
  // A ship without a fleet has no place at sea, and the check below then refuses every hex.
  const sWezelGrafuMorz* node = ship.fleet ? ship.fleet->getSeaNode() : nullptr;
  const cMap* map = game.map;
  // Two units never share a hex: the cargo lands only where none stands.
  if (!node || !map || !map->isInside(x, y) || !map->getHex(x, y)->isLand() || map->getHex(x, y)->unit ||
      !map->getHex(x, y)->isControlledByFriendOf(current->id))
    return {vsk::Refusal::kUnloadNotADestination};
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("unload");
  ship.unloadSeaTransport(x, y, node->mainX, node->mainY);
  cargo->visibility = 6;
  // The ship goes after its cargo is ashore, and is the last thing touched, since it cannot be
  // relied on once removed.
  ship.kill(false);
  return {};
}

namespace {

// The landing's roll against the ships of both sides at the node; true when
// it failed, with the report written and the ship's landings ended for the
// turn (its cargo stays aboard).
bool landingFails(cGra& game, const cCountry& current, cJednostkaMorska& ship, cJednostkaLadowa& unit, int x, int y,
                  std::wstring& report) {
  cFleet* fleet = ship.fleet;
  const sWezelGrafuMorz* node = fleet ? fleet->getSeaNode() : nullptr;
  // With no fleet or sea node there are no ships to compare, so no roll is made and the landing
  // goes on.
  if (!node) return false;
  std::list<cJednostkaMorska*> ships;
  int transports = 0;
  const float allied = game.collectAlliedShipsAtNode(current.id, node->id, ships, transports);
  // Only the two strengths matter here, not the lists. The one list serves both calls and is
  // emptied between them so that the second starts without the first side's ships.
  ships.clear();
  const float enemy = game.collectEnemyShipsAtNode(current.id, node->id, ships);
  const int chance = landingFailureChance(allied, enemy, current.rules);
  // Failure needs a roll below the chance. With a chance of 30, rolls of 1 to 29 fail and 30 to
  // 100 let the landing go on; a chance of 1 or less cannot fail, and one above 100 cannot
  // succeed.
  if (vsk::randomInt(1, 100) >= chance) return false;
  const vsk::GameAction action("land");
  // These two flags are what ends the try: landFromShip refuses a ship whose landing failed, and
  // sail refuses a fleet that has moved. The second flag binds the whole fleet, not just this
  // ship.
  ship.landingFailed = true;
  fleet->hasMoved = true;
  // The player learns why: the ships of both sides at the node and the
  // chance of failure they gave.
  report = vsk::format(textBase().getText("failed_disembark_report"), unit.name, node->name, x, y) +
           vsk::format(textBase().getText("failed_disembark_reason_%.1f_%.1f_%i"), static_cast<double>(allied),
                       static_cast<double>(enemy), chance);
  game.waitForFlyingTexts(false);
  game.addFlyingText(L"disembark failed", textBase().getText("disembark_failed"), nullptr, x, y, 0);
  game.waitForFlyingTexts(false);
  game.addTurnReport(28, ship.countryId, report, x, y);
  return true;
}

}  // namespace

Result landFromShip(cGra& game, cJednostkaLadowa& unit, int x, int y, Mode mode, std::wstring* report,
                    bool* landed) {
  // A failed roll also returns done, because the attempt was made. This flag tells the two apart,
  // and the report is written only for the failure.
  if (landed) *landed = false;
  const cCountry* current = game.temp.currentCountry;
  if (!current || unit.countryId != current->id) return {vsk::Refusal::kNotOwnedUnit};
  cJednostkaMorska* ship = unit.transporter;
  if (!ship) return {vsk::Refusal::kUnloadNothingAboard};
  if (!isTransportShip(*ship)) return {vsk::Refusal::kUnloadNotATransport};
  if (ship->landingFailed) return {vsk::Refusal::kLandingFailedThisTurn};
  if (x == kAnyHex && y == kAnyHex && mode == Mode::kTest) return {};
  const cMap* map = game.map;
  if (!map || !map->isInside(x, y) || !map->getHex(x, y)->isLand()) return {vsk::Refusal::kUnloadNotADestination};
  if (mode == Mode::kTest) return {};
  std::wstring failure;
  // The roll comes after the test has returned, so asking about a landing draws no random number
  // and cannot spoil the ship's turn. The text goes through a local because the caller's report
  // may be null.
  if (landingFails(game, *current, *ship, unit, x, y, failure)) {
    if (report) *report = failure;
    return {};
  }
  // The landing takes the lock for each of its steps.
  const vsk::GameAction action("land", vsk::GameAction::TakenByItsSteps{});
  unit.amphibiousAssault(x, y);
  // True says that the roll was passed and the assault carried out. The unit is not read again
  // after the assault.
  if (landed) *landed = true;
  return {};
}

Result bombardShore(cGra& game, cFleet& fleet, cHex* hex, sCombatResultInfo* result, Mode mode, Actor aim) {
  // One flag does three jobs: it goes to the fleet's refusal, loosens the target rule to any land
  // hex, and goes on to the bombardment. All three must agree on it.
  const bool allShips = aim == Actor::kComputer;
  if (!ownedByCurrent(game, fleet.countryId)) return {vsk::Refusal::kNotOwnedUnit};
  if (const vsk::Refusal why = fleet.shoreBombardmentRefusal(allShips); why != vsk::Refusal::kNone) return {why};
  const Result check = strikeTarget(
      hex, mode, [&](const cHex& h) { return allShips ? h.isLand() : fleet.isShoreBombardmentTarget(h); },
      [&] { return fleet.markShoreBombardmentTargets(false); }, vsk::Refusal::kBombardNoTarget);
  if (!check || mode == Mode::kTest || !hex) return check;
  sCombatResultInfo unused;
  const vsk::GameAction action("bombard");
  if (!fleet.bombardShore(hex, result ? result : &unused, allShips)) return {vsk::Refusal::kBombardNoTarget};
  return check;
}

Result undoMove(cGra& game, cUnit& unit, Mode mode) {
  cTemp& temp = game.temp;
  const cCountry* current = temp.currentCountry;
  if (!current || unit.countryId != current->id) return {vsk::Refusal::kNotOwnedUnit};
  // There is a single undo record, and it names one unit. With none in it nothing can be undone,
  // and a record for another unit is not applied to this one.
  if (!temp.undo.unit) return {vsk::Refusal::kUndoNothing};
  if (temp.undo.unit != &unit) return {vsk::Refusal::kUndoOtherUnit};
  // What the move found stays found.
  if (const auto* j = dynamic_cast<const cJednostka*>(&unit); j && j->enemySpotted)
    return {vsk::Refusal::kUndoEnemySpotted};
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("undo");
  temp.undoLastMove(&unit);
  return {};
}

namespace {

// What a split or hand-over of the fleet's selected ships refuses first.
vsk::Refusal selectedShipsRefusal(const cGra& game, const cFleet& fleet) {
  if (!ownedByCurrent(game, fleet.countryId)) return vsk::Refusal::kNotOwnedUnit;
  // Empty entries in the fleet are passed over. Splitting and transferring both ask this first, so
  // they give the same reason when no ship is picked.
  const bool any = std::any_of(fleet.units.begin(), fleet.units.end(),
                               [](const cJednostkaMorska* s) { return s && s->selected; });
  return any ? vsk::Refusal::kNone : vsk::Refusal::kShipsNoneSelected;
}

}  // namespace

Result splitSelectedShips(cGra& game, cFleet& fleet, Mode mode, cFleet** created, bool* emptied) {
  if (const vsk::Refusal why = selectedShipsRefusal(game, fleet); why != vsk::Refusal::kNone) return {why};
  // Every ship of the fleet would only give the same fleet a new number and
  // lose its name.
  if (std::all_of(fleet.units.begin(), fleet.units.end(), [](const cJednostkaMorska* s) { return !s || s->selected; }))
    return {vsk::Refusal::kShipsWholeFleet};
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("split a fleet");
  auto* part = new cFleet();
  part->splitFrom(fleet);
  game.fleets.push_back(part);
  // As in splitFleet, the selected ships leave the old fleet only after splitFrom has used the
  // selection to fill the new one.
  fleet.removeSelectedShips();
  const bool empty = fleet.getUnitCount() == 0;
  if (empty) deleteFleet(&fleet);
  if (created) *created = part;
  if (emptied) *emptied = empty;
  return {};
}

Result transferSelectedShips(cGra& game, cFleet& fleet, cFleet& target, Mode mode, bool* emptied) {
  if (const vsk::Refusal why = selectedShipsRefusal(game, fleet); why != vsk::Refusal::kNone) return {why};
  if (!ownedByCurrent(game, target.countryId)) return {vsk::Refusal::kNotOwnedUnit};
  // Without this, ships of a fleet that has sailed could join one that has not and sail again, as
  // sail looks only at the fleet's flag.
  if (fleet.hasMoved) return {vsk::Refusal::kShipsFleetMoved};
  if (&target == &fleet || target.hasMoved || target.seaNodeId != fleet.seaNodeId)
    return {vsk::Refusal::kShipsNoDestination};
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("transfer ships");
  fleet.transferSelectedShips(target);
  // Handing over all ships is allowed, and then the old fleet is removed. The answer is kept in a
  // local before that, and a caller told that the fleet was emptied must not use its reference
  // again.
  const bool empty = fleet.getUnitCount() == 0;
  if (empty) deleteFleet(&fleet);
  if (emptied) *emptied = empty;
  return {};
}

Result disbandShips(cGra& game, const std::vector<cJednostkaMorska*>& ships, Mode mode) {
  if (ships.empty()) return {vsk::Refusal::kShipsNoneSelected};
  // The whole list is tested before the first ship goes, so one empty entry or foreign ship leaves
  // all of them in place. Each ship should be listed once, since every entry is removed in turn.
  for (const cJednostkaMorska* s : ships)
    if (!s || !ownedByCurrent(game, s->countryId)) return {vsk::Refusal::kNotOwnedUnit};
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("remove");
  for (cJednostkaMorska* s : ships) s->kill(true);
  return {};
}

namespace {

// The port the unit boards at: the computer's, when it stands in or beside
// it and it is a friendly port; else the first friendly port in or beside
// the unit's hex.
bool boardingPort(const cGra& game, const cJednostkaLadowa& unit, const actions::sFleetOrders* computer, int& x,
                  int& y) {
  // This fills x and y with the first port found. Without any such port the answer is no, even
  // when the computer has named one.
  if (!unit.findAdjacentFriendlyPort(x, y)) return false;
  if (!computer || (computer->portX == x && computer->portY == y)) return true;
  const cMap* map = game.map;
  if (!map || !map->isInside(computer->portX, computer->portY)) return false;
  const cHex& port = *map->getHex(computer->portX, computer->portY);
  // The computer's port is taken only when it is at most one hex away, is a port and belongs to a
  // friend. If it fails, the result is false and not a fall back to the port found first.
  const bool beside = vsk::hexDistance(unit.hexX, unit.hexY, port.x, port.y) <= 1;
  if (!beside || !port.city || !port.city->isPort() || !port.isControlledByFriendOf(unit.countryId)) return false;
  x = port.x;
  y = port.y;
  return true;
}

}  // namespace

// A player's unit joins a transport fleet at the port or gets a new one, while the computer's
// orders always make a new fleet. The checks are shared, and each refusal after the first carries
// the cost, so the hint can show it.
Result loadOntoShip(cGra& game, cJednostkaLadowa& unit, bool amphibious, Mode mode, const sFleetOrders* computer) {
  cCountry* current = game.temp.currentCountry;
  if (!current || unit.countryId != current->id) return {vsk::Refusal::kNotOwnedUnit};
  int cost = 0;
  const vsk::Refusal noPort = amphibious ? vsk::Refusal::kLandingNoPort : vsk::Refusal::kShipNoPort;
  int portX = -1, portY = -1;
  if (!boardingPort(game, unit, computer, portX, portY)) {
    if (mode == Mode::kExecute)
      vsk::logLine(L"ERROR! Unit tries to load into transport but isn't in or near friendle port");
    // This call is made for the cost it writes; its answer is dropped, because the missing port is
    // the reason to show. Errors are logged only in an execution, so a test stays quiet.
    unit.seaTransportRefusal(amphibious, cost);
    return {noPort, static_cast<double>(cost)};
  }
  const int node = game.seaGraph.findNodeIdAtHex(portX, portY);
  if (node == -1) {
    if (mode == Mode::kExecute)
      vsk::logFormat(
          "ERROR! While loading unit to transporter or amphibious, there is no port at coordinates %i %i", portX, portY);
    unit.seaTransportRefusal(amphibious, cost);
    return {noPort, static_cast<double>(cost)};
  }
  // The cost is filled in by this call, so the successful result can only be built after it.
  if (const vsk::Refusal why = unit.seaTransportRefusal(amphibious, cost); why != vsk::Refusal::kNone)
    return {why, static_cast<double>(cost)};
  const Result done{vsk::Refusal::kNone, static_cast<double>(cost)};
  if (mode == Mode::kTest) return done;
  const vsk::GameAction action(computer ? "embark" : "load onto a ship");
  const int shipType = amphibious ? unit_type::kAmphibiousShip : unit_type::kCargoShip;
  if (computer) {
    cFleet* fleet = unit.loadOntoNewFleet(shipType, node, computer->order);
    if (!fleet) return {noPort, static_cast<double>(cost)};
    // The orders have to be copied onto the fleet because loadOntoNewFleet is given just the order
    // itself, not where the fleet is bound.
    fleet->aiDestinationNode = computer->destinationNode;
    fleet->aiInvasionX = computer->invasionX;
    fleet->aiInvasionY = computer->invasionY;
    return done;
  }
  sBoarding how;
  how.shipType = shipType;
  how.seaNodeId = node;
  // The player's transports at a port gather in one fleet.
  how.joins = game.findTransportFleet(node, current->id);
  // The names contain the ship's or fleet's number, which is known only once it has been made, so
  // functions are handed over instead of finished texts.
  how.shipName = [amphibious](const cJednostkaMorska& ship) {
    return vsk::format(std::wstring_view(textBase().getText(amphibious ? "landing_task_force_#%i" : "transport_#%i")),
                       ship.id);
  };
  how.fleetName = [](int fleetId) {
    return vsk::format(std::wstring_view(textBase().getText("fleet_#%i")), fleetId);
  };
  if (!unit.boardShip(how)) return {noPort, static_cast<double>(cost)};
  // This part is reached only for the player: the computer's branch has returned. The boarded unit
  // no longer stays selected on land, and the ships seen are worked out anew.
  deselect(game.temp);
  game.seaGraph.calcNavalVisibility(current->id, true);
  return done;
}

namespace {

// A port's hex: a recon of it sees into the port's sea zone too.
bool isPortCityHex(const cGra& game, const cHex& hex) {
  // The node is tested here as well, so a true answer means that the hex's sea zone can be used
  // straight away.
  return hex.city && (hex.city->type == cCity::kSupplyPort || hex.city->type == cCity::kPort) &&
         game.seaGraph.isValidId(hex.seaNodeId);
}

}  // namespace

Result reconByAir(cGra& game, cJednostkaLotnicza& unit, cHex* hex, sCombatResultInfo* result, Mode mode) {
  if (!ownedByCurrent(game, unit.countryId)) return {vsk::Refusal::kNotOwnedUnit};
  if (const vsk::Refusal why = unit.reconRefusal(); why != vsk::Refusal::kNone) return {why};
  const Result check = strikeTarget(
      hex, mode, [&](const cHex& h) { return unit.isReconTarget(h); }, [&] { return unit.markReconHexes(false); },
      vsk::Refusal::kReconNoTarget);
  if (!check || mode == Mode::kTest || !hex) return check;
  sCombatResultInfo unused;
  // The report is needed even when the caller wants none, because its flags are read below. Both
  // looks at a port write into the same one.
  sCombatResultInfo& seen = result ? *result : unused;
  const vsk::GameAction action("recon");
  if (hex->isLand()) {
    unit.recon(hex->x, hex->y, &seen);
    // An intercepted plane is gone: nothing of it is read after its loss.
    if (!seen.flag(sCombatResultInfo::kAttackerDestroyed) && !seen.flag(sCombatResultInfo::kDefenderDestroyed) &&
        isPortCityHex(game, *hex))
      unit.reconSeaZone(hex->seaNodeId, &seen);
  } else {
    unit.reconSeaZone(hex->seaNodeId, &seen);
  }
  return check;
}

Result reconByShip(cGra& game, cFleet& fleet, cHex* hex, Mode mode) {
  if (!ownedByCurrent(game, fleet.countryId)) return {vsk::Refusal::kNotOwnedUnit};
  // The check also names the ship that will do the looking. It is tested for null again before
  // use.
  cJednostkaMorska* ship = nullptr;
  if (const vsk::Refusal why = fleet.reconRefusal(&ship); why != vsk::Refusal::kNone) return {why};
  const Result check = strikeTarget(
      hex, mode, [&](const cHex& h) { return fleet.isReconTarget(h); }, [&] { return fleet.markReconTargets(false); },
      vsk::Refusal::kShipReconNoTarget);
  if (!check || mode == Mode::kTest || !hex || !ship) return check;
  const vsk::GameAction action("recon");
  if (hex->isLand()) {
    ship->reconHex(hex);
    // Unlike the plane's recon, the second look here does not depend on how the first one ended.
    if (isPortCityHex(game, *hex)) ship->reconSeaZone(hex->seaNodeId);
  } else {
    ship->reconSeaZone(hex->seaNodeId);
  }
  return check;
}

namespace {

bool isBlankName(std::wstring_view name) {
  // An empty name is blank too, as the test holds for no characters at all. The cast gives
  // iswspace the type it takes.
  return std::all_of(name.begin(), name.end(), [](wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; });
}

}  // namespace

namespace {

// A refusal of the player's names and orders.
Result orderRefused(vsk::Refusal reason) { return {reason, 0.0}; }

}  // namespace

Result renameUnit(cGra& game, cUnit& unit, std::wstring_view name, Mode mode) {
  if (!ownedByCurrent(game, unit.countryId)) return orderRefused(vsk::Refusal::kNotOwnedUnit);
  if (isBlankName(name)) return orderRefused(vsk::Refusal::kNameBlank);
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("rename");
  unit.setName(name);
  return {};
}

Result renameFleet(cGra& game, cFleet& fleet, std::wstring_view name, Mode mode) {
  if (!ownedByCurrent(game, fleet.countryId)) return orderRefused(vsk::Refusal::kFleetNotOwned);
  if (isBlankName(name)) return orderRefused(vsk::Refusal::kNameBlank);
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("rename");
  // A longer name is cut without a refusal; a shorter one is taken whole.
  fleet.name = std::wstring(name.substr(0, cFleet::kMaxNameLength));
  return {};
}

Result setFleetFormation(cGra& game, cFleet& fleet, int formation, Mode mode) {
  if (!ownedByCurrent(game, fleet.countryId)) return orderRefused(vsk::Refusal::kFleetNotOwned);
  if (formation != cFleet::kRegular && formation != cFleet::kRaiders)
    return orderRefused(vsk::Refusal::kFleetFormationUnknown);
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("fleet formation");
  fleet.formation = formation;
  // Raiders are kept passive, and setFleetActive refuses to change that. Going back to the regular
  // formation does not wake the fleet: it stays inactive until it is told otherwise.
  if (formation == cFleet::kRaiders) fleet.isActive = false;
  return {};
}

Result setFleetActive(cGra& game, cFleet& fleet, bool active, Mode mode) {
  if (!ownedByCurrent(game, fleet.countryId)) return orderRefused(vsk::Refusal::kFleetNotOwned);
  // The request is refused for raiders whichever way it goes, even when it asks for the passive
  // state they already have.
  if (fleet.formation != cFleet::kRegular) return orderRefused(vsk::Refusal::kFleetRaidersPassive);
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("fleet activity");
  fleet.isActive = active;
  return {};
}

Result lockOutOfInterception(cGra& game, cJednostkaLotnicza& unit, bool locked, Mode mode) {
  if (!ownedByCurrent(game, unit.countryId)) return orderRefused(vsk::Refusal::kNotOwnedUnit);
  // Ownership is the only condition, so the lock may be set or lifted at any point of the
  // country's turn.
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("interception lock");
  unit.noInterception = locked;
  return {};
}

void setVisibility(cJednostka& unit, int visibility) {
  const vsk::GameAction action("visibility");
  // The value is stored as given, with no check of its range. updateVisibility is the one that has
  // the unit work it out for a viewer.
  unit.visibility = visibility;
}

void updateVisibility(cJednostka& unit, int viewingCountryId) {
  const vsk::GameAction action("visibility");
  unit.updateVisibility(viewingCountryId);
}

}  // namespace actions

// ---- The split's rule

namespace split_rules {

// The result holds the smallest and largest share a new unit may take, in per cent of the maximum
// strength. Both split and its callers must look at splittable first, since an unsplittable unit
// still gets numbers.
sRange percentRange(cJednostka& unit) {
  sRange range;
  const float maxStrength = unit.getMaxStrengthValue();
  if (unit.isAir()) {
    range.minimum = 11;
  } else {
    // One tenth of the strength at least, in whole per cent; a maximum of 0
    // (a broken rule) leaves nothing to split.
    const float tenth = maxStrength > 0.0f ? 10.0f / maxStrength : 100.0f;
    // For a maximum strength of 4, 10 / 4 is 2.5 and the minimum becomes 3; for 20 it is 0.5 and
    // becomes 1. Results past 99 are held at 100, which also covers the maximum of 0.
    range.minimum = tenth + 1.0f > 99.0f ? 100 : static_cast<int>(tenth) + 1;
  }
  if (maxStrength > 0.0f) {
    // The share left behind must be at least the minimum as well, so it is taken off what the unit
    // holds. With a maximum of 20 and 15 left, the unit holds 75 per cent, the minimum is 1, and
    // 74 may go.
    const float held = unit.getStrengthValue() * 100.0f / maxStrength - static_cast<float>(range.minimum);
    const float top = std::min(static_cast<float>(100 - range.minimum), held);
    // Turning a float too large for an int into one is undefined in C++, so very low values are
    // replaced by a number that is still far below any minimum.
    range.maximum = top >= -1.0e6f ? static_cast<int>(top) : -1000000;
  } else {
    range.maximum = range.minimum - 1;
  }
  range.splittable = maxStrength > 0.0f && range.maximum >= range.minimum;
  // A range that is upside down is closed to a single value, so readers never see a maximum below
  // the minimum. An air unit at 20 per cent has 20 - 11 = 9, below 11, and gets 11 for both with
  // splittable false.
  if (!range.splittable) range.maximum = range.minimum;
  return range;
}

int airAmount(float maxStrength, int percent) {
  // The percentage as a fraction: the single-precision value of 0.01.
  constexpr double kPercent = 0.0099999998;
  // Adding 0.5 rounds to the nearest whole number, but the fraction lies just under 0.01, so exact
  // halves fall to the lower one: 25 per cent of 10 gives 2, and 26 per cent gives 3.
  return static_cast<int>(static_cast<double>(maxStrength) * (percent * kPercent) + 0.5);
}

int amount(cJednostka& unit, int percent) {
  // The unit of the amount differs by kind: air units get a whole number of strength, the others
  // keep the percentage itself.
  return unit.isAir() ? airAmount(unit.getMaxStrengthValue(), percent) : percent;
}

std::wstring numberedName(const cJednostka& unit, int number) {
  const cCountry* country = unit.getCountry();
  // A unit without a country gets the number followed by a space and nothing more.
  return vsk::format(L"%d %s", number, country ? country->getUnitTypeName(unit.type) : std::wstring());
}

// The number is peeked at, not drawn, so offering a name leaves the generator where it was. The
// range must stay the same as in split's draw, or the name offered and the one given would differ.
std::wstring offeredName(const cJednostka& unit) { return numberedName(unit, vsk::peekRandomInt(0, 89)); }

}  // namespace split_rules
