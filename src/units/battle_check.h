#pragma once
// The check of land battles against the units, battle after battle (for
// vsk-sim's --check-battles and the whole-game tests): installed as the
// game's land-battle probe, it reads each unit's combat value before the
// battle and after it, and the odds the attack panel shows for the plan,
// and compares them with what the battle's record and texts say:
//  - each unit's loss is the fall of its combat value (its whole value when
//    it is destroyed), the attackers' total is the sum of their falls, the
//    defender's total its fall;
//  - on each side strength x factors = effective, in the record and in the
//    figures as printed (rounded as printed, the product's bounds hold the
//    printed effective figure);
//  - the ratio and the column are the panel's for that plan, and the
//    printed ratio lies within the printed effective figures' quotient.
// With the game's texts loaded it also finds each printed line in the box's
// texts and in the two Events reports.
#include <string>
#include <vector>

#include "units/unit_host.h"

class cLandBattleCheck : public cLandBattleProbe {
 public:
  void battleBegins(const sAttackPlan& plan) override;
  void battleEnded(const sAttackPlan& plan, const sCombatResultInfo& result) override;

  int battles = 0;
  // Battles whose column the hundredths of the ratio decided (the ratio just
  // below a whole number, printed as the whole number).
  int columnsFromRoundedRatio = 0;
  int overruns = 0, surrenders = 0, destroyed = 0;
  // Every difference found, one line each (at most the first 50 kept).
  std::vector<std::string> faults;
  int faultCount = 0;

 private:
  struct Before {
    int id = -1, kind = 0;
    float value = 0.0f;
  };
  void fault(const std::string& what);
  std::vector<Before> before_;
  float shownRatio_ = 0.0f;
  int column_ = 0;
  bool roundedColumn_ = false;
};
