#pragma once
#include <string>
#include <vector>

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

// One factor of a side of the odds: what it multiplies the side's strength
// by. A factor on some units alone (armour against a city on the armoured
// attackers) has its value on them in `onUnits`; `value` is what it makes of
// the whole side. Each kind is one rule, and has one name on every screen
// (oddsFactorNames).
struct sOddsFactor {
  enum Kind {
    kEffectiveness,
    kArmour,              // no armour among the attackers of an armoured defender
    kAttackOnAircraft,    // land units attacking an air unit on the ground
    kDirections,
    kWeather,
    kFortification,
    kRiver,
    kArmourAgainstCity,
    kOnTheGround,
    kTerrain,
    kCity,
    kTrenches,
    kKinds
  };
  Kind kind;
  float value = 1.0f;
  float onUnits = 1.0f;
};

// The text keys of a factor's name: in the battle report ("terrain %s") and
// on the attack panel ("Terrain").
struct sOddsFactorNames {
  const char* report;
  const char* panel;
};
const sOddsFactorNames& oddsFactorNames(sOddsFactor::Kind kind);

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
  // effective value; an air unit on the ground its country's rule value,
  // whatever its combat value) before the factors.
  float defenderValue = 0.0f;
  float defenceValue = 0.0f;
  bool airDefender = false;
  float terrain = 1.0f, city = 1.0f, defenderWeather = 1.0f, trench = 1.0f;
  // attack = (pairs, the armour pair x armouredCity) x armour x direction x
  // attacker weather x fortification x river; defence = defence value x
  // terrain x city x defender weather x trench (0 counts as 0.001).
  float attack = 0.0f;
  float defence = 0.001f;
  // attack / defence, and the same in hundredths as every screen prints it;
  // the column and the overrun are read from the printed figure, so that
  // "7.99 : 1" fights at column 7 and "8.00 : 1" overruns.
  float ratio = 0.0f;
  float shownRatio = 0.0f;
  int column = 1;        // 1..7
  bool weaker = false;   // below 1:1: column 1, the defender loses nothing
  bool overrun = false;  // 8:1 and above: the defender is destroyed, column 7

  // The factors of each side in the order the screens list them; each
  // side's strength (attackValue, defenderValue) times the product of its
  // factors is its effective figure (attack, defence). A side without a
  // strength has none.
  std::vector<sOddsFactor> attackFactors() const;
  std::vector<sOddsFactor> defenceFactors() const;
  // The product of each side's factors: strength x modifiers = effective.
  float attackModifiers() const;
  float defenceModifiers() const;
  // The attackers' effectiveness, weighted by combat value; the defender's
  // (1 for an air defender, whose value on the ground replaces it).
  float attackEffectiveness() const;
  float defenceEffectiveness() const;
  // What armour against a city makes of the whole attack: the pairs with
  // the armour pair cut, over the pairs (1 without armour against a city).
  float armouredCityShare() const;
  // An air defender's defence value over its combat value (1 otherwise).
  float onTheGround() const;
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
  // The names of the armoured attackers, joined by ", ".
  std::wstring armouredAttackerNames() const;
  // The units on the 3 x 3 block of cells around the defender's hex whose
  // country is allied with the defender's (at most kMaxNeighbours); the
  // answer is their number.
  int collectAlliedNeighbours(cJednostka* out[kMaxNeighbours]) const;
  // The neighbours' support: reported beside the odds, never counted.
  // `writeLog` writes its log lines (the battle's alone).
  float getAllianceBonus(bool writeLog = false) const;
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

// A factor as the screens print it, a per cent: whole per cents, tenths
// below 10 % ("136%", "2.0%").
std::wstring factorPercentText(float factor);

// The defender's trench factor (1 for an air defender or no defender).
float getTrenchFactor(const sAttackPlan& plan);
// The defence value: an air defender's country rule for air units attacked
// by land units, a land defender's effective combat value.
float getDefenderStrengthFactor(const sAttackPlan& plan);
