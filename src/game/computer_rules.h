#pragma once
// Who orders an action, and the rules in which the computer player's orders
// differ from the player's. The caller says who acts: the player's clicks,
// keys and dialogs pass kPlayer, the computer player's turn (src/ai) passes
// kComputer. An action reads it, never the current country's controller, so
// the same order meets the same rule whoever controls the country, unless a
// line below says otherwise.
//
// The computer keeps a rule of its own only where its turn is built on it:
// its own searches pick its targets and destinations (they read the whole
// map, seen or not), it buys from its own lists and prices, it tops its
// units up from what its turn's budget leaves, and its steps are shown to
// whoever watches with their pauses. Everywhere else it takes the player's
// rule. Its rules, each beside the player's rule it departs from, why, and
// where it is applied:
//
// - Air strike (actions::strikeHex, game/actions_units.cpp): the player's
//   bomber strikes a hex his side sees in reach (isBombardmentTarget). The
//   computer's bombers hunt ships at sea: they strike a sea hex of the zone
//   its search chose, one in their reach at ships where an enemy fleet
//   lies, seen or not. (Its bombers strike land units in its attacks and
//   its tactical strikes through actions::strikeUnit.)
// - Carrier strike (actions::strikeHex): the player's needs a target of its
//   fleet (isCarrierStrikeTarget); the computer's strikes the enemy's unit
//   its carrier's priorities chose on the coasts and in the ports of the
//   fleet's zone, seen or not.
// - Nuclear strike (actions::nuclearStrike, game/actions_units.cpp): the
//   player's needs the bomber's action points and a nuclear target; the
//   computer drops its one bomb of the turn on the strongest enemy land unit
//   in reach of any of its strategic bombers, moved or not.
// - Shore bombardment (actions::bombardShore, game/actions_units.cpp): the
//   player's fires the selected ships of his fleet at a hex the fleet's guns
//   reach and he sees. The computer's fires every battleship and cruiser of
//   the fleet that has not fired yet at the land hex it chose (the target of
//   its land attack beside the fleet's zone, or the weakest enemy near its
//   landing), seen or not; the fleet's bombardment still refuses a hex
//   without an enemy's unit.
// - Prices of new units (purchase_rules::unitPrice, game/actions_economy.cpp):
//   the player pays the purchase dialog's price with the level surcharge; the
//   computer the price of the unit its preferences chose, kept with the
//   choice until it can pay it, without the surcharge.
// - Research (purchase_rules::researchPrice): the player pays the share of
//   the investment the track still lacks; the computer one investment's full
//   cost.
// - Levels of new units (actions::purchase): the player's are capped by his
//   research; the computer's land units come at its research level, level 1
//   at least, and its air units at level 1.
// - New units in the reserve (actions::purchasedUnit,
//   game/actions_economy.cpp): the player's land or air unit waits there
//   shown; the computer's hidden, and it keeps that visibility as it deploys
//   (actions::deployNear). The new unit is otherwise the player's: the same
//   strength, supply, effectiveness, build time and numbered name.
// - Strategic move (actions::moveStrategically, game/actions_units.cpp): the
//   player's land unit goes by rail to a destination its panel marks, and is
//   refused out of supply or off the railway; the computer's goes to the free
//   hex near the city its fronts need, which its own search found.
// - Airborne drop (actions::drop, game/actions_units.cpp;
//   cJednostkaLadowa::airborneAssaultRefusal): the player's division needs
//   full action points without a freeze and two thirds of its supply; the
//   computer's drops when its turn finds it ready (full action points and
//   its turns since the last drop), frozen or short of supply.
// - Ships placed from the reserve (actions::deployShip,
//   game/actions_economy.cpp): the player's need a port of their size; the
//   computer puts its ready ships into the first port of its country,
//   whatever its size.
// - Admirals (actions::assignCommander and actions::recallCommander,
//   game/actions_economy.cpp): the player's ship shares its new or recalled
//   admiral with the fleets of its node at once; the computer's waits for
//   the end of the impulse, where every node shares its best admirals.
// - Replacements (actions::buyReplacements and replacement_rules::limit,
//   game/actions_economy.cpp): the player's cost experience, drop the move
//   range and are capped by the supply and, on enemy ground, by the enemy
//   territory's cap. The computer's replacement steps top its weakest units
//   up: they cost no experience and keep the move range, a land unit's are
//   capped by the supply and its full strength, an air unit's by the supply
//   (half of it for a fighter) and strength 4 (a fighter) or 8.
// - A level bought for a unit (actions::levelUp: cUnit::levelUp's flag): the
//   player's unit loses its move range and marks; the computer's keeps them,
//   and its level-up is shown to the viewer with its pauses.
// - Landings (actions::landFromShip): the player's unit landing on a hex
//   no friend holds loses the die's share of its strength. The computer's
//   landings roll no failure: the die is rolled on every hex, and a unit it
//   does not wipe out lands at its strength (the computer's invasion lands
//   only once its fleet holds the sea there and its units are all aboard).
//
// The computer's strategic move leaves the trenches as the player's does.
//
// Not a rule but order data: the computer's fleets carry the orders its
// invasion and sea transport planning give them (actions::loadOntoShip's
// sFleetOrders: the port, the order, the destination and the invasion hex),
// which its later turns read back from the fleet. A unit boarding with them
// sails in a new fleet of its own that holds them, where the player's joins
// the transport fleet waiting at the port, as the computer steers each of
// its transports by its own fleet's orders and the player steers his fleets
// through the fleets dialog. The pointer stays the computer's: the player
// has no such orders to give.
//
// The end of the impulse counts the amphibious points aboard ships into
// every country's total, the computer's as the player's
// (game/actions_end_of_impulse.cpp).
//
// Still read from the controller, with no order to carry an actor: the end
// of the impulse now and then cuts short the time at sea counted for the computer's ships long away
// from port (game/end_of_impulse.cpp); the computer gives up a convoy that
// can never sail (units/convoy.cpp); a land battle's computer side against a
// human one rolls one worse (units/land_combat.cpp); a city whose supply
// came by convoy is no deployment city of a human country
// (units/unit_common.cpp).

namespace actions {

enum class Actor { kPlayer, kComputer };

}  // namespace actions
