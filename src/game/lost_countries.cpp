/*
 * Keeps the waiting records in one list, in the order they came, and turns that list into save
 * text and back. The same country test guards both ways in, adding during play and reading a save,
 * so the list holds at most one record per country. Reading checks each line against the game,
 * whose countries must be in place by then.
 */
#include "game/lost_countries.h"

#include <algorithm>

#include "core/csv.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"
#include "core/numbers.h"
#include "core/text.h"
#include "game/gra.h"
#include "world/country/country.h"

void cLostCountries::note(const sLostCountry& lost) {
  if (!waits(lost.country)) lost_.push_back(lost);
}

bool cLostCountries::waits(int country) const {
  return std::any_of(lost_.begin(), lost_.end(), [&](const sLostCountry& l) { return l.country == country; });
}

bool cLostCountries::take(int country, sLostCountry& out) {
  // The first match is the only one, since note and read both refuse a second record. When nothing
  // is found, out keeps its old value.
  const auto it = std::find_if(lost_.begin(), lost_.end(), [&](const sLostCountry& l) { return l.country == country; });
  if (it == lost_.end()) return false;
  out = *it;
  lost_.erase(it);
  return true;
}

std::string cLostCountries::fileText() const {
  std::string out = "#Human countries out of the game whose players have not been told\r\n"
                    "#Country ID;Taken by ID;Day;Month;Year";
  // The line break comes before each record, so an empty list gives just the two heading lines.
  // Country 3 taken by 5 on day 1, month 9, year 1940 becomes "3;5;1;9;1940;".
  for (const sLostCountry& l : lost_)
    out += vsk::formatUtf8("\r\n%i;%i;%i;%i;%i;", l.country, l.taker, l.day, l.month, l.year);
  return out;
}

void cLostCountries::read(std::string_view bytes, std::wstring_view fileName, const cGra& game) {
  const int countryCount = static_cast<int>(game.countries.size());
  // Cleared before parsing, so the duplicate test below sees only countries named earlier in this
  // file.
  lost_.clear();
  cCsvReader csv;
  csv.openView(bytes);
  vsk::LogLimit lines(fileName);
  int skipped = 0;
  while (!csv.isAtEnd()) {
    const int count = csv.readRecord(false);
    if (count == 0) continue;
    int v[5] = {};
    bool numbers = count >= 5;
    // Stops at the first field that fails and touches no field of a record with fewer than five.
    for (std::size_t i = 0; numbers && i < 5; ++i) numbers = vsk::parseInt(vsk::toUtf8(csv.fields[i]), v[i]);
    const auto isCountry = [&](int id) { return id >= 1 && id <= countryCount; };
    const auto fault = [&]() -> const char* {
      if (!numbers) return "five whole numbers expected";
      if (!isCountry(v[0]) || (v[1] != 0 && !isCountry(v[1]))) return "no such country";
      if (v[0] == v[1]) return "a country taken by itself";
      // A country that left the game is out of it for good.
      if (const cCountry* c = game.getCountry(v[0]); c && c->isActive) return "the country is still in the game";
      if (const char* day = game.savedDayFault(v[2], v[3], v[4])) return day;
      if (waits(v[0])) return "the country is named twice";
      return nullptr;
    };
    const char* wrong = fault();
    if (!wrong) {
      lost_.push_back({v[0], v[1], v[2], v[3], v[4]});
      continue;
    }
    // Each country is named once at most: a file with more wrong lines than
    // that is read no further.
    if (++skipped > std::max(countryCount, 1)) {
      // With 3 countries the fourth bad line ends the reading here; the records accepted before it
      // stay in the list.
      vsk::logFormat("WARNING: %s line %i: too many records skipped; the rest of the file is skipped",
                               fileName, csv.linesRead);
      return;
    }
    if (lines.admit(wrong))
      vsk::logFormat("WARNING: %s line %i: %hs; the record is skipped", fileName, csv.linesRead, wrong);
  }
}
