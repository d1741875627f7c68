#pragma once
// The actions of the economy (defined in actions_economy.cpp): purchases,
// levels, deployments, replacements, repairs, commanders, research and
// harbours. actions.h says what an action is.
#include <functional>
#include <string>

#include "core/points.h"
#include "game/actions_shape.h"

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

// ---- Buying, placing, repairing
// A level bought for a land or air unit of the country in turn (the unit
// panel's icon and the computer's purchases), its price (the cost) paid;
// `hint` (when given) gets the unit panel's hint. Refused for a unit of
// another country and what the unit's rule refuses (levelUpRefusal: levels
// switched off, the harbour, the highest level, the research, the action
// points, the price). The player's unit loses its move range; the
// computer's is shown with its pauses.
Result levelUp(cGra& game, cJednostka& unit, Mode mode = Mode::kExecute, std::wstring* hint = nullptr);
// A reserve unit placed next to (x, y), a ship into a port's sea node; false
// when refused.
bool deployNear(cJednostka& unit, int x, int y);
bool deployShip(cJednostkaMorska& ship, int nodeId);
// A ship's hull repaired by `points`, never beyond its maximum.
void repairShip(cJednostkaMorska& ship, int points);
// A commander put in command of a free unit; false when the unit has one.
bool assignCommander(cUnit& unit, cCommander& commander);
// The unit's commander sent back to headquarters; false when it has none.
bool recallCommander(cUnit& unit);
// One investment in the research `slot` (0..6), `price` paid (the research
// dialog's and the computer's). Refused for a game that is over, a slot
// that is no track (2 is unused), a track with nothing to research (its
// progress needed 0 or less) or a price that is not one
// ("research_invest_hint_max_level_reached"), a track at its maximum level,
// the turn's three investments made, and a price above what the country
// holds.
Result investInResearch(const cGra& game, cCountry& country, int slot, vsk::Points price,
                        Mode mode = Mode::kExecute);

// ---- The player's orders (the main thread, in the player's turn)
// The player's unit panel: a division upgraded to a corps, and a unit
// disbanded (its `refund` paid to `country`, when given).
void upgradeToCorps(cJednostkaLadowa& unit);
void disband(cJednostka& unit, cCountry* country, vsk::Points refund);
// The fleets dialog: a ship repaired by one point for the turn, its price
// (the cost) paid by its country. Refused for a ship out of port, whole,
// repaired already this turn, its country short of the price, or in a port
// too small for its type.
Result repairShipForOneTurn(cGra& game, cJednostkaMorska& ship, Mode mode = Mode::kExecute);
// A purchase (the purchase dialog's and the computer's): the unit `make`
// makes put into its reserve pool (no `make`: none), or one lot of
// `points`, and `price` paid whole (production points are never rounded).
// Refused, nothing made or paid, for a price that is not one
// ("purchase_buy_hint_no_price") or more than the country holds.
enum class BoughtPoints { kNone, kStrategicMove, kTransport, kAmphibious };
Result purchase(cGra& game, cCountry& country, const std::function<cUnit*()>& make, BoughtPoints points,
                vsk::Points price, Mode mode = Mode::kExecute);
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
// point's price) paid whole; a human country's unit loses experience for
// them and its move range is dropped. `gained` (when given) is the
// effective strength gained. Refused for no points, a unit of another
// country, one that cannot take replacements now (canReinforce: its
// strength whole, out of supply, it acted), more points than its limit
// ("unit_replacement_hint_over_limit"), and a price above what the country
// holds.
Result buyReplacements(cGra& game, cJednostka& unit, int points, Mode mode = Mode::kExecute,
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
// A convoy's cargo: its type and how much of it it carries.
void loadConvoy(cKonwoj& convoy, int type, int value);

}  // namespace actions
