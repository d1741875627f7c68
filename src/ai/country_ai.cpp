#include "ai/country_ai.h"

#include "ai/ai_memory.h"

#include "core/format.h"
#include "core/text.h"
#include "core/fatal.h"
#include "core/stop_request.h"
#include "game/ai_thread.h"
#include "game/gra.h"
#include "world/city.h"
#include "world/country/country.h"

namespace {

bool halted() { return vsk::workerStopRequested(); }

}  // namespace

std::wstring cCountryAI::countryName() const { return country ? country->getLocalizedName() : std::wstring(); }

void cCountryAI::enterStep(const char* name) {
  if (stepTrace) stepTrace->emplace_back(name);
  if (stepProfile) {
    closeProfiledStep();
    profiledStep_ = name;
  }
}

void cCountryAI::enterStep(const char* name, float ratio, float limit) {
  if (stepTrace) stepTrace->push_back(vsk::toUtf8(vsk::format("%hs %g %g", name, ratio, limit)));
  if (stepProfile) {
    closeProfiledStep();
    profiledStep_ = name;
  }
}

void cCountryAI::closeProfiledStep() {
  const auto now = std::chrono::steady_clock::now();
  if (stepProfile && !profiledStep_.empty())
    (*stepProfile)[profiledStep_ + " " + vsk::toUtf8(countryName())] +=
        std::chrono::duration<double, std::milli>(now - profiledSince_).count();
  profiledStep_.clear();
  profiledSince_ = now;
}

void cCountryAI::resetTurn() {
  for (cCity* city : game_.cities) city->attackAllowed = true;
  if (!country) return;
  for (cCity* city : country->aiData.DoNotAttackCities)
    if (city) city->attackAllowed = false;
}

void cCountryAI::doTurn() {
  country = game_.temp.currentCountry;
  if (!country) return;
  const std::wstring line = vsk::format("[AI] %ls: NEW TURN", countryName());
  game_.temp.setStatusText(line);
  vsk::logLine(line);
  enterStep("resetTurn");
  resetTurn();
  enterStep("doDiplomacy");
  doDiplomacy();
  // The script is chosen once: a war declared in the diplomacy step counts,
  // one declared later in the turn does not.
  if (!halted()) {
    if (country->isAtWarWithAnyone())
      runWarScript();
    else
      runPeaceScript();
  }
  if (stepProfile) closeProfiledStep();
  vsk::logLine(L"[AI]: Ending turn");
}

void cCountryAI::runPeaceScript() {
  vsk::logLine(vsk::format("[AI]: %s nie ma wojny", countryName()));
  enterStep("buildUnitLists");
  buildUnitLists();
  if (!game_.purchaseDisabled) {
    enterStep("doPurchases");
    doPurchases();
  }
  if (halted()) return;
  enterStep("deployLandUnits");
  deployLandUnits();
  enterStep("deployAirUnits");
  deployAirUnits();
  enterStep("deployNavalUnits");
  deployNavalUnits();
  if (halted()) return;
  enterStep("buildUnitLists");
  buildUnitLists();
  enterStep("doFleetActions");
  doFleetActions();
  if (halted()) return;
  enterStep("planSupplyConvoys");
  planSupplyConvoys();
}

void cCountryAI::runWarScript() {
  const std::wstring name = countryName();
  const auto log = [&](const char* format) { vsk::logLine(vsk::format(format, name)); };
  const auto fronts = [&] {
    enterStep("computeNodeStrengths");
    computeNodeStrengths();
    enterStep("buildFronts");
    buildFronts();
    enterStep("updateFrontStates");
    updateFrontStates();
  };
  // The limits are read from the country at each call: an earlier pass has
  // spent production points.
  const auto productionPoints = [&] { return static_cast<float>(country->productionPoints); };

  log("[AI]: %s ma wojne");
  enterStep("buildUnitLists");
  buildUnitLists();
  enterStep("declareWars");
  declareWars();
  enterStep("buildUnitLists");
  buildUnitLists();
  if (halted()) return;
  fronts();
  enterStep("assignCommanders");
  assignCommanders();
  if (halted()) return;

  log("[AI]: %ls - Replacements");
  float limit = country->aiData.MaxPPPerUnitInInitialReinforcement;
  enterStep("reinforceAirUnits", 0.5f, limit);
  reinforceAirUnits(0.5f, limit);
  limit = country->aiData.MaxPPPerUnitInInitialReinforcement;
  enterStep("reinforceLandUnits", 0.5f, limit);
  reinforceLandUnits(0.5f, limit);
  enterStep("repairShips");
  repairShips();
  limit = productionPoints();
  enterStep("reinforceLandUnits", 0.5f, limit);
  reinforceLandUnits(0.5f, limit);
  if (halted()) return;

  enterStep("savePoorlyDefendedFronts");
  savePoorlyDefendedFronts();
  enterStep("patchFronts");
  patchFronts();
  if (halted()) return;

  log("[AI]: %ls - Rebasing air units");
  enterStep("rebaseAirUnits");
  rebaseAirUnits();
  enterStep("applyScenarioRules");
  applyScenarioRules();
  if (halted()) return;

  if (!game_.purchaseDisabled) {
    enterStep("doPurchases");
    doPurchases();
  }
  log("[AI]: %ls - Deploying new units");
  enterStep("deployLandUnits");
  deployLandUnits();
  enterStep("deployAirUnits");
  deployAirUnits();
  enterStep("deployNavalUnits");
  deployNavalUnits();
  if (halted()) return;

  log("[AI]: %ls - Air fights");
  enterStep("airFights");
  airFights();
  if (halted()) return;
  enterStep("attackFromSeveralSides");
  attackFromSeveralSides();
  if (halted()) return;
  enterStep("attackFromOneSide");
  attackFromOneSide();
  if (halted()) return;

  log("[AI]: %ls - Checking the state of fronts (before operational planning)");
  fronts();
  if (hasWeakFront()) {
    log("[AI]: %ls - Calculating line of defence...");
    enterStep("computeLineOfDefence");
    computeLineOfDefence();
  }
  if (halted()) return;

  log("[AI]: %ls - Operational planning...");
  vsk::logLine(L"bu 1");
  enterStep("planOperations");
  planOperations();
  vsk::logLine(L"bu 2");
  enterStep("buildUpForcesForTargets");
  buildUpForcesForTargets();
  if (halted()) return;
  vsk::logLine(L"bu 3");
  enterStep("tacticalBomberStrikes");
  tacticalBomberStrikes();
  if (halted()) return;
  vsk::logLine(L"bu 4");
  enterStep("antiShipStrikes");
  antiShipStrikes();
  if (halted()) return;
  vsk::logLine(L"bu 5");
  enterStep("planSeaInvasion");
  planSeaInvasion();
  vsk::logLine(L"bu 6");
  if (halted()) return;

  log("[AI]: %ls - Executing operational moves...");
  enterStep("executeOperationalMoves");
  executeOperationalMoves();
  if (halted()) return;

  log("[AI]: %ls - Planning sea transport of units to front...");
  if (country->aiData.TransportsUnitsToFrontsBySea) {
    enterStep("transportUnitsToFronts");
    transportUnitsToFronts();
  }
  if (halted()) return;

  vsk::logLine(L"Strategic bombardments");
  enterStep("strategicBombing");
  strategicBombing();
  if (halted()) return;
  vsk::logLine(L"Paratroops actions");
  enterStep("paratroopDrops");
  paratroopDrops();
  if (halted()) return;

  vsk::logLine(L"Fleets actions");
  enterStep("doFleetActions");
  doFleetActions();
  if (halted()) return;
  enterStep("retargetIdleUnits");
  if (retargetIdleUnits()) {
    enterStep("executeOperationalMoves");
    executeOperationalMoves();
  }
  if (halted()) return;

  enterStep("nuclearStrike");
  nuclearStrike();
  if (halted()) return;

  vsk::logLine(L"Convoys actions");
  enterStep("planSupplyConvoys");
  planSupplyConvoys();
  if (halted()) return;

  vsk::logLine(L"Units reinforce");
  limit = productionPoints();
  enterStep("reinforceAirUnits", 0.98f, limit);
  reinforceAirUnits(0.98f, limit);
  limit = productionPoints();
  enterStep("reinforceLandUnits", 0.98f, limit);
  reinforceLandUnits(0.98f, limit);
}

// ---------------------------------------------------------------------------
// The game's hooks

namespace {

cCountryAI* createPlayer(cGra& game, cCountry* country) { return new cCountryAI(game, country); }
void playTurn(cGra& /*game*/, cCountryAI& player) { player.doTurn(); }
void destroyPlayer(cCountryAI* player) { delete player; }

}  // namespace

void installComputerPlayers() {
  sComputerPlayerHooks& hooks = computerPlayerHooks();
  hooks.create = createPlayer;
  hooks.playTurn = playTurn;
  hooks.destroy = destroyPlayer;
  hooks.memoryText = aiMemoryFileText;
  hooks.readMemory = readAIMemory;
}
