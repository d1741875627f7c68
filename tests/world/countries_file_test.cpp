/*
 * Checks the way of countries.csv from text to cCountry objects and back, with the rules files
 * beside it. A helper composes a record by column, and the tests change single fields of it, then
 * look at the parsed values, the error text or the log. parseCountries reports a refusal through
 * its return value and an error string, while loadCountries reads a folder and ends in a fatal
 * error. A value out of range is either refused or clamped with a warning, and a clamped one has
 * to survive writing and reading unchanged.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/fatal.h"
#include "core/format.h"
#include "core/test_files.h"
#include "core/text.h"
#include "core/textbase.h"
#include "support/scoped_texts.h"
#include "rules/log_capture.h"
#include "rules/consts.h"
#include "world/country/countries_file.h"
#include "world/country/country.h"
#include "world/invariants.h"

namespace {

// Deletes the countries the parser puts into v, also when an ASSERT ends the test early. Copying
// it would delete them twice.
struct Countries {
  std::vector<cCountry*> v;
  ~Countries() {
    for (cCountry* c : v) delete c;
  }
};

// A record of `fields` values (69, 70 or 71) for country `id`.
std::string record(int id, int fields, const char* name = "ruritania", float unrest = 12.5f) {
  std::string r = vsk::formatUtf8("%i;1;%s;FF0000;A0B0C0;0;FFFFFFFF;", id, name);
  // Alliance .. human (cols 8-14), tech levels (15-21)
  r += "2;4;2;55;7;0;1;1;2;3;4;5;6;7;";
  r += "123.250000;40;5;6;7;8;9;10;";       // PP .. AIP total (22-29)
  // Six values each for investment and progress, though there are seven technologies: doctrine has
  // no column and is read as -1. The sixth value therefore belongs to the nuclear technology.
  r += "1;2;3;0;1;2;7;8;9;10;11;12;";      // investments, progress (30-41)
  r += "300;200;1;0;1;0;";                 // capital, four flags (42-47)
  r += vsk::formatUtf8("%f;", unrest);     // unrest (48)
  // Among these are the difficulty (52), the five doctrine month counts (55-59), the PBEM player
  // (63) and the special flags (69). Tests below address fields by these numbers, so a column
  // inserted here would shift them.
  r += "25.500000;1;3;2;1;4;3;6;9;12;15;0;1;0;0;1.250000;0.900000;0.800000;0.700000;0.600000;1;";  // 49-69
  // The last two fields are optional: without them the nuclear bomb progress is 0 and the skins
  // name is the country's name.
  if (fields >= 70) r += "0.375000;";
  if (fields >= 71) r += "ruri_skin;";
  return r + "\r\n";
}

const std::string kHeaders = "#header one\r\n#header two\r\n";

bool parse(const std::string& text, Countries& out, std::wstring& error) {
  return parseCountries(text, sCountriesFileOptions{}, out.v, error);
}

}  // namespace

TEST(CountriesFile, RecordsOf69To71FieldsAndShortLastRecord) {
  Countries c;
  std::wstring error;
  LogCapture log;
  // A record cut short (a file cut in half) is an error of this file: the
  // countries after it would be missing from the map and the relations.
  EXPECT_FALSE(parse(kHeaders + record(1, 69) + record(2, 70) + record(3, 71) + "4;1;short;0\r\n", c, error));
  EXPECT_EQ(vsk::toUtf8(error), "ERROR: countries.csv line 6 has 4 fields, 69 expected");
  // The list already used for the refused text must now hold exactly 3 countries, so the failure
  // may leave none behind that add to the new ones.
  ASSERT_TRUE(parse(kHeaders + record(1, 69) + record(2, 70) + record(3, 71), c, error)) << vsk::toUtf8(error);
  ASSERT_EQ(c.v.size(), 3u);
  EXPECT_EQ(c.v[0]->nuclearBombProgress, 0.0f);
  EXPECT_EQ(c.v[0]->skinsName, L"ruritania");
  EXPECT_EQ(c.v[1]->nuclearBombProgress, 0.375f);
  EXPECT_EQ(c.v[1]->skinsName, L"ruritania");
  EXPECT_EQ(c.v[2]->skinsName, L"ruri_skin");

  const cCountry& k = *c.v[2];
  EXPECT_EQ(k.colors[0], 0xFF0000u);
  EXPECT_EQ(k.colors[3], 0xFFFFFFFFu);
  EXPECT_EQ(k.alliance, 2);
  EXPECT_EQ(k.techLevel[kTechNuclear], 7);
  EXPECT_EQ(k.productionPoints, 123.25);
  EXPECT_EQ(k.techInvestment[kTechArtillery], 1);
  EXPECT_EQ(k.techInvestment[kTechDoctrine], -1);
  EXPECT_EQ(k.techInvestment[kTechNuclear], 2);
  EXPECT_EQ(k.techProgress[kTechAircraft], 9);
  EXPECT_EQ(k.techProgress[kTechDoctrine], -1);
  EXPECT_TRUE(k.DoneDelayWarEntry && k.DoneParliamentaryElections && !k.DoneHasteWarEntry);
  EXPECT_EQ(k.monthsToDoctrineLevel[4], 15);
  EXPECT_TRUE(k.DoneExertPressureAllied && !k.DoneExertPressureAxis);
  EXPECT_EQ(k.mudMoveModifier, 0.6f);
  EXPECT_EQ(k.specialFlags, 1);
  EXPECT_TRUE(k.isDummy());
}

TEST(CountriesFile, UnrestIsClampedWhenRead) {
  Countries c;
  std::wstring error;
  ASSERT_TRUE(parse(record(1, 69, "a", -5.0f) + record(2, 69, "b", 250.0f), c, error));
  EXPECT_EQ(c.v[0]->socialUnrest, 0.0f);
  EXPECT_EQ(c.v[1]->socialUnrest, 100.0f);
}

TEST(CountriesFile, WriteReadWriteGivesTheSameBytesWithStoredNames) {
  Countries c;
  std::wstring error;
  // The input mixes 71, 70 and 69 fields, but the written text carries a skins name even for the
  // shortest record. So the comparison is between two written texts, not with this input.
  ASSERT_TRUE(parse(kHeaders + record(1, 71, "ruritania_key") + record(2, 70, "fenwick") + record(3, 69), c, error));
  c.v[1]->humanControlled = true;
  c.v[0]->pbemPlayerId = 2;
  // The display text contains a semicolon, so writing it instead of the key would add a field and
  // shift the columns after it.
  const vsk::test::ScopedTexts texts({{"ruritania_key", L"Ruritania; the Kingdom"}});

  const std::string first = countriesCsvText(c.v, false);
  EXPECT_EQ(first.find("Ruritania"), std::string::npos);  // the key, not the display name
  EXPECT_NE(first.find("\r\n1;1;ruritania_key;FF0000;A0B0C0;0;FFFFFFFF;2;"), std::string::npos);
  // Each record begins with its line break; the file ends with the last
  // record, whose skins name is followed by the army size and level.
  EXPECT_EQ(first.substr(first.size() - 6), "a;0;0;");

  Countries back;
  ASSERT_TRUE(parse(first, back, error));
  ASSERT_EQ(back.v.size(), 3u);
  EXPECT_EQ(back.v[0]->name, L"ruritania_key");
  EXPECT_EQ(countriesCsvText(back.v, false), first);

  // PBEM: the human column follows the PBEM player.
  const std::string pbem = countriesCsvText(c.v, true);
  Countries p;
  ASSERT_TRUE(parse(pbem, p, error));
  // Each country was human controlled before writing, but only country 1 has a PBEM player, 2.
  // Country 2 has player 0 and so reads back as not human.
  EXPECT_TRUE(p.v[0]->humanControlled);
  EXPECT_FALSE(p.v[1]->humanControlled);
}

TEST(CountriesFile, FileRoundTripThroughTheFolder) {
  Countries c;
  std::wstring error;
  ASSERT_TRUE(parse(record(1, 71) + record(2, 71, "other"), c, error));
  TempDir dir;
  writeCountries(dir.path(), c.v, false, nullptr);
  Countries back;
  loadCountries(dir.path(), sCountriesFileOptions{}, back.v);
  ASSERT_EQ(back.v.size(), 2u);
  EXPECT_EQ(readFile(dir.path() / "countries.csv"), countriesCsvText(back.v, false));
}

TEST(CountriesFile, IdsOutOfSequenceAreFatal) {
  struct Case {
    const char* what;
    std::string text;
    const wchar_t* message = L"IDs must follow the sequence";
  };
  // An ID has to equal the record's position, counted from 1, so a gap and a repeat are both
  // caught at the second record. The short record has the fitting ID 2 and is refused for its
  // field count instead.
  const Case cases[] = {
      {"first ID not 1", record(2, 69) + record(3, 69)},
      {"gap", record(1, 69) + record(3, 69)},
      {"repeated ID", record(1, 69) + record(1, 69)},
      {"short record in the middle", record(1, 69) + "2;1;cut;short\r\n" + record(3, 69),
       L"countries.csv line 2 has 4 fields, 69 expected"},
      {"ID 0", record(0, 69)},
  };
  // loadCountries ends in a fatal error; the guard turns it into an exception and has to live
  // until the last EXPECT_THROW below.
  vsk::FatalErrorsThrow guard;
  for (const Case& c : cases) {
    TempDir dir;
    writeFile(dir.path() / "countries.csv", c.text);
    Countries out;
    try {
      loadCountries(dir.path(), sCountriesFileOptions{}, out.v);
      ADD_FAILURE() << c.what;
    } catch (const vsk::FatalError& e) {
      EXPECT_EQ(e.exitCode(), 1) << c.what;
      EXPECT_NE(e.message().find(c.message), std::wstring::npos) << c.what;
    }
  }
  TempDir empty;
  Countries out;
  EXPECT_THROW(loadCountries(empty.path(), sCountriesFileOptions{}, out.v), vsk::FatalError);
}

TEST(CountriesFile, UnsafeNamesNeverBecomePaths) {
  Countries c;
  std::wstring error;
  LogCapture log;
  sCountriesFileOptions options;
  options.scenarioName = L"..";
  // The record is accepted all the same: such a name leaves the country without a flag texture and
  // is logged, but it is not a parse error.
  ASSERT_TRUE(parseCountries(record(1, 71, "../../etc/passwd"), options, c.v, error));
  EXPECT_EQ(c.v[0]->flagTexture, nullptr);
  EXPECT_TRUE(log.contains(L"country name"));
}

TEST(CountriesFile, RulesFilesAreNamedByTheStoredName) {
  Countries c;
  std::wstring error;
  ASSERT_TRUE(parse(record(1, 71, "ruritania_key") + record(2, 71, "fenwick"), c, error));
  const vsk::test::ScopedTexts texts({{"ruritania_key", L"Ruritania"}});
  cConsts global;
  // Slots are filled from 1 up. Giving each the same value makes a known base, so a 7 in slot 916
  // after loading can only come from country 1's own file.
  for (int slot = 1; slot < cConsts::kSlotCount; ++slot) global.setIntAt(slot, 1);
  for (cCountry* k : c.v) k->rules = global;
  c.v[0]->rules.setIntAt(916, 7);  // Commander/EffectivenessBonusForSkill
  c.v[0]->rules.modified = true;
  TempDir dir;
  writeCountries(dir.path(), c.v, false, &global);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "consts_ruritania_key.ini"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "consts_Ruritania.ini"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "consts_fenwick.ini"));  // nothing differs

  // Reading them back loads each country's own file over the global block.
  sCountriesFileOptions options;
  // The block gives the values a country starts from, and the folder holds the file laid over
  // them. Country 2 has no file and keeps the 1.
  options.globalRules = &global;
  options.rulesFolder = dir.path();
  Countries back;
  loadCountries(dir.path(), options, back.v);
  ASSERT_EQ(back.v.size(), 2u);
  EXPECT_EQ(back.v[0]->rules.intAt(916), 7);
  EXPECT_EQ(back.v[1]->rules.intAt(916), 1);
}

// Damaged records: a value that would index a table or change the game ends
// the load naming countries.csv, the line, the field and its range; a bad
// difficulty is read as normal with a warning.
TEST(CountriesFile, DamagedRecordsAreRefusedOrClamped) {
  // Passes column - 1 semicolons to find the field's start: for column 8 the loop runs 7 times and
  // the alliance 2 is replaced. The column must exist. Past the end find returns npos, npos + 1
  // wraps to 0, and the search silently starts again at the ID.
  auto withField = [](int column, const std::string& value) {  // column 1-based, in a 69-field record
    std::string r = record(1, 69);
    std::size_t start = 0;
    for (int k = 1; k < column; ++k) start = r.find(';', start) + 1;
    const std::size_t end = r.find(';', start);
    return r.replace(start, end - start, value);
  };
  struct Case {
    const char* what;
    std::string text;
    const wchar_t* message;  // empty: accepted
  };
  // Text that cannot be read as the field's kind is reported by column number, a readable value
  // outside its range by the field's name. NUL bytes need the length given to std::string, as a
  // plain C string would end at them. The colour literal is split after \0 because \000 would be
  // one octal escape and lose the two zeros.
  const Case cases[] = {
      {"alliance -7", withField(8, "-7"), L"countries.csv line 1 (country 1): Alliance is -7, outside 0..6"},
      {"orientation 9", withField(9, "9"), L"Orientation is 9, outside 0..5"},
      {"zone -7", withField(10, "-7"), L"Zone of Influence is -7, outside 0..3"},
      {"tech level -7", withField(15, "-7"), L"a technology level is -7, outside 0..99"},
      {"production nan", withField(22, "nan"), L"countries.csv line 1: field 22 is not a finite number: \"nan\""},
      {"production 1e999", withField(22, "1e999"), L"line 1: field 22 is not a finite number: \"1e999\""},
      {"IsActive a path", withField(2, "../../etc"), L"line 1: field 2 is not a number: \"../../etc\""},
      {"IsActive a format", withField(2, "%s%n"), L"line 1: field 2 is not a number: \"%s%n\""},
      {"IsActive 2", withField(2, "2"), L"line 1: field 2 is not a flag, 0 or 1: \"2\""},
      {"alliance 1 then text", withField(8, "1x"), L"line 1: field 8 is not a number: \"1x\""},
      {"tech level above int", withField(15, "2147483648"), L"field 15 is out of the int range: \"2147483648\""},
      {"empty name", withField(3, ""), L"countries.csv"},
      {"only headers", kHeaders, L"countries.csv holds no country"},
      // A NUL byte inside a colour.
      {"NUL in a colour", withField(4, std::string("FF00\0" "00", 7)),
       L"line 1: field 4 is not a colour (AARRGGBB in hexadecimal): \"FF00\\x0000\""},
      {"a colour of nine digits", withField(5, "FFA0B0C0D"), L"line 1: field 5 is not a colour"},
      {"NUL in a number", withField(11, std::string("10\0", 3)), L"line 1: field 11 is not a number: \"10\\x00\""},
      {"production past a billion", withField(22, "1000000101.2"),
       L"(country 1): PPs is 1000000101.2, outside -1000000000..1000000000"},
      {"war economy of two million", withField(49, "2e6"), L"WarEconomy(%) is 2000000, outside -1000000..1000000"},
      {"PBEM player 99", withField(63, "99"), L"(country 1): PBEM Player ID is 99, outside 0..8"},
      {"special flags 5", withField(69, "5"), L"(country 1): Country type special flags is 5, outside 0..1"},
      {"difficulty 9", withField(52, "9"), L""},
  };
  for (const Case& c : cases) {
    Countries out;
    std::wstring error;
    LogCapture log;
    const bool ok = parse(c.text, out, error);
    // An empty message marks an accepted record. The difficulty is the one such case, so the
    // branch checks its result directly; another accepted case would need expectations of its own.
    if (*c.message) {
      EXPECT_FALSE(ok) << c.what;
      EXPECT_NE(error.find(c.message), std::wstring::npos) << c.what << ": " << vsk::toUtf8(error);
    } else {
      ASSERT_TRUE(ok) << c.what << ": " << vsk::toUtf8(error);
      EXPECT_EQ(out.v[0]->difficulty, 2) << c.what;
      EXPECT_TRUE(log.contains(L"Difficulty level is 9, outside 0..4; read as 2 (normal)")) << c.what;
    }
  }
  // A control character in a name (a NUL, a tab, a terminal's colour code)
  // is read as U+FFFD with a warning naming the file and the line, as every
  // reader of names does: the name shown, logged and keying the country's
  // files holds none.
  {
    std::string r = record(1, 71);
    r.replace(r.find("ruri_skin"), 9, std::string("ruri\0skin", 9));
    r.replace(r.find("ruritania"), 9, std::string("Ruri\x1b[31m\ttania"));
    Countries named;
    std::wstring error;
    LogCapture log;
    ASSERT_TRUE(parse(r, named, error)) << vsk::toUtf8(error);
    // Control characters are replaced one for one: the escape byte and the tab become U+FFFD,
    // while the printable rest of the colour code, [31m, stays. The log shows them as escapes
    // instead.
    EXPECT_EQ(named.v[0]->name, L"Ruri\uFFFD[31m\uFFFDtania");
    EXPECT_EQ(named.v[0]->skinsName, L"ruri\uFFFDskin");
    EXPECT_TRUE(log.contains(L"WARNING: countries.csv line 1: the name Ruri\\x1b[31m\\ttania holds control characters"));
    EXPECT_TRUE(log.contains(L"WARNING: countries.csv line 1: the name ruri\\x00skin holds control characters"));
  }
  // A doctrine level's months count on below 0 once it is reached: a saved
  // game keeps them so and loads again.
  Countries out;
  std::wstring error;
  ASSERT_TRUE(parse(withField(55, "-3"), out, error)) << vsk::toUtf8(error);
  EXPECT_EQ(out.v[0]->monthsToDoctrineLevel[0], -3);
  std::vector<std::wstring> problems;
  sWorldView view;
  view.countries = &out.v;
  EXPECT_TRUE(vsk::checkWorldInvariants(view, problems)) << vsk::toUtf8(problems.empty() ? L"" : problems[0]);
}

// Values beyond a range the reader clamps, up to the ends of an int and
// beyond a float, are read as the nearer end with a warning naming the
// file, the line, the field and the value; the record then written reads
// back as it was, without a word.
TEST(DamagedInput, CountryValuesBeyondTheirRangesAreReadAsTheNearerEnd) {
  auto withField = [](int column, const std::string& value) {  // column 1-based
    std::string r = record(1, 69);
    std::size_t start = 0;
    for (int k = 1; k < column; ++k) start = r.find(';', start) + 1;
    return r.replace(start, r.find(';', start) - start, value);
  };
  // value returns a double so that int and float members share one table. The expected limits, up
  // to 1e9, are exact in a double, so plain equality holds.
  struct Case {
    int column;
    const char* text;
    std::function<double(const cCountry&)> value;
    double expected;
    const wchar_t* warning;
  };
  // The array indexes follow from the columns: month counts start at 55, so 57 is index 2, and
  // progress starts at 36, so 38 is the third, aircraft. 1e300 fits a double but not a float, so
  // it has to be clamped before it is narrowed; 1e999 overflows a double too and is refused in the
  // test above.
  const Case cases[] = {
      {12, "2147483647", [](const cCountry& c) { return c.politicalStrength; }, 1000,
       L"Polit. Str. is 2147483647, outside -1000..1000; read as 1000"},
      {23, "2147483647", [](const cCountry& c) { return c.diplomaticPoints; }, 1e9,
       L"DPs is 2147483647, outside -1000000000..1000000000; read as 1000000000"},
      {24, "-2147483648", [](const cCountry& c) { return c.strategicMovePoints; }, -1e9,
       L"SMPs is -2147483648, outside -1000000000..1000000000; read as -1000000000"},
      {25, "2147483647", [](const cCountry& c) { return c.transportPoints; }, 1e9, L"STPs is 2147483647"},
      {30, "2147483647", [](const cCountry& c) { return c.techInvestment[kTechArtillery]; }, 3,
       L"a research investment is 2147483647, outside 0..3; read as 3"},
      {31, "-1", [](const cCountry& c) { return c.techInvestment[kTechTanks]; }, 0,
       L"a research investment is -1, outside 0..3; read as 0"},
      {38, "2147483647", [](const cCountry& c) { return c.techProgress[kTechAircraft]; }, 1e9,
       L"a research progress is 2147483647, outside 0..1000000000; read as 1000000000"},
      {48, "1e300", [](const cCountry& c) { return c.socialUnrest; }, 100, L"Social unrest is 1e300, outside 0..100; read as 100"},
      {48, "-0.5", [](const cCountry& c) { return c.socialUnrest; }, 0, L"Social unrest is -0.5, outside 0..100"},
      // The warning quotes the file's text, not what it reads as.
      {48, "100.00001", [](const cCountry& c) { return c.socialUnrest; }, 100,
       L"Social unrest is 100.00001, outside 0..100; read as 100"},
      {64, "-1e300", [](const cCountry& c) { return c.unitUpkeepModifier; }, -1e6,
       L"Unit upkeep cost modifier is -1e300, outside -1000000..1000000; read as -1000000"},
      {42, "2147483647", [](const cCountry& c) { return c.capitalX; }, 1e6,
       L"the capital's position is 2147483647, outside 0..1000000; read as 1000000"},
      {50, "9", [](const cCountry& c) { return c.power; }, 3, L"Power is 9, outside 0..3; read as 3"},
      {51, "-4", [](const cCountry& c) { return c.region; }, 0, L"Region is -4, outside 0..5; read as 0"},
      {53, "-1", [](const cCountry& c) { return c.nuclearBombs; }, 0, L"Nuclear bombs is -1, outside 0..1000000000"},
      {57, "-2147483648", [](const cCountry& c) { return c.monthsToDoctrineLevel[2]; }, -1e9,
       L"a doctrine level's months is -2147483648, outside -1000000000..1000000000; read as -1000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    Countries out;
    std::wstring error;
    {
      // The inner block ends this capture before the second one starts, so the warning expected
      // here cannot appear in the log of the second read.
      LogCapture log;
      ASSERT_TRUE(parse(kHeaders + withField(c.column, c.text), out, error)) << vsk::toUtf8(error);
      EXPECT_TRUE(log.contains(std::wstring(L"WARNING: countries.csv line 3: ") + c.warning));
    }
    EXPECT_EQ(c.value(*out.v[0]), c.expected);
    std::vector<std::wstring> problems;
    sWorldView view;
    view.countries = &out.v;
    // The reader's limits may not be wider than those of the invariant check, or a file that loads
    // with a warning would give a world the check rejects.
    EXPECT_TRUE(vsk::checkWorldInvariants(view, problems)) << vsk::toUtf8(problems.empty() ? L"" : problems[0]);
    Countries again;
    LogCapture log;
    // The clamped value is written, not the damaged one: a research investment of -1 goes out as 0
    // and reads as 0. A limit the reader itself did not accept would show up as a warning on this
    // second read.
    ASSERT_TRUE(parse(countriesCsvText(out.v, false), again, error)) << vsk::toUtf8(error);
    EXPECT_EQ(c.value(*again.v[0]), c.expected);
    EXPECT_FALSE(log.contains(L"WARNING"));
  }
}
