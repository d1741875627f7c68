#pragma once
// What a reader of a file from elsewhere logs about the file's records is
// bounded: a damaged file of a million bad records must not write a million
// lines. A reader makes one vsk::LogLimit for the file it reads and asks it
// before each line about a record; the first kLinesPerKind lines of each
// kind are logged, the rest only counted, and when the limit ends (or at
// finish()) one line a kind tells how many were left out:
//   WARNING: war_notices.csv: ... and 5,242,871 more lines like it (five
//   whole numbers expected)
// A kind is a text of the code (a reason, a message's format, a field's
// name), never text from the file. Kinds past the first kMaxKinds share one
// handful and one count of their own, told as "lines of other kinds".
// A note (a line about a record read well, "Air unit X added") is bounded
// the same way; its count is told without the warning's mark.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vsk {

class LogLimit {
 public:
  static constexpr long long kLinesPerKind = 5;
  static constexpr std::size_t kMaxKinds = 32;

  explicit LogLimit(std::wstring_view fileName);
  ~LogLimit();
  LogLimit(const LogLimit&) = delete;
  LogLimit& operator=(const LogLimit&) = delete;

  // Counts a line of that kind; true while it may still be logged.
  bool admit(std::string_view kind);
  // Logs the line when admitted.
  void log(std::string_view kind, std::wstring_view line);
  // Logs a note of that kind when admitted.
  void note(std::string_view kind, std::wstring_view line);
  // The lines of a kind counted so far, logged or not.
  long long count(std::string_view kind) const;
  // Logs the lines left out, one line a kind, once.
  void finish();
  const std::wstring& file() const { return file_; }

 private:
  struct Kind {
    std::string name;
    long long count = 0;
    bool note = false;
  };
  Kind& kindOf(std::string_view kind, bool note);
  void summarise(const Kind& kind, const char* what);

  std::wstring file_;
  std::vector<Kind> kinds_;
  Kind others_;  // the kinds past kMaxKinds
};

// A name read from the file at that line, as every reader of names takes
// it: cut to `most` characters, each control character (C0, DEL, C1) read
// as U+FFFD; each change is said through the limit ("WARNING: fleets.csv
// line 4: the name has 100,000 characters, more than 99; cut to ...",
// "WARNING: land_units.csv line 3: the name \x1b[31mX holds control
// characters; each is read as U+FFFD").
std::wstring nameWithin(std::wstring_view name, std::size_t most, int line, LogLimit& lines);

// 5242871 -> "5,242,871".
std::string groupedThousands(long long value);

}  // namespace vsk
