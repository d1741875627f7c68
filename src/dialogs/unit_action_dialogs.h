#pragma once
// The unit panel's three dialogs for the selected unit: how much of a land or
// air unit splits off (and the new unit's name), the type a unit is upgraded
// to, and how many replacement points the country buys for it. Each takes the
// unit (not owned; null is a fatal error) and, after the push, the panel as
// its owner: OK and Cancel go on to the owner's toolkit dialog as user events
// of the clicked control, then the dialog pops itself.
#include "dialogs/dialog.h"
#include "framework/random.h"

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

  // The strength field for the slider's percentage and OK's tooltip (the
  // split cost).
  void updateSplitPreview();
  // The slider's range. A unit too weak to split (or one without a maximum
  // strength) gets the minimum alone, and OK stays disabled.
  int minimumPercent() const { return minimum_; }
  int maximumPercent() const { return maximum_; }
  bool canSplit() const { return splittable_; }
  // The strength points an air unit of that maximum strength gives away at
  // `percent`, rounded to the nearest point (computed in double).
  static int airSplitAmount(float maxStrength, int percent);

 private:
  // The name of the number: the box offers one the screen draws (the player
  // keeps it or types his own, and the split gives the new unit what the box
  // then holds); a box left empty gets one the game's generator numbers.
  std::wstring newUnitName(int number) const;

  cJednostka* unit_;  // not owned
  vsk::ScreenRandom random_;
  int minimum_ = 0;
  int maximum_ = 0;
  bool splittable_ = false;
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

  // The strength after, the cost and the PP fields for the slider's points.
  void updateReplacementPreview();
  // PP per replacement point (a land point is one per cent of strength, an
  // air point one strength point), fixed at opening; the most points the
  // slider offers.
  float pricePerPoint() const { return price_; }
  int maximumPoints() const { return cap_; }

 private:
  void buy(int points);

  cJednostka* unit_;    // not owned
  cCountry* country_;   // the unit's country, not owned; may be null
  float price_ = 0.0f;
  int cap_ = 0;
};
