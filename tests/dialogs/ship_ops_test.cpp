/*
 * Builds small fleets on a two-node sea graph, opens the fleets dialog on them and checks what its
 * ship buttons offer, refuse and do. A test usually adds fleets and ships, opens the dialog, picks
 * rows and reads a button's state with its tooltip; several then compare that with the matching
 * action run in test mode. Clicks go through the dialog, and map picks through the game's click
 * handler or posted mouse messages, after which the game's own objects are checked. The dialog
 * stack, the map's marks and the pending map action outlive a single case, so the loops clean them
 * up before the next round. Ships must join their fleet before the dialog opens, because its rows
 * are addressed by the order in which they were added.
 */
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "core/delays.h"
#include "dialog_fixture.h"
#include "dialogs/dialog_state.h"
#include "dialogs/fleets_dialog.h"
#include "dialogs/panel.h"
#include "support/english_texts.h"
#include "game/actions.h"
#include "game/input/map_actions.h"
#include "gui/list_box.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/sea_graph.h"

using namespace vsk;
using namespace vsk::test;

namespace {

// Node 1 is a port of size 2 (deploying a battleship needs 3, a cruiser 1);
// node 2 a sea zone. Repairs cost 4 PP per HP for every type.
class ShipOps : public GameDialogFixture {
 protected:
  // The base fixture is set up first because the countries, rules and sea nodes below are written
  // into its game. Country 1 is human and current, so the actions accept its ships as the player's
  // own.
  void SetUp() override {
    GameDialogFixture::SetUp();
    addCountries(game, {{.alliance = 1, .human = true}, {.alliance = 2}});
    game.temp.currentCountry = game.countries[0];
    // Sized by the number of countries, so it has to follow addCountries.
    game.relations.reset(static_cast<int>(game.countries.size()));
    cCountry& c = *game.countries[0];
    for (int t = 40; t <= 45; ++t) {
      c.rules.setFromText("CostOfRepairingOneStrengthPointInNavalUnit/UnitType" + std::to_string(t), "4");
      c.rules.setFromText("MinimumPortSizeToDeploy/UnitType" + std::to_string(t), t == 41 ? "3" : "1");
    }
    // A carrier with 2 HP is thus too weak to strike, which the tests use to get that refusal.
    c.rules.setFromText("CarrierAirStrike/MinimumStrengthToExecuteAttack", "3");
    // With 0 here a landing ship whose fleet has moved is refused; UnloadCasesAndTheCargoText
    // relies on it.
    c.rules.setFromText("AmphibiousInvasion/AmphibiousAssaultAfterMovement", "0");
    c.productionPoints = 100;
    for (int id : {1, 2}) {
      sWezelGrafuMorz n;
      n.id = id;
      n.kind = id == 1 ? sWezelGrafuMorz::kPort : sWezelGrafuMorz::kSeaZone;
      n.name = format("Node %d", id);
      // The main hexes are (4,1) and (4,2). Tests that hand column 4 to the sea nodes give rows 0
      // and 1 to node 1 and rows 2 and 3 to node 2, so a main hex stays inside its own node.
      n.mainX = 4;
      n.mainY = id;
      n.sizeMax = n.sizeCurrent = id == 1 ? 2 : 0;
      game.seaGraph.addNode(n);
    }
  }
  // The new fleet belongs to country 1, has not a single ship yet and is listed in game.fleets at
  // once. Tests that need a foreign fleet change countryId afterwards.
  cFleet* addFleet(int node) {
    auto* f = new cFleet();
    f->id = game.takeNextId(game.fleetIdCounter);
    f->countryId = 1;
    f->seaNodeId = node;
    f->name = format("Fleet %d", f->id);
    game.fleets.push_back(f);
    return f;
  }
  // The name carries the id, so the first ship made in a test is "Ship 1", a text one of the tests
  // expects. Repair is allowed from the start, so a test has to clear the flag to get the "already
  // repaired" refusal.
  cJednostkaMorska* addShip(cFleet* f, int type, int hp = 10) {
    const int id = ++nextId;
    cJednostkaMorska* s = shipIn(f, id, type, format("Ship %d", id), hp);
    s->canBeRepaired = true;
    return s;
  }
  // Returns the dialog as found on top of the stack. The pointer is of use only while the dialog
  // stays there; tests that close it look it up by id afterwards.
  cDialogFlot* open(int node) {
    pushDialog(new cDialogFlot(node));
    return topAs<cDialogFlot>();
  }
  CDXUTListBox* ships() const { return static_cast<CDXUTListBox*>(control(cDialogFlot::kShipsList)); }
  // Makes the given rows the whole selection: the old flags are cleared first, then selectShips()
  // has the dialog take over the flags and judge its buttons again. Tests also call it with
  // unchanged rows after altering a ship directly, to bring the buttons up to date. The fleets
  // dialog must be on top and the rows must exist.
  void selectShipRows(std::initializer_list<int> rows) {
    for (int i = 0; i < ships()->getSize(); ++i) ships()->getItem(i)->selected = false;
    for (int r : rows) ships()->getItem(r)->selected = true;
    topAs<cDialogFlot>()->selectShips();
  }
  // Pairs the enabled flag with the tooltip so that one comparison covers both the verdict and its
  // reason. Unless a test loads the English texts, the tooltip shows the text's key.
  std::pair<bool, std::wstring> button(int id) const { return {control(id)->getEnabled(), control(id)->getTooltip()}; }
  // One counter serves ships, cargo and bombers, so units made in the same test never share an id.
  // It is raised before use, so the first id is 1.
  int nextId = 0;
};

using State = std::pair<bool, std::wstring>;

// Checks the order in which the reasons for refusing a repair are judged, then a repair that
// succeeds, and last a click on a button that was lit before the production points dropped.
TEST_F(ShipOps, RepairRulesInOrderThenRepairAddsOneHpAndDisablesItself) {
  struct Case {
    const char* what;
    int node, type, hp;
    bool canBeRepaired;
    double pp;
    State expected;
  };
  // Each refusal breaks the rule it names. The fifth row breaks two: type 41 needs a port of size
  // 3 where node 1 has 2, and 3.5 PP is below the cost of 4, and the points are what the tooltip
  // must name. The last row shows that exactly 4 PP is enough.
  const Case cases[] = {
      {"at sea", 2, 42, 5, true, 100, {false, L"fleets_repair_group_hint_move_to_port"}},
      {"no damage", 1, 42, 10, true, 100, {false, L"fleets_repair_group_hint_full_hp"}},
      {"repaired this turn", 1, 42, 5, false, 100, {false, L"fleets_repair_group_hint_already_repaired"}},
      {"PP below the cost", 1, 42, 5, true, 3.5, {false, L"fleets_repair_group_hint_not_enough_pp. Repair cost: 4.00"}},
      {"PP is judged before the port size", 1, 41, 5, true, 3.5,
       {false, L"fleets_repair_group_hint_not_enough_pp. Repair cost: 4.00"}},
      {"port too small", 1, 41, 5, true, 100, {false, L"fleets_repair_group_hint_port_to_small"}},
      {"PP equal to the cost", 1, 42, 5, true, 4, {true, L"fleets_repair_group_hint. Repair cost: 4.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cFleet* f = addFleet(c.node);
    cJednostkaMorska* s = addShip(f, c.type, c.hp);
    s->canBeRepaired = c.canBeRepaired;
    game.countries[0]->productionPoints = c.pp;
    // No row is picked here: the button is read straight after opening, so the cases rely on the
    // dialog starting with the fleet's only ship selected.
    open(c.node);
    EXPECT_EQ(button(cDialogFlot::kShipRepair), c.expected);
    // The tooltip above is compared with a fixed text; this ties the same button to the action's
    // own verdict, so the two cannot drift apart.
    expectButtonIsTheTest(control(cDialogFlot::kShipRepair),
                          actions::repairShipForOneTurn(game, *s, actions::Mode::kTest));
    if (!c.expected.first) {
      // The repair called for itself refuses what the button refuses.
      EXPECT_FALSE(actions::repairShipForOneTurn(game, *s));
      EXPECT_EQ(s->hp, c.hp);
      EXPECT_DOUBLE_EQ(game.countries[0]->productionPoints, c.pp);
    }
    // The dialog goes before the fleet and the ship it shows. Removing both leaves the node empty,
    // so the next case opens on its own ship alone.
    clearDialogStack();
    deleteFleet(f);
    s->kill(true);
  }

  cFleet* f = addFleet(1);
  cJednostkaMorska* s = addShip(f, 42, 5);
  addShip(f, 42, 5);
  // Enough for two repairs at 4 PP, so the refusal for two selected ships is about the selection
  // and not the points.
  game.countries[0]->productionPoints = 10;
  open(1);
  selectShipRows({0, 1});
  EXPECT_EQ(button(cDialogFlot::kShipRepair), (State{false, L"fleets_repair_group_hint_multiple_selection"}));
  selectShipRows({0});
  click(cDialogFlot::kShipRepair);
  // One click takes the ship from 5 to 6 HP and the points from 10 to 6. The 6 PP left would pay
  // for another repair, so what greys the button now is the cleared canBeRepaired flag.
  EXPECT_EQ(s->hp, 6);
  EXPECT_FALSE(s->canBeRepaired);
  EXPECT_DOUBLE_EQ(game.countries[0]->productionPoints, 6.0);
  EXPECT_EQ(button(cDialogFlot::kShipRepair), (State{false, L"fleets_repair_group_hint_already_repaired"}));
  EXPECT_EQ(ships()->getItem(0)->texts[1], L"60% (6/10)");

  // A Repair still lit after the points went elsewhere repairs nothing and
  // greys with the reason.
  cJednostkaMorska* other = addShip(f, 42, 5);
  // Opened anew so that the list holds the ship just added, at row 2.
  clearDialogStack();
  open(1);
  selectShipRows({2});
  ASSERT_EQ(topAs<cDialogFlot>()->selectedShips().front(), other);
  ASSERT_TRUE(control(cDialogFlot::kShipRepair)->getEnabled());
  // Changed behind the dialog's back, with no refresh: the button is still lit when it is clicked,
  // and the action itself has to refuse because 3.5 is below 4.
  game.countries[0]->productionPoints = 3.5;
  click(cDialogFlot::kShipRepair);
  EXPECT_EQ(other->hp, 5);
  EXPECT_TRUE(other->canBeRepaired);
  EXPECT_DOUBLE_EQ(game.countries[0]->productionPoints, 3.5);
  EXPECT_EQ(button(cDialogFlot::kShipRepair), (State{false, L"fleets_repair_group_hint_not_enough_pp. Repair cost: 4.00"}));
}

// Walks through the reasons Unload gives and the text of the cargo line beside it, for one ship
// and for several.
TEST_F(ShipOps, UnloadCasesAndTheCargoText) {
  cFleet* f = addFleet(1);
  cJednostkaMorska* cruiser = addShip(f, 42);
  cJednostkaMorska* emptyCargo = addShip(f, 44);
  cJednostkaMorska* loaded = addShip(f, 45);
  auto* unit = new cJednostkaLadowa();
  unit->id = ++nextId;
  unit->type = 0;
  unit->countryId = 1;
  unit->name = L"1st Marines";
  // A passenger is registered in three places: this list, the ship's carriedUnit and its own
  // transporter. The tests set them together so that ship and cargo agree on who carries whom.
  game.landUnitsOnAmphibiousShips.push_back(unit);
  loaded->carriedUnit = unit;
  unit->transporter = loaded;
  f->hasMoved = true;  // and the rules forbid an assault after movement
  open(1);
  struct Case {
    const char* what;
    // The numbers behind each list live as long as the cases array that is initialised with them,
    // so the loop may read them; a Case copied out of it would not keep them alive.
    std::initializer_list<int> rows;
    State unload;
    std::wstring cargo;
  };
  // An empty cargo text marks the one row whose line ends in a computed combat value; for it only
  // the beginning of the text is compared.
  const Case cases[] = {
      {"not a transport", {0}, {false, L"fleets_unload_hint_not_a_transport_unit"}, L"fleets_transported_none"},
      {"nothing aboard", {1}, {false, L"fleets_unload_hint_nothing_aboard"}, L"fleets_transported_none"},
      {"moved landing ship", {2}, {false, L"fleets_unload_hint_already_moved"}, L""},
      {"several ships: the passengers", {0, 1, 2}, {false, L"fleets_unload_hint_multiple_selection"}, L"1st Marines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < ships()->getSize(); ++i) ships()->getItem(i)->selected = false;
    for (int r : c.rows) ships()->getItem(r)->selected = true;
    topAs<cDialogFlot>()->selectShips();
    EXPECT_EQ(button(cDialogFlot::kShipUnload), c.unload);
    const std::wstring cargo = static_cast<CDXUTStatic*>(control(cDialogFlot::kShipCargo))->getText();
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the line begins with the name and the combat value label.
    if (c.cargo.empty())
      EXPECT_EQ(cargo.rfind(L"1st Marines (combat value: ", 0), 0u) << cargo;
    else
      EXPECT_EQ(cargo, c.cargo);
  }
  // After a failed landing the reason is the landing's own test.
  loaded->landingFailed = true;
  // The fleet still counts as moved, so the changed tooltip shows that a failed landing is named
  // ahead of the movement.
  selectShipRows({2});
  EXPECT_EQ(button(cDialogFlot::kShipUnload), (State{false, L"fleets_unload_hint_landing_failed_this_turn"}));
  expectButtonIsTheTest(control(cDialogFlot::kShipUnload),
                        actions::landFromShip(game, *unit, actions::kAnyHex, actions::kAnyHex, actions::Mode::kTest));
  (void)cruiser;
  (void)emptyCargo;
}

// The ship's rename button is the rename action's test run: a ship whose
// name is blanks only (from a saved game) offers no name to confirm.
TEST_F(ShipOps, TheShipsRenameIsItsActionsTest) {
  cFleet* f = addFleet(2);
  cJednostkaMorska* named = addShip(f, 41);
  cJednostkaMorska* blank = addShip(f, 41);
  // Set directly on the ship, past the rename action, which refuses such a name.
  blank->name = L"   ";
  open(2);
  for (cJednostkaMorska* ship : {named, blank}) {
    selectShipRows({ship == named ? 0 : 1});
    // The ship's present name is offered as the new one, so the verdict depends on that name
    // alone: an ordinary name passes and three blanks are refused.
    const actions::Result test = actions::renameUnit(game, *ship, ship->name, actions::Mode::kTest);
    EXPECT_EQ(test.reason, ship == named ? vsk::Refusal::kNone : vsk::Refusal::kNameBlank);
    expectButtonIsTheTest(control(cDialogFlot::kShipRenameButton), test);
  }
}

// Recon looks only at the carriers of a selection and bombardment only at its gunships, so a mixed
// pair gets a reason about its own kind from each. Strike and rename want a single ship and refuse
// the pair outright.
TEST_F(ShipOps, CarrierAndBattleshipAreJudgedEachOnItsOwnType) {
  cFleet* f = addFleet(2);
  cJednostkaMorska* carrier = addShip(f, 40);
  cJednostkaMorska* battleship = addShip(f, 41);
  // Both ships have used up their own task. The battleship has not scouted, yet recon still
  // reports that the selected carriers are done, so it is not counted among them.
  carrier->reconDone = true;
  battleship->shoreBombardmentDone = true;
  open(2);
  selectShipRows({0, 1});
  EXPECT_EQ(button(cDialogFlot::kShipStrike), (State{false, L"fleets_attack_hex_hint_multiple_selection"}));
  EXPECT_EQ(button(cDialogFlot::kShipRecon),
            (State{false, L"fleets_recon_hint_all_selected_aircraft_carriers_already_used_recon"}));
  EXPECT_EQ(button(cDialogFlot::kShipBombard),
            (State{false, L"fleets_shorebombardment_hint_all_selected_battleships_and_cruisers_already_bombed"}));
  EXPECT_EQ(button(cDialogFlot::kShipRenameButton), (State{false, L"fleets_rename_group_hint_multiple_selection"}));
  EXPECT_FALSE(control(cDialogFlot::kShipPicture)->getVisible()) << "no picture for several ships";

  selectShipRows({1});
  EXPECT_EQ(button(cDialogFlot::kShipStrike), (State{false, L"fleets_attack_hex_hint_not_a_carrier_unit"}));
  EXPECT_EQ(button(cDialogFlot::kShipRecon), (State{false, L"fleets_recon_hint_no_aircraft_carrier_selected"}));
  // Below the minimum of 3 set in SetUp. The rows are picked again after each direct change,
  // because the buttons are judged anew on selection.
  carrier->hp = 2;
  selectShipRows({0});
  EXPECT_EQ(button(cDialogFlot::kShipStrike), (State{false, L"fleets_attack_hex_hint_hp_to_low"}));
  EXPECT_EQ(button(cDialogFlot::kShipBombard),
            (State{false, L"fleets_shorebombardment_hint_no_battleship_or_cruiser_selected"}));
  // Strength is restored first, so that the refusal for a second strike is not hidden behind the
  // one for low HP.
  carrier->hp = 10;
  carrier->airstrikeDone = true;
  selectShipRows({0});
  EXPECT_EQ(button(cDialogFlot::kShipStrike), (State{false, L"fleets_attack_hex_hint_already_attacked_using_planes"}));
}

// Land hides the dialog for a pick on the map; a player who selects a
// bomber instead and clicks an enemy city has the bomber strike, not the
// landing ship, and the dialog left behind closes instead of coming back
// by itself. With the dialog shown, the bomber the player clicked strikes
// too.
TEST_F(ShipOps, ABomberSelectedOnTheMapStrikesWhateverTheFleetsDialogHolds) {
  // War is entered in both directions, since the relation from 1 to 2 and the one from 2 to 1 are
  // set separately.
  game.relations.setWar(1, 2, true);
  game.relations.setWar(2, 1, true);
  bombersReachTwoHexes();
  cFleet* f = addFleet(1);
  cJednostkaMorska* ship = addShip(f, unit_type::kAmphibiousShip);
  auto* cargo = new cJednostkaLadowa();
  cargo->id = ++nextId;
  cargo->countryId = 1;
  cargo->name = L"1st Marines";
  game.landUnitsOnAmphibiousShips.push_back(cargo);
  ship->carriedUnit = cargo;
  cargo->transporter = ship;
  cJednostkaLotnicza* bomber = bomberAt(++nextId, L"2 Group", 1, 1);
  addCity(game, 2, 1, cCity::kNormal, 1, 5);
  // The city's hex is controlled by country 2, which makes it an enemy target for the bomber at
  // (1,1).
  game.map->getHex(2, 1)->controller = 2;
  game.setGameState(game_state::kHumanInput);

  cDialogFlot* dialog = open(1);
  ASSERT_TRUE(control(cDialogFlot::kShipUnload)->getEnabled());
  click(cDialogFlot::kShipUnload);
  // The dialog is only hidden at this point and still waits on the stack for the landing pick,
  // which is what could let it take the following clicks for itself.
  ASSERT_FALSE(dialog->isVisible());
  ASSERT_EQ(game.temp.mapActionMode, map_action::kUnload);
  // Selecting the bomber replaces the pending landing with an air strike and marks the city. Both
  // are asserted before the second click, because the strike depends on them.
  game.onMapClick(1, 1);  // the bomber instead
  ASSERT_EQ(game.temp.mapActionMode, map_action::kAirStrike);
  ASSERT_TRUE(game.map->getHex(2, 1)->marks & mark::kBombardment);
  game.onMapClick(2, 1);  // the enemy city
  // A strike costs the bomber one action point: 1 is left here, and 0 after the second strike
  // further down.
  EXPECT_EQ(bomber->actionPoints, 1) << "the bomber struck";
  EXPECT_FALSE(ship->airstrikeDone) << "the landing ship did not";
  EXPECT_EQ(ship->hp, 10);
  EXPECT_EQ(ship->carriedUnit, cargo);
  // Looked up by id, because the pointer taken from open() may be stale once the dialog has left
  // the stack.
  EXPECT_EQ(findDialogOnStack(cDialogFlot::kId), nullptr) << "the left dialog closed";
  for (int i = 0; i < 4; ++i) step(1.0f);  // the result box and its delay
  EXPECT_EQ(findDialogOnStack(cDialogFlot::kId), nullptr) << "and did not come back";

  clearDialogStack();
  // The second round repeats the two clicks with the dialog visible and no landing pick pending.
  dialog = open(1);
  ASSERT_TRUE(dialog->isVisible());
  game.onMapClick(1, 1);
  ASSERT_EQ(game.temp.selectedUnit, bomber);
  game.onMapClick(2, 1);
  EXPECT_EQ(bomber->actionPoints, 0) << "the bomber struck again";
  EXPECT_FALSE(ship->airstrikeDone);
}

// While Land's pick waits the status line says what to click: from a port a
// hex there or beside it, from a sea zone the enemy's coast.
TEST_F(ShipOps, TheLandingPickSaysOnTheStatusLineWhatItWaitsFor) {
  game.relations.setWar(1, 2, true);
  game.relations.setWar(2, 1, true);
  // This hex borders sea node 2 and belongs to the enemy, so it is a coast that a landing from the
  // sea zone can aim at.
  cHex* coast = game.map->getHex(3, 2);
  coast->seaNodeId = 2;
  coast->owner = coast->controller = 2;
  // The status line is a control of the info panel, so the panels must exist before status() reads
  // it.
  presentation.createPanels();
  const auto status = [&] {
    return static_cast<CDXUTStatic*>(presentation.infoPanel()->gui().getControlById(cInfoPanel::kStatus))->getText();
  };
  // std::pair deduces a plain pointer from each literal, so both entries have one type although
  // their texts differ in length, as the braced list requires.
  for (const auto& [node, shown] : {std::pair{1, L"fleets_unload_pick_port_1st Marines"},
                                    std::pair{2, L"fleets_unload_pick_coast_1st Marines"}}) {
    SCOPED_TRACE(node);
    cJednostkaMorska* ship = addShip(addFleet(node), unit_type::kAmphibiousShip);
    auto* cargo = new cJednostkaLadowa();
    cargo->id = ++nextId;
    cargo->countryId = 1;
    cargo->name = L"1st Marines";
    game.landUnitsOnAmphibiousShips.push_back(cargo);
    ship->carriedUnit = cargo;
    cargo->transporter = ship;
    // Emptied before each round, so the text read later must come from this round's click and
    // cannot be left over from the one before.
    presentation.setStatusLine(L"");
    open(node);
    ASSERT_TRUE(control(cDialogFlot::kShipUnload)->getEnabled());
    click(cDialogFlot::kShipUnload);
    EXPECT_EQ(status(), shown);
    if (node == 2) {
      EXPECT_TRUE(coast->marks & mark::kAttack) << "the enemy's coast is marked";
    }
    clearDialogStack();
  }
}

// Every pick on the map of the ship buttons says on the status line what to
// click, as the landing's does (the fleet's move: FleetsDialog).
TEST_F(ShipOps, EveryMapPickOfTheFleetsDialogSaysWhatToClick) {
  // While this object is in scope the texts are real English sentences, so the expectations below
  // are what a player reads instead of keys.
  const EnglishTexts english;
  game.relations.setWar(1, 2, true);
  game.relations.setWar(2, 1, true);
  // The edge leads from node 2 to node 1, which makes node 1 the next zone for a fleet at node 2.
  // Column 4 is then shared out between the two, so that the picks have hexes to mark.
  game.seaGraph.node(2).edges.push_back(sSeaEdge{1});
  for (int y = 0; y < 4; ++y) game.map->getHex(4, y)->seaNodeId = y < 2 ? 1 : 2;
  cHex* coast = game.map->getHex(3, 2);
  coast->seaNodeId = 2;
  // Built after the hexes have been given their sea nodes.
  game.map->buildCoastalIndex();
  // A unit on the coast of node 2 gives the bombardment something to hit; with no enemy ashore its
  // button would be grey and the pick could not start.
  auto* enemy = new cJednostkaLadowa();
  enemy->countryId = 2;
  enemy->visibility = 6;
  enemy->strength = 100;
  game.landUnits.push_back(enemy);
  enemy->placeOnHex(3, 2);
  game.seaGraph.node(1).shipCounts[sWezelGrafuMorz::kRowEnemy][1] = 2;
  game.setGameState(game_state::kHumanInput);
  presentation.createPanels();
  const auto status = [&] {
    return static_cast<CDXUTStatic*>(presentation.infoPanel()->gui().getControlById(cInfoPanel::kStatus))->getText();
  };
  struct Case {
    const char* what;
    int type, button;
    const wchar_t* shown;
  };
  // The strike comes first on purpose: its text names the ship, and only the first ship made here
  // is called "Ship 1".
  const Case cases[] = {
      {"a carrier strike", 40, cDialogFlot::kShipStrike, L"Strike from Ship 1: click a marked hex to strike it"},
      {"a shore bombardment", 41, cDialogFlot::kShipBombard, L"Shore bombardment: click a marked hex on the coast"},
      {"a recon", 40, cDialogFlot::kShipRecon, L"Reconnaissance by the carriers' aircraft: click a marked hex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cFleet* f = addFleet(2);
    cJednostkaMorska* ship = addShip(f, c.type);
    presentation.setStatusLine(L"");
    open(2);
    // A failure prints the tooltip, so the log shows the reason for the refusal.
    ASSERT_TRUE(control(c.button)->getEnabled()) << toUtf8(control(c.button)->getTooltip());
    click(c.button);
    EXPECT_FALSE(topAs<cDialogFlot>()->isVisible()) << "hidden for the pick";
    EXPECT_EQ(status(), c.shown);
    clearDialogStack();
    // The pick was started but not finished, so its marks and its mode are still set. They are
    // dropped here, or the next case would begin in the middle of a pick.
    game.map->clearMarks(~0u, true);
    game.temp.mapActionMode = map_action::kNone;
    deleteFleet(f);
    ship->kill(true);
  }
}

// Land's pick through the player's own input: the status line says what the
// pick waits for; a short right click on the map cancels it and the fleets
// dialog goes with it, so the bomber the player clicks next keeps the screen
// (the dialog used to come back a second later over the bomber's targets).
TEST_F(ShipOps, ARightClickCancelsTheLandingAndTheFleetsDialogStaysClosed) {
  game.relations.setWar(1, 2, true);
  game.relations.setWar(2, 1, true);
  bombersReachTwoHexes();
  // The frame loop draws this game at zoom 1, the dialog's delay a second.
  struct Restore {
    // Reads the current scale and delay as it is created, so it has to stand before the lines that
    // change them. The destructor also runs when an ASSERT leaves the test early, and it takes
    // back the global pointer to this fixture's game before that game is gone.
    float scale = mapScale, delay = getDelay(kDelayHumanReconAfter);
    ~Restore() {
      setCurrentGame(nullptr);
      mapScale = scale;
      setDelay(kDelayHumanReconAfter, delay);
    }
  } restore;
  setDelay(kDelayHumanReconAfter, 1000.0f);
  mapScale = 1.0f;
  cFleet* f = addFleet(1);
  cJednostkaMorska* ship = addShip(f, unit_type::kAmphibiousShip);
  auto* cargo = new cJednostkaLadowa();
  cargo->id = ++nextId;
  cargo->countryId = 1;
  cargo->name = L"1st Marines";
  game.landUnitsOnAmphibiousShips.push_back(cargo);
  ship->carriedUnit = cargo;
  cargo->transporter = ship;
  cJednostkaLotnicza* bomber = bomberAt(++nextId, L"2 Group", 1, 1);
  addCity(game, 2, 1, cCity::kNormal, 1, 5);
  game.map->getHex(2, 1)->controller = 2;
  game.setGameState(game_state::kHumanInput);
  presentation.createPanels();
  // Position and target are set to the same values, so the view has no scrolling left to do that
  // would shift the hexes between working out a point and clicking it.
  game.map->viewX = game.map->targetX = 300.0f;  // the whole map in the middle of the screen
  game.map->viewY = game.map->targetY = 250.0f;
  setCurrentGame(&game);
  step();
  // Reads the view and the scale at the time of the call, so the points match the map as it stands
  // then.
  const auto screenOf = [&](int column, int row) {
    return hexMiddleOnScreen(column, row, presentation.screenWidth(), presentation.screenHeight(), mapScale,
                             game.map->viewX, game.map->viewY);
  };
  const auto status = [&] {
    return static_cast<CDXUTStatic*>(presentation.infoPanel()->gui().getControlById(cInfoPanel::kStatus))->getText();
  };

  open(1);
  click(cDialogFlot::kShipUnload);
  ASSERT_EQ(game.temp.mapActionMode, map_action::kUnload);
  EXPECT_EQ(status(), L"fleets_unload_pick_port_1st Marines");

  const sScreenPoint sea = screenOf(5, 2);
  // A point covered by a panel would send the click to that panel and not to the map.
  ASSERT_FALSE(presentation.controlUnderCursor(sea.x, sea.y));
  const auto at = msg::makeLParam(sea.x, sea.y);
  // The button goes down and up at the same point with one frame in between, which makes it a
  // short click and not a drag of the map.
  driver.post(Message{msg::MouseMove, 0, at});
  driver.post(Message{msg::RButtonDown, msg::MkRButton, at});
  step();
  driver.post(Message{msg::RButtonUp, 0, at});
  step();
  step();
  EXPECT_EQ(game.temp.mapActionMode, map_action::kNone) << "the pick is cancelled";
  EXPECT_EQ(findDialogOnStack(cDialogFlot::kId), nullptr) << "and the dialog with it";
  EXPECT_EQ(status(), L"");

  const sScreenPoint own = screenOf(1, 1);
  ASSERT_FALSE(presentation.controlUnderCursor(own.x, own.y));
  clickAt(own.x, own.y);  // the bomber at once
  ASSERT_EQ(game.temp.selectedUnit, bomber);
  // Three seconds pass, longer than the one-second delay set above, so a dialog still waiting to
  // return would have appeared by now.
  for (int i = 0; i < 3; ++i) step(1.0f);
  EXPECT_EQ(currentDialog(), nullptr) << "no dialog over the map a second later";
  EXPECT_EQ(game.temp.mapActionMode, map_action::kAirStrike) << "the bomber's targets stay";
  EXPECT_EQ(ship->carriedUnit, cargo) << "nothing landed";
}

// New fleet takes some of a fleet's ships: on every ship of the fleet (its
// only one, or all of them selected) it is greyed with the reason, and its
// click neither renumbers the fleet nor loses the name the player gave it.
TEST_F(ShipOps, NewFleetTakesSomeShipsAndNeverRenumbersTheWholeFleet) {
  struct Case {
    const char* what;
    int ships;
    std::initializer_list<int> rows;
    bool offered;
  };
  // The first two rows select the whole fleet, once with one ship and once with two. Only the last
  // leaves a ship behind, which is what makes a split possible.
  const Case cases[] = {
      {"the fleet's only ship", 1, {0}, false},
      {"every ship of the fleet", 2, {0, 1}, false},
      {"one ship of two", 2, {1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cFleet* f = addFleet(1);
    f->name = L"Home Fleet";
    const int oldId = f->id;
    std::vector<cJednostkaMorska*> added;
    for (int i = 0; i < c.ships; ++i) added.push_back(addShip(f, 42));
    open(1);
    ASSERT_EQ(ships()->getSize(), c.ships);
    selectShipRows(c.rows);
    EXPECT_EQ(button(cDialogFlot::kShipNewFleet),
              c.offered ? State(true, L"fleets_create_fleet_hint") : State(false, L"fleets_create_fleet_hint_whole_fleet"));
    // Clicked in the refused cases too, where it must leave the fleet with its id, name and ships
    // untouched.
    click(cDialogFlot::kShipNewFleet);
    EXPECT_EQ(f->id, oldId);
    EXPECT_EQ(f->name, L"Home Fleet");
    // For one ship of two, the old fleet keeps 1 ship and its place at the front of the list, and
    // a second fleet is added at the back.
    ASSERT_EQ(game.fleets.size(), c.offered ? 2u : 1u);
    EXPECT_EQ(game.fleets.front(), f);
    EXPECT_EQ(f->getUnitCount(), c.offered ? c.ships - 1 : c.ships);
    if (c.offered) {
      EXPECT_EQ(added[1]->fleet, game.fleets.back()) << "the selected ship went to the new fleet";
    }
    clearDialogStack();
    // Runs over a copy, because deleteFleet changes game.fleets while the loop is under way.
    for (cFleet* fleet : std::vector<cFleet*>(game.fleets.begin(), game.fleets.end())) deleteFleet(fleet);
    for (cJednostkaMorska* s : added) s->kill(true);
  }
}

// Disbanding waits for an answer in a box of its own. Once that is confirmed, the emptied fleet
// goes with its ships, and the dialog, having no fleet left to show, closes too.
TEST_F(ShipOps, DisbandingEveryShipRemovesTheFleetAndClosesAtTheLastFleet) {
  cFleet* f = addFleet(1);
  addShip(f, 42);
  addShip(f, 43);
  open(1);
  selectShipRows({0, 1});
  click(cDialogFlot::kShipDisband);
  ASSERT_NE(currentDialog(), nullptr);
  EXPECT_EQ(currentDialog()->id(), 701) << "the question comes first";
  key(13);  // yes
  EXPECT_TRUE(game.fleets.empty());
  EXPECT_TRUE(game.navalUnits.empty());
  // The dialog gets frames in which to close; the fleet and its ships are already gone right after
  // the key.
  step();
  step();
  EXPECT_EQ(currentDialog(), nullptr);
}

// Checks which picture file is chosen for a ship's name, against real files in a temporary
// scenario folder.
TEST_F(ShipOps, ShipPictureFollowsTheNameAndSkipsUnsafeNames) {
  namespace fs = std::filesystem;
  // The pictures are found relative to the working directory, so the test moves that to its own
  // folder and has to put it back for the tests that follow.
  const fs::path saved = fs::current_path();
  // The process id keeps test processes running side by side out of each other's folder.
  const fs::path root = fs::temp_directory_path() / format("vsk_ship_pictures_%d", static_cast<int>(getpid())).c_str();
  const fs::path folder = root / "data" / "scenarios" / "Test" / "Units images";
  fs::create_directories(folder);
  for (const char* name : {"HMS_Hood.png", "41_1_1.png"}) std::ofstream(folder / name) << "x";
  fs::current_path(root);
  // Has to match the "Test" part of the folder made above.
  game.scenarioName = L"Test";
  cFleet* f = addFleet(1);
  cJednostkaMorska* s = addShip(f, 41);
  struct Case {
    const wchar_t* name;
    const wchar_t* file;
  };
  // A single slash is turned into an underscore, so "HMS/Hood" finds HMS_Hood.png. The names with
  // a parent path or a backslash end up with the other file, and so does "Renown", which has no
  // picture of its own.
  const Case cases[] = {
      {L"HMS/Hood", L"HMS_Hood.png"},
      {L"../../HMS_Hood", L"41_1_1.png"},
      {L"a\\b", L"41_1_1.png"},
      {L"Renown", L"41_1_1.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.name));
    s->name = c.name;
    const std::wstring file = cDialogFlot::shipPictureFile(*s);
    EXPECT_EQ(fs::path(file).filename().wstring(), c.file);
  }
  // The working directory lies inside the tree about to be deleted, so it is moved back first.
  fs::current_path(saved);
  fs::remove_all(root);
}

// The recon button and a click on a marked hex of the next zone: the ready
// carrier of the selection scouts, whichever ship heads it, and the button
// then says every selected carrier has scouted. A click after the carrier
// scouted meanwhile scouts with no other ship.
TEST_F(ShipOps, ReconScoutsWithTheSelectionsReadyCarrier) {
  // Without a delay, one step() after the scouting is enough for the dialog to be back on top.
  setDelay(kDelayHumanReconAfter, 0.0f);
  game.seaGraph.node(2).edges.push_back(sSeaEdge{1});
  for (int y = 0; y < 4; ++y) game.map->getHex(4, y)->seaNodeId = y < 2 ? 1 : 2;
  game.setGameState(game_state::kHumanInput);
  // The first round scouts normally. In the second the carrier is marked as done between the
  // button's click and the map's, so the pick is out of date when it is answered.
  for (const bool stale : {false, true}) {
    SCOPED_TRACE(stale ? "stale" : "fresh");
    cFleet* f = addFleet(2);
    // Added first, so it heads the selection; code that simply took the first selected ship would
    // send the battleship.
    cJednostkaMorska* battleship = addShip(f, 41);
    cJednostkaMorska* carrier = addShip(f, 40);
    open(2);
    selectShipRows({0, 1});
    ASSERT_EQ(button(cDialogFlot::kShipRecon), (State{true, L"fleets_recon_hint"}));
    click(cDialogFlot::kShipRecon);
    ASSERT_TRUE(game.map->getHex(4, 0)->marks & mark::kSeaZone) << "the next zone is offered";
    if (stale) carrier->reconDone = true;
    game.onMapClick(4, 0);
    // In the stale round the test itself set this flag, so the check that counts there is the one
    // on the battleship.
    EXPECT_TRUE(carrier->reconDone);
    EXPECT_FALSE(battleship->reconDone) << "a battleship never scouts";
    if (!stale) {
      step();
      ASSERT_NE(topAs<cDialogFlot>(), nullptr);
      EXPECT_EQ(button(cDialogFlot::kShipRecon),
                (State{false, L"fleets_recon_hint_all_selected_aircraft_carriers_already_used_recon"}));
    }
    clearDialogStack();
    deleteFleet(f);
    battleship->kill(true);
    carrier->kill(true);
  }
}

// The fleets dialog's strike, bombardment and recon buttons are their
// actions' test runs before a hex is picked, one case per refusal; a click
// starts the pick only where the button offers it. The computer's aim meets
// the same refusals of its ships (its bombardment fires with all of them,
// selected or not), and another country's fleet is refused to both.
TEST_F(ShipOps, TheStrikeBombardAndReconButtonsAreTheirActionsTests) {
  using vsk::Refusal;
  game.relations.setWar(1, 2, true);
  game.relations.setWar(2, 1, true);
  game.seaGraph.node(2).edges.push_back(sSeaEdge{1});
  // The next node is a sea zone here: a port's ships are no carrier's
  // sea-zone target.
  game.seaGraph.node(1).kind = sWezelGrafuMorz::kSeaZone;
  for (int y = 0; y < 4; ++y) game.map->getHex(4, y)->seaNodeId = y < 2 ? 1 : 2;
  game.setGameState(game_state::kHumanInput);
  // The values index ids[] and modes[] further down, so the three must keep the same order.
  enum Button { kStrike, kBombard, kRecon };
  struct Case {
    const char* what;
    Button button;
    int type;
    // A plain function pointer, so the lambdas in the table cannot capture anything; whatever they
    // change is passed in.
    void (*set)(cGra& game, cJednostkaMorska& ship);
    Refusal reason;
  };
  const auto none = [](cGra&, cJednostkaMorska&) {};
  // Undoes the two enemy ships that each round puts into node 1 before calling it, which leaves
  // the carrier with no target.
  const auto noEnemy = [](cGra& g, cJednostkaMorska&) {
    g.seaGraph.node(1).shipCounts[sWezelGrafuMorz::kRowEnemy][1] = 0;
  };
  // "No enemy ashore" needs no setup, because this test places no land unit at all.
  const Case cases[] = {
      {"a carrier strike", kStrike, 40, none, Refusal::kNone},
      {"a battleship's strike", kStrike, 41, none, Refusal::kCarrierStrikeNotCarrier},
      {"a weak carrier", kStrike, 40, [](cGra&, cJednostkaMorska& s) { s.hp = 2; }, Refusal::kCarrierStrikeTooWeak},
      {"a second strike", kStrike, 40, [](cGra&, cJednostkaMorska& s) { s.airstrikeDone = true; },
       Refusal::kCarrierStrikeDone},
      {"no enemy in reach", kStrike, 40, noEnemy, Refusal::kCarrierStrikeNoTarget},
      {"a carrier's bombardment", kBombard, 40, none, Refusal::kBombardNoGunship},
      {"a second bombardment", kBombard, 41, [](cGra&, cJednostkaMorska& s) { s.shoreBombardmentDone = true; },
       Refusal::kBombardShipsDone},
      {"no enemy ashore", kBombard, 42, none, Refusal::kBombardNoTarget},
      {"a carrier's recon", kRecon, 40, none, Refusal::kNone},
      {"a cruiser's recon", kRecon, 42, none, Refusal::kShipReconNoCarrier},
      {"a second recon", kRecon, 40, [](cGra&, cJednostkaMorska& s) { s.reconDone = true; }, Refusal::kShipReconDone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.seaGraph.node(1).shipCounts[sWezelGrafuMorz::kRowEnemy][1] = 2;
    cFleet* f = addFleet(2);
    cJednostkaMorska* ship = addShip(f, c.type);
    // Applied before the dialog opens, so its buttons are judged on the altered ship and sea zone.
    c.set(game, *ship);
    open(2);
    selectShipRows({0});
    // Asks the action for its verdict with no hex given, as the button does. Recon drops out of
    // the switch to the call below it, which takes no actor; that is why the computer's check is
    // skipped for it.
    const auto test = [&](actions::Actor aim) {
      switch (c.button) {
        case kStrike: return actions::strikeHex(game, *ship, nullptr, nullptr, actions::Mode::kTest, aim);
        case kBombard: return actions::bombardShore(game, *f, nullptr, nullptr, actions::Mode::kTest, aim);
        case kRecon: break;
      }
      return actions::reconByShip(game, *f, nullptr, actions::Mode::kTest);
    };
    const actions::Result player = test(actions::Actor::kPlayer);
    EXPECT_EQ(player.reason, c.reason);
    if (c.button != kRecon) {
      ship->selected = false;  // the computer's ships fire unselected
      EXPECT_EQ(test(actions::Actor::kComputer).reason, c.reason);
      // Selected again, because the player's click further down works on the selection.
      ship->selected = true;
    }
    const int ids[] = {cDialogFlot::kShipStrike, cDialogFlot::kShipBombard, cDialogFlot::kShipRecon};
    const int modes[] = {map_action::kAirStrike, map_action::kShoreBombardment, map_action::kRecon};
    expectButtonIsTheTest(control(ids[c.button]), player);
    // Sent straight to the dialog's handler, so that it arrives even where the button is grey and
    // the handler itself has to refuse to start the pick.
    topAs<cDialogFlot>()->onGUIEvent(0, ids[c.button], nullptr);
    EXPECT_EQ(game.temp.mapActionMode == modes[c.button], player.done()) << "the pick starts with the button only";
    if (player && c.button == kStrike) {
      ASSERT_TRUE(game.map->getHex(4, 0)->marks & mark::kSeaZone) << "the next zone's enemy ships are offered";
      // Hex (4,2) belongs to node 2, where the carrier lies, while the two enemy ships are counted
      // at node 1. The refused strike must not use up the carrier's strike, which is then made on
      // (4,0).
      EXPECT_FALSE(actions::strikeHex(game, *ship, game.map->getHex(4, 2), nullptr)) << "its own zone holds none";
      EXPECT_FALSE(ship->airstrikeDone);
      game.onMapClick(4, 0);
      EXPECT_TRUE(ship->airstrikeDone) << "the carrier struck";
    }
    clearDialogStack();
    game.map->clearMarks(~0u, true);
    game.temp.mapActionMode = map_action::kNone;
    deleteFleet(f);
    ship->kill(true);
  }

  cFleet* theirs = addFleet(2);
  // addFleet gives its fleets to country 1, so the fleet and its ship are both handed to country
  // 2.
  theirs->countryId = 2;
  cJednostkaMorska* carrier = addShip(theirs, 40);
  carrier->countryId = 2;
  // Selected, so that a refusal can only be about the owner and not about an empty selection.
  carrier->selected = true;
  for (const actions::Actor aim : {actions::Actor::kPlayer, actions::Actor::kComputer}) {
    EXPECT_EQ(actions::strikeHex(game, *carrier, nullptr, nullptr, actions::Mode::kTest, aim).reason,
              Refusal::kNotOwnedUnit);
    EXPECT_EQ(actions::bombardShore(game, *theirs, nullptr, nullptr, actions::Mode::kTest, aim).reason,
              Refusal::kNotOwnedUnit);
  }
  // Called for real and with a valid hex, so the check that follows shows that the refusal also
  // left the carrier's recon unused.
  EXPECT_EQ(actions::reconByShip(game, *theirs, game.map->getHex(4, 0)).reason, Refusal::kNotOwnedUnit);
  EXPECT_FALSE(carrier->reconDone);
}

// The fleets dialog's split, hand-over and disband, called for themselves,
// refuse what the dialog never offers: no ship selected, another country's
// fleet or ships, a fleet that has moved, and a hand-over to the fleet
// itself, to a fleet that has moved or to one at another node. Refused,
// nothing changes.
TEST_F(ShipOps, SplitHandOverAndDisbandRefuseWhatTheDialogNeverOffers) {
  using vsk::Refusal;
  cFleet* f = addFleet(2);
  cJednostkaMorska* ship = addShip(f, 41);
  cFleet* other = addFleet(2);
  addShip(other, 42);
  cFleet* far = addFleet(1);
  addShip(far, 42);
  // Runs the real transfer, not the test mode, so a case that was not refused would show up in the
  // ship counts checked further down.
  const auto transfer = [&](cFleet& target) { return actions::transferSelectedShips(game, *f, target).reason; };
  EXPECT_EQ(actions::splitSelectedShips(game, *f).reason, Refusal::kShipsNoneSelected);
  EXPECT_EQ(transfer(*other), Refusal::kShipsNoneSelected);
  EXPECT_EQ(actions::disbandShips(game, {}).reason, Refusal::kShipsNoneSelected);
  ship->selected = true;
  // The three destinations are refused for different causes: the fleet itself, a fleet at node 1,
  // and one at the same node that has already moved. The flags are reset after use, so that only
  // one rule is broken at a time.
  EXPECT_EQ(transfer(*f), Refusal::kShipsNoDestination);
  EXPECT_EQ(transfer(*far), Refusal::kShipsNoDestination);
  other->hasMoved = true;
  EXPECT_EQ(transfer(*other), Refusal::kShipsNoDestination);
  other->hasMoved = false;
  f->hasMoved = true;
  EXPECT_EQ(transfer(*other), Refusal::kShipsFleetMoved);
  f->hasMoved = false;
  EXPECT_TRUE(actions::transferSelectedShips(game, *f, *other, actions::Mode::kTest));
  // The fleet's only ship is selected, so a split would leave nothing behind, while handing the
  // same ship over was allowed just before.
  EXPECT_EQ(actions::splitSelectedShips(game, *f, actions::Mode::kTest).reason, Refusal::kShipsWholeFleet);
  // Makes the other country current, so that the same fleet and ship now count as foreign.
  game.temp.currentCountry = game.countries[1];
  EXPECT_EQ(actions::splitSelectedShips(game, *f).reason, Refusal::kNotOwnedUnit);
  EXPECT_EQ(transfer(*other), Refusal::kNotOwnedUnit);
  EXPECT_EQ(actions::disbandShips(game, {ship}).reason, Refusal::kNotOwnedUnit);
  game.temp.currentCountry = game.countries[0];
  EXPECT_EQ(f->getUnitCount(), 1);
  EXPECT_EQ(other->getUnitCount(), 1);
  EXPECT_EQ(game.fleets.size(), 3u) << "no fleet made or removed";

  // Reports that the hand-over took the fleet's last ship. The test does not touch f after that
  // and looks only at the receiving fleet, which goes from 1 ship to 2.
  bool emptied = false;
  ASSERT_TRUE(actions::transferSelectedShips(game, *f, *other, actions::Mode::kExecute, &emptied));
  EXPECT_TRUE(emptied);
  EXPECT_EQ(other->getUnitCount(), 2);
}

// Guards against a refresh whose cost grows badly with the number of selected ships.
TEST_F(ShipOps, RefreshWithTwentyShipsTakesLittleTime) {
  cFleet* f = addFleet(1);
  // Cycles through the types 40 to 45 with damaged ships, so the buttons meet a mixed group.
  for (int i = 0; i < 20; ++i) addShip(f, 40 + i % 6, 5);
  open(1);
  std::initializer_list<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  // The clock starts after opening, so only the selection and the refresh it causes are measured.
  const auto start = std::chrono::steady_clock::now();
  selectShipRows(all);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "ship selection refresh, 20 ships: %.2f ms\n", ms);
  EXPECT_LT(ms, 10.0 * 5);  // generous under the sanitizers; the release figure goes to the note
}

}  // namespace

// Names from a saved game may hold the list's separators and control
// characters: each stays in its own column, escaped.
TEST_F(ShipOps, FleetAndShipNamesKeepTheirColumns) {
  cFleet* f = addFleet(1);
  // Holds a semicolon, a bar and a line break. The first two must come through unchanged, and the
  // last must be shown as a backslash and an n.
  f->name = L"Home;Fleet|1\n";
  addShip(f, 42)->name = L"Hood;Renown";
  open(1);
  auto* fleets = static_cast<CDXUTListBox*>(control(cDialogFlot::kFleetsList));
  ASSERT_EQ(fleets->getSize(), 1);
  // A separator that got through unescaped would split the name and raise the number of columns
  // above 8, or above 6 in the list of ships.
  EXPECT_EQ(fleets->getItem(0)->texts.size(), 8u);
  EXPECT_EQ(fleets->getItem(0)->texts[0], L"Home;Fleet|1\\n");
  EXPECT_EQ(fleets->getItem(0)->texts[1], L"1") << "the count of ships";
  ASSERT_EQ(ships()->getSize(), 1);
  EXPECT_EQ(ships()->getItem(0)->texts.size(), 6u);
  EXPECT_EQ(ships()->getItem(0)->texts[0], L"Hood;Renown");
  EXPECT_EQ(ships()->getItem(0)->texts[1], L"100% (10/10)");
}
