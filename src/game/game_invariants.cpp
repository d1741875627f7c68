// The invariants of a whole game: the world's (map, countries, relations,
// cities, commanders, sea graph), then every unit, fleet and convoy reference.
// The loader runs the check after the files are read and again once afterLoad
// has placed the units and built the tables; the damaged-input tests run it
// after every load they accept.
#include <string>
#include <unordered_set>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "game/gra.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/city.h"
#include "world/invariants.h"
#include "world/map.h"

namespace {

class Problems {
 public:
  explicit Problems(std::vector<std::wstring>& out) : out_(out) {}
  template <class... A>
  void add(const char* fmt, const A&... a) {
    out_.push_back(vsk::format(fmt, a...));
    ok = false;
  }
  bool ok = true;

 private:
  std::vector<std::wstring>& out_;
};

template <class Unit>
void checkUnit(Problems& p, const cGra& g, const char* file, const Unit& u, int kind,
               const std::unordered_set<const cCommander*>& commanders) {
  const int countries = static_cast<int>(g.countries.size());
  if (u.countryId < 1 || u.countryId > countries)
    p.add("%hs: unit %d (%s): the country is %d, outside 1..%d", file, u.id, u.name, u.countryId, countries);
  if (unitKindOfType(u.type) != kind) p.add("%hs: unit %d (%s): type %d is not of this file's kind", file, u.id, u.name, u.type);
  if (u.commander && !commanders.count(u.commander))
    p.add("%hs: unit %d (%s): its commander is not in commanders.csv", file, u.id, u.name);
}

// A unit on the map: inside it and linked from its hex.
void checkPlacement(Problems& p, const cMap* map, const char* file, const cJednostka& u) {
  if (u.inReserve || (u.hexX == -1 && u.hexY == -1) || !map) return;
  if (!map->isInside(u.hexX, u.hexY)) {
    p.add("%hs: unit %d (%s): the hex (%d, %d) is outside the %dx%d map", file, u.id, u.name, u.hexX, u.hexY,
          map->width, map->height);
    return;
  }
  if (map->getHex(u.hexX, u.hexY)->unit != &u)
    p.add("%hs: unit %d (%s): the hex (%d, %d) does not hold it", file, u.id, u.name, u.hexX, u.hexY);
}

}  // namespace

bool cGra::checkInvariants(std::vector<std::wstring>& problems) const {
  sWorldView world;
  world.map = map;
  world.countries = &countries;
  world.relations = relations.count() > 0 ? &relations : nullptr;
  world.cities = &cities;
  world.commanders = &commanders;
  world.seaGraph = seaGraph.size() > 0 ? &seaGraph : nullptr;
  Problems p(problems);
  p.ok = vsk::checkWorldInvariants(world, problems);

  const int countryCount = static_cast<int>(countries.size());
  const std::unordered_set<const cCommander*> commanderSet(commanders.begin(), commanders.end());
  std::unordered_set<const cUnit*> onMap;

  // Land units: on the map, in the reserve, or aboard a ship.
  for (const cJednostkaLadowa* u : landUnits) {
    checkUnit(p, *this, "land_units.csv", *u, kUnitKindLand, commanderSet);
    if (!u->transporter) checkPlacement(p, map, "land_units.csv", *u);
    onMap.insert(u);
  }
  const std::unordered_set<const cJednostkaMorska*> ships(navalUnits.begin(), navalUnits.end());
  for (const auto* list : {&landUnitsOnCargoShips, &landUnitsOnAmphibiousShips})
    for (const cJednostkaLadowa* u : *list) {
      checkUnit(p, *this, "land_units.csv", *u, kUnitKindLand, commanderSet);
      if (!u->transporter || !ships.count(u->transporter) || u->transporter->carriedUnit != u)
        p.add("land_units.csv: unit %d (%s): transporter %d does not carry it", u->id, u->name, u->transporterId);
    }

  for (const cJednostkaLotnicza* u : airUnits) {
    checkUnit(p, *this, "air_units.csv", *u, kUnitKindAir, commanderSet);
    checkPlacement(p, map, "air_units.csv", *u);
    onMap.insert(u);
  }

  // The reserve pool holds land and air units; the kind tells them apart.
  for (const cJednostka* u : reservePool) {
    const bool land = u->isLand();
    const char* file = land ? "land_units.csv" : "air_units.csv";
    checkUnit(p, *this, file, *u, land ? kUnitKindLand : kUnitKindAir, commanderSet);
  }

  // Every hex's unit is a unit of the game standing there.
  if (map) {
    for (int y = 0; y < map->height; ++y)
      for (int x = 0; x < map->width; ++x) {
        const cUnit* u = map->getHex(x, y)->unit;
        if (!u) continue;
        if (!onMap.count(u))
          p.add("map: hex (%d, %d) holds a unit that is in no unit list", x, y);
        else if (u->hexX != x || u->hexY != y)
          p.add("map: hex (%d, %d) holds unit %d (%s), which stands at (%d, %d)", x, y, u->id, u->name, u->hexX, u->hexY);
      }
  }

  // Ships and fleets.
  const std::unordered_set<const cFleet*> fleetSet(fleets.begin(), fleets.end());
  const auto checkShip = [&](const cJednostkaMorska* s) {
    checkUnit(p, *this, "naval_units.csv", *s, kUnitKindNaval, commanderSet);
    if (s->fleet && !fleetSet.count(s->fleet))
      p.add("naval_units.csv: unit %d (%s): its fleet is not in fleets.csv", s->id, s->name);
    if (s->carriedUnit && s->carriedUnit->transporter != s)
      p.add("naval_units.csv: unit %d (%s): the land unit it carries names another transporter", s->id, s->name);
  };
  for (const cJednostkaMorska* s : navalUnits) checkShip(s);
  for (const cJednostkaMorska* s : navalReservePool) checkShip(s);

  for (const cFleet* f : fleets) {
    if (f->countryId < 1 || f->countryId > countryCount)
      p.add("fleets.csv: fleet %d (%s): the country is %d, outside 1..%d", f->id, f->name, f->countryId, countryCount);
    if (f->seaNodeId != -1 && seaGraph.size() > 0 && !seaGraph.isValidId(f->seaNodeId))
      p.add("fleets.csv: fleet %d (%s): sea node %d does not exist", f->id, f->name, f->seaNodeId);
    for (const cJednostkaMorska* s : f->units)
      if (!ships.count(s) || s->fleet != f)
        p.add("fleets.csv: fleet %d (%s): a ship in it is not a ship of the fleet", f->id, f->name);
  }

  // Convoys run between two cities of the game.
  if (convoys) {
    const std::unordered_set<const cCity*> citySet(cities.begin(), cities.end());
    for (int c = 1; c <= countryCount; ++c)
      for (const cKonwoj* k : convoys->getConvoys(c)) {
        if (k->countryId != c) p.add("convoys.csv: convoy %d: kept for country %d, owned by %d", k->id, c, k->countryId);
        if (!k->from || !k->to || !citySet.count(k->from) || !citySet.count(k->to))
          p.add("convoys.csv: convoy %d: a port city is not a city of the game", k->id);
      }
  }
  return p.ok;
}

void cGra::enforceInvariants(const char* stage) const {
  std::vector<std::wstring> problems;
  if (checkInvariants(problems)) return;
  for (const std::wstring& line : problems) vsk::logLine(L"ERROR: " + line);
  vsk::fatalError(vsk::format("ERROR: the game in %s is inconsistent %hs: %s%hs", gameFolder, stage, problems.front(),
                              problems.size() > 1 ? " (and more; see the log)" : ""),
                  1);
}
