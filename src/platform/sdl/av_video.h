#pragma once
// The video decoder over libavformat/libavcodec/libswscale/libswresample
// behind SdlVideoBackend. The game loads it as a module of its own
// (libvsk_video.so beside the program) the first time a video opens, so a
// start without videos never maps the codec libraries; tests and tools link
// it in and hand openAvVideo to the back-end.
#include <SDL.h>

#include "platform/video.h"

namespace vsk::sdl {

struct AvVideoRequest {
  const char* file = nullptr;  // native path, UTF-8
  SDL_Renderer* renderer = nullptr;  // null: nothing drawn, the clock still runs
  int maxWidth = 0, maxHeight = 0;
  int channel = -1;  // the mixer channel the sound plays on; -1: silent
  double speed = 1.0;
  double (*clock)() = nullptr;  // seconds, monotonic
};

// A new opened video (the caller owns it), or null.
video::Video* openAvVideo(const AvVideoRequest& request);
// The module's entry point: the same, under a name dlsym finds.
using OpenAvVideoFn = video::Video* (*)(const AvVideoRequest&);
inline constexpr const char* kOpenAvVideoSymbol = "vsk_open_av_video";

}  // namespace vsk::sdl
