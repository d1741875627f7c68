#include "world/country/countries_file.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "core/csv.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "world/country/country.h"

namespace {

constexpr int kMinFields = 69;

const char* const kGroupHeader =
    "#Important! Ids must follow sequence "
    "(1,2,3...etc);;;;;;;;;;;;;;Tech levels;;;;;;;Points;;;;;Points max/used;;;Tech investments;;;;;;Tech research "
    "progress;;;;;;Capital coordinates on diplomacy bmp "
    "image;;DoneDelayWarEntry;DoneHasteWarEntry;DoneParliamentaryElections;DoneTurnInOrientation;;;Data for settings "
    "screen only;Data for settings screen only;;Nuclear;;Months to reach new level of land warfare doctrine "
    "(cumulated);;;;;DoneExertPressureAxis;DoneExertPressureAllied;DoneExertPressureComintern;;;Weather modifiers;;;;";
const char* const kColumnHeader =
    "#ID;IsActive?;Name;Color1;Color2;Color3;Color4;Alliance;Orientation;Zone of Influence;Alliance entry;Polit. "
    "Str.;Finished turn?;Human controlled?;Artillery;Tanks;Land warfer doctrine "
    "(0-5);Aircraft;Subs;Navy;Nukes;PPs;DPs;SMPs;STPs;AIPs;SMP;STP used by "
    "convoys;AIP;Artillery;Tanks;Aircraft;Subs;Navy;Nukes;Artillery;Tanks;Aircraft;Subs;Navy;Nukes;X;Y;0/1;0/1;0/1;0/"
    "1;Social unrest;WarEconomy(%);Power (1-major, 2-minor, 3-other);Region (1-africa, 2-asia, 3-europe, 4-n. "
    "America, 5-s.america);Difficulty level (0-v.hard, 1-hard, 2-normal, 3-easy, 4-v.easy);Nuclear bombs;DP growth "
    "per month;Lev 1;Lev 2;Lev 3;Lev 4;Lev 5;0/1;0/1;0/1;PBEM Player ID;Unit upkeep cost modifier;Winter "
    "battle;Winter move;Mud battle;Mud move;Country type special flags;Skins name [optional]";

// The research tracks of the investment and progress columns (2 is not stored).
constexpr int kStoredTracks[6] = {0, 1, 3, 4, 5, 6};

// A colour, AARRGGBB in hexadecimal (an optional "0x"); `whole` is cleared
// when the field holds anything else (a NUL, a ninth digit, text).
std::uint32_t parseHex(std::wstring_view text, bool& whole) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
  if (i + 1 < text.size() && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X')) i += 2;
  std::uint32_t v = 0;
  const std::size_t first = i;
  for (; i < text.size(); ++i) {
    const wchar_t c = text[i];
    int d;
    if (c >= L'0' && c <= L'9') d = c - L'0';
    else if (c >= L'a' && c <= L'f') d = c - L'a' + 10;
    else if (c >= L'A' && c <= L'F') d = c - L'A' + 10;
    else break;
    v = v * 16 + static_cast<std::uint32_t>(d);
  }
  const std::size_t digits = i - first;
  while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
  whole = digits >= 1 && digits <= 8 && i == text.size();
  return v;
}

// Reads a record's fields in order. Every number is read whole (flags 0 or
// 1); the first field that is not gives `bad` its column, value and fault.
class cCountryFields {
 public:
  cCountryFields(const std::vector<std::wstring>& f, std::wstring& bad) : f_(f), bad_(bad) {}

  int i() { return static_cast<int>(whole(col_++)); }
  bool b() {
    const int at = col_++;
    const long long v = whole(at);
    if (v != 0 && v != 1) fault(at, "is not a flag, 0 or 1");
    return v == 1;
  }
  double d() { return real(col_++); }
  float fl() { return toFloat(real(col_++)); }
  // The names as the file holds them: parseCountries cuts them and reads
  // their control characters as every reader of names does (nameWithin).
  std::wstring name() { return nameAt(col_++); }
  std::uint32_t colour() {
    bool whole = true;
    const std::uint32_t v = parseHex(field(col_), whole);
    if (!whole) fault(col_, "is not a colour (AARRGGBB in hexadecimal)");
    ++col_;
    return v;
  }

  // The optional fields past the first 69, read by their column.
  bool has(int at) const { return f_.size() > static_cast<std::size_t>(at); }
  long long wholeAt(int at) { return whole(at); }
  float floatAt(int at) { return toFloat(real(at)); }
  std::wstring nameAt(int at) const { return field(at); }

 private:
  const std::wstring& field(int at) const { return f_[static_cast<std::size_t>(at)]; }
  void fault(int at, const char* what) {
    if (bad_.empty()) bad_ = vsk::format("field %i %hs: %s", at + 1, what, vsk::quotedField(field(at)));
  }
  long long whole(int at) {
    long long v = 0;
    const vsk::NumberFault r = vsk::readWholeInteger(field(at), v);
    if (r != vsk::NumberFault::kNone || v < INT_MIN || v > INT_MAX) {
      fault(at, r == vsk::NumberFault::kNone ? "is out of the int range" : vsk::describe(r));
      return 0;
    }
    return v;
  }
  double real(int at) {
    double v = 0.0;
    const vsk::NumberFault r = vsk::readWholeReal(field(at), v);
    if (r != vsk::NumberFault::kNone) fault(at, vsk::describe(r));
    return v;
  }
  // A float field beyond a float's range is read as its end, so that the
  // range check names a number rather than an infinity.
  static float toFloat(double v) { return static_cast<float>(std::clamp(v, -double{FLT_MAX}, double{FLT_MAX})); }

  const std::vector<std::wstring>& f_;
  std::wstring& bad_;
  int col_ = 0;
};

// Fills the country from the record's fields (at least 69); the first field
// that is not a whole number of its kind gives `bad` its column, value and
// fault.
void fillCountry(cCountry& c, const std::vector<std::wstring>& f, std::wstring& bad) {
  cCountryFields r(f, bad);
  const auto i = [&] { return r.i(); };
  const auto b = [&] { return r.b(); };
  const auto d = [&] { return r.d(); };
  const auto fl = [&] { return r.fl(); };
  c.id = i();
  c.isActive = b();
  c.name = r.name();
  c.skinsName = c.name;
  for (std::uint32_t& color : c.colors) color = r.colour();
  c.alliance = i();
  c.orientation = i();
  c.zoneOfInfluence = i();
  c.allianceEntry = i();
  c.politicalStrength = i();
  c.finishedTurn = b();
  c.humanControlled = b();
  for (int& t : c.techLevel) t = i();
  c.productionPoints = d();
  c.diplomaticPoints = i();
  c.strategicMovePoints = i();
  c.transportPoints = i();
  c.amphibiousPoints = i();
  c.strategicMovePointsMax = i();
  c.transportPointsInConvoys = i();
  c.amphibiousPointsTotal = i();
  for (int t : kStoredTracks) c.techInvestment[t] = i();
  for (int t : kStoredTracks) c.techProgress[t] = i();
  c.capitalX = i();
  c.capitalY = i();
  c.DoneDelayWarEntry = b();
  c.DoneHasteWarEntry = b();
  c.DoneParliamentaryElections = b();
  c.DoneTurnInOrientation = b();
  c.socialUnrest = fl();
  c.warEconomy = fl();
  c.power = i();
  c.region = i();
  c.difficulty = i();
  c.nuclearBombs = i();
  c.dpGrowthPerMonth = i();
  for (int& m : c.monthsToDoctrineLevel) m = i();
  c.DoneExertPressureAxis = b();
  c.DoneExertPressureAllied = b();
  c.DoneExertPressureComintern = b();
  c.pbemPlayerId = i();
  c.unitUpkeepModifier = fl();
  c.winterBattleModifier = fl();
  c.winterMoveModifier = fl();
  c.mudBattleModifier = fl();
  c.mudMoveModifier = fl();
  c.specialFlags = i();  // column 69
  c.nuclearBombProgress = r.has(69) ? r.floatAt(69) : 0.0f;
  if (r.has(70)) c.skinsName = r.nameAt(70);
  // The army size and its upkeep level as the last end of impulse left them
  // (saves of older versions lack both: the next end of impulse sets them).
  if (r.has(71)) c.armySize = std::max(0, static_cast<int>(r.wholeAt(71)));
  if (r.has(72)) c.armySizeLevel = static_cast<int>(r.wholeAt(72));
  c.techInvestment[kTechDoctrine] = -1;
  c.techProgress[kTechDoctrine] = -1;
}

std::wstring shownNumber(double v) { return vsk::fromUtf8(saved_range::shownValue(v)); }

// The first field of the record outside a range the reader refuses (one
// that would index a table or change the game beyond repair), with its
// value and range; empty when none.
std::wstring outOfRange(const cCountry& c) {
  if (c.name.empty()) return L"the name is empty";
  std::wstring bad;
  forEachRangedField(c, [&](const sSavedRange& range, const auto& field) {
    const double v = saved_range::valueOf(field);
    if (!bad.empty() || !range.refused || range.holds(v)) return;
    bad = vsk::format(L"%hs is %s, outside %s..%s", range.field, shownNumber(v), shownNumber(range.lo),
                      shownNumber(range.hi));
  });
  return bad;
}

// The column of the record each ranged field is read from, in the order
// forEachRangedField visits them (-1 for one no column fills): a record whose
// every field holds its own column number, read as a country.
std::vector<int> rangedFieldColumns(std::size_t fieldCount) {
  std::vector<std::wstring> numbered(fieldCount);
  for (std::size_t k = 0; k < fieldCount; ++k) numbered[k] = std::to_wstring(k);
  cCountry probe;
  std::wstring ignored;
  fillCountry(probe, numbered, ignored);
  std::vector<int> columns;
  forEachRangedField(probe, [&](const sSavedRange&, const auto& field) {
    const double v = saved_range::valueOf(field);
    columns.push_back(v >= 0 && v < static_cast<double>(fieldCount) && v == static_cast<int>(v) ? static_cast<int>(v)
                                                                                                 : -1);
  });
  return columns;
}

// Brings the fields outside a range the reader clamps to its nearer end,
// each with a warning naming the file, the line, the field and the value as
// the file writes it (1e300, not the float it reads as). A difficulty
// outside its range is read as normal.
void holdInRange(cCountry& c, const std::vector<std::wstring>& f, const vsk::NumberReader& numbers) {
  std::vector<int> columns;
  std::size_t visited = 0;
  forEachRangedField(c, [&](const sSavedRange& range, auto& field) {
    const std::size_t at = visited++;
    const double v = saved_range::valueOf(field);
    if (range.refused || range.holds(v)) return;
    if (columns.empty()) columns = rangedFieldColumns(f.size());
    const int column = at < columns.size() ? columns[at] : -1;
    const std::wstring shown = column >= 0 ? f[static_cast<std::size_t>(column)] : shownNumber(v);
    if (&range == &saved_range::kDifficulty) {
      numbers.warn(vsk::format(L"%hs is %s, outside %s..%s; read as 2 (normal)", range.field, shown,
                               shownNumber(range.lo), shownNumber(range.hi)),
                   range.field);
      field = 2;
      return;
    }
    saved_range::hold(range, field);
    numbers.warn(vsk::format(L"%hs is %s, outside %s..%s; read as %s", range.field, shown, shownNumber(range.lo),
                             shownNumber(range.hi), shownNumber(saved_range::valueOf(field))),
                 range.field);
  });
}

}  // namespace

bool parseCountries(std::string_view bytes, const sCountriesFileOptions& options, std::vector<cCountry*>& countries,
                    std::wstring& error, std::wstring_view fileName) {
  for (cCountry* c : countries) delete c;
  countries.clear();
  error.clear();
  cCsvReader csv;
  csv.openBytes(std::string(bytes));
  vsk::LogLimit lines(fileName);
  vsk::NumberReader numbers(vsk::toUtf8(fileName), 0, &lines);
  while (!csv.isAtEnd()) {
    const int n = csv.readRecord(false);
    if (n == 0) continue;
    if (n < kMinFields) {
      // A record cut short (a file cut in half) would leave the countries
      // after it out, and the map, the relations and the units would name
      // countries that are not there.
      error = vsk::format("ERROR: %s line %i has %i fields, %i expected", fileName, static_cast<int>(csv.linesRead), n,
                          kMinFields);
      return false;
    }
    if (csv.malformedText) {
      error =
          vsk::format("ERROR: %s line %i: a field is not valid UTF-8 text", fileName, static_cast<int>(csv.linesRead));
      return false;
    }
    auto country = std::make_unique<cCountry>();
    std::wstring badField;
    fillCountry(*country, csv.fields, badField);
    if (!badField.empty()) {
      error = vsk::format("ERROR: %s line %i: %s", fileName, static_cast<int>(csv.linesRead), badField);
      return false;
    }
    // A name is shown, logged and keys the country's texts and files: a NUL
    // would cut it short in some of them and not in others.
    country->name = vsk::nameWithin(country->name, cCountry::kNameLength, static_cast<int>(csv.linesRead), lines);
    country->skinsName =
        vsk::nameWithin(country->skinsName, cCountry::kNameLength, static_cast<int>(csv.linesRead), lines);
    // Country IDs index the country vector and the relations table: a
    // record out of sequence (or one skipped before it) would shift them.
    const int expected = static_cast<int>(countries.size()) + 1;
    if (country->id != expected) {
      error = vsk::format("ERROR: country ID %i in %s at line %i should be %i (IDs must follow the sequence 1, 2, 3...)",
                          country->id, fileName, static_cast<int>(csv.linesRead), expected);
      return false;
    }
    if (const std::wstring bad = outOfRange(*country); !bad.empty()) {
      error = vsk::format("ERROR: %s line %i (country %i): %s", fileName, static_cast<int>(csv.linesRead), country->id,
                          bad);
      return false;
    }
    numbers.setLine(static_cast<int>(csv.linesRead));
    holdInRange(*country, csv.fields, numbers);
    if (options.globalRules) {
      country->rules = *options.globalRules;
      const std::wstring pattern = vsk::widePath(options.rulesFolder) + L"/%s";
      vsk::logLine(vsk::shownPath(options.rulesFolder / vsk::fsPath(L"consts_" + country->name + L".ini")));
      country->rules.load(pattern, &country->name, *options.globalRules);
    }
    country->unitSkinTexture.reset();
    country->loadFlagTexture(options.scenarioName);
    if (options.globalRules)
      vsk::logFormat("Added country %s (ID: %i, AllianceID: %i)", country->getLocalizedName(), country->id,
                               country->alliance);
    countries.push_back(country.release());
  }
  if (countries.empty()) {
    error = vsk::format("ERROR: %s holds no country", fileName);
    return false;
  }
  return true;
}

void loadCountries(const std::filesystem::path& folder, const sCountriesFileOptions& options,
                   std::vector<cCountry*>& countries) {
  const std::filesystem::path path = folder / "countries.csv";
  const std::wstring shown = vsk::shownPath(path);
  vsk::logFormat("Opening the countries file %s", shown);
  std::string bytes;
  if (!vsk::readWholeFile(path, bytes)) vsk::fatalCannotOpen(path);
  std::wstring error;
  if (!parseCountries(bytes, options, countries, error, shown)) vsk::fatalError(error, 1);
}

std::string countriesCsvText(const std::vector<cCountry*>& countries, bool pbemGame) {
  std::string out = std::string(kGroupHeader) + "\r\n" + kColumnHeader + "\r\n";
  vsk::CsvWriter w;
  // Fractions keep six decimals where those read back the same, and take
  // the digits they need where not.
  auto f = [&](auto v) { w.field(vsk::formatFixedOrExact(v)); };
  auto hex = [&](std::uint32_t v) { w.field(vsk::formatUtf8("%X", v)); };
  for (const cCountry* c : countries) {
    w.field(c->id).field(c->isActive ? 1 : 0).field(std::wstring_view(c->name));
    for (std::uint32_t color : c->colors) hex(color);
    w.field(c->alliance).field(c->orientation).field(c->zoneOfInfluence).field(c->allianceEntry);
    w.field(c->politicalStrength).field(c->finishedTurn ? 1 : 0);
    // Only a PBEM game hands the dummy country to the players: elsewhere it is
    // written as the computer's, whoever played it (the headless driver does).
    const bool human = pbemGame ? c->pbemPlayerId != 0 : c->isHumanControlled() && !c->isDummy();
    w.field(human ? 1 : 0);
    for (int t : c->techLevel) w.field(t);
    f(c->productionPoints);
    w.field(c->diplomaticPoints).field(c->strategicMovePoints).field(c->transportPoints).field(c->amphibiousPoints);
    w.field(c->strategicMovePointsMax).field(c->transportPointsInConvoys).field(c->amphibiousPointsTotal);
    for (int t : kStoredTracks) w.field(c->techInvestment[t]);
    for (int t : kStoredTracks) w.field(c->techProgress[t]);
    w.field(c->capitalX).field(c->capitalY);
    w.field(c->DoneDelayWarEntry ? 1 : 0).field(c->DoneHasteWarEntry ? 1 : 0);
    w.field(c->DoneParliamentaryElections ? 1 : 0).field(c->DoneTurnInOrientation ? 1 : 0);
    f(c->socialUnrest);
    f(c->warEconomy);
    w.field(c->power).field(c->region).field(c->difficulty).field(c->nuclearBombs).field(c->dpGrowthPerMonth);
    for (int m : c->monthsToDoctrineLevel) w.field(m);
    w.field(c->DoneExertPressureAxis ? 1 : 0).field(c->DoneExertPressureAllied ? 1 : 0);
    w.field(c->DoneExertPressureComintern ? 1 : 0).field(c->pbemPlayerId);
    f(c->unitUpkeepModifier);
    f(c->winterBattleModifier);
    f(c->winterMoveModifier);
    f(c->mudBattleModifier);
    f(c->mudMoveModifier);
    w.field(c->specialFlags);
    f(c->nuclearBombProgress);
    // Two columns the header does not name follow the skins name: the army
    // size and its level. (An empty field would drop out of the record and
    // shift them; an empty skins name reads back as the name anyway.)
    w.field(std::wstring_view(c->skinsName.empty() ? c->name : c->skinsName));
    w.field(c->armySize).field(c->armySizeLevel).field("").endRecord();
  }
  return vsk::withoutFinalLineBreak(out + w.bytes());
}

void writeCountries(const std::filesystem::path& folder, const std::vector<cCountry*>& countries, bool pbemGame,
                    const cConsts* globalRules) {
  const std::filesystem::path path = folder / "countries.csv";
  vsk::logFormat("Opening file for writing... %s", vsk::shownPath(path));
  if (!vsk::writeWholeFile(path, countriesCsvText(countries, pbemGame)))
    vsk::fatalError(L"Error opening file for writing", 1);
  vsk::logLine(L"File opened OK");
  if (!globalRules) return;
  for (cCountry* c : countries)
    if (c->rules.saveCountryFile(vsk::widePath(folder), &c->name, *globalRules) == cConsts::FileWrite::kFailed)
      vsk::fatalError(vsk::format("Error opening file for writing (the rules of %s)", c->name), 1);
}
