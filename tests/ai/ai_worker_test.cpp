// The worker: who plays in which order over impulses, the hand-over back to
// a human, and the real thread's stop from every wait it can be in.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ai/country_ai.h"
#include "core/stop_request.h"
#include "framework/dialog_stack.h"
#include "framework/frame_presentation.h"
#include "framework/worker_thread.h"
#include "game/ai_thread.h"
#include "game/flying_texts.h"
#include "game/game_fixture.h"
#include "support/game_lock.h"
#include "world/country/country.h"

namespace ai_test {
namespace {

using vsk::test::CountryInit;
using vsk::test::LogCapture;
using vsk::test::RecordingPresentation;
using Clock = std::chrono::steady_clock;

long long msSince(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// Counts the event checks and where they ran.
struct CountingEvents : cGameEventsOwner {
  void checkEvents(cGra&) override {
    ++checks;
    onWorker = onWorkerThread();
  }
  bool fireEvent(cGra&, int) override { return false; }
  std::atomic<int> checks{0};
  std::atomic<bool> onWorker{false};
};

// A game of countries on a small map with the computer players installed;
// the hooks are given back afterwards.
struct WorkerGame {
  vsk::test::GameLockOn lockOn;  // both threads take the game lock here
  explicit WorkerGame(std::initializer_list<CountryInit> countries) {
    installComputerPlayers();
    vsk::test::addCountries(game, countries);
    game.relations.reset(static_cast<int>(game.countries.size()));
    game.setMap(vsk::test::makeMap(4, 4));
    game.turnsLeft = 50;
    game.turnCounter = 1;
    createCountryAIs(game);
    auto owner = std::make_unique<CountingEvents>();
    events = owner.get();
    game.eventsOwner = std::move(owner);
  }
  ~WorkerGame() {
    stopAIThread();
    installComputerPlayers();  // a test may have changed how turns are played
  }
  void begin(int id) {
    game.temp.beginCountryTurn(game.getCountry(id));
    game.setGameState(game_state::kComputerTurn);
  }
  bool waitForState(int state, int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (game.getGameState() != state && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return game.getGameState() == state;
  }

  LogCapture log;
  RecordingPresentation screen;
  cGra game;
  CountingEvents* events = nullptr;
};

// The order in which the log names the turns.
std::vector<std::wstring> turnLines() {
  std::vector<std::wstring> out;
  const std::lock_guard lock(LogCapture::mutex());
  for (const auto& l : LogCapture::lines())
    if (l.find(L"NEW TURN") != std::wstring::npos || l.find(L"dummy_country") != std::wstring::npos ||
        l.find(L"Koniec impulsu wykonany") != std::wstring::npos)
      out.push_back(l);
  return out;
}

TEST(AiWorker, FiveCountriesOverTwoImpulses) {
  // 1 computer (Axis), 2 human (Allies), 3 the dummy country, 4 inactive,
  // 5 out of politics (strength -1); the turn order is 1, 2, 3, 5.
  WorkerGame w({{.alliance = 5, .strength = 50},
                {.alliance = 4, .strength = 50, .human = true},
                {.strength = -1, .special = 1},
                {.strength = 10, .active = false},
                {.strength = -1}});
  w.begin(1);
  runComputerTurns(w.game);
  EXPECT_EQ(turnLines(), (std::vector<std::wstring>{L"[AI] C1: NEW TURN"}));
  EXPECT_EQ(w.game.temp.currentCountry, w.game.getCountry(2)) << "handed to the human";
  EXPECT_TRUE(w.game.getCountry(1)->finishedTurn);

  for (int impulse = 2; impulse <= 3; ++impulse) {
    SCOPED_TRACE(impulse);
    // After the human's turn: 3 and 5 have no computer turn, the impulse
    // ends once with every flag cleared, and 1 opens the next impulse.
    w.game.getCountry(2)->finishedTurn = true;
    {
      const std::lock_guard lock(LogCapture::mutex());
      LogCapture::lines().clear();
    }
    w.begin(3);
    runComputerTurns(w.game);
    EXPECT_EQ(turnLines(), (std::vector<std::wstring>{L"dummy_country,_ending_sequence", L"dummy_country,_ending_sequence",
                                                       L"Koniec impulsu wykonany", L"[AI] C1: NEW TURN"}));
    EXPECT_EQ(w.game.date.impulse(), impulse);
    EXPECT_EQ(w.game.temp.currentCountry, w.game.getCountry(2));
    EXPECT_TRUE(w.game.getCountry(1)->finishedTurn) << "played in the new impulse";
    for (int id : {2, 3, 4, 5}) EXPECT_FALSE(w.game.getCountry(id)->finishedTurn) << id;
    EXPECT_EQ(w.log.count(L"[AI]: Ending turn"), 1);
  }
}

TEST(AiWorker, AllComputerCountriesPlayUntilTheGameIsOver) {
  WorkerGame w({{.alliance = 4, .strength = 50}, {.alliance = 5, .strength = 40}});
  w.game.turnsLeft = 0;  // the first end of impulse ends the game
  w.begin(1);
  runComputerTurns(w.game);
  EXPECT_TRUE(w.game.gameOver);
  EXPECT_EQ(w.game.getGameState(), game_state::kHumanInput);
  // No viewer: nobody was centred on or announced, and no last human set.
  EXPECT_EQ(w.game.temp.lastHumanCountry, nullptr);
  EXPECT_FALSE(w.screen.hasPrefix(L"banner"));
  EXPECT_FALSE(w.screen.hasPrefix(L"center"));
}

// After the game-over box no country's turn is offered, whatever ended the
// game: the player keeps the view of its own country, the input stays closed,
// End turn does nothing and the pause menu (the way out) opens at once.
void expectNoTurnAfterTheGameIsOver(const char* reason, std::initializer_list<CountryInit> countries, bool pbem) {
  SCOPED_TRACE(reason);
  WorkerGame w(countries);
  w.game.pbemGame = pbem;
  w.game.turnsLeft = std::string_view(reason) == "time" ? 0 : 50;
  w.game.temp.lastHumanCountry = w.game.getCountry(2);
  w.game.getCountry(2)->finishedTurn = true;  // the player has ended its turn
  w.begin(static_cast<int>(w.game.countries.size()));  // the dummy ends the impulse
  runComputerTurns(w.game);
  ASSERT_TRUE(w.game.gameOver);
  EXPECT_EQ(w.game.getGameState(), game_state::kHumanInput);
  EXPECT_FALSE(w.game.humanTurnInHand());
  EXPECT_EQ(w.game.temp.currentCountry, w.game.getCountry(2)) << "the player's own country is shown";
  EXPECT_FALSE(w.screen.hasPrefix(L"banner"));
  EXPECT_TRUE(w.screen.has(L"status game_over_how_to_leave"));

  w.screen.calls.clear();
  w.game.onInfoPanelEvent(0x101, 336);  // purchase
  w.game.onInfoPanelEvent(0x101, 343);  // end turn
  w.game.onKey(static_cast<int>('Q'), true);
  endHumanTurn();
  EXPECT_FALSE(w.screen.hasPrefix(L"toggle"));
  EXPECT_FALSE(w.screen.has(L"game dialog " + std::to_wstring(static_cast<int>(vsk::Presentation::GameDialog::ConfirmEndTurn)) + L" 0"));
  EXPECT_EQ(w.game.getGameState(), game_state::kHumanInput);
  EXPECT_TRUE(w.screen.has(L"status game_over_how_to_leave")) << "a refused button says it again";

  w.game.onKey(27, true);  // Esc
  EXPECT_TRUE(w.screen.has(L"game dialog " + std::to_wstring(static_cast<int>(vsk::Presentation::GameDialog::PauseMenu)) + L" 0"));
}

TEST(AiWorker, AfterTheGameIsOverNoCountryIsHandedTheGame) {
  expectNoTurnAfterTheGameIsOver(
      "time", {{.alliance = 5, .strength = 40}, {.alliance = 4, .strength = 50, .human = true}, {.strength = -1, .special = 1}},
      false);
  expectNoTurnAfterTheGameIsOver("annexed",
                                 {{.alliance = 5, .strength = 40},
                                  {.alliance = 4, .strength = 50, .human = true, .active = false},
                                  {.alliance = 6, .strength = 30},
                                  {.strength = -1, .special = 1}},
                                 false);
  expectNoTurnAfterTheGameIsOver(
      "one alliance",
      {{.alliance = 5, .strength = 40}, {.alliance = 2, .strength = 50, .human = true}, {.strength = -1, .special = 1}}, false);
  expectNoTurnAfterTheGameIsOver("pbem",
                                 {{.alliance = 5, .strength = 40, .human = true, .active = false, .pbemPlayer = 2},
                                  {.alliance = 4, .strength = 50, .human = true, .pbemPlayer = 1},
                                  {.alliance = 6, .strength = 30},
                                  {.strength = -1, .special = 1}},
                                 true);
}

TEST(AiWorker, HandOverToAHumanAndToTheHumanDummyCountry) {
  WorkerGame w({{.alliance = 5, .strength = 40}, {.alliance = 4, .strength = 50, .human = true},
                {.strength = -1, .human = true, .special = 1}});
  w.game.temp.rememberedPanelHidden[0] = true;  // the hex panel was hidden
  w.screen.hidden[static_cast<int>(vsk::Panel::Hex)] = false;
  w.begin(1);
  runComputerTurns(w.game);
  EXPECT_EQ(w.game.getGameState(), game_state::kHumanInput);
  EXPECT_EQ(w.game.temp.lastHumanCountry, w.game.getCountry(2));
  EXPECT_TRUE(w.screen.has(L"banner 2"));
  EXPECT_TRUE(w.screen.has(L"human look"));
  EXPECT_TRUE(w.screen.hidden[static_cast<int>(vsk::Panel::Hex)]) << "panels restored";
  EXPECT_EQ(w.events->checks.load(), 0);

  w.screen.calls.clear();
  w.game.getCountry(2)->finishedTurn = true;
  w.begin(3);
  w.game.getCountry(3)->humanControlled = true;
  runComputerTurns(w.game);  // the human dummy is current: handed over at once
  EXPECT_EQ(w.events->checks.load(), 1);
  EXPECT_FALSE(w.screen.hasPrefix(L"banner"));
  EXPECT_EQ(w.game.getGameState(), game_state::kHumanInput);
}

// The side panels start collapsed; when computer countries play before the
// first human turn, nothing has remembered them yet, and the hand-over to the
// human keeps them collapsed rather than opening them empty.
TEST(AiWorker, SidePanelsCollapsedAtTheStartStayCollapsedAtTheFirstHumanTurn) {
  WorkerGame w({{.alliance = 5, .strength = 40}, {.alliance = 4, .strength = 50, .human = true},
                {.strength = -1, .human = true, .special = 1}});
  const vsk::Panel side[] = {vsk::Panel::Hex, vsk::Panel::Unit, vsk::Panel::Attack, vsk::Panel::Diplomacy};
  for (vsk::Panel p : side) w.screen.hidden[static_cast<int>(p)] = true;
  w.begin(1);
  runComputerTurns(w.game);
  ASSERT_EQ(w.game.getGameState(), game_state::kHumanInput);
  for (vsk::Panel p : side) EXPECT_TRUE(w.screen.hidden[static_cast<int>(p)]) << static_cast<int>(p);
}

TEST(AiWorker, APauseAskedForDuringComputerTurnsOpensAtTheHandOver) {
  WorkerGame w({{.alliance = 5, .strength = 40}, {.alliance = 4, .strength = 50, .human = true}});
  w.begin(1);
  w.game.setGameState(game_state::kComputerMove);
  w.game.onInfoPanelEvent(0x101, 342);  // the pause button
  EXPECT_EQ(w.game.getGameState(), game_state::kComputerMove) << "the move is not cut short";
  w.game.setGameState(game_state::kComputerTurn);
  runComputerTurns(w.game);
  // The player has the game; the pause stays asked for, for the main
  // thread's next frame to open (the worker makes no menu).
  EXPECT_EQ(w.game.getGameState(), game_state::kHumanInput);
  EXPECT_TRUE(w.game.temp.pauseMayOpen(w.game.getGameState()));
  EXPECT_FALSE(w.screen.hasPrefix(L"game dialog 7"));
  EXPECT_FALSE(w.game.temp.pauseHoldsWorker.load()) << "a game with a human never holds at the impulse end";
}

// --- the real thread -----------------------------------------------------------

// What a turn does while a test holds the worker in one of its waits.
std::atomic<int> g_waitKind{0};
std::atomic<bool> g_waiting{false};

struct Blocker : vsk::StackDialog {
  Blocker() : StackDialog(9999) {}
};

void waitingTurn(cGra& game, cCountryAI&) {
  g_waiting = true;
  switch (g_waitKind.load()) {
    case 0:  // a move nobody animates
      game.setGameState(game_state::kComputerMove);
      waitForComputerMove();
      break;
    case 1: {  // a dialog nobody closes
      auto* dialog = new Blocker;  // the stack owns it
      vsk::pushDialog(dialog);
      vsk::waitUntilDialogClosed(dialog, "test");
      vsk::clearDialogStack();
      break;
    }
    case 2:  // floating texts nobody draws
      game.getFlyingTexts().addText(L"", L"text", nullptr, 0, 0, 0);
      game.getFlyingTexts().waitForTexts();
      break;
    case 3:  // a 20 s pause of the window
      vsk::presentation().pause(20000);
      break;
  }
}

TEST(AiWorker, AnIdleWorkerStopsAtOnce) {
  WorkerGame w({{.alliance = 4, .strength = 50, .human = true}});
  w.game.setGameState(game_state::kHumanInput);
  startAIThread();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto t = Clock::now();
  EXPECT_EQ(stopAIThread(), 0);
  EXPECT_LT(msSince(t), 300);
}

TEST(AiWorker, TheEventCheckAskedForWhileIdleRunsOnceOnTheWorker) {
  WorkerGame w({{.alliance = 4, .strength = 50, .human = true}});
  w.game.setGameState(game_state::kHumanInput);
  startAIThread();
  gEventCheckRequested = true;
  const auto until = Clock::now() + std::chrono::seconds(5);
  while (w.events->checks.load() == 0 && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(w.events->checks.load(), 1);
  EXPECT_TRUE(w.events->onWorker.load());
  EXPECT_FALSE(gEventCheckRequested.load());
}

TEST(AiWorker, AStopEndsEveryWaitOfTheWorker) {
  struct Case {
    const char* what;
    int kind;
  };
  const Case cases[] = {{"move in state 10", 0}, {"blocking dialog", 1}, {"floating texts", 2}, {"20 s pause", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkerGame w({{.alliance = 5, .strength = 40}, {.alliance = 4, .strength = 50, .human = true}});
    vsk::FramePresentation window;  // its pause sleeps
    if (c.kind == 3) vsk::setPresentation(&window);
    computerPlayerHooks().playTurn = waitingTurn;
    g_waitKind = c.kind;
    g_waiting = false;
    startAIThread();
    w.begin(1);
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (!g_waiting && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(g_waiting.load());
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // well inside the wait
    const auto t = Clock::now();
    EXPECT_EQ(stopAIThread(), 0);
    EXPECT_LT(msSince(t), 500);
    EXPECT_FALSE(vsk::workerStopRequested()) << "lowered once the worker is gone";
    EXPECT_NE(w.game.getGameState(), game_state::kHumanInput) << "no hand-over on the way out";
    if (c.kind == 3) vsk::setPresentation(&w.screen);
  }
}

TEST(AiWorker, AStopEndsTheHoldAtAnImpulseEnd) {
  // No human country: a pause asked for opens at the impulse end, and the
  // worker holds there (until the main thread's menu resumes the game).
  WorkerGame w({{.alliance = 5, .strength = 40}, {.alliance = 4, .strength = 50}});
  w.game.temp.pauseRequested = true;
  startAIThread();
  w.begin(1);
  const auto until = Clock::now() + std::chrono::seconds(5);
  while (!w.game.temp.pauseHoldsWorker.load() && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(w.game.temp.pauseHoldsWorker.load());
  const int impulse = w.game.date.impulse();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(w.game.temp.pauseHoldsWorker.load()) << "held";
  EXPECT_EQ(w.game.date.impulse(), impulse);
  EXPECT_TRUE(w.game.temp.pauseMayOpen(w.game.getGameState()));
  const auto t = Clock::now();
  EXPECT_EQ(stopAIThread(), 0);
  EXPECT_LT(msSince(t), 500);
}

}  // namespace
}  // namespace ai_test
