#include "core/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "core/format.h"

using namespace vsk;

namespace {
// Runs the body under a comma-decimal locale when one is installed.
class CommaLocale {
 public:
  CommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "pl_PL.UTF-8", "fr_FR.UTF-8", "de_DE", "pl_PL"}) {
      if (std::setlocale(LC_ALL, name)) { active_ = true; break; }
    }
  }
  ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
  bool active() const { return active_; }
 private:
  bool active_ = false;
};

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
  EXPECT_FALSE(parseFloat("1,25", f));
  EXPECT_TRUE(parseDouble("+2.5e3", d));
  EXPECT_EQ(d, 2500.0);

  EXPECT_EQ(cAtoi("  42abc"), 42);
  EXPECT_EQ(cAtoi("-7"), -7);
  EXPECT_EQ(cAtoi("x1"), 0);
  EXPECT_EQ(cAtoi("99999999999999999999"), 2147483647);
  EXPECT_EQ(cAtoi("-99999999999999999999"), -2147483647 - 1);
  EXPECT_DOUBLE_EQ(cAtof(" 0.75;rest"), 0.75);
  EXPECT_DOUBLE_EQ(cAtof("-3.5e1"), -35.0);
  EXPECT_DOUBLE_EQ(cAtof("1,5"), 1.0);
  EXPECT_DOUBLE_EQ(cAtof("--1"), 0.0);
  EXPECT_TRUE(std::isinf(cAtof("1e999")));
  EXPECT_EQ(cAtof("1e-999"), 0.0);

  EXPECT_EQ(saturateToInt(5000000000LL), 2147483647);
  EXPECT_EQ(saturateToInt(-5000000000LL), -2147483647 - 1);
  EXPECT_EQ(saturateToInt(-7), -7);
  EXPECT_EQ(truncateToInt(-2.9), -2);
  EXPECT_EQ(truncateToInt(1e30), 2147483647);
  EXPECT_EQ(truncateToInt(-1e30), -2147483647 - 1);
  EXPECT_EQ(truncateToInt(std::nan("")), 0);

  EXPECT_EQ(formatFloat(0.1f), "0.1");
  EXPECT_EQ(formatFloat(2.5f, 4), "2.5000");
  EXPECT_EQ(formatDouble(-1234.5), "-1234.5");
  EXPECT_EQ(formatInt(-2147483648LL), "-2147483648");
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
    const std::string text = c.isFloat ? formatFixedOrExact(static_cast<float>(c.value), c.decimals)
                                       : formatFixedOrExact(c.value, c.decimals);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(std::signbit(cAtof(text)), std::signbit(c.value));
  }
}
}  // namespace

TEST(Numbers, ParseAndPrintInTheCLocale) { checkNumbers(); }

TEST(Numbers, ParseAndPrintUnderACommaDecimalLocale) {
  CommaLocale locale;
  if (!locale.active()) GTEST_SKIP() << "no comma-decimal locale installed";
  checkNumbers();
}
