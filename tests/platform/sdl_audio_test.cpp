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

namespace {

// Opening and closing the menus' single files and the playlists' tracks over
// and over keeps the mixer's channels and the stream table at their size.
TEST(MusicStreams, ClosedStreamsLeaveTheirChannelsAndSlotsForTheNext) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  sdl::SdlAudio a;
  ASSERT_TRUE(a.open());
  const std::filesystem::path folder = std::filesystem::path(VSK_SOURCE_DIR) / "data" / "Music";
  ASSERT_EQ(a.reserveChannels(2), 0);  // two effect channels
  const int track = a.openStream((folder / "sea.ogg").wstring(), false);
  ASSERT_GE(track, 0);
  int jingle = -1;
  for (int i = 0; i < 20; ++i) {
    const int s = a.openStream((folder / "IntroGameLogo.wav").wstring(), true);
    ASSERT_GE(s, 0);
    if (i > 0) {
      EXPECT_EQ(s, jingle) << "the closed slot is taken again";
    }
    jingle = s;
    a.playStream(s, false);
    EXPECT_TRUE(a.isStreamPlaying(s));
    a.closeStream(s);
    EXPECT_FALSE(a.isStreamPlaying(s));
  }
  EXPECT_EQ(Mix_AllocateChannels(-1), 3) << "two effect channels and one for the single files";
  a.playStream(track, false);
  EXPECT_TRUE(a.isStreamPlaying(track)) << "the track open all along still plays";
  a.closeStream(track);
  const int again = a.openStream((folder / "march.ogg").wstring(), false);
  EXPECT_EQ(again, track);
  EXPECT_EQ(a.reserveChannels(1), 3) << "new effect channels come after the kept one";
}

}  // namespace
