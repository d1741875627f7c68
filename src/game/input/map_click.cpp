// A left click of the human player on the map: the hex is selected and the
// map-action mode decides what the click does.
#include <list>
#include <string>

#include "core/fatal.h"
#include "core/format.h"
#include "core/delays.h"
#include "core/textbase.h"
#include "framework/random.h"
#include "game/actions.h"
#include "world/hex_geometry.h"
#include "framework/settings.h"
#include "game/gra.h"
#include "game/input/map_actions.h"
#include "platform/presentation.h"
#include "units/attack_plan.h"
#include "units/combat_result.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/sea_graph.h"

namespace {

using namespace map_action;

constexpr std::uint32_t kMarkedMask = 0x1FFFC;
constexpr std::uint32_t kSelectionMark = 0x1;
constexpr std::uint32_t kAllButSelection = ~kSelectionMark;
constexpr std::uint32_t kAllButSelectionAndZone = ~(kSelectionMark | 0x4000u);
constexpr std::uint32_t kSeaNodeMark = 0x8000;
constexpr std::uint32_t kLandingMark = 0x40;
constexpr std::uint32_t kShoreMark = 0x200;
constexpr int kTextBoxLayout = 684;
constexpr int kFleetsDialog = 550;
// Two clicks closer than this are one double click.
constexpr double kDoubleClickSeconds = 0.5;
constexpr int kUnitsDialog = 480;

void playerAction(const std::wstring& text) { vsk::logLine(L"Player action: " + text); }

std::wstring clickText(const char* key) { return textBase().getText(key); }

bool atWar(int a, int b) {
  const cCountry* c = gGra ? gGra->getCountry(a) : nullptr;
  return c && c->isAtWarWith(b);
}

// The port a click in a convoy pick names: the port's own hex, or the water
// hex beside it where its ships lie; null elsewhere.
const sWezelGrafuMorz* clickedPort(const cGra& game, int column, int row) {
  for (const sWezelGrafuMorz& n : game.seaGraph.nodes())
    if (n.isPort() && ((n.mainX == column && n.mainY == row) || (n.playerUnitX == column && n.playerUnitY == row)))
      return &n;
  return nullptr;
}

bool portMarked(const cMap& map, const sWezelGrafuMorz& port) {
  return map.isInside(port.mainX, port.mainY) && (map.getHex(port.mainX, port.mainY)->marks & kSeaNodeMark) != 0;
}

// What one click sees and how it ends.
struct Click {
  cGra& game;
  cTemp& temp;
  cMap& map;
  int column, row;
  cHex* hex;
  cCountry* country;  // the current country
  cHex* selectedHex;  // before the click
  cUnit* selectedUnit;
  bool marked;
  vsk::Presentation::DialogSelection dialog;
  bool oneFleet = false;
  // In a convoy's port pick: the port the click names (its own hex or its
  // ships' water hex), and whether it was marked before the click.
  const sWezelGrafuMorz* port = nullptr;
  bool portMarked = false;
  // The hex of the unit selected before the click: an action that may
  // destroy the unit reselects this hex and reads the selection afresh.
  int unitX = -1, unitY = -1;

  // The click ends keeping the mode.
  bool keepMode = false;

  void refreshUnitPanel() { vsk::presentation().refreshPanel(vsk::Panel::Unit); }
  void refreshAttackPanel() { vsk::presentation().refreshPanel(vsk::Panel::Attack); }
  // A new plan shows its odds: the attack panel opens by itself where the
  // panels do ("Gameplay/AutoShowingPanels").
  void showNewPlan() {
    refreshAttackPanel();
    if (vsk::settings().autoShowingPanels) vsk::presentation().setPanelHidden(vsk::Panel::Attack, false);
  }
  // The plan ended (fired, cancelled, its last attacker taken out): the
  // panel has nothing left to show and closes, where it stayed with every
  // field "-".
  void endPlan() {
    actions::clearAttackPlan(temp);
    refreshAttackPanel();
    vsk::presentation().setPanelHidden(vsk::Panel::Attack, true);
  }

  // The first ship of the fleets dialog's selection when one fleet is
  // selected.
  cJednostkaMorska* selectedShip() const { return oneFleet && !dialog.ships.empty() ? dialog.ships.front() : nullptr; }
  cFleet* selectedFleet() const { return oneFleet ? getFleetClamped(dialog.fleets, 0) : nullptr; }

  // Selects the acting unit's hex again. The unit may have been destroyed by
  // its own action: what stands there now is the selection, and the
  // pointer from before the click is never read again.
  void reselectUnitHex() {
    if (map.isInside(unitX, unitY)) temp.selectHex(unitX, unitY);
    selectedUnit = temp.selectedUnit;
    selectedHex = temp.selectedHex;
  }
  cJednostkaLotnicza* reselectedAir() const { return dynamic_cast<cJednostkaLotnicza*>(temp.selectedUnit); }
  // The selected unit left its hex by its own order (a rebase, a strategic
  // move, an airborne drop): the selection, its frame, the panels and the
  // status line follow it to the hex where it stands now.
  void followUnit(const cUnit& unit) {
    if (map.isInside(unit.hexX, unit.hexY)) temp.selectHex(unit.hexX, unit.hexY);
    selectedUnit = temp.selectedUnit;
    selectedHex = temp.selectedHex;
  }

  // Who strikes or fights from the air: the air unit of the current
  // country the player selected on the map, else the ship of the one fleet
  // the fleets dialog picks for (a carrier's strike).
  cUnit* airAttacker() const {
    auto* air = dynamic_cast<cJednostkaLotnicza*>(selectedUnit);
    if (air && country && air->countryId == country->id) return air;
    return selectedShip();
  }

  // The result box; without one the fleets dialog shows the ship's fight.
  void showCombatResult(const sCombatResultInfo& result, bool byShip) {
    const float delay = getDelay(kDelayHumanCombatResult);
    if (delay != 0.0f)
      vsk::presentation().showCombatResult(result, delay);
    else if (byShip)
      vsk::presentation().refreshDialog(kFleetsDialog);
  }
};

// Undo record of a rebase: the unit, its action points and hex, no hexes.
void recordRebase(cTemp& t, cJednostkaLotnicza& air) {
  t.undo.unit = &air;
  t.undo.actionPoints = air.actionPoints;
  t.undo.hexX = air.hexX;
  t.undo.hexY = air.hexY;
  t.undo.hexes.clear();
}

// Reconnaissance of the clicked hex by the selected air unit or by a carrier
// of the one selected fleet; the click goes on afterwards.
void reconAction(Click& c) {
  c.map.clearMarks(kAllButSelectionAndZone, true);
  sCombatResultInfo result;
  const bool unitSelected = c.selectedUnit != nullptr;
  if (unitSelected && !c.oneFleet) {
    if (auto* air = dynamic_cast<cJednostkaLotnicza*>(c.selectedUnit)) actions::reconByAir(c.game, *air, c.hex, &result);
    c.reselectUnitHex();
  } else if (!unitSelected && c.oneFleet) {
    if (cFleet* fleet = c.selectedFleet()) actions::reconByShip(c.game, *fleet, c.hex);
    vsk::presentation().refreshDialog(kFleetsDialog);
  }
  c.refreshUnitPanel();
}

// The air strike of mode 8; true when the click is over.
bool airStrikeAction(Click& c) {
  cUnit* attacker = c.airAttacker();
  if (!attacker || !actions::strikeHex(c.game, *attacker, c.hex, nullptr, actions::Mode::kTest)) return false;
  const bool byShip = attacker->isNaval();
  // Read before the strike, which may cost the attacker its life.
  const std::wstring attackerName = attacker->name;
  const bool noUnitThere = c.hex->isLand() && !c.hex->unit;
  c.map.clearMarks(kAllButSelectionAndZone, true);
  sCombatResultInfo result;
  actions::strikeHex(c.game, *attacker, c.hex, &result);
  // The bomber stays ready for its next strike: the second click of a double
  // click is no second strike.
  vsk::presentation().holdMapClicks(kDoubleClickSeconds);
  c.showCombatResult(result, byShip);
  if (!byShip) c.reselectUnitHex();
  c.refreshUnitPanel();
  // A strike that found no unit and hit neither the city nor the port says
  // so where the hex's description would stand.
  using Flag = sCombatResultInfo::Flag;
  if (noUnitThere && !result.flag(Flag::kInterceptionFought) && !result.flag(Flag::kCityHit) &&
      !result.flag(Flag::kPortHit) && !result.flag(Flag::kNavalUnitsHit))
    c.temp.setStatusText(vsk::format(clickText("air_strike_hit_nothing_%s_%s"), attackerName,
                                     c.hex->city ? c.hex->city->name : vsk::format("(%i, %i)", c.column, c.row)));
  if (!byShip)
    if (cJednostkaLotnicza* air = c.reselectedAir(); air && air->canBombard(nullptr)) {
      air->markBombardmentTargets(true);
      c.keepMode = true;
    }
  return true;
}

// The air fight of mode 9: the air unit on the clicked hex defends.
bool airFightAction(Click& c) {
  auto* defender = dynamic_cast<cJednostkaLotnicza*>(c.hex->unit);
  cUnit* attacker = c.airAttacker();
  sCombatResultInfo result;
  if (!defender || !attacker ||
      !actions::fightInTheAir(c.game, *defender, *attacker, c.hex, result, actions::Mode::kTest))
    return false;
  const bool byShip = attacker->isNaval();
  c.map.clearMarks(kAllButSelection, true);
  actions::fightInTheAir(c.game, *defender, *attacker, c.hex, result);
  vsk::presentation().holdMapClicks(kDoubleClickSeconds);  // as for a strike
  c.showCombatResult(result, byShip);
  if (!byShip) c.reselectUnitHex();
  c.refreshUnitPanel();
  if (!byShip)
    if (cJednostkaLotnicza* air = c.reselectedAir(); air && air->canAirFight(nullptr)) {
      air->markAirFightTargets(true);
      c.keepMode = true;
    }
  return true;
}

// The drop of mode 6 by the selected airborne unit; true when the click is
// over.
bool airborneAction(Click& c) {
  auto* land = dynamic_cast<cJednostkaLadowa*>(c.selectedUnit);
  if (!land || !actions::drop(c.game, *land, c.column, c.row, actions::Actor::kPlayer, actions::Mode::kTest)) return false;
  // Read before the drop, which may cost the unit its life.
  const std::wstring name = land->name;
  playerAction(vsk::format("Airborne assault / %s on (%i, %i)", name, c.column, c.row));
  std::wstring message;
  bool landed = false;
  actions::drop(c.game, *land, c.column, c.row, actions::Actor::kPlayer, actions::Mode::kExecute, &message, &landed);
  c.refreshUnitPanel();
  vsk::presentation().showTextDialog(message, vsk::format(clickText("airborne_assault_title_unit%s"), name),
                                     kTextBoxLayout);
  c.map.clearMarks(kAllButSelection, true);
  if (landed) c.followUnit(*land);
  return true;
}

// The nuclear strike of mode 10 on the clicked hex; true when the click is
// over.
bool nuclearAction(Click& c, cJednostkaLotnicza& bomber) {
  if (!actions::nuclearStrike(c.game, bomber, c.hex, nullptr, actions::Mode::kTest)) return false;
  playerAction(vsk::format("Nuclear bombardment / %s on (%i, %i)", bomber.name, c.column, c.row));
  sCombatResultInfo result;
  actions::nuclearStrike(c.game, bomber, c.hex, &result);
  c.refreshUnitPanel();
  const float delay = getDelay(kDelayHumanCombatResult);
  if (delay != 0.0f) vsk::presentation().showCombatResult(result, delay);
  c.map.clearMarks(kAllButSelection, true);
  c.reselectUnitHex();
  c.refreshUnitPanel();
  return true;
}

// The rebase of mode 12 onto the clicked hex; true when the click is over.
bool rebaseAction(Click& c, cJednostkaLotnicza& air) {
  if (!actions::rebaseAtOnce(c.game, air, c.column, c.row, actions::Mode::kTest)) return false;
  playerAction(vsk::format("Rebase / %s from (%i, %i) to (%i, %i)", air.name,
                           c.selectedHex ? c.selectedHex->x : c.unitX, c.selectedHex ? c.selectedHex->y : c.unitY,
                           c.column, c.row));
  recordRebase(c.temp, air);
  actions::rebaseAtOnce(c.game, air, c.column, c.row);
  c.map.clearMarks(kAllButSelection, true);
  c.followUnit(air);
  c.refreshUnitPanel();
  return true;
}

// Marked-hex actions; true when the click is over.
bool markedHexAction(Click& c) {
  cTemp& t = c.temp;
  auto* unit = dynamic_cast<cJednostka*>(c.selectedUnit);
  auto* selectedAir = dynamic_cast<cJednostkaLotnicza*>(c.selectedUnit);
  switch (t.mapActionMode) {
    case kRecon:
      if (!c.selectedUnit && !c.oneFleet) return false;
      reconAction(c);
      return false;
    case kAirborne:
      return airborneAction(c);
    case kAirStrike:
      if (!c.selectedUnit && !c.oneFleet) return false;
      return airStrikeAction(c);
    case kAirFight:
      if (!c.selectedUnit) return false;
      return airFightAction(c);
    case kNuclear:
      return selectedAir && nuclearAction(c, *selectedAir);
    case kRebase:
      return selectedAir && rebaseAction(c, *selectedAir);
    case kRebasePreview:
      if (!unit) return false;
      c.map.clearMarks(kAllButSelection, true);
      if (vsk::presentation().shiftHeld()) {
        if (selectedAir) c.map.markHexesInRange(*selectedAir, *c.hex);
        c.keepMode = true;
      } else if (selectedAir && actions::rebaseAtOnce(c.game, *selectedAir, c.column, c.row, actions::Mode::kTest)) {
        recordRebase(t, *selectedAir);
        actions::rebaseAtOnce(c.game, *selectedAir, c.column, c.row);
        c.followUnit(*selectedAir);
      }
      return true;
    case kSplit: {
      if (!unit || !c.selectedHex) return false;
      playerAction(vsk::format("Split unit / %s from (%i, %i) to new unit on (%i, %i)", unit->name, unit->hexX,
                               unit->hexY, c.column, c.row));
      // The order the split dialog left for this unit; a split refused (the
      // order is another unit's, the unit acted meanwhile) changes nothing.
      const sSplitOrder* order = t.splitUnit == unit ? &t.splitOrder : nullptr;
      const actions::Result split = actions::split(c.game, *unit, order, c.hex);
      if (!split) t.setStatusText(textBase().getText(split.key()));
      t.splitUnit = nullptr;
      c.map.clearMarks(kAllButSelection, true);
      c.refreshUnitPanel();
      return true;
    }
    case kMerge: {
      if (!unit) return false;
      auto* target = dynamic_cast<cJednostka*>(c.hex->unit);
      playerAction(vsk::format("Merge unit / %s from (%i, %i) into unit on (%i, %i)", unit->name, unit->hexX,
                               unit->hexY, c.column, c.row));
      const actions::Result merge = actions::merge(c.game, *unit, target);
      if (!merge) t.setStatusText(textBase().getText(merge.key()));
      c.map.clearMarks(kAllButSelection, true);
      c.refreshUnitPanel();
      return true;
    }
    case kMove: {
      if (!unit || t.attackPlan || !c.selectedHex) return false;
      playerAction(vsk::format("Move / %s from (%i, %i) to (%i, %i)", unit->name, unit->hexX, unit->hexY, c.column,
                               c.row));
      actions::startMove(t, *unit, *c.selectedHex, c.column, c.row);
      c.game.setGameState(game_state::kHumanMove);
      c.keepMode = true;  // the animation ends the action
      return true;
    }
    default:
      return false;
  }
}

// A click on the open assault plan's defender fires the assault; a plan the
// battle refuses ends, the status line saying why.
bool fireAssault(Click& c) {
  playerAction(L"Executing assault ");
  sCombatResultInfo result;
  const actions::Result fired = actions::attack(c.game, result);
  c.endPlan();
  if (!fired) {
    c.temp.setStatusText(clickText(fired.key()));
    return true;
  }
  const float delay = getDelay(kDelayHumanCombatResult);
  if (delay != 0.0f) vsk::presentation().showCombatResult(result, delay);
  return true;
}

// A click while an assault plan is open: on its defender it fires, on an own
// land unit the plan takes or lets go it joins or leaves, anywhere else it
// cancels the plan.
bool assaultPlanClick(Click& c, sAttackPlan& plan) {
  if (c.hex->unit && c.hex->unit == plan.defender) return fireAssault(c);
  auto* own = dynamic_cast<cJednostkaLadowa*>(c.hex->unit);
  if (own && actions::toggleAttacker(c.game, *own, actions::Mode::kTest)) {
    bool held = false;
    for (const cJednostka* a : plan.attackers) held = held || a == own;
    bool ended = false;
    actions::toggleAttacker(c.game, *own, actions::Mode::kExecute, &ended);
    if (ended) {
      playerAction(L"Last unit removed from assault plan / assault plan canceled");
      c.endPlan();
      return true;
    }
    playerAction(held ? L"Unit removed from assault" : L"Unit added to assault plan");
    c.refreshAttackPanel();
    c.keepMode = true;
    return true;
  }
  playerAction(L"assault plan canceled");
  c.endPlan();
  return true;
}

// Opens an assault plan against the defender at (x, y) with its one
// attacker; false (nothing done) when the attacker may not join.
bool openAssaultPlan(Click& c, cUnit& defender, int x, int y, cJednostka& attacker) {
  if (!actions::openAttack(c.game, defender, x, y, attacker, actions::Mode::kTest)) return false;
  playerAction(L"new assault plan created");
  actions::openAttack(c.game, defender, x, y, attacker);
  c.showNewPlan();
  c.temp.mapActionMode = kPlan;
  c.keepMode = true;
  return true;
}

// With a unit selected and no plan open, a new assault plan: an enemy
// selected (not yet attacked this turn), then an own land unit beside it
// clicked; or an own land unit selected, then an enemy beside it clicked.
// The attack's own test says who may join.
bool newAssaultPlanClick(Click& c) {
  auto* selected = dynamic_cast<cJednostka*>(c.selectedUnit);
  if (!selected || c.temp.attackPlan || !c.selectedHex || !c.country) return false;
  // Enemy first, then an own neighbour.
  auto* clicked = dynamic_cast<cJednostkaLadowa*>(c.hex->unit);
  if (atWar(selected->countryId, c.country->id) && !selected->wasAttacked && clicked &&
      openAssaultPlan(c, *selected, selected->hexX, selected->hexY, *clicked))
    return true;
  // Own first, then an adjacent enemy.
  if (c.hex->unit && openAssaultPlan(c, *c.hex->unit, c.column, c.row, *selected)) return true;
  return false;
}

// A click on a unit with no plan open and no marked hex of a map mode taken:
// with Shift, the selected land unit swaps with it; an own unit is selected;
// any other's move range is cleared.
bool unitOnHexClick(Click& c) {
  cTemp& t = c.temp;
  cUnit* there = c.hex->unit;
  if (!there || t.attackPlan || (t.mapActionMode != kNone && c.marked)) return false;
  auto* clickedLand = dynamic_cast<cJednostkaLadowa*>(there);
  auto* selectedLand = dynamic_cast<cJednostkaLadowa*>(c.selectedUnit);
  if (vsk::presentation().shiftHeld() && selectedLand && clickedLand &&
      actions::swap(c.game, *selectedLand, *clickedLand)) {
    clickedLand->clearReachableHexes();
    actions::deselect(t);
    return true;
  }
  if (c.country && there->countryId == c.country->id) {
    c.game.enterOwnUnitMode(*there);
    c.keepMode = true;
    return true;
  }
  if (auto* j = dynamic_cast<cJednostka*>(there)) j->clearReachableHexes();
  return true;
}

// The attack plan and the clicks on units; true when the click is over.
bool planAndUnitClick(Click& c) {
  if (c.temp.mapActionMode == kPlan && c.temp.attackPlan) return assaultPlanClick(c, *c.temp.attackPlan);
  return newAssaultPlanClick(c) || unitOnHexClick(c);
}

// Mode 16: the selected ship unloads its cargo on a friendly hex, or lands
// it on a landing hex against the chance of a failed landing.
void unloadAction(Click& c) {
  auto& p = vsk::presentation();
  cJednostkaMorska* ship = c.selectedShip();
  if (!ship) return;
  if (!c.marked) {
    p.refreshDialog(kFleetsDialog);
    actions::deselect(c.temp);
    return;
  }
  c.map.clearMarks(kLandingMark, false);
  cFleet* fleet = ship->fleet;
  sWezelGrafuMorz* node = fleet ? fleet->getSeaNode() : nullptr;
  cJednostkaLadowa* cargo = ship->carriedUnit;
  if (!node || !cargo) {
    p.refreshDialog(kFleetsDialog);
    actions::deselect(c.temp);
    return;
  }
  const int nodeId = node->id;
  const bool nodeIsPort = c.map.isInside(node->mainX, node->mainY) && c.map.getHex(node->mainX, node->mainY)->city;
  const bool landingHex = c.hex->seaNodeId != 0 && c.hex->coastal != 0;
  std::wstring failure;
  actions::Result landing;
  if (c.hex->isControlledByFriendOf(ship->countryId) && (nodeIsPort || !landingHex)) {
    actions::unloadOnto(c.game, *ship, c.column, c.row);
  } else if (landingHex) {
    // The ship goes whatever the outcome, and the cargo may fall in the
    // assault: neither is read again. A failed landing says why, and the
    // ship lands nothing more this turn.
    landing = actions::landFromShip(c.game, *cargo, c.column, c.row, actions::Mode::kExecute, &failure);
  }
  if (c.country) actions::seeShipsAt(c.game, nodeId, c.country->id, false);
  p.refreshDialog(kFleetsDialog);
  if (!failure.empty()) p.showTextDialog(failure, clickText("disembark_failed"), kTextBoxLayout);
  actions::deselect(c.temp);
  if (!landing) c.temp.setStatusText(clickText(landing.key()));
}

// Mode 17: the selected fleet's guns fire at the unit on a marked land hex.
void shoreBombardmentAction(Click& c) {
  cFleet* fleet = c.selectedFleet();
  if (!fleet) return;
  if (c.marked && c.hex->isLand()) {
    sCombatResultInfo result;
    const bool hit = actions::bombardShore(c.game, *fleet, c.hex, &result).done();
    c.map.clearMarks(kShoreMark, false);
    if (hit)
      c.showCombatResult(result, true);
    else
      vsk::presentation().showTextDialog(clickText("shore_bombardment_result_message_no_unit_or_missed"),
                                         clickText("shore_bombardment_result_title"), kTextBoxLayout);
  }
  actions::deselect(c.temp);
}

// The pick of a new convoy's ports ends without a convoy: the dialog comes
// back, and the status line says why.
void dropConvoyPick(Click& c, const std::wstring& why) {
  c.map.clearMarks(kSeaNodeMark, false);
  vsk::presentation().pickConvoyPort(0, false);
  actions::deselect(c.temp);
  c.temp.setStatusText(why);
}

// Why a click names no port the pick may take.
std::wstring convoyPickMiss(const Click& c, const sWezelGrafuMorz* port, bool departure) {
  if (!port) return vsk::format(clickText("convoys_pick_dropped_no_port_%i_%i"), c.column, c.row);
  const std::wstring& name = port->name;
  if (!departure && port->id == c.dialog.convoyDepartureNode)
    return vsk::format(clickText("convoys_pick_dropped_same_port_%s"), name);
  return vsk::format(clickText(departure ? "convoys_pick_dropped_departure_%s" : "convoys_pick_dropped_destination_%s"),
                     name);
}

void remainingAction(Click& c) {
  cTemp& t = c.temp;
  auto& p = vsk::presentation();
  switch (t.mapActionMode) {
    case kStrategicMove: {
      auto* unit = dynamic_cast<cJednostka*>(c.selectedUnit);
      if (!c.marked || !unit) return;
      std::wstring why;
      if (!actions::moveStrategically(c.game, *unit, c.column, c.row, actions::Actor::kPlayer, actions::Mode::kExecute,
                                      {}, &why)) {
        t.setStatusText(why);
        return;
      }
      t.clearUndo();
      c.map.clearMarks(kAllButSelection, true);
      c.followUnit(*unit);
      c.refreshUnitPanel();
      return;
    }
    case kDeployLand:
    case kDeployAir:
    case kDeployNaval: {
      if (!c.marked || !c.dialog.unitToDeploy) return;
      if (t.mapActionMode == kDeployNaval) {
        if (auto* ship = dynamic_cast<cJednostkaMorska*>(c.dialog.unitToDeploy))
          actions::deployShip(c.game, *ship, c.hex->seaNodeId, actions::Actor::kPlayer);
      } else if (auto* unit = dynamic_cast<cJednostka*>(c.dialog.unitToDeploy)) {
        actions::deployNear(c.game, *unit, c.column, c.row, actions::Actor::kPlayer);
      }
      t.clearUndo();
      p.refreshDialog(kUnitsDialog);
      if (c.country) c.game.showUnitsReadyIndicator(c.game.countryHasReadyUnits(c.country->id));
      return;
    }
    case kFleetMove: {
      if (c.dialog.fleets.empty()) return;
      // Each selected fleet sails by its own test; the status line says why
      // one stayed.
      actions::Result refused;
      if (c.marked) {
        for (cFleet* f : c.dialog.fleets)
          if (const actions::Result voyage = f ? actions::sail(c.game, *f, c.hex->seaNodeId) : actions::Result{};
              !voyage && refused)
            refused = voyage;
        c.map.clearMarks(kSeaNodeMark, false);
      }
      p.refreshDialog(kFleetsDialog);
      actions::deselect(t);
      if (!refused) t.setStatusText(clickText(refused.key()));
      return;
    }
    case kConvoyDeparture: {
      if (c.dialog.dialogId == 0) return;
      // The port's hex or its ships' water hex picks it; a click beside
      // every marked port ends the pick, saying why.
      const sWezelGrafuMorz* port = c.port;
      if (!port || !c.portMarked) {
        dropConvoyPick(c, convoyPickMiss(c, port, true));
        return;
      }
      p.pickConvoyPort(port->id, true);
      const int countryId = c.dialog.convoyCountryId != 0 ? c.dialog.convoyCountryId : c.country ? c.country->id : 0;
      const cCountry* owner = c.game.getCountry(countryId);
      if (!owner || c.game.getConvoys().markDestinationPorts(*owner, port->id) == 0) {
        dropConvoyPick(c, vsk::format(clickText("convoys_pick_dropped_no_destination_%s"), port->name));
        return;
      }
      t.mapActionMode = kConvoyDestination;
      c.keepMode = true;
      return;
    }
    case kConvoyDestination: {
      if (c.dialog.dialogId == 0) return;
      const sWezelGrafuMorz* port = c.port;
      if (!port || !c.portMarked) {
        dropConvoyPick(c, convoyPickMiss(c, port, false));
        return;
      }
      c.map.clearMarks(kSeaNodeMark, false);
      p.pickConvoyPort(port->id, false);
      actions::deselect(t);
      return;
    }
    case kUnload:
      unloadAction(c);
      return;
    case kShoreBombardment:
      shoreBombardmentAction(c);
      return;
    default:
      return;
  }
}

// Air units move only by rebasing, which the unit panel starts. A click on
// an unmarked hex says why nothing moved: during a rebase the reason the hex
// is no destination (the unit stays selected and the rebase goes on), after
// selecting an air unit that a click inside its range does not move it.
// True when the click ends here.
//
// The status line's reason is the rebase's test of the hex: why the hex is
// no destination, else that the unit cannot rebase now.
std::wstring rebaseClickRefusal(cGra& game, cJednostkaLotnicza& air, const cHex& hex) {
  std::wstring why;
  const actions::Result test = actions::rebaseAtOnce(game, air, hex.x, hex.y, actions::Mode::kTest, &why);
  switch (test.reason) {
    case vsk::Refusal::kRebaseSea:
    case vsk::Refusal::kRebaseOccupied:
    case vsk::Refusal::kRebaseNotFriendly:
    case vsk::Refusal::kRebaseOutOfRange:
      return why;
    default:  // action points spent or too little supply
      return vsk::format(clickText("air_rebase_refused_unit_%s"), air.name);
  }
}

// A refused click: the air unit stays selected with the marks of its mode,
// ready for a click on a hex that is marked, and the status line says why,
// written last so that nothing of the reselection covers it.
void refuseAirClick(Click& c, cJednostkaLotnicza& air, const std::wstring& why) {
  const int mode = c.temp.mapActionMode;
  c.reselectUnitHex();
  if (c.temp.selectedUnit == &air) {
    if (mode == kRebase || mode == kRebasePreview)
      air.markRebaseHexes(true);
    else
      c.game.enterOwnUnitMode(air);
  }
  c.temp.mapActionMode = mode;
  c.refreshUnitPanel();
  c.temp.setStatusText(why);
  c.keepMode = true;
}

bool explainAirClick(Click& c) {
  auto* air = dynamic_cast<cJednostkaLotnicza*>(c.selectedUnit);
  if (!air || c.marked || !c.country || air->countryId != c.country->id) return false;
  if (c.column == air->hexX && c.row == air->hexY) return false;
  const int mode = c.temp.mapActionMode;
  if (mode == kRebase || (mode == kRebasePreview && !vsk::presentation().shiftHeld())) {
    refuseAirClick(c, *air, rebaseClickRefusal(c.game, *air, *c.hex));
    return true;
  }
  // A strike aimed at an enemy beyond the bomber's reach: the player is
  // told, and the strike stays ready for a target in reach.
  const bool enemyThere = (c.hex->unit && c.country->isAtWarWith(c.hex->unit->countryId)) ||
                          (c.hex->city && c.country->isAtWarWith(c.hex->controller));
  if (mode == kAirStrike && enemyThere && vsk::hexDistance(air->hexX, air->hexY, c.column, c.row) > air->getRange()) {
    refuseAirClick(c, *air,
                   vsk::format(clickText(vsk::keyForCount("air_strike_refused_range_%s_%i", air->getRange()).c_str()),
                               air->name, air->getRange()));
    return true;
  }
  if ((mode == kNone || mode == kAirStrike || mode == kAirFight) && !c.hex->unit &&
      vsk::hexDistance(air->hexX, air->hexY, c.column, c.row) <= air->getRange())
    c.temp.setStatusText(vsk::format(clickText("air_unit_moves_by_rebase_%s"), air->name));
  return false;
}

}  // namespace

void cGra::enterOwnUnitMode(cUnit& unit) {
  if (unit.isLand()) {
    temp.mapActionMode = kMove;
    unit.computeMoveRange(false);
    return;
  }
  auto* air = dynamic_cast<cJednostkaLotnicza*>(&unit);
  if (!air || !map) return;
  if (air->type == unit_type::kFighter) {
    temp.mapActionMode = kAirFight;
    air->markAirFightTargets(true);
  } else if (air->type == unit_type::kTacticalBomber || air->type == unit_type::kStrategicBomber) {
    temp.mapActionMode = kAirStrike;
    air->markBombardmentTargets(true);
  }
  if (map->isInside(air->hexX, air->hexY)) map->markHexesInRange(*air, *map->getHex(air->hexX, air->hexY));
}

void cGra::onMapClick(int column, int row) {
  if (!map || !map->isInside(column, row) || getGameState() != game_state::kHumanInput) return;
  Click c{*this, temp, *map, column, row, map->getHex(column, row), temp.currentCountry, temp.selectedHex,
          temp.selectedUnit, false, {}};
  c.marked = (c.hex->marks & kMarkedMask) != 0;
  // Read before the selection clears the marks.
  if (temp.mapActionMode == kConvoyDeparture || temp.mapActionMode == kConvoyDestination) {
    c.port = clickedPort(*this, column, row);
    c.portMarked = c.port && portMarked(*map, *c.port);
  }

  if (temp.mapActionMode == kRebasePreview && temp.selectedHex)
    temp.selectHex(temp.selectedHex->x, temp.selectedHex->y);
  else
    temp.selectHex(column, row);
  if (c.selectedUnit) {
    c.unitX = c.selectedUnit->hexX;
    c.unitY = c.selectedUnit->hexY;
  }
  // A fleets dialog hidden for a pick on the map that the player left for
  // another unit's action closes: it neither acts for the player nor comes
  // back by itself when a box over it closes.
  c.dialog = vsk::presentation().topDialogSelection();
  if (c.dialog.pickAbandoned) {
    vsk::presentation().closeDialog(c.dialog.dialogId);
    c.dialog = vsk::presentation().topDialogSelection();
  }
  c.oneFleet = c.dialog.dialogId == kFleetsDialog && c.dialog.fleets.size() == 1;

  // The pick of a new convoy's ports takes every click: one on a unit, even
  // the player's own, ends the pick with its reason and brings the convoys
  // dialog back, never a unit's action under the hidden dialog.
  const bool convoyPick = temp.mapActionMode == kConvoyDeparture || temp.mapActionMode == kConvoyDestination;
  bool over = !convoyPick && explainAirClick(c);
  if (!over && !convoyPick) over = c.marked && markedHexAction(c);
  if (!over && !convoyPick) over = planAndUnitClick(c);
  if (!over) remainingAction(c);
  if (!c.keepMode) {
    temp.mapActionMode = kNone;
    vsk::presentation().setHoverable(nullptr);
    vsk::presentation().cancelGuiDrag();
  }
  // The click left the dialog's pick for another unit's action.
  if (const vsk::Presentation::DialogSelection after = vsk::presentation().topDialogSelection(); after.pickAbandoned)
    vsk::presentation().closeDialog(after.dialogId);
}
