#include "framework/random.h"

#include <atomic>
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

int crtRand() {
  if (DrawSource* s = g_source.load()) {
    int r = s->nextDraw();
    return r < 0 ? 0 : (r > 32767 ? 32767 : r);
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & 0x7FFF);
}

void setDrawSource(DrawSource* source) { g_source.store(source); }

float randomUnit() { return static_cast<float>(crtRand()) / 32767.0f; }

int randomInt(int a, int b) {
  const long long r = crtRand();
  const long long span = static_cast<long long>(b) - a + 1;
  return static_cast<int>(a + (r * span) / 32768);
}

int rollDiceSum(int count, int a, int b) {
  int sum = 0;
  for (int i = 0; i < count; ++i) sum += randomInt(a, b);
  return sum;
}

}  // namespace vsk
