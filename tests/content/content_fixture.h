#pragma once
// The bundled data folder played as a player plays it, without a window: the
// UI driver, the menus' hooks, the game's real dialogs and panels, the
// computer players, the English texts, recording audio and a test folder
// whose "data" is the project's own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/country_ai.h"
#include "core/delays.h"
#include "dialogs/game_presentation.h"
#include "framework/dialog_stack.h"
#include "framework/game_lock.h"
#include "framework/framework.h"
#include "framework/log_capture.h"
#include "framework/music.h"
#include "framework/random.h"
#include "framework/textures.h"
#include "game/gra.h"
#include "menus/list_menus.h"
#include "menus/menu.h"
#include "menus/screen_fixture.h"
#include "platform/recording_audio.h"
#include "support/english_texts.h"
#include "support/ui_driver.h"

namespace vsk::test {

class ContentTest : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kContentSeed = 1939;
  void SetUp() override {
    namespace fs = std::filesystem;
    const char* root = std::getenv("VSK_SOURCE_DIR");
    fs::create_directory_symlink(fs::path(root ? root : VSK_SOURCE_DIR) / "data", "data");
    if (const char* x = std::getenv("XDG_DATA_HOME")) oldXdg_ = x;
    setenv("XDG_DATA_HOME", fs::absolute("user").c_str(), 1);
    menusState() = {};
    // The game a test plays is the same whatever ran before it in the
    // process: the generator starts from one seed.
    seedRandom(kContentSeed);
    ui = std::make_unique<UiDriver>();
    ui->frameStepMs = 20;
    installMenuHooks();
    installComputerPlayers();
    setGameLockOn(true);  // as the program has it: the worker waits on dialogs
    setPresentation(&presentation);
    audio::setAudio(&audio);
    video::setVideoBackend(&videos);
    createMusicManager();
    // The computer plays without pauses for the watching player.
    for (int i = 0; i < kDelayCount; ++i) {
      savedDelays_[i] = getDelay(i);
      if (i != kDelayControlHint && i != kDelayHumanCombatResult && i != kDelayHumanDeployAfter &&
          i != kDelayHumanReconAfter)
        setDelay(i, 0.0f);
    }
  }
  void TearDown() override {
    setCurrentMenu(nullptr);
    endGameAndReleaseTextures();
    clearDialogStack();
    ui.reset();
    destroyMusicManager();
    for (int i = 0; i < kSharedTextureCount; ++i) sharedTexture(i).release();
    video::setVideoBackend(nullptr);
    audio::setAudio(nullptr);
    setPresentation(nullptr);
    setGameLockOn(false);
    for (int i = 0; i < kDelayCount; ++i) setDelay(i, savedDelays_[i]);
    if (oldXdg_.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", oldXdg_.c_str(), 1);
  }

  template <class T>
  T* current() const {
    return dynamic_cast<T*>(currentMenu());
  }
  // Opens a list the way the main menu does.
  template <class T>
  T* open() {
    auto* m = new T();
    setCurrentMenu(m);
    m->fillList();
    ui->runFrames(1);
    return m;
  }
  CDXUTListBox* list() const;
  // The rows' first column, in list order.
  std::vector<std::wstring> rowNames() const;
  // Selects the row whose first column is `name`; false when there is none.
  bool selectRow(std::wstring_view name) const;
  // Passes until the predicate holds or `ms` of real time have gone (the
  // computer players work on their own thread).
  bool waitFor(const std::function<bool()>& predicate, int ms = 20000);

  // A folder per test: ctest runs them side by side.
  InFolder folder{std::string("content_") + ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
  EnglishTexts texts;
  std::unique_ptr<UiDriver> ui;
  cGamePresentation presentation;
  audio::RecordingAudio audio;
  FakeVideos videos;

 private:
  std::string oldXdg_;
  float savedDelays_[kDelayCount] = {};
};

// Lines of a log that name a loading fault.
std::vector<std::string> faultLines(const std::vector<std::string>& lines);

}  // namespace vsk::test
