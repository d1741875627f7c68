#pragma once
// Reads a narrow text file the way the game's line-based data files are read:
// one line at a time, CR LF and lone LF both ending a line as "\n". A line
// longer than `maxChars` characters is handed out whole as one line, cut to
// its first `maxChars` characters (with its line end), and cut() says so: a
// reader skips or refuses it whole, and every line keeps its number.
#include <cstddef>
#include <string>
#include <string_view>

namespace vsk {

class cLineReader {
 public:
  // The bytes are read where they lie: they outlive the reader.
  explicit cLineReader(std::string_view bytes, std::size_t maxChars = 499) : bytes_(bytes), max_(maxChars) {}

  // The next line with its "\n" when it has one; false at the end of the data.
  bool next(std::string& line) {
    line.clear();
    cut_ = false;
    if (pos_ >= bytes_.size()) return false;
    while (pos_ < bytes_.size()) {
      const char c = bytes_[pos_++];
      if (c == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n') continue;  // CR LF -> "\n"
      if (c == '\n') {
        line.push_back(c);
        break;
      }
      if (line.size() < max_)
        line.push_back(c);
      else
        cut_ = true;
    }
    ++lineNumber_;
    return true;
  }
  // Whether the last line was longer than `maxChars` and was cut.
  bool cut() const { return cut_; }
  // 1-based number of the last line read.
  int lineNumber() const { return lineNumber_; }
  // Whether the last line ended with a line end.
  static bool hasLineEnd(std::string_view line) { return !line.empty() && line.back() == '\n'; }

 private:
  std::string_view bytes_;
  std::size_t max_;
  std::size_t pos_ = 0;
  int lineNumber_ = 0;
  bool cut_ = false;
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
