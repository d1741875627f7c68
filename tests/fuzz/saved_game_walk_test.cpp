// The walk of a played game's save: every field of every record of each
// line-and-field file of the save set in turn, set to values at and beyond
// its range. A load either refuses the file, naming it and the line of a
// changed record, or takes it; then the game's save of what it took passes
// its read-back, loads, and saves the same bytes again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ai/country_ai.h"
#include "core/fatal.h"
#include "core/paths.h"
#include "core/text.h"
#include "events/events.h"
#include "fuzz/harness.h"
#include "game/ai_thread.h"
#include "game/gra.h"
#include "game/save/saver.h"
#include "game/sim.h"

namespace {

namespace fs = std::filesystem;

// What a load logged: a warning that brings a value into its range gives the
// range, whose ends the walk then tries too.
std::vector<std::wstring>& walkLog() {
  static std::vector<std::wstring> lines;
  return lines;
}
void keepWalkLogLine(std::wstring_view line) { walkLog().emplace_back(line); }

// The working folder, the user folder and the computer players as a saved
// game's load needs them, given back at the end of the test.
class WalkSurroundings {
 public:
  WalkSurroundings() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    oldXdg_ = xdg ? xdg : "";
    setenv("XDG_DATA_HOME", (scratch_.path() / "home").c_str(), 1);
    fs::current_path(fuzz::repoPath(""));
    installComputerPlayers();  // the save holds their memory too
  }
  ~WalkSurroundings() {
    computerPlayerHooks() = hooks_;
    fs::current_path(oldCwd_);
    if (oldXdg_.empty())
      unsetenv("XDG_DATA_HOME");
    else
      setenv("XDG_DATA_HOME", oldXdg_.c_str(), 1);
  }
  const fs::path& scratch() const { return scratch_.path(); }

 private:
  fuzz::ScratchFolder scratch_;
  fs::path oldCwd_ = fs::current_path();
  std::string oldXdg_;
  sComputerPlayerHooks hooks_ = computerPlayerHooks();
};

using SaveBytes = std::map<std::string, std::string>;

SaveBytes bytesOfFolder(const fs::path& folder) {
  SaveBytes out;
  for (const auto& e : fs::directory_iterator(folder)) {
    std::string bytes;
    vsk::readWholeFile(e.path(), bytes);
    out[e.path().filename().string()] = bytes;
  }
  return out;
}

// The bundled scenario played by the computer for some impulses, so that
// fleets, convoys, the computer players' lists and their memory hold
// records; played once a process (inside WalkSurroundings).
constexpr int kPlayedImpulses = 4;

const SaveBytes& playedSave(const fs::path& scratch) {
  static const SaveBytes files = [&] {
    const fs::path folder = scratch / "played";
    sSimOptions options;
    options.scenario = fuzz::repoPath("data/scenarios/Europe1939");
    options.impulses = kPlayedImpulses;
    options.seed = 3;
    options.installEvents = &installEvents;
    cGra* live = nullptr;
    bool saved = false;
    options.onGameLoaded = [&](cGra& game) { live = &game; };
    options.afterImpulse = [&](int impulse, const cGra&) {
      if (impulse == kPlayedImpulses) saved = live->saver->saveAll(folder);
    };
    const sSimResult result = runSimulation(options);
    EXPECT_TRUE(result.ok) << vsk::toUtf8(result.error);
    EXPECT_TRUE(saved);
    return saved ? bytesOfFolder(folder) : SaveBytes{};
  }();
  return files;
}

// A text file of the save as lines and fields. A record is a line of
// ';'-separated fields (a trailing ';' ends the last one); a line of an INI
// file is "key = value", its one field the value. Comments, sections and
// empty lines are no records. The records of cities.csv start with the
// city's name, not with a key: their kinds are the cities' types.
class RecordFile {
 public:
  RecordFile(const std::string& name, const std::string& bytes)
      : ini_(name.ends_with(".ini")), named_(name == "cities.csv") {
    utf16_ = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
    const std::string text = utf16_ ? vsk::toUtf8(vsk::fromUtf16le(bytes.substr(2))) : bytes;
    std::string section;
    for (std::size_t at = 0;;) {
      const std::size_t lf = text.find('\n', at);
      lines_.push_back(split(text.substr(at, lf == std::string::npos ? std::string::npos : lf - at), section));
      if (lf == std::string::npos) break;
      at = lf + 1;
    }
  }

  std::size_t lineCount() const { return lines_.size(); }
  // The fields of line i (0-based); none for a line that is no record.
  std::size_t fieldCount(std::size_t i) const { return lines_[i].fields.size(); }
  const std::string& field(std::size_t i, std::size_t k) const { return lines_[i].fields[k]; }
  // What a record's line is: in an INI file its key; in a file of keyed
  // lines (a first field that is a word) the word; in cities.csv the city's
  // type; else its field count.
  const std::string& kind(std::size_t i) const { return lines_[i].kind; }
  // Whether line i's kind is its first field, a key.
  bool keyed(std::size_t i) const { return lines_[i].keyed; }

  // The file with the given lines changed: line -> (field, value) each.
  using Changes = std::map<std::size_t, std::map<std::size_t, std::string>>;
  std::string with(const Changes& changes) const {
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (i) text += '\n';
      const Line& l = lines_[i];
      const auto change = changes.find(i);
      if (change == changes.end()) {
        text += l.raw;
        continue;
      }
      text += l.head;
      for (std::size_t j = 0; j < l.fields.size(); ++j) {
        if (j) text += ';';
        const auto value = change->second.find(j);
        text += value != change->second.end() ? value->second : l.fields[j];
      }
      text += l.tail;
    }
    return utf16_ ? "\xFF\xFE" + vsk::toUtf16le(vsk::fromUtf8(text)) : text;
  }

 private:
  struct Line {
    std::string raw, head, tail, kind;
    bool keyed = false;
    std::vector<std::string> fields;
  };

  // `section` is the INI section the line stands in ("Save/"), kept as the
  // lines are read.
  Line split(const std::string& raw, std::string& section) const {
    Line l;
    l.raw = raw;
    std::string body = raw;
    if (!body.empty() && body.back() == '\r') {
      body.pop_back();
      l.tail = "\r";
    }
    if (ini_ && !body.empty() && body[0] == '[') section = body.substr(1, body.find(']') - 1) + "/";
    if (body.empty() || body[0] == '#' || body[0] == '[' || (ini_ && body[0] == ';')) return l;
    if (ini_) {
      const std::size_t eq = body.find('=');
      if (eq == std::string::npos) return l;
      std::size_t value = eq + 1;
      while (value < body.size() && body[value] == ' ') ++value;
      std::string key = body.substr(0, eq);
      while (!key.empty() && key.back() == ' ') key.pop_back();
      l.head = body.substr(0, value);
      l.fields.push_back(body.substr(value));
      l.kind = section + key;
      return l;
    }
    if (body.find(';') == std::string::npos) return l;
    if (body.back() == ';') {
      body.pop_back();
      l.tail = ";" + l.tail;
    }
    for (std::size_t from = 0;;) {
      const std::size_t at = body.find(';', from);
      l.fields.push_back(body.substr(from, at == std::string::npos ? std::string::npos : at - from));
      if (at == std::string::npos) break;
      from = at + 1;
    }
    const std::string& first = l.fields[0];
    const bool word = !first.empty() && std::all_of(first.begin(), first.end(), [](char c) {
      return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
    });
    l.keyed = word && !named_;
    if (named_ && l.fields.size() > 3)
      l.kind = "type " + l.fields[3];
    else
      l.kind = l.keyed ? first : std::to_string(l.fields.size()) + " fields";
    return l;
  }

  bool ini_;
  bool named_;
  bool utf16_ = false;
  std::vector<Line> lines_;
};

// The 1-based line a message names ("line 5"), 0 when it names none.
std::size_t namedLine(const std::string& message) {
  static const std::regex line("line (\\d{1,9})");
  std::smatch m;
  return std::regex_search(message, m, line) ? std::stoul(m[1].str()) : 0;
}

// The file a message names before "line N" ("naval_units.csv line 4"), empty
// when none.
std::string fileBeforeLine(const std::string& message) {
  static const std::regex named("([A-Za-z_]+\\.(csv|txt|ini)) line \\d");
  std::smatch m;
  return std::regex_search(message, m, named) ? m[1].str() : std::string();
}

// One value for one field of the records of one kind.
struct WalkCase {
  std::string kind;
  std::size_t field;
  std::string value;
  // The cases that failed in company are halved until the one that fails
  // shows: the cases of a batch (numbered from 1) are loaded together, and a
  // case of a batch of one is loaded by itself.
  std::size_t batch = 0;
  bool alone = false;  // loaded by itself: it failed in a batch of one
};

std::string shownCase(const WalkCase& c) {
  return "field " + std::to_string(c.field + 1) + " of \"" + c.kind + "\" set to \"" + c.value + "\"";
}

bool leanWalkFile(const std::string& file) {
  static const std::set<std::string> lean = {"countries.csv", "cities.csv",  "land_units.csv",  "air_units.csv",
                                             "fleets.csv",    "ai_data.csv", "shown_ships.csv"};
  return lean.count(file) > 0;
}

class WalkSavedRecord : public ::testing::TestWithParam<const char*> {};

// Each load changes one field of many records, each changed record a case of
// its own (a field of a kind of record and a value), so that a refusal, which
// names its line, settles the case of that line, and a load that is taken
// settles all of them with one save, load and save. A case is tried on every
// record of its kind that a load has free. What fails in company is tried
// again in halves, down to a case alone, and only alone is it a failure.
TEST_P(WalkSavedRecord, EveryFieldOfEveryRecordIsRefusedNamingItsLineOrLoadsBackTheSame) {
  WalkSurroundings around;
  const SaveBytes& played = playedSave(around.scratch());
  // "file" walks every field; "file@lo-hi" the fields lo to hi (from 1) of
  // each kind, the walk of a costly file split into tests run side by side.
  const std::string param = GetParam();
  const std::size_t at = param.find('@');
  const std::string file = param.substr(0, at);
  std::size_t firstField = 0, lastField = SIZE_MAX;
  if (at != std::string::npos) {
    const std::size_t dash = param.find('-', at);
    firstField = std::stoul(param.substr(at + 1, dash - at - 1)) - 1;
    lastField = std::stoul(param.substr(dash + 1)) - 1;
  }
  ASSERT_TRUE(played.count(file)) << file << " is not in the played game's save";
  const fs::path save = around.scratch() / "save", again = around.scratch() / "again",
                 back = around.scratch() / "back";
  fs::create_directories(save);
  for (const auto& [name, bytes] : played) std::ofstream(save / name, std::ios::binary) << bytes;
  const RecordFile records(file, played.at(file));

  std::map<std::string, std::vector<std::size_t>> linesOfKind;
  std::map<std::string, std::size_t> widthOfKind;
  for (std::size_t i = 0; i < records.lineCount(); ++i)
    if (records.fieldCount(i)) {
      linesOfKind[records.kind(i)].push_back(i);
      widthOfKind[records.kind(i)] = std::max(widthOfKind[records.kind(i)], records.fieldCount(i));
    }
  // (The game played holds no airship attack and no hex seen for a while:
  // those two files are not listed below.)
  if (linesOfKind.empty()) GTEST_SKIP() << file << " holds no record in the played game";
  std::vector<WalkCase> pending;
  std::set<std::string> tried;  // kind, field and value of every case queued
  const auto queue = [&](const std::string& kind, std::size_t field, const std::string& value) {
    if (tried.insert(kind + '\n' + std::to_string(field) + '\n' + value).second)
      pending.push_back({kind, field, value});
  };
  // A list (a keyed line of many values, as the computer player's targets)
  // holds entries of one kind: its first entries and its last are walked.
  constexpr std::size_t kListEntriesWalked = 6;
  // The files of many records, or whose loads cost the most, take the values
  // that reach the most faults: both ends of an int, no number and nothing;
  // the ranges their messages give add their ends below.
  const std::vector<const char*> values =
      leanWalkFile(file) ? std::vector<const char*>{"-2147483648", "2147483647", "x", ""}
                         : std::vector<const char*>{"-2147483648", "2147483647", "0", "-1", "99999999999999999999", "x", ""};
  // In a lean file of keyed lines the key is read alike whichever it is
  // (one the reader does not know refuses the line): it is walked on the
  // lines of the file's first two keys.
  std::set<std::string> keys, keysWalked;
  for (std::size_t i = 0; i < records.lineCount(); ++i)
    if (records.fieldCount(i) && records.keyed(i)) {
      keys.insert(records.kind(i));
      if (keysWalked.size() < 2) keysWalked.insert(records.kind(i));
    }
  for (const auto& [kind, width] : widthOfKind)
    for (std::size_t k = firstField; k < width && k <= lastField; ++k) {
      const bool keyed = keys.count(kind) > 0;
      if (k == 0 && keyed && leanWalkFile(file) && !keysWalked.count(kind)) continue;
      if (!keyed || k < kListEntriesWalked || k + 1 == width)
        for (const char* value : values) queue(kind, k, value);
    }
  // The cases a range given in a message adds: its ends and beyond them.
  // An end may be written as a real ("0..1e+06"); ends beyond what any
  // field of the save holds add nothing.
  const auto queueRangeEdges = [&](const std::string& message, const WalkCase& c) {
    static const std::regex range("(-?\\d{1,12}(?:\\.\\d{1,12})?(?:e[-+]?\\d{1,3})?)\\.\\."
                                  "(-?\\d{1,12}(?:\\.\\d{1,12})?(?:e[-+]?\\d{1,3})?)");
    for (std::sregex_iterator it(message.begin(), message.end(), range), end; it != end; ++it) {
      const double lo = std::stod((*it)[1].str()), hi = std::stod((*it)[2].str());
      if (std::abs(lo) > 1e15 || std::abs(hi) > 1e15) continue;
      const long long l = std::llround(lo), h = std::llround(hi);
      for (long long v : {l - 1, l, h, h + 1}) queue(c.kind, c.field, std::to_string(v));
    }
  };

  const auto fixedClock = [] { return std::chrono::system_clock::from_time_t(1800000000); };
  vsk::FatalErrorsThrow throws;
  vsk::setLogSink(&keepWalkLogLine);
  int loads = 0, refused = 0, refusedElsewhere = 0, taken = 0;
  std::size_t batches = 0;
  bool lastTaken = false;
  const auto started = std::chrono::steady_clock::now();
  while (!pending.empty()) {
    // The load's cases, each on the free records of its kind in turn. After
    // a load that was taken, the cases left over share records (another
    // field each), since most are taken again.
    RecordFile::Changes changes;
    std::map<std::size_t, std::vector<std::size_t>> casesOfLine;
    std::vector<WalkCase> inLoad, later;
    const bool alone = pending.front().alone;
    const std::size_t batch = pending.front().batch;
    const auto changeable = [&](std::size_t line, const WalkCase& c, bool shared) {
      const auto changed = changes.find(line);
      return (changed == changes.end() || (shared && !changed->second.count(c.field))) &&
             records.fieldCount(line) > c.field &&
             records.field(line, c.field) != c.value;
    };
    const auto place = [&](std::size_t line, const WalkCase& c, std::size_t n) {
      changes[line][c.field] = c.value;
      casesOfLine[line].push_back(n);
    };
    for (const bool shared : {false, true}) {
      if (shared && (alone || !lastTaken)) break;
      std::vector<WalkCase> left = shared ? std::move(later) : std::move(pending);
      later.clear();
      for (WalkCase& c : left) {
        if ((alone && !inLoad.empty()) || c.alone != alone || c.batch != batch) {
          later.push_back(c);
          continue;
        }
        bool placed = false;
        for (std::size_t line : linesOfKind[c.kind])
          if (changeable(line, c, shared)) {
            place(line, c, inLoad.size());
            placed = true;
            if (!alone) break;  // one record each first; the rest below
          }
        if (placed) inLoad.push_back(c);
        else if (std::none_of(linesOfKind[c.kind].begin(), linesOfKind[c.kind].end(), [&](std::size_t line) {
                   return records.fieldCount(line) > c.field && records.field(line, c.field) != c.value;
                 }))
          continue;  // every record holds the value already
        else
          later.push_back(c);
      }
    }
    for (bool more = !alone; more;) {
      more = false;
      for (std::size_t n = 0; n < inLoad.size(); ++n)
        for (std::size_t line : linesOfKind[inLoad[n].kind])
          if (changeable(line, inLoad[n], false)) {
            place(line, inLoad[n], n);
            more = true;
            break;
          }
    }
    pending = std::move(later);
    if (inLoad.empty()) continue;

    std::ofstream(save / file, std::ios::binary | std::ios::trunc) << records.with(changes);
    // Cases that fail in company go back in two batches, a case of a batch
    // of one to be tried alone; alone, it fails.
    const auto failed = [&](const std::string& why) {
      if (alone) {
        ADD_FAILURE() << file << " " << shownCase(inLoad.front()) << ": " << why;
        return;
      }
      if (inLoad.size() == 1) {
        inLoad.front().alone = true;
        pending.push_back(inLoad.front());
        return;
      }
      const std::size_t half = inLoad.size() / 2;
      for (std::size_t n = 0; n < inLoad.size(); ++n) {
        WalkCase c = inLoad[n];
        c.batch = batches + (n < half ? 1 : 2);
        pending.push_back(c);
      }
      batches += 2;
    };
    walkLog().clear();
    std::unique_ptr<cGra> game;
    ++loads;
    try {
      game.reset(loadGame({save, load_mode::kSavedGame}, &installEvents));
    } catch (const vsk::FatalError& e) {
      ++refused;
      const std::string message = vsk::toUtf8(e.message());
      const std::size_t line = namedLine(message);
      // A record that refers to the changed one may be where the damage
      // shows (a ship of another country than its fleet's): a refusal naming
      // that record's file and line settles a case tried alone.
      if (message.find(file) == std::string::npos && line && played.count(fileBeforeLine(message))) {
        if (!alone) {
          failed("");
        } else {
          ++refusedElsewhere;
          std::printf("%s %s: refused at %s\n", file.c_str(), shownCase(inLoad.front()).c_str(), message.c_str());
        }
        continue;
      }
      if (message.find(file) == std::string::npos || !line || !casesOfLine.count(line - 1)) {
        failed("the refusal names no changed line of the file: " + message);
        continue;
      }
      // The case of the line is settled; the others are tried again. A line
      // of several cases settles none: they are tried one a record.
      const std::vector<std::size_t>& ofLine = casesOfLine.at(line - 1);
      const std::size_t settled = ofLine.size() == 1 ? ofLine.front() : inLoad.size();
      if (settled < inLoad.size()) queueRangeEdges(message, inLoad[settled]);
      for (std::size_t n = 0; n < inLoad.size(); ++n)
        if (n != settled) pending.insert(pending.begin(), inLoad[n]);
      lastTaken = false;
      continue;
    }
    ++taken;
    lastTaken = true;
    for (const std::wstring& logged : walkLog()) {
      const std::string text = vsk::toUtf8(logged);
      const std::size_t line = namedLine(text);
      if (text.find(file) != std::string::npos && casesOfLine.count(line - 1))
        for (std::size_t n : casesOfLine.at(line - 1)) queueRangeEdges(text, inLoad[n]);
    }
    game->saver->clock = fixedClock;
    if (!game->saver->saveAll(again)) {
      failed("the read-back refused: " + vsk::toUtf8(game->saver->failure()));
      continue;
    }
    game.reset();
    try {
      ++loads;
      game.reset(loadGame({again, load_mode::kSavedGame}, &installEvents));
    } catch (const vsk::FatalError& e) {
      failed("its own save is refused: " + vsk::toUtf8(e.message()));
      continue;
    }
    game->saver->clock = fixedClock;
    game->saver->readBackEachSave = false;  // read back just now
    ASSERT_TRUE(game->saver->saveAll(back));
    game.reset();
    const SaveBytes first = bytesOfFolder(again), second = bytesOfFolder(back);
    std::string differ;
    for (const auto& [name, bytes] : first) {
      const auto other = second.find(name);
      if (other == second.end() || other->second != bytes) differ += " " + name;
    }
    if (!differ.empty()) failed("a load and a save change" + differ);
  }
  vsk::setLogSink(nullptr);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%s: %zu kinds of record, %zu cases, %d loads (%d refused, %d of them in a file referring to it, %d "
              "taken) in %.1f s\n",
              param.c_str(), linesOfKind.size(), tried.size(), loads, refused, refusedElsewhere, taken, seconds);
}

INSTANTIATE_TEST_SUITE_P(
    SaveSet, WalkSavedRecord,
    // ai_data.csv, whose loads cost the most, is walked in two tests: its keys and first values, the rest.
    ::testing::Values("Info.ini", "consts_Germany.ini", "countries.csv", "relations.csv", "losses.csv",
                      "commanders.csv", "air_units.csv", "naval_units.csv", "fleets.csv", "convoys.csv",
                      "sea_nodes.csv", "unit_names.csv", "flags.txt", "auto_events.csv", "cities_supply_info.csv",
                      "cities.csv", "land_units.csv", "ai_data.csv@1-2", "ai_data.csv@3-99",
                      "cities_convoy_info.csv", "PlayerDefinedPlaces.txt", "topography.csv", "cities_diagram.csv",
                      "rail_topography.csv", "shown_ships.csv", "convoy_passages.csv", "ai_memory.csv"),
    [](const ::testing::TestParamInfo<const char*>& info) {
      std::string name;
      for (const char* p = info.param; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

}  // namespace
