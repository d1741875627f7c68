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

// The odds of a plan as the battle fights them, with every term that makes
// them: the attack panel shows these figures, the computer plans with their
// column and the battle fights at it. The neighbours' support of the
// defender is not among them (it does not enter the defence).
struct sAttackOdds {
  // The attackers of types 0..5: combat values, and effective values (combat
  // value x effectiveness) summed by pairs of types (0 and 1, 2 and 3, 4 and 5).
  float attackValue = 0.0f;
  float pairs[3] = {0.0f, 0.0f, 0.0f};
  float armour = 1.0f, direction = 1.0f, attackerWeather = 1.0f, fort = 1.0f, river = 1.0f;
  bool armourAgainstCity = false;
  float armouredCity = 1.0f;  // multiplies the armour pair alone
  // The defender: its combat value, and its defence value (a land unit's
  // effective value, an air unit's rule value) before the factors.
  float defenderValue = 0.0f;
  float defenceValue = 0.0f;
  float terrain = 1.0f, city = 1.0f, defenderWeather = 1.0f, trench = 1.0f;
  // attack = (pairs, the armour pair x armouredCity) x armour x direction x
  // attacker weather x fortification x river; defence = defence value x
  // terrain x city x defender weather x trench (0 counts as 0.001).
  float attack = 0.0f;
  float defence = 0.001f;
  float ratio = 0.0f;
  int column = 1;        // 1..7
  bool weaker = false;   // below 1:1: column 1, the defender loses nothing
  bool overrun = false;  // 8:1 and above: the defender is destroyed, column 7

  // The attack strength before the factors: the pairs, the armour pair x
  // armouredCity.
  float attackStrength() const;
  // The factors of each side as one figure, the attackers' and the
  // defender's effectiveness included: strength x modifiers = effective.
  float attackModifiers() const;
  float defenceModifiers() const;
  // The attackers' effectiveness, weighted by combat value; the defender's.
  float attackEffectiveness() const;
  float defenceEffectiveness() const;
};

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
  // The odds of the plan, from which the attack panel, the computer and the
  // battle all take theirs. `writeLog` writes the odds' log lines (the
  // battle's own odds alone; the panel and the computer ask silently).
  sAttackOdds weighOdds(bool writeLog = false) const;
  // The odds column 1..7: weighOdds().column.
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
