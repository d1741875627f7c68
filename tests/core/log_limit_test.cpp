#include "core/log_limit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"

namespace {

std::vector<std::wstring>& limitLines() {
  static std::vector<std::wstring> lines;
  return lines;
}
void limitSink(std::wstring_view line) { limitLines().emplace_back(line); }

struct LimitLog {
  LimitLog() {
    limitLines().clear();
    vsk::setLogSink(&limitSink);
  }
  ~LimitLog() { vsk::setLogSink(nullptr); }
};

}  // namespace

// A file of a million bad records of two kinds logs the first five of each
// and one line for each kind with the count of the rest, when the reader
// ends; a kind that stays within its handful adds no line.
TEST(LogLimit, AHandfulOfEachKindThenTheirCount) {
  LimitLog log;
  {
    vsk::LogLimit limit(L"war_notices.csv");
    for (int i = 0; i < 1000000; ++i) {
      const char* kind = i % 2 ? "no such day" : "five whole numbers expected";
      if (limit.admit(kind)) vsk::logLine(vsk::format(L"line %i", i + 1));
    }
    for (int i = 0; i < 3; ++i) limit.log("no such country", L"country");
    EXPECT_EQ(limit.count("no such day"), 500000);
    EXPECT_EQ(limitLines().size(), 13u);
  }
  ASSERT_EQ(limitLines().size(), 15u);
  EXPECT_EQ(limitLines()[0], L"line 1");
  EXPECT_EQ(limitLines()[9], L"line 10");
  EXPECT_EQ(limitLines()[13],
            L"WARNING: war_notices.csv: ... and 499,995 more lines like it (five whole numbers expected)");
  EXPECT_EQ(limitLines()[14], L"WARNING: war_notices.csv: ... and 499,995 more lines like it (no such day)");
}

// Kinds past the limit's table share one handful and one count of their own,
// so text from a file used as a kind by mistake still writes a bounded log,
// and the last kind kept keeps its own count and name. A note's count is told
// without the warning's mark.
TEST(LogLimit, KindsPastTheTableShareACountOfTheirOwn) {
  LimitLog log;
  {
    vsk::LogLimit limit(L"f.csv");
    for (int i = 0; i < 10000; ++i) limit.log(std::to_string(i), L"x");
    EXPECT_EQ(limit.count(std::to_string(vsk::LogLimit::kMaxKinds - 1)), 1);
    EXPECT_EQ(limit.count("9999"), 0);
  }
  EXPECT_EQ(limitLines().size(), vsk::LogLimit::kMaxKinds + vsk::LogLimit::kLinesPerKind + 1);
  EXPECT_EQ(limitLines().back(), L"WARNING: f.csv: ... and 9,963 more lines of other kinds (kinds past the first 32)");
  limitLines().clear();
  {
    vsk::LogLimit limit(L"air_units.csv");
    for (int i = 0; i < 7; ++i) limit.note("a unit added", L"added");
  }
  EXPECT_EQ(limitLines().back(), L"air_units.csv: ... and 2 more lines like it (a unit added)");
  EXPECT_EQ(vsk::groupedThousands(5242871), "5,242,871");
  EXPECT_EQ(vsk::groupedThousands(-1000), "-1,000");
  EXPECT_EQ(vsk::groupedThousands(999), "999");
}
