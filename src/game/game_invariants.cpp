// The invariants of a whole game: the world's (map, countries, relations,
// cities, commanders, sea graph), then every unit, fleet and convoy reference.
// The loader runs the check after the files are read and again once afterLoad
// has placed the units and built the tables; the damaged-input tests run it
// after every load they accept.
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"
#include "core/text.h"
#include "game/gra.h"
#include "game/save/saved_game_ranges.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/saved_unit_ranges.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/invariants.h"
#include "world/map.h"

namespace {

// Collects rule breaks as messages in the caller's vector and remembers in ok whether one was
// found. It holds only a reference, so the vector must outlive it. Nothing here stops at the first
// break: checks call add and go on, so one pass can report many.
class Problems {
 public:
  explicit Problems(std::vector<std::wstring>& out) : out_(out) {}
  // Each call appends one message and clears ok; no check sets ok back to true, so one break
  // anywhere makes the whole result false.
  template <class... A>
  void add(const char* fmt, const A&... a) {
    out_.push_back(vsk::format(fmt, a...));
    ok = false;
  }
  bool ok = true;

 private:
  std::vector<std::wstring>& out_;
};

// The rules common to land, air and naval units. Country IDs count from 1, so with 5 countries 1
// and 5 pass while 0 and 6 are reported. It reads nothing through the commander pointer.
template <class Unit>
void checkUnit(Problems& p, const cGra& g, const char* file, const Unit& u, int kind,
               const std::unordered_set<const cCommander*>& commanders) {
  const int countries = static_cast<int>(g.countries.size());
  if (u.countryId < 1 || u.countryId > countries)
    p.add("%hs: unit %d (%s): the country is %d, outside 1..%d", file, u.id, u.name, u.countryId, countries);
  if (unitKindOfType(u.type) != kind) p.add("%hs: unit %d (%s): type %d is not of this file's kind", file, u.id, u.name, u.type);
  // A null commander is allowed. Any other pointer is only looked up by address in the set, so one
  // that belongs to no commander of the game is reported without being dereferenced.
  if (u.commander && !commanders.count(u.commander))
    p.add("%hs: unit %d (%s): its commander is not in commanders.csv", file, u.id, u.name);
}

// A unit on the map: inside it, on land and linked from its hex.
void checkPlacement(Problems& p, const cMap* map, const char* file, const cJednostka& u) {
  // Only -1 in both coordinates means standing nowhere. A unit at (-1, 5) goes on and is reported
  // as outside the map.
  if (u.inReserve || (u.hexX == -1 && u.hexY == -1) || !map) return;
  if (!map->isInside(u.hexX, u.hexY)) {
    p.add("%hs: unit %d (%s): the hex (%d, %d) is outside the %dx%d map", file, u.id, u.name, u.hexX, u.hexY,
          map->width, map->height);
    // The hex may be fetched only once the coordinates are known to be inside, so the remaining
    // rules are skipped here.
    return;
  }
  const cHex* hex = map->getHex(u.hexX, u.hexY);
  if (!hex->isLand()) p.add("%hs: unit %d (%s): the hex (%d, %d) is a sea hex", file, u.id, u.name, u.hexX, u.hexY);
  // The link must hold in both directions. A hex has a single unit pointer, so when two units
  // claim the same hex at least one of them is reported here. checkHexUnits tests the opposite
  // direction.
  if (hex->unit != &u)
    p.add("%hs: unit %d (%s): the hex (%d, %d) does not hold it", file, u.id, u.name, u.hexX, u.hexY);
}

// A value of a unit within lo..hi.
void checkRange(Problems& p, const char* file, const cUnit& u, const char* field, long long value, long long lo,
                long long hi) {
  // Both ends are allowed values. The parameters are long long so that an int value and its limits
  // are compared without narrowing.
  if (value < lo || value > hi)
    p.add("%hs: unit %d (%s): %hs is %lld, outside %lld..%lld", file, u.id, u.name, field, value, lo, hi);
}

// Takes the field's name and both limits from the saved range, so the message and the test cannot
// disagree about them.
void checkRange(Problems& p, const char* file, const cUnit& u, const sSavedRange& range, long long value) {
  checkRange(p, file, u, range.field, value, range.lowest(), range.highest());
}

void checkEffect(Problems& p, const char* file, const cUnit& u, const char* field, float value) {
  // The finite test is needed by itself: every comparison with NaN is false, so the size test
  // alone would let NaN through. The limit applies to both signs.
  if (!std::isfinite(value) || std::fabs(value) > unit_limits::kMaxEffect)
    p.add("%hs: unit %d (%s): %hs is %g, not a number within +-%g", file, u.id, u.name, field,
          static_cast<double>(value), static_cast<double>(unit_limits::kMaxEffect));
}

// The values every land or air unit holds within their ranges.
void checkValues(Problems& p, const char* file, const cJednostka& u) {
  using namespace unit_limits;
  checkRange(p, file, u, saved_range::kUnitId, u.id);
  checkRange(p, file, u, saved_range::kUnitLevel, u.level);
  checkRange(p, file, u, saved_range::kUnitStrength, u.strength);
  checkRange(p, file, u, saved_range::kUnitActionPoints, u.actionPoints);
  checkRange(p, file, u, saved_range::kUnitStartingActionPoints, u.startingActionPoints);
  checkRange(p, file, u, saved_range::kUnitExperience, u.experience);
  checkRange(p, file, u, saved_range::kUnitSupplyLevel, u.supplyLevel);
  checkRange(p, file, u, saved_range::kUnitEffectiveness, u.effectiveness);
  checkRange(p, file, u, saved_range::kUnitAvailableInTurns, u.availableInTurns);
  checkRange(p, file, u, saved_range::kUnitTurnsWithoutSupply, u.turnsWithoutSupply);
  checkRange(p, file, u, saved_range::kUnitVisibility, u.visibility);
  checkRange(p, file, u, saved_range::kUnitReservePosition, u.reservePosition);
  checkRange(p, file, u, saved_range::kUnitCommanderInRange, u.commanderInRangeId);
  checkEffect(p, file, u, "Shore bombardment effect", u.shoreBombardmentEffect);
  checkEffect(p, file, u, "Air strike effect", u.airStrikeEffect);
  // Air units also come through here; for them the cast gives null and the land-only fields are
  // skipped.
  if (const auto* land = dynamic_cast<const cJednostkaLadowa*>(&u)) {
    checkRange(p, file, u, saved_range::kUnitFreezeTime, land->freezeTime);
    checkRange(p, file, u, saved_range::kUnitTurnsSinceParadrop, land->turnsSinceParadrop);
    checkRange(p, file, u, saved_range::kUnitTrenchBonus, land->trenchBonusMultiplier);
    checkRange(p, file, u, saved_range::kUnitEventsEffect, land->eventsEffect);
    checkRange(p, file, u, saved_range::kLandUnitAiOrder, land->aiOrder);
  }
  if (const auto* harbour = dynamic_cast<const cMulberry*>(&u))
    checkRange(p, file, u, saved_range::kMulberryMonthsLeft, harbour->remainingMonths);
}

// IDs unique within one kind: the second holder of an ID is named.
class IdSet {
 public:
  IdSet(Problems& p, const char* file, const char* what) : p_(p), file_(file), what_(what) {}
  void see(int id, const std::wstring& name) {
    // The insert fails when the ID is already present, so the first holder passes and every later
    // one is reported. IDs 7, 7, 7 give two messages.
    if (!seen_.insert(id).second) p_.add("%hs: %hs %d (%s): the ID is used twice", file_, what_, id, name);
  }

 private:
  Problems& p_;
  // Both texts are kept as bare pointers, not copied; the callers pass string literals, which last
  // long enough.
  const char* file_;
  const char* what_;
  std::unordered_set<int> seen_;
};

using tCommanders = std::unordered_set<const cCommander*>;
using tUnitsOnMap = std::unordered_set<const cUnit*>;

// Land units: on the map, in the reserve, or aboard a ship (which carries
// them). Those not aboard go into `onMap`.
void checkLandUnits(Problems& p, const cGra& g, const tCommanders& commanders, IdSet& ids, tUnitsOnMap& onMap) {
  for (const cJednostkaLadowa* u : g.landUnits) {
    checkUnit(p, g, "land_units.csv", *u, kUnitKindLand, commanders);
    checkValues(p, "land_units.csv", *u);
    ids.see(u->id, u->name);
    // A unit with a transporter is carried by the ship rather than linked from a hex, so the hex
    // rules are not applied to it.
    if (!u->transporter) checkPlacement(p, g.map, "land_units.csv", *u);
    // Every unit of this list is recorded, whatever the checks above found. checkHexUnits can then
    // tell a known unit at the wrong place from a pointer to no listed unit.
    onMap.insert(u);
  }
  // The naval units by address, so that a transporter pointer can be looked up before anything is
  // read through it.
  const std::unordered_set<const cJednostkaMorska*> ships(g.navalUnits.begin(), g.navalUnits.end());
  for (const auto* list : {&g.landUnitsOnCargoShips, &g.landUnitsOnAmphibiousShips})
    for (const cJednostkaLadowa* u : *list) {
      checkUnit(p, g, "land_units.csv", *u, kUnitKindLand, commanders);
      checkValues(p, "land_units.csv", *u);
      // The same ID set serves the units ashore, those aboard and the pooled ones, so a land
      // unit's ID must be unique across all of them.
      ids.see(u->id, u->name);
      // The order of the tests matters: the pointer must be non-null and belong to a listed ship
      // before carriedUnit is read through it. The last test wants the ship to point back at this
      // very unit.
      if (!u->transporter || !ships.count(u->transporter) || u->transporter->carriedUnit != u)
        p.add("land_units.csv: unit %d (%s): transporter %d does not carry it", u->id, u->name, u->transporterId);
    }
}

void checkAirUnits(Problems& p, const cGra& g, const tCommanders& commanders, IdSet& ids, tUnitsOnMap& onMap) {
  for (const cJednostkaLotnicza* u : g.airUnits) {
    checkUnit(p, g, "air_units.csv", *u, kUnitKindAir, commanders);
    checkValues(p, "air_units.csv", *u);
    ids.see(u->id, u->name);
    checkPlacement(p, g.map, "air_units.csv", *u);
    // Must happen before checkHexUnits runs, or a hex holding an aircraft would be reported as
    // holding an unknown unit.
    onMap.insert(u);
  }
}

// The reserve pool holds land and air units; the kind tells them apart.
void checkReservePool(Problems& p, const cGra& g, const tCommanders& commanders, IdSet& landIds, IdSet& airIds) {
  // Pooled units get no placement check and are not added to the units on the map, so a hex that
  // still points at one of them is reported by checkHexUnits.
  for (const cJednostka* u : g.reservePool) {
    const bool land = u->isLand();
    const char* file = land ? "land_units.csv" : "air_units.csv";
    checkUnit(p, g, file, *u, land ? kUnitKindLand : kUnitKindAir, commanders);
    checkValues(p, file, *u);
    (land ? landIds : airIds).see(u->id, u->name);
  }
}

// Every hex's unit is a unit of the game standing there.
void checkHexUnits(Problems& p, const cMap* map, const tUnitsOnMap& onMap) {
  if (!map) return;
  for (int y = 0; y < map->height; ++y)
    for (int x = 0; x < map->width; ++x) {
      const cUnit* u = map->getHex(x, y)->unit;
      if (!u) continue;
      // Membership comes first because the unit's fields are read only for a pointer found in the
      // lists. For an unknown pointer the message therefore gives the hex and nothing about the
      // unit.
      if (!onMap.count(u))
        p.add("map: hex (%d, %d) holds a unit that is in no unit list", x, y);
      else if (u->hexX != x || u->hexY != y)
        p.add("map: hex (%d, %d) holds unit %d (%s), which stands at (%d, %d)", x, y, u->id, u->name, u->hexX, u->hexY);
    }
}

// The fleets of the game, by pointer and by ID, their IDs checked. Before
// afterLoad links them a ship names its fleet by ID only; afterwards by
// pointer, and the fleet lists it. `shipsOf` counts the ships that name a
// fleet by ID only.
struct sFleetIndex {
  std::unordered_set<const cFleet*> fleets;
  std::unordered_map<int, const cFleet*> byId;
  // Filled by checkShip and read by checkFleets, so all ships must have been checked before the
  // fleets are.
  std::unordered_map<const cFleet*, int> shipsOf;
};

sFleetIndex indexFleets(Problems& p, const cGra& g) {
  sFleetIndex index;
  index.fleets.insert(g.fleets.begin(), g.fleets.end());
  IdSet fleetIds(p, "fleets.csv", "fleet");
  for (const cFleet* f : g.fleets) {
    fleetIds.see(f->id, f->name);
    // With a repeated ID emplace keeps the first fleet. Ships that name their fleet by that ID are
    // then all counted for the first one, and the IdSet has already reported the second.
    index.byId.emplace(f->id, f);
  }
  return index;
}

// A ship's values, and its fleet: none in the reserve, otherwise one of the
// game's fleets of its own country.
void checkShip(Problems& p, const cGra& g, const tCommanders& commanders, IdSet& ids, sFleetIndex& fleets,
               const cJednostkaMorska* s, bool pooled) {
  checkUnit(p, g, "naval_units.csv", *s, kUnitKindNaval, commanders);
  ids.see(s->id, s->name);
  namespace r = saved_range;
  checkRange(p, "naval_units.csv", *s, r::kUnitId, s->id);
  checkRange(p, "naval_units.csv", *s, r::kShipMaxHp, s->maxHp);
  // The upper limit is the ship's own maximum, not a fixed one: with maxHp 10, an hp of 11 is
  // reported even if another ship may have it.
  checkRange(p, "naval_units.csv", *s, r::kShipHp.field, s->hp, r::kShipHp.lowest(), s->maxHp);
  checkRange(p, "naval_units.csv", *s, r::kUnitExperience, s->experience);
  checkRange(p, "naval_units.csv", *s, r::kUnitAvailableInTurns, s->availableInTurns);
  // The file gives the kind plus 1 (0 none).
  checkRange(p, "naval_units.csv", *s, r::kShipSpecialKind,
             s->specialKind == kNavalSpecialKindNone ? 0 : static_cast<long long>(s->specialKind) + 1);
  checkRange(p, "naval_units.csv", *s, r::kShipLastTurnInPort, s->lastTurnInPort);
  // The ship's side of the link that checkLandUnits tests from the cargo. A land unit names one
  // transporter, so if two ships carry the same unit at least one of them is reported.
  if (s->carriedUnit && s->carriedUnit->transporter != s)
    p.add("naval_units.csv: unit %d (%s): the land unit it carries names another transporter", s->id, s->name);
  // Either sign of being in the reserve is enough. The early return also keeps such a ship out of
  // shipsOf, so it cannot make an otherwise empty fleet look manned.
  if (pooled || s->inReserve) {
    if (s->fleet) p.add("naval_units.csv: unit %d (%s): in the reserve, yet in fleet %d", s->id, s->name, s->fleet->id);
    return;
  }
  const cFleet* f = s->fleet;
  // The pointer must be one of the game's fleets before its country is read below.
  if (f && !fleets.fleets.count(f)) {
    p.add("naval_units.csv: unit %d (%s): its fleet is not in fleets.csv", s->id, s->name);
    return;
  }
  // Not linked yet, so the fleet is found through the ID. Only these ships are counted in shipsOf;
  // linked ones are counted through the fleet's own list, and no ship counts twice.
  if (!f) {
    const auto it = fleets.byId.find(s->fleetId);
    if (it == fleets.byId.end()) {
      p.add("naval_units.csv: unit %d (%s): fleet %d is not in fleets.csv", s->id, s->name, s->fleetId);
      return;
    }
    f = it->second;
    ++fleets.shipsOf[f];
  }
  // Reached with a fleet found by pointer or by ID, so the country rule holds both before and
  // after linking.
  if (f->countryId != s->countryId)
    p.add("naval_units.csv: unit %d (%s): a ship of country %d in fleet %d (%s) of country %d", s->id, s->name,
          s->countryId, f->id, f->name, f->countryId);
}

// Each fleet's values, and its ships: ships of the game that name it, none in
// two fleets, at least one, at a sea node.
void checkFleets(Problems& p, const cGra& g, sFleetIndex& index) {
  const int countryCount = static_cast<int>(g.countries.size());
  // Built from the naval units only, without the reserve pool, so a pooled ship listed in a fleet
  // is reported as not belonging to it.
  const std::unordered_set<const cJednostkaMorska*> ships(g.navalUnits.begin(), g.navalUnits.end());
  std::unordered_set<const cJednostkaMorska*> inAFleet;
  // Position of the fleet in the list, used to pick its entry from loadedFleetLines. The line
  // number is shown only when both lists have the same length; otherwise the text stays empty.
  std::size_t n = 0;
  for (const cFleet* f : g.fleets) {
    // Right after the files are read, the fleet's line of fleets.csv.
    const std::string fleetLine =
        g.loadedFleetLines.size() == g.fleets.size() ? " line " + std::to_string(g.loadedFleetLines[n]) : std::string();
    ++n;
    if (f->countryId < 1 || f->countryId > countryCount)
      p.add("fleets.csv: fleet %d (%s): the country is %d, outside 1..%d", f->id, f->name, f->countryId, countryCount);
    namespace r = saved_range;
    if (!r::kFleetId.holds(f->id))
      p.add("fleets.csv: fleet %d (%s): the ID is outside %lld..%lld", f->id, f->name, r::kFleetId.lowest(),
            r::kFleetId.highest());
    const auto ranged = [&](const sSavedRange& range, int v) {
      if (!range.holds(v))
        p.add("fleets.csv: fleet %d (%s): %hs is %d, outside %lld..%lld", f->id, f->name, range.field, v,
              range.lowest(), range.highest());
    };
    ranged(r::kFleetFormation, f->formation);
    ranged(r::kFleetOrder, f->aiOrder);
    // -1 stands for no node and is judged further down, together with the ship count. With an
    // empty sea graph there is nothing to test the node against.
    if (f->seaNodeId != -1 && g.seaGraph.size() > 0 && !g.seaGraph.isValidId(f->seaNodeId))
      p.add("fleets.csv: fleet %d (%s): sea node %d does not exist", f->id, f->name, f->seaNodeId);
    for (const cJednostkaMorska* s : f->units) {
      // The lookup comes before s->fleet is read. A ship points at one fleet, so if two fleets
      // list it, it fails here in the one it does not point at.
      if (!ships.count(s) || s->fleet != f)
        p.add("fleets.csv: fleet %d (%s): a ship in it is not a ship of the fleet", f->id, f->name);
      else if (!inAFleet.insert(s).second)
        p.add("fleets.csv: fleet %d (%s): ship %d (%s) is in two fleets", f->id, f->name, s->id, s->name);
    }
    // Adds the linked ships and those known by ID only. Three ships count as 0 + 3 before linking
    // and as 3 + 0 after it, so the same rule serves both stages. The index is not const because
    // operator[] inserts a zero for a fleet that no ship named.
    const int count = static_cast<int>(f->units.size()) + index.shipsOf[f];
    if (count == 0)
      p.add("fleets.csv: fleet %d (%s): it holds no ship", f->id, f->name);
    else if (f->seaNodeId == -1)
      p.add("fleets.csv%s: fleet %d (%s): it holds ships at no sea node (-1)", fleetLine, f->id, f->name);
  }
}

// Convoys run between two cities of the game.
void checkConvoys(Problems& p, const cGra& g) {
  if (!g.convoys) return;
  const int countryCount = static_cast<int>(g.countries.size());
  const std::unordered_set<const cCity*> citySet(g.cities.begin(), g.cities.end());
  IdSet convoyIds(p, "convoys.csv", "convoy");
  // Country IDs start at 1, hence the loop bounds. The convoy ID set lies outside the loop, so an
  // ID may not be repeated even between two countries.
  for (int c = 1; c <= countryCount; ++c)
    for (const cKonwoj* k : g.convoys->getConvoys(c)) {
      namespace r = saved_range;
      convoyIds.see(k->id, L"");
      if (!r::kConvoyId.holds(k->id))
        p.add("convoys.csv: convoy %d: the ID is outside %lld..%lld", k->id, r::kConvoyId.lowest(),
              r::kConvoyId.highest());
      // The convoy's own owner must agree with the country whose list it was found in.
      if (k->countryId != c) p.add("convoys.csv: convoy %d: kept for country %d, owned by %d", k->id, c, k->countryId);
      // The city pointers are only compared by address, never followed. The same-port rule is
      // tried only when both are cities of the game, so two null ports give one message, not two.
      if (!k->from || !k->to || !citySet.count(k->from) || !citySet.count(k->to))
        p.add("convoys.csv: convoy %d: a port city is not a city of the game", k->id);
      else if (k->from == k->to)
        p.add("convoys.csv: convoy %d: it leaves from and goes to the same port", k->id);
      if (!r::kConvoyType.holds(k->type))
        p.add("convoys.csv: convoy %d: type %d, outside %lld..%lld", k->id, k->type, r::kConvoyType.lowest(),
              r::kConvoyType.highest());
      if (!r::kConvoyValue.holds(k->value))
        p.add("convoys.csv: convoy %d: value %d, outside %lld..%lld", k->id, k->value, r::kConvoyValue.lowest(),
              r::kConvoyValue.highest());
    }
}

// The events' flags within the range flags.txt takes.
void checkFlags(Problems& p, const cGra& g) {
  const sSavedRange& range = saved_range::kEventFlagValue;
  // The flag's index in the vector, counted from 0, is what the message prints.
  for (std::size_t i = 0; i < g.eventFlags.size(); ++i)
    if (!range.holds(g.eventFlags[i]))
      p.add("flags.txt: flag %d: %hs is %d, outside %lld..%lld", static_cast<int>(i), range.field, g.eventFlags[i],
            range.lowest(), range.highest());
}

// The turn and the calendar within what Info.ini takes.
void checkInfo(Problems& p, const cGra& g) {
  namespace r = saved_range;
  const auto ranged = [&](const sSavedRange& range, int v) {
    if (!range.holds(v)) p.add("Info.ini: %hs is %d, outside %lld..%lld", range.field, v, range.lowest(), range.highest());
  };
  ranged(r::kInfoTurn, g.turnCounter);
  ranged(r::kInfoYear, g.date.year());
  ranged(r::kInfoMonth, g.date.month());
}

}  // namespace

// Returns true when no rule is broken. Messages are appended and the vector is not cleared, so a
// caller that wants only this run's problems must pass an empty one. The game itself is not
// changed.
bool cGra::checkInvariants(std::vector<std::wstring>& problems) const {
  sWorldView world;
  world.map = map;
  world.countries = &countries;
  // An empty relations table is passed as null, and so is an empty sea graph below; the other
  // parts are passed as they are.
  world.relations = relations.count() > 0 ? &relations : nullptr;
  world.cities = &cities;
  world.commanders = &commanders;
  world.seaGraph = seaGraph.size() > 0 ? &seaGraph : nullptr;
  Problems p(problems);
  // Assigned before the checks of this file run. Done after them, it would overwrite a false that
  // they had set.
  p.ok = vsk::checkWorldInvariants(world, problems);

  const tCommanders commanderSet(commanders.begin(), commanders.end());
  tUnitsOnMap onMap;
  // Land and air units have separate sets, so land unit 5 and air unit 5 may both exist. Each set
  // is shared with the reserve pool, where an ID of the same kind may not be repeated.
  IdSet landIds(p, "land_units.csv", "unit"), airIds(p, "air_units.csv", "unit");
  checkLandUnits(p, *this, commanderSet, landIds, onMap);
  checkAirUnits(p, *this, commanderSet, airIds, onMap);
  checkReservePool(p, *this, commanderSet, landIds, airIds);
  // Needs onMap complete, so it follows both the land and the air check.
  checkHexUnits(p, map, onMap);

  // The index must exist before the ships are checked, since they look up their fleets in it, and
  // checkFleets comes last because it uses the counts they leave behind.
  sFleetIndex fleetIndex = indexFleets(p, *this);
  IdSet shipIds(p, "naval_units.csv", "unit");
  for (const cJednostkaMorska* s : navalUnits) checkShip(p, *this, commanderSet, shipIds, fleetIndex, s, false);
  // Uses the same ID set as the ships in service, so a pooled ship may not repeat the ID of one of
  // them.
  for (const cJednostkaMorska* s : navalReservePool) checkShip(p, *this, commanderSet, shipIds, fleetIndex, s, true);
  checkFleets(p, *this, fleetIndex);

  checkConvoys(p, *this);
  checkFlags(p, *this);
  checkInfo(p, *this);
  return p.ok;
}

// Returns quietly when the game is consistent; otherwise it logs the problems and ends in
// fatalError. The stage text goes into that message to tell which of the checks failed.
void cGra::enforceInvariants(const char* stage) const {
  std::vector<std::wstring> problems;
  if (checkInvariants(problems)) return;
  // The first of them in the log, then their count: a file of a million
  // broken records writes a few lines.
  constexpr std::size_t kLogged = 20;
  // With 25 problems, 20 are logged and the line after the loop reports 5 more; with exactly 20
  // that line is not written.
  for (std::size_t i = 0; i < problems.size() && i < kLogged; ++i) vsk::logLine(L"ERROR: " + problems[i]);
  if (problems.size() > kLogged)
    vsk::logFormat("ERROR: ... and %hs more broken rules",
                             vsk::groupedThousands(static_cast<long long>(problems.size() - kLogged)));
  // front() needs at least one message. Problems::add stores one whenever it clears ok, and
  // checkWorldInvariants has to do the same whenever it returns false.
  vsk::fatalError(vsk::format("ERROR: the game in %s is inconsistent %hs: %s%hs", vsk::escapedText(gameFolder), stage,
                              problems.front(), problems.size() > 1 ? " (and more; see the log)" : ""),
                  1);
}
