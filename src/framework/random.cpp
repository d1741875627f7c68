/*
 * Turns 15-bit draws into the ranges callers ask for. The shared generator and each ScreenRandom
 * use the same step on separate states, and an installed DrawSource takes the place of both
 * without advancing either.
 */
#include "framework/random.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>

namespace vsk {
namespace {
std::mutex g_mutex;
std::uint32_t g_state = 1;
std::atomic<DrawSource*> g_source{nullptr};
}  // namespace

void seedRandom(std::uint32_t seed) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_state = seed;
}

namespace {
// Scripted draws are cut to 0..32767, because scaled would leave a..b with anything larger or
// negative.
int sourceDraw(DrawSource& s) {
  const int r = s.nextDraw();
  return r < 0 ? 0 : (r > 32767 ? 32767 : r);
}

// Unsigned arithmetic wraps at 32 bits, which the generator relies on.
int step(std::uint32_t& state) {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

// For 1..6 a draw of 32767 gives 1 + 196602 / 32768 = 6, so b is reached but not passed. The
// 64-bit product cannot overflow for wide ranges.
int scaled(long long r, int a, int b) {
  const long long span = static_cast<long long>(b) - a + 1;
  return static_cast<int>(a + (r * span) / 32768);
}
}  // namespace

int crtRand() {
  if (DrawSource* s = g_source.load()) return sourceDraw(*s);
  std::lock_guard<std::mutex> lock(g_mutex);
  return step(g_state);
}

ScreenRandom::ScreenRandom()
    : state_(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

int ScreenRandom::draw() {
  if (DrawSource* s = g_source.load()) return sourceDraw(*s);
  return step(state_);
}

int ScreenRandom::intIn(int a, int b) { return scaled(draw(), a, b); }

void setDrawSource(DrawSource* source) { g_source.store(source); }

float randomUnit() { return static_cast<float>(crtRand()) / 32767.0f; }

int randomInt(int a, int b) { return scaled(crtRand(), a, b); }

int peekRandomInt(int a, int b) {
  if (DrawSource* s = g_source.load()) {
    const int r = s->peekDraw();
    return scaled(r < 0 ? 0 : (r > 32767 ? 32767 : r), a, b);
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  // Stepping a copy leaves the next real draw unchanged.
  std::uint32_t copy = g_state;
  return scaled(step(copy), a, b);
}

int rollDiceSum(int count, int a, int b) {
  int sum = 0;
  for (int i = 0; i < count; ++i) sum += randomInt(a, b);
  return sum;
}

}  // namespace vsk
