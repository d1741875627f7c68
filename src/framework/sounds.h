#pragma once
// Sound effects: the 28 WAV effects of "data\sound", loaded once at start-up,
// each with the number of copies that may sound at once, and the UI sound of
// every GUI event. Without a sound device the game runs silent.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vsk {

// The effects in the order of their table (their numbers for playSound).
enum SoundEffect : int {
  kSoundAirStrike, kSoundAirToAirCombat, kSoundButtonClick, kSoundCheckboxChanged, kSoundComboboxChanged,
  kSoundEditboxChanged, kSoundEditboxString, kSoundInfantryMarching, kSoundItemClick, kSoundLandCombat,
  kSoundListboxDoubleClick, kSoundListboxSelection, kSoundNuclearAttack, kSoundPlaneFlying,
  kSoundRadiobuttonChanged, kSoundScrolling, kSoundShoreBombardment, kSoundSliderChanged,
  kSoundStrategicBombardment, kSoundTankRolling, kSoundTruckDriving, kSoundDrumRoll, kSoundNavalGun,
  kSoundAirRecon, kSoundStrategicDeployLand, kSoundParadrop, kSoundInvasion, kSoundBuying,
  kSoundCount
};

struct SoundEffectInfo {
  const char* file;  // in data\sound
  int buffers;       // copies that may sound at once
};
extern const std::array<SoundEffectInfo, kSoundCount> kSoundEffects;

// Opens the sound device and loads every effect of the table. A device that
// cannot open logs the two error keys and leaves the game silent; a missing
// file logs "Error while loading NAME!" and silences only its effect.
void loadSounds();
// Plays an effect at the "Audio/SFXVolume" level; a voice that is busy on
// every copy restarts the one that started earliest. Nothing for a slot that
// did not load or a number outside the table.
void playSoundEffect(int effect);
// Plays an effect named by its file ("data\sound\Buying.wav": the name
// after the last '\' or '/', in any case) at a level in hundredths of a
// decibel (0 full, -10000 silent). False for a file outside the table, which
// plays nothing: every sound the game plays is loaded at start-up.
bool playSoundEffectFile(std::wstring_view file, int levelMb);
void stopSoundEffect(int effect);
void rewindSoundEffect(int effect);
// Forgets every effect (the end of the program; tests).
void releaseSounds();

// The mixer volume (0..128) of an "Audio/SFXVolume" setting: the level in
// hundredths of a decibel is the setting x 10000 - 10000, clamped to -10000..0.
int effectMixerVolume(float sfxVolume);
int effectLevelMb(float sfxVolume);

// The UI sound of a GUI event (event code, control id, the control): none
// without a control or for an event without a sound (the tab change).
void playGuiEventSound(int event, int controlId, const void* control);

}  // namespace vsk
