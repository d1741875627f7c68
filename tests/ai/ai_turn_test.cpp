// The turn script: the steps of a country at war and at peace in their
// order, the purchases a scenario disables, the replacement limits, the
// turn's reset and a stop between two steps.
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/ai_world.h"
#include "core/stop_request.h"
#include "core/text.h"
#include "framework/random.h"

namespace ai_test {
namespace {

// Plays single computer turns on a small map of three countries and checks what they leave behind:
// the trace of step names, the log and the city flags. TurnWorld's constructor seeds the random
// numbers, starts the war and points every AI at the one shared trace; play() empties trace and
// log, makes the country current and runs doTurn(). A test's own settings therefore go between
// construction and play(). The expected steps are spelled out in full, so a change to the script's
// order has to be made here as well. The last test plays no turn and checks isShown() alone.
struct TurnWorld : AiWorld {
  // 1 and 2 at war; 3 at peace with everybody.
  TurnWorld() : AiWorld("p1 p1 p2\np3 p3 p2\n", {5, 4, 0}) {
    // The script's choices draw random numbers: the same draws whatever ran before.
    vsk::seedRandom(1);
    war(1, 2);
    for (int id = 1; id <= 3; ++id) {
      // The figure comes back in kWarSteps, as in "reinforceLandUnits 0.5 123", so the two have to
      // change together.
      country(id).productionPoints = 123.0;
      // The AI keeps the address of this object's trace, so a TurnWorld has to stay where it was
      // built. The member is declared further down but already exists when the constructor's body
      // runs.
      ai(id).stepTrace = &trace;
    }
  }
  std::vector<std::string> play(int id) {
    trace.clear();
    {
      // The inner block gives the lock back before doTurn(), which logs into these same lines.
      const std::lock_guard lock(vsk::test::LogCapture::mutex());
      vsk::test::LogCapture::lines().clear();
    }
    current(id).doTurn();
    return trace;
  }
  std::vector<std::string> trace;
};

// Steps are compared as whole strings, arguments included: reinforceLandUnits stands here three
// times with different figures. The fronts are built once before the purchases and again after the
// attacks. transportUnitsToFronts is missing because a country has to ask for it.
const std::vector<std::string> kWarSteps = {
    "resetTurn", "doDiplomacy", "buildUnitLists", "declareWars", "buildUnitLists", "computeNodeStrengths",
    "buildFronts", "updateFrontStates", "assignCommanders", "reinforceAirUnits 0.5 60", "reinforceLandUnits 0.5 60",
    "repairShips", "reinforceLandUnits 0.5 123", "savePoorlyDefendedFronts", "patchFronts", "rebaseAirUnits",
    "applyScenarioRules", "doPurchases", "deployLandUnits", "deployAirUnits", "deployNavalUnits", "airFights",
    "attackFromSeveralSides", "attackFromOneSide", "computeNodeStrengths", "buildFronts", "updateFrontStates",
    "planOperations", "buildUpForcesForTargets", "tacticalBomberStrikes", "antiShipStrikes", "planSeaInvasion",
    "executeOperationalMoves", "strategicBombing", "paratroopDrops", "doFleetActions", "retargetIdleUnits",
    "nuclearStrike", "planSupplyConvoys", "reinforceAirUnits 0.98 123", "reinforceLandUnits 0.98 123"};

const std::vector<std::string> kPeaceSteps = {"resetTurn",       "doDiplomacy",     "buildUnitLists",
                                              "doPurchases",     "deployLandUnits", "deployAirUnits",
                                              "deployNavalUnits", "buildUnitLists", "doFleetActions",
                                              "planSupplyConvoys"};

// Works on a copy, so the shared lists stay whole. Every entry equal to the step goes, but only on
// an exact match: "reinforceLandUnits" without its figures would remove nothing.
std::vector<std::string> without(std::vector<std::string> steps, const std::string& step) {
  std::erase(steps, step);
  return steps;
}

TEST(AiTurn, StepsOfBothScriptsInOrder) {
  struct Case {
    const char* what;
    int country;
    bool purchaseDisabled;
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {"at war", 1, false, kWarSteps},
      {"at war, purchases disabled", 1, true, without(kWarSteps, "doPurchases")},
      {"at peace", 3, false, kPeaceSteps},
      {"at peace, purchases disabled", 3, true, without(kPeaceSteps, "doPurchases")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case, since a played turn changes the game it ran in.
    TurnWorld w;
    w.game.purchaseDisabled = c.purchaseDisabled;
    EXPECT_EQ(w.play(c.country), c.steps);
  }
}

// The script's own lines, in their order; the steps log lines of their own
// between them.
TEST(AiTurn, TheLogOfAWarTurn) {
  TurnWorld w;
  w.play(1);
  const std::vector<std::wstring> script = {
      L"[AI] C1: NEW TURN",
      L"[AI]: C1 ma wojne",
      L"[AI]: C1 - Replacements",
      L"[AI]: C1 - Rebasing air units",
      L"[AI]: C1 - Deploying new units",
      L"[AI]: C1 - Air fights",
      L"[AI]: C1 - Checking the state of fronts (before operational planning)",
      L"[AI]: C1 - Operational planning...",
      L"bu 1",
      L"bu 2",
      L"bu 3",
      L"bu 4",
      L"bu 5",
      L"bu 6",
      L"[AI]: C1 - Executing operational moves...",
      L"[AI]: C1 - Planning sea transport of units to front...",
      L"Strategic bombardments",
      L"Paratroops actions",
      L"Fleets actions",
      L"Convoys actions",
      L"Units reinforce",
      L"[AI]: Ending turn"};
  const std::vector<std::wstring> lines = vsk::test::LogCapture::lines();
  // front() and back() below need at least one line, so an empty log has to end the test here.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), script.front());
  EXPECT_EQ(lines.back(), script.back());
  auto at = lines.begin();
  for (const std::wstring& line : script) {
    // Each search starts just after the previous hit: other lines may stand in between, but a line
    // that comes too early is not found. The assertion also keeps ++at from stepping past the end.
    at = std::find(at, lines.end(), line);
    ASSERT_NE(at, lines.end()) << "missing or out of order: " << vsk::toUtf8(line);
    ++at;
  }
  EXPECT_EQ(std::count(lines.begin(), lines.end(), script[2]), 1) << "one pass of replacements";
  EXPECT_FALSE(w.log.contains(L"Calculating line of defence")) << "no weak front";
  EXPECT_TRUE(w.screen.has(L"status [C1] New turn")) << "as a human turn reads";
}

TEST(AiTurn, APeaceTurnLogsItsScript) {
  TurnWorld w;
  w.play(3);
  EXPECT_TRUE(w.log.contains(L"[AI]: C3 nie ma wojny"));
  // The peace line ends in "wojny", so it does not contain the war line's "ma wojne".
  EXPECT_EQ(w.log.count(L"ma wojne"), 0);
  EXPECT_FALSE(w.log.contains(L"Replacements"));
  EXPECT_TRUE(w.log.contains(L"[AI]: Ending turn"));
}

TEST(AiTurn, SeaTransportOnlyWhenTheCountryUsesIt) {
  TurnWorld w;
  w.country(1).aiData.TransportsUnitsToFrontsBySea = true;
  const auto steps = w.play(1);
  EXPECT_NE(std::find(steps.begin(), steps.end(), "transportUnitsToFronts"), steps.end());
}

TEST(AiTurn, TheResetAllowsEveryCityButTheSparedOnes) {
  TurnWorld w;
  cCity* a = w.city(0, 0);
  cCity* b = w.city(2, 0);
  // Both flags start opposite to what is expected, so the reset has to write each of them to pass.
  a->attackAllowed = false;
  b->attackAllowed = true;
  w.country(1).aiData.DoNotAttackCities = {b};
  w.current(1).resetTurn();
  EXPECT_TRUE(a->attackAllowed);
  EXPECT_FALSE(b->attackAllowed);
}

TEST(AiTurn, AStopRequestEndsTheTurnBetweenSteps) {
  TurnWorld w;
  // The flag is global and outlives the world, so it is lowered again before any check; left up,
  // it would stop the turns of later tests.
  vsk::setWorkerStopRequested(true);
  const auto steps = w.play(1);
  vsk::setWorkerStopRequested(false);
  // The request is up before the turn begins, yet two steps still run: the stop takes effect only
  // after doDiplomacy.
  EXPECT_EQ(steps, (std::vector<std::string>{"resetTurn", "doDiplomacy"}));
  EXPECT_TRUE(w.log.contains(L"[AI]: Ending turn"));
}

// A computer action is shown (centred on, paused for) only to a viewer who
// can see it: a human country watches, the player wants actions shown, and
// the unit is in sight, or the defender is the human's own.
TEST(AiTurn, ActionsAreShownOnlyToAViewer) {
  struct Case {
    const char* what;
    int visibility;
    bool showActions;
    bool viewer;
    bool humanDefender;
    bool shown;
  };
  const Case cases[] = {
      {"seen", 6, true, true, false, true},
      {"seen (5)", 5, true, true, false, true},
      {"not in sight", 4, true, true, false, false},
      {"actions not shown", 6, false, true, false, false},
      {"nobody watches", 6, true, false, false, false},
      {"unseen, against the human's unit", 0, true, true, true, true},
      {"against the human's unit, actions not shown", 0, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TurnWorld w;
    w.country(3).humanControlled = true;
    auto* attacker = w.land(1, 0, 0);
    auto* defender = w.land(c.humanDefender ? 3 : 2, 2, 0);
    attacker->visibility = c.visibility;
    w.game.temp.showActions = c.showActions;
    // Country 3 is human in every case, so whether somebody watches depends on this pointer alone.
    w.game.temp.lastHumanCountry = c.viewer ? &w.country(3) : nullptr;
    EXPECT_EQ(isShown(*attacker, defender), c.shown);
    // The form without a defender cannot know of a human's unit under attack, so it is compared
    // only where the defender is not the human's.
    if (!c.humanDefender) {
      EXPECT_EQ(isShown(*attacker), c.shown);
    }
  }
}

}  // namespace
}  // namespace ai_test
