// The whole loader over a saved game's folder: each file of the save set in
// turn is cut short and mutated while the others stay as saved. A load may
// only end with a game that holds every invariant, or with a fatal data error
// (a file a save always holds is required: its absence is one too).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

#include "core/paths.h"
#include "core/text.h"
#include "events/events.h"
#include "fuzz/harness.h"
#include "game/gra.h"
#include "game/saver.h"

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
