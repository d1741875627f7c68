#include "dialog_fixture.h"
#include "dialogs/convoys_dialog.h"
#include "dialogs/fleets_dialog.h"
#include "dialogs/dialog_state.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/panel.h"
#include "dialogs/text_dialog.h"
#include "game/input/map_actions.h"
#include "gui/list_box.h"
#include "gui/scroll_bar.h"
#include "support/english_texts.h"
#include "units/convoy.h"
#include "world/city.h"
#include "world/map.h"
#include "world/sea_graph.h"

using namespace vsk;
using namespace vsk::test;

namespace {

// Three ports on the sea column: size 2, 3 and 4; the country's rules give
// 5 PP and 10 STP per port size. Ports 1 and 3 are the country's own, port 2
// is held by nobody.
class ConvoysDialog : public GameDialogFixture {
 protected:
  void SetUp() override {
    GameDialogFixture::SetUp();
    addCountries(game, {{.alliance = 1, .human = true}});
    game.temp.currentCountry = game.countries[0];
    game.convoys->setCountryCount(1);
    cCountry& c = *game.countries[0];
    c.rules.setFromText("PortCapacity/ProductionPointsPerOnePortSize", "5");
    c.rules.setFromText("PortCapacity/SupplyPerOnePortSize", "10");
    for (int i = 0; i < 3; ++i) {
      addCity(game, 3, i, cCity::kPort, 1, 1.0f);
      sWezelGrafuMorz n;
      n.id = i + 1;
      n.kind = sWezelGrafuMorz::kPort;
      n.name = format("Port %d", i + 1);
      n.mainX = 3;
      n.mainY = i;
      n.sizeMax = n.sizeCurrent = i + 2;
      game.seaGraph.nodes().push_back(n);
    }
    game.map->getHex(3, 1)->controller = 0;
    game.map->getHex(3, 0)->controller = 1;
    game.map->getHex(3, 2)->controller = 1;
    savedState = dialogState();
  }
  void TearDown() override {
    dialogState() = savedState;
    GameDialogFixture::TearDown();
  }
  const std::vector<cKonwoj*>& convoys() const { return game.convoys->getConvoys(1); }
  int add(int from, int to) { return game.convoys->addConvoyBetweenNodes(from, to, 1); }
  CDXUTListBox* list() const { return static_cast<CDXUTListBox*>(control(cDialogKonwojow::kList)); }
  void selectRow(int row) {
    top()->gui().enableNonUserEvents(true);
    list()->selectItem(row, true);
  }
  bool enabled(int id) const { return control(id)->getEnabled(); }
  cDialogKonwojow* dialog() const { return topAs<cDialogKonwojow>(); }
  sDialogState savedState;
};

TEST_F(ConvoysDialog, MovesStopAtTheEndsAndATypeChangeFollowsTheMovedConvoy) {
  const int a = add(1, 2), b = add(2, 3);
  pushDialog(new cDialogKonwojow());
  ASSERT_EQ(list()->getSize(), 2);
  selectRow(0);
  EXPECT_FALSE(enabled(cDialogKonwojow::kUp));
  EXPECT_EQ(control(cDialogKonwojow::kUp)->getTooltip(), L"convoys_moveup_hint_is_topmost");
  dialog()->onGUIEvent(0, cDialogKonwojow::kUp, nullptr);  // even a forced click moves nothing
  EXPECT_EQ(convoys()[0]->id, a);

  click(cDialogKonwojow::kDown);
  ASSERT_EQ(convoys()[1]->id, a);
  EXPECT_EQ(list()->getSelectedIndex(), 1);
  EXPECT_FALSE(enabled(cDialogKonwojow::kDown));
  dialog()->onGUIEvent(0, cDialogKonwojow::kDown, nullptr);
  EXPECT_EQ(convoys()[1]->id, a);

  // New convoys grow the list under the selection; the type change still
  // reaches the moved convoy (port size 2 x 5 PP).
  for (int i = 0; i < 40; ++i) game.convoys->addConvoy(1, cKonwoj::kSupply, 0, 3, 2, 3, 0);
  click(cDialogKonwojow::kTypePP);
  EXPECT_EQ(convoys()[1]->type, cKonwoj::kProductionPoints);
  EXPECT_EQ(convoys()[1]->value, 10);
  EXPECT_EQ(convoys()[0]->id, b);
  EXPECT_EQ(convoys()[0]->type, cKonwoj::kSupply);

  click(cDialogKonwojow::kTypeSupply);  // back to supplies: port size x 10 STP
  EXPECT_EQ(convoys()[1]->value, 20);
  EXPECT_EQ(static_cast<CDXUTSlider*>(control(cDialogKonwojow::kValue))->getValue(), 20);
}

// The Up, Down and Delete buttons of each row are their actions' test
// runs; the actions called for themselves refuse a convoy the country does
// not hold, and a new convoy without two port cities or the same supply
// convoy again. The computer's convoy actions name their refusals too.
TEST_F(ConvoysDialog, TheEditButtonsAndTheComputersConvoysAreTheirActionsTests) {
  using vsk::Refusal;
  const int ids[] = {add(1, 2), add(2, 3), add(3, 1)};
  pushDialog(new cDialogKonwojow());
  struct Case {
    int row;
    Refusal up, down;
  };
  const Case cases[] = {{0, Refusal::kConvoyFirst, Refusal::kNone},
                        {1, Refusal::kNone, Refusal::kNone},
                        {2, Refusal::kNone, Refusal::kConvoyLast}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    selectRow(c.row);
    const int id = ids[c.row];
    const actions::Result up = actions::moveConvoy(game, 1, id, -1, actions::Mode::kTest);
    const actions::Result down = actions::moveConvoy(game, 1, id, 1, actions::Mode::kTest);
    EXPECT_EQ(up.reason, c.up);
    EXPECT_EQ(down.reason, c.down);
    expectButtonIsTheTest(control(cDialogKonwojow::kUp), up);
    expectButtonIsTheTest(control(cDialogKonwojow::kDown), down);
    expectButtonIsTheTest(control(cDialogKonwojow::kDelete), actions::deleteConvoy(game, 1, id, actions::Mode::kTest));
  }
  EXPECT_EQ(actions::moveConvoy(game, 1, 999, 1).reason, Refusal::kConvoyMissing);
  EXPECT_EQ(actions::deleteConvoy(game, 2, ids[0]).reason, Refusal::kConvoyMissing) << "another country's list";
  EXPECT_EQ(actions::addConvoy(game, 1, 1, 1).reason, Refusal::kConvoyNoRoute);
  EXPECT_EQ(actions::addConvoy(game, 1, 99, 1).reason, Refusal::kConvoyNoRoute);
  EXPECT_EQ(actions::addConvoy(game, 1, 2, 1).reason, Refusal::kConvoySameSupplyConvoy);
  EXPECT_EQ(convoys().size(), 3u) << "nothing refused was added or removed";

  // The computer's: a convoy from a city that is no port, and the first of
  // an empty list dropped.
  cCity* port = game.map->getHex(3, 0)->city;
  cCity* inland = addCity(game, 0, 0, cCity::kNormal, 1, 1.0f);
  EXPECT_EQ(actions::addSupplyConvoy(game, *inland, *port, 1).reason, Refusal::kConvoyNoRoute);
  EXPECT_TRUE(actions::addSupplyConvoy(game, *port, *game.map->getHex(3, 2)->city, 1));
  EXPECT_EQ(convoys().size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(actions::dropFirstConvoy(game, 1));
  EXPECT_EQ(actions::dropFirstConvoy(game, 1).reason, Refusal::kConvoyMissing);
}

TEST_F(ConvoysDialog, PortPicksCreateAConvoyAndAMissedDepartureCreatesNothing) {
  pushDialog(new cDialogKonwojow());
  struct Case {
    const char* what;
    int departure;  // 0: the first click missed every port
    int destination;
    size_t convoysAfter;
  };
  const Case cases[] = {{"missed departure", 0, 2, 0}, {"missed destination", 1, 0, 0}, {"two ports", 1, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    click(cDialogKonwojow::kNew);
    EXPECT_FALSE(top()->isVisible());
    EXPECT_EQ(game.temp.mapActionMode, map_action::kConvoyDeparture);
    EXPECT_EQ(presentation.topDialogSelection().convoyCountryId, 1);
    if (c.departure) presentation.pickConvoyPort(c.departure, true);
    presentation.pickConvoyPort(c.destination, false);
    EXPECT_TRUE(top()->isVisible());
    EXPECT_EQ(convoys().size(), c.convoysAfter);
    EXPECT_EQ(list()->getSize(), static_cast<int>(c.convoysAfter));
  }
  EXPECT_EQ(dialog()->selectedConvoy(), convoys()[0]) << "the new convoy is selected";
  EXPECT_TRUE(enabled(cDialogKonwojow::kDelete));
}

// A convoy made by the port picks to an ally's port: switched to production
// points, the dialog and its list say that the points leave every turn, how
// many, and who collects them; supplies go to the player's own units.
TEST_F(ConvoysDialog, TheConvoyToAnAllysPortSaysWhoReceivesWhatEveryTurn) {
  const EnglishTexts english;
  addCountries(game, {{.alliance = 1}});
  game.convoys->setCountryCount(2);
  game.countries[0]->name = L"United Kingdom";
  game.countries[1]->name = L"France";
  game.map->getHex(3, 1)->controller = 2;
  game.cities[1]->name = L"Le Havre";
  game.cities[0]->name = L"Plymouth";
  pushDialog(new cDialogKonwojow());
  const auto summary = [&] { return static_cast<CDXUTStatic*>(control(cDialogKonwojow::kSummary))->getText(); };
  EXPECT_EQ(list()->columns().at(2).header, L"Every turn");
  EXPECT_EQ(list()->columns().at(3).header, L"Received by");
  EXPECT_EQ(summary(), L"Select a convoy to see what it carries every turn and who receives it.");

  click(cDialogKonwojow::kNew);
  presentation.pickConvoyPort(1, true);
  presentation.pickConvoyPort(2, false);
  ASSERT_EQ(convoys().size(), 1u);
  EXPECT_EQ(summary(), L"Every turn this convoy carries supplies to Le Havre for the units of United Kingdom around it.");
  EXPECT_EQ(list()->getItem(0)->texts.at(3), L"United Kingdom");

  click(cDialogKonwojow::kTypePP);  // port size 2 x 5 PP
  EXPECT_EQ(summary(), L"Every turn this convoy takes 10.00 PP from United Kingdom and gives them to France, which holds "
                       L"Le Havre.");
  const std::vector<std::wstring> row = {L"Plymouth", L"Le Havre", L"10.00 PP", L"France"};
  EXPECT_EQ(list()->getItem(0)->texts, row);
}

TEST_F(ConvoysDialog, DeletingTheLastConvoyLeavesOnlyNewAndAuto) {
  add(1, 2);
  pushDialog(new cDialogKonwojow());
  selectRow(0);
  EXPECT_TRUE(enabled(cDialogKonwojow::kDelete));
  EXPECT_TRUE(enabled(cDialogKonwojow::kTypePP));
  // Delete asks first: Keep leaves the convoy, a stray answer does nothing.
  click(cDialogKonwojow::kDelete);
  ASSERT_NE(topAs<cDialogPotwierdzenia>(), nullptr);
  click(cDialogPotwierdzenia::kNo);
  EXPECT_EQ(convoys().size(), 1u);
  dialog()->onGUIEvent(0, cDialogPotwierdzenia::kYes, nullptr);
  EXPECT_EQ(convoys().size(), 1u);
  click(cDialogKonwojow::kDelete);
  click(cDialogPotwierdzenia::kYes);
  EXPECT_TRUE(convoys().empty());
  EXPECT_EQ(list()->getSize(), 0);
  for (int id : {cDialogKonwojow::kDelete, cDialogKonwojow::kUp, cDialogKonwojow::kDown, cDialogKonwojow::kTypePP,
                 cDialogKonwojow::kTypeSupply, cDialogKonwojow::kValue})
    EXPECT_FALSE(enabled(id)) << id;
  EXPECT_FALSE(control(cDialogKonwojow::kValueText)->getVisible());
  for (int id : {cDialogKonwojow::kNew, cDialogKonwojow::kAuto, cDialogKonwojow::kExit}) EXPECT_TRUE(enabled(id)) << id;
}

// A convoy the country has already (the same ports and cargo) and production
// points that would never sail (from a port the country does not hold, or
// between two ports of one controller) are refused when the player makes
// them, with the reason, where the end of the impulse would only have refused
// to run them; other cargo changes and routes stand.
TEST_F(ConvoysDialog, TheSameConvoyTwiceAndProductionPointsThatNeverSailAreRefusedWithTheReason) {
  add(1, 2);
  add(1, 3);
  pushDialog(new cDialogKonwojow());
  const auto refusal = [&]() -> std::wstring {
    auto* box = topAs<cDialogTekstowy>();
    if (!box) return L"<none>";
    const std::wstring text = static_cast<CDXUTStatic*>(control(cDialogTekstowy::kDefaultText))->getText();
    click(box->okId());
    return text;
  };

  // New, by the port picks.
  struct Pick {
    const char* what;
    int departure, destination;
    std::size_t convoysAfter;
    const wchar_t* says;  // empty: made, no message
  };
  for (const Pick& p : {Pick{"the same ports", 1, 2, 2, L"convoys_refused_same_supply_convoy_City3_0_City3_1"},
                        Pick{"the way back", 2, 1, 3, L""}}) {
    SCOPED_TRACE(p.what);
    click(cDialogKonwojow::kNew);
    presentation.pickConvoyPort(p.departure, true);
    presentation.pickConvoyPort(p.destination, false);
    EXPECT_EQ(refusal(), *p.says ? std::wstring(p.says) : L"<none>");
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(convoys().size(), p.convoysAfter);
    EXPECT_EQ(list()->getSize(), static_cast<int>(p.convoysAfter));
  }

  // The cargo of the selected convoy.
  struct Cargo {
    const char* what;
    int row;
    int press;
    int typeAfter;
    const wchar_t* says;
  };
  for (const Cargo& c :
       {Cargo{"production points between ports of one controller", 1, cDialogKonwojow::kTypePP, cKonwoj::kSupply,
              L"convoys_refused_pp_within_one_country_City3_0_City3_2_C1"},
        Cargo{"production points to a port of another", 0, cDialogKonwojow::kTypePP, cKonwoj::kProductionPoints, L""},
        Cargo{"supplies again", 0, cDialogKonwojow::kTypeSupply, cKonwoj::kSupply, L""},
        Cargo{"production points from a port the country does not hold", 2, cDialogKonwojow::kTypePP,
              cKonwoj::kSupply, L"convoys_refused_pp_from_port_not_held_City3_1_C1"}}) {
    SCOPED_TRACE(c.what);
    selectRow(c.row);
    const cKonwoj* convoy = dialog()->selectedConvoy();
    ASSERT_NE(convoy, nullptr);
    click(c.press);
    EXPECT_EQ(convoy->type, c.typeAfter);
    EXPECT_EQ(refusal(), *c.says ? std::wstring(c.says) : L"<none>");
    const auto* pp = static_cast<CDXUTRadioButton*>(control(cDialogKonwojow::kTypePP));
    EXPECT_EQ(pp->getChecked(), c.typeAfter == cKonwoj::kProductionPoints) << "the radio shows the cargo";
    EXPECT_TRUE(list()->getItem(c.row)->texts.at(2).starts_with(
        c.typeAfter == cKonwoj::kProductionPoints ? L"convoys_cargo_pp_" : L"convoys_cargo_supplies_"))
        << "so does the list";
  }
  // Two convoys of production points on one route are one too many.
  game.convoys->addConvoy(1, cKonwoj::kProductionPoints, 5, 3, 0, 3, 1);
  selectRow(0);
  click(cDialogKonwojow::kTypeSupply);
  ASSERT_EQ(convoys()[0]->type, cKonwoj::kSupply);
  click(cDialogKonwojow::kTypePP);
  EXPECT_EQ(convoys()[0]->type, cKonwoj::kSupply);
  EXPECT_EQ(refusal(), L"convoys_refused_same_pp_convoy_City3_0_City3_1");
}

// The map under the hidden dialog: its click on a port ends the pick, as the
// game's map click does.
struct PortPickingMap : GameHooks {
  cGamePresentation* presentation = nullptr;
  int destination = 0;
  int gameState() const override { return 0; }
  void onMapMouse(bool click, bool, bool, bool, bool, int, int, int) override {
    if (click) presentation->pickConvoyPort(destination, false);
  }
};

// The destination is clicked where the dialog, once shown again, has a
// control: the press belongs to the map, and the dialog under the pointer
// neither deletes, nor selects, nor changes a convoy.
TEST_F(ConvoysDialog, TheDestinationClickLeavesTheControlsUnderThePointerAlone) {
  add(1, 2);
  add(2, 3);
  add(1, 3);
  const int fresh = convoys().back()->value;  // a new convoy's value
  game.convoys->deleteConvoy(1, convoys().back()->id);
  pushDialog(new cDialogKonwojow());
  PortPickingMap map;
  map.presentation = &presentation;
  setCurrentGame(&map);
  struct Case {
    const char* what;
    int control;
    int departure, destination;  // a route of its own: the same convoy twice is refused
  };
  for (const Case& c : {Case{"Delete", cDialogKonwojow::kDelete, 1, 3},
                        Case{"the value slider", cDialogKonwojow::kValue, 1, 3},
                        Case{"the list", cDialogKonwojow::kList, 2, 1}}) {
    SCOPED_TRACE(c.what);
    map.destination = c.destination;
    selectRow(0);  // the selection shows the controls where they stand
    CDXUTControl* under = control(c.control);
    const GuiRect r = under->dialog()->toScreen(under->boundingBox());
    const int x = (r.left + r.right) / 2, y = c.control == cDialogKonwojow::kList ? r.top + 30 : (r.top + r.bottom) / 2;
    const std::size_t before = convoys().size();
    click(cDialogKonwojow::kNew);
    presentation.pickConvoyPort(c.departure, true);
    clickAt(x, y);
    ASSERT_TRUE(top()->isVisible());
    ASSERT_EQ(convoys().size(), before + 1) << "the new convoy stands";
    const cKonwoj* made = convoys().back();
    EXPECT_EQ(dialog()->selectedConvoy(), made) << "the new convoy stays selected";
    EXPECT_EQ(made->value, fresh) << "its value is as created";
    // The next click is the player's own again.
    if (c.control == cDialogKonwojow::kDelete) {
      clickAt(x, y);
      click(cDialogPotwierdzenia::kYes);
      EXPECT_EQ(convoys().size(), before);
    }
  }
  setCurrentGame(nullptr);
}

// The ports are picked on the map as the player does: the marks stand on
// the ports' own hexes, a click on a port or on the water hex beside it
// where its ships lie picks it, and a click that names no port the pick may
// take ends the pick, the dialog back and the status line saying why.
TEST_F(ConvoysDialog, APortIsPickedOnItsOwnHexAndADroppedPickSaysWhy) {
  const EnglishTexts english;
  const float scale = mapScale;
  struct Restore {
    float scale, target = mapTargetScale;
    ~Restore() {
      mapScale = scale;
      mapTargetScale = target;
      setCurrentGame(nullptr);
      gGra = nullptr;
    }
  } restore{scale};
  gGra = &game;
  mapScale = mapTargetScale = 1.0f;  // no zoom under way between the clicks
  for (sWezelGrafuMorz& n : game.seaGraph.nodes()) {
    n.playerUnitX = 4;  // the ships on the water beside the port
    n.playerUnitY = n.mainY;
    game.map->getHex(n.mainX, n.mainY)->seaNodeId = static_cast<std::uint16_t>(n.id);
    game.map->getHex(4, n.mainY)->seaNodeId = static_cast<std::uint16_t>(n.id);
  }
  game.setGameState(game_state::kHumanInput);
  presentation.createPanels();
  game.map->viewX = game.map->targetX = 300.0f;
  game.map->viewY = game.map->targetY = 250.0f;
  setCurrentGame(&game);
  pushDialog(new cDialogKonwojow());
  step();
  const auto status = [&] {
    return static_cast<CDXUTStatic*>(presentation.infoPanel()->gui().getControlById(cInfoPanel::kStatus))->getText();
  };
  const auto clickHex = [&](int column, int row) {
    const sScreenPoint at = hexMiddleOnScreen(column, row, presentation.screenWidth(), presentation.screenHeight(),
                                              mapScale, game.map->viewX, game.map->viewY);
    ASSERT_FALSE(presentation.controlUnderCursor(at.x, at.y));
    clickAt(at.x, at.y);
  };
  const auto marked = [&](int column, int row) { return (game.map->getHex(column, row)->marks & 0x8000) != 0; };

  click(cDialogKonwojow::kNew);
  EXPECT_EQ(status(), L"New convoy: click the port it leaves from (the marked ports)");
  EXPECT_TRUE(marked(3, 0));
  EXPECT_FALSE(marked(3, 1)) << "a port nobody holds";
  EXPECT_TRUE(marked(3, 2));
  EXPECT_FALSE(marked(4, 0)) << "the water beside the port";
  clickHex(3, 0);  // Port 1 itself
  EXPECT_EQ(status(), L"New convoy: click the port it goes to (the marked ports)");
  EXPECT_FALSE(marked(3, 0)) << "not a destination of its own";
  EXPECT_TRUE(marked(3, 2));
  clickHex(3, 2);
  ASSERT_TRUE(top()->isVisible());
  ASSERT_EQ(convoys().size(), 1u);
  EXPECT_EQ(convoys()[0]->from, game.map->getHex(3, 0)->city);
  EXPECT_EQ(convoys()[0]->to, game.map->getHex(3, 2)->city);
  EXPECT_EQ(status(), L"");

  click(cDialogKonwojow::kNew);
  clickHex(4, 2);  // the water hex of Port 3's ships
  clickHex(4, 0);
  ASSERT_TRUE(top()->isVisible());
  ASSERT_EQ(convoys().size(), 2u) << "the same ports by their water hexes";
  EXPECT_EQ(convoys()[1]->from, game.map->getHex(3, 2)->city);

  struct Miss {
    const char* what;
    int departureX, departureY;  // -1: the departure is the miss
    int x, y;
    const wchar_t* why;
  };
  const Miss misses[] = {
      {"no port", -1, -1, 1, 1, L"No new convoy: hex 1|1 is not a port. Click New and then one of the marked ports."},
      {"a port nobody holds", -1, -1, 3, 1,
       L"No new convoy: a convoy cannot leave from Port 2, which neither you nor an ally holds. Click New and then "
       L"one of the marked ports."},
      {"the departure port again", 3, 0, 3, 0,
       L"No new convoy: it would leave from and arrive at Port 1. Click New and then two different marked ports."},
      {"a closed destination", 3, 0, 4, 1,
       L"No new convoy: a convoy cannot sail to Port 2. Click New and then one of the marked ports."},
      {"the player's own unit", -1, -1, 1, 2,
       L"No new convoy: hex 1|2 is not a port. Click New and then one of the marked ports."},
      {"the player's own unit as the destination", 3, 0, 1, 2,
       L"No new convoy: hex 1|2 is not a port. Click New and then one of the marked ports."},
  };
  auto* own = new cJednostkaLadowa();
  own->countryId = 1;
  own->name = L"1st Division";
  own->visibility = 6;
  game.landUnits.push_back(own);
  own->placeOnHex(1, 2);
  for (const Miss& m : misses) {
    SCOPED_TRACE(m.what);
    click(cDialogKonwojow::kNew);
    if (m.departureX >= 0) clickHex(m.departureX, m.departureY);
    clickHex(m.x, m.y);
    EXPECT_TRUE(top()->isVisible()) << "the dialog is back";
    EXPECT_EQ(game.temp.mapActionMode, map_action::kNone);
    EXPECT_EQ(convoys().size(), 2u);
    EXPECT_EQ(status(), m.why);
    EXPECT_FALSE(marked(3, 0) || marked(3, 2)) << "no mark stays";
  }

  // The dialog closed, a click on the player's own fleet opens the fleets
  // dialog, as before any pick.
  click(cDialogKonwojow::kExit);
  ASSERT_EQ(currentDialog(), nullptr);
  auto* fleet = new cFleet();
  fleet->id = 1;
  fleet->countryId = 1;
  fleet->seaNodeId = 3;
  fleet->name = L"Home Fleet";
  game.fleets.push_back(fleet);
  shipIn(fleet, 1, 42, L"Ajax");
  {
    const GameAction action("the fleet seen");  // as the naval visibility counts it
    game.seaGraph.node(3).shipCounts[sWezelGrafuMorz::kRowOwn][2] = 1;
  }
  clickHex(4, 2);
  ASSERT_NE(topAs<cDialogFlot>(), nullptr);
  EXPECT_EQ(topAs<cDialogFlot>()->selectedFleets(), std::vector<cFleet*>{fleet});
}

}  // namespace

// A port city's name from a saved game may hold the list's separators: it
// stays in its own column, its control characters escaped.
TEST_F(ConvoysDialog, PortNamesKeepTheirColumns) {
  game.cities[0]->name = L"Port;of|London\n";
  add(1, 3);
  pushDialog(new cDialogKonwojow());
  ASSERT_EQ(list()->getSize(), 1);
  const std::vector<std::wstring>& row = list()->getItem(0)->texts;
  ASSERT_EQ(row.size(), 4u);
  EXPECT_EQ(row[0], L"Port;of|London\\n");
  EXPECT_EQ(row[1], game.cities[2]->name);
}
