/*
 * Checks the dialog that offers a country its next orientation: which buttons appear for the
 * present one, and how a click gets back to the owning dialog. Each test sets the orientation of
 * the single country, pushes a new cDialogWyborow and drives it by clicks and keys. The choice
 * travels in dialogState().chosenOrientation while the owner's callback receives only the control
 * id, so the state has to be written before the click is forwarded.
 */
#include "dialog_fixture.h"
#include "dialogs/dialog_state.h"
#include "dialogs/elections_dialog.h"
#include "framework/random.h"
#include "game/actions.h"
#include "world/country/country.h"

using namespace vsk;
using namespace vsk::test;

namespace {

// The diplomacy panel: it sees the forwarded clicks and reads the choice
// when they arrive.
class ElectionsOwner : public cDialog {
 public:
  ElectionsOwner() : cDialog(-1) {
    gui().setCallback([this](int, int id, CDXUTControl*) {
      seen.push_back(id);
      choiceSeen = dialogState().chosenOrientation;
    });
  }
  std::vector<int> seen;
  int choiceSeen = -1;
};

struct ElectionsDraws : DrawSource {
  std::vector<int> draws;
  size_t next = 0;
  int nextDraw() override { return next < draws.size() ? draws[next++] : 0; }
};

class ElectionsDialog : public GameDialogFixture {
 protected:
  void SetUp() override {
    GameDialogFixture::SetUp();
    addCountries(game, {{.alliance = 0}});
    country = game.countries[0];
  }
  void TearDown() override {
    // The draw source is a local of the test body and is gone by now, so the pointer to it is
    // cleared before the rest is torn down.
    setDrawSource(nullptr);
    GameDialogFixture::TearDown();
  }
  std::vector<int> buttons() const {
    std::vector<int> ids;
    for (CDXUTControl* c : top()->gui().controls())
      if (dynamic_cast<CDXUTButton*>(c)) ids.push_back(c->getID());
    return ids;
  }
  cCountry* country = nullptr;
};

TEST_F(ElectionsDialog, OptionsFollowTheOrientation) {
  struct Case {
    int orientation;
    std::vector<int> buttons;  // in creation order
  };
  // Cancel (938) comes first in each row. Orientations 3 to 5 add three choices and the chance
  // button 10212, while 0 to 2 leave cancel alone.
  const Case cases[] = {
      {3, {938, 0, 4, 5, 10212}}, {4, {938, 1, 3, 5, 10212}}, {5, {938, 2, 4, 3, 10212}},
      {0, {938}},                 {1, {938}},                 {2, {938}},
  };
  for (bool elections : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.orientation);
      country->orientation = c.orientation;
      // A stale choice from an earlier dialog: the 2 must have become 6, nothing chosen, once the
      // new dialog is up.
      dialogState().chosenOrientation = 2;
      pushDialog(new cDialogWyborow(country, elections));
      EXPECT_EQ(dialogState().chosenOrientation, 6);
      EXPECT_EQ(buttons(), c.buttons);
      if (c.buttons.size() > 1) {
        EXPECT_EQ(control(c.buttons[1])->y(), layoutRect(934).y);
      }
      clearDialogStack();
    }
  }
}

TEST_F(ElectionsDialog, ChoiceAndCancelReachTheOwnerOnce) {
  country->orientation = 4;
  for (int button : {1, 3, 5, 938}) {
    SCOPED_TRACE(button);
    ElectionsOwner owner;
    pushDialog(new cDialogWyborow(country, true));
    top()->owner = &owner;
    click(button);
    // A choice button's id is itself the orientation, while cancel leaves the 6 set at the start.
    const int expected = button == 938 ? 6 : button;
    EXPECT_EQ(owner.seen, std::vector<int>{button});
    EXPECT_EQ(owner.choiceSeen, expected);
    EXPECT_EQ(dialogState().chosenOrientation, expected);
    EXPECT_EQ(currentDialog(), nullptr);
  }
  // Enter chooses nothing; Esc cancels as the cancel button does.
  ElectionsOwner owner;
  pushDialog(new cDialogWyborow(country, true));
  top()->owner = &owner;
  key(13);
  EXPECT_NE(currentDialog(), nullptr);
  key(27);
  EXPECT_EQ(owner.seen, std::vector<int>{938});
  EXPECT_EQ(dialogState().chosenOrientation, 6);
  EXPECT_EQ(currentDialog(), nullptr);
}

// Chance chooses in the owner's action, from the game's generator: the
// dialog draws nothing and passes the choice on as chance's.
TEST_F(ElectionsDialog, RandomLeavesTheChoiceToTheOwnersAction) {
  country->orientation = 5;
  ElectionsDraws draws;
  setDrawSource(&draws);
  ElectionsOwner owner;
  pushDialog(new cDialogWyborow(country, false));
  top()->owner = &owner;
  click(10212);
  EXPECT_EQ(owner.seen, std::vector<int>{10212});
  EXPECT_EQ(owner.choiceSeen, actions::kOrientationByChance);
  EXPECT_EQ(currentDialog(), nullptr);
  EXPECT_EQ(draws.next, 0u);
  EXPECT_EQ(country->orientation, 5);
}

}  // namespace
