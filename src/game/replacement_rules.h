#pragma once
// The replacements' rule (defined in actions_economy.cpp, beside the
// action that charges it, actions::buyReplacements): what a point costs and
// how many the unit may take. Queries: they change nothing.

#include "game/computer_rules.h"

class cGra;
class cJednostka;

namespace replacement_rules {

// The replacements' rule, one for the dialog, the L key and the computer.
// The price of one point: land, the type's price per strength point x the
// unit's maximum strength / 100; air, the type's price; each raised by the
// level's surcharge per cent for every level above 1 (0 for a type without
// a price, the artificial harbour; a negative rule value is 0).
float pointPrice(cJednostka& unit);
// The most points the unit may take now, the purse aside: the supply
// table's cap at its supply level and the room to its full strength. The
// player's unit on a hex whose owner is neither its country nor an ally
// (a hex without an owner too) takes no more than the cap in enemy
// territory. The computer's air unit takes at most half the cap for a
// fighter, and strength 4 (a fighter) or 8 (game/computer_rules.h).
int limit(const cGra& game, cJednostka& unit, actions::Actor who);
// The most points within that limit whose price the country's production
// points pay (the player's dialog offers them, his L key buys them).
int affordable(const cGra& game, cJednostka& unit, actions::Actor who);

}  // namespace replacement_rules
