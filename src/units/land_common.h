#pragma once
// Small helpers shared by the land- and air-unit operations: the unit's
// country and rules, war and alliance tests that never reach the relations
// table with a country ID it does not hold (0 is "no controller"), paying for
// an action and the hint of an answer.
#include <string>
#include <string_view>

#include "core/format.h"
#include "core/textbase.h"
#include "rules/refusal.h"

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
// Takes the cost from the production points of the unit's country.
void pay(const cUnit& unit, float cost);

// Writes the translated hint (the text as a format for the arguments) when
// there is a buffer, and passes the answer on.
template <class... Args>
bool answer(std::wstring* hint, bool result, const char* key, const Args&... args) {
  if (hint) *hint = vsk::format(std::wstring_view(textBase().getText(key)), args...);
  return result;
}

// The same for a refusal: its reason's text as the hint, and the reason.
template <class... Args>
vsk::Refusal refuse(std::wstring* hint, vsk::Refusal reason, const Args&... args) {
  answer(hint, false, vsk::refusalKey(reason), args...);
  return reason;
}

}  // namespace land_common
