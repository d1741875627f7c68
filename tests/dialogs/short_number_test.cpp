/*
 * Checks number shortening: one rounded decimal below ten k or ten mln, whole units cut down from
 * there, so 9999 reads 10.0k but 999999 reads 999k.
 */
#include <gtest/gtest.h>

#include "dialogs/reports_dialog.h"

namespace {

TEST(ShortNumber, EachRangeAndItsEdges) {
  const struct {
    int n;
    const wchar_t* text;
  } cases[] = {
      {999, L"999"},        {1000, L"1.0k"},        {1250, L"1.3k"},       {9999, L"10.0k"},
      {10000, L"10k"},      {999999, L"999k"},      {1000000, L"1.0 mln"}, {12345678, L"12 mln"},
      {-5000, L"-5000"},    {0, L"0"},              {9999999, L"10.0 mln"}, {2147483647, L"2147 mln"},
  };
  // A failing row prints its number, and the rows after it still run.
  for (const auto& c : cases) EXPECT_EQ(formatShortNumber(c.n), c.text) << c.n;
}

}  // namespace
