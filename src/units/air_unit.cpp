// Air units: their own answers to the unit slots (action points, strength,
// costs, panel hints, split, reserve pool, removal), ranges, the map marks of
// their targets and destinations, rebasing, and the computer opponent's
// queries.
#include <algorithm>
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
#include "framework/sounds.h"
#include "platform/presentation.h"
#include "rules/consts.h"
#include "units/air_common.h"
#include "units/air_rules.h"
#include "units/land_common.h"
#include "units/unit.h"
#include "units/unit_steps.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/sea_graph.h"

using land_common::answer;
using land_common::refuse;
using land_common::atWar;
using land_common::countryOf;
using land_common::pay;
using land_common::rulesOf;

namespace {

// A unit without a country counts as technology 0, which also makes levelUpRefusal turn it down
// for lack of technology.
int aircraftTechnology(const cUnit& unit) {
  const cCountry* c = countryOf(unit);
  return c ? c->techLevel[kTechAircraft] : 0;
}

// The product is cut, not rounded: a scaled range of 6.75 reaches 6 hexes. Attack and rebase
// ranges both pass through here, so technology stretches them by the same factor.
int scaledRange(const cUnit& unit, int basic) {
  const float factor = air_rules::rangeMultiplier(rulesOf(unit), aircraftTechnology(unit));
  return vsk::truncateToInt(static_cast<double>(static_cast<float>(basic) * factor));
}

// S x P x (1 + A x L / 100) in single precision.
float levelValue(const cConsts& rules, int type, int level) {
  const float s = static_cast<float>(air_rules::maxStrength(rules, type));
  const float p = air_rules::costOfNewStrengthPoint(rules, type);
  const float a = static_cast<float>(air_rules::additionalCostPerLevel(rules));
  // With S 10, P 2 and A 20, level 3 is worth 10 x 2 x (1 + 60 / 100) = 32.
  return s * p * (1.0f + a * static_cast<float>(level) / 100.0f);
}

int delayMs(int which) { return vsk::truncateToInt(static_cast<double>(getDelay(which))); }

bool shownToViewer(const cUnit& unit) { return isShown(unit); }

}  // namespace

// ---------------------------------------------------------------------------
// Ranges

int cJednostkaLotnicza::getRange() const { return scaledRange(*this, air_rules::basicAttackRange(rulesOf(*this), type)); }

int cJednostkaLotnicza::getRebaseRange() const {
  return scaledRange(*this, air_rules::basicRebaseRange(rulesOf(*this), type));
}

// Ships are struck at their own reach from the rules, which does not grow with technology as
// getRange does. One hex of the sea node inside that reach is enough.
bool cJednostkaLotnicza::isSeaNodeInShipStrikeRange(int seaNodeId) const {
  cMap* map = currentMap();
  if (!map) return false;
  bool found = false;
  air_common::forEachHexInRange(*map, hexX, hexY, air_rules::shipsAirAttackRange(rulesOf(*this)), [&](cHex& h) {
    if (h.isSea() && h.seaNodeId == seaNodeId) found = true;
    return !found;
  });
  return found;
}

// ---------------------------------------------------------------------------
// Marks

int cJednostkaLotnicza::markRebaseHexes(bool mark) {
  cMap* map = currentMap();
  if (!map) return 0;
  // The shading comes before the test of the unit, so a unit that cannot rebase leaves the whole
  // map shaded and no destination lit.
  if (mark) map->shadeAllForRebase();
  if (actionPoints != startingActionPoints || !hasSupplyToRebase()) return 0;
  const cUnitHost* host = unitHost();
  // Friendship is judged for the country whose turn the host reports. The unit's own country
  // stands in when there is no host or it reports 0.
  const int current = host && host->getCurrentCountryId() != 0 ? host->getCurrentCountryId() : countryId;
  int count = 0;
  air_common::forEachHexInRange(*map, hexX, hexY, getRebaseRange(), [&](cHex& h) {
    if (h.isLand() && !h.unit && h.isControlledByFriendOf(current)) {
      ++count;
      if (mark) {
        // Only the destinations lose the shade laid on every hex above, so they stand out from the
        // rest.
        h.marks &= ~mark::kRebaseShade;
        h.addMark(mark::kRebase, -1);
      }
    }
    return true;
  });
  return count;
}

int cJednostkaLotnicza::markReconHexes(bool mark) {
  cMap* map = currentMap();
  if (!map) return 0;
  // Old marks go even when the recon has been flown and nothing new will be marked. A counting
  // call leaves the map as it is.
  if (mark) map->clearMarks(mark::kAllButSelection, true);
  if (reconDone) return 0;
  int count = 0;
  std::vector<int> zonesMet;  // counting without marking: each zone once
  air_common::forEachHexInRange(*map, hexX, hexY, getRange(), [&](cHex& h) {
    if (h.isLand()) {
      if (h.controller != 0 && atWar(countryId, h.controller)) {
        ++count;
        if (mark) h.addMark(mark::kRecon, -1);
      }
    } else if (h.seaNodeId != 0 && !(h.marks & mark::kSeaZone)) {
      // A sea zone is one recon target however many of its hexes lie in range: five hexes of the
      // same zone add 1 to the count.
      if (std::find(zonesMet.begin(), zonesMet.end(), h.seaNodeId) == zonesMet.end()) {
        zonesMet.push_back(h.seaNodeId);
        ++count;
        if (mark) map->markSeaZone(h.seaNodeId, mark::kSeaZone, false);
      }
    }
    return true;
  });
  return count;
}

// Tests a single clicked hex by the same range and war rules as markReconHexes, without reading or
// changing any marks.
bool cJednostkaLotnicza::isReconTarget(const cHex& target) {
  cMap* map = currentMap();
  if (!map) return false;
  bool found = false;
  air_common::forEachHexInRange(*map, hexX, hexY, getRange(), [&](cHex& h) {
    // A land target must itself lie in range. A sea target is met by any hex of its zone in range,
    // so the clicked water may be farther away. The assignment overwrites the last result, so the
    // walk has to stop at the first match.
    if (target.isLand())
      found = &h == &target && h.controller != 0 && atWar(countryId, h.controller);
    else
      found = !h.isLand() && h.seaNodeId != 0 && h.seaNodeId == target.seaNodeId;
    return !found;
  });
  return found;
}

// The hexes the strikes take, each rule once for the marks and the click's
// test of a hex: what the hex must hold, and the reach.

bool cJednostkaLotnicza::nuclearStrikesHex(const cHex& h) const {
  return h.isLand() && h.controller != 0 && atWar(countryId, h.controller);
}

// An enemy land unit counts by its own country and must be seen at visibility 3 to 6; a city
// counts by the controller of its hex. An enemy unit at visibility 2 in open country is no target,
// but the same unit in an enemy city is reached through the city.
bool cJednostkaLotnicza::bombsLandHex(const cHex& h) const {
  if (!h.isLand()) return false;
  const cUnit* u = h.unit;
  return (u && u->isLand() && u->visibility >= 3 && u->visibility <= 6 && atWar(countryId, u->countryId)) ||
         (h.city && h.controller != 0 && atWar(countryId, h.controller));
}

// A sea zone where the side sees an enemy ship; a port's ships are struck
// through their city's hex, not from the water beside it.
bool cJednostkaLotnicza::bombsSeaHex(const cHex& h) const {
  cUnitHost* host = unitHost();
  const cSeaGraph* graph = host ? host->getSeaGraph() : nullptr;
  // The id is checked against the graph before node() is called with it, so a hex with no node or
  // a stale id is simply no target.
  if (!h.isSea() || h.seaNodeId == 0 || !graph || !graph->isValidId(h.seaNodeId)) return false;
  const sWezelGrafuMorz& node = graph->node(h.seaNodeId);
  return node.isSeaZone() && node.countEnemyShipsSeen() >= 1;
}

// Hexes are compared by address, so the target must be a hex of the current map; a copy with the
// same coordinates would not match.
bool cJednostkaLotnicza::isInReach(const cHex& target) {
  cMap* map = currentMap();
  if (!map) return false;
  bool found = false;
  air_common::forEachHexInRange(*map, hexX, hexY, getRange(), [&](cHex& h) {
    found = &h == &target;
    return !found;
  });
  return found;
}

// The rule for the hex is tested first, so the walk over the range runs only for a hex that could
// be struck at all. Action points and bombs are left to nuclearRefusal.
bool cJednostkaLotnicza::isNuclearTarget(const cHex& target) { return nuclearStrikesHex(target) && isInReach(target); }

// Land and sea have different reaches: a land hex must lie within getRange, while for a sea zone
// any one of its hexes within the ship strike range will do.
bool cJednostkaLotnicza::isBombardmentTarget(const cHex& target) {
  if (target.isLand()) return bombsLandHex(target) && isInReach(target);
  cMap* map = currentMap();
  if (!map || !bombsSeaHex(target)) return false;
  bool found = false;
  air_common::forEachHexInRange(*map, hexX, hexY, air_rules::shipsAirAttackRange(rulesOf(*this)), [&](cHex& h) {
    found = h.isSea() && h.seaNodeId == target.seaNodeId;
    return !found;
  });
  return found;
}

// The hex holds one unit, so an air fight is aimed at the air unit based there. It must be seen at
// visibility 3 to 6, the same window that bombsLandHex uses for land units.
bool cJednostkaLotnicza::fightsOverHex(const cHex& h) const {
  const cUnit* u = h.unit;
  return h.isLand() && u && u->isAir() && u->visibility >= 3 && u->visibility <= 6 && atWar(countryId, u->countryId);
}

bool cJednostkaLotnicza::isAirFightTarget(const cHex& target) { return fightsOverHex(target) && isInReach(target); }

// Adds to the marks already on the map, where the recon, nuclear and bombardment passes first
// clear everything but the selection.
int cJednostkaLotnicza::markAirFightTargets(bool mark) {
  cMap* map = currentMap();
  if (!map || actionPoints < 1) return 0;
  int count = 0;
  air_common::forEachHexInRange(*map, hexX, hexY, getRange(), [&](cHex& h) {
    if (fightsOverHex(h)) {
      ++count;
      if (mark) h.addMark(mark::kAirFight, -1);
    }
    return true;
  });
  return count;
}

int cJednostkaLotnicza::markNuclearTargets(bool mark) {
  cMap* map = currentMap();
  if (!map) return 0;
  // Clearing before the action point test means a unit that has spent its points still wipes the
  // marks of an earlier choice.
  if (mark) map->clearMarks(mark::kAllButSelection, true);
  if (actionPoints <= 0) return 0;
  int count = 0;
  air_common::forEachHexInRange(*map, hexX, hexY, getRange(), [&](cHex& h) {
    if (nuclearStrikesHex(h)) {
      ++count;
      if (mark) h.addMark(mark::kNuclear, -1);
    }
    return true;
  });
  return count;
}

int cJednostkaLotnicza::markBombardmentTargets(bool mark) {
  cMap* map = currentMap();
  if (!map) return 0;
  if (mark) map->clearMarks(mark::kAllButSelection, true);
  if (actionPoints < 1) return 0;
  int count = 0;
  air_common::forEachHexInRange(*map, hexX, hexY, getRange(), [&](cHex& h) {
    if (bombsLandHex(h)) {
      ++count;
      if (mark) h.addMark(mark::kBombardment, -1);
    }
    return true;
  });
  // Sea zones take a second walk, because the ship strike range may be shorter or longer than the
  // range used for land. A counting call can count several hexes of one zone, so the result tells
  // whether there is a target rather than how many zones; canBombard compares it with zero only.
  air_common::forEachHexInRange(*map, hexX, hexY, air_rules::shipsAirAttackRange(rulesOf(*this)), [&](cHex& h) {
    if ((h.marks & mark::kSeaZone) || !bombsSeaHex(h)) return true;
    ++count;
    if (mark) map->markSeaZone(h.seaNodeId, mark::kBombardedZone, false);
    return true;
  });
  return count;
}

// Deploy hexes of a unit from the reserve pool.
int cJednostkaLotnicza::markAttackableHexes(bool mark) {
  cMap* map = currentMap();
  cUnitHost* host = unitHost();
  if (!map || !host) return 0;
  // Only the attack marks are cleared here; other marks stay on the map.
  if (mark) map->clearMarks(mark::kAttack, true);
  const cCountry* country = countryOf(*this);
  const bool atWarAnywhere = country && country->isAtWarWithAnyone();
  // Whole-number division: a maximum supply of 15 asks for 7.
  const int halfSupply = air_rules::maximumSupply(rulesOf(*this)) / 2;
  // The per-country lists of a city are indexed by country id minus one. An id below 1 falls back
  // to 0 only to keep the index in range; the loop then skips every city for it.
  const std::size_t index = countryId >= 1 ? static_cast<std::size_t>(countryId - 1) : 0;
  const auto ownedAndHeld = [&](const cHex& h) { return h.owner == countryId && h.controller == countryId; };
  int count = 0;
  for (const cCity* city : *host->getCities()) {
    if (!city || city->type == cCity::kResources || !map->isInside(city->x, city->y)) continue;
    cHex* cityHex = map->getHex(city->x, city->y);
    if (countryId < 1 || !ownedAndHeld(*cityHex)) continue;
    // A country at war deploys only at cities holding at least half the maximum supply and with no
    // convoy flag set for it. In peace neither is asked. A city whose list is too short for the
    // country counts as having no supply.
    if (atWarAnywhere) {
      const int supply = index < city->supplyByCountry.size() ? city->supplyByCountry[index] : 0;
      const bool convoy = index < city->convoyByCountry.size() && city->convoyByCountry[index];
      if (supply < halfSupply || convoy) continue;
    }
    // A unit in the city takes away only the city hex; the free neighbours are still offered.
    if (!cityHex->unit) {
      ++count;
      if (mark) cityHex->addMark(mark::kAttack, -1);
    }
    for (int d = 0; d < 6; ++d) {
      if (!map->hasNeighbour(city->x, city->y, d)) continue;
      cHex* n = map->getNeighbour(city->x, city->y, d);
      // A neighbour must be both owned and controlled by the country, so land it merely occupies
      // or has lost is no place to deploy.
      if (n->unit || !ownedAndHeld(*n)) continue;
      ++count;
      if (mark) n->addMark(mark::kAttack, -1);
    }
  }
  return count;
}

// Rebasing is the only move an air unit has, so its move range is its rebase hexes. The flag is
// turned round: countOnly here is the opposite of mark there.
int cJednostkaLotnicza::computeMoveRange(bool countOnly) { return markRebaseHexes(!countOnly); }

// ---------------------------------------------------------------------------
// Slots

void cJednostkaLotnicza::upgradeType(int) {}
void cJednostkaLotnicza::setActionPoints(int points) { actionPoints = points; }

void cJednostkaLotnicza::resetActionPoints() {
  actionPoints = air_rules::basicActionPoints(rulesOf(*this), type);
  // The starting value is what later tests compare against to see whether the unit has acted this
  // turn.
  startingActionPoints = actionPoints;
  // Both values become 0, so a unit without supply still looks as if it had not acted. Tests that
  // compare the two therefore need a separate check for zero or for supply.
  if (supplyLevel == 0) actionPoints = startingActionPoints = 0;
}

void cJednostkaLotnicza::getEffectivenessHint(std::wstring* hint) {
  if (hint) *hint = textBase().getText("unitpanel_effectiveness_air_hint");
}

float cJednostkaLotnicza::getStrengthValue() { return static_cast<float>(strength); }
int cJednostkaLotnicza::getStrength() { return strength; }
void cJednostkaLotnicza::addStrength(int delta) {
  vsk::checkGameWrite("a unit's strength");
  // The sum is made in a wider type and then brought into the range of int, so a huge delta cannot
  // wrap round. It is not held to zero or to the maximum strength; that is up to the caller.
  strength = vsk::saturateToInt(static_cast<long long>(strength) + delta);
}

float cJednostkaLotnicza::getMaxStrengthValue() {
  return static_cast<float>(air_rules::maxStrength(rulesOf(*this), type));
}

// No hex is ever in move range by this question; a destination is judged by rebaseTargetRefusal
// instead.
bool cJednostkaLotnicza::isInMoveRange(int, int) { return false; }
float cJednostkaLotnicza::getEffectiveStrengthValue() { return getStrengthValue(); }
bool cJednostkaLotnicza::moveToNearestFreeHex() { return false; }

vsk::Refusal cJednostkaLotnicza::corpsUpgradeRefusal(std::wstring* hint) {
  return refuse(hint, vsk::Refusal::kCorpsAirUnit);
}

float cJednostkaLotnicza::getUpgradeToCorpsCost() {
  vsk::logLine(L"Error: jednostek lotniczych nie da sie upgradeowac na korpus");
  return 0;
}

void cJednostkaLotnicza::upgradeToCorps() { vsk::logLine(L"Error: jednostek lotniczych nie da sie upgradeowac na korpus"); }

// The value grows by the same amount with each level, so the step costs S x P x A / 100 at any
// level, apart from float rounding. With S 10, P 2 and A 20, level 3 gives 32 - 28 = 4.
float cJednostkaLotnicza::getLevelUpCost() {
  const cConsts& rules = rulesOf(*this);
  return levelValue(rules, type, level) - levelValue(rules, type, level - 1);
}

// The first rule broken decides the refusal and its hint, so the order of the tests is what the
// player sees.
vsk::Refusal cJednostkaLotnicza::levelUpRefusal(std::wstring* hint) {
  using vsk::Refusal;
  if (const cUnitHost* host = unitHost(); host && host->isLevelDisabled()) return refuse(hint, Refusal::kLevelDisabled);
  if (level >= 5) return refuse(hint, Refusal::kLevelHighest);
  // The technology must be above the present level: a level 2 unit with technology 2 is refused,
  // and the hint names level 3.
  if (level >= aircraftTechnology(*this))
    return refuse(hint, Refusal::kLevelNoTechnology, level + 1, textBase().getText("research_aircraft"));
  if (actionPoints != startingActionPoints) return refuse(hint, Refusal::kLevelNotFullActionPoints);
  const double cost = getLevelUpCost();
  const cCountry* country = countryOf(*this);
  const double pp = country ? country->productionPoints : 0.0;
  // Exactly enough points will do. The hint receives the price and the shortfall, or, on success
  // below, the price and what would be left.
  if (cost > pp) return refuse(hint, Refusal::kLevelNotEnoughPoints, cost, cost - pp);
  answer(hint, true, "unitpanel_levelup_icon_hint", cost, pp - cost);
  return Refusal::kNone;
}

// Tests nothing itself: the caller must have had kNone from levelUpRefusal, or the country is
// charged for a step it may not take.
void cJednostkaLotnicza::levelUp(bool byComputer) {
  pay(*this, getLevelUpCost());
  const bool shown = byComputer && shownToViewer(*this);
  if (byComputer) {
    const cCountry* country = countryOf(*this);
    vsk::logFormat("[AI]: %s - upgrading %s (level up)", country ? country->getLocalizedName() : std::wstring(),
                   name);
  }
  // The map is moved and the game paused only for a computer's unit that the viewer can see, so
  // hidden moves are neither shown nor given away by a delay.
  if (shown) {
    vsk::presentation().centerMapOnHex(hexX, hexY, false);
    vsk::presentation().pause(delayMs(kDelayAIReplacementBefore));
  }
  level += 1;
  // Starting points stay as they were, so the unit now counts as having acted and actions that
  // need full points are refused.
  actionPoints = 0;
  if (shown) vsk::presentation().pause(delayMs(kDelayAIReplacementAfter));
}

vsk::Refusal cJednostkaLotnicza::reinforceRefusal() {
  // Zero is tested apart from the comparison because a unit out of supply has 0 of 0 points and
  // would pass as unused.
  if (actionPoints == 0 || actionPoints != startingActionPoints)
    return vsk::Refusal::kReplacementsActedOrNoActionPoints;
  if (strength == air_rules::maxStrength(rulesOf(*this), type)) return vsk::Refusal::kReplacementsFullStrength;
  if (supplyLevel == 0 || turnsWithoutSupply >= 1) return vsk::Refusal::kReplacementsNoSupply;
  return vsk::Refusal::kNone;
}

bool cJednostkaLotnicza::canReinforce(std::wstring* hint) {
  const vsk::Refusal why = reinforceRefusal();
  const bool ok = why == vsk::Refusal::kNone;
  return answer(hint, ok, ok ? "unitpanel_strength_icon_hint" : vsk::refusalKey(why));
}

vsk::Refusal cJednostkaLotnicza::strategicMoveRefusal(bool, std::wstring* hint) {
  using vsk::Refusal;
  // A coordinate of -1 means no supply source. A part made by split starts that way, so it cannot
  // go by rail until a source has been set.
  if (supplySourceX == -1 || supplySourceY == -1) return refuse(hint, Refusal::kStrategicMoveNoSupplySource);
  if (supplyLevel == 0 || turnsWithoutSupply >= 1) return refuse(hint, Refusal::kStrategicMoveOutOfSupply);
  if (actionPoints != startingActionPoints) return refuse(hint, Refusal::kStrategicMoveNotFullActionPoints);
  // An air unit's move by rail is paid in production points, not in the
  // strategic move points of the land units.
  const cCountry* country = countryOf(*this);
  const double pp = country ? country->productionPoints : 0.0;
  const double cost = strategicMovePrice();
  if (pp < cost) return refuse(hint, Refusal::kStrategicMoveNotEnoughProductionPoints, cost, cost - pp);
  answer(hint, true, "unitpanel_strategic_move_icon_hint_pp", cost);
  return Refusal::kNone;
}

vsk::Refusal cJednostkaLotnicza::airborneAssaultRefusal(bool, std::wstring* hint) {
  return refuse(hint, vsk::Refusal::kDropNotAirborne);
}
bool cJednostkaLotnicza::canSeaTransport(std::wstring* hint) {
  return answer(hint, false, "unitpanel_sea_transport_icon_hint_not_land_unit");
}
bool cJednostkaLotnicza::canAmphibiousTransport(std::wstring* hint) {
  return answer(hint, false, "unitpanel_amph_transport_icon_hint_not_land_unit");
}

// Looks at the unit alone, its type and points. The search for a target is left to canAirFight,
// which walks the map only once these cheap tests have passed.
vsk::Refusal cJednostkaLotnicza::airFightRefusal() {
  using vsk::Refusal;
  if (type != unit_type::kFighter) return Refusal::kAirFightNotFighter;
  if (actionPoints == 0) return Refusal::kAirFightNoActionPoints;
  return Refusal::kNone;
}

bool cJednostkaLotnicza::canAirFight(std::wstring* hint) {
  vsk::Refusal why = airFightRefusal();
  // With false the pass only counts, so asking for the hint does not disturb marks already shown
  // on the map.
  if (why == vsk::Refusal::kNone && markAirFightTargets(false) == 0) why = vsk::Refusal::kAirFightNoTarget;
  if (why != vsk::Refusal::kNone) return answer(hint, false, vsk::refusalKey(why));
  return answer(hint, true, "unitpanel_airfight_icon_hint");
}

vsk::Refusal cJednostkaLotnicza::bombardRefusal() {
  using vsk::Refusal;
  if (type != unit_type::kTacticalBomber && type != unit_type::kStrategicBomber) return Refusal::kStrikeNotBomber;
  if (actionPoints == 0) return Refusal::kStrikeNoActionPoints;
  return Refusal::kNone;
}

bool cJednostkaLotnicza::canBombard(std::wstring* hint) {
  vsk::Refusal why = bombardRefusal();
  if (why == vsk::Refusal::kNone && markBombardmentTargets(false) == 0) why = vsk::Refusal::kStrikeNoTarget;
  return answer(hint, why == vsk::Refusal::kNone,
                why == vsk::Refusal::kNone ? "unitpanel_bombardment_icon_hint" : vsk::refusalKey(why));
}

vsk::Refusal cJednostkaLotnicza::nuclearRefusal() {
  using vsk::Refusal;
  if (type != unit_type::kStrategicBomber) return Refusal::kNuclearNotStrategicBomber;
  const cCountry* country = countryOf(*this);
  // Bombs are held by the country, not the unit, so one bomb makes every strategic bomber with
  // action points pass these tests.
  if (!country || country->nuclearBombs <= 0) return Refusal::kNuclearNoBomb;
  if (actionPoints <= 0) return Refusal::kNuclearNoActionPoints;
  return Refusal::kNone;
}

bool cJednostkaLotnicza::canNuclearAttack(std::wstring* hint) {
  vsk::Refusal why = nuclearRefusal();
  if (why == vsk::Refusal::kNone && markNuclearTargets(false) == 0) why = vsk::Refusal::kNuclearNoTarget;
  return answer(hint, why == vsk::Refusal::kNone,
                why == vsk::Refusal::kNone ? "unitpanel_nuclear_icon_hint" : vsk::refusalKey(why));
}

// No type is named here, so fighters and bombers alike may fly recon. Points left over are enough,
// but reconDone stops a second flight.
vsk::Refusal cJednostkaLotnicza::reconRefusal() {
  using vsk::Refusal;
  if (actionPoints <= 0) return Refusal::kReconNoActionPoints;
  if (reconDone) return Refusal::kReconDone;
  return Refusal::kNone;
}

bool cJednostkaLotnicza::canRecon(std::wstring* hint) {
  vsk::Refusal why = reconRefusal();
  if (why == vsk::Refusal::kNone && markReconHexes(false) == 0) why = vsk::Refusal::kReconNoTarget;
  return answer(hint, why == vsk::Refusal::kNone,
                why == vsk::Refusal::kNone ? "unitpanel_recon_icon_hint" : vsk::refusalKey(why));
}

vsk::Refusal cJednostkaLotnicza::rebaseRefusal(std::wstring* hint) {
  using vsk::Refusal;
  // Zero comes first so that a unit with no points gets its own message, including one out of
  // supply with 0 of 0. Whatever passes has all its starting points.
  if (actionPoints == 0) return refuse(hint, Refusal::kRebaseNoActionPoints);
  if (actionPoints != startingActionPoints) return refuse(hint, Refusal::kRebaseActed);
  if (!hasSupplyToRebase()) return refuse(hint, Refusal::kRebaseLowSupply);
  answer(hint, true, "unitpanel_rebase_icon_hint");
  return Refusal::kNone;
}

bool cJednostkaLotnicza::canRebase(std::wstring* hint) { return rebaseRefusal(hint) == vsk::Refusal::kNone; }

bool cJednostkaLotnicza::hasSupplyToRebase() const {
  const cConsts& rules = rulesOf(*this);
  // The rule is a percentage of the maximum supply, rounded down: 30 percent of 15 is 4.5, so a
  // supply level of 4 is enough.
  const long long needed =
      static_cast<long long>(air_rules::maximumSupply(rules)) * air_rules::supplyToRebase(rules, type) / 100;
  return supplyLevel >= needed;
}

// Judges the destination only; rebaseRefusal covers the unit's points and supply. The acting
// country is given by the caller and may differ from the unit's own. A hex exactly at the rebase
// range is allowed.
vsk::Refusal cJednostkaLotnicza::rebaseTargetRefusal(const cHex& hex, int actingCountryId) const {
  using vsk::Refusal;
  if (hex.isSea()) return Refusal::kRebaseSea;
  if (hex.unit) return Refusal::kRebaseOccupied;
  if (!hex.isControlledByFriendOf(actingCountryId)) return Refusal::kRebaseNotFriendly;
  if (vsk::hexDistance(hexX, hexY, hex.x, hex.y) > getRebaseRange()) return Refusal::kRebaseOutOfRange;
  return Refusal::kNone;
}

vsk::Refusal cJednostkaLotnicza::splitRefusal(std::wstring* hint) {
  return refuse(hint, vsk::Refusal::kSplitAirUnit);
}

float cJednostkaLotnicza::getSplitCost() {
  const cConsts& rules = rulesOf(*this);
  const float s = static_cast<float>(air_rules::maxStrength(rules, type));
  const float p = air_rules::costOfNewStrengthPoint(rules, type);
  const float a = static_cast<float>(air_rules::additionalCostPerLevel(rules));
  // Extra levels are counted from the first, so a level 1 unit pays the plain S x P x modifier.
  // With S 10, P 2, A 20 and a modifier of 0.5, level 3 costs 20 x 1.4 x 0.5 = 14.
  return s * p * (static_cast<float>(level - 1) * a / 100.0f + 1.0f) * air_rules::splitCostModifier(rules);
}

// Takes the size and name of the new part from splitAmount and splitName, which must be set
// beforehand. The amount is not checked against the strength.
void cJednostkaLotnicza::split(int x, int y) {
  actionPoints = 0;
  vsk::checkGameWrite("a unit's strength");
  // What leaves this unit is given to the part below, so the strength of the two together stays
  // the same.
  strength -= splitAmount;
  const int maxSupply = air_rules::maximumSupply(rulesOf(*this));
  auto* part = new cJednostkaLotnicza();
  part->countryId = countryId;
  part->setType(type);
  part->setName(splitName);
  part->strength = splitAmount;
  part->level = level;
  part->supplySourceX = part->supplySourceY = -1;
  // The part has 0 of 0 points and cannot act until resetActionPoints gives it a fresh set; the
  // old unit has lost its points as well.
  part->actionPoints = part->startingActionPoints = 0;
  part->inReserve = false;
  part->visibility = 6;
  part->supplyLevel = maxSupply;
  part->turnsWithoutSupply = 0;
  part->commander = nullptr;
  part->commanderInRangeId = -1;
  part->noInterception = false;
  part->reconDone = false;
  part->updateEffectiveness();
  // The part is handed to the host's list of air units before it is put on the map.
  if (cUnitHost* host = unitHost()) host->addAirUnit(part);
  part->placeOnHex(x, y);
  part->setSupplyLevel(maxSupply);
  part->updateEffectiveness();
  // The price depends on type and level, not on strength, so paying after the strength has been
  // divided changes nothing.
  pay(*this, getSplitCost());
}

void cJednostkaLotnicza::moveToReservePool() {
  vsk::logFormat("map --> reserve pool: %s", name);
  if (cUnitHost* host = unitHost()) host->moveToReservePool(this);
}

vsk::Refusal cJednostkaLotnicza::mergeRefusal(std::wstring* hint) {
  return refuse(hint, vsk::Refusal::kMergeAirUnit);
}
bool cJednostkaLotnicza::canMergeInto(cJednostka*) { return false; }
void cJednostkaLotnicza::mergeInto(cJednostka*) {}
// Air units have a fixed effectiveness: supply, level and commander do not alter it.
void cJednostkaLotnicza::computeEffectiveness() { effectiveness = 100; }

void cJednostkaLotnicza::kill() {
  // The map drawing reads the hex pointers and the lists: the whole removal
  // happens inside one action.
  const actions::UnitStepScope step(actions::UnitStep::kAirUnitRemoval, "removal");
  cUnitHost* host = unitHost();
  // Countries keep plain pointers to units they can see for a time. They must be erased before the
  // delete, or the sets would point at freed memory.
  if (host)
    for (cCountry* c : host->getCountries())
      if (c) c->temporarilyVisibleUnits.erase(this);
  // The commander is released only if he still points back at this unit; one who already leads
  // another unit keeps his post.
  if (commander && commander->unit == this) {
    commander->state = cCommander::kOnWayToHQ;
    commander->assignUnit(nullptr);
  }
  commander = nullptr;
  // The host must let go of the unit while it still exists, since its lists hold pointers too.
  if (host) host->detachUnit(this);
  // The unit destroys itself, so it must have been made with new, and neither the caller nor any
  // line after this may touch it. The step above is a local object and closes only after the
  // delete.
  delete this;
}

// ---------------------------------------------------------------------------
// Rebase and the computer's actions

cHex* cJednostkaLotnicza::rebase(int x, int y) {
  cMap* map = currentMap();
  // Off the map nothing changes and the caller gets null. An occupied destination is not tested,
  // so rebaseTargetRefusal has to be asked first.
  if (!map || !map->isInside(x, y)) return nullptr;
  vsk::presentation().playSound(vsk::kSoundPlaneFlying);
  // The old hex is emptied only if it still holds this unit, so another unit there is not wiped
  // out. This must come before hexX and hexY change, as they are the only way back to the old hex.
  if (map->isInside(hexX, hexY) && map->getHex(hexX, hexY)->unit == this) map->getHex(hexX, hexY)->setUnit(nullptr);
  cHex* target = map->getHex(x, y);
  target->setUnit(this);
  hexX = x;
  hexY = y;
  actionPoints = 0;
  return target;
}

void cJednostkaLotnicza::rebaseAI(int x, int y) {
  cMap* map = currentMap();
  if (!map || !map->isInside(x, y)) return;
  // Visibility is read once, before the unit leaves, so the whole sequence is either shown or
  // silent even if the move would change the answer.
  const bool shown = shownToViewer(*this);
  // Leaving and arriving are separate steps so that the pauses fall outside both. Between them the
  // unit stands on no hex while hexX and hexY still name the old one.
  const auto clearOld = [&] {
    const actions::UnitStepScope step(actions::UnitStep::kRebase, "rebase from");
    if (map->isInside(hexX, hexY) && map->getHex(hexX, hexY)->unit == this) map->getHex(hexX, hexY)->setUnit(nullptr);
  };
  if (shown) {
    vsk::presentation().playSound(vsk::kSoundPlaneFlying);
    vsk::presentation().centerMapOnHex(hexX, hexY, false);
    vsk::presentation().pause(delayMs(kDelayAIMoveBefore));
    clearOld();
    vsk::presentation().pause(delayMs(kDelayAIMoveBetween));
    vsk::presentation().centerMapOnHex(x, y, false);
    vsk::presentation().pause(delayMs(kDelayAIMoveBetween));
  } else {
    clearOld();
  }
  {
    const actions::UnitStepScope step(actions::UnitStep::kRebase, "rebase to");
    map->getHex(x, y)->setUnit(this);
    hexX = x;
    hexY = y;
    actionPoints = 0;
  }
  if (shown) vsk::presentation().pause(delayMs(kDelayAIMoveAfter));
}

// Returns null if no enemy of that type is in range. The lowest sum of combat shift, strength and
// level wins: 2 + 8 + 1 = 11 beats 0 + 10 + 3 = 13. On a tie the unit earlier in the host's list
// is kept.
cJednostkaLotnicza* cJednostkaLotnicza::findWeakestEnemyAirInRange(int airType) {
  cUnitHost* host = unitHost();
  if (!host) return nullptr;
  const int range = getRange();
  cJednostkaLotnicza* best = nullptr;
  long long bestScore = std::numeric_limits<long long>::max();
  const cConsts& rules = *host->getGlobalRules();
  for (cJednostkaLotnicza* u : *host->getAirUnits()) {
    if (u->type != airType || !atWar(countryId, u->countryId)) continue;
    if (vsk::hexDistance(hexX, hexY, u->hexX, u->hexY) > range) continue;
    const long long score =
        static_cast<long long>(air_rules::airCombatShift(rules, u->supplyLevel)) + u->strength + u->level;
    if (score < bestScore) {
      bestScore = score;
      best = u;
    }
  }
  return best;
}

// Offers free friendly land hexes up to two steps from friendly cities, with the enemy's nearness
// for the caller to weigh. Earlier contents of out are dropped, even when nothing can be found.
void cJednostkaLotnicza::collectRebaseCandidates(std::vector<sRebaseCandidate>& out, cAirRebaseAdvisor* ai,
                                                 int minDistanceToEnemy, sRebaseBases* bases) {
  out.clear();
  cMap* map = currentMap();
  cUnitHost* host = unitHost();
  if (!map || !host) return;
  const std::vector<cCity*>& cities = *host->getCities();
  // A caller asking for several units of one country can pass the same bases and save listing the
  // cities again. Without them a local list serves this call alone.
  sRebaseBases own;
  if (!bases) bases = &own;
  // The lists are rebuilt only for another country or another number of cities. Control is read
  // when a city is first listed and not again, so the caller must not keep them once cities or
  // hexes change hands.
  if (bases->countryId != countryId || bases->cities.size() != cities.size()) {
    bases->countryId = countryId;
    bases->cities.assign(cities.size(), {});
    bases->hexes.clear();
  }
  const int rebaseRange = getRebaseRange();
  const int attackRange = getRange();
  const auto friendly = [&](int controller) {
    return controller != 0 && (controller == countryId || land_common::allied(controller, countryId));
  };
  for (std::size_t k = 0; k < cities.size(); ++k) {
    const cCity* city = cities[k];
    if (!city || city->type == cCity::kResources || !map->isInside(city->x, city->y)) continue;
    // A hex is at least as far as it is columns or rows away.
    const int limit = rebaseRange - 2;
    // The margin of 2 pays for the steps from city to base, so the bases need no range test of
    // their own. With a rebase range of 10 the limit is 8: a city lies at most 7 away and its
    // bases at most 9.
    if (city->x - hexX >= limit || hexX - city->x >= limit || city->y - hexY >= limit || hexY - city->y >= limit ||
        vsk::hexDistance(hexX, hexY, city->x, city->y) >= limit)
      continue;
    sRebaseBases::sCity& base = bases->cities[k];
    if (!base.listed) {
      // Set before the friendship test, so an unfriendly city keeps an empty stretch and is not
      // looked at again.
      base.listed = true;
      base.first = base.last = bases->hexes.size();
      if (!friendly(city->getControllerId())) continue;
      for (int d = 0; d < 6; ++d) {
        if (!map->hasNeighbour(city->x, city->y, d)) continue;
        int nx = 0, ny = 0;
        map->getNeighbourXY(city->x, city->y, d, nx, ny);
        // Two steps out from the city reach both rings around it, and a step out and back reaches
        // the city hex itself. The hex in between may be sea or hostile; only the end of the path
        // is tested.
        for (int e = 0; e < 6; ++e) {
          if (!map->hasNeighbour(nx, ny, e)) continue;
          const cHex* h = map->getNeighbour(nx, ny, e);
          if (!h->isLand() || !friendly(h->controller)) continue;
          // A hex two paths reach is listed once: its copy could never be
          // a better base than itself.
          const auto listed = bases->hexes.begin() + static_cast<std::ptrdiff_t>(base.first);
          if (std::find(listed, bases->hexes.end(), h) == bases->hexes.end()) bases->hexes.push_back(h);
        }
      }
      // Stretches are kept as indexes, not iterators, because the shared list grows with each city
      // and may move in memory.
      base.last = bases->hexes.size();
    }
    for (std::size_t i = base.first; i < base.last; ++i) {
      const cHex* h = bases->hexes[i];
      // Occupancy is tested on every call and kept out of the shared lists, since units move
      // between calls.
      if (h->unit) continue;
      sRebaseCandidate c;
      c.x = h->x;
      c.y = h->y;
      // Without an advisor the distance counts as 0, so any minimum above zero turns every base
      // down.
      c.distanceToEnemy = ai ? ai->getDistanceToNearestEnemyLandUnit(c.x, c.y) : 0;
      if (c.distanceToEnemy < minDistanceToEnemy) continue;
      // Enemies are counted within the attack range, and only for bases that have passed the
      // distance test.
      c.enemiesNear = ai ? ai->countEnemyLandUnitsNear(c.x, c.y, attackRange) : 0;
      out.push_back(c);
    }
  }
}

// Adds to the set without clearing it, so the zones of several units can be gathered in one. Sea
// hexes without a node are left out.
void cJednostkaLotnicza::collectStrikeTargets(std::set<int>& seaNodeIds) {
  cMap* map = currentMap();
  if (!map) return;
  air_common::forEachHexInRange(*map, hexX, hexY, air_rules::shipsAirAttackRange(rulesOf(*this)), [&](cHex& h) {
    if (h.isSea() && h.seaNodeId != 0) seaNodeIds.insert(h.seaNodeId);
    return true;
  });
}

// After every line above: the game actions log their line numbers.
std::vector<int> cJednostkaLotnicza::seaNodesInShipStrikeRange() const {
  std::vector<int> nodes;
  cMap* map = currentMap();
  if (!map) return nodes;
  air_common::forEachHexInRange(*map, hexX, hexY, air_rules::shipsAirAttackRange(rulesOf(*this)), [&](cHex& h) {
    if (h.isSea()) nodes.push_back(h.seaNodeId);
    return true;
  });
  // unique removes only equal neighbours, so the ids must be sorted first: 7, 3, 7 becomes 3, 7.
  // The result is in ascending order, and a sea hex with node id 0 is kept as an entry.
  std::sort(nodes.begin(), nodes.end());
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  return nodes;
}
