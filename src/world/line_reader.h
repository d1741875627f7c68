#pragma once
// Reads a narrow text file the way the game's line-based data files are read:
// one line at a time, at most `maxChars` characters per read (a longer line
// comes in several pieces), CR LF and lone LF both ending a line as "\n".
#include <cstddef>
#include <string>
#include <string_view>

namespace vsk {

class cLineReader {
 public:
  explicit cLineReader(std::string bytes, std::size_t maxChars = 499)
      : bytes_(std::move(bytes)), max_(maxChars) {}

  // The next line with its "\n" when it has one; false at the end of the data.
  bool next(std::string& line) {
    line.clear();
    if (pos_ >= bytes_.size()) return false;
    while (pos_ < bytes_.size() && line.size() < max_) {
      const char c = bytes_[pos_++];
      if (c == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n') continue;  // CR LF -> "\n"
      line.push_back(c);
      if (c == '\n') break;
    }
    ++lineNumber_;
    return true;
  }
  // 1-based number of the last line read.
  int lineNumber() const { return lineNumber_; }
  // Whether the last line ended with a line end.
  static bool hasLineEnd(std::string_view line) { return !line.empty() && line.back() == '\n'; }

 private:
  std::string bytes_;
  std::size_t max_;
  std::size_t pos_ = 0;
  int lineNumber_ = 0;
};

// The path pattern with its "%s" replaced by `fileName`. The file name always
// stands last, so the last "%s" is the placeholder even when a folder name
// holds those characters; nothing is formatted.
inline std::wstring fillPathPattern(std::wstring_view pattern, std::wstring_view fileName) {
  std::wstring out(pattern);
  const std::size_t at = out.rfind(L"%s");
  if (at == std::wstring::npos) return out;
  out.replace(at, 2, fileName);
  return out;
}

}  // namespace vsk
