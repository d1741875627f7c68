// The game's keys, the info panel's buttons, the walk through the player's
// own units and the reinforcement of the selected unit.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/ini.h"
#include "core/textbase.h"
#include "framework/framework.h"
#include "framework/settings.h"
#include "game/actions.h"
#include "game/replacement_rules.h"
#include "game/flying_texts.h"
#include "game/gra.h"
#include "game/input/info_bar.h"
#include "platform/presentation.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

constexpr int kButtonClicked = 0x101;

// Virtual-key codes.
constexpr int kKeyTab = 9, kKeyCtrl = 17, kKeyEsc = 27, kKeySpace = 32, kKeyLeft = 37, kKeyDown = 40;
constexpr int kKeyF1 = 112, kKeyF12 = 123;
constexpr int kKeyNumpadPlus = 107, kKeyNumpadMinus = 109;
// The controls of the unit panel and the minimap whose click a key stands for.
constexpr int kReinforceControl = 375, kNextUnitControl = 329, kZoomInControl = 316, kZoomOutControl = 317,
              kBorderModeControl = 318, kOwnershipModeControl = 319, kAirSuperiorityControl = 321;


void toggleSetting(bool& value, const char* key, bool write = true) {
  value = !value;
  if (!write) return;
  vsk::settingsStore().setBoolean(key, value);
  vsk::settingsStore().save();
}

void cycleSetting(int& value, int count, const char* key) {
  value = (value + 1) % count;
  vsk::settingsStore().setInteger(key, value);
  vsk::settingsStore().save();
}

}  // namespace

// ---------------------------------------------------------------------------
// The walk through the own units

namespace {

// The next candidate from `start` (the walk's index, -1 before the first or
// size after the last) that belongs to the country and has action points;
// -1 when none but the start qualifies.
int walkUnits(const std::vector<cJednostka*>& units, int start, bool backwards, int countryId) {
  const int n = static_cast<int>(units.size());
  int i = start;
  for (int steps = 0; steps < n + 1; ++steps) {
    i = backwards ? (i <= 0 ? n - 1 : i - 1) : (i + 1 >= n ? 0 : i + 1);
    if (i == start) return -1;
    if (units[static_cast<std::size_t>(i)]->countryId == countryId && units[static_cast<std::size_t>(i)]->actionPoints > 0)
      return i;
  }
  return -1;
}

// 0: the walk starts at the selected unit (or the first candidate); 1: the
// selected own unit is not among the candidates.
int walkStart(const cGra& game, const std::vector<cJednostka*>& units, int& start) {
  start = 0;
  const cHex* hex = game.temp.selectedHex;
  const cCountry* country = game.temp.currentCountry;
  auto* selected = hex ? dynamic_cast<cJednostka*>(hex->unit) : nullptr;
  if (!selected || selected->isNaval() || !country || selected->countryId != country->id) return 0;
  const auto it = std::find(units.begin(), units.end(), selected);
  if (it == units.end()) {
    vsk::logLine(L"Jednostka z heksa zaznaczonego nie jest na liscie jednostek ladowych, TAB problem");
    return 1;
  }
  start = static_cast<int>(it - units.begin());
  return 0;
}

std::vector<cJednostka*> ownUnitCandidates(const cGra& game) {
  std::vector<cJednostka*> units(game.landUnits.begin(), game.landUnits.end());
  units.insert(units.end(), game.airUnits.begin(), game.airUnits.end());
  return units;
}

void selectFound(cGra& game, cJednostka* unit) {
  vsk::presentation().centerMapOnHex(unit->hexX, unit->hexY, false);
  game.temp.selectHex(unit->hexX, unit->hexY);
  unit->computeMoveRange(false);
}

}  // namespace

void cGra::selectNextUnit(bool backwards) {
  const std::vector<cJednostka*> units = ownUnitCandidates(*this);
  if (units.empty() || !temp.currentCountry) return;
  int start = 0;
  if (walkStart(*this, units, start) == 1) start = backwards ? static_cast<int>(units.size()) : -1;
  const int found = walkUnits(units, start, backwards, temp.currentCountry->id);
  if (found >= 0) selectFound(*this, units[static_cast<std::size_t>(found)]);
}

// ---------------------------------------------------------------------------
// Reinforcement

void cGra::reinforceSelectedUnit() {
  auto* unit = dynamic_cast<cJednostka*>(temp.selectedUnit);
  if (!unit || unit->isNaval()) return;
  cCountry* country = getCountry(unit->countryId);
  if (!country || temp.currentCountry != country || !country->isHumanControlled()) return;
  // As many points as the purse pays within the unit's limit.
  const int points = replacement_rules::affordable(*this, *unit, actions::Actor::kPlayer);
  float gained = 0.0f;
  if (points <= 0 ||
      !actions::buyReplacements(*this, *unit, points, actions::Actor::kPlayer, actions::Mode::kExecute, &gained))
    return;
  if (country->isHumanControlled() || vsk::settings().showAlliesActions) {
    flyingTexts->waitForTexts();
    flyingTexts->addText(L"reinforce", vsk::format("+%.1f", gained), unit, unit->hexX, unit->hexY, 0.0f);
    flyingTexts->waitForTextsIfAdded();
  }
  temp.mapActionMode = 0;
  if (map) map->clearMarks(0xFFFFFFFEu, true);
  vsk::presentation().refreshPanel(vsk::Panel::Unit);
}

// ---------------------------------------------------------------------------
// Keys and buttons

bool cGra::humanTurnInHand() const {
  // The worker hands the game over by setting state 7 and takes it back
  // only after the main thread set state 9 (or the end of turn).
  // After the game is over nobody's turn is in hand.
  const int state = getGameState();
  return !gameOver && (state == game_state::kHumanInput || state == game_state::kHumanMove);
}

void cGra::requestPauseAfterComputerTurn() {
  // The main thread's next frame in a human turn opens it, however the
  // computer's turn ends (checkPendingPauseMenu).
  if (temp.pauseRequested.exchange(true)) return;
  temp.showStatusAgain();
}

namespace {

// The keys that act in every state: the view, and what the map shows.
bool keyOnlyChangesTheView(int key) {
  if (key >= '0' && key <= '9') return true;
  switch (key) {
    case kKeyNumpadPlus:
    case kKeyNumpadMinus:
    case kKeySpace:
    case 'I':  // the hotkeys' list (its button decides)
      return true;
    default: return key >= kKeyF1 + 1 && key <= kKeyF1 + 9;  // F2-F10: the map's display
  }
}

// The info panel's and the minimap panel's controls that act in every
// state: the view, the map's display modes, the panels' collapsed flags and
// the hotkeys' list.
bool controlOnlyChangesTheView(int controlId) {
  switch (controlId) {
    case 315: case 316: case 317: case 318: case 319: case 320: case 321:
    case 344:
    case 350: case 400: case 450: case 600: case 1070:
      return true;
    default: return false;
  }
}

}  // namespace

void cGra::onKey(int key, bool down) {
  if (key == kKeyCtrl) {
    ctrlHeld = down;
    return;
  }
  if (key >= kKeyLeft && key <= kKeyDown) {
    const int bit = 1 << (key - kKeyLeft);
    arrowKeysHeld = down ? (arrowKeysHeld | bit) : (arrowKeysHeld & ~bit);
    return;
  }
  if (!down) return;
  if (!humanTurnInHand() && !keyOnlyChangesTheView(key)) {
    // While the computer plays Esc asks for the pause at the hand-over, as
    // the pause button does; a handed-over PBEM turn opens it at once.
    // After the game's end the keys of the windows to read open them.
    if (key == kKeyEsc) onInfoPanelEvent(kButtonClicked, info_bar::kPause);
    else if (const int window = info_bar::readingWindowOfKey(key); gameOver && window != 0)
      onInfoPanelEvent(kButtonClicked, window);
    return;
  }
  // A key that stands for a control's click passes the lesson's gate as the
  // click does (and moves the lesson on as it does); a key that stands for
  // none acts in a lesson only when it changes the view.
  if (const int control = controlOfKey(key)) {
    vsk::throughLessonGate(control, true, [&] { actOnKey(key); });
    return;
  }
  if (vsk::lessonRunning() && !keyOnlyChangesTheView(key)) return;
  actOnKey(key);
}

int cGra::controlOfKey(int key) const {
  switch (key) {
    case 'C': return pbemGame && ctrlHeld ? 0 : info_bar::kConvoys;
    case 'I': return info_bar::kHotkeys;
    case 'L': return kReinforceControl;
    case 'P': return info_bar::kPurchase;
    case 'Q': return info_bar::kFinishTurn;
    case kKeyEsc: return info_bar::kPause;
    case kKeyTab: return kNextUnitControl;
    case kKeyNumpadPlus: return kZoomInControl;
    case kKeyNumpadMinus: return kZoomOutControl;
    case kKeyF1 + 5: return kBorderModeControl;
    case kKeyF1 + 6: return kOwnershipModeControl;
    case kKeyF1 + 9: return kAirSuperiorityControl;
    default: return info_bar::readingWindowOfKey(key);
  }
}

void cGra::actOnKey(int key) {
  auto& p = vsk::presentation();
  vsk::sSettings& s = vsk::settings();
  if (key >= '0' && key <= '9') {
    // Camera slots: Ctrl stores the hex at the view's centre, the digit
    // alone glides back to a stored hex.
    if (!map) return;
    const int slot = key - '0';
    if (ctrlHeld) {
      map->saveView(slot, static_cast<int>(map->viewX / 83.0f), static_cast<int>(map->viewY / 98.0f));
    } else {
      int column = -1, row = -1;
      if (map->getSavedView(slot, column, row) && column >= 0 && row >= 0) map->CenterAtHex(column, row, false);
    }
    return;
  }
  switch (key) {
    case kKeyNumpadPlus:
      if (map) map->zoom(1.0f, 0, 0);
      return;
    case kKeyNumpadMinus:
      if (map) map->zoom(-1.0f, 0, 0);
      return;
    case kKeyTab: {
      const std::vector<cJednostka*> units = ownUnitCandidates(*this);
      if (units.empty() || !temp.currentCountry) return;
      int start = 0;
      if (walkStart(*this, units, start) == 1) return;
      const int found = walkUnits(units, start, false, temp.currentCountry->id);
      if (found >= 0) selectFound(*this, units[static_cast<std::size_t>(found)]);
      return;
    }
    case kKeyEsc:
      p.showGameDialog(vsk::Presentation::GameDialog::PauseMenu, 0, L"");  // the menu pauses the game
      return;
    case kKeySpace: toggleSetting(s.showUnit, "UnitsDisplay/ShowUnit"); return;
    case 'C':
      if (pbemGame && ctrlHeld)
        p.showGameDialog(vsk::Presentation::GameDialog::PbemChatbox, 0, L"");
      else
        onInfoPanelEvent(kButtonClicked, info_bar::kConvoys);
      return;
    case 'I': onInfoPanelEvent(kButtonClicked, info_bar::kHotkeys); return;
    case 'L': reinforceSelectedUnit(); return;
    case 'P': onInfoPanelEvent(kButtonClicked, info_bar::kPurchase); return;
    case 'Q': onInfoPanelEvent(kButtonClicked, info_bar::kFinishTurn); return;
    case kKeyF1: p.showGameDialog(vsk::Presentation::GameDialog::Settings, 0, L""); return;
    case kKeyF1 + 1: toggleSetting(s.showGrid, "MapDisplay/ShowGrid"); return;
    case kKeyF1 + 2: toggleSetting(s.showWeather, "MapDisplay/ShowWeather"); return;
    case kKeyF1 + 3: toggleSetting(s.showCityName, "MapDisplay/ShowCityName"); return;
    case kKeyF1 + 4: toggleSetting(s.showUnitName, "UnitsDisplay/ShowName"); return;
    case kKeyF1 + 5: cycleSetting(s.borderMode, 3, "Border/Mode"); return;
    case kKeyF1 + 6: cycleSetting(s.ownershipMode, 4, "MapDisplay/OwnershipMode"); return;
    case kKeyF1 + 7: toggleSetting(s.showAPLeft, "MapDisplay/ShowAPLeft", false); return;
    case kKeyF1 + 8: showCoastalMarks = !showCoastalMarks; return;
    case kKeyF1 + 9: toggleSetting(s.showAirSuperiority, "MapDisplay/ShowAirSuperiority"); return;
    case kKeyF12:
      if (!pbemGame) p.showGameDialog(vsk::Presentation::GameDialog::Cheats, 0, L"");
      return;
    default:
      // R, T and U: the windows to read.
      if (const int window = info_bar::readingWindowOfKey(key)) onInfoPanelEvent(kButtonClicked, window);
      return;
  }
}

void cGra::onInfoPanelEvent(int eventCode, int controlId) {
  if (eventCode != kButtonClicked) return;
  const bool readsAfterTheEnd =
      gameOver && getGameState() == game_state::kHumanInput && info_bar::isReadAfterTheEnd(controlId);
  if (!humanTurnInHand() && !controlOnlyChangesTheView(controlId) && !readsAfterTheEnd) {
    // After the game is over the view and the windows to read work; the
    // pause menu, the way out, opens at once, and any other button says so
    // again.
    if (gameOver && getGameState() == game_state::kHumanInput) {
      if (controlId == info_bar::kPause)
        vsk::presentation().showGameDialog(vsk::Presentation::GameDialog::PauseMenu, 0, L"");
      else
        temp.setStatusText(L"");
      return;
    }
    if (controlId != info_bar::kPause) return;
    // A turn handed to the other PBEM player has nothing to wait for: the
    // menu is the way out. While the computer plays, the pause waits for
    // the hand-over: the worker must not lose its state mid-move.
    if (getGameState() == game_state::kEndOfTurn && pbemTurnHandedOver)
      vsk::presentation().showGameDialog(vsk::Presentation::GameDialog::PauseMenu, 0, L"");
    else if (getGameState() != game_state::kPaused)
      requestPauseAfterComputerTurn();
    return;
  }
  auto& p = vsk::presentation();
  vsk::sSettings& s = vsk::settings();
  const auto updateForTutorial = [this] {
    vsk::TutorialHooks* t = static_cast<vsk::GameHooks*>(this)->tutorial();
    if (map && t && t->isActive()) map->update(100.0f);
  };
  switch (controlId) {
    case 315:
      if (map) map->centerAtMinimapPoint();
      updateForTutorial();
      return;
    case 316:
    case 317:
      if (map) map->zoom(controlId == 316 ? 1.0f : -1.0f, 0, 0);
      updateForTutorial();
      return;
    case 318: cycleSetting(s.borderMode, 3, "Border/Mode"); return;
    case 319: cycleSetting(s.ownershipMode, 4, "MapDisplay/OwnershipMode"); return;
    case 320: cycleSetting(s.mapMode, 3, "MapDisplay/Mode"); return;
    case 321: toggleSetting(s.showAirSuperiority, "MapDisplay/ShowAirSuperiority"); return;
    case 328: selectNextUnit(true); return;
    case 329: selectNextUnit(false); return;
    default: break;
  }
  // A window over the map ends a map action under way (a bomber's strike
  // marks): after the window the view may have moved, and a click meant for
  // another unit would carry the action out.
  switch (controlId) {
    case info_bar::kUnitsReady: case info_bar::kPurchase: case info_bar::kUnitsManagement:
    case info_bar::kResearch: case info_bar::kReports: case info_bar::kConvoys:
      if (temp.mapActionMode != 0) {
        temp.mapActionMode = 0;
        actions::deselect(temp);
      }
      break;
    default: break;
  }
  switch (controlId) {
    case info_bar::kUnitsReady: p.toggleDialog(480, 0); return;
    case info_bar::kPurchase: p.toggleDialog(740, 0); return;
    case info_bar::kUnitsManagement: p.toggleDialog(480, 1); return;
    case info_bar::kResearch: p.toggleDialog(790, 0); return;
    case info_bar::kReports: p.toggleDialog(810, 0); return;
    case info_bar::kConvoys: p.toggleDialog(940, 0); return;
    case info_bar::kHotkeys: p.toggleDialog(667, 0); return;
    case info_bar::kPause: p.showGameDialog(vsk::Presentation::GameDialog::PauseMenu, 0, L""); return;  // it pauses the game
    case info_bar::kFinishTurn:
      if (!vsk::settings().dontConfirmEndTurn && loadMode != load_mode::kTutorial)
        p.showGameDialog(vsk::Presentation::GameDialog::ConfirmEndTurn, 0, L"");
      else
        endHumanTurn();
      return;
    case 350: p.setPanelHidden(vsk::Panel::Unit, !p.isPanelHidden(vsk::Panel::Unit)); return;
    case 400: p.setPanelHidden(vsk::Panel::Hex, !p.isPanelHidden(vsk::Panel::Hex)); return;
    case 450: p.setPanelHidden(vsk::Panel::Attack, !p.isPanelHidden(vsk::Panel::Attack)); return;
    case 600: p.setPanelHidden(vsk::Panel::Diplomacy, !p.isPanelHidden(vsk::Panel::Diplomacy)); return;
    case 1070: p.togglePanelButtons(); return;
    default: return;
  }
}
