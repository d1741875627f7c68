// The diplomatic actions, each checking its rule before it acts.
#include "game/actions.h"

#include "framework/game_lock.h"
#include "framework/random.h"
#include "world/country/country.h"
#include "world/country/diplomacy.h"

namespace actions {

// ---- Diplomacy

int declareWar(cCountry& attacker, cCountry& target, std::wstring& text) {
  if (!diplomacy::canDeclareWar(attacker, target, text)) return 0;
  const vsk::GameAction action("diplomacy");
  return diplomacy::declareWar(attacker.id, target.id, true);
}

int declareWarAsComputer(cCountry& attacker, int targetId) {
  if (targetId == attacker.id || attacker.isAlliedWith(targetId) || attacker.isAtWarWith(targetId)) return 0;
  const vsk::GameAction action("diplomacy");
  return diplomacy::declareWar(attacker.id, targetId, true);
}

bool exertPressure(cCountry& actor, cCountry& target, std::wstring& text) {
  if (!diplomacy::canExertPressure(actor, target, text)) return false;
  const vsk::GameAction action("diplomacy");
  diplomacy::exertPressure(actor, target, text);
  return true;
}

bool stageCoup(cCountry& actor, cCountry& target, std::wstring& text) {
  if (!diplomacy::canStageCoup(actor, target, text)) return false;
  const vsk::GameAction action("diplomacy");
  diplomacy::stageCoup(actor, target, text);
  return true;
}

bool delayAllianceEntry(cCountry& country, std::wstring& text) {
  if (!diplomacy::canDelayAllianceEntry(country, text)) return false;
  const vsk::GameAction action("diplomacy");
  diplomacy::delayAllianceEntry(country, text);
  return true;
}

bool hasteAllianceEntry(cCountry& country, std::wstring& text) {
  if (!diplomacy::canHasteAllianceEntry(country, text)) return false;
  const vsk::GameAction action("diplomacy");
  diplomacy::hasteAllianceEntry(country, text);
  return true;
}

namespace {
// The orientation the player chose, or the one chance gives when he left it
// to chance: a change of the game, so the game's generator draws it.
int chosenOrientation(const cCountry& country, int orientation) {
  if (orientation != kOrientationByChance) return orientation;
  return diplomacy::orientationChoices(country.orientation)[vsk::randomInt(0, 2)];
}
}  // namespace

bool holdElections(cCountry& country, int winningOrientation, std::wstring& text) {
  if (winningOrientation == kOrientationByChance && !diplomacy::orientationChoices(country.orientation)) return false;
  if (!diplomacy::canHoldElections(country, text)) return false;
  const vsk::GameAction action("diplomacy");
  diplomacy::holdElections(country, chosenOrientation(country, winningOrientation), text);
  return true;
}

bool changeOrientation(cCountry& country, int newOrientation, std::wstring& text) {
  if (newOrientation == kOrientationByChance && !diplomacy::orientationChoices(country.orientation)) return false;
  if (!diplomacy::canChangeOrientation(country, text)) return false;
  const vsk::GameAction action("diplomacy");
  diplomacy::changeOrientation(country, chosenOrientation(country, newOrientation), text);
  return true;
}

}  // namespace actions
