#pragma once
// The game's calendar position: the impulse within the month, the month and
// the year. Every month has 30 days divided into as many impulses as the game
// rules give for it (IPM, "ImpulsesPerMonth/January" ... "/December"); an
// impulse stands for the day on which it begins:
//   day = impulse * 30 / IPM - 30 / IPM + 1   (integer divisions)
// An IPM below 1 counts as 1.
#include <string>

class cGameDate {
 public:
  // Answers IPM for a month 1..12 (the game object points it at the global
  // rules). Without one every month has one impulse.
  using ImpulsesPerMonthFn = int (*)(const void* context, int month);

  cGameDate() = default;
  cGameDate(int impulse, int month, int year) { set(impulse, month, year); }

  // Sets the date (a game's start, "Info.ini"). A month outside 1..12 or an
  // impulse below 1 is brought into range.
  void set(int impulse, int month, int year);
  void setImpulsesPerMonth(ImpulsesPerMonthFn fn, const void* context) {
    ipmFn_ = fn;
    ipmContext_ = context;
  }

  int impulse() const { return impulse_; }
  int month() const { return month_; }
  int year() const { return year_; }
  int impulsesPerMonth(int month) const;

  int getDayOfMonth() const;
  bool isBefore(int day, int month, int year) const;
  bool isOn(int day, int month, int year) const;
  bool isAfter(int day, int month, int year) const;

  // "<day>-<month text>-<year>" with the month's text from the text base
  // ("september"). The buffer is overwritten by the next call.
  const wchar_t* getText();
  // Any day in the same form, the one every screen shows a game date in; a
  // month outside 1..12 is brought into range.
  static std::wstring textOf(int day, int month, int year);
  // Whether the day stands in the calendar the dates are shown in (the
  // Gregorian one: 31 January, 29 February 1940, never 31 April or 29
  // February 1941).
  static bool isCalendarDay(int day, int month, int year);

  // The end of an impulse: the impulse goes up by one; past the month's IPM it
  // becomes 1 and the month goes up; past December the year goes up.
  void nextImpulse();

 private:
  int impulse_ = 1;
  int month_ = 9;
  int year_ = 1939;
  ImpulsesPerMonthFn ipmFn_ = nullptr;
  const void* ipmContext_ = nullptr;
  std::wstring text_;
};
