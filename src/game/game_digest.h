#pragma once
// A 64-bit fingerprint of a running game: FNV-1a over a canonical dump of
// what a saved game carries and the game reads (date, calendar, the last
// month processed, next IDs, flags, countries, relations, hexes, cities,
// commanders, sea nodes, units, fleets, convoys, reports, and the saver's
// own files: fog of war, the cities' supply and convoy tables, the sea
// zones' convoys, topography, temporary sightings, airship reports, unit
// names, automatic events). Two games that
// would save the same files have the same digest; the determinism checks of
// the headless driver compare them. What a save leaves out by design (the
// turn state of the interaction) stays out of the digest.
#include <cstdint>
#include <string>

class cGra;
class cReportsManager;

std::uint64_t gameDigest(const cGra& game);
// FNV-1a continued from `hash` over the size (a std::size_t, as in memory)
// and then the bytes of the reports' file, each report hashed once as its
// record is written: the reports' part of gameDigest.
std::uint64_t hashReportsFile(const cReportsManager& reports, std::uint64_t hash);
// The digest as 16 lower-case hex digits.
std::string digestText(std::uint64_t digest);
