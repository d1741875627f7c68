#include "core/format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/text.h"

namespace vsk {

long long FormatArg::asInt() const {
  switch (kind_) {
    case Kind::Int: return i_;
    case Kind::UInt:
    case Kind::Ptr: return static_cast<long long>(u_);
    case Kind::Double:
      if (std::isfinite(d_) && d_ > -9.2e18 && d_ < 9.2e18) return static_cast<long long>(d_);
      return 0;
    default: return 0;
  }
}

unsigned long long FormatArg::asUInt() const {
  switch (kind_) {
    case Kind::Int: return static_cast<unsigned long long>(i_);
    case Kind::UInt:
    case Kind::Ptr: return u_;
    case Kind::Double: return static_cast<unsigned long long>(asInt());
    default: return 0;
  }
}

double FormatArg::asDouble() const {
  switch (kind_) {
    case Kind::Int: return static_cast<double>(i_);
    case Kind::UInt:
    case Kind::Ptr: return static_cast<double>(u_);
    case Kind::Double: return d_;
    default: return 0;
  }
}

namespace {

constexpr int kMaxWidth = 1024;

struct Spec {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  int width = 0;
  int precision = -1;
  wchar_t conv = 0;
};

template <class Ch>
bool isDigit(Ch c) { return c >= '0' && c <= '9'; }

// Eight bytes widened to eight characters when all are ASCII; false (and
// nothing written) otherwise.
bool widenAscii8(const char* from, wchar_t* to) {
  std::uint64_t eight;
  std::memcpy(&eight, from, 8);
  if (eight & 0x8080808080808080ULL) return false;
#if defined(__SSE2__)
  static_assert(sizeof(wchar_t) == 4);
  const __m128i zero = _mm_setzero_si128();
  const __m128i units = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(eight)), zero);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi16(units, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4), _mm_unpackhi_epi16(units, zero));
#else
  for (int b = 0; b < 8; ++b) to[b] = static_cast<wchar_t>(static_cast<unsigned char>(from[b]));
#endif
  return true;
}

// The text being formatted. Its pieces (mostly a few characters each) gather
// in a buffer on the stack and go to the string a buffer at a time, so a
// piece costs no call into the string and no zero fill of new room.
class FormatOut {
 public:
  explicit FormatOut(std::wstring& text) : text_(text) {}
  FormatOut(const FormatOut&) = delete;
  FormatOut& operator=(const FormatOut&) = delete;

  void put(wchar_t c) {
    if (used_ == kSize) flush();
    buf_[used_++] = c;
  }
  void fill(int n, wchar_t c) {
    while (n > 0) {
      if (used_ == kSize) flush();
      const size_t k = std::min(static_cast<size_t>(n), kSize - used_);
      std::fill_n(buf_ + used_, k, c);
      used_ += k;
      n -= static_cast<int>(k);
    }
  }
  void append(std::wstring_view text) {
    if (text.size() > kSize - used_) {
      flush();
      if (text.size() > kSize) {
        text_.append(text);
        return;
      }
    }
    std::copy(text.begin(), text.end(), buf_ + used_);
    used_ += text.size();
  }
  void appendAscii(std::string_view ascii) {
    while (!ascii.empty()) {
      const size_t n = std::min(ascii.size(), kSize);
      if (n > kSize - used_) flush();
      wchar_t* const to = buf_ + used_;
      for (size_t i = 0; i < n; ++i) to[i] = static_cast<wchar_t>(static_cast<unsigned char>(ascii[i]));
      used_ += n;
      ascii.remove_prefix(n);
    }
  }
  // UTF-8: its leading ASCII here, the rest decoded by appendFromUtf8.
  void appendUtf8(std::string_view utf8) {
    size_t i = 0;
    while (i < utf8.size()) {
      if (used_ == kSize) flush();
      const size_t n = std::min(utf8.size() - i, kSize - used_);
      size_t k = 0;
      // Eight bytes at a time while all eight are ASCII (one test for them).
      for (; k + 8 <= n && widenAscii8(utf8.data() + i + k, buf_ + used_ + k); k += 8) {
      }
      for (; k < n; ++k) {
        const auto c = static_cast<unsigned char>(utf8[i + k]);
        if (c >= 0x80) break;
        buf_[used_ + k] = static_cast<wchar_t>(c);
      }
      used_ += k;
      i += k;
      if (k < n) {
        flush();
        appendFromUtf8(text_, utf8.substr(i));
        return;
      }
    }
  }
  // The format's ASCII text from `from` on, up to its next '%' or byte
  // above 0x7F (or its end), widened into the buffer; answers where it
  // stopped. Sixteen bytes are tested and widened at once: a block that
  // stops early writes past what it counts, into room the next piece
  // writes over. The bytes read lie before `end`: the format's last
  // fifteen or fewer go eight and then one at a time.
  const char* appendAsciiLiteral(const char* from, const char* end) {
    while (from != end) {
      if (kSize - used_ < 16) flush();
      const auto left = static_cast<size_t>(end - from);
      if (left < 16) return appendAsciiTail(from, left);
#if defined(__SSE2__)
      static_assert(sizeof(wchar_t) == 4);
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
      // A '%' compares all ones, a byte above 0x7F has its top bit: either
      // sets its bit of the mask.
      const auto stops = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('%')), bytes)));
      const __m128i zero = _mm_setzero_si128();
      const __m128i low = _mm_unpacklo_epi8(bytes, zero), high = _mm_unpackhi_epi8(bytes, zero);
      auto* to = reinterpret_cast<__m128i*>(buf_ + used_);
      _mm_storeu_si128(to, _mm_unpacklo_epi16(low, zero));
      _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(low, zero));
      _mm_storeu_si128(to + 2, _mm_unpacklo_epi16(high, zero));
      _mm_storeu_si128(to + 3, _mm_unpackhi_epi16(high, zero));
      const size_t taken = stops ? static_cast<size_t>(std::countr_zero(stops)) : 16;
#else
      size_t taken = 0;
      for (; taken < 16; ++taken) {
        const auto c = static_cast<unsigned char>(from[taken]);
        if (c == '%' || c >= 0x80) break;
        buf_[used_ + taken] = static_cast<wchar_t>(c);
      }
#endif
      used_ += taken;
      from += taken;
      if (taken < 16) break;
    }
    return from;
  }
  // The same for the format's last `left` (below sixteen) bytes, with room
  // for sixteen in the buffer.
  const char* appendAsciiTail(const char* from, size_t left) {
    size_t taken = 0;
    if (std::endian::native == std::endian::little && left >= 8) {
      std::uint64_t eight;
      std::memcpy(&eight, from, 8);
      // The top bit of each byte that is '%' (zero once xored with it: the
      // lowest such byte is found exactly) or above 0x7F.
      const std::uint64_t xored = eight ^ 0x2525252525252525ULL;
      const std::uint64_t stops =
          (eight | ((xored - 0x0101010101010101ULL) & ~xored)) & 0x8080808080808080ULL;
      for (int b = 0; b < 8; ++b) buf_[used_ + static_cast<size_t>(b)] = static_cast<wchar_t>((eight >> (8 * b)) & 0x7F);
      taken = stops ? static_cast<size_t>(std::countr_zero(stops)) / 8 : 8;
      if (taken < 8) {
        used_ += taken;
        return from + taken;
      }
    }
    for (; taken < left; ++taken) {
      const auto c = static_cast<unsigned char>(from[taken]);
      if (c == '%' || c >= 0x80) break;
      buf_[used_ + taken] = static_cast<wchar_t>(c);
    }
    used_ += taken;
    return from + taken;
  }
  // The decimal digits of v, with '-' when it is negative.
  void putInteger(long long v) {
    if (kSize - used_ < 20) flush();
    unsigned long long mag = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    wchar_t digits[20];
    wchar_t* at = digits + 20;
    do {
      *--at = static_cast<wchar_t>(L'0' + mag % 10);
      mag /= 10;
    } while (mag != 0);
    if (v < 0) buf_[used_++] = L'-';
    const auto n = static_cast<size_t>(digits + 20 - at);
    std::copy(at, digits + 20, buf_ + used_);
    used_ += n;
  }
  void flush() {
    text_.append(buf_, used_);
    used_ = 0;
  }
  // The whole text, formatted into a string that was empty: the buffer
  // itself while the text fits in it (nothing has gone to the string), so
  // a short log line is never copied into the string.
  std::wstring_view finish() {
    if (text_.empty()) return std::wstring_view(buf_, used_);
    flush();
    return text_;
  }

 private:
  static constexpr size_t kSize = 256;
  std::wstring& text_;
  wchar_t buf_[kSize];
  size_t used_ = 0;
};

bool isConversion(wchar_t c) {
  switch (c) {
    case L'd': case L'i': case L'u': case L'x': case L'X': case L'o': case L'c': case L'C': case L's': case L'S':
    case L'f': case L'F': case L'e': case L'E': case L'g': case L'G': case L'a': case L'A': case L'p': case L'n':
      return true;
    default:
      return false;
  }
}

// Writes sign/prefix + body with width, '-' and '0' handling.
void emitNumber(FormatOut& out, const Spec& sp, std::string_view prefix, std::string_view body, bool zeroAllowed) {
  const int len = static_cast<int>(prefix.size() + body.size());
  const int fill = sp.width - len;
  if (sp.left) {
    out.appendAscii(prefix);
    out.appendAscii(body);
    out.fill(fill, L' ');
  } else if (sp.zero && zeroAllowed) {
    out.appendAscii(prefix);
    out.fill(fill, L'0');
    out.appendAscii(body);
  } else {
    out.fill(fill, L' ');
    out.appendAscii(prefix);
    out.appendAscii(body);
  }
}

void emitText(FormatOut& out, const Spec& sp, std::wstring_view text) {
  if (sp.precision >= 0 && static_cast<size_t>(sp.precision) < text.size()) text = text.substr(0, sp.precision);
  const int fill = sp.width - static_cast<int>(text.size());
  if (!sp.left) out.fill(fill, L' ');
  out.append(text);
  if (sp.left) out.fill(fill, L' ');
}

void emitInteger(FormatOut& out, const Spec& sp, const FormatArg& a) {
  char buf[72];
  std::string_view prefix;
  const wchar_t c = sp.conv;
  char* end;
  if (c == L'd' || c == L'i') {
    long long v = a.asInt();
    unsigned long long mag = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    end = std::to_chars(buf, buf + sizeof buf, mag).ptr;
    if (v < 0) prefix = "-";
    else if (sp.plus) prefix = "+";
    else if (sp.space) prefix = " ";
  } else {
    unsigned long long v = a.asUInt();
    const int base = (c == L'x' || c == L'X') ? 16 : (c == L'o' ? 8 : 10);
    end = std::to_chars(buf, buf + sizeof buf, v, base).ptr;
    if (c == L'X') std::transform(buf, end, buf, [](char ch) { return (ch >= 'a' && ch <= 'f') ? ch - 32 : ch; });
    if (sp.alt && v != 0 && base == 16) prefix = c == L'X' ? "0X" : "0x";
    if (sp.alt && base == 8) prefix = "0";
  }
  std::string_view body(buf, static_cast<size_t>(end - buf));
  // The digits with the precision's leading zeros, in place (no text made per number).
  char padded[kMaxWidth + 80];
  if (sp.precision >= 0) {
    if (sp.precision == 0 && body == "0") body = {};
    const size_t wanted = static_cast<size_t>(sp.precision);
    if (body.size() < wanted) {
      std::fill(padded, padded + (wanted - body.size()), '0');
      std::copy(body.begin(), body.end(), padded + (wanted - body.size()));
      body = std::string_view(padded, wanted);
    }
  }
  emitNumber(out, sp, prefix, body, sp.precision < 0);
}

// The fixed-point digits of mag (finite, not negative) with the given
// precision, written at first; the end, or null where this short way does not
// apply (then std::to_chars writes them). The scaled value mag * 10^precision
// is computed exactly in 128-bit integers and rounded half to even, as
// to_chars rounds, so the digits are the same; a log line's "%f" costs a few
// multiplications instead of the general conversion.
char* fixedDigitsShort(char* first, double mag, int precision) {
  constexpr std::uint64_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  if (precision < 0 || precision > 9) return nullptr;
  const auto bits = std::bit_cast<std::uint64_t>(mag);
  const int biased = static_cast<int>(bits >> 52);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int exponent = -1074;
  if (biased != 0) {
    mantissa |= std::uint64_t{1} << 52;
    exponent = biased - 1075;
  }
  // Beyond 2^63 the digits do not fit the 64 bits used below.
  if (exponent > 10) return nullptr;
  using u128 = unsigned __int128;
  u128 scaled = static_cast<u128>(mantissa) * kPowers[precision];
  if (exponent >= 0) {
    scaled <<= exponent;
  } else {
    const int shift = -exponent;
    if (shift >= 128) {
      // Below 2^-45 before scaling by at most 10^9: rounds to zero.
      scaled = 0;
    } else {
      const u128 mask = (static_cast<u128>(1) << shift) - 1;
      const u128 rest = scaled & mask;
      const u128 half = static_cast<u128>(1) << (shift - 1);
      scaled >>= shift;
      if (rest > half || (rest == half && (scaled & 1) != 0)) ++scaled;
    }
  }
  if (scaled > std::numeric_limits<std::uint64_t>::max()) return nullptr;
  // Written from the end: the fraction's digits, the point, then the whole
  // part (at least one digit), two digits to a division.
  const auto value = static_cast<std::uint64_t>(scaled);
  std::uint64_t whole = value / kPowers[precision];
  auto fraction = static_cast<std::uint32_t>(value % kPowers[precision]);
  // The whole part's digits: its bit length gives their count but one.
  constexpr std::uint64_t kTens[] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL,
                                     100000000ULL, 1000000000ULL, 10000000000ULL, 100000000000ULL,
                                     1000000000000ULL, 10000000000000ULL, 100000000000000ULL,
                                     1000000000000000ULL, 10000000000000000ULL, 100000000000000000ULL,
                                     1000000000000000000ULL, 10000000000000000000ULL};
  const int below = (std::bit_width(whole | 1) * 1233) >> 12;
  const int count = std::max(1, below + (whole >= kTens[below] ? 1 : 0));
  char* const out = first + count + (precision > 0 ? precision + 1 : 0);
  char* at = out;
  const auto pair = [&at](unsigned twoDigits) {
    at -= 2;
    at[0] = static_cast<char>('0' + twoDigits / 10);
    at[1] = static_cast<char>('0' + twoDigits % 10);
  };
  int left = precision;
  for (; left >= 2; left -= 2) {
    pair(fraction % 100);
    fraction /= 100;
  }
  if (left == 1) *--at = static_cast<char>('0' + fraction);
  if (precision > 0) *--at = '.';
  for (; whole >= 100; whole /= 100) pair(static_cast<unsigned>(whole % 100));
  if (whole >= 10) pair(static_cast<unsigned>(whole));
  else *--at = static_cast<char>('0' + whole);
  return out;
}

void emitFloat(FormatOut& out, const Spec& sp, double v) {
  const wchar_t c = sp.conv;
  const bool upper = (c == L'F' || c == L'E' || c == L'G' || c == L'A');
  std::string_view prefix;
  if (std::signbit(v) && !std::isnan(v)) prefix = "-";
  else if (sp.plus) prefix = "+";
  else if (sp.space) prefix = " ";
  const double mag = std::fabs(v);
  // The common "%f" and "%.2f" of a finite value: the short way's digits
  // (at most 20 before the point and 9 after) on a small buffer.
  if ((c == L'f' || c == L'F') && !sp.alt && sp.precision <= 9 && std::isfinite(mag)) {
    char digits[32];
    if (char* const end = fixedDigitsShort(digits, mag, sp.precision < 0 ? 6 : sp.precision)) {
      emitNumber(out, sp, prefix, std::string_view(digits, static_cast<size_t>(end - digits)), true);
      return;
    }
  }
  // The digits stay in this buffer (the heap only for a precision beyond it).
  char stackBuf[512];
  std::string heapBuf;
  char* first = stackBuf;
  char* last = stackBuf;
  if (!std::isfinite(mag)) {
    const std::string_view word = std::isnan(mag) ? "nan" : "inf";
    last = std::copy(word.begin(), word.end(), first);
  } else {
    const int precision = sp.precision < 0 ? 6 : sp.precision;
    std::chars_format fmt = std::chars_format::fixed;
    if (c == L'e' || c == L'E') fmt = std::chars_format::scientific;
    else if (c == L'g' || c == L'G') fmt = std::chars_format::general;
    else if (c == L'a' || c == L'A') fmt = std::chars_format::hex;
    // A fixed double needs at most 309 digits before the point: the stack
    // holds every common precision, the heap the rest (one byte kept for
    // the '.' of '#').
    size_t size = sizeof stackBuf - 1;
    if (400 + static_cast<size_t>(precision) > size) {
      heapBuf.assign(401 + static_cast<size_t>(precision), '\0');
      first = heapBuf.data();
      size = heapBuf.size() - 1;
    }
    char* const quick = fmt == std::chars_format::fixed ? fixedDigitsShort(first, mag, precision) : nullptr;
    if (quick) {
      last = quick;
    } else {
      auto res = std::to_chars(first, first + size, mag, fmt, precision);
      if (res.ec != std::errc()) {
        res = std::to_chars(first, first + size, mag);
      }
      last = res.ptr;
    }
    if (sp.alt && std::find(first, last, '.') == last && fmt == std::chars_format::fixed) *last++ = '.';
  }
  if (upper) std::transform(first, last, first, [](char ch) { return (ch >= 'a' && ch <= 'z') ? ch - 32 : ch; });
  emitNumber(out, sp, prefix, std::string_view(first, static_cast<size_t>(last - first)), std::isfinite(v));
}

void emitString(FormatOut& out, const Spec& sp, const FormatArg& a) {
  switch (a.kind()) {
    case FormatArg::Kind::WStr: emitText(out, sp, a.wstr()); break;
    case FormatArg::Kind::Str:
      // Decoded straight into the text unless a width or precision counts its characters.
      if (sp.width == 0 && sp.precision < 0) out.appendUtf8(a.str());
      else emitText(out, sp, fromUtf8(a.str()));
      break;
    case FormatArg::Kind::Double: {
      Spec g = sp;
      g.conv = L'g';
      g.precision = -1;
      emitFloat(out, g, a.asDouble());
      break;
    }
    default: {
      Spec d = sp;
      d.conv = a.kind() == FormatArg::Kind::UInt ? L'u' : L'd';
      d.precision = -1;
      emitInteger(out, d, a);
      break;
    }
  }
}

void emitChar(FormatOut& out, const Spec& sp, const FormatArg& a) {
  if (a.kind() == FormatArg::Kind::WStr || a.kind() == FormatArg::Kind::Str) {
    emitString(out, sp, a);
    return;
  }
  unsigned long long v = a.asUInt();
  wchar_t ch = L'\uFFFD';
  if (v > 0 && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) ch = static_cast<wchar_t>(v);
  if (v == 0) {
    Spec s = sp;
    s.precision = -1;
    emitText(out, s, std::wstring_view());
    return;
  }
  Spec s = sp;
  s.precision = -1;
  emitText(out, s, std::wstring_view(&ch, 1));
}

// The arguments of a format, taken in order by its conversions and by the
// '*' of a width or precision.
struct FormatArgs {
  const FormatArg* args;
  size_t count;
  size_t next = 0;

  bool empty() const { return next >= count; }
  const FormatArg& take() { return args[next++]; }
};

// The flags of a conversion, from fmt[j] on.
template <class Ch>
void readFlags(std::basic_string_view<Ch> fmt, size_t& j, Spec& sp) {
  for (; j < fmt.size(); ++j) {
    const Ch f = fmt[j];
    if (f == '-') sp.left = true;
    else if (f == '+') sp.plus = true;
    else if (f == ' ') sp.space = true;
    else if (f == '#') sp.alt = true;
    else if (f == '0') sp.zero = true;
    else break;
  }
}

// A width or precision from fmt[j] on: digits (at most kMaxWidth), or '*'
// taking the next argument, where a negative width aligns left and a
// negative precision is none. False when '*' finds no argument left.
template <class Ch>
bool readSpecNumber(std::basic_string_view<Ch> fmt, size_t& j, int& target, Spec& sp, FormatArgs& args) {
  const size_t n = fmt.size();
  if (j < n && fmt[j] == '*') {
    ++j;
    if (args.empty()) return false;
    long long v = args.take().asInt();
    if (v < 0) {
      if (&target == &sp.width) { sp.left = true; v = -v; } else { v = -1; }
    }
    target = static_cast<int>(std::min<long long>(v, kMaxWidth));
    return true;
  }
  long long v = 0;
  bool any = false;
  while (j < n && isDigit(fmt[j])) {
    v = std::min<long long>(v * 10 + (fmt[j] - '0'), kMaxWidth);
    ++j;
    any = true;
  }
  if (any) target = static_cast<int>(v);
  return true;
}

// Length modifiers carry no meaning here: arguments know their own types.
template <class Ch>
void skipLengthModifiers(std::basic_string_view<Ch> fmt, size_t& j) {
  const size_t n = fmt.size();
  while (j < n) {
    const Ch f = fmt[j];
    if (f == 'h' || f == 'l' || f == 'L' || f == 'q' || f == 'j' || f == 'z' || f == 't' || f == 'w') {
      ++j;
    } else if (f == 'I') {
      ++j;
      if (j + 1 < n && ((fmt[j] == '6' && fmt[j + 1] == '4') || (fmt[j] == '3' && fmt[j + 1] == '2'))) j += 2;
    } else {
      break;
    }
  }
}

// A conversion's flags, width, precision and length modifiers, from the
// character after its '%'; j stops at the conversion character (or at the
// end). `missing` is set when a '*' found no argument.
template <class Ch>
Spec readSpec(std::basic_string_view<Ch> fmt, size_t& j, FormatArgs& args, bool& missing) {
  Spec sp;
  // Most conversions have none of them ("%s", "%i"): no conversion
  // character is a flag, a digit, '.', '*' or a length modifier.
  if (j < fmt.size() && isConversion(static_cast<wchar_t>(fmt[j]))) return sp;
  readFlags(fmt, j, sp);
  if (!readSpecNumber(fmt, j, sp.width, sp, args)) missing = true;
  if (j < fmt.size() && fmt[j] == '.') {
    ++j;
    sp.precision = 0;
    if (!readSpecNumber(fmt, j, sp.precision, sp, args)) missing = true;
  }
  skipLengthModifiers(fmt, j);
  return sp;
}

// One argument written by its conversion: a text where a number was asked
// for is written as a text, a real where an integer was as "%g".
void emitConversion(FormatOut& out, const Spec& sp, const FormatArg& a) {
  // A wide text or a signed integer without flags, width or precision, as
  // most log lines give them, goes in as it is.
  if (!sp.left && !sp.plus && !sp.space && !sp.alt && !sp.zero && sp.width == 0 && sp.precision < 0) {
    if ((sp.conv == L's' || sp.conv == L'S') && a.kind() == FormatArg::Kind::WStr) {
      out.append(a.wstr());
      return;
    }
    if ((sp.conv == L'd' || sp.conv == L'i') && a.kind() == FormatArg::Kind::Int) {
      out.putInteger(a.asInt());
      return;
    }
  }
  const bool isText = a.kind() == FormatArg::Kind::WStr || a.kind() == FormatArg::Kind::Str;
  switch (sp.conv) {
    case L'd': case L'i': case L'u': case L'x': case L'X': case L'o':
      if (isText) emitString(out, Spec{}, a);
      else if (a.kind() == FormatArg::Kind::Double) { Spec g = sp; g.conv = L'g'; g.precision = -1; emitFloat(out, g, a.asDouble()); }
      else emitInteger(out, sp, a);
      break;
    case L'f': case L'F': case L'e': case L'E': case L'g': case L'G': case L'a': case L'A':
      if (isText) emitString(out, Spec{}, a);
      else emitFloat(out, sp, a.asDouble());
      break;
    case L's': case L'S': emitString(out, sp, a); break;
    case L'c': case L'C': emitChar(out, sp, a); break;
    case L'p': {
      Spec p = sp;
      p.conv = L'x';
      p.alt = true;
      emitInteger(out, p, a);
      break;
    }
    case L'n': break;
  }
}

template <class Ch>
void formatImpl(FormatOut& out, std::basic_string_view<Ch> fmt, const FormatArg* argv, size_t count) {
  FormatArgs args{argv, count};
  const size_t n = fmt.size();
  size_t i = 0;
  auto literal = [&](size_t from, size_t to) {
    if constexpr (sizeof(Ch) == 1) {
      out.appendUtf8(std::string_view(fmt.data() + from, to - from));
    } else {
      out.append(std::wstring_view(fmt.data() + from, to - from));
    }
  };
  while (i < n) {
    size_t pct;
    if constexpr (sizeof(Ch) == 1) {
      // ASCII text straight into the buffer up to the next '%'; text with
      // other bytes from there to it decoded as UTF-8.
      pct = static_cast<size_t>(out.appendAsciiLiteral(fmt.data() + i, fmt.data() + n) - fmt.data());
      if (pct < n && fmt[pct] != '%') {
        const size_t next = std::min(fmt.find('%', pct), n);
        literal(pct, next);
        pct = next;
      }
    } else {
      // The next '%' found by the C library's search (wmemchr).
      pct = std::min(fmt.find(static_cast<Ch>('%'), i), n);
      if (pct > i) literal(i, pct);
    }
    if (pct >= n) break;
    const size_t start = pct;
    size_t j = pct + 1;
    if (j < n && fmt[j] == '%') {
      out.put(L'%');
      i = j + 1;
      continue;
    }
    if (j < n && isConversion(static_cast<wchar_t>(fmt[j])) && !args.empty()) {
      // A conversion without flags, width, precision or length, as most
      // are; a wide text or a signed integer for "%s" or "%d" goes in here.
      const auto conv = static_cast<wchar_t>(fmt[j]);
      const FormatArg& a = args.take();
      i = j + 1;
      if ((conv == L's' || conv == L'S') && a.kind() == FormatArg::Kind::WStr) {
        out.append(a.wstr());
      } else if ((conv == L'd' || conv == L'i') && a.kind() == FormatArg::Kind::Int) {
        out.putInteger(a.asInt());
      } else {
        Spec sp;
        sp.conv = conv;
        emitConversion(out, sp, a);
      }
      continue;
    }
    bool missing = false;
    Spec sp = readSpec(fmt, j, args, missing);
    if (j >= n) {
      literal(start, n);
      break;
    }
    sp.conv = static_cast<wchar_t>(fmt[j]);
    i = j + 1;
    // An unknown conversion, or one without its argument, stays as written.
    if (!isConversion(sp.conv) || missing || args.empty()) {
      literal(start, i);
      continue;
    }
    emitConversion(out, sp, args.take());
  }
}

}  // namespace

namespace {

// The calling thread's line: taken while a line is formatted and written; a
// line formatted meanwhile on the same thread (by a sink that logs) gets a
// buffer of its own.
struct ThreadLine {
  std::wstring text;
  bool taken = false;
};

template <class Ch>
void logFormattedImpl(std::basic_string_view<Ch> fmt, const FormatArg* args, std::size_t count) {
  thread_local ThreadLine line;
  if (line.taken) {
    std::wstring own;
    FormatOut out(own);
    formatImpl<Ch>(out, fmt, args, count);
    logLine(out.finish());
    return;
  }
  line.taken = true;
  line.text.clear();
  {
    FormatOut out(line.text);
    formatImpl<Ch>(out, fmt, args, count);
    logLine(out.finish());
  }
  // A rare long line does not keep its memory.
  if (line.text.capacity() > 16384) std::wstring().swap(line.text);
  line.taken = false;
}

}  // namespace

void logFormattedArgs(std::string_view fmt, const FormatArg* args, std::size_t count) {
  logFormattedImpl<char>(fmt, args, count);
}

void logFormattedArgs(std::wstring_view fmt, const FormatArg* args, std::size_t count) {
  logFormattedImpl<wchar_t>(fmt, args, count);
}

void formatArgsTo(std::wstring& out, std::wstring_view fmt, const FormatArg* args, std::size_t count) {
  FormatOut text(out);
  formatImpl<wchar_t>(text, fmt, args, count);
  text.flush();
}

void formatArgsTo(std::wstring& out, std::string_view fmt, const FormatArg* args, std::size_t count) {
  FormatOut text(out);
  formatImpl<char>(text, fmt, args, count);
  text.flush();
}

std::wstring shownPoints(double points) { return format(kShownPointsFormat, points); }

void appendDecimal(std::wstring& out, long long value) {
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(static_cast<const char*>(digits), end);
}

}  // namespace vsk
