/*
 * Checks that numbers are read and printed the same way whatever the process locale, and that the
 * data-file reader refuses or clamps bad fields with an exact message. One shared body of checks
 * runs first in the locale the process has, then under a comma-decimal one if the system offers
 * it. The field tests go from the bare verdict on a text up to the reader that adds file, line,
 * field name and range. Their refusals are fatal errors, turned into exceptions so that the text
 * can be compared.
 */
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <climits>

#include <clocale>
#include <cmath>
#include <limits>

#include "core/fatal.h"
#include "core/format.h"
#include "core/text.h"

using namespace vsk;

namespace {
// Runs the body under a comma-decimal locale when one is installed.
class CommaLocale {
 public:
  // setlocale returns null and changes nothing for a locale that is not installed, so the loop
  // tries the names in turn and stops at the first one accepted.
  CommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "pl_PL.UTF-8", "fr_FR.UTF-8", "de_DE", "pl_PL"}) {
      if (std::setlocale(LC_ALL, name)) { active_ = true; break; }
    }
  }
  // The locale is process-wide; without this reset the tests that run later would inherit the
  // decimal comma.
  ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
  bool active() const { return active_; }
 private:
  bool active_ = false;
};

// Both locale tests call this with the same expectations, so a function that follows the locale's
// decimal sign passes in one and fails in the other.
void checkNumbers() {
  int i = 0;
  float f = 0;
  double d = 0;
  EXPECT_TRUE(parseInt(" -17 ", i));
  EXPECT_EQ(i, -17);
  EXPECT_FALSE(parseInt("12abc", i));
  EXPECT_FALSE(parseInt("", i));
  EXPECT_FALSE(parseInt("+-5", i));
  EXPECT_FALSE(parseInt("99999999999", i));
  EXPECT_TRUE(parseFloat("1.25", f));
  EXPECT_EQ(f, 1.25f);
  // Must fail under a comma locale too, where a reader that follows the locale would take it as
  // 1.25.
  EXPECT_FALSE(parseFloat("1,25", f));
  EXPECT_TRUE(parseDouble("+2.5e3", d));
  EXPECT_EQ(d, 2500.0);

  // Unlike parseInt, cAtoi takes the leading number and ignores what follows; with no digits it
  // gives 0, and past the range of int it gives the nearer end.
  EXPECT_EQ(cAtoi("  42abc"), 42);
  EXPECT_EQ(cAtoi("-7"), -7);
  EXPECT_EQ(cAtoi("x1"), 0);
  EXPECT_EQ(cAtoi("99999999999999999999"), 2147483647);
  EXPECT_EQ(cAtoi("-99999999999999999999"), -2147483647 - 1);
  EXPECT_DOUBLE_EQ(cAtof(" 0.75;rest"), 0.75);
  EXPECT_DOUBLE_EQ(cAtof("-3.5e1"), -35.0);
  // Reading stops at the comma and gives 1; under a comma locale the C library's atof would give
  // 1.5.
  EXPECT_DOUBLE_EQ(cAtof("1,5"), 1.0);
  EXPECT_DOUBLE_EQ(cAtof("--1"), 0.0);
  EXPECT_TRUE(std::isinf(cAtof("1e999")));
  EXPECT_EQ(cAtof("1e-999"), 0.0);

  EXPECT_EQ(saturateToInt(5000000000LL), 2147483647);
  EXPECT_EQ(saturateToInt(-5000000000LL), -2147483647 - 1);
  EXPECT_EQ(saturateToInt(-7), -7);
  // The fraction is dropped toward zero, so -2.9 gives -2, not -3. A plain cast of 1e30 or NaN to
  // int is undefined behaviour, hence the fixed results for them.
  EXPECT_EQ(truncateToInt(-2.9), -2);
  EXPECT_EQ(truncateToInt(1e30), 2147483647);
  EXPECT_EQ(truncateToInt(-1e30), -2147483647 - 1);
  EXPECT_EQ(truncateToInt(std::nan("")), 0);

  // Without a count of decimals the text is as short as reads back the same float: 0.1f is "0.1",
  // not the longer digits of its exact value.
  EXPECT_EQ(formatFloat(0.1f), "0.1");
  EXPECT_EQ(formatFloat(2.5f, 4), "2.5000");
  EXPECT_EQ(formatDouble(-1234.5), "-1234.5");
  EXPECT_EQ(formatInt(-2147483648LL), "-2147483648");
  // Exact equality is meant here: a printed float must survive being read back without losing a
  // bit.
  for (float v : {0.1f, 1.0f / 3.0f, 123456.789f, 1e-7f, -0.35f}) {
    float back = 0;
    ASSERT_TRUE(parseFloat(formatFloat(v), back));
    EXPECT_EQ(back, v);
  }
  EXPECT_EQ(format("%.2f", 1.5), L"1.50");

  // Saved fractions: the fixed text where it reads back the same, the
  // digits needed where it does not.
  const struct {
    double value;
    // Chooses the float or the double overload. A float is held exactly in the double field, so
    // casting it back gives the same float.
    bool isFloat;
    int decimals;
    const char* text;
  } saved[] = {
      {120.0, false, 6, "120.000000"},
      {-0.0, false, 6, "-0.000000"},
      {0.1 + 0.2, false, 6, "0.30000000000000004"},
      {162.726999999, false, 6, "162.726999999"},
      {1e-7, false, 6, "1e-07"},
      {std::numeric_limits<double>::denorm_min(), false, 6, "5e-324"},
      {0.8f, true, 6, "0.800000"},
      {0.333f, true, 2, "0.333"},
      {0.25f, true, 2, "0.25"},
  };
  for (const auto& c : saved) {
    SCOPED_TRACE(c.text);
    // The type decides what counts as exact: 0.8f keeps "0.800000" because that reads back as the
    // same float. 0.333f at two decimals would be "0.33", another value, so it gets "0.333".
    const std::string text = c.isFloat ? formatFixedOrExact(static_cast<float>(c.value), c.decimals)
                                       : formatFixedOrExact(c.value, c.decimals);
    EXPECT_EQ(text, c.text);
    // -0.0 compares equal to 0.0, so the sign is checked on its own.
    EXPECT_EQ(std::signbit(cAtof(text)), std::signbit(c.value));
  }
}
}  // namespace

TEST(Numbers, ParseAndPrintInTheCLocale) { checkNumbers(); }

TEST(Numbers, ParseAndPrintUnderACommaDecimalLocale) {
  CommaLocale locale;
  // Reported as skipped rather than passed, since without such a locale the run would only repeat
  // the test above.
  if (!locale.active()) GTEST_SKIP() << "no comma-decimal locale installed";
  checkNumbers();
}

// The number reader of data files: the whole field is the number.
TEST(NumberReader, FieldsThatAreNotWholeNumbersAreRefused) {
  const struct {
    const char* text;
    // The verdicts of the integer and the real reader on the same text. They differ where the text
    // is a number of the other sort: "2.5" is real only, and twenty nines overflow a long long but
    // are a finite double. An underflow such as "1e-999" is accepted as real, an overflow is not.
    NumberFault integer;
    NumberFault real;
  } cases[] = {
      {"5", NumberFault::kNone, NumberFault::kNone},
      {" 5\t", NumberFault::kNone, NumberFault::kNone},  // blanks around a field are allowed
      {"+5", NumberFault::kNone, NumberFault::kNone},
      {"5x", NumberFault::kNotANumber, NumberFault::kNotANumber},
      {"5 5", NumberFault::kNotANumber, NumberFault::kNotANumber},
      {"../../etc", NumberFault::kNotANumber, NumberFault::kNotANumber},
      {"%s%n", NumberFault::kNotANumber, NumberFault::kNotANumber},
      {"", NumberFault::kEmpty, NumberFault::kEmpty},
      {"  ", NumberFault::kEmpty, NumberFault::kEmpty},
      {"+-5", NumberFault::kNotANumber, NumberFault::kNotANumber},
      {"0x10", NumberFault::kNotANumber, NumberFault::kNotANumber},
      {"2.5", NumberFault::kNotANumber, NumberFault::kNone},
      {"1e999", NumberFault::kNotANumber, NumberFault::kNotFinite},
      {"-1e999", NumberFault::kNotANumber, NumberFault::kNotFinite},
      {"1e-999", NumberFault::kNotANumber, NumberFault::kNone},
      {"nan", NumberFault::kNotANumber, NumberFault::kNotFinite},
      {"-NaN", NumberFault::kNotANumber, NumberFault::kNotFinite},
      {"inf", NumberFault::kNotANumber, NumberFault::kNotFinite},
      {"-infinity", NumberFault::kNotANumber, NumberFault::kNotFinite},
      {"99999999999999999999", NumberFault::kOutOfRange, NumberFault::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    long long i = 0;
    double d = 0;
    EXPECT_EQ(readWholeInteger(std::string_view(c.text), i), c.integer);
    EXPECT_EQ(readWholeReal(std::string_view(c.text), d), c.real);
    // The wide-character overload must give the same verdict as the narrow one.
    EXPECT_EQ(readWholeInteger(widenAscii(c.text), i), c.integer);
  }
  // A NUL inside the field ends nothing: "1\0 00" is no number.
  long long i = 0;
  // The length is passed because a view made from the bare literal would end at the NUL and see a
  // valid "1".
  EXPECT_EQ(readWholeInteger(std::string_view("1\0 00", 5), i), NumberFault::kNotANumber);
  EXPECT_EQ(readWholeInteger(std::wstring_view(L"1\0 00", 5), i), NumberFault::kNotANumber);
  // Characters outside ASCII (a full-width digit) are no digits.
  EXPECT_EQ(readWholeInteger(std::wstring_view(L"\xFF11"), i), NumberFault::kNotANumber);
}

TEST(NumberReader, RefusesOrClampsNamingFileLineFieldAndValue) {
  FatalErrorsThrow throwing;
  NumberReader r("land_units.csv", 12);
  EXPECT_EQ(r.integer("250", "Strength", 0, 1000), 250);
  EXPECT_EQ(r.anyInt("-2147483648", "Value"), -2147483647 - 1);
  // Runs one read and returns the text of its refusal, or "accepted" if it returned normally.
  const auto message = [&](auto&& read) -> std::string {
    try {
      read();
    } catch (const FatalError& e) {
      return e.what();
    }
    return "accepted";
  };
  // Every refusal is one line with the file, the line, the field and the value.
  EXPECT_EQ(message([&] { r.integer("1e999", "Strength", 0, 1000); }),
            "ERROR: land_units.csv line 12: Strength is not a number: \"1e999\" (a whole number in 0..1000 expected)");
  // One above the largest int: it is a well-formed number, so the message gives the value and the
  // range instead of calling it no number.
  EXPECT_EQ(message([&] { r.anyInt("2147483648", "Value"); }),
            "ERROR: land_units.csv line 12: Value is 2147483648, outside -2147483648..2147483647");
  EXPECT_EQ(message([&] { r.integer(std::string_view("1\0 00", 5), "Strength", 0, 1000); }),
            "ERROR: land_units.csv line 12: Strength is not a number: \"1\\x00 00\" (a whole number in 0..1000 "
            "expected)");
  EXPECT_EQ(message([&] { r.integer("", "Strength", 0, 1000); }),
            "ERROR: land_units.csv line 12: Strength is empty: \"\" (a whole number in 0..1000 expected)");
  EXPECT_EQ(message([&] { r.real("nan", "Effect", -1, 1); }),
            "ERROR: land_units.csv line 12: Effect is not a finite number: \"nan\" (a number in -1..1 expected)");
  // Even under the clamping policy a field that is no number is refused.
  EXPECT_NE(message([&] { r.integer("abc", "Strength", 0, 1000, NumberReader::kClamp); }), "accepted");
  // An infinity has a nearer end, but clamping is for finite numbers only, so it is refused like
  // text.
  EXPECT_NE(message([&] { r.real("-inf", "Effect", -1, 1, NumberReader::kClamp); }), "accepted");
  EXPECT_NE(message([&] { r.real("1e999", "Effect", -1, 1, NumberReader::kClamp); }), "accepted");
  // Out of range: clamped to the nearer end under the clamping policy.
  EXPECT_EQ(r.integer("-5", "Strength", 0, 1000, NumberReader::kClamp), 0);
  // Too long even for a long long, yet the sign still tells which end is nearer: 1000 here, 0 for
  // the negative one below.
  EXPECT_EQ(r.integer("99999999999999999999", "Strength", 0, 1000, NumberReader::kClamp), 1000);
  EXPECT_EQ(r.integer("-99999999999999999999", "Strength", 0, 1000, NumberReader::kClamp), 0);
  // The widest range possible: the result must be the very end of long long, with no wrap-around
  // on the way.
  EXPECT_EQ(r.integer("-99999999999999999999", "Value", LLONG_MIN, LLONG_MAX, NumberReader::kClamp), LLONG_MIN);
  EXPECT_EQ(r.integer("99999999999999999999", "Value", LLONG_MIN, LLONG_MAX, NumberReader::kClamp), LLONG_MAX);
  EXPECT_EQ(r.real("-2.5", "Effect", -1, 1, NumberReader::kClamp), -1.0);
  // Flags are 0 or 1.
  EXPECT_TRUE(r.flag("1", "IsActive"));
  EXPECT_FALSE(r.flag(L" 0", "IsActive"));
  // The fault named differs from text to text, so just the start of the message is compared;
  // "accepted" would not be found at position 0.
  for (const char* bad : {"2", "-1", "../../etc", "%s%n", "", "true"})
    EXPECT_EQ(message([&] { r.flag(bad, "IsActive"); }).find("ERROR: land_units.csv line 12: IsActive"), 0u) << bad;
  // Without a line (an INI key) no line is named.
  NumberReader ini("Info.ini");
  // The same message as for a data file, but with the "line N" part left out.
  EXPECT_EQ(message([&] { ini.integer("x", "Save/PBEMFOW", 0, 5); }),
            "ERROR: Info.ini: Save/PBEMFOW is not a number: \"x\" (a whole number in 0..5 expected)");
}
