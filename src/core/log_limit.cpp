/*
 * Counts log lines by kind and lets the first few of each through to logLine. admit() and note()
 * both find the kind's counter through kindOf() and raise it, even when the line is refused, so
 * that finish() can later report the surplus. The destructor calls finish(), so the totals appear
 * when the limit goes out of scope. nameWithin() draws on the same counters for its two warnings.
 */
#include "core/log_limit.h"

#include <algorithm>

#include "core/fatal.h"
#include "core/format.h"
#include "core/text.h"

namespace vsk {

LogLimit::LogLimit(std::wstring_view fileName) : file_(fileName) {}

LogLimit::~LogLimit() { finish(); }

// The flag `note` is stored only when the kind is first seen; later calls keep the first wording.
// The reference points into a vector that a later push_back may move, so callers use it at once
// and do not keep it.
LogLimit::Kind& LogLimit::kindOf(std::string_view kind, bool note) {
  for (Kind& k : kinds_)
    if (k.name == kind) return k;
  if (kinds_.size() == kMaxKinds) return others_;
  kinds_.push_back({std::string(kind), 0, note});
  return kinds_.back();
}

bool LogLimit::admit(std::string_view kind) { return ++kindOf(kind, false).count <= kLinesPerKind; }

void LogLimit::log(std::string_view kind, std::wstring_view line) {
  if (admit(kind)) logLine(line);
}

void LogLimit::note(std::string_view kind, std::wstring_view line) {
  if (++kindOf(kind, true).count <= kLinesPerKind) logLine(line);
}

long long LogLimit::count(std::string_view kind) const {
  for (const Kind& k : kinds_)
    if (k.name == kind) return k.count;
  return 0;
}

// With 12 lines counted and 5 allowed, the summary says 7 more; a kind with 5 or fewer says
// nothing.
void LogLimit::summarise(const Kind& k, const char* what) {
  if (k.count <= kLinesPerKind) return;
  const std::string more = groupedThousands(k.count - kLinesPerKind);
  if (k.note)
    logLine(format("%s: ... and %hs more lines like it (%hs)", file_, more, k.name));
  else
    logLine(format("WARNING: %s: ... and %hs more lines %hs (%hs)", file_, more, what, k.name));
}

void LogLimit::finish() {
  for (const Kind& k : kinds_) summarise(k, "like it");
  others_.name = "kinds past the first " + std::to_string(kMaxKinds);
  summarise(others_, "of other kinds");
  // Emptying the counters makes a second finish(), such as the destructor's after an explicit
  // call, log nothing.
  kinds_.clear();
  others_ = Kind();
}

std::wstring nameWithin(std::wstring_view name, std::size_t most, int line, LogLimit& lines) {
  std::wstring kept(name.substr(0, std::min(name.size(), most)));
  if (name.size() > most && lines.admit("a name too long"))
    logLine(format("WARNING: %s line %i: the name has %hs characters, more than %i; cut to %s", lines.file(), line,
                   groupedThousands(static_cast<long long>(name.size())), static_cast<int>(most), escapedText(kept)));
  // A control character would move the log's lines, a terminal's colours or
  // the labels' text where the name is written: each becomes U+FFFD.
  const auto control = [](wchar_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); };
  if (std::any_of(kept.begin(), kept.end(), control)) {
    // The escaped text is taken before the replacement, since afterwards the original characters
    // are gone. The replacement itself happens whether or not the warning is admitted.
    const std::wstring read = escapedText(kept);
    std::replace_if(kept.begin(), kept.end(), control, L'\uFFFD');
    if (lines.admit("a name with control characters"))
      logLine(format("WARNING: %s line %i: the name %s holds control characters; each is read as U+FFFD", lines.file(),
                     line, read));
  }
  return kept;
}

std::string groupedThousands(long long value) {
  const bool negative = value < 0;
  // Subtracting from zero in unsigned arithmetic gives the magnitude of LLONG_MIN too, which a
  // signed negation could not hold.
  unsigned long long v = negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  std::string digits = std::to_string(v);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where the digits still to come are a multiple of three: for 5242871 that is at
    // i = 1 (six left) and i = 4 (three left).
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

}  // namespace vsk
