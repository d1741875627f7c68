// The six panels drawn on the main thread while the worker plays computer
// impulses of the bundled scenario: every panel change the worker asks for
// goes under the game lock or through a refresh flag. A thread-sanitizer
// build selects this test by its name.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "ai/country_ai.h"
#include "dialog_fixture.h"
#include "dialogs/panel.h"
#include "dialogs/side_panels.h"
#include "framework/game_lock.h"
#include "framework/random.h"
#include "game/ai_thread.h"
#include "game/sim.h"
#include "game/temp.h"
#include "support/europe1939.h"
#include "units/unit.h"

using namespace vsk;
using namespace vsk::test;

namespace {

// The game reads the scenario's rules below the working folder.
struct PanelThreadsSourceTree {
  std::filesystem::path old = std::filesystem::current_path();
  PanelThreadsSourceTree() { std::filesystem::current_path(europe1939Folder().parent_path().parent_path().parent_path()); }
  ~PanelThreadsSourceTree() { std::filesystem::current_path(old); }
};

class PanelThreads : public DialogFixture {};

TEST_F(PanelThreads, ComputerImpulsesOnTheWorkerWhileTheSixPanelsRender) {
  PanelThreadsSourceTree here;
  installComputerPlayers();
  seedRandom(11);
  std::unique_ptr<cGra> game = loadSimGame(europe1939Folder(), load_mode::kNewGame);
  ASSERT_NE(game, nullptr);
  game->temp.showActions = false;
  presentation.createPanels();
  for (Panel p : {Panel::Unit, Panel::Attack, Panel::Hex, Panel::Diplomacy}) presentation.setPanelHidden(p, false);
  // The player had a unit selected with the side panels open; the computer's
  // turn collapses them (their refreshes wait until they open again).
  ASSERT_FALSE(game->landUnits.empty());
  const cJednostkaLadowa* watched = game->landUnits.front();
  game->temp.selectedHex = game->map->getHex(watched->hexX, watched->hexY);
  presentation.refreshPanels();
  presentation.renderPanels(0.02f);
  handOverToAI();
  for (Panel p : {Panel::Unit, Panel::Attack, Panel::Hex, Panel::Diplomacy}) EXPECT_TRUE(presentation.isPanelHidden(p));
  const int firstTurn = game->turnCounter;

  std::atomic<bool> done{false};
  std::thread worker([&] {
    const sComputerTurnsOptions drive{.playHumanCountries = true, .stopAtImpulseEnd = true};
    for (int impulse = 0; impulse < 2 && !game->gameOver; ++impulse) runComputerTurns(*game, drive);
    done = true;
  });
  int frames = 0;
  while (!done) {
    {
      // As the frame render: the whole frame under the game lock.
      GameLockGuard lock;
      presentation.refreshPanels();
      presentation.renderPanels(0.02f);
      if (HudPanel* unit = panel(Panel::Unit)) unit->refresh();
      // A dialog the worker waits on is answered at once.
      if (currentDialog()) popDialogs(-1);
    }
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  worker.join();
  EXPECT_GT(frames, 0);
  EXPECT_GT(game->turnCounter, firstTurn) << "the impulses were played";
  EXPECT_GT(log.count(L": NEW TURN"), 10) << "by the computer players";
  // Back to the player, a unit selected now: the panels open and show it.
  ASSERT_FALSE(game->landUnits.empty());
  const cJednostkaLadowa* now = game->landUnits.back();
  ASSERT_TRUE(game->map->isInside(now->hexX, now->hexY));
  game->temp.selectedHex = game->map->getHex(now->hexX, now->hexY);
  ASSERT_EQ(game->temp.selectedHex->unit, now);
  handOverToHuman();
  for (Panel p : {Panel::Unit, Panel::Attack, Panel::Hex, Panel::Diplomacy}) presentation.setPanelHidden(p, false);
  {
    GameLockGuard lock;
    presentation.renderPanels(0.02f);
  }
  auto* unitPanel = static_cast<cUnitPanel*>(panel(Panel::Unit));
  ASSERT_NE(unitPanel, nullptr);
  EXPECT_EQ(unitPanel->shownUnit, now);
  game.reset();
}

}  // namespace
