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
  Mix_AllocateChannels(0);
  channels_ = 0;
  open_ = true;
  return true;
}

void SdlAudio::close() {
  if (open_) {
    Mix_HaltChannel(-1);
    freeSamples();
    Mix_CloseAudio();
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

void SdlAudio::freeSamples() {
  if (open_) Mix_HaltChannel(-1);
  for (Mix_Chunk* c : samples_) Mix_FreeChunk(c);
  samples_.clear();
}

int SdlAudio::reserveChannels(int count) {
  if (!open_ || count <= 0) return -1;
  const int first = channels_;
  if (Mix_AllocateChannels(channels_ + count) != channels_ + count) return -1;
  channels_ += count;
  return first;
}

void SdlAudio::play(int channel, int sample, int volume) {
  if (!open_ || channel < 0 || channel >= channels_ || sample < 0 || sample >= static_cast<int>(samples_.size())) return;
  Mix_Volume(channel, volume < 0 ? 0 : volume > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : volume);
  Mix_PlayChannel(channel, samples_[static_cast<size_t>(sample)], 0);
}

void SdlAudio::stop(int channel) {
  if (open_ && channel >= 0 && channel < channels_) Mix_HaltChannel(channel);
}

bool SdlAudio::isPlaying(int channel) const {
  return open_ && channel >= 0 && channel < channels_ && Mix_Playing(channel) != 0;
}

}  // namespace vsk::sdl
