#pragma once
// Diplomatic actions between countries: delaying and hastening a neutral's
// entry into an alliance, elections, a change of orientation, a declaration
// of war, pressure on a neutral and a coup d'etat. Each check answers why
// the action is refused now (kNone when it is open) and, given a buffer,
// writes the text the player reads: the reason with its figures, or the
// offer with its price. Each action pays, rolls, changes the countries and
// writes its outcome. These do not check again: the game's actions
// (game/actions.h) check first, and a caller that skips the check may
// overspend.
#include <string>

#include "rules/refusal.h"

class cCountry;
class cConsts;

namespace diplomacy {

// Dice total by rule A: while the number of rolls made is below `count`
// (a fractional count rolls once more), each roll 1..trunc(sides); the total
// is trunc(sum + add). No roll when count is 0 or less.
int rollRuleA(float count, float sides, float add);
// Dice total by rule B: trunc(count) rolls of 1..trunc(sides) plus trunc(add);
// no roll when the count is below 1.
int rollRuleB(float count, float sides, float add);

// Costs and chances.
int getDelayAllianceEntryCost(const cCountry& c);
int getHasteAllianceEntryCost(const cCountry& c);
int getWarDeclarationCost(const cCountry& attacker, const cCountry& target);
int getWarDeclarationUnrest(const cCountry& attacker, const cCountry& target);
int getExertPressureCost(const cCountry& actor, const cCountry& target);
int getExertPressureChance(const cCountry& actor, const cCountry& target);
int getCoupChance(const cCountry& actor, const cCountry& target);
int getCoupCost(const cCountry& actor, const cCountry& target);

vsk::Refusal canDelayAllianceEntry(const cCountry& c, std::wstring* text = nullptr);
void delayAllianceEntry(cCountry& c, std::wstring& text);
vsk::Refusal canHasteAllianceEntry(const cCountry& c, std::wstring* text = nullptr);
void hasteAllianceEntry(cCountry& c, std::wstring& text);
vsk::Refusal canHoldElections(const cCountry& c, std::wstring* text = nullptr);
void holdElections(cCountry& c, int winningOrientation, std::wstring& text);
// Writes no offer: the player chooses the orientation next.
vsk::Refusal canChangeOrientation(const cCountry& c, std::wstring* text = nullptr);
void changeOrientation(cCountry& c, int newOrientation, std::wstring& text);
// The player's rule: the bars of warBar, then no war on a country of the
// same bloc or on an alliance's member (its leader is the one to declare
// on), and the price in DP.
vsk::Refusal canDeclareWar(const cCountry& attacker, const cCountry& target, std::wstring* text = nullptr);
// What bars every declaration, the computer's too: an ally (the country
// itself among them), a present enemy, a country out of the game.
vsk::Refusal warBar(const cCountry& attacker, const cCountry& target, std::wstring* text = nullptr);
// Declares war by the alliance status of both (cases 1..6, logged); with
// `pay` the attacker pays the cost in DP and the unrest. Answers the case, 0
// when an ID names no country.
int declareWar(int attackerId, int targetId, bool pay);
vsk::Refusal canExertPressure(const cCountry& actor, const cCountry& target, std::wstring* text = nullptr);
void exertPressure(cCountry& actor, cCountry& target, std::wstring& text);
vsk::Refusal canStageCoup(const cCountry& actor, const cCountry& target, std::wstring* text = nullptr);
void stageCoup(cCountry& actor, cCountry& target, std::wstring& text);

// The three orientations elections or a change of orientation may give a
// pro-allied (3), pro-axis (4) or pro-communist (5) country, in the order
// the player is offered them; null for any other orientation.
const int* orientationChoices(int orientation);

}  // namespace diplomacy
