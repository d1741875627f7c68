#pragma once
// "shown_ships.csv" of a saved game: what the sea zones show of the ships in
// them for the country last viewed (the viewer, each node's counts by row
// and type and the two ships picked to stand for them). Picking a ship anew
// draws from the random generator, so a loaded game must start from the same
// picks. Optional: a save without it loads with nothing shown, as before.
#include <string>
#include <string_view>

class cGra;

std::string shownShipsFileText(const cGra& game);
// Replaces what the nodes show with the file's. A record naming no sea node,
// a country or ship that does not exist, or with a count that does not
// read, is skipped with a warning naming the line.
void readShownShips(cGra& game, std::string_view bytes, std::wstring_view fileName);
