// The tutorial driver: its two files, the gate on the player's input, the
// hex and wait steps, through the frame loop where it matters.
#include <fstream>

#include "framework/framework.h"
#include "game/game_fixture.h"
#include "game/gra.h"
#include "gui/control.h"
#include "menus/pause_menu.h"
#include "menus/tutorial.h"
#include "screen_fixture.h"
#include "world/map.h"

namespace {

using namespace vsk;
using vsk::testing::LogCapture;
namespace fs = std::filesystem;
using Presentation = vsk::Presentation;

void writeTutorialFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

constexpr const char* kMarkers =
    "# name;picture;flag;left;right;top;bottom;left2;right2;top2;bottom2\n"
    "arrow;data/gfx/GUI.png;0;10;20;30;40;0;0;0;0\n"
    "\n"
    "arrow;data/gfx/other.png;1;1;2;3;4;0;0;0;0\n"
    "frame;data/gfx/GUI.png;0;0;100;0;50;0;0;0;0;extra\n";

struct Tutorial : vsk::test::ScreenTest {
  vsk::test::InFolder folder{std::string("tutorial_") +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name()};
  fs::path scenario = fs::path("data") / "scenarios" / "Lesson";

  void TearDown() override {
    setCurrentMenu(nullptr);
    endGameAndReleaseTextures();
    ScreenTest::TearDown();
  }
  // A game in the tutorial mode with its tutorial, running.
  cGra* startGame(const std::string& steps, cMap* map = nullptr) {
    writeTutorialFile(scenario / "markers.csv", kMarkers);
    writeTutorialFile(scenario / "tutorial.csv", steps);
    auto* game = new cGra(load_mode::kTutorial);
    if (map) game->setMap(map);
    setCurrentGame(game);
    installGameCallbacks();
    game->setGameState(game_state::kHumanInput);
    game->tutorial_ = new cTutorial(scenario, game->map);
    game->tutorial_->start();
    ui->runFrames(1);
    return game;
  }
  static cTutorial& tutorialOf(cGra* game) { return *static_cast<cTutorial*>(game->tutorial_); }
};

TEST_F(Tutorial, ReadingTheFiles) {
  struct Case {
    const char* name;
    const char* markers;  // null: no file
    const char* steps;
    std::vector<std::string> lines;  // expected among the log lines
    std::size_t stepCount;
  };
  const Case cases[] = {
      {"no markers", nullptr, "arrow;0;1;207;0;0;0;-1;-1\n",
       {"Otwieram plik z markerami", "Blad otwarcia pliku! (zapewne nie istnieje)"}, 0},
      {"8 fields", kMarkers, "arrow;0;1;207;0;0;0;-1;-1\n#\narrow;0;1;207;0;0;0;-1\n",
       {"Nieprawidlowa liczba tokenow w linijce 3", "Nieudane wczytanie pliku tutorial.csv"}, 0},
      {"unknown marker", kMarkers, "text_key;0;2;300;0;0;0;-1;-1\nnone;0;1;207;0;0;0;-1;-1\n",
       {"Nie znaleziono markera o nazwie none"}, 0},
      {"not a number", kMarkers, "arrow;0;1;x;0;0;0;-1;-1\n",
       {"Nieprawidlowa liczba tokenow w linijce 1", "Nieudane wczytanie pliku tutorial.csv"}, 0},
      {"picture outside", "up;../secret.png;0;0;1;0;1;0;0;0;0\n", "up;0;1;207;0;0;0;-1;-1\n",
       {"Nieudane wczytanie pliku markers.csv"}, 0},
      {"good", kMarkers, "text_key;1;2;300;0;0;0;-1;-1\nframe;0;3;185;1;0;1;5.5;-1\n", {}, 2},
  };
  for (const Case& c : cases) {
    fs::remove_all(scenario);
    if (c.markers) writeTutorialFile(scenario / "markers.csv", c.markers);
    writeTutorialFile(scenario / "tutorial.csv", c.steps);
    LogCapture log;
    cTutorial t(scenario, nullptr);
    const auto lines = log.take();
    for (const std::string& l : c.lines) EXPECT_EQ(LogCapture::count(lines, l), 1) << c.name << ": " << l;
    EXPECT_EQ(t.steps().size(), c.stepCount) << c.name;
    t.start();
    EXPECT_EQ(t.isActive(), c.stepCount > 0) << c.name;
    EXPECT_EQ(t.holdsMapStill(), c.stepCount > 0) << c.name;
  }
  // The first line of a marker name wins; one picture per file.
  const cTutorial t(scenario, nullptr);
  const sTutorialMarker& arrow = t.markers().at("arrow");
  EXPECT_EQ((std::vector<int>{arrow.left, arrow.right, arrow.top, arrow.bottom}), (std::vector<int>{10, 20, 30, 40}));
  EXPECT_EQ(arrow.picture, t.markers().at("frame").picture);
  EXPECT_EQ(t.steps()[1].cameraX, 5.5f);
  EXPECT_TRUE(t.steps()[0].swallow);
}

TEST_F(Tutorial, TheFrameLoopGatesTheControls) {
  cGra* game = startGame("frame;0;1;273;0;0;0;-1;-1\nframe;0;1;999;0;0;0;-1;-1\n");
  ui->pressKey(0x1B);
  ASSERT_NE(current<cPauseMenu>(), nullptr);
  presentation.shown = {Presentation::GameDialog::SaveGame, Presentation::GameDialog::Settings};
  presentation.asked.clear();
  ui->click(cPauseMenu::kPreferences);  // not the expected control: dropped
  EXPECT_TRUE(presentation.asked.empty());
  EXPECT_EQ(tutorialOf(game).currentStep(), &tutorialOf(game).steps()[0]);
  ui->click(cPauseMenu::kSave);  // expected: it acts and the step ends
  ASSERT_EQ(presentation.asked.size(), 1u);
  EXPECT_EQ(presentation.asked[0].kind, Presentation::GameDialog::SaveGame);
  EXPECT_TRUE(tutorialOf(game).steps()[0].done);
  for (int id : {cPauseMenu::kResume, cPauseMenu::kAbandon, cPauseMenu::kExit, 999})
    EXPECT_TRUE(tutorialOf(game).isControlAllowed(id)) << id;
  EXPECT_FALSE(tutorialOf(game).isControlAllowed(cPauseMenu::kSave));
}

// A control is drawn disabled or it works: the pause menu of a tutorial
// shows save enabled only where a step asks for it and preferences never;
// the HUD's pause button opens the menu at every step, as Esc does, and
// ends none.
TEST_F(Tutorial, ThePauseMenuShowsWhatTheGateLetsThroughAndTheHudPauseWorks) {
  const auto enabled = [](int id) {
    CDXUTControl* c = vsk::test::UiDriver::findControl(id);
    return c && c->getEnabled();
  };
  for (const bool saveStep : {true, false}) {
    SCOPED_TRACE(saveStep ? "a step asks for save" : "a step waits for another control");
    cGra* game = startGame(saveStep ? "frame;0;1;273;0;0;0;-1;-1\n" : "frame;0;1;999;0;0;0;-1;-1\n");
    cTutorial& t = tutorialOf(game);
    onGameGuiEvent(0x101, 342, nullptr);  // the info panel's pause button
    ASSERT_NE(current<cPauseMenu>(), nullptr);
    presentation.asked.clear();
    EXPECT_EQ(t.currentStep(), &t.steps()[0]) << "the pause ends no step";
    EXPECT_FALSE(t.steps()[0].done);
    EXPECT_TRUE(enabled(cPauseMenu::kResume));
    EXPECT_TRUE(enabled(cPauseMenu::kAbandon));
    EXPECT_TRUE(enabled(cPauseMenu::kExit));
    EXPECT_EQ(enabled(cPauseMenu::kSave), saveStep);
    EXPECT_FALSE(enabled(cPauseMenu::kPreferences));
    ui->click(cPauseMenu::kPreferences);
    EXPECT_TRUE(presentation.asked.empty()) << "a disabled button asks for nothing";
    ui->click(cPauseMenu::kResume);
    EXPECT_EQ(currentMenu(), nullptr);
    EXPECT_EQ(game->getGameState(), game_state::kHumanInput);
    EXPECT_EQ(t.currentStep(), &t.steps()[0]);
    setCurrentMenu(nullptr);
    endGameAndReleaseTextures();
  }
}

TEST_F(Tutorial, AHexStepEndsOnlyOnItsHex) {
  cMap* map = vsk::test::makeMap(50, 10);
  cGra* game = startGame("arrow;1;0;0;40;0;0;-1;-1\narrow;0;0;0;41;0;0;-1;-1\n", map);
  cTutorial& t = tutorialOf(game);
  mapScale = 1.0f;
  map->viewX = 83.0f * 40;
  map->viewY = 0;
  auto pointOf = [&](int c, int r) {
    const float px = 83.0f * static_cast<float>(c) + 50.0f + 30.0f - map->viewX;
    const float py = 98.0f * static_cast<float>(r) + (c % 2 == 0 ? 49.0f : 0.0f) + 49.0f + 36.0f - map->viewY;
    return std::pair<int, int>{static_cast<int>(px) + 512, static_cast<int>(py) + 384};
  };
  EXPECT_TRUE(t.isExpectedHex(40, 0));
  const auto [x9, y9] = pointOf(9, 1);
  EXPECT_FALSE(t.onMouse(true, false, false, false, false, 0, x9, y9));
  EXPECT_EQ(t.currentStep(), &t.steps()[0]);
  const auto [x, y] = pointOf(40, 0);
  EXPECT_FALSE(t.onMouse(false, true, false, false, false, 0, x, y));  // not a left click
  EXPECT_FALSE(t.onMouse(true, false, false, false, false, 0, x, y));  // ends it, swallowed
  EXPECT_EQ(t.currentStep(), &t.steps()[1]);
  const auto [x41, y41] = pointOf(41, 0);
  EXPECT_TRUE(t.onMouse(true, false, false, false, false, 0, x41, y41));  // not swallowed
  EXPECT_TRUE(t.isFinished());
  EXPECT_FALSE(t.isActive());
}

// A wait step ends two drawn frames after the turn is in the player's hand
// with nothing open: it waits through the computer's turns, the pause and
// any box (the next turn's banner), so that the next text never
// comes under or before them.
TEST_F(Tutorial, AWaitStepEndsAfterTwoDrawnFramesInThePlayersHand) {
  cGra* game = startGame("arrow;0;666;0;0;0;0;-1;-1\narrow;0;1;999;0;0;0;-1;-1\n");
  cTutorial& t = tutorialOf(game);
  // startGame drew one frame already.
  EXPECT_EQ(t.currentStep(), &t.steps()[0]);
  for (const int state : {game_state::kComputerTurn, game_state::kPaused}) {
    game->setGameState(state);
    ui->runFrames(3);
    EXPECT_EQ(t.currentStep(), &t.steps()[0]) << "state " << state;
  }
  game->setGameState(game_state::kHumanInput);
  pushDialog(new StackDialog(730));
  ui->runFrames(3);
  EXPECT_EQ(t.currentStep(), &t.steps()[0]) << "a box open";
  popDialogs(1);
  ui->runFrames(1);
  EXPECT_EQ(t.currentStep(), &t.steps()[0]);
  ui->runFrames(1);
  EXPECT_EQ(t.currentStep(), &t.steps()[1]);
  EXPECT_EQ(t.getExpectedControl(), 999);
}

}  // namespace
