#pragma once
// Every field of a running game as "name=value" lines, saved or not: the
// date and counters, countries, cities, hexes, sea nodes, commanders, units,
// fleets and convoys, each named by its record ("country 3 productionPoints",
// "land 112 supplyLevel"). Fractional values are written with the shortest
// text that reads back to the same value, so two lines differ exactly when
// the fields do. A developer's aid: two listings taken before a save and
// after its load show what the save set loses.
#include <string>
#include <vector>

class cGra;

std::vector<std::string> gameFieldLines(const cGra& game);

// The lines that differ between two listings, by name: "name: before -> after"
// ("(none)" for a line only one side has), in the order of the names.
std::vector<std::string> gameFieldDifferences(const std::vector<std::string>& before,
                                              const std::vector<std::string>& after);
