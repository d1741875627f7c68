#pragma once
// Video playback for the intro and the credits. The caller drives a player:
// open, set the volume, play, then poll isPlaying while sleeping in small
// steps, and stop it on a key. The frames are drawn over the whole window
// from isPlaying, on the calling (main) thread; decoding runs on a thread of
// the back-end's own.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/video.h"

namespace vsk {

class cVideoPlayer {
 public:
  cVideoPlayer() = default;
  ~cVideoPlayer();
  cVideoPlayer(const cVideoPlayer&) = delete;
  cVideoPlayer& operator=(const cVideoPlayer&) = delete;

  // False (and the "Could not open" line) for a missing or unreadable file.
  bool open(std::wstring_view path);
  // Both do nothing after a failed open.
  void play();
  void stop();
  // Pumps the window messages and shows the frame due; false once the video
  // has ended, was stopped, or never opened.
  bool isPlaying();
  // Percent, clamped to 0..100; the sound level is percent x 100 - 10000
  // hundredths of a decibel.
  void setVolume(int percent);
  int volumeMb() const { return volumeMb_; }
  bool opened() const { return video_ != nullptr; }

 private:
  std::unique_ptr<video::Video> video_;
  int volumeMb_ = 0;
  bool playing_ = false;
};

// The mixer volume (0..128) of a level in hundredths of a decibel.
int videoMixerVolume(int levelMb);

// Whether the intro is switched off: an empty file "disable_intro" in the game
// folder, or VSK_DISABLE_INTRO=1 in the environment (the installed game's
// folder is read-only). Without the intro the videos are skipped and each
// logo shows for one frame only.
bool introDisabled();

// The intro videos the game folder ships (tools/media/make_video.py), in the
// order they play. The intro once had room for "data\intro2.avi" and
// "data\intro3.avi" too; none is made, and the list names no file the game
// does not ship.
inline constexpr const wchar_t* kIntroVideos[] = {L"data\\intro.avi"};

// Unless the intro is switched off: plays the videos in turn, each stopped
// early by Esc or the left mouse button; a video that cannot be opened is
// logged and skipped. A close request stops the video and ends the intro (the
// window is then gone). The menus' playIntroMovies calls playIntroVideos
// (the shipped list) between installing the logo phase and starting it.
void playIntroVideoList(std::span<const wchar_t* const> files);
void playIntroVideos();

}  // namespace vsk
