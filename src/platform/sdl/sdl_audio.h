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
  int openStream(std::wstring_view path, bool whole) override;
  void closeStream(int stream) override;
  void playStream(int stream, bool repeat) override;
  void stopStream(int stream) override;
  bool isStreamPlaying(int stream) const override;
  void setStreamVolume(int stream, float volume) override;

 private:
  bool open_ = false, subsystem_ = false;
  int channels_ = 0;
  std::vector<Mix_Chunk*> samples_;
  struct Stream {
    Mix_Music* music = nullptr;  // streamed
    Mix_Chunk* chunk = nullptr;  // whole, on `channel`
    int channel = -1;
    float volume = 1.0f;
    bool open = false;
  };
  Stream* stream(int s);
  const Stream* stream(int s) const;
  std::vector<Stream> streams_;       // closed ones are taken again
  std::vector<int> freeStreamChannels_;  // reserved channels of closed whole streams
  int playingMusic_ = -1;  // the stream whose Mix_Music is playing
};

}  // namespace vsk::sdl
