// A game saved and loaded back plays on as the game that was saved: the
// bundled scenario with its scripted events, played by the computer for every
// country, gives the same digest at every impulse whether it is reloaded
// after each impulse or never.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/test_files.h"
#include "events/events.h"
#include "game/game_digest.h"
#include "game/game_fixture.h"
#include "game/sim.h"
#include "support/europe1939.h"

namespace vsk::test {
namespace {

namespace fs = std::filesystem;

// The driver reads the scenario's rules and events below the working
// folder, as the game does: the source tree while the test runs; the user
// folder lies in a temporary folder.
struct InSourceTree {
  TempDir dir;
  fs::path old = fs::current_path();
  std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  InSourceTree() {
    setenv("XDG_DATA_HOME", (dir.path() / "home").c_str(), 1);
    fs::current_path(europe1939Folder().parent_path().parent_path().parent_path());
  }
  ~InSourceTree() {
    fs::current_path(old);
    if (oldXdg.empty())
      unsetenv("XDG_DATA_HOME");
    else
      setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
  }
};

// Sixty impulses reach May 1941: new units, ships and
// convoys, units aboard transports and in the reserve, a change of month
// every three impulses. (A whole game, 228 impulses, is checked with vsk-sim
// on a release build.)
TEST(ReloadIdentity, ReloadingAfterEveryImpulsePlaysTheSameGame) {
  LogCapture log;
  InSourceTree here;
  sSimOptions options;
  options.scenario = europe1939Folder();
  options.impulses = 60;
  options.seed = 5;
  options.installEvents = &installEvents;
  options.saveDir = here.dir.path() / "save";
  const sSimResult plain = runSimulation(options);
  ASSERT_TRUE(plain.ok) << vsk::toUtf8(plain.error);
  ASSERT_EQ(plain.impulses.size(), 60u);

  options.reloadEvery = 1;
  const sSimResult reloaded = runSimulation(options);
  ASSERT_TRUE(reloaded.ok) << vsk::toUtf8(reloaded.error);
  ASSERT_EQ(reloaded.impulses.size(), 60u);
  for (std::size_t i = 0; i < 60; ++i) {
    SCOPED_TRACE("impulse " + std::to_string(i + 1) + " (vsk-sim --seed 5 --reload-every 1 --differences 1 "
                 "lists the fields a reload changes)");
    EXPECT_EQ(digestText(reloaded.impulses[i].digest), digestText(plain.impulses[i].digest));
    if (i + 1 < 60) {
      EXPECT_EQ(digestText(reloaded.impulses[i].reloadedDigest), digestText(reloaded.impulses[i].digest));
    }
  }
  EXPECT_EQ(reloaded.finalDigest, plain.finalDigest);
}

}  // namespace
}  // namespace vsk::test
