#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace vsk;

namespace {

// Every shipped effect opens through the mixer (the dummy driver needs no device).
TEST(SoundShippedEffects, OpenThroughTheMixerAndPlayOnTheirChannels) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  sdl::SdlAudio a;
  ASSERT_TRUE(a.open());
  const std::filesystem::path folder = std::filesystem::path(VSK_SOURCE_DIR) / "data" / "sound";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".wav") continue;
    EXPECT_GE(a.loadSample(entry.path().wstring()), 0) << entry.path();
    ++files;
  }
  EXPECT_EQ(files, 28);
  EXPECT_EQ(a.loadSample(L"data\\sound\\NoSuchEffect.wav"), -1);
  const int first = a.reserveChannels(3);
  ASSERT_GE(first, 0);
  EXPECT_EQ(a.reserveChannels(2), first + 3);
  a.play(first, 0, 64);
  EXPECT_TRUE(a.isPlaying(first));
  a.stop(first);
  EXPECT_FALSE(a.isPlaying(first));
  a.play(99, 0, 64);  // outside the reserved channels: nothing
  EXPECT_FALSE(a.isPlaying(99));
  a.close();
  EXPECT_EQ(a.loadSample(folder.wstring() + L"/Buying.wav"), -1);  // closed: nothing loads
}

}  // namespace

namespace {

// The shipped music opens through the mixer; a one-second piece plays to its end.
TEST(MusicShippedTracks, OpenThroughTheMixerAndAShortPiecePlaysToItsEnd) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  sdl::SdlAudio a;
  ASSERT_TRUE(a.open());
  const std::filesystem::path folder = std::filesystem::path(VSK_SOURCE_DIR) / "data" / "Music";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const auto ext = entry.path().extension();
    if (ext != ".ogg" && ext != ".wav") continue;
    const int s = a.openStream(entry.path().wstring(), ext == ".wav");
    EXPECT_GE(s, 0) << entry.path();
    a.closeStream(s);
    ++files;
  }
  EXPECT_EQ(files, 8);
  const int jingle = a.openStream((folder / "IntroGameLogo.wav").wstring(), true);  // about one second
  ASSERT_GE(jingle, 0);
  a.playStream(jingle, false);
  EXPECT_TRUE(a.isStreamPlaying(jingle));
  for (int i = 0; i < 400 && a.isStreamPlaying(jingle); ++i) SDL_Delay(10);
  EXPECT_FALSE(a.isStreamPlaying(jingle));
  EXPECT_EQ(a.openStream(L"data/Music/none.ogg", false), -1);
}

}  // namespace
