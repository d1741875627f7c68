// The handlers of the effects that bring new units into the game: land and
// air units on a hex or into the reserve pool, partisans near a city, ships,
// land units embarked at sea and artificial harbours.
#include <algorithm>
#include <string>

#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "events/effect_handlers.h"
#include "events/events_internal.h"
#include "framework/random.h"
#include "world/hex_geometry.h"
#include "game/gra.h"
#include "core/textbase.h"
#include "units/fleet.h"
#include "units/saved_unit_ranges.h"
#include "units/unit.h"
#include "world/sea_graph.h"
#include "rules/consts.h"
#include "world/country/country.h"
#include "world/hex.h"
#include "world/map.h"
#include "world/saved_counts.h"

namespace effects {

namespace {

// The template's parameters: country, type, level, strength and, for the
// experience variant, the experience.
struct sTemplate {
  cCountry* country = nullptr;
  int type = 0, level = 0, strength = 0, experience = 0;
  bool withExperience = false;
};

// Reads the template from p<country>, p<country + 1>.. (type, level,
// strength) and, when asked, p6; the type must be of the wanted kind.
bool readTemplate(const cEffectCall& call, int countryIndex, int typeIndex, int kind, bool experience, sTemplate& out) {
  out.country = call.country(countryIndex);
  if (!out.country || !call.integer(typeIndex, out.type) || !call.integer(typeIndex + 1, out.level) ||
      !call.integer(typeIndex + 2, out.strength))
    return false;
  if (unitKindOfType(out.type) != kind) {
    call.fail(vsk::format("param%i(%i) is no %s unit type", typeIndex, out.type,
                          kind == kUnitKindLand ? L"land" : L"air").c_str());
    return false;
  }
  out.withExperience = experience;
  return !experience || call.integer(6, out.experience);
}

// Whether the game has room for one more unit of the kind (eUnitKind); at
// the most a saved game holds the effect is skipped with a warning naming
// the event.
bool roomFor(const cEffectCall& call, int kind) {
  if (call.game.roomForUnit(kind)) return true;
  const sSavedCount& bound = saved_count::ofUnitKind(kind);
  call.skip(vsk::format(L"the game holds %hs %hs, the most a saved game keeps", vsk::groupedThousands(bound.most),
                        bound.what));
  return false;
}

// Fills a new land or air unit from the template (not yet in any list).
void fill(const cEffectCall& call, cJednostka& u, const sTemplate& t) {
  u.setName(call.name(0, saved_range::kUnitName));
  u.countryId = t.country->id;
  u.setType(t.type);
  u.level = t.level;
  u.strength = t.strength;
  if (t.withExperience) u.experience = t.experience;
  u.actionPoints = u.startingActionPoints = 0;
  u.availableInTurns = 0;
  u.shoreBombardmentEffect = 0;
  u.supplySourceX = u.supplySourceY = -1;
  u.commander = nullptr;
  u.setCommanderInRange(-1);
  u.inReserve = false;
  u.visibility = 6;
  if (auto* land = dynamic_cast<cJednostkaLadowa*>(&u)) {
    land->freezeTime = 0;
    land->aiOrder = ai_order::kNone;
    land->aiTargetX = land->aiTargetY = land->aiUltimateTargetX = land->aiUltimateTargetY = -1;
    land->transporter = nullptr;
  }
  u.setSupplyLevel(call.game.maximumSupplyOf(t.country->id));
  u.updateEffectiveness();
}

void intoPool(cGra& game, cJednostka* u) {
  u->inReserve = true;
  u->hexX = u->hexY = -1;
  game.reservePool.push_back(u);
}

void onMap(cGra& game, cJednostka* u, cHex& hex) {
  u->inReserve = false;
  u->setSupplySourceX(-1);
  u->setSupplySourceY(-1);
  u->setActionPoints(0);
  u->hexX = hex.x;
  u->hexY = hex.y;
  if (auto* land = dynamic_cast<cJednostkaLadowa*>(u))
    game.landUnits.push_back(land);
  else
    game.airUnits.push_back(static_cast<cJednostkaLotnicza*>(u));
  hex.setUnit(u);
}

// "Hex.AddLandUnit" and its experience variant.
void addLandUnit(const cEffectCall& call, bool experience) {
  int x = 0, y = 0;
  if (!call.integer(0, x) || !call.integer(1, y)) return;
  sTemplate t;
  if (!readTemplate(call, 2, 3, kUnitKindLand, experience, t)) return;
  cHex* hex = nullptr;
  if (x != -1 || y != -1) {
    hex = call.hex(0, 1);
    if (!hex || hex->unit || hex->isSea()) return;
  }
  if (!roomFor(call, kUnitKindLand)) return;
  auto* u = new cJednostkaLadowa();
  fill(call, *u, t);
  if (!hex) return intoPool(call.game, u);
  onMap(call.game, u, *hex);
  u->visibility = 0;
}

// "Hex.AddUnitAndPassControlOverHexIfEmpty": a land unit on a free land
// hex, which passes to the unit's country.
void addAndTakeHex(const cEffectCall& call) {
  cHex* hex = call.hex(0, 1);
  sTemplate t;
  if (!hex || !readTemplate(call, 2, 3, kUnitKindLand, false, t) || hex->unit) return;
  if (hex->isSea()) return call.fail(L"a land unit cannot stand on water");
  if (!roomFor(call, kUnitKindLand)) return;
  auto* u = new cJednostkaLadowa();
  fill(call, *u, t);
  u->visibility = 0;
  onMap(call.game, u, *hex);
  hex->setController(t.country->id);
}

// "Hex.AddAirUnit": on a free land hex, otherwise into the reserve pool.
void addAirUnit(const cEffectCall& call) {
  int x = 0, y = 0;
  sTemplate t;
  if (!call.integer(1, x) || !call.integer(2, y) || !readTemplate(call, 0, 3, kUnitKindAir, false, t)) return;
  cHex* hex = nullptr;
  if (x != -1 || y != -1) {
    hex = call.hex(1, 2);
    if (!hex) return;
    if (hex->unit || hex->isSea()) hex = nullptr;
  }
  if (!roomFor(call, kUnitKindAir)) return;
  auto* u = new cJednostkaLotnicza();
  fill(call, *u, t);
  if (!hex) return intoPool(call.game, u);
  onMap(call.game, u, *hex);
}

// "City.FirePartisans": up to 30 draws of a free hex near the city, held by
// the city's controller, never in the city's column or row.
void firePartisans(const cEffectCall& call) {
  int cx = 0, cy = 0;
  if (!call.integer(0, cx) || !call.integer(1, cy) || cx == -1 || cy == -1) return;
  cHex* cityHex = call.hex(0, 1);
  sTemplate t;
  if (!cityHex || !readTemplate(call, 2, 3, kUnitKindLand, false, t)) return;
  if (cityHex->controller == t.country->id || !roomFor(call, kUnitKindLand)) return;
  cMap& map = *call.game.map;
  for (int attempt = 0; attempt < 30; ++attempt) {
    const int x = vsk::randomInt(cx - 5, cx + 6);
    const int y = vsk::randomInt(cy - 5, cy + 6);
    if (!map.isInside(x, y) || x == cx || y == cy) continue;
    cHex* hex = map.getHex(x, y);
    if (hex->unit || hex->controller != cityHex->controller || hex->isSea() || vsk::hexDistance(x, y, cx, cy) > 5 ||
        !citiesInSameGroup(x, y, cx, cy))
      continue;
    auto* u = new cJednostkaLadowa();
    fill(call, *u, t);
    u->visibility = 0;
    onMap(call.game, u, *hex);
    hex->setController(t.country->id);
    return;
  }
}

// The country's maximum strength of a naval type.
int maximumShipStrength(cCountry& c, int type) {
  const auto rule = c.rules.find("MaximumStrengthOfNavalUnits/UnitType" + std::to_string(type));
  return rule ? rule->slot.getInt() : 0;
}

// Reads a naval type from p<index>; with `transport` only the two ships that
// carry land units.
bool readShipType(const cEffectCall& call, int index, bool transport, int& type) {
  if (!call.integer(index, type)) return false;
  if (transport ? (type == 44 || type == 45) : unitKindOfType(type) == kUnitKindNaval) return true;
  call.fail(vsk::format(transport ? "param%i(%i) is no transport ship type" : "param%i(%i) is no naval unit type",
                        index, type)
                .c_str());
  return false;
}

// Reads the optional 1-based special kind of p<index> into a ship's kind
// (none when absent or 0).
bool readSpecialKind(const cEffectCall& call, int index, int& kind) {
  kind = kNavalSpecialKindNone;
  if (!events_detail::isDefined(call.param(index))) return true;
  int special = 0;
  if (!call.integer(index, special)) return false;
  if (special == 0) return true;
  if (!navalSpecialKindKey(special - 1)) {
    call.fail(vsk::format("param%i(%i) is no special kind", index, special).c_str());
    return false;
  }
  kind = special - 1;
  return true;
}

// A new ship from the template, its ID drawn from the naval counter; in no
// list yet.
cJednostkaMorska* newShip(const cEffectCall& call, cCountry& c, int type, int hp, int specialKind, bool inReserve) {
  auto* ship = new cJednostkaMorska();
  ship->id = call.game.takeNextId(call.game.navalUnitIdCounter);
  ship->countryId = c.id;
  ship->setName(call.name(0, saved_range::kUnitName));
  ship->setType(type);
  ship->hp = ship->maxHp = hp;
  ship->carriedUnit = nullptr;
  ship->fleet = nullptr;
  ship->inReserve = inReserve;
  ship->shoreBombardmentDone = ship->airstrikeDone = ship->reconDone = false;
  ship->canBeRepaired = true;
  ship->commander = nullptr;
  ship->specialKind = specialKind;
  // The strength comes from the country's rules, which may hold any int.
  holdNewUnitValues(*ship);
  return ship;
}

// Whether ships of the country may appear at the node: a sea zone, or a
// port whose city hex the country controls.
bool nodeOpenTo(const cEffectCall& call, const sWezelGrafuMorz& node, int countryId) {
  if (node.isSeaZone()) return true;
  cMap* map = call.game.getMap();
  return map && map->isInside(node.mainX, node.mainY) && map->getHex(node.mainX, node.mainY)->controller == countryId;
}

// The node's ship counts are kept for the country the screen shows (none in
// a headless game).
void recountNode(const cEffectCall& call, sWezelGrafuMorz& node, int viewer) {
  if (call.game.getCountry(viewer)) node.calcNavalVisibilityFor(viewer, true);
}

// "Hex.AddNavalUnit": a ship at the country's maximum strength for its type
// into the naval reserve.
void addNavalUnit(const cEffectCall& call) {
  cCountry* c = call.country(0);
  int type = 0, special = 0;
  if (!c || !readShipType(call, 1, false, type) || !readSpecialKind(call, 2, special) || !roomFor(call, kUnitKindNaval))
    return;
  call.game.navalReservePool.push_back(newShip(call, *c, type, maximumShipStrength(*c, type), special, true));
}

// "SeaNode.AddNavalUnit": a ship at the node (optionally weaker than the
// maximum), joining a fleet of its country there; in a port held by another
// country it stays in the naval reserve.
void addNavalUnitAtNode(const cEffectCall& call) {
  sWezelGrafuMorz* node = call.node(0);
  cCountry* c = node ? call.country(1) : nullptr;
  int type = 0, special = 0;
  if (!c || !readShipType(call, 2, false, type)) return;
  int hp = maximumShipStrength(*c, type);
  if (call.effect.requireParam(3)) {
    int given = 0;
    if (!call.integer(3, given)) return;
    if (given < 1) return call.fail(vsk::format("param3(%i) is no strength", given).c_str());
    hp = std::min(hp, given);
  }
  special = kNavalSpecialKindNone;
  if (call.effect.requireParam(4) && !readSpecialKind(call, 4, special)) return;
  if (!roomFor(call, kUnitKindNaval)) return;
  auto* ship = newShip(call, *c, type, hp, special, true);
  call.game.navalReservePool.push_back(ship);
  if (node->isSeaZone())
    ship->assignToSeaNode(node->id);
  else if (nodeOpenTo(call, *node, c->id))
    ship->deployToSeaNode(node->id);
  recountNode(call, *node, call.game.seaGraph.viewingCountry());
}

enum class eEmbark { kAnyFleet, kWithDestination, kLanding };

// "SeaNode.AddLandUnit", "...WithDest" and "SeaNode.AddLandingLandUnit": a
// land unit aboard a new transport of type p1 at the node, in a fleet of its
// country there or a new one.
void addEmbarkedUnit(const cEffectCall& call, eEmbark how) {
  sWezelGrafuMorz* node = call.node(0);
  int transportType = 0, destination = -1, aiOrder = fleet_order::kNone;
  sTemplate t;
  if (!node || !readShipType(call, 1, true, transportType) || !readTemplate(call, 2, 3, kUnitKindLand, false, t))
    return;
  cHex* invasion = nullptr;
  if (how == eEmbark::kWithDestination) {
    if (!call.integer(6, destination) || !call.integer(7, aiOrder)) return;
    if (destination != -1 && !call.game.seaGraph.isValidId(destination))
      return call.fail(vsk::format("param6 = %i is no sea node", destination).c_str());
  } else if (how == eEmbark::kLanding) {
    invasion = call.hex(6, 7);
    if (!invasion) return;
  }
  const int viewer = how == eEmbark::kLanding ? [&] {
    cCountry* viewed = call.game.temp.getViewedHumanCountry(call.game.countries);
    return viewed ? viewed->id : 0;
  }() : call.game.seaGraph.viewingCountry();
  if (nodeOpenTo(call, *node, t.country->id) && roomFor(call, kUnitKindLand) && roomFor(call, kUnitKindNaval)) {
    auto* unit = new cJednostkaLadowa();
    fill(call, *unit, t);
    auto* ship = newShip(call, *t.country, transportType, maximumShipStrength(*t.country, transportType),
                         kNavalSpecialKindNone, false);
    call.game.addNavalUnit(ship);

    cFleet* fleet = nullptr;
    for (cFleet* f : call.game.fleets) {
      if (f->countryId != t.country->id || f->seaNodeId != node->id) continue;
      if (how == eEmbark::kAnyFleet ||
          (how == eEmbark::kLanding && f->aiOrder == fleet_order::kInvasion && f->aiInvasionX == invasion->x &&
           f->aiInvasionY == invasion->y)) {
        fleet = f;
        break;
      }
    }
    if (!fleet) {
      fleet = new cFleet();
      fleet->id = call.game.takeNextId(call.game.fleetIdCounter);
      fleet->countryId = t.country->id;
      fleet->seaNodeId = node->id;
      fleet->formation = cFleet::kRegular;
      fleet->hasMoved = false;
      fleet->name = vsk::format(textBase().getText("new_transporter_fleet_#%i"), fleet->id)
                        .substr(0, cFleet::kMaxNameLength);
      if (how == eEmbark::kWithDestination) {
        fleet->aiDestinationNode = destination;
        fleet->aiOrder = aiOrder;
      } else if (how == eEmbark::kLanding) {
        fleet->aiOrder = fleet_order::kInvasion;
        fleet->aiInvasionX = invasion->x;
        fleet->aiInvasionY = invasion->y;
        fleet->aiDestinationNode = call.game.seaGraph.isValidId(invasion->seaNodeId) ? invasion->seaNodeId : -1;
        if (fleet->aiDestinationNode == -1)
          vsk::logFormat(
              L"Nieprawid\u0142owy event SeaNode.AddLandingLandUnit: chce inwazji na hex %d, %d ktory jest srodladowy",
              invasion->x, invasion->y);
      }
      call.game.fleets.push_back(fleet);
    }
    fleet->addUnit(ship);

    unit->hexX = unit->hexY = -1;
    unit->transporter = ship;
    unit->transporterId = ship->id;
    ship->carriedUnit = unit;
    if (transportType == 44)
      call.game.landUnitsOnCargoShips.push_back(unit);
    else
      call.game.landUnitsOnAmphibiousShips.push_back(unit);
  }
  recountNode(call, *node, viewer);
}

float ruleValue(cCountry& c, const char* key) {
  const auto rule = c.rules.find(key);
  if (!rule) return 0;
  return rule->type == 1 ? rule->slot.getFloat() : static_cast<float>(rule->slot.getInt());
}

// "Hex.AddMulberry": an artificial harbour on a free land hex with the
// coastal landing flag; anywhere else the country gets half its cost back.
void addMulberry(const cEffectCall& call) {
  cCountry* c = call.country(0);
  cHex* hex = c ? call.hex(1, 2) : nullptr;
  if (!hex) return;
  if (!roomFor(call, kUnitKindLand)) return;
  if (hex->unit || hex->isSea() || !hex->coastal) {
    c->addProductionPoints(ruleValue(*c, "Mulberry/CostOfInstallingMulberry") * 0.5f);
    return;
  }
  auto* harbour = new cMulberry();
  harbour->countryId = c->id;
  harbour->setName(call.name(0, saved_range::kUnitName));
  harbour->setType(60);
  harbour->hexX = hex->x;
  harbour->hexY = hex->y;
  harbour->setStrength(100);
  const int months = vsk::truncateToInt(ruleValue(*c, "Mulberry/MonthsRunning"));
  harbour->remainingMonths = saved_range::kMulberryMonthsLeft.heldInt(months);
  if (harbour->remainingMonths != months)
    call.warn(vsk::format(L"makes a harbour of %d months (Mulberry/MonthsRunning), outside %lld..%lld; %d used", months,
                          saved_range::kMulberryMonthsLeft.lowest(), saved_range::kMulberryMonthsLeft.highest(),
                          harbour->remainingMonths));
  harbour->commander = nullptr;
  harbour->setSupplyLevel(call.game.maximumSupplyOf(c->id));
  harbour->updateEffectiveness();
  harbour->setSupplySourceX(-1);
  harbour->setSupplySourceY(-1);
  harbour->setActionPoints(0);
  harbour->resetActionPoints();
  call.game.landUnits.push_back(harbour);
  hex->setUnit(harbour);
  vsk::logFormat("Mulberry  \"%s\" created at (%d, %d) for country %s", harbour->name, hex->x, hex->y,
                           c->getLocalizedName());
}

}  // namespace

bool runAddUnitEffect(int index, const cEffectCall& call) {
  switch (index) {
    case kHex_AddLandUnit: addLandUnit(call, false); break;
    case kHex_AddLandUnitWithExp: addLandUnit(call, true); break;
    case kHex_AddUnitAndPassControlOverHexIfEmpty:
    case kHex_AddLandUnitAndPassControlOverHexIfEmpty: addAndTakeHex(call); break;
    case kHex_AddAirUnit: addAirUnit(call); break;
    case kCity_FirePartisans: firePartisans(call); break;
    case kHex_AddNavalUnit: addNavalUnit(call); break;
    case kHex_AddMulberry: addMulberry(call); break;
    case kSeaNode_AddNavalUnit: addNavalUnitAtNode(call); break;
    case kSeaNode_AddLandUnit: addEmbarkedUnit(call, eEmbark::kAnyFleet); break;
    case kSeaNode_AddLandUnitWithDest: addEmbarkedUnit(call, eEmbark::kWithDestination); break;
    case kSeaNode_AddLandingLandUnit: addEmbarkedUnit(call, eEmbark::kLanding); break;
    default: return false;
  }
  return true;
}

}  // namespace effects
