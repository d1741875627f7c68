"""Writers of the scenario's world files, byte for byte as the game writes
them (text files end records with CR LF, 8-bit text is UTF-8)."""
import os
import struct

from sources import commanders as msrc
from sources import countries as ksrc

SCENARIO = "Europe1939"
GAME_VERSION = 1.08


def _write(folder, name, text):
    data = text.replace("\n", "\r\n").encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def _f(v):
    return "%f" % v


# ------------------------------------------------------------------ map ----

def mark_river_mouths(world):
    """The loader's river-mouth pass, so that the written file reads back
    unchanged: columns left to right, rows top to bottom."""
    import geo  # the world's grid; it needs numpy, the unit files do not
    rivers = [[world.hex(c, r).rivers for c in range(geo.WIDTH)] for r in range(geo.HEIGHT)]
    for c in range(geo.WIDTH):
        for r in range(geo.HEIGHT):
            v = rivers[r][c]
            if v == 0 or v >= 64:
                continue
            for k in range(6):
                if not v & (1 << k):
                    continue
                for d, bit in (((k + 5) % 6, k), ((k + 1) % 6, (k + 3) % 6)):
                    nc, nr = geo.neighbour(c, r, d)
                    if geo.inside(nc, nr) and not world.is_land(nc, nr):
                        rivers[nr][nc] |= (1 << bit) | 64
    for r in range(geo.HEIGHT):
        for c in range(geo.WIDTH):
            world.hex(c, r).rivers = rivers[r][c]


def map_bytes(world):
    import geo  # the world's grid; it needs numpy, the unit files do not
    text = ("Map for %s v%.2f created by Drellmoor." % ("Voskara", GAME_VERSION)).encode("ascii")
    head = b"VSKv2" + text + b"\0" * (255 - len(text)) + struct.pack("<fHH", 1.0, geo.WIDTH, geo.HEIGHT)
    assert len(head) == 268
    out = bytearray(head)
    for r in range(geo.HEIGHT):
        for c in range(geo.WIDTH):
            h = world.hex(c, r)
            land = h.terrain != 0
            rec = bytearray(59)
            rec[0] = h.terrain
            rec[2] = h.rivers
            rec[3:5] = struct.pack("<H", h.sea)
            rec[5] = h.variant
            if land:
                rec[6] = rec[7] = rec[8] = h.country
                rec[9] = h.fort
            rec[10:22] = bytes(h.mud)
            rec[22:34] = bytes(h.snow)
            rec[35:37] = struct.pack("<H", (1 if h.coastal else 0) | (0 if h.zone else 2))
            rec[37] = 1 if h.rail else 0
            out += rec
    return bytes(out)


def write_map(world, folder):
    with open(os.path.join(folder, "map.ksx"), "wb") as f:
        f.write(map_bytes(world))


# ---------------------------------------------------------- countries ----

COUNTRIES_HEAD1 = (
    "#Important! Ids must follow sequence (1,2,3...etc);;;;;;;;;;;;;;Tech levels;;;;;;;Points;;;;;"
    "Points max/used;;;Tech investments;;;;;;Tech research progress;;;;;;Capital coordinates on diplomacy "
    "bmp image;;DoneDelayWarEntry;DoneHasteWarEntry;DoneParliamentaryElections;DoneTurnInOrientation;;;"
    "Data for settings screen only;Data for settings screen only;;Nuclear;;Months to reach new level of "
    "land warfare doctrine (cumulated);;;;;DoneExertPressureAxis;DoneExertPressureAllied;"
    "DoneExertPressureComintern;;;Weather modifiers;;;;")
COUNTRIES_HEAD2 = (
    "#ID;IsActive?;Name;Color1;Color2;Color3;Color4;Alliance;Orientation;Zone of Influence;Alliance entry;"
    "Polit. Str.;Finished turn?;Human controlled?;Artillery;Tanks;Land warfer doctrine (0-5);Aircraft;Subs;"
    "Navy;Nukes;PPs;DPs;SMPs;STPs;AIPs;SMP;STP used by convoys;AIP;Artillery;Tanks;Aircraft;Subs;Navy;Nukes;"
    "Artillery;Tanks;Aircraft;Subs;Navy;Nukes;X;Y;0/1;0/1;0/1;0/1;Social unrest;WarEconomy(%);"
    "Power (1-major, 2-minor, 3-other);Region (1-africa, 2-asia, 3-europe, 4-n. America, 5-s.america);"
    "Difficulty level (0-v.hard, 1-hard, 2-normal, 3-easy, 4-v.easy);Nuclear bombs;DP growth per month;"
    "Lev 1;Lev 2;Lev 3;Lev 4;Lev 5;0/1;0/1;0/1;PBEM Player ID;Unit upkeep cost modifier;Winter battle;"
    "Winter move;Mud battle;Mud move;Country type special flags;Skins name [optional]")


def _shade(argb, f):
    a = argb >> 24
    rgb = [(argb >> s) & 0xFF for s in (16, 8, 0)]
    rgb = [max(0, min(255, int(round(v * f)))) for v in rgb]
    return (a << 24) | (rgb[0] << 16) | (rgb[1] << 8) | rgb[2]


def capital_of(world, key):
    cid = world.country_id[key]
    for ct in world.cities:
        if world.hex(ct.col, ct.row).country == cid and ct.kind in (0, 2):
            return ct
    return None


def write_countries(world, folder):
    out = [COUNTRIES_HEAD1 + "\n" + COUNTRIES_HEAD2]
    for i, (key, alliance, orient, zone, entry, strength, power, region) in enumerate(ksrc.POLITICS, 1):
        pp, dp, smp, stp, aip, unrest, wareco, dpg, upkeep = ksrc.ECONOMY[key]
        tech, months = ksrc.TECH[key]
        colour = ksrc.COLOURS[key]
        colours = [colour, _shade(colour, 0.6), _shade(colour, 1.25), colour]
        cap = capital_of(world, key)
        capx, capy = (cap.col * 10, cap.row * 10) if cap else (0, 0)
        # The dummy country (strength -1) is computer-controlled like every
        # other: a start marks the human countries it needs.
        dummy = strength == -1
        inv = [0, 0, 0, 0, 0, 0]
        prog = [0, 0, 0, 0, 0, 0]
        fields = [str(i), "1", key] + ["%X" % c for c in colours] + [
            str(alliance), str(orient), str(zone), str(entry), str(strength), "0", "0"]
        fields += [str(t) for t in tech]
        fields += [_f(pp), str(dp), str(smp), str(stp), str(aip), str(smp), "0", str(aip)]
        fields += [str(v) for v in inv] + [str(v) for v in prog]
        fields += [str(capx), str(capy), "0", "0", "0", "0", _f(unrest), _f(wareco), str(power), str(region),
                   "2", "0", str(dpg)]
        fields += [str(m) for m in months]
        fields += ["0", "0", "0", "0", _f(upkeep)]
        fields += [_f(v) for v in ksrc.WEATHER.get(key, ksrc.DEFAULT_WEATHER)]
        fields += ["1" if dummy else "0", _f(0.0), key]
        assert len(fields) == 71
        out.append("\n" + ";".join(fields) + ";")
    _write(folder, "countries.csv", "".join(out))


# Wars of 3 September 1939.
WARS = [("Germany", "Poland"), ("Slovakia", "Poland"), ("United Kingdom", "Germany"), ("France", "Germany")]


def write_relations(world, folder):
    keys = world.country_keys
    war = set()
    for a, b in WARS:
        war.add((a, b))
        war.add((b, a))
    out = ["#Relations matrix [0=peace, 1=war]\n#Country ID;Country Name;Relations with all countries [0=peace, 1=war]"]
    for i, a in enumerate(keys, 1):
        out.append("\n%d;%s" % (i, a) + "".join(";%d" % (1 if (a, b) in war else 0) for b in keys))
    _write(folder, "relations.csv", "".join(out))
    out = ["#Losses matrix:\n#Country ID;Country Name;Casualties dealt against all countries"]
    for i, a in enumerate(keys, 1):
        out.append("\n%d;%s;" % (i, a) + "".join("%f;" % 0.0 for _ in keys))
    _write(folder, "losses.csv", "".join(out))


def commanders_text(country_id, assigned=()):
    """commanders.csv; the commanders whose IDs are in assigned lead a unit
    from the start (state 2)."""
    out = ["#Commanders\n#ID;Name;Country ID;Type [0=land 1=air 2=naval];Skill;Experience;"
           "State [0=not assigned 1=on his way to HQ 2=assigned]"]
    for i, (name, key, kind, skill, exp) in enumerate(msrc.COMMANDERS, 1):
        out.append("\n%d;%s;%d;%d;%d;%d;%d;" % (i, name, country_id[key], kind, skill, exp, 2 if i in assigned else 0))
    return "".join(out)


# ------------------------------------------------------------- cities ----

def write_cities(world, folder):
    out = ["#Name;Hex X;Hex Y;Type [0=supply 1=normal 2=supply+port 3=port 4=resources];Victory Points;"
           "Production Points;Supply;Production Points Losses In Strategic Bombardment"]
    for ct in world.cities:
        out.append("\n%s;%d;%d;%d;%d;%f;%d;%d;" % (ct.name, ct.col, ct.row, ct.kind, ct.vp, ct.pp, ct.supply, 0))
    _write(folder, "cities.csv", "".join(out))


def with_long_land_links(names, edges, links):
    """The cities graph's edges (per city, sorted (other city, kind) pairs;
    kind 0 land, 1 sea) with each long land link of `links` (network's
    LONG_LAND_LINKS, by city name) as a land edge both ways, in place of a
    sea edge between the two."""
    index = {name: i for i, name in enumerate(names)}
    out = [list(e) for e in edges]
    for a, b, _ in links:
        if a not in index or b not in index:
            raise SystemExit("long land link %s-%s: no such city" % (a, b))
        i, j = index[a], index[b]
        for x, y in ((i, j), (j, i)):
            out[x] = sorted([e for e in out[x] if e[0] != y] + [(y, 0)])
    return out


def cities_diagram_text(points, edges):
    """cities_diagram.csv's text: `points` the cities' (column, row) in list
    order, `edges` as with_long_land_links gives them."""
    out = ["# City 1 X coord.;City 1 Y coord.;City 2 X coord.;City 2 Y coord.;Connection type (0-land 1-sea)\n"]
    for i, (col, row) in enumerate(points):
        for j, kind in edges[i]:
            out.append("%d;%d;%d;%d;%d\n" % (col, row, points[j][0], points[j][1], kind))
    return "".join(out)


def read_cities_diagram(folder):
    """The written cities graph: the cities' names and (column, row) in the
    order of cities.csv, and each city's edges as cities_diagram_text lists
    them."""
    names, points = [], []
    with open(os.path.join(folder, "cities.csv"), encoding="utf-8") as f:
        for line in f:
            fields = line.strip().split(";")
            if line.startswith("#") or len(fields) < 3:
                continue
            names.append(fields[0])
            points.append((int(fields[1]), int(fields[2])))
    at = {p: i for i, p in enumerate(points)}
    edges = [[] for _ in points]
    with open(os.path.join(folder, "cities_diagram.csv"), encoding="utf-8") as f:
        for line in f:
            fields = line.strip().split(";")
            if line.startswith("#") or len(fields) < 5:
                continue
            a, b = (int(fields[0]), int(fields[1])), (int(fields[2]), int(fields[3]))
            edges[at[a]].append((at[b], int(fields[4])))
    return names, points, edges


def write_cities_diagram(world, folder):
    points = [(ct.col, ct.row) for ct in world.cities]
    _write(folder, "cities_diagram.csv", cities_diagram_text(points, world.city_edges))


def write_long_land_links(folder, links):
    """Rewrites the folder's cities_diagram.csv with the long land links,
    over the world already written (what the whole world's build gives)."""
    names, points, edges = read_cities_diagram(folder)
    _write(folder, "cities_diagram.csv", cities_diagram_text(points, with_long_land_links(names, edges, links)))


def write_sea_graph(world, folder):
    out = ["#ID;Name (seas only);Size max (0-sea / 1 to 9-port);Size current;Hex X (city hex X for ports);"
           "Hex Y (city hex Y for ports);Player unit hex X;Player unit hex Y;Enemy unit hex X;Enemy unit hex Y"]
    for n in world.nodes:
        out.append("\n%d;%s;%d;%d;%d;%d;%d;%d;%d;%d;" % (n.id, n.name, n.size, n.size, n.main[0], n.main[1],
                                                       n.player[0], n.player[1], n.enemy[0], n.enemy[1]))
    _write(folder, "sea_nodes.csv", "".join(out))
    out = ["#From node ID;To node ID;Gate hex X;Gate hex Y (-1;-1 for no gate)\n"]
    for n in world.nodes:
        for to, gx, gy in n.edges:
            out.append("%d;%d;%d;%d\n" % (n.id, to, gx, gy))
    _write(folder, "sea_edges.csv", "".join(out))


# --------------------------------------------------------------- info ----

MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
          "November", "December"]


def impulses_per_month(folder):
    """The scenario rules' impulses of each month (4 where consts.ini has none)."""
    out = [4] * 12
    path = os.path.join(folder, "consts.ini")
    if not os.path.exists(path):
        return out
    section = ""
    for line in open(path, encoding="utf-8", errors="replace"):
        line = line.strip()
        if line.startswith("["):
            section = line[1:-1]
        elif section == "ImpulsesPerMonth" and "=" in line:
            key, value = [t.strip() for t in line.split("=", 1)]
            if key in MONTHS:
                out[MONTHS.index(key)] = max(1, int(value.split()[0]))
    return out


def start_calendar(ipm):
    """The "Save" calendar of a scenario that starts on 3 September 1939.

    The loader plays a short end of impulse on every new game, which moves the
    turn counter and the date on by one impulse; so a scenario stands on the
    last impulse of August at turn 0, and its first turn played is turn 1 on
    the first impulse of September. "Save/GameDay" is the day that first turn
    shows."""
    return {
        "Save/GameDay": "3",
        "Save/GameMonth": "8",
        "Save/GameYear": "1939",
        "Save/Impulse": str(ipm[MONTHS.index("August")]),
        "Save/Turn": "0",
    }


def write_info(world, folder, rules_folder=None):
    import geo  # the world's grid; it needs numpy, the unit files do not
    # From the first impulse of September 1939 to the end of August 1945.
    ipm = impulses_per_month(rules_folder or folder)
    turns = 6 * sum(ipm)
    entries = {
        "Duration/EndDate": "31 August 1945",
        "Duration/StartDate": "3 September 1939",
        "Duration/Turns": str(turns + 1),
        "General_ENG/Name": "Europe 1939",
        # One line per paragraph: the scenario screens wrap it to their box.
        "General_ENG/DescriptionLine1": "3 September 1939. Germany has invaded Poland; the United Kingdom "
                                        "and France have declared war. The Soviet Union watches, bound to "
                                        "Germany by a pact of non-aggression, and the rest of Europe waits.",
        "General_ENG/ObjectivesLine1": "Hold the capitals and the victory cities of your alliance and "
                                       "take those of your enemies before the end of August 1945.",
        "Map/SizeX": str(geo.WIDTH),
        "Map/SizeY": str(geo.HEIGHT),
        "Map/SmallUnitsSize": "1",
        "Map/LargeUnitsSize": "2",
        "Misc/Allies": "true",
        "Misc/Axis": "true",
        "Misc/Commitern": "true",
        "Misc/Author": "Voskara team",
        "Misc/Version": "1.0",
        # The program version the scenario is made for: a new game starts only
        # when the running program is not newer than this.
        "Save/GameVersion": "%.2f" % GAME_VERSION,
        "Save/ScenarioName": SCENARIO,
    }
    entries.update(start_calendar(ipm))
    keys = sorted(set(entries) | {k.split("/")[0] for k in entries}, key=lambda k: k.encode())
    lines = []
    for k in keys:
        if "/" not in k:
            lines.append("")
            lines.append("[%s]" % k)
        else:
            lines.append("%s = %s" % (k.split("/", 1)[1], entries[k]))
    _write(folder, "Info.ini", "".join(line + "\n" for line in lines))


def write_all(world, folder, rules_folder=None):
    """The world files; the calendar of Info.ini comes from the rules of
    rules_folder (by default the folder written)."""
    os.makedirs(folder, exist_ok=True)
    write_map(world, folder)
    write_countries(world, folder)
    write_relations(world, folder)
    write_cities(world, folder)
    write_cities_diagram(world, folder)
    write_sea_graph(world, folder)
    write_info(world, folder, rules_folder)


# ------------------------------------------------------------- units ----
# The unit files as the game's save writers lay them out: header lines, then
# a line break before each row, no break at the end.

LAND_HEAD = (
    "#Land units\n#ID;Name;Country ID;Hex X;Hex Y;Type;Level (1-5);Current strength (1-100);Action Points;"
    "Attacked [0=false 1=true];Was attacked [0=false 1=true];Supply source X;Supply source Y;Starting AP;"
    "TransporterID (-1=not on transporter);CommanderID (-1=no commander assigned);InReserve [0=false 1=true];"
    "ShoreBombEffect;Freeze time;AI - order;AI - targetX;AI - targetY;AI- ultimate target X;AI - ultimate targetY;"
    "Supply;EventsEffect;Number of turns from last paradrop;mulberry remaining time (months);Turns without supply;"
    "Trench bonus multiplier;Last X;Last Y;Available in turns;Special move used;Exp;Air strike effect;")
AIR_HEAD = (
    "#Air units\n#ID;Name;Country ID;Hex X;Hex Y;Type;Level (1-5);Strength;Commander ID (-1 = no commander "
    "assigned);Attacked [0=false 1=true];Was attacked [0=false 1=true];Supply source X;Supply source Y;Action "
    "Points;Starting AP;In reserve [0=false 1=true];Supply;Air recon done? [0=false 1=true];Available in turns;Exp")
NAVAL_HEAD = (
    "#Naval units\n#ID;Name;Country ID;Type;Fleet ID;HP;Max HP;Commander ID (-1 = no commander assigned);In "
    "reserve [0=false 1=true];Shore bombardment done? [0=false 1=true];Airstrike done? [0=false 1=true];Available "
    "in turns;Recon done? [0=false 1=true] ;Can be repaired? [0=false 1=true];Exp;Special naval unit kind;Last "
    "turn in port")
FLEETS_HEAD = (
    "#Fleets\n#ID;Name;Country ID;Sea node ID;Formation [0=regular 1=raiders];Has Moved? [0=false 1=true];"
    "Order (AI);Destination sea node ID (AI);Invasion hex X(AI);Invasion hex Y (AI);Is active? [0=false 1=true]")
CONVOYS_HEAD = "#Convoys\n#ID;Owner ID;Type [0=supplies 1=PP];Value (PP amount);Departure port ID;Destination port ID;"


def _land_row(u, cid, supply):
    x, y = u.hex
    # AP, attacked, was attacked, supply source, starting AP, transporter
    fields = [u.id, u.name, cid, x, y, u.type, u.level, u.strength, 0, 0, 0, -1, -1, 0, -1, u.commander_id,
              1 if u.reserve else 0]
    fields = ["%d" % v if isinstance(v, int) else v for v in fields]
    fields.append("%f" % 0.0)  # shore-bombardment effect
    # freeze, AI order, AI target, AI ultimate target, supply, events effect,
    # turns since paradrop, mulberry months, turns without supply, trench,
    # last X/Y, available in turns, special move used, experience
    rest = [0, 0, -1, -1, -1, -1, supply, 0, 0, -1, 0, 0, -1, -1, u.reserve, 0, u.exp]
    fields += ["%d" % v for v in rest]
    fields.append("%.2f" % 0.0)  # air-strike effect
    return "\n" + ";".join(fields) + ";"


def _air_row(u, cid, supply):
    x, y = u.hex
    vals = [u.id, u.name, cid, x, y, u.type, u.level, u.strength, u.commander_id, 0, 0, -1, -1, 0, 0,
            1 if u.reserve else 0, supply, 0, u.reserve, u.exp, 0]
    return "\n" + ";".join("%d" % v if isinstance(v, int) else v for v in vals) + ";"


def _naval_row(s, cid):
    kind = 0 if s.kind == 11 else s.kind + 1
    # Ships start in port: last turn in port is the first impulse.
    vals = [s.id, s.name, cid, s.type, s.fleet_id, s.hp, s.hp, s.commander_id, 1 if s.reserve else 0, 0, 0,
            s.reserve, 0, 0, 0, kind, 0 if s.reserve else 1]
    return "\n" + ";".join("%d" % v if isinstance(v, int) else v for v in vals) + ";"


def unit_files(world, forces):
    """The text of land_units.csv, air_units.csv, naval_units.csv, fleets.csv
    and convoys.csv, by file name: units on the map first, then the reserve
    pools, each in ID order."""
    supply = {c: world.rule(c, "SupplyLevels/MaximumSupply") for _, c, _ in world.countries}
    cid = world.country_id
    land = [LAND_HEAD]
    land += [_land_row(u, cid[u.country], supply[u.country]) for u in forces.land if not u.reserve]
    land += [_land_row(u, cid[u.country], supply[u.country]) for u in forces.land if u.reserve]
    air = [AIR_HEAD, "\n#On map"]
    air += [_air_row(u, cid[u.country], supply[u.country]) for u in forces.air if not u.reserve]
    air.append("\n#In reserve")
    air += [_air_row(u, cid[u.country], supply[u.country]) for u in forces.air if u.reserve]
    naval = [NAVAL_HEAD, "\n#On map"]
    naval += [_naval_row(s, cid[s.country]) for s in forces.ships if not s.reserve]
    naval.append("\n#In reserve")
    naval += [_naval_row(s, cid[s.country]) for s in forces.ships if s.reserve]
    fleets = [FLEETS_HEAD]
    for f in forces.fleets:
        # active, unmoved, AI order 0, AI destination and invasion hex -1
        fleets.append("\n%d;%s;%d;%d;%d;0;0;-1;-1;-1;1;" % (f.id, f.name, cid[f.country], f.node, f.formation))
    return {
        "land_units.csv": "".join(land),
        "air_units.csv": "".join(air),
        "naval_units.csv": "".join(naval),
        "fleets.csv": "".join(fleets),
        "convoys.csv": CONVOYS_HEAD,
    }


def unit_names_file(world, names):
    """unit_names.csv: a header row giving every column's country ID, then
    the 17 types with their English default and the national names (an
    empty cell takes the default)."""
    ids = [c for c, _, _ in world.countries]
    out = ["# Names of the unit types of each country, used to name new units",
           "\n;Default;" + ";".join("%d" % i for i in ids) + ";"]
    for index, default in enumerate(names.DEFAULTS, 1):
        cells = [names.NATIONAL.get(name, {}).get(index, "") for _, name, _ in world.countries]
        # Every row ends with ';': an empty last cell is still a cell when
        # the row is the last of the file.
        out.append("\n%d;%s;%s;" % (index, default, ";".join(cells)))
    return "".join(out)


def units_files(world, forces, names):
    """Every file the order of battle writes, by name, as bytes."""
    files = unit_files(world, forces)
    files["unit_names.csv"] = unit_names_file(world, names)
    files["commanders.csv"] = commanders_text(world.country_id, forces.assigned)
    return {name: text.replace("\n", "\r\n").encode("utf-8") for name, text in files.items()}


def write_units(world, forces, names, folder):
    for name, data in units_files(world, forces, names).items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


# --- ai_data.csv -------------------------------------------------------------

# The writer's format of each value parameter (the lists are written only
# when not empty, as ";"-joined integers).
_AI_FLOAT6 = {"MinRatioToPatchFront"}
_AI_FLOAT2 = {"SeaZoneToPatrolEnemyBomberMaxValue", "MaxPPPerUnitInInitialReinforcement"}
_AI_FLOAT4 = {"SafeDistanceMultiplierForAirUnitWithdraw"}
_AI_OPTIONAL = {"DoNotAttackCities", "ExtraCitiesToGarrison", "CurrentTargets", "ObligatorySeaInvasionTargets",
                "SeaZonesToPatrol", "CountriesToPress", "PurchaseQueue"}


def _ai_line(key, value):
    if key in _AI_OPTIONAL:
        return key + "".join(";%d" % v for v in value) if value else None
    if key == "NewUnitPurchaseData":
        return key + "".join(";%d;%f" % (value[i], value[i + 1]) for i in (0, 2, 4))
    if key == "ShoreBombardmentSingleUse":
        return key + ";%f;%f" % tuple(value)
    if key == "OverrideNavalSupremacy":
        return key + ";%d;" % value
    if key in _AI_FLOAT6:
        return key + ";%f" % value
    if key in _AI_FLOAT2:
        return key + ";%.2f" % value
    if key in _AI_FLOAT4:
        return key + ";%.4f" % value
    if isinstance(value, list):
        return key + "".join(";%d" % v for v in value)
    return key + ";%d" % value


def ai_data_file(politics, ai):
    """The bytes of ai_data.csv as the game's writer gives them: "# ai data",
    then a block per country, every line opened by CR LF (no final one)."""
    keys = [p[0] for p in politics]
    params = {k: dict(ai.DEFAULTS) for k in keys}
    for key, name, value, reason in ai.DEPARTURES:
        if key not in params or name not in ai.DEFAULTS or not reason:
            raise ValueError("ai.py: bad departure %r" % ((key, name, value, reason),))
        params[key][name] = value
    out = ["# ai data"]
    for i, key in enumerate(keys, 1):
        out.append("Country;%d" % i)
        for name in ai.DEFAULTS:
            line = _ai_line(name, params[key][name])
            if line is not None:
                out.append(line)
    return "\r\n".join(out).encode("ascii")

