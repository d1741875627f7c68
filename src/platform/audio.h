#pragma once
// Window-free sound interface. Game logic and the framework play sounds only
// through it; the SDL back-end (platform/sdl/sdl_audio.h) implements it over
// SDL2_mixer, tests use RecordingAudio (platform/recording_audio.h), and a
// run without a device uses the silent default (every call does nothing).
//
// Samples are whole sounds in memory; channels are the voices that play them,
// reserved in blocks so that an effect owns as many voices as it may sound at
// once. Volumes are the mixer's 0..128.
#include <string_view>

namespace vsk::audio {

class Audio {
 public:
  virtual ~Audio() = default;
  // Opens the sound device; false (and silence) when there is none.
  virtual bool open() { return false; }
  virtual bool isOpen() const { return false; }
  virtual void close() {}
  // Loads a WAV file (game path, '\\' allowed); -1 when it cannot be read.
  virtual int loadSample(std::wstring_view /*path*/) { return -1; }
  virtual void freeSamples() {}
  // Reserves `count` more channels; the index of the first, or -1.
  virtual int reserveChannels(int /*count*/) { return -1; }
  virtual void play(int /*channel*/, int /*sample*/, int /*volume*/) {}
  virtual void stop(int /*channel*/) {}
  virtual bool isPlaying(int /*channel*/) const { return false; }

  // Music streams. A streamed track is read while it plays (one at a time);
  // a `whole` stream is decoded into memory and plays on a channel of its
  // own, so it sounds beside the streamed track. -1 when the file cannot be
  // opened. Volumes are linear, 0..1.
  virtual int openStream(std::wstring_view /*path*/, bool /*whole*/) { return -1; }
  virtual void closeStream(int /*stream*/) {}
  virtual void playStream(int /*stream*/, bool /*repeat*/) {}
  virtual void stopStream(int /*stream*/) {}
  virtual bool isStreamPlaying(int /*stream*/) const { return false; }
  virtual void setStreamVolume(int /*stream*/, float /*volume*/) {}
};

// The process-wide audio; never null (the silent default until one is set).
Audio& audio();
void setAudio(Audio* a);  // nullptr restores the silent one

}  // namespace vsk::audio
