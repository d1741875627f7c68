#include "framework/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/delays.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/ini.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/textbase.h"
#include "framework/framework.h"
#include "framework/skins.h"
#include "platform/app.h"

namespace vsk {
namespace {
sSettings g_settings;
cIniFile* g_store = nullptr;

// An integer setting brought into its range; a value outside it is logged
// with the file's text ("2147483648", not the 2147483647 it reads as) and
// replaced (by `fallback` when given, else by the nearer end).
int rangedInteger(cIniFile& ini, const char* key, int def, int lo, int hi, std::optional<int> fallback = {}) {
  // Without the key the default is used (and written with the file).
  if (!ini.hasKey(key)) return ini.getInteger(key, def);
  // A number with text after it ("1e9", "0x10", "50%") is no setting the
  // player can have meant as its first digits.
  const std::string text = ini.getStringNarrow(key, "");
  long long v = 0;
  if (readWholeInteger(text, v) != NumberFault::kNone) {
    const int used = fallback ? *fallback : def;
    logLine(format(L"WARNING: Settings.ini: %hs = %s is no whole number; using %d", key, quotedField(fromUtf8(text)),
                   used));
    return used;
  }
  if (v >= lo && v <= hi) return static_cast<int>(v);
  const int used = fallback ? *fallback : (v < lo ? lo : hi);
  logLine(format(L"WARNING: Settings.ini: %hs = %s is outside %d..%d; using %d", key,
                 quotedField(fromUtf8(ini.getStringNarrow(key, ""))), lo, hi, used));
  return used;
}

// A yes-or-no setting: true only for exactly "true" or "yes", as the INI
// store reads it; a text that is none of "true", "false", "yes", "no" and
// "0" is said with what it reads as.
bool settingFlag(cIniFile& ini, const char* key, bool def) {
  const bool there = ini.hasKey(key);
  const bool value = ini.getBoolean(key, def);
  if (there) {
    const std::string text = ini.getStringNarrow(key, "");
    if (text != "true" && text != "false" && text != "yes" && text != "no" && text != "0")
      logLine(format(L"WARNING: Settings.ini: %hs = %s is no flag; read as false (only \"true\" or \"yes\" is true)",
                     key, quotedField(fromUtf8(text))));
  }
  return value;
}

// A skin is the folder "data\gfx\<kind><name>": a name that climbs out of
// the skins folder, holds a format character, names no folder there or one
// without what the game draws is replaced by the default skin. The file
// keeps the player's text.
std::wstring skinName(cIniFile& ini, const char* key, const wchar_t* kind, const wchar_t* standard,
                      std::wstring (*missingFile)(const std::wstring&)) {
  std::wstring name = ini.getString(key, standard);
  if (!isSafeName(name) || name.find(L'%') != std::wstring::npos) {
    logLine(format(L"WARNING: Settings.ini: %hs = %s is not a plain folder name under the skins folder; using %s", key,
                   quotedField(name), standard));
    return standard;
  }
  const std::wstring folder = L"data\\gfx\\" + std::wstring(kind) + name;
  std::error_code ec;
  if (name == standard) return name;
  if (!std::filesystem::is_directory(fsPath(folder), ec)) {
    logLine(format(L"WARNING: Settings.ini: %hs = %s names no skin: there is no folder %s; using %s", key,
                   quotedField(name), shownPath(fsPath(folder)), standard));
    return standard;
  }
  if (const std::wstring missing = missingFile(folder); !missing.empty()) {
    logLine(format(L"WARNING: Settings.ini: %hs = %s names no whole skin: the folder %s holds no %s; using %s", key,
                   quotedField(name), shownPath(fsPath(folder)), missing, standard));
    return standard;
  }
  return name;
}

// CoreSettings.ini, an optional file: without it the saves stay in the user
// folder, and nothing is logged as an error.
void readCoreSettings() {
  cIniFile core;
  std::error_code ec;
  if (std::filesystem::is_regular_file("CoreSettings.ini", ec) && core.load(L"CoreSettings.ini"))
    g_settings.savesInUserFolder = core.getBoolean("Main/SavesInPersonalDocuments", true);
  // The game folder of an installed game is read-only (and the game's own
  // data): the saves stay in the user folder then.
  if (!g_settings.savesInUserFolder && ::faccessat(AT_FDCWD, ".", W_OK, AT_EACCESS) != 0) {
    logLine(format(L"WARNING: CoreSettings.ini keeps the saves in the game folder %s, which is not writable; "
                   L"they stay in the user folder %s",
                   shownPath(std::filesystem::current_path(ec)), shownPath(userFolder())));
    g_settings.savesInUserFolder = true;
  }
  setSavesInUserFolder(g_settings.savesInUserFolder);
}

// The player's first Settings.ini is a copy of the one shipped in the game
// folder (unless the player's folder is the game folder).
void copyShippedSettings(const std::filesystem::path& folder, const std::filesystem::path& file) {
  const std::filesystem::path shipped = "Settings.ini";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec) && std::filesystem::exists(shipped, ec) &&
      !std::filesystem::equivalent(folder, ".", ec)) {
    if (!std::filesystem::copy_file(shipped, file, ec))
      logLine(format(L"WARNING: cannot copy Settings.ini to %s", shownPath(file)));
  }
}

struct sSettingsFileState {
  bool exists = false;  // the player has a file (read or not)
  bool loaded = false;  // its settings were read
};

// The player's file read into the store. Where it cannot be read every key
// takes its default, and the store is made ready to write them to a new file
// (only where there was none).
sSettingsFileState openSettingsFile(cIniFile& ini, const std::filesystem::path& file) {
  // A first start has no file yet: that is not an error of the INI reader.
  sSettingsFileState state;
  std::error_code ec;
  state.exists = std::filesystem::exists(std::filesystem::symlink_status(file, ec));
  if (state.exists) {
    state.loaded = ini.load(widePath(file));
    // What the game could not read (a line with a NUL byte) is still the
    // player's: the file is not written over with defaults for it.
    if (state.loaded && !ini.damagedLines().empty()) {
      ini.loaded = false;
      logLine(format(L"WARNING: %s has lines the game cannot read; the settings read from it are used, the others "
                     L"take their defaults, and the file is left as it is",
                     shownPath(file)));
    }
  } else {
    ini = cIniFile();
  }
  if (!state.loaded) {
    // Every key takes its default. The file is written from them only
    // where there was none: the player's own file that cannot be read now
    // is left as it is.
    ini.fileName = widePath(file);
    ini.loaded = !state.exists;
    ini.setAutoCreate(true);
    if (state.exists)
      logLine(format(L"WARNING: cannot read %s; the defaults are used, and the file is left as it is", shownPath(file)));
    else
      logLine(format(L"Settings file %s not found, using the defaults", shownPath(file)));
  }
  return state;
}

// The window: its layout's resolution (one the game has a layout for) and
// whether it fills the screen; which of them the player has not chosen yet.
void readScreenSettings(cIniFile& ini, sSettings& s, bool loaded) {
  s.firstStart = !loaded;
  // Asked before the getters below add the keys with their defaults.
  s.resolutionUnset = !loaded || !ini.hasKey("Main/ResolutionX") || !ini.hasKey("Main/ResolutionY");
  s.fullscreenUnset = !loaded || !ini.hasKey("Main/Fullscreen");
  s.resolutionX = ini.getInteger("Main/ResolutionX", 1024);
  s.resolutionY = ini.getInteger("Main/ResolutionY", 768);
  if ((s.resolutionX != 1024 || s.resolutionY != 768) && !probeGuiLayoutFile(s.resolutionX, s.resolutionY)) {
    // A plausible edit must not make the game unstartable.
    logLine(format(L"WARNING: Settings.ini: there is no screen layout for the resolution %dx%d; using 1024x768",
                   s.resolutionX, s.resolutionY));
    s.resolutionX = 1024;
    s.resolutionY = 768;
  }
  s.fullscreen = settingFlag(ini, "Main/Fullscreen", false);
  s.windowed = !s.fullscreen;
}

// What the map shows and how: the frame rate, the units, the map, its
// borders.
void readDisplaySettings(cIniFile& ini, sSettings& s) {
  s.fpsLimit = rangedInteger(ini, "Main/FPSLimit", 0, 0, 1000);
  s.framePauseMs = s.fpsLimit > 0 ? 1000 / s.fpsLimit : 0;
  s.showUnit = settingFlag(ini, "UnitsDisplay/ShowUnit", true);
  s.showUnitName = settingFlag(ini, "UnitsDisplay/ShowName", true);
  s.unitSkin = skinName(ini, "UnitsDisplay/Skin", L"[UnitsSkin]", L"Counters", missingUnitSkinFile);
  s.dynamicAppearance = settingFlag(ini, "UnitsDisplay/DynamicAppearance", true);
  s.mapSkin = skinName(ini, "MapDisplay/Skin", L"[MapSkin]", L"Normal", missingMapSkinFile);
  s.zoomFactor = static_cast<float>(rangedInteger(ini, "MapDisplay/Zoom", 100, 1, 1000, 100)) / 100.0f;
  s.showGrid = settingFlag(ini, "MapDisplay/ShowGrid", true);
  s.showCityName = settingFlag(ini, "MapDisplay/ShowCityName", true);
  s.showAPLeft = settingFlag(ini, "MapDisplay/ShowAPLeft", true);
  s.showWeather = settingFlag(ini, "MapDisplay/ShowWeather", true);
  s.showSeaZoneName = settingFlag(ini, "MapDisplay/ShowSeaZoneName", true);
  s.ownershipMode = rangedInteger(ini, "MapDisplay/OwnershipMode", 0, 0, 3);
  s.mapMode = rangedInteger(ini, "MapDisplay/Mode", 0, 0, 2);
  s.showFlyingLettersAI = settingFlag(ini, "MapDisplay/ShowFlyingLettersAI", true);
  s.showAirSuperiority = settingFlag(ini, "MapDisplay/ShowAirSuperiority", false);
  s.borderMode = rangedInteger(ini, "Border/Mode", 0, 0, 2);
  s.showSeaZonesBorders = settingFlag(ini, "Border/ShowSeaZonesBorders", true);
  const auto channel = [&](const char* key) { return static_cast<unsigned>(rangedInteger(ini, key, 255, 0, 255)); };
  const unsigned a = channel("Border/ColorA");
  const unsigned r = channel("Border/ColorR");
  const unsigned g = channel("Border/ColorG");
  const unsigned b = channel("Border/ColorB");
  s.borderColor = a << 24 | r << 16 | g << 8 | b;
}

// How the game plays and talks to the player: the panels and reports, the
// fog of war, the automatic convoys and sea battles, the sound, the delays.
void readPlaySettings(cIniFile& ini, sSettings& s) {
  s.hideFleetPopup = settingFlag(ini, "InterfaceSettings/Hidefleetpopup", false);
  s.showAnimations = settingFlag(ini, "InterfaceSettings/ShowAnimations", true);
  s.fogOfWar = rangedInteger(ini, "Gameplay/FogOfWar", 0, 0, 20);  // the settings dialog's slider
  s.reportEventsDescription = settingFlag(ini, "Gameplay/ReportEventsDescription", false);
  s.advancedRecon = settingFlag(ini, "Gameplay/AdvancedRecon", false);
  s.autoShowingPanels = settingFlag(ini, "Gameplay/AutoShowingPanels", true);
  s.showFOW = settingFlag(ini, "Gameplay/ShowFOW", true);
  s.showAlliesActions = settingFlag(ini, "Gameplay/ShowAlliesActions", true);
  s.showAlliesNavalActions = settingFlag(ini, "Gameplay/ShowAlliesNavalActions", true);
  s.autoConvoys = settingFlag(ini, "Gameplay/AutoConvoys", false);
  s.autoSeaBattle = settingFlag(ini, "Gameplay/AutoSeaBattle", false);
  s.minimapOwnershipMode = rangedInteger(ini, "MinimapDisplay/OwnershipMode", 0, 0, 2);
  s.dontConfirmEndTurn = !settingFlag(ini, "InterfaceSettings/ConfirmEndTurn", true);
  s.seaBattleTimeout = rangedInteger(ini, "InterfaceSettings/SeaBattleTimeout", 2, 0, 3600);
  s.musicVolume = static_cast<float>(rangedInteger(ini, "Audio/MusicVolume", 100, 0, 100)) / 100.0f;
  s.sfxVolume = static_cast<float>(rangedInteger(ini, "Audio/SFXVolume", 100, 0, 100)) / 100.0f;
  loadDelayValues(ini);
  s.showLossesInMen = settingFlag(ini, "InterfaceSettings/ShowLossesInMen", false);
}

}  // namespace

bool probeGuiLayoutFile(int width, int height) {
  std::error_code ec;
  return std::filesystem::is_regular_file(fsPath(toNativePath(format(L"data\\GUI_%ix%i.csv", width, height))), ec);
}

std::vector<std::pair<int, int>> shippedGuiLayouts() {
  std::vector<std::pair<int, int>> sizes;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(fsPath(L"data"), ec), end; !ec && it != end; it.increment(ec)) {
    // "GUI_<w>x<h>.csv", both numbers plain digits.
    const std::string name = it->path().filename().string();
    int w = 0, h = 0;
    std::size_t i = 4;
    const auto digits = [&](int& out) {
      const std::size_t from = i;
      while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i - from < 5) out = out * 10 + (name[i++] - '0');
      return i > from;
    };
    if (name.rfind("GUI_", 0) != 0 || !digits(w) || i >= name.size() || name[i++] != 'x' || !digits(h) ||
        name.substr(i) != ".csv" || w <= 0 || h <= 0)
      continue;
    sizes.emplace_back(w, h);
  }
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

void fitFirstStartToDesktop(int desktopWidth, int desktopHeight) {
  const std::vector<std::pair<int, int>> layouts = shippedGuiLayouts();
  if (layouts.empty()) return;
  sSettings& s = g_settings;
  std::pair<int, int> chosen{s.resolutionX, s.resolutionY};
  if (s.resolutionUnset) {
    chosen = {0, 0};
    for (const auto& [w, h] : layouts)
      if (w <= desktopWidth && h <= desktopHeight && w * h > chosen.first * chosen.second) chosen = {w, h};
    if (chosen.first == 0)
      chosen = *std::min_element(layouts.begin(), layouts.end(),
                                 [](const auto& a, const auto& b) { return a.first * a.second < b.first * b.second; });
    logLine(format(L"First start: the %dx%d layout for the %dx%d desktop", chosen.first, chosen.second, desktopWidth,
                   desktopHeight));
  }
  const bool fullScreen = s.fullscreenUnset && s.windowed && !app().windowFits(chosen.first, chosen.second);
  s.resolutionUnset = s.fullscreenUnset = false;
  if (fullScreen)
    logLine(format(L"First start: a %dx%d window does not fit the desktop's usable area; full screen",
                   chosen.first, chosen.second));
  if (s.resolutionX == chosen.first && s.resolutionY == chosen.second && !fullScreen) return;
  s.resolutionX = chosen.first;
  s.resolutionY = chosen.second;
  cIniFile& ini = settingsStore();
  ini.setInteger("Main/ResolutionX", s.resolutionX);
  ini.setInteger("Main/ResolutionY", s.resolutionY);
  if (fullScreen) {
    s.fullscreen = true;
    s.windowed = false;
    ini.setBoolean("Main/Fullscreen", true);
  }
  if (ini.loaded && !ini.save()) logLine(format(L"WARNING: cannot write %s", escapedText(ini.fileName)));
}

std::wstring fogRangeText(int range) {
  if (range < 1) return textBase().getText("pref_visibility_disabled");
  if (range == 1) return textBase().getText("pref_visibility_1_hex");
  return format(textBase().getText("pref_visibility_%i_hexes"), range);
}

sSettings& settings() { return g_settings; }

cIniFile& settingsStore() {
  if (!g_store) g_store = new cIniFile();  // lives until exit
  return *g_store;
}

void loadSettings() {
  logLine(L"Loading settings...");
  readCoreSettings();
  const std::filesystem::path folder = getMyGamesFolder();
  const std::filesystem::path file = folder / "Settings.ini";
  copyShippedSettings(folder, file);
  cIniFile& ini = settingsStore();
  const sSettingsFileState state = openSettingsFile(ini, file);
  sSettings& s = g_settings;
  readScreenSettings(ini, s, state.loaded);
  setTextBaseLanguage(L"ENG");
  readDisplaySettings(ini, s);
  readPlaySettings(ini, s);
  if (!state.exists && !ini.save()) logLine(format(L"WARNING: cannot write %s", shownPath(file)));
}

void saveMapZoom(float zoomFactor) {
  // Rounded up, but a factor read from the file (percent / 100) must give its
  // own percent back, not one more: the last bits of the float do not count.
  const int percent = static_cast<int>(std::ceil(static_cast<double>(zoomFactor) * 100.0 - 1e-3));
  cIniFile& ini = settingsStore();
  ini.setInteger("MapDisplay/Zoom", percent);
  ini.save();
}

bool isAutoSeaBattle() {
  GameHooks* game = currentGame();
  if (game && game->gameMode() == 1) return false;
  return g_settings.autoSeaBattle;
}

}  // namespace vsk
