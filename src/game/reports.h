#pragma once
// Turn reports: typed, dated texts addressed to a country, kept for the whole
// game in the order they were added and saved as "reports.dat".
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "world/turn_report.h"

class cGra;

class cReportsManager {
 public:
  static constexpr char kFileTag[5] = {'Z', 'u', 'f', 'v', '1'};

  // Stamps year, month, day and turn from the running game into `report` and
  // appends a copy.
  void addReport(sReport& report);
  // Appends a report as it is (tests, tools).
  void appendStamped(const sReport& report);

  // Every report to that country of that type, in order.
  void copyFiltered(std::vector<sReport>& out, int country, int type) const;
  // Every report to every country (nuclear bombardments).
  void copyAll(std::vector<sReport>& out) const;

  const std::vector<sReport>& getReports() const { return reports_; }
  int getCount() const { return static_cast<int>(reports_.size()); }
  void clear();

  // Writes "reports.dat" into the folder; a file that cannot be written is a
  // fatal error.
  void save(std::wstring_view folder) const;
  // Reads "reports.dat" through a path format with one %s for the file name.
  // A file that cannot be opened is a fatal error; a file with another tag is
  // ignored (true, no reports). A short or inconsistent file is refused with a
  // log line and false; the list is then empty. With a country count, a
  // report to no country of the game (nor to every country) or of a type no
  // code adds is dropped with a warning. With the game, so is a report dated
  // on a day the game could not have written (cGra::savedDayFault).
  bool load(std::wstring_view pathFormat, int countryCount = 0, const cGra* game = nullptr);
  // The highest report type the game adds.
  static constexpr int kMaxType = 99;
  // What a file may hold, twenty times what a whole campaign writes (7,143
  // reports of at most 771 characters, 3 MB): a larger file, or one of more
  // reports, is refused as damaged; a longer text is cut with a warning.
  static constexpr std::size_t kMaxFileBytes = 64u * 1024u * 1024u;
  static constexpr std::int32_t kMaxReports = 200000;
  static constexpr std::size_t kMaxTextUnits = 16384;

  // The file's bytes and their parsing, without the file system.
  std::string serialize() const;
  // The size of serialize()'s bytes, kept as reports are added.
  std::size_t serializedSize() const { return serializedSize_; }
  // serialize()'s bytes in order, in pieces: the header, then one piece per
  // report (built in one buffer that each report reuses).
  void writeBytes(const std::function<void(std::string_view)>& sink) const;
  enum class ParseResult { Ok, OtherTag, Corrupt };
  ParseResult parse(std::string_view bytes);

 private:
  // Appends the report, its text cut to kMaxTextUnits; past kMaxReports or
  // kMaxFileBytes the oldest are dropped (dropOldest, with a warning), so
  // that whatever the game holds its saved game's reader takes.
  void push(const sReport& report);
  void dropOldest();

  std::vector<sReport> reports_;
  std::size_t serializedSize_ = kEmptySize;
  static constexpr std::size_t kEmptySize = sizeof kFileTag + 4;
};
