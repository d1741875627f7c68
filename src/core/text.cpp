/*
 * Converts wide text, holding one code point per wchar_t, to and from UTF-8 and little-endian
 * UTF-16 bytes, and escapes control characters. Malformed input never stops a conversion: what
 * cannot be decoded or encoded becomes U+FFFD, and only appendFromUtf8 reports that it happened.
 * The converters that return a string start an empty one and fill it, some through the append
 * form. No byte order mark is added or removed. Runs of plain text take a fast path, and the
 * general path handles one character at a time.
 */
#include "core/text.h"

#include <algorithm>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vsk {
namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool isValidScalar(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

void appendUtf8(std::string& out, char32_t c) {
  // A lone surrogate or a value above 0x10FFFF in the wide text still gives well-formed UTF-8, as
  // the bytes of U+FFFD.
  if (!isValidScalar(c)) c = kReplacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC gives E2 82 AC: its top 4 bits, then two groups of 6.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}
}  // namespace

std::string toUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  const wchar_t* p = text.data();
  const wchar_t* const end = p + text.size();
  while (p != end) {
    // A run of ASCII narrowed through a small buffer and appended at once.
    char ascii[64];
    std::size_t n = 0;
    while (p != end && n < sizeof ascii && static_cast<char32_t>(*p) < 0x80) ascii[n++] = static_cast<char>(*p++);
    out.append(ascii, n);
    // With room left in the buffer, the run stopped at a non-ASCII character, which is encoded
    // here. A full buffer proves nothing about the next character, so the outer loop looks again.
    if (p != end && n < sizeof ascii) appendUtf8(out, static_cast<char32_t>(*p++));
  }
  return out;
}

std::wstring fromUtf8(std::string_view s) {
  std::wstring out;
  // The validity result is dropped; a caller that must know calls appendFromUtf8 itself.
  appendFromUtf8(out, s);
  return out;
}

bool appendFromUtf8(std::wstring& out, std::string_view s) {
  // Enough for the whole result, since every character decoded uses up at least one byte.
  out.reserve(out.size() + s.size());
  bool valid = true;
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      // A run of ASCII goes in at once.
      size_t end = i + 1;
      while (end < n && p[end] < 0x80) ++end;
      // Widened through a small buffer: no zero fill of the new room.
      wchar_t wide[64];
      while (i < end) {
        const size_t chunk = std::min(end - i, std::size(wide));
        for (size_t k = 0; k < chunk; ++k) wide[k] = static_cast<wchar_t>(p[i + k]);
        out.append(wide, chunk);
        i += chunk;
      }
      continue;
    }
    int len = 0;
    char32_t c = 0, minimum = 0;
    // `minimum` is the smallest value that needs this length. It catches overlong forms: C0 80
    // decodes to 0, below 0x80, and is refused.
    if ((b & 0xE0) == 0xC0) { len = 2; c = b & 0x1F; minimum = 0x80; }
    else if ((b & 0xF0) == 0xE0) { len = 3; c = b & 0x0F; minimum = 0x800; }
    else if ((b & 0xF8) == 0xF0) { len = 4; c = b & 0x07; minimum = 0x10000; }
    // A stray continuation byte or an impossible lead byte leaves `len` at 0. The length test must
    // come before the loop below, which reads up to p[i + len - 1].
    if (len == 0 || i + len > n) {
      out += static_cast<wchar_t>(kReplacement);
      valid = false;
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) { ok = false; break; }
      c = (c << 6) | (p[i + k] & 0x3F);
    }
    if (!ok || c < minimum || !isValidScalar(c)) {
      out += static_cast<wchar_t>(kReplacement);
      valid = false;
      // Only the lead byte is skipped, so nothing valid after it is lost: E2 41 42 gives U+FFFD,
      // then "AB".
      ++i;
      continue;
    }
    out += static_cast<wchar_t>(c);
    i += len;
  }
  return valid;
}

namespace {

// Eight characters at once while all are below the surrogates (nearly all
// text): each is its own UTF-16 unit.
bool putBmpBlock(char*& out, const wchar_t*& p) {
#if defined(__SSE2__)
  // Each load below takes four characters, so the caller must have eight left to read and 16 bytes
  // free at `out`.
  static_assert(sizeof(wchar_t) == 4);
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4));
  // 0..0xD7FF as signed lanes (a character above 0x7FFFFFFF reads negative).
  const __m128i below = _mm_set1_epi32(0xD800), minus = _mm_set1_epi32(-1);
  const __m128i ok = _mm_and_si128(_mm_and_si128(_mm_cmplt_epi32(a, below), _mm_cmpgt_epi32(a, minus)),
                                   _mm_and_si128(_mm_cmplt_epi32(b, below), _mm_cmpgt_epi32(b, minus)));
  // One bit per byte, so all 16 must be set. On failure neither pointer has moved and the caller
  // can take the slow path.
  if (_mm_movemask_epi8(ok) != 0xFFFF) return false;
  // Narrowed by the signed pack, shifted by 0x8000 into its range and back.
  const __m128i shift32 = _mm_set1_epi32(0x8000), shift16 = _mm_set1_epi16(static_cast<short>(0x8000));
  // The pack saturates above 0x7FFF, so 0x9000 would be spoiled unshifted. Shifted it is 0x1000,
  // which fits, and adding 0x8000 restores 0x9000.
  const __m128i units = _mm_add_epi16(_mm_packs_epi32(_mm_sub_epi32(a, shift32), _mm_sub_epi32(b, shift32)), shift16);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), units);
#else
  for (int i = 0; i < 8; ++i)
    if (static_cast<char32_t>(p[i]) >= 0xD800) return false;
  for (int i = 0; i < 8; ++i) {
    out[2 * i] = static_cast<char>(p[i] & 0xFF);
    out[2 * i + 1] = static_cast<char>((p[i] >> 8) & 0xFF);
  }
#endif
  out += 16;
  p += 8;
  return true;
}

}  // namespace

std::string toUtf16le(std::wstring_view text) {
  std::string out;
  appendUtf16le(out, text);
  return out;
}

void appendUtf16le(std::string& out, std::wstring_view text) {
  // Encoded through a buffer on the stack and appended a buffer at a time:
  // no zero fill of room that is cut again.
  char buf[512];
  char* p = buf;
  auto put = [&p](char16_t u) {
    *p++ = static_cast<char>(u & 0xFF);
    *p++ = static_cast<char>(u >> 8);
  };
  const wchar_t* w = text.data();
  const wchar_t* const end = w + text.size();
  while (w != end) {
    // Room for eight units, or a surrogate pair.
    if (p + 16 > buf + sizeof buf) {
      out.append(buf, static_cast<std::size_t>(p - buf));
      p = buf;
    }
    // When a block is refused, one character is encoded below and a block is tried again from the
    // next.
    if (end - w >= 8 && putBmpBlock(p, w)) continue;
    char32_t c = static_cast<char32_t>(*w++);
    if (c < 0xD800) {
      put(static_cast<char16_t>(c));
      continue;
    }
    if (!isValidScalar(c)) c = kReplacement;
    if (c < 0x10000) {
      put(static_cast<char16_t>(c));
    } else {
      // U+1F600 leaves 0xF600: the upper ten bits give D83D, the lower ten DE00.
      c -= 0x10000;
      put(static_cast<char16_t>(0xD800 + (c >> 10)));
      put(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
  }
  // Sends what the last, partly filled buffer holds.
  out.append(buf, static_cast<std::size_t>(p - buf));
}

std::wstring fromUtf16le(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size() / 2);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t units = bytes.size() / 2;
  for (size_t i = 0; i < units; ++i) {
    const char16_t u = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    // The bound on i + 1 keeps a high surrogate at the very end from reading past the input.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
      const char16_t v = static_cast<char16_t>(p[2 * i + 2] | (p[2 * i + 3] << 8));
      if (v >= 0xDC00 && v <= 0xDFFF) {
        out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
        // Skips the low half, already used. When the next unit is no low surrogate, it is not
        // skipped: D800 0041 gives U+FFFD, then "A".
        ++i;
        continue;
      }
    }
    if (u >= 0xD800 && u <= 0xDFFF) {
      out += static_cast<wchar_t>(kReplacement);
    } else {
      out += static_cast<wchar_t>(u);
    }
  }
  // An odd last byte is half a unit: three bytes give one unit's character and U+FFFD.
  if (bytes.size() % 2) out += static_cast<wchar_t>(kReplacement);
  return out;
}

std::wstring widenAscii(std::string_view ascii) {
  std::wstring out;
  out.reserve(ascii.size());
  // Through unsigned char, a byte from 0x80 up stays positive where char is signed: 0xE9 becomes
  // U+00E9.
  for (char ch : ascii) out += static_cast<wchar_t>(static_cast<unsigned char>(ch));
  return out;
}

std::wstring escapedText(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    // Escapes cover the controls below 0x20, DEL and 0x80 to 0x9F. A backslash passes unchanged,
    // so the result cannot be turned back with certainty.
    if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)) {
      out += c;
      continue;
    }
    switch (c) {
      case L'\n': out += L"\\n"; break;
      case L'\r': out += L"\\r"; break;
      case L'\t': out += L"\\t"; break;
      default: {
        static const wchar_t kHex[] = L"0123456789abcdef";
        const unsigned code = static_cast<unsigned>(c);
        out += L"\\x";
        // Two digits hold any control code: 0x1B becomes \x1b.
        out += kHex[(code >> 4) & 0xF];
        out += kHex[code & 0xF];
      }
    }
  }
  return out;
}

}  // namespace vsk
