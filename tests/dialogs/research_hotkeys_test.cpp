/*
 * Checks that the research dialog and the investment action behind it agree. The fixture builds
 * one human country whose six tracks share the same rules. The tests set its progress, level,
 * investments and points first, and only then push the dialog and read its controls. The same
 * country is given to actions::investInResearch, in test mode for the verdict and otherwise to
 * pay, so button, hint, reason and points can be held against each other. Tests with an
 * EnglishTexts object compare real wording, the others compare text keys. A last test reads the
 * list of the hotkeys dialog.
 */
#include <algorithm>
#include <cmath>

#include "dialog_fixture.h"
#include "dialogs/hotkeys_dialog.h"
#include "dialogs/research_dialog.h"
#include "framework/gui_layout.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "support/english_texts.h"

using namespace vsk;
using namespace vsk::test;

namespace {

// Row 1 is the tanks (slot 1): N 100, cost 50, max level 5.
class ResearchDialog : public GameDialogFixture {
 protected:
  // The base SetUp comes first because it prepares the game that the country is added to. All six
  // areas get equal rules, so a test has to change only the track it is about. With 1000 points
  // and a full price of 50, points are no obstacle unless a test lowers them.
  void SetUp() override {
    GameDialogFixture::SetUp();
    addCountries(game, {{.alliance = 1, .human = true}});
    game.temp.currentCountry = game.countries[0];
    for (const char* area : {"Infantry", "Tanks", "Aircrafts", "Subs", "Naval", "Nuclear"}) {
      rule(std::string("Technology/") + area + "ProgressNeeded", "100");
      rule(std::string("Technology/") + area + "CostOfInvestment", "50");
      rule(std::string("Technology/") + area + "MaxLevel", "5");
    }
    country().productionPoints = 1000;
  }
  // Values go in as text, so a case can also give a zero or a negative number, such as "-5".
  void rule(const std::string& name, const char* value) { country().rules.setFromText(name, value); }
  cCountry& country() { return *game.countries[0]; }
  std::wstring text(int id) const { return static_cast<CDXUTEditBox*>(control(id))->getText(); }
  // Takes a row of the dialog, not a slot of the country's tech arrays. The two agree for the
  // tanks (1 and 1) but not for the aircraft, which are row 2 and slot 3, because slot 2 belongs
  // to no track.
  CDXUTControl* invest(int row) const { return control(cDialogResearchu::kFirstInvest + row); }
};

TEST_F(ResearchDialog, PriceAndTheInvestButtonRulesInOrder) {
  struct Case {
    const char* what;
    const char* needed;
    int progress, level, investment;
    double pp;
    std::wstring price;  // the price box
    bool enabled;
    std::wstring tooltip;
    vsk::Refusal reason;
  };
  using R = vsk::Refusal;
  // The price is the share of progress still lacking: with 50 of 100 done it is (100 - 50) x 50 /
  // 100 = 25. Where several refusals apply, the earlier rule gives the reason: level 5 with 3
  // investments and 0 points reports the level, and level 1 with the same reports the investments.
  // Points equal to the price are enough, 50 against 50, while 49 are not.
  const Case cases[] = {
      {"half way: half the cost", "100", 50, 1, 0, 1000, L"25.00 PP", true, L"Pay for one more investment this turn",
       R::kNone},
      {"progress at N: free", "100", 100, 1, 0, 0, L"0.00 PP", true, L"Pay for one more investment this turn", R::kNone},
      {"max level wins over all", "100", 0, 5, 3, 0, L"50.00 PP", false, L"The highest level is reached",
       R::kResearchHighestLevel},
      {"then max investment", "100", 0, 1, 3, 0, L"50.00 PP", false, L"No more investments this turn",
       R::kResearchTurnsInvestmentsMade},
      {"one PP short names the price", "100", 0, 1, 0, 49, L"50.00 PP", false,
       L"Not enough production points: the investment costs 50.00 PP", R::kResearchNotEnoughPoints},
      {"price equal to PP", "100", 0, 1, 0, 50, L"50.00 PP", true, L"Pay for one more investment this turn", R::kNone},
      {"N of 0: nothing to research", "0", 0, 1, 0, 1000, L"-", false, L"This track has nothing to research",
       R::kResearchNothingToResearch},
      {"negative N too", "-5", 0, 1, 0, 1000, L"-", false, L"This track has nothing to research",
       R::kResearchNothingToResearch},
  };
  // Has to live through the loop, since the expected prices and hints are English wording and not
  // text keys.
  EnglishTexts texts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rule("Technology/TanksProgressNeeded", c.needed);
    country().techProgress[1] = c.progress;
    country().techLevel[1] = c.level;
    country().techInvestment[1] = c.investment;
    country().productionPoints = c.pp;
    // The dialog is built anew for each case, after the country is set, so its controls start from
    // this case's numbers.
    pushDialog(new cDialogResearchu());
    EXPECT_EQ(text(cDialogResearchu::kFirstPrice + 1), c.price);
    EXPECT_EQ(invest(1)->getEnabled(), c.enabled);
    EXPECT_EQ(invest(1)->getTooltip(), c.tooltip);
    // Test mode gives the verdict without paying, so the points are still untouched for the click
    // below.
    const actions::Result test =
        actions::investInResearch(game, country(), 1, actions::Actor::kPlayer, actions::Mode::kTest);
    EXPECT_EQ(test.reason, c.reason);
    expectButtonIsTheTest(invest(1), test);
    if (!c.enabled) {
      click(cDialogResearchu::kFirstInvest + 1);  // a click on a disabled button pays nothing
      EXPECT_EQ(country().productionPoints, c.pp);
      // Nor does the investment called for itself (a key, the computer).
      EXPECT_FALSE(actions::investInResearch(game, country(), 1, actions::Actor::kPlayer));
      EXPECT_EQ(country().productionPoints, c.pp);
      EXPECT_EQ(country().techInvestment[1], c.investment);
    }
    // Clears this case's dialog away so that the next control lookup finds the next case's dialog.
    clearDialogStack();
  }
}

// Each refusal of the investment for both buyers, the computer paying the
// full cost where the player pays the share his progress still lacks: a
// progress beyond the needed one leaves the player no price, the computer
// its cost. What no button shows (a slot that is no track) is refused for
// its own reason too; nothing refused is paid.
TEST_F(ResearchDialog, EachRefusalForThePlayerAndTheComputer) {
  using R = vsk::Refusal;
  using B = actions::Actor;
  // The set function changes the freshly reset game for one case. Reason and cost are kept per
  // buyer, because the same state can be open to one and closed to the other.
  struct Case {
    const char* what;
    int slot;
    void (*set)(cGra& game, cCountry& c);
    R player, computer;
    double playerCost, computerCost;
  };
  const auto none = [](cGra&, cCountry&) {};
  // With 25 of 100 done the player pays 75 x 50 / 100 = 37.5 and the computer 50. With 60 done and
  // 30 points in hand the player's 20 is covered, but the computer's 50 is not. A refusal for
  // level or number of investments still reports the cost, whereas the refusals for a finished
  // game, a missing track or a missing price report 0.
  const Case cases[] = {
      {"a quarter done", 1, [](cGra&, cCountry& c) { c.techProgress[1] = 25; }, R::kNone, R::kNone, 37.5, 50.0},
      {"the game over", 1, [](cGra& g, cCountry&) { g.gameOver = true; }, R::kResearchGameOver,
       R::kResearchGameOver, 0.0, 0.0},
      {"the unused slot", 2, none, R::kResearchNoTrack, R::kResearchNoTrack, 0.0, 0.0},
      {"below the slots", -1, none, R::kResearchNoTrack, R::kResearchNoTrack, 0.0, 0.0},
      {"past the slots", 7, none, R::kResearchNoTrack, R::kResearchNoTrack, 0.0, 0.0},
      {"nothing to research", 1,
       [](cGra&, cCountry& c) { c.rules.setFromText("Technology/TanksProgressNeeded", "0"); },
       R::kResearchNothingToResearch, R::kResearchNothingToResearch, 0.0, 0.0},
      {"progress beyond the needed", 1, [](cGra&, cCountry& c) { c.techProgress[1] = 150; }, R::kResearchNoPrice,
       R::kNone, 0.0, 50.0},
      {"a cost below nothing", 1,
       [](cGra&, cCountry& c) { c.rules.setFromText("Technology/TanksCostOfInvestment", "-4"); },
       R::kResearchNoPrice, R::kResearchNoPrice, 0.0, 0.0},
      {"the highest level", 1, [](cGra&, cCountry& c) { c.techLevel[1] = 5; }, R::kResearchHighestLevel,
       R::kResearchHighestLevel, 50.0, 50.0},
      {"three investments made", 1, [](cGra&, cCountry& c) { c.techInvestment[1] = 3; },
       R::kResearchTurnsInvestmentsMade, R::kResearchTurnsInvestmentsMade, 50.0, 50.0},
      {"the share paid, not the cost", 1,
       [](cGra&, cCountry& c) {
         c.techProgress[1] = 60;
         c.productionPoints = 30;
       },
       R::kNone, R::kResearchNotEnoughPoints, 20.0, 50.0},
  };
  for (const Case& c : cases) {
    for (const B who : {B::kPlayer, B::kComputer}) {
      SCOPED_TRACE(std::string(c.what) + (who == B::kPlayer ? ", the player" : ", the computer"));
      // Game and country outlive each pass, so whatever a case may have changed is put back here.
      // It must happen before c.set, which would otherwise be undone, and both buyers then start
      // from the same state.
      game.gameOver = false;
      rule("Technology/TanksProgressNeeded", "100");
      rule("Technology/TanksCostOfInvestment", "50");
      country().techProgress[1] = country().techLevel[1] = country().techInvestment[1] = 0;
      country().productionPoints = 1000;
      c.set(game, country());
      // Read after c.set, because a case may set the points itself: the last one starts from 30,
      // not 1000.
      const double before = country().productionPoints;
      const actions::Result test = actions::investInResearch(game, country(), c.slot, who, actions::Mode::kTest);
      EXPECT_EQ(test.reason, who == B::kPlayer ? c.player : c.computer);
      EXPECT_DOUBLE_EQ(test.cost, who == B::kPlayer ? c.playerCost : c.computerCost);
      // The player's tank cases go through the real button, which also proves that a refused
      // button pays nothing. The other slots have no matching row here and the computer has no
      // button, so those call the action directly.
      if (who == B::kPlayer && c.slot == 1) {
        pushDialog(new cDialogResearchu());
        expectButtonIsTheTest(invest(1), test);
        click(cDialogResearchu::kFirstInvest + 1);
        clearDialogStack();
      } else {
        actions::investInResearch(game, country(), c.slot, who);
      }
      // A Result counts as true when the investment is allowed. For the player with a quarter
      // done, 1000 - 37.5 leaves 962.5; a refusal leaves the points as they were.
      EXPECT_DOUBLE_EQ(country().productionPoints, test ? before - test.cost : before);
    }
  }
}

// The points are exactly three times the price: 120, 80, 40, 0. Investing leaves the progress
// alone, so the price stays 40 for all three clicks.
TEST_F(ResearchDialog, InvestingPaysAndStepsThroughTheFourPictures) {
  country().productionPoints = 120;
  country().techProgress[3] = 20;  // aircraft, row 2: (100 - 20) x 50 / 100 = 40
  pushDialog(new cDialogResearchu());
  // The source rectangle of the first picture. The others lie below it at steps of its height, so
  // level 0 starts at cells.y and level 3 at cells.y + 3 * cells.h.
  const sGuiLayoutRect cells = layoutRect(13);
  auto* picture = static_cast<CDXUTImage*>(control(cDialogResearchu::kFirstPicture + 2));
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE(level);
    click(cDialogResearchu::kFirstInvest + 2);
    EXPECT_EQ(country().techInvestment[3], level);
    EXPECT_NEAR(country().productionPoints, 120.0 - 40.0 * level, 1e-6);
    EXPECT_EQ(picture->source.top, cells.y + level * cells.h);
    EXPECT_EQ(picture->source.left, cells.x);
    // No English texts are loaded in this test, so the hint is the bare text key with the level
    // filled in.
    EXPECT_EQ(picture->getTooltip(), format("research_investment_level%d_hint", level));
  }
  EXPECT_FALSE(invest(2)->getEnabled());
  // No points are left either, yet the hint names the investment limit, because that rule comes
  // before the one about points.
  EXPECT_EQ(invest(2)->getTooltip(), L"research_invest_hint_max_investment");
  EXPECT_TRUE(std::isfinite(country().productionPoints));
  key(13);
  EXPECT_EQ(currentDialog(), nullptr);
}

// Turn 1 of a country with 55 PP and investments of 150 PP: every Invest is
// greyed, its hint (which the pointer brings up) names the price, the line
// under the rows says what stands in the way, and the columns have headings.
TEST_F(ResearchDialog, HeadingsAndTheLineThatSaysWhyNothingCanBeInvested) {
  const EnglishTexts english;
  // No track has any progress yet, so each row asks the full 150, which 55 points cannot cover.
  for (const char* area : {"Infantry", "Tanks", "Aircrafts", "Subs", "Naval", "Nuclear"})
    rule(std::string("Technology/") + area + "CostOfInvestment", "150");
  country().productionPoints = 55;
  pushDialog(new cDialogResearchu());
  const auto shown = [&](int id) { return static_cast<CDXUTStatic*>(control(id))->getText(); };
  const std::wstring headings[] = {L"Field", L"Level", L"This turn", L"Progress", L"Price"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(shown(cDialogResearchu::kFirstHeading + c), headings[c]);
  for (int r = 0; r < cDialogResearchu::kRows; ++r) {
    EXPECT_FALSE(invest(r)->getEnabled()) << r;
    EXPECT_EQ(invest(r)->getTooltip(), L"Not enough production points: the investment costs 150.00 PP") << r;
  }
  EXPECT_EQ(shown(cDialogResearchu::kPoints),
            L"Production points in hand: 55.00 PP. The cheapest investment open costs 150.00 PP: research waits for more "
            L"production points.");
  CDXUTControl* button = invest(2);
  // The control's box is relative to its dialog, but a mouse message carries screen coordinates.
  // The middle of the button is used so that the pointer is surely over it.
  const GuiRect r = button->dialog()->toScreen(button->boundingBox());
  driver.post(Message{msg::MouseMove, 0, msg::makeLParam((r.left + r.right) / 2, (r.top + r.bottom) / 2)});
  // The posted move takes effect only when the loop runs, so the hint box is read after this step.
  step();
  EXPECT_EQ(guiState().hintBox.text(), L"Not enough production points: the investment costs 150.00 PP");

  // Half way to the next level the aircraft cost 75: the line gives the
  // points only, and that button is open.
  clearDialogStack();
  country().techProgress[3] = 50;
  country().productionPoints = 80;
  pushDialog(new cDialogResearchu());
  EXPECT_TRUE(invest(2)->getEnabled());
  EXPECT_EQ(shown(cDialogResearchu::kPoints), L"Production points in hand: 80.00 PP.");
}

using HotkeysDialog = GameDialogFixture;

// No texts are loaded here, so the rows show their text keys, which makes the order of the entries
// easy to check.
TEST_F(HotkeysDialog, UntranslatedTextsShowEachKeyInTheFirstColumn) {
  pushDialog(new cDialogSkrotowKlawiszowych());
  auto* list = static_cast<CDXUTListBox*>(control(cDialogSkrotowKlawiszowych::kList));
  // An assertion that ends the test, because item 21 is read below and must exist.
  ASSERT_EQ(list->getSize(), 22);
  EXPECT_EQ(list->getItem(0)->texts[0], L"hotkey_preferences");
  EXPECT_EQ(list->getItem(21)->texts[0], L"hotkey_all_units");
  // The size is tested first, so the second text is read only when there is one.
  EXPECT_TRUE(list->getItem(0)->texts.size() < 2 || list->getItem(0)->texts[1].empty());
  EXPECT_EQ(list->columns().size(), 2u);
  EXPECT_EQ(list->columns()[0].header, L"Hotkey");
  key(27);
  EXPECT_EQ(currentDialog(), nullptr);
}

}  // namespace
