#pragma once
// The actions of the turns and the impulse's end (defined in
// actions_end_of_impulse.cpp): turns, selection and sight, the hand-over,
// the impulse's jobs and bookkeeping, a country's jobs, and the events'
// effects. actions.h says what an action is.
#include <string>

#include "game/actions_shape.h"

class cCity;
class cCountry;
class cEvent;
class cGra;
class cMap;
class cSeaGraph;
class cSupplyCalculator;
class cTemp;
struct sEventEffect;
struct sReportTexts;

namespace actions {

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
// The country the screen shows after the game's end (the info panel reads
// the current country).
void viewAfterTheEnd(cTemp& temp, cCountry& viewer, const char* sourceFile = nullptr, const char* sourceStep = nullptr);
// The human country whose view of the counters the frame draws.
void rememberHumanCountry(cTemp& temp, cCountry& country);
// What happened to a human country since its last turn, told as its turn
// begins (a war declared on it, its convoys' report): the news it was told
// are taken off the game's lists.
void tellTurnStartNews(cGra& game, cCountry& country, const char* sourceFile = nullptr, const char* sourceStep = nullptr);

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
// 0..100), the strategic points are whole again, the amphibious points'
// total is those in hand (and, for a player's country, those bound in units
// aboard amphibious ships) and, with `warEconomyGrows` (a normal impulse, the first of its month), a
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
// the game; the log names the take by `sourceFile` and `sourceStep`.
void eventEffect(const sEventEffect& effect, const cEvent* event, const char* sourceFile, const char* sourceStep);

}  // namespace actions
