/*
 * Runs a dialog listing one country's units, split into land, air and naval tabs and into units on
 * the map and units waiting in the reserve. The list mode, the type filters, the auto-centre flag
 * and the selected unit live in the shared dialog state; the chosen type tab is read from its
 * control. Tab and check box events change one of these and call fillList, which rebuilds the rows
 * and hands over to selectUnit to pick a row and set the action button. That button either selects
 * the unit on the map and closes the dialog, or tests a deployment and hides the dialog while a
 * hex is picked. Keys are turned into changes of the same controls, so they take the same path as
 * the mouse.
 */
#include "dialogs/units_dialog.h"

#include <string>
#include <utility>
#include <vector>

#include "core/delays.h"
#include "core/format.h"
#include "core/fatal.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/textbase.h"
#include "dialogs/dialog_state.h"
#include "dialogs/small_dialogs.h"
#include "framework/dialog_stack.h"
#include "game/actions.h"
#include "game/gra.h"
#include "game/input/map_actions.h"
#include "game/temp.h"
#include "gui/control.h"
#include "gui/list_box.h"
#include "gui/tab_frame.h"
#include "platform/gfx.h"
#include "units/fleet.h"
#include "units/strength_text.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/sea_graph.h"

namespace {

constexpr int kUnitsTitle = 481;
// These arrays are indexed by tab: 0 land, 1 air, 2 naval. Box ids run without gaps, 484-490,
// 491-493 and 494-499, and must agree with the ranges given to addTab in the constructor.
constexpr int kUnitsFirstBox[3] = {484, 491, 494};
constexpr int kUnitsBoxCount[3] = {7, 3, 6};
// Box i of a tab stands for the type kUnitsFirstType[tab] + i. The starts are multiples of 20, so
// type % 20 gives back i, which fillList uses as the filter bit.
constexpr int kUnitsFirstType[3] = {0, 20, 40};
constexpr const char* kUnitsAirBoxKeys[3] = {"unit_type_fighters", "unit_type_tactical_bombers",
                                             "unit_type_strategic_bombers"};
constexpr const char* kUnitsNavalBoxKeys[6] = {"unit_type_carrier", "unit_type_battleship", "unit_type_cruiser",
                                               "unit_type_submarine", "unit_type_cargo", "unit_type_amphibious"};

// The index of a type in the country's counts: land 0-6, air 7-9, naval 10-15.
int unitsCountIndex(int type) {
  if (type >= 0 && type <= 6) return type;
  // The gaps between the type ranges are closed here: 20 becomes 7, 22 becomes 9, 40 becomes 10
  // and 45 becomes 15. A type outside the ranges gives -1, which the caller must test before
  // indexing.
  if (type >= 20 && type <= 22) return type - 13;
  if (type >= 40 && type <= 45) return type - 30;
  return -1;
}

cUnit* unitsRowUnit(CDXUTListBox& list, int row) {
  DXUTListBoxItem* item = list.getItem(row);
  return item ? static_cast<cUnit*>(item->data) : nullptr;
}

const wchar_t* unitsMark(bool on) { return on ? L"+" : L" "; }

std::wstring unitsAvailability(const cUnit& u) {
  // Zero and negative counts both read as available now. Otherwise the count is used twice, once
  // to choose the text key and once to fill in the number.
  if (u.availableInTurns < 1) return dialogText("units_mgr_units_list_avail_now");
  return vsk::format(dialogText(vsk::keyForCount("units_mgr_units_list_avail_in_%i_turns", u.availableInTurns).c_str()),
                     u.availableInTurns);
}

// The hex a ship is shown at: its fleet's node (the main hex of a sea zone,
// the port hex of a port); false without one.
bool unitsNodeHex(const cJednostkaMorska& ship, int& x, int& y) {
  // On failure x and y are left as they were. The select action relies on this: it loads them with
  // the unit's own hex first and ignores the result.
  if (!gGra || !ship.fleet || !gGra->seaGraph.isValidId(ship.fleet->seaNodeId)) return false;
  const sWezelGrafuMorz& n = gGra->seaGraph.node(ship.fleet->seaNodeId);
  x = n.mainX;
  y = n.mainY;
  return true;
}

// The rows take their columns one by one: a unit's name comes from a saved
// game and may hold ';' or '|', which stay in its own column.
// A unit still standing never reads as 0.0 or 0%.
std::wstring unitsStrength(float eff, float max) {
  // A maximum of zero gives 0 instead of a division by zero. With eff 7.5 and max 10 the
  // percentage is 75.
  const float pct = max > 0.0f ? eff * 100.0f / max : 0.0f;
  return vsk::format("%s%% (%s/%.1f)", vsk::strengthPercentText(pct), vsk::strengthValueText(eff),
                     static_cast<double>(max));
}

// The columns a land and an air unit's rows begin with: name, strength,
// action points, supply, type and level.
std::vector<std::wstring> unitRowStart(cJednostka& u) {
  // Returns six cells, and their order has to match the first six columns fillList sets for the
  // on-map land and air lists. Type names are escaped like unit names.
  return {vsk::escapedText(u.name),
          unitsStrength(u.getEffectiveStrengthValue(), u.getMaxStrengthValue()),
          std::to_wstring(u.actionPoints),
          std::to_wstring(u.supplyLevel),
          vsk::escapedText(u.getTypeName()),
          std::to_wstring(u.level)};
}

// The deployment's test before a hex is picked: the Deploy button's state.
actions::Result unitsDeployTest(cGra& game, cUnit& unit) {
  // Both branches run the real action in test mode with a wildcard in place of the hex, so the
  // button follows the same rules as the deployment itself. A unit that is neither kind of object
  // gets a refusal.
  if (auto* ship = dynamic_cast<cJednostkaMorska*>(&unit))
    return actions::deployShip(game, *ship, actions::kAnyHex, actions::Actor::kPlayer, actions::Mode::kTest);
  if (auto* j = dynamic_cast<cJednostka*>(&unit))
    return actions::deployNear(game, *j, actions::kAnyHex, actions::kAnyHex, actions::Actor::kPlayer,
                               actions::Mode::kTest);
  return {vsk::Refusal::kNotOwnedUnit};
}
// The level-up mark: the action's own test run, as on the unit panel.
bool unitsLevelUpOpen(cJednostka& u) {
  // Without a game the mark stays blank.
  return gGra && actions::levelUp(*gGra, u, actions::Actor::kPlayer, actions::Mode::kTest).done();
}

std::vector<std::wstring> landRow(cJednostkaLadowa& u) {
  std::vector<std::wstring> row = unitRowStart(u);
  // Eight marks follow the six shared cells, making the 14 columns of the on-map land list. A mark
  // added here needs a width, a sort type and a header in fillList too.
  row.insert(row.end(),
             {unitsMark(u.canUpgradeToCorps(nullptr)),
              unitsMark(unitsLevelUpOpen(u)),
              unitsMark(u.commander != nullptr),
              unitsMark(u.canMoveStrategically(nullptr)),
              unitsMark(u.canReinforce(nullptr)),
              unitsMark(u.canAirborneAssault(nullptr)),
              unitsMark(u.canSeaTransport(nullptr)),
              unitsMark(u.canAmphibiousTransport(nullptr))});
  return row;
}

std::vector<std::wstring> airRow(cJednostkaLotnicza& u) {
  std::vector<std::wstring> row = unitRowStart(u);
  // Also eight marks, though different ones from the land row. As the total is again 14, both tabs
  // can share one set of widths and sort types.
  row.insert(row.end(),
             {unitsMark(unitsLevelUpOpen(u)),
              unitsMark(u.commander != nullptr),
              unitsMark(u.canMoveStrategically(nullptr)),
              unitsMark(u.canReinforce(nullptr)),
              unitsMark(u.canAirFight(nullptr)),
              unitsMark(u.canBombard(nullptr)),
              unitsMark(u.canNuclearAttack(nullptr)),
              unitsMark(u.canRecon(nullptr))});
  return row;
}

std::vector<std::wstring> navalRow(cJednostkaMorska& u) {
  std::wstring fleetName, nodeName;
  // A ship without a fleet, or whose fleet has no valid sea node, keeps empty cells there, so the
  // row still has its seven columns.
  if (u.fleet) {
    fleetName = u.fleet->name;
    if (gGra && gGra->seaGraph.isValidId(u.fleet->seaNodeId)) nodeName = gGra->seaGraph.node(u.fleet->seaNodeId).name;
  }
  // The product is taken in 64 bits so that large hit points can't overflow before the division,
  // which drops the fraction: 2 of 3 gives 66. A maximum of zero gives 0.
  const int pct = u.maxHp > 0 ? vsk::saturateToInt(100LL * u.hp / u.maxHp) : 0;
  return {vsk::escapedText(u.name),
          vsk::format("%i%% (%i/%i)", pct, u.hp, u.maxHp),
          vsk::escapedText(u.getTypeName()),
          vsk::escapedText(fleetName),
          vsk::escapedText(nodeName),
          unitsMark(u.commander != nullptr),
          std::to_wstring(u.getTurnsSinceInPort())};
}

}  // namespace

cDialogJednostek::cDialogJednostek(int countryId, bool toDeploy)
    : cDialog(kId, dialogRect(kId).x, dialogRect(kId).y, dialogRect(kId).w, dialogRect(kId).h) {
  sDialogState& state = dialogState();
  // The country may be null. The title then has an empty name, and fillList adds no rows and
  // leaves the box labels alone.
  country = gGra ? gGra->getCountry(countryId) : nullptr;
  // Only true changes the mode; with false the dialog opens in the mode kept in the shared state.
  if (toDeploy) state.unitsListMode = 1;
  addTitleStatic(gui(), kUnitsTitle,
                 vsk::format(dialogText("units_mgr_units_list_for_country_%s"),
                             country ? country->getLocalizedName() : std::wstring()),
                 5);
  CDXUTTabFrame* types = nullptr;
  gui().addTabFrameAt(kTypeTabs, &types);
  const unsigned filters[3] = {state.unitFilterLand, state.unitFilterAir, state.unitFilterNaval};
  for (int tab = 0; tab < 3; ++tab)
    for (int i = 0; i < kUnitsBoxCount[tab]; ++i) {
      // Land boxes start without a label and get one from fillList below, as the land tab is
      // selected at opening. Each box's check mark comes from its bit in the stored filter.
      const std::wstring label = tab == 1 ? dialogText(kUnitsAirBoxKeys[i])
                                 : tab == 2 ? dialogText(kUnitsNavalBoxKeys[i])
                                            : std::wstring();
      gui().addCheckBoxAt(kUnitsFirstBox[tab] + i, label, L"", (filters[tab] >> i) & 1u);
    }
  if (types) {
    types->addTab(dialogText("units_mgr_units_list_tab_land"), nullptr, 484, 490);
    types->addTab(dialogText("units_mgr_units_list_tab_air"), nullptr, 491, 493);
    types->addTab(dialogText("units_mgr_units_list_tab_naval"), nullptr, 494, 499);
    types->setSelectedTab(0, false);
  }
  CDXUTTabFrame* modes = nullptr;
  gui().addTabFrameAt(kModeTabs, &modes);
  if (modes) {
    modes->addTab(dialogText("units_mgr_units_list_tab_on_map"), nullptr, 0, 0);
    modes->addTab(dialogText("units_mgr_units_list_tab_to_deploy"), nullptr, 0, 0);
    modes->setSelectedTab(state.unitsListMode, false);
  }
  gui().addListBoxAt(kList, 0);
  gui().addButtonAt(kAction, dialogText("units_mgr_select"), dialogText("units_mgr_select_hint"));
  CDXUTCheckBox* autoCenter = nullptr;
  gui().addCheckBoxAt(kAutoCenter, dialogText("units_mgr_auto_center_view"),
                      dialogText("units_mgr_auto_center_view_hint"), state.unitsAutoCenter, &autoCenter);
  if (autoCenter) autoCenter->setVisible(state.unitsListMode == 0);
  gui().addButtonAt(kClose, dialogText("units_mgr_close"), dialogText("units_mgr_close_hint"));
  CDXUTStatic* legend = nullptr;
  if (gui().addStaticAt(kLegend, L"", &legend) == S_OK && legend)
    legend->textFormat = vsk::gfx::kTextLeft | vsk::gfx::kTextTop | vsk::gfx::kTextWordBreak;
  // Must come last: it looks up the list, tabs, boxes, button and legend by id, and skips those it
  // doesn't find.
  fillList(-1);
}

int cDialogJednostek::currentTab() const {
  auto* tabs = gui().get<CDXUTTabFrame>(kTypeTabs, DXUT_CONTROL_TABFRAME);
  const int tab = tabs ? tabs->getSelectedTab() : 0;
  // A missing tab frame or an index out of range falls back to land, so callers can index the
  // three-entry arrays without a check.
  return tab >= 0 && tab <= 2 ? tab : 0;
}

// Returns a reference into the shared state, so a write through it outlasts this dialog and is
// read back by the next constructor call.
unsigned& cDialogJednostek::filterOfTab(int tab) const {
  sDialogState& state = dialogState();
  return tab == 1 ? state.unitFilterAir : tab == 2 ? state.unitFilterNaval : state.unitFilterLand;
}

// Rebuilds the list, headers, legend, button text and box labels for the current tab and mode.
// unitId is the unit to select afterwards; -1 asks for the first row.
void cDialogJednostek::fillList(int unitId) {
  auto* list = gui().get<CDXUTListBox>(kList, DXUT_CONTROL_LISTBOX);
  if (!list) return;
  list->removeAllItems();
  const sDialogState& state = dialogState();
  const int tab = currentTab();
  const bool toDeploy = state.unitsListMode == 1;
  static const char* const kKinds[3] = {"land", "air", "naval"};
  // Text keys are put together from tab and mode: the air tab in reserve mode gives
  // "units_mgr_list_air_todeploy_columns", and the same key with "_hint" holds the column
  // tooltips.
  const std::string key =
      std::string("units_mgr_list_") + kKinds[tab] + "_" + (toDeploy ? "todeploy" : "onmap") + "_columns";
  const std::wstring headers = dialogText(key.c_str());
  if (toDeploy) {
    if (tab < 2) {
      // Widths and sort types are parallel lists, one entry per cell in the rows added below. Here
      // the cells are name, type, level and availability; the naval rows have no level, hence
      // three entries.
      list->setColumns(headers, {30, 18, 3, 40});
      list->setColumnSortTypes({1, 1, 3, 1});
    } else {
      list->setColumns(headers, {30, 18, 40});
      list->setColumnSortTypes({1, 1, 1});
    }
    if (auto* b = gui().get<CDXUTButton>(kAction, DXUT_CONTROL_BUTTON)) b->setText(dialogText("units_mgr_deploy"));
  } else {
    if (tab < 2) {
      // Six entries for unitRowStart's cells and eight for the marks. Columns of plain numbers use
      // sort type 3 and the strength text uses 6, while names and marks use 1.
      list->setColumns(headers, {30, 12, 3, 8, 18, 3, 2, 2, 2, 2, 2, 2, 2, 2});
      list->setColumnSortTypes({1, 6, 3, 3, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1});
    } else {
      list->setColumns(headers, {18, 12, 18, 20, 20, 2, 10});
      list->setColumnSortTypes({1, 6, 1, 1, 1, 1, 3});
    }
    if (auto* b = gui().get<CDXUTButton>(kAction, DXUT_CONTROL_BUTTON)) b->setText(dialogText("units_mgr_select"));
  }
  list->setColumnTooltips(dialogText((key + "_hint").c_str()));
  if (auto* legend = gui().get<CDXUTStatic>(kLegend, DXUT_CONTROL_STATIC))
    legend->setText(toDeploy ? std::wstring() : std::wstring(dialogText((std::string("units_mgr_legend_") + kKinds[tab]).c_str())));

  // Box labels with the counts on the map and in the reserve.
  sUnitTypeCounts counts;
  if (country) country->countUnitsByType(counts);
  // One step links three numberings: on the naval tab, i = 2 is box 496, type 42 and count index
  // 12. Other tabs' boxes are relabelled when their tab is opened.
  for (int i = 0; i < kUnitsBoxCount[tab]; ++i) {
    const int type = kUnitsFirstType[tab] + i;
    const int c = unitsCountIndex(type);
    auto* box = gui().get<CDXUTCheckBox>(kUnitsFirstBox[tab] + i, DXUT_CONTROL_CHECKBOX);
    if (box && country && c >= 0) {
      box->setText(vsk::format("%s (%i+[%i])", unitTypeName(type), counts.typeOrder[c][0],
                               counts.typeOrder[c][1]));
      // The figures in words: on the map, and in brackets in the reserve.
      box->setTooltip(vsk::format(dialogText("units_mgr_box_counts_%s_%i_%i"), unitTypeName(type),
                                  counts.typeOrder[c][0], counts.typeOrder[c][1]));
    }
  }

  if (gGra && country) {
    const unsigned filter = filterOfTab(tab);
    const auto listed = [&](const cUnit* u) {
      // Skips null entries, units of other countries and types whose box is unchecked. Type 42
      // tests bit 2 of the naval filter.
      return u && u->countryId == country->id && ((filter >> (u->type % 20)) & 1u);
    };
    if (toDeploy && tab < 2) {
      // This pool holds land and air units together, so the kind is compared with the tab number.
      // The filter alone can't tell them apart, since types 1 and 21 both test bit 1.
      for (cJednostka* u : gGra->reservePool)
        if (listed(u) && u->kind == tab)
          list->addRow({vsk::escapedText(u->name), vsk::escapedText(u->getTypeName()), std::to_wstring(u->level),
                        unitsAvailability(*u)},
                       u);
    } else if (toDeploy) {
      for (cJednostkaMorska* u : gGra->navalReservePool)
        if (listed(u)) {
          std::vector<std::wstring> row = {vsk::escapedText(u->name), vsk::escapedText(u->getTypeName()),
                                           unitsAvailability(*u)};
          // Logged before the move on the next line, after which the row's contents can no longer
          // be relied on.
          vsk::logFormat("%s;%s;%s", row[0], row[1], row[2]);
          list->addRow(std::move(row), u);
        }
    } else if (tab == 0) {
      for (cJednostkaLadowa* u : gGra->landUnits)
        if (listed(u)) list->addRow(landRow(*u), u);
    } else if (tab == 1) {
      for (cJednostkaLotnicza* u : gGra->airUnits)
        if (listed(u)) list->addRow(airRow(*u), u);
    } else {
      for (cJednostkaMorska* u : gGra->navalUnits)
        if (listed(u)) list->addRow(navalRow(*u), u);
    }
  }
  selectUnit(list->getSize() > 0 ? unitId : -1);
}

// Sets the selected unit, the highlighted row and the action button together. An id below 1 means
// the first row; an id that isn't listed leaves nothing selected and the button disabled.
void cDialogJednostek::selectUnit(int unitId) {
  sDialogState& state = dialogState();
  auto* list = gui().get<CDXUTListBox>(kList, DXUT_CONTROL_LISTBOX);
  // Cleared before the search, so a unit that is no longer in the list can't stay selected.
  state.unitsSelectedUnit = nullptr;
  if (list && list->getSize() > 0) {
    if (unitId < 1) {
      cUnit* first = unitsRowUnit(*list, 0);
      unitId = first ? first->id : -1;
    }
    for (int i = 0; i < list->getSize(); ++i) {
      cUnit* u = unitsRowUnit(*list, i);
      if (u && u->id == unitId) {
        list->selectItem(i, false);
        state.unitsSelectedUnit = u;
        break;
      }
    }
  }
  CDXUTControl* button = gui().getControlById(kAction);
  if (!button) return;
  cUnit* u = state.unitsSelectedUnit;
  const char* hint = nullptr;
  bool enabled = false;
  if (!u) {
    hint = "units_mgr_select_hint_no_unit_selected";
  } else if (state.unitsListMode == 0) {
    enabled = true;
    hint = "units_mgr_select_hint";
  } else {
    // Without a game the list is only read.
    const actions::Result test = gGra ? unitsDeployTest(*gGra, *u) : actions::Result{vsk::Refusal::kDeployGameOver};
    enabled = test.done();
    // A refusal supplies its own text key, so the tooltip of a disabled Deploy button gives the
    // reason.
    hint = test ? "units_mgr_deploy_hint" : test.key();
  }
  button->setEnabled(enabled);
  button->setTooltip(dialogText(hint));
}

void cDialogJednostek::centreOn(cUnit* unit) const {
  if (!gGra || !gGra->map || !unit) return;
  // For a ship the view moves to its fleet's node and the selected hex stays as it is. Other units
  // also become the selected hex, after the old selection is dropped; one whose hex lies off the
  // map changes nothing.
  if (auto* ship = dynamic_cast<cJednostkaMorska*>(unit)) {
    int x = 0, y = 0;
    if (unitsNodeHex(*ship, x, y)) gGra->map->CenterAtHex(x, y, false);
    return;
  }
  if (!gGra->map->isInside(unit->hexX, unit->hexY)) return;
  gGra->map->CenterAtHex(unit->hexX, unit->hexY, false);
  actions::deselect(gGra->temp);
  gGra->temp.selectHex(unit->hexX, unit->hexY);
}

void cDialogJednostek::onGUIEvent(int, int controlId, void* control) {
  sDialogState& state = dialogState();
  for (int tab = 0; tab < 3; ++tab) {
    const int first = kUnitsFirstBox[tab];
    // The id gives both tab and bit: 492 lies in the air range and is bit 1, so unchecking it
    // clears that bit and refills the list from the first row.
    if (controlId >= first && controlId < first + kUnitsBoxCount[tab]) {
      auto* box = static_cast<CDXUTCheckBox*>(control);
      unsigned& filter = filterOfTab(tab);
      const unsigned bit = 1u << (controlId - first);
      filter = box && box->getChecked() ? (filter | bit) : (filter & ~bit);
      fillList(-1);
      return;
    }
  }
  switch (controlId) {
    case kTypeTabs: fillList(-1); return;
    case kList: {
      auto* list = gui().get<CDXUTListBox>(kList, DXUT_CONTROL_LISTBOX);
      auto* u = list ? static_cast<cUnit*>(list->getSelectedData()) : nullptr;
      selectUnit(u ? u->id : -1);
      if (state.unitsAutoCenter && state.unitsListMode == 0) centreOn(state.unitsSelectedUnit);
      return;
    }
    case kAction: {
      cUnit* u = state.unitsSelectedUnit;
      if (!u || !gGra) return;
      if (state.unitsListMode == 1) {
        // Tested again at the press, because the button's state dates from the last time a row was
        // selected.
        if (!unitsDeployTest(*gGra, *u)) return;
        actions::deselect(gGra->temp);
        gGra->temp.mapActionMode = u->isLand() ? map_action::kDeployLand
                                   : u->isAir() ? map_action::kDeployAir
                                                : map_action::kDeployNaval;
        u->markAttackableHexes(true);
        // The dialog is hidden, not popped, so it keeps its place on the stack while the hex is
        // picked; onTopAgain refreshes it later.
        gui().setVisible(false);
        return;
      }
      // Selected as a click on it selects it: a land unit shows where it
      // moves, a bomber its targets, a fighter its air fights; an air unit
      // moves only by the unit panel's Rebase.
      int x = u->hexX, y = u->hexY;
      // A ship uses its fleet's node. Without one, x and y keep the unit's own hex, and the
      // isInside test below decides whether the map moves.
      if (auto* ship = dynamic_cast<cJednostkaMorska*>(u)) unitsNodeHex(*ship, x, y);
      gGra->temp.mapActionMode = map_action::kNone;
      if (gGra->map && gGra->map->isInside(x, y)) {
        gGra->map->CenterAtHex(x, y, false);
        gGra->temp.selectHex(x, y);
      }
      if (u->isNaval())
        u->computeMoveRange(false);
      else
        gGra->enterOwnUnitMode(*u);
      vsk::popDialogs(1);
      return;
    }
    case kAutoCenter: {
      auto* box = static_cast<CDXUTCheckBox*>(control);
      state.unitsAutoCenter = box && box->getChecked();
      // Switching the option on moves the view at once to the unit already selected, without
      // waiting for another row.
      if (state.unitsAutoCenter && state.unitsSelectedUnit) centreOn(state.unitsSelectedUnit);
      return;
    }
    case kModeTabs: {
      auto* tabs = gui().get<CDXUTTabFrame>(kModeTabs, DXUT_CONTROL_TABFRAME);
      // A missing tab frame counts as the on-map mode.
      state.unitsListMode = tabs && tabs->getSelectedTab() == 1 ? 1 : 0;
      if (CDXUTControl* box = gui().getControlById(kAutoCenter)) box->setEnabled(state.unitsListMode == 0);
      fillList(-1);
      return;
    }
    case kClose: vsk::popDialogs(1); return;
    default: return;
  }
}

void cDialogJednostek::setTypeBox(int id, bool checked) {
  if (auto* box = gui().get<CDXUTCheckBox>(id, DXUT_CONTROL_CHECKBOX)) box->setChecked(checked);
}

void cDialogJednostek::onKey(unsigned vk, bool down, bool) {
  if (!down) return;
  // Lets changes made by code send events, so setChecked and setSelectedTab below reach
  // onGUIEvent, which updates the filters and the list. Key releases return before this, and it is
  // switched off again at the end.
  gui().enableNonUserEvents(true);
  const int tab = currentTab();
  const int first = kUnitsFirstBox[tab];
  const int count = kUnitsBoxCount[tab];
  int digit = -1;
  if (vk >= '0' && vk <= '9') digit = static_cast<int>(vk - '0');
  else if (vk >= 96 && vk <= 105) digit = static_cast<int>(vk - 96);
  if (digit == 0) {
    // 0 unchecks and 9 checks all boxes of the current tab; other tabs keep their filters.
    for (int i = 0; i < count; ++i) setTypeBox(first + i, false);
  } else if (digit == 9) {
    for (int i = 0; i < count; ++i) setTypeBox(first + i, true);
  } else if (digit >= 1 && digit <= 7) {
    // Digits past the tab's last box do nothing. On the air tab 2 toggles box 492, while 5 is
    // ignored.
    if (digit <= count)
      if (auto* box = gui().get<CDXUTCheckBox>(first + digit - 1, DXUT_CONTROL_CHECKBOX)) box->setChecked(!box->getChecked());
  } else if (digit < 0) {
    switch (vk) {
      case 13:
        // Enter counts only while the button is enabled, so a refused deployment can't be started
        // from the keyboard.
        if (CDXUTControl* b = gui().getControlById(kAction); b && b->getEnabled()) clickButton(kAction);
        break;
      case 27: clickButton(kClose); break;
      case 37:
      case 39: stepTab(kTypeTabs, vk == 37 ? -1 : 1); break;
      case 38:
      case 40: stepListRow(kList, vk == 38 ? -1 : 1); break;
      case 'A':
        if (auto* box = gui().get<CDXUTCheckBox>(kAutoCenter, DXUT_CONTROL_CHECKBOX); box && box->getEnabled())
          box->setChecked(!box->getChecked());
        break;
      case 'D':
      case 'M':
        if (auto* tabs = gui().get<CDXUTTabFrame>(kModeTabs, DXUT_CONTROL_TABFRAME))
          tabs->setSelectedTab(vk == 'D' ? 1 : 0, true);
        break;
      default: break;
    }
  }
  gui().enableNonUserEvents(false);
}

void cDialogJednostek::onTopAgain() {
  // The reserve may have changed while the dialog was covered, so rows and selection are rebuilt
  // before the countdown starts.
  fillList(-1);
  // The delay is divided by 1000 as a float, so 500 becomes 0.5 and isn't cut to zero.
  startCountdown(getDelay(kDelayHumanDeployAfter) / 1000.0f, kCountdownShow);
}
