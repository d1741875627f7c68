// The computer player's unit lists, their sort orders and the small queries
// the steps share.
#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "ai/country_ai.h"
#include "core/format.h"
#include "core/fatal.h"
#include "framework/game_lock.h"
#include "world/hex_geometry.h"
#include "game/gra.h"
#include "game/rule_slot.h"
#include "units/fleet.h"
#include "units/unit_cast.h"
#include "world/city.h"
#include "world/city_graph.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/strategic_moves.h"

namespace {

// Ships keep their hull points where land and air units keep their level.
int levelOf(const cUnit* u) {
  if (u->isNaval()) return asNaval(u)->hp;
  return asLandOrAir(u)->level;
}

// Land and air units; a ship has its hull points alone.
int strengthPlusLevel(const cUnit* u) {
  if (u->isNaval()) return levelOf(u);
  return const_cast<cJednostka*>(asLandOrAir(u))->getStrength() + levelOf(u);
}

float effectiveStrength(const cUnit* u) {
  if (u->isNaval()) return static_cast<float>(levelOf(u));
  return const_cast<cJednostka*>(asLandOrAir(u))->getEffectiveStrengthValue();
}

}  // namespace

bool greaterEffectiveStrength(const cUnit* a, const cUnit* b) { return effectiveStrength(a) > effectiveStrength(b); }
bool greaterStrengthPlusLevel(const cUnit* a, const cUnit* b) { return strengthPlusLevel(a) > strengthPlusLevel(b); }
bool greaterLevel(const cUnit* a, const cUnit* b) { return levelOf(a) > levelOf(b); }
bool lessNodeStrength(const sCityGraphNode* a, const sCityGraphNode* b) {
  return a->ownAndAlliedLandStrength < b->ownAndAlliedLandStrength;
}
bool lessStrengthPlusLevel(const cUnit* a, const cUnit* b) { return strengthPlusLevel(a) < strengthPlusLevel(b); }
bool lessEffectiveStrength(const cUnit* a, const cUnit* b) { return effectiveStrength(a) < effectiveStrength(b); }

sAIAttackPlan::sAIAttackPlan() {
  for (int i = 0; i < 6; ++i) {
    departures[i] = {nullptr, -1, -1, 0, -1};
    approaches[i] = {nullptr, -1, -1, 0, -1};
  }
}

void sAIAttackPlan::reset() {
  target = nullptr;
  column = 0;
  for (int i = 0; i < 6; ++i) {
    departures[i] = {nullptr, 0, 0, 0, 9999};
    approaches[i] = {nullptr, 0, 0, 0, 9999};
  }
}

namespace {

// A country's side as the unit lists sort it, worked out at its first unit
// and kept for the rest of the walk (an ID outside 1..255 is asked each time,
// as it logs).
class cUnitSides {
 public:
  enum : std::int8_t { kUnknown = -1, kOwn, kAllied, kEnemy, kNeutral };
  cUnitSides(const cCountry& country, const cRelations& relations) : country_(country), relations_(relations) {
    sides_.fill(kUnknown);
  }
  // The side already worked out for the ID, or kUnknown.
  std::int8_t known(int other) const {
    if (other == country_.id) return kOwn;
    if (!listed(other)) return kUnknown;
    return sides_[static_cast<std::size_t>(other)];
  }
  std::int8_t of(int other) {
    const std::int8_t was = known(other);
    if (was != kUnknown) return was;
    const std::int8_t side = country_.isAlliedWith(other)                 ? kAllied
                             : relations_.isAtWar(country_.id, other) ? kEnemy
                                                                      : kNeutral;
    if (listed(other)) sides_[static_cast<std::size_t>(other)] = side;
    return side;
  }

 private:
  bool listed(int other) const { return other >= 1 && other < static_cast<int>(sides_.size()); }
  const cCountry& country_;
  const cRelations& relations_;
  std::array<std::int8_t, 256> sides_;
};

// The game list's units from the kept copy, made again when the list has
// changed since.
template <class T, class Copy>
const std::vector<T*>& keptCopyOf(const vsk::GameList<T*>& list, Copy& copy) {
  if (copy.list != &list || copy.changes != list.changes() || copy.items.size() != list.size()) {
    copy.list = &list;
    copy.changes = list.changes();
    copy.items.assign(list.begin(), list.end());
  }
  return copy.items;
}

// Visits each unit in order. The units lie scattered in memory and the walk
// reads little of each, so a unit's country is asked into the cache a few
// units before it is visited.
template <class T, class Visit>
void walkReadingAhead(const std::vector<T*>& units, const Visit& visit) {
  constexpr std::size_t kAhead = 8;
  const std::size_t n = units.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(&units[i + kAhead]->countryId);
    visit(units[i]);
  }
}

}  // namespace

void cCountryAI::buildUnitLists() {
  vsk::logFormat("[AI %s] Wyznaczam listy jednostek", countryName());
  std::list<cUnit*>* const lists[] = {&ownLandUnits, &alliedLandUnits, &enemyLandUnits, &ownAirUnits,
                                      &alliedAirUnits, &enemyAirUnits, &ownNavalUnits};
  if (!country) {
    for (auto* list : lists) spareListNodes_.splice(spareListNodes_.end(), *list);
    return;
  }
  // Each list is written over in place from its first node; a list that
  // grows takes nodes from the spare ones, and what a list no longer uses
  // goes back to them at the end.
  struct sFill {
    std::list<cUnit*>& list;
    std::list<cUnit*>::iterator at;
  };
  sFill ownLand{ownLandUnits, ownLandUnits.begin()}, alliedLand{alliedLandUnits, alliedLandUnits.begin()},
      enemyLand{enemyLandUnits, enemyLandUnits.begin()}, ownAir{ownAirUnits, ownAirUnits.begin()},
      alliedAir{alliedAirUnits, alliedAirUnits.begin()}, enemyAir{enemyAirUnits, enemyAirUnits.begin()},
      ownNaval{ownNavalUnits, ownNavalUnits.begin()};
  const auto append = [&](sFill& fill, cUnit* u) {
    if (fill.at != fill.list.end()) {
      *fill.at++ = u;
    } else if (spareListNodes_.empty()) {
      fill.list.push_back(u);
    } else {
      spareListNodes_.front() = u;
      fill.list.splice(fill.list.end(), spareListNodes_, spareListNodes_.begin());
    }
  };
  const int id = country->id;
  cUnitSides sides(*country, game_.relations);
  const auto sort = [&](cUnit* u, sFill& own, sFill& allied, sFill& enemy) {
    switch (sides.of(u->countryId)) {
      case cUnitSides::kOwn: append(own, u); break;
      case cUnitSides::kAllied: append(allied, u); break;
      case cUnitSides::kEnemy: append(enemy, u); break;
      default: break;
    }
  };
  // A unit of a country already known to be neutral is passed over before
  // anything else of it is read; a country not known yet is asked about at
  // its first unit that is listed, as the walk always asked.
  const auto neutral = [&](const cUnit* u) { return sides.known(u->countryId) == cUnitSides::kNeutral; };
  walkReadingAhead(keptCopyOf(game_.landUnits, landUnitsCopy_), [&](cJednostkaLadowa* u) {
    if (!neutral(u) && !u->transporter && !u->inReserve) sort(u, ownLand, alliedLand, enemyLand);
  });
  walkReadingAhead(keptCopyOf(game_.airUnits, airUnitsCopy_), [&](cJednostkaLotnicza* u) {
    if (!neutral(u) && !u->inReserve) sort(u, ownAir, alliedAir, enemyAir);
  });
  walkReadingAhead(keptCopyOf(game_.navalUnits, navalUnitsCopy_), [&](cJednostkaMorska* u) {
    if (u->countryId == id) append(ownNaval, u);
  });
  for (sFill* fill : {&ownLand, &alliedLand, &enemyLand, &ownAir, &alliedAir, &enemyAir, &ownNaval})
    spareListNodes_.splice(spareListNodes_.end(), fill->list, fill->at, fill->list.end());
  sortOwnLandUnitsStrongestFirst();
}

void cCountryAI::collectNeutralUnits(std::list<cUnit*>& land, std::list<cUnit*>& air) const {
  land.clear();
  air.clear();
  if (!country) return;
  cUnitSides sides(*country, game_.relations);
  for (cJednostkaLadowa* u : game_.landUnits)
    if (!u->transporter && !u->inReserve && sides.of(u->countryId) == cUnitSides::kNeutral) land.push_back(u);
  for (cJednostkaLotnicza* u : game_.airUnits)
    if (!u->inReserve && sides.of(u->countryId) == cUnitSides::kNeutral) air.push_back(u);
}

void cCountryAI::sortOwnLandUnitsStrongestFirst() {
  // By effective strength, each unit's worked out once. A stable sort has
  // one result for an order without NaN, whatever the algorithm: the keys
  // are sorted in a flat array. A NaN strength makes the comparison no
  // order, and the list sorts itself as it always did.
  strengthKeys_.clear();
  bool ordered = true;
  for (cUnit* u : ownLandUnits) {
    const float strength = effectiveStrength(u);
    ordered = ordered && !std::isnan(strength);
    strengthKeys_.emplace_back(strength, u);
  }
  if (!ordered) {
    ownLandUnits.sort(greaterEffectiveStrength);
    return;
  }
  std::stable_sort(strengthKeys_.begin(), strengthKeys_.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  auto at = ownLandUnits.begin();
  for (const auto& k : strengthKeys_) *at++ = k.second;
}

int cCountryAI::getDistanceToNearestEnemyLandUnit(int x, int y) {
  const cMap* map = game_.map;
  int* memo = nullptr;
  if (enemyNearMemo_.on && map && map->isInside(x, y)) {
    memo = &enemyNearMemo_.distance[static_cast<std::size_t>(y * map->getWidth() + x)];
    if (*memo >= 0) return *memo;
  }
  int best = INT_MAX;
  if (enemyNearMemo_.on) {
    // Outward from x in both directions: a hex |dx| columns or |dy| rows
    // away is at least that many steps away, so the walk ends once the
    // columns are as far as the best, and a hex as many rows away as the
    // best is passed over.
    const auto& enemies = enemyNearMemo_.enemies;
    const auto at = std::lower_bound(enemies.begin(), enemies.end(), x, [](const auto& e, int v) { return e.x < v; });
    const auto closer = [&](const auto& e) {
      if (std::abs(e.y - y) < best) best = std::min(best, vsk::hexDistance(x, y, e.x, e.y));
    };
    for (auto it = at; it != enemies.end() && it->x - x < best; ++it) closer(*it);
    for (auto it = at; it != enemies.begin() && x - std::prev(it)->x < best;) closer(*--it);
  } else {
    for (const cUnit* u : enemyLandUnits) best = std::min(best, vsk::hexDistance(x, y, u->hexX, u->hexY));
  }
  if (memo) *memo = best;
  return best;
}

int cCountryAI::countEnemyLandUnitsNear(int x, int y, int range) {
  const cMap* map = game_.map;
  int* memo = nullptr;
  if (enemyNearMemo_.on && map && map->isInside(x, y)) {
    auto& tables = enemyNearMemo_.count;
    auto table = std::find_if(tables.begin(), tables.end(), [&](const auto& t) { return t.first == range; });
    if (table == tables.end())
      table = tables.insert(tables.end(), {range, std::vector<int>(static_cast<std::size_t>(map->getWidth()) *
                                                                        static_cast<std::size_t>(map->getHeight()),
                                                                    -1)});
    memo = &table->second[static_cast<std::size_t>(y * map->getWidth() + x)];
    if (*memo >= 0) return *memo;
  }
  int n = 0;
  if (enemyNearMemo_.on) {
    // Only the columns and rows within the range can hold a hex within it.
    const auto& enemies = enemyNearMemo_.enemies;
    auto it = std::lower_bound(enemies.begin(), enemies.end(), x - range,
                               [](const auto& e, int v) { return e.x < v; });
    for (; it != enemies.end() && it->x <= x + range; ++it)
      n += it->counted && std::abs(it->y - y) <= range && vsk::hexDistance(x, y, it->x, it->y) <= range;
  } else {
    for (const cUnit* u : enemyLandUnits) {
      if (vsk::hexDistance(x, y, u->hexX, u->hexY) > range) continue;
      if (map && map->isInside(u->hexX, u->hexY) && map->getHex(u->hexX, u->hexY)->fortLevel >= 5) continue;
      ++n;
    }
  }
  if (memo) *memo = n;
  return n;
}

namespace {

// The country's rule MovementPointsForLandUnitOnWarfareLevels/UnitType4[3]:
// how far an enemy land unit reaches, in hexes.
int enemyReach(const cCountry* country) {
  static const int slot = ruleSlot("MovementPointsForLandUnitOnWarfareLevels/UnitType4[3]");
  return country ? country->rules.intAt(slot) : 0;
}

}  // namespace

sRebaseCandidate cCountryAI::pickWithdrawBase(const std::vector<sRebaseCandidate>& candidates) const {
  const float reach = static_cast<float>(enemyReach(country));
  const float factor = country ? country->aiData.SafeDistanceMultiplierForAirUnitWithdraw : 0.0f;
  const int safe = static_cast<int>(reach * factor);
  sRebaseCandidate best;
  bool found = false;
  for (const sRebaseCandidate& c : candidates) {
    if (c.distanceToEnemy < safe) continue;
    if (!found || c.distanceToEnemy < best.distanceToEnemy ||
        (c.distanceToEnemy == best.distanceToEnemy && c.enemiesNear > best.enemiesNear)) {
      best = c;
      found = true;
    }
  }
  return found ? best : sRebaseCandidate{};
}

sRebaseCandidate cCountryAI::pickForwardBase(const std::vector<sRebaseCandidate>& candidates) const {
  const int reach = enemyReach(country);
  sRebaseCandidate best;
  bool found = false;
  // The largest enemy count above 0: a base with no enemy near is no
  // forward base.
  for (const sRebaseCandidate& c : candidates) {
    if (c.distanceToEnemy <= reach) continue;
    if (c.enemiesNear > (found ? best.enemiesNear : 0)) {
      best = c;
      found = true;
    }
  }
  return found ? best : sRebaseCandidate{};
}

bool cCountryAI::hasEnemyShipsInZone(int seaZoneId) const {
  if (!country) return false;
  for (const cJednostkaMorska* ship : game_.navalUnits)
    if (ship->fleet && ship->fleet->seaNodeId == seaZoneId && game_.relations.isAtWar(ship->countryId, country->id))
      return true;
  return false;
}

void cCountryAI::filterZonesWithEnemyShips(const std::set<int>& zones, std::vector<int>& out) const {
  for (int zone : zones)
    if (hasEnemyShipsInZone(zone)) out.push_back(zone);
}

void cCountryAI::collectSupplyPorts(std::vector<cCity*>& out) const {
  if (!country) return;
  const auto idOf = [](const cCountry* c) { return c ? c->id : -1; };
  const cCountry* allies = game_.getAllianceLeader(1);
  const cCountry* axis = game_.getAllianceLeader(2);
  const cCountry* comintern = game_.getAllianceLeader(3);
  vsk::logFormat(" ID_LIDERA_ALIANTOW (%i) ID_LIDERA_OS (%i) ID_LIDERA_KOMITERNU (%i) NASZE_ID (%i) ID_SOJUSZU ( ",
                 idOf(allies), idOf(axis), idOf(comintern), country->id);
  // A member of an alliance (codes 1..3) also draws on its leader's sources.
  const bool member = country->alliance >= 1 && country->alliance <= 3;
  const cCountry* leader = member ? game_.getAllianceLeader(country->alliance) : nullptr;
  std::vector<cCity*> sources;
  // " Miasto <name> Typ <type>", and " Wlasciciel: <owner> " after it for
  // a member: written straight, as the formatter writes a text and a whole
  // number, for each source city of the map.
  std::wstring line;
  for (cCity* city : game_.cities) {
    if (!city->isSupplySource()) continue;
    const int owner = city->getOwnerId();
    line.assign(L" Miasto ");
    line += city->getName();
    line += L" Typ ";
    vsk::appendDecimal(line, city->type);
    if (member) {
      line += L" Wlasciciel: ";
      vsk::appendDecimal(line, owner);
      line += L' ';
    }
    vsk::logLine(line);
    if (owner == country->id || (leader && owner == leader->id)) sources.push_back(city);
  }
  const cStrategicMovesManager* moves = game_.strategicMoves;
  for (cCity* port : game_.cities) {
    if (!port->isPort()) continue;
    const int controller = port->getControllerId();
    if (controller != country->id && !country->isAlliedWith(controller)) continue;
    for (const cCity* source : sources) {
      if (moves && moves->areConnected(country->id, source, port)) {
        out.push_back(port);
        break;
      }
    }
  }
}

void cCountryAI::collectOwnFleets(std::list<cFleet*>& out) const {
  if (!country) return;
  for (cFleet* f : game_.fleets)
    if (f->countryId == country->id) out.push_back(f);
}

void cCountryAI::collectOwnShips(std::list<cUnit*>& out) const {
  if (!country) return;
  for (cJednostkaMorska* u : game_.navalUnits)
    if (u->countryId == country->id) out.push_back(u);
}

void cCountryAI::collectReserveLandUnits(std::list<cUnit*>& out) const {
  if (!country) return;
  for (cJednostka* u : game_.reservePool)
    if (u->isLand() && u->countryId == country->id && u->availableInTurns == 0) out.push_back(u);
}

void cCountryAI::collectReserveAirUnits(std::list<cUnit*>& out) const {
  if (!country) return;
  for (cJednostka* u : game_.reservePool)
    if (u->isAir() && u->countryId == country->id && u->availableInTurns == 0) out.push_back(u);
}

void cCountryAI::collectFreeCommanders(std::list<cCommander*>& out, int kind) const {
  if (!country) return;
  for (cCommander* c : game_.commanders)
    if (c->countryId == country->id && c->state == cCommander::kNotAssigned && c->kind == kind) out.push_back(c);
}
