#include "game/gra.h"

#include <chrono>

#include "framework/dialog_stack.h"
#include "framework/game_lock.h"
#include "game/actions.h"
#include "world/map_drawing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/numbers.h"
#include "core/text.h"
#include "core/delays.h"
#include "core/fatal.h"
#include "core/format.h"
#include "game/ai_thread.h"
#include "game/flying_texts.h"
#include "game/input/map_actions.h"
#include "framework/gui_layout.h"
#include "framework/settings.h"
#include "framework/ui_dump.h"
#include "game/reports.h"
#include "game/save/saver.h"
#include "game/pbem_data.h"
#include "platform/presentation.h"
#include "world/map_drawing.h"
#include "units/attack_plan.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/strategic_moves.h"

cGra* gGra = nullptr;

namespace {
// Rule slots read by the game object.
constexpr int kSlotMaximumSupply = 407;     // "SupplyLevels/MaximumSupply"
constexpr int kSlotParadropInterval = 1206;  // "Paratroopers/NumberOfTurnsBetweenParadrop"
constexpr int kSlotImpulsesPerMonth = 1;     // "ImpulsesPerMonth/January" .. "/December"

int impulsesPerMonth(const void* rules, int month) {
  if (month < 1 || month > 12) return 1;
  return static_cast<const cConsts*>(rules)->intAt(kSlotImpulsesPerMonth + month - 1);
}

// Alliance 1..3 of an alliance code (members and leaders alike), 0 neutral.
int allianceOf(int code) { return code > 3 ? code - 3 : code; }
}  // namespace

cGra::cGra(int mode) : loadMode(mode), eventFlags(kEventFlagCount, 0) {
  gGra = this;
  vsk::setGameInMainThreadHands(true);  // built and loaded on the main thread
  setWorldHost(this);
  keepLookups(&countries, &map);
  installMapViewHooks();
  date.setImpulsesPerMonth(&impulsesPerMonth, &rules);
  flyingTexts = new cFlyingTextManager();
  reports = new cReportsManager();
  convoys = new cConvoysManager();
  strategicMoves = new cStrategicMovesManager();
  saver = new cGameSaver();
}

namespace {

// The units, the fleets and the reserve pools, freed.
void destroyUnits(cGra& g) {
  vsk::logLine(L"Destroying land units");
  for (cJednostkaLadowa* u : g.landUnits) delete u;
  for (cJednostkaLadowa* u : g.landUnitsOnCargoShips) delete u;
  for (cJednostkaLadowa* u : g.landUnitsOnAmphibiousShips) delete u;
  std::vector<cJednostka*> poolAir;
  for (cJednostka* u : g.reservePool) {
    if (u->kind == kUnitKindLand)
      delete u;
    else
      poolAir.push_back(u);
  }
  g.reservePool.clear();
  g.landUnits.clear();
  g.landUnitsOnCargoShips.clear();
  g.landUnitsOnAmphibiousShips.clear();
  vsk::logLine(L"Destroying air units");
  for (cJednostkaLotnicza* u : g.airUnits) delete u;
  for (cJednostka* u : poolAir) delete u;
  g.airUnits.clear();
  vsk::logLine(L"Destroying naval units");
  for (cJednostkaMorska* u : g.navalUnits) delete u;
  for (cJednostkaMorska* u : g.navalReservePool) delete u;
  g.navalUnits.clear();
  g.navalReservePool.clear();
  vsk::logLine(L"Destroying fleets");
  for (cFleet* f : g.fleets) delete f;
  g.fleets.clear();
}

// The countries, their commanders and their computer players, freed.
void destroyCountries(cGra& g) {
  vsk::logLine(L"Destroying countries");
  for (cCountry* c : g.countries) delete c;
  g.countries.clear();
  for (cCommander* c : g.commanders) delete c;
  g.commanders.clear();
  vsk::logLine(L"Destroying AI");
  if (const auto destroy = computerPlayerHooks().destroy)
    for (cCountryAI* ai : g.countryAIs)
      if (ai) destroy(ai);
  g.countryAIs.clear();
}

// The game's managers: strategic moves, events, convoys, reports, flying
// texts, the unit names and the saver.
void destroyManagers(cGra& g) {
  vsk::logLine(L"Destroying events repository");
  vsk::logLine(L"Destroying strategic moves manager");
  delete g.strategicMoves;
  g.strategicMoves = nullptr;
  vsk::logLine(L"Destroying events manager");
  g.eventsOwner.reset();
  g.events = nullptr;
  g.autoEvents = nullptr;
  vsk::logLine(L"Destroying convoys manager");
  delete g.convoys;
  g.convoys = nullptr;
  vsk::logLine(L"Destroying reports manager");
  delete g.reports;
  g.reports = nullptr;
  vsk::logLine(L"Destroying flying text manager");
  delete g.flyingTexts;
  g.flyingTexts = nullptr;
  vsk::logLine(L"Destroying unit names");
  g.unitNames.clear();
  delete g.saver;
  g.saver = nullptr;
}

}  // namespace

cGra::~cGra() {
  vsk::logLine(L"----- Ending game ----");
  setGameState(game_state::kEnding);
  vsk::logLine(L"Closing thread");
  vsk::presentation().stopWorkerThread();
  stopAIThread();
  destroying_ = true;
  // The map drawers' callbacks into this game go with it, and so do the
  // view's requests it left: the next game's first frame must not glide to
  // this one's view.
  mapDrawContext().tutorialMarks = nullptr;
  mapDrawContext().drawFlyingTexts = nullptr;
  dropMapRequests();
  if (tutorial_) {
    tutorial_->destroy();
    delete tutorial_;
    tutorial_ = nullptr;
  }
  actions::clearAttackPlan(temp);
  temp.selectedUnit = nullptr;
  temp.selectedHex = nullptr;
  temp.pointedHex = nullptr;
  temp.undo = {};
  temp.movingUnit = {};

  vsk::logLine(L"Destroying textures");
  for (cCountry* c : countries) {
    c->flagTexture.reset();
    c->unitSkinTexture.reset();
  }
  vsk::logLine(L"Destroying fonts");
  vsk::logLine(L"Saving settings");
  // The zoom of a map the player saw is where the next game starts.
  if (map && map->viewShown) vsk::saveMapZoom(mapTargetScale);
  vsk::logLine(L"Destroing map");
  delete map;
  map = nullptr;
  if (savedHumanCombatDelay >= 0.0f) setDelay(kDelayHumanCombatResult, savedHumanCombatDelay);
  vsk::logLine(L"Destroying cities");
  for (cCity* c : cities) delete c;
  cities.clear();
  destroyUnits(*this);
  destroyCountries(*this);
  destroyManagers(*this);
  vsk::logLine(L"---- Destroying done");
  pbemPlayers.clear();
  pbemSeaBattles.clear();
  seaGraph.clear();
  cityGraph.clear();
  if (worldHost() == this) setWorldHost(nullptr);
  if (gGra == this) gGra = nullptr;
}

// ---------------------------------------------------------------------------
// State and phase

void cGra::setGameState(int state) {
  // The main thread hands the game to the worker with state 9; the worker
  // hands it back with a human country's turn.
  if (state == game_state::kComputerTurn)
    vsk::setGameInMainThreadHands(false);
  else if (state == game_state::kBuilt || state == game_state::kLoaded || state == game_state::kHumanInput ||
           state == game_state::kHumanMove)
    vsk::setGameInMainThreadHands(true);
  gameState_.store(state);
  noteStateChange();
  vsk::presentation().screenChanged();
  vsk::logFormat("---- Game state = %i", state);
}

void cGra::noteStateChange() {
  { std::lock_guard lock(stateMutex_); }  // a waiter between its look and its sleep sees the change
  stateChanged_.notify_all();
}

void cGra::waitWhileState(int state, int ms) {
  std::unique_lock lock(stateMutex_);
  stateChanged_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return gameState_.load() != state; });
}

void cGra::pauseGame() {
  setGameState(game_state::kPaused);
  vsk::presentation().installPausedInput();
}

void cGra::resumeGame() {
  vsk::presentation().installGameInput();
  // A pause taken while the worker held for it at the end of an impulse
  // gives the game back to the worker.
  if (temp.pauseHoldsWorker.load()) {
    setGameState(game_state::kComputerTurn);
    temp.pauseHoldsWorker.store(false);
    return;
  }
  setGameState(game_state::kHumanInput);
}

namespace {
// Clears a GUI layout rectangle, grown by `grow` pixels, to opaque black.
void clearLayoutRect(int id, int grow) {
  const vsk::sGuiLayoutRect r = vsk::layoutRect(id);
  if (r.x < 0 || r.w < 0) return;
  const bool rightBottom = vsk::isRightBottomLayoutId(id);
  const vsk::gfx::Rect rect{r.x - grow, r.y - grow, (rightBottom ? r.w : r.x + r.w) + grow,
                            (rightBottom ? r.h : r.y + r.h) + grow};
  vsk::gfx::renderer().fillRect(rect, 0xFF000000);
}
}  // namespace

void cGra::render(float elapsedSeconds) {
  // Between two players of one screen nothing of the game shows until the
  // next player confirms the cover, also under the pause menu.
  if (temp.handOverCoverFor.load() != 0) {
    const vsk::Presentation& p = vsk::presentation();
    vsk::gfx::renderer().fillRect(vsk::gfx::Rect{0, 0, p.screenWidth(), p.screenHeight()}, kHandOverCoverColour);
    return;
  }
  flyingTexts->update(elapsedSeconds);
  if (map) {
    prepareMapDrawing();
    vsk::gfx::SpriteBatch& batch = vsk::gfx::mapBatch();
    batch.begin();
    map->draw();
    batch.end();
  }
  clearLayoutRect(315, 2);  // the minimap area
  clearLayoutRect(331, 0);  // the country flag of the info panel
  vsk::presentation().renderPanels(elapsedSeconds);
}

void cGra::releaseFlyingTextTextures() {
  if (flyingTexts) flyingTexts->releaseTextures();
}

void cGra::createPanels() {
  auto& p = vsk::presentation();
  p.createPanels();
  for (vsk::Panel hidden : {vsk::Panel::Unit, vsk::Panel::Attack, vsk::Panel::Diplomacy, vsk::Panel::Hex})
    p.setPanelHidden(hidden, true);
}

void cGra::showUnitsReadyIndicator(bool show) { vsk::presentation().setUnitsReadyVisible(show); }

void cGra::selectMusicForHumanCountry() {
  auto& p = vsk::presentation();
  p.stopSpecificMusic();
  for (const cCountry* c : countries)
    if (c->isHumanControlled() && p.switchToPlaylist(c->id)) return;
  p.switchToPlaylist(-1);
}

void cGra::setMap(cMap* newMap) {
  if (newMap == map) return;
  delete map;
  map = newMap;
}

cCountry* cGra::getCountry(int id) const {
  if (id < 1 || id > static_cast<int>(countries.size())) return nullptr;
  return countries[static_cast<std::size_t>(id - 1)];
}

void cGra::describeGame(vsk::UiDump& dump) const {
  dump.field("turn", {turnCounter});
  dump.field("date", {date.impulse(), date.month(), date.year()});
  const cCountry* c = temp.currentCountry;
  dump.field("country", {c ? c->id : 0, c && c->humanControlled ? 1 : 0});
  if (c) dump.field("country_name", vsk::toUtf8(c->name));
  if (map && map->getWidth() > 0) describeMapView(dump);
}

// The hexes of the map on the screen that show the player something, at
// the screen points where a click picks them (see cursorToHex).
void cGra::describeMapView(vsk::UiDump& dump) const {
  const auto& p = vsk::presentation();
  const int w = p.screenWidth(), h = p.screenHeight();
  const auto at = [&](int x, int y) {
    return cursorToHex(x, y, w, h, mapScale, map->viewX, map->viewY, map->width, map->height);
  };
  const sHexUnderCursor first = at(0, 0), last = at(w - 1, h - 1);
  // A hex's neighbours reach into the corners' hexes' columns and rows.
  const int left = std::max(0, first.column - 1), top = std::max(0, first.row - 1);
  const int right = std::min(map->width - 1, last.column + 1), bottom = std::min(map->height - 1, last.row + 1);
  dump.field("map_view", {static_cast<int>(std::lround(mapScale * 1000.0f)), left, top, right, bottom});
  const vsk::sGuiLayoutRect& minimap = map->minimapRect;
  const bool showUnits = vsk::settings().showUnit;
  for (int row = top; row <= bottom; ++row)
    for (int column = left; column <= right; ++column) {
      const cHex& hex = *map->getHex(column, row);
      vsk::UiDump::MapHex record;
      record.marks = hex.marks & (mark::kSelected | mark::kTargets);
      const cUnit* unit = hex.unit;
      if (unit && (unit->isNaval() || unit->visibility == 0 || !showUnits)) unit = nullptr;
      if (unit) {
        record.unitCountry = unit->countryId;
        record.unitType = unit->type;
      }
      if (hex.seaNodeMarker != 0 && seaGraph.isValidId(hex.seaNodeMarker))
        record.ownShips = seaGraph.node(hex.seaNodeMarker).countOwnShips();
      if (record.marks == 0 && !unit && record.ownShips == 0) continue;
      const sScreenPoint middle = hexMiddleOnScreen(column, row, w, h, mapScale, map->viewX, map->viewY);
      if (middle.x < 0 || middle.y < 0 || middle.x >= w || middle.y >= h) continue;
      record.column = column;
      record.row = row;
      record.x = middle.x;
      record.y = middle.y;
      // As the map's pointer reads it: a panel's control or the minimap takes the click.
      const bool inMinimap = minimap.w > 0 && minimap.h > 0 && middle.x >= minimap.x &&
                             middle.x < minimap.x + minimap.w && middle.y >= minimap.y &&
                             middle.y < minimap.y + minimap.h;
      record.covered = inMinimap || p.controlUnderCursor(middle.x, middle.y);
      dump.hex(record, unit ? std::wstring_view(unit->name) : std::wstring_view());
    }
}

cGra::sShownDate cGra::shownDate() const {
  return shownDateOf(turnCounter, date.getDayOfMonth(), date.month(), date.year());
}

const char* cGra::savedDayFault(int day, int month, int year) const {
  if (!cGameDate::isCalendarDay(day, month, year)) return "no such day";
  // No day lies after the game's month or before its first turn (a turn is
  // an impulse, and a month has at least one).
  const sShownDate today = shownDate();
  const long long months = static_cast<long long>(year) * 12 + month;
  const long long now = static_cast<long long>(today.year) * 12 + today.month;
  if (months > now || months < now - std::max(turnCounter, 1)) return "a day outside the game's turns";
  return nullptr;
}

cGra::sShownDate cGra::shownDateOf(int turn, int day, int month, int year) const {
  return {turn == 1 && calendarDay > 0 ? calendarDay : day, month, year};
}

std::wstring cGra::shownDateText(int turn, int day, int month, int year) const {
  const sShownDate shown = shownDateOf(turn, day, month, year);
  return cGameDate::textOf(shown.day, shown.month, shown.year);
}

int cGra::getCurrentCountryId() const { return temp.currentCountry ? temp.currentCountry->id : 0; }

void cGra::cancelMapAction() {
  temp.selectedUnit = nullptr;
  actions::deselect(temp);
  actions::clearAttackPlan(temp);
  vsk::presentation().refreshPanel(vsk::Panel::Attack);
  temp.mapActionMode = 0;
}

bool cGra::isFogOfWarOn() const {
  // A PBEM game's range below 1 means no fog of war.
  if (pbemGame)
    if (const sPBEMGameData* data = vsk::presentation().pbemGameData()) return data->fogOfWarRange >= 1;
  return vsk::settings().fogOfWar != 0;
}

// ---------------------------------------------------------------------------
// Lookups

cCountry* cGra::getAllianceLeader(int alliance) const {
  if (alliance < 1 || alliance > 6) return nullptr;
  const int leaderCode = alliance <= 3 ? alliance + 3 : alliance;
  for (cCountry* c : countries)
    if (c->alliance == leaderCode) return c;
  return nullptr;
}

bool cGra::hasHumanCountry() const {
  return std::any_of(countries.begin(), countries.end(),
                     [](const cCountry* c) { return c->isActive && c->isHumanControlled(); });
}

bool cGra::hasActiveCountryOfPlayer(int pbemPlayerId) const {
  return std::any_of(countries.begin(), countries.end(),
                     [&](const cCountry* c) { return c->isActive && c->pbemPlayerId == pbemPlayerId; });
}

bool cGra::countryHasReadyUnits(int countryId) const {
  for (const cJednostka* u : reservePool)
    if (u->countryId == countryId && u->availableInTurns == 0) return true;
  for (const cJednostkaMorska* u : navalReservePool)
    if (u->countryId == countryId && u->availableInTurns == 0) return true;
  return false;
}

cCommander* cGra::findCommanderById(int id) const {
  if (id < 0) return nullptr;
  for (cCommander* c : commanders)
    if (c->id == id) return c;
  vsk::logFormat("Commander with ID=%i not found", id);
  return nullptr;
}

cJednostkaMorska* cGra::findNavalUnitById(int id) const {
  for (cJednostkaMorska* u : navalUnits)
    if (u->id == id) return u;
  return nullptr;
}

cFleet* cGra::findTransportFleet(int seaNodeId, int countryId) const {
  for (auto it = fleets.rbegin(); it != fleets.rend(); ++it) {
    cFleet* f = *it;
    if (f->seaNodeId == seaNodeId && f->countryId == countryId && f->formation == cFleet::kRegular && f->hasMoved &&
        !f->isActive)
      return f;
  }
  return nullptr;
}

bool cGra::isLandUnitIdUsed(int id) const {
  for (const cJednostka* u : reservePool)
    if (u->kind == kUnitKindLand && u->id == id) return true;
  for (const auto* list : {&landUnits, &landUnitsOnCargoShips, &landUnitsOnAmphibiousShips})
    for (const cJednostkaLadowa* u : *list)
      if (u->id == id) return true;
  return false;
}

bool cGra::isAirUnitIdUsed(int id) const {
  for (const cJednostka* u : reservePool)
    if (u->kind == kUnitKindAir && u->id == id) return true;
  for (const cJednostkaLotnicza* u : airUnits)
    if (u->id == id) return true;
  return false;
}

void cGra::clearCityMarks() {
  for (cCity* c : cities) c->searchMark = 0;
}

const sPBEMPlayer* cGra::findPbemPlayer(int id) const {
  if (id < 1 || id > static_cast<int>(pbemPlayers.size())) return nullptr;
  return &pbemPlayers[static_cast<std::size_t>(id - 1)];
}

void cGra::sharePbemPlayers(sPBEMGameData& data) const {
  data.players.clear();
  for (const sPBEMPlayer& player : pbemPlayers) data.players.push_back({player.id, vsk::toUtf8(player.name)});
}

int clampedElement(const std::vector<int>& values, int index) {
  if (values.empty()) return 0;
  if (index < 0) index = 0;
  if (static_cast<std::size_t>(index) >= values.size()) return values.back();
  return values[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------------------
// Tallies

namespace {
// Every city must stand on a controlled hex; one that does not is
// inconsistent data and ends the process with the caller's line.
void checkCityControllers(const std::vector<cCity*>& cities, const char* line) {
  for (const cCity* c : cities)
    if (c->getControllerId() == 0) vsk::fatalError(vsk::format(line, c->name));
}
}  // namespace

namespace {
// Tallies of file values saturate at the ends of the int range.
int saturatedScore(long long v) { return vsk::saturateToInt(v); }
int saturatedScore(float v) { return vsk::truncateToInt(v); }
}  // namespace

int cGra::countAllianceVictoryPoints(int alliance) const {
  if (alliance < 1 || alliance > 6) return -1;
  checkCityControllers(cities, "City %s is not controlled by any country (controller id = 0)! (Counting alliance VPs)");
  const int wanted = allianceOf(alliance);
  long long sum = 0;
  for (const cCity* c : cities) {
    const cCountry* controller = getCountry(c->getControllerId());
    if (controller && allianceOf(controller->alliance) == wanted) sum += c->victoryPoints;
  }
  return saturatedScore(sum);
}

int cGra::countCountryVictoryPoints(int countryId) const {
  checkCityControllers(cities,
                       "ERROR: City %s is not controlled by any country (controller id = 0)! (Counting country VPs)");
  long long sum = 0;
  for (const cCity* c : cities)
    if (c->getControllerId() == countryId) sum += c->victoryPoints;
  return saturatedScore(sum);
}

int cGra::computeCountryScore(int countryId) const {
  const std::vector<int> scores = computeCountryScores({countryId});
  return scores.front();
}

// One walk of the lists for every country asked: each country's sum takes
// its units and cities in the same order as a walk for it alone would, and
// only the units of the countries asked are valued.
std::vector<int> cGra::computeCountryScores(const std::vector<int>& countryIds) const {
  checkCityControllers(cities, "City %s is not controlled by any country (controller id = 0)! (Counting country VPs)");
  std::vector<int> asked = countryIds;
  std::sort(asked.begin(), asked.end());
  asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
  std::vector<float> sums(asked.size(), 0.0f);
  // The sum of the country with that ID, null for one not asked.
  const auto sumOf = [&](int id) -> float* {
    const auto at = std::lower_bound(asked.begin(), asked.end(), id);
    return at != asked.end() && *at == id ? &sums[static_cast<std::size_t>(at - asked.begin())] : nullptr;
  };
  for (const auto* list : {&landUnits, &landUnitsOnAmphibiousShips, &landUnitsOnCargoShips})
    for (cJednostkaLadowa* u : *list)
      if (float* sum = sumOf(u->countryId)) *sum += u->getStrengthValue();
  for (cJednostka* u : reservePool)
    if (float* sum = sumOf(u->countryId); sum && u->kind == kUnitKindLand) *sum += u->getStrengthValue();
  for (cJednostkaLotnicza* u : airUnits)
    if (float* sum = sumOf(u->countryId)) *sum += u->getStrengthValue();
  for (cJednostka* u : reservePool)
    if (float* sum = sumOf(u->countryId); sum && u->kind == kUnitKindAir) *sum += u->getStrengthValue();
  for (const cJednostkaMorska* u : navalUnits)
    if (float* sum = sumOf(u->countryId)) *sum += static_cast<float>(u->hp);
  for (const cJednostkaMorska* u : navalReservePool)
    if (float* sum = sumOf(u->countryId)) *sum += static_cast<float>(u->hp);
  for (const cCity* c : cities)
    if (float* sum = sumOf(c->getControllerId()))
      *sum += static_cast<float>(c->victoryPoints) + c->productionPoints;
  std::vector<int> scores;
  scores.reserve(countryIds.size());
  for (int id : countryIds) scores.push_back(saturatedScore(*sumOf(id)));
  return scores;
}

// ---------------------------------------------------------------------------
// Units

void cGra::forgetUnit(const cUnit* unit) {
  if (destroying_ || !unit) return;
  temp.forgetUnit(unit);
  if (flyingTexts) flyingTexts->forgetUnit(unit);
  for (cCountry* c : countries) c->temporarilyVisibleUnits.erase(const_cast<cUnit*>(unit));
  if (map && map->isInside(unit->hexX, unit->hexY)) {
    cHex* hex = map->getHex(unit->hexX, unit->hexY);
    if (hex->unit == unit) hex->setUnit(nullptr);
  }
}

void cGra::forgetShip(const cJednostkaMorska* ship) {
  if (destroying_ || !ship) return;
  for (sWezelGrafuMorz& node : seaGraph.nodes()) {
    const bool own = node.shownOwnShip == ship, enemy = node.shownEnemyShip == ship;
    if (own) node.shownOwnShip = nullptr;
    if (enemy) node.shownEnemyShip = nullptr;
    if (own || enemy) node.pickShownShips(own, enemy);
  }
}

namespace {
template <class List, class T>
bool eraseFrom(List& list, const T* unit) {
  auto it = std::find(list.begin(), list.end(), unit);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}
}  // namespace

void cGra::detachUnit(cUnit* unit) {
  if (!unit) return;
  // Inside the removal's action on the worker (a kill); the frame draws the
  // lists.
  if (auto* land = dynamic_cast<cJednostkaLadowa*>(unit)) {
    eraseFrom(landUnits, land);
    eraseFrom(landUnitsOnCargoShips, land);
    eraseFrom(landUnitsOnAmphibiousShips, land);
    if (land->transporter) {
      if (land->transporter->carriedUnit == land) land->transporter->carriedUnit = nullptr;
      land->transporter = nullptr;
    }
  }
  if (auto* air = dynamic_cast<cJednostkaLotnicza*>(unit)) eraseFrom(airUnits, air);
  if (auto* j = dynamic_cast<cJednostka*>(unit)) eraseFrom(reservePool, j);
  if (auto* ship = dynamic_cast<cJednostkaMorska*>(unit)) {
    eraseFrom(navalUnits, ship);
    eraseFrom(navalReservePool, ship);
    if (ship->fleet) ship->fleet->removeUnit(ship);
  } else if (map && map->isInside(unit->hexX, unit->hexY)) {
    cHex* hex = map->getHex(unit->hexX, unit->hexY);
    if (hex->unit == unit) hex->setUnit(nullptr);
  }
  // A copy shares its original's commander pointer: only the unit the
  // commander leads lets him go.
  if (unit->commander && unit->commander->unit == unit) unit->commander->assignUnit(nullptr);
  unit->commander = nullptr;
  forgetUnit(unit);
}

void cGra::moveToReservePool(cJednostka* unit) {
  if (!unit) return;
  // A removal from the map and the drawn lists, inside its action on the
  // worker.
  if (auto* land = dynamic_cast<cJednostkaLadowa*>(unit)) {
    if (!eraseFrom(landUnits, land)) return;
  } else if (auto* air = dynamic_cast<cJednostkaLotnicza*>(unit)) {
    if (!eraseFrom(airUnits, air)) return;
  } else {
    return;
  }
  if (map && map->isInside(unit->hexX, unit->hexY)) {
    cHex* hex = map->getHex(unit->hexX, unit->hexY);
    if (hex->unit == unit) hex->setUnit(nullptr);
  }
  unit->hexX = -1;
  unit->hexY = -1;
  unit->inReserve = true;
  // A copy shares its original's commander pointer: only the unit the
  // commander leads lets him go, back on his way to headquarters.
  if (unit->commander && unit->commander->unit == unit) {
    unit->commander->state = cCommander::kOnWayToHQ;
    unit->commander->assignUnit(nullptr);
  }
  unit->commander = nullptr;
  reservePool.push_back(unit);
  // It left the map: drop the selection, undo and plan that point at it.
  temp.forgetUnit(unit);
}

void cGra::checkEvents() {
  if (eventsOwner) eventsOwner->checkEvents(*this);
}

void cGra::checkEventsOfDummyTurn() {
  actions::clearEventEffects(*this);
  checkEvents();
}

void cGra::deselectUnit() { actions::deselect(temp); }

void cGra::discoverHexesInRange(int x, int y, int range, int value) {
  actions::discoverHexes(temp, x, y, range, value);
}

bool cGra::fireEvent(int eventId) { return eventsOwner && eventsOwner->fireEvent(*this, eventId); }

int cGra::paradropInterval() const { return rules.intAt(kSlotParadropInterval); }

int cGra::maximumSupplyOf(int countryId) const {
  const cCountry* c = getCountry(countryId);
  return c ? c->rules.intAt(kSlotMaximumSupply) : rules.intAt(kSlotMaximumSupply);
}

void cGra::stampReport(sReport& report) const {
  report.year = date.year();
  report.month = date.month();
  report.day = date.getDayOfMonth();
  report.turn = turnCounter;
}

// ---------------------------------------------------------------------------

void hideSidePanels(bool hide) {
  auto& p = vsk::presentation();
  p.setPanelHidden(vsk::Panel::Unit, hide);
  p.setPanelHidden(vsk::Panel::Hex, hide);
  p.setPanelHidden(vsk::Panel::Diplomacy, true);
  p.setPanelHidden(vsk::Panel::Attack, true);
}
