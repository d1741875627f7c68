/*
 * Keeps a list of war notices, hands them out by country and converts them to and from
 * semicolon-separated text. Both note() and read() add through the same duplicate test, so the
 * list holds at most one notice per pair of country and enemy. read() checks each record against
 * the game, so the game's countries, date and relations must be in place before it is called.
 */
#include "game/war_notices.h"

#include <algorithm>

#include "core/csv.h"
#include "core/format.h"
#include "core/fatal.h"
#include "core/log_limit.h"
#include "core/numbers.h"
#include "core/text.h"
#include "game/gra.h"
#include "world/country/country.h"

void cWarNotices::note(const sWarNotice& notice) {
  const bool waiting = std::any_of(notices_.begin(), notices_.end(), [&](const sWarNotice& n) {
    // The date is not compared and the pair is ordered: 3 against 5 and 5 against 3 are two
    // notices.
    return n.country == notice.country && n.enemy == notice.enemy;
  });
  if (!waiting) notices_.push_back(notice);
}

std::vector<sWarNotice> cWarNotices::take(int country) {
  std::vector<sWarNotice> taken;
  std::erase_if(notices_, [&](const sWarNotice& n) {
    if (n.country != country) return false;
    taken.push_back(n);
    return true;
  });
  return taken;
}

std::string cWarNotices::fileText() const {
  std::string out = "#Wars a human country has not been told of\r\n#Country ID;Enemy ID;Day;Month;Year";
  for (const sWarNotice& n : notices_)
    out += vsk::formatUtf8("\r\n%i;%i;%i;%i;%i;", n.country, n.enemy, n.day, n.month, n.year);
  return out;
}

namespace {

// The kind of fault of a record, or null when the game could have written it.
const char* warNoticeFault(const cCsvReader& csv, int count, const cGra& game, int (&v)[5]) {
  if (count > 5) return "more than five fields (lines ended by LF alone run together)";
  bool numbers = count == 5;
  for (std::size_t i = 0; numbers && i < 5; ++i) numbers = vsk::parseInt(vsk::toUtf8(csv.fields[i]), v[i]);
  if (!numbers) return "five whole numbers expected";
  const cCountry* told = game.getCountry(v[0]);
  const cCountry* enemy = game.getCountry(v[1]);
  // Both ids must resolve before the checks below, which dereference the countries and ask the
  // relations about them.
  if (!told || !enemy) return "no such country";
  if (told->isDummy() || enemy->isDummy()) return "the dummy country is at war with no one";
  if (v[0] == v[1]) return "a country at war with itself";
  if (const char* wrong = game.savedDayFault(v[2], v[3], v[4])) return wrong;
  if (!game.relations.isAtWarIfKnown(v[0], v[1])) return "the two countries are not at war";
  return nullptr;
}

}  // namespace

void cWarNotices::read(std::string_view bytes, std::wstring_view fileName, const cGra& game) {
  notices_.clear();
  cCsvReader csv;
  csv.openView(bytes);
  vsk::LogLimit lines(fileName);
  while (!csv.isAtEnd()) {
    const int count = csv.readRecord(false);
    if (count == 0) continue;
    int v[5] = {};
    if (const char* wrong = warNoticeFault(csv, count, game, v)) {
      if (lines.admit(wrong))
        vsk::logFormat("WARNING: %s line %i: %hs; the record is skipped", fileName, csv.linesRead, wrong);
      continue;
    }
    // Goes through note(), so of two records for the same pair the first in the file stands.
    note({v[0], v[1], v[2], v[3], v[4]});
  }
}
