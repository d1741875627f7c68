// Loading a whole game from the bundled scenario, saving it and loading the
// save again; the named and PBEM saves with their folders; the start of a
// loaded game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/delays.h"
#include "core/paths.h"
#include "core/test_files.h"
#include "core/textbase.h"
#include "game/saver.h"
#include "game/temp.h"
#include "game_fixture.h"
#include "units/convoy.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

namespace fs = std::filesystem;
using vsk::test::LogCapture;
using vsk::test::RecordingPresentation;

fs::path sourceDir() {
  const char* root = std::getenv("VSK_SOURCE_DIR");
  return fs::path(root ? root : VSK_SOURCE_DIR);
}

// A copy of the bundled scenario in a temporary folder, with unit files where
// the scenario has none; the working folder is the source tree (the rules,
// sea edges and flying-text looks come from there) while it lives, and the
// user folder lies in the temporary folder.
struct ScenarioCopy {
  TempDir dir;
  fs::path scenario = dir.path() / "S";
  fs::path oldCwd = fs::current_path();
  std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  LogCapture log;
  RecordingPresentation screen;
  vsk::FatalErrorsThrow throws;

  ScenarioCopy() {
    fs::copy(sourceDir() / "data" / "scenarios" / "Europe1939", scenario, fs::copy_options::recursive);
    const std::pair<const char*, const char*> unitFiles[] = {
        {"land_units.csv", "#Land units\r\n#ID"},
        {"air_units.csv", "#Air units\r\n#ID\r\n#On map\r\n#In reserve"},
        {"naval_units.csv", "#Naval units\r\n#ID\r\n#On map\r\n#In reserve"},
        {"unit_names.csv", "# names"}};
    for (const auto& [name, text] : unitFiles)
      if (!fs::exists(scenario / name)) writeFile(scenario / name, text);
    setenv("XDG_DATA_HOME", (dir.path() / "home").c_str(), 1);
    fs::current_path(sourceDir());
  }
  ~ScenarioCopy() {
    fs::current_path(oldCwd);
    if (oldXdg.empty())
      unsetenv("XDG_DATA_HOME");
    else
      setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
  }

  // Two land units of the scenario's first country: one on a hex, one in the
  // reserve; and an air unit on a hex.
  void addUnits(const std::string& second = "2;Reserve;1;-1;-1;0;1;80;0;0;0;-1;-1;0;-1;-1;1;0;0;0;-1;-1;-1;-1;3;0;4;"
                                            "-1;0;0;-1;-1;0;0;0;0;") {
    writeFile(scenario / "land_units.csv",
              "#Land units\r\n#ID\r\n1;Rifles;1;10;10;0;2;90;5;0;0;-1;-1;5;-1;-1;0;0.5;0;0;-1;-1;-1;-1;3;0;4;-1;0;0;-1;"
              "-1;0;0;10;0.25;\r\n" +
                  second);
    writeFile(scenario / "air_units.csv",
              "#Air units\r\n#ID\r\n#On map\r\n4;JG 1;1;12;12;20;2;8;-1;0;0;-1;-1;3;3;0;0;1;0;0;\r\n#In reserve");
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

std::chrono::system_clock::time_point fixedClock() { return std::chrono::system_clock::from_time_t(1800000000); }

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
    EXPECT_EQ(game->map->getHex(10, 10)->unit, game->landUnits.front());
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

// A save without its convoys file is refused like any other missing file.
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
  EXPECT_TRUE(s.log.contains(L"Blad otwarcia pliku! (nie istnieje?)"));
}

TEST(GameLoad, PlacementCollisionEndsBeforeTheAirUnits) {
  ScenarioCopy s;
  s.addUnits("2;Twin;1;10;10;0;1;80;0;0;0;-1;-1;0;-1;-1;0;0;0;0;-1;-1;-1;-1;3;0;4;-1;0;0;-1;-1;0;0;0;0;");
  try {
    s.load(s.scenario, load_mode::kNewGame);
    ADD_FAILURE() << "loaded";
  } catch (const vsk::FatalError& e) {
    EXPECT_EQ(e.exitCode(), 1);
  }
  EXPECT_TRUE(s.log.contains(L"ERROR: Trying to place land unit Twin (ID=2) to hex (10, 10) occupied by Rifles (ID=1)"));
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
    EXPECT_FALSE(saver.savePBEMGame(name));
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
  ASSERT_TRUE(game->saver->savePBEMGame(L"duel"));
  const fs::path folder = vsk::getMyGamesFolder() / "PBEM Saves" / "duel";
  writeFile(folder / "consts_Stale.ini", "[x]\r\n");
  ASSERT_TRUE(game->saver->savePBEMGame(L"duel"));
  EXPECT_FALSE(fs::exists(folder / "consts_Stale.ini"));
  EXPECT_TRUE(fs::exists(folder / "countries.csv"));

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
  fs::create_directories(free);
  ASSERT_TRUE(game->saver->saveAll(free));
  EXPECT_EQ(rulesFiles(free), std::vector<std::string>{"consts_Germany.ini"});

  // Only the rules file cannot be written: a directory holds its name.
  const fs::path blocked = s.dir.path() / "blocked";
  fs::create_directories(blocked / "consts_Germany.ini" / "inside");
  EXPECT_FALSE(game->saver->saveAll(blocked));
  EXPECT_TRUE(s.log.contains(L"ERROR: the rules of Germany could not be written to"));
  EXPECT_TRUE(s.log.contains(vsk::widePath(blocked / "consts_Germany.ini")));
  EXPECT_TRUE(fs::exists(blocked / "countries.csv"));
  EXPECT_EQ(rulesFiles(blocked), std::vector<std::string>{"consts_Germany.ini"});

  // The autosave into such a folder tells the player, and the game goes on.
  const int state = game->getGameState();
  const fs::path autosaveFolder = vsk::getMyGamesFolder() / "Saves" / vsk::fsPath(textBase().getText("autosave"));
  fs::create_directories(autosaveFolder / "consts_Germany.ini" / "inside");
  autosave();
  EXPECT_TRUE(s.screen.hasPrefix(L"text dialog 684 [Save game] save_game_failed") ||
              s.screen.hasPrefix(L"text dialog 684 [Save game] The game could not be saved"));
  EXPECT_EQ(game->getGameState(), state);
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
