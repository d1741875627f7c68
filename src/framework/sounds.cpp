#include "framework/sounds.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <mutex>

#include "core/fatal.h"
#include "core/format.h"
#include "core/textbase.h"
#include "framework/settings.h"
#include "platform/audio.h"

namespace vsk {

const std::array<SoundEffectInfo, kSoundCount> kSoundEffects = {{
    {"AirStrike.wav", 1},          {"AirToAirCombat.wav", 1},     {"ButtonClick.wav", 3},
    {"CheckboxChanged.wav", 3},    {"ComboboxChanged.wav", 1},    {"EditboxChanged.wav", 5},
    {"EditboxString.wav", 1},      {"InfantryMarching.wav", 1},   {"ItemClick.wav", 3},
    {"LandCombat.wav", 3},         {"ListboxDoubleClick.wav", 3}, {"ListboxSelection.wav", 3},
    {"NuclearAttack.wav", 1},      {"PlaneFlying.wav", 1},        {"RadiobuttonChanged.wav", 3},
    {"Scrolling.wav", 1},          {"ShoreBombardment.wav", 1},   {"SliderChanged.wav", 1},
    {"StrategicBombardment.wav", 1}, {"TankRolling.wav", 1},      {"TruckDriving.wav", 1},
    {"drum_roll.wav", 1},          {"NavalGun.wav", 1},           {"AirRecon.wav", 1},
    {"StrategicDeployLand.wav", 1}, {"Paradrop.wav", 1},          {"Invasion.wav", 1},
    {"Buying.wav", 1},
}};

namespace {

struct Slot {
  int sample = -1;        // -1: not loaded
  int firstChannel = -1;  // its voices: firstChannel .. + voices - 1
  int voices = 0;
  std::vector<std::uint64_t> started;  // when each voice last started (a play counter)
};

struct Sounds {
  std::mutex lock;  // the worker plays sounds too
  std::array<Slot, kSoundCount> slots;
  std::uint64_t plays = 0;
};

Sounds& sounds() {
  static Sounds* s = new Sounds();  // lives to exit
  return *s;
}

}  // namespace

int effectLevelMb(float sfxVolume) {
  if (!(sfxVolume > 0.0f)) return -10000;  // NaN too
  if (sfxVolume >= 1.0f) return 0;         // a hand-edited value above 1 is full volume, not more
  return static_cast<int>(std::lround(sfxVolume * 10000.0f - 10000.0f));
}

namespace {

// The mixer volume (0..128) of a level in hundredths of a decibel.
int mixerVolumeOfLevel(int levelMb) {
  if (levelMb <= -10000) return 0;
  if (levelMb >= 0) return 128;
  return static_cast<int>(std::lround(128.0 * std::pow(10.0, levelMb / 2000.0)));
}

}  // namespace

int effectMixerVolume(float sfxVolume) { return mixerVolumeOfLevel(effectLevelMb(sfxVolume)); }

void releaseSounds() {
  Sounds& s = sounds();
  std::lock_guard<std::mutex> g(s.lock);
  for (Slot& slot : s.slots) slot = Slot{};
  audio::audio().freeSamples();
}

namespace {
// A line whose text the text base does not hold (the sounds loaded without
// the game's texts, as the tests load them) is logged in English (the words
// of data/lang/ENG.txt), not as its key.
std::wstring soundLogText(std::string_view key, std::wstring_view english) {
  const wchar_t* text = textBase().findText(key);
  return text ? std::wstring(text) : std::wstring(english);
}
}  // namespace

void loadSounds() {
  releaseSounds();
  audio::Audio& a = audio::audio();
  if (!a.open()) {
    // No sound device (a server, a machine without speakers): the game runs silent.
    logLine(soundLogText("error_initializing_directsound._exiting.",
                         L"Error: the sound device cannot be opened; the game runs without sound."));
    logLine(soundLogText("error_while_setting_primary_buffer_for_sound._exiting.",
                         L"Error: the sound output format cannot be set; the game runs without sound."));
    return;
  }
  Sounds& s = sounds();
  std::lock_guard<std::mutex> g(s.lock);
  for (size_t i = 0; i < kSoundEffects.size(); ++i) {
    const SoundEffectInfo& info = kSoundEffects[i];
    const int sample = a.loadSample(format(L"data\\sound\\%hs", info.file));
    if (sample < 0) {
      logLine(format("Error while loading %hs!", info.file));
      continue;
    }
    Slot& slot = s.slots[i];
    slot.firstChannel = a.reserveChannels(info.buffers);
    if (slot.firstChannel < 0) continue;
    slot.sample = sample;
    slot.voices = info.buffers;
    slot.started.assign(static_cast<size_t>(info.buffers), 0);
  }
}

namespace {

void playEffectAt(int effect, int mixerVolume);

}  // namespace

void playSoundEffect(int effect) {
  if (effect < 0 || effect >= kSoundCount) return;
  playEffectAt(effect, effectMixerVolume(settings().sfxVolume));
}

bool playSoundEffectFile(std::wstring_view file, int levelMb) {
  const size_t slash = file.find_last_of(L"\\/");
  const std::wstring_view name = slash == std::wstring_view::npos ? file : file.substr(slash + 1);
  for (size_t i = 0; i < kSoundEffects.size(); ++i) {
    const std::string_view known = kSoundEffects[i].file;
    const bool same = known.size() == name.size() &&
                      std::equal(known.begin(), known.end(), name.begin(), [](char a, wchar_t b) {
                        return std::towlower(static_cast<unsigned char>(a)) == std::towlower(b);
                      });
    if (!same) continue;
    playEffectAt(static_cast<int>(i), mixerVolumeOfLevel(levelMb));
    return true;
  }
  return false;
}

namespace {

void playEffectAt(int effect, int mixerVolume) {
  Sounds& s = sounds();
  std::lock_guard<std::mutex> g(s.lock);
  Slot& slot = s.slots[static_cast<size_t>(effect)];
  if (slot.sample < 0) return;
  audio::Audio& a = audio::audio();
  // A free voice, else the one that started earliest (no random draw: sounds
  // never move the game's dice).
  int voice = -1;
  for (int v = 0; v < slot.voices && voice < 0; ++v)
    if (!a.isPlaying(slot.firstChannel + v)) voice = v;
  if (voice < 0) {
    voice = static_cast<int>(std::min_element(slot.started.begin(), slot.started.end()) - slot.started.begin());
    a.stop(slot.firstChannel + voice);
  }
  slot.started[static_cast<size_t>(voice)] = ++s.plays;
  a.play(slot.firstChannel + voice, slot.sample, mixerVolume);
}

}  // namespace

void stopSoundEffect(int effect) {
  if (effect < 0 || effect >= kSoundCount) return;
  Sounds& s = sounds();
  std::lock_guard<std::mutex> g(s.lock);
  const Slot& slot = s.slots[static_cast<size_t>(effect)];
  if (slot.sample < 0) return;
  for (int v = 0; v < slot.voices; ++v) audio::audio().stop(slot.firstChannel + v);
}

// Stopped voices start from the beginning at their next play.
void rewindSoundEffect(int effect) { stopSoundEffect(effect); }

void playGuiEventSound(int event, int, const void* control) {
  if (!control) return;
  int effect = -1;
  switch (event) {
    case 0x101: effect = kSoundButtonClick; break;
    case 0x201: effect = kSoundComboboxChanged; break;
    case 0x301: effect = kSoundRadiobuttonChanged; break;
    case 0x401: effect = kSoundCheckboxChanged; break;
    case 0x501: effect = kSoundSliderChanged; break;
    case 0x601: effect = kSoundEditboxString; break;
    case 0x602: effect = kSoundEditboxChanged; break;
    case 0x701: effect = kSoundListboxDoubleClick; break;
    case 0x702: effect = kSoundListboxSelection; break;
    default: return;
  }
  playSoundEffect(effect);
}

}  // namespace vsk
