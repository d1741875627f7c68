#include "core/text.h"

#include <gtest/gtest.h>

using namespace vsk;

TEST(Text, RoundTripsWithSurrogatePair) {
  const std::wstring s = L"Łódź \u00e9 \U0001F600 end";
  EXPECT_EQ(fromUtf8(toUtf8(s)), s);
  const std::string u16 = toUtf16le(s);
  // The emoji takes a surrogate pair: D83D DE00, little-endian.
  EXPECT_NE(u16.find(std::string("\x3D\xD8\x00\xDE", 4)), std::string::npos);
  EXPECT_EQ(fromUtf16le(u16), s);
  EXPECT_EQ(u16.size(), 2 * (s.size() + 1));
}

TEST(Text, MalformedInputBecomesReplacementCharacters) {
  struct Case { std::string in; std::wstring out; };
  const Case cases[] = {
      {"a\xC3", L"a\uFFFD"},             // truncated sequence
      {"\xC0\xAF", L"\uFFFD\uFFFD"},     // overlong '/'
      {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"\xFF", L"\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(fromUtf8(c.in), c.out) << c.in;
  EXPECT_EQ(fromUtf16le(std::string("\x00\xD8", 2)), L"\uFFFD");   // lone surrogate
  EXPECT_EQ(fromUtf16le(std::string("A\x00" "B", 3)), L"A\uFFFD");  // odd trailing byte
}

// The encoders work through buffers of their own: a character that is not
// ASCII, a surrogate pair or a unit to replace on either side of a buffer's
// end arrives whole, and appendUtf16le keeps what the string held.
TEST(Text, EncodersKeepCharactersAcrossTheirBuffers) {
  struct Case {
    wchar_t unit;
    wchar_t decoded;  // what the unit reads back as
  };
  const Case cases[] = {
      {L'\u0141', L'\u0141'},
      {L'\u8000', L'\u8000'},
      {L'\uD7FF', L'\uD7FF'},
      {L'\uFFFF', L'\uFFFF'},
      {static_cast<wchar_t>(0x1F600), static_cast<wchar_t>(0x1F600)},
      {static_cast<wchar_t>(0xDC00), L'\uFFFD'},
      {static_cast<wchar_t>(0x110000), L'\uFFFD'},
      {static_cast<wchar_t>(-1), L'\uFFFD'},
  };
  for (const Case& c : cases) {
    for (std::size_t at : {0u, 63u, 64u, 65u, 127u, 254u, 255u, 256u, 511u, 700u}) {
      std::wstring text(800, L'a');
      text[at] = c.unit;
      std::wstring want = text;
      want[at] = c.decoded;
      EXPECT_EQ(fromUtf8(toUtf8(text)), want) << "unit " << static_cast<long>(c.unit) << " at " << at;
      std::string bytes = "\xFF\xFE";
      appendUtf16le(bytes, text);
      ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
      EXPECT_EQ(fromUtf16le(bytes.substr(2)), want) << "unit " << static_cast<long>(c.unit) << " at " << at;
    }
  }
}
