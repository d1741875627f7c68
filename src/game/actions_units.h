#pragma once
// The actions on units (defined in actions_units.cpp): moves, battles and
// strikes, removals and transfers, marks and sight, and the player's unit
// orders. actions.h says what an action is.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/actions_shape.h"
#include "game/computer_rules.h"
#include "units/fleet_order.h"

class cCity;
class cFleet;
class cGra;
class cHex;
class cJednostka;
class cJednostkaLadowa;
class cJednostkaLotnicza;
class cJednostkaMorska;
class cTemp;
class cUnit;
struct sCombatResultInfo;
struct sSplitOrder;

namespace actions {

// ---- Moves
// A land unit's move towards (x, y) over its move range, animated by the
// main thread (cJednostkaLadowa::moveTo); false when it did not move.
bool moveLand(cJednostkaLadowa& unit, int x, int y);
// Its step towards (x, y), towards its ultimate target, and to the nearest
// free hex of its range.
void moveLandTowards(cJednostkaLadowa& unit, int x, int y);
bool moveLandTowardsUltimateTarget(cJednostkaLadowa& unit);
bool moveToNearestFreeHex(cJednostka& unit);
// The land unit along its path to the free hex (x, y); a refused path leaves
// it standing where it was. True when it moved.
bool moveLandAlongPath(cJednostkaLadowa& unit, int x, int y);
// A strategic move of a land or air unit of the country in turn (the unit
// panel's icon and the map's click, and the computer's) to the free hex
// (x, y), its price (the cost) paid: strategic move points, production
// points for an air unit. A land unit leaves its trench bonus behind.
// `between` runs after the unit left its hex and before it enters the new
// one (the computer's pauses); the player's unit is heard. Refused for a
// unit of another country, what the unit's rule refuses
// (strategicMoveRefusal: the price, the action points and freeze, the
// supply) and a target off the map or held by a unit; the player's land
// unit, a target that is no destination by rail (the computer's picks its
// own hex, game/computer_rules.h). At kAnyHex (tested only) the unit's rule
// asks too for the railroad and a destination on it; `hint` (when given)
// gets the unit panel's hint.
Result moveStrategically(cGra& game, cJednostka& unit, int x, int y, Actor who, Mode mode = Mode::kExecute,
                         const std::function<void()>& between = {}, std::wstring* hint = nullptr);
// An air unit's rebase onto (x, y).
void rebase(cJednostkaLotnicza& unit, int x, int y);

// ---- Battles and strikes
// The computer's landing of a land unit from its ship onto the coastal hex
// (x, y), which never fails: the computer's own rule (the player's landing,
// landFromShip, rolls against a failure). A landing that takes the unit's
// last strength deletes it.
void land(cJednostkaLadowa& unit, int x, int y);
// The land battle of the game's attack plan (the player's assault and the
// computer's; the caller clears the plan after it). Refused without a plan,
// without a defender, and without an attacker (the battle found no
// attacker to pay for it).
Result attack(cGra& game, sCombatResultInfo& report, Mode mode = Mode::kExecute);
// Who may join the player's attack on the defender at (x, y): a land unit of
// the country in turn beside the target, with action points left, that has
// not attacked this turn, against a unit of a country at war with it. The
// rule of openAttack and toggleAttacker, asked alone (tested only).
Result joinAttack(cGra& game, const cUnit& unit, const cUnit& defender, int x, int y);
// The player's new attack plan on the defender at (x, y) with its first
// attacker (the map's click): what joinAttack refuses, and a plan already
// open.
Result openAttack(cGra& game, cUnit& defender, int x, int y, cJednostka& attacker, Mode mode = Mode::kExecute);
// A unit joins the open plan, or leaves it when it is in already (a unit in
// the plan may always leave); the plan ends with its last attacker
// (`planEnded`, when given). Refused without a plan and what joinAttack
// refuses a unit that joins.
Result toggleAttacker(cGra& game, cJednostka& unit, Mode mode = Mode::kExecute, bool* planEnded = nullptr);
// The battle planned: the defender, its hex and the attackers by direction
// (null where none), as the attack's arrows show it (the computer's plans,
// which its own search built).
void planAttack(cTemp& temp, cUnit* defender, int x, int y, cJednostka* const attackers[6]);
// The plan's removal (after the battle, or an attack called off).
void clearAttackPlan(cTemp& temp, const char* sourceFile = nullptr, const char* sourceStep = nullptr);
// Whose aim a strike follows (Actor, game/computer_rules.h). The player's:
// a target his side sees in reach (the hexes his icon or button marks). The
// computer's: the hex its own search chose (its searches read units the
// other side has not seen and coasts beyond the guns' range, and stay as
// they are); the action checks the unit and what the hex itself must hold.
// A fleet's voyage towards a sea node, the fleet of the country in turn
// (the player's pick on the map, the computer's orders). Refused for a
// fleet of another country, one that has moved this turn, a node it has no
// path to, and for the player's aim a node beyond its reach this turn (the
// marks show the reach; the computer's fleet goes as far along its path as
// it reaches). At kAnyHex (tested only) the fleet alone and, for the
// player's aim, a node in its reach this turn (the fleets dialog's Move).
Result sail(cGra& game, cFleet& fleet, int nodeId, Mode mode = Mode::kExecute, Actor aim = Actor::kPlayer);
// An air strike on a hex, by an air unit or by a carrier (its planes), of
// the country in turn: the player's map click on a marked hex, the
// computer's strikes. Refused for another country's unit; for an air unit,
// what its strike icon refuses (no bomber, no action points:
// cJednostkaLotnicza::bombardRefusal) and, aimed by the player, a hex it
// cannot strike (isBombardmentTarget; the computer's: a hex of no sea zone
// in its reach at ships with an enemy's fleet); for a ship, what the fleets dialog's
// strike button refuses (cFleet::carrierStrikeRefusal) and a hex that is no
// target of its fleet (isCarrierStrikeTarget; the computer's: a hex without
// an enemy's unit). A null hex asks only whether the unit may strike at all, whether
// it has any target (the icon, the button); executed, it is refused. A
// carrier's strike of the turn is spent whatever the strike meets.
Result strikeHex(cGra& game, cUnit& attacker, cHex* hex, sCombatResultInfo* result, Mode mode = Mode::kExecute,
                 Actor aim = Actor::kPlayer);
// An air unit's attack on a unit.
void strikeUnit(cUnit& target, cUnit& attacker, cHex* hex, sCombatResultInfo& result);
// An interception of the attacker by a fighter: true when it stopped the
// attack.
bool intercept(cUnit& attacker, cUnit& interceptor, sCombatResultInfo& result);
// A strategic bombing of a city on its hex.
void bombCity(cCity& city, cUnit& bomber, cHex& hex, sCombatResultInfo& result);

// An air battle over the hex: the attacker of the country in turn against
// the defending air unit there. Refused for an attacker of another country
// and a defender of a country not at war with it; the player's aim also
// refuses what the air-fight icon refuses (no fighter, no action points:
// airFightRefusal) and a hex that is no target of the fighter
// (isAirFightTarget: an enemy air unit seen, in range). The computer's aim
// is the defender its own search chose.
Result fightInTheAir(cGra& game, cJednostkaLotnicza& defender, cUnit& attacker, cHex* hex, sCombatResultInfo& result,
                     Mode mode = Mode::kExecute, Actor aim = Actor::kPlayer);
// A nuclear bombardment of a hex by a strategic bomber of the country in
// turn (the player's icon and click, the computer's). Refused for another
// country's unit, what the nuclear icon refuses (nuclearRefusal: no
// strategic bomber, no bomb, no action points but for the computer's, no
// target) and a hex that is
// no target (isNuclearTarget; for the computer's aim, a hex at sea or
// without an enemy); a null hex as for
// strikeHex.
Result nuclearStrike(cGra& game, cJednostkaLotnicza& bomber, cHex* hex, sCombatResultInfo* result,
                     Mode mode = Mode::kExecute, Actor aim = Actor::kPlayer);
// A paratroop drop of an airborne unit of the country in turn on (x, y)
// (the unit panel's icon and the map's click, and the computer's): the
// report's text (when given) says how it went; a unit lost in the drop is
// removed from the game (it is gone when the action returns). Refused for a unit of another country,
// what the unit's rule refuses (airborneAssaultRefusal: no airborne unit,
// the action points and freeze, the supply, the turns between drops), a
// target off the map or beyond the drop range, and one a unit holds. At
// kAnyHex (tested only) the unit's rule alone; `hint` (when given) gets the
// unit panel's hint. `landed` (when given) says whether it landed. The
// computer's division is not refused for the freeze or the supply
// (game/computer_rules.h).
Result drop(cGra& game, cJednostkaLadowa& unit, int x, int y, Actor who, Mode mode = Mode::kExecute,
            std::wstring* report = nullptr, bool* landed = nullptr, std::wstring* hint = nullptr);

// ---- Removals and transfers
// A unit killed (off its hex, out of the lists and the countries' sight).
void kill(cUnit& unit);
// A fleet without ships taken off the map and freed.
void removeFleet(cFleet& fleet);
// A cargo ship's load put ashore at its node and the ship gone with it;
// false (and nothing changed) when it could not unload.
bool unloadCargo(cJednostkaMorska& ship);
// A land unit out of the game at once, lost without a battle.
void removeAndDelete(cJednostkaLadowa& unit);
// A fleet's ships of one sea zone split off into a new fleet of the game's
// list; the new fleet, or null when none of its ships is in the zone.
cFleet* splitFleet(cGra& game, cFleet& fleet, int zone);
// The computer's supply convoys: a country's first convoy dropped (refused
// when it has none), and a new one planned from one port city to another
// (refused when either is no port).
Result dropFirstConvoy(cGra& game, int countryId, Mode mode = Mode::kExecute);
Result addSupplyConvoy(cGra& game, cCity& from, cCity& to, int countryId, Mode mode = Mode::kExecute);

// ---- Marks and sight
// A mark on a hex (the computer's action shown on the map), and its removal;
// a hex left without marks leaves the map's marked list.
void mark(cHex& hex, std::uint32_t bits, int value);
void unmark(cHex& hex, std::uint32_t bits);
// The ships a country sees at a sea node (and, with `neighbours`, at its
// neighbours), as the counters show them.
void seeShipsAt(cGra& game, int nodeId, int countryId, bool neighbours);

// ---- The player's orders (the main thread, in the player's turn)
// The player's rebase of an air unit of the country in turn at once onto
// (x, y) (the unit panel's icon and the map's click). Refused for a unit of
// another country, what the unit's rule refuses (rebaseRefusal: the action
// points, the supply) and a hex that is no destination
// (rebaseTargetRefusal: the sea, a unit there, not the country's nor an
// ally's, beyond the range). At kAnyHex (tested only) the unit's rule
// alone; `hint` (when given) gets the unit panel's hint.
Result rebaseAtOnce(cGra& game, cJednostkaLotnicza& unit, int x, int y, Mode mode = Mode::kExecute,
                    std::wstring* hint = nullptr);
// The start of the player's move of `unit` to (x, y): its path, its trench
// bonus lost, the selected hex `from` left when it stands there; the move
// animation walks it on.
void startMove(cTemp& temp, cJednostka& unit, cHex& from, int x, int y);
// Two land units of the country in turn trade places (the map's Shift
// click), both left without action points. Refused for a unit of another
// country, and what the unit's swapRefusal refuses: another country's
// unit or one not next to it, an artificial harbour, a unit that acted or is
// frozen on either side.
Result swap(cGra& game, cJednostkaLadowa& unit, cJednostkaLadowa& other, Mode mode = Mode::kExecute);
// A new unit split off `unit` of the country in turn onto `target`, by the
// player's order (split_rules.h): its strength and name, a name left empty
// numbered here from the game's generator (split_rules::offeredName shows
// which). The country pays the split's cost. Refused for a unit of another
// country, what the unit's splitRefusal refuses (an air unit, its level
// above the technology, action points spent or frozen, the points, no free
// friendly neighbour, too weak, out of supply), a percentage outside the
// unit's range, and a target that is no free friendly neighbour of the
// unit. Without an order or a target the test answers for what it is given
// (the panel's icon: the unit; the dialog's OK: the unit and the order);
// the execution needs both. `hint`: the icon's text (the reason, or what
// the split costs).
Result split(cGra& game, cJednostka& unit, const sSplitOrder* order, const cHex* target, Mode mode = Mode::kExecute,
             std::wstring* hint = nullptr);
// `unit` of the country in turn merged into the neighbour `other` (a merge
// that takes the whole unit removes it). Refused for a unit of another
// country, what the unit's mergeRefusal refuses (an air unit, action points
// spent or frozen, no neighbour to take it) and an `other` that is not one
// of its merge candidates. Without `other` the test answers for the unit
// (the panel's icon); the execution needs it.
Result merge(cGra& game, cJednostka& unit, cJednostka* other, Mode mode = Mode::kExecute,
             std::wstring* hint = nullptr);
// The player's unloading of a transport of the country in turn: its cargo
// put ashore on the free friendly land hex (x, y), supplied from the ship's
// node, and the ship gone with it. Refused for a ship of another country,
// one that is no transport or carries nothing, and a hex that is no
// destination (off the map, the sea, held by a unit or by neither the
// country nor an ally, or a ship at no node).
Result unloadOnto(cGra& game, cJednostkaMorska& ship, int x, int y, Mode mode = Mode::kExecute);
// The player's landing of a ship's cargo of the country in turn on the land
// hex (x, y): a roll against the chance the ships of both sides at the node
// give (landingFailureChance) decides it. Landed, the ship goes and the
// cargo may fall in the assault; failed, the cargo stays aboard, the fleet
// counts as moved, the ship lands nothing more this turn, and the turn's
// reports and `report` (when given) say why. `landed` (when given) says
// which. Refused for a unit of another country, one no transport carries,
// a ship whose landing failed this turn, and a hex off the map or at sea;
// at kAnyHex (tested only) the unit and its ship alone (the Land button).
// The computer's rule differs: its landings (actions::land) roll no
// failure, and they do not come here.
Result landFromShip(cGra& game, cJednostkaLadowa& unit, int x, int y, Mode mode = Mode::kExecute,
                    std::wstring* report = nullptr, bool* landed = nullptr);
// A fleet's guns fired at the unit on a land hex (the player's: its
// selected ships; the computer's: all of them), the fleet of the country in
// turn. Refused for another country's fleet, what the fleets dialog's
// button refuses (cFleet::shoreBombardmentRefusal: no battleship or cruiser,
// each has fired this turn, no target) and a hex that is no target
// (isShoreBombardmentTarget: no enemy seen there, bombarded this turn,
// beyond the guns; the computer's: no enemy there, bombarded this turn); a
// null hex as for strikeHex.
Result bombardShore(cGra& game, cFleet& fleet, cHex* hex, sCombatResultInfo* result, Mode mode = Mode::kExecute,
                    Actor aim = Actor::kPlayer);
// The player's last move taken back (the unit panel's icon): the unit back
// on its hex with its action points, the hexes it took given back. Refused
// for a unit of another country, no move to take back, a unit that is not
// the one that made the last move, and a move that found an enemy.
Result undoMove(cGra& game, cUnit& unit, Mode mode = Mode::kExecute);
// The fleets dialog: the fleet's selected ships split off into a new fleet
// of the game's list (`created`), or handed to another fleet, or disbanded.
// A fleet left without ships is removed, which `emptied` says. Refused for a
// fleet or ship of another country than the one in turn and no ship
// selected; a split also for every ship of the fleet selected (the same
// fleet under a new number, its name lost); a hand-over also for a fleet
// that has moved, and a target that is the fleet itself, has moved, or lies
// at another node.
Result splitSelectedShips(cGra& game, cFleet& fleet, Mode mode = Mode::kExecute, cFleet** created = nullptr,
                          bool* emptied = nullptr);
Result transferSelectedShips(cGra& game, cFleet& fleet, cFleet& target, Mode mode = Mode::kExecute,
                             bool* emptied = nullptr);
Result disbandShips(cGra& game, const std::vector<cJednostkaMorska*>& ships, Mode mode = Mode::kExecute);
// What the computer gives the fleet a unit boards: the port it boards at
// (a friendly port the unit stands in or beside), its order, the sea node
// it sails for and, for an invasion, the hex its unit lands on.
struct sFleetOrders {
  int portX = -1;
  int portY = -1;
  int order = fleet_order::kNone;
  int destinationNode = -1;
  int invasionX = -1;
  int invasionY = -1;
};
// The loading of a land unit of the country in turn onto a new transport
// ship (with `amphibious`, a landing ship) at the friendly port it stands
// in or beside (units' boardShip), the transport or invasion points (the
// cost) paid. The player's (the unit panel's icons, no `computer`): the
// ship joins the country's transport fleet waiting at the port's sea node,
// else a new fleet, and the selection is dropped. The computer's: a new
// fleet of its own names at the port it names, given its orders. Refused
// for a unit of another country, no friendly port in or beside its hex
// with a sea node, and what the unit's sea transport refuses: the action
// points, the freeze, the points, a landing's supply.
Result loadOntoShip(cGra& game, cJednostkaLadowa& unit, bool amphibious, Mode mode = Mode::kExecute,
                    const sFleetOrders* computer = nullptr);
// The map's reconnaissance of the hex by an air unit of the country in turn
// (a land hex and, on a port, its sea zone; a sea hex's zone), and by the
// first selected carrier of its fleet that has not scouted this turn.
// Refused (nothing changed) for a unit or fleet of another country, what the
// recon icon refuses (reconRefusal: no action points, its recon of the turn
// made, nothing in range), what the fleets dialog's recon button refuses
// (cFleet::reconRefusal: no carrier selected, each has scouted, nothing in
// range), and a hex that is not the unit's target (isReconTarget); a null
// hex as for strikeHex.
Result reconByAir(cGra& game, cJednostkaLotnicza& unit, cHex* hex, sCombatResultInfo* result,
                  Mode mode = Mode::kExecute);
Result reconByShip(cGra& game, cFleet& fleet, cHex* hex, Mode mode = Mode::kExecute);
// A name the player gives his unit or ship, or his fleet, cut to the game's
// limit. Refused for one of another country than the one in turn
// (kNotOwnedUnit, kFleetNotOwned), and a name of blanks only (kNameBlank).
Result renameUnit(cGra& game, cUnit& unit, std::wstring_view name, Mode mode = Mode::kExecute);
Result renameFleet(cGra& game, cFleet& fleet, std::wstring_view name, Mode mode = Mode::kExecute);
// The player's fleet made regular or raiders (raiders search for no
// battle: they turn passive), or a regular fleet made active or passive.
// Refused for another country's fleet, a formation that is neither
// (kFleetFormationUnknown), and the activity of raiders
// (kFleetRaidersPassive).
Result setFleetFormation(cGra& game, cFleet& fleet, int formation, Mode mode = Mode::kExecute);
Result setFleetActive(cGra& game, cFleet& fleet, bool active, Mode mode = Mode::kExecute);
// The player's air unit kept out of interceptions, or let in again;
// refused for another country's unit.
Result lockOutOfInterception(cGra& game, cJednostkaLotnicza& unit, bool locked, Mode mode = Mode::kExecute);
// What the viewer sees of a unit: a deployed unit shown (6) or hidden (0),
// and what the viewing country's units around it reveal of it.
void setVisibility(cJednostka& unit, int visibility);
void updateVisibility(cJednostka& unit, int viewingCountryId);

}  // namespace actions
