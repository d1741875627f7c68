/*
 * Lists the current country's fleets at one sea node and turns clicks into fleet actions. The
 * selection is kept as ids and looked up again when needed, so a fleet that was deleted drops out
 * of it. refillFleets rebuilds the rows and calls selectFleets, which reads the selection back,
 * test-runs the orders to open or grey the controls and reloads the ships. Renames, transfers and
 * moves go on outside the dialog: pendingAction remembers what was begun, and onTopAgain completes
 * it, follows fleets that have left and refills the list.
 */
#include "dialogs/fleets_dialog.h"

#include <algorithm>
#include <functional>
#include <string>

#include "core/delays.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/text.h"
#include "dialogs/dialog_state.h"
#include "dialogs/small_dialogs.h"
#include "framework/dialog_stack.h"
#include "game/actions.h"
#include "game/gra.h"
#include "game/input/map_actions.h"
#include "game/temp.h"
#include "gui/control.h"
#include "gui/list_box.h"
#include "world/country/commander.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/sea_graph.h"

namespace {

// Returns null when no fleet has the id any more, which is how stale ids in the selection are
// noticed.
cFleet* fleetById(int id) {
  if (!gGra) return nullptr;
  for (cFleet* f : gGra->fleets)
    if (f && f->id == id) return f;
  return nullptr;
}

cJednostkaMorska* shipById(int id) {
  if (!gGra) return nullptr;
  for (cJednostkaMorska* s : gGra->navalUnits)
    if (s && s->id == id) return s;
  return nullptr;
}

int currentCountryId() {
  return gGra && gGra->temp.currentCountry ? gGra->temp.currentCountry->id : 0;
}

// Several fleets move together: the nodes every one of them reaches (each
// fleet's reachableNodes as last computed).
std::vector<int> commonReach(const std::vector<cFleet*>& fleets) {
  std::vector<int> common;
  // front() below needs at least one fleet.
  if (fleets.empty()) return common;
  for (int id : fleets.front()->reachableNodes) {
    // With reaches {3, 5, 9}, {5, 9} and {9, 5, 2} the result is 5, 9, in the first fleet's order.
    // For a single fleet the range is empty and the test is true, so its whole list passes.
    const bool everyone = std::all_of(fleets.begin() + 1, fleets.end(), [id](const cFleet* f) {
      return std::find(f->reachableNodes.begin(), f->reachableNodes.end(), id) != f->reachableNodes.end();
    });
    if (everyone) common.push_back(id);
  }
  return common;
}

// Marks the hexes of the nodes a fleet can reach (the main hex of a sea zone,
// the player-unit hex of a port) for the fleet-destination pick.
void markNodes(const std::vector<int>& nodes) {
  cMap* map = gGra ? gGra->map : nullptr;
  if (!map) return;
  // Marks of an earlier pick would otherwise stay beside the new ones.
  map->clearMarks(mark::kSeaNode | mark::kSeaZone, true);
  for (int id : nodes) {
    if (!gGra->seaGraph.isValidId(id)) continue;
    const sWezelGrafuMorz& n = gGra->seaGraph.node(id);
    const int x = n.isPort() ? n.playerUnitX : n.mainX;
    const int y = n.isPort() ? n.playerUnitY : n.mainY;
    if (map->isInside(x, y)) map->getHex(x, y)->addMark(mark::kSeaNode, -1);
  }
}

}  // namespace

cDialogFlot::cDialogFlot(int nodeId) : cDialog(kId, vsk::layoutRect(kId).x, vsk::layoutRect(kId).y, vsk::layoutRect(kId).w, vsk::layoutRect(kId).h), nodeId_(nodeId) {
  const sWezelGrafuMorz* n = node();
  addTitleStatic(gui(), kFleetsTitle, vsk::format(dialogText("fleets_title"), n ? n->name : std::wstring()));
  gui().addStaticAt(kListLabel, dialogText("fleets_fleets_list"));
  CDXUTListBox* list = nullptr;
  gui().addListBoxAt(kFleetsList, CDXUTListBox::MULTISELECTION, &list);
  // The eight widths add up to 100. Widths, sort types and the cells refillFleets adds to a row
  // must keep the same number and order.
  if (list) {
    // Wide enough for each header beside the sort box and for longer names.
    list->setColumns(dialogText("fleets_list_fleets_columns"), {34, 8, 15, 9, 11, 10, 6, 7});
    list->setColumnTooltips(dialogText("fleets_list_fleets_columns_hint"));
    list->setColumnSortTypes({1, 3, 4, 5, 1, 1, 1, 3});
  }
  gui().addButtonAt(kRename, dialogText("fleets_rename_fleet"), dialogText("fleets_rename_fleet_hint"));
  gui().addButtonAt(kMove, dialogText("fleets_move_fleet"), dialogText("fleets_move_fleet_hint"));
  gui().addCheckBoxAt(kActive, dialogText("fleets_active"), dialogText("fleets_active_hint"), false);
  gui().addStaticAt(kFormationLabel, dialogText("fleets_formation"));
  gui().addRadioButtonAt(kRegular, 1, dialogText("fleets_regular"), L"");
  gui().addRadioButtonAt(kRaiders, 1, dialogText("fleets_raiders"), L"");
  gui().addButtonAt(kFleetsClose, dialogText("fleets_close"), dialogText("fleets_close_hint"));
  addShipControls();
  // Has to come last: it looks up the controls made above, and selectFleets stops early when one
  // of its buttons is missing.
  refillFleets(-1);
}

sWezelGrafuMorz* cDialogFlot::node() const {
  return gGra && gGra->seaGraph.isValidId(nodeId_) ? &gGra->seaGraph.node(nodeId_) : nullptr;
}

// Ids whose fleet no longer exists are skipped, so the result can be shorter than the stored
// selection, or empty.
std::vector<cFleet*> cDialogFlot::selectedFleets() const {
  std::vector<cFleet*> out;
  for (int id : selectedFleetIds_)
    if (cFleet* f = fleetById(id)) out.push_back(f);
  return out;
}

std::vector<cJednostkaMorska*> cDialogFlot::selectedShips() const {
  std::vector<cJednostkaMorska*> out;
  for (int id : selectedShipIds_)
    if (cJednostkaMorska* s = shipById(id)) out.push_back(s);
  return out;
}

void cDialogFlot::setSelectedFleets(const std::vector<cFleet*>& fleets) {
  selectedFleetIds_.clear();
  for (const cFleet* f : fleets) selectedFleetIds_.push_back(f->id);
}

// Reads the id from the fleet, so it must be called while the object still exists.
void cDialogFlot::forgetFleet(const cFleet* fleet) {
  if (!fleet) return;
  std::erase(selectedFleetIds_, fleet->id);
}

// Returns the number of rows. With keep at -1 the rows of the stored selection are selected again;
// with another value none is, and selectFleets falls back on the first row.
int cDialogFlot::refillFleets(int keep) {
  auto* list = gui().get<CDXUTListBox>(kFleetsList, DXUT_CONTROL_LISTBOX);
  if (!list) return 0;
  // Each row carries its fleet as a plain pointer that selectFleets casts back, so the list has to
  // be rebuilt after a fleet is deleted.
  list->removeAllItems();
  const std::vector<int> kept = selectedFleetIds_;
  const int country = currentCountryId();
  if (gGra) {
    for (cFleet* f : gGra->fleets) {
      if (!f || f->seaNodeId != nodeId_ || f->countryId != country) continue;
      f->clearShipSelection();
      const int hp = f->getTotalHp();
      int max = f->getTotalMaxHp();
      // Avoids a division by zero for a fleet without hit points. Otherwise 45 of 60 gives 75%,
      // computed in 64 bits so that the multiplication by 100 cannot overflow an int.
      if (max == 0) max = 1;
      // A fleet's name from a saved game keeps its ';' in its own column.
      list->addRow({vsk::escapedText(f->name), std::to_wstring(f->getUnitCount()),
                    vsk::format("%i%% (%i/%i)", vsk::saturateToInt(100LL * hp / max), hp, max), vsk::format("%.1f", f->getAttackStrength()),
                    dialogText(f->formation == cFleet::kRaiders ? "raider" : "regular"),
                    dialogText(f->isActive ? "active" : "passive"), f->getBestCommander() ? L"+" : L" ",
                    std::to_wstring(f->hopsToFriendlyPort())},
                   f);
      if (keep == -1 && std::find(kept.begin(), kept.end(), f->id) != kept.end())
        list->getItem(list->getSize() - 1)->selected = true;
    }
  }
  selectFleets();
  return list->getSize();
}

void cDialogFlot::selectFleets() {
  auto* list = gui().get<CDXUTListBox>(kFleetsList, DXUT_CONTROL_LISTBOX);
  // Runs on the old selection, before it is replaced below, so that fleets the player has just
  // left do not keep selected ships.
  for (cFleet* f : selectedFleets()) f->clearShipSelection();
  std::vector<cFleet*> fleets;
  if (list) {
    for (int i = 0; i < list->getSize(); ++i)
      if (list->getItem(i)->selected) fleets.push_back(static_cast<cFleet*>(list->getItem(i)->data));
    // A list with rows never stays without a selection: the first row is taken, both in the list
    // box and in its selected flag, which the loop above reads.
    if (fleets.empty() && list->getSize() > 0) {
      list->selectItem(0, false);
      list->getItem(0)->selected = true;
      fleets.push_back(static_cast<cFleet*>(list->getItem(0)->data));
    }
  }
  setSelectedFleets(fleets);

  auto* regular = gui().get<CDXUTRadioButton>(kRegular, DXUT_CONTROL_RADIOBUTTON);
  auto* raiders = gui().get<CDXUTRadioButton>(kRaiders, DXUT_CONTROL_RADIOBUTTON);
  auto* active = gui().get<CDXUTCheckBox>(kActive, DXUT_CONTROL_CHECKBOX);
  CDXUTControl* move = gui().getControlById(kMove);
  CDXUTControl* rename = gui().getControlById(kRename);
  // The selection is already stored at this point; only the controls and the ship list are left as
  // they were.
  if (!regular || !raiders || !active || !move || !rename) return;
  const auto check = [](CDXUTCheckBox* box, bool on) { box->setCheckedInternal(on, false, false); };
  const auto checkRadio = [](CDXUTRadioButton* box, bool on) { box->setCheckedInternal(on, false, false, false); };

  if (fleets.empty()) {
    for (CDXUTRadioButton* r : {regular, raiders}) {
      checkRadio(r, false);
      r->setEnabled(false);
    }
    check(active, false);
    active->setEnabled(false);
    for (CDXUTControl* b : {move, rename}) {
      b->setEnabled(false);
      b->setTooltip(dialogText("fleets_no_selection"));
    }
    // Called on this path too, so that the ship part follows the empty selection.
    reloadShips();
    return;
  }

  // Each order's test run over the selection: open when it would change
  // one of the fleets, else greyed with the first fleet's reason.
  const auto testRun = [&](const std::function<actions::Result(cFleet&)>& test) {
    // This refusal is returned only without a game; otherwise the loop replaces it with the first
    // fleet's result. If the first of three fleets refuses and the second accepts, the second's
    // success is returned and the third is not asked.
    actions::Result first{vsk::Refusal::kFleetNotOwned};
    if (!gGra) return first;
    for (cFleet* f : fleets) {
      const actions::Result r = test(*f);
      if (r) return r;
      if (f == fleets.front()) first = r;
    }
    return first;
  };
  using actions::Mode;
  const actions::Result toRegular =
      testRun([](cFleet& f) { return actions::setFleetFormation(*gGra, f, cFleet::kRegular, Mode::kTest); });
  const actions::Result toRaiders =
      testRun([](cFleet& f) { return actions::setFleetFormation(*gGra, f, cFleet::kRaiders, Mode::kTest); });
  // Asks each fleet for the opposite of its present state, so the box opens when at least one of
  // them can be switched.
  const actions::Result activity =
      testRun([](cFleet& f) { return actions::setFleetActive(*gGra, f, !f.isActive, Mode::kTest); });
  regular->setEnabled(toRegular.done());
  raiders->setEnabled(toRaiders.done());
  regular->setTooltip(toRegular ? std::wstring() : dialogText(toRegular.key()));
  raiders->setTooltip(toRaiders ? std::wstring() : dialogText(toRaiders.key()));
  active->setEnabled(activity.done());
  // One raider and one regular fleet make both this and the next test false, and neither radio
  // button is checked.
  const bool allRaiders = std::all_of(fleets.begin(), fleets.end(), [](cFleet* f) { return f->formation == cFleet::kRaiders; });
  const bool allRegular = std::all_of(fleets.begin(), fleets.end(), [](cFleet* f) { return f->formation != cFleet::kRaiders; });
  // Raiders are passed over, so the box shows whether every regular fleet is active; a selection
  // of raiders alone gives true.
  const bool regularActive = std::all_of(fleets.begin(), fleets.end(), [](cFleet* f) {
    return f->formation == cFleet::kRaiders || f->isActive;
  });
  checkRadio(regular, allRegular);
  checkRadio(raiders, allRaiders);
  if (!activity) {
    check(active, false);
    active->setTooltip(dialogText(activity.key()));
  } else {
    check(active, regularActive);
    active->setTooltip(dialogText(regularActive ? "fleets_active_hint" : "fleets_passive_hint"));
  }

  setFleetMove(*move, fleets);
  // The name the rename box offers first, as the test run's name.
  const actions::Result renaming =
      fleets.size() == 1 && gGra ? actions::renameFleet(*gGra, *fleets.front(), fleets.front()->name, Mode::kTest)
                                 : actions::Result{};
  // For several fleets renaming is only a default Result that was never tested, so the size has to
  // be checked along with it.
  rename->setEnabled(fleets.size() == 1 && renaming.done());
  rename->setTooltip(dialogText(fleets.size() != 1 ? "fleets_rename_fleet_hint_multiple_selection"
                                : renaming       ? "fleets_rename_fleet_hint"
                                                 : renaming.key()));
  reloadShips();
}

void cDialogFlot::setFleetMove(CDXUTControl& move, const std::vector<cFleet*>& fleets) {
  // Every selected fleet sails by its own voyage: Move opens when each of
  // them may sail somewhere (its test run anywhere), greyed with the first
  // refusal's reason.
  for (cFleet* f : fleets) {
    const actions::Result voyage = gGra ? actions::sail(*gGra, *f, actions::kAnyHex, actions::Mode::kTest)
                                        : actions::Result{vsk::Refusal::kFleetNotOwned};
    if (!voyage) {
      move.setEnabled(false);
      move.setTooltip(dialogText(voyage.key()));
      return;
    }
  }
  // Refreshes the lists that commonReach reads, here and again when Move is clicked, so this must
  // run after each change of the selection.
  for (cFleet* f : fleets) f->computeReachableNodes();
  // Fleets that may each sail can still share no node: reaches {4, 7} and {9} leave nothing, and
  // Move is greyed with a hint of its own.
  const std::vector<int> common = commonReach(fleets);
  move.setEnabled(!common.empty());
  move.setTooltip(dialogText(common.empty() ? "fleets_move_fleet_hint_no_destination_available"
                                            : "fleets_move_fleet_hint"));
}

void cDialogFlot::askName(std::wstring_view title, std::wstring_view label, std::wstring_view name,
                          std::function<actions::Result(std::wstring_view)> test) {
  auto* box = new cDialogPobraniaTekstu(title, label, name);
  vsk::pushDialog(box);
  // The box runs the test after askName has returned, so the function is moved into the lambda. An
  // empty string stands for acceptance, any other text is the reason for the refusal. The name
  // itself is applied later, in onTopAgain.
  box->refuseWith([test = std::move(test)](std::wstring_view entered) {
    const actions::Result result = test(entered);
    return result ? std::wstring() : dialogText(result.key());
  });
}

void cDialogFlot::onGUIEvent(int, int controlId, void* control) {
  std::vector<cFleet*> fleets = selectedFleets();
  switch (controlId) {
    case kFleetsList: selectFleets(); return;
    case kRename:
      // The click is checked again, because the looked-up selection may have shrunk since the
      // button was enabled.
      if (fleets.size() != 1) return;
      pendingAction = kFleetRename;
      askName(dialogText("fleet_rename_title"), dialogText("fleet_rename_name"), fleets.front()->name,
              [fleet = fleets.front()](std::wstring_view name) {
                return gGra ? actions::renameFleet(*gGra, *fleet, name, actions::Mode::kTest) : actions::Result{};
              });
      return;
    case kMove:
      if (fleets.empty()) return;
      // The dialog is hidden, not closed, so that its selection survives the pick on the map.
      // waitsForMapPick tells this state by the hidden dialog together with pendingAction and the
      // map mode.
      gui().setVisible(false);
      pendingAction = kFleetMove;
      markNodes(commonReach(fleets));
      if (gGra) {
        gGra->temp.mapActionMode = map_action::kFleetMove;
        gGra->temp.setStatusText(dialogText("fleets_move_pick"));
      }
      return;
    case kActive: {
      if (fleets.empty()) return;
      auto* box = static_cast<CDXUTCheckBox*>(control);
      const bool on = box && box->getChecked();
      // Results are ignored: a fleet that refuses keeps its state, and the refill then shows what
      // each fleet really has.
      if (gGra)
        for (cFleet* f : fleets) actions::setFleetActive(*gGra, *f, on);
      refillFleets(-1);
      return;
    }
    case kRegular:
      if (fleets.empty()) return;
      if (gGra)
        for (cFleet* f : fleets) actions::setFleetFormation(*gGra, *f, cFleet::kRegular);
      refillFleets(-1);
      return;
    case kRaiders:
      if (fleets.empty()) return;
      if (gGra)
        for (cFleet* f : fleets) actions::setFleetFormation(*gGra, *f, cFleet::kRaiders);
      refillFleets(-1);
      return;
    case kFleetsClose: vsk::popDialogs(1); return;
    // Ids not handled above belong to the ship controls.
    default: onShipEvent(controlId); return;
  }
}

bool cDialogFlot::waitsForMapPick() const {
  if (isVisible() || !gGra) return false;
  // The map mode must still match the action begun here. If it has changed to something else, the
  // dialog no longer counts as waiting, although pendingAction is still set.
  const int mode = gGra->temp.mapActionMode;
  switch (pendingAction) {
    case kFleetMove: return mode == map_action::kFleetMove;
    case kLanding: return mode == map_action::kUnload;
    case kRecon: return mode == map_action::kRecon;
    case kCarrierStrike: return mode == map_action::kAirStrike;
    case kShoreBombardment: return mode == map_action::kShoreBombardment;
    default: return false;
  }
}

void cDialogFlot::onKey(unsigned vk, bool down, bool) { clickOnKey(vk, down, kFleetsClose, kFleetsClose); }

void cDialogFlot::onTopAgain() {
  std::vector<cFleet*> fleets = selectedFleets();
  std::vector<cJednostkaMorska*> ships = selectedShips();
  sDialogState& state = dialogState();
  // The enclosing dialogs have left their result in the dialog state; pendingAction tells which
  // part of it to use.
  switch (pendingAction) {
    case kFleetRename:
      if (fleets.size() == 1 && gGra) actions::renameFleet(*gGra, *fleets.front(), state.enteredText);
      break;
    case kShipRename:
      if (!fleets.empty() && !ships.empty() && gGra) actions::renameUnit(*gGra, *ships.front(), state.enteredText);
      break;
    case kShipTransfer:
      if (fleets.size() == 1 && !ships.empty()) {
        cFleet* source = fleets.front();
        // A source fleet can be without ships already. With a target picked, the transfer reports
        // through this flag; without one, the empty fleet is removed here.
        bool emptied = source->getUnitCount() == 0;
        if (gGra && !state.pickedItems.empty() && state.pickedItems.front())
          actions::transferSelectedShips(*gGra, *source, *static_cast<cFleet*>(state.pickedItems.front()),
                                         actions::Mode::kExecute, &emptied);
        else if (emptied)
          actions::removeFleet(*source);
        // The source may be deleted by now, so it is not touched again. It was the only selected
        // fleet, so clearing the list drops just its id.
        if (emptied) selectedFleetIds_.clear();
        // Moving ships between fleets can change what the country sees at sea, so its naval
        // visibility is computed again.
        if (gGra && gGra->temp.currentCountry) gGra->seaGraph.calcNavalVisibility(currentCountryId(), true);
      }
      break;
    case kCommander: break;  // the commander's action shared the admiral
    default: break;
  }
  // Reset so that the next return to the top does not carry out the same rename or transfer twice.
  pendingAction = kNothing;
  // After a move the dialog follows the fleets it sent, where the player
  // looks for them, instead of showing the node they left. The selection is
  // read again: a transfer may have emptied and deleted a fleet.
  fleets = selectedFleets();
  // One selected fleet still at this node is enough to stay. If the dialog shows node 12 and its
  // two fleets went to 30 and 31, it turns to 30, the first fleet's node, and the one at 31 leaves
  // the selection.
  if (!fleets.empty() && std::none_of(fleets.begin(), fleets.end(), [this](cFleet* f) { return f->seaNodeId == nodeId_; })) {
    nodeId_ = fleets.front()->seaNodeId;
    std::erase_if(fleets, [this](cFleet* f) { return f->seaNodeId != nodeId_; });
    // Stored before the refill below, which selects the rows with these ids again.
    setSelectedFleets(fleets);
    if (const sWezelGrafuMorz* there = node())
      if (auto* title = dynamic_cast<CDXUTStatic*>(gui().getControlById(kFleetsTitle)))
        title->setText(vsk::format(dialogText("fleets_title"), there->name));
  }
  const int n = refillFleets(-1);
  // The dialog closes when the node has no fleet of the current country left. Otherwise the delay
  // is divided by 1000 as a float, so that 1500 becomes 1.5 and not 1.
  if (n > 0)
    startCountdown(getDelay(kDelayHumanReconAfter) / 1000.0f, kCountdownShow);
  else
    vsk::popDialogs(1);
}
