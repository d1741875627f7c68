#pragma once
// What the screen tests share: the UI driver with the menus' hooks, the
// English texts, a music manager over recording audio, videos that play for
// a set number of polls, and a presentation that records the dialogs the
// menus ask for (the dialogs themselves are not part of these tests).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/test_files.h"
#include "framework/dialog_stack.h"
#include "framework/framework.h"
#include "framework/log_capture.h"
#include "framework/music.h"
#include "framework/textures.h"
#include "game/pbem_data.h"
#include "menus/menu.h"
#include "platform/recording_audio.h"
#include "platform/video.h"
#include "support/english_texts.h"
#include "support/ui_driver.h"

namespace vsk::test {

// Videos that open when named in `lengths` and play for that many polls
// (-1: until stopped).
struct FakeVideos : video::VideoBackend {
  std::map<std::wstring, int> lengths;
  std::vector<std::wstring> opened, calls;

  struct Fake : video::Video {
    FakeVideos* owner;
    std::wstring name;
    int left;
    bool running = false;
    bool play() override {
      owner->calls.push_back(L"play " + name);
      running = true;
      return true;
    }
    void stop() override {
      if (running) owner->calls.push_back(L"stop " + name);
      running = false;
    }
    bool poll() override {
      if (running && left >= 0 && --left < 0) running = false;
      return running;
    }
    void setVolume(int) override {}
  };
  std::unique_ptr<video::Video> open(std::wstring_view path) override {
    opened.emplace_back(path);
    const auto it = lengths.find(std::wstring(path));
    if (it == lengths.end()) return nullptr;
    auto v = std::make_unique<Fake>();
    v->owner = this;
    v->name = std::wstring(path);
    v->left = it->second;
    return v;
  }
};

struct AskingPresentation : FramePresentation {
  struct Asked {
    GameDialog kind;
    int id;
    std::wstring text;
  };
  std::vector<Asked> asked;
  // The kinds that come up as a plain dialog on the stack (none: the
  // dialogs do not exist).
  std::set<GameDialog> shown;
  void showGameDialog(GameDialog kind, int id, std::wstring_view text) override {
    asked.push_back({kind, id, std::wstring(text)});
    if (shown.count(kind)) pushDialog(new StackDialog(id));
    FramePresentation::showGameDialog(kind, id, text);
  }
  // The text dialogs asked for: "<layout id> <text>".
  std::vector<std::wstring> textDialogs;
  void showTextDialog(std::wstring_view text, std::wstring_view title, int layoutId) override {
    textDialogs.push_back(std::to_wstring(layoutId) + L" " + std::wstring(text));
    FramePresentation::showTextDialog(text, title, layoutId);
  }
  // The PBEM data of the program (none unless a test gives one); the chat
  // box records the messages it would show, the PBEM information box counts.
  sPBEMGameData* pbem = nullptr;
  sPBEMGameData* pbemGameData() const override { return pbem; }
  std::vector<std::string> chatShown;
  void showPbemChatBoxIfUnread() override {
    if (!pbem || !pbem->needChatboxShow()) return;
    for (const sPBEMMessage& m : pbem->messages) chatShown.push_back(std::to_string(m.senderId) + " " + m.text);
  }
  int setupInfoShown = 0;
  void showPbemSetupInfo() override { ++setupInfoShown; }
};

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui = std::make_unique<UiDriver>();
    installMenuHooks();
    setPresentation(&presentation);
    audio::setAudio(&audio);
    video::setVideoBackend(&videos);
    createMusicManager();
  }
  void TearDown() override {
    ui.reset();
    destroyMusicManager();
    for (int i = 0; i < kSharedTextureCount; ++i) sharedTexture(i).release();
    video::setVideoBackend(nullptr);
    audio::setAudio(nullptr);
  }
  template <class T>
  T* current() const {
    return dynamic_cast<T*>(currentMenu());
  }
  // The music's stream calls in order, each stream named by its file:
  // "play data/Music/x.ogg (whole) repeat", "stop ...", "close ...".
  std::vector<std::wstring> musicCalls() const {
    std::vector<std::wstring> out;
    for (const auto& c : audio.calls) {
      const auto at = c.find(L" stream ");
      if (at == std::wstring::npos) continue;
      std::size_t end = 0;
      const int n = std::stoi(c.substr(at + 8), &end);
      const std::wstring name = n >= 0 && n < static_cast<int>(audio.streamsOpened.size()) ? audio.streamsOpened[n] : L"?";
      out.push_back(c.substr(0, at) + L" " + name + c.substr(at + 8 + end));
    }
    return out;
  }

  EnglishTexts texts;
  std::unique_ptr<UiDriver> ui;
  AskingPresentation presentation;
  audio::RecordingAudio audio;
  FakeVideos videos;
};

// Runs the test in a folder of its own under the build tree (the start-up
// reads "disable_intro" from the working folder).
class InFolder {
 public:
  explicit InFolder(const std::string& name) : old_(std::filesystem::current_path()) {
    const auto dir = dir_.path() / name;
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
  }
  ~InFolder() { std::filesystem::current_path(old_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  TempDir dir_;
  std::filesystem::path old_;
};

}  // namespace vsk::test
