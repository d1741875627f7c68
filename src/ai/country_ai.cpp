/*
 * Plays one country's turn as a script of named steps, run one after another on the state held by
 * the game and the country. doTurn clears the per-turn marks, runs diplomacy, then takes either
 * the short peace script or the war script, whose phases each return false to end the script
 * early. A stop request is polled between steps, so a step that has begun is left to return by
 * itself. Each step passes through enterStep, which feeds the optional trace and profile. The game
 * reaches all this through the hooks installed at the end.
 */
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

// A step's time is booked when the next one is entered, so logging and checks between two steps
// count towards the earlier one.
void cCountryAI::enterStep(const char* name) {
  if (stepTrace) stepTrace->emplace_back(name);
  if (stepProfile) {
    closeProfiledStep();
    profiledStep_ = name;
  }
}

// Only the trace gets the numbers, for example "reinforceAirUnits 0.5 40". The profile keeps the
// bare name, so passes with different limits add up under one key.
void cCountryAI::enterStep(const char* name, float ratio, float limit) {
  if (stepTrace) stepTrace->push_back(vsk::toUtf8(vsk::format("%hs %g %g", name, ratio, limit)));
  if (stepProfile) {
    closeProfiledStep();
    profiledStep_ = name;
  }
}

// Adds the time since the last close to the entry for step and country, so a step run twice in a
// turn shows the sum. With no step open it only restarts the clock, which is what happens at the
// first step of a turn.
void cCountryAI::closeProfiledStep() {
  const auto now = std::chrono::steady_clock::now();
  if (stepProfile && !profiledStep_.empty())
    (*stepProfile)[profiledStep_ + " " + vsk::toUtf8(countryName())] +=
        std::chrono::duration<double, std::milli>(now - profiledSince_).count();
  // Clearing the name keeps a second close from booking the same step again.
  profiledStep_.clear();
  profiledSince_ = now;
}

// Every city is allowed first and the country's exceptions are taken out after; in the reverse
// order the general reset would wipe them.
void cCountryAI::resetTurn() {
  for (cCity* city : game_.cities) city->attackAllowed = true;
  if (!country) return;
  for (cCity* city : country->aiData.DoNotAttackCities)
    if (city) city->attackAllowed = false;
}

void cCountryAI::doTurn() {
  // The country is taken anew from the game each turn, and all later steps work for it.
  country = game_.temp.currentCountry;
  if (!country) return;
  // The status line reads as at a human turn's start; the log keeps its own.
  game_.temp.showNewTurnLine();
  vsk::logFormat("[AI] %ls: NEW TURN", countryName());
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
  // No further step follows to close the last one, so it is booked here, also after a halted turn.
  if (stepProfile) closeProfiledStep();
  vsk::logLine(L"[AI]: Ending turn");
}

void cCountryAI::runPeaceScript() {
  vsk::logFormat("[AI]: %s nie ma wojny", countryName());
  VSK_AI_STEP(buildUnitLists);
  if (!game_.purchaseDisabled) {
    VSK_AI_STEP(doPurchases);
  }
  if (halted()) return;
  VSK_AI_STEP(deployLandUnits);
  VSK_AI_STEP(deployAirUnits);
  VSK_AI_STEP(deployNavalUnits);
  if (halted()) return;
  // The lists are built again so that the fleet step starts from the state after purchases and
  // deployment.
  VSK_AI_STEP(buildUnitLists);
  VSK_AI_STEP(doFleetActions);
  if (halted()) return;
  VSK_AI_STEP(planSupplyConvoys);
}

// The order of the phases matters: each works on what the earlier ones left. The last phase
// returns nothing, as no phase depends on it.
void cCountryAI::runWarScript() {
  const std::wstring name = countryName();
  vsk::logFormat("[AI]: %s ma wojne", name);
  if (!openWarTurn()) return;
  if (!reinforceAtTurnStart(name)) return;
  if (!holdFronts()) return;
  if (!rebaseAirUnitsAndApplyRules(name)) return;
  if (!purchaseAndDeploy(name)) return;
  if (!fightAndAttack(name)) return;
  if (!checkFrontsBeforePlanning(name)) return;
  if (!planOperationalTurn(name)) return;
  if (!executeOperationsAndTransports(name)) return;
  if (!strikeSailAndSupply()) return;
  reinforceAtTurnEnd();
}

// Runs at the start of the war turn and again before planning, as the fights in between can change
// the picture.
void cCountryAI::assessFronts() {
  VSK_AI_STEP(computeNodeStrengths);
  VSK_AI_STEP(buildFronts);
  VSK_AI_STEP(updateFrontStates);
}

bool cCountryAI::openWarTurn() {
  VSK_AI_STEP(buildUnitLists);
  VSK_AI_STEP(declareWars);
  VSK_AI_STEP(buildUnitLists);
  if (halted()) return false;
  assessFronts();
  VSK_AI_STEP(assignCommanders);
  return !halted();
}

// The limits are read from the country at each call: an earlier pass has
// spent production points.
bool cCountryAI::reinforceAtTurnStart(const std::wstring& name) {
  vsk::logFormat("[AI]: %ls - Replacements", name);
  // The step macro expands its arguments twice, for the trace and for the call; a local gives both
  // the same value.
  float limit = country->aiData.MaxPPPerUnitInInitialReinforcement;
  VSK_AI_STEP(reinforceAirUnits, 0.5f, limit);
  limit = country->aiData.MaxPPPerUnitInInitialReinforcement;
  VSK_AI_STEP(reinforceLandUnits, 0.5f, limit);
  VSK_AI_STEP(repairShips);
  // The second land pass drops the per-unit cap: its limit is all the production points left after
  // the capped passes and the repairs.
  limit = static_cast<float>(country->productionPoints);
  VSK_AI_STEP(reinforceLandUnits, 0.5f, limit);
  return !halted();
}

bool cCountryAI::holdFronts() {
  VSK_AI_STEP(savePoorlyDefendedFronts);
  VSK_AI_STEP(patchFronts);
  return !halted();
}

bool cCountryAI::rebaseAirUnitsAndApplyRules(const std::wstring& name) {
  vsk::logFormat("[AI]: %ls - Rebasing air units", name);
  VSK_AI_STEP(rebaseAirUnits);
  VSK_AI_STEP(applyScenarioRules);
  return !halted();
}

bool cCountryAI::purchaseAndDeploy(const std::wstring& name) {
  // Only buying depends on the switch; deployment runs either way.
  if (!game_.purchaseDisabled) {
    VSK_AI_STEP(doPurchases);
  }
  vsk::logFormat("[AI]: %ls - Deploying new units", name);
  VSK_AI_STEP(deployLandUnits);
  VSK_AI_STEP(deployAirUnits);
  VSK_AI_STEP(deployNavalUnits);
  return !halted();
}

bool cCountryAI::fightAndAttack(const std::wstring& name) {
  vsk::logFormat("[AI]: %ls - Air fights", name);
  VSK_AI_STEP(airFights);
  if (halted()) return false;
  VSK_AI_STEP(attackFromSeveralSides);
  if (halted()) return false;
  VSK_AI_STEP(attackFromOneSide);
  return !halted();
}

bool cCountryAI::checkFrontsBeforePlanning(const std::wstring& name) {
  vsk::logFormat("[AI]: %ls - Checking the state of fronts (before operational planning)", name);
  assessFronts();
  if (hasWeakFront()) {
    vsk::logFormat("[AI]: %ls - Calculating line of defence...", name);
    VSK_AI_STEP(computeLineOfDefence);
  }
  return !halted();
}

bool cCountryAI::planOperationalTurn(const std::wstring& name) {
  vsk::logFormat("[AI]: %ls - Operational planning...", name);
  // The numbered lines mark progress: if the log ends at "bu 3", the turn got as far as the
  // tactical bombers.
  vsk::logLine(L"bu 1");
  VSK_AI_STEP(planOperations);
  vsk::logLine(L"bu 2");
  VSK_AI_STEP(buildUpForcesForTargets);
  if (halted()) return false;
  vsk::logLine(L"bu 3");
  VSK_AI_STEP(tacticalBomberStrikes);
  if (halted()) return false;
  vsk::logLine(L"bu 4");
  VSK_AI_STEP(antiShipStrikes);
  if (halted()) return false;
  vsk::logLine(L"bu 5");
  VSK_AI_STEP(planSeaInvasion);
  vsk::logLine(L"bu 6");
  return !halted();
}

bool cCountryAI::executeOperationsAndTransports(const std::wstring& name) {
  vsk::logFormat("[AI]: %ls - Executing operational moves...", name);
  VSK_AI_STEP(executeOperationalMoves);
  if (halted()) return false;
  vsk::logFormat("[AI]: %ls - Planning sea transport of units to front...", name);
  if (country->aiData.TransportsUnitsToFrontsBySea) {
    VSK_AI_STEP(transportUnitsToFronts);
  }
  return !halted();
}

// Strategic bombing, paratroops, the fleets, the idle units' new targets,
// the nuclear strike and the supply convoys.
bool cCountryAI::strikeSailAndSupply() {
  vsk::logLine(L"Strategic bombardments");
  VSK_AI_STEP(strategicBombing);
  if (halted()) return false;
  vsk::logLine(L"Paratroops actions");
  VSK_AI_STEP(paratroopDrops);
  if (halted()) return false;
  vsk::logLine(L"Fleets actions");
  VSK_AI_STEP(doFleetActions);
  if (halted()) return false;
  // The macro is a comma expression, so its value is the step's own result. The moves are executed
  // a second time only if the step reports true.
  if (VSK_AI_STEP(retargetIdleUnits)) {
    VSK_AI_STEP(executeOperationalMoves);
  }
  if (halted()) return false;
  VSK_AI_STEP(nuclearStrike);
  if (halted()) return false;
  vsk::logLine(L"Convoys actions");
  VSK_AI_STEP(planSupplyConvoys);
  return !halted();
}

void cCountryAI::reinforceAtTurnEnd() {
  vsk::logLine(L"Units reinforce");
  // Air units draw first. With 40 points of which they spend 15, the land pass gets a limit of 25.
  float limit = static_cast<float>(country->productionPoints);
  VSK_AI_STEP(reinforceAirUnits, 0.98f, limit);
  limit = static_cast<float>(country->productionPoints);
  VSK_AI_STEP(reinforceLandUnits, 0.98f, limit);
}

#undef VSK_AI_STEP

// ---------------------------------------------------------------------------
// The game's hooks

namespace {

// The player made here is owned by the caller and must go back through destroyPlayer, which pairs
// the new with its delete.
cCountryAI* createPlayer(cGra& game, cCountry* country) { return new cCountryAI(game, country); }
void playTurn(cGra& /*game*/, cCountryAI& player) { player.doTurn(); }
void destroyPlayer(cCountryAI* player) { delete player; }

}  // namespace

void installComputerPlayers() {
  // Bound by reference, so the assignments reach the shared hooks; a copy would be lost on return.
  sComputerPlayerHooks& hooks = computerPlayerHooks();
  hooks.create = createPlayer;
  hooks.playTurn = playTurn;
  hooks.destroy = destroyPlayer;
  hooks.memoryText = aiMemoryFileText;
  hooks.readMemory = readAIMemory;
}
