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
  if (game.eventsOwner) game.eventsOwner->loadScenarioEvents(game, game.scenarioName);

  // A new game: computer players, the short end of impulse, the first
  // country of the impulse.
  createCountryAIs(game);
  game.endOfImpulse(false);
  if (game.eventsOwner) game.eventsOwner->registerAutoEvents(game);
  game.temp.beginCountryTurn(game.temp.getNextCountry(game.countries));
  game.setGameState(game_state::kComputerTurn);
}

sSimResult runSimulation(const sSimOptions& options, const std::function<void(const sSimImpulse&)>& onImpulse) {
  sSimResult result;
  if (options.reloadEvery > 0) {
    // Saving and loading a whole game come with the game files; until then a
    // reload is refused rather than silently skipped.
    result.error = L"--reload-every needs saving and loading of whole games, which this build lacks";
    return result;
  }
  vsk::FatalErrorsThrow fatal;
  try {
    vsk::seedRandom(options.seed);
    auto game = std::make_unique<cGra>(load_mode::kNewGame);
    if (options.installEvents) options.installEvents(*game);
    loadSimScenario(*game, options.scenario);
    const sComputerTurnsOptions drive{.playHumanCountries = true, .stopAtImpulseEnd = true};
    for (int i = 1; i <= options.impulses && !game->gameOver; ++i) {
      sSimImpulse impulse;
      impulse.number = i;
      impulse.date = game->date.getText();
      const int reportsBefore = game->getReports().getCount();
      const int firedBefore = game->eventsOwner ? game->eventsOwner->firedCount() : 0;
      const auto started = std::chrono::steady_clock::now();
      runComputerTurns(*game, drive);
      impulse.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
      impulse.reportsAdded = game->getReports().getCount() - reportsBefore;
      // Every fired event, visible or not (a visible one reports to every
      // country, so the reports would count it once per country).
      impulse.eventsFired = game->eventsOwner ? game->eventsOwner->firedCount() - firedBefore : 0;
      impulse.digest = gameDigest(*game);
      result.totalMilliseconds += impulse.milliseconds;
      result.maxMilliseconds = std::max(result.maxMilliseconds, impulse.milliseconds);
      result.impulses.push_back(impulse);
      if (onImpulse) onImpulse(impulse);
    }
    result.finalDigest = gameDigest(*game);
    result.ok = true;
  } catch (const vsk::FatalError& e) {
    result.error = e.message();
  }
  return result;
}
