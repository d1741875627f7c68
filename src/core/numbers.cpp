#include "core/numbers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/text.h"

namespace vsk {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The whole text (blanks around it allowed) must be one number of type T.
template <class T>
bool parseWhole(std::string_view text, T& out) {
  text = trim(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;  // "+-5" is no number
  }
  if (text.empty()) return false;
  T v{};
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size()) return false;
  out = v;
  return true;
}

std::string narrowAscii(std::wstring_view w) {
  std::string s;
  s.reserve(w.size());
  for (wchar_t c : w) s += (c > 0 && c < 128) ? static_cast<char>(c) : '\x01';
  return s;
}

}  // namespace

bool parseInt(std::string_view text, int& out) { return parseWhole(text, out); }
bool parseInt64(std::string_view text, long long& out) { return parseWhole(text, out); }
bool parseFloat(std::string_view text, float& out) { return parseWhole(text, out); }
bool parseDouble(std::string_view text, double& out) { return parseWhole(text, out); }

long long cAtoll(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    neg = s[i] == '-';
    ++i;
  }
  unsigned long long mag = 0;
  bool overflow = false;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    if (mag > (ULLONG_MAX - 9) / 10) overflow = true;
    else mag = mag * 10 + static_cast<unsigned>(s[i] - '0');
    ++i;
  }
  const unsigned long long limit = neg ? static_cast<unsigned long long>(LLONG_MAX) + 1 : LLONG_MAX;
  if (overflow || mag > limit) mag = limit;
  if (neg) return mag == static_cast<unsigned long long>(LLONG_MAX) + 1 ? LLONG_MIN : -static_cast<long long>(mag);
  return static_cast<long long>(mag);
}

int cAtoi(std::string_view text) {
  const long long v = cAtoll(text);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

double cAtof(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  s.remove_prefix(i);
  bool neg = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || s.front() == '+' || s.front() == '-') return 0.0;
  double v = 0.0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves v untouched on range errors; strtod gives +-HUGE_VAL or 0.
    bool big = false;
    for (char c : s) {
      if (c == 'e' || c == 'E') break;
      if (c >= '1' && c <= '9') { big = true; break; }
    }
    size_t e = s.find_first_of("eE");
    if (e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-') big = false;
    v = big ? HUGE_VAL : 0.0;
  } else if (ec != std::errc()) {
    return 0.0;
  }
  (void)p;
  return neg ? -v : v;
}

int cAtoi(std::wstring_view text) { return cAtoi(narrowAscii(text)); }
long long cAtoll(std::wstring_view text) { return cAtoll(narrowAscii(text)); }
double cAtof(std::wstring_view text) { return cAtof(narrowAscii(text)); }

int saturateToInt(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

int truncateToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}

std::string formatInt(long long v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

namespace {
// Shortest round-trip text when precision < 0, else fixed with at most 100 decimals.
template <class T>
std::string formatFloating(T v, int precision) {
  char buf[512];
  auto r = precision < 0 ? std::to_chars(buf, buf + sizeof buf, v)
                         : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision > 100 ? 100 : precision);
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}
}  // namespace

std::string formatFloat(float v, int precision) { return formatFloating(v, precision); }
std::string formatDouble(double v, int precision) { return formatFloating(v, precision); }

namespace {
template <class T>
std::string fixedOrExact(T v, int decimals) {
  std::string text = formatFloating(v, decimals < 0 ? 0 : decimals);
  const T back = static_cast<T>(cAtof(text));
  if (std::memcmp(&back, &v, sizeof v) == 0) return text;
  return formatFloating(v, -1);
}
}  // namespace

std::string formatFixedOrExact(float v, int decimals) { return fixedOrExact(v, decimals); }
std::string formatFixedOrExact(double v, int decimals) { return fixedOrExact(v, decimals); }

}  // namespace vsk
