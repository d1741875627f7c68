// The bundled tutorial played from its list: it loads cleanly, its markers
// and controls exist, a player who does what each step asks reaches its
// end, and the pause menu's abort leads back to the list.
#include <fstream>
#include <set>

#include "content/content_fixture.h"
#include "core/paths.h"
#include "framework/gui_layout.h"
#include "game/input/map_actions.h"
#include "dialogs/panel.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/text_dialog.h"
#include "dialogs/units_dialog.h"
#include "framework/dialog_stack.h"
#include "gui/control.h"
#include "gui/dialog.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "gui/tab_frame.h"
#include "menus/pause_menu.h"
#include "menus/tutorial.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "world/hex.h"
#include "world/map.h"

namespace {

using namespace vsk;
using vsk::testing::LogCapture;
namespace fs = std::filesystem;

const fs::path kTutorialFolder = fs::path("data") / "scenarios" / "Tutorial";

struct TutorialContent : vsk::test::ContentTest {
  // The tutorial started from its list, as the main menu's button leads.
  cTutorial* start() {
    open<cTutorialMenu>();
    EXPECT_TRUE(selectRow(L"Tutorial: the Polish campaign"));
    ui->click(cListMenu::kStart);
    if (!gGra) return nullptr;
    return static_cast<cTutorial*>(gGra->tutorial_);
  }
  static int stepIndex(const cTutorial& t) {
    const sTutorialStep* s = t.currentStep();
    return s ? static_cast<int>(s - t.steps().data()) : static_cast<int>(t.steps().size());
  }
  // The screen point in the middle of a hex, from the map's view.
  static std::pair<int, int> screenPointOf(int column, int row) {
    const cMap& m = *gGra->map;
    const float px = 83.0f * static_cast<float>(column) + 53.0f;
    const float py = 98.0f * static_cast<float>(row) + 49.0f + (column % 2 == 0 ? 49.0f : 0.0f);
    return {static_cast<int>((px + 30.0f - m.viewX) * mapScale) + 512,
            static_cast<int>((py + 36.0f - m.viewY) * mapScale) + 384};
  }
  // The HUD's buttons on the screen drawn enabled that the step's gate
  // refuses: each would look live and do nothing.
  // The unit panel's too: "Assign a commander" and "Change the type of the
  // unit" stood live over the corps the lesson had selected.
  static std::vector<int> liveButRefused(const cTutorial& t) {
    std::vector<int> out;
    for (int id : {336, 337, 339, 340, 341, 343, 344, 333, 328, 329, 1070, 350, 400, 600, 450, 316, 317, 318, 319, 320,
                   321, 355, 361, 364, 367, 372, 375, 380, 381, 382, 383, 384, 385, 388, 390, 396, 397, 399, 973, 974,
                   975, 976, 977, 978, 979, 980, 981, 982, 983, 985, 987, 989}) {
      CDXUTControl* c = vsk::test::UiDriver::findControl(id);
      const bool drawn = c && c->getVisible() && c->dialog() && c->dialog()->getVisible() && !c->dialog()->getMinimized();
      if (drawn && c->getEnabled() && !t.isControlAllowed(id)) out.push_back(id);
    }
    return out;
  }
  static std::wstring statusLine() {
    auto* s = dynamic_cast<CDXUTStatic*>(vsk::test::UiDriver::findControl(cInfoPanel::kStatus));
    return s ? s->getText() : L"";
  }
  // The text of the instruction box on the screen, "" without one.
  static std::wstring instructionShown() {
    auto* memo = dynamic_cast<CDXUTMemo*>(vsk::test::UiDriver::findControl(1123));
    return memo && memo->dialog() ? memo->getText() : L"";
  }
  static bool enabled(int id) {
    CDXUTControl* c = vsk::test::UiDriver::findControl(id);
    return c && c->getEnabled();
  }
  // Plays until the current step is of `kind` (or the lesson ended).
  void playUntil(cTutorial& t, int kind) {
    while (t.currentStep() && t.currentStep()->kind != kind) {
      const int before = stepIndex(t);
      ASSERT_TRUE(play(t));
      ASSERT_TRUE(waitFor([&] { return stepIndex(t) != before; }, 20000));
    }
  }
  // Does what the current step asks; false when its control is not there.
  bool play(cTutorial& t) {
    const sTutorialStep& s = *t.currentStep();
    switch (s.kind) {
      case sTutorialStep::kText:
      case sTutorialStep::kControl:
        if (!waitFor([&] { return vsk::test::UiDriver::findControl(s.controlId) != nullptr; }, 5000)) return false;
        // The next turn's banner come up over the step's box: the player
        // clicks it away as it asks, then does what the step asks.
        if (const StackDialog* top = currentDialog(); top && top->id() == cDialogNowejTury::kId) {
          ui->click(s.controlId);
          EXPECT_NE(currentDialog(), top) << "a click in the lesson did not close the banner of the turn";
          if (currentDialog() == top) return false;
        }
        return ui->click(s.controlId);
      case sTutorialStep::kHex: {
        const auto [x, y] = screenPointOf(static_cast<int>(s.hexX), static_cast<int>(s.hexY));
        ui->clickAt(x, y);
        return true;
      }
      case sTutorialStep::kTab:
      case sTutorialStep::kRow:
        ui->runFrames(1);  // the highlight follows the control each frame
        if (s.highlightW <= 0 || s.highlightH <= 0) return false;
        ui->clickAt(s.highlightX + s.highlightW / 2, s.highlightY + s.highlightH / 2);
        return true;
      case sTutorialStep::kWait: {
        // The step goes on by itself in the player's hand: after the end of
        // the turn he first closes the next turn's banner, as ever.
        const int at = stepIndex(t);
        const auto bannerOnTop = [] {
          const StackDialog* top = currentDialog();
          return top && top->id() == cDialogNowejTury::kId;
        };
        if (!waitFor([&] { return stepIndex(t) != at || bannerOnTop(); }, 20000)) return false;
        if (stepIndex(t) == at) return ui->click(cDialogNowejTury::kTitle);
        return true;
      }
      default:
        ui->runFrames(1);
        return true;
    }
  }
};

TEST_F(TutorialContent, LoadsWithoutAFaultAndNamesWhatExists) {
  LogCapture log;
  cTutorial* t = start();
  ASSERT_NE(t, nullptr);
  ui->runFrames(2);
  const auto lines = log.take();
  EXPECT_EQ(vsk::test::faultLines(lines), std::vector<std::string>{});
  EXPECT_TRUE(t->isActive());
  EXPECT_EQ(gGra->loadMode, load_mode::kTutorial);
  EXPECT_GE(t->steps().size(), 12u);
  // Every marker's picture is a file of the game folder.
  EXPECT_FALSE(t->markers().empty());
  for (const auto& [name, marker] : t->markers()) {
    ASSERT_NE(marker.picture, nullptr) << name;
    EXPECT_TRUE(marker.picture->isLoaded()) << name;
  }
  std::ifstream markers(kTutorialFolder / "markers.csv");
  std::string line;
  while (std::getline(markers, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t first = line.find(';'), second = line.find(';', first + 1);
    const std::string picture = line.substr(first + 1, second - first - 1);
    EXPECT_TRUE(fs::is_regular_file(picture)) << picture;
  }
  // Every step's control is in the layout, every hex on the map, every text
  // in the text base.
  std::set<int> kinds;
  for (const sTutorialStep& s : t->steps()) {
    kinds.insert(s.kind);
    if (s.controlId != 0) {
      EXPECT_NE(layoutRect(s.controlId), sGuiLayoutRect{}) << s.controlId;
    }
    if (s.kind == sTutorialStep::kHex) {
      EXPECT_TRUE(gGra->map->isInside(static_cast<int>(s.hexX), static_cast<int>(s.hexY))) << s.hexX << "," << s.hexY;
    }
    if (s.kind == sTutorialStep::kText) {
      EXPECT_NE(textBase().getText(s.key), vsk::fromUtf8(s.key)) << s.key;
    }
  }
  EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 666}));
}

TEST_F(TutorialContent, APlayerDoingWhatEachStepAsksReachesTheEnd) {
  cTutorial* t = start();
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(t->isActive());
  const int turn = gGra->turnCounter;
  // The two hex steps: the first selects the unit on its hex, the second
  // moves it to the next one.
  std::vector<const sTutorialStep*> hexSteps;
  for (const sTutorialStep& s : t->steps())
    if (s.kind == sTutorialStep::kHex) hexSteps.push_back(&s);
  ASSERT_EQ(hexSteps.size(), 2u);
  const cHex* from = gGra->map->getHex(static_cast<int>(hexSteps[0]->hexX), static_cast<int>(hexSteps[0]->hexY));
  ASSERT_NE(from->unit, nullptr);
  const cUnit* mover = from->unit;
  EXPECT_EQ(gGra->temp.currentCountry->id, mover->countryId);
  std::set<int> seen;
  while (!t->isFinished()) {
    const int before = stepIndex(*t);
    seen.insert(before);
    const sTutorialStep step = *t->currentStep();
    if (step.kind != sTutorialStep::kWait) {  // a frame would end a wait step
      ui->runFrames(1);
      EXPECT_EQ(liveButRefused(*t), std::vector<int>{}) << "step " << before + 1 << ": drawn live, does nothing";
    }
    if (step.kind == sTutorialStep::kControl && step.controlId == 337) {
      EXPECT_TRUE(enabled(337)) << "the units manager's button the step waits for";
      EXPECT_FALSE(enabled(336) || enabled(339) || enabled(340)) << "purchase, research and reports wait";
    }
    // A text comes in the player's own turn, whatever the machine's speed:
    // after the end of the turn, once the next turn's banner is closed.
    if (step.kind == sTutorialStep::kText) {
      EXPECT_EQ(gGra->getGameState(), game_state::kHumanInput) << "step " << before + 1;
      const StackDialog* top = currentDialog();
      EXPECT_TRUE(top && top->id() == cDialogTutorialStep::kId) << "step " << before + 1 << ": its box is not on top";
    }
    ASSERT_TRUE(play(*t)) << "step " << before + 1 << " (kind " << step.kind << ", control " << step.controlId
                          << "): nothing to do what it asks";
    ASSERT_TRUE(waitFor([&] { return t->isFinished() || stepIndex(*t) != before; }, 20000))
        << "step " << before + 1 << " (kind " << step.kind << ", control " << step.controlId << ") did not end";
    if (&t->steps()[static_cast<std::size_t>(before)] == hexSteps[0]) {
      EXPECT_EQ(gGra->temp.selectedUnit, mover) << "the first hex step selects its unit";
    }
    if (&t->steps()[static_cast<std::size_t>(before)] == hexSteps[1]) {
      const cHex* to = gGra->map->getHex(static_cast<int>(hexSteps[1]->hexX), static_cast<int>(hexSteps[1]->hexY));
      EXPECT_TRUE(waitFor([&] { return to->unit == mover && gGra->getGameState() == game_state::kHumanInput; }, 5000))
          << "the second hex step moves the unit there";
    }
    // A tab or row step leaves its tab or row chosen.
    if (step.kind == sTutorialStep::kTab) {
      auto* tabs = dynamic_cast<CDXUTTabFrame*>(vsk::test::UiDriver::findControl(step.controlId));
      ASSERT_NE(tabs, nullptr);
      EXPECT_EQ(tabs->getSelectedTab(), static_cast<int>(step.hexX));
    }
    if (step.kind == sTutorialStep::kRow) {
      auto* rows = dynamic_cast<CDXUTListBox*>(vsk::test::UiDriver::findControl(step.controlId));
      ASSERT_NE(rows, nullptr);
      EXPECT_EQ(rows->getSelectedIndex(), static_cast<int>(step.hexX));
    }
    if (step.kind == sTutorialStep::kControl && step.controlId == 337) {
      // The info panel's button opened the units manager under the next text.
      EXPECT_TRUE(findDialogOnStack(480)) << "the units manager did not open";
    }
  }
  // Every text waited for its own click: none was closed by the click that
  // ended the step before it (the marked corps lies under the text's OK).
  for (std::size_t i = 0; i < t->steps().size(); ++i)
    if (t->steps()[i].kind == sTutorialStep::kText) {
      EXPECT_TRUE(seen.count(static_cast<int>(i))) << "the text of step " << i + 1 << " was never seen";
    }
  EXPECT_FALSE(t->isActive());
  EXPECT_FALSE(t->holdsMapStill());
  // The turn ended on the way: Poland played and the next German turn began.
  EXPECT_TRUE(waitFor([&] { return gGra->getGameState() == game_state::kHumanInput; }, 20000));
  EXPECT_EQ(gGra->turnCounter, turn + 1);
  ui->runFrames(1);
  EXPECT_TRUE(enabled(336) && enabled(339) && enabled(340) && enabled(337)) << "after the tutorial every window opens";
}

// Esc at each step of the lesson does one thing: over a dialog that
// dialog's own Esc and nothing else (an instruction box closes as its OK
// does, the units manager's Close is the way back even where the step waits
// for a tab or a row, and the lesson then asks again for the manager), over
// the map the pause menu, which Esc closes again. No step is a dead end
// after it, with the units manager left on its reserve tab by an earlier
// game of the same run.
TEST_F(TutorialContent, EscAtEachStepDoesTheTopDialogsOwnEscAndNoStepIsADeadEnd) {
  presentation.dialogState().unitsListMode = 1;  // "To deploy", left by an earlier game
  cTutorial* t = start();
  ASSERT_NE(t, nullptr);
  constexpr int kBox = cDialogTutorialStep::kId, kManager = cDialogJednostek::kId, kBanner = cDialogNowejTury::kId;
  constexpr int kDone = 17;  // the lesson is over
  struct Case {
    int step;  // counted from 1, as the player reads them
    const char* what;
    bool f1;                  // the instruction brought back first
    std::vector<int> before;  // the dialog stack, bottom first
    int stepAfter;
    std::vector<int> after;
    bool pauses;
  };
  // The wait steps end by themselves: the one after the move two frames
  // after it, the one after the end of the turn once its banner is closed.
  const Case cases[] = {
      {1, "the first instruction", false, {kBox}, 2, {kBox}, false},
      {2, "an instruction", false, {kBox}, 3, {}, false},
      {3, "the map at a hex step", false, {}, 3, {}, true},
      {3, "the instruction shown again at a hex step", true, {kBox}, 3, {}, false},
      {5, "the map at the hex step of the move", false, {}, 5, {}, true},
      {7, "the instruction before the units manager", false, {kBox}, 8, {}, false},
      {8, "the map at the units manager's button", false, {}, 8, {}, true},
      {9, "the instruction over the units manager", false, {kManager, kBox}, 10, {kManager}, false},
      {10, "the instruction shown again over the manager", true, {kManager, kBox}, 10, {kManager}, false},
      {10, "the units manager at its tab step", false, {kManager}, 8, {}, false},
      {11, "the units manager at its row step", false, {kManager}, 8, {}, false},
      {12, "the units manager at its close step", false, {kManager}, 13, {kBox}, false},
      {13, "the instruction before the end of the turn", false, {kBox}, 14, {}, false},
      {14, "the map at the end of the turn", false, {}, 14, {}, true},
      {15, "the banner of the next turn", false, {kBanner}, 15, {}, false},
      {16, "the last instruction", false, {kBox}, kDone, {}, false},
  };
  const auto stackIds = [] {
    std::vector<int> ids;
    for (const StackDialog* d : dialogStackCopy())
      if (d->id() >= 0) ids.push_back(d->id());
    return ids;
  };
  const auto stepNumber = [&] { return t->isFinished() ? kDone : stepIndex(*t) + 1; };
  int moves = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "step " << c.step << ", " << c.what);
    while (stepNumber() != c.step && !t->isFinished() && ++moves < 80) {
      const int at = stepIndex(*t);
      ASSERT_TRUE(play(*t)) << "step " << at + 1 << ": nothing to do what it asks";
      ASSERT_TRUE(waitFor([&] { return stepIndex(*t) != at; }, 20000)) << "step " << at + 1 << " did not end";
    }
    if (c.f1) ui->pressKey(0x70);
    ASSERT_TRUE(waitFor([&] { return gGra->getGameState() == game_state::kHumanInput && stackIds() == c.before; }, 20000))
        << "on top: " << ::testing::PrintToString(stackIds());
    ASSERT_EQ(stepNumber(), c.step);

    ui->pressKey(0x1B);
    EXPECT_EQ(stepNumber(), c.stepAfter);
    EXPECT_EQ(stackIds(), c.after);
    EXPECT_EQ(current<cPauseMenu>() != nullptr, c.pauses);
    EXPECT_EQ(gGra->getGameState(), c.pauses ? game_state::kPaused : game_state::kHumanInput);
    if (c.stepAfter < c.step) {
      EXPECT_EQ(statusLine(), textBase().getText("tutorial_click_marked_control")) << "the step asked again says so";
    }
    if (c.pauses) {
      ui->pressKey(0x1B);
      EXPECT_EQ(currentMenu(), nullptr) << "Esc did not resume";
      EXPECT_EQ(gGra->getGameState(), game_state::kHumanInput);
      EXPECT_EQ(stepNumber(), c.step);
    }
    // Nothing drawn live that the step refuses, whatever Esc left.
    if (!t->isFinished() && t->currentStep()->kind != sTutorialStep::kWait) {
      ui->runFrames(1);
      EXPECT_EQ(liveButRefused(*t), std::vector<int>{});
    }
  }
  EXPECT_TRUE(t->isFinished());
}

TEST_F(TutorialContent, AbortingAtTheThirdStepLeadsToTheTutorialList) {
  cTutorial* t = start();
  ASSERT_NE(t, nullptr);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(play(*t));
    ASSERT_TRUE(waitFor([&] { return stepIndex(*t) == i + 1; }, 5000));
  }
  ui->pressKey(0x1B);
  ASSERT_TRUE(waitFor([&] { return current<cPauseMenu>() != nullptr; }, 5000));
  ui->click(275);
  ASSERT_NE(findDialogOnStack(8000), nullptr) << "abandoning asks first";
  ui->click(763);  // its yes: the tutorial lets the answer through
  EXPECT_EQ(gGra, nullptr);
  ASSERT_NE(current<cTutorialMenu>(), nullptr);
  EXPECT_EQ(rowNames(), std::vector<std::wstring>{L"Tutorial: the Polish campaign"});
}

}  // namespace

namespace {

// The instruction of a step can be read again, and a click that does not do
// what the step asks says why on the status line, which always tells what
// the step waits for (never the text of a hex an earlier step left there).
TEST_F(TutorialContent, F1ShowsTheInstructionAgainAndAWrongClickSaysWhy) {
  cTutorial* t = start();
  ASSERT_NE(t, nullptr);
  playUntil(*t, sTutorialStep::kHex);
  const int hexStep = stepIndex(*t);
  const sTutorialStep& first = *t->currentStep();
  const std::wstring said = textBase().getText(t->steps()[static_cast<std::size_t>(hexStep - 1)].key);
  ui->runFrames(1);
  EXPECT_EQ(instructionShown(), L"");
  EXPECT_EQ(statusLine(), L"Lesson: click the marked hex (12|6). F1 shows the instruction again.");

  // F1: the instruction comes back; its OK closes it and the step waits on.
  ui->pressKey(0x70);
  EXPECT_EQ(instructionShown(), said);
  EXPECT_EQ(stepIndex(*t), hexStep);
  ui->pressKey(0x70);  // once is enough: no second box
  EXPECT_EQ(dialogStackCopy().size(), 1u);
  ASSERT_TRUE(ui->click(1124));
  EXPECT_EQ(instructionShown(), L"");
  EXPECT_EQ(stepIndex(*t), hexStep) << "the box shown again ended the step";

  // Another hex: nothing happens, and the status line says why.
  const int column = static_cast<int>(first.hexX) + 1, row = static_cast<int>(first.hexY);
  const auto [x, y] = screenPointOf(column, row);
  ui->clickAt(x, y);
  EXPECT_EQ(stepIndex(*t), hexStep);
  EXPECT_EQ(gGra->temp.selectedHex, nullptr);
  EXPECT_EQ(statusLine(),
            L"Not this hex: the lesson waits for a click on the marked hex (12|6). F1 shows the instruction again.");
  ASSERT_TRUE(play(*t));
  ASSERT_TRUE(waitFor([&] { return stepIndex(*t) == hexStep + 1; }, 5000));
  EXPECT_NE(statusLine().find(L"Hex 12|6"), std::wstring::npos) << "the hex chosen";

  // The next hex step replaces the selected hex's text with what it waits for.
  ASSERT_TRUE(play(*t));
  ASSERT_TRUE(waitFor([&] { return t->currentStep()->kind == sTutorialStep::kHex; }, 5000));
  ui->runFrames(1);
  EXPECT_EQ(statusLine(), L"Lesson: click the marked hex (13|6). F1 shows the instruction again.");

  // Over the units manager the box comes back too, and goes without it.
  playUntil(*t, sTutorialStep::kTab);
  ASSERT_TRUE(findDialogOnStack(480));
  const int tabStep = stepIndex(*t);
  ui->pressKey(0x70);
  EXPECT_EQ(instructionShown(), textBase().getText(t->steps()[static_cast<std::size_t>(tabStep - 1)].key));
  ASSERT_TRUE(ui->click(1124));
  EXPECT_EQ(instructionShown(), L"");
  EXPECT_TRUE(findDialogOnStack(480));
  EXPECT_EQ(stepIndex(*t), tabStep);
  ASSERT_TRUE(play(*t));
  EXPECT_TRUE(waitFor([&] { return stepIndex(*t) == tabStep + 1; }, 5000)) << "the step goes on as before";
}

// A key does what its button may do at the step and nothing more: while the
// lesson waits for a hex, the keys of the greyed buttons open nothing, end
// no turn and select no unit; the key of the button a step waits for does
// what the click does and moves the lesson on; Return and Esc close an
// instruction brought back by F1.
TEST_F(TutorialContent, KeysDoOnlyWhatTheirButtonsMayAtTheStep) {
  cTutorial* t = start();
  ASSERT_NE(t, nullptr);
  playUntil(*t, sTutorialStep::kHex);
  const int hexStep = stepIndex(*t);
  const int turn = gGra->turnCounter;
  struct KeyCase {
    unsigned vk;
    const char* what;
  };
  for (const KeyCase& k : {KeyCase{'P', "purchase"}, KeyCase{'C', "convoys"}, KeyCase{'R', "reports"},
                           KeyCase{'T', "research"}, KeyCase{'U', "units manager"}, KeyCase{'I', "hotkeys"},
                           KeyCase{'Q', "end of turn"}, KeyCase{9, "next unit"}, KeyCase{0x7B, "cheats"}}) {
    ui->pressKey(k.vk);
    ui->runFrames(1);
    EXPECT_EQ(currentDialog(), nullptr) << k.what;
    EXPECT_EQ(stepIndex(*t), hexStep) << k.what;
  }
  EXPECT_EQ(gGra->temp.selectedUnit, nullptr) << "Tab selected a unit";
  EXPECT_EQ(gGra->turnCounter, turn);
  EXPECT_EQ(gGra->getGameState(), game_state::kHumanInput) << "Q ended the turn";
  // The greyed button says the lesson waits, after what it does.
  const std::wstring purchaseHint = vsk::test::UiDriver::findControl(336)->getTooltip();
  EXPECT_EQ(purchaseHint, std::wstring(textBase().getText("open_purchase_window")) + L" (not at this step of the lesson)");

  // F1, then Return: the box goes, the step waits on.
  ui->pressKey(0x70);
  ASSERT_NE(instructionShown(), L"");
  ui->pressKey(0x0D);
  EXPECT_EQ(instructionShown(), L"") << "Return did not close the instruction";
  EXPECT_EQ(stepIndex(*t), hexStep);
  // F1, then Esc: the box goes as with Return, and no more; Esc over the
  // map then opens the pause menu.
  ui->pressKey(0x70);
  ui->pressKey(0x1B);
  EXPECT_EQ(instructionShown(), L"") << "Esc did not close the instruction";
  EXPECT_EQ(currentMenu(), nullptr) << "Esc over the instruction paused too";
  EXPECT_EQ(stepIndex(*t), hexStep);
  ui->pressKey(0x1B);
  ASSERT_NE(current<cPauseMenu>(), nullptr);
  // Its greyed buttons say why.
  EXPECT_FALSE(enabled(cPauseMenu::kSave));
  EXPECT_EQ(vsk::test::UiDriver::findControl(cPauseMenu::kSave)->getTooltip(),
            L"Not at this step of the lesson: resume and do what it asks");
  EXPECT_EQ(vsk::test::UiDriver::findControl(cPauseMenu::kPreferences)->getTooltip(),
            L"The preferences open from the main menu, not during a lesson");
  ui->pressKey(0x1B);
  EXPECT_EQ(currentMenu(), nullptr);
  EXPECT_EQ(stepIndex(*t), hexStep);

  // The unit panel's icons say so too, over the corps the hex step selects.
  ASSERT_TRUE(play(*t));
  ASSERT_TRUE(waitFor([&] { return stepIndex(*t) == hexStep + 1; }, 5000));
  ui->runFrames(1);
  int refusedIcons = 0;
  for (int id : {355, 361, 364, 367, 372, 375, 380, 381, 382, 383, 384, 385, 388, 390, 396, 397, 399, 973, 974, 975,
                 976, 977, 978, 979, 980, 981, 982, 983, 985, 987, 989}) {
    CDXUTControl* icon = vsk::test::UiDriver::findControl(id);
    if (!icon || t->isControlAllowed(id)) continue;
    ++refusedIcons;
    EXPECT_FALSE(icon->getEnabled()) << id;
    const std::wstring hint = icon->getTooltip();
    EXPECT_TRUE(hint.size() > 40 && hint.ends_with(L" (not at this step of the lesson)")) << id << ": " << vsk::toUtf8(hint);
  }
  EXPECT_GT(refusedIcons, 3);

  // The step that waits for the units manager's button takes its key.
  while (t->currentStep() && !(t->currentStep()->kind == sTutorialStep::kControl && t->currentStep()->controlId == 337)) {
    const int before = stepIndex(*t);
    ASSERT_TRUE(play(*t));
    ASSERT_TRUE(waitFor([&] { return stepIndex(*t) != before; }, 20000));
  }
  ASSERT_TRUE(waitFor([&] { return gGra->getGameState() == game_state::kHumanInput; }, 20000));
  const int buttonStep = stepIndex(*t);
  ui->pressKey('P');
  EXPECT_EQ(findDialogOnStack(740), nullptr) << "purchase waits";
  ui->pressKey('U');
  EXPECT_NE(findDialogOnStack(480), nullptr) << "U did not open the units manager";
  EXPECT_EQ(stepIndex(*t), buttonStep + 1) << "the key did not move the lesson on";
}

}  // namespace
