#pragma once
// The actions of diplomacy (defined in actions_diplomacy.cpp).
// actions.h says what an action is.
#include <string>

#include "game/actions_shape.h"

class cCountry;

namespace actions {

// ---- Diplomacy
// Each step checks its rule (world/country/diplomacy.h's can...: the points,
// the turn's one pressure, delay or haste, the orientation) and writes into
// `text` the outcome, or why it was refused (false, nothing changed).
// The player's declaration answers its case (1..6), or 0 when refused.
int declareWar(cCountry& attacker, cCountry& target, std::wstring& text);
bool exertPressure(cCountry& actor, cCountry& target, std::wstring& text);
bool stageCoup(cCountry& actor, cCountry& target, std::wstring& text);
bool delayAllianceEntry(cCountry& country, std::wstring& text);
bool hasteAllianceEntry(cCountry& country, std::wstring& text);
// The orientation `kOrientationByChance` leaves the choice to chance: one
// of the three diplomacy::orientationChoices, drawn from the game's
// generator inside the action (refused for a country without choices).
bool holdElections(cCountry& country, int winningOrientation, std::wstring& text);
bool changeOrientation(cCountry& country, int newOrientation, std::wstring& text);
inline constexpr int kOrientationByChance = -1;
// The computer's declaration by its own rule: never on itself, an ally or a
// present enemy (it pays what it holds); its case, or 0 when refused.
int declareWarAsComputer(cCountry& attacker, int targetId);

}  // namespace actions
