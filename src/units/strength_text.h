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

// A strength value with one decimal; a value above 0 and below 0.05 takes two
// significant digits ("0.024").
std::wstring strengthValueText(float value);

// Two strength values read side by side: each as strengthValueText reads
// it, with the decimals fixed ("0.020", not "0.02"), and two values that both
// take more than one decimal take the same ("0.020" beside "0.024"). A value
// of one decimal keeps it beside a small one ("1.4" beside "0.014").
std::pair<std::wstring, std::wstring> strengthValueTexts(float first, float second);

// A share of full strength as a whole per cent, without the sign; a share
// above 0 reads at least "1".
std::wstring strengthPercentText(float percent);

}  // namespace vsk
