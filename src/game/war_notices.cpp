#include "game/war_notices.h"

#include <algorithm>

#include "core/csv.h"
#include "core/format.h"
#include "core/fatal.h"
#include "core/numbers.h"
#include "core/text.h"

void cWarNotices::note(const sWarNotice& notice) {
  const bool waiting = std::any_of(notices_.begin(), notices_.end(), [&](const sWarNotice& n) {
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

void cWarNotices::read(std::string_view bytes, std::wstring_view fileName, int countryCount) {
  notices_.clear();
  cCsvReader csv;
  csv.openBytes(std::string(bytes));
  while (!csv.isAtEnd()) {
    const int count = csv.readRecord(false);
    if (count == 0) continue;
    int v[5] = {};
    bool numbers = count >= 5;
    for (std::size_t i = 0; numbers && i < 5; ++i) numbers = vsk::parseInt(vsk::toUtf8(csv.fields[i]), v[i]);
    const auto isCountry = [&](int id) { return id >= 1 && id <= countryCount; };
    const char* wrong = !numbers                               ? "five whole numbers expected"
                        : !isCountry(v[0]) || !isCountry(v[1]) ? "no such country"
                        : v[0] == v[1]                         ? "a country at war with itself"
                        : v[2] < 1 || v[2] > 31 || v[3] < 1 || v[3] > 12 || v[4] < 1 || v[4] > 9999
                            ? "no such day"
                            : nullptr;
    if (wrong) {
      vsk::logLine(vsk::format("WARNING: %s line %i: %hs; the record is skipped", fileName,
                               static_cast<int>(csv.linesRead), wrong));
      continue;
    }
    note({v[0], v[1], v[2], v[3], v[4]});
  }
}
