#include "game/ai_thread.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "core/fatal.h"
#include "core/format.h"
#include "core/textbase.h"
#include "framework/dialog_stack.h"
#include "framework/framework.h"
#include "game/gra.h"
#include "game/worker_thread.h"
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

constexpr vsk::Panel kSidePanels[4] = {vsk::Panel::Hex, vsk::Panel::Unit, vsk::Panel::Attack, vsk::Panel::Diplomacy};

void playCountry(cGra& game, cCountry& country) {
  if (country.politicalStrength != -1 && country.isActive) {
    const auto index = static_cast<std::size_t>(country.id - 1);
    if (index >= game.countryAIs.size() || !game.countryAIs[index]) createCountryAIs(game);
    if (index >= game.countryAIs.size()) vsk::fatalError(L"invalid vector<T> subscript", 1);
    // Without a computer player the turn ends at once.
    if (cCountryAI* player = game.countryAIs[index]; player && computerPlayerHooks().playTurn)
      computerPlayerHooks().playTurn(game, *player);
  } else {
    vsk::logLine(textBase().getText("dummy_country,_ending_sequence"));
  }
}

// The current country is a human one (or the game is over): its view, and
// the game goes back to the main thread.
void handOver(cGra& game) {
  cTemp& temp = game.temp;
  auto& p = vsk::presentation();
  vsk::logLine(L"==== AI THREAD FINISHED =====");
  vsk::logLine(L"rekalkuluje fog of war");
  temp.resetMap(true);
  cCountry* current = temp.currentCountry;
  if (current) current->recalculateUnitsVisibility();
  temp.lastHumanCountry = current;
  if (current && current->isDummy()) {
    game.checkEvents();
  } else {
    temp.centerOnCountry(true);
    if (current && current->isHumanControlled()) {
      vsk::GameLockGuard lock("theads", __LINE__);
      game.showUnitsReadyIndicator(game.countryHasReadyUnits(current->id));
      p.showNewTurnBanner(current->id);
    }
  }
  game.setGameState(game_state::kHumanInput);
  temp.deselectUnit();
  vsk::GameLockGuard lock("theads", __LINE__);
  p.leaveAIMode();
  for (int i = 0; i < 4; ++i) {
    if (kSidePanels[i] == vsk::Panel::Unit) p.refreshPanel(vsk::Panel::Unit);
    p.setPanelHidden(kSidePanels[i], temp.rememberedPanelHidden[i]);
  }
}

}  // namespace

void runComputerTurns(cGra& game, const sComputerTurnsOptions& options) {
  cTemp& temp = game.temp;
  vsk::logLine(L"==== STARTING AI THREAD =====");
  const auto shouldPlay = [&] {
    const cCountry* c = temp.currentCountry;
    return !game.gameOver && c && (options.playHumanCountries || !c->isHumanControlled());
  };
  while (shouldPlay()) {
    cCountry* c = temp.currentCountry;
    // The headless driver meets the dummy country as a human one: it runs
    // the event check there as the hand-over would.
    if (options.playHumanCountries && c->isHumanControlled() && c->isDummy())
      game.checkEvents();
    else
      playCountry(game, *c);
    while (game.getGameState() == game_state::kComputerMove) vsk::sleepLogged(25, "theads", __LINE__);
    c->finishedTurn = true;
    if (cCountry* next = temp.getNextCountry(game.countries)) {
      temp.beginCountryTurn(next);
      continue;
    }
    // The impulse is over.
    for (cCountry* country : game.countries) country->finishedTurn = false;
    cCountry* first = temp.getNextCountry(game.countries);
    temp.beginCountryTurn(first);
    game.setGameState(game_state::kEndOfTurn);
    game.endOfImpulse(true);
    if (first && !first->isActive) temp.beginCountryTurn(temp.getNextCountry(game.countries));
    vsk::logLine(L"Updatuje minimape po koncu impulsu");
    {
      vsk::GameLockGuard lock("theads", __LINE__);
      vsk::presentation().refreshDateLabel();
    }
    game.setGameState(game_state::kComputerTurn);
    if (options.stopAtImpulseEnd) return;
  }
  if (!options.playHumanCountries) handOver(game);
}

// ---------------------------------------------------------------------------
// The worker thread

namespace {

std::mutex g_threadMutex;
std::thread g_thread;
std::atomic<bool> g_run{false};

void workerLoop() {
  setWorkerThreadId(std::this_thread::get_id());
  while (g_run.load()) {
    cGra* game = gGra;
    if (!game) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      continue;
    }
    if (game->getGameState() != game_state::kComputerTurn) {
      if (gEventCheckRequested.exchange(false)) game->checkEvents();
      vsk::sleepLogged(16, "theads", __LINE__);
      continue;
    }
    runComputerTurns(*game);
  }
  setWorkerThreadId(std::thread::id());
}

}  // namespace

void startAIThread() {
  std::lock_guard lock(g_threadMutex);
  if (g_thread.joinable()) return;
  g_run.store(true);
  g_thread = std::thread(workerLoop);
  const auto id = static_cast<int>(std::hash<std::thread::id>{}(g_thread.get_id()) & 0x7FFFFFFF);
  vsk::logLine(vsk::format("CreateThread: %s [%d]\n", "TheadAIProc", id));
}

bool stopAIThread() {
  std::lock_guard lock(g_threadMutex);
  if (!g_thread.joinable()) return false;
  g_run.store(false);
  // A turn in progress runs to its end; a thread is never killed midway.
  g_thread.join();
  return true;
}
