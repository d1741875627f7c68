// "cities_supply_info.csv" and "cities_convoy_info.csv", the two city tables
// of the supply computation (each city's supply, and whether a convoy
// reaches it, by country), with their reader and their writers.
#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "game/save/game_files_common.h"
#include "game/gra.h"
#include "game/save/saver.h"
#include "units/unit.h"
#include "world/city.h"


namespace {
// Fills one of the two tables from lines of the form x;y;value;value;... where the values stand in
// country order. For example, "12;7;3;0;5;" gives the city at (12, 7) the values 3, 0 and 5 for
// countries 1, 2 and 3. FieldWalk passes over empty fields, so the final ';' adds no value.
// Entries the line does not reach keep what they held before.
void readCityTable(cGra& game, const std::filesystem::path& folder, const char* file, bool convoy) {
  const std::filesystem::path path = folder / file;
  vsk::logLine(L"Opening " + vsk::shownPath(path));
  std::string bytes;
  if (!vsk::readWholeFile(path, bytes)) vsk::fatalCannotOpen(path);
  // The writer always writes the header line: an empty file is a damaged one,
  // and the supply computation would start from other tables.
  if (bytes.empty()) vsk::fatalError(vsk::format("ERROR: %hs is empty (not even its header line)", file), 1);
  vsk::LogLimit lines(vsk::fromUtf8(file));
  vsk::NumberReader numbers(file, 0, &lines);
  int lineNo = 0;
  for (std::string_view line : game_files::splitLines(bytes)) {
    ++lineNo;
    numbers.setLine(lineNo);
    if (line.empty() || line.front() == '#' || line.size() + 2 <= 2) continue;
    game_files::FieldWalk fields(line);
    std::string_view fx, fy;
    // The second next runs only if the first found a field, so the count is 0, 1 or 2, and fx and
    // fy are both set once it is 2.
    const int given = !fields.next(fx) ? 0 : !fields.next(fy) ? 1 : 2;
    if (given < 2) {
      if (lines.admit("too few fields"))
        vsk::logFormat("WARNING: %hs line %i has %i fields, at least 2 expected; skipped", file, lineNo, given);
      continue;
    }
    const int x = numbers.anyInt(fx, "hex X"), y = numbers.anyInt(fy, "hex Y");
    cCity* city = game_files::cityAt(game, x, y);
    std::string_view field;
    for (std::size_t k = 2; fields.next(field); ++k) {
      const std::size_t entry = k - 2;
      // Tested per value and not per line: a line with coordinates but no values passes without a
      // warning even where no city stands.
      if (!city) {
        if (lines.admit("no such city"))
          vsk::logLine(
            vsk::format("WARNING: %hs line %i: no city at (%d, %d); the value is skipped", file, lineNo, x, y));
        continue;
      }
      // A supply level: kept within +-kMaxCounter so that no sum of levels
      // overflows.
      const long long read = numbers.integer(field, "value", LLONG_MIN, LLONG_MAX, vsk::NumberReader::kClamp);
      // Held as long long because std::clamp needs its three arguments to be of one type.
      const long long limit = unit_limits::kMaxCounter;
      if ((read < -limit || read > limit) && lines.admit("a value out of range"))
        vsk::logFormat("WARNING: %hs line %i: value %lli of country %i outside %lli..%lli; read as %lli",
                                 file, lineNo, read, static_cast<int>(entry) + 1, -limit, limit,
                                 read < 0 ? -limit : limit);
      const int value = static_cast<int>(std::clamp(read, -limit, limit));
      // A convoy entry is true for any value but 0. Values past the end of the city's list are
      // dropped without a warning, so a line may carry more countries than the game has.
      if (convoy) {
        if (entry < city->convoyByCountry.size()) city->convoyByCountry[entry] = value != 0;
      } else if (entry < city->supplyByCountry.size()) {
        city->supplyByCountry[entry] = value;
      }
    }
  }
}
}  // namespace

// The map and its cities must be in place first, as each line finds its city through the map's
// hexes.
void cGra::loadCitiesSupplyInfo(const std::filesystem::path& folder) {
  readCityTable(*this, folder, "cities_supply_info.csv", false);
  readCityTable(*this, folder, "cities_convoy_info.csv", true);
}

// Dereferences gGra untested, so callers check it first. The line break goes before each city's
// row, which leaves none at the end, and the reader skips the header for its '#'.
std::string cGameSaver::citiesSupplyInfoText() const {
  std::string out = "# cities supply info:";
  for (const cCity* c : gGra->cities) {
    out += "\r\n" + std::to_string(c->x) + ";" + std::to_string(c->y) + ";";
    for (int v : c->supplyByCountry) out += std::to_string(v) + ";";
  }
  return out;
}

std::string cGameSaver::citiesConvoyInfoText() const {
  std::string out = "# cities convoy info:";
  for (const cCity* c : gGra->cities) {
    out += "\r\n" + std::to_string(c->x) + ";" + std::to_string(c->y) + ";";
    // The conditional binds before +=, so exactly one of the two texts is appended.
    for (bool v : c->convoyByCountry) out += v ? "1;" : "0;";
  }
  return out;
}

// The && keeps the text from being built when there is no game.
bool cGameSaver::writeCitiesSupplyInfo(const std::filesystem::path& folder) {
  return gGra && writeSaveFile(folder, L"cities_supply_info.csv", citiesSupplyInfoText());
}

bool cGameSaver::writeCitiesConvoyInfo(const std::filesystem::path& folder) {
  return gGra && writeSaveFile(folder, L"cities_convoy_info.csv", citiesConvoyInfoText());
}
