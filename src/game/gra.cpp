#include "game/gra.h"

#include <algorithm>

#include "core/fatal.h"
#include "core/format.h"
#include "platform/presentation.h"
#include "units/attack_plan.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/unit.h"

cGra* gGra = nullptr;

cGra::cGra(int mode) : loadMode(mode), eventFlags(kEventFlagCount, 0) {
  gGra = this;
  convoys = new cConvoysManager();
}

cGra::~cGra() {
  vsk::logLine(L"----- Ending game ----");
  setGameState(game_state::kEnding);
  destroying_ = true;
  temp.clearAttackPlan();
  temp.selectedUnit = nullptr;
  temp.undo.unit = nullptr;
  temp.movingUnit.unit = nullptr;

  map = nullptr;
  for (cJednostkaLadowa* u : landUnits) delete u;
  for (cJednostkaLadowa* u : landUnitsOnCargoShips) delete u;
  for (cJednostkaLadowa* u : landUnitsOnAmphibiousShips) delete u;
  for (cJednostkaLotnicza* u : airUnits) delete u;
  for (cJednostkaMorska* u : navalUnits) delete u;
  for (cJednostka* u : reservePool) delete u;
  for (cJednostkaMorska* u : navalReservePool) delete u;
  landUnits.clear();
  landUnitsOnCargoShips.clear();
  landUnitsOnAmphibiousShips.clear();
  airUnits.clear();
  navalUnits.clear();
  reservePool.clear();
  navalReservePool.clear();
  for (cFleet* f : fleets) delete f;
  fleets.clear();
  delete convoys;
  convoys = nullptr;
  vsk::logLine(L"---- Destroying done");
  if (gGra == this) gGra = nullptr;
}

// ---------------------------------------------------------------------------
// State and phase

void cGra::setGameState(int state) {
  gameState_.store(state);
  vsk::logLine(vsk::format("---- Game state = %i", state));
}

void cGra::pauseGame() {
  setGameState(game_state::kPaused);
  vsk::presentation().installPausedInput();
}

void cGra::resumeGame() {
  vsk::presentation().installGameInput();
  setGameState(game_state::kHumanInput);
}

void cGra::render(float /*elapsedSeconds*/) {}

void cGra::createPanels() { vsk::presentation().createPanels(); }

void cGra::showUnitsReadyIndicator(bool show) { vsk::presentation().setUnitsReadyVisible(show); }

void cGra::selectMusicForHumanCountry() {}

void cGra::setMap(cMap* newMap) {
  map = newMap;
}

cCountry* cGra::getCountry(int id) const {
  if (id < 1 || id > static_cast<int>(countries.size())) return nullptr;
  return countries[static_cast<std::size_t>(id - 1)];
}

// ---------------------------------------------------------------------------
// Lookups

bool cGra::countryHasReadyUnits(int countryId) const {
  for (const cJednostka* u : reservePool)
    if (u->countryId == countryId && u->availableInTurns == 0) return true;
  for (const cJednostkaMorska* u : navalReservePool)
    if (u->countryId == countryId && u->availableInTurns == 0) return true;
  return false;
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

const sPBEMPlayer* cGra::findPbemPlayer(int id) const {
  if (id < 1 || id > static_cast<int>(pbemPlayers.size())) return nullptr;
  return &pbemPlayers[static_cast<std::size_t>(id - 1)];
}

int clampedElement(const std::vector<int>& values, int index) {
  if (values.empty()) return 0;
  if (index < 0) index = 0;
  if (static_cast<std::size_t>(index) >= values.size()) return values.back();
  return values[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------------------
// Units

void cGra::forgetUnit(const cUnit* unit) {
  if (destroying_ || !unit) return;
  temp.forgetUnit(unit);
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
  }
  forgetUnit(unit);
}

void cGra::moveToReservePool(cJednostka* unit) {
  if (!unit) return;
  if (auto* land = dynamic_cast<cJednostkaLadowa*>(unit)) {
    if (!eraseFrom(landUnits, land)) return;
  } else if (auto* air = dynamic_cast<cJednostkaLotnicza*>(unit)) {
    if (!eraseFrom(airUnits, air)) return;
  } else {
    return;
  }
  unit->hexX = -1;
  unit->hexY = -1;
  unit->inReserve = true;
  unit->commander = nullptr;
  reservePool.push_back(unit);
  forgetUnit(unit);
}

int cGra::paradropInterval() const { return 0; }

int cGra::maximumSupplyOf(int /*countryId*/) const { return 0; }

// ---------------------------------------------------------------------------

void hideSidePanels(bool hide) {
  auto& p = vsk::presentation();
  p.setPanelHidden(vsk::Panel::Unit, hide);
  p.setPanelHidden(vsk::Panel::Hex, hide);
  p.setPanelHidden(vsk::Panel::Diplomacy, true);
  p.setPanelHidden(vsk::Panel::Attack, true);
}

cCommander* cGra::findCommanderById(int id) const {
  if (id < 0) return nullptr;
  vsk::logLine(vsk::format("Commander with ID=%i not found", id));
  return nullptr;
}
