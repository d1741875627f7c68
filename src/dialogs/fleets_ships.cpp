// The ship half of the fleets dialog: the ships of the one selected fleet,
// the picture of a single selected ship, what selected transports carry, and
// the operations on the selected ships.
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/delays.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "dialogs/commanders_dialog.h"
#include "dialogs/dialog_state.h"
#include "dialogs/fleets_dialog.h"
#include "dialogs/small_dialogs.h"
#include "framework/dialog_stack.h"
#include "framework/textures.h"
#include "game/actions.h"
#include "game/gra.h"
#include "game/input/map_actions.h"
#include "game/temp.h"
#include "gui/list_box.h"
#include "units/fleet.h"
#include "units/naval_rules.h"
#include "units/unit.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/country/rule_slots.h"
#include "world/sea_graph.h"

namespace {

// The id of the Yes button in the box opened by askDisbandShips. That box has this dialog as its
// owner, and onShipEvent handles the id in the same switch as the ship buttons, so it must differ
// from every other case there.
constexpr int kShipDisbandYes = cDialogPotwierdzenia::kYes;
constexpr GuiRect kShipPictureSource{0, 0, 256, 128};

// A relative path, so it is looked up from the process's working directory.
const std::filesystem::path kShipGamePictures = std::filesystem::path("data") / "gfx" / "Units images";

// Without a running game this is an empty path, which shipFindPicture skips.
std::filesystem::path shipScenarioPictures() {
  return gGra ? gGra->scenarioFolder() / "Units images" : std::filesystem::path();
}

// The first existing file of the candidate name in the scenario's folder,
// then in the game's; empty when neither has it.
std::wstring shipFindPicture(const std::wstring& name) {
  // The order decides: a scenario picture hides the game's picture of the same name.
  for (const std::filesystem::path& folder : {shipScenarioPictures(), kShipGamePictures}) {
    // An empty folder joined with the name would give a bare relative path, and the search would
    // run in the working directory.
    if (folder.empty()) continue;
    const std::filesystem::path file = folder / vsk::fsPath(name);
    // With an error code the check does not throw: a missing folder or an unreadable path counts
    // as no picture and the search goes on.
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) return vsk::widePath(file);
  }
  return {};
}

// Reads the rule of the ship's own country, not of the current one. Without a game or that country
// the answer is 0, the same as a rule that is set to 0.
int shipRule(const cJednostkaMorska& ship, const std::string& name) {
  const cCountry* c = gGra ? gGra->getCountry(ship.countryId) : nullptr;
  return c ? c->rules.intAt(ruleSlotByName(name)) : 0;
}

// These two types are treated alike here, but setShipUnload tells them apart: where no landing hex
// is open, 44 is sent to a sea zone and 45 to a port.
bool shipIsTransport(const cJednostkaMorska& s) { return s.type == 44 || s.type == 45; }

// The land units aboard the selected transports, by name.
std::wstring shipPassengers(const std::vector<cJednostkaMorska*>& ships) {
  std::wstring passengers;
  for (const cJednostkaMorska* s : ships) {
    // Ships of other types and empty transports add neither a name nor a comma: three transports
    // of which the second is empty give two names with one comma between them.
    if (shipIsTransport(*s) && s->carriedUnit) {
      if (!passengers.empty()) passengers += L", ";
      passengers += s->carriedUnit->name;
    }
  }
  return passengers;
}

// The state and the tooltip are set together, so a button never keeps the reason of an earlier
// selection. A null button is accepted, which lets callers pass the result of getControlById
// unchecked.
void shipSet(CDXUTControl* button, bool enabled, std::wstring_view tooltip) {
  if (!button) return;
  button->setEnabled(enabled);
  button->setTooltip(tooltip);
}

}  // namespace

// Candidates run from the most specific to the most general, and each name is tried in both
// folders before the next one. A picture of the ship's own name in the game's folder therefore
// wins over a type picture in the scenario's folder. For type 44 of country 3 the names after the
// ship's own are 44_1_3.png, 44_1.png, 44.png and default.png.
std::wstring cDialogFlot::shipPictureFile(const cJednostkaMorska& ship) {
  std::wstring named = ship.name;
  // A slash would be read as a folder separator, so a ship called "A/B" is looked up as "A_B.png".
  std::replace(named.begin(), named.end(), L'/', L'_');
  std::vector<std::wstring> candidates;
  // A ship's name comes from a saved or received game: one that cannot stand
  // as a file name is skipped, and the type-based names are tried.
  if (vsk::checkSafeName(named + L".png", "ship picture")) candidates.push_back(named + L".png");
  candidates.push_back(vsk::format("%i_1_%i.png", ship.type, ship.countryId));
  candidates.push_back(vsk::format("%i_1.png", ship.type));
  candidates.push_back(vsk::format("%i.png", ship.type));
  candidates.push_back(L"default.png");
  for (const std::wstring& name : candidates) {
    std::wstring file = shipFindPicture(name);
    if (!file.empty()) return file;
  }
  return {};
}

void cDialogFlot::addShipControls() {
  // Both shared slots start from the default picture, or empty when there is none, so that a
  // picture left from earlier use does not show. This comes before the image control is added,
  // because the control is given the slot's texture at that moment.
  const std::wstring fallback = shipFindPicture(L"default.png");
  for (int slot : {vsk::texture_slot::kUnitPicture, vsk::texture_slot::kFleetPicture}) {
    if (fallback.empty()) vsk::sharedTexture(slot).release();
    else vsk::sharedTexture(slot).load(fallback, cTexture::kFromFile, 1);
  }
  CDXUTImage* picture = nullptr;
  gui().addImageAt(kShipPicture, vsk::sharedTexture(vsk::texture_slot::kFleetPicture).get(), kShipPictureSource, L"",
                   vsk::gfx::kWhite, &picture);
  if (picture) picture->setEnabled(true);
  gui().addStaticAt(kShipsLabel, dialogText("fleets_units_list"));
  CDXUTStatic* hint = nullptr;
  gui().addStaticAt(kShipsHint, dialogText("fleets_units_list_hint"), &hint);
  if (hint) hint->textFormat = 6;
  CDXUTListBox* list = nullptr;
  // Several rows can be picked, so the selection is read from the flag of each row (see
  // takeShipRows) and not from one current index.
  gui().addListBoxAt(kShipsList, CDXUTListBox::MULTISELECTION, &list);
  if (list) {
    // The name takes what the others leave: the longest names of the
    // bundled fleets ("7th Cruiser Squadron (Mediterranean)") stand whole.
    list->setColumns(dialogText("fleets_list_units_columns"), {43, 15, 8, 19, 6, 9});
    list->setColumnTooltips(dialogText("fleets_list_units_columns_hint"));
    // Titles, widths, tooltips and sort types all follow the order in which reloadShips fills a
    // row: name, hit points, power, type, commander mark, turns since in port. The widths add up
    // to 100. A new column has to be entered in each of these places.
    list->setColumnSortTypes({1, 4, 5, 1, 1, 1});
  }
  const std::pair<int, const char*> buttons[] = {
      {kShipNewFleet, "fleets_create_fleet"}, {kShipMove, "fleets_move_group"},
      {kShipRenameButton, "fleets_rename_group"},   {kShipCommander, "fleets_group_commander"},
      {kShipRepair, "fleets_repair_group"},   {kShipDisband, "fleets_disband_group"},
      {kShipUnload, "fleets_unload"},         {kShipRecon, "fleets_recon"},
      {kShipStrike, "fleets_attack_hex"},     {kShipBombard, "fleets_shore_bombardment"},
  };
  for (const auto& [id, key] : buttons) {
    // The hint key is the button's key plus "_hint", so "fleets_recon" gives "fleets_recon_hint";
    // Unload alone has a key of its own. These are only starting texts, which selectShips replaces
    // with the hint or the reason that fits the selection.
    const std::string hintKey = id == kShipUnload ? std::string("fleets_unload_group_hint") : std::string(key) + "_hint";
    gui().addButtonAt(id, dialogText(key), dialogText(hintKey.c_str()));
  }
  gui().addStaticAt(kShipCargoLabel, dialogText("fleets_transported"));
  gui().addStaticAt(kShipCargo, dialogText("fleets_transported_none"));
}

void cDialogFlot::reloadShips(int keep) {
  vsk::logLine(L"-- Reloading units");
  auto* list = gui().get<CDXUTListBox>(kShipsList, DXUT_CONTROL_LISTBOX);
  if (!list) return;
  list->removeAllItems();
  // The flags of the old rows went with the rows, so the selection is restored from the stored
  // IDs. They still hold the former choice here, since selectShips overwrites them only at the
  // end.
  const std::vector<int> kept = selectedShipIds_;
  const std::vector<cFleet*> fleets = selectedFleets();
  // With no fleet or several fleets selected the list stays empty, and selectShips then disables
  // the ship buttons.
  if (fleets.size() == 1) {
    for (cJednostkaMorska* s : fleets.front()->units) {
      if (!s) continue;
      vsk::logLine(L"Adding unit to list");
      // The product is formed in 64 bits so that large hit points cannot overflow an int. The
      // division drops the fraction: 2 of 3 gives 66. A ship whose maximum is 0 shows 0% instead
      // of dividing by zero.
      const int pct = s->maxHp > 0 ? vsk::saturateToInt(100LL * s->hp / s->maxHp) : 0;
      // A ship's name from a saved game keeps its ';' in its own column.
      list->addRow({vsk::escapedText(s->name), vsk::format("%i%% (%i/%i)", pct, s->hp, s->maxHp),
                    vsk::format("%.1f", static_cast<double>(s->getPowerRating())), vsk::escapedText(s->getTypeName()),
                    s->commander ? L"+" : L" ", std::to_wstring(s->getTurnsSinceInPort())},
                   s);
      // With keep at -1 each ship whose ID was selected before is marked again; with keep at 12
      // only ship 12 is marked, whatever was selected before.
      const bool wasSelected = std::find(kept.begin(), kept.end(), s->id) != kept.end();
      if ((keep == -1 && wasSelected) || (keep >= 0 && s->id == keep)) list->getItem(list->getSize() - 1)->selected = true;
    }
  }
  // If none of the kept ships is in the list any more, no row is marked and takeShipRows falls
  // back to the first one.
  selectShips();
}

// A ship action's button: its action's test run, greyed with the reason's
// text, or offered with its own hint.
static void shipSetFromTest(CDXUTControl* button, const actions::Result& test, const char* offered) {
  shipSet(button, test.done(), dialogText(test ? offered : test.key()));
}

void cDialogFlot::selectShips() {
  vsk::logLine(L"Selecting unit");
  auto* list = gui().get<CDXUTListBox>(kShipsList, DXUT_CONTROL_LISTBOX);
  if (!list) return;
  // This also writes the selected flag of each listed ship. Keep it ahead of the test runs below:
  // splitSelectedShips, bombardShore and reconByShip are handed the fleet and no list of ships.
  const std::vector<cJednostkaMorska*> ships = takeShipRows(*list);
  selectedShipIds_.clear();
  for (const cJednostkaMorska* s : ships) selectedShipIds_.push_back(s->id);
  // This happens only when the list has no rows, because takeShipRows picks the first row when
  // none is marked.
  if (ships.empty()) {
    disableShipButtons();
    return;
  }
  cJednostkaMorska* first = ships.front();
  const bool one = ships.size() == 1;
  const std::vector<cFleet*> fleets = selectedFleets();
  // The selected fleet comes first; the ship's own fleet stands in when the fleet selection
  // resolves to nothing.
  cFleet* fleet = fleets.empty() ? first->fleet : fleets.front();
  CDXUTDialog& g = gui();

  showShipPicture(*first, one);
  vsk::logLine(L"NEW FLEET");
  // The button is set from a test run of the same action that the click executes, so the greyed
  // state and its reason follow the action's own rules.
  shipSetFromTest(g.getControlById(kShipNewFleet),
                  gGra && fleet ? actions::splitSelectedShips(*gGra, *fleet, actions::Mode::kTest)
                                : actions::Result{vsk::Refusal::kShipsNoneSelected},
                  "fleets_create_fleet_hint");
  vsk::logLine(L"MOVE");
  setShipMove(*first, fleet);
  vsk::logLine(L"RENAME");
  // The name the rename box offers first, as the test run's name.
  const actions::Result renaming =
      one && gGra ? actions::renameUnit(*gGra, *first, first->name, actions::Mode::kTest) : actions::Result{};
  // With several ships selected the test was not run and its result is empty, so that case has to
  // be decided before the refusal's key is read.
  shipSet(g.getControlById(kShipRenameButton), one && renaming.done(),
          dialogText(!one      ? "fleets_rename_group_hint_multiple_selection"
                     : renaming ? "fleets_rename_group_hint"
                                : renaming.key()));
  vsk::logLine(L"COMMANDER");
  shipSet(g.getControlById(kShipCommander), one,
          dialogText(one ? "fleets_group_commander_hint" : "fleets_group_commander_hint_multiple_selection"));
  vsk::logLine(L"REPAIR");
  setShipRepair(*first, one);
  vsk::logLine(L"DISBAND");
  // Disband is offered for every non-empty selection; the player is asked first, and disbandShips
  // has the last word.
  shipSet(g.getControlById(kShipDisband), true, dialogText("fleets_disband_group_hint"));
  vsk::logLine(L"UNLOAD");
  setShipUnload(ships, fleet);
  vsk::logLine(L"HEX ATTACK");
  setShipStrike(*first, one);
  vsk::logLine(L"SHORE BOMBARDMENT");
  setShipBombard(ships);
  vsk::logLine(L"RECON");
  setShipRecon(ships);
}

std::vector<cJednostkaMorska*> cDialogFlot::takeShipRows(CDXUTListBox& list) {
  std::vector<cJednostkaMorska*> ships;
  for (int i = 0; i < list.getSize(); ++i) {
    // The row data is used without a null check: reloadShips skips null ships, so each row it adds
    // carries one.
    auto* s = static_cast<cJednostkaMorska*>(list.getItem(i)->data);
    // The list is the source and the ship's own flag the copy, so ships whose row is not marked
    // lose their flag here.
    s->selected = list.getItem(i)->selected;
    if (s->selected) ships.push_back(s);
  }
  // A filled list always ends up with a selection. The choice is recorded in three places, the
  // list, the row's flag and the ship's flag, because the next call reads only the row's flag.
  if (ships.empty() && list.getSize() > 0) {
    list.selectItem(0, false);
    list.getItem(0)->selected = true;
    auto* s = static_cast<cJednostkaMorska*>(list.getItem(0)->data);
    s->selected = true;
    ships.push_back(s);
  }
  return ships;
}

void cDialogFlot::disableShipButtons() {
  CDXUTDialog& g = gui();
  // This relies on the ship buttons having consecutive IDs, 566 to 575. A button numbered outside
  // that range would stay enabled with nothing selected.
  for (int id = kShipNewFleet; id <= kShipBombard; ++id)
    if (id != 565) shipSet(g.getControlById(id), false, dialogText("fleets_no_unit_selected"));
  // The picture is only hidden; showShipPicture makes it visible again once a single ship is
  // selected.
  if (auto* picture = g.get<CDXUTImage>(kShipPicture, DXUT_CONTROL_IMAGE)) picture->setVisible(false);
  if (auto* cargo = g.get<CDXUTStatic>(kShipCargo, DXUT_CONTROL_STATIC))
    cargo->setText(dialogText("fleets_transported_none"));
}

void cDialogFlot::showShipPicture(const cJednostkaMorska& first, bool one) {
  auto* picture = gui().get<CDXUTImage>(kShipPicture, DXUT_CONTROL_IMAGE);
  if (!picture) return;
  // With several ships there is no one picture to show, so the texture is left as it is and only
  // the image is hidden.
  if (one) {
    cTexture& slot = vsk::sharedTexture(vsk::texture_slot::kFleetPicture);
    const std::wstring file = shipPictureFile(first);
    // The file is loaded again only when it differs from the slot's or the slot is empty, since
    // this runs at every change of selection and the reload after a repair usually shows the same
    // ship.
    if (file.empty()) slot.release();
    else if (slot.path() != file || !slot.isLoaded()) slot.load(file, cTexture::kFromFile, 1);
    // Taken anew after the release or load, so that the control does not keep a texture the slot
    // has given up.
    picture->texture = slot.get();
  }
  picture->setVisible(one);
}

void cDialogFlot::setShipMove(const cJednostkaMorska& first, const cFleet* fleet) {
  CDXUTControl* move = gui().getControlById(kShipMove);
  int destinations = 0;
  // Counts the other fleets of the ship's country at this node that have not moved yet. With three
  // fleets here, one the source and one already moved, the count is 1 and the button is open.
  if (gGra)
    for (cFleet* f : gGra->fleets)
      if (f && f != fleet && f->seaNodeId == nodeId_ && f->countryId == first.countryId && !f->hasMoved) ++destinations;
  // The source fleet's own move is checked first: once it has moved, the ships cannot be
  // transferred however many targets there are, and the tooltip should give that reason.
  if (fleet && fleet->hasMoved)
    shipSet(move, false, dialogText("fleets_move_group_hint_fleet_already_moved"));
  else
    shipSet(move, destinations > 0,
            dialogText(destinations > 0 ? "fleets_move_group_hint" : "fleets_move_group_hint_no_possible_destination_fleets"));
}

void cDialogFlot::setShipRepair(cJednostkaMorska& first, bool one) {
  CDXUTControl* repair = gui().getControlById(kShipRepair);
  if (!one) {
    shipSet(repair, false, dialogText("fleets_repair_group_hint_multiple_selection"));
    return;
  }
  // The button is what the repair would do.
  const actions::Result test = gGra ? actions::repairShipForOneTurn(*gGra, first, actions::Mode::kTest)
                                    : actions::Result{vsk::Refusal::kRepairNotInPort};
  // The cost is shown when the repair is possible and when only the points are lacking, so the
  // player sees how much is needed. Other refusals show the reason alone.
  if (test) {
    shipSet(repair, true, vsk::format("%s. Repair cost: %.2f", dialogText("fleets_repair_group_hint"), test.cost));
  } else if (test.reason == vsk::Refusal::kRepairNotEnoughPoints) {
    shipSet(repair, false, vsk::format("%s. Repair cost: %.2f", dialogText(test.key()), test.cost));
  } else {
    shipSet(repair, false, dialogText(test.key()));
  }
}

// The checks run from the selection to the ship, its cargo and then the place, and the first that
// applies gives the tooltip. The cargo text is gathered on the way and written once at the end, so
// it keeps the "none" text for a ship that is no transport or carries nothing.
void cDialogFlot::setShipUnload(const std::vector<cJednostkaMorska*>& ships, const cFleet* fleet) {
  CDXUTControl* unload = gui().getControlById(kShipUnload);
  cJednostkaMorska& first = *ships.front();
  std::wstring carried = dialogText("fleets_transported_none");
  if (ships.size() != 1) {
    shipSet(unload, false, dialogText("fleets_unload_hint_multiple_selection"));
    carried = shipPassengers(ships);
  } else if (!shipIsTransport(first)) {
    shipSet(unload, false, dialogText("fleets_unload_hint_not_a_transport_unit"));
  } else if (!first.carriedUnit) {
    // Nothing aboard: nothing to land.
    shipSet(unload, false, dialogText("fleets_unload_hint_nothing_aboard"));
  } else {
    cJednostkaLadowa* u = first.carriedUnit;
    const std::wstring commander =
        u->commander ? vsk::format("commander: %s", u->commander->name) : std::wstring(L"no commander");
    carried = vsk::format("%s (combat value: %.2f, level %d, %s)", u->name, static_cast<double>(u->getStrengthValue()),
                          u->level, commander);
    const sWezelGrafuMorz* here = node();
    // A node that cannot be resolved counts as not being a sea zone.
    const bool sea = here && here->isSeaZone();
    // Of this test only the refusal for a landing that failed this turn is used. Then a type 45
    // ship is refused if its fleet has moved and the rule is 0, even when hexes are in reach.
    // After that the number from markLandingHexes decides, and the last branches explain why it is
    // 0.
    const actions::Result landing =
        gGra ? actions::landFromShip(*gGra, *u, actions::kAnyHex, actions::kAnyHex, actions::Mode::kTest)
             : actions::Result{};
    if (landing.reason == vsk::Refusal::kLandingFailedThisTurn)
      shipSet(unload, false, dialogText(landing.key()));
    else if (first.type == 45 && shipRule(first, "AmphibiousInvasion/AmphibiousAssaultAfterMovement") == 0 && fleet &&
        fleet->hasMoved)
      shipSet(unload, false, dialogText("fleets_unload_hint_already_moved"));
    else if (first.markLandingHexes(false) > 0)
      shipSet(unload, true, dialogText("fleets_unload_hint"));
    else if (first.type == 44 && !sea)
      shipSet(unload, false, dialogText("fleets_unload_hint_move_to_sea_zone"));
    else if (first.type == 45 && sea)
      shipSet(unload, false, dialogText("fleets_unload_hint_move_to_port"));
    else
      shipSet(unload, false, dialogText("fleets_unload_hint_no_hex_available"));
  }
  if (auto* cargo = gui().get<CDXUTStatic>(kShipCargo, DXUT_CONTROL_STATIC)) cargo->setText(carried);
}

// A strike belongs to one ship, so several are refused outright. The click in onShipEvent repeats
// the same test before it starts the pick.
void cDialogFlot::setShipStrike(cJednostkaMorska& first, bool one) {
  CDXUTControl* strike = gui().getControlById(kShipStrike);
  if (!one)
    shipSet(strike, false, dialogText("fleets_attack_hex_hint_multiple_selection"));
  else if (gGra)
    shipSetFromTest(strike, actions::strikeHex(*gGra, first, nullptr, nullptr, actions::Mode::kTest),
                    "fleets_attack_hex_hint");
}

// The question is put to the fleet of the first ship, so a selection of several ships does not
// grey this button by itself, unlike Strike and Repair. Without a fleet or a game it is refused as
// having no gunship.
void cDialogFlot::setShipBombard(const std::vector<cJednostkaMorska*>& ships) {
  CDXUTControl* bombard = gui().getControlById(kShipBombard);
  cFleet* fleet = ships.front()->fleet;
  const actions::Result test =
      gGra && fleet ? actions::bombardShore(*gGra, *fleet, nullptr, nullptr, actions::Mode::kTest)
                    : actions::Result{vsk::Refusal::kBombardNoGunship};
  shipSetFromTest(bombard, test, "fleets_shorebombardment_hint");
}

void cDialogFlot::setShipRecon(const std::vector<cJednostkaMorska*>& ships) {
  CDXUTControl* recon = gui().getControlById(kShipRecon);
  // As with the bombardment, the whole fleet is tested and not the single ship.
  cFleet* fleet = ships.front()->fleet;
  const actions::Result test = gGra && fleet ? actions::reconByShip(*gGra, *fleet, nullptr, actions::Mode::kTest)
                                             : actions::Result{vsk::Refusal::kShipReconNoCarrier};
  shipSetFromTest(recon, test, "fleets_recon_hint");
}

void cDialogFlot::askTransferTarget(const cFleet& source) {
  pendingAction = kShipTransfer;
  auto* pick = new cDialogPobraniaListy(dialogText("fleets_move_group_title"), dialogText("fleets_move_group_list"));
  vsk::pushDialog(pick);
  auto* list = pick->gui().get<CDXUTListBox>(cDialogPobraniaListy::kList, DXUT_CONTROL_LISTBOX);
  if (!list) return;
  // The candidates come from this dialog's own fleet list, not from the new box. Leaving out the
  // source and the fleets that have moved matches the count in setShipMove that opens the button.
  auto* fleetList = gui().get<CDXUTListBox>(kFleetsList, DXUT_CONTROL_LISTBOX);
  for (int i = 0; fleetList && i < fleetList->getSize(); ++i) {
    auto* f = static_cast<cFleet*>(fleetList->getItem(i)->data);
    if (f && f != &source && !f->hasMoved) list->addRow({vsk::escapedText(f->name)}, f);
  }
  if (list->getSize() > 0) list->selectItem(0, false);
}

void cDialogFlot::askDisbandShips(const std::vector<cJednostkaMorska*>& ships) {
  // One ship is named in the question; several get a general text without names.
  const std::wstring question = ships.size() > 1 ? dialogText("disband_question_multiple_units")
                                                 : vsk::format(dialogText("disband_question_%s"), ships.front()->name);
  auto* confirm = new cDialogPotwierdzenia(dialogText("disband_title"), question, dialogText("disband_yes"),
                                           dialogText("disband_yes_hint"), dialogText("disband_no"),
                                           dialogText("disband_no_hint"));
  vsk::pushDialog(confirm);
  // Makes the answer come back to this dialog, where onShipEvent takes the Yes and calls
  // disbandSelectedShips.
  confirm->owner = this;
}

bool cDialogFlot::onShipEvent(int controlId) {
  // Both selections are resolved from IDs at every event, so each case has to expect an empty
  // result. A case that cannot act still returns true, because the ID was one of the ship half's.
  const std::vector<cFleet*> fleets = selectedFleets();
  const std::vector<cJednostkaMorska*> ships = selectedShips();
  const bool oneFleet = fleets.size() == 1;
  const int country = gGra && gGra->temp.currentCountry ? gGra->temp.currentCountry->id : 0;
  // Used by the actions that need a target on the map. The dialog is hidden and not closed, so its
  // selection survives; pendingAction records what it waits for, and the map mode tells the map
  // what the next pick means.
  const auto hideFor = [&](int pending, int mode) {
    gui().setVisible(false);
    pendingAction = pending;
    if (gGra) gGra->temp.mapActionMode = mode;
  };
  switch (controlId) {
    case kShipsList: selectShips(); return true;
    case kShipNewFleet: {
      if (!oneFleet || ships.empty() || !gGra) return true;
      bool emptied = false;
      cFleet* created = nullptr;
      if (!actions::splitSelectedShips(*gGra, *fleets.front(), actions::Mode::kExecute, &created, &emptied))
        return true;
      // When the split leaves the source fleet empty, the selection passes to the new fleet;
      // otherwise the refill below would look for a fleet that no longer counts.
      if (emptied) selectedFleetIds_ = {created->id};
      // The ships now sail in different fleets, so what the current country sees at sea is worked
      // out again before the lists are refilled. Country 0 means there is no current country.
      if (country > 0) gGra->seaGraph.calcNavalVisibility(country, true);
      refillFleets(-1);
      return true;
    }
    case kShipMove:
      if (oneFleet && !ships.empty() && gGra) askTransferTarget(*fleets.front());
      return true;
    case kShipRenameButton:
      if (!oneFleet || ships.size() != 1) return true;
      pendingAction = kShipRename;
      // The box calls this test while it is open, so the captured ship has to stay alive until the
      // box is gone.
      askName(dialogText("fleets_rename_group_title"), dialogText("fleets_rename_group_name"), ships.front()->name,
              [ship = ships.front()](std::wstring_view name) {
                return gGra ? actions::renameUnit(*gGra, *ship, name, actions::Mode::kTest) : actions::Result{};
              });
      return true;
    case kShipCommander:
      if (ships.empty()) return true;
      // Hidden directly and not through hideFor, because the commander is chosen in another dialog
      // and the map's mode must stay as it is.
      gui().setVisible(false);
      vsk::pushDialog(new cDialogDowodcow(ships.front()));
      pendingAction = kCommander;
      return true;
    case kShipRepair: {
      if (ships.empty()) return true;
      // Refused where the button would be greyed (the dialog shows why).
      if (gGra) actions::repairShipForOneTurn(*gGra, *ships.front());
      // Rebuilding the rows shows the new hit points and, through selectShips, runs the repair
      // test again, so the button tells at once whether another repair is possible.
      reloadShips(-1);
      refillFleets(-1);
      return true;
    }
    case kShipDisband:
      if (oneFleet && !ships.empty()) askDisbandShips(ships);
      return true;
    case kShipDisbandYes: disbandSelectedShips(); return true;
    case kShipUnload:
      if (!oneFleet || ships.empty()) return true;
      hideFor(kLanding, map_action::kUnload);
      // With true the hexes are marked for the player's pick; setShipUnload passes false, where
      // only their number matters.
      ships.front()->markLandingHexes(true);
      if (gGra && ships.front()->carriedUnit) {
        // What the pick waits for: from a port the unit steps ashore there or
        // beside it, from a sea zone it lands on the enemy's coast.
        const sWezelGrafuMorz* at = ships.front()->fleet ? ships.front()->fleet->getSeaNode() : nullptr;
        const char* key = at && at->isPort() ? "fleets_unload_pick_port_%s" : "fleets_unload_pick_coast_%s";
        gGra->temp.setStatusText(vsk::format(dialogText(key), ships.front()->carriedUnit->name));
      }
      return true;
    case kShipRecon:
      // The test is run again at the click, so that a refused action does not hide the dialog and
      // leave the map waiting for a pick. Strike and Bombard do the same.
      if (!oneFleet || ships.empty() || !gGra ||
          !actions::reconByShip(*gGra, *fleets.front(), nullptr, actions::Mode::kTest))
        return true;
      hideFor(kRecon, map_action::kRecon);
      fleets.front()->markReconTargets(true);
      gGra->temp.setStatusText(dialogText("fleets_recon_pick"));
      return true;
    case kShipStrike:
      // Exactly one ship is required here, as in setShipStrike, although the targets are then
      // marked through its fleet.
      if (!oneFleet || ships.size() != 1 || !gGra ||
          !actions::strikeHex(*gGra, *ships.front(), nullptr, nullptr, actions::Mode::kTest))
        return true;
      hideFor(kCarrierStrike, map_action::kAirStrike);
      fleets.front()->markCarrierStrikeTargets(true);
      gGra->temp.setStatusText(vsk::format(dialogText("fleets_strike_pick_%s"), ships.front()->name));
      return true;
    case kShipBombard:
      if (!oneFleet || ships.empty() || !gGra ||
          !actions::bombardShore(*gGra, *fleets.front(), nullptr, nullptr, actions::Mode::kTest))
        return true;
      hideFor(kShoreBombardment, map_action::kShoreBombardment);
      fleets.front()->markShoreBombardmentTargets(true);
      gGra->temp.setStatusText(dialogText("fleets_bombard_pick"));
      return true;
    // False tells the caller that the ID is none of the ship half's and is still to be handled.
    default: return false;
  }
}

void cDialogFlot::disbandSelectedShips() {
  const std::vector<cFleet*> fleets = selectedFleets();
  const std::vector<cJednostkaMorska*> ships = selectedShips();
  if (fleets.empty() || ships.empty()) return;
  cFleet* fleet = fleets.front();
  // Compared before the ships go: with 3 of 3 selected the fleet has nothing left and leaves the
  // selection. The fleet pointer is not used after this point.
  const bool all = static_cast<int>(ships.size()) == fleet->getUnitCount();
  if (all) selectedFleetIds_.clear();
  if (!gGra || !actions::disbandShips(*gGra, ships)) return;
  // The IDs of the disbanded ships are dropped before the refill, so that nothing tries to select
  // them again.
  selectedShipIds_.clear();
  const int country = gGra && gGra->temp.currentCountry ? gGra->temp.currentCountry->id : 0;
  if (gGra && country > 0) gGra->seaGraph.calcNavalVisibility(country, true);
  // Zero rows mean that there is no fleet left here to manage; with rows left the dialog stays
  // open.
  if (refillFleets(-1) == 0) {
    // The confirmation asking this is still on top: close once it has gone.
    gui().setVisible(false);
    startCountdown(0.0f, kCountdownClose);
  }
}
