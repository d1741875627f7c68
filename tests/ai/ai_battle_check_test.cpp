// What the land battles and the strikes of seeded games say against what
// they did, one after another (units/battle_check.h), with the game's
// English texts so that the printed lines are read too. The whole games (seeds 1, 5 and 7 to
// September 1945, some 5000 battles) are vsk-sim's --check-battles; here
// each seed plays its first months, Poland and the winter war of 1939.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ai/country_ai.h"
#include "events/events.h"
#include "game/gra.h"
#include "game/sim.h"
#include "support/english_texts.h"
#include "support/europe1939.h"
#include "units/battle_check.h"

namespace ai_battle_check_test {
namespace {

TEST(BattleReports, EveryFigureOfEveryBattleIsWhatTheBattleDidInSeededGames) {
  const vsk::test::EnglishTexts texts;
  vsk::test::InSourceTree inTree;
  installComputerPlayers();
  for (std::uint32_t seed : {1u, 5u, 7u}) {
    SCOPED_TRACE(seed);
    cLandBattleCheck check;
    sSimOptions options;
    options.scenario = vsk::test::europe1939Folder();
    options.installEvents = &installEvents;
    options.impulses = 8;
    options.seed = seed;
    options.onGameLoaded = [&check](cGra& game) { game.landBattleProbe = &check; };
    const sSimResult result = runSimulation(options);
    ASSERT_TRUE(result.ok) << vsk::toUtf8(result.error);
    EXPECT_GT(check.battles, 20) << "Poland is attacked";
    EXPECT_GT(check.overruns, 0);
    EXPECT_GT(check.destroyed, 0);
    EXPECT_GT(check.unitStrikes, 0) << "Poland's armies are bombed";
    std::string faults;
    for (const std::string& f : check.faults) faults += f + "\n";
    EXPECT_EQ(check.faultCount, 0) << faults;
  }
}

}  // namespace
}  // namespace ai_battle_check_test
