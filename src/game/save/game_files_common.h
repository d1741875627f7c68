#pragma once
// What the readers of the game object's own files share (info_ini_file.cpp,
// optional_game_files.cpp, event_flags_file.cpp, city_table_files.cpp,
// ai_data_file.cpp): the lines and the ';'-separated fields of a text file,
// and the city on a hex. Saved games come from other people: every reader
// refuses or skips what it cannot place.
#include <string_view>
#include <vector>

#include "game/gra.h"
#include "world/hex.h"
#include "world/map.h"

namespace game_files {

// The lines of a text, split at LF with a CR before it dropped, found one at
// a time as a loop walks them: a file of a million short lines costs no list
// of a million views (for (std::string_view line : splitLines(bytes))).
class Lines {
 public:
  class iterator {
   public:
    iterator() = default;
    explicit iterator(std::string_view rest) : rest_(rest), done_(false) { find(); }
    std::string_view operator*() const { return line_; }
    iterator& operator++() {
      if (next_ == std::string_view::npos) {
        done_ = true;
      } else {
        rest_.remove_prefix(next_);
        find();
      }
      return *this;
    }
    bool operator!=(const iterator& other) const { return done_ != other.done_; }

   private:
    void find() {
      if (rest_.empty()) {
        done_ = true;
        return;
      }
      const std::size_t lf = rest_.find('\n');
      line_ = rest_.substr(0, lf);
      if (!line_.empty() && line_.back() == '\r') line_.remove_suffix(1);
      next_ = lf == std::string_view::npos ? lf : lf + 1;
    }
    std::string_view rest_, line_;
    std::size_t next_ = std::string_view::npos;
    bool done_ = true;
  };
  explicit Lines(std::string_view text) : text_(text) {}
  iterator begin() const { return iterator(text_); }
  iterator end() const { return iterator(); }

 private:
  std::string_view text_;
};

inline Lines splitLines(std::string_view text) { return Lines(text); }

// Splits at ';', dropping empty fields.
template <class View>
std::vector<View> splitFields(View line) {
  std::vector<View> out;
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t end = line.find(';', start);
    if (end == View::npos) end = line.size();
    if (end > start) out.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// The fields splitFields gives, one at a time: a line of a million fields
// costs no list of them.
class FieldWalk {
 public:
  explicit FieldWalk(std::string_view line) : line_(line) {}
  bool next(std::string_view& field) {
    while (start_ <= line_.size()) {
      std::size_t end = line_.find(';', start_);
      if (end == std::string_view::npos) end = line_.size();
      const std::size_t from = start_;
      start_ = end + 1;
      if (end > from) {
        field = line_.substr(from, end - from);
        return true;
      }
    }
    return false;
  }

 private:
  std::string_view line_;
  std::size_t start_ = 0;
};

// The city on the map's hex, null off the map or without one.
inline cCity* cityAt(cGra& game, int column, int row) {
  if (!game.map || !game.map->isInside(column, row)) return nullptr;
  return game.map->getHex(column, row)->city;
}

}  // namespace game_files
