/*
 * Keeps, for each ordered pair of countries, a war flag, casualties, a share of the casualties and
 * five combat loss counters. The load path reads two CSV tables and an optional binary file, and
 * the parser clears the matrix, then fills it with relations, losses and counters in that order.
 * Queries and changes take country IDs counted from 1, and a pair outside the range ends in a
 * fatal error. Shares are a snapshot: they stay 0 after a load and lag behind new casualties until
 * they are computed again. Saving writes the same three files, without the shares.
 */
#include "world/country/relations.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/csv.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "units/composition.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/country/country_services.h"
#include "world/world_host.h"

namespace {

// Counted in bytes, not characters. A relations row that loses values to the cut is refused as
// incomplete, while a losses row reads the lost ones as 0.
constexpr std::size_t kMaxLine = 5000;

// Splits at ';', skipping empty fields (two ';' in a row are one separator).
std::vector<std::string_view> splitFields(std::string_view line) {
  // The fields are views into the line, so they must not outlive the text that was read.
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    const std::size_t j = line.find(';', i);
    const std::size_t end = j == std::string_view::npos ? line.size() : j;
    // For example "3;;Name;0;" gives the three fields "3", "Name" and "0". The readers find values
    // by their position, so an empty field in the middle moves the later ones forward.
    if (end > i) out.push_back(line.substr(i, end - i));
    i = end + 1;
  }
  return out;
}

// Walks the lines of a text file as the table readers see them: a line ends
// at LF, a CR before it is dropped, lines longer than the reader's buffer are
// cut. Calls fn(line) for every line and counts it in lineCount.
template <class Fn>
bool forEachLine(std::string_view text, int& lineCount, Fn fn) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view line = text.substr(pos, nl - pos);
    // For a last line without LF this steps past the end and stops the loop. A text that ends in
    // LF yields no extra empty line.
    pos = nl + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kMaxLine) line = line.substr(0, kMaxLine);
    // Counted before the call, so the first line is 1 and blank or '#' lines count too. When fn
    // stops the walk, the count still names the line that stopped it.
    ++lineCount;
    if (!fn(line)) return false;
  }
  return true;
}

// A line too short to be a row (at most two characters, or no field) that is
// not blank: skipped, and said through the file's limit. False for a row.
bool skippedShortRow(std::string_view line, std::size_t fieldCount, const std::wstring& file, int lineCount,
                     vsk::LogLimit& warnings) {
  // Callers read the first field right after this check, so a line without fields must never pass
  // as a row. A line such as ";;;" is long enough but holds no field; it is skipped without a
  // warning, while "1;" is skipped with one.
  if (line.size() > 2 && fieldCount > 0) return false;
  if (line.find_first_not_of(" \t;") != std::string_view::npos && warnings.admit("a line too short to be a row"))
    vsk::logFormat(L"WARNING: %s line no. %i: %s is too short to be a row; skipped", file, lineCount,
                             vsk::quotedField(vsk::fromUtf8(line)));
  return true;
}

// The country ID that opens a row (1..count), or 0 with `error` naming the
// file and the line.
int tableRowId(std::string_view field, int count, const std::wstring& file, int lineCount, std::wstring& error) {
  long long r = 0;
  const bool number = vsk::readWholeInteger(field, r) == vsk::NumberFault::kNone;
  // A number out of range is shown as read, other text is shown quoted. 0 can stand for failure
  // because valid IDs start at 1.
  if (!number || r < 1 || r > count) {
    error = vsk::format("ERROR: %s line %i: country ID %s, outside 1..%i (countries.csv holds %i countries)", file,
                        lineCount, number ? vsk::format("%lld", r) : vsk::quotedField(vsk::fromUtf8(field)), count,
                        count);
    return 0;
  }
  return static_cast<int>(r);
}

}  // namespace

// A negative count is taken as 0. Every pair starts at peace with no losses, and rowLines_ gets
// one slot more than there are countries so that an ID indexes it directly.
void cRelations::reset(int n) {
  count_ = n < 0 ? 0 : n;
  const std::size_t cells = static_cast<std::size_t>(count_) * count_;
  cells_.assign(cells, sRelationCell());
  lossShares_.assign(cells, 0.0f);
  rowLines_.assign(static_cast<std::size_t>(count_) + 1, 0);
}

// Relations must be read before losses and counters, because reading a relations row replaces
// whole cells and would wipe both. A false result comes with `error` set and leaves the matrix
// partly filled, so it must not be used then. Counters that do not fit only cause a warning, and a
// null cmpLosses leaves them at 0.
bool cRelations::parse(std::string_view relationsCsv, std::string_view lossesCsv, const std::string* cmpLosses, int n,
                       std::wstring& error, const std::wstring& relationsName, const std::wstring& lossesName) {
  reset(n);
  error.clear();
  // Each file's count of left-out lines is logged when parse() ends, the
  // losses file's first.
  vsk::LogLimit relationLines(relationsName);
  if (!readRelationsTable(relationsCsv, relationsName, relationLines, error)) return false;
  vsk::LogLimit lossLines(lossesName);
  if (!readLossesTable(lossesCsv, lossesName, lossLines, error)) return false;
  if (cmpLosses && !readCmpLosses(*cmpLosses))
    vsk::logLine(
        vsk::format("WARNING: cmplosses.dat (%i bytes) does not hold the counters of %i countries; they start "
                    "at 0",
                    static_cast<int>(cmpLosses->size()), count_));
  return true;
}

// Strict where the losses reader is lenient: each country needs exactly one complete row, in any
// order, and the first fault stops the reading.
bool cRelations::readRelationsTable(std::string_view csv, const std::wstring& file, vsk::LogLimit& warnings,
                                    std::wstring& error) {
  int lineCount = 0;
  // The line of each country's row (rowLines_): a second row would
  // overwrite the first.
  const bool ok = forEachLine(csv, lineCount, [&](std::string_view line) {
    if (line.empty() || line[0] == '#') return true;
    const auto f = splitFields(line);
    if (skippedShortRow(line, f.size(), file, lineCount, warnings)) return true;
    const int r = tableRowId(f[0], count_, file, lineCount, error);
    if (r == 0) return false;
    // Lines count from 1, so 0 in rowLines_ means that no row of this country has been seen.
    if (const int first = rowLines_[static_cast<std::size_t>(r)]; first != 0) {
      error = vsk::format(L"ERROR: %s line %i: a second row of country %i (the first at line %i)", file, lineCount, r,
                          first);
      return false;
    }
    if (!readRelationRow(r, f, file, lineCount, warnings, error)) return false;
    rowLines_[static_cast<std::size_t>(r)] = lineCount;
    return true;
  });
  if (!ok) return false;
  for (int r = 1; r <= count_; ++r) {
    if (rowLines_[static_cast<std::size_t>(r)] != 0) continue;
    error = vsk::format(L"ERROR: %s: the row of country %i is missing (the file needs one row for each of the "
                        L"%i countries).",
                        file, r, count_);
    return false;
  }
  return true;
}

bool cRelations::readRelationRow(int r, const std::vector<std::string_view>& f, const std::wstring& file,
                                 int lineCount, vsk::LogLimit& warnings, std::wstring& error) {
  // One text naming the file, the line and what is wrong.
  auto lineError = [&](const std::wstring& what) {
    error = vsk::format("ERROR: %s line %i: ", file, lineCount) + what;
    return false;
  };
  // A row is the ID, the name and one value for every country.
  if (f.size() < static_cast<std::size_t>(count_) + 2)
    return lineError(vsk::format(L"The row of country %i holds %i of its %i values.", r,
                                 static_cast<int>(f.size()) - 2, count_));
  // The value against country b stands in field b + 1, after the ID and the name. With 3 countries
  // a row needs 5 fields: country 1 is f[2] and country 3 is f[4]. Fields beyond that are ignored.
  // A row sets only its own direction; the opposite one comes from the other country's row.
  for (int b = 1; b <= count_; ++b) {
    int v = -1;
    const std::string_view field = f[static_cast<std::size_t>(b) + 1];
    if (!vsk::parseInt(field, v) || (v != 0 && v != 1))
      return lineError(vsk::format(L"The value \"%hs\" of country %i against country %i is "
                                   L"neither 0 (peace) nor 1 (war).",
                                   std::string(field.substr(0, 20)), r, b));
    if (v == 1 && b == r) {
      if (warnings.admit("a country at war with itself"))
        vsk::logFormat(L"WARNING: %s line no. %i: country %i cannot be at war with itself; read as peace",
                                 file, lineCount, r);
      v = 0;
    }
    sRelationCell& c = cells_[index(r, b)];
    // Clears the casualties and combat counters along with the flag.
    c = sRelationCell();
    c.atWar = v != 0;
  }
  return true;
}

// Only an invalid country ID fails here. A repeated row is skipped and the first one kept, and a
// missing row leaves the zeros set by reset().
bool cRelations::readLossesTable(std::string_view csv, const std::wstring& file, vsk::LogLimit& warnings,
                                 std::wstring& error) {
  int lineCount = 0;  // the losses file counts its own lines
  std::vector<bool> haveLossRow(static_cast<std::size_t>(count_) + 1, false);
  const bool ok = forEachLine(csv, lineCount, [&](std::string_view line) {
    if (line.empty() || line[0] == '#') return true;
    const auto f = splitFields(line);
    if (skippedShortRow(line, f.size(), file, lineCount, warnings)) return true;
    const int r = tableRowId(f[0], count_, file, lineCount, error);
    if (r == 0) return false;
    if (haveLossRow[static_cast<std::size_t>(r)]) {
      if (warnings.admit("a second row of a country"))
        vsk::logFormat(L"WARNING: %s line no. %i: a second row of country %i; skipped", file, lineCount, r);
      return true;
    }
    haveLossRow[static_cast<std::size_t>(r)] = true;
    readLossRow(r, f, file, lineCount, warnings);
    return true;
  });
  if (!ok) return false;
  for (int r = 1; r <= count_; ++r)
    if (!haveLossRow[static_cast<std::size_t>(r)])
      vsk::logFormat(L"WARNING: %s: the row of country %i is missing; its casualties read as 0", file, r);
  return true;
}

void cRelations::readLossRow(int r, const std::vector<std::string_view>& f, const std::wstring& file, int lineCount,
                             vsk::LogLimit& warnings) {
  // A row cut short (a file cut off): what it lacks counts as no losses.
  if (f.size() < static_cast<std::size_t>(count_) + 2 && warnings.admit("a row cut short"))
    vsk::logFormat(L"WARNING: %s line no. %i: the row of country %i holds %i of its %i values; the rest "
                             L"read as 0",
                             file, lineCount, r, std::max(0, static_cast<int>(f.size()) - 2), count_);
  // k counts fields from 1, so the value is f[k - 1] and the country is k - 2. With 3 countries k
  // runs from 3 (country 1) to 5 (country 3), or stops earlier at the end of a short row.
  for (std::size_t k = 3; k <= f.size() && k <= static_cast<std::size_t>(count_) + 2; ++k) {
    double read = 0.0;
    const bool number = vsk::readWholeReal(f[k - 1], read) == vsk::NumberFault::kNone;
    float v = static_cast<float>(read);
    // Tested after the narrowing to float, so a number that fits a double but becomes infinite as
    // a float, such as 1e300, is refused as well.
    if (!number || !std::isfinite(v) || v < 0) {
      if (warnings.admit("casualties that are no number of 0 or more"))
        vsk::logFormat(L"WARNING: %s line no. %i: the casualties %s of country %i against country %i are "
                                 L"not a number of 0 or more; read as 0",
                                 file, lineCount, vsk::quotedField(vsk::fromUtf8(f[k - 1])), r,
                                 static_cast<int>(k) - 2);
      v = 0;
    }
    cells_[index(r, static_cast<int>(k) - 2)].casualties = v;
  }
}

// The two CSV files are required and a failure to open either is fatal. The counters file may be
// absent, in which case parse() gets a null pointer. Any error parse() reports is fatal too, so a
// partly filled matrix is not played on.
void cRelations::load(const std::filesystem::path& folder, int n) {
  const std::filesystem::path relPath = folder / "relations.csv";
  const std::filesystem::path lossPath = folder / "losses.csv";
  const std::filesystem::path cmpPath = folder / "cmplosses.dat";
  std::string rel, loss, cmp;
  vsk::logLine(L"Opening the relations file " + vsk::shownPath(relPath));
  if (!vsk::readWholeFile(relPath, rel)) vsk::fatalCannotOpen(relPath);
  vsk::logLine(L"Opening the losses file " + vsk::shownPath(lossPath));
  if (!vsk::readWholeFile(lossPath, loss)) vsk::fatalCannotOpen(lossPath);
  const bool haveCmp = vsk::readWholeFile(cmpPath, cmp);
  vsk::logLine(haveCmp ? L"Opened the computer players' losses file " + vsk::shownPath(cmpPath)
                       : L"No " + vsk::shownPath(cmpPath) + L": the computer players' losses start at 0");
  std::wstring error;
  if (!parse(rel, loss, haveCmp ? &cmp : nullptr, n, error, vsk::shownPath(relPath), vsk::shownPath(lossPath)))
    vsk::fatalError(error, 1);
}

// Reached only with a pair that validPair() refused. It must not return: the cases have no break,
// and the callers index the cells right after the call.
void cRelations::checkIds(int a, int b, eCheck what) const {
  const bool zero = a == 0 || b == 0;
  // The fatal texts below speak of an ID of 0, so for other bad IDs this line is what records the
  // real pair.
  if (!zero) vsk::logFormat("ERROR: Country ID parameter (%i, %i) outside 1..%i", a, b, count_);
  switch (what) {
    case kCheckRelations: vsk::fatalError(L"ERROR: Country ID parameter was 0 while checking relations", 1);
    case kCheckSetWar: vsk::fatalError(countryText("country_id_parameter_was_0_while_setting_war."), 1);
    case kCheckChangeLosses: vsk::fatalError(countryText("country_id_parameter_was_0_while_changing_losses"), 1);
    case kCheckLosses: vsk::fatalError(countryText("country_id_parameter_was_0_while_checking_losses"), 1);
    case kCheckLossShare:
      vsk::fatalError(countryText("country_id_parameter_was_0_while_checking_losses'_share"), 1);
  }
  vsk::fatalError(L"ERROR: Country ID parameter", 1);
}

namespace {
bool validPair(int a, int b, int n) {
  // The unsigned comparison tests both ends at once. With n = 200, ID 1 becomes 0 and 200 becomes
  // 199, which pass; 201 becomes 200 and ID 0 wraps to a huge value, which fail.
  return static_cast<unsigned>(a - 1) < static_cast<unsigned>(n) && static_cast<unsigned>(b - 1) < static_cast<unsigned>(n);
}
}  // namespace

// Changes only the direction from a to b; a mutual war needs a second call with the IDs swapped.
void cRelations::setWar(int a, int b, bool atWar) {
  if (!validPair(a, b, count_)) checkIds(a, b, kCheckSetWar);
  sRelationCell& cell = cells_[index(a, b)];
  // Must be worked out before the flag is overwritten. The host hears only of a change from peace
  // to war, so declaring the same war again is not reported twice. Loading a table sets the flags
  // directly and reports nothing.
  const bool begun = atWar && !cell.atWar && a != b;
  cell.atWar = atWar;
  if (begun)
    if (cWorldHost* host = worldHost()) host->noteWarBegun(a, b);
}

// Finds the wars in a's own row and then clears both directions of each. It writes the cells
// itself rather than through setWar().
void cRelations::endAllWars(int a) {
  if (!validPair(a, a, count_)) checkIds(a, a, kCheckRelations);
  for (int i = 1; i <= count_; ++i) {
    if (i == a || !cells_[index(a, i)].atWar) continue;
    cells_[index(a, i)].atWar = false;
    cells_[index(i, a)].atWar = false;
  }
}

void cRelations::addLosses(int a, int b, float amount) {
  if (!validPair(a, b, count_)) checkIds(a, b, kCheckChangeLosses);
  // The amount is added as given, so a negative one lowers the figure. The loss shares do not
  // follow until computeLossShares() runs.
  cells_[index(a, b)].casualties += amount;
}

float cRelations::getLosses(int a, int b) const {
  if (!validPair(a, b, count_)) checkIds(a, b, kCheckLosses);
  return cells_[index(a, b)].casualties;
}

// Sums the column of b, that is, what the others dealt to it, not what it dealt.
float cRelations::getTotalLossesOf(int b) const {
  if (!validPair(b, b, count_)) checkIds(b, b, kCheckLosses);
  float total = 0.0f;
  for (int i = 1; i <= count_; ++i) {
    const cCountry* c = countryById(i);
    // Inactive countries are left out, but an ID for which no country object is found still
    // counts.
    if (c && !c->isActive) continue;
    total += cells_[index(i, b)].casualties;
  }
  return total;
}

// Call this after casualties change and before getLossShare() is relied on. The total leaves out
// inactive countries, yet they still get a share of their own, so shares need not add up to 1. If
// two active countries dealt 30 and 10 and an inactive one 20, the total is 40 and the shares are
// 0.75, 0.25 and 0.5. A total of 0 gives shares of 0 instead of a division by zero.
void cRelations::computeLossShares() {
  for (int b = 1; b <= count_; ++b) {
    const float total = getTotalLossesOf(b);
    for (int i = 1; i <= count_; ++i)
      lossShares_[index(i, b)] = total != 0.0f ? cells_[index(i, b)].casualties / total : 0.0f;
  }
}

float cRelations::getLossShare(int a, int b) const {
  if (!validPair(a, b, count_)) checkIds(a, b, kCheckLossShare);
  return lossShares_[index(a, b)];
}

void cRelations::addCombatLossCounts(int a, int b, const int counts[5], const float factors[5]) {
  if (!validPair(a, b, count_)) checkIds(a, b, kCheckChangeLosses);
  sRelationCell& c = cells_[index(a, b)];
  // Adding 0.5 before the cut rounds to the nearest whole number: 7 losses at a factor of 0.25
  // give 1.75, then 2.25, stored as 2. Each call rounds on its own, so single losses at that
  // factor add 0 however often they come.
  for (int k = 0; k < 5; ++k) c.combatLosses[k] += static_cast<std::int32_t>(static_cast<float>(counts[k]) * factors[k] + 0.5f);
}

void cRelations::addCombatLosses(int a, int b, const sComposition& losses) {
  static constexpr int kKilledPartSlot = 1633;  // UnitComposition/KilledPartOnStrengthDecrease[0..4]
  const cCountry* target = countryById(b);
  // The factors come from the rules of the country that suffers the losses. If it is not found
  // they stay 0, and nothing is added.
  float factors[5] = {0, 0, 0, 0, 0};
  if (target)
    for (int k = 0; k < 5; ++k) factors[k] = target->rules.floatAt(kKilledPartSlot + k);
  // The order must match that of the five rule slots, and it is also the order in which the
  // counters are saved.
  const int counts[5] = {losses.soldiers, losses.tanks, losses.artillery, losses.armouredVehicles, losses.planes};
  addCombatLossCounts(a, b, counts, factors);
}

// Points at the five counters inside the cell, so the pointer does not outlive a reset() or a new
// load.
const std::int32_t* cRelations::getLossCounters(int a, int b) const {
  if (!validPair(a, b, count_)) checkIds(a, b, kCheckLosses);
  return cells_[index(a, b)].combatLosses;
}

// The layout is the country count, then five 32-bit counters per cell, lowest byte first whatever
// the machine. Two countries have 4 cells and give 4 + 20 * 4 = 84 bytes.
std::string cRelations::writeCmpLosses() const {
  std::string out(4 + 20 * cells_.size(), '\0');
  auto put = [&](std::size_t at, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
  };
  put(0, count_);
  std::size_t at = 4;
  for (const sRelationCell& c : cells_)
    for (int k = 0; k < 5; ++k, at += 4) put(at, c.combatLosses[k]);
  return out;
}

bool cRelations::readCmpLosses(std::string_view buffer) {
  auto get = [&](std::size_t at) {
    std::uint32_t u = 0;
    // The byte goes through an unsigned type first; otherwise one of 0x80 or more could be
    // sign-extended and set the higher bits.
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(buffer[at + i])) << (8 * i);
    return static_cast<std::int32_t>(u);
  };
  // The size is tested before get(0) so that a tiny buffer is not read past its end. A refusal
  // happens before any counter changes, and bytes after the last cell are ignored.
  if (buffer.size() < 4 || get(0) != count_ || buffer.size() < 4 + 20 * cells_.size()) return false;
  std::size_t at = 4;
  // Counts of losses, added to as the game goes on: below 0 they mean
  // nothing, above the counter limit a sum would overflow.
  int outOfRange = 0;
  for (std::size_t cell = 0; cell < cells_.size(); ++cell)
    for (int k = 0; k < 5; ++k, at += 4) {
      const std::int32_t v = get(at);
      const std::int32_t used = std::clamp<std::int32_t>(v, 0, unit_limits::kMaxCounter);
      // Only the first bad counter is described, and the total follows after the loop. The pair is
      // worked out from the cell number: with 3 countries, cell 5 is (5 / 3 + 1, 5 % 3 + 1), the
      // pair (2, 3).
      if (used != v && ++outOfRange == 1)
        vsk::logFormat("WARNING: cmplosses.dat: counter %i of countries (%i, %i) is %i, outside 0..%i; read "
                                 "as %i",
                                 k + 1, static_cast<int>(cell) / count_ + 1, static_cast<int>(cell) % count_ + 1, v,
                                 unit_limits::kMaxCounter, used);
      cells_[cell].combatLosses[k] = used;
    }
  if (outOfRange > 1)
    vsk::logFormat("WARNING: cmplosses.dat: %i counters outside 0..%i in all, each read as the nearer end",
                             outOfRange, unit_limits::kMaxCounter);
  return true;
}

namespace {
std::wstring storedName(const std::vector<cCountry*>& countries, int id) {
  // An ID of 0 wraps to a huge index, which the size test below turns into an empty name.
  const std::size_t i = static_cast<std::size_t>(id - 1);
  return i < countries.size() && countries[i] ? countries[i]->name : std::wstring();
}

void writeOrDie(const std::filesystem::path& path, const std::string& bytes) {
  vsk::logFormat("Opening file for writing... %s", vsk::shownPath(path));
  if (!vsk::writeWholeFile(path, bytes)) vsk::fatalError(L"Error opening file for writing", 1);
  vsk::logLine(L"File opened OK");
}
}  // namespace

// Writes the field order readRelationRow() expects. The heading lines start with '#', so the
// reader passes over them.
std::string cRelations::relationsCsvText(const std::vector<cCountry*>& countries) const {
  std::string out =
      "#Relations matrix [0=peace, 1=war]\r\n#Country ID;Country Name;Relations with all countries [0=peace, "
      "1=war]\r\n";
  vsk::CsvWriter w;
  for (int i = 1; i <= count_; ++i) {
    w.field(i).field(std::wstring_view(storedName(countries, i)));
    for (int j = 1; j <= count_; ++j) w.field(isAtWar(i, j) ? 1 : 0);
    w.endRecord();
  }
  return vsk::withoutFinalLineBreak(out + w.bytes());
}

std::string cRelations::lossesCsvText(const std::vector<cCountry*>& countries) const {
  std::string out = "#Losses matrix:\r\n#Country ID;Country Name;Casualties dealt against all countries\r\n";
  vsk::CsvWriter w;
  for (int i = 1; i <= count_; ++i) {
    w.field(i).field(std::wstring_view(storedName(countries, i)));
    for (int j = 1; j <= count_; ++j) w.field(vsk::formatFixedOrExact(getLosses(i, j)));
    // The row closes with an empty field that carries no value; readLossRow() takes nothing beyond
    // the last country.
    w.field("").endRecord();
  }
  return vsk::withoutFinalLineBreak(out + w.bytes());
}

// The files are written one after another and any failure is fatal, so those before the failing
// one are already replaced by then.
void cRelations::save(const std::filesystem::path& folder, const std::vector<cCountry*>& countries) const {
  writeOrDie(folder / "relations.csv", relationsCsvText(countries));
  writeOrDie(folder / "losses.csv", lossesCsvText(countries));
  const std::filesystem::path cmp = folder / "cmplosses.dat";
  vsk::logFormat("Opening file \"cmplosses.dat\" for writing... %s", vsk::shownPath(cmp));
  if (!vsk::writeWholeFile(cmp, writeCmpLosses())) vsk::fatalError(L"Error opening file for writing", 1);
  vsk::logLine(L"File opened OK");
}
