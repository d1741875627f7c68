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

// Runs one step of a script. The trace and the profile take the step's name
// from the call itself, so a name always stands for the member that ran.
#define VSK_AI_STEP(step, ...) (enterStep(#step __VA_OPT__(, ) __VA_ARGS__), step(__VA_ARGS__))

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
  VSK_AI_STEP(resetTurn);
  VSK_AI_STEP(doDiplomacy);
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
  VSK_AI_STEP(buildUnitLists);
  if (!game_.purchaseDisabled) {
    VSK_AI_STEP(doPurchases);
  }
  if (halted()) return;
  VSK_AI_STEP(deployLandUnits);
  VSK_AI_STEP(deployAirUnits);
  VSK_AI_STEP(deployNavalUnits);
  if (halted()) return;
  VSK_AI_STEP(buildUnitLists);
  VSK_AI_STEP(doFleetActions);
  if (halted()) return;
  VSK_AI_STEP(planSupplyConvoys);
}

void cCountryAI::runWarScript() {
  const std::wstring name = countryName();
  const auto log = [&](const char* format) { vsk::logLine(vsk::format(format, name)); };
  const auto fronts = [&] {
    VSK_AI_STEP(computeNodeStrengths);
    VSK_AI_STEP(buildFronts);
    VSK_AI_STEP(updateFrontStates);
  };
  // The limits are read from the country at each call: an earlier pass has
  // spent production points.
  const auto productionPoints = [&] { return static_cast<float>(country->productionPoints); };

  log("[AI]: %s ma wojne");
  VSK_AI_STEP(buildUnitLists);
  VSK_AI_STEP(declareWars);
  VSK_AI_STEP(buildUnitLists);
  if (halted()) return;
  fronts();
  VSK_AI_STEP(assignCommanders);
  if (halted()) return;

  log("[AI]: %ls - Replacements");
  float limit = country->aiData.MaxPPPerUnitInInitialReinforcement;
  VSK_AI_STEP(reinforceAirUnits, 0.5f, limit);
  limit = country->aiData.MaxPPPerUnitInInitialReinforcement;
  VSK_AI_STEP(reinforceLandUnits, 0.5f, limit);
  VSK_AI_STEP(repairShips);
  limit = productionPoints();
  VSK_AI_STEP(reinforceLandUnits, 0.5f, limit);
  if (halted()) return;

  VSK_AI_STEP(savePoorlyDefendedFronts);
  VSK_AI_STEP(patchFronts);
  if (halted()) return;

  log("[AI]: %ls - Rebasing air units");
  VSK_AI_STEP(rebaseAirUnits);
  VSK_AI_STEP(applyScenarioRules);
  if (halted()) return;

  if (!game_.purchaseDisabled) {
    VSK_AI_STEP(doPurchases);
  }
  log("[AI]: %ls - Deploying new units");
  VSK_AI_STEP(deployLandUnits);
  VSK_AI_STEP(deployAirUnits);
  VSK_AI_STEP(deployNavalUnits);
  if (halted()) return;

  log("[AI]: %ls - Air fights");
  VSK_AI_STEP(airFights);
  if (halted()) return;
  VSK_AI_STEP(attackFromSeveralSides);
  if (halted()) return;
  VSK_AI_STEP(attackFromOneSide);
  if (halted()) return;

  log("[AI]: %ls - Checking the state of fronts (before operational planning)");
  fronts();
  if (hasWeakFront()) {
    log("[AI]: %ls - Calculating line of defence...");
    VSK_AI_STEP(computeLineOfDefence);
  }
  if (halted()) return;

  log("[AI]: %ls - Operational planning...");
  vsk::logLine(L"bu 1");
  VSK_AI_STEP(planOperations);
  vsk::logLine(L"bu 2");
  VSK_AI_STEP(buildUpForcesForTargets);
  if (halted()) return;
  vsk::logLine(L"bu 3");
  VSK_AI_STEP(tacticalBomberStrikes);
  if (halted()) return;
  vsk::logLine(L"bu 4");
  VSK_AI_STEP(antiShipStrikes);
  if (halted()) return;
  vsk::logLine(L"bu 5");
  VSK_AI_STEP(planSeaInvasion);
  vsk::logLine(L"bu 6");
  if (halted()) return;

  log("[AI]: %ls - Executing operational moves...");
  VSK_AI_STEP(executeOperationalMoves);
  if (halted()) return;

  log("[AI]: %ls - Planning sea transport of units to front...");
  if (country->aiData.TransportsUnitsToFrontsBySea) {
    VSK_AI_STEP(transportUnitsToFronts);
  }
  if (halted()) return;

  vsk::logLine(L"Strategic bombardments");
  VSK_AI_STEP(strategicBombing);
  if (halted()) return;
  vsk::logLine(L"Paratroops actions");
  VSK_AI_STEP(paratroopDrops);
  if (halted()) return;

  vsk::logLine(L"Fleets actions");
  VSK_AI_STEP(doFleetActions);
  if (halted()) return;
  if (VSK_AI_STEP(retargetIdleUnits)) {
    VSK_AI_STEP(executeOperationalMoves);
  }
  if (halted()) return;

  VSK_AI_STEP(nuclearStrike);
  if (halted()) return;

  vsk::logLine(L"Convoys actions");
  VSK_AI_STEP(planSupplyConvoys);
  if (halted()) return;

  vsk::logLine(L"Units reinforce");
  limit = productionPoints();
  VSK_AI_STEP(reinforceAirUnits, 0.98f, limit);
  limit = productionPoints();
  VSK_AI_STEP(reinforceLandUnits, 0.98f, limit);
}

#undef VSK_AI_STEP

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
