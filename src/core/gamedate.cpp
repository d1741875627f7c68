/*
 * Keeps a date as an impulse within a month, a month and a year, and derives the day from that
 * month's impulse count. Comparisons and text use this derived day, so they follow whatever count
 * the callback gives when they are called. Advancing rolls over by the same count.
 */
#include "core/gamedate.h"

#include <climits>

#include "core/format.h"
#include "core/textbase.h"

namespace {
const char* const kMonthKeys[12] = {"january", "february", "march",     "april",   "may",      "june",
                                    "july",    "august",   "september", "october", "november", "december"};
}  // namespace

// The impulse has no upper limit here; it may exceed the month's count.
void cGameDate::set(int impulse, int month, int year) {
  impulse_ = impulse < 1 ? 1 : impulse;
  month_ = month < 1 ? 1 : month > 12 ? 12 : month;
  year_ = year;
}

// Without a callback a month has one impulse. The floor of 1 keeps getDayOfMonth from dividing by
// zero.
int cGameDate::impulsesPerMonth(int month) const {
  const int ipm = ipmFn_ ? ipmFn_(ipmContext_, month) : 1;
  return ipm < 1 ? 1 : ipm;
}

// Each division truncates separately: with 4 impulses, impulse 2 gives 15 - 7 + 1 = 9.
int cGameDate::getDayOfMonth() const {
  const int ipm = impulsesPerMonth(month_);
  // In 64 bits: an impulse read from a file may be far beyond the month's.
  const long long day = static_cast<long long>(impulse_) * 30 / ipm - 30 / ipm + 1;
  return day > INT_MAX ? INT_MAX : static_cast<int>(day);
}

bool cGameDate::isBefore(int day, int month, int year) const {
  if (year_ != year) return year_ < year;
  if (month_ != month) return month_ < month;
  return getDayOfMonth() < day;
}

bool cGameDate::isOn(int day, int month, int year) const {
  return year_ == year && month_ == month && getDayOfMonth() == day;
}

bool cGameDate::isAfter(int day, int month, int year) const {
  return !isOn(day, month, year) && !isBefore(day, month, year);
}

// The pointer refers to text_, so the next call on this object invalidates it.
const wchar_t* cGameDate::getText() {
  text_ = textOf(getDayOfMonth(), month_, year_);
  return text_.c_str();
}

std::wstring cGameDate::textOf(int day, int month, int year) {
  const int m = month < 1 ? 1 : month > 12 ? 12 : month;
  return vsk::format(L"%i-%s-%i", day, textBase().getText(kMonthKeys[m - 1]), year);
}

bool cGameDate::isCalendarDay(int day, int month, int year) {
  if (month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

void cGameDate::nextImpulse() {
  // Compared before counting on, so an impulse or a year read from a file at
  // the top of the int range cannot overflow.
  if (impulse_ < impulsesPerMonth(month_)) {
    ++impulse_;
    return;
  }
  // An impulse already beyond the month's count also restarts at 1.
  impulse_ = 1;
  ++month_;
  if (month_ > 12) {
    month_ = 1;
    if (year_ < INT_MAX) ++year_;
  }
}
