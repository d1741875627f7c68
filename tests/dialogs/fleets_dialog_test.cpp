/*
 * Checks the fleets dialog against a small sea graph: what a selection enables, how orders reach
 * the fleets, and how the dialog behaves when fleets move, merge, change hands or are deleted
 * under it. Tests add fleets to the game, open the dialog for a node through the presentation and
 * select rows, which makes the dialog work out its buttons again. Orders that need more input set
 * pendingAction and leave the dialog on the stack, under a text box or hidden for a map pick. It
 * resumes when it is on top again or when the presentation refreshes it.
 */
#include <chrono>
#include <cstdio>
#include <functional>

#include "core/delays.h"
#include "core/text.h"
#include "dialog_fixture.h"
#include "dialogs/dialog_state.h"
#include "dialogs/fleets_dialog.h"
#include "dialogs/panel.h"
#include "dialogs/small_dialogs.h"
#include "game/actions.h"
#include "game/input/map_actions.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "units/fleet.h"
#include "units/naval_rules.h"
#include "units/unit.h"
#include "world/sea_graph.h"

using namespace vsk;
using namespace vsk::test;

namespace {

class FleetsDialog : public GameDialogFixture {
 protected:
  void SetUp() override {
    GameDialogFixture::SetUp();
    addCountries(game, {{.alliance = 1, .strength = 10, .human = true}, {.alliance = 2, .strength = 10}});
    game.temp.currentCountry = game.countries[0];
    // Two sea zones joined both ways: 3 - id gives node 1 an edge to 2 and node 2 an edge to 1.
    // Each has its main hex at (4, id), where the tests look for marks.
    for (int id : {1, 2}) {
      sWezelGrafuMorz n;
      n.id = id;
      n.kind = sWezelGrafuMorz::kSeaZone;
      n.name = format("Zone %d", id);
      n.mainX = 4;
      n.mainY = id;
      n.edges.push_back(sSeaEdge{3 - id});
      game.seaGraph.nodes().push_back(n);
    }
    // The delay is kept outside the game object and the tests overwrite it, so the old value is
    // put back in TearDown.
    savedDelay = getDelay(kDelayHumanReconAfter);
  }
  void TearDown() override {
    setDelay(kDelayHumanReconAfter, savedDelay);
    GameDialogFixture::TearDown();
  }
  // Adds a fleet that the game owns, with the next free id. The tests count on the dialog's rows
  // following the order in which its fleets were added.
  cFleet* addFleet(int country, int node, int formation = cFleet::kRegular, bool active = true) {
    auto* f = new cFleet();
    f->id = ++game.fleetIdCounter;
    f->countryId = country;
    f->seaNodeId = node;
    f->name = format("Fleet %d", f->id);
    f->formation = formation;
    f->isActive = active;
    game.fleets.push_back(f);
    return f;
  }
  CDXUTListBox* list() const { return static_cast<CDXUTListBox*>(control(cDialogFlot::kFleetsList)); }
  // Makes the given rows the whole selection. The flags are set on the items directly, with no
  // click to tell the dialog, so selectFleets has to be called for the buttons and the selected
  // fleets to follow.
  void selectRows(std::initializer_list<int> rows) {
    for (int i = 0; i < list()->getSize(); ++i) list()->getItem(i)->selected = false;
    for (int r : rows) list()->getItem(r)->selected = true;
    topAs<cDialogFlot>()->selectFleets();
  }
  bool checked(int id) const { return static_cast<CDXUTCheckBox*>(control(id))->getChecked(); }
  bool enabled(int id) const { return control(id)->getEnabled(); }
  std::wstring tooltip(int id) const { return control(id)->getTooltip(); }
  float savedDelay = 0;
};

TEST_F(FleetsDialog, SelectionSetsFormationActivityMoveAndRename) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, bool>> fleets;  // formation, active
    std::vector<bool> moved;
    std::initializer_list<int> rows;
    bool regular, raiders, active, activeEnabled;
    const wchar_t* activeHint;
    bool move;
    const wchar_t* moveHint;
    bool rename;
  };
  // A mixed selection checks neither formation box, and its active box shows the regular fleet's
  // state, since raiders are passive anyway. The hint goes with the check mark, even on a greyed
  // box. Rename needs a single fleet, and one fleet that has moved is enough to grey Move for the
  // whole selection.
  const Case cases[] = {
      {"one fleet is selected by itself", {{0, true}}, {false}, {}, true, false, true, true, L"fleets_active_hint",
       true, L"fleets_move_fleet_hint", true},
      {"raiders are passive", {{1, false}}, {false}, {0}, false, true, false, false, L"fleets_passive_hint", true,
       L"fleets_move_fleet_hint", true},
      {"mixed: the box follows the regular fleet", {{0, false}, {1, false}}, {false, false}, {0, 1}, false, false,
       false, true, L"fleets_passive_hint", true, L"fleets_move_fleet_hint", false},
      {"mixed with an active regular fleet", {{0, true}, {1, false}}, {false, false}, {0, 1}, false, false, true,
       true, L"fleets_active_hint", true, L"fleets_move_fleet_hint", false},
      {"a fleet that moved", {{0, true}, {0, true}}, {false, true}, {0, 1}, true, false, true, true,
       L"fleets_active_hint", false, L"fleets_move_fleet_hint_already_moved", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (std::size_t i = 0; i < c.fleets.size(); ++i)
      addFleet(1, 1, c.fleets[i].first, c.fleets[i].second)->hasMoved = c.moved[i];
    addFleet(2, 1);  // another country's fleet is not listed
    addFleet(1, 2);  // nor one at another node
    presentation.showGameDialog(Presentation::GameDialog::Fleets, 1, L"");
    ASSERT_EQ(list()->getSize(), static_cast<int>(c.fleets.size()));
    if (c.rows.size()) selectRows(c.rows);
    EXPECT_EQ(checked(cDialogFlot::kRegular), c.regular);
    EXPECT_EQ(checked(cDialogFlot::kRaiders), c.raiders);
    EXPECT_EQ(checked(cDialogFlot::kActive), c.active);
    EXPECT_EQ(enabled(cDialogFlot::kActive), c.activeEnabled);
    EXPECT_EQ(tooltip(cDialogFlot::kActive), c.activeHint);
    EXPECT_EQ(enabled(cDialogFlot::kMove), c.move);
    EXPECT_EQ(tooltip(cDialogFlot::kMove), c.moveHint);
    EXPECT_EQ(enabled(cDialogFlot::kRename), c.rename);
    EXPECT_EQ(tooltip(cDialogFlot::kRename),
              c.rename ? L"fleets_rename_fleet_hint" : L"fleets_rename_fleet_hint_multiple_selection");
    EXPECT_EQ(presentation.topDialogSelection().dialogId, cDialogFlot::kId);
    // With no rows given the dialog has selected its one fleet by itself, so an empty list still
    // expects max(0, 1) = 1.
    EXPECT_EQ(presentation.topDialogSelection().fleets.size(), std::max<std::size_t>(c.rows.size(), 1));
    // The dialog goes first because it holds pointers to the fleets. They are then deleted so that
    // the next case starts with empty nodes.
    clearDialogStack();
    for (cFleet* f : game.fleets) delete f;
    game.fleets.clear();
  }
}

TEST_F(FleetsDialog, RaidersBecomePassiveAndStayPassiveWhenRegularAgain) {
  cFleet* fleet = addFleet(1, 1);
  presentation.showGameDialog(Presentation::GameDialog::Fleets, 1, L"");
  click(cDialogFlot::kRaiders);
  EXPECT_EQ(fleet->formation, cFleet::kRaiders);
  EXPECT_FALSE(fleet->isActive);
  // Going back to regular does not restore the activity that raiding took away; the player has to
  // tick the box again.
  click(cDialogFlot::kRegular);
  EXPECT_EQ(fleet->formation, cFleet::kRegular);
  EXPECT_FALSE(fleet->isActive);
  EXPECT_FALSE(checked(cDialogFlot::kActive));
  click(cDialogFlot::kActive);
  EXPECT_TRUE(fleet->isActive);
  EXPECT_EQ(list()->getItem(0)->texts.size(), 8u);
  // A fleet that changed hands while the dialog showed it keeps its orders.
  fleet->countryId = 2;
  click(cDialogFlot::kRaiders);
  EXPECT_EQ(fleet->formation, cFleet::kRegular);
  EXPECT_TRUE(fleet->isActive);
}

// The fleet's orders and its name are their actions' test runs: raiders
// keep no activity, a name of blanks (from a saved game) is no name the box
// may confirm, and a fleet that changed hands under the dialog takes no
// order; a click on a greyed control changes nothing.
TEST_F(FleetsDialog, EachFleetOrderIsItsActionsTest) {
  using actions::Mode;
  struct Case {
    const char* what;
    std::function<void(cFleet&)> change;
    int control;
    vsk::Refusal reason;
  };
  const Case cases[] = {
      {"regular", [](cFleet&) {}, cDialogFlot::kActive, vsk::Refusal::kNone},
      {"raiders", [](cFleet& f) { f.formation = cFleet::kRaiders; }, cDialogFlot::kActive,
       vsk::Refusal::kFleetRaidersPassive},
      {"a name of blanks", [](cFleet& f) { f.name = L"  "; }, cDialogFlot::kRename, vsk::Refusal::kNameBlank},
      {"changed hands", [](cFleet& f) { f.countryId = 2; }, cDialogFlot::kRaiders, vsk::Refusal::kFleetNotOwned},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    cFleet* fleet = addFleet(1, 1);
    presentation.showGameDialog(Presentation::GameDialog::Fleets, 1, L"");
    // The change comes after the dialog has opened, so the dialog meets a state it was not opened
    // with. Selecting the row makes it test the orders afresh.
    k.change(*fleet);
    selectRows({0});
    // Asks for the opposite of the present state, as a click on the check box would.
    const actions::Result active = actions::setFleetActive(game, *fleet, !fleet->isActive, Mode::kTest);
    const actions::Result regular = actions::setFleetFormation(game, *fleet, cFleet::kRegular, Mode::kTest);
    const actions::Result raiders = actions::setFleetFormation(game, *fleet, cFleet::kRaiders, Mode::kTest);
    // The fleet's present name is used as the new one, so a name of blanks shows up as a refusal
    // of the rename order itself.
    const actions::Result rename = actions::renameFleet(game, *fleet, fleet->name, Mode::kTest);
    expectButtonIsTheTest(control(cDialogFlot::kActive), active);
    expectButtonIsTheTest(control(cDialogFlot::kRegular), regular);
    expectButtonIsTheTest(control(cDialogFlot::kRaiders), raiders);
    expectButtonIsTheTest(control(cDialogFlot::kRename), rename);
    // The comparisons above hold for all four controls in each case; only the control named by the
    // case has its reason checked against the table.
    const actions::Result tested = k.control == cDialogFlot::kActive ? active
                                   : k.control == cDialogFlot::kRename ? rename
                                                                       : raiders;
    EXPECT_EQ(tested.reason, k.reason);
    if (k.reason != vsk::Refusal::kNone) {
      const int formation = fleet->formation;
      const bool wasActive = fleet->isActive;
      click(k.control);
      // A greyed Rename must not open the text box either.
      EXPECT_EQ(topAs<cDialogPobraniaTekstu>(), nullptr);
      EXPECT_EQ(fleet->formation, formation);
      EXPECT_EQ(fleet->isActive, wasActive);
    }
    clearDialogStack();
    for (cFleet* f : game.fleets) delete f;
    game.fleets.clear();
  }
}

// Move is each selected fleet's voyage anywhere, tested: open with the
// pick's hint, or greyed with the first refusal's reason, and a click on it
// greyed starts no pick on the map.
TEST_F(FleetsDialog, MoveIsEachFleetsVoyageTested) {
  sWezelGrafuMorz lonely;  // a sea with no way out
  lonely.id = 3;
  lonely.kind = sWezelGrafuMorz::kSeaZone;
  lonely.mainX = 4;
  lonely.mainY = 3;
  game.seaGraph.nodes().push_back(lonely);
  struct Case {
    const char* what;
    int node;
    std::function<void(std::vector<cFleet*>&)> change;
    vsk::Refusal reason;
  };
  const Case cases[] = {
      {"free to sail", 1, [](std::vector<cFleet*>&) {}, vsk::Refusal::kNone},
      {"the second fleet moved", 1, [](std::vector<cFleet*>& f) { f[1]->hasMoved = true; },
       vsk::Refusal::kFleetAlreadyMoved},
      {"changed hands under the dialog", 1, [](std::vector<cFleet*>& f) { f[0]->countryId = 2; },
       vsk::Refusal::kFleetNotOwned},
      {"no sea in reach", 3, [](std::vector<cFleet*>&) {}, vsk::Refusal::kFleetNoDestination},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<cFleet*> fleets{addFleet(1, c.node), addFleet(1, c.node)};
    presentation.showGameDialog(Presentation::GameDialog::Fleets, c.node, L"");
    c.change(fleets);
    selectRows({0, 1});
    EXPECT_EQ(enabled(cDialogFlot::kMove), c.reason == vsk::Refusal::kNone);
    const char* key = c.reason == vsk::Refusal::kNone ? "fleets_move_fleet_hint" : vsk::refusalKey(c.reason);
    EXPECT_EQ(tooltip(cDialogFlot::kMove), widenAscii(key));
    const actions::Result first = actions::sail(game, *fleets[0], actions::kAnyHex, actions::Mode::kTest);
    const actions::Result second = actions::sail(game, *fleets[1], actions::kAnyHex, actions::Mode::kTest);
    // The expected result is the first refusal in list order. When the first fleet may sail, the
    // second decides: with only the second already moved, first passes and second supplies the
    // reason. When the first has changed hands, its own refusal is the one shown.
    expectButtonIsTheTest(control(cDialogFlot::kMove), first ? second : first);
    click(cDialogFlot::kMove);
    // The dialog stays on the stack during a pick and is only hidden, so it is found here whether
    // or not the pick began.
    auto* dialog = topAs<cDialogFlot>();
    ASSERT_NE(dialog, nullptr);
    const bool picking = c.reason == vsk::Refusal::kNone;
    EXPECT_EQ(dialog->pendingAction, picking ? cDialogFlot::kFleetMove : cDialogFlot::kNothing);
    EXPECT_EQ(game.temp.mapActionMode == map_action::kFleetMove, picking);
    // A pick that began leaves its mode set on the map, and a later case expects none, so it is
    // cleared by hand.
    game.temp.mapActionMode = 0;
    clearDialogStack();
    for (cFleet* f : game.fleets) delete f;
    game.fleets.clear();
  }
}

TEST_F(FleetsDialog, RenameKeeps99CharactersAndTheDialogReappearsAfterTheDelay) {
  struct Case {
    const char* what;
    float delayMs;
    int framesHidden;  // 0.2 s frames before it shows again
  };
  // Two frames of 0.2 s make 0.4 s, still short of 0.5 s, and the third passes it: hidden for two
  // frames, shown on the third. With -400 ms taken as 0, the first frame already shows the dialog.
  const Case cases[] = {{"0.5 s", 500.0f, 2}, {"a negative delay counts as 0", -400.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setDelay(kDelayHumanReconAfter, c.delayMs);
    for (cFleet* f : game.fleets) delete f;
    game.fleets.clear();
    cFleet* fleet = addFleet(1, 1);
    presentation.showGameDialog(Presentation::GameDialog::Fleets, 1, L"");
    auto* dialog = topAs<cDialogFlot>();
    click(cDialogFlot::kRename);
    ASSERT_NE(topAs<cDialogPobraniaTekstu>(), nullptr);
    // The pending action tells the dialog what the text is for once the box closes. It must be
    // back at kNothing afterwards, or the same answer could be taken up again.
    EXPECT_EQ(dialog->pendingAction, cDialogFlot::kFleetRename);
    // Longer than a name may be: of these 120 characters the fleet is to keep 99.
    static_cast<CDXUTEditBox*>(control(cDialogPobraniaTekstu::kEdit))->setText(std::wstring(120, L'k'));
    dialog->gui().setVisible(false);  // as after a map pick: hidden until the countdown shows it
    click(cDialogPobraniaTekstu::kOk);
    EXPECT_EQ(currentDialog(), dialog);
    EXPECT_EQ(fleet->name, std::wstring(99, L'k'));
    EXPECT_EQ(dialog->pendingAction, cDialogFlot::kNothing);
    for (int i = 0; i < c.framesHidden; ++i) {
      step(0.2f);
      EXPECT_FALSE(dialog->isVisible());
    }
    step(0.2f);
    EXPECT_TRUE(dialog->isVisible());
    clearDialogStack();
  }
}

// The rename boxes of a fleet and of a ship refuse a name of nothing or of
// blanks as the player types it: OK greyed with the reason, and OK or Enter
// keep the box open and the old name; a name again opens OK.
TEST_F(FleetsDialog, RenameGreysOkForAnEmptyNameWithTheReason) {
  struct Case {
    const char* what;
    int button;
  };
  for (const Case& c : {Case{"the fleet", cDialogFlot::kRename}, Case{"the ship", cDialogFlot::kShipRenameButton}}) {
    SCOPED_TRACE(c.what);
    cFleet* fleet = addFleet(1, 1);
    cJednostkaMorska* ship = shipIn(fleet, 1, 42, L"Ajax");
    // A reference to the live name of the fleet or the ship, so each check below sees what the
    // dialog has done to it; before is a copy and keeps the old text.
    const std::wstring& name = c.button == cDialogFlot::kRename ? fleet->name : ship->name;
    const std::wstring before = name;
    presentation.showGameDialog(Presentation::GameDialog::Fleets, 1, L"");
    click(c.button);
    auto* box = topAs<cDialogPobraniaTekstu>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(enabled(cDialogPobraniaTekstu::kOk));
    for (const wchar_t* typed : {L"\x01\b", L"   "}) {  // Ctrl+A and Backspace empty the box
      // The rounds build on each other: the first empties the box, so the second leaves exactly
      // three blanks in it.
      type(typed);
      EXPECT_FALSE(enabled(cDialogPobraniaTekstu::kOk)) << toUtf8(typed);
      EXPECT_EQ(tooltip(cDialogPobraniaTekstu::kOk), L"rename_hint_blank_name");
      key(13);
      EXPECT_EQ(currentDialog(), box) << "Enter on a greyed OK leaves the box open";
      EXPECT_EQ(name, before);
    }
    // The blanks of the last round are selected and removed first, otherwise they would stand in
    // front of the new name.
    type(L"\x01\bRenown");
    EXPECT_TRUE(enabled(cDialogPobraniaTekstu::kOk));
    key(13);
    EXPECT_NE(topAs<cDialogFlot>(), nullptr);
    EXPECT_EQ(name, L"Renown");
    clearDialogStack();
    // The ship belongs to the game and outlives its fleet, so it is removed separately. The next
    // case adds a ship with the same id.
    deleteFleet(fleet);
    ship->kill(true);
  }
}

TEST_F(FleetsDialog, MoveHidesTheDialogForTheMapPickAndTheMapRefreshBringsItBack) {
  // With no delay, the first frame after the refresh has to show the dialog again.
  setDelay(kDelayHumanReconAfter, 0.0f);
  // The status line checked below is a control of the info panel, so the panels must exist before
  // Move is clicked.
  presentation.createPanels();
  cFleet* fleet = addFleet(1, 1);
  presentation.showGameDialog(Presentation::GameDialog::Fleets, 1, L"");
  auto* dialog = topAs<cDialogFlot>();
  click(cDialogFlot::kMove);
  // Node 2 is the only neighbour of node 1, and the fleet's own node does not count as a
  // destination.
  ASSERT_EQ(fleet->reachableNodes, std::vector<int>{2});
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(static_cast<CDXUTStatic*>(presentation.infoPanel()->gui().getControlById(cInfoPanel::kStatus))->getText(),
            L"fleets_move_pick")
      << "the status line says what to click";
  EXPECT_EQ(game.temp.mapActionMode, map_action::kFleetMove);
  EXPECT_TRUE(game.map->getHex(4, 2)->marks & mark::kSeaNode);  // the node it can reach
  // Stands for the end of the pick. The refresh only starts the return, and the frame after it
  // makes the dialog visible.
  presentation.refreshDialog(cDialogFlot::kId);
  step(0.02f);
  EXPECT_TRUE(dialog->isVisible());
  // Enter and Esc close it.
  key(27);
  EXPECT_EQ(currentDialog(), nullptr);
}

// Fleets moved together are offered the nodes every one of them reaches: a
// port the battleship's fleet may not enter is no mark, though the other
// fleet could sail there.
TEST_F(FleetsDialog, MovingSeveralFleetsMarksOnlyTheNodesEveryOneReaches) {
  setDelay(kDelayHumanReconAfter, 0.0f);
  sWezelGrafuMorz port;
  port.id = 3;
  port.kind = sWezelGrafuMorz::kPort;
  port.name = L"Harbour";
  port.mainX = port.playerUnitX = 3;
  port.mainY = port.playerUnitY = 1;
  port.sizeCurrent = 2;
  port.edges.push_back(sSeaEdge{1});
  game.seaGraph.nodes().push_back(port);
  // Edges are stored at each end, so the way into the port is added to node 1 as well.
  game.seaGraph.node(1).edges.push_back(sSeaEdge{3});
  // Country 1 holds the port's hex, which leaves the port's size as the thing that tells the two
  // fleets apart.
  game.map->getHex(3, 1)->controller = 1;
  // The port has size 2. Type 41 needs 5 and is kept out, while type 44 needs 1 and may enter.
  game.countries[0]->rules.setIntAt(naval_rules::portSizeToEnterSlot(41), 5);
  game.countries[0]->rules.setIntAt(naval_rules::portSizeToEnterSlot(44), 1);
  // Since the light fleet comes first, marks taken from the first fleet alone would wrongly
  // include the port.
  cFleet* light = addFleet(1, 1);  // listed first
  cFleet* heavy = addFleet(1, 1);
  shipIn(light, 1, 44, L"Jervis");
  shipIn(heavy, 2, 41, L"Warspite");
  presentation.showGameDialog(Presentation::GameDialog::Fleets, 1, L"");
  selectRows({0, 1});
  ASSERT_TRUE(enabled(cDialogFlot::kMove));
  click(cDialogFlot::kMove);
  // Each fleet keeps its own full list of reachable nodes; only the marks on the map are narrowed
  // to what the fleets have in common.
  EXPECT_EQ(light->reachableNodes, (std::vector<int>{2, 3})) << "the light fleet alone could enter the port";
  EXPECT_TRUE(game.map->getHex(4, 2)->marks & mark::kSeaNode) << "the zone both reach";
  EXPECT_FALSE(game.map->getHex(3, 1)->marks & mark::kSeaNode) << "the port the battleship may not enter";
}

// After Move, a click on the map beside every destination brings the
// dialog back on the same node with Move still offered, as does a click on
// the fleet's own sea zone; a click on an own unit selects the unit, and
// the dialog left hidden closes rather than coming back later by itself.
TEST_F(FleetsDialog, AMovePickBesideTheDestinationsMovesNothing) {
  setDelay(kDelayHumanReconAfter, 0.0f);
  cFleet* fleet = addFleet(1, 1);
  // Zone 1 covers two hexes, so the click on (5, 1) lands in the fleet's own zone but away from
  // the zone's main hex.
  game.map->getHex(4, 1)->seaNodeId = 1;
  game.map->getHex(5, 1)->seaNodeId = 1;
  game.map->getHex(4, 2)->seaNodeId = 2;
  auto* own = new cJednostkaLadowa();
  own->countryId = 1;
  game.landUnits.push_back(own);
  // This is the hex of the last click, which has to select the unit and not count as a missed
  // pick.
  own->placeOnHex(1, 2);
  game.setGameState(game_state::kHumanInput);
  presentation.showGameDialog(Presentation::GameDialog::Fleets, 1, L"");
  auto* dialog = topAs<cDialogFlot>();
  struct Case {
    const char* what;
    int column, row;
  };
  // Both cases use the same open dialog, so the second also shows that a missed pick leaves it
  // ready for another.
  const Case cases[] = {{"an empty land hex", 1, 1}, {"the fleet's own zone", 5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(enabled(cDialogFlot::kMove));
    click(cDialogFlot::kMove);
    ASSERT_FALSE(dialog->isVisible());
    game.onMapClick(c.column, c.row);
    step(0.02f);
    step(0.02f);
    EXPECT_EQ(currentDialog(), dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->node(), &game.seaGraph.node(1));
    EXPECT_FALSE(fleet->hasMoved);
    EXPECT_EQ(fleet->seaNodeId, 1);
    EXPECT_TRUE(enabled(cDialogFlot::kMove)) << vsk::toUtf8(tooltip(cDialogFlot::kMove));
    // The pick is over after one miss. The player has to press Move again before another click can
    // send the fleet.
    EXPECT_EQ(game.temp.mapActionMode, map_action::kNone);
  }
  click(cDialogFlot::kMove);
  game.onMapClick(1, 2);
  EXPECT_EQ(game.temp.selectedUnit, own);
  // The mode has changed from the fleet's pick to moving the selected unit, so nothing is left for
  // the hidden dialog to wait for.
  EXPECT_EQ(game.temp.mapActionMode, map_action::kMove);
  EXPECT_EQ(currentDialog(), nullptr);
  EXPECT_FALSE(fleet->hasMoved);
}

TEST_F(FleetsDialog, AfterAMoveTheDialogFollowsTheFleetsItSent) {
  setDelay(kDelayHumanReconAfter, 0.0f);
  cFleet* staying = addFleet(1, 1);
  cFleet* leaving = addFleet(1, 1);
  presentation.showGameDialog(Presentation::GameDialog::Fleets, 1, L"");
  auto* dialog = topAs<cDialogFlot>();
  // A pick that moved nothing (a click beside the marks) comes back to the same node.
  selectRows({1});
  click(cDialogFlot::kMove);
  // No fleet has moved, so the refresh has none to follow and the dialog keeps its node and both
  // rows.
  presentation.refreshDialog(cDialogFlot::kId);
  EXPECT_EQ(dialog->node(), &game.seaGraph.node(1));
  EXPECT_EQ(list()->getSize(), 2);
  step(0.02f);

  selectRows({1});
  click(cDialogFlot::kMove);
  // The fleet is moved directly, without a map click, while the dialog still waits for the pick.
  // The refresh then finds the selected fleet at node 2 and changes the dialog's node to match.
  leaving->moveTo(2);
  ASSERT_EQ(leaving->seaNodeId, 2);
  presentation.refreshDialog(cDialogFlot::kId);
  step(0.02f);
  EXPECT_EQ(currentDialog(), dialog);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->node(), &game.seaGraph.node(2));
  EXPECT_EQ(dialog->selectedFleets(), std::vector<cFleet*>{leaving});
  // The fleet that stayed at node 1 is not listed here, although it stood beside the other when
  // the dialog opened.
  ASSERT_EQ(list()->getSize(), 1);
  EXPECT_EQ(list()->getItem(0)->data, leaving);
  // The voyage used up the fleet's move, so Move is refused at the new node.
  EXPECT_EQ(tooltip(cDialogFlot::kMove), L"fleets_move_fleet_hint_already_moved");
  EXPECT_EQ(staying->seaNodeId, 1);
}

TEST_F(FleetsDialog, ADeletedFleetLeavesTheSelectionAndNoFleetLeftClosesTheDialog) {
  cFleet* first = addFleet(1, 1);
  cFleet* second = addFleet(1, 1);
  presentation.showGameDialog(Presentation::GameDialog::Fleets, 1, L"");
  selectRows({0, 1});
  deleteFleet(first);  // through the presentation's forgetFleet
  // Checked before the refresh: the selection holds plain pointers, so a deleted fleet has to
  // leave it at once, not when the rows are next rebuilt.
  ASSERT_EQ(topAs<cDialogFlot>()->selectedFleets(), std::vector<cFleet*>{second});
  presentation.refreshDialog(cDialogFlot::kId);
  EXPECT_EQ(list()->getSize(), 1);
  deleteFleet(second);
  // An empty selection does not close the dialog by itself; the refresh below does, when it finds
  // no fleet to list.
  EXPECT_TRUE(topAs<cDialogFlot>()->selectedFleets().empty());
  presentation.refreshDialog(cDialogFlot::kId);  // nothing of the country is left at the node
  EXPECT_EQ(currentDialog(), nullptr);
}

// The last ship of a fleet goes over to another: the emptied fleet is
// deleted and the dialog carries on with what is left at the node.
TEST_F(FleetsDialog, ATransferOfTheLastShipDeletesItsFleetAndTheDialogGoesOn) {
  setDelay(kDelayHumanReconAfter, 0.0f);
  cFleet* source = addFleet(1, 1);
  cFleet* target = addFleet(1, 1);
  cJednostkaMorska* ship = shipIn(source, 1, 42, L"Ship 1");
  shipIn(target, 2, 42, L"Ship 2");
  presentation.showGameDialog(Presentation::GameDialog::Fleets, 1, L"");
  auto* dialog = topAs<cDialogFlot>();
  selectRows({0});
  // Selecting the fleet has selected its only ship too, and that is the ship the transfer will
  // take.
  ASSERT_EQ(dialog->selectedShips(), std::vector<cJednostkaMorska*>{ship});
  // Sets by hand what a finished choice of target leaves behind: the pending action and the picked
  // fleet. onTopAgain then carries out the transfer.
  dialog->pendingAction = cDialogFlot::kShipTransfer;
  dialogState().pickedItems = {target};
  dialog->onTopAgain();
  EXPECT_EQ(ship->fleet, target);
  // The source fleet has been deleted during the transfer, so its pointer must not be used from
  // here on.
  ASSERT_EQ(game.fleets.size(), 1u);
  EXPECT_EQ(game.fleets.front(), target);
  EXPECT_EQ(currentDialog(), dialog);
  // The dialog had the deleted fleet selected, yet it stays at node 1 because the target fleet is
  // still there.
  EXPECT_EQ(dialog->node(), &game.seaGraph.node(1));
  ASSERT_EQ(list()->getSize(), 1);
  EXPECT_EQ(list()->getItem(0)->data, target);
}

// A saved game may give a ship as many hit points as it can hold: the
// fleet's row and the ship's share read whole, with no overflow on the way.
TEST_F(FleetsDialog, ShipsOfTheMostHitPointsASaveHoldsReadWhole) {
  cFleet* fleet = addFleet(1, 1);
  cJednostkaMorska* ship = shipIn(fleet, 1, 42, L"Ship 1", 1000000000);
  // shipIn sets the maximum to 10, so it is raised as well to make the share exactly 100%.
  ship->maxHp = 1000000000;
  presentation.showGameDialog(Presentation::GameDialog::Fleets, 1, L"");
  ASSERT_EQ(list()->getSize(), 1);
  // Both figures fit a 32-bit int, but 100 times 1000000000 is 100000000000, far above its limit
  // of 2147483647. The percentage therefore needs a wider type on the way.
  EXPECT_EQ(list()->getItem(0)->texts[2], L"100% (1000000000/1000000000)");
  selectRows({0});
  EXPECT_EQ(topAs<cDialogFlot>()->selectedShips(), std::vector<cJednostkaMorska*>{ship});
}

TEST_F(FleetsDialog, SelectingTenFleetsTakesLittleTime) {
  for (int i = 0; i < 10; ++i) addFleet(1, 1);
  presentation.showGameDialog(Presentation::GameDialog::Fleets, 1, L"");
  // A steady clock, so that a change of the system time cannot distort the measurement.
  const auto start = std::chrono::steady_clock::now();
  // The dialog is told once, after all ten rows are set, so the time covers a single pass over the
  // whole selection.
  selectRows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("selection of ten fleets (reachable nodes intersected): %.2f ms\n", ms);
  EXPECT_EQ(topAs<cDialogFlot>()->selectedFleets().size(), 10u);
  EXPECT_LT(ms, 300.0);  // sanitized build
}

}  // namespace
