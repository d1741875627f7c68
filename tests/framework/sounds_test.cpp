/*
 * Drives the sound effect layer against a recording audio device and checks what reaches it: files
 * loaded, voices reserved, and plays and stops. The fixture installs the fake before each test,
 * and a test then calls loadSounds() before it expects an effect to be heard. Effects are asked
 * for directly or through a GUI event code, and both routes end in the same list of recorded
 * calls. The volume setting and the installed audio device outlive a single test, so the teardown
 * puts them back.
 */
#include "framework/sounds.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "core/textbase.h"
#include "framework/log_capture.h"
#include "framework/settings.h"
#include "platform/recording_audio.h"
#include "support/scoped_texts.h"

using namespace vsk;
using namespace vsk::testing;

namespace {

class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    textBase();  // the core services up before the log is captured
    audio::setAudio(&fake);
  }
  // The sounds are released while the fake is still installed; the fake dies with the fixture, so
  // the pointer to it must be withdrawn as well.
  void TearDown() override {
    releaseSounds();
    audio::setAudio(nullptr);
    settings().sfxVolume = 1.0f;
  }
  audio::RecordingAudio fake;
};

TEST_F(Sound, EffectsLoadInTableOrderWithTheirBufferCountsAndAMissingFileSilencesOnlyItself) {
  fake.missing.insert(L"data\\sound\\Scrolling.wav");
  LogCapture log;
  loadSounds();
  ASSERT_EQ(fake.loads.size(), 28u);
  EXPECT_EQ(fake.loads.front(), L"data\\sound\\AirStrike.wav");
  EXPECT_EQ(fake.loads[5], L"data\\sound\\EditboxChanged.wav");
  EXPECT_EQ(fake.loads.back(), L"data\\sound\\Buying.wav");
  // The missing file reserves no voices, so from its place on, the indices here run one behind
  // those of the loads. Entries 2 and 5 come before it and still match the table.
  EXPECT_EQ(fake.reserved.size(), 27u);
  EXPECT_EQ(fake.reserved[2], 3);  // ButtonClick
  EXPECT_EQ(fake.reserved[5], 5);  // EditboxChanged
  EXPECT_EQ(LogCapture::count(log.take(), "Error while loading Scrolling.wav!"), 1);
  playSoundEffect(kSoundScrolling);
  EXPECT_TRUE(fake.calls.empty());
  playSoundEffect(kSoundBuying);
  EXPECT_EQ(fake.calls.size(), 1u);
  // Both numbers lie just outside the table, one on each side, and must be ignored without a call.
  playSoundEffect(-1);
  playSoundEffect(kSoundCount);
  EXPECT_EQ(fake.calls.size(), 1u);
}

// The sounds load before the string base: its lines then read in English,
// not as their keys; a text the base holds is logged as it stands.
TEST_F(Sound, WithoutASoundDeviceTheGameRunsSilent) {
  fake.canOpen = false;
  LogCapture log;
  loadSounds();

  auto lines = log.take();
  EXPECT_EQ(LogCapture::count(lines, "Error: the sound device cannot be opened; the game runs without sound."), 1);
  EXPECT_EQ(LogCapture::count(lines, "Error: the sound output format cannot be set; the game runs without sound."), 1);
  for (const std::string& line : lines) EXPECT_EQ(line.find("_exiting."), std::string::npos) << line;
  {
    // The text exists only inside these braces, so the second load finds a translation where the
    // first had to fall back to English.
    vsk::test::ScopedTexts texts({{"error_initializing_directsound._exiting.", L"Kein Tongeraet"}});
    loadSounds();
    lines = log.take();
    EXPECT_EQ(LogCapture::count(lines, "Kein Tongeraet"), 1);
  }
  EXPECT_TRUE(fake.loads.empty());
  playSoundEffect(kSoundButtonClick);
  playGuiEventSound(0x101, 1, this);
  EXPECT_TRUE(fake.calls.empty());
}

TEST_F(Sound, GuiEventsPlayTheirEffects) {
  loadSounds();
  struct Case {
    int event;
    int effect;  // -1: none
  } cases[] = {{0x101, kSoundButtonClick},        {0x201, kSoundComboboxChanged}, {0x301, kSoundRadiobuttonChanged},
               {0x401, kSoundCheckboxChanged},    {0x501, kSoundSliderChanged},   {0x601, kSoundEditboxString},
               {0x602, kSoundEditboxChanged},     {0x701, kSoundListboxDoubleClick}, {0x702, kSoundListboxSelection},
               {0x801, -1},                       {0x999, -1}};
  for (const Case& c : cases) {
    fake.calls.clear();
    // With no voice left busy, each event yields a single play and no stop before it.
    fake.playing.clear();
    playGuiEventSound(c.event, 7, this);
    if (c.effect < 0) {
      EXPECT_TRUE(fake.calls.empty()) << c.event;
    } else {
      ASSERT_EQ(fake.calls.size(), 1u) << c.event;
      // The space after the number keeps sample 1 from matching sample 10.
      EXPECT_NE(fake.calls[0].find(format(L"sample %d ", c.effect)), std::wstring::npos) << c.event;
    }
  }
  fake.calls.clear();
  playGuiEventSound(0x101, 7, nullptr);  // no control: nothing
  EXPECT_TRUE(fake.calls.empty());
}

TEST_F(Sound, TheLevelFollowsTheSettingAndASixthCopyRestartsTheOldestVoice) {
  struct Case {
    float setting;
    int mb, volume;
  } cases[] = {{0.0f, -10000, 0}, {0.5f, -5000, 0}, {0.9f, -1000, 40}, {1.0f, 0, 128}, {1.5f, 0, 128}, {-2.0f, -10000, 0}};
  // The level is linear in hundredths of a decibel, (setting - 1) * 10000, with the setting held
  // to 0..1. The mixer volume is 128 * 10^(mb / 2000), cut to a whole number: 0.9 gives -1000,
  // which is -10 dB, and 40.
  for (const Case& c : cases) {
    EXPECT_EQ(effectLevelMb(c.setting), c.mb) << c.setting;
    EXPECT_EQ(effectMixerVolume(c.setting), c.volume) << c.setting;
  }

  loadSounds();
  ASSERT_GT(fake.reserved.size(), 5u);
  // Voices are numbered in one run through the table, so the sum of the five counts before this
  // effect is the number of its first voice.
  const int first = std::accumulate(fake.reserved.begin(), fake.reserved.begin() + 5, 0);  // EditboxChanged's voices
  settings().sfxVolume = 0.9f;
  for (int i = 0; i < 5; ++i) playSoundEffect(kSoundEditboxChanged);
  fake.playing.erase(first + 2);  // the third copy has ended
  playSoundEffect(kSoundEditboxChanged);  // takes the free voice
  playSoundEffect(kSoundEditboxChanged);  // all busy: the earliest started (the first) restarts
  // Five first plays, one on the freed voice, then a stop and a play for the restart make eight
  // calls.
  ASSERT_EQ(fake.calls.size(), 8u);
  EXPECT_EQ(fake.calls[0], format(L"play %d sample 5 volume 40", first));
  EXPECT_EQ(fake.calls[4], format(L"play %d sample 5 volume 40", first + 4));
  EXPECT_EQ(fake.calls[5], format(L"play %d sample 5 volume 40", first + 2));
  EXPECT_EQ(fake.calls[6], format(L"stop %d", first));
  EXPECT_EQ(fake.calls[7], format(L"play %d sample 5 volume 40", first));
}

}  // namespace
