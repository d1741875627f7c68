#pragma once
// The one shape of a checked action (actions.h says what an action is):
// the mode it runs in and what it returns.

namespace actions {

// ---- The checked actions' one shape
// An action with a button runs in two modes: kTest asks whether it would be
// done and changes nothing (the button's greyed state and its hint come from
// it), kExecute checks the same and does it when allowed. The key, the
// click and the computer call the same action.
enum class Mode { kTest, kExecute };
// Done (or, tested, would be done), or refused with the text key of the
// reason; `cost` is what it costs or would cost (production points; a
// boarding's transport or invasion points), for the hint to show.
struct Result {
  const char* refusal = nullptr;
  double cost = 0.0;
  bool done() const { return refusal == nullptr; }
  explicit operator bool() const { return done(); }
};

}  // namespace actions
