#pragma once
// The one shape of a checked action (actions.h says what an action is):
// the mode it runs in and what it returns.
#include "rules/refusal.h"

namespace actions {

// ---- The checked actions' one shape
// An action with a button runs in two modes: kTest asks whether it would be
// done and changes nothing (the button's greyed state and its hint come from
// it), kExecute checks the same and does it when allowed. The key, the
// click and the computer call the same action.
enum class Mode { kTest, kExecute };
// Done (or, tested, would be done), or refused with its reason (the code
// branches on the reason, the screens show its text key); `cost` is what it
// costs or would cost (production points; a boarding's transport or
// invasion points), for the hint to show.
struct Result {
  vsk::Refusal reason = vsk::Refusal::kNone;
  double cost = 0.0;
  bool done() const { return reason == vsk::Refusal::kNone; }
  explicit operator bool() const { return done(); }
  // The reason's text key; null when done.
  const char* key() const { return done() ? nullptr : vsk::refusalKey(reason); }
};
// The target of an action on a hex tested before the hex is picked: whether
// the unit may act at all (the button's test that starts the map's pick).
inline constexpr int kAnyHex = -1;

}  // namespace actions
