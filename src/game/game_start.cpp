// The start of a loaded game on the map: the fog of war and view set up for
// the right country, the music, the game's callbacks, and the first country
// of the impulse handed to a human player or to the computer. startGame runs
// when the player leaves the scenario settings; startGameDirectly at the end
// of loading when those are skipped.
#include <optional>

#include "core/fatal.h"
#include "core/format.h"
#include "core/log.h"
#include "framework/game_lock.h"
#include "framework/settings.h"
#include "game/actions.h"
#include "game/gra.h"
#include "platform/presentation.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

// The network lock for one stretch of the direct start, taken after the game
// lock as their order is: what the stretch does (the game screen, the units'
// sight, the first hand-over) takes the game lock itself.
class NetworkStretch {
 public:
  NetworkStretch() { enterNetworkLock(nullptr, 0); }
  ~NetworkStretch() { leaveNetworkLock(nullptr, 0); }
  NetworkStretch(const NetworkStretch&) = delete;
  NetworkStretch& operator=(const NetworkStretch&) = delete;

 private:
  vsk::GameLockGuard game_;  // made before the body takes the network lock, given back after it
};

// A new game's land units find their commanders in range and their
// effectiveness. A saved game keeps those it carried: they were worked out at
// the end of the last impulse, and working them out again here would part
// the loaded game from the game that was saved.
void refreshLandUnits(cGra& game) {
  if (game.loadMode == load_mode::kSavedGame || game.loadMode == load_mode::kSavedQuickGame) return;
  const cCommandersByCountry leaders(game.landUnits);
  for (cJednostkaLadowa* u : game.landUnits) {
    u->findCommanderInRange(leaders);
    u->updateEffectiveness();
  }
}

// Steps 8 to 10 of both entry points. `viewer` recomputes what it sees while
// the computer plays; `readyIndicator` only for startGame.
void handOverFirstCountry(cGra& game, bool readyIndicator, bool directly) {
  auto& p = vsk::presentation();
  cTemp& temp = game.temp;
  cCountry* current = temp.currentCountry;
  const bool tutorial = game.loadMode == load_mode::kTutorial;
  if (current && current->isDummy()) {
    // The worker's check may only run once the hand-over is done.
  } else {
    temp.centerOnCountry(true);
  }
  // A finished game hands nobody a turn: the worker's hand-over after the
  // game's end shows the box again and leaves the map to be looked at.
  if (game.gameOver || !current || !current->isHumanControlled() || !current->isActive) {
    if (!temp.lastHumanCountry)
      for (cCountry* c : game.countries)
        if (c->isHumanControlled()) {
          temp.lastHumanCountry = c;
          break;
        }
    actions::resetFog(temp, true);
    cCountry* viewer = temp.lastHumanCountry;
    if (directly && game.pbemGame) viewer = temp.getViewedHumanCountry(game.countries);
    // A game without a human country shows no one's view.
    if (viewer) viewer->recalculateUnitsVisibility();
    handOverToAI();
  } else {
    // Several players of one screen: the first one's turn begins behind the
    // hand-over banner, as every later one does.
    if (handsOverBetweenPlayers(game, nullptr, *current)) p.showHandOverScreen(current->id);
    temp.firstHumanTurnPending = false;
    temp.lastHumanCountry = current;
    temp.showNewTurnLine();
    handOverToHuman();
    p.selectZoomGraphics();
    if (readyIndicator) game.showUnitsReadyIndicator(game.countryHasReadyUnits(current->id));
    if (!current->isDummy()) {
      temp.centerOnCountry(!tutorial);
      game.tellTurnStartNews(*current);
    }
  }
  if (current && current->isDummy() && !game.gameOver) gEventCheckRequested.store(true);
}

// The start both entry points share. `direct` is startGameDirectly's: it
// resets the fog of war of a saved game too, shows no units-ready indicator,
// and holds the network lock (after the game lock) through the switch to the
// game screen and the land units' refresh, then again through the first
// hand-over; startGame holds the game lock for the switch of screens only.
void startLoadedGame(cGra& game, bool direct) {
  auto& p = vsk::presentation();
  cTemp& temp = game.temp;
  p.reloadPauseWallpaper();
  vsk::logLine(L"============== Starting game ==============");
  // A saved game started through the settings keeps the fog of war it loaded.
  if (direct || game.loadMode != load_mode::kSavedGame) actions::resetFog(temp, true);
  if (cCountry* viewer = temp.getViewedHumanCountry(game.countries)) viewer->recalculateUnitsVisibility();
  // The map is shown from here on, at the zoom the settings keep.
  if (game.map) game.map->startViewAtScale(vsk::settings().zoomFactor);
  vsk::logLine(L"Updating units appearance");
  vsk::logLine(L"Updating cities appearance");
  p.selectZoomGraphics();
  vsk::logLine(L"Updating minimapr 2nd layer");
  p.updateMinimapTexture();
  actions::deselect(temp);
  vsk::logLine(L"Initializing music");
  game.selectMusicForHumanCountry();
  vsk::logLine(L"Setting callbacks");
  {
    std::optional<NetworkStretch> stretch;
    std::optional<vsk::GameLockGuard> screenSwitch;
    if (direct)
      stretch.emplace();
    else
      screenSwitch.emplace();
    p.enterGameScreen();
    screenSwitch.reset();
    vsk::logLine(L"============== Enjoy your game :)");
    refreshLandUnits(game);
    p.selectZoomGraphics();
  }
  {
    std::optional<NetworkStretch> stretch;
    if (direct) stretch.emplace();
    handOverFirstCountry(game, !direct, direct);
  }
  // The messages the other player left in a PBEM game come up at once.
  if (game.pbemGame) {
    NetworkStretch lock;
    p.showPbemChatBoxIfUnread();
  }
  if (game.loadMode == load_mode::kTutorial) p.startTutorial();
}

}  // namespace

void cGra::startGame() { startLoadedGame(*this, false); }

void cGra::startGameDirectly() { startLoadedGame(*this, true); }
