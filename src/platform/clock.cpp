/*
 * Serves milliseconds from the steady clock, or from a hand-set time while the manual flag is up.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace vsk {
namespace {
// Read by the worker thread too.
std::atomic<bool> g_manual{false};
std::atomic<double> g_manualSeconds{0.0};
}  // namespace

void setManualClock(double seconds) {
  // The time is stored before the flag, so a thread that sees this call raise the flag also sees
  // its time.
  g_manualSeconds.store(seconds);
  g_manual.store(true);
}

void clearManualClock() { g_manual.store(false); }

bool manualClock(double& seconds) {
  if (!g_manual.load()) return false;
  seconds = g_manualSeconds.load();
  return true;
}

std::uint32_t timeGetTime() {
  double manual = 0;
  if (manualClock(manual)) return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::llround(manual * 1000.0)));
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace vsk
