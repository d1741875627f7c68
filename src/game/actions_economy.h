#pragma once
// The actions of the economy (defined in actions_economy.cpp): purchases,
// levels, deployments, replacements, repairs, commanders, research and
// harbours. actions.h says what an action is.
#include <functional>
#include <memory>
#include <string>

#include "core/points.h"
#include "game/actions_shape.h"
#include "game/computer_rules.h"

class cCommander;
class cCountry;
class cGra;
class cHex;
class cJednostka;
class cJednostkaLadowa;
class cJednostkaLotnicza;
class cJednostkaMorska;
class cKonwoj;
class cUnit;

namespace actions {

// Who pays (Actor, game/computer_rules.h; the prices: purchase_rules.h).
// The player pays the purchase dialog's prices (a new unit's level surcharge
// included) and the research dialog's share of an investment; the computer
// pays the rules' own prices, without the surcharge (kept with its choice of
// a new unit while it saves up for it) and the investment's full cost.
// What a purchase buys: a land (types 0-6) or air (20-22) unit at a level
// (1-5), a naval unit (40-43), a special naval kind (0-10, on its base type
// 40-43; the player's alone), or one lot of operational points (type -1).
enum class BoughtPoints { kNone, kStrategicMove, kTransport, kAmphibious };
struct Purchase {
  int type = -1;
  int level = 1;
  int specialKind = -1;
  BoughtPoints points = BoughtPoints::kNone;
};

// ---- Buying, placing, repairing
// A level bought for a land or air unit of the country in turn (the unit
// panel's icon and the computer's purchases), its price (the cost) paid;
// `hint` (when given) gets the unit panel's hint. Refused for a unit of
// another country and what the unit's rule refuses (levelUpRefusal: levels
// switched off, the harbour, the highest level, the research, the action
// points, the price). The player's unit loses its move range; the
// computer's keeps it and is shown with its pauses.
Result levelUp(cGra& game, cJednostka& unit, Actor who, Mode mode = Mode::kExecute, std::wstring* hint = nullptr);
// A reserve unit of the country in turn placed on the free hex (x, y) (the
// units dialog's button and the map's click, and the computer's), supplied
// by the city there or beside it (deployCityNear); a ship into the port of
// its sea node `nodeId` (isDeployPort). Refused in a game that is over, for
// a unit of another country, one out of the reserve or not ready yet, and
// a target that is no destination: a hex off the map, held by a unit or
// with no city to supply it; a node that is no port of the ship's country
// or, placed by the player, too small for it. At kAnyHex (tested only)
// whether the unit has a destination at all (markAttackableHexes).
// The player's land or air unit is shown (visibility 6) as it deploys; the
// computer's keeps the visibility it had.
Result deployNear(cGra& game, cJednostka& unit, int x, int y, Actor who, Mode mode = Mode::kExecute);
Result deployShip(cGra& game, cJednostkaMorska& ship, int nodeId, Actor who, Mode mode = Mode::kExecute);
// A ship's hull repaired by `points`, never beyond its maximum.
void repairShip(cJednostkaMorska& ship, int points);
// A free commander (in headquarters, of the unit's country and kind) put in
// command of a unit without one; refused with the reason otherwise.
Result assignCommander(cUnit& unit, cCommander& commander, Actor who, Mode mode = Mode::kExecute);
// The unit's commander sent back to headquarters; refused when it has none.
// A ship of the player's shares its new or recalled admiral with the fleets
// of its node at once; the computer's at the end of the impulse.
Result recallCommander(cUnit& unit, Actor who, Mode mode = Mode::kExecute);
// One investment in the research `slot` (0..6) bought by `who`, its price
// (the cost: purchase_rules.h, the player's share or the computer's full
// cost) paid. Refused for a game that is over, a slot that is no track (2
// is unused), a track with nothing to research (its progress needed 0 or
// less), a price that is not one, a track at its maximum level, the turn's
// three investments made, and a price above what the country holds.
Result investInResearch(const cGra& game, cCountry& country, int slot, Actor who, Mode mode = Mode::kExecute);

// ---- The player's orders (the main thread, in the player's turn)
// The player's unit panel: a division of the country in turn upgraded to
// its corps, its price (the cost) paid. Refused for a unit of another
// country and what the unit's rule refuses (corpsUpgradeRefusal: an air
// unit, the harbour, an airborne division, a corps, off its country's land,
// its action points, the price, upgrades switched off); `hint` (when given)
// gets the panel's hint.
Result upgradeToCorps(cGra& game, cJednostka& unit, Mode mode = Mode::kExecute, std::wstring* hint = nullptr);
// A land or air unit of the country in turn disbanded, half of its repair
// price per strength point times its strength value refunded (the cost is
// the refund: disbandRefund, purchase_rules.h). Refused for a unit of another
// country and a unit not on the map (in the reserve, aboard a ship).
Result disband(cGra& game, cJednostka& unit, Mode mode = Mode::kExecute);
// The fleets dialog: a ship repaired by one point for the turn, its price
// (the cost) paid by its country. Refused for a ship out of port, whole,
// repaired already this turn, its country short of the price, or in a port
// too small for its type.
Result repairShipForOneTurn(cGra& game, cJednostkaMorska& ship, Mode mode = Mode::kExecute);
// A purchase (the purchase dialog's and the computer's): `what` bought by
// `who` at its buyer's price (the cost: purchase_rules.h), paid whole
// (production points are never rounded). A unit is the one purchasedUnit
// makes, its name numbered by a draw of the game's generator; it takes the
// next ID of its kind here and goes into its reserve pool; a lot of
// operational points is added to the country. Refused, nothing made, taken
// or paid, for an item that is no item of the list or has a price that is
// not one ("purchase_buy_hint_no_price"; for the computer, a unit of a type
// it has not chosen), a land or air unit above the level the country's
// research reaches (the computer's come at level 1 without research), a
// price above what the country holds, and a unit the game has no room for
// (as many of its kind as a saved game holds: `kUnitsAtLimit`).
Result purchase(cGra& game, cCountry& country, const Purchase& what, Actor who, Mode mode = Mode::kExecute);
// The unit a purchase of `what` by `who` makes, before the purchase numbers
// it: no ID, named by its type alone, in the reserve, off the map. A land
// or air unit: the level bought, full strength (a land unit's 100 %, an air
// unit's type maximum), no action points, the country's maximum supply and
// the effectiveness they give, the type's build time; the player's shown,
// the computer's hidden (game/computer_rules.h). A ship: its type's hull
// or its special kind's, the type's build time (a special kind's x its
// cost modifier), no fleet. Null for an item that makes no unit. The
// purchase dialog shows it before the purchase.
std::unique_ptr<cUnit> purchasedUnit(const cCountry& country, const Purchase& what, Actor who);
// An artificial harbour built by the country `builder` on the hex (the
// hex panel's and the computer's), at the price of the hex's controller
// (the cost): the one harbour, the controller's, on the hex and in the land
// units' list, its name (the builder's type name) numbered by a draw of the
// game's generator. Refused for a sea hex, a hex off the coast, an occupied
// one, one that is not the builder's or a friendly ally's, and a builder
// short of the price.
Result buildHarbour(cGra& game, cHex& hex, cCountry& builder, Mode mode = Mode::kExecute);
// `points` replacement points for a unit of the country in turn (the
// price and the limit are game/replacement_rules.h's): its action
// points spent, its strength raised, the price (the cost: points x the
// point's price) paid whole; the player's unit loses experience for them
// and its move range is dropped. `gained` (when given) is the
// effective strength gained. Refused for no points, a unit of another
// country, one that cannot take replacements now (canReinforce: its
// strength whole, out of supply, it acted), more points than its limit
// ("unit_replacement_hint_over_limit"), and a price above what the country
// holds.
Result buyReplacements(cGra& game, cJednostka& unit, int points, Actor who, Mode mode = Mode::kExecute,
                       float* gained = nullptr);

// ---- Convoys (the player's)
// A supply convoy of the country between the port cities of two sea nodes;
// `id` (when given) gets its ID. Refused for no route (one node at both
// ends, a node that is none, no port city at an end) and the same supply
// convoy again (cConvoysManager::newConvoyRefusal).
Result addConvoy(cGra& game, int fromNode, int toNode, int countryId, Mode mode = Mode::kExecute,
                 int* id = nullptr);
// A convoy moved up (-1) or down (1) its country's list, and deleted.
// Refused for a convoy the country does not have, and a move past the first
// or the last place.
Result moveConvoy(cGra& game, int countryId, int convoyId, int step, Mode mode = Mode::kExecute);
Result deleteConvoy(cGra& game, int countryId, int convoyId, Mode mode = Mode::kExecute);
// A convoy's cargo: its type and how much of it it carries. A new type is
// refused where cConvoysManager::cargoRefusal refuses it (the same convoy
// again, production points from a port the country does not hold or within
// one country).
Result loadConvoy(cGra& game, cKonwoj& convoy, int type, int value, Mode mode = Mode::kExecute);

}  // namespace actions
