/*
 * Plays a video file through the platform's backend and runs the intro movies in turn. A player is
 * opened, then played, and isPlaying() is called again and again, since it pumps the window
 * messages and polls the playback. The volume is held as a level, so one set before open() reaches
 * the video too.
 */
#include "framework/video.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "core/fatal.h"
#include "core/format.h"
#include "core/text.h"
#include "framework/framework.h"
#include "framework/settings.h"
#include "platform/app.h"

namespace vsk {

namespace {
constexpr unsigned kVkLButton = 0x01;
constexpr unsigned kVkEscape = 0x1B;
}  // namespace

cVideoPlayer::~cVideoPlayer() {
  if (video_) video_->stop();  // joins the decode thread
}

bool cVideoPlayer::open(std::wstring_view path) {
  // The old video is stopped before it is replaced; if the new one fails to open, the player is
  // left without a video and play() does nothing.
  if (video_) video_->stop();
  playing_ = false;
  video_ = video::videoBackend().open(path);
  if (!video_) {
    logLine(format(L"-----Could not open video file: %ls", escapedText(path)));
    return false;
  }
  video_->setVolume(videoMixerVolume(volumeMb_));
  return true;
}

void cVideoPlayer::play() {
  if (!video_) return;
  playing_ = video_->play();
  if (!playing_) logLine(L"-----Error when trying to play video");
}

void cVideoPlayer::stop() {
  if (!video_) return;
  video_->stop();
  playing_ = false;
}

bool cVideoPlayer::isPlaying() {
  app().pumpMessages();
  if (!video_ || !playing_) return false;
  playing_ = video_->poll();
  return playing_;
}

void cVideoPlayer::setVolume(int percent) {
  if (percent < 0) percent = 0;
  if (percent > 100) percent = 100;
  // 90 percent gives -1000, which videoMixerVolume() turns into 40 of 128.
  volumeMb_ = percent * 100 - 10000;
  if (video_) video_->setVolume(videoMixerVolume(volumeMb_));
}

int videoMixerVolume(int levelMb) {
  if (levelMb <= -10000) return 0;
  if (levelMb >= 0) return 128;
  return static_cast<int>(std::lround(128.0 * std::pow(10.0, levelMb / 2000.0)));
}

bool introDisabled() {
  const char* v = std::getenv("VSK_DISABLE_INTRO");
  return (v && std::string_view(v) == "1") || fileExists("disable_intro");
}

void playIntroVideos() { playIntroVideoList(kIntroVideos); }

void playIntroVideoList(std::span<const wchar_t* const> files) {
  logLine(L"");
  if (introDisabled()) return;
  for (const wchar_t* file : files) {
    cVideoPlayer player;
    if (!player.open(file)) {
      logLine(format(L"Loading intro movie from %ls [FAILED]", escapedText(file)));
      continue;
    }
    logLine(format(L"Loading intro movie from %ls [OK]", escapedText(file)));
    player.setVolume(static_cast<int>(std::lround(settings().musicVolume * 100.0f)));
    player.play();
    do {
      sleepLogged(5, "prevmenu", "intro movie");
      // A click or Escape ends just this movie: stop() clears playing_, the loop ends and the next
      // file follows. A closed window ends the whole list.
      if (app().isKeyDown(kVkLButton) || app().isKeyDown(kVkEscape)) player.stop();
    } while (player.isPlaying() && !app().windowGone());
    if (app().windowGone()) {
      player.stop();
      return;
    }
  }
}

}  // namespace vsk
