#pragma once
// Small helpers shared by the land-unit operations: the unit's country and
// rules, and war and alliance tests that never reach the relations table
// with a country ID it does not hold (0 is "no controller").
class cConsts;
class cCountry;
class cUnit;

namespace land_common {

cCountry* countryOf(const cUnit& unit);
// The unit's country's rules; the game's global block without a country;
// a block of zeros without a game.
const cConsts& rulesOf(const cUnit& unit);
bool atWar(int a, int b);
bool allied(int a, int b);
// A controller a unit of `own` may enter: none, its own, an enemy or an ally.
bool mayEnterController(int own, int controller);

}  // namespace land_common
