#pragma once
// A land attack: the defending unit, its hex and up to six attacking land
// units, each in the slot of the hex direction it attacks from (0 north,
// 1 north-east, 2 south-east, 3 south, 4 south-west, 5 north-west). The plan
// does not own the units it points to.
//
// The factors are pure queries of the plan, the map and the rules. Each
// reads the rules block of the country it names: the defender's country for
// the defence side, the first attacker's (the unit of the lowest occupied
// slot) for the attack side. resolveLandBattle fights the battle
// (units/land_combat.cpp).

class cUnit;
class cJednostka;
class cCountry;
struct sComposition;
struct sCombatResultInfo;

struct sAttackPlan {
  static constexpr int kSlots = 6;
  static constexpr int kMaxNeighbours = 8;

  // A land unit, or an air unit standing on a land hex.
  cUnit* defender = nullptr;
  int targetX = -1;
  int targetY = -1;
  cJednostka* attackers[kSlots] = {};

  // --- slots ------------------------------------------------------------------
  // Puts the unit into slot `direction` (0..5), replacing what was there; a
  // direction outside 0..5 changes nothing.
  void setAttacker(int direction, cJednostka* unit);
  void clearSlot(int direction);
  // Empties the first slot that holds the unit.
  void removeAttacker(const cUnit* unit);
  bool hasAttacker(const cUnit* unit) const;
  int countAttackers() const;
  // The unit of the lowest occupied slot, and its country; null without one.
  cJednostka* getFirstAttacker() const;
  cCountry* getAttackerCountry() const;
  // Adds every attacker's composition to `attackers` and copies the
  // defender's into `defenderOut` when there is a defender; the caller clears
  // both first.
  void collectCompositions(sComposition& attackers, sComposition& defenderOut) const;
  // Drops every reference to a unit that leaves the game; true when the
  // defender itself was dropped (the plan then has no target).
  bool forgetUnit(const void* unit);
  // The defender as a land or air unit; null without one.
  cJednostka* getDefendingUnit() const;
  bool isAirDefender() const;

  // --- factors ------------------------------------------------------------------
  float getTerrainFactor() const;
  float getCityFactor() const;
  float getFortFactor() const;
  float getWeatherFactor() const;          // the defender's side
  float getAttackerWeatherFactor() const;  // averaged over the attackers
  float getRiverFactor() const;
  float getArmorFactor() const;
  int countSupportDirections() const;
  float getDirectionFactor() const;
  bool hasArmorAgainstCity() const;
  float getArmoredCityFactor() const;
  // The units on the 3 x 3 block of cells around the defender's hex whose
  // country is allied with the defender's (at most kMaxNeighbours); the
  // answer is their number.
  int collectAlliedNeighbours(cJednostka* out[kMaxNeighbours]) const;
  float getAllianceBonus() const;
  // Effective combat values of the attackers of types 0..5, summed by pairs.
  float getAttackStrength() const;
  float getAttackStrengthWithArmor() const;
  float getAttackModifiers() const;
  float getDefenceModifiers() const;
  float getDefenceStrength() const;
  // The odds column 1..7 shown before the battle.
  int computeCrtColumn() const;

  // --- battle -------------------------------------------------------------------
  void rollCommanderExperience() const;
  void awardCombatExperience() const;
  // Fights the battle and fills `result`. False (nothing resolved) without a
  // defender or without an attacker. Slots of destroyed attackers and the
  // defender of a destroyed, overrun or surrendered defender become null.
  bool resolveLandBattle(sCombatResultInfo& result);
};

// The defender's trench factor (1 for an air defender or no defender).
float getTrenchFactor(const sAttackPlan& plan);
// The defender's country "LandCombatAttackerModifiers/ArmoredCityModifier".
float getArmoredCityModifier(const sAttackPlan& plan);
// Whether the defender is armoured (type 4 or 5).
bool isArmoredUnit(const sAttackPlan& plan);
// The defence value: an air defender's country rule for air units attacked
// by land units, a land defender's effective combat value.
float getDefenderStrengthFactor(const sAttackPlan& plan);
