/*
 * Holds the current delays and moves them between the settings store, the slider and the label
 * text. loadDelayValues reads each key, corrects what it cannot use and stores the result through
 * setDelay; setDelayFromSlider changes both the value in memory and the store. Table, values and
 * functions share one index, the eDelay number, and values are milliseconds while the slider
 * counts whole seconds.
 */
#include "core/delays.h"

#include "core/fatal.h"
#include "core/format.h"
#include "core/ini.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/textbase.h"

// The rows must stand in the order of eDelay, since the enum value is the row index; a row out of
// place would tie a delay to another one's key and control.
const sDelaySetting delaySettings[kDelayCount] = {
    {"Delay/ControlHint", "delay_control_hint", 164},
    {"Delay/AICombatResult", "delay_ai_combat_result", 167},
    {"Delay/HumanCombatResult", "delay_human_combat_result", 170},
    {"Delay/HumanDeployAfter", "delay_human_deploy_after", 173},
    {"Delay/HumanReconAfter", "delay_human_recon_after", 176},
    {"Delay/AIMoveBefore", "delay_ai_move_before", 118},
    {"Delay/AIMoveBetween", "delay_ai_move_between", 121},
    {"Delay/AIMoveAfter", "delay_ai_move_after", 124},
    {"Delay/AICombatBefore", "delay_ai_combat_before", 127},
    {"Delay/AICombatAfter", "delay_ai_combat_after", 130},
    {"Delay/AIDeployBefore", "delay_ai_deploy_before", 133},
    {"Delay/AIDeployAfter", "delay_ai_deploy_after", 136},
    {"Delay/AIReplacementBefore", "delay_ai_replacement_before", 139},
    {"Delay/AIReplacementAfter", "delay_ai_replacement_after", 142},
    {"Delay/HumanMoveBetween", "delay_human_move_between", 145},
};

// Each element is written out because one left off the list would start at 0, not 1000.
std::atomic<float> delayValues[kDelayCount] = {1000.f, 1000.f, 1000.f, 1000.f, 1000.f, 1000.f, 1000.f, 1000.f,
                                               1000.f, 1000.f, 1000.f, 1000.f, 1000.f, 1000.f, 1000.f};

namespace {
bool inTable(int index) { return index >= 0 && index < kDelayCount; }
}  // namespace

// Relaxed order is enough: each delay is read on its own and announces no other data.
float getDelay(int index) { return inTable(index) ? delayValues[index].load(std::memory_order_relaxed) : 0.f; }

void setDelay(int index, float milliseconds) {
  if (inTable(index)) delayValues[index].store(milliseconds, std::memory_order_relaxed);
}

// Settings.ini is typed by the user: its numbers keep the INI store's lenient
// reading ("1500ms" is 1500). Each delay is held to its slider's range
// (delaySliderMin..delaySliderMax seconds; only the two combat results know
// a negative value, wait for a click), with a line quoting the file's text.
void loadDelayValues(cIniFile& settings) {
  for (int i = 0; i < kDelayCount; ++i) {
    const char* key = delaySettings[i].iniKey;
    int ms = settings.getInteger(key, 1000);
    const int lo = delaySliderMin(i) * 1000, hi = kDelaySliderMax * 1000;
    long long whole = 0;
    if (const std::string text = settings.getStringNarrow(key, "");
        vsk::readWholeInteger(text, whole) != vsk::NumberFault::kNone) {
      // Text after a number ("1e9", "0x10") is no delay the player meant.
      vsk::logFormat(L"WARNING: Settings.ini: %hs = %s is no whole number; using 1000", key,
                     vsk::quotedField(vsk::fromUtf8(text)));
      ms = 1000;
    } else if (ms < lo || ms > hi) {
      // The nearer bound is used: 25000 becomes 20000, and -500 becomes 0 except for the two
      // combat results, whose lower bound is -1000.
      const int used = ms < lo ? lo : hi;
      vsk::logFormat(L"WARNING: Settings.ini: %hs = %s is outside %i..%i; using %i", key,
                               vsk::quotedField(vsk::fromUtf8(settings.getStringNarrow(key, ""))), lo, hi, used);
      ms = used;
    }
    // The correction stays in memory; the settings store keeps the user's text.
    setDelay(i, static_cast<float>(ms));
  }
}

int delaySliderMin(int index) { return (index == kDelayAICombatResult || index == kDelayHumanCombatResult) ? -1 : 0; }

int delaySliderValue(float milliseconds) {
  const float s = milliseconds / 1000.f;
  // Written as a negated test so that NaN, which fails both comparisons, also gives 0; converting
  // it or a value beyond int's range would be undefined.
  if (!(s > -1e9f && s < 1e9f)) return 0;
  return static_cast<int>(s);
}

void setDelayFromSlider(int index, int slider, cIniFile& settings) {
  // setDelay ignores a bad index by itself, but the lookup of iniKey below does not.
  if (!inTable(index)) return;
  setDelay(index, static_cast<float>(slider * 1000));
  settings.setInteger(delaySettings[index].iniKey, slider * 1000);
}

std::wstring delayValueText(int index, float milliseconds, cTextBase& texts) {
  if (milliseconds < 0) return texts.getText("pref_delay_wait_for_click");
  if (milliseconds == 0 && index == kDelayControlHint) return texts.getText("pref_delay_immediately");
  if (milliseconds == 0 && (index == kDelayAICombatResult || index == kDelayHumanCombatResult))
    return texts.getText("pref_delay_dont_show");
  // A zero for the other delays also ends here, as 0.0 seconds. 1500 shows as 1.5, and 1250 as 1.2
  // because format rounds a tie to the even digit.
  return vsk::format(texts.getText("pref_delay_%.1f"), milliseconds / 1000.f);
}

std::wstring delayValueText(int index, float milliseconds) { return delayValueText(index, milliseconds, textBase()); }
