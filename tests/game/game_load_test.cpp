// Loading a whole game from the bundled scenario, saving it and loading the
// save again; the named and PBEM saves with their folders; the start of a
// loaded game.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <functional>
#include <map>
#include <limits>
#include <type_traits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <atomic>
#include <fstream>
#include <future>
#include <mutex>
#include <set>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/delays.h"
#include "core/ini.h"
#include "core/text.h"
#include "core/paths.h"
#include "core/save_folder.h"
#include "core/services.h"
#include "core/test_files.h"
#include "core/textbase.h"
#include "game/ai_thread.h"
#include "game/pbem_data.h"
#include "game/save/save_door.h"
#include "game/save/saver.h"
#include "game/temp.h"
#include "game_fixture.h"
#include "game/reports.h"
#include "support/english_texts.h"
#include "support/europe1939.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/strategic_moves.h"

namespace {

namespace fs = std::filesystem;
using vsk::test::EditableScenario;
using vsk::test::LogCapture;
using vsk::test::RecordingPresentation;

// A copy of the bundled scenario in a temporary folder, with unit files where
// the scenario has none; the working folder is the source tree (the rules,
// sea edges and flying-text looks come from there) while it lives, and the
// user folder lies in the temporary folder.
struct ScenarioCopy : EditableScenario {
  LogCapture log;
  RecordingPresentation screen;
  vsk::FatalErrorsThrow throws;

  ScenarioCopy() {
    const std::pair<const char*, const char*> unitFiles[] = {
        {"land_units.csv", "#Land units\r\n#ID"},
        {"air_units.csv", "#Air units\r\n#ID\r\n#On map\r\n#In reserve"},
        {"naval_units.csv", "#Naval units\r\n#ID\r\n#On map\r\n#In reserve"},
        {"unit_names.csv", "# names"}};
    for (const auto& [name, text] : unitFiles)
      if (!fs::exists(scenario / name)) writeFile(scenario / name, text);
  }

  // Two land units of the scenario's first country: one on a hex, one in the
  // reserve; and an air unit on a hex.
  void addUnits(const std::string& second = "2;Reserve;1;-1;-1;0;1;80;0;0;0;-1;-1;0;-1;-1;1;0;0;0;-1;-1;-1;-1;3;0;4;"
                                            "-1;0;0;-1;-1;0;0;0;0;") {
    writeFile(scenario / "land_units.csv",
              "#Land units\r\n#ID\r\n1;Rifles;1;23;34;0;2;90;5;0;0;-1;-1;5;-1;-1;0;0.5;0;0;-1;-1;-1;-1;3;0;4;-1;0;0;-1;"
              "-1;0;0;10;0.25;\r\n" +
                  second);
    writeFile(scenario / "air_units.csv",
              "#Air units\r\n#ID\r\n#On map\r\n4;JG 1;1;25;34;20;2;8;-1;0;0;-1;-1;3;3;0;0;1;0;0;\r\n#In reserve");
    // No ships: the scenario's own navies would only add to the counters.
    writeFile(scenario / "naval_units.csv", "#Naval units\r\n#ID\r\n#On map\r\n#In reserve");
    writeFile(scenario / "fleets.csv", "#Fleets\r\n#ID");
    writeFile(scenario / "convoys.csv", kConvoys);
  }

  // A British PP convoy from Portsmouth (sea node 37) to Gibraltar (47).
  static constexpr const char* kConvoys =
      "#Convoys\r\n#ID;Owner ID;Type [0=supplies 1=PP];Value (PP amount);Departure port ID;Destination port ID;"
      "\r\n5;1;1;10;37;47;";

  std::unique_ptr<cGra> load(const fs::path& folder, int mode) { return std::unique_ptr<cGra>(loadGame({folder, mode})); }
};

std::vector<std::string> fileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The file's bytes, or "<none>".
std::string bytesOf(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(file, ec)) ? readFile(file) : std::string("<none>");
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> folderBytes(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const std::string& name : fileNames(folder)) out[name] = bytesOf(folder / name);
  return out;
}

std::chrono::system_clock::time_point fixedClock() { return std::chrono::system_clock::from_time_t(1800000000); }

// A new game of the bundled scenario starts on turn 1 of its start day (the
// loader's first end of impulse brings it there), and a save carries the
// date its player saw, which the saved-game lists show; "Save/Date" is the
// save's own clock.
TEST(SavedGameList, TheGameStartsOnTheScenarioDayAndASaveCarriesTheDateShown) {
  ScenarioCopy s;
  s.addUnits();
  auto game = s.load(s.scenario, load_mode::kNewGame);
  EXPECT_EQ(game->turnCounter, 1);
  EXPECT_EQ(game->turnCounter + game->turnsLeft, 229);
  EXPECT_EQ(game->date.impulse(), 1);
  EXPECT_EQ(game->date.month(), 9);
  EXPECT_EQ(game->date.year(), 1939);
  game->saver->clock = fixedClock;

  const struct {
    int turn, impulse, month;
    const char* shown;  // day, month, year
  } cases[] = {
      {1, 1, 9, "3 9 1939"},    // the first turn: the scenario's day
      {3, 3, 9, "16 9 1939"},   // then the impulse's own day (4 in September: 1, 9, 16, 24)
      {6, 2, 10, "11 10 1939"},  // October has 3: 1, 11, 21
  };
  std::tm local{};
  const std::time_t t = std::chrono::system_clock::to_time_t(fixedClock());
  localtime_r(&t, &local);
  char clock[32];
  std::snprintf(clock, sizeof clock, "%02d.%02d.%02d %02d:%02d", local.tm_year % 100, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    game->turnCounter = c.turn;
    game->date.set(c.impulse, c.month, 1939);
    const fs::path folder = s.dir.path() / ("T" + std::to_string(c.turn));
    fs::create_directories(folder);
    ASSERT_TRUE(game->saver->saveAll(folder));
    cIniFile info;
    ASSERT_TRUE(info.load(vsk::widePath(folder / "Info.ini")));
    EXPECT_EQ(std::to_string(info.getInteger("Save/GameDayDisplayed", 0)) + " " +
                  std::to_string(info.getInteger("Save/GameMonthDisplayed", 0)) + " " +
                  std::to_string(info.getInteger("Save/GameYearDisplayed", 0)),
              c.shown);
    EXPECT_EQ(info.getInteger("Save/Turn", 0), c.turn);
    EXPECT_EQ(vsk::toUtf8(info.getString("Save/Date", L"")), clock);
  }
}

// The lists show a save's time year first; "Save/Date" comes from someone
// else's file, so a text of any other form is shown as it stands.
TEST(SavedGameList, TheSaveTimeReadsYearFirstOrAsItStands) {
  const struct {
    const wchar_t *stored, *shown;
  } cases[] = {
      {L"26.12.16 17:32", L"2026-12-16 17:32"},
      {L"00.01.01 00:00", L"2000-01-01 00:00"},
      {L"26.13.16 17:32", L"26.13.16 17:32"},  // no month 13
      {L"26.12.00 17:32", L"26.12.00 17:32"},  // no day 0
      {L"26.12.16 24:00", L"26.12.16 24:00"},
      {L"26.12.16 17:3", L"26.12.16 17:3"},
      {L"26.12.16 17:321", L"26.12.16 17:321"},
      {L"26-12-16 17:32", L"26-12-16 17:32"},
      {L"2a.12.16 17:32", L"2a.12.16 17:32"},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(shownSaveTime(c.stored), c.shown) << vsk::toUtf8(c.stored);
}

TEST(GameLoad, ScenarioSaveReloadSaveIsByteForByte) {
  ScenarioCopy s;
  s.addUnits();
  const fs::path a = s.dir.path() / "A", b = s.dir.path() / "B";
  fs::create_directories(a);
  fs::create_directories(b);
  {
    auto game = s.load(s.scenario, load_mode::kNewGame);
    EXPECT_EQ(game->getGameState(), game_state::kLoaded);
    EXPECT_EQ(game->landUnits.size(), 1u);
    EXPECT_EQ(game->reservePool.size(), 1u);
    EXPECT_EQ(game->airUnits.size(), 1u);
    EXPECT_EQ(game->landUnitIdCounter, 3);
    EXPECT_EQ(game->airUnitIdCounter, 5);
    EXPECT_EQ(game->navalUnitIdCounter, 1);
    EXPECT_EQ(game->convoyIdCounter, 6);
    // One place per country for its computer player (the players come
    // with the computer-opponent library, which this program does not link).
    ASSERT_EQ(game->countryAIs.size(), game->countries.size());
    ASSERT_EQ(game->convoys->getConvoys(1).size(), 1u);
    const cKonwoj& convoy = *game->convoys->getConvoys(1).front();
    EXPECT_EQ(convoy.id, 5);
    EXPECT_EQ(convoy.type, 1);
    EXPECT_EQ(convoy.value, 10);
    ASSERT_TRUE(convoy.from && convoy.to);
    EXPECT_EQ(convoy.from->name, L"Portsmouth");
    EXPECT_EQ(convoy.to->name, L"Gibraltar");
    EXPECT_EQ(game->map->getHex(23, 34)->unit, game->landUnits.front());
    EXPECT_FALSE(game->temp.cityGroups.empty());
    game->map->saveView(2, 30, 40);
    game->eventFlags[77] = 3;
    game->saver->clock = fixedClock;
    ASSERT_TRUE(game->saver->saveAll(a));
  }
  {
    auto game = s.load(a, load_mode::kSavedGame);
    EXPECT_EQ(game->eventFlags[77], 3);
    game->saver->clock = fixedClock;
    ASSERT_TRUE(game->saver->saveAll(b));
  }
  const auto names = fileNames(a);
  EXPECT_EQ(names, fileNames(b));
  EXPECT_GE(names.size(), 24u);
  for (const std::string& name : names) EXPECT_EQ(readFile(a / name), readFile(b / name)) << name;
  EXPECT_EQ(readFile(a / "convoys.csv"), ScenarioCopy::kConvoys);
  // A saved quick game starts from the same files.
  auto quick = s.load(a, load_mode::kSavedQuickGame);
  EXPECT_EQ(quick->landUnits.size(), 1u);
  EXPECT_TRUE(s.log.contains(L"Minimap loaded"));
}

// A folder above the game whose name holds control characters is shown
// escaped in every log line that names one of its files, so that no line is
// split or turned into a terminal's command.
TEST(GameLoad, AFolderWithControlCharactersIsShownEscapedInEveryLine) {
  ScenarioCopy s;
  s.addUnits();
  const fs::path odd = s.dir.path() / "odd\nplace\x1b[2J";
  const std::wstring shown = L"odd\\nplace\\x1b[2J";
  fs::create_directories(odd);
  fs::rename(s.scenario, odd / "S");
  {
    auto game = s.load(odd / "S", load_mode::kNewGame);
    ASSERT_TRUE(game->saver->saveAll(odd / "A"));
  }
  auto game = s.load(odd / "A", load_mode::kSavedGame);
  ASSERT_TRUE(game->saver->saveAll(odd / "A"));

  std::vector<std::wstring> lines;
  {
    const std::lock_guard lock(LogCapture::mutex());
    lines = LogCapture::lines();
  }
  for (const std::wstring& line : lines) {
    EXPECT_EQ(line.find(L"odd\nplace"), std::wstring::npos) << vsk::toUtf8(vsk::escapedText(line));
    EXPECT_EQ(line.find(L'\x1b'), std::wstring::npos) << vsk::toUtf8(vsk::escapedText(line));
  }
  for (const wchar_t* opening :
       {L"Opening the cities file ", L"Opening the cities diagram ", L"Opening the countries file ",
        L"Opening the sea nodes file ", L"Opening the topography file ",
        L"Opening the relations file ", L"Opening the losses file ", L"Opening the commanders file ",
        L"Opening the fleets file ", L"Opening the convoys file ", L"Loading INI file ", L"loading_map_from_"}) {
    SCOPED_TRACE(vsk::toUtf8(opening));
    const bool named = std::any_of(lines.begin(), lines.end(), [&](const std::wstring& line) {
      return line.find(opening) != std::wstring::npos && line.find(shown) != std::wstring::npos;
    });
    EXPECT_TRUE(named);
  }
}

// The British player's convoy of production points to a French port, at a
// whole end of turn: the upkeep report says that convoys follow, the
// convoy's report ends with the treasury the info panel shows, and France
// reads of the points in its own convoy report, with its new treasury.
TEST(GameLoad, AConvoyOfProductionPointsIsInTheReportsOfBothCountries) {
  ScenarioCopy s;
  const vsk::test::EnglishTexts english;
  auto game = s.load(s.scenario, load_mode::kNewGame);
  cCountry* uk = game->getCountry(1);
  cCountry* france = nullptr;
  for (cCountry* c : game->countries)
    if (c->name == L"France") france = c;
  ASSERT_NE(uk, nullptr);
  ASSERT_NE(france, nullptr);
  uk->humanControlled = true;
  if (game->turnCounter < 1) game->turnCounter = 1;  // no reports before the first turn
  // Plymouth to Le Havre, 29 PP.
  ASSERT_GT(game->convoys->addConvoy(uk->id, cKonwoj::kProductionPoints, 29, 20, 33, 25, 37), 0);
  game->endOfImpulse(true);

  const auto reports = [&](const cCountry& c, int type) {
    std::vector<sReport> out;
    game->getReports().copyFiltered(out, c.id, type);
    return out;
  };
  const std::vector<sReport> upkeep = reports(*uk, 26);
  ASSERT_FALSE(upkeep.empty());
  EXPECT_NE(upkeep.back().text.find(L"Convoys of production points sail after the upkeep"), std::wstring::npos)
      << upkeep.back().text;
  const std::vector<sReport> sailed = reports(*uk, 24);
  ASSERT_FALSE(sailed.empty());
  const std::wstring left =
      vsk::format("United Kingdom pays 29.00 PP for the convoy and has %.2f PP left.", uk->productionPoints);
  EXPECT_TRUE(sailed.back().text.starts_with(L"Convoy of 29.00 PP from Plymouth to Le Havre\n\nResult: "))
      << sailed.back().text;
  EXPECT_NE(sailed.back().text.find(L"France collects 29.00 PP."), std::wstring::npos) << sailed.back().text;
  EXPECT_NE(sailed.back().text.find(left), std::wstring::npos) << sailed.back().text << "\n" << left;
  const std::vector<sReport> received = reports(*france, 24);
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received.back().text,
            vsk::format("The convoy sent by United Kingdom from Plymouth to Le Havre brings 29.00 PP. France has %.2f PP.",
                        france->productionPoints));
}

// The dummy country is the players' only in a PBEM game. A save never marks
// it human elsewhere (the headless driver plays it as one), and a save from
// before that loads with the computer playing it and one warning.
TEST(GameLoad, TheDummyOfANormalGameIsTheComputers) {
  ScenarioCopy s;
  s.addUnits();
  const fs::path a = s.dir.path() / "A";
  fs::create_directories(a);
  const auto dummyOf = [](cGra& game) {
    for (cCountry* c : game.countries)
      if (c->isDummy()) return c;
    return static_cast<cCountry*>(nullptr);
  };
  {
    auto game = s.load(s.scenario, load_mode::kNewGame);
    ASSERT_NE(dummyOf(*game), nullptr);
    dummyOf(*game)->humanControlled = true;
    ASSERT_TRUE(game->saver->saveAll(a));
  }
  {
    auto game = s.load(a, load_mode::kSavedGame);
    EXPECT_FALSE(dummyOf(*game)->humanControlled);
    EXPECT_EQ(s.log.count(L"WARNING: the dummy country"), 0);
  }
  // An older save: the dummy's "Human controlled?" column (the 14th) is 1.
  std::string text = readFile(a / "countries.csv");
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (line.find(";Dummy;") != std::string::npos) {
      std::size_t field = 0;
      for (int i = 0; i < 13; ++i) field = line.find(';', field) + 1;
      line[field] = '1';
    }
    out += line + (end < text.size() ? "\r\n" : "");
    at = end + 2;
  }
  ASSERT_NE(out, text);
  writeFile(a / "countries.csv", out);
  auto game = s.load(a, load_mode::kSavedGame);
  EXPECT_FALSE(dummyOf(*game)->humanControlled);
  EXPECT_EQ(s.log.count(L"WARNING: the dummy country Dummy is marked human"), 1);
}

// A finished game stays finished: its save names the reason and the result,
// and the loaded game shows the game-over box again and hands nobody a turn.
// A save without the keys (every save written before them) goes on; a reason
// no game ends by ends the load, an unknown result is worked out again.
TEST(GameLoad, AFinishedGameLoadsFinishedAndHandsOutNoTurn) {
  ScenarioCopy s;
  s.addUnits();
  const fs::path a = s.dir.path() / "A";
  fs::create_directories(a);
  int humanId = 0;
  std::wstring box;
  {
    auto game = s.load(s.scenario, load_mode::kNewGame);
    ASSERT_TRUE(game->saver->saveAll(a));
    EXPECT_EQ(readFile(a / "Info.ini").find("GameOver"), std::string::npos) << "a live game's save has no key";
    for (cCountry* c : game->countries) c->humanControlled = false;
    game->temp.currentCountry->humanControlled = true;
    humanId = game->temp.currentCountry->id;
    game->turnsLeft = 0;
    game->checkGameOver();  // the end of an impulse's test
    ASSERT_TRUE(game->gameOver);
    ASSERT_EQ(s.screen.gameOverTexts.size(), 1u);
    box = s.screen.gameOverTexts.back();
    ASSERT_TRUE(game->saver->saveAll(a));
  }
  const std::string info = readFile(a / "Info.ini");
  EXPECT_NE(info.find("GameOver = TimeRanOut"), std::string::npos);
  EXPECT_NE(info.find("GameResult = "), std::string::npos);
  {
    auto game = s.load(a, load_mode::kSavedGame);
    EXPECT_TRUE(game->gameOver);
    EXPECT_EQ(game->gameOverReason, "game_over:_time_has_run_out");
    EXPECT_EQ(game->gameOverMessage(), box);
    s.screen.calls.clear();
    game->startGameDirectly();
    runComputerTurns(*game);  // the worker's turn: it hands the finished game back
    EXPECT_EQ(game->getGameState(), game_state::kHumanInput);
    EXPECT_FALSE(game->humanTurnInHand());
    ASSERT_EQ(s.screen.gameOverTexts.size(), 2u) << "the box is shown again";
    EXPECT_EQ(s.screen.gameOverTexts.back(), box);
    EXPECT_TRUE(s.screen.has(L"status game_over_how_to_leave"));
    EXPECT_FALSE(s.screen.hasPrefix(L"banner")) << "no turn is handed out";
    EXPECT_EQ(game->temp.currentCountry->id, humanId) << "the player looks at its own country";
    const int turn = game->turnCounter;
    endHumanTurn();
    EXPECT_EQ(game->turnCounter, turn);
    EXPECT_FALSE(game->getCountry(humanId)->finishedTurn);
    // Saved again after the end, it stays finished.
    const fs::path b = s.dir.path() / "B";
    fs::create_directories(b);
    ASSERT_TRUE(game->saver->saveAll(b));
    EXPECT_TRUE(s.load(b, load_mode::kSavedGame)->gameOver);
  }

  const auto withInfo = [&](const std::string& from, const std::string& to, const std::string& append) {
    std::string text = info;
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    writeFile(a / "Info.ini", text + append);
  };
  const std::string result = info.substr(info.find("GameResult = "), info.find('\r', info.find("GameResult = ")) -
                                                                         info.find("GameResult = "));
  {
    std::string text = info;
    for (const std::string& line : {std::string("GameOver = TimeRanOut\r\n"), result + "\r\n"})
      text.erase(text.find(line), line.size());
    writeFile(a / "Info.ini", text);
    auto game = s.load(a, load_mode::kSavedGame);
    EXPECT_FALSE(game->gameOver) << "a save from before the keys goes on";
    EXPECT_TRUE(game->gameOverReason.empty());
  }
  // The line of the reason, counted from 1.
  const std::string reasonLine =
      std::to_string(1 + std::count(info.begin(), info.begin() + static_cast<long>(info.find("GameOver")), '\n'));
  const std::wstring nulInLine = vsk::fromUtf8("ERROR: Info.ini line " + reasonLine + " holds a NUL byte");
  const std::wstring nulInNextLine =
      vsk::fromUtf8("ERROR: Info.ini line " + std::to_string(std::stoi(reasonLine) + 1) + " holds a NUL byte");
  enum Outcome { kRefused, kFinished, kLive, kFinishedAsSaved };
  struct Case {
    const char* what;
    std::string from, to, append;
    Outcome outcome;
    std::wstring line;
  };
  const std::wstring reasonRefused = vsk::fromUtf8("ERROR: Info.ini line " + reasonLine + ": Save/GameOver is ");
  const Case cases[] = {
      {"unknown reason", "GameOver = TimeRanOut", "GameOver = Surrender", "", kRefused,
       reasonRefused + L"\"Surrender\", not one of AllAlliancesEliminated, OneAllianceLeft, "
                       L"NoHumanCountryInTheWar, TimeRanOut"},
      {"empty reason", "GameOver = TimeRanOut", "GameOver =", "", kRefused, reasonRefused + L"\"\""},
      {"a reason's text key", "GameOver = TimeRanOut", "GameOver = game_over:_time_has_run_out", "", kRefused,
       reasonRefused + L"\"game_over:_time_has_run_out\""},
      {"unknown result", result, "GameResult = Victory\x01", "", kFinished,
       L"WARNING: Info.ini: Save/GameResult is \"Victory\\x01\", not a result; the victory points decide"},
      {"a NUL in the reason", "GameOver = TimeRanOut", std::string("GameOver = TimeRan\0Out", 22), "", kRefused,
       nulInLine},
      {"a NUL in the result", result, result.substr(0, 14) + std::string(1, '\0') + result.substr(14), "", kRefused,
       nulInNextLine},
      {"the reason in another case", "GameOver = TimeRanOut", "gameover = TimeRanOut", "", kLive,
       L"WARNING: Info.ini: Save/gameover is not read; a saved game's end is read from Save/GameOver and "
       L"Save/GameResult"},
      {"the reason in another section", "GameOver = TimeRanOut\r\n", "", "\r\n[Misc]\r\nGameOver = TimeRanOut", kLive,
       L"WARNING: Info.ini: Misc/GameOver is not read"},
      {"the reason twice", "GameOver = TimeRanOut", "GameOver = Bogus\r\nGameOver = TimeRanOut", "", kFinishedAsSaved,
       vsk::fromUtf8("line " + std::to_string(std::stoi(reasonLine) + 1) + " sets Save/GameOver again (first at line " +
                     reasonLine + "); the last value is kept")},
      {"a result without its reason", "GameOver = TimeRanOut\r\n", "", "", kLive,
       L"WARNING: Info.ini: Save/GameResult without Save/GameOver is not read; the game goes on, and its next save "
       L"drops the result"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    withInfo(c.from, c.to, c.append);
    LogCapture::lines().clear();
    if (c.outcome == kRefused) {
      EXPECT_THROW(s.load(a, load_mode::kSavedGame), vsk::FatalError);
    } else {
      auto game = s.load(a, load_mode::kSavedGame);
      EXPECT_EQ(game->gameOver, c.outcome != kLive);
      if (c.outcome == kFinished) {
        EXPECT_TRUE(game->gameOverResult.empty());
      }
      if (c.outcome != kLive) {
        EXPECT_EQ(game->gameOverMessage(), box) << "the victory points give the same result";
      }
    }
    EXPECT_TRUE(s.log.contains(c.line));
  }
  // A scenario is never finished: the keys count only in a saved game.
  writeFile(s.scenario / "Info.ini", readFile(s.scenario / "Info.ini") + "\r\n[Save]\r\nGameOver=TimeRanOut\r\n");
  EXPECT_FALSE(s.load(s.scenario, load_mode::kNewGame)->gameOver);
}

// A save without its convoys file is refused like any other missing file.
// Every end the game can reach is saved under its name and loads back as
// the same reason and result (a key without a row would be dropped).
TEST(GameLoad, EachReasonAndResultComesBackFromTheSave) {
  ScenarioCopy s;
  const fs::path a = s.dir.path() / "A";
  fs::create_directories(a);
  for (int r = 0; r < game_end::kResultCount; ++r) {
    const auto reason = static_cast<game_end::Reason>(r % game_end::kReasonCount);
    const auto result = static_cast<game_end::Result>(r);
    SCOPED_TRACE(game_end::key(result));
    {
      auto game = s.load(s.scenario, load_mode::kNewGame);
      game->gameOver = true;
      game->gameOverReason = game_end::key(reason);
      game->gameOverResult = game_end::key(result);
      ASSERT_TRUE(game->saver->saveAll(a));
    }
    const std::string info = readFile(a / "Info.ini");
    EXPECT_NE(info.find(std::string("GameOver = ") + game_end::kReasons[reason].saved), std::string::npos);
    EXPECT_NE(info.find(std::string("GameResult = ") + game_end::kResults[result].saved), std::string::npos);
    auto game = s.load(a, load_mode::kSavedGame);
    EXPECT_TRUE(game->gameOver);
    EXPECT_EQ(game->gameOverReason, game_end::key(reason));
    EXPECT_EQ(game->gameOverResult, game_end::key(result));
  }
}

TEST(GameLoad, MissingConvoysFileEndsTheLoad) {
  ScenarioCopy s;
  s.addUnits();
  fs::remove(s.scenario / "convoys.csv");
  try {
    s.load(s.scenario, load_mode::kNewGame);
    ADD_FAILURE() << "loaded";
  } catch (const vsk::FatalError& e) {
    EXPECT_EQ(e.exitCode(), 1);
  }
  EXPECT_TRUE(s.log.contains(L"convoys.csv (is it missing?)"));
}

TEST(GameLoad, PlacementCollisionEndsBeforeTheAirUnits) {
  ScenarioCopy s;
  s.addUnits("2;Twin;1;23;34;0;1;80;0;0;0;-1;-1;0;-1;-1;0;0;0;0;-1;-1;-1;-1;3;0;4;-1;0;0;-1;-1;0;0;0;0;");
  try {
    s.load(s.scenario, load_mode::kNewGame);
    ADD_FAILURE() << "loaded";
  } catch (const vsk::FatalError& e) {
    EXPECT_EQ(e.exitCode(), 1);
  }
  EXPECT_TRUE(
      s.log.contains(L"ERROR: Trying to place land unit Twin (ID=2) to hex (23, 34) occupied by Rifles (ID=1)"));
  EXPECT_FALSE(s.log.contains(L"air_units.csv"));
}

TEST(GameLoad, QuickGameMakesActiveAxisCountriesHuman) {
  ScenarioCopy s;
  std::vector<bool> before;
  {
    auto game = s.load(s.scenario, load_mode::kNewGame);
    for (const cCountry* c : game->countries) before.push_back(c->humanControlled);
  }
  auto game = s.load(s.scenario, load_mode::kQuickAxis);
  int axisHumans = 0;
  for (const cCountry* c : game->countries) {
    const bool axis = c->alliance == 2 || c->alliance == 5;
    const bool eligible = axis && c->isActive && !c->isDummy() && c->politicalStrength != -1;
    EXPECT_EQ(c->humanControlled, eligible || before[static_cast<std::size_t>(c->id - 1)]) << c->id;
    axisHumans += eligible;
  }
  EXPECT_GT(axisHumans, 0);
  game.reset();

  // The tutorial shows combat results at once while it runs.
  setDelay(kDelayHumanCombatResult, 1500.0f);
  game = s.load(s.scenario, load_mode::kTutorial);
  EXPECT_EQ(getDelay(kDelayHumanCombatResult), 0.0f);
  game.reset();
  EXPECT_EQ(getDelay(kDelayHumanCombatResult), 1500.0f);
}

TEST(GameLoad, CityOnSeaOrWithoutControllerIsADataError) {
  ScenarioCopy s;
  std::string cities = readFile(s.scenario / "cities.csv");
  // The first hex of the map is sea in the bundled scenario.
  writeFile(s.scenario / "cities.csv", cities + "\r\nAtlantis;0;0;1;1;1.0;0;0;");
  EXPECT_THROW(s.load(s.scenario, load_mode::kNewGame), vsk::FatalError);
  // The cities reader refuses the water hex itself, naming its file.
  EXPECT_TRUE(s.log.contains(L"cities.csv line") && s.log.contains(L"the city Atlantis stands on the water hex (0, 0)"));
}

// ---------------------------------------------------------------------------
// Names outside ASCII

// Splits a file into its CR LF lines and joins them back.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 2;
  }
}
std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\r\n" : "") + lines[i];
  return out;
}

// Every country's name becomes one in Latin Extended, Greek or Cyrillic
// letters; Germany keeps its own rules file under its new name.
std::vector<std::string> renameCountries(const fs::path& scenario) {
  const char* const names[] = {"Österreich", "Polska Łódź", "Ελλάδα", "Россия",   "Česko",        "Türkiye",
                               "Україна",    "Ísland",      "Κύπρος", "Беларусь", "Magyarország", "Srbija Ђ"};
  std::vector<std::string> lines = splitLines(readFile(scenario / "countries.csv"));
  std::vector<std::string> given;
  for (std::string& line : lines) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t a = line.find(';'), b = line.find(';', a + 1), c = line.find(';', b + 1);
    const std::string old = line.substr(b + 1, c - b - 1);
    const std::string name = std::string(names[given.size() % std::size(names)]) + " " + std::to_string(given.size());
    if (old == "Germany") fs::rename(scenario / "consts_Germany.ini", scenario / ("consts_" + name + ".ini"));
    line = line.substr(0, b + 1) + name + line.substr(c);
    given.push_back(name);
  }
  writeFile(scenario / "countries.csv", joinLines(lines));
  return given;
}

TEST(Utf8Names, CountryUnitAndCityNamesLoadAndSaveBackByteForByte) {
  ScenarioCopy s;
  s.addUnits("2;Ελληνική Μεραρχία;1;-1;-1;0;1;80;0;0;0;-1;-1;0;-1;-1;1;0;0;0;-1;-1;-1;-1;3;0;4;-1;0;0;-1;-1;0;0;0;0;");
  std::string land = readFile(s.scenario / "land_units.csv");
  land.replace(land.find("Rifles"), 6, "Dywizja Łódź");
  writeFile(s.scenario / "land_units.csv", land);
  std::string air = readFile(s.scenario / "air_units.csv");
  air.replace(air.find("JG 1"), 4, "Эскадрилья 1");
  writeFile(s.scenario / "air_units.csv", air);
  std::string cities = readFile(s.scenario / "cities.csv");
  const std::size_t warsaw = cities.find("Warsaw");
  ASSERT_NE(warsaw, std::string::npos);
  cities.replace(warsaw, 6, "Warszawa Ćmielów");
  writeFile(s.scenario / "cities.csv", cities);
  const std::vector<std::string> names = renameCountries(s.scenario);

  const fs::path a = s.dir.path() / "A", b = s.dir.path() / "B";
  fs::create_directories(a);
  fs::create_directories(b);
  {
    auto game = s.load(s.scenario, load_mode::kNewGame);
    ASSERT_EQ(game->countries.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(vsk::toUtf8(game->countries[i]->name), names[i]);
    EXPECT_EQ(game->landUnits.front()->name, L"Dywizja \u0141\u00F3d\u017A");
    EXPECT_EQ(game->airUnits.front()->name, L"\u042D\u0441\u043A\u0430\u0434\u0440\u0438\u043B\u044C\u044F 1");
    EXPECT_TRUE(std::any_of(game->cities.begin(), game->cities.end(),
                            [](const cCity* c) { return vsk::toUtf8(c->name) == "Warszawa Ćmielów"; }));
    game->saver->clock = fixedClock;
    ASSERT_TRUE(game->saver->saveAll(a));
  }
  {
    auto game = s.load(a, load_mode::kSavedGame);
    EXPECT_EQ(vsk::toUtf8(game->reservePool.front()->name), "Ελληνική Μεραρχία");
    game->saver->clock = fixedClock;
    ASSERT_TRUE(game->saver->saveAll(b));
  }
  const auto files = fileNames(a);
  EXPECT_EQ(files, fileNames(b));
  for (const std::string& name : files) EXPECT_EQ(readFile(a / name), readFile(b / name)) << name;
  // The countries' names and Germany's rules file come back as they went in.
  const std::string saved = readFile(a / "countries.csv");
  for (const std::string& name : names) EXPECT_NE(saved.find(";" + name + ";"), std::string::npos) << name;
  EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const std::string& f) { return f.rfind("consts_", 0) == 0; }));
  EXPECT_NE(readFile(a / "land_units.csv").find("Dywizja Łódź"), std::string::npos);
}

// Bytes that are not UTF-8 in a name are refused by the file's reader,
// naming the file and the line.
TEST(Utf8Names, MalformedTextIsRefusedNamingFileAndLine) {
  const struct {
    const char* file;
    const char* from;
    const char* to;
    const char* expected;
  } cases[] = {
      {"countries.csv", "Germany", "Germ\xC3(ny", "countries.csv line"},
      {"land_units.csv", "Rifles", "Rif\xE2\x82les", "land_units.csv line 3"},
      {"air_units.csv", "JG 1", "JG \xFF", "air_units.csv line 4"},
      {"cities.csv", "Warsaw", "War\xED\xA0\x80saw", "cities.csv line"},
      {"fleets.csv", "Home Fleet", "Home \xC0\xAF", "fleets.csv line 3"},
      {"commanders.csv", "Heinz Guderian", "Heinz \xF8\x88\x80\x80\x80", "commanders.csv line 3"},
      {"unit_names.csv", "Dywizja Piechoty", "Dywizja \xE9", "unit_names.csv line 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ScenarioCopy s;
    if (std::string(c.file) == "land_units.csv" || std::string(c.file) == "air_units.csv") s.addUnits();
    std::string text = readFile(s.scenario / c.file);
    ASSERT_NE(text.find(c.from), std::string::npos);
    text.replace(text.find(c.from), std::strlen(c.from), c.to);
    writeFile(s.scenario / c.file, text);
    try {
      s.load(s.scenario, load_mode::kNewGame);
      ADD_FAILURE() << "loaded";
    } catch (const vsk::FatalError& e) {
      const std::string message = vsk::toUtf8(e.message());
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
      EXPECT_NE(message.find("not valid UTF-8"), std::string::npos) << message;
    }
  }
}

// A fleet that holds ships is at a sea node: one at none is refused once the
// ships are read, naming the fleet's line.
TEST(FleetFiles, AFleetOfShipsAtNoSeaNodeIsRefusedNamingItsLine) {
  ScenarioCopy s;
  writeFile(s.scenario / "fleets.csv", "#Fleets\r\n#ID\r\n1;Home Fleet;1;44;0;0;0;-1;-1;-1;1;\r\n"
                                       "2;Nowhere;1;-1;0;0;0;-1;-1;-1;1;");
  writeFile(s.scenario / "naval_units.csv",
            "#Naval units\r\n#ID\r\n#On map\r\n1;HMS Nelson;1;41;1;10;10;-1;0;0;0;0;0;0;0;0;1;\r\n"
            "2;HMS Rodney;1;41;2;10;10;-1;0;0;0;0;0;0;0;0;1;\r\n#In reserve");
  try {
    s.load(s.scenario, load_mode::kNewGame);
    ADD_FAILURE() << "loaded";
  } catch (const vsk::FatalError& e) {
    const std::string message = vsk::toUtf8(e.message());
    EXPECT_NE(message.find("fleets.csv line 4: fleet 2 (Nowhere): it holds ships at no sea node"), std::string::npos)
        << message;
  }
}

// A land unit aboard a ship that cannot carry it (a battleship, or a ship
// that does not exist) is refused once the ships are read, naming the unit's
// line.
TEST(UnitFiles, ALandUnitAboardAShipThatCannotCarryItIsRefusedNamingItsLine) {
  for (const char* ship : {"1", "9"}) {
    SCOPED_TRACE(ship);
    ScenarioCopy s;
    s.addUnits(std::string("2;Aboard;1;-1;-1;0;1;80;0;0;0;-1;-1;0;") + ship +
               ";-1;0;0;0;0;-1;-1;-1;-1;3;0;4;-1;0;0;-1;-1;0;0;0;0;");
    writeFile(s.scenario / "fleets.csv", "#Fleets\r\n#ID\r\n1;Home Fleet;1;44;0;0;0;-1;-1;-1;1;");
    writeFile(s.scenario / "naval_units.csv",
              "#Naval units\r\n#ID\r\n#On map\r\n1;HMS Nelson;1;41;1;10;10;-1;0;0;0;0;0;0;0;0;1;\r\n#In reserve");
    try {
      s.load(s.scenario, load_mode::kNewGame);
      ADD_FAILURE() << "loaded";
    } catch (const vsk::FatalError& e) {
      const std::string message = vsk::toUtf8(e.message());
      EXPECT_NE(message.find(std::string("land_units.csv line 4: unit Aboard is carried by ship id=") + ship),
                std::string::npos)
          << message;
    }
  }
}

// ---------------------------------------------------------------------------
// Save set

TEST(SaveSet, NamedSavesNamesLinksAndUnwritableFolders) {
  ScenarioCopy s;
  auto game = s.load(s.scenario, load_mode::kNewGame);
  cGameSaver& saver = *game->saver;
  ASSERT_TRUE(saver.saveGame(L"  first ", false));
  const fs::path folder = vsk::getMyGamesFolder() / "Saves" / "first";
  EXPECT_TRUE(fs::exists(folder / "consts_Germany.ini"));
  EXPECT_TRUE(s.screen.hasPrefix(L"text dialog 684 [Save game]"));
  EXPECT_TRUE(saver.saveExists(L"first "));

  // A stale rules file goes; a planted link is replaced, its target kept.
  writeFile(folder / "consts_Stale.ini", "[x]\r\n");
  const fs::path outside = s.dir.path() / "outside.txt";
  writeFile(outside, "keep");
  fs::remove(folder / "flags.txt");
  fs::create_symlink(outside, folder / "flags.txt");
  fs::create_symlink(outside, folder / "linked.ini");
  ASSERT_TRUE(saver.saveGame(L"first", true));
  EXPECT_FALSE(fs::exists(folder / "consts_Stale.ini"));
  EXPECT_FALSE(fs::is_symlink(folder / "linked.ini"));
  EXPECT_TRUE(fs::exists(folder / "consts_Germany.ini"));
  EXPECT_FALSE(fs::is_symlink(folder / "flags.txt"));
  EXPECT_EQ(readFile(outside), "keep");

  for (const wchar_t* name : {L"", L"  ", L"..", L"a/b", L".x", L"a\x01" L"b"}) {
    SCOPED_TRACE(vsk::toUtf8(name));
    const auto before = fileNames(vsk::getMyGamesFolder() / "Saves");
    EXPECT_FALSE(saver.saveGame(name, true));
    game->pbemGameName = name;
    EXPECT_FALSE(saver.savePBEMGame());
    EXPECT_FALSE(saver.saveExists(name));
    EXPECT_EQ(fileNames(vsk::getMyGamesFolder() / "Saves"), before);
  }

  // A folder that cannot be written: false, and the game goes on.
  writeFile(s.dir.path() / "plain", "");
  EXPECT_FALSE(saver.saveAll(s.dir.path() / "plain" / "sub"));
  EXPECT_TRUE(s.log.contains(L"ERROR: the game could not be saved in"));
}

TEST(SaveSet, PbemSaveClearsStaleRulesAndAFailedSaveIsNotSent) {
  ScenarioCopy s;
  auto game = s.load(s.scenario, load_mode::kNewGame);
  game->pbemGameName = L"duel";
  ASSERT_TRUE(game->saver->savePBEMGame());
  const fs::path folder = vsk::getMyGamesFolder() / "PBEM Saves" / "duel";
  writeFile(folder / "consts_Stale.ini", "[x]\r\n");
  ASSERT_TRUE(game->saver->savePBEMGame());
  EXPECT_FALSE(fs::exists(folder / "consts_Stale.ini"));
  EXPECT_TRUE(fs::exists(folder / "countries.csv"));
  EXPECT_FALSE(fs::exists(folder / vsk::kSaveMarkName)) << "the folder sent to the other player";

  // The PBEM folder cannot be made: the player is told and keeps the turn.
  fs::remove_all(vsk::getMyGamesFolder() / "PBEM Saves");
  writeFile(vsk::getMyGamesFolder() / "PBEM Saves", "");
  game->pbemGame = true;
  game->pbemGameName = L"duel";
  for (cCountry* c : game->countries) c->pbemPlayerId = 0;
  cCountry* first = nullptr;
  cCountry* other = nullptr;
  for (cCountry* c : game->countries) {
    if (!c->isActive || c->isDummy()) continue;
    if (!first) {
      first = c;
    } else if (!other) {
      other = c;
    }
  }
  ASSERT_TRUE(first && other);
  first->humanControlled = other->humanControlled = true;
  first->pbemPlayerId = 1;
  other->pbemPlayerId = 2;
  game->temp.lastHumanCountry = other;
  game->temp.beginCountryTurn(first);
  game->setGameState(game_state::kHumanInput);  // the player's turn
  endHumanTurn();
  EXPECT_EQ(game->getGameState(), game_state::kHumanInput);
  EXPECT_FALSE(first->finishedTurn);
  EXPECT_TRUE(s.screen.hasPrefix(L"text dialog 684 [pbem_turn_end_title] pbem_save_failed_duel") ||
              s.screen.hasPrefix(L"text dialog 684 [pbem_turn_end_title] The turn of PBEM game \"duel\" could not"));
  EXPECT_FALSE(s.screen.hasPrefix(L"text dialog 684 [pbem_turn_end_title] pbem_turn_end_message"));
}

// The bundled Germany has rules of its own, the other countries none.
TEST(SaveSet, ACountryRulesFileThatCannotBeWrittenFailsTheSave) {
  ScenarioCopy s;
  auto game = s.load(s.scenario, load_mode::kNewGame);
  const auto rulesFiles = [](const fs::path& folder) {
    std::vector<std::string> out;
    for (const std::string& name : fileNames(folder))
      if (name.rfind("consts_", 0) == 0) out.push_back(name);
    return out;
  };
  const fs::path free = s.dir.path() / "free";
  ASSERT_TRUE(game->saver->saveAll(free));
  EXPECT_EQ(rulesFiles(free), std::vector<std::string>{"consts_Germany.ini"});
  const auto before = folderBytes(free);

  // Only the rules file cannot be written: the save fails, the folder is as
  // it was.
  game->saver->faultHook = [](std::string_view step) { return step == "consts_Germany.ini" ? EACCES : 0; };
  EXPECT_FALSE(game->saver->saveAll(free));
  EXPECT_TRUE(s.log.contains(L"ERROR: the rules of Germany could not be written to"));
  EXPECT_TRUE(s.log.contains(vsk::widePath(free / "consts_Germany.ini")));
  EXPECT_EQ(folderBytes(free), before);

  // The autosave tells the player why, and the game goes on.
  const int state = game->getGameState();
  autosave();
  EXPECT_TRUE(std::any_of(s.screen.calls.begin(), s.screen.calls.end(), [](const std::wstring& call) {
    return call.rfind(L"text dialog 684 [Save game] ", 0) == 0 &&
           call.find(L"cannot write consts_Germany.ini: Permission denied") != std::wstring::npos;
  }));
  EXPECT_EQ(game->getGameState(), state);
}

// A war of one side in a hand-edited relations.csv is refused, naming the
// line (every move of the game makes and ends both sides of a war); one
// between allies is named at the load and played as it stands.
TEST(GameLoad, OddWarsInTheRelationsAreHeldOrNamed) {
  ScenarioCopy s;
  const std::string valid = readFile(s.scenario / "relations.csv");
  std::string text = valid;
  const auto atWar = [&](int row, int column) {
    std::size_t at = text.find("\n" + std::to_string(row) + ";");
    ASSERT_NE(at, std::string::npos);
    for (int k = 0; k < column + 1; ++k) at = text.find(';', at) + 1;
    text[at] = '1';
  };
  atWar(4, 6);  // Germany on the Soviet Union, not the other way
  writeFile(s.scenario / "relations.csv", text);
  {
    vsk::FatalErrorsThrow throws;
    try {
      s.load(s.scenario, load_mode::kNewGame);
      ADD_FAILURE() << "a war of one side was taken";
    } catch (const vsk::FatalError& e) {
      EXPECT_NE(e.message().find(L"relations.csv line 6: country 4 is at war with country 6, whose row (line 8) is "
                                 L"at peace with it"),
                std::wstring::npos)
          << vsk::toUtf8(e.message());
    }
  }
  text = valid;
  atWar(1, 2);  // the United Kingdom and France, allies
  atWar(2, 1);
  writeFile(s.scenario / "relations.csv", text);
  auto game = s.load(s.scenario, load_mode::kNewGame);
  EXPECT_TRUE(s.log.contains(L"WARNING: relations.csv: countries 1 (United Kingdom) and 2 (France) are allies at war"));
}

// The door of every save: a save the game's own loader refuses (made so by
// the test's hook) never replaces the last one. It is kept aside with the
// refusal, the log says so, and the autosave's box names the file and line.
TEST(SaveSet, ASaveTheLoaderRefusesIsKeptAsideAndTheLastSaveStays) {
  ScenarioCopy s;
  auto game = s.load(s.scenario, load_mode::kNewGame);
  game->saver->clock = fixedClock;
  const fs::path saves = vsk::getMyGamesFolder() / "Saves";
  const fs::path autosaved = saves / vsk::fsPath(textBase().getText("autosave"));
  autosave();
  ASSERT_TRUE(fs::exists(autosaved / "countries.csv"));
  EXPECT_TRUE(s.log.contains(L"The save was read back in "));
  const auto lastSave = folderBytes(autosaved);

  ++game->turnCounter;
  int badLine = 0;
  game->saver->beforeReadBack = [&](const fs::path& folder) {
    std::string text = readFile(folder / "cities_diagram.csv");
    badLine = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    writeFile(folder / "cities_diagram.csv", text + "1;2\r\n");
  };
  const int state = game->getGameState();
  autosave();
  const std::wstring where = L"cities_diagram.csv line " + std::to_wstring(badLine);
  EXPECT_TRUE(std::any_of(s.screen.calls.begin(), s.screen.calls.end(), [&](const std::wstring& call) {
    return call.rfind(L"text dialog 684 [Save game] ", 0) == 0 && call.find(where) != std::wstring::npos;
  })) << vsk::toUtf8(where);
  EXPECT_EQ(game->getGameState(), state);
  EXPECT_TRUE(s.log.contains(L"was refused when read back, and the last save stays"));
  EXPECT_EQ(folderBytes(autosaved), lastSave) << "the last autosave is untouched";
  const fs::path refused = game->saver->refusedSave();
  ASSERT_FALSE(refused.empty());
  EXPECT_EQ(refused.parent_path(), saves);
  EXPECT_NE(readFile(refused / "refusal.txt").find(vsk::toUtf8(where)), std::string::npos);
  EXPECT_NE(readFile(refused / "cities_diagram.csv").find("\r\n1;2\r\n"), std::string::npos);
  EXPECT_EQ(fileNames(saves), (std::vector<std::string>{"." + autosaved.filename().string() + ".refused",
                                                        autosaved.filename().string()}))
      << "nothing else is left beside it";

  // The next save that loads goes through, and a later refusal replaces the
  // one kept before.
  game->saver->beforeReadBack = nullptr;
  autosave();
  EXPECT_NE(folderBytes(autosaved), lastSave);
  EXPECT_TRUE(game->saver->refusedSave().empty());
  game->saver->beforeReadBack = [](const fs::path& folder) { writeFile(folder / "countries.csv", ""); };
  EXPECT_FALSE(game->saver->saveGame(textBase().getText("autosave"), true));
  EXPECT_EQ(game->saver->refusedSave(), refused);
  EXPECT_NE(readFile(refused / "refusal.txt").find("countries.csv"), std::string::npos);
  game.reset();
  EXPECT_TRUE(s.load(autosaved, load_mode::kSavedGame));
}

namespace {

// The computer players' memory as this file's hooks keep it: reading it
// back waits for the gate, as a load waits for a lock another thread holds.
std::mutex g_memoryGate;
std::atomic<int> g_memoryReads{0};
std::string gatedMemoryText(const cGra&) { return "# the computer players' memory\r\n"; }
void gatedMemoryRead(cGra&, std::string_view, std::wstring_view) {
  const std::lock_guard<std::mutex> hold(g_memoryGate);
  ++g_memoryReads;
}

// The computer players' hooks given back as they were.
struct KeptComputerHooks {
  sComputerPlayerHooks kept = computerPlayerHooks();
  ~KeptComputerHooks() { computerPlayerHooks() = kept; }
};

// Where each open file of the process points ("pipe:[123]", a path).
std::map<int, std::string> openFilesOf(pid_t pid) {
  std::map<int, std::string> files;
  std::error_code ec;
  const fs::path dir = "/proc/" + std::to_string(pid) + "/fd";
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code linkError;
    const fs::path target = fs::read_symlink(it->path(), linkError);
    if (!linkError) files[std::atoi(it->path().filename().c_str())] = target.string();
  }
  return files;
}

// The read-backs the thread has started and that run now, by their command
// line.
std::vector<pid_t> runningReadBacks(pid_t thread) {
  std::vector<pid_t> found;
  std::ifstream children("/proc/" + std::to_string(::getpid()) + "/task/" + std::to_string(thread) + "/children");
  for (pid_t pid = 0; children >> pid;) {
    // Read as it comes: a process that ends meanwhile fails the read.
    std::string line;
    const int fd = ::open(("/proc/" + std::to_string(pid) + "/cmdline").c_str(), O_RDONLY | O_CLOEXEC);
    char buffer[4096];
    for (ssize_t n = 0; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) line.append(buffer, n);
    if (fd >= 0) ::close(fd);
    if (line.find("--save-read-back") != std::string::npos) found.push_back(pid);
  }
  return found;
}

}  // namespace

// The read-back is a program started afresh, not a copy of the running one:
// a lock another thread holds while the game saves is nobody's there, and
// the save is read back at once instead of waiting for the lock.
TEST(SaveSet, ALockAnotherThreadHoldsDoesNotHoldUpTheReadBack) {
  ScenarioCopy s;
  const KeptComputerHooks keptHooks;
  computerPlayerHooks().memoryText = gatedMemoryText;
  computerPlayerHooks().readMemory = gatedMemoryRead;
  const fs::path saved = vsk::getMyGamesFolder() / "Saves" / "held";
  auto game = s.load(s.scenario, load_mode::kNewGame);
  ASSERT_TRUE(game->saver->saveAll(saved));
  game.reset();
  g_memoryReads = 0;
  game = s.load(saved, load_mode::kSavedGame);
  ASSERT_TRUE(game);
  ASSERT_EQ(g_memoryReads.load(), 1) << "the load reads the memory, so a copy of this process would wait for the gate";

  std::promise<void> held, done;
  std::thread holder([&] {
    const std::lock_guard<std::mutex> hold(g_memoryGate);
    held.set_value();
    // Given back after the save, or at the latest long before the
    // read-back's own time is up.
    done.get_future().wait_for(std::chrono::seconds(kReadBackSeconds / 2));
  });
  held.get_future().wait();
  const int readBacks = s.log.count(L"The save was read back in ");
  const auto started = std::chrono::steady_clock::now();
  const bool ok = game->saver->saveAll(saved);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  done.set_value();
  holder.join();
  EXPECT_TRUE(ok) << vsk::toUtf8(game->saver->failure());
  EXPECT_LT(seconds, kReadBackSeconds / 4.0);
  EXPECT_EQ(s.log.count(L"The save was read back in "), readBacks + 1) << "read back, not kept unchecked";
  EXPECT_FALSE(s.log.contains(L"was not read back"));
}

// The read-back holds none of the game's files: not one the game opened
// without close-on-exec, not the save's lock. It reads standard input and
// writes standard output from /dev/null, and reports on its pipe, fd 3.
TEST(SaveSet, TheReadBackHoldsNoFileOfTheGameButItsPipe) {
  ScenarioCopy s;
  auto game = s.load(s.scenario, load_mode::kNewGame);
  const fs::path gameOnly = s.dir.path() / "the game's own file";
  writeFile(gameOnly, "x");
  const int leaked = ::open(gameOnly.c_str(), O_RDONLY);  // no O_CLOEXEC
  ASSERT_GE(leaked, 0);
  std::set<std::string> gameFiles;
  // What the game holds when its read-back starts, but the staged save the
  // read-back opens for itself.
  game->saver->beforeReadBack = [&](const fs::path& staged) {
    const std::string own = staged.string();
    for (const auto& [fd, target] : openFilesOf(::getpid()))
      if (fd > 2 && target != "/dev/null" && target.rfind("pipe:", 0) != 0 && target.rfind("/proc/", 0) != 0 &&
          target != own && target.rfind(own + "/", 0) != 0)
        gameFiles.insert(target);
  };
  // The saving thread's read-back, watched from another thread while it runs.
  const pid_t saving = ::gettid();
  std::atomic<bool> saved{false};
  std::vector<std::map<int, std::string>> seen;
  std::thread watcher([&] {
    while (!saved.load()) {
      for (const pid_t pid : runningReadBacks(saving))
        if (auto files = openFilesOf(pid); !files.empty()) seen.push_back(std::move(files));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const bool ok = game->saver->saveAll(vsk::getMyGamesFolder() / "Saves" / "files");
  saved.store(true);
  watcher.join();
  ::close(leaked);
  ASSERT_TRUE(ok) << vsk::toUtf8(game->saver->failure());
  EXPECT_TRUE(gameFiles.count(gameOnly.string())) << "the game had its file open";
  ASSERT_FALSE(seen.empty()) << "the read-back was seen running";
  for (const auto& files : seen) {
    for (const auto& [fd, target] : files)
      EXPECT_FALSE(gameFiles.count(target)) << "fd " << fd << " of the read-back is the game's " << target;
    if (files.size() < 4) continue;  // seen while it ended
    EXPECT_EQ(files.at(0), "/dev/null");
    EXPECT_EQ(files.at(1), "/dev/null");
    EXPECT_EQ(files.at(3).rfind("pipe:", 0), 0u) << files.at(3);
  }
}

// ---------------------------------------------------------------------------
// A save is one transaction: whatever fails, or wherever the process dies,
// the folder holds the old save or the new one, never a mix.

namespace {

// A game with a save "kept" of its turn, and the steps and bytes of the next
// save of that name, one turn on; the folder is then the old save again.
struct TwoSaves : ScenarioCopy {
  std::unique_ptr<cGra> game;
  fs::path saves = vsk::getMyGamesFolder() / "Saves";
  fs::path kept = saves / "kept";
  std::map<std::string, std::string> oldSave, newSave;
  std::vector<std::string> steps;
  std::chrono::steady_clock::duration saveTime{};

  TwoSaves() {
    addUnits();
    game = load(scenario, load_mode::kNewGame);
    game->saver->clock = fixedClock;
    EXPECT_TRUE(game->saver->saveGame(L"kept", true));
    oldSave = folderBytes(kept);
    ++game->turnCounter;
    game->saver->faultHook = [this](std::string_view step) {
      steps.emplace_back(step);
      return 0;
    };
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(game->saver->saveGame(L"kept", true));
    saveTime = std::chrono::steady_clock::now() - start;
    game->saver->faultHook = nullptr;
    newSave = folderBytes(kept);
    EXPECT_NE(newSave, oldSave);
    putBackOldSave();
  }
  void putBackOldSave() {
    fs::remove_all(kept);
    fs::create_directories(kept);
    for (const auto& [name, bytes] : oldSave) writeFile(kept / name, bytes);
  }
  // The save of the new turn in a child process, killed at the hook's call
  // `killAt` (or, when negative, after `delay`). The next start's recovery
  // runs after it.
  void killedSave(int killAt, std::chrono::microseconds delay = {}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(60);  // never outlives the test
      int calls = 0;
      game->saver->faultHook = [&](std::string_view) {
        if (calls++ == killAt) ::raise(SIGKILL);
        return 0;
      };
      game->saver->saveGame(L"kept", true);
      ::_exit(0);
    }
    if (killAt < 0) {
      std::this_thread::sleep_for(delay);
      ::kill(child, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (killAt >= 0) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    vsk::recoverSaveFolders(saves);
  }
};

}  // namespace

// Each file and each step of the swap fails in turn, as a full disk would
// have it: the old save stays whole and loads, and the player is told why.
TEST(SaveTransaction, AFailureAtAnyFileKeepsTheOldSaveAndSaysWhy) {
  TwoSaves s;
  ASSERT_GE(s.steps.size(), 30u);
  for (std::size_t i = 0; i < s.steps.size(); ++i) {
    if (s.steps[i] == "remove-old") continue;  // after the swap: the new save stands
    SCOPED_TRACE(s.steps[i]);
    std::size_t calls = 0;
    s.game->saver->faultHook = [&](std::string_view) { return calls++ == i ? ENOSPC : 0; };
    EXPECT_FALSE(s.game->saver->saveGame(L"kept", true));
    const std::wstring& why = s.game->saver->failure();
    EXPECT_NE(why.find(L"No space left on device"), std::wstring::npos) << vsk::toUtf8(why);
    if (s.steps[i].find('.') != std::string::npos) {
      EXPECT_NE(why.find(L"cannot write " + vsk::fromUtf8(s.steps[i])), std::wstring::npos) << vsk::toUtf8(why);
    }
    EXPECT_EQ(folderBytes(s.kept), s.oldSave);
    EXPECT_EQ(fileNames(s.saves), (std::vector<std::string>{"kept"}));
  }
  // The autosave on a full disk: the player sees the reason.
  s.game->saver->faultHook = [](std::string_view) { return ENOSPC; };
  autosave();
  EXPECT_TRUE(std::any_of(s.screen.calls.begin(), s.screen.calls.end(), [](const std::wstring& call) {
    return call.rfind(L"text dialog 684 [Save game] ", 0) == 0 &&
           call.find(L"No space left on device") != std::wstring::npos;
  }));
  EXPECT_EQ(fileNames(s.saves), (std::vector<std::string>{"kept"}));
  s.game.reset();
  auto loaded = s.load(s.kept, load_mode::kSavedGame);
  EXPECT_EQ(loaded->turnCounter, 1);
}

// The process dies at every step of the save, and at moments spread over
// it: after the next start's recovery the folder is the old save or the new
// one, whole, and it loads.
TEST(SaveTransaction, AKillAnywhereLeavesTheOldSaveOrTheNewNeverAMix) {
  TwoSaves s;
  int olds = 0, news = 0;
  const auto check = [&](const std::string& where) {
    SCOPED_TRACE(where);
    const auto now = folderBytes(s.kept);
    EXPECT_TRUE(now == s.oldSave || now == s.newSave);
    olds += now == s.oldSave;
    news += now == s.newSave;
    EXPECT_EQ(fileNames(s.saves), (std::vector<std::string>{"kept"}));
    s.putBackOldSave();
  };
  for (std::size_t i = 0; i < s.steps.size(); ++i) {
    s.killedSave(static_cast<int>(i));
    check("killed at " + s.steps[i]);
  }
  const auto total = std::chrono::duration_cast<std::chrono::microseconds>(s.saveTime);
  for (int k = 1; k <= 12; ++k) {
    s.killedSave(-1, total * k / 10);
    check("killed after " + std::to_string(k) + "0% of a save");
  }
  EXPECT_GE(olds, 30);
  EXPECT_GE(news, 1);
  // Killed between the two renames: the old save is put back, and loads.
  const auto swap = std::find(s.steps.begin(), s.steps.end(), "swap");
  ASSERT_NE(swap, s.steps.end());
  s.killedSave(static_cast<int>(swap - s.steps.begin()));
  EXPECT_EQ(folderBytes(s.kept), s.oldSave);
  s.game.reset();
  EXPECT_EQ(s.load(s.kept, load_mode::kSavedGame)->turnCounter, 1);
}

// Two games save one name at once, 30 times each, while the player keeps a
// file of their own in the folder: every save is reported done, the name
// always holds one of the two saves whole with the player's file, and it
// loads. Then a save races another game's list of saves 30 times.
TEST(SaveTransaction, TwoGamesSavingOneNameEachLeaveAWholeSave) {
  TwoSaves s;
  // The second game's save: one turn further on.
  ++s.game->turnCounter;
  ASSERT_TRUE(s.game->saver->saveGame(L"kept", true));
  auto second = folderBytes(s.kept);
  --s.game->turnCounter;
  s.putBackOldSave();
  writeFile(s.kept / "mine.txt", "mine");
  auto first = s.newSave;
  first["mine.txt"] = second["mine.txt"] = "mine";
  const auto run = [&](int turnsOn, int rounds, bool alone) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    ::alarm(240);
    s.game->turnCounter += turnsOn;
    const auto slow = [](std::string_view) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      return 0;
    };
    s.game->saver->faultHook = slow;
    s.game->saver->readBackEachSave = false;  // the two states passed in TwoSaves
    for (int round = 0; round < rounds; ++round) {
      if (!s.game->saver->saveGame(L"kept", true)) ::_exit(1);
      // Alone, the save is the one just written. (With the other game at it
      // too, the folder may be changing under a reader: it is checked when
      // both are done.)
      if (alone && folderBytes(s.kept) != (turnsOn == 0 ? first : second)) ::_exit(2);
    }
    ::_exit(0);
  };
  const auto exitCode = [](pid_t child) {
    int status = 0;
    if (child <= 0 || ::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
  };
  const pid_t a = run(0, 30, false), b = run(1, 30, false);
  EXPECT_EQ(exitCode(a), 0);
  EXPECT_EQ(exitCode(b), 0);
  auto now = folderBytes(s.kept);
  EXPECT_TRUE(now == first || now == second);
  EXPECT_EQ(fileNames(s.saves), (std::vector<std::string>{"kept"}));

  const pid_t saver = run(0, 30, true);
  int status = 0, lists = 0;
  while (saver > 0 && ::waitpid(saver, &status, WNOHANG) == 0) {
    vsk::recoverSaveFolders(s.saves);
    ++lists;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_GE(lists, 30);
  EXPECT_EQ(folderBytes(s.kept), first);
  EXPECT_EQ(fileNames(s.saves), (std::vector<std::string>{"kept"}));
  s.game.reset();
  EXPECT_EQ(s.load(s.kept, load_mode::kSavedGame)->turnCounter, 2);
}

// A real write failure from the system (the file-size limit, which fails a
// write as a full disk does, once the start-up ignores its signal): the save
// fails saying "File too large" and the old one stays.
TEST(SaveTransaction, ARealWriteFailureKeepsTheOldSave) {
  TwoSaves s;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(60);
    // The core services' start ignores the signal the limit would send.
    vsk::startCoreServices();
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const bool saved = s.game->saver->saveGame(L"kept", true);
    const bool says = s.game->saver->failure().find(L"File too large") != std::wstring::npos;
    ::_exit(saved ? 1 : says ? 3 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
  EXPECT_EQ(folderBytes(s.kept), s.oldSave);
  EXPECT_EQ(fileNames(s.saves), (std::vector<std::string>{"kept"}));
}

// The same bits, whatever the value (-0.0 and a NaN compare by bits too).
template <class T>
auto bitsOf(T v) {
  std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t> out;
  std::memcpy(&out, &v, sizeof v);
  return out;
}

// Fractions the game computes come back from a save bit for bit: in
// countries.csv, cities.csv, losses.csv and the land units' file.
TEST(SaveSet, FractionalValuesComeBackBitForBit) {
  ScenarioCopy s;
  s.addUnits();
  const double doubles[] = {0.1 + 0.2, 162.726999999, 1e-7, -0.0, std::numeric_limits<double>::denorm_min()};
  const float floats[] = {0.1f + 0.2f, 162.726999999f, 1e-7f, -0.0f, std::numeric_limits<float>::denorm_min()};
  const fs::path a = s.dir.path() / "A";
  fs::create_directories(a);
  float losses[5] = {};
  {
    auto game = s.load(s.scenario, load_mode::kNewGame);
    ASSERT_GE(game->countries.size(), 5u);
    ASSERT_GE(game->cities.size(), 5u);
    for (int i = 0; i < 5; ++i) {
      cCountry& c = *game->countries[static_cast<std::size_t>(i)];
      c.productionPoints = doubles[i];
      c.warEconomy = floats[i];
      c.unitUpkeepModifier = floats[i];
      c.nuclearBombProgress = floats[i];
      game->cities[static_cast<std::size_t>(i)]->productionPoints = floats[i];
      game->relations.addLosses(1, i + 1, floats[i]);
      losses[i] = game->relations.getLosses(1, i + 1);
    }
    cJednostkaLadowa* u = game->landUnits.front();
    u->shoreBombardmentEffect = floats[0];
    u->airStrikeEffect = floats[1];
    ASSERT_TRUE(game->saver->saveAll(a));
  }
  auto game = s.load(a, load_mode::kSavedGame);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(doubles[i]);
    const cCountry& c = *game->countries[static_cast<std::size_t>(i)];
    EXPECT_EQ(bitsOf(c.productionPoints), bitsOf(doubles[i]));
    EXPECT_EQ(bitsOf(c.warEconomy), bitsOf(floats[i]));
    EXPECT_EQ(bitsOf(c.unitUpkeepModifier), bitsOf(floats[i]));
    EXPECT_EQ(bitsOf(c.nuclearBombProgress), bitsOf(floats[i]));
    EXPECT_EQ(bitsOf(game->cities[static_cast<std::size_t>(i)]->productionPoints), bitsOf(floats[i]));
    EXPECT_EQ(bitsOf(game->relations.getLosses(1, i + 1)), bitsOf(losses[i]));
  }
  EXPECT_EQ(bitsOf(game->landUnits.front()->shoreBombardmentEffect), bitsOf(floats[0]));
  EXPECT_EQ(bitsOf(game->landUnits.front()->airStrikeEffect), bitsOf(floats[1]));
}

// Rewrites every record of a ';'-separated file (comment lines stay).
void rewriteRecords(const fs::path& path, const std::function<void(std::vector<std::string>&)>& change) {
  std::string text = readFile(path), out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line[0] != '#') {
      std::vector<std::string> fields;
      std::size_t from = 0, semi;
      while ((semi = line.find(';', from)) != std::string::npos) {
        fields.push_back(line.substr(from, semi - from));
        from = semi + 1;
      }
      fields.push_back(line.substr(from));
      change(fields);
      line.clear();
      for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? ";" : "") + fields[i];
    }
    out += line;
    if (end == text.size()) break;
    out += "\r\n";
    start = end + 2;
  }
  writeFile(path, out);
}

// A save written before fractions were written in full and before the
// columns and keys added since: six decimals, no army size, visibility,
// effectiveness, reserve position, commander in range or spotting, no next
// IDs or last month processed.
TEST(SaveSet, OlderSavesWithSixDecimalsStillLoad) {
  ScenarioCopy s;
  s.addUnits();
  const fs::path a = s.dir.path() / "A";
  fs::create_directories(a);
  {
    auto game = s.load(s.scenario, load_mode::kNewGame);
    ASSERT_TRUE(game->saver->saveAll(a));
  }
  rewriteRecords(a / "countries.csv", [](std::vector<std::string>& f) {
    ASSERT_EQ(f.size(), 74u) << "71 columns, army size and level, the final ';'";
    f[21] = "162.727000";  // PPs
    f.erase(f.begin() + 71, f.begin() + 73);
  });
  rewriteRecords(a / "land_units.csv", [](std::vector<std::string>& f) {
    ASSERT_EQ(f.size(), 42u);
    f[17] = "0.500000";  // shore bombardment effect
    f.erase(f.begin() + 36, f.begin() + 41);
  });
  std::string info = readFile(a / "Info.ini"), kept;
  for (std::size_t at = 0, end; at < info.size(); at = end + 1) {
    end = info.find('\n', at);
    if (end == std::string::npos) end = info.size();
    const std::string line = info.substr(at, end - at);
    if (line.find("LastMonthProcessed") == std::string::npos && line.find("Next") == std::string::npos)
      kept += line + "\n";
  }
  writeFile(a / "Info.ini", kept);

  auto game = s.load(a, load_mode::kSavedGame);
  EXPECT_EQ(game->countries[0]->productionPoints, 162.727);
  EXPECT_EQ(game->countries[0]->armySizeLevel, 0);
  EXPECT_EQ(game->landUnits.front()->shoreBombardmentEffect, 0.5f);
  EXPECT_EQ(game->landUnits.front()->visibility, 0);
  EXPECT_EQ(game->lastMonthProcessed, -666) << "the first end of impulse counts a month";
  EXPECT_EQ(game->landUnitIdCounter, 3);
  EXPECT_EQ(game->airUnitIdCounter, 5);
}

// What no file carried before comes back: the army size and its upkeep
// level, the month the last end of impulse processed, the next IDs (an ID of
// a unit gone is not given again), the units off the map as seen when they
// left and the reserve pool in its order.
TEST(SaveSet, StateNoFileCarriedBeforeComesBack) {
  ScenarioCopy s;
  s.addUnits();
  const fs::path a = s.dir.path() / "A";
  fs::create_directories(a);
  {
    auto game = s.load(s.scenario, load_mode::kNewGame);
    EXPECT_EQ(game->lastMonthProcessed, 8) << "the loader's first end of impulse, at the end of August";
    game->countries[1]->armySize = 7170;
    game->countries[1]->armySizeLevel = 2;
    game->date.set(1, game->date.month() % 12 + 1, game->date.year());

    // One rule while playing and after a load: the next ID.
    delete new cJednostkaLadowa();
    auto* made = new cJednostkaLadowa();
    EXPECT_EQ(made->id, 4) << "IDs 1 and 2 are in the file, 3 went with its unit";
    delete made;
    auto* air = new cJednostkaLotnicza();
    EXPECT_EQ(air->id, 5);
    delete air;

    // The reserve pool: the air unit first, both seen by their country.
    cJednostkaLotnicza* fighter = game->airUnits.front();
    game->moveToReservePool(fighter);
    std::rotate(game->reservePool.begin(), game->reservePool.end() - 1, game->reservePool.end());
    for (cJednostka* u : game->reservePool) u->visibility = 6;
    ASSERT_TRUE(game->saver->saveAll(a));
  }
  auto game = s.load(a, load_mode::kSavedGame);
  EXPECT_EQ(game->countries[1]->armySize, 7170);
  EXPECT_EQ(game->countries[1]->armySizeLevel, 2);
  EXPECT_EQ(game->lastMonthProcessed, 8);
  EXPECT_EQ(game->date.month(), 10);
  auto* land = new cJednostkaLadowa();
  EXPECT_EQ(land->id, 5);
  delete land;
  auto* air = new cJednostkaLotnicza();
  EXPECT_EQ(air->id, 6);
  delete air;
  ASSERT_EQ(game->reservePool.size(), 2u);
  EXPECT_EQ(game->reservePool[0]->id, 4);
  EXPECT_EQ(game->reservePool[1]->id, 2);
  for (const cJednostka* u : game->reservePool) EXPECT_EQ(u->visibility, 6) << u->id;
}

// What the play of an impulse leaves that the scenario files never held: a
// unit's spotting, an air unit's bombardment effect, a withdrawn unit's
// commander in range, a fleet's order of ships, what the sea zones show, a
// convoy's last route and the railroad groups.
TEST(SaveSet, WhatThePlayLeavesComesBack) {
  ScenarioCopy s;
  s.addUnits();
  writeFile(s.scenario / "fleets.csv", "#Fleets\r\n#ID\r\n1;Home Fleet;1;44;0;0;0;-1;-1;-1;1;");
  writeFile(s.scenario / "naval_units.csv",
            "#Naval units\r\n#ID\r\n#On map\r\n1;HMS Nelson;1;41;1;10;10;-1;0;0;0;0;0;0;0;0;1;\r\n"
            "2;HMS Rodney;1;41;1;10;10;-1;0;0;0;0;0;0;0;0;1;\r\n#In reserve");
  const fs::path a = s.dir.path() / "A";
  fs::create_directories(a);
  std::vector<std::wstring> railGroup;
  {
    auto game = s.load(s.scenario, load_mode::kNewGame);
    game->landUnits.front()->enemySpotted = true;
    cJednostkaLotnicza* air = game->airUnits.front();
    air->shoreBombardmentEffect = 0.1f + 0.2f;
    air->enemySpotted = true;
    ASSERT_EQ(game->reservePool.size(), 1u);
    game->reservePool.front()->commanderInRangeId = 3;
    cFleet* fleet = game->fleets.front();
    ASSERT_EQ(fleet->units.size(), 2u);
    std::swap(fleet->units[0], fleet->units[1]);
    game->seaGraph.setViewingCountry(1);
    sWezelGrafuMorz& node = game->seaGraph.node(44);
    node.shownOwnShip = fleet->units.front();
    node.shipCounts[sWezelGrafuMorz::kRowOwn][1] = 2;
    game->convoys->getConvoys(1).front()->route = {37, 44, 47};
    tTopographyList rail(1);
    for (cCity* c : game->cities)
      if (c->getControllerId() == 1 && rail[0].cities.size() < 2) {
        rail[0].cities.push_back(c);
        railGroup.push_back(c->name);
      }
    ASSERT_EQ(railGroup.size(), 2u);
    game->strategicMoves->setRailTopography(1, rail);
    ASSERT_TRUE(game->saver->saveAll(a));
  }
  auto game = s.load(a, load_mode::kSavedGame);
  EXPECT_TRUE(game->landUnits.front()->enemySpotted);
  const cJednostkaLotnicza* air = game->airUnits.front();
  EXPECT_EQ(air->shoreBombardmentEffect, 0.1f + 0.2f);
  EXPECT_TRUE(air->enemySpotted);
  ASSERT_EQ(game->reservePool.size(), 1u);
  EXPECT_EQ(game->reservePool.front()->commanderInRangeId, 3) << "a withdrawn unit keeps its link";
  const cFleet* fleet = game->fleets.front();
  ASSERT_EQ(fleet->units.size(), 2u);
  EXPECT_EQ(fleet->units[0]->id, 2);
  EXPECT_EQ(fleet->units[1]->id, 1);
  EXPECT_EQ(game->seaGraph.viewingCountry(), 1);
  const sWezelGrafuMorz& node = game->seaGraph.node(44);
  ASSERT_NE(node.shownOwnShip, nullptr);
  EXPECT_EQ(node.shownOwnShip->id, 2);
  EXPECT_EQ(node.shipCounts[sWezelGrafuMorz::kRowOwn][1], 2);
  EXPECT_EQ(game->convoys->getConvoys(1).front()->route, (std::vector<int>{37, 44, 47}));
  const tTopographyList& rail = game->strategicMoves->getGroups(1);
  ASSERT_EQ(rail.size(), 1u);
  ASSERT_EQ(rail[0].cities.size(), 2u);
  EXPECT_EQ(rail[0].cities[0]->name, railGroup[0]);
  EXPECT_EQ(rail[0].cities[1]->name, railGroup[1]);

  // A save of an older version, without the files and columns added since,
  // loads with none of it.
  for (const char* file : {"shown_ships.csv", "rail_topography.csv"}) fs::remove(a / file);
  game.reset();
  game = s.load(a, load_mode::kSavedGame);
  EXPECT_EQ(game->seaGraph.node(44).shownOwnShip, nullptr);
  EXPECT_TRUE(game->strategicMoves->getGroups(1).empty());
  EXPECT_TRUE(s.log.contains(L"No shown_ships.csv: the sea zones show no ships until they are counted again"));
}

// ---------------------------------------------------------------------------
// Hostile folders: a PBEM folder or saved game from someone else never has
// the game read or write outside itself, nor save into another game.

// The PBEM game "duel" as the end of a turn leaves it in "PBEM Saves", and a
// pristine copy of it beside the user folder; the game object is gone.
struct PbemDuel : ScenarioCopy {
  fs::path games = vsk::getMyGamesFolder() / "PBEM Saves";
  fs::path duel = games / "duel";
  fs::path pristine = dir.path() / "pristine-duel";
  fs::path outside = dir.path() / "outside.txt";
  static constexpr const char* kOutside = "the user's own file\n";

  PbemDuel() {
    {
      auto game = load(scenario, load_mode::kNewGame);
      game->pbemGame = true;
      game->pbemGameName = L"duel";
      EXPECT_TRUE(game->saver->savePBEMGame());
    }
    fs::copy(duel, pristine, fs::copy_options::recursive);
    writeFile(outside, kOutside);
  }
  // A fresh "duel" folder from the pristine copy.
  void reset(const fs::path& folder) {
    fs::remove_all(folder);
    fs::copy(pristine, folder, fs::copy_options::recursive);
  }
  void setGameName(const fs::path& folder, const std::string& name) {
    const std::string ini = readFile(folder / "Info.ini");
    const std::string key = "PBEMGameName = ";
    const auto at = ini.find(key);
    ASSERT_NE(at, std::string::npos) << ini;
    const auto end = ini.find_first_of("\r\n", at);
    writeFile(folder / "Info.ini", ini.substr(0, at + key.size()) + name + ini.substr(end));
  }
  // The load's fatal message; empty when the folder loaded.
  std::wstring refusal(const fs::path& folder) {
    try {
      load(folder, load_mode::kSavedGame);
    } catch (const vsk::FatalError& e) {
      EXPECT_EQ(e.exitCode(), 1);
      return e.message();
    }
    return {};
  }
};

TEST(HostileFolder, ALinkAmongTheFilesIsRefusedAtLoadNamingIt) {
  PbemDuel s;
  ASSERT_EQ(s.refusal(s.duel), L"");
  // Links to an outside file where a game file (or a temporary file of the
  // next save) would be: read, it would be saved back and sent to the other
  // player; written through, it would be overwritten.
  for (const char* name : {"unit_names.csv", "Info.ini", "PlayerDefinedPlaces.txt", "land_units.csv.tmp",
                           "Info.ini.tmp", "pbem_chat.cbf.tmp"}) {
    SCOPED_TRACE(name);
    s.reset(s.duel);
    fs::remove(s.duel / name);
    fs::create_symlink(s.outside, s.duel / name);
    const std::wstring message = s.refusal(s.duel);
    EXPECT_NE(message.find(vsk::widePath(s.duel / name) + L" is a link"), std::wstring::npos) << vsk::toUtf8(message);
    EXPECT_EQ(readFile(s.outside), PbemDuel::kOutside);
  }
  // The folder itself a link to a folder elsewhere.
  fs::remove_all(s.duel);
  fs::create_directory_symlink(s.pristine, s.duel);
  EXPECT_NE(s.refusal(s.duel).find(L" is a link"), std::wstring::npos);
}

TEST(HostileFolder, TemporaryNamesAreCreatedAfreshNeverWrittenThrough) {
  PbemDuel s;
  auto game = s.load(s.duel, load_mode::kSavedGame);
  ASSERT_TRUE(game->pbemGame);
  // Planted after the load: links, a stale file and a stale link to nothing.
  for (const char* name : {"land_units.csv.tmp", "Info.ini.tmp", "pbem_chat.cbf.tmp"})
    fs::create_symlink(s.outside, s.duel / name);
  writeFile(s.duel / "cities.csv.tmp", "stale");
  fs::create_symlink(s.dir.path() / "nowhere", s.duel / "fleets.csv.tmp");
  ASSERT_TRUE(game->saver->savePBEMGame());
  // The chat goes with the save when a window shows it; here on its own.
  ASSERT_TRUE(sPBEMGameData{}.saveChat(s.duel));
  EXPECT_EQ(readFile(s.outside), PbemDuel::kOutside);
  EXPECT_FALSE(fs::exists(s.dir.path() / "nowhere"));
  // The links are gone (their targets untouched); the player's own stale
  // file stays, as the player left it.
  for (const std::string& name : fileNames(s.duel)) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(fs::is_symlink(s.duel / name));
    if (name != "cities.csv.tmp") {
      EXPECT_NE(fs::path(name).extension(), ".tmp");
    }
  }
  EXPECT_EQ(readFile(s.duel / "cities.csv.tmp"), "stale");
  EXPECT_NE(readFile(s.duel / "land_units.csv"), PbemDuel::kOutside);

  // Whatever the player keeps in the folder under a name the save does not
  // write (a temporary name too) stays, moved into the new folder.
  fs::create_directories(s.duel / "relations.csv.tmp" / "inside");
  EXPECT_TRUE(game->saver->savePBEMGame());
  EXPECT_TRUE(fs::is_directory(s.duel / "relations.csv.tmp" / "inside"));
}

TEST(HostileFolder, AGameNameNotTheFoldersIsRefusedAndNoOtherGameChanges) {
  PbemDuel s;
  const fs::path other = s.games / "other";
  s.reset(other);
  s.setGameName(other, "other");
  writeFile(other / "pbem_chat.cbf", "their chat");
  const auto otherBefore = folderBytes(other);
  const std::string repoBefore = bytesOf(vsk::getMyGamesFolder() / "repo.dat");

  struct Case {
    const char* name;
    const wchar_t* says;
  };
  for (const Case& c : {Case{"other", L"not the name of its folder \"duel\""},
                        Case{"renamed", L"a renamed folder loads only when its Info.ini names the new folder name"},
                        Case{"../other", L"not a usable folder name"}, Case{"..", L"not a usable folder name"},
                        Case{"", L"not a usable folder name"},
                        Case{"esc\x1b[2Jape", L"\"esc\\x1b[2Jape\" is not a usable folder name"}}) {
    SCOPED_TRACE(c.name);
    s.reset(s.duel);
    s.setGameName(s.duel, c.name);
    const std::wstring message = s.refusal(s.duel);
    EXPECT_NE(message.find(vsk::widePath(s.duel / "Info.ini") + L": Save/PBEMGameName"), std::wstring::npos)
        << vsk::toUtf8(message);
    EXPECT_NE(message.find(c.says), std::wstring::npos) << vsk::toUtf8(message);
  }
  EXPECT_EQ(folderBytes(other), otherBefore);
  EXPECT_EQ(bytesOf(vsk::getMyGamesFolder() / "repo.dat"), repoBefore);
  // A folder name with a line break is shown escaped, the message one line.
  const fs::path odd = s.games / "odd\nname";
  s.reset(odd);
  s.setGameName(odd, "odd");
  const std::wstring message = s.refusal(odd);
  EXPECT_NE(message.find(L"not the name of its folder \"odd\\nname\""), std::wstring::npos) << vsk::toUtf8(message);
  EXPECT_EQ(message.find(L'\n'), std::wstring::npos);
  fs::remove_all(odd);

  // A folder renamed by hand loads once its Info.ini names it, and its turns
  // go on in it.
  const fs::path renamed = s.games / "duel two";
  s.reset(renamed);
  s.setGameName(renamed, "duel two");
  fs::remove_all(s.duel);
  auto game = s.load(renamed, load_mode::kSavedGame);
  EXPECT_EQ(game->pbemGameName, L"duel two");
  fs::remove(renamed / "countries.csv");
  ASSERT_TRUE(game->saver->savePBEMGame());
  EXPECT_TRUE(fs::exists(renamed / "countries.csv"));
  EXPECT_FALSE(fs::exists(s.duel));
  EXPECT_EQ(folderBytes(other), otherBefore);
}

// A save's folder that is a link (to a folder of the user's) is never written
// into, nor are its rules files removed: neither under a save's name nor
// when the loaded PBEM folder was turned into a link after the load.
TEST(HostileFolder, ASaveFolderThatIsALinkIsNotWritten) {
  PbemDuel s;
  auto game = s.load(s.duel, load_mode::kSavedGame);
  ASSERT_EQ(cGameSaver::pbemTurnFolder(*game), fs::absolute(s.duel));
  const fs::path elsewhere = s.dir.path() / "elsewhere";
  fs::create_directories(elsewhere);
  writeFile(elsewhere / "settings.ini", "[mine]\r\n");
  fs::create_directories(vsk::getMyGamesFolder() / "Saves");
  fs::create_directory_symlink(elsewhere, vsk::getMyGamesFolder() / "Saves" / "linked");
  EXPECT_FALSE(game->saver->saveGame(L"linked", true));
  EXPECT_NE(game->saver->failure().find(L" is a link"), std::wstring::npos);

  fs::rename(s.duel, s.dir.path() / "moved-duel");
  fs::create_directory_symlink(elsewhere, s.duel);
  EXPECT_FALSE(game->saver->savePBEMGame());
  EXPECT_NE(game->saver->failure().find(vsk::widePath(fs::absolute(s.duel)) + L" is a link"), std::wstring::npos)
      << vsk::toUtf8(game->saver->failure());
  EXPECT_EQ(fileNames(elsewhere), std::vector<std::string>{"settings.ini"});
  EXPECT_TRUE(fs::is_symlink(s.duel));
  EXPECT_TRUE(s.log.contains(L" is a link; the game saves only into a folder of its own"));
}

// The autosave and the named saves of a PBEM game lie in "Saves" under names
// of their own: they load, and their turn ends in that same folder, never in
// the PBEM folder its Info.ini names (which may be another game's).
TEST(HostileFolder, APbemGameFromSavesEndsItsTurnInItsOwnFolder) {
  PbemDuel s;
  const fs::path autosave = vsk::getMyGamesFolder() / "Saves" / "autosave";
  {
    auto game = s.load(s.duel, load_mode::kSavedGame);
    ASSERT_TRUE(game->saver->saveGame(L"autosave", true));
  }
  const auto duelBefore = folderBytes(s.duel);
  auto game = s.load(autosave, load_mode::kSavedGame);
  EXPECT_EQ(game->pbemGameName, L"duel");
  EXPECT_EQ(cGameSaver::pbemTurnFolder(*game), fs::absolute(autosave));
  fs::remove(autosave / "countries.csv");
  ASSERT_TRUE(game->saver->savePBEMGame());
  EXPECT_TRUE(fs::exists(autosave / "countries.csv"));
  EXPECT_EQ(folderBytes(s.duel), duelBefore);

  // The end of the turn goes there too.
  for (cCountry* c : game->countries) c->pbemPlayerId = 0;
  cCountry* first = nullptr;
  cCountry* other = nullptr;
  for (cCountry* c : game->countries) {
    if (!c->isActive || c->isDummy()) continue;
    if (!first)
      first = c;
    else if (!other)
      other = c;
  }
  ASSERT_TRUE(first && other);
  first->humanControlled = other->humanControlled = true;
  first->pbemPlayerId = 1;
  other->pbemPlayerId = 2;
  game->temp.lastHumanCountry = other;
  game->temp.beginCountryTurn(first);
  game->setGameState(game_state::kHumanInput);
  endHumanTurn();
  EXPECT_TRUE(game->pbemTurnHandedOver);
  EXPECT_EQ(folderBytes(s.duel), duelBefore);
  EXPECT_TRUE(s.log.contains(L"Saving PBEM game in " + vsk::widePath(fs::absolute(autosave))));
}

// ---------------------------------------------------------------------------
// Start

TEST(GameStart, SavedGameKeepsItsFogOnlyThroughTheSettings) {
  ScenarioCopy s;
  const fs::path a = s.dir.path() / "A";
  fs::create_directories(a);
  {
    auto game = s.load(s.scenario, load_mode::kNewGame);
    for (cHex& h : game->map->hexes)
      if (!h.isSea()) h.visibility = 4;
    ASSERT_TRUE(game->saver->saveAll(a));
  }
  const auto landFog = [](const cGra& g) {
    for (const cHex& h : g.map->hexes)
      if (!h.isSea()) return h.visibility;
    return -1;
  };
  {
    auto game = s.load(a, load_mode::kSavedGame);
    ASSERT_NE(game->temp.currentCountry, nullptr);
    game->temp.currentCountry->humanControlled = true;  // a computer-first start shows a fresh view
    game->startGame();
    EXPECT_NE(game->getGameState(), game_state::kComputerTurn);  // 7, or 12 while the camera glides
    EXPECT_EQ(landFog(*game), 4);
    EXPECT_TRUE(s.log.contains(L"============== Enjoy your game :)"));
  }
  auto game = s.load(a, load_mode::kSavedGame);
  game->startGameDirectly();
  EXPECT_EQ(landFog(*game), 0);
}

// Saved in the middle of an impulse, during a human turn: the loaded game
// goes on with that turn; the countries that had moved keep their turn done.
TEST(GameStart, ASaveDuringAHumanTurnGoesOnWithThatTurn) {
  ScenarioCopy s;
  const fs::path a = s.dir.path() / "A";
  fs::create_directories(a);
  int humanId = 0;
  std::vector<int> moved;
  {
    auto game = s.load(s.scenario, load_mode::kNewGame);
    for (cCountry* c : game->countries) c->humanControlled = false;
    // Three computer countries have moved; the fourth in the turn order is
    // the player's, halfway through its turn.
    cTemp& t = game->temp;
    for (int k = 0; k < 3; ++k) {
      cCountry* c = t.getNextCountry(game->countries);
      ASSERT_NE(c, nullptr);
      c->finishedTurn = true;
      moved.push_back(c->id);
    }
    cCountry* human = t.getNextCountry(game->countries);
    ASSERT_NE(human, nullptr);
    human->humanControlled = true;
    humanId = human->id;
    t.beginCountryTurn(human);
    ASSERT_TRUE(game->saver->saveAll(a));
  }
  auto game = s.load(a, load_mode::kSavedGame);
  ASSERT_NE(game->temp.currentCountry, nullptr);
  EXPECT_EQ(game->temp.currentCountry->id, humanId);
  for (int id : moved) EXPECT_TRUE(game->getCountry(id)->finishedTurn) << id;
  EXPECT_FALSE(game->getCountry(humanId)->finishedTurn);
  game->startGame();
  // The player's turn at once (7, or 12 while the camera glides): no
  // computer country plays before it.
  EXPECT_NE(game->getGameState(), game_state::kComputerTurn);
  EXPECT_EQ(game->temp.currentCountry->id, humanId);
  EXPECT_EQ(game->temp.lastHumanCountry, game->temp.currentCountry);
}

// The two ways in run one sequence: on a new game, whose fog both reset,
// they log the same lines in the same order, ask the same of the screen and
// leave the same game, the player's turn first or the computer's.
TEST(GameStart, BothWaysInRunOneSequence) {
  struct Start {
    std::vector<std::wstring> log, calls;
    int state = -1, last = -1;
    std::vector<int> fog;
  };
  const auto start = [](bool direct, bool humanFirst) {
    ScenarioCopy s;
    auto game = s.load(s.scenario, load_mode::kNewGame);
    for (cCountry* c : game->countries) c->humanControlled = false;
    if (humanFirst) game->temp.currentCountry->humanControlled = true;
    const std::size_t loaded = LogCapture::lines().size();
    s.screen.calls.clear();
    if (direct)
      game->startGameDirectly();
    else
      game->startGame();
    Start r;
    r.log.assign(LogCapture::lines().begin() + static_cast<std::ptrdiff_t>(loaded), LogCapture::lines().end());
    r.calls = s.screen.calls;
    r.state = game->getGameState();
    r.last = game->temp.lastHumanCountry ? game->temp.lastHumanCountry->id : 0;
    for (const cHex& h : game->map->hexes) r.fog.push_back(h.visibility);
    return r;
  };
  for (bool humanFirst : {true, false}) {
    SCOPED_TRACE(humanFirst ? "human first" : "computer first");
    const Start settings = start(false, humanFirst), direct = start(true, humanFirst);
    EXPECT_FALSE(settings.log.empty());
    EXPECT_EQ(settings.log, direct.log);
    EXPECT_EQ(settings.calls, direct.calls);
    EXPECT_EQ(settings.state, direct.state);
    EXPECT_EQ(settings.last, direct.last);
    EXPECT_EQ(settings.fog, direct.fog);
  }
}

TEST(GameStart, ComputerFirstWithoutHumansEndsInState9) {
  ScenarioCopy s;
  auto game = s.load(s.scenario, load_mode::kNewGame);
  for (cCountry* c : game->countries) c->humanControlled = false;
  gEventCheckRequested.store(false);
  game->startGameDirectly();
  EXPECT_EQ(game->getGameState(), game_state::kComputerTurn);
  EXPECT_EQ(game->temp.lastHumanCountry, nullptr);
  EXPECT_EQ(gEventCheckRequested.load(), game->temp.currentCountry && game->temp.currentCountry->isDummy());
}

}  // namespace

namespace {

TEST(GameStart, TheLoaderOpensTheSettingsOrStartsAtOnce) {
  ScenarioCopy s;
  ASSERT_EQ(loadGameThreadProc({s.scenario, load_mode::kNewGame}), 0);
  std::unique_ptr<cGra> game(gGra);
  EXPECT_TRUE(s.log.contains(L"Creating next menu"));
  EXPECT_EQ(game->getGameState(), game_state::kLoaded);
  EXPECT_TRUE(s.log.contains(L" Progress = 100%"));
  game.reset();

  ASSERT_EQ(loadGameThreadProc({s.scenario, load_mode::kQuickAllies}), 0);
  game.reset(gGra);
  EXPECT_TRUE(s.log.contains(L"skipping ScenarioSettingsMenu"));
  EXPECT_TRUE(s.log.contains(L"============== Enjoy your game :)"));
  EXPECT_NE(game->getGameState(), game_state::kLoaded);
}

}  // namespace
