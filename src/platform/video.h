#pragma once
// Window-free video interface. The framework's cVideoPlayer plays the intro
// and credits videos through it; the SDL back-end (platform/sdl/sdl_video.h)
// decodes with libav on a thread of its own and shows the frames when the
// main thread polls; a run without one has the default back-end, which opens
// nothing (every video is skipped).
#include <memory>
#include <string_view>

namespace vsk::video {

// One opened video file.
class Video {
 public:
  virtual ~Video() = default;
  // Starts decoding and the clock; false when it cannot start.
  virtual bool play() = 0;
  // Stops decoding (the decode thread is joined) and the sound.
  virtual void stop() = 0;
  // Main thread: shows the frame that is due; false once the video has ended
  // or was stopped.
  virtual bool poll() = 0;
  // The sound track's mixer volume, 0..128.
  virtual void setVolume(int mixerVolume) = 0;
  // Frames shown and frames skipped because a later one was already due.
  virtual long framesShown() const { return 0; }
  virtual long framesDropped() const { return 0; }
};

class VideoBackend {
 public:
  virtual ~VideoBackend() = default;
  // Opens a video (game path, '\\' allowed); null when the file is missing,
  // cannot be demuxed or its first picture cannot be decoded.
  virtual std::unique_ptr<Video> open(std::wstring_view /*path*/) { return nullptr; }
};

// The process-wide back-end; never null (the default until one is set).
VideoBackend& videoBackend();
void setVideoBackend(VideoBackend* b);  // nullptr restores the default

}  // namespace vsk::video
