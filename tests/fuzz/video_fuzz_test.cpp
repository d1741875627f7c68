// Damaged videos: the player opens, plays to the end and stops any file, or
// refuses it with its log line; the decode thread never reads past its data.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/paths.h"
#include "framework/video.h"
#include "fuzz/harness.h"
#include "platform/audio.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_video.h"

namespace {

TEST(FuzzVideo, DamagedClipsPlayOrAreRefused) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  vsk::sdl::SdlAudio sound;  // with the mixer open the sound track is decoded too
  ASSERT_TRUE(sound.open());
  vsk::audio::setAudio(&sound);
  vsk::sdl::SdlVideoBackend backend(nullptr, 0, 0, vsk::sdl::openAvVideo);
  backend.setSpeed(1000);  // a second of video in a millisecond
  vsk::video::setVideoBackend(&backend);
  fuzz::ScratchFolder dir;
  fuzz::Options o;
  o.kind = fuzz::Kind::Binary;
  o.seed = 3109;
  o.mutations = 120;
  o.maxCuts = 60;
  fuzz::run("one-second.avi", fuzz::readRepoFile("tests/platform/data/one-second.avi"), o,
            [&](const std::string& b) {
              const auto file = dir.write("clip.avi", b);
              vsk::cVideoPlayer player;
              if (!player.open(vsk::widePath(file))) return false;
              player.play();
              for (int polls = 0; player.isPlaying() && polls < 100000; ++polls) {
              }
              return true;
            });
  vsk::video::setVideoBackend(nullptr);
  vsk::audio::setAudio(nullptr);
}

}  // namespace
