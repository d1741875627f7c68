/*
 * Turns strength figures into display text, raising tiny positive values before formatting so that
 * they never read as zero.
 */
#include "units/strength_text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/format.h"

namespace vsk {

std::wstring counterStrengthText(float value) {
  if (value > 0.0f && value < 0.5f) return format(L"%.1f", std::max(value, 0.1f));
  // The floor makes halves go up: 2.5 reads 3, where "%.0f" alone would round to the even 2.
  return format(L"%.0f", std::floor(value + 0.5f));
}

std::wstring strengthValueText(float value) {
  if (value > 0.0f && value < 0.05f) value = 0.1f;
  return format(L"%.1f", static_cast<double>(value));
}

std::pair<std::wstring, std::wstring> strengthValueTexts(float first, float second) {
  return {strengthValueText(first), strengthValueText(second)};
}

std::wstring strengthPercentText(float percent) {
  if (percent > 0.0f && percent < 1.0f) percent = 1.0f;
  return format(L"%.0f", static_cast<double>(percent));
}

}  // namespace vsk
