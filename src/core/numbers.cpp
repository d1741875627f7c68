/*
 * Turns text into numbers and numbers into text, at several levels of strictness. The parse
 * functions accept only a whole number and answer yes or no; the readWhole functions also tell
 * what was wrong. The cAto functions take the leading number, ignore what follows and clamp what
 * is too large. NumberReader builds on the readWhole functions: it adds bounds, names the file and
 * line, and either ends in fatalError or warns and clamps. Wide text is first narrowed to ASCII
 * and then takes the same path.
 */
#include "core/numbers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"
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
  // from_chars takes a minus sign but no plus, so a plus is removed here.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;  // "+-5" is no number
  }
  if (text.empty()) return false;
  T v{};
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Stopping before the end means trailing text, so "12x" fails. `out` is written only after this
  // test and keeps its old value on failure.
  if (ec != std::errc() || p != text.data() + text.size()) return false;
  out = v;
  return true;
}

// A character outside 1..127 becomes \x01, which is neither a blank nor part of a number. Dropping
// it instead would join the digits around it into a different number.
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

// Skips blanks, takes one sign and reads digits up to the first other character: "12abc" gives 12,
// and text without digits gives 0. A number past the range gives the nearest limit.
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
    // The bound leaves room for any next digit, so mag * 10 + 9 cannot wrap. After an overflow the
    // remaining digits are only stepped over.
    if (mag > (ULLONG_MAX - 9) / 10) overflow = true;
    else mag = mag * 10 + static_cast<unsigned>(s[i] - '0');
    ++i;
  }
  // The negative side reaches one further: 9223372036854775808 is allowed with a minus and clamped
  // to ...807 without.
  const unsigned long long limit = neg ? static_cast<unsigned long long>(LLONG_MAX) + 1 : LLONG_MAX;
  if (overflow || mag > limit) mag = limit;
  // LLONG_MIN is returned by name because its magnitude does not fit a signed long long and so
  // could not be negated.
  if (neg) return mag == static_cast<unsigned long long>(LLONG_MAX) + 1 ? LLONG_MIN : -static_cast<long long>(mag);
  return static_cast<long long>(mag);
}

int cAtoi(std::string_view text) {
  const long long v = cAtoll(text);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Takes the sign itself, because from_chars refuses a plus, and applies it at the end. Text after
// the number is ignored, and text that does not begin with a number gives 0.
double cAtof(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  s.remove_prefix(i);
  bool neg = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  // from_chars would still accept a minus here, so without this test "+-5" would be read as a
  // number.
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
    // The range error does not say which end was passed, so the exponent's sign decides: "2e400"
    // gives HUGE_VAL, "2e-400" gives 0.
    size_t e = s.find_first_of("eE");
    if (e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-') big = false;
    v = big ? HUGE_VAL : 0.0;
  } else if (ec != std::errc()) {
    return 0.0;
  }
  (void)p;
  return neg ? -v : v;
}

// The words are written to follow a field's name in a message, as in "speed is empty".
const char* describe(NumberFault fault) {
  switch (fault) {
    case NumberFault::kNone: return "is a number";
    case NumberFault::kEmpty: return "is empty";
    case NumberFault::kNotANumber: return "is not a number";
    case NumberFault::kNotFinite: return "is not a finite number";
    case NumberFault::kOutOfRange: return "is out of range";
  }
  return "is not a number";
}

// `out` is set for kNone and kOutOfRange only. In the second case it holds the limit on the
// number's side, and readInteger() relies on that sign to choose the bound.
NumberFault readWholeInteger(std::string_view text, long long& out) {
  text = trim(text);
  if (text.empty()) return NumberFault::kEmpty;
  std::string_view digits = text;
  if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
  // Checking the characters first separates malformed text from a number that is merely too large:
  // "99999999999999999999" passes here and is reported as out of range below.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return NumberFault::kNotANumber;
  if (text.front() == '+') text.remove_prefix(1);
  long long v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec == std::errc::result_out_of_range) {
    out = text.front() == '-' ? LLONG_MIN : LLONG_MAX;
    return NumberFault::kOutOfRange;
  }
  if (ec != std::errc() || p != text.data() + text.size()) return NumberFault::kNotANumber;
  out = v;
  return NumberFault::kNone;
}

// Does not return kOutOfRange: a value too large for a double is kNotFinite and one too small is
// read as 0. `out` is written only on success.
NumberFault readWholeReal(std::string_view text, double& out) {
  text = trim(text);
  if (text.empty()) return NumberFault::kEmpty;
  // Decimal digits, a sign, a point and an exponent only: from_chars would
  // also take "nan", "inf" and "infinity".
  if (text.find_first_not_of("0123456789+-.eE") != std::string_view::npos) {
    // The lower-case copy lets "NaN" and "-Infinity" be told from other text such as "12abc",
    // which is not a number.
    std::string lower;
    for (char c : text) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos)
      return NumberFault::kNotFinite;
    return NumberFault::kNotANumber;
  }
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.front() == '+' || text.front() == '-') return NumberFault::kNotANumber;
  double v = 0.0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Tested before the range error, so that "1e999x" counts as malformed and not as too large. It
  // also refuses "1.2.3", where reading stops at the second point.
  if (p != text.data() + text.size()) return NumberFault::kNotANumber;
  if (ec == std::errc::result_out_of_range) {
    // Too large (1e999) is no finite number; too small (1e-999) is 0.
    if (cAtof(text) != 0.0) return NumberFault::kNotFinite;
    v = 0.0;
  } else if (ec != std::errc()) {
    return NumberFault::kNotANumber;
  }
  out = negative ? -v : v;
  return NumberFault::kNone;
}

NumberFault readWholeInteger(std::wstring_view text, long long& out) {
  return readWholeInteger(narrowAscii(text), out);
}
NumberFault readWholeReal(std::wstring_view text, double& out) { return readWholeReal(narrowAscii(text), out); }

// Shows at most 40 characters of the field, so that a damaged one cannot fill the log, and writes
// control characters as codes: a tab becomes \x09.
std::wstring quotedField(std::wstring_view text) {
  constexpr std::size_t kShown = 40;
  std::wstring out = L"\"";
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
    const wchar_t c = text[i];
    if (c < 0x20 || c == 0x7F)
      out += format("\\x%02X", static_cast<unsigned>(c));
    else
      out += c;
  }
  if (text.size() > kShown) out += L"...";
  out += L'"';
  return out;
}

// A line number of 0 or less means that no line is known, and only the file is named.
std::wstring NumberReader::where() const {
  if (line_ > 0) return format("%hs line %i: ", file_, line_);
  return format("%hs: ", file_);
}

// The readers below do not test for a return from this call. If control came back, readInteger()
// would treat a malformed field as one outside its range.
void NumberReader::fail(std::wstring_view what) const {
  fatalError(L"ERROR: " + where() + std::wstring(what), 1);
}

// Without a limit each warning is logged. With one, `kind` groups the warnings, so it must not
// contain the value read, or each value would count as a kind of its own.
void NumberReader::warn(std::wstring_view what, std::string_view kind) const {
  if (limit_ && !limit_->admit(kind)) return;
  logLine(L"WARNING: " + where() + std::wstring(what));
}

namespace {
// The two overloads let the templates below serve narrow and wide text with one body.
std::wstring shownText(std::string_view text) { return fromUtf8(text); }
std::wstring shownText(std::wstring_view text) { return std::wstring(text); }

// Malformed text is refused under either policy. A well-formed number outside lo..hi is refused
// under kRefuse and otherwise replaced by the nearer bound with a warning. Both bounds are allowed
// values.
template <class Text>
long long readInteger(const NumberReader& r, Text text, std::string_view field, long long lo, long long hi,
                      NumberReader::Policy policy) {
  long long v = 0;
  const NumberFault fault = readWholeInteger(text, v);
  if (fault != NumberFault::kNone && fault != NumberFault::kOutOfRange)
    r.fail(format("%hs %hs: %s (a whole number in %lld..%lld expected)", std::string(field), describe(fault),
                  quotedField(shownText(text)), lo, hi));
  if (fault == NumberFault::kNone && v >= lo && v <= hi) return v;
  // When the number did not fit a long long, v is only the limit put in its place, so the message
  // shows the field's own text.
  const std::wstring shown = fault == NumberFault::kNone ? format("%lld", v) : quotedField(shownText(text));
  if (policy == NumberReader::kRefuse)
    r.fail(format("%hs is %s, outside %lld..%lld", std::string(field), shown, lo, hi));
  // A number past the type's range is clamped by its sign, whatever the bounds.
  const long long used = (fault == NumberFault::kOutOfRange ? v < 0 : v < lo) ? lo : hi;
  // With bounds 0..100, "250" is read as 100 and "-3" as 0. The kind holds only the field's name,
  // so the warnings for one field share a count.
  r.warn(format("%hs is %s, outside %lld..%lld; read as %lld", std::string(field), shown, lo, hi, used),
         std::string(field) + " outside its range");
  return used;
}

template <class Text>
double readReal(const NumberReader& r, Text text, std::string_view field, double lo, double hi,
                NumberReader::Policy policy) {
  double v = 0.0;
  const NumberFault fault = readWholeReal(text, v);
  if (fault != NumberFault::kNone && fault != NumberFault::kOutOfRange)
    r.fail(format("%hs %hs: %s (a number in %g..%g expected)", std::string(field), describe(fault),
                  quotedField(shownText(text)), lo, hi));
  if (fault == NumberFault::kNone && v >= lo && v <= hi) return v;
  const std::wstring shown = fault == NumberFault::kNone ? format("%g", v) : quotedField(shownText(text));
  if (policy == NumberReader::kRefuse) r.fail(format("%hs is %s, outside %g..%g", std::string(field), shown, lo, hi));
  // readWholeReal() gives no NaN, so a value that failed the bounds test is either below lo or
  // above hi.
  const double used = v < lo ? lo : hi;
  r.warn(format("%hs is %s, outside %g..%g; read as %g", std::string(field), shown, lo, hi, used),
         std::string(field) + " outside its range");
  return used;
}

// A flag has no clamping policy: anything but 0 or 1 is refused. The number counts, not its
// spelling, so "01" and "+1" are true.
template <class Text>
bool readFlag(const NumberReader& r, Text text, std::string_view field) {
  long long v = 0;
  if (readWholeInteger(text, v) != NumberFault::kNone || (v != 0 && v != 1))
    r.fail(format("%hs is not a flag: %s (0 or 1 expected)", std::string(field), quotedField(shownText(text))));
  return v == 1;
}
}  // namespace

long long NumberReader::integer(std::string_view text, std::string_view field, long long lo, long long hi,
                                Policy policy) const {
  return readInteger(*this, text, field, lo, hi, policy);
}
long long NumberReader::integer(std::wstring_view text, std::string_view field, long long lo, long long hi,
                                Policy policy) const {
  return readInteger(*this, text, field, lo, hi, policy);
}
int NumberReader::anyInt(std::string_view text, std::string_view field) const {
  // The bounds keep the result within int, so the cast loses nothing.
  return static_cast<int>(integer(text, field, INT_MIN, INT_MAX));
}
int NumberReader::anyInt(std::wstring_view text, std::string_view field) const {
  return static_cast<int>(integer(text, field, INT_MIN, INT_MAX));
}
double NumberReader::real(std::string_view text, std::string_view field, double lo, double hi, Policy policy) const {
  return readReal(*this, text, field, lo, hi, policy);
}
double NumberReader::real(std::wstring_view text, std::string_view field, double lo, double hi,
                          Policy policy) const {
  return readReal(*this, text, field, lo, hi, policy);
}
bool NumberReader::flag(std::string_view text, std::string_view field) const { return readFlag(*this, text, field); }
bool NumberReader::flag(std::wstring_view text, std::string_view field) const { return readFlag(*this, text, field); }

// In the wide forms a character outside ASCII ends the number, as a letter would.
int cAtoi(std::wstring_view text) { return cAtoi(narrowAscii(text)); }
long long cAtoll(std::wstring_view text) { return cAtoll(narrowAscii(text)); }
double cAtof(std::wstring_view text) { return cAtof(narrowAscii(text)); }

int saturateToInt(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Converting a double outside int's range is undefined, so such values are caught first, and NaN
// before them because its comparisons are all false. The rest is cut toward zero: -3.7 gives -3.
int truncateToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}

std::string formatInt(long long v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no closing NUL, so the length comes from the end pointer.
  return std::string(buf, r.ptr);
}

namespace {
// Shortest round-trip text when precision < 0, else fixed with at most 100 decimals.
template <class T>
std::string formatFloating(T v, int precision) {
  // Large enough for the longest fixed text of a double: a sign, 309 digits, a point and 100
  // decimals make 411 characters.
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
// Prints with the wanted decimals, reads the text back and keeps it only if the same value
// returns. With 2 decimals 0.5 stays "0.50", while 0.125 does not survive and is written in its
// shortest exact form, "0.125".
template <class T>
std::string fixedOrExact(T v, int decimals) {
  // A negative count becomes 0, since formatFloating() would take it as a request for the shortest
  // text.
  std::string text = formatFloating(v, decimals < 0 ? 0 : decimals);
  const T back = static_cast<T>(cAtof(text));
  // Compares the bits and not the values, because == would call 0.0 and -0.0 equal.
  if (std::memcmp(&back, &v, sizeof v) == 0) return text;
  return formatFloating(v, -1);
}
}  // namespace

std::string formatFixedOrExact(float v, int decimals) { return fixedOrExact(v, decimals); }
std::string formatFixedOrExact(double v, int decimals) { return fixedOrExact(v, decimals); }

}  // namespace vsk
