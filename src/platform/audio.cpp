/*
 * Publishes the current sound object through a non-owning atomic pointer and falls back to a
 * silent one.
 */
#include "platform/audio.h"

#include <atomic>

namespace vsk::audio {
namespace {
std::atomic<Audio*> g_audio{nullptr};
}  // namespace

Audio& audio() {
  static Audio* silent = new Audio();  // lives to exit
  Audio* a = g_audio.load();
  return a ? *a : *silent;
}

void setAudio(Audio* a) { g_audio.store(a); }

}  // namespace vsk::audio
