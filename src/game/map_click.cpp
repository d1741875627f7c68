// A left click of the human player on the map: the hex is selected and the
// map-action mode decides what the click does.
#include <string>

#include "core/fatal.h"
#include "core/format.h"
#include "core/delays.h"
#include "framework/settings.h"
#include "game/gra.h"
#include "platform/presentation.h"
#include "units/attack_plan.h"
#include "units/combat_result.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/sea_graph.h"

namespace {

// Map-action modes.
enum Mode : int {
  kNone = 0,
  kDeployLand = 1,
  kDeployAir = 2,
  kDeployNaval = 3,
  kMove = 4,
  kStrategicMove = 5,
  kPlan = 7,
  kAirStrike = 8,
  kAirFight = 9,
  kFleetMove = 13,
  kSplit = 20,
  kMerge = 21,
  kRebasePreview = 22,
};

// Bits 2 to 16. The selection bit is outside the mask, so a hex whose marks are just 0x1 does not
// count as marked, while one with 0x4 does.
constexpr std::uint32_t kMarkedMask = 0x1FFFC;
constexpr std::uint32_t kSelectionMark = 0x1;
constexpr std::uint32_t kAllButSelection = ~kSelectionMark;
constexpr int kFleetsDialog = 550;
constexpr int kUnitsDialog = 480;

void playerAction(const std::wstring& text) { vsk::logLine(L"Player action: " + text); }

// Asks country a about b, and answers false when there is no game or no country a.
bool atWar(int a, int b) {
  const cCountry* c = gGra ? gGra->getCountry(a) : nullptr;
  return c && c->isAtWarWith(b);
}

// What one click sees and how it ends.
struct Click {
  cGra& game;
  cTemp& temp;
  cMap& map;
  int column, row;
  cHex* hex;
  cCountry* country;  // the current country
  // Still the hex the player acted from, because onMapClick fills this in before it moves the
  // selection; split, move and new assault plans depend on it.
  cHex* selectedHex;  // before the click
  cUnit* selectedUnit;
  bool marked;
  vsk::Presentation::DialogSelection dialog;
  bool oneFleet = false;

  // The click ends keeping the mode.
  bool keepMode = false;

  void refreshUnitPanel() { vsk::presentation().refreshPanel(vsk::Panel::Unit); }
  void refreshAttackPanel() { vsk::presentation().refreshPanel(vsk::Panel::Attack); }
};

// Marked-hex actions; true when the click is over.
bool markedHexAction(Click& c) {
  cTemp& t = c.temp;
  // Null when nothing was selected or the selected unit is of another kind, so each case tests it
  // and returns false to pass the click on to planAndUnitClick.
  auto* unit = dynamic_cast<cJednostka*>(c.selectedUnit);
  switch (t.mapActionMode) {
    case kRebasePreview:
      if (!unit) return false;
      c.map.clearMarks(kAllButSelection, true);
      // With shift held the preview goes on: the range is drawn again from the clicked hex and the
      // mode stays for another click. Without shift the preview ends.
      if (vsk::presentation().shiftHeld()) {
        if (auto* air = dynamic_cast<cJednostkaLotnicza*>(unit)) c.map.markHexesInRange(*air, *c.hex);
        c.keepMode = true;
      }
      return true;
    case kSplit:
      if (!unit || !c.selectedHex) return false;
      playerAction(vsk::format("Split unit / %s from (%i, %i) to new unit on (%i, %i)", unit->name, unit->hexX,
                               unit->hexY, c.column, c.row));
      unit->split(c.column, c.row);
      c.map.clearMarks(kAllButSelection, true);
      c.refreshUnitPanel();
      return true;
    case kMerge: {
      if (!unit) return false;
      auto* target = dynamic_cast<cJednostka*>(c.hex->unit);
      playerAction(vsk::format("Merge unit / %s from (%i, %i) into unit on (%i, %i)", unit->name, unit->hexX,
                               unit->hexY, c.column, c.row));
      // Without a unit of the right kind on the hex nothing is merged, yet the click still counts
      // as used and the mode ends.
      if (target) unit->mergeInto(target);
      c.map.clearMarks(kAllButSelection, true);
      c.refreshUnitPanel();
      return true;
    }
    case kMove: {
      // With an assault plan open a marked hex is no move target; the click goes on to
      // planAndUnitClick, which changes, carries out or cancels the plan.
      if (!unit || t.attackPlan || !c.selectedHex) return false;
      playerAction(vsk::format("Move / %s from (%i, %i) to (%i, %i)", unit->name, unit->hexX, unit->hexY, c.column,
                               c.row));
      t.findPath(unit, c.column, c.row);
      // A land unit gives up its trench bonus by moving; the strategic move in remainingAction
      // does the same.
      if (auto* land = dynamic_cast<cJednostkaLadowa*>(unit)) land->trenchBonusMultiplier = 0;
      // The old hex is emptied only if it still points at this unit, so another unit recorded
      // there is not lost.
      if (c.selectedHex->unit == unit) c.selectedHex->unit = nullptr;
      // Leaving the human input state makes onMapClick ignore further clicks until the state
      // changes back.
      c.game.setGameState(game_state::kHumanMove);
      c.keepMode = true;  // the animation ends the action
      return true;
    }
    default:
      return false;
  }
}

// The attack plan and the clicks on units; true when the click is over.
bool planAndUnitClick(Click& c) {
  cTemp& t = c.temp;
  sAttackPlan* plan = t.attackPlan;
  // While a plan is open a click has three outcomes: on the defender it starts the battle, on a
  // ready own land unit next to the target it adds or removes that unit, and anywhere else it
  // cancels the plan.
  if (t.mapActionMode == kPlan && plan) {
    if (c.hex->unit && c.hex->unit == plan->defender) {
      playerAction(L"Executing assault ");
      sCombatResultInfo result;
      // The battle must be resolved before clearAttackPlan, as plan comes from the state being
      // cleared; result is a local copy that can still be shown afterwards.
      if (!plan->resolveLandBattle(result))
        vsk::fatalError(L"ERROR: while executing assault! no pointer to att. or_def.?", 1);
      t.clearAttackPlan();
      c.refreshAttackPanel();
      const float delay = getDelay(kDelayHumanCombatResult);
      if (delay != 0.0f) vsk::presentation().showCombatResult(result, delay);
      return true;
    }
    // The direction is taken from the target hex to the clicked one. 0 means not adjacent, and
    // other values pick the attacker slot one lower: direction 3 uses attackers[2].
    const int d = cMap::getAdjacentDirection(plan->targetX, plan->targetY, c.column, c.row);
    auto* own = dynamic_cast<cJednostkaLadowa*>(c.hex->unit);
    if (d != 0 && own && c.country && own->countryId == c.country->id && own->actionPoints > 0 && !own->attacked) {
      cJednostka*& slot = plan->attackers[d - 1];
      bool held = false;
      // All slots are searched, not just the one for this direction, so that a unit can't be
      // entered twice.
      for (cJednostka* a : plan->attackers) held = held || a == own;
      if (held) {
        for (cJednostka*& a : plan->attackers)
          if (a == own) a = nullptr;
        bool anyLeft = false;
        for (const cJednostka* a : plan->attackers) anyLeft = anyLeft || a != nullptr;
        // A plan needs at least one attacker. Removing the last one drops the plan, and since
        // keepMode stays false the planning mode ends too.
        if (!anyLeft) {
          playerAction(L"Last unit removed from assault plan / assault plan canceled");
          t.clearAttackPlan();
          c.refreshAttackPanel();
          return true;
        }
        playerAction(L"Unit removed from assault");
      } else {
        slot = own;
        playerAction(L"Unit added to assault plan");
      }
      // Both the adding and the removing path arrive here with at least one attacker left in the
      // plan.
      t.checkAttackPlan();
      c.refreshAttackPanel();
      c.keepMode = true;
      return true;
    }
    // This also covers an own unit beside the target that has no action points or has attacked
    // already. The click is used up by the cancelling and does not go on to act on that unit.
    playerAction(L"assault plan canceled");
    t.clearAttackPlan();
    c.refreshAttackPanel();
    return true;
  }

  auto* selected = dynamic_cast<cJednostka*>(c.selectedUnit);
  if (selected && !t.attackPlan && c.selectedHex && c.country) {
    auto* clicked = dynamic_cast<cJednostkaLadowa*>(c.hex->unit);
    // Enemy first, then an own neighbour.
    if (atWar(selected->countryId, c.country->id) && !selected->wasAttacked && clicked &&
        clicked->countryId == c.country->id && clicked->actionPoints > 0 && !clicked->attacked) {
      // The selected enemy is the defender here, so the direction runs from its hex to the clicked
      // attacker, matching the slots used when the plan is changed later.
      const int d = cMap::getAdjacentDirection(selected->hexX, selected->hexY, c.column, c.row);
      if (d != 0) {
        playerAction(L"new assault plan created");
        cJednostka* attackers[sAttackPlan::kSlots] = {};
        attackers[d - 1] = clicked;
        t.setAttackPlan(selected, selected->hexX, selected->hexY, attackers);
        c.refreshAttackPanel();
        // Together with keepMode this sends the next click to the plan branch at the top of the
        // function.
        t.mapActionMode = kPlan;
        c.keepMode = true;
        return true;
      }
    }
    // Own first, then an adjacent enemy.
    auto* enemy = dynamic_cast<cJednostka*>(c.hex->unit);
    if (selected->isLand() && selected->countryId == c.country->id && selected->actionPoints > 0 && enemy &&
        atWar(enemy->countryId, selected->countryId)) {
      // The roles are reversed: the clicked hex holds the defender, so it comes first and the slot
      // is again counted from the target.
      const int d = cMap::getAdjacentDirection(c.column, c.row, selected->hexX, selected->hexY);
      if (d != 0) {
        playerAction(L"new assault plan created");
        cJednostka* attackers[sAttackPlan::kSlots] = {};
        attackers[d - 1] = selected;
        t.setAttackPlan(enemy, c.column, c.row, attackers);
        c.refreshAttackPanel();
        t.mapActionMode = kPlan;
        c.keepMode = true;
        return true;
      }
    }
  }

  cUnit* there = c.hex->unit;
  // A marked hex in an active mode is left to remainingAction even when a unit stands on it, so a
  // deployment or fleet order there is not taken for a click on that unit.
  if (there && !t.attackPlan && (t.mapActionMode == kNone || !c.marked)) {
    auto* clickedLand = dynamic_cast<cJednostkaLadowa*>(there);
    auto* selectedLand = dynamic_cast<cJednostkaLadowa*>(c.selectedUnit);
    if (vsk::presentation().shiftHeld() && selectedLand && clickedLand && selectedLand->canSwapWith(clickedLand)) {
      selectedLand->swapPositionWith(clickedLand);
      clickedLand->clearReachableHexes();
      t.deselectUnit();
      return true;
    }
    if (c.country && there->countryId == c.country->id) {
      // Clicking an own unit picks the mode for the next click from its type: land units move,
      // fighters seek air fights, and the two bomber types strike. Other air units get their range
      // marked but leave the mode as it was.
      if (there->isLand()) {
        t.mapActionMode = kMove;
        there->computeMoveRange(false);
        c.keepMode = true;
      } else if (auto* air = dynamic_cast<cJednostkaLotnicza*>(there)) {
        if (air->type == unit_type::kFighter) {
          t.mapActionMode = kAirFight;
          air->markAirFightTargets(true);
        } else if (air->type == unit_type::kTacticalBomber || air->type == unit_type::kStrategicBomber) {
          t.mapActionMode = kAirStrike;
          air->markBombardmentTargets(true);
        }
        c.map.markHexesInRange(*air, *c.hex);
        c.keepMode = true;
      } else {
        // Units that are neither land nor air keep whatever mode was set.
        c.keepMode = true;
      }
      return true;
    }
    // A unit of another country starts no action: the click ends and the mode returns to kNone.
    if (auto* j = dynamic_cast<cJednostka*>(there)) j->clearReachableHexes();
    return true;
  }
  return false;
}

// Handles the modes whose target need not hold a unit. It never sets keepMode, so one click ends
// the mode even when a case returns early, such as a deployment clicked on an unmarked hex.
void remainingAction(Click& c) {
  cTemp& t = c.temp;
  auto& p = vsk::presentation();
  switch (t.mapActionMode) {
    case kStrategicMove:
      if (!c.marked || !c.selectedUnit) return;
      if (auto* land = dynamic_cast<cJednostkaLadowa*>(c.selectedUnit)) land->trenchBonusMultiplier = 0;
      c.selectedUnit->moveStrategically(c.column, c.row);
      c.refreshUnitPanel();
      t.clearUndo();
      c.map.clearMarks(kAllButSelection, true);
      return;
    case kDeployLand:
    case kDeployAir:
    case kDeployNaval: {
      if (!c.marked || !c.dialog.unitToDeploy) return;
      // Ships are placed on the sea node of the hex, other units by its column and row.
      if (t.mapActionMode == kDeployNaval) {
        auto* ship = dynamic_cast<cJednostkaMorska*>(c.dialog.unitToDeploy);
        if (ship && c.game.seaGraph.isValidId(c.hex->seaNodeId))
          ship->deployToSeaNode(c.hex->seaNodeId);
      } else if (auto* unit = dynamic_cast<cJednostka*>(c.dialog.unitToDeploy)) {
        unit->visibility = 6;
        unit->deployNearCity(c.column, c.row);
      }
      t.clearUndo();
      p.refreshDialog(kUnitsDialog);
      // Counted again after the deployment, since the unit just placed may have been the last one
      // ready.
      if (c.country) c.game.showUnitsReadyIndicator(c.game.countryHasReadyUnits(c.country->id));
      return;
    }
    case kFleetMove:
      if (c.dialog.fleets.empty()) return;
      // Every selected fleet is sent to the same sea node. On an unsuitable hex none moves, but
      // the dialog is still refreshed and the unit deselected.
      if (c.marked && c.game.seaGraph.isValidId(c.hex->seaNodeId)) {
        for (cFleet* f : c.dialog.fleets)
          if (f) f->moveTo(c.hex->seaNodeId);
        c.map.clearMarks(0x8000, false);
      }
      p.refreshDialog(kFleetsDialog);
      t.deselectUnit();
      return;
    default:
      return;
  }
}

}  // namespace

void cGra::onMapClick(int column, int row) {
  if (!map || !map->isInside(column, row) || getGameState() != game_state::kHumanInput) return;
  // The selection is copied here, before selectHex below can replace it in temp.
  Click c{*this, temp, *map, column, row, map->getHex(column, row), temp.currentCountry, temp.selectedHex,
          temp.selectedUnit, false, {}};
  c.marked = (c.hex->marks & kMarkedMask) != 0;

  // During a rebase preview the selection stays on the hex chosen earlier, so the clicked hex
  // serves only as the point the range is drawn from.
  if (temp.mapActionMode == kRebasePreview && temp.selectedHex)
    temp.selectHex(temp.selectedHex->x, temp.selectedHex->y);
  else
    temp.selectHex(column, row);
  c.dialog = vsk::presentation().topDialogSelection();
  c.oneFleet = c.dialog.dialogId == kFleetsDialog && c.dialog.fleets.size() == 1;

  // The three handlers run in a fixed order, and the first to return true stops the rest. Marked
  // hexes come first so that a move or merge target is not treated as an ordinary click on a unit.
  bool over = c.marked && markedHexAction(c);
  if (!over) over = planAndUnitClick(c);
  if (!over) remainingAction(c);
  // A click ends the mode unless a handler asked to keep it, so a new branch that expects a
  // follow-up click must set keepMode.
  if (!c.keepMode) temp.mapActionMode = kNone;
}
