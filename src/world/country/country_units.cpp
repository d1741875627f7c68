// What a country asks of all its units, cities and hexes: air cover and the
// interceptor search, transport points, unit counts, the main city and the
// surrender test; and the mass operations of scripted events and diplomacy.
#include <algorithm>
#include <limits>
#include <list>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "framework/game_lock.h"
#include "world/hex_geometry.h"
#include "rules/consts.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/country/relations.h"
#include "world/map.h"
#include "world/sea_graph.h"
#include "world/world_host.h"

namespace {

constexpr int kSlotMaxFighterStrength = 93;      // MaximumStrengthOfAirUnits/UnitType20
constexpr int kSlotFighterInterceptRange = 400;  // RangesBasicValue/FightersIntercept
constexpr int kSlotSeaTransportCost = 828;       // SeaTransportCost/UnitType0..6
// Only levels 1 to 5 are read, that is slots 1243 to 1247.
constexpr int kSlotAirRangeMultiplier = 1242;    // + L: RangesMultiplierOfAirUnits/OnTechnologyLevels[L]
constexpr int kSlotCarrierMinimumStrength = 1266;  // CarrierAirStrike/MinimumStrengthToExecuteAttack
constexpr int kSupplyRowAirCombatShift = 2;      // ColumnShiftDuringAirCombat

// Country ids start at 1, so 0 and negative values, as on a hex without a country, fail here.
bool isCountryId(cWorldHost& host, int id) { return id >= 1 && id <= host.getRelations().count(); }

// A missing list counts as an empty one. Each comparison adds 0 or 1 to the sum.
template <typename T>
int countOf(const std::list<T*>* list, int countryId) {
  int n = 0;
  if (list)
    for (const T* u : *list) n += u->countryId == countryId;
  return n;
}

// Repeats a kill-one operation at most as many times as the country had
// units of the kind, so a kill that finds a unit but fails to remove it
// cannot loop for ever.
template <typename KillOne>
void killRepeatedly(int rounds, KillOne killOne) {
  // Stops early once killOne reports that it found nothing. The caller works out the number of
  // rounds before the first kill, so the shrinking list does not cut the loop short.
  for (int i = 0; i < rounds && killOne(); ++i) {
  }
}

// Pair index of a type in the display order and in the type order, -1
// outside the table.
int displayIndex(int type) {
  // Land types keep their number. The two groups 20 to 22 and 40 to 42 are listed from the highest
  // type down, so type 22 gets row 7 and type 20 row 9.
  if (type >= 0 && type <= 6) return type;
  switch (type) {
    case 22: return 7;
    case 21: return 8;
    case 20: return 9;
    case 42: return 10;
    case 41: return 11;
    case 40: return 12;
    case 43: return 13;
    case 44: return 14;
    case 45: return 15;
    default: return -1;
  }
}

// Closes the gaps between the type numbers: 20 to 22 become 7 to 9 and 40 to 45 become 10 to 15.
// With 0 to 6 this fills rows 0 to 15 without holes, in the order the units page of the statistics
// uses. It accepts the same types as displayIndex.
int typeIndex(int type) {
  if (type >= 0 && type <= 6) return type;
  if (type >= 20 && type <= 22) return type - 13;
  if (type >= 40 && type <= 45) return type - 30;
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Air cover and interception

int cCountry::getAirCoverRange() const {
  // The clamp keeps the slot inside the multiplier table, so a country at level 0 uses the
  // multiplier of level 1. The product is cut to whole hexes: a base range of 5 with a multiplier
  // of 1.25 gives 6.25, hence 6.
  const int level = std::clamp(techLevel[kTechAircraft], 1, 5);
  return static_cast<int>(rules.floatAt(kSlotAirRangeMultiplier + level) *
                          static_cast<float>(rules.intAt(kSlotFighterInterceptRange)));
}

// Adds up the strength of the fighters whose country passes isAlliedWith and whose hex lies within
// range of the given one. The range comes from this country's aircraft level, also for fighters of
// its allies. Without a world or an air list the cover is 0.
int cCountry::getOwnAirCover(int column, int row) const {
  cWorldHost* host = worldHost();
  const std::list<cJednostkaLotnicza*>* air = host ? host->getAirUnits() : nullptr;
  if (!air) return 0;
  const int range = getAirCoverRange();
  int sum = 0;
  for (cJednostkaLotnicza* u : *air) {
    if (u->type != unit_type::kFighter || u->countryId < 1 || !isAlliedWith(u->countryId)) continue;
    if (vsk::hexDistance(u->hexX, u->hexY, column, row) > range) continue;
    // The sum is cut to a whole number after each unit, not once at the end: two fighters of 10.6
    // give 10, then 20.6 cut to 20, where a single cut would give 21.
    sum = static_cast<int>(static_cast<float>(sum) + u->getStrengthValue());
  }
  return sum;
}

// What counts as cover depends on the hex: fighters in range over land, carriers over a sea node.
// A hex that is neither gives 0.
int cCountry::getEnemyAirCover(int column, int row) const {
  cWorldHost* host = worldHost();
  cMap* map = host ? host->getMap() : nullptr;
  if (!map || map->getWidth() <= 0) return 0;
  cRelations& relations = host->getRelations();
  const cHex* hex = map->getHex(column, row);
  int sum = 0;
  if (hex->isLand()) {
    const std::list<cJednostkaLotnicza*>* air = host->getAirUnits();
    if (!air) return 0;
    const int range = getAirCoverRange();
    for (cJednostkaLotnicza* u : *air) {
      if (u->type != unit_type::kFighter || !relations.isAtWar(id, u->countryId)) continue;
      if (vsk::hexDistance(u->hexX, u->hexY, column, row) > range) continue;
      sum = static_cast<int>(static_cast<float>(sum) + u->getStrengthValue());
    }
  } else if (hex->seaNodeId != 0) {
    const std::list<cJednostkaMorska*>* naval = host->getNavalUnits();
    if (!naval) return 0;
    // A carrier below this strength is too weak for an air strike and so adds no cover; one
    // exactly at it counts.
    const int minimum = rules.intAt(kSlotCarrierMinimumStrength);
    for (const cJednostkaMorska* u : *naval)
      if (u->type == unit_type::kCarrier && u->hp >= minimum && relations.isAtWar(id, u->countryId)) sum += u->hp;
  }
  return sum;
}

float cCountry::getAirSuperiorityRatio(int column, int row) const {
  const int enemy = getEnemyAirCover(column, row);
  // A negative result marks the absence of enemy cover and also avoids dividing by zero, so
  // callers must test for it before comparing ratios. A result of 0 means the opposite case: enemy
  // cover with none of our own. Own cover 30 against 40 gives 0.75.
  if (enemy == 0) return -1.0f;
  return static_cast<float>(getOwnAirCover(column, row)) / static_cast<float>(enemy);
}

// Walks the candidates for the hex and keeps the one with the most power, or returns null if none
// qualifies. The unit stays owned by the world's lists; nothing is changed here, the search only
// writes to the log.
cUnit* cCountry::findInterceptor(int column, int row) const {
  cWorldHost* host = worldHost();
  cMap* map = host ? host->getMap() : nullptr;
  if (!map || map->getWidth() <= 0) return nullptr;
  // Coordinates off the map are replaced by hex (0, 0), so that the lookup below gets a place on
  // the map.
  if (!map->isInside(column, row)) column = row = 0;
  const cHex* hex = map->getHex(column, row);
  cUnit* best = nullptr;
  int bestPower = 0;
  // The comparison is strict, so of two equal candidates the one earlier in the list stays. As the
  // best power starts at 0, a candidate with a power of 0 or less is logged but cannot be chosen.
  const auto consider = [&](cUnit* unit, int power) {
    vsk::logFormat("Possible interceptor: %s, power: %i", unit->name, power);
    if (power > bestPower) {
      vsk::logLine(L"Interceptor above is best so far!");
      bestPower = power;
      best = unit;
    }
  };
  if (hex->isLand()) {
    // Whole-number half of the maximum. With a maximum of 15 the threshold is 7, and since the
    // test below refuses strengths up to and including it, a fighter needs at least 8.
    const int threshold = rules.intAt(kSlotMaxFighterStrength) / 2;
    vsk::logFormat("Searching for interceptor while attacking hex (%i, %i / land)", column, row);
    if (const std::list<cJednostkaLotnicza*>* air = host->getAirUnits())
      for (cJednostkaLotnicza* u : *air) {
        if (u->type != unit_type::kFighter || u->countryId < 1 || !isAlliedWith(u->countryId)) continue;
        // Here each fighter's own range decides, unlike in getOwnAirCover, which applies one range
        // to them all. A hex can therefore have own cover and still get no interceptor.
        if (vsk::hexDistance(u->hexX, u->hexY, column, row) > u->getRange()) continue;
        if (u->strength <= threshold || u->noInterception) continue;
        // Strength 10, level 2 and a supply shift of -1 make a power of 11, so a weaker but well
        // supplied and experienced unit can win.
        consider(u, u->strength + u->level + rules.supplyPerformance(kSupplyRowAirCombatShift, u->supplyLevel));
      }
  } else if (hex->seaNodeId != 0) {
    const cSeaGraph* graph = host->getSeaGraph();
    // The name is needed for the log line alone; an unknown node leaves it empty and the search
    // goes on.
    const std::wstring nodeName =
        graph && graph->isValidId(hex->seaNodeId) ? graph->node(hex->seaNodeId).name : std::wstring();
    vsk::logLine(
        vsk::format("Searching for interceptor while attacking hex (%i, %i / sea node: %s)", column, row, nodeName));
    const int minimum = rules.intAt(kSlotCarrierMinimumStrength);
    cRelations& relations = host->getRelations();
    if (const std::list<cJednostkaMorska*>* naval = host->getNavalUnits())
      for (cJednostkaMorska* u : *naval) {
        if (u->type != unit_type::kCarrier || u->hp < minimum || !relations.isAtWar(id, u->countryId)) continue;
        // The fleet gives a carrier its position, so one without a fleet cannot be placed and is
        // passed over. The null test must stay first, as the second half reads through the
        // pointer.
        if (!u->fleet || u->fleet->seaNodeId != hex->seaNodeId) continue;
        consider(u, u->hp);
      }
  }
  vsk::logLine(best ? L"Searching for interceptor finished" : L"Searching for interceptor finished, no interceptor found");
  return best;
}

// ---------------------------------------------------------------------------
// Counts and cities

int cCountry::getTotalTransportPoints() const {
  // Adds the free points, those tied up in convoys and those bound by loaded cargo ships. The sum
  // runs in 64 bits and is clamped to the int range at the end, so large values cannot wrap round.
  long long total = static_cast<long long>(transportPoints) + transportPointsInConvoys;
  cWorldHost* host = worldHost();
  if (const std::list<cJednostkaMorska*>* naval = host ? host->getNavalUnits() : nullptr)
    for (const cJednostkaMorska* ship : *naval) {
      if (ship->countryId != id || ship->type != unit_type::kCargoShip || !ship->carriedUnit) continue;
      const int type = ship->carriedUnit->type;
      // A loaded ship counts for what its cargo cost to embark: a unit of type 3 adds the value of
      // slot 831. Types outside 0 to 6 have no cost slot and add nothing.
      if (type >= 0 && type <= 6) total += rules.intAt(kSlotSeaTransportCost + type);
    }
  return static_cast<int>(std::clamp<long long>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Fills both tables in one pass over the lists and returns the caller's own object. The tables
// hold the same numbers in different row orders.
sUnitTypeCounts& cCountry::countUnitsByType(sUnitTypeCounts& counts) const {
  // Cleared first, so that a reused object does not carry old counts over, and so that it holds
  // zeros if there is no world.
  counts = sUnitTypeCounts{};
  const auto add = [&](const cUnit* u, int column) {
    if (u->countryId != id) return;
    const int d = displayIndex(u->type);
    const int t = typeIndex(u->type);
    // A type outside the tables is left out of both. Type 22, for example, goes to display row 7
    // and type row 9.
    if (d < 0 || t < 0) return;
    ++counts.displayOrder[d][column];
    ++counts.typeOrder[t][column];
  };
  cWorldHost* host = worldHost();
  if (!host) return counts;
  // Land units at sea are kept in lists of their own, apart from those on the map, and have to be
  // visited too or embarked units would drop out of the count.
  for (auto* list : {host->getLandUnits(), host->getLandUnitsOnCargoShips(), host->getLandUnitsOnAmphibiousShips()})
    if (list)
      for (const cUnit* u : *list) add(u, 0);
  if (auto* list = host->getAirUnits())
    for (const cUnit* u : *list) add(u, 0);
  if (auto* list = host->getNavalUnits())
    for (const cUnit* u : *list) add(u, 0);
  // Reserve units go to column 1, apart from those in play.
  if (auto* pool = host->getReservePool())
    for (const cUnit* u : *pool) add(u, 1);
  if (auto* pool = host->getNavalReservePool())
    for (const cUnit* u : *pool) add(u, 1);
  return counts;
}

// Chooses among the cities this country controls, whoever owns them. Supply cities and supply
// ports come first as a group: one with 2 production points is preferred to a normal city with 10.
// Within a group the highest production wins, and on a tie the earlier city in the list.
cCity* cCountry::getMainCity() const {
  cWorldHost* host = worldHost();
  const std::vector<cCity*>* cities = host ? host->getCities() : nullptr;
  if (!cities) return nullptr;
  cCity* best[2] = {};
  for (cCity* c : *cities) {
    // City types that match neither line below keep -1 and are skipped.
    int rank = -1;
    if (c->type == cCity::kSupply || c->type == cCity::kSupplyPort) rank = 0;
    if (c->type == cCity::kNormal || c->type == cCity::kPort) rank = 1;
    if (rank < 0 || c->getControllerId() != id) continue;
    if (!best[rank] || c->productionPoints > best[rank]->productionPoints) best[rank] = c;
  }
  return best[0] ? best[0] : best[1];
}

bool cCountry::hasLostAllCities() const {
  // The test makes sense only during a war: a country at peace, or one whose political strength is
  // -1, does not count as beaten even if it holds no city.
  if (politicalStrength == -1 || !isAtWarWithAnyone()) return false;
  cWorldHost* host = worldHost();
  // One city is enough to answer false, but it must be worth victory points and be both owned and
  // controlled by this country. Captured foreign cities and occupied home cities do not count, nor
  // do resource sites.
  if (const std::vector<cCity*>* cities = host ? host->getCities() : nullptr)
    for (const cCity* c : *cities)
      if (c->type != cCity::kResources && c->victoryPoints > 0 && c->getOwnerId() == id && c->getControllerId() == id)
        return false;
  return true;
}

// ---------------------------------------------------------------------------
// Mass operations

void cCountry::killAllLandUnits() {
  cWorldHost* host = worldHost();
  if (!host) return;
  // Each list has its own kill operation, so the three are emptied one after the other. The count
  // is an argument and is therefore taken before the first unit dies.
  killRepeatedly(countOf(host->getLandUnits(), id), [&] { return host->killOneLandUnitOfCountry(id); });
  killRepeatedly(countOf(host->getLandUnitsOnCargoShips(), id), [&] { return host->killOneCarriedUnitOfCountry(id); });
  killRepeatedly(countOf(host->getLandUnitsOnAmphibiousShips(), id),
                 [&] { return host->killOneCarriedUnitOfCountry2(id); });
}

void cCountry::killAllAirUnits() {
  cWorldHost* host = worldHost();
  if (!host) return;
  killRepeatedly(countOf(host->getAirUnits(), id), [&] { return host->killOneAirUnitOfCountry(id); });
}

void cCountry::killAllNavalUnits() {
  cWorldHost* host = worldHost();
  if (!host) return;
  killRepeatedly(countOf(host->getNavalUnits(), id), [&] { return host->killOneNavalUnitOfCountry(id); });
}

// Clears the map, the queues and the convoys of the country. Land units aboard ships are killed
// before the ships that carry them.
void cCountry::removeAllUnits() {
  cWorldHost* host = worldHost();
  if (!host) return;
  killAllLandUnits();
  killAllAirUnits();
  host->removeQueuedLandAirUnitsOfCountry(id);
  host->detachCommandersOfCountry(id);
  killAllNavalUnits();
  host->removeQueuedNavalUnitsOfCountry(id);
  // All of them, not only the first: a country out of the game would still
  // run the others in the supply calculation.
  host->removeConvoysOfCountry(id);
}

void cCountry::unfreezeAllUnits() {
  cWorldHost* host = worldHost();
  // Only the list of land units on the map is walked; units aboard ships or in the reserve keep
  // their freeze time.
  if (const std::list<cJednostkaLadowa*>* land = host ? host->getLandUnits() : nullptr)
    for (cJednostkaLadowa* u : *land)
      if (u->countryId == id && u->freezeTime > 0) u->unfreeze();
}

// Units that are not frozen stay so. The counter is written directly, without going through
// unfreeze.
void cCountry::setFreezeLevelOfFrozenUnits(int turns) {
  cWorldHost* host = worldHost();
  if (const std::list<cJednostkaLadowa*>* land = host ? host->getLandUnits() : nullptr)
    for (cJednostkaLadowa* u : *land)
      if (u->countryId == id && u->freezeTime > 0) u->freezeTime = turns;
}

void cCountry::transferNavalUnitsTo(int newCountryId) {
  cWorldHost* host = worldHost();
  // Checked before the first change, so a bad id leaves the ownership of fleets, ships and cargo
  // as it was.
  if (!host || !isCountryId(*host, newCountryId)) {
    vsk::logFormat("ERROR: naval units of country %i cannot go to country %i: no such country, ignored", id,
                             newCountryId);
    return;
  }
  // Fleets carry a country id of their own, apart from that of their ships, and both have to
  // change for them to agree.
  if (const std::list<cFleet*>* fleets = host->getFleets())
    for (cFleet* f : *fleets)
      if (f->countryId == id) f->countryId = newCountryId;
  if (const std::list<cJednostkaMorska*>* naval = host->getNavalUnits())
    for (cJednostkaMorska* u : *naval) {
      if (u->countryId != id) continue;
      u->countryId = newCountryId;
      // The cargo goes over with its ship. Left behind, it would still count as a unit of the old
      // country, for instance in countUnitsByType and killAllLandUnits.
      if (u->carriedUnit) u->carriedUnit->countryId = newCountryId;
      // Told after the id is changed, so the map sees the new owner.
      if (cMap* map = host->getMap()) map->noteCountryChanged(*u);
    }
  // Ships in the reserve change their id too, but without the notice to the map.
  if (std::vector<cJednostkaMorska*>* pool = host->getNavalReservePool())
    for (cJednostkaMorska* u : *pool)
      if (u->countryId == id) u->countryId = newCountryId;
}

void cCountry::transferAirUnitsTo(int newCountryId) {
  cWorldHost* host = worldHost();
  if (!host || !isCountryId(*host, newCountryId)) {
    vsk::logFormat("ERROR: air units of country %i cannot go to country %i: no such country, ignored", id,
                             newCountryId);
    return;
  }
  cMap* map = host->getMap();
  const std::list<cJednostkaLotnicza*>* air = host->getAirUnits();
  std::vector<cJednostka*>* pool = host->getReservePool();
  if (air) {
    cRelations& relations = host->getRelations();
    for (auto it = air->begin(); it != air->end();) {
      // The iterator moves on before the unit is handled, because the unit may be taken out of
      // this very list below. Removing a list element leaves iterators to the others valid.
      cJednostkaLotnicza* u = *it++;
      if (u->countryId != id) continue;
      u->countryId = newCountryId;
      if (map) map->noteCountryChanged(*u);
      // A unit with no place on the map gets a null hex, counts as not based with an enemy, and
      // stays in the air list under its new country.
      cHex* hex = map && map->isInside(u->hexX, u->hexY) ? map->getHex(u->hexX, u->hexY) : nullptr;
      // The base is judged from the new owner's side. A hex whose controller is no real country,
      // such as 0, is not hostile, and the unit stays where it is.
      const bool hostileBase = hex && isCountryId(*host, hex->controller) && relations.isAtWar(hex->controller, newCountryId);
      if (!hostileBase) continue;
      // The base is the new owner's enemy's: the unit leaves the map for the
      // reserve, its commander heads back to headquarters.
      if (hex->unit == u) hex->setUnit(nullptr);
      u->inReserve = true;
      u->hexX = u->hexY = -1;
      if (cCommander* c = u->commander) {
        c->state = cCommander::kOnWayToHQ;
        // The link runs both ways. The commander's side is cleared only if it still points to this
        // unit, the unit's side in either case, so no commander stays tied to a unit in the
        // reserve.
        if (c->unit == u) c->assignUnit(nullptr);
        u->commander = nullptr;
      }
      host->removeFromAirUnits(u);  // `it` is past it already
      // The unit already has its new country id, so the pass over the pool below has nothing left
      // to do for it.
      if (pool) pool->push_back(u);
    }
  }
  // This pool is shared with land units, which isAir leaves with their old country.
  if (pool)
    for (cJednostka* u : *pool)
      if (u->countryId == id && u->isAir()) u->countryId = newCountryId;
}

// Ends the country's wars and clears foreign troops off its ground and its own troops off foreign
// ground. The order matters: occupied hexes go back first, because the controllers after that
// return decide which units stand on foreign soil.
void cCountry::makePeace(bool returnHexes) {
  if (!isAtWarWithAnyone()) return;
  cWorldHost* host = worldHost();
  if (!host) return;
  cMap* map = host->getMap();
  if (returnHexes && map) map->returnOccupiedHexes(id);
  // Units are gathered first and moved afterwards, so that the land and air lists are not being
  // walked while units leave for the reserve.
  std::vector<cJednostka*> leaving;
  if (map) {
    const auto collect = [&](cJednostka* u) {
      if (!map->isInside(u->hexX, u->hexY)) return;
      const int controller = map->getHex(u->hexX, u->hexY)->controller;
      // With id 3, a unit of country 3 on a hex of country 5 leaves, and so does a unit of 5 on a
      // hex of 3. A unit of 5 on a hex of 7 stays. The relation between the two countries is not
      // asked, so friendly guests on this country's ground leave as well.
      if (controller != u->countryId && (controller == id || u->countryId == id)) leaving.push_back(u);
    };
    if (auto* land = host->getLandUnits())
      for (cJednostka* u : *land) collect(u);
    if (auto* air = host->getAirUnits())
      for (cJednostka* u : *air) collect(u);
  }
  for (cJednostka* u : leaving) u->moveToReservePool();
  host->getRelations().endAllWars(id);
  // Peace also takes the country out of its alliance, even when no hexes are returned.
  alliance = kNeutral;
}

// Works out afresh what this country sees. Land and air units are handled here, ships by the sea
// graph at the end.
void cCountry::recalculateUnitsVisibility() {
  vsk::logLine(L"Recalculating units visibility");
  cWorldHost* host = worldHost();
  if (!host) return;
  const std::list<cJednostkaLadowa*>* land = host->getLandUnits();
  const std::list<cJednostkaLotnicza*>* air = host->getAirUnits();
  // The callback is generic because the two lists hold different unit types. A missing list is
  // skipped.
  const auto forEach = [&](auto fn) {
    if (land)
      for (cUnit* u : *land) fn(u);
    if (air)
      for (cUnit* u : *air) fn(u);
  };
  if (!host->isFogOfWarOn()) {
    // Without fog each unit gets 6, the same level that allied units get under fog.
    forEach([](cUnit* u) { u->visibility = 6; });
  } else {
    // The reset needs a pass of its own. Done together with the next one, it would wipe out what
    // an earlier unit had just revealed of units further down the list.
    forEach([](cUnit* u) { u->visibility = 0; });
    forEach([&](cUnit* u) {
      if (u->countryId < 1 || !isAlliedWith(u->countryId)) return;
      u->visibility = 6;
      u->revealAround(0);
    });
    // Taking the larger value lets a temporary level raise visibility but not lower it: level 3
    // lifts a hidden unit from 0 to 3 and leaves an allied one at 6. It has to follow the reset
    // above, which would erase it.
    for (const auto& [unit, level] : temporarilyVisibleUnits)
      if (unit) unit->visibility = std::max(unit->visibility, level);
  }
  if (cSeaGraph* graph = host->getSeaGraph()) graph->calcNavalVisibility(id, false);
}
