#pragma once
// A log sink that drops every line, for benchmarks and tests that time or
// drive code whose log they do not read: vsk::setLogSink(&vsk::test::dropLogLine).
#include <string_view>

namespace vsk::test {

inline void dropLogLine(std::wstring_view) {}

}  // namespace vsk::test
