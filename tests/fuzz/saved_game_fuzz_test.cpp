// The whole loader over a saved game's folder: each file of the save set in
// turn is cut short and mutated while the others stay as saved. A load may
// only end with a game that holds every invariant, or with a fatal data error
// (a file a save always holds is required: its absence is one too).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/country_ai.h"
#include "core/paths.h"
#include "core/text.h"
#include "events/events.h"
#include "fuzz/harness.h"
#include "core/fatal.h"
#include "game/ai_thread.h"
#include "game/gra.h"
#include "game/reports.h"
#include "game/save/saver.h"

namespace {

namespace fs = std::filesystem;

// A saved game of the bundled scenario in a scratch folder. The working
// folder is the source tree while it lives (the rules, sea edges and events
// come from there); the user folder lies in the scratch folder.
class SavedGame {
 public:
  SavedGame() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    oldXdg_ = xdg ? xdg : "";
    setenv("XDG_DATA_HOME", (scratch_.path() / "home").c_str(), 1);
    fs::current_path(fuzz::repoPath(""));
    vsk::FatalErrorsThrow throws;
    std::unique_ptr<cGra> game(
        loadGame({fuzz::repoPath("data/scenarios/Europe1939"), load_mode::kNewGame}, &installEvents));
    fs::create_directories(folder());
    // One report, so that reports.dat holds a record to damage.
    sReport report;
    report.type = sReport::kEventOutcome;
    report.year = 1939;
    report.month = 9;
    report.day = 1;
    report.turn = 1;
    report.country = 1;
    report.text = L"The war begins";
    game->getReports().appendStamped(report);
    EXPECT_TRUE(game->saver->saveAll(folder()));
  }
  ~SavedGame() {
    fs::current_path(oldCwd_);
    if (oldXdg_.empty())
      unsetenv("XDG_DATA_HOME");
    else
      setenv("XDG_DATA_HOME", oldXdg_.c_str(), 1);
  }
  fs::path folder() const { return scratch_.path() / "save"; }

 private:
  fuzz::ScratchFolder scratch_;
  fs::path oldCwd_ = fs::current_path();
  std::string oldXdg_;
};

// A load the loader accepted holds every invariant (the loader enforces them;
// this repeats the check on the finished game).
bool loadSaved(const fs::path& folder) {
  std::unique_ptr<cGra> game(loadGame({folder, load_mode::kSavedGame}, &installEvents));
  std::vector<std::wstring> problems;
  if (!game->checkInvariants(problems)) ADD_FAILURE() << "accepted, yet " << vsk::toUtf8(problems[0]);
  return true;
}

class FuzzSavedGame : public ::testing::TestWithParam<const char*> {};

TEST_P(FuzzSavedGame, EachFileDamagedInTurn) {
  SavedGame save;
  const std::string file = GetParam();
  std::string valid;
  ASSERT_TRUE(vsk::readWholeFile(save.folder() / file, valid)) << file;
  fuzz::Options o;
  o.seed = std::hash<std::string>()(file);
  o.kind = file.ends_with(".dat") ? fuzz::Kind::Binary : fuzz::Kind::Text;
  // A whole load each: a few cuts and mutations per file, more with
  // VSK_FUZZ_SCALE.
  o.mutations = 10;
  o.denseCuts = 2;
  o.maxCuts = 4;
  o.refusalLogs = false;
  fuzz::run("saved_" + file, valid, o, [&](const std::string& bytes) {
    std::ofstream(save.folder() / file, std::ios::binary | std::ios::trunc) << bytes;
    return loadSaved(save.folder());
  });
}

INSTANTIATE_TEST_SUITE_P(SaveSet, FuzzSavedGame,
                         ::testing::Values("Info.ini", "countries.csv", "relations.csv", "losses.csv", "cities.csv",
                                           "commanders.csv", "land_units.csv", "air_units.csv", "naval_units.csv",
                                           "fleets.csv", "convoys.csv", "unit_names.csv", "flags.txt", "ai_data.csv",
                                           "auto_events.csv", "cities_supply_info.csv", "temporary_visible.csv",
                                           "PlayerDefinedPlaces.txt", "reports.dat", "cmplosses.dat", "fow.dat",
                                           "cities_convoy_info.csv", "airship_attacks.csv", "consts_Germany.ini",
                                           "topography.csv", "sea_nodes.csv", "cities_diagram.csv",
                                           "rail_topography.csv", "shown_ships.csv", "convoy_passages.csv"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           for (const char* p = info.param; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

}  // namespace

namespace {
std::vector<std::wstring> g_damagedLog;
void keepDamagedLine(std::wstring_view line) { g_damagedLog.emplace_back(line); }
}  // namespace

// Damage that once loaded without a word: a file cut short, a flipped bit in
// a report's date, a day no calendar has (Info.ini's start day, a report's). The load goes on (or ends), and a
// warning or an error names the file.
TEST(DamagedSave, WhatIsRepairedOrSkippedIsNamed) {
  SavedGame save;
  struct Case {
    const char* file;
    std::function<std::string(std::string)> damage;
    const wchar_t* named;
  };
  const auto cutInHalf = [](std::string bytes) { return bytes.substr(0, bytes.size() / 2); };
  const Case cases[] = {
      {"losses.csv", cutInHalf, L"losses.csv"},
      {"topography.csv", cutInHalf, L"topography.csv"},
      {"unit_names.csv", cutInHalf, L"unit_names.csv"},
      // The month of the first report (after the tag, the count, the type
      // and the year) with its top bit set.
      {"reports.dat",
       [](std::string bytes) {
         constexpr size_t kMonth = 5 + 4 + 4 + 4 + 3;
         if (bytes.size() > kMonth) bytes.replace(kMonth, 1, 1, static_cast<char>(bytes[kMonth] ^ 0x80));
         return bytes;
       },
       L"reports.dat: report 1: the month is"},
      {"Info.ini",
       [](std::string bytes) {
         const auto at = bytes.find("GameDay = ");
         return bytes.substr(0, at) + "GameDay = -1" + bytes.substr(bytes.find('\r', at));
       },
       L"Info.ini: Save/GameDay is -1 in"},
      // The first report dated 30 February: one date check for every dated
      // field of a save.
      {"reports.dat",
       [](std::string bytes) {
         constexpr size_t kMonth = 5 + 4 + 4 + 4, kDay = kMonth + 4;
         if (bytes.size() > kDay + 4) {
           bytes.replace(kMonth, 4, std::string("\x02\0\0\0", 4));
           bytes.replace(kDay, 4, std::string("\x1E\0\0\0", 4));
         }
         return bytes;
       },
       L"reports.dat: report 1 is dated 30.2."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string valid;
    ASSERT_TRUE(vsk::readWholeFile(save.folder() / c.file, valid));
    std::ofstream(save.folder() / c.file, std::ios::binary | std::ios::trunc) << c.damage(valid);
    g_damagedLog.clear();
    vsk::setLogSink(&keepDamagedLine);
    try {
      vsk::FatalErrorsThrow throws;
      loadSaved(save.folder());
    } catch (const vsk::FatalError& e) {
      g_damagedLog.push_back(e.message());
    }
    vsk::setLogSink(nullptr);
    const bool named = std::any_of(g_damagedLog.begin(), g_damagedLog.end(), [&](const std::wstring& line) {
      return line.find(c.named) != std::wstring::npos &&
             (line.find(L"WARNING") != std::wstring::npos || line.find(L"ERROR") != std::wstring::npos);
    });
    EXPECT_TRUE(named);
    std::ofstream(save.folder() / c.file, std::ios::binary | std::ios::trunc) << valid;
  }
}

namespace {

// The log lines of a load, counted; the lines themselves kept to name a
// failure.
std::vector<std::wstring> g_boundedLog;
void keepBoundedLine(std::wstring_view line) { g_boundedLog.emplace_back(line); }

std::size_t loadCountingLines(const fs::path& folder) {
  g_boundedLog.clear();
  vsk::setLogSink(&keepBoundedLine);
  try {
    vsk::FatalErrorsThrow throws;
    std::unique_ptr<cGra> game(loadGame({folder, load_mode::kSavedGame}, &installEvents));
  } catch (const vsk::FatalError& e) {
    g_boundedLog.push_back(e.message());
  }
  vsk::setLogSink(nullptr);
  return g_boundedLog.size();
}

// The record a damaged copy repeats: the file's last line that is neither
// empty, a comment nor an INI section.
std::wstring lastRecord(const std::vector<std::wstring>& lines) {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (!it->empty() && it->front() != L'#' && it->front() != L'[') return *it;
  return L"x";
}

// The file with `count` bad records added in one of two shapes: copies of
// its last record each under a new first field (a new ID, a new event, a new
// key); or, in turn, its last record cut to its first field and a line that
// is no record at all. A binary file gets copies of its last bytes, or junk.
enum class BadRecords { kRenumberedCopies, kCutRecordsAndJunk };

std::string withBadRecords(const std::string& bytes, BadRecords shape, int count) {
  const bool utf16 = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
  if (!utf16 && bytes.find('\0') != std::string::npos) {
    std::string out = bytes;
    const std::string tail = shape == BadRecords::kRenumberedCopies
                                 ? bytes.substr(bytes.size() - std::min<std::size_t>(bytes.size(), 16))
                                 : std::string("x\r\n");
    for (int i = 0; i < count; ++i) out += tail;
    return out;
  }
  const std::wstring text = utf16 ? vsk::fromUtf16le(bytes.substr(2)) : vsk::fromUtf8(bytes);
  std::vector<std::wstring> lines;
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = text.find(L'\n', at);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(at, end - at);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  const std::wstring record = lastRecord(lines);
  const std::size_t semicolon = record.find(L';');
  std::wstring out = text;
  for (int i = 0; i < count; ++i) {
    out += L"\r\n";
    if (shape == BadRecords::kRenumberedCopies)
      out += std::to_wstring(100000 + i) + (semicolon == std::wstring::npos ? L"" : record.substr(semicolon));
    else
      out += i % 2 ? L"x" : record.substr(0, semicolon);
  }
  return utf16 ? "\xFF\xFE" + vsk::toUtf16le(out) : vsk::toUtf8(out);
}

// Every file a save writes, each given many bad records in turn, costs a
// handful of log lines, not one a record: the list of files is what the
// saver wrote, so a file added to the save set is covered by itself. The
// cost of the test is its whole loads (two a file); 5,000 records a load
// keep each short under the sanitizers while a line for every record, or
// for one in a hundred, would still show.
TEST(DamagedSave, ManyBadRecordsInAnyFileWriteAHandfulOfLines) {
  constexpr int kRecords = 5000;
  constexpr std::size_t kMoreLines = 20;
  const sComputerPlayerHooks hooks = computerPlayerHooks();
  installComputerPlayers();  // the save holds their memory too
  {
    SavedGame save;
    const std::size_t validLines = loadCountingLines(save.folder());
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(save.folder())) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    EXPECT_GE(files.size(), 30u);
    for (const fs::path& path : files) {
      std::string valid;
      ASSERT_TRUE(vsk::readWholeFile(path, valid)) << path;
      for (const BadRecords shape : {BadRecords::kRenumberedCopies, BadRecords::kCutRecordsAndJunk}) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << withBadRecords(valid, shape, kRecords);
        const std::size_t lines = loadCountingLines(save.folder());
        EXPECT_LE(lines, validLines + kMoreLines)
            << path.filename() << (shape == BadRecords::kRenumberedCopies ? ", renumbered copies: " : ", cut records: ")
            << vsk::toUtf8(g_boundedLog[lines / 2]);
      }
      std::ofstream(path, std::ios::binary | std::ios::trunc) << valid;
    }
  }
  computerPlayerHooks() = hooks;
}

}  // namespace
