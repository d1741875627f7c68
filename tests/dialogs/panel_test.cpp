#include "dialogs/panel.h"

#include "core/textbase.h"
#include "dialogs/dialog_state.h"
#include "dialogs/purchase_dialog.h"
#include "dialogs/reports_dialog.h"
#include "dialogs/research_dialog.h"
#include "dialogs/units_dialog.h"
#include "dialog_fixture.h"
#include "framework/gui_layout.h"
#include "framework/settings.h"
#include "game/temp.h"
#include "gui/control.h"
#include "gui/edit_box.h"
#include "platform/clock.h"
#include "support/english_texts.h"
#include "world/map.h"

using namespace vsk;
using namespace vsk::test;

namespace {

class InfoPanel : public GameDialogFixture {
 protected:
  void SetUp() override {
    GameDialogFixture::SetUp();
    gGra = &game;
    addCountries(game, {{1, 10, true}, {2, 10, false}});
    game.temp.currentCountry = game.countries[0];
    cCountry* c = game.countries[0];
    c->productionPoints = 120.4;
    c->diplomaticPoints = 7;
    c->strategicMovePoints = 2;
    c->strategicMovePointsMax = 5;
    c->transportPoints = 30;
    c->amphibiousPoints = 1;
    c->amphibiousPointsTotal = 4;
    c->nuclearBombs = 0;
  }
  void TearDown() override {
    GameDialogFixture::TearDown();
    gGra = nullptr;
  }
  cInfoPanel* info() { return presentation.infoPanel(); }
  CDXUTControl* infoControl(int id) { return info()->gui().getControlById(id); }
  std::wstring text(int id) { return static_cast<CDXUTStatic*>(infoControl(id))->getText(); }
  std::vector<std::wstring> counters() {
    std::vector<std::wstring> out;
    for (int id : {294, 296, 298, 300, 302, 304}) out.push_back(text(id));
    return out;
  }
  void render() { presentation.renderPanels(0.02f); }
};

}  // namespace

TEST_F(InfoPanel, CountersShowTheHumanCountryAndNothingDuringAComputerTurn) {
  game.createPanels();
  ASSERT_NE(info(), nullptr);
  EXPECT_EQ(panel(Panel::Info), info());
  EXPECT_FALSE(infoControl(cInfoPanel::kFlag)->getVisible());  // until the first refresh
  game.countries[0]->addProductionPoints(0.0);                 // a points change asks for a refresh
  render();
  EXPECT_TRUE(infoControl(cInfoPanel::kFlag)->getVisible());
  EXPECT_EQ(text(cInfoPanel::kCountryName), L"C1");
  EXPECT_EQ(counters(), (std::vector<std::wstring>{L"120.40", L"7", L"2/5", L"30", L"1/4", L"0"}));

  // A computer country's turn: its flag and name, and no counters (neither
  // the human country's beside its name nor its own).
  game.countries[1]->productionPoints = 999;
  game.temp.currentCountry = game.countries[1];
  presentation.refreshResources();
  render();
  EXPECT_EQ(text(cInfoPanel::kCountryName), L"C2");
  EXPECT_EQ(counters(), std::vector<std::wstring>(6, L""));

  // Back to the human country: its counters again.
  game.temp.currentCountry = game.countries[0];
  presentation.refreshResources();
  render();
  EXPECT_EQ(text(cInfoPanel::kCountryName), L"C1");
  EXPECT_EQ(counters(), (std::vector<std::wstring>{L"120.40", L"7", L"2/5", L"30", L"1/4", L"0"}));
}

// A balance with a fraction reads one way in the info bar and in each dialog
// its buttons open that shows money.
TEST_F(InfoPanel, TheBalanceReadsAlikeInTheInfoBarAndTheDialogs) {
  const EnglishTexts english;
  game.countries[0]->productionPoints = 219.5;
  game.createPanels();
  game.setGameState(game_state::kHumanInput);
  setCurrentGame(&game);
  game.countries[0]->addProductionPoints(0.0);
  render();
  EXPECT_EQ(counters()[0], L"219.50");
  click(cInfoPanel::kPurchase);
  ASSERT_NE(topAs<cDialogZakupow>(), nullptr);
  EXPECT_EQ(static_cast<CDXUTEditBox*>(control(cDialogZakupow::kAvailable))->getText(), L"219.50 PP");
  key(27);
  click(cInfoPanel::kResearch);
  ASSERT_NE(topAs<cDialogResearchu>(), nullptr);
  EXPECT_TRUE(static_cast<CDXUTStatic*>(control(cDialogResearchu::kPoints))
                  ->getText()
                  .starts_with(L"Production points in hand: 219.50 PP"));
  key(27);
  setCurrentGame(nullptr);
}

TEST_F(InfoPanel, ButtonsExplainWhyTheyAreDisabled) {
  struct Case {
    const char* what;
    bool autoConvoys, noPurchase, noResearch;
    int id;
    bool enabled;
    const char* tooltip;
  };
  const Case cases[] = {
      {"convoys by hand", false, false, false, 341, true, "open_convoys_management_window"},
      {"automatic convoys", true, false, false, 341, false, "convoys_managed_automatically"},
      {"purchase off", false, true, false, 336, false, "purchase_disabled"},
      {"research off", false, false, true, 339, false, "research_disabled"},
      {"research on", false, false, false, 339, true, "open_research_management_window"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings().autoConvoys = c.autoConvoys;
    game.purchaseDisabled = c.noPurchase;
    game.researchDisabled = c.noResearch;
    game.createPanels();
    EXPECT_EQ(infoControl(c.id)->getEnabled(), c.enabled);
    EXPECT_EQ(infoControl(c.id)->getTooltip(), textBase().getText(c.tooltip));
  }
}

TEST_F(InfoPanel, ComputerTurnModeAndPanelSwitches) {
  game.createPanels();
  const auto switchesShown = [&] {
    int n = 0;
    for (int id : cInfoPanel::kSwitchIcons) n += infoControl(id)->getVisible();
    return n;
  };
  EXPECT_EQ(switchesShown(), 4);
  presentation.togglePanelButtons();
  EXPECT_EQ(switchesShown(), 0);
  presentation.togglePanelButtons();
  EXPECT_EQ(switchesShown(), 4);

  // The computer's turn leaves the pause button and the hotkeys' list to
  // the player; the rest of the bar is disabled until the hand-over, which
  // gives back what the scenario and the settings allow.
  game.purchaseDisabled = true;
  presentation.enterAIMode();
  EXPECT_EQ(switchesShown(), 0);
  const auto enabled = [&](std::initializer_list<int> ids) {
    std::vector<bool> out;
    for (int id : ids) out.push_back(infoControl(id)->getEnabled());
    return out;
  };
  EXPECT_EQ(enabled({cInfoPanel::kPause, cInfoPanel::kHotkeys}), (std::vector<bool>{true, true}));
  EXPECT_EQ(enabled({333, 336, 337, 339, 340, 341, 343, 328, 329, 1070}), std::vector<bool>(10, false));
  settings().autoConvoys = false;
  info()->refreshButtonStates();  // a setting changed meanwhile
  EXPECT_FALSE(infoControl(cInfoPanel::kConvoys)->getEnabled());
  auto* indicator = static_cast<CDXUTImage*>(infoControl(cInfoPanel::kAIIndicator));
  ASSERT_TRUE(indicator->getVisible());
  std::vector<int> lefts;
  for (std::uint32_t ms : {1'000'000u, 1'000'199u, 1'000'200u, 1'000'399u, 1'000'400u}) {
    driver.setClockMs(ms);
    render();
    lefts.push_back(indicator->source.left);
  }
  EXPECT_EQ(lefts, (std::vector<int>{0, 0, 200, 200, 0}));
  presentation.leaveAIMode();
  EXPECT_EQ(switchesShown(), 4);
  EXPECT_EQ(enabled({333, 336, 337, 339, 340, 341, 343, 328, 329, 1070}),
            (std::vector<bool>{true, false, true, true, true, true, true, true, true, true}));
  game.purchaseDisabled = false;
  EXPECT_FALSE(indicator->getVisible());
  // After the game's end the hand-over leaves them disabled: no country acts.
  game.gameOver = true;
  presentation.enterAIMode();
  presentation.leaveAIMode();
  EXPECT_EQ(enabled({cInfoPanel::kPause, cInfoPanel::kHotkeys}), (std::vector<bool>{true, true}));
  // Only the windows to read stay: units manager, research and reports.
  EXPECT_EQ(enabled({333, 336, 337, 339, 340, 341, 343, 328, 329, 1070}),
            (std::vector<bool>{false, false, true, true, true, false, false, false, false, false}));
  game.gameOver = false;

  presentation.setUnitsReadyVisible(true);
  EXPECT_TRUE(infoControl(cInfoPanel::kUnitsReady)->getVisible());
  game.setGameState(3);
  presentation.setStatusLine(L"Moving");
  EXPECT_EQ(text(cInfoPanel::kStatus), L"Moving");
  EXPECT_TRUE(log.contains(L"SetStatus: Moving"));
}

namespace {

// A side panel with one button of its own that records what reaches it.
class RecordingPanel : public cPanel {
 public:
  RecordingPanel(int id, int buttonId) : cPanel(id), button(buttonId) {
    gui().addButton(buttonId, L"B", 50 * buttonId, 100, 20, 20);
    gui().setVisible(true);
  }
  void onGUIEvent(int, int controlId, void*) override { seen.push_back(controlId); }
  int button;
  std::vector<int> seen;
};

}  // namespace

TEST_F(InfoPanel, SidePanelEventsFanOutAndCollapsedPanelsTakeNoInput) {
  game.setGameState(7);
  setCurrentGame(&game);  // panels take input only in a running game
  auto unit = std::make_unique<RecordingPanel>(351, 10);
  auto attack = std::make_unique<RecordingPanel>(451, 11);
  setPanel(Panel::Unit, unit.get());
  setPanel(Panel::Attack, attack.get());
  click(11);
  EXPECT_EQ(unit->seen, std::vector<int>{11});
  EXPECT_EQ(attack->seen, std::vector<int>{11});

  attack->setCollapsed(true);
  EXPECT_FALSE(attack->hasControlAt(560, 110));
  driver.clearDrawn();
  attack->render(0.02f);
  EXPECT_TRUE(driver.drawn(L"").empty());
  clickAt(560, 110);
  EXPECT_EQ(unit->seen.size(), 1u);
  setPanel(Panel::Unit, nullptr);
  setPanel(Panel::Attack, nullptr);
  setCurrentGame(nullptr);
}

// The arrow keys scroll the map wherever the pointer rests: on a panel's
// button, in a window and on the full screen; a cover between two players of
// one screen holds the map still, even under an arrow held as it came.
TEST_F(InfoPanel, TheArrowKeysScrollWithThePointerOnAPanel) {
  game.setMap(makeMap(40, 30));
  game.map->setViewPosition(1600.0f, 1400.0f);
  game.setGameState(game_state::kHumanInput);
  game.createPanels();
  setCurrentGame(&game);
  const bool fullscreen = settings().fullscreen;
  // No screen edge anywhere: only the keys scroll; at scale 1 the view's
  // bounds leave room on either side.
  const sGuiLayoutRect edges = guiLayout().rects[291];
  guiLayout().rects[291] = {-1, -1, 100000, 100000};
  const float scale = mapScale, target = mapTargetScale;
  mapScale = mapTargetScale = 1.0f;
  CDXUTControl* pause = infoControl(cInfoPanel::kPause);
  const GuiRect r = pause->dialog()->toScreen(pause->boundingBox());
  driver.post(Message{msg::MouseMove, 0, msg::makeLParam((r.left + r.right) / 2, (r.top + r.bottom) / 2)});
  step();
  ASSERT_TRUE(presentation.controlUnderCursor((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full ? "full screen" : "windowed");
    settings().fullscreen = full;
    const float x = game.map->targetX;
    driver.keyDown(37);  // left
    step();
    driver.keyUp(37);
    EXPECT_LT(game.map->targetX, x);
  }
  settings().fullscreen = false;
  driver.keyDown(37);  // held as the cover comes
  presentation.showHandOverScreen(1);
  const float covered = game.map->targetX;
  step();
  step();
  EXPECT_EQ(game.map->targetX, covered) << "the map moved under the cover";
  driver.keyUp(37);
  key(13);
  ASSERT_EQ(currentDialog(), nullptr);
  step();
  EXPECT_EQ(game.map->targetX, covered) << "the arrow let go under the cover still scrolls";
  settings().fullscreen = fullscreen;
  guiLayout().rects[291] = edges;
  mapScale = scale;
  mapTargetScale = target;
  setCurrentGame(nullptr);
}

TEST_F(InfoPanel, MinimapPanelDateAndItsOneMinimapImage) {
  game.createPanels();
  cMinimapPanel* minimap = presentation.minimapPanel();
  ASSERT_NE(minimap, nullptr);
  EXPECT_EQ(panel(Panel::Minimap), minimap);
  minimap->setMinimapRect(824, 620, 192, 120);
  minimap->setMinimapRect(830, 604, 180, 156);
  int images = 0;
  for (CDXUTControl* c : minimap->gui().controls()) images += c->getID() == cMinimapPanel::kMinimap;
  EXPECT_EQ(images, 1);
  EXPECT_EQ(minimap->gui().getControlById(cMinimapPanel::kMinimap)->x(), 830);

  const auto label = [&] {
    return static_cast<CDXUTStatic*>(minimap->gui().getControlById(cMinimapPanel::kDate))->getText();
  };
  game.getDate().set(3, 9, 1939);
  game.calendarDay = 5;  // the scenario's start day
  game.turnCounter = 1;
  game.turnsLeft = 9;
  presentation.refreshDateLabel();
  // The test has no translations: the keys are the texts.
  EXPECT_EQ(label(), L"5-september-1939_(turn_1/10)");
  game.turnCounter = 2;
  game.turnsLeft = 8;
  presentation.refreshDateLabel();
  EXPECT_EQ(label(), std::wstring(game.getDate().getText()) + L"_(turn_2/10)");
  EXPECT_NE(label().substr(0, 2), L"5-");
}

// After the game-over box the player reads the end: the reports, the units
// manager and research open from their buttons and keys, and nothing in them
// changes the game; the buttons that would act say the game is over.
TEST_F(InfoPanel, AfterTheGameIsOverTheWindowsToReadOpenAndChangeNothing) {
  auto* reserve = new cJednostkaLadowa();
  reserve->id = 9;
  reserve->countryId = 1;
  reserve->name = L"Reserve 9";
  reserve->inReserve = true;
  reserve->availableInTurns = 0;
  game.reservePool.push_back(reserve);
  game.countries[0]->productionPoints = 1000;
  game.createPanels();
  game.gameOver = true;
  game.setGameState(game_state::kHumanInput);
  presentation.leaveAIMode();  // the hand-over after the game's end
  game.temp.setStatusText(L"");
  setCurrentGame(&game);
  const sDialogState saved = dialogState();

  click(cInfoPanel::kReports);
  EXPECT_NE(topAs<cDialogStatystyk>(), nullptr) << "the final statistics can be read";
  key(27);
  EXPECT_EQ(top(), nullptr);
  key('R');
  EXPECT_NE(topAs<cDialogStatystyk>(), nullptr);
  key(27);

  click(cInfoPanel::kResearch);
  ASSERT_NE(topAs<cDialogResearchu>(), nullptr);
  for (int r = 0; r < cDialogResearchu::kRows; ++r) {
    CDXUTControl* invest = control(cDialogResearchu::kFirstInvest + r);
    EXPECT_FALSE(invest->getEnabled()) << r;
    EXPECT_EQ(invest->getTooltip(), L"research_invest_hint_game_over") << r;
  }
  topAs<cDialogResearchu>()->onGUIEvent(0x101, cDialogResearchu::kFirstInvest, nullptr);  // even if it came
  EXPECT_DOUBLE_EQ(game.countries[0]->productionPoints, 1000.0);
  key(27);

  click(cInfoPanel::kUnitsManagement);
  ASSERT_NE(topAs<cDialogJednostek>(), nullptr);
  key('D');  // the reserve list
  ASSERT_EQ(dialogState().unitsSelectedUnit, reserve);
  EXPECT_FALSE(control(cDialogJednostek::kAction)->getEnabled());
  EXPECT_EQ(control(cDialogJednostek::kAction)->getTooltip(), L"units_mgr_deploy_hint_game_over");
  topAs<cDialogJednostek>()->onGUIEvent(0x101, cDialogJednostek::kAction, nullptr);
  EXPECT_EQ(game.temp.mapActionMode, 0) << "no deployment armed";
  EXPECT_TRUE(top()->isVisible());
  key(27);
  EXPECT_EQ(top(), nullptr);

  // A button that would act opens nothing; the status line says why.
  EXPECT_FALSE(infoControl(cInfoPanel::kConvoys)->getEnabled());
  click(cInfoPanel::kConvoys);
  key('P');
  EXPECT_EQ(top(), nullptr);
  EXPECT_EQ(text(cInfoPanel::kStatus), L"game_over_how_to_leave");
  dialogState() = saved;
  setCurrentGame(nullptr);
}
