#pragma once
// Between start-up and the main menu: the intro videos, then two logo
// pictures with their jingles, each faded in from black and out again over
// eight seconds (a key or a left click ends a logo at once), then the
// pictures every screen needs, the main-menu music and the main menu.
#include <cstdint>
#include <memory>

#include "platform/gfx.h"

namespace vsk {

class cLogoPhase {
 public:
  // With `skipLogos` ("disable_intro") each logo stays for one frame.
  explicit cLogoPhase(bool skipLogos) : skipLogos_(skipLogos) {}

  // States: 0 not started, 1 first logo, 2 second logo, 3 finished (the main
  // menu is made and the state is 0 again).
  int state() const { return state_; }
  gfx::Color fadeColor() const { return fade_; }
  // Back to state 0 with the timer at 0.
  void reset();

  // The logo phase's callbacks.
  void frameMove();
  void render();
  void onKey(unsigned vk, bool down, bool alt);
  void onMouse(bool left);
  // The next logo (state 1 -> 2 with its jingle, 2 -> 3).
  void advanceLogo();

 private:
  int state_ = 0;
  std::uint32_t timer_ = 0;
  gfx::Color fade_ = 0xFF000000;
  bool skipLogos_;
  bool enteredThisFrame_ = false;
};

// Installs a logo phase as the frame's callbacks (the phase lives as long as
// they do) and returns it.
std::shared_ptr<cLogoPhase> installLogoPhase(bool skipLogos);
// The start-up's intro: installs the logo phase, plays the intro videos
// (none with "disable_intro") and leaves the logos to the main loop.
void playIntroMovies();

}  // namespace vsk
