#pragma once
// The human countries that left the game (a surrender, an event) and whose
// players have not been told yet: the country, the country that took it (0:
// none took it) and the day it left. The player reads it where his next turn
// would have been: between players of one screen under the hand-over cover,
// in a PBEM game at the start of his next turn, and before the game-over box
// when the game ends first (cGra::tellLostCountry). Kept with the game and
// saved as "lost_countries.csv"; optional: a save without it has none to tell.
#include <string>
#include <string_view>
#include <vector>

class cGra;

struct sLostCountry {
  int country = 0;  // the human country that left the game
  int taker = 0;    // the country that took it; 0: none
  int day = 0;
  int month = 0;
  int year = 0;

  bool operator==(const sLostCountry&) const = default;
};

class cLostCountries {
 public:
  // Keeps the record unless one for the country waits already (a country
  // leaves the game once).
  void note(const sLostCountry& lost);
  bool waits(int country) const;
  // The country's record, forgotten; false when none waits.
  bool take(int country, sLostCountry& out);
  const std::vector<sLostCountry>& all() const { return lost_; }
  void clear() { lost_.clear(); }

  std::string fileText() const;
  // Replaces the records with the file's. A record that does not read, names
  // no country of the game (a taker other than 0 or a country, or the
  // country itself), a day the game could not have written
  // (cGra::savedDayFault), or a country already read is skipped with a
  // warning naming the line; after as many such warnings as the game has
  // countries the rest of the file is skipped with one more line.
  void read(std::string_view bytes, std::wstring_view fileName, const cGra& game);

 private:
  std::vector<sLostCountry> lost_;
};
