/*
 * Keeps the current back-end pointer, which falls back to a static default on null.
 */
#include "platform/video.h"

namespace vsk::video {

namespace {
VideoBackend g_none;
VideoBackend* g_backend = &g_none;
}  // namespace

VideoBackend& videoBackend() { return *g_backend; }
void setVideoBackend(VideoBackend* b) { g_backend = b ? b : &g_none; }

}  // namespace vsk::video
