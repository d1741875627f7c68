// Operational planning: every own land unit gets its order for the turn
// (garrisons, advances on enemy cities, reinforcements, moves towards the
// fronts, the build-up near the current targets), and the moves that carry
// the orders out.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "ai/country_ai.h"
#include "core/fatal.h"
#include "core/format.h"
#include "world/hex_geometry.h"
#include "game/actions.h"
#include "game/gra.h"
#include "rules/consts.h"
#include "units/unit_cast.h"
#include "world/city.h"
#include "world/city_graph.h"
#include "world/country/country.h"
#include "world/map.h"
#include "world/strategic_moves.h"

namespace {

constexpr int kOperationsDistanceSlot = 1316;  // AdditionalOperationalStageForAI/MaximumDistanceOfCity
// How near an enemy's land unit must stand to a quiet conquered port or
// victory city for it to be garrisoned: three impulses' march of infantry,
// or a sea crossing as wide as the North Sea.
constexpr int kGarrisonThreatHexes = 9;

float operationsStrength(cUnit* u) { return asLandOrAir(u)->getEffectiveStrengthValue(); }

bool operationsIsInfantry(const cUnit* u) { return u->type == 0 || u->type == 1; }

bool operationsIsArmour(const cUnit* u) { return u->type == 4 || u->type == 5; }

void operationsSetDirect(cJednostkaLadowa* u, int order, int x, int y) {
  u->aiOrder = order;
  u->aiTargetX = x;
  u->aiTargetY = y;
  u->aiUltimateTargetX = u->aiUltimateTargetY = -1;
}

void operationsClear(cJednostkaLadowa* u) {
  u->aiOrder = ai_order::kNone;
  u->aiTargetX = u->aiTargetY = -1;
  u->aiUltimateTargetX = u->aiUltimateTargetY = -1;
}

// Whether the unit's order towards the city can be planned: a neighbouring
// city is reached directly, a farther one only along cities its side holds
// (the path the order follows).
bool operationsHasPath(cGra& game, cJednostkaLadowa* u, const cCity* target, int hops) {
  if (hops <= 1) return true;
  if (!target || !game.map) return false;
  const cCity* start = game.map->isInside(u->hexX, u->hexY) ? game.map->getHex(u->hexX, u->hexY)->city : nullptr;
  if (!start) start = u->getCityOnHex();
  return start && game.cityGraph.reaches(start, target, u->countryId);
}

bool operationsOnTarget(const cJednostkaLadowa* u) { return u->hexX == u->aiTargetX && u->hexY == u->aiTargetY; }


// One entry of the build-up list.
struct sBuildUpEntry {
  cCity* city = nullptr;
  sAITarget target;
  float sent = 0;
};

}  // namespace

// ---------------------------------------------------------------------------
// Helpers of the planning

namespace {

// The city whose area holds the hex; null outside the map or every area.
cCity* operationsAreaCity(const cGra& game, int x, int y) {
  const cTemp& temp = game.temp;
  if (x < 0 || y < 0 || x >= temp.mapWidth || y >= temp.mapHeight) return nullptr;
  const auto cell = static_cast<std::size_t>(y) * static_cast<std::size_t>(temp.mapWidth) + static_cast<std::size_t>(x);
  return cell < temp.nearestCity.size() ? temp.nearestCity[cell] : nullptr;
}

sCityGraphNode* operationsNode(cGra& game, const cCity* city) {
  if (!city) return nullptr;
  const int index = game.cityGraph.nodeOf(city);
  auto& nodes = game.cityGraph.nodes();
  if (index < 0 || index >= static_cast<int>(nodes.size())) return nullptr;
  return &nodes[static_cast<std::size_t>(index)];
}

sCityGraphNode* operationsNodeAt(cGra& game, int index) {
  auto& nodes = game.cityGraph.nodes();
  if (index < 0 || index >= static_cast<int>(nodes.size())) return nullptr;
  return &nodes[static_cast<std::size_t>(index)];
}

}  // namespace

cCity* findNearestEnemyCity(const cMap& map, const cRelations& relations, int x, int y, const cCountry& country,
                            int maximumDistance) {
  if (!map.isInside(x, y)) return nullptr;
  // Every hex the walk lists lies within the square of side 2 * reach + 1
  // around the start. Most units have no enemy city in reach: the square is
  // looked over for one before the walk orders its hexes.
  const int reach = std::clamp(maximumDistance, 0, std::max(map.getWidth(), map.getHeight()));
  bool enemyCityInSquare = false;
  for (int row = std::max(0, y - reach); row <= std::min(map.getHeight() - 1, y + reach) && !enemyCityInSquare; ++row)
    for (int column = std::max(0, x - reach); column <= std::min(map.getWidth() - 1, x + reach); ++column)
      if (const cCity* c = map.getHex(column, row)->city;
          c && relations.isAtWarIfKnown(country.id, c->getControllerId())) {
        enemyCityInSquare = true;
        break;
      }
  if (!enemyCityInSquare) return nullptr;
  // Each hex is listed once, at its first appearance: the rings come out in
  // the same order as a walk that appends a hex once per path to it. A flag
  // per hex of the square marks the listed ones.
  const int side = 2 * reach + 1;
  std::vector<std::uint8_t> listed(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
  const auto flag = [&](sHexCoord h) -> std::uint8_t& {
    return listed[static_cast<std::size_t>(h.y - y + reach) * static_cast<std::size_t>(side) +
                  static_cast<std::size_t>(h.x - x + reach)];
  };
  // The list is read in the order it is built: the first enemy city that is
  // no resource city ends the walk; a resource city is kept for the end.
  cCity* resourceCity = nullptr;
  std::vector<sHexCoord> list{{x, y}};
  flag({x, y}) = 1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const sHexCoord h = list[i];
    if (cCity* c = map.getHex(h.x, h.y)->city; c && relations.isAtWarIfKnown(country.id, c->getControllerId())) {
      if (c->type != cCity::kResources) return c;
      if (!resourceCity) resourceCity = c;
    }
    const int d = vsk::hexDistance(x, y, h.x, h.y);
    if (d >= reach) continue;
    for (int dir = 0; dir < 6; ++dir) {
      const sHexCoord n = getNeighbourCoords(h.x, h.y, dir);
      if (!map.isInside(n.x, n.y) || vsk::hexDistance(x, y, n.x, n.y) <= d) continue;
      std::uint8_t& seen = flag(n);
      if (!seen) {
        seen = 1;
        list.push_back(n);
      }
    }
  }
  return resourceCity;
}

// ---------------------------------------------------------------------------
// planOperations

// One entry of the garrison list.
struct cCountryAI::sGarrisonEntry {
  cCity* city = nullptr;
  int category = 0;  // 0 a division is enough, 1 a corps is wanted
  bool garrisoned = false;
  bool temporarilyHeld = false;
};

void cCountryAI::planOperations() {
  if (!country || !game_.map) return;
  for (cCity* c : game_.cities) c->assignedStrength = 0;
  // Orders are only planned here: no city changes hands, so the overland
  // reach of each start holds throughout.
  const cCityGraph::cReachScope reachScope(game_.cityGraph);
  buildUnitLists();
  clearOperationalOrders();
  std::vector<sGarrisonEntry> list = garrisonList();
  keepGarrisonsInPlace(list);
  std::erase_if(list, [](const sGarrisonEntry& e) { return e.garrisoned; });
  sendGarrisons(list);
  giveFrontTasks();
}

// A unit that took a city holds it for now; every other order is cleared.
void cCountryAI::clearOperationalOrders() {
  cMap& map = *game_.map;
  for (cUnit* u : ownLandUnits) {
    cJednostkaLadowa* land = asLand(u);
    if (land->aiOrder == ai_order::kCityTaken && map.isInside(land->aiTargetX, land->aiTargetY)) {
      land->aiOrder = ai_order::kHoldTemporarily;
    } else {
      if (land->aiOrder == ai_order::kCityTaken)
        vsk::logFormat("ERROR: %s holds a city outside the map (%i,%i)", u->name, land->aiTargetX,
                       land->aiTargetY);
      operationsClear(land);
    }
  }
}

// The garrison list. A conquered port or victory city away from every
// front gets a garrison only while an enemy's land unit stands within
// kGarrisonThreatHexes, and a supply city of the country's own wants a
// corps only then (a division otherwise): the field army is not spread
// over quiet land (an occupied country's cities, and the home country's
// far from the fighting, were held by second-line and replacement troops
// while the field army stood at the front). An own port keeps its
// garrison against a landing from the sea.
std::vector<cCountryAI::sGarrisonEntry> cCountryAI::garrisonList() {
  const int id = country->id;
  cMap& map = *game_.map;
  // The enemies' hexes by column: a hex is at least as far as it is
  // columns away, so only the columns within the threat are read.
  std::vector<std::pair<int, int>> enemies;
  for (const cJednostkaLadowa* u : game_.landUnits)
    if (u && u->hexX >= 0 && country->isAtWarWith(u->countryId)) enemies.emplace_back(u->hexX, u->hexY);
  std::sort(enemies.begin(), enemies.end());
  const auto threatened = [&](const cCity* c) {
    if (isCityOnAnyFront(c)) return true;
    for (auto e = std::lower_bound(enemies.begin(), enemies.end(), std::pair(c->x - kGarrisonThreatHexes, INT_MIN));
         e != enemies.end() && e->first <= c->x + kGarrisonThreatHexes; ++e)
      if (vsk::hexDistance(c->x, c->y, e->first, e->second) <= kGarrisonThreatHexes) return true;
    return false;
  };
  std::vector<sGarrisonEntry> list;
  const auto& extra = country->aiData.ExtraCitiesToGarrison;
  for (cCity* c : game_.cities) {
    if (c->type == cCity::kResources || !map.isInside(c->x, c->y)) continue;
    const cUnit* there = map.getHex(c->x, c->y)->unit;
    if (there && there->countryId != id) continue;
    const bool controls = c->getControllerId() == id;
    const bool original = c->getOriginalOwnerId() == id;
    const bool supply = c->type == cCity::kSupply || c->type == cCity::kSupplyPort;
    int category = -1;
    if (controls && original && supply && threatened(c))
      category = 1;
    else if (controls && (isCityOnFrontWithState(c, 1) || isCityOnFrontWithState(c, 2)))
      category = 1;
    else if (controls && c->isPort() && (original || threatened(c)))
      category = 0;
    else if (controls && original && supply)
      category = 0;
    else if (controls && !original && c->victoryPoints > 0 && threatened(c))
      category = 0;
    else if (controls && isCityOnFrontWithState(c, 0))
      category = 0;
    else if (std::find(extra.begin(), extra.end(), c) != extra.end())
      category = 0;
    if (category >= 0) list.push_back({c, category, false, false});
  }
  return list;
}

// The units already standing in the listed cities: an infantry unit of the
// size the city wants garrisons it, one of the other size holds it for now;
// armour leaves for the front.
void cCountryAI::keepGarrisonsInPlace(std::vector<sGarrisonEntry>& list) {
  const int id = country->id;
  cMap& map = *game_.map;
  for (sGarrisonEntry& e : list) {
    vsk::logFormat("Sprawdzam miasto %s ", e.city->name);
    cUnit* there = map.getHex(e.city->x, e.city->y)->unit;
    if (!there || !there->isLand()) continue;
    vsk::logFormat(" Miasto ma jednostke %s", there->name);
    if (there->countryId != id) continue;
    cJednostkaLadowa* land = asLand(there);
    if (operationsIsInfantry(there)) {
      const bool fits = e.category == 0 ? !there->isCorps() : there->isCorps();
      land->planOrderPath(fits ? ai_order::kGarrison : ai_order::kHoldTemporarily, e.city->x, e.city->y, 0);
      (fits ? e.garrisoned : e.temporarilyHeld) = true;
    } else if (operationsIsArmour(there)) {
      cCity* best = findBestFrontCityForUnit(there);
      const int hops = best ? land->getHopsToCity(best->x, best->y) : -1;
      if (best && operationsHasPath(game_, land, best, hops))
        land->planOrderPath(ai_order::kMoveToFront, best->x, best->y, hops);
      else
        land->planOrderPath(ai_order::kHoldTemporarily, e.city->x, e.city->y, 0);
    }
  }
}

// Garrisons from the free units: the nearest infantry of the size the city
// wants, or of the other size where none is free.
void cCountryAI::sendGarrisons(std::vector<sGarrisonEntry>& list) {
  const cStrategicMovesManager* moves = game_.strategicMoves;
  for (sGarrisonEntry& e : list) {
    struct Found {
      cJednostkaLadowa* unit = nullptr;
      int hops = INT_MAX;
      int distance = INT_MAX;
    } best[2];
    for (cUnit* u : ownLandUnits) {
      cJednostkaLadowa* land = asLand(u);
      if (land->aiOrder != ai_order::kNone || (u->type != 0 && u->type != 1)) continue;
      const cCity* from = u->getCityOnHex();
      if (!from || !moves) continue;
      const int hops = from->getLandHops(*e.city);
      if (hops == -1) continue;
      const int distance = vsk::hexDistance(u->hexX, u->hexY, e.city->x, e.city->y);
      Found& f = best[u->type];
      // Whether the unit can get there is asked only of one that would be
      // nearer than the best so far.
      if (!(hops < f.hops || (hops == f.hops && distance < f.distance))) continue;
      if (!moves->canMoveStrategically(land, e.city) || !operationsHasPath(game_, land, e.city, hops)) continue;
      f = {land, hops, distance};
    }
    const Found& p = best[e.category];
    const Found& o = best[1 - e.category];
    if (!p.unit && !o.unit) continue;
    if (!p.unit || !o.unit) {
      const Found& one = p.unit ? p : o;
      one.unit->planOrderPath(ai_order::kGarrison, e.city->x, e.city->y, one.hops);
      continue;
    }
    p.unit->planOrderPath(ai_order::kGarrison, e.city->x, e.city->y, p.hops);
    const bool pNotFarther = p.hops < o.hops || (p.hops == o.hops && p.distance <= o.distance);
    if (pNotFarther) continue;
    operationalMoveRange(*p.unit);
    if (!p.unit->isInMoveRange(e.city->x, e.city->y) && !e.temporarilyHeld)
      o.unit->planOrderPath(ai_order::kHoldTemporarily, e.city->x, e.city->y, o.hops);
  }
}

// A task for every other unit: on a front, advance on the enemy city with
// the least strength sent to it yet; behind one, reinforce it; elsewhere,
// move to the best front.
void cCountryAI::giveFrontTasks() {
  const int id = country->id;
  const int maxCount = country->aiData.MaxUnitCountOnFront;
  for (cUnit* u : ownLandUnits) {
    cJednostkaLadowa* land = asLand(u);
    if (land->aiOrder != ai_order::kNone) continue;
    cCity* a = operationsAreaCity(game_, u->hexX, u->hexY);
    sCityGraphNode* an = operationsNode(game_, a);
    if (a && an && isCityOnFrontWithState(a, 0)) {
      cCity* chosen = nullptr;
      float least = 1e9f;
      const auto consider = [&](cCity* c) {
        if (!c || !c->attackAllowed || !game_.relations.isAtWarIfKnown(id, c->getControllerId())) return;
        const sCityGraphNode* n = operationsNode(game_, c);
        if (!n || n->ownUnitCount > maxCount) return;
        if (c->assignedStrength < least) {
          least = c->assignedStrength;
          chosen = c;
        }
      };
      for (const sCityGraphEdge& e : an->edges)
        if (e.type == sCityGraphEdge::kLand)
          if (const sCityGraphNode* n = operationsNodeAt(game_, e.target)) consider(n->city);
      consider(a);
      if (!chosen)
        for (const sCityGraphEdge& e : an->edges)
          if (const sCityGraphNode* n = operationsNodeAt(game_, e.target))
            for (const sCityGraphEdge& e2 : n->edges)
              if (e2.type == sCityGraphEdge::kLand)
                if (const sCityGraphNode* n2 = operationsNodeAt(game_, e2.target)) consider(n2->city);
      if (chosen) {
        operationsSetDirect(land, ai_order::kAdvance, chosen->x, chosen->y);
        chosen->assignedStrength += operationsStrength(u);
      } else {
        operationsSetDirect(land, ai_order::kFrontFull, -1, -1);
      }
    } else if (a && an && (isCityOnFrontWithState(a, 1) || isCityOnFrontWithState(a, 2))) {
      cCity* chosen = nullptr;
      int nearest = INT_MAX;
      for (const sCityGraphEdge& e : an->edges) {
        if (e.type != sCityGraphEdge::kLand) continue;
        const sCityGraphNode* n = operationsNodeAt(game_, e.target);
        cCity* c = n ? n->city : nullptr;
        if (!c || !isCityOnAnyFront(c) || !isFriendly(c->getControllerId())) continue;
        const int d = vsk::hexDistance(u->hexX, u->hexY, c->x, c->y);
        if (d <= nearest) {
          nearest = d;
          chosen = c;
        }
      }
      if (isFriendly(a->getControllerId()) && vsk::hexDistance(u->hexX, u->hexY, a->x, a->y) < nearest) chosen = a;
      if (chosen) operationsSetDirect(land, ai_order::kReinforceFront, chosen->x, chosen->y);
    } else if (!a) {
      vsk::logFormat(L"ERROR: Jednostka %s nieprzyporz\u0105dkowana do \u017cadnego przypadku!", u->name);
    } else if (cCity* best = findBestFrontCityForUnit(u);
               best && operationsHasPath(game_, land, best, land->getHopsToCity(best->x, best->y))) {
      land->planOrderPath(ai_order::kMoveToFront, best->x, best->y, land->getHopsToCity(best->x, best->y));
    } else {
      operationsSetDirect(land, ai_order::kIdle, -1, -1);
    }
  }
}

// ---------------------------------------------------------------------------
// buildUpForcesForTargets

void cCountryAI::buildUpForcesForTargets() {
  if (!country || !game_.map) return;
  const int id = country->id;
  cMap& map = *game_.map;
  sCountryAIData& data = country->aiData;
  const std::list<sAITarget> targets = data.CurrentTargets;
  for (const sAITarget& t : targets) {
    if (!map.isInside(t.column, t.row)) continue;
    const int owner = map.getHex(t.column, t.row)->owner;
    if (owner != 0 && (owner == id || country->isAlliedWith(owner) || game_.relations.isAtWarIfKnown(id, owner)))
      data.removeCurrentTarget(t.column, t.row, t.value);
  }
  if (data.CurrentTargets.empty()) return;

  std::vector<sBuildUpEntry> entries;
  for (const sAITarget& t : data.CurrentTargets) {
    cCity* area = operationsAreaCity(game_, t.column, t.row);
    if (!area) {
      vsk::logFormat("WARNING: Target hex (%i,%i) does not belong to any city!", t.column, t.row);
      continue;
    }
    cCity* chosen = nullptr;
    if (isFriendly(area->getControllerId())) {
      chosen = area;
    } else if (const sCityGraphNode* an = operationsNode(game_, area)) {
      int nearest = INT_MAX;
      for (const sCityGraphEdge& e : an->edges) {
        const sCityGraphNode* n = operationsNodeAt(game_, e.target);
        cCity* c = n ? n->city : nullptr;
        if (!c || !isFriendly(c->getControllerId())) continue;
        const int d = vsk::hexDistance(c->x, c->y, t.column, t.row);
        if (d < nearest) {
          nearest = d;
          chosen = c;
        }
      }
    }
    if (chosen) entries.push_back({chosen, t, 0});
  }
  if (entries.empty()) {
    vsk::logLine(L"WARNING: cannot build up forces for invasion! No own/allied cities near invasion target!");
    return;
  }

  const cStrategicMovesManager* moves = game_.strategicMoves;
  for (cUnit* u : ownLandUnits) {
    cJednostkaLadowa* land = asLand(u);
    const int order = land->aiOrder;
    if (order != ai_order::kNone && order != ai_order::kIdle && order != ai_order::kMoveToFront &&
        order != ai_order::kFrontFull)
      continue;
    const cCity* from = u->getCityOnHex();
    if (!from || !moves) continue;
    sBuildUpEntry* best = nullptr;
    int fewest = INT_MAX;
    for (sBuildUpEntry& e : entries) {
      if (e.target.value != -1 && !(e.sent < static_cast<float>(e.target.value))) continue;
      if (!moves->canMoveStrategically(land, e.city)) continue;
      const int hops = from->getLandHops(*e.city);
      if (hops == -1 || hops >= fewest) continue;
      fewest = hops;
      best = &e;
    }
    if (!best) continue;
    land->planOrderPath(ai_order::kAssembling, best->city->x, best->city->y, fewest);
    if (land->aiOrder == ai_order::kAssembling && best->target.value != -1) best->sent += operationsStrength(u);
  }
}

// ---------------------------------------------------------------------------
// executeOperationalMoves and retargetIdleUnits

// Each order's moves in turn: the garrisons, the units holding a city for
// now, those advancing, the line of defence, those going to a front, then
// those assembling for a target.
void cCountryAI::executeOperationalMoves() {
  if (!country || !game_.map) return;
  cMap& map = *game_.map;
  const int fortLimit = country->aiData.FortLevelToHoldAtAllCost;
  // Units may be taken off the map by a move; walk a copy.
  const std::vector<cUnit*> units(ownLandUnits.begin(), ownLandUnits.end());
  const auto each = [&](int order, auto&& body) {
    for (cUnit* u : units) {
      cJednostkaLadowa* land = asLand(u);
      if (land->aiOrder == order && map.isInside(u->hexX, u->hexY)) body(*land);
    }
  };
  each(ai_order::kGarrison, [&](cJednostkaLadowa& u) { moveGarrison(u, fortLimit, units); });
  each(ai_order::kHoldTemporarily, [&](cJednostkaLadowa& u) { moveToCityHeldForNow(u); });
  each(ai_order::kAdvance, [&](cJednostkaLadowa& u) { advanceOnTarget(u, fortLimit); });
  moveToLineOfDefence();
  each(ai_order::kMoveToFront, [&](cJednostkaLadowa& u) { moveToFront(u, fortLimit); });
  each(ai_order::kAssembling, [&](cJednostkaLadowa& u) { assembleForTarget(u, fortLimit); });
}

// The fort check: true when the unit stays to hold its fort, above the
// level the country holds at all cost.
bool cCountryAI::staysToHoldFort(cJednostkaLadowa& u, int fortLimit) {
  const cMap& map = *game_.map;
  if (!(map.isInside(u.hexX, u.hexY) && map.getHex(u.hexX, u.hexY)->fortLevel > fortLimit)) return false;
  u.aiOrder = ai_order::kHoldFort;
  return true;
}

// The strategic approach: true when the unit moved strategically or took
// its step towards the ultimate target.
bool cCountryAI::approachUltimateTarget(cJednostkaLadowa& u) {
  if (u.aiUltimateTargetX == -1 || u.aiUltimateTargetY == -1) return false;
  if (u.freezeTime < 1) {
    const int hops = u.getHopsToCity(u.aiUltimateTargetX, u.aiUltimateTargetY);
    if (hops >= 1 && tryStrategicMoveTowards(&u, u.aiUltimateTargetX, u.aiUltimateTargetY, 1)) return true;
  }
  // The walk's move over the unit's computer move range, kept or computed.
  if (!u.greedyWalkReachesUltimateTarget()) return false;
  operationalMoveRange(u);
  actions::moveLand(u, u.aiUltimateTargetX, u.aiUltimateTargetY);
  return true;
}

// Moves the unit over its move range.
void cCountryAI::operationalMoveTowards(cJednostkaLadowa& u, int x, int y) {
  operationalMoveRange(u);
  actions::moveLand(u, x, y);
}

// A garrison in reach of its city moves in, first moving an own land unit
// standing there to the nearest free hex (whoever held the city for now
// stops holding it); out of reach, it approaches.
void cCountryAI::moveGarrison(cJednostkaLadowa& u, int fortLimit, const std::vector<cUnit*>& units) {
  cMap& map = *game_.map;
  if (staysToHoldFort(u, fortLimit) || operationsOnTarget(&u)) return;
  if (!map.isInside(u.aiTargetX, u.aiTargetY)) return;
  operationalMoveRange(u);
  if (u.isInMoveRange(u.aiTargetX, u.aiTargetY)) {
    cUnit* occupant = map.getHex(u.aiTargetX, u.aiTargetY)->unit;
    if (occupant && occupant != &u && occupant->countryId == u.countryId && occupant->isLand() &&
        actions::moveToNearestFreeHex(*asLandOrAir(occupant))) {
      for (cUnit* other : units) {
        cJednostkaLadowa* o = asLand(other);
        if (o->aiOrder == ai_order::kHoldTemporarily && o->aiTargetX == u.aiTargetX && o->aiTargetY == u.aiTargetY)
          operationsClear(o);
      }
    }
    actions::moveLand(u, u.aiTargetX, u.aiTargetY);
  } else if (!approachUltimateTarget(u)) {
    operationalMoveTowards(u, u.aiTargetX, u.aiTargetY);
  }
}

void cCountryAI::moveToCityHeldForNow(cJednostkaLadowa& u) {
  if (operationsOnTarget(&u) || !game_.map->isInside(u.aiTargetX, u.aiTargetY)) return;
  if (!approachUltimateTarget(u)) operationalMoveTowards(u, u.aiTargetX, u.aiTargetY);
}

// An advancing unit moves to the hex of its move range nearest its target
// that is not friendly and lies beside a stranger's unit; without one, to
// the target.
void cCountryAI::advanceOnTarget(cJednostkaLadowa& u, int fortLimit) {
  cMap& map = *game_.map;
  if (operationsOnTarget(&u) || staysToHoldFort(u, fortLimit) || !map.isInside(u.aiTargetX, u.aiTargetY)) return;
  operationalMoveRange(u);
  if (u.reachableHexes.empty()) return;
  const sReachableHex* best = nullptr;
  int nearest = INT_MAX;
  for (const sReachableHex& r : u.reachableHexes) {
    if (!map.isInside(r.x, r.y) || isFriendly(map.getHex(r.x, r.y)->controller)) continue;
    bool besideStranger = false;
    for (int d = 0; d < 6 && !besideStranger; ++d) {
      const sHexCoord n = getNeighbourCoords(r.x, r.y, d);
      if (!map.isInside(n.x, n.y)) continue;
      const cUnit* v = map.getHex(n.x, n.y)->unit;
      besideStranger = v && !isFriendly(v->countryId);
    }
    if (!besideStranger) continue;
    const int distance = vsk::hexDistance(r.x, r.y, u.aiTargetX, u.aiTargetY);
    if (distance < nearest) {
      nearest = distance;
      best = &r;
    }
  }
  if (best) {
    const sHexCoord to{best->x, best->y};
    actions::moveLand(u, to.x, to.y);
  } else {
    actions::moveLand(u, u.aiTargetX, u.aiTargetY);
  }
}

void cCountryAI::moveToFront(cJednostkaLadowa& u, int fortLimit) {
  if (operationsOnTarget(&u) || staysToHoldFort(u, fortLimit) || !game_.map->isInside(u.aiTargetX, u.aiTargetY))
    return;
  if (!approachUltimateTarget(u)) operationalMoveTowards(u, u.aiTargetX, u.aiTargetY);
}

// A unit assembling for a sea invasion approaches its ultimate target when
// it has one; otherwise it moves towards the nearest current target, and is
// assembled once it can move no nearer.
void cCountryAI::assembleForTarget(cJednostkaLadowa& u, int fortLimit) {
  cMap& map = *game_.map;
  if (staysToHoldFort(u, fortLimit)) return;
  if (u.aiUltimateTargetX != -1 && u.aiUltimateTargetY != -1) {
    if (!approachUltimateTarget(u) && map.isInside(u.aiTargetX, u.aiTargetY))
      operationalMoveTowards(u, u.aiTargetX, u.aiTargetY);
    return;
  }
  const sAITarget* nearest = nullptr;
  int shortest = INT_MAX;
  for (const sAITarget& t : country->aiData.CurrentTargets) {
    const int d = vsk::hexDistance(u.hexX, u.hexY, t.column, t.row);
    if (d < shortest) {
      shortest = d;
      nearest = &t;
    }
  }
  if (!nearest || !map.isInside(nearest->column, nearest->row)) return;
  const int before = u.actionPoints;
  operationalMoveTowards(u, nearest->column, nearest->row);
  if (before > 0 && u.actionPoints == before) u.aiOrder = ai_order::kAssembled;
}

bool cCountryAI::retargetIdleUnits() {
  if (!country || !game_.map) return false;
  const int maxDistance = country->rules.intAt(kOperationsDistanceSlot);
  bool gave = false;
  const std::vector<cUnit*> units(ownLandUnits.begin(), ownLandUnits.end());
  for (cUnit* u : units) {
    cJednostkaLadowa* land = asLand(u);
    if (land->actionPoints <= 0) continue;
    const int order = land->aiOrder;
    if (order != ai_order::kNone && order != ai_order::kIdle && !(order == ai_order::kFrontFull && u->type >= 2))
      continue;
    operationalMoveRange(*land);
    if (land->reachableHexes.empty()) continue;
    if (cCity* c = findNearestEnemyCity(*game_.map, game_.relations, u->hexX, u->hexY, *country, maxDistance)) {
      operationsSetDirect(land, ai_order::kAdvance, c->x, c->y);
      gave = true;
    }
  }
  return gave;
}
