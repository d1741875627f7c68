#pragma once
// The actions of diplomacy (defined in actions_diplomacy.cpp).
// actions.h says what an action is.
#include <string>

#include "game/actions_shape.h"

class cCountry;

namespace actions {

// ---- Diplomacy
// Each action checks its rule (world/country/diplomacy.h's can...: the
// points, the turn's one pressure, delay or haste, the orientation) and,
// refused, answers the reason and changes nothing; tested, it stops there.
// `cost` is the price in diplomatic points. Given a buffer, `text` receives
// what the player reads: the reason with its figures when refused, the offer
// when tested, the outcome when done (a declaration's outcome is its case).
// The player's declaration; its case (1..6) in `warCase` when done.
Result declareWar(cCountry& attacker, cCountry& target, Mode mode = Mode::kExecute, std::wstring* text = nullptr,
                  int* warCase = nullptr);
Result exertPressure(cCountry& actor, cCountry& target, Mode mode = Mode::kExecute, std::wstring* text = nullptr);
Result stageCoup(cCountry& actor, cCountry& target, Mode mode = Mode::kExecute, std::wstring* text = nullptr);
Result delayAllianceEntry(cCountry& country, Mode mode = Mode::kExecute, std::wstring* text = nullptr);
Result hasteAllianceEntry(cCountry& country, Mode mode = Mode::kExecute, std::wstring* text = nullptr);
// The orientation asked for is one the country is offered (kOrientationNotOffered
// otherwise): a firm orientation's one step to its pro- orientation (the
// elections of a firm democracy, the change of any firm orientation), or one
// of the three diplomacy::orientationChoices of a pro- orientation, or
// `kOrientationByChance` there: then the game's generator draws one of the
// three inside the action.
Result holdElections(cCountry& country, int winningOrientation, Mode mode = Mode::kExecute,
                     std::wstring* text = nullptr);
Result changeOrientation(cCountry& country, int newOrientation, Mode mode = Mode::kExecute,
                         std::wstring* text = nullptr);
inline constexpr int kOrientationByChance = -1;
// The orientation a country's elections or change of orientation asks for
// before anyone chooses: the one step of a firm orientation, or chance.
int orientationAsked(const cCountry& country);
// The computer's declaration by its own rule: only what bars every
// declaration (diplomacy::warBar; kWarNoCountry for an ID that names none),
// and it pays what it holds. Its case (1..6) in `warCase` when done.
Result declareWarAsComputer(cCountry& attacker, int targetId, Mode mode = Mode::kExecute, int* warCase = nullptr);

}  // namespace actions
