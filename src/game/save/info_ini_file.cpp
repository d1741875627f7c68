// "Info.ini" of a scenario or saved game: the date and the turns, the map's
// colours, the disabled purchases, the PBEM set-up, the next IDs, the game's
// end and the unit sizes, with its reader and its writer. The saved game's
// name is checked against its folder here too.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/fatal.h"
#include "core/format.h"
#include "core/ini.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/version.h"
#include "game/game_end.h"
#include "game/gra.h"
#include "game/pbem_data.h"
#include "game/save/saved_game_ranges.h"
#include "game/save/saver.h"
#include "platform/presentation.h"
#include "units/unit.h"

namespace {

constexpr std::size_t kMaxPbemText = 99;

std::wstring cutPbemText(std::wstring text, const char* what, int player) {
  if (text.size() <= kMaxPbemText) return text;
  vsk::logFormat("WARNING: PBEM player %i %s is longer than %i characters; cut", player, what,
                           static_cast<int>(kMaxPbemText));
  text.resize(kMaxPbemText);
  return text;
}

int parseColour(const std::string& text) {
  return static_cast<int>(std::strtoul(text.c_str(), nullptr, 16) & 0xFFFFFFFFu);
}

const char* const kColourKeys[6] = {"Map/ColorAirSuperiorityLevel0", "Map/ColorAirSuperiorityLevel1",
                                    "Map/ColorAirSuperiorityLevel2", "Map/ColorAirSuperiorityLevel3",
                                    "Map/ColorAirSuperiorityLevel4", "Map/ColorAirSuperiorityLevel5"};
const char* const kColourDefaults[6] = {"0x979797", "0xFF0000", "0xFF4500", "0xFFFF00", "0xADFF2F", "0x00FF00"};

}  // namespace


namespace {
// The last year of the calendar a save holds.
constexpr int kLastSavedYear = static_cast<int>(saved_range::kInfoYear.hi);
}  // namespace

void cGra::checkSavedGameName(const std::filesystem::path& folder) {
  pbemSaveFolder.clear();
  if (loadMode != load_mode::kSavedGame && loadMode != load_mode::kSavedQuickGame) return;
  std::filesystem::path own = folder.lexically_normal();
  if (own.filename().empty()) own = own.parent_path();  // "saves/duel/"
  const std::wstring folderName = vsk::widePath(own.filename());
  if (!pbemGame) {
    // A saved game's name is its folder's: the save dialog's rule holds.
    if (!vsk::checkSafeName(folderName, "saved game folder"))
      vsk::fatalError(vsk::format("ERROR: the saved game's folder name \"%s\" is not one the game saves under",
                                  vsk::escapedText(folderName)),
                      1);
    return;
  }
  const std::wstring path = vsk::shownPath(folder / "Info.ini");
  if (!vsk::checkSafeName(pbemGameName, "PBEM game name"))
    vsk::fatalError(vsk::format("ERROR: %s: Save/PBEMGameName \"%s\" is not a usable folder name", path,
                                vsk::escapedText(pbemGameName.substr(0, vsk::kMaxNameLength))),
                    1);
  // A PBEM game ends its turns only in the folder it was loaded from: a
  // name taken from the file would point the end of the turn at another
  // game. The named saves and the autosave of a PBEM game lie under names
  // of their own in "Saves" (and end their turns there); any other PBEM
  // folder's Info.ini must name it.
  pbemSaveFolder = folder;
  // The folders compared whole: "Saves/x" in the working folder is the
  // same save as its absolute path (the read-back's).
  const auto whole = [](const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return (ec ? path : full).lexically_normal();
  };
  if (whole(own.parent_path()) == whole(vsk::getMyGamesFolder() / "Saves")) {
    if (!vsk::checkSafeName(folderName, "saved game folder"))
      vsk::fatalError(vsk::format("ERROR: the saved game's folder name \"%s\" is not one the game saves under",
                                  vsk::escapedText(folderName)),
                      1);
    return;
  }
  if (pbemGameName != folderName)
    vsk::fatalError(vsk::format("ERROR: %s: Save/PBEMGameName is \"%s\", not the name of its folder \"%s\"; a PBEM "
                                "game saves into the folder it was loaded from, and a renamed folder loads only "
                                "when its Info.ini names the new folder name",
                                path, vsk::escapedText(pbemGameName), vsk::escapedText(folderName)),
                    1);
}

namespace {

// Info.ini as the load reads it. Every number is read whole: one that is not
// ends the load naming the file and the key (a missing key takes its
// default, as ever).
class cInfoIniReader {
 public:
  // Opens the file: a file that cannot be read, or a damaged line (which
  // would leave its key to a default), ends the load.
  explicit cInfoIniReader(const std::filesystem::path& folder) {
    if (!ini.load(vsk::widePath(folder / "Info.ini"))) vsk::fatalCannotOpen(folder / "Info.ini");
    if (!ini.damagedLines().empty())
      vsk::fatalError(
          vsk::format("ERROR: Info.ini line %i %hs", ini.damagedLines().front(), ini.firstDamage()), 1);
    ini.setAutoCreate(true);
  }

  int integer(const char* key, int fallback) {
    if (!ini.hasKey(key)) return ini.getInteger(key, fallback);
    return at(key).anyInt(ini.getStringNarrow(key, ""), key);
  }

  // The numbers of the key's line: a message names the line.
  vsk::NumberReader at(std::string_view key) const { return vsk::NumberReader("Info.ini", ini.lineOf(key)); }

  // A value that counts on through the game (the year, the turn, the
  // duration): one out of range cannot be repaired. The range's field is
  // its key.
  void refuse(const sSavedRange& range, long long value) const {
    if (!range.holds(static_cast<double>(value)))
      at(range.field).fail(vsk::format("%hs is %lld, outside %lld..%lld", range.field, value, range.lowest(),
                                       range.highest()));
  }

  // A flag reads as the INI store reads a boolean: true only for exactly
  // "true" or "yes", anything else false, never an error. A text that is
  // neither that nor "false", "no" or "0" (True, on, 2, and 1, which a
  // hand-edited file may mean as true) is named in a warning.
  bool flag(const char* key) {
    if (!ini.hasKey(key)) return false;
    const std::string text = ini.getStringNarrow(key, "");
    const bool on = text == "true" || text == "yes";
    if (!on && text != "false" && text != "no" && text != "0")
      vsk::logFormat("WARNING: Info.ini: %hs is \"%s\", read as false (only \"true\" or \"yes\" is true)",
                               key, vsk::escapedText(vsk::fromUtf8(text.substr(0, 40))));
    return on;
  }

  cIniFile ini;
};

// The impulse, month and year. The year counts on through the game; a month
// or an impulse out of range is brought into it with a warning.
void readInfoDate(cGra& game, cInfoIniReader& in) {
  int impulse = in.integer("Save/Impulse", 0);
  int month = in.integer("Save/GameMonth", 0);
  const int year = in.integer("Save/GameYear", 0);
  in.refuse(saved_range::kInfoYear, year);
  if (const sSavedRange& range = saved_range::kInfoMonth; !range.holds(month)) {
    vsk::logFormat("WARNING: Info.ini: Save/GameMonth %i outside %lld..%lld; %i used", month, range.lowest(),
                             range.highest(), range.heldInt(month));
    month = range.heldInt(month);
  }
  if (impulse < 1) {
    vsk::logFormat("WARNING: Info.ini: Save/Impulse %i below 1; 1 used", impulse);
    impulse = 1;
  }
  game.date.set(impulse, month, year);
  // Set raw: the impulse is brought under the month's impulse count once the
  // rules are read (clampDateToRules).
  game.loadedImpulse = impulse;
}

// The scenario's name, the turn and the turns left of the duration.
void readScenarioAndTurns(cGra& game, cInfoIniReader& in) {
  game.scenarioName = in.ini.getString("Save/ScenarioName", L"unknown");
  game.scenarioNameLine = in.ini.lineOf("Save/ScenarioName");
  game.turnCounter = in.integer("Save/Turn", 0);
  in.refuse(saved_range::kInfoTurn, game.turnCounter);
  const int duration = in.integer("Duration/Turns", game.turnCounter);
  in.refuse(saved_range::kInfoDuration, duration);
  game.turnsLeft = duration - game.turnCounter;
  if (game.turnsLeft < 0) {
    vsk::logFormat("WARNING: Info.ini: Save/Turn %i is past Duration/Turns %i; the game has no turns left",
                   game.turnCounter, duration);
    game.turnsLeft = 0;
  }
  // The calendar a save holds ends with the year 9999: a game whose turns
  // left (an impulse at least a month each) would take it past that could
  // not save its last turns.
  const long long lastYear =
      game.date.year() + (static_cast<long long>(game.date.month()) - 1 + std::max(0, game.turnsLeft)) / 12;
  if (lastYear > kLastSavedYear)
    in.at("Save/GameYear")
        .fail(vsk::format("Save/GameYear %i with %i turns left would take the game past the year %i", game.date.year(),
                          game.turnsLeft, kLastSavedYear));
}

void readAirSuperiorityColours(cGra& game, cInfoIniReader& in) {
  for (int i = 0; i < 6; ++i)
    game.airSuperiorityColors[i] = parseColour(in.ini.getStringNarrow(kColourKeys[i], kColourDefaults[i]));
}

// What the scenario disables (purchases, level-ups, technology changes,
// research), named in the log.
void readDisabledFeatures(cGra& game, cInfoIniReader& in) {
  game.purchaseDisabled = in.flag("Misc/DisabledPurchase");
  game.levelDisabled = in.flag("Misc/DisabledLevel");
  game.techChangeDisabled = in.flag("Misc/DisabledTechChange");
  game.researchDisabled = in.flag("Misc/DisabledResearch");
  std::wstring stuff = L"Loading stuff:";
  if (game.purchaseDisabled) stuff += L" Purchase";
  if (game.levelDisabled) stuff += L" Level";
  if (game.techChangeDisabled) stuff += L" TechChange";
  if (game.researchDisabled) stuff += L" Research";
  vsk::logLine(stuff);
}

// A PBEM game's name, fog-of-war range and players.
void readPbemSetUp(cGra& game, cInfoIniReader& in) {
  cIniFile& ini = in.ini;
  game.pbemPlayers.clear();
  // The PBEM flag is the key's presence: asked before any getter adds it.
  game.pbemGame = ini.hasKey("Save/PBEMGameName");
  if (!game.pbemGame) {
    game.pbemGameName = L"unknown";
    return;
  }
  game.pbemGameName = ini.getString("Save/PBEMGameName", L"unknown");
  // The fog-of-war range (0 none, up to 20 as the set-up offers): another
  // value would lift or change the fog for the other players.
  sPBEMGameData* data = vsk::presentation().pbemGameData();
  const int range = in.integer("Save/PBEMFOW", data ? data->fogOfWarRange : sPBEMGameData().fogOfWarRange);
  if (const sSavedRange& fog = saved_range::kInfoFogOfWar; !fog.holds(range))
    in.at("Save/PBEMFOW")
        .fail(vsk::format("Save/PBEMFOW is %i, outside %lld..%lld", range, fog.lowest(), fog.highest()));
  if (data) data->fogOfWarRange = range;
  static_assert(cGra::kMaxPbemPlayers == static_cast<int>(saved_range::kPbemPlayer.hi),
                "a country's PBEM player is one of the game's");
  for (int i = 1; i <= cGra::kMaxPbemPlayers; ++i) {
    const std::string nameKey = "Save/PBEMPlayer" + std::to_string(i) + "Name";
    const std::string mailKey = "Save/PBEMPlayer" + std::to_string(i) + "Email";
    if (!ini.hasKey(nameKey) || !ini.hasKey(mailKey)) break;
    sPBEMPlayer p;
    p.id = i;
    p.name = cutPbemText(ini.getString(nameKey, L"should_not_see_this"), "name", i);
    p.email = cutPbemText(ini.getString(mailKey, L"should_not_see_this"), "e-mail", i);
    game.pbemPlayers.push_back(std::move(p));
  }
}

// The version that wrote the save (only shown and logged), and the start day:
// the first turn shows it in the date's month and year (the shown date a save
// carries is for the saved-game lists only).
void readVersionAndStartDay(cGra& game, cInfoIniReader& in) {
  const sSavedRange& version = saved_range::kInfoGameVersion;
  game.gameVersion = in.ini.hasKey("Save/GameVersion")
                         ? static_cast<float>(in.at("Save/GameVersion")
                                                  .real(in.ini.getStringNarrow("Save/GameVersion", ""),
                                                        "Save/GameVersion", version.lo, version.hi,
                                                        vsk::NumberReader::kClamp))
                         : 1.0f;
  game.calendarDay = in.integer("Save/GameDay", 1);
  // A day of the date's month, or 0 where no start day is shown.
  if (game.calendarDay != 0) {
    if (const char* wrong = game.savedDayFault(game.calendarDay, game.date.month(), game.date.year())) {
      vsk::logFormat("WARNING: Info.ini: Save/GameDay is %i in %i/%i, %hs; 0 used (no start day)",
                               game.calendarDay, game.date.month(), game.date.year(), wrong);
      game.calendarDay = 0;
    }
  }
}

// The next IDs of a saved game and the last month its economy processed. The
// IDs: computeNextIds keeps them above every ID in use; one far beyond any
// game's count (where the IDs of later units would run out) is ignored with a
// warning.
void readSavedCounters(cGra& game, cInfoIniReader& in) {
  const auto nextId = [&](const char* key) {
    if (!in.ini.hasKey(key)) return 0;
    const int v = in.integer(key, 0);
    const sSavedRange& range = saved_range::kInfoNextId;
    if (range.holds(v)) return v;
    vsk::logFormat("WARNING: Info.ini: %hs %i outside %lld..%lld; the highest ID in use decides", key, v,
                             range.lowest(), range.highest());
    return 0;
  };
  game.savedNextIds = {nextId("Save/NextFleetId"), nextId("Save/NextNavalUnitId"), nextId("Save/NextLandUnitId"),
                       nextId("Save/NextAirUnitId"), nextId("Save/NextConvoyId")};
  if (in.ini.hasKey("Save/LastMonthProcessed")) {
    const int processed = in.integer("Save/LastMonthProcessed", -666);
    if (processed >= 1 && processed <= 12)
      game.lastMonthProcessed = processed;
    else if (processed != -666)  // -666: no month processed yet
      vsk::logFormat("WARNING: Info.ini: Save/LastMonthProcessed is %i, outside 1..12; read as no month processed",
                     processed);
  }
}

// What the saved-game list reads of the file (the quick game's flag, which
// picks how the save loads, and the day it shows), named when the list would
// misread it; the next save writes both anew.
void checkListedKeys(cInfoIniReader& in) {
  if (in.ini.hasKey("Save/QuickGame")) {
    const std::string text = in.ini.getStringNarrow("Save/QuickGame", "");
    if (text != "true" && text != "yes" && text != "1" && text != "false" && text != "no" && text != "0")
      vsk::logFormat("WARNING: Info.ini: Save/QuickGame is %s, which the saved-game list reads as false",
                     vsk::quotedField(vsk::fromUtf8(text.substr(0, 160))));
  }
  if (in.ini.hasKey("Save/GameDayDisplayed")) {
    const int day = in.integer("Save/GameDayDisplayed", 0);
    if (day < 0 || day > 31)
      vsk::logFormat("WARNING: Info.ini: Save/GameDayDisplayed is %i, outside 0..31; the saved-game list shows it "
                     "as it stands",
                     day);
  }
}

// The sizes the map draws small and large units at (as saved, less one).
int readUnitSize(cInfoIniReader& in, const sSavedRange& range) {
  const int fallback = static_cast<int>(range.lowest());
  const int saved = in.integer(range.field, fallback);
  if (range.holds(saved)) return saved - 1;
  vsk::logFormat("WARNING: Info.ini: %hs %i outside %lld..%lld; %i used", range.field, saved, range.lowest(),
                           range.highest(), fallback);
  return fallback - 1;
}

void readUnitSizes(cGra& game, cInfoIniReader& in) {
  game.smallUnitsSize = readUnitSize(in, saved_range::kInfoSmallUnitsSize);
  game.largeUnitsSize = readUnitSize(in, saved_range::kInfoLargeUnitsSize);
}

}  // namespace

void cGra::loadInfoIni(const std::filesystem::path& folder, const std::filesystem::path& namedAs) {
  cInfoIniReader in(folder);
  readInfoDate(*this, in);
  readScenarioAndTurns(*this, in);
  readAirSuperiorityColours(*this, in);
  readDisabledFeatures(*this, in);
  readPbemSetUp(*this, in);
  checkSavedGameName(namedAs.empty() ? folder : namedAs);
  pbemEventsByAI = in.flag("Save/PBEMEventsByAI");
  readVersionAndStartDay(*this, in);
  readSavedCounters(*this, in);
  checkListedKeys(in);
  loadGameOver(in.ini);
  readUnitSizes(*this, in);
}

namespace {
// The entry whose saved name (or, with `byKey`, text key) is `text`.
template <std::size_t N>
const game_end::sName* gameEndName(const game_end::sName (&names)[N], std::string_view text, bool byKey) {
  for (const game_end::sName& n : names)
    if (text == (byKey ? n.key : n.saved)) return &n;
  return nullptr;
}
}  // namespace

void cGra::loadGameOver(cIniFile& ini) {
  // Only a saved game can be over; without the key the game goes on (the
  // saves written before the key existed).
  if (loadMode != load_mode::kSavedGame && loadMode != load_mode::kSavedQuickGame) return;
  // The end is read only from these two keys: another spelling or section
  // of them is named, as it is not read.
  for (const auto& [key, entry] : ini.entries()) {
    if (entry.isSection || key == "Save/GameOver" || key == "Save/GameResult") continue;
    std::string name = key.substr(key.find('/') == std::string::npos ? 0 : key.find('/') + 1);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "gameover" || name == "gameresult")
      vsk::logFormat("WARNING: Info.ini: %s is not read; a saved game's end is read from Save/GameOver "
                               "and Save/GameResult",
                               vsk::escapedText(vsk::fromUtf8(key.substr(0, 80))));
  }
  if (!ini.hasKey("Save/GameOver")) {
    if (ini.hasKey("Save/GameResult"))
      vsk::logLine(L"WARNING: Info.ini: Save/GameResult without Save/GameOver is not read; the game goes on, and "
                   L"its next save drops the result");
    return;
  }
  const auto shown = [](const std::string& text) { return vsk::escapedText(vsk::fromUtf8(text.substr(0, 40))); };
  // The flag decides whether a turn is handed out: a value that names no
  // reason cannot be repaired.
  const std::string reason = ini.getStringNarrow("Save/GameOver", "");
  const game_end::sName* end = gameEndName(game_end::kReasons, reason, false);
  if (!end) {
    std::string known;
    for (const game_end::sName& n : game_end::kReasons) known += (known.empty() ? "" : ", ") + std::string(n.saved);
    vsk::NumberReader("Info.ini", ini.lineOf("Save/GameOver"))
        .fail(vsk::format("Save/GameOver is \"%s\", not one of %hs", shown(reason), known));
  }
  gameOver = true;
  gameOverReason = end->key;
  gameOverBoxDue = true;
  // The result is only shown: one missing or unknown is worked out again
  // from the victory points.
  const std::string result = ini.hasKey("Save/GameResult") ? ini.getStringNarrow("Save/GameResult", "") : "";
  if (const game_end::sName* r = gameEndName(game_end::kResults, result, false)) {
    gameOverResult = r->key;
  } else {
    gameOverResult.clear();
    vsk::logFormat("WARNING: Info.ini: Save/GameResult is \"%s\", not a result; the victory points decide",
                             shown(result));
  }
}

void cGra::clampDateToRules() {
  const int ipm = date.impulsesPerMonth(date.month());
  if (loadedImpulse > ipm) {
    vsk::logFormat("WARNING: Info.ini: Save/Impulse %i outside 1..%i; %i used", loadedImpulse, ipm, ipm);
    loadedImpulse = ipm;
  }
  date.set(loadedImpulse, date.month(), date.year());
}

std::wstring shownSaveTime(std::wstring_view stored) {
  // "yy.mm.dd hh:mm": the digits' places, then the separators'.
  static constexpr int kDigits[] = {0, 1, 3, 4, 6, 7, 9, 10, 12, 13};
  static constexpr std::pair<int, wchar_t> kMarks[] = {{2, L'.'}, {5, L'.'}, {8, L' '}, {11, L':'}};
  bool ours = stored.size() == 14;
  for (int i : kDigits) ours = ours && stored[i] >= L'0' && stored[i] <= L'9';
  for (auto [i, mark] : kMarks) ours = ours && stored[i] == mark;
  const auto number = [&](int at) { return ours ? (stored[at] - L'0') * 10 + (stored[at + 1] - L'0') : 0; };
  ours = ours && number(3) >= 1 && number(3) <= 12 && number(6) >= 1 && number(6) <= 31 && number(9) <= 23 &&
         number(12) <= 59;
  if (!ours) return std::wstring(stored);
  const std::wstring_view s = stored;
  return vsk::format(L"20%s-%s-%s %s:%s", s.substr(0, 2), s.substr(3, 2), s.substr(6, 2), s.substr(9, 2), s.substr(12, 2));
}

std::string cGameSaver::infoIniText() {
  cGra* g = gGra;
  cIniFile ini;
  if (vsk::isSafeName(g->scenarioName))
    ini.load(vsk::widePath(vsk::fsPath(L"data") / "scenarios" / vsk::fsPath(g->scenarioName) / "Info.ini"));
  ini.setAutoCreate(true);
  const auto now = clock ? clock() : std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  ini.setString("Save/Date", vsk::format("%02d.%02d.%02d %02d:%02d", local.tm_year % 100, local.tm_mon + 1,
                                         local.tm_mday, local.tm_hour, local.tm_min));
  ini.setInteger("Save/Turn", g->turnCounter);
  ini.setInteger("Save/Impulse", g->date.impulse());
  ini.setInteger("Save/GameDay", g->calendarDay);
  ini.setInteger("Save/GameMonth", g->date.month());
  ini.setInteger("Save/GameYear", g->date.year());
  ini.setString("Save/ScenarioName", g->scenarioName);
  // The date the player saw when saving, which the saved-game lists show.
  const cGra::sShownDate shown = g->shownDate();
  ini.setInteger("Save/GameDayDisplayed", shown.day);
  ini.setInteger("Save/GameMonthDisplayed", shown.month);
  ini.setInteger("Save/GameYearDisplayed", shown.year);
  ini.setInteger("Save/LastMonthProcessed", g->lastMonthProcessed);
  ini.setInteger("Save/NextFleetId", g->fleetIdCounter);
  ini.setInteger("Save/NextNavalUnitId", g->navalUnitIdCounter);
  ini.setInteger("Save/NextLandUnitId", g->landUnitIdCounter);
  ini.setInteger("Save/NextAirUnitId", g->airUnitIdCounter);
  ini.setInteger("Save/NextConvoyId", g->convoyIdCounter);
  ini.setString("Save/GameVersion", vsk::format("%.2f", vsk::kGameVersion));
  // A finished game stays finished: the reason and the result by name.
  if (g->gameOver) {
    // The game-over tests always keep their reason; a game ended without
    // one is written as the PBEM test ends it, so it still loads finished.
    const game_end::sName* reason = gameEndName(game_end::kReasons, g->gameOverReason, true);
    ini.setStringNarrow("Save/GameOver", reason ? reason->saved : "OneAllianceLeft");
    if (const game_end::sName* result = gameEndName(game_end::kResults, g->gameOverResult, true))
      ini.setStringNarrow("Save/GameResult", result->saved);
  }
  const int m = g->loadMode;
  ini.setBoolean("Save/QuickGame", m == load_mode::kQuickComintern || m == load_mode::kQuickAxis ||
                                       m == load_mode::kQuickAllies || m == load_mode::kSavedQuickGame);
  if (g->pbemGame) {
    ini.setInteger("Save/PBEMFOW", g->getFogOfWarRange());
    ini.setInteger("Save/PBEMVersion", 3);
    ini.setString("Save/PBEMGameName", g->pbemGameName);
    ini.setBoolean("Save/PBEMEventsByAI", g->pbemEventsByAI);
    int i = 1;
    for (const sPBEMPlayer& p : g->pbemPlayers) {
      ini.setString("Save/PBEMPlayer" + std::to_string(i) + "Name", p.name);
      ini.setString("Save/PBEMPlayer" + std::to_string(i) + "Email", p.email);
      ++i;
    }
  }
  return ini.text();
}

bool cGameSaver::writeInfoIni(const std::filesystem::path& folder) {
  return gGra && writeSaveFile(folder, L"Info.ini", infoIniText());
}
