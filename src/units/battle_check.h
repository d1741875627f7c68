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
// texts and in the two Events reports, with a surrender, a retreat and each
// unit destroyed said in words.
//
// It checks the strikes too (a land unit, a city, a port or a sea zone
// struck from the air or by a carrier's planes, a shore bombardment): with
// the texts loaded, each report the strike kept gives the striker's loss as
// the fall of its strength (or hit points) and the target's as the fall of
// its combat value, production points or hit points, and says so of a unit
// destroyed; the box's lines give the same.
#include <cstddef>
#include <string>
#include <vector>

#include "units/unit_host.h"

struct sLandBattleRecord;
struct sReport;

class cLandBattleCheck : public cLandBattleProbe {
 public:
  void battleBegins(const sAttackPlan& plan) override;
  void battleEnded(const sAttackPlan& plan, const sCombatResultInfo& result) override;
  void strikeBegins(cUnit& attacker, int x, int y) override;
  void strikeEnded(const sCombatResultInfo& result) override;

  int battles = 0;
  int retreats = 0;
  // The strikes checked, and of them those with a part on a land unit, on a
  // city, on a port or a sea zone (a strike on a port city's hex counts in
  // each), the shore bombardments; the strikers and the units struck
  // destroyed.
  int strikes = 0, unitStrikes = 0, cityStrikes = 0, shipStrikes = 0, shoreBombardments = 0;
  int strikersDestroyed = 0, struckDestroyed = 0;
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
  // What a strike found as it started.
  struct Ship {
    int id = -1, hp = 0, countryId = 0;
    std::wstring name, typeName, fleetName;
  };
  struct Strike {
    int depth = 0;
    int attackerId = -1, attackerKind = 0, attackerCountry = 0;
    bool attackerShip = false;
    std::wstring attackerName;
    float attackerValue = 0.0f;
    int targetId = -1, targetCountry = 0;
    std::wstring targetName;
    float targetValue = 0.0f;
    std::wstring cityName;
    int cityX = -1, cityY = -1, cityController = 0;
    float cityPoints = 0.0f;
    std::vector<Ship> ships;
    std::size_t reports = 0;
  };
  void fault(const std::string& what);
  void checkStrike(const sCombatResultInfo& result);
  // What a strike did, as checkStrike found it, for its texts' check.
  struct StrikeOutcome {
    std::vector<const sReport*> made;  // the reports the strike kept
    bool shore = false, unitStruck = false, cityStruck = false, shipsStruck = false, airFight = false;
    bool strikerDestroyed = false, targetDestroyed = false;
    float strikerLeft = 0.0f, targetNow = 0.0f;
  };
  void checkStrikeTexts(const sCombatResultInfo& result, const StrikeOutcome& o);
  // The parts of battleEnded's check; the losses' is false when the record
  // has not one defender, which the others need.
  bool checkBattleLosses(const sCombatResultInfo& result, bool surrendered);
  void checkBattleFigures(const sLandBattleRecord& r);
  void checkBattleTexts(const sCombatResultInfo& result, bool surrendered);
  std::vector<Before> before_;
  Strike strike_;
  bool inStrikeCheck_ = false;
  float shownRatio_ = 0.0f;
  int column_ = 0;
  bool roundedColumn_ = false;
};
