#include "core/gamedate.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/services.h"
#include "core/textbase.h"
#include "support/scoped_texts.h"

namespace {

// September 4, October 3, November 2, December 1, January 6, February 0
// (counts as 1); the rest 5.
int testIpm(const void* context, int month) {
  const int* table = static_cast<const int*>(context);
  return table[month - 1];
}
const int kIpm[12] = {6, 0, 5, 5, 5, 5, 5, 5, 4, 3, 2, 1};

const std::vector<vsk::StringBaseRecord> kMonthTexts = {
    {"september", L"September"}, {"november", L"Listopad"}, {"january", L"Jan"}};

}  // namespace

TEST(GameDate, DaysOfImpulsesForSmallImpulseCounts) {
  const std::vector<std::vector<int>> days = {
      {1}, {1, 16}, {1, 11, 21}, {1, 9, 16, 24}, {1, 7, 13, 19, 25}, {1, 6, 11, 16, 21, 26}};
  for (int ipm = 1; ipm <= 6; ++ipm) {
    int table[12];
    std::fill(std::begin(table), std::end(table), ipm);
    for (int i = 1; i <= ipm; ++i) {
      cGameDate d(i, 9, 1939);
      d.setImpulsesPerMonth(&testIpm, table);
      EXPECT_EQ(d.getDayOfMonth(), days[ipm - 1][i - 1]) << "IPM " << ipm << " impulse " << i;
    }
  }
}

// Walking impulse by impulse across months with different impulse counts and
// a year end: the day, the text and the date advance.
TEST(GameDate, AdvancesAcrossMonthsAndTheYearEnd) {
  const vsk::test::ScopedTexts texts(kMonthTexts);
  cGameDate d;
  d.setImpulsesPerMonth(&testIpm, kIpm);
  EXPECT_EQ(d.getDayOfMonth(), 1);
  const std::vector<std::wstring> expected = {
      L"1-September-1939", L"9-September-1939", L"16-September-1939", L"24-September-1939",
      L"1-october-1939",   L"11-october-1939",  L"21-october-1939",   L"1-Listopad-1939",
      L"16-Listopad-1939", L"1-december-1939",  L"1-Jan-1940",        L"6-Jan-1940",
      L"11-Jan-1940",      L"16-Jan-1940",      L"21-Jan-1940",       L"26-Jan-1940",
      L"1-february-1940",  L"1-march-1940",     L"7-march-1940"};
  for (const auto& want : expected) {
    EXPECT_EQ(std::wstring(d.getText()), want);
    d.nextImpulse();
  }
}

TEST(GameDate, ComparesDayMonthAndYear) {
  int table[12];
  std::fill(std::begin(table), std::end(table), 3);
  cGameDate d(2, 9, 1939);  // the 11th
  d.setImpulsesPerMonth(&testIpm, table);
  struct Case { int day, month, year; bool before, on, after; };
  const Case cases[] = {
      {11, 9, 1939, false, true, false}, {10, 9, 1939, false, false, true}, {12, 9, 1939, true, false, false},
      {1, 10, 1939, true, false, false}, {31, 8, 1939, false, false, true}, {1, 1, 1940, true, false, false},
      {30, 12, 1938, false, false, true}, {5, 9, 1939, false, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(d.isBefore(c.day, c.month, c.year), c.before) << c.day << "." << c.month << "." << c.year;
    EXPECT_EQ(d.isOn(c.day, c.month, c.year), c.on) << c.day << "." << c.month << "." << c.year;
    EXPECT_EQ(d.isAfter(c.day, c.month, c.year), c.after) << c.day << "." << c.month << "." << c.year;
  }
}

// Dates from a file may be out of range: they are brought into range and
// never index past the month table or divide by zero.
TEST(GameDate, OutOfRangeValuesStayHarmless) {
  const int zero[12] = {};
  cGameDate d(0, 13, 1939);
  d.setImpulsesPerMonth(&testIpm, zero);
  EXPECT_EQ(d.impulse(), 1);
  EXPECT_EQ(d.month(), 12);
  EXPECT_EQ(d.getDayOfMonth(), 1);
  d.nextImpulse();
  EXPECT_EQ(d.month(), 1);
  EXPECT_EQ(d.year(), 1940);
  d.set(INT_MAX, -5, 1941);
  EXPECT_EQ(d.month(), 1);
  EXPECT_GT(d.getDayOfMonth(), 30);
  EXPECT_NE(d.getText(), nullptr);
  d.nextImpulse();  // past the month's last impulse: the next month begins
  EXPECT_EQ(d.impulse(), 1);
  EXPECT_EQ(d.month(), 2);
  d.set(1, 12, INT_MAX);
  d.nextImpulse();
  EXPECT_EQ(d.year(), INT_MAX);
}
