// Building a running game from a scenario or saved-game folder: the loading
// constructor reads every file in its order, afterLoad puts the units in
// place and builds the derived tables, and the completion of a new or saved
// game follows. Loading runs on the main thread before the worker starts.
#include <filesystem>
#include <memory>

#include "core/delays.h"
#include "core/fatal.h"
#include "core/log_limit.h"
#include "core/numbers.h"
#include "core/format.h"
#include "core/paths.h"
#include "framework/settings.h"
#include "game/ai_thread.h"
#include "game/flying_texts.h"
#include "game/gra.h"
#include "game/reports.h"
#include "game/save/saver.h"
#include "game/shown_ships.h"
#include "core/text.h"
#include "game/pbem_data.h"
#include "platform/presentation.h"
#include "units/convoy.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/countries_file.h"
#include "world/country/relations.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/strategic_moves.h"
#include "world/supply.h"

namespace {

constexpr int kLoaderSlotParadropInterval = 1206;  // "Paratroopers/NumberOfTurnsBetweenParadrop"

// Modes that start a new game from a scenario.
bool isNewGameMode(int mode) { return mode != load_mode::kSavedGame && mode != load_mode::kSavedQuickGame; }

// An optional file of a saved game: true with its bytes, else one line
// saying what the game goes on without, and why when the file is there but
// cannot be read (a folder, a FIFO or a device in its place, a file too
// large).
bool readOptionalSaveFile(const std::filesystem::path& folder, const char* name, std::string& bytes,
                          const wchar_t* without) {
  const std::filesystem::path path = folder / name;
  if (vsk::readWholeFile(path, bytes)) return true;
  const std::wstring why = vsk::whyUnreadable(path);
  if (why.empty())
    vsk::logFormat("No %hs: %s", name, without);
  else
    vsk::logFormat("WARNING: %hs is not read (%s): %s", name, why, without);
  return false;
}

// A saved game or PBEM folder holds someone else's files: a link among them
// would have the game read, and save back, a file from elsewhere.
void refuseLinksInSave(const std::filesystem::path& folder) {
  if (const std::filesystem::path link = vsk::findLinkInFolder(folder); !link.empty())
    vsk::fatalError(vsk::format("ERROR: the saved game cannot be loaded: %s is a link, and a saved game is read "
                                "only from its own files",
                                vsk::shownPath(link)),
                    1);
}

// Info.ini, and in a PBEM game the players it names and the chat of the
// save folder.
void loadGameInfo(cGra& game, const std::filesystem::path& folder, const std::filesystem::path& namedAs) {
  game.loadInfoIni(folder, namedAs);
  if (sPBEMGameData* data = vsk::presentation().pbemGameData(); data && game.pbemGame) {
    // The players come from Info.ini; the chat arrives in the save folder.
    game.sharePbemPlayers(*data);
    data->messages.clear();
    data->loadChat(folder);
  }
}

// The scenario name leads to the scenario's own folder: a name from a
// received save must stay one folder name under data/scenarios.
void checkScenarioFolder(cGra& game) {
  const vsk::NumberReader at("Info.ini", game.scenarioNameLine);
  if (!vsk::checkSafeName(game.scenarioName, "scenario name"))
    at.fail(vsk::format("Save/ScenarioName is an unusable scenario name \"%s\"", vsk::escapedText(game.scenarioName)));
  if (std::error_code ec; !std::filesystem::is_directory(game.scenarioFolder(), ec))
    at.fail(vsk::format("Save/ScenarioName is \"%s\", which is not a folder of data/scenarios",
                        vsk::escapedText(game.scenarioName)));
  game.scenarioPathFormat = vsk::widePath(game.scenarioFolder()) + L"/%s";
}

void loadCountriesOfGame(cGra& game, const std::filesystem::path& folder) {
  sCountriesFileOptions options;
  options.scenarioName = game.scenarioName;
  options.globalRules = &game.rules;
  options.rulesFolder = folder;
  loadCountries(folder, options, game.countries);
  // Only a PBEM game hands the dummy country to the players; a save that
  // marks it human elsewhere (written by an older headless driver) would give
  // the player its turn, which ends the game with nobody left to play.
  if (!game.pbemGame)
    for (cCountry* c : game.countries)
      if (c->isDummy() && c->humanControlled) {
        c->humanControlled = false;
        vsk::logFormat("WARNING: the dummy country %s is marked human in a game not played by e-mail: the "
                                 "computer plays it",
                                 c->name);
      }
}

void loadPlacesAndCities(cGra& game, const std::filesystem::path& folder) {
  game.loadPlayerDefinedPlaces(folder);
  game.loadFlags(folder);
  vsk::readCitiesFile(folder / "cities.csv", *game.map, game.cities);
  game.checkCityHexes();
}

// The commanders, then the land and air units (each put in its place), the
// fleets and the ships.
void loadCommandersAndUnits(cGra& game, const std::filesystem::path& folder) {
  loadCommanders(folder, game.commanders);
  game.loadLandUnits(folder, game.landUnits);
  game.placeLoadedLandUnits();
  game.loadAirUnits(folder, game.airUnits);
  game.placeLoadedAirUnits();
  game.loadFleets(vsk::widePath(folder) + L"/%s", game.fleets);
  game.loadNavalUnits(folder, game.navalUnits);
}

// A war has two sides: every move of the game makes and ends both, so a
// war of one side in the file is refused, naming its line. A war between
// allies no move of the game makes either (an alliance is joined only at
// peace with its members, and war is not declared on an ally), but it plays
// as it stands: it is named, with both countries.
void checkWars(const cGra& game) {
  const cRelations& relations = game.relations;
  const int n = relations.count();
  for (int a = 1; a <= n; ++a)
    for (int b = a + 1; b <= n; ++b) {
      const bool ab = relations.isAtWar(a, b), ba = relations.isAtWar(b, a);
      if (ab == ba) continue;
      const int at = ab ? a : b, other = ab ? b : a;
      vsk::fatalError(vsk::format(L"ERROR: relations.csv line %i: country %i is at war with country %i, whose row "
                                  L"(line %i) is at peace with it",
                                  relations.rowLine(at), at, other, relations.rowLine(other)),
                      1);
    }
  vsk::LogLimit lines(L"relations.csv");
  for (const cCountry* a : game.countries)
    for (const cCountry* b : game.countries) {
      if (a->id >= b->id || !a->isActive || !b->isActive || a->isDummy() || b->isDummy()) continue;
      if (relations.isAtWar(a->id, b->id) && a->isAlliedWith(b->id) && lines.admit("a war between allies"))
        vsk::logFormat("WARNING: relations.csv: countries %i (%s) and %i (%s) are allies at war", a->id, a->name,
                       b->id, b->name);
    }
}

// The computer players and the fog of war, then the relations between the
// countries; the panel and turn marks of the running game start empty.
void loadComputerPlayersAndRelations(cGra& game, const std::filesystem::path& folder) {
  createCountryAIs(game);
  game.ZaladujFOW(folder);
  game.relations.load(folder, static_cast<int>(game.countries.size()));
  checkWars(game);
  game.temp.lastHumanCountry = nullptr;
  game.temp.panelsLeftBy.clear();
}

}  // namespace

std::filesystem::path cGra::scenarioFolder() const {
  return vsk::fsPath(L"data") / "scenarios" / vsk::fsPath(scenarioName);
}

cGra::cGra(const sLoadRequest& request) : cGra(request.mode) {
  auto& p = vsk::presentation();
  const std::filesystem::path& folder = request.folder;
  gameFolder = vsk::widePath(folder);
  if (!isNewGameMode(loadMode)) refuseLinksInSave(folder);
  flyingTexts->loadAppearances();
  p.progress(5);
  gameOver = false;
  lastMonthProcessed = -666;

  loadGameInfo(*this, folder, request.namedAs);
  checkScenarioFolder(*this);

  p.progress(10);
  rules.load(scenarioPathFormat, nullptr, rules);
  clampDateToRules();

  p.progress(15);
  loadCountriesOfGame(*this, folder);
  setMap(new cMap(folder));
  map->fixRailroads();

  p.progress(20);
  loadPlacesAndCities(*this, folder);

  p.progress(25);
  loadCommandersAndUnits(*this, folder);

  p.progress(35);
  loadUnitNames(folder);

  p.progress(40);
  loadAirshipAttacks(folder);
  loadTemporaryVisible(folder);

  p.progress(45);
  loadComputerPlayersAndRelations(*this, folder);

  p.progress(50);
  convoys->setCountryCount(static_cast<int>(countries.size()));
  p.progress(55);
  p.progress(60);
  createPanels();
  p.progress(65);
  p.progress(70);
  p.loadGameSkins(loadMode == load_mode::kTutorial);
  p.progress(75);
  enforceInvariants("after reading its files");
  if (loadMode == load_mode::kTutorial) {
    savedHumanCombatDelay = getDelay(kDelayHumanCombatResult);
    setDelay(kDelayHumanCombatResult, 0.0f);
  }
}

void cGra::afterLoad(const sLoadRequest& request) {
  const std::filesystem::path& folder = request.folder;
  validateHexOwners();
  temp.currentCountry = temp.getNextCountry(countries);
  if (temp.currentCountry) temp.beginCountryTurn(temp.currentCountry);
  moveReserveNavalUnitsToPool();
  checkFleetMembership();
  boardCarriedLandUnits();
  moveReserveLandAirUnitsToPool();

  temp.createSupplyCalculator();
  strategicMoves->init();
  temp.buildCityGroups();
  temp.buildNearestCityGrid();

  cityGraph.build(cities);
  cityGraph.readCitiesDiagramFile(folder / "cities_diagram.csv", *map);
  for (cCity* c : cities) c->computeLandHops();

  seaGraph.loadSeaNodes(vsk::widePath(folder) + L"/%s", *map, cities);
  seaGraph.loadSeaEdges(scenarioName);
  checkFleetNodes();

  convoys->loadConvoys(vsk::widePath(folder) + L"/%s");
  computeNextIds();

  if (eventsOwner) eventsOwner->loadScenarioEvents(*this, scenarioName);
  loadAIData(folder);
  killUnitsWithoutStrength(landUnits);
  killUnitsWithoutStrength(airUnits);
  enforceInvariants("after placing its units");
}

void cGra::completeNewGame() {
  auto& p = vsk::presentation();
  endOfImpulse(false);
  p.progress(90);
  if (eventsOwner) eventsOwner->registerAutoEvents(*this);
  p.progress(95);
  for (cJednostkaLadowa* u : landUnits) {
    const cCountry* c = getCountry(u->countryId);
    u->turnsSinceParadrop = c ? c->rules.intAt(kLoaderSlotParadropInterval) : paradropInterval();
    // On its hex now, as a saved game's completion leaves it: a new game
    // saved at once reloads with the same effectiveness.
    u->updateEffectiveness();
  }
}

void cGra::completeSavedGame(const sLoadRequest& request) {
  auto& p = vsk::presentation();
  const std::filesystem::path& folder = request.folder;
  if (temp.supplyCalculator) temp.supplyCalculator->resetCityTables();
  loadCitiesSupplyInfo(folder);
  // The convoys' passages the sea zones remember; saves of older versions
  // have none.
  std::string passages;
  if (readOptionalSaveFile(folder, "convoy_passages.csv", passages, L"the sea zones remember no convoys"))
    seaGraph.readConvoyPassages(passages, static_cast<int>(countries.size()), L"convoy_passages.csv");
  // What the sea zones show; older saves have nothing shown until the next
  // count.
  std::string shown;
  if (readOptionalSaveFile(folder, "shown_ships.csv", shown,
                           L"the sea zones show no ships until they are counted again"))
    readShownShips(*this, shown, L"shown_ships.csv");
  // The wars the human countries have not been told of; older saves have
  // none to tell.
  std::string notices;
  if (readOptionalSaveFile(folder, "war_notices.csv", notices, L"no war waits to be told"))
    warNotices.read(notices, L"war_notices.csv", *this);
  // The lost countries whose players have not been told; older saves have
  // none.
  std::string lost;
  if (readOptionalSaveFile(folder, "lost_countries.csv", lost, L"no lost country waits to be told"))
    lostCountries.read(lost, L"lost_countries.csv", *this);
  // The computer players' memory between turns; older saves have none, and
  // the players then start with an empty one.
  std::string memory;
  if (const auto read = computerPlayerHooks().readMemory;
      read && readOptionalSaveFile(folder, "ai_memory.csv", memory, L"the computer players start with an empty memory"))
    read(*this, memory, L"ai_memory.csv");
  p.progress(90);
  strategicMoves->rebuild();
  strategicMoves->readTopographyFile(folder);
  for (cJednostkaLadowa* u : landUnits) u->updateEffectiveness();
  p.progress(95);
  reports->load(vsk::widePath(folder) + L"/%s", static_cast<int>(countries.size()), this);
  if (eventsOwner) eventsOwner->loadAutoEvents(*this, folder);
}

void cGra::setupQuickGameControllers() {
  vsk::logLine(L"Setup countries controller");
  for (cCountry* c : countries) {
    if (c->isDummy() || !c->isActive || c->politicalStrength == -1) continue;
    const int a = c->alliance;
    bool match = false;
    switch (loadMode) {
      case load_mode::kQuickComintern: match = a == 3 || a == 6; break;
      case load_mode::kQuickAxis:
      case load_mode::kTutorial: match = a == 2 || a == 5; break;
      case load_mode::kQuickAllies: match = a == 1 || a == 4; break;
      default: break;
    }
    if (match) c->humanControlled = true;
  }
}

namespace {
void loadDecorationsAndMinimap(cGra& game, const wchar_t* skin) {
  const std::wstring folder = vsk::widePath(game.scenarioFolder());
  game.map->loadEyecandiesOfSkin(folder, skin);
  vsk::presentation().loadMinimap(folder + L"/minimap.png");
  vsk::logLine(L"Minimap loaded");
}
}  // namespace

cGra* loadGame(const sLoadRequest& request, void (*installEvents)(cGra&)) {
  auto& p = vsk::presentation();
  // No file of a saved game is read through a link (see the constructor).
  const vsk::UntrustedFolder untrusted(isNewGameMode(request.mode) ? std::filesystem::path() : request.folder);
  // Owned here until it is handed over, so that a fatal error thrown in a
  // test leaves nothing behind.
  std::unique_ptr<cGra> owner = std::make_unique<cGra>(request);
  cGra* game = owner.get();
  if (installEvents) installEvents(*game);
  game->saver->readBackEvents = installEvents;
  p.progress(80);
  vsk::logFormat(" WATEK WCZYTYWANIA GRY. TRYB : %i", request.mode);
  game->afterLoad(request);
  p.progress(85);
  game->map->computeSeaZoneBorders();
  if (isNewGameMode(request.mode))
    game->completeNewGame();
  else
    game->completeSavedGame(request);
  const int mode = request.mode;
  if (mode == load_mode::kTutorial || mode == load_mode::kQuickComintern || mode == load_mode::kQuickAxis ||
      mode == load_mode::kQuickAllies) {
    game->setupQuickGameControllers();
    loadDecorationsAndMinimap(*game, mode == load_mode::kTutorial ? L"Natural" : vsk::settings().mapSkin.c_str());
  } else if (mode == load_mode::kSavedQuickGame) {
    loadDecorationsAndMinimap(*game, vsk::settings().mapSkin.c_str());
  }
  p.progress(100);
  vsk::logLine(L"-- Loading new scenario done!");
  game->setGameState(game_state::kLoaded);
  return owner.release();
}

int loadGameThreadProc(const sLoadRequest& request, void (*installEvents)(cGra&)) {
  const sLoadRequest copy = request;
  cGra* game = loadGame(copy, installEvents);
  auto& p = vsk::presentation();
  p.startWorkerThread();
  if (copy.mode == load_mode::kNewGame || copy.mode == load_mode::kSavedGame) {
    vsk::logLine(L"Creating next menu");
    p.openScenarioSettings(copy.mode);
  } else {
    vsk::logLine(L"skipping ScenarioSettingsMenu");
    game->startGameDirectly();
  }
  return 0;
}
