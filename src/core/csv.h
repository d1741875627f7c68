#pragma once
// The ';'-separated data files. 8-bit text (UTF-8); ';' ends a field, CR ends
// a field and the record, an LF is dropped wherever it stands (records end
// with CR LF, or CR alone); a record that starts with '#' is a comment. No
// quoting, escaping or trimming.
//
// Reading: construct a cCsvReader; when loaded is false, log and stop; then
// while !isAtEnd(): n = readRecord(keepEmpty), skip records with 0 fields,
// check n before converting fields[i]; linesRead is the record's line number.
//
// What a file costs is bounded: a record keeps at most kMaxFields fields and
// kMaxRecordBytes bytes of field text, far above any record a game writes;
// the rest of a longer record, up to its CR, is passed over and `cut` says
// so. A file from elsewhere (a saved game, a PBEM folder) thus costs its own
// bytes, once (openView reads them where they lie), and one bounded record.
//
// Writing: every writer of such files uses vsk::CsvWriter, which ends each
// record with CR LF.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class cCsvReader {
 public:
  cCsvReader() = default;
  explicit cCsvReader(const std::wstring& fileName) { open(fileName); }

  // Reads the whole file into memory; loaded tells whether that succeeded.
  bool open(const std::wstring& fileName);
  bool openPath(const std::filesystem::path& path);
  // Reads from bytes already in memory (tests, data from elsewhere).
  void openBytes(std::string bytes);
  // The same without a copy: the bytes must outlive the reading.
  void openView(std::string_view bytes);

  static constexpr std::size_t kMaxFields = 65536;
  static constexpr std::size_t kMaxRecordBytes = 1024 * 1024;

  bool isAtEnd() const { return position >= size; }
  // Reads one record into fields; returns their count (0 for a comment, for a
  // record without a non-empty field unless keepEmpty, and at the end), at
  // most kMaxFields.
  int readRecord(bool keepEmpty);
  void close();
  void clearFields() { fields.clear(); }

  bool loaded = false;
  std::vector<std::wstring> fields;
  // True when a field of the last record held malformed UTF-8 (read as
  // U+FFFD); a reader of names refuses such a record.
  bool malformedText = false;
  // True when the last record was longer than the bounds above: its fields
  // are the ones that fitted, the last of them perhaps cut short.
  bool cut = false;
  // The last record's line number (a file holds fewer lines than an int
  // counts: kMaxDataFileSize).
  int linesRead = 0;
  std::uint64_t position = 0;
  std::uint64_t size = 0;

 private:
  std::string data_;     // the bytes when the reader holds them
  std::string_view view_;  // the bytes read
  std::string field_;  // bytes of the field being read
};

namespace vsk {

// Builds a ';'-separated file: fields are joined with ';' and each record ends
// with CR LF. A ';', CR, LF or NUL inside a field would split the field or
// the record when the file is read back, so each becomes a blank.
class CsvWriter {
 public:
  CsvWriter& field(std::wstring_view text);
  CsvWriter& field(std::string_view utf8Text);
  CsvWriter& field(const wchar_t* text) { return field(std::wstring_view(text ? text : L"")); }
  CsvWriter& field(const char* utf8Text) { return field(std::string_view(utf8Text ? utf8Text : "")); }
  CsvWriter& field(int value);
  CsvWriter& field(long long value);
  CsvWriter& field(unsigned value) { return field(static_cast<long long>(value)); }
  // A float in the C locale; precision -1 writes the shortest round-trip text.
  CsvWriter& field(float value, int precision = -1);
  CsvWriter& field(double value, int precision = -1);
  // Ends the record (CR LF). An empty record is an empty line.
  CsvWriter& endRecord();
  // A comment record: "#" and the text, then CR LF.
  CsvWriter& comment(std::string_view utf8Text);

  const std::string& bytes() const { return out_; }
  // Writes the file through a temporary file and a rename; false on failure.
  bool save(const std::filesystem::path& path) const;

 private:
  void separator();
  void appendClean(std::string_view utf8);

  std::string out_;
  bool inRecord_ = false;
};

// Files laid out with the line break before each record (the header lines,
// then "\r\n" and a record for each record) end without a line break: this
// drops the one a writer's last endRecord() added.
std::string withoutFinalLineBreak(std::string text);

}  // namespace vsk
