/*
 * Works out the effectiveness bonus a commander gives, keeps the two-way link between him and his
 * unit, and turns commanders.csv into objects and back. Loading from a folder and parsing from
 * memory end in the same reader, which builds the whole list before the caller's vector receives
 * it as raw pointers to delete later. The unit link is not in the file, so a loaded commander
 * leads nobody until assignUnit is called. Countries have to be loaded first: the reader checks
 * country IDs against their count, and the bonus takes its rules from them.
 */
#include "world/country/commander.h"

#include <algorithm>
#include <memory>
#include <set>

#include "core/csv.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/country/saved_ranges.h"
#include "world/saved_counts.h"
#include "world/world_host.h"

namespace {
// Rule slots read by the bonus.
constexpr int kBonusForSkill = 916;        // Commander/EffectivenessBonusForSkill
constexpr int kInfluenceRange = 1181;      // Commander/InfluenceRange
constexpr int kMaxIndirect = 1182;         // Commander/MaximumEffectivityForIndirect
constexpr int kBonusForExpPoint = 1190;    // Commander/EffectivenessBonusForEachExpPoint
}  // namespace

// This clears only his side of the link: a unit he leads keeps pointing here unless
// assignUnit(nullptr) is called first.
void cCommander::reset() { *this = cCommander(); }

// The old unit is released before the new one is linked, so both sides agree afterwards. Null just
// detaches him, without a warning. The state field is left to the caller.
void cCommander::assignUnit(cUnit* newUnit) {
  if (unit) {
    if (newUnit) vsk::logFormat("WARNING: Commander %s already have assigned unit!", name);
    unit->commander = nullptr;
    unit->commanderInRangeId = -1;
  }
  unit = newUnit;
  if (unit) {
    unit->commander = this;
    unit->commanderInRangeId = -1;
  }
}

void cCommander::setName(std::wstring_view text) { name = saved_range::kCommanderName.held(text); }

// With skill 3 at 10 per level and experience 20 at 1 per point, the base is 0.30 + 0.20 = 0.5.
// His own unit gets 1.5; with an indirect maximum of 50, a unit at distance 2 gets 50 / 100 / 2 *
// 0.5 = 0.125.
float cCommander::getBonus(int distance) const {
  const cCountry* country = countryById(countryId);
  if (!country) return distance == 0 ? 1.0f : 0.0f;
  const cConsts& r = country->rules;
  // In 64 bits: skill and experience come from the commanders file.
  const float skillTerm = static_cast<float>(static_cast<long long>(skill) * r.intAt(kBonusForSkill)) / 100.0f;
  const float expTerm = static_cast<float>(static_cast<long long>(experience) * r.intAt(kBonusForExpPoint)) / 100.0f;
  const float base = skillTerm + expTerm;
  // Distance 0 must leave here, as the last line divides by the distance.
  if (distance == 0) return base + 1.0f;
  if (distance > r.intAt(kInfluenceRange)) return 0.0f;
  return static_cast<float>(r.intAt(kMaxIndirect)) / 100.0f / static_cast<float>(distance) * base;
}

namespace {
// A value that would break the game: the load ends naming the line.
[[noreturn]] void badField(const cCsvReader& csv, const char* field, long long value, long long lo, long long hi) {
  vsk::fatalError(vsk::format(L"ERROR: commanders.csv line %i: %hs is %lld, outside %lld..%lld", int{csv.linesRead},
                              field, value, lo, hi),
                  1);
}

void readAll(cCsvReader& csv, std::vector<cCommander*>& commanders) {
  // The writer always writes the header lines: an empty file is a damaged one,
  // and would take every unit's commander.
  if (csv.size == 0) vsk::fatalError(L"ERROR: commanders.csv is empty (not even its header lines)", 1);
  // The old commanders die here, before the new records are checked, so no unit may still be using
  // one of them.
  for (cCommander* c : commanders) delete c;
  commanders.clear();
  // Read into owners of our own so that a refused file leaves nothing behind.
  std::vector<std::unique_ptr<cCommander>> read;
  // A count of 0 switches the country check below off.
  const int countries = countryCount();
  std::set<int> ids;
  vsk::LogLimit lines(L"commanders.csv");
  while (!csv.isAtEnd()) {
    // Header lines have to come back as 0 fields: "#Commanders" counted as one field would fail
    // the check for 7.
    const int n = csv.readRecord(false);
    if (n == 0) continue;
    if (saved_count::kCommanders.reached(read.size()))
      saved_count::refuseRecordPast(saved_count::kCommanders, csv.linesRead);
    if (n < 7)
      vsk::fatalError(vsk::format(L"ERROR: commanders.csv line %i has %i fields, 7 expected", int{csv.linesRead}, n),
                      1);
    if (csv.malformedText)
      vsk::fatalError(
          vsk::format(L"ERROR: commanders.csv line %i: a field is not valid UTF-8 text", int{csv.linesRead}), 1);
    const auto& f = csv.fields;
    const vsk::NumberReader numbers("commanders.csv", csv.linesRead, &lines);
    cCommander c;
    c.id = static_cast<int>(numbers.integer(f[0], "ID", 1, unit_limits::kMaxId));
    c.name = vsk::nameWithin(f[1], saved_range::kCommanderName.most, csv.linesRead, lines);
    c.countryId = numbers.anyInt(f[2], "Country ID");
    c.kind = numbers.anyInt(f[3], "Type");
    // Beyond their ranges they would take the effectiveness of every unit
    // near the commander past what a unit's record holds.
    const auto held = [&](std::wstring_view text, const sSavedRange& range) {
      return static_cast<int>(
          numbers.integer(text, range.field, range.lowest(), range.highest(), vsk::NumberReader::kClamp));
    };
    c.skill = held(f[4], saved_range::kCommanderSkill);
    c.experience = held(f[5], saved_range::kCommanderExperience);
    c.state = numbers.anyInt(f[6], "State");
    if (!ids.insert(c.id).second)
      vsk::fatalError(vsk::format(L"ERROR: commanders.csv line %i: the ID %i is used twice", int{csv.linesRead}, c.id), 1);
    if (countries > 0 && (c.countryId < 1 || c.countryId > countries))
      badField(csv, "Country ID", c.countryId, 1, countries);
    if (c.kind < 0 || c.kind > 2) badField(csv, "Type", c.kind, 0, 2);
    // The log limit may hold back the warning, but the state is set to 0 either way.
    if (c.state < cCommander::kNotAssigned || c.state > cCommander::kAssigned) {
      // Harmless: the commander waits unassigned until the units are placed.
      if (lines.admit("State outside its range"))
        vsk::logFormat(L"WARNING: commanders.csv line %i: State is %i, outside 0..2; read as 0",
                               int{csv.linesRead}, c.state);
      c.state = cCommander::kNotAssigned;
    }
    lines.note("a commander added", vsk::format("Added commander %s (ID=%i CountryID=%i)", c.name, c.id, c.countryId));
    read.push_back(std::make_unique<cCommander>(c));
  }
  // Reserving first means push_back cannot fail on memory after release() has given up ownership,
  // which would leak the commander.
  commanders.reserve(read.size());
  for (auto& c : read) commanders.push_back(c.release());
}
}  // namespace

void parseCommanders(std::string_view text, std::vector<cCommander*>& commanders) {
  cCsvReader csv;
  csv.openBytes(std::string(text));
  readAll(csv, commanders);
}

void loadCommanders(const std::filesystem::path& folder, std::vector<cCommander*>& commanders) {
  const std::filesystem::path path = folder / "commanders.csv";
  vsk::logLine(L"Opening the commanders file " + vsk::shownPath(path));
  cCsvReader csv;
  if (!csv.openPath(path)) vsk::fatalCannotOpen(path);
  readAll(csv, commanders);
}

// The field order must match the indexes readAll uses, f[0] to f[6]; the empty eighth field is
// ignored there.
std::string commandersCsvText(const std::vector<cCommander*>& commanders) {
  std::string out =
      "#Commanders\r\n#ID;Name;Country ID;Type [0=land 1=air 2=naval];Skill;Experience;State [0=not assigned 1=on "
      "his way to HQ 2=assigned]\r\n";
  vsk::CsvWriter w;
  for (const cCommander* c : commanders) {
    w.field(c->id).field(std::wstring_view(c->name)).field(c->countryId).field(c->kind).field(c->skill);
    w.field(c->experience).field(c->state).field("").endRecord();
  }
  return vsk::withoutFinalLineBreak(out + w.bytes());
}

void writeCommanders(const std::filesystem::path& folder, const std::vector<cCommander*>& commanders) {
  const std::filesystem::path path = folder / "commanders.csv";
  vsk::logFormat("Opening file for writing... %s", vsk::shownPath(path));
  // The text is complete before writeWholeFile is called.
  if (!vsk::writeWholeFile(path, commandersCsvText(commanders))) vsk::fatalError(L"Error opening file for writing", 1);
  vsk::logLine(L"File opened OK");
}
