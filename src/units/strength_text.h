#pragma once
// How a unit's strength reads to the player: on its counter, in the unit
// panel and in the units manager. A unit that stands never reads 0: where
// the ordinary rounding would show 0 for a value above 0, the figure takes
// more digits (or the least figure its place can show).
#include <string>
#include <utility>

namespace vsk {

// The counter's whole number, rounded half up; a value above 0 and below 0.5
// takes one decimal, at least "0.1".
std::wstring counterStrengthText(float value);

// A combat value with one decimal, as every bracket and column reads it; a
// value above 0 that would read 0.0 reads "0.1", as the counter does.
std::wstring strengthValueText(float value);

// Two combat values read side by side ("5.9" and "[6.7]"), each as
// strengthValueText reads it.
std::pair<std::wstring, std::wstring> strengthValueTexts(float first, float second);

// A share of full strength as a whole per cent, without the sign; a share
// above 0 reads at least "1".
std::wstring strengthPercentText(float percent);

}  // namespace vsk
