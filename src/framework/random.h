#pragma once
// The game's one random generator. Every roll of every
// subsystem draws from the same generator, on either thread; a game started
// from the same seed repeats its rolls when the same draws happen in order.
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

// Tests replace the generator's draws with scripted ones (0..32767). While a
// source is installed every draw comes from it.
class DrawSource {
 public:
  virtual ~DrawSource() = default;
  virtual int nextDraw() = 0;
};
void setDrawSource(DrawSource* source);  // nullptr restores the generator

}  // namespace vsk
