#pragma once
// video::VideoBackend over libavformat/libavcodec/libswscale/libswresample
// (platform/sdl/av_video.h: loaded as a module at the first video unless a
// decoder is given). Each opened video decodes on a thread of its own into a short queue of
// pictures (scaled down to the window when larger) and a buffer of sound;
// poll() on the main thread shows the picture that is due, stretched over the
// window, and the sound plays through a mixer channel of its own (silent when
// the mixer is not open).
#include <SDL.h>

#include <memory>

#include "platform/sdl/av_video.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/video.h"

namespace vsk::sdl {

class SdlVideoBackend : public video::VideoBackend {
 public:
  // Pictures go to the renderer's device as it is when a video opens; with
  // none (null, or no device yet) nothing is drawn and the clock still runs.
  // Decoded pictures are at most the device's size, or maxWidth x maxHeight
  // when those are given.
  // `decoder`: openAvVideo where the program links the decoder in; null
  // loads libvsk_video.so from the program's folder at the first video.
  explicit SdlVideoBackend(SdlRenderer* renderer, int maxWidth = 0, int maxHeight = 0,
                           OpenAvVideoFn decoder = nullptr)
      : renderer_(renderer), maxWidth_(maxWidth), maxHeight_(maxHeight), decoder_(decoder) {}
  std::unique_ptr<video::Video> open(std::wstring_view path) override;
  // Test hook: videos opened from now on run this many times faster than
  // real time (decoding as fast as it can, pictures that are late dropped).
  void setSpeed(double speed) { speed_ = speed > 0 ? speed : 1.0; }

 private:
  SdlRenderer* renderer_;
  int maxWidth_, maxHeight_;
  double speed_ = 1.0;
  OpenAvVideoFn decoder_;
  int channel_ = -1;  // the mixer channel videos sound on, reserved at first use
};

}  // namespace vsk::sdl
