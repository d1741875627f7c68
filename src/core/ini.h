#pragma once
// One INI file in memory: sections, "key = value" lines and the comment lines
// that stood before each of them, written back in key order.
//
// A value is addressed as "Section/Key" ("MapDisplay/ShowGrid"); its type is
// chosen by the getter. Every getter takes a default; while auto-create is on
// (it is after every load) a getter adds a missing key with its default so
// that the next save writes a complete file. Keys are case-sensitive and kept
// sorted by their bytes. Text is UTF-8 on disk, kept byte for byte, and wide
// in memory. A file that starts with a byte order mark (UTF-8, or UTF-16 of
// either byte order, as editors write "Unicode") is read by it, and save()
// writes it back in the same encoding, its mark first. Every line save()
// writes ends with CR LF.
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct sIniEntry {
  std::string comments;  // comment lines before the entry, each ending in CR LF
  bool isSection = false;
  std::string value;  // empty for a section entry
};

class cIniFile {
 public:
  cIniFile() = default;
  explicit cIniFile(const std::wstring& fileName) { load(fileName); }

  // Replaces the whole content by the file's. False (logged) when the file
  // cannot be read; the store is then empty and not loaded. Lines end at CR
  // LF, LF or CR. A line the game cannot read (one holding a NUL byte, or in
  // a UTF-16 file a unit without its pair; a section heading with text
  // before its '[') is skipped with a warning naming the file and the line;
  // every other line is read, but for the keys under a section heading that
  // cannot be read: the section is not known, and they are skipped too (one
  // warning). A byte order mark written more than once is read as one.
  bool load(const std::wstring& fileName);
  // The numbers of the lines the last load skipped as damaged, from 1.
  const std::vector<int>& damagedLines() const { return damagedLines_; }
  // What is wrong with the first of them ("holds a NUL byte").
  const std::string& firstDamage() const { return firstDamage_; }
  // Writes the content to fileName while loaded is set. True when the file
  // was written; false when not loaded (nothing written) or when the write
  // failed (logged; the file keeps its former content).
  bool save();
  // The text save() writes, in UTF-8 without a byte order mark.
  std::string text() const;

  void setAutoCreate(bool on) { autoCreate_ = on; }
  void setLogAccesses(bool on) { logAccesses_ = on; }
  bool autoCreate() const { return autoCreate_; }

  // Adds the section entry of "Section/Key" while auto-create is on.
  void ensureSection(std::string_view key);
  // Whether an entry exists under exactly this key; adds and logs nothing.
  bool hasKey(std::string_view key) const;
  // The line (from 1) of the last load that set the key, 0 for a key the
  // file does not hold: a message about a value names its line.
  int lineOf(std::string_view key) const;

  std::wstring getString(std::string_view key, std::wstring_view def);
  std::string getStringNarrow(std::string_view key, std::string_view def);
  // C rules: leading blanks, sign, digits up to the first other character
  // ("12abc" is 12, "abc" 0); a float with '.' as decimal point.
  int getInteger(std::string_view key, int def);
  float getFloat(std::string_view key, float def);
  // True only for exactly "true" or "yes".
  bool getBoolean(std::string_view key, bool def);

  void setString(std::string_view key, std::wstring_view value);
  void setStringNarrow(std::string_view key, std::string_view value);
  void setInteger(std::string_view key, int value);
  void setFloat(std::string_view key, float value);  // "%.4f"
  void setBoolean(std::string_view key, bool value);

  const std::map<std::string, sIniEntry, std::less<>>& entries() const { return entries_; }

  // Open to callers that write a file under a new name: set both, then save().
  std::wstring fileName;
  bool loaded = false;

 private:
  const std::string* findValue(std::string_view key) const;
  void add(std::string_view key, std::string value);
  void set(std::string_view key, std::string value);
  void logAccess(const char* what, std::string_view key) const;

  // The steps of load(): the text in UTF-8 (decoded holds it when the file
  // was UTF-16), then each line by its kind, in the state of the lines read.
  struct sLoadState;
  std::string_view decodeText(std::string_view bytes, std::string& decoded);
  void readLine(std::string_view line, sLoadState& state);
  void readDamagedLine(std::string_view line, sLoadState& state, const char* what);
  void readSectionHeading(std::string_view line, sLoadState& state);
  void readKeyLine(std::string_view line, sLoadState& state);

  enum class Encoding { kUtf8, kUtf8Marked, kUtf16le, kUtf16be };

  std::map<std::string, sIniEntry, std::less<>> entries_;
  std::vector<int> damagedLines_;
  std::map<std::string, int, std::less<>> keyLines_;
  std::string firstDamage_;
  Encoding encoding_ = Encoding::kUtf8;
  bool autoCreate_ = true;
  bool logAccesses_ = false;
};
