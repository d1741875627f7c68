// Moving a unit along its path: the path search, the single step with its
// capture of the hex entered, and the frame-by-frame animation.
#include <algorithm>
#include <limits>

#include "core/stop_request.h"
#include "core/delays.h"
#include "core/format.h"
#include "core/fatal.h"
#include "core/log.h"
#include "core/numbers.h"
#include "core/stop_request.h"
#include "framework/game_lock.h"
#include "framework/framework.h"
#include "world/hex_geometry.h"
#include "framework/settings.h"
#include "game/gra.h"
#include "game/temp.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/presentation.h"
#include "units/land_common.h"
#include "units/land_rules.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

// The work grid of the path search: a square window centred on the unit's
// hex holding the cost of every listed hex (-1 for a hex not reached).
class PathGrid {
 public:
  PathGrid(const cJednostka& unit, const cMap& map) : cx_(unit.hexX), cy_(unit.hexY) {
    // Side 2 x AP + 3, but never more than the map needs around the unit.
    const long long wanted = std::max(0LL, static_cast<long long>(unit.actionPoints)) + 1;
    half_ = static_cast<int>(std::min<long long>(wanted, std::max(map.getWidth(), map.getHeight())));
    side_ = 2 * half_ + 1;
    cost_.assign(static_cast<std::size_t>(side_) * side_, -1);
    back_.assign(cost_.size(), -1);
    put(cx_, cy_, 0, -1);
    for (const sReachableHex& r : unit.reachableHexes) put(r.x, r.y, r.cost, r.backDirection);
  }

  int index(int x, int y) const {
    const long long wx = static_cast<long long>(x) - cx_ + half_;
    const long long wy = static_cast<long long>(y) - cy_ + half_;
    if (wx < 0 || wy < 0 || wx >= side_ || wy >= side_) return -1;
    return static_cast<int>(wy * side_ + wx);
  }
  int cost(int i) const { return cost_[static_cast<std::size_t>(i)]; }
  int back(int i) const { return back_[static_cast<std::size_t>(i)]; }

 private:
  void put(int x, int y, int cost, int back) {
    const int i = index(x, y);
    if (i < 0) return;
    cost_[static_cast<std::size_t>(i)] = cost;
    back_[static_cast<std::size_t>(i)] = back;
  }

  int cx_, cy_, half_ = 0, side_ = 1;
  std::vector<int> cost_;
  std::vector<int> back_;
};

void playMoveSound(const cJednostka& unit) {
  if (!unit.isVisible() || unit.type > 5 || unit.type < 0) return;
  const wchar_t* file = L"data\\sound\\InfantryMarching.wav";
  if (unit.type == 2 || unit.type == 3) file = L"data\\sound\\TruckDriving.wav";
  if (unit.type == 4 || unit.type == 5) file = L"data\\sound\\TankRolling.wav";
  const int volume = vsk::truncateToInt(static_cast<double>(vsk::settings().sfxVolume * 10000.0f - 10000.0f));
  vsk::presentation().playSoundFile(file, volume);
}

int controllerAt(const cMap& map, int x, int y) {
  return map.isInside(x, y) ? map.getHex(x, y)->controller : 0;
}

int politicalStrengthOf(int countryId) {
  const cCountry* c = countryById(countryId);
  return c ? c->politicalStrength : 0;
}

}  // namespace

void cTemp::findPath(cJednostka* unit, int x, int y) {
  // The frame draws the moving unit and its path: the worker finds it inside
  // its move's action.
  movingUnit.path.clear();
  if (!unit) return;
  unit->enemySpotted = false;
  undo.unit = unit;
  undo.actionPoints = unit->actionPoints;
  undo.hexX = unit->hexX;
  undo.hexY = unit->hexY;
  undo.hexes.clear();
  cMap* map = currentMap();
  movingUnit.capturerCountryId = map ? controllerAt(*map, unit->hexX, unit->hexY) : 0;
  movingUnit.unit = unit;
  movingUnit.passed.assign(1, sHexCoord{unit->hexX, unit->hexY});
  if (!map) return;

  const PathGrid grid(*unit, *map);
  if (vsk::hexDistance(unit->hexX, unit->hexY, x, y) == 1) {
    int cost = unit->actionPoints;
    for (const sReachableHex& r : unit->reachableHexes)
      if (r.x == x && r.y == y) {
        cost = r.cost;
        break;
      }
    movingUnit.path.push_back({x, y, cost});
    // A unit without movement points may still step one hex, once a turn.
    auto* land = dynamic_cast<cJednostkaLadowa*>(unit);
    if (land && land->startingActionPoints == 0) land->specialMoveUsed = true;
  } else {
    int cell = grid.index(x, y);
    if (cell < 0 || grid.cost(cell) <= 0 || grid.back(cell) < 0) {
      vsk::logFormat("ERROR: No path to hex (%i,%i): it is not in the move range", x, y);
    } else {
      // Back through the back directions until the unit's own hex; a chain
      // that leaves the grid or meets an unreached hex is no path.
      int cx = x, cy = y;
      bool ok = false;
      for (std::size_t guard = 0; guard <= unit->reachableHexes.size(); ++guard) {
        const sHexCoord p = getNeighbourCoords(cx, cy, grid.back(cell));
        const int pred = grid.index(p.x, p.y);
        const bool home = p.x == unit->hexX && p.y == unit->hexY;
        if (pred < 0 || (!home && (grid.cost(pred) <= 0 || grid.back(pred) < 0))) break;
        const int stepCost = grid.cost(cell) - grid.cost(pred);
        movingUnit.path.push_front({cx, cy, stepCost});
        vsk::logFormat("Adding hex (%i,%i) to path (cost %i)", cx, cy, stepCost);
        if (home) {
          ok = true;
          break;
        }
        cx = p.x;
        cy = p.y;
        cell = pred;
      }
      if (!ok) {
        movingUnit.path.clear();
        vsk::logFormat("ERROR: No path to hex (%i,%i): the path is broken", x, y);
      }
    }
  }
  playMoveSound(*unit);
}

namespace {

// The unit stands on its hex again at the end of a move. A move stopped by
// an enemy may end on a hex it was only passing, held by a friendly unit:
// the unit then goes back along its way to the last hex it passed that is
// free (its start at the latest), as two units never share a hex.
void settleMovingUnit(cMap& map, cJednostka& unit, const std::vector<sHexCoord>& passed) {
  const auto freeFor = [&](int x, int y) {
    const cHex* h = map.isInside(x, y) ? map.getHex(x, y) : nullptr;
    return h && (!h->unit || h->unit == &unit);
  };
  if (map.isInside(unit.hexX, unit.hexY) && !freeFor(unit.hexX, unit.hexY)) {
    const cUnit* holder = map.getHex(unit.hexX, unit.hexY)->unit;
    for (auto it = passed.rbegin(); it != passed.rend(); ++it)
      if (freeFor(it->x, it->y)) {
        vsk::logFormat("Move of %s stopped on hex (%i,%i) held by %s: it stands on hex (%i,%i)", unit.name,
                                 unit.hexX, unit.hexY, holder->name, it->x, it->y);
        unit.hexX = it->x;
        unit.hexY = it->y;
        break;
      }
  }
  if (map.isInside(unit.hexX, unit.hexY)) {
    cHex* here = map.getHex(unit.hexX, unit.hexY);
    if (!here->unit || here->unit == &unit)
      here->setUnit(&unit);
    else
      vsk::logFormat("ERROR: Move of %s ended on hex (%i,%i) held by %s", unit.name, unit.hexX, unit.hexY,
                               here->unit->name);
  }
  gMoveFinalX = unit.hexX;
  gMoveFinalY = unit.hexY;
}

// Who takes the hex the unit has just entered, coming from a hex of `from`.
int chooseCapturer(const cJednostka& unit, const cHex& hex, int from, int capturer) {
  const int own = unit.countryId;
  const int controller = hex.controller;
  if (!land_common::atWar(own, controller)) capturer = controller;
  // Out of an ally's territory a hex goes to that ally unless the unit's
  // country is politically strong enough to keep it.
  const cConsts* global = worldHost() ? worldHost()->getGlobalRules() : nullptr;
  const long long advantage = global ? land_rules::advantageToTakeOwnership(*global) : 0;
  const cCountry* mine = countryById(own);
  if (mine && static_cast<long long>(mine->politicalStrength) >= advantage + politicalStrengthOf(from)) capturer = own;
  // An occupied hex of an ally is liberated for its owner.
  const int owner = hex.owner;
  if (owner != controller && owner != capturer && controller != capturer && owner != 0 &&
      land_common::allied(capturer, owner))
    capturer = owner;
  return capturer;
}

}  // namespace

bool cTemp::stepMovingUnit() {
  auto* unit = dynamic_cast<cJednostka*>(movingUnit.unit);
  cMap* map = currentMap();
  if (!unit || !map || movingUnit.path.empty()) {
    // A move without steps ends with the unit on its hex.
    if (unit && map) settleMovingUnit(*map, *unit, movingUnit.passed);
    movingUnit = sMovingUnit{};
    return false;
  }
  const int own = unit->countryId;
  movingUnit.capturerCountryId = controllerAt(*map, unit->hexX, unit->hexY);
  const sPathStep step = movingUnit.path.front();
  const cUnit* blocker = map->isInside(step.x, step.y) ? map->getHex(step.x, step.y)->unit : nullptr;
  if (!map->isInside(step.x, step.y) || (blocker && blocker != unit && land_common::atWar(own, blocker->countryId))) {
    // An enemy on the way ends the move where the unit stands.
    movingUnit.path.clear();
  } else {
    const int from = controllerAt(*map, unit->hexX, unit->hexY);
    unit->hexX = step.x;
    unit->hexY = step.y;
    unit->addActionPoints(-step.cost);
    const cHex& hex = *map->getHex(step.x, step.y);
    // Entering or leaving a hex without a controller takes nothing.
    if (hex.controller != 0 && from != 0) {
      movingUnit.capturerCountryId = chooseCapturer(*unit, hex, from, movingUnit.capturerCountryId);
      map->captureHex(movingUnit.capturerCountryId, step.x, step.y);
    }
    movingUnit.path.pop_front();
    movingUnit.passed.push_back({step.x, step.y});
  }
  if (!movingUnit.path.empty()) return true;
  settleMovingUnit(*map, *unit, movingUnit.passed);
  movingUnit = sMovingUnit{};
  return false;
}

namespace {

std::uint32_t nowMs(const cTemp& t) { return t.moveClock ? t.moveClock() : vsk::timeGetTime(); }

// One step of the animation, then what the viewer sees of the unit is
// updated; at the end of the path the state goes down by one (8 to 7, 10 to
// 9) only after that: the lowered state lets the worker go on, and the
// visibility written here is what its turn reads next.
void advanceMove(cGra& game, int state, std::uint32_t now) {
  cTemp& t = game.temp;
  cUnit* unit = t.movingUnit.unit;
  bool ended = false;
  if (t.stepMovingUnit()) {
    t.lastMoveStepTime = now;
  } else {
    ended = true;
    t.movingUnit.unit = nullptr;
    if (state == game_state::kHumanMove) {
      const int x = gMoveFinalX, y = gMoveFinalY;
      t.selectHex(x, y);
      cMap* map = currentMap();
      cUnit* there = map && map->isInside(x, y) ? map->getHex(x, y)->unit : nullptr;
      if (there && there->computeMoveRange(false) > 0) t.mapActionMode = there->isLand() ? 4 : 12;
    }
  }
  if (unit) {
    const cCountry* current = t.currentCountry;
    const cCountry* viewer = current && current->isHumanControlled() ? current : t.lastHumanCountry;
    if (viewer && (unit->countryId == viewer->id || land_common::allied(unit->countryId, viewer->id)))
      unit->revealAround(1);
    if (t.lastHumanCountry && land_common::atWar(unit->countryId, t.lastHumanCountry->id))
      unit->updateVisibility(t.lastHumanCountry->id);
  }
  if (ended) game.writeGameStateSilently(state - 1);
}

// Runs `f` under the game lock (the worker and the frame move then step
// moves one at a time).
template <class F>
void underGameLock(F&& f) {
  vsk::GameLockGuard lock;
  f();
}

void tickMoveAnimationLocked() {
  cGra& game = *gGra;
  const int state = game.getGameState();
  if (state != game_state::kHumanMove && state != game_state::kComputerMove) return;
  cTemp& t = game.temp;
  const std::uint32_t now = nowMs(t);
  const std::uint32_t elapsed = now - t.lastMoveStepTime;
  const cUnit* unit = t.movingUnit.unit;
  const cCountry* owner = unit ? countryById(unit->countryId) : nullptr;
  const float delay = getDelay(owner && owner->isHumanControlled() ? kDelayHumanMoveBetween : kDelayAIMoveBetween);
  if (static_cast<double>(elapsed) <= static_cast<double>(delay)) return;
  advanceMove(game, state, now);
}

// A computer move the player does not watch, or one whose steps take no
// time, is not animated: the worker walks it through at once.
bool computerMoveRunsAtOnce(const cTemp& t) {
  if (getDelay(kDelayAIMoveBetween) <= 0.0f) return true;
  // Behind the cover of a hand-over between players the map does not show.
  if (t.handOverCoverFor.load() != 0) return true;
  const cUnit* unit = t.movingUnit.unit;
  return unit && !isShown(*unit);
}

}  // namespace

void tickMoveAnimation() {
  if (!gGra) return;
  const int state = gGra->getGameState();
  if (state != game_state::kHumanMove && state != game_state::kComputerMove) return;
  // The worker may be walking a computer move through at the same time.
  underGameLock(tickMoveAnimationLocked);
}


// Inside the worker's move action, which holds the game lock against the
// frame's animation tick.
void runComputerMoveAtOnce() {
  if (!gGra) return;
  cGra& game = *gGra;
  while (game.getGameState() == game_state::kComputerMove) advanceMove(game, game_state::kComputerMove, nowMs(game.temp));
}

void waitForComputerMove() {
  if (!gGra) return;
  if (gGra->temp.computerMoveWaiter) {
    gGra->temp.computerMoveWaiter();
    return;
  }
  vsk::RoundTimes& times = vsk::app().roundTimes();
  if (computerMoveRunsAtOnce(gGra->temp)) {
    times.count(vsk::RoundCount::kMovesAtOnce);
    runComputerMoveAtOnce();
    return;
  }
  times.count(vsk::RoundCount::kMovesShown);
  const vsk::WorkerWaitsFor wait(vsk::RoundPart::kMoves);  // the main thread animates the move meanwhile
  // Only the end of the move (state 9, set by the animation) or the worker's
  // stop ends the wait; a pause asked for meanwhile waits for the hand-over.
  while (gGra->getGameState() == game_state::kComputerMove && !vsk::workerStopRequested())
    gGra->waitWhileState(game_state::kComputerMove, 25);
}
