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
    std::size_t end = bytes_.find('\n', pos_);
    const bool ended = end != std::string_view::npos;
    if (!ended) end = bytes_.size();
    std::string_view text = bytes_.substr(pos_, end - pos_);
    pos_ = ended ? end + 1 : end;
    if (ended && !text.empty() && text.back() == '\r') text.remove_suffix(1);  // CR LF -> "\n"
    if (text.size() > max_) {
      text = text.substr(0, max_);
      cut_ = true;
    }
    // One block of the line's own size: a line as long as its file costs
    // the file's size once more, never twice that.
    line.reserve(text.size() + 1);
    line.assign(text);
    if (ended) line.push_back('\n');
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
