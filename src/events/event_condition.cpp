// Condition evaluation: groups, comparisons and the condition methods over
// the running game.
#include <algorithm>
#include <cmath>

#include "core/fatal.h"
#include "core/format.h"
#include "core/text.h"
#include "events/events.h"
#include "events/events_internal.h"
#include "framework/random.h"
#include "game/gra.h"
#include "rules/consts.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/country/commander.h"
#include "world/country/country.h"
#include "world/hex.h"
#include "world/hex_geometry.h"
#include "world/map.h"
#include "world/sea_graph.h"

using namespace events_detail;

int countUnitsOfTypeInPool(const std::vector<cJednostka*>& pool, int countryId, int type) {
  return countUnitsOfTypeInList(pool, countryId, type);
}

int countUnitsOfTypeInPool(const std::vector<cJednostkaMorska*>& pool, int countryId, int type) {
  return countUnitsOfTypeInList(pool, countryId, type);
}

bool sEventCondition::evaluate() {
  if (isEmpty()) return true;
  if (isOr == 0) {
    for (sEventComparison& c : comparisons)
      if (!c.evaluate()) return false;
    for (sEventCondition& g : groups)
      if (!g.evaluate()) return false;
    return true;
  }
  for (sEventComparison& c : comparisons)
    if (c.evaluate()) return true;
  for (sEventCondition& g : groups)
    if (g.evaluate()) return true;
  return false;
}

bool sEventComparison::evaluate() {
  const bool leftOk = left.validate();
  const bool rightOk = right.validate();
  const bool opOk = validateOperator();
  if (!leftOk || !rightOk || !opOk)
    vsk::fatalError(L"CRITICAL: Expression was incorrect. Terminating program. See errors above.", 1);
  vsk::logLine(L"Expression OK, starting resolving it...");
  const double l = left.evaluate();
  const double r = right.evaluate();
  if (op == L"equals") return l == r;
  if (op == L"notEquals") return l != r;
  if (op == L"greater") return l > r;
  if (op == L"less") return l < r;
  if (op == L"greaterOrEqual") return l >= r;
  return l <= r;  // "lessOrEqual"; validateOperator admitted nothing else
}

namespace {

// The operand's parameters read for one method; every failed read has logged
// its line, and the method then gives its fallback value.
class cOperandReader {
 public:
  cOperandReader(const sEventOperand& o, cGra& g) : op(o), game(g) {}

  void outOfRange(int index) {
    if (!failed)
      vsk::logLine(vsk::format("ERROR: condition %s at line %i: param %i = %s is out of range", op.method, op.line,
                               index, paramText(op.params[index])));
    failed = true;
  }
  // param(i) as an integer in lo..hi.
  int integer(int i, int lo, int hi) {
    int v = 0;
    if (!toInt(op.params[i], v) || v < lo || v > hi) {
      outOfRange(i);
      return lo;
    }
    return v;
  }
  cCountry* country(int i) {
    const int id = integer(i, 1, std::max(1, static_cast<int>(game.countries.size())));
    cCountry* c = failed ? nullptr : game.getCountry(id);
    if (!c) outOfRange(i);
    return c;
  }
  cHex* hex(int column, int row) {
    cMap* map = game.getMap();
    const int x = integer(column, INT_MIN, INT_MAX);
    const int y = integer(row, INT_MIN, INT_MAX);
    if (failed || !map) {
      failed = true;
      return nullptr;
    }
    if (!map->isInside(x, y)) {
      outOfRange(map->isInside(x, 0) ? row : column);
      return nullptr;
    }
    return map->getHex(x, y);
  }
  sWezelGrafuMorz* node(int i) {
    const int id = integer(i, 1, std::max(1, static_cast<int>(game.seaGraph.size())));
    if (failed || !game.seaGraph.isValidId(id)) {
      outOfRange(i);
      return nullptr;
    }
    return &game.seaGraph.node(id);
  }

  const sEventOperand& op;
  cGra& game;
  bool failed = false;
};

double globalRule(cGra& game, const char* name) {
  const auto ref = game.rules.find(name);
  if (!ref) return 0.0;
  return ref->type == 1 ? static_cast<double>(ref->slot.getFloat()) : static_cast<double>(ref->slot.getInt());
}

cCity* cityAt(const cHex* hex) { return hex ? hex->city : nullptr; }

bool convoyMatches(const cKonwoj& convoy, cGra& game, const int (&hexes)[4], double value, bool greater, bool typed,
                   int type) {
  if (!convoy.from || !convoy.to) return false;
  (void)game;
  if (convoy.from->x != hexes[0] || convoy.from->y != hexes[1] || convoy.to->x != hexes[2] ||
      convoy.to->y != hexes[3])
    return false;
  if (typed && convoy.type != type) return false;
  return greater ? convoy.value > value : convoy.value < value;
}

int unitCount(cGra& game, int country, int type) {
  int n = countUnitsOfTypeInPool(game.reservePool, country, type) +
          countUnitsOfTypeInPool(game.navalReservePool, country, type);
  if ((type >= 0 && type <= 6) || type == 60) {
    n += countUnitsOfTypeInList(game.landUnits, country, type);
    n += countUnitsOfTypeInList(game.landUnitsOnCargoShips, country, type);
    n += countUnitsOfTypeInList(game.landUnitsOnAmphibiousShips, country, type);
  } else if (type >= 20 && type <= 22) {
    n += countUnitsOfTypeInList(game.airUnits, country, type);
  } else if (type >= 40 && type <= 45) {
    n += countUnitsOfTypeInList(game.navalUnits, country, type);
  }
  return n;
}

// The farthest "Country.GetShareOfLandUnitsNearCountry" looks from a unit.
constexpr int kMaxNearReach = 12;

// Per cent of the country's land units on the map that stand within `reach`
// hexes of land controlled by `other` (0 without land units on the map): how
// far an army has deployed against a neighbour, read from the map alone, so
// that a human's army counts as the computer's does.
double shareOfLandUnitsNear(cGra& game, int country, int other, int reach) {
  const cMap* map = game.getMap();
  if (!map) return 0.0;
  int onMap = 0, near = 0;
  for (const cJednostkaLadowa* u : game.landUnits) {
    if (!u || u->countryId != country || !map->isInside(u->hexX, u->hexY)) continue;
    ++onMap;
    bool found = false;
    // A hex within `reach` lies within `reach` columns and rows.
    for (int y = u->hexY - reach; y <= u->hexY + reach && !found; ++y)
      for (int x = u->hexX - reach; x <= u->hexX + reach && !found; ++x) {
        if (!map->isInside(x, y) || vsk::hexDistance(u->hexX, u->hexY, x, y) > reach) continue;
        const cHex* h = map->getHex(x, y);
        found = h->isLand() && h->controller == other;
      }
    if (found) ++near;
  }
  return onMap == 0 ? 0.0 : 100.0 * static_cast<double>(near) / static_cast<double>(onMap);
}

// A country's own values: methods 0-5, 8-10, 17-21, 26, 27, 30, 31, 34-36,
// 41-45, 48, 52 and 55, each of the country named by param 0 alone.
double countryOwnValue(cOperandReader& in, int method) {
  cCountry* c = in.country(0);
  if (!c) return 0.0;
  const sCountryAIData& ai = c->aiData;
  switch (method) {
    case 0: return c->productionPoints;
    case 1: return c->diplomaticPoints;
    case 2: return in.game.countCountryVictoryPoints(c->id);
    case 3: return c->politicalStrength;
    case 4: return c->allianceEntry;
    case 5: return c->socialUnrest;
    case 8: return c->isActive ? 1.0 : 0.0;
    case 9: return c->zoneOfInfluence;
    case 10: return c->orientation;
    case 17: return c->isHumanControlled() ? 0.0 : 1.0;
    case 18: return c->warEconomy;
    case 19: return c->alliance;
    case 20: return c->strategicMovePointsMax;
    case 21: return c->isAtWarWithAnyone() ? 1.0 : 0.0;
    case 26: return c->transportPoints;
    case 27: return c->amphibiousPoints;
    case 30: return c->winterBattleModifier;
    case 31: return c->winterMoveModifier;
    case 34: return c->mudBattleModifier;
    case 35: return c->mudMoveModifier;
    case 36: return ai.MaxNumberOfFrontsForSeaInvasion;
    case 41: return c->unitUpkeepModifier;
    case 42: return ai.MaxSafeMoveCost;
    case 43: return ai.MaxCoveringUnitDistance;
    case 44: return ai.MaxUnitCountOnFront;
    case 45: return ai.MinRatioToPatchFront;
    case 48: return ai.OverrideNavalSupremacy ? 1.0 : 0.0;
    case 52: return c->difficulty;
    case 55: return ai.SeaZoneToPatrolEnemyBomberMaxValue;
    default: return 0.0;
  }
}

// A country's values read with a second parameter: another country, an entry
// of one of its tables or the name of one of its rules.
double countryValueOf(cOperandReader& in, int method) {
  cGra& game = in.game;
  switch (method) {
    case 6: {  // Country.HasWarWithCountry
      cCountry* c = in.country(0);
      cCountry* other = in.country(1);
      if (!c || !other) return 0.0;
      return game.relations.count() >= std::max(c->id, other->id) && game.relations.isAtWar(c->id, other->id) ? 1.0
                                                                                                            : 0.0;
    }
    case 24: case 46: {  // Country.GetUnitPurchasePreferences, Country.GetDesiredLandForcesStructure
      cCountry* c = in.country(0);
      const int index = in.integer(1, 1, method == 24 ? 14 : 5);
      if (!c || in.failed) return 0.0;
      return method == 24 ? c->aiData.NewUnitPurchasePreferences[index - 1]
                          : c->aiData.DesiredLandForcesStructure[index - 1];
    }
    case 25: case 37: case 38: case 57: {  // tech level, progress, investment, desired level
      cCountry* c = in.country(0);
      const int track = in.integer(1, 0, kTechCount - 1);
      if (!c || in.failed) return 0.0;
      switch (method) {
        case 25: return c->getTechLevel(track);
        case 37: return c->techProgress[track];
        case 38: return c->techInvestment[track];
        default: return c->aiData.DesiredTechLevels[track];
      }
    }
    case 54: {  // Country.GetConst
      cCountry* c = in.country(0);
      if (!c) return 0.0;
      const auto ref = c->rules.find(vsk::toUtf8(in.op.paramString0));
      if (!ref) return 0.0;
      return ref->type == 1 ? static_cast<double>(ref->slot.getFloat()) : static_cast<double>(ref->slot.getInt());
    }
    default: return 0.0;
  }
}

// Hexes and the cities on them: methods 14-16, 23, 49, 50 and 53, the hex
// named by params 0 and 1.
double hexValue(cOperandReader& in, int method) {
  switch (method) {
    case 14: case 16: {  // Hex.ControlledByAliance, Hex.OccupiedAndControlledByAlliance
      cHex* h = in.hex(0, 1);
      const int alliance = in.integer(2, INT_MIN, INT_MAX);
      if (!h || in.failed) return 0.0;
      const cCountry* controller = h->isLand() ? h->getControllerCountry() : nullptr;
      if (!controller) {
        vsk::logLine(vsk::format(method == 14
                                     ? "ERROR Hex.ControlledByAliance called with arg pointing hex (%d, %d) which is sea hex"
                                     : "ERROR Hex.OccupiedAndControlledByAlliance called with arg pointing hex (%d, %d) "
                                       "which is sea hex",
                                 h->x, h->y));
        return 0.0;
      }
      if (!controller->isMemberOfAlliance(alliance)) return 0.0;
      return method == 14 || h->unit ? 1.0 : 0.0;
    }
    case 15: {  // Hex.Occupied
      cHex* h = in.hex(0, 1);
      return h && h->unit ? 1.0 : 0.0;
    }
    case 23: case 53: {  // Hex.ControlledByCountry, Hex.OccupiedByUnitOwnedByCountry
      cHex* h = in.hex(0, 1);
      const int country = in.integer(2, INT_MIN, INT_MAX);
      if (!h || in.failed) return 0.0;
      if (method == 23) return h->controller == country ? 1.0 : 0.0;
      return h->unit && h->unit->countryId == country ? 1.0 : 0.0;
    }
    case 49: {  // City.WasBombed
      const cCity* city = cityAt(in.hex(0, 1));
      return city && city->productionPointsLostToBombing > 0 ? 1.0 : 0.0;
    }
    case 50: {  // City.GetOwnSupply
      const cCity* city = cityAt(in.hex(0, 1));
      return city ? city->supply : -1.0;
    }
    default: return 0.0;
  }
}

// A country's land units and ships, counted where they stand: methods 47, 56
// and 60.
double unitsValue(cOperandReader& in, int method) {
  cGra& game = in.game;
  switch (method) {
    case 47: {  // Country.GetUnitCount
      cCountry* c = in.country(0);
      const int type = in.integer(1, INT_MIN, INT_MAX);
      if (!c || in.failed) return 0.0;
      return unitCount(game, c->id, type);
    }
    case 56: {  // Unit.IsNavalUnitAlive
      const int id = in.integer(0, INT_MIN, INT_MAX);
      if (in.failed) return 0.0;
      for (const cJednostkaMorska* s : game.navalUnits)
        if (s && s->id == id) return 1.0;
      for (const cJednostkaMorska* s : game.navalReservePool)
        if (s && s->id == id) return 1.0;
      return 0.0;
    }
    case 60: {  // Country.GetShareOfLandUnitsNearCountry
      cCountry* c = in.country(0);
      cCountry* other = in.country(1);
      const int reach = in.integer(2, 0, kMaxNearReach);
      if (!c || !other || in.failed) return 0.0;
      return shareOfLandUnitsNear(game, c->id, other->id, reach);
    }
    default: return 0.0;
  }
}

// Sea zones, their ports and what sails there (ships, patrols and convoys):
// methods 7, 22, 39, 51, 58 and 59.
double seaValue(cOperandReader& in, int method) {
  cGra& game = in.game;
  switch (method) {
    case 7: {  // Country.HadConvoyInSeaZone
      cCountry* c = in.country(0);
      sWezelGrafuMorz* n = in.node(1);
      return c && n && n->hadConvoyOfCountry(c->id) ? 1.0 : 0.0;
    }
    case 22: {  // Country.GetShipsAmountInSeaZone
      cCountry* c = in.country(0);
      sWezelGrafuMorz* n = in.node(1);
      const int type = in.integer(2, INT_MIN, INT_MAX);
      if (!c || !n || in.failed) return 0.0;
      int count = 0;
      for (const cFleet* f : game.fleets) {
        if (!f || f->seaNodeId != n->id) continue;
        for (const cJednostkaMorska* s : f->units)
          if (s && s->countryId == c->id && s->type == type) ++count;
      }
      return count;
    }
    case 39: {  // AI.IsSeaZonePatrolled
      cCountry* c = in.country(0);
      sWezelGrafuMorz* n = in.node(1);
      if (!c || !n) return 0.0;
      for (const auto& [zone, value] : c->aiData.SeaZonesToPatrol)
        if (zone == n->id) return 1.0;
      return 0.0;
    }
    case 51: {  // Port.GetSize
      sWezelGrafuMorz* n = in.node(0);
      return n ? n->sizeCurrent : 0.0;
    }
    case 58: case 59: {  // Country.ConvoyExistWithValueGreaterThan / LessThan
      cCountry* c = in.country(0);
      const int hexes[4] = {in.integer(1, INT_MIN, INT_MAX), in.integer(2, INT_MIN, INT_MAX),
                            in.integer(3, INT_MIN, INT_MAX), in.integer(4, INT_MIN, INT_MAX)};
      const double value = in.op.params[5];
      const bool typed = in.op.isParamDefined(6);
      const int type = typed ? in.integer(6, INT_MIN, INT_MAX) : 0;
      if (!c || in.failed || !game.convoys) return 0.0;
      for (const cKonwoj* k : game.getConvoys().getConvoys(c->id))
        if (k && convoyMatches(*k, game, hexes, value, method == 58, typed, type)) return 1.0;
      return 0.0;
    }
    default: return 0.0;
  }
}

// The game's own values, no country's: an event flag, a commander's level, a
// random number, the weather rules and the turn (methods 11-13, 28, 29, 32,
// 33 and 40).
double gameValue(cOperandReader& in, int method) {
  cGra& game = in.game;
  switch (method) {
    case 11: {  // Flag.GetValue
      int index = 0;
      if (!toInt(in.op.params[0], index)) {
        in.outOfRange(0);
        return 0.0;
      }
      if (index < 0 || index >= cGra::kEventFlagCount || static_cast<std::size_t>(index) >= game.eventFlags.size()) {
        vsk::logLine(vsk::format("ERR: Flag.GetValue arg out of range: %d, max is %d", index, cGra::kEventFlagCount));
        return 0.0;
      }
      return game.eventFlags[static_cast<std::size_t>(index)];
    }
    case 12: {  // Commander.GetLevel
      const int id = in.integer(0, INT_MIN, INT_MAX);
      const cCommander* commander = in.failed ? nullptr : game.findCommanderById(id);
      if (!commander) {
        in.outOfRange(0);
        return 0.0;
      }
      return commander->skill;
    }
    case 13: {  // System.GetRandomNumber
      const int a = in.integer(0, INT_MIN, INT_MAX);
      const int b = in.integer(1, INT_MIN, INT_MAX);
      if (in.failed) return 0.0;
      return vsk::randomInt(std::min(a, b), std::max(a, b));
    }
    case 28: return globalRule(game, "Weather/WinterBattleEffectivityDecreaseModifier");
    case 29: return globalRule(game, "Weather/WinterMoveCostModifier");
    case 32: return globalRule(game, "Weather/MudBattleEffectivityDecreaseModifier");
    case 33: return globalRule(game, "Weather/MudMoveCostModifier");
    case 40: return game.turnCounter;
    default: return 0.0;
  }
}

}  // namespace

double sEventOperand::evaluate() const {
  if (isDefined(constValue)) return constValue;
  if (!gGra) return 0.0;
  cOperandReader in(*this, *gGra);
  // Methods 0..60 in table order; an unknown one is worth 0.
  const int method = conditionMethodIndex(this->method);
  switch (method) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 8: case 9: case 10: case 17: case 18: case 19: case 20:
    case 21: case 26: case 27: case 30: case 31: case 34: case 35: case 36: case 41: case 42: case 43: case 44:
    case 45: case 48: case 52: case 55:
      return countryOwnValue(in, method);
    case 6: case 24: case 25: case 37: case 38: case 46: case 54: case 57:
      return countryValueOf(in, method);
    case 14: case 15: case 16: case 23: case 49: case 50: case 53:
      return hexValue(in, method);
    case 47: case 56: case 60:
      return unitsValue(in, method);
    case 7: case 22: case 39: case 51: case 58: case 59:
      return seaValue(in, method);
    case 11: case 12: case 13: case 28: case 29: case 32: case 33: case 40:
      return gameValue(in, method);
    default:
      return 0.0;
  }
}
