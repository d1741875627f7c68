#pragma once
// The fifteen delays the user chooses (milliseconds): the table that ties each
// to its key in "Settings.ini", its label text and its settings-dialog
// control, and the current values. A value above 0 is a wait or display time;
// 0 is "immediately" for the hint and "don't show" for the two combat
// results; below 0 means waiting for a click. The worker thread reads the
// values while the main thread writes them: each is one atomic float.
#include <atomic>
#include <string>

class cIniFile;
class cTextBase;

struct sDelaySetting {
  const char* iniKey;   // "Delay/ControlHint"
  const char* textKey;  // "delay_control_hint"
  int controlId;        // the slider; id - 2 is the label, id - 1 the value text
};

enum eDelay {
  kDelayControlHint,
  kDelayAICombatResult,
  kDelayHumanCombatResult,
  kDelayHumanDeployAfter,
  kDelayHumanReconAfter,
  kDelayAIMoveBefore,
  kDelayAIMoveBetween,
  kDelayAIMoveAfter,
  kDelayAICombatBefore,
  kDelayAICombatAfter,
  kDelayAIDeployBefore,
  kDelayAIDeployAfter,
  kDelayAIReplacementBefore,
  kDelayAIReplacementAfter,
  kDelayHumanMoveBetween,
  kDelayCount
};

extern const sDelaySetting delaySettings[kDelayCount];
// The current values in milliseconds (1000 until the settings are read).
extern std::atomic<float> delayValues[kDelayCount];

float getDelay(int index);  // 0 for an index outside the table
void setDelay(int index, float milliseconds);

// Fills every value from the settings store: getInteger(key, 1000), held to
// the slider's range in milliseconds with a warning.
void loadDelayValues(cIniFile& settings);

// The settings dialog's slider: whole seconds from delaySliderMin (-1 for the
// two combat results, else 0) to 20; the value / 1000 cut to a whole number.
int delaySliderMin(int index);
constexpr int kDelaySliderMax = 20;
int delaySliderValue(float milliseconds);
// A slider change: stores slider * 1000 and writes it to the settings store.
void setDelayFromSlider(int index, int slider, cIniFile& settings);

// The value's label: "pref_delay_%.1f" as a format for the seconds,
// "pref_delay_wait_for_click" below 0, and at 0 "pref_delay_immediately"
// (the hint) or "pref_delay_dont_show" (the combat results).
std::wstring delayValueText(int index, float milliseconds, cTextBase& texts);
std::wstring delayValueText(int index, float milliseconds);
