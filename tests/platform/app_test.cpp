/*
 * Runs a headless application frame by frame and checks the order of its callbacks, the input it
 * passes on, its clock, its frame pacing, its resting loop and the round-times file. The tests
 * install lambdas that record what they are called with, then compare the record with an exact
 * sequence or count. Small subclasses override the blocking hooks, so a requested wait lands in a
 * vector and takes no real time. The pacing and resting tests also drive a manual clock; it is set
 * through free functions and not through the app, so each of them clears it at its end. Window,
 * device, then frames is the order of calls wherever frames are drawn.
 */
#include "platform/app.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace vsk;

namespace {

// Notes each requested sleep and returns at once, so a frame limit can be checked by its
// milliseconds without slowing the tests.
class TestApp : public HeadlessApp {
 public:
  std::vector<int> sleeps;

 protected:
  void sleepMs(int ms) override { sleeps.push_back(ms); }
};

// One list takes the device, frame and close events together, which is what makes their relative
// order comparable. The lambdas capture this, so the recorder must stay at its address for as long
// as the app can still call them.
struct Recorder {
  std::vector<std::string> calls;
  void install(AppFramework& a) {
    // Zero means success here; a negative result from a device callback makes createDevice fail,
    // as a later test shows.
    a.setDeviceCallbacks([this] { calls.push_back("created"); return 0L; },
                         [this] { calls.push_back("reset"); return 0L; },
                         [this] { calls.push_back("lost"); return 0L; },
                         [this] { calls.push_back("destroyed"); return 0L; });
    a.setFrameMove([this](double, float) { calls.push_back("move"); });
    a.setFrameRender([this](double, float) { calls.push_back("render"); });
    a.setCloseHandler([this] { calls.push_back("close"); });
  }
};

}  // namespace

// Creating the device gives created and reset; changing it gives only lost and reset, so the
// device is reused and not built anew. Two frames follow, each moving before it renders, and the
// loop then closes and tears the device down by itself, with no shutdown call here.
TEST(AppFrame, DeviceCycleFramesAndCloseComeInOrder) {
  TestApp a;
  Recorder r;
  r.install(a);
  a.framesToRun = 2;
  ASSERT_TRUE(a.createWindow(L"t"));
  ASSERT_TRUE(a.createDevice(true, 800, 600));
  ASSERT_TRUE(a.changeDevice(false, 1024, 768));
  EXPECT_EQ(a.mainLoop(), 0);
  const std::vector<std::string> expected = {"created", "reset",  "lost",  "reset", "move",     "render",
                                             "move",    "render", "close", "lost",  "destroyed"};
  EXPECT_EQ(r.calls, expected);
  EXPECT_FALSE(a.windowed());
  EXPECT_EQ(a.width(), 1024);
  EXPECT_TRUE(a.windowGone());
}

// The second shutdown must add nothing to the list, or resources would be released twice. No close
// event appears on this path, unlike at the end of the main loop.
TEST(AppFrame, ShutdownOutsideTheLoopTakesTheDeviceDownOnce) {
  HeadlessApp a;
  Recorder r;
  r.install(a);
  a.createWindow(L"t");
  a.createDevice(true, 640, 480);
  a.shutdown();
  a.shutdown();
  EXPECT_EQ(r.calls, (std::vector<std::string>{"created", "reset", "lost", "destroyed"}));
  EXPECT_TRUE(a.windowGone());
  EXPECT_EQ(a.mainLoop(), 0);  // nothing left to run
  EXPECT_EQ(r.calls.size(), 4u);
}

// The first callback succeeds and only the reset returns -5, so a failure in the second step alone
// must be enough. The lost and destroyed callbacks may be null.
TEST(AppFrame, FailedDeviceCallbackFailsTheDevice) {
  HeadlessApp a;
  a.setDeviceCallbacks([] { return 0L; }, [] { return -5L; }, nullptr, nullptr);
  a.createWindow(L"t");
  EXPECT_FALSE(a.createDevice(true, 640, 480));
}

TEST(AppFrame, InputCallbacksSeeMessagesBeforeTheMessageCallback) {
  HeadlessApp a;
  std::vector<std::string> seen;
  a.setKeyboard([&](unsigned k, bool down, bool alt) {
    seen.push_back("key " + std::to_string(k) + (down ? " down" : " up") + (alt ? " alt" : ""));
  });
  a.setMouse([&](bool l, bool r, bool m, bool x1, bool x2, int wheel, int x, int y) {
    seen.push_back("mouse " + std::to_string(l) + std::to_string(r) + std::to_string(m) + std::to_string(x1) +
                   std::to_string(x2) + " w" + std::to_string(wheel) + " " + std::to_string(x) + "," + std::to_string(y));
  }, false);
  a.setMsgProc([&](const Message& m, bool&) {
    seen.push_back("msg " + std::to_string(m.msg));
    return 0L;
  });
  // The system key message carries the alt bit, so X (88) is reported as down with alt before
  // message 260 itself is seen.
  a.dispatch({msg::SysKeyDown, 'X', msg::KeyAltBit});
  a.dispatch({msg::KeyUp, vk::Escape, 0});
  // The button flags come from the message's first parameter and not from its kind: a right press
  // with the left button still held reads 11000.
  a.dispatch({msg::RButtonDown, msg::MkRButton | msg::MkLButton, msg::makeLParam(3, 4)});
  // The wheel delta sits in the high 16 bits as a signed value: -120 is stored as 65416 and must
  // come back as -120, not as a large positive turn.
  a.dispatch({msg::MouseWheel, (static_cast<std::uintptr_t>(0xFFFF & -120) << 16), msg::makeLParam(5, 6)});
  a.dispatch({msg::MouseMove, 0, msg::makeLParam(9, 9)});  // moves not asked for
  a.dispatch({msg::Char, 'x', 1});
  const std::vector<std::string> expected = {
      "key 88 down alt", "msg 260",         "key 27 up", "msg 257", "mouse 11000 w0 3,4", "msg 516",
      "mouse 00000 w-120 5,6", "msg 522", "msg 512", "msg 258"};
  EXPECT_EQ(seen, expected);
}

TEST(AppFrame, KeyStatesFollowTheMessages) {
  HeadlessApp a;
  a.dispatch({msg::KeyDown, vk::Control, 0});
  a.dispatch({msg::KeyDown, 'A', 0});
  EXPECT_TRUE(a.isKeyDown(vk::Control));
  EXPECT_TRUE(a.isKeyDown('A'));
  a.dispatch({msg::KeyUp, vk::Control, msg::KeyPreviousDownBit | msg::KeyTransitionBit});
  EXPECT_FALSE(a.isKeyDown(vk::Control));
  EXPECT_TRUE(a.isKeyDown('A'));
  // A code far beyond the virtual-key range must simply read as up.
  EXPECT_FALSE(a.isKeyDown(1000));
}

// A paused app still renders but does not move: three steps are drawn in all, and the second of
// them skips the move.
TEST(AppFrame, TimeStopsWhilePausedAndFrameMoveIsSkipped) {
  TestApp a;
  std::vector<bool> pauses;
  int moves = 0, renders = 0;
  float lastElapsed = -1;
  a.setPauseChanged([&](bool p) { pauses.push_back(p); });
  a.setFrameMove([&](double, float) { ++moves; });
  a.setFrameRender([&](double, float e) {
    ++renders;
    lastElapsed = e;
  });
  a.createWindow(L"t");
  a.createDevice(true, 100, 100);
  a.renderStep();
  a.pauseTime(true);
  const double atPause = a.time();
  // This test runs on the real clock, so the pause has to last for real. The 30 ms lie above the
  // 25 ms bound checked below, so counting them would fail the test.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  a.renderStep();
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(renders, 2);
  EXPECT_LT(a.time() - atPause, 0.005);
  EXPECT_FALSE(a.isActive());
  a.pauseTime(false);
  a.renderStep();
  EXPECT_LT(lastElapsed, 0.025f) << "the paused 30 ms must not count";
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

// The fixed limit asks for its whole 33 ms even before the first frame, and a limit of 0 asks for
// no sleep at all.
TEST(AppFrame, FrameLimitSleepsBeforeEveryFrame) {
  TestApp a;
  a.createWindow(L"t");
  a.createDevice(true, 100, 100);
  a.setFrameLimitMs(33);
  a.renderStep();
  a.renderStep();
  a.setFrameLimitMs(0);
  a.renderStep();
  EXPECT_EQ(a.sleeps, (std::vector<int>{33, 33}));
}

// A device that does not wait for the display: frames start at most once a
// refresh, and a frame that took its time waits only for what is left.
TEST(AppFrame, FrameLimitOfTheDisplayRefreshWaitsOnlyForWhatIsLeft) {
  // Sleeping moves the manual clock on by the same amount, so the pacing sees its own wait pass.
  // Without that, every later frame would seem to start too early.
  class PacedApp : public HeadlessApp {
   public:
    std::vector<int> sleeps;
    double clock = 10.0;
    void advanceMs(int ms) {
      clock += ms / 1000.0;
      setManualClock(clock);
    }

   protected:
    void sleepMs(int ms) override {
      sleeps.push_back(ms);
      advanceMs(ms);
    }
  };
  PacedApp a;
  setManualClock(a.clock);
  a.createWindow(L"t");
  a.createDevice(true, 100, 100);
  a.setRefreshRate(50);  // 20 ms a frame
  a.renderStep();
  EXPECT_TRUE(a.sleeps.empty()) << "the first frame starts at once";
  a.renderStep();  // no time passed: a whole refresh
  a.advanceMs(5);
  a.renderStep();  // 5 ms of work: 15 left (whole milliseconds, rounded down)
  // 25 ms exceed the 20 ms refresh, so nothing is left to wait for and the list stays at two
  // entries.
  a.advanceMs(25);
  a.renderStep();  // slower than the display: no wait
  ASSERT_EQ(a.sleeps.size(), 2u);
  // Clock values are floating point and the wait is rounded down to whole milliseconds, so a 20 ms
  // wait may come out as 19, and 15 as 14.
  EXPECT_GE(a.sleeps[0], 19);
  EXPECT_LE(a.sleeps[0], 20);
  EXPECT_GE(a.sleeps[1], 14);
  EXPECT_LE(a.sleeps[1], 15);
  a.setRefreshRate(0);
  a.renderStep();
  a.renderStep();
  EXPECT_EQ(a.sleeps.size(), 2u) << "a device that waits itself gets no wait";
  clearManualClock();
}

// The posted message is handled before the loop's own frame. Its handler draws three, and a
// framesToRun of 1 still leaves the loop its one, which makes four.
TEST(AppFrame, AHandlerCanRenderFromInsideEventHandling) {
  HeadlessApp a;
  int renders = 0;
  a.setFrameRender([&](double, float) { ++renders; });
  a.setMsgProc([&](const Message& m, bool&) {
    if (m.msg == msg::LButtonDown)
      for (int i = 0; i < 3; ++i) a.renderStep();  // a loading screen's progress frames
    return 0L;
  });
  a.createWindow(L"t");
  a.createDevice(true, 100, 100);
  a.framesToRun = 1;
  a.post({msg::LButtonDown, msg::MkLButton, 0});
  a.mainLoop();
  EXPECT_EQ(renders, 4);
}

// The rest: a pass draws a frame only when the screen may have changed, and
// otherwise waits for an event or the time the last frame asked for.
TEST(AppFrame, ARestingLoopDrawsOnlyWhenTheScreenMayChange) {
  // A wait ends at once with the manual clock moved on by its full length, as if no event had
  // come. Wake-ups are only counted.
  class RestingApp : public HeadlessApp {
   public:
    std::vector<double> waits;
    int wakes = 0;
    double clock = 100.0;
    void advance(double seconds) {
      clock += seconds;
      setManualClock(clock);
    }

   protected:
    void waitForEvent(double seconds) override {
      waits.push_back(seconds);
      advance(seconds);
    }
    void wakeUp() override { ++wakes; }
  };
  RestingApp a;
  setManualClock(a.clock);
  a.setRestEnabled(true);
  // Large enough that the frame budget never ends the run during the passes below.
  a.framesToRun = 1000;
  int renders = 0;
  double askIn = -1;  // what the next frame asks for (-1: nothing)
  std::vector<float> steps;
  // The request is made from inside the frame and covers only the next one, so an animation has to
  // ask again each time it draws.
  a.setFrameRender([&](double, float elapsed) {
    ++renders;
    steps.push_back(elapsed);
    if (askIn >= 0) a.frameDueIn(askIn);
  });
  a.createWindow(L"t");
  a.createDevice(true, 100, 100);

  a.runPass();
  EXPECT_EQ(renders, 1) << "the first pass draws";
  a.runPass();
  EXPECT_EQ(renders, 1) << "nothing asked: the pass rests";
  ASSERT_EQ(a.waits.size(), 1u);
  EXPECT_NEAR(a.waits[0], AppFramework::kLongestRest, 1e-6);
  a.runPass();
  EXPECT_EQ(renders, 2) << "after the longest rest a frame comes all the same";
  EXPECT_LE(steps.back(), AppFramework::kStepAfterRest + 1e-6f) << "the frame after a rest takes one frame's step";

  // An animation asks for its next frame in 250 ms.
  askIn = 0.25;
  // Lets the longest rest run out without a waiting pass, so the next pass draws straight away.
  a.advance(AppFramework::kLongestRest);
  a.runPass();  // draws and asks
  a.runPass();  // rests until then
  EXPECT_NEAR(a.waits.back(), 0.25, 1e-6);
  a.runPass();
  EXPECT_EQ(renders, 4);
  EXPECT_NEAR(steps.back(), 0.25, 1e-3) << "an asked-for step is kept whole";

  // A frame asked for from another thread wakes the resting loop.
  askIn = -1;
  const int wakesBefore = a.wakes;
  std::thread worker([&] { a.requestFrame(); });
  // Joining first puts the worker's increment of the plain counter before the read below.
  worker.join();
  EXPECT_EQ(a.wakes, wakesBefore + 1);
  const std::size_t waitsBefore = a.waits.size();
  // The request is kept until this pass, which draws without waiting first.
  a.runPass();
  EXPECT_EQ(renders, 5);
  EXPECT_EQ(a.waits.size(), waitsBefore);

  // A message draws, and so does every pass shortly after it.
  a.post({msg::MouseMove, 0, 0});
  a.runPass();
  a.runPass();
  // Half the settling time after the message the pass still draws, the third since the message:
  // renders go from 5 to 8.
  a.advance(AppFramework::kSettleAfterMessage / 2);
  a.runPass();
  EXPECT_EQ(renders, 8);
  // Now one and a half settling times have gone by since the message, so the window is over.
  a.advance(AppFramework::kSettleAfterMessage);
  a.runPass();
  EXPECT_EQ(renders, 8) << "settled: the loop rests again";

  // Off, every pass draws.
  a.setRestEnabled(false);
  a.runPass();
  a.runPass();
  EXPECT_EQ(renders, 10);
  clearManualClock();
}

namespace {

// The fields of each line of a round-times file, by name.
std::vector<std::map<std::string, std::string>> roundLines(const std::filesystem::path& file) {
  std::vector<std::map<std::string, std::string>> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    // The reference stays valid because no line is added until the cells of this one are read.
    std::map<std::string, std::string>& fields = lines.emplace_back();
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) {
      const auto eq = cell.find('=');
      // Splits at the first equals sign: "delays=2.000" gives delays and 2.000. A cell without one
      // becomes a name with an empty value.
      fields[cell.substr(0, eq)] = eq == std::string::npos ? "" : cell.substr(eq + 1);
    }
  }
  return lines;
}

}  // namespace

TEST(RoundTimes, EachRoundWritesItsPartsAndTheFramesDrawnOnlyWhenSwitchedOn) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("vsk-round-times-" + std::to_string(::getpid()) + ".tsv");
  // The process id keeps parallel runs apart, but a file left under a reused id would break the
  // check that nothing is written while off.
  std::filesystem::remove(file);
  TestApp a;
  Recorder r;
  r.install(a);
  a.framesToRun = 3;
  ASSERT_TRUE(a.createWindow(L"t"));
  ASSERT_TRUE(a.createDevice(true, 800, 600));
  RoundTimes& times = a.roundTimes();

  // Off (no VSK_ROUND_TIMES): nothing is measured or written.
  times.beginRound();
  times.add(RoundPart::kDelays, std::chrono::seconds(1));
  times.endRound("off");
  EXPECT_FALSE(std::filesystem::exists(file));

  times.start(file);
  // Ending a round that was never begun writes no line and uses up no number, so the next round is
  // still number 1.
  times.endRound("no round begun");  // the hand-over of a game started by the worker
  times.beginRound();
  // Times for one part add up: 1500 and 500 ms are written as 2.000 seconds. The second added
  // while switched off must not show up here.
  times.add(RoundPart::kDelays, std::chrono::milliseconds(1500));
  times.add(RoundPart::kDelays, std::chrono::milliseconds(500));
  times.count(RoundCount::kPauses);
  times.count(RoundCount::kPauses);
  // The three frames are drawn between the begin and the end of the round, so they count towards
  // it.
  a.mainLoop();
  times.endRound("1939-09-2 Sweden");
  times.beginRound();  // the next round starts afresh
  times.endRound("1939-09-3 Sweden");

  const auto lines = roundLines(file);
  // Removed before the checks, so a failed assertion leaves no file behind.
  std::filesystem::remove(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].at("round"), "1");
  EXPECT_EQ(lines[0].at("label"), "1939-09-2 Sweden");
  EXPECT_EQ(lines[0].at("delays"), "2.000");
  EXPECT_EQ(lines[0].at("pauses"), "2");
  EXPECT_EQ(lines[0].at("frames"), "3");
  EXPECT_GE(std::stod(lines[0].at("wall")), 0.0);
  // These values depend on the machine, so only their presence is checked.
  for (const char* part : {"render", "present", "frame_move", "rest", "worker_lock", "moves", "worker_cpu"})
    EXPECT_TRUE(lines[0].count(part)) << part;
  EXPECT_EQ(lines[1].at("round"), "2");
  EXPECT_EQ(lines[1].at("delays"), "0.000");
  EXPECT_EQ(lines[1].at("frames"), "0");
}
