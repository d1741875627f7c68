/*
 * Plays sound through SDL2_mixer, handing out plain int handles for samples, channels and streams.
 * Nothing loads or plays until open() succeeds; after that the channel count kept here follows the
 * mixer's own. Short samples play on channels the caller has reserved. A stream is either a whole
 * file held in memory on a channel of its own, or a music track, of which the mixer plays one at a
 * time, so playingMusic_ records whose it is.
 */
#include "platform/sdl/sdl_audio.h"

#include "core/fatal.h"
#include "core/format.h"
#include "core/paths.h"
#include "core/text.h"

namespace vsk::sdl {

SdlAudio::~SdlAudio() { close(); }

bool SdlAudio::open() {
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logLine(format("Sound device unavailable: %hs", SDL_GetError()));
    return false;
  }
  subsystem_ = true;
  if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
    logLine(format("Sound device unavailable: %hs", Mix_GetError()));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return false;
  }
  Mix_Init(MIX_INIT_OGG);  // without the decoder OGG tracks fail to open, and are skipped
  // The mixer opens with 8 channels of its own; dropping them makes reserveChannels() number from
  // 0.
  Mix_AllocateChannels(0);
  channels_ = 0;
  open_ = true;
  return true;
}

// Streams and samples go while open_ is still true and the device is up, since stream channels are
// halted and chunks freed before Mix_CloseAudio. A second call finds both flags false and does
// nothing.
void SdlAudio::close() {
  if (open_) {
    for (size_t i = 0; i < streams_.size(); ++i) closeStream(static_cast<int>(i));
    streams_.clear();
    freeStreamChannels_.clear();
    Mix_HaltChannel(-1);
    freeSamples();
    Mix_CloseAudio();
    Mix_Quit();
    open_ = false;
  }
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
}

int SdlAudio::loadSample(std::wstring_view path) {
  if (!open_) return -1;
  const std::string file = toUtf8(toNativePath(path));
  Mix_Chunk* c = Mix_LoadWAV(file.c_str());
  if (!c) return -1;
  samples_.push_back(c);
  return static_cast<int>(samples_.size()) - 1;
}

// Silences every channel first, those of whole streams included, so no chunk is freed while it
// plays. Sample numbers start again from 0 afterwards, but reserved channels stay reserved.
void SdlAudio::freeSamples() {
  if (open_) Mix_HaltChannel(-1);
  for (Mix_Chunk* c : samples_) Mix_FreeChunk(c);
  samples_.clear();
}

// Returns the first of a consecutive run: with 8 channels held, asking for 4 returns 8 and gives 8
// to 11.
int SdlAudio::reserveChannels(int count) {
  if (!open_ || count <= 0) return -1;
  const int first = channels_;
  if (Mix_AllocateChannels(channels_ + count) != channels_ + count) return -1;
  channels_ += count;
  return first;
}

void SdlAudio::play(int channel, int sample, int volume) {
  if (!open_ || channel < 0 || channel >= channels_ || sample < 0 || sample >= static_cast<int>(samples_.size())) return;
  // A negative volume would only query the mixer, leaving the channel's old volume, so it is
  // raised to 0.
  Mix_Volume(channel, volume < 0 ? 0 : volume > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : volume);
  Mix_PlayChannel(channel, samples_[static_cast<size_t>(sample)], 0);
}

void SdlAudio::stop(int channel) {
  if (open_ && channel >= 0 && channel < channels_) Mix_HaltChannel(channel);
}

bool SdlAudio::isPlaying(int channel) const {
  return open_ && channel >= 0 && channel < channels_ && Mix_Playing(channel) != 0;
}

// The pointer goes into streams_, so it holds only until openStream() grows the vector.
SdlAudio::Stream* SdlAudio::stream(int s) {
  if (s < 0 || s >= static_cast<int>(streams_.size()) || !streams_[static_cast<size_t>(s)].open) return nullptr;
  return &streams_[static_cast<size_t>(s)];
}

const SdlAudio::Stream* SdlAudio::stream(int s) const { return const_cast<SdlAudio*>(this)->stream(s); }

int SdlAudio::openStream(std::wstring_view path, bool whole) {
  if (!open_) return -1;
  const std::string file = toUtf8(toNativePath(path));
  Stream st;
  if (whole) {
    st.chunk = Mix_LoadWAV(file.c_str());
    if (!st.chunk) return -1;
    // A channel a closed whole stream left is taken first: every menu's
    // single file would otherwise reserve one more for good.
    if (!freeStreamChannels_.empty()) {
      st.channel = freeStreamChannels_.back();
      freeStreamChannels_.pop_back();
    } else {
      st.channel = reserveChannels(1);
    }
    if (st.channel < 0) {
      Mix_FreeChunk(st.chunk);
      return -1;
    }
  } else {
    st.music = Mix_LoadMUS(file.c_str());
    if (!st.music) return -1;
  }
  st.open = true;
  // The lowest closed slot is reused, so a number kept after closeStream() may come to mean
  // another stream.
  for (size_t i = 0; i < streams_.size(); ++i) {
    if (streams_[i].open) continue;
    streams_[i] = st;
    return static_cast<int>(i);
  }
  streams_.push_back(st);
  return static_cast<int>(streams_.size()) - 1;
}

void SdlAudio::closeStream(int s) {
  Stream* st = stream(s);
  if (!st) return;
  // This also clears playingMusic_, so a later stream in the same slot does not pass for the one
  // playing.
  stopStream(s);
  if (st->music) Mix_FreeMusic(st->music);
  if (st->chunk) {
    Mix_FreeChunk(st->chunk);
    // The channel stays reserved, silent, for the next whole stream.
    freeStreamChannels_.push_back(st->channel);
  }
  *st = Stream{};
}

void SdlAudio::playStream(int s, bool repeat) {
  Stream* st = stream(s);
  if (!st) return;
  // Rounded to the nearest mixer step of 128: 0.7 gives 89.6, so 90.
  const int volume = static_cast<int>(st->volume * MIX_MAX_VOLUME + 0.5f);
  if (st->chunk) {
    Mix_Volume(st->channel, volume);
    Mix_PlayChannel(st->channel, st->chunk, repeat ? -1 : 0);
  } else {
    Mix_VolumeMusic(volume);
    if (Mix_PlayMusic(st->music, repeat ? -1 : 0) == 0) playingMusic_ = s;
  }
}

void SdlAudio::stopStream(int s) {
  Stream* st = stream(s);
  if (!st) return;
  if (st->chunk) {
    Mix_HaltChannel(st->channel);
  } else if (playingMusic_ == s) {
    Mix_HaltMusic();
    playingMusic_ = -1;
  }
}

bool SdlAudio::isStreamPlaying(int s) const {
  const Stream* st = stream(s);
  if (!st) return false;
  if (st->chunk) return Mix_Playing(st->channel) != 0;
  return playingMusic_ == s && Mix_PlayingMusic() != 0;
}

void SdlAudio::setStreamVolume(int s, float volume) {
  Stream* st = stream(s);
  if (!st) return;
  // Written as a negation so that NaN becomes 0 too.
  if (!(volume > 0.0f)) volume = 0.0f;
  if (volume > 1.0f) volume = 1.0f;
  st->volume = volume;
  const int v = static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f);
  // Music tracks share one mixer volume, so a track not playing keeps its value until playStream()
  // applies it.
  if (st->chunk) Mix_Volume(st->channel, v);
  else if (playingMusic_ == s) Mix_VolumeMusic(v);
}

}  // namespace vsk::sdl
