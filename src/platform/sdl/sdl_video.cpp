/*
 * Opens videos by passing a filled request to a decoder function, either given at construction or
 * found in a shared module. The first open without a decoder loads that module, once for the whole
 * process. The request carries the device, size limit, mixer channel, speed and clock as they
 * stand at that open.
 */
#include "platform/sdl/sdl_video.h"

#include <SDL_mixer.h>
#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <string>

#include "core/fatal.h"
#include "core/format.h"
#include "core/paths.h"
#include "core/program_folder.h"
#include "core/text.h"
#include "platform/app.h"
#include "platform/audio.h"

namespace vsk::sdl {

namespace {

// The decoder module, loaded once: beside the program (a build tree), else in
// the installed module folder, named relative to the program
// (VSK_VIDEO_MODULE_DIR, set by the build); null when it cannot be loaded.
OpenAvVideoFn loadDecoderModule() {
  const std::filesystem::path folder = programFolder();
  std::filesystem::path module = folder / "libvsk_video.so";
#ifdef VSK_VIDEO_MODULE_DIR
  std::error_code ec;
  if (!std::filesystem::exists(module, ec)) {
    const std::filesystem::path installed = folder / VSK_VIDEO_MODULE_DIR / "libvsk_video.so";
    if (std::filesystem::exists(installed, ec)) module = installed;
  }
#endif
  // RTLD_NOW makes an unresolved function fail here, where it is logged, not in the middle of a
  // video. The handle stays open because the returned function lives in the module.
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    logLine(format("ERROR: the video decoder cannot be loaded: %s",
                   why ? escapedText(fromUtf8(why)) : shownPath(module)));
    return nullptr;
  }
  auto open = reinterpret_cast<OpenAvVideoFn>(dlsym(handle, kOpenAvVideoSymbol));
  if (!open) logLine(format("ERROR: the video decoder %s has no entry point", shownPath(module)));
  return open;
}

double videoClock() { return monotonicSeconds(); }

}  // namespace

std::unique_ptr<video::Video> SdlVideoBackend::open(std::wstring_view path) {
  if (!decoder_) {
    static std::once_flag once;
    static OpenAvVideoFn loaded = nullptr;
    // A failed load uses up the one run too: later opens get null without another try.
    std::call_once(once, [] { loaded = loadDecoderModule(); });
    decoder_ = loaded;
  }
  if (!decoder_) return nullptr;
  AvVideoRequest request;
  request.renderer = renderer_ ? renderer_->sdl() : nullptr;
  request.maxWidth = maxWidth_;
  request.maxHeight = maxHeight_;
  // One missing limit replaces both: 640 x 0 on a 1920 x 1080 output becomes 1920 x 1080.
  if ((request.maxWidth <= 0 || request.maxHeight <= 0) && request.renderer)
    SDL_GetRendererOutputSize(request.renderer, &request.maxWidth, &request.maxHeight);
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // Mix_QuerySpec gives 0 while the mixer is closed; channel_ then stays -1 and the next open
  // tries again.
  if (channel_ < 0 && Mix_QuerySpec(&rate, &format, &channels) != 0) channel_ = audio::audio().reserveChannels(1);
  request.channel = channel_;
  request.speed = speed_;
  request.clock = videoClock;
  const std::string file = toUtf8(toNativePath(path));
  request.file = file.c_str();
  return std::unique_ptr<video::Video>(decoder_(request));
}

}  // namespace vsk::sdl
