#include "game/ai_thread.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "core/fatal.h"
#include "core/format.h"
#include "core/stop_request.h"
#include "core/textbase.h"
#include "framework/dialog_stack.h"
#include "framework/game_lock.h"
#include "framework/framework.h"
#include "framework/worker_thread.h"
#include "game/actions.h"
#include "game/gra.h"
#include "game/hand_over_screen.h"
#include "core/text.h"
#include "platform/app.h"
#include "platform/presentation.h"
#include "world/country/country.h"

sComputerPlayerHooks& computerPlayerHooks() {
  static sComputerPlayerHooks hooks;
  return hooks;
}

void createCountryAIs(cGra& game) {
  if (game.countryAIs.size() < game.countries.size()) game.countryAIs.resize(game.countries.size(), nullptr);
  const auto create = computerPlayerHooks().create;
  if (!create) return;
  for (std::size_t i = 0; i < game.countries.size(); ++i)
    if (!game.countryAIs[i]) game.countryAIs[i] = create(game, game.countries[i]);
}

namespace {

void playCountry(cGra& game, cCountry& country) {
  if (country.politicalStrength != -1 && country.isActive) {
    const auto index = static_cast<std::size_t>(country.id - 1);
    if (index >= game.countryAIs.size() || !game.countryAIs[index]) createCountryAIs(game);
    if (index >= game.countryAIs.size()) vsk::fatalError(L"invalid vector<T> subscript", 1);
    // Without a computer player the turn ends at once.
    if (cCountryAI* player = game.countryAIs[index]; player && computerPlayerHooks().playTurn)
      computerPlayerHooks().playTurn(game, *player);
  } else if (!country.isActive && game.tellLostCountry(country)) {
    // Its player was told at its place; the computer's turns that follow
    // show nothing of his view to the next player.
    coverComputerTurns(game, country);
  } else {
    vsk::logLine(textBase().getText("dummy_country,_ending_sequence"));
  }
}

// The player who last held the game, or else the first human country of the
// vector; never the dummy, whose view is nobody's.
cCountry* gameOverViewer(cGra& game) {
  cCountry* last = game.temp.lastHumanCountry;
  if (last && !last->isDummy()) return last;
  for (cCountry* c : game.countries)
    if (c && c->isHumanControlled() && !c->isDummy()) return c;
  return nullptr;
}

// After the game-over box no country's turn is offered: the player who last
// held the game keeps looking at the map as it saw it (its country shown in
// the info panel), the status line says how to leave, and the game's input
// stays closed (humanTurnInHand), whoever is current.
void handOverAfterGameOver(cGra& game) {
  cTemp& temp = game.temp;
  // A finished game loaded from a save says how it ended first.
  if (game.gameOverBoxDue) {
    game.gameOverBoxDue = false;
    vsk::presentation().showGameDialog(vsk::Presentation::GameDialog::GameOver, 0, game.gameOverMessage());
  }
  cCountry* viewer = gameOverViewer(game);
  if (viewer) {
    actions::viewAfterTheEnd(temp, *viewer, "theads", "view after the end");
    actions::showMapTo(temp, viewer);
  }
  actions::deselect(temp);
  hand_over_screen::restoreSidePanels(temp, "theads", "side panels after the end");
  hand_over_screen::showTheEnd(game, "theads", "the end");
  game.setGameState(game_state::kHumanInput);
  temp.setStatusText(L"");  // the game-over line
}

// The current country is a human one (or the game is over): its view, and
// the game goes back to the main thread. With no human country at all there
// is no viewer: nothing is centred or announced.
void handOver(cGra& game) {
  cTemp& temp = game.temp;
  vsk::logLine(L"==== AI THREAD FINISHED =====");
  if (game.gameOver) {
    handOverAfterGameOver(game);
    return;
  }
  cCountry* current = temp.currentCountry;
  // Between two players of one screen the banner covers the screen first:
  // the next player's fog of war and view are made under it, never drawn
  // while the other player still looks.
  // The cover may be up already, raised when the computer's turns began.
  const bool coveredAhead = current && temp.handOverCoverFor.load() == current->id;
  const bool betweenPlayers =
      current && !coveredAhead && handsOverBetweenPlayers(game, temp.lastHumanCountry, *current);
  if (betweenPlayers) hand_over_screen::coverForNextPlayer(current->id, "theads", "cover for the next player");
  vsk::logLine(L"rekalkuluje fog of war");
  actions::showMapTo(temp, current);
  const bool human = current && current->isHumanControlled();
  if (human) actions::rememberHumanCountry(temp, *current);
  if (current && current->isDummy()) {
    game.checkEventsOfDummyTurn();
  } else if (human) {
    temp.firstHumanTurnPending = false;
    temp.centerOnCountry(true);
    hand_over_screen::showHumanTurn(game, *current, !betweenPlayers && !coveredAhead, "theads", "human turn");
    actions::tellTurnStartNews(game, *current, "theads", "turn start news");
  }
  actions::deselect(temp);
  hand_over_screen::restoreSidePanels(temp, "theads", "side panels");
  // The player's input state comes last: from it on the main thread may end
  // the turn at once, and the hand-over must no longer touch the selection.
  // A pause asked for during the computer turns opens at the main thread's
  // next frame, over the player's turn (and over the cover).
  game.setGameState(game_state::kHumanInput);
}

bool stopping() { return vsk::workerStopRequested(); }

// A pause asked for in a game without a human country (nobody is ever handed
// the game) opens at the end of the impulse: the worker holds there, and the
// main thread opens the menu; resuming lets the worker go on.
void holdWhilePaused(cGra& game) {
  cTemp& temp = game.temp;
  if (!temp.pauseRequested.load() || game.hasHumanCountry()) return;
  temp.pauseHoldsWorker.store(true);
  while (temp.pauseHoldsWorker.load() && !stopping()) vsk::sleepLogged(50, "theads", "pause");
  temp.pauseHoldsWorker.store(false);
}

}  // namespace

void runComputerTurns(cGra& game, const sComputerTurnsOptions& options) {
  cTemp& temp = game.temp;
  vsk::logLine(L"==== STARTING AI THREAD =====");
  vsk::RoundTimes& times = vsk::app().roundTimes();
  const auto cpuAtStart = times.on() ? vsk::RoundTimes::threadCpuTime() : vsk::RoundTimes::Clock::duration{};
  const auto shouldPlay = [&] {
    const cCountry* c = temp.currentCountry;
    const bool dummyAtOnce = (options.playHumanCountries || temp.dummyGoesOnAtOnce) && c && c->isDummy();
    // A human country out of the game is played by telling its player.
    return !game.gameOver && c && !stopping() &&
           (options.playHumanCountries || !c->isHumanControlled() || !c->isActive || dummyAtOnce);
  };
  while (shouldPlay()) {
    cCountry* c = temp.currentCountry;
    // The headless driver meets the dummy country as a human one: its
    // hand-over is the event check alone, and the game goes on at once.
    if ((options.playHumanCountries || temp.dummyGoesOnAtOnce) && c->isHumanControlled() && c->isDummy())
      game.checkEventsOfDummyTurn();
    else
      playCountry(game, *c);
    if (game.getGameState() == game_state::kComputerMove) actions::finishComputerMove();
    if (stopping()) return;
    actions::markTurnPlayed(*c, true);
    if (cCountry* next = temp.getNextCountry(game.countries)) {
      temp.beginCountryTurn(next);
      continue;
    }
    // The impulse is over.
    actions::reopenTurnOrder(game);
    cCountry* first = temp.getNextCountry(game.countries);
    temp.beginCountryTurn(first);
    game.setGameState(game_state::kEndOfTurn);
    game.endOfImpulse(true);
    if (first && !first->isActive) first = temp.getNextCountry(game.countries);
    // Again after the impulse's end, which emptied the status line: the
    // first turn reads as every other.
    temp.beginCountryTurn(first);
    vsk::logLine(L"Updatuje minimape po koncu impulsu");
    hand_over_screen::showDate("theads", "date");
    game.setGameState(game_state::kComputerTurn);
    if (stopping()) return;
    holdWhilePaused(game);
    if (stopping()) return;
    if (temp.onImpulseEnd) temp.onImpulseEnd();
    if (stopping()) return;
    if (options.stopAtImpulseEnd) return;
  }
  if (stopping()) return;
  if (options.playHumanCountries) return;
  handOver(game);
  if (times.on()) {
    times.add(vsk::RoundPart::kWorkerCpu, vsk::RoundTimes::threadCpuTime() - cpuAtStart);
    const cGameDate& date = game.getDate();
    const cCountry* human = temp.currentCountry;
    times.endRound(vsk::toUtf8(vsk::format(L"%d-%02d-%d %s", date.year(), date.month(), date.impulse(),
                                           human ? human->name : std::wstring(L"-"))));
  }
}

// ---------------------------------------------------------------------------
// The worker thread

namespace {

std::mutex g_threadMutex;
std::thread g_thread;
std::atomic<bool> g_run{false};
std::atomic<bool> g_workerLeft{false};

void workerLoop() {
  setWorkerThreadId(std::this_thread::get_id());
  while (g_run.load()) {
    cGra* game = gGra;
    if (!game) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      continue;
    }
    if (game->getGameState() != game_state::kComputerTurn) {
      if (gEventCheckRequested.exchange(false)) game->checkEventsOfDummyTurn();
      vsk::sleepLogged(16, "theads", "idle");
      continue;
    }
    runComputerTurns(*game);
  }
  setWorkerThreadId(std::thread::id());
  g_workerLeft.store(true);
}

// A fatal error ends the process: the worker is stopped when it leaves within
// two seconds (it may wait for a lock the failing thread holds), else
// detached; on the worker itself it is detached. The thread object is taken
// out under the mutex, which nobody holds for longer than that (never through
// a join or a log line): whichever thread fails, the thread left behind for
// the exit is never joinable.
void stopOrDetachWorkerForExit() {
  std::thread worker;
  {
    std::lock_guard lock(g_threadMutex);
    worker = std::move(g_thread);
  }
  if (!worker.joinable()) return;
  if (worker.get_id() == std::this_thread::get_id()) {
    worker.detach();
    return;
  }
  vsk::setWorkerStopRequested(true);
  g_run.store(false);
  for (int waited = 0; waited < 2000 && !g_workerLeft.load(); waited += 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (g_workerLeft.load())
    worker.join();
  else
    worker.detach();
}

}  // namespace

void startAIThread() {
  int id = 0;
  {
    std::lock_guard lock(g_threadMutex);
    if (g_thread.joinable()) return;
    vsk::setWorkerStopRequested(false);
    g_run.store(true);
    g_workerLeft.store(false);
    vsk::setFatalThreadsHook(&stopOrDetachWorkerForExit);
    g_thread = std::thread(workerLoop);
    id = static_cast<int>(std::hash<std::thread::id>{}(g_thread.get_id()) & 0x7FFFFFFF);
  }
  vsk::logFormat("CreateThread: %s [%d]\n", "TheadAIProc", id);
}

int stopAIThread() {
  // The worker is joined outside the mutex: a fatal error on it meanwhile
  // finds no thread to let go and ends the process at once.
  std::thread worker;
  {
    std::lock_guard lock(g_threadMutex);
    if (!g_thread.joinable()) return 0;
    worker = std::move(g_thread);
  }
  // Every wait of the worker on the main thread ends on the request, and the
  // turn script returns between its steps: the worker leaves soon. A thread
  // is never killed; one that takes over 5000 ms is reported.
  vsk::setWorkerStopRequested(true);
  g_run.store(false);
  const auto started = std::chrono::steady_clock::now();
  worker.join();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  vsk::setWorkerStopRequested(false);
  if (ms > 5000) {
    vsk::logFormat("The AI thread took %d ms to stop", static_cast<int>(ms));
    return 1;
  }
  return 0;
}
