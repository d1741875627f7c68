// The developer start: until the menus exist, "VSK_START_SCENARIO" names a
// scenario folder whose game the program builds and shows at once, with
// country 1 played by a human.
#include "game/dev_start.h"

#include <cstdlib>
#include <system_error>

#include "core/fatal.h"
#include "core/format.h"
#include "core/paths.h"
#include "core/text.h"
#include "framework/framework.h"
#include "framework/settings.h"
#include "framework/skins.h"
#include "framework/textures.h"
#include "game/actions.h"
#include "game/gra.h"
#include "platform/presentation.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/countries_file.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

bool hasFile(const std::filesystem::path& folder, const char* name) {
  std::error_code ec;
  return std::filesystem::is_regular_file(folder / name, ec);
}

template <class List>
void placeOnMap(cMap& map, List& units) {
  for (auto* u : units) {
    if (u->inReserve || !map.isInside(u->hexX, u->hexY)) continue;
    cHex* hex = map.getHex(u->hexX, u->hexY);
    if (!hex->unit) hex->setUnit(u);
  }
}

// Country 1 plays, by hand, now.
void giveCountryOneToThePlayer(cGra& game) {
  cCountry* player = game.getCountry(1);
  if (!player) return;
  player->humanControlled = true;
  game.temp.beginCountryTurn(player);
  game.temp.lastHumanCountry = player;
  actions::resetFog(game.temp, true);
  player->recalculateUnitsVisibility();
}

}  // namespace

cGra* buildScenarioGame(const std::filesystem::path& folder, std::wstring_view name) {
  auto* game = new cGra(load_mode::kNewGame);
  game->scenarioName = name;
  game->gameFolder = L"data\\scenarios\\" + std::wstring(name);
  game->rules.load(vsk::widePath(folder) + L"/%s", nullptr, game->rules);
  sCountriesFileOptions options;
  options.scenarioName = std::wstring(name);
  options.globalRules = &game->rules;
  options.rulesFolder = folder;
  loadCountries(folder, options, game->countries);
  game->relations.load(folder, static_cast<int>(game->countries.size()));
  game->setMap(new cMap(folder));
  cMap& map = *game->map;
  vsk::readCitiesFile(folder / "cities.csv", map, game->cities);
  game->cityGraph.build(game->cities);
  game->cityGraph.readCitiesDiagramFile(folder / "cities_diagram.csv", map);
  game->seaGraph.setMap(game->map);
  game->seaGraph.readSeaNodesFile(folder / "sea_nodes.csv", map, game->cities);
  game->seaGraph.readSeaEdgesFile(folder / "sea_edges.csv");
  map.computeSeaZoneBorders();
  map.fixRailroads();
  if (hasFile(folder, "commanders.csv")) loadCommanders(folder, game->commanders);
  // The order of battle comes with the scenario's unit files where it has them.
  if (hasFile(folder, "unit_names.csv")) game->loadUnitNames(folder);
  if (hasFile(folder, "land_units.csv")) game->loadLandUnits(folder, game->landUnits);
  if (hasFile(folder, "air_units.csv")) game->loadAirUnits(folder, game->airUnits);
  // The ships name their fleets, which are read first.
  if (hasFile(folder, "fleets.csv")) game->loadFleets(vsk::widePath(folder) + L"/%s", game->fleets);
  if (hasFile(folder, "naval_units.csv")) {
    game->loadNavalUnits(folder, game->navalUnits);
    game->moveReserveNavalUnitsToPool();
    game->checkFleetMembership();
  }
  placeOnMap(map, game->landUnits);
  placeOnMap(map, game->airUnits);

  giveCountryOneToThePlayer(*game);
  return game;
}

namespace {

// What the skins ask of the running game.
void installSkinHooks() {
  vsk::SkinHooks& h = vsk::skinHooks();
  h.reloadDecorations = [](std::wstring_view skin) {
    if (!gGra || !gGra->map) return false;
    return gGra->map->loadEyecandiesOfSkin(gGra->gameFolder, skin);
  };
  h.loadCountryUnitPictures = [](std::wstring_view skin) {
    setUnitSkinFolder(skin);
    if (!gGra) return;
    for (cCountry* c : gGra->countries) c->loadUnitSkinTexture(skin);
  };
  h.loadCountryColours = [](std::wstring_view skinFolder) {
    if (!gGra) return;
    std::string bytes;
    if (!vsk::readWholeFile(vsk::fsPath(std::wstring(skinFolder) + L"\\countries.csv"), bytes)) return;
    const int count = static_cast<int>(gGra->countries.size());
    for (const auto& [id, colours] : vsk::parseCountryColours(bytes, count, false)) {
      cCountry* c = gGra->getCountry(id);
      c->colors[0] = colours.first;
      c->colors[1] = colours.second;
    }
  };
}

}  // namespace

namespace {

// "VSK_START_SAVE": a saved game's folder, started as the scenario settings'
// Start starts it (country 1 human when the save has no human country).
bool startSavedGameFromEnvironment(const char* env, void (*installEvents)(cGra&)) {
  const std::filesystem::path folder = vsk::fsPath(vsk::fromUtf8(env));
  std::error_code ec;
  if (!std::filesystem::is_regular_file(folder / "Info.ini", ec)) {
    vsk::logErrorLine(
        vsk::format(L"ERROR: VSK_START_SAVE names no saved game: %s", vsk::escapedText(vsk::fromUtf8(env))));
    return false;
  }
  vsk::logFormat(L"Developer start of the saved game %s", vsk::shownPath(folder));
  cGra* game = loadGame({folder, load_mode::kSavedGame}, installEvents);
  if (!game->hasHumanCountry())
    if (cCountry* player = game->getCountry(1)) player->humanControlled = true;
  vsk::setCurrentGame(game);
  vsk::presentation().startWorkerThread();
  game->startGame();
  return true;
}

}  // namespace

bool startGameFromEnvironment(void (*installEvents)(cGra&)) {
  if (vsk::currentMenu() || vsk::currentGame()) return false;
  if (const char* save = std::getenv("VSK_START_SAVE"); save && *save)
    return startSavedGameFromEnvironment(save, installEvents);
  const char* env = std::getenv("VSK_START_SCENARIO");
  if (!env || !*env || vsk::currentMenu() || vsk::currentGame()) return false;
  const std::wstring name = vsk::fromUtf8(env);
  const std::filesystem::path folder = vsk::joinSafe(vsk::fsPath(L"data\\scenarios"), name, "start scenario");
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
    vsk::logErrorLine(vsk::format(L"ERROR: VSK_START_SCENARIO names no scenario folder: %s", vsk::escapedText(name)));
    return false;
  }
  vsk::logFormat(L"Developer start of scenario %s", name);
  cGra* game = loadGame({folder, load_mode::kNewGame}, installEvents);
  giveCountryOneToThePlayer(*game);
  // The skins again, now that they can reach the game's decorations and
  // its countries' unit pictures.
  installSkinHooks();
  // The loader read the flags with the countries; only a missing one is tried again.
  for (cCountry* c : game->countries)
    if (!c->flagTexture) c->loadFlagTexture(name);
  vsk::loadGameSkins(false);
  cMap& map = *game->map;
  map.loadMinimap(game->gameFolder + L"\\minimap.png");
  vsk::logLine(L"Minimap loaded");
  map.updateMinimapTexture();
  map.startViewAtScale(vsk::settings().zoomFactor);
  map.update(100.0f);  // the zoom lands first: the centring is clamped to its bounds
  if (const cCountry* player = game->getCountry(1))
    if (const cCity* city = player->getMainCity()) map.CenterAtHex(city->x, city->y, false);
  map.update(100.0f);
  vsk::setCurrentGame(game);
  vsk::installGameCallbacks();
  game->setGameState(game_state::kHumanInput);
  // The worker plays the computer countries once the player ends the turn.
  vsk::presentation().startWorkerThread();
  return true;
}
