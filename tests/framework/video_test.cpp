/*
 * Checks the video player and the intro player against a fake back-end, so that no real video file
 * is needed. A test lists in lengths the files that may open, and the fixture installs the fake
 * and a headless app before the player runs. What reached the fake is read afterwards from
 * records, keyed by path, and from the captured log. Back-end, app and music volume are shared by
 * the whole program, so the fixture resets them after each test.
 */
#include "framework/video.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/text.h"
#include "framework/settings.h"
#include "log_capture.h"
#include "platform/app.h"
#include "platform/messages.h"

using namespace vsk;
using vsk::testing::LogCapture;

namespace {

// A back-end whose videos play for a set number of polls (-1: forever).
struct FakeVideos : video::VideoBackend {
  struct Record {
    // The volume stays -1 until setVolume is called, which tells a volume never set from silence
    // (0).
    int plays = 0, stops = 0, polls = 0, volume = -1;
  };
  std::map<std::wstring, int> lengths;  // the files that open, and their polls
  std::map<std::wstring, Record> records;
  std::vector<std::wstring> opened;

  struct Fake : video::Video {
    // Points into the back-end's records map. Adding other entries keeps the address valid, but
    // clearing the map while this video is in use would leave it dangling.
    Record* r;
    int length;
    bool running = false;
    bool play() override {
      ++r->plays;
      running = true;
      return true;
    }
    void stop() override {
      ++r->stops;
      running = false;
    }
    bool poll() override {
      ++r->polls;
      // With length 3 the first two polls of a running video answer true and the third false.
      // Polls made before play count as well.
      if (running && length >= 0 && r->polls >= length) running = false;
      return running;
    }
    void setVolume(int v) override { r->volume = v; }
  };

  std::unique_ptr<video::Video> open(std::wstring_view path) override {
    const std::wstring p(path);
    opened.push_back(p);
    // Uses find because [] would add a missing path with length 0, and the file would then open.
    const auto it = lengths.find(p);
    if (it == lengths.end()) return nullptr;
    auto v = std::make_unique<Fake>();
    v->r = &records[p];
    v->length = it->second;
    return v;
  }
};

struct VideoFixture : ::testing::Test {
  FakeVideos videos;
  HeadlessApp frame;
  // Read while the fixture is built, before a test body can change it.
  float musicVolume = settings().musicVolume;
  void SetUp() override {
    video::setVideoBackend(&videos);
    setApp(&frame);
  }
  void TearDown() override {
    video::setVideoBackend(nullptr);
    setApp(nullptr);
    settings().musicVolume = musicVolume;
  }
};

TEST(VideoPlayer, VolumeRuleClampsPercentToHundredthsOfADecibel) {
  // Each percent below 100 takes off 100 mB, so 90 gives -1000. As an amplitude that is 128 *
  // 10^(-1000/2000), about 40.5, expected as 40; 50 percent comes to about 0.4, expected as 0.
  struct Case {
    int percent, mb, mixer;
  } cases[] = {{150, 0, 128}, {100, 0, 128}, {90, -1000, 40}, {50, -5000, 0}, {0, -10000, 0}, {-20, -10000, 0}};
  for (const Case& c : cases) {
    cVideoPlayer p;
    p.setVolume(c.percent);
    EXPECT_EQ(p.volumeMb(), c.mb) << c.percent;
    EXPECT_EQ(videoMixerVolume(p.volumeMb()), c.mixer) << c.percent;
  }
}

TEST_F(VideoFixture, AFailedOpenIsLoggedAndPlayAndStopDoNothing) {
  LogCapture log;
  cVideoPlayer p;
  EXPECT_FALSE(p.open(L"data\\missing.avi"));
  p.play();
  p.stop();
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(log.take(), std::vector<std::string>{"-----Could not open video file: data\\missing.avi"});
}

TEST_F(VideoFixture, AVideoThatEndsByItselfAnswersFalseAtTheNextPoll) {
  videos.lengths[L"clip.avi"] = 3;
  cVideoPlayer p;
  ASSERT_TRUE(p.open(L"clip.avi"));
  p.setVolume(100);
  // Must not reach the fake's poll, which would use up one of the three polls and turn the second
  // true below into false.
  EXPECT_FALSE(p.isPlaying());  // not started yet
  p.play();
  EXPECT_TRUE(p.isPlaying());
  EXPECT_TRUE(p.isPlaying());
  EXPECT_FALSE(p.isPlaying());
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(videos.records[L"clip.avi"].volume, 128);
}

// The intro plays every video that opens, in order, at the music volume; a
// missing one is logged and the next still plays.
TEST_F(VideoFixture, IntroPlaysEachVideoThatOpensAndSkipsAMissingOne) {
  videos.lengths[L"data\\intro.avi"] = 4;
  videos.lengths[L"data\\intro3.avi"] = 2;
  settings().musicVolume = 0.9f;
  LogCapture log;
  const wchar_t* const files[] = {L"data\\intro.avi", L"data\\intro2.avi", L"data\\intro3.avi"};
  playIntroVideoList(files);
  EXPECT_EQ(videos.opened, (std::vector<std::wstring>{L"data\\intro.avi", L"data\\intro2.avi", L"data\\intro3.avi"}));
  EXPECT_EQ(log.take(), (std::vector<std::string>{"", "Loading intro movie from data\\intro.avi [OK]",
                                                  "-----Could not open video file: data\\intro2.avi",
                                                  "Loading intro movie from data\\intro2.avi [FAILED]",
                                                  "Loading intro movie from data\\intro3.avi [OK]"}));
  for (const wchar_t* f : {L"data\\intro.avi", L"data\\intro3.avi"}) {
    const auto& r = videos.records[f];
    EXPECT_EQ(r.plays, 1);
    EXPECT_EQ(r.polls, videos.lengths[f]) << toUtf8(f);  // played to its end, not cut short
    EXPECT_EQ(r.volume, 40);                            // 90 % is -1000 mB
  }
}

// Esc or the left button, seen through the window messages the player pumps,
// stops a video that would otherwise never end.
TEST_F(VideoFixture, EscOrTheLeftButtonStopsAnEndlessIntro) {
  for (const Message& m : {Message{msg::KeyDown, 0x1B, 0}, Message{msg::LButtonDown, msg::MkLButton, 0}}) {
    HeadlessApp fresh;
    // A new app for each message, so the queue holds that message alone. It is posted before
    // playback and waits there for the player to pump it.
    setApp(&fresh);
    // Starts the counts from 0 again for the second message.
    videos.records.clear();
    videos.lengths = {{L"data\\intro.avi", -1}};
    fresh.post(m);
    playIntroVideos();
    const auto& r = videos.records[L"data\\intro.avi"];
    EXPECT_EQ(r.plays, 1);
    EXPECT_GE(r.stops, 1) << m.msg;
    EXPECT_LE(r.polls, 2) << m.msg;
    // fresh ends with this pass, so the app pointer must go back to frame first.
    setApp(&frame);
  }
}

}  // namespace
