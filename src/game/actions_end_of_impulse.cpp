// The actions of the turns and the impulse's end: a turn begun, the
// selection and fog, the hand-over between players, the impulse's jobs.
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
  if (range == 0) return;
  const vsk::GameAction action("fog");
  temp.discoverHexesInRange(x, y, range, value);
}

// ---- The hand-over

void showMapTo(cTemp& temp, cCountry* viewer) {
  const vsk::GameAction action("show the map");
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
  temp.lastHumanCountry = &country;
}

void showHumanTurn(cGra& game, cCountry& country, bool banner, const char* sourceFile, int sourceLine) {
  const vsk::GameAction action("hand over", sourceFile, sourceLine);
  game.showUnitsReadyIndicator(game.countryHasReadyUnits(country.id));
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
  if (month < 0 || month > 11) return;
  const vsk::GameAction action("weather");
  map.rollWeather(month);
}

void repairPorts(cSeaGraph& graph) {
  const vsk::GameAction action("repair the ports");
  for (sWezelGrafuMorz& n : graph.nodes())
    if (n.isPort() && n.sizeCurrent < n.sizeMax) ++n.sizeCurrent;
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
  if (!country.isActive || !country.hasLostAllCities()) return false;
  const vsk::GameAction action("surrender");
  country.surrender(report);
  return true;
}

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
  country.addDiplomaticPoints(country.dpGrowthPerMonth);
  country.doMonthlyResearch(report);
}

void clearEventEffects(cGra& game) {
  // The unit panel reads the effectiveness.
  const vsk::GameAction action("event effectiveness");
  vsk::logLine(L"Zeruje efektywnosci z eventu dla jedn ladowych");
  for (cJednostkaLadowa* u : game.landUnits) u->eventsEffect = 0;
}

}  // namespace actions
