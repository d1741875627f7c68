#pragma once
// The game's one random generator. Every roll of every
// subsystem draws from the same generator, on either thread; a game started
// from the same seed repeats its rolls when the same draws happen in order.
// What the screens choose (the next music track, a name a dialog offers)
// draws from a ScreenRandom of its own instead, so that when and how often a
// screen draws never reaches the game's rolls.
#include <cstdint>

namespace vsk {

// The program's own 15-bit linear-congruential generator (the classic
// constants 214013 and 2531011): state = state * 214013 + 2531011,
// draw = (state >> 16) & 0x7FFF. One state, shared under a lock.
void seedRandom(std::uint32_t seed);
int crtRand();  // one draw, 0..32767

float randomUnit();               // r / 32767: 0.0 .. 1.0 inclusive
int randomInt(int a, int b);      // a + floor(r * (b - a + 1) / 32768); callers pass a <= b
int rollDiceSum(int count, int a, int b);
// What randomInt(a, b) would give next, the generator left as it is: what
// a screen shows of a draw an action will make (a name it will number).
int peekRandomInt(int a, int b);

// Tests replace the generator's draws with scripted ones (0..32767). While a
// source is installed every draw comes from it.
class DrawSource {
 public:
  virtual ~DrawSource() = default;
  virtual int nextDraw() = 0;
  // The draw nextDraw would give, without taking it (peekRandomInt's); a
  // source that does not say previews 0.
  virtual int peekDraw() { return 0; }
};
void setDrawSource(DrawSource* source);  // nullptr restores the generator

// The same generator with a state of its own, for the screens. Each owner
// keeps one (no lock: one thread draws from it). Seeded from the clock unless
// told; a DrawSource installed by a test replaces its draws too.
class ScreenRandom {
 public:
  ScreenRandom();
  explicit ScreenRandom(std::uint32_t seed) : state_(seed) {}
  int draw();                 // 0..32767
  int intIn(int a, int b);    // as randomInt; callers pass a <= b

 private:
  std::uint32_t state_;
};

}  // namespace vsk
