#pragma once
// The effect handlers of the events library and the parameter helpers they
// share (not for other code).
#include "events/events.h"

class cCountry;

namespace effects {

// One effect being run on the game.
struct cEffectCall {
  const sEventEffect& effect;
  cGra& game;

  double param(int index) const { return effect.params[index]; }
  // Logs "[EVENT ERROR] line no. ... method: ... - <reason>".
  void fail(const wchar_t* reason) const;
  // param(index) truncated toward zero; NaN, infinite and out-of-range
  // values are refused (logged).
  bool integer(int index, int& out) const;
  // An optional parameter: absent logs the missing-parameter line.
  bool optionalInteger(int index, int& out) const;
  // The country with the 1-based ID in param(index); null (logged) otherwise.
  cCountry* country(int index) const;
};

// Runs the handler of the effect table's entry `index`; names without a
// handler do nothing.
void runEffect(int index, const cEffectCall& call);

}  // namespace effects
