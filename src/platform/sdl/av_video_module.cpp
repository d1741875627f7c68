// The entry point of libvsk_video.so (see av_video.h).
#include "platform/sdl/av_video.h"

extern "C" __attribute__((visibility("default"))) vsk::video::Video* vsk_open_av_video(
    const vsk::sdl::AvVideoRequest& request) {
  return vsk::sdl::openAvVideo(request);
}
