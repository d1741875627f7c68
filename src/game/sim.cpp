#include "game/sim.h"

#include <chrono>
#include <memory>

#include "core/fatal.h"
#include "core/format.h"
#include "core/ini.h"
#include "core/paths.h"
#include "framework/random.h"
#include "game/ai_thread.h"
#include "game/game_digest.h"
#include "game/gra.h"
#include "game/reports.h"
#include "game/saver.h"
#include "units/unit.h"
#include "units/convoy.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/countries_file.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/strategic_moves.h"

namespace fs = std::filesystem;

namespace {

// Info.ini: the date, the turn counter and the turns the game lasts.
void readInfo(cGra& game, const fs::path& folder) {
  cIniFile info;
  info.setAutoCreate(false);
  if (!info.load(vsk::widePath(folder / "Info.ini"))) return;
  game.turnCounter = info.getInteger("Save/Turn", 1);
  game.turnsLeft = info.getInteger("Duration/Turns", 0);
  game.date.set(info.getInteger("Save/Impulse", 1), info.getInteger("Save/GameMonth", 9),
                info.getInteger("Save/GameYear", 1939));
}

}  // namespace

void loadSimScenario(cGra& game, const fs::path& folder) {
  // The world readers of the scenario's files, in the game's order.
  game.scenarioName = folder.filename().wstring();
  readInfo(game, folder);
  game.rules.load(vsk::widePath(folder) + L"/%s", nullptr, game.rules);
  sCountriesFileOptions options;
  options.scenarioName = game.scenarioName;
  options.globalRules = &game.rules;
  options.rulesFolder = folder;
  loadCountries(folder, options, game.countries);
  const int n = static_cast<int>(game.countries.size());
  game.relations.load(folder, n);
  game.setMap(new cMap(folder));
  vsk::readCitiesFile(folder / "cities.csv", *game.map, game.cities);
  game.cityGraph.build(game.cities);
  game.cityGraph.readCitiesDiagramFile(folder / "cities_diagram.csv", *game.map);
  game.seaGraph.readSeaNodesFile(folder / "sea_nodes.csv", *game.map, game.cities);
  game.seaGraph.readSeaEdgesFile(folder / "sea_edges.csv");
  loadCommanders(folder, game.commanders);
  game.getConvoys().setCountryCount(n);
  game.strategicMoves->init();

  // A new game: computer players, the short end of impulse, the first
  // country of the impulse.
  createCountryAIs(game);
  game.endOfImpulse(false);
  game.temp.beginCountryTurn(game.temp.getNextCountry(game.countries));
  game.setGameState(game_state::kComputerTurn);
}

namespace {

// A game read by the loader (the working folder holds data/scenarios, where
// the rules of the game's scenario come from), made ready for the computer
// players: their stand-ins and state 9. The loader has made the first
// country of the impulse current.
std::unique_ptr<cGra> loadSimGame(const fs::path& folder, int mode) {
  std::unique_ptr<cGra> game(loadGame({folder, mode}));
  // What the start of a game on the screen does to the land units: their
  // commanders in range and the effectiveness that follows (neither is in
  // the save set).
  for (cJednostkaLadowa* u : game->landUnits) {
    u->findCommanderInRange();
    u->updateEffectiveness();
  }
  createCountryAIs(*game);
  game->setGameState(game_state::kComputerTurn);
  return game;
}

// The folder the reloads save into: the option's, or a fresh one under the
// system's temporary folder that goes again at the end.
struct SaveFolder {
  fs::path path;
  bool owned = false;
  explicit SaveFolder(const fs::path& chosen, std::uint32_t seed) {
    if (!chosen.empty()) {
      path = chosen;
    } else {
      const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
      path = fs::temp_directory_path() / ("vsk-sim-" + std::to_string(seed) + "-" + std::to_string(tick));
      owned = true;
    }
  }
  ~SaveFolder() {
    std::error_code ignored;
    if (owned) fs::remove_all(path, ignored);
  }
};

}  // namespace

sSimResult runSimulation(const sSimOptions& options, const std::function<void(const sSimImpulse&)>& onImpulse) {
  sSimResult result;
  vsk::FatalErrorsThrow fatal;
  try {
    vsk::seedRandom(options.seed);
    std::unique_ptr<cGra> game = loadSimGame(options.scenario, load_mode::kNewGame);
    std::unique_ptr<SaveFolder> saves;
    if (options.reloadEvery > 0) {
      saves = std::make_unique<SaveFolder>(options.saveDir, options.seed);
      std::error_code error;
      fs::create_directories(saves->path, error);
      if (error) {
        result.error = vsk::format("cannot create the save folder %s", vsk::widePath(saves->path));
        return result;
      }
    }
    const sComputerTurnsOptions drive{.playHumanCountries = true, .stopAtImpulseEnd = true};
    for (int i = 1; i <= options.impulses && !game->gameOver; ++i) {
      sSimImpulse impulse;
      impulse.number = i;
      impulse.date = game->date.getText();
      const int reportsBefore = game->getReports().getCount();
      const auto started = std::chrono::steady_clock::now();
      runComputerTurns(*game, drive);
      impulse.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
      impulse.reportsAdded = game->getReports().getCount() - reportsBefore;
      impulse.eventsFired = 0;
      for (int r = reportsBefore; r < game->getReports().getCount(); ++r) {
        const int type = game->getReports().getReports()[static_cast<std::size_t>(r)].type;
        if (type == sReport::kEventOutcome || type == sReport::kForcedEvent) ++impulse.eventsFired;
      }
      impulse.digest = gameDigest(*game);
      result.totalMilliseconds += impulse.milliseconds;
      result.maxMilliseconds = std::max(result.maxMilliseconds, impulse.milliseconds);
      result.impulses.push_back(impulse);
      if (saves && i % options.reloadEvery == 0 && i < options.impulses && !game->gameOver) {
        // The whole game through its save set and back, as a saved game.
        if (!game->saver->saveAll(saves->path)) {
          result.error = vsk::format("saving into %s failed", vsk::widePath(saves->path));
          return result;
        }
        game.reset();
        game = loadSimGame(saves->path, load_mode::kSavedGame);
        result.impulses.back().reloadedDigest = gameDigest(*game);
      }
      if (onImpulse) onImpulse(result.impulses.back());
    }
    result.finalDigest = gameDigest(*game);
    result.ok = true;
  } catch (const vsk::FatalError& e) {
    result.error = e.message();
  }
  return result;
}
