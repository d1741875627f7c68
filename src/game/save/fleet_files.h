#pragma once
// "fleets.csv": the fleets of a scenario or saved game. The game reads it
// through cGra::loadFleets and writes it through cGameSaver::writeFleets;
// these are the text forms under them.
#include <list>
#include <string>
#include <string_view>

class cFleet;

// The file's bytes for the fleets in list order.
std::string fleetsCsvText(const std::list<cFleet*>& fleets);
// Replaces the list's fleets with those of the file's text. Records with
// fewer than 11 fields are skipped; a country ID outside 1..countryCount is
// a fatal data error.
void parseFleets(std::string_view text, std::list<cFleet*>& target, int countryCount);
