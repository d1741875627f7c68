#pragma once
// The platform's millisecond clock: a count that starts at an arbitrary
// point and wraps around after about 49 days (compare differences, unsigned).
#include <cstdint>

namespace vsk {

std::uint32_t timeGetTime();

}  // namespace vsk
