/*
 * Each function holds the game lock for its whole body while it makes one brief screen change;
 * none calls another, so their order is the caller's.
 */
#include "game/hand_over_screen.h"

#include "framework/game_lock.h"
#include "game/gra.h"
#include "game/temp.h"
#include "platform/presentation.h"
#include "world/country/country.h"

namespace hand_over_screen {

void restoreSidePanels(cTemp& temp, const char* sourceFile, const char* sourceStep) {
  // The guard needs its name: an unnamed temporary would be destroyed at the end of this line,
  // before the panels change.
  const vsk::GameLockGuard lock(sourceFile, sourceStep);
  temp.restoreSidePanels();
}

void coverForNextPlayer(int countryId, const char* sourceFile, const char* sourceStep) {
  const vsk::GameLockGuard lock(sourceFile, sourceStep);
  vsk::presentation().showHandOverScreen(countryId);
}

void showHumanTurn(cGra& game, const cCountry& country, bool banner, const char* sourceFile, const char* sourceStep) {
  const vsk::GameLockGuard lock(sourceFile, sourceStep);
  // Called for either answer, so a country without ready units clears a mark left by the one
  // before.
  game.showUnitsReadyIndicator(game.countryHasReadyUnits(country.id));
  if (banner) vsk::presentation().showNewTurnBanner(country.id);
}

void showTheEnd(cGra& game, const char* sourceFile, const char* sourceStep) {
  const vsk::GameLockGuard lock(sourceFile, sourceStep);
  // Passed outright, without asking for ready units, so the mark goes whatever units remain.
  game.showUnitsReadyIndicator(false);
  vsk::presentation().refreshResources();
}

void showDate(const char* sourceFile, const char* sourceStep) {
  const vsk::GameLockGuard lock(sourceFile, sourceStep);
  vsk::presentation().refreshDateLabel();
}

}  // namespace hand_over_screen
