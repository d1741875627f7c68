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
// shows no 920, and Space does nothing there.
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
  // `delayMs` in milliseconds; the result is copied, not kept.
  cDialogWynikuWalki(const sCombatResultInfo& result, float delayMs);
  void onCountdownTick(float elapsed) override;
  void onKey(unsigned vk, bool down, bool alt) override;
  void onGUIEvent(int event, int controlId, void* control) override;
  void togglePause();
  bool paused() const { return !countdownRunning(); }
  bool waitsForClick() const;
  // The title key of a combat kind.
  static const char* titleKey(int kind);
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
