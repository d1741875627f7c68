#pragma once
// The reports and statistics window's helpers.
#include <string>

// A count in few characters: 999, 1.3k, 10k, 999k, 1.0 mln, 12 mln; counts
// below 1000 (negative ones too) as they are.
std::wstring formatShortNumber(int n);
