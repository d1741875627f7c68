#pragma once
// "ai_memory.csv" of a saved game: what the computer players keep from one
// turn to the next. The map's front grid (the line of defence last drawn),
// the city graph's scores, and per country the line of defence, the
// bordering sea zones and the fronts. The file is optional: a save without
// it loads with that memory empty.
#include <string>
#include <string_view>

class cGra;

std::string aiMemoryFileText(const cGra& game);
// Replaces the memory with the file's. A record that names no country, hex,
// city node or sea node of the game, or whose numbers do not read, is
// skipped with a warning naming the file and the line.
void readAIMemory(cGra& game, std::string_view bytes, std::wstring_view fileName);
