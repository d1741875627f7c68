/*
 * Runs the two start-up logos as a state machine driven by the frame callbacks. frameMove moves
 * state_ on by time and turns the age of timer_ into a grey level; render only draws what state_
 * and fade_ say. Keys and clicks use advanceLogo, which moves the same state and restarts the same
 * timer. Once state 3 is reached, frameMove loads the common pictures and hands over to the main
 * menu.
 */
#include "menus/logos.h"

#include "core/delays.h"
#include "core/fatal.h"
#include "framework/framework.h"
#include "framework/gui_layout.h"
#include "framework/music.h"
#include "framework/textures.h"
#include "framework/video.h"
#include "gui/gui_state.h"
#include "menus/main_menu.h"
#include "platform/app.h"
#include "platform/clock.h"

namespace vsk {

namespace {
constexpr std::uint32_t kLogoMs = 8000;

void playOnce(const char* file) {
  if (MusicManager* m = musicManager()) m->playSpecificFile(file, false);
}

// Multiplying by 0x010101 copies the level into all three colour bytes: 100 gives 0xFF646464. The
// level must not pass 255, since 256 would carry into the alpha byte.
gfx::Color grey(std::uint32_t level) { return 0xFF000000u + level * 0x010101u; }
}  // namespace

void cLogoPhase::reset() {
  state_ = 0;
  timer_ = 0;
}

void cLogoPhase::frameMove() {
  // With skipLogos_ the first pass sets state 1 and this flag, the second clears it and moves on
  // to state 2, and the third reaches state 3 and opens the main menu.
  enteredThisFrame_ = false;
  app().frameDueIn(0);  // the logos fade and change in time
  if (state_ == 0) {
    sharedTexture(0).load(L"data\\gfx\\logof.png", cTexture::kFromFile, 1);
    sharedTexture(1).load(L"data\\gfx\\logog.png", cTexture::kFromFile, 1);
    timer_ = timeGetTime();
    state_ = 1;
    enteredThisFrame_ = true;
    playOnce("data/music/IntroLogo.wav");
  }
  const std::uint32_t now = timeGetTime();
  if (state_ == 1 && now - timer_ > kLogoMs) {
    timer_ = now;
    state_ = 2;
    playOnce("data/music/IntroGameLogo.wav");
    logLine(L"Start of Logo2");
  } else if (state_ == 2 && now - timer_ > kLogoMs) {
    state_ = 3;
  }
  // Without the intro a logo ends after the one frame it was shown.
  if (skipLogos_ && !enteredThisFrame_ && (state_ == 1 || state_ == 2)) advanceLogo();

  // The clock is read again because timer_ may have been restarted after `now` was taken. At 1000
  // ms the level is 100; from 2550 to 5000 ms neither line applies and the last level stays; at
  // 6000 ms it is 255 - 100 = 155.
  const std::uint32_t e = timeGetTime() - timer_;
  if (e / 10 < 255) fade_ = grey(e / 10);
  if (e > 5000 && (e - 5000) / 10 < 255) fade_ = grey(255 - (e - 5000) / 10);

  if (state_ == 3) {
    // The members are reset first: the callbacks own this phase, and the new menu replaces them
    // below, so nothing after that may touch a member.
    reset();
    sharedTexture(0).release();
    sharedTexture(1).release();
    sharedTexture(0).load(L"data\\gfx\\cur.png", cTexture::kFromFile, 1);
    guiState().hintBox.init(20, 20, 16, 40, static_cast<int>(getDelay(kDelayControlHint)), L"");
    sharedTexture(1).load(L"data\\gfx\\console.png", cTexture::kFromFile, 1);
    sharedTexture(texture_slot::kUnknownFlag).load(L"data\\gfx\\Flags\\unknown.png", cTexture::kFromFile, 1);
    sharedTexture(texture_slot::kGui).load(L"data\\gfx\\GUI.png", cTexture::kFromFile, 1);
    if (MusicManager* m = musicManager()) m->playSpecificFile("data/music/MainMenuMusicLoop.wav", true);
    app().setFrameMove(nullptr);
    setCurrentMenu(new cMainMenu());  // installs the menu phase
  }
}

void cLogoPhase::advanceLogo() {
  if (MusicManager* m = musicManager()) m->stopSpecificFile();
  if (state_ == 1) {
    timer_ = timeGetTime();
    state_ = 2;
    enteredThisFrame_ = true;
    playOnce("data/music/IntroGameLogo.wav");
  } else if (state_ == 2) {
    timer_ = timeGetTime();
    state_ = 3;
  }
}

void cLogoPhase::onKey(unsigned, bool down, bool) {
  if (down) advanceLogo();
}

void cLogoPhase::onMouse(bool left) {
  if (left) advanceLogo();
}

void cLogoPhase::render() {
  AppFramework& a = app();
  a.clear(0);
  if (state_ != 1 && state_ != 2) return;
  if (a.beginScene() != 0) return;
  const gfx::Texture* logo = sharedTexture(state_ == 1 ? 0 : 1).get();
  const sGuiLayoutRect at = layoutRect(0);
  if (logo) gfx::renderer().drawSprite(logo, nullptr, {static_cast<float>(at.x), static_cast<float>(at.y)}, 0.0f, fade_, nullptr);
  a.endScene();
}

std::shared_ptr<cLogoPhase> installLogoPhase(bool skipLogos) {
  auto phase = std::make_shared<cLogoPhase>(skipLogos);
  installLogoCallbacks([phase](double, float) { phase->frameMove(); }, [phase](double, float) { phase->render(); },
                       [phase](unsigned vk, bool down, bool alt) { phase->onKey(vk, down, alt); },
                       [phase](bool left, bool, bool, bool, bool, int, int, int) { phase->onMouse(left); });
  return phase;
}

void playIntroMovies() {
  const std::shared_ptr<cLogoPhase> phase = installLogoPhase(introDisabled());
  playIntroVideos();
  // Whatever the callbacks did during the videos, the logos start from state 0.
  phase->reset();
}

}  // namespace vsk
