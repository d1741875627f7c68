/*
 * Keeps the state of a turn in play and carries the game from one country's turn to the next.
 * endHumanTurn closes the human's turn, asks cTemp::getNextCountry who follows and then hands over
 * to the computer, to the next human player or, in a PBEM game, to a saved turn. On a screen
 * shared by several players the cover functions hide one player's view before the map is redrawn
 * for another. cTemp also holds the selection, the attack plan, the undo record and the status
 * line, which the main thread and the worker both write. Changes to drawn state go through the
 * actions namespace, so that the frame does not read them half made.
 */
#include "game/temp.h"

#include <algorithm>

#include "core/fatal.h"
#include "core/format.h"
#include "core/paths.h"
#include "game/actions.h"
#include "game/gra.h"
#include "game/hand_over_screen.h"
#include "platform/app.h"
#include "platform/presentation.h"
#include "core/log.h"
#include "core/textbase.h"
#include "framework/dialog_stack.h"
#include "framework/game_lock.h"
#include "world/hex_geometry.h"
#include "framework/settings.h"
#include "game/save/saver.h"
#include "units/attack_plan.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/supply.h"

std::atomic<int> gMoveFinalX{-1};
std::atomic<int> gMoveFinalY{-1};
std::atomic<bool> gEventCheckRequested{false};

// Both pointers are owned here. The class cannot be copied, so no second object frees them again.
cTemp::~cTemp() {
  delete attackPlan;
  attackPlan = nullptr;
  delete supplyCalculator;
  supplyCalculator = nullptr;
}

// Keeps the text without the pause notice, so that showStatusAgain can build the line anew when
// the pause state changes. The text is stored before the panel is looked for, so one set while
// there is no info panel is not lost. After the end of the game the stored text is the game-over
// line, not the argument.
void cTemp::setStatusText(std::wstring_view text) {
  // Once the game is over the line says so and how to leave, whatever else
  // would be written there.
  std::wstring line(gGra && gGra->gameOver ? textBase().getText("game_over_how_to_leave") : std::wstring(text));
  std::replace(line.begin(), line.end(), L'\n', L' ');
  {
    // The lock covers the copy alone; the text lookups and panel calls below run without it.
    const std::lock_guard lock(statusMutex_);
    statusText_ = line;
  }
  auto& p = vsk::presentation();
  if (!p.panelExists(vsk::Panel::Info)) return;
  // A pause asked for while the computer plays stays on the line until it opens.
  if (pauseRequested.load()) {
    if (!line.empty()) line += L"  ";
    line += textBase().getText("pause_pending_after_computer_turn");
  }
  p.setStatusLine(line);
}

std::wstring cTemp::statusText() {
  const std::lock_guard lock(statusMutex_);
  return statusText_;
}

// Copies the text out and lets go of the lock before calling setStatusText, which takes the same
// mutex: std::mutex is not recursive, so holding it across the call would hang the thread.
void cTemp::showStatusAgain() {
  std::wstring text;
  {
    const std::lock_guard lock(statusMutex_);
    text = statusText_;
  }
  setStatusText(text);
}

// The frame copies the plan's arrows under the game lock: the plan is
// replaced and freed only under it.
void cTemp::setAttackPlan(cUnit* defender, int targetX, int targetY, cJednostka* const attackers[6]) {
  // The new plan is filled before the old one is deleted, so `attackers` may point into the old
  // plan. A null `attackers` gives a plan with every slot empty.
  auto* plan = new sAttackPlan();
  plan->defender = defender;
  plan->targetX = targetX;
  plan->targetY = targetY;
  for (int i = 0; i < sAttackPlan::kSlots; ++i) plan->attackers[i] = attackers ? attackers[i] : nullptr;
  delete attackPlan;
  attackPlan = plan;
}

void cTemp::clearAttackPlan() {
  delete attackPlan;
  attackPlan = nullptr;
}

// Drops a joint plan once it has been used: the defender carries its attacked flag, or one of the
// attackers has attacked. A plan with one attacker or none is left alone.
void cTemp::checkAttackPlan() {
  if (!attackPlan || attackPlan->countAttackers() <= 1) return;
  const cJednostka* defender = attackPlan->getDefendingUnit();
  bool used = defender && defender->wasAttacked;
  for (const cJednostka* a : attackPlan->attackers) used = used || (a && a->attacked);
  if (used) actions::clearAttackPlan(*this);
}

// A null unit is what marks the record as empty; the old action points and position stay in it and
// mean nothing without a unit.
void cTemp::clearUndo() {
  undo.unit = nullptr;
  undo.hexes.clear();
  vsk::presentation().refreshPanel(vsk::Panel::Unit);
}

// Compares addresses and clears each reference that matches, so it has to run while the pointer
// still identifies this unit. Unlike clearUndo it refreshes no panel.
void cTemp::forgetUnit(const cUnit* unit) {
  if (!unit) return;
  if (selectedUnit == unit) selectedUnit = nullptr;
  if (splitUnit == unit) splitUnit = nullptr;
  if (undo.unit == unit) {
    undo.unit = nullptr;
    undo.hexes.clear();
  }
  if (movingUnit.unit == unit) {
    movingUnit.unit = nullptr;
    movingUnit.path.clear();
  }
  // A plan whose defender is gone has no target left.
  if (attackPlan && attackPlan->forgetUnit(unit)) actions::clearAttackPlan(*this);
}

// ---------------------------------------------------------------------------
// Turn order

namespace {

constexpr int kGroupCount = 4;  // Axis, Allies, Comintern, neutral

// Turns the groups 1..4 into 0..3. Another group number falls outside the range, and such a
// country gets no place in the turn order.
int groupIndex(const cCountry& c) { return c.getTurnOrderGroup() - 1; }

std::wstring saveText(std::string_view key) { return textBase().getText(key); }

}  // namespace

// One pass finds the strongest waiting country of each group, then the first group that has one
// wins. With strengths 3, 5 and 5 in the first group the earlier 5 is picked, because only a
// greater strength replaces a pick; a 9 in the second group still waits until the first group has
// nobody left.
cCountry* cTemp::getNextCountry(const std::vector<cCountry*>& countries) {
  vsk::logLine(L"Wyznaczam aktualne panstwo...");
  if (countries.empty()) return nullptr;
  cCountry* pick[kGroupCount] = {};
  for (cCountry* c : countries) {
    // A human country out of the game keeps its place until its player has
    // been told there.
    const bool inTheOrder = c && (c->isActive || (gGra && gGra->lostCountryToldAtItsPlace(*c)));
    // The bound is exclusive: a country at -5 gets no turn, one at -4 does.
    if (!inTheOrder || c->finishedTurn || c->politicalStrength <= -5) continue;
    const int g = groupIndex(*c);
    if (g < 0 || g >= kGroupCount) continue;
    if (!pick[g] || c->politicalStrength > pick[g]->politicalStrength) pick[g] = c;
  }
  static const char* const kLines[kGroupCount] = {
      "O\u010f\u017c\u02dd. Aktualne panstwo = %s", "Alianci. Aktualne panstwo = %s",
      "Komintern. Aktualne panstwo = %s", "Neutralni. Aktualne panstwo = %s"};
  for (int g = 0; g < kGroupCount; ++g) {
    if (!pick[g]) continue;
    vsk::logFormat(kLines[g], pick[g]->getLocalizedName());
    return pick[g];
  }
  vsk::logLine(L"--=== KONIEC IMPULSU ===--");
  return nullptr;
}

// First choice is the earliest human country in turn order that has not finished. If all have, it
// is the next human after the current country, going round to the start. The current country
// itself can come back while its finishedTurn is false, so endHumanTurn marks the turn played
// before it asks.
cCountry* cTemp::getViewedHumanCountry(const std::vector<cCountry*>& countries) {
  // The active countries in turn order: group by group, greater political
  // strength first, equal strengths in vector order.
  std::vector<cCountry*> order;
  order.reserve(countries.size());
  for (int g = 0; g < kGroupCount; ++g) {
    const std::size_t first = order.size();
    for (cCountry* c : countries)
      if (c && c->isActive && groupIndex(*c) == g) order.push_back(c);
    // Sorts just the part this group added, so the groups stay in their order; the stable sort
    // keeps equal strengths in vector order.
    std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(first), order.end(),
                     [](const cCountry* a, const cCountry* b) { return a->politicalStrength > b->politicalStrength; });
  }
  for (cCountry* c : order)
    if (c->isHumanControlled() && !c->finishedTurn) return c;

  // With the order A, B, C, all human and finished, and B current, C is found first and then A. If
  // the current country is not in the order (null or inactive), `at` is the end and the last loop
  // searches the whole order.
  const auto at = std::find(order.begin(), order.end(), currentCountry);
  if (at != order.end()) {
    for (auto it = at + 1; it != order.end(); ++it)
      if ((*it)->isHumanControlled()) return *it;
  }
  for (auto it = order.begin(); it != at; ++it)
    if ((*it)->isHumanControlled()) return *it;
  return nullptr;
}

void cTemp::beginCountryTurn(cCountry* country) {
  // The info panel reads the current country while the frame draws.
  actions::beginTurn(*this, country);
  // Actions are hidden just for a country in an alliance while the setting is off; a null country
  // leaves them shown.
  showActions = !(country && country->isInAnyAlliance() && !vsk::settings().showAlliesActions);
  auto& p = vsk::presentation();
  if (country && p.panelExists(vsk::Panel::Info)) {
    p.refreshResources();
    showNewTurnLine();
  }
}

void cTemp::showNewTurnLine() {
  if (currentCountry) setStatusText(vsk::format("[%s] New turn", currentCountry->getLocalizedName()));
}

// Without a stored view the map centres on the main city. A country with neither returns early, so
// no glide starts for it.
void cTemp::centerOnCountry(bool glide) {
  if (!currentCountry || !gGra) return;
  // A country that stored its view at the end of its last turn gets it back.
  if (!gGra->restoreSavedView(*currentCountry)) {
    const cCity* city = currentCountry->getMainCity();
    if (!city) return;
    vsk::presentation().centerMapOnHex(city->x, city->y, false);
  }
  // The computer's turn state must not be overwritten by a glide, as the worker plays under it.
  if (glide && gGra->getGameState() != game_state::kComputerTurn) gGra->setGameState(game_state::kCameraGlide);
}

void cTemp::deselectUnit() {
  auto& p = vsk::presentation();
  selectedHex = nullptr;
  p.refreshPanel(vsk::Panel::Hex);
  // Its country is the selection's no more: at a hand-over the next player
  // finds his own.
  p.refreshPanel(vsk::Panel::Diplomacy);
  // With automatic panels nothing selected means nothing shown. Otherwise the unit panel is opened
  // and the hex panel keeps its state.
  if (vsk::settings().autoShowingPanels) {
    p.setPanelHidden(vsk::Panel::Unit, true);
    p.setPanelHidden(vsk::Panel::Hex, true);
  } else {
    p.setPanelHidden(vsk::Panel::Unit, false);
  }
  p.setPanelHidden(vsk::Panel::Attack, true);
  // Cleared before the last refresh below, so that the unit panel is redrawn without the unit.
  selectedUnit = nullptr;
  if (gGra && gGra->map) gGra->map->clearMarks(0xFFFFFFFFu, true);
  p.refreshPanel(vsk::Panel::Unit);
}

// A hex without a sea node (id 0) or with an invalid id passes null on, which takes the hover off
// the node pointed at before.
void cTemp::setPointedHex(cHex* hex) {
  if (hex == pointedHex) return;
  pointedHex = hex;
  cHoverable* node = nullptr;
  if (hex && hex->seaNodeId != 0 && gGra) {
    cSeaGraph& graph = gGra->seaGraph;
    if (graph.isValidId(hex->seaNodeId)) node = &graph.node(hex->seaNodeId);
  }
  vsk::presentation().setHoverable(node);
}

// ---------------------------------------------------------------------------
// Fog of war

void cTemp::resetMap(bool all) {
  vsk::logLine(L"cTemp::resetMap()");
  cMap* map = gGra ? gGra->map : nullptr;
  if (!map) return;
  const int w = map->getWidth(), h = map->getHeight();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      cHex* hex = map->getHex(x, y);
      // A sea hex gets 1 whatever it held. On land without `all` a 2 or a 4 stays, while a 1 or a
      // 3 falls to 0.
      if (hex->isSea())
        hex->visibility = 1;
      else if (all || (hex->visibility != 2 && hex->visibility != 4))
        hex->visibility = 0;
    }
}

void cTemp::discoverHexesInRange(int x, int y, int range, int value) {
  // Range 0 changes nothing, not even the centre hex. From range 1 on the centre is included, its
  // distance being 0.
  if (range == 0) return;
  vsk::logFormat("cTemp::discoverHexesInRange(%i, %i, %i, %i)", x, y, range, value);
  cMap* map = gGra ? gGra->map : nullptr;
  if (!map) return;
  // The box is worked out wide so that no range overflows it.
  const long long r = static_cast<long long>(range) + 1;
  // The box reaches one hex further than the range and is cut to the map: column 2 with range 3
  // gives r = 4, so -2..6, which on a map 5 wide becomes 0..4.
  const long long y0 = std::max(0LL, y - r), y1 = std::min<long long>(map->getHeight() - 1, y + r);
  const long long x0 = std::max(0LL, x - r), x1 = std::min<long long>(map->getWidth() - 1, x + r);
  if (y0 > y1 || x0 > x1) return;
  for (int row = static_cast<int>(y0); row <= y1; ++row)
    for (int col = static_cast<int>(x0); col <= x1; ++col) {
      cHex* hex = map->getHex(col, row);
      // The box merely narrows the search; the hex distance decides. Sea hexes keep the value they
      // have.
      if (hex->isLand() && vsk::hexDistance(x, y, col, row) <= range) hex->visibility = value;
    }
}

// ---------------------------------------------------------------------------
// Hand-over

namespace {
// This order is the index into rememberedPanelHidden and the arrays of panelsLeftBy;
// handOverToHuman counts on the diplomacy panel being at 3. Change them together.
constexpr vsk::Panel kSidePanels[4] = {vsk::Panel::Hex, vsk::Panel::Unit, vsk::Panel::Attack, vsk::Panel::Diplomacy};
}

std::array<bool, 4> cTemp::sidePanelsFor(const cCountry* player) const {
  std::array<bool, 4> hidden{};
  for (int i = 0; i < 4; ++i) hidden[static_cast<std::size_t>(i)] = rememberedPanelHidden[i];
  if (!player || panelsLeftBy.empty()) return hidden;
  const auto it = panelsLeftBy.find(player->id);
  return it != panelsLeftBy.end() ? it->second : std::array<bool, 4>{true, true, true, true};
}

void cTemp::notePanelsLeftBy(const cCountry& player) {
  const auto& p = vsk::presentation();
  // Creates the country's entry at its first call and overwrites it later. Once one entry exists,
  // sidePanelsFor no longer uses the remembered flags for a given country.
  std::array<bool, 4>& hidden = panelsLeftBy[player.id];
  for (int i = 0; i < 4; ++i) hidden[static_cast<std::size_t>(i)] = p.isPanelHidden(kSidePanels[i]);
}

void handOverToAI(cCountry* screenHolder) {
  auto& p = vsk::presentation();
  p.refreshResources();
  p.refreshDateLabel();
  p.enterAIMode();
  // Must come before the loop hides the panels, and before coverComputerTurns passes another
  // player to rememberHumanCountry. After endHumanTurn it replaces the flags noted there, so the
  // state after the deselection is what counts.
  if (gGra && gGra->temp.lastHumanCountry) gGra->temp.notePanelsLeftBy(*gGra->temp.lastHumanCountry);
  for (int i = 0; i < 4; ++i) {
    if (gGra) gGra->temp.rememberedPanelHidden[i] = p.isPanelHidden(kSidePanels[i]);
    p.setPanelHidden(kSidePanels[i], true);
  }
  if (p.hasDialogs()) p.closeAllDialogs();
  // Before the worker starts: its first box goes under the cover.
  if (gGra && screenHolder) coverComputerTurns(*gGra, *screenHolder);
  // Set last: from here the worker plays, so the panels, the dialogs and the cover must be
  // settled.
  if (gGra) gGra->setGameState(game_state::kComputerTurn);
}

// The unit panel is refreshed before it is shown again, so it does not appear with old contents. A
// hidden panel also gives up its hovered control.
void cTemp::restoreSidePanels() {
  auto& p = vsk::presentation();
  p.leaveAIMode();
  const std::array<bool, 4> hidden = sidePanelsFor(currentCountry);
  for (int i = 0; i < 4; ++i) {
    const bool h = hidden[static_cast<std::size_t>(i)];
    if (kSidePanels[i] == vsk::Panel::Unit) p.refreshPanel(vsk::Panel::Unit);
    p.setPanelHidden(kSidePanels[i], h);
    if (h) p.dropHoveredControl(kSidePanels[i]);
  }
}

void handOverToHuman() {
  auto& p = vsk::presentation();
  p.refreshResources();
  p.refreshDateLabel();
  p.refreshPanel(vsk::Panel::Unit);
  p.leaveAIMode();
  // Without automatic panels the hex and unit panels open at each human turn, whatever was
  // remembered. Just the diplomacy panel below follows the player's own flags.
  if (!vsk::settings().autoShowingPanels) {
    p.setPanelHidden(vsk::Panel::Hex, false);
    p.setPanelHidden(vsk::Panel::Unit, false);
    p.setPanelHidden(vsk::Panel::Attack, true);
  }
  if (gGra) {
    const bool hidden = gGra->temp.sidePanelsFor(gGra->temp.currentCountry)[3];
    p.setPanelHidden(vsk::Panel::Diplomacy, hidden);
    if (hidden) p.dropHoveredControl(vsk::Panel::Diplomacy);
  }
  if (gGra) gGra->setGameState(game_state::kHumanInput);
}

bool cTemp::pauseMayOpen(int gameState) const {
  if (!pauseRequested.load()) return false;
  return gameState == game_state::kHumanInput || (gameState == game_state::kComputerTurn && pauseHoldsWorker.load());
}

bool handsOverBetweenPlayers(const cGra& game, const cCountry* previous, const cCountry& next) {
  if (game.pbemGame || !next.isHumanControlled() || next.isDummy()) return false;
  int humans = 0;
  for (const cCountry* c : game.countries)
    if (c && c->isActive && c->isHumanControlled() && !c->isDummy()) ++humans;
  // The loop skipped an inactive `previous`, so it is added once here. If one player's country has
  // just dropped out and one active player remains, the count is 2 and the screen is still
  // covered.
  if (previous && previous != &next && !previous->isActive && previous->isHumanControlled() && !previous->isDummy())
    ++humans;
  if (humans < 2) return false;
  // The same country twice in a row needs no cover, except at the first human turn. The caller
  // therefore clears firstHumanTurnPending after this call.
  return game.temp.firstHumanTurnPending || previous != &next;
}

void coverComputerTurns(cGra& game, cCountry& screenHolder) {
  if (game.pbemGame || !screenHolder.isHumanControlled() || screenHolder.isDummy()) return;
  cTemp& temp = game.temp;
  cCountry* next = temp.getViewedHumanCountry(game.countries);
  if (!next || next == &screenHolder || next->isDummy()) return;
  // Null, inactive, computer and dummy countries do not count against the alliance. One active
  // human outside it is enough for a cover, even when the next player is an ally of the screen
  // holder.
  const bool oneAlliance = std::all_of(game.countries.begin(), game.countries.end(), [&](const cCountry* c) {
    return !c || !c->isActive || !c->isHumanControlled() || c->isDummy() || screenHolder.isAlliedWith(c->id);
  });
  if (oneAlliance) return;
  // The cover goes up before the map changes to the next player's view; the other way round, the
  // outgoing player could see it.
  hand_over_screen::coverForNextPlayer(next->id);
  actions::rememberHumanCountry(temp, *next);
  actions::showMapTo(temp, next);
}

bool callPlayerToScreen(cGra& game, cCountry& player) {
  // In a player's own turn the question is his own.
  if (game.pbemGame || game.humanTurnInHand() || !player.isHumanControlled() || player.isDummy() || !player.isActive)
    return false;
  const auto players = std::count_if(game.countries.begin(), game.countries.end(), [](const cCountry* c) {
    return c && c->isActive && c->isHumanControlled() && !c->isDummy();
  });
  if (players < 2) return false;
  cTemp& temp = game.temp;
  // A cover outweighs lastHumanCountry. With the cover up for country 5, country 3 is called even
  // if it had the screen last; with no cover (0) the last human country already has the screen and
  // is not called.
  const int cover = temp.handOverCoverFor.load();
  if (cover == player.id || (cover == 0 && temp.lastHumanCountry == &player)) return false;
  hand_over_screen::coverForNextPlayer(player.id);
  actions::rememberHumanCountry(temp, player);
  actions::showMapTo(temp, &player);
  return true;
}

// Does not test for a PBEM game or count the players: it relies on callPlayerToScreen having
// returned true, which rules out both a PBEM game and fewer than two players.
void handScreenOnAfterQuestion(cGra& game, const cCountry& player) {
  if (game.gameOver) return;
  cTemp& temp = game.temp;
  cCountry* next = temp.getViewedHumanCountry(game.countries);
  if (!next || next == &player || next->isDummy()) return;
  hand_over_screen::coverForNextPlayer(next->id);
  actions::rememberHumanCountry(temp, *next);
  actions::showMapTo(temp, next);
}

bool cGra::callPlayerToScreen(int countryId) {
  cCountry* player = getCountry(countryId);
  // An unknown id gives false. The `::` picks the free function; the plain name would find this
  // member.
  return player && ::callPlayerToScreen(*this, *player);
}

void cGra::handScreenOnAfterQuestion(int countryId) {
  if (const cCountry* player = getCountry(countryId)) ::handScreenOnAfterQuestion(*this, *player);
}

void autosave() {
  if (!gGra || !gGra->saver) return;
  // A failed autosave is reported with its reason; the game goes on.
  if (!gGra->saver->saveGame(saveText("autosave"), true))
    vsk::presentation().showTextDialog(saveText("save_game_failed") + gGra->saver->failureLine(), L"Save game", 684);
}

// Reports and changes nothing. A unit in a sea hex's `unit` field is reported at once; on land the
// unit's own position must match the hex that holds it. Each mismatch gets a log line and a
// warning box.
void checkHexOccupancy() {
  cMap* map = gGra ? gGra->map : nullptr;
  if (!map) return;
  for (int y = 0; y < map->getHeight(); ++y)
    for (int x = 0; x < map->getWidth(); ++x) {
      const cHex* hex = map->getHex(x, y);
      const cUnit* u = hex->unit;
      if (!u) continue;
      std::wstring line;
      if (hex->isSea()) {
        line = vsk::format("DBGINF: sea hex (%d, %d) is occupied by unit", x, y);
      } else if (u->hexX != x || u->hexY != y) {
        const cCountry* owner = gGra->getCountry(u->countryId);
        line = vsk::format("DBGINF: hex (%d, %d) is occupied by unit %s owned by %s which location field is different: (%d, %d)",
                           x, y, u->name, owner ? owner->getLocalizedName() : std::wstring(L"?"), u->hexX, u->hexY);
      } else {
        continue;
      }
      vsk::logLine(line);
      vsk::presentation().warningBox(L"DBG WARNING", line);
    }
}

void endHumanTurn() {
  cGra* game = gGra;
  // Only the human's own turn ends here: the worker plays every other one.
  // After the game is over no turn is ended, in a PBEM game as in any other.
  if (!game || !game->humanTurnInHand() || game->gameOver) return;
  cTemp& temp = game->temp;
  auto& p = vsk::presentation();
  vsk::RoundTimes& times = vsk::app().roundTimes();
  times.beginRound();
  vsk::RoundTimes::Timer timer(times, vsk::RoundPart::kEndOfTurn);

  checkHexOccupancy();
  game->showUnitsReadyIndicator(false);
  game->setGameState(game_state::kEndOfTurn);
  p.updateMinimapTexture();
  // Has to happen while the country is still current; centerOnCountry brings this view back at its
  // next turn.
  game->storeViewOfCurrentCountry();
  cCountry* current = temp.currentCountry;
  temp.lastHumanCountry = current;
  // The diplomacy panel he leaves open is his: the next player of the
  // screen finds his own.
  if (current) temp.notePanelsLeftBy(*current);
  consoleLog().restart();
  // Saved before the counters and the played mark below change, so a loaded autosave is still
  // inside this player's turn.
  autosave();

  for (cJednostkaLadowa* u : game->landUnits) {
    if (!current || u->countryId != current->id) continue;
    // Counts turns in a row that a unit ended with its full action points: 2 becomes 3 if none
    // were spent, and any difference sets it to 0.
    if (u->actionPoints == u->startingActionPoints)
      ++u->turnsSinceParadrop;
    else
      u->turnsSinceParadrop = 0;
  }
  actions::deselect(temp);
  if (game->map) game->map->clearMarks(0xFFFFFFFFu, true);
  // Must precede the two lookups below, which pass over countries that have finished; otherwise
  // this country could be chosen again.
  if (current) actions::markTurnPlayed(*current, true);

  cCountry* next = temp.getNextCountry(game->countries);
  cCountry* viewed = temp.getViewedHumanCountry(game->countries);

  // A turn is sent just when the next human country belongs to another PBEM player. Two countries
  // with one player ID are played in one sitting and go on below. This branch returns before
  // beginCountryTurn, so the current country stays as it is.
  if (game->pbemGame && viewed && current && viewed->pbemPlayerId != current->pbemPlayerId && !viewed->isDummy()) {
    if (game->saver) {
      // A turn that could not be saved was not sent: the player is told, the
      // turn is not recorded as played and stays the player's to end again.
      if (!game->saver->savePBEMGame()) {
        if (current) actions::markTurnPlayed(*current, false);
        game->setGameState(game_state::kHumanInput);
        p.showTextDialog(vsk::format(saveText("pbem_save_failed_%s"), game->pbemGameName) + game->saver->failureLine(),
                         saveText("pbem_turn_end_title"), 684);
        return;
      }
      if (!current->isDummy()) game->saver->recordPlayedTurn(current->pbemPlayerId, game->pbemGameName);
    }
    // A player ID without a player record shows the placeholder texts.
    const sPBEMPlayer* player = game->findPbemPlayer(viewed->pbemPlayerId);
    const std::wstring missing = L"should_not_see_this";
    if (!player)
      vsk::logFormat("WARNING: no PBEM player with ID %d", viewed->pbemPlayerId);
    // The folder to send comes last, with its full path.
    // The folder the turn was saved into: the one the game was loaded from.
    const std::filesystem::path folder = cGameSaver::pbemTurnFolder(*game);
    const std::wstring text = vsk::format(saveText("pbem_turn_end_message"), game->pbemGameName,
                                          player ? player->name : missing, player ? player->email : missing,
                                          viewed->getLocalizedName(), vsk::shownPath(folder));
    game->pbemTurnHandedOver = true;
    p.showTextDialog(text, saveText("pbem_turn_end_title"), 684);
    return;
  }

  // Null means that no country is left in the impulse. Ending an impulse is the worker's job, and
  // this path has no way to do it.
  if (!next) vsk::fatalError(saveText("error:_end_of_turn_from_main_thread._no_dummy_country?"));

  temp.beginCountryTurn(next);
  // The computer plays; a human country out of the game is told its player
  // at its place, on the worker too.
  if (!next->isHumanControlled() || !next->isActive) {
    handOverToAI(current);
    return;
  }
  if (next->isDummy() && game->pbemGame) {
    // The dummy's turn in a PBEM game gets no view or banner: the worker picks up this request and
    // runs the event check.
    gEventCheckRequested.store(true);
    return;
  }
  // Between two players of one screen the banner covers the screen before
  // the next player's fog of war and view are made.
  const bool betweenPlayers = handsOverBetweenPlayers(*game, current, *next);
  temp.firstHumanTurnPending = false;
  if (betweenPlayers) p.showHandOverScreen(next->id);
  // All land is hidden first, then the next country's units uncover what they see. Without the
  // full reset, hexes known to the previous player would stay visible.
  actions::resetFog(temp, true);
  next->recalculateUnitsVisibility();
  handOverToHuman();
  next->connectIsolatedCitiesByConvoy();
  // Follows handOverToHuman, which sets the human input state: the glide state set here would be
  // overwritten in the opposite order.
  temp.centerOnCountry(true);
  // The hand-over screen already announced the turn between two players, so this banner is for the
  // other cases.
  if (!betweenPlayers && !(game->pbemGame && game->gameOver)) p.showNewTurnBanner(next->id);
  game->tellTurnStartNews(*next);
}
