// The operations every unit class shares: commander links and skill rolls,
// effectiveness capping, composition, type-upgrade base, strategic moves,
// deployment from the reserve pool, visibility and the neighbour-hex lists.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/textbase.h"
#include "framework/random.h"
#include "units/unit_host.h"
#include "world/hex_geometry.h"
#include "framework/settings.h"
#include "units/unit.h"
#include "units/unit_rules.h"
#include "units/unit_steps.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

// The rules of the unit's country; the game's rules for a unit without one.
const cConsts* rulesPtrOf(const cUnit& unit) {
  // The unit's country comes first, so a unit follows its own country's copy of the rules even
  // while a host with global rules exists. The pointer leads into the country or the host's rules,
  // and it is null when there is neither, which callers must test.
  if (const cCountry* c = unit.getCountry()) return &c->rules;
  const cUnitHost* host = unitHost();
  return host ? host->getGlobalRules() : nullptr;
}

// Gives 0 when there are no rules or the slot is negative, so callers read a missing rule as no
// range, no cost or no cap.
int ruleInt(const cUnit& unit, int slot) {
  const cConsts* r = rulesPtrOf(unit);
  return r && slot >= 0 ? r->intAt(slot) : 0;
}

// The commander whose skill counts for the unit: its own, else the one in
// range.
const cCommander* skillCommander(const cUnit& unit) {
  if (unit.commander) return unit.commander;
  return unit.getCommanderInRange();
}

// trunc(F x (K x per-skill rule)), saturated.
int skillChance(const cUnit& unit, const cCommander& c, int slot) {
  // The product is formed in long long so that a large skill times a large rule cannot overflow
  // int before the conversion to float. With skill 3, a rule of 5 and a distance factor of 0.25,
  // 15 x 0.25 = 3.75 gives a chance of 3.
  const float perSkill = static_cast<float>(static_cast<long long>(c.skill) * ruleInt(unit, slot));
  return vsk::truncateToInt(unit.getCommanderDistanceFactor() * perSkill);
}

}  // namespace

float ceilFloat(float value) { return std::ceil(value); }

// ---------------------------------------------------------------------------
// Commander links

cCommandersByCountry::cCommandersByCountry(const std::list<cJednostkaLadowa*>& landUnits) {
  // Sorts the land units that have their own commander into one list per country, indexed directly
  // by country ID and kept in the order of the input. Only pointers are held, and the search reads
  // other->commander without a test, so an index must not outlive its units or a change of their
  // commanders.
  for (const cJednostkaLadowa* u : landUnits) {
    if (!u->commander || u->countryId < 0) continue;
    const auto at = static_cast<std::size_t>(u->countryId);
    // The table grows to the highest ID met; IDs skipped on the way get empty lists.
    if (at >= byCountry_.size()) byCountry_.resize(at + 1);
    byCountry_[at].push_back(u);
  }
}

// An ID that is negative or beyond the table gives a shared empty list, so callers can loop over
// the result without a test. The reference stays valid as long as this index does.
const std::vector<const cJednostkaLadowa*>& cCommandersByCountry::of(int countryId) const {
  static const std::vector<const cJednostkaLadowa*> none;
  const auto at = static_cast<std::size_t>(countryId);
  return countryId >= 0 && at < byCountry_.size() ? byCountry_[at] : none;
}

namespace {

// Whether the unit looks for a commander in range. A naval unit never has
// one: its in-range ID is cleared. A unit off the map, one led by its own
// commander, and any unit without a game keep the ID they have.
bool looksForCommanderInRange(cUnit& unit) {
  if (unit.kind == kUnitKindNaval) {
    unit.commanderInRangeId = -1;
    return false;
  }
  return unit.hexX >= 0 && unit.hexY >= 0 && !unit.commander && unitHost() != nullptr;
}

}  // namespace

// The form for a single unit: it builds a fresh index of leaders for this one search. Code that
// updates many units can build the index once and pass it to the other overload. The test comes
// first because it also guarantees the host that the next line dereferences.
void cUnit::findCommanderInRange() {
  if (!looksForCommanderInRange(*this)) return;
  findCommanderInRange(cCommandersByCountry(*unitHost()->getLandUnits()));
}

// Walks the leaders of the unit's own country and keeps the one with the highest bonus at its
// distance, compared in whole hundredths. Bonuses of 0.125 and 0.126 both count as 12, and the
// strict comparison then keeps the leader listed first. As best starts at 0, a bonus below 0.01 is
// not chosen.
void cUnit::findCommanderInRange(const cCommandersByCountry& leaders) {
  if (!looksForCommanderInRange(*this)) return;
  const int range = ruleInt(*this, unit_rules::kCommanderInfluenceRange);
  int best = 0;
  int chosen = -1;
  for (const cJednostkaLadowa* other : leaders.of(countryId)) {
    if (other->commander->kind != kind) continue;
    const int d = vsk::hexDistance(hexX, hexY, other->hexX, other->hexY);
    if (d > range) continue;
    const int v = vsk::truncateToInt(other->commander->getBonus(d) * 100.0f);
    if (v > best) {
      best = v;
      chosen = other->commander->id;
    }
  }
  // Stored even when nobody qualified, so that -1 replaces the ID of a leader who has since moved
  // out of range.
  commanderInRangeId = chosen;
}

// The result is 100 when there is no commander or the commander has no unit, a large distance
// rather than an error value.
int cUnit::getDistanceToCommander() const {
  const cCommander* c = commander ? commander : getCommanderInRange();
  if (!c || !c->unit) return 100;
  return vsk::hexDistance(hexX, hexY, c->unit->hexX, c->unit->hexY);
}

// Counts only the commander in range; the bonus of the unit's own commander is not part of this
// result.
float cUnit::getCommanderInRangeBonus() const {
  const cCommander* c = getCommanderInRange();
  if (!c || !c->unit) return 0.0f;
  return c->getBonus(vsk::hexDistance(hexX, hexY, c->unit->hexX, c->unit->hexY));
}

// A unit with its own commander gets the full factor, and so does one with no commander at all, so
// callers must first check that a commander exists, as the skill rolls below do.
float cUnit::getCommanderDistanceFactor() const {
  if (commander || commanderInRangeId <= 0) return 1.0f;
  // The rule is a per cent (60 means 0.6 at distance 1).
  const float indirect = static_cast<float>(ruleInt(*this, unit_rules::kCommanderMaximumEffectivityForIndirect)) / 100.0f;
  // The influence falls in inverse proportion to distance: a rule of 60 gives 0.6 at distance 1,
  // 0.3 at 2 and 0.2 at 3.
  return indirect / static_cast<float>(getDistanceToCommander());
}

// Without a commander it returns before drawing, so the random sequence does not advance.
bool cUnit::rollAvoidAirCombatDamage() const {
  const cCommander* c = skillCommander(*this);
  if (!c) return false;
  return vsk::randomInt(1, 100) < skillChance(*this, *c, unit_rules::kAvoidingDamageInAirCombatPerSkill);
}

bool cUnit::rollDoubleDamageToLandUnit() const {
  const cCommander* c = skillCommander(*this);
  if (!c) return false;
  return vsk::randomInt(1, 100) < skillChance(*this, *c, unit_rules::kDoubleDamageToLandUnitPerSkill);
}

// Returns the computed chance itself as the bonus; unlike the two functions above, it makes no
// roll.
int cUnit::getPortStrikeSkillBonus() const {
  const cCommander* c = skillCommander(*this);
  return c ? skillChance(*this, *c, unit_rules::kHittingShipBonusPerSkill) : 0;
}

// ---------------------------------------------------------------------------
// Type upgrades

bool cUnit::canUpgradeType(std::wstring* hint) {
  // The reason is appended to the hint, so text already there is kept; the hint may be null.
  if (kind == kUnitKindNaval) {
    if (hint) *hint += textBase().getText("type_upgrade_not_possible_for_naval_units");
    return false;
  }
  auto* unit = dynamic_cast<cJednostka*>(this);
  return unit && unit->canUpgradeToCorps(hint);
}

// Asks for the options again at the moment of the upgrade rather than relying on the caller's
// earlier choice. The range test must stay ahead of the lookup, as it keeps the index into
// info.possible within 0 to 99. A refused target is logged and the unit stays as it is.
void cUnit::upgradeTypeChecked(int targetType) {
  sTypeUpgradeInfo info;
  getTypeUpgradeOptions(&info);
  auto* unit = dynamic_cast<cJednostka*>(this);
  if (unit && targetType >= 0 && targetType < 100 && info.possible[targetType]) {
    unit->upgradeType(targetType);
    return;
  }
  vsk::logFormat("ERROR trying to execute invalid upgrade from %d to %d", type, targetType);
}

// ---------------------------------------------------------------------------
// Effectiveness and composition

void cJednostka::updateEffectiveness() {
  computeEffectiveness();
  // Below 1 the rule sets no cap (the bundled value is -1).
  const int cap = ruleInt(*this, unit_rules::kMaxUnitEffectiveness);
  // A unit for which no rules are found reads the cap as 0 and is therefore not capped here
  // either.
  if (cap >= 1 && effectiveness > cap) effectiveness = cap;
  // Whatever the rules and the commander give, it stays what a unit's
  // record holds.
  effectiveness = std::clamp(effectiveness, -unit_limits::kMaxCounter, unit_limits::kMaxCounter);
}

// The composition at full strength, before losses. It is all zeros for ships, for the Mulberry
// type and when no rules are found.
sComposition cJednostka::getFullComposition() const {
  sComposition out;
  const cConsts* r = rulesPtrOf(*this);
  if (!r || kind == kUnitKindNaval || type == unit_type::kMulberry) return out;
  // The order must match the rule slots, which are numbered from 1: soldiers are slot 1 and planes
  // slot 5.
  int* counts[5] = {&out.soldiers, &out.tanks, &out.artillery, &out.armouredVehicles, &out.planes};
  for (int i = 0; i < 5; ++i) {
    const int slot = unit_rules::composition(type, level, i + 1);
    // One missing slot discards the counts already read, so a caller gets a complete composition
    // or an empty one.
    if (slot < 0) return sComposition{};
    // Land values are divided by ten and truncated, so 125 becomes 12; other kinds use the rule's
    // value as it is.
    const int v = r->intAt(slot);
    *counts[i] = kind == kUnitKindLand ? vsk::truncateToInt(static_cast<float>(v) * 0.1f) : v;
  }
  return out;
}

// Scales the full counts by strength, where 10 means full, and rounds to the nearest whole number
// by adding 0.5 before truncating. At strength 7, 12 soldiers give 8.4 + 0.5 = 8.9, so 8; at
// strength 5, 15 give 7.5 + 0.5, so 8.
sComposition cJednostka::getComposition() const {
  sComposition out = getFullComposition();
  const float scale = static_cast<float>(strength) * 0.1f;
  for (int* c : {&out.soldiers, &out.tanks, &out.artillery, &out.armouredVehicles, &out.planes})
    *c = vsk::truncateToInt(static_cast<float>(*c) * scale + 0.5f);
  return out;
}

namespace {
// Both key tables are indexed together with the counts arrays below, so the order of all of them
// must change together.
const char* const kCompositionKeys[5] = {"composition_soldiers", "composition_tanks", "composition_artillery",
                                         "composition_afv", "composition_planes"};
const char* const kCompositionCsvKeys[5] = {"composition_soldiers_csv", "composition_tanks_csv",
                                            "composition_artillery_csv", "composition_afv_csv",
                                            "composition_planes_csv"};
}  // namespace

std::wstring formatComposition(const sComposition& c, bool showZeros) {
  const int counts[5] = {c.soldiers, c.tanks, c.artillery, c.armouredVehicles, c.planes};
  std::wstring out;
  for (int i = 0; i < 5; ++i) {
    if (counts[i] == 0 && !showZeros) continue;
    out += textBase().getText(kCompositionKeys[i]);
    out += vsk::format("%d", counts[i]);
    if (i < 4) out += L"\n";
  }
  return out;
}

// Adds its entries to the end of out without clearing it, each as a label and a count joined by a
// semicolon.
void formatCompositionCsv(const sComposition& c, std::vector<std::wstring>& out, bool showZeros) {
  const int counts[5] = {c.soldiers, c.tanks, c.artillery, c.armouredVehicles, c.planes};
  for (int i = 0; i < 5; ++i) {
    if (counts[i] == 0 && !showZeros) continue;
    out.push_back(textBase().getText(kCompositionCsvKeys[i]) + vsk::format(";%d", counts[i]));
  }
}

// ---------------------------------------------------------------------------
// Strategic moves and deployment

// The main thread draws the hexes: on the worker the change of hex is part of
// the strategic move's action.
void cUnit::leaveHexForStrategicMove() {
  const actions::UnitStepScope step(actions::UnitStep::kStrategicMove, "strategic move from");
  cMap* map = currentMap();
  // The hex is emptied only if it still holds this unit, so another unit standing there is not
  // removed. The unit's own coordinates stay unchanged until it enters the new hex, so this step
  // has to come before enterHexForStrategicMove.
  if (map && map->isInside(hexX, hexY) && map->getHex(hexX, hexY)->unit == this) map->getHex(hexX, hexY)->setUnit(nullptr);
}

// The coordinates are updated before the hex receives the unit, so they already agree when setUnit
// runs. Land and air units also lose their remaining action points, which ends their ordinary
// movement.
void cUnit::enterHexForStrategicMove(int x, int y) {
  const actions::UnitStepScope step(actions::UnitStep::kStrategicMove, "strategic move to");
  cMap* map = currentMap();
  hexX = x;
  hexY = y;
  auto* unit = dynamic_cast<cJednostka*>(this);
  if (unit) unit->setActionPoints(0);
  if (map && map->isInside(x, y)) map->getHex(x, y)->setUnit(this);
}

int cUnit::strategicMovePrice() const {
  return ruleInt(*this, paysStrategicMoveInProductionPoints() ? unit_rules::airStrategicMovementCost(type)
                                                              : unit_rules::strategicMovementCost(type));
}

// The same test picks the price rule and the account charged, so the two cannot disagree. The
// price is passed as a negative amount because both calls add.
void cUnit::payStrategicMove() {
  cCountry* country = getCountry();
  if (!country) return;
  if (paysStrategicMoveInProductionPoints())
    country->addProductionPoints(-static_cast<double>(strategicMovePrice()));
  else
    country->addStrategicMovePoints(-strategicMovePrice());
}

const cCity* cJednostka::deployCityNear(int x, int y) const {
  const cMap* map = currentMap();
  if (!map || !map->isInside(x, y)) return nullptr;
  const cCity* city = map->getHex(x, y)->city;
  // A city on the hex itself is taken at once; the tests of control and supply below apply only to
  // cities on neighbouring hexes.
  if (city) return city;
  const cUnitHost* host = unitHost();
  const cCountry* current = host ? host->getCurrentCountry() : nullptr;
  const bool atWar = current && current->isAtWarWithAnyone();
  const cCountry* own = getCountry();
  const bool convoyCounts = own && (own->isHumanControlled() || own->pbemPlayerId >= 1);
  // Integer division: a maximum supply of 5 asks for 2.
  const int needed = ruleInt(*this, unit_rules::kMaximumSupply) / 2;
  // Country 1 uses entry 0. For ID 0 the subtraction wraps to a huge index, so each use below
  // tests countryId >= 1 first.
  const auto slot = static_cast<std::size_t>(countryId - 1);
  for (int dir = 0; dir < 6; ++dir) {
    const cHex* n = map->getNeighbour(x, y, dir);
    if (!n || !n->city || n->city->type == cCity::kResources || n->city->getControllerId() != countryId) continue;
    // Supply matters only while the current country is at war; otherwise control and city type are
    // enough. A convoy-fed city is turned down only for countries run by a person.
    if (atWar) {
      const cCity* c = n->city;
      const int supply = countryId >= 1 && slot < c->supplyByCountry.size() ? c->supplyByCountry[slot] : 0;
      const bool convoy = countryId >= 1 && slot < c->convoyByCountry.size() && c->convoyByCountry[slot];
      if (supply < needed || (convoyCounts && convoy)) continue;
    }
    // The loop goes on after a match, so of several suitable neighbours the one in the last
    // direction is used.
    city = n->city;
  }
  return city;
}

bool cJednostka::deployNearCity(int x, int y) {
  const actions::UnitStepScope step(actions::UnitStep::kDeployment, "deployment");
  cMap* map = currentMap();
  const cCity* city = deployCityNear(x, y);
  if (!city) {
    // The callers offer only hexes where a city qualifies; the unit stays in
    // the pool rather than ending the game.
    vsk::logFormat("Error while deploying unit: cant find appropriate city near (%i,%i)", x, y);
    return false;
  }
  setSupplySourceX(city->x);
  setSupplySourceY(city->y);
  const auto slot = static_cast<std::size_t>(countryId - 1);
  setSupplyLevel(countryId >= 1 && slot < city->supplyByCountry.size() ? city->supplyByCountry[slot] : 0);
  if (cUnitHost* host = unitHost()) {
    auto& pool = *host->getReservePool();
    // The unit leaves the pool before it joins the air or land list, so it is not in both. Code
    // looping over the pool must not keep an iterator to this unit across the call.
    pool.erase(std::remove(pool.begin(), pool.end(), this), pool.end());
    if (auto* air = dynamic_cast<cJednostkaLotnicza*>(this)) {
      host->addAirUnit(air);
    } else if (auto* land = dynamic_cast<cJednostkaLadowa*>(this)) {
      land->turnsSinceParadrop = 0;
      host->addLandUnit(land);
    }
  }
  inReserve = false;
  if (map) map->getHex(x, y)->setUnit(this);
  hexX = x;
  hexY = y;
  if (auto* land = dynamic_cast<cJednostkaLadowa*>(this)) land->specialMoveUsed = true;
  return true;
}

// ---------------------------------------------------------------------------
// Visibility

void cUnit::updateVisibility(int viewingCountryId) {
  // Can raise a unit's visibility but does not lower it: a unit already visible is left alone, and
  // a fog range of 0 makes the unit fully visible without looking for observers.
  cUnitHost* host = unitHost();
  if (isVisible() || !host) return;
  const int range = host->getFogOfWarRange();
  if (range == 0) {
    visibility = 6;
    return;
  }
  const cCountry* viewer = host->getCountry(viewingCountryId);
  if (!viewer) return;
  int d = -1;
  const auto observes = [&](const cJednostka* u) {
    if (u->countryId != viewingCountryId && !viewer->isAlliedWith(u->countryId)) return false;
    const int dist = vsk::hexDistance(hexX, hexY, u->hexX, u->hexY);
    if (dist > range) return false;
    d = dist;
    return true;
  };
  const std::list<cJednostkaLadowa*>& land = *host->getLandUnits();
  const std::list<cJednostkaLotnicza*>& air = *host->getAirUnits();
  bool found = std::any_of(land.begin(), land.end(), observes);
  if (!found) found = std::any_of(air.begin(), air.end(), observes);
  if (!found) return;
  if (vsk::settings().advancedRecon) {
    // Distance 1 gives 6, distance 2 gives 4 and anything farther within range gives 2. Taking the
    // maximum keeps a better grade from an earlier sighting.
    const int graded = d <= 1 ? 6 : d == 2 ? 4 : 2;
    visibility = std::max(visibility, graded);
  } else {
    visibility = 6;
  }
}

// The reverse of updateVisibility: here this unit is the observer and raises the visibility of the
// land and air units around it.
void cUnit::revealAround(bool enemySpotting) {
  cUnitHost* host = unitHost();
  if (!host) return;
  const int range = host->getFogOfWarRange();
  const bool fog = range != 0;
  if (fog) host->discoverHexesInRange(hexX, hexY, range, enemySpotting ? 2 : 3);
  const bool advanced = vsk::settings().advancedRecon;
  cCountry* own = getCountry();
  auto* self = dynamic_cast<cJednostka*>(this);
  const auto reveal = [&](cUnit* other) {
    const int d = vsk::hexDistance(hexX, hexY, other->hexX, other->hexY);
    if (fog && d > range) return;
    // This test has to run before the visibility is raised below, since a unit already visible
    // does not count as newly spotted.
    if (enemySpotting && other->countryId != countryId && !(own && own->isAlliedWith(other->countryId)) &&
        !other->isVisible() && self)
      self->enemySpotted = true;
    if (advanced) {
      const int graded = d <= 1 ? 6 : d == 2 ? 4 : 2;
      if (other->visibility < graded) {
        other->visibility = graded;
        // Records the raised grade with the observing country, and only when the sighting improved
        // on what was known.
        if (enemySpotting && own) own->temporarilyVisibleUnits[other] = graded;
      }
    } else {
      other->visibility = 6;
    }
  };
  for (cJednostkaLadowa* u : *host->getLandUnits()) reveal(u);
  for (cJednostkaLotnicza* u : *host->getAirUnits()) reveal(u);
}

// ---------------------------------------------------------------------------
// Neighbour hexes and the computer opponent's search

std::vector<cHex*> cJednostka::getFreeFriendlyNeighbourHexes() {
  std::vector<cHex*> out;
  cMap* map = currentMap();
  if (!map || !map->isInside(hexX, hexY)) return out;
  for (int dir = 0; dir < 6; ++dir) {
    cHex* n = map->getNeighbour(hexX, hexY, dir);
    if (n && !n->unit && n->isLand() && n->isControlledByFriendOf(countryId)) out.push_back(n);
  }
  return out;
}

// Lists the neighbouring land hexes whose unit belongs to this country or an ally and which this
// unit can merge into. Ships fail the cast and are passed over.
std::vector<cHex*> cJednostkaLadowa::getMergeCandidateHexes() {
  std::vector<cHex*> out;
  cMap* map = currentMap();
  if (!map || !map->isInside(hexX, hexY)) return out;
  const cCountry* own = getCountry();
  for (int dir = 0; dir < 6; ++dir) {
    cHex* n = map->getNeighbour(hexX, hexY, dir);
    if (!n || !n->isLand() || !n->unit) continue;
    auto* other = dynamic_cast<cJednostka*>(n->unit);
    if (!other || (other->countryId != countryId && !(own && own->isAlliedWith(other->countryId)))) continue;
    if (canMergeInto(other)) out.push_back(n);
  }
  return out;
}

// Recomputes the reachable hexes before choosing. When they are already up to date,
// chooseFreeHexAmongListed can be called directly, which saves the range search.
bool cUnit::findBestFreeHexAmong(int ax, int ay, cHex* chosen[6], sReachableHex& out, int index) {
  if (!dynamic_cast<cJednostka*>(this) || !currentMap()) return false;
  computeMoveRange(false);
  return chooseFreeHexAmongListed(ax, ay, chosen, out, index);
}

// Picks the cheapest free hex from the list of reachable ones, the earliest on equal cost. When
// nothing fits, out and chosen are left untouched.
bool cUnit::chooseFreeHexAmongListed(int ax, int ay, cHex* chosen[6], sReachableHex& out, int index) {
  auto* self = dynamic_cast<cJednostka*>(this);
  cMap* map = currentMap();
  if (!self || !map) return false;
  const sReachableHex* best = nullptr;
  for (const sReachableHex& r : self->reachableHexes) {
    // A cost of 99999 or more marks a hex as out of reach.
    if (!map->isInside(r.x, r.y) || r.cost >= 99999) continue;
    if (cMap::getAdjacentDirection(ax, ay, r.x, r.y) != 0) continue;
    cHex* hex = map->getHex(r.x, r.y);
    if (hex->unit) continue;
    // All six entries are compared, so the caller must initialise the whole array, with null for
    // places not yet filled.
    if (chosen && std::find(chosen, chosen + 6, hex) != chosen + 6) continue;
    if (!best || r.cost < best->cost) best = &r;
  }
  if (!best) return false;
  out = *best;
  // Remembering the pick lets the next call with the same array choose a different hex, so several
  // units can be given separate targets.
  if (chosen && index >= 0 && index < 6) chosen[index] = map->getHex(best->x, best->y);
  return true;
}
