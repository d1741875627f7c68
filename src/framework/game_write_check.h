#pragma once
// The game lock's rule, checked by the code (the lock itself:
// framework/dialog_stack.h). While the worker thread exists and the lock's
// switch is on, the state the frame draws (the hexes' units and control, the
// units' strength and place, the ships' hit points, the sea zones' shown ships
// and counts, the unit, fleet and convoy lists, the attack plan) changes only
// under the game lock, or on the main thread while the
// game is in its hands: from a human country's turn (and while a game is
// built and loaded) until the main thread hands the game to the worker with
// state 9. Every mutator of that state calls checkGameWrite naming the field,
// and a plain field of it is a GameField, whose every write does;
// a write against the rule logs and prints "game lock rule broken: <what>
// written ..." naming the thread, and aborts. Debug and sanitizer builds
// only: release builds compile the check out.

#include <type_traits>

namespace vsk {

void checkGameWriteNow(const char* what);
inline void checkGameWrite([[maybe_unused]] const char* what) {
#ifndef NDEBUG
  checkGameWriteNow(what);
#endif
}

// Whose hands the game is in, set with the game state (cGra::setGameState).
void setGameInMainThreadHands(bool mainThread);
bool gameInMainThreadHands();

// A field of the drawn state kept as a plain value (a unit's place, strength
// and hit points, a sea zone's shown ships and counts): it reads as its value,
// and every write through it (assignment, ++, --, +=, -=, the copy of a whole
// record) keeps the game lock's rule, naming What. Making it is no write.
template <class T, const char* What>
class GameField {
 public:
  using HeldValue = T;
  constexpr GameField() = default;
  constexpr GameField(T value) : value_(value) {}  // NOLINT: made as the value it holds
  constexpr GameField(const GameField&) = default;
  GameField& operator=(const GameField& other) { return *this = other.value_; }
  GameField& operator=(T value) {
    checkGameWrite(What);
    value_ = value;
    return *this;
  }

  constexpr operator T() const { return value_; }  // NOLINT: reads as its value
  constexpr T get() const { return value_; }
  constexpr T operator->() const
    requires std::is_pointer_v<T>
  {
    return value_;
  }

  GameField& operator+=(T delta) { return *this = static_cast<T>(value_ + delta); }
  GameField& operator-=(T delta) { return *this = static_cast<T>(value_ - delta); }
  GameField& operator++() { return *this += 1; }
  GameField& operator--() { return *this -= 1; }

 private:
  T value_{};
};

}  // namespace vsk
