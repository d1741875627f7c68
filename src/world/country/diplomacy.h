#pragma once
// Diplomatic actions between countries: delaying and hastening a neutral's
// entry into an alliance, elections, a change of orientation, a declaration
// of war, pressure on a neutral and a coup d'etat. Each check answers whether
// the action is possible now and writes the explanation into `text`; each
// action pays, rolls, changes the countries and writes its outcome. These
// do not check again: the game's actions (game/actions.h) check first, and
// a caller that skips the check may overspend.
#include <string>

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

bool canDelayAllianceEntry(const cCountry& c, std::wstring& text);
void delayAllianceEntry(cCountry& c, std::wstring& text);
bool canHasteAllianceEntry(const cCountry& c, std::wstring& text);
void hasteAllianceEntry(cCountry& c, std::wstring& text);
bool canHoldElections(const cCountry& c, std::wstring& text);
void holdElections(cCountry& c, int winningOrientation, std::wstring& text);
bool canChangeOrientation(const cCountry& c, std::wstring& text);
void changeOrientation(cCountry& c, int newOrientation, std::wstring& text);
bool canDeclareWar(const cCountry& attacker, const cCountry& target, std::wstring& text);
// Declares war by the alliance status of both (cases 1..6, logged); with
// `pay` the attacker pays the cost in DP and the unrest. Answers the case, 0
// when an ID names no country.
int declareWar(int attackerId, int targetId, bool pay);
bool canExertPressure(const cCountry& actor, const cCountry& target, std::wstring& text);
void exertPressure(cCountry& actor, cCountry& target, std::wstring& text);
bool canStageCoup(const cCountry& actor, const cCountry& target, std::wstring& text);
void stageCoup(cCountry& actor, cCountry& target, std::wstring& text);

// The three orientations elections or a change of orientation may give a
// pro-allied (3), pro-axis (4) or pro-communist (5) country, in the order
// the player is offered them; null for any other orientation.
const int* orientationChoices(int orientation);

}  // namespace diplomacy
