#pragma once
// The unit panel's three dialogs for the selected unit: how much of a land or
// air unit splits off (and the new unit's name), the type a unit is upgraded
// to, and how many replacement points the country buys for it. Each takes the
// unit (not owned; null is a fatal error) and, after the push, the panel as
// its owner: OK and Cancel go on to the owner's toolkit dialog as user events
// of the clicked control, then the dialog pops itself.
#include <string>

#include "dialogs/dialog.h"
#include "game/split_rules.h"

class cCountry;
class cJednostka;
class cUnit;

class cDialogUnitSplit : public cDialog {
 public:
  static constexpr int kId = 1090;
  static constexpr int kTitle = 1092;
  static constexpr int kStrength = 1094;
  static constexpr int kName = 1096;
  static constexpr int kSlider = 1097;
  static constexpr int kMax = 1098;
  static constexpr int kOk = 1099;
  static constexpr int kCancel = 1100;
  // The percentage as a fraction, the single-precision value of 0.01.
  static constexpr double kPercent = 0.0099999998;

  explicit cDialogUnitSplit(cJednostka* unit);
  void onGUIEvent(int event, int controlId, void* control) override;
  void onKey(unsigned vk, bool down, bool alt) override;

  // The strength field for the slider's percentage, and OK from the split's
  // test with the order the dialog holds: greyed with the reason as its
  // tooltip, or enabled with the split's cost.
  void updateSplitPreview();
  // The slider's range (split_rules::percentRange). A unit too weak to
  // split (or one without a maximum strength) gets the minimum alone.
  int minimumPercent() const { return range_.minimum; }
  int maximumPercent() const { return range_.maximum; }
  // The order OK hands the game: the slider's percentage and the name the
  // player typed; the name offered (or a box left empty or blank) is no
  // name of his, and the split numbers the unit as the offer showed.
  sSplitOrder order() const;

 private:
  cJednostka* unit_;  // not owned
  split_rules::sRange range_;
  // The name the box offers: the one the split gives a unit left unnamed.
  std::wstring offered_;
};

class cDialogUpgradu : public cDialog {
 public:
  static constexpr int kId = 59;
  static constexpr int kOk = 60;
  static constexpr int kCancel = 61;
  static constexpr int kList = 62;
  static constexpr int kTitle = 63;

  explicit cDialogUpgradu(cUnit* unit);
  void onGUIEvent(int event, int controlId, void* control) override;
  void onKey(unsigned vk, bool down, bool alt) override;

  // OK is enabled exactly while a row (a target type) is selected.
  void updateUpgradeButton();

 private:
  cUnit* unit_;  // not owned
};

class cDialogUzupelnien : public cDialog {
 public:
  static constexpr int kId = 840;
  static constexpr int kTitle = 842;
  static constexpr int kStrength = 844;
  static constexpr int kCost = 846;
  static constexpr int kAvailable = 848;
  static constexpr int kSlider = 849;
  static constexpr int kMax = 850;
  static constexpr int kOk = 851;
  static constexpr int kCancel = 852;

  explicit cDialogUzupelnien(cJednostka* unit);
  void onGUIEvent(int event, int controlId, void* control) override;
  void onKey(unsigned vk, bool down, bool alt) override;

  // The strength after, the cost and the PP fields for the slider's points,
  // and Buy: greyed with the purchase's reason where it is refused.
  void updateReplacementPreview();
  // PP per replacement point (a land point is one per cent of strength, an
  // air point one strength point), fixed at opening; the most points the
  // slider offers.
  float pricePerPoint() const { return price_; }
  int maximumPoints() const { return cap_; }

 private:
  void buy(int points);
  void refreshBuy(int points);

  cJednostka* unit_;    // not owned
  cCountry* country_;   // the unit's country, not owned; may be null
  float price_ = 0.0f;
  int cap_ = 0;
};
