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
