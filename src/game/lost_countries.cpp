#include "game/lost_countries.h"

#include <algorithm>

#include "core/csv.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"
#include "core/numbers.h"
#include "core/text.h"

void cLostCountries::note(const sLostCountry& lost) {
  if (!waits(lost.country)) lost_.push_back(lost);
}

bool cLostCountries::waits(int country) const {
  return std::any_of(lost_.begin(), lost_.end(), [&](const sLostCountry& l) { return l.country == country; });
}

bool cLostCountries::take(int country, sLostCountry& out) {
  const auto it = std::find_if(lost_.begin(), lost_.end(), [&](const sLostCountry& l) { return l.country == country; });
  if (it == lost_.end()) return false;
  out = *it;
  lost_.erase(it);
  return true;
}

std::string cLostCountries::fileText() const {
  std::string out = "#Human countries out of the game whose players have not been told\r\n"
                    "#Country ID;Taken by ID;Day;Month;Year";
  for (const sLostCountry& l : lost_)
    out += vsk::formatUtf8("\r\n%i;%i;%i;%i;%i;", l.country, l.taker, l.day, l.month, l.year);
  return out;
}

void cLostCountries::read(std::string_view bytes, std::wstring_view fileName, int countryCount) {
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
    for (std::size_t i = 0; numbers && i < 5; ++i) numbers = vsk::parseInt(vsk::toUtf8(csv.fields[i]), v[i]);
    const auto isCountry = [&](int id) { return id >= 1 && id <= countryCount; };
    const char* wrong = !numbers                                             ? "five whole numbers expected"
                        : !isCountry(v[0]) || (v[1] != 0 && !isCountry(v[1])) ? "no such country"
                        : v[0] == v[1]                                       ? "a country taken by itself"
                        : v[2] < 1 || v[2] > 31 || v[3] < 1 || v[3] > 12 || v[4] < 1 || v[4] > 9999
                            ? "no such day"
                        : waits(v[0]) ? "the country is named twice"
                                      : nullptr;
    if (!wrong) {
      lost_.push_back({v[0], v[1], v[2], v[3], v[4]});
      continue;
    }
    // Each country is named once at most: a file with more wrong lines than
    // that is read no further.
    if (++skipped > std::max(countryCount, 1)) {
      vsk::logLine(vsk::format("WARNING: %s line %i: too many records skipped; the rest of the file is skipped",
                               fileName, csv.linesRead));
      return;
    }
    if (lines.admit(wrong))
      vsk::logLine(vsk::format("WARNING: %s line %i: %hs; the record is skipped", fileName, csv.linesRead, wrong));
  }
}
