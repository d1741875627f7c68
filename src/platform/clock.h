#pragma once
// The platform's millisecond clock: a count that starts at an arbitrary
// point and wraps around after about 49 days (compare differences, unsigned).
#include <cstdint>

namespace vsk {

std::uint32_t timeGetTime();

// A clock set by hand (screen tests). While it is set, timeGetTime,
// tickCountMs, monotonicSeconds and through it the GUI's clock all read it,
// so logo timers, caret blinks and frame times follow the test's steps.
void setManualClock(double seconds);
void clearManualClock();
// True and the set time while a manual clock is set.
bool manualClock(double& seconds);

}  // namespace vsk
