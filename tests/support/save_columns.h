#pragma once
// The scenario files hold the columns of a save without those a save adds at
// the end of some records (countries' army size and level, units'
// visibility, effectiveness, reserve position and commander in range, ships'
// visibility, admiral in range and patrol zone). A save compared with a
// scenario file drops them first.
#include <string>
#include <string_view>

namespace vsk::test {

// The text with the last `count` fields taken off every record that has more
// than `count` (a record ends with ';'; comment lines start with '#').
inline std::string withoutTrailingFields(std::string_view text, int count) {
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line[0] != '#' && line.back() == ';') {
      std::size_t cut = line.size() - 1;
      int removed = 0;
      while (removed < count) {
        const std::size_t semi = line.rfind(';', cut - 1);
        if (semi == std::string::npos) break;
        cut = semi;
        ++removed;
      }
      if (removed == count) line.erase(cut + 1);
    }
    out += line;
    if (end == text.size()) break;
    out += "\r\n";
    start = end + 2;
  }
  return out;
}

}  // namespace vsk::test
