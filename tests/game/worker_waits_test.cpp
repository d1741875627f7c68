// What the worker waits for while a computer country plays: the flying texts
// and a watched move end its wait as soon as they are over.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "core/fatal.h"
#include "framework/settings.h"
#include "game/ai_thread.h"
#include "framework/worker_thread.h"
#include "game/flying_texts.h"
#include "game/game_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// Forty waits for a text that the main thread ages away 2 ms into the
// worker's wait: woken by the frame, they take about 0.1 s together; a look
// every 25 ms would take a second.
TEST(WorkerWaits, AFlyingTextWaitEndsWithTheFrameThatAgesTheLastTextAway) {
  cGra game;
  vsk::test::addCountries(game, {{.alliance = 2, .human = true}, {.alliance = 2}});
  game.relations.reset(2);
  game.temp.currentCountry = game.countries[1];  // an ally of the viewer: its texts are waited for
  cFlyingTextManager& texts = *game.flyingTexts;
  constexpr int kRounds = 40;
  std::atomic<int> added{0};
  const auto started = Clock::now();
  auto worker = std::async(std::launch::async, [&] {
    setWorkerThreadId(std::this_thread::get_id());
    for (int i = 0; i < kRounds; ++i) {
      texts.addText(L"Default", L"+1", nullptr, 0, 0, 0);
      ++added;
      texts.waitForTexts();
    }
    setWorkerThreadId(std::thread::id());
  });
  for (int aged = 0; aged < kRounds;) {
    if (added.load() > aged && texts.getCount() > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the worker is in its wait now
      texts.update(10.0f);  // one long frame: every text flies away
      ++aged;
    }
    std::this_thread::yield();
  }
  ASSERT_EQ(worker.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
  EXPECT_LT(ms, 800) << "the worker looked for the texts in steps instead of being woken";
  EXPECT_EQ(texts.getCount(), 0);
}

// A watched move ends the worker's wait with the frame that draws its last
// step, not at the next look.
TEST(WorkerWaits, AWatchedMoveWakesTheWorkerWithItsLastStep) {
  cGra game;
  game.setGameState(game_state::kComputerMove);
  constexpr int kRounds = 40;
  std::atomic<int> waiting{0};
  const auto started = Clock::now();
  auto worker = std::async(std::launch::async, [&] {
    for (int i = 0; i < kRounds; ++i) {
      ++waiting;
      while (game.getGameState() == game_state::kComputerMove) game.waitWhileState(game_state::kComputerMove, 25);
      game.writeGameStateSilently(game_state::kComputerMove);  // the next move
    }
  });
  for (int ended = 0; ended < kRounds;) {
    if (waiting.load() > ended && game.getGameState() == game_state::kComputerMove) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the worker is in its wait now
      game.writeGameStateSilently(game_state::kComputerTurn);  // the animation's last step
      ++ended;
    }
    std::this_thread::yield();
  }
  ASSERT_EQ(worker.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
  EXPECT_LT(ms, 800);
}

}  // namespace

// A fatal error ends the program with its message and exit code 1 while the
// worker runs, whether the main thread or the worker itself meets it: the
// worker is stopped or let go first, never left for std::terminate.
TEST(WorkerWaitsDeathTest, AFatalErrorEndsWithItsMessageAndCodeOneWhileTheWorkerRuns) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        startAIThread();
        vsk::fatalError(L"ERROR: the main thread's fatal error");
      },
      ::testing::ExitedWithCode(1), "the main thread's fatal error");
  EXPECT_EXIT(
      {
        cGra& game = *new cGra();  // lives to the exit
        vsk::test::addCountries(game, {{.alliance = 2, .strength = 5}, {.strength = -1, .special = 1}});
                game.countryAIs.assign(2, reinterpret_cast<cCountryAI*>(&game));  // never read: the turn ends first
        computerPlayerHooks().playTurn = [](cGra&, cCountryAI&) { vsk::fatalError(L"ERROR: the worker's fatal error"); };
        game.temp.currentCountry = game.countries[0];
        game.setGameState(game_state::kComputerTurn);
        startAIThread();
        for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      },
      ::testing::ExitedWithCode(1), "the worker's fatal error");
}
