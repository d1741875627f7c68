#pragma once
// The actions: every change of the state the frame draws is one of these,
// named, in this one place: the worker's (the computer players, the end of
// the impulse, the hand-over, the events) and the player's (the map's
// clicks, the panels and the dialogs), or a step of a unit's own multi-step
// action (units/unit_steps.h: a landing, a retreat, a rebase, a strategic
// move, a deployment, a removal), taken inside the action that calls it.
// Each checks what it can, holds the game lock once for its change
// (vsk::GameAction) and returns what happened; the worker writes drawn state
// nowhere else, and the lock's check says so when it does. An action given
// a source file and line logs its take and release as a named take of the
// game lock does. An action that waits (vsk::WorkerWaitsFor: a move the main
// thread animates, a pause, a dialog) sets the lock aside meanwhile and stays
// inside the action. An action called inside another takes nothing more.
// On the main thread, while the game is in its hands, the lock changes
// nothing. Defined by subject: actions_units.cpp (moves, battles, removals,
// marks, the player's unit orders), actions_economy.cpp (purchases,
// replacements, repairs, commanders, research, harbours, convoys),
// actions_diplomacy.cpp and actions_end_of_impulse.cpp (turns, fog, the
// hand-over, the impulse's jobs and its bookkeeping).
//
// Not an action, by design: the cheats dialog (a developer's tool), which
// sets a country's figures directly.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/points.h"
#include "units/unit_steps.h"

class cCity;
class cCommander;
class cCountry;
class cEvent;
class cFleet;
class cGra;
class cHex;
class cJednostka;
class cJednostkaLadowa;
class cJednostkaLotnicza;
class cJednostkaMorska;
class cKonwoj;
class cMap;
class cMulberry;
class cSeaGraph;
class cSupplyCalculator;
class cTemp;
class cUnit;
struct sCombatResultInfo;
struct sEventEffect;
struct sReportTexts;

namespace actions {

// ---- The checked actions' one shape
// An action with a button runs in two modes: kTest asks whether it would be
// done and changes nothing (the button's greyed state and its hint come from
// it), kExecute checks the same and does it when allowed. The key, the
// click and the computer call the same action.
enum class Mode { kTest, kExecute };
// Done (or, tested, would be done), or refused with the text key of the
// reason; `cost` is what it costs or would cost (production points; a
// boarding's transport or invasion points), for the hint to show.
struct Result {
  const char* refusal = nullptr;
  double cost = 0.0;
  bool done() const { return refusal == nullptr; }
  explicit operator bool() const { return done(); }
};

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
// A strategic move to the free hex (x, y), paid from the country's points;
// `between` runs after the unit left its hex and before it enters the new
// one.
void moveStrategically(cUnit& unit, int x, int y, const std::function<void()>& between);
// A fleet's voyage towards a sea node.
void sail(cFleet& fleet, int nodeId);
// An air unit's rebase onto (x, y).
void rebase(cJednostkaLotnicza& unit, int x, int y);

// ---- Battles and strikes
// A land unit's landing from its ship onto the coastal hex (x, y). A landing
// that takes the unit's last strength deletes it.
void land(cJednostkaLadowa& unit, int x, int y);
// The land battle of the game's attack plan (the caller clears the plan
// after it); false when no battle was fought (no plan, no defender).
bool attack(cTemp& temp, sCombatResultInfo& report);
// The battle planned: the defender, its hex and the attackers by direction
// (null where none), as the attack's arrows show it.
void planAttack(cTemp& temp, cUnit* defender, int x, int y, cJednostka* const attackers[6]);
// The plan's removal (after the battle, or an attack called off).
void clearAttackPlan(cTemp& temp, const char* sourceFile = nullptr, int sourceLine = 0);
// An air strike on a hex, and an air unit's attack on a unit.
void strikeHex(cHex& hex, cUnit& attacker, sCombatResultInfo& result);
void strikeUnit(cUnit& target, cUnit& attacker, cHex* hex, sCombatResultInfo& result);
// An interception of the attacker by a fighter: true when it stopped the
// attack.
bool intercept(cUnit& attacker, cUnit& interceptor, sCombatResultInfo& result);
// A strategic bombing of a city on its hex.
void bombCity(cCity& city, cUnit& bomber, cHex& hex, sCombatResultInfo& result);
// An air battle: the attacking air unit against the defending one over a hex.
void fightInTheAir(cJednostkaLotnicza& defender, cUnit& attacker, cHex* hex, sCombatResultInfo& result);
// A nuclear bombardment of a hex by a strategic bomber.
void nuclearStrike(cJednostkaLotnicza& bomber, cHex& hex, sCombatResultInfo& result);
// A paratroop drop on (x, y): whether it landed, and the report's text.
bool drop(cJednostkaLadowa& unit, int x, int y, std::wstring* report);

// ---- Buying, placing, repairing
// A level bought for a unit.
void buyLevel(cJednostkaLadowa& unit);
void buyLevel(cJednostkaLotnicza& unit);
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
// A country's first supply convoy dropped, and a new one planned from one
// city to another; the convoy's index, or -1 when refused.
void dropFirstConvoy(cGra& game, int countryId);
int addSupplyConvoy(cGra& game, cCity& from, cCity& to, int countryId);

// ---- Marks and sight
// A mark on a hex (the computer's action shown on the map), and its removal;
// a hex left without marks leaves the map's marked list.
void mark(cHex& hex, std::uint32_t bits, int value);
void unmark(cHex& hex, std::uint32_t bits);
// The ships a country sees at a sea node (and, with `neighbours`, at its
// neighbours), as the counters show them.
void seeShipsAt(cGra& game, int nodeId, int countryId, bool neighbours);

// ---- The player's orders (the main thread, in the player's turn)
// An air unit's rebase at once onto (x, y), off the map's other hex.
void rebaseAtOnce(cJednostkaLotnicza& unit, int x, int y);
// The start of the player's move of `unit` to (x, y): its path, its trench
// bonus lost, the selected hex `from` left when it stands there; the move
// animation walks it on.
void startMove(cTemp& temp, cJednostka& unit, cHex& from, int x, int y);
// Two own land units trade places.
void swap(cJednostkaLadowa& unit, cJednostkaLadowa& other);
// The player's strategic move to (x, y), with its sound, paid from the
// country's points.
void moveStrategically(cUnit& unit, int x, int y);
// A new unit split off `unit` onto the free hex (x, y), and `unit` merged
// into `other` (a merge that takes the whole unit removes it).
void split(cJednostka& unit, int x, int y);
void merge(cJednostka& unit, cJednostka& other);
// A ship's cargo put ashore on the friendly hex (x, y) from its node at
// (nodeX, nodeY), and the ship gone with it.
void unloadOnto(cJednostkaMorska& ship, int x, int y, int nodeX, int nodeY);
// The player's landing of a ship's cargo on the coastal hex (x, y); the
// ship goes, the cargo may fall.
void landFromShip(cJednostkaLadowa& unit, int x, int y);
// A fleet's guns fired at the unit on a land hex (the player's: its
// selected ships; the computer's: `allShips`): false when nothing was there
// to hit (no enemy, already bombarded).
bool bombardShore(cFleet& fleet, cHex& hex, sCombatResultInfo& result, bool allShips = false);
// The player's unit panel: a level bought, a division upgraded to a corps,
// the last move taken back, and a unit disbanded (its `refund` paid to
// `country`, when given).
void levelUp(cJednostka& unit);
void upgradeToCorps(cJednostkaLadowa& unit);
void undoMove(cTemp& temp, cUnit* unit);
void disband(cJednostka& unit, cCountry* country, vsk::Points refund);
// The fleets dialog: a ship repaired by one point for the turn, its price
// (the cost) paid by its country. Refused for a ship out of port, whole,
// repaired already this turn, its country short of the price, or in a port
// too small for its type.
Result repairShipForOneTurn(cGra& game, cJednostkaMorska& ship, Mode mode = Mode::kExecute);
// The fleets dialog: the fleet's selected ships split off into a new fleet
// of the game's list, or handed to another fleet, or disbanded. A fleet left
// without ships is removed, which `emptied` says; the new fleet, or null.
cFleet* splitSelectedShips(cGra& game, cFleet& fleet, bool& emptied);
void transferSelectedShips(cFleet& fleet, cFleet& target, bool& emptied);
void disbandShips(const std::vector<cJednostkaMorska*>& ships);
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
// (the cost): `harbour` on the hex and in the land units' list (a test
// needs none). Refused for a sea hex, a hex off the coast, an occupied one,
// one that is not the builder's or a friendly ally's, and a builder short
// of the price.
Result buildHarbour(cGra& game, cHex& hex, cCountry& builder, Mode mode = Mode::kExecute,
                    cMulberry* harbour = nullptr);
// What the computer gives the fleet a unit boards: the port it boards at
// (a friendly port the unit stands in or beside), its order, the sea node
// it sails for and, for an invasion, the hex its unit lands on.
struct sFleetOrders {
  int portX = -1;
  int portY = -1;
  int order = 0;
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
// (a land hex and, on a port, its sea zone; a sea hex's zone), and by a
// carrier of its fleet. Refused (false, nothing changed) for a unit of
// another country, an air unit that cannot scout (canRecon: no action
// points, its recon of the turn made), a ship that is no carrier or has
// scouted this turn, and a hex that is not the unit's target
// (isReconTarget).
bool reconByAir(cGra& game, cJednostkaLotnicza& unit, cHex& hex, sCombatResultInfo& result);
bool reconByShip(cGra& game, cJednostkaMorska& ship, cHex& hex);
// The replacements' rule, one for the dialog, the L key and the computer.
// The price of one point: land, the type's price per strength point x the
// unit's maximum strength / 100; air, the type's price; each raised by the
// level's surcharge per cent for every level above 1 (0 for a type without
// a price, the artificial harbour; a negative rule value is 0).
float replacementPrice(cJednostka& unit);
// The most points the unit may take now, the purse aside: the supply
// table's cap at its supply level and the room to its full strength. A human
// country's unit on a hex whose owner is neither its country nor an ally
// (a hex without an owner too) takes no more than the cap in enemy
// territory. A computer's air unit takes at most half the cap for a
// fighter, and strength 4 (a fighter) or 8.
int replacementLimit(const cGra& game, cJednostka& unit);
// The most points within that limit whose price the country's production
// points pay (the player's dialog offers them, his L key buys them).
int affordableReplacements(const cGra& game, cJednostka& unit);
// `points` replacement points for a unit of the country in turn: its action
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
// A name the player gives his unit or ship, or his fleet, cut to the game's
// limit. Refused (false, nothing changed) for one of another country than
// the one in turn, and a name of blanks only.
bool renameUnit(cGra& game, cUnit& unit, std::wstring_view name);
bool renameFleet(cGra& game, cFleet& fleet, std::wstring_view name);
// The player's fleet made regular or raiders (raiders search for no
// battle: they turn passive), or a regular fleet made active or passive.
// Refused (false, nothing changed) for another country's fleet, and the
// activity of raiders.
bool setFleetFormation(cGra& game, cFleet& fleet, int formation);
bool setFleetActive(cGra& game, cFleet& fleet, bool active);
// The player's air unit kept out of interceptions, or let in again;
// refused for another country's unit.
bool lockOutOfInterception(cGra& game, cJednostkaLotnicza& unit, bool locked);
// What the viewer sees of a unit: a deployed unit shown (6) or hidden (0),
// and what the viewing country's units around it reveal of it.
void setVisibility(cJednostka& unit, int visibility);
void updateVisibility(cJednostka& unit, int viewingCountryId);

// ---- Diplomacy
// Each step checks its rule (world/country/diplomacy.h's can...: the points,
// the turn's one pressure, delay or haste, the orientation) and writes into
// `text` the outcome, or why it was refused (false, nothing changed).
// The player's declaration answers its case (1..6), or 0 when refused.
int declareWar(cCountry& attacker, cCountry& target, std::wstring& text);
bool exertPressure(cCountry& actor, cCountry& target, std::wstring& text);
bool stageCoup(cCountry& actor, cCountry& target, std::wstring& text);
bool delayAllianceEntry(cCountry& country, std::wstring& text);
bool hasteAllianceEntry(cCountry& country, std::wstring& text);
// The orientation `kOrientationByChance` leaves the choice to chance: one
// of the three orientationChoices, drawn from the game's generator inside
// the action (refused for a country without choices).
bool holdElections(cCountry& country, int winningOrientation, std::wstring& text);
bool changeOrientation(cCountry& country, int newOrientation, std::wstring& text);
inline constexpr int kOrientationByChance = -1;
// The three orientations elections or a change of orientation may give a
// pro-allied (3), pro-axis (4) or pro-communist (5) country, in the order
// the player is offered them; null for any other orientation.
const int* orientationChoices(int orientation);
// The computer's declaration by its own rule: never on itself, an ally or a
// present enemy (it pays what it holds); its case, or 0 when refused.
int declareWarAsComputer(cCountry& attacker, int targetId);

// ---- Convoys (the player's)
// A supply convoy between two sea nodes; its ID, or 0 with the reason in
// `why` when refused.
int addConvoy(cGra& game, int fromNode, int toNode, int countryId, std::wstring* why);
// A convoy moved up (-1) or down (1) its country's list; false when it
// cannot go further.
bool moveConvoy(cGra& game, int countryId, int convoyId, int step);
bool deleteConvoy(cGra& game, int countryId, int convoyId);
// A convoy's cargo: its type and how much of it it carries.
void loadConvoy(cKonwoj& convoy, int type, int value);

// ---- Turns, selection and sight
// The country whose turn begins (the info panel reads it).
void beginTurn(cTemp& temp, cCountry* country);
// The country's turn played (the order passes it by until the impulse
// ends), or given back to it (a turn that could not be sent).
void markTurnPlayed(cCountry& country, bool played);
// The impulse's order starts again: no country has played.
void reopenTurnOrder(cGra& game);
// The selection dropped: no selected hex or unit, no marks, the side panels
// as the settings show them without one.
void deselect(cTemp& temp);
// The fog made again: sea hexes seen, land hexes unseen (with `all` false,
// the land hexes a country saw keep it).
void resetFog(cTemp& temp, bool all);
// The land hexes within `range` of (x, y) given the sight `value`; a range
// of 0 sees nothing.
void discoverHexes(cTemp& temp, int x, int y, int range, int value);

// ---- The hand-over (the worker's "theads" takes are named by the caller)
// The map as `viewer` sees it: its fog made again and its sight of the
// units worked out.
void showMapTo(cTemp& temp, cCountry* viewer);
// The side panels the computer turns hid shown again as they were.
void restoreSidePanels(cTemp& temp, const char* sourceFile = nullptr, int sourceLine = 0);
// The country the screen shows after the game's end (the info panel reads
// the current country).
void viewAfterTheEnd(cTemp& temp, cCountry& viewer, const char* sourceFile = nullptr, int sourceLine = 0);
// The cover between two players of one screen, for the next one.
void coverForNextPlayer(int countryId, const char* sourceFile = nullptr, int sourceLine = 0);
// The human country whose view of the counters the frame draws.
void rememberHumanCountry(cTemp& temp, cCountry& country);
// The info bar of a human turn: the ready units' mark of `country` and,
// with `banner`, the new turn's banner; then what happened to the country
// since its last turn (a war declared on it, its convoys' report).
void showHumanTurn(cGra& game, cCountry& country, bool banner, const char* sourceFile = nullptr,
                   int sourceLine = 0);
// The info bar after the game's end: no ready units' mark, the resources
// shown again.
void showTheEnd(cGra& game, const char* sourceFile = nullptr, int sourceLine = 0);
// The date label after the impulse's end.
void showDate(const char* sourceFile = nullptr, int sourceLine = 0);

// ---- The impulse's end
// The computer's move under way (game state 10) walked or watched to its
// end.
void finishComputerMove();
// The weather of `month` (0..11) rolled on the land hexes; another month
// rolls nothing.
void rollWeather(cMap& map, int month);
// Every damaged port repaired by one step, and each sea zone's best admiral
// shared with its fleets.
void repairPorts(cSeaGraph& graph);
// A human country's isolated cities given supply convoys (the automatic
// convoys' setting).
void connectIsolatedCities(cCountry& country);
void repairRailroads(cMap& map);
// The supply the units get: from the cities, then the artificial harbours,
// the ships and the air units.
void supply(cSupplyCalculator& supply);
// Hexes cut off from supply taken by the side around them.
void absorbUnsuppliedHexes(cMap& map);
// Every unit and fleet made ready for the next impulse.
void refreshUnits(cGra& game);
// The sea battles of every contested sea zone.
void fightSeaBattles();

// ---- The impulse's bookkeeping (cGra::endOfImpulse's steps, in its order)
// Each logs its step's line. A new month: every artificial harbour one month
// shorter, the spent ones removed once all are counted; false (nothing
// changed) when the game's month is counted already.
bool countDownHarbours(cGra& game);
// The land units' trench bonuses: one more for a unit that held its ground
// (no points to spend and its special move unused, or none of them spent),
// none for one that left its hex, never beyond its country's maximum; each
// unit's last place is where it stands.
void entrench(cGra& game);
// The commanders on their way reach their headquarters, free for a command.
void commandersReachHeadquarters(cGra& game);
// The active countries' turn and once-per-impulse diplomacy flags cleared.
void clearTurnFlags(cGra& game);
// One production point rebuilt in each bombed city.
void rebuildBombedProduction(cGra& game);
// The active countries' army sizes counted for their upkeep.
void countArmySizes(cGra& game);
// The sea zones' convoy records moved on an impulse and, on a map, the
// supply the units get (supply above).
void supplyForNextImpulse(cGra& game);
// The land units aboard a cargo ship lack no supply.
void supplyUnitsAboard(cGra& game);
// The impulse's convoy results kept for the players who read them at the
// start of their next turn.
void keepConvoyResults(cGra& game);
// The units bought come one impulse nearer to their arrival.
void shortenProductionTimes(cGra& game);
// The countries forget the enemy units they saw for the impulse.
void forgetSpottedUnits(cGra& game);
// The active countries' values for the next impulse: unrest falls (kept in
// 0..100), the strategic and amphibious points are whole again and,
// with `warEconomyGrows` (a normal impulse, the first of its month), a
// country at war's war economy grows.
void renewCountryValues(cGra& game, bool warEconomyGrows);
// The turns left and the turn counter moved on, and the date to the next
// impulse.
void nextImpulse(cGra& game);

// ---- A country's jobs of the impulse's end, each with its report
// An active country that lost all its cities surrenders; false for any
// other country.
bool surrender(cCountry& country, sReportTexts& report);
// A besieged city's siege resolved; false when it is not besieged.
bool resolveSiege(cCity& city, std::wstring& outcome);
void collectProduction(cCountry& country, sReportTexts& report);
void payUpkeep(cCountry& country, sReportTexts& report);
// The month's diplomatic points and research.
void researchMonthly(cCountry& country, sReportTexts& report);
// The land units' effectiveness given by events cleared, before the events
// give the next impulse's.
void clearEventEffects(cGra& game);

// ---- Events
// An event's effect, one action as a whole (its method may change anything
// an event can). Defined with the effects (events/event_effects.cpp), over
// the game; the log names the take by `sourceFile` and `sourceLine`.
void eventEffect(const sEventEffect& effect, const cEvent* event, const char* sourceFile, int sourceLine);

}  // namespace actions
