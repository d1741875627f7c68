// The reports and statistics window driven as a player does: the first page,
// walking through a country's reports, the countries each page lists, the
// statistics pages and where choosing a row centres the map.
#include <chrono>
#include <cstdio>
#include <cwctype>

#include "dialog_fixture.h"
#include "dialogs/panel.h"
#include "dialogs/reports_dialog.h"
#include "game/reports.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "gui/scroll_bar.h"
#include "gui/tab_frame.h"
#include "support/english_texts.h"
#include "support/europe1939.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/country/commander.h"
#include "world/sea_graph.h"

using namespace vsk;
using namespace vsk::test;

namespace {

// The game's presentation with the hexes the map was asked to centre on.
struct ReportsCentring : cGamePresentation {
  // Stores the request instead of moving a map, in the order it came and with repeats kept, so a
  // test can compare the exact sequence of hexes. The third argument is ignored.
  void centerMapOnHex(int column, int row, bool) override { centred.emplace_back(column, row); }
  std::vector<std::pair<int, int>> centred;
};

// Country 1 is the player (alliance 1) with an ally (2, named "Albania" to
// sort first) and an enemy (3); 4 is inactive, 5 the dummy, 6 has a negative
// political strength.
class ReportsWindow : public GameDialogFixture {
 protected:
  // The base set-up runs first, since the calls after it replace the presentation and fill the
  // game it prepares. Country ids run one ahead of the indices: game.countries[0] is country 1,
  // the current one.
  void SetUp() override {
    GameDialogFixture::SetUp();
    setPresentation(&screen);
    addCountries(game, {{.alliance = 1, .human = true},
                        {.alliance = 1},
                        {.alliance = 2},
                        {.alliance = 1, .active = false},
                        {.alliance = 1, .special = 1},
                        {.alliance = 1, .strength = -1}});
    game.countries[1]->name = L"Albania";
    // Sized to the six countries added above; a test that replaces the countries has to reset the
    // relations to its own number.
    game.relations.reset(6);
    game.temp.currentCountry = game.countries[0];
  }
  // Puts the base fixture's presentation back before the screen member is destroyed with the test
  // object. The tests create commanders with new and leave them to be deleted here; the list is
  // then cleared so that the base tear-down meets no deleted pointers.
  void TearDown() override {
    setPresentation(&presentation);
    for (cCommander* c : game.commanders) delete c;
    game.commanders.clear();
    GameDialogFixture::TearDown();
  }
  // Adds a report dated 1 September 1939 whose turn is its place among all the reports added so
  // far, whatever their country or type: the fifth report gets turn 5. The date set here is kept,
  // where addReport stamps one from the game. A column and row of -1 mean that the report has no
  // hex.
  void report(int country, int type, const wchar_t* text, int column = -1, int row = -1) {
    sReport r;
    r.country = country;
    r.type = type;
    r.text = text;
    r.day = 1;
    r.month = 9;
    r.year = 1939;
    r.turn = static_cast<int>(game.reports->getCount()) + 1;
    r.column = column;
    r.row = row;
    game.reports->appendStamped(r);
  }
  // Opens the window and lets changes made from code raise events as well. The helpers below
  // choose tabs and rows by calls, not by mouse or keys, and rely on the dialog rebuilding its
  // page in answer.
  cDialogStatystyk* open() {
    pushDialog(new cDialogStatystyk());
    top()->gui().enableNonUserEvents(true);
    return topAs<cDialogStatystyk>();
  }
  // The cast is unchecked here and in the helpers below: the id must be that of a control of the
  // type named.
  CDXUTListBox* list(int id) const { return static_cast<CDXUTListBox*>(control(id)); }
  CDXUTTabFrame* tabs(int id) const { return static_cast<CDXUTTabFrame*>(control(id)); }
  CDXUTSlider* slider() const { return static_cast<CDXUTSlider*>(control(cDialogStatystyk::kSlider)); }
  // Chooses the report type as a player does: its group's tab, then its row.
  void chooseType(int type) {
    // One list control serves both groups and holds the rows of the group whose tab is selected,
    // so the tab has to be chosen before the rows are searched. A type of the second group is
    // therefore reached by way of the first.
    for (int group = 0; group < 2; ++group) {
      tabs(cDialogStatystyk::kTypeTabs)->setSelectedTab(group, true);
      CDXUTListBox* types = list(cDialogStatystyk::kTypes);
      // A row's data points to an int with its report type, so the match depends neither on the
      // caption nor on the row's place in the list.
      for (int r = 0; r < types->getSize(); ++r)
        if (*static_cast<int*>(types->getItem(r)->data) == type) {
          types->selectItem(r, true);
          return;
        }
    }
    // This marks the test as failed but does not stop it; the checks after the call then run
    // against whatever page the second group's tab left open.
    ADD_FAILURE() << "no row for type " << type;
  }
  // Sub-tabs count from 0 and differ in number from page to page, so the page's type must be
  // chosen first.
  void pageTab(int t) { tabs(cDialogStatystyk::kPageTabs)->setSelectedTab(t, true); }
  // Gathers the first cell of each row in list order, so a comparison checks the sorting and the
  // number of rows as well as the names. A row without cells makes at(0) throw.
  std::vector<std::wstring> column0(int id) const {
    std::vector<std::wstring> out;
    CDXUTListBox* l = list(id);
    for (int r = 0; r < l->getSize(); ++r) out.push_back(l->getItem(r)->texts.at(0));
    return out;
  }
  std::wstring countText() const { return static_cast<CDXUTStatic*>(control(cDialogStatystyk::kCount))->getText(); }
  std::wstring dateText() const { return static_cast<CDXUTEditBox*>(control(cDialogStatystyk::kDate))->getText(); }
  std::wstring reportText() const { return static_cast<CDXUTMemo*>(control(cDialogStatystyk::kText))->getText(); }

  // The expected captions, such as "Report 5 of 5", are the English ones; as a member this object
  // is there before SetUp runs and lasts through TearDown.
  EnglishTexts texts;
  ReportsCentring screen;
};

// Goes through toggleDialog and not open(), because the same call has to show the window the first
// time and close it the second.
TEST_F(ReportsWindow, OpensOnTheGeneralSummaryOfTheCurrentCountryAndToggles) {
  screen.toggleDialog(cDialogStatystyk::kId, 0);  // the R key and info-panel button 340
  auto* d = topAs<cDialogStatystyk>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(list(cDialogStatystyk::kTypes)->getSelectedIndex(), 0);
  EXPECT_EQ(d->selectedType(), cDialogStatystyk::kGeneralSummary);
  EXPECT_EQ(d->selectedCountry(), game.countries[0]);
  // The enemy, the inactive country, the dummy and the one of negative strength are all left out.
  // Sorting by name puts the ally first, so the current country is selected at row 1, not row 0.
  EXPECT_EQ(column0(cDialogStatystyk::kCountries), (std::vector<std::wstring>{L"Albania", L"C1"}));
  EXPECT_EQ(list(cDialogStatystyk::kCountries)->getSelectedIndex(), 1);
  EXPECT_TRUE(control(cDialogStatystyk::kPageList)->getVisible());
  EXPECT_FALSE(control(cDialogStatystyk::kText)->getVisible());
  EXPECT_EQ(tabs(cDialogStatystyk::kPageTabs)->getNumTabs(), 4);
  // An ASSERT, as back() on an empty vector in the next check would be undefined.
  ASSERT_GT(list(cDialogStatystyk::kPageList)->getSize(), 0);
  EXPECT_EQ(column0(cDialogStatystyk::kPageList).back(), L"Nuclear bombs");
  screen.toggleDialog(cDialogStatystyk::kId, 0);
  EXPECT_EQ(currentDialog(), nullptr);
}

TEST_F(ReportsWindow, ReportPageOpensOnTheLastAndWalksBack) {
  for (int i = 1; i <= 5; ++i) report(1, 0, format(L"attack %d", i).c_str());
  // This report and the next must not be counted among the five: one has another country, the
  // other another type.
  report(2, 0, L"the ally's");
  report(1, 1, L"a defence");
  open();
  chooseType(0);
  EXPECT_FALSE(control(cDialogStatystyk::kPageList)->getVisible());
  EXPECT_TRUE(control(cDialogStatystyk::kText)->getVisible());
  EXPECT_EQ(countText(), L"Report 5 of 5");
  EXPECT_EQ(reportText(), L"attack 5");
  EXPECT_EQ(dateText(), L"1-September-1939 - turn 5");
  EXPECT_TRUE(slider()->getEnabled());
  // The page opens on the last report, index 4, so four clicks reach index 0 and the fifth has to
  // stay there instead of running below the range.
  for (int i = 0; i < 5; ++i) click(cDialogStatystyk::kPrevious);
  EXPECT_EQ(slider()->getValue(), 0);
  EXPECT_EQ(countText(), L"Report 1 of 5");
  EXPECT_EQ(reportText(), L"attack 1");
  click(cDialogStatystyk::kNext);
  EXPECT_EQ(countText(), L"Report 2 of 5");
  // The slider counts from 0 while the caption counts from 1: value 3 is the fourth report.
  slider()->setValueInternal(3, true, true);
  EXPECT_EQ(reportText(), L"attack 4");

  chooseType(1);
  EXPECT_EQ(countText(), L"Report 1 of 1");
  EXPECT_FALSE(slider()->getEnabled()) << "one report: nothing to slide";

  // With no reports of the type the page still has to be built: a dash for the date, an empty text
  // and a disabled slider, with nothing left over from the page shown before.
  chooseType(8);
  EXPECT_EQ(countText(), L"No reports");
  EXPECT_EQ(dateText(), L"-");
  EXPECT_EQ(reportText(), L"");
  EXPECT_FALSE(slider()->getEnabled());

  // Changing the country changes which reports are counted: the ally's single one, not the
  // player's five.
  list(cDialogStatystyk::kCountries)->selectItem(0, true);  // Albania
  chooseType(0);
  EXPECT_EQ(countText(), L"Report 1 of 1");
  EXPECT_EQ(reportText(), L"the ally's");
  key(27);
  EXPECT_EQ(currentDialog(), nullptr);
}

// The first turn goes by the scenario's start day (the 3rd) though its
// impulse begins on the 1st: a report of that turn, stamped as the end of
// the impulse stamps it, reads the date the map's label showed in it; a
// later turn's report its own impulse's day.
TEST_F(ReportsWindow, AReportReadsTheDateTheMapShowedInItsTurn) {
  // The label read below belongs to the minimap panel, so the panels must exist before label() is
  // called.
  game.createPanels();
  // Refreshes the label before reading it, since the tests change the game's date and turn
  // directly.
  const auto label = [&] {
    screen.refreshDateLabel();
    return static_cast<CDXUTStatic*>(screen.minimapPanel()->gui().getControlById(cMinimapPanel::kDate))->getText();
  };
  // Leaves the date and turn unset, unlike report(), so that addReport has to take them from the
  // state of the game at the moment of the call.
  const auto stamped = [&](const wchar_t* text) {
    sReport r;
    r.country = 1;
    r.type = 22;  // production
    r.text = text;
    game.reports->addReport(r);
  };
  // The total in the label is the current turn plus the turns left: 1 + 9 here and 2 + 8 after the
  // change, so both read "/10".
  game.calendarDay = 3;
  game.getDate().set(1, 9, 1939);
  game.turnCounter = 1;
  game.turnsLeft = 9;
  EXPECT_EQ(label(), L"3-September-1939 (turn 1/10)");
  stamped(L"income of turn 1");
  // calendarDay stays at 3 on purpose of the check: in turn 2 the label must read the 1st, from
  // the impulse's own date.
  game.getDate().set(1, 10, 1939);
  game.turnCounter = 2;
  game.turnsLeft = 8;
  EXPECT_EQ(label(), L"1-October-1939 (turn 2/10)");
  stamped(L"income of turn 2");

  open();
  // The page opens on the latest report, so turn 2 is checked first and turn 1 after a step back.
  chooseType(22);
  EXPECT_EQ(dateText(), L"1-October-1939 - turn 2");
  click(cDialogStatystyk::kPrevious);
  EXPECT_EQ(reportText(), L"income of turn 1");
  EXPECT_EQ(dateText(), L"3-September-1939 - turn 1");
}

TEST_F(ReportsWindow, ReportWithAHexCentresTheMap) {
  // The report with a hex is added first, so that opening on the last one asks for no centring and
  // the step back is what causes it.
  report(1, 0, L"somewhere", 3, 2);
  report(1, 0, L"loaded: no hex");
  open();
  chooseType(0);
  EXPECT_TRUE(screen.centred.empty()) << "the last report has no hex";
  click(cDialogStatystyk::kPrevious);
  // Comparing the whole list also shows that the map was asked once and not again while the page
  // was rebuilt.
  EXPECT_EQ(screen.centred, (std::vector<std::pair<int, int>>{{3, 2}}));
}

TEST_F(ReportsWindow, NavalLossesListEveryCountryOtherPagesOnlyAllies) {
  // The text of a naval loss holds several fields parted by semicolons; the first of them, the
  // ship, is the page's first column.
  report(1, cDialogStatystyk::kNavalLosses, L"Hood;Battleship;Bismarck");
  open();
  const std::vector<std::wstring> allies = {L"Albania", L"C1"};
  chooseType(cDialogStatystyk::kNavalLosses);
  EXPECT_EQ(column0(cDialogStatystyk::kCountries), (std::vector<std::wstring>{L"Albania", L"C1", L"C3"}));
  EXPECT_EQ(column0(cDialogStatystyk::kPageList), std::vector<std::wstring>{L"Hood"});
  // The last cell puts the date over the turn. It is turn 1 because this is the first report
  // added.
  EXPECT_EQ(list(cDialogStatystyk::kPageList)->getItem(0)->texts.back(), L"1-September-1939\nTurn 1");
  EXPECT_EQ(tabs(cDialogStatystyk::kPageTabs)->getNumTabs(), 1);
  // The one loss belongs to country 1, so the page must empty when another country is chosen.
  list(cDialogStatystyk::kCountries)->selectItem(2, true);  // the enemy
  EXPECT_EQ(list(cDialogStatystyk::kPageList)->getSize(), 0);
  chooseType(cDialogStatystyk::kVictoryPoints);
  EXPECT_EQ(column0(cDialogStatystyk::kCountries), allies);
  EXPECT_EQ(topAs<cDialogStatystyk>()->selectedCountry(), game.countries[1]) << "the enemy is gone: the first row";
  chooseType(18);
  EXPECT_EQ(column0(cDialogStatystyk::kCountries), allies);
}

TEST_F(ReportsWindow, CitiesSubTabsAndCentring) {
  // Four cities cover the four pairings of owner and controller. Those are kept on the hex, not in
  // the city: home stays with country 1 for both, and the lines below change the others to country
  // 3 where needed.
  cCity* home = addCity(game, 0, 0, 1, 5, 2.5f);
  cCity* occupied = addCity(game, 1, 0, 0, 3, 1.0f);  // ours, held by the enemy
  cCity* taken = addCity(game, 2, 0, 0, 2, 4.0f);     // the enemy's, held by us
  cCity* foreign = addCity(game, 3, 0, 0, 1, 1.0f);
  game.map->getHex(1, 0)->controller = 3;
  game.map->getHex(2, 0)->owner = 3;
  game.map->getHex(3, 0)->owner = game.map->getHex(3, 0)->controller = 3;
  // The supply list is indexed by country id less one, so country 1 reads the 7. The city's own
  // supply, 9, is a different figure and fills the next cell, which shows up a swap of the two.
  home->supplyByCountry = {7, 0, 0};
  home->supply = 9;
  open();
  chooseType(cDialogStatystyk::kCities);
  EXPECT_EQ(tabs(cDialogStatystyk::kPageTabs)->getNumTabs(), 3);
  // The first sub-tab lists the cities the country controls, whoever owns them: the player's own
  // and the one taken from the enemy.
  EXPECT_EQ(column0(cDialogStatystyk::kPageList), (std::vector<std::wstring>{home->name, taken->name}));
  EXPECT_EQ(list(cDialogStatystyk::kPageList)->getItem(0)->texts,
            (std::vector<std::wstring>{home->name, L"C1", home->getTypeText(), L"5", L"2.50", L"7", L"9", L"(0, 0)"}));
  EXPECT_EQ(list(cDialogStatystyk::kPageList)->getItem(1)->texts.at(1), L"C3") << "the owner";
  // The second sub-tab turns the question round and lists the cities the country owns, even where
  // the enemy holds them.
  pageTab(1);
  EXPECT_EQ(column0(cDialogStatystyk::kPageList), (std::vector<std::wstring>{home->name, occupied->name}));
  EXPECT_EQ(list(cDialogStatystyk::kPageList)->getItem(1)->texts.at(1), L"C3") << "the controller";
  // The third sub-tab lists the cities regardless of country. Its second cell holds two lines, the
  // owner over the controller, hence the style of tall rows.
  pageTab(2);
  EXPECT_EQ(list(cDialogStatystyk::kPageList)->getSize(), 4);
  EXPECT_EQ(list(cDialogStatystyk::kPageList)->getStyle(), static_cast<unsigned>(CDXUTListBox::TALLROWS));
  EXPECT_EQ(list(cDialogStatystyk::kPageList)->getItem(3)->texts.at(1), L"C3\nC3");
  list(cDialogStatystyk::kPageList)->selectItem(3, true);
  EXPECT_EQ(screen.centred, (std::vector<std::pair<int, int>>{{foreign->x, foreign->y}}));
}

TEST_F(ReportsWindow, CommandersPageCentresOnANavalCommandersFleet) {
  // The map position is found along a chain: commander, ship, fleet, then the sea node whose id
  // equals the fleet's seaNodeId. The node's main hex (4, 3) is the expected answer.
  sWezelGrafuMorz node;
  node.id = 1;
  node.mainX = 4;
  node.mainY = 3;
  game.seaGraph.nodes().push_back(node);
  auto* fleet = new cFleet();
  fleet->id = 1;
  fleet->countryId = 1;
  fleet->seaNodeId = 1;
  game.fleets.push_back(fleet);
  cJednostkaMorska ship;
  ship.name = L"Warspite";
  ship.countryId = 1;
  ship.fleet = fleet;
  // The ship has no hex of its own, so the position can come only from its fleet's node.
  ship.hexX = ship.hexY = -1;
  // Hands the commander to the game's list; TearDown deletes it. The kind decides the sub-tab:
  // kind 0 is found on the first, kind 2 on the third.
  const auto commander = [&](const wchar_t* name, int kind, int state, cUnit* unit) {
    auto* c = new cCommander();
    c->name = name;
    c->countryId = 1;
    c->kind = kind;
    c->state = state;
    c->unit = unit;
    c->skill = 3;
    c->experience = 40;
    game.commanders.push_back(c);
  };
  commander(L"Montgomery", 0, cCommander::kNotAssigned, nullptr);
  commander(L"Cunningham", 2, cCommander::kAssigned, &ship);
  commander(L"Tovey", 2, cCommander::kOnWayToHQ, nullptr);
  open();
  chooseType(cDialogStatystyk::kCommanders);
  EXPECT_EQ(column0(cDialogStatystyk::kPageList), std::vector<std::wstring>{L"Montgomery"});
  // The fourth cell tells where a commander is: the headquarters when he is not assigned,
  // otherwise, as for Cunningham below, the name of the unit he leads.
  EXPECT_EQ(list(cDialogStatystyk::kPageList)->getItem(0)->texts.at(3), L"in the headquarters");
  pageTab(2);
  EXPECT_EQ(column0(cDialogStatystyk::kPageList), (std::vector<std::wstring>{L"Cunningham", L"Tovey"}));
  EXPECT_EQ(list(cDialogStatystyk::kPageList)->getItem(0)->texts.at(3), L"Warspite");
  // The commander without a unit is chosen first: once the other row has recorded a hex, the check
  // for an empty list would mean nothing.
  list(cDialogStatystyk::kPageList)->selectItem(1, true);
  EXPECT_TRUE(screen.centred.empty()) << "a commander on his way leads nothing";
  list(cDialogStatystyk::kPageList)->selectItem(0, true);
  EXPECT_EQ(screen.centred, (std::vector<std::pair<int, int>>{{4, 3}}));
}

TEST_F(ReportsWindow, VictoryPointsLeaveOutTheLastCountryId) {
  // Replaces the fixture's six countries by twenty. The relations and the current country set up
  // earlier refer to the old ones, so both are set again below before the window is opened.
  for (cCountry* c : game.countries) delete c;
  game.countries.clear();
  // The alliances go round 1, 2, 3, 1 and so on, so three rows are expected on the first sub-tab.
  // The countries get ids 1 to 20, and the last of them, C20, must be missing from the second.
  for (int i = 0; i < 20; ++i) addCountries(game, {{.alliance = 1 + i % 3}});
  game.relations.reset(20);
  game.temp.currentCountry = game.countries[0];
  open();
  chooseType(cDialogStatystyk::kVictoryPoints);
  EXPECT_EQ(list(cDialogStatystyk::kPageList)->getSize(), 3) << "the three alliances";
  pageTab(1);
  EXPECT_EQ(list(cDialogStatystyk::kPageList)->getSize(), 19);
  for (const std::wstring& name : column0(cDialogStatystyk::kPageList)) EXPECT_NE(name, L"C20");
}

TEST_F(ReportsWindow, CompositionLossesAndNuclearStrikes) {
  // The first country passed is the one that suffers the losses, at the hands of the second. A
  // cell reads the current country's losses, a slash, then the other side's: 1250 lost to C3 gives
  // "1.3k/0", and 999 lost by Albania gives "0/999". Below a thousand the number stays whole;
  // 12345678 is shortened to "12 mln".
  const int lost[5] = {1250, 3, 0, 0, 12345678};
  const float one[5] = {1, 1, 1, 1, 1};
  game.relations.addCombatLossCounts(1, 3, lost, one);
  const int inflicted[5] = {999, 0, 0, 0, 0};
  game.relations.addCombatLossCounts(2, 1, inflicted, one);
  report(3, cDialogStatystyk::kNuclearStrikes, L"C|3;C1;(1, 1);4");  // a '|' from a name is no separator
  report(2, cDialogStatystyk::kNuclearStrikes, L"C2;C3;(2, 2);5");
  open();
  chooseType(cDialogStatystyk::kCompositionLosses);
  // This page has no sub-tabs, so the frame is emptied and hidden. The cities page at the end of
  // the test checks that it comes back with its three tabs.
  EXPECT_FALSE(control(cDialogStatystyk::kPageTabs)->getVisible());
  EXPECT_EQ(tabs(cDialogStatystyk::kPageTabs)->getNumTabs(), 0);
  CDXUTListBox* page = list(cDialogStatystyk::kPageList);
  // Stops the test if rows are missing, since both rows are read by index below.
  ASSERT_EQ(page->getSize(), 2);
  EXPECT_EQ(page->getItem(0)->texts,
            (std::vector<std::wstring>{L"Albania", L"0/999", L"0/0", L"0/0", L"0/0", L"0/0"}));
  EXPECT_EQ(page->getItem(1)->texts,
            (std::vector<std::wstring>{L"C3", L"1.3k/0", L"3/0", L"0/0", L"0/0", L"12 mln/0"}));
  chooseType(cDialogStatystyk::kNuclearStrikes);
  EXPECT_EQ(column0(cDialogStatystyk::kPageList), (std::vector<std::wstring>{L"C|3", L"C2"})) << "every country's";
  EXPECT_EQ(list(cDialogStatystyk::kPageList)->getItem(0)->texts,
            (std::vector<std::wstring>{L"C|3", L"C1", L"(1, 1)", L"4"}));
  chooseType(cDialogStatystyk::kCities);
  EXPECT_TRUE(control(cDialogStatystyk::kPageTabs)->getVisible());
  EXPECT_EQ(tabs(cDialogStatystyk::kPageTabs)->getNumTabs(), 3);
}

// A click on a group's tab opens its first row's page, the row selected:
// the Events tab never stands over the statistics table of the other group.
TEST_F(ReportsWindow, AGroupsTabOpensOnItsFirstRow) {
  // Type 18 is the first row of the second group; with a report of that type the page has a text
  // to show as soon as the tab is clicked.
  report(1, 18, L"raider");
  auto* d = open();
  // Sends a real mouse click, where the helpers above call setSelectedTab. The tab's rectangle is
  // turned from position and size into edges, moved from the dialog's coordinates to the screen's,
  // and clicked in the middle.
  const auto clickTab = [&](int index) {
    CDXUTTabFrame* frame = tabs(cDialogStatystyk::kTypeTabs);
    const GuiBox b = frame->getTabRect(index);
    const GuiRect r = frame->dialog()->toScreen(GuiRect{b.x, b.y, b.x + b.w, b.y + b.h});
    clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  };
  clickTab(1);
  ASSERT_EQ(tabs(cDialogStatystyk::kTypeTabs)->getSelectedTab(), 1);
  EXPECT_EQ(list(cDialogStatystyk::kTypes)->getSelectedIndex(), 0);
  EXPECT_EQ(d->selectedType(), 18) << "the first row of the events";
  EXPECT_TRUE(control(cDialogStatystyk::kText)->getVisible());
  EXPECT_FALSE(control(cDialogStatystyk::kPageList)->getVisible()) << "no statistics table";
  EXPECT_EQ(reportText(), L"raider");
  clickTab(0);
  EXPECT_EQ(d->selectedType(), cDialogStatystyk::kGeneralSummary);
  EXPECT_EQ(list(cDialogStatystyk::kTypes)->getSelectedIndex(), 0);
  EXPECT_TRUE(control(cDialogStatystyk::kPageList)->getVisible());
}

// A cell, header or tab caption that is a raw text key: lower case, digits
// and punctuation joined by underscores, no space.
bool reportsLooksLikeKey(const std::wstring& text) {
  // Without an underscore a text does not count as a key, so "C1", "-" and the empty text pass as
  // words. "purchase_buy_hint" is taken for a key, "Purchase_buy" is not because of its capital.
  if (text.find(L'_') == std::wstring::npos) return false;
  for (wchar_t c : text)
    if (std::iswspace(static_cast<wint_t>(c)) || std::iswupper(static_cast<wint_t>(c))) return false;
  return true;
}

TEST_F(ReportsWindow, EveryPageAndSubTabShowsWordsNotKeys) {
  // Cities, a commander and a few reports are added so that pages have rows whose cells can be
  // checked, not just headers.
  addCity(game, 0, 0, 0, 1, 1.0f);
  addCity(game, 1, 0, 3, 1, 1.0f);
  auto* c = new cCommander();
  c->name = L"Gort";
  c->countryId = 1;
  game.commanders.push_back(c);
  for (int type : {0, 34, 39}) report(1, type, L"Text");
  open();
  for (int group = 0; group < 2; ++group) {
    tabs(cDialogStatystyk::kTypeTabs)->setSelectedTab(group, true);
    const int rows = list(cDialogStatystyk::kTypes)->getSize();
    for (int r = 0; r < rows; ++r) {
      tabs(cDialogStatystyk::kTypeTabs)->setSelectedTab(group, true);
      list(cDialogStatystyk::kTypes)->selectItem(r, true);
      // Kept as a copy, because the row it comes from may be replaced while the sub-tabs are gone
      // through.
      const std::wstring type = list(cDialogStatystyk::kTypes)->getItem(r)->texts.at(0);
      EXPECT_FALSE(reportsLooksLikeKey(type)) << type;
      // A page without sub-tabs reports 0 and still needs one pass; the condition inside the loop
      // then avoids choosing a tab that does not exist.
      const int subTabs = std::max(1, tabs(cDialogStatystyk::kPageTabs)->getNumTabs());
      for (int t = 0; t < subTabs; ++t) {
        if (tabs(cDialogStatystyk::kPageTabs)->getNumTabs() > 0) pageTab(t);
        SCOPED_TRACE(testing::Message() << "type row " << type << ", sub-tab " << t);
        // Collects the caption, the column headers and the cells first, so that one loop checks
        // them alike and names the text that failed.
        std::vector<std::wstring> shown = {countText()};
        for (const auto& col : list(cDialogStatystyk::kPageList)->columns()) shown.push_back(col.header);
        CDXUTListBox* page = list(cDialogStatystyk::kPageList);
        for (int i = 0; i < page->getSize(); ++i)
          for (const std::wstring& cell : page->getItem(i)->texts) shown.push_back(cell);
        for (const std::wstring& text : shown) EXPECT_FALSE(reportsLooksLikeKey(text)) << text;
      }
    }
  }
}

// Figures (printed): a slider step over 10,000 reports of one type, the
// cities page of the bundled scenario and drawing the window with that list.
class ReportsWindowFigures : public GameDialogFixture {
 protected:
  void SetUp() override {
    GameDialogFixture::SetUp();
    loadEurope1939(game);
    game.temp.currentCountry = game.countries[0];
  }
  EnglishTexts texts;
};

TEST_F(ReportsWindowFigures, TenThousandReportsAndTheCitiesOfEurope1939) {
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
  };
  const int country = game.countries[0]->id;
  // The reports all go to the current country under type 0, so the page that is timed has to
  // gather the full ten thousand.
  for (int i = 0; i < 10000; ++i) {
    sReport r;
    r.country = country;
    r.type = 0;
    r.text = L"A land battle north of the river with heavy losses on both sides";
    game.reports->appendStamped(r);
  }
  pushDialog(new cDialogStatystyk());
  auto* d = topAs<cDialogStatystyk>();
  auto* types = static_cast<CDXUTListBox*>(control(cDialogStatystyk::kTypes));
  auto* typeTabs = static_cast<CDXUTTabFrame*>(control(cDialogStatystyk::kTypeTabs));
  top()->gui().enableNonUserEvents(true);
  typeTabs->setSelectedTab(1, true);
  // The row is chosen by its place in the list; the ASSERT below stops the test if another type
  // stands there, as the figures would then describe the wrong page.
  types->selectItem(4, true);  // land combat (attack)
  ASSERT_EQ(d->selectedType(), 0);
  auto* slider = static_cast<CDXUTSlider*>(control(cDialogStatystyk::kSlider));
  auto start = Clock::now();
  // Fifty positions spread over the list: the last is 49 x 199 = 9751, still inside 0 to 9999.
  // buildPage is called directly, so the time includes the whole rebuild after a step.
  for (int i = 0; i < 50; ++i) {
    slider->setValue(i * 199);
    d->buildPage(false);
  }
  const double stepMs = ms(start) / 50;
  EXPECT_EQ(d->shownReports().size(), 10000u);

  typeTabs->setSelectedTab(0, true);
  types->selectItem(6, true);  // cities
  ASSERT_EQ(d->selectedType(), cDialogStatystyk::kCities);
  // The third sub-tab lists the cities of all countries, so its row count can be compared with
  // game.cities below.
  static_cast<CDXUTTabFrame*>(control(cDialogStatystyk::kPageTabs))->setSelectedTab(2, false);
  start = Clock::now();
  for (int i = 0; i < 10; ++i) d->buildPage(false);
  const double citiesMs = ms(start) / 10;
  EXPECT_EQ(static_cast<CDXUTListBox*>(control(cDialogStatystyk::kPageList))->getSize(),
            static_cast<int>(game.cities.size()));
  start = Clock::now();
  for (int i = 0; i < 20; ++i) top()->render(0.02f);
  const double drawMs = ms(start) / 20;
  // The three averages are printed without a limit, so a slow machine does not fail the test; the
  // checks above concern the contents alone.
  std::printf("[figure] reports slider step, 10,000 reports: %.3f ms\n", stepMs);
  std::printf("[figure] cities page, %zu cities: %.3f ms\n", game.cities.size(), citiesMs);
  std::printf("[figure] drawing the window with that list: %.3f ms\n", drawMs);
}

}  // namespace

// Names from a saved game may hold the list's separators: on every page a
// name stays in its own column, its control characters escaped.
TEST_F(ReportsWindow, NamesKeepTheirColumnsOnEveryPage) {
  // Of the special characters only the line break changes when shown: it becomes a backslash and
  // an n, while the semicolon and the bar stay as they are.
  const std::wstring name = L"Al;ba|nia\n", shown = L"Al;ba|nia\\n";
  game.countries[1]->name = name;  // an ally
  addCity(game, 0, 0, 1, 5, 2.5f)->name = name;
  cJednostkaLadowa led;
  led.name = name;
  auto* c = new cCommander();
  c->name = name;
  c->countryId = 1;
  c->state = cCommander::kAssigned;
  c->unit = &led;
  game.commanders.push_back(c);
  // A loss against country 2 gives the renamed ally a row on the losses page, which would
  // otherwise have nothing to show for it.
  const int lost[5] = {1, 0, 0, 0, 0};
  const float one[5] = {1, 1, 1, 1, 1};
  game.relations.addCombatLossCounts(1, 2, lost, one);
  open();
  // Returns the cells of the first row whose first cell is the whole shown name. A name cut at a
  // separator matches no row, and the empty result then fails the comparison of sizes or makes
  // at() throw.
  const auto rowNamed = [&](int id) -> std::vector<std::wstring> {
    CDXUTListBox* l = list(id);
    for (int r = 0; r < l->getSize(); ++r)
      if (l->getItem(r)->texts.at(0) == shown) return l->getItem(r)->texts;
    return {};
  };
  EXPECT_EQ(rowNamed(cDialogStatystyk::kCountries).size(), 1u);
  struct Case {
    int type, tab;
    size_t columns;
  };
  // The third number is the count of cells expected in the row; a separator taken from the name
  // would change it. A tab of -1 marks a page without sub-tabs.
  const Case cases[] = {{cDialogStatystyk::kVictoryPoints, 1, 3},
                        {cDialogStatystyk::kCities, 0, 8},
                        {cDialogStatystyk::kCities, 2, 8},
                        {cDialogStatystyk::kCommanders, 0, 4},
                        {cDialogStatystyk::kCompositionLosses, -1, 6}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "type " << k.type << " tab " << k.tab);
    chooseType(k.type);
    if (k.tab >= 0) pageTab(k.tab);
    EXPECT_EQ(rowNamed(cDialogStatystyk::kPageList).size(), k.columns);
  }
  EXPECT_EQ(rowNamed(cDialogStatystyk::kPageList).at(0), shown);
  chooseType(cDialogStatystyk::kCommanders);
  EXPECT_EQ(rowNamed(cDialogStatystyk::kPageList).at(3), shown) << "the unit he leads";
  chooseType(cDialogStatystyk::kCities);
  pageTab(2);
  // The line break between owner and controller is the cell's own and stays a real one, unlike the
  // one inside a name. The owner is still C1, as only country 2 was renamed.
  EXPECT_EQ(rowNamed(cDialogStatystyk::kPageList).at(1), L"C1\nC1") << "owner over controller";
}
