// The selected hex with its description, and the undo of the last move.
#include <string>

#include "core/fatal.h"
#include "core/format.h"
#include "core/textbase.h"
#include "framework/settings.h"
#include "game/gra.h"
#include "game/temp.h"
#include "platform/presentation.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/map.h"
#include "world/sea_graph.h"

namespace {

constexpr std::uint32_t kMarkSelected = 0x1;
constexpr std::uint32_t kMarkSeaZone = 0x4000;
constexpr int kModeAirStrike = 8;
constexpr int kModeMove = 4;
constexpr int kModeRebase = 12;

std::wstring selectionText(const char* key) { return textBase().getText(key); }

// The place is a city's name first, then the name of a valid sea zone, else "-". The sea wording
// is used only where no city stands, so a sea hex that holds a city takes the land wording with
// weather and fort.
std::wstring describeHex(const cGra& game, const cHex& hex, int column, int row) {
  const std::wstring terrain = selectionText(cHex::terrainKey(hex.terrain));
  std::wstring place = L"-";
  if (hex.city)
    place = hex.city->name;
  else if (hex.isSea() && game.seaGraph.isValidId(hex.seaNodeId))  // a coast's zone is its landing zone
    place = game.seaGraph.node(hex.seaNodeId).name;
  std::wstring text;
  if (hex.isSea() && !hex.city) {
    // Weather is rolled for land hexes only and no fort stands at sea: the
    // line says so rather than giving a "-" and "no fortification".
    text = vsk::format(selectionText("hex_desc_sea_%d|%d,_%s,_%s"), column, row, terrain, place);
  } else {
    std::wstring weather = L"-";
    // A weather without a key yields null and leaves the "-" in place.
    if (const char* key = cHex::weatherKey(hex.weather)) weather = selectionText(key);
    const std::wstring fort = hex.fortLevel > 0 ? vsk::format(selectionText("fortification_%d"), hex.fortLevel)
                                                : selectionText("fortification_no");
    // A hex with no city leaves the place out, where a bare "-" stood.
    text = place == L"-" ? vsk::format(selectionText("hex_desc_%d|%d,_%s,_%s,%s"), column, row, terrain, weather, fort)
                         : vsk::format(selectionText("hex_desc_%d|%d,_%s,_%s,_%s,%s"), column, row, terrain, place,
                                       weather, fort);
  }
  // Caps the status line at 1023 characters, however long the translated texts and names are.
  if (text.size() > 1023) text.resize(1023);
  return text;
}

}  // namespace

// Does nothing until a map with a width exists. The hex itself is used unchecked, so the caller
// passes coordinates on the map, as onMapClick does after isInside. A caller with its own status
// message sets it after this call, which overwrites the line.
void cTemp::selectHex(int column, int row) {
  cGra* game = gGra;
  cMap* map = game ? game->map : nullptr;
  if (!map || map->getWidth() == 0) return;
  auto& p = vsk::presentation();
  cHex* hex = map->getHex(column, row);
  selectedHex = hex;
  p.refreshPanel(vsk::Panel::Hex);
  p.refreshPanel(vsk::Panel::Diplomacy);
  setStatusText(describeHex(*game, *hex, column, row));

  // The old unit is dropped first, so that a sea zone, which assigns none below, ends with no unit
  // selected.
  selectedUnit = nullptr;
  map->clearMarks(0xFFFFFFFFu, true);
  const bool seaZone = hex->isSea() && game->seaGraph.isValidId(hex->seaNodeId);
  if (seaZone) {
    map->markSeaZone(hex->seaNodeId, kMarkSeaZone, false);
  } else {
    // Also reached by a sea hex whose node id is not valid: it is framed and its unit selected
    // like a land hex.
    hex->addMark(kMarkSelected, -1);
    selectedUnit = hex->unit;
  }
  // A sea zone selects no unit: the panel that opened for one closes, as on
  // an empty land hex.
  p.refreshPanel(vsk::Panel::Unit);
  if (vsk::settings().autoShowingPanels) p.setPanelHidden(vsk::Panel::Unit, selectedUnit == nullptr);

  // The fleets dialog opens by itself only over a sea zone with own ships and no dialog already
  // up. Air strike mode is left out, since there the click names a target; the mode tested is the
  // one from before the click.
  if (mapActionMode != kModeAirStrike && hex->isSea() && game->seaGraph.isValidId(hex->seaNodeId) &&
      !p.hasDialogs() && game->seaGraph.node(hex->seaNodeId).countOwnShips() > 0)
    p.showGameDialog(vsk::Presentation::GameDialog::Fleets, hex->seaNodeId, L"");
}

// Works from the single record in undo, which holds the unit, its old hex and action points, and
// the earlier state of each changed hex. A rebase records no hexes, so only the unit itself is put
// back.
void cTemp::undoLastMove(cUnit* unit) {
  if (!undo.unit) {
    vsk::logLine(selectionText("undo_impossible._no_unit_has_moved_yet!"));
    return;
  }
  if (unit != undo.unit) {
    vsk::logLine(selectionText("undo_impossible._only_last_unit_moved_may_undo_its_movement."));
    return;
  }
  vsk::logFormat(selectionText("conducting_undo_movement._hexes_to_change:%i,_start_coords(%i,%i)"),
                           static_cast<int>(undo.hexes.size()), undo.hexX, undo.hexY);
  cMap* map = gGra ? gGra->map : nullptr;
  if (map && map->isInside(undo.hexX, undo.hexY)) {
    // The present hex is emptied only if it still holds this unit, so another unit standing there
    // is not removed.
    if (map->isInside(unit->hexX, unit->hexY) && map->getHex(unit->hexX, unit->hexY)->unit == unit)
      map->getHex(unit->hexX, unit->hexY)->setUnit(nullptr);
    map->getHex(undo.hexX, undo.hexY)->setUnit(unit);
    unit->hexX = undo.hexX;
    unit->hexY = undo.hexY;
  }
  if (auto* j = dynamic_cast<cJednostka*>(unit)) j->setActionPoints(undo.actionPoints);
  if (auto* land = dynamic_cast<cJednostkaLadowa*>(unit)) land->specialMoveUsed = false;
  if (map)
    for (const sUndoHex& e : undo.hexes) {
      if (!map->isInside(e.x, e.y)) continue;
      cHex* hex = map->getHex(e.x, e.y);
      hex->setController(e.previousController);
      // A railroad is put back only where one existed before and none is left now; one still
      // standing is not touched.
      if (e.previousRailroad != 0 && hex->railroad == 0)
        map->setRailroad(e.x, e.y, static_cast<std::uint8_t>(e.previousRailroad));
      hex->railRepairCounter = static_cast<std::uint8_t>(e.previousRepairCounter);
    }
  // Selecting comes before the move range and the mode: selectHex clears the marks and replaces
  // the selected unit.
  selectHex(undo.hexX, undo.hexY);
  unit->computeMoveRange(false);
  mapActionMode = unit->isLand() ? kModeMove : kModeRebase;
  // The record serves once: a second undo finds no unit and logs that none has moved.
  undo.unit = nullptr;
  undo.hexes.clear();
  vsk::presentation().refreshPanel(vsk::Panel::Unit);
}
