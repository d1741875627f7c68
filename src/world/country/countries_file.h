#pragma once
// "countries.csv": one record of 71 ';'-separated values per country, in ID
// order (IDs 1, 2, 3 ...), after two header lines.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class cCountry;
class cConsts;

struct sCountriesFileOptions {
  std::wstring scenarioName;             // for the flag pictures
  const cConsts* globalRules = nullptr;  // null: no game (no per-country rules)
  std::filesystem::path rulesFolder;     // where "consts_<name>.ini" is read from
};

// Reads the records into `countries` (replacing its contents). A missing file
// or a bad record is a fatal data error (exit code 1).
void loadCountries(const std::filesystem::path& folder, const sCountriesFileOptions& options,
                   std::vector<cCountry*>& countries);
// The same from bytes in memory: false with `error` set on bad data (the
// vector then holds the countries read before it).
bool parseCountries(std::string_view bytes, const sCountriesFileOptions& options, std::vector<cCountry*>& countries,
                    std::wstring& error, std::wstring_view fileName = L"countries.csv");

// The file's text. Every record carries the country's stored name (its text
// key), so a saved game names the same flag and rules files as the scenario.
std::string countriesCsvText(const std::vector<cCountry*>& countries, bool pbemGame);
// Writes "countries.csv" and, when `globalRules` is given, each country's
// differing rules as "consts_<name>.ini" into the folder. A file that cannot
// be written is a fatal error (exit code 1).
void writeCountries(const std::filesystem::path& folder, const std::vector<cCountry*>& countries, bool pbemGame,
                    const cConsts* globalRules);
