#pragma once
// Who orders an action, and the rules in which the computer player's orders
// differ from the player's. The caller says who acts: an action reads it,
// never the current country's controller, so the same order of a computer
// country and of a human one meets the same rule unless one of the lines
// below says otherwise.
//
// The computer's own rules, each beside the player's rule it departs from,
// and where each is applied:
//
// - Air strike (actions::strikeHex, game/actions_units.cpp): the player's
//   bomber strikes a hex his side sees in reach (the hexes its icon marks,
//   isBombardmentTarget); the computer's strikes the hex its own search
//   chose, which reads units the other side has not seen.
// - Carrier strike (actions::strikeHex): the player's needs a target of its
//   fleet (isCarrierStrikeTarget); the computer's a hex with an enemy's unit.
// - Nuclear strike (actions::nuclearStrike, game/actions_units.cpp): the
//   player's needs the bomber's action points and a nuclear target; the
//   computer's is not refused for the action points, and strikes a land hex
//   with an enemy's unit.
// - Shore bombardment (actions::bombardShore, game/actions_units.cpp): the
//   player's fires the ships his fleet may fire at a hex it marks; the
//   computer's fires every ship of the fleet at the land hex it chose.
// - Prices of new units (purchase_rules::unitPrice, game/actions_economy.cpp):
//   the player pays the purchase dialog's price with the level surcharge; the
//   computer the rules' price kept with its choice, without the surcharge.
// - Research (purchase_rules::researchPrice): the player pays the share of
//   the investment the track still lacks; the computer its full cost.
// - Levels of new units (actions::purchase): the player's are capped by his
//   research; the computer's come at level 1 at least.
// The rules below are still chosen by the current country's controller
// (cCountry::isHumanControlled) inside the action, not by the caller:
// - Strategic move (actions::moveStrategically, game/actions_units.cpp): the
//   player's unit goes by rail to a marked destination and leaves its
//   trenches; the computer's goes to the free hex it names and keeps them.
// - Airborne drop (actions::drop: cJednostkaLadowa::airborneAssaultRefusal).
// - Ships placed from the reserve (actions::deployShip,
//   game/actions_economy.cpp): the player's need a port of their size; the
//   computer's go into any port of their country.
// - Replacements (actions::buyReplacements and replacement_rules::limit,
//   game/actions_economy.cpp): the player's cost experience and are capped
//   by the supply; the computer's cost none, a land unit's are capped at full
//   strength and an air unit's at strength 4 (a fighter, at half the
//   supply's cap) or 8.
// - A level bought for a unit (actions::levelUp: cUnit::levelUp's flag).
// The computer's fleets carry their orders (actions::loadOntoShip's
// sFleetOrders, which only the computer passes).

namespace actions {

enum class Actor { kPlayer, kComputer };

}  // namespace actions
