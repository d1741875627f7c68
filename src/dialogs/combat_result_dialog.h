#pragma once
// The two reports that end a combat and the convoys of an impulse. Both only
// show what they were given and change nothing in the game.
#include "dialogs/dialog.h"

struct sCombatResultInfo;
struct sConvoyResult;
class cCountry;

// One combat: title by kind, both sides' flags and texts, the outcome icons
// and a countdown after which it closes itself. Space or 920 pauses and
// resumes the countdown; Enter, Esc or 921 close at once. A negative delay
// waits for a click and never runs out; so does a report whose text runs
// past its box (sized for an ordinary report, spare empty lines dropped),
// which the player reads by scrolling. A report that waits
// shows no 920, and Space does nothing there. The countdown's line reads
// right from the first frame.
//
// The report of the player's own action (`playersOwn`) starts its countdown
// only once the box has faded in, and holds it while the pointer rests on
// the box; when it closes, the map takes no click for a moment, so that a
// click meant for the box never lands there. A computer's report counts down
// from its first frame, whatever the pointer does: its turn waits on it.
class cDialogWynikuWalki : public cDialog {
 public:
  static constexpr int kId = 900;
  static constexpr int kPause = 920;
  static constexpr int kClose = 921;
  static constexpr int kCountdownText = 919;
  static constexpr int kCombatTitle = 902;
  static constexpr int kCombatAttackerFrame = 903, kCombatAttackerFlag = 904, kCombatAttackerMemo = 908;
  static constexpr int kCombatDefenderFrame = 911, kCombatDefenderFlag = 912, kCombatDefenderMemo = 916;
  // The result icons, shown for the outcomes that happened.
  static constexpr int kIconAttackerDestroyed = 922, kIconDefenderDestroyed = 923, kIconDefenderSurrendered = 924;
  static constexpr int kIconDefenderRetreated = 925, kIconCityHit = 926, kIconPortHit = 927, kIconNavalUnitsHit = 928;
  // After its close the map takes no click for this long (seconds).
  static constexpr double kMapClicksHeldAfterClose = 0.5;
  // Longest wait for the fade-in before the countdown starts regardless.
  static constexpr float kLongestFadeIn = 1.5f;
  // `delayMs` in milliseconds; the result is copied, not kept.
  cDialogWynikuWalki(const sCombatResultInfo& result, float delayMs, bool playersOwn = false);
  ~cDialogWynikuWalki() override;
  void tickCountdown(float elapsed) override;
  void onCountdownTick(float elapsed) override;
  void render(float elapsed) override;
  void onKey(unsigned vk, bool down, bool alt) override;
  void onGUIEvent(int event, int controlId, void* control) override;
  void togglePause();
  bool paused() const { return !countdownRunning(); }
  bool waitsForClick() const;
  // The title key of a combat kind.
  static const char* titleKey(int kind);

 private:
  void showCountdown();
  bool pointerOnBox();

  const bool playersOwn_;
  bool drawn_ = false;     // drawn once: its colours have begun to blend
  bool shown_ = false;     // faded in (or waited for long enough)
  float fadingFor_ = 0.0f;  // seconds of frames spent fading in
};

// The convoy results of one country for the impulse just ended, with the
// details of the selected row. The results must outlive the dialog.
class cDialogWynikuKonwojow : public cDialog {
 public:
  static constexpr int kId = 960;
  static constexpr int kConvoyTitle = 962, kConvoyFlag = 963, kConvoyListLabel = 964, kConvoyDetailsLabel = 966;
  static constexpr int kList = 965;
  static constexpr int kDetails = 967;
  static constexpr int kExit = 968;
  cDialogWynikuKonwojow(const cCountry& country, const std::vector<sConvoyResult>& results);
  void onKey(unsigned vk, bool down, bool alt) override;
  void onGUIEvent(int event, int controlId, void* control) override;
  const cCountry& country;

 private:
  void showSelectedDetails();
};
