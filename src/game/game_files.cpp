// The game object's own files of a scenario or saved game: "Info.ini",
// "fow.dat", "PlayerDefinedPlaces.txt", "flags.txt", "temporary_visible.csv",
// "airship_attacks.csv", the two city tables of the supply computation and
// "ai_data.csv", each with its reader and its writer. Saved games come from
// other people: every reader refuses or skips what it cannot place.
#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>

#include "core/fatal.h"
#include "core/format.h"
#include "core/ini.h"
#include "core/log_limit.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/textbase.h"
#include "core/version.h"
#include "game/actions.h"
#include "game/gra.h"
#include "game/pbem_data.h"
#include "game/saver.h"
#include "platform/presentation.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

constexpr std::size_t kMaxPbemText = 99;

// Splits text into lines at LF, dropping a CR before it.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
  return lines;
}

// Splits at ';', dropping empty fields.
template <class View>
std::vector<View> splitFields(View line) {
  std::vector<View> out;
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t end = line.find(';', start);
    if (end == View::npos) end = line.size();
    if (end > start) out.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// A whole field that is a decimal integer (optional sign); false otherwise.
bool strictInt(std::wstring_view text, int& out) {
  std::string narrow;
  for (wchar_t c : text) {
    if (c > 127) return false;
    narrow += static_cast<char>(c);
  }
  return vsk::parseInt(narrow, out);
}

bool strictInt(std::string_view text, int& out) { return vsk::parseInt(text, out); }

// A whole number for a field of an optional file, whose bad values are
// skipped with a warning: false (and a warning naming the file, the line and
// the field) when the field is not one.
bool wholeOrWarn(std::string_view text, int& out, const char* file, int line, const char* field,
                 vsk::LogLimit& lines) {
  long long v = 0;
  if (vsk::readWholeInteger(text, v) == vsk::NumberFault::kNone && v >= INT_MIN && v <= INT_MAX) {
    out = static_cast<int>(v);
    return true;
  }
  if (lines.admit(field))
    vsk::logLine(vsk::format("WARNING: %hs line %i: %hs %s is not a whole number; skipped", file, line, field,
                           vsk::quotedField(vsk::fromUtf8(text))));
  return false;
}

std::wstring cutPbemText(std::wstring text, const char* what, int player) {
  if (text.size() <= kMaxPbemText) return text;
  vsk::logLine(vsk::format("WARNING: PBEM player %i %s is longer than %i characters; cut", player, what,
                           static_cast<int>(kMaxPbemText)));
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

cCity* cityAt(cGra& game, int column, int row) {
  if (!game.map || !game.map->isInside(column, row)) return nullptr;
  return game.map->getHex(column, row)->city;
}

}  // namespace

// ---------------------------------------------------------------------------
// Info.ini

namespace {
constexpr int kMaxSavedNextId = 1000000000;
// The PBEM set-up's fog-of-war ranges.
constexpr int kMaxFogOfWarRange = 20;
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
  const std::filesystem::path namedSaves = (vsk::getMyGamesFolder() / "Saves").lexically_normal();
  if (own.parent_path() == namedSaves) {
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

void cGra::loadInfoIni(const std::filesystem::path& folder) {
  cIniFile ini;
  if (!ini.load(vsk::widePath(folder / "Info.ini"))) vsk::fatalCannotOpen(folder / "Info.ini");
  // A damaged line would leave its key to a default: the file is refused.
  if (!ini.damagedLines().empty())
    vsk::fatalError(vsk::format("ERROR: Info.ini line %i holds a NUL byte", ini.damagedLines().front()), 1);
  ini.setAutoCreate(true);
  // Every number of the file is read whole: one that is not ends the load
  // naming the file and the key. (A missing key takes its default, as ever.)
  const vsk::NumberReader numbers("Info.ini");
  const auto integer = [&](const char* key, int fallback) {
    if (!ini.hasKey(key)) return ini.getInteger(key, fallback);
    return numbers.anyInt(ini.getStringNarrow(key, ""), key);
  };
  int impulse = integer("Save/Impulse", 0);
  int month = integer("Save/GameMonth", 0);
  const int year = integer("Save/GameYear", 0);
  // The year, the turn and the duration count on through the game: a value
  // out of range cannot be repaired.
  const auto refuse = [](const char* key, long long value, long long lo, long long hi) {
    if (value < lo || value > hi)
      vsk::fatalError(vsk::format("ERROR: Info.ini: %hs is %lld, outside %lld..%lld", key, value, lo, hi), 1);
  };
  refuse("Save/GameYear", year, 1, 9999);
  if (month < 1 || month > 12) {
    vsk::logLine(vsk::format("WARNING: Info.ini: Save/GameMonth %i outside 1..12; %i used", month,
                             std::clamp(month, 1, 12)));
    month = std::clamp(month, 1, 12);
  }
  if (impulse < 1) {
    vsk::logLine(vsk::format("WARNING: Info.ini: Save/Impulse %i below 1; 1 used", impulse));
    impulse = 1;
  }
  date.set(impulse, month, year);
  // Set raw: the impulse is brought under the month's impulse count once the
  // rules are read (clampDateToRules).
  loadedImpulse = impulse;
  scenarioName = ini.getString("Save/ScenarioName", L"unknown");
  turnCounter = integer("Save/Turn", 0);
  refuse("Save/Turn", turnCounter, 0, 1000000);
  const int duration = integer("Duration/Turns", turnCounter);
  refuse("Duration/Turns", duration, 0, 1000000);
  turnsLeft = duration - turnCounter;
  for (int i = 0; i < 6; ++i) airSuperiorityColors[i] = parseColour(ini.getStringNarrow(kColourKeys[i], kColourDefaults[i]));
  // A flag reads as the INI store reads a boolean: true only for exactly
  // "true" or "yes", anything else false, never an error. A text that is
  // neither that nor "false", "no" or "0" (True, on, 2, and 1, which a
  // hand-edited file may mean as true) is named in a warning.
  const auto flag = [&](const char* key) {
    if (!ini.hasKey(key)) return false;
    const std::string text = ini.getStringNarrow(key, "");
    const bool on = text == "true" || text == "yes";
    if (!on && text != "false" && text != "no" && text != "0")
      vsk::logLine(vsk::format("WARNING: Info.ini: %hs is \"%s\", read as false (only \"true\" or \"yes\" is true)", key,
                               vsk::escapedText(vsk::fromUtf8(text.substr(0, 40)))));
    return on;
  };
  purchaseDisabled = flag("Misc/DisabledPurchase");
  levelDisabled = flag("Misc/DisabledLevel");
  techChangeDisabled = flag("Misc/DisabledTechChange");
  researchDisabled = flag("Misc/DisabledResearch");
  std::wstring stuff = L"Loading stuff:";
  if (purchaseDisabled) stuff += L" Purchase";
  if (levelDisabled) stuff += L" Level";
  if (techChangeDisabled) stuff += L" TechChange";
  if (researchDisabled) stuff += L" Research";
  vsk::logLine(stuff);

  pbemPlayers.clear();
  // The PBEM flag is the key's presence: asked before any getter adds it.
  pbemGame = ini.hasKey("Save/PBEMGameName");
  if (pbemGame) {
    pbemGameName = ini.getString("Save/PBEMGameName", L"unknown");
    // The fog-of-war range (0 none, up to 20 as the set-up offers): another
    // value would lift or change the fog for the other players.
    sPBEMGameData* data = vsk::presentation().pbemGameData();
    const int range = integer("Save/PBEMFOW", data ? data->fogOfWarRange : sPBEMGameData().fogOfWarRange);
    if (range < 0 || range > kMaxFogOfWarRange)
      numbers.fail(vsk::format("Save/PBEMFOW is %i, outside 0..%i", range, kMaxFogOfWarRange));
    if (data) data->fogOfWarRange = range;
    for (int i = 1; i <= kMaxPbemPlayers; ++i) {
      const std::string nameKey = "Save/PBEMPlayer" + std::to_string(i) + "Name";
      const std::string mailKey = "Save/PBEMPlayer" + std::to_string(i) + "Email";
      if (!ini.hasKey(nameKey) || !ini.hasKey(mailKey)) break;
      sPBEMPlayer p;
      p.id = i;
      p.name = cutPbemText(ini.getString(nameKey, L"should_not_see_this"), "name", i);
      p.email = cutPbemText(ini.getString(mailKey, L"should_not_see_this"), "e-mail", i);
      pbemPlayers.push_back(std::move(p));
    }
  } else {
    pbemGameName = L"unknown";
  }
  checkSavedGameName(folder);
  pbemEventsByAI = flag("Save/PBEMEventsByAI");
  // The version that wrote the save; only shown and logged.
  gameVersion = ini.hasKey("Save/GameVersion")
                    ? static_cast<float>(numbers.real(ini.getStringNarrow("Save/GameVersion", ""), "Save/GameVersion",
                                                      0.0, 1000.0, vsk::NumberReader::kClamp))
                    : 1.0f;
  // The start day: the first turn shows it in the date's month and year (the
  // shown date a save carries is for the saved-game lists only).
  calendarDay = integer("Save/GameDay", 1);
  // A day of the month, or 0 where no start day is shown.
  if (calendarDay < 0 || calendarDay > 31) {
    const int used = std::clamp(calendarDay, 0, 31);
    vsk::logLine(vsk::format("WARNING: Info.ini: Save/GameDay is %i, outside 0..31; %i used", calendarDay, used));
    calendarDay = used;
  }
  // The next IDs of a saved game; computeNextIds keeps them above every ID
  // in use. One far beyond any game's count (where the IDs of later units
  // would run out) is ignored with a warning.
  const auto nextId = [&](const char* key) {
    if (!ini.hasKey(key)) return 0;
    const int v = integer(key, 0);
    if (v >= 0 && v <= kMaxSavedNextId) return v;
    vsk::logLine(vsk::format("WARNING: Info.ini: %hs %i outside 0..%i; the highest ID in use decides", key, v,
                             kMaxSavedNextId));
    return 0;
  };
  savedNextIds = {nextId("Save/NextFleetId"), nextId("Save/NextNavalUnitId"), nextId("Save/NextLandUnitId"),
                  nextId("Save/NextAirUnitId"), nextId("Save/NextConvoyId")};
  if (ini.hasKey("Save/LastMonthProcessed")) {
    const int processed = integer("Save/LastMonthProcessed", -666);
    if (processed >= 1 && processed <= 12) lastMonthProcessed = processed;
  }
  loadGameOver(ini);
  const int small = integer("Map/SmallUnitsSize", 1) - 1;
  smallUnitsSize = small >= 1 && small <= 9 ? small : 0;
  const int large = integer("Map/LargeUnitsSize", 2) - 1;
  largeUnitsSize = large >= 1 && large <= 9 ? large : 1;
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
      vsk::logLine(vsk::format("WARNING: Info.ini: %s is not read; a saved game's end is read from Save/GameOver "
                               "and Save/GameResult",
                               vsk::escapedText(vsk::fromUtf8(key.substr(0, 80)))));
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
    vsk::fatalError(vsk::format("ERROR: Info.ini: Save/GameOver is \"%s\", not one of %hs", shown(reason), known), 1);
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
    vsk::logLine(vsk::format("WARNING: Info.ini: Save/GameResult is \"%s\", not a result; the victory points decide",
                             shown(result)));
  }
}

void cGra::clampDateToRules() {
  const int ipm = date.impulsesPerMonth(date.month());
  if (loadedImpulse > ipm) {
    vsk::logLine(vsk::format("WARNING: Info.ini: Save/Impulse %i outside 1..%i; %i used", loadedImpulse, ipm, ipm));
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

// ---------------------------------------------------------------------------
// fow.dat

bool cGra::ZaladujFOW(const std::filesystem::path& folder) {
  // (These lines would be text-base keys, but keys hold no blanks: they are
  // logged as they stand.)
  vsk::logLine(L"cGra::ZaladujFOW()");
  std::string bytes;
  if (!vsk::readWholeFile(folder / "fow.dat", bytes)) {
    vsk::logLine(L"cGra::ZaladujFOW() FAILED");
    return false;
  }
  if (bytes.empty()) {
    vsk::logLine(L"File fow.dat is empty");
    return false;
  }
  const auto u32 = [&](std::size_t at) {
    const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
  };
  const std::size_t hexCount = map ? static_cast<std::size_t>(map->getWidth()) * map->getHeight() : 0;
  bool valid = bytes.size() >= 4;
  const std::uint64_t n = valid ? u32(0) : 0;
  valid = valid && n <= hexCount && bytes.size() == 4 + 8 * n;
  for (std::uint64_t k = 0; valid && k < n; ++k) {
    const std::uint32_t index = u32(4 + 8 * k), state = u32(8 + 8 * k);
    valid = index < hexCount && (state == 2 || state == 4);
  }
  if (!valid) {
    vsk::logLine(L"[ERROR] Invalid data in file");
    return false;
  }
  actions::resetFog(temp, true);
  for (std::uint64_t k = 0; k < n; ++k) {
    const std::uint32_t index = u32(4 + 8 * k);
    map->hexes[index].visibility = static_cast<std::int32_t>(u32(8 + 8 * k));
  }
  vsk::logLine(L"File fow.dat loaded OK");
  return true;
}

std::string cGameSaver::fowFileBytes() const {
  std::string out(4, '\0');
  const auto put = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  std::uint32_t n = 0;
  const cMap* map = gGra ? gGra->map : nullptr;
  if (map)
    for (std::size_t i = 0; i < map->hexes.size(); ++i) {
      const int v = map->hexes[i].visibility;
      if (v != 2 && v != 4) continue;
      put(static_cast<std::uint32_t>(i));
      put(static_cast<std::uint32_t>(v));
      ++n;
    }
  for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
  return out;
}

bool cGameSaver::writeFOW(const std::filesystem::path& folder) {
  vsk::logLine(L"Opening file \"fow.dat\" for writing...");
  if (!writeSaveFile(folder, L"fow.dat", fowFileBytes())) return false;
  vsk::logLine(L"File saved OK");
  return true;
}

// ---------------------------------------------------------------------------
// PlayerDefinedPlaces.txt

void cGra::loadPlayerDefinedPlaces(const std::filesystem::path& folder) {
  if (map) map->clearSavedViews();
  vsk::logLine(L"Opening PlayerDefinedPlaces.txt...");
  std::string bytes;
  if (!vsk::readWholeFile(folder / "PlayerDefinedPlaces.txt", bytes)) {
    vsk::logLine(L"Unable to open PlayerDefinedPlaces.txt");
    return;
  }
  vsk::logLine(L"Opened. Reading...");
  vsk::LogLimit lines(L"PlayerDefinedPlaces.txt");
  int slot = 0;
  int lineNo = 0;
  for (std::string_view line : splitLines(bytes)) {
    ++lineNo;
    if (line.empty() || line.front() == '#') continue;
    const std::size_t semi = line.find(';');
    if (semi == std::string_view::npos || semi == 0 || semi + 1 == line.size()) {
      if (lines.admit("no hexX;hexY"))
        vsk::logLine(vsk::format("WARNING: PlayerDefinedPlaces.txt line %i has no hexX;hexY; skipped", lineNo));
      continue;
    }
    int x = -1, y = -1;
    if (!wholeOrWarn(line.substr(0, semi), x, "PlayerDefinedPlaces.txt", lineNo, "hexX", lines) ||
        !wholeOrWarn(line.substr(semi + 1), y, "PlayerDefinedPlaces.txt", lineNo, "hexY", lines))
      x = y = -1;
    // A place off the map is no place (-1, -1).
    if (map && !(x == -1 && y == -1) && !map->isInside(x, y)) {
      if (lines.admit("a hex outside the map"))
        vsk::logLine(
          vsk::format("WARNING: PlayerDefinedPlaces.txt line %i: hex (%i, %i) is outside the map; read as "
                      "(-1, -1)",
                      lineNo, x, y));
      x = y = -1;
    }
    if (map) map->saveView(slot, x, y);
    if (slot < 9) ++slot;
  }
}

std::string cGameSaver::playerDefinedPlacesText() const {
  std::string out =
      "#Player defined places\r\n#Set using by Ctrl+<num> combination\r\n#Go to using <num> key)\r\n#Format: "
      "hexX;hexY";
  const cMap* map = gGra->map;
  for (int slot = 0; slot < 10; ++slot) {
    int x = -1, y = -1;
    map->getSavedView(slot, x, y);
    out += "\r\n" + std::to_string(x) + ";" + std::to_string(y);
  }
  return out;
}

bool cGameSaver::writePlayerDefinedPlaces(const std::filesystem::path& folder) {
  if (!gGra || !gGra->map) return true;
  vsk::logLine(L"Saving PlayerDefinedPlaces.txt...");
  const std::filesystem::path path = folder / "PlayerDefinedPlaces.txt";
  // A save without it would not be whole: an old save's copy, carried over
  // as a file of the player's, would stand for this game's places.
  if (vsk::writeWholeFile(path, playerDefinedPlacesText())) return true;
  vsk::logLine(L"ERROR: unable to save PlayerDefinedPlaces.txt");
  return false;
}

// ---------------------------------------------------------------------------
// flags.txt

void cGra::loadFlags(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / "flags.txt";
  vsk::logLine(L"Opening the event flags file " + vsk::shownPath(path));
  std::string bytes;
  if (!vsk::readWholeFile(path, bytes)) vsk::fatalCannotOpen(path);
  vsk::logLine(L"Otwarcie OK");
  eventFlags.assign(kEventFlagCount, 0);
  vsk::LogLimit lines(L"flags.txt");
  vsk::NumberReader numbers("flags.txt", 0, &lines);
  int lineNo = 0;
  for (std::string_view line : splitLines(bytes)) {
    ++lineNo;
    if (line.empty() || line.front() == '#') continue;
    const auto fields = splitFields(line);
    if (fields.size() < 2 || line.front() == ';') {
      if (lines.admit("no flag;value"))
        vsk::logLine(vsk::format("WARNING: flags.txt line %i has no flag;value; skipped", lineNo));
      continue;
    }
    // The flags change what the events do: a number that is not one ends
    // the load.
    numbers.setLine(lineNo);
    const long long flag = numbers.integer(fields[0], "Flag number", LLONG_MIN, LLONG_MAX, vsk::NumberReader::kClamp);
    if (flag < 0 || flag >= kEventFlagCount) {
      if (lines.admit("a flag number out of range"))
        vsk::logLine(vsk::format("WARNING: flags.txt line %i: flag number %lli outside 0..%i; skipped", lineNo, flag,
                               kEventFlagCount - 1));
      continue;
    }
    // Events add to the flags: a value is kept within +-kMaxCounter so that
    // no sum overflows.
    const long long value = numbers.integer(fields[1], "Flag value", LLONG_MIN, LLONG_MAX, vsk::NumberReader::kClamp);
    const long long limit = unit_limits::kMaxCounter;
    if ((value < -limit || value > limit) && lines.admit("a flag value out of range"))
      vsk::logLine(vsk::format("WARNING: flags.txt line %i: flag %lli is %lli, outside %lli..%lli; read as %lli",
                               lineNo, flag, value, -limit, limit, value < 0 ? -limit : limit));
    eventFlags[static_cast<std::size_t>(flag)] = static_cast<int>(std::clamp(value, -limit, limit));
  }
}

std::string cGameSaver::flagsText() const {
  std::string out = "# flag no;flag value";
  const std::vector<int>& flags = gGra->eventFlags;
  for (std::size_t i = 0; i < flags.size(); ++i)
    if (flags[i] != 0) out += "\r\n" + std::to_string(i) + ";" + std::to_string(flags[i]) + ";";
  return out;
}

bool cGameSaver::writeFlags(const std::filesystem::path& folder) {
  return gGra && writeSaveFile(folder, L"flags.txt", flagsText());
}

// ---------------------------------------------------------------------------
// temporary_visible.csv

void cGra::loadTemporaryVisible(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / "temporary_visible.csv";
  std::string bytes;
  if (!vsk::readWholeFile(path, bytes)) {
    vsk::logLine(L"No " + vsk::shownPath(path) + L": no unit is seen for a while");
    return;
  }
  vsk::logLine(L"Opened " + vsk::shownPath(path));
  vsk::LogLimit lines(L"temporary_visible.csv");
  cCountry* current = nullptr;
  int lineNo = 0;
  for (std::string_view line : splitLines(bytes)) {
    ++lineNo;
    if (line.empty() || line.front() == '#') continue;
    const auto fields = splitFields(line);
    if (fields.empty()) continue;
    if (fields[0] == "Country") {
      int id = 0;
      current = fields.size() > 1 && strictInt(fields[1], id) ? getCountry(id) : nullptr;
      if (!current && lines.admit("no such country"))
        vsk::logLine(vsk::format("WARNING: temporary_visible.csv line %i: no country %s; its entries are skipped",
                                 lineNo, vsk::fromUtf8(fields.size() > 1 ? fields[1] : std::string_view())));
      continue;
    }
    if (fields.size() < 3) {
      if (lines.admit("too few fields"))
        vsk::logLine(vsk::format("WARNING: temporary_visible.csv line %i has %i fields, 3 expected; skipped", lineNo,
                               static_cast<int>(fields.size())));
      continue;
    }
    if (!current || !map) continue;
    int x = 0, y = 0, read = 0;
    if (!wholeOrWarn(fields[0], x, "temporary_visible.csv", lineNo, "hex X", lines) ||
        !wholeOrWarn(fields[1], y, "temporary_visible.csv", lineNo, "hex Y", lines) ||
        !wholeOrWarn(fields[2], read, "temporary_visible.csv", lineNo, "visibility", lines))
      continue;
    if (!map->isInside(x, y)) {
      if (lines.admit("a hex outside the map"))
        vsk::logLine(vsk::format("WARNING: temporary_visible.csv line %i: hex (%i, %i) is outside the map; skipped",
                               lineNo, x, y));
      continue;
    }
    // A visibility level: 0..6.
    const long long level = read;
    if ((level < 0 || level > 6) && lines.admit("a visibility out of range"))
      vsk::logLine(vsk::format("WARNING: temporary_visible.csv line %i: visibility %lli outside 0..6; read as %i",
                               lineNo, level, level < 0 ? 0 : 6));
    if (cUnit* unit = map->getHex(x, y)->unit)
      current->temporarilyVisibleUnits.emplace(unit, static_cast<int>(std::clamp(level, 0LL, 6LL)));
  }
}

std::string cGameSaver::temporaryVisibleText() const {
  std::string out = "#Hexes with temporary visible units and their visibility";
  const cGra& g = *gGra;
  const int width = g.map ? g.map->getWidth() : 0;
  for (const cCountry* c : g.countries) {
    if (c->temporarilyVisibleUnits.empty()) continue;
    out += "\r\nCountry;" + std::to_string(c->id) + ";";
    // Ascending hex index of the unit, so that saves are reproducible.
    std::vector<std::pair<long long, const std::pair<cUnit* const, int>*>> entries;
    for (const auto& entry : c->temporarilyVisibleUnits)
      entries.emplace_back(static_cast<long long>(entry.first->hexY) * width + entry.first->hexX, &entry);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [index, entry] : entries)
      out += "\r\n" + std::to_string(entry->first->hexX) + ";" + std::to_string(entry->first->hexY) + ";" +
             std::to_string(entry->second) + ";";
  }
  return out;
}

bool cGameSaver::writeTemporaryVisible(const std::filesystem::path& folder) {
  vsk::logLine(L"Opening temporary_visible.csv for writing...");
  return gGra && writeSaveFile(folder, L"temporary_visible.csv", temporaryVisibleText());
}

// ---------------------------------------------------------------------------
// airship_attacks.csv (UTF-16LE, LF)

void cGra::loadAirshipAttacks(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / "airship_attacks.csv";
  std::string bytes;
  if (!vsk::readWholeFile(path, bytes)) {
    vsk::logLine(L"No " + vsk::shownPath(path) + L": no airship attack reports to show");
    return;
  }
  vsk::logLine(L"Opened the airship attacks file " + vsk::shownPath(path));
  const std::wstring text = vsk::fromUtf16le(bytes);
  std::wstring_view rest(text);
  vsk::LogLimit lines(L"airship_attacks.csv");
  int lineNo = 0;
  while (!rest.empty()) {
    const std::size_t lf = rest.find(L'\n');
    const std::wstring_view line = rest.substr(0, lf);
    rest = lf == std::wstring_view::npos ? std::wstring_view() : rest.substr(lf + 1);
    ++lineNo;
    if (line.empty() || line.front() == L'#') continue;
    const auto fields = splitFields(line);
    if (fields.size() < 2) {
      if (lines.admit("too few fields"))
        vsk::logLine(vsk::format("WARNING: airship_attacks.csv line %i has %i fields, 2 expected; skipped", lineNo,
                               static_cast<int>(fields.size())));
      continue;
    }
    // (The writer writes only whole UTF-16 text: a lone surrogate or an odd
    // byte was read as U+FFFD.)
    if (line.find(L'\xFFFD') != std::wstring_view::npos) {
      if (lines.admit("not valid UTF-16 text"))
        vsk::logLine(vsk::format("WARNING: airship_attacks.csv line %i is not valid UTF-16 text; skipped", lineNo));
      continue;
    }
    int id = 0;
    cCountry* c = strictInt(fields[0], id) ? getCountry(id) : nullptr;
    if (!c) {
      if (lines.admit("no such country"))
        vsk::logLine(vsk::format("WARNING: airship_attacks.csv line %i: no country %s; skipped", lineNo, fields[0]));
      continue;
    }
    c->airshipAttackReports.emplace_back(fields[1]);
  }
}

std::string cGameSaver::airshipAttacksBytes() const {
  std::wstring out = L"#Defender country ID;report";
  for (const cCountry* c : gGra->countries)
    for (const std::wstring& r : c->airshipAttackReports) out += L"\n" + std::to_wstring(c->id) + L";" + r + L";";
  return vsk::toUtf16le(out);
}

bool cGameSaver::writeAirshipAttacks(const std::filesystem::path& folder) {
  return gGra && writeSaveFile(folder, L"airship_attacks.csv", airshipAttacksBytes());
}

// ---------------------------------------------------------------------------
// cities_supply_info.csv and cities_convoy_info.csv

namespace {
void readCityTable(cGra& game, const std::filesystem::path& folder, const char* file, bool convoy) {
  const std::filesystem::path path = folder / file;
  vsk::logLine(L"Opening " + vsk::shownPath(path));
  std::string bytes;
  if (!vsk::readWholeFile(path, bytes)) vsk::fatalCannotOpen(path);
  // The writer always writes the header line: an empty file is a damaged one,
  // and the supply computation would start from other tables.
  if (bytes.empty()) vsk::fatalError(vsk::format("ERROR: %hs is empty (not even its header line)", file), 1);
  vsk::LogLimit lines(vsk::fromUtf8(file));
  vsk::NumberReader numbers(file, 0, &lines);
  int lineNo = 0;
  for (std::string_view line : splitLines(bytes)) {
    ++lineNo;
    numbers.setLine(lineNo);
    if (line.empty() || line.front() == '#' || line.size() + 2 <= 2) continue;
    const auto fields = splitFields(line);
    if (fields.size() < 2) {
      if (lines.admit("too few fields"))
        vsk::logLine(vsk::format("WARNING: %hs line %i has %i fields, at least 2 expected; skipped", file, lineNo,
                               static_cast<int>(fields.size())));
      continue;
    }
    const int x = numbers.anyInt(fields[0], "hex X"), y = numbers.anyInt(fields[1], "hex Y");
    cCity* city = cityAt(game, x, y);
    for (std::size_t k = 2; k < fields.size(); ++k) {
      const std::size_t entry = k - 2;
      if (!city) {
        if (lines.admit("no such city"))
          vsk::logLine(
            vsk::format("WARNING: %hs line %i: no city at (%d, %d); the value is skipped", file, lineNo, x, y));
        continue;
      }
      // A supply level: kept within +-kMaxCounter so that no sum of levels
      // overflows.
      const long long read = numbers.integer(fields[k], "value", LLONG_MIN, LLONG_MAX, vsk::NumberReader::kClamp);
      const long long limit = unit_limits::kMaxCounter;
      if ((read < -limit || read > limit) && lines.admit("a value out of range"))
        vsk::logLine(vsk::format("WARNING: %hs line %i: value %lli of country %i outside %lli..%lli; read as %lli",
                                 file, lineNo, read, static_cast<int>(entry) + 1, -limit, limit,
                                 read < 0 ? -limit : limit));
      const int value = static_cast<int>(std::clamp(read, -limit, limit));
      if (convoy) {
        if (entry < city->convoyByCountry.size()) city->convoyByCountry[entry] = value != 0;
      } else if (entry < city->supplyByCountry.size()) {
        city->supplyByCountry[entry] = value;
      }
    }
  }
}
}  // namespace

void cGra::loadCitiesSupplyInfo(const std::filesystem::path& folder) {
  readCityTable(*this, folder, "cities_supply_info.csv", false);
  readCityTable(*this, folder, "cities_convoy_info.csv", true);
}

std::string cGameSaver::citiesSupplyInfoText() const {
  std::string out = "# cities supply info:";
  for (const cCity* c : gGra->cities) {
    out += "\r\n" + std::to_string(c->x) + ";" + std::to_string(c->y) + ";";
    for (int v : c->supplyByCountry) out += std::to_string(v) + ";";
  }
  return out;
}

std::string cGameSaver::citiesConvoyInfoText() const {
  std::string out = "# cities convoy info:";
  for (const cCity* c : gGra->cities) {
    out += "\r\n" + std::to_string(c->x) + ";" + std::to_string(c->y) + ";";
    for (bool v : c->convoyByCountry) out += v ? "1;" : "0;";
  }
  return out;
}

bool cGameSaver::writeCitiesSupplyInfo(const std::filesystem::path& folder) {
  return gGra && writeSaveFile(folder, L"cities_supply_info.csv", citiesSupplyInfoText());
}

bool cGameSaver::writeCitiesConvoyInfo(const std::filesystem::path& folder) {
  return gGra && writeSaveFile(folder, L"cities_convoy_info.csv", citiesConvoyInfoText());
}

// ---------------------------------------------------------------------------
// ai_data.csv

namespace {
template <std::size_t N>
std::string joined(const int (&values)[N]) {
  std::string out;
  for (std::size_t i = 0; i < N; ++i) {
    if (i) out += ';';
    out += std::to_string(values[i]);
  }
  return out;
}

std::string fixed(double v, int digits) { return vsk::toUtf8(vsk::format(digits == 2 ? "%.2f" : digits == 4 ? "%.4f" : "%f", v)); }
}  // namespace

std::string cGameSaver::aiDataText() const {
  std::string out = "# ai data";
  const auto line = [&](const std::string& text) { out += "\r\n" + text; };
  const auto cities = [&](const char* key, const auto& list) {
    if (list.empty()) return;
    std::string text = key;
    for (const cCity* c : list) {
      text += ';';
      text += std::to_string(c->x);
      text += ';';
      text += std::to_string(c->y);
    }
    line(text);
  };
  for (const cCountry* c : gGra->countries) {
    const sCountryAIData& d = c->aiData;
    line("Country;" + std::to_string(c->id));
    line("MakesSeaInvasions;" + std::to_string(d.MakesSeaInvasions ? 1 : 0));
    line("MaxNumberOfFrontsForSeaInvasion;" + std::to_string(d.MaxNumberOfFrontsForSeaInvasion));
    cities("DoNotAttackCities", d.DoNotAttackCities);
    line("FortLevelToHoldAtAllCost;" + std::to_string(d.FortLevelToHoldAtAllCost));
    cities("ExtraCitiesToGarrison", d.ExtraCitiesToGarrison);
    if (!d.CurrentTargets.empty()) {
      std::string text = "CurrentTargets";
      for (const sAITarget& t : d.CurrentTargets)
        for (int field : {t.column, t.row, t.value}) {
          text += ';';
          text += std::to_string(field);
        }
      line(text);
    }
    cities("ObligatorySeaInvasionTargets", d.ObligatorySeaInvasionTargets);
    if (!d.SeaZonesToPatrol.empty()) {
      std::string text = "SeaZonesToPatrol";
      for (const auto& [zone, value] : d.SeaZonesToPatrol)
        for (int field : {zone, value}) {
          text += ';';
          text += std::to_string(field);
        }
      line(text);
    }
    line("DesiredLandForcesStructure;" + joined(d.DesiredLandForcesStructure));
    line("DesiredTechLevels;" + joined(d.DesiredTechLevels));
    line("DesiredStrategicMovementPoints;" + std::to_string(d.DesiredStrategicMovementPoints));
    line("NewUnitPurchasePreferences;" + joined(d.NewUnitPurchasePreferences));
    line("CurrentSeaInvasionTarget;" + std::to_string(d.CurrentSeaInvasionTarget));
    line("MultipleSideAttackPreferences;" + joined(d.MultipleSideAttackPreferences));
    line("OneSideAttackPreferences;" + joined(d.OneSideAttackPreferences));
    line("AllianceEntryPolicy;" + std::to_string(d.AllianceEntryPolicy));
    if (!d.CountriesToPress.empty()) {
      std::string text = "CountriesToPress";
      for (int id : d.CountriesToPress) {
        text += ';';
        text += std::to_string(id);
      }
      line(text);
    }
    line("TransportsUnitsToFrontsBySea;" + std::to_string(d.TransportsUnitsToFrontsBySea ? 1 : 0));
    if (!d.PurchaseQueue.empty()) {
      std::string text = "PurchaseQueue";
      for (int kind : d.PurchaseQueue) {
        text += ';';
        text += std::to_string(kind);
      }
      line(text);
    }
    std::string data = "NewUnitPurchaseData";
    for (const sPurchaseChoice& p : d.NewUnitPurchaseData) {
      data += ';';
      data += std::to_string(p.type);
      data += ';';
      data += fixed(p.price, 6);
    }
    line(data);
    line("MinRatioToPatchFront;" + fixed(d.MinRatioToPatchFront, 6));
    line("MaxUnitCountOnFront;" + std::to_string(d.MaxUnitCountOnFront));
    line("MaxCoveringUnitDistance;" + std::to_string(d.MaxCoveringUnitDistance));
    line("MaxSafeMoveCost;" + std::to_string(d.MaxSafeMoveCost));
    line("ShoreBombardmentSingleUse;" + fixed(d.ShoreBombardmentSingleUse[0] * 100.0f, 6) + ";" +
         fixed(d.ShoreBombardmentSingleUse[1] * 100.0f, 6));
    line("CarrierTargetsPriorities;" + joined(d.CarrierTargetsPriorities));
    line("DoNotAttackCitiesMode;" + std::to_string(d.DoNotAttackCitiesMode));
    line("SeaZoneToPatrolEnemyBomberMaxValue;" + fixed(d.SeaZoneToPatrolEnemyBomberMaxValue, 2));
    line("MaxPPPerUnitInInitialReinforcement;" + fixed(d.MaxPPPerUnitInInitialReinforcement, 2));
    line("SafeDistanceMultiplierForAirUnitWithdraw;" + fixed(d.SafeDistanceMultiplierForAirUnitWithdraw, 4));
    line("CoastDefense_ChanceForPatrolWhenEnemyShipPresent;" + joined(d.CoastDefense_ChanceForPatrolWhenEnemyShipPresent));
    line("OverrideNavalSupremacy;" + std::to_string(d.OverrideNavalSupremacy ? 1 : 0) + ";");
  }
  return out;
}

bool cGameSaver::writeAIData(const std::filesystem::path& folder) {
  return gGra && writeSaveFile(folder, L"ai_data.csv", aiDataText());
}

namespace {
// The most values a key of a short array may hold, wrapped around.
constexpr std::size_t kMaxWrappedValues = 100;

// One line of ai_data.csv being read: its number, key and values. Every value
// is read whole; a value that would index a table (a city, a hex, a sea node,
// a country, a purchase kind) or that is no number ends the load; a weight, a
// threshold or a distance out of its range is clamped with a warning.
struct AiLine {
  int number;
  std::string key;
  std::vector<std::string_view> values;

  [[noreturn]] void fail(const std::wstring& message) const { vsk::fatalError(message, 1, true); }
  std::string field(std::size_t k) const { return key + " value " + std::to_string(k + 1); }
  vsk::NumberReader numbers() const { return vsk::NumberReader("ai_data.csv", number); }
  int i(std::size_t k) const { return numbers().anyInt(values[k], field(k)); }
  bool flag(std::size_t k) const { return numbers().flag(values[k], field(k)); }
  int ranged(std::size_t k, long long lo, long long hi) const {
    return static_cast<int>(numbers().integer(values[k], field(k), lo, hi));
  }
  int clamped(std::size_t k, long long lo, long long hi) const {
    return static_cast<int>(numbers().integer(values[k], field(k), lo, hi, vsk::NumberReader::kClamp));
  }
  // A ratio, a price or a per cent (-1 marks none): not a number, or one
  // beyond +-1e9, ends the load.
  float f(std::size_t k) const {
    double v = 0.0;
    if (vsk::readWholeReal(values[k], v) != vsk::NumberFault::kNone || std::fabs(v) > 1e9)
      fail(vsk::format("ERROR: ai_data.csv line %i: %s value %i is not a number within +-1e9: %s", number,
                       vsk::fromUtf8(key), static_cast<int>(k) + 1, vsk::quotedField(vsk::fromUtf8(values[k]))));
    return static_cast<float>(v);
  }
  template <std::size_t N>
  void wrap(int (&array)[N], long long lo, long long hi) const {
    if (values.size() < N)
      vsk::logLine(vsk::format("WARNING: ai_data.csv line %i: %s has %i values, %i expected; the rest keep theirs",
                               number, vsk::fromUtf8(key), static_cast<int>(values.size()), static_cast<int>(N)));
    // Values past the array's end wrap around over the first ones; a list
    // far longer than any the game writes is a damaged file.
    checkLength(values.size(), kMaxWrappedValues, "a short array");
    if (values.size() > N)
      vsk::logLine(vsk::format("WARNING: ai_data.csv line %i: %s has %i values, %i expected; the later ones wrap "
                               "around over the first",
                               number, vsk::fromUtf8(key), static_cast<int>(values.size()), static_cast<int>(N)));
    for (std::size_t k = 0; k < values.size(); ++k) array[k % N] = clamped(k, lo, hi);
  }
  // A key of a fixed number of values given more: the rest are ignored.
  void ignoreBeyond(std::size_t most) const {
    if (values.size() > most)
      vsk::logLine(vsk::format("WARNING: ai_data.csv line %i: %s has %zu values, %zu expected; the rest are ignored",
                               number, vsk::fromUtf8(key), values.size(), most));
  }
  // A list longer than anything the game writes (more entries than there are
  // things to list) is a damaged file.
  void checkLength(std::size_t entries, std::size_t most, const char* what) const {
    if (entries > most)
      fail(vsk::format("ERROR: ai_data.csv line %i: %s has %zu entries, more than %zu (%hs)", number,
                       vsk::fromUtf8(key), entries, most, what));
  }
  cCity* city(cGra& game, std::size_t k) const {
    const int x = i(k), y = i(k + 1);
    cCity* c = cityAt(game, x, y);
    if (!c) fail(vsk::format("ERROR (ai_data.csv, line %i): There is no city at coords (%i,%i)", number, x, y));
    return c;
  }
  // A list of cities by their hexes, at most one entry per city.
  void cities(cGra& game, std::vector<cCity*>& list) const {
    checkLength(values.size() / 2, game.cities.size(), "one per city");
    for (std::size_t k = 0; k + 1 < values.size(); k += 2) list.push_back(city(game, k));
  }
  // A sea node ID (-1 none where `noneAllowed`); checked when the sea graph
  // is read (a test world may have none).
  int seaNode(const cGra& game, std::size_t k, bool noneAllowed) const {
    const int id = i(k);
    if ((noneAllowed && id == -1) || game.seaGraph.size() == 0 || game.seaGraph.isValidId(id)) return id;
    fail(vsk::format("ERROR: ai_data.csv line %i: %s value %i is sea node ID %i, which does not exist", number,
                     vsk::fromUtf8(key), static_cast<int>(k) + 1, id));
  }
};

// The purchase request kinds of the computer player's queue.
constexpr int kMaxPurchaseKind = 10;
constexpr std::size_t kMaxPurchaseQueue = 1000;
// Weights, thresholds and distances: beyond this they mean nothing more.
constexpr long long kMaxAiWeight = 1000000;

// The keys every country's block of a file the game writes holds.
const char* const kAlwaysWritten[] = {"MakesSeaInvasions", "OverrideNavalSupremacy"};

// What a key's reader sets and checks against: the game, the country's block
// and the map's size.
struct AiRead {
  cGra& game;
  sCountryAIData& d;
  std::size_t hexCount;
};

// The keys of ai_data.csv: each with how many values it takes (the rest of
// the line is ignored with a warning) or a list, and how they are read.
constexpr std::size_t kAList = 0;
struct sAiKey {
  const char* key;
  std::size_t values;
  void (*read)(const AiLine& l, AiRead& r);
};
const sAiKey kAiKeys[] = {
    {"MakesSeaInvasions", 1, [](const AiLine& l, AiRead& r) { r.d.MakesSeaInvasions = l.flag(0); }},
    {"MaxNumberOfFrontsForSeaInvasion", 1,
     [](const AiLine& l, AiRead& r) { r.d.MaxNumberOfFrontsForSeaInvasion = l.clamped(0, 0, kMaxAiWeight); }},
    {"CurrentSeaInvasionTarget", 1,
     [](const AiLine& l, AiRead& r) { r.d.CurrentSeaInvasionTarget = l.seaNode(r.game, 0, true); }},
    {"ObligatorySeaInvasionTargets", kAList,
     [](const AiLine& l, AiRead& r) {
       l.checkLength(l.values.size() / 2, r.game.cities.size(), "one per city");
       for (std::size_t k = 0; k + 1 < l.values.size(); k += 2) {
         cCity* c = l.city(r.game, k);
         if (c->type != cCity::kSupplyPort && c->type != cCity::kPort)
           l.fail(vsk::format("ERROR(ai_data.csv, line %i): City at coords (%i, %i) is not a port", l.number, c->x,
                              c->y));
         r.d.ObligatorySeaInvasionTargets.push_back(c);
       }
     }},
    {"CurrentTargets", kAList,
     [](const AiLine& l, AiRead& r) {
       const std::size_t n = l.values.size();
       l.checkLength(n / 3, std::max<std::size_t>(r.hexCount, 1), "one per hex");
       for (std::size_t k = 0; k + 2 < n; k += 3) {
         const int x = l.i(k), y = l.i(k + 1);
         if (r.game.map && !r.game.map->isInside(x, y))
           l.fail(vsk::format("ERROR: ai_data.csv line %i: CurrentTargets value %i is the hex (%i, %i), outside the "
                              "map",
                              l.number, static_cast<int>(k) + 1, x, y));
         r.d.CurrentTargets.push_back({x, y, l.i(k + 2)});
       }
     }},
    {"DoNotAttackCities", kAList, [](const AiLine& l, AiRead& r) { l.cities(r.game, r.d.DoNotAttackCities); }},
    {"ExtraCitiesToGarrison", kAList,
     [](const AiLine& l, AiRead& r) { l.cities(r.game, r.d.ExtraCitiesToGarrison); }},
    {"SeaZonesToPatrol", kAList,
     [](const AiLine& l, AiRead& r) {
       l.checkLength(l.values.size() / 2, std::max<std::size_t>(r.game.seaGraph.size(), 1), "one per sea node");
       for (std::size_t k = 0; k + 1 < l.values.size(); k += 2)
         r.d.SeaZonesToPatrol.emplace_back(l.seaNode(r.game, k, false), l.i(k + 1));
     }},
    {"PurchaseQueue", kAList,
     [](const AiLine& l, AiRead& r) {
       l.checkLength(l.values.size(), kMaxPurchaseQueue, "a queue of requests");
       for (std::size_t k = 0; k < l.values.size(); ++k) r.d.PurchaseQueue.push_back(l.ranged(k, 0, kMaxPurchaseKind));
     }},
    {"FortLevelToHoldAtAllCost", 1,
     [](const AiLine& l, AiRead& r) { r.d.FortLevelToHoldAtAllCost = l.clamped(0, 0, kMaxAiWeight); }},
    {"DesiredLandForcesStructure", kAList,
     [](const AiLine& l, AiRead& r) { l.wrap(r.d.DesiredLandForcesStructure, 0, 100); }},
    {"DesiredTechLevels", kAList, [](const AiLine& l, AiRead& r) { l.wrap(r.d.DesiredTechLevels, 0, 99); }},
    {"DesiredStrategicMovementPoints", 1,
     [](const AiLine& l, AiRead& r) {
       r.d.DesiredStrategicMovementPoints = l.clamped(0, 0, unit_limits::kMaxCounter);
     }},
    {"NewUnitPurchasePreferences", kAList,
     [](const AiLine& l, AiRead& r) { l.wrap(r.d.NewUnitPurchasePreferences, 0, kMaxAiWeight); }},
    {"NewUnitPurchaseData", 6,
     [](const AiLine& l, AiRead& r) {
       for (std::size_t k = 0; k < l.values.size() && k < 6; ++k) {
         sPurchaseChoice& p = r.d.NewUnitPurchaseData[k / 2];
         if (k % 2 == 0) p.type = l.i(k);
         else p.price = l.f(k);
       }
     }},
    {"MultipleSideAttackPreferences", kAList,
     [](const AiLine& l, AiRead& r) { l.wrap(r.d.MultipleSideAttackPreferences, 0, kMaxAiWeight); }},
    {"OneSideAttackPreferences", kAList,
     [](const AiLine& l, AiRead& r) { l.wrap(r.d.OneSideAttackPreferences, 0, kMaxAiWeight); }},
    {"AllianceEntryPolicy", 1, [](const AiLine& l, AiRead& r) { r.d.AllianceEntryPolicy = l.i(0); }},
    {"CountriesToPress", kAList,
     [](const AiLine& l, AiRead& r) {
       const std::size_t countries = r.game.countries.size();
       l.checkLength(l.values.size(), countries, "one per country");
       for (std::size_t k = 0; k < l.values.size(); ++k)
         r.d.CountriesToPress.push_back(l.ranged(k, 1, static_cast<long long>(countries)));
     }},
    {"TransportsUnitsToFrontsBySea", 1,
     [](const AiLine& l, AiRead& r) { r.d.TransportsUnitsToFrontsBySea = l.flag(0); }},
    {"MinRatioToPatchFront", 1, [](const AiLine& l, AiRead& r) { r.d.MinRatioToPatchFront = l.f(0); }},
    {"MaxUnitCountOnFront", 1,
     [](const AiLine& l, AiRead& r) { r.d.MaxUnitCountOnFront = l.clamped(0, 0, kMaxAiWeight); }},
    {"MaxCoveringUnitDistance", 1,
     [](const AiLine& l, AiRead& r) { r.d.MaxCoveringUnitDistance = l.clamped(0, 0, kMaxAiWeight); }},
    {"MaxSafeMoveCost", 1, [](const AiLine& l, AiRead& r) { r.d.MaxSafeMoveCost = l.clamped(0, 0, kMaxAiWeight); }},
    {"ShoreBombardmentSingleUse", 2,
     [](const AiLine& l, AiRead& r) {
       for (std::size_t k = 0; k < l.values.size() && k < 2; ++k) r.d.ShoreBombardmentSingleUse[k] = l.f(k) / 100.0f;
     }},
    {"CarrierTargetsPriorities", kAList,
     [](const AiLine& l, AiRead& r) {
       // Values past the ninth have no element: they are ignored.
       const std::size_t n = l.values.size();
       for (std::size_t k = 0; k < n && k < 9; ++k) r.d.CarrierTargetsPriorities[k] = l.clamped(k, 0, kMaxAiWeight);
       if (n > 9)
         vsk::logLine(vsk::format("WARNING (ai_data.csv, line %i): CarrierTargetsPriorities holds 9 values; %i ignored",
                                  l.number, static_cast<int>(n - 9)));
     }},
    {"DoNotAttackCitiesMode", 1,
     [](const AiLine& l, AiRead& r) {
       const int mode = l.i(0);
       if (mode < 0 || mode > 2)
         l.fail(vsk::format("ERROR (ai_data.csv, line %i): DoNotAttackCitiesMode is %d, outside 0..2", l.number, mode));
       r.d.DoNotAttackCitiesMode = mode;
     }},
    {"SeaZoneToPatrolEnemyBomberMaxValue", 1,
     [](const AiLine& l, AiRead& r) { r.d.SeaZoneToPatrolEnemyBomberMaxValue = l.f(0); }},
    {"MaxPPPerUnitInInitialReinforcement", 1,
     [](const AiLine& l, AiRead& r) { r.d.MaxPPPerUnitInInitialReinforcement = l.f(0); }},
    {"SafeDistanceMultiplierForAirUnitWithdraw", 1,
     [](const AiLine& l, AiRead& r) { r.d.SafeDistanceMultiplierForAirUnitWithdraw = l.f(0); }},
    {"CoastDefense_ChanceForPatrolWhenEnemyShipPresent", kAList,
     [](const AiLine& l, AiRead& r) { l.wrap(r.d.CoastDefense_ChanceForPatrolWhenEnemyShipPresent, 0, 100); }},
    {"OverrideNavalSupremacy", 1, [](const AiLine& l, AiRead& r) { r.d.OverrideNavalSupremacy = l.flag(0); }},
};

const sAiKey* aiKey(std::string_view key) {
  for (const sAiKey& k : kAiKeys)
    if (key == k.key) return &k;
  return nullptr;
}
}  // namespace

void cGra::loadAIData(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / "ai_data.csv";
  vsk::logLine(L"Opening the computer players' data " + vsk::shownPath(path));
  std::string bytes;
  if (!vsk::readWholeFile(path, bytes)) vsk::fatalCannotOpen(path);
  vsk::logLine(L"Otwarcie OK");
  cCountry* current = nullptr;
  // Per country: whether its block was read, and whether it held the first
  // and the last key the writer writes.
  std::vector<std::array<bool, 3>> seen(countries.size(), {false, false, false});
  const std::size_t hexCount = map ? static_cast<std::size_t>(map->getWidth()) * map->getHeight() : 0;
  int number = 0;
  for (std::string_view text : splitLines(bytes)) {
    ++number;
    if (text.empty() || text.front() == '#') continue;
    auto fields = splitFields(text);
    if (fields.empty()) continue;
    AiLine l{number, std::string(fields[0]), {fields.begin() + 1, fields.end()}};
    const std::string& key = l.key;
    const std::size_t n = l.values.size();
    if (key == "Country") {
      long long id = 0;
      if (n == 0 || vsk::readWholeInteger(l.values[0], id) != vsk::NumberFault::kNone || id < 1 ||
          id > static_cast<long long>(countries.size()))
        l.fail(vsk::format("ERROR (ai_data.csv, line %i): country ID %s outside 1..%i", number,
                           n ? vsk::fromUtf8(l.values[0]) : std::wstring(L"(none)"),
                           static_cast<int>(countries.size())));
      current = getCountry(static_cast<int>(id));
      seen[static_cast<std::size_t>(id - 1)][0] = true;
      continue;
    }
    const sAiKey* entry = aiKey(key);
    if (n == 0) {
      // A key alone on its line sets nothing (the writer writes no line for an
      // empty list); a known one was cut from its values.
      if (entry)
        vsk::logLine(vsk::format("WARNING: ai_data.csv line %i: %s has no value; it keeps its value", number,
                                 vsk::fromUtf8(key)));
      continue;
    }
    if (!entry)
      l.fail(vsk::format("ERROR: line %i in ai_data.csv has incorrect variable name (%s)!", number,
                         vsk::escapedText(vsk::fromUtf8(std::string_view(key).substr(0, 60))) +
                             (key.size() > 60 ? L"..." : L"")));
    if (entry->values != kAList) l.ignoreBeyond(entry->values);
    if (!current) l.fail(vsk::format("ERROR (ai_data.csv, line %i): no country selected", number));
    if (key == kAlwaysWritten[0]) seen[static_cast<std::size_t>(current->id - 1)][1] = true;
    if (key == kAlwaysWritten[1]) seen[static_cast<std::size_t>(current->id - 1)][2] = true;
    AiRead read{*this, current->aiData, hexCount};
    entry->read(l, read);
  }
  // The writer writes a block for every country, from MakesSeaInvasions to
  // OverrideNavalSupremacy: a file without any block is damaged; a block
  // without its ends was cut or written by hand (its other values keep their
  // defaults).
  if (std::none_of(seen.begin(), seen.end(), [](const auto& s) { return s[0]; }))
    vsk::fatalError(L"ERROR: ai_data.csv holds no Country line (an empty or damaged file)", 1, true);
  for (std::size_t k = 0; k < seen.size(); ++k) {
    if (!seen[k][0]) {
      vsk::logLine(vsk::format("WARNING: ai_data.csv has no block of country %i; it keeps the default values",
                               static_cast<int>(k) + 1));
    } else if (!seen[k][1] || !seen[k][2]) {
      vsk::logLine(vsk::format("WARNING: ai_data.csv: the block of country %i lacks its %hs line (the file may be "
                               "cut); the values it lacks keep their defaults",
                               static_cast<int>(k) + 1, seen[k][1] ? kAlwaysWritten[1] : kAlwaysWritten[0]));
    }
  }
}
