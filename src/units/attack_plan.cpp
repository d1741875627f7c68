/*
 * Holds the attackers and the defender of one battle and turns them into combat odds. Attackers
 * sit in slots numbered by the side of the target hex they strike from; the factor methods read
 * those slots, the defender, the target hex and the rules, and give multipliers. weighOdds gathers
 * these into an sAttackOdds, divides attack by defence and picks a column from 1 to 7. The odds
 * object can then split the same result into named factors, so a new factor has to enter both the
 * product and the lists. Separate methods hand out experience to commanders and units.
 */
#include "units/attack_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "core/fatal.h"
#include "core/format.h"
#include "core/log.h"
#include "core/numbers.h"
#include "framework/random.h"
#include "rules/consts.h"
#include "units/composition.h"
#include "units/land_combat_rules.h"
#include "units/land_common.h"
#include "units/unit.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/country/saved_ranges.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/world_host.h"

namespace lcr = land_combat_rules;
using land_common::rulesOf;

namespace {

bool isArmouredType(int type) { return type == unit_type::kArmouredDivision || type == unit_type::kArmouredCorps; }

// Null without a map or with a target outside it; the factor methods then fall back to a neutral
// 1.
const cHex* targetHex(const sAttackPlan& plan) {
  const cMap* map = currentMap();
  return map && map->isInside(plan.targetX, plan.targetY) ? map->getHex(plan.targetX, plan.targetY) : nullptr;
}

int targetWeather(const sAttackPlan& plan) {
  const cHex* hex = targetHex(plan);
  // Weather 0 makes weatherPenalty return 1, so a missing hex costs nothing.
  return hex ? hex->weather : 0;
}

bool targetHasCity(const sAttackPlan& plan) {
  const cHex* hex = targetHex(plan);
  return hex && hex->city;
}

}  // namespace

// ---------------------------------------------------------------------------
// Slots

void sAttackPlan::setAttacker(int direction, cJednostka* unit) {
  // A direction out of range is ignored without notice. The river and support checks use the slot
  // number as a hex side, so a unit's slot decides which side they test for it.
  if (direction >= 0 && direction < kSlots) attackers[direction] = unit;
}

void sAttackPlan::clearSlot(int direction) { setAttacker(direction, nullptr); }

void sAttackPlan::removeAttacker(const cUnit* unit) {
  if (!unit) return;
  for (cJednostka*& a : attackers)
    if (a == unit) {
      a = nullptr;
      return;
    }
}

bool sAttackPlan::hasAttacker(const cUnit* unit) const {
  if (!unit) return false;
  for (const cJednostka* a : attackers)
    if (a == unit) return true;
  return false;
}

int sAttackPlan::countAttackers() const {
  int n = 0;
  for (const cJednostka* a : attackers) n += a != nullptr;
  return n;
}

// The first unit in slot order, not in order of joining. Its country and rules stand for the whole
// attack in the river, direction and support calculations.
cJednostka* sAttackPlan::getFirstAttacker() const {
  for (cJednostka* a : attackers)
    if (a) return a;
  return nullptr;
}

cCountry* sAttackPlan::getAttackerCountry() const {
  const cJednostka* first = getFirstAttacker();
  return first ? land_common::countryOf(*first) : nullptr;
}

void sAttackPlan::collectCompositions(sComposition& attackersOut, sComposition& defenderOut) const {
  // attackersOut is fed back into each sum, so whatever the caller passes in it counts too;
  // defenderOut is overwritten, or left as it was when there is no land or air defender.
  for (const cJednostka* a : attackers)
    if (a) attackersOut.plus(attackersOut, a->getComposition());
  if (const cJednostka* d = getDefendingUnit()) defenderOut = d->getComposition();
}

// Compares addresses and does not read the unit through the pointer. Unlike removeAttacker it
// clears every matching slot. The result is true only for the defender; forgetting an attacker
// alone gives false.
bool sAttackPlan::forgetUnit(const void* unit) {
  if (!unit) return false;
  for (cJednostka*& a : attackers)
    if (a == unit) a = nullptr;
  if (defender == unit) {
    defender = nullptr;
    return true;
  }
  return false;
}

cJednostka* sAttackPlan::getDefendingUnit() const {
  // The cast below relies on naval units being turned away here, since they are not of the
  // cJednostka type.
  if (!defender || defender->kind == kUnitKindNaval) return nullptr;
  return static_cast<cJednostka*>(defender);
}

bool sAttackPlan::isAirDefender() const { return defender && defender->kind == kUnitKindAir; }

// ---------------------------------------------------------------------------
// Factors

float sAttackPlan::getTerrainFactor() const {
  const cHex* hex = targetHex(*this);
  if (!defender || !hex) return 1.0f;
  return lcr::defenderTerrain(rulesOf(*defender), hex->terrain);
}

float sAttackPlan::getCityFactor() const {
  if (!defender || !targetHasCity(*this)) return 1.0f;
  return lcr::defenderCity(rulesOf(*defender));
}

// Weakens the attack, not the defender's value: a penalty of 10 per level at fort level 3 gives 1
// - 10 x 3 / 100 = 0.7. Aircraft get no help from a fort.
float sAttackPlan::getFortFactor() const {
  const cHex* hex = targetHex(*this);
  if (!defender || isAirDefender() || !hex) return 1.0f;
  return static_cast<float>(1.0 - static_cast<double>(lcr::fortPenaltyPerLevel(rulesOf(*defender))) *
                                      static_cast<double>(hex->fortLevel) / 100.0);
}

// Strengthens the defence of land units only: a rule of 5 with a unit multiplier of 4 gives 1 + 5
// x 4 / 100 = 1.2.
float getTrenchFactor(const sAttackPlan& plan) {
  if (!plan.defender || plan.defender->kind != kUnitKindLand) return 1.0f;
  const auto* land = static_cast<const cJednostkaLadowa*>(plan.defender);
  return static_cast<float>(1.0 + static_cast<double>(lcr::trenchBonusMultiplier(rulesOf(*land))) *
                                      static_cast<double>(land->trenchBonusMultiplier) / 100.0);
}

namespace {

// 1 - (country weight / 100) x (rule / 100) for winter and mud; 1 otherwise.
float weatherPenalty(int weather, const cCountry* weights, const cConsts& rules) {
  double weight = 0, decrease = 0;
  if (weather == 1) {
    // Without a country the weight is 0, which makes the factor 1.
    weight = weights ? weights->winterBattleModifier : 0.0f;
    decrease = lcr::winterBattleDecrease(rules);
  } else if (weather == 2) {
    weight = weights ? weights->mudBattleModifier : 0.0f;
    decrease = lcr::mudBattleDecrease(rules);
  } else {
    return 1.0f;
  }
  // A country weight of 50 with a rule of 40 gives 1 - 0.5 x 0.4 = 0.8.
  return static_cast<float>(1.0 - (weight / 100.0) * (decrease / 100.0));
}

}  // namespace

float sAttackPlan::getWeatherFactor() const {
  if (!defender) return 1.0f;
  return weatherPenalty(targetWeather(*this), land_common::countryOf(*defender), rulesOf(*defender));
}

// The plain average over the attackers, whatever their strength: 0.8 and 1.0 give 0.9. Each unit
// brings its own country's weight, but the rule comes from the first attacker. That first attacker
// also guarantees n is at least 1 in the division.
float sAttackPlan::getAttackerWeatherFactor() const {
  const cJednostka* first = getFirstAttacker();
  if (!first) return 1.0f;
  const int weather = targetWeather(*this);
  const cConsts& rules = rulesOf(*first);
  double sum = 0;
  int n = 0;
  for (const cJednostka* a : attackers) {
    if (!a) continue;
    sum += weatherPenalty(weather, land_common::countryOf(*a), rules);
    ++n;
  }
  return static_cast<float>(sum / n);
}

// The penalty applies only when every attacker strikes across a river; a single dry side lifts it
// for all of them. Without attackers the factor is 0, not 1.
float sAttackPlan::getRiverFactor() const {
  const cJednostka* first = getFirstAttacker();
  if (!first) return 0.0f;
  const cHex* hex = targetHex(*this);
  if (!hex) return 1.0f;
  for (int d = 0; d < kSlots; ++d)
    if (attackers[d] && !hex->hasRiver(d)) return 1.0f;
  return lcr::riverPenalty(rulesOf(*first));
}

// The air defender is tested first because it has a rule of its own, whatever the attackers are.
// Otherwise the rule applies to an armoured defender facing no armoured attacker, and one armoured
// attacker is enough to cancel it.
float sAttackPlan::getArmorFactor() const {
  if (!defender) return 1.0f;
  if (isAirDefender()) return lcr::noPanzersVsPanzersAir(rulesOf(*defender));
  if (!isArmouredType(defender->type)) return 1.0f;
  for (const cJednostka* a : attackers)
    if (a && isArmouredType(a->type)) return 1.0f;
  return lcr::noPanzersVsPanzers(rulesOf(*defender));
}

int sAttackPlan::countSupportDirections() const {
  const cCountry* own = getAttackerCountry();
  const cMap* map = currentMap();
  if (!own || !map) return 0;
  int n = 0;
  for (int d = 0; d < kSlots; ++d) {
    // A filled slot is already counted by countAttackers, so counting it here would give that
    // direction twice.
    if (attackers[d] || !map->hasNeighbour(targetX, targetY, d)) continue;
    const cUnit* u = map->getNeighbour(targetX, targetY, d)->unit;
    // Only land units of another, allied country support; the attacker's own idle neighbours add
    // nothing.
    if (u && u->isLand() && u->countryId != own->id && own->isAlliedWith(u->countryId)) ++n;
  }
  return n;
}

float sAttackPlan::getDirectionFactor() const {
  int n = countAttackers() + countSupportDirections();
  if (n > kSlots) n = kSlots;
  if (n == 0) return 1.0f;
  // Support is counted only when there is an attacker country, so n above 0 means getFirstAttacker
  // is not null here.
  return lcr::directionAttack(rulesOf(*getFirstAttacker()), n);
}

bool sAttackPlan::hasArmorAgainstCity() const {
  if (!targetHasCity(*this)) return false;
  for (const cJednostka* a : attackers)
    if (a && isArmouredType(a->type)) return true;
  return false;
}

float sAttackPlan::getArmoredCityFactor() const {
  float factor = 1.0f;
  if (!targetHasCity(*this)) return factor;
  // With several armoured attackers the rules of the last slot decide, as each one overwrites the
  // factor.
  for (const cJednostka* a : attackers)
    if (a && isArmouredType(a->type)) factor = lcr::armoredCityModifier(rulesOf(*a));
  return factor;
}

std::wstring factorPercentText(float factor) {
  const double percent = static_cast<double>(factor) * 100.0;
  // The switch sits at 9.95 because one decimal would round that to 10.0: 9.94 shows as 9.9%, 9.96
  // as 10%.
  return vsk::format(percent < 9.95 ? "%.1f%%" : "%.0f%%", percent);
}

std::wstring sAttackPlan::armouredAttackerNames() const {
  std::wstring names;
  for (const cJednostka* a : attackers)
    if (a && isArmouredType(a->type)) names += (names.empty() ? L"" : L", ") + a->name;
  return names;
}

// An air defender counts with a fixed value from the rules instead of its strength. No land or air
// defender gives 0, which weighOdds later lifts to a small positive defence.
float getDefenderStrengthFactor(const sAttackPlan& plan) {
  cJednostka* d = plan.getDefendingUnit();
  if (!d) return 0.0f;
  if (d->isAir()) return lcr::airDefenceValue(rulesOf(*d));
  return d->getEffectiveStrengthValue();
}

int sAttackPlan::collectAlliedNeighbours(cJednostka* out[kMaxNeighbours]) const {
  const cMap* map = currentMap();
  const cCountry* own = defender ? land_common::countryOf(*defender) : nullptr;
  if (!map || !own) return 0;
  // The block is centred on the defender's own hex, not on the plan's target coordinates.
  const int x = defender->hexX, y = defender->hexY;
  int n = 0;
  // The 3 x 3 block of the offset grid: two of its cells are not neighbours
  // of the hex and count all the same.
  for (int row = y - 1; row <= y + 1; ++row)
    for (int column = x - 1; column <= x + 1; ++column) {
      if ((column == x && row == y) || !map->isInside(column, row)) continue;
      cUnit* u = map->getHex(column, row)->unit;
      // The capacity test protects the caller's array, and dropping naval units makes the cast
      // below valid.
      if (!u || u->isNaval() || n >= kMaxNeighbours) continue;
      if (u->countryId >= 1 && own->isAlliedWith(u->countryId)) out[n++] = static_cast<cJednostka*>(u);
    }
  return n;
}

// Sums the neighbours' strength times the rule: a rule of 0.1 with neighbours of 5 and 3 gives
// 0.8. weighOdds does not add this to the defence.
float sAttackPlan::getAllianceBonus(bool writeLog) const {
  if (!defender) return 0.0f;
  const float w = lcr::nearbyDefendersValue(rulesOf(*defender));
  if (writeLog) vsk::logFormatted(" Bonus: %f", w);
  cJednostka* neighbours[kMaxNeighbours];
  const int n = collectAlliedNeighbours(neighbours);
  float bonus = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float value = neighbours[i]->getStrengthValue();
    bonus = static_cast<float>(static_cast<double>(bonus) + static_cast<double>(value) * w);
    if (writeLog) vsk::logFormatted(" Sila sojusz: %f Current bonus: %f", value, bonus);
  }
  if (writeLog) vsk::logFormatted(" Total bonus: %f", bonus);
  return bonus;
}

namespace {

// A zero or negative divisor gives the neutral 1, so a side without strength does not spoil a
// product.
float quotientOf(double over, double under) { return under > 0.0 ? static_cast<float>(over / under) : 1.0f; }

// Indexed by sOddsFactor::Kind, so the rows must keep the order of that enum; the assertion below
// checks only their number.
constexpr sOddsFactorNames kOddsFactorNames[] = {
    {"combatresult_factor_effectiveness", "mod_effectiveness"},
    {"combatresult_factor_armour", "mod_armour"},
    {"combatresult_factor_attack_on_aircraft", "mod_attack_on_aircraft"},
    {"combatresult_factor_directions", "mod_directions"},
    {"combatresult_factor_weather", "mod_weather"},
    {"combatresult_factor_fortification", "mod_fortifications"},
    {"combatresult_factor_river", "mod_river"},
    {"combatresult_factor_armour_against_city", "mod_armouredincity"},
    {"combatresult_factor_on_the_ground", "mod_on_the_ground"},
    {"combatresult_factor_terrain", "mod_terrain"},
    {"combatresult_factor_city", "mod_city"},
    {"combatresult_factor_trenches", "mod_entrenchement"},
};
static_assert(std::size(kOddsFactorNames) == sOddsFactor::kKinds, "a name for every kind of factor");

}  // namespace

const sOddsFactorNames& oddsFactorNames(sOddsFactor::Kind kind) {
  return kOddsFactorNames[kind >= 0 && kind < sOddsFactor::kKinds ? kind : sOddsFactor::kEffectiveness];
}

// Effective strength over full strength: 8 out of 10 gives 0.8.
float sAttackOdds::attackEffectiveness() const {
  return quotientOf(static_cast<double>(pairs[0]) + pairs[1] + pairs[2], attackValue);
}

// Spreads the city modifier, which touches only the third pair, over the whole attack. Pairs of 4,
// 4 and 2 with a modifier of 0.5 give (4 + 4 + 1) / 10 = 0.9.
float sAttackOdds::armouredCityShare() const {
  if (!armourAgainstCity) return 1.0f;
  const double pairsSum = static_cast<double>(pairs[0]) + pairs[1] + pairs[2];
  return quotientOf(static_cast<double>(pairs[0]) + pairs[1] + static_cast<double>(pairs[2]) * armouredCity, pairsSum);
}

// This and onTheGround share one quotient: the kind of defender decides which of them carries it,
// and the other stays 1.
float sAttackOdds::defenceEffectiveness() const { return airDefender ? 1.0f : quotientOf(defenceValue, defenderValue); }

float sAttackOdds::onTheGround() const { return airDefender ? quotientOf(defenceValue, defenderValue) : 1.0f; }

// Apart from rounding, attackValue times all these factors gives the attack of weighOdds:
// effectiveness turns full strength into effective strength, and the city share restores the
// modifier on the third pair. An attack without strength has no factors.
std::vector<sOddsFactor> sAttackOdds::attackFactors() const {
  if (attackValue <= 0.0f) return {};
  // The armour factor's rule for an air defender is a rule of its own: an
  // attack on aircraft on the ground, whatever the attackers are.
  std::vector<sOddsFactor> f = {{sOddsFactor::kEffectiveness, attackEffectiveness()},
                                {airDefender ? sOddsFactor::kAttackOnAircraft : sOddsFactor::kArmour, armour},
                                {sOddsFactor::kDirections, direction},
                                {sOddsFactor::kWeather, attackerWeather},
                                {sOddsFactor::kFortification, fort},
                                {sOddsFactor::kRiver, river}};
  if (armourAgainstCity) f.push_back({sOddsFactor::kArmourAgainstCity, armouredCityShare(), armouredCity});
  return f;
}

// The same split for the defence. Trenches are left out for aircraft, whose trench factor is 1
// anyway.
std::vector<sOddsFactor> sAttackOdds::defenceFactors() const {
  if (defenderValue <= 0.0f) return {};
  std::vector<sOddsFactor> f;
  if (airDefender) f.push_back({sOddsFactor::kOnTheGround, onTheGround()});
  else f.push_back({sOddsFactor::kEffectiveness, defenceEffectiveness()});
  f.push_back({sOddsFactor::kTerrain, terrain});
  f.push_back({sOddsFactor::kCity, city});
  f.push_back({sOddsFactor::kWeather, defenderWeather});
  if (!airDefender) f.push_back({sOddsFactor::kTrenches, trench});
  return f;
}

namespace {

float productOf(const std::vector<sOddsFactor>& factors) {
  double product = 1.0;
  for (const sOddsFactor& f : factors) product *= f.value;
  return static_cast<float>(product);
}

}  // namespace

// The guard is needed because the product of an empty list is 1, which would read as an unmodified
// attack.
float sAttackOdds::attackModifiers() const { return attackValue > 0.0f ? productOf(attackFactors()) : 0.0f; }

float sAttackOdds::defenceModifiers() const { return defenderValue > 0.0f ? productOf(defenceFactors()) : 0.0f; }

sAttackOdds sAttackPlan::weighOdds(bool writeLog) const {
  sAttackOdds o;
  for (cJednostka* a : attackers)
    if (a && a->type >= 0 && a->type <= 5) {
      o.attackValue += a->getStrengthValue();
      o.pairs[a->type / 2] += a->getEffectiveStrengthValue();
    }
  o.armour = getArmorFactor();
  o.direction = getDirectionFactor();
  o.attackerWeather = getAttackerWeatherFactor();
  o.fort = getFortFactor();
  o.river = getRiverFactor();
  o.armourAgainstCity = hasArmorAgainstCity();
  o.armouredCity = o.armourAgainstCity ? getArmoredCityFactor() : 1.0f;
  if (cJednostka* d = getDefendingUnit()) {
    o.defenderValue = d->getStrengthValue();
    o.airDefender = d->isAir();
  }
  o.defenceValue = getDefenderStrengthFactor(*this);
  o.terrain = getTerrainFactor();
  o.city = getCityFactor();
  o.defenderWeather = getWeatherFactor();
  o.trench = getTrenchFactor(*this);

  // This product and defenceModifiers feed only the log; attack and defence multiply the factors
  // out again, so a change must be made in both places.
  const double attackModifiers =
      static_cast<double>(o.armour) * o.direction * o.attackerWeather * o.fort * o.river;
  const double strength =
      static_cast<double>(o.pairs[0]) + o.pairs[1] + static_cast<double>(o.pairs[2]) * o.armouredCity;
  o.attack = static_cast<float>(strength * o.armour * o.direction * o.attackerWeather * o.fort * o.river);
  const double defenceModifiers = static_cast<double>(o.terrain) * o.city * o.defenderWeather * o.trench;
  o.defence = static_cast<float>(static_cast<double>(o.defenceValue) * o.terrain * o.city * o.defenderWeather *
                                 o.trench);
  // Keeps the division below defined: an attack of 5 against no defence gives a ratio of 5000, an
  // overrun.
  if (o.defence == 0.0f) o.defence = 0.001f;
  o.ratio = static_cast<float>(static_cast<double>(o.attack) / o.defence);
  // Rounding comes before the cut to a whole number and can lift the column: 2.996 becomes 3.00
  // and takes column 3, while 2.994 becomes 2.99 and takes column 2.
  o.shownRatio = static_cast<float>(std::round(static_cast<double>(o.ratio) * 100.0) / 100.0);
  // A ratio too large for an int truncates to INT_MAX: an overrun.
  const int truncated = vsk::truncateToInt(o.shownRatio);
  o.weaker = truncated <= 0;
  o.overrun = truncated > 7;
  // The flags keep what the clamp hides: 0.6 is weaker but still uses column 1, and 8.0 is an
  // overrun on column 7, which 7.9 uses without one.
  o.column = std::clamp(truncated, 1, 7);
  if (writeLog) {
    const float a = static_cast<float>(strength), dm = static_cast<float>(defenceModifiers);
    vsk::logFormatted(" 1 : %f ", a);
    vsk::logFormatted(" 2 : %f ", o.defenceValue);
    vsk::logFormatted(" 3 : %f ", static_cast<float>(attackModifiers));
    // The neighbours' support does not enter the defence: it adds 0.
    vsk::logFormatted(" 4 : %f plus %f ", dm, 0.0f);
    vsk::logFormatted(" 5 : %f ", dm);
    vsk::logFormatted(" Liczenie kolumny : (%f * %f) / (%f * %f) + %f = %f (%i)", a, static_cast<float>(attackModifiers),
                      o.defenceValue, dm, 0.0f, o.ratio, truncated);
    vsk::logFormatted(" 6 : %i ", truncated);
    vsk::logLine(L" 7 ");
  }
  return o;
}

int sAttackPlan::computeCrtColumn() const { return weighOdds().column; }

// ---------------------------------------------------------------------------
// Experience

namespace {

void rollOne(cUnit& unit, bool attacking) {
  // A commander attached to the unit goes before one merely in range; with neither, nothing is
  // rolled.
  cCommander* c = unit.commander ? unit.commander : unit.getCommanderInRange();
  if (!c) return;
  const cConsts& rules = rulesOf(unit);
  // At the maximum the method leaves before the die, so no random number is drawn.
  if (c->experience >= lcr::commanderMaximumExperience(rules)) return;
  const int chance =
      attacking ? lcr::commanderChanceWhenAttacking(rules) : lcr::commanderChanceWhenDefending(rules);
  // A chance of 25 succeeds on rolls 1 to 25, and a chance of 0 cannot succeed.
  if (vsk::randomInt(1, 100) <= chance)
    c->experience = saved_range::kCommanderExperience.heldInt(static_cast<long long>(c->experience) + 1);
}

}  // namespace

// Rolls once per unit, not per commander, so one who serves several attackers can gain several
// times.
void sAttackPlan::rollCommanderExperience() const {
  for (cJednostka* a : attackers)
    if (a) rollOne(*a, true);
  if (defender) rollOne(*defender, false);
}

// Does not look at who won: the defender and each attacker still in the plan get points under
// their own rules, with fractions cut off. Units already forgotten by the plan get none.
void sAttackPlan::awardCombatExperience() const {
  if (defender)
    defender->addExperience(vsk::truncateToInt(lcr::landPointsForCombat(rulesOf(*defender))));
  for (cJednostka* a : attackers)
    if (a) a->addExperience(vsk::truncateToInt(lcr::landPointsForCombat(rulesOf(*a))));
}
