// Whole games of the computer players through the headless driver: a game
// saved and loaded back every few impulses plays on as the game that was
// saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ai/ai_world.h"
#include "core/text.h"
#include "game/sim.h"
#include "support/europe1939.h"

namespace ai_test {
namespace {

// The driver reads the scenario's rules below the working folder.
struct SoakInSourceTree {
  std::filesystem::path old = std::filesystem::current_path();
  SoakInSourceTree() {
    std::filesystem::current_path(vsk::test::europe1939Folder().parent_path().parent_path().parent_path());
  }
  ~SoakInSourceTree() { std::filesystem::current_path(old); }
};

TEST(AiSoak, AGameReloadedEveryFourImpulsesPlaysOnAsTheSavedGame) {
  vsk::test::LogCapture log;
  SoakInSourceTree here;
  installComputerPlayers();
  sSimOptions straight;
  straight.scenario = vsk::test::europe1939Folder();
  straight.impulses = 12;
  straight.seed = 5;
  const sSimResult a = runSimulation(straight);
  ASSERT_TRUE(a.ok) << vsk::toUtf8(a.error);

  sSimOptions reloading = straight;
  reloading.reloadEvery = 4;
  const sSimResult b = runSimulation(reloading);
  ASSERT_TRUE(b.ok) << vsk::toUtf8(b.error);

  ASSERT_EQ(a.impulses.size(), b.impulses.size());
  for (std::size_t i = 0; i < a.impulses.size(); ++i) {
    SCOPED_TRACE("impulse " + std::to_string(i + 1) +
                 " (vsk-sim --seed 5 --reload-every 4 --differences 1 lists the fields a reload changes)");
    if (b.impulses[i].reloadedDigest != 0) {
      EXPECT_EQ(b.impulses[i].reloadedDigest, b.impulses[i].digest);
    }
    EXPECT_EQ(b.impulses[i].digest, a.impulses[i].digest);
  }
  EXPECT_EQ(b.finalDigest, a.finalDigest);
}

}  // namespace
}  // namespace ai_test
