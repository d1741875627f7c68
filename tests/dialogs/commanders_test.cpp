/*
 * Checks the dialog in which a player gives a unit a commander or recalls him. Each test fills
 * game.commanders, opens the dialog on a land unit of country 1 and reads the result back from the
 * lists, buttons and tooltips, and after clicks from the commander and unit as well. Commander and
 * unit point at each other, so both sides are compared after a change. The commanders are on the
 * heap and the units are fixture members, which is why a test that links the second unit by hand
 * also unlinks it.
 */
#include "dialog_fixture.h"
#include "dialogs/commanders_dialog.h"
#include "game/actions.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "units/unit.h"
#include "world/country/commander.h"

using namespace vsk;
using namespace vsk::test;

namespace {

class Commanders : public GameDialogFixture {
 protected:
  void SetUp() override {
    GameDialogFixture::SetUp();
    addCountries(game, {{.alliance = 1, .strength = 10, .human = true}, {.alliance = 2, .strength = 10}});
    game.temp.currentCountry = game.countries[0];
    unit.countryId = 1;
    unit.kind = kUnitKindLand;
    unit.name = L"1st Army";
    unit.hexX = 2;
    unit.hexY = 3;
    led.countryId = 1;
    led.name = L"2nd Army";
    led.hexX = 1;
    led.hexY = 1;
  }
  void TearDown() override {
    // The base teardown runs while the commanders still exist; they are freed only afterwards, and
    // the vector is cleared so that it keeps no dangling pointers.
    GameDialogFixture::TearDown();
    for (cCommander* c : game.commanders) delete c;
    game.commanders.clear();
  }
  // Ids follow the insertion order, starting at 1. The vector owns the new object until TearDown
  // deletes it. The state is only stored: kAssigned links no unit, so a test that needs a leading
  // commander also calls assignUnit.
  cCommander* add(const wchar_t* name, int country, int kind, int skill, int state) {
    auto* c = new cCommander();
    c->id = static_cast<int>(game.commanders.size()) + 1;
    c->name = name;
    c->countryId = country;
    c->kind = kind;
    c->skill = skill;
    c->state = state;
    game.commanders.push_back(c);
    return c;
  }
  // Reads the first column of each row in display order, so a comparison checks the sorting as
  // well as the contents.
  std::vector<std::wstring> names(int list) const {
    auto* l = static_cast<CDXUTListBox*>(control(list));
    std::vector<std::wstring> out;
    for (int i = 0; i < l->getSize(); ++i) out.push_back(l->getItem(i)->texts.at(0));
    return out;
  }
  bool enabled(int id) const { return control(id)->getEnabled(); }
  std::wstring tooltip(int id) const { return control(id)->getTooltip(); }
  std::wstring commanderText() const {
    return static_cast<CDXUTEditBox*>(control(cDialogDowodcow::kCommander))->getText();
  }
  cJednostkaLadowa unit, led;
};

// Foreign and Airman have the highest skill, 9, yet are left out for their country and their kind.
// HighA and HighB tie at 5 and keep the order in which they were added, ahead of Low with 2.
TEST_F(Commanders, ListsTheCountrysCommandersOfTheKindByStateInStableSkillOrder) {
  add(L"Low", 1, 0, 2, cCommander::kNotAssigned);
  add(L"HighA", 1, 0, 5, cCommander::kNotAssigned);
  add(L"HighB", 1, 0, 5, cCommander::kNotAssigned);
  add(L"Foreign", 2, 0, 9, cCommander::kNotAssigned);
  add(L"Airman", 1, 1, 9, cCommander::kNotAssigned);
  add(L"Zeta", 1, 0, 3, cCommander::kOnWayToHQ);
  cCommander* leading = add(L"Alpha", 1, 0, 1, cCommander::kAssigned);
  leading->assignUnit(&led);
  pushDialog(new cDialogDowodcow(&unit));
  EXPECT_EQ(names(cDialogDowodcow::kAvailable), (std::vector<std::wstring>{L"HighA", L"HighB", L"Low"}));
  EXPECT_EQ(names(cDialogDowodcow::kUnavailable), (std::vector<std::wstring>{L"Alpha", L"Zeta"}));  // by name
  auto* unavailable = static_cast<CDXUTListBox*>(control(cDialogDowodcow::kUnavailable));
  // The last column is the hex of the unit he leads: led stands on 1, 1, while Zeta has no unit
  // and gets a dash.
  EXPECT_EQ(unavailable->getItem(0)->texts.back(), L"(1, 1)");
  EXPECT_EQ(unavailable->getItem(1)->texts.back(), L"-");
  EXPECT_EQ(commanderText(), L"commander_no_commander_assigned");
  EXPECT_FALSE(enabled(cDialogDowodcow::kRecall));
  EXPECT_TRUE(enabled(cDialogDowodcow::kAssign));
  // A commander on the way cannot be assigned; choosing a leading one
  // centres the map on his unit.
  unavailable->selectItem(0, false);
  // The row is selected first and the event then handed to the dialog directly, so its handler
  // finds Alpha already chosen.
  top()->onGUIEvent(EVENT_LISTBOX_SELECTION, cDialogDowodcow::kUnavailable, unavailable);
  EXPECT_FALSE(enabled(cDialogDowodcow::kAssign));
  EXPECT_EQ(tooltip(cDialogDowodcow::kAssign), L"commander_assign_hint_not_free");
  // Ends the link to led before TearDown deletes the commander.
  leading->assignUnit(nullptr);
}

TEST_F(Commanders, AssignAndRecallUpdateCommanderUnitAndButtons) {
  cCommander* c = add(L"Guderian", 1, 0, 4, cCommander::kNotAssigned);
  pushDialog(new cDialogDowodcow(&unit));
  // Nothing was selected beforehand: the dialog opens with a free commander already chosen.
  click(cDialogDowodcow::kAssign);
  EXPECT_EQ(unit.commander, c);
  EXPECT_EQ(c->unit, &unit);
  EXPECT_EQ(c->state, cCommander::kAssigned);
  EXPECT_EQ(commanderText(), L"Guderian_(4_/_0)");  // the key stands for its text
  EXPECT_TRUE(enabled(cDialogDowodcow::kRecall));
  // Greyed, Assign says why: the unit is led, then nobody is free.
  EXPECT_FALSE(enabled(cDialogDowodcow::kAssign));
  // Two reasons hold here, a led unit and no free commander; the tooltip gives the first. After
  // the recall only the second is left.
  EXPECT_EQ(tooltip(cDialogDowodcow::kAssign), L"commander_assign_hint_unit_led");
  click(cDialogDowodcow::kRecall);
  EXPECT_EQ(unit.commander, nullptr);
  EXPECT_EQ(c->unit, nullptr);
  // A recalled commander is not free at once. He moves to the unavailable list, so Assign stays
  // grey although the unit has no leader.
  EXPECT_EQ(c->state, cCommander::kOnWayToHQ);
  EXPECT_FALSE(enabled(cDialogDowodcow::kRecall));
  EXPECT_FALSE(enabled(cDialogDowodcow::kAssign));  // nobody left in the headquarters
  EXPECT_EQ(tooltip(cDialogDowodcow::kAssign), L"commander_assign_hint_none_free");
  EXPECT_EQ(names(cDialogDowodcow::kUnavailable), std::vector<std::wstring>{L"Guderian"});
}

// The recall and the assignment are their actions' test runs, before and
// after a commander takes the unit.
TEST_F(Commanders, RecallAndAssignAreTheirActionsTest) {
  using actions::Mode;
  // Skill 4 against 3 puts Guderian in the top row, so he is the one the Assign button is compared
  // for below.
  cCommander* first = add(L"Guderian", 1, 0, 4, cCommander::kNotAssigned);
  cCommander* second = add(L"Hoth", 1, 0, 3, cCommander::kNotAssigned);
  pushDialog(new cDialogDowodcow(&unit));
  expectButtonIsTheTest(control(cDialogDowodcow::kRecall), actions::recallCommander(unit, actions::Actor::kPlayer, Mode::kTest));
  expectButtonIsTheTest(control(cDialogDowodcow::kAssign), actions::assignCommander(unit, *first, actions::Actor::kPlayer, Mode::kTest));
  EXPECT_EQ(actions::recallCommander(unit, actions::Actor::kPlayer, Mode::kTest).reason, Refusal::kCommanderNone);
  click(cDialogDowodcow::kAssign);
  ASSERT_EQ(unit.commander, first);
  // The one left in the headquarters is chosen, and refused: the unit is led.
  EXPECT_EQ(names(cDialogDowodcow::kAvailable), std::vector<std::wstring>{L"Hoth"});
  // Worked out after the click, because the result depends on who leads the unit now.
  const actions::Result assign = actions::assignCommander(unit, *second, actions::Actor::kPlayer, Mode::kTest);
  EXPECT_EQ(assign.reason, Refusal::kCommanderUnitLed);
  expectButtonIsTheTest(control(cDialogDowodcow::kAssign), assign);
  expectButtonIsTheTest(control(cDialogDowodcow::kRecall), actions::recallCommander(unit, actions::Actor::kPlayer, Mode::kTest));
  // A click on the greyed button must leave both the unit and Hoth as they were.
  click(cDialogDowodcow::kAssign);
  EXPECT_EQ(unit.commander, first);
  EXPECT_EQ(second->state, cCommander::kNotAssigned);
  click(cDialogDowodcow::kRecall);
  EXPECT_EQ(unit.commander, nullptr);
}

TEST_F(Commanders, ExitReachesTheOwnerPanelAndEscClicksExit) {
  class Panel : public cDialog {
   public:
    Panel() : cDialog(-1) {
      // Records the id of each event that reaches the panel, so the exact comparison below also
      // fails if Exit is reported twice.
      gui().setCallback([this](int, int id, CDXUTControl*) { seen.push_back(id); });
    }
    std::vector<int> seen;
  };
  // 0 stands for a mouse click on Exit, 27 is the Esc key. Each round has its own panel, so the
  // record starts empty.
  for (unsigned how : {0u, 27u}) {
    Panel panel;
    pushDialog(new cDialogDowodcow(&unit));
    top()->owner = &panel;
    if (how) key(how);
    else click(cDialogDowodcow::kExit);
    EXPECT_EQ(panel.seen, std::vector<int>{cDialogDowodcow::kExit});
    // The dialog must be gone before the panel it points to as owner leaves scope.
    EXPECT_EQ(currentDialog(), nullptr);
  }
  pushDialog(new cDialogDowodcow(&unit));
  key(13);  // Enter does nothing
  EXPECT_NE(currentDialog(), nullptr);
}

TEST_F(Commanders, ANullUnitIsFatal) { EXPECT_THROW(cDialogDowodcow(nullptr), FatalError); }

}  // namespace

// Names from a saved game may hold the list's separators: each stays in its
// own column, its control characters escaped.
TEST_F(Commanders, NamesKeepTheirColumns) {
  add(L"Von;Kluge|\t", 1, 0, 4, cCommander::kNotAssigned);
  cCommander* leading = add(L"Rommel;", 1, 0, 5, cCommander::kAssigned);
  led.name = L"Afrika;Korps";
  leading->assignUnit(&led);
  pushDialog(new cDialogDowodcow(&unit));
  auto* available = static_cast<CDXUTListBox*>(control(cDialogDowodcow::kAvailable));
  auto* unavailable = static_cast<CDXUTListBox*>(control(cDialogDowodcow::kUnavailable));
  ASSERT_EQ(available->getSize(), 1);
  // Comparing the whole row also checks the number of columns: a name split at its semicolon or
  // bar would add some. Only the tab is rewritten, as a backslash and a t.
  EXPECT_EQ(available->getItem(0)->texts,
            (std::vector<std::wstring>{L"Von;Kluge|\\t", L"4", L"0", L"commander_status_in_hq"}));
  ASSERT_EQ(unavailable->getSize(), 1);
  EXPECT_EQ(unavailable->getItem(0)->texts,
            (std::vector<std::wstring>{L"Rommel;", L"5", L"0", L"commander_status_assigned", L"Afrika;Korps",
                                       L"(1, 1)"}));
  leading->assignUnit(nullptr);
}
