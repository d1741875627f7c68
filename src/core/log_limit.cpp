#include "core/log_limit.h"

#include "core/fatal.h"
#include "core/format.h"

namespace vsk {

LogLimit::LogLimit(std::wstring_view fileName) : file_(fileName) {}

LogLimit::~LogLimit() { finish(); }

bool LogLimit::admit(std::string_view kind) {
  for (Kind& k : kinds_)
    if (k.name == kind) return ++k.count <= kLinesPerKind;
  // A kind past the last one kept shares the last count.
  if (kinds_.size() == kMaxKinds) return ++kinds_.back().count <= kLinesPerKind;
  kinds_.push_back({std::string(kind), 1});
  return true;
}

void LogLimit::log(std::string_view kind, std::wstring_view line) {
  if (admit(kind)) logLine(line);
}

long long LogLimit::count(std::string_view kind) const {
  for (const Kind& k : kinds_)
    if (k.name == kind) return k.count;
  return 0;
}

void LogLimit::finish() {
  for (Kind& k : kinds_) {
    if (k.count > kLinesPerKind)
      logLine(format("WARNING: %s: ... and %hs more lines like it (%hs)", file_, groupedThousands(k.count - kLinesPerKind),
                     k.name));
    k.count = 0;
  }
  kinds_.clear();
}

std::string groupedThousands(long long value) {
  const bool negative = value < 0;
  unsigned long long v = negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  std::string digits = std::to_string(v);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

}  // namespace vsk
