#pragma once
// The table of country pairs: whether the first country is at war with the
// second, the casualties it dealt to it, and five counters of the combat
// losses it inflicted; with each country's share in the losses of every
// other. Read from "relations.csv", "losses.csv" and "cmplosses.dat".
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class cCountry;
struct sComposition;
namespace vsk {
class LogLimit;
}

struct sRelationCell {
  bool atWar = false;
  float casualties = 0.0f;
  // Soldiers, tanks, artillery, armoured vehicles, planes.
  std::int32_t combatLosses[5] = {};
};

class cRelations {
 public:
  cRelations() = default;

  // Builds the table for n countries (all peace, no losses).
  void reset(int n);
  // Builds the table for n countries and reads the three files of the folder.
  // A missing text file or a bad row ID is a fatal data error (exit code 1).
  void load(const std::filesystem::path& folder, int n);
  // The same from file contents (tests, tools): false with `error` set on bad
  // data. `cmpLosses` may be null (no file).
  bool parse(std::string_view relationsCsv, std::string_view lossesCsv, const std::string* cmpLosses,
             int n, std::wstring& error, const std::wstring& relationsName = L"relations.csv",
             const std::wstring& lossesName = L"losses.csv");

  int count() const { return count_; }
  // Whether the ID names one of the table's countries (1..N).
  bool isCountryId(int id) const { return static_cast<unsigned>(id - 1) < static_cast<unsigned>(count_); }

  // ID checks: an ID of 0 (or outside 1..N) is fatal, exit code 1.
  bool isAtWar(int a, int b) const {
    if (static_cast<unsigned>(a - 1) >= static_cast<unsigned>(count_) ||
        static_cast<unsigned>(b - 1) >= static_cast<unsigned>(count_))
      checkIds(a, b, kCheckRelations);
    return a != b && cells_[index(a, b)].atWar;
  }
  // The same query for IDs that may name no country (no controller, an ID
  // read from a file): false for an ID outside 1..N.
  bool isAtWarIfKnown(int a, int b) const { return isCountryId(a) && isCountryId(b) && isAtWar(a, b); }
  void setWar(int a, int b, bool atWar);
  void endAllWars(int a);
  void addLosses(int a, int b, float amount);
  float getLosses(int a, int b) const;
  float getTotalLossesOf(int b) const;
  void computeLossShares();
  float getLossShare(int a, int b) const;
  void addCombatLosses(int a, int b, const sComposition& losses);
  // Adds to the five counters of cell (a, b): whole part of count x factor + 0.5.
  void addCombatLossCounts(int a, int b, const int counts[5], const float factors[5]);
  const std::int32_t* getLossCounters(int a, int b) const;

  // "cmplosses.dat": int32 N, then five int32 counters per cell in index order.
  std::string writeCmpLosses() const;
  // Fills the counters; a buffer of the wrong N or size is ignored (false).
  bool readCmpLosses(std::string_view buffer);

  // The writers' texts (names from the countries' stored names).
  std::string relationsCsvText(const std::vector<cCountry*>& countries) const;
  std::string lossesCsvText(const std::vector<cCountry*>& countries) const;
  // Writes the three files into the folder; a file that cannot be written is
  // a fatal error (exit code 1).
  void save(const std::filesystem::path& folder, const std::vector<cCountry*>& countries) const;

  const sRelationCell& cell(int a, int b) const { return cells_[index(a, b)]; }
  // The line of "relations.csv" that held the country's row at the last
  // parse; 0 for a table not read from a file.
  int rowLine(int id) const { return isCountryId(id) ? rowLines_[static_cast<std::size_t>(id)] : 0; }

 private:
  enum eCheck { kCheckRelations, kCheckSetWar, kCheckChangeLosses, kCheckLosses, kCheckLossShare };
  void checkIds(int a, int b, eCheck what) const;
  std::size_t index(int a, int b) const { return static_cast<std::size_t>(a - 1) * count_ + (b - 1); }
  // The steps of parse(): each file's rows read into the cells, false with
  // `error` set on bad data; `warnings` bounds what a file's rows log.
  bool readRelationsTable(std::string_view csv, const std::wstring& file, vsk::LogLimit& warnings,
                          std::wstring& error);
  bool readRelationRow(int r, const std::vector<std::string_view>& f, const std::wstring& file, int lineCount,
                       vsk::LogLimit& warnings, std::wstring& error);
  bool readLossesTable(std::string_view csv, const std::wstring& file, vsk::LogLimit& warnings,
                       std::wstring& error);
  void readLossRow(int r, const std::vector<std::string_view>& f, const std::wstring& file, int lineCount,
                   vsk::LogLimit& warnings);

  int count_ = 0;
  std::vector<sRelationCell> cells_;
  std::vector<float> lossShares_;
  std::vector<int> rowLines_;  // by country ID; [0] unused
};
