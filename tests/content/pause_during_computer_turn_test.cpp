// A pause asked for while the computer plays, on the real worker with the
// computer's delays on: it opens on the main thread at the next human turn,
// whatever ended the computer's turn (a hand-over in the middle of an
// impulse, the end of an impulse, the hand-over cover between two players),
// in a tutorial too. After Resume the game goes on to its next turn.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "content/content_fixture.h"
#include "core/delays.h"
#include "core/stop_request.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/text_dialog.h"
#include "framework/dialog_stack.h"
#include "game/ai_thread.h"
#include "game/gra.h"
#include "menus/pause_menu.h"
#include "menus/scenario_settings_menu.h"
#include "menus/tutorial.h"
#include "world/country/country.h"

namespace {

using namespace vsk;
namespace fs = std::filesystem;

constexpr unsigned kPauseKeyEsc = 0x1B, kPauseKeyEnter = 0x0D;

// Where the worker is held while the player presses Esc: in a computer
// country's turn (before its real turn script runs), or at the end of an
// impulse. Let go, it plays on as it always does.
std::atomic<bool> g_workerHeld{false};
std::atomic<bool> g_workerLetGo{true};
std::atomic<bool> g_holdComputerTurns{false};
std::atomic<int> g_computerTurns{0};
void (*g_realComputerTurn)(cGra&, cCountryAI&) = nullptr;

void holdWorkerHere() {
  g_workerHeld = true;
  while (!g_workerLetGo.load() && !workerStopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  g_workerHeld = false;
}

void heldThenRealComputerTurn(cGra& game, cCountryAI& player) {
  ++g_computerTurns;
  if (g_holdComputerTurns.load()) holdWorkerHere();
  if (g_realComputerTurn && !workerStopRequested()) g_realComputerTurn(game, player);
}

struct PauseDuringComputerTurn : test::ContentTest {
  void SetUp() override {
    test::ContentTest::SetUp();
    // Every delay of the computer's actions on, short: the worker sleeps in
    // them as it does with the settings' defaults.
    for (int i = 0; i < kDelayCount; ++i) setDelay(i, 10.0f);
    g_realComputerTurn = computerPlayerHooks().playTurn;
    computerPlayerHooks().playTurn = heldThenRealComputerTurn;
    g_workerLetGo = true;
    g_holdComputerTurns = false;
    g_computerTurns = 0;
  }
  void TearDown() override {
    g_workerLetGo = true;
    test::ContentTest::TearDown();
    installComputerPlayers();
  }
  // The Polish campaign's scenario with these countries human, up to the
  // first human turn (or the first computer turn when there is none).
  bool startGame(std::initializer_list<const wchar_t*> humans) {
    loadGameThreadProc({fs::path("data") / "scenarios" / "Tutorial", load_mode::kNewGame});
    if (!gGra || !current<cScenarioSettingsMenu>()) return false;
    setCurrentGame(gGra);
    for (cCountry* c : gGra->countries)
      if (!c->isDummy())
        c->humanControlled =
            std::any_of(humans.begin(), humans.end(), [&](const wchar_t* n) { return c->name == n; });
    ui->click(cScenarioSettingsMenu::kOk);
    return gGra != nullptr;
  }
  cTutorial* startTutorial() {
    open<cTutorialMenu>();
    if (!selectRow(L"Tutorial: the Polish campaign")) return nullptr;
    ui->click(cListMenu::kStart);
    return gGra ? static_cast<cTutorial*>(gGra->tutorial_) : nullptr;
  }
  bool humanTurn() const {
    return gGra->getGameState() == game_state::kHumanInput && gGra->temp.currentCountry &&
           gGra->temp.currentCountry->isHumanControlled();
  }
  cDialogNowejTury* cover() const {
    auto* d = dynamic_cast<cDialogNowejTury*>(findDialogOnStack(cDialogNowejTury::kId));
    return d && d->coversScreen() ? d : nullptr;
  }
  bool paused() const { return current<cPauseMenu>() != nullptr; }
  // The computer plays on to the next human turn, where the pause opens.
  bool waitForPause() {
    return waitFor(
        [&] {
          closeMessage();
          return paused();
        },
        240000);
  }
  // Closes the banner or the cover of a turn that begins.
  void closeBanner() {
    if (findDialogOnStack(cDialogNowejTury::kId)) ui->pressKey(kPauseKeyEnter);
  }
  // Closes a message the computer's turn shows the player (a paradrop's
  // report, which comes with the game's random numbers and so with the
  // tests run before): the worker waits for it as for a player.
  void closeMessage() {
    StackDialog* top = currentDialog();
    if (top && top->id() == cDialogTekstowy::kId) ui->pressKey(kPauseKeyEnter);
  }
  // Esc while the worker is held where the case says; true once pressed.
  bool escWhileHeld() {
    if (!waitFor([] { return g_workerHeld.load(); })) return false;
    ui->pressKey(kPauseKeyEsc);
    ui->runFrames(3);
    return gGra->temp.pauseRequested.load() && !paused();
  }
  // The frame begins with the cover's fill: nothing of the map or the
  // panels is drawn before it (the dialogs and menus come after).
  bool coverDrawnAndNoMap() {
    ui->clearDrawn();
    ui->runFrames(1);
    for (const std::wstring& call : ui->drawn(L"")) {
      if (call.rfind(L"fill 0,0-1024,768 FF101418", 0) == 0) return true;
      if (call.rfind(L"sprite", 0) == 0 || call.rfind(L"text", 0) == 0) return false;
    }
    return false;
  }
  // Resumes and plays the human turn to its end: the game reaches its next
  // human turn.
  void resumeAndEndTheTurn(const char* what) {
    SCOPED_TRACE(what);
    ui->click(cPauseMenu::kResume);
    ASSERT_FALSE(paused());
    ASSERT_TRUE(humanTurn());
    closeBanner();
    const int turn = gGra->turnCounter, impulse = gGra->date.impulse();
    endHumanTurn();
    ASSERT_TRUE(waitFor(
        [&] {
          closeMessage();
          closeBanner();
          return humanTurn() && (gGra->turnCounter != turn || gGra->date.impulse() != impulse);
        },
        240000));
  }
};

TEST_F(PauseDuringComputerTurn, OpensAtTheNextHumanTurnWhateverEndedTheComputersTurn) {
  struct Case {
    const char* what;
    std::initializer_list<const wchar_t*> humans;
    bool humanMovesFirst;
  };
  // Germany moves first: alone, its computer opponent's turn ends with the
  // end of the impulse (where the pause once locked the game); Poland alone
  // is handed the game in the middle of the impulse.
  const Case cases[] = {{"the end of an impulse", {L"Germany"}, true},
                        {"a hand-over inside the impulse", {L"Poland"}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_workerLetGo = false;
    g_holdComputerTurns = true;
    ASSERT_TRUE(startGame(c.humans));
    if (c.humanMovesFirst) {
      // Germany's first turn: the computer plays next.
      ASSERT_TRUE(waitFor([&] { return humanTurn() && !g_workerHeld.load(); }));
      closeBanner();
      endHumanTurn();
    }
    ASSERT_TRUE(escWhileHeld());
    g_holdComputerTurns = false;
    g_workerLetGo = true;
    ASSERT_TRUE(waitForPause()) << "state " << gGra->getGameState();
    EXPECT_TRUE(gGra->temp.currentCountry->isHumanControlled());
    EXPECT_EQ(gGra->getGameState(), game_state::kPaused);
    EXPECT_FALSE(gGra->temp.pauseRequested.load());
    resumeAndEndTheTurn(c.what);
    setCurrentMenu(nullptr);
    endGameAndReleaseTextures();
    clearDialogStack();
  }
}

// Two players of one screen: the turn passes behind the cover, and the pause
// asked for during the end of the impulse opens over it, never showing the
// next player's map; after Resume the cover is still there, Esc on it opens
// the pause again, and only Enter, Space or a click close it.
TEST_F(PauseDuringComputerTurn, OpensOverTheHotseatCoverWhichStaysUntilTheNextPlayerConfirms) {
  ASSERT_TRUE(startGame({L"Germany", L"Poland"}));
  ASSERT_TRUE(waitFor([&] { return humanTurn(); }));
  ASSERT_NE(cover(), nullptr);
  ui->pressKey(kPauseKeyEsc);
  ASSERT_TRUE(paused()) << "Esc on the cover pauses over it";
  EXPECT_NE(cover(), nullptr);
  EXPECT_TRUE(coverDrawnAndNoMap());
  ui->click(cPauseMenu::kResume);
  ASSERT_NE(cover(), nullptr) << "the cover is back after Resume";
  EXPECT_EQ(currentDialog(), cover());
  ui->pressKey(' ');
  ASSERT_EQ(cover(), nullptr);
  EXPECT_FALSE(coverDrawnAndNoMap());

  endHumanTurn();  // Germany's: Poland is next, behind the cover
  ASSERT_TRUE(waitFor([&] { return humanTurn() && cover(); }));
  ui->pressKey(kPauseKeyEnter);
  // Poland's end of turn ends the impulse on the worker: held there.
  const auto realImpulseEnd = gGra->temp.onImpulseEnd;
  g_workerLetGo = false;
  gGra->temp.onImpulseEnd = [realImpulseEnd] {
    holdWorkerHere();
    if (realImpulseEnd) realImpulseEnd();
  };
  endHumanTurn();
  ASSERT_TRUE(escWhileHeld());
  g_workerLetGo = true;
  ASSERT_TRUE(waitForPause()) << "state " << gGra->getGameState();
  ASSERT_NE(cover(), nullptr) << "the pause replaced the cover";
  EXPECT_EQ(cover()->countryId, gGra->temp.currentCountry->id);
  EXPECT_TRUE(coverDrawnAndNoMap()) << "the next player's map shows under the pause";
  ui->click(cPauseMenu::kResume);
  ASSERT_NE(cover(), nullptr);
  EXPECT_EQ(gGra->getGameState(), game_state::kHumanInput);
  EXPECT_TRUE(coverDrawnAndNoMap());
  ui->clickAt(500, 700);
  EXPECT_EQ(cover(), nullptr);
  EXPECT_FALSE(coverDrawnAndNoMap());
}

TEST_F(PauseDuringComputerTurn, OpensInATutorialAtThePlayersNextTurn) {
  cTutorial* t = startTutorial();
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(waitFor([&] { return humanTurn(); }));
  closeBanner();
  g_workerLetGo = false;
  g_holdComputerTurns = true;
  endHumanTurn();  // as the tutorial's end-turn step does
  ASSERT_TRUE(escWhileHeld());
  g_holdComputerTurns = false;
  g_workerLetGo = true;
  ASSERT_TRUE(waitForPause()) << "state " << gGra->getGameState();
  EXPECT_EQ(gGra->loadMode, load_mode::kTutorial);
  resumeAndEndTheTurn("tutorial");
}

}  // namespace
