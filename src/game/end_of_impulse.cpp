// The end of an impulse: weather, entrenchment, repairs, the country jobs,
// the events and the game-over test, supply, the refresh of every unit and
// fleet, the country values, the sea battles and the calendar. Each step
// that changes the game is an action (game/actions.h) or calls them.
#include <algorithm>
#include <string>

#include "core/fatal.h"
#include "core/format.h"
#include "core/textbase.h"
#include "framework/game_lock.h"
#include "framework/random.h"
#include "framework/settings.h"
#include "game/actions.h"
#include "game/gra.h"
#include "platform/presentation.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/sea_graph.h"

namespace {

void clearSpotting(cUnit* u) {
  if (u->visibility == 1 || u->visibility == 3 || u->visibility == 5) u->visibility = 0;
}

std::wstring impulseEndText(const char* key) { return textBase().getText(key); }

// 3.
void rollTheWeather(cGra& game) {
  vsk::logLine(L"Losuje pogode");
  if (game.map) actions::rollWeather(*game.map, game.date.month() - 1);
}

// 8. Each node shares its best admiral as well.
void repairThePorts(cGra& game) {
  vsk::logLine(L"Odbudowuje zniszczenia z portow");
  actions::repairPorts(game.seaGraph);
}

// 11. With the automatic convoys' setting on.
void convoyHumanIsolatedCities(cGra& game) {
  if (!vsk::settings().autoConvoys) return;
  for (cCountry* c : game.countries)
    if (c->isActive && c->isHumanControlled()) actions::connectIsolatedCities(*c);
}

// 12. Each job takes its own actions; the events' and the game-over's boxes
// wait for the player outside them. What the computer players declared during
// their turns is read before what the impulse's end makes of it (a siege, a
// surrender).
void runCountryJobsAndEvents(cGra& game) {
  if (game.eventsOwner) game.eventsOwner->showQueuedMessages(game);
  game.checkSurrenders();
  game.checkSieges();
  game.calculateProduction();
  game.calculateUpkeep();
  game.calculateResearch();
  game.checkEvents();
  if (game.pbemGame)
    game.checkGameOverPBEM();
  else
    game.checkGameOver();
}

// 26. The battles wait for the main thread's screen, outside any action.
void fightTheSeaBattles(cGra& game) {
  vsk::logLine(L"Rozgrywam bitwy morskie");
  game.temp.setStatusText(impulseEndText("statusbar_hint_determining_sea_battles"));
  game.writeGameStateLogged(game_state::kSeaBattlePhase);
  actions::fightSeaBattles();
  if (game.getGameState() == game_state::kSeaBattlePhase) game.writeGameStateLogged(game_state::kEndOfTurn);
}

// 29.
void showTheImpulseEnded(cGra& game) {
  game.temp.setStatusText(L"");
  vsk::presentation().refreshResources();
  vsk::logLine(L"Koniec impulsu wykonany");
}

}  // namespace

bool cGra::isFirstImpulseOfMonth() const { return date.impulse() == 1; }

// 19-22: every unit and fleet made ready for the next impulse (one action:
// the drawing never sees a unit half refreshed).
void cGra::refreshUnitsForNextImpulse() {
  // 19. No commander is given or taken before 20 ends.
  const cCommandersByCountry leaders(landUnits);
  vsk::logLine(L"Refreshuje wspolczynniki dla jednostek ladowych");
  for (cJednostkaLadowa* u : landUnits) {
    if (u->freezeTime < 10000) u->freezeTime = std::max(0, u->freezeTime - 1);
    u->shoreBombardmentEffect = 0;
    u->airStrikeEffect = 0;
    u->resetActionPoints();
    u->findCommanderInRange(leaders);
    u->updateEffectiveness();
    u->attacked = u->wasAttacked = u->enemySpotted = false;
    clearSpotting(u);
  }
  // 20.
  vsk::logLine(L"Refreshuje wspolczynniki dla jednostek lotniczych");
  for (cJednostkaLotnicza* u : airUnits) {
    u->resetActionPoints();
    u->findCommanderInRange(leaders);
    u->updateEffectiveness();
    u->attacked = u->wasAttacked = u->enemySpotted = false;
    u->reconDone = false;
    clearSpotting(u);
  }
  // 21.
  vsk::logLine(L"Refreshuje wspolczynniki dla jednostek morskich");
  for (cJednostkaMorska* u : navalUnits) {
    u->shoreBombardmentDone = u->airstrikeDone = u->reconDone = u->landingFailed = false;
    u->canBeRepaired = true;
    if (u->fleet && seaGraph.isValidId(u->fleet->seaNodeId) && seaGraph.node(u->fleet->seaNodeId).isPort())
      u->lastTurnInPort = turnCounter + 1;
    const cCountry* owner = getCountry(u->countryId);
    if (owner && !owner->isHumanControlled() && turnCounter - u->lastTurnInPort > 20 &&
        vsk::randomInt(0, 100) >= 60)
      u->lastTurnInPort = turnCounter - vsk::randomInt(2, 5);
  }
  // 22.
  vsk::logLine(L"Refreshuje wspolczynniki dla flot");
  for (cFleet* f : fleets) f->hasMoved = false;
}

void cGra::endOfImpulse(bool normal) {
  vsk::logLine(L"Zaczynam wykonywanie konca impulsu");
  temp.setStatusText(impulseEndText("end_of_turn"));  // 1
  actions::countDownHarbours(*this);                 // 2, in a new month
  rollTheWeather(*this);                             // 3
  actions::entrench(*this);                          // 4
  actions::commandersReachHeadquarters(*this);       // 5
  actions::clearTurnFlags(*this);                    // 6
  actions::rebuildBombedProduction(*this);           // 7
  repairThePorts(*this);                             // 8
  actions::countArmySizes(*this);                    // 9
  if (normal) {
    // 10. The events' effectiveness is set to 0 at the dummy country's
    // event check (cGra::checkEventsOfDummyTurn), before the checks that
    // give the next impulse's: cleared here, what the dummy's check gave
    // would never reach a battle.
    convoyHumanIsolatedCities(*this);  // 11
    runCountryJobsAndEvents(*this);    // 12
    if (gameOver) return;              // 13
    if (map) actions::repairRailroads(*map);  // 14 (logs its own line)
  }
  actions::supplyForNextImpulse(*this);  // 15: the counters show the supply the units get
  actions::supplyUnitsAboard(*this);     // 16
  if (map) actions::absorbUnsuppliedHexes(*map);  // 17
  if (normal) actions::keepConvoyResults(*this);  // 18
  actions::refreshUnits(*this);                   // 19-22
  if (normal) actions::shortenProductionTimes(*this);  // 23
  actions::forgetSpottedUnits(*this);                  // 24
  actions::renewCountryValues(*this, normal && isFirstImpulseOfMonth());  // 25
  if (normal) fightTheSeaBattles(*this);  // 26
  actions::nextImpulse(*this);            // 27-28
  showTheImpulseEnded(*this);             // 29
}
