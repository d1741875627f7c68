// The worker's turn loop, the worker thread and the headless driver: who
// plays, where the loop hands back, the end of an impulse between two
// countries, and the same game from the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "core/save_folder.h"
#include "core/test_files.h"
#include "game/ai_thread.h"
#include "game/game_digest.h"
#include "game/game_fields.h"
#include "game/game_fixture.h"
#include "game/save/saver.h"
#include "game/sim.h"
#include "support/europe1939.h"
#include "units/unit.h"

namespace vsk::test {
namespace {

class SimWorker : public ::testing::Test {
 protected:
  SimWorker() {
    // Axis 1 (computer), Allies 2 (human), neutral 3 (computer), the dummy
    // country 4 (human, no part in politics).
    addCountries(game, {{.alliance = 5, .strength = 50},
                        {.alliance = 4, .strength = 50, .human = true},
                        {.strength = 10},
                        {.strength = -1, .human = true, .special = 1}});
    game.relations.reset(4);
    game.setMap(makeMap(4, 4));
    game.turnsLeft = 50;
    game.turnCounter = 1;
    createCountryAIs(game);
  }
  void begin(int id) {
    game.temp.beginCountryTurn(game.getCountry(id));
    game.setGameState(game_state::kComputerTurn);
  }
  LogCapture log;
  RecordingPresentation screen;
  cGra game;
};

TEST_F(SimWorker, PlaysUntilAHumanCountryAndEndsTheImpulseBetween) {
  ASSERT_EQ(game.countryAIs.size(), 4u);
  begin(1);
  runComputerTurns(game);
  EXPECT_EQ(game.temp.currentCountry, game.getCountry(2));
  EXPECT_EQ(game.temp.lastHumanCountry, game.getCountry(2));
  EXPECT_EQ(game.getGameState(), game_state::kHumanInput);
  EXPECT_TRUE(game.getCountry(1)->finishedTurn);
  EXPECT_TRUE(screen.has(L"banner 2"));

  // After the human turn: the neutral plays, then the dummy country's event
  // check takes the place of a hand-over (no banner).
  game.getCountry(2)->finishedTurn = true;
  screen.calls.clear();
  begin(3);
  runComputerTurns(game);
  EXPECT_EQ(game.temp.currentCountry, game.getCountry(4));
  EXPECT_FALSE(screen.hasPrefix(L"banner"));
  EXPECT_EQ(game.date.impulse(), 1) << "the impulse is not over yet";

  // The dummy country ends the impulse: every flag is cleared, the end of
  // impulse runs, and the computer plays on into the next impulse.
  game.getCountry(4)->finishedTurn = true;
  LogCapture::lines().clear();
  begin(4);
  game.getCountry(4)->humanControlled = false;
  runComputerTurns(game);
  EXPECT_TRUE(log.contains(L"dummy_country,_ending_sequence"));
  EXPECT_TRUE(log.contains(L"Koniec impulsu wykonany"));
  EXPECT_EQ(game.date.impulse(), 2);
  EXPECT_EQ(game.turnCounter, 2);
  EXPECT_EQ(game.temp.currentCountry, game.getCountry(2));
  EXPECT_TRUE(game.getCountry(1)->finishedTurn);
  EXPECT_FALSE(game.getCountry(3)->finishedTurn);
}

TEST_F(SimWorker, GameOverStopsTheLoop) {
  game.gameOver = true;
  begin(1);
  runComputerTurns(game);
  EXPECT_FALSE(game.getCountry(1)->finishedTurn);
  EXPECT_EQ(game.getGameState(), game_state::kHumanInput);
}

TEST_F(SimWorker, TheThreadPlaysInStateNineAndStops) {
  startAIThread();
  begin(1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (game.getGameState() != game_state::kHumanInput && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(stopAIThread(), 0) << "joined at once";
  EXPECT_EQ(game.temp.currentCountry, game.getCountry(2));
  EXPECT_EQ(stopAIThread(), 0) << "nothing left to stop";
}


TEST(SimDriver, TheSameSeedPlaysTheSameGame) {
  LogCapture log;
  InSourceTree here;
  sSimOptions options;
  options.scenario = europe1939Folder();
  options.impulses = 5;
  options.seed = 7;
  const sSimResult first = runSimulation(options);
  ASSERT_TRUE(first.ok) << vsk::toUtf8(first.error);
  ASSERT_EQ(first.impulses.size(), 5u);
  const sSimResult second = runSimulation(options);
  ASSERT_EQ(second.impulses.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(first.impulses[i].digest, second.impulses[i].digest) << i;
  EXPECT_EQ(first.finalDigest, second.finalDigest);
  // The game starts on the first impulse of September (four that month).
  EXPECT_EQ(first.impulses[0].date, L"1-september-1939");
  EXPECT_EQ(first.impulses[3].date, L"24-september-1939");
  EXPECT_EQ(first.impulses[4].date, L"1-october-1939");

  options.seed = 8;
  EXPECT_NE(runSimulation(options).finalDigest, first.finalDigest) << "the weather rolls differ";
}

// A game saved and loaded back after every impulse has the digest it had
// before the save, and the same seed with reloads plays the same game.
TEST(SimDriver, ReloadsKeepTheDigest) {
  LogCapture log;
  InSourceTree here;
  sSimOptions options;
  options.scenario = europe1939Folder();
  options.impulses = 3;
  options.seed = 7;
  options.reloadEvery = 1;
  const sSimResult first = runSimulation(options);
  ASSERT_TRUE(first.ok) << vsk::toUtf8(first.error);
  ASSERT_EQ(first.impulses.size(), 3u);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(first.impulses[i].reloadedDigest, first.impulses[i].digest) << i;
  EXPECT_EQ(first.impulses[2].reloadedDigest, 0u) << "no reload after the last impulse";
  const sSimResult second = runSimulation(options);
  ASSERT_TRUE(second.ok);
  EXPECT_EQ(second.finalDigest, first.finalDigest);
}

// A run killed in its first save (vsk-sim --save S) leaves no folder under
// S that would load as a save without its files: the save's own transaction
// makes S, and the next start's recovery removes what the kill left.
TEST(SimDriver, ARunKilledInItsFirstSaveLeavesNoEmptySave) {
  LogCapture log;
  InSourceTree here;
  TempDir scratch;
  const std::filesystem::path saves = scratch.path();
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(300);
    sSimOptions options;
    options.scenario = europe1939Folder();
    options.impulses = 2;  // no save after the last impulse
    options.reloadEvery = 1;
    options.saveDir = saves / "S";
    options.onGameLoaded = [](cGra& game) {
      game.saver->faultHook = [](std::string_view step) {
        if (step == "sync") ::_exit(0);
        return 0;
      };
    };
    const sSimResult result = runSimulation(options);
    std::fprintf(stderr, "%s\n", vsk::toUtf8(result.error).c_str());
    ::_exit(1);  // the save never came
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(std::filesystem::exists(saves / "S"));
  vsk::recoverSaveFolders(saves);
  EXPECT_TRUE(std::filesystem::is_empty(saves));
}

// What vsk-sim lists after a reload: each field that differs with both
// values, and the records only one side has.
TEST(SimDriver, FieldListingNamesEachChangedFieldWithBothValues) {
  LogCapture log;
  cGra game;
  addCountries(game, {{.alliance = 5, .strength = 50}, {.strength = 10}});
  game.setMap(makeMap(4, 4));
  const std::vector<std::string> before = gameFieldLines(game);
  EXPECT_TRUE(gameFieldDifferences(before, gameFieldLines(game)).empty());

  game.countries[0]->productionPoints = 0.1 + 0.2;
  game.lastMonthProcessed = 9;
  auto* reserve = new cJednostkaLadowa();
  reserve->countryId = 2;
  reserve->inReserve = true;
  game.reservePool.push_back(reserve);
  const std::vector<std::string> changes = gameFieldDifferences(before, gameFieldLines(game));
  const auto has = [&](const std::string& line) {
    return std::find(changes.begin(), changes.end(), line) != changes.end();
  };
  EXPECT_TRUE(has("country 1 productionPoints: 0 -> 0.30000000000000004"));
  EXPECT_TRUE(has("game lastMonthProcessed: -666 -> 9"));
  const std::string unit = "land " + std::to_string(reserve->id);
  EXPECT_TRUE(has(unit + " list: (none) -> reserve"));
  EXPECT_TRUE(has("reservePool 0 unit: (none) -> " + unit));
  EXPECT_TRUE(has(unit + " visibility: (none) -> 2"));
  EXPECT_FALSE(has("country 2 productionPoints: 0 -> 0")) << "unchanged fields stay out";
}

}  // namespace
}  // namespace vsk::test
