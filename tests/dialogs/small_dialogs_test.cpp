/*
 * Plays the small dialogs the way a player would: a dialog is put on the stack, directly or
 * through presentation, clicks and keys are sent to it, and the outcome is read back. Results are
 * found in dialogState(), the settings, the game and whatever is left on top of the stack.
 * Table-driven cases share that state within a test, so each pass sets its starting values again
 * and leaves no dialog behind for the next. The game-over test adds a second thread, which blocks
 * in presentation while the test thread answers the dialog.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include "core/ini.h"
#include "dialog_fixture.h"
#include "dialogs/dialog_state.h"
#include "dialogs/game_over_dialog.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/text_dialog.h"
#include "framework/settings.h"
#include "game/temp.h"
#include "gui/dialog.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "support/english_texts.h"
#include "world/map.h"

using namespace vsk;
using namespace vsk::test;

namespace {

// An opener that records the answers it is given and whether the asking
// dialog was still on the stack then.
class Opener : public cDialog {
 public:
  Opener() : cDialog(40, 0, 0, 10, 10) {}
  void onGUIEvent(int, int id, void*) override {
    answers.push_back(id);
    // currentDialog() is the top of the stack. If it is not this opener when the answer arrives,
    // the asking dialog still lies above it, so the answer came before the close.
    askerStillOpen = currentDialog() != this;
  }
  std::vector<int> answers;
  bool askerStillOpen = false;
};

using SmallDialogs = GameDialogFixture;

TEST_F(SmallDialogs, TextEntryKeeps99CharactersAndCancelKeepsTheInitialText) {
  struct Case {
    const char* what;
    std::wstring typed;
    int button;  // OK, cancel, or 13 for Enter
    std::wstring expected;
  };
  std::wstring turtles;
  // Four letters times 30 give 120 characters, but 210 bytes in UTF-8, so a limit counted in bytes
  // would cut much earlier. The expected 99 characters are 24 whole words and the first three
  // letters of the next.
  for (int i = 0; i < 30; ++i) turtles += L"żółw";
  const Case cases[] = {
      {"120 characters keep 99", std::wstring(120, L'x'), cDialogPobraniaTekstu::kOk, std::wstring(99, L'x')},
      {"99 characters stay whole", std::wstring(99, L'y'), cDialogPobraniaTekstu::kOk, std::wstring(99, L'y')},
      {"Enter is OK", L"Bismarck", 13, L"Bismarck"},
      {"cancel keeps the initial text", L"new", cDialogPobraniaTekstu::kCancel, L"Old name"},
      {"characters, not bytes, are counted", turtles, cDialogPobraniaTekstu::kOk, turtles.substr(0, 99)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh opener for each case starts with no answers, which lets the check below compare
    // against a list of exactly one.
    auto* opener = new Opener();
    pushDialog(opener);
    pushDialog(new cDialogPobraniaTekstu(L"Rename", L"Name", L"Old name"));
    top()->owner = opener;
    // The initial text is in enteredText before anything is typed, and the cancel case expects to
    // find the same value there at the end.
    EXPECT_EQ(dialogState().enteredText, L"Old name");
    static_cast<CDXUTEditBox*>(control(cDialogPobraniaTekstu::kEdit))->setText(c.typed);
    if (c.button == 13) key(13);
    else click(c.button);
    EXPECT_EQ(dialogState().enteredText, c.expected);
    EXPECT_EQ(currentDialog(), opener);
    // Enter must reach the owner as kOk, not as 13, and a list of one element also fails if the
    // owner is told twice.
    EXPECT_EQ(opener->answers, std::vector<int>{c.button == 13 ? cDialogPobraniaTekstu::kOk : c.button});
    EXPECT_TRUE(opener->askerStillOpen);
    // The opener outlives the answer and is still on the stack, so it has to be removed before the
    // next case.
    clearDialogStack();
  }
}

TEST_F(SmallDialogs, ListPickAnswersThePickedRowsInRowOrder) {
  // Only the addresses matter: each row carries a pointer to its own element, and the picked items
  // are compared by pointer.
  int rows[3] = {};
  struct Case {
    const char* what;
    bool multiple;
    std::vector<int> select;
    int button;
    std::vector<void*> expected;
  };
  const Case cases[] = {
      {"OK with no row gives nothing", false, {}, cDialogPobraniaListy::kOk, {}},
      {"OK with one row", false, {1}, cDialogPobraniaListy::kOk, {&rows[1]}},
      {"multiple selection keeps row order", true, {2, 0}, cDialogPobraniaListy::kOk, {&rows[0], &rows[2]}},
      {"cancel gives nothing", false, {1}, cDialogPobraniaListy::kCancel, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A stale pick is planted first. Without it, the cases that expect nothing would pass even if
    // the dialog never touched pickedItems.
    dialogState().pickedItems = {&rows[0]};
    pushDialog(new cDialogPobraniaListy(L"Pick", L"Fleet"));
    auto* list = static_cast<CDXUTListBox*>(control(cDialogPobraniaListy::kList));
    if (c.multiple) list->setStyle(CDXUTListBox::MULTISELECTION);
    for (int i = 0; i < 3; ++i) list->addItem(format("row %d", i), &rows[i]);
    // The multiple case selects row 2 before row 0 and still expects row 0 first, so the result
    // has to follow the list and not the order of picking.
    for (int i : c.select) {
      list->selectItem(i, false);
      list->getItem(i)->selected = true;
    }
    click(c.button);
    EXPECT_EQ(dialogState().pickedItems, c.expected);
    EXPECT_EQ(currentDialog(), nullptr);
  }
}

TEST_F(SmallDialogs, AConfirmationWithoutOwnerAnswersAndCloses) {
  struct Case {
    unsigned key;  // 0: click `button`
    int button;
    bool answer;
  };
  for (const Case& c : {Case{0, cDialogPotwierdzenia::kYes, true}, Case{0, cDialogPotwierdzenia::kNo, false},
                        Case{13, 0, true}, Case{27, 0, false}}) {
    SCOPED_TRACE(c.key ? c.key : c.button);
    dialogState().confirmationAnswer = !c.answer;
    pushDialog(new cDialogPotwierdzenia(L"Disband", L"Sure?", L"Yes", L"", L"No", L""));
    EXPECT_FALSE(dialogState().confirmationAnswer);  // every new confirmation clears it
    // Set to the wrong answer again after the push has cleared it. For No the value goes true,
    // false, true, and the click must then write false itself; otherwise the cleared value would
    // pass for an answer.
    dialogState().confirmationAnswer = !c.answer;
    if (c.key) key(c.key);
    else click(c.button);
    EXPECT_EQ(dialogState().confirmationAnswer, c.answer);
    EXPECT_EQ(currentDialog(), nullptr);
  }
}

TEST_F(SmallDialogs, EndTurnConfirmationStoresTheBoxAndEndsTheTurn) {
  addCountries(game, {{.alliance = 2, .strength = 10, .human = true}, {.alliance = 1, .strength = 5, .human = true},
                      {.alliance = 0, .strength = -1, .special = 1}});
  for (bool enter : {false, true}) {
    SCOPED_TRACE(enter ? "Enter" : "click");
    // The previous pass handed the turn to countries[1], so each pass starts again from the first
    // country.
    game.temp.beginCountryTurn(game.countries[0]);
    game.setGameState(game_state::kHumanInput);
    // The setting and the stored key have opposite senses: false here matches true in the store.
    // Both are put back because the first pass switches the question off.
    settings().dontConfirmEndTurn = false;
    settingsStore().setBoolean("InterfaceSettings/ConfirmEndTurn", true);
    presentation.showGameDialog(Presentation::GameDialog::ConfirmEndTurn, 0, L"");
    ASSERT_TRUE(click(cDialogPotwierdzenia::kDontAsk));  // "don't ask again"
    if (enter) key(13);
    else click(cDialogPotwierdzenia::kYes);
    EXPECT_TRUE(settings().dontConfirmEndTurn);
    // The fallback is true, so a key missing from the store fails here just as an unchanged one
    // does.
    EXPECT_FALSE(settingsStore().getBoolean("InterfaceSettings/ConfirmEndTurn", true));
    EXPECT_EQ(game.temp.currentCountry, game.countries[1]);
    // The next human country's banner is up.
    auto* banner = topAs<cDialogNowejTury>();
    ASSERT_NE(banner, nullptr);
    // Ids count from one while the array counts from zero, so countries[1] is announced as 2.
    EXPECT_EQ(banner->countryId, 2);
    clearDialogStack();
  }
  presentation.showGameDialog(Presentation::GameDialog::ConfirmEndTurn, 0, L"");
  click(cDialogPotwierdzenia::kNo);
  EXPECT_EQ(currentDialog(), nullptr);
  EXPECT_EQ(game.temp.currentCountry, game.countries[1]);  // no: the turn goes on
}

TEST_F(SmallDialogs, TheBannerClosesOnAnyLeftReleaseAndOnEnterOrEsc) {
  addCountries(game, {{.alliance = 2, .strength = 10, .human = true}});
  struct Case {
    const char* what;
    unsigned key;  // 0: a click
    // A negative x stands for a click on the title control instead of at a point.
    int x, y;
  };
  const Case cases[] = {{"a click far from it", 0, 5, 700}, {"a click on the title", 0, -1, -1}, {"Enter", 13, 0, 0},
                        {"Esc", 27, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    presentation.showNewTurnBanner(1);
    ASSERT_NE(topAs<cDialogNowejTury>(), nullptr);
    if (c.key) key(c.key);
    else if (c.x < 0) click(cDialogNowejTury::kTitle);
    else clickAt(c.x, c.y);
    EXPECT_EQ(currentDialog(), nullptr);
  }
  presentation.showNewTurnBanner(1);
  // Other keys must leave the banner up; a letter stands for them here.
  key('A');
  EXPECT_NE(topAs<cDialogNowejTury>(), nullptr);
}

// The plain banner says how the player goes on, and the map it stands over
// moves as ever: the arrows scroll, the numpad's keys and the wheel beside
// the banner zoom; the banner stays until Enter.
TEST_F(SmallDialogs, ThePlainBannerSaysHowToGoOnAndTheViewMovesBehindIt) {
  const EnglishTexts english;
  addCountries(game, {{.alliance = 2, .strength = 10, .human = true}});
  gGra = &game;
  game.setMap(makeMap(40, 30));
  game.map->setViewPosition(1600.0f, 1400.0f);
  game.setGameState(game_state::kHumanInput);
  setCurrentGame(&game);
  // The members copy the zoom globals when restore is built, so it must come before the test
  // changes them. The destructor also runs when a failed ASSERT returns early, which keeps these
  // values out of later tests.
  struct Restore {
    float zoom = mapZoomFactor, scale = mapScale, target = mapTargetScale;
    ~Restore() {
      mapZoomFactor = zoom;
      mapScale = scale;
      mapTargetScale = target;
      setCurrentGame(nullptr);
      gGra = nullptr;
    }
  } restore;
  mapZoomFactor = 0.5f;
  presentation.showNewTurnBanner(1);
  ASSERT_NE(topAs<cDialogNowejTury>(), nullptr);
  EXPECT_EQ(static_cast<CDXUTStatic*>(control(cDialogNowejTury::kPrompt))->getText(),
            L"Click or press Enter to begin the turn");
  const auto at = msg::makeLParam(200, 600);  // on the map, off the banner and the edges
  driver.post(Message{msg::MouseMove, 0, at});
  step();

  const float x = game.map->targetX;
  driver.keyDown(39);  // right
  step();
  step();
  driver.keyUp(39);
  EXPECT_GT(game.map->targetX, x) << "the right arrow scrolls";
  // Read after the release but before another step, so the next step would show any scrolling that
  // goes on without the key.
  const float stopped = game.map->targetX;
  step();
  EXPECT_EQ(game.map->targetX, stopped) << "and stops when let go";

  // A smaller factor is a closer view: plus takes it below 0.5, and the wheel turned back raises
  // it again.
  key(107);  // the numpad's plus
  EXPECT_LT(mapZoomFactor, 0.5f);
  const float zoomed = mapZoomFactor;
  // The wheel's turn travels as a signed 16-bit number in the high word. Masking -120 gives
  // 0xFF88, and the shift makes 0xFF880000, with the low word left at zero for no buttons held.
  driver.post(Message{msg::MouseWheel, static_cast<std::uintptr_t>(0xFFFF & -120) << 16, at});
  step();
  EXPECT_GT(mapZoomFactor, zoomed) << "the wheel beside the banner zooms out";

  EXPECT_NE(topAs<cDialogNowejTury>(), nullptr) << "none of it closes the banner";
  key(13);
  EXPECT_EQ(currentDialog(), nullptr);
}

// The cover between two players of one screen over the sea-battle screen:
// one still calling its player stays over the battle until he answers it;
// one he answered while the computer played steps aside for the battle, as
// for the pause menu, and is back after it until his turn begins.
TEST_F(SmallDialogs, ACoverItsPlayerAnsweredStepsAsideForTheSeaBattle) {
  const EnglishTexts english;
  addCountries(game, {{.alliance = 1, .strength = 10, .human = true}, {.alliance = 5, .strength = 8, .human = true}});
  gGra = &game;
  struct Restore {
    ~Restore() {
      setCurrentGame(nullptr);
      gGra = nullptr;
    }
  } restore;
  game.setGameState(game_state::kComputerTurn);
  setCurrentGame(&game);
  presentation.showHandOverScreen(1);
  auto* cover = topAs<cDialogNowejTury>();
  ASSERT_NE(cover, nullptr);
  game.setGameState(game_state::kSeaBattleScreen);
  EXPECT_TRUE(cover->isVisible()) << "the battle shows before its player came";
  game.setGameState(game_state::kComputerTurn);
  // During the computer's turn Enter only marks the player as present; the same cover stays on
  // top, which is also why the pointer may still be used below.
  key(13);
  ASSERT_EQ(topAs<cDialogNowejTury>(), cover);
  ASSERT_TRUE(cover->playerPresent());
  game.setGameState(game_state::kSeaBattleScreen);
  EXPECT_FALSE(cover->isVisible()) << "the battle under the cover of a player at the screen";
  game.setGameState(game_state::kEndOfTurn);
  EXPECT_TRUE(cover->isVisible()) << "the map after the battle";
}

// The key that lifts a player's cover at the start of his turn is the
// cover's alone: its press, its character and its release never reach the
// boxes held under the cover (not even a button of theirs that holds the
// keyboard's focus), which he then reads one by one.
TEST_F(SmallDialogs, AKeyOnTheCoverNeverReachesTheBoxesUnderIt) {
  const EnglishTexts english;
  addCountries(game, {{.alliance = 1, .strength = 10, .human = true}, {.alliance = 5, .strength = 8, .human = true}});
  gGra = &game;
  struct Restore {
    ~Restore() {
      setCurrentGame(nullptr);
      gGra = nullptr;
    }
  } restore;
  game.temp.currentCountry = game.countries[0];
  game.setGameState(game_state::kHumanInput);
  setCurrentGame(&game);
  // Enter and Space, the two keys that commonly press a focused button.
  for (unsigned k : {13u, 32u}) {
    SCOPED_TRACE(k);
    presentation.showHandOverScreen(1);
    // Both notices are asked for after the cover, yet must go under it: the cover is still
    // expected on top of a stack of three.
    presentation.showTurnStartNotice(L"The convoys of the last impulse", L"Convoys");
    presentation.showTurnStartNotice(L"War is declared", L"News");
    ASSERT_NE(topAs<cDialogNowejTury>(), nullptr);
    const std::vector<StackDialog*> stack = dialogStackCopy();
    ASSERT_EQ(stack.size(), 3u);
    // With the cover on top, the middle entry of three is the box directly beneath it, the first
    // that a leaked key would reach.
    auto* under = dynamic_cast<cDialogTekstowy*>(stack[1]);
    ASSERT_NE(under, nullptr);
    CDXUTDialog::requestFocus(under->gui().getControlById(under->okId()));
    // All three messages are queued before a single step, so the character and the release are
    // still waiting when the press is handled and could fall through to the focused OK button.
    driver.post(Message{msg::KeyDown, k, 1});
    driver.post(Message{msg::Char, k, 1});
    driver.post(Message{msg::KeyUp, k, 1 | msg::KeyPreviousDownBit | msg::KeyTransitionBit});
    step();
    EXPECT_EQ(topAs<cDialogNowejTury>(), nullptr) << "the first key lifts the cover";
    EXPECT_EQ(dialogStackCopy().size(), 2u) << "and closes nothing under it";
    key(13);
    EXPECT_EQ(dialogStackCopy().size(), 1u) << "the next Enter is the box's";
    key(13);
    EXPECT_EQ(currentDialog(), nullptr);
  }
}

using GameOver = GameDialogFixture;

TEST_F(GameOver, TheWorkerWaitsForOkAndResumesWithin100Ms) {
  for (unsigned how : {0u, 13u, 27u}) {
    SCOPED_TRACE(how);
    // Both threads use these, and the worker holds them by reference, so it must be joined before
    // the pass ends and they are destroyed.
    std::atomic<bool> returned{false};
    std::atomic<std::int64_t> closedAt{0}, resumedAt{0};
    const auto nowUs = [] {
      return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
    };
    std::wstring text;
    for (int i = 0; i < 200; ++i) text += format("Country %d: %d points\n", i, i * 7);
    std::thread worker([&] {
      // Blocks the worker until the dialog is answered; the time is taken as the first thing after
      // it returns.
      presentation.showGameDialog(Presentation::GameDialog::GameOver, 0, text);
      resumedAt = nowUs();
      returned = true;
    });
    if (!waitForWorker([&] { return topAs<cDialogGameOver>() != nullptr; })) {
      ADD_FAILURE() << "no game-over dialog";
      // The dialogs go first, so that a worker waiting on one can return and the join can finish.
      // Leaving with the thread unjoined would end the whole program through std::terminate.
      popDialogs(-1);
      worker.join();
      return;
    }
    EXPECT_EQ(static_cast<CDXUTMemo*>(control(cDialogGameOver::kText))->getText(), text);
    const sGuiLayoutRect area = layoutRect(cDialogGameOver::kLayout);
    EXPECT_EQ(control(cDialogGameOver::kId)->width(), area.w);  // the long text scrolls inside
    EXPECT_FALSE(control(cDialogGameOver::kId)->isDraggable());
    EXPECT_FALSE(returned.load());
    if (how) key(how);
    else click(cDialogGameOver::kOk);
    // Taken after the input call returns, so the worker may already have resumed. The difference
    // is then negative, which the signed type allows and the check accepts.
    closedAt = nowUs();
    // The join comes before resumedAt is read; earlier it could still be zero. The limit of
    // 100'000 is in microseconds, that is 100 ms.
    worker.join();
    EXPECT_LT(resumedAt - closedAt, 100'000);
  }
}

}  // namespace
