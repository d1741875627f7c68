// The intro's logos on the settable clock.
#include <algorithm>
#include <filesystem>
#include <string>

#include "core/text.h"
#include "framework/framework.h"
#include "framework/video.h"
#include "menus/logos.h"
#include "menus/main_menu.h"
#include "screen_fixture.h"

namespace {

using namespace vsk;
using vsk::test::InFolder;
using vsk::testing::LogCapture;

// Fixture that places frames at exact times: begin() notes when the logo phase started and at()
// runs one frame at an offset from there.
struct Logo : vsk::test::ScreenTest {
  void SetUp() override {
    ScreenTest::SetUp();
    ui->frameStepMs = 0;  // the tests set the clock
  }
  // Clock value in ms that at() counts from; a test moves it when the second logo begins.
  std::uint32_t start = 0;
  // The first frame runs before the clock is read, and with a frame step of 0 it does not move the
  // time, so start matches the first logo's own beginning.
  std::shared_ptr<cLogoPhase> begin(bool skipLogos = false) {
    auto phase = installLogoPhase(skipLogos);
    ui->runFrames(1);
    start = ui->clockMs();
    return phase;
  }
  // Offsets count from start, not from the previous call: at(8000) followed by at(8001) moves the
  // clock by 1 ms.
  void at(std::uint32_t ms) {
    ui->setClockMs(start + ms);
    ui->runFrames(1);
  }
};

TEST_F(Logo, EachLogoLastsUntilPast8000MsThenTheMainMenuOpens) {
  LogCapture log;
  auto phase = begin();
  EXPECT_EQ(phase->state(), 1);
  at(8000);
  EXPECT_EQ(phase->state(), 1);
  at(8001);
  EXPECT_EQ(phase->state(), 2);
  EXPECT_EQ(LogCapture::count(log.take(), "Start of Logo2"), 1);
  // The second logo times itself from the frame that switched to it, so the offsets must count
  // from here too.
  start = ui->clockMs();
  at(8000);
  EXPECT_EQ(phase->state(), 2);
  EXPECT_EQ(current<cMainMenu>(), nullptr);
  at(8001);
  EXPECT_EQ(phase->state(), 0);
  EXPECT_NE(current<cMainMenu>(), nullptr);
  EXPECT_EQ(sharedTexture(0).path(), L"data\\gfx\\cur.png");
  EXPECT_EQ(sharedTexture(1).path(), L"data\\gfx\\console.png");
  EXPECT_EQ(sharedTexture(2).path(), L"data\\gfx\\GUI.png");
  EXPECT_EQ(sharedTexture(11).path(), L"data\\gfx\\Flags\\unknown.png");
  const auto music = musicCalls();
  // Stop and close calls are dropped; the order of the play calls is what counts here.
  const std::vector<std::wstring> plays = [&] {
    std::vector<std::wstring> p;
    for (const auto& c : music)
      if (c.rfind(L"play", 0) == 0) p.push_back(c);
    return p;
  }();
  EXPECT_EQ(plays, (std::vector<std::wstring>{L"play data/Music/IntroLogo.wav (whole)",
                                              L"play data/Music/IntroGameLogo.wav (whole)",
                                              L"play data/Music/MainMenuMusicLoop.wav (whole) repeat"}));
}

// The logo fades in over 2.55 s and out from 5 s on; between and after the
// spans the last colour stays.
TEST_F(Logo, FadeFollowsTheLogoTimer) {
  auto phase = begin();
  struct Case {
    std::uint32_t e;
    unsigned level;
  };
  // The level is whole tenths of the elapsed ms: 1000 gives 100 and 2549 gives 254. Fading out
  // subtracts from 255, so 6000 gives 255 - 1000/10 = 155. The cases must stay in rising order,
  // because 2550 and 7999 expect the colour left by the case before them.
  const Case cases[] = {{0, 0},      {1000, 100}, {2549, 254}, {2550, 254}, {5000, 254},
                        {5010, 254}, {6000, 155}, {7549, 1},   {7999, 1}};
  for (const Case& c : cases) {
    ui->clearDrawn();
    at(c.e);
    // The multiplication copies the level into red, green and blue: 100 is 0x64, giving FF646464.
    const gfx::Color grey = 0xFF000000u + c.level * 0x010101u;
    EXPECT_EQ(phase->fadeColor(), grey) << "e = " << c.e;
    const auto drawn = ui->drawn(L"sprite data\\gfx\\logof.png at 212,184");
    ASSERT_EQ(drawn.size(), 1u) << "e = " << c.e;
    EXPECT_NE(drawn[0].find(format(L"tint %08X", grey)), std::wstring::npos) << "e = " << c.e;
  }
}

TEST_F(Logo, WithoutTheIntroEachLogoGetsOneFrameAndNoVideoOpens) {
  InFolder folder("logo-without-intro");
  // The file has to be there before playIntroMovies() runs, which then opens no video and goes
  // straight to the logos.
  ASSERT_TRUE(writeWholeFile("disable_intro", ""));
  playIntroMovies();
  EXPECT_TRUE(videos.opened.empty());
  const wchar_t* frames[] = {L"sprite data\\gfx\\logof.png", L"sprite data\\gfx\\logog.png"};
  for (const wchar_t* logo : frames) {
    ui->clearDrawn();
    ui->runFrames(1);
    EXPECT_EQ(ui->drawn(logo).size(), 1u) << toUtf8(logo);
  }
  ui->runFrames(1);
  EXPECT_NE(current<cMainMenu>(), nullptr);
}

// A held key repeats its key-down message; a held left button likewise.
TEST_F(Logo, AHeldKeyOrLeftButtonReachesTheMainMenuWithinThreeFrames) {
  for (const Message& input : {Message{msg::KeyDown, 'A', 1 | msg::KeyPreviousDownBit},
                               Message{msg::LButtonDown, msg::MkLButton, msg::makeLParam(500, 400)}}) {
    // The main menu left by the previous input would end the loop below before its first frame.
    setCurrentMenu(nullptr);
    installLogoPhase(false);
    int frames = 0;
    // The input is posted again for every frame, as a held key would do, and the limit ends the
    // loop if the phase ignores it.
    while (!current<cMainMenu>() && frames < 3) {
      ui->post(input);
      ui->runFrames(1);
      ++frames;
    }
    EXPECT_NE(current<cMainMenu>(), nullptr) << "message " << input.msg;
  }
}

// The intro plays the videos the game folder ships: with them there, no
// line says a video could not be opened.
TEST_F(Logo, TheIntroPlaysTheShippedVideosAndLogsNoMissingOne) {
  InFolder folder("logo-videos");
  videos.lengths = {{L"data\\intro.avi", 2}};
  LogCapture log;
  playIntroMovies();
  const auto lines = log.take();
  EXPECT_EQ(LogCapture::count(lines, "Loading intro movie from data\\intro.avi [OK]"), 1);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("Could not open video file"), std::string::npos) << line;
    EXPECT_EQ(line.find("[FAILED]"), std::string::npos) << line;
  }
  // A play without a stop means the video ran to its own end.
  EXPECT_EQ(videos.calls, (std::vector<std::wstring>{L"play data\\intro.avi"}));
  ui->runFrames(1);  // the logos follow
  EXPECT_EQ(ui->drawn(L"sprite data\\gfx\\logof.png").size(), 1u);
  // Every video the list names is shipped.
  for (const wchar_t* file : kIntroVideos) {
    // The list spells its paths with backslashes, which are not separators on every platform, and
    // the files are looked up in the source tree because the test runs in a folder of its own.
    std::string path = toUtf8(file);
    std::replace(path.begin(), path.end(), '\\', '/');
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(VSK_SOURCE_DIR) / path)) << path;
  }
}

// A close request during a video stops it and ends the intro; the window is gone.
TEST_F(Logo, ACloseDuringTheIntroStopsTheVideoAndEndsIt) {
  InFolder folder("logo-close");
  // A length of -1 is a video that does not end by itself, so playIntroMovies() could not return
  // without the stop.
  videos.lengths = {{L"data\\intro.avi", -1}, {L"data\\intro2.avi", -1}};
  // Posted beforehand because playIntroMovies() returns only when the intro is over; the message
  // is already waiting when the first video starts.
  ui->post(Message{msg::Close, 0, 0});
  playIntroMovies();
  EXPECT_TRUE(ui->app().windowGone());
  EXPECT_EQ(videos.opened, (std::vector<std::wstring>{L"data\\intro.avi"}));
  EXPECT_EQ(videos.calls, (std::vector<std::wstring>{L"play data\\intro.avi", L"stop data\\intro.avi"}));
  EXPECT_FALSE(ui->runFrames(1));
}

}  // namespace
