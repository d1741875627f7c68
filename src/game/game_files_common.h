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

// Splits text into lines at LF, dropping a CR before it.
inline std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
  return lines;
}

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

// The city on the map's hex, null off the map or without one.
inline cCity* cityAt(cGra& game, int column, int row) {
  if (!game.map || !game.map->isInside(column, row)) return nullptr;
  return game.map->getHex(column, row)->city;
}

}  // namespace game_files
