// Land-unit actions and the unit panel's questions: what a land unit may do
// now (with the hint shown on the icon), what it costs, and doing it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/delays.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/log.h"
#include "core/numbers.h"
#include "core/textbase.h"
#include "framework/dialog_stack.h"
#include "framework/framework.h"
#include "framework/game_lock.h"
#include "units/unit_host.h"
#include "world/hex_geometry.h"
#include "platform/presentation.h"
#include "rules/consts.h"
#include "units/land_common.h"
#include "units/land_rules.h"
#include "units/unit.h"
#include "units/unit_steps.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/strategic_moves.h"

using land_common::allied;
using land_common::answer;
using land_common::refuse;
using land_common::pay;
using land_common::rulesOf;

namespace {

// A unit whose country is not found has 0 points, so the affordability tests below turn down
// whatever has a price above zero.
double productionPointsOf(const cUnit& unit) {
  const cCountry* c = land_common::countryOf(unit);
  return c ? c->productionPoints : 0.0;
}

// The country's technology that limits a unit of the type: tanks for the
// armoured types, artillery for the others.
int technologyFor(const cUnit& unit, int type) {
  // Without a country the technology is 0. The type upgrade options then leave out any unit above
  // level 0, and the level up is refused for missing technology.
  const cCountry* c = land_common::countryOf(unit);
  if (!c) return 0;
  return c->getTechLevel(type == 4 || type == 5 ? kTechTanks : kTechArtillery);
}

// Gives 0 when there is no map or the unit lies outside it. Callers take 0 as land that is not
// their own, so a unit off the map gets no upgrade that depends on the hex.
int ownerOfHex(const cUnit& unit) {
  const cMap* map = currentMap();
  return map && map->isInside(unit.hexX, unit.hexY) ? map->getHex(unit.hexX, unit.hexY)->owner : 0;
}

// Everything but the selection goes from the map.
void clearActionMarks() {
  if (cMap* map = currentMap()) map->clearMarks(mark::kAllButSelection, true);
}

// Strength after a change of full-strength value from `oldMax` to `newMax`:
// the added elements arrive at full strength, the present ones keep their
// value. The two terms are floats.
float rescaledStrength(float newMax, float oldMax, int strength) {
  // With an old full value of 10, a new one of 15 and strength 50, the added 5 elements give 33.3
  // and the present ones 10 * 50 / 15 = 33.3, together 66.7. The caller must make sure newMax is
  // above zero, because both terms divide by it.
  const float added = (newMax - oldMax) * 100.0f / newMax;
  const float kept = oldMax * static_cast<float>(strength) / newMax;
  return added + kept;
}

// Works out the strength for level + 1 without changing the unit, so it has to run while the unit
// still has its old level. The result is rounded up: full values of 10 and 12 with strength 80
// give 16.67 + 66.67 = 83.33, so 84.
int levelUpStrength(const cJednostkaLadowa& unit) {
  const cConsts& rules = rulesOf(unit);
  const float b = land_rules::maxStrength(rules, unit.type, unit.level + 1);
  const float c = land_rules::maxStrength(rules, unit.type, unit.level);
  // No full-strength value at the next level: the strength stays.
  if (!(b > 0.0f)) return unit.strength;
  const int ceiled = vsk::truncateToInt(std::ceil(static_cast<double>(rescaledStrength(b, c, unit.strength))));
  // A unit at full strength stays at 100 whatever the float rounding says.
  return unit.strength <= 100 ? std::min(ceiled, 100) : ceiled;
}

// Each of these three types has its corps at the next number, which is why the upgrade below works
// with type + 1, for example 4 to 5.
bool isDivisionWithCorps(int type) { return type == 0 || type == 2 || type == 4; }

}  // namespace

// ---------------------------------------------------------------------------
// Costs

float cUnit::getTypeUpgradeCost(int targetType) const {
  // The price is that of a whole unit of the target type at this level. The unit's present
  // strength plays no part in it, and a unit that is not a cJednostka costs nothing.
  const auto* unit = dynamic_cast<const cJednostka*>(this);
  if (!unit) return 0.0f;
  const cConsts& rules = rulesOf(*this);
  const int level = land_rules::clampLevel(unit->level);
  float cost = land_rules::maxStrength(rules, targetType, level) * land_rules::costOfNewStrengthPoint(rules, targetType);
  // The extra percentage counts from level 1: at level 3 with 10 percent per level the factor is 1
  // + 2 * 10 / 100 = 1.2, and at level 1 it is 1.
  cost = cost * (1.0f + static_cast<float>(level - 1) *
                            static_cast<float>(land_rules::additionalCostPerLevel(rules)) / 100.0f);
  return cost * land_rules::typeUpgradeCostModifier(rules);
}

// The delay is how much longer the target type takes to build than the present one. Build times of
// 5 against 3 give 2, and 3 against 5 give 0 rather than a negative delay. The subtraction is done
// in long long so that it cannot overflow an int.
int cUnit::getTypeUpgradeDelay(int targetType) const {
  const cConsts& rules = rulesOf(*this);
  const long long delay =
      static_cast<long long>(land_rules::buildTime(rules, targetType)) - land_rules::buildTime(rules, type);
  return vsk::saturateToInt(std::max(delay, 0LL));
}

// Prices a full unit of this type and level and scales that by the split modifier. Neither the
// strength nor splitAmount enters it, so the price is the same before and after the strength is
// divided.
float cJednostkaLadowa::getSplitCost() {
  const cConsts& rules = rulesOf(*this);
  const int l = land_rules::clampLevel(level);
  float cost = land_rules::maxStrength(rules, type, l) * land_rules::costOfNewStrengthPoint(rules, type);
  cost = cost *
         (1.0f + static_cast<float>(l - 1) * static_cast<float>(land_rules::additionalCostPerLevel(rules)) / 100.0f);
  return cost * land_rules::splitCostModifier(rules);
}

// The difference between the prices of a full-strength unit at the next level and at this one,
// whatever the present strength. With 2 per point, full values 10 and 12, 10 percent per level and
// level 2, that is 24 + 4.8 = 28.8 less 20 + 2 = 22, so 6.8.
float cJednostkaLadowa::getLevelUpCost() {
  const cConsts& rules = rulesOf(*this);
  const int l = land_rules::clampLevel(level);
  const float point = land_rules::costOfNewStrengthPoint(rules, type);
  const float add = static_cast<float>(land_rules::additionalCostPerLevel(rules));
  const float c = land_rules::maxStrength(rules, type, l + 1) * point;
  const float d = point * land_rules::maxStrength(rules, type, l);
  return (c + add * c * static_cast<float>(l) / 100.0f) - (d + add * d * static_cast<float>(l - 1) / 100.0f);
}

// Depends on the present strength and type, so it has to be read before either is changed. A type
// without a corps is logged and costs 0.
float cJednostkaLadowa::getUpgradeToCorpsCost() {
  if (!isDivisionWithCorps(type)) {
    vsk::logFormat(
    std::wstring_view(textBase().getText("error:_wrong_land_unit_type_(%i)_while_calculating_upgrade_to_corps_cost")),
    type);
    return 0.0f;
  }
  const cConsts& rules = rulesOf(*this);
  const int l = land_rules::clampLevel(level);
  const float pointCorps = land_rules::costOfNewStrengthPoint(rules, type + 1);
  const float pointDivision = land_rules::costOfNewStrengthPoint(rules, type);
  // The elements a corps has beyond a division are paid at the full corps price, the present ones
  // only at the price difference. With 3 and 2 per point, full values 15 and 10 and a strength
  // value of 8, this is 3 * 5 + 8 * 1 = 23.
  const float s = pointCorps * (land_rules::maxStrength(rules, type + 1, l) - land_rules::maxStrength(rules, type, l)) +
                  getStrengthValue() * (pointCorps - pointDivision);
  const float add = static_cast<float>(land_rules::additionalCostPerLevel(rules));
  const float cost = (s + add * s * static_cast<float>(l - 1) / 100.0f) * land_rules::corpsUpgradeCostModifier(rules);
  // Fractions are dropped here, so the refusal test and the payment work with the same whole
  // number: 25.3 becomes 25.
  return static_cast<float>(vsk::truncateToInt(static_cast<double>(cost)));
}

// ---------------------------------------------------------------------------
// Can-operations

void cJednostkaLadowa::getTypeUpgradeOptions(sTypeUpgradeInfo* info) {
  if (!info) return;
  *info = sTypeUpgradeInfo{};
  info->currentType = type;
  // The unit must not have spent action points. One that has 0 of 0 passes only while it is
  // frozen, so a frozen unit can still be upgraded and its new delay is added to the freeze.
  if (!(actionPoints == startingActionPoints && (actionPoints != 0 || freezeTime != 0))) return;
  const cConsts& rules = rulesOf(*this);
  const double pp = productionPointsOf(*this);
  for (int target = 0; target <= 6; ++target) {
    if (!land_rules::upgradePossible(rules, type, target)) continue;
    // A target held back by technology goes into neither count, so the panel does not report it as
    // a matter of missing production points.
    if (technologyFor(*this, target) < level) continue;
    const float cost = getTypeUpgradeCost(target);
    // A cost equal to the points in hand is affordable. Otherwise the shortfall is kept for the
    // hint: a cost of 30 with 22.5 points leaves 7.5 missing.
    if (static_cast<double>(cost) <= pp) {
      info->possible[target] = true;
      ++info->possibleCount;
    } else {
      info->missingProductionPoints[target] = static_cast<float>(static_cast<double>(cost) - pp);
      ++info->notAffordableCount;
    }
  }
}

bool cJednostkaLadowa::canUpgradeType(std::wstring* hint) {
  // The same gate as in getTypeUpgradeOptions, tested first here because that method would just
  // return no options and the hint would then blame the unit type.
  if (!(actionPoints == startingActionPoints && (actionPoints != 0 || freezeTime != 0)))
    return answer(hint, false, "unitpanel_strength_icon_hint_other_action_performed_or_frozen");
  // Land of an allied country is enough for a type upgrade, while the corps upgrade below asks for
  // the unit's own country's land.
  const int owner = ownerOfHex(*this);
  if (!(owner != 0 && (owner == countryId || allied(countryId, owner))))
    return answer(hint, false, "unitpanel_upgrade_hint_not_in_owned_hex");
  sTypeUpgradeInfo info;
  getTypeUpgradeOptions(&info);
  if (info.possibleCount > 0) return answer(hint, true, "unitpanel_typeupgrade_icon_hint");
  if (info.notAffordableCount > 0) {
    // The hint names the cheapest way out: with shortfalls of 12 and 7.5 it says 7.50. Entries of
    // 0.01 or less are passed over, so a target that lacks nothing does not pull the minimum down.
    float least = std::numeric_limits<float>::max();
    for (float missing : info.missingProductionPoints)
      if (missing > 0.01f) least = std::min(least, missing);
    return answer(hint, false, "not_enough_pp_for_upgrade:_at_least_%.2f_needed", least);
  }
  return answer(hint, false, "no_type_upgrades_available_for_this_unit_type");
}

// The first test that fails decides the reason the player reads, so the order matters: the kind of
// unit, then its hex, its action points, the price and last the game's own switch.
vsk::Refusal cJednostkaLadowa::corpsUpgradeRefusal(std::wstring* hint) {
  using vsk::Refusal;
  if (type == unit_type::kMulberry) return refuse(hint, Refusal::kCorpsHarbour);
  if (type == unit_type::kAirborne) return refuse(hint, Refusal::kCorpsAirborne);
  if (isCorps()) return refuse(hint, Refusal::kCorpsAlready);
  if (ownerOfHex(*this) != countryId) return refuse(hint, Refusal::kCorpsNotOwnLand);
  if (!(actionPoints == startingActionPoints && (actionPoints != 0 || freezeTime != 0)))
    return refuse(hint, Refusal::kCorpsNotFullActionPoints);
  const float cost = getUpgradeToCorpsCost();
  const double pp = productionPointsOf(*this);
  if (static_cast<double>(cost) > pp)
    return refuse(hint, Refusal::kCorpsNotEnoughPoints, cost, static_cast<double>(cost) - pp);
  if (const cUnitHost* host = unitHost(); host && host->isTechChangeDisabled())
    return refuse(hint, Refusal::kCorpsDisabled);
  // The accepting hint takes its values in this order: the present type, the corps type, the price
  // and the points that would remain after paying.
  answer(hint, true, "unitpanel_upgrade_hint", unitTypeName(type), unitTypeName(type + 1), cost,
         pp - static_cast<double>(cost));
  return Refusal::kNone;
}

// The hint is optional for the caller's decision, which rests on the returned refusal. As in the
// corps upgrade, the first failing test gives the reason.
vsk::Refusal cJednostkaLadowa::levelUpRefusal(std::wstring* hint) {
  using vsk::Refusal;
  if (const cUnitHost* host = unitHost(); host && host->isLevelDisabled()) return refuse(hint, Refusal::kLevelDisabled);
  if (type == unit_type::kMulberry) return refuse(hint, Refusal::kLevelHarbour);
  if (level >= 5) return refuse(hint, Refusal::kLevelHighest);
  // The technology must be above the present level, since the unit is going to level + 1: a level
  // 2 unit needs technology 3. Splitting is content with technology equal to the level.
  if (level >= technologyFor(*this, type)) {
    const char* research = type == 4 || type == 5 ? "research_tanks" : "research_artillery";
    return refuse(hint, Refusal::kLevelNoTechnology, level + 1, std::wstring(textBase().getText(research)));
  }
  // Stricter than the type and corps upgrades: a unit with 0 action points is refused here even
  // when it is frozen.
  if (!(actionPoints == startingActionPoints && actionPoints != 0))
    return refuse(hint, Refusal::kLevelNotFullActionPoints);
  const float cost = getLevelUpCost();
  const double pp = productionPointsOf(*this);
  if (static_cast<double>(cost) > pp)
    return refuse(hint, Refusal::kLevelNotEnoughPoints, cost, static_cast<double>(cost) - pp);
  answer(hint, true, "unitpanel_levelup_icon_hint", cost);
  return Refusal::kNone;
}

// Tests in order: strength, supply, then freeze and action points. Replacements ask for no price
// here, so production points are not looked at.
vsk::Refusal cJednostkaLadowa::reinforceRefusal() {
  if (strength == 100) return vsk::Refusal::kReplacementsFullStrength;
  if (supplyLevel == 0 || turnsWithoutSupply >= 1) return vsk::Refusal::kReplacementsNoSupply;
  if (freezeTime >= 1 && ownerOfHex(*this) != countryId)
    return vsk::Refusal::kReplacementsFrozenOffOwnLand;
  // A frozen unit may take replacements without full action points. The test before this one has
  // already made sure that it stands on its own country's land.
  if (actionPoints == startingActionPoints || freezeTime >= 1) return vsk::Refusal::kNone;
  return vsk::Refusal::kReplacementsActedOrFrozen;
}

bool cJednostkaLadowa::canReinforce(std::wstring* hint) {
  const vsk::Refusal why = reinforceRefusal();
  const bool ok = why == vsk::Refusal::kNone;
  return answer(hint, ok, ok ? "unitpanel_strength_icon_hint" : vsk::refusalKey(why));
}

// With playersPick the unit must also be in supply, not stand on a hex without a railroad, and
// have at least one destination. Without it, only the move points, the action points, the freeze
// and the supply source count.
vsk::Refusal cJednostkaLadowa::strategicMoveRefusal(bool playersPick, std::wstring* hint) {
  using vsk::Refusal;
  const cCountry* country = land_common::countryOf(*this);
  const int smp = country ? country->strategicMovePoints : 0;
  const int price = strategicMovePrice();
  if (smp < price) return refuse(hint, Refusal::kStrategicMoveNotEnoughPoints, price, smp);
  if (!(actionPoints == startingActionPoints && freezeTime < 1))
    return refuse(hint, Refusal::kStrategicMoveNotFullActionPoints);
  if (supplySourceX == -1 || supplySourceY == -1) return refuse(hint, Refusal::kStrategicMoveNoSupplySource);
  if (playersPick) {
    if (supplyLevel == 0 || turnsWithoutSupply > 0) return refuse(hint, Refusal::kStrategicMoveOutOfSupply);
    // Off the railroad the unit has no line to leave by: it says so.
    const cMap* map = currentMap();
    if (map && map->isInside(hexX, hexY) && map->getHex(hexX, hexY)->railroad == 0)
      return refuse(hint, Refusal::kStrategicMoveNotOnRailroad);
    cUnitHost* host = unitHost();
    cStrategicMovesManager* moves = host ? host->getStrategicMoves() : nullptr;
    // The destination search comes last, after the plain field tests. A game without a strategic
    // moves manager counts as having no destination.
    if (!moves || moves->markDestinations(this, false) == 0) return refuse(hint, Refusal::kStrategicMoveNoDestination);
  }
  answer(hint, true, vsk::keyForCount("unitpanel_strategic_move_icon_hint", price).c_str(), price);
  return Refusal::kNone;
}

namespace {

// The factor is 0.66 and fractions are dropped, so a maximum supply of 10 asks for 6. The airborne
// assault and the amphibious landing share this threshold.
int twoThirdsSupply(const cUnit& unit) {
  return vsk::truncateToInt(static_cast<double>(static_cast<float>(land_rules::maximumSupply(rulesOf(unit))) * 0.66f));
}

}  // namespace

// Without playersPick a frozen unit and one low on supply may still drop, but the type, the full
// action points and the turns of preparation are demanded in both cases.
vsk::Refusal cJednostkaLadowa::airborneAssaultRefusal(bool playersPick, std::wstring* hint) {
  using vsk::Refusal;
  if (type != unit_type::kAirborne) return refuse(hint, Refusal::kDropNotAirborne);
  if (!(actionPoints == startingActionPoints && (freezeTime < 1 || !playersPick)))
    return refuse(hint, Refusal::kDropNotFullActionPoints);
  if (playersPick && supplyLevel < twoThirdsSupply(*this)) return refuse(hint, Refusal::kDropLowSupply);
  const int needed = land_rules::turnsBetweenParadrops(rulesOf(*this));
  if (turnsSinceParadrop < needed) {
    // The hint shows the turns still to wait: 4 needed and 1 passed leave 3. The text is chosen by
    // that number, which is why answer is called directly here.
    const long long turns = static_cast<long long>(needed) - turnsSinceParadrop;
    answer(hint, false, vsk::keyForCount(vsk::refusalKey(Refusal::kDropNotPrepared), turns).c_str(), turns);
    return Refusal::kDropNotPrepared;
  }
  answer(hint, true, "unitpanel_airborne_assault_icon_hint");
  return Refusal::kNone;
}

// The cost is written before the first test, so the callers can put it in the hint whatever the
// outcome.
vsk::Refusal cJednostkaLadowa::seaTransportRefusal(bool amphibious, int& cost) {
  const cConsts& rules = rulesOf(*this);
  cost = amphibious ? land_rules::amphibiousInvasionCost(rules, type) : land_rules::seaTransportCost(rules, type);
  int px = -1, py = -1;
  if (!findAdjacentFriendlyPort(px, py))
    return amphibious ? vsk::Refusal::kLandingNoPort : vsk::Refusal::kShipNoPort;
  // The unit boards a ship of its own, a new naval unit.
  if (const cUnitHost* host = unitHost(); host && !host->roomForUnit(kUnitKindNaval))
    return vsk::Refusal::kUnitsAtLimit;
  // Any action point left will do. Boarding does not ask for a full allowance as the strategic
  // move does.
  if (actionPoints == 0 || freezeTime >= 1)
    return amphibious ? vsk::Refusal::kLandingNoActionPoints : vsk::Refusal::kShipNoActionPoints;
  const cCountry* country = land_common::countryOf(*this);
  if (!amphibious) {
    // Sea transport and landings draw on separate pools of the country. Transport needs nothing
    // further, while a landing also needs enough supply in the unit.
    if ((country ? country->transportPoints.get() : 0) < cost)
      return vsk::Refusal::kShipNotEnoughPoints;
    return vsk::Refusal::kNone;
  }
  if ((country ? country->amphibiousPoints : 0) < cost)
    return vsk::Refusal::kLandingNotEnoughPoints;
  if (supplyLevel < twoThirdsSupply(*this)) return vsk::Refusal::kLandingNotEnoughSupply;
  return vsk::Refusal::kNone;
}

// A panel wrapper around seaTransportRefusal: a refusal is turned into its text key, and an
// acceptance picks the text that suits the cost.
bool cJednostkaLadowa::canSeaTransport(std::wstring* hint) {
  int cost = 0;
  const vsk::Refusal why = seaTransportRefusal(false, cost);
  if (why != vsk::Refusal::kNone) return answer(hint, false, vsk::refusalKey(why), cost);
  return answer(hint, true, vsk::keyForCount("unitpanel_sea_transport_icon_hint", cost).c_str(), cost);
}

bool cJednostkaLadowa::canAmphibiousTransport(std::wstring* hint) {
  int cost = 0;
  const vsk::Refusal why = seaTransportRefusal(true, cost);
  if (why != vsk::Refusal::kNone) return answer(hint, false, vsk::refusalKey(why), cost);
  return answer(hint, true, vsk::keyForCount("unitpanel_amph_transport_icon_hint", cost).c_str(), cost);
}

// Land units turn down this and the next four questions whatever their state. The answer is there
// to give the icon its reason.
bool cJednostkaLadowa::canAirFight(std::wstring* hint) {
  return answer(hint, false, "unitpanel_airfight_icon_hint_not_airfighter_unit");
}
bool cJednostkaLadowa::canBombard(std::wstring* hint) {
  return answer(hint, false, "unitpanel_bombardment_icon_hint_not_bomber_unit");
}
bool cJednostkaLadowa::canNuclearAttack(std::wstring* hint) {
  return answer(hint, false, "unitpanel_nuclear_icon_hint_not_strategic_bomber");
}
bool cJednostkaLadowa::canRecon(std::wstring* hint) {
  return answer(hint, false, "unitpanel_recon_icon_hint_not_air_unit");
}
bool cJednostkaLadowa::canRebase(std::wstring* hint) {
  return answer(hint, false, "unitpanel_rebase_icon_hint_not_air_unit");
}

vsk::Refusal cJednostkaLadowa::splitRefusal(std::wstring* hint) {
  using vsk::Refusal;
  if (const cUnitHost* host = unitHost(); host && !host->roomForUnit(kUnitKindLand))
    return refuse(hint, Refusal::kUnitsAtLimit);
  // A unit whose level equals the technology may split, because the new part only copies the level
  // and does not raise it.
  if (level > technologyFor(*this, type)) return refuse(hint, Refusal::kSplitLevelAboveTechnology);
  if (!(actionPoints == startingActionPoints && actionPoints != 0 && freezeTime < 1))
    return refuse(hint, Refusal::kSplitActedOrFrozen);
  const float cost = getSplitCost();
  if (static_cast<double>(cost) > productionPointsOf(*this)) return refuse(hint, Refusal::kSplitNotEnoughPoints, cost);
  if (getFreeFriendlyNeighbourHexes().empty()) return refuse(hint, Refusal::kSplitNoFreeHex);
  // Very small units stay whole: a strength value of 0.2 or less is refused, however many strength
  // points that is.
  if (getStrengthValue() <= 0.2f) return refuse(hint, Refusal::kSplitTooWeak);
  if (!(supplyLevel != 0 && turnsWithoutSupply < 1)) return refuse(hint, Refusal::kSplitNotSupplied);
  answer(hint, true, "unitpanel_split_icon_hint");
  return Refusal::kNone;
}

// Needs a full, nonzero allowance of action points and no freeze. Which neighbours qualify is left
// to getMergeCandidateHexes.
vsk::Refusal cJednostkaLadowa::mergeRefusal(std::wstring* hint) {
  using vsk::Refusal;
  if (!(actionPoints == startingActionPoints && actionPoints != 0 && freezeTime < 1))
    return refuse(hint, Refusal::kMergeActedOrFrozen);
  if (getMergeCandidateHexes().empty()) return refuse(hint, Refusal::kMergeNoNeighbour);
  answer(hint, true, "unitpanel_mergeicon_merge_unit_to_other");
  return Refusal::kNone;
}

// The other unit must match in type and level, still have action points and not be at full
// strength.
bool cJednostkaLadowa::canMergeInto(cJednostka* other) {
  if (!other || other->type != type || other->level != level || other->actionPoints == 0 || other->strength == 100)
    return false;
  const float value = getStrengthValue();
  // A value above 0.1 may be merged even when it does not fit, as mergeInto moves only what there
  // is room for. A smaller value has to fit completely: 0.08 into a room of 0.05 is refused.
  if (value > 0.1f) return true;
  return value <= other->getMaxStrengthValue() - other->getStrengthValue();
}

vsk::Refusal cJednostkaLadowa::swapRefusal(const cJednostka* other) {
  using vsk::Refusal;
  if (!other || other == this || other->countryId != countryId) return Refusal::kSwapNotOwnNeighbour;
  if (vsk::hexDistance(hexX, hexY, other->hexX, other->hexY) != 1) return Refusal::kSwapNotOwnNeighbour;
  // A harbour never leaves its hex, on either side of the trade.
  if (other->type == unit_type::kMulberry) return Refusal::kSwapHarbour;
  const auto fullAndMoving = [](const cJednostka& u) {
    return u.actionPoints == u.startingActionPoints && u.actionPoints != 0;
  };
  // The freeze belongs to the land class, so a neighbour of another class counts as not frozen.
  const auto* otherLand = dynamic_cast<const cJednostkaLadowa*>(other);
  const int otherFreeze = otherLand ? otherLand->freezeTime : 0;
  if (fullAndMoving(*this) && fullAndMoving(*other) && freezeTime < 1 && otherFreeze < 1) return Refusal::kNone;
  return Refusal::kSwapActedOrFrozen;
}

// ---------------------------------------------------------------------------
// Actions

void cJednostkaLadowa::upgradeType(int targetType) {
  vsk::logFormat("Upgrading type of unit %s (ID=%i) from %i to %i", name, id, type, targetType);
  // The delay compares the target with the present type, so it must be read before setType;
  // afterwards the difference would be 0. It is added to a freeze already running: 1 turn left and
  // a delay of 2 give 3.
  freezeTime = vsk::saturateToInt(static_cast<long long>(freezeTime) + getTypeUpgradeDelay(targetType));
  const float cost = getTypeUpgradeCost(targetType);
  pay(*this, cost);
  setType(targetType);
  actionPoints = 0;
  vsk::logFormat("Koszt upgrade'u: %.2f", cost);
  // With no action points left the old reach no longer holds, so the list and the marks drawn from
  // it go together.
  reachableHexes.clear();
  clearActionMarks();
}

void cJednostkaLadowa::upgradeToCorps() {
  if (!isDivisionWithCorps(type)) {
    getUpgradeToCorpsCost();  // logs the wrong type
    return;
  }
  const cConsts& rules = rulesOf(*this);
  const float a = land_rules::maxStrength(rules, type + 1, level);
  const float b = land_rules::maxStrength(rules, type, level);
  // The price is read while type and strength still have their old values, because
  // getUpgradeToCorpsCost uses both. The full values a and b and the delay are likewise taken
  // before setType.
  const float cost = getUpgradeToCorpsCost();
  pay(*this, cost);
  const long long delay =
      static_cast<long long>(land_rules::buildTime(rules, type + 1)) - land_rules::buildTime(rules, type);
  setType(type + 1);
  // Without a full-strength value for the corps the strength stays.
  vsk::checkGameWrite("a unit's strength");
  // The corps strength is cut to a whole number, where a level up rounds up: 66.7 becomes 66.
  if (a > 0.0f) strength = vsk::truncateToInt(static_cast<double>(rescaledStrength(a, b, strength)));
  actionPoints = 0;
  // Replaces the freeze instead of adding to it as upgradeType does, so a freeze already running
  // is lost in favour of the new delay.
  freezeTime = vsk::saturateToInt(std::max(delay, 0LL));
  reachableHexes.clear();
  clearActionMarks();
}

void cJednostkaLadowa::levelUp(bool byComputer) {
  if (level >= 5) {
    vsk::logFormat("Unit %s (ID=%i) is at level %i already: no level up", name, id, level);
    return;
  }
  // The new strength and the price both start from the present level, so they are taken before
  // level is raised. Computed afterwards they would describe the step to the level after next.
  const int next = levelUpStrength(*this);
  pay(*this, getLevelUpCost());
  const bool shown = byComputer && isShown(*this);
  if (byComputer) {
    const cCountry* country = land_common::countryOf(*this);
    vsk::logFormat("[AI]: %s - upgrading %s (level up)", country ? country->getLocalizedName() : std::wstring(),
                   name);
  }
  // For a computer's unit that is shown, the map is centred and held before the values change, and
  // held once more after they have.
  if (shown) {
    vsk::presentation().centerMapOnHex(hexX, hexY, true);
    vsk::presentation().pause(vsk::truncateToInt(static_cast<double>(getDelay(kDelayAIReplacementBefore))));
  }
  level += 1;
  vsk::checkGameWrite("a unit's strength");
  strength = next;
  actionPoints = 0;
  if (shown)
    vsk::presentation().pause(vsk::truncateToInt(static_cast<double>(getDelay(kDelayAIReplacementAfter))));
  // The computer's call ends here and leaves reachableHexes and the map marks untouched. Only the
  // other callers get them cleared.
  if (byComputer) return;
  reachableHexes.clear();
  clearActionMarks();
}

void cJednostkaLadowa::split(int x, int y) {
  const int amount = splitAmount;
  // Both halves must keep at least one point: a unit of strength 40 can give up from 1 to 39. This
  // and the test for room come before any change, so a refused split leaves the unit as it was.
  if (amount < 1 || amount >= strength) {
    vsk::logFormat("ERROR: Cannot split %i strength points off unit %s (ID=%i, strength %i)", amount, name, id,
                   strength);
    return;
  }
  if (const cUnitHost* host = unitHost(); host && !host->roomForUnit(kUnitKindLand)) {
    vsk::logFormat("Unit %s (ID=%i) is not split: the game holds as many land units as a saved game keeps", name, id);
    return;
  }
  actionPoints = 0;
  addStrength(-amount);

  // The part starts with no action points, no supply source, no commander and no orders, but takes
  // over type, level, experience and the starting action points. What it gets in strength, the
  // original has just lost.
  auto* part = new cJednostkaLadowa();
  part->countryId = countryId;
  part->setName(splitName);
  part->setType(type);
  part->level = level;
  part->strength = amount;
  part->actionPoints = 0;
  part->startingActionPoints = startingActionPoints;
  part->supplySourceX = part->supplySourceY = -1;
  part->setCommander(nullptr);
  part->commanderInRangeId = -1;
  part->shoreBombardmentEffect = 0;
  part->freezeTime = 0;
  part->aiOrder = ai_order::kNone;
  part->aiTargetX = part->aiTargetY = -1;
  part->aiUltimateTargetX = part->aiUltimateTargetY = -1;
  part->visibility = 6;
  part->specialMoveUsed = true;
  part->inReserve = false;
  part->availableInTurns = 0;
  part->experience = experience;
  // The part gets full supply whatever the original has left. Effectiveness is updated after this
  // because it depends on supply and experience, among others.
  part->setSupplyLevel(land_rules::maximumSupply(rulesOf(*this)));
  part->updateEffectiveness();
  if (cUnitHost* host = unitHost()) host->addLandUnit(part);
  part->placeOnHex(x, y);
  const cConsts& rules = rulesOf(*this);
  // The freeze is a share of the build time, with fractions dropped, and at least 1. A build time
  // of 5 with a modifier of 0.5 gives 2, and one of 1 gives 0, raised to 1.
  const int freeze = vsk::truncateToInt(static_cast<double>(static_cast<float>(land_rules::buildTime(rules, type)) *
                                                            land_rules::splitFreezeTimeModifier(rules)));
  part->freezeTime = vsk::saturateToInt(static_cast<long long>(part->freezeTime) + std::max(freeze, 1));
  pay(*this, getSplitCost());
}

void cJednostkaLadowa::mergeInto(cJednostka* other) {
  if (!other) return;
  auto* target = dynamic_cast<cJednostkaLadowa*>(other);
  // A target that is no land unit only loses its action points; no strength moves and this unit
  // lives on.
  if (!target) {
    other->actionPoints = 0;
    return;
  }
  // The merge is reckoned in strength values, not percentages, so that units with different full
  // values add up correctly. The room is what the target lacks to its full value, and no more than
  // that is moved.
  const float a = target->getStrengthValue();
  const float b = target->getMaxStrengthValue();
  const float room = b - a;
  const float value = getStrengthValue();
  const float moved = value <= room ? value : room;
  const float total = a + moved;
  // A merge that adds up to nothing keeps the target's experience.
  if (total > 0.0f) {
    // Experience is averaged by the value each side brings. If 4 with experience 60 joins 6 with
    // experience 20, the result is 24 + 12 + 0.5 = 36.5, so 36. It uses the target's value from
    // before the merge.
    const float mixed = moved * static_cast<float>(experience) / total +
                        a * static_cast<float>(target->experience) / total + 0.5f;
    target->experience = std::clamp(vsk::truncateToInt(static_cast<double>(mixed)), 0, 100);
  }
  if (b > 0.0f)
    target->setStrength(std::min(100, vsk::truncateToInt(static_cast<double>(total * 100.0f / b + 0.5f))));
  const float left = value - moved;
  // A remainder under 0.1 is not worth a unit of its own. kill deletes this object, so the method
  // has to return at once without touching a member.
  if (left < 0.1f) {
    target->actionPoints = 0;
    kill();
    return;
  }
  const float mine = getMaxStrengthValue();
  vsk::checkGameWrite("a unit's strength");
  // The remainder becomes a percentage of this unit's own full value, rounded to the nearest: 3
  // left of 10 gives 30.
  if (mine > 0.0f) strength = vsk::truncateToInt(static_cast<double>(left * 100.0f / mine + 0.5f));
  actionPoints = 0;
  target->actionPoints = 0;
}

void cUnit::swapPositionWith(cUnit* other) {
  if (!other || other == this) return;
  if (cMap* map = currentMap()) {
    // The hexes are looked up by the old coordinates, so this has to come before those are
    // exchanged. If either unit is off the map, no hex is changed, but the coordinates still trade
    // places.
    cHex* mine = map->isInside(hexX, hexY) ? map->getHex(hexX, hexY) : nullptr;
    cHex* theirs = map->isInside(other->hexX, other->hexY) ? map->getHex(other->hexX, other->hexY) : nullptr;
    if (mine && theirs) {
      // Through the setters, so the hex write log (and the computer's kept
      // move ranges that trust it) sees both hexes change.
      cUnit* standing = mine->unit;
      mine->setUnit(theirs->unit);
      theirs->setUnit(standing);
    }
  }
  std::swap(hexX, other->hexX);
  std::swap(hexY, other->hexY);
  // The trade uses up the action points of both units, not just those of the one that asked for
  // it.
  if (auto* u = dynamic_cast<cJednostka*>(this)) u->actionPoints = 0;
  if (auto* u = dynamic_cast<cJednostka*>(other)) u->actionPoints = 0;
}

void cJednostkaLadowa::moveToReservePool() {
  vsk::logFormat("map --> reserve pool: %s", name);
  if (cUnitHost* host = unitHost()) host->moveToReservePool(this);
}

// Finds the free hexes in and next to the country's cities, leaving out resource sites. With mark
// false it only counts. A free hex beside two such cities is taken twice, so the result counts
// takes, not different hexes.
int cJednostkaLadowa::markAttackableHexes(bool mark) {
  cMap* map = currentMap();
  cUnitHost* host = unitHost();
  if (!map || !host) return 0;
  if (mark) map->clearMarks(mark::kAllButSelection, true);
  const cCountry* country = land_common::countryOf(*this);
  const bool atWar = country && country->isAtWarWithAnyone();
  const int halfSupply = land_rules::maximumSupply(rulesOf(*this)) / 2;
  // Countries are numbered from 1 and the city lists from 0. The floor at 0 keeps the index valid
  // for a unit without a country, which the test on countryId in the loop then turns away.
  const auto own = static_cast<std::size_t>(std::max(countryId - 1, 0));
  int count = 0;
  const auto take = [&](cHex& hex) {
    ++count;
    if (mark) hex.addMark(mark::kAttack, -1);
  };
  for (const cCity* city : *host->getCities()) {
    if (!city || city->type == cCity::kResources || !map->isInside(city->x, city->y)) continue;
    cHex& hex = *map->getHex(city->x, city->y);
    if (countryId < 1 || hex.controller != countryId || hex.owner != countryId) continue;
    // In war a city must hold at least half the maximum supply and not depend on a convoy. Failing
    // that it drops out with its neighbours; in peace supply is not asked for.
    if (atWar) {
      const int supply = own < city->supplyByCountry.size() ? city->supplyByCountry[own] : 0;
      const bool convoy = own < city->convoyByCountry.size() && city->convoyByCountry[own];
      if (supply < halfSupply || convoy) continue;
    }
    // A unit standing in the city blocks just that hex, and its neighbours are still offered. They
    // too must be free and both owned and controlled by the country.
    if (!hex.unit) take(hex);
    for (int d = 0; d < 6; ++d) {
      if (!map->hasNeighbour(city->x, city->y, d)) continue;
      const sHexCoord n = getNeighbourCoords(city->x, city->y, d);
      cHex& next = *map->getHex(n.x, n.y);
      if (!next.unit && next.controller == countryId && next.owner == countryId) take(next);
    }
  }
  return count;
}

void cJednostkaLadowa::getEffectivenessHint(std::wstring* hint) {
  if (!hint) return;
  const cConsts& rules = rulesOf(*this);
  const cCountry* country = land_common::countryOf(*this);
  const double doctrine = country ? country->getTechLevel(kTechDoctrine) : 0;
  // The unit's own commander takes precedence over one in range. The two bonuses come in different
  // forms: getBonus gives a factor, so 1.15 becomes 15 points, while the range bonus is a share,
  // so 0.05 becomes 5.
  double commanderBonus = 0;
  if (commander)
    commanderBonus = (static_cast<double>(commander->getBonus(0)) - 1.0) * 100.0;
  else if (getCommanderInRange())
    commanderBonus = static_cast<double>(getCommanderInRangeBonus()) * 100.0;
  // A divisor of 0 or less switches this part off and avoids the division. With a divisor of 5,
  // two turns without supply cost 40 points.
  const int divisor = land_rules::noSupplyDivisor(rules);
  // Every part in points of effectiveness, as the panel's cause reads them:
  // the turns without supply take their share of 100.
  const double noSupply = turnsWithoutSupply == 0 || divisor <= 0
                              ? 0.0
                              : -100.0 * static_cast<double>(turnsWithoutSupply) / static_cast<double>(divisor);
  *hint = vsk::format(std::wstring_view(textBase().getText("unitpanel_effectiveness_land_hint")),
                      static_cast<double>(land_rules::effectivityBonusPercentage(rules)) * doctrine, commanderBonus,
                      static_cast<double>(experience),
                      static_cast<double>(land_rules::supplyEffectiveness(rules, supplyLevel)) - 100.0, noSupply,
                      -(static_cast<double>(shoreBombardmentEffect) + static_cast<double>(airStrikeEffect)),
                      static_cast<double>(eventsEffect));
}

const char* cJednostkaLadowa::lowEffectivenessCauseKey() const {
  const cConsts& rules = rulesOf(*this);
  // Each cause in points of effectiveness, as computeEffectiveness takes it.
  const int divisor = land_rules::noSupplyDivisor(rules);
  struct Cause {
    float points;
    const char* key;
  };
  // Every entry is written so that a positive number means a loss. Events carry their own sign, so
  // an effect of -10 becomes 10 here and a helpful one turns negative and is ignored.
  const Cause causes[] = {
      {static_cast<float>(100 - land_rules::supplyEffectiveness(rules, supplyLevel)), "unitpanel_effectiveness_low_supply"},
      {turnsWithoutSupply > 0 && divisor > 0
           ? 100.0f * static_cast<float>(turnsWithoutSupply) / static_cast<float>(divisor)
           : 0.0f,
       "unitpanel_effectiveness_out_of_supply"},
      {shoreBombardmentEffect + airStrikeEffect, "unitpanel_effectiveness_bombarded"},
      {-static_cast<float>(eventsEffect), "unitpanel_effectiveness_events"},
  };
  // The largest loss wins, and on a tie the earlier entry stays. The result is null when nothing
  // lowers the effectiveness, so callers must test it.
  const Cause* most = nullptr;
  for (const Cause& c : causes)
    if (c.points > 0.0f && (!most || c.points > most->points)) most = &c;
  return most ? most->key : nullptr;
}

// ---------------------------------------------------------------------------
// Removal

void cJednostkaLadowa::kill() {
  // After this call the object no longer exists, and no pointer to it may be used.
  removeAndDelete();
}

void cJednostkaLadowa::removeAndDelete() {
  // The whole removal is one step of an action: the frame never meets
  // the unit half gone from its hex, its lists or the countries' sight.
  const actions::UnitStepScope step(actions::UnitStep::kLandUnitRemoval, "removal");
  cUnitHost* host = unitHost();
  // Each country's set of temporarily visible units holds this pointer itself, so it must be taken
  // out before the delete. Without a host the list is empty and nothing is done.
  for (cCountry* c : host ? host->getCountries() : std::vector<cCountry*>{})
    if (c) c->temporarilyVisibleUnits.erase(this);
  if (commander) {
    // Only a commander who still points back at this unit is sent to headquarters. One whose link
    // already leads elsewhere keeps his state and unit.
    if (commander->unit == this) {
      commander->state = cCommander::kOnWayToHQ;
      commander->assignUnit(nullptr);
    }
    commander = nullptr;
  }
  if (transporter && transporter->type != unit_type::kCargoShip && transporter->type != unit_type::kAmphibiousShip)
    vsk::fatalError(L"Data integrity error. Trying to kill unit loaded into non-transport.", 1);
  if (cMap* map = currentMap(); map && map->isInside(hexX, hexY)) {
    cHex* hex = map->getHex(hexX, hexY);
    // The hex is emptied only if it still names this unit, so another unit recorded there is not
    // wiped off the map.
    if (hex->unit == this) hex->setUnit(nullptr);
  }
  // The destructor takes the unit out of every list of the game.
  delete this;
}
