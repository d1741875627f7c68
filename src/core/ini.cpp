#include "core/ini.h"

#include <cstring>
#include <utility>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The position of the '/' that splits a key into section and name, or npos
// when there is none (no '/', or the first '/' is the first or last character).
size_t splitPos(std::string_view key) {
  const size_t slash = key.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == key.size()) return std::string_view::npos;
  return slash;
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// U+FFFD in UTF-8: what a UTF-16 unit that is no character (an unpaired
// surrogate, an odd last byte) was decoded to.
constexpr std::string_view kNoCharacter = "\xEF\xBF\xBD";

// UTF-16 in the other byte order, turned.
std::string swappedPairs(std::string_view bytes) {
  std::string out(bytes);
  for (size_t i = 0; i + 1 < out.size(); i += 2) std::swap(out[i], out[i + 1]);
  return out;
}

}  // namespace

void cIniFile::logAccess(const char* what, std::string_view key) const {
  if (logAccesses_) vsk::logFormat("%s value of %s", what, key);
}

// Where load() is in the file while it reads the lines.
struct cIniFile::sLoadState {
  explicit sLoadState(const std::wstring& file) : lines(vsk::escapedText(file)) {}
  // A handful of warnings of each kind, then their count.
  vsk::LogLimit lines;
  std::string pending;  // the comment lines waiting for their entry
  std::string prefix;   // "Section/" of the keys that follow
  int lineNumber = 0;
  // After a damaged section heading: its keys belong to no known section.
  bool unknownSection = false;
};

bool cIniFile::load(const std::wstring& name) {
  autoCreate_ = true;
  logAccesses_ = false;
  entries_.clear();
  damagedLines_.clear();
  keyLines_.clear();
  firstDamage_.clear();
  loaded = false;
  fileName = name;
  vsk::logFormat("Loading INI file %s ...", vsk::escapedText(fileName));

  std::string bytes;
  if (!vsk::readWholeFile(vsk::fsPath(fileName), bytes)) {
    vsk::logFormat("ERROR during opening INI file %s", vsk::escapedText(fileName));
    return false;
  }
  std::string decoded;
  std::string_view text = decodeText(bytes, decoded);
  // A line ends at CR LF, at LF or at CR alone, as editors of every system
  // write them.
  sLoadState state(fileName);
  while (!text.empty()) {
    const size_t end = text.find_first_of("\r\n");
    std::string_view line = trim(text.substr(0, end));
    if (end == std::string_view::npos) {
      text = std::string_view();
    } else {
      const size_t next = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
      text.remove_prefix(next);
    }
    ++state.lineNumber;
    readLine(line, state);
  }
  state.lines.finish();
  loaded = true;
  vsk::logLine(L"Loaded");
  return true;
}

std::string_view cIniFile::decodeText(std::string_view bytes, std::string& decoded) {
  // A byte order mark says the encoding; UTF-16 is read as UTF-8 (a NUL in
  // it stays a NUL, and damages its line).
  std::string_view text(bytes);
  encoding_ = Encoding::kUtf8;
  if (text.substr(0, 3) == kUtf8Mark) {
    encoding_ = Encoding::kUtf8Marked;
    text.remove_prefix(3);
  } else if (text.substr(0, 2) == "\xFF\xFE") {
    encoding_ = Encoding::kUtf16le;
    decoded = vsk::toUtf8(vsk::fromUtf16le(text.substr(2)));
    text = decoded;
  } else if (text.substr(0, 2) == "\xFE\xFF") {
    encoding_ = Encoding::kUtf16be;
    decoded = vsk::toUtf8(vsk::fromUtf16le(swappedPairs(text.substr(2))));
    text = decoded;
  }
  // A mark written twice (an editor that adds one to a file that has one)
  // is no text either.
  while (text.substr(0, 3) == kUtf8Mark) text.remove_prefix(3);
  return text;
}

void cIniFile::readLine(std::string_view line, sLoadState& state) {
  if (line.find('\0') != std::string_view::npos) {
    readDamagedLine(line, state, "holds a NUL byte");
    return;
  }
  const bool utf16 = encoding_ == Encoding::kUtf16le || encoding_ == Encoding::kUtf16be;
  if (utf16 && line.find(kNoCharacter) != std::string_view::npos) {
    readDamagedLine(line, state, "holds UTF-16 that is no text (an unpaired surrogate)");
    return;
  }
  if (line.empty()) return;
  if (line.front() != '[' && line.front() != ';' && line.front() != '#' &&
      line.find('=') == std::string_view::npos && line.find('[') != std::string_view::npos) {
    readDamagedLine(line, state, "has text before the '['");
    return;
  }
  if (state.unknownSection && line.front() != '[') {
    if (line.front() != ';' && line.front() != '#' && line.find('=') != std::string_view::npos)
      damagedLines_.push_back(state.lineNumber);
    return;
  }
  if (line.front() == ';' || line.front() == '#') {
    state.pending.append(line);
    state.pending += "\r\n";
  } else if (line.front() == '[') {
    readSectionHeading(line, state);
  } else {
    readKeyLine(line, state);
  }
}

// A line the game cannot read (a NUL is no text, nor is a UTF-16 unit
// without its pair; a heading with text before it names no known section):
// only that line is lost, but for a section heading, whose keys go with it.
void cIniFile::readDamagedLine(std::string_view line, sLoadState& state, const char* what) {
  const size_t bracket = line.find('[');
  const bool heading = bracket != std::string_view::npos && line.substr(0, bracket).find('=') == std::string_view::npos;
  if (heading) {
    if (state.lines.admit(what))
      vsk::logFormat("WARNING: %s line %i %hs in a section heading; the line and the keys after it up to "
                             "the next section are skipped",
                             vsk::escapedText(fileName), state.lineNumber, what);
    state.unknownSection = true;
    state.pending.clear();
  } else if (!state.unknownSection && state.lines.admit(what)) {
    vsk::logFormat("WARNING: %s line %i %hs; the line is skipped", vsk::escapedText(fileName),
                             state.lineNumber, what);
  }
  if (damagedLines_.empty()) firstDamage_ = what;
  damagedLines_.push_back(state.lineNumber);
}

void cIniFile::readSectionHeading(std::string_view line, sLoadState& state) {
  // The name is the line without its first and last character, whatever
  // that last character is.
  std::string name(line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string_view());
  sIniEntry& e = entries_[name];
  e.comments = std::move(state.pending);
  e.isSection = true;
  e.value.clear();
  state.pending.clear();
  state.prefix = name + "/";
  state.unknownSection = false;
}

void cIniFile::readKeyLine(std::string_view line, sLoadState& state) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) {
    // The comments stay pending; the line itself is said and skipped.
    if (state.lines.admit("a line without '='"))
      vsk::logFormat("WARNING: %s line %i is no key (it has no '='), no section and no comment; skipped",
                               vsk::escapedText(fileName), state.lineNumber);
    return;
  }
  std::string key = state.prefix;
  key.append(trim(line.substr(0, eq)));
  // A key set twice keeps its last value, said in the log.
  if (const auto [at, first] = keyLines_.try_emplace(key, state.lineNumber); !first) {
    if (state.lines.admit("a key set again"))
      vsk::logFormat("WARNING: %s line %i sets %s again (first at line %i); the last value is kept",
                             vsk::escapedText(fileName), state.lineNumber, vsk::escapedText(vsk::fromUtf8(key)),
                             at->second);
    at->second = state.lineNumber;
  }
  sIniEntry& e = entries_[key];
  e.comments = std::move(state.pending);
  e.isSection = false;
  e.value.assign(trim(line.substr(eq + 1)));
  state.pending.clear();
}

bool cIniFile::save() {
  if (!loaded) return false;
  std::string out = text();
  switch (encoding_) {
    case Encoding::kUtf8:
      break;
    case Encoding::kUtf8Marked:
      out.insert(0, "\xEF\xBB\xBF");
      break;
    case Encoding::kUtf16le:
      out = "\xFF\xFE" + vsk::toUtf16le(vsk::fromUtf8(out));
      break;
    case Encoding::kUtf16be:
      out = "\xFE\xFF" + swappedPairs(vsk::toUtf16le(vsk::fromUtf8(out)));
      break;
  }
  if (fileName.empty() || !vsk::writeWholeFile(vsk::fsPath(fileName), out)) {
    vsk::logFormat("ERROR during saving INI file %s", vsk::escapedText(fileName));
    return false;
  }
  return true;
}

std::string cIniFile::text() const {
  // Each key is written under its own section's header, whatever the byte
  // order of full keys: keys are grouped by section, and a section that has
  // keys but no entry of its own still gets its header.
  struct Group {
    const sIniEntry* header = nullptr;
    std::vector<std::pair<std::string_view, const sIniEntry*>> keys;
  };
  std::vector<std::pair<std::string_view, const sIniEntry*>> loose;
  std::map<std::string_view, Group> groups;
  for (const auto& [key, entry] : entries_) {
    if (entry.isSection) {
      groups[key].header = &entry;
      continue;
    }
    const size_t slash = splitPos(key);
    if (slash == std::string::npos) {
      loose.emplace_back(key, &entry);
    } else {
      groups[std::string_view(key).substr(0, slash)].keys.emplace_back(std::string_view(key).substr(slash + 1), &entry);
    }
  }

  std::string out;
  auto writeKey = [&out](std::string_view name, const sIniEntry& e) {
    out += e.comments;
    out.append(name);
    out += " = ";
    out += e.value;
    out += "\r\n";
  };
  for (const auto& [name, e] : loose) writeKey(name, *e);
  for (const auto& [section, group] : groups) {
    out += "\r\n";
    if (group.header) out += group.header->comments;
    out += '[';
    out.append(section);
    out += "]\r\n";
    for (const auto& [name, e] : group.keys) writeKey(name, *e);
  }
  return out;
}

void cIniFile::ensureSection(std::string_view key) {
  if (!autoCreate_) return;
  const size_t slash = splitPos(key);
  if (slash == std::string_view::npos) return;
  const std::string_view section = key.substr(0, slash);
  if (entries_.find(section) != entries_.end()) return;
  entries_.emplace(std::string(section), sIniEntry{std::string(), true, std::string()});
}

bool cIniFile::hasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

int cIniFile::lineOf(std::string_view key) const {
  const auto it = keyLines_.find(key);
  return it == keyLines_.end() ? 0 : it->second;
}

const std::string* cIniFile::findValue(std::string_view key) const {
  auto it = entries_.find(key);
  if (it == entries_.end() || it->second.isSection) return nullptr;
  return &it->second.value;
}

// A getter's default, added while auto-create is on (never over a section entry).
void cIniFile::add(std::string_view key, std::string value) {
  if (!autoCreate_ || entries_.find(key) != entries_.end()) return;
  entries_.emplace(std::string(key), sIniEntry{std::string(), false, std::move(value)});
}

void cIniFile::set(std::string_view key, std::string value) {
  // A value is one line: a line break or NUL in it would end the value early
  // and turn the rest into lines of their own when the file is read back.
  for (char& c : value) {
    if (c == '\n' || c == '\r' || c == '\0') c = ' ';
  }
  ensureSection(key);
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.emplace(std::string(key), sIniEntry{std::string(), false, std::move(value)});
  } else {
    it->second.isSection = false;
    it->second.value = std::move(value);
  }
}

std::wstring cIniFile::getString(std::string_view key, std::wstring_view def) {
  logAccess("Get string", key);
  ensureSection(key);
  if (const std::string* v = findValue(key)) return vsk::fromUtf8(*v);
  add(key, vsk::toUtf8(def));
  return std::wstring(def);
}

std::string cIniFile::getStringNarrow(std::string_view key, std::string_view def) {
  ensureSection(key);
  if (const std::string* v = findValue(key)) return *v;
  add(key, std::string(def));
  return std::string(def);
}

int cIniFile::getInteger(std::string_view key, int def) {
  logAccess("Get integer", key);
  ensureSection(key);
  if (const std::string* v = findValue(key)) return vsk::cAtoi(*v);
  add(key, vsk::formatInt(def));
  return def;
}

float cIniFile::getFloat(std::string_view key, float def) {
  logAccess("Get float", key);
  ensureSection(key);
  if (const std::string* v = findValue(key)) return static_cast<float>(vsk::cAtof(*v));
  add(key, vsk::formatFloat(def, 4));
  return def;
}

bool cIniFile::getBoolean(std::string_view key, bool def) {
  logAccess("Get boolean", key);
  ensureSection(key);
  if (const std::string* v = findValue(key)) return *v == "true" || *v == "yes";
  add(key, def ? "true" : "false");
  return def;
}

void cIniFile::setString(std::string_view key, std::wstring_view value) {
  logAccess("Set string", key);
  set(key, vsk::toUtf8(value));
}

void cIniFile::setStringNarrow(std::string_view key, std::string_view value) {
  logAccess("Set string", key);
  set(key, std::string(value));
}

void cIniFile::setInteger(std::string_view key, int value) {
  logAccess("Set integer", key);
  set(key, vsk::formatInt(value));
}

void cIniFile::setFloat(std::string_view key, float value) {
  logAccess("Set float", key);
  set(key, vsk::formatFloat(value, 4));
}

void cIniFile::setBoolean(std::string_view key, bool value) {
  logAccess("Set boolean", key);
  set(key, value ? "true" : "false");
}
