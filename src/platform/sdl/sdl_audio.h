#pragma once
// audio::Audio over SDL2_mixer: 22050 Hz, 16-bit stereo; samples are
// Mix_Chunks, channels the mixer's channels.
#include <SDL.h>
#include <SDL_mixer.h>

#include <vector>

#include "platform/audio.h"

namespace vsk::sdl {

class SdlAudio : public audio::Audio {
 public:
  ~SdlAudio() override;
  bool open() override;
  bool isOpen() const override { return open_; }
  void close() override;
  int loadSample(std::wstring_view path) override;
  void freeSamples() override;
  int reserveChannels(int count) override;
  void play(int channel, int sample, int volume) override;
  void stop(int channel) override;
  bool isPlaying(int channel) const override;

 private:
  bool open_ = false, subsystem_ = false;
  int channels_ = 0;
  std::vector<Mix_Chunk*> samples_;
};

}  // namespace vsk::sdl
