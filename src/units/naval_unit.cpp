// The naval unit's values: hit points, power, hit chance, detection, the
// per-turn battle state, deploy ports and the placement into a fleet.
#include <algorithm>
#include <cmath>

#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/textbase.h"
#include "framework/game_lock.h"
#include "framework/random.h"
#include "units/fleet.h"
#include "units/naval_rules.h"
#include "units/unit.h"
#include "units/unit_host.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/sea_graph.h"

namespace {
// Works out a ship's fighting values from its country's rules and technology, and moves ships from
// the reserve into fleets. Time away from port and distance from a friendly port lower both hit
// chance and detection, through shared helpers that depend on the fleet's formation. Hit point
// changes made through addHP stay between 0 and the maximum. Placement finds or creates a fleet at
// the node, adds the ship, and then moves it from the reserve pool to the host's active units.
const cConsts& navalRulesOf(int countryId) {
  if (const cCountry* c = countryById(countryId)) return c->rules;
  const cWorldHost* host = worldHost();
  if (const cConsts* global = host ? host->getGlobalRules() : nullptr) return *global;
  static const cConsts kNone;
  return kNone;
}

// Guards the slot helpers, which subtract 40 from the type and would otherwise read rules
// belonging to something else.
bool isNavalUnitType(int type) { return type >= unit_type::kCarrier && type <= unit_type::kAmphibiousShip; }

// A per-type rule of the ship's country; 0 for a type outside 40..45.
int typeRule(const cJednostkaMorska& ship, int (*slot)(int)) {
  return isNavalUnitType(ship.type) ? navalRulesOf(ship.countryId).intAt(slot(ship.type)) : 0;
}

bool isRaider(const cJednostkaMorska& ship) { return ship.fleet && ship.fleet->formation == cFleet::kRaiders; }

// Too long away from port for the fleet's formation.
bool overstayedAtSea(const cJednostkaMorska& ship) {
  if (!ship.fleet) return false;
  const cConsts& rules = navalRulesOf(ship.countryId);
  const int limit = rules.intAt(isRaider(ship) ? naval_rules::kTurnsWithoutPenaltyRaider
                                               : naval_rules::kTurnsWithoutPenaltyRegular);
  return ship.getTurnsSinceInPort() > limit;
}

// A new fleet of the ship's country at the node, appended to the game's list.
cFleet* newFleetFor(const cJednostkaMorska& ship, int nodeId, bool hasMoved) {
  auto* fleet = new cFleet();
  fleet->formation = cFleet::kRegular;
  // The host is used unchecked, so callers must have made sure that it exists, as both placement
  // methods do.
  cUnitHost& host = *unitHost();
  fleet->id = host.takeNextFleetId();
  fleet->countryId = ship.countryId;
  fleet->seaNodeId = nodeId;
  fleet->name = vsk::format(textBase().getText("fleet_#%i"), fleet->id).substr(0, cFleet::kMaxNameLength);
  fleet->hasMoved = hasMoved;
  host.addFleet(fleet);
  return fleet;
}
}  // namespace

void cJednostkaMorska::addHP(float amount) {
  // The sum is cut toward zero, so fractions work against the ship: 5 with a loss of 0.5 becomes
  // 4, while 5 with a gain of 0.5 stays 5.
  const float sum = std::trunc(static_cast<float>(hp) + amount);
  const float top = static_cast<float>(std::max(maxHp, 0));
  // Compared as floats first, so no sum outside the int range is converted.
  if (!(sum > 0))
    hp = 0;
  else if (sum >= top)
    hp = std::max(maxHp, 0);
  else
    hp = static_cast<int>(sum);
}

void cJednostkaMorska::applyMinimumHealth() {
  const float share = navalRulesOf(countryId).floatAt(naval_rules::kMinimumHealthPercentage);
  // With a maximum of 9 and a share of 25 percent, 2.25 is rounded down to 2, so a ship at 1 is
  // lifted to 2. Healthier ships aren't changed, and a share above 100 can't lift hit points past
  // the maximum.
  const int minimum = vsk::truncateToInt(std::floor(static_cast<float>(maxHp) * share / 100.0f));
  if (hp < minimum) {
    hp = std::min(minimum, std::max(maxHp, 0));
  }
}

int cJednostkaMorska::getNavalTechLevel() const {
  const cCountry* c = countryById(countryId);
  if (!c) return 0;
  // Submarines follow a technology track of their own, which also feeds their hit chance, power
  // and surprise damage.
  return c->getTechLevel(type == unit_type::kSubmarine ? kTechSubmarines : kTechNavy);
}

float cJednostkaMorska::getPowerRating() const {
  // The mean is a whole number: damage 3 to 6 gives 4. At level 3 the multiplier is 0.7, for a
  // rating of 2.8; level 6 gives the full mean.
  const long long mean =
      (static_cast<long long>(typeRule(*this, naval_rules::minimalDamageSlot)) + typeRule(*this, naval_rules::maximalDamageSlot)) / 2;
  return static_cast<float>(mean) * (0.5f + 0.1f * static_cast<float>(getNavalTechLevel() - 1));
}

int cJednostkaMorska::rollTypeValue() const {
  const int low = typeRule(*this, naval_rules::minimalDestroyedStpSlot);
  const int high = typeRule(*this, naval_rules::maximalDestroyedStpSlot);
  // Bounds in the wrong order give the lower slot's value without a roll.
  return high < low ? low : vsk::randomInt(low, high);
}

int cJednostkaMorska::getTurnsSinceInPort() const {
  const cUnitHost* host = unitHost();
  return host ? vsk::saturateToInt(static_cast<long long>(host->getTurnCounter()) - lastTurnInPort) : 0;
}

int cJednostkaMorska::getZonesBeyondPortRange() const {
  return fleet ? getZonesBeyondPortRange(fleet->hopsToFriendlyPort()) : 0;
}

// Takes the hop count from the caller, so a distance already known needn't be searched again. With
// 3 free zones, 5 hops give 2 and 2 hops give 0.
int cJednostkaMorska::getZonesBeyondPortRange(int hopsToPort) const {
  if (!fleet) return 0;
  const int free = navalRulesOf(countryId).intAt(isRaider(*this) ? naval_rules::kDistanceWithoutPenaltyRaider
                                                            : naval_rules::kDistanceWithoutPenaltyRegular);
  return std::max(0, vsk::saturateToInt(static_cast<long long>(hopsToPort) - free));
}

int cJednostkaMorska::getSeaBattleHitChance() const {
  return getSeaBattleHitChance(fleet ? fleet->hopsToFriendlyPort() : 0);
}

// Level 3 starts at 60. A time penalty of 0.125 leaves 47 after truncation, and 0.0625 for each of
// 2 zones leaves 34. The result isn't held to 0..100; the surprise attack's roll of 1 to 100
// simply always misses at 0 or below.
int cJednostkaMorska::getSeaBattleHitChance(int hopsToPort) const {
  const cConsts& rules = navalRulesOf(countryId);
  int base = 30 + 10 * getNavalTechLevel();
  if (overstayedAtSea(*this))
    base = vsk::truncateToInt(static_cast<float>(base) - rules.floatAt(naval_rules::kTimeHitChancePenalty) * 100.0f);
  return vsk::truncateToInt(static_cast<float>(base) - rules.floatAt(naval_rules::kDistanceHitChancePenalty) * 100.0f *
                                                           static_cast<float>(getZonesBeyondPortRange(hopsToPort)));
}

int cJednostkaMorska::getDetectingAbility() const {
  const cConsts& rules = navalRulesOf(countryId);
  const int time = overstayedAtSea(*this)
                       ? vsk::truncateToInt(rules.floatAt(naval_rules::kTimeDetectingPenalty) * 1000.0f)
                       : 0;
  const int zones = getZonesBeyondPortRange();
  const int distance =
      zones >= 1 ? vsk::truncateToInt(rules.floatAt(naval_rules::kDistanceDetectingPenalty) * 1000.0f *
                                      static_cast<float>(zones))
                 : 0;
  // Heavy penalties can push the value below zero, and callers get it that way.
  return vsk::saturateToInt(static_cast<long long>(typeRule(*this, naval_rules::detectingAbilitySlot)) - distance - time);
}

int cJednostkaMorska::rollSurpriseDamage() const {
  // At level 2 the limit is 70, so rolls 0 to 69 give one point of damage and the rest give none.
  return vsk::randomInt(0, 100) < 50 + 10 * getNavalTechLevel() ? 1 : 0;
}

// Resets both flags for the new turn, so damage is judged afresh: a carrier at or below the
// minimum strength loses its fire for this turn, and transports never have it.
void cJednostkaMorska::prepareForBattleTurn() {
  mayFire = true;
  movedInBattle = false;
  if (type == unit_type::kCarrier && hp <= navalRulesOf(countryId).intAt(naval_rules::kCarrierMinimumStrength))
    mayFire = false;
  if (type == unit_type::kCargoShip || type == unit_type::kAmphibiousShip) mayFire = false;
}

// The hexes marked are those of ports where this ship may be deployed. A port is counted even if
// its unit position lies off the map and can't be marked.
int cJednostkaMorska::markAttackableHexes(bool mark) {
  cMap* map = currentMap();
  if (mark && map) map->clearMarks(mark::kAllButSelection, true);
  cWorldHost* host = worldHost();
  cSeaGraph* graph = host ? host->getSeaGraph() : nullptr;
  if (!graph || !map) return 0;
  int count = 0;
  for (const sWezelGrafuMorz& node : graph->nodes()) {
    if (!isDeployPort(node)) continue;
    ++count;
    if (mark && map->isInside(node.playerUnitX, node.playerUnitY))
      map->getHex(node.playerUnitX, node.playerUnitY)->addMark(mark::kAttack, -1);
  }
  return count;
}

// The ship's own country must control the port's main hex; a friend's control isn't enough. The
// size test is applied only when bySize is set.
bool cJednostkaMorska::isDeployPort(const sWezelGrafuMorz& node, bool bySize) const {
  const cMap* map = currentMap();
  if (!map || !node.isPort() || (bySize && node.sizeCurrent < typeRule(*this, naval_rules::portSizeToDeploySlot)))
    return false;
  return map->isInside(node.mainX, node.mainY) && countryId >= 1 &&
         map->getHex(node.mainX, node.mainY)->controller == countryId;
}

void cJednostkaMorska::assignToSeaNode(int nodeId) {
  cUnitHost* host = unitHost();
  if (!host) return;
  // Node ids run from 1 to the size of the graph, so 0 is refused as well, and the ship stays
  // where it was.
  if (nodeId < 1 || static_cast<std::size_t>(nodeId) > host->getSeaGraph()->size()) {
    vsk::logFormat("WARNING: Could not find sea node with ID = %i while assigning ship %s (ID = %i)", nodeId,
                   name, id);
    return;
  }
  cFleet* target = nullptr;
  const std::list<cFleet*>& fleets = *host->getFleets();
  // Searched from the back, so the most recently added matching fleet is taken. It may have moved
  // already, and a new fleet starts as moved.
  for (auto it = fleets.rbegin(); it != fleets.rend() && !target; ++it)
    if ((*it)->countryId == countryId && (*it)->seaNodeId == nodeId) target = *it;
  if (!target) target = newFleetFor(*this, nodeId, true);
  target->addUnit(this);
  std::erase(*host->getNavalReservePool(), this);
  host->addNavalUnit(this);
  inReserve = false;
}

void cJednostkaMorska::deployToSeaNode(int nodeId) {
  cUnitHost* host = unitHost();
  if (!host) return;
  cFleet* target = nullptr;
  const std::list<cFleet*>& fleets = *host->getFleets();
  // Unlike assignToSeaNode, this joins only a fleet that hasn't moved, and a new one may still
  // move, so deploying doesn't cost the ship its turn.
  for (auto it = fleets.rbegin(); it != fleets.rend() && !target; ++it)
    if ((*it)->countryId == countryId && (*it)->seaNodeId == nodeId && !(*it)->hasMoved) target = *it;
  if (!target) target = newFleetFor(*this, nodeId, false);
  target->addUnit(this);
  std::erase(*host->getNavalReservePool(), this);
  host->addNavalUnit(this);
  inReserve = false;
  // Comes last, so that the ship is already in its fleet and among the active units when
  // visibility is worked out.
  host->getSeaGraph()->calcNavalVisibility(countryId, false);
}
