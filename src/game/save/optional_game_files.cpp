// The files a saved game may lack, each with its reader and its writer:
// "fow.dat" (the fog of war), "PlayerDefinedPlaces.txt" (the player's map
// places), "temporary_visible.csv" (the units seen for a while) and
// "airship_attacks.csv" (the airship attack reports). One absent or damaged
// leaves its part of the game empty with a line in the log.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "game/actions.h"
#include "game/save/game_files_common.h"
#include "game/gra.h"
#include "game/save/saver.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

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
    vsk::logFormat("WARNING: %hs line %i: %hs %s is not a whole number; skipped", file, line, field,
                           vsk::quotedField(vsk::fromUtf8(text)));
  return false;
}

}  // namespace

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
  // Each refusal says what does not fit this game's map: a fow.dat of another
  // scenario's map is refused here; one of another game on the same map holds
  // nothing that tells it apart.
  std::wstring fault;
  const std::uint64_t n = bytes.size() >= 4 ? u32(0) : 0;
  if (bytes.size() < 4)
    fault = L"the count is cut short";
  else if (n > hexCount)
    fault = vsk::format("%llu entries for a map of %llu hexes", static_cast<unsigned long long>(n),
                        static_cast<unsigned long long>(hexCount));
  else if (bytes.size() != 4 + 8 * n)
    fault = vsk::format("%llu bytes where its count (%llu) asks for %llu",
                        static_cast<unsigned long long>(bytes.size()), static_cast<unsigned long long>(n),
                        static_cast<unsigned long long>(4 + 8 * n));
  for (std::uint64_t k = 0; fault.empty() && k < n; ++k) {
    const std::uint32_t index = u32(4 + 8 * k), state = u32(8 + 8 * k);
    if (index >= hexCount)
      fault = vsk::format("entry %llu names hex %u, outside the map of %llu hexes",
                          static_cast<unsigned long long>(k + 1), index, static_cast<unsigned long long>(hexCount));
    else if (state != 2 && state != 4)
      fault = vsk::format("entry %llu gives state %u (2 or 4 expected)", static_cast<unsigned long long>(k + 1), state);
  }
  if (!fault.empty()) {
    vsk::logLine(L"[ERROR] Invalid data in file fow.dat: " + fault);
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

namespace {
constexpr int kSavedPlaces = 10;
}  // namespace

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
  int slot = 0, places = 0;
  int lineNo = 0;
  for (std::string_view line : game_files::splitLines(bytes)) {
    ++lineNo;
    if (line.empty() || line.front() == '#') continue;
    const std::size_t semi = line.find(';');
    if (semi == std::string_view::npos || semi == 0 || semi + 1 == line.size()) {
      if (lines.admit("no hexX;hexY"))
        vsk::logFormat("WARNING: PlayerDefinedPlaces.txt line %i has no hexX;hexY; skipped", lineNo);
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
    // The game keeps ten places: a later one takes the tenth's slot, as the
    // files of earlier versions have it, and is named.
    if (++places > kSavedPlaces && lines.admit("a place past the ten kept"))
      vsk::logFormat("WARNING: PlayerDefinedPlaces.txt line %i: a place past the %i the game keeps; it takes the "
                     "last one's slot",
                     lineNo, kSavedPlaces);
    if (map) map->saveView(slot, x, y);
    if (slot < kSavedPlaces - 1) ++slot;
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
  bool countryLine = false;
  int lineNo = 0;
  for (std::string_view line : game_files::splitLines(bytes)) {
    ++lineNo;
    if (line.empty() || line.front() == '#') continue;
    const auto fields = game_files::splitFields(line);
    if (fields.empty()) continue;
    if (fields[0] == "Country") {
      countryLine = true;
      int id = 0;
      current = fields.size() > 1 && strictInt(fields[1], id) ? getCountry(id) : nullptr;
      if (!current && lines.admit("no such country"))
        vsk::logFormat("WARNING: temporary_visible.csv line %i: no country %s; its entries are skipped",
                                 lineNo, vsk::fromUtf8(fields.size() > 1 ? fields[1] : std::string_view()));
      continue;
    }
    if (fields.size() < 3) {
      if (lines.admit("too few fields"))
        vsk::logFormat("WARNING: temporary_visible.csv line %i has %i fields, 3 expected; skipped", lineNo,
                               static_cast<int>(fields.size()));
      continue;
    }
    if (!map) continue;
    if (!current) {
      // An unknown country was said at its Country line; an entry before any
      // is said here.
      if (!countryLine && lines.admit("an entry before any country"))
        vsk::logFormat("WARNING: temporary_visible.csv line %i: an entry before any Country line; skipped",
                                 lineNo);
      continue;
    }
    int x = 0, y = 0, read = 0;
    if (!wholeOrWarn(fields[0], x, "temporary_visible.csv", lineNo, "hex X", lines) ||
        !wholeOrWarn(fields[1], y, "temporary_visible.csv", lineNo, "hex Y", lines) ||
        !wholeOrWarn(fields[2], read, "temporary_visible.csv", lineNo, "visibility", lines))
      continue;
    if (!map->isInside(x, y)) {
      if (lines.admit("a hex outside the map"))
        vsk::logFormat("WARNING: temporary_visible.csv line %i: hex (%i, %i) is outside the map; skipped",
                               lineNo, x, y);
      continue;
    }
    // A visibility level: 0..6.
    const long long level = read;
    if ((level < 0 || level > 6) && lines.admit("a visibility out of range"))
      vsk::logFormat("WARNING: temporary_visible.csv line %i: visibility %lli outside 0..6; read as %i",
                               lineNo, level, level < 0 ? 0 : 6);
    cUnit* unit = map->getHex(x, y)->unit;
    if (!unit) {
      if (lines.admit("no unit on the hex"))
        vsk::logFormat("WARNING: temporary_visible.csv line %i: no unit stands on the hex (%i, %i); skipped",
                                 lineNo, x, y);
      continue;
    }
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
  // Each line is decoded on its own: the file is never held twice.
  std::string_view rest(bytes);
  std::wstring text;
  vsk::LogLimit lines(L"airship_attacks.csv");
  int lineNo = 0;
  while (!rest.empty()) {
    std::size_t lf = 0;
    while (lf + 1 < rest.size() && !(rest[lf] == '\n' && rest[lf + 1] == '\0')) lf += 2;
    if (lf + 1 >= rest.size()) lf = rest.size();  // the last line, perhaps with an odd byte
    text = vsk::fromUtf16le(rest.substr(0, lf));
    rest.remove_prefix(std::min(rest.size(), lf + 2));
    const std::wstring_view line(text);
    ++lineNo;
    if (line.empty() || line.front() == L'#') continue;
    const auto fields = game_files::splitFields(line);
    if (fields.size() < 2) {
      if (lines.admit("too few fields"))
        vsk::logFormat("WARNING: airship_attacks.csv line %i has %i fields, 2 expected; skipped", lineNo,
                               static_cast<int>(fields.size()));
      continue;
    }
    // (The writer writes only whole UTF-16 text: a lone surrogate or an odd
    // byte was read as U+FFFD.)
    if (line.find(L'\xFFFD') != std::wstring_view::npos) {
      if (lines.admit("not valid UTF-16 text"))
        vsk::logFormat("WARNING: airship_attacks.csv line %i is not valid UTF-16 text; skipped", lineNo);
      continue;
    }
    int id = 0;
    cCountry* c = strictInt(fields[0], id) ? getCountry(id) : nullptr;
    if (!c) {
      if (lines.admit("no such country"))
        vsk::logFormat("WARNING: airship_attacks.csv line %i: no country %s; skipped", lineNo, fields[0]);
      continue;
    }
    if (fields.size() > 2 && lines.admit("more than country;report"))
      vsk::logFormat("WARNING: airship_attacks.csv line %i has %i fields, 2 expected; the rest is ignored",
                               lineNo, static_cast<int>(fields.size()));
    c->airshipAttackReports.emplace_back(fields[1]);
  }
}

std::string cGameSaver::airshipAttacksBytes() const {
  std::wstring out = L"#Defender country ID;report";
  for (const cCountry* c : gGra->countries)
    for (const std::wstring& r : c->airshipAttackReports) {
      // A ';' would end the report's field: it is written as ','.
      std::wstring text = r;
      std::replace(text.begin(), text.end(), L';', L',');
      out += L"\n" + std::to_wstring(c->id) + L";" + text + L";";
    }
  return vsk::toUtf16le(out);
}

bool cGameSaver::writeAirshipAttacks(const std::filesystem::path& folder) {
  return gGra && writeSaveFile(folder, L"airship_attacks.csv", airshipAttacksBytes());
}
