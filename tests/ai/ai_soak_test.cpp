// Whole games of the computer players through the headless driver: a game
// saved and loaded back every few impulses plays on as the game that was
// saved.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ai/ai_world.h"
#include "core/delays.h"
#include "core/services.h"
#include "core/test_files.h"
#include "core/text.h"
#include "framework/music.h"
#include "framework/settings.h"
#include "game/gra.h"
#include "game/sim.h"
#include "game/temp.h"
#include "platform/recording_audio.h"
#include "support/europe1939.h"
#include "support/kept_delays.h"

namespace ai_test {
namespace {

// Europe 1939 for `impulses` impulses from `seed`.
sSimOptions europe1939(int impulses, int seed) {
  sSimOptions options;
  options.scenario = vsk::test::europe1939Folder();
  options.impulses = impulses;
  options.seed = seed;
  return options;
}

// The game as vsk-sim plays it, every delay 0; the delays as they were
// afterwards.
sSimResult headlessGame(const sSimOptions& options) {
  vsk::test::KeptDelays delays;
  delays.noneAtAll();
  return runSimulation(options);
}

TEST(AiSoak, AGameReloadedEveryFourImpulsesPlaysOnAsTheSavedGame) {
  vsk::test::LogCapture log;
  vsk::test::InSourceTree here;
  installComputerPlayers();
  const sSimOptions straight = europe1939(12, 5);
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

// The computer turns on the real worker thread, with the moves animated by
// the main thread's frame loop, play the game of the single-threaded driver;
// a reload holds the worker at the impulse end and a new worker plays on.
TEST(AiSoak, TheWorkerThreadPlaysTheSingleThreadedGame) {
  vsk::test::LogCapture log;
  vsk::test::InSourceTree here;
  installComputerPlayers();
  // Both runs as vsk-sim plays them: the same reloads.
  sSimOptions straight = europe1939(6, 7);
  straight.reloadEvery = 3;
  const sSimResult a = headlessGame(straight);
  ASSERT_TRUE(a.ok) << vsk::toUtf8(a.error);

  sSimOptions threaded = straight;
  threaded.threaded = true;
  int seen = 0;
  const sSimResult b = runSimulation(threaded, [&](const sSimImpulse& impulse) { EXPECT_EQ(impulse.number, ++seen); });
  ASSERT_TRUE(b.ok) << vsk::toUtf8(b.error);
  ASSERT_EQ(b.impulses.size(), a.impulses.size());
  for (std::size_t i = 0; i < a.impulses.size(); ++i) {
    EXPECT_EQ(b.impulses[i].digest, a.impulses[i].digest) << "impulse " << i + 1;
    EXPECT_EQ(b.impulses[i].date, a.impulses[i].date);
  }
  EXPECT_EQ(b.impulses[2].reloadedDigest, b.impulses[2].digest) << "held at the end of impulse 3 and reloaded";
  EXPECT_EQ(b.impulses[5].reloadedDigest, 0u) << "the last impulse ends the run without a reload";
  EXPECT_EQ(b.finalDigest, a.finalDigest);
  // The worker's computing is its own CPU time, a new worker's from its
  // start: never below nothing nor above the impulses' wall time.
  EXPECT_GE(b.workerCpuMs, 0.0);
  EXPECT_LE(b.workerCpuMs, b.workerWallMs + 1.0);
}

// The window's frame draws for itself while the computer plays: here every
// frame the music's track ends and the next is drawn. The game's rolls are
// the game's alone, so the threaded game gives the headless digests.
TEST(AiSoak, WhatTheScreensDrawNeverReachesTheGamesRolls) {
  vsk::test::LogCapture log;
  vsk::test::InSourceTree here;
  installComputerPlayers();
  const sSimOptions straight = europe1939(3, 11);
  const sSimResult a = headlessGame(straight);
  ASSERT_TRUE(a.ok) << vsk::toUtf8(a.error);

  vsk::audio::RecordingAudio audio;
  vsk::audio::setAudio(&audio);
  long long tracksPicked = 0;
  {
    vsk::MusicManager music;
    ASSERT_TRUE(music.switchToPlaylist(-1));
    ASSERT_GE(music.trackCount(), 2) << "the default playlist picks among its tracks";
    sSimOptions threaded = straight;
    threaded.threaded = true;
    threaded.onFrame = [&] {
      audio.streamsPlaying.clear();  // the track has ended
      music.tick();
      ++tracksPicked;
    };
    const sSimResult b = runSimulation(threaded);
    ASSERT_TRUE(b.ok) << vsk::toUtf8(b.error);
    ASSERT_EQ(b.impulses.size(), a.impulses.size());
    for (std::size_t i = 0; i < a.impulses.size(); ++i) EXPECT_EQ(b.impulses[i].digest, a.impulses[i].digest) << i + 1;
    EXPECT_GT(tracksPicked, 0) << "the frames ran while the computer played";
  }
  vsk::audio::setAudio(nullptr);
}

// A watched human country: every impulse the worker hands the game over to
// it (its banner goes on the dialog stack and the frame loop closes it), and
// the frame loop ends its turn with the autosave; reloads keep it human.
TEST(AiSoak, AWatchedHumanCountryTakesTheGameAcrossTheThreads) {
  vsk::test::LogCapture log;
  vsk::test::InSourceTree here;
  installComputerPlayers();
  sSimOptions options;
  options.scenario = vsk::test::europe1939Folder();
  options.impulses = 12;
  options.seed = 7;
  options.reloadEvery = 4;
  options.humanCountry = L"Germany";
  options.threaded = true;
  const sSimResult r = runSimulation(options);
  ASSERT_TRUE(r.ok) << vsk::toUtf8(r.error);
  EXPECT_EQ(r.impulses.size(), 12u);
  EXPECT_FALSE(r.gameOver);
  EXPECT_EQ(r.bannersShown, 12) << "Germany opens every impulse";
  EXPECT_GE(r.dialogsShown, r.bannersShown);
  for (int reload : {3, 7}) EXPECT_EQ(r.impulses[reload].reloadedDigest, r.impulses[reload].digest) << reload + 1;

  options.humanCountry = L"Atlantis";
  const sSimResult unknown = runSimulation(options);
  EXPECT_FALSE(unknown.ok);
  EXPECT_NE(unknown.error.find(L"Atlantis"), std::wstring::npos);
}

// The game does not depend on who watches: with a human viewer whose allies
// are attacked, the computer's turns play the same game whether the "show
// allies' actions" setting shows them or not (the battles' attackers are
// revealed to the viewer either way).
TEST(AiSoak, TheSettingOfTheAlliesActionsShownChangesNothingOfTheGame) {
  vsk::test::LogCapture log;
  vsk::test::InSourceTree here;
  installComputerPlayers();
  const bool setting = vsk::settings().showAlliesActions;
  sSimOptions options;
  options.scenario = vsk::test::europe1939Folder();
  options.impulses = 3;
  options.seed = 7;
  options.humanCountry = L"France";
  options.threaded = true;
  std::vector<std::uint64_t> digests[2];
  for (const bool shown : {false, true}) {
    vsk::settings().showAlliesActions = shown;
    const sSimResult r = runSimulation(options);
    ASSERT_TRUE(r.ok) << vsk::toUtf8(r.error);
    for (const sSimImpulse& impulse : r.impulses) digests[shown].push_back(impulse.digest);
  }
  vsk::settings().showAlliesActions = setting;
  EXPECT_EQ(digests[0], digests[1]);
}

// The watchdog of a threaded run ends a worker that makes no progress with
// exit code 3, and the game's log file keeps the last lines, those that show
// where the worker stuck (here at its first end of impulse). Run in a child:
// the watchdog ends the process.
TEST(AiWatchdog, AStuckWorkerEndsTheRunWithItsLastLogLinesInTheFile) {
  vsk::test::InSourceTree here;
  TempDir dir;
  const std::filesystem::path logFile = dir.path() / "game-log.txt";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(120);  // never outlives the test
    vsk::stopCoreServices();
    vsk::startCoreServices(logFile);
    installComputerPlayers();
    sSimOptions options;
    options.scenario = vsk::test::europe1939Folder();
    options.impulses = 2;
    options.threaded = true;
    // Long enough that a sanitized computer turn on a loaded machine makes
    // its progress before the stop (with 1 s, Germany's first turn alone
    // set it off once), short beside the stop's minute.
    options.watchdogSeconds = 10;
    options.onGameLoaded = [](cGra& game) {
      game.temp.onImpulseEnd = [] {
        vsk::logLine(L"the worker stops here");
        std::this_thread::sleep_for(std::chrono::seconds(60));
      };
    };
    runSimulation(options);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_NE(readFile(logFile).find(vsk::toUtf16le(L"the worker stops here")), std::string::npos);
}

}  // namespace
}  // namespace ai_test
