// The diplomatic actions, each checking its rule before it acts.
#include "game/actions.h"

#include <algorithm>

#include "core/textbase.h"
#include "framework/game_lock.h"
#include "framework/random.h"
#include "world/country/country.h"
#include "world/country/diplomacy.h"
#include "world/world_host.h"

namespace actions {

// ---- Diplomacy

namespace {

// A refusal carries the price as well, so the caller can still show what the act would have cost.
Result diplomacyRefused(vsk::Refusal reason, int price) { return {reason, static_cast<double>(price)}; }

// A declaration once its rule allowed it: the case, or refused when the
// world declared nothing after all.
Result declared(cCountry& attacker, cCountry& target, int price, int* warCase) {
  const vsk::GameAction action("diplomacy");
  const int kase = diplomacy::declareWar(attacker.id, target.id, true);
  if (warCase) *warCase = kase;
  if (kase == 0) return diplomacyRefused(vsk::Refusal::kWarNoCountry, price);
  return {vsk::Refusal::kNone, static_cast<double>(price)};
}

}  // namespace

Result declareWar(cCountry& attacker, cCountry& target, Mode mode, std::wstring* text, int* warCase) {
  // Cleared first, so that a refusal or a test leaves 0 and not the caller's old value.
  if (warCase) *warCase = 0;
  // Asked before the rule is checked, because a refusal reports the price too.
  const int price = diplomacy::getWarDeclarationCost(attacker, target);
  if (const vsk::Refusal why = diplomacy::canDeclareWar(attacker, target, text); why != vsk::Refusal::kNone)
    return diplomacyRefused(why, price);
  // A test ends here with the rule checked and nothing changed. A real call can still be refused
  // in declared, when the case comes back as 0.
  if (mode == Mode::kTest) return {vsk::Refusal::kNone, static_cast<double>(price)};
  return declared(attacker, target, price, warCase);
}

Result declareWarAsComputer(cCountry& attacker, int targetId, Mode mode, int* warCase) {
  if (warCase) *warCase = 0;
  // Ids below 1 are not looked up. They and ids without a country are refused at price 0, as there
  // is no target to work out a price for.
  cCountry* target = targetId >= 1 ? countryById(targetId) : nullptr;
  if (!target) return diplomacyRefused(vsk::Refusal::kWarNoCountry, 0);
  const int price = diplomacy::getWarDeclarationCost(attacker, *target);
  // Asks warBar and not canDeclareWar, so no refusal text is involved; the computer's call has no
  // string to fill.
  if (const vsk::Refusal why = diplomacy::warBar(attacker, *target); why != vsk::Refusal::kNone)
    return diplomacyRefused(why, price);
  if (mode == Mode::kTest) return {vsk::Refusal::kNone, static_cast<double>(price)};
  return declared(attacker, *target, price, warCase);
}

Result exertPressure(cCountry& actor, cCountry& target, Mode mode, std::wstring* text) {
  const int price = diplomacy::getExertPressureCost(actor, target);
  if (const vsk::Refusal why = diplomacy::canExertPressure(actor, target, text); why != vsk::Refusal::kNone)
    return diplomacyRefused(why, price);
  const Result done{vsk::Refusal::kNone, static_cast<double>(price)};
  if (mode == Mode::kTest) return done;
  const vsk::GameAction action("diplomacy");
  // The act fills a local string because text may be null; a caller that wants no report still
  // gets the act done.
  std::wstring outcome;
  diplomacy::exertPressure(actor, target, outcome);
  if (text) *text = std::move(outcome);
  return done;
}

Result stageCoup(cCountry& actor, cCountry& target, Mode mode, std::wstring* text) {
  // Taken before the coup, so the result names the price as it stood when the act was allowed.
  const int price = diplomacy::getCoupCost(actor, target);
  if (const vsk::Refusal why = diplomacy::canStageCoup(actor, target, text); why != vsk::Refusal::kNone)
    return diplomacyRefused(why, price);
  const Result done{vsk::Refusal::kNone, static_cast<double>(price)};
  if (mode == Mode::kTest) return done;
  const vsk::GameAction action("diplomacy");
  std::wstring outcome;
  diplomacy::stageCoup(actor, target, outcome);
  if (text) *text = std::move(outcome);
  return done;
}

Result delayAllianceEntry(cCountry& country, Mode mode, std::wstring* text) {
  const int price = diplomacy::getDelayAllianceEntryCost(country);
  if (const vsk::Refusal why = diplomacy::canDelayAllianceEntry(country, text); why != vsk::Refusal::kNone)
    return diplomacyRefused(why, price);
  const Result done{vsk::Refusal::kNone, static_cast<double>(price)};
  if (mode == Mode::kTest) return done;
  const vsk::GameAction action("diplomacy");
  std::wstring outcome;
  diplomacy::delayAllianceEntry(country, outcome);
  if (text) *text = std::move(outcome);
  return done;
}

Result hasteAllianceEntry(cCountry& country, Mode mode, std::wstring* text) {
  const int price = diplomacy::getHasteAllianceEntryCost(country);
  if (const vsk::Refusal why = diplomacy::canHasteAllianceEntry(country, text); why != vsk::Refusal::kNone)
    return diplomacyRefused(why, price);
  const Result done{vsk::Refusal::kNone, static_cast<double>(price)};
  if (mode == Mode::kTest) return done;
  const vsk::GameAction action("diplomacy");
  std::wstring outcome;
  diplomacy::hasteAllianceEntry(country, outcome);
  if (text) *text = std::move(outcome);
  return done;
}

// Inside the range from kFirmDemocracy to kCommunistRegime the next orientation is fixed: value n
// leads to n + 3. Outside it the answer is kOrientationByChance, which tells orientationOffered
// that there are several to choose from.
int orientationAsked(const cCountry& country) {
  const int o = country.orientation;
  return o >= kFirmDemocracy && o <= kCommunistRegime ? o + 3 : kOrientationByChance;
}

namespace {

bool orientationOffered(const cCountry& country, int asked) {
  const int step = orientationAsked(country);
  // With a fixed step only that one value is accepted, and leaving it to chance is refused as
  // well.
  if (step != kOrientationByChance) return asked == step;
  const int* choices = diplomacy::orientationChoices(country.orientation);
  // Otherwise chance or one of the three listed values will do. A null table offers nothing, not
  // even chance.
  return choices && (asked == kOrientationByChance || std::find(choices, choices + 3, asked) != choices + 3);
}

// The orientation the player chose, or the one chance gives when he left it
// to chance: a change of the game, so the game's generator draws it.
int chosenOrientation(const cCountry& country, int orientation) {
  if (orientation != kOrientationByChance) return orientation;
  // Draws index 0, 1 or 2 of the three choices. The table is not tested here, so
  // orientationOffered must have accepted the request first; it refuses chance when there is no
  // table.
  return diplomacy::orientationChoices(country.orientation)[vsk::randomInt(0, 2)];
}

Result orientationNotOffered(std::wstring* text, int price) {
  // This refusal is decided here and not by a diplomacy check, so its text has to be looked up
  // here too.
  if (text) *text = textBase().getText(vsk::refusalKey(vsk::Refusal::kOrientationNotOffered));
  return diplomacyRefused(vsk::Refusal::kOrientationNotOffered, price);
}

}  // namespace

Result holdElections(cCountry& country, int winningOrientation, Mode mode, std::wstring* text) {
  if (const vsk::Refusal why = diplomacy::canHoldElections(country, text); why != vsk::Refusal::kNone)
    return diplomacyRefused(why, 0);
  // Comes after the general rule, so a country that may not hold elections at all gets that reason
  // first.
  if (!orientationOffered(country, winningOrientation)) return orientationNotOffered(text, 0);
  if (mode == Mode::kTest) return {};
  const vsk::GameAction action("diplomacy");
  std::wstring outcome;
  // Chance is drawn only here, past the return for a test, so testing takes no number from the
  // game's generator.
  diplomacy::holdElections(country, chosenOrientation(country, winningOrientation), outcome);
  if (text) *text = std::move(outcome);
  return {};
}

Result changeOrientation(cCountry& country, int newOrientation, Mode mode, std::wstring* text) {
  // The price is the country's political strength itself, copied before the act so that the result
  // still names the old value if the change alters it.
  const int price = country.politicalStrength;
  if (const vsk::Refusal why = diplomacy::canChangeOrientation(country, text); why != vsk::Refusal::kNone)
    return diplomacyRefused(why, price);
  if (!orientationOffered(country, newOrientation)) return orientationNotOffered(text, price);
  const Result done{vsk::Refusal::kNone, static_cast<double>(price)};
  if (mode == Mode::kTest) return done;
  const vsk::GameAction action("diplomacy");
  std::wstring outcome;
  diplomacy::changeOrientation(country, chosenOrientation(country, newOrientation), outcome);
  if (text) *text = std::move(outcome);
  return done;
}

}  // namespace actions
