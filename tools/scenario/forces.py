"""The order of battle of 3 September 1939 over the scenario's world files:
every land and air formation of sources/oob.py placed on its country's land,
every ship of sources/navy.py in its fleet at its port, checked before any
file is written.  Standard library only: it reads the written map, cities,
sea nodes, countries and rules, so it runs without the world's GMT build.
"""
import os
import struct

from sources import commanders as msrc
from sources import navy as nsrc
from sources import oob as osrc

# Special ship kinds in the order of the rules' "SpecialNavalUnitTypes" keys.
NAVAL_KINDS = ["Light_carrier", "Escort_carrier", "Fleet_carrier", "Small_battleship", "Battlecruiser",
               "Super_battleship", "Heavy_cruiser", "Light_cruiser", "Auxiliary_cruiser", "Coastal_submarine",
               "Long_range_submarine"]
KIND_NONE = 11

# How far from its anchor (steps over its country's land) a formation may
# stand before the generator gives up.
MAX_STEPS = 12


class GenerationError(Exception):
    """The sources do not give a valid scenario; nothing is written."""


# ------------------------------------------------------------ world ----

def _records(path):
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    for line in text.replace("\r\n", "\n").split("\n"):
        if line and not line.startswith("#"):
            yield line.split(";")


def read_ini(path):
    """Section/key -> text of a rules file (comments and blank lines skipped)."""
    out = {}
    section = ""
    if not os.path.exists(path):
        return out
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith(";"):
                continue
            if line.startswith("["):
                section = line[1:line.index("]")]
            elif "=" in line:
                key, value = [t.strip() for t in line.split("=", 1)]
                out["%s/%s" % (section, key)] = value
    return out


def neighbour(c, r, d):
    """The hex beside (c, r) in direction d (0 north, clockwise); even columns
    stand half a hex lower."""
    even = c % 2 == 0
    if d == 0:
        return c, r - 1
    if d == 1:
        return (c + 1, r) if even else (c + 1, r - 1)
    if d == 2:
        return (c + 1, r + 1) if even else (c + 1, r)
    if d == 3:
        return c, r + 1
    if d == 4:
        return (c - 1, r + 1) if even else (c - 1, r)
    return (c - 1, r) if even else (c - 1, r - 1)


def centre(c, r):
    """Hex centre in map pixels (83 per column, 98 per row)."""
    return 83.0 * c, 98.0 * r + (49.0 if c % 2 == 0 else 0.0)


class World:
    """What the order of battle needs of the written scenario."""

    def __init__(self, folder, rules_folder=None):
        self.folder = folder
        rules_folder = rules_folder or folder
        with open(os.path.join(folder, "map.ksx"), "rb") as f:
            data = f.read()
        self.width, self.height = struct.unpack_from("<HH", data, 264)
        self.land = {}
        for i in range(self.width * self.height):
            rec = data[268 + 59 * i: 268 + 59 * (i + 1)]
            if rec[0] != 0:
                self.land[(i % self.width, i // self.width)] = rec[6]
        self.countries = []  # (id, name, tech levels)
        for f in _records(os.path.join(folder, "countries.csv")):
            self.countries.append((int(f[0]), f[2], [int(v) for v in f[14:21]]))
        self.country_id = {name: cid for cid, name, _ in self.countries}
        self.cities = {}
        for f in _records(os.path.join(folder, "cities.csv")):
            self.cities[f[0]] = (int(f[1]), int(f[2]))
        self.ports = {}  # city hex -> (node ID, maximum size)
        for f in _records(os.path.join(folder, "sea_nodes.csv")):
            if int(f[2]) > 0:
                self.ports[(int(f[4]), int(f[5]))] = (int(f[0]), int(f[2]))
        self.rules = read_ini(os.path.join(rules_folder, "consts.ini"))
        self.country_rules = {}
        for _, name, _ in self.countries:
            own = dict(self.rules)
            own.update(read_ini(os.path.join(rules_folder, "consts_%s.ini" % name)))
            self.country_rules[name] = own

    def rule(self, country, key):
        text = self.country_rules[country].get(key)
        if text is None:
            raise GenerationError("rule %s is missing" % key)
        return int(float(text.split(";")[0]))

    def rule_global(self, key, default):
        text = self.rules.get(key)
        return default if text is None else int(float(text.split(";")[0]))

    def tech(self, country):
        for _, name, tech in self.countries:
            if name == country:
                return tech
        raise GenerationError("no country %s" % country)

    def controller(self, hex_):
        return self.land.get(hex_, 0)

    def city_hex(self, name, what):
        if name not in self.cities:
            raise GenerationError("%s: no city %s on the map" % (what, name))
        return self.cities[name]


# -------------------------------------------------------- placement ----

def _own_walk(world, start, cid, taken):
    """Breadth-first walk over the country's land from start; the free hex of
    the nearest step ring, ties by column then row; None when none lies
    within MAX_STEPS."""
    if world.controller(start) != cid:
        return None
    seen = {start}
    ring = [start]
    for _ in range(MAX_STEPS + 1):
        free = sorted(h for h in ring if h not in taken)
        if free:
            return free[0]
        nxt = []
        for c, r in ring:
            for d in range(6):
                n = neighbour(c, r, d)
                if n not in seen and world.controller(n) == cid:
                    seen.add(n)
                    nxt.append(n)
        if not nxt:
            return None
        ring = nxt
    return None


def _nearest_own(world, point, cid):
    """The country's land hex whose centre is nearest to a map point (ties by
    column, then row)."""
    best = None
    for h, owner in world.land.items():
        if owner != cid:
            continue
        x, y = centre(*h)
        d = (x - point[0]) ** 2 + (y - point[1]) ** 2
        key = (d, h)
        if best is None or key < best:
            best = key
    return best[1] if best else None


def border_stretch(world, cid, a, b):
    """The country's land hexes beside another country's land, near the line
    from city a to city b, ordered along it."""
    ax, ay = centre(*a)
    bx, by = centre(*b)
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1.0
    out = []
    for h, owner in world.land.items():
        if owner != cid:
            continue
        if not any(world.controller(neighbour(h[0], h[1], d)) not in (0, cid) for d in range(6)):
            continue
        x, y = centre(*h)
        t = ((x - ax) * dx + (y - ay) * dy) / length2
        if t < -0.15 or t > 1.15:
            continue
        px, py = ax + t * dx, ay + t * dy
        if (x - px) ** 2 + (y - py) ** 2 > (4 * 98.0) ** 2:
            continue
        out.append((t, h))
    out.sort()
    return [h for _, h in out]


def _anchor_starts(world, country, items):
    """The walk's start hex of every formation of a country, by its anchor: a
    city's hex, or for a border stretch the stretch hexes shared out evenly
    among the formations that name it, in source order."""
    cid = world.country_id[country]
    groups = {}
    for i, u in enumerate(items):
        if isinstance(u.anchor, tuple):
            groups.setdefault(u.anchor, []).append(i)
    starts = {}
    for anchor, members in groups.items():
        a = world.city_hex(anchor[0], "%s, %s" % (country, items[members[0]].name))
        b = world.city_hex(anchor[1], "%s, %s" % (country, items[members[0]].name))
        line = border_stretch(world, cid, a, b)
        if not line:
            raise GenerationError("%s: no border of its own between %s and %s" % (country, anchor[0], anchor[1]))
        for k, i in enumerate(members):
            starts[i] = line[min(len(line) - 1, int((k + 0.5) * len(line) / len(members)))]
    for i, u in enumerate(items):
        if i in starts:
            continue
        h = world.city_hex(u.anchor, "%s, %s" % (country, u.name))
        if world.controller(h) != cid:
            # A city of another country anchors the nearest own land hex.
            h = _nearest_own(world, centre(*h), cid)
        starts[i] = h
    return starts


# ------------------------------------------------------------ units ----

class Unit:
    def __init__(self, country, src, air=False):
        self.country = country
        self.air = air
        self.type = src[0]
        self.name = src[1]
        self.level = src[2]
        self.strength = src[3]
        self.exp = src[4]
        self.anchor = src[5]
        self.commander = src[6] if len(src) > 6 else None
        self.commissioned = src[7] if len(src) > 7 else None  # (year, month) of a unit still being raised
        self.reserve = 0  # available in turns, 0 on the map
        self.id = 0
        self.hex = (-1, -1)
        self.commander_id = -1


class Ship:
    def __init__(self, country, src):
        self.country = country
        self.name, self.type, self.kind, self.fleet = src[0], src[1], src[2], src[3]
        self.commissioned = src[4] if len(src) > 4 else None
        self.reserve = 0
        self.id = 0
        self.fleet_id = -1
        self.hp = 0
        self.commander = src[5] if len(src) > 5 else None
        self.commander_id = -1


class Fleet:
    def __init__(self, country, src):
        self.country = country
        self.name, self.port, self.formation = src
        self.id = 0
        self.node = 0


class Forces:
    def __init__(self):
        self.land = []
        self.air = []
        self.ships = []
        self.fleets = []
        self.assigned = set()  # commander IDs with state 2


def max_level(world, country, unit_type):
    """The highest level a formation may start at: the artillery technology,
    the tanks technology for armour, the aircraft technology for air units;
    at least 1."""
    artillery, tanks, aircraft = world.tech(country)[0], world.tech(country)[1], world.tech(country)[3]
    if unit_type in (4, 5):
        return max(1, tanks)
    return max(1, aircraft) if unit_type >= 20 else max(1, artillery)


def _kind_hp(world, country, ship):
    if ship.kind == KIND_NONE:
        return world.rule(country, "MaximumStrengthOfNavalUnits/UnitType%d" % ship.type)
    return world.rule(country, "SpecialNavalUnitTypes/HP_%s" % NAVAL_KINDS[ship.kind])


MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
          "November", "December"]
START = (1939, 9)


def turns_until(world, when, what):
    """Impulses from the scenario's first (September 1939) to the first of
    the commissioning month (year, month): the unit's "available in turns"."""
    year, month = when
    if (year, month) <= START or (year, month) > (START[0] + 1, START[1]):
        raise GenerationError("%s: commissioned %d-%02d, not within a year of the start" % (what, year, month))
    turns = 0
    y, m = START
    while (y, m) < (year, month):
        turns += max(1, world.rule_global("ImpulsesPerMonth/%s" % MONTHS[m - 1], 4))
        y, m = (y + 1, 1) if m == 12 else (y, m + 1)
    return turns


def check_water_closed(world):
    """Water takes the rules' "Other" movement cost: for every country and land
    type it must lie above the most action points the type can have, or land
    units walk across the sea."""
    for country, rules in sorted(world.country_rules.items()):
        for t in range(7):
            points = rules.get("MovementPointsForLandUnitOnWarfareLevels/UnitType%d" % t)
            cost = rules.get("MovementCostForLandUnitsOnOther/UnitType%d" % t)
            if points is None or cost is None:
                raise GenerationError("%s: the movement rules of land type %d are missing" % (country, t))
            most = max(int(float(v)) for v in points.split(";") if v.strip())
            if int(float(cost)) <= most:
                raise GenerationError("%s: water costs land type %d %s action points, not above its %d" % (
                    country, t, cost, most))


def build(world):
    """Every unit, ship and fleet with its ID, hex or fleet, and its checks;
    raises GenerationError on the first fault."""
    check_water_closed(world)
    f = Forces()
    commanders = {name: (i, key, kind) for i, (name, key, kind, _, _) in enumerate(msrc.COMMANDERS, 1)}
    used_commanders = {}

    def take_commander(name, country, kind, what):
        if name is None:
            return -1
        if name not in commanders:
            raise GenerationError("%s: no commander %s" % (what, name))
        cid, key, ckind = commanders[name]
        if key != country or ckind != kind:
            raise GenerationError("%s: commander %s serves %s as kind %d" % (what, name, key, ckind))
        if name in used_commanders:
            raise GenerationError("%s: commander %s already leads %s" % (what, name, used_commanders[name]))
        used_commanders[name] = what
        f.assigned.add(cid)
        return cid

    for cid, country, _ in world.countries:
        for src in osrc.LAND.get(country, []):
            f.land.append(Unit(country, src))
        for src in osrc.AIR.get(country, []):
            f.air.append(Unit(country, src, air=True))
        for src in nsrc.FLEETS.get(country, []):
            f.fleets.append(Fleet(country, src))
        for src in nsrc.SHIPS.get(country, []):
            f.ships.append(Ship(country, src))
    for table, name in ((osrc.LAND, "land"), (osrc.AIR, "air"), (nsrc.SHIPS, "naval"), (nsrc.FLEETS, "fleet")):
        for country in table:
            if country not in world.country_id:
                raise GenerationError("%s forces of an unknown country %s" % (name, country))

    # IDs from 1 in source order, countries in ID order.
    for items in (f.land, f.air, f.ships, f.fleets):
        for i, u in enumerate(items, 1):
            u.id = i
    for items, what in ((f.land, "land unit"), (f.air, "air unit"), (f.ships, "ship"), (f.fleets, "fleet")):
        check_ids(items, what)

    max_air = {}
    for u in f.land + f.air:
        what = "%s, %s" % (u.country, u.name)
        is_air = u.air
        _check_name(u.name, what)
        if is_air and u.type not in (20, 21, 22) or not is_air and u.type not in range(7):
            raise GenerationError("%s: type %d is no %s type" % (what, u.type, "air" if is_air else "land"))
        if u.type in (3, 5):
            raise GenerationError("%s: corps of type %d did not exist in 1939" % (what, u.type))
        if u.type in (4, 5) and world.tech(u.country)[1] == 0:
            raise GenerationError("%s: armour without tanks technology" % what)
        top = max_level(world, u.country, u.type)
        if not 1 <= u.level <= top:
            raise GenerationError("%s: level %d above %d, its technology" % (what, u.level, top))
        if is_air:
            key = (u.country, u.type)
            if key not in max_air:
                max_air[key] = world.rule(u.country, "MaximumStrengthOfAirUnits/UnitType%d" % u.type)
            if not 1 <= u.strength <= max_air[key]:
                raise GenerationError("%s: strength %d outside 1-%d" % (what, u.strength, max_air[key]))
        elif not 1 <= u.strength <= 100:
            raise GenerationError("%s: strength %d outside 1-100" % (what, u.strength))
        if u.commissioned is not None:
            u.reserve = turns_until(world, u.commissioned, what)
        u.commander_id = take_commander(u.commander, u.country, 1 if is_air else 0, what)

    # Placement: air units on or beside their airfields first, then the
    # land units, each group in source order.
    taken = set()
    for group in (f.air, f.land):
        by_country = {}
        for u in group:
            by_country.setdefault(u.country, []).append(u)
        for country, items in by_country.items():
            cid = world.country_id[country]
            starts = _anchor_starts(world, country, items)
            for i, u in enumerate(items):
                if u.reserve:
                    continue
                h = _own_walk(world, starts[i], cid, taken) if starts[i] else None
                if h is None:
                    raise GenerationError("%s, %s: no free hex of its own within %d steps of %s" % (
                        country, u.name, MAX_STEPS, u.anchor))
                if group is f.air:
                    city = world.city_hex(u.anchor, country)
                    if _hex_distance(city, h) > 1:
                        raise GenerationError("%s, %s: no free hex on or beside %s" % (country, u.name, u.anchor))
                taken.add(h)
                u.hex = h

    fleets = {}
    for fl in f.fleets:
        what = "%s, %s" % (fl.country, fl.name)
        _check_name(fl.name, what)
        if (fl.country, fl.name) in fleets:
            raise GenerationError("%s: fleet named twice" % what)
        h = world.city_hex(fl.port, what)
        if world.controller(h) != world.country_id[fl.country]:
            raise GenerationError("%s: %s is no port of its own" % (what, fl.port))
        if h not in world.ports:
            raise GenerationError("%s: %s is no port" % (what, fl.port))
        fl.node = world.ports[h][0]
        fleets[(fl.country, fl.name)] = fl
    used_fleets = set()
    for s in f.ships:
        what = "%s, %s" % (s.country, s.name)
        _check_name(s.name, what)
        if s.type not in (40, 41, 42, 43):
            raise GenerationError("%s: type %d is no warship at the start" % (what, s.type))
        if not 0 <= s.kind <= KIND_NONE:
            raise GenerationError("%s: special kind %d" % (what, s.kind))
        s.hp = _kind_hp(world, s.country, s)
        if s.commissioned is not None:
            s.reserve = turns_until(world, s.commissioned, what)
        s.commander_id = take_commander(s.commander, s.country, 2, what)
        if s.reserve:
            if s.fleet is not None:
                raise GenerationError("%s: a ship on the slips belongs to no fleet" % what)
            if s.commander_id != -1:
                raise GenerationError("%s: a ship on the slips has no commander" % what)
            continue
        fl = fleets.get((s.country, s.fleet))
        if fl is None:
            raise GenerationError("%s: no fleet %s" % (what, s.fleet))
        need = world.rule(s.country, "MinimumPortSizeToEnter/UnitType%d" % s.type)
        size = world.ports[world.cities[fl.port]][1]
        if size < need:
            raise GenerationError("%s: port %s of size %d is smaller than %d, the least for type %d" % (
                what, fl.port, size, need, s.type))
        s.fleet_id = fl.id
        used_fleets.add(fl.id)
    for fl in f.fleets:
        if fl.id not in used_fleets:
            raise GenerationError("%s, %s: a fleet without ships" % (fl.country, fl.name))
    return f


def check_ids(items, what):
    """Every ID of one kind once."""
    seen = set()
    for u in items:
        if u.id in seen:
            raise GenerationError("%s ID %d repeats (%s, %s)" % (what, u.id, u.country, u.name))
        seen.add(u.id)


def _check_name(name, what):
    if not name or len(name) > 99 or any(ch in name for ch in ";\r\n\0"):
        raise GenerationError("%s: a name must have 1-99 characters and no ';' or line break" % what)


def _cube(c, r):
    z = r - (c + (c & 1)) // 2
    return c, z


def _hex_distance(a, b):
    ax, az = _cube(*a)
    bx, bz = _cube(*b)
    ay, by = -ax - az, -bx - bz
    return max(abs(ax - bx), abs(ay - by), abs(az - bz))
