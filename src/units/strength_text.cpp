#include "units/strength_text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/format.h"

namespace vsk {

std::wstring counterStrengthText(float value) {
  if (value > 0.0f && value < 0.5f) return format(L"%.1f", std::max(value, 0.1f));
  return format(L"%.0f", std::floor(value + 0.5f));
}

std::wstring strengthValueText(float value) {
  if (value > 0.0f && value < 0.05f) return format(L"%.2g", static_cast<double>(value));
  return format(L"%.1f", static_cast<double>(value));
}

namespace {

// The decimals a strength value takes: one, or two significant digits for a
// value above 0 and below 0.05 (0.024 takes three).
int strengthDecimals(float value) {
  if (!(value > 0.0f && value < 0.05f)) return 1;
  return std::clamp(1 - static_cast<int>(std::floor(std::log10(value))), 1, 9);
}

}  // namespace

std::pair<std::wstring, std::wstring> strengthValueTexts(float first, float second) {
  int a = strengthDecimals(first), b = strengthDecimals(second);
  if (a > 1 && b > 1) a = b = std::max(a, b);  // both small: read alike
  return {format(L"%.*f", a, static_cast<double>(first)), format(L"%.*f", b, static_cast<double>(second))};
}

std::wstring strengthPercentText(float percent) {
  if (percent > 0.0f && percent < 1.0f) percent = 1.0f;
  return format(L"%.0f", static_cast<double>(percent));
}

}  // namespace vsk
