#include "framework/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/delays.h"
#include "core/ini.h"
#include "core/paths.h"
#include "core/textbase.h"
#include "framework/log_capture.h"

using namespace vsk;
namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// A working folder and a user folder of the test's own.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    root_ = fs::absolute(fs::path("settings-test") / ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "work");
    fs::create_directories(root_ / "home");
    oldHome_ = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", (root_ / "home").c_str(), 1);
    fs::current_path(root_ / "work");
    settings() = sSettings{};
    setSavesInUserFolder(true);
  }
  void TearDown() override {
    fs::current_path(old_);
    setenv("XDG_DATA_HOME", oldHome_.c_str(), 1);
    setSavesInUserFolder(true);
    settings() = savedSettings_;  // what the files read here set is this test's own
  }
  fs::path userSettings() const { return root_ / "home" / "Voskara" / "Settings.ini"; }
  static void write(const fs::path& p, const std::string& lines) {
    fs::create_directories(fs::absolute(p).parent_path());
    ASSERT_TRUE(writeWholeFile(p, lines));
  }
  static std::string read(const fs::path& p) {
    std::string s;
    readWholeFile(p, s);
    return s;
  }

  fs::path old_, root_;
  std::string oldHome_;
  const sSettings savedSettings_ = settings();
};

}  // namespace

TEST_F(Settings, MissingFileGivesTheDefaultsAndIsWrittenFromThem) {
  vsk::testing::LogCapture log;
  loadSettings();
  // A first start has neither file: that is no error (scripted runs fail on
  // any log line with "ERROR").
  for (const std::string& line : log.take()) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
  const sSettings& s = settings();
  EXPECT_EQ(s.resolutionX, 1024);
  EXPECT_EQ(s.resolutionY, 768);
  EXPECT_TRUE(s.windowed);
  EXPECT_EQ(s.framePauseMs, 0);
  EXPECT_EQ(s.unitSkin, L"Counters");
  EXPECT_EQ(s.mapSkin, L"Normal");
  EXPECT_FLOAT_EQ(s.zoomFactor, 1.0f);
  EXPECT_EQ(s.borderColor, 0xFFFFFFFFu);
  EXPECT_FALSE(s.dontConfirmEndTurn);
  EXPECT_EQ(s.seaBattleTimeout, 2);
  EXPECT_FLOAT_EQ(s.musicVolume, 1.0f);
  ASSERT_TRUE(fs::exists(userSettings()));
  const std::string written = read(userSettings());
  EXPECT_NE(written.find("ResolutionX = 1024\r\n"), std::string::npos);
  EXPECT_NE(written.find("ShowLossesInMen = false\r\n"), std::string::npos);

  settings() = sSettings{};
  loadSettings();  // the written file reads back the same
  EXPECT_EQ(settings().resolutionY, 768);
  EXPECT_EQ(read(userSettings()), written) << "an existing file is not rewritten at start-up";
}

TEST_F(Settings, ValuesThatAreNotPlainCopies) {
  struct Case {
    const char* lines;
    void (*check)(const sSettings&);
  };
  const Case cases[] = {
      {"[MapDisplay]\r\nMode = 7\r\n", [](const sSettings& s) { EXPECT_EQ(s.mapMode, 2); }},
      {"[MapDisplay]\r\nMode = -1\r\n", [](const sSettings& s) { EXPECT_EQ(s.mapMode, 0); }},
      {"[Main]\r\nFPSLimit = 30\r\n", [](const sSettings& s) { EXPECT_EQ(s.framePauseMs, 33); }},
      {"[Main]\r\nFPSLimit = -5\r\n", [](const sSettings& s) { EXPECT_EQ(s.framePauseMs, 0); }},
      {"[Main]\r\nFullscreen = yes\r\n", [](const sSettings& s) { EXPECT_FALSE(s.windowed); }},
      {"[MapDisplay]\r\nZoom = 75\r\n", [](const sSettings& s) { EXPECT_FLOAT_EQ(s.zoomFactor, 0.75f); }},
      {"[Border]\r\nColorA = 128\r\nColorR = 1\r\nColorG = 2\r\nColorB = 3\r\n",
       [](const sSettings& s) { EXPECT_EQ(s.borderColor, 0x80010203u); }},
      {"[InterfaceSettings]\r\nConfirmEndTurn = false\r\n", [](const sSettings& s) { EXPECT_TRUE(s.dontConfirmEndTurn); }},
      {"[Audio]\r\nMusicVolume = 40\r\nSFXVolume = 5\r\n",
       [](const sSettings& s) {
         EXPECT_FLOAT_EQ(s.musicVolume, 0.4f);
         EXPECT_FLOAT_EQ(s.sfxVolume, 0.05f);
       }},
      {"[Delay]\r\nAIMoveBefore = 250\r\nHumanCombatResult = -1000\r\n",
       [](const sSettings&) {
         EXPECT_FLOAT_EQ(getDelay(kDelayAIMoveBefore), 250.0f);
         EXPECT_FLOAT_EQ(getDelay(kDelayHumanCombatResult), -1000.0f);
         EXPECT_FLOAT_EQ(getDelay(kDelayControlHint), 1000.0f);
       }},
      // Hand edits outside a value's range are clamped (or, where the range
      // has no sensible end, replaced by the default).
      {"[Audio]\r\nMusicVolume = -2147483648\r\nSFXVolume = 250\r\n",
       [](const sSettings& s) {
         EXPECT_FLOAT_EQ(s.musicVolume, 0.0f);
         EXPECT_FLOAT_EQ(s.sfxVolume, 1.0f);
       }},
      {"[MapDisplay]\r\nZoom = 0\r\n", [](const sSettings& s) { EXPECT_FLOAT_EQ(s.zoomFactor, 1.0f); }},
      {"[MapDisplay]\r\nOwnershipMode = 9\r\n[Border]\r\nMode = -3\r\n",
       [](const sSettings& s) {
         EXPECT_EQ(s.ownershipMode, 3);
         EXPECT_EQ(s.borderMode, 0);
       }},
      // A resolution without a screen layout would make the game unstartable.
      {"[Main]\r\nResolutionX = 800\r\nResolutionY = 600\r\n",
       [](const sSettings& s) {
         EXPECT_EQ(s.resolutionX, 1024);
         EXPECT_EQ(s.resolutionY, 768);
       }},
      {"[Main]\r\nResolutionX = 99999\r\n", [](const sSettings& s) { EXPECT_EQ(s.resolutionX, 1024); }},
      {"[UnitsDisplay]\r\nSkin = Bl\xC3\xA4tter\r\n", [](const sSettings& s) { EXPECT_EQ(s.unitSkin, L"Bl\u00e4tter"); }},
  };
  for (const char* file : {"units.png", "info.png", "land_units.csv", "air_units.csv", "naval_units.csv"})
    write(fs::path("data/gfx/[UnitsSkin]Bl\xC3\xA4tter") / file, "x");
  for (const Case& c : cases) {
    write(userSettings(), c.lines);
    settings() = sSettings{};
    loadSettings();
    SCOPED_TRACE(c.lines);
    c.check(settings());
  }
}

// A hand-edited value the game does not take as written is said with the
// file's own text, not with what the lenient reading made of it.
TEST_F(Settings, WarningsQuoteTheFilesText) {
  const struct {
    const char* lines;
    const char* warning;  // empty: none
  } cases[] = {
      {"[Audio]\r\nSFXVolume = 2147483648\r\n",
       "WARNING: Settings.ini: Audio/SFXVolume = \"2147483648\" is outside 0..100; using 100"},
      {"[Audio]\r\nMusicVolume = 50%\r\n", "Audio/MusicVolume = \"50%\" is no whole number; using 100"},
      {"[MapDisplay]\r\nZoom = 0x400\r\n", "MapDisplay/Zoom = \"0x400\" is no whole number; using 100"},
      {"[Audio]\r\nSFXVolume = 1e9\r\n", "Audio/SFXVolume = \"1e9\" is no whole number; using 100"},
      {"[MapDisplay]\r\nMode = 99\r\n", "MapDisplay/Mode = \"99\" is outside 0..2; using 2"},
      {"[Delay]\r\nAIMoveBefore = 0x10\r\n", "Delay/AIMoveBefore = \"0x10\" is no whole number; using 1000"},
      {"[MapDisplay]\r\nShowGrid = maybe\r\n",
       "WARNING: Settings.ini: MapDisplay/ShowGrid = \"maybe\" is no flag; read as false"},
      {"[Main]\r\nFullscreen = 1\r\n", "Main/Fullscreen = \"1\" is no flag; read as false"},
      {"[MapDisplay]\r\nShowGrid = no\r\n[Main]\r\nFullscreen = 0\r\n", ""},
      {"[Border]\r\nColorR = 300\r\n", "Border/ColorR = \"300\" is outside 0..255; using 255"},
      {"[Gameplay]\r\nFogOfWar = 99\r\n", "Gameplay/FogOfWar = \"99\" is outside 0..20; using 20"},
      {"[Delay]\r\nAIMoveBefore = 2147483647\r\n",
       "WARNING: Settings.ini: Delay/AIMoveBefore = \"2147483647\" is outside 0..20000; using 20000"},
  };
  // Loading the settings picks the text base's language, which starts the
  // core services and their log on first use: started here, they cannot
  // take the lines from the capture below in a test run on its own.
  (void)textBase();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    write(userSettings(), c.lines);
    settings() = sSettings{};
    vsk::testing::LogCapture log;
    loadSettings();
    std::vector<std::string> warnings;
    for (const std::string& line : log.take())
      if (line.find("WARNING: Settings.ini: ") != std::string::npos) warnings.push_back(line);
    if (*c.warning == 0) {
      EXPECT_TRUE(warnings.empty()) << warnings.front();
    } else {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    }
  }
  for (int i = 0; i < kDelayCount; ++i) setDelay(i, 1000.f);
}

// A skin name from Settings.ini names a folder under the skins folder: one
// that climbs out of it or holds format characters gives the default skin
// with a warning, and is never used as a format. So does a folder without
// what the game draws (an empty one gave a black map without units).
TEST_F(Settings, DamagedSkinNamesGiveTheDefaultSkin) {
  const struct {
    const char* what;
    const char* lines;
    const wchar_t* unitSkin;
    const wchar_t* mapSkin;
    const char* warning;  // empty: none
  } cases[] = {
      {"plain names", "[UnitsDisplay]\r\nSkin = NATO\r\n[MapDisplay]\r\nSkin = Natural\r\n", L"NATO", L"Natural", ""},
      {"a unit skin with no folder", "[UnitsDisplay]\r\nSkin = NoSuchSkin\r\n", L"Counters", L"Normal",
       "WARNING: Settings.ini: UnitsDisplay/Skin = \"NoSuchSkin\" names no skin: there is no folder "},
      {"a map skin with no folder", "[MapDisplay]\r\nSkin = Nowhere\r\n", L"Counters", L"Normal",
       "MapDisplay/Skin = \"Nowhere\" names no skin"},
      {"a file under a skin's name", "[MapDisplay]\r\nSkin = Flat\r\n", L"Counters", L"Normal",
       "MapDisplay/Skin = \"Flat\" names no skin"},
      {"climbing out", "[MapDisplay]\r\nSkin = ../../../etc\r\n", L"Counters", L"Normal",
       "WARNING: Settings.ini: MapDisplay/Skin = \"../../../etc\" is not a plain folder name under the skins folder; "
       "using Normal"},
      {"format characters", "[UnitsDisplay]\r\nSkin = %s%n%x\r\n", L"Counters", L"Normal",
       "WARNING: Settings.ini: UnitsDisplay/Skin = \"%s%n%x\" is not a plain folder name"},
      {"climbing out with formats", "[UnitsDisplay]\r\nSkin = ..\\..\\%s\r\n", L"Counters", L"Normal",
       "UnitsDisplay/Skin = \"..\\..\\%s\" is not a plain folder name"},
      {"an empty map skin folder", "[MapDisplay]\r\nSkin = Empty\r\n", L"Counters", L"Normal",
       "WARNING: Settings.ini: MapDisplay/Skin = \"Empty\" names no whole skin: the folder "},
      {"a unit skin without its naval counters", "[UnitsDisplay]\r\nSkin = Landlubber\r\n", L"Counters", L"Normal",
       "UnitsDisplay/Skin = \"Landlubber\" names no whole skin: the folder "},
      {"a separator", "[MapDisplay]\r\nSkin = Normal/../../x\r\n", L"Counters", L"Normal", "MapDisplay/Skin"},
      {"a hidden folder", "[MapDisplay]\r\nSkin = ..\r\n", L"Counters", L"Normal", "MapDisplay/Skin = \"..\""},
  };
  // A skin holds the pictures and sets the game draws with.
  for (const char* file : {"units.png", "info.png", "land_units.csv", "air_units.csv", "naval_units.csv"}) {
    write(fs::path("data/gfx/[UnitsSkin]NATO") / file, "x");
    if (std::string_view(file) != "naval_units.csv") write(fs::path("data/gfx/[UnitsSkin]Landlubber") / file, "x");
  }
  for (const char* file : {"terrain.png", "others.png", "eyecandies.png", "appearance.csv"})
    write(fs::path("data/gfx/[MapSkin]Natural") / file, "x");
  fs::create_directories("data/gfx/[MapSkin]Empty");
  write("data/gfx/[MapSkin]Flat", "not a folder");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write(userSettings(), c.lines);
    settings() = sSettings{};
    vsk::testing::LogCapture log;
    loadSettings();
    EXPECT_EQ(settings().unitSkin, c.unitSkin);
    EXPECT_EQ(settings().mapSkin, c.mapSkin);
    bool warned = false;
    for (const std::string& line : log.take())
      warned |= line.find("WARNING: Settings.ini: ") != std::string::npos &&
                (*c.warning == 0 || line.find(c.warning) != std::string::npos);
    EXPECT_EQ(warned, *c.warning != 0);
    saveMapZoom(settings().zoomFactor);
    const std::string lines = c.lines;
    const std::size_t at = lines.find("Skin = ");
    const std::string skinLine = lines.substr(at, lines.find("\r\n", at) - at);
    EXPECT_NE(read(userSettings()).find(skinLine), std::string::npos) << "the file keeps the player's text";
  }
}

// A damaged line (a NUL byte in it) is skipped with a warning naming the file
// and the line; every other line is read. A damaged section heading takes
// its keys with it (read under the section before, they would be another
// section's). The file keeps what the game could not read: saving the
// settings (as entering a game does) never writes defaults over it.
TEST_F(Settings, ADamagedLineIsSkippedAndTheFileKept) {
  // UTF-16 with its mark, '~' standing for a unit without its pair.
  const auto utf16 = [](const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char ch : ascii) out += ch == '~' ? "\x00\xD8"s : std::string{ch, '\0'};
    return out;
  };
  const struct {
    const char* what;
    std::string lines;
    const char* warning;
    float zoom;
  } cases[] = {
      {"a damaged key",
       "[Delay]\r\nAICombatAfter = 1000\0\r\n[Audio]\r\nMusicVolume = 37\r\n[MapDisplay]\r\nZoom = 150\r\n"
       "ShowGrid = false\r\n"s,
       " line 2 holds a NUL byte; the line is skipped", 1.5f},
      {"a damaged section heading",
       "[Audio]\r\nMusicVolume = 37\r\n[MapDisplay]\0\r\nZoom = 150\r\nShowGrid = true\r\n[Border]\r\nMode = 1\r\n"s,
       " line 3 holds a NUL byte in a section heading; the line and the keys after it up to the next section are "
       "skipped",
       1.0f},
      {"UTF-16 with a unit without its pair in a section heading",
       utf16("[Audio]\r\nMusicVolume = 37\r\n~[MapDisplay]\r\nZoom = 150\r\nShowGrid = true\r\n[Border]\r\nMode = 1\r\n"),
       " line 3 holds UTF-16 that is no text (an unpaired surrogate) in a section heading; the line and the keys "
       "after it up to the next section are skipped",
       1.0f},
      {"UTF-16 with a unit without its pair in a value",
       utf16("[Audio]\r\nMusicVolume = 37\r\n[Delay]\r\nAICombatAfter = 1~\r\n[MapDisplay]\r\nZoom = 150\r\n"
             "ShowGrid = false\r\n"),
       " line 4 holds UTF-16 that is no text (an unpaired surrogate); the line is skipped", 1.5f},
      {"text before a section heading",
       "[Audio]\r\nMusicVolume = 37\r\nx[MapDisplay]\r\nZoom = 150\r\nShowGrid = true\r\n[Border]\r\nMode = 1\r\n",
       " line 3 has text before the '[' in a section heading; the line and the keys after it up to the next section "
       "are skipped",
       1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write(userSettings(), c.lines);
    for (int start = 0; start < 2; ++start) {
      settings() = sSettings{};
      vsk::testing::LogCapture log;
      loadSettings();
      EXPECT_FLOAT_EQ(settings().musicVolume, 0.37f);
      EXPECT_FLOAT_EQ(settings().zoomFactor, c.zoom);
      EXPECT_EQ(settings().showGrid, c.zoom == 1.0f);
      int warned = 0;
      for (const std::string& line : log.take())
        warned += (line == "WARNING: " + userSettings().string() + c.warning) +
                  (line.rfind("WARNING: " + userSettings().string() + " has lines the game cannot read; ", 0) == 0);
      EXPECT_EQ(warned, 2) << "at every start";
      saveMapZoom(2.0f);
      EXPECT_EQ(read(userSettings()), c.lines);
    }
  }
  EXPECT_EQ(settings().borderMode, 1);
}

// A file an editor wrote as "Unicode" (UTF-16 with its byte order mark), as
// UTF-8 with a byte order mark (or two), or with the line ends of any system
// is read whole, and saving writes it back in its own encoding.
TEST_F(Settings, AFileInUtf16OrWithAByteOrderMarkIsRead) {
  const std::string lines = "[MapDisplay]\r\nZoom = 150\r\nShowGrid = false\r\n[Audio]\r\nMusicVolume = 37\r\n";
  const auto utf16 = [&](bool little) {
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char ch : lines) out += little ? std::string{ch, '\0'} : std::string{'\0', ch};
    return out;
  };
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"UTF-16, little end first", utf16(true)},
      {"UTF-16, big end first", utf16(false)},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + lines},
      {"UTF-8 with its mark twice", "\xEF\xBB\xBF\xEF\xBB\xBF" + lines},
      {"lines ended by CR alone", "[MapDisplay]\rZoom = 150\rShowGrid = false\r[Audio]\rMusicVolume = 37\r"},
      {"lines ended by LF alone", "[MapDisplay]\nZoom = 150\nShowGrid = false\n[Audio]\nMusicVolume = 37"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write(userSettings(), c.bytes);
    for (int start = 0; start < 2; ++start) {
      settings() = sSettings{};
      vsk::testing::LogCapture log;
      loadSettings();
      EXPECT_FLOAT_EQ(settings().zoomFactor, start == 0 ? 1.5f : 1.25f);
      EXPECT_FALSE(settings().showGrid);
      EXPECT_FLOAT_EQ(settings().musicVolume, 0.37f);
      for (const std::string& line : log.take()) EXPECT_EQ(line.find("WARNING"), std::string::npos) << line;
      saveMapZoom(1.25f);
      const std::string saved = read(userSettings());
      if (c.bytes[0] == '[') {
        EXPECT_NE(saved.find("\r\nZoom = 125\r\n"), std::string::npos) << "UTF-8 without a mark, lines ended by CR LF";
      }
      const std::size_t mark = c.bytes[0] == '\xEF' ? 3 : 2;
      if (c.bytes[0] != '[') {
        EXPECT_EQ(saved.substr(0, mark), c.bytes.substr(0, mark)) << "its own encoding";
        EXPECT_NE(saved.substr(mark, mark), saved.substr(0, mark)) << "its mark once";
      }
    }
  }
}

// A settings file the game cannot read (here a named pipe) is the player's
// still: the defaults are used, and the file is never replaced by them.
TEST_F(Settings, AnUnreadableFileIsNeverOverwritten) {
  fs::create_directories(userSettings().parent_path());
  ASSERT_EQ(::mkfifo(userSettings().c_str(), 0600), 0);
  vsk::testing::LogCapture log;
  loadSettings();
  EXPECT_EQ(settings().resolutionX, 1024);
  saveMapZoom(1.5f);
  EXPECT_TRUE(fs::is_fifo(userSettings()));
  bool warned = false;
  for (const std::string& line : log.take())
    warned |= line.find("WARNING: cannot read " + userSettings().string() + "; the defaults are used") == 0;
  EXPECT_TRUE(warned);
}

TEST_F(Settings, FirstStartCopiesTheWorkingFoldersFileAndKeepsItsCopy) {
  write("data/GUI_1280x768.csv", "#\r\n0;0;0;1280;768\r\n");
  write("Settings.ini", "[Main]\r\nResolutionX = 1280\r\n");
  loadSettings();
  EXPECT_EQ(settings().resolutionX, 1280);
  ASSERT_TRUE(fs::exists(userSettings()));
  write("Settings.ini", "[Main]\r\nResolutionX = 800\r\n");
  loadSettings();
  EXPECT_EQ(settings().resolutionX, 1280) << "later starts read the copy";
}

TEST_F(Settings, CoreSettingsCanKeepTheFilesInTheWorkingFolder) {
  write("CoreSettings.ini", "[Main]\r\nSavesInPersonalDocuments = false\r\n");
  write("data/GUI_1024x600.csv", "#\r\n0;0;0;1024;600\r\n");
  write("Settings.ini", "[Main]\r\nResolutionY = 600\r\n");
  loadSettings();
  EXPECT_FALSE(settings().savesInUserFolder);
  EXPECT_EQ(settings().resolutionY, 600);
  EXPECT_FALSE(fs::exists(userSettings())) << "nothing is copied";
  EXPECT_EQ(getMyGamesFolder(), fs::path("."));
}

// An installed game runs in its read-only data folder: a setting that would
// put the saves there keeps them in the user folder, and says so. Root may
// write into any folder, so the check runs in a child process as a user
// without root's rights (nobody) when the test runs as root, as CI does: the
// game folder is then not writable for the player, as an installed one is.
TEST_F(Settings, SavesStayInTheUserFolderWhenTheGameFolderIsReadOnly) {
  write("CoreSettings.ini", "[Main]\r\nSavesInPersonalDocuments = false\r\n");
  fs::permissions(root_ / "work", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  struct GiveBack {
    fs::path folder;
    ~GiveBack() { fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add); }
  } giveBack{root_ / "work"};
  const auto loadAsPlayer = [&] {
    if (::geteuid() == 0) {
      constexpr uid_t kNobody = 65534;
      // The user folder is the player's own.
      if (::chown((root_ / "home").c_str(), kNobody, kNobody) != 0 || ::setgid(kNobody) != 0 ||
          ::setuid(kNobody) != 0) {
        std::fprintf(stderr, "cannot become another user\n");
        std::_Exit(2);
      }
    }
    if (::access(".", W_OK) == 0) {
      std::fprintf(stderr, "the game folder is writable\n");
      std::_Exit(3);
    }
    vsk::testing::LogCapture log;
    loadSettings();
    bool said = false;
    for (const std::string& line : log.take())
      said |= line.find("which is not writable; they stay in the user folder") != std::string::npos;
    const bool inUserFolder = settings().savesInUserFolder && getMyGamesFolder() == userFolder();
    std::fprintf(stderr, "saves in the user folder: %d, said: %d\n", inUserFolder, said);
    std::_Exit(inUserFolder && said ? 0 : 1);
  };
  EXPECT_EXIT(loadAsPlayer(), ::testing::ExitedWithCode(0), "saves in the user folder: 1, said: 1");
}

TEST_F(Settings, MapZoomIsStoredRoundedUpAndRoundTrips) {
  loadSettings();
  saveMapZoom(0.745f);
  EXPECT_NE(read(userSettings()).find("Zoom = 75\r\n"), std::string::npos);
  for (int percent = 1; percent <= 400; ++percent) {
    settingsStore().setInteger("MapDisplay/Zoom", percent);
    settingsStore().save();
    loadSettings();
    saveMapZoom(settings().zoomFactor);
    ASSERT_EQ(settingsStore().getInteger("MapDisplay/Zoom", 0), percent);
  }
}
