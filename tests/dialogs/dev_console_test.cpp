/*
 * Opens the console dialog and drives it with clicks, typed characters and hand-sent GUI events,
 * then checks the countries' fields and the reports left behind. SetUp builds the countries before
 * a test opens the dialog, because its list and edit boxes are expected to show that state at
 * once. Reports address countries by numbers from 1 while game.countries is indexed from 0, so
 * country 1 is game.countries[0].
 */
#include <climits>

#include "dialog_fixture.h"
#include "dialogs/cheats_dialog.h"
#include "dialogs/dialog_state.h"
#include "game/reports.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"

using namespace vsk;
using namespace vsk::test;

namespace {

class DevConsole : public GameDialogFixture {
 protected:
  void SetUp() override {
    GameDialogFixture::SetUp();
    addCountries(game, {{.alliance = 1, .strength = 10, .human = true},
                        {.alliance = 2, .strength = 10},
                        {.alliance = 2, .strength = -1},  // surrendered
                        {.alliance = 3, .strength = 5}});
    game.temp.currentCountry = game.countries[0];
    // The fraction tells cutting from rounding: 40.7 must appear as 40 in the edit box and in the
    // first report.
    game.countries[0]->productionPoints = 40.7;
  }
  std::vector<std::wstring> reportsOf(int country) const {
    std::vector<sReport> reports;
    game.getReports().copyFiltered(reports, country, sReport::kForcedEvent);
    std::vector<std::wstring> out;
    for (const auto& r : reports) out.push_back(r.text);
    return out;
  }
  CDXUTEditBox* edit(int id) const { return static_cast<CDXUTEditBox*>(control(id)); }
  // Types into an edit box as the player does: focus, then characters.
  void typeInto(int id, std::wstring_view text) {
    // Emptying the box keeps new characters from joining the old number. It must not count as an
    // edit: the first report after typing starts from 40, not 0.
    edit(id)->setText(L"");
    click(id);
    type(text);
  }
};

TEST_F(DevConsole, TypedPointsChangeAsTheyAreTypedAndAreReportedToEveryCountry) {
  presentation.showGameDialog(Presentation::GameDialog::Cheats, 0, L"");
  auto* list = static_cast<CDXUTListBox*>(control(cDialogCheatow::kCountries));
  ASSERT_EQ(list->getSize(), 3);  // no surrendered country
  EXPECT_EQ(list->getSelectedData(), game.countries[0]);
  EXPECT_EQ(edit(cDialogCheatow::kPp)->getText(), L"40");
  EXPECT_TRUE(static_cast<CDXUTRadioButton*>(control(cDialogCheatow::kHuman))->getChecked());
  typeInto(cDialogCheatow::kPp, L"12");
  EXPECT_EQ(game.countries[0]->productionPoints, 12.0);
  // Each keystroke is applied on its own: "1" gives 1 - 40 = -39, then "12" gives 12 - 1 = 11.
  const std::vector<std::wstring> expected = {L"C1 PP changed from 40 to 1 (-39 added)",
                                              L"C1 PP changed from 1 to 12 (11 added)"};
  // Country 3 has surrendered and is missing from the list, yet it must receive the reports too.
  for (int id = 1; id <= 4; ++id) {
    const auto got = reportsOf(id);
    // Ends the test when there are too few reports, since end() - 2 would then point before the
    // beginning.
    ASSERT_GE(got.size(), 2u) << id;
    EXPECT_EQ(std::vector<std::wstring>(got.end() - 2, got.end()), expected) << id;
  }
}

TEST_F(DevConsole, NumbersAreReadLenientlyAndClamped) {
  struct Case {
    const wchar_t* text;
    int points;
  };
  // Leading spaces are skipped and reading stops at the x; an empty box counts as 0; eleven
  // digits, too many for a 32-bit int, end at the limit. The order matters: the report checked
  // last starts from the 0 of the second case.
  const Case cases[] = {{L"  -7x", -7}, {L"", 0}, {L"99999999999", cDialogCheatow::kPointsLimit}};
  presentation.showGameDialog(Presentation::GameDialog::Cheats, 0, L"");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    edit(cDialogCheatow::kDp)->setText(c.text);
    top()->onGUIEvent(EVENT_EDITBOX_STRING, cDialogCheatow::kDp, control(cDialogCheatow::kDp));
    EXPECT_EQ(game.countries[0]->diplomaticPoints, c.points);
  }
  EXPECT_EQ(reportsOf(2).back(), format("C1 DP changed from 0 to %d (%d added)", cDialogCheatow::kPointsLimit,
                                        cDialogCheatow::kPointsLimit));
}

TEST_F(DevConsole, ControllerCountryChoiceAndTheEventIdSurvivesReopening) {
  presentation.showGameDialog(Presentation::GameDialog::Cheats, 0, L"");
  click(cDialogCheatow::kAi);
  EXPECT_FALSE(game.countries[0]->humanControlled);
  EXPECT_EQ(reportsOf(3).back(), L"C1 controller changed to AI");
  static_cast<CDXUTListBox*>(control(cDialogCheatow::kCountries))->selectItem(1, false);
  // The dialog loads the newly selected country in response to this event, so it has to follow the
  // selection.
  top()->onGUIEvent(EVENT_LISTBOX_SELECTION, cDialogCheatow::kCountries, control(cDialogCheatow::kCountries));
  EXPECT_EQ(topAs<cDialogCheatow>()->country, game.countries[1]);
  EXPECT_EQ(edit(cDialogCheatow::kPp)->getText(), L"0");
  EXPECT_EQ(edit(cDialogCheatow::kEvent)->getText(), L"1000");
  typeInto(cDialogCheatow::kEvent, L"4242");
  click(cDialogCheatow::kFire);  // no such event: nothing changes, still reported
  EXPECT_EQ(reportsOf(1).back(), L"Fired event 4242");
  click(cDialogCheatow::kCheatsClose);
  EXPECT_EQ(currentDialog(), nullptr);
  presentation.showGameDialog(Presentation::GameDialog::Cheats, 0, L"");
  EXPECT_EQ(edit(cDialogCheatow::kEvent)->getText(), L"4242");
}

}  // namespace
