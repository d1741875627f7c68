#include "core/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace vsk;

TEST(Format, MatchesPrintfForWellFormedConversions) {
  const std::wstring name = L"Voskara";
  EXPECT_EQ(format("Running %s v%.2f", name, 1.0f), L"Running Voskara v1.00");
  EXPECT_EQ(format(L"Seed: %d, ai seed: %d", 42, -7), L"Seed: 42, ai seed: -7");
  EXPECT_EQ(format("%5d|%-5d|%05d|%+d|% d", 42, 42, 42, 42, 42), L"   42|42   |00042|+42| 42");
  EXPECT_EQ(format("%x %X %#x %o %u", 255, 255, 255, 8, 3000000000u), L"ff FF 0xff 10 3000000000");
  EXPECT_EQ(format("%.3d|%.0d|%3i", 7, 0, -1), L"007|| -1");
  EXPECT_EQ(format("%f %.1f %e %g %g %G", 1.5, 2.25, 12345.678, 0.0001, 1e20, 1e-10),
            L"1.500000 2.2 1.234568e+04 0.0001 1e+20 1E-10");
  EXPECT_EQ(format("%8.3f|%-8.2f|%08.2f", 3.14159, -2.5, -2.5), L"   3.142|-2.50   |-0002.50");
  EXPECT_EQ(format("%c%c %hs %S %ls", L'\u0141', 'x', "narrow", "also", L"wide"), L"\u0141x narrow also wide");
  EXPECT_EQ(format("%10s|%-6s|%.3s", L"right", L"left", L"truncate"), L"     right|left  |tru");
  EXPECT_EQ(format("100%% %I64d %lld %hd %zu", 5LL, 6LL, 7, static_cast<size_t>(8)), L"100% 5 6 7 8");
  EXPECT_EQ(format("%*d|%-*d|%.*f", 4, 1, 3, 2, 1, 3.14159), L"   1|2  |3.1");
  EXPECT_EQ(format("\u00e9t\u00e9 %s", "\xc3\xa9"), L"\u00e9t\u00e9 \u00e9");
}

// A bad translation or a mistaken caller must give readable text, never a
// crash or a sanitizer report.
TEST(Format, MismatchedConversionsStayHarmless) {
  struct Case { std::wstring got, want; };
  const Case cases[] = {
      {format("%d units", L"many"), L"many units"},
      {format("%s units", 12), L"12 units"},
      {format("%s/%s", 1.5, -3), L"1.5/-3"},
      {format("%f", "text"), L"text"},
      {format("%d and %d", 1), L"1 and %d"},
      {format("%s %s %s"), L"%s %s %s"},
      {format("%n%d", 1, 2), L"2"},
      {format("trailing %", 1), L"trailing %"},
      {format("%q %y", 1), L"%q %y"},
      {format("%d", 2.75), L"2.75"},
      {format("%c", 0x110000), L"\uFFFD"},
      {format("%s", static_cast<const wchar_t*>(nullptr)), L"(null)"},
      {format("%*d", L"x", 5), L"5"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
  // Huge widths and precisions are capped, not allocated.
  EXPECT_EQ(format("%999999999999d", 1).size(), 1024u);
  EXPECT_LE(format("%.99999999f", 1.0).size(), 1100u);
  EXPECT_EQ(format(std::wstring(L"%d%s%f%c%x")), L"%d%s%f%c%x");
}

// Fixed-point conversions take a short exact way for the common precisions;
// their digits must be those of the C library for every value, with ties
// rounded to even and carries through every digit.
TEST(Format, FixedConversionsMatchPrintfDigitForDigit) {
  std::vector<double> values = {0.0, -0.0, 0.5, 1.5, 2.5, 0.125, 0.375, 1e-300, 4.9e-324, 2.2250738585072014e-308,
                                9.9999995, 0.9999999999, 99.5, 999999.9999996, 1e15, 9.2233720368547758e18,
                                1.8446744073709552e19, 3.6893488147419103e19, 1e25, 123456.789f, 0.1f, 1.0f / 3.0f};
  std::mt19937_64 random(75);
  for (int i = 0; i < 20000; ++i) {
    const int magnitude = static_cast<int>(random() % 40) - 20;
    const double mantissa = static_cast<double>(random() % 1000000007) / 1000000007.0;
    double v = mantissa * std::pow(10.0, magnitude);
    if (i % 2) v = static_cast<float>(v);
    // A value with few binary digits: exactly halfway at some precision.
    if (i % 5 == 0) v = static_cast<double>(random() % 4096) / 64.0;
    values.push_back(i % 3 ? v : -v);
  }
  for (double v : values) {
    for (int precision = 0; precision <= 10; ++precision) {
      char want[512];
      std::snprintf(want, sizeof want, "%.*f", precision, v);
      const std::wstring got = format("%.*f", precision, v);
      ASSERT_EQ(got, std::wstring(want, want + std::strlen(want))) << "precision " << precision;
    }
  }
  // The default precision, widths and flags around the same digits, and
  // the values the short way leaves to the general one.
  values.insert(values.end(), {HUGE_VAL, -HUGE_VAL, 1e300, -1.8446744073709552e19});
  for (const char* conversion : {"%f", "%F", "%9.2f", "%-9.3f", "%+09.1f", "% f", "%#.0f", "%5.2f"}) {
    for (double v : values) {
      char want[512];
      std::snprintf(want, sizeof want, conversion, v);
      const std::wstring got = format(conversion, v);
      ASSERT_EQ(got, std::wstring(want, want + std::strlen(want))) << conversion << " of " << v;
    }
  }
}

// Plain integer and text conversions, and the same with flags, at the
// integers' ends.
TEST(Format, IntegersAndTextsAtTheirEnds) {
  const long long values[] = {0, 1, -1, 9, 10, -10, 99999, INT_MIN, INT_MAX, LLONG_MAX, LLONG_MIN, LLONG_MIN + 1};
  for (const char* conversion : {"%d", "%i", "%5d", "%-3i", "%+d", "%.3d"}) {
    for (long long v : values) {
      std::string printfFormat(conversion);
      printfFormat.insert(printfFormat.size() - 1, "ll");
      char want[64];
      std::snprintf(want, sizeof want, printfFormat.c_str(), v);
      EXPECT_EQ(format(conversion, v), std::wstring(want, want + std::strlen(want))) << conversion << " of " << v;
    }
  }
  // The in-place lines' digits, after the text already there, are "%d"'s.
  for (long long v : values) {
    std::wstring line = L"KOSZT=";
    appendDecimal(line, v);
    EXPECT_EQ(line, format("KOSZT=%d", v)) << v;
  }
  // A number right after a text that nearly fills the formatter's buffer,
  // wherever its end falls.
  for (std::size_t pad = 230; pad <= 260; ++pad) {
    const std::wstring text(pad, L'\u0141');
    EXPECT_EQ(format("%s%d|", text, LLONG_MIN), text + std::to_wstring(LLONG_MIN) + L"|") << pad;
  }
}

// Text gathers in a fixed buffer before it reaches the string: pieces longer
// than the buffer, pieces that straddle its end and UTF-8 after ASCII must
// all arrive whole and in order.
TEST(Format, LongAndMixedPiecesArriveWhole) {
  const std::string longNarrow(300, 'a');
  const std::wstring longWide(600, L'w');
  std::string longUtf8(252, 'b');  // 250 'b' and an e acute in UTF-8
  longUtf8[250] = '\xc3';
  longUtf8[251] = '\xa9';
  const std::wstring got = format((longNarrow + " %s|%s|%-300d|\u0141\u00f3d\u017a %s").c_str(), longWide,
                                  "x\xc5\x81y", 7, longUtf8);
  const std::wstring want = std::wstring(300, L'a') + L" " + longWide + L"|x\u0141y|7" + std::wstring(299, L' ') +
                            L"|\u0141\u00f3d\u017a " + std::wstring(250, L'b') + L"\u00e9";
  EXPECT_EQ(got, want);
}

// Literal text is read sixteen bytes at a time: a '%', a UTF-8 letter or the
// format's end at every place in and around a block must stop it exactly
// there, with nothing lost or doubled.
TEST(Format, LiteralTextStopsWhereItsConversionOrLetterIs) {
  for (std::size_t before = 0; before <= 40; ++before) {
    for (std::size_t after = 0; after <= 20; ++after) {
      std::string ascii;
      for (std::size_t k = 0; k < before + after; ++k) ascii += static_cast<char>('a' + k % 26);
      const std::wstring wideBefore(ascii.begin(), ascii.begin() + static_cast<std::ptrdiff_t>(before));
      const std::wstring wideAfter(ascii.begin() + static_cast<std::ptrdiff_t>(before), ascii.end());
      const std::string head = ascii.substr(0, before), tail = ascii.substr(before);
      EXPECT_EQ(format((head + "%d" + tail).c_str(), 7), wideBefore + L"7" + wideAfter) << before << "+" << after;
      EXPECT_EQ(format((head + "\xc5\x81" + tail).c_str(), 7), wideBefore + L"\u0141" + wideAfter)
          << before << "+" << after;
      EXPECT_EQ(format((head + "%%" + tail + "\xc3\xa9%s").c_str(), L"x"), wideBefore + L"%" + wideAfter + L"\u00e9x")
          << before << "+" << after;
    }
  }
}
